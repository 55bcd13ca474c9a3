#pragma once
// Painting of the template controls with the graphics layer.
#include "dialogs/internal/dlg_control.h"

namespace dlg_paint {

void paintControl(UiWindow* control, const dlg_ctl::State& s);

} // namespace dlg_paint
