// The menus of a run nobody watches wait until one is needed, then stand as a watched window's:
// the program started whole, watched and unwatched, the same steps made after its start, and
// every item of every editor's menu compared (text with its mnemonic and key label, id, state).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app_test_support.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_registry.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_menu.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "shell/app_menus.h"
#include "shell/app_modules.h"
#include "shell/app_mru.h"

namespace menus_unseen_test {

std::string describeMenu(UiMenu* menu, const std::string& indent)
{
    std::string out;
    const int count = Ui_GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char text[300] = "";
        Ui_GetMenuString(menu, static_cast<uint32_t>(position), text, sizeof text, kMfByPosition);
        const uint32_t state = Ui_GetMenuState(menu, static_cast<uint32_t>(position), kMfByPosition);
        out += indent + std::to_string(Ui_GetMenuItemId(menu, position)) + " \"" + text + "\" state " +
               std::to_string(state) + "\n";
        if (UiMenu* sub = Ui_GetSubMenu(menu, position))
            out += describeMenu(sub, indent + "  ");
    }
    return out;
}

// Which editor's bar the window shows, then every editor's menu.
// The first line where two descriptions differ, for a short failure message.
std::string firstDifference(const std::string& a, const std::string& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const std::size_t line = a.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line == std::string::npos ? 0 : line + 1;
    return "at line " + std::to_string(std::count(a.begin(), a.begin() + static_cast<long>(from), '\n') + 1) + ": \"" +
           a.substr(from, a.find('\n', from) - from) + "\" against \"" + b.substr(from, b.find('\n', from) - from) + "\"";
}

std::string describeMenus()
{
    Workspace* w = App_CurrentWorkspace();
    App_SettleMenus(w);
    UiMenu* shown = Ui_GetMenu(App_MainWindow());
    std::string out;
    for (int mode = 0; mode < kEditorCount; ++mode) {
        UiMenu* menu = App_MenuOfEditor(w, mode);
        out += "editor " + std::to_string(mode) + (menu && menu == shown ? " shown" : "") + "\n" + describeMenu(menu, "  ");
    }
    return out;
}

struct WatchedRun {
    void (*steps)(Workspace*) = nullptr;
    bool unseen = false;
    bool builtBeforeUse = true; // whether the window had a bar when the steps were made
    std::string menus;
    int lastStep = 0;
};
WatchedRun g_run;

void atLoop(int step)
{
    g_run.lastStep = step;
    if (step != 31)
        return;
    Workspace* w = App_CurrentWorkspace();
    if (g_run.steps)
        g_run.steps(w);
    g_run.builtBeforeUse = Ui_GetMenu(App_MainWindow()) != nullptr;
    g_run.menus = describeMenus();
}

class MenusUnseenTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Svc_ResetAllTables();
        Cmd_ResetHandlers();
        App_RegisterProgram();
    }
    void TearDown() override
    {
        Ui_SetUnseen(false);
        AppTest::TearDown();
        Cmd_ResetHandlers();
        Svc_ResetAllTables();
    }

    void start(bool unseen, void (*steps)(Workspace*))
    {
        g_run = WatchedRun {};
        g_run.steps = steps;
        g_run.unseen = unseen;
        Ui_SetUnseen(unseen);
        const char* args[] = {"trazel32", "-headless"};
        testing::internal::CaptureStderr();
        App_Main(AppStart {2, args, kTestProgram, atLoop});
        testing::internal::GetCapturedStderr();
        Ui_SetUnseen(false);
        // The next start finds the window system, the catalogue and the paths as a new process would.
        Ui_Shutdown();
        Ui_InputReset();
        UiResponder_Clear();
        Gdi_Shutdown();
        Msg_CloseCatalog();
        Pref_ResetStartup();
    }

    // A file in the base folder named from the working folder: short enough that a watched
    // window shows it whole too (nobody's menus are measured to shorten their paths).
    std::string file(const char* name)
    {
        EXPECT_TRUE(Os_WriteFileAtomic((base() + "/" + name).c_str(), "x", 1));
        return std::string("base/") + name;
    }
};

