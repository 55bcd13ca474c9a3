// Fuzz target of GAP files with the design file's custom aperture library reader registered: any
// bytes are read as a GAP file, whose "*CAP_LIBRARY" section goes through the design file reader,
// and written back. A read either succeeds or leaves the library and table as they were, and
// never crashes or leaks; the design then holding them is saved, opened and saved again to the
// same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_workspace.h"
#include "apertures/aplist_gap.h"
#include "designfile/dsn_apertures.h"
#include "fuzz_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = Fuzz_ApertureWorkspace();
    Dsn_RegisterApListHooks();
    Gap_ReadText(w, std::string_view(reinterpret_cast<const char*>(data), size), "");
    std::string out;
    Gap_WriteText(w, &out);
    Fuzz_CheckRoundTrip(w);
    Fuzz_DoneWorkspace(w);
    return 0;
}
