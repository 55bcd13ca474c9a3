#include <string>
#include <vector>

#include "script/script_services.h"
#include "shell/app_menus.h"
#include "shell/app_mru.h"
#include "dialogs/dlg_folder.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "app_test_support.h"
#include "platform/ui/ui_menu.h"
#include "script/mac_play.h"
#include "support/test_paths.h"

namespace {

std::vector<std::string> g_opened;

uint8_t recordOpen(Workspace*, const CmdOpCall& call)
{
    g_opened.push_back(call.text ? call.text : "");
    return 1;
}

// The CAM menu on the main window, the lists registered and forgotten, and design files on disk.
class MruTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Pref_InitStartup(kTestProgram);
        ASSERT_EQ(App_SetEditorMenu(w_, "CAMEdMenu"), 1);
        Mac_ClearRecentMacros();
        Mru_Register();
        Cmd_RegisterOp(10019, recordOpen);
        g_opened.clear();
    }
    void TearDown() override
    {
        Mac_ClearRecentMacros();
        Script_Services().resetAll();
        Cmd_ResetHandlers();
        ShellWindowTest::TearDown();
    }

    std::string file(const char* name)
    {
        std::string path = root_.path() + "/" + name;
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), "x", 1));
        return path;
    }
    // A path as the menu shows it: whole when it is no wider than the sample, else abbreviated.
    std::string shown(const std::string& path)
    {
        char fitted[kMruPathSize];
        Ui_FitPathToSample(main_, path.c_str(), "w:/.../wwwwwwww/wwwwwwww.www", fitted, sizeof fitted);
        return fitted;
    }
    UiMenu* popup(int position) { return Ui_GetSubMenu(Ui_GetMenu(main_), position); }

    // The popup's items from the first recent entry (or separator before "before") to "before".
    std::vector<std::string> entriesBefore(int position, int32_t before)
    {
        UiMenu* menu = popup(position);
        std::vector<std::string> texts;
        int end = 0;
        while (end < Ui_GetMenuItemCount(menu) && Ui_GetMenuItemId(menu, end) != before)
            ++end;
        for (int i = 0; i < end; ++i) {
            int32_t id = Ui_GetMenuItemId(menu, i);
            bool separator = (Ui_GetMenuState(menu, static_cast<uint32_t>(i), kMfByPosition) & kMfSeparator) != 0;
            if (separator && i == end - 1)
                texts.push_back("---");
            if ((id >= kMruDesignFirst && id <= kMruDesignLast) || (id >= kMruMacroFirst && id <= kMruMacroLast)) {
                char text[300];
                Ui_GetMenuString(menu, static_cast<uint32_t>(i), text, sizeof text, kMfByPosition);
                texts.push_back(std::to_string(id) + " " + text);
            }
        }
        return texts;
    }
};

// A listed design whose file is gone drops out at start-up; the rest close up and are renumbered.
TEST_F(MruTest, VanishedFileIsDroppedAndTheRestCloseUp)
{
    std::string a = file("a.cam"), c = file("c.cam");
    Pref_WriteString("MruFiles", "mrupcb1", a.c_str());
    Pref_WriteString("MruFiles", "mrupcb2", (root_.path() + "/gone.cam").c_str());
    Pref_WriteString("MruFiles", "mrupcb3", c.c_str());
    Mru_InitDesigns(w_);
    EXPECT_EQ(Mru_Design(w_, 0), a);
    EXPECT_EQ(Mru_Design(w_, 1), c);
    EXPECT_EQ(Mru_Design(w_, 2), std::string());
    std::vector<std::string> menu = entriesBefore(0, 151);
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0], "910 &1: " + shown(a));
    EXPECT_EQ(menu[1], "911 &2: " + shown(c));
    EXPECT_EQ(menu[2], "---");
    Mru_SaveDesigns(w_);
    EXPECT_EQ(setting("MruFiles", "mrupcb1"), a);
    EXPECT_EQ(setting("MruFiles", "mrupcb2"), c);
    EXPECT_EQ(setting("MruFiles", "mrupcb3"), "<none>");
}

TEST_F(MruTest, AnEmptyListInsertsNoSeparator)
{
    int before = Ui_GetMenuItemCount(popup(0));
    Mru_InitDesigns(w_);
    EXPECT_EQ(Ui_GetMenuItemCount(popup(0)), before);
}

// Choosing the third entry brings it to the top in the list, the menu and the settings file.
TEST_F(MruTest, UsingTheThirdEntryMovesItToTheTop)
{
    std::string a = file("a.cam"), b = file("b.cam"), c = file("c.cam");
    Mru_InitDesigns(w_);
    for (const std::string& p : {c, b, a})
        Mru_AddDesign(w_, p.c_str());
    Mru_AddDesign(w_, c.c_str());
    EXPECT_EQ(entriesBefore(0, 151), (std::vector<std::string> {"910 &1: " + shown(c), "911 &2: " + shown(a), "912 &3: " + shown(b), "---"}));
    EXPECT_EQ(setting("MruFiles", "mrupcb1"), c);
    EXPECT_EQ(setting("MruFiles", "mrupcb2"), a);
    EXPECT_EQ(setting("MruFiles", "mrupcb3"), b);
}

