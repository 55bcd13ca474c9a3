/*
 * Checks the cursor: the plain point rules (45 degrees, ortho, grid rounding), the images it
 * draws, its glyph and read-out, and its movement by arrow keys. CurTest gives the cursor a
 * workspace and a memory bitmap to draw in, and the drawing tests compare copies of the whole
 * bitmap: a first draw must change it and a second must bring it back. Showing and hiding depend
 * on a flag in the cursor state, so tests that show the cursor first bring that flag to 0 with
 * Cur_Hide, after Cur_NoteRepaint where no image may be erased. Two tests use a window in place of
 * the bitmap.
 */
#include "picking/cur_cursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "dispatch/cmd_services.h"
#include "picking/inp_services.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// A cursor position and the constrained point expected for it, both relative to an anchor at the
// origin.
struct PointRow {
    GeomPoint cursor;
    GeomPoint expected;
};

// The longer side is compared with twice the shorter. For (100, 40), 100 is more than 80, so y
// drops to 0; for (100, 50), 100 is not more than 100, so the point goes to the diagonal with the
// short side as its length, (50, 50). Signs are kept, which puts (-60, -100) at (-60, -60).
TEST(CurConstrain, FortyFiveDegreesSwitchesAtTwiceTheShortSide)
{
    const PointRow rows[] = {
        {{100, 40}, {100, 0}},   // more than twice as wide: horizontal
        {{100, 50}, {50, 50}},   // exactly twice: the diagonal
        {{100, 60}, {60, 60}},
        {{-100, 60}, {-60, 60}}, // the diagonal of the cursor's quadrant
        {{30, -100}, {0, -100}}, // steep: vertical
        {{-60, -100}, {-60, -60}},
        {{0, 0}, {0, 0}},
    };
    for (const PointRow& r : rows) {
        GeomPoint p = Cur_Constrain45(r.cursor, GeomPoint{0, 0});
        EXPECT_EQ(p.x, r.expected.x) << r.cursor.x << "," << r.cursor.y;
        EXPECT_EQ(p.y, r.expected.y) << r.cursor.x << "," << r.cursor.y;
    }
}

// Equal sides of 70 and 70 keep x and drop y. With 10 against 70 the vertical side is longer, so x
// goes to 0 and the sign of y stays.
TEST(CurConstrain, OrthoTieGivesTheHorizontal)
{
    GeomPoint p = Cur_ConstrainOrtho(GeomPoint{70, 70}, GeomPoint{0, 0});
    EXPECT_EQ(p.x, 70);
    EXPECT_EQ(p.y, 0);
    p = Cur_ConstrainOrtho(GeomPoint{10, -70}, GeomPoint{0, 0});
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, -70);
}

// Rounding is done on the distance from the grid origin: 1370 with origin 100 is 1270 away,
// exactly half of 2540, so it rounds up to 2540 and gives 2640 with the origin added back. Halves
// round outwards on both sides, so -1270 gives -2540. A step of 0 has to be caught before the
// division and returns the value unchanged.
TEST(CurSnap, GridRoundingTakesTheNearestLineHalvesAwayFromTheOrigin)
{
    const int32_t rows[][4] = {
        // value, step, origin, result
        {1270, 2540, 0, 2540},
        {-1270, 2540, 0, -2540},
        {1269, 2540, 0, 0},
        {1370, 2540, 100, 2640},
        {-3000, 2540, 0, -2540},
        {5, 0, 0, 5}, // no grid
    };
    for (const auto& r : rows)
        EXPECT_EQ(Snap_GridCoordinate(r[0], r[1], r[2]), r[3]) << r[0] << " step " << r[1] << " origin " << r[2];
}

