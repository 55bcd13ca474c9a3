#pragma once
// Operations on whole item lists: moving and splicing with undo, copying (moved, through a
// component's placement, mirrored), rotating, marks, ids, owners and lookups.
//
// Copies are new records: vertex lists, strings, fill parameters and sub-lists are copied, text
// styles shared through a new use. Copies never produce RECT items: a rectangle becomes the LINE
// through its middle along its longer side, as wide as its shorter side.
#include <functional>
#include <cstdint>

#include "model/item.h"
#include "model/item_ref.h"
#include "model/vertex.h"

struct PlacedComp;

// Moving and splicing.
void Item_MoveToList(Item* item, SList* from, SList* to); // no undo
int Item_SpliceList(SList* from, SList* to);              // returns the new count; no undo
int Item_SpliceListUndo(Workspace* w, SList* from, SList* to);
int Item_SpliceListWithRefs(Workspace* w, SList* from, SList* to);
int Item_SpliceListWithRefsTo(Workspace* w, SList* from, Net* net);
int Item_SpliceListAuto(Workspace* w, SList* from, SList* to, const void* enter);
// Item_SpliceListWithRefs into a place of the list rather than at its end: the items go after
// *after (null: at the head), each entered in its layer's references after *refAfter (null: at the
// end of the layer's list), journalled as they are inserted. The items are all of one layer, the
// one whose references *refAfter is in. Both places then name the last item and reference entry
// inserted, so the next list can follow them; a place the lists do not hold must not be given.
void Item_InsertListWithRefs(Workspace* w, SList* from, SList* to, Item** after, ItemRef** refAfter);

// Copying.
void Item_CopyList(Workspace* w, const SList* from, SList* to);
void Item_CopyListNoUndo(Workspace* w, const SList* from, SList** to); // texts are skipped
SList* Item_CopyListMoved(Workspace* w, const SList* from, int32_t dx, int32_t dy);
// One copy moved by (-dx, -dy), with undo, with attr instead of the item's own when given.
Item* Item_CopyOffset(Workspace* w, const Item* item, SList* to, const DrawAttr* attr, int32_t dx, int32_t dy,
                      int enter);
void Item_CopyAllMoved(Workspace* w, const SList* from, SList* to, int32_t dx, int32_t dy);
// As Item_CopyOffset with every point first placed through the component's placement.
Item* Item_CopyTransformed(Workspace* w, const Item* item, const PlacedComp* comp, SList* to, const DrawAttr* attr,
                           int32_t dx, int32_t dy, int enter);
// A new list of copies mirrored by the edit transform about the x axis (flag set) or the y axis.
// The copies are journalled as inserted into the new list, so the caller keeps the list while the
// step can be undone (or makes the copies with recording off).
SList* Item_MirroredCopy(Workspace* w, const SList* list, int flag);
// Mirrors each item's own geometry about the x axis (axis 1) or the y axis (2): points, arcs with
// their ends exchanged, texts' points; text styles stay.
void Item_MirrorListGeometry(SList* items, int axis);

// Vertex lists: copies keep the flags; a point equal to the previous one with flag 0 is not
// repeated. The in-place forms change the list given.
SList* Item_CopyVertices(const SList* list);
SList* Item_OffsetVertices(const SList* list, int32_t dx, int32_t dy); // moved by (-dx, -dy)
void Item_MoveVertices(SList* list, int32_t dx, int32_t dy);          // moved by (+dx, +dy)
SList* Item_TransformVertices(const SList* list, const PlacedComp* comp, int32_t dx, int32_t dy);
SList* Item_TransformVerticesBy(const SList* list, int32_t dx, int32_t dy, int32_t cx, int32_t cy, double angle,
                                int mirror);
int Item_RotateVertices(SList* list, int32_t cx, int32_t cy, double angle);

