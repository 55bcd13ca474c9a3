#pragma once
// The pad position index: pad positions grouped by aperture, each group holding its positions in
// columns of x (increasing) and, within a column, rows of y (increasing). An insertion within the
// tolerance of a held position is refused as a duplicate. The teardrops and the pad removal find
// the pads near a line or a box through it.
//
// Groups   a singly linked list, newest first; a group names its aperture (by identity) and the
//          D-code table index its pads were entered by (-1 for pads entered by aperture alone),
//          and holds half the aperture's X and Y sizes (integer halves; 0 for a D-code the table
//          does not define) and its first and last column.
// Columns  next, x, first and last row; rows: next, y, the position's own x and a word set to 0
//          when made. A row's x is its column's, or within the tolerance it was entered with.
// Insert   with tolerance c: 7 (already there) when a held position of the group lies within c of
//          the new one on both axes, whatever column holds it (a column's x may be up to c from
//          its rows' own x, so every column within 2c is looked at). Otherwise a new column goes
//          in front when x lies below the first column's x - c, at the end above the last's x + c;
//          else the first column within x - c .. x + c takes the position as a row (rows sorted
//          by y, equal y after the held ones), or a new column goes in where x lies before the
//          next column's x - c.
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
    int32_t x; // the position's own x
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
    int32_t dcode;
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

// The group of the aperture and D-code index, made at the front of the list when missing; null
// when out of memory.
PadIndexGroup* PadIndex_GroupFor(PadIndexGroup** groups, const Aperture* aperture, int32_t dcode = -1);
int PadIndex_Insert(PadIndexGroup* group, int32_t x, int32_t y, int32_t tolerance);
int PadIndex_Add(Workspace* w, PadIndexGroup** groups, const Aperture* aperture, int32_t x, int32_t y);
int PadIndex_AddTol(Workspace* w, PadIndexGroup** groups, const Aperture* aperture, int32_t x, int32_t y,
                    int32_t tolerance);
// A pad of the D-code table index (with its aperture) at the point; 8 for an index below 0 (no pad).
int PadIndex_AddDcode(Workspace* w, PadIndexGroup** groups, int32_t dcode, int32_t x, int32_t y, int32_t tolerance = 0);
// The flash's D-code at its position when it lies on the layer, else 8.
int PadIndex_AddNode(Workspace* w, PadIndexGroup** groups, const NetNode* node, const Layer* layer);
int PadIndex_AddNodeTol(Workspace* w, PadIndexGroup** groups, const NetNode* node, const Layer* layer,
                        int32_t tolerance);

// A padstack's pad on the layer at the point, else 8.
int PadIndex_AddPadstackPad(Workspace* w, PadIndexGroup** groups, int32_t x, int32_t y, const Padstack* padstack,
                            const Layer* layer, int32_t tolerance = 0);
// A via's padstack pad on the layer at its location, else 8.
int PadIndex_AddVia(Workspace* w, PadIndexGroup** groups, const Via* via, const Layer* layer, int32_t tolerance = 0);
// A placed pin's pad on the layer at its place in the design. With a pin layer: an unmirrored
// component's pin is skipped (8) unless that is the layer, a mirrored one's pad on the pin layer
// is entered. Without one: an unmirrored component's pad on the layer; a component with a mirror
// code its pads on every layer of the current layer list paired with this one (none when no
// layer is). The answer: 7 when any pad was already there, else 0 when one was entered, else 2
// when memory ran out, else 8 (no pad there).
int PadIndex_AddPin(Workspace* w, PadIndexGroup** groups, const PlacedComp* comp, const Pin* pin, Layer* layer,
                    const Layer* pinLayer, int32_t tolerance = 0);
// The D-code table indexes of those pads, for callers that filter them before entering.
std::vector<int32_t> PadIndex_PinApertures(Workspace* w, const PlacedComp* comp, const Pin* pin, Layer* layer,
                                           const Layer* pinLayer);
// Enters the pin's pads of the given indexes at its place; answers as PadIndex_AddPin.
int PadIndex_AddPinApertures(Workspace* w, PadIndexGroup** groups, const PlacedComp* comp, const Pin* pin,
                             const std::vector<int32_t>& apertures, int32_t tolerance = 0);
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
// Takes the first remaining position (first group that has one, its first column, first row:
// the row's own x and its y), freeing emptied columns on the way: 0 found, 15 none left.
int PadIndex_TakeFirst(PadIndexGroup* groups, int32_t* x, int32_t* y);
void PadIndex_Free(PadIndexGroup** groups);
