#pragma once
// The object finder: pick kinds, the pick table and the find state, the window test of layer
// objects, and picking at a point and in a window.
//
// Pick kind   1 to 70; the kinds with a row in the pick table have a find operation (the next
//             object of the kind in a box, resuming after the one found last) and a collect
//             operation (every object of the kind in a window). The others are switches the
//             finders read (item sorts, per-layer modes).
// Window      a Box {left, top, right, bottom}, y upwards, edges included. A pick at (x, y) with
//             range r uses the box (x - r, y + r, x + r, y - r).
// Flags       crossing 1: an object that touches the window without lying inside counts too;
//             outside 1: the objects outside the window are meant instead.
// Find state  the filter's PickFindState: the kind in progress and where the walk stopped. A find
//             called while the state holds another kind answers null without searching.
// Contexts    the finders search the design's layers in the layer editors (modes 0, 3, 4 and 5);
//             the lists of the part, custom-aperture, panel and symbol editors are not searched
//             yet: those finds answer null and report the missing search once.
//
// Items returned by finds are the caller's (Sel_ReleaseItem or append them).
#include <cstdint>

#include "display/data/sel_item.h"
#include "display/input/filt_filter.h"
#include "display/input/sel_list.h"
#include "model/geom_types.h"

struct Item;
struct ItemRef;
struct PlacedComp;
struct SList;
struct Vertex;
struct Workspace;

// Selection kinds the finders make beyond those of sel_item.h.
constexpr int32_t kSelObject = 1;
constexpr int32_t kSelVertex = 9;
constexpr int32_t kSelSegment = 10;
constexpr int32_t kSelPolyVertex = 30;
constexpr int32_t kSelPolySegment = 31;
constexpr int32_t kSelVoidVertex = 32;
constexpr int32_t kSelVoidSegment = 33;
constexpr int32_t kSelVoid = 34;

// Pick kinds with a finder here.
constexpr int kPickObject = 11;
constexpr int kPickPad = 12;
constexpr int kPickVia = 13;
constexpr int kPickVoid = 17;
constexpr int kPickComponent = 22;
constexpr int kPickNet = 31;
constexpr int kPickNetPad = 32;
constexpr int kPickNetVia = 33;
constexpr int kPickNetObject = 35;

using PickFindFn = SelItem* (*)(Workspace* w, Box box, PickFilter* f);
using PickCollectFn = int (*)(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);

struct PickKindEntry {
    int32_t kind; // 0 ends the table
    PickFindFn find;
    PickCollectFn collect;
};

// The table in search order: points, then vertices, segments, layer objects, component items,
// nets and components, then NC, panel and symbol items; ended by a row of kind 0.
const PickKindEntry* Pick_Table();

// Where the last window test of a LINE or ARC touched: the touching segment's ends, or one point
// twice; all 0 for other kinds or no touch.
struct PickHit {
    int32_t x1, y1, x2, y2;
};
PickHit Pick_LastHit();

void Pick_ClearFindState(PickFindState* s);
// Runs a layer-editor walk of a kind that clears the state: outside the layer editors, or with the
// state holding another kind, the state is cleared and nothing is found.
using PickWalkFn = SelItem* (*)(Workspace* w, Box box, PickFilter* f, int kind);
SelItem* Pick_FindInLayerEditors(Workspace* w, Box box, PickFilter* f, int kind, PickWalkFn walk);
int Pick_StateAllows(const PickFindState* s, int kind);
int Pick_IsLayerEditor(Workspace* w);

int Pick_WindowDecision(int outside, int crossing, int touches);
int Pick_ItemWindowTest(Workspace* w, const Item* item, Box box, int crossing, int outside);
int Pick_ItemInWindow(Workspace* w, const Item* item, Box box, int crossing);
int Pick_VoidTouchesWindow(const Item* voidItem, Box box);

// Layer objects (11 free, 35 of nets) and their polygons' voids (17). The list of an entry of a
// layer's item references: its net's object list, else the design's item list.
SList* Pick_EntryList(Workspace* w, const ItemRef* e);
int Pick_ObjectLayerDcodeOk(Workspace* w, const PickFilter* f, const Item* item);
int Pick_ObjectHit(Workspace* w, Box box, const PickFilter* f, const Item* item);
Item* Pick_FindVoidHit(Workspace* w, Box box, const PickFilter* f, const Item* polygon);
SelItem* Pick_FindObject(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindNetObject(Workspace* w, Box box, PickFilter* f);
int Pick_CollectObjects(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectNetObjects(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);

// Vertices and segments of LINE items (15, 16), polygon outlines (18, 20) and voids (19, 21).
Vertex* Pick_VertexListHit(const SList* vertices, Vertex* start, Box box, int kind);
int Pick_VertexKindsOn(const PickFilter* f);
// The kind to report: a segment whose end lies in the box becomes that vertex when a vertex kind
// of a segment pair is on; `next` is the segment's second vertex (null for a vertex).
int Pick_SegmentEndToVertex(const PickFilter* f, int kind, Box box, Vertex** vertex, Vertex** next);
SelItem* Pick_FindVertex(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindSegment(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindOutlineVertex(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindOutlineSegment(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindVoidVertex(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindVoidSegment(Workspace* w, Box box, PickFilter* f);
int Pick_CollectVertices(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectSegments(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectOutlineVertices(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectVoidVertices(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);

// Pads (12 free, 32 of nets), vias (13 the design's, 33 the nets'), components (22), nets (31).
SelItem* Pick_FindPad(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindNetPad(Workspace* w, Box box, PickFilter* f);
int Pick_CollectPads(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectNetPads(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
SelItem* Pick_FindVia(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindNetVia(Workspace* w, Box box, PickFilter* f);
int Pick_CollectVias(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectNetVias(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
// A component's extents; one without pins or items of its own takes its definition's box placed.
Box Pick_ComponentExtents(Workspace* w, const PlacedComp* c);
SelItem* Pick_FindComponent(Workspace* w, Box box, PickFilter* f);
int Pick_CollectComponents(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
SelItem* Pick_FindNet(Workspace* w, Box box, PickFilter* f);
int Pick_CollectNets(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);

// Picking.
int Filt_RunCallback(Workspace* w, const PickFilter* f, SelItem* item);
int Filt_ApplyCallback(Workspace* w, const PickFilter* f, int count, SelList* list);
SelItem* Pick_FindAtPoint(Workspace* w, int32_t x, int32_t y, int32_t range, PickFilter* f);
SelList* Pick_CollectInWindow(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int crossing,
                              PickFilter* f);
SelList* Pick_CollectInWindowEx(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int crossing,
                                int outside, PickFilter* f);
int Pick_ToggleAtPoint(Workspace* w, int32_t x, int32_t y, int32_t range, int snap, int highlight, PickFilter* f,
                       SelList* list);
int Pick_AddAtPoint(Workspace* w, int32_t x, int32_t y, int32_t range, int snap, PickFilter* f, SelList* list);
int Pick_AddInWindow(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int crossing, PickFilter* f,
                     SelList* list);
int Pick_AddInWindowEx(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int crossing, int outside,
                       PickFilter* f, SelList* list);
int Pick_SnapPointAt(Workspace* w, int32_t x, int32_t y, int32_t range, PickFilter* f, GeomPoint* out);
int Pick_SnapPointInView(Workspace* w, int32_t x, int32_t y, GeomPoint* out);
