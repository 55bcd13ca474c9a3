// The tool bar window, its control list and layout, the editor and command control sets, the
// refresh requests and the tool-bar help.
#include "shell/app_toolbar.h"

#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "shell/app_layer_bar.h"
#include "shell/app_menus.h"
#include "shell/app_status.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_panel.h"
#include "dialogs/dlg_support.h"
#include "dispatch/app_ui.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_toolbar_state.h"
#include "picking/cur_cursor.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

// Runs the tool bar as one panel window plus a zero-terminated list of control ids and widths kept
// in the workspace's shell state. Filling the list does not move anything: a set is built by
// clearing, adding entries and then calling Tb_Layout, which places and shows the listed controls.
// When the user interface is unseen the bar is created without controls, and the first call of
// Tb_Window builds them from the list as it then stands. Refresh requests are counted, so that a
// burst of them refills the lists once.
constexpr int kMsgBarLabels = 553;

namespace app_toolbar {

State& state(Workspace* w) { return app_shell::Of(w).toolBar; }

// True while the bar's window exists but its controls have not been built; code that touches
// single controls has to check this first.
bool controlsDeferred(Workspace* w)
{
    return w && w->window && Ui_IsWindow(w->window->toolBar) && state(w).controlsDeferred;
}

// The first zero id ends the list, so entries must stay without gaps.
bool isListed(Workspace* w, int id)
{
    const State& s = state(w);
    for (int i = 0; i < kTbListSize && s.ids[i]; ++i) {
        if (s.ids[i] == id)
            return true;
    }
    return false;
}

} // namespace app_toolbar

