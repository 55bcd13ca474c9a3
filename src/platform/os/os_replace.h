#pragma once
// Replacing a whole file so that whenever the program stops (a failure, a crash, a power loss
// after the call returned) the path holds either the previous complete file or the new one:
//   create  a temporary file beside the target, hidden and named ".<name>.tztmp-XXXXXX", with the
//           target's permissions (0644 for a new file);
//   write   the bytes into it;
//   sync    flush it to the disk;
//   keepOld the caller's chance to keep the previous file (a backup): the target is still there;
//   rename  the temporary file over the target;
//   syncDir flush the folder, so the rename itself is on the disk.
// A failure removes the temporary file; a crash leaves it behind, and the next replacement of the
// same path removes every leftover of that name.
#include <cstddef>
#include <cstdio>

enum OsReplaceStep {
    kOsReplaceCreate,
    kOsReplaceWrite,
    kOsReplaceSync,
    kOsReplaceKeepOld,
    kOsReplaceRename,
    kOsReplaceSyncDir,
    kOsReplaceStepCount
};

// Called after the new bytes are safe on the disk and before the rename, with the target path;
// false stops the replacement (errno kept) and the target stays as it was.
using OsKeepOld = bool (*)(const char* path, void* context);

// Whether a file may be put at the path: nothing there yet, or a regular file (a symbolic link is
// taken for what it names). A folder (EISDIR), a device, a pipe or a socket (EINVAL) is refused
// with errno set: renaming a file over /dev/full or a FIFO would swap a system node for a file.
bool Os_IsReplaceableTarget(const char* path);

// true replaced; false failed with errno set (the target as it was, unless only the folder flush
// failed, when the new file is in place but may not survive a power loss). keepOld may be null.
bool Os_ReplaceFile(const char* path, const char* data, size_t size, OsKeepOld keepOld, void* context);

// The same with the new bytes given piece by piece, so that they never need to be held whole: the
// producer passes each piece to the sink, in order, and answers false to stop (errno as it left
// it, the target as it was). A sink answers false when the piece could not be written (errno set);
// the producer then stops. A null piece of no bytes asks the sink to put the bytes so far on the
// disk now (a producer writing a large file on a thread of its own does, so that the sync at the
// end finds little left); a sink that keeps no file takes it as a piece of no bytes.
using OsSink = bool (*)(void* sinkContext, const char* data, size_t size);
using OsProduce = bool (*)(OsSink sink, void* sinkContext, void* produceContext);
bool Os_ReplaceFileFrom(const char* path, OsProduce produce, void* produceContext, OsKeepOld keepOld, void* context);

// The same for a writer that writes to a stdio stream: what it writes goes through the producer's
// sink, so a stream error (the temporary file could not take the bytes) fails the replacement. The
// writer answers false to stop; it must not close the stream.
using OsStreamWriter = bool (*)(std::FILE* stream, void* context);
bool Os_ReplaceFileStream(const char* path, OsStreamWriter write, void* context);

// The same steps for a writer that produces the file over a longer time (row by row, or while it
// compares): Os_BeginReplace creates the temporary file (null with errno set on failure);
// Os_ReplacementStream gives a stdio stream over it, owned by the replacement (never closed by the
// caller), and Os_ReplacementWrite writes bytes after what the stream holds. Os_CommitReplace
// finishes (flush, sync, keepOld, rename, folder flush) and Os_AbandonReplace removes the
// temporary file; each frees the replacement, and the target stays as it was unless the commit
// answered true (or failed only at the folder flush, as above). Both accept null.
struct OsReplacement;
OsReplacement* Os_BeginReplace(const char* path);
std::FILE* Os_ReplacementStream(OsReplacement* r);
bool Os_ReplacementWrite(OsReplacement* r, const char* data, size_t size);
bool Os_CommitReplace(OsReplacement* r, OsKeepOld keepOld, void* context);
void Os_AbandonReplace(OsReplacement* r);

// 1 when `name` (a file name, no folder) is a temporary file of a replacement of `targetName`.
int Os_IsReplaceTemporary(const char* name, const char* targetName);

// Test hook, asked before each step: Fail makes the step fail as a full disk would (EIO), Crash
// stops the replacement right there with nothing cleaned up, as a killed process would.
enum class OsReplaceFault { None, Fail, Crash };
using OsReplaceFaultHook = OsReplaceFault (*)(OsReplaceStep step);
void Os_SetReplaceFaultHookForTests(OsReplaceFaultHook hook); // null: no faults
// Test hook: the disk fills after this many bytes of each replacement, and the write that would
// go past them puts what fits and fails with ENOSPC, as a full disk does (0: room without end).
void Os_SetReplaceDiskRoomForTests(size_t bytes);
