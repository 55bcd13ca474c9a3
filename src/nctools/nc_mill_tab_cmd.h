#pragma once
// Mill tabs placed on mill paths by the user: Add > Mill Tab (1213), Edit > Delete Tab (1201),
// Edit > Move Tab (1251) and "nc_change_mill_tab@" (10774), which gives the selected tabs another
// definition. A tab is a TAB point of the path's nominal list, after the point that starts the
// segment it lies on; it may not overlap another tab, sit at the start or end of an open path,
// or cover two vertices.
#include <cstdint>

#include "model/geom_types.h"

struct Layer;
struct MillTab;
struct NcElement;
struct NcPoint;
struct Workspace;

constexpr int32_t kNcOpChangeMillTab = 10774;

// Placement results; each refusal has its message (755/15, 755/8, 755/9, 755/7).
constexpr int kTabPlaced = 0;
constexpr int kTabCoversVertex = 2;
constexpr int kTabAtStart = 3;
constexpr int kTabAtEnd = 4;
constexpr int kTabOverlaps = 5;

// Where a tab of the definition clicked at (x, y) goes on the mill path: the TAB goes after
// `*insertion` at `*position`. TAB points whose flag byte is 1 are left out of the overlap test.
// A click nearest the path's extract point with no vertex under the tab is at the end (4). Other
// element types give 1 and nothing.
int NcTools_PlaceTab(Workspace* w, Layer* layer, NcElement* path, const MillTab* tab, int32_t x, int32_t y,
                  NcPoint** insertion, GeomPoint* position);
// Closes the undo step and inserts the TAB (journalled) after the insertion point; the new TAB,
// null when it could not be made.
NcPoint* NcTools_InsertPlacedTab(Workspace* w, Layer* layer, NcElement* path, const MillTab* tab, NcPoint* insertion,
                              GeomPoint position);
// Deletes the path's TAB nearest the point's position (journalled) and marks the path stale.
void NcTools_DeleteNearestTab(Workspace* w, Layer* layer, NcElement* path, const NcPoint* point);
// Operation 10774: every selected TAB takes the definition; 0 when the number names none.
int NcTools_ChangeMillTab(Workspace* w, int32_t tabNumber);

// Registers the three modes and operation 10774.
void NcTools_RegisterMillTabCommands();
