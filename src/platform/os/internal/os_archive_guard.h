#pragma once
// The member checks of an extraction (see os_archive.h for the rules).
//
// Glossary:
//   name       a member's path as stored in the archive
//   canonical  the name split at '/', with empty and "." components dropped, joined by '/';
//              "" is the extraction folder itself
//   depth      the number of folders between the extraction folder and a member's own folder
//
// The guard remembers the links and regular files written so far, so it must see every member
// of one extraction in archive order: check() before writing, written() after a member was
// written.
#include "platform/os/os_archive.h"

#include <optional>
#include <set>
#include <string>

namespace os_archive {

enum class MemberKind : uint8_t { File, Folder, SymLink, HardLink, Special };

class ArchiveGuard {
public:
    // Empty when the member may be written; canonical receives its canonical name (and, for a
    // hard link, canonicalLink the canonical name of the file it links to).
    std::optional<OsArchiveRefusal> check(const char* name, MemberKind kind, const char* linkTarget,
                                          std::string& canonical, std::string& canonicalLink) const;

    void written(const std::string& canonical, MemberKind kind);

private:
    bool belowOrAtLink(const std::string& canonical) const;
    // linkDepth: the depth of the link's own folder.
    std::optional<OsArchiveRefusal> checkLink(MemberKind kind, const char* target, size_t linkDepth,
                                              std::string& canonicalLink) const;

    std::set<std::string> links_;
    std::set<std::string> files_;
};

} // namespace os_archive
