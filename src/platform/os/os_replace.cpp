// Whole-file replacement through a synced temporary file and a rename.
#include "platform/os/os_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os/os_path.h"

namespace {

constexpr char kTempMarker[] = ".tztmp-";
constexpr size_t kTempRandom = 6; // the XXXXXX that mkstemp fills

// Process-wide: a test hook that stands for the disk and the process dying under every file write.
OsReplaceFaultHook g_fault = nullptr;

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

// The temporary file as a producer's sink.
struct FileSink {
    int fd;
    bool* crashed;
    bool first = true;
};

bool writeToFile(void* context, const char* data, size_t size)
{
    auto* sink = static_cast<FileSink*>(context);
    if (sink->first) {
        sink->first = false;
        if (!stepAllowed(kOsReplaceWrite, sink->crashed))
            return false;
    }
    return writeAll(sink->fd, data, size);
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

// Steps create to sync; false with errno set (the temporary file then closed but still there).
bool writeTemporary(const char* path, std::string& temp, OsProduce produce, void* produceContext, bool* crashed)
{
    if (!stepAllowed(kOsReplaceCreate, crashed))
        return false;
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    takeTargetsPermissions(fd, path);
    FileSink sink {fd, crashed};
    // An empty file still passes the write step, as a producer that gives nothing writes nothing.
    bool ok = produce(writeToFile, &sink, produceContext) && (!sink.first || writeToFile(&sink, nullptr, 0)) &&
              !*crashed && stepAllowed(kOsReplaceSync, crashed) && ::fsync(fd) == 0;
    int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok && saved)
        errno = saved;
    return ok;
}

struct StreamJob {
    OsStreamWriter write;
    void* context;
};

struct StreamSink {
    OsSink sink;
    void* sinkContext;
};

ssize_t writeToSink(void* cookie, const char* data, size_t size)
{
    auto* s = static_cast<StreamSink*>(cookie);
    return s->sink(s->sinkContext, data, size) ? static_cast<ssize_t>(size) : -1;
}

// The writer's stream is a stdio stream over the sink; its buffer is flushed before the answer.
bool produceStream(OsSink sink, void* sinkContext, void* context)
{
    const auto* job = static_cast<const StreamJob*>(context);
    StreamSink cookie {sink, sinkContext};
    cookie_io_functions_t io {};
    io.write = writeToSink;
    std::FILE* stream = ::fopencookie(&cookie, "w", io);
    if (!stream)
        return false;
    bool ok = job->write(stream, job->context);
    ok = std::fflush(stream) == 0 && !std::ferror(stream) && ok;
    int saved = errno;
    ok = std::fclose(stream) == 0 && ok;
    if (!ok)
        errno = saved ? saved : EIO;
    return ok;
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

bool Os_ReplaceFileFrom(const char* path, OsProduce produce, void* produceContext, OsKeepOld keepOld, void* context)
{
    if (!path || !*path || !produce) {
        errno = EINVAL;
        return false;
    }
    Target t = splitTarget(path);
    if (t.name.empty()) {
        errno = EISDIR;
        return false;
    }
    removeLeftovers(t);
    std::string temp = t.folder + "." + t.name + kTempMarker + "XXXXXX";
    bool crashed = false;
    bool ok = writeTemporary(path, temp, produce, produceContext, &crashed) &&
              stepAllowed(kOsReplaceKeepOld, &crashed) && (!keepOld || keepOld(path, context)) &&
              stepAllowed(kOsReplaceRename, &crashed) && ::rename(temp.c_str(), path) == 0;
    if (crashed)
        return false;
    if (!ok) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    return stepAllowed(kOsReplaceSyncDir, &crashed) && syncFolder(t);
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
    StreamJob job {write, context};
    return Os_ReplaceFileFrom(path, produceStream, &job, nullptr, nullptr);
}

void Os_SetReplaceFaultHookForTests(OsReplaceFaultHook hook) { g_fault = hook; }
