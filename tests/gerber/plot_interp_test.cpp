// The photoplot interpreter: the transform and its order, clamping, the sense of arcs under
// reflections, and what the plotter actions make.
#include <algorithm>
#include <cmath>

#include "apertures/dcode_remap.h"
#include "gbr_test_env.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/plot_state.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "polyengine/poly_build.h"

namespace {

struct XformState {
    int kind;
    int32_t ox, oy;
    int mirror;
    double rotation;
    double xs, ys;
};

void applyState(PlotState* ps, const XformState& s)
{
    Plot_ResetTransform(ps);
    Plot_SetTransformKind(ps, s.kind);
    Plot_SetOrigin(ps, s.ox, s.oy, 1);
    Plot_SetMirror(ps, s.mirror);
    Plot_SetRotation(ps, s.rotation);
    Plot_SetScale(ps, s.xs, s.ys);
}

class PlotTransform : public ::testing::Test {
protected:
    PlotState state;
    PlotState* ps = &state;
};

TEST_F(PlotTransform, OrderMirrorRotationAndScale)
{
    struct Row {
        XformState state;
        GeomPoint in, out;
    } rows[] = {
        {{1, 100, 0, 1, 0, 1, 1}, {10, 0}, {-110, 0}},  // order 1: origin before the mirror
        {{2, 100, 0, 1, 0, 1, 1}, {10, 0}, {90, 0}},    // order 2: origin after it
        {{1, 0, 0, 0, 90.7, 1, 1}, {10, 0}, {0, 10}},   // 90.7 acts as 90
        {{1, 0, 0, 0, -90, 1, 1}, {10, 0}, {10, 0}},    // -90 does nothing
        {{1, 0, 0, 0, 360, 1, 1}, {10, 0}, {10, 0}},
        {{1, 0, 0, 0, 0, 0.5, 0.5}, {3, -3}, {1, -1}},  // scale truncates toward zero
        {{1, 0, 0, 3, 180, 1, 1}, {5, 7}, {5, 7}},      // both axes and a half turn cancel
    };
    for (const Row& r : rows) {
        applyState(ps, r.state);
        GeomPoint p = r.in;
        EXPECT_EQ(Plot_TransformPoint(ps, &p), 0);
        EXPECT_EQ(p.x, r.out.x) << r.in.x << " kind " << r.state.kind;
        EXPECT_EQ(p.y, r.out.y) << r.in.y << " kind " << r.state.kind;
    }
}

// A transform of the origin alone takes a short way (and the draws' a shorter one); transforms that
// act the same but take the whole way (a turn below one degree, a full turn, both mirrors with a
// half turn, an order-1 axis exchange, a placement without orientation or offset) give the same
// points and status, at the ends of the range too.
TEST_F(PlotTransform, OriginAloneMatchesTheWholeTransform)
{
    const int32_t values[] = {0, 1, -1, 12345, -987654, kGeomLimit, -kGeomLimit, kGeomLimit + 1, -kGeomLimit - 1,
                              INT32_MAX, INT32_MIN, 400000000, -400000000};
    struct Same {
        int mirror;
        double rotation;
        int axisSelect; // 0 exchanges the axes
        bool placed;
    } sames[] = {{0, 0.5, 1, false}, {0, 360.0, 1, false}, {0, -45.0, 1, false}, {3, 180.0, 1, false},
                 {0, 0.0, 0, false}, {0, 0.0, 1, true}};
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int kind : {0, 1, 2})
        for (int round = 0; round < 40; ++round) {
            const int32_t ox = round < 13 ? values[round] : static_cast<int32_t>(next());
            const int32_t oy = round < 13 ? values[(round * 5) % 13] : static_cast<int32_t>(next()) / 2;
            for (int k = 0; k < 13; ++k) {
                const GeomPoint in{round % 2 ? values[k] : static_cast<int32_t>(next()),
                                   values[(k + round) % 13]};
                applyState(ps, {kind, ox, oy, 0, 0.0, 1.0, 1.0});
                GeomPoint fast = in;
                const int fastStatus = Plot_TransformPoint(ps, &fast);
                // The draws' way, told in place, gives the same.
                GeomPoint inPlace = in;
                EXPECT_EQ(Plot_TransformPointIn(ps, &inPlace), fastStatus) << in.x << "," << in.y << " " << ox;
                EXPECT_TRUE(inPlace.x == fast.x && inPlace.y == fast.y) << in.x << "," << in.y << " " << ox;
                for (const Same& s : sames) {
                    if (kind == 2 && s.axisSelect == 0)
                        continue; // order 2 exchanges the axes
                    applyState(ps, {kind, ox, oy, s.mirror, s.rotation, 1.0, 1.0});
                    Plot_SetAxisSelect(ps, s.axisSelect);
                    if (s.placed) {
                        Plot_PushState(ps, 0, 0, 0);
                        Plot_ResetTransform(ps);
                    }
                    GeomPoint whole = in;
                    EXPECT_EQ(Plot_TransformPoint(ps, &whole), fastStatus) << in.x << "," << in.y << " " << ox;
                    EXPECT_EQ(whole.x, fast.x) << in.x << " + " << ox << " kind " << kind << " rot " << s.rotation;
                    EXPECT_EQ(whole.y, fast.y) << in.y << " + " << oy << " kind " << kind << " rot " << s.rotation;
                    if (s.placed)
                        Plot_PopState(ps);
                }
            }
        }
}

