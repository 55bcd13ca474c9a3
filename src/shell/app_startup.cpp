// Start-up of the workstation: every step in its fixed order, then the message loop and the
// closing of the services.
//
// A step marked fatal posts kWmDestroy to the main window and start-up goes on, so the program
// ends as soon as the loop runs; every later step copes with what the failed one left. Steps of
// subsystems that do not exist yet go through the shell services (app_services.h), whose empty
// entries are reported stand-ins.

#include <cstdio>

#include "core/core_services.h"
#include "platform/ui/ui_services.h"
#include "shell/app_cmdline.h"
#include "shell/app_main.h"
#include "shell/app_render_cmd.h"
#include "shell/app_names.h"
#include "shell/app_services.h"
#include "shell/app_shell_ui.h"
#include "shell/app_version.h"
#include "shell/app_window.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_state.h"
#include "display/disp_view.h"
#include "gerber/gbr_format_dialog.h"
#include "journal/undo_journal.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "platform/os/os_signal.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgStartUp = 333;

enum class Next { Go, Fatal, Return };

using Step = Next (*)(AppRun& run);

// Process-wide: the program App_Main is running, for the callbacks that are given no window or
// workspace (the dialog framework's program workspace, the headless idle hook, the out-of-memory
// exit); null outside App_Main.
AppRun* g_run = nullptr;

AppShellServices& services() { return App_ShellServices(); }

void destroyMainWindowForOutOfMemory(Workspace*)
{
    if (g_run && g_run->mainWindow)
        Ui_DestroyWindow(g_run->mainWindow);
}

Next startMemory(AppRun&)
{
    Mem_Init();
    return Next::Go;
}

// The database-quality statistics belong to each workspace's design-rule run record, which is
// made with them reset, so no workspace exists yet whose figures this step could clear.
Next resetQualityStats(AppRun&) { return Next::Go; }

Next setUpPaths(AppRun& run)
{
    char programFile[kPathMax] = "";
    if (run.start->programFile)
        Str_CopyN(programFile, run.start->programFile, sizeof programFile);
    else if (!Os_ProgramFile(programFile, sizeof programFile) && run.start->argc > 0 && run.start->argv)
        Str_CopyN(programFile, run.start->argv[0], sizeof programFile);
    Pref_InitStartup(programFile);
    App_KeepProgramDir(Pref_ProgramDir());
    return Next::Go;
}

// A command line that answers itself (--help, --version, an unknown switch) ends the program here,
// with the catalogue opened for the answer only.
Next parseCommandLine(AppRun& run)
{
    run.commandLine = App_ParseCommandLine(run.start->argc, run.start->argv);
    if (!App_CommandLineAnswersItself(run.commandLine))
        return Next::Go;
    Msg_OpenCatalog(kMsgCatalogueName, kMsgMajorRevision, kMsgMinorRevision);
    run.exitCode = App_AnswerCommandLine(run.commandLine);
    Msg_CloseCatalog();
    return Next::Return;
}

Next startPolygonEngine(AppRun&)
{
    KyvexPE_StartKyvexPE();
    return Next::Go;
}

Next registerClasses(AppRun&)
{
    if (!App_RegisterMainClass())
        return Next::Return;
    App_RegisterNoticeClass();
    return Next::Go;
}

Next createMainWindow(AppRun& run)
{
    App_LoadWindowExtents(&run.x, &run.y, &run.width, &run.height, &run.maximized);
    run.mainWindow = Ui_CreateWindow(kAppMainClass, "", kWsClipChildren | kWsOverlappedWindow, run.x, run.y,
                                     run.width, run.height, nullptr, 0, nullptr);
    return run.mainWindow ? Next::Go : Next::Return;
}

Next openCatalogue(AppRun&)
{
    Msg_OpenCatalog(kMsgCatalogueName, kMsgMajorRevision, kMsgMinorRevision);
    return Next::Go;
}

Next createWorkspace(AppRun& run)
{
    run.deviceContext = Gdi_GetDC(run.mainWindow);
    run.workspace = Ws_Create(run.mainWindow, nullptr, run.deviceContext, 0x000000u, 0xFFFFFFu);
    Ui_SetWindowData(run.mainWindow, 0, reinterpret_cast<intptr_t>(run.workspace));
    if (run.workspace)
        app_shell::Of(run.workspace);
    return Next::Go;
}

Next giveReportsWorkspace(AppRun& run)
{
    Msg_SetReportOwner(run.workspace, 0);
    return Next::Go;
}

// A step the start cannot get past: the program closes and the run ends with exit code 1, a
// batch run saying why on standard error.
Next cannotStart(AppRun& run, const char* why)
{
    run.failed = 1;
    App_NoteBatchFailure(why);
    return Next::Fatal;
}

Next allocateMacroRequest(AppRun& run)
{
    if (services().newMacroRequest(run.workspace))
        return Next::Go;
    const char* const why = "Unable to allocate Supervisor Memory";
    Ui_SystemMessageBox(nullptr, why, Msg_SeverityCaption(kSevWarning), kMbOk | kMbIconExclamation | kMbTaskModal);
    return cannotStart(run, why);
}

