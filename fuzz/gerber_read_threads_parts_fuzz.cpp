// Fuzz target of reading a Gerber file ahead of its builder in parts on two reading threads
// (gerber_read_ahead.h): any bytes read in the builder's own thread and read ahead in parts of 1
// to 64 bytes (as the input's second byte says), at most sixteen parts, shared by two threads,
// must give the same outcome and design. Each part is a hand-over between the threads (parts
// this small are read ahead many at a time, and a builder is woken only once what it waits for is
// there): a 4 KB input in parts of a few bytes took milliseconds of sleeps and wakes (80 inputs a
// second), where a large file has a few parts of a megabyte. The parts' own boundaries at every
// size are the builder-thread parts target's (gerber_read_ahead_parts).
#include <cstddef>
#include <cstdint>

#include "gerber_read_ahead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_CheckReadAhead(data, size, Fuzz_ReadAheadPartBytes(data, size, 16), 2);
    return 0;
}