// The origin-only path is told once, by each setter of the transform: after each sequence of
// setters a point goes where it goes under an identity placement, which takes the whole transform.
TEST_F(PlotTransform, EachSetterTellsWhetherTheOriginAloneMoves)
{
    using Steps = void (*)(PlotState*);
    struct Row {
        const char* name;
        Steps steps;
    } rows[] = {
        {"origin", [](PlotState*) {}},
        {"scale", [](PlotState* p) { Plot_SetScale(p, 2.0, 3.0); }},
        {"scale and back", [](PlotState* p) { Plot_SetScale(p, 2.0, 2.0), Plot_SetScale(p, 1.0, 1.0); }},
        {"mirror", [](PlotState* p) { Plot_SetMirror(p, 1); }},
        {"mirror and back", [](PlotState* p) { Plot_SetMirror(p, 2), Plot_SetMirror(p, 0); }},
        {"turn", [](PlotState* p) { Plot_SetRotation(p, 90.0); }},
        {"turn and back", [](PlotState* p) { Plot_SetRotation(p, 270.0), Plot_SetRotation(p, 0.0); }},
        {"axes", [](PlotState* p) { Plot_SetAxisSelect(p, 0); }},
        {"axes and back", [](PlotState* p) { Plot_SetAxisSelect(p, 0), Plot_SetAxisSelect(p, 1); }},
        {"reset", [](PlotState* p) { Plot_SetScale(p, 0.5, 4.0), Plot_ResetTransform(p); }},
        {"placed", [](PlotState* p) { Plot_PushState(p, 1, 100, -200); }},
        {"placed and back", [](PlotState* p) { Plot_PushState(p, 5, 300, 0), Plot_PopState(p); }},
        {"popped into a scale",
         [](PlotState* p) { Plot_SetScale(p, 2.0, 2.0), Plot_PushState(p, 0, 0, 0), Plot_PopState(p); }},
    };
    const GeomPoint points[] = {{0, 0}, {1000, -2500}, {-77777, 123456}};
    for (const Row& r : rows) {
        PlotState alone, placed;
        Plot_SetTransformKind(&placed, 1); // the identity placement's outer transform: kind 1, origin 0
        Plot_PushState(&placed, 0, 0, 0);
        for (PlotState* p : {&alone, &placed}) {
            Plot_SetTransformKind(p, 1);
            Plot_SetOrigin(p, 40, -30, 1);
            r.steps(p);
        }
        for (const GeomPoint& at : points) {
            GeomPoint a = at, b = at;
            EXPECT_EQ(Plot_TransformPoint(&alone, &a), Plot_TransformPoint(&placed, &b)) << r.name;
            EXPECT_EQ(a.x, b.x) << r.name << " " << at.x << "," << at.y;
            EXPECT_EQ(a.y, b.y) << r.name << " " << at.x << "," << at.y;
        }
    }
}

