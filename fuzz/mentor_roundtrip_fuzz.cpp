// The Board Station import's round trip: what an import of the design folder with one file fuzzed
// (mentor_fuzz_folder.h) made is saved, opened and saved again to the same text.
#include <cstddef>
#include <cstdint>

#include "fuzz_roundtrip.h"
#include "mentor_fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = nullptr;
    if (Fuzz_MentorImport(data, size, &w))
        Fuzz_CheckRoundTrip(w);
    if (w)
        Fuzz_DoneDesignWorkspace(w);
    return 0;
}