namespace {

using app_toolbar::state;

// Control and help string pairs of the tool-bar help, and the ranges that rise together.
const int kHelpPairs[][2] = {
    {1104, 1100}, {1105, 1101}, {1134, 1154}, {1106, 1105}, {1144, 1161}, {1103, 1109}, {1110, 1116},
    {1184, 1205}, {1111, 1117}, {1112, 1118}, {1197, 1223}, {1201, 1229}, {1204, 1231}, {1213, 1239},
    {1225, 1248}, {1113, 1119}, {1114, 1122}, {1115, 1123}, {1116, 1124}, {1118, 1126}, {1121, 1129},
    {1122, 1130}, {1124, 1141}, {1125, 1142}, {1126, 1143}, {1198, 1224}, {1206, 1235}, {1205, 1232},
    {1215, 1240}, {1230, 1248}, {1193, 1221}, {1194, 1222}, {1127, 1144}, {1128, 1145}, {1130, 1148},
    {1131, 1149}, {1132, 1151}, {1135, 1155}, {1137, 1156}, {1177, 1219}, {1199, 1225}, {1207, 1236},
    {1209, 1237}, {1223, 1246}, {1140, 1157}, {1142, 1158}, {1138, 1159}, {1154, 1159}, {1143, 1160},
    {1146, 1171}, {1153, 1162}, {1129, 1204}, {1178, 1218}, {1179, 1220}, {1200, 1228}, {1203, 1230},
    {1211, 1238}, {1224, 1247}};
// First control, last control, help string of the first; the rest count up with it. Control 1159
// gets 1207 + 1159 - 1157 = 1209.
const int kHelpRanges[][3] = {{1157, 1162, 1207}, {1171, 1175, 1213}, {1217, 1221, 1241}};

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// A pointer to a window that is gone counts as no bar. Unlike Tb_Window this does not build
// deferred controls, so it suits callers that need just the frame.
UiWindow* barOf(Workspace* w)
{
    UiWindow* bar = w && w->window ? w->window->toolBar : nullptr;
    return Ui_IsWindow(bar) ? bar : nullptr;
}

bool isControl(int id) { return id >= kTbFirstControl && id <= kTbLastControl; }

// Takes the first free slot and gives its index; kTbListSize means that nothing was added, because
// the list is full or there is no workspace.
int append(Workspace* w, int id, int width)
{
    if (!w)
        return kTbListSize;
    auto& s = state(w);
    for (int i = 0; i < kTbListSize; ++i) {
        if (s.ids[i] == 0) {
            s.ids[i] = id;
            s.widths[i] = width;
            return i;
        }
    }
    return kTbListSize;
}

void subclassControls(Workspace* w, UiWindow* bar)
{
    // Cells already present mean the help is installed; going on would install it a second time on
    // the same controls.
    if (!state(w).help.cells.empty())
        return;
    for (const auto& pair : kHelpPairs)
        Hover_Install(&state(w).help, w, Ui_GetDlgItem(bar, pair[0]), pair[1]);
    for (const auto& range : kHelpRanges) {
        for (int id = range[0]; id <= range[1]; ++id)
            Hover_Install(&state(w).help, w, Ui_GetDlgItem(bar, id), range[2] + id - range[0]);
    }
}

UiResult barProc(UiWindow* bar, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The first message carries the workspace in lParam and stores it as the window's user data,
    // where later messages find it. Messages that arrive before that find nothing and are left
    // unhandled.
    Workspace* w = reinterpret_cast<Workspace*>(message == kWmInitDialog ? lParam : Ui_GetUserData(bar));
    if (!w)
        return 0;
    switch (message) {
    case kWmInitDialog:
        Ui_SetUserData(bar, lParam);
        w->window->toolBar = bar;
        Tb_Place(w, bar);
        Tb_ResetLists(w);
        app_toolbar::fillChoosers(w);
        state(w).pendingRefresh = 0;
        return 1;
    case kTbRefreshMessage:
        // Of several posted requests only the last one refills: with three pending the count goes
        // 2, 1, 0, and the lists are filled at 0. The test is for zero or less because
        // Tb_PostRefresh may have reset the count while messages were still queued.
        if (--state(w).pendingRefresh <= 0) {
            state(w).pendingRefresh = 0;
            // A design opened or made new brings its own apertures as well as its layers.
            Tb_FillDcodeList(w);
            Tb_RefreshLayerList(w);
        }
        return 1;
    case kWmCommand:
        if (Ui_ParamLow(wParam) == static_cast<uint32_t>(kTbCloseCommand)) {
            App_UncheckMenuItem(w, kCmdViewToolBar);
            // Cleared before the window is destroyed, so that barOf already reports no bar to
            // whatever runs during the destruction.
            w->window->toolBar = nullptr;
            if (!Ui_DestroyModeless(w, bar))
                Ui_DestroyWindow(bar);
            return 1;
        }
        return app_toolbar::onCommand(w, bar, static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
    case kWmDestroy:
        Hover_RemoveAll(&state(w).help, w);
        // Compared first, so that the end of an old bar does not wipe the pointer to a newer one.
        if (w->window->toolBar == bar)
            w->window->toolBar = nullptr;
        state(w).pendingRefresh = 0;
        state(w).controlsDeferred = false;
        state(w).ncToolsAsked = false;
        return 0;
    default:
        return 0;
    }
}

// Only appends the entries for the editor mode; the caller clears the list before and lays it out
// after. In modes 2 and 5 the last control depends on whether the previous editor was 6. Modes
// without a case of their own take the default set.
void editorSet(Workspace* w)
{
    switch (w->editorMode) {
    case 0:
        Tb_AddSpace(w, 10), Tb_AddControl(w, 1105), Tb_AddControl(w, 1104);
        break;
    case 1:
        Tb_AddSpace(w, 10), Tb_AddControl(w, 1105), Tb_AddControl(w, 1104), Tb_AddSpace(w, 50);
        Tb_AddControl(w, 1182);
        break;
    case 2:
        Tb_ShowPolarity(w), Tb_ShowWidth(w);
        Tb_AddSpace(w, 10), Tb_AddControl(w, 1115), Tb_AddControl(w, 1117), Tb_AddControl(w, 1118);
        Tb_AddControl(w, 1119), Tb_AddSpace(w, 50), Tb_AddControl(w, w->settings->prevEditor == 6 ? 1230 : 1181);
        break;
    case 3:
        Tb_AddSpace(w, 10), Tb_AddControl(w, 1157), Tb_AddControl(w, 1158), Tb_AddSpace(w, 50);
        Tb_AddControl(w, 1163);
        break;
    case 4:
        Tb_AddSpace(w, 10);
        for (int id : {1171, 1172, 1173, 1174, 1175, 1178})
            Tb_AddControl(w, id);
        Tb_AddSpace(w, 10), Tb_AddControl(w, 1177), Tb_AddSpace(w, 30), Tb_AddControl(w, 1176);
        break;
    case 5:
        Tb_AddSpace(w, 10), Tb_AddControl(w, 1185), Tb_AddControl(w, 1104), Tb_AddControl(w, 1195);
        Tb_AddSpace(w, 30), Tb_AddControl(w, w->settings->prevEditor == 6 ? 1216 : 1186);
        break;
    case 6:
        Tb_AddSpace(w, 10), Tb_AddControl(w, 1105), Tb_AddControl(w, 1104), Tb_AddSpace(w, 10);
        Tb_AddControl(w, 1217), Tb_AddControl(w, 1218), Tb_AddControl(w, 1219), Tb_AddSpace(w, 30);
        Tb_AddControl(w, 1220);
        break;
    default:
        Tb_AddSpace(w, 10), Tb_AddControl(w, 1105), Tb_AddControl(w, 1104), Tb_AddSpace(w, 50);
        Tb_AddControl(w, 1225);
        break;
    }
}

// A command's set: the bar cleared, the entries (1600 with a width: a spacer), laid out.
void buildSet(Workspace* w, std::initializer_list<int> entries)
{
    Tb_Clear(w);
    // The entry after a spacer mark is its width, not a control. For {S, 10, 1105} the mark sets
    // the flag, 10 becomes a gap of 10 and clears the flag, and 1105 is added as a control.
    bool spacer = false;
    for (int entry : entries) {
        if (spacer)
            Tb_AddSpace(w, entry);
        else if (entry != kTbSpacer)
            Tb_AddControl(w, entry);
        // The second test keeps a width that happens to equal the mark from being taken as a new
        // mark.
        spacer = entry == kTbSpacer && !spacer;
    }
    Tb_Layout(w);
}

constexpr int S = kTbSpacer;

// A run nobody watches: the bar's window, placed, its list empty and the fills' other effects
// made, as the panel's kWmInitDialog would leave it, but no controls yet.
UiWindow* createDeferred(Workspace* w, UiWindow* main)
{
    UiWindow* bar = Ui_CreatePanelDeferred(&app_toolbar::kTemplate, main, kTbControlId, barProc);
    if (!bar)
        return nullptr;
    // Set by hand, since barProc finds the workspace through the user data and the code here
    // stands in for its start-up message.
    Ui_SetUserData(bar, reinterpret_cast<UiLParam>(w));
    w->window->toolBar = bar;
    // Set before the lists are reset, so that Tb_ShowControl leaves the controls, which do not
    // exist yet, alone.
    state(w).controlsDeferred = true;
    Tb_Place(w, bar);
    Tb_ResetLists(w);
    app_toolbar::fillChoosers(w);
    state(w).pendingRefresh = 0;
    return bar;
}

// The controls of a deferred bar built, filled and laid out for the list as it stands: what its
// creation, the help and the editor's set would have left on them.
void buildDeferred(Workspace* w, UiWindow* bar)
{
    auto& s = state(w);
    // Cleared first: the calls below must reach the real controls, and a call of Tb_Window made
    // during the build must not start another one.
    s.controlsDeferred = false;
    if (!Ui_BuildPanelControls(bar)) {
        Ui_DestroyWindow(bar);
        return;
    }
    // The list was filled while the controls were missing. Resetting hides the new controls but
    // also zeroes the list, so it is copied out here and put back once the choosers are filled.
    int ids[kTbListSize];
    int widths[kTbListSize];
    std::memcpy(ids, s.ids, sizeof ids);
    std::memcpy(widths, s.widths, sizeof widths);
    Tb_ResetLists(w);
    app_toolbar::fillChoosers(w);
    std::memcpy(s.ids, ids, sizeof ids);
    std::memcpy(s.widths, widths, sizeof widths);
    if (w->settings->toolBarHelp)
        subclassControls(w, bar);
    // A fill of the NC tools asked for while the controls were missing is made up for now, with
    // the tool that was wanted then.
    if (s.ncToolsAsked)
        Tb_FillNcTools(w, s.ncToolsWanted);
    s.ncToolsAsked = false;
    Tb_Layout(w);
}

// The state a list query reads: null while the workspace keeps none.
const app_toolbar::State* keptState(const Workspace* w)
{
    const ShellState* s = app_shell::Find(w);
    return s ? &s->toolBar : nullptr;
}

} // namespace

// The way to the bar for code that needs its controls: a deferred bar is built here on first use.
// The window is looked up again afterwards, because a failed build destroys it and the result is
// then null.
UiWindow* Tb_Window(Workspace* w)
{
    UiWindow* bar = barOf(w);
    if (bar && state(w).controlsDeferred) {
        buildDeferred(w, bar);
        bar = barOf(w);
    }
    return bar;
}

UiWindow* Tb_Frame(Workspace* w) { return barOf(w); }

// Opens the bar when there is none and closes it otherwise. An open layer bar is toggled off first
// and on again afterwards, so it is opened anew once the tool bar has come or gone. With
// interactive set the cursor is hidden meanwhile and the running command is marked done.
void Tb_Toggle(Workspace* w, int interactive)
{
    UiWindow* main = mainOf(w);
    if (!main)
        return;
    if (interactive)
        Cur_Hide(w);
    bool layerBar = LyrBar_IsOpen(w) != 0;
    if (layerBar)
        LyrBar_Toggle(w, 0);
    (w->settings->toolBarHelp ? App_CheckMenuItem : App_UncheckMenuItem)(w, kCmdViewToolBarHelp);
    if (barOf(w)) {
        Tb_Destroy(w);
    } else {
        App_CheckMenuItem(w, kCmdViewToolBar);
        state(w).controlsDeferred = false; // a new bar: what an earlier one waited for is gone
        state(w).ncToolsAsked = false;
        UiWindow* bar = Ui_IsUnseen() ? createDeferred(w, main)
                                      : Ui_CreatePanel(&app_toolbar::kTemplate, main, kTbControlId, barProc,
                                                       reinterpret_cast<UiLParam>(w));
        // A deferred bar has no controls to attach help to; buildDeferred installs it later.
        if (bar && w->settings->toolBarHelp && !state(w).controlsDeferred)
            subclassControls(w, bar);
    }
    if (layerBar)
        LyrBar_Toggle(w, 0);
    if (interactive) {
        w->command->done = 1;
        Cur_Show(w);
    }
    // Also reached after closing, where it returns at once because there is no bar.
    Tb_BuildForEditor(w);
    if (barOf(w))
        Ui_ShowWindow(barOf(w), kSwShow);
}

void Tb_Destroy(Workspace* w)
{
    if (barOf(w))
        App_CloseToolWindow(w, &w->window->toolBar, kCmdViewToolBar);
}

void Tb_SyncMenuCheck(Workspace* w) { (barOf(w) ? App_CheckMenuItem : App_UncheckMenuItem)(w, kCmdViewToolBar); }

// Stretches the bar across the top of the main window's client area and keeps its own height, then
// gives the focus back to the main window.
void Tb_Place(Workspace* w, UiWindow* bar)
{
    UiWindow* main = mainOf(w);
    if (!main || !Ui_IsWindow(bar))
        return;
    UiRect client {};
    UiRect own {};
    Ui_GetClientRect(main, &client);
    Ui_GetClientRect(bar, &own);
    Ui_MoveWindow(bar, 0, 0, client.right, own.bottom, true);
    App_FocusMain(w);
}

int Tb_Height(Workspace* w)
{
    UiRect r {};
    return barOf(w) && Ui_GetClientRect(barOf(w), &r) ? r.bottom : 0;
}

void Tb_Invalidate(Workspace* w)
{
    if (barOf(w))
        Ui_InvalidateRect(barOf(w), nullptr, true);
}

// An id outside the control range adds nothing and gives 0.
int Tb_AddControl(Workspace* w, int id) { return isControl(id) ? append(w, id, 0) : 0; }

// A width of zero or less becomes 10.
int Tb_AddSpace(Workspace* w, int width) { return append(w, kTbSpacer, width <= 0 ? 10 : width); }

// An indent is a position to move on to, not a gap. Mode 1 takes it as given; mode 2 takes a
// fraction of the bar's width, so 0.5 on a bar 800 wide gives 400. Without a bar the fraction
// gives 0, which has no effect in the layout. Other values add nothing and give 0.
int Tb_AddIndent(Workspace* w, int mode, int width, double fraction)
{
    if (mode == 1 && width >= 1)
        return append(w, kTbIndent, width);
    if (mode == 2 && fraction > 0.0 && fraction < 1.0) {
        UiRect r {};
        if (barOf(w))
            Ui_GetClientRect(barOf(w), &r);
        return append(w, kTbIndent, static_cast<int>(fraction * r.right));
    }
    return 0;
}

// Places the listed controls from left to right, starting 2 past the grid chooser. If that ends at
// 100, x starts at 102; a spacer of 10 makes it 112, a control 20 wide goes there, and the next
// one starts at 134. Each control keeps its own top and size.
void Tb_Layout(Workspace* w)
{
    UiWindow* bar = barOf(w);
    if (!bar || state(w).controlsDeferred)
        return;
    UiRect grid {};
    Ui_GetCtlRect(bar, kTbGridChooser, &grid);
    int32_t x = grid.right + 2;
    const auto& s = state(w);
    for (int i = 0; i < kTbListSize && s.ids[i]; ++i) {
        if (s.ids[i] == kTbSpacer) {
            x += s.widths[i];
        } else if (s.ids[i] == kTbIndent) {
            // An indent moves x to the right only: at 134 an indent of 200 gives 200, while one of
            // 100 leaves 134, so controls do not overlap those already placed.
            x = x < s.widths[i] ? s.widths[i] : x;
        } else if (UiWindow* control = Ui_GetDlgItem(bar, s.ids[i])) {
            UiRect r {};
            Ui_GetCtlRect(bar, s.ids[i], &r);
            Ui_MoveWindow(control, x, r.top, r.right - r.left, r.bottom - r.top, true);
            x += r.right - r.left + 2;
        }
    }
    // Shown in a second pass, once every control has its place, so that none appears at its old
    // position first.
    for (int i = 0; i < kTbListSize && s.ids[i]; ++i)
        Tb_ShowControl(w, s.ids[i], 1);
}

// Spacers and indents are list entries without a window, so they are passed over, as is everything
// while the controls are deferred.
void Tb_ShowControl(Workspace* w, int id, int show)
{
    if (barOf(w) && !state(w).controlsDeferred && id != kTbSpacer && id != kTbIndent)
        Ui_ShowDlgItem(barOf(w), id, show != 0);
}

void Tb_HideAll(Workspace* w)
{
    // Starts at 1104, so controls with lower ids are not hidden here and stay in view whatever set
    // is built.
    for (int id = 1104; id <= kTbLastControl; ++id)
        Tb_ShowControl(w, id, 0);
}

void Tb_ResetLists(Workspace* w)
{
    if (!w)
        return;
    app_toolbar::State& s = state(w);
    // Zeroing the whole array matters, since a zero id is both the end mark and the sign of a free
    // slot.
    std::memset(s.ids, 0, sizeof s.ids);
    std::memset(s.widths, 0, sizeof s.widths);
    Tb_HideAll(w);
}

void Tb_Clear(Workspace* w)
{
    if (!w)
        return;
    auto& s = state(w);
    if (s.ids[0] == 0) {
        Tb_ResetLists(w);
        return;
    }
    for (int i = 0; i < kTbListSize && s.ids[i]; ++i)
        Tb_ShowControl(w, s.ids[i], 0);
    Tb_ResetLists(w);
}

// Gives 0 for an index outside the list as well as for an unused slot, so a caller can walk up
// from 0 until it meets 0.
int Tb_ListId(Workspace* w, int index)
{
    const app_toolbar::State* s = keptState(w);
    return s && index >= 0 && index < kTbListSize ? s->ids[index] : 0;
}

int Tb_ListWidth(Workspace* w, int index)
{
    const app_toolbar::State* s = keptState(w);
    return s && index >= 0 && index < kTbListSize ? s->widths[index] : 0;
}

// Goes back to the editor's own set, which is also how a command's set is ended. The aperture and
// NC tool lists are filled only when the new set shows their controls, and the layout comes last
// because it works from the finished list.
void Tb_BuildForEditor(Workspace* w)
{
    if (!barOf(w))
        return;
    Tb_Clear(w);
    editorSet(w);
    if (app_toolbar::isListed(w, 1105))
        Tb_FillDcodeList(w);
    if (app_toolbar::isListed(w, 1185))
        Tb_FillNcTools(w, state(w).ncCurrentTool);
    Tb_Layout(w);
}

// Opens the bar if needed; that builds the editor's set, which buildSet then replaces with the
// placement controls.
void Tb_SetupPartPlacement(Workspace* w)
{
    if (!barOf(w))
        Tb_Toggle(w, 0);
    Tb_FillParts(w, 1154, nullptr);
    Tb_ShowTurnAngle(w);
    buildSet(w, {S, 10, 1135, 1137, 1136, S, 10, 1139, 1140, 1141, 1142, 1154, 1143});
}

void Tb_EndPartPlacement(Workspace* w)
{
    // Forgotten here, so the next placement does not start from the reference of this one.
    state(w).lastRefdes[0] = '\0';
    Tb_BuildForEditor(w);
}

void Tb_SetupSymbolPlacement(Workspace* w)
{
    if (!barOf(w))
        Tb_Toggle(w, 0);
    Tb_FillSymbols(w, nullptr);
    Tb_ShowTurnAngle(w);
    buildSet(w, {S, 10, 1135, 1136, S, 10, 1228, S, 10, 1229, 1143});
}

void Tb_EndSymbolPlacement(Workspace* w) { Tb_BuildForEditor(w); }

// The values are put into the controls before the set is built, so they are right when the layout
// shows them.
void Tb_SetupTextPlacement(Workspace* w)
{
    Tb_ShowTextHeight(w);
    Tb_ShowTurnAngle(w);
    buildSet(w, {S, 10, 1135, 1137, 1136, S, 10, 1155, 1156, S, 10, 1105, 1104});
}

void Tb_SetupLayerSpec(Workspace* w)
{
    Tb_FillDcodeList(w);
    buildSet(w, {S, 10, 1105, 1104, 1224, S, 40, 1225});
}

void Tb_SetupLayerSpecOrtho(Workspace* w, int ortho)
{
    Tb_FillDcodeList(w);
    if (ortho) {
        Tb_ShowOrtho(w, w->view->orthoMode);
        buildSet(w, {S, 10, 1106, S, 10, 1105, 1104, 1224, S, 30, 1225});
    } else {
        // The two spacers add up to 40, the same gap as in Tb_SetupLayerSpec.
        buildSet(w, {S, 10, 1105, 1104, 1224, S, 30, S, 10, 1225});
    }
}

// The sets from here on do not open the bar. Without one the list is still filled but nothing is
// laid out, and opening the bar later puts the editor's set in its place.
void Tb_SetupDrillSpec(Workspace* w) { buildSet(w, {S, 10, 1221, S, 20, 1225}); }
void Tb_SetupSequenceSpec(Workspace* w) { buildSet(w, {S, 10, 1223, S, 10, 1225}); }
void Tb_SetupNcDrilledText(Workspace* w) { buildSet(w, {S, 10, 1185, 1104, S, 10, 1187, S, 10, 1188, 1189}); }
void Tb_SetupNcOperatorMessage(Workspace* w)
{
    buildSet(w, {S, 10, 1185, 1104, S, 10, 1200, 1201, S, 10, 1202, 1203});
}
void Tb_SetupNcOptionalStop(Workspace* w) { buildSet(w, {S, 10, 1185, 1104, S, 10, 1200, 1201}); }
void Tb_SetupNcFirstLast(Workspace* w) { buildSet(w, {S, 10, 1185, 1104, S, 10, 1206, 1207}); }
void Tb_SetupNcDrillHit(Workspace* w) { buildSet(w, {S, 10, 1185, 1104, S, 10, 1204, 1205}); }
void Tb_SetupNcMilledCircle(Workspace* w) { buildSet(w, {S, 10, 1185, 1104, S, 10, 1190, S, 10, 1191}); }
void Tb_SetupNcMillTab(Workspace* w)
{
    Tb_FillTabList(w, 0);
    buildSet(w, {S, 10, 1192, 1104});
}

// Asks for a refill of the aperture and layer lists once the queued messages are handled, so
// callers may ask several times in a row at little cost. Only a request that was really posted is
// counted; without a bar, or when posting fails, the count goes back to 0 so that nobody waits for
// a message that will not come.
void Tb_PostRefresh(Workspace* w)
{
    if (!w)
        return;
    if (!barOf(w) || !Ui_PostMessage(barOf(w), kTbRefreshMessage, 0, 0)) {
        state(w).pendingRefresh = 0;
        return;
    }
    ++state(w).pendingRefresh;
}

int Tb_PendingRefreshes(Workspace* w) { return keptState(w) ? keptState(w)->pendingRefresh : 0; }
int Tb_LayerRefillCount(Workspace* w) { return keptState(w) ? keptState(w)->layerRefills : 0; }

void Tb_ToggleHelp(Workspace* w)
{
    if (w->settings->toolBarHelp)
        Tb_HelpOff(w);
    else
        Tb_HelpOn(w);
    // Written after the switch, so the setting already holds the new state: text 12 stands for on,
    // text 11 for off.
    Pref_WriteString("ViewSettings", Msg_GetText(kMsgBarLabels, 20), Msg_GetText(kMsgBarLabels, w->settings->toolBarHelp ? 12 : 11));
}

// Does nothing when help is already on. The setting is switched on even without a bar or with a
// deferred one; the help is then attached when the controls are made. The status bar's help is
// switched along with it.
void Tb_HelpOn(Workspace* w)
{
    if (w->settings->toolBarHelp)
        return;
    if (barOf(w) && !state(w).controlsDeferred)
        subclassControls(w, barOf(w));
    w->settings->toolBarHelp = 1;
    App_CheckMenuItem(w, kCmdViewToolBarHelp);
    Sb_HelpOn(w);
}

void Tb_HelpOff(Workspace* w)
{
    if (!w->settings->toolBarHelp)
        return;
    // Empties the cells too as far as subclassControls is concerned, which installs help again
    // only when it finds none.
    Hover_RemoveAll(&state(w).help, w);
    w->settings->toolBarHelp = 0;
    App_UncheckMenuItem(w, kCmdViewToolBarHelp);
    Sb_HelpOff(w);
}

void Tb_LoadHelpSetting(Workspace* w)
{
    char value[80] = {};
    // The text for on is the default, so help is on when nothing was stored. Only the off text, in
    // upper or lower case, switches it off; any other value counts as on.
    Pref_ReadString("ViewSettings", Msg_GetText(kMsgBarLabels, 20), Msg_GetText(kMsgBarLabels, 12), value, sizeof value);
    const char* off = Msg_GetText(kMsgBarLabels, 11);
    bool isOff = off && strcasecmp(value, off) == 0;
    w->settings->toolBarHelp = isOff ? 1 : 0; // the opposite first, so that the call below acts
    if (isOff)
        Tb_HelpOff(w);
    else
        Tb_HelpOn(w);
}
