#pragma once
// The framework's own templates, for the list of every template (dlg_template.h).
#include "dialogs/dlg_template.h"

namespace dlg_tpl {

const UiDlgTemplate& meter();
const UiDlgTemplate& meterNoCancel();
const UiDlgTemplate& input();
const UiDlgTemplate& suspend();
const UiDlgTemplate& graphicsOff();
const UiDlgTemplate& folder();

} // namespace dlg_tpl
