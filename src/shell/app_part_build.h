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
// Quick Part's placement target: the via (via set) or the pad on the first layer of the type
// nearest to the point within `range`; 1 with its position in *at, 0 when none.
int QPart_FindTarget(Workspace* w, int32_t x, int32_t y, int32_t range, int via, int32_t layerType, GeomPoint* at);
// Names the pads and vias of the row from `from` to `to`: each one whose position lies closer
// than `tolerance` to the segment, inside the segment's box grown by it and at neither end, gets
// the current name in order of distance from `from`, the name advancing after each (`next`).
// Returns how many were named.
int BPart_NameRow(Workspace* w, GeomPoint from, GeomPoint to, int32_t tolerance, char* name, int size,
                  void (*next)(char*, int));

// One pick of the pin step: the pad or via nearest to p within `range` gets the name; with a
// previous pick the row between is named first (BPart_NameRow). The name then advances (`next`).
// 1 with the pick's position in *at; 0 when nothing was in range (nothing named).
int BPart_PickAndName(Workspace* w, GeomPoint p, int32_t range, const GeomPoint* previous, char* name, int size,
                      void (*next)(char*, int), GeomPoint* at);
// Whether the design has a via (free or in a net).
int BPart_DesignHasVias(Workspace* w);
// The current editor's object snap switch.
int32_t BPart_ObjectSnap(const Workspace* w);
void BPart_SetObjectSnap(Workspace* w, int32_t on);
// The start of either command: without a top pad layer (type 0) the warning `noPadLayer` and 0;
// without vias, unless a macro plays, the question `noVias` whether to run Pads To Padstack first.
// Messages of catalogue module `module`, caption `caption`.
int BPart_CanStart(Workspace* w, int module, int noPadLayer, int noVias, int caption);
// The range of a pick: the object-snap range, at least 2 mils.
int32_t BPart_PickRange(Workspace* w);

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

// The interactive commands Build Part (655) and Quick Part (660) with their operations.
void BPart_Register();
void QPart_Register(); // with the Rename Pin Pattern dialog
// Quick Part's Rename Pin Pattern dialog ("QPART_RENAME_PATTERN_DLG"); nothing while no pattern
// exists.
void QPart_RenamePatternDialog(Workspace* w);
void QPart_RegisterRenameDialog();
