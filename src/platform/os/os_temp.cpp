/*
 * Turns a folder and a prefix into a name pattern, has the system create a new file or folder from
 * it, and copies the resulting path to the caller. The length is checked before creation, so a
 * path too long for the buffer leaves nothing on the disk. Removal walks depth first.
 */
#include "platform/os/os_temp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/os_path.h"

namespace {

bool makeTemplate(const char* folder, const char* prefix, std::string& pattern)
{
    char base[kPathMax];
    if (folder && *folder)
        std::snprintf(base, sizeof base, "%s", folder);
    else
        Path_TempDir(base, sizeof base);
    Path_AddSlash(base, sizeof base);
    pattern = std::string(base) + (prefix ? prefix : "") + "XXXXXX";
    return pattern.size() < kPathMax;
}

} // namespace

int Os_MakeTempFile(const char* folder, const char* prefix, char* out, size_t outSize)
{
    std::string pattern;
    if (!makeTemplate(folder, prefix, pattern) || pattern.size() >= outSize)
        return -1;
    // The X's are replaced in place, so pattern holds the real path only after this call.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        std::snprintf(out, outSize, "%s", pattern.c_str());
    return fd;
}

bool Os_MakeTempDir(const char* folder, const char* prefix, char* out, size_t outSize)
{
    std::string pattern;
    if (!makeTemplate(folder, prefix, pattern) || pattern.size() >= outSize)
        return false;
    if (!::mkdtemp(pattern.data()))
        return false;
    std::snprintf(out, outSize, "%s", pattern.c_str());
    return true;
}

bool Os_RemoveTree(const char* path)
{
    if (!path || !*path)
        return false;
    // lstat examines a link itself, so a link to a folder is unlinked below, not entered.
    struct stat st {};
    if (::lstat(path, &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path) == 0;
    bool ok = true;
    if (DIR* dir = ::opendir(path)) {
        while (dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            std::string child = std::string(path) + "/" + entry->d_name;
            // The call stands left of && so that one failure does not stop the remaining entries
            // from being removed.
            ok = Os_RemoveTree(child.c_str()) && ok;
        }
        ::closedir(dir);
    }
    return ::rmdir(path) == 0 && ok;
}
