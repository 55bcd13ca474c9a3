#pragma once
// The panel editor's numbered operations (11024 to 11063 and 11179 to 11185): the set-up, the
// layout parameters, the symbol placements, the step images, the vent patterns and the vent
// rendering (panel/pnl_vents.h), as the panel
// dialogs and recorded macros issue them. Lengths arrive in internal units, angles in hundredths
// of a degree. Without panel data, or without the current symbol or vent an operation needs, an
// operation does nothing and answers 0.
void PnlOps_Register();
