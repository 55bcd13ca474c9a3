// The pick table, the find state and the window test of layer objects.
#include "core/app_workspace.h"
#include "picking/internal/inp_state.h"
#include "picking/pick.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"

namespace {

// Fills the collect slot of kinds that a window pick does not gather. Pick_CollectInWindowEx calls
// the slot without a null test, so a row needs a function here; returning 0 leaves the list and
// the count as they were.
int noCollect(Workspace*, Box, int, int, PickFilter*, SelList*) { return 0; }

// Row order is pick priority: findFrom goes down the table and returns the first accepted
// candidate, so a pad is offered before the component it belongs to. A row's kind must be the one
// its find writes to the state, since rowOf uses it to resume. The row of kind 0 ends the loops
// over the table.
const PickKindEntry kTable[] = {
    {kPickMarker2, Pick_FindMarkerType2, noCollect},
    {kPickMarker3, Pick_FindMarkerType3, noCollect},
    {kPickMarker1, Pick_FindMarkerType1, Pick_CollectMarkersType1},
    {kPickMarker4, Pick_FindMarkerType4, noCollect},
    {kPickTopGrid, Pick_FindTopGridPoint, noCollect},
    {kPickBottomGrid, Pick_FindBottomGridPoint, noCollect},
    {kPickTestPoint, Pick_FindTestPoint, Pick_CollectTestPoints},
    {kPickProbe, Pick_FindProbe, Pick_CollectProbes},
    {kPickToolPin, Pick_FindToolPin, Pick_CollectToolPins},
    {kPickPad, Pick_FindPad, Pick_CollectPads},
    {kPickNetPad, Pick_FindNetPad, Pick_CollectNetPads},
    {kPickCompPad, Pick_FindComponentPad, Pick_CollectComponentPads},
    {kPickVia, Pick_FindVia, Pick_CollectVias},
    {kPickNetVia, Pick_FindNetVia, Pick_CollectNetVias},
    {kPickPin, Pick_FindPin, Pick_CollectPins},
    {kPickPartPin, Pick_FindPartPin, Pick_CollectPartPins},
    {15, Pick_FindVertex, Pick_CollectVertices},
    {19, Pick_FindVoidVertex, Pick_CollectVoidVertices},
    {18, Pick_FindOutlineVertex, Pick_CollectOutlineVertices},
    {16, Pick_FindSegment, Pick_CollectSegments},
    {21, Pick_FindVoidSegment, noCollect},
    {20, Pick_FindOutlineSegment, noCollect},
    {kPickObject, Pick_FindObject, Pick_CollectObjects},
    {kPickNetObject, Pick_FindNetObject, Pick_CollectNetObjects},
    {kPickCompGraphic, Pick_FindComponentGraphic, Pick_CollectComponentGraphics},
    {kPickNet, Pick_FindNet, Pick_CollectNets},
    {kPickRefdes, Pick_FindRefdesText, Pick_CollectRefdesTexts},
    {kPickDevname, Pick_FindDevnameText, Pick_CollectDevnameTexts},
    {kPickComponent, Pick_FindComponent, Pick_CollectComponents},
    {kPickNcPoint, Pick_FindNcPoint, Pick_CollectNcPoints},
    {kPickNcElement, Pick_FindNcElement, Pick_CollectNcElements},
    {kPickImage, Pick_FindPanelImage, Pick_CollectPanelImages},
    {kPickSymbolInst, Pick_FindSymbolInstance, Pick_CollectSymbolInstances},
    {kPickDrillSeq, Pick_FindDrillSequence, Pick_CollectDrillSequences},
    {kPickDrill, Pick_FindSymbolDrill, Pick_CollectSymbolDrills},
    {0, nullptr, nullptr},
};

// Tests the centre line alone, no width. The hit receives the whole segment, not the place where
// it meets the box.
int lineTouches(const Item* item, Box box, PickHit* hit)
{
    // A vertex in the box gives the segment it ends (the first vertex: the one it starts).
    const Vertex* v = Vtx_First(item->line.vertices);
    if (!v)
        return 0;
    if (Geom_PointInBox(v->x, v->y, box)) {
        const Vertex* n = Vtx_Next(v);
        Pick_SetHit(hit, GeomPoint{v->x, v->y}, n ? GeomPoint{n->x, n->y} : GeomPoint{v->x, v->y});
        return 1;
    }
    // v trails n by one vertex and has already been found outside the box, so only n is tested
    // here.
    for (const Vertex* n = Vtx_Next(v); n; v = n, n = Vtx_Next(n)) {
        if (Geom_PointInBox(n->x, n->y, box)) {
            Pick_SetHit(hit, GeomPoint{v->x, v->y}, GeomPoint{n->x, n->y});
            return 1;
        }
        // Reached with both ends outside, for a segment passing right through: (0,5)-(20,5) meets
        // a box of x 8 to 12, y 0 to 10.
        if (Geom_SegmentCrossesRect(v->x, v->y, n->x, n->y, box)) {
            Pick_SetHit(hit, GeomPoint{v->x, v->y}, GeomPoint{n->x, n->y});
            return 1;
        }
    }
    return 0;
}

int arcTouches(const Item* item, Box box, PickHit* hit)
{
    const ItemArcTail& a = item->arc;
    return Pick_ArcMeetsBox(GeomPoint{a.cx, a.cy}, GeomPoint{a.sx, a.sy}, GeomPoint{a.ex, a.ey}, box, hit);
}

// Edges are pairs of neighbours in the chain. The edge from the last vertex back to the first is
// tested only if the chain repeats its first vertex. Fewer than two vertices give 0.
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
    // Corners alone do not settle it: a notch of a concave outline can reach into the box between
    // two corners.
    return outlineCrossesBox(outline, box) ? 0 : 1;
}