TEST_F(PlotTransform, AxisSelectActsOnlyInOrderTwo)
{
    Plot_SetAxisSelect(ps, 0);
    Plot_SetAxisSelect(ps, 2); // leaves the flag
    EXPECT_EQ(Plot_AxesExchanged(ps), 1);
    GeomPoint p{1, 2};
    Plot_TransformPoint(ps, &p);
    EXPECT_EQ(p.x, 1); // order 1 ignores it
    Plot_SetTransformKind(ps, 2);
    p = {1, 2};
    Plot_TransformPoint(ps, &p);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 1);
}

// Sums that would overflow 32 bits are taken in 64 and clamped, with the out-of-range status.
TEST_F(PlotTransform, OverflowingSumsAreClampedAndReported)
{
    Plot_SetOrigin(ps, 700000000, 0, 1);
    Plot_SetOrigin(ps, 700000000, 0, 2); // the origin itself saturates at the limit
    GeomPoint p{700000000, -5};
    EXPECT_EQ(Plot_TransformPoint(ps, &p), kPlotOutOfRange);
    EXPECT_EQ(p.x, kGeomLimit);
    EXPECT_EQ(p.y, -5);
    Plot_ResetTransform(ps);
    Plot_SetScale(ps, 1e300, 1.0);
    p = {3, 3};
    EXPECT_EQ(Plot_TransformPoint(ps, &p), kPlotOutOfRange);
    EXPECT_EQ(p.x, kGeomLimit);
}

// An arc turns the other way exactly when the whole transform holds an odd number of reflections.
TEST_F(PlotTransform, ArcSenseFollowsTheParityOfReflections)
{
    struct Row {
        int kind, mirror, axis, placing, orientation, savedMirror;
        int reversed;
    } rows[] = {
        {1, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 1}, {1, 2, 0, 0, 0, 0, 1}, {1, 3, 0, 0, 0, 0, 0},
        {2, 0, 1, 0, 0, 0, 1}, {2, 1, 1, 0, 0, 0, 0}, // axis exchange is a reflection in order 2
        {1, 1, 0, 1, 4, 0, 0},                         // mirror and a reflecting placement cancel
        {1, 0, 0, 1, 5, 2, 0}, {1, 0, 0, 1, 1, 2, 1},  // the saved outer mirror counts too
    };
    for (const Row& r : rows) {
        Plot_ResetTransform(ps);
        Plot_SetTransformKind(ps, r.kind);
        Plot_SetMirror(ps, r.savedMirror);
        if (r.placing)
            Plot_PushState(ps, r.orientation, 0, 0);
        Plot_SetMirror(ps, r.mirror);
        Plot_SetAxisSelect(ps, r.axis ? 0 : 1);
        EXPECT_EQ(Plot_ArcMirrored(ps), r.reversed) << r.kind << r.mirror << r.axis << r.orientation << r.savedMirror;
        if (r.placing)
            Plot_PopState(ps);
    }
}

// Ends the innermost placement; the x of the origin in force afterwards.
int32_t popPlacement(PlotState* ps)
{
    Plot_PopState(ps);
    int32_t ox, oy;
    Plot_GetOrigin(ps, &ox, &oy);
    return ox;
}

TEST_F(PlotTransform, PlacementOrientationThenOffsetThenOuterTransform)
{
    Plot_SetOrigin(ps, 1000, 0, 1); // outer transform
    Plot_PushState(ps, 1, 10, 20);  // a quarter turn at (10, 20)
    Plot_SetOrigin(ps, 0, 0, 1);    // the inner read's own
    GeomPoint p{5, 0};
    Plot_TransformPoint(ps, &p);
    EXPECT_EQ(p.x, 1010);
    EXPECT_EQ(p.y, 25);
    EXPECT_EQ(popPlacement(ps), 1000);
}

