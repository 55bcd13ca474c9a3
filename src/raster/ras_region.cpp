// Region fill with a neighbour-mask FIFO, region moves and boundary stamping.
#include "raster/ras_region.h"

#include <climits>

#include "core/mem_alloc.h"

namespace {

constexpr int32_t kQueueStep = 5000;

int queueBytes(int32_t capacity) { return int(int64_t(capacity) * int64_t(sizeof(RFillEntry))); }

struct Probe {
    int dx;
    int dy;
    uint8_t bit;
};

// Probing order of the neighbours.
constexpr Probe kProbes[8] = {{-1, 1, 0x80}, {0, 1, 0x40}, {1, 1, 0x20}, {1, 0, 0x10},
                              {1, -1, 0x08}, {0, -1, 0x04}, {-1, -1, 0x02}, {-1, 0, 0x01}};

// The mask a taken neighbour is pushed with, from the neighbours of the same entry taken before it.
uint8_t childMask(uint8_t bit, uint8_t taken)
{
    switch (bit) {
    case 0x80:
        return 0xE3;
    case 0x40:
        return (taken & 0x80) ? 0x20 : 0xE0;
    case 0x20:
        return (taken & 0x40) ? 0x38 : (taken & 0x80) ? 0x78 : 0xF8;
    case 0x10:
        return (taken & 0x20) ? 0x08 : 0x38;
    case 0x08:
        return (taken & 0x10) ? 0x0E : (taken & 0x20) ? 0x1E : 0x3E;
    case 0x04:
        return (taken & 0x08) ? 0x02 : 0x0E;
    case 0x02: {
        uint8_t m = (taken & 0x04) ? 0x83 : (taken & 0x08) ? 0x87 : 0x8F;
        return (taken & 0x80) ? uint8_t(m ^ 0x80) : m;
    }
    default: // 0x01
        if (taken & 0x80)
            return (taken & 0x02) ? 0x00 : 0x02;
        return (taken & 0x02) ? 0x80 : 0x83;
    }
}

// Takes a set pixel: cleared in the source, set in the destination when there is one.
bool take(RasterBitmap* source, RasterBitmap* destination, int32_t x, int32_t y)
{
    if (!Ras_InBounds(source, x, y) || !Ras_GetPixel(source, x, y))
        return false;
    Ras_SetPixel(source, x, y, 0);
    if (destination)
        Ras_SetPixel(destination, x, y, 1);
    return true;
}

// The fill proper, the seed already taken (or not) by the caller.
int fill(RasterBitmap* source, RasterBitmap* destination, int32_t x, int32_t y, RasPoint* lowerLeft,
         RasPoint* upperRight)
{
    RFillQueue queue{};
    if (!RFill_InitQueue(&queue))
        return 0;
    take(source, destination, x, y);
    RasPoint lo{x, y}, hi{x, y};
    bool ok = RFill_Push(&queue, x, y, 0xFF) != 0;
    for (const RFillEntry* e = ok ? RFill_Pop(&queue) : nullptr; e; e = ok ? RFill_Pop(&queue) : nullptr) {
        RFillEntry p = *e;
        lo = RasPoint{p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y};
        hi = RasPoint{p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y};
        uint8_t taken = 0;
        for (const Probe& n : kProbes) {
            if (!(p.mask & n.bit) || !take(source, destination, p.x + n.dx, p.y + n.dy))
                continue;
            ok = RFill_Push(&queue, p.x + n.dx, p.y + n.dy, childMask(n.bit, taken)) != 0;
            taken = uint8_t(taken | n.bit);
            if (!ok)
                break;
        }
    }
    RFill_FreeQueue(&queue);
    if (lowerLeft)
        *lowerLeft = lo;
    if (upperRight)
        *upperRight = hi;
    return ok ? 1 : 0;
}

// The brush is stamped with the centre of its occupied cells on the boundary pixel, so that a
// symmetric brush grows and shrinks a shape evenly on every side.
void stampCentred(RasterBitmap* target, const ApertureMask* brush, int32_t x, int32_t y, int value)
{
    if (!brush || brush->singlePixel || !brush->rows) {
        Ras_SetPixel(target, x, y, value);
        return;
    }
    int32_t xlo = INT32_MAX, xhi = INT32_MIN, ylo = -1, yhi = -1;
    for (int32_t r = 0; r <= brush->rowValue; ++r) {
        for (const RasSpan* s = brush->rows[r]; s; s = s->next) {
            xlo = s->x0 < xlo ? s->x0 : xlo;
            xhi = s->x1 > xhi ? s->x1 : xhi;
            ylo = ylo < 0 ? r : ylo;
            yhi = r;
        }
    }
    if (ylo < 0)
        return;
    Ras_StampRows(target, brush->rows, brush->rowValue, Geom_Narrow(int64_t(x) - (int64_t(xlo) + xhi) / 2),
                  Geom_Narrow(int64_t(y) - (int64_t(ylo) + yhi) / 2), value);
}

} // namespace

