/*
 * Checks the editors' menus in a live shell window: a test sets workspace state, opens the pop-ups
 * leading to an item, and reads its grey and check bits. Those bits are worked out as a pop-up
 * opens, so a changed switch shows only after the next opening. Tests of an item's own rule first
 * give commands without a handler an empty one, since a missing handler greys the item by itself.
 * Later tests cover the bar's lock, the window caption and the path from a chosen item to its
 * command.
 */
#include <cstring>
#include <string>

#include "shell/app_menus.h"
#include "shell/app_road.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_registry.h"
#include "app_test_support.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "journal/undo_journal.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/svc_table.h"
#include "shell/app_modules.h"
#include "shell/internal/app_shell_state.h"
#include "platform/ui/ui_menu.h"
#include "script/mac_record.h"
#include "support/test_paths.h"

namespace {

class MenuTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // no test here runs without the catalog's texts.
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    }
    void TearDown() override
    {
        // Also runs when no lock is held. It needs the workspace, so it comes before the base
        // class's TearDown, as do the menus' destruction below.
        Menu_UnlockMenuBar(w_);
        for (int mode = 0; mode < kEditorCount; ++mode)
            App_DestroyMenu(w_, mode);
        // The handler table outlives the fixture. Left in place, the empty handlers of
        // everyCommandBuilt() would make commands look built to later tests, such as
        // ItemsOfCommandsNotBuiltAreGreyed.
        Cmd_ResetHandlers();
        ShellWindowTest::TearDown();
    }
    // The state of the item as a user sees it once its pop-up has opened in that editor's menu.
    uint32_t stateAfterOpening(int editor, int32_t id)
    {
        // The mode is set along with the menu because greying depends on the current editor. It
        // stays set on return, so the workspace remains in the editor asked for last.
        w_->editorMode = editor;
        App_SetEditorMenu(w_, App_EditorMenuName(editor));
        UiMenu* bar = Ui_GetMenu(main_);
        openPopupsTo(bar, id);
        return Ui_GetMenuState(bar, static_cast<uint32_t>(id), kMfByCommand);
    }
    // Opens pop-ups from the outside in, as a user would, following the first one that holds the
    // id. For an item in a submenu, the outer pop-up is updated, then the submenu. The innermost
    // call finds no further pop-up and returns false, which the recursion ignores; the outer call
    // still returns true.
    bool openPopupsTo(UiMenu* menu, int32_t id)
    {
        for (int position = 0; position < Ui_GetMenuItemCount(menu); ++position) {
            UiMenu* popup = Ui_GetSubMenu(menu, position);
            // An entry that opens no pop-up gives a null submenu, which is skipped before the
            // search.
            if (popup && Menu_HasCommand(popup, id)) {
                Menu_UpdatePopup(w_, popup);
                openPopupsTo(popup, id);
                return true;
            }
        }
        return false;
    }
    // A handler that does nothing for every command without one: an item whose command is not
    // built greys whatever its own rule says, and the rules are those of built commands.
    static void everyCommandBuilt()
    {
        for (int index = 0; index < Cmd_CommandRouteCount(); ++index) {
            const CmdRoute* route = Cmd_CommandRouteAt(index);
            // Handlers already registered are kept; only the gaps are filled.
            if (Cmd_CommandImplemented(route->id))
                continue;
            // The two dispatchers take different handler signatures: an interactive handler has
            // one more integer argument and returns nothing, an immediate one returns a result,
            // here 0. The route says which registration fits.
            if (route->dispatcher == kCmdInteractive)
                Cmd_RegisterInteractive(route->id, [](Workspace*, int32_t, int32_t, int32_t, const CmdRoute&) {});
            else
                Cmd_RegisterImmediate(route->id, [](Workspace*, int32_t, int32_t, const CmdRoute&) { return int32_t {0}; });
        }
    }
    // A missing item is ruled out first, so that the not-found value is not read as a set of
    // flags.
    static bool greyed(uint32_t state) { return state != kMfNotFound && (state & kMfGrayed); }
    static bool checked(uint32_t state) { return state != kMfNotFound && (state & kMfChecked); }
};

