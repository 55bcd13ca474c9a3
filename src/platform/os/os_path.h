#pragma once
// Path texts: folder, name and extension parts of a path, and the file-system queries on them.
//
// Paths use '/' and keep their case. There are no drives: the drive part of a path is always
// empty. "Folder part" is everything up to and including the last '/'. Paths are texts of at
// most kPathMax - 1 characters; every function that writes a path takes the size of its buffer
// (kPathMax when not given) and cuts the result to fit, always terminated.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kPathMax = 261;

// Text operations on paths (no file-system access).
void Path_GetFileName(const char* path, char* out, size_t outSize = kPathMax);
void Path_StripDirectory(char* path);
void Path_GetDrive(const char* path, char* out, size_t outSize = kPathMax);
void Path_GetDirectory(const char* path, char* out, size_t outSize = kPathMax);
void Path_GetExtension(const char* path, char* out, size_t outSize = kPathMax);
int Path_HasExtension(const char* path);
void Path_StripExtension(char* path);
void Path_AddExtension(char* path, const char* extension, size_t pathSize = kPathMax);
void Path_PrefixDirectory(char* path, const char* folder, size_t pathSize = kPathMax);
void Path_ReplaceDirectory(char* path, const char* folder, size_t pathSize = kPathMax);
void Path_AddSlash(char* path, size_t pathSize = kPathMax);
void Path_StripSlash(char* path);
void Path_Abbreviate(const char* path, char* out, size_t outSize = kPathMax);
void Path_Join(const char* folder, const char* name, char* out, size_t outSize = kPathMax);

// File-system queries and changes.
void Path_GetCurrentDir(char* out, size_t outSize = kPathMax);
int Path_ChangeToDirectoryOf(const char* path);
int Path_Exists(const char* path);
int Path_Found(const char* path);
int Path_IsDirectory(const char* path);
int Path_DirExists(const char* path);
int Path_ExistsIn(const char* name, const char* folder);
int Path_MakeDirectory(const char* path);
// Creates the folder with every missing parent; 1 when it exists afterwards as a folder, 0 when
// it could not be made or a file stands in the way (also for a null or empty path).
int Path_MakeDirectories(const char* path);
int Path_CanCreate(const char* path);
void Path_MakeAbsolute(char* path, size_t pathSize = kPathMax);
// Replaces target with a copy of source (as Os_ReplaceFile does): 1 copied; 0 when source cannot
// be read or the copy failed, target then as it was.
int Path_CopyFile(const char* source, const char* target);
int Path_Delete(const char* path); // nonzero on success
int Path_Remove(const char* path); // 0 on success
int Path_RemoveDir(const char* path); // 0 on success; the folder must be empty
int32_t Path_FileSize(const char* path); // 0 when the file cannot be opened; capped at INT32_MAX
void Path_TempDir(char* out, size_t outSize = kPathMax);

// Looks for name (with extension when it has none) in each folder of the ':'-separated list,
// or, with a null list, in the program folder, the working folder and the folders of PATH.
// Returns the length of the path found in out (0: not found); *namePart points at the name in out.
int Path_Search(const char* folders, const char* name, const char* extension, char* out, size_t outSize,
                char** namePart);

// 1 when the program can be run: a name with a '/' must be an executable file; a bare name is
// sought along PATH and must be executable there.
int Path_FindProgram(const char* name);

// Folder listings. The pattern is a folder followed by a shell wildcard in its last component
// ("*.gbr"); the wildcard matches names without regard to case, so legacy upper-case names are
// found too. Matches come in byte order of their names, which keep their case; "." and ".." are
// never listed.
struct PathFindData {
    uint32_t attributes;   // kPathAttrDirectory, kPathAttrReadOnly, kPathAttrHidden
    int64_t creationTime;  // seconds since 1970 (status change time: Linux keeps no birth time here)
    int64_t accessTime;
    int64_t writeTime;
    int64_t size;
    char name[kPathMax];
    char shortName[14];    // the name cut to 13 characters
};
constexpr uint32_t kPathAttrReadOnly = 0x01;
constexpr uint32_t kPathAttrHidden = 0x02;
constexpr uint32_t kPathAttrDirectory = 0x10;

int Path_FindFirst(const char* pattern, PathFindData* out); // search number >= 1, or -1
int Path_FindNext(int search, PathFindData* out);           // 1 found, 0 no more
int Path_FindClose(int search);                             // 1 closed, 0 unknown number
// A listing without a search number, owned by the caller: its matches and the next to hand out.
struct PathSearch {
    std::vector<PathFindData> matches;
    size_t next = 0;
};
int Path_FindFirstSimple(PathSearch* search, const char* pattern, PathFindData* out); // 0 found, 1 none
int Path_FindNextSimple(PathSearch* search, PathFindData* out); // 0 found, nonzero none

// Whole-file helpers. Os_WriteFileAtomic replaces the file as Os_ReplaceFile does (os_replace.h),
// so at every moment the path holds either the previous or the new complete file.
bool Os_ReadFile(const char* path, std::string& out);
// Input files of the readers: a regular file opened for reading, never waiting in the open. A
// FIFO (whose open would block until a writer comes, deaf to a stop request), a device such as
// /dev/zero (endless), a folder or a socket is refused with errno EINVAL; the kind is checked on
// the opened descriptor, so a name swapped after a check cannot slip one in. Reads then block as
// usual. The descriptor (close-on-exec) or -1; the stream form opens "rb" or gives null.
int Os_OpenRegular(const char* path);
std::FILE* Os_OpenRegularFile(const char* path);
// Whether the file lies in the folder or below it, whichever way it is named (absolute, with
// "..", through links): both are compared as real paths. 1 inside, 0 outside, -1 when either
// cannot be resolved (it does not exist, or a link dangles).
int Path_LiesInside(const char* folder, const char* path);
// The whole of a regular file (as Os_OpenRegular admits it); false when refused or unreadable.
bool Os_ReadRegularFile(const char* path, std::string& out);
bool Os_WriteFileAtomic(const char* path, const char* data, size_t size);
