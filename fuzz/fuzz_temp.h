#pragma once
// The private temporary folder of a harness that needs files: one per process, named
// "<memory or temporary folder>/<prefix><pid>_XXXXXX", made at the first call and removed with
// everything in it when the process ends normally. libFuzzer ends a process without its exit
// handlers on a timeout, a crash or the memory limit (and -fork ends its children so), so the
// first call also removes every folder of the same prefix whose process is gone.
#include <dirent.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"

namespace fuzz_temp {

// The process id in a folder name "<prefix><pid>_..." of this harness; 0 for another name.
inline pid_t ownerOf(const char* name, const char* prefix)
{
    size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0)
        return 0;
    char* end = nullptr;
    errno = 0;
    long pid = std::strtol(name + length, &end, 10);
    return errno == 0 && end != name + length && *end == '_' && pid > 0 && pid == pid_t(pid) ? pid_t(pid) : 0;
}

// Where the folder goes: the memory file system when there is one, as a harness writes and
// replaces files for every input and each replacement's sync to a disk cost more than the
// input's own work; the temporary folder otherwise.
inline void baseFolder(char* base, size_t size)
{
    constexpr char kMemory[] = "/dev/shm/";
    if (Path_IsDirectory(kMemory) && ::access(kMemory, W_OK | X_OK) == 0 && size > sizeof kMemory)
        std::memcpy(base, kMemory, sizeof kMemory);
    else
        Path_TempDir(base, size);
}

inline void removeLeftovers(const char* prefix)
{
    char base[kPathMax];
    baseFolder(base, sizeof base);
    DIR* dir = ::opendir(base);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        pid_t owner = ownerOf(entry->d_name, prefix);
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) {
            std::string path = std::string(base) + "/" + entry->d_name;
            if (Path_IsDirectory(path.c_str()))
                Os_RemoveTree(path.c_str());
        }
    }
    ::closedir(dir);
}

} // namespace fuzz_temp

// The folder, "" when it could not be made. `prefix` counts at the first call only: a harness has
// one folder.
inline const std::string& Fuzz_TempFolder(const char* prefix)
{
    static const std::string folder = [prefix] {
        fuzz_temp::removeLeftovers(prefix);
        std::string name = std::string(prefix) + std::to_string(::getpid()) + "_";
        char base[kPathMax];
        fuzz_temp::baseFolder(base, sizeof base);
        char made[kPathMax];
        return Os_MakeTempDir(base, name.c_str(), made, sizeof made) ? std::string(made) : std::string();
    }();
    // Registered once the folder is made, so that it runs before the folder's name is destroyed.
    static const bool removedAtExit = std::atexit([] {
        if (!folder.empty())
            Os_RemoveTree(folder.c_str());
    }) == 0;
    (void)removedAtExit;
    return folder;
}

// The input written to a new file of the harness's folder, its path in path; false when it cannot
// be (the input is then skipped).
inline bool Fuzz_WriteInput(const char* prefix, const uint8_t* data, size_t size, char* path, size_t pathSize)
{
    const std::string& folder = Fuzz_TempFolder(prefix);
    int fd = folder.empty() ? -1 : Os_MakeTempFile(folder.c_str(), "input", path, pathSize);
    if (fd < 0)
        return false;
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        ::unlink(path);
        return false;
    }
    ::close(fd);
    return true;
}

// A chain of `levels` folders "n" below root, made when missing; the deepest one. A harness whose
// input may climb out of its folder works at the bottom, so a climbing member lands in the chain.
inline std::string Fuzz_MakeNest(const std::string& root, int levels)
{
    std::string folder = root;
    for (int level = 0; level < levels; ++level) {
        folder += "/n";
        ::mkdir(folder.c_str(), 0700);
    }
    return folder;
}
