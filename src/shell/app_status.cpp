// The status bar: its template, layout, the status line, the indicator clicks and its hover help.
#include "shell/app_shell_ui.h"
#include "shell/app_status.h"

#include <cstdio>
#include <cstring>

#include "shell/app_coord_entry.h"
#include "shell/app_hover.h"
#include "shell/app_layer_bar.h"
#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "shell/app_toolbar.h"
#include "shell/app_ui_tools.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_panel.h"
#include "dialogs/dlg_support.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"
#include "apertures/ap_temp.h"
#include "picking/cur_cursor.h"
#include "model/units.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs the status bar from opening to closing. Sb_Toggle creates the panel, and barProc, on its
// init message, measures the template's layout, stores the bar in the window block's statusBar
// slot and has Sb_Layout fit it to the main window. From then on the other functions find the bar
// through barOf and do nothing, or return an empty result, while it is closed. Clicks reach
// barProc as commands and go through commandBar to an indicator's operation, the coordinate entry
// or the close. The status line is formatted from the workspace settings, so a prompt outlives a
// closed bar.
constexpr UiDlgItem kStatusItems[] = {
    {kSbCoordButton, UiCtlKind::Button, "", 2, 2, 128, 20, 0, 0},
    {kSbUnitText, UiCtlKind::Text, "inches", 136, 5, 56, 16, 0, 0},
    {kSbStatusLine, UiCtlKind::Edit, "", 196, 2, 344, 20, kUiDlgReadOnly | kUiDlgBorder, 0},
    {kSbObjectSnap, UiCtlKind::OwnerButton, "", 560, 3, 18, 18, 0, 0},
    {kSbGridSnap, UiCtlKind::OwnerButton, "", 580, 3, 18, 18, 0, 0},
    {kSbGridVisible, UiCtlKind::OwnerButton, "", 600, 3, 18, 18, 0, 0},
    {kSbTransparent, UiCtlKind::OwnerButton, "", 620, 3, 18, 18, 0, 0},
    {kSbHighlight, UiCtlKind::OwnerButton, "", 640, 3, 18, 18, 0, 0},
};
const UiDlgTemplate kStatusTemplate {"STATBAR_DLG", "", 663, 24, 0, kStatusItems,
                                     static_cast<int>(sizeof kStatusItems / sizeof kStatusItems[0])};

// Each pair is a control and the number Sb_HelpOn hands to Hover_Install for it. The unit name and
// the status line have no entry and so get no hover help.
const int kHelpPairs[][2] = {{kSbCoordButton, 1107}, {kSbObjectSnap, 1112}, {kSbGridSnap, 1110},
                             {kSbGridVisible, 1111}, {kSbTransparent, 1233}, {kSbHighlight, 1234}};

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// The slot can still hold a pointer whose window is gone, so the window itself is tested too. A
// non-null result also proves that w and w->window are set, which callers such as Sb_Close rely
// on.
UiWindow* barOf(Workspace* w)
{
    UiWindow* bar = w && w->window ? w->window->statusBar : nullptr;
    return Ui_IsWindow(bar) ? bar : nullptr;
}

// The layout memory, taken when the bar opens.
void takeLayout(app_shell::StatusBar& layout, UiWindow* bar)
{
    // Must run while the controls still stand where the template put them: Sb_Layout moves them,
    // and measuring afterwards would take the moved places for the design.
    UiRect client {};
    Ui_GetClientRect(bar, &client);
    Ui_GetCtlRect(bar, kSbStatusLine, &layout.line);
    for (int i = 0; i < 5; ++i)
        Ui_GetCtlRect(bar, kSbObjectSnap + i, &layout.indicators[i]);
    // With the template's own numbers, the gap is 560 - (196 + 344) = 20, the pitch 580 - 560 = 20
    // and the right margin 663 - 640 = 23. The margin is counted from the left edge of the last
    // indicator, not from its right one.
    layout.gap = layout.indicators[0].left - layout.line.right;
    layout.pitch = layout.indicators[1].left - layout.indicators[0].left;
    layout.rightMargin = client.right - layout.indicators[4].left;
}

