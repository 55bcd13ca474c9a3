/*
 * Checks how the preferences move between the settings file, the workspace and the preferences
 * dialog. A fixture prepares a workspace with known values. The tests then write keys and load
 * them, run an operation by number, or drive the dialog with answers queued before it opens.
 * Results are read back from the workspace settings, from the written keys and from a global log
 * of operations that the fixture intercepts.
 */
#include <string>
#include <vector>

#include "shell/app_prefs.h"
#include "shell/app_services.h"
#include "core/bak_backup.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_palette.h"
#include "app_test_support.h"
#include "dispatch/app_ui.h"
#include "support/test_paths.h"

namespace {

// Control numbers of the preferences dialog, which the tests use to set, tick and press its
// controls.
constexpr int kInterval = 1000;
constexpr int kAutoSave = 1001;
constexpr int kUndo = 1002;
constexpr int kEditor = 1014;
constexpr int kExplodeIntrinsics = 1027;
constexpr int kBackup = 1900;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;

std::vector<std::pair<int32_t, int32_t>> g_ops; // (operation, first argument) of the other Parts

// Takes the place of a real operation handler: it logs the call and returns 1 without touching the
// workspace.
uint8_t recordOp(Workspace*, const CmdOpCall& call)
{
    g_ops.emplace_back(call.op, call.a[0]);
    return 1;
}

// Shared starting point: interactive mode, the editor "sh", an empty operation log and an
// unmodified design. A test changes only what it is about.
class PrefTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Pref_InitStartup(kTestProgram);
        Bak_ResetForTests();
        AppPref_Register();
        // These operations are recorded rather than carried out, so a test can tell which switches
        // the dialog really ran.
        for (int32_t op : {10175, 10176, 10376})
            Cmd_RegisterOp(op, recordOp);
        // The log is global and would otherwise carry entries over from the previous test.
        g_ops.clear();
        w_->interactive = 1;
        // The dialog refuses OK when its editor cannot be found, so tests that leave the editor
        // field alone depend on this value.
        AppPref_SetEditor(w_, "sh"); // a program found along PATH
        // Comes last so that a modified mark seen later stems from the test body, not from this
        // setup.
        App_ClearAllModified(w_);
    }
    void TearDown() override
    {
        Bak_ResetForTests();
        Cmd_ResetHandlers();
        ShellWindowTest::TearDown();
    }
    // Writes the fields directly, without running an operation. The counter gets 42, a value other
    // than 0, so that a restart of the count is visible.
    void autosaveOn(int32_t minutes)
    {
        w_->settings->autosave = 1;
        w_->settings->autosaveMinutes = minutes;
        w_->settings->autosaveCounter = 42;
    }
};

struct BackupCase {
    const char* value;
    int enabled;
};
class PrefBackupTest : public PrefTest, public testing::WithParamInterface<BackupCase> {};

// Only "Off" in any letter case switches backups off; any other word leaves them on.
TEST_P(PrefBackupTest, BackupFilesValue)
{
    Pref_WriteString("Preferences", "BackupFiles", GetParam().value);
    AppPref_LoadGeneral(w_);
    EXPECT_EQ(AppPref_BackupEnabled(), GetParam().enabled);
}
INSTANTIATE_TEST_SUITE_P(Values, PrefBackupTest,
                         testing::Values(BackupCase {"off", 0}, BackupCase {"OFF", 0}, BackupCase {"no", 1},
                                         BackupCase {"On", 1}, BackupCase {"", 1}));

TEST_F(PrefTest, TabWidthOutsideOneToFortyNineIsKept)
{
    // 7 is the width in force that each bad value must leave alone: one below the range, one above
    // it and one that is no number.
    Ws_SetSpacesPerTab(w_, 7);
    for (const char* bad : {"0", "50", "x"}) {
        Pref_WriteString("Preferences", "Spaces_Per_Tab", bad);
        AppPref_LoadGeneral(w_);
        EXPECT_EQ(Ws_SpacesPerTab(w_), 7) << bad;
    }
    // The upper bound itself is accepted, which shows that the loads above were refused for their
    // values.
    Pref_WriteString("Preferences", "Spaces_Per_Tab", "49");
    AppPref_LoadGeneral(w_);
    EXPECT_EQ(Ws_SpacesPerTab(w_), 49);
}