// Workspace with one active layer and a view of 10000 by 10000 world units on a bitmap of 100 by
// 100 pixels.
class CurTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        ASSERT_NE(w_, nullptr);
        layer_ = Layer_GetOrCreate(w_->layers, 0);
        w_->drawAttr->layer = layer_;
        w_->editorMode = 0;
        // 10000 units over 100 pixels make 100 units a pixel, and the next lines put world (0, 0)
        // at pixel (50, 50). The pixel numbers expected in the tests rest on this scale.
        w_->view->worldSize[0] = WsXY{10000, 10000};
        w_->view->screenSize[0] = WsXY{100, 100};
        w_->view->centre[0] = WsXY{0, 0};
        w_->view->screenCentre[0] = WsXY{50, 50};
        dc_ = Gdi_CreateMemoryDC(nullptr);
        bitmap_ = Gdi_CreateBitmap(100, 100, 32);
        old_ = Gdi_SelectBitmap(dc_, bitmap_);
        // An uneven ground shows whether an erase really restores what was there; on a blank
        // bitmap, painting the background colour over the image would pass as well.
        for (int i = 0; i < 100; i += 3)
            Gdi_SetPixel(dc_, i, (i * 7) % 100, Gdi_Rgb(10, 200, 30)); // a pattern under the image
        // From here the cursor draws into the bitmap, so no window is needed. A null target sends
        // it to the workspace's main window instead.
        Cur_SetTargetDC(w_, dc_);
    }
    void TearDown() override
    {
        // The first bitmap is selected back before ours is deleted, because a bitmap must not be
        // deleted while a device context holds it.
        Gdi_SelectBitmap(dc_, old_);
        Gdi_DeleteBitmap(bitmap_);
        Gdi_DeleteDC(dc_);
        Ws_Destroy(w_);
        Svc_ForgetReports();
    }
    // Copies the bitmap as width times height values without row padding, so pixel (x, y) is
    // element y * 100 + x.
    std::vector<uint32_t> pixels()
    {
        GdiSurfaceInfo info{};
        Gdi_GetBitmapInfo(bitmap_, &info);
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < info.height; ++y) {
            // Rows are found by the stride in bytes, which may be larger than the width in pixels
            // times four.
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(info.bits) + y * info.stride);
            out.insert(out.end(), row, row + info.width);
        }
        return out;
    }
    // Sets the world and the screen position together without going through Cur_SetPosition, so
    // neither the lock nor the reference point plays a part. World (2500, 1500) becomes pixel (75,
    // 35), since y grows upwards in the world and downwards on the screen. The division drops
    // fractions, so use multiples of 100.
    void placeCursor(GeomPoint p)
    {
        w_->view->cursorX = p.x;
        w_->view->cursorY = p.y;
        Cur_State(w_)->screenX = 50 + p.x / 100;
        Cur_State(w_)->screenY = 50 - p.y / 100;
    }

    Workspace* w_ = nullptr;
    Layer* layer_ = nullptr;
    GdiDC* dc_ = nullptr;
    GdiBitmap* bitmap_ = nullptr;
    GdiBitmap* old_ = nullptr;
};

TEST_F(CurTest, RubberBandDrawnTwiceRestoresTheBuffer)
{
    const std::vector<uint32_t> before = pixels();
    Cur_NoteRepaint(w_); // the window was just painted: no image on it yet
    // After the noted repaint this hide draws nothing but leaves the shown flag at 0, which the
    // first show below needs in order to draw.
    Cur_Hide(w_);
    EXPECT_EQ(pixels(), before);
    GeomPoint anchor{-3000, -2000};
    for (int32_t shape : {1, 2, 3, 4, 15, 16, 33}) {
        Cur_SetRubberBand(w_, &anchor, nullptr, shape);
        // Puts the free end at pixel (75, 35), well away from the anchor at pixel (20, 70), so
        // that a shape has a visible extent.
        placeCursor(GeomPoint{2500, 1500});
        Cur_Show(w_);
        EXPECT_NE(pixels(), before) << "shape " << shape << " drew nothing";
        Cur_Hide(w_);
        EXPECT_EQ(pixels(), before) << "shape " << shape << " left pixels behind";
    }
}

