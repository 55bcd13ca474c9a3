// The plane areas of a negative plane layer, computed by the analysis database: the plane's
// drawn data merged and grown there, inverted within its extents, the plated holes of its drill
// layers added back as copper.
#include "analysis/fab_fill.h"
#include "analysis/fab_regions.h"
#include "analysis/internal/fab_shapes.h"
#include "analysis/fab_db.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "walk/ext_design.h"

namespace {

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

// The plane's copper objects, so that each computation starts from the design's data alone.
void clearPlane(Layer* plane)
{
    if (FabSection* s = Fab_DefaultSection())
        s->DeleteLayType(Fab_LayerNumber(plane), 1);
}

} // namespace

SList* Fab_PlaneAreas(FabDb* db, Layer* plane, Layer* thruDrill, Layer* spanDrill, const char* progressText)
{
    Workspace* w = Fab_DbWorkspace(db);
    Box box{};
    if (!w || !plane || !Fab_DefaultSection() || !Ext_OfDesign(w, &box) || box.xmin > box.xmax || box.ymin > box.ymax)
        return nullptr;
    // Within one database the plane's drawn data and the design's extents are what they were
    // when the areas were last computed unless either changed; the areas are then copied again.
    if (const SList* kept = Fab_DbCachedPlane(db, plane, box))
        return copyOf(w, kept);
    clearPlane(plane);
    SList* items = Fab_NetLayerArea(w, plane, thruDrill, spanDrill, progressText, 0);
    clearPlane(plane);
    Fab_DbKeepPlane(db, plane, box, copyOf(w, items));
    return items;
}
