// The script printer: LPRINT lays text out on pages of the printer's fixed-pitch font, LCLOSE and
// the end of the run print the job as a PDF file.
//
// The printer settings file "lprint.dm" beside the settings file names the PDF the script printer
// writes (section [Printer], key Output); without it the job goes to "lprint.pdf" in that folder.
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "platform/os/os_ini.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_services.h"
#include "script/bas_run.h"
#include "script/internal/bas_state.h"

namespace {

constexpr const char* kSettingsFile = "lprint.dm";
constexpr const char* kDefaultOutput = "lprint.pdf";
constexpr const char* kSection = "Printer";
constexpr const char* kOutputKey = "Output";
constexpr const char* kDocumentName = "Trazel Macro Language";
constexpr int kTabBlanks = 8;
constexpr int kPrinterMessages = 722;

std::string settingsFolder()
{
    char folder[kPathMax] = "";
    const char* settings = Pref_GetPath();
    if (settings && *settings)
        Path_GetDirectory(settings, folder, sizeof folder);
    else if (Pref_BaseDir())
        Str_CopyN(folder, Pref_BaseDir(), sizeof folder);
    std::string out = folder;
    if (!out.empty() && out.back() != '/')
        out += '/';
    return out;
}

// The first output of a run starts the job: the page's capacity from the printer.
void startJob(BasPrintJob* job)
{
    if (job->active)
        return;
    *job = BasPrintJob {};
    job->active = true;
    Ui_Services().textPageSize(&job->columns, &job->lines);
    if (job->columns < 1)
        job->columns = 1;
    if (job->lines < 1)
        job->lines = 1;
    job->pages.emplace_back();
}

void endLine(BasPrintJob* job)
{
    if (static_cast<int>(job->pages.back().size()) >= job->lines)
        job->pages.emplace_back();
    job->pages.back().push_back(job->line);
    job->line.clear();
    job->x = 0;
}

void put(BasPrintJob* job, char c)
{
    if (job->x >= job->columns)
        endLine(job);
    if (static_cast<size_t>(job->x) < job->line.size())
        job->line[static_cast<size_t>(job->x)] = c; // after a carriage return: printed over
    else
        job->line.append(static_cast<size_t>(job->x) - job->line.size(), ' ').push_back(c);
    ++job->x;
}

// Printable characters are placed, a tab puts eight blanks, a carriage return goes back to the
// left edge, a line feed ends the line, a form feed the page; other characters are dropped.
void feed(BasPrintJob* job, const char* text)
{
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\t') {
            for (int i = 0; i < kTabBlanks; ++i)
                put(job, ' ');
        } else if (c == '\r') {
            job->x = 0;
        } else if (c == '\n') {
            endLine(job);
        } else if (c == '\f') {
            if (!job->line.empty())
                endLine(job);
            job->pages.emplace_back();
        } else if (c >= 32 && c != 127) {
            put(job, static_cast<char>(c));
        }
    }
}

} // namespace

std::string Bas_PrinterSettingsPath() { return settingsFolder() + kSettingsFile; }

std::string Bas_PrinterOutput()
{
    char path[kPathMax] = "";
    std::string fallback = settingsFolder() + kDefaultOutput;
    Ini_ReadString(Bas_PrinterSettingsPath().c_str(), kSection, kOutputKey, fallback.c_str(), path, sizeof path);
    return path[0] ? path : fallback;
}

int Bas_SetPrinterOutput(const char* path)
{
    return path && *path ? Ini_WriteString(Bas_PrinterSettingsPath().c_str(), kSection, kOutputKey, path) : 0;
}

void Bas_ExecLprint(BasInterp* s)
{
    char text[kBasValueSize];
    int separated = Bas_BuildPrintText(s, text);
    BasPrintJob* job = &s->print;
    startJob(job);
    feed(job, text);
    if (!separated)
        feed(job, "\n");
}

void Bas_EndPrintJob(BasInterp* s)
{
    BasPrintJob* job = &s->print;
    if (!job->active)
        return;
    if (!job->line.empty() || job->x > 0)
        endLine(job);
    if (job->pages.size() > 1 && job->pages.back().empty())
        job->pages.pop_back();
    std::string output = Bas_PrinterOutput();
    if (!Ui_Services().printTextPages(output.c_str(), kDocumentName, job->pages))
        Msg_ReportMessage(kSevWarning, kPrinterMessages, 1, output.c_str());
    *job = BasPrintJob {};
}
