#pragma once
// Symbols: the placed symbols of the panel (items, flashes, drills or NC data, outline box) and
// the symbol being edited in the Symbol editor, layer by layer.
//
// Placement  a symbol point is moved by its offset from the symbol's anchor, turned by the
//            instance's rotation about it and moved to the instance's position; never mirrored.
//            Items and flashes are drawn through the pass's matrix set to the placement (a
//            rotated placement draws its flashes as turned vectors, an unrotated one through the
//            flash cache); drills and boxes place their points one by one.
// Drills     a drill record carries a definition block of six words: its kind (word 0) and its
//            size (word 1) decide the shown radius: half its own size for kind 3, else half the
//            symbol-drill display size of the settings. A drill sequence (link) carries one block
//            for each end and its count in word 12.
#include <cstdint>

#include "display/disp_ctx.h"

struct FlashRows;
struct Layer;
struct NcDrillSequence;
struct NcSymbolDrill;
struct SymbolDef;
struct SymbolInst;
struct Workspace;

constexpr int32_t kSymDrillOwnSize = 3; // drill kind shown at its own size

// The instance's placement (all zero for null).
void Disp_SymbolPlacement(const SymbolInst* inst, Placement* out);

// A placed symbol: every layer of the view's order (items in the draw colour, flashes in the flash
// colour), its NC data or else its drills and drill sequences, and its box in the outline colour.
void Disp_DrawSymbolInstance(Workspace* w, const SymbolInst* inst, DrawCtx* ctx, FlashRows* rows);
// The instance's items or flashes on the layer, in the pen and brush the caller selected.
void Disp_DrawSymbolItems(Workspace* w, const SymbolInst* inst, const Layer* layer, DrawCtx* ctx, FlashRows* rows);
void Disp_DrawSymbolNodes(Workspace* w, const SymbolInst* inst, const Layer* layer, DrawCtx* ctx, FlashRows* rows);
// The symbol's drills and drill sequences placed by the instance (as they lie for null).
void Disp_DrawSymbolDrills(Workspace* w, const SymbolDef* symbol, const SymbolInst* inst, DrawCtx* ctx);
// The symbol's box, corners placed, dragged and ordered; all zero for null.
Box Disp_SymbolBoxAt(const SymbolInst* inst, const ViewXform* xf);
void Disp_DrawSymbolBox(Workspace* w, const SymbolInst* inst, DrawCtx* ctx);

// Drill sizes: the world radius and the pixel radius of a drill definition block.
int32_t Disp_SymDrillRadius(Workspace* w, const int32_t* block);
int32_t Disp_SymDrillRadiusPx(Workspace* w, const int32_t* block, const DrawCtx* ctx);
// One drill as a dot, one drill sequence as its end dots, the dots between and the line joining
// them; in the current pen and brush.
void Disp_DrawDrillDot(Workspace* w, const NcSymbolDrill* drill, const SymbolInst* inst, DrawCtx* ctx);
void Disp_DrawDrillLink(Workspace* w, const NcDrillSequence* link, const SymbolInst* inst, DrawCtx* ctx);
// The flash colour of the first NC layer, else of the current layer, else of the first layer.
void Disp_UseDrillLayerColor(Workspace* w, DrawCtx* ctx);

// The symbol being edited on one layer: on an NC layer its drills and drill sequences in the
// layer's flash colour, else its flashes in the flash colour and its items in the draw colour.
void Disp_DrawSymbolOnLayer(Workspace* w, const SymbolDef* symbol, const Layer* layer, DrawCtx* ctx,
                            FlashRows* rows);

// Entries: each opens a pass of its own.
// The symbol's box in grey, then every shown layer of the symbol layers with the current layer
// last; answers the break flag.
int Disp_DrawSymbolDef(Workspace* w, const SymbolDef* symbol, int mode, int noBitmaps);
int Disp_DrawSymbolEditorData(Workspace* w); // the edited symbol in mode 0
int Disp_DrawSymbolEditorEntry(Workspace* w, const SymbolInst* inst, int mode); // suppressible
int Disp_DrawDrillDotEntry(Workspace* w, const NcSymbolDrill* drill, int mode);  // 1
int Disp_DrawDrillLinkEntry(Workspace* w, const NcDrillSequence* link, int mode); // 1
