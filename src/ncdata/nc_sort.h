#pragma once
// The automatic sorts of an NC layer's element order: drill elements tool by tool by a greedy
// walk from a start position (closest next, or scanning in bands along x or y), the drill walk of
// one tool between a given first and last hit, and the mill walk by entry and exit points. The
// element functions the manual order edits share with them live here too.
//
// Glossary. Kind: 2 mill (types 1, 5, 7), 3 drill (types 2, 3, 4, 6, 8). Alike elements: equal
// type, tool and panel flag. Mode: the panel flag of the elements worked on (1 in panel NC
// mode); in panel NC mode the board's elements of a tool (the board block) move as one, stood
// for during the walk by a proxy slot from the block's first point in the first image to its last
// point in the last image. The walks are greedy; the drill walk finds its cheapest hit through a
// k-d tree that answers as a scan of every hit would, ties included.
//
// The sorts are not undoable: they clear the editor's journal. Coordinates are internal units.
#include <cstdint>

struct Layer;
struct NcElement;
struct NcPoint;
struct SList;
struct Workspace;

// Sort methods: 0 closest, 1 scan X (bands of y), 2 scan Y (bands of x).
constexpr int kNcSortClosest = 0;
constexpr int kNcSortScanX = 1;
constexpr int kNcSortScanY = 2;
// No candidate costs this much or more (a cost bound of the walks).
constexpr int64_t kNcSortBound = 715000000;

struct NcSortParams {
    int method = kNcSortClosest;
    int32_t halfBand = 0; // half the scan width
};

// The cost of going from (x, y) to a candidate at (cx, cy): the distance less the band bonus
// (c - e above the band, c + e below it, 0 within it and with method 0), c = y - cy for scan X,
// x - cx for scan Y.
int64_t NcEd_SortCost(const NcSortParams& params, int32_t x, int32_t y, int32_t cx, int32_t cy);

bool NcEd_SameElementKind(const NcElement* a, const NcElement* b);
// A new element with the model's type, tool, feed rate, compensation and panel flag and no
// points, linked directly after `after` (at the head for null); journaled while recording.
NcElement* NcEd_NewElementLike(Workspace* w, SList* list, const NcElement* model, NcElement* after);
// The element after `given` when alike the model, else a new one like it after `given`.
NcElement* NcEd_NextOrNewElementLike(Workspace* w, SList* list, const NcElement* model, NcElement* given);
// Deletes an element of the list left without points (journaled while recording, else freed);
// true when it was deleted.
bool NcEd_DeleteIfNoHits(Workspace* w, SList* list, NcElement* element);

// Sorts the drill elements of every tool of the layer's table, in table order, from the start.
void NcEd_SortDrillElements(Workspace* w, Layer* layer, int32_t startX, int32_t startY, int method, int32_t scanWidth);
// The drill sort of one tool between the hits nearest the first and the last position (within
// the tool size): 0 sorted (or nothing to sort), 5 no first hit, 6 no last hit (nothing changed).
int NcEd_SortDrillFirstLast(Workspace* w, Layer* layer, int32_t tool, int32_t toolSize, int32_t firstX, int32_t firstY,
                            int32_t lastX, int32_t lastY, int32_t startX, int32_t startY, int method, int32_t scanWidth);
// Sorts the mill elements of every tool by nearest entry point from the start; never reversed.
void NcEd_SortMillElements(Workspace* w, Layer* layer, int32_t startX, int32_t startY);
// The tool of the plated or unplated hit nearest the position (search bound one more than the
// largest tool size of the layer's table; a hit at 1,270 or less ends the search); 0 when none.
int32_t NcEd_ToolOfNearestHit(const Layer* layer, int32_t x, int32_t y);
