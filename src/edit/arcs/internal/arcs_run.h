#pragma once
// What the join and arc-fitting files share: the pieces' geometry and the workspace's record of
// the conversion (its arc type).
#include <cstdint>

#include "model/geom_types.h"

struct Item;
struct SelItem;
struct SList;
struct Workspace;

struct JoinPending;
struct PickFilter;

struct ArcsRun {
    int32_t convType; // 0, 1, 2
    // The running Segments To Arcs command: its filter (owned from start to done), the object
    // snap and the view's selection flags at its start.
    PickFilter* filter;
    int32_t savedSnap;
    uint8_t savedMode;
    // The running Join Segments command: its pending chains and the group-selection flag as the
    // previous event saw it.
    JoinPending* join;
    uint8_t joinGroupSeen;
};

// The X size of the item's aperture in the workspace's D-code table; 0 without one.
int32_t Arcs_ApertureXSize(Workspace* w, const Item* item);

namespace arcsdetail {

// The view's selection flag bits.
constexpr uint8_t kModeGroup = 0x80;
constexpr uint8_t kModeMultiple = 0x40;
constexpr uint8_t kModeCrossing = 0x20;
constexpr uint8_t kModeOutside = 0x10;

ArcsRun* runOf(Workspace* w);
// The pick filter of the commands: lines (and arcs when asked) of every layer but the NC layers;
// null when it cannot be made.
PickFilter* newPieceFilter(Workspace* w, bool arcs); // made on first use; null without a workspace
// The end points of a LINE (first and last vertex) or an ARC (its start and end); 0 for others.
int pieceEnds(Workspace* w, const Item* item, GeomPoint* a, GeomPoint* b);
// A copy of a LINE's vertices or an ARC's chords (the sector angle setting) with its end; null
// for other kinds.
SList* piecePath(Workspace* w, const Item* item);
// Deletes a piece from the list that holds it (its net's objects or the editor's items), with its
// reference entry, erased from the screen first when the workspace draws.
void deletePiece(Workspace* w, Item* item);
void drawItem(Workspace* w, const Item* item);
// A selection item naming a layer object in the list that holds it.
SelItem* selItemOf(Workspace* w, Item* item);

} // namespace arcsdetail
