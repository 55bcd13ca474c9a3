#pragma once
// The draw context of a drawing pass and the GDI objects the primitives share.
//
// DrawCtx   one per pass: the target DC, two memory DCs (A for off-screen polygon masks, B for
//           flash bitmaps), the transform, the world cull box and the screen box, the fill mode
//           (0 centre lines, 1 filled, 2 outlines), the colours, the break poll and the cache.
// GdiCache  the pass's point buffer, its batch of one-pixel polylines (at most 20 polylines and
//           16,000 points, drawn with one PolyPolyline when the pen changes or the pass ends),
//           pens and brushes of the 16 palette colours, a custom pen and brush, and at most five
//           width pens.
// Colours   flashes (nodes, pads, NC hits) take a layer's first colour index, draws its second;
//           on a two-colour device pens are black and brushes keep their colour. Clear-polarity
//           objects are drawn in the clear colours, the window background unless a mode says
//           otherwise.
//
// Ownership: every object a pass makes is freed by the pass (Disp_FreeDrawContext and the cache
// operations); objects the caller hands in (target DC, transform, cache record) stay the caller's.
#include <cstdint>

#include "display/disp_view.h"
#include "model/geom_types.h"
#include "platform/gdi/gdi_dc.h"

struct Layer;
struct PadEntry;
struct Workspace;

constexpr int32_t kBatchPoints = 16000;
constexpr int32_t kBatchLines = 20;
constexpr int kWidthPenLimit = 5;

struct WidthPen {
    WidthPen* next;
    GdiColor color;
    int32_t width;
    GdiPen* pen;
};

struct GdiCache {
    GdiPoint* points;
    int32_t capacity;
    GdiPoint* batch;
    int32_t* batchCounts;
    int32_t batchLines;
    int32_t batchPoints;
    GdiPen** palettePens;
    GdiBrush** paletteBrushes;
    GdiPen* customPen;
    GdiBrush* customBrush;
    GdiPen* lastPen;
    WidthPen* widthPens;
    int32_t widthPenCount;
    GdiColor customColor;
    int32_t batchUnavailable; // the batch buffers could not be had: polylines go straight out
};

// The four objects of a layer's colours, owned by the caller of Disp_MakeColorObjects.
struct ColorObjects {
    GdiPen* flashPen;
    GdiBrush* flashBrush;
    GdiPen* drawPen;
    GdiBrush* drawBrush; // the stock null brush unless the fill mode is 1
};

struct DrawCtx {
    Workspace* w;
    GdiDC* memA;
    GdiBitmap* memAOld;
    GdiDC* memB;
    GdiBitmap* memBOld;
    GdiDC* target;
    GdiPen* heldPen; // what the target held before the pass, put back when it ends
    GdiBrush* heldBrush;
    int32_t fillMode;
    Box cull;      // world {xmin, ymax, xmax, ymin}
    Box screenBox; // pixels {left, bottom, right, top} in the field order of Box
    int32_t quarterWidth;
    int32_t quarterHeight;
    int32_t cullOn;
    int32_t listClip;
    ViewXform* xf;
    GdiCache* cache;
    uint32_t flashRop;
    int32_t savedRop2;
    GdiColor flashPen;
    GdiColor flashBrush;
    GdiColor drawPen;
    GdiColor drawBrush;
    GdiColor altPen;
    GdiColor altBrush;
    GdiColor secondPen;
    GdiColor secondBrush;
    GdiColor clearPen;
    GdiColor clearBrush;
    GdiColor outline;
    int32_t customApertureEditor;
    int32_t ncEditor;
    int32_t mode;
    int32_t fixedColors; // the mode decides the colours; layer colours are not selected
    int32_t colorLocked;
    int32_t mono;
    int32_t drawn;
    int32_t poll;
    int32_t breakFlag;
    int32_t counted;
    int32_t bitmapsOk;
    int32_t offscreenOk;
    int32_t trapFallback;
    int32_t largeCoords;
    int32_t obeyLayerSwitches;
    int32_t chordTolerance; // world units: 8 pixels, at most one mil
    int32_t arcSwap; // a mirroring placement is drawn through the matrix: arcs exchange their ends
    Layer* lastLayer;
    Layer* backgroundLayer;
    int32_t typeSixLayer; // a used layer of the order is a shape layer (type 6)
    Layer* lastUsedLayer; // the last used layer of the order, noted before drawing
    // The pass's padstack pad entries (Disp_CollectPadstackPads): while set, vias and padstack
    // pins are drawn by their entries; designator crosses when `designators` is set.
    PadEntry* pads;
    int32_t designators;
    GdiBrush* flashBrushObj; // the solid brush selected while flash bitmaps are blitted
    GdiBitmap* fillMask;     // the off-screen polygon mask (client size), made on first need
    int32_t maskWidth;
    int32_t maskHeight;
    // The batch picture, drawn at twice its resolution and sampled at its pixel centres: the
    // world width a stroke narrower than that (a zero-size aperture's outline among them) is drawn
    // with there, one picture pixel, so that it shows as an unbroken line and not as the dots a
    // one-pixel line of the drawing leaves between the samples. 0 on the screen and in prints.
    int32_t hairline;
};