TEST_F(MenuTest, EveryEditorMenuLoadsByItsNameWithViewAtPositionThree)
{
    for (int mode = 0; mode < kEditorCount; ++mode) {
        UiMenu* bar = App_MenuOfEditor(w_, mode);
        ASSERT_NE(bar, nullptr) << mode;
        char text[32];
        // Read by position because the title of a pop-up has no command id. The lock test relies
        // on the same position.
        Ui_GetMenuString(bar, kMenuViewPosition, text, sizeof text, kMfByPosition);
        EXPECT_STREQ(text, "&View") << App_EditorMenuName(mode);
        EXPECT_TRUE(Menu_HasCommand(bar, 404)) << mode;
        UiMenu* macroMenu = App_MacroMenuOfEditor(w_, mode);
        EXPECT_TRUE(Menu_HasCommand(macroMenu, 800)) << mode;
    }
    // Names are matched with their case: "CAMEdMenu" loads in other tests, its lower-case form
    // gives null. Setting an unknown name returns 0.
    EXPECT_EQ(App_LoadEditorMenu("camedmenu"), nullptr);
    EXPECT_EQ(App_SetEditorMenu(w_, "NoSuchMenu"), 0);
}

TEST_F(MenuTest, CheckInBedOfNailsMarksItsOwnMenuOnly)
{
    // The bits are read directly, without stateAfterOpening(), because opening the pop-up would
    // set the mark of 418 anew from the workspace's settings.
    App_CheckEditorMenuItem(w_, kEditorBedOfNails, 418);
    EXPECT_TRUE(checked(Ui_GetMenuState(App_MenuOfEditor(w_, kEditorBedOfNails), 418, kMfByCommand)));
    EXPECT_FALSE(checked(Ui_GetMenuState(App_MenuOfEditor(w_, kEditorNc), 418, kMfByCommand)));
}

// A mark given to a menu not built yet is taken when the menu is built, the last of its kind for
// a command counting, and the marks kept meanwhile do not grow with their number.
TEST_F(MenuTest, MarksGivenBeforeAMenuIsBuiltAreTakenWhenItIs)
{
    // Brings the menu back to the state of not being built, so the marks that follow have to be
    // kept for later.
    App_DestroyMenu(w_, kEditorBedOfNails);
    App_CheckEditorMenuItem(w_, kEditorBedOfNails, 418);
    // These 2000 marks concern one command and one kind, greying, and the last one enables it.
    // They must fold into a single entry.
    for (int i = 0; i < 1000; ++i) {
        App_DisableEditorMenuItem(w_, kEditorBedOfNails, 300);
        App_EnableEditorMenuItem(w_, kEditorBedOfNails, 300);
    }
    App_DisableEditorMenuItem(w_, kEditorBedOfNails, 301);
    // The three entries are the check on 418, the final enable of 300 and the disable of 301.
    EXPECT_EQ(app_shell::Of(w_).pendingMenuMarks[kEditorBedOfNails].size(), 3u);
    UiMenu* bar = App_MenuOfEditor(w_, kEditorBedOfNails);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(checked(Ui_GetMenuState(bar, 418, kMfByCommand)));
    EXPECT_FALSE(greyed(Ui_GetMenuState(bar, 300, kMfByCommand))) << "the last mark enabled it";
    EXPECT_TRUE(greyed(Ui_GetMenuState(bar, 301, kMfByCommand)));
    // Building the menu uses up the kept marks; otherwise a later rebuild would apply them again.
    EXPECT_TRUE(app_shell::Of(w_).pendingMenuMarks[kEditorBedOfNails].empty());
    // Built, the menu takes marks at once; rebuilt, it starts afresh as before.
    App_UncheckEditorMenuItem(w_, kEditorBedOfNails, 418);
    EXPECT_FALSE(checked(Ui_GetMenuState(bar, 418, kMfByCommand)));
    EXPECT_TRUE(app_shell::Of(w_).pendingMenuMarks[kEditorBedOfNails].empty());
    App_DestroyMenu(w_, kEditorBedOfNails);
    EXPECT_FALSE(greyed(Ui_GetMenuState(App_MenuOfEditor(w_, kEditorBedOfNails), 301, kMfByCommand)));
}

// One expectation: the item's grey state in the given editor. The reason is printed when the row
// fails.
struct GreyRow {
    int editor;
    int32_t id;
    bool greyed;
    const char* why;
};

