/*
 * Creates, places and edits one-bit-per-pixel bitmaps whose rows lie in one zeroed block, reached
 * through a table of row pointers. The creating functions all end in allocate, which stamps the
 * magic number that Ras_IsValid looks for. Placement then ties pixel (0, 0) to the world point
 * (xmin, ymin), which the coordinate conversions and the tile stepping rely on. Pixel and span
 * edits go through the row table, while whole-bitmap operations run over the block from rows[0].
 */
#include "raster/ras_bitmap.h"

#include <cstring>

#include "core/mem_alloc.h"
#include "raster/ras_mask.h"

namespace {

// Rounds up only for v >= 0 and p > 0, so callers rule out negative sizes first: 101 over 10 gives
// 11, and 0 gives 0.
int64_t ceilDiv(int64_t v, int64_t p) { return (v + p - 1) / p; }

// The row block's byte count, 64-bit; -1 when the bitmap would exceed the caps.
int64_t blockBytes(int64_t width, int64_t height)
{
    // The sides are capped before they are multiplied.
    if (width <= 0 || height <= 0 || width > kRasMaxSide || height > kRasMaxSide)
        return -1;
    int64_t bytes = ceilDiv(width, 8) * height + 4;
    return bytes > kRasMaxBitmapBytes ? -1 : bytes;
}

// Allocates the record, the zeroed row block and the row table for the fields in `f`.
int allocate(RasterBitmap** out, const RasterBitmap& f)
{
    *out = nullptr;
    int64_t bytes = blockBytes(f.width, f.height);
    // The row size must match the width exactly, because blockBytes derives the allocation from
    // the width while the row table and the later free use bytesPerRow.
    if (bytes < 0 || f.bytesPerRow != (f.width + 7) / 8)
        return kRasNoMemory;
    auto* b = static_cast<RasterBitmap*>(Mem_TryAlloc(sizeof(RasterBitmap)));
    auto* block = static_cast<uint8_t*>(Mem_TryAlloc(int(bytes)));
    auto* table = static_cast<uint8_t**>(Mem_TryAlloc(int(sizeof(uint8_t*) * f.height)));
    // The three allocations are checked together, so a partial success gives back whatever was
    // obtained.
    if (!b || !block || !table) {
        Mem_Free(b, b ? sizeof(RasterBitmap) : 0);
        Mem_Free(block, block ? int(bytes) : 0);
        Mem_Free(table, table ? int(sizeof(uint8_t*) * f.height) : 0);
        return kRasNoMemory;
    }
    *b = f;
    b->magic = kRasMagic;
    b->adjust = RasSizeAdjust{};
    std::memset(block, 0, size_t(bytes));
    for (int32_t r = 0; r < f.height; ++r)
        table[r] = block + int64_t(r) * f.bytesPerRow;
    // Replaces the rows pointer that came in with the copied fields; without this a bitmap made
    // like another would share its rows.
    b->rows = table;
    *out = b;
    return kRasOk;
}

int64_t blockOf(const RasterBitmap* b) { return int64_t(b->bytesPerRow) * b->height; }

} // namespace

// Rounds to the nearest, halves away from zero: 25 over 10 gives 3 and -25 gives -3. The sign is
// split because C++ division truncates towards zero.
int32_t Ras_RoundDiv(int64_t v, int32_t p)
{
    if (p <= 0)
        return 0;
    int64_t q = v >= 0 ? (v + p / 2) / p : (v - p / 2) / p;
    return Geom_Narrow(q);
}

int Ras_NewBitmap(RasterBitmap** out, int32_t pixelSize, int32_t worldWidth, int32_t worldHeight)
{
    if (!out)
        return kRasNoMemory;
    *out = nullptr;
    if (pixelSize <= 0 || worldWidth < 0 || worldHeight < 0)
        return kRasNoMemory;
    int64_t w = ceilDiv(worldWidth, pixelSize);
    int64_t h = ceilDiv(worldHeight, pixelSize);
    // Both sides are made odd so that a middle pixel exists. A world width of 100 at pixel size 10
    // gives 10, then 11 pixels; worldWidth becomes 110 and halfWidth 50, the offset of column 5
    // from column 0.
    if (w % 2 == 0)
        ++w;
    if (h % 2 == 0)
        ++h;
    // The world sizes must fit the record's 32-bit fields as well as the pixel counts.
    if (blockBytes(w, h) < 0 || w * pixelSize > INT32_MAX || h * pixelSize > INT32_MAX)
        return kRasNoMemory;
    RasterBitmap f{};
    f.width = int32_t(w);
    f.height = int32_t(h);
    f.bytesPerRow = int32_t((w + 7) / 8);
    f.pixelSize = pixelSize;
    f.worldWidth = int32_t(w * pixelSize);
    f.worldHeight = int32_t(h * pixelSize);
    f.halfWidth = int32_t((w / 2) * pixelSize);
    f.halfHeight = int32_t((h / 2) * pixelSize);
    return allocate(out, f);
}

