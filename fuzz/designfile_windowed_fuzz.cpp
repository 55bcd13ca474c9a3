// Fuzz target of the design file reader's windows: the same bytes read a few at a time, as a file
// is read a window at a time, must give the outcome and the design of the read where they lie.
#include <cstddef>
#include <cstdint>

#include "designfile_fuzz_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DsnMemorySource windowed(reinterpret_cast<const char*>(data), size, 1 + size % 7);
    Fuzz_CheckSameAsInPlace(data, size, &windowed, "a few bytes at a time");
    return 0;
}
