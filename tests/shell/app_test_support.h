#pragma once
// A fixture for the shell's tests: a private base folder (the settings file lives there) and
// working folder, the test clock, the headless window system, and a clean shell afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/ui/ui_services.h"
#include "shell/app_main.h"
#include "shell/app_services.h"
#include "shell/app_window.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "display/disp_flash.h"
#include "picking/cur_cursor.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "support/design_fixture.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

// The program file the tests start from: the build's program folder, which holds trazel.msg.
inline const std::string kTestProgramPath = Test_BinPath("/trazel32");
inline const char* const kTestProgram = kTestProgramPath.c_str();

class AppTest : public testing::Test {
protected:
    void SetUp() override
    {
        Path_GetCurrentDir(savedCwd_);
        if (const char* env = getenv(kPrefEnvironment))
            savedEnv_ = env, hadEnv_ = true;
        ASSERT_EQ(Path_MakeDirectory(base().c_str()), 1);
        ASSERT_EQ(chdir(root_.path().c_str()), 0);
        setenv(kPrefEnvironment, base().c_str(), 1);
        Clock_SetTest(1700000000, 0);
        Disp_RegisterFlashCache(); // the flash bitmaps kept on the apertures are freed with them
    }

    void TearDown() override
    {
        Svc_ForgetReports();
        App_ShellServices().resetAll();
        Ui_Shutdown();
        Ui_Services().resetAll();
        Ui_SetMessageBoxBackend(nullptr);
        Ui_InputReset();
        UiResponder_Clear();
        Gdi_Shutdown();
        Msg_CloseCatalog();
        Pref_ResetStartup();
        Clock_UseSystem();
        ASSERT_EQ(chdir(savedCwd_), 0);
        if (hadEnv_)
            setenv(kPrefEnvironment, savedEnv_.c_str(), 1);
        else
            unsetenv(kPrefEnvironment);
    }

    std::string base() const { return root_.path() + "/base"; }
    std::string settingsFile() const { return base() + "/trazel32.ini"; }

    // Copies a fixture of tests/data/app into the base folder as the settings file.
    void useSettings(const char* fixture)
    {
        std::string text;
        ASSERT_TRUE(Os_ReadFile((Test_DataPath("/shell/") + fixture).c_str(), text));
        ASSERT_TRUE(Os_WriteFileAtomic(settingsFile().c_str(), text.data(), text.size()));
    }

    // The settings as the program sees them (after Pref_InitStartup).
    static std::string setting(const char* section, const char* key)
    {
        char value[256];
        Pref_ReadString(section, key, "<none>", value, sizeof value);
        return value;
    }

    TempDir root_;
    char savedCwd_[kPathMax] = {};
    std::string savedEnv_;
    bool hadEnv_ = false;
};

// The shell's main window on the headless backend with a workspace and its design container,
// without the rest of start-up.
class ShellWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(App_RegisterMainClass());
        main_ = Ui_CreateWindow(kAppMainClass, "", kWsOverlappedWindow | kWsVisible, 0, 0, 800, 600, nullptr, 0, nullptr);
        ASSERT_NE(main_, nullptr);
        w_ = Ws_Create(main_, nullptr, nullptr, 0, 0xFFFFFF);
        Ws_CreateDesignData(w_);
        Ui_SetWindowData(main_, 0, reinterpret_cast<intptr_t>(w_));
        Ui_SetFocus(main_);
        pump();
    }

    void TearDown() override
    {
        Ui_DestroyWindow(main_);
        App_FreeShellState(w_);
        Ws_Destroy(w_);
        AppTest::TearDown();
    }

    void pump() { App_PumpMessages(w_); }

    UiWindow* main_ = nullptr;
    Workspace* w_ = nullptr;
};


// Builds the fixture design (tests/support/design_fixture.h) in a new main window of the shell:
// the window shows the fixture's workspace. Null when the window cannot be made.
inline UiWindow* App_TestFixtureWindow(FixtureDesign* design)
{
    if (!App_RegisterMainClass())
        return nullptr;
    UiWindow* main = Ui_CreateWindow(kAppMainClass, "", kWsOverlappedWindow | kWsVisible, 0, 0, 800, 600, nullptr, 0, nullptr);
    if (!main)
        return nullptr;
    Fixture_Build(design);
    design->w->window->mainWindow = main;
    Ui_SetWindowData(main, 0, reinterpret_cast<intptr_t>(design->w));
    return main;
}
