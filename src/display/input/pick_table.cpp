// The pick table, the find state and the window test of layer objects.
#include "app/core/app_workspace.h"
#include "app/dispatch/cmd_hooks.h"
#include "display/input/pick.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/vertex.h"

namespace {

// One record shared by all window tests. Each Pick_ItemWindowTest overwrites it, so it has to be
// read before the next item is tested.
PickHit g_hit{};

void setHit(GeomPoint a, GeomPoint b) { g_hit = PickHit{a.x, a.y, b.x, b.y}; }

// STAND-IN: the finders of markers, test points, fixture items, pins, component items, NC data,
// panel images and symbol items are not built yet; their rows find nothing and say so once.
SelItem* notBuiltFind(Workspace*, Box, PickFilter*)
{
    Cmd_StandIn("pick finders of markers, fixtures, pins, component items, NC, panel, symbols");
    return nullptr;
}

// For kinds that cannot be collected in a window: unlike notBuiltCollect it reports nothing, it
// just adds no items.
int noCollect(Workspace*, Box, int, int, PickFilter*, SelList*) { return 0; }

int notBuiltCollect(Workspace*, Box, int, int, PickFilter*, SelList*)
{
    Cmd_StandIn("pick collectors of markers, fixtures, pins, component items, NC, panel, symbols");
    return 0;
}

// The row order is the search order, not the numeric order of the kinds. Pick_Table hands out a
// bare pointer without a length, so the row of kind 0 must stay last.
const PickKindEntry kTable[] = {
    {38, notBuiltFind, noCollect},
    {39, notBuiltFind, noCollect},
    {40, notBuiltFind, notBuiltCollect},
    {36, notBuiltFind, noCollect},
    {42, notBuiltFind, noCollect},
    {43, notBuiltFind, noCollect},
    {37, notBuiltFind, notBuiltCollect},
    {41, notBuiltFind, notBuiltCollect},
    {44, notBuiltFind, notBuiltCollect},
    {kPickPad, Pick_FindPad, Pick_CollectPads},
    {kPickNetPad, Pick_FindNetPad, Pick_CollectNetPads},
    {30, notBuiltFind, notBuiltCollect},
    {kPickVia, Pick_FindVia, Pick_CollectVias},
    {kPickNetVia, Pick_FindNetVia, Pick_CollectNetVias},
    {23, notBuiltFind, notBuiltCollect},
    {26, notBuiltFind, notBuiltCollect},
    {15, Pick_FindVertex, Pick_CollectVertices},
    {19, Pick_FindVoidVertex, Pick_CollectVoidVertices},
    {18, Pick_FindOutlineVertex, Pick_CollectOutlineVertices},
    {16, Pick_FindSegment, Pick_CollectSegments},
    {21, Pick_FindVoidSegment, noCollect},
    {20, Pick_FindOutlineSegment, noCollect},
    {kPickObject, Pick_FindObject, Pick_CollectObjects},
    {kPickNetObject, Pick_FindNetObject, Pick_CollectNetObjects},
    {29, notBuiltFind, notBuiltCollect},
    {kPickNet, Pick_FindNet, Pick_CollectNets},
    {27, notBuiltFind, notBuiltCollect},
    {28, notBuiltFind, notBuiltCollect},
    {kPickComponent, Pick_FindComponent, Pick_CollectComponents},
    {56, notBuiltFind, notBuiltCollect},
    {45, notBuiltFind, notBuiltCollect},
    {67, notBuiltFind, notBuiltCollect},
    {68, notBuiltFind, notBuiltCollect},
    {69, notBuiltFind, notBuiltCollect},
    {70, notBuiltFind, notBuiltCollect},
    {0, nullptr, nullptr},
};

// Tests the centre line only; the pen width plays no part here. A vertex inside the box is
// preferred over a crossing segment, so the recorded hit is a single point where possible.
int lineTouches(const Item* item, Box box)
{
    const Vertex* v = Vtx_First(item->line.vertices);
    if (!v)
        return 0;
    if (Geom_PointInBox(v->x, v->y, box)) {
        setHit(GeomPoint{v->x, v->y}, GeomPoint{v->x, v->y});
        return 1;
    }
    for (const Vertex* n = Vtx_Next(v); n; v = n, n = Vtx_Next(n)) {
        if (Geom_PointInBox(n->x, n->y, box)) {
            setHit(GeomPoint{n->x, n->y}, GeomPoint{n->x, n->y});
            return 1;
        }
        // Reached only when neither end lies in the box. With a box from 0 to 10 both ways, the
        // segment (-5, 5) to (15, 5) has both ends outside but passes through, and both ends are
        // recorded.
        if (Geom_SegmentCrossesRect(v->x, v->y, n->x, n->y, box)) {
            setHit(GeomPoint{v->x, v->y}, GeomPoint{n->x, n->y});
            return 1;
        }
    }
    return 0;
}

int arcTouches(const Item* item, Box box)
{
    const ItemArcTail& a = item->arc;
    GeomPoint c{a.cx, a.cy}, s{a.sx, a.sy}, e{a.ex, a.ey};
    // An end inside the box settles the test without intersecting; when both ends are inside, the
    // start is recorded.
    if (Geom_PointInBox(s.x, s.y, box) || Geom_PointInBox(e.x, e.y, box)) {
        GeomPoint p = Geom_PointInBox(s.x, s.y, box) ? s : e;
        setHit(p, p);
        return 1;
    }
    SList* crossings = Geom_IntersectBoxArc(box, c, s, e);
    const Vertex* first = Vtx_First(crossings);
    const Vertex* last = Vtx_Last(crossings);
    int touches = first ? 1 : 0;
    // With a single crossing, first and last are the same vertex and the hit is one point twice.
    // The coordinates are copied here because the list is freed below.
    if (first)
        setHit(GeomPoint{first->x, first->y}, GeomPoint{last->x, last->y});
    Vtx_FreeList(crossings, 1);
    return touches;
}

// Walks neighbouring vertices only and adds no edge from the last back to the first, so a closing
// edge is tested only when the list repeats its first vertex at the end.
int outlineCrossesBox(const SList* outline, Box box)
{
    const Vertex* v = Vtx_First(outline);
    for (const Vertex* n = v ? Vtx_Next(v) : nullptr; n; v = n, n = Vtx_Next(n))
        if (Geom_SegmentMeetsBox(v->x, v->y, n->x, n->y, box))
            return 1;
    return 0;
}

// All four corners inside and no edge crossing.
int boxInsideOutline(const SList* outline, Box box)
{
    GeomPoint c[5];
    Geom_BoxCornerPoints(box, c);
    for (int i = 0; i < 4; ++i)
        if (!Geom_PointInPolygon(c[i].x, c[i].y, outline))
            return 0;
    // Corners alone do not prove containment: a notch of a concave outline can reach into the box
    // between two corners.
    return outlineCrossesBox(outline, box) ? 0 : 1;
}

// Works from the outside in: outline, interior, then voids. Take a polygon from 0 to 100 with a
// void from 40 to 60, both ways. A box from 10 to 20 touches the interior, one from 35 to 45
// crosses the void's edge and touches, and one from 45 to 55 lies in the void and does not.
int polygonTouches(const Item* item, Box box)
{
    if (outlineCrossesBox(item->poly.outline, box))
        return 1;
    // The extents may overlap while the box lies beside the shape, for example in a notch.
    if (!boxInsideOutline(item->poly.outline, box))
        return 0;
    for (const Item* v = Item_First(item->poly.voids); v; v = v->next) {
        if (outlineCrossesBox(v->poly.outline, box))
            return 1;
        if (boxInsideOutline(v->poly.outline, box))
            return 0;
    }
    return 1;
}

int shapeTouches(const Item* item, Box box)
{
    switch (item->kind & kItemKindMask) {
    case kItemRect:
    case kItemText:
        // The caller has already found the extents overlapping the box, and for these kinds that
        // is taken as touching.
        return 1;
    case kItemLine:
        return lineTouches(item, box);
    case kItemArc:
        return arcTouches(item, box);
    case kItemCircle:
        // A filled circle is tested as a disc, an unfilled one by its line, so a small box around
        // the centre touches only the filled one.
        return item->fill ? Geom_BoxTouchesDisc(box, item->circle.cx, item->circle.cy, item->circle.radius)
                          : Geom_BoxMeetsCircle(box, item->circle.cx, item->circle.cy, item->circle.radius);
    case kItemPolygon:
        return polygonTouches(item, box);
    default:
        // Marks an unknown kind, which Pick_ItemWindowTest turns into no match whatever the flags
        // say.
        return -1;
    }
}

} // namespace