// Sets every field for a pass in `mode` on `dc` (the caller's transform, cull-record-free cache
// and fill mode); the transform is built from the current editor's view.
void Disp_InitDrawContext(Workspace* w, DrawCtx* ctx, GdiDC* dc, ViewXform* xf, GdiCache* cache, int mode,
                          int offscreenAllowed, int fillMode);
// Frees what the pass made: batch, point buffer, palette and width pens, flash brush, mask and
// memory DCs; puts the raster mode back.
void Disp_FreeDrawContext(DrawCtx* ctx);

void Disp_ClearGdiCache(GdiCache* cache);
// Grows the point buffer to hold at least `points` (never shrinks); 0 when it cannot (the buffer
// is then gone and the capacity 0).
int Disp_EnsurePointBuffer(GdiCache* cache, int32_t points);
void Disp_FreePointBuffer(GdiCache* cache);
// Grows the buffer keeping its points (at least 512 points); 0 when it cannot, the buffer kept.
int Disp_GrowPointBuffer(GdiCache* cache, int32_t points);
GdiPen* Disp_SelectPenCached(GdiCache* cache, GdiDC* dc, GdiPen* pen);
void Disp_FlushBatch(GdiCache* cache, GdiDC* dc);
void Disp_DrawBatch(GdiCache* cache, GdiDC* dc);
void Disp_BatchPolyline(GdiCache* cache, GdiDC* dc, const GdiPoint* points, int32_t n);
void Disp_FreeBatch(GdiCache* cache, GdiDC* dc);
// The cache's pen and brush of the workspace's palette entry (entry 0 for another index).
GdiPen* Disp_PalettePen(Workspace* w, GdiCache* cache, int index);
GdiBrush* Disp_PaletteBrush(Workspace* w, GdiCache* cache, int index);
void Disp_SelectPaletteIndex(int index, DrawCtx* ctx);
GdiPen* Disp_WidthPen(GdiCache* cache, int32_t width, GdiColor color);
void Disp_FreeWidthPens(GdiCache* cache);
void Disp_FreePaletteObjects(GdiCache* cache);

// Colour selection; each does nothing while the colour lock is set.
void Disp_UseFlashColor(Workspace* w, const Layer* layer, DrawCtx* ctx);
void Disp_UseDrawColor(Workspace* w, const Layer* layer, DrawCtx* ctx);
void Disp_UseClearColor(DrawCtx* ctx);
void Disp_UseLayerColors(const Layer* layer, DrawCtx* ctx, ColorObjects* objects);
void Disp_UseAltColors(DrawCtx* ctx, ColorObjects* objects);
void Disp_MakeColorObjects(DrawCtx* ctx, ColorObjects* objects);
void Disp_DeleteColorObjects(DrawCtx* ctx, ColorObjects* objects);
GdiColor Disp_ContrastColor(Workspace* w, const DrawCtx* ctx);
// In fill mode 1 no brush is made; otherwise a solid brush of the colour is kept in the context.
void Disp_MakeFlashBrush(GdiColor color, DrawCtx* ctx);
void Disp_FreeFlashBrush(DrawCtx* ctx);

void Disp_CountDrawn(DrawCtx* ctx);
// Counts, and every 100 objects asks the window system whether a button or key press is waiting.
void Disp_CountAndPoll(DrawCtx* ctx);
int Disp_BreakPending(Workspace* w);
// Turns the pass's drag transform off and answers the flag it had; Disp_ResumeDrag puts that flag
// back. The caller keeps the flag, so suspensions nest (an item list drawing a circle suspends twice).
int Disp_SuspendDrag(DrawCtx* ctx);
void Disp_ResumeDrag(DrawCtx* ctx, int dragOn);

// The world box of the current view, squared for quarter-turn rotations.
Box Disp_CullBox(Workspace* w, const ViewXform* xf);
