// Placed components: extents, the nodes derived from the part definition, and refreshing the
// components of a part after its definition changed.
#include <cmath>
#include <initializer_list>

#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"

namespace {

// Rotations within this many degrees of 0 or 360 keep the box's axes.
constexpr double kAxisTolerance = 0.001;

GeomPoint placed(const PlacedComp* c, int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    XfPoint_ComponentPointToWorld(c, &p);
    return p;
}

// The editing module fills the node transform at start-up; unfilled, the service reports itself
// and the copied nodes keep their apertures unturned.
void nodeTransform(Workspace* w, SList* nodes, int operation, double rotation, int mirror)
{
    Model_Services().transformNodeList(w, nodes, operation, rotation, mirror);
}

} // namespace

// Pins are counted as points at their placed positions, so pad sizes do not widen the box. The
// graphic items are asked only when there is no pin at all.
Box* Comp_Extents(Box* out, Workspace* w, const PlacedComp* c)
{
    if (!out)
        return out;
    Box box = kGeomEmptyBox;
    const PinList* pins = c ? c->pins : nullptr;
    for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next)
        Geom_BoxAddPoint(&box, placed(c, p->x, p->y));
    if (c && (!pins || !pins->first) && Item_First(c->items)) {
        // The items' extents go into the box as they are: unlike the pins they do not pass through
        // placed().
        Box items;
        Item_ListExtents(&items, w, 0, c->items);
        Geom_BoxUnion(&box, &items);
    }
    *out = Geom_MakeBox(GeomPoint{box.xmin, box.ymin}, GeomPoint{box.xmax, box.ymax});
    return out;
}

// Gives the upright box around an item whose extents are taken in part coordinates, after the
// component's mirror, rotation and location are applied. Answers 0 and leaves out untouched when
// an argument is null.
int Comp_RotatedBox(Workspace* w, const PlacedComp* c, const Item* item, Box* out)
{
    if (!c || !item || !out)
        return 0;
    Box e;
    Item_Extents(&e, w, item);
    double r = c->rotation;
    // Without a turn the edges stay parallel to the axes, mirrored or not, so two opposite corners
    // settle the box.
    if (std::fabs(r) <= kAxisTolerance || std::fabs(r - 360.0) <= kAxisTolerance) {
        *out = Geom_MakeBox(placed(c, e.xmin, e.ymax), placed(c, e.xmax, e.ymin));
        return 1;
    }
    // Any other angle, 90 included, needs all four corners. With anchor and location at 0,0 and a
    // rotation of 90, a box from 0,0 to 20,10 has its corners at 0,0, -10,0, -10,20 and 0,20,
    // which gives -10,0 to 0,20.
    Box box = kGeomEmptyBox;
    for (GeomPoint corner : {GeomPoint{e.xmin, e.ymin}, GeomPoint{e.xmin, e.ymax}, GeomPoint{e.xmax, e.ymax},
                             GeomPoint{e.xmax, e.ymin}})
        Geom_BoxAddPoint(&box, placed(c, corner.x, corner.y));
    *out = box;
    return 1;
}

// Empties the node list but keeps its header, and only for a component that shares its part's
// nodes; the nodes of other components cannot be derived again and stay. The tag pushed here must
// be popped on the way out.
void Comp_DropOwnNodes(Workspace* w, PlacedComp* c)
{
    Undo_PushTag(w, Undo_CurrentTag(w));
    if (Comp_SharesPartNodes(c) && Comp_HasOwnNodes(c))
        Node_DeleteAll(w, c->nodes, 1);
    Undo_PopTag(w);
}

void Comp_CopyPartNodes(Workspace* w, PlacedComp* c)
{
    Undo_PushTag(w, Undo_CurrentTag(w));
    if (Comp_SharesPartNodes(c)) {
        // The old copies go first, otherwise each call would add another set of the part's nodes.
        Comp_DropOwnNodes(w, c);
        Node_CopyList(w, c->nodes, Part_Nodes(c->part), 0);
    }
    Undo_PopTag(w);
}

// Run after the definition's nodes changed. Components without nodes of their own are passed over,
// as there is no copy to renew.
void Comp_RefreshPartNodes(Workspace* w, PartDef* part)
{
    CompList* list = Comp_DesignList(w);
    int axis = w && w->view ? w->view->editState.mirrorAxis : 1;
    for (PlacedComp* c = list ? list->head : nullptr; c; c = c->next) {
        if (c->part != part || !Comp_SharesPartNodes(c) || !Comp_HasOwnNodes(c))
            continue;
        // Starting from fresh copies in the part's own orientation keeps repeated refreshes from
        // adding one turn to the next.
        Comp_CopyPartNodes(w, c);
        if (c->rotation != 0.0)
            nodeTransform(w, c->nodes, 5, c->rotation, c->mirror);
        if (c->mirror != 0)
            nodeTransform(w, c->nodes, axis == 1 ? 6 : 7, c->rotation, c->mirror);
    }
}

// Swaps the contents and keeps the list header, so pointers to the header stay good. The source
// must be a different list, because the old items are deleted before the copying starts.
void Comp_ReplaceItems(Workspace* w, PlacedComp* c, const SList* items)
{
    if (!c || !c->items)
        return;
    Item_DeleteAll(w, c->items, 1);
    Item_CopyList(w, items, c->items);
}

void Comp_RefreshPartGraphics(Workspace* w, PartDef* part)
{
    const SList* graphics = Part_Graphic(part);
    // A part without a graphics list leaves its components as they are, while a list that is
    // present but empty clears their items.
    if (!graphics)
        return;
    CompList* list = Comp_DesignList(w);
    for (PlacedComp* c = list ? list->head : nullptr; c; c = c->next)
        if (c->part == part)
            Comp_ReplaceItems(w, c, graphics);
}