Next fillNameTables(AppRun& run)
{
    App_InitNameTables(&run.names);
    return Next::Go;
}

void loadMenu(AppRun& run, const char* name)
{
    services().loadEditorMenu(run.workspace, name);
}

void setCheck(AppRun& run, int commandId, int checked)
{
    services().setMenuCheck(run.workspace, commandId, checked);
}

Next loadCamMenu(AppRun& run)
{
    loadMenu(run, "CAMEdMenu");
    return Next::Go;
}

Next setUpPrinter(AppRun& run)
{
    services().setupPrinter(run.workspace);
    return Next::Go;
}

Next createDesignData(AppRun& run)
{
    Ws_CreateDesignData(run.workspace);
    return Next::Go;
}

Next showMainWindow(AppRun& run)
{
    if (run.workspace)
        run.workspace->settings->gridVisible[kEditorCam] = 0;
    Ui_ShowWindow(run.mainWindow, run.maximized ? kSwShowMaximized : kSwShowNormal);
    return Next::Go;
}

Next createStatusBar(AppRun& run)
{
    services().createStatusBar(run.workspace);
    return Next::Go;
}

Next loadRecentFiles(AppRun& run)
{
    services().loadRecentFiles(run.workspace);
    return Next::Go;
}

Next gridDisplayOn(AppRun& run)
{
    if (run.workspace)
        run.workspace->settings->gridVisible[kEditorCam] = 1;
    return Next::Go;
}

// Film Box (411), Composite (408) and Panoramic (407) checked from their states.
Next checkViewCommands(AppRun& run)
{
    if (!run.workspace)
        return Next::Go;
    setCheck(run, 411, run.workspace->settings->viewFilmBox[run.workspace->editorMode]);
    setCheck(run, 408, run.workspace->settings->compositeView);
    setCheck(run, 407, run.workspace->window->pannerWindow != nullptr);
    return Next::Go;
}

// Absolute (806) and Relative (807) macros, in each of the three menus loaded at start.
void checkMacroMode(AppRun& run)
{
    int relative = run.workspace ? run.workspace->command->fkeyStartsCommand : 0;
    setCheck(run, 806, !relative);
    setCheck(run, 807, relative);
}

Next loadStartMenus(AppRun& run)
{
    checkMacroMode(run);
    loadMenu(run, "CapEdMenu");
    checkMacroMode(run);
    loadMenu(run, "PartEdMenu");
    checkMacroMode(run);
    loadMenu(run, "CAMEdMenu");
    setCheck(run, 808, run.workspace ? run.workspace->command->macroSwitch808 : 0);
    setCheck(run, 408, 0);
    services().refreshToolBarButton(run.workspace, 408);
    return Next::Go;
}

Next loadMacroAssignments(AppRun& run)
{
    services().loadMacroAssignments(run.workspace);
    return Next::Go;
}

Next showCursorPosition(AppRun& run)
{
    services().showCursorPosition(run.workspace);
    return Next::Go;
}

Next setCaption(AppRun& run)
{
    services().setWindowTitle(run.workspace);
    return Next::Go;
}

Next loadViewPreferences(AppRun& run)
{
    services().loadViewPreferences(run.workspace);
    return Next::Go;
}

Next loadDesignDefaults(AppRun& run)
{
    services().loadDesignDefaults(run.workspace);
    Gbr_LoadKeptDataFormat(run.workspace);
    return Next::Go;
}

Next prepareEditing(AppRun& run)
{
    services().refillToolBarLists(run.workspace);
    if (!run.workspace)
        return Next::Go;
    for (int editor = 0; editor < kEditorCount; ++editor)
        Undo_ClearJournal(run.workspace, editor);
    // The bars the view preferences made take their room from the view now, not at the first
    // window message that happens to lay it out again (a headless run gets none).
    View_Relayout(run.workspace);
    Mem_ReserveEmergency(run.workspace);
    Ui_InvalidateRect(run.mainWindow, nullptr, true);
    Ui_UpdateWindow(run.mainWindow);
    return Next::Go;
}

Next loadDefaultFont(AppRun& run)
{
    if (services().loadDefaultFont(run.workspace))
        return Next::Go;
    Msg_ReportMessage(kSevError, kMsgStartUp, 3);
    const char* why = Msg_GetText(kMsgStartUp, 3);
    return cannotStart(run, why ? why : "The stroke font SIMPLE.EFN cannot be loaded.");
}

Next promptAndFocus(AppRun& run)
{
    App_ShowPrompt(run.workspace, 2);
    Ui_SetFocus(run.mainWindow);
    return Next::Go;
}

// The requests run from the loop in the order posted: open the file, play the macro, render the
// batch picture, show the banner. Arguments refused for their length are reported first.
Next postRequests(AppRun& run)
{
    AppCommandLine& line = run.commandLine;
    App_ReportCommandLineRefusals(&line);
    UiWindow* main = run.mainWindow;
    if (!line.design.empty())
        Ui_PostMessage(main, kWmCommand, kAppCmdOpenFile, 0);
    if (!line.macro.empty()) {
        if (!services().queueMacroPlay(run.workspace, line.macro.c_str()))
            Ui_PostMessage(main, kWmCommand, kAppCmdPlayMacro, 0);
    }
    if (line.render.requested)
        Ui_PostMessage(main, kWmCommand, kAppCmdRender, 0);
    Ui_PostMessage(main, kWmCommand, kAppCmdBanner, 0);
    return Next::Go;
}

