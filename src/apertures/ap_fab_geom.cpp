// STAND-IN analysis geometries and geometry lists over the polygon engine (see ap_fab_geom.h).
#include "apertures/ap_fab_geom.h"

#include <algorithm>

#include "core/mem_alloc.h"
#include "apertures/ap_fab.h"
#include "model/aperture_base.h"
#include "model/list.h"
#include "model/model_services.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

constexpr int kEntrySize = static_cast<int>(sizeof(FabGeomEntry));
constexpr int kListSize = static_cast<int>(sizeof(SList));

// Areas run clockwise whichever way they were built; the engine reads a reversed outline as a cut.
PEGeom solid(PEGeom g)
{
    if (g && KyvexPE_PolyDirection(g) == -1)
        KyvexPE_Reverse(g);
    return g;
}

// The single member a list builder made, taken out of its list; the list itself when it holds
// more; null (list deleted) when it holds none.
PEGeom unwrap(PEGeom list)
{
    if (!list)
        return nullptr;
    int32_t n = KyvexPE_GetListSize(list);
    if (n > 1)
        return list;
    PEGeom g = n == 1 ? KyvexPE_FirstGeom(list) : nullptr;
    if (g)
        KyvexPE_Remove(list, g);
    KyvexPE_DeleteGeom(list);
    return g;
}

// Closes what a shape builder made: an area (clockwise polygon) or, unfilled, its closed outline.
// Fewer than three distinct points enclose nothing: null.
PEGeom finish(PEGeom g, int filled)
{
    if (!g)
        return nullptr;
    KyvexPE_ClosePoly(g);
    int32_t n = 0;
    for (PEVertex v = KyvexPE_FirstVtx(g); v; v = KyvexPE_NextVtx(v))
        ++n;
    if (n < 3) {
        KyvexPE_DeleteGeom(g);
        return nullptr;
    }
    if (filled)
        return solid(g);
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_Join(line, g, 1);
    KyvexPE_ClosePoly(line);
    return line;
}

// A corner of a rounded rectangle: a clockwise quarter arc from s to e about c, or the corner
// point itself.
void corner(PEGeom g, bool round, int32_t r, GeomPoint c, GeomPoint s, GeomPoint e, GeomPoint sharp)
{
    if (round && r > 0)
        KyvexPE_AddArcToLine(g, c.x, c.y, r, s.x, s.y, e.x, e.y, 1);
    else
        KyvexPE_AddVtx(g, sharp.x, sharp.y);
}

void releaseCache(Aperture*, SList* list) { Fab_GeomListDelete(&list); }

} // namespace

void Fab_RegisterModelServices()
{
    Model_Services().releaseCachedObject = releaseCache;
    Model_Services().itemsToGeomList = Fab_ItemsToGeomList;
}

SList* SList_New()
{
    auto* list = static_cast<SList*>(Mem_TryAlloc(kListSize));
    if (list)
        *list = SList{nullptr, nullptr, 0};
    return list;
}

int Fab_GeomListAdd(SList* list, PEGeom g)
{
    if (!list || !g)
        return 0;
    auto* entry = static_cast<FabGeomEntry*>(Mem_TryAlloc(kEntrySize));
    if (!entry)
        return 0;
    *entry = FabGeomEntry{nullptr, g};
    if (list->tail)
        static_cast<FabGeomEntry*>(list->tail)->next = entry;
    else
        list->head = entry;
    list->tail = entry;
    ++list->count;
    return 1;
}

void Fab_GeomListDelete(SList** list)
{
    if (!list || !*list)
        return;
    auto* entry = static_cast<FabGeomEntry*>((*list)->head);
    while (entry) {
        FabGeomEntry* next = entry->next;
        Fab_DeleteGeom(entry->geom);
        Mem_Free(entry, kEntrySize);
        entry = next;
    }
    Mem_Free(*list, kListSize);
    *list = nullptr;
}

const FabGeomEntry* Fab_GeomListFirst(const SList* list)
{
    return list ? static_cast<const FabGeomEntry*>(list->head) : nullptr;
}

int Fab_GeomListContains(const SList* list, int32_t x, int32_t y)
{
    for (const FabGeomEntry* e = Fab_GeomListFirst(list); e; e = e->next)
        if (KyvexPE_PtInPolys(e->geom, x, y))
            return 1;
    return 0;
}

SList* Fab_GeomListOf(PEGeom g)
{
    SList* list = g ? SList_New() : nullptr;
    if (!Fab_GeomListAdd(list, g)) {
        Fab_DeleteGeom(g);
        Fab_GeomListDelete(&list);
    }
    return list;
}

SList* Fab_ItemsToGeomList(const SList* items) { return Fab_GeomListOf(Fab_ItemsToGeom(items)); }

