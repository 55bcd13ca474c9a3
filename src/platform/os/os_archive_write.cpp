// Writing archives: a tar of a folder tree and a gzip of a file.
#include "platform/os/os_archive.h"

#include "platform/os/internal/os_archive_io.h"
#include "platform/os/internal/os_archive_lib.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cerrno>
#include <vector>

using os_archive::la;

namespace {

// The most one read() takes from a source file.
constexpr size_t kCopyBlock = 64 * 1024;

// Owns the writer. Freeing a writer that was not closed closes it, which can still write to its
// descriptor, so the output file has to outlive this handle.
struct WriteHandle {
    archive* a = la().archive_write_new();
    ~WriteHandle() { la().archive_write_free(a); }
};

// Frees the entry once its header is written; the file data that follows does not need it.
struct EntryHandle {
    archive_entry* e = la().archive_entry_new();
    ~EntryHandle() { la().archive_entry_free(e); }
};

// Closes a source file on each way out; -1 stands for none, so a failed open() needs no special
// case.
struct FdHandle {
    int fd = -1;
    ~FdHandle()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Copies exactly size bytes of fd into the current entry; a file that ends early is an error
// (it changed while being archived), and bytes beyond size are not read.
bool copyFileData(archive* a, int fd, int64_t size, std::vector<char>& buffer, const std::string& path,
                  OsArchiveReport& report)
{
    // A size of 150000 is read in pieces of 65536, 65536 and 18928 bytes if no read falls short. A
    // size of 0 skips the loop and succeeds. The buffer must not be empty, or read() would return
    // 0 and look like a shortened file.
    int64_t remaining = size;
    while (remaining > 0) {
        size_t want = static_cast<size_t>(std::min<int64_t>(remaining, static_cast<int64_t>(buffer.size())));
        ssize_t n = read(fd, buffer.data(), want);
        // Interrupted by a signal before any byte was read, so the same piece is asked for again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            os_archive::noteSystemError(report, path, errno);
            return false;
        }
        if (n == 0) {
            os_archive::noteError(report, path, "the file became shorter while it was archived");
            return false;
        }
        // The header has already promised the size, so a piece the archive takes only in part is
        // an error.
        if (la().archive_write_data(a, buffer.data(), static_cast<size_t>(n)) != n) {
            os_archive::noteArchiveError(report, path, a);
            return false;
        }
        remaining -= n;
    }
    return true;
}

// Reads the whole folder and closes it before the caller goes deeper, so nesting does not hold
// folders open. The order is by byte value: "B" comes before "a", and "a10" before "a2".
bool sortedNames(const std::string& folder, std::vector<std::string>& names, OsArchiveReport& report)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        os_archive::noteSystemError(report, folder, errno);
        return false;
    }
    // readdir() returns null both at the end and on failure, and only errno tells them apart. It
    // is cleared before each call, because storing a name may change it.
    errno = 0;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    // Saved at once, as closedir() may overwrite it.
    int error = errno;
    closedir(dir);
    if (error != 0) {
        os_archive::noteSystemError(report, folder, error);
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

// Walks a tree in name order and writes its members; stops at the first error.
class TarWriter {
public:
    TarWriter(archive* a, const struct stat& output, OsArchiveReport& report)
        : a_(a), output_(output), report_(report), buffer_(kCopyBlock)
    {
    }

    // Picks the handler by file type; addFolder() calls back here for its children, so a folder's
    // header always precedes its contents. lstat() looks at a link itself, not at its target.
    bool add(const std::string& path, const std::string& member)
    {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) {
            os_archive::noteSystemError(report_, path, errno);
            return false;
        }
        // Device and inode identify the temporary file being written. Without this test, a tar
        // placed inside its own source tree would try to archive itself.
        if (st.st_dev == output_.st_dev && st.st_ino == output_.st_ino)
            return true;
        if (S_ISDIR(st.st_mode))
            return addFolder(path, member, st);
        if (S_ISREG(st.st_mode))
            return addFile(path, member, st);
        if (S_ISLNK(st.st_mode))
            return addLink(path, member, st);
        // Returns true so that the walk goes on and lists further such files; writeTar() then
        // fails because the report is not ok.
        report_.refused.push_back({member, OsArchiveRefusal::SpecialFile});
        return true;
    }

private:
    // Fills in what the member kinds share. The size of a file or the target of a link must be set
    // by the caller beforehand, since the header is written here.
    bool writeHeader(archive_entry* e, const std::string& member, const struct stat& st, mode_t type)
    {
        la().archive_entry_set_pathname(e, member.c_str());
        la().archive_entry_set_filetype(e, type);
        // Drops the set-user-id, set-group-id and sticky bits: 04755 is stored as 0755.
        la().archive_entry_set_perm(e, st.st_mode & 0777);
        la().archive_entry_set_mtime(e, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        if (la().archive_write_header(a_, e) < ARCHIVE_WARN) {
            os_archive::noteArchiveError(report_, member, a_);
            return false;
        }
        return true;
    }

    bool addFolder(const std::string& path, const std::string& member, const struct stat& st)
    {
        EntryHandle entry;
        if (!writeHeader(entry.e, member, st, AE_IFDIR))
            return false;
        std::vector<std::string> names;
        if (!sortedNames(path, names, report_))
            return false;
        for (const std::string& name : names) {
            if (!add(path + "/" + name, member + "/" + name))
                return false;
        }
        return true;
    }

    bool addFile(const std::string& path, const std::string& member, const struct stat& st)
    {
        FdHandle file;
        // O_NOFOLLOW makes the open fail if a link has taken the file's place since lstat().
        file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (file.fd < 0) {
            os_archive::noteSystemError(report_, path, errno);
            return false;
        }
        EntryHandle entry;
        la().archive_entry_set_size(entry.e, st.st_size);
        // The same size goes into the header and into the copy, so a file that grows meanwhile is
        // stored at its earlier length.
        return writeHeader(entry.e, member, st, AE_IFREG) &&
               copyFileData(a_, file.fd, st.st_size, buffer_, path, report_);
    }

    bool addLink(const std::string& path, const std::string& member, const struct stat& st)
    {
        // One byte more than the link reported. readlink() cuts long targets silently, so a full
        // buffer means the target may be incomplete: for 5 bytes the buffer holds 6, a result of 5
        // is accepted and 6 is an error.
        std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
        ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) {
            os_archive::noteSystemError(report_, path, n < 0 ? errno : EOVERFLOW);
            return false;
        }
        target.resize(static_cast<size_t>(n));
        EntryHandle entry;
        la().archive_entry_set_symlink(entry.e, target.c_str());
        return writeHeader(entry.e, member, st, AE_IFLNK);
    }

    archive* a_;
    // Identity of the output file, taken before the walk.
    struct stat output_;
    OsArchiveReport& report_;
    // One buffer reused for each file of the tree.
    std::vector<char> buffer_;
};

