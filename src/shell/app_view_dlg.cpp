// The View Mode dialog ("VMODE_DLG", command 856) and the View Options dialog ("VOPTION_DLG",
// "VOPTION_PANEL_DLG", command 862). Both change the settings only through numbered operations.
#include <initializer_list>

#include "shell/app_services.h"
#include "shell/app_view_opts.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_setup_command.h"
#include "shell/internal/app_view_state.h"
#include "picking/pick.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgViewOptions = 574;

constexpr int32_t kCmdViewMode = 856;
constexpr int32_t kCmdViewOptions = 862;
constexpr int32_t kOpSetFillMode = 10010;
constexpr int32_t kOpSetTransparent = 10011;
constexpr int32_t kOpCircuitImages = 10201;
constexpr int32_t kOpCircuitImagesAll = 11100;

constexpr int kFillMode = 2400;
constexpr int kTransparency = 2401;

constexpr int kCircuitImages = 1001;
constexpr int kMergedDb = 1002;
constexpr int kCentroids = 1003;
constexpr int kMinRepaint = 1004;
constexpr int kPstkMarkers = 1005;
constexpr int kImageCopy = 1006;
constexpr int kMill = 1101;
constexpr int kDrill = 1102;
constexpr int kTopTestPts = 1201;
constexpr int kBotTestPts = 1202;
constexpr int kThruTestPts = 1203;
constexpr int kOutlineTop = 1301; // 1301 to 1303: outline value 0 to 2
constexpr int kOutlineBot = 1411; // 1411 to 1413
constexpr int kApplyAll = 1501;
// The options form has button ids of its own; optionsProc takes kIdOk and kIdCancel as well, so
// either pair closes it.
constexpr int kOptionsOk = 1601;
constexpr int kOptionsCancel = 1602;

// Every setting operation here needs a single value, so the remaining arguments are zero.
void run(Workspace* w, int32_t op, int32_t value) { Cmd_RunOp(w, op, value, 0, 0, 0, 0, nullptr); }

// View Mode.

const UiDlgItem kModeItems[] = {
    {kFillMode, UiCtlKind::Check, "Fill Mode", 12, 12, 150, 20, kUiDlgTabStop | kUiDlgGroup},
    {kTransparency, UiCtlKind::Check, "Transparency", 12, 36, 150, 20, kUiDlgTabStop},
    {kIdOk, UiCtlKind::Button, "OK", 12, 70, 70, 26, kUiDlgTabStop | kUiDlgGroup},
    {kIdCancel, UiCtlKind::Button, "Cancel", 92, 70, 70, 26, kUiDlgTabStop},
};
const UiDlgTemplate kModeTemplate {"VMODE_DLG", "View Mode", 174, 108, kIdOk, kModeItems,
                                   static_cast<int>(sizeof kModeItems / sizeof kModeItems[0])};

// Runs the switch's operation when the box differs from it (compared as true/false); 1 when it ran.
int applyModeSwitch(UiWindow* dialog, Workspace* w, int id, int32_t current, int32_t op)
{
    // Both sides are reduced to 0 or 1 before the comparison. A stored fill mode of 5 with the box
    // ticked compares as 1 and 1, so nothing runs and the 5 is kept.
    int checked = Ui_IsDlgButtonChecked(dialog, id) ? 1 : 0;
    if (checked == (current ? 1 : 0))
        return 0;
    run(w, op, checked);
    // Tells that the operation was started, not that the setting changed: transparency can still
    // be refused by ViewCmd_SetTransparent.
    return 1;
}

