#pragma once
// The object walker ObjWalk: every drawn object (line, rectangle, circle, arc, text, polygon) that
// shows on one layer, wherever it lies, one ObjHit per step with its drawing attribute, kind,
// extents and per-kind geometry already placed into design or panel coordinates; sub-walks read
// the current object's vertices, fill draws, voids and nodes, placed the same way. PadObjWalk
// returns every pad of a layer followed by the nodes held by its polygons. Result codes, handle
// ownership, the other-side list and the step-image repetition are those of walk_pad.h.
//
// Visiting order (states): 1 the panel's own items on the layer, 2 the vent items and outline
// items of the vent patterns on the layer (skipped by the no-vents panel form), 3 the items of
// the symbols placed on the panel (then 0 with a step-image list, else the end), 0 the layer's
// item references (design items and net objects), 4 the reference-designator texts, device-name
// texts and graphics of the placed components, 5 the end.
//
// Placement by a component or symbol instance: extents and rectangle boxes by their two placed
// corners; circle and arc centres placed (a mirrored component's arcs have start and end
// exchanged); text start and end placed and the text style turned and mirrored; line and polygon
// vertices are placed when read. By a step image: boxes mapped as boxes, points as points, texts
// and arcs keep their style and direction, apertures are not rotated.
#include <cstdint>

#include "core/text_style_rec.h"
#include "walk/walk_pad.h"

struct Item;
struct ItemRef;
struct SList;
struct Vertex;
struct VentPattern;

constexpr int kObjHitTextSize = 516; // 515 characters and the terminator

struct ObjHit {
    int32_t aperture;
    uint8_t fill;
    int32_t width; // negative: the aperture's size
    uint8_t kind;  // 1 line, 2 rectangle, 4 circle, 8 arc, 16 text, 32 polygon
    Box box;
    int32_t id;
    int32_t vertexCount;
    Box rect;
    int32_t cx;
    int32_t cy;
    int32_t sx; // arc start
    int32_t sy;
    int32_t ex; // arc end
    int32_t ey;
    int32_t tsx; // text start
    int32_t tsy;
    int32_t tex; // text end
    int32_t tey;
    int32_t polyFlags;
    int32_t polyOption;
    uint8_t polyType;
    int32_t radius;
    char text[kObjHitTextSize];
    TextStyle style;
};

// A vertex of a vertex sub-walk.
struct WalkVertex {
    int32_t x;
    int32_t y;
    uint8_t flag;
};

struct ObjWalk {
    int32_t state;
    int32_t compList; // 0 reference-designator texts, 1 device-name texts, 2 graphic items
    Layer* layer;
    WalkCell* otherSide;
    int32_t mirror;
    ObjHit saved;
    const PanelImageList* images;
    PanelImage* image;
    int32_t firstImageOnly;
    int32_t skipVents;
    VentPattern* vent;
    SymbolInst* symbol;
    SList* list; // state 1 the panel's item list, state 2 the current vent list
    ItemRef* ref;
    PlacedComp* comp;
    Item* object;
    Item* subObject;
    NetNode* node;
    Vertex* vertex;
    Box window;
    int32_t windowed;
    int32_t ventOutline;  // state 2 reads the outline items of the current pattern
    Workspace* workspace; // for the board origin of step-image placement in the sub-walks
};

int Walk_ObjFirst(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit);
int Walk_ObjNext(Workspace* w, ObjWalk* walker, ObjHit* hit);
int Walk_ObjFirstPanel(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit);
int Walk_ObjFirstPanelNoVents(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit);
int Walk_ObjNextPanel(Workspace* w, ObjWalk* walker, ObjHit* hit);
int Walk_ObjFirstImages(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit);
int Walk_ObjNextImages(Workspace* w, ObjWalk* walker, ObjHit* hit);
// The images' form without the vent patterns (stepped with Walk_ObjNextImages).
int Walk_ObjFirstImagesNoVents(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit);
int Walk_ObjFirstAtFirstImage(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit);
int Walk_ObjNextAtFirstImage(Workspace* w, ObjWalk* walker, ObjHit* hit);
// Only objects whose extents box overlaps the window (touching edges count).
int Walk_ObjFirstInWindow(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit, int32_t xmin, int32_t ymax,
                          int32_t xmax, int32_t ymin);
int Walk_ObjNextInWindow(Workspace* w, ObjWalk* walker, ObjHit* hit);
int Walk_ObjFirstByMode(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit);
int Walk_ObjNextByMode(Workspace* w, ObjWalk* walker, ObjHit* hit);
int Walk_ObjFirstImagesByMode(Workspace* w, Layer* layer, ObjWalk** walker, ObjHit* hit);
int Walk_ObjNextImagesByMode(Workspace* w, ObjWalk* walker, ObjHit* hit);
void Walk_ObjFree(ObjWalk* walker);

