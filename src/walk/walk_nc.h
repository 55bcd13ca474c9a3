#pragma once
// The NC drill-hit walker NcHitWalk: every drill hit of one NC layer as it lies on the panel, one
// per step: the hits of the layer's panel elements, then those of the NC data of the symbols
// placed on the panel, then the board's elements repeated in every step image. Result codes and
// handle ownership follow walk_pad.h.
//
// Drill elements are those of types 2, 3, 4, 6 and 8 with at least one point; each of their
// points is a hit, in point-list order. A hit's position is the point's position (a linked point
// takes its partner's); a board hit is placed into the step image by the image's transform about
// the board origin (offset = image location - origin, rotation = image angle, no mirror).
//
// The walk computes the placed positions itself: it never changes the design or the NC data and
// never uses the workspace's edit-transform state, so a walk that is abandoned (or freed early)
// leaves nothing behind.
#include <cstdint>

#include "walk/walk_pad.h"

struct NcElement;
struct NcPoint;
struct PartNcEntry;

struct NcHit {
    int32_t x;
    int32_t y;
    int32_t toolSize; // the element's tool in the layer's tool table
    int32_t tool;
};

struct NcHitWalk {
    int32_t state; // 0 not started, 1 panel elements, 2 symbol instances, 3 step images
    Layer* layer;
    PanelImage* image;
    SymbolInst* symbol;
    PartNcEntry* entry;
    NcElement* boardElement; // state 3: the board element being placed into the current image
    NcElement* element;      // the element of the current hit (the board element itself in state 3)
    NcPoint* point;          // the point of the current hit, unplaced
};

int Walk_NcHitFirst(Workspace* w, Layer* layer, NcHitWalk** walker, NcHit* hit);
int Walk_NcHitNext(Workspace* w, NcHitWalk* walker, NcHit* hit);
void Walk_NcHitFree(Workspace* w, NcHitWalk* walker);
