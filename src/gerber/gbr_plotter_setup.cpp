// The photoplotter set-up dialogs and the option operations they issue.
#include "gerber/gbr_plotter_setup.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/machine_format.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs two modal dialogs, one for the photoplotter format and one for its Gerber options, and
// holds the handlers that write those options. Command 168 reaches Gbr_SetupPhotoplotterDialog,
// whose options button opens Gbr_PlotterSetupDialog on top of it. The dialog code reads WsSettings
// to fill its controls but does not write to it: each change is sent through Cmd_RunOp, and flagOp
// or slotOp stores the ones registered here. Gbr_RegisterPlotterSetup has to run first, since it
// ties the operation numbers and the command to their handlers.
constexpr int kMsgPlotterSetup = 505;
constexpr int kMsgTypeNames = 645;

constexpr int32_t kCmdSetupPhotoplotter = 168;
// These three are issued by the dialogs, but Gbr_RegisterPlotterSetup registers no handler for
// them, unlike the flag and slot operations.
constexpr int32_t kOpSetFormatType = 10187, kOpSaveDefaults = 10191, kOpSetStepRepeat = 10307;
// Slots run from 0 to 2. slotOp checks against this before it indexes the per-slot arrays.
constexpr int32_t kSlots = 3;

// Operations that set one whole-workspace option from a1.
struct FlagOp {
    int32_t op;
    // A pointer to member lets one handler serve every row: 10320 with a first argument of 1 sets
    // importQuadrant to 1.
    int32_t WsSettings::*field;
};
// Both flagOp and Gbr_RegisterPlotterSetup walk this table, so a new row is registered and handled
// without further code.
constexpr FlagOp kFlagOps[] = {
    {10316, &WsSettings::importPhotoExtended}, // "import_photo_expose@"
    {10317, &WsSettings::exportPhotoExtended}, // "export_photo_expose@"
    {10320, &WsSettings::importQuadrant},      // "import_quadrant_arc@"
    {10321, &WsSettings::ignoreArcEnds},       // "import_ignore_same_arc_end@"
    {10322, &WsSettings::exportIncludeCr},     // "export_include_cr@"
    {10453, &WsSettings::includeGerberHeader}, // "export_include_hdr_comments@"
    {10536, &WsSettings::defaultImportPolarity}, // "import_default_polarity@"
};
constexpr int32_t kOpImportModal = 10318, kOpExportModal = 10319, kOpImportEob = 10323, kOpExportEob = 10324;

uint8_t flagOp(Workspace* w, const CmdOpCall& c)
{
    // Answers 0 with nothing stored when there are no settings to write to, as it does for an
    // operation missing from the table.
    if (!w || !w->settings)
        return 0;
    for (const FlagOp& f : kFlagOps)
        if (f.op == c.op) {
            // The value is kept signed and whole, which the polarity row needs: it stores -1 or 1,
            // not 0 or 1.
            w->settings->*f.field = c.a[0];
            return 1;
        }
    return 0;
}

// a1 the slot, a2 the value.
uint8_t slotOp(Workspace* w, const CmdOpCall& c)
{
    // The arguments called a1 and a2 are c.a[0] and c.a[1]. The slot is tested before the switch,
    // so no case can index outside its array.
    if (!w || !w->settings || c.a[0] < 0 || c.a[0] >= kSlots)
        return 0;
    WsSettings* s = w->settings;
    switch (c.op) {
    case kOpImportModal: s->importModal[c.a[0]] = c.a[1]; return 1;
    case kOpExportModal: s->exportModal[c.a[0]] = c.a[1]; return 1;
    // The operation carries the character as a number, so 42 is stored as '*'.
    case kOpImportEob: s->importEob[c.a[0]] = static_cast<char>(c.a[1]); return 1;
    case kOpExportEob: s->exportEob[c.a[0]] = static_cast<char>(c.a[1]); return 1;
    default: return 0;
    }
}

