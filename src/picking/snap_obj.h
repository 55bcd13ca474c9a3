#pragma once
// Object snap settings of each editor (switch and range in pixels, kept in the workspace
// settings), the pick range in world units that picking commands use, the operations that change
// the settings, and the extents of selected objects.
#include <cstdint>

struct Box;
struct SelItem;
struct SelList;
struct Workspace;

constexpr int32_t kOpSetObjectSnap = 10008;  // "setsnap@"
constexpr int32_t kOpSetSnapPixels = 10009;  // "setsnapdist@"
constexpr int32_t kOpSetSnapDb = 10555;      // "setsnapdistdb@"

int Snap_IsObjectSnapOn(Workspace* w);
int32_t Snap_PixelRange(Workspace* w);
int32_t Snap_PixelRangeIfOn(Workspace* w); // 1 with object snap off
// The range in database units (2 nm) and whether the last range set was given in them (1) or in
// pixels (0); the range-unit flag lives in the editor's word beside the snap switch.
int32_t Snap_DbRange(Workspace* w);
int Snap_UsesDbRange(Workspace* w);
// The pick range in world units: while a macro plays and the last range was set in database
// units, that range; otherwise the pixel range (or one pixel, IfOn with snap off) at the current
// view's scale, 0 without a sized view.
int32_t Snap_RangeWorld(Workspace* w);
int32_t Snap_RangeWorldIfOn(Workspace* w);
// 2 to 100 becomes the current editor's pixel range (and the range-unit flag 0); a positive value
// the database-unit range (flag 1); other values are ignored.
void Snap_SetPixelRange(Workspace* w, int32_t value);
void Snap_SetDbRange(Workspace* w, int32_t value);
// Switches object snap through operation 10008, so that the change is journaled; does nothing
// while a macro plays (the macro's own "setsnap@" lines decide).
void Snap_Enable(Workspace* w, int32_t value);
// Stores the switch and chooses the cursor glyph again when it changes.
void Snap_SetObjectSnap(Workspace* w, int32_t value);

// The extents of the object behind a selection item: layer objects, component pins, components,
// pads and vias on a layer. 1 and the box, else 0 and the box untouched.
int Sel_ItemExtentsOf(Workspace* w, const SelItem* item, Box* out);
// The union of every item's extents; 0 when the list is empty or an item has none.
int Sel_ListExtents(Workspace* w, const SelList* list, Box* out);

// Registers operations 10008, 10009 and 10555 with the command road and the extents query with the
// selection records.
void Snap_RegisterServices();
