// Vector pages: each drawing call keeps the figure its pixels would show (units' centres, boxes
// to their edges, the fill rule, pens as strokes), what cannot be kept on paper is left out, text
// is its glyphs' outlines, and a page played back onto pixels gives the raster drawing's pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_vector.h"
#include "platform/ui/ui_pdf.h"

namespace {

constexpr GdiColor kVectorRed = Gdi_Rgb(255, 0, 0);

class GdiVector : public ::testing::Test {
protected:
    // 9600 units to the inch make a dot of 1/300 inch 9600 / 300 = 32 units wide, the number the
    // dotted and dash-dot tests count with. Another resolution here would change their expected
    // coordinates.
    void SetUp() override
    {
        const GdiPageFormat format{800, 600, 9600, 9600, 32, 0};
        dc_ = Gdi_CreateVectorPageDC(&format);
        ASSERT_NE(dc_, nullptr);
    }
    // Pens and brushes from use() are not freed here, so a test that calls use() has to end with
    // release() while dc_ still exists.
    void TearDown() override
    {
        Gdi_DeleteDC(dc_);
        Gdi_Shutdown();
    }
    // The reference leads into the page itself, so it shows later drawing too. An element taken
    // from it must not be used after another drawing call, because the vector may move its
    // elements when it grows. Tests fetch figures()[i] again after drawing.
    const std::vector<UiPdfFigure>& figures() const { return Gdi_GetVectorPage(dc_)->figures; }
    // Selects a new pen and brush, keeping them for the test's end.
    void use(int style, int32_t width, GdiColor pen, GdiColor brush)
    {
        pens_.push_back(Gdi_CreatePen(style, width, pen));
        brushes_.push_back(Gdi_CreateSolidBrush(brush));
        Gdi_SelectPen(dc_, pens_.back());
        Gdi_SelectBrush(dc_, brushes_.back());
    }
    // Deletes the tools of all use() calls since the last release(). The stock tools are selected
    // first, so that no pen or brush is deleted while the page still has it selected.
    void release()
    {
        Gdi_SelectPen(dc_, Gdi_GetStockPen(kGdiBlackPen));
        Gdi_SelectBrush(dc_, Gdi_GetStockBrush(kGdiWhiteBrush));
        for (GdiPen* p : pens_)
            Gdi_DeletePen(p);
        for (GdiBrush* b : brushes_)
            Gdi_DeleteBrush(b);
        // Emptying the vectors lets use() and release() run again in one test without deleting a
        // tool twice, as the playback test does.
        pens_.clear(), brushes_.clear();
    }
    GdiDC* dc_ = nullptr;
    std::vector<GdiPen*> pens_;
    std::vector<GdiBrush*> brushes_;
};

TEST_F(GdiVector, PageHasItsSizeButNoPixels)
{
    EXPECT_EQ(Gdi_GetDeviceCaps(dc_, kGdiCapHorzRes), 800);
    EXPECT_EQ(Gdi_GetDeviceCaps(dc_, kGdiCapVertRes), 600);
    EXPECT_EQ(Gdi_GetDeviceCaps(dc_, kGdiCapLogPixelsX), 9600);
    GdiSurfaceInfo s{};
    // A vector page has no bits to hand out, so asking for its surface gives 0.
    EXPECT_EQ(Gdi_GetSurface(dc_, &s), 0);
    EXPECT_EQ(Gdi_GetVectorPage(nullptr), nullptr);
    // A width of zero is refused with a null page.
    const GdiPageFormat bad{0, 600, 9600, 9600, 32, 0};
    EXPECT_EQ(Gdi_CreateVectorPageDC(&bad), nullptr);
}

// A box of units [10, 20) x [30, 40) covers the page area [10, 20] x [30, 40]; its outline in the
// brush's colour adds nothing, in another colour it is a hairline through the edge units' centres.
TEST_F(GdiVector, RectangleIsItsAreaAndAnOutlineOnlyInAnotherColour)
{
    // Pen and brush share one colour, so the outline is dropped and the box is a single fill.
    use(kGdiPsSolid, 1, kGdiBlack, kGdiBlack);
    ASSERT_EQ(Gdi_Rectangle(dc_, 10, 30, 20, 40), 1);
    ASSERT_EQ(figures().size(), 1u);
    const UiPdfFigure& f = figures()[0];
    EXPECT_EQ(f.kind, UiPdfFigure::kFill);
    // Corners run from the top left by way of the top right. They are the box's edges, without the
    // half unit that polygon points get.
    EXPECT_EQ(f.xy, (std::vector<double>{10, 30, 20, 30, 20, 40, 10, 40}));
    use(kGdiPsSolid, 1, kVectorRed, kGdiBlack);
    ASSERT_EQ(Gdi_Rectangle(dc_, 10, 30, 20, 40), 1);
    // One fill from the first box, then a fill and an outline from the second: 1 + 2 = 3.
    ASSERT_EQ(figures().size(), 3u);
    const UiPdfFigure& outline = figures()[2];
    EXPECT_EQ(outline.kind, UiPdfFigure::kStroke);
    EXPECT_EQ(outline.rgb, 0xFF0000u);
    EXPECT_EQ(outline.width, 0.0) << "a one-unit pen is a hairline";
    // The left edge unit is 10, whose centre lies at 10 + 0.5.
    EXPECT_EQ(outline.xy[0], 10.5);
    EXPECT_EQ(outline.xy[1], 30.5);
    release();
}

TEST_F(GdiVector, PolygonKeepsItsFillRuleAndAWidePenStrokes)
{
    const GdiPoint ring[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Without a pen each polygon adds its fill alone, so figures 0 and 1 stand for the two fill
    // modes in the order they were set.
    use(kGdiPsNull, 1, kGdiBlack, kGdiBlack);
    Gdi_SetPolyFillMode(dc_, kGdiWinding);
    Gdi_Polygon(dc_, ring, 4);
    Gdi_SetPolyFillMode(dc_, kGdiAlternate);
    Gdi_Polygon(dc_, ring, 4);
    ASSERT_EQ(figures().size(), 2u) << "a null pen draws no outline";
    EXPECT_FALSE(figures()[0].evenOdd);
    EXPECT_TRUE(figures()[1].evenOdd);
    EXPECT_EQ(figures()[0].xy[0], 0.5) << "a point is its unit's centre";
    use(kGdiPsSolid, 40, kGdiBlack, kGdiBlack);
    // Only the first two points are used, an open line from (0, 0) to (100, 0). A polyline has no
    // interior, so the black brush adds nothing and the count grows by one.
    Gdi_Polyline(dc_, ring, 2);
    ASSERT_EQ(figures().size(), 3u);
    EXPECT_EQ(figures()[2].kind, UiPdfFigure::kStroke);
    EXPECT_EQ(figures()[2].width, 40.0);
    release();
}

TEST_F(GdiVector, RasterModesThatCannotBeKeptDrawNothing)
{
    const GdiPoint line[2] = {{0, 0}, {100, 0}};
    use(kGdiPsSolid, 3, kVectorRed, kVectorRed);
    // The rgb of a row is looked at only when drawn is true; the zeros in the other rows are
    // fillers.
    struct Row {
        int rop2;
        bool drawn;
        uint32_t rgb;
    } rows[] = {
        {kGdiR2CopyPen, true, 0xFF0000}, {kGdiR2Nop, false, 0},        {kGdiR2Not, false, 0},
        {kGdiR2Black, true, 0},          {kGdiR2White, true, 0xFFFFFF}, {kGdiR2NotCopyPen, true, 0x00FFFF},
    };
    for (const Row& r : rows) {
        // Figures pile up on the one page through the whole loop, so each row is measured against
        // the count just before it.
        const size_t before = figures().size();
        Gdi_SetRop2(dc_, r.rop2);
        Gdi_Polyline(dc_, line, 2);
        ASSERT_EQ(figures().size(), before + (r.drawn ? 1 : 0)) << r.rop2;
        if (r.drawn) {
            EXPECT_EQ(figures().back().rgb, r.rgb) << r.rop2;
        }
    }
    release();
}

// A dotted one-unit pen is cut into dots of 1/300 inch (32 units on this page): 3 on, 3 off.
TEST_F(GdiVector, DottedPenIsCutIntoItsDots)
{
    use(kGdiPsDot, 1, kGdiBlack, kGdiBlack);
    const GdiPoint line[2] = {{0, 0}, {600, 0}};
    Gdi_Polyline(dc_, line, 2);
    ASSERT_EQ(figures().size(), 1u);
    const UiPdfFigure& f = figures()[0];
    // Each dot is a move and a line, two verbs, and all dots share one figure. The period is 96 +
    // 96 = 192 units, so the fourth dot starts at 576 and has only 24 units left before the line
    // ends at 600.
    ASSERT_EQ(f.verbs.size(), 2u * 4u) << "600 units: dots at 0, 192, 384 and 576";
    EXPECT_EQ(f.xy[0], 0.5);
    // xy holds x and y in turn, so index 2 is the x where the first dot ends (96 units on) and
    // index 4 the x where the second begins.
    EXPECT_EQ(f.xy[2], 96.5);
    EXPECT_EQ(f.xy[4], 192.5);
    release();
}

// Dash-dot: 9 dots on, 6 off, 3 on, 6 off (288, 192, 96, 192 units), the pattern going on in order.
TEST_F(GdiVector, DashDotPenKeepsItsPatternInOrder)
{
    use(kGdiPsDashDot, 1, kGdiBlack, kGdiBlack);
    // The period is 288 + 192 + 96 + 192 = 768 units. A line of 1200 runs into the second round,
    // which shows that the pattern starts over with the long dash.
    const GdiPoint line[2] = {{0, 0}, {1200, 0}};
    Gdi_Polyline(dc_, line, 2);
    ASSERT_EQ(figures().size(), 1u);
    const std::vector<double>& xy = figures()[0].xy;
    // The loop below reads up to xy[10], so a shorter figure must stop the test here.
    ASSERT_GE(xy.size(), 12u);
    // Start and end of each dash in turn: 0 to 288, 480 to 576, then 768 to 1056, all moved by
    // half a unit to the centres.
    const double expected[] = {0.5, 288.5, 480.5, 576.5, 768.5, 1056.5};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(xy[2 * i], expected[i]) << i;
    release();
}

TEST_F(GdiVector, PixelIsItsUnitAndPolygonsKeepEveryRing)
{
    Gdi_SetPixel(dc_, 7, 9, kVectorRed);
    ASSERT_EQ(figures().size(), 1u);
    // The pixel (7, 9) becomes the unit square from (7, 9) to (8, 10), a filled area and not a
    // point at a centre.
    EXPECT_EQ(figures()[0].xy, (std::vector<double>{7, 9, 8, 9, 8, 10, 7, 10}));
    EXPECT_EQ(figures()[0].rgb, 0xFF0000u);
    const GdiPoint rings[8] = {{0, 0}, {90, 0}, {90, 90}, {0, 90}, {30, 30}, {60, 30}, {60, 60}, {30, 60}};
    const int32_t counts[2] = {4, 4};
    use(kGdiPsSolid, 1, kVectorRed, kGdiBlack);
    Gdi_PolyPolygon(dc_, rings, counts, 2);
    // The pixel above is figure 0, so the count is 1 + 1 + 2 = 4. Both rings have to be in one
    // fill, or the inner square could not act on the outer one through the fill rule.
    ASSERT_EQ(figures().size(), 4u) << "one fill of both rings, then each ring's outline";
    // A ring of four points takes a move, three lines and a close, five verbs.
    EXPECT_EQ(figures()[1].verbs.size(), 10u);
    // The first ring's four points fill xy[0] to xy[7], and its close adds no coordinates.
    EXPECT_EQ(figures()[1].xy[8], 30.5) << "the second ring";
    EXPECT_EQ(figures()[2].xy[0], 0.5);
    EXPECT_EQ(figures()[3].xy[0], 30.5);
    release();
}

// An arc runs through the centres of its ellipse's edge units, as on pixels: the box [0, 101)
// has its centre at 50.5 and a radius of 50.
TEST_F(GdiVector, ArcRunsThroughTheEdgeUnits)
{
    use(kGdiPsSolid, 1, kGdiBlack, kGdiBlack);
    // Start and end are the same point (100, 50), which means the whole ellipse and not an empty
    // arc.
    Gdi_Arc(dc_, 0, 0, 101, 101, 100, 50, 100, 50);
    ASSERT_EQ(figures().size(), 1u);
    const UiPdfFigure& f = figures()[0];
    EXPECT_EQ(f.kind, UiPdfFigure::kStroke);
    EXPECT_DOUBLE_EQ(f.xy[0], 100.5);
    EXPECT_DOUBLE_EQ(f.xy[1], 50.5);
    // One move and four cubics. There is no close, since an arc is an open stroke.
    EXPECT_EQ(f.verbs.size(), 5u) << "a whole turn in four quarters";
    EXPECT_NEAR(f.xy[f.xy.size() - 2], 100.5, 1e-9);
    release();
}

TEST_F(GdiVector, EllipseIsFourCubicsInItsBox)
{
    use(kGdiPsNull, 1, kGdiBlack, kGdiBlack);
    Gdi_Ellipse(dc_, 0, 0, 200, 100);
    ASSERT_EQ(figures().size(), 1u);
    const UiPdfFigure& f = figures()[0];
    // A filled outline is closed, so it has one verb more than the whole arc above.
    EXPECT_EQ(f.verbs, (std::vector<uint8_t>{kUiPdfMove, kUiPdfCubic, kUiPdfCubic, kUiPdfCubic, kUiPdfCubic, kUiPdfClose}));
    // The path starts in the middle of the right side, (200, 50). A fill reaches the box's edge,
    // while the stroked arc stays half a unit inside it.
    EXPECT_EQ(f.xy[0], 200.0);
    EXPECT_EQ(f.xy[1], 50.0);
    release();
}

TEST_F(GdiVector, TextIsItsGlyphsOutlines)
{
    GdiLogFont lf{-400, 0, false, {}};
    GdiFont* font = Gdi_CreateFont(&lf);
    ASSERT_NE(font, nullptr);
    GdiFont* old = Gdi_SelectFont(dc_, font);
    // The transparent mode keeps a background box from being counted among the glyphs.
    Gdi_SetBkMode(dc_, kGdiTransparent);
    Gdi_TextOut(dc_, 10, 10, "H i", 3);
    // A glyph is one figure however many contours it has: the "i" with its dot counts once.
    ASSERT_EQ(figures().size(), 2u) << "the blank has no outline";
    for (const UiPdfFigure& f : figures()) {
        EXPECT_EQ(f.kind, UiPdfFigure::kFill);
        EXPECT_FALSE(f.evenOdd) << "glyphs fill by winding";
    }
    // The old font goes back in before the new one is deleted, so the page never holds a deleted
    // font.
    Gdi_SelectFont(dc_, old);
    Gdi_DeleteFont(font);
}

// Played at scale 1 onto pixels, a page gives the pixels the raster drawing gives.
TEST_F(GdiVector, PagePlayedOntoPixelsIsTheRasterDrawing)
{
    // The fixture's page is larger and has another resolution, but at scale 1 one page unit is one
    // pixel, so only the coordinates matter. Both shapes lie within 200 x 150.
    const GdiPageFormat format{200, 150, 96, 96, 32, 0};
    GdiDC* raster = Gdi_CreatePageDC(&format);
    GdiDC* played = Gdi_CreatePageDC(&format);
    ASSERT_TRUE(raster && played);
    const GdiPoint ring[5] = {{20, 20}, {120, 30}, {90, 110}, {40, 90}, {60, 50}};
    // use() and release() work on dc_, so the member points at each target in turn. It has to be
    // put back, or TearDown would delete the raster page and leave the fixture's own.
    for (GdiDC* dc : {dc_, raster}) {
        GdiDC* keep = dc_;
        dc_ = dc;
        use(kGdiPsNull, 1, kGdiBlack, kGdiBlack);
        Gdi_Rectangle(dc, 130, 10, 180, 60);
        Gdi_Polygon(dc, ring, 5);
        release();
        dc_ = keep;
    }
    ASSERT_EQ(Gdi_PlayVectorPage(*Gdi_GetVectorPage(dc_), played, 1.0), 1);
    int differ = 0, dark = 0;
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            dark += Gdi_GetPixel(raster, x, y) == kGdiBlack;
            differ += Gdi_GetPixel(raster, x, y) != Gdi_GetPixel(played, x, y);
        }
    // The rectangle gives at most 50 x 50 = 2500 dark pixels, so passing 3000 takes the polygon as
    // well. This keeps two empty pages from counting as a match.
    EXPECT_GT(dark, 3000);
    EXPECT_EQ(differ, 0);
    // A scale of zero is refused with 0.
    EXPECT_EQ(Gdi_PlayVectorPage(*Gdi_GetVectorPage(dc_), played, 0.0), 0);
    Gdi_DeleteDC(raster);
    Gdi_DeleteDC(played);
}

} // namespace
