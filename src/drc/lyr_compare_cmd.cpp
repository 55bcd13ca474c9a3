// The Compare Layers dialog (LAYER_COMPARE_INIT) and interactive command 1024.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/err_panel.h"
#include "drc/lyr_compare.h"
#include "edit/edit_services.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/units.h"
#include "picking/cur_cursor.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Sets up and runs a comparison of two layers, either over the whole layer at once or over windows
// drawn by the user. LyrCmp_Command receives the events and passes them to start, point, back or
// endCommand. start runs the dialog, which closes with the id of the chosen area button, of
// Control Panel or of Cancel, and that id decides what follows. LyrCmpState holds what must
// outlast one event: the dialog settings, the corners, the saved cursor mode and the step, where 1
// awaits the first corner and 2 the opposite one.
constexpr int kMsgCompare = 709;
constexpr int kMsgDialog = 710;
constexpr uint8_t kWindowSelection = 128;
constexpr int32_t kRubberBox = 2;

// Accuracy ids 5011 to 5016 and error ids 5021 to 5024 run without gaps, because the buttons are
// checked and read by id range. The accuracy buttons are one group in two rows, so just 5011
// carries kUiDlgGroup. Empty texts are filled in by initDialog.
const UiDlgItem kItems[] = {
    {kLyrCmpFirstList, UiCtlKind::ComboList, "Layer 1", 8, 8, 300, 120, kUiDlgGroup | kUiDlgTabStop},
    {kLyrCmpSecondList, UiCtlKind::ComboList, "Layer 2", 8, 36, 300, 120, kUiDlgTabStop},
    {kLyrCmpAccuracyGroup, UiCtlKind::Group, "", 8, 66, 300, 90},
    {5017, UiCtlKind::Text, "Normal Comparison:", 16, 84, 130, 18},
    {5011, UiCtlKind::Radio, "", 150, 84, 50, 18, kUiDlgGroup | kUiDlgTabStop},
    {5012, UiCtlKind::Radio, "", 202, 84, 50, 18},
    {5013, UiCtlKind::Radio, "", 254, 84, 50, 18},
    {5018, UiCtlKind::Text, "Long Comparison:", 16, 110, 130, 18},
    {5014, UiCtlKind::Radio, "", 150, 110, 50, 18},
    {5015, UiCtlKind::Radio, "", 202, 110, 50, 18},
    {5016, UiCtlKind::Radio, "", 254, 110, 50, 18},
    {kLyrCmpErrorGroup, UiCtlKind::Group, "", 8, 162, 300, 70},
    {5021, UiCtlKind::Radio, "", 16, 180, 140, 18, kUiDlgGroup | kUiDlgTabStop},
    {5022, UiCtlKind::Radio, "", 160, 180, 140, 18},
    {5023, UiCtlKind::Radio, "", 16, 204, 140, 18},
    {5024, UiCtlKind::Radio, "", 160, 204, 140, 18},
    {kLyrCmpWholeLayer, UiCtlKind::Radio, "Compare Entire Layer", 8, 240, 200, 18, kUiDlgGroup | kUiDlgTabStop},
    {kLyrCmpWindowArea, UiCtlKind::Radio, "Window Area to Compare", 8, 262, 200, 18},
    {kLyrCmpDeleteOld, UiCtlKind::Check, "Delete Old Errors", 8, 288, 200, 18, kUiDlgGroup | kUiDlgTabStop},
    {kLyrCmpPanel, UiCtlKind::Button, "Control Panel", 8, 316, 100, 26, kUiDlgTabStop},
    {kLyrCmpOk, UiCtlKind::Button, "OK", 116, 316, 90, 26, kUiDlgTabStop},
    {kLyrCmpCancel, UiCtlKind::Button, "Cancel", 214, 316, 90, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"LAYER_COMPARE_INIT", "Compare Layers", 316, 350, kLyrCmpOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// By accuracy button (5011 to 5016): its text, then the four error-size labels, in mils and mm.
struct AccuracyRow {
    const char* accuracy[2];
    // By unit, then by error button. The sizes are 1, 2, 4 and 8 times the accuracy: 0.5 gives
    // 0.5, 1.0, 2.0 and 4.0.
    const char* errors[2][4];
};
// A row's index is the button id less 5011; the first three rows are the normal comparison, the
// last three the long one. The mm figures count a mil as 0.025 mm, so 0.5 stands beside .0125.
// acceptDialog parses the accuracy texts, so they must stay plain numbers.
const AccuracyRow kAccuracy[6] = {
    {{"0.1", ".0025"},
     {{"> 0.1 x 0.1", "> 0.2 x 0.2", "> 0.4 x 0.4", "> 0.8 x 0.8"},
      {"> 0.0025 x 0.0025", "> 0.005 x 0.005", "> 0.01 x 0.01", "> 0.02 x 0.02"}}},
    {{"0.5", ".0125"},
     {{"> 0.5 x 0.5", "> 1.0 x 1.0", "> 2.0 x 2.0", "> 4.0 x 4.0"},
      {"> 0.0125 x 0.0125", "> 0.025 x 0.025", "> 0.05 x 0.05", "> 0.1 x 0.1"}}},
    {{"1.0", "0.025"},
     {{"> 1.0 x 1.0", "> 2.0 x 2.0", "> 4.0 x 4.0", "> 8.0 x 8.0"},
      {"> 0.025 x 0.025", "> 0.05 x 0.05", "> 0.1 x 0.1", "> 0.2 x 0.2"}}},
    {{"0.01", "0.00025"},
     {{"> 0.01 x 0.01", "> 0.02 x 0.02", "> 0.04 x 0.04", "> 0.08 x 0.08"},
      {"> 0.00025 x 0.00025", "> 0.0005 x 0.0005", "> 0.001 x 0.001", "> 0.002 x 0.002"}}},
    {{"0.025", "0.000625"},
     {{"> 0.025 x 0.025", "> 0.05 x 0.05", "> 0.1 x 0.1", "> 0.2 x 0.2"},
      {"> 0.000625 x 0.000625", "> 0.00125 x 0.00125", "> 0.0025 x 0.0025", "> 0.005 x 0.005"}}},
    {{"0.05", "0.00125"},
     {{"> 0.05 x 0.05", "> 0.1 x 0.1", "> 0.2 x 0.2", "> 0.4 x 0.4"},
      {"> 0.00125 x 0.00125", "> 0.0025 x 0.0025", "> 0.005 x 0.005", "> 0.01 x 0.01"}}},
};

int unitIndex(Workspace* w) { return Units_CurrentUnit(w) == 0 ? 0 : 1; }

int checkedOf(UiWindow* d, int first, int last)
{
    for (int id = first; id <= last; ++id)
        if (Ui_IsDlgButtonChecked(d, id))
            return id;
    // With no button checked the first id stands in, so callers get an id inside their range and
    // can subtract the first one.
    return first;
}

// The layer number of a label "L<n>:<name>..." (n - 1); -1 when it has none.
int32_t numberOfLabel(const char* text)
{
    if (!text || (text[0] != 'L' && text[0] != 'l'))
        return -1;
    char* end = nullptr;
    long n = std::strtol(text + 1, &end, 10);
    // Needs a digit, a colon right after the number and a value of at least 1: "L12:top" gives 11,
    // while "L0:x", "L12" and "L:x" give -1.
    return end != text + 1 && *end == ':' && n >= 1 && n <= INT32_MAX ? int32_t(n - 1) : -1;
}

// The rows are added as text alone, so the layer number is parsed back from the selected label. No
// selection gives -1.
int32_t selectedLayer(UiWindow* d, int id)
{
    const UiResult index = Ui_SendDlgItem(d, id, kCbGetCurSel, 0, 0);
    if (index < 0)
        return -1;
    char text[160] = {};
    const UiResult length = Ui_SendDlgItem(d, id, kCbGetLbTextLen, UiWParam(index), 0);
    // The length leaves out the terminator, so 159 characters are the most that fit. A longer
    // label is refused before the copy, which is given no buffer size.
    if (length < 0 || length >= UiResult(sizeof text))
        return -1;
    Ui_SendDlgItem(d, id, kCbGetLbText, UiWParam(index), reinterpret_cast<UiLParam>(text));
    return numberOfLabel(text);
}

// Fills a list with the layers (all but `except`) and selects `wanted`, else the first row.
void fillLayers(Workspace* w, UiWindow* d, int id, int32_t except, int32_t wanted)
{
    Ui_SendDlgItem(d, id, kCbResetContent, 0, 0);
    int row = 0, chosen = 0;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        if (l->number == except)
            continue;
        char text[160];
        Layer_FormatLabelWithType(l, text, sizeof text);
        Ui_SendDlgItem(d, id, kCbAddString, 0, reinterpret_cast<UiLParam>(text));
        if (l->number == wanted)
            chosen = row;
        // Counts added rows, not layers, so the selection stays right after a skipped layer: with
        // layers 0, 1 and 2 and layer 1 left out, layer 2 is row 1.
        ++row;
    }
    if (row)
        Ui_SendDlgItem(d, id, kCbSetCurSel, UiWParam(chosen), 0);
}

void labelErrors(Workspace* w, UiWindow* d)
{
    const int accuracy = checkedOf(d, kLyrCmpAccuracyFirst, kLyrCmpAccuracyLast);
    for (int id = kLyrCmpErrorFirst; id <= kLyrCmpErrorLast; ++id)
        Ui_SetDlgItemText(d, id, LyrCmp_ErrorLabel(accuracy, id, unitIndex(w)));
}

void captionGroup(Workspace* w, UiWindow* d, int id, int number)
{
    char text[120];
    if (Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDialog, number), Units_NameCurrent(w)) >= 0)
        Ui_SetDlgItemText(d, id, text);
}

