// Fuzz target of the Gerber reader and the photoplot interpreter: any bytes are read as an
// RS-274-X or RS-274-D file into a fresh workspace with a D-code table; the read ends with one of
// its results and never crashes, overflows or leaks, and the design it leaves is saved, opened and
// saved again to the same text. A first save the run has taken through the open already is not
// taken again (fuzz_roundtrip.h): most inputs leave a design one before them left.
#include "fuzz_roundtrip.h"
#include "gerber_common.h"

namespace {

void checkRoundTrip(Workspace* w)
{
    // Process-wide: the saves this run has checked (a fuzz target's entry point has no context).
    static FuzzSavesSeen seen;
    Fuzz_CheckRoundTripOnce(w, &seen);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGbr_Read(data, size, size > 0 && (data[0] & 1) ? kPlotRs274D : kPlotRs274X, checkRoundTrip);
    return 0;
}
