// The Arc/Circle Style dialog, the operations that store the arc style settings, and the Settings
// command that opens the dialog.
#include <cmath>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "edit/edit_services.h"
#include "edit/change/chg_sector.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgArcStyle = 535;
constexpr int kMsgArcStylePrompt = 536;
constexpr int kAddGroup = 1000;
constexpr int kVoidGroup = 1001;
constexpr int kSectorizeBox = 1002;
constexpr int kAngleField = 1003;
constexpr int kVoidField = 1004;
constexpr int kAngleLabel = 1005;
constexpr int kAngleUnit = 1006;
constexpr int kVoidLabel = 1007;
constexpr int kVoidUnit = 1008;
constexpr int kOk = 1998;
constexpr int kCancel = 2;
// An angle of one chord in hundredths of a degree: above 0 and below a half turn.
constexpr int32_t kLeastHundredths = 1;
constexpr int32_t kMostHundredths = 17999;

const UiDlgItem kItems[] = {
    {kAddGroup, UiCtlKind::Group, "Add Arc/Circle", 8, 6, 250, 74},
    {kSectorizeBox, UiCtlKind::Check, "Sectorize", 18, 24, 120, 18, kUiDlgTabStop},
    {kAngleLabel, UiCtlKind::Text, "Angle", 18, 52, 50, 18},
    {kAngleField, UiCtlKind::Edit, "", 72, 50, 100, 20, kUiDlgTabStop, 18},
    {kAngleUnit, UiCtlKind::Text, "deg", 180, 52, 40, 18},
    {kVoidGroup, UiCtlKind::Group, "Circular Void", 8, 86, 250, 48},
    {kVoidLabel, UiCtlKind::Text, "Angle", 18, 108, 50, 18},
    {kVoidField, UiCtlKind::Edit, "", 72, 106, 100, 20, kUiDlgTabStop, 18},
    {kVoidUnit, UiCtlKind::Text, "deg", 180, 108, 40, 18},
    {kOk, UiCtlKind::Button, "OK", 40, 146, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 146, 146, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"SECTORIZE_DLG", "Arc/Circle Style", 266, 182, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

struct ArcStyleRun {
    Workspace* w;
    bool inSectorize; // opened by the running Sectorize command: the sector angle only
};

ArcStyleRun& runOf(UiWindow* d) { return *reinterpret_cast<ArcStyleRun*>(Ui_GetUserData(d)); }

void showAngle(UiWindow* d, int field, double degrees)
{
    char text[64];
    std::snprintf(text, sizeof text, "%3.2lf", degrees);
    Ui_SetDlgItemText(d, field, text);
}

void enableAngle(UiWindow* d, bool on)
{
    for (int id : {kAngleField, kAngleLabel, kAngleUnit})
        Ui_EnableDlgItem(d, id, on);
}

// Degrees times 100, truncated; held in range so that a huge entry is refused, not wrapped. The
// product of a typed 0.57 is 56.999...: the hair added keeps it at the 57 hundredths typed.
int32_t hundredthsOf(double degrees)
{
    const double v = std::trunc(degrees * 100.0 + 1e-7);
    return v >= INT32_MAX ? INT32_MAX : v <= INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// An angle field: 1 and its hundredths, 0 when it is empty or does not read as a number.
int readHundredths(UiWindow* d, int field, int32_t* out)
{
    char text[19]; // the field's first 18 characters
    Ui_GetDlgItemText(d, field, text, sizeof text);
    double value = 0.0;
    if (std::sscanf(text, "%lf", &value) != 1 || !std::isfinite(value))
        return 0;
    *out = hundredthsOf(value);
    return 1;
}

// A stored angle in hundredths, rounded: 29 hundredths are stored as 0.29 degrees, which times 100
// is 28.999..., and must still match the 29 they came from.
int32_t storedHundredths(double degrees)
{
    const double v = std::round(degrees * 100.0);
    return v >= INT32_MAX ? INT32_MAX : v <= INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

bool inRange(int32_t hundredths) { return hundredths >= kLeastHundredths && hundredths <= kMostHundredths; }

void initDialog(UiWindow* d)
{
    const ArcStyleRun& run = runOf(d);
    const WsSettings* s = run.w->settings;
    showAngle(d, kAngleField, s->sectorAngle);
    if (run.inSectorize) {
        Ui_SetWindowText(d, Msg_GetText(kMsgArcStyle, 1));
        Ui_CheckDlgButton(d, kSectorizeBox, 1);
        for (int id : {kSectorizeBox, kVoidGroup, kVoidField, kVoidLabel, kVoidUnit})
            Ui_EnableDlgItem(d, id, false);
    } else {
        Ui_CheckDlgButton(d, kSectorizeBox, s->sectorize ? 1 : 0);
        enableAngle(d, s->sectorize != 0);
        showAngle(d, kVoidField, s->secondAngle);
    }
    Ui_SendDlgItem(d, kAngleField, kEmSetSel, 0, -1);
}

void sectorizeClicked(UiWindow* d)
{
    const bool on = Ui_IsDlgButtonChecked(d, kSectorizeBox) != 0;
    if (on)
        showAngle(d, kAngleField, runOf(d).w->settings->sectorAngle);
    enableAngle(d, on);
}

// Every field is checked before anything is stored, so a refused field changes nothing. An
// operation runs only when its value differs from the stored one.
void pressOk(UiWindow* d)
{
    ArcStyleRun& run = runOf(d);
    Workspace* w = run.w;
    const WsSettings* s = w->settings;
    int32_t angle = 0, voidAngle = 0;
    const int haveAngle = readHundredths(d, kAngleField, &angle);
    const int haveVoid = !run.inSectorize && readHundredths(d, kVoidField, &voidAngle);
    if ((haveAngle && !inRange(angle)) || (haveVoid && !inRange(voidAngle))) {
        Ui_WarningBox(w, Msg_GetText(kMsgArcStyle, 2), Msg_GetText(kMsgArcStyle, 1));
        return;
    }
    const int32_t sw = run.inSectorize ? 1 : (Ui_IsDlgButtonChecked(d, kSectorizeBox) ? 1 : 0);
    const bool sameAngle = angle == storedHundredths(s->sectorAngle) && (run.inSectorize || sw == s->sectorize);
    int changed = 0;
    if (haveAngle && !sameAngle) {
        Cmd_RunOp(w, kOpSetSectorize, sw, angle, 0, 0, 0, nullptr);
        changed = 1;
    }
    if (haveVoid && voidAngle != storedHundredths(s->secondAngle))
        Cmd_RunOp(w, kOpSetVoidSectorAngle, voidAngle, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpSectorize, 0, 0, 0, 0, 0, nullptr);
    Cur_ShowPosition(w);
    Ui_EndDialog(d, changed);
}

UiResult arcStyleProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        initDialog(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kSectorizeBox && Ui_ParamHigh(wParam) == kBnClicked)
        sectorizeClicked(d);
    else if (id == kOk || id == kIdOk)
        pressOk(d);
    else if (id == kCancel || id == kIdCancel)
        Ui_EndDialog(d, 0);
    return 1;
}

// The data counts as modified only when a value changes: a macro restates the settings at its
// start, and playing it must not make the design ask to be saved.
template <typename T>
void store(Workspace* w, T* field, T value)
{
    if (*field != value) {
        *field = value;
        App_SetModified(w);
    }
}

uint8_t setSectorizeOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || !w->settings)
        return 0;
    store(w, &w->settings->sectorize, call.a[0] ? 1 : 0);
    store(w, &w->settings->sectorAngle, call.a[1] / 100.0);
    return 1;
}

// The circular-void angle is kept within one turn: a negative angle counts back from 360.
uint8_t setVoidAngleOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || !w->settings)
        return 0;
    store(w, &w->settings->secondAngle, std::fmod(std::fmod(call.a[0] / 100.0, 360.0) + 360.0, 360.0));
    return 1;
}

int32_t arcStyleCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (!w || !w->command)
        return 0;
    Edit_Services().showPrompt(w, Msg_GetText(kMsgArcStylePrompt, 1));
    if (w->interactive)
        Chg_ArcStyleDialog(w);
    w->command->done = 1;
    return 1;
}

} // namespace

int Chg_ArcStyleDialog(Workspace* w)
{
    if (!w || !w->settings)
        return 0;
    ArcStyleRun run{w, w->command && w->command->commandId == kCmdSectorize};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    return Ui_DialogBoxParam(&kTemplate, owner, arcStyleProc, reinterpret_cast<UiLParam>(&run)) == 1 ? 1 : 0;
}

const UiDlgTemplate* Chg_ArcStyleTemplate() { return &kTemplate; }

void Chg_RegisterArcStyle()
{
    Cmd_RegisterOp(kOpSetSectorize, setSectorizeOp);
    Cmd_RegisterOp(kOpSetVoidSectorAngle, setVoidAngleOp);
    Cmd_RegisterImmediate(kCmdArcStyle, arcStyleCommand);
}
