/*
 * Keeps the first error of an archive operation and writes files so that the target changes only
 * once its content is complete. FileInPlace opens a temporary file beside the target, the data
 * goes to its descriptor, and commit() renames it over the target. Without a successful commit the
 * destructor removes the temporary file.
 */
#include "platform/os/internal/os_archive_io.h"
#include "platform/os/internal/os_archive_lib.h"
#include "platform/os/os_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace os_archive {

void noteError(OsArchiveReport& report, const std::string& what, const char* detail)
{
    // Later errors are often consequences of the first, so the first one stays.
    if (!report.error.empty())
        return;
    std::string text = what;
    if (detail && detail[0]) {
        if (!text.empty())
            text += ": ";
        text += detail;
    }
    report.error = text.empty() ? "unknown error" : text;
}

void noteArchiveError(OsArchiveReport& report, const std::string& what, archive* a)
{
    const char* detail = a ? la().archive_error_string(a) : nullptr;
    noteError(report, what, detail ? detail : "unknown archive error");
}

void noteSystemError(OsArchiveReport& report, const std::string& what, int error)
{
    noteError(report, what, std::strerror(error));
}

FileInPlace::~FileInPlace()
{
    if (fd_ >= 0)
        close(fd_);
    // temp_ is empty after a successful commit, so the finished file is not touched.
    if (!temp_.empty())
        unlink(temp_.c_str());
}

bool FileInPlace::open(const char* target)
{
    if (!target || !target[0]) {
        errno = ENOENT;
        return false;
    }
    if (!Os_IsReplaceableTarget(target))
        return false;
    target_ = target;
    // A few names suffice: only a leftover of this same process id can be in the way.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld.%d.part", static_cast<long>(getpid()), attempt);
        std::string name = target_ + suffix;
        // O_EXCL refuses a name that exists, so no other file is overwritten. Being in the
        // target's folder lets the rename replace it in one step.
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ >= 0) {
            temp_ = name;
            return true;
        }
        // Another name helps only against a name already taken.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool FileInPlace::commit()
{
    if (fd_ < 0)
        return false;
    int rc = close(fd_);
    // Cleared even when close failed, so the destructor cannot close a number that may be in use
    // again.
    fd_ = -1;
    if (rc != 0 || rename(temp_.c_str(), target_.c_str()) != 0)
        return false;
    temp_.clear();
    return true;
}

bool writeAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace os_archive
