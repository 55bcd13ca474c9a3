// The DXF import's round trip: a design the import converted (dxf_import_fuzz.h) is saved, opened
// and saved again to the same text. A first save the run has taken through the open already is
// not taken again but one time in sixteen (fuzz_roundtrip.h): most inputs change nothing the
// saved design holds, and it saves as one before did.
//
// The drawing may convert into a few thousand objects (the import's own limit, set for this
// workspace): a few kilobytes of blocks inserting blocks can ask for millions, and their
// conversion was most of the time. The dxf_import target converts up to the program's limit;
// here a drawing beyond this one takes the import's refusal.
#include <cstddef>
#include <cstdint>

#include "dxf_import_fuzz.h"
#include "fuzz_roundtrip.h"

namespace {

constexpr int64_t kMaxExpanded = 5000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the saves this run has checked (a fuzz target's entry point has no context).
    static FuzzSavesSeen seen;
    Workspace* w = nullptr;
    char path[4096];
    if (Fuzz_DxfImport(data, size, &w, path, sizeof path, kMaxExpanded))
        Fuzz_CheckRoundTripOnce(w, &seen);
    Fuzz_DoneDxfImport(w, path);
    return 0;
}
