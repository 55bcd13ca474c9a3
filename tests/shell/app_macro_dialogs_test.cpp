// The Macro menu's dialogs driven headless through the responder: function keys, menu items,
// the comment box, the macro list, the origin pick and Setup Printer.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "script/bas_run.h"
#include "script/script_services.h"
#include "shell/app_macro.h"
#include "shell/app_macro_dialogs.h"
#include "shell/app_menus.h"
#include "core/app_workspace.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "app_test_support.h"
#include "platform/ui/ui_menu.h"
#include "platform/ui/ui_messages.h"
#include "script/mac_assign.h"
#include "script/mac_play.h"
#include "script/mac_record.h"
#include "support/test_paths.h"

namespace {

// The dialogs' own OK and Cancel buttons. They differ from kIdOk and kIdCancel, which the file
// dialog and the message boxes answer to and which stand for Enter in the function key dialog.
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
constexpr int kPage = 200;
// The key button, field, kind button and delete button ids are bases to which the row index is
// added: F5 in row 4 has key button 304, field 404, kind button 424 and delete button 444.
constexpr int kKeyButton = 300;
constexpr int kField = 400;
constexpr int kKindButton = 420;
constexpr int kDelete = 440;
// Counted from zero, so F1 is 0 and F12 is 11. Row and key index agree on the first page only; on
// the Shift page row r stands for key 12 + r.
constexpr int kF5 = 4; // row and key index of F5
// The ids from here to kEdit belong to the item list dialog MENU_ITEM_DLG; the three from
// kItemText on belong to the dialogs that add or edit one item.
constexpr int kItemList = 500;
constexpr int kAdd = 501;
constexpr int kRemove = 502;
constexpr int kEdit = 503;
constexpr int kItemText = 600;
constexpr int kMacroFileButton = 601;
constexpr int kItemPath = 602;
constexpr int kRowHeight = 16; // list rows on the headless backend

// Gives each test an empty set of function keys, menu macros and recorder state, and a macro
// folder below root_. The calls that clear these lists take no workspace, so a new window alone
// would not empty them; they are cleared on the way in and again on the way out.
class MacroDialogsTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        Pref_InitStartup(kTestProgram);
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        // Must be saved before App_RegisterMacroPlayer below, so that TearDown puts back the
        // services as they were without the macro player.
        savedHooks_ = Cmd_Services().save();
        Mac_ResetRecorder();
        FKey_Clear();
        Mac_ClearMenuMacros();
        App_RegisterMacroPlayer();
        macros_ = root_.path() + "/macros";
        ASSERT_EQ(Path_MakeDirectory(macros_.c_str()), 1);
    }
    void TearDown() override
    {
        FKey_Clear();
        Mac_ClearMenuMacros();
        Mac_ResetRecorder();
        Mac_RemoveRecorder();
        Script_Services().resetAll();
        Cmd_Services().restore(savedHooks_);
        // The menus are destroyed per editor while w_ is still there, hence before the base
        // class's TearDown.
        for (int mode = 0; mode < kEditorCount; ++mode)
            App_DestroyMenu(w_, mode);
        ShellWindowTest::TearDown();
    }

    // Creates a real file of one comment line, because the dialogs drop paths of files that do not
    // exist. A name may contain a subfolder, but that folder has to exist already.
    std::string macro(const std::string& name)
    {
        std::string path = macros_ + "/" + name;
        std::ofstream(path) << "' macro\n";
        return path;
    }

    // The macro file dialog answers with a typed path.
    static void fileAnswer(const std::string& path)
    {
        int a = UiResponder_AnswerDialog("FILE_DLG");
        UiResponder_SetText(a, kFileName, path.c_str());
        UiResponder_Press(a, kIdOk);
    }
    // Types the text and then takes the focus away, which is when the dialog checks and stores the
    // field. Tests of text that is still being typed call UiResponder_SetText alone.
    static void typeField(int answer, int id, const std::string& text)
    {
        UiResponder_SetText(answer, id, text.c_str());
        UiResponder_Send(answer, id, kWmKillFocus, 0, 0);
    }
    // Clicks two pixels below the top of the row: row 1 is y = 1 * 16 + 2 = 18. This holds as long
    // as the list is not scrolled.
    static void clickRow(int answer, int id, int row)
    {
        UiResponder_Send(answer, id, kWmLButtonDown, 0, Ui_MakeParam(4, row * kRowHeight + 2));
    }

    static FKeyAssign live(int key)
    {
        FKeyAssign a;
        a.path = "<none>";
        FKey_Lookup(kFKeyLive, key, &a);
        return a;
    }

    // Live menu macros of the given texts, each on one macro file of its own name.
    void menuMacros(std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            Mac_AddMenuMacroEdit(text, macro(std::string(text) + ".scr").c_str());
        // The menus are rebuilt once, after the whole list is filled, since adding to the list and
        // showing it in the menus are separate steps.
        Mac_RebuildMacroMenus(w_);
    }

    // The item dialog "ADD_MENU_ITEM_DLG" answers with a text and a path.
    static void addAnswer(const char* text, const std::string& path)
    {
        int add = UiResponder_AnswerDialog("ADD_MENU_ITEM_DLG");
        UiResponder_SetText(add, kItemText, text);
        UiResponder_SetText(add, kItemPath, path.c_str());
        UiResponder_Press(add, kOk);
    }

    // Joins the live items in menu order, as in "Two,One", so one comparison covers count, order
    // and texts. No items give an empty string.
    std::string menuTexts()
    {
        std::string texts;
        for (int i = 0; i < Mac_MenuMacroCount(); ++i)
            texts += std::string(i ? "," : "") + Mac_MenuMacroText(i);
        return texts;
    }

    std::string macros_;
    SvcTable::Saved savedHooks_;
};