int Ras_NewSquareBitmap(RasterBitmap** out, int32_t pixelSize, int32_t side)
{
    return Ras_NewBitmap(out, pixelSize, side, side);
}

// Takes over size, position and pixel size but not the pixels, which start clear; the size
// adjustment is reset.
int Ras_NewLike(RasterBitmap** out, const RasterBitmap* source)
{
    if (!out)
        return kRasNoMemory;
    *out = nullptr;
    if (!Ras_IsValid(source))
        return kRasNoMemory;
    return allocate(out, *source);
}

// Unlike Ras_NewLike this does not ask for the magic number, so a record that was merely filled in
// will do.
int Ras_NewFromFields(RasterBitmap** out, const RasterBitmap* fields)
{
    if (!out)
        return kRasNoMemory;
    *out = nullptr;
    return fields ? allocate(out, *fields) : kRasNoMemory;
}

int Ras_NewWithMargin(RasterBitmap** out, const RasterBitmap* source, int32_t margin, Box* inner)
{
    if (!out)
        return kRasNoMemory;
    *out = nullptr;
    if (!Ras_IsValid(source))
        return kRasNoMemory;
    int32_t p = source->pixelSize;
    int64_t m = ceilDiv(margin > 0 ? margin : 0, p);
    if (m < 1)
        m = 1;
    // The side margin is rounded up to whole bytes, so source column 0 lands on a byte boundary.
    // With pixel size 10 and margin 25, m is 3 and d is 80: 8 columns on each side but only 3 rows
    // above and below.
    int64_t d = int64_t(p) * 8 * ceilDiv(m, 8);
    int64_t ww = int64_t(source->worldWidth) + 2 * d;
    int64_t wh = int64_t(source->worldHeight) + 2 * p * m;
    if (ww > INT32_MAX || wh > INT32_MAX)
        return kRasNoMemory;
    int r = Ras_NewBitmap(out, p, int32_t(ww), int32_t(wh));
    if (r != kRasOk)
        return r;
    Ras_CentreAt(*out, source->xmin + source->halfWidth, source->ymin + source->halfHeight);
    // The inner box is in pixels with inclusive ends. For an 11 by 11 source in that example it
    // spans columns 8 to 18 and rows 3 to 13.
    if (inner) {
        inner->xmin = Ras_RoundDiv(d, p);
        inner->xmax = Ras_RoundDiv(d + source->worldWidth, p) - 1;
        inner->ymin = int32_t(m);
        inner->ymax = Ras_RoundDiv(int64_t(p) * m + source->worldHeight, p) - 1;
    }
    return kRasOk;
}

void Ras_FreeBitmap(RasterBitmap** bitmap)
{
    if (!bitmap || !*bitmap)
        return;
    RasterBitmap* b = *bitmap;
    if (b->rows) {
        // The sizes handed back are recomputed from the record, so height and bytesPerRow must not
        // change during the bitmap's life.
        Mem_Free(b->rows[0], int(blockOf(b) + 4));
        Mem_Free(b->rows, int(sizeof(uint8_t*) * b->height));
    }
    b->magic = 0;
    Mem_Free(b, sizeof(RasterBitmap));
    *bitmap = nullptr;
}

int Ras_IsValid(const RasterBitmap* b) { return b && b->magic == kRasMagic ? 1 : 0; }

// The limits are the positions of the outermost pixels, so xmax - xmin is twice halfWidth;
// Ras_SetOrigin instead spans the full world width less one.
void Ras_CentreAt(RasterBitmap* b, int32_t cx, int32_t cy)
{
    if (!b)
        return;
    b->xmin = cx - b->halfWidth;
    b->xmax = cx + b->halfWidth;
    b->ymin = cy - b->halfHeight;
    b->ymax = cy + b->halfHeight;
}

int Ras_SetOrigin(RasterBitmap* b, int32_t xmin, int32_t ymin)
{
    if (!b)
        return kRasTilePlaced;
    b->xmin = xmin;
    b->ymin = ymin;
    b->xmax = Geom_Narrow(int64_t(xmin) + b->worldWidth - 1);
    b->ymax = Geom_Narrow(int64_t(ymin) + b->worldHeight - 1);
    return kRasTilePlaced;
}

