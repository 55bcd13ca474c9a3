#include "panel/data/pnl_vent_extra.h"

namespace {

// STAND-IN: the vent generation of the panel editor does not exist yet; until it registers here,
// no second item list can be made and the callers report that the part is missing.
PnlVentExtraFn gHook = nullptr;

} // namespace

void Pnl_SetVentExtraItemsHook(PnlVentExtraFn hook) { gHook = hook; }

int Pnl_VentExtraItemsAvailable() { return gHook ? 1 : 0; }

SList* Pnl_VentPatternExtraItems(Workspace* w, PanelContext* panel, VentPattern* pattern)
{
    if (!gHook || !panel || !pattern)
        return nullptr;
    return gHook(w, panel, pattern);
}