void initDialog(Workspace* w, UiWindow* d)
{
    LyrCmpState* s = LyrCmp_State(w);
    Ui_CenterWindow(d);
    // The defaults are set once and the flag is cleared, so later openings start from the settings
    // stored by acceptDialog.
    if (s->armed) {
        s->armed = 0;
        s->accuracy = kLyrCmpAccuracyFirst + 1;
        s->errorSize = kLyrCmpErrorFirst;
        s->area = kLyrCmpWholeLayer;
        s->deleteOldCheck = 1;
        s->dlgFirst = w->drawAttr && w->drawAttr->layer ? w->drawAttr->layer->number : -1;
        s->dlgSecond = -1;
    }
    fillLayers(w, d, kLyrCmpFirstList, INT32_MIN, s->dlgFirst);
    // Read back from the list, not taken from dlgFirst: if the stored layer no longer exists, the
    // list has fallen back to its first row. The second list leaves this layer out, so a layer
    // cannot be paired with itself.
    const int32_t first = selectedLayer(d, kLyrCmpFirstList);
    fillLayers(w, d, kLyrCmpSecondList, first, s->dlgSecond == first ? -1 : s->dlgSecond);
    captionGroup(w, d, kLyrCmpAccuracyGroup, 101);
    captionGroup(w, d, kLyrCmpErrorGroup, 102);
    for (int i = 0; i < 6; ++i)
        Ui_SetDlgItemText(d, kLyrCmpAccuracyFirst + i, LyrCmp_AccuracyLabel(kLyrCmpAccuracyFirst + i, unitIndex(w)));
    Ui_CheckRadioButton(d, kLyrCmpAccuracyFirst, kLyrCmpAccuracyLast, s->accuracy);
    Ui_CheckRadioButton(d, kLyrCmpErrorFirst, kLyrCmpErrorLast, s->errorSize);
    Ui_CheckRadioButton(d, kLyrCmpWholeLayer, kLyrCmpWindowArea, s->area);
    Ui_CheckDlgButton(d, kLyrCmpDeleteOld, s->deleteOldCheck);
    Ui_EnableDlgItem(d, kLyrCmpPanel, Err_CountResults(w, kErrKindLayerCompare) > 0);
    labelErrors(w, d);
}

