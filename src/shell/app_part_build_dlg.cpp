// Build Part's dialogs and operations. The control dialog ("Build Part") chooses the next step,
// Create or Cancel; the naming dialog ("Create Part") takes the part's name and side. Each choice
// runs one of the operations below, so a macro replays the command without the dialogs.
#include <cctype>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "shell/app_part_build.h"
#include "shell/internal/app_part_build_cmd.h"

namespace {

// Drives the part-building command from two dialogs. Their procedures turn button presses into
// numbered operations sent through Cmd_RunOp, and the handlers lower down carry these out on the
// command state kept behind the BPart_ functions. The control dialog sends a step or a cancel, or
// opens the naming dialog. That one checks the name, then sends the side if it changed, the name
// and the build, in that order, because the build reads the name back and ends the command.
// BPart_Register ties each number to its handler.
constexpr int32_t kOpModify = 10062;   // "part_modify@" (step)
constexpr int32_t kOpName = 10117;     // "part_name@" (name)
constexpr int32_t kOpBuild = 10120;    // "part_build@"
constexpr int32_t kOpCancel = 10121;   // "part_cancel@"
constexpr int32_t kOpBackside = 10503; // "part_backside@" (0 or 1)
constexpr int32_t kOpTurn = 10505;     // "partname_Turn@"
constexpr int32_t kOpMirror = 10506;   // "partname_Mirror@"
constexpr int32_t kOpPinInline = 10295; // "set_pininline@" (toggles)

constexpr int kMsgCreate = 330;

// The step ids must stay contiguous and in step order, since controlProc subtracts 1200 to get the
// step: Outline, 1202, sends step 2. kTop and kBottom are passed as the two ends of a radio range,
// so they must stay neighbours.
enum : int {
    kStepDevname = 1200, // to 1204: the five steps
    kCreate = 1100,
    kName = 1000,
    kTop = 1001,
    kBottom = 1002,
    kOk = 1998,
    kCancel = 1999,
};

const UiDlgItem kControlItems[] = {
    {kStepDevname, UiCtlKind::Button, "Device Name", 8, 8, 120, 24, kUiDlgTabStop},
    {kStepDevname + 1, UiCtlKind::Button, "RefDes Name", 8, 36, 120, 24, kUiDlgTabStop},
    {kStepDevname + 2, UiCtlKind::Button, "Outline", 8, 64, 120, 24, kUiDlgTabStop},
    {kStepDevname + 3, UiCtlKind::Button, "Pin Sequence", 8, 92, 120, 24, kUiDlgTabStop},
    {kStepDevname + 4, UiCtlKind::Button, "Anchor", 8, 120, 120, 24, kUiDlgTabStop},
    {kCreate, UiCtlKind::Button, "Create", 136, 8, 80, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 136, 36, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kControlTemplate{"CREATE_PART1", "Build Part", 224, 152, kCreate, kControlItems,
                                     static_cast<int>(sizeof kControlItems / sizeof kControlItems[0])};

const UiDlgItem kCreateItems[] = {
    {900, UiCtlKind::Text, "Footprint Name:", 8, 10, 100, 18},
    {kName, UiCtlKind::Edit, "", 112, 8, 140, 22, kUiDlgTabStop, kPartNameSize},
    {kTop, UiCtlKind::Radio, "Top Side", 8, 40, 100, 20, kUiDlgGroup | kUiDlgTabStop},
    {kBottom, UiCtlKind::Radio, "Bottom Side", 112, 40, 120, 20},
    {kOk, UiCtlKind::Button, "OK", 100, 72, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 180, 72, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kCreateTemplate{"CREATE_PART_DLG", "Create Part", 260, 104, kOk, kCreateItems,
                                    static_cast<int>(sizeof kCreateItems / sizeof kCreateItems[0])};

UiWindow* ownerOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

// Null and all-blank text both give an empty string. For two spaces, "R1" and a tab, first is 2
// and the last kept index is 3, so substr(2, 2) gives "R1".
std::string trimmed(const char* text)
{
    std::string s = text ? text : "";
    const size_t first = s.find_first_not_of(" \t\r\n");
    // Without this exit, substr would get npos as its start and throw.
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

UiResult controlProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, static_cast<intptr_t>(lParam));
        Ui_CenterWindow(d);
        return 1;
    }
    // The user data is set by the init message; a message that comes before it finds null here and
    // is left unhandled.
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    if (!w || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kStepDevname && id <= kStepDevname + 4) {
        // The id and workspace were read beforehand, so nothing after the dialog has ended needs d
        // again.
        Ui_EndDialog(d, id);
        Cmd_RunOp(w, kOpModify, id - kStepDevname, 0, 0, 0, 0, nullptr);
    } else if (id == kCreate) {
        Ui_EndDialog(d, id);
        // The naming dialog runs from within this procedure, so the call returns once that dialog
        // has closed.
        BPart_CreateDialog(w);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
        Cmd_RunOp(w, kOpCancel, 0, 0, 0, 0, 0, nullptr);
    }
    return 1;
}

// Each refusal returns before Ui_EndDialog, so the dialog stays open with the typed text and no
// operation has run yet.
void createOk(UiWindow* d, Workspace* w)
{
    char typed[kPartNameSize + 1] = {};
    Ui_GetDlgItemText(d, kName, typed, sizeof typed);
    const std::string name = trimmed(typed);
    if (name.empty()) {
        Ui_Warn(w, Msg_GetText(kMsgCreate, 22), Msg_GetText(kMsgCreate, 1));
        return;
    }
    if (Ui_RejectBadName(w, name.c_str(), Msg_GetText(kMsgCreate, 1)))
        return;
    // Looks in the first part library alone, and is skipped without design data. The build can
    // still fail on a taken name, which buildOp reports as 0.
    const DesignData* dd = Dsn_Of(w);
    if (dd && Part_Find(dd->partLibs[0], name.c_str())) {
        Ui_Warn(w, Msg_GetText(kMsgCreate, 2), Msg_GetText(kMsgCreate, 1));
        return;
    }
    // The radio state has to be read while the dialog is still open.
    const int bottom = Ui_IsDlgButtonChecked(d, kBottom) ? 1 : 0;
    Ui_EndDialog(d, kOk);
    // The side is sent when it differs from the current one: with top (0) current and Bottom Side
    // checked, the operation carries 1; with bottom already current, nothing is sent.
    if (bottom != BPart_BottomSide(w))
        Cmd_RunOp(w, kOpBackside, bottom, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpName, 0, 0, 0, 0, 0, name.c_str());
    Cmd_RunOp(w, kOpBuild, 0, 0, 0, 0, 0, nullptr);
}

UiResult createProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Used without a null test, because BPart_CreateDialog opens nothing for a null workspace.
        auto* w = reinterpret_cast<Workspace*>(lParam);
        Ui_SetUserData(d, static_cast<intptr_t>(lParam));
        Ui_CenterWindow(d);
        Ui_CheckRadioButton(d, kTop, kBottom, BPart_BottomSide(w) ? kBottom : kTop);
        Ui_SetFocus(Ui_GetDlgItem(d, kName));
        return 1;
    }
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    if (!w || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        createOk(d, w);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
        Cmd_RunOp(w, kOpCancel, 0, 0, 0, 0, 0, nullptr);
    }
    return 1;
}

// The step is checked here as well as in the dialog's id range, since a replayed macro supplies
// its own number; 5 or -1 is refused with 0.
uint8_t modifyOp(Workspace* w, const CmdOpCall& call)
{
    if (!BPart_IsRunning(w) || call.a[0] < 0 || call.a[0] > 4)
        return 0;
    BPart_GoToStep(w, call.a[0]);
    return 1;
}

// Needs a workspace but not a running command, unlike the step, build and cancel handlers.
uint8_t nameOp(Workspace* w, const CmdOpCall& call)
{
    if (!w)
        return 0;
    BPart_SetName(w, call.text);
    return 1;
}

// A name the project library holds makes nothing; the command ends either way.
uint8_t buildOp(Workspace* w, const CmdOpCall&)
{
    // A second build after the command has ended stops here and returns 0, without marking the
    // workspace modified.
    if (!BPart_IsRunning(w))
        return 0;
    App_SetModified(w);
    // Held in a string of its own, so the name passed on does not depend on the command's storage
    // while the part is made.
    const std::string name = BPart_Name(w);
    const bool made = BPart_MakePart(w, name.c_str()) != nullptr;
    BPart_End(w);
    // 0 here still means the command has ended, so a caller cannot take it as a chance to retry
    // with another name.
    return made ? 1 : 0;
}

uint8_t cancelOp(Workspace* w, const CmdOpCall&)
{
    if (!BPart_IsRunning(w))
        return 0;
    BPart_End(w);
    return 1;
}

uint8_t backsideOp(Workspace* w, const CmdOpCall& call)
{
    if (!w)
        return 0;
    BPart_SetBottomSide(w, call.a[0]);
    return 1;
}

// Serves two operation numbers and tells them apart by call.op: 10506 passes true, 10505 passes
// false.
uint8_t turnOp(Workspace* w, const CmdOpCall& call)
{
    if (!BPart_IsRunning(w))
        return 0;
    BPart_TurnText(w, call.op == kOpMirror);
    return 1;
}

// Carries no target value, so the result of a replay depends on the setting before it: two runs in
// a row cancel out.
uint8_t pinInlineOp(Workspace* w, const CmdOpCall&)
{
    if (!BPart_IsRunning(w))
        return 0;
    BPart_ToggleAutoIncrement(w);
    return 1;
}

} // namespace

// The workspace travels as the init parameter, from which controlProc stores it in the dialog's
// user data.
void BPart_ControlDialog(Workspace* w)
{
    if (w)
        Ui_DialogBoxParam(&kControlTemplate, ownerOf(w), controlProc, reinterpret_cast<UiLParam>(w));
}

void BPart_CreateDialog(Workspace* w)
{
    if (w)
        Ui_DialogBoxParam(&kCreateTemplate, ownerOf(w), createProc, reinterpret_cast<UiLParam>(w));
}

// Turn and Mirror must both point at turnOp, which relies on the number it was called under.
void BPart_Register()
{
    BPart_RegisterCommand();
    Cmd_RegisterOp(kOpModify, modifyOp);
    Cmd_RegisterOp(kOpName, nameOp);
    Cmd_RegisterOp(kOpBuild, buildOp);
    Cmd_RegisterOp(kOpCancel, cancelOp);
    Cmd_RegisterOp(kOpBackside, backsideOp);
    Cmd_RegisterOp(kOpTurn, turnOp);
    Cmd_RegisterOp(kOpMirror, turnOp);
    Cmd_RegisterOp(kOpPinInline, pinInlineOp);
}
