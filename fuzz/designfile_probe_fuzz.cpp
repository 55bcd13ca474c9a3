// Fuzz target of the design-file probe (the look into a file before it is merged): any bytes are
// scanned for a status block, its extents and step-and-repeat or panel sections, without a crash.
#include <cstddef>
#include <cstdint>

#include "designfile/dsn_probe.h"
#include "fuzz_boxes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    DsnProbe probe;
    Dsn_ProbeBuffer(reinterpret_cast<const char*>(data), size, &probe);
    return 0;
}
