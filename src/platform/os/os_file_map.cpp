#include "platform/os/os_file_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

bool Os_MapFileReadOnly(const char* path, OsFileMap* map)
{
    if (!path || !map)
        return false;
    *map = OsFileMap {};
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
    if (ok && st.st_size > 0) {
        void* bytes = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ok = bytes != MAP_FAILED;
        if (ok)
            *map = OsFileMap {static_cast<const unsigned char*>(bytes), static_cast<size_t>(st.st_size)};
    }
    close(fd);
    return ok;
}

void Os_UnmapFile(OsFileMap* map)
{
    if (!map)
        return;
    if (map->bytes)
        munmap(const_cast<unsigned char*>(map->bytes), map->size);
    *map = OsFileMap {};
}
