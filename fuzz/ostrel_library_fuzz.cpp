// The Ostrel aperture-macro library: any bytes, read as a library file, add custom apertures or
// nothing, and never crash; the design stays one the design file can hold.
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "designfile_fuzz_workspace.h"
#include "fuzz_roundtrip.h"
#include "fuzz_temp.h"
#include "translators/ostrel/ostrel_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[4096];
    if (!Fuzz_WriteInput("ostrel_library", data, size, path, sizeof path))
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    if (Ostrel_ImportLibrary(w, path))
        Fuzz_CheckRoundTrip(w);
    ::unlink(path);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
