// Macro assignments: function keys and menu macros in the settings file, the one-time import of
// the older assignment file, and running a function key.
#include <stdlib.h>

#include "core/pref_settings.h"
#include "script/mac_assign.h"
#include "script/mac_play.h"
#include "script/mac_record.h"
#include "script_fixture.h"

namespace {

// Each test runs in the fixture's own folder: the settings variable points there, a test writes
// its files there, loads or sets assignments, and reads them back through lookups by key index.
// The assignment lists are not held by the fixture, so they are cleared both before and after a
// test. The environment is put back before the base class tears down.
class AssignTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The value is copied into a string because setenv may invalidate the pointer from getenv.
        // hadEnv_ keeps an unset variable apart from one set to an empty text, so that TearDown
        // can unset it again.
        const char* env = getenv(kPrefEnvironment);
        hadEnv_ = env != nullptr;
        savedEnv_ = env ? env : "";
        setenv(kPrefEnvironment, folder_.c_str(), 1);
        Pref_InitStartup((folder_ + "/trazel32").c_str());
        FKey_Clear();
        Mac_ClearMenuMacros();
    }
    void TearDown() override
    {
        FKey_Clear();
        Mac_ClearMenuMacros();
        Mac_ResetRecorder();
        // Called for every test, although only the function key request test makes a slot.
        Mac_FreeRequestSlot(&ws_.w);
        Pref_ResetStartup();
        if (hadEnv_)
            setenv(kPrefEnvironment, savedEnv_.c_str(), 1);
        else
            unsetenv(kPrefEnvironment);
        ScriptTest::TearDown();
    }

    void settings(const std::string& text) { write("trazel32.ini", text); }

    TestWorkspace ws_;
    bool hadEnv_ = false;
    std::string savedEnv_;
};

TEST_F(AssignTest, SettingsValuesBecomeAssignments)
{
    std::string macro = write("keys.mac", "' nothing\n");
    // Key indexes run in groups of twelve, plain, Shift, then Ctrl: F2 is 1, ShiftF1 is 12 and
    // CtrlF5 is 24 + 4 = 28. The blanks around the first value must not end up in the name.
    settings("[MacroFKeys]\nCtrlF5=  IDM_(412),File|Open,extra  \nF2=" + macro + "\nF3=" + folder_ +
             "/missing.mac\nShiftF1=keys.mac\n");
    Mac_LoadAssignments(&ws_.w);
    FKeyAssign a;
    ASSERT_EQ(FKey_Lookup(kFKeyLive, 28, &a), 1);
    EXPECT_EQ(a.kind, kFKeyMenuCommand);
    EXPECT_EQ(a.commandId, 412);
    EXPECT_EQ(a.name, "File|Open") << "the name ends at its first comma";
    ASSERT_EQ(FKey_Lookup(kFKeyLive, 1, &a), 1);
    EXPECT_EQ(a.path, macro);
    EXPECT_EQ(FKey_Lookup(kFKeyLive, 2, &a), 0) << "a missing macro file is dropped";
    ASSERT_EQ(FKey_Lookup(kFKeyLive, 12, &a), 1) << "a bare name is sought in the program folder";
    EXPECT_EQ(a.path, folder_ + "/keys.mac");
}

TEST_F(AssignTest, SavedAssignmentsReadBackTheSame)
{
    std::string macro = write("m.mac", "' m\n");
    FKey_Set(kFKeyLive, 0, kFKeyMacro, macro.c_str(), 0, "");
    FKey_Set(kFKeyLive, 35, kFKeyMenuCommand, "", 404, "View|Window");
    FKey_Set(kFKeyLive, 5, kFKeyMenuCommand, "", 0, "no command");
    Mac_AddMenuMacroEdit("Mine", macro.c_str());
    Mac_RebuildMacroMenus(&ws_.w);
    Mac_SaveAssignments();
    // With both lists emptied, whatever the lookups find after the load must come from the saved
    // settings.
    FKey_Clear();
    Mac_ClearMenuMacros();
    Mac_LoadAssignments(&ws_.w);
    FKeyAssign a;
    ASSERT_EQ(FKey_Lookup(kFKeyLive, 0, &a), 1);
    EXPECT_EQ(a.path, macro);
    ASSERT_EQ(FKey_Lookup(kFKeyLive, 35, &a), 1);
    EXPECT_EQ(a.commandId, 404);
    EXPECT_EQ(a.name, "View|Window");
    EXPECT_EQ(FKey_Lookup(kFKeyLive, 5, &a), 0) << "a menu command without an id is not saved";
    ASSERT_EQ(Mac_MenuMacroCount(), 1);
    EXPECT_STREQ(Mac_MenuMacroText(0), "Mine");
    EXPECT_STREQ(Mac_MenuMacroPath(0), macro.c_str());
}

