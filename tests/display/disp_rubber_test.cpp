// Rubber segments, boxes and the XOR figures of interactive commands: each XOR figure undoes
// itself, lands on the pixels it should at a known zoom, and stays in range however large.
#include <functional>

#include "display/disp_rubber.h"
#include "display/disp_scene.h"
#include "model/marker_point.h"

namespace {

// The colour that palette index 2 gives the scene's layer for drawn lines.
constexpr GdiColor kGreen = 0x00FF00;

using DispRubber = DispScene;

// One expected pixel in device coordinates, where y grows downwards; `on` says whether it must
// have the colour under test.
struct Pixel {
    int32_t x, y;
    bool on;
};

class DispRubberPixels : public DispScene {
protected:
    // A row with `on` false only demands that the pixel differs from the given colour. EXPECT
    // rather than ASSERT lets every row report, each with its coordinates.
    void expect(GdiColor on, std::initializer_list<Pixel> table)
    {
        for (const Pixel& p : table)
            EXPECT_EQ(at(p.x, p.y) == on, p.on) << "pixel (" << p.x << ", " << p.y << ")";
    }
};

TEST_F(DispRubber, ZeroLengthSegmentDrawsNothingInAnyMode)
{
    // Five pixels wide with round ends: if the zero length were not caught, the end caps alone
    // could leave a dot.
    DrawAttr attr {layer, 0, kFillRoundEnds, px(5)};
    for (int mode : {kModeDraw, kModeDrag, kModeHighlight, kModeErase, kModeDragUnclipped}) {
        clear();
        Disp_DrawRubberSegment(w, attr, px(10), px(10), px(10), px(10), mode);
        EXPECT_EQ(countColor(kSceneBackground), int64_t {kSceneWidth} * kSceneHeight) << "mode " << mode;
    }
}

TEST_F(DispRubber, XorFiguresDrawnTwiceRestoreTheWindow)
{
    // A wide line in the picture gives the XOR more than plain background to restore.
    line({{px(-80), px(-50)}, {px(80), px(50)}}, px(9), 0);
    DrawAttr attr {layer, 0, kFillRoundEnds, px(5)};
    MarkerPoint marker {2, 0, 1, px(-20), px(10), nullptr};
    struct Figure {
        const char* name;
        std::function<void()> draw;
    };
    // The tall box runs to 1,000,000,000 units, which is 100,000 pixels from the centre, so only
    // its sides at columns 50 and 150 can show. The lambdas hold attr and marker by reference, so
    // both must outlive this table.
    const Figure figures[] = {
        {"segment mode 2", [&] { Disp_DrawRubberSegment(w, attr, px(-70), px(40), px(60), px(-20), kModeDrag); }},
        {"segment mode 8", [&] { Disp_DrawRubberSegment(w, attr, px(-70), px(40), px(60), px(-20), kModeDragUnclipped); }},
        {"box mode 2", [&] { Disp_DrawBox(w, &attr, px(-50), px(-30), px(40), px(35), kModeDrag); }},
        {"tall box", [&] { Disp_DrawBox(w, &attr, px(-50), -1000000000, px(50), 1000000000, kModeDrag); }},
        {"cross", [&] { Disp_XorCross(w, px(5), px(5)); }},
        {"arrow", [&] { Disp_XorArrow(w, px(10), px(10), px(-40), px(-20), 12); }},
        {"octagon", [&] { Disp_XorOctagon(w, px(40), px(-10), 0); }},
        {"marker", [&] { Disp_XorMarker(w, &marker); }},
        {"hatch mode 8", [&] { Disp_HatchRect(w, px(-30), px(-20), px(30), px(20), kModeDragUnclipped, 2); }},
        {"invert", [&] { Disp_InvertRect(w, px(-30), px(-20), px(30), px(20)); }},
    };
    for (const Figure& f : figures) {
        // A fresh picture for each figure keeps the remains of one failure out of the next.
        render();
        std::vector<uint32_t> before = pixels();
        f.draw();
        // Without this check a figure that draws nothing would pass the restore check below.
        EXPECT_NE(pixels(), before) << f.name << " shows";
        f.draw();
        EXPECT_EQ(pixels(), before) << f.name << " is gone after the second drawing";
    }
}

TEST_F(DispRubber, SegmentInDrawModeTakesTheAttributesWidthAndColour)
{
    // Nine pixels centred on row 75 cover rows 71 to 79, so 79 is the last row inside and 81 lies
    // clear of the edge.
    DrawAttr attr {layer, 0, 0, px(9)};
    clear();
    Disp_DrawRubberSegment(w, attr, px(-50), 0, px(50), 0, kModeDraw);
    EXPECT_EQ(at(100, 75), kGreen);
    EXPECT_EQ(at(100, 79), kGreen) << "nine pixels wide";
    EXPECT_EQ(at(100, 81), kSceneBackground);
}

TEST_F(DispRubber, HugeBoxIsClippedToTheViewGrownByTheMargin)
{
    // The four corners are passed by address because the call clips them in place.
    int32_t x1 = -1000000000, y1 = -1000000000, x2 = 1000000000, y2 = 1000000000;
    Box visible = Disp_ViewState(w)->visible;
    ASSERT_EQ(Disp_ClipRectToView(w, &x1, &y1, &x2, &y2, visible), 1);
    EXPECT_EQ(x1, visible.xmin - kRubberClipMargin);
    EXPECT_EQ(x2, visible.xmax + kRubberClipMargin);
    EXPECT_EQ(y1, visible.ymin - kRubberClipMargin);
    EXPECT_EQ(y2, visible.ymax + kRubberClipMargin);
    // The view ends 100 pixels right of and 75 above the centre, so a box starting 500 pixels out
    // misses it in both directions.
    int32_t a = px(500), b = px(500), c = px(600), d = px(600);
    EXPECT_EQ(Disp_ClipRectToView(w, &a, &b, &c, &d, visible), 0) << "wholly outside the margin";
    DrawAttr attr {layer, 0, 0, 0};
    clear();
    Disp_DrawBox(w, &attr, -1000000000, -1000000000, 1000000000, 1000000000, kModeHighlight);
    EXPECT_EQ(countColor(kSceneHighlight), 0) << "its edges lie just outside the window, none wraps into it";
}

TEST_F(DispRubber, RectangleOnePixelWideBecomesThreePixelsWide)
{
    GdiRect r {};
    // Both x values are 0, so the box is a single column and is widened to three, counted
    // inclusively. Its height is kept: rows 65 to 85, a difference of 20.
    ASSERT_EQ(Disp_RectToScreenMin3(w, 0, px(-10), 0, px(10), &r), 1);
    EXPECT_EQ(r.right - r.left + 1, 3);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_EQ(Disp_RectToScreenMin3(w, px(3), px(3), px(3), px(3), &r), 0) << "a single point";
}

TEST_F(DispRubber, HatchPatternsBeyondFourAreTheDiagonalCross)
{
    clear();
    Disp_HatchRect(w, px(-30), px(-20), px(30), px(20), kModeHighlight, 9);
    std::vector<uint32_t> nine = pixels();
    clear();
    Disp_HatchRect(w, px(-30), px(-20), px(30), px(20), kModeHighlight, 5);
    EXPECT_EQ(pixels(), nine);
    clear();
    Disp_HatchRect(w, px(-30), px(-20), px(30), px(20), kModeHighlight, 4);
    EXPECT_NE(pixels(), nine) << "canary: the plain cross differs";
}

TEST_F(DispRubber, ArrowWithItsTipOutsideTheWindowDrawsNothing)
{
    clear();
    // The first point falls on column 250 of a window 200 wide, while the second is at its centre;
    // the whole figure is still left out.
    Disp_XorArrow(w, px(150), 0, 0, 0, 12);
    EXPECT_EQ(countColor(kSceneBackground), int64_t {kSceneWidth} * kSceneHeight);
}

// At 10,000 units a pixel the view's centre (0, 0) is pixel (100, 75).
TEST_F(DispRubberPixels, CrossAndMarkerLandOnTheirPixels)
{
    clear();
    Disp_XorCross(w, 0, 0);
    // The arms reach eight pixels up, to row 67, but only seven down, to row 82, as lines that
    // leave out their last pixel would give.
    expect(kGdiWhite, {{108, 67, true}, {100, 75, false}, {99, 76, true}, {92, 67, true}, {107, 82, true},
                       {92, 83, false}, {100, 74, false}});
    clear();
    // Marker size 100 mil: half size 635,000 units, 64 pixels here.
    MarkerPoint marker {2, 0, 1, 0, 0, nullptr};
    // 635,000 / 10,000 is 63.5, rounded to 64: the corners are 100 - 64 = 36 and 100 + 64 = 164
    // across, 75 - 64 = 11 and 75 + 64 = 139 down.
    Disp_XorMarker(w, &marker);
    expect(kSceneHighlight, {{164, 11, true}, {101, 74, true}, {36, 139, true}, {35, 140, false},
                             {164, 139, true}, {36, 11, true}, {100, 75, false}});
}

TEST_F(DispRubberPixels, ClearViewFillsTheWholeViewWithTheBackground)
{
    // Starting from another colour makes a call that fills nothing, or only part of the window,
    // fail the count.
    clear(0x123456);
    Disp_ClearView(w);
    EXPECT_EQ(countColor(kSceneBackground), int64_t {kSceneWidth} * kSceneHeight);
}

} // namespace