TEST_F(CurTest, ShowAndHideDoNotNestAndARepaintSkipsTheErase)
{
    const std::vector<uint32_t> before = pixels();
    placeCursor(GeomPoint{0, 0});
    Cur_NoteRepaint(w_);
    Cur_Hide(w_);
    // With nesting, this second hide would call for two shows before the image came back; the
    // single show below has to be enough.
    Cur_Hide(w_);
    EXPECT_EQ(pixels(), before) << "hides do not nest";
    Cur_Show(w_);
    std::vector<uint32_t> shown = pixels();
    EXPECT_NE(shown, before);
    // Drawing the image a second time would erase it, so a show while shown must do nothing.
    Cur_Show(w_);
    EXPECT_EQ(pixels(), shown) << "a second show draws no second image";
    // Tells the cursor that its image was painted over. Nothing really repainted the bitmap here,
    // so the image still in it afterwards proves that the hide skipped its erase and just cleared
    // the flag.
    Cur_NoteRepaint(w_);
    Cur_Hide(w_);
    EXPECT_EQ(pixels(), shown) << "after a repaint the hide draws nothing";
    EXPECT_EQ(Cur_State(w_)->shown, 0);
}

// The flag must change even though nothing is drawn, so that shows and hides stay paired when the
// layer is hidden.
TEST_F(CurTest, HiddenLayerDrawsNothingButKeepsTheShownFlag)
{
    layer_->state = kLayerHidden;
    const std::vector<uint32_t> before = pixels();
    Cur_Hide(w_);
    EXPECT_EQ(Cur_State(w_)->shown, 0);
    Cur_Show(w_);
    EXPECT_EQ(Cur_State(w_)->shown, 1);
    EXPECT_EQ(pixels(), before);
}

// The glyph is worked out from several settings at once, and the order of the steps shows which
// wins: object snap changes 1 to 2, the selection bits override snap with 6, and shape 10 sets
// them aside, so the snap glyph 2 returns.
TEST_F(CurTest, GlyphFollowsSelectionModeAndSnap)
{
    Cur_SelectGlyph(w_);
    EXPECT_EQ(Cur_State(w_)->glyph, 1);
    w_->settings->objectSnap[0] = 1;
    Cur_SelectGlyph(w_);
    EXPECT_EQ(Cur_State(w_)->glyph, 2);
    w_->view->cursorMode = 0x80 | 0x20 | 0x10;
    Cur_SelectGlyph(w_);
    EXPECT_EQ(Cur_State(w_)->glyph, 6);
    // Cur_SetRubberBand chooses the glyph itself, so no Cur_SelectGlyph call follows it here.
    Cur_SetRubberBand(w_, nullptr, nullptr, 10); // dragging: group selection does not count
    EXPECT_EQ(Cur_State(w_)->glyph, 2);
    Cur_SetRubberBand(w_, nullptr, nullptr, 40);
    EXPECT_EQ(Cur_State(w_)->glyph, 9);
}

TEST_F(CurTest, SetPositionIsRefusedWhileLocked)
{
    // A nonzero lock value makes Cur_SetPosition leave the view's cursor where it was.
    Cur_State(w_)->lockValue = 4;
    Cur_SetPosition(w_, GeomPoint{1000, 1000});
    EXPECT_EQ(w_->view->cursorX, 0);
    Cur_State(w_)->lockValue = 0;
    // Once unlocked, the call stores the world position, derives the pixel (1000 / 100 + 50 = 60)
    // and takes the point as the current reference too.
    Cur_SetPosition(w_, GeomPoint{1000, 2000});
    EXPECT_EQ(w_->view->cursorY, 2000);
    EXPECT_EQ(Cur_State(w_)->screenX, 60);
    EXPECT_EQ(Cur_State(w_)->currentReference.x, 1000);
}

TEST_F(CurTest, ReadOutShowsInchesForMilsAndTrimsZeros)
{
    w_->settings->unit = 0;
    char text[64];
    // With unit 0, 12700000 world units read as 1, so -6350000 reads as -0.5. The axes are joined
    // by a colon, and trailing zeros go together with a bare decimal point.
    Cur_FormatPosition(w_, GeomPoint{12700000, -6350000}, text, sizeof text);
    EXPECT_STREQ(text, "1:-0.5");
    // With unit 1 the divisor is 500000, which is 12700000 / 25.4.
    w_->settings->unit = 1;
    Cur_FormatPosition(w_, GeomPoint{500000, 0}, text, sizeof text);
    EXPECT_STREQ(text, "1:0");
}

