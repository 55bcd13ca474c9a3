// The Error Control Panel's bar on the shell's main window, headless: an Info > Find command opens
// it on its kind, its buttons walk and delete the results and show the buttons of the mode, Fix
// and Delete Fix repair a drill error and take the repair back, and Close purges and closes it.
#include <string>

#include "app_test_support.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_ops.h"
#include "drc/err_panel.h"
#include "journal/undo_journal.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "shell/app_road.h"
#include "shell/app_window.h"
#include "platform/ui/ui_window.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

// Control ids of the bar, counted up from 2001, so kFirst is 2002 and kClose is 2015. Inserting or
// reordering a name shifts all ids after it and the lookups then reach other controls.
enum : int { kPlaces = 2001, kFirst, kLast, kNext, kPrev, kAll, kEntries, kFix, kDeleteFix, kUnfixable,
             kDelCurrent, kDeleteAll, kUndelCurrent, kUndeleteAll, kClose };

// Runs the real bar on a fixture design, with message boxes answered automatically so that no test
// waits for a user.
class ErrPanelBarTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        App_ShellServices().destroyModeless = Ui_DestroyModeless;
        // Each box gets the default answer for its type; the confirmation of Delete Fix depends on
        // this.
        Ui_SetMessageBoxBackend([](UiWindow*, const char*, const char*, uint32_t type) {
            return Ui_MessageBoxDefaultAnswer(type);
        });
        main_ = App_TestFixtureWindow(&d_);
        ASSERT_NE(main_, nullptr);
        w_ = d_.w;
        App_InstallRoad();
        DrcOps_Register();
    }
    void TearDown() override
    {
        // The bar is closed while its main window, workspace and command handlers still exist; the
        // steps after this take those away.
        ErrPanel_Close(w_);
        Cmd_ResetHandlers();
        Cmd_ResetRoad();
        Ui_SetMessageBoxBackend(nullptr);
        Ui_DestroyWindow(main_);
        App_FreeShellState(w_);
        Fixture_Destroy(&d_);
        AppTest::TearDown();
    }
    // Sent rather than posted, so the button's handler has finished when this returns and the next
    // check sees its effect.
    void click(int id) { Ui_SendMessage(bar(), kWmCommand, Ui_MakeParam(static_cast<uint32_t>(id), 0), 0); }
    // Read from the panel state on every call because Close sets it to null. The helpers that take
    // a control id need an open bar.
    UiWindow* bar() { return ErrPanel_Of(w_)->window; }
    bool shown(int id) { return Ui_IsWindowVisible(Ui_GetDlgItem(bar(), id)) != 0; }
    bool enabled(int id) { return Ui_IsWindowEnabled(Ui_GetDlgItem(bar(), id)) != 0; }
    UiWindow* main_ = nullptr;
    FixtureDesign d_;
    Workspace* w_ = nullptr;
};

TEST_F(ErrPanelBarTest, FindCommandOpensTheBarAndItsButtonsWalkTheResults)
{
    Err_SetPanelKind(w_, kErrKindSlivers);
    // Two results with boxes of 10 by 10 units, given as left, top, right, bottom; the second runs
    // from (1000, 1000) to (1010, 1010).
    for (int32_t x : {0, 1000})
        Err_AddResult(w_, Err_OnLayer(d_.top), 0, kErrFixPossible, 0, x, x + 10, x + 10, x, 0, 0, -1);
    Cmd_Start(w_, 517);
    ASSERT_NE(bar(), nullptr);
    EXPECT_STREQ(Ui_ModelessName(bar()), "ErrorControlPanel");
    EXPECT_EQ(Ui_SendDlgItem(bar(), kEntries, kCbGetCount, 0, 0), 3) << "the whole-layer entry and two results";
    EXPECT_TRUE(shown(kFirst));
    EXPECT_FALSE(shown(kNext));
    EXPECT_TRUE(shown(kDeleteAll));
    // Until here the bar stands on the whole-layer entry, which offers Delete All but no Next.
    // Stepping to a result brings up the buttons that act on one result.
    click(kFirst);
    EXPECT_TRUE(shown(kNext));
    EXPECT_TRUE(enabled(kNext));
    EXPECT_TRUE(shown(kFix)) << "a fixable result";
    EXPECT_TRUE(shown(kDelCurrent));
    // Deleting only marks the result, so it can be taken back. It is deleted a second time below
    // to leave Close one to purge, and one of the two results remains.
    click(kDelCurrent);
    EXPECT_TRUE(shown(kUndelCurrent));
    click(kUndelCurrent);
    EXPECT_TRUE(shown(kDelCurrent));
    click(kDelCurrent);
    click(kClose);
    EXPECT_EQ(bar(), nullptr);
    App_PumpMessages(w_);
    EXPECT_EQ(Err_CountStored(w_, kErrKindSlivers), 1) << "closing purged the deleted result";
    EXPECT_EQ(Ui_ModelessOpenWith(nullptr), 0);
}

