#pragma once
// Archives through libarchive: unpacking zip and tar archives (plain, gzip or compress), undoing
// a single gzip or compress stream, writing a tar of a folder tree and gzipping a file.
//
// Extraction only ever writes below the folder it is given. Every member is checked before it
// is written, and a member that could write elsewhere is refused (not written) and listed with
// its reason, while the other members are still extracted:
//   - names that are absolute, empty, or hold a ".." component;
//   - symbolic links to an absolute path, or whose target, read from the link's own folder,
//     climbs above the extraction folder; a target may climb only at its start ("../../x"),
//     never after naming something ("a/../x"), since that name may itself be a link;
//   - hard links to anything but a regular file written earlier by the same extraction;
//   - members below or in place of a symbolic link written earlier;
//   - devices, FIFOs and sockets.
// libarchive's own guards (no "..", no absolute names, no writing through links) stay on behind
// these checks. Owners are never restored; modes keep their rwx bits only (no set-user-id,
// set-group-id or sticky bit) and always let the owner read and write (and enter folders).
//
// Extraction works with the process's working folder set to the target folder and restores it
// before returning: call it from one thread only.
#include <cstdint>
#include <string>
#include <vector>

enum class OsArchiveRefusal : uint8_t {
    EmptyName,
    AbsolutePath,
    ParentReference,
    LinkAbsolute,
    LinkLeavesFolder,
    HardLinkOutside,
    ThroughLink,
    SpecialFile,
    LinkNotAccepted,            // any link, when the caller accepts none (OsExtractOptions)
};

struct OsArchiveRefused {
    std::string member;         // the member's name as stored in the archive
    OsArchiveRefusal reason;
};

// What went wrong in one call. refused lists members not written for safety, in archive order;
// error is the first libarchive or system error text (empty when there was none).
struct OsArchiveReport {
    std::vector<OsArchiveRefused> refused;
    std::string error;

    bool ok() const { return refused.empty() && error.empty(); }
};

// What unpacking may write at most, in bytes of member data: a small archive that expands beyond
// any real job (a decompression bomb) stops with an error instead of filling the disk. The limit
// is a hundred times the archive's size, and never less than 256 MB.
uint64_t Os_ArchiveExpansionLimit(uint64_t archiveSize);

// Unpacks a zip or tar archive (the tar possibly gzip- or compress-compressed, recognised by its
// contents) into the existing folder. True when every member was written; otherwise the report
// says why (refused members, or the first error: an unreadable archive, a failed write, a damaged
// header — the members after it are still unpacked — or more data than maxBytes, 0 standing for
// Os_ArchiveExpansionLimit of the archive's size).
bool Os_ExtractArchive(const char* archivePath, const char* folder, OsArchiveReport* report, uint64_t maxBytes = 0);

// Stricter unpacking for callers whose data never holds links (product models read member by
// member): every symbolic or hard link is refused, and an archive with more than maxMembers
// members (0: no limit) stops with an error at the first one beyond it.
struct OsExtractOptions {
    uint64_t maxBytes = 0;
    uint32_t maxMembers = 0;
    bool refuseLinks = false;
};
bool Os_ExtractArchiveWith(const char* archivePath, const char* folder, OsArchiveReport* report,
                           const OsExtractOptions& options);

// Decompresses a single gzip or compress stream into outPath (created or replaced). A file that
// is not compressed is an error, as is a stream longer than maxBytes (0 as above). outPath is
// written through a temporary file beside it and only replaced when the whole stream was read.
bool Os_DecompressFile(const char* compressedPath, const char* outPath, OsArchiveReport* report, uint64_t maxBytes = 0);

// Writes a tar (POSIX pax) of the file or folder tree at sourcePath into tarPath, members in
// name order. Member names start with the source's last component ("job/matrix/matrix" for
// source ".../job"). Symbolic links are stored as links, never followed. Devices, FIFOs and
// sockets cannot be stored: they are listed as refused and the call fails. tarPath is replaced
// only when the whole tar was written.
bool Os_WriteTar(const char* tarPath, const char* sourcePath, OsArchiveReport* report);

// Compresses the file sourcePath with gzip into gzPath, replaced only when complete.
bool Os_GzipFile(const char* sourcePath, const char* gzPath, OsArchiveReport* report);
