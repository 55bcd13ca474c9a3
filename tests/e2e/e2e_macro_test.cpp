// End-to-end runs through macros: a session of commands and operations travels the command road
// while it is recorded; the macro file must equal its golden file (apart from the dated second
// line), and replaying it must record the same lines again and leave the same design and settings.
// The headless workstation then plays the recorded macro from its command line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "script/script_services.h"
#include "shell/app_main.h"
#include "shell/app_road.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/units_display.h"
#include "model/workspace.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/mac_play.h"
#include "script/mac_record.h"
#include "support/program_registration.h"
#include "support/design_dump.h"
#include "support/macro_text.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

constexpr int32_t kCmdZoomOut = 402;

int answerQuietly(UiWindow*, const char*, const char*, uint32_t type) { return Ui_MessageBoxDefaultAnswer(type); }

void provideStamp()
{
    Script_Services().editorTitle = [](Workspace*) { return "CAM Editor"; };
    Script_Services().versionText = [] { return "7.5"; };
    Script_Services().buildNumber = [] { return 195; };
}

std::vector<std::string> linesOf(const std::string& text) { return MacroText_Lines(text); }

// Every line but the dated second one.
std::vector<std::string> undated(const std::string& text)
{
    std::vector<std::string> lines = linesOf(text);
    if (lines.size() > 1)
        lines.erase(lines.begin() + 1);
    return lines;
}

std::vector<std::string> statements(const std::string& text) { return MacroText_Statements(text); }

std::string readFile(const std::string& path)
{
    std::string text;
    Os_ReadFile(path.c_str(), text);
    return text;
}

// The state a replay must reproduce: the design dump, the display unit and precision, and the
// CAM editor's view.
std::string stateOf(Workspace* w)
{
    const WsView& v = *w->view;
    return Dump_Design(w) + "unit " + std::to_string(w->settings->unit) + " precision " +
           std::to_string(w->settings->precision) + "\nview " + std::to_string(v.centre[kEditorCam].x) + "," +
           std::to_string(v.centre[kEditorCam].y) + " " + std::to_string(v.worldSize[kEditorCam].x) + "," +
           std::to_string(v.worldSize[kEditorCam].y) + "\n";
}

class MacroSession : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Clock_SetTest(1700000000, 0);
        Ui_SetMessageBoxBackend(answerQuietly);
        E2e_RegisterProgram();
        provideStamp();
        Cmd_ResetNotImplementedCount();
    }
    void TearDown() override
    {
        for (Workspace* w : workspaces_) {
            App_FreeShellState(w);
            Ws_Destroy(w);
        }
        Mac_ResetRecorder();
        Mac_RemoveRecorder();
        Script_Services().resetAll();
        E2e_UnregisterProgram();
        Cmd_ResetRoad();
        Ui_SetMessageBoxBackend(nullptr);
        Clock_UseSystem();
        Msg_CloseCatalog();
    }

    Workspace* newWorkspace()
    {
        Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0x000000u, 0xFFFFFFu);
        Ws_CreateDesignData(w);
        Bas_OptionsOf(w)->errorFolder = dir_.path();
        // The editor-state lines replay statements of subsystems not built yet; these sessions
        // start without them.
        w->command->macroSwitch808 = 0;
        workspaces_.push_back(w);
        return w;
    }

    // A user's session on the road: unit and precision changes, a comment, and the events a
    // command receives.
    static void session(Workspace* w)
    {
        Cmd_RunOp(w, kOpSetUnit, kUnitInch, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, kOpSetResolution, 10000, 0, 0, 0, 0, nullptr);
        Mac_RecordText(w, "units for the board outline");
        Cmd_SendEvent(w, 15875000, 6350000, kCmdEventPoint);
        Cmd_SendEvent(w, 0, 0, kCmdEventBack);
        Cmd_RunOp(w, kOpSetUnit, kUnitMm, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, kOpSetResolution, 1000, 0, 0, 0, 0, nullptr);
        Cmd_SendEvent(w, 1000000, -500000, kCmdEventPoint);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    }

    // Zooming through the view commands of the road: a window by two points, a zoom out at a point
    // in the middle of it (the transparent zoom suspends the window command, which resumes after
    // it), and the end of the window command.
    static void viewSession(Workspace* w)
    {
        Cmd_RunOp(w, kOpSetUnit, kUnitMm, 0, 0, 0, 0, nullptr);
        Cmd_Start(w, kCmdZoomWindow);
        Cmd_SendEvent(w, -2500000, -1000000, kCmdEventPoint);
        Cmd_SendEvent(w, 7500000, 4000000, kCmdEventPoint);
        Cmd_Start(w, kCmdZoomOut);
        Cmd_SendEvent(w, 1000000, 1000000, kCmdEventPoint);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    }

    std::string record(Workspace* w, const std::string& name, void (*actions)(Workspace*))
    {
        std::string path = dir_.file(name);
        EXPECT_EQ(Mac_OpenRecording(w, path.c_str()), 1);
        actions(w);
        Mac_CloseRecording(w);
        return path;
    }

    TempDir dir_;
    std::vector<Workspace*> workspaces_;
};

