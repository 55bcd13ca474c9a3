#pragma once
// The running trim command's context: made at the start event, freed at its end.
#include <cstdint>

#include "model/draw_attr.h"
#include "model/geom_types.h"

struct Item;
struct PickFilter;
struct SList;
struct Workspace;

struct TrimContext {
    PickFilter* snapFilter; // object snap while the cutter is drawn
    PickFilter* trimFilter; // the lines to trim: line segments (pick kind 16) only
    DrawAttr savedAttr;     // the current drawing attribute at the start (or resume)
    int32_t savedSnap;      // the editor's object-snap switch at the start (or resume)
    int32_t commandId;
    SList* line;            // the vertices of the cutting line (command 360)
    GeomPoint first;
    GeomPoint second;
    GeomPoint third;
    Item* arc;    // the cutting arc (362 to 364), private: never in a design list, never journalled
    Item* circle; // the cutting circle (361), likewise
    Box pickBox;
    int32_t misses;     // picks in a row that trimmed nothing
    int32_t groupWasOn; // group selection at the last suspend
    int32_t tagPushed;  // the undo group of the cutting line's own undo is pushed
};

namespace trim {

// The context of the workspace; null when no trim command runs.
TrimContext* contextOf(Workspace* w);
// Makes the context (zeroed); null when memory ran out.
TrimContext* makeContext(Workspace* w);
// The cutter erased (drawing mode 6, unless already gone) and freed.
void freeCutter(Workspace* w, TrimContext* c, bool erase);
// The cutter drawn in a mode (4 highlighted, 6 erased).
void drawCutter(Workspace* w, const TrimContext* c, int mode);

} // namespace trim
