#pragma once
// The piece of a large polygon (a pour, a plane) that a violation keeps as its object: the part
// of it round the finding. A whole copy per finding made ten thousand copies of one plane, some
// gigabytes, when a four-layer board was checked before its nets were extracted.
#include <cstdint>

#include "model/geom_types.h"

struct Item;
struct SList;
struct Workspace;

// Polygons with more vertices than this, their voids' included, are cut; smaller ones are copied
// whole.
constexpr int kDrcCutVertices = 256;

// True for a polygon item that a violation keeps only in part.
bool DrcCut_IsLarge(const Item* item);
// Appends to `to` the piece of the polygon within the box that lies nearest `at`, with the
// polygon's drawing attributes (layer, polarity, aperture); null when none of it lies in the box.
Item* DrcCut_PieceNear(Workspace* w, const Item* polygon, const Box& near, GeomPoint at, SList* to);