TEST_F(AssignTest, OlderAssignmentFileIsImportedOnce)
{
    write("a.mac", "' a\n");
    write("b.mac", "' b\n");
    // Keys are pairs of index and file, menu macros pairs of a text line and a path line, with
    // mixed line ends on purpose. Gone is dropped because its file is missing; Last has an
    // existing file but follows the empty line, so only First remains.
    write("assign.mac", "*fkeys 3 a.mac 40 a.mac 4 gone.mac\n*menu\r\nFirst\r\nb.mac\r\nGone\r\ngone.mac\r\n"
                        "\r\nLast\nb.mac\n");
    Mac_LoadAssignments(&ws_.w);
    EXPECT_FALSE(Path_Exists((folder_ + "/assign.mac").c_str()));
    FKeyAssign a;
    ASSERT_EQ(FKey_Lookup(kFKeyLive, 3, &a), 1);
    EXPECT_EQ(a.path, folder_ + "/a.mac");
    EXPECT_EQ(FKey_Lookup(kFKeyLive, 4, &a), 0);
    ASSERT_EQ(Mac_MenuMacroCount(), 1) << "reading stops at the empty text line";
    EXPECT_STREQ(Mac_MenuMacroText(0), "First");
    // The old file no longer exists here, so this second load can find key 3 and the menu macro
    // only in the settings.
    FKey_Clear();
    Mac_ClearMenuMacros();
    Mac_LoadAssignments(&ws_.w);
    EXPECT_EQ(FKey_Lookup(kFKeyLive, 3, &a), 1) << "the import stands in the settings file";
    EXPECT_EQ(Mac_MenuMacroCount(), 1);
}

TEST_F(AssignTest, EditsCommitOrDrop)
{
    // x.mac is never written: setting a key does not check the file, unlike loading.
    FKey_Set(kFKeyLive, 1, kFKeyMacro, "x.mac", 0, "");
    FKey_BeginEdits();
    FKey_Remove(kFKeyEdit, 1);
    // The temporary string dies at the end of this statement, so the list must keep its own copy,
    // cut from 100 characters to kFKeyNameMax.
    FKey_Set(kFKeyEdit, 2, kFKeyMenuCommand, "", 7, std::string(100, 'n').c_str());
    FKeyAssign a;
    EXPECT_EQ(FKey_Lookup(kFKeyLive, 1, &a), 1) << "the live list is untouched while editing";
    FKey_CommitEdits();
    EXPECT_EQ(FKey_Lookup(kFKeyLive, 1, &a), 0);
    ASSERT_EQ(FKey_Lookup(kFKeyLive, 2, &a), 1);
    EXPECT_EQ(a.name.size(), kFKeyNameMax);
}

TEST_F(AssignTest, FunctionKeysRequestTheirMacroButNotWhileRecording)
{
    // Without a slot a play request is dropped, and the last check could not succeed.
    ASSERT_EQ(Mac_NewRequestSlot(&ws_.w), 1);
    std::string macro = write("f.mac", "' f\n");
    FKey_Set(kFKeyLive, 7, kFKeyMacro, macro.c_str(), 0, "");
    // Starts at a value that is no expected kind, so the check below shows that the call filled it
    // in.
    int kind = -1;
    EXPECT_EQ(Mac_FunctionKeyAssigned(&ws_.w, 7, &kind), 1);
    EXPECT_EQ(kind, kFKeyMacro);
    ASSERT_EQ(Mac_OpenRecording(&ws_.w, (folder_ + "/rec.mac").c_str()), 1);
    Mac_PlayFunctionKey(&ws_.w, 7);
    EXPECT_EQ(Mac_RequestCommand(&ws_.w), 0);
    Mac_CloseRecording(&ws_.w);
    // The same key now leaves a waiting request; the macro itself does not run, since nothing here
    // runs the slot.
    Mac_PlayFunctionKey(&ws_.w, 7);
    EXPECT_EQ(Mac_RequestCommand(&ws_.w), kMacCmdPlay);
}

TEST_F(AssignTest, MenuCommandKeyOutsideTheCamEditorOnlyWarns)
{
    FKey_Set(kFKeyLive, 8, kFKeyMenuCommand, "", 404, "View|Window");
    ws_.w.editorMode = kEditorNc;
    Mac_PlayFunctionKey(&ws_.w, 8);
    // An assertion, because the next line reads the first box.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, Msg_GetText(457, 5));
}

TEST(MacSectionKeys, KeysOfOneSectionInFileOrder)
{
    // The section name matches in any case, blanks around a key are trimmed, and the remark, the
    // line without an equals sign and the next section's y are left out.
    std::string ini = "[A]\r\nx=1\r\n[macromenus]\r\n  Second Item = p\r\n;c=d\r\nnot a key\r\nFirst=q\r\n"
                      "[B]\r\ny=2\r\n";
    // The parentheses around the vector keep the preprocessor from splitting the macro argument at
    // the comma in the braces.
    EXPECT_EQ(Mac_SectionKeys(ini, "MacroMenus"), (std::vector<std::string> {"Second Item", "First"}));
    EXPECT_TRUE(Mac_SectionKeys("", "MacroMenus").empty());
    // Blank lines inside the section and a last line without its line end.
    EXPECT_EQ(Mac_SectionKeys("[MacroMenus]\n\nOne=a\n\n\nLast=z", "MacroMenus"),
              (std::vector<std::string> {"One", "Last"}));
}

} // namespace
