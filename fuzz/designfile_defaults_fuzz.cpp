// Fuzz target of the design-defaults reader: any bytes are read into a fresh workspace; a read
// either succeeds or leaves the design as it was, and never crashes; the design it set up is then
// saved, opened and saved again to the same text.
#include <cstddef>
#include <cstdint>

#include "designfile/dsn_defaults.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = Fuzz_DesignWorkspace();
    Dsn_LoadDefaultsBuffer(w, reinterpret_cast<const char*>(data), size, "fuzz", 1);
    DsnOut out;
    Dsn_WriteDefaults(w, &out);
    Fuzz_CheckRoundTrip(w);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
