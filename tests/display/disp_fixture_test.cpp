// Marker symbols, test points, fixture figures and check markers: the pixels each lands on at a
// known zoom, the switches that show them, and XOR markers that a second drawing removes.
#include "display/disp_fixture.h"
#include "display/disp_scene.h"
#include "display/disp_sel.h"
#include "model/fixture_rec.h"
#include "model/marker_point.h"
#include "model/net.h"
#include "model/test_point.h"
#include "ncdata/nc_data.h"

namespace {

constexpr GdiColor kYellow = 0x00FFFF;

struct Pixel {
    int32_t x, y;
    // True when the pixel must have the tested colour, false when it must have any other, which
    // need not be the background.
    bool on;
};

// At 10,000 units a pixel the view's centre (0, 0) is pixel (100, 75); y grows downwards.
class DispFixture : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        config.testPointSize = px(10); // d = 7.07 pixels, rounded to 7
        // Palette entries for top, bottom and through points, in that order: 2 is green, 4 is blue
        // and 0 is red, as the tests below expect.
        config.sideColor[0] = 2;
        config.sideColor[1] = 4;
        config.sideColor[2] = 0;
        // The switches are kept per editor and per side. All three are on for the CAM editor, so a
        // test turns off just the one it is about.
        for (int side = 0; side < 3; ++side)
            w->settings->viewTestPoints[kEditorCam][side] = 1;
        savedConfig = w->design->fixtureConfig;
        // The design now points at a member of this test object. TearDown has to put the saved
        // pointer back before the object goes away, and does so before the base class runs its
        // own.
        w->design->fixtureConfig = &config;
    }
    void TearDown() override
    {
        w->design->fixtureConfig = savedConfig;
        DispScene::TearDown();
    }

    void expect(GdiColor on, std::initializer_list<Pixel> table, const char* what)
    {
        for (const Pixel& p : table)
            EXPECT_EQ(at(p.x, p.y) == on, p.on) << what << ": pixel (" << p.x << ", " << p.y << ")";
    }

    // The product is formed in 64 bits to match the type that countColor is compared in. One stray
    // pixel of any other colour makes the answer false.
    bool blank() { return countColor(kSceneBackground) == int64_t {kSceneWidth} * kSceneHeight; }

    FixtureConfig config {};
    FixtureConfig* savedConfig = nullptr; // the design's own while the test's is in
};

TEST_F(DispFixture, MarkerSymbolIsACrossOfFiveAndACircleOfEight)
{
    clear();
    Disp_DrawMarkerSymbol(w, 0, 0, kModeDraw);
    // The X has its centre at (100, 75) and corners 5 pixels away. The circle of radius 8 reaches
    // 92 on the left but 107 on the right, because its right edge is exclusive.
    expect(kGdiWhite,
           {{95, 70, true}, {100, 75, true}, {105, 80, true}, {95, 80, true}, {105, 70, true}, // the X
            {100, 67, true}, {92, 75, true}, {107, 75, true},                                  // the circle
            {100, 76, false}, {97, 75, false}, {106, 81, false}},
           "mode 0, white");
    clear();
    // The cursor at (20, -10) is pixel (120, 85). The probe (116, 81) is 4 left and 4 up of it, on
    // one arm of the X and away from the centre that XOR cancels.
    w->view->cursorX = px(20);
    w->view->cursorY = px(-10);
    Disp_DrawMarkerSymbol(w, 0, 0, kModeDrag);
    EXPECT_EQ(at(116, 81), kSceneHighlight) << "mode 2 draws at the cursor (the X's centre, drawn twice by XOR, stays dark)";
    EXPECT_EQ(at(100, 75), kSceneBackground);
    Disp_DrawMarkerSymbol(w, 0, 0, kModeDrag);
    EXPECT_TRUE(blank()) << "and a second drawing removes it";
}

