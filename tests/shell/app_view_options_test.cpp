/*
 * Checks the view options at three levels: operations run directly, commands and keys that lead to
 * them, and the dialogs that run one operation for each changed control. A journal hook records
 * operation and first argument in g_ops, while the effects are read from the workspace settings,
 * the modified marks and the getters. Many options hold one value per editor, so the tests choose
 * the current editor on purpose and look at the others as well. Dialog answers are queued before
 * the command starts, and an answer left pending shows that the dialog never opened.
 */
#include <utility>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "shell/app_view.h"
#include "shell/app_view_opts.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_router.h"
#include "dispatch/mac_journal.h"
#include "app_test_support.h"
#include "model/aperture_base.h"
#include "model/model_services.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_messages.h"
#include "support/test_paths.h"

namespace {

using OpCall = std::pair<int32_t, int32_t>; // operation, first argument
// Filled by the journal hook in the order the operations run; the dialog tests compare the whole
// list, so an extra or reordered operation fails them.
std::vector<OpCall> g_ops;

void recordOp(Workspace*, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char*)
{
    g_ops.emplace_back(op, a1);
}

class ViewOptionsTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Pref_InitStartup(kTestProgram); // the settings file in the test's base folder
        ViewCmd_RegisterCommands();
        MacJournal journal {};
        journal.recordOp = recordOp;
        Cmd_MacSetJournal(&journal);
        // The list and the modified marks are cleared last, so that nothing done during set-up is
        // counted by a test.
        g_ops.clear();
        App_ClearAllModified(w_);
    }
    void TearDown() override
    {
        // Undone while the workspace still exists, because the transparency test may stop early
        // with the layer negated.
        ViewCmd_SetNegateActiveLayer(w_, 0);
        Cmd_MacSetJournal(nullptr);
        Cmd_ResetHandlers();
        ShellWindowTest::TearDown();
    }
    void runOp(int32_t op, int32_t value) { Cmd_RunOp(w_, op, value, 0, 0, 0, 0, nullptr); }
    // Counts editors marked as modified, which lets a test show that no editor besides the
    // expected one was touched.
    int modifiedCount() const
    {
        int n = 0;
        for (int e = 0; e < kEditorCount; ++e)
            n += App_IsModified(w_, e) ? 1 : 0;
        return n;
    }
    WsSettings* s() const { return w_->settings; }
};

// One per-editor option: its operations for the current editor and for all, and its values.
struct PerEditorCase {
    const char* name;
    int32_t opCurrent;
    int32_t opAll;
    int32_t value; // a value to store: 2 for the outline options, 1 for the switches
    // Gives the address of the option's value for one editor, so the same test body can clear and
    // read any option, however the settings store it.
    int32_t* (*values)(WsSettings* s, int editor);
};

// Turns a per-editor array of WsSettings into a plain function that fits PerEditorCase::values.
// The array length is part of the template parameter, so a field that does not have kWsEditors
// entries will not compile here.
template <int32_t (WsSettings::*Field)[kWsEditors]>
int32_t* field(WsSettings* s, int e)
{
    return &(s->*Field)[e];
}
// Test points are stored as [editor][side], so the member pointer form above does not fit them.
// The cases below use side 0 for top, 1 for bottom and 2 for thru.
template <int Side>
int32_t* testPoints(WsSettings* s, int e)
{
    return &s->viewTestPoints[e][Side];
}

class ViewOptionOpTest : public ViewOptionsTest, public testing::WithParamInterface<PerEditorCase> {
protected:
    void clearAll()
    {
        // Zeroes the option under test in all editors, since some options start switched on, and
        // then the marks, so that both can only come from the operation that follows.
        for (int e = 0; e < kEditorCount; ++e)
            *GetParam().values(s(), e) = 0;
        App_ClearAllModified(w_);
    }
};

