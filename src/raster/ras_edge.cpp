#include "raster/ras_edge.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mem_alloc.h"
#include "raster/internal/ras_array.h"
#include "raster/internal/ras_points.h"
#include "raster/ras_mask.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polygons/poly_outline.h"
#include "walk/walk_obj.h"

namespace {

// A crossing of a pixel row by an edge; the lists of all rows live in one array, sorted by row
// and column before the pairs are taken.
struct Crossing {
    int32_t row;
    int32_t x;
};

struct CrossingArray {
    RasArray<Crossing> list;
    int32_t rowCount = 0;
    bool failed = false;

    void add(int32_t x, int32_t row)
    {
        if (!failed && row >= 0 && row <= rowCount)
            failed = !list.push(Crossing{row, x});
    }
    void release() { list.release(); }
};

// The crossings of one edge from column xa to column xb over the rows yFirst to yLast.
void addEdge(CrossingArray* c, int32_t xa, int32_t xb, int32_t yFirst, int32_t yLast)
{
    int32_t s = yLast > yFirst ? yLast - yFirst : yFirst - yLast;
    if (s == 0) {
        c->add(xb, yLast);
        return;
    }
    int32_t dir = yLast > yFirst ? 1 : -1;
    double x = xa + 0.5, dx = double(int64_t(xb) - xa) / s;
    for (int32_t k = 0; k <= s; ++k, x += dx)
        c->add(int32_t(x), yFirst + dir * k);
}

// The crossings of one closed ring of m distinct pixel points.
void addRing(CrossingArray* c, const RasPoint* p, int32_t m)
{
    if (m < 2)
        return;
    int32_t i = 1;
    while (i <= m && p[i % m].y == p[i - 1].y)
        ++i;
    if (i > m) {
        int32_t lo = p[1].x, hi = p[1].x;
        for (int32_t k = 1; k < m; ++k) {
            lo = std::min(lo, p[k].x);
            hi = std::max(hi, p[k].x);
        }
        c->add(lo, p[0].y);
        c->add(hi, p[0].y);
        return;
    }
    i %= m;
    int32_t before = (i + m - 1) % m;
    int32_t b = p[i].y - (p[before].y >= p[i].y ? 1 : 0);
    for (int32_t k = 0; k < m; ++k) {
        const RasPoint& s = p[(i + k) % m];
        const RasPoint& e = p[(i + k + 1) % m];
        if (e.y > s.y) {
            if (b + 1 <= e.y)
                addEdge(c, s.x, e.x, b + 1, e.y);
            b = e.y;
        } else if (e.y < s.y) {
            if (b >= e.y)
                addEdge(c, s.x, e.x, b, e.y);
            b = e.y - 1;
        }
    }
}

int32_t distinctCount(RasRing r)
{
    if (r.count >= 2 && r.points[0].x == r.points[r.count - 1].x && r.points[0].y == r.points[r.count - 1].y)
        return r.count - 1;
    return r.count;
}

bool addWorldRing(CrossingArray* c, RasRing r, int32_t ox, int32_t oy, int32_t p)
{
    int32_t m = distinctCount(r);
    if (m <= 0)
        return true;
    auto* px = static_cast<RasPoint*>(Mem_TryAlloc(int(sizeof(RasPoint) * size_t(m))));
    if (!px)
        return false;
    for (int32_t k = 0; k < m; ++k)
        px[k] = RasPoint{int32_t((int64_t(r.points[k].x) + p / 2 - ox) / p), int32_t((int64_t(r.points[k].y) + p / 2 - oy) / p)};
    addRing(c, px, m);
    Mem_Free(px, int(sizeof(RasPoint) * size_t(m)));
    return !c->failed;
}

Box ringBox(RasRing r)
{
    Box b = kGeomEmptyBox;
    for (int32_t k = 0; k < r.count; ++k) {
        b.xmin = std::min(b.xmin, r.points[k].x);
        b.xmax = std::max(b.xmax, r.points[k].x);
        b.ymin = std::min(b.ymin, r.points[k].y);
        b.ymax = std::max(b.ymax, r.points[k].y);
    }
    return b;
}

// Pairs of each row's sorted crossings become spans pushed at the head of the row's chain.
bool pairUp(EdgeTable* t, CrossingArray* c)
{
    std::sort(c->list.items, c->list.items + c->list.count,
              [](const Crossing& a, const Crossing& b) { return a.row != b.row ? a.row < b.row : a.x < b.x; });
    int32_t k = 0;
    const Crossing* items = c->list.items;
    while (k < c->list.count) {
        int32_t row = items[k].row, end = k;
        while (end < c->list.count && items[end].row == row)
            ++end;
        for (; k + 1 < end; k += 2) {
            int32_t a = items[k].x, b = items[k + 1].x;
            if (a == b)
                continue;
            auto* s = static_cast<RasSpan*>(Mem_TryAlloc(sizeof(RasSpan)));
            if (!s)
                return false;
            *s = RasSpan{t->rows[row], a, b == a + 1 ? a + 1 : b - 1};
            t->rows[row] = s;
        }
        k = end;
    }
    return true;
}

int rowTableBytes(const EdgeTable* t) { return int(sizeof(RasSpan*) * size_t(t->rowCount + 1)); }

// Twice the signed area of the ring's m distinct points: positive counter-clockwise.
double ringArea2(const GeomPoint* p, int32_t m)
{
    double sum = 0;
    for (int32_t k = 0; k < m; ++k) {
        const GeomPoint& a = p[k];
        const GeomPoint& b = p[(k + 1) % m];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

enum class RingFate { Kept, Moved, Vanished, Failed };

// The distance from q to the segment ab.
double segmentDistance(GeomPoint q, GeomPoint a, GeomPoint b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, qx = double(q.x) - a.x, qy = double(q.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp((qx * dx + qy * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(qx - t * dx, qy - t * dy);
}

// Whether every point of the offset lies nearer to the ring than the distance: the ring was
// narrower than twice the distance everywhere and the offset has turned inside out (which would
// fill like a ring of its own). The test ends at the first point far enough, which for a ring
// that keeps an area is found at once.
bool offsetFolded(RasRing source, double distance, const RasPointArray& out)
{
    const int32_t m = distinctCount(source), n = distinctCount(RasRing{out.items, out.count});
    const double least = distance - 2; // the offset's points are truncated to whole units
    for (int32_t k = 0; k < n; ++k) {
        bool far = true;
        for (int32_t j = 0; far && j < m; ++j)
            far = segmentDistance(out.items[k], source.points[j], source.points[(j + 1) % m]) >= least;
        if (far)
            return false;
    }
    return true;
}

// The ring moved inward by `shrink` (outward for a negative one) into *out. The offset moves a
// ring to the left of its travel and rounds only the corners turning away from that side, so the
// ring is made to run counter-clockwise to shrink and clockwise to grow, whichever way it was
// drawn.
RingFate offsetRing(Workspace* w, RasRing r, double shrink, RasPointArray* out)
{
    int32_t m = distinctCount(r);
    double area = m >= 3 ? ringArea2(r.points, m) : 0;
    if (shrink == 0 || area == 0)
        return RingFate::Kept;
    bool reverse = (area > 0) != (shrink > 0);
    SList* in = Node_NewList();
    bool ok = in != nullptr;
    for (int32_t k = 0; ok && k < m; ++k) {
        const GeomPoint& q = r.points[reverse ? m - 1 - k : k];
        ok = Vtx_Append(in, q.x, q.y, 0) != nullptr;
    }
    SList* moved = nullptr;
    ok = ok && Outline_Offset(w, in, &moved, std::fabs(shrink), 4) && moved;
    if (in)
        Vtx_FreeList(in, 1);
    ok = ok && RasPoints_FromList(out, moved);
    if (moved)
        Vtx_FreeList(moved, 1);
    if (!ok)
        return RingFate::Failed;
    int32_t n = distinctCount(RasRing{out->items, out->count});
    if (n < 3 || ringArea2(out->items, n) == 0 || offsetFolded(r, std::fabs(shrink), *out))
        return RingFate::Vanished;
    return RingFate::Moved;
}

// A table under construction: the record with its empty rows, the crossings gathered so far and
// what it is built for.
struct EdgeBuild {
    Workspace* w = nullptr;
    EdgeTable* table = nullptr;
    CrossingArray crossings;
    int32_t pixelSize = 0;
    RasSizeAdjust adjust = kRasAdjustOff;
    RasPointArray moved; // the adjusted ring in hand
    bool vanished = false; // the outline shrank away: no spans at all
};

// The ring to scan under the build's adjustment: the outline moved in by half the delta, a void
// out; *ring is left as it is when nothing moves. False when memory ran out.
bool adjustRing(EdgeBuild* e, RasRing* ring, bool isVoid, bool* vanished)
{
    *vanished = false;
    if (!e->adjust.on || e->adjust.delta == 0)
        return true;
    double half = e->adjust.delta / 2.0;
    switch (offsetRing(e->w, *ring, isVoid ? -half : half, &e->moved)) {
    case RingFate::Kept:
        return true;
    case RingFate::Moved:
        *ring = RasRing{e->moved.items, e->moved.count};
        return true;
    case RingFate::Vanished:
        *vanished = true;
        return true;
    case RingFate::Failed:
        break;
    }
    return false;
}

bool newTable(EdgeBuild* e, Box box)
{
    int64_t rows = Ras_RoundDiv(int64_t(box.ymax) - box.ymin, e->pixelSize);
    if (rows + 1 > kRasMaxSide)
        return false;
    auto* t = static_cast<EdgeTable*>(Mem_TryAlloc(sizeof(EdgeTable)));
    if (!t)
        return false;
    *t = EdgeTable{nullptr, box.xmin, box.ymin, box, int32_t(rows), nullptr, e->pixelSize, e->adjust};
    t->rows = static_cast<RasSpan**>(Mem_TryAlloc(rowTableBytes(t)));
    if (!t->rows) {
        Mem_Free(t, sizeof(EdgeTable));
        return false;
    }
    std::fill(t->rows, t->rows + t->rowCount + 1, nullptr);
    e->table = t;
    e->crossings.rowCount = t->rowCount;
    return true;
}

bool beginTable(EdgeBuild* e, RasRing outline, int32_t pixelSize)
{
    if (pixelSize <= 0 || !outline.points || outline.count <= 0)
        return false;
    e->pixelSize = pixelSize;
    RasRing drawn = outline;
    if (!adjustRing(e, &drawn, false, &e->vanished))
        return false;
    if (e->vanished) // an empty table where the outline was
        return newTable(e, Box{outline.points[0].x, outline.points[0].y, outline.points[0].x, outline.points[0].y});
    return newTable(e, ringBox(drawn)) &&
           addWorldRing(&e->crossings, drawn, e->table->originX, e->table->originY, pixelSize);
}

bool addVoid(EdgeBuild* e, RasRing ring)
{
    if (e->vanished)
        return true; // nothing is left to cut it from
    bool gone = false;
    if (!adjustRing(e, &ring, true, &gone))
        return false;
    return gone || addWorldRing(&e->crossings, ring, e->table->originX, e->table->originY, e->pixelSize);
}

// Pairs the crossings; frees everything and answers null when any step failed.
EdgeTable* finishTable(EdgeBuild* e, bool ok)
{
    EdgeTable* t = e->table;
    ok = ok && t && pairUp(t, &e->crossings);
    e->crossings.release();
    RasPoints_Release(&e->moved);
    if (!ok && t) {
        Ras_FreeEdgeTable(t);
        Mem_Free(t, sizeof(EdgeTable));
        t = nullptr;
    }
    e->table = nullptr;
    return t;
}

} // namespace

EdgeTable* Ras_NewEdgeTable(Workspace* w, RasRing outline, const RasRing* voids, int32_t voidCount,
                            int32_t pixelSize, RasSizeAdjust adjust)
{
    EdgeBuild e;
    e.w = w;
    e.adjust = adjust;
    bool ok = beginTable(&e, outline, pixelSize);
    for (int32_t v = 0; ok && v < voidCount; ++v)
        ok = addVoid(&e, voids[v]);
    return finishTable(&e, ok);
}

EdgeTable* Ras_NewEdgeTableFromLists(Workspace* w, const SList* outline, const SList* const* voids,
                                     int32_t voidCount, int32_t pixelSize, RasSizeAdjust adjust)
{
    RasPointArray ring;
    EdgeBuild e;
    e.w = w;
    e.adjust = adjust;
    bool ok = RasPoints_FromList(&ring, outline) && beginTable(&e, RasRing{ring.items, ring.count}, pixelSize);
    for (int32_t v = 0; ok && v < voidCount; ++v)
        ok = RasPoints_FromList(&ring, voids[v]) && addVoid(&e, RasRing{ring.items, ring.count});
    RasPoints_Release(&ring);
    return finishTable(&e, ok);
}

bool Ras_EdgeTableFits(const EdgeTable* t, const RasterBitmap* b)
{
    if (!t || !b || t->pixelSize != b->pixelSize || t->adjust.on != b->adjust.on)
        return false;
    return !t->adjust.on || t->adjust.delta == b->adjust.delta;
}

int Ras_FillEdgeTable(RasterBitmap* b, const EdgeTable* t, int value)
{
    if (!Ras_IsValid(b) || !t)
        return kRasOk;
    if (!Ras_EdgeTableFits(t, b))
        return kRasWrongTable;
    if (t->box.xmin > b->xmax || t->box.xmax < b->xmin || t->box.ymin > b->ymax || t->box.ymax < b->ymin)
        return kRasOk;
    RasPoint o = Ras_WorldToPixel(b, t->originX, t->originY);
    Ras_StampRows(b, t->rows, t->rowCount, o.x, o.y, value);
    return kRasOk;
}

int Ras_FillEdgeTables(RasterBitmap* b, const EdgeTable* list, int value)
{
    int result = kRasOk;
    for (const EdgeTable* t = list; t; t = t->next)
        if (Ras_FillEdgeTable(b, t, value) != kRasOk)
            result = kRasWrongTable;
    return result;
}

void Ras_FreeEdgeTable(EdgeTable* t)
{
    if (!t || !t->rows)
        return;
    for (int32_t r = 0; r <= t->rowCount; ++r)
        Ras_FreeSpanChain(t->rows[r]);
    Mem_Free(t->rows, rowTableBytes(t));
    t->rows = nullptr;
}

void Ras_FreeEdgeTableList(EdgeTable** list)
{
    if (!list)
        return;
    while (*list) {
        EdgeTable* next = (*list)->next;
        Ras_FreeEdgeTable(*list);
        Mem_Free(*list, sizeof(EdgeTable));
        *list = next;
    }
}

LayerEdgeTables* Ras_NewLayerEdgeTables()
{
    auto* l = static_cast<LayerEdgeTables*>(Mem_TryAlloc(sizeof(LayerEdgeTables)));
    if (l)
        *l = LayerEdgeTables{};
    return l;
}

void Ras_FreeLayerEdgeTables(LayerEdgeTables** list)
{
    if (!list)
        return;
    while (*list) {
        LayerEdgeTables* next = (*list)->next;
        Ras_FreeEdgeTableList(&(*list)->tables);
        Mem_Free(*list, sizeof(LayerEdgeTables));
        *list = next;
    }
}

namespace {

// The table of the walk's current polygon: its placed outline and voids; null when memory ran
// out (a polygon without vertices gives a table without spans only when it has a vertex).
EdgeTable* tableOfWalk(Workspace* w, ObjWalk* k, int32_t pixelSize, RasSizeAdjust adjust)
{
    RasPointArray ring;
    EdgeBuild e;
    e.w = w;
    e.adjust = adjust;
    bool ok = RasPoints_FromWalk(&ring, k, false) && ring.count > 0;
    ok = ok && beginTable(&e, RasRing{ring.items, ring.count}, pixelSize);
    ObjHit sub{};
    for (int r = ok ? Walk_ObjSubPolyFirst(w, k, &sub) : kWalkEnd; ok && r == kWalkFound;
         r = Walk_ObjSubPolyNext(w, k, &sub)) {
        ok = RasPoints_FromWalk(&ring, k, true) && addVoid(&e, RasRing{ring.items, ring.count});
    }
    RasPoints_Release(&ring);
    return finishTable(&e, ok);
}

} // namespace

namespace {

using WalkFirst = int (*)(Workspace*, Layer*, ObjWalk**, ObjHit*);
using WalkNext = int (*)(Workspace*, ObjWalk*, ObjHit*);

int buildTables(Workspace* w, Layer* layer, int32_t pixelSize, RasSizeAdjust adjust, EdgeTable** list,
                int32_t* objectCount, WalkFirst first, WalkNext next)
{
    if (!list)
        return kRasNoMemory;
    ObjWalk* k = nullptr;
    ObjHit hit{};
    int32_t count = 0;
    int r = first(w, layer, &k, &hit);
    for (; r == kWalkFound; r = next(w, k, &hit)) {
        ++count;
        if (hit.kind != 32 || hit.polyType != 0)
            continue;
        EdgeTable* t = tableOfWalk(w, k, pixelSize, adjust);
        if (!t) {
            Walk_ObjFree(k);
            Ras_FreeEdgeTableList(list);
            return kRasNoMemory;
        }
        t->next = *list;
        *list = t;
    }
    if (objectCount)
        *objectCount = count;
    if (r == kWalkNoMemory) {
        Ras_FreeEdgeTableList(list);
        return kRasNoMemory;
    }
    return kRasOk;
}

} // namespace

int Ras_BuildEdgeTables(Workspace* w, Layer* layer, int32_t pixelSize, RasSizeAdjust adjust, EdgeTable** list,
                        int32_t* objectCount)
{
    return buildTables(w, layer, pixelSize, adjust, list, objectCount, Walk_ObjFirst, Walk_ObjNext);
}

int Ras_BuildPanelEdgeTables(Workspace* w, Layer* layer, int32_t pixelSize, RasSizeAdjust adjust,
                             EdgeTable** list, int32_t* objectCount)
{
    return buildTables(w, layer, pixelSize, adjust, list, objectCount, Walk_ObjFirstPanel, Walk_ObjNextPanel);
}
