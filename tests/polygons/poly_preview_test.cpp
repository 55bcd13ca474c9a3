// Edit Pattern's preview drawn into a picture of its frame's size: a black ground, hatch rows as
// white lines at their angle, step and width, D-code rows as four rows of four flashes, nothing
// outside the frame.
#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/design_test_fixture.h"
#include "model/poly_params.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/ui_window.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_dialogs.h"

namespace {

constexpr int32_t kPvMil = 12700;

// The preview of Edit Pattern drawn into a picture of its frame's size.
class PatternPreview : public DesignTest {
protected:
    void SetUp() override
    {
        Ap_RegisterModule();
        DesignTest::SetUp();
        Dcode_RegisterUndoKinds(); // the journal frees what it keeps of the D-codes defined
        dc_ = Gdi_CreateMemoryDC(nullptr);
        ASSERT_NE(dc_, nullptr);
        bitmap_ = Gdi_CreateBitmap(kSide + 40, kSide + 40, 32);
        old_ = Gdi_SelectBitmap(dc_, bitmap_);
        GdiBrush* grey = Gdi_CreateSolidBrush(kGrey);
        GdiBrush* before = Gdi_SelectBrush(dc_, grey);
        Gdi_Rectangle(dc_, -1, -1, kSide + 42, kSide + 42);
        Gdi_SelectBrush(dc_, before);
        Gdi_DeleteBrush(grey);
        PolyParams_InitFillParams(&block_, kPolyMethodVector, 1);
    }
    void TearDown() override
    {
        Gdi_SelectBitmap(dc_, old_);
        Gdi_DeleteBitmap(bitmap_);
        Gdi_DeleteDC(dc_);
        DesignTest::TearDown();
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
        hatchRow(row, 0, 100 * kPvMil, 0);
    hatchRow(0, 10 * kPvMil, 100 * kPvMil, 0);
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

    hatchRow(0, 10 * kPvMil, 100 * kPvMil, 90);
    draw();
    for (int x : {80, 45, 115})
        EXPECT_EQ(whiteIn(x, 0, x + 1, kSide), kSide) << x;
    EXPECT_EQ(whiteIn(0, 62, kSide, 63), 5 * 4) << "five upright lines cross a row";

    hatchRow(1, 10 * kPvMil, 200 * kPvMil, 45); // a wider step sets the scale
    draw();
    EXPECT_TRUE(white(80, 80));
    EXPECT_TRUE(black(80 + 9, 40) && white(80 + 9, 80 - 9)) << "the upright lines now lie 17.5 pixels apart";
    EXPECT_TRUE(white(80 + 30, 80 - 30)) << "a diagonal rises through the centre";
}

// A width of 0 leaves its row out: only the black ground.
TEST_F(PatternPreview, RowsWithoutAWidthDrawNothing)
{
    for (int row = 0; row < 3; ++row)
        hatchRow(row, 0, 100 * kPvMil, 30);
    draw();
    EXPECT_EQ(whiteIn(0, 0, kSide, kSide), 0);
    EXPECT_TRUE(black(0, 0) && black(kSide - 1, kSide - 1));
}

// A D-code pattern: four rows 35 pixels apart alternate between a square flash of row 1 and a
// round one of row 2 (offset half a step); a flash below 5 pixels is drawn 2 pixels wide; a zero
// X step draws nothing.
TEST_F(PatternPreview, DcodeRowsAreFourRowsOfFourFlashes)
{
    const int32_t square = Dcode_Define(Dcode_TableOf(w_), kApTypeSquare, 20 * kPvMil, 0, 0.0, nullptr, nullptr);
    const int32_t round = Dcode_Define(Dcode_TableOf(w_), kApTypeRound, 20 * kPvMil, 0, 0.0, nullptr, nullptr);
    const int32_t dot = Dcode_Define(Dcode_TableOf(w_), kApTypeRound, kPvMil, 0, 0.0, nullptr, nullptr);
    ASSERT_GE(square, 0);
    ASSERT_GE(round, 0);
    ASSERT_GE(dot, 0);
    block_.word[kPwPattern] = kPolyPatternDcode;
    block_.word[kPwRowDcode] = ApBase_DcodeIndexToNumber(square);
    block_.word[kPwRowDcode + 1] = ApBase_DcodeIndexToNumber(round);
    block_.word[kPwRowStep] = block_.word[kPwRowStep + 1] = block_.word[kPwRowStep + 2] = 100 * kPvMil;
    block_.word[kPwRowOffset] = 0;
    block_.word[kPwRowOffset + 1] = 50 * kPvMil;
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

    block_.word[kPwRowDcode] = ApBase_DcodeIndexToNumber(dot);
    draw();
    EXPECT_EQ(whiteIn(0, 0, 30, 30), 4) << "2 by 2 pixels";

    block_.word[kPwRowStep + 1] = 0;
    draw();
    EXPECT_EQ(whiteIn(0, 0, kSide, kSide), 0);
}

} // namespace
