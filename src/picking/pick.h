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
// Contexts    the layer editors (modes 0, 3, 4, and 5 unless the NC editor works on the panel)
//             search the design's layers; the panel (mode 6, or the NC editor entered from it)
//             its own items, pads, images, symbols and panel NC elements; the part editor the
//             part being edited; the custom-aperture editor the aperture being edited; the symbol
//             editor the symbol being edited. A finder with nothing to search answers null.
//
// Items returned by finds are the caller's (SelList_ReleaseItem or append them).
#include <cstdint>

#include "model/sel_item.h"
#include "picking/filt_filter.h"
#include "picking/sel_list.h"
#include "model/geom_types.h"

struct Item;
struct ItemRef;
struct NcElement;
struct Pin;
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
constexpr int32_t kSelPartPin = 2;
constexpr int32_t kSelRefdes = 15;
constexpr int32_t kSelDevname = 16;
constexpr int32_t kSelCompGraphic = 17;
constexpr int32_t kSelCompNode = 35;
constexpr int32_t kSelMarker = 36;
constexpr int32_t kSelTestPoint = 37;
constexpr int32_t kSelProbe = 39;
constexpr int32_t kSelGridPoint = 40;
constexpr int32_t kSelToolPin = 41;
constexpr int32_t kSelNcElement = 45;
constexpr int32_t kSelNcPoint = 46;
constexpr int32_t kSelSymbolInst = 50;
constexpr int32_t kSelDrillSeq = 51;
constexpr int32_t kSelDrill = 52;
constexpr int32_t kSelImage = 58;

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
constexpr int kPickMarker4 = 36;
constexpr int kPickTestPoint = 37;
constexpr int kPickMarker2 = 38;
constexpr int kPickMarker3 = 39;
constexpr int kPickMarker1 = 40;
constexpr int kPickProbe = 41;
constexpr int kPickTopGrid = 42;
constexpr int kPickBottomGrid = 43;
constexpr int kPickToolPin = 44;
constexpr int kPickPin = 23;
constexpr int kPickPartPin = 26;
constexpr int kPickRefdes = 27;
constexpr int kPickDevname = 28;
constexpr int kPickCompGraphic = 29;
constexpr int kPickCompPad = 30;
constexpr int kPickNcElement = 45;
constexpr int kPickNcPoint = 56;
constexpr int kPickImage = 67;
constexpr int kPickSymbolInst = 68;
constexpr int kPickDrillSeq = 69;
constexpr int kPickDrill = 70;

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

// Where the workspace's last window test of a LINE or ARC touched: the touching segment's ends (a
// line's vertex in the box: the segment it ends), or one point twice; all 0 for other kinds or no
// touch.
struct PickHit {
    int32_t x1, y1, x2, y2;
};
PickHit Pick_LastHit(Workspace* w);
// Where the workspace's window tests note their hit; null without a workspace.
PickHit* Pick_HitOf(Workspace* w);
void Pick_SetHit(PickHit* hit, GeomPoint a, GeomPoint b); // nothing for a null hit
// 1 when an arc (counter-clockwise from start to end about centre) touches the box: an end in it
// (the hit that end twice), else a crossing of its edges (the hit the first and last crossing).
// The hit goes to `hit` unless it is null.
int Pick_ArcMeetsBox(GeomPoint centre, GeomPoint start, GeomPoint end, Box box, PickHit* hit);

void Pick_ClearFindState(PickFindState* s);
// Runs the walk of the current context for a kind that clears the state: the layer walk in the
// layer editors, the editors' walk elsewhere (none: nothing to search). With the state holding
// another kind, or when the walk finds nothing, the state is cleared and null answered.
using PickWalkFn = SelItem* (*)(Workspace* w, Box box, PickFilter* f, int kind);
SelItem* Pick_FindInContext(Workspace* w, Box box, PickFilter* f, int kind, PickWalkFn layers, PickWalkFn editors);
// The symbol being edited while the symbol editor is current; null elsewhere.
struct SymbolDef* Pick_EditedSymbol(Workspace* w);
// The item list of the panel (panel context) or of the symbol being edited (symbol editor),
// searched layer by layer; null elsewhere.
SList* Pick_LayeredList(Workspace* w);
// The list of the part (part editor: its graphic items) or aperture (custom-aperture editor)
// being edited; null elsewhere.
SList* Pick_EditedItemList(Workspace* w);
int Pick_StateAllows(const PickFindState* s, int kind);
int Pick_IsLayerEditor(Workspace* w);
int Pick_IsPanelContext(Workspace* w);
// The design markers every editor of the design shows and picks (alignment points, tooling
// origins): the panel's list in panel context, else the design's (kept as the CAM editor's).
struct WsMarkerList* Pick_MarkerList(Workspace* w);
// The point rule of window collects: a point inside counts with outside 0, outside with 1.
int Pick_PointCounts(int32_t x, int32_t y, Box window, int outside);
// The rule of records with a box: apart counts with outside 1, inside with outside 0, otherwise
// (overlapping) with crossing 1.
int Pick_BoxCounts(Box record, Box window, int crossing, int outside);