TEST_F(MacroDialogsTest, KeyButtonAssignsAChosenMacroFileToF5AndSavesIt)
{
    std::string five = macro("five.scr");
    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    // The key button opens the file dialog while the assignment dialog is still up. Both answers
    // therefore have to be queued before Cmd_Start, which runs the two dialogs to their end.
    UiResponder_Press(a, kKeyButton + kF5);
    UiResponder_Press(a, kOk);
    fileAnswer(five);
    Cmd_Start(w_, 804);
    // Nothing pending means that both answers were used, so the file dialog really was opened from
    // the key button.
    EXPECT_EQ(UiResponder_Pending(), 0);
    FKeyAssign f5 = live(kF5);
    EXPECT_EQ(f5.kind, kFKeyMacro);
    EXPECT_EQ(f5.path, five);
    EXPECT_EQ(setting("MacroFKeys", "F5"), five);
    EXPECT_EQ(w_->command->commandId, 0) << "the command is done";
}

// A typed path is taken when the field is left and the file exists; a bare name is looked for in
// the macro folder; a path of no file is not stored.
TEST_F(MacroDialogsTest, TypedFieldsKeepOnlyExistingMacroFiles)
{
    std::string six = macro("six.scr");
    // The folder with which the bare name "six.scr" is completed. The full path typed into F5's
    // row does not need it.
    Pref_WriteString("Preferences", "Script_Path", macros_.c_str());
    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    typeField(a, kField + kF5, six);
    typeField(a, kField + 5, "six.scr");
    // Row 6 is F7, which is why the settings are checked under that name at the end.
    typeField(a, kField + 6, macros_ + "/missing.scr");
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    EXPECT_EQ(live(kF5).path, six);
    EXPECT_EQ(live(5).path, six) << "completed with the macro folder";
    EXPECT_EQ(live(6).path, "") << "no assignment for a missing file";
    EXPECT_EQ(setting("MacroFKeys", "F7"), "<none>");
}

// OK takes a field that was typed into even when it never lost the focus.
TEST_F(MacroDialogsTest, OkTakesAFieldStillBeingTyped)
{
    std::string five = macro("five.scr");
    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    UiResponder_SetText(a, kField + kF5, five.c_str());
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    EXPECT_EQ(live(kF5).path, five);
}

