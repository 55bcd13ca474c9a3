// The dialogs of Draw To Custom: the name and D-code choice "AutobuildCustomDlg" and the chooser of
// a free D-code "ACChooseDlg"; and the assignment of the new custom aperture to its D-code.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "apertures/capbuild.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgDrawToCustom = 620;

// kOk and kCancel serve both dialogs; the combo's number 1003 is left out of this row because it
// belongs to the chooser alone.
constexpr int kName = 1000, kAssign = 1001, kDcodeButton = 1002, kConvert = 1004, kOk = 1005, kCancel = 1006;
constexpr int kCombo = 1003;
constexpr int kOwnModule = 997;
constexpr int32_t kOpEditApertureEx = 10900;
constexpr int32_t kFallbackIndex = 10; // D70
// Control 1 is Enter: it leaves the dialog open (the user moves on with Tab). Control 2 is Escape.
constexpr int kIdEnter = 1, kIdEscape = 2;

// The name field's last figure is 32, one above what CapBuild_NameUsable accepts, so a name of 32
// characters can be typed but is then refused.
const UiDlgItem kBuildItems[] = {
    {0, UiCtlKind::Text, "Name", 8, 10, 48, 18},
    {kName, UiCtlKind::Edit, "", 60, 8, 180, 22, kUiDlgTabStop | kUiDlgBorder, kCapNameBuffer - 1},
    {kAssign, UiCtlKind::Check, "Assign to Dcode:", 8, 40, 130, 20, kUiDlgTabStop},
    {kDcodeButton, UiCtlKind::Button, "", 144, 38, 96, 24, kUiDlgTabStop},
    {kConvert, UiCtlKind::Check, "Convert to Polygons", 8, 68, 180, 20, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 250, 8, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 250, 38, 72, 24, kUiDlgTabStop},
};
// Enter (control 1) is the default: it does not press OK, and an unattended dialog is cancelled.
const UiDlgTemplate kBuildTemplate {"AutobuildCustomDlg", "Draw->Custom", 330, 96, kIdEnter, kBuildItems,
                                    static_cast<int>(sizeof kBuildItems / sizeof kBuildItems[0])};

