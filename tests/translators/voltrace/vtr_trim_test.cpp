// The annulus trim: a segment's end on a pad centre moves the trim distance along it unless the
// segment is no longer than that; an arc loses the chord's angle at each end unless it is too
// short; and a route from or to a via with an annular pad stops at the edge of its hole.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/item.h"
#include "model/net.h"
#include "model/vertex.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

// One case: the segment s0 to s1, the pad centre and the trim distance go in, and e0 to e1 is what
// must come out. The fault text names the case in a failure message.
struct SegmentRow {
    const char* fault;
    VtrPoint s0, s1, pad;
    int32_t distance;
    VtrPoint e0, e1;
};

class VtrTrimSegment : public testing::TestWithParam<SegmentRow> {};

TEST_P(VtrTrimSegment, EndOnThePadMovesAlongTheSegment)
{
    const SegmentRow& row = GetParam();
    // The trim works in place and the row is const, so it gets copies.
    VtrPoint a = row.s0, b = row.s1;
    Vtr_TrimSegmentAtPad(&a, &b, row.pad, row.distance);
    EXPECT_EQ((std::vector<int32_t> {a.x, a.y, b.x, b.y}), (std::vector<int32_t> {row.e0.x, row.e0.y, row.e1.x, row.e1.y}))
        << row.fault;
}

// The slanted segment is 5000 long, so 500 is a tenth of it and the start moves to (300, 400).
// Distances 999 and 1000 on a length of 1000 mark the limit: the first still trims, the second
// leaves both ends where they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, VtrTrimSegment,
    testing::Values(SegmentRow {"start on the pad", {0, 0}, {1000, 0}, {0, 0}, 300, {300, 0}, {1000, 0}},
                    SegmentRow {"end on the pad", {0, 0}, {0, 1000}, {0, 1000}, 300, {0, 0}, {0, 700}},
                    SegmentRow {"slanted", {0, 0}, {3000, 4000}, {0, 0}, 500, {300, 400}, {3000, 4000}},
                    SegmentRow {"just longer than the distance", {0, 0}, {1000, 0}, {0, 0}, 999, {999, 0}, {1000, 0}},
                    SegmentRow {"as long as the distance", {0, 0}, {1000, 0}, {0, 0}, 1000, {0, 0}, {1000, 0}},
                    SegmentRow {"no end on the pad", {0, 0}, {1000, 0}, {500, 0}, 300, {0, 0}, {1000, 0}}));

// One case: a and b are the chord lengths to take off the start and the end of the arc, and 0
// takes nothing. The result is 1 for an arc that was accepted and 0 for one too short.
struct ArcRow {
    const char* fault;
    double sweep;
    int32_t a, b;
    int result;
    double start, sweepOut;
};

class VtrTrimArc : public testing::TestWithParam<ArcRow> {};

TEST_P(VtrTrimArc, ChordAnglesComeOffTheEnds)
{
    const ArcRow& row = GetParam();
    // The arc has radius 1000 and starts at angle 0; only its sweep differs between the cases.
    VtrArc arc {1000.0, 0.0, row.sweep};
    EXPECT_EQ(Vtr_TrimArcEnds(&arc, row.a, row.b), row.result) << row.fault;
    // Rows with result 0 expect the start and sweep they came in with, so a refused trim must not
    // leave the arc half changed.
    EXPECT_NEAR(arc.start, row.start, 1e-9) << row.fault;
    EXPECT_NEAR(arc.sweep, row.sweepOut, 1e-9) << row.fault;
}

const double kPi = std::numbers::pi;
// A chord c on radius r spans the angle 2 * asin(c / 2r). Here 100 / 2000 = 0.05, which gives
// about 0.1 radian.
const double kChord100 = 2.0 * std::asin(0.05);

// The clockwise arc runs from 0 to -pi; turned round, it starts at that end, given as pi, and
// sweeps forward by what is left. The chord of 1999 spans about 3.08 radians, more than the sweep
// of pi / 2, so that arc stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, VtrTrimArc,
    testing::Values(ArcRow {"start chord", kPi, 100, 0, 1, kChord100, kPi - kChord100},
                    ArcRow {"end chord", kPi, 0, 100, 1, 0.0, kPi - kChord100},
                    ArcRow {"both", kPi, 100, 100, 1, kChord100, kPi - 2 * kChord100},
                    ArcRow {"clockwise comes back counter-clockwise", -kPi, 100, 0, 1, kPi, kPi - kChord100},
                    ArcRow {"a chord of the diameter is too long", kPi, 2000, 0, 0, 0.0, kPi},
                    ArcRow {"a chord just below the diameter cuts past the sweep", kPi / 2, 1999, 0, 0, 0.0, kPi / 2},
                    ArcRow {"no chord", kPi, 0, 0, 1, 0.0, kPi}));