// The macro of a session is exactly its golden file; a fault in any line format, the CR LF line
// ends or the order of journal and action shows as a line difference.
TEST_F(MacroSession, RecordedSessionEqualsItsGoldenFile)
{
    Workspace* w = newWorkspace();
    std::string recorded = readFile(record(w, "session.mac", session));
    std::string golden = readFile(Test_DataPath("/e2e/units_session.mac"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(undated(recorded), undated(golden));
    EXPECT_NE(recorded.find("\r\n"), std::string::npos);
    EXPECT_EQ(linesOf(recorded)[1].rfind("' CAM Editor V7.5 (Build 195) Date:  ", 0), 0u);
}

// Replaying the macro in a fresh program state, while recording again, gives the same statements
// and the same design and settings as the session that recorded it.
TEST_F(MacroSession, ReplayRecordsTheSameLinesAndReachesTheSameState)
{
    Workspace* first = newWorkspace();
    static std::string macro;
    macro = record(first, "session.mac", session);
    Workspace* second = newWorkspace();
    ASSERT_NE(stateOf(first), stateOf(second)) << "the session must change something to compare";
    std::string again = record(second, "replay.mac", [](Workspace* w) {
        Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
    });
    EXPECT_EQ(Bas_LastError(second), -1);
    EXPECT_EQ(statements(readFile(again)), statements(readFile(macro)));
    EXPECT_EQ(statements(readFile(macro)).size(), 8u);
    EXPECT_EQ(stateOf(second), stateOf(first));
    EXPECT_EQ(Cmd_NotImplementedCount(), 0) << "the session uses only operations that are built";
}

// A session of interactive view commands records their starts and points, and its replay leaves
// the view where the session left it.
TEST_F(MacroSession, ViewCommandSessionReplaysToTheSameView)
{
    Workspace* first = newWorkspace();
    static std::string macro;
    macro = record(first, "view.mac", viewSession);
    EXPECT_EQ(first->command->commandId, 0) << "the session ends every command it started";
    std::string golden = readFile(Test_DataPath("/e2e/view_session.mac"));
    EXPECT_EQ(undated(readFile(macro)), undated(golden));
    Workspace* second = newWorkspace();
    ASSERT_NE(stateOf(first), stateOf(second));
    std::string again = record(second, "replay.mac", [](Workspace* w) {
        Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
    });
    EXPECT_EQ(Bas_LastError(second), -1);
    EXPECT_EQ(statements(readFile(again)), statements(readFile(macro)));
    EXPECT_EQ(stateOf(second), stateOf(first));
}

// Two designs of one program each play their macro: the script error of one and a stop request
// sent to the other stay with their own workspace, and neither run leaves the other busy.
TEST_F(MacroSession, TwoWorkspacesKeepTheirRunsApart)
{
    Workspace* a = newWorkspace();
    Workspace* b = newWorkspace();
    const std::string bad = dir_.file("bad.mac");
    const std::string good = dir_.file("good.mac");
    const std::string badText = "x = 1\ny = x / 0\n";
    const std::string goodText = "x = 1\n";
    ASSERT_TRUE(Os_WriteFileAtomic(bad.c_str(), badText.data(), badText.size()));
    ASSERT_TRUE(Os_WriteFileAtomic(good.c_str(), goodText.data(), goodText.size()));
    Bas_RunMacro(a, bad.c_str(), 0, 0, 0, 0);
    Bas_SetStopRequest(a); // nothing runs in a: nothing to stop, in a or in b
    Bas_RunMacro(b, good.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(a), 66);
    EXPECT_EQ(Bas_LastError(b), -1);
    EXPECT_EQ(b->command->done, 1) << "b's run was not aborted";
    EXPECT_EQ(Bas_IsRunning(a) + Bas_IsRunning(b), 0);
    EXPECT_EQ(a->command->busy + b->command->busy, 0);
    Bas_RunMacro(a, good.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(a), -1) << "each outermost run starts without an error";
}

// The Macro menu on the road: Record asks for a file and records until Stop; Play asks for a file
// and queues it, and the queued request replays it.
TEST_F(MacroSession, MenuRecordStopAndPlayTravelTheRoad)
{
    static std::string chosen;
    SvcTable::Saved saved = Script_Services().save();
    Script_Services().chooseMacroFile = [](Workspace*, int, char* out, int size) {
        Str_CopyN(out, chosen.c_str(), size);
        return 1;
    };
    Workspace* first = newWorkspace();
    chosen = dir_.file("menu.mac");
    Cmd_Start(first, kMacCmdRecord);
    EXPECT_EQ(Mac_IsRecording(), 1);
    session(first);
    Cmd_Start(first, kMacCmdStop);
    EXPECT_EQ(Mac_IsRecording(), 0);
    EXPECT_EQ(statements(readFile(chosen)),
              statements(readFile(Test_DataPath("/e2e/units_session.mac"))));

    Workspace* second = newWorkspace();
    ASSERT_EQ(Mac_NewRequestSlot(second), 1);
    Cmd_Start(second, kMacCmdPlay);
    EXPECT_EQ(Mac_RequestCommand(second), kMacCmdPlay) << "Play only queues the macro";
    EXPECT_NE(stateOf(second), stateOf(first));
    Mac_RunRequest(second);
    EXPECT_EQ(stateOf(second), stateOf(first));
    EXPECT_EQ(second->command->commandId, 0) << "the played macro ends the Play command";
    Mac_FreeRequestSlot(second);
    Script_Services().restore(saved);
}

// Runs the headless workstation on the macro with its settings in `base`; its exit status.
int runHeadless(const std::string& driverPath, const std::string& base, const std::string& stdoutPath)
{
    const char* saved = getenv(kPrefEnvironment);
    std::string savedValue = saved ? saved : "";
    setenv(kPrefEnvironment, base.c_str(), 1);
    const std::string program = Test_BinPath("/trazel32");
    const char* argv[] = {program.c_str(), "-headless", "-M", driverPath.c_str(), nullptr};
    std::string folder = stdoutPath.substr(0, stdoutPath.rfind('/'));
    int status = Os_RunProgram(argv, folder.c_str(), stdoutPath.c_str());
    if (saved)
        setenv(kPrefEnvironment, savedValue.c_str(), 1);
    else
        unsetenv(kPrefEnvironment);
    return status;
}

// The headless workstation plays a macro named on its command line and ends: the played macro
// plays the recorded session and writes the unit and precision it left.
TEST_F(MacroSession, HeadlessProgramPlaysTheRecordedSessionFromItsCommandLine)
{
    std::string session = dir_.file("session.mac");
    ASSERT_TRUE(Path_CopyFile(Test_DataPath("/e2e/units_session.mac").c_str(), session.c_str()));
    std::string out = dir_.file("state.txt");
    std::string driver = "MACRO_PLAY \"" + session + "\"\r\nOPEN \"" + out +
                         "\" FOR OUTPUT AS #1\r\nPRINT #1, units!; \" \"; precision!\r\nCLOSE #1\r\n";
    std::string driverPath = dir_.file("driver.mac");
    ASSERT_TRUE(Os_WriteFileAtomic(driverPath.c_str(), driver.data(), driver.size()));
    std::string base = dir_.file("base");
    ASSERT_EQ(Path_MakeDirectory(base.c_str()), 1);
    int status = runHeadless(driverPath, base, dir_.file("stdout.txt"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(out), "1 1000\n");
}

// The headless workstation prints a macro's LPRINT output as a PDF beside its settings (no
// printer set up): pdftotext reads the lines back, the tab as eight blanks, a form feed's page.
TEST_F(MacroSession, HeadlessProgramPrintsLprintToAPdf)
{
    if (!Path_FindProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils, tools/install-deps.sh) is not installed";
    std::string driver = "LPRINT \"Hello from a macro\"\r\nLPRINT \"a\" + CHR$(9) + \"b\";\r\nLPRINT \"c\"\r\n"
                         "LPRINT CHR$(12) + \"next page\"\r\n";
    std::string driverPath = dir_.file("print.mac");
    ASSERT_TRUE(Os_WriteFileAtomic(driverPath.c_str(), driver.data(), driver.size()));
    std::string base = dir_.file("base");
    ASSERT_EQ(Path_MakeDirectory(base.c_str()), 1);
    int status = runHeadless(driverPath, base, dir_.file("stdout.txt"));
    EXPECT_EQ(status, 0);
    std::string pdf = base + "/lprint.pdf";
    ASSERT_TRUE(Path_Exists(pdf.c_str())) << readFile(dir_.file("stdout.txt"));
    std::string text = dir_.file("lprint.txt");
    const char* const convert[] = {"pdftotext", "-layout", pdf.c_str(), text.c_str(), nullptr};
    ASSERT_EQ(Os_RunProgram(convert, nullptr, nullptr), 0);
    std::string printed = readFile(text);
    EXPECT_NE(printed.find("Hello from a macro\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("a        bc\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\fnext page"), std::string::npos) << printed;
}

} // namespace
