#pragma once
// The one-level backup made of a file before it is overwritten. With backups on, the file that is
// about to be replaced is kept in the backup folder (the "BackupDirectory" preference, or a folder
// "backup" beside the file), under its own name; the previous backup of that name is replaced.
// Every design file is written through this module, replaced whole and never moved aside first.
#include <cstddef>
#include <cstdio>

#include "platform/os/os_replace.h"

int Bak_IsEnabled();
void Bak_SetEnabled(int enabled);
const char* Bak_GetDirectory();           // "" when the folder beside the file is used
void Bak_SetDirectory(const char* folder); // null: ""

// The backup path of a file: 1 with the path in out, 0 when it does not fit.
int Bak_BackupPath(const char* path, char* out, size_t size);
// With backups on: 1 when the backup folder of the path is taken by something that is no folder
// (a file called "backup" beside the design), its path in folder; a write then fails with errno
// ENOTDIR and leaves the file as it was. 0 otherwise.
int Bak_BlockedFolder(const char* path, char* folder, size_t size);
// Writes the whole file as Os_ReplaceFile does: the new bytes are synced in a temporary file, the
// old file is linked (or copied) into the backup folder while it stays at the path, then the
// temporary file is renamed over it. At no moment is the path empty or partly written. 1 written;
// 0 failed with errno kept, the previous file and its backup as they were and no partial file left.
int Bak_WriteFile(const char* path, const char* data, size_t size);
// The same with the bytes given piece by piece by the producer (Os_ReplaceFileFrom, os_replace.h).
int Bak_WriteFileFrom(const char* path, OsProduce produce, void* produceContext);

// A whole-file writer in place of Bak_WriteFile's replacement and backup (tests make it fail as a
// full disk would); null puts back the replacement.
using BakWriter = bool (*)(const char* path, const char* data, size_t size);
void Bak_SetWriterForTests(BakWriter writer);
void Bak_ResetForTests(); // on, no folder, the platform's writer