// Headless there is nobody to close the window: once the loop has nothing left to do, the
// program asks its main window to close, so the close request and the destruction run as they
// would for a user. Asked once; a refused close leaves the loop to end when it starves.
int closeWhenIdle()
{
    if (!g_run || !g_run->headlessLoop || g_run->headlessClosePosted || !Ui_IsWindow(g_run->mainWindow))
        return 0;
    g_run->headlessClosePosted = 1;
    return Ui_PostMessage(g_run->mainWindow, kWmSysCommand, kScClose, 0);
}

// A loop with nothing left to do puts what the settings' hold changed into the file and lets the
// next read see the file again; a headless run that is about to close keeps it for its end.
int whenIdle()
{
    if (closeWhenIdle())
        return 1;
    Pref_Sync();
    return 0;
}

const Step kSteps[] = {
    startMemory,        resetQualityStats,    setUpPaths,          parseCommandLine,     startPolygonEngine,
    registerClasses,    createMainWindow,     openCatalogue,       createWorkspace,      giveReportsWorkspace,
    allocateMacroRequest, fillNameTables,     loadCamMenu,         setUpPrinter,         createDesignData,
    showMainWindow,     createStatusBar,      loadRecentFiles,     gridDisplayOn,        checkViewCommands,
    loadStartMenus,     loadMacroAssignments, showCursorPosition,  setCaption,           loadViewPreferences,
    loadDesignDefaults, prepareEditing,       loadDefaultFont,     promptAndFocus,       postRequests,
};
constexpr int kLoopStep = 31;
constexpr int kCloseStep = 32;
static_assert(sizeof kSteps / sizeof kSteps[0] == kLoopStep - 1, "one function per start-up step");

void probe(const AppRun& run, int step)
{
    if (run.start->probe)
        run.start->probe(step);
}

int runLoop(AppRun& run)
{
    probe(run, kLoopStep);
    run.headlessLoop = Ui_IsHeadless() ? 1 : 0;
    int exitCode = App_RunMessageLoop(run.workspace);
    run.headlessLoop = 0;
    // A loop that ended without the window's destruction (a headless loop that starved after a
    // refused close) still takes the window down in order; its quit request is not needed.
    if (Ui_IsWindow(run.mainWindow)) {
        Ui_DestroyWindow(run.mainWindow);
        App_FlushMessages();
    }
    return exitCode;
}

// The workspace goes with the shell's record of it while the services it was made with are open.
void closeServices(AppRun& run)
{
    probe(run, kCloseStep);
    if (run.workspace) {
        Msg_SetReportOwner(nullptr, 0);
        App_FreeShellState(run.workspace);
        if (run.start->endsProcess)
            Mem_LeaveNodesToExit(true);
        Ws_Destroy(run.workspace);
        run.workspace = nullptr;
    }
    Msg_CloseCatalog();
    KyvexPE_CloseKyvexPE();
    Mem_Term();
}

} // namespace

void App_RegisterOutOfMemory()
{
    Core_Services().clearUndoJournals = Undo_ClearForOutOfMemory;
    Core_Services().destroyMainWindow = destroyMainWindowForOutOfMemory;
}

void App_RegisterHeadlessClose() { Ui_Services().idle = whenIdle; }

int App_Main(const AppStart& start)
{
    AppRun run;
    run.start = &start;
    g_run = &run;
    Os_InstallStopSignals();
    App_RegisterShellUi();
    // The settings are read once for the whole start-up and written at most once, when the loop
    // first has nothing to do or at the end; a start that changes nothing writes nothing.
    PrefHold settings;
    int step = 1;
    for (Step next : kSteps) {
        probe(run, step++);
        Next result = next(run);
        if (result == Next::Return) {
            Os_RemoveStopSignals();
            g_run = nullptr;
            return run.exitCode;
        }
        if (result == Next::Fatal)
            Ui_PostMessage(run.mainWindow, kWmDestroy, 0, 0);
    }
    int exitCode = runLoop(run);
    closeServices(run);
    Os_RemoveStopSignals();
    g_run = nullptr;
    if (int signal = Os_StopSignal())
        return 128 + signal;
    return exitCode == 0 && (run.commandLine.render.failed || run.failed) ? 1 : exitCode;
}

void App_NoteBatchFailure(const char* line)
{
    if (!g_run || !Ui_IsHeadless())
        return;
    g_run->failed = 1;
    std::fprintf(stderr, "trazel32: %s\n", line ? line : "");
}

namespace app_state {

AppRun* Running() { return g_run; }

AppRun* RunOf(UiWindow* window) { return g_run && window && g_run->mainWindow == window ? g_run : nullptr; }

} // namespace app_state