// A pick at the centre of a find's box within its half size (the reach): a flash of the aperture
// at (x, y) whose shape the point lies in or within the reach of (its centre in the box counts
// too), and a LINE, ARC or CIRCLE whose drawn width does so (a line notes its nearest segment as
// the hit). Other items answer 0: their window test decides.
// Without the filter's shape switch only the centre in the box counts (items: 0).
int32_t Pick_BoxReach(Box box);
int Pick_FlashNear(Workspace* w, const PickFilter* f, int32_t aperture, int32_t x, int32_t y, Box box);
int Pick_ItemNear(Workspace* w, const PickFilter* f, const Item* item, Box box);
// A placed pin under a pick: its centre in the box, or its pad (any of a padstack's) near.
int Pick_PinNear(Workspace* w, const PickFilter* f, const PlacedComp* c, const Pin* pin, Box box);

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

// Markers (36, 38, 39, 40), test points (37), fixture probes (41) and tool pins (44), grid points
// of the top and bottom fixtures (42, 43).
SelItem* Pick_FindMarkerType1(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindMarkerType2(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindMarkerType3(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindMarkerType4(Workspace* w, Box box, PickFilter* f);
int Pick_CollectMarkersType1(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
SelItem* Pick_FindTestPoint(Workspace* w, Box box, PickFilter* f);
int Pick_CollectTestPoints(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
SelItem* Pick_FindProbe(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindToolPin(Workspace* w, Box box, PickFilter* f);
int Pick_CollectProbes(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectToolPins(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
SelItem* Pick_FindTopGridPoint(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindBottomGridPoint(Workspace* w, Box box, PickFilter* f);

// Pins of placed components (23), pins of the part being edited (26), texts and graphics of
// placed components (27, 28, 29) and their pads (30).
SelItem* Pick_FindPin(Workspace* w, Box box, PickFilter* f);
int Pick_CollectPins(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
SelItem* Pick_FindPartPin(Workspace* w, Box box, PickFilter* f);
int Pick_CollectPartPins(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
SelItem* Pick_FindRefdesText(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindDevnameText(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindComponentGraphic(Workspace* w, Box box, PickFilter* f);
int Pick_CollectRefdesTexts(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectDevnameTexts(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectComponentGraphics(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
SelItem* Pick_FindComponentPad(Workspace* w, Box box, PickFilter* f);
int Pick_CollectComponentPads(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);

// The geometry of NC elements whose body is not a point list, read from their points when they
// have some: the position of drilled text, stops and messages (first point, else the body's x, y);
// a slot's two ends (first and last point, else the body's start and end); a circle's centre and
// radius (the body's). 0 when the element has none.
int Pick_NcElementPosition(const NcElement* e, GeomPoint* at);
int Pick_NcSlotEnds(const NcElement* e, GeomPoint* start, GeomPoint* end);
int Pick_NcCircle(const NcElement* e, GeomPoint* centre, int32_t* radius);

// NC elements (45) and NC points (56) of the flash layers: the board's elements in the layer
// editors, the panel's in the panel context.
SelItem* Pick_FindNcElement(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindNcPoint(Workspace* w, Box box, PickFilter* f);
int Pick_CollectNcElements(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectNcPoints(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);

// Step images (67) and symbol instances (68) of the panel; drill sequences (69) and drills (70)
// of the symbol being edited.
SelItem* Pick_FindPanelImage(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindSymbolInstance(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindDrillSequence(Workspace* w, Box box, PickFilter* f);
SelItem* Pick_FindSymbolDrill(Workspace* w, Box box, PickFilter* f);
int Pick_CollectPanelImages(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectSymbolInstances(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectDrillSequences(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);
int Pick_CollectSymbolDrills(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list);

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
