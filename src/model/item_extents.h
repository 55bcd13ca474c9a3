#pragma once
// Geometry computations on items: the stored box and the boxes of whole lists with or without the
// width, the outline of a segment stroked by an aperture, the fitting of an arc's end points onto
// one circle, and the changes of a text's font, placement and style.
#include <cstddef>
#include <cstdint>

#include "model/item.h"

class Aperture;

int Item_VertexBox(const SList* list, Box* out); // 0 for a null or empty list (box untouched)
Box* Item_PathExtents(Box* out, const SList* vertices, const DrawAttr* attr);
// Item_SetLineBox for each of the items (nulls and other kinds passed over as it does): the same
// boxes, worked out side by side where the lines allow it.
void Item_SetLineBoxes(Item* const* lines, size_t n);
// Whether a line's stored box is the one its vertices and attribute give (true for other kinds).
bool Item_LineBoxIsCurrent(const Item* item);
// The stored box grown by the width (integer halves) or by the aperture for a negative width.
Box* Item_Extents(Box* out, Workspace* w, const Item* item);
void Item_AddApertureExtentsAt(Workspace* w, int32_t index, Box* box);
// Nothing for a null aperture; the null aperture grows by 381,000 on every side; a custom
// aperture adds its extents box; any other grows by half its width and height.
void Item_AddApertureExtents(Workspace* w, const Aperture* aperture, Box* box);
// Mode 1 grows each box as Item_Extents; mode 2 by half the width for round-ended LINEs and for
// ARCs; any other mode not at all. An empty list gives the zero box.
Box* Item_ListExtents(Box* out, Workspace* w, int mode, const SList* list);
Box* Item_ListExtentsLines(Box* out, const SList* list);
// A new vertex list: the outline of the segment stroked by an aperture of half sizes w, h
// (rectangular) or the band of half width w without end caps.
SList* Item_SegmentOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h, int rectangular);
void Item_SegmentBandCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GeomPoint out[4], int32_t halfWidth);
void Item_FitArcPoints(GeomPoint* centre, int32_t* radius, GeomPoint* start, GeomPoint* end);

// Text changes. Item_TextSetFont gives the text the aperture of the D-code number and the font of
// the kind (1 stroke font by file name, else by font name); the stored box is recomputed.
void Item_TextSetFont(Workspace* w, Item* item, int fontKind, int32_t dcodeNumber, const char* fontName);
void Item_TextSetGeometry(Workspace* w, Item* item, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                          const TextStyle* style);