int Ras_NextTile(RasterBitmap* b, int32_t windowXmin, int32_t windowYmax, int32_t windowXmax, int32_t overlap)
{
    if (!b)
        return kRasTileDone;
    // Steps right by the tile width less the overlap, in world units: from 0 with width 110 and
    // overlap 10 the next tile starts at 100. Past the window's right edge it returns to
    // windowXmin, one row further in y. When the rows run out the bitmap keeps its last position.
    int64_t x = int64_t(b->xmin) + b->worldWidth - overlap;
    int64_t y = b->ymin;
    if (x > windowXmax) {
        y += int64_t(b->worldHeight) - overlap;
        x = windowXmin;
    }
    if (y > windowYmax)
        return kRasTileDone;
    return Ras_SetOrigin(b, Geom_Narrow(x), Geom_Narrow(y));
}

int Ras_InBounds(const RasterBitmap* b, int32_t x, int32_t y)
{
    return b && x >= 0 && x < b->width && y >= 0 && y < b->height ? 1 : 0;
}

int Ras_SameSize(const RasterBitmap* a, const RasterBitmap* b)
{
    return a && b && a->height == b->height && a->width == b->width ? 1 : 0;
}

// Column 0 is the top bit of its byte. Nothing is checked here, so callers test Ras_InBounds
// first.
int Ras_GetPixel(const RasterBitmap* b, int32_t x, int32_t y)
{
    return (b->rows[y][x >> 3] >> (7 - (x & 7))) & 1;
}

void Ras_SetPixel(RasterBitmap* b, int32_t x, int32_t y, int value)
{
    if (!Ras_InBounds(b, x, y))
        return;
    uint8_t bit = uint8_t(0x80u >> (x & 7));
    // Only 1 sets the pixel; every other value clears it.
    if (value == 1)
        b->rows[y][x >> 3] |= bit;
    else
        b->rows[y][x >> 3] &= uint8_t(~bit);
}

int Ras_SetIfClear(RasterBitmap* b, int32_t x, int32_t y)
{
    if (!Ras_InBounds(b, x, y) || Ras_GetPixel(b, x, y))
        return 0;
    Ras_SetPixel(b, x, y, 1);
    return 1;
}

int Ras_ClearIfSet(RasterBitmap* b, int32_t x, int32_t y)
{
    if (!Ras_InBounds(b, x, y) || !Ras_GetPixel(b, x, y))
        return 0;
    Ras_SetPixel(b, x, y, 0);
    return 1;
}

int Ras_MovePixel(RasterBitmap* a, RasterBitmap* b, int32_t x, int32_t y)
{
    if (!Ras_ClearIfSet(a, x, y))
        return 0;
    Ras_SetPixel(b, x, y, 1);
    return 1;
}

// Both ends are inclusive and must satisfy 0 <= x0 <= x1 within the row. For 3 to 12 the masks are
// 0x1F on byte 0 and 0xF8 on byte 1; whole bytes between the ends are filled by memset.
void Ras_FillSpan(uint8_t* row, int32_t x0, int32_t x1, int value)
{
    int32_t b0 = x0 >> 3, b1 = x1 >> 3;
    uint8_t left = uint8_t(0xFFu >> (x0 & 7));
    uint8_t right = uint8_t(0xFFu << (7 - (x1 & 7)));
    // Within a single byte the two masks must be combined, or pixels outside the span would
    // change.
    if (b0 == b1) {
        uint8_t m = uint8_t(left & right);
        row[b0] = value == 1 ? uint8_t(row[b0] | m) : uint8_t(row[b0] & ~m);
        return;
    }
    row[b0] = value == 1 ? uint8_t(row[b0] | left) : uint8_t(row[b0] & ~left);
    row[b1] = value == 1 ? uint8_t(row[b1] | right) : uint8_t(row[b1] & ~right);
    if (b1 - b0 > 1)
        std::memset(row + b0 + 1, value == 1 ? 0xFF : 0x00, size_t(b1 - b0 - 1));
}

void Ras_FillSpanClamped(RasterBitmap* b, int32_t row, int32_t xa, int32_t xb, int value)
{
    if (!b || row < 0 || row >= b->height)
        return;
    int32_t x0 = xa < xb ? xa : xb;
    int32_t x1 = xa < xb ? xb : xa;
    // Spans wholly outside are dropped before clamping, which would otherwise turn them into a
    // stray edge pixel.
    if (x1 < 0 || x0 >= b->width)
        return;
    Ras_FillSpan(b->rows[row], x0 < 0 ? 0 : x0, x1 >= b->width ? b->width - 1 : x1, value);
}

