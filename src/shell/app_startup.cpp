// Start-up of the workstation: every step in its fixed order, then the message loop and the
// closing of the services.
//
// A step marked fatal posts kWmDestroy to the main window and start-up goes on, so the program
// ends as soon as the loop runs; every later step copes with what the failed one left. Steps of
// subsystems that do not exist yet go through the shell services (app_services.h), whose empty
// entries are reported stand-ins.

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
#include "shell/internal/app_probe.h"
#include "shell/internal/app_state.h"
#include "journal/undo_journal.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_msgbox.h"

namespace {

enum class Next { Go, Fatal, Return0 };

struct StartContext {
    const AppStart* start;
    int32_t x, y, width, height;
    int maximized;
};

using Step = Next (*)(StartContext& c);

AppStartupProbe g_probe = nullptr;

app_state::State& st() { return app_state::state(); }
const AppShellServices& services() { return App_ShellServices(); }
Workspace* ws() { return st().workspace; }

void destroyMainWindowForOutOfMemory(Workspace*)
{
    if (st().mainWindow)
        Ui_DestroyWindow(st().mainWindow);
}

Next startMemory(StartContext&)
{
    Mem_Init();
    Mem_SetOutOfMemoryHooks(MemOutOfMemoryHooks{Undo_ClearForOutOfMemory, nullptr, destroyMainWindowForOutOfMemory});
    return Next::Go;
}

Next resetQualityStats(StartContext&)
{
    if (services().resetQualityStats)
        services().resetQualityStats();
    else
        App_StandIn("design-rule checks are not built yet: no database-quality statistics to reset");
    return Next::Go;
}

Next setUpPaths(StartContext& c)
{
    char programFile[kPathMax] = "";
    if (c.start->programFile)
        Str_CopyN(programFile, c.start->programFile, sizeof programFile);
    else if (!Os_ProgramFile(programFile, sizeof programFile) && c.start->argc > 0 && c.start->argv)
        Str_CopyN(programFile, c.start->argv[0], sizeof programFile);
    Path_InitStartup(programFile);
    App_KeepProgramDir(Path_ProgramDir());
    return Next::Go;
}

Next parseCommandLine(StartContext& c)
{
    App_ParseCommandLine(c.start->argc, c.start->argv);
    return Next::Go;
}

Next startPolygonEngine(StartContext&)
{
    KyvexPE_StartKyvexPE();
    return Next::Go;
}

Next registerClasses(StartContext&)
{
    if (!App_RegisterMainClass())
        return Next::Return0;
    App_RegisterNoticeClass();
    return Next::Go;
}

Next createMainWindow(StartContext& c)
{
    App_LoadWindowExtents(&c.x, &c.y, &c.width, &c.height, &c.maximized);
    st().mainWindow = Ui_CreateWindow(kAppMainClass, "", kWsClipChildren | kWsOverlappedWindow, c.x, c.y, c.width,
                                      c.height, nullptr, 0, nullptr);
    return st().mainWindow ? Next::Go : Next::Return0;
}

Next openCatalogue(StartContext&)
{
    Msg_OpenCatalog(kMsgCatalogueName, kMsgMajorRevision, kMsgMinorRevision);
    return Next::Go;
}

Next createWorkspace(StartContext&)
{
    st().deviceContext = Gdi_GetDC(st().mainWindow);
    st().workspace = Ws_Create(st().mainWindow, nullptr, st().deviceContext, 0x000000u, 0xFFFFFFu);
    Ui_SetWindowData(st().mainWindow, 0, reinterpret_cast<intptr_t>(st().workspace));
    return Next::Go;
}

Next giveReportsWorkspace(StartContext&)
{
    Msg_SetReportOwner(ws(), 0);
    return Next::Go;
}

Next allocateMacroRequest(StartContext&)
{
    if (!services().newMacroRequest) {
        App_StandIn("the macro player is not built yet: no macro-play request slot");
        return Next::Go;
    }
    if (services().newMacroRequest(ws()))
        return Next::Go;
    Ui_SystemMessageBox(nullptr, "Unable to allocate Supervisor Memory", Msg_SeverityCaption(kSevWarning),
                        kMbOk | kMbIconExclamation | kMbTaskModal);
    return Next::Fatal;
}

Next fillNameTables(StartContext&)
{
    App_InitNameTables(App_NameTables());
    return Next::Go;
}

void loadMenu(const char* name)
{
    if (services().loadEditorMenu)
        services().loadEditorMenu(ws(), name);
    else
        App_StandIn("the editor menus are not built yet: the main window has no menu bar");
}

void setCheck(int commandId, int checked)
{
    if (services().setMenuCheck)
        services().setMenuCheck(ws(), commandId, checked);
}

Next loadCamMenu(StartContext&)
{
    loadMenu("CAMEdMenu");
    return Next::Go;
}

// Runs a service that takes the workspace, or notes its stand-in.
Next callOrNote(void (*service)(Workspace*), const char* standIn)
{
    if (service)
        service(ws());
    else
        App_StandIn(standIn);
    return Next::Go;
}

Next setUpPrinter(StartContext&)
{
    return callOrNote(services().setupPrinter, "printing is not built yet: no printer or plotter set-up");
}

Next createDesignData(StartContext&)
{
    Ws_CreateDesignData(ws());
    return Next::Go;
}

Next showMainWindow(StartContext& c)
{
    if (ws())
        ws()->settings->gridVisible[kEditorCam] = 0;
    Ui_ShowWindow(st().mainWindow, c.maximized ? kSwShowMaximized : kSwShowNormal);
    return Next::Go;
}

Next createStatusBar(StartContext&)
{
    return callOrNote(services().createStatusBar, "the status bar is not built yet");
}

Next loadRecentFiles(StartContext&)
{
    return callOrNote(services().loadRecentFiles, "the recent-file lists are not built yet");
}

Next gridDisplayOn(StartContext&)
{
    if (ws())
        ws()->settings->gridVisible[kEditorCam] = 1;
    return Next::Go;
}

// Film Box (411), Composite (408) and Panoramic (407) checked from their states.
Next checkViewCommands(StartContext&)
{
    if (!ws())
        return Next::Go;
    setCheck(411, ws()->settings->viewFilmBox[ws()->editorMode]);
    setCheck(408, ws()->settings->compositeView);
    setCheck(407, ws()->window->pannerWindow != nullptr);
    return Next::Go;
}

// Absolute (806) and Relative (807) macros, in each of the three menus loaded at start.
void checkMacroMode()
{
    int relative = ws() ? ws()->command->fkeyStartsCommand : 0;
    setCheck(806, !relative);
    setCheck(807, relative);
}

Next loadStartMenus(StartContext&)
{
    checkMacroMode();
    loadMenu("CapEdMenu");
    checkMacroMode();
    loadMenu("PartEdMenu");
    checkMacroMode();
    loadMenu("CAMEdMenu");
    setCheck(808, ws() ? ws()->command->macroSwitch808 : 0);
    setCheck(408, 0);
    if (services().refreshToolBarButton)
        services().refreshToolBarButton(ws(), 408);
    return Next::Go;
}

Next loadMacroAssignments(StartContext&)
{
    return callOrNote(services().loadMacroAssignments, "the macro player is not built yet: no macro key assignments");
}

Next showCursorPosition(StartContext&)
{
    return callOrNote(services().showCursorPosition, "the cursor is not built yet: no position in the status bar");
}

Next setCaption(StartContext&)
{
    if (services().setWindowTitle) {
        services().setWindowTitle(ws());
        return Next::Go;
    }
    App_StandIn("the editor titles are not built yet: the caption names the program and its version");
    char title[64];
    Str_Format(title, sizeof title, "%s V %s", kAppProductName, App_VersionText());
    Ui_SetWindowText(st().mainWindow, title);
    return Next::Go;
}

Next loadViewPreferences(StartContext&)
{
    return callOrNote(services().loadViewPreferences, "the view preferences are not built yet: defaults are in force");
}

Next loadDesignDefaults(StartContext&)
{
    return callOrNote(services().loadDesignDefaults,
                      "the design-defaults loader is not registered: the built-in defaults are in force");
}

Next prepareEditing(StartContext&)
{
    callOrNote(services().refillToolBarLists, "the tool bar is not built yet: no D-code or layer list");
    if (!ws())
        return Next::Go;
    for (int editor = 0; editor < kEditorCount; ++editor)
        Undo_ClearJournal(ws(), editor);
    Mem_ReserveEmergency(ws());
    Ui_InvalidateRect(st().mainWindow, nullptr, true);
    Ui_UpdateWindow(st().mainWindow);
    return Next::Go;
}

Next loadDefaultFont(StartContext&)
{
    if (!services().loadDefaultFont) {
        App_StandIn("the stroke fonts are not built yet: SIMPLE.EFN is not loaded and there is no default font");
        return Next::Go;
    }
    if (services().loadDefaultFont(ws()))
        return Next::Go;
    Msg_ReportMessage(kSevError, 333, 3);
    return Next::Fatal;
}

Next promptAndFocus(StartContext&)
{
    App_ShowPrompt(ws(), 2);
    Ui_SetFocus(st().mainWindow);
    return Next::Go;
}

// The requests run from the loop in the order posted: open the file, play the macro, render the
// batch picture, show the banner. Arguments refused for their length are reported first.
Next postRequests(StartContext&)
{
    App_ReportCommandLineRefusals();
    UiWindow* main = st().mainWindow;
    if (App_CommandLineDesign()[0])
        Ui_PostMessage(main, kWmCommand, kAppCmdOpenFile, 0);
    if (App_CommandLineMacro()[0]) {
        if (!services().queueMacroPlay || !services().queueMacroPlay(ws(), App_CommandLineMacro()))
            Ui_PostMessage(main, kWmCommand, kAppCmdPlayMacro, 0);
    }
    if (App_RenderRequested())
        Ui_PostMessage(main, kWmCommand, kAppCmdRender, 0);
    Ui_PostMessage(main, kWmCommand, kAppCmdBanner, 0);
    return Next::Go;
}

// Headless there is nobody to close the window: once the loop has nothing left to do, the
// program asks its main window to close, so the close request and the destruction run as they
// would for a user. Asked once; a refused close leaves the loop to end when it starves.
int closeWhenIdle()
{
    if (st().headlessClosePosted || !Ui_IsWindow(st().mainWindow))
        return 0;
    st().headlessClosePosted = 1;
    return Ui_PostMessage(st().mainWindow, kWmSysCommand, kScClose, 0);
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

void probe(int step)
{
    if (g_probe)
        g_probe(step);
}

int runLoop()
{
    probe(kLoopStep);
    if (Ui_IsHeadless())
        Ui_SetIdleHook(closeWhenIdle);
    int exitCode = App_RunMessageLoop(ws());
    Ui_SetIdleHook(nullptr);
    // A loop that ended without the window's destruction (a headless loop that starved after a
    // refused close) still takes the window down in order; its quit request is not needed.
    if (Ui_IsWindow(st().mainWindow)) {
        Ui_DestroyWindow(st().mainWindow);
        App_FlushMessages();
    }
    return exitCode;
}

void closeServices()
{
    probe(kCloseStep);
    Msg_CloseCatalog();
    KyvexPE_CloseKyvexPE();
    Mem_Term();
}

} // namespace

int App_Main(const AppStart& start)
{
    StartContext c {&start, 0, 0, 0, 0, 1};
    App_RegisterShellUi();
    int step = 1;
    for (Step run : kSteps) {
        probe(step++);
        Next next = run(c);
        if (next == Next::Return0)
            return 0;
        if (next == Next::Fatal)
            Ui_PostMessage(st().mainWindow, kWmDestroy, 0, 0);
    }
    int exitCode = runLoop();
    closeServices();
    return exitCode == 0 && App_RenderFailed() ? 1 : exitCode;
}

void App_SetStartupProbe(AppStartupProbe probeFn) { g_probe = probeFn; }
