#pragma once
// A script run in a private folder: the script text is written there as a file and run; the texts
// of the boxes it shows and the error it raised are collected. The script's message box and its
// box with "Show this message again" are shown as system boxes here, so that their texts are seen:
// they are answered by the responder when a test queued answers for them, otherwise at once with
// their default button (without the responder's note on standard error).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "journal/undo_journal.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"
#include "script/internal/bas_state.h"
#include "script/internal/mac_run_state.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "script/bas_run.h"
#include "script/script_services.h"
#include "support/test_paths.h"

// A workspace with the blocks the interpreter touches: settings (user unit mil), command state,
// view and no windows.
struct TestWorkspace {
    TestWorkspace()
    {
        w.settings = &settings;
        w.command = &command;
        w.view = &view;
        w.window = &window;
        w.interactive = 1;
        settings.unit = 0;
        settings.precision = 10000;
    }
    // A workspace outside Ws_Create: the records its runs made on first use are freed here.
    ~TestWorkspace()
    {
        Core_FreeRecords(&w);
        Undo_FreeState(&w);
    }
    TestWorkspace(const TestWorkspace&) = delete;
    TestWorkspace& operator=(const TestWorkspace&) = delete;
    Workspace w {};
    WsSettings settings {};
    WsCommandState command {};
    WsView view {};
    WsWindowBlock window {};
};

struct ScriptBox {
    std::string caption;
    std::string text;
    uint32_t type;
};

struct ScriptRun {
    int rc = 0;       // Bas_RunFile: 0 ran, 1 not loaded
    int aborted = 0;
    int error = -1;   // the run's last error
    std::string out;  // the PRINT boxes' texts, each followed by '|'
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        char dir[kPathMax];
        ASSERT_TRUE(Os_MakeTempDir(nullptr, "trazel_script_test_", dir, sizeof dir));
        folder_ = dir;
        current() = this;
        Ui_SetMessageBoxBackend(captureBox);
        UiResponder_Clear();
        Script_Services().messageBox = systemScriptBox;
        Script_Services().noteBox = systemNoteBox;
        options_.errorFolder = folder_;
        options_.sandbox = 0;
        options_.stepLimit = 200000; // a fault that loops for ever fails the test instead of hanging it
    }

    void TearDown() override
    {
        Ui_SetMessageBoxBackend(nullptr);
        Script_Services().resetAll();
        UiResponder_Clear();
        Clock_UseSystem();
        Os_RemoveTree(folder_.c_str());
        current() = nullptr;
        Gdi_Shutdown(); // the fonts a box or notice measured its text with
    }

    // Writes a file of the private folder; returns its path.
    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = folder_ + "/" + name;
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        return path;
    }

    std::string read(const std::string& name)
    {
        std::string text;
        Os_ReadFile((folder_ + "/" + name).c_str(), text);
        return text;
    }

    ScriptRun runFile(const std::string& path, Workspace* w = nullptr)
    {
        boxes_.clear();
        ScriptRun run;
        BasRun basRun = newRun(w);
        run.rc = Bas_RunFile(&basRun, path.c_str(), 0, 0, 0, &run.aborted, 0);
        run.error = basRun.lastError;
        for (const ScriptBox& box : boxes_) {
            if (box.caption == Msg_GetText(557, 1))
                run.out += box.text + "|";
        }
        return run;
    }

    ScriptRun run(const std::string& source, Workspace* w = nullptr) { return runFile(write("main.mac", source), w); }

    // A run under the test's options, of the workspace or of none.
    BasRun newRun(Workspace* w = nullptr) const
    {
        BasRun run;
        run.w = w;
        run.options = options_;
        return run;
    }

    // The workspace with the test's options for the runs it plays itself.
    Workspace* ready(TestWorkspace& ws) const
    {
        *Bas_OptionsOf(&ws.w) = options_;
        return &ws.w;
    }

    static ScriptTest*& current()
    {
        static ScriptTest* test = nullptr;
        return test;
    }

    static int captureBox(UiWindow*, const char* text, const char* caption, uint32_t type)
    {
        current()->boxes_.push_back(ScriptBox {caption ? caption : "", text ? text : "", type});
        return UiResponder_Pending() > 0 ? 0 : Ui_MessageBoxDefaultAnswer(type);
    }

    // A visible main window for the workspace (destroy it at the end of the test).
    static UiWindow* makeMainWindow(TestWorkspace* ws)
    {
        UiClass mainClass {"ScriptTestMain", [](UiWindow* wnd, uint32_t m, UiWParam wp, UiLParam lp) {
                               return Ui_DefWindowProc(wnd, m, wp, lp);
                           }, 0, 0, 0x000000u};
        Ui_RegisterClass(&mainClass); // fails harmlessly when it is there from an earlier test
        ws->window.mainWindow = Ui_CreateWindow("ScriptTestMain", "Main", kWsOverlappedWindow | kWsVisible, 0, 0, 400,
                                                300, nullptr, 0, nullptr);
        return ws->window.mainWindow;
    }

    static UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

    // The script box as a system box: a box closed without one of its buttons was left with
    // Escape and answers as the script box would.
    static int systemScriptBox(Workspace* w, const char* text, const char* caption, uint32_t type, int* escaped)
    {
        int answer = Ui_SystemMessageBox(ownerOf(w), text, caption, type);
        int buttons[3] = {};
        int count = Ui_MessageBoxButtons(type, buttons);
        *escaped = std::find(buttons, buttons + count, answer) == buttons + count ? 1 : 0;
        if (!*escaped)
            return answer;
        uint32_t set = type & 0x0F;
        int escape = count == 1 ? 0 : (set == kMbAbortRetryIgnore || set == kMbYesNoCancel) ? 2 : 1;
        return buttons[std::min(escape, count - 1)];
    }

    // The system box without the check box, which stays ticked.
    static int systemNoteBox(Workspace* w, const char* text, const char* caption, uint32_t type, int*)
    {
        return Ui_SystemMessageBox(ownerOf(w), text, caption, type);
    }

    std::string folder_;
    BasOptions options_;
    std::vector<ScriptBox> boxes_;
};
