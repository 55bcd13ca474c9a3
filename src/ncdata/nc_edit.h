#pragma once
// The NC data under the general edit commands: one NC element or NC point moved, turned,
// mirrored, copied or deleted by the view's edit transform (the edit state of the workspace's
// view: offset, centre, angle in degrees, mirror type), and the exact undo of such a change.
//
// Edit codes as the transform engine hands them: 2, 5, 6, 7 and 15 change the object in place,
// 3 makes a transformed copy, 4 deletes; every other code leaves NC data alone.
//
// Undo: a change in place saves the element's geometry (every stored position, arc centre and
// direction, tab and body value) in a change entry of kind 11, a single point's in one of kind
// 12; replaying exchanges the saved values with the record's, so undo and redo restore equal
// records whatever the angle. Partners, lists and order are never touched by a replay.
#include <cstdint>

struct Layer;
struct NcElement;
struct NcPoint;
struct Workspace;

constexpr int kUndoKindNcGeometry = 11;  // an element's stored geometry (container: its layer)
constexpr int kUndoKindNcPointPos = 12;  // one point's position, arc data and tab

// The edit transform by value; the workspace's is read from its view (identity without one).
struct NcXform {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
    double angle = 0.0;
    int32_t mirror = 0; // 0 none, 1 y negated about the centre, 2 x negated
};
NcXform NcEd_CurrentXform(const Workspace* w);

// The point's position; for an arc point (kinds 2, 6) also its centre, and under a mirror its
// direction flips so that the arc stays the same curve. Nothing for null.
void NcEd_TransformPointBy(const NcXform& t, NcPoint* point);
void NcEd_TransformPoint(Workspace* w, NcPoint* point);
// The element in place by type: a mill path's nominal points (tabs take the opposite-side twin of
// their definition under a mirror), drill path hits, slot ends, circle centres, mark positions; a
// drilled text moves its position only, and on a quarter turn toggles its orientation about its
// box. Generated slot and circle points are made again with the layer's tool.
void NcEd_TransformElementBy(Workspace* w, Layer* layer, NcElement* element, const NcXform& t);

// Regenerates the element with the layer's tool table (Nc_RegenerateLayerElement, nc_regen.h).
void NcEd_RegenerateElement(Workspace* w, Layer* layer, NcElement* element);

// The NC paths of the component's part definition placed on their NC layers: every element copied
// through the component's placement (arcs and circles reversed when it mirrors), inserted sorted
// (journalled) and regenerated. The number of elements placed.
struct PlacedComp;
int Nc_PlacePartNcPaths(Workspace* w, const PlacedComp* comp);

// Codes 2, 5, 6, 7, 15: transformed in place (its old geometry journalled) and returned; 3: a copy
// inserted sorted into the layer's list (journalled) and transformed; 4: deleted with undo, the
// old pointer returned; other codes, a null layer or element: null.
NcElement* NcEd_EditElement(Workspace* w, Layer* layer, NcElement* element, int code);
// Only HIT and TAB points: a HIT is transformed in place (journalled), copied onto the end of its
// element's hit list (3) or deleted (4); a TAB is deleted with code 4. Everything else: null.
NcPoint* NcEd_EditPoint(Workspace* w, Layer* layer, NcElement* element, NcPoint* point, int code);

// One NC element, or one HIT, onto another layer's NC data (codes 13 move, 14 copy). The tools are
// the source's when both layers share their table, else the target table's tool of the source
// tool's size and a fitting type, added when missing (the pilot-hole tool likewise). A copied
// element is inserted sorted; a hit goes to the target's drill path of the element's type, tool
// and machining values (found or made). A move deletes the source with undo. Null when the source
// tool is missing, the target has no table, or the table can take no such tool.
NcElement* NcEd_CopyElementToLayer(Workspace* w, Layer* from, NcElement* element, Layer* to, int move);
NcPoint* NcEd_CopyPointToLayer(Workspace* w, Layer* from, NcElement* element, NcPoint* point, Layer* to, int move,
                               NcElement** into);

// Change entries of the two kinds, recorded before the change; nothing without recording.
void NcData_RecordNcGeometry(Workspace* w, Layer* layer, NcElement* element);
void NcData_RecordNcPointPos(Workspace* w, NcPoint* point);
void NcEd_RegisterUndoKinds();
