#pragma once
// Drawing passes and drawing modes, the layer passes of the editors, the grid and the repaint.
//
// Modes: 0 draw (each object in its layer's colours), 2 drag (light grey, XOR, fill off, drag
// transform applied: drawing twice leaves the window as it was), 4 highlight (the window's
// highlight colour), 6 erase (the window's background colour), 8 drag without culling, 10 grid
// highlight, 14 preview (as 0, never merging colours), 127 draw dragged (as 0 with the drag
// transform). Any other mode draws as 4.
//
// Every pass keeps its own context, transform, GDI cache and flash rows (in its DrawPass, or in
// the frame of the layer pass, the view redraw and the renders into a caller's DC), so passes on
// different windows may interleave and a pass may open another inside it.
#include <cstdint>

#include "display/disp_ctx.h"
#include "display/disp_flash.h"

struct Layer;
struct Workspace;

constexpr int kModeDraw = 0;
constexpr int kModeDrag = 2;
constexpr int kModeHighlight = 4;
constexpr int kModeErase = 6;
constexpr int kModeDragUnclipped = 8;
constexpr int kModeGridHighlight = 10;
constexpr int kModePreview = 14;
constexpr int kModeDrawDragged = 127;

// What Disp_BeginDraw fills and Disp_EndDraw takes. The pass's records live in it and ctx and
// rows point at them, so it stays where it was opened until the pass ends: never copied or moved.
struct DrawPass {
    DrawCtx* ctx;
    FlashRows* rows;
    GdiPen* previousPen;
    GdiBrush* previousBrush;
    int32_t made; // 0 nothing made, 1 a pen, 3 a pen and a brush
    DrawCtx passCtx;
    ViewXform passXf;
    GdiCache passCache;
    FlashRows passRows;

    DrawPass() = default;
    DrawPass(const DrawPass&) = delete;
    DrawPass& operator=(const DrawPass&) = delete;
};

int Disp_BeginDraw(Workspace* w, int mode, DrawPass* pass);
// Opens a pass in the mode, runs body(ctx, rows), flushes the batch and closes the pass; answers
// what the close answers, 0 without a workspace or when no pass could be opened.
template <typename Body>
int Disp_InPass(Workspace* w, int mode, Body body);
int Disp_BeginDrawEx(Workspace* w, int mode, int noBitmaps, DrawPass* pass);
int Disp_EndDraw(Workspace* w, DrawPass* pass);
// A pass kept open across calls: 0, or 1 when the record cannot be had (nothing opened).
int Disp_OpenDraw(Workspace* w, int mode, DrawPass** out);
void Disp_CloseDraw(Workspace* w, DrawPass* pass);
void Disp_SetDragTransform(Workspace* w, ViewXform* xf);
void Disp_GrowCullForDrag(Workspace* w, DrawCtx* ctx);
int Disp_CanUseBitmaps(Workspace* w, int noBitmaps, GdiDC* dc);

// The layers of the current editor, in the layers' own colours: the whole view on the window
// (Disp_DrawLayersPass) or on a caller's DC of the view's size (Disp_DrawLayersOn; `picture` set
// for the batch picture, see DrawCtx::hairline). Answers 1 when the drawing was broken off by user
// input.
int Disp_Redraw(Workspace* w, int noBitmaps);
int Disp_DrawLayersPass(Workspace* w, int noBitmaps);
int Disp_DrawLayersOn(Workspace* w, GdiDC* dc, int noBitmaps, int picture = 0);
// One layer (its flashes, items and NC data) in a pass's objects.
void Disp_DrawLayerData(Workspace* w, Layer* layer, DrawCtx* ctx, FlashRows* rows, const ColorObjects* objects);
// One layer again in a pass of the mode, after its switches or colours changed.
void Disp_DrawLayer(Workspace* w, Layer* layer, int mode);

// The grid: mode 10 draws it in the highlight colour, mode 6 erases it, on the window's DC.
void Disp_DrawGrid(Workspace* w, int mode);
void Disp_DrawGridOn(Workspace* w, GdiDC* dc, int mode);
void Disp_GetGridSteps(Workspace* w, int32_t* stepX, int32_t* stepY);

// The paint handler of the main window.
void View_Paint(Workspace* w);

template <typename Body>
int Disp_InPass(Workspace* w, int mode, Body body)
{
    DrawPass pass {};
    if (!w || !Disp_BeginDraw(w, mode, &pass))
        return 0;
    body(pass.ctx, pass.rows);
    Disp_FlushBatch(pass.ctx->cache, pass.ctx->target);
    return Disp_EndDraw(w, &pass);
}
