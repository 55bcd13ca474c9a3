// The "Pin List" box of the part editor's Find Pin.
#include "reports/fpin_select.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "platform/ui/ui_messages.h"
#include "dialogs/dlg_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgPinList = 400;
constexpr int kList = 1997;
constexpr int kClose = 1999;
constexpr int32_t kOpFindPartPin = 10298;

const UiDlgItem kItems[] = {
    {kList, UiCtlKind::List, "", 8, 8, 120, 160, kUiDlgTabStop},
    {kClose, UiCtlKind::Button, "Close", 28, 176, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"FPINSELECT_DLG", "Pin List", 136, 210, kClose, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

PartDef* editedPart(Workspace* w) { return w && w->design ? w->design->editPart : nullptr; }

void fill(UiWindow* d, Workspace* w)
{
    PinList* pins = Part_Pins(editedPart(w));
    for (Pin* p = pins ? pins->first : nullptr; p; p = p->next)
        Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(p->name));
    Ui_SendDlgItem(d, kList, kLbSetCurSel, 0, 0);
}

void choose(UiWindow* d, Workspace* w)
{
    const UiResult row = Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0);
    char name[kPinNameSize] = "";
    const UiResult length = Ui_SendDlgItem(d, kList, kLbGetTextLen, static_cast<UiWParam>(row), 0);
    if (row < 0 || length < 0 || length >= kPinNameSize)
        return;
    Ui_SendDlgItem(d, kList, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(name));
    Cmd_RunOp(w, kOpFindPartPin, 0, 0, 0, 0, 0, name);
}

UiResult boxProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam)
{
    Workspace* w = App_WorkspaceOfWindow(d);
    if (message == kWmInitDialog) {
        if (w)
            fill(d, w);
        return 1;
    }
    if (message != kWmCommand || !w)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kList && Ui_ParamHigh(wParam) == kLbnSelChange) {
        choose(d, w);
    } else if (id == kClose || id == kIdOk || id == kIdCancel) {
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    } else {
        return 0;
    }
    return 1;
}

} // namespace

UiWindow* FpinSel_Open(Workspace* w)
{
    if (!w)
        return nullptr;
    PartDef* part = editedPart(w);
    PinList* pins = Part_Pins(part);
    if (!part || !pins || !pins->first) {
        Ui_WarningBox(w, Msg_GetText(kMsgPinList, part ? 3 : 1), Msg_GetText(kMsgPinList, 2));
        return nullptr;
    }
    UiWindow* box = Ui_CreateModeless(&kTemplate, w->window ? w->window->mainWindow : nullptr, boxProc);
    if (box)
        Ui_BringToTop(box);
    return box;
}

const UiDlgTemplate* FpinSel_Template() { return &kTemplate; }