class VtrTrimRoute : public VtrTest {
protected:
    void SetUp() override
    {
        VtrTest::SetUp();
        if (!HasFatalFailure())
            setUpLayers(kVtrV30, 4);
    }
    // Reads a via section and a route of the given points between two pins, and gives one string
    // for each item of net N1: L or A, then its points in mils.
    std::vector<std::string> route(const std::string& points)
    {
        // The signal's pair line names these two pins, so they are placed before the route is
        // read.
        placeNamedPins("R8.1 R9.1\n");
        VtrReader* r = reader("*VIA*\nVA 20 3\n-2 60 A 30\n-1 60 A 30\n0 60 A 30\n*ROUTE*\n*SIGNAL* N1 0 0\nR8.1 R9.1\n" +
                              points + "*END*\n");
        Vtr_NextLine(r);
        testing::internal::CaptureStderr();
        // The function returns a value, so it cannot use the ASSERT macros. The route section is
        // read straight on from where the via section stopped.
        EXPECT_EQ(Vtr_ReadViaSection(r), 0);
        EXPECT_EQ(Vtr_ReadRouteSection(r), 0);
        testing::internal::GetCapturedStderr();
        std::vector<std::string> out;
        // Rounding to whole mils lets the trimmed ends of arcs be compared as text.
        const auto mil = [](int32_t v) { return std::to_string(std::lround(double(v) / kMilUnits)); };
        for (Item* i = Item_First(Net_GetObjects(Net_FindByName(f_.w, "N1"))); i; i = i->next) {
            std::string s = Item_GetKind(i) == kItemArc ? "A" : "L";
            if (Item_GetKind(i) == kItemArc) {
                GeomPoint c {}, a {}, b {};
                int32_t radius = 0;
                Item_GetArc(i, &c, &radius, &a, &b);
                s += " " + mil(a.x) + "," + mil(a.y) + " " + mil(b.x) + "," + mil(b.y);
            } else {
                for (Vertex* v = Vtx_First(Item_GetVertices(i)); v; v = Vtx_Next(v))
                    s += " " + mil(v->x) + "," + mil(v->y);
            }
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(VtrTrimRoute, RouteFromAnAnnularViaStartsAtTheEdgeOfItsHole)
{
    // Inner diameter 30 and width 10: (10 + 30) / 2 = 20 from the centre.
    EXPECT_EQ(route("0 0 1 10 0 VA\n1000 0 31 10 0\n"), (std::vector<std::string> {"L 20,0 1000,0"}));
}

TEST_F(VtrTrimRoute, RouteIntoAnAnnularViaAndOnStopsShortOnBothSides)
{
    // The hole's edge is 20 from the centre on both sides: 500 - 20 = 480 and 500 + 20 = 520. The
    // first point has no via and stays at 0.
    EXPECT_EQ(route("0 0 1 10 0\n500 0 2 10 0 VA\n1000 0 31 10 0\n"),
              (std::vector<std::string> {"L 0,0 480,0", "L 520,0 1000,0"}));
}

TEST_F(VtrTrimRoute, FlagKeepsTheSegmentUntrimmed)
{
    // This is the route of the first test but for the 4096 in the last point's fifth field. The
    // flag is read from the end point, although the via is at the start.
    EXPECT_EQ(route("0 0 1 10 0 VA\n1000 0 31 10 4096\n"), (std::vector<std::string> {"L 0,0 1000,0"}));
}

TEST_F(VtrTrimRoute, ArcFromAnAnnularViaLosesTheChordAngle)
{
    // Radius 1000 mil, chord 20 mil: the start moves to about (999.8, 20.0).
    const std::vector<std::string> items = route("1000 0 1 10 0 VA\n0 0 1 10 0 CCW\n0 1000 31 10 0\n");
    // Rounding turns 999.8 into 1000. The far end has no via and keeps its place.
    EXPECT_EQ(items, (std::vector<std::string> {"A 1000,20 0,1000"}));
}

} // namespace
