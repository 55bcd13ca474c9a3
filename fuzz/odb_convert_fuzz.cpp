// An ODB++ job's data files from outside, converted into the design: the bytes, cut at lines
// "==", are the top layer's features, the top components file, the step's EDA data and the top
// layer's notes of a job with the rows comp_+_top, top and bottom. Whatever the numbers name
// (components, pins, layers, features that are not there), the conversion must not harm.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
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

void writeFile(const std::string& path, const std::string& text)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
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
    const std::string& root = Fuzz_TempFolder("odb_convert_fuzz_");
    if (root.empty())
        return 0;
    const std::vector<std::string> p = parts(std::string(reinterpret_cast<const char*>(data), size));
    const std::string job = root + "/job";
    for (const char* sub : {"", "/matrix", "/steps", "/steps/pcb", "/steps/pcb/eda", "/steps/pcb/layers",
                            "/steps/pcb/layers/top", "/steps/pcb/layers/bottom", "/steps/pcb/layers/comp_+_top"})
        mkdir((job + sub).c_str(), 0700);
    writeFile(root + "/SysAttr.att", "TEXT {\n    NAME=.comment\n    ENTITY=ALL\n}\n");
    writeFile(job + "/matrix/matrix", kMatrix);
    writeFile(job + "/steps/pcb/stephdr", "UNITS=INCH\n");
    writeFile(job + "/steps/pcb/layers/top/features", p[0]);
    writeFile(job + "/steps/pcb/layers/bottom/features", p[0]);
    writeFile(job + "/steps/pcb/layers/comp_+_top/components", p[1]);
    writeFile(job + "/steps/pcb/eda/data", p[2]);
    writeFile(job + "/steps/pcb/layers/top/notes", p[3]);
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
    Os_RemoveTree(job.c_str());
    return 0;
}
