// libarchive mapped when first needed (internal/os_archive_lib.h).
#include "platform/os/internal/os_archive_lib.h"

namespace {

constexpr const char* kFile = "libarchive.so.13";

const char* resolve(void* library, os_archive::Library* table)
{
    TRAZEL_ARCHIVE_FUNCTIONS(TRAZEL_OS_LIBRARY_RESOLVE)
    return nullptr;
}

struct Mapped {
    os_archive::Library table;
    std::string error;
    bool ok = false;
};

Mapped map()
{
    Mapped m;
    m.ok = Os_MapLibrary(kFile, &m.table, resolve, &m.error);
    if (!m.ok)
        m.error = std::string("the archive library cannot be loaded (") + kFile + "): " + m.error;
    return m;
}

} // namespace

namespace os_archive {

const Library* library(std::string* error)
{
    // Process-wide: a library is mapped once per process (the first call maps it, on any thread).
    static const Mapped archiveTable = map();
    if (!archiveTable.ok && error)
        *error = archiveTable.error;
    return archiveTable.ok ? &archiveTable.table : nullptr;
}

} // namespace os_archive
