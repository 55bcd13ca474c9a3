// Counting, rotation, pasting, flipping, mirroring and the outline band of whole bitmaps.
#include <array>
#include <bit>
#include <cstring>

#include "raster/ras_bitmap.h"

namespace {

// Entry b: the set bits of byte b.
constexpr auto kCountTable = [] {
    std::array<int32_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[size_t(b)] = std::popcount(unsigned(b));
    return table;
}();

uint8_t reverseBits(uint8_t v)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        r = uint8_t(r | (((v >> i) & 1) << (7 - i)));
    return r;
}

int64_t countBlock(uint8_t* bytes, int64_t n, bool clear)
{
    int64_t total = 0;
    for (int64_t i = 0; i < n; ++i) {
        total += kCountTable[bytes[i]];
        if (clear)
            bytes[i] = 0;
    }
    return total;
}

} // namespace

int64_t Ras_CountSet(const RasterBitmap* b)
{
    if (!Ras_IsValid(b))
        return 0;
    return countBlock(b->rows[0], int64_t(b->bytesPerRow) * b->height, false);
}

int64_t Ras_CountAndClear(RasterBitmap* b)
{
    if (!Ras_IsValid(b))
        return 0;
    return countBlock(b->rows[0], int64_t(b->bytesPerRow) * b->height, true);
}

int Ras_RotateInto(RasterBitmap* dst, const RasterBitmap* src, int angle)
{
    if (!Ras_IsValid(dst) || !Ras_IsValid(src) || dst->height != src->height || dst->bytesPerRow != src->bytesPerRow)
        return 1;
    int32_t h = dst->height - 1;
    for (int32_t y = 0; y < src->height; ++y) {
        for (int32_t x = 0; x < src->width; ++x) {
            if (!Ras_GetPixel(src, x, y))
                continue;
            int32_t nx = x, ny = y;
            if (angle == 90) {
                nx = h - y;
                ny = x;
            } else if (angle == 180) {
                nx = h - x;
                ny = h - y;
            } else if (angle == 270) {
                nx = y;
                ny = h - x;
            }
            Ras_SetPixel(dst, nx, ny, 1);
        }
    }
    return 0;
}

int Ras_PasteCentred(RasterBitmap* big, const RasterBitmap* small)
{
    if (!Ras_IsValid(big) || !Ras_IsValid(small) || small->height > big->height || small->bytesPerRow > big->bytesPerRow)
        return 0;
    int32_t row0 = (big->height - small->height + 1) / 2;
    int32_t byte0 = (big->bytesPerRow - small->bytesPerRow + 1) / 2;
    if (row0 + small->height > big->height || byte0 + small->bytesPerRow > big->bytesPerRow)
        return 0;
    for (int32_t r = 0; r < small->height; ++r)
        std::memcpy(big->rows[row0 + r] + byte0, small->rows[r], size_t(small->bytesPerRow));
    return 1;
}

int Ras_FlipCopy(RasterBitmap** out, const RasterBitmap* src)
{
    int r = Ras_NewLike(out, src);
    if (r != kRasOk)
        return r;
    for (int32_t y = 0; y < src->height; ++y)
        std::memcpy((*out)->rows[src->height - 1 - y], src->rows[y], size_t(src->bytesPerRow));
    return kRasOk;
}

// The row is reversed as a whole (bit-reversed bytes in reverse order) and then shifted left by
// the unused bits of the last byte, so that the mirror axis is the middle of the width and no
// pixel lands beyond it.
int Ras_MirrorCopy(RasterBitmap** out, const RasterBitmap* src)
{
    int r = Ras_NewLike(out, src);
    if (r != kRasOk)
        return r;
    int32_t n = src->bytesPerRow;
    int shift = int(int64_t(n) * 8 - src->width);
    for (int32_t y = 0; y < src->height; ++y) {
        const uint8_t* s = src->rows[y];
        uint8_t* d = (*out)->rows[y];
        for (int32_t i = 0; i < n; ++i) {
            uint8_t cur = reverseBits(s[n - 1 - i]);
            uint8_t nextByte = i + 1 < n ? reverseBits(s[n - 2 - i]) : 0;
            d[i] = shift == 0 ? cur : uint8_t((cur << shift) | (nextByte >> (8 - shift)));
        }
    }
    return kRasOk;
}

namespace {

struct RowExtent {
    int32_t first;
    int32_t last;
};

RowExtent rowExtent(const RasterBitmap* b, int32_t y)
{
    return RowExtent{Ras_FirstSetInRow(b->rows[y], b->bytesPerRow), Ras_LastSetInRow(b->rows[y], b->bytesPerRow)};
}

} // namespace

int Ras_OutlineBand(RasterBitmap** out, const RasterBitmap* src, int32_t band)
{
    if (!out)
        return 0;
    *out = nullptr;
    if (!Ras_IsValid(src) || Ras_NewLike(out, src) != kRasOk)
        return 0;
    RasterBitmap* o = *out;
    int32_t b = Ras_WorldToPixels(src, band);
    int32_t r = 0;
    while (r < src->height && rowExtent(src, r).first < 0)
        ++r;
    if (r == src->height)
        return 1;
    RowExtent e = rowExtent(src, r);
    for (int32_t k = 0; k < b; ++k)
        Ras_FillSpanClamped(o, r - b + 1 + k, e.first - 1 - k, e.last + 1 + k, 1);
    int32_t y = r + 1;
    RowExtent last = e;
    for (; y < src->height; ++y) {
        RowExtent c = rowExtent(src, y);
        if (c.first < 0)
            break;
        Ras_FillSpanClamped(o, y, c.first - b - 1, c.first - 1, 1);
        Ras_FillSpanClamped(o, y, c.last + 1, c.last + 1 + b, 1);
        last = c;
    }
    if (y < src->height) {
        for (int32_t k = 0; k < b; ++k)
            Ras_FillSpanClamped(o, y + k, last.first - b - 1 + k, last.last + b + 1 - k, 1);
    }
    return 1;
}