TEST_F(MenuTest, GreyingByEditorAndState)
{
    everyCommandBuilt();
    const GreyRow rows[] = {
        {kEditorCam, 402, false, "zoom out is never greyed"},
        {kEditorCam, 300, true, "nothing to undo in a fresh journal"},
        {kEditorCam, 408, true, "no composite in the design"},
        {kEditorPanel, 408, true, "no composite in the design"},
        {kEditorCam, 801, true, "Stop while nothing records"},
        {kEditorCam, 800, false, "Record while nothing records"},
        {kEditorSymbol, 810, true, "no marker in the Symbol editor"},
        {kEditorNc, 622, false, "the NC editor entered from CAM"},
        {kEditorCam, 516, true, "no acid-trap results"},
        {kEditorNc, 1240, true, "no NC tool table"},
    };
    // The rows share one workspace and change only the editor mode, so their order does not
    // matter.
    for (const GreyRow& row : rows)
        EXPECT_EQ(greyed(stateAfterOpening(row.editor, row.id)), row.greyed) << row.editor << " " << row.id << ": " << row.why;
}

// Info > Report > DRC Violations, Info > Query > DRC and the analysis result items follow what
// the checks left: they stayed greyed after a run that found hundreds of violations.
TEST_F(MenuTest, ResultItemsEnableOnceAResultExists)
{
    // Without this the items could be grey for want of a handler, and the checks before and after
    // a result would prove nothing about the results.
    everyCommandBuilt();
    for (int32_t id : {506, 515, 537, 516, 538})
        EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, id))) << id << ": nothing found yet";
    DrcViolation found;
    found.type = 4;
    DrcData_AddViolation(w_, found);
    Layer* layer = Layer_CurrentList(w_)->head;
    ASSERT_NE(layer, nullptr);
    Err_SetPanelKind(w_, kErrKindAcidTraps);
    // The analysis result hangs on a layer and has a kind. This one is an acid trap, which is why
    // 517, the sliver item, stays greyed below.
    Err_AddResult(w_, Err_OnLayer(layer), 0, kErrFixPossible, 0, 0, 10, 10, 0, 0, 0, -1);
    for (int32_t id : {506, 515, 537, 516, 538})
        EXPECT_FALSE(greyed(stateAfterOpening(kEditorCam, id))) << id;
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, 517))) << "no sliver among the results";
    Err_DeleteLayerResults(w_, kErrKindAcidTraps, Err_OnLayer(layer));
    DrcData_ClearViolations(w_);
    for (int32_t id : {506, 515, 537, 516})
        EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, id))) << id << ": the results were deleted";
}

// Undo is enabled by a step in the journal or by a running command that claims it; Redo by the
// redo part or the command's claim of Redo.
TEST_F(MenuTest, UndoAndRedoFollowTheJournalAndTheRunningCommandsClaim)
{
    everyCommandBuilt();
    // Starts from empty journals with recording on under tag 1. The tag found before is put back
    // at the end.
    Undo_ResetJournals(w_);
    UndoTag saved = Undo_CurrentTag(w_);
    Undo_SetTag(w_, 1);
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, 300)));
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, 301)));
    // The journal is still empty, so only the command's claim can enable Undo. Redo has its own
    // claim and stays greyed.
    w_->command->stepUndoOffered = 1;
    EXPECT_FALSE(greyed(stateAfterOpening(kEditorCam, 300))) << "the command takes Undo as its event";
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, 301)));
    w_->command->stepRedoOffered = 1;
    EXPECT_FALSE(greyed(stateAfterOpening(kEditorCam, 301)));
    // Both claims are dropped first, so that what follows depends on the journal alone.
    w_->command->stepUndoOffered = 0;
    w_->command->stepRedoOffered = 0;
    // Closing a step is enough to give Undo something to take back, even though no edit was made.
    Undo_EndStep(w_);
    EXPECT_FALSE(greyed(stateAfterOpening(kEditorCam, 300))) << "a step to undo";
    Undo_UndoStep(w_);
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, 300))) << "the only step undone";
    Undo_SetTag(w_, 0);
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, 300))) << "recording off";
    Undo_ResetJournals(w_);
    Undo_SetTag(w_, saved);
}