TEST_F(MacroDialogsTest, CancelLeavesTheAssignmentsAndTheSettingsAsTheyWere)
{
    std::string five = macro("five.scr");
    std::string other = macro("other.scr");
    FKey_Set(kFKeyLive, kF5, kFKeyMacro, five.c_str(), 0, "");
    FKey_Set(kFKeyLive, 7, kFKeyMacro, five.c_str(), 0, "");
    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    // Three kinds of edit are tried before Cancel: a new path, a switched kind and a deletion.
    // They may touch only the dialog's working copy, so all of them have to vanish.
    typeField(a, kField + kF5, other);
    UiResponder_Press(a, kKindButton + kF5);
    UiResponder_Press(a, kDelete + 7);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 0);
    EXPECT_EQ(live(kF5).path, five);
    EXPECT_EQ(live(kF5).kind, kFKeyMacro);
    EXPECT_EQ(live(7).path, five);
    EXPECT_EQ(setting("MacroFKeys", "F5"), "<none>") << "nothing is saved";

    // The next open starts again from the live list, not from the cancelled edits.
    UiResponder_Press(UiResponder_AnswerDialog("ASSIGN_DLG"), kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    EXPECT_EQ(setting("MacroFKeys", "F5"), five);
    // Key index 7 is F8, the row whose deletion was cancelled above.
    EXPECT_EQ(setting("MacroFKeys", "F8"), five);
}

// Enter in a field moves on; only OK closes and saves.
TEST_F(MacroDialogsTest, EnterDoesNotCloseTheDialog)
{
    std::string five = macro("five.scr");
    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    UiResponder_SetText(a, kField + kF5, five.c_str());
    // Stands for Enter here, not for the OK button, which is kOk. Had it closed the dialog, the
    // call would return 1 and F5 would hold the macro.
    UiResponder_Press(a, kIdOk);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 0) << "closed by Cancel, not by Enter";
    EXPECT_EQ(FKey_Lookup(kFKeyLive, kF5, nullptr), 0);
}

TEST_F(MacroDialogsTest, DelAndAnEmptiedFieldRemoveAssignments)
{
    std::string five = macro("five.scr");
    FKey_Set(kFKeyLive, kF5, kFKeyMacro, five.c_str(), 0, "");
    FKey_Set(kFKeyLive, 7, kFKeyMacro, five.c_str(), 0, "");
    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    // Two ways to remove an assignment: the delete button acts on its row at once, the emptied
    // field when it loses the focus. Both must leave the lookup at 0 and not an entry with an
    // empty path.
    UiResponder_Press(a, kDelete + kF5);
    typeField(a, kField + 7, "");
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    EXPECT_EQ(FKey_Lookup(kFKeyLive, kF5, nullptr), 0);
    EXPECT_EQ(FKey_Lookup(kFKeyLive, 7, nullptr), 0) << "an emptied field leaves no empty assignment";
}

// Plain F1 (help) and F10 (the menu bar) take no macro, even when a macro names their fields.
TEST_F(MacroDialogsTest, FirstPageF1AndF10RowsTakeNothing)
{
    std::string five = macro("five.scr");
    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    // Rows 0 and 9 are F1 and F10. The file exists, so only the row can be the reason for refusing
    // it; row 10 gets the same path and shows that the typing itself works.
    typeField(a, kField + 0, five);
    typeField(a, kField + 9, five);
    typeField(a, kField + 10, five);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    EXPECT_EQ(FKey_Lookup(kFKeyLive, 0, nullptr), 0);
    EXPECT_EQ(FKey_Lookup(kFKeyLive, 9, nullptr), 0);
    EXPECT_EQ(live(10).path, five) << "F11 is usable";
}