TEST_F(DispFixture, TestPointSymbolsOfEachSide)
{
    TestPoint top {0, 0, nullptr}, bottom {0, 0, nullptr}, through {0, 0, nullptr};
    top.side = kTpSideTop;
    bottom.side = kTpSideBottom;
    through.side = kTpSideNone;
    ASSERT_EQ(Disp_TestPointHalf(&config), 70711) << "100,000 × 0.7071..., rounded";
    // Whole pixels: 70,711 / 10,000 is cut to 7, and the pixel tables below are built from that
    // number.
    const int32_t d = Disp_TestPointHalf(&config) / kUnitsPerPixel; // 7
    clear();
    Disp_DrawTestPoint(w, &config, &top, kModeDraw);
    // With d = 7 the tips of the V are near (93, 61) and (107, 61), and its point is at (100, 75).
    // The right arm is probed one pixel in from its tip, at (106, 63), as it climbs two pixels for
    // each one sideways.
    expect(0x00FF00, {{100 - d, 75 - 2 * d, true}, {100, 75, true}, {100 + d - 1, 75 - 2 * d + 2, true},
                      {100, 75 + 2, false}, {100 - d, 75 + 2 * d, false}},
           "top: a V above the point, palette colour of the top side");
    clear();
    Disp_DrawTestPoint(w, &config, &bottom, kModeDraw);
    expect(0xFF0000, {{100 - d, 75 + 2 * d, true}, {100, 75, true}, {100, 75 - 2, false}}, "bottom: mirrored");
    clear();
    Disp_DrawTestPoint(w, &config, &through, kModeHighlight);
    // The corners are 7 pixels from the centre. The upper left stroke stops one short of its end:
    // (94, 69) is lit and (93, 68) is not. The last probe, (100, 61), is as high as the V of a top
    // point would reach.
    expect(kSceneHighlight, {{100 + d, 75 + d, true}, {100 - d, 75 + d, true}, {100 - d + 1, 75 - d + 1, true},
                             {100, 75, true}, {100 - d, 75 - d, false}, {100, 75 - 2 * d, false}},
           "through: an X in the highlight colour");
}

TEST_F(DispFixture, BottomTestPointOnlyWhileTheBottomSwitchIsOn)
{
    TestPoint bottom {0, 0, nullptr};
    bottom.side = kTpSideBottom;
    // Index 1 is the bottom side. The other two switches stay on, so an answer taken from the
    // wrong side would draw the point and fail.
    w->settings->viewTestPoints[kEditorCam][1] = 0;
    clear();
    Disp_DrawTestPoint(w, &config, &bottom, kModeDraw);
    EXPECT_TRUE(blank());
    w->settings->viewTestPoints[kEditorCam][1] = 1;
    // No clear is needed in between, because the window was just found blank: whatever shows now
    // comes from this call.
    Disp_DrawTestPoint(w, &config, &bottom, kModeDraw);
    EXPECT_FALSE(blank());
}

TEST_F(DispFixture, NetSelectionDrawsItsTestPointsToo)
{
    Net* net = Net_Create(w, Net_DesignList(w), "N1");
    ASSERT_NE(net, nullptr);
    // Pixel (60, 75), where the V of a top point has its tip. The highlight expected there also
    // shows that the mode overrides the green of the top side.
    TestPoint* t = Tp_Add(w, net->testPoints, px(-40), 0);
    ASSERT_NE(t, nullptr);
    t->side = kTpSideTop;
    SelList* list = SelList_NewList();
    // The selection names the net alone. The test point is not an item of its own and can be
    // reached only through the net.
    SelList_Append(list, SelList_NewItem(kSelNet, net, nullptr, nullptr, nullptr));
    clear();
    Disp_DrawSelList(w, list, kModeHighlight);
    EXPECT_EQ(at(60, 75), kSceneHighlight);
    SelList_Clear(list);
    SelList_FreeList(list);
}

