// The Error Control Panel's bar: a one-row modeless window whose controls run the panel's
// commands (drc/err_panel.h) and show its state.
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "drc/err_panel.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Only kPlaces has a written number; the rest count up from it, kFirst 2002 to kClose 2015, so a
// name inserted in the middle moves the ids after it.
enum : int {
    kPlaces = 2001, kFirst, kLast, kNext, kPrev, kAll, kEntries, kFix, kDeleteFix, kUnfixable,
    kDelCurrent, kDeleteAll, kUndelCurrent, kUndeleteAll, kClose
};

// Message catalogue module and text numbers: text 3 labels the Fix button at rest, text 4 while a
// repair runs.
constexpr int kModule = 708;
constexpr int kFixLabel = 3;
constexpr int kFixingLabel = 4;

// Buttons that share a place sit on top of each other; the bar shows one of them.
const UiDlgItem kItems[] = {
    {kPlaces, UiCtlKind::ComboList, "", 2, 2, 150, 200, kUiDlgTabStop},
    {kFirst, UiCtlKind::Button, "First", 156, 2, 44, 22, kUiDlgTabStop},
    {kLast, UiCtlKind::Button, "Last", 202, 2, 44, 22, kUiDlgTabStop},
    {kNext, UiCtlKind::Button, "Next", 156, 2, 44, 22, kUiDlgTabStop},
    {kPrev, UiCtlKind::Button, "Prev", 202, 2, 44, 22, kUiDlgTabStop},
    {kAll, UiCtlKind::Button, "All", 248, 2, 36, 22, kUiDlgTabStop},
    {kEntries, UiCtlKind::ComboList, "", 288, 2, 190, 200, kUiDlgTabStop},
    {kFix, UiCtlKind::Button, "Fix", 482, 2, 80, 22, kUiDlgTabStop},
    {kDeleteFix, UiCtlKind::Button, "Delete Fix", 482, 2, 80, 22, kUiDlgTabStop},
    {kUnfixable, UiCtlKind::Button, "UnFixable", 482, 2, 80, 22, kUiDlgTabStop},
    {kDelCurrent, UiCtlKind::Button, "Del Current", 566, 2, 100, 22, kUiDlgTabStop},
    {kDeleteAll, UiCtlKind::Button, "Delete All", 566, 2, 100, 22, kUiDlgTabStop},
    {kUndelCurrent, UiCtlKind::Button, "UnDel Current", 566, 2, 100, 22, kUiDlgTabStop},
    {kUndeleteAll, UiCtlKind::Button, "UnDelete All", 566, 2, 100, 22, kUiDlgTabStop},
    {kClose, UiCtlKind::Button, "Close", 670, 2, 60, 22, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"ErrorControlPanel", "", 734, 28, kClose, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The label stays empty when the composite or layer is not found. refresh still adds the row,
// which keeps the combo rows in step with p->places, whose index panelProc reads back.
std::string placeLabel(Workspace* w, ErrPlace place)
{
    char label[kLayerLabelSize] = "";
    if (place.composite) {
        const Composite* c = Cmpst_Find(Cmpst_DesignList(w), place.number);
        if (c)
            Cmpst_FormatLabel(c, label, sizeof label);
    } else if (const Layer* l = Layer_Find(Layer_CurrentList(w), place.number)) {
        Layer_FormatLabel(l, label, sizeof label);
    }
    return label;
}

// The selection is set last because it is an index into the new rows.
void fillCombo(UiWindow* d, int id, const std::vector<std::string>& rows, int selected)
{
    Ui_SendDlgItem(d, id, kCbResetContent, 0, 0);
    for (const std::string& row : rows)
        Ui_SendDlgItem(d, id, kCbAddString, 0, reinterpret_cast<UiLParam>(row.c_str()));
    Ui_SendDlgItem(d, id, kCbSetCurSel, static_cast<UiWParam>(selected), 0);
}

// A hidden control is disabled too, whatever `enabled` says, so of the buttons stacked on one
// place only the shown one can be worked.
void show(UiWindow* d, int id, bool visible, bool enabled = true)
{
    Ui_ShowDlgItem(d, id, visible);
    Ui_EnableDlgItem(d, id, visible && enabled);
}

// The controls as the panel's state has them.
void refresh(UiWindow* d, Workspace* w)
{
    ErrPanel* p = ErrPanel_Of(w);
    std::vector<std::string> places;
    int selected = 0;
    for (size_t i = 0; i < p->places.size(); ++i) {
        places.push_back(placeLabel(w, p->places[i]));
        if (p->places[i] == p->place)
            selected = static_cast<int>(i);
    }
    fillCombo(d, kPlaces, places, selected);
    AnalysisResult* r = ErrPanel_Current(w);
    int entry = 0;
    // An entry's text starts with its result's number, which atoi reads up to the first non-digit.
    // Row 0 is left out of the search and stays selected when there is no current result or no row
    // matches. A deleted result selects the placeholder row instead.
    for (size_t i = 1; r && i < p->entries.size(); ++i)
        if (std::atoi(p->entries[i].c_str()) == r->number)
            entry = static_cast<int>(i);
    fillCombo(d, kEntries, p->entries, r && r->deleted ? p->placeholder : entry);
    // The live count is that of the current place. With one live result First is enabled but Last,
    // Next and Prev are grey, as there is nowhere else to go; with two all of them work.
    const int live = Err_CountLiveOn(w, p->kind, p->place);
    const bool single = p->currentNumber != 0;
    show(d, kFirst, !single, live >= 1);
    show(d, kLast, !single, live > 1);
    show(d, kNext, single, live > 1);
    show(d, kPrev, single, live > 1);
    Ui_EnableDlgItem(d, kAll, live >= 1);
    // The fix state has to be brought up to date before it is read below, since the three Fix
    // buttons are chosen from it.
    if (r)
        Err_RefreshFixState(w, r);
    const int state = r ? r->fixState : kErrFixNone;
    // Puts back the resting label after panelProc has changed it for a running repair.
    Ui_SetDlgItemText(d, kFix, Msg_GetText(kModule, kFixLabel));
    show(d, kFix, state == kErrFixPossible);
    show(d, kDeleteFix, state == kErrFixDone, r && r->fixObject);
    // Shown disabled, it serves as a notice; it also covers the case of no current result.
    show(d, kUnfixable, state != kErrFixPossible && state != kErrFixDone, false);
    // True only when browsing all, with nothing live at this place while the kind still has stored
    // results. With 0 live and 3 stored the bar offers UnDelete All and greys the entry list; with
    // 0 stored it keeps Delete All.
    const bool allDeleted = !single && live == 0 && Err_CountStored(w, p->kind) > 0;
    show(d, kDelCurrent, single && r && !r->deleted);
    show(d, kUndelCurrent, single && r && r->deleted);
    show(d, kDeleteAll, !single && !allDeleted);
    show(d, kUndeleteAll, !single && allDeleted);
    Ui_EnableDlgItem(d, kEntries, !allDeleted);
}

// Each handled command changes the panel's state through an ErrPanel function and then breaks to
// the refresh at the end, so the controls are redrawn from the state and not adjusted one by one.
// A return inside the switch skips that refresh.
UiResult panelProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam)
{
    Workspace* w = App_WorkspaceOfWindow(d);
    if (!w)
        return 0;
    if (message == kWmInitDialog) {
        Ui_PlaceTopRight(w, d);
        refresh(d, w);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    ErrPanel* p = ErrPanel_Of(w);
    switch (id) {
    // Only a changed selection is acted on. Choosing the place already shown, or having no
    // selection (a negative index), does not call ErrPanel_ShowPlace.
    case kPlaces: {
        if (code != kCbnSelChange)
            return 0;
        const int index = static_cast<int>(Ui_SendDlgItem(d, kPlaces, kCbGetCurSel, 0, 0));
        if (index >= 0 && index < static_cast<int>(p->places.size()) && !(p->places[index] == p->place))
            ErrPanel_ShowPlace(w, p->places[index]);
        break;
    }
    case kEntries:
        if (code != kCbnSelChange)
            return 0;
        ErrPanel_ChooseEntry(w, static_cast<int>(Ui_SendDlgItem(d, kEntries, kCbGetCurSel, 0, 0)));
        break;
    case kFirst: ErrPanel_First(w); break;
    case kLast: ErrPanel_Last(w); break;
    case kNext: ErrPanel_Next(w); break;
    case kPrev: ErrPanel_Prev(w); break;
    case kAll: ErrPanel_All(w); break;
    case kFix:
        // The button says so while the repair runs.
        Ui_SetDlgItemText(d, kFix, Msg_GetText(kModule, kFixingLabel));
        // Greyed so that it cannot be pressed again during the repair; the refresh below sets
        // label and state anew.
        Ui_EnableDlgItem(d, kFix, false);
        ErrPanel_Fix(w);
        break;
    case kDeleteFix: ErrPanel_DeleteFix(w); break;
    case kDelCurrent: ErrPanel_DeleteCurrent(w); break;
    case kDeleteAll: ErrPanel_DeleteAll(w); break;
    case kUndelCurrent: ErrPanel_UndeleteCurrent(w); break;
    case kUndeleteAll: ErrPanel_UndeleteAll(w); break;
    // The panel forgets the window before it is closed, so p->window no longer names a bar that is
    // about to go. Returning here also keeps refresh from running on it.
    case kClose:
    case kIdCancel:
        // The main window destroys the bar later: never from its own procedure.
        p->window = nullptr;
        ErrPanel_Close(w);
        Ui_PostCloseModeless(w, d);
        return 1;
    case kUnfixable:
    default: return 0;
    }
    refresh(d, w);
    return 1;
}

} // namespace

const UiDlgTemplate* ErrPanel_Template() { return &kTemplate; }

// ErrPanel_Open comes first because the bar's init message fills the controls from the panel's
// state. The result tells whether the panel opened, not whether a window was made: without a main
// window it is still true.
bool ErrPanel_OpenWindow(Workspace* w, int kind)
{
    if (!ErrPanel_Open(w, kind))
        return false;
    ErrPanel* p = ErrPanel_Of(w);
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    if (owner)
        p->window = Ui_CreateModeless(&kTemplate, owner, panelProc);
    // The bar is raised, but the focus goes back to the main window, so typing continues there.
    if (p->window) {
        Ui_RaiseModeless(w, p->window);
        App_FocusMain(w);
    }
    return true;
}
