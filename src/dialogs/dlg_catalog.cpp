// The list of the framework's own templates.
#include "dialogs/dlg_template.h"
#include "dialogs/internal/dlg_box.h"
#include "dialogs/internal/dlg_templates.h"

// Answers the framework template at an index, the three message boxes first, or null for an index
// outside the list, so a caller can count up from 0 until null comes back.
const UiDlgTemplate* Ui_FrameworkTemplate(int index)
{
    const UiDlgTemplate* all[] = {&dlg_box::kOwnBoxTemplate,   &dlg_box::kTimedBoxTemplate, &dlg_box::kScriptBoxTemplate,
                                  &dlg_tpl::meter(),           &dlg_tpl::meterNoCancel(),   &dlg_tpl::input(),
                                  &dlg_tpl::suspend(),         &dlg_tpl::graphicsOff(),     &dlg_tpl::folder()};
    int count = static_cast<int>(sizeof all / sizeof all[0]);
    return index >= 0 && index < count ? all[index] : nullptr;
}