TEST_F(DispFixture, EditorMarkersShowByKindAndEditor)
{
    MarkerPoint alignment {1, 0, 1, 0, 0, nullptr}, nc {2, 0, 1, 0, 0, nullptr};
    struct Case {
        const MarkerPoint* marker;
        int editor;
        bool ncShown;
        bool drawn;
    } cases[] = {
        {&alignment, kEditorFlyingProbe, false, true}, {&alignment, kEditorCam, true, false},
        {&nc, kEditorCam, true, true},                 {&nc, kEditorCam, false, false},
        {&nc, kEditorPanel, true, true},               {&nc, kEditorFlyingProbe, true, false},
    };
    // The NC layer exists in every case and only its state changes, so a hidden layer is tested
    // and not an absent one.
    Layer* ncLayer = Layer_GetOrCreate(w->layers, 3);
    Layer_SetType(ncLayer, kLayerTypeNc);
    for (const Case& c : cases) {
        w->editorMode = c.editor;
        Layer_SetState(ncLayer, c.ncShown ? kLayerShown : kLayerHidden);
        clear();
        Disp_DrawEditorMarker(w, c.marker, kModeDraw);
        EXPECT_EQ(!blank(), c.drawn) << "kind " << c.marker->kind << " editor " << c.editor;
    }
}

TEST_F(DispFixture, NothingOfAFixtureWithItsDisplaySwitchOff)
{
    TfCircle circle {0, 0, px(10)};
    TfPinDef def {};
    def.circles = &circle;
    def.circleCount = 1;
    TfView view {};
    // Every switch below the main one is on and showTf stays 0, so nothing but the main switch can
    // be what keeps the window blank.
    view.showPlates = view.showGrids = view.showPins = view.showToolPins = view.showViolation = 1;
    view.showPinLine = view.showPinCircle = 1;
    view.probeColor = 2;
    view.gridSize = px(3);
    // Declared empty first because the probe needs the fixture's address. It is filled further
    // down, once plate, grid and probe exist, and the assignment leaves the address as it was.
    TestFixture fixture {};
    TfPin probe {px(-20), 0, px(20), px(20), Box {px(-25), px(5), px(-15), px(-5)}, &def, &fixture, nullptr,
                 0, 0, 0, nullptr, {}, 0};
    TfPlate plate {Box {px(-60), px(40), px(60), px(-40)}, nullptr, 0, 0, 0, 0, 0};
    TfGrid grid {px(-50), px(-30), px(100), px(60), px(20), px(20), 24, 0, nullptr, 0, nullptr};
    fixture = TestFixture {&view, &plate, &grid, &probe, nullptr, nullptr, 0, 0, 0, 0, nullptr, {}};
    DrawPass pass {};
    ASSERT_TRUE(Disp_BeginDraw(w, kModeDraw, &pass));
    // The context is copied while the pass is open, then given the visible box of the view to cull
    // against. The pass serves only to get a filled-in context.
    DrawCtx ctx = *pass.ctx;
    Disp_EndDraw(w, &pass);
    ctx.cull = Disp_ViewState(w)->visible;
    ctx.cullOn = 1;
    clear();
    Disp_DrawFixture(w, &fixture, &ctx);
    EXPECT_TRUE(blank()) << "SHOWTF off hides every figure";
    view.showTf = 1;
    Disp_DrawFixture(w, &fixture, &ctx);
    // The third value of a TfCircle is its diameter, so px(10) is a radius of 5. About the tip at
    // pixel 80 the circle crosses the row at 85.
    EXPECT_EQ(at(100 - 20 + 5, 75), 0x00FF00) << "the probe's circle in the probe colour";
    EXPECT_EQ(at(100 - 60, 75), kSceneHighlight) << "the plate's box, highlighted";
}

// A probe's circles are its definition's, about its tip: the holes built for it in the plates
// (which follow its slant towards the grid) are no part of the drawing.
TEST_F(DispFixture, ProbeCirclesComeFromItsDefinitionAtTheTipNotFromItsBuiltHoles)
{
    TfCircle circle {px(5), 0, px(6)}; // 5 pixels right of the tip, radius 3
    TfPinDef def {};
    def.circles = &circle;
    def.circleCount = 1;
    TfView view {};
    view.showTf = view.showPins = view.showPinCircle = 1;
    view.probeColor = 2;
    TestFixture fixture {&view, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr, {}};
    // The hole is centred on pixel (130, 95) with a radius of 8, well away from the tip at (80,
    // 75). Circles drawn from holes would light the three pixels probed last.
    TfPinHole hole {1, px(30), px(-20), px(16), nullptr};
    TfPin probe {px(-20), 0, px(30), px(-20), Box {px(-40), px(20), px(40), px(-30)}, &def, &fixture, nullptr,
                 0, 1, 0, &hole, {}, 0};
    // Set afterwards because probe and fixture point at each other, and the fixture has to be
    // declared first.
    fixture.probes = &probe;
    clear();
    Disp_DrawProbe(w, &probe, kModeDraw);
    // The tip is at pixel 80 and the circle's centre 5 to the right, at 85. With radius 3 the
    // probes are (88, 75), (82, 75) and (85, 72).
    expect(0x00FF00, {{100 - 20 + 5 + 3, 75, true}, {100 - 20 + 5 - 3, 75, true}, {100 - 20 + 5, 75 - 3, true}},
           "the definition's circle about the tip");
    expect(0x00FF00, {{130 + 8, 95, false}, {130 - 8, 95, false}, {130, 95 - 8, false}}, "no circle at the built hole");
}