// A design opened before the list was set up joins the stored list instead of replacing it.
TEST_F(MruTest, AddingBeforeSetUpKeepsTheStoredEntries)
{
    std::string a = file("a.cam"), b = file("b.cam");
    Pref_WriteString("MruFiles", "mrupcb1", a.c_str());
    Mru_AddDesign(w_, b.c_str());
    EXPECT_EQ(setting("MruFiles", "mrupcb1"), b);
    EXPECT_EQ(setting("MruFiles", "mrupcb2"), a);
    Mru_InitDesigns(w_);
    EXPECT_EQ(entriesBefore(0, 151).size(), 3u) << "set up once: the entries are not inserted twice";
}

TEST_F(MruTest, TheSeventhDesignDropsTheOldest)
{
    Mru_InitDesigns(w_);
    std::vector<std::string> paths;
    for (const char* name : {"1.cam", "2.cam", "3.cam", "4.cam", "5.cam", "6.cam", "7.cam"}) {
        paths.push_back(file(name));
        Mru_AddDesign(w_, paths.back().c_str());
    }
    EXPECT_EQ(Mru_Design(w_, 0), paths[6]);
    EXPECT_EQ(Mru_Design(w_, 5), paths[1]);
    EXPECT_EQ(setting("MruFiles", "mrupcb6"), paths[1]);
    EXPECT_EQ(entriesBefore(0, 151).size(), 7u) << "six entries and the separator";
}

// The same path in another letter case is one entry, and it keeps the case it was listed with.
TEST_F(MruTest, OtherLetterCaseIsTheSameEntryAndKeepsItsCase)
{
    std::string upper = file("Board.CAM");
    std::string other = file("other.cam");
    Mru_InitDesigns(w_);
    Mru_AddDesign(w_, upper.c_str());
    Mru_AddDesign(w_, other.c_str());
    std::string lower = root_.path() + "/board.cam";
    Mru_AddDesign(w_, lower.c_str());
    EXPECT_EQ(Mru_Design(w_, 0), upper);
    EXPECT_EQ(Mru_Design(w_, 1), other);
    EXPECT_EQ(Mru_Design(w_, 2), std::string());
}

TEST_F(MruTest, OpeningAnEntryRunsFileOpenAndAVanishedOneWarnsAndStays)
{
    std::string a = file("a.cam");
    std::string gone = file("gone.cam");
    Mru_InitDesigns(w_);
    Mru_AddDesign(w_, gone.c_str());
    Mru_AddDesign(w_, a.c_str());
    Cmd_Start(w_, 910);
    EXPECT_EQ(g_opened, std::vector<std::string> {a});
    ASSERT_EQ(std::remove(gone.c_str()), 0);
    UiResponder_AnswerBox(gone.c_str(), kIdOk);
    Cmd_Start(w_, 911);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the warning names the path";
    EXPECT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(Mru_Design(w_, 1), gone);
}

// The Macro menu's entries, the shell's list and the script's list stay one list.
TEST_F(MruTest, PlayedMacrosLeadTheMacroMenuAndTheSettings)
{
    std::string m1 = file("one.mac"), m2 = file("two.mac");
    Pref_WriteString("MacroMruFiles", "mrumacro1", m1.c_str());
    Mru_InitMacros(w_);
    EXPECT_STREQ(Mac_RecentMacro(0), m1.c_str());
    ASSERT_EQ(Mac_NewRequestSlot(w_), 1);
    EXPECT_EQ(Mac_RequestPlay(w_, m2.c_str(), 0, 0, 0), 1);
    EXPECT_EQ(entriesBefore(9, 810), (std::vector<std::string> {"825 &1: " + shown(m2), "826 &2: " + shown(m1), "---"}));
    EXPECT_STREQ(Mac_RecentMacro(1), m1.c_str());
    char out[kMruPathSize];
    EXPECT_EQ(Mru_GetMacro(w_, 826, out, sizeof out), 1);
    EXPECT_EQ(std::string(out), m1);
    EXPECT_EQ(Mru_GetMacro(w_, 827, out, sizeof out), 0);
    EXPECT_EQ(Mru_GetMacro(w_, 910, out, sizeof out), 0);
    EXPECT_EQ(setting("MacroMruFiles", "mrumacro1"), m2);
    // Playing a listed macro again from its own entry: the list is rewritten under the request.
    EXPECT_EQ(Mac_RequestPlay(w_, Mac_RecentMacro(1), 0, 0, 0), 1);
    EXPECT_STREQ(Mac_RecentMacro(0), m1.c_str());
    Mac_FreeRequestSlot(w_);
}

// The macro menu's first recent entry is a play command: starting it requests that macro.
TEST_F(MruTest, TheRecentMacroEntryRequestsItsMacro)
{
    std::string m1 = file("one.mac");
    Pref_WriteString("MacroMruFiles", "mrumacro1", m1.c_str());
    Mru_InitMacros(w_);
    ASSERT_EQ(Mac_NewRequestSlot(w_), 1);
    Mac_RegisterCommands();
    Cmd_Start(w_, kMacCmdRecent1);
    EXPECT_EQ(Mac_RequestCommand(w_), kMacCmdPlay);
    Mac_FreeRequestSlot(w_);
}

} // namespace
