// Folder listings by wildcard pattern.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/os/os_path.h"

namespace {

using Listing = PathSearch;

// The open numbered listings, like a descriptor table: a number reaches its listing from any
// caller until it is closed.
std::map<int, Listing>& openListings()
{
    // Process-wide: the table behind search numbers, which any caller may hold.
    static std::map<int, Listing> listings;
    return listings;
}
// A closed number never reaches a newer listing.
// Process-wide: search numbers count up for the whole run and are never reused.
int g_lastSearch = 0;

void fillRecord(const std::string& folder, const char* name, PathFindData& out)
{
    out = PathFindData{};
    std::snprintf(out.name, sizeof out.name, "%s", name);
    std::snprintf(out.shortName, sizeof out.shortName, "%.13s", name);
    struct stat st {};
    std::string full = folder.empty() ? name : folder + name;
    if (::stat(full.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
        out.attributes |= kPathAttrDirectory;
    if (!(st.st_mode & S_IWUSR))
        out.attributes |= kPathAttrReadOnly;
    if (name[0] == '.')
        out.attributes |= kPathAttrHidden;
    out.creationTime = st.st_ctime;
    out.accessTime = st.st_atime;
    out.writeTime = st.st_mtime;
    out.size = st.st_size;
}

// Lists the matches of a pattern, sorted; false when the folder cannot be read.
bool listMatches(const char* pattern, std::vector<PathFindData>& matches)
{
    matches.clear();
    if (!pattern || !*pattern)
        return false;
    char folder[kPathMax];
    char wildcard[kPathMax];
    Path_GetDirectory(pattern, folder, sizeof folder);
    Path_GetFileName(pattern, wildcard, sizeof wildcard);
    DIR* dir = ::opendir(folder[0] ? folder : ".");
    if (!dir)
        return false;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (::fnmatch(wildcard, name, FNM_CASEFOLD | FNM_PERIOD) != 0)
            continue;
        matches.emplace_back();
        fillRecord(folder, name, matches.back());
    }
    ::closedir(dir);
    std::sort(matches.begin(), matches.end(),
              [](const PathFindData& a, const PathFindData& b) { return std::strcmp(a.name, b.name) < 0; });
    return true;
}

bool takeNext(Listing& listing, PathFindData* out)
{
    if (listing.next >= listing.matches.size())
        return false;
    if (out)
        *out = listing.matches[listing.next];
    ++listing.next;
    return true;
}

} // namespace

int Path_FindFirst(const char* pattern, PathFindData* out)
{
    Listing listing;
    if (!listMatches(pattern, listing.matches) || listing.matches.empty())
        return -1;
    takeNext(listing, out);
    int search = ++g_lastSearch;
    openListings()[search] = std::move(listing);
    return search;
}

int Path_FindNext(int search, PathFindData* out)
{
    auto it = openListings().find(search);
    return it != openListings().end() && takeNext(it->second, out) ? 1 : 0;
}

int Path_FindClose(int search)
{
    return openListings().erase(search) ? 1 : 0;
}

int Path_FindFirstSimple(PathSearch* search, const char* pattern, PathFindData* out)
{
    if (!search)
        return 1;
    *search = PathSearch{};
    return listMatches(pattern, search->matches) && takeNext(*search, out) ? 0 : 1;
}

int Path_FindNextSimple(PathSearch* search, PathFindData* out)
{
    return search && takeNext(*search, out) ? 0 : 1;
}
