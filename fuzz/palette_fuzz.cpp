// Palette files come from users and other installations: any bytes must be judged without harm,
// and the colours of a file that is accepted must survive being written and read again.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "display/disp_palette.h"
#include "fuzz_boxes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    uint32_t colors[kPalColors];
    if (Pal_ParseFileBytes(data, size, colors) != kPalFileOk)
        return 0;
    uint8_t bytes[kPalFileSize];
    Pal_FormatFileBytes(colors, bytes);
    uint32_t again[kPalColors];
    if (Pal_ParseFileBytes(bytes, sizeof bytes, again) != kPalFileOk || std::memcmp(colors, again, sizeof colors) != 0)
        std::abort();
    return 0;
}
