// The DRC results bar, its Create DRC Layer dialog and the show-DRC switch.
#include "drc/drc_bar.h"

#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_services.h"
#include "drc/drc_nav.h"
#include "drc/err_panel_services.h"
#include "drc/internal/drc_dlg_lists.h"
#include "edit/shape/xf_item_shape.h"
#include "model/drc_data.h"
#include "model/layer.h"
#include "model/workspace.h"
#include "picking/cur_cursor.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs the modeless bar that steps through the DRC violations of one type, and keeps the switch
// that draws their markers. DrcBar_Show creates the window, saves the layer states and selects a
// type; barProc then hands each button to command, which moves through numbered operations and
// redraws the bar. DrcBrowseState, one record per workspace, holds the window, the type, the
// counter and the saved layer states. A counter of 0 means the overview of the type, and 1 or more
// is the position while browsing. Closing must go through endBrowsing, or the layers stay as the
// bar left them.
constexpr int kModule = 700;
constexpr int kMadeNameSize = 80; // 79 characters
enum : int {
    kTypes = 2001, kCounter = 2002, kFirst = 2003, kLast = 2004, kNext = 2005, kPrev = 2006, kAll = 2007,
    kDelCurrent = 2008, kDeleteAll = 2009, kMakeLayer = 2010, kClose = 2011,
    kName = 3001, kNameOk = 3002, kNameCancel = 3003,
};

