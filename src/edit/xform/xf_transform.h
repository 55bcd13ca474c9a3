#pragma once
// The transform engine: every move, copy, delete, rotation and mirror of a design object runs
// through one point transform and one operation per object kind, under the edit state of the
// view (core/ws_blocks.h WsEditState). The undo journal calls the same operations to replay moves,
// rotations and mirrors.
//
// The point transform itself, its quarter turns and mirror types are model/xf_point.h's.
#include <cstdint>

#include "model/geom_types.h"
#include "model/xf_point.h"

struct Workspace;
struct WsEditState;
struct SList;
struct Item;

// The edit operation codes handed to the per-kind operations and to the selection operations.
enum XfCode : int32_t {
    kXfNothing = 0,
    kXfDraw = 1,         // nothing changes (the selection is drawn)
    kXfMove = 2,         // move in place by the transform
    kXfCopy = 3,         // a transformed copy; the source stays
    kXfDelete = 4,
    kXfRotate = 5,       // like a move; apertures, pads, texts and components turn with it
    kXfMirror1 = 6,      // mirror type 1; apertures, arcs, polygons, texts, components flip too
    kXfMirror2 = 7,      // mirror type 2
    kXfDrawOnly = 8,
    kXfMoveVertex = 10,
    kXfDeleteVertex = 11,
    kXfDeleteSegment = 12,
    kXfMoveToLayer = 13,
    kXfCopyToLayer = 14,
    kXfMoveQuiet = 15,   // a move without aperture changes (replays)
};

// The transform fields of the edit state, by value.
struct XfTransform {
    int32_t offsetX;
    int32_t offsetY;
    int32_t centreX;
    int32_t centreY;
    double angle;
    int32_t mirror;
};

// The point transform with the fields of an XfTransform (model/xf_point.h gives the others).
int32_t Xf_TransformPoint(const XfTransform& t, GeomPoint* point);
// Every vertex of the list in place; flag bytes kept. Nothing for a null list.
void Xf_TransformVertices(SList* vertices, const XfTransform& t);

// The edit state of the workspace's view (the engine reads it; the edit commands set it). Null
// for a workspace without a view.
WsEditState* Edit_TransformState(Workspace* w);
XfTransform Edit_CurrentTransform(const Workspace* w);
void Edit_SetTransform(Workspace* w, const XfTransform& t);
// A plain move: offset (dx, dy), angle 0, mirror 0, centre kept.
void Edit_SetMove(Workspace* w, int32_t dx, int32_t dy);
void Edit_SetRotation(Workspace* w, int32_t centreX, int32_t centreY, double angle);
void Edit_SetMirror(Workspace* w, int32_t centreX, int32_t centreY, int32_t mirrorType);

// The per-kind transform of a layer object in its list under the edit state: the copy for code 3,
// else null. A null workspace, list or item changes nothing.
Item* Xf_TransformObject(Workspace* w, SList* list, Item* item, int code);
// Xf_TransformObject over each item of the list (the next item taken before each call); 1 as
// soon as one call returned a copy, else 0.
int Xf_TransformList(Workspace* w, SList* list, int code);

struct Net;
struct NetNode;
struct Via;
struct Pin;
struct PinList;
struct PlacedComp;
struct Padstack;
struct Layer;

// Per-kind operations under the edit state; each returns the new object for code 3, else null,
// and does nothing for a null object or list.
//
// Pins (kind 2): 3 copies into the pin list, 4 deletes, 5 moves and turns the pad, 2, 6, 7 move.
Pin* Xf_TransformPin(Workspace* w, PinList* list, Pin* pin, int code);
// Vias: 3 copies (same padstack and net), 4 deletes (with a layer: only that layer's pad when
// others remain), 5 turns the padstack. The net goes when a delete left it empty.
Via* Xf_TransformVia(Workspace* w, SList* list, Via* via, Layer* layer, int code);
// Net nodes (flashes): 5 turns and 6, 7 mirror the aperture through the D-code table.
NetNode* Xf_TransformNode(Workspace* w, SList* list, NetNode* node, int code);
// Placed components: 3 copies with an advanced reference designator, 5 adds the angle to the
// rotation, 6, 7 flip the mirror code. A component of a merged-data part takes fresh copies of its
// part's nodes on a turn (on a mirror when it has none) and turns or mirrors their apertures.
PlacedComp* Xf_TransformComponent(Workspace* w, PlacedComp* comp, int code);
// The reference-designator or device-name texts of a component from `text` on: only marked texts
// of an unmarked component change.
void Xf_TransformComponentTexts(Workspace* w, PlacedComp* comp, Item* text, int code);
// A net's objects, nodes and vias (codes 1 to 7; 3 does nothing, 4 deletes the net).
void Xf_TransformNet(Workspace* w, Net* net, int code);