// A placement inside a placement: the inner file's points pass both placements and both outer
// transforms, and ending the inner placement leaves the outer one in force.
TEST_F(PlotTransform, NestedPlacementKeepsTheOuterPlacement)
{
    Plot_SetOrigin(ps, 1000, 0, 1); // the placing file's transform
    Plot_PushState(ps, 0, 10, 0);   // its sub-file placed at (10, 0)
    Plot_SetOrigin(ps, 0, 0, 1);
    Plot_PushState(ps, 1, 100, 0);  // that sub-file places another, a quarter turn at (100, 0)
    Plot_SetOrigin(ps, 0, 0, 1);
    GeomPoint p{5, 0};
    Plot_TransformPoint(ps, &p);
    EXPECT_EQ(p.x, 1110);
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(Plot_ArcMirrored(ps), 0);
    Plot_PopState(ps);
    p = {5, 0};
    Plot_TransformPoint(ps, &p);
    EXPECT_EQ(p.x, 1015);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(popPlacement(ps), 1000);
}

class PlotActionTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        run.attr = *w->drawAttr; // the actions draw with the run's attribute, here the user's
    }
    void TearDown() override
    {
        Plot_Flush(ps, w, 0);
        GbrDesignTest::TearDown();
    }

    GbrRun run;
    PlotState* ps = &run.plot;
};

// A point whose conversion the reader has already (its range was checked) is drawn, flashed or
// added to an area as its file point is: the same status (a clamp by the rotation statement too)
// and the same current point, with and without a raw offset and a turn.
TEST_F(PlotActionTest, ConvertedPointsActAsTheirFilePoints)
{
    std::vector<GeomPoint> points = {{0, 0},           {12345, -6789},  {-400000, 250000}, {700000, 700000},
                                     {2500000, 2500000}, {-3000000, 100}, {INT32_MAX, 1},    {INT32_MIN, -1}};
    // Points nine tenths of the range out on both axes: a turn of 30 or 45 degrees takes one
    // coordinate past the range.
    GeomPoint unit;
    ASSERT_EQ(Gbr_ConvertPoint(nullptr, w, 1, 0, &unit), 0);
    ASSERT_GT(unit.x, 0);
    const auto far = static_cast<int32_t>(int64_t{kGeomLimit} * 9 / 10 / unit.x);
    points.push_back({far, far});
    points.push_back({-far, far});
    const double turns[] = {0.0, 90.0, 30.0, -45.5};
    int clamps = 0, turnClamps = 0;
    for (bool offset : {false, true})
        for (double turn : turns)
            for (int action = 0; action < 3; ++action)
                for (const GeomPoint& p : points) {
                    GbrRun plain, handed;
                    for (GbrRun* r : {&plain, &handed}) {
                        r->attr = *w->drawAttr;
                        r->turn = turn;
                        if (offset)
                            Gbr_SetRawOffset(&r->rawOffset, 1000, -2000);
                    }
                    GeomPoint q;
                    const int converted =
                        Gbr_ConvertPointCached(&handed.lastPoint, &handed.rawOffset, w, p.x, p.y, &q);
                    int a = 0, b = 0;
                    if (action == 0) {
                        a = Gbr_DrawTo(&plain, w, p, 10, 1);
                        b = Gbr_DrawToConverted(&handed, w, q, converted, 10, 1);
                    } else if (action == 1) {
                        a = Gbr_FlashAt(&plain, w, p, 10, 1);
                        b = Gbr_FlashAtConverted(&handed, w, q, converted, 10, 1);
                    } else {
                        a = Gbr_AreaPointAt(&plain, w, p);
                        b = Gbr_AreaPointAtConverted(&handed, w, q, converted);
                    }
                    const GeomPoint u = Plot_CurrentPoint(&plain.plot), v = Plot_CurrentPoint(&handed.plot);
                    EXPECT_EQ(a, b) << p.x << "," << p.y << " turn " << turn << " action " << action;
                    clamps += a != 0;
                    turnClamps += a != 0 && converted == 0;
                    EXPECT_EQ(u.x, v.x) << p.x << " turn " << turn << " offset " << offset << " action " << action;
                    EXPECT_EQ(u.y, v.y) << p.y << " turn " << turn << " offset " << offset << " action " << action;
                    EXPECT_EQ(Plot_Mode(&plain.plot), Plot_Mode(&handed.plot));
                    Plot_DiscardPending(&plain.plot);
                    Plot_DiscardPending(&handed.plot);
                }
    EXPECT_GT(turnClamps, 0); // some points leave the range by the turn alone
    EXPECT_GT(clamps, turnClamps);
}