// The current editor is the NC editor, so an option stored at editor 0 (or at the wrong index)
// shows up as a fault.
TEST_P(ViewOptionOpTest, CurrentFormSetsOnlyTheCurrentEditorAndMarksItModified)
{
    const PerEditorCase& c = GetParam();
    w_->editorMode = kEditorNc;
    clearAll();
    runOp(c.opCurrent, c.value);
    for (int e = 0; e < kEditorCount; ++e)
        EXPECT_EQ(*c.values(s(), e), e == kEditorNc ? c.value : 0) << c.name << " editor " << e;
    EXPECT_TRUE(App_IsModified(w_, kEditorNc));
    // Together with the line above this proves that the one mark belongs to the NC editor.
    EXPECT_EQ(modifiedCount(), 1);
    EXPECT_EQ(Cmd_OpImplemented(c.opCurrent), 1);
}

TEST_P(ViewOptionOpTest, AllFormSetsEveryEditor)
{
    const PerEditorCase& c = GetParam();
    // The current editor is the panel editor, and its mark is the one checked; the values, in
    // contrast, are checked for all editors.
    w_->editorMode = kEditorPanel;
    clearAll();
    runOp(c.opAll, c.value);
    for (int e = 0; e < kEditorCount; ++e)
        EXPECT_EQ(*c.values(s(), e), c.value) << c.name << " editor " << e;
    EXPECT_TRUE(App_IsModified(w_, kEditorPanel));
}

// The outline rows store 2, so an operation that reduced its argument to 0 or 1 would fail there.
// The name function feeds the generated test names, which is why the names are unique and made of
// letters only.
INSTANTIATE_TEST_SUITE_P(
    Options, ViewOptionOpTest,
    testing::Values(PerEditorCase {"merged", 10203, 11099, 1, field<&WsSettings::viewMergedPcb>},
                    PerEditorCase {"centroids", 10204, 11098, 1, field<&WsSettings::viewCentroids>},
                    PerEditorCase {"repaint", 10209, 11097, 1, field<&WsSettings::viewRepaint>},
                    PerEditorCase {"pstk", 10305, 11101, 1, field<&WsSettings::viewPadstackMarker>},
                    PerEditorCase {"toptp", 10582, 11102, 1, testPoints<0>},
                    PerEditorCase {"bottp", 10583, 11103, 1, testPoints<1>},
                    PerEditorCase {"thrutp", 10584, 11104, 1, testPoints<2>},
                    PerEditorCase {"outlinetop", 10484, 11105, 2, field<&WsSettings::viewPartOutlineTop>},
                    PerEditorCase {"outlinebot", 10485, 11106, 2, field<&WsSettings::viewPartOutlineBottom>},
                    PerEditorCase {"circuit", 10201, 11100, 1, field<&WsSettings::viewDetail>}),
    [](const testing::TestParamInfo<PerEditorCase>& info) { return std::string(info.param.name); });

TEST_F(ViewOptionsTest, GettersReadTheCurrentEditorAndANullWorkspaceReadsZero)
{
    w_->editorMode = kEditorPart;
    s()->viewMergedPcb[kEditorPart] = 1;
    s()->viewTestPoints[kEditorPart][2] = 1;
    s()->viewPartOutlineBottom[kEditorPart] = 1;
    // A different value in another editor: a getter that read the CAM entry would return 2 instead
    // of 1.
    s()->viewPartOutlineBottom[kEditorCam] = 2;
    EXPECT_EQ(ViewCmd_GetMergedDb(w_), 1);
    EXPECT_EQ(ViewCmd_GetThruTestPts(w_), 1);
    EXPECT_EQ(ViewCmd_GetTopTestPts(w_), 0);
    EXPECT_EQ(ViewCmd_GetOutlineBot(w_), 1);
    EXPECT_EQ(ViewCmd_GetMergedDb(nullptr), 0);
    EXPECT_EQ(ViewCmd_GetMillAnnotation(nullptr), 0);
    ViewCmd_SetMergedDb(nullptr, 1, 1); // nothing, no crash
    ViewCmd_SetTestPts(nullptr, 1);
}

