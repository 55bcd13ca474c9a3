// The engine against an independent oracle: Boost.Geometry (test-only) on seeded random integer
// polygons, for every boolean, for sizing, and for exact reads on arcs.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "platform/kyvexpe/kpe_test_util.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

namespace bg = boost::geometry;
using BPt = bg::model::d2::point_xy<double>;
using BPoly = bg::model::polygon<BPt>; // clockwise, closed
using BMulti = bg::model::multi_polygon<BPoly>;
using kpetest::Ring;

constexpr double kPi = 3.141592653589793;

// A random star-shaped polygon about (cx, cy), clockwise, integer vertices; valid as Boost sees it.
Ring randomStar(std::mt19937& rng, int32_t cx, int32_t cy, double rMin, double rMax)
{
    // The count, angles and radii come from the caller's generator, so a fixed seed repeats the
    // same stars on a given standard library, rejected draws included.
    std::uniform_int_distribution<int> count(3, 12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (;;) {
        int n = count(rng);
        std::vector<double> angles;
        // Vertex i stays between 15% and 85% of its own slot of 2 pi / n, so the angles rise
        // strictly and neighbours keep at least 0.3 of a slot between them: for n = 12 that is 9
        // degrees.
        for (int i = 0; i < n; ++i)
            angles.push_back((i + 0.15 + 0.7 * unit(rng)) * 2 * kPi / n);
        Ring ring;
        // Walking the angles downwards gives the clockwise order that ringGeom's callers rely on
        // for solid pieces.
        for (int i = n - 1; i >= 0; --i) {
            double r = rMin + (rMax - rMin) * unit(rng);
            ring.push_back({cx + int32_t(std::lround(r * std::cos(angles[size_t(i)]))),
                            cy + int32_t(std::lround(r * std::sin(angles[size_t(i)])))});
        }
        BPoly b;
        for (const cs_POINTREC& p : ring)
            bg::append(b.outer(), BPt(p.x, p.y));
        // correct closes Boost's copy and fixes its winding; the ring that is returned stays open,
        // without a repeated first point.
        bg::correct(b);
        // Rounding to whole units can make edges touch or cross, mostly on small stars, so a
        // polygon that Boost rejects is dropped and a new one drawn.
        if (bg::is_valid(b) && bg::area(b) > 0)
            return ring;
    }
}

BPoly toBoost(const Ring& ring)
{
    BPoly b;
    for (const cs_POINTREC& p : ring)
        bg::append(b.outer(), BPt(p.x, p.y));
    bg::correct(b);
    return b;
}

double perimeter(const Ring& ring)
{
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const cs_POINTREC& a = ring[i];
        // A Ring is open, so the modulo supplies the closing edge from the last vertex back to the
        // first. The differences are taken in double, which keeps them clear of int32 overflow.
        const cs_POINTREC& b = ring[(i + 1) % ring.size()];
        sum += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    }
    return sum;
}

// An operand: one to three stars united, sometimes with a reversed star cutting a hole or notch.
struct Operand {
    PEGeom engine = nullptr; // a list folded by the engine
    // The same shape as the engine list, but already folded by Boost while the operand is built.
    BMulti boost;
    // The full outlines of all pieces added up, including stretches buried inside the union or off
    // the shape. It bounds the real outline from above, which is what the tolerance needs.
    double perimeter = 0;
};

// Builds one shape twice from the same rings: the engine receives the raw pieces in a list, Boost
// unites or cuts them one at a time in the same order. The caller owns the engine handle and must
// delete it.
Operand randomOperand(std::mt19937& rng, int32_t spread)
{
    std::uniform_int_distribution<int32_t> pos(0, spread);
    std::uniform_int_distribution<int> parts(1, 3);
    std::uniform_int_distribution<int> coin(0, 3);
    Operand op;
    op.engine = KyvexPE_NewPEList();
    int n = parts(rng);
    for (int i = 0; i < n; ++i) {
        Ring ring = randomStar(rng, pos(rng), pos(rng), 40, 400);
        KyvexPE_AddGeom(op.engine, kpetest::ringGeom(ring, true));
        BMulti united;
        // Boost's set operations need an output separate from their inputs, so the result goes to
        // a temporary and is then copied back.
        bg::union_(op.boost, toBoost(ring), united);
        op.boost = united;
        op.perimeter += perimeter(ring);
    }
    // One operand in four gets a cut. The star may fall inside, across the edge or clear of the
    // shape, so a hole, a notch and no change at all can come up.
    if (coin(rng) == 0) {
        Ring hole = randomStar(rng, pos(rng), pos(rng), 20, 200);
        PEGeom reversed = kpetest::ringGeom(hole, true);
        KyvexPE_Reverse(reversed);
        // The reversed star has to be the last member: the list is folded in order, so it cuts
        // from the pieces before it, just as the Boost difference below cuts from the finished
        // union.
        KyvexPE_AddGeom(op.engine, reversed);
        BMulti cut;
        bg::difference(op.boost, toBoost(hole), cut);
        op.boost = cut;
        op.perimeter += perimeter(hole);
    }
    return op;
}

