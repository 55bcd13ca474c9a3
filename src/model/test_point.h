#pragma once
// A test point of a net: the record the fixture and probe editors own. The model keeps the net's
// test-point list (a counted list linked through next) and moves, counts and journals its
// entries. STAND-IN: the record holds the location and the link only; the fixture editors add
// their fields after the location.
#include <cstdint>

#include "model/list.h"

struct Workspace;

struct TestPoint {
    int32_t x;
    int32_t y;
    TestPoint* next;
};

inline TestPoint* Tp_First(const SList* list) { return list ? static_cast<TestPoint*>(list->head) : nullptr; }

TestPoint* Tp_Add(Workspace* w, SList* list, int32_t x, int32_t y); // appended with an undo insert
// Unlinks, records an undo removal (kind 37) and frees unless the journal took it; the next one.
TestPoint* Tp_Delete(Workspace* w, SList* list, TestPoint* point);
void Tp_DeleteAll(Workspace* w, SList* list);
void Tp_Free(TestPoint* point);
// Journal replay.
void Tp_Link(SList* list, TestPoint* point, TestPoint* before, TestPoint* after);
void Tp_Unlink(SList* list, TestPoint* point, TestPoint* before, TestPoint* after);