TEST_F(PlotActionTest, ClockwiseArcIsStoredWithEndsExchangedUnlessMirrored)
{
    Plot_Arc(ps, w, {0, 0}, {100, 0}, {0, 100}, 5, 10, -1, 3);
    Plot_SetMirror(ps, 1);
    Plot_Arc(ps, w, {0, 0}, {100, 0}, {0, 100}, 5, 10, -1, 0);
    Plot_SetMirror(ps, 0);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap0 tag0 ARC c0,0 r100 s-100,0 e0,100",
                                                          "ap0 tag3 ARC c0,0 r100 s0,100 e100,0"}));
}

// A draw with the D-code held from the draw before leaves the selection as it stands only when it
// stands as the selection would leave it: anything that changed it in between is set right again.
TEST_F(PlotActionTest, HeldDcodeSelectsAgainWhatWasChangedSince)
{
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%ADD11C,0.02*%M02*"), kGbrReadOk);
    run.attr = *w->drawAttr;
    const int32_t d10 = Dcode_MapIndex(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(10));
    const int32_t d11 = Dcode_MapIndex(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(11));
    ASSERT_NE(d10, d11);
    using Change = void (*)(PlotState*);
    struct Row {
        const char* name;
        Change change;
    } rows[] = {
        {"nothing", [](PlotState*) {}},
        {"the attribute's aperture", [](PlotState* p) { p->attr->aperture = -1; }},
        {"the attribute's width", [](PlotState* p) { p->attr->width = 40; }},
        {"the run's selection", [](PlotState* p) { p->selectedDcode = kPlotNoDcode; }},
        {"the held D-code forgotten", [](PlotState* p) { Plot_ForgetHeldDcode(p); }},
    };
    for (const Row& r : rows) {
        ps->holdDcode = true;
        Plot_Move(ps, w, 0, 0, 11, -1, 0);
        Plot_Draw(ps, w, 100, 0, 10, -1, 0);
        r.change(ps);
        Plot_Draw(ps, w, 200, 0, 10, -1, 0);
        ps->holdDcode = false;
        EXPECT_EQ(ps->attr->aperture, d10) << r.name;
        EXPECT_EQ(ps->attr->width, -1) << r.name;
        EXPECT_EQ(ps->selectedDcode, d10) << r.name;
        Plot_Flush(ps, w, 0);
    }
}

// A round tool of a width (a pen of the plotters, D-codes below 10) is no non-conductor aperture,
// even right after one: its lines are conductors.
TEST_F(PlotActionTest, ARoundToolAfterANonConductorApertureDrawsConductors)
{
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD11C,0.02*%M02*"), kGbrReadOk);
    run.attr = *w->drawAttr;
    Plot_SetNonConductorDcode(ps, 11, true);
    Plot_Move(ps, w, 0, 0, 11, -1, 0);
    Plot_Draw(ps, w, 100, 0, 11, -1, 0);
    Plot_Move(ps, w, 0, 100, 5, 254, 0);
    Plot_Draw(ps, w, 100, 100, 5, 254, 0);
    Plot_Flush(ps, w, 0);
    const Item* last = Item_Last(Dsn_Items(w));
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->previous, nullptr);
    EXPECT_EQ(last->previous->function, kItemNonConductor);
    EXPECT_EQ(last->function, kItemConductor);
}

