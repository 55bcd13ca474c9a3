#pragma once
// Extents: the boxes that enclose what is drawn, of one definition (symbol, part, custom
// aperture), one layer, a set of layers, or the whole design of the editor that is active.
//
// Every operation writes a Box {xmin, ymax, xmax, ymin}. Operations that start afresh set it to
// the empty box (715000000, -715000000, -715000000, 715000000) first; the "grow" operations add to
// the caller's box and never reset it. The result is 1 when something was found and 0 when not
// (the box is then empty, or unchanged for growing operations).
//
// With apertures, each pad is grown by its aperture's extents at its position and each drawn
// object by its width or aperture; the bare forms take pad positions as points and objects by
// their own boxes. Under a layer filter, objects on a layer whose display state is not 0 (shown)
// do not count. Markers: a symbol drill or drill-sequence point counts as a square of half size
// 635,000; a part pin with no usable pad as a square of half size 381,000. Panel data applies in
// the Panel editor and while the NC editor works on the panel's NC data.
#include <cstdint>

#include "model/geom_types.h"

struct CapDef;
struct Composite;
struct Layer;
struct NetNode;
struct ObjHit;
struct PadstackPad;
struct PartDef;
struct PartNcEntry;
struct Pin;
struct SList;
struct SymbolDef;
struct Workspace;

constexpr int32_t kExtMarkerHalf = 635000;
constexpr int32_t kExtPinHalf = 381000;

// The whole design by editor mode (each starts afresh).
int Ext_OfDesign(Workspace* w, Box* box);
int Ext_OfVisibleDesign(Workspace* w, Box* box);
int Ext_OfDesignAlt(Workspace* w, Box* box);

// A window in 64-bit coordinates, so that a centre and half sizes near the range's ends stay exact.
struct ExtWindow {
    int64_t xmin, ymax, xmax, ymin;
};
// Whether the design (Ext_OfDesign's box) meets the window, touching edges counting: *meets is
// set, and the result is Ext_OfDesign's. In the board editors the walk stops at the first object
// whose box shows that it does, so `box` is then only part of the design's box; when it does not
// meet, `box` is the whole of it.
int Ext_OfDesignUnlessMeets(Workspace* w, const ExtWindow* window, Box* box, bool* meets);

// Sets of layers (each starts afresh, then grows layer by layer).
int Ext_OfAllLayers(Workspace* w, Box* box);
int Ext_OfShownLayers(Workspace* w, Box* box);
int Ext_OfAllLayersBare(Workspace* w, Box* box);
int Ext_OfShownLayersBare(Workspace* w, Box* box);
int Ext_OfLayerList(Workspace* w, const Composite* composite, Box* box);
int Ext_OfPanelLayers(Workspace* w, Box* box);
int Ext_OfShownPanelLayers(Workspace* w, Box* box);
int Ext_OfCompositePanelLayers(Workspace* w, const Composite* composite, Box* box);

// One step-and-repeat image (1 to 255; any other number gives the empty box), afresh over every
// layer of the current list: the pads of the image grown by their apertures, the items of the
// image by their widths or apertures, every NC element of the layers (NC elements carry no image),
// and the placed components of the image by their whole extents. Answers box.
Box* Ext_OfStepImage(Box* box, Workspace* w, int32_t image);
// The objects of the first layer of type 6 and of every later one (bare boxes), afresh; the whole
// design (Ext_OfDesign) when there is no such layer or the first one is unused.
int Ext_OfType6Layers(Workspace* w, Box* box);

// One layer (growing). Ext_OfLayer copies the four values to `copy` afterwards when given.
int Ext_OfLayer(Workspace* w, Layer* layer, Box* box, Box* copy);
int Ext_OfLayerContent(Workspace* w, Layer* layer, int withApertures, Box* box);
int Ext_OfPanelLayer(Workspace* w, Layer* layer, Box* box); // always 1

// Definitions.
int Ext_OfSymbol(Workspace* w, const SymbolDef* symbol, Box* box);
int Ext_OfPart(Workspace* w, const PartDef* part, int layerFilter, Box* box);
int Ext_OfCustomAperture(Workspace* w, const CapDef* definition, Box* box);
int Ext_OfCurrentCustomAperture(Workspace* w, Box* box);
int Ext_OfCurrentPart(Workspace* w, Box* box);
int Ext_OfCurrentSymbol(Workspace* w, Box* box);

// Parts of the above.
void Ext_AddToMinMax(GeomPoint* min, GeomPoint* max, const Box* box);
Box* Ext_MarkerBox(Box* box, Workspace* w, int32_t x, int32_t y);
Box* Ext_OfMarkerPoint(Box* box, Workspace* w, const void* record);
Box* Ext_OfMarkerPair(Box* box, Workspace* w, const void* record);
int Ext_OfMarkerList(Workspace* w, const void* first, Box* box);     // NcSymbolDrill chain
int Ext_OfMarkerPairList(Workspace* w, const void* first, Box* box); // NcDrillSequence chain
int Ext_OfNode(Workspace* w, const NetNode* node, Box* box);
int Ext_OfPin(Workspace* w, const Pin* pin, int layerFilter, int32_t mirror, GeomPoint* min, GeomPoint* max);
int Ext_OfPadstackPadList(Workspace* w, int32_t x, int32_t y, const PadstackPad* pads, int layerFilter, int32_t mirror,
                          Box* box);
int Ext_OfPinAperture(Workspace* w, int32_t x, int32_t y, const Layer* layer, int32_t aperture, Box* box);
int Ext_OfNcPaths(Workspace* w, PartNcEntry* entries, int layerFilter, Box* box);
int Ext_OfNcEntry(Workspace* w, PartNcEntry* entry, Box* box);
int Ext_OfPartNcEntry(Workspace* w, PartNcEntry* entries, const Layer* layer, Box* box);
void Ext_OfPartsNcOnLayer(Box* box, Workspace* w, const Layer* layer, int stepRepeat);
int Ext_IsPlanePolygon(const ObjHit* hit);