// With the program's own registration, Tables > NC Tool Tables of the CAM editor and Delete NC
// Tool Table of the NC editor grey while the design has no tool table, and open once it has one.
TEST_F(MenuTest, NcToolTableItemsFollowTheDesignsTables)
{
    everyCommandBuilt();
    // Connects the menu rules to the module that holds the tool tables; the rules ask through
    // these services.
    App_RegisterModuleServices();
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, 1263)));
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorNc, 1240)));
    SList* tables = NcTool_GetTableList(w_);
    ASSERT_NE(tables, nullptr);
    ASSERT_NE(NcTool_AddTable(w_, tables, 0), nullptr);
    EXPECT_FALSE(greyed(stateAfterOpening(kEditorCam, 1263)));
    EXPECT_FALSE(greyed(stateAfterOpening(kEditorNc, 1240)));
    NcTool_DeleteAllTables(w_);
    // The fixture's own TearDown resets handlers but not service tables, so the test drops what it
    // registered.
    Svc_ResetAllTables();
}

TEST_F(MenuTest, GreyingFollowsTheQueriesOfOtherSubsystems)
{
    everyCommandBuilt();
    ASSERT_EQ(Mac_OpenRecording(w_, (root_.path() + "/r.mac").c_str()), 1);
    // Answers that the NC editor was entered from the Panel editor. Item 622, open in
    // GreyingByEditorAndState when entered from CAM, must now grey.
    App_ShellServices().ncEnteredFromPanel = [](Workspace*) { return 1; };
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, 800)));
    EXPECT_FALSE(greyed(stateAfterOpening(kEditorCam, 801)));
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorNc, 622)));
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorNc, 1227)));
    Mac_CloseRecording(w_);
}

// Choosing an item whose command this version does not build only answered with a message: every
// such item of every editor's menu is greyed once its pop-up opens.
TEST_F(MenuTest, ItemsOfCommandsNotBuiltAreGreyed)
{
    // Counts the items really checked: if each command had a handler, the loops would pass without
    // testing anything. For the same reason everyCommandBuilt() is not called here.
    int seen = 0;
    for (int editor = 0; editor < kEditorCount; ++editor) {
        for (int index = 0; index < Cmd_CommandRouteCount(); ++index) {
            int32_t id = Cmd_CommandRouteAt(index)->id;
            if (Cmd_CommandImplemented(id) || !Menu_HasCommand(App_MenuOfEditor(w_, editor), id))
                continue;
            ++seen;
            EXPECT_TRUE(greyed(stateAfterOpening(editor, id))) << editor << " " << id;
        }
    }
    EXPECT_GT(seen, 0) << "no menu item of a command not built";
}

TEST_F(MenuTest, MaskSliversGreyOnlyWhileTheCompositeShowsInCam)
{
    everyCommandBuilt();
    w_->settings->compositeView = 1;
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, 1002)));
    w_->settings->compositeView = 0;
    EXPECT_FALSE(greyed(stateAfterOpening(kEditorCam, 1002)));
}

// The setter is a plain function pointer, so the lambdas in the table cannot capture; they reach
// the state through the workspace argument.
struct CheckRow {
    int editor;
    int32_t id;
    void (*set)(Workspace* w);
    bool checked;
};

TEST_F(MenuTest, CheckMarksFollowTheSwitchesInEveryEditorThatShowsThem)
{
    everyCommandBuilt();
    // Several rows come in pairs: at rotation 90 item 431 is checked and 430 is not, and one
    // switch likewise decides between 807 and 806. The film box flag is kept per editor, so CAM
    // reads 0 while the Panel's entry is still 1.
    const CheckRow rows[] = {
        {kEditorFlyingProbe, 431, [](Workspace* w) { w->settings->viewRotation = 90; }, true},
        {kEditorFlyingProbe, 430, [](Workspace* w) { w->settings->viewRotation = 90; }, false},
        {kEditorBedOfNails, 418, [](Workspace* w) { w->settings->backSideShown = 1; }, true},
        {kEditorCam, 418, [](Workspace* w) { w->settings->backSideShown = 0; }, false},
        {kEditorPart, 807, [](Workspace* w) { w->command->fkeyStartsCommand = 1; }, true},
        {kEditorPart, 806, [](Workspace* w) { w->command->fkeyStartsCommand = 1; }, false},
        {kEditorNc, 1216, [](Workspace* w) { w->settings->ncCompView = 1; }, true},
        {kEditorPanel, 411, [](Workspace* w) { w->settings->viewFilmBox[kEditorPanel] = 1; }, true},
        {kEditorCam, 411, [](Workspace* w) { w->settings->viewFilmBox[kEditorCam] = 0; }, false},
    };
    for (const CheckRow& row : rows) {
        row.set(w_);
        EXPECT_EQ(checked(stateAfterOpening(row.editor, row.id)), row.checked) << row.editor << " " << row.id;
    }
}