// Rotation about (cx, cy), degrees counter-clockwise; 1 when done.
int Item_Rotate(Item* item, int32_t cx, int32_t cy, double angle);
int Item_RotateAny(Workspace* w, Item* item, int32_t cx, int32_t cy, double angle);
int Item_RotateList(SList* list, int32_t cx, int32_t cy, double angle);
int Item_RotateListAny(Workspace* w, SList* list, int32_t cx, int32_t cy, double angle);
int Item_RotateLine(Item* item, int32_t cx, int32_t cy, double angle);
int Item_RotateCircle(Item* item, int32_t cx, int32_t cy, double angle);
int Item_RotateArc(Item* item, int32_t cx, int32_t cy, double angle);
int Item_RotatePolygon(Item* item, int32_t cx, int32_t cy, double angle);

// Moving in place by (dx, dy), sums saturating at the int32 range: points, arc centres and ends,
// texts' points, a polygon's outline with its voids, fill lines and fill flashes; the stored box
// moves with the item. No journal entry.
void Item_Translate(Item* item, int32_t dx, int32_t dy);
// After a transform that may round or clamp points onto one another (a scale, a move onto the
// edge of the coordinate range): a line's or polygon's repeated points go, as the design file's
// reader drops them, and so do the voids left too short; true when the path itself is then too
// short for its kind (the caller drops the item).
bool Item_DropRepeatedPoints(Item* item);
void Item_TranslateList(SList* items, int32_t dx, int32_t dy);

// Marks, tags, ids and owners.
int Item_IsMarked(const Item* item);
void Item_Mark(Item* item);
void Item_Unmark(Item* item);
int Item_GetTag(const Item* item);
Item* Item_SetTag(Item* item, int32_t value);
void Item_RaiseIdCounter(Workspace* w, int32_t n);
void Item_ResetIdCounter(Workspace* w);
int32_t Item_AssignId(Workspace* w, Item* item);
Item* Item_FindById(const SList* list, int32_t id);
Item* Item_FindByIdInDesign(Workspace* w, int32_t id);
Net* Item_GetOwner(const Item* item);
int Item_LineHasTeardrop(const SList* vertices);
int Item_ListHasClear(const SList* list);
void Item_SetLayerDeep(Item* item, Layer* layer);
void Item_SetLayerDeepList(SList* list, Layer* layer);
int Item_SnapPoint(const Item* item, GeomPoint* out);
void Item_FindEdgeAtLeast(const SList* outline, int32_t length, Vertex** a, Vertex** b);
int Vtx_ListsEqual(const SList* a, const SList* b);
// 1 when every item of a finds an untaken partner of b, 0 when not, 2 when memory is short.
int Item_ListsEquivalent(const SList* a, const SList* b);
void Dsn_SetBorderOutline(Workspace* w, const SList* vertices);

// Layer moves and the owner's item list.
int Item_RefMoveLayer(Workspace* w, ItemRef* entry, Layer* oldLayer, Layer* newLayer);
void Item_DeleteLayerItems(Workspace* w, ItemRefList* list);
// Only the layer's items the test dooms; the others keep their place in the list.
void Item_DeleteLayerItemsIf(Workspace* w, ItemRefList* list, const std::function<bool(const Item*)>& doomed);
SList* Item_OwnerItemList(Workspace* w, const ItemRef* entry);
// Deletes the segment of a LINE at vertex v; returns the second part when the line was split.
Item* Item_LineDeleteSegment(Workspace* w, SList* items, Item* item, Item* parent, SList* list, Vertex* v);

// Polygons: what the polygon module offers beside the model, in the model's own terms.
// The polygon's outline contains the point and none of its voids does.
int Item_PointInPolygonItem(int32_t x, int32_t y, const Item* polygon);
// 0 for a signed area of magnitude at most 1, -1 counter-clockwise, 1 clockwise.
int Item_OutlineOrientation(const SList* outline);
// A last vertex within 1 unit of the first is moved onto it, else the first point is appended;
// 0 for fewer than three vertices.
int Item_CloseVertexList(SList* list);
// Makes a plain polygon of the outline (taken over) and appends it to the list with an undo insert,
// or without in the second form; the outline is freed and null returned when it is not a valid
// polygon (fewer than four vertices).
Item* Item_AddPolygonIfValid(Workspace* w, SList* list, SList* outline, const DrawAttr* attr, int32_t option);
Item* Item_AddPolygonNoUndoIfValid(SList* list, SList* outline, const DrawAttr* attr, int32_t option);
