#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "core/app_workspace.h"
#include "core/core_services.h"
#include "core/pref_settings.h"
#include "core/ws_settings.h"
#include "designfile/dsn_file.h"
#include "model/layer.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_cmdline.h"
#include "shell/app_names.h"
#include "shell/app_window.h"
#include "support/test_paths.h"

namespace {

std::vector<std::string> g_log;
int g_errorReports = 0;

void note(const std::string& entry) { g_log.push_back(entry); }

// Services that write what they are asked into the log, so one run shows the order of every
// start-up step together with the subsystem calls made inside it.
void useRecordingServices()
{
    AppShellServices& s = App_ShellServices();
    s.newMacroRequest = [](Workspace*) { return note("macro slot"), 1; };
    s.loadEditorMenu = [](Workspace*, const char* name) { return note(std::string("menu ") + name), 1; };
    s.setupPrinter = [](Workspace*) { note("printer"); };
    s.createStatusBar = [](Workspace*) { note("status bar"); };
    s.loadRecentFiles = [](Workspace*) { note("recent files"); };
    s.setMenuCheck = [](Workspace*, int id, int checked) { note("check " + std::to_string(id) + "=" + std::to_string(checked)); };
    s.refreshToolBarButton = [](Workspace*, int id) { note("tool bar " + std::to_string(id)); };
    s.loadMacroAssignments = [](Workspace*) { note("macro keys"); };
    s.showCursorPosition = [](Workspace*) { note("cursor position"); };
    s.setWindowTitle = [](Workspace*) { note("title"); };
    s.loadViewPreferences = [](Workspace*) { note("view preferences"); };
    s.loadDesignDefaults = [](Workspace*) { note("design defaults"); };
    s.refillToolBarLists = [](Workspace*) { note("tool bar lists"); };
    s.loadDefaultFont = [](Workspace*) { return note("font"), 1; };
    s.setPrompt = [](Workspace*, const char*) { return note("prompt"), 1; };
    s.queueMacroPlay = [](Workspace*, const char* path) {
        note(std::string("queue macro ") + path);
        return Ui_PostMessage(App_MainWindow(), kWmCommand, kAppCmdPlayMacro, 0);
    };
    s.runMacroRequest = [](Workspace*) { note("play macro"); };
    s.openDesignFile = [](Workspace*, const char* path) {
        std::string name(path);
        return note("open " + name.substr(name.rfind('/') + 1)), 1;
    };
    s.routeInput = [](Workspace*, uint32_t message, UiWParam wParam) {
        if (message == kWmCommand)
            note("command " + std::to_string(Ui_ParamLow(wParam)));
    };
    s.stopMacroRecording = [](Workspace*) { note("stop recording"); };
    s.confirmLibraryItem = [](Workspace*, const char*) { return note("confirm library item"), 1; };
    s.confirmDesign = [](Workspace*, const char*) { return note("confirm design"), 1; };
    s.saveRecentFiles = [](Workspace*) { note("save recent files"); };
    s.freeMacroKeys = [](Workspace*) { note("free macro keys"); };
    s.freePrinter = [](Workspace*) { note("free printer"); };
    s.freePanelContext = [](Workspace*) { note("free panel"); };
    s.destroyOtherMenus = [](Workspace*) { note("destroy other menus"); };
    s.freeMacroRequest = [](Workspace*) { note("free macro slot"); };
}

// Start-up registers the shell's own services before its first step: the recording takes their
// place from the first step on.
void recordFromFirstStep(int step)
{
    if (step == 1)
        useRecordingServices();
    note("step " + std::to_string(step));
}

void recordWithFailingFont(int step)
{
    recordFromFirstStep(step);
    if (step == 1)
        App_ShellServices().loadDefaultFont = [](Workspace*) { return note("font fails"), 0; };
}

// What the first design holds once start-up has read the defaults: the unit, the layers' types
// and whether the CAM editor's data counts as modified.
void noteFirstDesign(int step)
{
    Workspace* w = App_CurrentWorkspace();
    if (step != 27 || !w)
        return;
    std::string layers = "layers";
    for (const Layer* l = w->layers->head; l; l = l->next)
        layers += " " + std::to_string(l->type);
    note("unit " + std::to_string(w->settings->unit));
    note(layers);
    note(App_IsModified(w, kEditorCam) ? "modified" : "unmodified");
}

class StartupTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        g_log.clear();
    }

    static void logStep(int step) { note("step " + std::to_string(step)); }

    int start(std::vector<const char*> args, void (*probe)(int step) = logStep)
    {
        args.insert(args.begin(), "trazel32");
        return App_Main(AppStart {static_cast<int>(args.size()), args.data(), kTestProgram, probe});
    }

    // Start-up with the design file's readers registered, as the program starts; the lines
    // start-up wrote to standard error.
    std::string startReadingDefaults()
    {
        Dsn_RegisterServices();
        testing::internal::CaptureStderr();
        EXPECT_EQ(start({"-headless"}, noteFirstDesign), 0);
        return testing::internal::GetCapturedStderr();
    }
};

