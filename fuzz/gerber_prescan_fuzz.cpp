// The pre-scan of the import driver: any bytes scanned as blocks for the extents of their X and Y
// words, in each zero suppression and coordinate mode, and the fit of what was found.
#include <cstddef>
#include <cstdint>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_import.h"
#include "model/machine_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static WsSettings settings{};
    static Workspace w{};
    w.settings = &settings;
    Fmt_SetDigits(&w, 0, size > 1 ? data[1] % 10 : 2, size > 2 ? data[2] % 10 : 4);
    Fmt_SetUnits(&w, 0, size > 3 ? data[3] % 2 : 0);
    for (int32_t zeros = 0; zeros < 3; ++zeros) {
        Fmt_SetZeros(&w, 0, zeros);
        Fmt_SetMode(&w, 0, zeros == 1 ? 1 : 0);
        GbrFile* f = GbrFile_FromMemory(data, size);
        int32_t offset[2] = {0, 0};
        Gbr_PreScanSource(&w, f, offset);
        GbrFile_Close(f);
    }
    return 0;
}