// The read-out goes to the shell's sink (the status bar's coordinate field), relative to the
// reference point when the relative read-out is on.
TEST_F(CurTest, PositionGoesToTheShellsField)
{
    // The sink is a plain function pointer, so its lambda cannot capture; a static can be reached
    // without that. It outlives the test, hence the clear.
    static std::string shown;
    shown.clear();
    // The service table is shared by the whole program, so the replaced sink is put back at the
    // end.
    SvcTable::Saved saved = Inp_Services().save();
    Inp_Services().showPosition = [](Workspace*, const char* text) { shown = text; };
    w_->settings->unit = 0;
    w_->view->cursorX = 12700000;
    w_->view->cursorY = 0;
    Cur_ShowPosition(w_);
    EXPECT_EQ(shown, "1:0");
    Cur_State(w_)->relativeReadout = 1;
    Cur_State(w_)->currentReference = GeomPoint {6350000, 6350000};
    Cur_ShowPosition(w_);
    // The reference is subtracted on each axis: 12700000 - 6350000 is half an inch, and 0 -
    // 6350000 is minus half an inch.
    EXPECT_EQ(shown, "0.5:-0.5");
    Inp_Services().restore(saved);
}

TEST_F(CurTest, EndPointHookConstrainsLinesOnly)
{
    GeomPoint anchor{0, 0};
    // With ortho on, the cursor at (3000, 1000) lies more across than up from the anchor, so the
    // hook gives (3000, 0) and returns 1. Shape 2 under the same constraint returns 0.
    Cur_State(w_)->constraintMode = kCurOrtho;
    placeCursor(GeomPoint{0, 2500});
    Cur_SetRubberBand(w_, &anchor, nullptr, 1);
    placeCursor(GeomPoint{3000, 1000});
    int32_t x = 0, y = 0;
    EXPECT_EQ(Cur_HookRubberBandEndPoint(w_, &x, &y), 1);
    EXPECT_EQ(x, 3000);
    EXPECT_EQ(y, 0);
    Cur_SetRubberBand(w_, &anchor, nullptr, 2);
    EXPECT_EQ(Cur_HookRubberBandEndPoint(w_, &x, &y), 0);
    Cur_HookStepCrosshair(w_);
    EXPECT_EQ(Cur_State(w_)->crosshairStyle, 1);
    CmdServices& road = Cmd_Services();
    // The command services are shared, so they are emptied before registering, to see just what
    // the cursor code provides, and again afterwards for the tests that follow.
    road.resetAll();
    Cur_RegisterRoadServices();
    EXPECT_EQ(road.rubberBandEndPoint.function(), &Cur_HookRubberBandEndPoint);
    EXPECT_TRUE(road.resetFindIteration.provided());
    road.resetAll();
}

// Shapes 6 and 32 exist only while the cursor moves (mode 2); in other modes they draw nothing,
// and shape 1 redraws the constrained point that mode 2 stored.
TEST_F(CurTest, MoveOnlyShapesDrawNothingOutsideExclusiveOrMode)
{
    GeomPoint anchor{-1000, 0}, second{1000, 0};
    placeCursor(GeomPoint{2000, 2500});
    const std::vector<uint32_t> before = pixels();
    for (int32_t shape : {6, 32}) {
        Cur_SetRubberBand(w_, &anchor, &second, shape);
        Cur_DrawRubberBand(w_, 4);
        EXPECT_EQ(pixels(), before) << "shape " << shape;
    }
    Cur_State(w_)->constraintMode = kCurOrtho;
    placeCursor(GeomPoint{0, 2500});
    Cur_SetRubberBand(w_, &anchor, nullptr, 1);
    // Drawn twice so that the bitmap ends as it began; what matters here is the constrained point
    // that mode 2 stores.
    Cur_DrawRubberBand(w_, 2);
    Cur_DrawRubberBand(w_, 2);
    // Seen from the anchor (-1000, 0), the cursor (0, 2500) is 1000 across and 2500 up. The
    // vertical wins, which gives the anchor's x and the cursor's y.
    GeomPoint k = Cur_State(w_)->constrained;
    EXPECT_EQ(k.x, -1000) << "steep: the vertical through the anchor";
    EXPECT_EQ(k.y, 2500);
    // Worked out afresh, this cursor would give the horizontal and x = 3000, so an x of -1000
    // below shows that mode 4 used the stored point.
    placeCursor(GeomPoint{3000, 0});
    Cur_DrawRubberBand(w_, 4);
    EXPECT_EQ(Cur_State(w_)->constrained.x, -1000) << "other modes redraw the stored point";
}

