// Fuzz target of the design file reader: any bytes are read into a fresh workspace; a read either
// succeeds or leaves the design as it was, and never crashes; the design is then saved, opened
// and saved again to the same text.
#include <cstddef>
#include <cstdint>

#include "designfile/dsn_export60.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = Fuzz_DesignWorkspace();
    Dsn_ReadBuffer(w, reinterpret_cast<const char*>(data), size, "fuzz", 1);
    DsnOut out;
    Dsn_Write(w, &out, "fuzz");
    // Whatever was read also goes through the older revision's writers.
    DsnOut old;
    Dsn_Write60(w, &old, "fuzz");
    Fuzz_CheckRoundTrip(w);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