TEST_F(ViewOptionsTest, SetTestPointsSetsAllThreeSidesOfTheCurrentEditorOnly)
{
    w_->editorMode = kEditorFlyingProbe;
    runOp(10514, 1);
    for (int side = 0; side < 3; ++side) {
        // One operation writes sides 0 to 2 of the flying probe editor; the CAM entries must stay
        // 0, and the single mark shows that the other editors were left alone.
        EXPECT_EQ(s()->viewTestPoints[kEditorFlyingProbe][side], 1);
        EXPECT_EQ(s()->viewTestPoints[kEditorCam][side], 0);
    }
    EXPECT_EQ(modifiedCount(), 1);
}

TEST_F(ViewOptionsTest, AnnotationSwitchesAreGlobalAndMarkTheDesignModified)
{
    s()->millPathDirShown = 0; // a new workspace starts with both shown
    s()->drillTentShown = 0;
    w_->editorMode = kEditorNc;
    runOp(11107, 1);
    EXPECT_EQ(ViewCmd_GetMillAnnotation(w_), 1);
    EXPECT_EQ(ViewCmd_GetDrillAnnotation(w_), 0);
    runOp(11108, 1);
    w_->editorMode = kEditorCam;
    EXPECT_EQ(ViewCmd_GetDrillAnnotation(w_), 1); // the same in every editor
    // The mark stays with the NC editor, which was current when the operations ran, even though
    // the CAM editor is current by now.
    EXPECT_TRUE(App_IsModified(w_, kEditorNc));
}

TEST_F(ViewOptionsTest, PartOutlineOperationSetsTopAndBottomThroughTheSetters)
{
    // No editor is chosen here, so the operation acts on the one a new workspace starts with, the
    // CAM editor.
    runOp(10483, 1);
    EXPECT_EQ(ViewCmd_GetOutlineTop(w_), 1);
    EXPECT_EQ(ViewCmd_GetOutlineBot(w_), 1);
    EXPECT_TRUE(App_IsModified(w_, kEditorCam));
}

TEST_F(ViewOptionsTest, FilmBoxCommandTogglesTheCurrentEditorsValue)
{
    // The value starts at 0, so the first run gives 1 and the second brings it back.
    Cmd_Start(w_, 411);
    EXPECT_EQ(ViewCmd_GetFilmBox(w_), 1);
    EXPECT_TRUE(App_IsModified(w_, kEditorCam));
    Cmd_Start(w_, 411);
    EXPECT_EQ(ViewCmd_GetFilmBox(w_), 0);
}

TEST_F(ViewOptionsTest, KeyFCyclesTheFillModeThroughItsOperation)
{
    // 2 is the last mode, so the key has to wrap to 0 instead of going on to 3.
    s()->fillMode = 2;
    // Reset right before the key, so the count at the end covers this key press alone and shows
    // that the operation has a handler.
    Cmd_ResetNotImplementedCount();
    Cmd_OnInputEvent(w_, kWmKeyDown, 'F');
    Cmd_OnInputEvent(w_, kWmKeyUp, 'F');
    EXPECT_EQ(s()->fillMode, 0);
    ASSERT_FALSE(g_ops.empty());
    EXPECT_EQ(g_ops.front(), OpCall(10010, 0));
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
}

// Switching transparency on over a negated active layer is refused with its message; off is
// always allowed.
TEST_F(ViewOptionsTest, TransparencyIsRefusedWhileTheActiveLayerIsNegated)
{
    ViewCmd_SetNegateActiveLayer(w_, 1);
    ASSERT_EQ(ViewCmd_IsNegateActiveLayer(w_), 1);
    // The answer is tied to the caption and must be queued before the operation, which raises the
    // box while it runs.
    UiResponder_AnswerBox(Msg_GetText(571, 12), kIdOk);
    runOp(10011, 1);
    EXPECT_EQ(UiResponder_Pending(), 0); // the box with caption 571/12 came up
    EXPECT_EQ(s()->transparentMode, 0);
    // SetTransparent returns 1 when the change is accepted. Switching off is accepted while the
    // layer is still negated; switching on only after the negation is removed.
    EXPECT_EQ(ViewCmd_SetTransparent(w_, 0), 1);
    ViewCmd_SetNegateActiveLayer(w_, 0);
    EXPECT_EQ(ViewCmd_SetTransparent(w_, 1), 1);
    EXPECT_EQ(s()->transparentMode, 1);
}

