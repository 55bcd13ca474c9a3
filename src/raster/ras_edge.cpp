#include "raster/ras_edge.h"

#include <algorithm>
#include <cstring>

#include "core/mem_alloc.h"
#include "dispatch/cmd_services.h"
#include "raster/internal/ras_array.h"
#include "raster/internal/ras_points.h"
#include "raster/ras_mask.h"
#include "model/vertex.h"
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

// A table under construction: the record with its empty rows and the crossings gathered so far.
struct EdgeBuild {
    EdgeTable* table = nullptr;
    CrossingArray crossings;
    int32_t pixelSize = 0;
};

bool beginTable(EdgeBuild* e, RasRing outline, int32_t pixelSize)
{
    if (pixelSize <= 0 || !outline.points || outline.count <= 0)
        return false;
    Box box = ringBox(outline);
    int64_t rows = Ras_RoundDiv(int64_t(box.ymax) - box.ymin, pixelSize);
    if (rows + 1 > kRasMaxSide)
        return false;
    auto* t = static_cast<EdgeTable*>(Mem_TryAlloc(sizeof(EdgeTable)));
    if (!t)
        return false;
    *t = EdgeTable{nullptr, box.xmin, box.ymin, box, int32_t(rows), nullptr};
    t->rows = static_cast<RasSpan**>(Mem_TryAlloc(rowTableBytes(t)));
    if (!t->rows) {
        Mem_Free(t, sizeof(EdgeTable));
        return false;
    }
    std::fill(t->rows, t->rows + t->rowCount + 1, nullptr);
    e->table = t;
    e->pixelSize = pixelSize;
    e->crossings.rowCount = t->rowCount;
    return addWorldRing(&e->crossings, outline, t->originX, t->originY, pixelSize);
}

bool addVoid(EdgeBuild* e, RasRing ring)
{
    return addWorldRing(&e->crossings, ring, e->table->originX, e->table->originY, e->pixelSize);
}

// Pairs the crossings; frees everything and answers null when any step failed.
EdgeTable* finishTable(EdgeBuild* e, bool ok)
{
    EdgeTable* t = e->table;
    ok = ok && t && pairUp(t, &e->crossings);
    e->crossings.release();
    if (!ok && t) {
        Ras_FreeEdgeTable(t);
        Mem_Free(t, sizeof(EdgeTable));
        t = nullptr;
    }
    e->table = nullptr;
    return t;
}

} // namespace

EdgeTable* Ras_NewEdgeTable(RasRing outline, const RasRing* voids, int32_t voidCount, int32_t pixelSize)
{
    EdgeBuild e;
    bool ok = beginTable(&e, outline, pixelSize);
    for (int32_t v = 0; ok && v < voidCount; ++v)
        ok = addVoid(&e, voids[v]);
    return finishTable(&e, ok);
}

EdgeTable* Ras_NewEdgeTableFromLists(const SList* outline, const SList* const* voids, int32_t voidCount,
                                     int32_t pixelSize)
{
    RasPointArray ring;
    EdgeBuild e;
    bool ok = RasPoints_FromList(&ring, outline) && beginTable(&e, RasRing{ring.items, ring.count}, pixelSize);
    for (int32_t v = 0; ok && v < voidCount; ++v)
        ok = RasPoints_FromList(&ring, voids[v]) && addVoid(&e, RasRing{ring.items, ring.count});
    RasPoints_Release(&ring);
    return finishTable(&e, ok);
}

void Ras_FillEdgeTable(RasterBitmap* b, const EdgeTable* t, int value)
{
    if (!Ras_IsValid(b) || !t)
        return;
    // STAND-IN: with the bitmap's size adjustment on, outlines should be offset by half its delta
    // before they are scanned (Outline_Offset can do it), but a table is built once per layer and
    // pixel size for every bitmap it fills, without knowing their adjustment; until tables carry
    // the adjustment they were built with, polygons keep their drawn size and the gap is reported.
    if (Ras_SizeAdjustActive(b))
        Svc_StandIn("size adjustment of polygon outlines in edge tables (no outline offsetting yet)");
    if (t->box.xmin > b->xmax || t->box.xmax < b->xmin || t->box.ymin > b->ymax || t->box.ymax < b->ymin)
        return;
    RasPoint o = Ras_WorldToPixel(b, t->originX, t->originY);
    Ras_StampRows(b, t->rows, t->rowCount, o.x, o.y, value);
}

void Ras_FillEdgeTables(RasterBitmap* b, const EdgeTable* list, int value)
{
    for (const EdgeTable* t = list; t; t = t->next)
        Ras_FillEdgeTable(b, t, value);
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
EdgeTable* tableOfWalk(Workspace* w, ObjWalk* k, int32_t pixelSize)
{
    RasPointArray ring;
    EdgeBuild e;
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

int buildTables(Workspace* w, Layer* layer, int32_t pixelSize, EdgeTable** list, int32_t* objectCount,
                WalkFirst first, WalkNext next)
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
        EdgeTable* t = tableOfWalk(w, k, pixelSize);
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

int Ras_BuildEdgeTables(Workspace* w, Layer* layer, int32_t pixelSize, EdgeTable** list, int32_t* objectCount)
{
    return buildTables(w, layer, pixelSize, list, objectCount, Walk_ObjFirst, Walk_ObjNext);
}

int Ras_BuildPanelEdgeTables(Workspace* w, Layer* layer, int32_t pixelSize, EdgeTable** list, int32_t* objectCount)
{
    return buildTables(w, layer, pixelSize, list, objectCount, Walk_ObjFirstPanel, Walk_ObjNextPanel);
}
