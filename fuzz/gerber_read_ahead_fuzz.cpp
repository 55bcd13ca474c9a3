// Fuzz target of reading a Gerber file ahead of its builder (gerber_read_ahead.h): any bytes read
// in the builder's own thread and read ahead whole, on the builder's thread as the run reads a
// small file, must give the same outcome and design. The read ahead in small parts and the reads
// on reading threads have targets of their own (gerber_read_ahead_parts, gerber_read_threads,
// gerber_read_threads_parts).
#include <cstddef>
#include <cstdint>

#include "gerber_read_ahead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_CheckReadAhead(data, size, 0, 0);
    return 0;
}
