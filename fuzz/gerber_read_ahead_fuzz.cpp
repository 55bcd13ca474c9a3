// Fuzz target of reading a Gerber file ahead of its builder (gerber_read_ahead.h): any bytes read
// in the builder's own thread and read ahead whole must give the same outcome and design. The read
// ahead in small parts has a target of its own (gerber_read_ahead_parts).
#include <cstddef>
#include <cstdint>

#include "gerber_read_ahead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_CheckReadAhead(data, size, 0, Fuzz_ReadAheadThreads(data, size));
    return 0;
}