std::string g_design; // a file the steps add to the recent designs

TEST_F(MenusUnseenTest, MenusBuiltOnFirstUseStandAsAWatchedWindowsWould)
{
    g_design = file("added.cam");
    const std::string settings = "[MruFiles]\nmrupcb1=" + file("one.cam") + "\nmrupcb2=" + file("two.cam") +
                                 "\n[MacroMruFiles]\nmrumacro1=" + file("keys.mac") + "\n";
    struct Scene {
        const char* name;
        bool recentFiles;
        void (*steps)(Workspace*);
    } scenes[] = {
        {"the start alone", false, nullptr},
        {"recent files kept", true, nullptr},
        {"editors switched, marks, a recent design, the AOI pop-up", true,
         [](Workspace* w) {
             App_SetEditorMenu(w, "PartEdMenu");
             App_CheckMenuItem(w, 102);
             App_DisableEditorMenuItem(w, kEditorCam, 101);
             App_SetEditorMenu(w, "CAMEdMenu");
             App_CheckMenuItem(w, 408);
             App_UncheckMenuItemAll(w, 806);
             Mru_AddDesign(w, g_design.c_str());
             App_AddAoiSubmenu(w);
         }},
        {"other editors' menus freed, one marked meanwhile", false,
         [](Workspace* w) {
             App_EnableEditorMenuItem(w, kEditorNc, 101);
             App_FreeOtherEditorMenus(w);
             App_DisableEditorMenuItem(w, kEditorNc, 102);
         }},
        {"the bar locked and unlocked", true,
         [](Workspace* w) {
             App_SetEditorMenu(w, "NCEdMenu");
             Menu_LockMenuBar(w);
             App_CheckMenuItem(w, 411);
             Menu_UnlockMenuBar(w);
         }},
    };
    for (const Scene& scene : scenes) {
        std::remove(settingsFile().c_str());
        if (scene.recentFiles) {
            ASSERT_TRUE(Os_WriteFileAtomic(settingsFile().c_str(), settings.data(), settings.size()));
        }
        start(false, scene.steps);
        const std::string watched = g_run.menus;
        ASSERT_FALSE(watched.empty()) << scene.name;
        EXPECT_TRUE(g_run.builtBeforeUse) << scene.name;

        std::remove(settingsFile().c_str());
        if (scene.recentFiles) {
            ASSERT_TRUE(Os_WriteFileAtomic(settingsFile().c_str(), settings.data(), settings.size()));
        }
        start(true, scene.steps);
        const bool locks = std::string(scene.name).find("locked") != std::string::npos;
        EXPECT_EQ(g_run.lastStep, 32) << scene.name;
        EXPECT_EQ(g_run.builtBeforeUse, locks) << scene.name << ": only the lock needs the bar";
        EXPECT_TRUE(g_run.menus == watched) << scene.name << " " << firstDifference(g_run.menus, watched);
    }
}

// A run that keeps changing menus nobody needs builds them past a bound, and goes on as built.
TEST_F(MenusUnseenTest, ManyWaitingChangesBuildTheMenus)
{
    start(true, [](Workspace* w) {
        for (int i = 0; i < 300; ++i)
            App_SetEditorMenu(w, i % 2 ? "CAMEdMenu" : "PartEdMenu");
    });
    EXPECT_TRUE(g_run.builtBeforeUse);
    const std::string unseen = g_run.menus;
    start(false, [](Workspace* w) {
        for (int i = 0; i < 300; ++i)
            App_SetEditorMenu(w, i % 2 ? "CAMEdMenu" : "PartEdMenu");
    });
    EXPECT_TRUE(unseen == g_run.menus) << firstDifference(unseen, g_run.menus);
}

} // namespace menus_unseen_test