enum : int {
    kImpEob = 1000, kImpNonModal = 1001, kImpModal = 1002, kImp360 = 1003, kImpQuadrant = 1004,
    kImpPhoto = 1005, kImpIgnoreArc = 1006, kImpClear = 1007, kImpDark = 1008, kExpEob = 1010,
    kExpNonModal = 1011, kExpModal = 1012, kExpPhoto = 1013, kExpCr = 1014, kExpHeader = 1015,
    kExpStepRepeat = 1016, kOk = 1998, kCancel = 1999,
    kImportGroup = 900, kExportGroup = 901, kImpEobLabel = 902, kExpEobLabel = 903, kPolarityGroup = 904,
};
// The first radio button of each pair carries these flags and its partner, listed right after it,
// carries none. A new pair has to keep that order.
constexpr uint32_t kGroupStart = kUiDlgGroup | kUiDlgTabStop;

const UiDlgItem kItems[] = {
    {kImportGroup, UiCtlKind::Group, "Import", 8, 4, 300, 250},
    {kImpEobLabel, UiCtlKind::Text, "End of block character", 16, 24, 180, 18},
    {kImpEob, UiCtlKind::Edit, "", 200, 20, 40, 22, kUiDlgTabStop, 10},
    {kImpNonModal, UiCtlKind::Radio, "Non-Modal", 16, 48, 130, 20, kGroupStart},
    {kImpModal, UiCtlKind::Radio, "Modal", 150, 48, 130, 20},
    {kImp360, UiCtlKind::Radio, "360 Degrees", 16, 72, 130, 20, kGroupStart},
    {kImpQuadrant, UiCtlKind::Radio, "Quadrant", 150, 72, 150, 20},
    {kImpPhoto, UiCtlKind::Check, "Default photo expose mode on", 16, 96, 280, 20, kUiDlgTabStop},
    {kImpIgnoreArc, UiCtlKind::Check, "Ignore arcs with same start/end points", 16, 120, 280, 20, kUiDlgTabStop},
    {kPolarityGroup, UiCtlKind::Group, "Default Image Polarity", 16, 146, 280, 50},
    {kImpClear, UiCtlKind::Radio, "Clear", 24, 166, 120, 20, kGroupStart},
    {kImpDark, UiCtlKind::Radio, "Dark", 150, 166, 120, 20},
    {kExportGroup, UiCtlKind::Group, "Export", 316, 4, 300, 250},
    {kExpEobLabel, UiCtlKind::Text, "End of block character", 324, 24, 180, 18},
    {kExpEob, UiCtlKind::Edit, "", 508, 20, 40, 22, kUiDlgTabStop, 10},
    {kExpNonModal, UiCtlKind::Radio, "Non-Modal", 324, 48, 130, 20, kGroupStart},
    {kExpModal, UiCtlKind::Radio, "Modal", 458, 48, 130, 20},
    {kExpPhoto, UiCtlKind::Check, "Use photo expose mode", 324, 72, 280, 20, kUiDlgTabStop},
    {kExpCr, UiCtlKind::Check, "Include carriage returns", 324, 96, 280, 20, kUiDlgTabStop},
    {kExpHeader, UiCtlKind::Check, "Include header comments", 324, 120, 280, 20, kUiDlgTabStop},
    {kExpStepRepeat, UiCtlKind::Check, "Use Step and Repeat", 324, 144, 280, 20, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 460, 262, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 540, 262, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"PLTSETUP_DLG", "Gerber Plotter Setup", 624, 294, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Ids need to be unique only within one dialog: 1006 and 1012 also occur in the plotter options
// above, but no template holds both uses. kOk and kCancel are shared by the two dialogs.
enum : int { kList = 1006, kOptions = 1012, kListLabel = 905 };
const UiDlgItem kSetupItems[] = {
    {kListLabel, UiCtlKind::Text, "Photoplotter", 8, 6, 200, 18},
    {kList, UiCtlKind::List, "", 8, 26, 220, 100, kUiDlgTabStop},
    {kOptions, UiCtlKind::Button, "Setup Options...", 236, 26, 120, 24, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 236, 72, 120, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 236, 102, 120, 24, kUiDlgTabStop},
};
const UiDlgTemplate kSetupTemplate{"SETUPPHOTOPLOTTER_DLG", "Setup Photoplotter", 364, 136, kOk, kSetupItems,
                                   static_cast<int>(sizeof kSetupItems / sizeof kSetupItems[0])};

// Lives on the stack of Gbr_PlotterSetupDialog, which does not return until the dialog has ended,
// so the pointer kept in the dialog's user data stays valid throughout.
struct PlotterState {
    Workspace* w;
};

// A character of '\0' makes an empty string, so an unset end-of-block character shows as an empty
// field.
void setEobText(UiWindow* d, int id, char c)
{
    char text[2] = {c, '\0'};
    Ui_SetDlgItemText(d, id, text);
}

void initPlotter(UiWindow* d, PlotterState* st)
{
    // Until this pointer is stored, plotterProc answers 0 to everything but kWmInitDialog.
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    Ui_CenterWindow(d);
    const WsSettings* s = st->w->settings;
    setEobText(d, kImpEob, s->importEob[kMachinePhotoplotter]);
    setEobText(d, kExpEob, s->exportEob[kMachinePhotoplotter]);
    Ui_CheckDlgButton(d, s->importModal[kMachinePhotoplotter] ? kImpModal : kImpNonModal, 1);
    Ui_CheckDlgButton(d, s->importQuadrant ? kImpQuadrant : kImp360, 1);
    Ui_CheckDlgButton(d, kImpPhoto, s->importPhotoExtended != 0);
    Ui_CheckDlgButton(d, kImpIgnoreArc, s->ignoreArcEnds != 0);
    // Only -1 selects Clear; every other value is shown as Dark.
    Ui_CheckDlgButton(d, s->defaultImportPolarity == -1 ? kImpClear : kImpDark, 1);
    Ui_CheckDlgButton(d, s->exportModal[kMachinePhotoplotter] ? kExpModal : kExpNonModal, 1);
    Ui_CheckDlgButton(d, kExpPhoto, s->exportPhotoExtended != 0);
    Ui_CheckDlgButton(d, kExpCr, s->exportIncludeCr != 0);
    Ui_CheckDlgButton(d, kExpHeader, s->includeGerberHeader != 0);
    Ui_CheckDlgButton(d, kExpStepRepeat, s->useStepRepeat != 0);
}

// A check box's state against its setting: the operation runs only for a change.
void runIfChanged(Workspace* w, int32_t op, UiWindow* d, int id, int32_t setting)
{
    // Both sides are reduced to 0 or 1 before they are compared, so a stored 5 with the box
    // checked counts as unchanged and is not rewritten as 1.
    const int32_t now = Ui_IsDlgButtonChecked(d, id) ? 1 : 0;
    if (now != (setting != 0 ? 1 : 0))
        Cmd_RunOp(w, op, now, 0, 0, 0, 0, nullptr);
}

// The stored value is compared with the button checked: 0 with Modal checked sends 1 for the
// photoplotter slot, 1 with Non-Modal checked sends 0, and a button that already matches sends
// nothing.
void runModal(Workspace* w, int32_t op, UiWindow* d, int modal, int nonModal, int32_t setting)
{
    if (Ui_IsDlgButtonChecked(d, modal) && setting == 0)
        Cmd_RunOp(w, op, kMachinePhotoplotter, 1, 0, 0, 0, nullptr);
    else if (Ui_IsDlgButtonChecked(d, nonModal) && setting == 1)
        Cmd_RunOp(w, op, kMachinePhotoplotter, 0, 0, 0, 0, nullptr);
}

// OK: 0 when the dialog stays open.
int applyPlotter(UiWindow* d, PlotterState* st)
{
    Workspace* w = st->w;
    WsSettings* s = w->settings;
    char importEob = 0, exportEob = 0;
    // Both end-of-block fields are checked before the first operation runs, so a refusal in either
    // one leaves all the settings as they were.
    const int importCheck = Gbr_CheckEobField(w, d, kImpEob, s->importEob[kMachinePhotoplotter], &importEob);
    if (importCheck == 2)
        return 0;
    const int exportCheck = Gbr_CheckEobField(w, d, kExpEob, s->exportEob[kMachinePhotoplotter], &exportEob);
    if (exportCheck == 2)
        return 0;
    // Only a result of 0 carries a new character; 1 means the field still matches the setting and
    // no operation is needed.
    if (importCheck == 0)
        Cmd_RunOp(w, kOpImportEob, kMachinePhotoplotter, importEob, 0, 0, 0, nullptr);
    if (exportCheck == 0)
        Cmd_RunOp(w, kOpExportEob, kMachinePhotoplotter, exportEob, 0, 0, 0, nullptr);
    runIfChanged(w, 10317, d, kExpPhoto, s->exportPhotoExtended);
    runIfChanged(w, 10316, d, kImpPhoto, s->importPhotoExtended);
    runIfChanged(w, 10320, d, kImpQuadrant, s->importQuadrant);
    runIfChanged(w, 10322, d, kExpCr, s->exportIncludeCr);
    runIfChanged(w, 10321, d, kImpIgnoreArc, s->ignoreArcEnds);
    runIfChanged(w, 10453, d, kExpHeader, s->includeGerberHeader);
    runIfChanged(w, kOpSetStepRepeat, d, kExpStepRepeat, s->useStepRepeat);
    runModal(w, kOpImportModal, d, kImpModal, kImpNonModal, s->importModal[kMachinePhotoplotter]);
    runModal(w, kOpExportModal, d, kExpModal, kExpNonModal, s->exportModal[kMachinePhotoplotter]);
    // Polarity cannot go through runIfChanged, which would reduce -1 and 1 to the same "on" state.
    // Each direction is tested by itself, and an unchanged choice sends nothing.
    if (Ui_IsDlgButtonChecked(d, kImpClear) && s->defaultImportPolarity == 1)
        Cmd_RunOp(w, 10536, -1, 0, 0, 0, 0, nullptr);
    else if (Ui_IsDlgButtonChecked(d, kImpDark) && s->defaultImportPolarity == -1)
        Cmd_RunOp(w, 10536, 1, 0, 0, 0, 0, nullptr);
    return 1;
}

UiResult plotterProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // The parameter is the PlotterState address that Gbr_PlotterSetupDialog passed to
        // Ui_DialogBoxParam.
        initPlotter(d, reinterpret_cast<PlotterState*>(lParam));
        return 1;
    }
    // The dialog's state, kept in its user data from kWmInitDialog on.
    auto* st = reinterpret_cast<PlotterState*>(Ui_GetUserData(d));
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk) {
        // When a character is refused the dialog stays open, with the focus already moved back to
        // the field by Gbr_CheckEobField.
        if (applyPlotter(d, st))
            Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        // Nothing needs undoing on cancel, because the controls are read only in applyPlotter. The
        // result 0 also skips the question about saving defaults.
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// Adds the format names in the order of their type numbers, so a row's index is the machineType
// value: text 90 is type 0 and text 93 is type 3.
void fillFormats(UiWindow* d, const Workspace* w)
{
    for (int type = 0; type <= 3; ++type) {
        const char* name = Msg_GetText(kMsgTypeNames, 90 + type);
        // A missing name still adds an empty row; leaving it out would shift the later rows away
        // from their type numbers.
        Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(name ? name : ""));
    }
    const int32_t type = w->settings->machineType[kMachinePhotoplotter];
    Ui_SendDlgItem(d, kList, kLbSetCurSel, static_cast<UiWParam>(type), 0);
    // The options button is off for kPlotBarcoDpf. setupProc repeats this test whenever the
    // selection changes.
    Ui_EnableDlgItem(d, kOptions, type != kPlotBarcoDpf);
}