// An indicator flips its switch through its operation, between suspend and resume.
void runIndicator(Workspace* w, int id)
{
    WsSettings* s = w->settings;
    int editor = w->editorMode;
    if (id != kSbTransparent && id != kSbHighlight)
        Cur_Hide(w);
    Cmd_SuspendCurrent(w);
    switch (id) {
    case kSbObjectSnap:
        // 1 - value flips the switch only while it holds 0 or 1, as here and in the cases below.
        // Grid_SetSnap and Grid_SetVisible keep to that by storing on ? 1 : 0.
        Cmd_RunOp(w, kOpSetSnap, 1 - s->objectSnap[editor], 0, 0, 0, 0, nullptr);
        break;
    case kSbGridSnap:
        Cmd_RunOp(w, kOpSetGridSnap, 1 - s->gridSnap[editor], 0, 0, 0, 0, nullptr);
        break;
    case kSbGridVisible:
        Cmd_RunOp(w, kOpSetGridVis, 1 - s->gridVisible[editor], 0, 0, 0, 0, nullptr);
        break;
    case kSbTransparent:
        Cmd_RunOp(w, kOpSetTransparent, 1 - s->transparentMode, 0, 0, 0, 0, nullptr);
        App_Redraw(w);
        break;
    default:
        // Highlighting has no flag in the settings to flip: its state is asked for and one of two
        // operations is chosen. Only kSbHighlight gets here, because commandBar passes on just the
        // ids 1310 to 1314.
        Cmd_RunOp(w, Sb_IndicatorState(w, kSbHighlight) ? kOpHiliteOff : kOpHiliteOn, 0, 0, 0, 0, 0, nullptr);
        break;
    }
    Cmd_ResumeSuspended(w);
}

void closeByCommand(Workspace* w, UiWindow* bar, UiDlgProc proc)
{
    App_UncheckMenuItem(w, kCmdViewStatusBar);
    // The close command arrives inside the bar's own procedure. If the bar can be registered, its
    // close is posted and happens after this call; otherwise it is destroyed here. The slot is not
    // emptied in this function, which leaves that to kWmDestroy in barProc.
    if (Ui_RegisterTemporary(bar, proc)) {
        Ui_PostCloseModeless(w, bar);
        return;
    }
    Ui_DestroyWindow(bar);
}

UiResult commandBar(Workspace* w, UiWindow* bar, int id, UiDlgProc proc)
{
    // The range test needs the five indicator ids to stay consecutive, as do the loops that add 0
    // to 4 to kSbObjectSnap.
    if (id >= kSbObjectSnap && id <= kSbHighlight) {
        runIndicator(w, id);
        // The click moved the focus to the bar's button; it goes back to the main window so that
        // keys reach the editor again.
        App_FocusMain(w);
        return 1;
    }
    if (id == kSbCoordButton) {
        Coord_Open(w);
        return 1;
    }
    if (id == kSbCloseCommand)
        closeByCommand(w, bar, proc);
    // kIdCancel is reported as handled though nothing is done for it, so it does not close the
    // bar.
    return id == kIdCancel || id == kSbCloseCommand ? 1 : 0;
}

UiResult barProc(UiWindow* bar, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The init message brings the workspace in lParam, since the user data is set only while
    // handling it. A message that comes earlier finds no workspace and is left unhandled.
    Workspace* w = reinterpret_cast<Workspace*>(message == kWmInitDialog ? lParam : Ui_GetUserData(bar));
    if (!w)
        return 0;
    switch (message) {
    case kWmInitDialog:
        Ui_SetUserData(bar, lParam);
        // The order matters: Sb_Layout computes from the numbers takeLayout stores. The slot is
        // filled here rather than from the result of Ui_CreatePanel, so barOf already finds the
        // bar when the creation returns.
        takeLayout(app_shell::Of(w).statusBar, bar);
        w->window->statusBar = bar;
        Sb_Layout(w, bar);
        return 1;
    case kWmDrawItem:
        Tb_DrawIndicatorButton(w, bar, reinterpret_cast<const UiDrawItem*>(lParam));
        return 1;
    case kWmCommand:
        return commandBar(w, bar, static_cast<int>(Ui_ParamLow(wParam)), barProc);
    case kWmDestroy:
        Hover_RemoveAll(&app_shell::Of(w).statusBar.help, w);
        // The slot is cleared only if it still names this window, so the late end of an old bar
        // cannot wipe out a newer one.
        if (w->window->statusBar == bar)
            w->window->statusBar = nullptr;
        return 0;
    default:
        return 0;
    }
}

// The design memory, the font memory and the number of temporary apertures.
void formatMemoryLine(Workspace* w, char* out, size_t size)
{
    const TempApList* temp = TempAp_Of(w);
    std::snprintf(out, size, "Mem: %ld Fonts: %ld Temp Aps: %ld", static_cast<long>(Mem_DataTotal()),
                  static_cast<long>(Mem_FontTotal()), static_cast<long>(temp ? temp->count : 0));
}

