// The Print dialog's page preview: the sheet and printable area scaled into the frame, the
// pictures' rectangles, fitting and centring in the preview, the sheet count of the size check,
// and the painting against a small golden.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_test_support.h"
#include "reports/internal/prt_preview.h"
#include "reports/prt_paper.h"
#include "reports/prt_plot_list.h"

namespace {

constexpr int32_t kInch = 12700000;

PaperInfo letter(int32_t header = 0)
{
    PaperInfo p;
    p.paperWidth = 2159;
    p.paperLength = 2794;
    p.printableWidth = 2032;
    p.printableHeight = 2667;
    p.headerLineHeight = header;
    return p;
}

PlotEntry entry(int32_t key, int32_t w, int32_t h, int32_t x = 0, int32_t y = 0, double scale = 1.0)
{
    PlotEntry e;
    e.key = key;
    e.ownWidth = e.commonWidth = w;
    e.ownHeight = e.commonHeight = h;
    e.offsetX = x;
    e.offsetY = y;
    e.scale = scale;
    return e;
}

class PrtPreviewTest : public ::testing::Test {
protected:
    void TearDown() override { Gdi_Shutdown(); } // the labels' font
};

TEST_F(PrtPreviewTest, LetterInTheFrame)
{
    struct Row {
        GdiRect frame;
        int32_t header;
        GdiRect page, printable;
    } rows[] = {
        // m = 268, f = 2794 / 268: the sheet 207 x 268 centred, the area 194 x 255 within it.
        {{0, 0, 288, 288}, 0, {40, 10, 247, 278}, {47, 17, 240, 271}},
        {{8, 8, 296, 296}, 0, {48, 18, 255, 286}, {55, 25, 248, 279}},
        // A wide frame: the smaller side decides; the header line (42 / f = 4 pixels) moves the top.
        {{0, 0, 400, 288}, 42, {96, 10, 303, 278}, {103, 21, 296, 271}},
    };
    for (const Row& r : rows) {
        PrtPreview p;
        ASSERT_EQ(Prt_PreviewLayout(r.frame, letter(r.header), r.header != 0, &p), 1);
        EXPECT_EQ(p.page.left, r.page.left);
        EXPECT_EQ(p.page.top, r.page.top);
        EXPECT_EQ(p.page.right, r.page.right);
        EXPECT_EQ(p.page.bottom, r.page.bottom);
        EXPECT_EQ(p.printable.left, r.printable.left);
        EXPECT_EQ(p.printable.top, r.printable.top);
        EXPECT_EQ(p.printable.right, r.printable.right);
        EXPECT_EQ(p.printable.bottom, r.printable.bottom);
    }
    PrtPreview p;
    EXPECT_EQ(Prt_PreviewLayout(GdiRect{0, 0, 20, 300}, letter(), false, &p), 0) << "no room";
    EXPECT_EQ(Prt_PreviewLayout(GdiRect{0, 0, 288, 288}, PaperInfo{}, false, &p), 0) << "no paper";
}

TEST_F(PrtPreviewTest, PicturesFitAndCentreInThePrintableArea)
{
    PrtPreview p;
    ASSERT_TRUE(Prt_PreviewLayout(GdiRect{0, 0, 288, 288}, letter(), false, &p));
    // 2 x 1 inches at offset (1, 1) inch: 508 / f = 48 pixels wide, 254 / f = 24 high.
    PlotEntry e = entry(0, 2 * kInch, kInch, kInch, kInch);
    GdiRect r = Prt_PreviewEntryRect(p, &e);
    EXPECT_EQ(r.left, 47 + 24);
    EXPECT_EQ(r.top, 17 + 24);
    EXPECT_EQ(r.right, r.left + 48);
    EXPECT_EQ(r.bottom, r.top + 24);
    // Fitting: the area is 193 x 254 pixels, x f x 50,000; the width decides.
    Prt_PreviewFit(p, &e);
    EXPECT_DOUBLE_EQ(e.scale, double(Prt_PreviewToDb(p, 193)) / (2 * kInch));
    Prt_PreviewCentre(p, &e);
    r = Prt_PreviewEntryRect(p, &e);
    EXPECT_EQ(e.offsetX, Prt_PreviewToDb(p, (193 - (r.right - r.left)) / 2));
    EXPECT_EQ(e.offsetY, Prt_PreviewToDb(p, (254 - (r.bottom - r.top)) / 2));
    EXPECT_TRUE(Prt_PreviewInside(p, &e));
    // A rotated picture fits by its turned sizes: the height decides.
    PlotEntry tall = entry(1, kInch, 20 * kInch);
    tall.rotate = 1;
    Prt_PreviewFit(p, &tall);
    EXPECT_DOUBLE_EQ(tall.scale, double(Prt_PreviewToDb(p, 193)) / (20 * kInch));
}

TEST_F(PrtPreviewTest, SheetCountOfOverhangingPictures)
{
    PrtPreview p;
    ASSERT_TRUE(Prt_PreviewLayout(GdiRect{0, 0, 288, 288}, letter(), false, &p));
    struct Row {
        int32_t w, h, x, y;
        int32_t count;
    } rows[] = {
        // The area spans 193 x 254 pixels; the count divides by 181 and 242.
        {7 * kInch, 10 * kInch, 0, 0, 0},   // 170 x 243 pixels: inside
        {100750000, 132500000, 0, 0, 0},    // 193 x 254 pixels: on the right and bottom edges, inside
        {8 * kInch, 10 * kInch, 0, 0, 4},   // 194 pixels: one past the right edge; 2 across, 2 down
        {20 * kInch, 10 * kInch, 0, 0, 6},  // 487 / 181 = 2: 3 across; 243 / 242 = 1: 2 down
        {5 * kInch, 5 * kInch, -kInch, 0, 1}, // left of the area, though one sheet would hold it
        {20 * kInch, 30 * kInch, 0, 0, 12}, // 730 / 242 = 3: 4 down, 3 across
    };
    for (const Row& r : rows) {
        PlotList list;
        Prt_AddEntry(&list, 0, "L", 1, r.w, r.h, r.w, r.h);
        Prt_SetOffset(&list, 0, r.x, r.y);
        EXPECT_EQ(Prt_PreviewSheetCount(p, &list), r.count) << r.w << " x " << r.h;
        Prt_FreeEntries(&list);
    }
}

void paintTwoPictures()
{
    Canvas canvas(120, 120, 32, kGdiWhite);
    PrtPreview p;
    ASSERT_TRUE(Prt_PreviewLayout(GdiRect{0, 0, 120, 120}, letter(42), true, &p));
    PlotList list;
    Prt_AddEntry(&list, 0, "Top", 1, 3 * kInch, 2 * kInch, 3 * kInch, 2 * kInch);
    Prt_SetOffset(&list, 0, kInch / 2, kInch / 2);
    Prt_AddEntry(&list, -2, "Film", 1, 6 * kInch, 6 * kInch, 6 * kInch, 6 * kInch); // composite 1, overhanging
    Prt_SetOffset(&list, -2, 4 * kInch, 5 * kInch);
    Prt_AddEntry(&list, 3, "Hidden", 2, kInch, kInch, kInch, kInch); // not selected: not drawn
    Prt_PaintPreview(canvas.dc(), p, &list);
    EXPECT_TRUE(MatchesGolden(canvas.dc(), "prt_preview_letter"));
    Prt_FreeEntries(&list);
}

TEST_F(PrtPreviewTest, PaintMatchesItsGolden) { paintTwoPictures(); }

// The moving outline: drawn twice, the picture is as it was.
TEST_F(PrtPreviewTest, OutlineDrawnTwiceIsGone)
{
    Canvas canvas(120, 120, 32, kGdiWhite);
    PrtPreview p;
    ASSERT_TRUE(Prt_PreviewLayout(GdiRect{0, 0, 120, 120}, letter(), false, &p));
    PlotList list;
    Prt_AddEntry(&list, 0, "Top", 1, 3 * kInch, 2 * kInch, 3 * kInch, 2 * kInch);
    Prt_PaintPreview(canvas.dc(), p, &list);
    const std::string before = canvas.art();
    const uint32_t outside = canvas.rgb(p.printable.right + 2, p.printable.top + 10);
    const GdiRect moved{p.printable.left + 10, p.printable.top + 10, p.printable.left + 200, p.printable.top + 30};
    Prt_PreviewXorRect(canvas.dc(), p, moved);
    EXPECT_NE(canvas.art(), before);
    EXPECT_EQ(canvas.rgb(p.printable.right + 2, p.printable.top + 10), outside) << "clipped to the area";
    Prt_PreviewXorRect(canvas.dc(), p, moved);
    EXPECT_EQ(canvas.art(), before);
    Prt_FreeEntries(&list);
}

} // namespace