// The exclusive-or figures of commands and the marks of the view come off when drawn again; the
// origin mark is drawn only when the origin is near the view.
TEST_F(CurTest, MarksAndCommandFiguresUndoThemselves)
{
    const std::vector<uint32_t> before = pixels();
    // Runs one figure twice against the same starting picture. Because that picture is shared,
    // anything a figure left behind would fail the figures after it as well.
    const auto twice = [&](const char* what, auto draw) {
        draw();
        EXPECT_NE(pixels(), before) << what << " drew nothing";
        draw();
        EXPECT_EQ(pixels(), before) << what << " left pixels behind";
    };
    twice("line", [&] { Cur_XorLine(w_, GeomPoint{-3000, -3000}, GeomPoint{3000, 1000}); });
    twice("arc", [&] { Cur_XorArc(w_, GeomPoint{2000, 0}, GeomPoint{0, 2000}, GeomPoint{0, 0}, 2000); });
    // Equal start and end points stand for the full circle, not for an arc of length zero.
    twice("circle", [&] { Cur_XorArc(w_, GeomPoint{2000, 0}, GeomPoint{2000, 0}, GeomPoint{0, 0}, 2000); });
    twice("arrow", [&] { Cur_XorArrow(w_, GeomPoint{0, 0}, GeomPoint{3000, 0}, 12); });
    twice("target", [&] { Cur_DrawTarget(w_, GeomPoint{1000, 1000}); });
    twice("origin crosshair", [&] { Cur_DrawOriginCrosshair(w_); });
    Cur_DrawOriginMark(w_);
    EXPECT_NE(pixels(), before) << "the origin is in view";
    // The origin mark was drawn once and stays in the bitmap, so a new bitmap takes its place. The
    // old one is selected out before it is deleted, and old_ is set again because TearDown selects
    // it back.
    Gdi_SelectBitmap(dc_, old_);
    Gdi_DeleteBitmap(bitmap_);
    bitmap_ = Gdi_CreateBitmap(100, 100, 32);
    old_ = Gdi_SelectBitmap(dc_, bitmap_);
    const std::vector<uint32_t> blank = pixels();
    w_->view->centre[0] = WsXY{100000, 0}; // the origin 1,000 pixels to the left
    Cur_DrawOriginMark(w_);
    EXPECT_EQ(pixels(), blank) << "no mark far outside the view";
}

// The arrowhead points away from the second point: its legs lie on the second point's side.
TEST_F(CurTest, ArrowLegsLieTowardsTheSecondPoint)
{
    const std::vector<uint32_t> before = pixels();
    Cur_XorArrow(w_, GeomPoint{0, 0}, GeomPoint{3000, 0}, 10);
    const std::vector<uint32_t> after = pixels();
    // Counts changed pixels on both sides of the tip, which lies in column 50. The tip's own
    // column counts as right, so left holds just what lies beyond the tip.
    int right = 0, left = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x)
            if (after[y * 100 + x] != before[y * 100 + x])
                (x > 50 ? right : x < 50 ? left : right) += 1;
    EXPECT_GT(right, 10);
    EXPECT_EQ(left, 0);
}

