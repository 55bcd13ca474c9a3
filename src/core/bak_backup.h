#pragma once
// The one-level backup made of a file before it is overwritten. With backups on, the file that is
// about to be replaced is first moved into the backup folder (the "BackupDirectory" preference,
// or a folder "backup" beside the file), under its own name; the previous backup of that name is
// replaced. Every design file and design export is opened for writing through this module.
#include <cstddef>
#include <cstdio>

int Bak_IsEnabled();
void Bak_SetEnabled(int enabled);
const char* Bak_GetDirectory();           // "" when the folder beside the file is used
void Bak_SetDirectory(const char* folder); // null: ""

// The backup path of a file: 1 with the path in out, 0 when it does not fit.
int Bak_BackupPath(const char* path, char* out, size_t size);
// Moves the file into the backup folder, making the folder when it is missing: 1 moved (or
// nothing to move: backups off, no such file), 0 failed with errno set and the file in place.
int Bak_MoveAside(const char* path);
// Puts the backup of the path back in its place (backups on and a backup there); 1 when moved.
int Bak_MoveBack(const char* path);

// Moves the old file aside when the mode writes ('w' or 'W'), then opens the path in the mode;
// null when either fails (a failed open puts the backup back).
FILE* Bak_OpenForWrite(const char* path, const char* mode);
// Writes the whole file: the old file moves aside, the bytes go through a temporary file renamed
// over the path. 1 written; 0 failed with errno kept, the previous file back in its place and no
// partial file left.
int Bak_WriteFile(const char* path, const char* data, size_t size);

// The whole-file writer Bak_WriteFile uses (tests make it fail as a full disk would); null puts
// back the atomic writer of the platform.
using BakWriter = bool (*)(const char* path, const char* data, size_t size);
void Bak_SetWriterForTests(BakWriter writer);
void Bak_ResetForTests(); // on, no folder, the platform's writer