// Info > Find > Drill Errors, First, Fix: the hit at the result is removed and can be undone;
// Delete Fix (confirmed) puts it back with the journal cleared, and Fix shows again.
TEST_F(ErrPanelBarTest, FixAndDeleteFixOfADrillErrorFromTheBar)
{
    // The repair is recorded as an undoable change to drill data, so the undo kinds for that data
    // are registered first.
    NcData_RegisterUndoKinds();
    Layer* nc = d_.nc;
    nc->ncTable = Nc_NewToolTable(w_, nc->number);
    Nc_AddTool(nc->ncTable, 3, 254000);
    NcElement* path = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 3, 0));
    Nc_AddPoint(path, kNcHit, 10, 20);
    Nc_AddPoint(path, kNcHit, 5000, 6000);
    // Reads the live list at each call, so the same helper shows the path before and after a
    // repair. Every hit is followed by a space, also the last.
    auto hits = [path] {
        std::string out;
        for (const NcPoint* p = Nc_GetElementFirstPoint(path); p; p = p->next)
            out += std::to_string(p->x) + "," + std::to_string(p->y) + " ";
        return out;
    };
    Err_SetPanelKind(w_, kErrKindDrillErrors);
    // The box spans 4990 to 5010 and 5990 to 6010, so its centre is (5000, 6000), exactly the
    // second hit. The first hit at (10, 20) lies far outside and must survive the fix.
    Err_AddResult(w_, Err_OnLayer(nc), 0, kErrFixPossible, 0, 4990, 6010, 5010, 5990, 0, kErrFixObjPlatedHit, 3);
    // Empties the journals after the setup, so that an undo entry found later can only come from
    // the repair.
    Undo_ResetJournals(w_);
    Cmd_Start(w_, 1259);
    ASSERT_NE(bar(), nullptr);
    click(kFirst);
    ASSERT_TRUE(shown(kFix));
    EXPECT_TRUE(enabled(kFix));
    click(kFix);
    EXPECT_EQ(hits(), "10,20 ");
    EXPECT_TRUE(shown(kDeleteFix));
    EXPECT_TRUE(enabled(kDeleteFix));
    EXPECT_GE(Undo_JournalInfo(w_, kEditorCam).undoEntries, 1) << "the repair can be undone";
    click(kDeleteFix);
    EXPECT_EQ(hits(), "10,20 5000,6000 ") << "the hit is back at the result's centre";
    EXPECT_EQ(Undo_JournalInfo(w_, kEditorCam).undoEntries, 0) << "Delete Fix is not undoable";
    EXPECT_TRUE(shown(kFix));
    click(kClose);
    App_PumpMessages(w_);
    // The drill elements and tool tables were added by this test, so it frees them itself, after
    // the bar is closed and before TearDown destroys the design.
    Nc_FreeElementList(w_, nc, &nc->ncElements);
    NcTool_DeleteAllTables(w_);
}

} // namespace
