// Start-up registration of the dialog framework, status bar and tool bar.
#include "display/disp_view.h"
#include "picking/cur_cursor.h"
#include "platform/ui/ui_window.h"
#include "shell/app_shell_ui.h"
#include "shell/app_about.h"
#include "shell/app_help_pages.h"
#include "apertures/aplist_dialog.h"
#include "apertures/capbuild.h"
#include "shell/app_coord_entry.h"
#include "shell/app_dcode_dialog.h"
#include "shell/app_find.h"
#include "shell/app_snap_select.h"
#include "shell/app_filetypes.h"
#include "shell/app_paths.h"
#include "shell/app_layer_bar.h"
#include "shell/app_prefs.h"
#include "shell/app_macro_dialogs.h"
#include "shell/app_setting_ops.h"
#include "shell/app_units.h"
#include "shell/app_version.h"

#include "shell/app_main.h"
#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/app_view.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_services.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "gerber/gbr_format_dialog.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"

namespace {

// The shell table is filled in place through the reference, so the dialog framework reaches the
// program through these pointers and needs no direct knowledge of the shell.
void registerDialogShell()
{
    UiDialogShell& shell = Ui_DialogShell();
    shell.programWorkspace = App_CurrentWorkspace;
    shell.pumpMessages = [](Workspace* w) { App_PumpMessages(w); };
    shell.dispatchMessage = App_DispatchMessage;
    shell.updateTitlePercent = App_UpdateTitlePercent;
    shell.updateTitle = App_UpdateTitle;
    // The shell service is looked up when the interrupt is requested, not copied now:
    // App_RegisterShellUi fills that entry only in the next call, registerShellServices, so a
    // pointer taken here could be the one from before.
    shell.requestMacroInterrupt = [](Workspace* w) { App_ShellServices().requestMacroInterrupt(w); };
    Ui_SetUnattendedCheck(App_MacroIsPlaying);
}

void registerShellServices()
{
    AppShellServices& s = App_ShellServices();
    s.createStatusBar = [](Workspace* w) {
        Sb_Toggle(w, 0);
        Tb_LoadHelpSetting(w); // the hover help of the tool bar and the status bar
    };
    s.setPrompt = [](Workspace* w, const char* text) { return Sb_SetPrompt(w, text); };
    s.destroyModeless = Ui_DestroyModeless;
    s.refillToolBarLists = [](Workspace* w) { Tb_PostRefresh(w); };
    // The cursor and the rubber band are the display's, as on the command road; a mouse move has
    // already stored the mouse position in the workspace, which the road's follow reads.
    s.cursorFollowMouse = [](Workspace* w, int32_t, int32_t) { Cmd_Services().cursorFollowMouse(w); };
    s.moveCursorByArrowKey = Cur_StepByArrowKey;
    // Forwarding through Cmd_Services() at call time means that the entry used is the one the
    // command road holds at that moment, whichever part registers first.
    s.rubberBandOff = [](Workspace* w) { Cmd_Services().rubberBandOff(w); };
    s.hideCursor = [](Workspace* w) { Cmd_Services().hideCursor(w); };
    s.showCursorAtViewCentre = [](Workspace* w) {
        // The move comes before the show, so the cursor appears at the centre and not first at its
        // old place.
        Cur_MoveToViewCentre(w);
        Cmd_Services().showCursor(w);
    };
    // Escape while a macro plays asks the script engine to stop; it asks the user at its next
    // statement.
    s.requestMacroInterrupt = [](Workspace* w) { Bas_SetStopRequest(w); };
}

void registerCommandHooks()
{
    // The prompt itself is the command road's (App_ShowPrompt, registered with the road).
    CmdServices& road = Cmd_Services();
    road.showMacroLine = [](Workspace* w) { Sb_RefreshPromptField(w); };
    // The status line shows its current step again (prompt, macro line or memory totals).
    road.repeatPrompt = [](Workspace* w) { Sb_SetPrompt(w, nullptr); };
    road.activeLayerNegated = ViewCmd_IsNegateActiveLayer;
    // Both view calls get the same width and height, taken from the main window's client area: a
    // rectangle from 0,0 to 800,600 gives 800 by 600. With no workspace, no window record or no
    // readable rectangle, the view keeps its present size.
    road.recomputeViewSize = [](Workspace* w) {
        UiRect client {};
        if (!w || !w->window || !Ui_GetClientRect(w->window->mainWindow, &client))
            return;
        View_SetClientSize(w, client.right - client.left, client.bottom - client.top);
        View_LayoutScreen(w, client.right - client.left, client.bottom - client.top);
    };
    road.refreshGridList = Tb_RefreshGridList;
    road.showToolBarWidth = Tb_ShowWidth;
    road.showUnits = Sb_ShowUnits;
}

// View > Tool Bar, View > Status Bar and View > Tool Bar Help, each a toggle run as a command;
// Help > About and Info > Status.
void registerBarCommands()
{
    Cmd_RegisterImmediate(kCmdViewToolBar, [](Workspace* w, int32_t, int32_t, const CmdRoute&) -> int32_t {
        Tb_Toggle(w, 1);
        return 1;
    });
    Cmd_RegisterImmediate(kCmdViewStatusBar, [](Workspace* w, int32_t, int32_t, const CmdRoute&) -> int32_t {
        Sb_Toggle(w, 1);
        return 1;
    });
    Cmd_RegisterImmediate(kCmdHelpAbout, [](Workspace* w, int32_t, int32_t, const CmdRoute&) -> int32_t {
        About_Command(w);
        return 1;
    });
    Cmd_RegisterImmediate(kCmdViewToolBarHelp, [](Workspace* w, int32_t, int32_t, const CmdRoute&) -> int32_t {
        Tb_ToggleHelp(w);
        // Marks the command as finished once the toggle is made. The handler reads the command
        // record directly, so it must be given a workspace that has one.
        w->command->done = 1;
        return 1;
    });
    Cmd_RegisterImmediate(kCmdInfoStatus, [](Workspace* w, int32_t, int32_t, const CmdRoute&) -> int32_t {
        Info_StatusCommand(w);
        w->command->done = 1;
        return 1;
    });
}

// The operation's result is one byte, so what the grid function returns has to fit in it: 1 stays
// 1, but 256 would arrive as 0 and read like a refusal.
uint8_t opGridVisible(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Grid_SetVisible(w, call.a[0])); }
uint8_t opGridSnap(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Grid_SetSnap(w, call.a[0])); }
uint8_t opGrid(Workspace* w, const CmdOpCall& call)
{
    return static_cast<uint8_t>(Grid_SetSpacing(w, call.a[0], call.a[1], call.a[2]));
}

