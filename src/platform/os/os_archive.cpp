// Reading archives: extraction into a folder and decompression of a single stream.
#include "platform/os/os_archive.h"

#include "platform/os/internal/os_archive_guard.h"
#include "platform/os/internal/os_archive_io.h"
#include "platform/os/internal/os_archive_lib.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

using os_archive::ArchiveGuard;
using os_archive::la;
using os_archive::MemberKind;

namespace {

// Serves both as the block size libarchive reads files with and as the size of the stack buffer in
// copyStream(), so a much larger value would also cost stack.
constexpr size_t kReadBlock = 64 * 1024;
// Consecutive damaged headers after which the rest of an archive is taken as unreadable.
constexpr int kMaxRetries = 64;

// The member data one call may still write; counts down as blocks are written.
struct Budget {
    // Kept unchanged beside left, for the error text only.
    uint64_t limit;
    // Shared by the members of one extraction, so many small files count the same as one large
    // file.
    uint64_t left;
    // Tells a spent budget, which ends the extraction, from a failed write, which costs only the
    // one member.
    bool exceeded = false;

    // False (with the error noted) when `size` more bytes would exceed the limit.
    bool take(size_t size, const std::string& member, OsArchiveReport& report)
    {
        // Compared before subtracting because left is unsigned and would wrap. A block that fits
        // exactly passes: with 100 bytes left, 100 are taken and leave 0, while 101 are refused
        // and nothing is deducted.
        if (size > left) {
            exceeded = true;
            std::string text = "the archive expands to more than " + std::to_string(limit >> 20) +
                               " MB; unpacking stopped";
            os_archive::noteError(report, member, text.c_str());
            return false;
        }
        left -= size;
        return true;
    }
};

// A limit from the caller wins; 0 derives one from the file's size. When stat() fails the size
// counts as 0, which yields the smallest derived limit rather than none.
uint64_t budgetFor(const char* archivePath, uint64_t maxBytes)
{
    if (maxBytes)
        return maxBytes;
    struct stat st {};
    uint64_t size = stat(archivePath, &st) == 0 && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return Os_ArchiveExpansionLimit(size);
}

// The guards libarchive applies behind our own checks. Owners, ACLs, extended attributes and
// file flags are never restored; without ARCHIVE_EXTRACT_PERM the umask applies on top of the
// mode masked before each header is written.
constexpr int kDiskFlags = ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                           ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS | ARCHIVE_EXTRACT_TIME;

// Owns the reader, so early returns and exceptions free it. The member is null when allocation
// fails, which callers test before use. A copy would free the reader twice.
struct ReadHandle {
    archive* a = la().archive_read_new();
    ~ReadHandle() { la().archive_read_free(a); }
};

// The same ownership for the writer that creates files on disk. Building either handle calls la(),
// so the library must be mapped by then.
struct DiskHandle {
    archive* a = la().archive_write_disk_new();
    ~DiskHandle() { la().archive_write_free(a); }
};

// Makes the target folder the working folder, so that member names stay relative and
// libarchive's guards apply to them; the previous working folder comes back on leave().
class WorkingFolder {
public:
    // Covers exits by return or exception; after an explicit leave() it finds nothing left to do.
    ~WorkingFolder() { leave(); }

    bool enter(const char* folder)
    {
        // A descriptor leads back even if the old folder is renamed meanwhile, and O_PATH needs no
        // read permission on it.
        saved_ = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (saved_ < 0)
            return false;
        // On failure saved_ stays open with entered_ false, so leave() closes it without changing
        // folder.
        if (chdir(folder) != 0)
            return false;
        entered_ = true;
        return true;
    }