void Ras_FillBox(RasterBitmap* b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int value)
{
    if (!b)
        return;
    // Only rows are clipped here, columns being left to Ras_FillSpanClamped; a box wholly outside
    // leaves ylo above yhi and the loop does not run.
    int32_t ylo = y0 < y1 ? y0 : y1, yhi = y0 < y1 ? y1 : y0;
    if (ylo < 0)
        ylo = 0;
    if (yhi >= b->height)
        yhi = b->height - 1;
    for (int32_t y = ylo; y <= yhi; ++y)
        Ras_FillSpanClamped(b, y, x0, x1, value);
}

int32_t Ras_PixelSize(const RasterBitmap* b) { return b ? b->pixelSize : 0; }
int32_t Ras_Width(const RasterBitmap* b) { return b ? b->width : 0; }
int32_t Ras_Height(const RasterBitmap* b) { return b ? b->height : 0; }
int32_t Ras_MinSide(const RasterBitmap* b) { return b ? (b->width < b->height ? b->width : b->height) : 0; }

RasPoint Ras_WorldToPixel(const RasterBitmap* b, int32_t x, int32_t y)
{
    // World positions round to the nearest pixel position, so with xmin 0 and pixel size 10, x
    // from -4 to 4 gives column 0 and 5 gives column 1. The result may lie outside the bitmap.
    return RasPoint{Ras_RoundDiv(int64_t(x) - b->xmin, b->pixelSize), Ras_RoundDiv(int64_t(y) - b->ymin, b->pixelSize)};
}

GeomPoint Ras_PixelToWorld(const RasterBitmap* b, int32_t column, int32_t row)
{
    return GeomPoint{Geom_Narrow(b->xmin + int64_t(column) * b->pixelSize),
                     Geom_Narrow(b->ymin + int64_t(row) * b->pixelSize)};
}

int32_t Ras_WorldToPixels(const RasterBitmap* b, int32_t length) { return Ras_RoundDiv(length, b->pixelSize); }

int32_t Ras_PixelsToWorld(const RasterBitmap* b, int32_t n) { return Geom_Narrow(int64_t(n) * b->pixelSize); }

void Ras_ClearBitmap(RasterBitmap* b)
{
    if (Ras_IsValid(b))
        std::memset(b->rows[0], 0, size_t(blockOf(b)));
}

void Ras_SetAll(RasterBitmap* b)
{
    if (!Ras_IsValid(b))
        return;
    // Filling by span leaves the padding bits after the last column untouched, which a memset of
    // the block would set.
    for (int32_t r = 0; r < b->height; ++r)
        Ras_FillSpan(b->rows[r], 0, b->width - 1, 1);
}

namespace {

bool sameShape(const RasterBitmap* a, const RasterBitmap* b)
{
    // Rows are compared in bytes, not pixels, since the callers work on the block bytewise; widths
    // 11 and 13 both take 2 bytes and match.
    return Ras_IsValid(a) && Ras_IsValid(b) && a->height == b->height && a->bytesPerRow == b->bytesPerRow;
}

} // namespace

// Answers 0 when done and 1 when the shapes differ, a then being unchanged; Ras_Xor and Ras_Copy
// do the same.
int Ras_And(RasterBitmap* a, const RasterBitmap* b)
{
    if (!sameShape(a, b))
        return 1;
    uint8_t* d = a->rows[0];
    const uint8_t* s = b->rows[0];
    for (int64_t i = 0, n = blockOf(a); i < n; ++i)
        d[i] &= s[i];
    return 0;
}

int Ras_Xor(RasterBitmap* a, const RasterBitmap* b)
{
    if (!sameShape(a, b))
        return 1;
    uint8_t* d = a->rows[0];
    const uint8_t* s = b->rows[0];
    for (int64_t i = 0, n = blockOf(a); i < n; ++i)
        d[i] ^= s[i];
    return 0;
}

int Ras_Copy(RasterBitmap* a, const RasterBitmap* b)
{
    if (!sameShape(a, b))
        return 1;
    // memcpy must not be given overlapping ranges, so copying a bitmap onto itself is skipped and
    // still succeeds.
    if (a != b)
        std::memcpy(a->rows[0], b->rows[0], size_t(blockOf(a)));
    return 0;
}