// First and Next share one place, as do Last and Prev, and Delete All and Del Current. The hidden
// flags match the overview; overview and browsing must show exactly one button of each pair.
const UiDlgItem kItems[] = {
    {kTypes, UiCtlKind::ComboList, "", 4, 4, 170, 200, kUiDlgTabStop},
    {kCounter, UiCtlKind::Text, "", 180, 8, 90, 16},
    {kFirst, UiCtlKind::Button, "First", 274, 4, 50, 22, kUiDlgTabStop},
    {kNext, UiCtlKind::Button, "Next", 274, 4, 50, 22, kUiDlgTabStop | kUiDlgHidden},
    {kLast, UiCtlKind::Button, "Last", 328, 4, 50, 22, kUiDlgTabStop},
    {kPrev, UiCtlKind::Button, "Prev", 328, 4, 50, 22, kUiDlgTabStop | kUiDlgHidden},
    {kAll, UiCtlKind::Button, "All", 382, 4, 40, 22, kUiDlgTabStop},
    {kDelCurrent, UiCtlKind::Button, "Del Current", 426, 4, 80, 22, kUiDlgTabStop | kUiDlgHidden},
    {kDeleteAll, UiCtlKind::Button, "Delete All", 426, 4, 80, 22, kUiDlgTabStop},
    {kMakeLayer, UiCtlKind::Button, "Make Layer", 510, 4, 80, 22, kUiDlgTabStop},
    {kClose, UiCtlKind::Button, "Close", 594, 4, 50, 22, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"DRCProcess", "DRC", 648, 30, kClose, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

const UiDlgItem kNameItems[] = {
    {0, UiCtlKind::Text, "This will create a layer of the DRC errors.", 10, 8, 280, 16},
    {0, UiCtlKind::Text, "If the Layer already exists, the old data", 10, 26, 280, 16},
    {0, UiCtlKind::Text, "will be removed.", 10, 44, 280, 16},
    {0, UiCtlKind::Text, "Layer Name :", 10, 70, 80, 16},
    {kName, UiCtlKind::Edit, "", 94, 68, 190, 20, kUiDlgTabStop | kUiDlgBorder, kMadeNameSize - 1},
    {kNameOk, UiCtlKind::Button, "OK", 60, 100, 80, 24, kUiDlgTabStop},
    {kNameCancel, UiCtlKind::Button, "Cancel", 160, 100, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kNameTemplate{"DRCMakeLayer", "Create DRC Layer", 300, 134, kNameOk, kNameItems,
                                  static_cast<int>(sizeof kNameItems / sizeof kNameItems[0])};

// The types the bar offers, in its order.
constexpr int32_t kTypeOrder[] = {0, 4, 2, 1, 8, 16, 32, 64, 128, 256, 512, 1024, 4096, 2048, 0x4000, 0x8000};

// Catalogue numbers of a type's name in the combo box and in the Delete All question.
int comboName(int32_t type)
{
    // Types 128 and 256 share a name, so the combo box can hold two equal lines. A selection is
    // therefore resolved by its position in the offered types and not by its text. The default
    // serves 0x8000, the one offered type without a case.
    switch (type) {
    case 0: return 2;
    case 1: return 5;
    case 2: return 4;
    case 4: return 3;
    case 8: return 6;
    case 16: return 7;
    case 32: return 8;
    case 64: return 9;
    case 128:
    case 256: return 10;
    case 512: return 11;
    case 1024: return 12;
    case 2048: return 14;
    case 4096: return 13;
    case 0x4000: return 31;
    default: return 32;
    }
}

int questionName(int32_t type)
{
    // Up to type 4096 these numbers are the comboName numbers plus 16 (type 4: 3 and 19), but the
    // last two types are only 2 apart (31 and 33, 32 and 34). A new type needs an entry in both
    // functions and in kTypeOrder.
    switch (type) {
    case 0: return 18;
    case 1: return 21;
    case 2: return 20;
    case 4: return 19;
    case 8: return 22;
    case 16: return 23;
    case 32: return 24;
    case 64: return 25;
    case 128:
    case 256: return 26;
    case 512: return 27;
    case 1024: return 28;
    case 2048: return 30;
    case 4096: return 29;
    case 0x4000: return 33;
    default: return 34;
    }
}

// The pattern comes from the message catalogue, so the arguments must suit its placeholders. When
// formatting fails, the raw pattern is returned, so the user still sees some text.
template <class... Args>
std::string format(int n, Args... args)
{
    char buffer[512];
    if (Str_FormatChecked(buffer, sizeof buffer, Msg_GetText(kModule, n), args...) < 0)
        return Msg_GetText(kModule, n);
    return buffer;
}

// An editor mode outside the table falls back to editor 0, which keeps the index into showDrc in
// range.
int editorOf(const Workspace* w) { return w->editorMode >= 0 && w->editorMode < kWsEditors ? w->editorMode : 0; }

// ---- the bar's views ----

void show(UiWindow* d, int id, bool on) { Ui_ShowDlgItem(d, id, on); }
void enable(UiWindow* d, int id, bool on) { Ui_EnableDlgItem(d, id, on); }

void setCounter(Workspace* w, UiWindow* d)
{
    char t[256];
    DrcBar_CounterText(w, t, sizeof t);
    Ui_SetDlgItemText(d, kCounter, t);
}

// The view for counter 0. With one violation shown, First works and Last does not, as both would
// lead to the same one. With none shown but some of the type present, only All is left enabled
// among these buttons.
void overview(Workspace* w, UiWindow* d)
{
    DrcBrowseState* s = DrcBar_State(w);
    setCounter(w, d);
    show(d, kNext, false);
    show(d, kPrev, false);
    show(d, kFirst, true);
    show(d, kLast, true);
    show(d, kDeleteAll, true);
    show(d, kDelCurrent, false);
    const int shown = DrcNav_CountShown(w, s->type);
    enable(d, kFirst, shown > 0);
    enable(d, kLast, shown > 1);
    enable(d, kAll, shown > 0 || DrcNav_CountOfType(w, s->type) > 0);
    enable(d, kDeleteAll, shown > 0);
    enable(d, kMakeLayer, shown > 0);
}

// The view while stepping. Next needs at least two shown violations, since with one it would lead
// back to the same place.
void browsing(Workspace* w, UiWindow* d)
{
    DrcBrowseState* s = DrcBar_State(w);
    setCounter(w, d);
    show(d, kFirst, false);
    show(d, kLast, false);
    show(d, kNext, true);
    show(d, kPrev, true);
    show(d, kDelCurrent, true);
    show(d, kDeleteAll, false);
    const int shown = DrcNav_CountShown(w, s->type);
    enable(d, kNext, shown > 1);
    enable(d, kPrev, shown != 1);
    enable(d, kAll, shown > 0);
    enable(d, kDelCurrent, shown > 0);
    enable(d, kMakeLayer, shown > 0);
}

void browseOp(Workspace* w, int32_t op);

// The zoom goes through its operation so that a macro records it, while the Query DRC display is
// refreshed directly.
void showCurrent(Workspace* w, UiWindow* d)
{
    browseOp(w, kOpDrcZoom);
    enable(d, kDelCurrent, true);
    DrcNav_ShowCurrent(w);
}

// Refills the combo box preferring the type; the type selected (0 when the preferred is not
// offered).
int32_t fillTypes(Workspace* w, UiWindow* d, int32_t preferred)
{
    DrcBrowseState* s = DrcBar_State(w);
    // The offered types are stored in the order the lines are added, so a combo box position is
    // also an index into this list. Both must be rebuilt together.
    s->offered = DrcBar_OfferedTypes(w);
    Ui_SendDlgItem(d, kTypes, kCbResetContent, 0, 0);
    int selected = 0;
    int32_t chosen = 0;
    for (size_t i = 0; i < s->offered.size(); ++i) {
        Ui_SendDlgItem(d, kTypes, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kModule, comboName(s->offered[i]))));
        if (s->offered[i] == preferred) {
            selected = static_cast<int>(i);
            chosen = preferred;
        }
    }
    Ui_SendDlgItem(d, kTypes, kCbSetCurSel, static_cast<UiWParam>(selected), 0);
    return chosen;
}

// The type and the zero counter are stored first because overview, called last, reads both for its
// text and its buttons.
void makeCurrent(Workspace* w, UiWindow* d, int32_t type)
{
    DrcBrowseState* s = DrcBar_State(w);
    s->type = type;
    s->counter = 0;
    DrcNav_ShowViolationLayers(w, type);
    DrcNav_SetType(w, type);
    DrcNav_ZoomAll(w);
    overview(w, d);
}

void makeLayer(Workspace* w, UiWindow* bar);

// Layers are remembered by number and not by pointer, so one deleted while the bar is open is
// simply not found at the end.
void saveLayerStates(Workspace* w, DrcBrowseState* s)
{
    s->layerStates.clear();
    if (const LayerList* layers = Layer_CurrentList(w))
        for (const Layer* l = layers->head; l; l = l->next)
            s->layerStates.emplace_back(Layer_GetNumber(l), l->state);
}

// The bar's end: its Query DRC box closes and the layers it hid are shown as they were (one made
// or deleted meanwhile is left as it is).
void endBrowsing(Workspace* w, DrcBrowseState* s)
{
    ErrPanel_Services().showViolation(w, nullptr);
    LayerList* layers = Layer_CurrentList(w);
    for (const auto& [number, state] : s->layerStates)
        if (Layer* l = layers ? Layer_Find(layers, number) : nullptr)
            Layer_SetState(l, state);
    // Emptied so that a second call cannot put old states back over later changes. Redrawing is
    // left to the callers, which both do it right after.
    s->layerStates.clear();
}

// The bar's steps go through their numbered operations, so that a recorded macro replays them.
void browseOp(Workspace* w, int32_t op) { Cmd_RunOp(w, op, 0, 0, 0, 0, 0, nullptr); }

// Handled buttons end by giving the focus back to the main window; closing and ignored messages
// return before that. The shown count is taken before any operation runs, so the delete cases
// count again afterwards.
void command(Workspace* w, UiWindow* d, int id, uint32_t code)
{
    DrcBrowseState* s = DrcBar_State(w);
    const int shown = DrcNav_CountShown(w, s->type);
    switch (id) {
    case kTypes: {
        // Other notifications of the combo box return at once, so the focus is not pulled away
        // while its list is in use.
        if (code != kCbnSelChange)
            return;
        const auto i = Ui_SendDlgItem(d, kTypes, kCbGetCurSel, 0, 0);
        // A negative position, meaning no selection, or one past the offered types falls back to
        // type 0.
        const int32_t type = i >= 0 && static_cast<size_t>(i) < s->offered.size() ? s->offered[static_cast<size_t>(i)] : 0;
        // Choosing the same type again keeps the position reached, since makeCurrent would reset
        // the counter and the zoom.
        if (type != s->type)
            makeCurrent(w, d, type);
        break;
    }
    case kFirst:
        // The counter is the bar's own number for display; the operation moves the current
        // violation. Each step has to change both, or the text and the marked violation drift
        // apart.
        s->counter = 1;
        browseOp(w, kOpDrcFirst);
        browsing(w, d);
        showCurrent(w, d);
        break;
    case kLast:
        // First then Prev wraps to the last, through the operations a macro records.
        s->counter = shown;
        browseOp(w, kOpDrcFirst);
        browseOp(w, kOpDrcPrev);
        browsing(w, d);
        showCurrent(w, d);
        break;
    case kNext:
        // Wraps past the end: with 3 shown and the counter at 3, it becomes 4, is set to 1, and
        // the First operation runs in place of Next.
        if (++s->counter > shown) {
            s->counter = 1;
            browseOp(w, kOpDrcFirst);
        } else {
            browseOp(w, kOpDrcNext);
        }
        setCounter(w, d);
        showCurrent(w, d);
        break;
    case kPrev:
        // From position 1 of 3 the counter drops to 0 and is set to 3. The Prev operation wraps by
        // itself, so no other operation is needed here.
        if (--s->counter < 1)
            s->counter = shown;
        setCounter(w, d);
        browseOp(w, kOpDrcPrev);
        showCurrent(w, d);
        break;
    case kAll:
        // Cleared before overview, because the counter text chooses its form by this value.
        s->counter = 0;
        overview(w, d);
        DrcNav_ZoomAll(w);
        break;
    case kDelCurrent: {
        browseOp(w, kOpDrcDelete);
        enable(d, kDelCurrent, false);
        // The deleted violation may have been the last of its type, which then leaves the combo
        // box. fillTypes answers 0 in that case, and the bar has to start afresh on that type.
        const int32_t kept = fillTypes(w, d, s->type);
        if (kept != s->type)
            makeCurrent(w, d, kept);
        else if (DrcNav_CountShown(w, s->type) > 1)
            browsing(w, d);
        else
            overview(w, d);
        break;
    }
    case kDeleteAll: {
        const std::string q = format(35, Msg_GetText(kModule, questionName(s->type)));
        // Any answer but OK leaves the violations in place, though the focus still goes back to
        // the main window.
        if (Ui_AskOkCancel(w, q.c_str(), Msg_GetText(kModule, 17)) != kUiOk)
            break;
        browseOp(w, kOpDrcDeleteAll);
        makeCurrent(w, d, fillTypes(w, d, s->type));
        break;
    }
    case kMakeLayer: makeLayer(w, d); break;
    case kClose:
    case kIdCancel:
        Drc_SetShowFlag(w, 0);
        DrcNav_SetType(w, 0);
        endBrowsing(w, s);
        App_Redraw(w);
        // The pointer is cleared at once, so DrcBar_Window reports no bar from here on. The window
        // itself is closed by a posted request because this code still runs inside the bar's own
        // message handler.
        s->bar = nullptr;
        Ui_PostCloseModeless(w, d);
        return;
    default: return;
    }
    App_FocusMain(w);
}

// The workspace arrives with the initial message and is kept as the window's user data. Messages
// that find no user data are ignored, which the destructor of DrcBrowseState relies on.
UiResult barProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        return 1;
    }
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    if (!w || message != kWmCommand)
        return 0;
    command(w, d, static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
    return 1;
}

// The layer is made by an operation carrying the name, so a macro can replay it without the
// dialog. If the question is not confirmed, nothing runs.
void makeLayer(Workspace* w, UiWindow* bar)
{
    std::string name;
    const DrcTextAsk ask{&kNameTemplate, kName, kNameOk, kNameCancel, nullptr, Msg_GetText(kModule, 16)};
    if (DrcLists_AskText(bar, ask, &name))
        Cmd_RunOp(w, kOpDrcMakeLayer, 0, 0, 0, 0, 0, name.c_str());
}

int32_t findDrcCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    DrcBar_Show(w);
    return 1;
}