    bool leave()
    {
        // Goes back only if enter() got as far as changing folder. Resetting both fields makes a
        // second call harmless and successful.
        bool ok = !entered_ || fchdir(saved_) == 0;
        entered_ = false;
        if (saved_ >= 0)
            close(saved_);
        saved_ = -1;
        return ok;
    }

private:
    int saved_ = -1;
    bool entered_ = false;
};

MemberKind kindOf(archive_entry* entry)
{
    // Tested first because a hard link is marked by its target's name, not by its file type: the
    // type may well say regular file, and the link would then pass as MemberKind::File.
    if (la().archive_entry_hardlink(entry))
        return MemberKind::HardLink;
    switch (la().archive_entry_filetype(entry)) {
    case AE_IFREG:
        return MemberKind::File;
    case AE_IFDIR:
        return MemberKind::Folder;
    case AE_IFLNK:
        return MemberKind::SymLink;
    default:
        return MemberKind::Special;
    }
}

const char* memberName(archive_entry* entry)
{
    // The plain name is null when it cannot be converted to the current locale; the UTF-8 form is
    // then tried. That can be null too, so callers substitute an empty text for reports.
    const char* name = la().archive_entry_pathname(entry);
    return name ? name : la().archive_entry_pathname_utf8(entry);
}

// Only the rwx bits survive; the owner may always read and write, and enter folders, so that the
// tree can be read and removed again.
void maskMode(archive_entry* entry, MemberKind kind)
{
    // For example, a file stored as 04555 becomes 0555 and then 0755, while a folder stored as
    // 0055 becomes 0755.
    mode_t perm = la().archive_entry_perm(entry) & 0777;
    perm |= kind == MemberKind::Folder ? 0700 : 0600;
    la().archive_entry_set_perm(entry, perm);
}

// Moves one member's data block by block. The block belongs to the reader and holds only until the
// next read, so it is written at once. Passing the offset along keeps the gaps of a sparse file in
// place.
bool copyData(archive* in, archive* out, const std::string& member, Budget& budget, OsArchiveReport& report)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        int rc = la().archive_read_data_block(in, &block, &size, &offset);
        if (rc == ARCHIVE_EOF)
            return true;
        // libarchive's failures are negative and worse the lower they are: below ARCHIVE_WARN
        // means failed or fatal, while a warning lets the copy go on.
        if (rc < ARCHIVE_WARN) {
            os_archive::noteArchiveError(report, member, in);
            return false;
        }
        // Charged before the write, so the block that would pass the limit never reaches the disk.
        if (!budget.take(size, member, report))
            return false;
        if (la().archive_write_data_block(out, block, size, offset) < ARCHIVE_WARN) {
            os_archive::noteArchiveError(report, member, out);
            return false;
        }
    }
}

// Writes one member that passed the guard; the entry's names are replaced by canonical ones.
bool writeMember(archive* in, archive* disk, archive_entry* entry, MemberKind kind, const std::string& canonical,
                 const std::string& canonicalLink, Budget& budget, OsArchiveReport& report)
{
    const char* name = memberName(entry);
    // Copied before the pathname is replaced, since the pointer belongs to the entry. Errors thus
    // show the name as stored in the archive.
    std::string shown = name ? name : "";
    la().archive_entry_set_pathname(entry, canonical.c_str());
    if (kind == MemberKind::HardLink)
        la().archive_entry_set_hardlink(entry, canonicalLink.c_str());
    maskMode(entry, kind);
    if (la().archive_write_header(disk, entry) < ARCHIVE_WARN) {
        os_archive::noteArchiveError(report, shown, disk);
        return false;
    }
    // A hard link can carry data in some tar variants; one without data reaches the end at the
    // first read.
    bool hasData = kind == MemberKind::File || kind == MemberKind::HardLink;
    bool ok = !hasData || copyData(in, disk, shown, budget, report);
    // Runs after a failed copy too, so the disk writer is done with this member before the next
    // header. An earlier error stays the one reported.
    if (la().archive_write_finish_entry(disk) < ARCHIVE_WARN) {
        os_archive::noteArchiveError(report, shown, disk);
        ok = false;
    }
    return ok;
}

