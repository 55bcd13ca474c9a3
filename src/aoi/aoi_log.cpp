// The AOI job log.
#include "aoi/aoi_log.h"

#include <cstdio>
#include <ctime>

#include "aoi/aoi_jobfile.h"
#include "aoi/aoi_pref.h"
#include "platform/os/os_clock.h"

namespace {

// Builds one text line per output event and appends it to the log, opening and closing the file
// each time so that no handle is held between events. The public functions only format their line
// and pass it on. Binary append mode writes the newline exactly as given.
void append(const std::string& line)
{
    if (FILE* f = fopen(AoiLog_Path().c_str(), "ab")) {
        fputs(line.c_str(), f);
        fclose(f);
    }
}

// A std::string must not be built from a null pointer, so a missing name is logged as empty text.
std::string text(const char* s) { return s ? s : ""; }

// AoiLog_Time already ends in a blank, so these lines carry two blanks before the newline.
std::string outputLine(const char* word, const char* job, int32_t layer, const char* aoiSet)
{
    return std::string(word) + ":" + text(job) + " Layer:" + std::to_string(layer) + " AOI_set:" + text(aoiSet) +
           " Time:" + AoiLog_Time() + " \n";
}

} // namespace

std::string AoiLog_Path() { return AoiJobFile_Path(AoiPref_OutputDir(), "camtek.log"); }

std::string AoiLog_Time()
{
    std::tm t = Clock_LocalTime();
    char buffer[64];
    strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &t);
    return std::string(buffer) + " "; // %e pads the day with a blank, as ctime does
}

void AoiLog_Output(const char* job, int32_t layer, const char* aoiSet) { append(outputLine("Output", job, layer, aoiSet)); }

void AoiLog_Failed(const char* job, int32_t layer, const char* aoiSet)
{
    append(outputLine("Failed to output", job, layer, aoiSet));
}

void AoiLog_Network(const char* job, int32_t layer, const char* aoiSet, bool success)
{
    append("Job:" + text(job) + " Layer:" + std::to_string(layer) + " AOI_set:" + text(aoiSet) + " Time:" + AoiLog_Time() +
           " Network:" + (success ? "Success" : "Fail") + "\n");
}

void AoiLog_Resend(const char* flagFile, bool success)
{
    append("JobResend:" + text(flagFile) + " Time:" + AoiLog_Time() + " Network:" + (success ? "Success" : "Fail") + "\n");
}
