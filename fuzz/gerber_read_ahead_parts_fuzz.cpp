// Fuzz target of reading a Gerber file ahead of its builder in small parts (gerber_read_ahead.h):
// any bytes read in the builder's own thread and read ahead on it in parts of 1 to 64 bytes (as
// the input's second byte says) must give the same outcome and design.
#include <cstddef>
#include <cstdint>

#include "gerber_read_ahead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_CheckReadAhead(data, size, Fuzz_ReadAheadPartBytes(data, size), 0);
    return 0;
}
