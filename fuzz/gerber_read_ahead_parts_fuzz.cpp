// Fuzz target of reading a Gerber file ahead of its builder in small parts (gerber_read_ahead.h):
// any bytes read in the builder's own thread and read ahead in parts of 1 to 64 bytes (as the
// input's second byte says), on two reading threads for one input in sixteen, must give the same
// outcome and design.
#include <cstddef>
#include <cstdint>

#include "gerber_read_ahead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int64_t partBytes = 1 + (size > 1 ? data[1] % 64 : 0);
    Fuzz_CheckReadAhead(data, size, partBytes, 2 * Fuzz_ReadAheadThreads(data, size));
    return 0;
}