// With widths shown, the rubber band takes the current attribute's own width in pixels; a filled
// attribute and hairline display draw one pixel.
TEST_F(CurTest, RubberBandPenTakesTheAttributesWidth)
{
    GeomPoint anchor{-3000, 0}, second{3000, 0};
    Cur_SetRubberBand(w_, &anchor, &second, 37);
    const std::vector<uint32_t> before = pixels();
    // Gives the number of pixels the band changes under one setting. The second draw takes the
    // band off again, so the next measurement starts from the same picture.
    auto inked = [&](int32_t fillMode, uint8_t fill) {
        w_->settings->fillMode = fillMode;
        w_->drawAttr->width = 500; // 5 pixels
        w_->drawAttr->fill = fill;
        Cur_DrawRubberBand(w_, 2);
        std::vector<uint32_t> after = pixels();
        Cur_DrawRubberBand(w_, 2);
        EXPECT_EQ(pixels(), before);
        int n = 0;
        for (size_t i = 0; i < after.size(); ++i)
            n += after[i] != before[i];
        return n;
    };
    // The band runs 6000 units, which is 60 pixels, so one pixel of width changes about 60 and
    // five pixels about 300. The limits below leave room for how the ends are drawn.
    int hairline = inked(0, 0), wide = inked(1, 0), filled = inked(1, kFillFilled);
    EXPECT_GE(hairline, 55);
    EXPECT_LE(hairline, 65);
    EXPECT_GE(wide, 4 * hairline) << "five pixels wide";
    EXPECT_EQ(filled, hairline);
}

// Window procedure with no behaviour of its own, so what happens in the test windows comes from
// the defaults or from the cursor code.
UiResult plainWindow(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    return Ui_DefWindowProc(window, message, wParam, lParam);
}

// One key press and the client position where the pointer must end.
struct ArrowRow {
    int32_t grid; // world units of the grid step; 0 grid snap off
    uint32_t key;
    int repeat;
    int32_t x, y; // where the pointer goes, client pixels (the mouse at 50, 50; 100 units a pixel)
};

// A window that nothing was drawn in has no image of the cursor: hiding and showing there make no
// pixels for it, and once the window has pixels the image is drawn and erased as usual.
TEST_F(CurTest, AWindowNeverDrawnInGetsNoCursorImage)
{
    const UiClass windowClass {"CurUndrawnMain", plainWindow, 0, 0, 0x000000u};
    Ui_RegisterClass(&windowClass);
    UiWindow* main = Ui_CreateWindow("CurUndrawnMain", "", kWsOverlappedWindow | kWsVisible, 0, 0, 300, 300, nullptr,
                                     0, nullptr);
    ASSERT_NE(main, nullptr);
    // Without a target context the cursor falls back to the main window set on the next line.
    Cur_SetTargetDC(w_, nullptr);
    w_->window->mainWindow = main;
    placeCursor(GeomPoint {0, 0});
    Cur_Hide(w_);
    Cur_Show(w_);
    EXPECT_FALSE(Ui_HasPixels(main)) << "the cursor alone made the window's pixels";
    UiPixels made {};
    // This call creates the window's pixels, which the hide and show above must not do.
    ASSERT_TRUE(Ui_GetPixels(main, &made)); // something else draws in the window
    const std::vector<uint32_t> blank(made.pixels, made.pixels + size_t(made.stride) * size_t(made.height));
    auto now = [&] {
        UiPixels p {};
        Ui_PeekPixels(main, &p);
        return std::vector<uint32_t>(p.pixels, p.pixels + size_t(p.stride) * size_t(p.height));
    };
    // The earlier show set the shown flag without drawing. If this hide went by the flag alone, it
    // would draw the image into the window instead of removing it.
    Cur_Hide(w_);
    EXPECT_EQ(now(), blank) << "the hide erased an image that was never drawn";
    Cur_Show(w_);
    EXPECT_NE(now(), blank) << "the show drew nothing in a window with pixels";
    Cur_Hide(w_);
    EXPECT_EQ(now(), blank);
    // The workspace lets go of the window before it is destroyed, so TearDown works on no dead
    // pointer.
    w_->window->mainWindow = nullptr;
    Ui_DestroyWindow(main);
}