TEST_F(MenuTest, PopupWhileAMacroRunsGreysEverythingAndKeepsTheMarks)
{
    // The mark contradicts the switch set next, and an ordinary opening would clear it. It
    // survives only because opening while busy greys the items and leaves their marks alone.
    App_CheckEditorMenuItem(w_, kEditorCam, 418);
    w_->settings->backSideShown = 0;
    w_->command->busy = 1;
    EXPECT_TRUE(greyed(stateAfterOpening(kEditorCam, 402)));
    uint32_t backSide = stateAfterOpening(kEditorCam, 418);
    EXPECT_TRUE(greyed(backSide));
    EXPECT_TRUE(checked(backSide));
    w_->command->busy = 0;
}

TEST_F(MenuTest, LockTwiceUnlockOnceLeavesTheBarOpenAndLockListsView)
{
    App_SetEditorMenu(w_, "CAMEdMenu");
    // The lock is a state, not a count: two locks are undone by the single unlock below.
    Menu_LockMenuBar(w_);
    Menu_LockMenuBar(w_);
    UiMenu* bar = Ui_GetMenu(main_);
    EXPECT_TRUE(greyed(Ui_GetMenuState(bar, 0, kMfByPosition)));
    EXPECT_FALSE(greyed(Ui_GetMenuState(bar, kMenuViewPosition, kMfByPosition)));
    // While locked, 405 and 10487 pass but 302 and 10000 do not, so no single limit on the number
    // decides. After unlocking, 302 is available again.
    EXPECT_TRUE(Menu_IsCommandAvailable(w_, 10487));
    EXPECT_TRUE(Menu_IsCommandAvailable(w_, 405));
    EXPECT_FALSE(Menu_IsCommandAvailable(w_, 302));
    EXPECT_FALSE(Menu_IsCommandAvailable(w_, 10000));
    Menu_UnlockMenuBar(w_);
    EXPECT_FALSE(Menu_IsLocked(w_));
    EXPECT_FALSE(greyed(Ui_GetMenuState(bar, 0, kMfByPosition)));
    EXPECT_TRUE(Menu_IsCommandAvailable(w_, 302));
}

TEST_F(MenuTest, AoiSubmenuIsAddedOnceAndOnlyInCam)
{
    App_SetEditorMenu(w_, "CAMEdMenu");
    App_AddAoiSubmenu(w_);
    App_AddAoiSubmenu(w_);
    UiMenu* utilities = Ui_GetSubMenu(Ui_GetMenu(main_), 5);
    int aoiPopups = 0;
    // Counts the pop-ups holding 670; a second call that added the submenu again would give 2.
    for (int position = 0; position < Ui_GetMenuItemCount(utilities); ++position)
        aoiPopups += Menu_HasCommand(Ui_GetSubMenu(utilities, position), 670);
    EXPECT_EQ(aoiPopups, 1);
    EXPECT_TRUE(Menu_HasCommand(utilities, 683));
    // With the Part editor current, the same call must leave the menu bar unchanged.
    w_->editorMode = kEditorPart;
    App_SetEditorMenu(w_, "PartEdMenu");
    App_AddAoiSubmenu(w_);
    EXPECT_FALSE(Menu_HasCommand(Ui_GetMenu(main_), 670));
}

TEST_F(MenuTest, TitleOfAnUntitledCamDesignAndOfThePartEditor)
{
    App_UpdateTitle(w_);
    char caption[256];
    Ui_GetWindowText(main_, caption, sizeof caption);
    EXPECT_STREQ(caption, "Trazel  V 7.5 - (Untitled)");
    w_->editorMode = kEditorPart;
    w_->partLibraryIndex = 0;
    PartLib lib {};
    std::strcpy(lib.name, "connectors");
    // The design holds only a pointer, and this library lives on the stack. The old pointer must
    // be back before the test ends, or the workspace would be left with a dangling one.
    PartLib* saved = w_->design->partLibs[0];
    w_->design->partLibs[0] = &lib;
    std::strcpy(w_->fileNames[kEditorPart], "board.cam");
    App_UpdateTitle(w_);
    w_->design->partLibs[0] = saved;
    Ui_GetWindowText(main_, caption, sizeof caption);
    EXPECT_STREQ(caption, "Part Editor  V 7.5 -connectors- board.cam");
}

