// Fuzz target of the Fire 9XXX reader: any bytes are read as a Fire 9XXX file (parameter sections,
// aperture table and RS-274-D data) into a fresh workspace with a D-code table; the read ends with
// one of its results and never crashes, hangs, overflows or leaks.
#include "gerber_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGbr_Read(data, size, kPlotFire9xxx);
    return 0;
}