TEST_F(ViewOptionsTest, NinePushesThenOnePopRestoreTheNinthValue)
{
    for (int i = 0; i < 9; ++i) {
        // Pushes 100 to 108, so the value on top is 108.
        s()->transparentMode = 100 + i;
        ViewCmd_PushTransparent(w_);
    }
    // Overwritten so that a pop that restored nothing would be noticed.
    s()->transparentMode = 0;
    ViewCmd_PopTransparent(w_);
    EXPECT_EQ(s()->transparentMode, 108);
}

TEST_F(ViewOptionsTest, PopsComeBackInReverseOrderAndAnEmptyStackReadsSlotOne)
{
    for (int32_t value : {1, 0, 1, 1}) {
        s()->transparentMode = value;
        ViewCmd_PushTransparent(w_);
    }
    std::vector<int32_t> popped;
    for (int i = 0; i < 5; ++i) {
        ViewCmd_PopTransparent(w_);
        popped.push_back(s()->transparentMode);
    }
    // 1, 0, 1, 1 were pushed, so four pops give 1, 1, 0, 1. The fifth finds the stack empty and
    // yields the first pushed value, 1, instead of failing.
    EXPECT_EQ(popped, (std::vector<int32_t> {1, 1, 0, 1, 1})); // the fifth reads slot 1 again
}

// Fill mode needs the D-code table of the workspace, made only with the aperture module. Each
// test caches a stand-in display object on a round aperture; a release of our own counts it (the
// display's would free it).
class ViewFillModeTest : public ViewOptionsTest {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, which creates the workspace; registered later, the
        // workspace would have no D-code table and the check below would stop the test.
        Ap_RegisterModule();
        ViewOptionsTest::SetUp();
        DcodeTable* table = Dcode_TableOf(w_);
        ASSERT_NE(table, nullptr);
        Aperture* round = Ap_NewOfType(kApTypeRound);
        ASSERT_TRUE(round->SetSizeX(50800));
        index_ = Dcode_Add(table, round);
        // The new aperture is deleted once added, so from here on the tests reach the table's own
        // entry by index_ through cachedFlash().
        Ap_Delete(round);
        ASSERT_GE(index_, 0);
        released_ = 0;
        // Saved before the release function is replaced. The cached object is set last, when the
        // counting release is already in place, since &cached_ points to a member and must not be
        // freed.
        saved_ = Model_Services().save();
        Model_Services().releaseDisplayObject = [](Aperture*, void*) { ++released_; };
        cachedFlash()->displayObject = &cached_;
    }
    void TearDown() override
    {
        // The service table is restored before the workspace goes, and the aperture services are
        // reset last, after the base fixture has finished with them.
        Model_Services().restore(saved_);
        ViewOptionsTest::TearDown();
        Ap_Services().resetAll();
    }
    Aperture* cachedFlash() { return Dcode_GetAperture(Dcode_TableOf(w_), index_); }

    // Static because the captureless release function counts in it; SetUp sets it back to 0.
    static inline int released_ = 0;
    int32_t index_ = -1;
    int cached_ = 0;
    SvcTable::Saved saved_;
};

TEST_F(ViewFillModeTest, ChangingTheFillModeDropsTheFlashesCachedOnTheApertures)
{
    // A new workspace has fill mode 1, so 0 is a real change. One aperture carries a cached
    // object, hence one release, and the pointer must be cleared so that it is not released again.
    runOp(10010, 0);
    EXPECT_EQ(s()->fillMode, 0);
    EXPECT_EQ(released_, 1);
    EXPECT_EQ(cachedFlash()->displayObject, nullptr);
}

// Showing the back side drops the cached flash pictures through the service the shell registers.
TEST_F(ViewFillModeTest, BackSideReleasesTheCachedFlashes)
{
    ViewCmd_SetBackSide(w_, 1);
    EXPECT_EQ(released_, 1);
    EXPECT_EQ(cachedFlash()->displayObject, nullptr);
}