void formatLine(Workspace* w, char* out, size_t size)
{
    WsSettings* s = w->settings;
    if (s->statusDisplayStep == 1) {
        formatMemoryLine(w, out, size);
    } else {
        // Any step other than 1 and 2 shows the prompt. The precision cuts the text at 79
        // characters, well within the 128 bytes the caller provides.
        std::snprintf(out, size, "%.79s", s->statusDisplayStep == 2 ? s->macroLine : s->prompt);
    }
}

} // namespace

UiWindow* Sb_Window(Workspace* w) { return barOf(w); }

void Sb_Toggle(Workspace* w, int interactive)
{
    if (!mainOf(w))
        return;
    if (interactive)
        Cur_Hide(w);
    // An open layer bar is taken down before the status bar comes or goes and is opened again
    // afterwards, so it is never left standing across the change.
    bool layerBar = LyrBar_IsOpen(w) != 0;
    if (layerBar)
        LyrBar_Toggle(w, 0);
    if (barOf(w)) {
        Sb_Close(w);
    } else {
        App_CheckMenuItem(w, kCmdViewStatusBar);
        UiWindow* bar = Ui_CreatePanel(&kStatusTemplate, mainOf(w), kSbControlId, barProc, reinterpret_cast<UiLParam>(w));
        if (bar) {
            Ui_ShowWindow(bar, kSwShow);
            // The template's text is "inches"; this replaces it when the current unit has another
            // name.
            Sb_ShowUnits(w);
            // The hover cells went with the last bar's kWmDestroy, so a new bar needs them
            // installed again if the setting is on.
            if (w->settings->toolBarHelp) {
                Sb_HelpOn(w);
                App_CheckMenuItem(w, kCmdViewToolBarHelp);
            } else {
                App_UncheckMenuItem(w, kCmdViewToolBarHelp);
            }
        }
        App_FocusMain(w);
    }
    if (layerBar)
        LyrBar_Toggle(w, 0);
    if (interactive) {
        w->command->done = 1;
        Cur_Show(w);
    }
}

void App_CloseToolWindow(Workspace* w, UiWindow** slot, int menuCommand)
{
    if (!Ui_IsWindow(*slot))
        return;
    App_UncheckMenuItem(w, menuCommand);
    // The handle is copied first because destroying the window can empty the slot on the way, as
    // barProc does on kWmDestroy.
    UiWindow* window = *slot;
    Ui_UnregisterModeless(window, nullptr);
    Ui_DestroyWindow(window);
    *slot = nullptr;
}

void App_ToggleToolWindow(Workspace* w, int asCommand, UiWindow** slot, int menuCommand, void (*open)(Workspace* w))
{
    if (asCommand)
        app_view::HideCursor(w);
    // The window is tested, not just the pointer, so a slot with a dead window leads to opening a
    // new one.
    if (Ui_IsWindow(*slot))
        App_CloseToolWindow(w, slot, menuCommand);
    else
        open(w);
    if (asCommand) {
        w->command->done = 1;
        app_view::ShowCursor(w);
    }
}

void Sb_Close(Workspace* w)
{
    if (barOf(w))
        App_CloseToolWindow(w, &w->window->statusBar, kCmdViewStatusBar);
}

void Sb_SyncMenuCheck(Workspace* w)
{
    // Only sets the mark. With the bar closed the menu is left as it is.
    if (barOf(w))
        App_CheckMenuItem(w, kCmdViewStatusBar);
}

void Sb_Layout(Workspace* w, UiWindow* bar)
{
    UiWindow* main = mainOf(w);
    if (!main || !Ui_IsWindow(bar))
        return;
    const app_shell::StatusBar& layout = app_shell::Of(w).statusBar;
    UiRect client {};
    Ui_GetClientRect(main, &client);
    // Everything is placed back from the right edge. With the template's numbers and a client 1000
    // wide, x is 977, the indicators start at 897, 917, 937, 957 and 977, and the status line ends
    // at 977 - 80 - 20 = 877.
    int32_t x = client.right - layout.rightMargin;
    for (int i = 0; i < 5; ++i) {
        const UiRect& r = layout.indicators[i];
        Ui_MoveWindow(Ui_GetDlgItem(bar, kSbObjectSnap + i), x - (4 - i) * layout.pitch, r.top, r.right - r.left,
                      r.bottom - r.top, true);
    }
    int32_t right = x - 4 * layout.pitch - layout.gap;
    // In a narrow window the line shrinks to nothing instead of getting a negative width: at 300
    // wide, right is 177, less than the line's left of 196, so left becomes 177 too.
    int32_t left = layout.line.left < right ? layout.line.left : right;
    Ui_MoveWindow(Ui_GetDlgItem(bar, kSbStatusLine), left, layout.line.top, right - left,
                  layout.line.bottom - layout.line.top, true);
    UiRect own {};
    Ui_GetClientRect(bar, &own);
    Ui_MoveWindow(bar, 0, client.bottom - own.bottom, client.right, own.bottom, true);
    App_FocusMain(w);
}

