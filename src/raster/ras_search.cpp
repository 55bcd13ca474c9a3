// Searches over bitmaps: first set pixel, blocks of set pixels, boundary tracing, row spans, run
// lengths and 8-connected regions.
#include <cstring>

#include "core/mem_alloc.h"
#include "raster/ras_bitmap.h"

namespace {

// A node from the pool when it has one, else a new one.
RasRun* newRun(RasRunPool* pool, int32_t length, RasRun* next)
{
    RasRun* n = pool ? pool->free : nullptr;
    if (n)
        pool->free = n->next;
    else
        n = static_cast<RasRun*>(Mem_TryAlloc(sizeof(RasRun)));
    if (!n)
        return nullptr;
    n->length = length;
    n->next = next;
    return n;
}

RasRun* reverseRuns(RasRun* list)
{
    RasRun* out = nullptr;
    while (list) {
        RasRun* next = list->next;
        list->next = out;
        out = list;
        list = next;
    }
    return out;
}

// Runs of `count` pixels read through `pixel(i)`; null when memory runs out (nothing kept).
template <class Pixel> RasRun* runsOf(RasRunPool* pool, int32_t count, int* firstValue, Pixel pixel)
{
    if (count <= 0)
        return nullptr;
    int value = pixel(0);
    if (firstValue)
        *firstValue = value;
    RasRun* list = nullptr;
    int32_t length = 0;
    for (int32_t i = 0; i < count; ++i) {
        int v = pixel(i);
        if (v != value) {
            RasRun* n = newRun(pool, length, list);
            if (!n) {
                Ras_ReleaseRuns(pool, list);
                return nullptr;
            }
            list = n;
            value = v;
            length = 0;
        }
        ++length;
    }
    RasRun* n = newRun(pool, length, list);
    if (!n) {
        Ras_ReleaseRuns(pool, list);
        return nullptr;
    }
    return reverseRuns(n);
}

// The neighbour steps of the tracer's directions 0 to 7, as (column, row).
constexpr int kStepX[8] = {1, 0, -1, -1, -1, 0, 1, 1};
constexpr int kStepY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

bool blockAt(const RasterBitmap* b, int32_t x, int32_t y, int32_t w, int32_t h)
{
    for (int32_t r = y; r < y + h; ++r) {
        const uint8_t* row = b->rows[r];
        int32_t xx = x;
        while (xx < x + w) {
            if ((xx & 7) == 0 && xx + 8 <= x + w) {
                if (row[xx >> 3] != 0xFF)
                    return false;
                xx += 8;
                continue;
            }
            if (!((row[xx >> 3] >> (7 - (xx & 7))) & 1))
                return false;
            ++xx;
        }
    }
    return true;
}

} // namespace

int Ras_FindFirstSet(const RasterBitmap* b, RasPoint* position)
{
    if (!Ras_IsValid(b) || !position)
        return 0;
    int64_t total = int64_t(b->bytesPerRow) * b->height;
    int64_t start = int64_t(position->y) * b->bytesPerRow + (position->x >> 3);
    if (start < 0)
        start = 0;
    start &= ~int64_t(3);
    const uint8_t* bytes = b->rows[0];
    for (int64_t i = start; i < total; ++i) {
        if ((i & 3) == 0 && i + 4 <= total) {
            uint32_t word;
            std::memcpy(&word, bytes + i, 4);
            if (word == 0) {
                i += 3;
                continue;
            }
        }
        if (bytes[i] == 0)
            continue;
        int32_t y = int32_t(i / b->bytesPerRow);
        int32_t x = int32_t(i % b->bytesPerRow) * 8 + __builtin_clz(uint32_t(bytes[i]) << 24);
        *position = RasPoint{x, y};
        return 1;
    }
    return 0;
}

int32_t Ras_FirstSetInRow(const uint8_t* row, int32_t bytesPerRow)
{
    for (int32_t i = 0; i < bytesPerRow; ++i)
        if (row[i])
            return i * 8 + __builtin_clz(uint32_t(row[i]) << 24);
    return -1;
}

int32_t Ras_LastSetInRow(const uint8_t* row, int32_t bytesPerRow)
{
    for (int32_t i = bytesPerRow - 1; i >= 0; --i)
        if (row[i])
            return i * 8 + 7 - __builtin_ctz(uint32_t(row[i]));
    return -1;
}