const PickKindEntry* Pick_Table() { return kTable; }

PickHit Pick_LastHit() { return g_hit; }

// The cleared state has kind 0, which Pick_StateAllows accepts for any kind.
void Pick_ClearFindState(PickFindState* s)
{
    if (s)
        *s = PickFindState{};
}

SelItem* Pick_FindInLayerEditors(Workspace* w, Box box, PickFilter* f, int kind, PickWalkFn walk)
{
    if (!f)
        return nullptr;
    bool layerEditor = Pick_IsLayerEditor(w);
    // STAND-IN: the item lists of the part, custom-aperture, panel and symbol editors are not
    // searched yet (net objects exist in the layer editors only).
    if (!layerEditor && kind != kPickNetObject)
        Cmd_StandIn("finding layer objects and vertices outside the layer editors");
    // A refused call also clears the state. If it holds kind 35 and kind 11 is asked for, this
    // call answers null and a second call for 11 searches from the start.
    if (!layerEditor || !Pick_StateAllows(&f->iteration, kind)) {
        Pick_ClearFindState(&f->iteration);
        return nullptr;
    }
    return walk(w, box, f, kind);
}

int Pick_StateAllows(const PickFindState* s, int kind) { return s && (s->kind == 0 || s->kind == kind) ? 1 : 0; }

