// Acid traps, slivers, pin holes and sharp corners on planted copper: each planted fault found
// once, clean copper left clean, and the filters' numeric rules.
#include <gtest/gtest.h>

#include <cmath>

#include "sgu_check_support.h"

namespace {

// One degree is 1,800,000 units, so 45 * kDeg is 81,000,000 and a right angle is 162,000,000, both
// well inside int32_t.
constexpr int32_t kDeg = 1800000; // angle units to the degree
constexpr int32_t kTrapSize = 5 * kMil;

// The check under test fetches its input through the callbacks copper and mask, so a test installs
// those first, then calls a Find method and reads the count, results and writes. GoogleTest builds
// a new fixture object for each test, so settings such as LenRatio or negative do not leak from
// one test to the next.
class CheckTraps : public AreaDbTest {
protected:
    // The lambda holds its own copy of the polygons, so it stays valid after the argument is gone,
    // and each call builds a new list. That lets one test run several checks on the same copper.
    void Copper(std::vector<CheckPoly> polys)
    {
        check.copper = [polys] { return Check_MakeList(polys); };
    }
    ListCheck check;
};

struct TrapCase {
    const char* name;
    double notchDegrees; // 0: a plain pad
    int32_t angle;       // argument, 1/1,800,000 degree
    // Scales the length a piece must reach to be reported; 0 turns the length filter off.
    double lenRatio;
    int expected;
};

class TrapCases : public CheckTraps, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(TrapCases, NotchesAreReportedByAngleAndLength)
{
    const TrapCase& c = GetParam();
    // A notch angle of 0 selects the plain 100 x 60 mil rectangle, the control case with nothing
    // to fill.
    Copper({{c.notchDegrees > 0 ? Check_NotchedPad(0, 0, c.notchDegrees) : Check_Rect(0, 0, 100 * kMil, 60 * kMil)}});
    check.LenRatio = c.lenRatio;
    EXPECT_EQ(check.FindAcidTraps(1, nullptr, kTrapSize, c.angle), c.expected);
    EXPECT_EQ(int(check.results.size()), c.expected);
    EXPECT_EQ(TempCount(), 0) << "every list freed";
}

// A fill of radius r touches a notch's sides r / tan(half angle) from the tip: 3.73r at 30
// degrees, 2.41r at 45, 1.73r at 60 and 1.43r at 70. So with a 45-degree limit and ratio 0.9 the
// 30-degree notch is long enough and the 60-degree one is not, while a 70-degree limit lets the
// latter through. The rows with ratio 0 take the length filter away, to show what the corner test
// does alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrapCases,
    ::testing::Values(TrapCase{"ThirtyDegreeWedgeFoundOnce", 30, 45 * kDeg, 0.9, 1},
                      TrapCase{"SixtyDegreeNotchTooShort", 60, 45 * kDeg, 0.9, 0},
                      TrapCase{"SixtyDegreeNotchWithoutLengthFilterFailsTheCornerTest", 60, 45 * kDeg, 0, 0},
                      TrapCase{"SixtyDegreeNotchUnderSeventyDegreeLimit", 60, 70 * kDeg, 0.9, 1},
                      TrapCase{"UnfilteredWithoutAngleAndRatio", 60, 0, 0, 1},
                      TrapCase{"CleanPadHasNoTrap", 0, 45 * kDeg, 0.9, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTraps, TrapPieceLiesInTheNotchTip)
{
    Copper({{Check_NotchedPad(0, 0, 30)}});
    // Fatal on purpose: results[0] is read below and must exist.
    ASSERT_EQ(check.FindAcidTraps(1, nullptr, kTrapSize, 45 * kDeg), 1);
    SYS_Box box;
    for (const SasCorner& k : check.results[0].corners) box.Increase(k.p.x, k.p.y);
    EXPECT_LE(box.y0, 20 * kMil + 5);
    EXPECT_GE(box.y0, 20 * kMil - 5);
    // At 30 degrees the fill of a 5-mil size touches the sides about 9 mils above the tip (2.5 /
    // tan 15 degrees, times cos 15 degrees), so the piece should end near 29 mils, well under this
    // bound.
    EXPECT_LT(box.y1, 40 * kMil) << "only the tip narrower than the size is filled";
    EXPECT_GT(Check_Area(check.results), 0);
}

// The set operations leave the calculator at rest (the first operand current, its base 0), so a
// check run after them sees its copper as before.
TEST_F(CheckTraps, SetOperationsLeaveTheCalculatorAtRest)
{
    DBD_GeomHdr* a = Check_MakePoly({Check_Rect(0, 0, 1000, 1000)});
    DBD_GeomHdr* b = Check_MakePoly({Check_Rect(500, 0, 1500, 1000)});
    // Both operations leave their operands intact: a and b serve twice and are freed here by the
    // test, as are the two result lists.
    SGU_ListDelete(check.Subtract(a, b));
    SGU_ListDelete(check.Cross(a, b));
    SGU_ListDelete(a);
    SGU_ListDelete(b);
    Copper({{Check_NotchedPad(0, 0, 30)}});
    ASSERT_EQ(check.FindAcidTraps(1, nullptr, kTrapSize, 45 * kDeg), 1);
    // The expected tip piece is about 15 square mils: r * r * (1 / tan 15 degrees - 1.309) with r
    // = 2.5 mils, where 1.309 is half the arc's 150 degrees in radians.
    EXPECT_LT(Check_Area(check.results), 50.0 * kMil * kMil) << "the notch's tip, not a copy of the pad";
    EXPECT_EQ(TempCount(), 0);
}

// No copper callback is installed here, and each of the three checks must return 0 before it
// writes anything.
TEST_F(CheckTraps, NoCopperReturnsWithoutWriting)
{
    EXPECT_EQ(check.FindAcidTraps(1, nullptr, kTrapSize, 45 * kDeg), 0);
    EXPECT_EQ(check.FindSlivers(1, nullptr, kTrapSize), 0);
    EXPECT_EQ(check.FindPinHoles(1, nullptr, kTrapSize, 0), 0);
    EXPECT_EQ(check.writes, 0);
}

TEST_F(CheckTraps, AngleArgumentSetsOffsetsAndLimits)
{
    Copper({{Check_Rect(0, 0, 100 * kMil, 60 * kMil)}});
    // 162,000,000 units are 90 degrees.
    check.FindAcidTraps(1, nullptr, 7 * kMil, 162000000);
    EXPECT_EQ(check.TrapOffset, int32_t(7 * kMil * 0.5 - 4.0));
    EXPECT_EQ(check.TrapOffset2, check.TrapOffset + 20);
    EXPECT_DOUBLE_EQ(check.TrapSize, 7.0);
    // The check takes 100 units off the angle before converting it. The factor is 1 / (180 *
    // 1,800,000), so multiplying by pi gives radians: 162,000,000 units would be pi / 2, and the
    // limit lies just below that.
    EXPECT_DOUBLE_EQ(check.TrapAngle, 161999900 * kCheckPi * 3.08641975308642e-9);
    EXPECT_DOUBLE_EQ(check.SliverAngle, check.TrapAngle);
    // LenRatio is not set in this test, so the 0.9 here also pins its default.
    EXPECT_DOUBLE_EQ(check.TrapLenLimit,
                     (GetCornerFillLength(check.TrapOffset, check.TrapAngle, check.TrapOffset2) + 16.0) * 0.9);
    // With angle 0 there is no corner to compute a fill length from, and the limit falls back to
    // the offset itself times the ratio.
    check.FindAcidTraps(1, nullptr, 7 * kMil, 0);
    EXPECT_DOUBLE_EQ(check.TrapLenLimit, check.TrapOffset * 0.9);
}

// A pad whose top edge dips a little at its middle: growing by the trap offset r and shrinking
// back by r fills the shallow corner with a lens r(sqrt(1 + slope^2) - 1) deep. The shrink goes 20
// units further, so a lens under 20 units deep leaves no piece and a deeper one a piece.
TEST_F(CheckTraps, TheClosingShrinksTwentyUnitsFurtherThanItGrows)
{
    // Repeats the check's own truncation to whole units; the assertion on TrapOffset below fails
    // if the two drift apart, since the lens depths would then be wrong.
    const double r = int32_t(kTrapSize * 0.5 - 4.0);
    struct Row {
        double lens; // units
        int pieces;
    };
    for (const Row& row : {Row{12, 0}, Row{35, 1}}) {
        // Solves lens = r * (sqrt(1 + slope^2) - 1) for the slope.
        const double slope = std::sqrt(std::pow(1 + row.lens / r, 2) - 1);
        // The top edge falls from both ends to its middle, a run of 50 mils each way, so the dip
        // is slope * 50 mils.
        const SYS_Point corner(50 * kMil, 60 * kMil - int32_t(std::lround(slope * 50 * kMil)));
        Copper({{{{0, 0}, {100 * kMil, 0}, {100 * kMil, 60 * kMil}, corner, {0, 60 * kMil}}}});
        // With the length filter off and the angle 0, only the depth of the lens decides whether a
        // piece is left.
        check.LenRatio = 0;
        ASSERT_EQ(check.FindAcidTraps(1, nullptr, kTrapSize, 0), row.pieces) << row.lens;
        ASSERT_EQ(check.TrapOffset, int32_t(r));
        if (row.pieces) {
            SYS_Box box;
            for (const SasCorner& k : check.results[0].corners) box.Increase(k.p.x, k.p.y);
            EXPECT_TRUE(box.Contains(corner)) << "the piece sits in the corner";
            check.results.clear();
        }
    }
    EXPECT_EQ(TempCount(), 0);
}

// Two wedge-shaped clearances of a dark-field layer: the copper around each tip is a trap, and the
// second group is computed against the same base as the first.
TEST_F(CheckTraps, NegativeLayerComputesEveryGroupOnTheComplement)
{
    auto wedge = [](int32_t x) {
        // Half the width at 40 mils height for a 30-degree tip: 40 * tan 15 degrees, about 10.7
        // mils.
        const int32_t half = int32_t(std::lround(40.0 * std::tan(15.0 * kCheckPi / 180) * kMil));
        return CheckPoly{{{x, 0}, {x + half, 40 * kMil}, {x - half, 40 * kMil}}, false};
    };
    // The wedge is listed counter-clockwise; reversing its corners turns it into a clockwise
    // clearance.
    auto clockwise = [](CheckPoly p) {
        std::reverse(p.corners.begin(), p.corners.end());
        return p;
    };
    Copper({clockwise(wedge(0)), clockwise(wedge(200 * kMil))});
    check.negative = 1;
    check.LenRatio = 0;
    ASSERT_EQ(check.FindAcidTraps(1, nullptr, kTrapSize, 0), 6) << "the tip and the two upper corners of each clearance";
    std::vector<std::pair<double, int32_t>> first, second; // area, lowest y
    for (const SasGeom& g : check.results) {
        SYS_Box b;
        // The clearances reach about 11 mils either side of x = 0 and x = 200 mils, so x = 100
        // mils separates their pieces cleanly.
        for (const SasCorner& k : g.corners) b.Increase(k.p.x, k.p.y);
        (b.x0 < 100 * kMil ? first : second).emplace_back(SasDoubleArea(g) / 2, b.y0);
    }
    // Sorting by area gives both groups the same order whatever order the check reported them in.
    // The 30-degree tip fills about 15 square mils and each 75-degree upper corner about 2.4, so
    // the tip ends up at index 2.
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    // The clearances differ only by a shift in x, so their pieces must match in area and height. A
    // base altered while the first group was computed would show up as a difference here.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(second[i].first, first[i].first, first[i].first * 1e-3) << i;
        EXPECT_NEAR(second[i].second, first[i].second, 2) << i;
    }
    EXPECT_LT(first[2].second, kMil) << "the largest piece fills the tip";
    // The whole clearance is about 429 square mils, the expected tip piece about 15.
    EXPECT_LT(first[2].first, 20.0 * kMil * kMil) << "a tip piece, not the whole clearance";
}

struct SliverCase {
    const char* name;
    std::vector<CheckPoly> copper;
    int expected;
};

class SliverCases : public CheckTraps, public ::testing::WithParamInterface<SliverCase> {};

TEST_P(SliverCases, ThinCopperIsReported)
{
    const SliverCase& c = GetParam();
    Copper(c.copper);
    EXPECT_EQ(check.FindSlivers(1, nullptr, kTrapSize), c.expected);
    EXPECT_EQ(TempCount(), 0);
}

// A pad of 60 x 60 mils with a spur of the given width and 40 mils length on its right side.
std::vector<SYS_Point> spurredPad(int32_t width)
{
    // Counter-clockwise outline; the spur runs from x = 60 to 100 mils with its lower edge at y =
    // 30 mils, so width moves only its upper edge.
    return {{0, 0}, {60 * kMil, 0}, {60 * kMil, 30 * kMil}, {100 * kMil, 30 * kMil}, {100 * kMil, 30 * kMil + width},
            {60 * kMil, 30 * kMil + width}, {60 * kMil, 60 * kMil}, {0, 60 * kMil}};
}

// With a 5-mil size the 2-mil spur is caught and the 10-mil one is not. The 3-mil strip is too
// thin along its whole length, and since it carries a hole the expected count is 2, not 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliverCases,
    ::testing::Values(SliverCase{"TwoMilSpurFoundOnce", {{spurredPad(2 * kMil)}}, 1},
                      SliverCase{"TenMilSpurIsNoSliver", {{spurredPad(10 * kMil)}}, 0},
                      SliverCase{"CleanPad", {{Check_Rect(0, 0, 60 * kMil, 60 * kMil)}}, 0},
                      SliverCase{"StripThinnerThanTheSizeReportedWhole",
                                 {{Check_Rect(0, 0, 100 * kMil, 3 * kMil)},
                                  {Check_RectCw(10 * kMil, kMil, 20 * kMil, 2 * kMil), true}},
                                 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTraps, SliverLongerThanTheKeepLimitSkipsTheCornerTest)
{
    Copper({{spurredPad(2 * kMil)}});
    ASSERT_EQ(check.FindSlivers(1, nullptr, kTrapSize), 1);
    double length = 0;
    const SasGeom& g = check.results[0];
    // Sums the piece's outline, taking straight distances between neighbouring corners. Writing i
    // + 1 < size() avoids the unsigned wrap that size() - 1 would have on an empty list.
    for (size_t i = 0; i + 1 < g.corners.size(); ++i)
        length += std::hypot(double(g.corners[i + 1].p.x) - g.corners[i].p.x, double(g.corners[i + 1].p.y) - g.corners[i].p.y);
    const double l = GetCornerFillLength(check.SliverOffset, check.SliverAngle, check.SliverOffset2) + 16.0;
    // The spur's two 40-mil sides alone bring the outline to about 80 mils, which puts the piece
    // beyond 1.2 times the fill length.
    EXPECT_GT(length, 1.2 * l);
}

struct PinCase {
    const char* name;
    std::vector<CheckPoly> copper;
    int32_t size;
    int expected;
};

class PinCases : public CheckTraps, public ::testing::WithParamInterface<PinCase> {};

TEST_P(PinCases, SmallVoidsAreReported)
{
    const PinCase& c = GetParam();
    Copper(c.copper);
    EXPECT_EQ(check.FindPinHoles(1, nullptr, c.size, 0), c.expected);
    EXPECT_EQ(TempCount(), 0);
}

const CheckPoly kPinPad{Check_Rect(0, 0, 100 * kMil, 100 * kMil)};
// Voids are given clockwise, opposite to the pad's outline.
const CheckPoly kFourMilVoid{Check_RectCw(20 * kMil, 20 * kMil, 24 * kMil, 24 * kMil), true};
const CheckPoly kEightMilVoid{Check_RectCw(50 * kMil, 50 * kMil, 58 * kMil, 58 * kMil), true};
// Not convex: an L of 4-mil arms.
const CheckPoly kNarrowLVoid{{{60 * kMil, 10 * kMil}, {60 * kMil, 30 * kMil}, {64 * kMil, 30 * kMil},
                              {64 * kMil, 14 * kMil}, {80 * kMil, 14 * kMil}, {80 * kMil, 10 * kMil}},
                             true};
// The arms are 12 mils wide, so this L must stay unreported beside the 4-mil one: being concave is
// not enough.
const CheckPoly kWideLVoid{{{60 * kMil, 40 * kMil}, {60 * kMil, 80 * kMil}, {72 * kMil, 80 * kMil},
                            {72 * kMil, 52 * kMil}, {90 * kMil, 52 * kMil}, {90 * kMil, 40 * kMil}},
                           true};

// The 5-mil size lies between the 4-mil and 8-mil voids. A size of only 8 units filters nothing
// out, so both are reported. The counter-clockwise row shows that direction decides what counts as
// a hole, and the last row that a 2-mil pad, though smaller than the size, is not one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PinCases,
    ::testing::Values(PinCase{"FourMilVoidFoundOnce", {kPinPad, kFourMilVoid, kEightMilVoid}, kTrapSize, 1},
                      PinCase{"NarrowConcaveVoidFound", {kPinPad, kNarrowLVoid, kWideLVoid}, kTrapSize, 1},
                      PinCase{"SizeEightUnitsReportsEveryVoid", {kPinPad, kFourMilVoid, kEightMilVoid}, 8, 2},
                      PinCase{"CounterClockwiseVoidIsNoHole",
                              {kPinPad, {Check_Rect(20 * kMil, 20 * kMil, 24 * kMil, 24 * kMil), true}},
                              kTrapSize,
                              0},
                      PinCase{"OutlinesAreNotExamined", {{Check_Rect(0, 0, 2 * kMil, 2 * kMil)}}, kTrapSize, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTraps, NarrowTwoArcVoidIsReported)
{
    auto circleVoid = [](int32_t cx, int32_t r) {
        // Returns a builder, not a polygon, so the copper callback makes new ones on each call.
        return [cx, r] {
            DB_PolyBuffer b;
            b.AddPoint({cx - r, 0});
            // A negative radius runs clockwise: the first half turn goes over the top to the right
            // end, the second returns underneath. The diameters are 4 and 8 mils, either side of
            // the 5-mil size.
            b.AddArc({cx + r, 0}, {cx, 0}, -r);
            b.AddArc({cx - r, 0}, {cx, 0}, -r);
            DB_Poly* p = DB_Poly::CreateTemp(b);
            p->flags |= DBD_GeomHdr::kFilled | DBD_GeomHdr::kClockwise | DBD_GeomHdr::kHasArcs;
            return p;
        };
    };
    auto small = circleVoid(0, 2 * kMil), large = circleVoid(50 * kMil, 4 * kMil);
    // Captures small and large by reference, so this callback may run only while the test body is
    // active.
    check.copper = [&] {
        DBD_GeomHdr* pad = Check_MakePoly({Check_Rect(-20 * kMil, -20 * kMil, 80 * kMil, 20 * kMil)});
        return SGU_ListAppend(pad, SGU_ListAppend(small(), large()));
    };
    EXPECT_EQ(check.FindPinHoles(1, nullptr, kTrapSize, 0), 1);
    EXPECT_EQ(TempCount(), 0);
}

struct CornerCase {
    const char* name;
    std::vector<SYS_Point> poly;
    // The sign matters: a positive limit looks at left turns, a negative one at right turns.
    double angle; // radians
    int markers;
};

class CornerCases : public CheckTraps, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CornerCases, SharpCornersGetWedges)
{
    const CornerCase& c = GetParam();
    DBD_GeomHdr* list = Check_MakePoly({c.poly});
    DBD_GeomHdr* out = nullptr;
    double angle = c.angle;
    EXPECT_EQ(check.CheckMinAngle(list, angle, &out), c.markers);
    int n = 0;
    // Each marker must be a wedge of four points whose arc starts at index 1. The radius is
    // compared without its sign, which only tells the arc's direction.
    for (DBD_GeomHdr* h = out; h; h = SGU_ListNext(h), ++n) {
        EXPECT_EQ(h->GetPointCount(), 4);
        EXPECT_NE(h->GetArc(1), nullptr);
        EXPECT_EQ(std::abs(h->GetArc(1)->radius), QUARN_Check::kWedgeRadius);
    }
    EXPECT_EQ(n, c.markers);
    // The markers come back in a list of their own, which the caller frees separately from the
    // input.
    SGU_ListDelete(out);
    SGU_ListDelete(list);
}

// A triangle with one 20-degree corner (counter-clockwise).
const std::vector<SYS_Point> kSlimTriangle{
    {0, 0}, {100 * kMil, 0}, {int32_t(100 * kMil * std::cos(20 * kCheckPi / 180)), int32_t(100 * kMil * std::sin(20 * kCheckPi / 180))}};

// The slim triangle has corners of 20, 80 and 80 degrees, so only one is under 45. The square's
// 90-degree corners pass a 45-degree limit and fail a 91-degree one, all four of them. The
// triangle runs counter-clockwise and has no right turn for the negative limit to find.
INSTANTIATE_TEST_SUITE_P(
    Cases, CornerCases,
    ::testing::Values(CornerCase{"TwentyDegreeCornerUnderFortyFive", kSlimTriangle, kCheckPi / 4, 1},
                      CornerCase{"SquareHasNoCornerUnderFortyFive", Check_Rect(0, 0, kMil, kMil), kCheckPi / 4, 0},
                      CornerCase{"SquareCornersUnderNinetyOne", Check_Rect(0, 0, kMil, kMil), 91 * kCheckPi / 180, 4},
                      CornerCase{"AngleZeroMarksNothing", kSlimTriangle, 0, 0},
                      CornerCase{"NegativeAngleLooksAtRightTurns", kSlimTriangle, -kCheckPi / 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct PieceCase {
    const char* name;
    std::vector<SYS_Point> piece;
    int positive;
    int keep;
};

class PieceCases : public CheckTraps, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(PieceCases, CornerFilterKeepsSharpNotchesAndOtherShapes)
{
    const PieceCase& c = GetParam();
    DBD_GeomHdr* p = Check_MakePoly({c.piece});
    // The limit is the cosine of the turn, not of the corner: a 45-degree corner turns by 135
    // degrees, giving -0.707. Sharper corners turn further and have a smaller cosine.
    double cosLimit = std::cos(kCheckPi - kCheckPi / 4);
    EXPECT_EQ(check.CheckPieceCorners(p, &cosLimit, 95266, c.positive), c.keep);
    p->Delete();
}

// A notch piece: one 30-degree tip, the rest an offset arc of radius 95,266 (as a chord here,
// so the test piece is a triangle whose two base corners are bent too: kept).
INSTANTIATE_TEST_SUITE_P(
    Cases, PieceCases,
    ::testing::Values(PieceCase{"TriangleHasThreeBentCorners", kSlimTriangle, 1, 1},
                      PieceCase{"SquareHasFourBentCorners", Check_Rect(0, 0, kMil, kMil), 1, 1},
                      PieceCase{"OnePointIsNoPiece", {{0, 0}}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A piece of the closing: a 30-degree tip and an offset arc across it. Kept on a positive layer
// (the tip turns left), dropped when the check looks for right turns.
TEST_F(CheckTraps, OffsetArcsAreNotCountedAsCorners)
{
    const int32_t r = 95266;
    const double half = 15 * kCheckPi / 180;
    const SYS_Point tip(0, 0);
    // About 368,080 units from the tip. With t, about 355,538, as the distance to the points of
    // contact, the arc meets both sides as a tangent and leaves no bend there, so the tip is the
    // piece's only real corner.
    const double d = r / std::sin(half); // the arc's centre on the axis
    const SYS_Point centre(0, int32_t(d));
    const double t = r / std::tan(half);
    const SYS_Point a(int32_t(std::lround(t * std::sin(half))), int32_t(std::lround(t * std::cos(half))));
    const SYS_Point b(-a.x, a.y);
    for (int positive : {1, 0}) {
        DB_PolyBuffer buf;
        buf.AddPoint(tip);
        buf.AddPoint(a);
        // Clockwise from the right side to the left, the arc passes below its centre and bulges
        // towards the tip, through 150 degrees.
        buf.AddArc(b, centre, -r);
        buf.AddPoint(tip);
        DB_Poly* p = DB_Poly::CreateTemp(buf);
        double cosLimit = std::cos(kCheckPi - kCheckPi / 4);
        // The tip turns left by 150 degrees, cosine -0.866, which is beyond the limit of -0.707.
        // It therefore counts on a positive layer and not when right turns are sought.
        EXPECT_EQ(check.CheckPieceCorners(p, &cosLimit, r, positive), positive) << positive;
        // A 10-degree limit is a turn of 170 degrees, cosine -0.985, which the tip's -0.866 does
        // not reach.
        double wide = std::cos(kCheckPi - 10 * kCheckPi / 180);
        EXPECT_EQ(check.CheckPieceCorners(p, &wide, r, 1), 0) << "a 30-degree tip is no sharper than 10 degrees";
        p->Delete();
    }
}

} // namespace

namespace {

struct BridgeCase {
    const char* name;
    std::vector<CheckPoly> copper, mask;
    int expected;
};

class BridgeCases : public CheckTraps, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeCases, NarrowGapsInOneOpeningAreBridges)
{
    const BridgeCase& c = GetParam();
    Copper(c.copper);
    const std::vector<CheckPoly> mask = c.mask;
    check.mask = [mask] { return Check_MakeList(mask); };
    EXPECT_EQ(check.FindSolderBridges(1, 2, nullptr, kTrapSize), c.expected);
    EXPECT_EQ(int(check.results.size()), c.expected);
    EXPECT_EQ(TempCount(), 0);
}

// Two pads of 20 x 20 mils side by side with a gap of g mils.
std::vector<CheckPoly> padPair(int32_t g)
{
    // The right pad starts at 20 + g mils; even with g = 8 it ends at 48, inside the single
    // opening that reaches 60.
    return {{Check_Rect(0, 0, 20 * kMil, 20 * kMil)}, {Check_Rect((20 + g) * kMil, 0, (40 + g) * kMil, 20 * kMil)}};
}

const std::vector<CheckPoly> kOneOpening{{Check_Rect(-5 * kMil, -5 * kMil, 60 * kMil, 25 * kMil)}};
// The openings end at 20.5 and start again at 21.5 mils, leaving a 1-mil strip of mask in the
// middle of the 2-mil gap.
const std::vector<CheckPoly> kTwoOpenings{{Check_Rect(-5 * kMil, -5 * kMil, 20 * kMil + kMil / 2, 25 * kMil)},
                                          {Check_Rect(21 * kMil + kMil / 2, -5 * kMil, 60 * kMil, 25 * kMil)}};

// The rows vary one condition at a time: gap width, a shared opening, and two separate features.
// The last row's slot is 2 mils wide, narrow enough to be reported if it did not have the same
// feature on both sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeCases,
    ::testing::Values(BridgeCase{"TwoMilGapInOneOpeningFoundOnce", padPair(2), kOneOpening, 1},
                      BridgeCase{"EightMilGapIsWideEnough", padPair(8), kOneOpening, 0},
                      BridgeCase{"PadsInSeparateOpeningsCannotBridge", padPair(2), kTwoOpenings, 0},
                      // One copper feature with a narrow slot: the gap touches that feature only.
                      BridgeCase{"GapOfOneFeatureIsNoBridge",
                                 {{{{0, 0}, {40 * kMil, 0}, {40 * kMil, 20 * kMil}, {21 * kMil, 20 * kMil},
                                    {21 * kMil, 5 * kMil}, {19 * kMil, 5 * kMil}, {19 * kMil, 20 * kMil}, {0, 20 * kMil}}}},
                                 kOneOpening,
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTraps, BridgeMissingAnInputReturnsWithoutWriting)
{
    // Only copper is installed; the mask callback stays unset, so each check gets its first input
    // and not its second.
    Copper(padPair(2));
    EXPECT_EQ(check.FindSolderBridges(1, 2, nullptr, kTrapSize), 0);
    EXPECT_EQ(check.FindSilkScreenOverPads(1, 2, kTrapSize, nullptr), 0);
    EXPECT_EQ(check.writes, 0);
    // The member must not keep pointing at the list that was freed.
    EXPECT_EQ(check.CopperList, nullptr);
    EXPECT_EQ(TempCount(), 0) << "the copper that came without a mask is freed";
}

TEST_F(CheckTraps, SilkscreenNearCopperIsReported)
{
    Copper({{Check_Rect(0, 0, 20 * kMil, 20 * kMil)}});
    // A silkscreen line 1 mil from the pad's right edge, and one 10 mils away.
    const std::vector<CheckPoly> silk{{Check_Rect(21 * kMil, 0, 22 * kMil, 20 * kMil)},
                                      {Check_Rect(30 * kMil, 0, 31 * kMil, 20 * kMil)}};
    check.mask = [silk] { return Check_MakeList(silk); };
    // The size comes third and the pointer last here, the reverse of FindSolderBridges.
    ASSERT_EQ(check.FindSilkScreenOverPads(1, 2, kTrapSize, nullptr), 1);
    SYS_Box b;
    for (const SasCorner& k : check.results[0].corners) b.Increase(k.p.x, k.p.y);
    // The piece must begin exactly at the line's own left edge: what is reported is the silkscreen
    // near the pad, not the pad or the gap between them.
    EXPECT_EQ(b.x0, 21 * kMil);
    EXPECT_LE(b.x1, 22 * kMil);
    EXPECT_EQ(TempCount(), 0);
}

} // namespace