// Scans positions bottom row first, left to right; the byte-wide comparisons inside blockAt play
// the part of the per-offset patterns.
int Ras_FindBlock(const RasterBitmap* b, int32_t w, int32_t h, RasPoint* position)
{
    if (!Ras_IsValid(b) || !position || w < 1 || h < 1 || w > b->width || h > b->height)
        return 0;
    for (int32_t y = 0; y + h <= b->height; ++y) {
        const uint8_t* row = b->rows[y];
        for (int32_t x = 0; x + w <= b->width; ++x) {
            if ((x & 7) == 0 && row[x >> 3] == 0) {
                x += 7;
                continue;
            }
            if (blockAt(b, x, y, w, h)) {
                *position = RasPoint{x, y};
                return 1;
            }
        }
    }
    return 0;
}

int Ras_RowToSpans(const uint8_t* row, int32_t width, RasSpan** list)
{
    RasSpan** tail = list;
    while (*tail)
        tail = &(*tail)->next;
    int32_t x = 0;
    while (x < width) {
        while (x < width && !((row[x >> 3] >> (7 - (x & 7))) & 1))
            ++x;
        if (x >= width)
            break;
        int32_t start = x;
        while (x < width && ((row[x >> 3] >> (7 - (x & 7))) & 1))
            ++x;
        auto* s = static_cast<RasSpan*>(Mem_TryAlloc(sizeof(RasSpan)));
        if (!s)
            return 0;
        *s = RasSpan{nullptr, start, x - 1};
        *tail = s;
        tail = &s->next;
    }
    return 1;
}

void Ras_FreeSpanChain(RasSpan* chain)
{
    while (chain) {
        RasSpan* next = chain->next;
        Mem_Free(chain, sizeof(RasSpan));
        chain = next;
    }
}

int Ras_TraceStart(const RasterBitmap* b, RasPoint* position, int* direction)
{
    if (!position || !direction)
        return 0;
    *position = RasPoint{0, 0};
    if (!Ras_FindFirstSet(b, position))
        return 0;
    *direction = 5;
    return 1;
}

// The caller guarantees clear outer rows and columns, so the neighbours read stay inside.
RasPoint Ras_TraceStep(const RasterBitmap* b, RasPoint* position, int* direction)
{
    static constexpr int kOrder[7] = {2, 1, 0, -1, -2, -3, -4};
    for (int k : kOrder) {
        int d = ((*direction + k) % 8 + 8) % 8;
        int32_t x = position->x + kStepX[d], y = position->y + kStepY[d];
        if (Ras_InBounds(b, x, y) && Ras_GetPixel(b, x, y)) {
            *position = RasPoint{x, y};
            *direction = d;
            break;
        }
    }
    return *position;
}

RasRun* Ras_RowRunsForward(RasRunPool* pool, const RasterBitmap* b, int32_t row, int* firstValue)
{
    if (!Ras_IsValid(b) || row < 0 || row >= b->height)
        return nullptr;
    return runsOf(pool, b->width, firstValue, [&](int32_t i) { return Ras_GetPixel(b, i, row); });
}

RasRun* Ras_RowRunsBackward(RasRunPool* pool, const RasterBitmap* b, int32_t row, int* firstValue)
{
    if (!Ras_IsValid(b) || row < 0 || row >= b->height)
        return nullptr;
    return runsOf(pool, b->width, firstValue, [&](int32_t i) { return Ras_GetPixel(b, b->width - 1 - i, row); });
}

RasRun* Ras_ColumnRunsUp(RasRunPool* pool, const RasterBitmap* b, int32_t column, int* firstValue)
{
    if (!Ras_IsValid(b) || column < 0 || column >= b->width)
        return nullptr;
    return runsOf(pool, b->height, firstValue, [&](int32_t i) { return Ras_GetPixel(b, column, i); });
}

RasRun* Ras_ColumnRunsDown(RasRunPool* pool, const RasterBitmap* b, int32_t column, int* firstValue)
{
    if (!Ras_IsValid(b) || column < 0 || column >= b->width)
        return nullptr;
    return runsOf(pool, b->height, firstValue, [&](int32_t i) { return Ras_GetPixel(b, column, b->height - 1 - i); });
}

void Ras_ReleaseRuns(RasRunPool* pool, RasRun* runs)
{
    while (runs) {
        RasRun* next = runs->next;
        if (pool) {
            runs->next = pool->free;
            pool->free = runs;
        } else {
            Mem_Free(runs, sizeof(RasRun));
        }
        runs = next;
    }
}

void Ras_FreeRunPool(RasRunPool* pool)
{
    if (!pool)
        return;
    RasRun* runs = pool->free;
    pool->free = nullptr;
    Ras_ReleaseRuns(nullptr, runs);
}