void acceptFormat(UiWindow* d, Workspace* w)
{
    const int selection = static_cast<int>(Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0));
    if (selection < 0 || selection > 3)
        return; // nothing chosen: the dialog stays
    // The row index is sent as the format itself, so the third row sends 2. The operation runs
    // even when the format is the one already set.
    Cmd_RunOp(w, kOpSetFormatType, kMachinePhotoplotter, selection, 0, 0, 0, nullptr);
    Ui_EndDialog(d, 1);
}

UiResult setupProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, static_cast<intptr_t>(lParam));
        Ui_CenterWindow(d);
        fillFormats(d, reinterpret_cast<Workspace*>(lParam));
        return 1;
    }
    // The workspace, kept in the dialog's user data from kWmInitDialog on.
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    if (!w || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    // A double click on a row accepts it just as OK does.
    if (id == kOk || (id == kList && code == kLbnDblClk)) {
        acceptFormat(d, w);
    } else if (id == kList && code == kLbnSelChange) {
        Ui_EnableDlgItem(d, kOptions, Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0) != kPlotBarcoDpf);
    } else if (id == kOptions) {
        // Options confirmed in the nested dialog are applied at once, so they remain even if this
        // dialog is then cancelled.
        Gbr_PlotterSetupDialog(w, d);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

int32_t setupCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    // A null workspace gives a null owner here, and the dialog function then returns 0 without
    // opening. The command answers 1 in every case, a cancelled dialog included.
    Gbr_SetupPhotoplotterDialog(w, w && w->window ? w->window->mainWindow : nullptr);
    return 1;
}

} // namespace

