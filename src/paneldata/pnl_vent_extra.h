#pragma once
// The second item list of a vent pattern: items that the vent generation of the panel editor makes
// for one call (drawn with the opposite value over the pattern's vents) and that the caller frees
// with Item_FreeList. The panel editor provides the generator (Pnl_Services().ventExtraItems).
#include "model/list.h"

struct PanelContext;
struct VentPattern;
struct Workspace;

// Whether a generator is provided: without one the callers report the missing part themselves.
int Pnl_VentExtraItemsAvailable();
// A new list (possibly empty) owned by the caller; null when no generator is provided or memory
// ran out.
SList* Pnl_VentPatternExtraItems(Workspace* w, PanelContext* panel, VentPattern* pattern);
