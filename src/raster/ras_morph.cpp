// Erosion and dilation of every region of a bitmap by a brush. The brush is stamped at each
// boundary pixel only: for a dilation at the set pixels beside a clear one (or beside the edge),
// for an erosion at the clear pixels beside a set one, and at set pixels on the edge, since
// the world outside the bitmap counts as clear. Holes and all regions take part.
#include "raster/ras_region.h"


namespace {

inline int bit(const RasterBitmap* b, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= b->width || y >= b->height)
        return -1;
    return (b->rows[y][x >> 3] >> (7 - (x & 7))) & 1;
}

// Whether a 4-neighbour of (x, y) has the value; outside counts as clear (0).
inline bool neighbourIs(const RasterBitmap* b, int32_t x, int32_t y, int value)
{
    const int32_t dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
        int v = bit(b, x + dx[k], y + dy[k]);
        if ((v < 0 ? 0 : v) == value)
            return true;
    }
    return false;
}

// Bytes that hold no pixel the brush goes to: for a dilation a byte without set pixels; for
// an erosion a full byte off the edges, or an empty byte with nothing set around it.
bool skipByte(const RasterBitmap* b, int32_t y, int32_t byte, int value)
{
    const uint8_t v = b->rows[y][byte];
    if (value)
        return v == 0;
    if (v == 0xFF)
        return y > 0 && y + 1 < b->height && byte > 0 && byte + 1 < b->bytesPerRow;
    if (v != 0 || (y > 0 && b->rows[y - 1][byte]) || (y + 1 < b->height && b->rows[y + 1][byte]))
        return false;
    return bit(b, byte * 8 - 1, y) <= 0 && bit(b, byte * 8 + 8, y) <= 0;
}

int morph(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush, int value)
{
    if (!Ras_IsValid(target) || !Ras_IsValid(source) || !brush || Ras_Copy(target, source) != 0)
        return 0;
    // The pixels the brush is stamped at hold the opposite value with a neighbour of the value
    // (erosion), or the value itself with a clear neighbour (dilation).
    const int at = value ? 1 : 0;
    for (int32_t y = 0; y < source->height; ++y)
        for (int32_t byte = 0; byte < source->bytesPerRow; ++byte) {
            if (skipByte(source, y, byte, value))
                continue;
            for (int32_t x = byte * 8; x < byte * 8 + 8 && x < source->width; ++x) {
                const int v = bit(source, x, y);
                bool stamp = value ? v == 1 && neighbourIs(source, x, y, 0)
                                   : (v == 0 && neighbourIs(source, x, y, 1)) ||
                                         (v == 1 && (x == 0 || y == 0 || x + 1 == source->width ||
                                                     y + 1 == source->height));
                if (stamp)
                    Ras_StampCentred(target, brush, x, y, at);
            }
        }
    return 1;
}

} // namespace

int Ras_Dilate(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush)
{
    return morph(target, source, brush, 1);
}

int Ras_Erode(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush)
{
    return morph(target, source, brush, 0);
}