const UiDlgItem kChooseItems[] = {
    {kCombo, UiCtlKind::ComboSimple, "", 8, 8, 140, 200, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 156, 8, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 156, 38, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kChooseTemplate {"ACChooseDlg", "Choose Dcode", 236, 216, kIdEnter, kChooseItems,
                                     static_cast<int>(sizeof kChooseItems / sizeof kChooseItems[0])};

// Process-wide: the dialog's choices, kept from one run to the next for the whole program run.
CapBuildSettings g_settings;

// The desktop's beep: a bell on standard error, the chooser stays as it is.
void beep() { std::fputc('\a', stderr); }

// Lives on the stack of CapBuild_Dialog, which waits for the dialog to end, so the pointer kept in
// the window's user data stays valid. The name buffer belongs to the caller and carries first the
// proposal and then the accepted name.
struct BuildArgs {
    Workspace* w;
    char* name; // kCapNameBuffer bytes
};

void setNumber(UiWindow* d, int id, int32_t number)
{
    // Room for any 32-bit number: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(number));
    Ui_SetDlgItemText(d, id, text);
}

int32_t buttonNumber(UiWindow* d)
{
    // The button's caption is the only place where the number is kept while the dialog is open.
    // Text that doesn't start with a number reads as 0.
    char text[16] = "";
    Ui_GetDlgItemText(d, kDcodeButton, text, sizeof text);
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

void openBuild(UiWindow* d, const BuildArgs& a)
{
    Ui_CenterWindow(d);
    // Writes the proposal straight into the caller's buffer, so the buffer changes even when the
    // dialog is cancelled; only a result of 1 makes its content a choice. When all generated names
    // are taken the field opens empty.
    CapBuild_FreshName(a.w, a.name);
    Ui_SetDlgItemText(d, kName, a.name);
    Ui_CheckDlgButton(d, kAssign, g_settings.assign);
    Ui_CheckDlgButton(d, kConvert, g_settings.convert);
    setNumber(d, kDcodeButton, CapBuild_ProposedDcode(a.w));
    Ui_EnableDlgItem(d, kDcodeButton, g_settings.assign != 0);
}

void toggle(UiWindow* d, int id)
{
    // The new state is worked out and set here, once for each command from the check box. The
    // D-code button follows the assign box, so a number can be chosen only while it will be used.
    const int checked = Ui_IsDlgButtonChecked(d, id) ? 0 : 1;
    Ui_CheckDlgButton(d, id, checked);
    if (id == kAssign)
        Ui_EnableDlgItem(d, kDcodeButton, checked != 0);
}

// OK: an unusable name keeps the dialog open without a word (the field shows what is wrong).
void pressOk(UiWindow* d, const BuildArgs& a)
{
    char typed[kCapNameBuffer] = "";
    Ui_GetDlgItemText(d, kName, typed, sizeof typed);
    // Nothing is stored before this check, so a refused OK leaves both the settings and the
    // caller's name as they were.
    if (!CapBuild_NameUsable(a.w, typed))
        return;
    Str_CopyN(a.name, typed, kCapNameBuffer);
    g_settings.assign = Ui_IsDlgButtonChecked(d, kAssign) ? 1 : 0;
    g_settings.convert = Ui_IsDlgButtonChecked(d, kConvert) ? 1 : 0;
    // With the assignment switched off the earlier number is kept in the settings.
    if (g_settings.assign)
        g_settings.dcode = buttonNumber(d);
    Ui_EndDialog(d, 1);
}

UiResult buildProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        if (lParam)
            openBuild(d, *reinterpret_cast<BuildArgs*>(lParam));
        return 1;
    }
    // Commands that arrive before the init message has stored the arguments find null here and are
    // left unhandled.
    auto* args = reinterpret_cast<BuildArgs*>(Ui_GetUserData(d));
    if (message != kWmCommand || !args)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_HiWord(wParam);
    if (id == kAssign || id == kConvert) {
        toggle(d, id);
    } else if (id == kDcodeButton) {
        const int chosen = CapBuild_ChooseDialog(args->w, d);
        // A cancelled chooser answers -1, and the number on the button then stays.
        if (chosen > 0)
            setNumber(d, kDcodeButton, chosen);
    } else if (id == kName && code == kEnKillFocus) {
        char typed[kCapNameBuffer] = "";
        Ui_GetDlgItemText(d, kName, typed, sizeof typed);
        // On leaving the field an unusable name is replaced by the one in the caller's buffer.
        // That is still the proposal made at opening, because an accepted OK, the other place that
        // writes it, also ends the dialog.
        if (!CapBuild_NameUsable(args->w, typed))
            Ui_SetDlgItemText(d, kName, args->name);
    } else if (id == kOk) {
        pressOk(d, *args);
    } else if (id == kCancel || id == kIdEscape) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// The number of the first list entry that begins with the typed text; -1 when none does.
int typedEntry(UiWindow* d)
{
    char typed[32] = "";
    Ui_GetDlgItemText(d, kCombo, typed, sizeof typed);
    // A start of -1 searches the list from its first row. The match is by prefix: with 70 as the
    // first entry beginning with 7, typing "7" already finds it.
    const auto row = static_cast<int>(
        Ui_SendDlgItem(d, kCombo, kCbFindString, static_cast<UiWParam>(-1), reinterpret_cast<UiLParam>(typed)));
    if (row < 0)
        return -1;
    char text[32] = "";
    Ui_SendDlgItem(d, kCombo, kCbGetLbText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(text));
    // The number is read from the row found and not from the typed text, so the answer is one that
    // the list offers.
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

void openChooser(UiWindow* d, Workspace* w)
{
    Ui_CenterWindow(d);
    const DcodeTable* t = Dcode_TableOf(w);
    for (int32_t index = 0; t && index < t->capacity; ++index) {
        // Tests only that no aperture is defined. An entry listed here can still be used by
        // objects, which is why CapBuild_AssignDcode checks for both.
        if (!Dcode_IsUndefined(t, index))
            continue;
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(ApBase_DcodeIndexToNumber(index)));
        Ui_SendDlgItem(d, kCombo, kCbAddString, 0, reinterpret_cast<UiLParam>(text));
    }
    // Selecting the first row also fills the edit field, so OK works without any typing.
    Ui_SendDlgItem(d, kCombo, kCbSetCurSel, 0, 0);
}

UiResult chooseProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // The parameter is the workspace itself and needn't be kept: later messages work from the
        // combo box alone.
        openChooser(d, reinterpret_cast<Workspace*>(lParam));
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_HiWord(wParam);
    if (id == kCombo && code == kCbnEditChange) {
        // Tells the user while typing that no entry begins with the text; the text itself isn't
        // changed.
        if (typedEntry(d) < 0)
            beep();
    } else if (id == kOk) {
        const int number = typedEntry(d);
        if (number < 0)
            beep();
        else
            Ui_EndDialog(d, number);
    } else if (id == kCancel || id == kIdEscape) {
        Ui_EndDialog(d, -1);
    }
    return 1;
}

} // namespace

