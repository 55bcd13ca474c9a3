#pragma once
// The monochrome raster store: one-bit bitmaps placed in world coordinates, at one pixel size.
//
// RasterBitmap  a record of fixed fields plus a table of `height` row pointers into one zeroed
//               block of bytesPerRow x height + 4 bytes (the spare bytes let word-wide loops
//               read past the last row). Row 0 is the bottom row; pixel x of a row is bit
//               7 - (x mod 8) of byte x / 8, so the leftmost pixel of a byte is its top bit. A set
//               bit is copper. The fills keep the bits beyond `width` in the last byte clear.
// box           xmin, ymax, xmax, ymin in internal units: the centres of the outer pixels once
//               placed (Ras_CentreAt, Ras_SetOrigin); zero until then.
// rnd(v / p)    the rounding division of the engine: halves round away from zero.
//
// Results: 0 success, 2 out of memory, unless an operation says otherwise. Bitmaps come from
// Mem_TryAlloc and are freed with their sizes. Sizes are computed in 64 bits; a bitmap larger
// than kRasMaxBitmapBytes (or with a side beyond kRasMaxSide pixels) is refused like a failed
// allocation, so no size ever wraps.
#include <cstdint>

#include "model/geom_types.h"

constexpr uint32_t kRasMagic = 0xDEADBEEFu;
constexpr int32_t kRasMaxSide = 1 << 20;
constexpr int64_t kRasMaxBitmapBytes = int64_t(1) << 30;
constexpr int kRasOk = 0;
constexpr int kRasNoMemory = 2;
constexpr int kRasTilePlaced = 7;
constexpr int kRasTileDone = 8;

// The size adjustment of the shapes rasterised into a bitmap: while on, shapes are built smaller
// by the delta (never below 12,700 units) and holes larger (Ras_AdjustOuter, Ras_AdjustInner).
struct RasSizeAdjust {
    int32_t on;
    int32_t delta;
};
constexpr RasSizeAdjust kRasAdjustOff{0, 0};

struct RasterBitmap {
    uint32_t magic;
    int32_t xmin;
    int32_t ymax;
    int32_t xmax;
    int32_t ymin;
    int32_t width;  // pixels per row; always odd
    int32_t height; // rows; always odd
    int32_t bytesPerRow;
    int32_t worldWidth; // pixelSize x width
    int32_t worldHeight;
    int32_t halfWidth;  // pixelSize x (width / 2)
    int32_t halfHeight;
    int32_t pixelSize;
    uint8_t** rows;
    RasSizeAdjust adjust; // off in every new bitmap and copy
};

// A span node: columns x0 to x1 inclusive. Shared by masks, edge tables and row extraction.
struct RasSpan {
    RasSpan* next;
    int32_t x0;
    int32_t x1;
};

// A run-length node: a count of equal pixels.
struct RasRun {
    RasRun* next;
    int32_t length;
};

// Run nodes handed back for reuse by the operation that reads runs (the AOI output makes and drops
// millions of them), freed with Ras_FreeRunPool at its end. A null pool allocates and frees every
// node on its own. Starts zeroed (RasRunPool{}).
struct RasRunPool {
    RasRun* free;
};

struct RasPoint {
    int32_t x;
    int32_t y;
};

int32_t Ras_RoundDiv(int64_t v, int32_t p);

// Creation, placement and release.
int Ras_NewBitmap(RasterBitmap** out, int32_t pixelSize, int32_t worldWidth, int32_t worldHeight);
int Ras_NewSquareBitmap(RasterBitmap** out, int32_t pixelSize, int32_t side);
int Ras_NewLike(RasterBitmap** out, const RasterBitmap* source);
// Bitmap around the source's centre, larger by a margin of whole bytes left and right and whole
// rows at top and bottom; `inner` returns the source's columns and rows in the new bitmap
// (xmin = first column, ymin = first row, xmax, ymax the last ones).
int Ras_NewWithMargin(RasterBitmap** out, const RasterBitmap* source, int32_t margin, Box* inner);
// Makes a bitmap from already checked dimensions (the file reader): the fields are taken as given.
int Ras_NewFromFields(RasterBitmap** out, const RasterBitmap* fields);
void Ras_FreeBitmap(RasterBitmap** bitmap);
int Ras_IsValid(const RasterBitmap* b);
void Ras_CentreAt(RasterBitmap* b, int32_t cx, int32_t cy);
int Ras_SetOrigin(RasterBitmap* b, int32_t xmin, int32_t ymin);
int Ras_NextTile(RasterBitmap* b, int32_t windowXmin, int32_t windowYmax, int32_t windowXmax, int32_t overlap);

