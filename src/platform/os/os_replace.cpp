// Whole-file replacement through a synced temporary file and a rename.
#include "platform/os/os_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "platform/os/os_path.h"

// One replacement under way: the temporary file beside the target and how its writing went.
struct OsReplacement {
    std::string path;
    std::string temp;
    int fd = -1;
    std::FILE* stream = nullptr; // over fd, made on demand
    bool asked = false;          // the write step was asked (at the first write)
    bool crashed = false;        // a crash was injected: nothing more happens, nothing is cleaned up
    int error = 0;               // errno of the first failed write; 0 while every write went through
    size_t written = 0;          // bytes written to the temporary so far
};

namespace {

constexpr char kTempMarker[] = ".tztmp-";
constexpr size_t kTempRandom = 6; // the XXXXXX that mkstemp fills

// Process-wide: a test hook that stands for the disk and the process dying under every file write.
OsReplaceFaultHook g_fault = nullptr;
// Process-wide: a test hook, the disk that fills after this many bytes of one replacement (0: never).
size_t g_diskRoom = 0;

struct Target {
    std::string folder; // "" for a path without a folder
    std::string name;
};

Target splitTarget(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (!slash)
        return {"", path};
    return {std::string(path, static_cast<size_t>(slash - path) + 1), slash + 1};
}

// false when the step must not go on: errno is EIO for an injected failure; *crashed tells a crash.
bool stepAllowed(OsReplaceStep step, bool* crashed)
{
    OsReplaceFault fault = g_fault ? g_fault(step) : OsReplaceFault::None;
    *crashed = fault == OsReplaceFault::Crash;
    if (fault == OsReplaceFault::None)
        return true;
    errno = EIO;
    return false;
}

void removeLeftovers(const Target& t)
{
    DIR* dir = ::opendir(t.folder.empty() ? "." : t.folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir))
        if (Os_IsReplaceTemporary(entry->d_name, t.name.c_str()))
            ::unlink((t.folder + entry->d_name).c_str());
    ::closedir(dir);
}

bool writeAll(int fd, const char* data, size_t size)
{
    for (size_t done = 0; done < size;) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The new file keeps the target's mode and, where the process may set them, its owner and group.
void takeTargetsPermissions(int fd, const char* path)
{
    struct stat st {};
    if (::stat(path, &st) != 0) {
        ::fchmod(fd, 0644);
        return;
    }
    ::fchmod(fd, st.st_mode & 07777);
    // Only a privileged process may give a file away: the owner and group are kept where allowed.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        int ignored = ::fchown(fd, st.st_uid, st.st_gid);
        (void)ignored;
    }
}

