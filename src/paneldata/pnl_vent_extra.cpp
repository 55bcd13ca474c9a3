/*
 * Passes requests for a vent pattern's second item list to the generator held in the panel
 * services.
 */
#include "paneldata/pnl_vent_extra.h"

#include "paneldata/pnl_services.h"

int Pnl_VentExtraItemsAvailable() { return Pnl_Services().ventExtraItems.provided() ? 1 : 0; }

SList* Pnl_VentPatternExtraItems(Workspace* w, PanelContext* panel, VentPattern* pattern)
{
    if (!panel || !pattern)
        return nullptr;
    return Pnl_Services().ventExtraItems(w, panel, pattern);
}
