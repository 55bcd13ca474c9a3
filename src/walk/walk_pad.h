#pragma once
// The pad walker PadWalk and the padstack walker PstkWalk: every flash of one layer (or every use
// of a padstack) wherever it lies in the design, one position per step, already placed into
// design or panel coordinates.
//
// Conventions of every walker (pads, objects, NC hits):
// - A start operation makes the walker and returns the first result. Results: kWalkFound (0) the
//   caller's hit is filled; kWalkEnd (15) nothing more, and the walker has freed itself (the
//   caller must not touch it); kWalkNoMemory (2) no walker exists. A start given no layer answers
//   kWalkEnd and makes no walker; the caller's handle is left null whenever none exists.
// - A caller that stops before kWalkEnd frees the walker with the walker's free operation.
// - The hit belongs to the caller and is passed to every step of one walk; a step writes only the
//   fields the returned position defines.
// - Walker records come from the trying allocator and allocate nothing per step.
//
// Visiting order of PadWalk (states): 1 the panel's own nodes on the layer, 2 the nodes of the
// symbols placed on the panel (then 0 when the walk repeats the board over step images, else the
// end), 0 the layer's node references, 3 the free vias, 4 the nets' vias, 5 the pins and then the
// mechanical pins of the placed components, 6 the placed components' nodes, 7 the end. Plain,
// windowed and first-image forms start in state 0; panel and image forms in state 1. With a
// step-image list every board position (states 0, 3-6) is returned once per image, in image
// order, before the next one; with the first-image-only flag once, placed by the first image.
//
// Other side: components placed mirrored keep their pads on the layers of their own side; such a
// pad shows on the walked layer L when it lies on a layer whose paired layer is L. The walker
// keeps those layers in a list built once at the start, in reverse layer-list order.
#include <cstdint>

#include "model/geom_types.h"

struct Layer;
struct Net;
struct NetNode;
struct Padstack;
struct PanelImage;
struct PanelImageList;
struct Pin;
struct PlacedComp;
struct SList;
struct SymbolInst;
struct Via;
struct Workspace;

constexpr int kWalkFound = 0;
constexpr int kWalkNoMemory = 2;
constexpr int kWalkEnd = 15;

// A layer of the other-side list.
struct WalkCell {
    Layer* layer;
    WalkCell* next;
};

struct PadHit {
    int32_t x;
    int32_t y;
    int32_t aperture; // D-code table index
    int32_t id;       // node id, via id word or pin id
};

struct PadWalk {
    int32_t state;
    Layer* layer;
    SList* panelNodes;
    WalkCell* otherSide;
    WalkCell* cell;         // the current cell for the current pin of a mirrored component
    WalkCell* restartCell;  // the first cell for a mirrored component, none otherwise
    const PanelImageList* images; // none: positions are not repeated
    PanelImage* image;
    int32_t firstImageOnly;
    int32_t rotateApertures;
    int32_t savedAperture;
    int32_t savedX;
    int32_t savedY;
    Box window; // windowed forms only
    void* outer; // node reference, panel node, symbol instance, free via, net or placed component
    void* inner; // symbol node, net via, pin or component node
    int32_t windowed;
    int32_t mechanical; // the current pin is one of the part's mechanical pins
    int32_t pinPending; // an unmirrored component's current pin has not been asked yet
};

struct PstkHit {
    int32_t x;
    int32_t y;
    Padstack* padstack;
};

struct PstkWalk {
    int32_t state;
    const PanelImageList* images;
    PanelImage* image;
    int32_t firstImageOnly;
    Padstack* savedPadstack;
    int32_t savedX;
    int32_t savedY;
    Via* via;
    PlacedComp* comp;
    Net* net;
    Pin* pin;
    int32_t mechanical;
};

int Walk_PadFirst(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit);
int Walk_PadNext(Workspace* w, PadWalk* walker, PadHit* hit);
int Walk_PadFirstPanel(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit);
int Walk_PadFirstImages(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit);
int Walk_PadFirstImagesRot(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit);
int Walk_PadFirstAtFirstImage(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit);
int Walk_PadNextPanel(Workspace* w, PadWalk* walker, PadHit* hit);
int Walk_PadNextImages(Workspace* w, PadWalk* walker, PadHit* hit);
int Walk_PadNextAtFirstImage(Workspace* w, PadWalk* walker, PadHit* hit);
// Only positions with xmin <= x <= xmax and ymin <= y <= ymax.
int Walk_PadFirstInWindow(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit, int32_t xmin, int32_t ymax,
                          int32_t xmax, int32_t ymin);
int Walk_PadNextInWindow(Workspace* w, PadWalk* walker, PadHit* hit);
// The panel (image) forms in the Panel editor, the plain forms elsewhere.
int Walk_PadFirstByMode(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit);
int Walk_PadNextByMode(Workspace* w, PadWalk* walker, PadHit* hit);
int Walk_PadFirstImagesByMode(Workspace* w, Layer* layer, PadWalk** walker, PadHit* hit);
int Walk_PadNextImagesByMode(Workspace* w, PadWalk* walker, PadHit* hit);
void Walk_PadFree(PadWalk* walker);

// Getters of the current position (valid after a step that answered kWalkFound).
NetNode* Walk_PadGetNode(const PadWalk* walker);   // state 0
Via* Walk_PadGetVia(const PadWalk* walker);        // states 3 and 4
Pin* Walk_PadGetPin(const PadWalk* walker);        // state 5
Net* Walk_PadGetNet(const PadWalk* walker);        // states 0, 4 and 5
PlacedComp* Walk_PadGetComp(const PadWalk* walker); // states 5 and 6

// PstkWalk: states 0 free vias, 1 the nets' vias, 2 pins with a padstack of their own, 3 the end.
int Walk_PstkFirst(Workspace* w, PstkWalk** walker, PstkHit* hit);
int Walk_PstkFirstImages(Workspace* w, PstkWalk** walker, PstkHit* hit);
int Walk_PstkNext(Workspace* w, PstkWalk* walker, PstkHit* hit);
int Walk_PstkNextImages(Workspace* w, PstkWalk* walker, PstkHit* hit);
void Walk_PstkFree(PstkWalk* walker);
Net* Walk_PstkGetNet(const PstkWalk* walker);         // states 1 and 2
PlacedComp* Walk_PstkGetComp(const PstkWalk* walker); // state 2
