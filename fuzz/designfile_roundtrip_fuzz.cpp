// Fuzz target of the design file's round trip: what a read of any bytes made is saved, opened and
// saved again to the same text (fuzz_roundtrip.h). Only a read that succeeded goes on: a refused
// read leaves the new design, whose round trip is the same for every input.
#include <cstddef>
#include <cstdint>

#include "designfile_fuzz_read.h"
#include "fuzz_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DsnReadResult result;
    Workspace* w = Fuzz_ReadDesignInPlace(data, size, &result);
    if (result.result == 1)
        Fuzz_CheckRoundTrip(w);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
