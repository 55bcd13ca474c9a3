#pragma once
// A test point of a net: the record the fixture and probe editors own. The model keeps the net's
// test-point list (a counted list linked through next) and moves, counts, finds and journals its
// entries, and tells from which side of the board a pad can be probed. The fixture module makes
// test points from pads and assigns probes to them; the record carries every field the design
// file stores so nothing is lost.
#include <cstdint>

#include "model/geom_types.h"
#include "model/list.h"

struct Layer;
struct NetNode;
struct Pin;
struct PlacedComp;
struct Via;
struct Workspace;

constexpr int32_t kTpSideTop = 1;
constexpr int32_t kTpSideBottom = 2;
constexpr int32_t kTpSideNone = 3; // probed side: no fixture; side: probed through
constexpr int32_t kTpSideThrough = 3;
constexpr int32_t kTpSideUntestable = 4;
constexpr int32_t kTpObjThroughPin = 1;
constexpr int32_t kTpObjSmtPin = 2;
constexpr int32_t kTpObjVia = 3;
constexpr int32_t kTpObjFlash = 4;
constexpr int32_t kTpObjUnknown = 5;

struct TestPoint {
    int32_t x; // where the probe touches
    int32_t y;
    TestPoint* next;
    int32_t id = 0;                    // 1, 2, ... within the net
    int32_t probeId = 0;               // the fixture probe assigned to it; 0 or less when unprobed
    int32_t probedSide = kTpSideNone;  // fixture of that probe
    int32_t side = kTpSideNone;        // side from which it can be probed
    int32_t objX = 0;                  // the pad it was made from
    int32_t objY = 0;
    int32_t aperture = -1;             // that pad's D-code table index
    int32_t objCode = kTpObjUnknown;   // 1 through-hole pin, 2 surface-mount pin, 3 via, 4 flash
    int32_t endPoint = 0;              // 1 when the pad ends its net
    struct Net* owner = nullptr;
};

inline TestPoint* Tp_First(const SList* list) { return list ? static_cast<TestPoint*>(list->head) : nullptr; }

// Appended with an undo insert: object location the location, the next id of the list, no probe.
TestPoint* Tp_Add(Workspace* w, SList* list, int32_t x, int32_t y);
// Appends a copy of the fields unless the list holds one with the same object location and side:
// then that one is answered and nothing is added. The copy gets the list's next id when its own
// is 0 or less. Null for a null list.
TestPoint* Tp_AddUnique(Workspace* w, SList* list, const TestPoint& fields);
// Unlinks, records an undo removal (kind 37) and frees unless the journal took it; the next one.
TestPoint* Tp_Delete(Workspace* w, SList* list, TestPoint* point);
void Tp_DeleteAll(Workspace* w, SList* list);
void Tp_Free(TestPoint* point);
// Journal replay.
void Tp_Link(SList* list, TestPoint* point, TestPoint* before, TestPoint* after);
void Tp_Unlink(SList* list, TestPoint* point, TestPoint* before, TestPoint* after);

// A point of default fields (no probe, through side, no aperture, unknown object) at (x, y), not
// linked.
TestPoint Tp_New(int32_t x, int32_t y);
// Null-safe fields: the point (for Tp_SetObjLoc), probed side 3, object code 5, aperture -1 and
// object location (0, 0) for a null point.
TestPoint* Tp_SetObjLoc(TestPoint* point, int32_t x, int32_t y);
int32_t Tp_GetProbedSide(const TestPoint* point);
int32_t Tp_GetObjCode(const TestPoint* point);
int32_t Tp_GetApertureId(const TestPoint* point);
GeomPoint Tp_GetObjLoc(const TestPoint* point);

// Finding in a list (null or 0 for a null list). By object location; by object location and side;
// by location (where the probe touches) and side; by id (none for an id of 0 or less).
TestPoint* Tp_FindByObjLoc(const SList* list, int32_t x, int32_t y);
int Tp_ExistsAt(const SList* list, int32_t x, int32_t y, int32_t side);
TestPoint* Tp_FindAtSide(const SList* list, int32_t x, int32_t y, int32_t side);
TestPoint* Tp_FindById(const SList* list, int32_t id);
// Counting: a net's test points; 1 when any net of the design has one; the design's unprobed ones
// (probe id 0).
int Tp_CountOfNet(const struct Net* net);
int Tp_AnyExist(Workspace* w);
int Tp_CountUnprobed(Workspace* w);

// Unlinks the point and answers the one that followed. A probed point loses its probe too: with
// `undoable` and a journal that keeps the point, the probe is deleted from its fixture with undo;
// otherwise the probe is freed, the point left unprobed and freed. Null (nothing done) for a point
// that is not in the list.
TestPoint* Tp_Remove(Workspace* w, SList* list, TestPoint* point, int undoable);
TestPoint* Tp_RemoveUndoable(Workspace* w, SList* list, TestPoint* point);
TestPoint* Tp_RemoveNoUndo(Workspace* w, SList* list, TestPoint* point);

// The side from which a pad can be probed: 1 top, 2 bottom, 3 through, 4 not testable. A layer of
// type 0 is the top, of type 3 the bottom; a node takes its layer's side; a padstack pin is
// through, a single-pad pin takes the side of the layer it lies on for its component; a via the
// outer layers its span reaches (through when it spans every layer or its span is not found).
int32_t Tp_SideOfLayer(const Layer* layer);
int32_t Tp_SideOfNode(const NetNode* node);
int32_t Tp_SideOfPin(Workspace* w, const PlacedComp* comp, const Pin* pin);
int32_t Tp_SideOfVia(Workspace* w, const Via* via);