// View Mode: only a switch whose box differs (as true/false) runs its operation.
TEST_F(ViewOptionsTest, ViewModeRunsOnlyTheChangedSwitch)
{
    // Mode 2 already shows as a checked box. Since that box is not touched, operation 10010 must
    // not run and the mode must stay 2; treating the box as the value would turn it into 1. Box
    // 2401 changes from off to on and runs 10011 alone.
    s()->fillMode = 2; // outlines: "on" for the box
    int answer = UiResponder_AnswerDialog("VMODE_DLG");
    UiResponder_SetCheck(answer, 2401, 1);
    UiResponder_Press(answer, kIdOk);
    Cmd_Start(w_, 856);
    EXPECT_EQ(g_ops, (std::vector<OpCall> {{10011, 1}}));
    EXPECT_EQ(s()->fillMode, 2);
    EXPECT_EQ(s()->transparentMode, 1);
    EXPECT_EQ(w_->command->commandId, 0);
}

TEST_F(ViewOptionsTest, ViewModeCancelChangesNothing)
{
    int answer = UiResponder_AnswerDialog("VMODE_DLG");
    // Clearing this box would set the fill mode to 0 if the dialog were accepted; after Cancel it
    // is still 1.
    UiResponder_SetCheck(answer, 2400, 0);
    UiResponder_Press(answer, kIdCancel);
    Cmd_Start(w_, 856);
    EXPECT_TRUE(g_ops.empty());
    EXPECT_EQ(s()->fillMode, 1);
}

TEST_F(ViewOptionsTest, ViewOptionsRunsTheOperationsOfChangedControlsOnly)
{
    s()->viewPartOutlineTop[kEditorCam] = 2;
    // A new workspace starts with this annotation shown, so it is switched off first; otherwise
    // checking box 1102 would change nothing and run no operation.
    s()->drillTentShown = 0;
    int answer = UiResponder_AnswerDialog("VOPTION_DLG");
    UiResponder_SetCheck(answer, 1002, 1);   // merged databases on
    UiResponder_SetCheck(answer, 1301, 1);   // top outlines: do not draw
    UiResponder_SetCheck(answer, 1102, 1);   // drill annotation on
    UiResponder_Press(answer, 1601);
    Cmd_Start(w_, 862);
    // The order is the dialog's own and not that of the answers: the outline was answered before
    // the drill annotation here, but the list would be the same the other way round.
    EXPECT_EQ(g_ops, (std::vector<OpCall> {{10203, 1}, {10484, 0}, {11108, 1}}));
    EXPECT_EQ(ViewCmd_GetOutlineTop(w_), 0);
    EXPECT_EQ(ViewCmd_GetMergedDb(w_), 1);
    EXPECT_EQ(ViewCmd_GetDrillAnnotation(w_), 1);
    EXPECT_EQ(w_->command->commandId, 0);
}

TEST_F(ViewOptionsTest, ApplyToAllEditorsRunsEveryAllEditorsOperationEvenUnchanged)
{
    s()->viewRepaint[kEditorCam] = 1;
    s()->viewPartOutlineTop[kEditorCam] = 1;
    s()->viewPartOutlineBottom[kEditorCam] = 2;
    int answer = UiResponder_AnswerDialog("VOPTION_DLG");
    // With this box checked the dialog runs the operations for all editors, whether or not a
    // control changed.
    UiResponder_SetCheck(answer, 1501, 1);
    UiResponder_Press(answer, 1);
    Cmd_Start(w_, 862);
    // The values are those the dialog opened with, such as 1 for repaint and 2 for the bottom
    // outline. 11100, the circuit images, is absent because the plain form has no box for it.
    EXPECT_EQ(g_ops, (std::vector<OpCall> {{11097, 1}, {11098, 0}, {11099, 0}, {11101, 1}, {11102, 0},
                                           {11103, 0}, {11104, 0}, {11105, 1}, {11106, 2}}));
    // The value was set for the CAM editor only, so finding it at the symbol editor shows that it
    // was spread.
    EXPECT_EQ(s()->viewPartOutlineTop[kEditorSymbol], 1);
}

