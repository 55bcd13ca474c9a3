#pragma once
// Info > Measure: Point-Point (command 530) measures the distance, offsets and angle between two
// points with a live read-out while the second point follows the cursor; Object-Object (531)
// measures the clearance between two picked objects, with the two points where it is found.
//
// Read-out  labelled lines of the object-information box: line i has label control 1400 + i and
//           value control 1420 + i. The box (Meas_InfoBox) is handed to the shell's presenter
//           after every change. An empty label and value hide a line.
// Units     points read "x:y" with fixed decimals and lengths as a number, in millimetres with the
//           workspace precision when the unit is millimetres, otherwise in inches with the
//           precision times 1,000.
// State     the step counter and the two points live in the command block; the box, the last
//           result, Point-Point's labels-only flag and Object-Object's two picked items, saved
//           object-snap switch and filter in the workspace's input record (one command runs at a
//           time in a workspace; the filter goes with the workspace if the command is still on).
#include <cstdint>

#include "model/geom_types.h"

struct PickFilter;
struct SelList;
struct Workspace;

constexpr int32_t kCmdMeasurePoints = 530;  // "info_measure_pt@"
constexpr int32_t kCmdMeasureObjects = 531; // "info_measure_obj@"
constexpr int kMeasMsgModule = 461;
constexpr int kMeasLabelControl = 1400;
constexpr int kMeasValueControl = 1420;
constexpr int kMeasLineCount = 20;
constexpr int kMeasLineSize = 96;
constexpr int32_t kMeasLineShape = 35;  // rubber band: the measure line from the anchor
constexpr int32_t kMeasFixedShape = 37; // rubber band: a fixed line between two points

struct MeasInfoBox {
    int open;
    // 1 while the lines hold a finished measurement (Point-Point's second point picked, an
    // Object-Object clearance found); 0 while they wait for a pick or follow the cursor.
    int measured;
    // The unit of the lengths in the lines: kUnitsMm or kUnitsInch (model/units.h).
    int unit;
    char title[kMeasLineSize];
    char label[kMeasLineCount][kMeasLineSize];
    char value[kMeasLineCount][kMeasLineSize];
};
// The object-information box as the measure commands left it in the workspace; null without one.
const MeasInfoBox* Meas_InfoBox(Workspace* w);
void Meas_OpenInfoBox(Workspace* w, int titleMessage); // nothing when it is open already
void Meas_CloseInfoBox(Workspace* w);
// Empties the lines from `line` on (label and value alike); from line 0 it also forgets the last
// Object-Object result.
void Meas_ClearLines(Workspace* w, int line);

// What the commands ask of the modules above (the box's presenter, the prompt, drawings, the tool
// bar) are the measure entries of the input module's services (picking/inp_services.h).

// The last Object-Object outcome: measured 1 with the clearance (negative shown as 0) and points;
// measured 0 after a pick that gave nothing to measure. Scripts and tests read it.
struct MeasResult {
    int32_t measured;
    int32_t clearance;
    GeomPoint p1, p2;
};
MeasResult Meas_LastResult(Workspace* w);

// Lines 0 to 5: first point, second point, dx, dy, distance, angle ("%.2f" degrees, -180 to 180);
// with labelsOnly only the labels.
void Meas_ShowPoints(Workspace* w, GeomPoint p1, GeomPoint p2, int labelsOnly);
// The same for the two picked points of a finished measurement (the box's `measured` set).
void Meas_ShowMeasuredPoints(Workspace* w, GeomPoint p1, GeomPoint p2);
// The read-out of the measure line (rubber band 35) from its anchor to the constrained cursor:
// Meas_ShowPoints with Point-Point's labels-only flag.
void Meas_FollowCursor(Workspace* w, GeomPoint anchor, GeomPoint p);
// Clearance c (clamped at 0) with its points; for c 0 the four point lines stay empty and the
// rubber band goes off, otherwise it becomes the fixed line from q1 to q2.
void Meas_ShowClearance(Workspace* w, int32_t clearance, GeomPoint q1, GeomPoint q2);
// The lines that say which object cannot be measured, from line `line` on; an aperture type of 0
// marks an object without one.
void Meas_ShowNotMeasurable(Workspace* w, int typeA, int typeB, int line);

void Meas_SetupFilter(Workspace* w, PickFilter* f);
void Meas_PointCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
void Meas_ObjectCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
// Registers 530 and 531 with the command road.
void Meas_RegisterCommands();
