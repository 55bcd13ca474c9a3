// An ODB++ job's data files from outside, converted into the design: the bytes, cut at lines
// "==", are the top layer's features (also the step's profile), the top components file (also
// the wheel's D-codes), the step's EDA data and the top layer's notes (also the step's netlist)
// of a job with the rows comp_+_top, top and bottom. Whatever the numbers name
// (components, pins, layers, features that are not there), the conversion must not harm.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "designfile_fuzz_workspace.h"
#include "fuzz_boxes.h"
#include "fuzz_temp.h"
#include "odb/odb_import.h"
#include "odb/odb_job.h"
#include "platform/os/os_temp.h"

namespace {

const char* const kMatrix = "STEP {\n    COL=1\n    NAME=pcb\n}\n"
                            "LAYER {\n    ROW=1\n    CONTEXT=BOARD\n    TYPE=COMPONENT\n    NAME=comp_+_top\n    POLARITY=POSITIVE\n}\n"
                            "LAYER {\n    ROW=2\n    CONTEXT=BOARD\n    TYPE=SIGNAL\n    NAME=top\n    POLARITY=POSITIVE\n}\n"
                            "LAYER {\n    ROW=3\n    CONTEXT=BOARD\n    TYPE=SIGNAL\n    NAME=bottom\n    POLARITY=POSITIVE\n}\n";

bool writeFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool whole = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && whole;
}

// The job's folders and its fixed files, made once for the run: the conversion writes nothing
// into the job (its own work goes to a folder of its own under the temporary root, which it
// removes), so only the files an input gives are written again, and only where they changed.
// Making and removing the thirteen folders for every input was a third of an input's time.
struct OdbConvertJob {
    std::string root;
    std::string job;
    // The text each of kInputFiles holds, and whether it is known. The texts keep room for the
    // longest input, so that keeping one allocates nothing an input does not free (libFuzzer runs
    // an input whose allocations outnumber its frees again under the leak checker).
    std::vector<std::string> written;
    std::vector<bool> known;
};

constexpr size_t kKeptRoom = 64 * 1024;

// The files an input gives, with the part of the input each holds.
struct OdbInputFile {
    const char* path;
    int part;
};
constexpr OdbInputFile kInputFiles[] = {
    {"/steps/pcb/layers/top/features", 0},         {"/steps/pcb/layers/bottom/features", 0},
    {"/steps/pcb/layers/comp_+_top/components", 1}, {"/steps/pcb/eda/data", 2},
    {"/steps/pcb/layers/top/notes", 3},             {"/steps/pcb/profile", 0},
    {"/wheels/w/dcodes", 1},                        {"/steps/pcb/netlists/cadnet/netlist", 3},
};

OdbConvertJob* odbJob()
{
    static OdbConvertJob* made = [] {
        const std::string& root = Fuzz_TempFolder("odb_convert_fuzz_");
        if (root.empty())
            return static_cast<OdbConvertJob*>(nullptr);
        auto* kept = new OdbConvertJob{root, root + "/job", {}};
        for (const char* sub : {"", "/matrix", "/steps", "/steps/pcb", "/steps/pcb/eda", "/steps/pcb/layers",
                                "/steps/pcb/layers/top", "/steps/pcb/layers/bottom", "/steps/pcb/layers/comp_+_top",
                                "/steps/pcb/netlists", "/steps/pcb/netlists/cadnet", "/wheels", "/wheels/w"})
            mkdir((kept->job + sub).c_str(), 0700);
        writeFile(root + "/SysAttr.att", "TEXT {\n    NAME=.comment\n    ENTITY=ALL\n}\n");
        writeFile(kept->job + "/matrix/matrix", kMatrix);
        writeFile(kept->job + "/steps/pcb/stephdr", "UNITS=INCH\n");
        for (const OdbInputFile& file : kInputFiles) {
            kept->written.emplace_back().reserve(kKeptRoom);
            kept->known.push_back(false);
        }
        return kept;
    }();
    return made;
}

std::vector<std::string> parts(const std::string& text)
{
    std::vector<std::string> out(1);
    size_t from = 0;
    while (from <= text.size() && out.size() <= 4) {
        const size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from + 1);
        if (line == "==\n" || line == "==")
            out.emplace_back();
        else
            out.back() += line;
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    out.resize(4);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    OdbConvertJob* kept = odbJob();
    if (!kept)
        return 0;
    const std::vector<std::string> p = parts(std::string(reinterpret_cast<const char*>(data), size));
    for (size_t i = 0; i < std::size(kInputFiles); ++i)
        if (!kept->known[i] || kept->written[i] != p[kInputFiles[i].part]) {
            // After a failed write the file's text is unknown: the next input writes it again.
            kept->known[i] = writeFile(kept->job + kInputFiles[i].path, p[kInputFiles[i].part]);
            kept->written[i] = p[kInputFiles[i].part];
        }
    const std::string& root = kept->root;
    const std::string& job = kept->job;
    Workspace* w = Fuzz_DesignWorkspace();
    OdbJobOptions options;
    options.tempRoot = root;
    options.programDir = root;
    options.ask = [](const std::string&, const std::string&) { return true; };
    {
        OdbJob odb(options);
        OdbImportReport report;
        if (odb.Init(job, false) && odb.Read())
            Odb_ConvertIntoDesign(w, odb, "", false, &report);
    }
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
