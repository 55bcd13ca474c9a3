// File-system side of the path functions: existence, folders, copying, listing, whole files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"

namespace {

void copyText(char* out, size_t outSize, const char* text)
{
    if (!out || outSize == 0)
        return;
    std::snprintf(out, outSize, "%s", text ? text : "");
}

bool statPath(const char* path, struct stat& st)
{
    return path && *path && ::stat(path, &st) == 0;
}

} // namespace

void Path_GetCurrentDir(char* out, size_t outSize)
{
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer))
        buffer[0] = '\0';
    size_t length = std::strlen(buffer);
    if (length > 1 && buffer[length - 1] == '/')
        buffer[length - 1] = '\0';
    copyText(out, outSize, buffer);
}

int Path_ChangeToDirectoryOf(const char* path)
{
    char folder[kPathMax];
    Path_GetDirectory(path, folder, sizeof folder);
    if (!folder[0])
        return 1;
    return ::chdir(folder) == 0;
}

int Path_Exists(const char* path)
{
    struct stat st {};
    return statPath(path, st);
}

int Path_Found(const char* path)
{
    return Path_Exists(path);
}

int Path_IsDirectory(const char* path)
{
    struct stat st {};
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

int Path_DirExists(const char* path)
{
    char folder[kPathMax];
    Path_GetDirectory(path, folder, sizeof folder);
    if (!folder[0])
        return 0;
    return std::strcmp(folder, "/") == 0 || Path_IsDirectory(folder);
}

int Path_ExistsIn(const char* name, const char* folder)
{
    if (!name || std::strchr(name, '/'))
        return 0;
    char path[kPathMax];
    Path_Join(folder, name, path, sizeof path);
    return Path_Exists(path);
}

int Path_MakeDirectory(const char* path)
{
    return path && *path && ::mkdir(path, 0777) == 0;
}

int Path_MakeDirectories(const char* path)
{
    if (!path || !*path)
        return 0;
    struct stat st {};
    if (::stat(path, &st) == 0)
        return S_ISDIR(st.st_mode) ? 1 : 0;
    char parent[kPathMax];
    std::snprintf(parent, sizeof parent, "%s", path);
    Path_StripSlash(parent);
    Path_GetDirectory(parent, parent, sizeof parent);
    Path_StripSlash(parent);
    if (parent[0] && !Path_MakeDirectories(parent))
        return 0;
    return ::mkdir(path, 0777) == 0 || (errno == EEXIST && Path_IsDirectory(path)) ? 1 : 0;
}

int Path_CanCreate(const char* path)
{
    if (!path || !*path)
        return 0;
    if (Path_Exists(path))
        return 1;
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return 0;
    ::close(fd);
    ::unlink(path);
    return 1;
}

void Path_MakeAbsolute(char* path, size_t pathSize)
{
    if (!path || !*path || path[0] == '/')
        return;
    char folder[kPathMax];
    Path_GetCurrentDir(folder, sizeof folder);
    char joined[kPathMax];
    Path_Join(folder, path, joined, sizeof joined);
    copyText(path, pathSize, joined);
}

int Path_CopyFile(const char* source, const char* target)
{
    if (!source || !target)
        return 0;
    FILE* in = std::fopen(source, "rb");
    if (!in)
        return 0;
    OsProduce copy = [](OsSink sink, void* sinkContext, void* context) {
        auto* from = static_cast<FILE*>(context);
        char chunk[2048];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, from)) > 0)
            if (!sink(sinkContext, chunk, n))
                return false;
        return !std::ferror(from);
    };
    bool ok = Os_ReplaceFileFrom(target, copy, in, nullptr, nullptr);
    std::fclose(in);
    return ok ? 1 : 0;
}

int Path_Delete(const char* path)
{
    return path && ::unlink(path) == 0;
}

int Path_Remove(const char* path)
{
    return path && ::unlink(path) == 0 ? 0 : -1;
}

int Path_RemoveDir(const char* path)
{
    return path && ::rmdir(path) == 0 ? 0 : -1;
}