// A draw's line takes the box kept as its points went in: it must be the box the walk of its
// vertices gives (Item_SetLineBox), through moves, repeated points, a transform, area points the
// draw goes on from, and an area arc whose chords join the list whole.
TEST_F(PlotActionTest, DrawnLineBoxIsTheWalkOfItsVertices)
{
    using Steps = void (*)(PlotState*, Workspace*);
    struct Row {
        const char* name;
        Steps steps;
        int points;
    } rows[] = {
        {"one segment", [](PlotState* p, Workspace* w) { Plot_Draw(p, w, 100, 0, 10, -1, 0); }, 2},
        {"each side moved in turn",
         [](PlotState* p, Workspace* w) {
             for (GeomPoint q : {GeomPoint{-50, 30}, GeomPoint{80, -20}, GeomPoint{-100, 90}, GeomPoint{10, -200},
                                 GeomPoint{0, 0}})
                 Plot_Draw(p, w, q.x, q.y, 10, -1, 0);
         },
         6},
        {"a point drawn twice",
         [](PlotState* p, Workspace* w) {
             for (GeomPoint q : {GeomPoint{0, 0}, GeomPoint{7, -9}, GeomPoint{7, -9}})
                 Plot_Draw(p, w, q.x, q.y, 10, -1, 0);
         },
         2},
        {"mirrored and moved",
         [](PlotState* p, Workspace* w) {
             Plot_SetOrigin(p, 500, -300, 1);
             Plot_SetMirror(p, 3);
             Plot_Move(p, w, 40, 40, 10, -1, 0);
             for (GeomPoint q : {GeomPoint{-60, 10}, GeomPoint{90, -70}})
                 Plot_Draw(p, w, q.x, q.y, 10, -1, 0);
         },
         3},
        {"round ends of a width",
         [](PlotState* p, Workspace* w) {
             Plot_Draw(p, w, -300, 20, 1, 40, 0);
             Plot_Draw(p, w, 50, 400, 1, 40, 0);
         },
         3},
        {"area points, then a draw",
         [](PlotState* p, Workspace* w) {
             Plot_BeginArea(p, w, -10, -10, 0, 1);
             Plot_AreaPoint(p, w, 300, -10);
             Plot_AreaPoint(p, w, 300, 250);
             Plot_Draw(p, w, -80, 100, 10, -1, 0);
         },
         4},
        {"an area arc, then a draw",
         [](PlotState* p, Workspace* w) {
             Plot_BeginArea(p, w, 1000, 0, 0, 1);
             Plot_AreaArc(p, w, {0, 0}, {1000, 0}, {-1000, 0}, 4);
             Plot_Draw(p, w, -1000, -100, 10, -1, 0);
         },
         0},
    };
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%M02*"), kGbrReadOk);
    run.attr = *w->drawAttr;
    for (const Row& r : rows) {
        Plot_ResetTransform(ps);
        Plot_Move(ps, w, 0, 0, 10, -1, 0);
        r.steps(ps, w);
        Plot_Flush(ps, w, 0);
        Item* line = Item_Last(Dsn_Items(w));
        ASSERT_NE(line, nullptr) << r.name;
        ASSERT_EQ(line->kind & kItemKindMask, kItemLine) << r.name;
        if (r.points > 0) {
            EXPECT_EQ(Vtx_ListCount(line->line.vertices), r.points) << r.name;
        }
        const Box kept = line->box;
        Box walked;
        ASSERT_EQ(Item_VertexBox(line->line.vertices, &walked), 1) << r.name;
        Item_SetLineBox(line);
        for (const Box& b : {walked, line->box})
            EXPECT_TRUE(kept.xmin == b.xmin && kept.ymax == b.ymax && kept.xmax == b.xmax && kept.ymin == b.ymin)
                << r.name << ": " << kept.xmin << "," << kept.ymin << " " << kept.xmax << "," << kept.ymax << " vs "
                << b.xmin << "," << b.ymin << " " << b.xmax << "," << b.ymax;
    }
}

TEST_F(PlotActionTest, TextStaysAtTheUntransformedPointAndKeepsTheCurrentPoint)
{
    Plot_SetOrigin(ps, 500, 500, 1);
    Plot_Move(ps, w, 0, 0, 10, -1, 0);
    Plot_Text(ps, w, 7, 8, "T", 0);
    EXPECT_EQ(Plot_CurrentPoint(ps).x, 500);
    Item* text = Item_Last(Dsn_Items(w));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind & kItemKindMask, kItemText);
    EXPECT_EQ(text->text.sx, 7);
    EXPECT_EQ(text->text.sy, 8);
}