uint8_t opGridOrigin(Workspace* w, const CmdOpCall& call)
{
    return static_cast<uint8_t>(Grid_SetOrigin(w, call.a[0], call.a[1]));
}

constexpr int32_t kOpChangeGridOrigin = 10082; // "change_gridorg@"

} // namespace

void Grid_RegisterOperations()
{
    Cmd_RegisterOp(kOpChangeGridOrigin, opGridOrigin);
    Cmd_RegisterOp(kOpSetGridVis, opGridVisible);
    Cmd_RegisterOp(kOpSetGridSnap, opGridSnap);
    Cmd_RegisterOp(kOpSetGrid, opGrid);
}

// Playback is read from the workspace's interactive flag, 0 while a macro plays. Without a current
// workspace the answer is 0, so questions are still asked. SnapSelect_SelectAllByWindow sets the
// flag to 1 for its pick, and during that time this answers 0 even inside a macro.
int App_MacroIsPlaying()
{
    Workspace* w = App_CurrentWorkspace();
    return w && !w->interactive ? 1 : 0;
}

// App_Main calls this before its first start-up step, when memory, catalogue, main window and
// workspace are not yet set up. Registration should therefore only store entries and leave work on
// a workspace to the callbacks. It must also stay ahead of the steps, since those reach the status
// bar, menus and tool bar lists through the service entries.
void App_RegisterShellUi()
{
    Ui_InstallDialogFramework();
    Meter_RegisterNoticeClass();
    registerDialogShell();
    registerShellServices();
    registerCommandHooks();
    Grid_RegisterOperations();
    App_RegisterVentOps();
    App_RegisterSettingOps();
    App_RegisterPreferenceShell();
    App_RegisterOutOfMemory();
    // Sets the idle hook, which closes a headless run once its loop has nothing left to do and
    // otherwise writes held settings to their file.
    App_RegisterHeadlessClose();
    Tb_RegisterApertureServices();
    registerBarCommands();
    App_RegisterHelpPages();
}

// The shell's own templates come first and the macro dialogs follow in the same numbering. The
// table holds 17 entries, so index 16 is its last, 17 becomes MacDlg_Template(0) and 20 becomes
// MacDlg_Template(3). A new entry in the table moves every macro dialog up by one.
const UiDlgTemplate* App_ShellTemplate(int index)
{
    const UiDlgTemplate* all[] = {Sb_Template(),       Sb_StatusCancelTemplate(), Tb_Template(),
                                  Tb_FilterTemplate(), DcodeDlg_ChooserTemplate(),   UnitsDlg_Template(), AppPref_Template(),
                                  Gbr_FormatDialogTemplate(), LyrBar_Template(), Fext_Template(), PathDlg_Template(),
                                  Coord_Template(), Find_PartsTemplate(), SnapSelect_Template(),
                                  ApFile_DialogTemplate(), CapBuild_DialogTemplate(), CapBuild_ChooseTemplate()};
    int count = static_cast<int>(sizeof all / sizeof all[0]);
    // An index outside the table, negative ones included, is passed on less the count, so the null
    // that ends a walk over the templates has to come from MacDlg_Template.
    return index >= 0 && index < count ? all[index] : MacDlg_Template(index - count);
}
