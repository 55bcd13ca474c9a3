#pragma once
// What Build Part and Quick Part make of picked pads and vias: the naming of the picks (a pick
// names every pad or via of the row between it and the previous pick, nearest first), the pin
// names' increments, the definition made from the pin labels, and Quick Part's pattern names.
//
// Candidates are the live flashes (free and in nets) of the first layer of type 0 and the first
// layer of type 3, and every via (free and in nets).
#include <cstdint>

#include "model/geom_types.h"

struct PartDef;
struct SList;
struct Workspace;

// Build Part: a name that starts with a digit has its leading number raised, the rest kept
// (9A → 10A); otherwise the first run of digits is raised and what follows dropped (A9B → A10);
// a name without digits stays, and so does one whose next name would not fit in size bytes.
void BPart_NextPinName(char* name, int size);
// Quick Part: the first run of digits raised, what follows dropped (1 → 2, A9B → A10).
void QPart_NextPinName(char* name, int size);

// The pad or via nearest to the point within `range` (bounds included) gets the pin name (a null
// name only finds it); 1 when one was found, with its position in *at.
int BPart_PickPin(Workspace* w, int32_t x, int32_t y, int32_t range, const char* name, GeomPoint* at);
// Names the pads and vias of the row from `from` to `to`: each one whose position lies closer
// than `tolerance` to the segment, inside the segment's box grown by it and at neither end, gets
// the current name in order of distance from `from`, the name advancing after each (`next`).
// Returns how many were named.
int BPart_NameRow(Workspace* w, GeomPoint from, GeomPoint to, int32_t tolerance, char* name, int size,
                  void (*next)(char*, int));

// Makes the definition in the design's part library: pins from the pin labels relative to the
// anchor, copies of the outline items moved by −anchor, extents. Not journalled; the labels stay.
// Null when the library holds the name already (nothing made) or the name is blank.
PartDef* BPart_Build(Workspace* w, const char* name, GeomPoint anchor, const SList* outline);

// Quick Part's default pattern name: "<labels><thru|smt>.<n>" with the first n from 1 that no
// part of the design's library has (14thru.1, then 14thru.2).
void QPart_DefaultPatternName(Workspace* w, int thru, char* out, int size);
// A pattern part from the pin labels at the anchor, added even when the name exists (the library
// lookup then finds the first); the labels are emptied. Null for a blank name.
PartDef* QPart_NewPattern(Workspace* w, const char* name, GeomPoint anchor);