int polygonTouches(const Item* item, Box box)
{
    if (outlineCrossesBox(item->poly.outline, box))
        return 1;
    // With no outline edge meeting it, the box lies wholly in or wholly out of the polygon.
    if (!boxInsideOutline(item->poly.outline, box))
        return 0;
    // With an outline of 0 to 100 and a void of 40 to 60 both ways, a box of 45 to 55 lies in the
    // void and gives 0, while one of 30 to 50 meets the void's edge and gives 1.
    for (const Item* v = Item_First(item->poly.voids); v; v = v->next) {
        if (outlineCrossesBox(v->poly.outline, box))
            return 1;
        if (boxInsideOutline(v->poly.outline, box))
            return 0;
    }
    return 1;
}

// Expects extents that already overlap the box, which is why rectangles and texts need no further
// test. An unfilled circle is only its ring, so a small box at its centre misses it. -1 marks a
// kind without a shape test.
int shapeTouches(const Item* item, Box box, PickHit* hit)
{
    switch (item->kind & kItemKindMask) {
    case kItemRect:
    case kItemText:
        return 1;
    case kItemLine: return lineTouches(item, box, hit);
    case kItemArc: return arcTouches(item, box, hit);
    case kItemCircle:
        return item->fill ? Geom_BoxTouchesDisc(box, item->circle.cx, item->circle.cy, item->circle.radius)
                          : Geom_BoxMeetsCircle(box, item->circle.cx, item->circle.cy, item->circle.radius);
    case kItemPolygon:
        return polygonTouches(item, box);
    default:
        return -1;
    }
}

} // namespace

const PickKindEntry* Pick_Table() { return kTable; }

// One hit per workspace, overwritten by later tests; whoever needs it longer takes a copy, as
// nearestFrom does.
PickHit* Pick_HitOf(Workspace* w)
{
    InpWsState* s = Inp_State(w);
    return s ? &s->pickHit : nullptr;
}

PickHit Pick_LastHit(Workspace* w)
{
    const PickHit* hit = Pick_HitOf(w);
    return hit ? *hit : PickHit{};
}

void Pick_SetHit(PickHit* hit, GeomPoint a, GeomPoint b)
{
    if (hit)
        *hit = PickHit{a.x, a.y, b.x, b.y};
}

int Pick_ArcMeetsBox(GeomPoint centre, GeomPoint start, GeomPoint end, Box box, PickHit* hit)
{
    // An end inside the box gives a hit of that single point twice, the start winning when both
    // are inside.
    if (Geom_PointInBox(start.x, start.y, box) || Geom_PointInBox(end.x, end.y, box)) {
        GeomPoint p = Geom_PointInBox(start.x, start.y, box) ? start : end;
        Pick_SetHit(hit, p, p);
        return 1;
    }
    SList* crossings = Geom_IntersectBoxArc(box, centre, start, end);
    const Vertex* first = Vtx_First(crossings);
    const Vertex* last = Vtx_Last(crossings);
    int touches = first ? 1 : 0;
    // The hit spans the first and last crossing, the same point when there is just one. It is
    // copied before the list is freed.
    if (first)
        Pick_SetHit(hit, GeomPoint{first->x, first->y}, GeomPoint{last->x, last->y});
    Vtx_FreeList(crossings, 1);
    return touches;
}

