#pragma once
// A fixture for the File menu's tests: the shell's window and workspace with the catalogue, the
// design file's records, the File menu, file types and Paths set-up registered, message boxes
// recorded and answered from a queue, and helpers for design files in a private folder.
#include <deque>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "shell/app_file_menu.h"
#include "shell/app_filetypes.h"
#include "shell/app_mru.h"
#include "shell/app_paths.h"
#include "shell/app_prefs.h"
#include "core/bak_backup.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "app_test_support.h"
#include "designfile/dsn_file.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "ncdata/nc_data.h"
#include "support/test_paths.h"

struct RecordedBox {
    std::string text;
    std::string caption;
    uint32_t type;
};

class FileMenuTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        Ap_RegisterModule(); // before the workspace, so that it gets its D-code table
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Pref_InitStartup(kTestProgram);
        Dsn_RegisterServices();
        NcData_RegisterServices();
        Bak_ResetForTests();
        Fext_ResetForTests();
        PathDlg_ResetForTests();
        AppPref_Register();
        File_Register();
        Fext_Register();
        PathDlg_Register();
        w_->interactive = 1;
        boxes().clear();
        answers().clear();
        Ui_SetMessageBoxBackend(recordBox);
    }

    void TearDown() override
    {
        Bak_ResetForTests();
        Fext_ResetForTests();
        PathDlg_ResetForTests();
        Cmd_ResetHandlers();
        ShellWindowTest::TearDown();
        Model_Services().resetAll();
        Ws_ClearRegistry();
    }

    static std::vector<RecordedBox>& boxes()
    {
        static std::vector<RecordedBox> all;
        return all;
    }
    static std::deque<int>& answers()
    {
        static std::deque<int> queue;
        return queue;
    }
    static int recordBox(UiWindow*, const char* text, const char* caption, uint32_t type)
    {
        boxes().push_back({text ? text : "", caption ? caption : "", type});
        if (answers().empty())
            return Ui_MessageBoxDefaultAnswer(type);
        int answer = answers().front();
        answers().pop_front();
        return answer;
    }
    static bool boxWithCaption(const char* caption)
    {
        for (const RecordedBox& b : boxes())
            if (b.caption == caption)
                return true;
        return false;
    }

    std::string file(const std::string& name) const { return root_.path() + "/" + name; }
    static std::string read(const std::string& path)
    {
        std::string text;
        return Os_ReadFile(path.c_str(), text) ? text : "<missing>";
    }
    static void write(const std::string& path, const std::string& text)
    {
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size())) << path;
    }
    // A fixture design copied into the private folder; the copy's path.
    std::string copyDesign(const char* fixture, const std::string& name)
    {
        std::string path = file(name);
        std::string text = read(Test_DataPath("/designfile/") + fixture);
        EXPECT_NE(text, "<missing>");
        write(path, text);
        return path;
    }
    bool anyModified() const
    {
        for (int editor = 0; editor < kEditorCount; ++editor)
            if (App_IsModified(w_, editor))
                return true;
        return false;
    }
};