int32_t Path_FileSize(const char* path)
{
    struct stat st {};
    if (!statPath(path, st) || !S_ISREG(st.st_mode))
        return 0;
    return st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
}

void Path_TempDir(char* out, size_t outSize)
{
    const char* folder = std::getenv("TMPDIR");
    if (!folder || !*folder || !Path_IsDirectory(folder))
        folder = "/tmp";
    char withSlash[kPathMax];
    copyText(withSlash, sizeof withSlash, folder);
    Path_AddSlash(withSlash, sizeof withSlash);
    copyText(out, outSize, withSlash);
}

int Path_Search(const char* folders, const char* name, const char* extension, char* out, size_t outSize,
                char** namePart)
{
    if (!name || !*name || !out || outSize == 0)
        return 0;
    char wanted[kPathMax];
    copyText(wanted, sizeof wanted, name);
    if (extension)
        Path_AddExtension(wanted, extension, sizeof wanted);
    std::string list;
    if (folders) {
        list = folders;
    } else {
        char here[kPathMax];
        Path_GetCurrentDir(here, sizeof here);
        char self[PATH_MAX];
        ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        self[n > 0 ? n : 0] = '\0';
        char programDir[kPathMax];
        Path_GetDirectory(self, programDir, sizeof programDir);
        const char* pathEnv = std::getenv("PATH");
        list = std::string(programDir) + ":" + here + ":" + (pathEnv ? pathEnv : "");
    }
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string folder = list.substr(start, end - start);
        if (!folder.empty()) {
            char candidate[kPathMax];
            Path_Join(folder.c_str(), wanted, candidate, sizeof candidate);
            struct stat st {};
            if (statPath(candidate, st) && S_ISREG(st.st_mode)) {
                copyText(out, outSize, candidate);
                if (namePart)
                    *namePart = out + std::strlen(out) - std::strlen(wanted);
                return static_cast<int>(std::strlen(out));
            }
        }
        start = end + 1;
    }
    return 0;
}

int Path_FindProgram(const char* name)
{
    if (!name || !*name)
        return 0;
    auto runnable = [](const char* path) {
        struct stat st {};
        return statPath(path, st) && S_ISREG(st.st_mode) && ::access(path, X_OK) == 0;
    };
    if (std::strchr(name, '/'))
        return runnable(name) ? 1 : 0;
    const char* pathEnv = std::getenv("PATH");
    std::string list = pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string folder = list.substr(start, end - start);
        if (folder.empty())
            folder = ".";
        char candidate[kPathMax];
        Path_Join(folder.c_str(), name, candidate, sizeof candidate);
        if (runnable(candidate))
            return 1;
        start = end + 1;
    }
    return 0;
}

int Os_OpenRegular(const char* path)
{
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

std::FILE* Os_OpenRegularFile(const char* path)
{
    const int fd = Os_OpenRegular(path);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

namespace {

bool readWhole(FILE* f, std::string& out)
{
    // One allocation for a regular file instead of a doubling per few chunks of a large design.
    struct stat st;
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.append(chunk, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

} // namespace

int Path_LiesInside(const char* folder, const char* path)
{
    char realFolder[PATH_MAX];
    char realFile[PATH_MAX];
    if (!folder || !path || !realpath(folder, realFolder) || !realpath(path, realFile))
        return -1;
    std::string root = realFolder;
    if (root.back() != '/')
        root += '/';
    return std::strncmp(realFile, root.c_str(), root.size()) == 0 ? 1 : 0;
}

bool Os_ReadRegularFile(const char* path, std::string& out)
{
    out.clear();
    FILE* f = Os_OpenRegularFile(path);
    return f && readWhole(f, out);
}

bool Os_ReadFile(const char* path, std::string& out)
{
    out.clear();
    if (!path)
        return false;
    // The descriptor itself, without a stream: a stream's buffer and its set-up cost more than the
    // reads of a settings or font file of a few kilobytes.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            out.append(chunk, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