// The second page holds the Shift keys; its F1 row is usable. The page is kept for the next open.
TEST_F(MacroDialogsTest, ShiftPageAssignsShiftKeysAndIsKeptForTheNextOpen)
{
    std::string five = macro("five.scr");
    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    // y = 16 + 4 + 16 + 2 = 38 hits the second entry of the page list, one row below the y = 22
    // that picks the first entry further down.
    UiResponder_Send(a, kPage, kWmLButtonDown, 0, Ui_MakeParam(4, kRowHeight + 4 + kRowHeight + 2));
    // The control ids stay the same on both pages. Field 400 was F1 on the first page and is key
    // 12 + 0 = 12, Shift+F1, now.
    typeField(a, kField + 0, five);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    EXPECT_EQ(live(12).path, five) << "Shift+F1";
    EXPECT_EQ(setting("MacroFKeys", "ShiftF1"), five);

    a = UiResponder_AnswerDialog("ASSIGN_DLG");
    // No page is clicked in this round: field 401 can reach key 13 only if the dialog opened on
    // the Shift page again.
    typeField(a, kField + 1, five);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    EXPECT_EQ(live(13).path, five) << "still the Shift page: Shift+F2";
    // A field typed into on the Shift page is taken when the page changes back.
    a = UiResponder_AnswerDialog("ASSIGN_DLG");
    // The focus is not taken away, so the page change has to store the text itself, and under the
    // page being left: row 2 belongs to key 14, not to key 2. The click also leaves the first page
    // as the kept one.
    UiResponder_SetText(a, kField + 2, five.c_str());
    UiResponder_Send(a, kPage, kWmLButtonDown, 0, Ui_MakeParam(4, kRowHeight + 4 + 2));
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    EXPECT_EQ(live(14).path, five) << "Shift+F3";
    EXPECT_EQ(FKey_Lookup(kFKeyLive, 2, nullptr), 0) << "not F3 of the first page";
}

// The kind button turns F5 into a menu command row; its key button picks a command of the CAM
// menu, named by its menu path.
TEST_F(MacroDialogsTest, MenuCommandRowPicksACommandOfTheCamMenu)
{
    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    // The kind has to be switched first, because it decides what the key button opens: the menu
    // browser for a menu command row, the file dialog for a macro row.
    UiResponder_Press(a, kKindButton + kF5);
    UiResponder_Press(a, kKeyButton + kF5);
    UiResponder_Press(a, kOk);
    // OK is pressed without choosing an entry, so the command is whichever one the browser opens
    // on. The checks below therefore test the form of the result and not a fixed id: a positive id
    // and a path joined by " | " without '&' marks.
    UiResponder_Press(UiResponder_AnswerDialog("BrowseMenuDlg"), kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    FKeyAssign f5 = live(kF5);
    EXPECT_EQ(f5.kind, kFKeyMenuCommand);
    EXPECT_GT(f5.commandId, 0);
    EXPECT_NE(f5.name.find(" | "), std::string::npos) << f5.name;
    EXPECT_EQ(f5.name.find('&'), std::string::npos) << f5.name;
    EXPECT_EQ(setting("MacroFKeys", "F5"), "IDM_(" + std::to_string(f5.commandId) + ")," + f5.name);
}

TEST_F(MacroDialogsTest, MenuItemAddInsertsBeforeTheSelectionAndSaves)
{
    menuMacros({"One"});
    std::string two = macro("two.scr");
    int a = UiResponder_AnswerDialog("MENU_ITEM_DLG");
    // No row is clicked before Add, so this relies on the first item being selected when the
    // dialog opens.
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kOk);
    addAnswer("Two", two);
    Cmd_Start(w_, 803);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(menuTexts(), "Two,One") << "inserted before the selected first item";
    EXPECT_STREQ(Mac_MenuMacroPath(0), two.c_str());
    EXPECT_EQ(setting("MacroMenus", "Two"), two);
    // "One" was put only into the live list by menuMacros. Finding it in the settings shows that
    // OK writes the whole list, not just the new item.
    EXPECT_EQ(setting("MacroMenus", "One"), macros_ + "/One.scr");
}

// "Macro File..." fills the path and, with no text typed, names the item after the file.
TEST_F(MacroDialogsTest, MenuItemAddNamesTheItemAfterTheChosenFile)
{
    std::string two = macro("two.scr");
    int a = UiResponder_AnswerDialog("MENU_ITEM_DLG");
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kOk);
    int add = UiResponder_AnswerDialog("ADD_MENU_ITEM_DLG");
    // The text field stays empty here, so the item's name has to come from the chosen file,
    // extension included: "two.scr".
    UiResponder_Press(add, kMacroFileButton);
    UiResponder_Press(add, kOk);
    fileAnswer(two);
    EXPECT_EQ(MacDlg_MenuItems(w_), 1);
    EXPECT_EQ(menuTexts(), "two.scr");
    EXPECT_STREQ(Mac_MenuMacroPath(0), two.c_str());
}