CapBuildSettings* CapBuild_Settings() { return &g_settings; }
const UiDlgTemplate* CapBuild_DialogTemplate() { return &kBuildTemplate; }
const UiDlgTemplate* CapBuild_ChooseTemplate() { return &kChooseTemplate; }

int32_t CapBuild_ProposedDcode(Workspace* w)
{
    const int32_t free = Dcode_FirstFreeIndex(Dcode_TableOf(w));
    // Index 0 is a valid free entry, so only a negative answer leads to the fallback.
    return ApBase_DcodeIndexToNumber(free >= 0 ? free : kFallbackIndex);
}

int CapBuild_Dialog(Workspace* w, char* name)
{
    if (!w || !name)
        return 0;
    BuildArgs args{w, name};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    // Anything other than the 1 from pressOk counts as cancelled.
    return Ui_DialogBoxParam(&kBuildTemplate, owner, buildProc, reinterpret_cast<UiLParam>(&args)) == 1 ? 1 : 0;
}

int CapBuild_ChooseDialog(Workspace* w, UiWindow* owner)
{
    if (!w)
        return -1;
    const UiResult r = Ui_DialogBoxParam(&kChooseTemplate, owner, chooseProc, reinterpret_cast<UiLParam>(w));
    // D-code numbers are positive, so 0 and negative results all become -1 and the callers have
    // one value to test.
    return r > 0 ? static_cast<int>(r) : -1;
}

int CapBuild_AssignDcode(Workspace* w, int32_t number, const char* name)
{
    const DcodeTable* t = Dcode_TableOf(w);
    // The table is addressed by index while dialogs and operations use the number, so it is
    // converted and checked before the table is asked about it.
    const int32_t index = ApBase_DcodeNumberToIndex(number);
    if (!t || !name || !Dcode_IsValidIndex(t, index))
        return 0;
    if (Dcode_IsUsedOrDefined(t, index)) {
        // Objects drawn with the D-code would change shape: only on an explicit Yes, so the
        // question's default (and a headless run's answer) is No.
        char text[200];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kOwnModule, 3), static_cast<int>(number));
        const uint32_t type = kMbYesNo | kMbIconExclamation | kMbDefButton2;
        if (Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgDrawToCustom, 5), type) != kIdYes)
            return 0;
    }
    // The operation takes the D-code number, not the index worked out above for the table checks.
    Cmd_RunOp(w, kOpEditApertureEx, number, 6, 0, 0, 0, name);
    return 1;
}
