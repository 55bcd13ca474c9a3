#pragma once
// Selection-list operations over the items of sel_item.h: append-or-release, search, the drop
// marks of toggling picks, moving chains between lists, highlighting the objects behind items,
// and the snap point of a selected object nearest a point.
//
// Highlighting lives in the design objects (bit 7 of their mark or flag byte), never in the
// items. Every operation is safe on null lists and items.
#include <cstdint>

#include "model/sel_item.h"
#include "model/geom_types.h"

struct SList;
struct Workspace;

// Appends, or releases the item and answers null when the list is null.
SelItem* Sel_AppendOrRelease(SelList* list, SelItem* item);
SelItem* Sel_RemoveFirst(SelList* list);
SelItem* Sel_FindItem(const SelList* list, const SelItem* probe); // ignores the mark
int Sel_SetMark(SelItem* item, int value);                        // 0 for a null item
void Sel_MarkItem(SelItem* item);
void Sel_UnmarkItem(SelItem* item);
// Unhighlights, unlinks and releases every marked item; 1 when any was dropped.
int Sel_DropMarked(SelList* list);
// Appends the source's chain behind the destination's; 0 for a null destination.
int Sel_MoveAll(SelList* source, SelList* destination);
int Sel_MoveKind(SelList* source, SelList* destination, int32_t kind);

// 1 when the item's kind is handled (objects, pins, components, nets, pads, vias, vertices,
// segments, component items), 0 otherwise.
int Sel_SetItemHighlight(SelItem* item, int on);
int Sel_HighlightItem(SelItem* item);
int Sel_UnhighlightItem(SelItem* item);
// 1 when every item's kind was handled; stops after the first that was not; 0 for an empty list.
int Sel_HighlightAll(SelList* list);
int Sel_UnhighlightAll(SelList* list);
// The kinds naming NC elements and points, symbol instances, drill sequences, drills and step
// images (1 handled); markers, test points and fixture records keep no highlight (0).
int Sel_SetRecordHighlight(SelItem* item, int on);

// Snap points: 1 no point within range; 0 a point written; 7 a point written and the object (or
// the snapped vertex) highlighted.
constexpr int kSelNoSnap = 1;
constexpr int kSelSnapped = 0;
constexpr int kSelSnappedLit = 7;
int Sel_NearestOnVertices(int32_t x, int32_t y, int32_t range, const SList* vertices, GeomPoint* out);
int Sel_NearestPoint(Workspace* w, int32_t x, int32_t y, int32_t range, const SelItem* item, GeomPoint* out);
// The kinds of markers, test points, fixture records (their location, always 0), NC elements and
// points, drill sequences and drills; 1 for any other kind.
int Sel_NearestOnRecord(int32_t x, int32_t y, int32_t range, const SelItem* item, GeomPoint* out);
// 0 no plated drill path on the NC layers of the current list, 1 some without a hit exactly at
// (x, y), 2 a hit there (the walk stops).
int Sel_NodeOnDrillHit(Workspace* w, int32_t x, int32_t y);
// 1 when the selected pin (kinds 2, 3) or pad (6) is a surface pad: a single-aperture pin; a pad
// on a layer where some padstack of the table has a pad; else no plated hit on it while plated
// drill paths exist, or, without any, a rectangle-like aperture. 0 for other kinds.
int Sel_IsSurfacePad(Workspace* w, const struct Layer* layer, const SelItem* item);
// Extents of placed pins (their pad on the item's layer, mapped for a mirrored part), component
// pads, NC elements and points (with the tool), drill sequences and drills; 0 for other kinds.
int Sel_RecordExtents(Workspace* w, const SelItem* item, Box* out);
// Moves the cursor to the item's snap point (answers 0 or 7) and shows the position.
void Sel_SnapCursorToItem(Workspace* w, int32_t x, int32_t y, int32_t range, const SelItem* item);