// The dialog's workspace rides in its user data.
UiResult modeProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // During kWmInitDialog the user data is not stored yet, so the workspace has to come from
    // lParam. Later messages read it back from the dialog.
    auto* w = reinterpret_cast<Workspace*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        Ui_CheckDlgButton(dialog, kFillMode, w->settings->fillMode ? 1 : 0);
        Ui_CheckDlgButton(dialog, kTransparency, w->settings->transparentMode ? 1 : 0);
        return 1;
    }
    if (message != kWmCommand || !w)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kIdOk) {
        // Both switches must be tested, so the results are joined with a bitwise or instead of a
        // short-circuit one. The boxes are read before Ui_EndDialog, while the controls still
        // exist.
        int changed = applyModeSwitch(dialog, w, kFillMode, w->settings->fillMode, kOpSetFillMode);
        changed |= applyModeSwitch(dialog, w, kTransparency, w->settings->transparentMode, kOpSetTransparent);
        App_ShellServices().showCursorPosition(w);
        Ui_EndDialog(dialog, changed);
    } else if (id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

// Runs as the callback of App_RunSetupDialog. The result is 1 only when OK started at least one
// operation; Cancel, an unchanged OK and any other dialog result give 0 and no repaint.
int modeDialog(Workspace* w, UiWindow* owner)
{
    if (!w->settings)
        return 0;
    UiResult changed = Ui_DialogBoxParam(&kModeTemplate, owner, modeProc, reinterpret_cast<UiLParam>(w));
    if (changed == 1)
        App_Redraw(w);
    return changed == 1 ? 1 : 0;
}

// View Options. The panel form adds the two circuit-image boxes, the last two items.

const UiDlgItem kOptionItems[] = {
    {kMergedDb, UiCtlKind::Check, "View Merged Databases", 12, 10, 250, 20, kUiDlgTabStop | kUiDlgGroup},
    {kCentroids, UiCtlKind::Check, "View Part Centroid", 12, 34, 250, 20, kUiDlgTabStop},
    {kMinRepaint, UiCtlKind::Check, "Minimize Repaint", 12, 58, 250, 20, kUiDlgTabStop},
    {kPstkMarkers, UiCtlKind::Check, "View Padstack Designators", 12, 82, 250, 20, kUiDlgTabStop},
    {0, UiCtlKind::Group, "NC Data Annotation", 12, 112, 250, 54, kUiDlgGroup},
    {kMill, UiCtlKind::Check, "Mill", 24, 134, 100, 20, kUiDlgTabStop},
    {kDrill, UiCtlKind::Check, "Drill", 134, 134, 100, 20, kUiDlgTabStop},
    {0, UiCtlKind::Group, "View Test Points", 12, 176, 250, 54, kUiDlgGroup},
    {kTopTestPts, UiCtlKind::Check, "Top", 24, 198, 70, 20, kUiDlgTabStop},
    {kBotTestPts, UiCtlKind::Check, "Bottom", 98, 198, 80, 20, kUiDlgTabStop},
    {kThruTestPts, UiCtlKind::Check, "Through", 182, 198, 76, 20, kUiDlgTabStop},
    {0, UiCtlKind::Group, "Part Outlines Top", 276, 10, 250, 92, kUiDlgGroup},
    {kOutlineTop, UiCtlKind::Radio, "Do not draw", 288, 30, 230, 20, kUiDlgTabStop | kUiDlgGroup},
    {kOutlineTop + 1, UiCtlKind::Radio, "Draw before graphical data", 288, 52, 230, 20},
    {kOutlineTop + 2, UiCtlKind::Radio, "Draw after graphical data", 288, 74, 230, 20},
    {0, UiCtlKind::Group, "Part Outlines Bottom", 276, 112, 250, 92, kUiDlgGroup},
    {kOutlineBot, UiCtlKind::Radio, "Do not draw", 288, 132, 230, 20, kUiDlgTabStop | kUiDlgGroup},
    {kOutlineBot + 1, UiCtlKind::Radio, "Draw before graphical data", 288, 154, 230, 20},
    {kOutlineBot + 2, UiCtlKind::Radio, "Draw after graphical data", 288, 176, 230, 20},
    {kApplyAll, UiCtlKind::Check, "Apply settings to all editors", 276, 214, 250, 20, kUiDlgTabStop | kUiDlgGroup},
    {kOptionsOk, UiCtlKind::Button, "OK", 356, 290, 80, 26, kUiDlgTabStop},
    {kOptionsCancel, UiCtlKind::Button, "Cancel", 446, 290, 80, 26, kUiDlgTabStop},
    {kCircuitImages, UiCtlKind::Check, "View Circuit Images", 12, 240, 250, 20, kUiDlgTabStop | kUiDlgGroup},
    {kImageCopy, UiCtlKind::Check, "BitBlt Circuit Images", 12, 264, 250, 20, kUiDlgTabStop},
};
// The table holds 24 items. The plain form takes the first 22 by count alone, so a new item for
// both forms must go before kCircuitImages; appended at the end, it would push a circuit-image box
// into the plain form.
constexpr int kOptionItemCount = static_cast<int>(sizeof kOptionItems / sizeof kOptionItems[0]);
const UiDlgTemplate kOptionsTemplate {"VOPTION_DLG", "View Options", 538, 328, kOptionsOk, kOptionItems,
                                      kOptionItemCount - 2};
const UiDlgTemplate kPanelOptionsTemplate {"VOPTION_PANEL_DLG", "View Options", 538, 328, kOptionsOk,
                                           kOptionItems, kOptionItemCount};

// One option of both forms: its control (the first radio button of a group of three), the
// operations for the current editor and for all editors (0: the option is global, its one
// operation runs whenever it changed), and its current value.
struct OptionRow {
    int id;
    // Decides how a value is read and compared: a radio value is the button's offset 0 to 2, a
    // check box gives 0 or 1.
    bool radio;
    int32_t opCurrent;
    int32_t opAll;
    // Reads the live setting at each call, so applyOptions compares with the state left by the
    // operations it has already run.
    int32_t (*get)(const Workspace* w);
};

// In the order the all-editors operations run.
const OptionRow kRows[] = {
    {kMinRepaint, false, 10209, 11097, ViewCmd_GetMinRepaint},
    {kCentroids, false, 10204, 11098, ViewCmd_GetCentroids},
    {kMergedDb, false, 10203, 11099, ViewCmd_GetMergedDb},
    {kPstkMarkers, false, 10305, 11101, ViewCmd_GetPstkMarkers},
    {kTopTestPts, false, 10582, 11102, ViewCmd_GetTopTestPts},
    {kBotTestPts, false, 10583, 11103, ViewCmd_GetBotTestPts},
    {kThruTestPts, false, 10584, 11104, ViewCmd_GetThruTestPts},
    {kOutlineTop, true, 10484, 11105, ViewCmd_GetOutlineTop},
    {kOutlineBot, true, 10485, 11106, ViewCmd_GetOutlineBot},
    {kMill, false, 11107, 0, ViewCmd_GetMillAnnotation},
    {kDrill, false, 11108, 0, ViewCmd_GetDrillAnnotation},
};
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// Lives on the stack of ViewCmd_OptionsDialog and is reached by pointer from the dialog's user
// data, so it is valid only until the modal call returns.
struct OptionsArgs {
    Workspace* w;
    // Nonzero for the panel form. It must agree with the template shown, because initOptions sets
    // the two extra boxes when it is set.
    int panel;
};

// What OK read from the controls.
struct OptionsChoice {
    // Entry i belongs to kRows[i]; the two are walked with the same index.
    int32_t values[kRowCount];
    int32_t circuitImages;
    int32_t imageCopy;
    int all;
};

int checked(UiWindow* dialog, int id) { return Ui_IsDlgButtonChecked(dialog, id) ? 1 : 0; }

// A check box is compared as true or false, so a stored 7 and a ticked box count as equal. A radio
// value is compared exactly: a stored 1 and a chosen 2 differ.
bool differs(const OptionRow& row, int32_t value, const Workspace* w)
{
    int32_t current = row.get(w);
    return row.radio ? value != current : value != (current ? 1 : 0);
}

// A radio group shows values 0 to 2; any other value checks none, and then reads back unchanged.
int32_t readRadio(UiWindow* dialog, const OptionRow& row, const Workspace* w)
{
    // Button row.id + k stands for value k, which needs consecutive ids: with 1303 checked in the
    // top group, k is 2 and 2 is returned.
    for (int k = 0; k < 3; ++k)
        if (checked(dialog, row.id + k))
            return k;
    return row.get(w);
}

void initOptions(UiWindow* dialog, const OptionsArgs& args)
{
    Ui_CenterWindow(dialog);
    if (args.panel) {
        const PanelContext* panel = Pnl_Of(args.w);
        Ui_CheckDlgButton(dialog, kCircuitImages, ViewCmd_GetCircuitImages(args.w) ? 1 : 0);
        // Without panel data the box starts clear.
        Ui_CheckDlgButton(dialog, kImageCopy, panel && panel->imagesAsBitmaps ? 1 : 0);
    }
    for (const OptionRow& row : kRows) {
        int32_t value = row.get(args.w);
        if (!row.radio)
            Ui_CheckDlgButton(dialog, row.id, value ? 1 : 0);
        else if (value >= 0 && value <= 2)
            Ui_CheckRadioButton(dialog, row.id, row.id + 2, row.id + value);
    }
    // Starts clear each time, so that OK changes the current editor only unless the user asks for
    // more.
    Ui_CheckDlgButton(dialog, kApplyAll, 0);
}

OptionsChoice readOptions(UiWindow* dialog, const OptionsArgs& args)
{
    OptionsChoice c {};
    // Radio rows may fall back on the stored setting, so the reading needs the workspace as well
    // as the dialog.
    for (int i = 0; i < kRowCount; ++i)
        c.values[i] = kRows[i].radio ? readRadio(dialog, kRows[i], args.w) : checked(dialog, kRows[i].id);
    // The plain form has no controls for these two values; applyOptions looks at them only for the
    // panel form.
    c.circuitImages = checked(dialog, kCircuitImages);
    c.imageCopy = checked(dialog, kImageCopy);
    c.all = checked(dialog, kApplyAll);
    return c;
}

// The panel takes the "BitBlt Circuit Images" choice at once and keeps it for the next start.
void applyImageCopy(Workspace* w, int32_t on)
{
    // The preference below is written even when there is no panel data to update.
    if (PanelContext* panel = Pnl_Of(w))
        panel->imagesAsBitmaps = on;
    Pref_WriteString("ViewSettings", "BitBlt_StepImages", on ? "Yes" : "No");
}

// Answers how many operations ran.
int applyOptions(Workspace* w, const OptionsChoice& c, int panel)
{
    int ran = 0;
    if (panel) {
        // With all editors chosen the operation runs even if the current editor already has the
        // value, since the others may hold a different one.
        if (c.all || c.circuitImages != (ViewCmd_GetCircuitImages(w) ? 1 : 0)) {
            run(w, c.all ? kOpCircuitImagesAll : kOpCircuitImages, c.circuitImages);
            ++ran;
        }
        applyImageCopy(w, c.imageCopy);
    }
    for (int i = 0; i < kRowCount; ++i) {
        const OptionRow& row = kRows[i];
        // Mill and Drill have no all-editors operation. With the box ticked they still go through
        // differs and run 11107 or 11108 only on a change, while a row such as kCentroids runs
        // 11098 regardless.
        bool forced = c.all && row.opAll;
        if (forced || differs(row, c.values[i], w)) {
            run(w, forced ? row.opAll : row.opCurrent, c.values[i]);
            ++ran;
        }
    }
    return ran;
}

// The first button of the radio group a control belongs to; 0 for any other control.
int radioGroupOf(int id)
{
    // Id 1412 lies outside 1301 to 1303 but inside 1411 to 1413, so 1411 is returned. No control
    // has id 0, so 0 is free to mean no group.
    for (int first : {kOutlineTop, kOutlineBot})
        if (id >= first && id <= first + 2)
            return first;
    return 0;
}

// The dialog's run: its arguments in the dialog's user data.
UiResult optionsProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        initOptions(dialog, *reinterpret_cast<OptionsArgs*>(lParam));
        return 1;
    }
    auto* args = reinterpret_cast<OptionsArgs*>(Ui_GetUserData(dialog));
    if (message != kWmCommand || !args)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (int first = radioGroupOf(id)) {
        // Checks the clicked button and clears the other two of its group, leaving the other group
        // alone.
        Ui_CheckRadioButton(dialog, first, first + 2, id);
    } else if (id == kIdOk || id == kOptionsOk) {
        // The choice is copied out before the dialog is ended, since the controls cannot be relied
        // on afterwards. The args pointer stays valid for the operations that follow, because
        // Ui_DialogBoxParam has not yet returned to the function that owns it.
        OptionsChoice choice = readOptions(dialog, *args);
        Ui_EndDialog(dialog, 0);
        // The options change what is drawn; a repaint the dialog's closing causes would be
        // skipped while Minimize Repaint is on.
        if (applyOptions(args->w, choice, args->panel))
            App_Redraw(args->w);
    } else if (id == kIdCancel || id == kOptionsCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

int32_t viewModeCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return ViewCmd_ModeDialog(w); }

