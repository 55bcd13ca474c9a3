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
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/ui_window.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "polygons/log_files.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_dcodes.h"
#include "polygons/poly_dialogs.h"
#include "shell/app_macro_fixture.h"

namespace poly_dialogs_test {

constexpr int32_t kDlgMil = 12700;
constexpr int kDlgFileName = 1152;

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
        Log_Services().readPattern = PolyPat_Read;
        Log_Services().writePattern = PolyPat_Write;
        Log_Services().chooseLayer = [](Workspace*, UiWindow*) { return chosenLayer_; };
        layer_ = Layer_AppendNew(Layer_CurrentList(w_));
        w_->drawAttr->layer = layer_;
        play("unit.mac", "setunit@ 2\r\n");
    }
    void TearDown() override
    {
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
        Poly_InitFillParams(&b, kPolyMethodVector, 1);
        b.word[kPwPattern] = kPolyPatternHatched;
        b.word[kPwRowDcode] = 8 * kDlgMil;
        b.word[kPwRowDcode + 1] = 0;
        b.word[kPwRowDcode + 2] = 12 * kDlgMil;
        const std::string path = dir_.file("rows.pat");
        EXPECT_EQ(PolyPat_Write(w_, path.c_str(), &b), 1);
        return path;
    }
    int openDialog()
    {
        w_->interactive = 1;
        const int r = PolyDlg_PolygonSettings(w_);
        w_->interactive = 0;
        return r;
    }
    PolyWsState& state() { return *PolyCfg_State(w_); }
    static inline int chosenLayer_ = -2;
    Layer* layer_ = nullptr;
};