int32_t viewDrcCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Drc_ToggleShowOp(w);
    return 1;
}

} // namespace

// Has work only when the bar is still open. Both ways of closing clear the pointer first, so the
// window is not destroyed twice.
DrcBrowseState::~DrcBrowseState()
{
    if (bar) {
        Ui_SetUserData(bar, 0); // nothing it is told from now on reaches the workspace
        Ui_UnregisterModeless(bar, nullptr);
        Ui_DestroyWindow(bar);
    }
}

// May give null, which the public functions check. The bar's views use the result unchecked, as a
// bar exists only after DrcBar_Show has found the record.
DrcBrowseState* DrcBar_State(Workspace* w)
{
    return WsRecord<DrcBrowseState>(w, kWsSlotDrcBrowse);
}

// Types without violations are left out, and the rest keep the order of kTypeOrder.
std::vector<int32_t> DrcBar_OfferedTypes(Workspace* w)
{
    std::vector<int32_t> out;
    for (int32_t type : kTypeOrder)
        if (DrcNav_CountOfType(w, type) > 0)
            out.push_back(type);
    return out;
}

void DrcBar_CounterText(Workspace* w, char* out, int size)
{
    DrcBrowseState* s = DrcBar_State(w);
    if (!s || size <= 0)
        return;
    const int shown = DrcNav_CountShown(w, s->type);
    // At counter 0 the text takes the shown count and the type's total, for example 3 and 5. While
    // browsing it takes the position and the shown count, for example 2 and 3.
    const std::string t = s->counter == 0 ? format(1, shown, DrcNav_CountOfType(w, s->type))
                                          : format(15, s->counter, shown);
    std::snprintf(out, static_cast<size_t>(size), "%s", t.c_str());
}