// One member: checked, then written or refused. False when reading the archive cannot go on.
bool extractMember(archive* in, archive* disk, archive_entry* entry, ArchiveGuard& guard, Budget& budget,
                   bool refuseLinks, OsArchiveReport& report)
{
    // Works in a fixed order: links are refused if the caller takes none, then the guard judges
    // the name and supplies the canonical one, and only then is anything written. A refused member
    // has its data skipped and does not end the extraction.
    MemberKind kind = kindOf(entry);
    const char* name = memberName(entry);
    if (refuseLinks && (kind == MemberKind::SymLink || kind == MemberKind::HardLink)) {
        report.refused.push_back({name ? name : "", OsArchiveRefusal::LinkNotAccepted});
        return la().archive_read_data_skip(in) >= ARCHIVE_WARN;
    }
    const char* link = kind == MemberKind::HardLink ? la().archive_entry_hardlink(entry) : la().archive_entry_symlink(entry);
    std::string canonical;
    std::string canonicalLink;
    if (auto refusal = guard.check(name, kind, link, canonical, canonicalLink)) {
        report.refused.push_back({name ? name : "", *refusal});
        return la().archive_read_data_skip(in) >= ARCHIVE_WARN;
    }
    // Accepted, but with no name left to create.
    if (canonical.empty())
        return la().archive_read_data_skip(in) >= ARCHIVE_WARN;
    // The guard is told only of members written without error, and it judges later members with
    // that knowledge.
    if (writeMember(in, disk, entry, kind, canonical, canonicalLink, budget, report))
        guard.written(canonical, kind);
    // A member that failed to write has its error noted and the next one is still tried; only a
    // spent budget stops here.
    return !budget.exceeded;
}

void extractAll(archive* in, archive* disk, Budget& budget, const OsExtractOptions& options, OsArchiveReport& report)
{
    ArchiveGuard guard;
    archive_entry* entry = nullptr;
    int retries = 0;
    uint32_t members = 0;
    for (;;) {
        int rc = la().archive_read_next_header(in, &entry);
        if (rc == ARCHIVE_EOF)
            break;
        // A damaged header: the reader has skipped it and the next call reads on after it, so the
        // members behind it are still unpacked; the damage is reported.
        if (rc == ARCHIVE_RETRY && ++retries <= kMaxRetries) {
            os_archive::noteArchiveError(report, "", in);
            continue;
        }
        if (rc < ARCHIVE_WARN) {
            os_archive::noteArchiveError(report, "", in);
            break;
        }
        retries = 0;
        // With maxMembers 3, the fourth header stops the loop before anything of it is written.
        // Refused members count too.
        if (options.maxMembers && ++members > options.maxMembers) {
            std::string text = "the archive holds more than " + std::to_string(options.maxMembers) +
                               " members; unpacking stopped";
            os_archive::noteError(report, "", text.c_str());
            break;
        }
        if (!extractMember(in, disk, entry, guard, budget, options.refuseLinks, report)) {
            // After a spent budget this changes nothing, as the first error is kept; after a
            // failed skip it is the only record.
            os_archive::noteArchiveError(report, "", in);
            break;
        }
    }
    // Must happen while the target is still the working folder: libarchive applies postponed
    // folder times and modes here, by relative name.
    if (la().archive_write_close(disk) < ARCHIVE_WARN)
        os_archive::noteArchiveError(report, "", disk);
}

bool extractArchive(const char* archivePath, const char* folder, const OsExtractOptions& options,
                    OsArchiveReport& report)
{
    ReadHandle in;
    DiskHandle disk;
    if (!in.a || !disk.a) {
        os_archive::noteSystemError(report, archivePath, ENOMEM);
        return false;
    }
    la().archive_read_support_format_zip(in.a);
    la().archive_read_support_format_tar(in.a);
    la().archive_read_support_filter_gzip(in.a);
    la().archive_read_support_filter_compress(in.a);
    la().archive_write_disk_set_options(disk.a, kDiskFlags);
    // Opened before the working folder changes, so that a relative path is read from the caller's
    // folder.
    if (la().archive_read_open_filename(in.a, archivePath, kReadBlock) != ARCHIVE_OK) {
        os_archive::noteArchiveError(report, "", in.a);
        return false;
    }
    WorkingFolder cwd;
    if (!cwd.enter(folder)) {
        os_archive::noteSystemError(report, folder, errno);
        return false;
    }
    uint64_t limit = budgetFor(archivePath, options.maxBytes);
    Budget budget{limit, limit};
    extractAll(in.a, disk.a, budget, options, report);
    // Called explicitly so that a failed return is reported; the destructor could not do so.
    if (!cwd.leave())
        os_archive::noteSystemError(report, "working folder", errno);
    return report.ok();
}

