// Backups of files before they are overwritten.
#include "core/bak_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/str_text.h"
#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"

namespace {

struct BackupSettings {
    int enabled = 1;
    char folder[kPathMax] = "";
};
// Process-wide: the backup settings apply to every file the program writes.
BackupSettings g_backup;
// Process-wide: the writer of backup copies that the program registers once at start-up.
BakWriter g_writer = nullptr;

// The backup folder of the path: the setting without its trailing slash, else "<folder>backup".
bool backupFolder(const char* path, char* out, size_t size)
{
    if (g_backup.folder[0]) {
        Str_CopyN(out, g_backup.folder, static_cast<int>(size));
        Path_StripSlash(out);
    } else {
        char folder[kPathMax];
        Path_GetDirectory(path, folder, sizeof folder);
        if (std::snprintf(out, size, "%sbackup", folder) >= static_cast<int>(size))
            return false;
    }
    return out[0] != '\0';
}

// The backup folder made and the previous backup of the name removed; false with errno set.
bool prepareBackup(const char* path, char* target, size_t size)
{
    char folder[kPathMax];
    if (!backupFolder(path, folder, sizeof folder) || !Bak_BackupPath(path, target, size)) {
        errno = ENAMETOOLONG;
        return false;
    }
    if (!Path_IsDirectory(folder) && !Path_MakeDirectories(folder)) {
        if (Path_Exists(folder))
            errno = ENOTDIR; // a file holds the folder's name (mkdir's own answer reads as EINVAL)
        return false;
    }
    return !Path_Exists(target) || Path_Remove(target) == 0;
}

// Keeps the file that is about to be replaced, which stays at its path: a hard link where the
// backup folder is on the same file system, else a copy made as safely as the file itself.
bool keepBackup(const char* path, void*)
{
    if (!g_backup.enabled || !Path_Exists(path))
        return true;
    char target[kPathMax];
    if (!prepareBackup(path, target, sizeof target))
        return false;
    if (::link(path, target) == 0)
        return true;
    // The copy is made with the file's own mode first, so a private file never shows as readable.
    struct stat st {};
    std::string old;
    if (::stat(path, &st) != 0 || !Os_ReadFile(path, old))
        return false;
    int fd = ::open(target, O_WRONLY | O_CREAT | O_EXCL, st.st_mode & 0777);
    if (fd < 0)
        return false;
    ::close(fd);
    return Os_ReplaceFile(target, old.data(), old.size(), nullptr, nullptr);
}

} // namespace

int Bak_IsEnabled() { return g_backup.enabled; }
void Bak_SetEnabled(int enabled) { g_backup.enabled = enabled ? 1 : 0; }
const char* Bak_GetDirectory() { return g_backup.folder; }
void Bak_SetDirectory(const char* folder) { Str_CopyN(g_backup.folder, folder ? folder : "", sizeof g_backup.folder); }

int Bak_BackupPath(const char* path, char* out, size_t size)
{
    if (!path || !*path || !out || size == 0)
        return 0;
    char folder[kPathMax];
    char name[kPathMax];
    if (!backupFolder(path, folder, sizeof folder))
        return 0;
    Path_GetFileName(path, name, sizeof name);
    return std::snprintf(out, size, "%s/%s", folder, name) < static_cast<int>(size) ? 1 : 0;
}

int Bak_BlockedFolder(const char* path, char* folder, size_t size)
{
    if (!g_backup.enabled || !path || !*path || !folder || size == 0 || !backupFolder(path, folder, size))
        return 0;
    return Path_Exists(folder) && !Path_IsDirectory(folder) ? 1 : 0;
}

int Bak_WriteFile(const char* path, const char* data, size_t size)
{
    if (!path || !*path || (!data && size)) {
        errno = EINVAL;
        return 0;
    }
    if (Path_IsDirectory(path)) {
        errno = EISDIR; // a folder is never backed up or replaced
        return 0;
    }
    if (g_writer)
        return g_writer(path, data ? data : "", size) ? 1 : 0;
    return Os_ReplaceFile(path, data, size, keepBackup, nullptr) ? 1 : 0;
}

int Bak_WriteFileFrom(const char* path, OsProduce produce, void* produceContext)
{
    if (!path || !*path || !produce) {
        errno = EINVAL;
        return 0;
    }
    if (Path_IsDirectory(path)) {
        errno = EISDIR;
        return 0;
    }
    if (g_writer) {
        // The tests' writer takes the whole text: gathered here, as it is only ever small.
        std::string whole;
        OsSink gather = [](void* context, const char* data, size_t size) {
            static_cast<std::string*>(context)->append(data, size);
            return true;
        };
        return produce(gather, &whole, produceContext) && g_writer(path, whole.data(), whole.size()) ? 1 : 0;
    }
    return Os_ReplaceFileFrom(path, produce, produceContext, keepBackup, nullptr) ? 1 : 0;
}

void Bak_SetWriterForTests(BakWriter writer) { g_writer = writer; }

void Bak_ResetForTests()
{
    g_backup = BackupSettings {};
    g_writer = nullptr;
}
