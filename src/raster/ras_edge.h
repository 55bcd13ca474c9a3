#pragma once
// Polygon edge tables: a solid polygon with voids turned once into per-row span lists at one
// pixel size, then filled into every tile that it meets.
//
// origin      world position of table pixel (0, 0): the lower-left corner of the outline's
//             vertex box. Vertex pixels: column = (x + p/2 - originX) / p, rows alike (truncating).
// crossings   per row, the columns where an outline edge crosses the row (the row of a peak or a
//             valley vertex is crossed by both its edges, a monotone vertex's row once); voids add
//             their crossings to the same rows, and taking the sorted crossings in pairs gives the
//             spans (even-odd rule).
// rows        rowCount + 1 span chains; no node is shared.
// key         the pixel size and the size adjustment the table was built for: under an adjustment
//             the outline is moved in by half its delta and the voids out (both the other way for
//             a negative delta), as flashes and strokes are made smaller by the delta. A table
//             fills only bitmaps of its own key.
//
// Results 0, or 2 when memory runs out (a list is then freed and emptied, never left partial).
#include <cstdint>

#include "raster/ras_bitmap.h"

struct Layer;
struct SList;
struct Workspace;

struct EdgeTable {
    EdgeTable* next;
    int32_t originX;
    int32_t originY;
    Box box;
    int32_t rowCount; // rnd((ymax - ymin) / pixelSize)
    RasSpan** rows;
    int32_t pixelSize;
    RasSizeAdjust adjust;
};

// A table filled into a bitmap of another pixel size or size adjustment than it was built for.
constexpr int kRasWrongTable = 3;

struct LayerEdgeTables {
    LayerEdgeTables* next;
    Layer* layer;
    int32_t words[2];
    EdgeTable* tables;
};

// A closed ring of world points (the last may repeat the first).
struct RasRing {
    const GeomPoint* points;
    int32_t count;
};

// A new table for the outline and its voids at the pixel size and size adjustment; null when
// memory runs out. An outline of fewer than two distinct vertices, or one shrunk away by the
// adjustment, gives a table without spans. The workspace's sector angle rounds grown corners.
EdgeTable* Ras_NewEdgeTable(Workspace* w, RasRing outline, const RasRing* voids, int32_t voidCount,
                            int32_t pixelSize, RasSizeAdjust adjust);
// The same from model vertex lists (closed lists of Vertex records).
EdgeTable* Ras_NewEdgeTableFromLists(Workspace* w, const SList* outline, const SList* const* voids,
                                     int32_t voidCount, int32_t pixelSize, RasSizeAdjust adjust);
// Every polygon object of type 0 on the layer (object walk: parts' graphics and copies included);
// *objectCount counts every object seen.
int Ras_BuildEdgeTables(Workspace* w, Layer* layer, int32_t pixelSize, RasSizeAdjust adjust, EdgeTable** list,
                        int32_t* objectCount);
// The same over the panel-order walk: the panel's own objects on the layer, its blocks and the
// board's objects in every step image.
int Ras_BuildPanelEdgeTables(Workspace* w, Layer* layer, int32_t pixelSize, RasSizeAdjust adjust,
                             EdgeTable** list, int32_t* objectCount);
// Whether the table was built for the bitmap's pixel size and size adjustment.
bool Ras_EdgeTableFits(const EdgeTable* table, const RasterBitmap* b);
// Each table that fits the bitmap and meets it is filled; kRasWrongTable (nothing drawn for it)
// for a table built for another pixel size or adjustment, else kRasOk.
int Ras_FillEdgeTables(RasterBitmap* b, const EdgeTable* list, int value);
int Ras_FillEdgeTable(RasterBitmap* b, const EdgeTable* table, int value);
void Ras_FreeEdgeTable(EdgeTable* table); // its spans and row table, not the record
void Ras_FreeEdgeTableList(EdgeTable** list);
LayerEdgeTables* Ras_NewLayerEdgeTables();
void Ras_FreeLayerEdgeTables(LayerEdgeTables** list);
