// The analysis caches' geometry lists, and their shapes through the apertures' services table
// (see ap_fab_geom.h).
#include "apertures/ap_fab_geom.h"

#include "core/mem_alloc.h"
#include "apertures/ap_fab.h"
#include "apertures/ap_services.h"
#include "model/aperture_base.h"
#include "model/list.h"
#include "model/model_services.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

// Mem_Free takes the block size again, so each record must be released with the same constant it
// was allocated with.
constexpr int kEntrySize = static_cast<int>(sizeof(FabGeomEntry));
constexpr int kListSize = static_cast<int>(sizeof(SList));

// The list pointer arrives by value, so the nulling done by the delete reaches only this local
// copy; whoever holds the cached pointer has to clear it.
void releaseCache(Aperture*, SList* list) { ApFab_GeomListDelete(&list); }

} // namespace

void ApFab_RegisterModelServices()
{
    Model_Services().releaseCachedObject = releaseCache;
    Model_Services().itemsToGeomList = ApFab_ItemsToGeomList;
}

SList* SList_New()
{
    auto* list = static_cast<SList*>(Mem_TryAlloc(kListSize));
    // The block is raw memory: ApFab_GeomListAdd reads tail to tell an empty list from a filled
    // one, so the fields must be set before the list is handed out.
    if (list)
        *list = SList{nullptr, nullptr, 0};
    return list;
}

int ApFab_GeomListAdd(SList* list, PEGeom g)
{
    if (!list || !g)
        return 0;
    auto* entry = static_cast<FabGeomEntry*>(Mem_TryAlloc(kEntrySize));
    if (!entry)
        return 0;
    *entry = FabGeomEntry{nullptr, g};
    // A null tail means an empty list. The first add makes head and tail the same entry with count
    // 1; the second links behind that entry and moves only tail, so entries keep the order they
    // were added in.
    if (list->tail)
        static_cast<FabGeomEntry*>(list->tail)->next = entry;
    else
        list->head = entry;
    list->tail = entry;
    ++list->count;
    return 1;
}

void ApFab_GeomListDelete(SList** list)
{
    if (!list || !*list)
        return;
    auto* entry = static_cast<FabGeomEntry*>((*list)->head);
    while (entry) {
        // The successor is read before the entry is freed, because the link lives inside the block
        // being released.
        FabGeomEntry* next = entry->next;
        ApFab_DeleteGeom(entry->geom);
        Mem_Free(entry, kEntrySize);
        entry = next;
    }
    Mem_Free(*list, kListSize);
    *list = nullptr;
}

const FabGeomEntry* ApFab_GeomListFirst(const SList* list)
{
    return list ? static_cast<const FabGeomEntry*>(list->head) : nullptr;
}

int ApFab_GeomListContains(const SList* list, int32_t x, int32_t y)
{
    // A null list yields no first entry, so the answer is then 0; otherwise the walk stops at the
    // first geometry that holds the point.
    for (const FabGeomEntry* e = ApFab_GeomListFirst(list); e; e = e->next)
        if (KyvexPE_PtInPolys(e->geom, x, y))
            return 1;
    return 0;
}

SList* ApFab_GeomListOf(PEGeom g)
{
    // A null geometry makes no list, so a missing geometry, a missing list and a failed entry all
    // end in the one failed add below. The geometry is not in the list at that point, so deleting
    // both releases it once.
    SList* list = g ? SList_New() : nullptr;
    if (!ApFab_GeomListAdd(list, g)) {
        ApFab_DeleteGeom(g);
        ApFab_GeomListDelete(&list);
    }
    return list;
}

SList* ApFab_ItemsToGeomList(const SList* items) { return ApFab_GeomListOf(ApFab_ItemsToGeom(items)); }

PEGeom ApFab_NewRingGeom(int32_t cx, int32_t cy, int32_t radius, int32_t width, int sign)
{
    return Ap_Services().newRing(cx, cy, radius, width, sign);
}

PEGeom ApFab_NewSegmentGeom(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width)
{
    return Ap_Services().newSegment(x1, y1, x2, y2, width);
}

PEGeom ApFab_NewArcGeom(int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t radius,
                      int flag, int32_t width)
{
    return Ap_Services().newArc(cx, cy, sx, sy, ex, ey, radius, flag, width);
}

PEGeom ApFab_NewPolyGeom(const GeomPoint* points, int count, int filled)
{
    // The test counts entries, not distinct points: a closing copy of the first point is included
    // in count.
    return points && count >= 3 ? Ap_Services().newPolygon(points, count, filled) : nullptr;
}

PEGeom ApFab_NewBoxGeom(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, int filled)
{
    // The edges come in the order xmin, ymax, xmax, ymin. Equal or swapped edges give null, so the
    // corners below run clockwise from the upper left: 0, 50, 100, 0 gives (0,50), (100,50),
    // (100,0), (0,0).
    if (xmin >= xmax || ymin >= ymax)
        return nullptr;
    const GeomPoint corners[4] = {{xmin, ymax}, {xmax, ymax}, {xmax, ymin}, {xmin, ymin}};
    return ApFab_NewPolyGeom(corners, 4, filled);
}

PEGeom ApFab_NewBulletGeom(int32_t width, int32_t height, int filled)
{
    return Ap_Services().newBullet(width, height, filled);
}

PEGeom ApFab_NewQuarterDiscGeom(int32_t radius, int filled, int sign)
{
    return Ap_Services().newQuarterDisc(radius, filled, sign);
}

PEGeom ApFab_NewRoundedRectGeom(const Box& box, int32_t radius, int filled, int upperLeft, int lowerLeft,
                              int lowerRight, int upperRight)
{
    return Ap_Services().newRoundedRect(box, radius, filled, upperLeft, lowerLeft, lowerRight, upperRight);
}

int ApFab_SubtractGeom(PEGeom* a, PEGeom* b)
{
    // An empty side gives 0 without calling the service, so a null b is not treated as subtracting
    // nothing.
    return a && *a && b && *b ? Ap_Services().subtractArea(a, b) : 0;
}