void acceptDialog(Workspace* w, UiWindow* d)
{
    LyrCmpState* s = LyrCmp_State(w);
    s->dlgFirst = selectedLayer(d, kLyrCmpFirstList);
    s->dlgSecond = selectedLayer(d, kLyrCmpSecondList);
    s->accuracy = checkedOf(d, kLyrCmpAccuracyFirst, kLyrCmpAccuracyLast);
    s->errorSize = checkedOf(d, kLyrCmpErrorFirst, kLyrCmpErrorLast);
    s->deleteOldCheck = Ui_IsDlgButtonChecked(d, kLyrCmpDeleteOld) ? 1 : 0;
    s->area = checkedOf(d, kLyrCmpWholeLayer, kLyrCmpWindowArea);
    char text[32] = {};
    // The value comes from the button's text, parsed in the unit it was written in: 5012 reads
    // "0.5" in mils and ".0125" in mm.
    Ui_GetDlgItemText(d, s->accuracy, text, sizeof text);
    const int32_t accuracy = Ui_UnitsParseValue(text, unitIndex(w));
    // The error size goes as an index from 0 to 3, so button 5023 gives 2.
    Cmd_RunOp(w, kOpLayerCompareParams1, s->dlgFirst, s->dlgSecond, accuracy, s->deleteOldCheck,
              s->errorSize - kLyrCmpErrorFirst, nullptr);
    Ui_EndDialog(d, s->area);
}

