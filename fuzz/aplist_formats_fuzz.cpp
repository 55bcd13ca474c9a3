// Fuzz target of the CAD aperture-list layouts: the first byte picks the layout (1 to 15) and the
// import unit, the rest is the list. Every read ends with 0 or 1 and never crashes, overflows or
// leaks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_workspace.h"
#include "apertures/aplist_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Workspace* w = Fuzz_ApertureWorkspace();
    const int format = 1 + data[0] % 15;
    const int unit = (data[0] >> 4) & 3;
    ApList_ReadText(w, format, unit, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    Fuzz_DoneWorkspace(w);
    return 0;
}