PEGeom Fab_NewRingGeom(int32_t cx, int32_t cy, int32_t radius, int32_t width, int sign)
{
    if (radius < 1 || width < 0)
        return nullptr;
    PEGeom g = nullptr;
    if (width == 0) {
        g = KyvexPE_NewPECircle(cs_POINTREC{cx, cy}, radius, 1);
    } else {
        PEGeom l = KyvexPE_NewPEList();
        KyvexPE_AddCircle(l, cx, cy, radius, width, 0);
        g = unwrap(l);
    }
    if (g && !sign)
        KyvexPE_Reverse(g);
    return g;
}

PEGeom Fab_NewSegmentGeom(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width)
{
    if (width < 1)
        return nullptr;
    if (x1 == x2 && y1 == y2)
        return width / 2 >= 1 ? KyvexPE_NewPECircle(cs_POINTREC{x1, y1}, width / 2, 1) : nullptr;
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_AddVtx(line, x1, y1);
    KyvexPE_AddVtx(line, x2, y2);
    PEGeom l = KyvexPE_NewPEList();
    KyvexPE_LineToPoly(l, line, width, 4);
    KyvexPE_DeleteGeom(line);
    return unwrap(l);
}

PEGeom Fab_NewArcGeom(int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t radius,
                      int flag, int32_t width)
{
    if (radius < 1 || width < 1)
        return nullptr;
    PEGeom l = KyvexPE_NewPEList();
    if (flag == 1)
        KyvexPE_AddArc(l, cx, cy, radius, ex, ey, sx, sy, width);
    else
        KyvexPE_AddArc(l, cx, cy, radius, sx, sy, ex, ey, width);
    return unwrap(l);
}

PEGeom Fab_NewPolyGeom(const GeomPoint* points, int count, int filled)
{
    if (!points || count < 3)
        return nullptr;
    PEGeom g = KyvexPE_NewPEPoly();
    for (int i = 0; i < count; ++i)
        KyvexPE_AddVtx(g, points[i].x, points[i].y);
    return finish(g, filled);
}

PEGeom Fab_NewBoxGeom(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, int filled)
{
    if (xmin >= xmax || ymin >= ymax)
        return nullptr;
    const GeomPoint corners[4] = {{xmin, ymax}, {xmax, ymax}, {xmax, ymin}, {xmin, ymin}};
    return Fab_NewPolyGeom(corners, 4, filled);
}

PEGeom Fab_NewBulletGeom(int32_t width, int32_t height, int filled)
{
    int32_t hw = width / 2;
    int32_t hh = height / 2;
    if (hw < 1 || hh < 1)
        return nullptr;
    int32_t k = hw - hh; // the centre of the round end
    PEGeom g = KyvexPE_NewPEPoly();
    KyvexPE_AddVtx(g, -hw, hh);
    KyvexPE_AddVtx(g, k, hh);
    KyvexPE_AddArcToLine(g, k, 0, hh, k, hh, k, -hh, 1);
    KyvexPE_AddVtx(g, -hw, -hh);
    return finish(g, filled);
}

PEGeom Fab_NewQuarterDiscGeom(int32_t radius, int filled, int sign)
{
    if (radius < 1)
        return nullptr;
    int32_t r = sign < 0 ? -radius : radius;
    PEGeom g = KyvexPE_NewPEPoly();
    KyvexPE_AddVtx(g, 0, 0);
    KyvexPE_AddVtx(g, r, 0);
    KyvexPE_AddArcToLine(g, 0, 0, radius, r, 0, 0, -r, 1);
    return finish(g, filled);
}

// Clockwise from the upper left corner.
PEGeom Fab_NewRoundedRectGeom(const Box& box, int32_t radius, int filled, int upperLeft, int lowerLeft,
                              int lowerRight, int upperRight)
{
    if (box.xmin >= box.xmax || box.ymin >= box.ymax)
        return nullptr;
    int64_t halfSmaller = std::min(static_cast<int64_t>(box.xmax) - box.xmin, static_cast<int64_t>(box.ymax) - box.ymin) / 2;
    int32_t r = static_cast<int32_t>(std::clamp<int64_t>(radius, 0, halfSmaller));
    int32_t l = box.xmin, t = box.ymax, rt = box.xmax, b = box.ymin;
    PEGeom g = KyvexPE_NewPEPoly();
    corner(g, upperLeft, r, {l + r, t - r}, {l, t - r}, {l + r, t}, {l, t});
    corner(g, upperRight, r, {rt - r, t - r}, {rt - r, t}, {rt, t - r}, {rt, t});
    corner(g, lowerRight, r, {rt - r, b + r}, {rt, b + r}, {rt - r, b}, {rt, b});
    corner(g, lowerLeft, r, {l + r, b + r}, {l + r, b}, {l, b + r}, {l, b});
    return finish(g, filled);
}

int Fab_SubtractGeom(PEGeom* a, PEGeom* b)
{
    if (!a || !*a || !b || !*b)
        return 0;
    PEGeom rest = KyvexPE_Subtract(*a, *b);
    if (!rest && KyvexPE_WasCancelled())
        return 0;
    KyvexPE_DeleteGeom(*a);
    *a = rest ? rest : KyvexPE_NewPEList();
    return 1;
}