// Pixel access.
int Ras_InBounds(const RasterBitmap* b, int32_t x, int32_t y);
int Ras_SameSize(const RasterBitmap* a, const RasterBitmap* b);
int Ras_GetPixel(const RasterBitmap* b, int32_t x, int32_t y); // no bounds check
void Ras_SetPixel(RasterBitmap* b, int32_t x, int32_t y, int value);
int Ras_SetIfClear(RasterBitmap* b, int32_t x, int32_t y);
int Ras_ClearIfSet(RasterBitmap* b, int32_t x, int32_t y);
int Ras_MovePixel(RasterBitmap* a, RasterBitmap* b, int32_t x, int32_t y);
void Ras_FillSpan(uint8_t* row, int32_t x0, int32_t x1, int value);
void Ras_FillSpanClamped(RasterBitmap* b, int32_t row, int32_t xa, int32_t xb, int value);
void Ras_FillBox(RasterBitmap* b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int value);
int32_t Ras_PixelSize(const RasterBitmap* b);
int32_t Ras_Width(const RasterBitmap* b);
int32_t Ras_Height(const RasterBitmap* b);
int32_t Ras_MinSide(const RasterBitmap* b);
RasPoint Ras_WorldToPixel(const RasterBitmap* b, int32_t x, int32_t y);
GeomPoint Ras_PixelToWorld(const RasterBitmap* b, int32_t column, int32_t row);
int32_t Ras_WorldToPixels(const RasterBitmap* b, int32_t length);
int32_t Ras_PixelsToWorld(const RasterBitmap* b, int32_t n);

// Whole-bitmap operations. The boolean ones change nothing and return 1 when the heights or
// bytesPerRow differ, else 0.
void Ras_ClearBitmap(RasterBitmap* b);
void Ras_SetAll(RasterBitmap* b);
int64_t Ras_CountSet(const RasterBitmap* b);
int64_t Ras_CountAndClear(RasterBitmap* b);
int Ras_And(RasterBitmap* a, const RasterBitmap* b);
int Ras_Xor(RasterBitmap* a, const RasterBitmap* b);
int Ras_Copy(RasterBitmap* a, const RasterBitmap* b);
int Ras_RotateInto(RasterBitmap* dst, const RasterBitmap* src, int angle);
int Ras_PasteCentred(RasterBitmap* big, const RasterBitmap* small);
int Ras_FlipCopy(RasterBitmap** out, const RasterBitmap* src);
// Each row reversed about the bitmap's width: column x goes to width - 1 - x, and the bits beyond
// the width stay clear.
int Ras_MirrorCopy(RasterBitmap** out, const RasterBitmap* src);
int Ras_OutlineBand(RasterBitmap** out, const RasterBitmap* src, int32_t band); // 1, or 0

// Searches and extraction.
int Ras_FindFirstSet(const RasterBitmap* b, RasPoint* position);
int32_t Ras_FirstSetInRow(const uint8_t* row, int32_t bytesPerRow);
int32_t Ras_LastSetInRow(const uint8_t* row, int32_t bytesPerRow);
int Ras_FindBlock(const RasterBitmap* b, int32_t w, int32_t h, RasPoint* position);
// Appends one new span per run of set pixels (owned by the list's owner); 0 out of memory, else 1.
int Ras_RowToSpans(const uint8_t* row, int32_t width, RasSpan** list);
void Ras_FreeSpanChain(RasSpan* chain);
int Ras_TraceStart(const RasterBitmap* b, RasPoint* position, int* direction);
RasPoint Ras_TraceStep(const RasterBitmap* b, RasPoint* position, int* direction);
RasRun* Ras_RowRunsForward(RasRunPool* pool, const RasterBitmap* b, int32_t row, int* firstValue);
RasRun* Ras_RowRunsBackward(RasRunPool* pool, const RasterBitmap* b, int32_t row, int* firstValue);
RasRun* Ras_ColumnRunsUp(RasRunPool* pool, const RasterBitmap* b, int32_t column, int* firstValue);
RasRun* Ras_ColumnRunsDown(RasRunPool* pool, const RasterBitmap* b, int32_t column, int* firstValue);
void Ras_ReleaseRuns(RasRunPool* pool, RasRun* runs);
void Ras_FreeRunPool(RasRunPool* pool);
