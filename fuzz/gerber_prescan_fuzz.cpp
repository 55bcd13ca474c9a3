// The pre-scan of the import driver: any bytes scanned as blocks for the extents of their X and Y
// words, in each zero suppression and coordinate mode, and the fit of what was found. The scan in
// parts (of 1 to 256 bytes, as the input's fifth byte says, on one or two threads) must answer as
// the scan of the whole does, and the absolute extents alone, 16 and 32 bytes at a time, what the
// whole finds of them; a difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "fuzz_boxes.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_import.h"
#include "model/machine_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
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
        const int whole = Gbr_PreScanSource(&w, f, offset);
        GbrFile_Close(f);
        GbrScanRecord all;
        f = GbrFile_FromMemory(data, size);
        const bool read = Gbr_ScanSourceExtents(&w, f, &all);
        GbrFile_Close(f);
        for (bool narrow : {false, true}) {
            GbrScanRecord absolute;
            f = GbrFile_FromMemory(data, size);
            const bool readAbsolute = Gbr_ScanSourceAbsoluteExtents(&w, f, &absolute, narrow);
            GbrFile_Close(f);
            if (readAbsolute != read ||
                (read && (absolute.count != all.count || absolute.minX != all.minX || absolute.maxX != all.maxX ||
                          absolute.minY != all.minY || absolute.maxY != all.maxY))) {
                std::fprintf(stderr, "absolute extents (%s) differ from the whole scan's\n", narrow ? "narrow" : "wide");
                std::abort();
            }
        }
        const int64_t part = size > 4 ? data[4] + 1 : 1;
        const unsigned threads = size > 5 ? 1 + data[5] % 2 : 1;
        int32_t inParts[2] = {0, 0};
        const int parts = Gbr_PreScanParts(
            &w, [&] { return GbrFile_FromMemory(data, size); }, static_cast<int64_t>(size), part, threads, inParts);
        if (parts != whole || (whole == kGbrPreScanFits && (inParts[0] != offset[0] || inParts[1] != offset[1]))) {
            std::fprintf(stderr, "pre-scan in parts of %lld: %d (%d, %d), whole: %d (%d, %d)\n",
                         static_cast<long long>(part), parts, inParts[0], inParts[1], whole, offset[0], offset[1]);
            std::abort();
        }
    }
    return 0;
}
