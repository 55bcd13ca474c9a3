/*
 * Judges each archive member by its name and link target alone, without looking at the disk. A
 * name is split into components, refused if it could lead outside, and rejoined in one canonical
 * spelling, which is then compared with the links and files recorded earlier. Links get a further
 * check of their target. Only written() changes the record, so leaving it out after a write would
 * let a later member pass through a link or make a valid hard link fail.
 */
#include "platform/os/internal/os_archive_guard.h"

#include <string_view>
#include <vector>

namespace os_archive {

namespace {

// Components of a '/'-separated text, empty and "." components dropped.
std::vector<std::string_view> components(std::string_view text)
{
    // The parts are views into the text, which must outlive them. "a//b/./c/" gives a, b and c.
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view part = text.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// Only a whole ".." component counts; a name such as "a..b" passes.
bool hasParent(const std::vector<std::string_view>& parts)
{
    for (std::string_view part : parts) {
        if (part == "..")
            return true;
    }
    return false;
}

std::string join(const std::vector<std::string_view>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        out.append(parts[i]);
    }
    return out;
}

// A link target stays inside when it climbs only at its start, and by no more than the depth of
// the link's own folder. A ".." after a name is refused outright: that name may be (or later
// become) a link elsewhere, so the lexical reading would no longer be the real one.
bool linkStaysInside(std::string_view target, size_t linkDepth)
{
    // For a link at a/b/l the depth is 2: "../../x" is accepted, while "../../../x" and "x/../y"
    // are refused.
    size_t climbs = 0;
    bool named = false;
    for (std::string_view part : components(target)) {
        if (part != "..") {
            named = true;
        } else if (named || ++climbs > linkDepth) {
            return false;
        }
    }
    return true;
}

} // namespace

// For "a/b/c" this looks up "a", "a/b" and then the whole name, so a member can neither pass
// through a recorded link nor replace one.
bool ArchiveGuard::belowOrAtLink(const std::string& canonical) const
{
    for (size_t slash = canonical.find('/'); slash != std::string::npos; slash = canonical.find('/', slash + 1)) {
        if (links_.count(canonical.substr(0, slash)))
            return true;
    }
    return links_.count(canonical) != 0;
}

std::optional<OsArchiveRefusal> ArchiveGuard::checkLink(MemberKind kind, const char* target, size_t linkDepth,
                                                        std::string& canonicalLink) const
{
    // A symbolic link's target is read from the link's own folder, a hard link's from the
    // extraction folder, hence the separate rules.
    if (kind == MemberKind::SymLink) {
        if (target[0] == '/')
            return OsArchiveRefusal::LinkAbsolute;
        if (!linkStaysInside(target, linkDepth))
            return OsArchiveRefusal::LinkLeavesFolder;
        return std::nullopt;
    }
    std::vector<std::string_view> targetParts = components(target);
    if (target[0] == '/' || hasParent(targetParts))
        return OsArchiveRefusal::HardLinkOutside;
    canonicalLink = join(targetParts);
    // The target must be a regular file recorded from this same extraction; a file that was
    // already on disk does not count.
    if (!files_.count(canonicalLink))
        return OsArchiveRefusal::HardLinkOutside;
    return std::nullopt;
}

std::optional<OsArchiveRefusal> ArchiveGuard::check(const char* name, MemberKind kind, const char* linkTarget,
                                                    std::string& canonical, std::string& canonicalLink) const
{
    // Cleared first so that a refusal does not leave the previous member's names behind.
    canonical.clear();
    canonicalLink.clear();
    if (!name || !name[0])
        return OsArchiveRefusal::EmptyName;
    if (name[0] == '/')
        return OsArchiveRefusal::AbsolutePath;
    std::vector<std::string_view> parts = components(name);
    if (hasParent(parts))
        return OsArchiveRefusal::ParentReference;
    // A name such as "./" has no components left: for a folder it means the extraction folder
    // itself, for other kinds it is no name.
    if (parts.empty() && kind != MemberKind::Folder)
        return OsArchiveRefusal::EmptyName;
    canonical = join(parts);
    if (kind == MemberKind::Special)
        return OsArchiveRefusal::SpecialFile;
    if (belowOrAtLink(canonical))
        return OsArchiveRefusal::ThroughLink;

    // The subtraction cannot wrap, because a link without components was refused above.
    if (kind == MemberKind::SymLink || kind == MemberKind::HardLink)
        return checkLink(kind, linkTarget ? linkTarget : "", parts.size() - 1, canonicalLink);
    return std::nullopt;
}

void ArchiveGuard::written(const std::string& canonical, MemberKind kind)
{
    if (kind == MemberKind::File || kind == MemberKind::HardLink) {
        // A hard link counts as a file, so later hard links may point to it.
        files_.insert(canonical);
    } else if (kind == MemberKind::SymLink) {
        // The name no longer holds a regular file, so it must stop serving as a hard link target.
        files_.erase(canonical);
        links_.insert(canonical);
    } else if (kind == MemberKind::Folder) {
        files_.erase(canonical);
    }
}

} // namespace os_archive
