#pragma once
// The control class behind the templates: state kept per control, made by the template builder.
#include <string>
#include <vector>

#include "dialogs/dlg_template.h"

namespace dlg_ctl {

constexpr const char* kControlClass = "TrazelControl";
// The height of an edit field of a combo box. A closed drop-down combo box (Combo, ComboList) is
// only its field; the height its template gives is that of the field with its list dropped.
constexpr int32_t kFieldHeight = 22;

struct State {
    UiCtlKind kind = UiCtlKind::Text;
    uint32_t flags = 0;
    int limit = 0;
    int check = 0;
    std::vector<std::string> rows;
    std::vector<uint8_t> selected; // multi-select list boxes
    int current = -1;
    int selStart = 0;
    int selEnd = 0;
    int droppedWidth = 0;
    int32_t scrollMin = 0;
    int32_t scrollMax = 0;
    int32_t scrollPos = 0;
};

// Registers the class (idempotent). 0 when it cannot be registered and does not exist.
int ensureClass();
// Makes one control of a template as a child of `parent`; null on failure.
UiWindow* makeControl(UiWindow* parent, const UiDlgItem& item);
// The control's state; null for a window that is no control.
State* stateOf(UiWindow* control);

} // namespace dlg_ctl