TEST_F(ViewOptionsTest, ViewOptionsCancelRunsNothing)
{
    int answer = UiResponder_AnswerDialog("VOPTION_DLG");
    UiResponder_SetCheck(answer, 1002, 1);
    // Cancel must win over this box too, although it would otherwise run operations without any
    // change.
    UiResponder_SetCheck(answer, 1501, 1);
    UiResponder_Press(answer, 1602);
    Cmd_Start(w_, 862);
    EXPECT_TRUE(g_ops.empty());
}

TEST_F(ViewOptionsTest, ViewOptionsIsNotShownWhileAMacroPlays)
{
    int answer = UiResponder_AnswerDialog("VOPTION_DLG");
    UiResponder_SetCheck(answer, 1002, 1);
    UiResponder_Press(answer, 1601);
    // Marks the command as busy, as during playback, for this one start only.
    w_->command->busy = 1;
    Cmd_Start(w_, 862);
    w_->command->busy = 0;
    // The answer is still waiting, so the dialog did not open. An empty g_ops alone could also
    // mean that it opened and ran nothing.
    EXPECT_EQ(UiResponder_Pending(), 1);
    EXPECT_TRUE(g_ops.empty());
}

// The panel form shows the circuit-image boxes: the circuit images run first, and the image-copy
// choice goes straight to the panel.
TEST_F(ViewOptionsTest, PanelFormRunsCircuitImagesAndStoresTheImageCopyFlag)
{
    // Set before the command starts, because the current editor decides which form opens; the
    // answer is queued for the panel form's name and would stay unused otherwise.
    w_->editorMode = kEditorPanel;
    PanelContext* panel = Pnl_Create(w_);
    ASSERT_NE(panel, nullptr);
    int answer = UiResponder_AnswerDialog("VOPTION_PANEL_DLG");
    UiResponder_SetCheck(answer, 1001, 1);
    UiResponder_SetCheck(answer, 1006, 1);
    UiResponder_Press(answer, 1601);
    Cmd_Start(w_, 862);
    ASSERT_FALSE(g_ops.empty());
    EXPECT_EQ(g_ops.front(), OpCall(10201, 1));
    EXPECT_EQ(ViewCmd_GetCircuitImages(w_), 1);
    // The choice of box 1006 lands in the panel's own flag and is also kept in the settings file
    // as "Yes".
    EXPECT_EQ(panel->imagesAsBitmaps, 1);
    EXPECT_EQ(setting("ViewSettings", "BitBlt_StepImages"), "Yes");
    Pnl_Destroy(w_);
}

TEST_F(ViewOptionsTest, TemplatesCarryTheControlsTheProceduresUse)
{
    const UiDlgTemplate* plain = ViewCmd_OptionsTemplate(0);
    const UiDlgTemplate* panel = ViewCmd_OptionsTemplate(1);
    EXPECT_STREQ(plain->name, "VOPTION_DLG");
    EXPECT_STREQ(panel->name, "VOPTION_PANEL_DLG");
    auto has = [](const UiDlgTemplate* t, int id) {
        for (int i = 0; i < t->itemCount; ++i)
            if (t->items[i].id == id)
                return true;
        return false;
    };
    // These ids must exist in both forms, as the same answers are used with either. 1001 and 1006
    // belong to the panel form alone, so the plain form is also checked for not having them.
    for (int id : {1002, 1003, 1004, 1005, 1101, 1102, 1201, 1202, 1203, 1301, 1303, 1411, 1413, 1501, 1601, 1602})
        EXPECT_TRUE(has(plain, id) && has(panel, id)) << id;
    EXPECT_FALSE(has(plain, 1001) || has(plain, 1006));
    EXPECT_TRUE(has(panel, 1001) && has(panel, 1006));
    EXPECT_STREQ(ViewCmd_ModeTemplate()->name, "VMODE_DLG");
}

} // namespace
