#pragma once
// Shared pieces of the archive functions: error notes and files written in place.
#include "platform/os/internal/os_archive_lib.h"
#include "platform/os/os_archive.h"

#include <exception>
#include <string>

struct archive;

namespace os_archive {

// Keeps the first error of a call: "what: detail" (or only one of them when the other is empty).
void noteError(OsArchiveReport& report, const std::string& what, const char* detail);
void noteArchiveError(OsArchiveReport& report, const std::string& what, archive* a);
void noteSystemError(OsArchiveReport& report, const std::string& what, int error);

// A new file beside the target, named "<target>.<pid>.<n>.part" and created exclusively (mode
// 0666 less the umask), renamed over the target by commit() and removed unless committed.
class FileInPlace {
public:
    FileInPlace() = default;
    ~FileInPlace();
    FileInPlace(const FileInPlace&) = delete;
    FileInPlace& operator=(const FileInPlace&) = delete;

    // False with errno set when no temporary file could be made.
    bool open(const char* target);
    int fd() const { return fd_; }
    // Closes the file and renames it over the target; false with errno set on failure.
    bool commit();

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

// Runs fn(report) on a cleared report (a local one when report is null), turning an exception
// (allocation failure) into the report's error and a false result.
template <class Fn>
bool runReported(OsArchiveReport* report, Fn fn)
{
    OsArchiveReport local;
    OsArchiveReport& r = report ? *report : local;
    try {
        r = OsArchiveReport{};
        std::string unavailable;
        if (!library(&unavailable)) {
            noteError(r, "", unavailable.c_str());
            return false;
        }
        return fn(r);
    } catch (const std::exception& e) {
        noteError(r, "", e.what());
        return false;
    }
}

// Writes all bytes, retrying short writes; false with errno set on failure.
bool writeAll(int fd, const void* data, size_t size);

} // namespace os_archive