TEST_F(PlotActionTest, AreaOfTwoPointsMakesNothingAndLayerNameWaitsForAnObject)
{
    Plot_SetLayerName(ps, "A_NAME_OF_TWENTY_CH");
    Plot_BeginArea(ps, w, 0, 0, 0, 1);
    Plot_AreaPoint(ps, w, 100, 0);
    Plot_Flush(ps, w, 0);
    EXPECT_TRUE(objectsOn(layer).empty());
    EXPECT_STRNE(Layer_GetName(layer), "A_NAME_OF_TWENT");
    Plot_Flash(ps, w, 0, 0, 10, 0);
    EXPECT_STREQ(Layer_GetName(layer), "A_NAME_OF_TWENT");
}

TEST_F(PlotActionTest, VoidAreaGoesIntoTheLastFilledAreaWhichIsForgottenAtTheEndOfAFile)
{
    Plot_BeginArea(ps, w, 0, 0, 0, 1);
    for (GeomPoint p : {GeomPoint{1000, 0}, GeomPoint{1000, 1000}, GeomPoint{0, 1000}})
        Plot_AreaPoint(ps, w, p.x, p.y);
    Plot_BeginArea(ps, w, 100, 100, 0, -1);
    for (GeomPoint p : {GeomPoint{200, 100}, GeomPoint{200, 200}, GeomPoint{100, 200}})
        Plot_AreaPoint(ps, w, p.x, p.y);
    Plot_Flush(ps, w, 0);
    Item* filled = Plot_LastFilledArea(ps);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->poly.voids->count, 1);
    // A read ends by forgetting it, so a later void can never reach a deleted polygon.
    ASSERT_EQ(readTextIn(&run, "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X0Y0D03*M02*"), kGbrReadOk);
    EXPECT_EQ(Plot_LastFilledArea(ps), nullptr);
}

// A void outline is cleaned as it goes in: grown and shrunk by 64 units, a slit 100 units wide cut
// into it closes, and the void is the whole square (no sliver of dark left in the hole).
TEST_F(PlotActionTest, VoidAreaIsCleanedOfASlitNarrowerThanTheCleaning)
{
    Plot_BeginArea(ps, w, 0, 0, 0, 1);
    for (GeomPoint p : {GeomPoint{10000, 0}, GeomPoint{10000, 10000}, GeomPoint{0, 10000}})
        Plot_AreaPoint(ps, w, p.x, p.y);
    Plot_BeginArea(ps, w, 1000, 1000, 0, -1);
    for (GeomPoint p : {GeomPoint{5000, 1000}, GeomPoint{5000, 5000}, GeomPoint{3050, 5000}, GeomPoint{3050, 3000},
                        GeomPoint{2950, 3000}, GeomPoint{2950, 5000}, GeomPoint{1000, 5000}})
        Plot_AreaPoint(ps, w, p.x, p.y);
    Plot_Flush(ps, w, 0);
    Item* filled = Plot_LastFilledArea(ps);
    ASSERT_NE(filled, nullptr);
    ASSERT_EQ(filled->poly.voids->count, 1);
    const Item* hole = Item_First(filled->poly.voids);
    EXPECT_NEAR(std::fabs(PolyEng_SignedArea(hole->poly.outline)), 4000.0 * 4000.0, 4000.0 * 4000.0 * 1e-4);
    EXPECT_EQ(hole->layer, layer) << "the cleaned void is on the area's layer";
}

TEST_F(PlotActionTest, SelfCrossingOutlineIsSplitIntoSimpleLoops)
{
    // A bow tie: the edges (0,0)-(100,100) and (100,0)-(0,100) cross at (50,50).
    Plot_BeginArea(ps, w, 0, 0, 0, 1);
    for (GeomPoint p : {GeomPoint{100, 100}, GeomPoint{100, 0}, GeomPoint{0, 100}})
        Plot_AreaPoint(ps, w, p.x, p.y);
    Plot_Flush(ps, w, 0);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap-1 tag0 POLY n4 voids0", "ap-1 tag0 POLY n4 voids0"}));
    EXPECT_EQ(Plot_ThinLineUsed(ps), 0);
}