TEST_F(MacroDialogsTest, MenuItemEditAndDeleteWorkOnTheSelectedItem)
{
    menuMacros({"One", "Two", "Three"});
    int a = UiResponder_AnswerDialog("MENU_ITEM_DLG");
    // Row 1 is "Two". Edit renames it to "Second" and must keep the selection there, otherwise
    // Remove would delete "One" or "Three" instead.
    clickRow(a, kItemList, 1);
    UiResponder_Press(a, kEdit);
    UiResponder_Press(a, kRemove); // the edited row is still the selected one
    UiResponder_Press(a, kOk);
    int edit = UiResponder_AnswerDialog("EDIT_MENU_ITEM_DLG");
    UiResponder_SetText(edit, kItemText, "Second");
    UiResponder_Press(edit, kOk);
    EXPECT_EQ(MacDlg_MenuItems(w_), 1);
    EXPECT_EQ(menuTexts(), "One,Three") << "Second was edited, then deleted at the same row";
    // The item existed only between Edit and Remove. The settings are written when OK closes the
    // list, so its short-lived name must not appear in them.
    EXPECT_EQ(setting("MacroMenus", "Second"), "<none>");
}

TEST_F(MacroDialogsTest, MenuItemEditKeepsThePathWhenOnlyTheTextChanges)
{
    menuMacros({"One"});
    int a = UiResponder_AnswerDialog("MENU_ITEM_DLG");
    UiResponder_Press(a, kEdit);
    UiResponder_Press(a, kOk);
    int edit = UiResponder_AnswerDialog("EDIT_MENU_ITEM_DLG");
    // Only the text is replaced; the path field keeps what the edit dialog put there, and OK must
    // hand that path back unchanged.
    UiResponder_SetText(edit, kItemText, "First");
    UiResponder_Press(edit, kOk);
    EXPECT_EQ(MacDlg_MenuItems(w_), 1);
    EXPECT_EQ(menuTexts(), "First");
    EXPECT_EQ(Mac_MenuMacroPath(0), macros_ + "/One.scr");
}

TEST_F(MacroDialogsTest, MenuItemOfAMissingFileIsShownAndNotAdded)
{
    int a = UiResponder_AnswerDialog("MENU_ITEM_DLG");
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kOk);
    addAnswer("", macros_ + "/missing.scr");
    // The answer is tied to the path as the text of the message box. It stays pending if no box
    // with that path appears, which the last check would catch.
    UiResponder_AnswerBox((macros_ + "/missing.scr").c_str(), kIdOk);
    EXPECT_EQ(MacDlg_MenuItems(w_), 1);
    EXPECT_EQ(Mac_MenuMacroCount(), 0);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the box named the path";
}

