// Archives arrive from customers and other programs: any bytes must unpack (or fail) without
// harm, and nothing may land beside the folder they are unpacked into.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/os_archive.h"
#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"

namespace {

bool writeInput(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The scratch folder may hold only what the harness put there: a member that climbed out of
// "out" would show up beside it.
void checkNothingEscaped(const std::string& root)
{
    DIR* dir = opendir(root.c_str());
    if (!dir)
        return;
    while (dirent* item = readdir(dir)) {
        const char* name = item->d_name;
        if (std::strcmp(name, ".") && std::strcmp(name, "..") && std::strcmp(name, "input") &&
            std::strcmp(name, "out") && std::strcmp(name, "plain")) {
            std::fprintf(stderr, "archive member escaped the extraction folder: %s\n", name);
            std::abort();
        }
    }
    closedir(dir);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char root[kPathMax];
    if (!Os_MakeTempDir(nullptr, "archive_fuzz_", root, sizeof root))
        return 0;
    std::string folder = root;
    std::string input = folder + "/input";
    std::string out = folder + "/out";
    if (writeInput(input, data, size) && mkdir(out.c_str(), 0700) == 0) {
        OsArchiveReport report;
        Os_ExtractArchive(input.c_str(), out.c_str(), &report);
        Os_DecompressFile(input.c_str(), (folder + "/plain").c_str(), &report);
        checkNothingEscaped(folder);
    }
    Os_RemoveTree(root);
    return 0;
}
