#pragma once
// Draw To Raster Poly: closed networks of touching draws become polygon items (with voids) that
// cover exactly the copper the draws covered, and the draws are deleted. Each pick starts a
// pending group: the picked draw and every draw of its layer that touches the group with their
// apertures, less the draws with a free end (an end that touches no other draw of the group);
// a vector solid polygon is a group by itself. draw2raster_ok@ (10613) converts every pending
// group, draw2raster_cancel@ (10614) drops them all, draw2raster_reject@ (10633) the last one.
#include <cstdint>

struct Item;
struct SList;
struct Workspace;

// The outcome of building a group.
constexpr int kD2rEmpty = 0;      // nothing is left after the pruning
constexpr int kD2rDraws = 1;      // a network of draws
constexpr int kD2rPolygon = 2;    // a vector solid polygon by itself
constexpr int kD2rWrongFill = 3;  // a polygon of another fill
constexpr int kD2rCancelled = 4;

// More vertices than this in one outline or void of a converted group asks first.
constexpr int kD2rVertexLimit = 16000;

// The outcome of the last group built (-1 before the first of a run); a Cancel of the status
// window or the meter while a group is built drops that group (kD2rCancelled) and, in a window
// pick, stops the walk; the design is left as it was.
int D2r_LastResult(Workspace* w);
// The pending groups of the running command, and the draws in each.
int D2r_GroupCount(Workspace* w);
int D2r_GroupSize(Workspace* w, int group);

// The command 663 and the operations 10613, 10614 and 10633 (start-up).
void D2r_RegisterCommands();