int32_t viewOptionsCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (!w || !w->command || !w->settings)
        return 0;
    app_view::HideCursor(w);
    App_ShowStatusText(w, Msg_GetText(kMsgViewOptions, 1));
    // A busy macro gets no dialog that would wait for the user; the command is still marked done
    // below, so that it ends.
    if (!w->command->busy)
        ViewCmd_OptionsDialog(w);
    w->command->done = 1;
    app_view::ShowCursor(w);
    return 1;
}

} // namespace

int32_t ViewCmd_ModeDialog(Workspace* w)
{
    if (!w || !w->settings)
        return 0;
    return App_RunSetupDialog(w, Msg_GetText(kMsgViewMode, 13), modeDialog);
}

// The result tells whether the dialog could be run, not whether anything changed: OK and Cancel
// both end it with 0, which gives 1 here.
int ViewCmd_OptionsDialog(Workspace* w)
{
    if (!w || !w->settings)
        return 0;
    // The panel test is made once, so the template, the filling of the controls and the applying
    // of the choice all follow the same form.
    OptionsArgs args {w, Pick_IsPanelContext(w)};
    // Without a main window the dialog is opened with no owner.
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiDlgTemplate* t = ViewCmd_OptionsTemplate(args.panel);
    return Ui_DialogBoxParam(t, owner, optionsProc, reinterpret_cast<UiLParam>(&args)) >= 0;
}

const UiDlgTemplate* ViewCmd_ModeTemplate() { return &kModeTemplate; }
const UiDlgTemplate* ViewCmd_OptionsTemplate(int panelForm)
{
    return panelForm ? &kPanelOptionsTemplate : &kOptionsTemplate;
}

// Called at the end of ViewCmd_RegisterCommands, after the operations these dialogs start have
// been registered.
void ViewCmd_RegisterOptionDialogs()
{
    Cmd_RegisterImmediate(kCmdViewMode, viewModeCommand);
    Cmd_RegisterImmediate(kCmdViewOptions, viewOptionsCommand);
}