// Filled areas read one after another keep their simple test's buffers from area to area (the
// reader's own): a large outline, then smaller ones simple and crossing, then a larger one again
// make what each makes read alone with buffers of its own.
TEST_F(PlotActionTest, AreasReadOneAfterAnotherMakeWhatEachMakesAlone)
{
    auto comb = [](int teeth, int bentTooth) {
        std::vector<GeomPoint> ring{{0, 0}};
        for (int t = 0; t < teeth; ++t) {
            if (t == bentTooth) { // its two sides cross
                for (GeomPoint p : {GeomPoint{10, 1000}, GeomPoint{50, 1200}, GeomPoint{20, 1200}, GeomPoint{60, 1000}})
                    ring.push_back({100 * t + p.x, p.y});
                continue;
            }
            ring.push_back({100 * t + 10, 1000});
            ring.push_back({100 * t + 50, 1000 + 37 * (t % 3)});
            ring.push_back({100 * t + 60, 990});
            ring.push_back({100 * t + 90, 1000 + 11 * (t % 5)});
        }
        ring.push_back({100 * teeth, 0});
        return ring;
    };
    auto star = [](int points, int swapAt) {
        std::vector<GeomPoint> ring;
        for (int k = 0; k < points; ++k) {
            const double a = 2 * M_PI * k / points, r = k % 2 == 0 ? 5000 : 2000 + 97 * (k % 7);
            ring.push_back({static_cast<int32_t>(std::lround(r * std::cos(a))) + 20000,
                            static_cast<int32_t>(std::lround(r * std::sin(a)))});
        }
        if (swapAt > 0)
            std::swap(ring[1], ring[static_cast<size_t>(swapAt)]);
        return ring;
    };
    const std::vector<std::vector<GeomPoint>> areas{comb(60, -1), star(24, 0),  comb(8, 3), star(40, 13),
                                                    comb(6, -1),  comb(90, 45), star(18, 0), comb(120, -1)};
    auto readArea = [&](PlotState* state, const std::vector<GeomPoint>& ring) {
        Plot_BeginArea(state, w, ring[0].x, ring[0].y, 0, 1);
        for (size_t k = 1; k < ring.size(); ++k)
            Plot_AreaPoint(state, w, ring[k].x, ring[k].y);
        Plot_Flush(state, w, 0);
    };
    for (const std::vector<GeomPoint>& ring : areas)
        readArea(ps, ring);
    const std::vector<std::string> together = objectsOn(layer);
    for (const std::vector<GeomPoint>& ring : areas) {
        GbrRun alone;
        alone.attr = *w->drawAttr;
        readArea(&alone.plot, ring);
    }
    // The layer's objects (in order of their text) are those of the areas read together, twice.
    std::vector<std::string> twice = together;
    twice.insert(twice.end(), together.begin(), together.end());
    std::sort(twice.begin(), twice.end());
    EXPECT_EQ(objectsOn(layer), twice);
    // The simple ones stand as they were read; the crossing ones were split.
    EXPECT_GE(together.size(), areas.size() + 3);
    for (const char* simple : {"ap-1 tag0 POLY n243 voids0", "ap-1 tag0 POLY n483 voids0", "ap-1 tag0 POLY n27 voids0"})
        EXPECT_EQ(std::count(together.begin(), together.end(), simple), 1) << simple;
}

TEST(PlotOutline, SimpleOutlineTest)
{
    auto ring = [](std::initializer_list<GeomPoint> pts) {
        SList* l = Node_NewList();
        for (GeomPoint p : pts)
            Vtx_Append(l, p.x, p.y, 0);
        return l;
    };
    SList* square = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    SList* bowTie = ring({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}});
    // A closed triangle is the smallest outline that encloses anything; two points and back do not.
    SList* triangle = ring({{0, 0}, {10, 0}, {0, 10}, {0, 0}});
    SList* back = ring({{0, 0}, {10, 0}, {0, 0}});
    EXPECT_EQ(Plot_IsSimpleOutline(square), 1);
    EXPECT_EQ(Plot_IsSimpleOutline(bowTie), 0);
    EXPECT_EQ(Plot_IsSimpleOutline(triangle), 1);
    EXPECT_EQ(Plot_IsSimpleOutline(back), 0);
    Vtx_FreeList(square, 1);
    Vtx_FreeList(bowTie, 1);
    Vtx_FreeList(triangle, 1);
    Vtx_FreeList(back, 1);
}

} // namespace
