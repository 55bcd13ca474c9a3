#pragma once
// Raster bitmaps of the layer compare in the view. A set pixel covers the world square of the
// bitmap's pixel size about its centre; each run of set pixels of a row is drawn as one rectangle,
// filled in the draw colour of the current layer (mode 0) or in the mode's colour.
#include <cstdint>

#include "display/disp_ctx.h"

struct ApertureMask;
struct RasterBitmap;
struct Workspace;

// Inside an open pass, in the pen and brush the caller selected; rows outside the cull box are
// passed over.
void Disp_DrawRasterRuns(DrawCtx* ctx, const RasterBitmap* b);
// A pass of its own in the mode; 1 drawn, 0 for an invalid bitmap, no window or a broken pass.
int Disp_DrawRasterBitmap(Workspace* w, const RasterBitmap* b, int mode);
// The first region of the source grown (value 1) or shrunk (any other value) by stamping the
// brush along its outline, shown in the mode; the source is left as it was. Answers what the
// stamping answers: 0 when the source has no set pixel (nothing is drawn then) or no copy could be
// made.
int Disp_DrawStampedRegion(Workspace* w, const RasterBitmap* source, const ApertureMask* brush, int value, int mode);