// Every step in its place, every subsystem called inside its own step, and the three posted
// requests handled in the order open file, play macro, banner (the banner's command then goes
// on to the command dispatch like any command).
TEST_F(StartupTest, StartRunsTheStepsInOrderAndHandlesOpenThenMacroThenBanner)
{
    useSettings("trazel32.ini");
    ASSERT_GT(UiResponder_AnswerDialog("BannerDlg"), 0);

    EXPECT_EQ(start({"-headless", "board", "-Mplay.mac"}, recordFromFirstStep), 0);

    const std::vector<std::string> expected {
        "step 1", "step 2", "step 3", "step 4", "step 5", "step 6", "step 7", "step 8",
        "step 9", "step 10", "step 11", "macro slot", "step 12", "step 13", "menu CAMEdMenu", "step 14", "printer",
        "step 15", "step 16", "step 17", "status bar", "step 18", "recent files", "step 19", "step 20",
        "check 411=0", "check 408=0", "check 407=0", "step 21", "check 806=1", "check 807=0", "menu CapEdMenu",
        "check 806=1", "check 807=0", "menu PartEdMenu", "check 806=1", "check 807=0", "menu CAMEdMenu",
        "check 808=1", "check 408=0", "tool bar 408", "step 22", "macro keys", "step 23", "cursor position",
        "step 24", "title", "step 25", "view preferences", "step 26", "design defaults", "step 27",
        "tool bar lists", "step 28", "font", "step 29", "prompt", "step 30", "queue macro play.mac", "step 31",
        "open board.cam", "prompt", "play macro", "command 20020", "stop recording", "confirm library item",
        "confirm design", "save recent files", "free macro keys", "free printer", "free panel",
        "destroy other menus", "free macro slot", "step 32"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the banner was shown";
}

// The banner closes by itself: an unattended start that leaves it to its OK starts as meant and
// says nothing of it on standard error (every headless run began with "[dialog BannerDlg
// "Trazel"] not answered: pressed 1004"). It is still counted among the defaults taken.
TEST_F(StartupTest, HeadlessStartPressesTheBannerWithoutALine)
{
    useSettings("trazel32.ini");
    testing::internal::CaptureStderr();
    EXPECT_EQ(start({"-headless"}), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("BannerDlg"), std::string::npos) << err;
    EXPECT_EQ(err.find("not answered"), std::string::npos) << err;
    EXPECT_EQ(UiResponder_DefaultCount(), 1) << "the banner took its default";
}

void recordWithQuietFailingOpen(int step)
{
    recordFromFirstStep(step);
    if (step == 1)
        App_ShellServices().openDesignFile = [](Workspace*, const char*) { return 0; };
}

void recordWithFailingOpenThatSaysWhy(int step)
{
    recordFromFirstStep(step);
    if (step == 1)
        App_ShellServices().openDesignFile = [](Workspace*, const char*) {
            Ui_SystemMessageBox(nullptr, "The file is not\nthere.", "Open Design", kMbOk);
            return 0;
        };
}

// A headless run whose command-line design was not opened ends with exit code 1 and one line that
// names the file with what the open showed, or, when it showed nothing, that it was not opened.
class UnopenedDesign : public StartupTest, public testing::WithParamInterface<bool> {};

TEST_P(UnopenedDesign, FailsTheHeadlessRunWithALineThatNamesTheFile)
{
    useSettings("trazel32.ini");
    char cwd[kPathMax];
    Path_GetCurrentDir(cwd, sizeof cwd);
    const std::string board = std::string(cwd) + "/board.cam";
    const bool quiet = GetParam();
    testing::internal::CaptureStderr();
    EXPECT_EQ(start({"-headless", "board"}, quiet ? recordWithQuietFailingOpen : recordWithFailingOpenThatSaysWhy), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string why = quiet ? "The design file " + board + " was not opened." : std::string("The file is not there.");
    EXPECT_NE(err.find("trazel32: " + board + ": " + why + "\n"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Opens, UnopenedDesign, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Quietly" : "SayingWhy"; });

// With only what App_Main registers itself, every missing step reports itself (a stand-in, or an
// entry of the shell's table left unregistered), none is fatal (not even the unregistered loader
// of the default font), and the headless run closes its window and ends with code 0.
TEST_F(StartupTest, StartWithoutSubsystemsReportsStandInsAndEndsNormally)
{
    EXPECT_EQ(start({"-headless"}), 0);
    std::vector<std::string> unregistered = Svc_Unregistered();
    EXPECT_NE(std::find(unregistered.begin(), unregistered.end(), "shell.loadDefaultFont"), unregistered.end())
        << "the default font's loader was not registered: the start-up went on without it";
    EXPECT_NE(std::find(unregistered.begin(), unregistered.end(), "shell.loadEditorMenu"), unregistered.end())
        << "the menus were not registered: the start-up went on without a menu bar";
    EXPECT_EQ(g_log.back(), "step 32");
    EXPECT_EQ(setting("TRAZEL", "Maximized"), "Yes") << "the close ran the destruction, which wrote it";
}

// A failed default font is fatal: it is reported as an error, start-up still runs to its end, the
// window's destruction runs as soon as the loop does, and the program ends with code 1 (it ended
// with 0, a start that could not go on passing for success).
TEST_F(StartupTest, DefaultFontThatFailsIsReportedAndEndsTheProgram)
{
    g_errorReports = 0;
    Ui_SetMessageBoxBackend([](UiWindow*, const char*, const char* caption, uint32_t) {
        g_errorReports += std::string(caption) == "ERROR";
        return kIdOk;
    });

    EXPECT_EQ(start({"-headless"}, recordWithFailingFont), 1);
    EXPECT_EQ(g_errorReports, 1);
    auto at = [](const char* entry) { return std::find(g_log.begin(), g_log.end(), entry) - g_log.begin(); };
    EXPECT_LT(at("font fails"), at("step 30")) << "the remaining steps still run";
    EXPECT_LT(at("step 31"), at("free macro slot")) << "the destruction runs in the loop";
    EXPECT_EQ(at("stop recording"), static_cast<long>(g_log.size())) << "no close request was needed";
    EXPECT_FALSE(Ui_IsWindow(App_MainWindow()));
}

// The defaults file of the base folder gives the first design its settings and layers at
// start-up, as it does for File > New, and nobody is told that it was not read.
TEST_F(StartupTest, StartReadsTheDesignDefaultsFileIntoTheFirstDesign)
{
    std::string text;
    ASSERT_TRUE(Os_ReadFile(Test_DataPath("/designfile/defaults_mm_three_layers.cam").c_str(), text));
    ASSERT_TRUE(Os_WriteFileAtomic((base() + "/trazel.cam").c_str(), text.data(), text.size()));

    std::string errors = startReadingDefaults();
    EXPECT_EQ(errors.find("design-defaults file"), std::string::npos) << errors;
    EXPECT_EQ(g_log, (std::vector<std::string> {"unit 1", "layers 0 7 3", "unmodified"}));
}

// Without a defaults file the built-in set-up is in force: that is normal, not a missing part.
TEST_F(StartupTest, StartWithoutADesignDefaultsFileSaysNothingAboutIt)
{
    std::string errors = startReadingDefaults();
    EXPECT_EQ(errors.find("defaults"), std::string::npos) << errors;
    EXPECT_EQ(g_log.front(), "unit 0");
    EXPECT_EQ(g_log.back(), "unmodified");
}

// A headless start with nothing to do rewrote and synced the settings file once for every setting
// it stored, and again at every later start although nothing had changed: the first start now
// writes the file once, the next leaves it untouched.
TEST_F(StartupTest, StartWithNothingToDoWritesTheSettingsOnceAndThenNotAtAll)
{
    const long first = Pref_FileCounts().writes;
    EXPECT_EQ(start({"-headless"}), 0);
    EXPECT_EQ(Pref_FileCounts().writes - first, 1);
    struct stat before {};
    ASSERT_EQ(stat(settingsFile().c_str(), &before), 0);

    const long second = Pref_FileCounts().writes;
    EXPECT_EQ(start({"-headless"}), 0);
    EXPECT_EQ(Pref_FileCounts().writes - second, 0);
    struct stat after {};
    ASSERT_EQ(stat(settingsFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// The placement is written when the window closes: a moved normal window writes its rectangle.
TEST_F(StartupTest, CloseWritesTheExtentsOfTheNormalWindow)
{
    useSettings("trazel32.ini");
    auto probe = [](int step) {
        if (step == 31) {
            EXPECT_FALSE(Ui_IsZoomed(App_MainWindow()));
            Ui_MoveWindow(App_MainWindow(), 120, 80, 640, 480, false);
        }
    };
    EXPECT_EQ(start({"-headless"}, probe), 0);
    EXPECT_EQ(setting("TRAZEL", "WindowExtents"), "120, 80, 640, 480");
    EXPECT_EQ(setting("TRAZEL", "Maximized"), "No");
}

// A maximized window writes "Maximized" only: the last normal extents stay in the file.
TEST_F(StartupTest, CloseOfAMaximizedWindowKeepsTheLastNormalExtents)
{
    useSettings("maximized.ini");
    auto probe = [](int step) {
        if (step == 31) {
            EXPECT_TRUE(Ui_IsZoomed(App_MainWindow()));
        }
    };
    EXPECT_EQ(start({"-headless"}, probe), 0);
    EXPECT_EQ(setting("TRAZEL", "WindowExtents"), "100, 60, 800, 600");
    EXPECT_EQ(setting("TRAZEL", "Maximized"), "Yes");
}

// Out of memory the user may still save the design: the memory set-up of the start-up wiped the
// emergency save that the File menu had registered, so the program could never save then.
TEST_F(StartupTest, RunningProgramKeepsTheEmergencySave)
{
    static bool everyStep = false;
    auto probe = [](int step) {
        if (step == 31)
            everyStep = Core_Services().saveEmergency.provided() && Core_Services().clearUndoJournals.provided() &&
                        Core_Services().destroyMainWindow.provided();
    };
    EXPECT_EQ(start({"-headless"}, probe), 0);
    EXPECT_TRUE(everyStep);
}

// The catalogue's name tables belong to the run: filled at start-up while the catalogue is open,
// and gone once the program has ended, as the catalogue their texts point into is closed then.
TEST_F(StartupTest, NameTablesLiveOnlyWhileTheProgramRuns)
{
    static std::string during;
    auto probe = [](int step) {
        const AppNameTables* names = App_NameTables();
        if (step == 31 && names && names->fileTypes[0])
            during = names->fileTypes[0];
    };
    EXPECT_EQ(start({"-headless"}, probe), 0);
    EXPECT_EQ(during, "Design");
    EXPECT_EQ(App_NameTables(), nullptr);
}

// The start-up placement read from the settings: rows of saved values and the placement taken.
// The headless screen is 1,280 x 1,024 with a 20-pixel caption, so a full-screen window is
// 1,280 x 1,004 plus frame (4) and menu (20): 1,280 x 1,028, and a top edge must lie below 24.
struct PlacementRow {
    const char* extents;
    const char* maximized;
    int32_t x, y, width, height;
    int isMaximized;
};

TEST_F(StartupTest, SavedPlacementIsTakenOnlyWhenItFitsTheScreen)
{
    const PlacementRow rows[] = {
        {"", "", 0, 0, 1280, 1028, 1},                      // nothing saved: full screen, maximized
        {"100, 60, 800, 600", "No", 100, 60, 800, 600, 0},  // a normal window
        {"100, 0, 800, 600", "no", 0, 0, 1280, 1028, 0},    // top edge 0 would hide the title bar
        {"100, 24, 800, 600", "No", 0, 0, 1280, 1028, 0},   // top must lie below frame and menu
        {"100, 25, 800, 600", "No", 100, 25, 800, 600, 0},
        {"1280, 60, 800, 600", "No", 0, 0, 1280, 1028, 0},  // left of another screen
        {"100, 60, 1281, 600", "No", 0, 0, 1280, 1028, 0},  // wider than the screen
        {"100, 60, 800, 1028", "No", 100, 60, 800, 1028, 0}, // as high as a full-screen window
        {"100, 60", "No", 100, 60, 1280, 1028, 0},          // missing sizes: full-screen size
        {"100, 60, -5, 600", "No", 0, 0, 1280, 1028, 0},    // no window has a negative width
        {"garbage", "No", 0, 0, 1280, 1028, 0},
        {"100, 60, 800, 600", "false", 100, 60, 800, 600, 1}, // only "No" means a normal window
    };
    Pref_InitStartup(kTestProgram);
    for (const PlacementRow& row : rows) {
        Pref_WriteString("TRAZEL", "WindowExtents", row.extents);
        Pref_WriteString("TRAZEL", "Maximized", row.maximized[0] ? row.maximized : nullptr);
        int32_t x = -1, y = -1, width = -1, height = -1;
        int maximized = -1;
        App_LoadWindowExtents(&x, &y, &width, &height, &maximized);
        EXPECT_EQ((std::vector<int32_t> {x, y, width, height, maximized}),
                  (std::vector<int32_t> {row.x, row.y, row.width, row.height, row.isMaximized}))
            << "extents \"" << row.extents << "\", maximized \"" << row.maximized << "\"";
    }
}

} // namespace
