// The drill and mill machine set-up dialogs and the report form choice.
#include "gerber/gbr_machine_setup.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/machine_format.h"
#include "nc/files/nc_export_dialogs.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs modal dialogs whose state lives on the caller's stack: the pointer arrives with the init
// message, is stored as the window's user data and is fetched again for later messages. The drill
// and mill dialogs share one procedure and differ in slot, list id and label. Their OK issues an
// operation instead of writing the settings, while the report form dialog leaves its choice in its
// state for the caller to copy out. The two command handlers open the machine dialogs over the
// main window.
constexpr int32_t kCmdSetupMill = 169, kCmdSetupDrill = 170;
constexpr int32_t kOpSetFormatType = 10187; // "setup_fmtype@"
// List row k stands for machine type k + 5, so rows 0, 1 and 2 are types 5, 6 and 7; the names
// from kFirstNcName on must keep that order.
constexpr int32_t kFirstNcType = 5;         // machine types 5 to 7: the NC machines
constexpr int kNcTypes = 3;
constexpr int kNamesModule = 645, kFirstNcName = 110;

enum : int {
    kDrillList = 1007, kMillList = 1008, kHeader = 1023, kData = 1024, kTools = 1025, kOk = 1998, kCancel = 1999,
    kListLabel = 900, kOptionsGroup = 901,
};

// Apart from the list, the control ids are the same in both dialogs, which lets machineProc handle
// their buttons alike.
#define MACHINE_ITEMS(list, label)                                                                 \
    {kListLabel, UiCtlKind::Text, label, 8, 6, 200, 18},                                           \
        {list, UiCtlKind::List, "", 8, 26, 220, 80, kUiDlgTabStop},                                \
        {kOptionsGroup, UiCtlKind::Group, "Export Options", 8, 112, 220, 54},                      \
        {kHeader, UiCtlKind::Button, "Header...", 16, 132, 64, 24, kUiDlgTabStop},                 \
        {kData, UiCtlKind::Button, "Data...", 84, 132, 64, 24, kUiDlgTabStop},                     \
        {kTools, UiCtlKind::Button, "Tools...", 152, 132, 64, 24, kUiDlgTabStop},                  \
        {kOk, UiCtlKind::Button, "OK", 236, 26, 80, 24, kUiDlgTabStop},                            \
        {kCancel, UiCtlKind::Button, "Cancel", 236, 56, 80, 24, kUiDlgTabStop}

const UiDlgItem kDrillItems[] = {MACHINE_ITEMS(kDrillList, "Default NC-Drill Machine")};
const UiDlgItem kMillItems[] = {MACHINE_ITEMS(kMillList, "Default Router")};
const UiDlgTemplate kDrillTemplate{"SetupNCDrillDlg", "Setup NC-Drill Machine", 324, 174, kOk, kDrillItems,
                                   static_cast<int>(sizeof kDrillItems / sizeof kDrillItems[0])};
const UiDlgTemplate kMillTemplate{"SetupRouterDlg", "Setup NC-Mill Machine", 324, 174, kOk, kMillItems,
                                  static_cast<int>(sizeof kMillItems / sizeof kMillItems[0])};

// One machine dialog: the slot it sets and its list.
struct MachineState {
    Workspace* w;
    // Index into the settings' machineType: the drill's or the mill's slot.
    int32_t slot;
    // Control id of the machine list, kDrillList or kMillList.
    int list;
};

int selectionOf(UiWindow* d, const MachineState* st)
{
    const int k = static_cast<int>(Ui_SendDlgItem(d, st->list, kLbGetCurSel, 0, 0));
    // No selection, or an index outside the three rows, becomes -1, which callers take as nothing
    // chosen.
    return k >= 0 && k < kNcTypes ? k : -1;
}

void initMachine(UiWindow* d, MachineState* st)
{
    // The pointer must be stored here, since every later message reads the state back from the
    // user data.
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    Ui_CenterWindow(d);
    for (int k = 0; k < kNcTypes; ++k) {
        const char* name = Msg_GetText(kNamesModule, kFirstNcName + k);
        // A missing name still adds an empty row; skipping it would shift the rows after it to the
        // wrong machine type.
        Ui_SendDlgItem(d, st->list, kLbAddString, 0, reinterpret_cast<UiLParam>(name ? name : ""));
    }
    // Type 6 selects row 1; a stored type outside 5 to 7 gives no valid row and leaves the list
    // without a selection.
    const int32_t type = st->w->settings->machineType[st->slot] - kFirstNcType;
    if (type >= 0 && type < kNcTypes)
        Ui_SendDlgItem(d, st->list, kLbSetCurSel, static_cast<UiWParam>(type), 0);
}

// OK, or a double click: the chosen machine type through its statement; nothing chosen keeps the
// dialog open. The mill dialog and a double click mark the design modified.
void accept(UiWindow* d, MachineState* st, bool doubleClick)
{
    const int k = selectionOf(d, st);
    if (k < 0)
        return;
    // Row 1 in the mill dialog, for example, issues the mill's slot with type 6.
    Cmd_RunOp(st->w, kOpSetFormatType, st->slot, k + kFirstNcType, 0, 0, 0, nullptr);
    // This happens even when the chosen type equals the stored one.
    if (doubleClick || st->slot == kMachineMill)
        App_SetModified(st->w);
    Ui_EndDialog(d, 1);
}