// The editor and backup folder keep their case; an empty editor stays empty (the text editor is
// then the environment's or the desktop's, not a program of another system).
TEST_F(PrefTest, LoadAndSaveKeepTheCaseOfPaths)
{
    Pref_WriteString("Preferences", "BackupDirectory", "/Data/Backups/CAM");
    Pref_WriteString("Preferences", "Editor", "/usr/bin/MyEdit");
    AppPref_LoadGeneral(w_);
    EXPECT_STREQ(AppPref_BackupFolder(), "/Data/Backups/CAM");
    EXPECT_STREQ(AppPref_Editor(w_), "/usr/bin/MyEdit");
    AppPref_SaveGeneral(w_);
    EXPECT_EQ(setting("Preferences", "BackupDirectory"), "/Data/Backups/CAM");
    // This test never sets a tab width, so the save writes the one in force, not just keys that
    // were loaded.
    EXPECT_EQ(setting("Preferences", "Spaces_Per_Tab"), "5");
    Pref_WriteString("Preferences", "Editor", "");
    AppPref_LoadGeneral(w_);
    EXPECT_STREQ(AppPref_Editor(w_), "");
}

// Macro > Edit and the reports started "notepad", a program of another system, when the settings
// named no editor: the editor is the settings', else $VISUAL, else $EDITOR, else xdg-open.
TEST_F(PrefTest, TextEditorIsTheSettingsElseTheEnvironmentsElseTheDesktops)
{
    // A null visual or editor means the variable is unset for that row.
    struct Row {
        const char* setting;
        const char* visual;
        const char* editor;
        const char* expected;
    };
    const Row rows[] = {
        {"/usr/bin/MyEdit", "vim", "nano", "/usr/bin/MyEdit"},
        {"", "vim", "nano", "vim"},
        {"", nullptr, "nano", "nano"},
        {"", nullptr, nullptr, "xdg-open"},
    };
    // The environment belongs to the whole process, so it is put back at the end. The flags tell a
    // variable that was unset from one that was set but empty.
    std::string saved[2];
    bool had[2] = {};
    const char* names[2] = {"VISUAL", "EDITOR"};
    for (int i = 0; i < 2; ++i)
        if (const char* value = getenv(names[i]))
            saved[i] = value, had[i] = true;
    for (const Row& row : rows) {
        Pref_WriteString("Preferences", "Editor", row.setting);
        const char* values[2] = {row.visual, row.editor};
        for (int i = 0; i < 2; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(Cmd_TextEditor(), row.expected) << row.setting;
    }
    for (int i = 0; i < 2; ++i)
        had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}

TEST_F(PrefTest, ChangingTheIntervalMarksTheDesignModifiedAndRestartsTheCount)
{
    autosaveOn(10);
    // The first argument is the new interval: minutes go from 10 to 20 and the counter from 42 to
    // 0.
    EXPECT_EQ(Cmd_RunOp(w_, 10179, 20, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(w_->settings->autosaveMinutes, 20);
    EXPECT_EQ(w_->settings->autosaveCounter, 0);
    EXPECT_TRUE(App_IsModified(w_, w_->editorMode));
}

// Unticking "Auto Backup" in the dialog switches automatic saving off through "backup_stat@".
TEST_F(PrefTest, DialogTurnsAutoSaveOff)
{
    autosaveOn(10);
    int a = UiResponder_AnswerDialog("PREF_DLG");
    UiResponder_SetCheck(a, kAutoSave, 0);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(AppPref_Dialog(w_, main_), 1);
    EXPECT_EQ(w_->settings->autosave, 0);
    // Switching off by the tick box keeps the interval, unlike an interval out of range, which
    // also stores 0.
    EXPECT_EQ(w_->settings->autosaveMinutes, 10);
    EXPECT_TRUE(App_IsModified(w_, w_->editorMode));
    EXPECT_TRUE(g_ops.empty()) << "unchanged switches run no operation";
}

struct IntervalCase {
    const char* typed;
    int32_t autosave;
    int32_t minutes;
};
class PrefIntervalTest : public PrefTest, public testing::WithParamInterface<IntervalCase> {};

// An interval outside 1 to 1,439 minutes switches automatic saving off with interval 0.
TEST_P(PrefIntervalTest, IntervalTypedWithAutoBackupTicked)
{
    autosaveOn(10);
    int a = UiResponder_AnswerDialog("PREF_DLG");
    UiResponder_SetText(a, kInterval, GetParam().typed);
    UiResponder_Press(a, kOk);
    // Even a refused interval such as "ten" closes the dialog with 1; no error box is expected
    // here.
    EXPECT_EQ(AppPref_Dialog(w_, main_), 1);
    EXPECT_EQ(w_->settings->autosave, GetParam().autosave);
    EXPECT_EQ(w_->settings->autosaveMinutes, GetParam().minutes);
}
// 1439 is the last accepted value and is stored as typed; 1440, one more, gives autosave 0 and
// minutes 0.
INSTANTIATE_TEST_SUITE_P(Values, PrefIntervalTest,
                         testing::Values(IntervalCase {"1440", 0, 0}, IntervalCase {"0", 0, 0}, IntervalCase {"-3", 0, 0},
                                         IntervalCase {"1439", 1, 1439}, IntervalCase {"15", 1, 15},
                                         IntervalCase {"ten", 0, 0}));

TEST_F(PrefTest, DialogAppliesSwitchesBackupsEditorAndExplodeMode)
{
    // Starts undo recording off, so that ticking its box is a real change and logs operation 10175
    // with argument 1. The other intercepted switches stay as they were and log nothing.
    w_->settings->undoRecording = 0;
    int a = UiResponder_AnswerDialog("PREF_DLG");
    UiResponder_SetCheck(a, kUndo, 1);
    UiResponder_SetCheck(a, kBackup, 0);
    UiResponder_SetCheck(a, kExplodeIntrinsics, 1);
    UiResponder_SetText(a, kEditor, "/bin/sh");
    UiResponder_Press(a, kOk);
    EXPECT_EQ(AppPref_Dialog(w_, main_), 1);
    EXPECT_EQ(g_ops, (std::vector<std::pair<int32_t, int32_t>> {{10175, 1}}));
    EXPECT_EQ(AppPref_BackupEnabled(), 0);
    EXPECT_EQ(setting("Preferences", "BackupFiles"), "Off");
    EXPECT_STREQ(AppPref_Editor(w_), "/bin/sh");
    EXPECT_EQ(setting("Preferences", "ExplodeCustomsMode"), "1");
    EXPECT_EQ(w_->settings->explodeCustomsMode, 1);
}

// An editor that cannot be found keeps the dialog open with an error box; nothing is applied.
TEST_F(PrefTest, MissingEditorKeepsTheDialogOpen)
{
    int a = UiResponder_AnswerDialog("PREF_DLG");
    UiResponder_SetText(a, kEditor, "/no/such/editor");
    UiResponder_SetCheck(a, kBackup, 0);
    UiResponder_Press(a, kOk);
    // The refused OK leaves the dialog open, so a second press is needed to end it; the dialog
    // then returns 0.
    UiResponder_Press(a, kCancel);
    int box = UiResponder_AnswerBox("Setup Preferences", kIdOk);
    EXPECT_GT(box, 0);
    EXPECT_EQ(AppPref_Dialog(w_, main_), 0);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the error box was shown";
    // The backup box was unticked too, yet backups stay on: the editor's failure holds back the
    // valid changes as well.
    EXPECT_EQ(AppPref_BackupEnabled(), 1);
    EXPECT_STREQ(AppPref_Editor(w_), "sh");
}

TEST_F(PrefTest, SetEditorWritesTheKeyOnlyWhileAMacroPlays)
{
    w_->interactive = 1;
    Cmd_RunOp(w_, 10401, 0, 0, 0, 0, 0, "vi");
    // Neither this call nor the fixture's own setting of the editor, both made in interactive
    // mode, has written the key.
    EXPECT_EQ(setting("Preferences", "Editor"), "<none>");
    w_->interactive = 0;
    Cmd_RunOp(w_, 10401, 0, 0, 0, 0, 0, "Nano");
    EXPECT_EQ(setting("Preferences", "Editor"), "Nano");
    EXPECT_STREQ(AppPref_Editor(w_), "Nano");
}

// New and Open read the preferences again through the shell's service: the tool bar's hover help,
// backups and the tab width, and the palette. Keys that are missing keep what is in force.
TEST_F(PrefTest, ViewPreferencesReadHelpBackupsTabAndColours)
{
    ASSERT_TRUE(App_ShellServices().loadViewPreferences.provided());
    // Key name and value both come from the message catalogue, so the fixture must have opened it
    // first.
    Pref_WriteString("ViewSettings", Msg_GetText(553, 20), Msg_GetText(553, 11));
    Pref_WriteString("Preferences", "BackupFiles", "Off");
    Pref_WriteString("Preferences", "Spaces_Per_Tab", "8");
    Pref_WriteString("Colors", "Color_05", "00FF00");
    // Begins at 1 so that the 0 expected below can only come from the load.
    w_->settings->toolBarHelp = 1;
    App_ShellServices().loadViewPreferences(w_);
    EXPECT_EQ(w_->settings->toolBarHelp, 0);
    EXPECT_EQ(AppPref_BackupEnabled(), 0);
    EXPECT_EQ(Ws_SpacesPerTab(w_), 8);
    // Colour keys count from 1 and palette entries from 0, so Color_05 lands in entry 4.
    EXPECT_EQ(Disp_PaletteColor(w_, 4), 0x00FF00u);
    EXPECT_EQ(Disp_PaletteColor(w_, 0), 0x0000FFu) << "a missing key keeps its entry";
    EXPECT_FALSE(
        Svc_StandInReported("the view and colour preferences are not loaded yet: their defaults are in force"));
}

} // namespace
