#pragma once
// Flashes and the flash cache.
//
// A flash is an aperture stamped at a point. Each pass keeps one FlashRow per D-code it meets,
// measured once at the pass's scale, that says how the D-code is drawn: not at all (skipped), as
// one pixel, as a monochrome bitmap blitted in the brush colour, or as vectors from the aperture's
// own draw list. Bitmaps live on the aperture (its display object) and are reused by later passes
// at the same scale, fill mode and mirror; a change of scale makes them stale.
//
// Rows are made the first time a pass asks for a D-code (Disp_FindFlashRow), so a pass pays only
// for the D-codes it draws; the index table maps D-code indexes 0 to 9,989 to rows.
#include <cstdint>

#include "display/disp_ctx.h"

class Aperture;
struct Layer;

enum FlashState : int32_t {
    kFlashUnprepared = 0,
    kFlashBitmap = 1,
    kFlashPixel = 2,
    kFlashVectors = 3,
    kFlashSkipped = 4,
    kFlashThin = 5, // batch picture: lower or narrower than a picture pixel (DrawCtx::hairline)
};

struct FlashRow {
    int32_t index; // D-code index; -1 in the end row
    int32_t state;
    int32_t bitmapWidth;  // pixels, margins included
    int32_t bitmapHeight;
    int32_t apWidth;   // world units: twice the half width of the extents
    int32_t apWidthPx; // Disp_ScaleLenMin3
    int32_t pixelX;    // the flash point inside the bitmap
    int32_t pixelY;
    Aperture* aperture;
    Box cull; // the pass's cull box grown by the aperture's extents
    // Borrowed from the aperture's display object while state is 1; checked against it before each
    // blit, since another pass may have replaced it.
    GdiBitmap* bitmap;
};

struct NcToolFlashRow;

struct FlashRows {
    NcToolFlashRow* ncRows; // the NC tools' display apertures of this pass (Disp_FindNcToolRow)
    FlashRow* rows;
    int32_t count;
    int32_t capacity;
    int32_t* slots; // kDcodeCapacity entries: row number or -1
    int32_t bitmaps; // the pass allows flash bitmaps
    FlashRow end;    // index -1, state 2
};

// Enters the release of the flash bitmaps kept on apertures (their display objects) in the
// model's services table; called at start-up, and by tests that draw flashes without it.
void Disp_RegisterFlashCache();
// 0, or 2 when the index table cannot be allocated (the pass then draws no flashes through it).
int Disp_BuildFlashRows(Workspace* w, FlashRows* rows, DrawCtx* ctx, int bitmapsAllowed);
void Disp_FreeFlashRows(Workspace* w, FlashRows* rows);
// The row of the index, made and measured on first use; the end row for an index without an
// aperture or outside the table.
FlashRow* Disp_FindFlashRow(DrawCtx* ctx, FlashRows* rows, int32_t index);
void Disp_MeasureFlash(DrawCtx* ctx, Aperture* ap, FlashRow* row);
void Disp_DrawFlash(DrawCtx* ctx, int32_t x, int32_t y, FlashRow* row);
// 0 when nothing is drawn (index -1, no row, a skipped row); else the point goes through the drag
// transform and is drawn: 1.
int Disp_DrawFlashAt(DrawCtx* ctx, int32_t index, int32_t x, int32_t y, FlashRows* rows);
// NC hits draw through the cache too: each tool met in the pass gets a display aperture made from
// its display shape (4 a target, any other round) and display size (its size when none), owned
// by the pass and deleted with the rows. The row of the layer's tool; the end row (index -1) for
// a missing tool or when memory is short.
FlashRow* Disp_FindNcToolRow(DrawCtx* ctx, FlashRows* rows, const Layer* layer, int32_t tool);
void Disp_FreeNcToolRows(FlashRows* rows);
void Disp_DrawApertureShape(DrawCtx* ctx, int32_t x, int32_t y, const Aperture* ap);
// The number of flash bitmaps rendered for the workspace's apertures (cache-hit tests).
int64_t Disp_FlashBitmapsRendered(Workspace* w);