// The workspace arrives with the init message and is kept as the window's user data. A command
// that comes before it is left unhandled.
UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        initDialog(reinterpret_cast<Workspace*>(lParam), d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kLyrCmpFirstList && code == kCbnSelChange) {
        // The new first layer has to leave the second list and the previous one return to it, so
        // the list is rebuilt. The second choice survives unless it is the layer now chosen first.
        const int32_t first = selectedLayer(d, kLyrCmpFirstList);
        const int32_t second = selectedLayer(d, kLyrCmpSecondList);
        fillLayers(w, d, kLyrCmpSecondList, first, second == first ? -1 : second);
    } else if (id >= kLyrCmpAccuracyFirst && id <= kLyrCmpAccuracyLast) {
        labelErrors(w, d);
    } else if (id == kLyrCmpOk || id == kIdOk) {
        acceptDialog(w, d);
    } else if (id == kLyrCmpCancel || id == kIdCancel) {
        Ui_EndDialog(d, kLyrCmpCancel);
    } else if (id == kLyrCmpPanel) {
        Ui_EndDialog(d, kLyrCmpPanel);
    }
    return 1;
}

void showPrompt(Workspace* w, const char* text) { Edit_Services().showPrompt(w, text); }

void prepareTitle(Workspace* w)
{
    LyrCmpState* s = LyrCmp_State(w);
    char a[96] = {}, b[96] = {};
    if (Layer* l = Layer_Find(w->layers, s->first))
        Layer_FormatLabel(l, a, sizeof a);
    if (Layer* l = Layer_Find(w->layers, s->second))
        Layer_FormatLabel(l, b, sizeof b);
    if (Str_FormatChecked(s->prompt, sizeof s->prompt, Msg_GetText(kMsgCompare, 3), a, b) < 0)
        s->prompt[0] = '\0';
}

void bandOff(Workspace* w) { Cur_SetRubberBand(w, nullptr, nullptr, 0); }

// Just marks the end. LyrCmp_Command restores the cursor mode and may open the error panel once
// the handler has returned.
void endCommand(Workspace* w)
{
    bandOff(w);
    w->command->done = 1;
}