int Pick_IsLayerEditor(Workspace* w)
{
    if (!w)
        return 0;
    // Only the low three bits select the editor, so a mode word of 11 counts as 3.
    int m = w->editorMode & 7;
    // STAND-IN: the NC editor entered from the panel editor is not told apart yet; mode 5 counts
    // as a layer editor.
    return m == kEditorCam || m == 3 || m == 4 || m == 5 ? 1 : 0;
}

// Decides only for items that are neither wholly inside the window nor clear of it. With outside
// and crossing both set the item always counts, since part of it may lie outside; with outside
// alone it counts only if its shape misses the window.
int Pick_WindowDecision(int outside, int crossing, int touches)
{
    if (outside)
        return crossing ? 1 : (touches ? 0 : 1);
    return crossing && touches ? 1 : 0;
}

int Pick_ItemWindowTest(Workspace* w, const Item* item, Box box, int crossing, int outside)
{
    // Reset before any early return, so an item settled by its extents alone leaves an all-zero
    // hit, even a LINE wholly inside the window.
    g_hit = PickHit{};
    if (!item)
        return 0;
    Box e{};
    Item_Extents(&e, w, item);
    if (!Geom_BoxesOverlap(e, box))
        return outside ? 1 : 0;
    // Full containment is settled before the shape test and ignores crossing. With a window from 0
    // to 100, extents from 10 to 20 give 1 normally and 0 when outside is set.
    if (Geom_BoxInBox(e, box) == 1)
        return outside ? 0 : 1;
    int touches = shapeTouches(item, box);
    if (touches < 0)
        return 0;
    return Pick_WindowDecision(outside, crossing, touches);
}

int Pick_ItemInWindow(Workspace* w, const Item* item, Box box, int crossing)
{
    return Pick_ItemWindowTest(w, item, box, crossing, 0);
}

int Pick_VoidTouchesWindow(const Item* voidItem, Box box)
{
    if (!voidItem)
        return 0;
    // A box wholly within the void counts as touching it, whereas polygonTouches treats such a box
    // as missing the polygon.
    return outlineCrossesBox(voidItem->poly.outline, box) || boxInsideOutline(voidItem->poly.outline, box) ? 1 : 0;
}
