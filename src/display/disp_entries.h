#pragma once
// Single-object entries of the editing commands that open a pass of their own (or, for the simple
// apertures, draw straight onto the window): an aperture stamped at a point, an arc or a vertex's
// neighbourhood with an attribute, the marked runs of a line, a pin of the part being edited and
// one panel image. Each answers what its pass's close answers, 0 for a null object.
#include <cstdint>

struct DrawAttr;
struct Item;
struct Layer;
struct NetNode;
struct PanelImage;
struct Pin;
struct SList;
struct Vertex;
struct Workspace;

// An arc: centre, radius, start and end point (counter-clockwise from start to end).
struct ArcPoints {
    int32_t cx;
    int32_t cy;
    int32_t radius;
    int32_t sx;
    int32_t sy;
    int32_t ex;
    int32_t ey;
};

// The aperture of the D-code index at the point; nothing for -1 or an undefined D-code. Round,
// square, rectangle and oblong apertures not turned are drawn straight onto the window: by
// exclusive-or as a white outline in the drag modes, filled in the highlight colour (mode 4), the
// background (mode 6) or the layer's flash colour (exclusive-or in the transparent view). Any
// other aperture is drawn as vectors in a pass of the mode.
void Disp_DrawApertureAt(Workspace* w, int32_t x, int32_t y, int32_t index, const Layer* layer, int mode);
// The same in the highlight colour, the vector form filled.
void Disp_HighlightApertureAt(Workspace* w, int32_t x, int32_t y, int32_t index, const Layer* layer);
// A net node's aperture at its position on its layer.
void Disp_DrawNode(Workspace* w, const NetNode* node, int mode);

// The attribute's draw colour; the width is the attribute's, or its aperture's when negative.
int Disp_DrawArcWithAttr(Workspace* w, const ArcPoints* arc, const DrawAttr* attr, int mode);
// A vertex list drawn as a path with the attribute's layer colour and width (or aperture).
int Disp_DrawVertexListWithAttr(Workspace* w, const SList* vertices, const DrawAttr* attr, int mode);
// The two segments of a LINE item that meet at the vertex, as one run of the item's attribute;
// 0 for any other item.
int Disp_DrawVertexNeighbourhood(Workspace* w, const Item* item, const Vertex* vertex, int mode);
int Disp_DrawMarkedRuns(Workspace* w, const Item* item, int mode);
int Disp_DrawDesignPinEntry(Workspace* w, const Pin* pin, int mode);
// One panel image (a selected panel item); suppressible.
int Disp_DrawPanelItem(Workspace* w, const PanelImage* image, int mode);
