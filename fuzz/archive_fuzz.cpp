// Archives arrive from customers and other programs: any bytes must unpack (or fail) without
// harm, and nothing may land outside the folder they are unpacked into.
//
// The extraction folder sits kNest folders deep in a private tree, so that a member that climbs
// out of it (by as many ".." as that) lands inside the tree; after every input the whole tree is
// searched: besides the extraction folder and what it holds, only the harness's own files and the
// folders of the nest may be there, no symbolic link below the extraction folder may lead outside
// it, and no file there may be a hard link to a file outside it.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_boxes.h"
#include "fuzz_temp.h"
#include "platform/os/os_archive.h"
#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"

namespace {

constexpr int kNest = 16;

[[noreturn]] void escaped(const std::string& what, const std::string& path)
{
    std::fprintf(stderr, "archive member escaped the extraction folder: %s %s\n", what.c_str(), path.c_str());
    std::abort();
}

bool writeInput(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* item = readdir(dir)) {
            if (std::strcmp(item->d_name, ".") && std::strcmp(item->d_name, ".."))
                names.push_back(item->d_name);
        }
        closedir(dir);
    }
    return names;
}

// Whether a link whose folder lies `linkDepth` folders below the extraction folder, pointing at
// `target`, stays inside the extraction folder when the target is read as a path; an absolute
// target never does.
bool linkStaysInside(int linkDepth, const std::string& target)
{
    if (target.empty() || target[0] == '/')
        return false;
    int depth = linkDepth;
    size_t at = 0;
    while (at <= target.size()) {
        size_t end = target.find('/', at);
        std::string part = target.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (part == "..") {
            if (--depth < 0)
                return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return true;
}

// Regular files with more than one link, by device and inode: their link count and the names
// they have below the extraction folder.
struct Linked {
    nlink_t links = 0;
    nlink_t names = 0;
    std::string path;
};
using LinkedFiles = std::map<std::pair<dev_t, ino_t>, Linked>;

// Everything below the extraction folder: symbolic links must stay inside it; files with several
// links are gathered for the hard-link check.
void checkExtracted(const std::string& folder, int depth, LinkedFiles& linked)
{
    for (const std::string& name : entriesOf(folder)) {
        std::string path = folder + "/" + name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            char target[kPathMax];
            ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
            if (n < 0)
                continue;
            target[n] = '\0';
            if (!linkStaysInside(depth, target))
                escaped("link", path + " -> " + target);
        } else if (S_ISDIR(st.st_mode)) {
            checkExtracted(path, depth + 1, linked);
        } else if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
            Linked& file = linked[{st.st_dev, st.st_ino}];
            file.links = st.st_nlink;
            ++file.names;
            file.path = path;
        }
    }
}

// A file with more links than names below the extraction folder is also named outside it.
void checkOut(const std::string& out)
{
    LinkedFiles linked;
    checkExtracted(out, 0, linked);
    for (const auto& entry : linked) {
        if (entry.second.names < entry.second.links)
            escaped("hard link", entry.second.path);
    }
}

// The nest from `folder` down: each level holds the next level only, the last one the harness's
// input, the decompressed file and the extraction folder.
void checkNest(const std::string& folder, int level)
{
    for (const std::string& name : entriesOf(folder)) {
        std::string path = folder + "/" + name;
        if (level < kNest) {
            if (name != "n")
                escaped("file", path);
            checkNest(path, level + 1);
        } else if (name == "out") {
            checkOut(path);
        } else if (name != "input" && name != "plain") {
            escaped("file", path);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    const std::string& root = Fuzz_TempFolder("archive_fuzz_");
    if (root.empty())
        return 0;
    std::string folder = Fuzz_MakeNest(root, kNest);
    std::string input = folder + "/input";
    std::string out = folder + "/out";
    if (writeInput(input, data, size) && mkdir(out.c_str(), 0700) == 0) {
        OsArchiveReport report;
        Os_ExtractArchive(input.c_str(), out.c_str(), &report);
        Os_DecompressFile(input.c_str(), (folder + "/plain").c_str(), &report);
    }
    checkNest(root, 0);
    Os_RemoveTree((root + "/n").c_str());
    return 0;
}
