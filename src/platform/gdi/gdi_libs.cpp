// The graphics libraries mapped on first use (internal/gdi_libs.h).
#include "platform/gdi/internal/gdi_libs.h"

#include "platform/os/os_library.h"

#include <cstdio>
#include <string>

namespace {

// Maps the library and fills the table; false (said once on standard error with what was
// missing) when the library or one of its functions cannot be had.
template <class Table, class Fill>
bool mapLibrary(const char* file, const char* what, Table* table, Fill fill)
{
    std::string error;
    if (Os_MapLibrary(file, table, fill, &error))
        return true;
    std::fprintf(stderr, "trazel32: %s cannot be loaded (%s): %s\n", what, file, error.c_str());
    return false;
}

const char* resolveFreeType(void* library, gdi_libs::FreeType* table)
{
    TRAZEL_FREETYPE_FUNCTIONS(TRAZEL_OS_LIBRARY_RESOLVE)
    return nullptr;
}

const char* resolveFontconfig(void* library, gdi_libs::Fontconfig* table)
{
    TRAZEL_FONTCONFIG_FUNCTIONS(TRAZEL_OS_LIBRARY_RESOLVE)
    return nullptr;
}

const char* resolvePng(void* library, gdi_libs::Png* table)
{
    TRAZEL_PNG_FUNCTIONS(TRAZEL_OS_LIBRARY_RESOLVE)
    return nullptr;
}

} // namespace

namespace gdi_libs {

const FreeType* freeType()
{
    // Process-wide: a library is mapped once per process (the first call maps it, on any thread).
    static FreeType freeTypeTable;
    static const bool mapped = mapLibrary("libfreetype.so.6", "the FreeType library", &freeTypeTable, resolveFreeType);
    return mapped ? &freeTypeTable : nullptr;
}

const Fontconfig* fontconfig()
{
    // Process-wide: a library is mapped once per process (the first call maps it, on any thread).
    static Fontconfig fontconfigTable;
    static const bool mapped =
        mapLibrary("libfontconfig.so.1", "the fontconfig library", &fontconfigTable, resolveFontconfig);
    return mapped ? &fontconfigTable : nullptr;
}

const Png* png()
{
    // Process-wide: a library is mapped once per process (the first call maps it, on any thread).
    static Png pngTable;
    static const bool mapped = mapLibrary("libpng16.so.16", "the PNG library", &pngTable, resolvePng);
    return mapped ? &pngTable : nullptr;
}

} // namespace gdi_libs
