#pragma once
// The layer order of the full-view passes: which layers are drawn, in which colours and in which
// order, shared by the layers pass and the view redraw pass.
#include <cstdint>
#include <cstdlib>

struct ColorObjects;
struct DrawCtx;
struct FlashRows;
struct Layer;
struct Padstack;
struct Workspace;

// Frees every record of a chain linked through `next`, allocated with calloc.
template <typename T>
void Disp_FreeChain(T* list)
{
    while (list) {
        T* next = list->next;
        std::free(list);
        list = next;
    }
}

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

// Padstack pad entries of a pass, one per padstack with a pad on a drawn layer (newest first).
// kind 0: the pads on the drawn layers share one aperture, drawn once on `layer`; 1: each layer
// draws its own pad; 2: a pin cross on `layer`; 3: nothing. `secondLayer` is the first drawn
// layer whose paired layer holds a pad (where a mirrored component's pad is drawn). The cross
// flag asks for a designator cross of the half sizes (pixels) after the pad.
struct PadEntry {
    PadEntry* next;
    const Padstack* padstack;
    int32_t kind;
    Layer* layer;
    Layer* secondLayer;
    int32_t aperture;
    uint8_t cross;
    int32_t halfX;
    int32_t halfY;
};
constexpr int32_t kPadShared = 0;
constexpr int32_t kPadPerLayer = 1;
constexpr int32_t kPadPinCross = 2;
constexpr int32_t kPadNothing = 3;

// The entries of the workspace's padstacks over the order's layers (marking the entries whose
// layers hold a pad used); with `designators` the D-code's pixel half sizes and the cross flag.
PadEntry* Disp_CollectPadstackPads(Workspace* w, DrawCtx* ctx, FlashRows* rows, LayerOrderEntry* order,
                                   int designators);
// The padstack's entry; a padstack without one gets a pin-cross entry on the last used layer
// (null only without memory).
PadEntry* Disp_FindPadEntry(DrawCtx* ctx, const Padstack* padstack);
void Disp_FreePadList(PadEntry* list);
// After the order is reversed: the type-6 flag, the layers used by placed components and the
// last used layer of the pass.
void Disp_NoteTypeSixLayer(DrawCtx* ctx, const LayerOrderEntry* order);
void Disp_MarkLayersUsedByParts(Workspace* w, LayerOrderEntry* order);
void Disp_NoteLastUsedLayer(DrawCtx* ctx, const LayerOrderEntry* order);
// The set-up both full-view passes share once the layers are collected: flash cache, point
// room, pad entries (and the designator flag), reversed order with its notes. Answers the order
// in drawing order; Disp_EndOrderPass frees what it made.
LayerOrderEntry* Disp_BeginOrderPass(Workspace* w, DrawCtx* ctx, FlashRows* rows, LayerOrderEntry* collected);
void Disp_EndOrderPass(Workspace* w, DrawCtx* ctx, FlashRows* rows, LayerOrderEntry* order);
// The negate-active-layer view is on.
int Disp_ActiveLayerNegated(Workspace* w);
// A designator cross at a world point (already dragged) of the entry's half sizes, when flagged.
void Disp_DrawPadCross(DrawCtx* ctx, const PadEntry* entry, int32_t x, int32_t y);
