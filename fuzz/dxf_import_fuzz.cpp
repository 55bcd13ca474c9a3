// The DXF import into a design as a macro plays it (dxf_import_fuzz.h), a drawing converting into
// at most 5,000 objects, as in the round trip of what it converted (dxf_import_roundtrip). A few
// kilobytes of blocks inserting blocks ask for millions: their conversion up to the program's own
// limit has a target of its own (dxf_import_expansion), which runs far fewer inputs a second.
#include <cstddef>
#include <cstdint>

#include "dxf_import_fuzz.h"

namespace {

constexpr int64_t kMaxExpanded = 5000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = nullptr;
    char path[4096];
    Fuzz_DxfImport(data, size, &w, path, sizeof path, kMaxExpanded);
    Fuzz_DoneDxfImport(w, path);
    return 0;
}
