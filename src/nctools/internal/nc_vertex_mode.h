#pragma once
// What the vertex editing commands share between their events: the state kept with the NC state
// of the workspace while one runs, its start and end, its pick filters and its messages.
#include <cstdint>

#include "model/geom_types.h"
#include "nctools/nc_path_edit.h"
#include "nctools/nc_vertex_edit.h"

struct PickFilter;
struct SelItem;
struct Workspace;

namespace ncvtx {

constexpr int kMsgVertex = 772;

struct VertexMode {
    int32_t command = 0;
    PickFilter* vertexFilter = nullptr; // kinds 57, 58, 60, 61
    PickFilter* pathFilter = nullptr;   // kind 46
    int32_t savedSnap = 0;
    int misses = 0;
    NcVertexHold hold;
    Workspace* waiting = nullptr; // the workspace whose unrecorded undo tag is open; null none
    int32_t suspendedLayer = -1;
    NcSelectState select; // Add Vtx at Intersection's selection sub-mode
};

VertexMode* modeOf(Workspace* w);
// A new state in the NC state (the old one freed); null without one.
VertexMode* newMode(Workspace* w, int32_t command);
// The common end: the nominal view left, the filters freed, snapping restored, the command done.
void endMode(Workspace* w, VertexMode* m);
// The common start: filters made (false when that fails: the command has ended), the nominal
// view entered with the title, snapping on.
bool startMode(Workspace* w, VertexMode* m, const char* title, bool vertexFilter);
// The filters' layers and tool references from the view, their searches restarted.
void refreshFilters(Workspace* w, VertexMode* m);

bool macroPlays(Workspace* w);
const char* text(int number);
// A warning of module 772 with the command's title, shown only when no macro plays.
void warn(Workspace* w, int number, int title);
void prompt(Workspace* w, int number);
// The third miss in a row shows the message and starts the count again.
void countMiss(Workspace* w, VertexMode* m, int number, int title);
// The open unrecorded tag of Move Vtx and Add Vtx while they wait.
void openWait(Workspace* w, VertexMode* m);
void closeWait(VertexMode* m);
void draw(Workspace* w, const Layer* layer, const NcElement* e, int mode);
// The element regenerated and drawn.
void regenerateAndDraw(Workspace* w, Layer* layer, NcElement* e);

// Plunge/Extract (1275) and Add Vtx at Intersection (1276): the start and every later event.
void startPlungeCommand(Workspace* w, int32_t id);
void plungeEvent(Workspace* w, VertexMode* m, int32_t event, GeomPoint at);

} // namespace ncvtx
