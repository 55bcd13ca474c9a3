#pragma once
// Vertex and segment editing of lines and polygons: the selection items that name a vertex, a
// segment or a void, the normalisation of a selection before a move, the deletion of highlighted
// vertices, the addition of a vertex on a selected segment, and the trials on a throw-away copy
// that keep a polygon valid.
//
// Glossary. Outline: the closed vertex list of a POLYGON item (the last vertex repeats the
// first). Void: a POLYGON item in the polygon's void list, with its own closed outline.
// Highlighted vertex: bit 7 (kVtxMark) of its flag byte set; a selected segment has both ends
// highlighted, so one selection item per line, outline or void names every highlighted vertex
// of it.
//
// Selection kinds and their words (d0 to d3):
//   9 vertex of a line       list, line, vertex
//   10 segment of a line     list, line, first vertex, second vertex
//   30 outline vertex        list, polygon, vertex
//   31 outline segment       list, polygon, first vertex, second vertex
//   32 void vertex           list, polygon, void, vertex
//   33 void segment          list, polygon, void, first vertex
//   34 whole void            list, polygon, void
#include <cstdint>

#include "picking/pick.h"
#include "model/geom_types.h"

struct Item;
struct SelItem;
struct SelList;
struct SList;
struct Vertex;
struct Workspace;

// What a vertex or segment item names. For kinds 9, 10, 30, 31 the vertex list is the object's
// own; for 32 to 34 the void's. Outputs may be null.
struct VtxParts {
    int32_t kind;
    SList* objectList;
    Item* object;
    Item* voidItem;  // null unless a void kind
    SList* vertices; // null for kind 1
    Vertex* vertex;  // null for kinds 1 and 34
};

// 1 for kinds 9, 10, 30 to 34 (filled in) and kind 1 (a whole object: no vertex data); 0 for
// any other kind or a null item (parts cleared).
int EditSel_VertexParts(const SelItem* item, VtxParts* parts);
// 1 for kind 1 naming a POLYGON item and for kinds 30 to 34.
int EditSel_IsPolygonPart(const SelItem* item);

// A trial copy: a counted list holding a copy of the polygon (same drawing attribute, no offset,
// vertex flags kept) and an item of the same kind naming the copy's void and vertex at the same
// positions. Nothing of the copy is journalled, whatever the recording state. Release it with
// Edit_ReleaseTrial.
struct VtxTrial {
    SList* list;   // null when nothing was copied
    SelItem* item; // null when nothing was copied
};
// 1 when copied, and 1 with an empty trial when the item is no polygon part; 0 when the item
// names a void or vertex the polygon does not hold.
int EditSel_CopyForTrial(Workspace* w, const SelItem* item, VtxTrial* trial);
void Edit_ReleaseTrial(Workspace* w, VtxTrial* trial);

// Normalises a selection before a move: items of a component that is itself selected (kinds 3,
// 15, 16, 17, 35) are dropped; segment kinds become vertex kinds (10 -> 9, 31 -> 30, 33 -> 32);
// one item is kept per line, per outline and per void. Dropped items are released.
void EditSel_NormalizeForMove(SelList* selection);

// Deletes the highlighted vertices of a line, an outline or a void, each with undo. Deleting the
// first vertex of a polygon outline or void first carries the closing vertex onto the new first
// one, so the ring stays closed (a line's last vertex stays where it is). When at most one vertex
// is left the object is deleted (with undo) and then its net when that became empty; otherwise
// the list is stored back into the void (when one is named) or the object. Always 1.
int Edit_VtxDeleteHighlighted(Workspace* w, SList* objectList, Item* object, Item* voidItem, SList* vertices);

// The trials on a copy for the first item of the workspace's current selection: 1 when the real
// edit may go ahead, 0 when the copy failed the polygon validity check (reported). Nothing is
// recorded in the journal. A first item that is no polygon part passes without a trial. The
// delete trial normalises the selection first (EditSel_NormalizeForMove).
int Edit_VtxTryDeleteOnCopy(Workspace* w);
// `at` is the command's current point, where the new vertex goes. Only segment items of an
// outline or a void (31, 33) are tried; every other item passes.
int Edit_VtxTryAddOnCopy(Workspace* w, GeomPoint at);
// The delete trial for one item (the vertex editors' own, which leaves the selection as it is).
int Edit_TryDeleteOnCopy(Workspace* w, const SelItem* item);

// Adds a vertex on the segment that the item names, near `at` (with the old flag byte of the
// segment's first vertex and the highlight), with undo; the segment's two ends lose their
// highlight and the item becomes a vertex item naming the new vertex (10 -> 9, 31 -> 30,
// 33 -> 32). 1 when added; 0 for an item that is no segment (nothing changes).
int Edit_AddVertexOnSegment(Workspace* w, SelItem* item, GeomPoint at);