struct WsMarkerList;
struct MarkerPoint;
struct TestPoint;
struct TestFixture;
struct TfPin;
struct SymbolDef;
struct NcDrillSequence;
struct NcSymbolDrill;
// Markers and alignment points (kind 36) of an editor's marker list: 2 moves the marker by the
// transform (a mill or drill origin marker asks whether the NC machine's start and end points that
// lie on it go along), 4 deletes it; other codes do nothing.
void Xf_TransformMarker(Workspace* w, WsMarkerList* list, MarkerPoint* marker, int code);
// Test points (kind 37) of a net: 2 moves the test point, but only to a place within its pad's
// aperture extents at the pad (else a warning box and nothing moves); 4 deletes it.
void Xf_TransformTestPoint(Workspace* w, Net* net, TestPoint* point, int code);
// Probes (kind 39) and tool pins (kind 41) of a test fixture's lists: 2 moves a probe's head to the
// object the moved head snaps to (nothing moves when none is there; a tool pin never moves) and
// rebuilds its holes, 4 deletes the pin; both with undo, and a fixture drilled before is marked
// for drilling again. Other codes do nothing; so does a pin that is in neither of the fixture's
// lists.
void Xf_TransformFixturePin(Workspace* w, TestFixture* fixture, TfPin* pin, int code);
void Xf_TransformToolPin(Workspace* w, TestFixture* fixture, TfPin* pin, int code);
// Drill-sequence marks (kind 51) and drill hits (kind 52) of a symbol definition: 2, 5, 6, 7 and
// 15 transform their points in place (a change entry keeps the old ones), 3 appends a transformed
// copy with the same rule words (returned), 4 deletes; all with undo.
NcDrillSequence* Xf_TransformDrillSeq(Workspace* w, SymbolDef* symbol, NcDrillSequence* mark, int code);
NcSymbolDrill* Xf_TransformDrillSymbol(Workspace* w, SymbolDef* symbol, NcSymbolDrill* drill, int code);

// The D-code index of the aperture mirrored (mirror type 1 or 2) and then turned by the angle,
// found in or added to the D-code table; -1 when the index has no aperture. The find-only variant
// answers -1 when no equal aperture is defined.
int32_t Xf_RotatedAperture(Workspace* w, int32_t index, double angle, int32_t mirror);
int32_t Edit_RotatedApertureFind(Workspace* w, int32_t index, double angle, int32_t mirror);
// Code 6 or 7: the mirrored aperture's index; the index itself for other codes.
int32_t Xf_MirroredAperture(Workspace* w, int32_t index, int code);
// The apertures of a node list, each journalled before it changes: code 5 turns them by the
// rotation after mirroring them by the mirror type, codes 6 and 7 mirror them; the nodes keep
// their places. Fills the model's node-list transform (Edit_RegisterModelServices).
void Edit_TransformNodeApertures(Workspace* w, SList* nodes, int code, double rotation, int32_t mirror);
// Fills the model's item-list transform (Xf_TransformList) and node-list transform.
void Edit_RegisterModelServices();
// The padstack with every pad turned by the angle, from the padstack table; the padstack itself
// for no turn or when no pad changed; null when the table has no free slot.
Padstack* Xf_RotatedPadstack(Workspace* w, Padstack* padstack, double angle);

// Everything a layer holds: its net nodes, its items and its NC elements (CAM editor only).
void Xf_TransformLayer(Workspace* w, Layer* layer, int code);
// Moves the whole design of the CAM or NC editor by (dx, dy) (xf_move_all.h says what moves)
// without undo: the editor's journal is cleared. The edit offset is 0 afterwards. 1 moved, 0 in
// other editors and in the NC editor working on the panel.
int Xf_ShiftDesign(Workspace* w, int32_t dx, int32_t dy);
// Records what undo needs to reverse the coming transform of one object: for codes 2, 6, 7 and
// quarter-turn 5 a replay entry (operation code + 10); for a 5 by any other angle, and for
// components always, the object's old geometry, since turning back through doubles (or mirroring
// a component mirrored the other way) would not restore it. Other codes record
// nothing. Kinds: 1 item, 3 pin, 4 component, 6 node, 7 via.
void Xf_RecordTransform(Workspace* w, int code, int kind, void* container, void* object, void* link1, void* link2);
// Records an item's present geometry (a text's points and style too) as the transform engine's
// saved geometry, exchanged on undo and redo: for edits other than transforms that move or restyle
// an item in place. Nothing while the journal does not record.
void Edit_RecordItemGeometry(Workspace* w, Item* item);
// Registers the replays of the kinds above with the journal (start-up).
void Edit_RegisterUndoKinds();
