#pragma once
// Drawing of selection lists, selection items and single objects in a mode, so that editing
// commands, the selection code and the check browsers show a change without a repaint.
//
// Entries (Disp_DrawSelList, Disp_DrawObject, ...) open a pass of their own in the mode, draw and
// close it; bodies (Disp_DrawLayerObject, Disp_DrawComponent, ...) draw inside an open pass with
// its DrawCtx and flash rows. In mode 2 everything is drawn by XOR with the drag transform, so
// drawing the same list twice leaves the window as it was; mode 4 highlights, mode 6 erases.
//
// Highlighting lives in the objects (bit 7 of their mark byte), never in the items: these
// drawers draw what they are given in the mode's colours and never change a mark.
#include <cstdint>

#include "model/sel_item.h"
#include "display/disp_ctx.h"
#include "model/geom_types.h"

struct DrawAttr;
struct FlashRows;
struct Item;
struct Layer;
struct NcElement;
struct NcToolTable;
struct PartDef;
struct Net;
struct NetNode;
struct Padstack;
struct PlacedComp;
struct Pin;
struct SList;
struct Via;
struct Workspace;

// Layer tests of every body: a layer is drawable unless switched off (always in the Custom
// Aperture editor); its flashes and draws also need their switches while the pass obeys them.
int Disp_LayerDrawable(const DrawCtx* ctx, const Layer* layer);
int Disp_LayerFlashesDrawable(const DrawCtx* ctx, const Layer* layer);
int Disp_LayerDrawsDrawable(const DrawCtx* ctx, const Layer* layer);

// Entries. Each answers what its pass's close answers, 0 for a null list, item or object.
// Suppressed graphics (the workspace switch of view_SuppressGrphcs@) leave the list drawers idle.
int Disp_DrawSelList(Workspace* w, const SelList* list, int mode);
int Disp_DrawSelItem(Workspace* w, const SelItem* item, int mode);
int Disp_DrawObject(Workspace* w, const Item* item, int mode);
int Disp_DrawObjectPlain(Workspace* w, const Item* item, int mode);
int Disp_DrawObjectList(Workspace* w, const SList* items, int mode);
int Disp_DrawLineWithAttr(Workspace* w, const SList* vertices, const DrawAttr* attr, int mode);
int Disp_DrawLineCurrentAttr(Workspace* w, const SList* vertices, int mode);
int Disp_DrawViaEntry(Workspace* w, const Via* via, int mode);
int Disp_DrawNetEntry(Workspace* w, const Net* net, int mode);
int Disp_DrawComponentEntry(Workspace* w, const PlacedComp* c, int mode);
int Disp_DrawComponentPinEntry(Workspace* w, const PlacedComp* c, const Pin* pin, int mode);
int Disp_DrawPadstackEntry(Workspace* w, int32_t x, int32_t y, const Padstack* padstack, int mirrored, int mode);
int Disp_DrawItemListAtEntry(Workspace* w, const SList* items, int32_t x, int32_t y, const Layer* layer, int mode);
int Disp_DrawCompItemEntry(Workspace* w, const PlacedComp* c, const Item* item, int mode);
// A grey one-pixel outline through four world corners.
int Disp_DrawQuadEntry(Workspace* w, const GeomPoint corners[4]);
// The reference mark of relative coordinate entry at a world point: a cross in a square of fixed
// pixel size, in the mode's draw colour (4 draws it, 6 erases it).
int Disp_DrawReferenceMark(Workspace* w, GeomPoint at, int mode);
// A part definition: pins, pads and items; the Part editor's part in mode 0.
int Disp_DrawPartDef(Workspace* w, const PartDef* part, int mode);
int Disp_DrawPartEditor(Workspace* w);
// NC data: one element, one layer's elements (the panel's in the Panel editor), every shown or
// dimmed NC layer, every element of one tool of a table; the first two are suppressible.
int Disp_DrawNcElement(Workspace* w, const Layer* layer, const NcElement* element, int mode);
int Disp_DrawNcLayer(Workspace* w, const Layer* layer, int mode);
void Disp_DrawNcLayers(Workspace* w, int mode);
int Disp_DrawNcTool(Workspace* w, const NcToolTable* table, int32_t tool, int mode);
// Disp_DrawLayer for every layer of type 6.
void Disp_DrawShapeLayers(Workspace* w, int mode);
// Every flash of the D-code index, found with the picker; suppressible.
int Disp_DrawDcodeFlashes(Workspace* w, int32_t index, int mode);
// The design's border outline, grey or in the mode's colour; suppressible.
int Disp_DrawBoardBorder(Workspace* w, int mode);
void Disp_DrawBorderBody(Workspace* w, DrawCtx* ctx);
// 6 when a composite is shown and the attribute's layer is a clear member of it, else 0.
int Disp_CompositeMode(Workspace* w, const DrawAttr* attr);

// Bodies inside an open pass.
void Disp_DrawSelItemBody(Workspace* w, const SelItem* item, DrawCtx* ctx, FlashRows* rows);
void Disp_DrawLayerObject(Workspace* w, const Item* item, DrawCtx* ctx, FlashRows* rows);
void Disp_DrawVoid(Workspace* w, const Item* polygon, const Item* voidItem, DrawCtx* ctx, FlashRows* rows);
void Disp_DrawComponent(Workspace* w, const PlacedComp* c, DrawCtx* ctx, FlashRows* rows);
void Disp_DrawComponentPin(Workspace* w, const PlacedComp* c, const Pin* pin, DrawCtx* ctx, FlashRows* rows);
void Disp_DrawCompItemOnLayer(Workspace* w, const PlacedComp* c, const Item* item, DrawCtx* ctx, FlashRows* rows);
// The padstack's pads on drawable layers at the point; in modes 2 and 8 only the first (stacked
// pads drawn by XOR would cancel each other). No pad drawn: the pin cross.
void Disp_DrawPadstackAt(Workspace* w, int32_t x, int32_t y, const Padstack* padstack, int mirrored, DrawCtx* ctx,
                         FlashRows* rows);
void Disp_DrawPinCrossColored(Workspace* w, int32_t x, int32_t y, DrawCtx* ctx);
// A pin of the part being edited in the flash colour of its side's layer: a padstack pin as the
// pin cross, any other as the pin square.
void Disp_DrawDesignPin(Workspace* w, const Pin* pin, DrawCtx* ctx);
void Disp_DrawNet(Workspace* w, const Net* net, DrawCtx* ctx, FlashRows* rows);
void Disp_DrawNetNode(Workspace* w, const NetNode* node, DrawCtx* ctx, FlashRows* rows);
void Disp_DrawVia(Workspace* w, const Via* via, DrawCtx* ctx, FlashRows* rows);
// Vertex edits: runs of marked vertices with their unmarked neighbours (the run moved by the
// drag transform, the neighbours not), and the segments whose two ends are marked.
void Disp_DrawMarkedLineRuns(DrawCtx* ctx, const Item* item, FlashRows* rows);
void Disp_DrawMarkedPolygonRuns(DrawCtx* ctx, const Item* polygon, const SList* ring, FlashRows* rows);
void Disp_DrawMarkedLineSegments(DrawCtx* ctx, const Item* item, FlashRows* rows);
void Disp_DrawMarkedPolygonSegments(DrawCtx* ctx, const Item* polygon, const SList* ring, FlashRows* rows);
