// The Board Station import's round trip: what an import of the design folder with one file fuzzed
// (mentor_fuzz_folder.h) made is saved, opened and saved again to the same text. A first save
// the run has taken through the open already is not taken again (fuzz_roundtrip.h): most inputs
// change nothing the saved design holds, and it saves as one before did.
#include <cstddef>
#include <cstdint>

#include "fuzz_roundtrip.h"
#include "mentor_fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the saves this run has checked (a fuzz target's entry point has no context).
    static FuzzSavesSeen seen;
    Workspace* w = nullptr;
    if (Fuzz_MentorImport(data, size, &w))
        Fuzz_CheckRoundTripOnce(w, &seen);
    if (w)
        Fuzz_DoneDesignWorkspace(w);
    return 0;
}
