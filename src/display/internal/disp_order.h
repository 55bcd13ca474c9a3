#pragma once
// The layer order of the full-view passes: which layers are drawn, in which colours and in which
// order, shared by the layers pass and the view redraw pass.
#include <cstdint>

struct ColorObjects;
struct DrawCtx;
struct FlashRows;
struct Layer;
struct Workspace;

// A singly linked list, newest first while collecting; freed with Disp_FreeLayerOrder.
struct LayerOrderEntry {
    LayerOrderEntry* next;
    Layer* layer;
    int32_t ownColors; // 0: drawn in the alternate colours (a clear composite member)
    int32_t used;      // the layer holds something to draw
};

// Composite members in their order (noting the background layer and the clear colour in the
// pass), else the shown or dimmed layers with the active layer last; newest first.
LayerOrderEntry* Disp_CollectLayers(Workspace* w, DrawCtx* ctx);
// 1 added; 0 without memory.
int Disp_AddLayerEntry(Workspace* w, LayerOrderEntry** order, Layer* layer, int ownColors);
LayerOrderEntry* Disp_ReverseLayerOrder(LayerOrderEntry* order);
void Disp_FreeLayerOrder(LayerOrderEntry* order);
// Fills the cull box with the background layer's second colour (a dark composite background).
void Disp_FillBackgroundLayer(DrawCtx* ctx);
// Switches culling off when the whole visible design lies inside the cull box.
void Disp_CullOffWhenAllInside(Workspace* w, DrawCtx* ctx);
// Draws every used entry in order, until the pass is broken: the entry's colour objects (its own
// colours or the alternate ones) made, `draw` called, the objects and width pens freed. Answers
// the break flag.
using DispLayerDrawer = void (*)(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows,
                                 const ColorObjects* objects, void* data);
int Disp_DrawLayerOrder(Workspace* w, DrawCtx* ctx, FlashRows* rows, LayerOrderEntry* order, DispLayerDrawer draw,
                        void* data);
// The drawer that draws the layer's data (Disp_DrawLayerData) in the objects it is given.
void Disp_LayerDataDrawer(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows, const ColorObjects* objects,
                          void* data);
