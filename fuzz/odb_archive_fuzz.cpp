// An ODB++ job archive from outside: any bytes open (or fail) without harm. The job's private
// folder is made kNest folders deep in a private tree, so a member that climbs out of it lands
// inside the tree; after every input nothing but the input may be in the tree, whatever was
// read, and the job's release has left no folder. The system attributes are a small file of the
// harness's own.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_boxes.h"
#include "fuzz_temp.h"
#include "odb/odb_job.h"
#include "platform/os/os_temp.h"

namespace {

constexpr int kNest = 12;

[[noreturn]] void escaped(const std::string& path)
{
    std::fprintf(stderr, "an ODB++ archive left something outside the job's folder: %s\n", path.c_str());
    std::abort();
}

// Each level holds the next one only; the last holds the input and the (empty) root of the jobs.
void checkNest(const std::string& folder, int level)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = folder + "/" + name;
        if (level < kNest && name == "n")
            checkNest(path, level + 1);
        else if (level == kNest && name == "jobs")
            checkNest(path, level + 1);
        else if (level != kNest || (name != "input.tgz" && name != "SysAttr.att"))
            escaped(path);
    }
    closedir(dir);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    const std::string& root = Fuzz_TempFolder("odb_archive_fuzz_");
    if (root.empty())
        return 0;
    std::string folder = Fuzz_MakeNest(root, kNest);
    std::string input = folder + "/input.tgz";
    std::string jobs = folder + "/jobs";
    mkdir(jobs.c_str(), 0700);
    if (FILE* sys = std::fopen((folder + "/SysAttr.att").c_str(), "wb")) {
        std::fputs("TEXT {\n    NAME=.comment\n    ENTITY=ALL\n}\n", sys);
        std::fclose(sys);
    }
    if (FILE* f = std::fopen(input.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
        OdbJobOptions options;
        options.tempRoot = jobs;
        options.programDir = folder;
        options.maxBytes = 64u << 20;
        options.ask = [](const std::string&, const std::string&) { return true; };
        OdbJob job(options);
        if (job.Init(input, false))
            job.Read();
    }
    checkNest(root, 0);
    Os_RemoveTree((root + "/n").c_str());
    return 0;
}