TEST_F(DispFixture, GridWhosePointsAllLieOutsideTheViewDrawsNothing)
{
    // The view reaches 100 pixels to each side of the origin and 75 up and down, so a grid that
    // starts at (300, 300) and grows from there has no point inside.
    TfGrid grid {px(300), px(300), px(100), px(100), px(20), px(20), 25, 1, nullptr, 0, nullptr};
    DrawPass pass {};
    ASSERT_TRUE(Disp_BeginDraw(w, kModeDraw, &pass));
    clear();
    Disp_DrawFixtureGrid(w, &grid, px(4), 2, pass.ctx);
    EXPECT_TRUE(blank());
    // 80 by 40 pixels in steps of 20 gives 4 columns and 2 rows, hence 8 points. The columns are
    // at pixels 60, 80, 100 and 120. There is none on the far edge, which is why (140, 95) must
    // stay dark.
    TfGrid inside {px(-40), px(-20), px(80), px(40), px(20), px(20), 8, 0, nullptr, 0, nullptr};
    Disp_DrawFixtureGrid(w, &inside, px(4), 2, pass.ctx);
    // Arms of 4 pixels: the horizontal one from 4 left of the point to 3 right of it, the
    // vertical one from 4 below to 3 above.
    expect(0x00FF00, {{60, 95, true}, {56, 95, true}, {63, 95, true}, {64, 95, false}, {55, 95, false},
                      {60, 99, true}, {60, 92, true}, {60, 91, false},
                      {80, 92, true}, {120, 99, true}, {140, 95, false}},
           "crosses on the four columns of the first row, each row blitted once");
    // The pass stays open until both grids are drawn, since they draw through its context.
    Disp_EndDraw(w, &pass);
}

TEST_F(DispFixture, ErrorMarkerStatesFourThenFifteenLeaveTheScreenUnchanged)
{
    int32_t modes[4];
    struct Row {
        // Each row holds a state and the four modes it must give. State 0, for example, gives 4,
        // 15, 4, 15.
        int32_t state, a, b, c, d;
    } rows[] = {{0, 4, 15, 4, 15}, {4, 15, 4, 15, 4}, {6, 6, 15, 0, 15}, {15, 15, 6, 15, 6}};
    for (const Row& r : rows) {
        ASSERT_EQ(Disp_ErrorMarkerModes(r.state, modes), 1);
        EXPECT_EQ((std::vector<int32_t> {modes[0], modes[1], modes[2], modes[3]}),
                  (std::vector<int32_t> {r.a, r.b, r.c, r.d}))
            << "state " << r.state;
    }
    // A state with no modes of its own answers 0, where the four above answer 1.
    EXPECT_EQ(Disp_ErrorMarkerModes(3, modes), 0);

    // The lines lie at rows 85 and 65, and the segment joins their inner ends, (80, 85) and (120,
    // 65). Its middle is (100, 75), and (60, 85) is the middle of the first line. Both are probed
    // in state 0.
    Item* a = line({{px(-60), px(-10)}, {px(-20), px(-10)}}, px(5), 0);
    Item* b = line({{px(20), px(10)}, {px(60), px(10)}}, px(5), 0);
    DispCheckError e {};
    e.objects[0] = DispCheckObject {1, a, nullptr, 0};
    e.objects[1] = DispCheckObject {1, b, nullptr, 0};
    e.hasSegment = 1;
    e.segment[0] = GeomPoint {px(-20), px(-10)};
    e.segment[1] = GeomPoint {px(20), px(10)};
    render();
    // Taken after a full render, so the pair of states 4 and 15 has to restore drawn lines as well
    // as background.
    std::vector<uint32_t> before = pixels();
    Disp_DrawErrorMarkerOne(w, &e, 4);
    EXPECT_NE(pixels(), before);
    EXPECT_GT(countColor(kYellow), 0) << "yellow XOR circle and boxes";
    Disp_DrawErrorMarkerOne(w, &e, 15);
    EXPECT_EQ(pixels(), before);
    Disp_DrawErrorMarkerOne(w, &e, 0);
    EXPECT_EQ(at(100, 75), kSceneHighlight) << "state 0: the distance line highlighted";
    EXPECT_EQ(at(100 - 40, 75 + 10), kSceneHighlight) << "and the first object";
}

