// Fuzz target of the GAP file reader: any bytes are read as a GAP file (versions 1, 2 and 3,
// records in every unit) into a fresh table; the first byte picks the photoplot unit of version 1
// sizes. The read ends with one of its results and never crashes, overflows or leaks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_workspace.h"
#include "apertures/aplist_gap.h"
#include "core/app_workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = Fuzz_ApertureWorkspace();
    if (size > 0 && w->settings)
        w->settings->machineUnit[0] = data[0] & 1;
    Gap_ReadText(w, std::string_view(reinterpret_cast<const char*>(data), size), "");
    Fuzz_DoneWorkspace(w);
    return 0;
}