double area(PEGeom g)
{
    // area2 gives twice the area, so it is halved here before it is compared with Boost's plain
    // areas.
    return kpetest::area2(g) / 2;
}

TEST(KyvexPEOracle, BooleansOfRandomPolygonsMatchBoostAreas)
{
    std::mt19937 rng(20240611);
    for (int i = 0; i < 1500; ++i) {
        Operand a = randomOperand(rng, 800);
        Operand b = randomOperand(rng, 800);
        // With 0 as second argument the operands stay with the test: they are used again for the
        // booleans below and deleted at the end of the case.
        PEGeom ma = KyvexPE_Merge(a.engine, 0), mb = KyvexPE_Merge(b.engine, 0);
        PEGeom both = KyvexPE_NewPEList();
        // Copies go into the list because ma and mb are still needed for the area checks and are
        // deleted on their own.
        KyvexPE_AddGeom(both, KyvexPE_Copy(ma));
        KyvexPE_AddGeom(both, KyvexPE_Copy(mb));
        // With 1 the merge takes the list over, which is why `both` is missing from the deletes
        // below.
        PEGeom u = KyvexPE_Merge(both, 1);
        PEGeom in = KyvexPE_Overlap(a.engine, b.engine);
        PEGeom d = KyvexPE_Subtract(a.engine, b.engine);
        PEGeom x = KyvexPE_Xor(a.engine, b.engine);
        BMulti bu, bi, bd, bx;
        bg::union_(a.boost, b.boost, bu);
        bg::intersection(a.boost, b.boost, bi);
        bg::difference(a.boost, b.boost, bd);
        bg::sym_difference(a.boost, b.boost, bx);
        // Each crossing vertex is rounded to the unit grid: at most 0.71 units along the outline.
        double tol = 0.71 * (a.perimeter + b.perimeter) + 1;
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_NEAR(area(ma), bg::area(a.boost), tol);
        EXPECT_NEAR(area(u), bg::area(bu), tol);
        EXPECT_NEAR(area(in), bg::area(bi), tol);
        EXPECT_NEAR(area(d), bg::area(bd), tol);
        EXPECT_NEAR(area(x), bg::area(bx), tol);
        // This checks the engine against itself, without Boost: union plus overlap must equal the
        // sum of the operands. Two squares of area 100 sharing 25 give 175 + 25 = 200.
        EXPECT_NEAR(area(u) + area(in), area(ma) + area(mb), tol);
        // A boolean can come out empty, for instance the overlap of two operands that lie apart,
        // so the orientation is checked only on a result that exists.
        for (PEGeom r : {u, in, d, x})
            if (r) {
                EXPECT_TRUE(kpetest::resultOriented(r));
            }
        for (PEGeom g : {a.engine, b.engine, ma, mb, u, in, d, x})
            KyvexPE_DeleteGeom(g);
        // The first bad case ends the loop, after its handles are freed; its number is in the
        // trace.
        if (HasFailure())
            break;
    }
}

