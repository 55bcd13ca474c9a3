#pragma once
// The panel editor's numbered operations (11024 to 11063, 11179 to 11182, 11184 and 11185; the
// vent rendering, 11183, is not built and keeps the dispatcher's stand-in): the set-up, the
// layout parameters, the symbol placements, the step images and the vent patterns, as the panel
// dialogs and recorded macros issue them. Lengths arrive in internal units, angles in hundredths
// of a degree. Without panel data, or without the current symbol or vent an operation needs, an
// operation does nothing and answers 0.
void PnlOps_Register();