// The items of every editor's Macro menu: "&1: text" to "&6: text" and More... for the rest;
// a rebuild replaces them, separator included.
TEST_F(MacroDialogsTest, MenuMacrosBecomeItemsOfEveryMacroMenu)
{
    // Seven is the smallest number that needs More...: six macros fill 811 to 816 and the seventh
    // brings in 817.
    menuMacros({"M1", "M2", "M3", "M4", "M5", "M6", "M7"});
    for (int mode : {int(kEditorCam), int(kEditorSymbol)}) {
        UiMenu* macro = App_MacroMenuOfEditor(w_, mode);
        ASSERT_NE(macro, nullptr) << mode;
        char text[80] = "";
        Ui_GetMenuString(macro, 811, text, sizeof text, kMfByCommand);
        EXPECT_STREQ(text, "&1: M1") << mode;
        Ui_GetMenuString(macro, 816, text, sizeof text, kMfByCommand);
        EXPECT_STREQ(text, "&6: M6") << mode;
        EXPECT_TRUE(Menu_HasCommand(macro, 817)) << mode;
    }
    UiMenu* cam = App_MacroMenuOfEditor(w_, kEditorCam);
    // This count includes eight entries made for the macros: items 811 to 817 and one separator.
    // The later checks subtract from it, 6 with one macro left and 8 with none.
    int withSeven = Ui_GetMenuItemCount(cam);

    int a = UiResponder_AnswerDialog("MENU_ITEM_DLG");
    // After each removal the item that moved up is the selected one, so six presses take away M1
    // to M6 and leave M7.
    for (int i = 0; i < 6; ++i)
        UiResponder_Press(a, kRemove);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_MenuItems(w_), 1);
    EXPECT_EQ(menuTexts(), "M7");
    EXPECT_EQ(Ui_GetMenuItemCount(cam), withSeven - 6) << "812 to 817 gone; 811 and one separator kept";
    char text[80] = "";
    Ui_GetMenuString(cam, 811, text, sizeof text, kMfByCommand);
    // Items are numbered by position and not by macro, so M7 moves from behind More... to 811 and
    // becomes number 1.
    EXPECT_STREQ(text, "&1: M7");
    EXPECT_FALSE(Menu_HasCommand(cam, 812));
    EXPECT_FALSE(Menu_HasCommand(cam, 817));

    a = UiResponder_AnswerDialog("MENU_ITEM_DLG");
    UiResponder_Press(a, kRemove);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_MenuItems(w_), 1);
    EXPECT_EQ(Ui_GetMenuItemCount(cam), withSeven - 8) << "no macro: no item and no separator";
}

TEST_F(MacroDialogsTest, MenuItemCancelLeavesTheMenuMacrosAsTheyWere)
{
    menuMacros({"One"});
    int a = UiResponder_AnswerDialog("MENU_ITEM_DLG");
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kRemove);
    UiResponder_Press(a, kCancel);
    addAnswer("Two", macro("two.scr"));
    EXPECT_EQ(MacDlg_MenuItems(w_), 0);
    EXPECT_EQ(menuTexts(), "One");
    // menuMacros fills only the live list, so "One" would be in the settings only if Cancel had
    // saved.
    EXPECT_EQ(setting("MacroMenus", "One"), "<none>") << "nothing is saved";
}

// A path longer than an assignment keeps is refused whole, never stored cut short (the cut path
// would name another file or none).
TEST_F(MacroDialogsTest, PathsTooLongToKeepAreRefusedNotCut)
{
    // The length is split over a folder of 200 characters and a file name of 104, because common
    // file systems limit a single name to 255 bytes.
    std::string folder = macros_ + "/" + std::string(200, 'd');
    ASSERT_EQ(Path_MakeDirectory(folder.c_str()), 1);
    // Cuts off macros_ and the slash, since macro() puts them in front again.
    std::string name = folder.substr(macros_.size() + 1) + "/" + std::string(100, 'n') + ".scr";
    std::string longPath = macro(name);
    // Both preconditions matter: the path is over the limit and the file exists. Without the
    // second, the refusal could just as well be that of a missing file.
    ASSERT_GT(longPath.size(), kMenuMacroPathMax);
    ASSERT_TRUE(Path_Exists(longPath.c_str()));

    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    typeField(a, kField + kF5, longPath);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    EXPECT_EQ(FKey_Lookup(kFKeyLive, kF5, nullptr), 0);

    a = UiResponder_AnswerDialog("MENU_ITEM_DLG");
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kOk);
    addAnswer("Long", longPath);
    UiResponder_AnswerBox(Msg_GetText(2, 13), kIdOk);
    EXPECT_EQ(MacDlg_MenuItems(w_), 1);
    EXPECT_EQ(Mac_MenuMacroCount(), 0);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the box named the path";
}

// A path is used as a file name only: shell syntax in it is neither run nor changed.
TEST_F(MacroDialogsTest, ShellSyntaxInAMacroPathIsKeptAsPartOfTheName)
{
    // The file is created under exactly this name, so the dialog finds it and has no reason to
    // drop the path.
    std::string odd = macro("run $(touch pwned); `touch pwned2`.scr");
    int a = UiResponder_AnswerDialog("ASSIGN_DLG");
    typeField(a, kField + kF5, odd);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_FunctionKeys(w_), 1);
    EXPECT_EQ(live(kF5).path, odd);
    EXPECT_EQ(setting("MacroFKeys", "F5"), odd);
    EXPECT_FALSE(Path_Exists((macros_ + "/pwned").c_str()));
    // A shell run would create its files in the working directory, so they are looked for there as
    // well as in the macro folder.
    EXPECT_FALSE(Path_Exists("pwned"));
    EXPECT_FALSE(Path_Exists("pwned2"));
}