int Gbr_CheckEobField(Workspace* w, UiWindow* dialog, int control, char current, char* out)
{
    // Only the first character typed matters: "*ab" is taken as '*'.
    char text[11] = "";
    Ui_GetDlgItemText(dialog, control, text, sizeof text);
    // An empty field never counts as unchanged, even when the current character is '\0'; it goes
    // on to the question below.
    if (text[0] == current && text[0])
        return 1;
    // These two are accepted without asking; any other new character needs the user's consent.
    if (text[0] == '*' || text[0] == '$') {
        *out = text[0];
        return 0;
    }
    char shown[2] = {text[0], '\0'};
    char question[kMsgBufferSize];
    const char* format = Msg_GetText(kMsgPlotterSetup, 211);
    // If the message text is missing or cannot be formatted, the question falls back to the bare
    // character, so the buffer always holds a string.
    if (!format || Str_FormatChecked(question, sizeof question, format, shown) < 0)
        Str_CopyN(question, shown, sizeof question);
    // Only the answer 10 accepts the character. With any other answer *out is left unwritten, so
    // the caller may use it only after a result of 0.
    if (Ui_AskYesNo(w, question, Msg_GetText(kMsgPlotterSetup, 212)) != 10) {
        // The range 0 to -1 selects the whole text, so the next key typed replaces it.
        Ui_SendDlgItem(dialog, control, kEmSetSel, 0, -1);
        Ui_SetFocus(Ui_GetDlgItem(dialog, control));
        return 2;
    }
    *out = text[0];
    return 0;
}