TEST_F(DispFixture, ErrorWhoseSegmentLiesOutsideTheViewStillBoxesItsVisibleObject)
{
    // The line ends 20 pixels from the centre and is 5 wide, so its extents reach 22.5 pixels to
    // the left. That is 77.5 on screen, and the edge of the box falls on pixel 77.
    Item* a = line({{px(-20), 0}, {px(20), 0}}, px(5), 0);
    Item* far = line({{px(500), px(500)}, {px(520), px(500)}}, px(5), 0);
    DispCheckError e {};
    e.objects[0] = DispCheckObject {1, a, nullptr, 0};
    e.objects[1] = DispCheckObject {1, far, nullptr, 0};
    e.hasSegment = 1;
    e.segment[0] = GeomPoint {px(400), px(400)};
    e.segment[1] = GeomPoint {px(500), px(500)};
    clear();
    Disp_DrawErrorMarkers(w, 0, &e, 4);
    EXPECT_GT(countColor(kYellow), 0);
    EXPECT_EQ(at(100 - 23, 75), kYellow) << "the box over the visible object's extents";
    // Both objects lie on this layer. The error is otherwise the one that was just drawn, so the
    // layer's state alone decides.
    Layer_SetState(layer, kLayerHidden);
    clear();
    Disp_DrawErrorMarkers(w, 0, &e, 4);
    EXPECT_TRUE(blank()) << "an object on a switched-off layer hides the whole error";
}

} // namespace

namespace {

// The layers pass ends with the test points in view and, in the Bed of Nails editor, the fixtures.
TEST_F(DispFixture, LayersPassDrawsTestPointsAndTheBedOfNailsFixtures)
{
    Net* net = Net_Create(w, Net_DesignList(w), "N2");
    TestPoint* t = Tp_Add(w, net->testPoints, px(-40), 0);
    t->side = kTpSideNone;
    line({{px(-90), px(60)}, {px(-80), px(60)}}, px(3), 0); // a layer to draw
    render();
    EXPECT_EQ(at(60, 75), 0x0000FF) << "the through test point in its side's colour";
    TfView view {};
    view.showTf = view.showPlates = 1;
    // On screen the plate runs from column 120 to 160 and from row 45 to 105, so (120, 75) lies on
    // its left edge.
    TfPlate plate {Box {px(20), px(30), px(60), px(-30)}, nullptr, 0, 0, 0, 0, 0};
    TestFixture top {&view, &plate, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr, {}};
    TestFixture* savedTop = w->design->topFixture;
    w->design->topFixture = &top;
    render();
    EXPECT_EQ(at(120, 75), kSceneBackground) << "only in the Bed of Nails editor";
    w->editorMode = kEditorBedOfNails;
    // Test point switches belong to an editor, so the through side has to be switched on again for
    // this one.
    w->settings->viewTestPoints[kEditorBedOfNails][2] = 1;
    render();
    EXPECT_EQ(at(120, 75), kSceneHighlight) << "the plate's edge";
    // The fixture is a local object, so the design must let go of it before the test returns. Only
    // EXPECTs stand between setting and restoring. An ASSERT there could leave early and skip this
    // line.
    w->design->topFixture = savedTop;
}

} // namespace
