// The layer chooser dialogs: one list box (1997) of the listed layers, OK and Cancel. In single
// selection a click on a line ends the dialog with that line's value.
#include "layers/lyr_chooser.h"

#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "layers/lyr_commands.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs a modal list dialog over the layers of the current list whose selected flag is set, and
// turns the picked line into an int. The exported wrappers first set those flags and the
// parameters, then go through LyrCmd_RunChooser, which hands the dialog procedure a ChooserRun
// with the workspace, the parameters and the line values. The flags live in the layers themselves,
// so a wrapper overwrites what an earlier chooser left, and a direct caller of LyrCmd_RunChooser
// has to set them beforehand.
constexpr int kList = 1997;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
constexpr int kCancelled = -2;

const UiDlgItem kSingleItems[] = {
    {kList, UiCtlKind::List, "", 10, 10, 260, 220, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 50, 240, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 150, 240, 80, 26, kUiDlgTabStop},
};
const UiDlgItem kMultiItems[] = {
    {kList, UiCtlKind::List, "", 10, 10, 260, 220, kUiDlgTabStop | kUiDlgMultiSel},
    {kOk, UiCtlKind::Button, "OK", 50, 240, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 150, 240, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kSingle{"LAYERSELECT_DLG", "Layer List", 280, 276, kOk, kSingleItems, 3};
const UiDlgTemplate kMulti{"LAYERMULTISELECT_DLG", "Layer List", 280, 276, kOk, kMultiItems, 3};

struct ChooserRun {
    Workspace* w;
    LayerChooserParams* params;
    std::vector<int> values; // the value of each line
};

// Valid only after the init message has stored the pointer; chooserProc checks for that before it
// calls this.
ChooserRun& runOf(UiWindow* d) { return *reinterpret_cast<ChooserRun*>(Ui_GetUserData(d)); }

// Adds the text and its value together, so that an index into values is also the list box line.
// valueOfLine and finishMultiple depend on this, so a list box that sorted its lines would return
// wrong layers.
void addLine(UiWindow* d, ChooserRun& run, const char* text, int value)
{
    Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(text));
    run.values.push_back(value);
}

void fill(UiWindow* d, ChooserRun& run)
{
    const LayerChooserParams& p = *run.params;
    if (p.firstSpecial)
        addLine(d, run, Msg_GetPrompt(5), -1);
    if (p.secondSpecial)
        addLine(d, run, Msg_GetPrompt(6), 0);
    int preselectedLine = -1;
    LayerList* list = Layer_CurrentList(run.w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (!l->selected)
            continue;
        char label[kLayerLabelSize];
        if (l->number == p.preselected)
            preselectedLine = static_cast<int>(run.values.size());
        // The + 1 keeps layer 0 apart from the second special entry's 0.
        addLine(d, run, Layer_FormatLabelWithType(l, label, sizeof label), l->number + 1);
    }
    if (preselectedLine >= 0) {
        // The two list box kinds want different messages: the multiple one takes the line in the
        // last argument, the single one in the argument before it.
        if (p.multiple)
            Ui_SendDlgItem(d, kList, kLbSetSel, 1, preselectedLine);
        else
            Ui_SendDlgItem(d, kList, kLbSetCurSel, static_cast<UiWParam>(preselectedLine), 0);
    }
}

// A negative line means that nothing is selected, so OK without a selection ends like Cancel.
int valueOfLine(const ChooserRun& run, UiResult line)
{
    return line >= 0 && static_cast<size_t>(line) < run.values.size() ? run.values[static_cast<size_t>(line)]
                                                                       : kCancelled;
}

// Rebuilds the results from the list box and returns only the first of them; the caller reads the
// rest from the parameters. No selected line counts as cancelled.
int finishMultiple(UiWindow* d, ChooserRun& run)
{
    run.params->results.clear();
    const int count = static_cast<int>(run.values.size());
    for (int i = 0; i < count; ++i)
        if (Ui_SendDlgItem(d, kList, kLbGetSel, static_cast<UiWParam>(i), 0) > 0)
            run.params->results.push_back(run.values[static_cast<size_t>(i)]);
    return run.params->results.empty() ? kCancelled : run.params->results.front();
}

UiResult chooserProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        fill(d, runOf(d));
        return 1;
    }
    // Messages that arrive before the init message find no user data and are left to the default
    // handling.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    ChooserRun& run = runOf(d);
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    // In multiple selection a changed line must not close the dialog, since the user is still
    // picking.
    if (id == kList && code == kLbnSelChange && !run.params->multiple) {
        Ui_EndDialog(d, valueOfLine(run, Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0)));
    } else if (id == kOk || id == kIdOk) {
        const int value = run.params->multiple ? finishMultiple(d, run)
                                               : valueOfLine(run, Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0));
        Ui_EndDialog(d, value);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancelled);
    }
    return 1;
}

void listAll(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        Layer_SetSelected(l, 1);
}

} // namespace

int LyrCmd_RunChooser(Workspace* w, LayerChooserParams* params)
{
    if (!w || !params)
        return kCancelled;
    // Lives on the stack, which is enough because the dialog is modal and ends before this
    // function returns.
    ChooserRun run{w, params, {}};
    UiWindow* owner = params->owner ? params->owner : w->window ? w->window->mainWindow : nullptr;
    const UiResult r =
        Ui_DialogBoxParam(params->multiple ? &kMulti : &kSingle, owner, chooserProc, reinterpret_cast<UiLParam>(&run));
    return r < kCancelled ? kCancelled : static_cast<int>(r);
}

int LyrCmd_LayerListDialog(Workspace* w, UiWindow* owner, int firstSpecial, int secondSpecial)
{
    listAll(w);
    LayerChooserParams p;
    p.firstSpecial = firstSpecial;
    p.secondSpecial = secondSpecial;
    p.preselected = LyrCmd_ActiveLayerNumber(w);
    p.owner = owner;
    return LyrCmd_RunChooser(w, &p);
}

int LyrCmd_LayerMultiSelectDialog(Workspace* w, UiWindow* owner, std::vector<int32_t>* results)
{
    listAll(w);
    LayerChooserParams p;
    p.multiple = 1;
    p.owner = owner;
    const int value = LyrCmd_RunChooser(w, &p);
    // On Cancel the caller's vector keeps its old content.
    if (value != kCancelled && results)
        *results = p.results;
    return value;
}

Layer* LyrCmd_ChooseNcLayer(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    bool any = false;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        // Written for each layer, not just the NC ones, so that flags from an earlier chooser are
        // cleared.
        Layer_SetSelected(l, l->type == kLayerTypeNc);
        any = any || l->type == kLayerTypeNc;
    }
    if (!any)
        return nullptr;
    LayerChooserParams p;
    p.preselected = 0;
    const int value = LyrCmd_RunChooser(w, &p);
    // Undoes the + 1 of the list: value 5 finds layer 4, while a cancelled -2 gives null.
    return value > 0 ? Layer_Find(list, value - 1) : nullptr;
}

int LyrCmd_ChooseDrillLayer(Workspace* w, UiWindow* owner, int32_t preselected)
{
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        Layer_SetSelected(l, l->type == kLayerTypeNc && Model_Services().ncLayerHasDrillData(l));
    LayerChooserParams p;
    p.firstSpecial = 1;
    p.preselected = preselected;
    p.owner = owner;
    return LyrCmd_RunChooser(w, &p);
}