UiWindow* DrcBar_Window(Workspace* w)
{
    DrcBrowseState* s = w ? DrcBar_State(w) : nullptr;
    return s ? s->bar : nullptr;
}

void DrcBar_Show(Workspace* w)
{
    DrcBrowseState* s = w ? DrcBar_State(w) : nullptr;
    if (!s || !w->interactive)
        return;
    if (s->bar) {
        // Calling this with the bar open never makes a second one. It only closes the bar once no
        // violations are left.
        if (DrcNav_CountOfType(w, 0) == 0)
            DrcBar_Close(w);
        return;
    }
    if (DrcNav_CountOfType(w, 0) == 0)
        return;
    Ui_CloseResultPanels(w);
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    s->bar = Ui_CreateModelessParam(&kTemplate, owner, barProc, reinterpret_cast<UiLParam>(w));
    if (!s->bar)
        return;
    Ui_RaiseModeless(w, s->bar);
    // Has to come before makeCurrent, which changes the shown layers to suit the type. Saved
    // later, the changed states would be the ones restored at the end.
    saveLayerStates(w, s);
    Drc_SetShowFlag(w, 1);
    makeCurrent(w, s->bar, fillTypes(w, s->bar, 0));
}

void DrcBar_Close(Workspace* w)
{
    DrcBrowseState* s = w ? DrcBar_State(w) : nullptr;
    if (!s)
        return;
    // The Query DRC box goes with the bar, and also when the bar was closed before it.
    ErrPanel_Services().showViolation(w, nullptr);
    if (!s->bar)
        return;
    Drc_SetShowFlag(w, 0);
    endBrowsing(w, s);
    App_Redraw(w);
    // The pointer is cleared before the window is destroyed, so nothing called during the
    // destruction finds a bar that is going away.
    UiWindow* bar = s->bar;
    s->bar = nullptr;
    Ui_DestroyModeless(w, bar);
}