UiResult machineProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        initMachine(d, reinterpret_cast<MachineState*>(lParam));
        return 1;
    }
    // The dialog's state, kept in its user data from kWmInitDialog on.
    auto* st = reinterpret_cast<MachineState*>(Ui_GetUserData(d));
    // A message that comes before kWmInitDialog finds no state and is answered as not handled.
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    // The notification code matters only for the list, where a mere selection change must not
    // accept the dialog; OK is recognised by its id alone.
    if (id == kOk || (id == st->list && code == kLbnDblClk)) {
        accept(d, st, id != kOk);
    } else if (id == kHeader || id == kData || id == kTools) {
        // The export options of the output for the machine chosen in the list (its format decides
        // which controls show); nothing chosen opens nothing.
        const int k = selectionOf(d, st);
        if (k >= 0) {
            // The export dialogs count from 0 for the drill and 1 for the mill, unlike the slot
            // numbers 1 and 2.
            const int index = st->slot == kMachineMill ? 1 : 0;
            // The type comes from the selected row, not from the settings, so options can be
            // opened for a machine that OK has not yet confirmed.
            const int format = k + kFirstNcType;
            if (id == kHeader)
                NcExport_HeaderOptionsDialog(st->w, index, format);
            else if (id == kData)
                NcExport_DataOptionsDialog(st->w, index, format);
            else
                NcExport_ToolsOptionsDialog(st->w, index, format);
        }
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

int runMachine(Workspace* w, UiWindow* owner, const UiDlgTemplate* t, int32_t slot, int list)
{
    if (!w || !w->settings)
        return 0;
    // A local is enough for the state because the dialog is modal: the call below returns only
    // after the dialog has ended.
    MachineState st{w, slot, list};
    // Any result but 1, such as a dialog that could not be opened, counts as Cancel.
    return Ui_DialogBoxParam(t, owner, machineProc, reinterpret_cast<UiLParam>(&st)) == 1 ? 1 : 0;
}

enum : int { kOneUp = 1001, kEachImage = 1002, kFormOk = 1003, kFormCancel = 1004 };
// The radio labels are empty here and filled in at init, because they depend on the report kind.
// Only the first radio starts a group, which puts both in the same one.
const UiDlgItem kFormItems[] = {
    {kOneUp, UiCtlKind::Radio, "", 8, 8, 300, 20, kUiDlgGroup | kUiDlgTabStop},
    {kEachImage, UiCtlKind::Radio, "", 8, 32, 300, 20},
    {kFormOk, UiCtlKind::Button, "OK", 152, 62, 72, 24, kUiDlgTabStop},
    {kFormCancel, UiCtlKind::Button, "Cancel", 232, 62, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kFormTemplate{"SELECT_REPORT_DLG", "Select report form", 312, 94, kFormOk, kFormItems,
                                  static_cast<int>(sizeof kFormItems / sizeof kFormItems[0])};
constexpr int kFormModule = 697;

struct FormState {
    int kind;
    int form = 0;
};

UiResult formProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* st = reinterpret_cast<FormState*>(lParam);
        Ui_SetUserData(d, static_cast<intptr_t>(lParam));
        Ui_CenterWindow(d);
        // Kind 1 takes texts 1 and 2 of the module, every other kind texts 3 and 4.
        const int first = st->kind == 1 ? 1 : 3;
        Ui_SetDlgItemText(d, kOneUp, Msg_GetText(kFormModule, first));
        Ui_SetDlgItemText(d, kEachImage, Msg_GetText(kFormModule, first + 1));
        // One choice is checked from the start, so OK has an answer even when the user touches
        // nothing: 0 for kind 1, 1 for other kinds.
        Ui_CheckDlgButton(d, kOneUp, 1);
        return 1;
    }
    auto* st = reinterpret_cast<FormState*>(Ui_GetUserData(d));
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kFormOk) {
        const bool each = Ui_IsDlgButtonChecked(d, kEachImage) != 0;
        // The second radio adds one to the kind's base value: kind 1 gives 0 or 1, another kind 1
        // or 2.
        st->form = st->kind == 1 ? (each ? 1 : 0) : (each ? 2 : 1);
        Ui_EndDialog(d, 1);
    } else if (id == kFormCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// The command is marked done and answers 1 whether the dialog ended with OK or Cancel.
int32_t drillCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Gbr_SetupDrillDialog(w, w && w->window ? w->window->mainWindow : nullptr);
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

int32_t millCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Gbr_SetupRouterDialog(w, w && w->window ? w->window->mainWindow : nullptr);
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

int Gbr_SetupDrillDialog(Workspace* w, UiWindow* owner)
{
    return runMachine(w, owner, &kDrillTemplate, kMachineDrill, kDrillList);
}

int Gbr_SetupRouterDialog(Workspace* w, UiWindow* owner)
{
    return runMachine(w, owner, &kMillTemplate, kMachineMill, kMillList);
}

const UiDlgTemplate* Gbr_SetupDrillTemplate() { return &kDrillTemplate; }
const UiDlgTemplate* Gbr_SetupRouterTemplate() { return &kMillTemplate; }

int Gbr_SelectReportForm(UiWindow* owner, int kind, int* form)
{
    FormState st{kind};
    if (Ui_DialogBoxParam(&kFormTemplate, owner, formProc, reinterpret_cast<UiLParam>(&st)) != 1)
        return 0;
    // A null form is allowed and drops the choice, while the result still tells OK from Cancel.
    if (form)
        *form = st.form;
    return 1;
}

const UiDlgTemplate* Gbr_SelectReportTemplate() { return &kFormTemplate; }

// The handlers are local to this file, so the dispatcher can reach them only once this has run.
void Gbr_RegisterMachineSetup()
{
    Cmd_RegisterImmediate(kCmdSetupMill, millCommand);
    Cmd_RegisterImmediate(kCmdSetupDrill, drillCommand);
}
