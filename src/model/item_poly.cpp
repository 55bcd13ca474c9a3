// What the design model needs of polygon work on its own items: point containment with voids,
// orientation, closing outlines and adding polygons that are valid.
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item_ops.h"

int Item_PointInPolygonItem(int32_t x, int32_t y, const Item* polygon)
{
    if (Item_GetKind(polygon) != kItemPolygon || !Geom_PointInPolygon(x, y, polygon->poly.outline))
        return 0;
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        if (Geom_PointInPolygon(x, y, Item_GetVertices(v)))
            return 0;
    return 1;
}

int Item_OutlineOrientation(const SList* outline)
{
    __int128 twice = 0;
    for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v) ? Vtx_Next(v) : Vtx_First(outline);
        twice += static_cast<__int128>(v->x) * n->y - static_cast<__int128>(n->x) * v->y;
    }
    // The signed area is half of the sum: a magnitude of at most 1 has no orientation.
    if (twice >= -2 && twice <= 2)
        return 0;
    return twice > 0 ? -1 : 1;
}

int Item_CloseVertexList(SList* list)
{
    if (!list || list->count <= 2)
        return 0;
    Vertex* first = Vtx_First(list);
    Vertex* last = Vtx_Last(list);
    if (Geom_PointsNear(first->x, first->y, last->x, last->y, 1))
        Vtx_SetPoint(last, first->x, first->y);
    else
        Vtx_AppendExtend(list, first->x, first->y, 0);
    return 1;
}

namespace {

// An empty outline is refused without being freed by the constructor; it is freed here.
bool refuseEmpty(SList* outline)
{
    if (!outline || outline->count > 0)
        return !outline;
    Vtx_FreeList(outline, 1);
    return true;
}

} // namespace

Item* Item_AddPolygonIfValid(Workspace* w, SList* list, SList* outline, const DrawAttr* attr, int32_t option)
{
    if (refuseEmpty(outline))
        return nullptr;
    Item* item = Item_NewPolygon(outline, attr, option, kPolyPlain);
    if (item)
        Item_AppendUndo(w, list, item);
    return item;
}

Item* Item_AddPolygonNoUndoIfValid(SList* list, SList* outline, const DrawAttr* attr, int32_t option)
{
    if (refuseEmpty(outline))
        return nullptr;
    return Item_AddPolygon(list, outline, attr, option, kPolyPlain);
}
