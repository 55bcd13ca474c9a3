#pragma once
// Chamfer and fillet of the corners of drawn lines: a chamfer replaces a corner by a straight cut
// set back a distance along both segments, a fillet by an arc of a radius tangent to both.
//
// Qualifying  the corner's angle (folded to 0-180 degrees) lies within the minimum and maximum
//             angle, and both segments are longer than the set-back d (the previous one longer
//             than 2d when its own start is a treated corner too). d is the chamfer distance, or
//             radius / tan(angle / 2) for a fillet, truncated.
// Closed line the first vertex of a line whose first and last points coincide is a corner too:
//             after the change the line starts and ends at the corner's second cut point.
// Fillet      the line becomes its straight pieces and one ARC per corner (the counter-clockwise
//             minor arc), all with the line's attribute, net and tag; the old line is deleted.
// Undo        the old line is deleted and the new items made with undo records.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/geom_types.h"

struct Item;
struct PickFilter;
struct Net;
struct Workspace;

struct LineCornerParams {
    int32_t chamferDistance = 1270000; // 100 mil
    int32_t filletRadius = 1270000;
    int32_t minAngle = 75;
    int32_t maxAngle = 105;
};

// The set-back of the corner P-V-N when it qualifies, else -1.
int64_t LineCorner_SetBack(double px, double py, double vx, double vy, double nx, double ny, bool previousMarked,
                           bool chamfer, const LineCornerParams& p);

// Whether the vertex of the line qualifies with the given corners treated at once.
bool LineCorner_Qualifies(const Item* line, int index, const std::vector<int>& corners, bool chamfer, const LineCornerParams& p);

// Treats the corners at the given vertex indexes of the line (which must be a LINE of the
// owner's object list, or of the design's items without owner): the number of corners treated;
// the line is left as it was when none qualifies. Items made go to *made when given.
int LineCorner_Treat(Workspace* w, Item* line, Net* owner, const std::vector<int>& corners, bool chamfer,
                     const LineCornerParams& p, std::vector<Item*>* made = nullptr);

// The tool bar's settings. Lengths above 0 are taken as they are; an angle becomes the entry of
// its list: the minimum 90 (83 and above), 75 (68-82), 60 (53-67) or 45 (below 53), the maximum
// 90 (up to 97), 105 (98-112), 120 (113-127) or 135 (128 and above). False for a length not
// above 0 (nothing changes).
int32_t LineCorner_MinAngleEntry(int32_t angle);
int32_t LineCorner_MaxAngleEntry(int32_t angle);
bool LineCorner_SetChamferDistance(Workspace* w, int32_t value);
bool LineCorner_SetFilletRadius(Workspace* w, int32_t value);
void LineCorner_SetMinAngle(Workspace* w, int32_t value);
void LineCorner_SetMaxAngle(Workspace* w, int32_t value);

// The picking both editors' commands share. The pick filter: the current drawing layer only; in
// the CAM editor the vertices of LINE items (pick kind 15) of the view's D-code filter, in the NC
// editor the POINT and PLUNGE points of mill paths (kinds 56 to 64 but 58, 59, 60, 62 to 64 and
// 66) of its tool filter. The events go to the selection sub-mode of the selecting commands: a
// point toggles the pick at it and, picking singly, acts at once; multiple picks and windows
// (group mode; crossing and outside as the view says, a mode set before the start holding from
// it) gather until "back" acts on them ("back" with nothing picked ends). `act` is given whether
// the picks came by window or multiple picking (the window mode of the act) and finds them in
// the current selection. A change of the drawing layer while the command is suspended drops the
// picks and moves the filter to the new layer. At the end the selection modes go off, object
// snap comes back, the picks are dropped, the filter is freed and the editor's tool bar returns
// (the NC editor leaves its nominal view).
void LineCorner_SetUpFilter(Workspace* w, PickFilter* f, bool nc);
void LineCorner_Interact(Workspace* w, int32_t x, int32_t y, int32_t event, bool nc, bool chamfer,
                         void (*act)(Workspace* w, bool chamfer, bool window));

// Message 795/14 (the corner does not qualify); the window's log "chamfer.err" or "fillet.err"
// opened for writing in the current folder, null after message 795/13 when it cannot be.
void LineCorner_NotQualified(Workspace* w, bool chamfer);
const char* LineCorner_LogName(bool chamfer);
std::FILE* LineCorner_OpenLog(Workspace* w, bool chamfer);

// The commands' tool bar: the chamfer's set-back or the fillet's radius and the two angle lists.
void LineCorner_BuildToolBar(Workspace* w, bool chamfer);
// The NC editor's commands on the corners of mill paths (nominal lists), picked as above; each act
// is one journal step and the changed paths are regenerated.
void LineCorner_NcCommand(Workspace* w, int32_t x, int32_t y, int32_t event, bool chamfer);

// The CAM editor's commands "edit_chamfer@" (1271) and "edit_fillet@" (1272), and the NC
// editor's "nc_edit_chamfer@" (1273) and "nc_edit_fillet@" (1274).
// Registers them and the tool bar's operations "change_backoff@" (10895), "change_radius@"
// (10896), "change_minangle@" (10897) and "change_maxangle@" (10898).
void LineCorner_RegisterCommands();
