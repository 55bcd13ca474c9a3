// The DXF import into a design as a macro plays it (dxf_import_fuzz.h). The round trip of what it
// converted has a target of its own (dxf_import_roundtrip).
#include <cstddef>
#include <cstdint>

#include "dxf_import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = nullptr;
    char path[4096];
    Fuzz_DxfImport(data, size, &w, path, sizeof path);
    Fuzz_DoneDxfImport(w, path);
    return 0;
}
