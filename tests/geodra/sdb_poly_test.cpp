/*
 * Checks the orientation, area, inversion, file form and merging of polygons and circles, first on
 * small figures with known answers and then on 20,000 random ones. The fixture makes its database
 * the default before a test and clears it afterwards. The random generators fill a point buffer
 * and, beside it, add up the expected area from the same corners, so the polygon's own arithmetic
 * is compared with a separate sum. Counter-clockwise is the positive sense throughout: order 2,
 * positive area and positive arc radius, against -2 and negative values for clockwise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"

namespace {

// Coordinate units per mil. Areas summed in square units are divided by its square before they are
// compared with PolyArea.
constexpr double kMil = 38'100.0;
constexpr double kTwoPi = 6.283185307179586;

class SdbPoly : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    // Builds a stored polygon on layer 1 from the corners as given. Nothing closes the outline
    // here, so a closed figure must repeat its first corner at the end.
    DB_Poly* make(std::vector<SYS_Point> corners)
    {
        return DB_Poly::Create(static_cast<int32_t>(corners.size()), 1, corners.data(), 0, 0);
    }

    TestDatabase db{3, 3, 1};
};

TEST_F(SdbPoly, SquareOrientationAreaAndInversion)
{
    DB_Poly* square = make({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(square->VerticesOrder(), 2);
    EXPECT_DOUBLE_EQ(square->PolyArea(), 100.0 / (kMil * kMil));
    // The inversion calls return whether they changed anything: the square is already
    // counter-clockwise, so InvertCCW gives 0 and leaves it, while InvertCW gives 1 and reverses
    // the list, which brings (0, 10) from position 3 to position 1.
    EXPECT_EQ(square->InvertCCW(), 0);
    EXPECT_EQ(square->InvertCW(), 1);
    EXPECT_EQ(square->VerticesOrder(), -2);
    EXPECT_DOUBLE_EQ(square->PolyArea(), -100.0 / (kMil * kMil));
    EXPECT_EQ(square->GetCorner(1), SYS_Point(0, 10));
}

TEST_F(SdbPoly, EquallySteepLowestEdgesAreDecidedByTheArea)
{
    // Both edges at the lowest corner (100, -100) rise at 45 degrees, so comparing their slopes
    // cannot tell which way the outline turns.
    DB_Poly* diamond = make({{0, 0}, {100, -100}, {200, 0}, {100, 100}, {0, 0}});
    EXPECT_EQ(diamond->VerticesOrder(), 2);
    diamond->Invert(0, -1);
    EXPECT_EQ(diamond->VerticesOrder(), -2);
}

TEST_F(SdbPoly, ShortSegmentsTakeNoPart)
{
    // The corner (3, -3) is the lowest point, but the step leading to it is too short to be used
    // for reading the orientation.
    DB_Poly* poly = make({{0, 0}, {3, -3}, {100, 0}, {100, 50}, {0, 0}});
    EXPECT_EQ(poly->VerticesOrder(), 2) << "the 3-unit step down is not the lowest edge";
}

TEST_F(SdbPoly, TwoHalfCircleArcsFollowTheirSignAndInvertMovesThem)
{
    // Two half circles around the origin make a full disk, so the three corners alone enclose
    // nothing and the whole area, pi times 1000 squared, comes from the arcs.
    DB_Poly* disk = make({{1000, 0}, {-1000, 0}, {1000, 0}});
    disk->InsertArc(0, SYS_Point(0, 0), 1000);
    disk->InsertArc(1, SYS_Point(0, 0), 1000);
    EXPECT_EQ(disk->VerticesOrder(), 2);
    EXPECT_NEAR(disk->PolyArea(), 3.14159265358979 * 1e6 / (kMil * kMil), 1e-12);
    disk->Invert(0, -1);
    EXPECT_EQ(disk->VerticesOrder(), -2);
    // Reversal changes the sign of a radius along with the direction. An arc is stored at the
    // corner where its segment starts, so the arc of segment 0-1, kept at corner 0, must move to
    // corner 1 when that segment becomes 1-2.
    EXPECT_EQ(disk->GetArc(0)->radius, -1000);
    EXPECT_EQ(disk->GetArc(1)->radius, -1000);
    EXPECT_EQ(disk->GetArc(2), nullptr) << "each arc moved back to the corner that starts its segment";
    EXPECT_TRUE(disk->IsClosed());
}

TEST_F(SdbPoly, ClosedNeedsMoreThanTwoCorners)
{
    // Equal first and last corners are not enough: a two-corner figure that returns to its start
    // has no other corner to go round.
    EXPECT_FALSE(make({{5, 5}, {5, 5}})->IsClosed());
    EXPECT_TRUE(make({{5, 5}, {9, 5}, {5, 5}})->IsClosed());
}

TEST_F(SdbPoly, NegativeCircleRunsClockwiseFromItsRightSide)
{
    // The sign of the radius holds the direction of a circle. With centre (100, 200) and radius
    // -5, corner 0 is at x = 105 and corner 1 at x = 95; the area stays positive, and InvertCCW
    // only has to turn -5 into 5.
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(100, 200), -5, 0);
    EXPECT_EQ(circle->VerticesOrder(), -2);
    EXPECT_EQ(circle->GetCorner(0), SYS_Point(105, 200));
    EXPECT_EQ(circle->GetCorner(1), SYS_Point(95, 200));
    EXPECT_DOUBLE_EQ(circle->CircleArea(), 3.14159265358979323846 * 25 / (kMil * kMil));
    EXPECT_EQ(circle->InvertCCW(), 1);
    EXPECT_EQ(circle->GetRadius(), 5);
    // The three virtual corners form a ring, so the one after 2 is 0. They are computed from
    // centre and radius, which is why GetPoint has no stored point to return.
    int32_t id = 2;
    EXPECT_EQ(circle->GetNextId(id), 0);
    EXPECT_EQ(circle->GetPoint(0), nullptr);
}

TEST_F(SdbPoly, PointFileRoundTrip)
{
    // A line with a third number other than 0 is an arc: its centre and radius, set between the
    // two corners it joins. These four lines therefore give two corners and one arc at corner 0,
    // and the last line ends the list.
    const char text[] = "100,0,0\n0,0,100\n-100,0,0\n1066800000,1066800000,0\n";
    std::FILE* in = fmemopen(const_cast<char*>(text), sizeof text - 1, "r");
    DB_Poly* poly = DB_Poly::Create(in);
    std::fclose(in);
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->GetPointCount(), 2);
    ASSERT_NE(poly->GetArc(0), nullptr);
    EXPECT_EQ(poly->GetArc(0)->radius, 100);
    char out[256] = {};
    std::FILE* stream = fmemopen(out, sizeof out, "w");
    poly->OutPoly(stream);
    // Closing the stream flushes it into the array, so the text can be compared only after this.
    std::fclose(stream);
    EXPECT_STREQ(out, text);
}

TEST_F(SdbPoly, PointFileSkipsRepeatsAndStopsAtBadLines)
{
    // The value -1 stands for no polygon at all: an empty text, or an arc line without a corner
    // before it, gives null. In the last two rows the corner (9, 9) comes after the line that
    // stops reading and must not be counted.
    struct Row {
        const char* text;
        int32_t corners;
    } rows[] = {
        {"", -1},
        {"5,5,100\n", -1},
        {"1,1,0\n1,1,0\n9,1,0\n", 2},
        {"1,1,0\n9,1,0\nnot a line\n9,9,0\n", 2},
        {"1,1,0\n9,1,0\n1066800000,0,0\n9,9,0\n", 2},
    };
    for (const Row& row : rows) {
        std::FILE* in = std::tmpfile(); // removed by the system when closed
        std::fputs(row.text, in);
        // Goes back to the start, which is also required between writing to a stream and reading
        // from it.
        std::rewind(in);
        DB_Poly* poly = DB_Poly::Create(in);
        std::fclose(in);
        EXPECT_EQ(poly ? poly->GetPointCount() : -1, row.corners) << row.text;
    }
}

TEST_F(SdbPoly, BufferGrowsAndBecomesATemporaryPolygon)
{
    DB_PolyBuffer buffer;
    // 41 corners are one more than half of the expected capacity of 80, so the buffer has had to
    // grow, and the check of corner 40 shows that the corner added last is in place.
    for (int32_t i = 0; i < 41; ++i)
        buffer.AddPoint(SYS_Point(i * 10, 0));
    EXPECT_EQ(buffer.GetPointCapacity(), 80);
    EXPECT_EQ(buffer.GetCorner(40).x, 400);
    // The arc runs from the last corner (400, 0) round (400, 10) to (400, 20). It adds only its
    // end corner, making 42, and is kept at its start, corner 40.
    buffer.AddArc(SYS_Point(400, 20), SYS_Point(400, 10), 10);
    DB_Poly* poly = DB_Poly::CreateTemp(buffer);
    EXPECT_TRUE(poly->IsTemporary());
    EXPECT_EQ(poly->GetPointCount(), 42);
    EXPECT_EQ(poly->GetArc(40)->radius, 10);
    EXPECT_TRUE(poly->HasArcs());
}

TEST_F(SdbPoly, MergeSharesJunctionCorners)
{
    // The first part ends at (20, 0), where the second begins. That corner is kept once, so 3 + 2
    // corners merge into 4.
    DB_Poly* a = DB_Poly::CreateTemp(0, 3);
    SYS_Point pa[] = {{0, 0}, {10, 0}, {20, 0}};
    a->SetTemp(3, pa);
    DB_Poly* b = DB_Poly::CreateTemp(0, 2);
    SYS_Point pb[] = {{20, 0}, {20, 30}};
    b->SetTemp(2, pb);
    CVC_ArrayPtr parts;
    parts.Init(4);
    parts.Create(a);
    parts.Create(b);
    DB_Poly* merged = DB_Poly::CreateTemp(0, 1);
    merged->MergeTemp(parts);
    ASSERT_EQ(merged->GetPointCount(), 4);
    EXPECT_EQ(merged->GetCorner(3), SYS_Point(20, 30));
}

// The lattice points of the circle of radius 5525 (5^2 x 13 x 17 has 180 of them), by angle.
std::vector<SYS_Point> latticeCircle()
{
    std::vector<SYS_Point> points;
    for (int32_t x = -5525; x <= 5525; ++x) {
        int64_t rest = int64_t(5525) * 5525 - int64_t(x) * x;
        auto y = static_cast<int32_t>(std::llround(std::sqrt(double(rest))));
        // The rounded root is squared again in whole numbers, so only exact lattice points pass
        // and floating-point error cannot let a near miss in.
        if (int64_t(y) * y != rest)
            continue;
        points.push_back({x, y});
        // At x = 5525 or -5525 the root is 0 and the mirrored point would be a duplicate.
        if (y)
            points.push_back({x, -y});
    }
    std::sort(points.begin(), points.end(), [](SYS_Point a, SYS_Point b) {
        return std::atan2(double(a.y), double(a.x)) < std::atan2(double(b.y), double(b.x));
    });
    return points;
}

struct Shape {
    DB_PolyBuffer buffer;
    double area = 0.0; // expected, square mils
    bool simple = true;
};

// The signed trapezoid between an edge and the X axis. Summed round a closed outline it gives the
// area: for the square 0..10 only the top edge from (10, 10) to (0, 10) counts, 20 * 10 / 2 = 100.
// Converting to double first keeps the sums from overflowing 32 bits.
double chordTerm(SYS_Point a, SYS_Point b)
{
    return (double(a.y) + b.y) * (double(a.x) - b.x) / 2.0;
}

// The area between a chord and its arc: r^2 / 2 (sweep - sin sweep), signed with the sweep.
double segmentTerm(SYS_Point a, SYS_Point b, SYS_Point c, double r, bool ccw)
{
    // The difference of two angles may come out with the wrong sign, so the loops below add or
    // take off full turns until it follows the arc's direction. A counter-clockwise half circle
    // gives a sweep of pi and r * r * pi / 2.
    double sweep = std::atan2(double(b.y) - c.y, double(b.x) - c.x) - std::atan2(double(a.y) - c.y, double(a.x) - c.x);
    while (ccw && sweep <= 0)
        sweep += kTwoPi;
    while (!ccw && sweep >= 0)
        sweep -= kTwoPi;
    return r * r / 2.0 * (sweep - std::sin(sweep));
}

// A star-shaped polygon of straight edges, counter-clockwise: one corner in each of n equal
// sectors around the centre, so that no gap between corners reaches half a turn.
Shape starShape(std::mt19937& rng)
{
    Shape shape;
    std::uniform_int_distribution<int32_t> count(5, 30);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int32_t n = count(rng);
    double size = 1e3 + unit(rng) * 1e8;
    SYS_Point centre(static_cast<int32_t>((unit(rng) - 0.5) * 2e8), static_cast<int32_t>((unit(rng) - 0.5) * 2e8));
    std::vector<double> angles(static_cast<size_t>(n), 0.0);
    // Each corner stays between 0.1 and 0.9 of its sector, so neighbours are at most 1.8 sectors
    // apart: with the smallest count, 5, that is 129.6 degrees.
    for (int32_t k = 0; k < n; ++k)
        angles[size_t(k)] = (k + 0.1 + 0.8 * unit(rng)) * kTwoPi / n;
    std::vector<SYS_Point> corners;
    for (double a : angles) {
        double r = size * (0.2 + 0.8 * unit(rng));
        SYS_Point p(centre.x + static_cast<int32_t>(std::lround(r * std::cos(a))), centre.y + static_cast<int32_t>(std::lround(r * std::sin(a))));
        // Neighbours that round to the same point are stored once, so no edge has zero length.
        if (corners.empty() || corners.back() != p)
            corners.push_back(p);
    }
    corners.push_back(corners.front());
    for (size_t i = 0; i < corners.size(); ++i) {
        shape.buffer.AddPoint(corners[i]);
        if (i)
            shape.area += chordTerm(corners[i - 1], corners[i]);
    }
    shape.simple = corners.size() >= 4;
    return shape;
}

// A convex polygon on a lattice circle; edges are chords or arcs of the circle (outward) or of
// its mirror across the chord (inward, only when inward is allowed). Counter-clockwise.
Shape circleShape(std::mt19937& rng, bool inward)
{
    static const std::vector<SYS_Point> lattice = latticeCircle();
    Shape shape;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // A whole factor from 1 to 1999 keeps the scaled points exactly on a circle of radius 5525 *
    // scale, so arcs meet their corners without rounding.
    int32_t scale = 1 + static_cast<int32_t>(unit(rng) * 1999);
    SYS_Point centre(static_cast<int32_t>((unit(rng) - 0.5) * 2e7), static_cast<int32_t>((unit(rng) - 0.5) * 2e7));
    std::vector<size_t> picked(lattice.size());
    for (size_t i = 0; i < picked.size(); ++i)
        picked[i] = i;
    std::shuffle(picked.begin(), picked.end(), rng);
    // Takes 3 to 12 different lattice points. The shuffle rules out repeats, and sorting the
    // indices afterwards restores the order by angle, which makes the outline counter-clockwise.
    picked.resize(3 + size_t(unit(rng) * 10));
    std::sort(picked.begin(), picked.end());
    picked.push_back(picked.front());
    double radius = 5525.0 * scale;
    SYS_Point previous;
    for (size_t i = 0; i < picked.size(); ++i) {
        SYS_Point p(centre.x + lattice[picked[i]].x * scale, centre.y + lattice[picked[i]].y * scale);
        if (i == 0) {
            shape.buffer.AddPoint(p);
        } else {
            shape.area += chordTerm(previous, p);
            // 0 is a straight edge, 1 an arc bulging outward and 2 one bulging inward; without
            // inward arcs the factor 2 leaves only 0 and 1.
            int kind = static_cast<int>(unit(rng) * (inward ? 3 : 2));
            if (kind == 0) {
                shape.buffer.AddPoint(p);
            } else {
                // Both ends are equally far from the centre, so their sum less the centre is its
                // mirror image across the chord: ends (5, 0) and (0, 5) around (0, 0) give (5, 5).
                // Going round that point clockwise, hence the negative radius, bends the edge
                // inward.
                SYS_Point c = kind == 1 ? centre : SYS_Point(previous.x + p.x - centre.x, previous.y + p.y - centre.y);
                int32_t r = static_cast<int32_t>(kind == 1 ? radius : -radius);
                shape.buffer.AddArc(p, c, r);
                shape.area += segmentTerm(previous, p, c, radius, kind == 1);
            }
        }
        previous = p;
    }
    return shape;
}

// The area must follow the shoelace formula with the arc segments added, for any polygon.
TEST_F(SdbPoly, AreaMatchesShoelaceWithArcSegmentsOnRandomPolygons)
{
    // The fixed seed repeats the same polygons in every run, so a reported polygon number can be
    // found again.
    std::mt19937 rng(20240521);
    for (int i = 0; i < 10'000; ++i) {
        Shape shape = i % 2 ? starShape(rng) : circleShape(rng, true);
        DB_Poly* poly = DB_Poly::CreateTemp(shape.buffer);
        double expected = shape.area / (kMil * kMil);
        // The tolerance is absolute below one square mil and relative above it, since the areas
        // differ by many orders of magnitude.
        ASSERT_NEAR(poly->PolyArea(), expected, 1e-9 * std::max(1.0, std::fabs(expected))) << "polygon " << i;
        poly->Invert(0, -1);
        ASSERT_NEAR(poly->PolyArea(), -expected, 1e-9 * std::max(1.0, std::fabs(expected))) << "inverted " << i;
        poly->Delete();
    }
}

// On simple polygons the orientation read at the lowest point must agree with the area's sign.
TEST_F(SdbPoly, OrientationAgreesWithTheAreaSignOnRandomPolygons)
{
    std::mt19937 rng(77);
    int checked = 0;
    for (int i = 0; i < 10'000; ++i) {
        // Inward arcs are left out because they may cross other edges, and an outline that crosses
        // itself has no single orientation to compare with the area.
        Shape shape = i % 2 ? starShape(rng) : circleShape(rng, false);
        if (!shape.simple)
            continue;
        DB_Poly* poly = DB_Poly::CreateTemp(shape.buffer);
        // Both generators produce counter-clockwise outlines. Reversing every third one gives
        // clockwise cases, of both shapes because 3 and 2 share no factor.
        if (i % 3 == 0)
            poly->Invert(0, -1);
        double area = poly->PolyArea();
        ASSERT_EQ(poly->VerticesOrder(), area > 0 ? 2 : -2) << "polygon " << i << " area " << area;
        poly->Delete();
        ++checked;
    }
    // Keeps the test from passing when nearly all shapes were skipped.
    EXPECT_GT(checked, 9'000);
}

} // namespace