void Ras_StampCentred(RasterBitmap* target, const ApertureMask* brush, int32_t x, int32_t y, int value)
{
    stampCentred(target, brush, x, y, value);
}

int RFill_InitQueue(RFillQueue* q)
{
    RFill_FreeQueue(q);
    q->items = static_cast<RFillEntry*>(Mem_TryAlloc(queueBytes(kQueueStep)));
    if (!q->items)
        return 0;
    q->capacity = kQueueStep;
    return 1;
}

int RFill_GrowQueue(RFillQueue* q)
{
    int64_t n = int64_t(q->capacity) + kQueueStep;
    if (n * int64_t(sizeof(RFillEntry)) > INT32_MAX)
        return 0;
    auto* items = static_cast<RFillEntry*>(Mem_TryAlloc(queueBytes(int32_t(n))));
    if (!items)
        return 0;
    // Pending entries move to the front in FIFO order.
    int32_t count = 0;
    for (int32_t i = q->head; i != q->tail; i = (i + 1) % q->capacity)
        items[count++] = q->items[i];
    if (q->items)
        Mem_Free(q->items, queueBytes(q->capacity));
    q->items = items;
    q->capacity = int32_t(n);
    q->head = 0;
    q->tail = count;
    return 1;
}

int RFill_Push(RFillQueue* q, int32_t x, int32_t y, uint8_t mask)
{
    // One slot stays free so that a full queue is told from an empty one.
    if (!q->items || (q->tail + 1) % q->capacity == q->head) {
        if (!RFill_GrowQueue(q))
            return 0;
    }
    q->items[q->tail] = RFillEntry{x, y, mask};
    q->tail = (q->tail + 1) % q->capacity;
    return 1;
}

const RFillEntry* RFill_Pop(RFillQueue* q)
{
    if (!q->items || q->head == q->tail)
        return nullptr;
    q->popped = q->items[q->head];
    q->head = (q->head + 1) % q->capacity;
    return &q->popped;
}

void RFill_FreeQueue(RFillQueue* q)
{
    if (q->items)
        Mem_Free(q->items, queueBytes(q->capacity));
    *q = RFillQueue{};
}

int Ras_FillRegion(RasterBitmap* b, int32_t x, int32_t y, RasPoint* lowerLeft, RasPoint* upperRight)
{
    if (!Ras_IsValid(b) || !Ras_InBounds(b, x, y))
        return 0;
    return fill(b, nullptr, x, y, lowerLeft, upperRight);
}

int Ras_MoveRegion(RasterBitmap* source, RasterBitmap* destination, int32_t x, int32_t y, RasPoint* lowerLeft,
                   RasPoint* upperRight)
{
    if (!Ras_IsValid(source) || !Ras_IsValid(destination) || !Ras_SameSize(source, destination) ||
        !Ras_InBounds(source, x, y) || !Ras_GetPixel(source, x, y))
        return 0;
    return fill(source, destination, x, y, lowerLeft, upperRight);
}

int Ras_MoveRegionUnchecked(RasterBitmap* source, RasterBitmap* destination, int32_t x, int32_t y,
                            RasPoint* lowerLeft, RasPoint* upperRight)
{
    if (!Ras_IsValid(source) || !Ras_IsValid(destination))
        return 0;
    return fill(source, destination, x, y, lowerLeft, upperRight);
}

int Ras_ClearRegion(RasterBitmap* b, int32_t x, int32_t y, RasPoint* lowerLeft, RasPoint* upperRight)
{
    if (!Ras_IsValid(b) || !Ras_InBounds(b, x, y) || !Ras_GetPixel(b, x, y))
        return 0;
    return fill(b, nullptr, x, y, lowerLeft, upperRight);
}

int Ras_StampBoundary(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush, int value)
{
    if (!Ras_IsValid(target) || !Ras_IsValid(source))
        return 0;
    if (target->height == source->height && target->bytesPerRow == source->bytesPerRow)
        Ras_Copy(target, source);
    RasPoint start{}, p{};
    int direction = 0;
    if (!Ras_TraceStart(source, &start, &direction))
        return 0;
    p = start;
    RasPoint first = Ras_TraceStep(source, &p, &direction);
    // A closed walk visits each boundary pixel from at most eight sides; the bound only guards
    // against a tracer that never returns to its start.
    int64_t budget = 8 * int64_t(source->width) * source->height + 8;
    for (RasPoint cur = first; budget-- > 0;) {
        stampCentred(target, brush, cur.x, cur.y, value);
        RasPoint next = Ras_TraceStep(source, &p, &direction);
        if (cur.x == start.x && cur.y == start.y && next.x == first.x && next.y == first.y)
            break;
        cur = next;
    }
    return 1;
}

int Ras_GrowByBrush(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush)
{
    return Ras_StampBoundary(target, source, brush, 1);
}

int Ras_ShrinkByBrush(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush)
{
    return Ras_StampBoundary(target, source, brush, -1);
}