int Pick_PointCounts(int32_t x, int32_t y, Box window, int outside)
{
    return (Geom_PointInBox(x, y, window) != 0) != (outside != 0) ? 1 : 0;
}

// Judges by extents alone, so a partial overlap passes as touching. Record 0 to 10 against window
// 5 to 20 counts with crossing set and not without it, whether or not outside is set.
int Pick_BoxCounts(Box record, Box window, int crossing, int outside)
{
    if (!Geom_BoxesOverlap(record, window))
        return outside ? 1 : 0;
    if (Geom_BoxInBox(record, window) == 1)
        return outside ? 0 : 1;
    return Pick_WindowDecision(outside, crossing, 1);
}

void Pick_ClearFindState(PickFindState* s)
{
    if (s)
        *s = PickFindState{};
}

// A find that ends empty, or is called while another kind is under way, clears the state, so the
// following row can start. On success the state stays for the next call to resume from. A null
// editors walk means nothing is found outside the layer editors.
SelItem* Pick_FindInContext(Workspace* w, Box box, PickFilter* f, int kind, PickWalkFn layers, PickWalkFn editors)
{
    if (!f)
        return nullptr;
    SelItem* r = nullptr;
    if (Pick_StateAllows(&f->iteration, kind))
        r = Pick_IsLayerEditor(w) ? layers(w, box, f, kind) : editors ? editors(w, box, f, kind) : nullptr;
    if (!r)
        Pick_ClearFindState(&f->iteration);
    return r;
}

int Pick_StateAllows(const PickFindState* s, int kind) { return s && (s->kind == 0 || s->kind == kind) ? 1 : 0; }

int Pick_IsLayerEditor(Workspace* w)
{
    if (!w)
        return 0;
    // The low three bits hold the editor; higher bits are ignored. The NC editor counts here or in
    // Pick_IsPanelContext, depending on Nc_IsPanelNcMode.
    int m = w->editorMode & 7;
    if (m == kEditorNc)
        return Nc_IsPanelNcMode(w) ? 0 : 1;
    return m == kEditorCam || m == kEditorFlyingProbe || m == kEditorBedOfNails ? 1 : 0;
}

int Pick_IsPanelContext(Workspace* w)
{
    if (!w)
        return 0;
    int m = w->editorMode & 7;
    return m == kEditorPanel || (m == kEditorNc && Nc_IsPanelNcMode(w)) ? 1 : 0;
}

// Decides only for extents partly over the window; callers settle the wholly inside and wholly
// apart cases first. With outside and crossing both set, even a touching object counts.
int Pick_WindowDecision(int outside, int crossing, int touches)
{
    if (outside)
        return crossing ? 1 : (touches ? 0 : 1);
    return crossing && touches ? 1 : 0;
}

int Pick_ItemWindowTest(Workspace* w, const Item* item, Box box, int crossing, int outside)
{
    PickHit* hit = Pick_HitOf(w);
    // Clearing first keeps an earlier item's segment from surviving; results settled by extents
    // leave the hit at zero.
    Pick_SetHit(hit, GeomPoint{}, GeomPoint{});
    if (!item)
        return 0;
    Box e{};
    Item_Extents(&e, w, item);
    if (!Geom_BoxesOverlap(e, box))
        return outside ? 1 : 0;
    if (Geom_BoxInBox(e, box) == 1)
        return outside ? 0 : 1;
    // Overlapping extents can still miss: a line (0,0)-(100,100) does not touch a window of x 60
    // to 90, y 0 to 20, so it counts only with outside set.
    int touches = shapeTouches(item, box, hit);
    // A kind without a shape test is left out here even when outside is set.
    if (touches < 0)
        return 0;
    return Pick_WindowDecision(outside, crossing, touches);
}

int Pick_ItemInWindow(Workspace* w, const Item* item, Box box, int crossing)
{
    return Pick_ItemWindowTest(w, item, box, crossing, 0);
}

// Takes the void as an area: a window wholly within it counts, the reverse of polygonTouches.
int Pick_VoidTouchesWindow(const Item* voidItem, Box box)
{
    if (!voidItem)
        return 0;
    return outlineCrossesBox(voidItem->poly.outline, box) || boxInsideOutline(voidItem->poly.outline, box) ? 1 : 0;
}
