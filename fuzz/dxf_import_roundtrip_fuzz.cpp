// The DXF import's round trip: a design the import converted (dxf_import_fuzz.h) is saved, opened
// and saved again to the same text.
#include <cstddef>
#include <cstdint>

#include "dxf_import_fuzz.h"
#include "fuzz_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = nullptr;
    char path[4096];
    if (Fuzz_DxfImport(data, size, &w, path, sizeof path))
        Fuzz_CheckRoundTrip(w);
    Fuzz_DoneDxfImport(w, path);
    return 0;
}
