/*
 * Passes design items to the plain geometry routines and turns a box into a new polygon item.
 * Polygon items are read through their outline lists and boxes. The inflated variant grows its box
 * and hands it on, so both box functions add items by one path.
 */
#include "model/geom_item.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/geom_trapezoid.h"
#include "model/item_ops.h"
#include "model/layer.h"

int Geom_PolygonItemInside(const Item* a, const Item* b)
{
    if (Item_GetKind(a) != kItemPolygon || Item_GetKind(b) != kItemPolygon)
        return 0;
    // The box test spares the outline comparison for pairs that cannot nest this way.
    if (Geom_BoxInBox(b->box, a->box) != 1)
        return 0;
    return Geom_PolygonRelation(a->poly.outline, b->poly.outline, a->box, b->box);
}

void Geom_AddBoxOutline(Workspace* w, Box box, int32_t layerNumber)
{
    if (!w || !w->drawAttr)
        return;
    SList* outline = Node_NewList();
    // The fifth corner repeats the first, which closes the outline.
    const GeomPoint corners[5] = {
        {box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax}, {box.xmin, box.ymin}};
    for (const GeomPoint& p : corners)
        Vtx_Append(outline, p.x, p.y, 1);
    // The user's attribute on the layer named: the user's own stays as it is.
    DrawAttr attr = *w->drawAttr;
    attr.layer = Layer_GetOrActive(w, nullptr, layerNumber);
    // The reference is entered only when an item comes back, under the item's own layer.
    if (Item* item = Item_AddPolygonIfValid(w, Dsn_Items(w), outline, &attr, 0))
        item->refLink = Item_EnterRef(w, item, item->layer, nullptr);
}

void Geom_AddBoxOutlineInflated(Workspace* w, int32_t layerNumber, int32_t margin, Box box)
{
    Geom_InflateBox(&box, margin, margin);
    Geom_AddBoxOutline(w, box, layerNumber);
}

SList* Geom_TrapezoidsOfPolygon(const Item* polygon)
{
    if (!Item_IsPlainPolygon(polygon))
        return nullptr;
    // One slot for the outline and one per void: two voids give 3.
    int count = 1 + (polygon->poly.voids ? polygon->poly.voids->count : 0);
    auto* outlines = static_cast<const SList**>(Mem_Alloc(count * static_cast<int>(sizeof(SList*))));
    int n = 0;
    outlines[n++] = polygon->poly.outline;
    for (const Item* v = Item_First(polygon->poly.voids); v && n < count; v = v->next)
        outlines[n++] = v->poly.outline;
    SList* result = Geom_TrapezoidsOfOutlines(outlines, n);
    // Only the pointer array is freed, with its allocated size; the outlines still belong to the
    // polygon.
    Mem_Free(outlines, count * static_cast<int>(sizeof(SList*)));
    return result;
}
