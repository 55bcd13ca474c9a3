// The plane areas of a negative plane layer for the stand-in analysis database: the design's
// extents less everything drawn on the plane.
#include "analysis/fab_regions.h"
#include "analysis/internal/fab_shapes.h"
#include "apertures/ap_fab.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "walk/ext_design.h"

namespace {

PEGeom computeAreas(Workspace* w, Layer* plane, const Box& box)
{
    PEGeom drawn = KyvexPE_NewPEList();
    Fab_CollectShapes(w, plane, [&](PEGeom g, const void*, bool) { KyvexPE_AddGeom(drawn, g); });
    PEGeom plate = KyvexPE_NewPEList();
    KyvexPE_AddRect(plate, box.xmin, box.ymin, box.xmax, box.ymax, 0, 0, 1, 1);
    // The list of drawn shapes is read as their union: one boolean cuts them all.
    PEGeom areas = KyvexPE_GetListSize(drawn) == 0 ? KyvexPE_Merge(plate, 0) : KyvexPE_Subtract(plate, drawn);
    KyvexPE_DeleteGeom(drawn);
    KyvexPE_DeleteGeom(plate);
    return areas;
}

// A copy of plane-area polygons, entered nowhere; null for none.
SList* copyOf(Workspace* w, const SList* items)
{
    if (!items)
        return nullptr;
    SList* copy = nullptr;
    Item_CopyListNoUndo(w, items, &copy);
    if (copy && copy->count == 0) {
        Item_FreeList(copy);
        return nullptr;
    }
    return copy;
}

} // namespace

SList* Fab_PlaneAreas(FabDb* db, Layer* plane, const char*)
{
    Workspace* w = Fab_DbWorkspace(db);
    Box box{};
    if (!w || !plane || !Ext_OfDesign(w, &box) || box.xmin > box.xmax || box.ymin > box.ymax)
        return nullptr;
    // Within one database the plane's drawn data and the design's extents are what they were
    // when the areas were last computed unless either changed; the areas are then copied again.
    if (const SList* kept = Fab_DbCachedPlane(db, plane, box))
        return copyOf(w, kept);
    PEGeom areas = computeAreas(w, plane, box);
    SList* items = Fab_GeomToItems(areas, 0);
    KyvexPE_DeleteGeom(areas);
    for (Item* item = Item_First(items); item; item = item->next) {
        item->poly.polyType = kPolyType2;
        Item_SetLayerDeep(item, plane);
    }
    Fab_DbKeepPlane(db, plane, box, copyOf(w, items));
    return items;
}
