// Excellon drill and rout files come from many CAD tools: any bytes must read into a fresh
// design's NC layer without harm, with the format detection and every canned cycle, pattern and
// arc the body can ask for. The first byte chooses a drill (even) or a mill (odd) import, and
// whether the detection has other layers' extents to choose by (bit 1); the check whether the
// text is a drill program at all runs on the same bytes first.
#include "fuzz_boxes.h"
#include "nc/files/exc_read.h"
#include "nc_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    FuzzNcDesign d = FuzzNc_Open();
    const int kind = size > 0 && (data[0] & 1) ? kNcTypeMill : kNcTypeDrill;
    NcTextSource source(reinterpret_cast<const char*>(data), size);
    ExcProgramCheck check;
    Exc_CheckProgram(source, &check);
    int32_t code = kExcFormat2;
    NcImportReport report;
    report.repeatLimit = 2000; // repeats must not expand an input without bound: fast enough to fuzz
    if (size > 0 && (data[0] & 2))
        report.reference = {0, 30000000, 50000000, 0}; // a 100 x 60 mm board
    Exc_ImportSource(d.w, d.layer, kind, d.table, d.layer->ncElements, 1, source, &code, &report);
    FuzzNc_CheckAndClose(d);
    return 0;
}
