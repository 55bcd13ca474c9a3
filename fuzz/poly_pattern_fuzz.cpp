// Fuzz target of fill pattern files: any bytes are read as a pattern file into a block (its
// widths, custom apertures and aperture lines defined in the design's table), the block is
// written back and read again, and the design then holding the table is saved, opened and saved
// again to the same text. Nothing may crash, leak or write past the block.
#include <cstddef>
#include <cstdint>
#include <string>

#include "designfile/dsn_poly_pattern.h"
#include "fuzz_roundtrip.h"
#include "fuzz_workspace.h"
#include "model/item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = Fuzz_ApertureWorkspace();
    PolyFillParams block{};
    PolyPat_ReadText(w, std::string(reinterpret_cast<const char*>(data), size), &block);
    const std::string text = PolyPat_Text(w, &block);
    PolyFillParams again{};
    PolyPat_ReadText(w, text, &again);
    Fuzz_CheckRoundTrip(w);
    Fuzz_DoneWorkspace(w);
    return 0;
}