// Returns the whole file as one string, line ends included. A file that cannot be opened gives an
// empty string, so the searches for expected text fail.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Record asks for the file in the macro file dialog, Record Comment for the lines, Stop ends it.
TEST_F(MacroDialogsTest, CommentBoxLinesReachTheRecordedMacro)
{
    std::string file = root_.path() + "/comment.mac";
    fileAnswer(file);
    Cmd_Start(w_, kMacCmdRecord);
    ASSERT_EQ(Mac_IsRecording(), 1);
    int a = UiResponder_AnswerDialog("MacroCommentDlg");
    // Id 503 is the text field of the comment box here; it only shares its number with kEdit of
    // the item list.
    UiResponder_SetText(a, 503, "first line\r\nsecond line");
    UiResponder_Press(a, kOk);
    Cmd_Start(w_, kMacCmdRecordComment);
    UiResponder_Press(UiResponder_AnswerDialog("MacroCommentDlg"), kCancel);
    Cmd_Start(w_, kMacCmdRecordComment);
    // Recording is stopped before the file is read, so that the recorded text is complete on disk.
    Cmd_Start(w_, kMacCmdStop);
    EXPECT_EQ(Mac_IsRecording(), 0);
    std::string text = readFile(file);
    EXPECT_NE(text.find("' first line\r\n' second line\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("' \r\n"), std::string::npos) << "a cancelled box writes nothing:\n" << text;
}

TEST_F(MacroDialogsTest, ListChooserAnswersTheChosenIndexOrMinusOne)
{
    const char* items[] = {"a", "b", "c", "d", "e", "f", "g"};
    // Only OK is pressed, so the answer is the index that was passed in as the selected one: 6,
    // the last of seven.
    UiResponder_Press(UiResponder_AnswerDialog("macrolist_dlg"), kOk);
    EXPECT_EQ(MacDlg_ChooseFromList(w_, items, 7, 6), 6) << "the seventh opens selected";

    int a = UiResponder_AnswerDialog("macrolist_dlg");
    clickRow(a, 1997, 2);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(MacDlg_ChooseFromList(w_, items, 7, 6), 2);

    a = UiResponder_AnswerDialog("macrolist_dlg");
    // y = 3 * 16 + 2 = 50 lies in row 3. No OK follows, so the double click has to choose the row
    // and close the dialog by itself.
    UiResponder_Send(a, 1997, kWmLButtonDblClk, 0, Ui_MakeParam(4, 3 * kRowHeight + 2));
    EXPECT_EQ(MacDlg_ChooseFromList(w_, items, 7, 6), 3) << "a double click chooses";

    UiResponder_Press(UiResponder_AnswerDialog("macrolist_dlg"), kCancel);
    EXPECT_EQ(MacDlg_ChooseFromList(w_, items, 7, 6), -1);
    // No answer is queued for this call: with a count of 0 the result is -1 without any choice
    // being made.
    EXPECT_EQ(MacDlg_ChooseFromList(w_, items, 0, 0), -1) << "nothing to choose from";
}

// More... (817) lists every menu macro with the seventh selected; the chosen one is queued.
TEST_F(MacroDialogsTest, MoreItemQueuesTheMacroChosenFromTheList)
{
    menuMacros({"M1", "M2", "M3", "M4", "M5", "M6", "M7"});
    // The slot holds the workspace's queued macro command, which Mac_RequestCommand reads back, so
    // it has to exist before the command starts. It is freed at the end of the test.
    ASSERT_EQ(Mac_NewRequestSlot(w_), 1);
    int a = UiResponder_AnswerDialog("macrolist_dlg");
    clickRow(a, 1997, 2);
    UiResponder_Press(a, kOk);
    Cmd_Start(w_, kMacCmdMenuMacroMore);
    EXPECT_EQ(Mac_RequestCommand(w_), kMacCmdPlay);
    EXPECT_EQ(Mac_RecentMacro(0), macros_ + "/M3.scr");

    // The first round left a play request behind. It is reset here, otherwise the check after
    // Cancel would see the old request and not the effect of the second round.
    Mac_ClearRecentMacros();
    Mac_SetRequestCommand(w_, 0);
    UiResponder_Press(UiResponder_AnswerDialog("macrolist_dlg"), kCancel);
    Cmd_Start(w_, kMacCmdMenuMacroMore);
    EXPECT_EQ(Mac_RequestCommand(w_), 0) << "Cancel queues nothing";
    Mac_FreeRequestSlot(w_);
}

// Command 820 picks the origin of a relative function-key macro, then queues the macro there.
TEST_F(MacroDialogsTest, OriginPickQueuesTheFunctionKeyMacroRelativeToThePoint)
{
    std::string five = macro("five.scr");
    FKey_Set(kFKeyLive, kF5, kFKeyMacro, five.c_str(), 0, "");
    ASSERT_EQ(Mac_NewRequestSlot(w_), 1);
    // Sets the command state as if F5 had been pressed to start the command; command 820 takes
    // from fkey which macro to queue.
    w_->command->fkeyStartsCommand = 1;
    w_->command->fkey = kF5;
    Cmd_Start(w_, 820);
    EXPECT_EQ(w_->command->commandId, 820);
    EXPECT_EQ(Mac_RequestCommand(w_), 0) << "nothing runs before the point";
    // Delivers the picked point (1000, 2000). The request, still 0 until now, becomes a play
    // request, and the point stays in point1 as the origin.
    Cmd_SendEvent(w_, 1000, 2000, 1);
    EXPECT_EQ(Mac_RequestCommand(w_), kMacCmdPlay);
    EXPECT_STREQ(Mac_RecentMacro(0), five.c_str());
    EXPECT_EQ(w_->command->point1.x, 1000);
    EXPECT_EQ(w_->command->point1.y, 2000);
    Mac_FreeRequestSlot(w_);
    Mac_ClearRecentMacros();
}

// Setup Printer chooses the PDF that LPRINT writes; the choice is kept in the printer settings
// file beside the settings, and a cancelled choice keeps the one before.
TEST_F(MacroDialogsTest, SetupPrinterChoosesThePdfLprintWrites)
{
    std::string pdf = macros_ + "/printout.pdf";
    fileAnswer(pdf);
    Cmd_Start(w_, 822);
    EXPECT_EQ(w_->command->commandId, 0) << "the command is done";
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(Bas_PrinterOutput(), pdf);
    // The second run is cancelled with a PDF already chosen, so an output path that was cleared or
    // replaced would show up.
    int a = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_Press(a, kIdCancel);
    Cmd_Start(w_, 822);
    EXPECT_EQ(Bas_PrinterOutput(), pdf);
    // The settings file would otherwise carry this choice over to later tests.
    std::remove(Bas_PrinterSettingsPath().c_str());
}

TEST_F(MacroDialogsTest, EveryTemplateIsListedOnceWithItsName)
{
    // The order counts: a name's position here is the index passed to MacDlg_Template, so
    // ASSIGN_DLG is 3 and MENU_ITEM_DLG is 5 in the caption checks.
    const char* names[] = {"FILE_DLG",      "MacroCommentDlg",   "macrolist_dlg",     "ASSIGN_DLG",
                           "BrowseMenuDlg", "MENU_ITEM_DLG",     "ADD_MENU_ITEM_DLG", "EDIT_MENU_ITEM_DLG"};
    int count = 0;
    // The list ends at the first null template. The assertion stops the loop before a ninth
    // template could read past the end of names.
    for (; const UiDlgTemplate* t = MacDlg_Template(count); ++count) {
        ASSERT_LT(count, 8);
        EXPECT_STREQ(t->name, names[count]);
    }
    EXPECT_EQ(count, 8);
    EXPECT_STREQ(MacDlg_Template(3)->caption, "Function Keys Assignment");
    EXPECT_STREQ(MacDlg_Template(5)->caption, "Menu Item Assignment");
}

} // namespace