bool copyStream(archive* in, int fd, Budget& budget, OsArchiveReport& report)
{
    char buffer[kReadBlock];
    for (;;) {
        la_ssize_t n = la().archive_read_data(in, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            os_archive::noteArchiveError(report, "", in);
            return false;
        }
        if (!budget.take(static_cast<size_t>(n), "", report))
            return false;
        if (!os_archive::writeAll(fd, buffer, static_cast<size_t>(n))) {
            os_archive::noteSystemError(report, "", errno);
            return false;
        }
    }
}

// Checks the input before touching the output: the temporary file is made only once a gzip or
// compress layer is found. Later failures return without commit(), and the destructor of out
// removes the temporary file.
bool decompressFile(const char* compressedPath, const char* outPath, uint64_t maxBytes, OsArchiveReport& report)
{
    ReadHandle in;
    if (!in.a) {
        os_archive::noteSystemError(report, compressedPath, ENOMEM);
        return false;
    }
    la().archive_read_support_filter_gzip(in.a);
    la().archive_read_support_filter_compress(in.a);
    la().archive_read_support_format_raw(in.a);
    la().archive_read_support_format_empty(in.a); // the raw reader does not bid on an empty stream
    archive_entry* entry = nullptr;
    int rc = ARCHIVE_FATAL;
    if (la().archive_read_open_filename(in.a, compressedPath, kReadBlock) != ARCHIVE_OK ||
        (rc = la().archive_read_next_header(in.a, &entry)) < ARCHIVE_WARN) {
        os_archive::noteArchiveError(report, "", in.a);
        return false;
    }
    // Filter 0 is the outermost decoder; with only the plain file reader there is none.
    if (la().archive_filter_count(in.a) < 2) {
        os_archive::noteError(report, "", "not a gzip or compress file");
        return false;
    }
    os_archive::FileInPlace out;
    if (!out.open(outPath)) {
        os_archive::noteSystemError(report, outPath, errno);
        return false;
    }
    uint64_t limit = budgetFor(compressedPath, maxBytes);
    Budget budget{limit, limit};
    // ARCHIVE_EOF means the stream holds no data. There is nothing to copy, and an empty file is
    // committed.
    if (rc != ARCHIVE_EOF && !copyStream(in.a, out.fd(), budget, report))
        return false;
    if (!out.commit()) {
        os_archive::noteSystemError(report, outPath, errno);
        return false;
    }
    return true;
}

} // namespace

// The floor decides up to about 2.56 MB: a 1 MB archive gets 256 MB, a 4 MB one gets 400 MB.
uint64_t Os_ArchiveExpansionLimit(uint64_t archiveSize)
{
    constexpr uint64_t kFloor = uint64_t{256} << 20;
    constexpr uint64_t kRatio = 100;
    // Tested by division because the product itself would wrap to a small limit.
    if (archiveSize > UINT64_MAX / kRatio)
        return UINT64_MAX;
    return std::max(kFloor, archiveSize * kRatio);
}

bool Os_ExtractArchive(const char* archivePath, const char* folder, OsArchiveReport* report, uint64_t maxBytes)
{
    OsExtractOptions options;
    options.maxBytes = maxBytes;
    return Os_ExtractArchiveWith(archivePath, folder, report, options);
}

bool Os_ExtractArchiveWith(const char* archivePath, const char* folder, OsArchiveReport* report,
                           const OsExtractOptions& options)
{
    // runReported() maps the library before the lambda runs, which la() relies on, and turns
    // exceptions into the report's error after the handles have cleaned up.
    return os_archive::runReported(report, [&](OsArchiveReport& r) {
        if (!archivePath || !archivePath[0] || !folder || !folder[0]) {
            os_archive::noteSystemError(r, "", EINVAL);
            return false;
        }
        return extractArchive(archivePath, folder, options, r);
    });
}

bool Os_DecompressFile(const char* compressedPath, const char* outPath, OsArchiveReport* report, uint64_t maxBytes)
{
    return os_archive::runReported(report, [&](OsArchiveReport& r) {
        if (!compressedPath || !compressedPath[0] || !outPath || !outPath[0]) {
            os_archive::noteSystemError(r, "", EINVAL);
            return false;
        }
        return decompressFile(compressedPath, outPath, maxBytes, r);
    });
}
