// The DXF import into a design as a macro plays it (dxf_import_fuzz.h), a drawing converting into
// as many objects as the program's own limit allows: nests of blocks that expand into millions of
// objects, blocks drawing nothing walked or passed over, and the refusal beyond the limit.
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
