/*
 * Takes path texts apart and puts them together as plain characters, without asking the file
 * system. The splitting rests on two searches: nameStart finds where the name begins, and
 * extensionPoint looks for a point only from there on. Joined or abbreviated results are built in
 * a local array first and then leave through copyBounded, which cuts them to the caller's buffer.
 * The functions that strip something edit the caller's text in place and can only shorten it, so
 * they take no size.
 */
#include "platform/os/os_path.h"

#include <cstdio>
#include <cstring>

namespace {

// Bounded copy: always terminated, cut to fit.
void copyBounded(char* out, size_t outSize, const char* text, size_t length)
{
    if (!out || outSize == 0)
        return;
    if (length >= outSize)
        length = outSize - 1;
    // memmove, since out may overlap text, as when a caller passes the same buffer as path and
    // out.
    std::memmove(out, text, length);
    out[length] = '\0';
}

void copyBounded(char* out, size_t outSize, const char* text)
{
    copyBounded(out, outSize, text ? text : "", text ? std::strlen(text) : 0);
}

// Index just past the last '/', i.e. where the name begins.
size_t nameStart(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? static_cast<size_t>(slash - path) + 1 : 0;
}

// Index of the extension's point within the name, or npos when the name has none. A leading
// point (".profile") does not start an extension.
constexpr size_t kNone = static_cast<size_t>(-1);
size_t extensionPoint(const char* path)
{
    // The search starts at the name, so the point in "v1.2/board" is not taken for an extension.
    // With "a.tar.gz" the last point counts, giving "gz".
    size_t start = nameStart(path);
    const char* point = std::strrchr(path + start, '.');
    if (!point || point == path + start)
        return kNone;
    return static_cast<size_t>(point - path);
}

} // namespace

void Path_GetFileName(const char* path, char* out, size_t outSize)
{
    if (!path)
        return copyBounded(out, outSize, "");
    copyBounded(out, outSize, path + nameStart(path));
}

void Path_StripDirectory(char* path)
{
    if (!path)
        return;
    size_t start = nameStart(path);
    // The + 1 moves the terminator along with the name.
    std::memmove(path, path + start, std::strlen(path + start) + 1);
}

void Path_GetDrive(const char*, char* out, size_t outSize)
{
    copyBounded(out, outSize, "");
}

void Path_GetDirectory(const char* path, char* out, size_t outSize)
{
    if (!path)
        return copyBounded(out, outSize, "");
    copyBounded(out, outSize, path, nameStart(path));
}

void Path_GetExtension(const char* path, char* out, size_t outSize)
{
    size_t point = path ? extensionPoint(path) : kNone;
    copyBounded(out, outSize, point == kNone ? "" : path + point + 1);
}

int Path_HasExtension(const char* path)
{
    // "board." has a point but nothing after it and answers 0 here, while Path_AddExtension still
    // takes that point as an extension and leaves the name alone.
    return path && extensionPoint(path) != kNone && path[extensionPoint(path) + 1] != '\0';
}

void Path_StripExtension(char* path)
{
    if (!path)
        return;
    size_t point = extensionPoint(path);
    if (point != kNone)
        path[point] = '\0';
}

void Path_AddExtension(char* path, const char* extension, size_t pathSize)
{
    if (!path || !extension || !*extension)
        return;
    size_t start = nameStart(path);
    if (path[start] == '\0' || extensionPoint(path) != kNone)
        return;
    size_t length = std::strlen(path);
    // The point is added only when the caller gave none: "gbr" and ".gbr" both turn "board" into
    // "board.gbr". It overwrites the terminator, which the copy below puts back.
    if (extension[0] != '.' && length + 1 < pathSize)
        path[length++] = '.';
    copyBounded(path + length, pathSize - length, extension);
}

void Path_PrefixDirectory(char* path, const char* folder, size_t pathSize)
{
    // A path with any '/' already names its folder and stays as it is.
    if (!path || !folder || path[0] == '\0' || std::strchr(path, '/'))
        return;
    char joined[4 * kPathMax];
    size_t folderLength = std::strlen(folder);
    if (folderLength + std::strlen(path) + 1 > sizeof joined)
        return;
    // The folder goes in front exactly as given, without a '/' added: "out/" and "a.txt" give
    // "out/a.txt", but "out" would give "outa.txt".
    std::memcpy(joined, folder, folderLength);
    std::strcpy(joined + folderLength, path);
    copyBounded(path, pathSize, joined);
}

void Path_ReplaceDirectory(char* path, const char* folder, size_t pathSize)
{
    if (!path)
        return;
    char name[kPathMax];
    // The name is saved first because Path_Join writes its result over path.
    Path_GetFileName(path, name, sizeof name);
    Path_Join(folder, name, path, pathSize);
}

void Path_Join(const char* folder, const char* name, char* out, size_t outSize)
{
    // Room for both parts at their limit and the '/' between them: 261 + 1 + 261 = 523 of 524
    // characters. The length is passed on to copyBounded, so joined needs no terminator.
    char joined[2 * kPathMax + 2];
    size_t folderLength = folder ? std::strlen(folder) : 0;
    size_t nameLength = name ? std::strlen(name) : 0;
    if (folderLength > kPathMax)
        folderLength = kPathMax;
    if (nameLength > kPathMax)
        nameLength = kPathMax;
    std::memcpy(joined, folder ? folder : "", folderLength);
    size_t at = folderLength;
    // An empty folder gets no '/', otherwise a relative name would turn into one under the root.
    if (at > 0 && joined[at - 1] != '/')
        joined[at++] = '/';
    std::memcpy(joined + at, name ? name : "", nameLength);
    copyBounded(out, outSize, joined, at + nameLength);
}

void Path_AddSlash(char* path, size_t pathSize)
{
    if (!path)
        return;
    size_t length = std::strlen(path);
    if ((length == 0 || path[length - 1] != '/') && length + 1 < pathSize) {
        path[length] = '/';
        path[length + 1] = '\0';
    }
}

void Path_StripSlash(char* path)
{
    if (!path)
        return;
    size_t length = std::strlen(path);
    // Removes a single '/', so "/" becomes the empty text.
    if (length > 0 && path[length - 1] == '/')
        path[length - 1] = '\0';
}

void Path_Abbreviate(const char* path, char* out, size_t outSize)
{
    if (!path)
        return copyBounded(out, outSize, "");
    size_t start = nameStart(path);
    if (start < 2) // no folder, or only the root: nothing to abbreviate
        return copyBounded(out, outSize, path);
    // The last folder is the component before the name.
    size_t folderEnd = start - 1;
    // For "/home/user/jobs/board.gbr" the name starts at 16 and folderEnd is 15; folderStart walks
    // back to 11, which gives "/.../jobs/board.gbr".
    size_t folderStart = folderEnd;
    while (folderStart > 0 && path[folderStart - 1] != '/')
        --folderStart;
    char text[2 * kPathMax + 8];
    int written = std::snprintf(text, sizeof text, "/.../%.*s/%s", static_cast<int>(folderEnd - folderStart),
                                path + folderStart, path + start);
    if (written < 0)
        return copyBounded(out, outSize, "");
    copyBounded(out, outSize, text);
}
