// Fuzz target of the Barco DPF reader: any bytes are put to the recognition test and then read
// into a fresh workspace with a D-code table; the read ends and never crashes, overflows, loops
// without end or leaks.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_workspace.h"
#include "gerber/barco_read.h"
#include "gerber/gbr_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    Barco_TestFile(file);
    Workspace* w = Fuzz_ApertureWorkspace();
    // A bound on placements well below the reader's: blocks flashing blocks reach it in a few
    // lines, and an input drawing up to the reader's own took seconds, most of a run's time.
    GbrRun run;
    run.barcoMaxPlaced = 20000;
    // So too a bound on a fill pattern's lines and flashes: a fine pattern over a large area made
    // up to the fill's million, most of a run's time on the allocator, where a few thousand rows
    // of the same pattern reach the same code (the bound's refusal included).
    run.barcoMaxFillItems = 20000;
    // And a bound on its scan lines: a fine grid over an outline of many edges at the range's ends
    // (a contour of many full turns) scans tens of thousands of lines that make nothing, seconds
    // an input; a seed of that kind held the whole run near 100 inputs a second.
    run.barcoMaxFillScans = 500;
    Barco_ReadFileIn(&run, w, file);
    std::fclose(file);
    Fuzz_DoneWorkspace(w);
    return 0;
}
