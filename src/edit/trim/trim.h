#pragma once
// Trim: lines cut back to a temporary cutting edge drawn first. The user draws the cutter (a
// polyline, a circle, or an arc by centre and angle, by three points or by two points); then each
// pick on a line, or a window over lines, removes the stretch of each picked segment between the
// two nearest cuts, or between a cut and the segment's end.
//
// Cut points are the exact crossings of the segment with the cutter, each rounded once to the
// coordinate grid by the model's intersection routines; an arc or circle is never replaced by
// chords, so the ends the trim leaves lie on the cutter itself.
//
// Sub-states (the command block's step):
//   0 first point of the cutter        1 second point (circle, arcs)    2 third point (arcs)
//   3 more vertices of the cutting line (Back finishes it)             4 pick the part to remove
//   5 window, first corner             6 window, second corner
// A trimmed line is replaced by its pieces in one undo step; the cutter itself is never
// journalled. The command's state lives in the editing commands' record of the workspace.
#include <cstdint>

#include "model/geom_types.h"

struct PickFilter;
struct SList;
struct Workspace;

constexpr int32_t kTrimCmdLine = 360;
constexpr int32_t kTrimCmdCircle = 361;
constexpr int32_t kTrimCmdArc = 362;
constexpr int32_t kTrimCmdArc3 = 363;
constexpr int32_t kTrimCmdArc2 = 364;

constexpr int kTrimStateFirst = 0;
constexpr int kTrimStateSecond = 1;
constexpr int kTrimStateThird = 2;
constexpr int kTrimStateLine = 3;
constexpr int kTrimStatePick = 4;
constexpr int kTrimStateWindow1 = 5;
constexpr int kTrimStateWindow2 = 6;

// The interactive handler of commands 360 to 364 (other ids are ignored).
void Trim_Command(Workspace* w, int32_t x, int32_t y, int32_t event, int32_t commandId);

// Trims the line of the current selection's first item against the running command's cutter:
// every selected segment item (kind 10) of that line is a picked segment, and the first stretch
// between consecutive cuts that meets `pickBox` is removed from it. The line's items leave the
// selection; the rest of the selection is cleared. 1 when a cut happened.
int Trim_TrimSelected(Workspace* w, Box pickBox);
// 1 when the running command's cutter stays clear of the box (a pick there may trim).
int Trim_CutterClearOfBox(Workspace* w, Box box);

// The command's context freed (the workspace goes, or the command ended); nothing when none.
void Trim_FreeContext(Workspace* w);

// Registers commands 360 to 364 with the road.
void Trim_RegisterCommands();