int Gbr_PlotterSetupDialog(Workspace* w, UiWindow* owner)
{
    if (!w || !w->settings)
        return 0;
    PlotterState state{w};
    if (Ui_DialogBoxParam(&kTemplate, owner, plotterProc, reinterpret_cast<UiLParam>(&state)) != 1)
        return 0;
    // By this point the options are already in effect. The answer decides only whether they are
    // also saved as defaults.
    if (Ui_AskYesNo(w, Msg_GetText(kMsgPlotterSetup, 3), Msg_GetText(kMsgPlotterSetup, 2)) == 10)
        Cmd_RunOp(w, kOpSaveDefaults, 0, 0, 0, 0, 0, nullptr);
    return 1;
}

int Gbr_SetupPhotoplotterDialog(Workspace* w, UiWindow* owner)
{
    if (!w || !w->settings)
        return 0;
    // Any result other than 1, such as a dialog that could not be shown, is reported as 0.
    return Ui_DialogBoxParam(&kSetupTemplate, owner, setupProc, reinterpret_cast<UiLParam>(w)) == 1 ? 1 : 0;
}

// Both functions return the address of a constant that lasts for the whole program, so the caller
// must not free it.
const UiDlgTemplate* Gbr_SetupPhotoplotterTemplate() { return &kSetupTemplate; }
const UiDlgTemplate* Gbr_PlotterSetupTemplate() { return &kTemplate; }

void Gbr_RegisterPlotterSetup()
{
    for (const FlagOp& f : kFlagOps)
        Cmd_RegisterOp(f.op, flagOp);
    // This list has to match the cases in slotOp: an operation registered here without a case
    // there would answer 0 and store nothing.
    for (int32_t op : {kOpImportModal, kOpExportModal, kOpImportEob, kOpExportEob})
        Cmd_RegisterOp(op, slotOp);
    Cmd_RegisterImmediate(kCmdSetupPhotoplotter, setupCommand);
}
