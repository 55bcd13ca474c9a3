// Fuzz target of AutoImport's job reading: the bytes become the files of a job folder, which is
// listed, recognised file by file and paired (aperture files with Gerber files), as the scan
// before the import does. The first byte gives the number of files (1 to 4) and whether a link
// to a file outside the folder stands among them; the rest is cut into the files at each byte
// 0xFF, their names taken in turn from extensions the recognisers look at. Every file is
// answered, the link is left out, and nothing crashes, overflows, loops without end or leaks.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "autoimp/autoimp_job.h"
#include "fuzz_temp.h"
#include "fuzz_workspace.h"

namespace {

const char* const kNames[] = {"top.gbr", "drill.drl", "list.gap", "top.apr", "board.dpf", "plot.plt", "mill.rou",
                              "nets.ipc"};

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& root = Fuzz_TempFolder("autoimp_job_fuzz_");
    if (root.empty() || size == 0)
        return 0;
    const std::string folder = root + "/job";
    const std::string outside = root + "/outside.gbr";
    Path_MakeDirectories(folder.c_str());
    const int files = 1 + (data[0] & 3);
    const bool link = (data[0] & 4) != 0;
    std::vector<std::string> made;
    size_t at = 1;
    for (int i = 0; i < files; ++i) {
        size_t end = at;
        while (end < size && data[end] != 0xFF)
            ++end;
        made.push_back(folder + "/" + kNames[(i + (data[0] >> 3)) % 8]);
        writeFile(made.back(), data + at, end - at);
        at = end < size ? end + 1 : end;
    }
    if (link) {
        writeFile(outside, data, size);
        made.push_back(folder + "/away.gbr");
        if (::symlink(outside.c_str(), made.back().c_str()) != 0)
            made.pop_back();
    }
    static Workspace* w = nullptr;
    Fuzz_ResetWorkspace(w);
    AutoImpJob job;
    job.workspace = w;
    job.directory = folder;
    if (AutoImp_ListFiles(&job) && AutoImp_RecogniseAll(&job) == 0)
        AutoImp_PairApertureFiles(&job);
    for (const AutoImpFile& file : job.files)
        if (file.path == folder + "/away.gbr")
            __builtin_trap(); // a link to a file outside the job folder must never be listed
    Fuzz_DoneWorkspace(w);
    for (const std::string& path : made)
        std::remove(path.c_str());
    std::remove(outside.c_str());
    return 0;
}
