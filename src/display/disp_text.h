#pragma once
// Text items and the NC text markers.
//
// Text items are drawn as the stroke items their font makes of them, like any other draw. The
// only device text of the display is in the optional stop ("STOP" in a red octagon) and the
// operator message (its text in a box): both use the target DC's font and are sized in pixels;
// mode 6 erases them to black, modes other than 0 show them as white shapes without text.
#include <cstdint>

#include "display/disp_ctx.h"

struct FlashRows;
struct Item;
struct Workspace;

// 1 for the drawing modes 0, 2, 4, 6 and 8.
int Disp_IsPlainMode(int mode);

// A TEXT item in world or part coordinates; 0 when nothing was drawn.
int Disp_DrawTextItem(Workspace* w, const Item* item, FlashRows* rows, DrawCtx* ctx);
int Disp_DrawPlacedText(Workspace* w, const Item* item, const Placement* placement, FlashRows* rows, DrawCtx* ctx);

// The world width of a text in the DC's font (a null text or DC measures 0 by 0), its pixel
// height through the out argument; the Size forms measure on the main window's DC.
int32_t Disp_TextExtentWorld(Workspace* w, GdiDC* dc, const char* text, int32_t* pixelHeight);
int32_t Disp_TextSizeWorld(Workspace* w, const char* text, int32_t* pixelHeight);
int32_t Disp_StopTextSize(Workspace* w, int32_t* pixelHeight);

// The markers at a world point (moved by the drag transform); drawn when the point lies in the
// cull box, or always in a plain mode without culling.
void Disp_DrawNcStop(Workspace* w, int32_t x, int32_t y, DrawCtx* ctx);
void Disp_DrawNcMessage(Workspace* w, int32_t x, int32_t y, const char* text, DrawCtx* ctx);
