#pragma once
// Region fill and boundary stamping on raster bitmaps, for the layer compare: consume one
// 8-connected region of set pixels and report its pixel box, move a region into another bitmap,
// and grow or shrink the first region by stamping a brush along its outer boundary.
//
// fill queue   each fill's own circular FIFO of {x, y, neighbour mask}: 5,000 entries at the
//              start of the fill, 5,000 more whenever a push finds it full, freed at its end.
// mask         the neighbours of an entry still to be probed, one bit each: 0x80 (x-1, y+1),
//              0x40 (x, y+1), 0x20 (x+1, y+1), 0x10 (x+1, y), 0x08 (x+1, y-1), 0x04 (x, y-1),
//              0x02 (x-1, y-1), 0x01 (x-1, y). A taken pixel is pushed without the neighbours that
//              its parent or its parent's earlier-taken neighbours probe already.
// box          lowerLeft = smallest column and row taken, upperRight = largest (seed included).
//
// Results 1, or 0 as each operation says. Out of memory while the queue grows stops the fill with 0;
// the pixels taken so far stay taken.
#include <cstdint>

#include "raster/ras_mask.h"

struct RFillEntry {
    int32_t x;
    int32_t y;
    uint8_t mask;
};

// A queue starts zeroed (RFillQueue{}) and holds nothing after RFill_FreeQueue.
struct RFillQueue {
    RFillEntry* items;
    int32_t capacity; // 0 while freed
    int32_t head;     // next entry to pop
    int32_t tail;     // next free slot; head == tail is empty
    RFillEntry popped;
};

int RFill_InitQueue(RFillQueue* q);                                // 1, or 0 when memory is exhausted
int RFill_Push(RFillQueue* q, int32_t x, int32_t y, uint8_t mask); // 1, or 0 when the queue cannot grow
const RFillEntry* RFill_Pop(RFillQueue* q);                        // null when empty; valid until the next push
int RFill_GrowQueue(RFillQueue* q);                                // 1, or 0 when memory is exhausted
void RFill_FreeQueue(RFillQueue* q);

// Clears the region holding the seed; a clear seed is taken all the same (its set neighbours are
// still consumed). 0 when the bitmap is not valid, the seed lies outside or memory runs out.
int Ras_FillRegion(RasterBitmap* b, int32_t x, int32_t y, RasPoint* lowerLeft, RasPoint* upperRight);
// Clears the region in the source and sets the same pixels in the destination. 0 when the seed
// lies outside the source, the sizes differ, the seed is clear or memory runs out.
int Ras_MoveRegion(RasterBitmap* source, RasterBitmap* destination, int32_t x, int32_t y, RasPoint* lowerLeft,
                   RasPoint* upperRight);
// The same without the seed and size checks, for callers that found the seed themselves (the seed
// must lie inside both bitmaps).
int Ras_MoveRegionUnchecked(RasterBitmap* source, RasterBitmap* destination, int32_t x, int32_t y,
                            RasPoint* lowerLeft, RasPoint* upperRight);
// Clears the region holding a set seed; 0 when the seed is clear or outside.
int Ras_ClearRegion(RasterBitmap* b, int32_t x, int32_t y, RasPoint* lowerLeft, RasPoint* upperRight);

// Copies the source into the target (when both have the same rows and bytes per row), then walks the
// outer boundary of the first region of the source and stamps the brush into the target at every
// boundary pixel: value 1 sets (a dilation), any other value clears (an erosion). A single-pixel
// brush sets or clears that pixel; any other stamps its shape about its pixel origin. Holes and
// further regions are not walked. 0 when the source has no set pixel (the target is then a copy).
int Ras_StampBoundary(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush, int value);
int Ras_GrowByBrush(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush);
int Ras_ShrinkByBrush(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush);

// The brush stamped with the centre of its occupied cells on the pixel (a single-pixel brush sets
// or clears the pixel alone).
void Ras_StampCentred(RasterBitmap* target, const ApertureMask* brush, int32_t x, int32_t y, int value);
// Morphology over every region, holes included: the target (the source's size) becomes the
// source dilated or eroded by the brush about its pixel origin; outside the bitmap is clear.
// 0 when the sizes differ or a bitmap is not valid.
int Ras_Dilate(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush);
int Ras_Erode(RasterBitmap* target, const RasterBitmap* source, const ApertureMask* brush);
