#pragma once
// Sectorize and Break at Vertex: arcs and circles of the current selection replaced by lines of
// chords, and a line split in two at one of its vertices. Both are one undo step each.
#include <cstdint>

struct SelItem;
struct UiDlgTemplate;
struct Workspace;

constexpr int32_t kCmdSectorize = 320;     // "change_sector@"
constexpr int32_t kCmdBreakAtVertex = 342; // "break_vertex@"
constexpr int32_t kOpSectorize = 10080;    // "edit_sectorize@"
constexpr int32_t kOpSetSectorize = 10030; // "setsectorize@" (switch, sector angle in hundredths of a degree)
constexpr int32_t kOpSetVoidSectorAngle = 10535; // "set_polygon_sectorize_angle@" (hundredths of a degree)
constexpr int32_t kCmdArcStyle = 858;      // Settings > Arc/Circle

// Every selected layer object (selection kinds 1 and 12) that is a circle or an arc becomes a
// LINE of chords of the settings' sector angle in the object's list, with its drawing attribute,
// layer reference and tag: a circle a closed line from and to its rightmost point, an arc from
// its start to the point on the circle towards its stored end. The replaced objects are deleted;
// other selected objects stay. The selection is emptied. Answers how many objects were replaced.
int Chg_SectorizeOp(Workspace* w);

// Splits the line of a picked vertex item (selection kinds 9 and 30: list, line, vertex) into two
// lines that share the vertex, as one undo step: 0 done, 1 not done (no such vertex, or the first
// or last vertex of the line: a warning box, unless a macro plays). The picked item is released.
// While the line is shown highlighted for half a second the program keeps handling its messages
// (a timer wait, never a spinning loop).
int Chg_BreakLineAtVertex(Workspace* w, SelItem* picked);

// The interactive handlers of commands 320 and 342. Sectorize picks arcs and circles one at a
// time (a single pick asks the sector angle at once), several with multiple selection, or by
// window with group selection (its command block's step: 1 picking, 2 and 3 the window's first and
// second corner); Back with a selection asks the angle, Back with none ends the command, which
// puts the arc style settings of its start back.
void Chg_SectorizeCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
void Chg_BreakAtVertexCommand(Workspace* w, int32_t x, int32_t y, int32_t event);

// Registers the commands and operation 10080 (start-up).
void Chg_RegisterSectorize();

// "Arc/Circle Style": opened by the running Sectorize command it edits the sector angle alone (the
// sectorize switch shown on and fixed); otherwise the sectorize switch, the sector angle and the
// circular polygon voids' angle. OK refuses an angle outside 0.01 to 179.99 degrees with a warning
// and stays open; otherwise operation 10030 runs when the switch or the sector angle changed, 10535
// when the voids' angle changed, then 10080 over the current selection. 1 when 10030 ran, else 0
// (Cancel included).
int Chg_ArcStyleDialog(Workspace* w);
const UiDlgTemplate* Chg_ArcStyleTemplate();
// Registers operations 10030 and 10535 and command 858 (start-up).
void Chg_RegisterArcStyle();
