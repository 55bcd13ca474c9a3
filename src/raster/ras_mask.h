#pragma once
// Aperture raster masks: the image of an aperture at one pixel size as a table of pixel rows,
// each a chain of spans, built once per aperture and pixel size and stamped wherever it occurs.
//
// rows          rowValue + 1 entries, entry i the span chain of mask row i (row 0 at the bottom).
//               Entries may share chains: mirrored rows and runs of equal rows point to the same
//               head, and a span appended to a shared chain belongs to every entry sharing it.
//               Two entries either share their whole chain or nothing.
// single pixel  a mask of at most one column and one row: no row table, stamps one pixel.
// mask list     the masks of one rasterisation run, matched by aperture equality (or, for the
//               temporary pens, by kind and size); one list serves one pixel size.
// size adjust   the erosion of the bitmap drawn into (RasterBitmap::adjust): masks are built with
//               the adjustment they are asked for.
//
// Values: 1 sets pixels, any other value clears them. Results 0 or 2 (out of memory).
#include <cstdint>

#include "raster/ras_bitmap.h"

class Aperture;
struct Workspace;

// Pens that are not D-code apertures: a round or square (rotation 0) of a given size.
constexpr int kRasTempRound = 1;
constexpr int kRasTempSquare = 2;

struct ApertureMask {
    ApertureMask* next;
    uint32_t singlePixel;
    int32_t pixelOriginX; // 1 - columns / 2
    int32_t pixelOriginY; // 1 - rowValue / 2
    int32_t worldOriginX; // -(sizeX / 2)
    int32_t worldOriginY;
    const Aperture* aperture; // not owned; null for a temporary pen
    int32_t sizeX;
    int32_t sizeY;
    int32_t columns;  // max(1, rnd(sizeX / pixelSize))
    int32_t rowValue; // max(1, rnd(sizeY / pixelSize)), less 1 for an odd round
    RasSpan** rows;
    int32_t tempKind; // kRasTempRound or kRasTempSquare for a temporary pen, else 0
    int32_t pixelSize;
};

// A new mask with its fields set and an empty row table; the type decides the round rule.
ApertureMask* Ras_NewApertureMask(Workspace* w, const Aperture* aperture, int32_t sizeX, int32_t sizeY,
                                  int32_t pixelSize);
ApertureMask* Ras_NewMaskOfType(int type, int32_t sizeX, int32_t sizeY, int32_t pixelSize);
int Ras_MaskFillRows(ApertureMask* m, int32_t x0, int32_t x1, int32_t firstRow, int32_t lastRow);
int Ras_MaskRound(ApertureMask* m, int32_t pixelSize);
int Ras_MaskOblong(ApertureMask* m, int32_t pixelSize);
int Ras_MaskOctagon(ApertureMask* m, int32_t pixelSize);
int Ras_MaskDiamond(ApertureMask* m, int32_t pixelSize, double rotation);
int Ras_MaskDonut(ApertureMask* m, int32_t outer, int32_t inner, int32_t pixelSize);
// The general rule: the aperture's outline geometry drawn (9 x 9 supersampled under 50 pixels).
int Ras_MaskFromOutline(Workspace* w, ApertureMask* m, const Aperture* aperture, int32_t pixelSize);
// The target rule, drawn on scratch bitmaps centred at the origin from the mask's X size.
int Ras_MaskTarget(Workspace* w, ApertureMask* m, double rotation, int32_t pixelSize);
int32_t Ras_MaskColumns(const ApertureMask* m);
int32_t Ras_MaskRowValue(const ApertureMask* m);

// The image of an aperture by its shape (the builder table of the shapes); null when memory runs
// out or no aperture is given.
ApertureMask* Ras_ApertureImage(Workspace* w, const Aperture* aperture, int32_t pixelSize, RasSizeAdjust adjust);
ApertureMask* Ras_MaskFor(Workspace* w, ApertureMask** list, const Aperture* aperture, int32_t pixelSize,
                          RasSizeAdjust adjust);
// The mask of a temporary round (kind 1) or square (kind 2) pen of the given size at the bitmap's
// pixel size, from the list or new and pushed on it; null for other kinds or out of memory.
ApertureMask* Ras_MaskForTempPen(ApertureMask** list, const RasterBitmap* b, int32_t size, int kind);

// The same pen as a mask of its own, for a feature that keeps it (and frees it with Ras_FreeMask).
ApertureMask* Ras_MaskForTempAperture(Workspace* w, const RasterBitmap* b, int32_t size, int kind);

void Ras_StampAt(RasterBitmap* b, const ApertureMask* m, int32_t x, int32_t y, int value);
void Ras_StampAtPixel(RasterBitmap* b, const ApertureMask* m, int32_t column, int32_t row, int value);
// Draws span rows with cell (0, 0) at bitmap pixel (X, Y), clipped to the bitmap.
void Ras_StampRows(RasterBitmap* b, RasSpan* const* rows, int32_t lastEntry, int32_t X, int32_t Y, int value);
int Ras_FlashAperture(Workspace* w, RasterBitmap* b, ApertureMask** list, int32_t x, int32_t y,
                      const Aperture* aperture, int value);
void Ras_FreeMask(ApertureMask** mask);
void Ras_FreeApertureMaskList(ApertureMask** list);

// The bitmap's size adjustment: on with a delta, off (delta 0), and whether it is on.
void Ras_SizeAdjustOn(RasterBitmap* b, int32_t delta);
void Ras_SizeAdjustOff(RasterBitmap* b);
int Ras_SizeAdjustActive(const RasterBitmap* b);
int32_t Ras_AdjustOuter(RasSizeAdjust adjust, int32_t size);
int32_t Ras_AdjustInner(RasSizeAdjust adjust, int32_t size);