void DrcBar_DrawMarkers(Workspace* w)
{
    if (!Drc_GetShowFlag(w))
        return;
    constexpr int kNormal = 0, kCurrent = 4;
    const DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return;
    const int32_t current = DrcNav_CurrentIndex(w);
    // The current violation is skipped here and drawn after the loop, so it appears once, in its
    // own style and on top of the others.
    for (size_t i = 0; i < s->violations.size(); ++i)
        if (static_cast<int32_t>(i) != current && DrcNav_IsShown(w, s->violations[i]))
            Edit_DrawViolation(w, static_cast<int32_t>(i), kNormal);
    if (current >= 0)
        Edit_DrawViolation(w, current, kCurrent);
}

// The switch is kept per editor, so markers can be on in one editor and off in another. Without a
// workspace or record it reads as off.
int Drc_GetShowFlag(Workspace* w)
{
    DrcBrowseState* s = w ? DrcBar_State(w) : nullptr;
    return s ? s->showDrc[editorOf(w)] : 0;
}

void Drc_SetShowFlag(Workspace* w, int value)
{
    if (DrcBrowseState* s = w ? DrcBar_State(w) : nullptr)
        s->showDrc[editorOf(w)] = value;
}

void Drc_ToggleShowOp(Workspace* w)
{
    if (!w)
        return;
    // The cursor is hidden before the redraw and shown again after it, so every path past this
    // line must reach Cur_Show. The running command, if there is one, is marked done in between.
    Cur_Hide(w);
    Drc_SetShowFlag(w, Drc_GetShowFlag(w) ? 0 : 1);
    Cmd_Services().showPrompt(w, 1);
    App_Redraw(w);
    if (w->command)
        w->command->done = 1;
    Cur_Show(w);
}

void DrcBar_Register()
{
    Cmd_RegisterImmediate(kCmdFindDrc, findDrcCommand);
    Cmd_RegisterImmediate(kCmdViewDrc, viewDrcCommand);
}