TEST_F(PolyDialogs, DcodePatternWithoutAFileWarnsAndStaysOpen)
{
    const int shown = Ui_MessageBoxesShown();
    const int a = UiResponder_AnswerDialog("POLYGONDLGBOX");
    UiResponder_Press(a, kPolyDlgVector);
    UiResponder_Press(a, kPolyDlgDcodePattern);
    UiResponder_Press(a, kPolyDlgOk);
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
    const int file = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(file, kDlgFileName, path.c_str());
    UiResponder_Press(file, kIdOk);
    UiResponder_AnswerBox("*", kIdNo);
    Dcode_Define(Dcode_TableOf(w_), kApTypeRound, 10 * kDlgMil, 0, 0.0, nullptr, nullptr);
    ASSERT_EQ(openDialog(), 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    const int32_t* word = state().block.word;
    EXPECT_EQ(word[kPwPattern], kPolyPatternHatched);
    EXPECT_EQ(word[kPwMethod], kPolyMethodVector);
    EXPECT_EQ(Poly_PatternWidth(w_, word[kPwRowDcode]), 8 * kDlgMil);
    EXPECT_EQ(word[kPwRowDcode + 1], 0);
    EXPECT_EQ(Poly_PatternWidth(w_, word[kPwRowDcode + 2]), 12 * kDlgMil);
    EXPECT_EQ(state().patternPath, path);
}

// Edit Pattern shows the hatch rows as widths; a width of 0 stays D-code 0, the others become
// round apertures of their width.
TEST_F(PolyDialogs, EditPatternTurnsWidthsIntoRoundDcodes)
{
    PolyFillParams block{};
    Poly_InitFillParams(&block, kPolyMethodVector, 1);
    block.word[kPwPattern] = kPolyPatternHatched;
    block.word[kPwRowDcode] = Poly_RoundDcode(w_, 8 * kDlgMil);
    const int a = UiResponder_AnswerDialog("EDITPOLYDLGBOX");
    UiResponder_SetText(a, kPatDlgRow1, "0.0000");        // row 1 width
    UiResponder_SetText(a, kPatDlgRow1 + 3, "0.0150");    // row 2 width
    UiResponder_SetText(a, kPatDlgRow1 + 4, "0.0500");    // row 2 step
    UiResponder_SetText(a, kPatDlgRow1 + 5, "400");       // row 2 angle: out of range, kept
    UiResponder_Press(a, kPolyDlgOk);
    UiResponder_AnswerBox("*", kIdNo); // not saved
    w_->interactive = 1;
    ASSERT_EQ(PolyDlg_EditPattern(w_, nullptr, &block), 1);
    w_->interactive = 0;
    EXPECT_EQ(block.word[kPwRowDcode], 0);
    EXPECT_EQ(Poly_PatternWidth(w_, block.word[kPwRowDcode + 1]), 15 * kDlgMil);
    EXPECT_EQ(block.word[kPwRowStep + 1], 50 * kDlgMil);
    EXPECT_EQ(block.word[kPwRowAngle + 1], 45);
}

TEST_F(PolyDialogs, CancelOfEditPatternAfterNewRestoresRowsAndFile)
{
    const std::string path = hatchFile();
    state().patternPath = path;
    PolyFillParams block{};
    Poly_InitFillParams(&block, kPolyMethodVector, 1);
    ASSERT_EQ(PolyPat_Read(w_, path.c_str(), &block), 1);
    const PolyFillParams before = block;
    const int a = UiResponder_AnswerDialog("EDITPOLYDLGBOX");
    UiResponder_Press(a, kPatDlgNew);
    UiResponder_Press(a, kPolyDlgCancel);
    w_->interactive = 1;
    EXPECT_EQ(PolyDlg_EditPattern(w_, nullptr, &block), 0);
    w_->interactive = 0;
    EXPECT_EQ(std::memcmp(block.word, before.word, sizeof block.word), 0);
    EXPECT_EQ(state().patternPath, path);
}

// Save As writes the rows as the file's widths; the file read again gives the same rows.
TEST_F(PolyDialogs, EditPatternSaveAsWritesTheFile)
{
    PolyFillParams block{};
    Poly_InitFillParams(&block, kPolyMethodVector, 1);
    block.word[kPwPattern] = kPolyPatternHatched;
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
    PolyFillParams again{};
    ASSERT_EQ(PolyPat_Read(w_, (path + ".pat").c_str(), &again), 1);
    EXPECT_EQ(Poly_PatternWidth(w_, again.word[kPwRowDcode]), 20 * kDlgMil);
    EXPECT_EQ(again.word[kPwRowDcode], block.word[kPwRowDcode]);
}

TEST_F(PolyDialogs, DrawBorderRecordsNoFillToBorder)
{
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
    UiResponder_SetCheck(a, kPolyDlgActiveLayer, 0);
    UiResponder_Press(a, kPolyDlgLayerButton);
    UiResponder_Press(a, kPolyDlgOk);
    ASSERT_EQ(openDialog(), 1);
    chosenLayer_ = -2;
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
    const PolyWsState byDialog = state();
    state() = PolyWsState{};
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
    const PolyFillParams before = state().block;
    w_->interactive = 1;
    EXPECT_EQ(PolyDlg_AreaFillSettings(w_), 0);
    w_->interactive = 0;
    EXPECT_EQ(std::memcmp(state().block.word, before.word, sizeof before.word), 0);
}

// The preview of Edit Pattern drawn into a picture of its frame's size.
class PatternPreview : public PolyDialogs {
protected:
    void SetUp() override
    {
        PolyDialogs::SetUp();
        dc_ = Gdi_CreateMemoryDC(nullptr);
        ASSERT_NE(dc_, nullptr);
        bitmap_ = Gdi_CreateBitmap(kSide + 40, kSide + 40, 32);
        old_ = Gdi_SelectBitmap(dc_, bitmap_);
        GdiBrush* grey = Gdi_CreateSolidBrush(kGrey);
        GdiBrush* before = Gdi_SelectBrush(dc_, grey);
        Gdi_Rectangle(dc_, -1, -1, kSide + 42, kSide + 42);
        Gdi_SelectBrush(dc_, before);
        Gdi_DeleteBrush(grey);
        Poly_InitFillParams(&block_, kPolyMethodVector, 1);
    }
    void TearDown() override
    {
        Gdi_SelectBitmap(dc_, old_);
        Gdi_DeleteBitmap(bitmap_);
        Gdi_DeleteDC(dc_);
        PolyDialogs::TearDown();
    }
    void draw() { PolyDlg_DrawPatternPreview(w_, dc_, UiRect{20, 20, 20 + kSide, 20 + kSide}, block_); }
    // Pixel (x, y) of the frame.
    GdiColor at(int x, int y) { return Gdi_GetPixel(dc_, 20 + x, 20 + y); }
    bool white(int x, int y) { return at(x, y) == Gdi_Rgb(255, 255, 255); }
    bool black(int x, int y) { return at(x, y) == Gdi_Rgb(0, 0, 0); }
    int whiteIn(int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += white(x, y);
        return n;
    }
    void hatchRow(int row, int32_t width, int32_t step, int32_t angle)
    {
        block_.word[kPwPattern] = kPolyPatternHatched;
        block_.word[kPwRowDcode + row] = width;
        block_.word[kPwRowStep + row] = step;
        block_.word[kPwRowAngle + row] = angle;
    }
    static constexpr int kSide = 160;
    static inline const GdiColor kGrey = Gdi_Rgb(128, 128, 128);
    GdiDC* dc_ = nullptr;
    GdiBitmap* bitmap_ = nullptr;
    GdiBitmap* old_ = nullptr;
    PolyFillParams block_{};
};

// A hatch row of 10 mils every 100 mils: four steps fill the frame less 20 pixels, so the lines
// lie 35 pixels apart through the frame's centre, 4 pixels wide; the angle turns them.
TEST_F(PatternPreview, HatchRowsAreLinesAtTheirStepAngleAndWidth)
{
    for (int row = 0; row < 3; ++row)
        hatchRow(row, 0, 100 * kDlgMil, 0);
    hatchRow(0, 10 * kDlgMil, 100 * kDlgMil, 0);
    draw();
    EXPECT_EQ(at(-1, -1), kGrey) << "nothing outside the frame";
    for (int y : {80, 45, 10, 115, 150})
        EXPECT_EQ(whiteIn(0, y, kSide, y + 1), kSide) << y;
    for (int y : {62, 27, 97, 133})
        EXPECT_EQ(whiteIn(0, y, kSide, y + 1), 0) << y;
    int wide = 0;
    for (int y = 70; y < 90; ++y)
        wide += white(80, y);
    EXPECT_EQ(wide, 4);

    hatchRow(0, 10 * kDlgMil, 100 * kDlgMil, 90);
    draw();
    for (int x : {80, 45, 115})
        EXPECT_EQ(whiteIn(x, 0, x + 1, kSide), kSide) << x;
    EXPECT_EQ(whiteIn(0, 62, kSide, 63), 5 * 4) << "five upright lines cross a row";

    hatchRow(1, 10 * kDlgMil, 200 * kDlgMil, 45); // a wider step sets the scale
    draw();
    EXPECT_TRUE(white(80, 80));
    EXPECT_TRUE(black(80 + 9, 40) && white(80 + 9, 80 - 9)) << "the upright lines now lie 17.5 pixels apart";
    EXPECT_TRUE(white(80 + 30, 80 - 30)) << "a diagonal rises through the centre";
}

// A width of 0 leaves its row out: only the black ground.
TEST_F(PatternPreview, RowsWithoutAWidthDrawNothing)
{
    for (int row = 0; row < 3; ++row)
        hatchRow(row, 0, 100 * kDlgMil, 30);
    draw();
    EXPECT_EQ(whiteIn(0, 0, kSide, kSide), 0);
    EXPECT_TRUE(black(0, 0) && black(kSide - 1, kSide - 1));
}

// A D-code pattern: four rows 35 pixels apart alternate between a square flash of row 1 and a
// round one of row 2 (offset half a step); a flash below 5 pixels is drawn 2 pixels wide; a zero
// X step draws nothing.
TEST_F(PatternPreview, DcodeRowsAreFourRowsOfFourFlashes)
{
    const int32_t square = Dcode_Define(Dcode_TableOf(w_), kApTypeSquare, 20 * kDlgMil, 0, 0.0, nullptr, nullptr);
    const int32_t round = Dcode_Define(Dcode_TableOf(w_), kApTypeRound, 20 * kDlgMil, 0, 0.0, nullptr, nullptr);
    const int32_t dot = Dcode_Define(Dcode_TableOf(w_), kApTypeRound, kDlgMil, 0, 0.0, nullptr, nullptr);
    ASSERT_GE(square, 0);
    ASSERT_GE(round, 0);
    ASSERT_GE(dot, 0);
    block_.word[kPwPattern] = kPolyPatternDcode;
    block_.word[kPwRowDcode] = Dcode_IndexToNumber(square);
    block_.word[kPwRowDcode + 1] = Dcode_IndexToNumber(round);
    block_.word[kPwRowStep] = block_.word[kPwRowStep + 1] = block_.word[kPwRowStep + 2] = 100 * kDlgMil;
    block_.word[kPwRowOffset] = 0;
    block_.word[kPwRowOffset + 1] = 50 * kDlgMil;
    draw();
    // 0.35 pixels a mil: 7-pixel flashes at x = 10 + 35 i (+ 17.5 on rows 2 and 4), y = 10 + 35 r.
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 4; ++i) {
            const int x = r % 2 ? 10 + 35 * i + 18 : 10 + 35 * i, y = 10 + 35 * r;
            EXPECT_TRUE(white(x, y)) << r << " " << i;
            EXPECT_TRUE(black(x + 6, y)) << r << " " << i;
        }
    EXPECT_EQ(whiteIn(0, 0, 30, 30), 49) << "the square fills its 7 by 7 pixels";
    EXPECT_LT(whiteIn(18, 35, 45, 60), 49) << "the round flash does not";
    EXPECT_GT(whiteIn(18, 35, 45, 60), 30);
    EXPECT_EQ(whiteIn(0, 150, kSide, kSide), 0) << "four rows only";

    block_.word[kPwRowDcode] = Dcode_IndexToNumber(dot);
    draw();
    EXPECT_EQ(whiteIn(0, 0, 30, 30), 4) << "2 by 2 pixels";

    block_.word[kPwRowStep + 1] = 0;
    draw();
    EXPECT_EQ(whiteIn(0, 0, kSide, kSide), 0);
}

} // namespace poly_dialogs_test