// An arrow key moves the pointer: 2 pixels without grid snap (or with a grid finer than 2
// pixels), one grid step with it, `repeat` steps, up the screen for Up, kept inside the client.
TEST_F(CurTest, ArrowKeysMoveThePointerByAGridStepOrTwoPixels)
{
    const UiClass windowClass {"CurArrowMain", plainWindow, 0, 0, 0x000000u};
    Ui_RegisterClass(&windowClass);
    UiWindow* main = Ui_CreateWindow("CurArrowMain", "", kWsOverlappedWindow | kWsVisible, 0, 0, 300, 300, nullptr, 0,
                                     nullptr);
    ASSERT_NE(main, nullptr);
    w_->window->mainWindow = main;
    UiRect client {};
    Ui_GetClientRect(main, &client);
    // A grid of 1000 units is 10 pixels, so Right ends at 60, and Up twice at 50 - 20 = 30. A grid
    // of 50 is half a pixel and gives way to the 2 pixel step. Nine steps of 100 pixels to the
    // left would end at -850 and stop at 0.
    const ArrowRow rows[] = {
        {0, kVkRight, 1, 52, 50},   {0, kVkLeft, 1, 48, 50},     {0, kVkUp, 1, 50, 48},
        {0, kVkDown, 1, 50, 52},    {0, kVkRight, 3, 56, 50},    {1000, kVkRight, 1, 60, 50},
        {1000, kVkUp, 2, 50, 30},   {1000, kVkDown, 1, 50, 60},  {50, kVkLeft, 1, 48, 50},
        {0, kVkReturn, 1, -1, -1},  // not an arrow: the pointer stays
        {10000, kVkLeft, 9, 0, 50}, // clamped to the client's left edge
    };
    for (const ArrowRow& r : rows) {
        w_->settings->gridSnap[0] = r.grid > 0;
        w_->settings->gridPreset[0] = 0;
        w_->settings->gridPresets[0][0] = WsGridPreset {r.grid, r.grid, r.grid, r.grid};
        placeCursor(GeomPoint {0, 0});
        w_->mouse->x = 50;
        w_->mouse->y = 50;
        // Parks the pointer just outside the client area, so a row cannot pass on the position
        // left by the row before, and the Return row can show that nothing moved.
        UiPoint start {-1, -1};
        Ui_ClientToScreen(main, &start);
        Ui_SetCursorPos(start.x, start.y);
        Cur_StepByArrowKey(w_, r.key, r.repeat);
        UiPoint at {};
        Ui_GetCursorPos(&at);
        Ui_ScreenToClient(main, &at);
        EXPECT_EQ(at.x, r.x) << "grid " << r.grid << " key " << r.key << " times " << r.repeat;
        EXPECT_EQ(at.y, r.y) << "grid " << r.grid << " key " << r.key << " times " << r.repeat;
    }
    w_->window->mainWindow = nullptr;
    Ui_DestroyWindow(main);
}

} // namespace

namespace {

// The reset clears the view's shape and brings the glyph back, but the points in the cursor state
// stay for a later band that is set without points.
TEST_F(CurTest, ResetModeDropsTheBandAndKeepsItsAnchorForTheNext)
{
    GeomPoint anchor {-3000, -2000}, second {1000, 500};
    Cur_SetRubberBand(w_, &anchor, &second, 1);
    Cur_ResetMode(w_);
    EXPECT_EQ(w_->view->rubberBand, 0);
    EXPECT_EQ(Cur_State(w_)->anchor.x, -3000);
    EXPECT_EQ(Cur_State(w_)->second.y, 500);
    const int32_t glyphWithout = Cur_State(w_)->glyph;
    // Null points leave the stored ones alone; the shape still changes the glyph.
    Cur_SetRubberBand(w_, nullptr, nullptr, 40);
    EXPECT_NE(Cur_State(w_)->glyph, glyphWithout) << "the glyph follows the shape";
    Cur_ResetMode(w_);
    EXPECT_EQ(Cur_State(w_)->glyph, glyphWithout);
    // A later band with a shape but no points draws from the anchor stored before the reset.
    Cur_SetRubberBand(w_, nullptr, nullptr, 1);
    EXPECT_EQ(Cur_State(w_)->anchor.x, -3000);
    EXPECT_EQ(Cur_State(w_)->anchor.y, -2000);
}

} // namespace