void start(Workspace* w)
{
    LyrCmpState* s = LyrCmp_State(w);
    s->savedCursorMode = w->view->cursorMode;
    s->found = 0;
    s->step = 1;
    w->command->done = 0;
    // A busy command shows no dialog and keeps its cursor mode; it goes straight to waiting for
    // the first corner.
    if (w->command->busy) {
        Err_SetPanelKind(w, kErrKindLayerCompare);
        return;
    }
    const UiResult answer = Ui_DialogBoxParam(&kTemplate, w->window ? w->window->mainWindow : nullptr, dialogProc,
                                              reinterpret_cast<UiLParam>(w));
    if (answer == kLyrCmpWholeLayer || answer == kLyrCmpWindowArea) {
        Ui_CloseResultPanels(w);
        Err_SetPanelKind(w, kErrKindLayerCompare);
        prepareTitle(w);
        if (answer == kLyrCmpWholeLayer) {
            // acceptDialog has already sent the layers and settings, so no arguments are needed
            // here.
            Cmd_RunOp(w, kOpLayerCompareLayer, 0, 0, 0, 0, 0, nullptr);
            endCommand(w);
        } else {
            w->view->cursorMode = kWindowSelection;
        }
    } else if (answer == kLyrCmpPanel) {
        Ui_CloseResultPanels(w);
        ErrPanel_OpenWindow(w, kErrKindLayerCompare);
        endCommand(w);
    } else {
        endCommand(w);
    }
}

// The first call stores a corner and stretches a box from it, the second completes the window and
// compares it unless the command is busy. The step then returns to 1, so more windows can follow
// until the command ends.
void point(Workspace* w, GeomPoint p)
{
    LyrCmpState* s = LyrCmp_State(w);
    if (s->step == 1) {
        s->corner1 = p;
        Cur_SetRubberBand(w, &p, nullptr, kRubberBox);
        s->step = 2;
        return;
    }
    s->corner2 = p;
    bandOff(w);
    s->step = 1;
    showPrompt(w, s->prompt);
    if (!w->command->busy)
        Cmd_RunOp(w, kOpLayerCompareWindow, 0, 0, 0, 0, 0, nullptr);
}

// Goes back one step: a stored first corner is given up and asked for again, otherwise the command
// ends.
void back(Workspace* w)
{
    LyrCmpState* s = LyrCmp_State(w);
    if (s->step == 2) {
        s->step = 1;
        bandOff(w);
    } else {
        endCommand(w);
    }
}

} // namespace

const char* LyrCmp_AccuracyLabel(int accuracyButton, int unit)
{
    const int i = accuracyButton - kLyrCmpAccuracyFirst;
    return i >= 0 && i < 6 ? kAccuracy[i].accuracy[unit == 0 ? 0 : 1] : "";
}

// Button 5014 with error button 5022 in mils gives "> 0.02 x 0.02"; an id out of range gives an
// empty string, not null.
const char* LyrCmp_ErrorLabel(int accuracyButton, int errorButton, int unit)
{
    const int i = accuracyButton - kLyrCmpAccuracyFirst, e = errorButton - kLyrCmpErrorFirst;
    return i >= 0 && i < 6 && e >= 0 && e < 4 ? kAccuracy[i].errors[unit == 0 ? 0 : 1][e] : "";
}

void LyrCmp_Command(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    // The handlers use the command, view and state without testing them, so this check comes
    // first.
    if (!w || !w->command || !w->view || !LyrCmp_State(w))
        return;
    LyrCmpState* s = LyrCmp_State(w);
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart: start(w); break;
    case kCmdEventPoint: point(w, GeomPoint{x, y}); break;
    case kCmdEventBack: back(w); break;
    case kCmdEventEnd: endCommand(w); break;
    case kCmdEventSuspend: bandOff(w); break;
    case kCmdEventResume:
        // Suspending removed the band but kept the step and corner1, so the box can be stretched
        // again from there. At step 1 there is no corner yet.
        if (s->step == 2)
            Cur_SetRubberBand(w, &s->corner1, nullptr, kRubberBox);
        break;
    default: break;
    }
    if (!w->command->done) {
        showPrompt(w, Msg_GetText(kMsgCompare, s->step == 1 ? 1 : 2));
    } else {
        w->view->cursorMode = s->savedCursorMode;
    }
    Cur_Show(w);
    // The panel opens once, at the end of the command, however many windows were compared. It
    // needs found to have been set since start cleared it.
    if (w->command->done && !w->command->busy && s->found && Err_CountResults(w, kErrKindLayerCompare) > 0)
        ErrPanel_OpenWindow(w, kErrKindLayerCompare);
}

void LyrCmp_RegisterCommand()
{
    Cmd_RegisterInteractive(kCmdLayerCompare, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        LyrCmp_Command(w, x, y, event);
    });
}
