// Fuzz target of reading a Gerber file ahead of its builder on a reading thread
// (gerber_read_ahead.h): any bytes read in the builder's own thread and read ahead whole on a
// thread of its own must give the same outcome and design.
#include <cstddef>
#include <cstdint>

#include "gerber_read_ahead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_CheckReadAhead(data, size, 0, 1);
    return 0;
}