std::string withoutTrailingSlash(std::string path)
{
    // "job//" becomes "job", while "/" stays as it is.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The last component of a path; empty for "/" or "". "." and ".." are replaced by the name of
// the folder they stand for, so that no member name climbs.
std::string lastComponent(const std::string& path)
{
    std::string trimmed = withoutTrailingSlash(path);
    size_t slash = trimmed.rfind('/');
    // "/data/job/" gives "job", and "/" gives an empty name.
    std::string last = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    if (last != "." && last != "..")
        return last;
    char real[PATH_MAX];
    // realpath() returns a path without "." or "..", so this calls itself only once. If the path
    // cannot be resolved, the result is empty and writeTar() reports EINVAL.
    return realpath(trimmed.c_str(), real) ? lastComponent(real) : std::string();
}

bool finish(archive* a, os_archive::FileInPlace& out, const char* target, OsArchiveReport& report)
{
    // Closing writes out what is still buffered and the archive's ending, so it must come before
    // commit(), which closes the file. A failure here leaves the target as it was.
    if (la().archive_write_close(a) < ARCHIVE_WARN) {
        os_archive::noteArchiveError(report, target, a);
        return false;
    }
    if (!out.commit()) {
        os_archive::noteSystemError(report, target, errno);
        return false;
    }
    return true;
}

// Opens the output before the walk, because the walk needs its identity to leave it out. Each
// return before finish() drops the temporary file.
bool writeTar(const char* tarPath, const char* sourcePath, OsArchiveReport& report)
{
    std::string member = lastComponent(sourcePath);
    if (member.empty()) {
        os_archive::noteSystemError(report, sourcePath, EINVAL);
        return false;
    }
    os_archive::FileInPlace out; // declared first: the writer must be freed while it is open
    struct stat output {};
    if (!out.open(tarPath) || fstat(out.fd(), &output) != 0) {
        os_archive::noteSystemError(report, tarPath, errno);
        return false;
    }
    WriteHandle tar;
    if (!tar.a || la().archive_write_set_format_pax_restricted(tar.a) != ARCHIVE_OK ||
        la().archive_write_open_fd(tar.a, out.fd()) != ARCHIVE_OK) {
        os_archive::noteArchiveError(report, tarPath, tar.a);
        return false;
    }
    TarWriter writer(tar.a, output, report);
    // The trailing slash goes because lstat() on "link/" would look at the folder behind the link.
    // report.ok() also catches refused members, for which add() returns true.
    if (!writer.add(withoutTrailingSlash(sourcePath), member) || !report.ok())
        return false;
    return finish(tar.a, out, tarPath, report);
}

bool gzipFile(const char* sourcePath, const char* gzPath, OsArchiveReport& report)
{
    FdHandle source;
    struct stat st {};
    // Follows a symbolic link, unlike addFile(): the file it points to is compressed.
    source.fd = open(sourcePath, O_RDONLY | O_CLOEXEC);
    if (source.fd < 0 || fstat(source.fd, &st) != 0) {
        os_archive::noteSystemError(report, sourcePath, errno);
        return false;
    }
    // Anything but a regular file gets this error, since only a regular file has a size to copy
    // by.
    if (!S_ISREG(st.st_mode)) {
        os_archive::noteSystemError(report, sourcePath, EISDIR);
        return false;
    }
    os_archive::FileInPlace out; // declared first: the writer must be freed while it is open
    if (!out.open(gzPath)) {
        os_archive::noteSystemError(report, gzPath, errno);
        return false;
    }
    WriteHandle gz;
    // A raw stream is not padded to whole blocks: one byte per "block" keeps gzip's end intact.
    if (!gz.a || la().archive_write_add_filter_gzip(gz.a) != ARCHIVE_OK || la().archive_write_set_format_raw(gz.a) != ARCHIVE_OK ||
        la().archive_write_set_bytes_in_last_block(gz.a, 1) != ARCHIVE_OK || la().archive_write_open_fd(gz.a, out.fd()) != ARCHIVE_OK) {
        os_archive::noteArchiveError(report, gzPath, gz.a);
        return false;
    }
    // The raw format takes a single regular file and writes only its data, so the type has to be
    // set although no header appears in the output.
    EntryHandle entry;
    la().archive_entry_set_pathname(entry.e, lastComponent(sourcePath).c_str());
    la().archive_entry_set_filetype(entry.e, AE_IFREG);
    la().archive_entry_set_perm(entry.e, st.st_mode & 0777);
    la().archive_entry_set_size(entry.e, st.st_size);
    if (la().archive_write_header(gz.a, entry.e) < ARCHIVE_WARN) {
        os_archive::noteArchiveError(report, gzPath, gz.a);
        return false;
    }
    std::vector<char> buffer(kCopyBlock);
    // finish() runs only after a complete copy, so a source that became shorter never replaces
    // gzPath.
    return copyFileData(gz.a, source.fd, st.st_size, buffer, sourcePath, report) && finish(gz.a, out, gzPath, report);
}

} // namespace

bool Os_WriteTar(const char* tarPath, const char* sourcePath, OsArchiveReport* report)
{
    // The lambda runs at most once, on a cleared report and with the library mapped; null or empty
    // paths end as EINVAL before any file is made.
    return os_archive::runReported(report, [&](OsArchiveReport& r) {
        if (!tarPath || !tarPath[0] || !sourcePath || !sourcePath[0]) {
            os_archive::noteSystemError(r, "", EINVAL);
            return false;
        }
        return writeTar(tarPath, sourcePath, r);
    });
}

bool Os_GzipFile(const char* sourcePath, const char* gzPath, OsArchiveReport* report)
{
    return os_archive::runReported(report, [&](OsArchiveReport& r) {
        if (!sourcePath || !sourcePath[0] || !gzPath || !gzPath[0]) {
            os_archive::noteSystemError(r, "", EINVAL);
            return false;
        }
        return gzipFile(sourcePath, gzPath, r);
    });
}