Item* Walk_ObjGetCurrent(const ObjWalk* walker);
Item* Walk_ObjGetSubObject(const ObjWalk* walker);
Net* Walk_ObjGetNet(const ObjWalk* walker);           // state 0: the owning net of the entry
PlacedComp* Walk_ObjGetComp(const ObjWalk* walker);   // state 4
VentPattern* Walk_ObjGetVentPattern(const ObjWalk* walker); // state 2
SymbolInst* Walk_ObjGetSymbolInst(const ObjWalk* walker);   // state 3

// Sub-walks of the current object: 0 returned, 15 no more (the walker stays alive).
int Walk_ObjVertexFirst(ObjWalk* walker, WalkVertex* vertex);
int Walk_ObjVertexNext(ObjWalk* walker, WalkVertex* vertex);
int Walk_ObjVertexFirst2(ObjWalk* walker, WalkVertex* vertex);
int Walk_ObjVertexNext2(ObjWalk* walker, WalkVertex* vertex);
// Fill draws (each must be a line) and voids (each must be a polygon) of the current polygon; an
// entry of another kind gives a warning naming its kind and is skipped. The hit's box is the
// entry's own, unplaced.
int Walk_ObjDrawFirst(Workspace* w, ObjWalk* walker, ObjHit* hit);
int Walk_ObjDrawNext(Workspace* w, ObjWalk* walker, ObjHit* hit);
int Walk_ObjSubPolyFirst(Workspace* w, ObjWalk* walker, ObjHit* hit);
int Walk_ObjSubPolyNext(Workspace* w, ObjWalk* walker, ObjHit* hit);
int Walk_SubObjVertexFirst(ObjWalk* walker, WalkVertex* vertex);
int Walk_SubObjVertexNext(ObjWalk* walker, WalkVertex* vertex);
int Walk_SubObjVertexFirst2(ObjWalk* walker, WalkVertex* vertex);
int Walk_SubObjVertexNext2(ObjWalk* walker, WalkVertex* vertex);
// The live nodes of the current polygon, placed (aperture and id as stored).
int Walk_ObjNodeFirst(Workspace* w, ObjWalk* walker, PadHit* hit);
int Walk_ObjNodeNext(Workspace* w, ObjWalk* walker, PadHit* hit);

// A new vertex list of the placed vertices with flags 0 (a point equal to the last appended one is
// not repeated); null when there is no vertex.
SList* Walk_ObjToVertexList(ObjWalk* walker);
SList* Walk_ObjToVertexList2(ObjWalk* walker);
SList* Walk_SubObjToVertexList(ObjWalk* walker);
SList* Walk_SubObjToVertexList2(ObjWalk* walker);

int Walk_HitKind(const ObjHit* hit); // 0 for none
// The width when it is 0 or more, else the minimum size of the hit's aperture; 0 for none.
int32_t Walk_HitWidth(Workspace* w, const ObjHit* hit);
// The extents box grown by the aperture (negative width) or by half the width (positive).
Box* Walk_HitExtentsWithAperture(Box* out, Workspace* w, const ObjHit* hit);

// PadObjWalk: the pads of the layer (phase 0) and then the nodes of its polygons (phase 1).
struct PadObjWalk {
    int32_t phase;
    Layer* layer;
    void* inner; // a PadWalk in phase 0, an ObjWalk in phase 1
    ObjHit objHit;
    int32_t form;
};

int Walk_PadObjFirst(Workspace* w, Layer* layer, PadObjWalk** walker, PadHit* hit);
int Walk_PadObjNext(Workspace* w, PadObjWalk* walker, PadHit* hit);
int Walk_PadObjFirstPanel(Workspace* w, Layer* layer, PadObjWalk** walker, PadHit* hit);
int Walk_PadObjNextPanel(Workspace* w, PadObjWalk* walker, PadHit* hit);
int Walk_PadObjFirstImages(Workspace* w, Layer* layer, PadObjWalk** walker, PadHit* hit);
int Walk_PadObjFirstImagesRot(Workspace* w, Layer* layer, PadObjWalk** walker, PadHit* hit);
int Walk_PadObjNextImages(Workspace* w, PadObjWalk* walker, PadHit* hit);
int Walk_PadObjFirstAtFirstImage(Workspace* w, Layer* layer, PadObjWalk** walker, PadHit* hit);
int Walk_PadObjNextAtFirstImage(Workspace* w, PadObjWalk* walker, PadHit* hit);
int Walk_PadObjFirstPanelByMode(Workspace* w, Layer* layer, PadObjWalk** walker, PadHit* hit);
int Walk_PadObjNextPanelByMode(Workspace* w, PadObjWalk* walker, PadHit* hit);
int Walk_PadObjFirstImagesByMode(Workspace* w, Layer* layer, PadObjWalk** walker, PadHit* hit);
int Walk_PadObjFirstImagesRotByMode(Workspace* w, Layer* layer, PadObjWalk** walker, PadHit* hit);
int Walk_PadObjNextByMode(Workspace* w, PadObjWalk* walker, PadHit* hit);
void Walk_PadObjFree(PadObjWalk* walker);
Net* Walk_PadObjGetNet(const PadObjWalk* walker);
VentPattern* Walk_PadObjGetVentPattern(const PadObjWalk* walker);
