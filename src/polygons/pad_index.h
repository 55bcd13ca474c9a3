#pragma once
// The pad position index: pad positions grouped by aperture, each group holding its positions in
// columns of x (increasing) and, within a column, rows of y (increasing). An insertion within the
// tolerance of a held position is refused as a duplicate. The teardrops and the pad removal find
// the pads near a line or a box through it.
//
// Groups   a singly linked list, newest first; a group names its aperture (by identity) and holds
//          half its X and Y sizes (integer halves) and its first and last column.
// Columns  next, x, first and last row; rows: next, y and a word set to 0 when made.
// Insert   with tolerance c: a new column in front when x lies below the first column's x - c, at
//          the end above the last's x + c; otherwise the first column within x - c .. x + c is
//          used, or a new one goes in where x lies before the next column's x - c. In the column
//          the same for y; a row within y - c .. y + c answers 7 (already there).
// Box      the query of a box: FirstColumnFrom(xmin), NextColumnUpTo(xmax) over the columns; in
//          each FirstRowFrom(ymin), NextRowUpTo(ymax) over the rows.
// Memory   every record comes from Mem_TryAlloc and goes back with its size; out of memory gives
//          2 and leaves the index whole (freeable).
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

class Aperture;
struct Layer;
struct NetNode;
struct Padstack;
struct SelList;
struct Pin;
struct PlacedComp;
struct Via;
struct Workspace;

struct PadIndexRow {
    PadIndexRow* next;
    int32_t y;
    int32_t word;
};

struct PadIndexColumn {
    PadIndexColumn* next;
    int32_t x;
    PadIndexRow* first;
    PadIndexRow* last;
};

struct PadIndexGroup {
    PadIndexGroup* next;
    const Aperture* aperture;
    int32_t halfWidth;
    int32_t halfHeight;
    PadIndexColumn* first;
    PadIndexColumn* last;
};

constexpr int kPadIndexAdded = 0;
constexpr int kPadIndexNoMemory = 2;
constexpr int kPadIndexThere = 7;
constexpr int kPadIndexNotOnLayer = 8;
constexpr int kPadIndexFound = 0;
constexpr int kPadIndexEmpty = 15;

// The aperture's group, made at the front of the list when missing; null when out of memory.
PadIndexGroup* PadIndex_GroupFor(PadIndexGroup** groups, const Aperture* aperture);
int PadIndex_Insert(PadIndexGroup* group, int32_t x, int32_t y, int32_t tolerance);
int PadIndex_Add(Workspace* w, PadIndexGroup** groups, const Aperture* aperture, int32_t x, int32_t y);
int PadIndex_AddTol(Workspace* w, PadIndexGroup** groups, const Aperture* aperture, int32_t x, int32_t y,
                    int32_t tolerance);
// The flash's aperture at its position when it lies on the layer, else 8.
int PadIndex_AddNode(Workspace* w, PadIndexGroup** groups, const NetNode* node, const Layer* layer);
int PadIndex_AddNodeTol(Workspace* w, PadIndexGroup** groups, const NetNode* node, const Layer* layer,
                        int32_t tolerance);

// A padstack's pad on the layer at the point, else 8.
int PadIndex_AddPadstackPad(Workspace* w, PadIndexGroup** groups, int32_t x, int32_t y, const Padstack* padstack,
                            const Layer* layer, int32_t tolerance = 0);
// A via's padstack pad on the layer at its location, else 8.
int PadIndex_AddVia(Workspace* w, PadIndexGroup** groups, const Via* via, const Layer* layer, int32_t tolerance = 0);
// A placed pin's pad on the layer at its place in the design: with a pin layer other than the
// layer, an unmirrored component's pin is skipped (8); otherwise its pad on the layer (a mirrored
// component's pad through its paired layer), 8 when that resolves to no aperture.
int PadIndex_AddPin(Workspace* w, PadIndexGroup** groups, const PlacedComp* comp, const Pin* pin, Layer* layer,
                    const Layer* pinLayer, int32_t tolerance = 0);
// The vias of the design: its own, then every net's, in list order.
std::vector<Via*> PadIndex_DesignVias(Workspace* w);
// A new index (tolerance 0) from a selection (the caller's current one; unhighlighting its items
// is the caller's): its pins (kind 3, on the item's layer), flashes (kind 6, when on the layer)
// and vias (kind 7, when the item names no layer or this one). *groups must be empty.
void PadIndex_FromSelection(Workspace* w, const SelList* selection, Layer* layer, PadIndexGroup** groups);

PadIndexColumn* PadIndex_FirstColumnFrom(const PadIndexGroup* group, int32_t x);
PadIndexColumn* PadIndex_NextColumnUpTo(const PadIndexColumn* column, int32_t xLimit);
PadIndexRow* PadIndex_FirstRowFrom(const PadIndexColumn* column, int32_t y);
PadIndexRow* PadIndex_NextRowUpTo(const PadIndexRow* row, int32_t yLimit);
Box PadIndex_PadBox(const PadIndexGroup* group, int32_t x, int32_t y);
// Unlinks and frees the row; the following row or null.
PadIndexRow* PadIndex_RemoveRow(PadIndexColumn* column, PadIndexRow* row);
// Takes the first remaining position (first group that has one, its first column, first row),
// freeing emptied columns on the way: 0 found, 15 none left.
int PadIndex_TakeFirst(PadIndexGroup* groups, int32_t* x, int32_t* y);
void PadIndex_Free(PadIndexGroup** groups);
