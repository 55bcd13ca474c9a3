// SM1000 and SM3000 word-address files come from outside: any bytes must read into a fresh
// design's NC layer without harm, with comments, tool blocks, rows, DIP fits and pattern copies.
// The first byte chooses a drill (even) or a mill (odd) import.
#include "fuzz_boxes.h"
#include "nc/files/sm_read.h"
#include "nc_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    FuzzNcDesign d = FuzzNc_Open();
    const int kind = size > 0 && (data[0] & 1) ? kNcTypeMill : kNcTypeDrill;
    NcTextSource source(reinterpret_cast<const char*>(data), size);
    NcImportReport report;
    report.repeatLimit = 500; // repeats must not expand an input without bound: fast enough to fuzz
    Sm_ImportSource(d.w, d.layer, kind, d.table, d.layer->ncElements, 1, source, &report);
    FuzzNc_CheckAndClose(d);
    return 0;
}
