#pragma once
// A marker or alignment point of an editor: the records of an editor's marker list (the
// workspace's WsMarkerList {head, tail}), linked through next. Kind 1 is an alignment point of the
// Flying Probe editor, kinds 2 and 3 marker points of the CAM, NC and Panel editors; the sequence
// number orders the points of a group.
#include <cstdint>

#include "core/app_workspace.h"

struct MarkerPoint {
    int32_t kind;
    int32_t group;
    int32_t sequence;
    int32_t x;
    int32_t y;
    MarkerPoint* next;
};

// The marker size the views draw and box: 100 mil, a marker's half size is half of it.
constexpr int32_t kMarkerSize = 1270000;

inline MarkerPoint* Mark_First(const WsMarkerList& list) { return static_cast<MarkerPoint*>(list.head); }

// Appends a marker to the list (no undo); returns it.
MarkerPoint* Mark_Add(WsMarkerList* list, int32_t kind, int32_t group, int32_t sequence, int32_t x, int32_t y);
// Frees every marker of the list and empties it; nothing for null.
void Mark_FreeList(WsMarkerList* list);
// Registers the marker lists' workspace slot: a new design frees the design's (CAM) markers, the
// workspace's end every editor's.
void Mark_RegisterService();
void Mark_Free(MarkerPoint* marker);
// Unlinks the marker, records an undo removal (kind 36, with its neighbours) and frees it unless
// the journal took it; returns the marker that followed. A marker that is not in the list (or a
// null one) changes nothing and gives null.
MarkerPoint* Mark_Delete(Workspace* w, WsMarkerList* list, MarkerPoint* marker);
// Journal replay: back between its neighbours, or out from between them.
void Mark_Link(WsMarkerList* list, MarkerPoint* marker, MarkerPoint* before, MarkerPoint* after);
void Mark_Unlink(WsMarkerList* list, MarkerPoint* marker, MarkerPoint* before, MarkerPoint* after);
