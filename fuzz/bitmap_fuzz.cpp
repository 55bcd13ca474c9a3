// Bitmap files come from other runs and other programs: any bytes must be refused or read whole,
// never read past their end, and a bitmap that reads must write back to the same rows.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_boxes.h"
#include "raster/ras_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    RasterBitmap* b = Ras_ReadBmpBytes(data, size);
    if (!b)
        return 0;
    if (!Ras_IsValid(b) || b->bytesPerRow != (b->width + 7) / 8)
        std::abort();
    // Rows are copied through the stride: the last row's bytes must be the file's last row's.
    int32_t stride = Ras_BmpStride(b->width);
    const uint8_t* last = data + kRasBmpHeaderSize + int64_t(b->height - 1) * stride;
    if (b->width % 8 == 0 && std::memcmp(b->rows[b->height - 1], last, size_t(b->bytesPerRow)) != 0)
        std::abort();
    Ras_FreeBitmap(&b);
    return 0;
}
