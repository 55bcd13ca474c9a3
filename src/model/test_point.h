#pragma once
// A test point of a net: the record the fixture and probe editors own. The model keeps the net's
// test-point list (a counted list linked through next) and moves, counts and journals its
// entries. The fixture editors, which make test points from pads and assign probes to them, are
// not built yet; the record carries every field the design file stores so nothing is lost.
#include <cstdint>

#include "model/list.h"

struct Workspace;

constexpr int32_t kTpSideTop = 1;
constexpr int32_t kTpSideBottom = 2;
constexpr int32_t kTpSideNone = 3; // probed side: no fixture; side: probed through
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