// While a meter runs the title carries its percentage, three places wide as "%3d%%" writes it,
// between the editor's title and the version; the parts and the composite note stay as they are.
TEST_F(MenuTest, TitleWhileAMeterRunsCarriesThePercentage)
{
    // A long name makes the caption much longer than usual, to show that adding the percentage
    // does not cut it.
    const std::string file(200, 'f');
    const std::string note = Msg_GetText(356, 2);
    const struct {
        int editor;
        int percent;
        bool composite;
        std::string title;
    } rows[] = {
        {kEditorCam, 0, false, "Trazel  (  0%) V 7.5 - (Untitled)"},
        {kEditorCam, 7, false, "Trazel  (  7%) V 7.5 - (Untitled)"},
        {kEditorCam, 42, false, "Trazel  ( 42%) V 7.5 - (Untitled)"},
        {kEditorCam, 100, false, "Trazel  (100%) V 7.5 - (Untitled)"},
        {kEditorCam, -5, false, "Trazel  ( -5%) V 7.5 - (Untitled)"},
        {kEditorCam, -123456, false, "Trazel  (-123456%) V 7.5 - (Untitled)"},
        {kEditorCam, 55, true, "Trazel  ( 55%) V 7.5 - (Untitled)" + note},
        {kEditorPart, 9, false, "Part Editor  (  9%) V 7.5 -connectors- " + file},
    };
    PartLib lib {};
    std::strcpy(lib.name, "connectors");
    PartLib* saved = w_->design->partLibs[0];
    w_->design->partLibs[0] = &lib;
    w_->partLibraryIndex = 0;
    std::strcpy(w_->fileNames[kEditorPart], file.c_str());
    char caption[1024];
    // Three places is a minimum width: 7 is padded to "  7" and -5 to " -5", while -123456 is
    // written in full. The plain title is rebuilt for each row, since editor and composite note
    // change between them.
    for (const auto& row : rows) {
        w_->editorMode = row.editor;
        w_->settings->compositeView = row.composite ? 1 : 0;
        App_UpdateTitle(w_);
        App_UpdateTitlePercent(w_, row.percent);
        Ui_GetWindowText(main_, caption, sizeof caption);
        EXPECT_EQ(std::string(caption), row.title) << row.percent;
    }
    w_->settings->compositeView = 0;
    w_->design->partLibs[0] = saved;
}

// The title the macro recorder and Info Status read is kept by the caller while the editor
// changes; a shared buffer would show the second editor's title in the first text.
TEST_F(MenuTest, EditorTitleReadEarlierKeepsItsText)
{
    w_->editorMode = kEditorPart;
    // Both pointers are compared only after the second call, which would expose a shared buffer.
    // The trailing blank belongs to the title and accounts for the double space before the version
    // in the captions.
    const char* part = App_EditorTitle(w_);
    w_->editorMode = kEditorNc;
    const char* nc = App_EditorTitle(w_);
    EXPECT_STREQ(part, "Part Editor ");
    EXPECT_STREQ(nc, "NC Editor ");
}

TEST_F(MenuTest, ChoosingAMenuItemRunsItsCommandAndAGreyedOneDoesNot)
{
    // Connects menu choices to the commands' handlers; this test needs the real ones, so
    // everyCommandBuilt() is not used.
    App_InstallRoad();
    App_SetEditorMenu(w_, "CAMEdMenu");
    w_->settings->viewRotation = 0;
    EXPECT_EQ(Ui_InputMenuCommand(main_, 431), 1);
    // The command takes effect while messages are pumped, so the rotation is read only afterwards.
    // It started at 0, so 90 can only come from the command.
    pump();
    EXPECT_EQ(w_->settings->viewRotation, 90);
    EXPECT_EQ(Ui_InputMenuCommand(main_, 300), 0); // nothing to undo: greyed when its pop-up opened
}

} // namespace