int Sb_Height(Workspace* w)
{
    UiRect r {};
    // A client rectangle starts at 0, so its bottom is the height. A closed bar takes up 0.
    return barOf(w) && Ui_GetClientRect(barOf(w), &r) ? r.bottom : 0;
}

int Sb_IsShown(Workspace* w) { return barOf(w) ? 1 : 0; }

void Sb_ShowUnits(Workspace* w)
{
    UiWindow* bar = barOf(w);
    if (!bar)
        return;
    // Written only when it changed: the read-out asks for it at every cursor move.
    const char* name = Units_Name(w->settings->unit == 0 ? 2 : 1);
    char shown[64] = "";
    UiWindow* field = Ui_GetDlgItem(bar, kSbUnitText);
    // A missing field or a failed read counts as a change, so the name is then written anyway.
    if (!field || Ui_GetWindowText(field, shown, sizeof shown) < 0 || std::strcmp(shown, name) != 0)
        Ui_SetDlgItemText(bar, kSbUnitText, name);
}

void Sb_ShowPosition(Workspace* w, const char* text)
{
    Sb_SetCoordText(w, text);
    Sb_ShowUnits(w);
}

int Sb_InvalidateItem(Workspace* w, int id)
{
    UiWindow* bar = barOf(w);
    UiWindow* item = bar ? Ui_GetDlgItem(bar, id) : nullptr;
    // 0 with the bar closed or an unknown id, so the grid switches can call this without asking
    // whether there is a bar.
    return item ? Ui_InvalidateRect(item, nullptr, true) : 0;
}

void Sb_InvalidateIndicators(Workspace* w)
{
    for (int id = kSbObjectSnap; id <= kSbHighlight; ++id)
        Sb_InvalidateItem(w, id);
}

void Sb_HelpOn(Workspace* w)
{
    UiWindow* bar = barOf(w);
    if (!bar)
        return;
    HoverList& help = app_shell::Of(w).statusBar.help;
    // Cells in the list mean the help is already on; installing again would double them.
    if (!help.cells.empty())
        return;
    for (const auto& pair : kHelpPairs)
        Hover_Install(&help, w, Ui_GetDlgItem(bar, pair[0]), pair[1]);
}

void Sb_HelpOff(Workspace* w)
{
    // The toolBarHelp setting is not touched, so a bar opened later gets its help back if that is
    // still on.
    if (barOf(w))
        Hover_RemoveAll(&app_shell::Of(w).statusBar.help, w);
}

int Sb_SetPrompt(Workspace* w, const char* text)
{
    if (!w || !w->drawAsYouGo)
        return 0;
    // Stored even when the bar is closed or the line shows something else, ready for the next
    // refresh at step 0.
    if (text)
        std::snprintf(w->settings->prompt, sizeof w->settings->prompt, "%.79s", text);
    Sb_RefreshPromptField(w);
    return 1;
}

void Sb_RefreshPromptField(Workspace* w)
{
    if (UiWindow* bar = barOf(w)) {
        char text[128];
        formatLine(w, text, sizeof text);
        Ui_SetDlgItemText(bar, kSbStatusLine, text);
        // Asks for the painting at once, so a prompt set during a long operation need not wait for
        // the message loop.
        Ui_UpdateWindow(Ui_GetDlgItem(bar, kSbStatusLine));
    }
}

void Sb_ShowMemoryLine(Workspace* w)
{
    // The display step stays as it is, so the next Sb_RefreshPromptField replaces this line with
    // whatever the step selects.
    if (UiWindow* bar = barOf(w)) {
        char text[128];
        formatMemoryLine(w, text, sizeof text);
        Ui_SetDlgItemText(bar, kSbStatusLine, text);
    }
}

std::string Sb_StatusLineText(Workspace* w)
{
    char text[128] = "";
    // Read from the field, not the settings, so a line put there by Sb_ShowMemoryLine comes back
    // as well.
    if (UiWindow* bar = barOf(w))
        Ui_GetDlgItemText(bar, kSbStatusLine, text, sizeof text);
    return text;
}

const UiDlgTemplate* Sb_Template() { return &kStatusTemplate; }
