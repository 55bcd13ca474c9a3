// Fuzz target of the design file reader's read-ahead: the same bytes read with their tokens found
// ahead on another thread, a few bytes' stretch at a time, must give the outcome and the design of
// the read where they lie.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "designfile_fuzz_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Stretches of a few bytes on a small input; a larger one is cut into eight at most, each a
    // hand-over to the thread and back (with a few dozen, the waits were a sixth of the run).
    DsnMemorySource ahead(reinterpret_cast<const char*>(data), size, 0, kDsnViewSpan,
                          std::max<size_t>(1 + size % 61, size / 8));
    ahead.waitForAhead();
    // The threads serve every input, as they serve a caller's opens: a thread started for each
    // input was most of its time on a busy machine.
    static DsnAheadThreads threads; // process-wide: the run's
    ahead.shareAheadThreads(&threads);
    Fuzz_CheckSameAsInPlace(data, size, &ahead, "with tokens found ahead");
    return 0;
}
