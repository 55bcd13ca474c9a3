// "Change Layer Number and Layer Pair": the layer numbers and pairs of the output job overridden
// for one output run; the job itself keeps its own.
#include <cstdio>
#include <string>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_layerdlg.h"
#include "aoi/aoi_outdlg.h"
#include "aoi/internal/aoi_dlg_proc.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs one modal dialog in which the user picks a layer from a list and edits its number and pair.
// The layer being edited is held in the flow's out.overridden: init sets it to the first layer,
// pick changes it, and leave writes to it. Values go into the layer as soon as a field loses the
// focus, so OK has nothing left to store.
constexpr int kModule = 631;

constexpr UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "To override, select a layer", 10, 8, 240, 18, 0, 0},
    {kAoiLyrNumList, UiCtlKind::List, "", 10, 28, 240, 150, kUiDlgTabStop | kUiDlgBorder, 0},
    {0, UiCtlKind::Text, "Layer number:", 10, 190, 110, 18, 0, 0},
    {kAoiLyrNumNumber, UiCtlKind::Edit, "", 130, 188, 120, 22, kUiDlgTabStop | kUiDlgBorder, 10},
    {0, UiCtlKind::Text, "Layer Pair:", 10, 220, 110, 18, 0, 0},
    {kAoiLyrNumPair, UiCtlKind::Edit, "", 130, 218, 120, 22, kUiDlgTabStop | kUiDlgBorder, 10},
    {kAoiLyrNumOk, UiCtlKind::Button, "OK", 30, 254, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiLyrNumCancel, UiCtlKind::Button, "Cancel", 150, 254, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kTemplate {"change_lyr", "Change Layer Number and Layer Pair", 260, 290, kAoiLyrNumOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

Workspace* workspaceOf(UiWindow* d) { return reinterpret_cast<Workspace*>(Ui_GetUserData(d)); }
AoiOutChoice& choiceOf(UiWindow* d) { return AoiFlow_Of(workspaceOf(d))->out; }

// With no layer both fields show 0, a value that leave would refuse.
void show(UiWindow* d, const AoiLayerSetup* l)
{
    Ui_SetDlgItemInt(d, kAoiLyrNumNumber, l ? l->number : 0);
    Ui_SetDlgItemInt(d, kAoiLyrNumPair, l ? l->pair : 0);
}

void init(UiWindow* d)
{
    AoiOutChoice& c = choiceOf(d);
    Ui_CenterWindow(d);
    Ui_SetDialogEnterId(d, kIdOk); // Enter moves to the next field
    AoiDlg_FillLayerList(workspaceOf(d), c.job, d, kAoiLyrNumList);
    c.overridden = AoiJob_LayerByIndex(c.job, 1);
    show(d, c.overridden);
}

// List rows count from 0 and layers from 1, so row 2 is layer 3. A negative row means no selection
// and keeps the present layer.
int pick(UiWindow* d, int, UiWindow*, uint32_t code)
{
    if (code != kLbnSelChange)
        return 1;
    AoiOutChoice& c = choiceOf(d);
    const auto row = Ui_SendDlgItem(d, kAoiLyrNumList, kLbGetCurSel, 0, 0);
    if (row < 0)
        return 1;
    c.overridden = AoiJob_LayerByIndex(c.job, static_cast<int32_t>(row) + 1);
    show(d, c.overridden);
    Ui_SetFocus(Ui_GetDlgItem(d, kAoiLyrNumNumber));
    return 1;
}

// A layer number or pair of 1 or more typed as a whole number; otherwise the message and the
// value as it was.
int leave(UiWindow* d, int id, UiWindow*, uint32_t code)
{
    AoiLayerSetup* l = choiceOf(d).overridden;
    if (code != kEnKillFocus || !l)
        return 1;
    char text[32] = {};
    Ui_GetDlgItemText(d, id, text, sizeof text);
    int32_t value = 0;
    // "12" is stored; "0" parses but fails the lower limit, and text that does not parse fails the
    // first test.
    const bool ok = Ui_ParseDlgInt(text, &value) == kUiFieldOk && value >= 1;
    const bool number = id == kAoiLyrNumNumber;
    if (ok) {
        (number ? l->number : l->pair) = value;
        return 1;
    }
    // The caption is copied into a string before the second Msg_GetText call, so it does not
    // depend on how long the catalog keeps the first text.
    const std::string caption = Msg_GetText(kModule, number ? 14 : 12);
    Ui_SystemMessageBox(nullptr, Msg_GetText(kModule, number ? 13 : 11), caption.c_str(), kMbOk | kMbTaskModal);
    // Both fields are filled again from the layer, which still holds its last accepted values.
    show(d, l);
    if (number)
        Ui_SetFocus(Ui_GetDlgItem(d, kAoiLyrNumNumber));
    return 1;
}

// Enter arrives as kIdOk and moves to the next field, which takes the focus from the present one
// and so brings leave into play.
const UiCmdRow kCommands[] = {
    Ui_CmdRow(kAoiLyrNumList, pick),         Ui_CmdRow(kAoiLyrNumNumber, leave),
    Ui_CmdRow(kAoiLyrNumPair, leave),        Ui_CmdRow(kAoiLyrNumOk, Ui_EndDialogOk),
    Ui_CmdRow(kAoiLyrNumCancel, Ui_EndDialogCancel), Ui_CmdRow(kIdCancel, Ui_EndDialogCancel),
    Ui_CmdRow(kIdOk, Ui_NextDlgCtl),                 UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

} // namespace

const UiDlgTemplate* AoiDlg_LayerNumbersTemplate() { return &kTemplate; }

int AoiDlg_ChangeLayerNumbers(Workspace* w, UiWindow* owner)
{
    AoiFlow* f = AoiFlow_Of(w);
    // init and the handlers use the flow and its job without checking, so both are settled here
    // before the dialog opens.
    if (!f || !f->out.job)
        return 0;
    const int chosen = static_cast<int>(Ui_DialogBoxParam(&kTemplate, owner, AoiDlg_Proc<kCommands, init>,
                                                          reinterpret_cast<UiLParam>(w))) == 1 ? 1 : 0;
    // The pointer refers to a layer owned by the job, so it is dropped once the dialog has closed,
    // whatever the answer was.
    f->out.overridden = nullptr;
    return chosen;
}
