// Rendering of lines, arcs, circles and polygons into a memory bitmap: golden images for the
// pictures, exact pixel checks for the rules behind them.
#include "display/disp_scene.h"
#include "model/geom_box.h"
#include "support/gdi_golden.h"

namespace {

// Red sits in the low byte of a GdiColor, so 0x0000FF is red and not blue.
constexpr GdiColor kRed = 0x0000FF;   // palette entry 0: flashes
constexpr GdiColor kGreen = 0x00FF00; // palette entry 2: draws

using DispRender = DispScene;

// Equal start and end points give a full circle, not an empty arc; the arc test relies on this for
// its second item.
Item* arcItem(Workspace* w, Layer* layer, GeomPoint c, int32_t r, GeomPoint s, GeomPoint e, int32_t width)
{
    DrawAttr a {layer, 0, kFillRoundEnds, width};
    return Item_CreateArc(w, Dsn_Items(w), c.x, c.y, r, s.x, s.y, e.x, e.y, &a, nullptr, 1);
}

// Voids fill a grid of six columns from the lower left: 20 by 12 pixels, 28 apart across and 21
// apart up. Thirty is the most that fits: void 29 ends at y 46, while void 30 would span 55 to 67
// and cross the outline's top edge at 60.
Item* polygonWithVoids(Workspace* w, Layer* layer, int voids)
{
    DrawAttr a {layer, 0, kFillFilled, 0};
    int32_t u = kUnitsPerPixel;
    Item* poly = Item_CreatePolygon(w, Dsn_Items(w), Vtx_ListFromBox(Box {-90 * u, 60 * u, 90 * u, -60 * u}), &a, 0,
                                    kPolyPlain, nullptr, 1);
    for (int i = 0; i < voids; ++i) {
        int32_t x = -80 * u + (i % 6) * 28 * u, y = -50 * u + (i / 6) * 21 * u;
        SList* hole = Vtx_ListFromBox(Box {x, y + 12 * u, x + 20 * u, y});
        Item_AddPolygon(Item_GetPolyVoids(poly, 0), hole, &a, 0, kPolyPlain);
    }
    return poly;
}

TEST_F(DispRender, LineWidthsFollowTheOneOrAtLeastThreePixelRule)
{
    line({{px(-90), px(50)}, {px(90), px(50)}}, px(1), 0);
    line({{px(-90), px(40)}, {px(90), px(40)}}, px(2.2), 0);
    line({{px(-90), px(25)}, {px(90), px(25)}}, px(5), 0);
    line({{px(-90), px(10)}, {px(90), px(10)}}, px(4), 0);
    line({{px(-80), px(-60)}, {px(-20), px(0)}}, px(10), 0);       // 45 degrees, square ends
    line({{px(0), px(-60)}, {px(60), px(-10)}, {px(90), px(-50)}}, px(7)); // round ends and joins
    ASSERT_EQ(render(), 0);
    EXPECT_TRUE(MatchesGolden(dc, "disp_lines"));
    // Counts green rows in an 11-row window around the line's centre. The lines lie at least 10
    // rows apart, so no neighbour is counted.
    auto rowsAt = [&](int32_t x, int32_t centre) {
        int n = 0;
        for (int32_t y = centre - 5; y <= centre + 5; ++y)
            n += at(x, y) == kGreen;
        return n;
    };
    // World y points up and the view's centre is pixel (100, 75), so a line at y = 50 pixels lies
    // on row 25.
    EXPECT_EQ(rowsAt(100, 75 - 50), 1) << "1 pixel";
    EXPECT_EQ(rowsAt(100, 75 - 40), 3) << "2.2 pixels are drawn 3 wide";
    EXPECT_EQ(rowsAt(100, 75 - 25), 5) << "5 pixels: 2 rows each side of the centre row";
    EXPECT_EQ(rowsAt(100, 75 - 10), 4) << "4 pixels: the centre row, 2 on one side and 1 on the other";
    // The count alone would not show which side gets the extra row; these two checks fix the line
    // to rows 63 to 66 around centre row 65.
    EXPECT_EQ(at(100, 75 - 10 - 2), kGreen);
    EXPECT_EQ(at(100, 75 - 10 + 1), kGreen);
}

TEST_F(DispRender, CentreLineModeDrawsEveryWidthOnePixelWide)
{
    w->settings->fillMode = 0;
    line({{px(-90), px(25)}, {px(90), px(25)}}, px(5), 0);
    render();
    EXPECT_EQ(at(100, 50), kGreen);
    EXPECT_NE(at(100, 49), kGreen);
    EXPECT_NE(at(100, 51), kGreen);
}

TEST_F(DispRender, ArcsKeepTheirWorldDirectionInMirroredAndRotatedViews)
{
    // A quarter arc counter-clockwise from +x to +y: the upper right quadrant of the world.
    arcItem(w, layer, {0, 0}, px(40), {px(40), 0}, {0, px(40)}, px(3));
    arcItem(w, layer, {px(-50), px(-30)}, px(20), {px(-30), px(-30)}, {px(-30), px(-30)}, px(1)); // full circle
    // The arc's midpoint is 40 * cos 45 = 28 pixels from the centre on both axes, hence (128, 47).
    // Mirroring or a 90 degree turn moves it to (72, 47). An arc swept the wrong way would cover
    // the other three quadrants and so hit the off pixel.
    struct Row {
        const char* golden;
        int mirror;
        double rotation;
        int32_t onX, onY, offX, offY; // a pixel on the quarter arc and its mirror image, off it
    } rows[] = {
        {"disp_arc_plain", 0, 0, 128, 47, 72, 47},
        {"disp_arc_mirrored", 1, 0, 72, 47, 128, 47},
        {"disp_arc_rot90", 0, 90, 72, 47, 128, 103},
    };
    for (const Row& r : rows) {
        w->settings->backSideShown = r.mirror;
        w->settings->viewRotation = r.rotation;
        // Must follow the settings and precede the render, so that the picture uses this row's
        // orientation.
        View_SetVisibleBox(w);
        render();
        EXPECT_TRUE(MatchesGolden(dc, r.golden)) << r.golden;
        EXPECT_EQ(at(r.onX, r.onY), kGreen) << r.golden;
        EXPECT_NE(at(r.offX, r.offY), kGreen) << r.golden;
    }
}

TEST_F(DispRender, CircleLargerThanTheViewIsCutIntoChords)
{
    int32_t big = addAperture(kApTypeRound, px(3000), px(3000));
    // The radius is 1500 pixels and the farthest view corner is about 605 from the centre, so no
    // background may remain.
    flash(big, px(500), 0); // centre 500 pixels right of the view; the disc covers it all
    render();
    EXPECT_EQ(countColor(kRed), int64_t {kSceneWidth} * kSceneHeight);
    DrawAttr a {layer, 0, 0, px(3)};
    Item_CreateCircle(w, Dsn_Items(w), px(-1000), 0, px(1090), &a, nullptr, 1); // a ring crossing the view
    render();
    EXPECT_EQ(at(100 + 90, 75), kGreen) << "the ring's right edge lies 90 pixels right of the centre";
}

TEST_F(DispRender, PolygonWithThirtyVoidsFillsTheSameThroughTheMaskAndDirectly)
{
    polygonWithVoids(w, layer, 30);
    // Thirty voids and the outline make 31 rings, above the limit of 24.
    render(0); // off-screen fill allowed: more than 24 rings go through the mask
    std::vector<uint32_t> viaMask = pixels();
    EXPECT_TRUE(MatchesGolden(dc, "disp_poly30"));
    render(1); // bitmaps forbidden: one PolyPolygon call
    EXPECT_EQ(pixels(), viaMask);
    // The first void spans columns 20 to 40 and rows 113 to 125; the pixel tested is its middle,
    // (30, 119).
    EXPECT_EQ(at(100 - 80 + 10, 75 + 50 - 6), kSceneBackground) << "inside the first void";
    EXPECT_EQ(at(100 - 85, 75), kGreen) << "the area left of the voids";
}

TEST_F(DispRender, CollapsedAndOutlinePolygonsAreNeverFilled)
{
    DrawAttr a {layer, 0, kFillFilled, 0};
    // A third of a pixel high, so the top and bottom edges round to the same row.
    Item_CreatePolygon(w, Dsn_Items(w), Vtx_ListFromBox(Box {px(-50), px(1) / 3, px(50), 0}), &a, 0, kPolyPlain, nullptr, 1);
    render();
    EXPECT_EQ(countColor(kGreen), 0) << "all its points lie on one pixel row";
    Item* outline = polygonWithVoids(w, layer, 0);
    outline->poly.polyType = kPolyType2;
    render();
    EXPECT_EQ(countColor(kGreen), 0) << "outline polygons are not drawn by the layer pass";
}

TEST_F(DispRender, DragModeDrawnTwiceLeavesTheBufferUnchanged)
{
    line({{px(-90), px(-60)}, {px(90), px(60)}}, px(5));
    polygonWithVoids(w, layer, 3);
    flash(addAperture(kApTypeRound, px(9), px(9)), px(20), px(-20));
    render();
    std::vector<uint32_t> before = pixels();
    w->view->editState.offsetX = px(7);
    w->view->editState.offsetY = px(3);
    for (int round = 0; round < 2; ++round) {
        DrawPass pass {};
        ASSERT_EQ(Disp_BeginDraw(w, kModeDrag, &pass), 1);
        // Taken after Disp_BeginDraw, so the layer is drawn with the pen and brush current in the
        // pass; both pairs hold the same objects.
        ColorObjects objects {Gdi_GetCurrentPen(dc), Gdi_GetCurrentBrush(dc), Gdi_GetCurrentPen(dc),
                              Gdi_GetCurrentBrush(dc)};
        Disp_DrawLayerData(w, layer, pass.ctx, pass.rows, &objects);
        Disp_EndDraw(w, &pass);
        if (round == 0) {
            EXPECT_NE(pixels(), before) << "the first pass draws the dragged copy";
        }
    }
    // The second round repeats the first with the same offsets, so it cancels it pixel by pixel.
    EXPECT_EQ(pixels(), before);
}

TEST_F(DispRender, UnlistedModeDrawsAsHighlight)
{
    line({{px(-90), 0}, {px(90), 0}}, px(1), 0);
    clear();
    Disp_DrawLayer(w, layer, 5);
    EXPECT_EQ(at(100, 75), kSceneHighlight);
    clear();
    Disp_DrawLayer(w, layer, kModeErase);
    EXPECT_EQ(countColor(kSceneHighlight), 0);
}

TEST_F(DispRender, CanaryGoldenMustMismatch)
{
    // Draws just the first of the six lines in the golden, so the other five must show up as
    // differences.
    line({{px(-90), px(50)}, {px(90), px(50)}}, px(1), 0);
    render();
    bool readable = false;
    PixelDiff diff = diffWithGolden(dc, "disp_lines", &readable);
    // Without this, a golden that could not be read might be mistaken for a comparison result.
    ASSERT_TRUE(readable);
    EXPECT_GT(diff.count, 0) << "a different drawing must not compare equal to a golden";
}

} // namespace