bool syncFolder(const Target& t)
{
    int fd = ::open(t.folder.empty() ? "." : t.folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

bool closeKeepingErrno(int fd)
{
    int saved = errno;
    bool ok = ::close(fd) == 0;
    if (ok)
        errno = saved;
    return ok;
}

// The write step is asked at the first write, so that a fault there leaves the temporary empty.
bool writeToTemporary(OsReplacement* r, const char* data, size_t size)
{
    if (!r->asked) {
        r->asked = true;
        if (!stepAllowed(kOsReplaceWrite, &r->crashed))
            r->error = errno;
    }
    if (r->error == 0 && g_diskRoom && r->written + size > g_diskRoom) {
        const size_t room = g_diskRoom - r->written;
        if (writeAll(r->fd, data, room))
            r->written += room;
        r->error = ENOSPC;
    }
    if (r->error == 0 && !writeAll(r->fd, data, size))
        r->error = errno ? errno : EIO;
    if (r->error == 0)
        r->written += size;
    if (r->error)
        errno = r->error;
    return r->error == 0;
}

// A failed write answers 0, never -1: stdio adds a negative count to what is left to write, and
// the next copy then reads past the caller's bytes (a full disk crashed the Gerber export there).
ssize_t writeFromStream(void* cookie, const char* data, size_t size)
{
    return writeToTemporary(static_cast<OsReplacement*>(cookie), data, size) ? static_cast<ssize_t>(size) : 0;
}

// The bytes written so far on the disk (the producer's sink writes no stream); a failure fails
// the replacement too.
bool syncWritten(OsReplacement* r)
{
    if (r->error == 0 && ::fdatasync(r->fd) != 0)
        r->error = errno ? errno : EIO;
    if (r->error)
        errno = r->error;
    return r->error == 0;
}

bool sinkToReplacement(void* context, const char* data, size_t size)
{
    auto* r = static_cast<OsReplacement*>(context);
    if (!Os_ReplacementWrite(r, data, size))
        return false;
    return data || size || syncWritten(r);
}

// Steps write (for a file nothing was written to) and sync, then the descriptor is closed; false
// with errno set.
bool finishTemporary(OsReplacement* r)
{
    bool ok = r->error == 0;
    if (r->stream) {
        ok = std::fflush(r->stream) == 0 && !std::ferror(r->stream) && ok;
        std::fclose(r->stream);
        r->stream = nullptr;
    }
    ok = ok && (r->asked || writeToTemporary(r, nullptr, 0)) && !r->crashed && stepAllowed(kOsReplaceSync, &r->crashed) &&
         ::fsync(r->fd) == 0;
    if (!ok && r->error)
        errno = r->error;
    ok = closeKeepingErrno(r->fd) && ok;
    r->fd = -1;
    return ok;
}

void freeReplacement(OsReplacement* r)
{
    int saved = errno;
    // What the stream still buffers is dropped: an abandoned file takes no more writes.
    if (r->stream) {
        ::__fpurge(r->stream);
        std::fclose(r->stream);
    }
    if (r->fd >= 0)
        ::close(r->fd);
    delete r;
    errno = saved;
}

struct Buffer {
    const char* data;
    size_t size;
};

bool produceBuffer(OsSink sink, void* sinkContext, void* context)
{
    const auto* buffer = static_cast<const Buffer*>(context);
    return sink(sinkContext, buffer->data, buffer->size);
}

} // namespace

int Os_IsReplaceTemporary(const char* name, const char* targetName)
{
    if (!name || !targetName || name[0] != '.')
        return 0;
    size_t target = std::strlen(targetName);
    size_t marker = sizeof kTempMarker - 1;
    return std::strlen(name) == 1 + target + marker + kTempRandom && std::strncmp(name + 1, targetName, target) == 0 &&
                   std::strncmp(name + 1 + target, kTempMarker, marker) == 0
               ? 1
               : 0;
}

bool Os_ReplaceFile(const char* path, const char* data, size_t size, OsKeepOld keepOld, void* context)
{
    if (!path || !*path || (!data && size)) {
        errno = EINVAL;
        return false;
    }
    Buffer buffer {data ? data : "", size};
    return Os_ReplaceFileFrom(path, produceBuffer, &buffer, keepOld, context);
}

bool Os_IsReplaceableTarget(const char* path)
{
    struct stat st{};
    if (!path || !*path) {
        errno = EINVAL;
        return false;
    }
    if (::stat(path, &st) != 0)
        return errno == ENOENT; // a new file; any other failure is the caller's to see
    if (S_ISREG(st.st_mode))
        return true;
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
}

OsReplacement* Os_BeginReplace(const char* path)
{
    if (!Os_IsReplaceableTarget(path))
        return nullptr;
    Target t = splitTarget(path);
    if (t.name.empty()) {
        errno = EISDIR;
        return nullptr;
    }
    removeLeftovers(t);
    auto* r = new (std::nothrow) OsReplacement;
    if (!r) {
        errno = ENOMEM;
        return nullptr;
    }
    try {
        r->path = path;
        r->temp = t.folder + "." + t.name + kTempMarker + "XXXXXX";
    } catch (const std::bad_alloc&) {
        delete r;
        errno = ENOMEM;
        return nullptr;
    }
    if (!stepAllowed(kOsReplaceCreate, &r->crashed) || (r->fd = ::mkstemp(r->temp.data())) < 0) {
        freeReplacement(r);
        return nullptr;
    }
    takeTargetsPermissions(r->fd, path);
    return r;
}

std::FILE* Os_ReplacementStream(OsReplacement* r)
{
    if (!r || r->fd < 0)
        return nullptr;
    if (!r->stream) {
        cookie_io_functions_t io {};
        io.write = writeFromStream;
        r->stream = ::fopencookie(r, "w", io);
    }
    return r->stream;
}

bool Os_ReplacementWrite(OsReplacement* r, const char* data, size_t size)
{
    if (!r || r->fd < 0 || (!data && size)) {
        errno = EINVAL;
        return false;
    }
    if (r->stream)
        return std::fwrite(data, 1, size, r->stream) == size && !std::ferror(r->stream);
    return writeToTemporary(r, data, size);
}

bool Os_CommitReplace(OsReplacement* r, OsKeepOld keepOld, void* context)
{
    if (!r) {
        errno = EINVAL;
        return false;
    }
    bool ok = finishTemporary(r) && stepAllowed(kOsReplaceKeepOld, &r->crashed) &&
              (!keepOld || keepOld(r->path.c_str(), context)) && stepAllowed(kOsReplaceRename, &r->crashed) &&
              ::rename(r->temp.c_str(), r->path.c_str()) == 0;
    if (!ok) {
        Os_AbandonReplace(r);
        return false;
    }
    ok = stepAllowed(kOsReplaceSyncDir, &r->crashed) && syncFolder(splitTarget(r->path.c_str()));
    freeReplacement(r);
    return ok;
}

void Os_AbandonReplace(OsReplacement* r)
{
    if (!r)
        return;
    int saved = errno;
    if (!r->crashed)
        ::unlink(r->temp.c_str());
    freeReplacement(r);
    errno = saved;
}

bool Os_ReplaceFileFrom(const char* path, OsProduce produce, void* produceContext, OsKeepOld keepOld, void* context)
{
    if (!produce) {
        errno = EINVAL;
        return false;
    }
    OsReplacement* r = Os_BeginReplace(path);
    if (!r)
        return false;
    if (!produce(sinkToReplacement, r, produceContext)) {
        Os_AbandonReplace(r);
        return false;
    }
    return Os_CommitReplace(r, keepOld, context);
}

bool Os_WriteFileAtomic(const char* path, const char* data, size_t size)
{
    return Os_ReplaceFile(path, data, size, nullptr, nullptr);
}

bool Os_ReplaceFileStream(const char* path, OsStreamWriter write, void* context)
{
    if (!write) {
        errno = EINVAL;
        return false;
    }
    OsReplacement* r = Os_BeginReplace(path);
    std::FILE* stream = Os_ReplacementStream(r);
    if (!stream || !write(stream, context)) {
        if (stream && errno == 0)
            errno = EIO;
        Os_AbandonReplace(r);
        return false;
    }
    return Os_CommitReplace(r, nullptr, nullptr);
}

void Os_SetReplaceFaultHookForTests(OsReplaceFaultHook hook) { g_fault = hook; }

void Os_SetReplaceDiskRoomForTests(size_t bytes) { g_diskRoom = bytes; }
