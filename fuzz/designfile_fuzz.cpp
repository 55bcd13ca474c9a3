// Fuzz target of the design file reader: any bytes are read into a fresh workspace where they lie;
// a read either succeeds or leaves the design as it was (it saves as the new design it was), and
// never crashes, and the lines it read have the boxes their vertices give. The other reads of the same bytes (a few at a time, with
// tokens found ahead), the round trip of what was read and the older revision's writers have
// targets of their own (designfile_windowed, designfile_ahead, designfile_roundtrip,
// designfile_export60), each doing only its own work on an input.
#include <cstddef>
#include <cstdint>

#include "designfile_fuzz_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_NewDesignText(); // formatted before the read, from the design every input starts with
    DsnReadResult result;
    Workspace* w = Fuzz_ReadDesignInPlace(data, size, &result);
    Fuzz_CheckRefusedLeftNewDesign(w, result);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