// A union of random axis-parallel rectangles: mitred sizing of it is exact.
Ring randomRect(std::mt19937& rng)
{
    // Three such rectangles lie within 0 to 900 on both axes, so they often overlap and form
    // stepped outlines.
    std::uniform_int_distribution<int32_t> pos(0, 600), size(20, 300);
    int32_t x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
    return {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
}

TEST(KyvexPEOracle, SizingMatchesBoostBuffer)
{
    std::mt19937 rng(777);
    // The deviation is a setting of the engine, not an argument of the sizing call, and the
    // tolerance for round joints below assumes 1 unit. The engine is started anew at the end of
    // the test so that the value does not carry over.
    KyvexPE_SetDeviation(1);
    std::uniform_int_distribution<int32_t> dist(-60, 60);
    namespace bs = bg::strategy::buffer;
    for (int i = 0; i < 1500; ++i) {
        // Positive distances grow the shape and negative ones shrink it; zero is skipped because
        // it sizes nothing.
        int32_t d = dist(rng);
        if (d == 0)
            continue;
        // Even cases size three united rectangles with mitred corners, odd ones a single star with
        // round corners.
        bool mitre = i % 2 == 0;
        PEGeom list = KyvexPE_NewPEList();
        BMulti shape;
        double perim = 0;
        int vertices = 0;
        for (int k = 0; k < (mitre ? 3 : 1); ++k) {
            Ring ring = mitre ? randomRect(rng) : randomStar(rng, 500, 500, 100, 400);
            KyvexPE_AddGeom(list, kpetest::ringGeom(ring, true));
            BMulti united;
            bg::union_(shape, toBoost(ring), united);
            shape = united;
            perim += perimeter(ring);
            vertices += int(ring.size());
        }
        PEGeom sized = KyvexPE_OverUnderPoly(list, d, mitre ? kPECornerMitre : kPECornerRound, 1);
        BMulti buffered;
        bs::distance_symmetric<double> distance(d);
        bs::side_straight side;
        bs::end_flat end;
        bs::point_circle point(720);
        // A right-angled mitre reaches 1.41 times the distance, well inside the limit of 4, so
        // Boost cuts no corner off. For the round case, 720 points per circle keep Boost's joints
        // within 0.001 unit of a true arc at distance 60.
        if (mitre)
            bg::buffer(shape, buffered, distance, side, bs::join_miter(4), end, point);
        else
            bg::buffer(shape, buffered, distance, side, bs::join_round(720), end, point);
        // Mitred rectangles are exact; round joints are chords within the deviation (1 unit) over
        // at most half a turn per vertex, and rounded points move at most 0.71 along the outline.
        double tol = mitre ? 1.0 : 1.0 * kPi * std::abs(d) * vertices + 0.71 * (perim + 2 * kPi * std::abs(d)) + 1;
        SCOPED_TRACE("case " + std::to_string(i) + " d " + std::to_string(d));
        EXPECT_NEAR(area(sized), bg::area(buffered), tol);
        // The sizing leaves its input with the caller, unlike the merge that takes its list over,
        // so both handles are deleted.
        KyvexPE_DeleteGeom(list);
        KyvexPE_DeleteGeom(sized);
        if (HasFailure())
            break;
    }
    KyvexPE_StartKyvexPE();
}

// A sector of a random circle: centre, start, arc (either way round), end.
struct Sector {
    PEGeom engine;
    BPoly boost;
};

Sector randomSector(std::mt19937& rng)
{
    std::uniform_int_distribution<int32_t> pos(-100000, 100000), radius(5000, 90000);
    // The sweep keeps 0.2 radians away from zero and from a full turn, so start and end never
    // coincide: at radius 5000 they are still about 998 units apart.
    std::uniform_real_distribution<double> angle(0, 2 * kPi), sweep(0.2, 2 * kPi - 0.2);
    std::uniform_int_distribution<int> coin(0, 1);
    int32_t cx = pos(rng), cy = pos(rng), r = radius(rng);
    double a0 = angle(rng), s = sweep(rng);
    int cw = coin(rng);
    // Clockwise means falling angles, and the same flag goes to the engine as the arc's direction.
    double a1 = cw ? a0 - s : a0 + s;
    int32_t sx = cx + int32_t(std::lround(r * std::cos(a0))), sy = cy + int32_t(std::lround(r * std::sin(a0)));
    int32_t ex = cx + int32_t(std::lround(r * std::cos(a1))), ey = cy + int32_t(std::lround(r * std::sin(a1)));
    Sector out;
    out.engine = KyvexPE_NewPEPoly();
    // Starting at the centre makes the arc call add the first radius, and closing the polygon adds
    // the second one from the arc's end.
    KyvexPE_AddVtx(out.engine, cx, cy);
    KyvexPE_AddArcToLine(out.engine, cx, cy, r, sx, sy, ex, ey, cw);
    KyvexPE_ClosePoly(out.engine);
    bg::append(out.boost.outer(), BPt(cx, cy));
    bg::append(out.boost.outer(), BPt(sx, sy));
    // 999 inner points make 1000 chords between the same rounded ends the engine gets. At the
    // largest radius and sweep a chord sags about 0.42 units from the arc, which stays below the
    // tolerance of one unit used for distances.
    for (int k = 1; k < 1000; ++k) {
        double t = a0 + (a1 - a0) * k / 1000;
        bg::append(out.boost.outer(), BPt(cx + r * std::cos(t), cy + r * std::sin(t)));
    }
    bg::append(out.boost.outer(), BPt(ex, ey));
    // An anticlockwise sector is turned round here for Boost alone; the engine's polygon keeps the
    // direction it was drawn in.
    bg::correct(out.boost);
    return out;
}

TEST(KyvexPEOracle, ExactReadsOnArcsMatchAFineBoostOutline)
{
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int32_t> pos(-200000, 200000);
    for (int i = 0; i < 400; ++i) {
        Sector s = randomSector(rng);
        SCOPED_TRACE("case " + std::to_string(i));
        // The arc's ends are integer points up to 0.71 off its circle, which moves the area by up
        // to 0.71 r at each end; Boost's 1000 chords take off less than 1e-5 of it.
        cs_POINTREC c;
        int32_t r = 0;
        PESegScan scan = KyvexPE_StartSegScan(s.engine);
        while (KyvexPE_NextSegment(scan, nullptr, nullptr, &c, &r, nullptr) == 1) {
        }
        KyvexPE_CloseSegScan(scan);
        // The engine's signed area depends on the way the sector was drawn, while Boost's outline
        // has been corrected to a positive area, hence fabs.
        EXPECT_NEAR(std::fabs(kpetest::chainArea2(s.engine)) / 2, bg::area(s.boost), 1.5 * r + 1e-5 * bg::area(s.boost));
        for (int k = 0; k < 20; ++k) {
            // A sector reaches at most 100000 + 90000 = 190000 from the origin on either axis, so
            // this range surrounds it. The coordinates are drawn as integers, so the casts below
            // lose nothing.
            BPt q(pos(rng), pos(rng));
            double boundary = bg::distance(q, s.boost.outer());
            if (boundary < 2)
                continue;
            bool inside = bg::within(q, s.boost);
            cs_POINTREC near;
            double d = 0;
            int side = KyvexPE_DistToPoint(s.engine, int32_t(q.x()), int32_t(q.y()), &near, &d);
            EXPECT_EQ(side, inside ? -1 : 1) << q.x() << "," << q.y();
            EXPECT_EQ(KyvexPE_PtInPolys(s.engine, int32_t(q.x()), int32_t(q.y())) != 0, inside);
            EXPECT_NEAR(std::fabs(d), boundary, 1.0);
            EXPECT_NEAR(bg::distance(BPt(near.x, near.y), s.boost.outer()), 0.0, 1.0);
        }
        KyvexPE_DeleteGeom(s.engine);
        if (HasFailure())
            break;
    }
}

TEST(KyvexPEOracle, UnionsOfRandomDiscsKeepTrueArcArea)
{
    // Discs closer than twice the deviation may stay apart on chords (and so in the result); a
    // fine deviation keeps that below what the area comparison can see.
    KyvexPE_SetDeviation(5);
    std::mt19937 rng(99);
    std::uniform_int_distribution<int32_t> pos(0, 400000), radius(20000, 120000);
    for (int i = 0; i < 200; ++i) {
        PEGeom list = KyvexPE_NewPEList();
        BMulti shape;
        double arcLength = 0;
        for (int k = 0; k < 4; ++k) {
            int32_t cx = pos(rng), cy = pos(rng), r = radius(rng);
            KyvexPE_AddGeom(list, KyvexPE_NewPECircle({cx, cy}, r, 1));
            BPoly disc;
            // The negative angle makes the disc clockwise. 4000 chords lose about 4e-7 of a disc's
            // area, far less than the 1e-5 the comparison allows.
            for (int j = 0; j < 4000; ++j) {
                double t = -2 * kPi * j / 4000;
                bg::append(disc.outer(), BPt(cx + r * std::cos(t), cy + r * std::sin(t)));
            }
            bg::correct(disc);
            BMulti united;
            bg::union_(shape, disc, united);
            shape = united;
            // Whole circumferences are added although the union hides parts of them, so the
            // tolerance is based on an upper bound of the merged outline.
            arcLength += 2 * kPi * r;
        }
        // The merge takes the list over, so the result is the one handle left to delete.
        PEGeom merged = KyvexPE_Merge(list, 1);
        SCOPED_TRACE("case " + std::to_string(i));
        // Restored arcs are true arcs; only cut points (snapped onto both curves) are rounded.
        EXPECT_NEAR(area(merged), bg::area(shape), 0.71 * arcLength + 1e-5 * bg::area(shape));
        EXPECT_TRUE(kpetest::resultOriented(merged));
        KyvexPE_DeleteGeom(merged);
        if (HasFailure())
            break;
    }
    // Starting the engine again keeps the deviation of 5 from reaching tests that run later.
    KyvexPE_StartKyvexPE();
}

} // namespace
