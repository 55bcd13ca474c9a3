// The polygon dialogs answered headless: Polygon Settings with its pattern file, Edit Pattern over
// the working rows, Area Fill Settings; each dialog's OK leaves the settings a macro of the same
// operations leaves.
#include <cstring>
#include <string>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "designfile/dsn_poly_pattern.h"
#include "model/layer.h"
#include "model/poly_params.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "polygons/log_files.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_dcodes.h"
#include "polygons/poly_dialogs.h"
#include "shell/app_macro_fixture.h"

namespace poly_dialogs_test {

// Design units in one mil: a row of 8 mils is 8 * 12700 = 101600.
constexpr int32_t kDlgMil = 12700;
// Control of FILE_DLG that takes the typed path.
constexpr int kDlgFileName = 1152;

// Each test queues its presses and texts before it opens the dialog, because the dialog call
// returns only when the dialog has closed. The outcome is then read from the workspace's polygon
// state, or from the block handed to Edit Pattern.
class PolyDialogs : public MacroDesignTest {
protected:
    void registerCommands() override
    {
        Ap_RegisterModule();
        PolyCfg_RegisterOps();
    }
    void SetUp() override
    {
        MacroDesignTest::SetUp();
        Ui_SetMessageBoxBackend(nullptr); // the responder answers the boxes
        // These hooks are shared beyond one test, so TearDown sets them back to null.
        Log_Services().readPattern = PolyPat_Read;
        Log_Services().writePattern = PolyPat_Write;
        // The lambda captures nothing and reads the static chosenLayer_ when it is called, so a
        // test picks the answer just by setting that variable first.
        Log_Services().chooseLayer = [](Workspace*, UiWindow*) { return chosenLayer_; };
        layer_ = Layer_AppendNew(Layer_CurrentList(w_));
        w_->drawAttr->layer = layer_;
        // With this unit the dialogs read lengths as inches: "0.0150" is 15 mils.
        play("unit.mac", "setunit@ 2\r\n");
    }
    void TearDown() override
    {
        // Drops answers a failed test left in the queue, so the next test's dialogs do not take
        // them.
        UiResponder_Clear();
        Log_Services().readPattern = nullptr;
        Log_Services().writePattern = nullptr;
        Log_Services().chooseLayer = nullptr;
        MacroDesignTest::TearDown();
    }
    // A hatch file of rows 8, 0 and 12 mils wide (the file takes widths).
    std::string hatchFile()
    {
        PolyFillParams b{};
        PolyParams_InitFillParams(&b, kPolyMethodVector, 1);
        b.word[kPwPattern] = kPolyPatternHatched;
        // The row words hold widths here only because the block goes straight to the file writer.
        // In a block in use they hold D-codes, and PolyDcode_PatternWidth leads back to the width.
        b.word[kPwRowDcode] = 8 * kDlgMil;
        b.word[kPwRowDcode + 1] = 0;
        b.word[kPwRowDcode + 2] = 12 * kDlgMil;
        const std::string path = dir_.file("rows.pat");
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(PolyPat_Write(w_, path.c_str(), &b), 1);
        return path;
    }
    int openDialog()
    {
        // On only around the call, so macros played before or after it run without dialogs.
        w_->interactive = 1;
        const int r = PolyDlg_PolygonSettings(w_);
        w_->interactive = 0;
        return r;
    }
    PolyWsState& state() { return *PolyCfg_State(w_); }
    // Static, so its value carries over from test to test; the test that changes it puts -2 back.
    static inline int chosenLayer_ = -2;
    Layer* layer_ = nullptr;
};

TEST_F(PolyDialogs, DcodePatternWithoutAFileWarnsAndStaysOpen)
{
    // The count runs on from earlier boxes, so the test compares the difference.
    const int shown = Ui_MessageBoxesShown();
    const int a = UiResponder_AnswerDialog("POLYGONDLGBOX");
    UiResponder_Press(a, kPolyDlgVector);
    UiResponder_Press(a, kPolyDlgDcodePattern);
    UiResponder_Press(a, kPolyDlgOk);
    // Needed because the refused OK leaves the dialog open; this Cancel closes it and makes the
    // call return 0.
    UiResponder_Press(a, kPolyDlgCancel);
    EXPECT_EQ(openDialog(), 0);
    EXPECT_EQ(Ui_MessageBoxesShown() - shown, 1);
    EXPECT_NE(std::string(Ui_LastMessageBoxText()).find("pattern file"), std::string::npos);
    EXPECT_EQ(state().block.word[kPwPattern], kPolyPatternSolid) << "the settings stay as they were";
}

TEST_F(PolyDialogs, OpenedHatchFileGivesTheRowsAndSwitchingAsksFirst)
{
    const std::string path = hatchFile();
    int a = UiResponder_AnswerDialog("POLYGONDLGBOX");
    UiResponder_Press(a, kPolyDlgVector);
    UiResponder_Press(a, kPolyDlgHatched);
    UiResponder_SetText(a, kPolyDlgDcode, "10");
    UiResponder_Press(a, kPolyDlgOpenPattern);
    UiResponder_Press(a, kPolyDlgDcodePattern); // answered No below: Hatched and the file stay
    UiResponder_Press(a, kPolyDlgOk);
    // Answers are matched by dialog name, so this one waits until Open Pattern brings up the file
    // dialog, in the middle of the presses queued above.
    const int file = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(file, kDlgFileName, path.c_str());
    UiResponder_Press(file, kIdOk);
    UiResponder_AnswerBox("*", kIdNo);
    // Queued answers do nothing until the dialog runs, so this aperture is in the table before the
    // first press is played.
    Dcode_Define(Dcode_TableOf(w_), kApTypeRound, 10 * kDlgMil, 0, 0.0, nullptr, nullptr);
    ASSERT_EQ(openDialog(), 1);
    // Nothing left over means that the file dialog and the question about switching were both
    // really shown.
    EXPECT_EQ(UiResponder_Pending(), 0);
    const int32_t* word = state().block.word;
    EXPECT_EQ(word[kPwPattern], kPolyPatternHatched);
    EXPECT_EQ(word[kPwMethod], kPolyMethodVector);
    // The file's widths have become D-codes by now, so the row is checked through the width of its
    // aperture; the empty middle row stays plain 0.
    EXPECT_EQ(PolyDcode_PatternWidth(w_, word[kPwRowDcode]), 8 * kDlgMil);
    EXPECT_EQ(word[kPwRowDcode + 1], 0);
    EXPECT_EQ(PolyDcode_PatternWidth(w_, word[kPwRowDcode + 2]), 12 * kDlgMil);
    EXPECT_EQ(state().patternPath, path);
}

// Edit Pattern shows the hatch rows as widths; a width of 0 stays D-code 0, the others become
// round apertures of their width.
TEST_F(PolyDialogs, EditPatternTurnsWidthsIntoRoundDcodes)
{
    PolyFillParams block{};
    PolyParams_InitFillParams(&block, kPolyMethodVector, 1);
    block.word[kPwPattern] = kPolyPatternHatched;
    block.word[kPwRowDcode] = PolyDcode_RoundDcode(w_, 8 * kDlgMil);
    const int a = UiResponder_AnswerDialog("EDITPOLYDLGBOX");
    UiResponder_SetText(a, kPatDlgRow1, "0.0000");        // row 1 width
    // Each row takes three controls in the order width, step, angle, so row 2 starts 3 after row
    // 1.
    UiResponder_SetText(a, kPatDlgRow1 + 3, "0.0150");    // row 2 width
    UiResponder_SetText(a, kPatDlgRow1 + 4, "0.0500");    // row 2 step
    UiResponder_SetText(a, kPatDlgRow1 + 5, "400");       // row 2 angle: out of range, kept
    UiResponder_Press(a, kPolyDlgOk);
    UiResponder_AnswerBox("*", kIdNo); // not saved
    w_->interactive = 1;
    ASSERT_EQ(PolyDlg_EditPattern(w_, nullptr, &block), 1);
    w_->interactive = 0;
    EXPECT_EQ(block.word[kPwRowDcode], 0);
    EXPECT_EQ(PolyDcode_PatternWidth(w_, block.word[kPwRowDcode + 1]), 15 * kDlgMil);
    // 0.0500 inch is 50 mils, or 635000 units.
    EXPECT_EQ(block.word[kPwRowStep + 1], 50 * kDlgMil);
    // 45 is the angle PolyParams_InitFillParams gave row 2; the refused 400 left it alone.
    EXPECT_EQ(block.word[kPwRowAngle + 1], 45);
}

TEST_F(PolyDialogs, CancelOfEditPatternAfterNewRestoresRowsAndFile)
{
    const std::string path = hatchFile();
    state().patternPath = path;
    PolyFillParams block{};
    PolyParams_InitFillParams(&block, kPolyMethodVector, 1);
    ASSERT_EQ(PolyPat_Read(w_, path.c_str(), &block), 1);
    // Taken after the file is read, so it holds the rows as Edit Pattern first sees them.
    const PolyFillParams before = block;
    const int a = UiResponder_AnswerDialog("EDITPOLYDLGBOX");
    UiResponder_Press(a, kPatDlgNew);
    UiResponder_Press(a, kPolyDlgCancel);
    w_->interactive = 1;
    EXPECT_EQ(PolyDlg_EditPattern(w_, nullptr, &block), 0);
    w_->interactive = 0;
    // Compares the whole word array, so a change to any other setting of the block fails too.
    EXPECT_EQ(std::memcmp(block.word, before.word, sizeof block.word), 0);
    EXPECT_EQ(state().patternPath, path);
}

// Save As writes the rows as the file's widths; the file read again gives the same rows.
TEST_F(PolyDialogs, EditPatternSaveAsWritesTheFile)
{
    PolyFillParams block{};
    PolyParams_InitFillParams(&block, kPolyMethodVector, 1);
    block.word[kPwPattern] = kPolyPatternHatched;
    // Given without an extension on purpose: the saved path is expected to end in ".pat".
    const std::string path = dir_.file("saved");
    const int a = UiResponder_AnswerDialog("EDITPOLYDLGBOX");
    UiResponder_SetText(a, kPatDlgRow1, "0.0200");
    UiResponder_Press(a, kPatDlgSaveAs);
    UiResponder_Press(a, kPolyDlgOk);
    const int file = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(file, kDlgFileName, path.c_str());
    UiResponder_Press(file, kIdOk);
    w_->interactive = 1;
    ASSERT_EQ(PolyDlg_EditPattern(w_, nullptr, &block), 1);
    w_->interactive = 0;
    EXPECT_EQ(state().patternPath, path + ".pat");
    // Left zeroed, so the row found in it below can only come from the file.
    PolyFillParams again{};
    ASSERT_EQ(PolyPat_Read(w_, (path + ".pat").c_str(), &again), 1);
    EXPECT_EQ(PolyDcode_PatternWidth(w_, again.word[kPwRowDcode]), 20 * kDlgMil);
    // Reading the 20 mil width finds the D-code the dialog already made for it, not a second one
    // of the same size.
    EXPECT_EQ(again.word[kPwRowDcode], block.word[kPwRowDcode]);
}

TEST_F(PolyDialogs, DrawBorderRecordsNoFillToBorder)
{
    // Switched on first: an OK that recorded "No" for Draw Border would turn it off and show up
    // below.
    PolyCfg_SetFillToBorder(w_, "Yes");
    const int a = UiResponder_AnswerDialog("POLYGONDLGBOX");
    UiResponder_Press(a, kPolyDlgRaster);
    UiResponder_Press(a, kPolyDlgDrawBorder);
    UiResponder_Press(a, kPolyDlgOk);
    ASSERT_EQ(openDialog(), 1);
    EXPECT_EQ(PolyCfg_GetFillToBorder(w_), 1) << "no polyfilltoborder@ ran";
}

// The layer list's new-layer entry makes a layer above the highest, which becomes the target.
TEST_F(PolyDialogs, TargetLayerFromTheListAndANewLayer)
{
    chosenLayer_ = 0;
    const int a = UiResponder_AnswerDialog("POLYGONDLGBOX");
    UiResponder_Press(a, kPolyDlgRaster);
    // Unticked, so that the layer chosen through the button counts and not the active one.
    UiResponder_SetCheck(a, kPolyDlgActiveLayer, 0);
    UiResponder_Press(a, kPolyDlgLayerButton);
    UiResponder_Press(a, kPolyDlgOk);
    ASSERT_EQ(openDialog(), 1);
    chosenLayer_ = -2;
    // Every layer is visited, as the list need not be in number order for this check.
    int32_t highest = -1;
    for (const Layer* l = Layer_CurrentList(w_)->head; l; l = l->next)
        highest = std::max(highest, l->number);
    EXPECT_GT(highest, layer_->number);
    EXPECT_EQ(state().block.word[kPwLayer], highest);
}

// Area Fill Settings: an entered resolution below 1 mil becomes 1 mil; its OK runs the
// operations a macro of the same choice runs.
TEST_F(PolyDialogs, AreaFillSettingsEqualsTheMacro)
{
    const int a = UiResponder_AnswerDialog("AFSETTINGSDLG");
    UiResponder_Press(a, kAfDlgEntered);
    // 0.0001 inch is 0.1 mil, or 1270 units, so it is raised to 12700.
    UiResponder_SetText(a, kAfDlgResolution, "0.0001");
    UiResponder_SetText(a, kPolyDlgClearance, "0.0150");
    UiResponder_SetCheck(a, kPolyDlgFillToBorder, 1);
    UiResponder_Press(a, kPolyDlgPour);
    UiResponder_SetCheck(a, kPolyDlgActiveLayer, 1);
    UiResponder_Press(a, kPolyDlgOk);
    w_->interactive = 1;
    ASSERT_EQ(PolyDlg_AreaFillSettings(w_), 1);
    w_->interactive = 0;
    EXPECT_EQ(PolyCfg_GetResolution(w_), 12700);
    // A copy, because state() returns a reference to what the next line clears.
    const PolyWsState byDialog = state();
    // Back to defaults, so the macro has to set everything itself. The resolution is checked
    // before this, as no line of the macro sets it.
    state() = PolyWsState{};
    // Each line matches a dialog answer: the clearance text, -1 for the ticked active layer, the
    // fill to border check, and deleted islands for Pour.
    play("area.mac", "setunit@ 2\r\npolyclearance@ 0.0150\r\npolylayer@ -1\r\npolyfilltoborder@ \"Yes\"\r\n"
                     "polydeleteislands@ \"Yes\"\r\n");
    EXPECT_EQ(std::memcmp(state().block.word, byDialog.block.word, sizeof byDialog.block.word), 0);
    EXPECT_EQ(state().fillToBorder, byDialog.fillToBorder);
    EXPECT_EQ(state().deleteIslands, byDialog.deleteIslands);
}

TEST_F(PolyDialogs, AreaFillSettingsCancelChangesNothing)
{
    const int a = UiResponder_AnswerDialog("AFSETTINGSDLG");
    UiResponder_SetText(a, kPolyDlgClearance, "0.0500");
    UiResponder_Press(a, kPolyDlgCancel);
    // Queuing the answers has changed nothing yet, so this is still the state before the dialog.
    const PolyFillParams before = state().block;
    w_->interactive = 1;
    EXPECT_EQ(PolyDlg_AreaFillSettings(w_), 0);
    w_->interactive = 0;
    EXPECT_EQ(std::memcmp(state().block.word, before.word, sizeof before.word), 0);
}

} // namespace poly_dialogs_test
