// The thermal apertures: plain, round, square, square-round and rectangular thermals; their
// geometry, flash shapes, growth, variants and caches.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "apertures/ap_rect.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_thermal_test_env.h"
#include "apertures/internal/ap_thermal_util.h"
#include "model/aperture_params.h"
#include "model/geom_arc.h"
#include "model/item.h"

namespace {

using namespace aptest;
using namespace thermal_test;

TEST_F(ApThermalTest, FactoryMakesTheFiveVariantsWithTheirDefaults)
{
    struct Row {
        int type;
        int modifier;
        int32_t sizeX, sizeY, minSize2;
        bool round;
    } rows[] = {
        {kApTypeThermal, 16, 1016000, 762000, 762000, true},
        {kApTypeThermalRound, 1, 1016000, 1016000, 762000, true},
        {kApTypeThermalSquare, 2, 1016000, 1016000, 762000, false},
        {kApTypeThermalSqRnd, 14, 1016000, 1016000, 762000, false},
        {kApTypeThermalRect, 15, 1016000, 508000, 508000, false},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        ASSERT_NE(a.ap, nullptr) << r.type;
        EXPECT_EQ(a.ap->GetType(), r.type);
        EXPECT_EQ(a.ap->GetBaseShape(), 5);
        EXPECT_EQ(a.ap->GetModifier(), r.modifier);
        EXPECT_EQ(a.ap->GetSizeX(), r.sizeX) << r.type;
        EXPECT_EQ(a.ap->GetSizeY(), r.sizeY) << r.type;
        EXPECT_EQ(a.ap->GetMinSize2(), r.minSize2) << r.type;
        EXPECT_EQ(a.ap->IsRoundShape(), r.round) << r.type;
        EXPECT_TRUE(a.ap->IsCompositeShape());
        EXPECT_EQ(a.ap->IsRectangularPen(), 0);
        EXPECT_EQ(a.ap->GetCornerCount(), 0);
        EXPECT_TRUE(a.ap->IsRotationInvariant(90));
        EXPECT_FALSE(a.ap->IsRotationInvariant(45));
        EXPECT_TRUE(Ap_Validate(a.ap)) << r.type;
        EXPECT_EQ(static_cast<ApThermal*>(a.ap)->GetSpokeAngle100(), 4500);
        EXPECT_EQ(a.ap->GetLayerCache(nullptr, 3), -1) << "no analysis database, no template";
    }
    ApThermalRect rect;
    EXPECT_EQ(rect.GetGapWidth(), 254000);
    EXPECT_EQ(rect.GetRingWidth(), 127000);
    EXPECT_EQ(ApThermalRound().GetGapWidth(), 127000);
}

TEST_F(ApThermalTest, PlainThermalHasFourRingWideCutsAtTheSpokeAngle)
{
    ApThermal a;
    const double mid = (508000 + 381000) / 2.0;
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(solidAtPolar(&a, mid, 45 + 90 * k)) << "cut " << k;
        EXPECT_TRUE(solidAtPolar(&a, mid, 90 * k)) << "ring " << k;
    }
    EXPECT_FALSE(solidAt(&a, 0, 0)) << "the hole";
    EXPECT_FALSE(solidAtPolar(&a, 520000, 0)) << "outside";
    Ap_SetRotation(&a, 45.0);
    EXPECT_FALSE(solidAtPolar(&a, mid, 90)) << "the rotation turns the cuts";
    EXPECT_TRUE(solidAtPolar(&a, mid, 45));
}

// Cut centres are empty and the ring midway between two cuts is solid, for both spoke styles;
// the step between cuts is a real (7 spokes lie 51.43 degrees apart, not 51).
TEST_F(ApThermalTest, RoundThermalCutsLieOnRealValuedSteps)
{
    const double mid = (508000 + 381000) / 2.0;
    for (int style : {1, 0}) {
        for (int count : {1, 2, 4, 7}) {
            ApThermalRound a(1016000, 762000, 30.0, count, 127000, style);
            std::string what = "style " + std::to_string(style) + " count " + std::to_string(count);
            ASSERT_TRUE(Ap_Validate(&a)) << what;
            double step = 360.0 / count;
            for (int k = 0; k < count; ++k) {
                EXPECT_FALSE(solidAtPolar(&a, mid, 30 + k * step)) << what << " cut " << k;
                EXPECT_TRUE(solidAtPolar(&a, mid, 30 + (k + 0.5) * step)) << what << " ring " << k;
            }
            EXPECT_FALSE(solidAt(&a, 0, 0)) << what;
        }
    }
    // Near the edge of the last of 7 cuts (8.2 degrees of half width at the mean radius): inside
    // the cut at 30 + 6 x 51.43 + 7.5 degrees, which a whole-degree step of 51 would leave solid.
    ApThermalRound seven(1016000, 762000, 30.0, 7, 127000, 1);
    EXPECT_FALSE(solidAtPolar(&seven, mid, 30 + 6 * 360.0 / 7 + 7.5));
}

// The cuts go in one subtraction: 360 narrow cuts of a small ring and of one of 5.5 m (each
// pass over its circles of thousands of chords once took seconds) leave the ring whole between
// them and empty on them, the box the engine's.
TEST_F(ApThermalTest, RoundThermalsOfManyCutsLeaveTheRingBetweenThem)
{
    struct Row {
        int32_t outer, inner, gap;
    } rows[] = {{11111, 8333, 9}, {141109700, 105832275, 114300}, {1016000, 762000, 2540}};
    for (const Row& r : rows) {
        ApThermalRound a(r.outer, r.inner, 45.5, 360, r.gap, 1); // the axis points between cuts
        ASSERT_TRUE(Ap_Validate(&a)) << r.outer;
        const double mid = (r.outer + r.inner) / 4.0;
        for (int k = 0; k < 360; k += 7) {
            EXPECT_FALSE(solidAtPolar(&a, mid, 45.5 + k)) << r.outer << " cut " << k;
            EXPECT_TRUE(solidAtPolar(&a, mid, 46 + k)) << r.outer << " ring " << k;
        }
        const Box box = engineBox(&a);
        EXPECT_LE(box.xmax, r.outer / 2) << r.outer;
        EXPECT_GE(box.xmax, r.outer / 2 - 2) << r.outer;
    }
    // The square and square-round thermals' straight bars go in one subtraction too.
    ApThermalSquare square(8000, 6000, 45.0, 360, 5, 0);
    ApThermalSqRnd sqrnd(8000, 6000, 45.0, 360, 5, 1);
    for (const Aperture* t : {static_cast<const Aperture*>(&square), static_cast<const Aperture*>(&sqrnd)}) {
        for (int degrees = -40; degrees <= 40; degrees += 8) {
            const double across = (3000.0 + 4000.0 / std::cos(degrees * M_PI / 180.0)) / 2.0;
            EXPECT_FALSE(solidAtPolar(t, across, degrees)) << t->GetType() << " bar at " << degrees;
            EXPECT_TRUE(solidAtPolar(t, across, degrees + 0.5)) << t->GetType() << " between, " << degrees;
        }
    }
    // Four cuts over the axis points turn about the centre: the box they leave is the same on
    // every side.
    const int32_t before = KyvexPE_GetDeviation();
    KyvexPE_SetDeviation(1);
    ApThermalRound four(2000, 1000, 0.0, 4, 1200, 1);
    const Box box = engineBox(&four);
    KyvexPE_SetDeviation(before);
    EXPECT_LT(box.xmax, 1000);
    EXPECT_EQ(box.ymax, box.xmax);
    EXPECT_EQ(box.xmin, -box.xmax);
    EXPECT_EQ(box.ymin, -box.xmax);
}

// The cuts of a thermal in one subtraction leave what the cuts one at a time leave, whichever way
// round the cut is given: a list's reversed member would remove its area instead of adding it.
TEST_F(ApThermalTest, CutsInOneSubtractionLeaveWhatCutsOneAtATimeLeave)
{
    const int32_t R = 5000, w = 400;
    PEGeom solid = ApThermal_NewQuad(GeomPoint {0, w}, GeomPoint {R + 5, w}, GeomPoint {R + 5, -w}, GeomPoint {0, -w});
    PEGeom reversed = ApThermal_NewQuad(GeomPoint {0, -w}, GeomPoint {R + 5, -w}, GeomPoint {R + 5, w}, GeomPoint {0, w});
    ASSERT_EQ(Poly_Direction(reversed), -1);
    // Cuts all round, and three of a step that is not a whole turn's share (the order of the turns counts).
    const struct {
        int32_t count;
        double step;
    } rows[] = {{1, 360.0}, {3, 120.0}, {8, 45.0}, {3, 20.0}};
    for (const auto& [count, step] : rows) {
        const double first = 10.0;
        PEGeom byOne = ApThermal_NewRing(R, 2000);
        for (int32_t k = 0; k < count && byOne; ++k)
            byOne = ApThermal_SubtractTurned(byOne, solid, first + k * step);
        ASSERT_NE(byOne, nullptr) << count;
        for (PEGeom cut : {solid, reversed}) {
            PEGeom all = ApThermal_SubtractTurnedAll(ApThermal_NewRing(R, 2000), cut, first, step, count);
            ASSERT_NE(all, nullptr) << count;
            for (int r = 2100; r < R; r += 350)
                for (int degrees = 0; degrees < 360; degrees += 3) {
                    const double a = degrees * M_PI / 180.0;
                    const int32_t x = static_cast<int32_t>(std::lround(r * std::cos(a)));
                    const int32_t y = static_cast<int32_t>(std::lround(r * std::sin(a)));
                    bool nearEdge = false; // where chords of the two results may differ
                    for (int32_t k = 0; k < count; ++k) {
                        const double c = (first + k * step) * M_PI / 180.0;
                        const double along = x * std::cos(c) + y * std::sin(c);
                        const double across = std::fabs(-x * std::sin(c) + y * std::cos(c));
                        nearEdge = nearEdge || (along > -50 && std::fabs(across - w) < 50);
                    }
                    if (nearEdge)
                        continue;
                    EXPECT_EQ(Poly_PtInPolys(all, x, y) != 0, Poly_PtInPolys(byOne, x, y) != 0)
                        << count << " cuts, " << (cut == solid ? "solid" : "reversed") << " cut, at " << r << " "
                        << degrees;
                }
            Poly_DeleteGeom(all);
        }
        Poly_DeleteGeom(byOne);
    }
    Poly_DeleteGeom(solid);
    Poly_DeleteGeom(reversed);
}

// One edge of an outline as the engine's segment scan gives it (kind 1 straight, 2 an arc).
struct OutlineSeg {
    int32_t kind, r, cw;
    cs_POINTREC s, e, c;
};

void addOutline(PEGeom ring, std::vector<OutlineSeg>& segs, double* area, double* length, bool isVoid)
{
    PESegScan scan = Poly_StartSegScan(ring);
    double signedArea = 0.0;
    OutlineSeg g = {};
    while ((g.kind = Poly_NextSegment(scan, &g.s, &g.e, &g.c, &g.r, &g.cw)) != 0) {
        segs.push_back(g);
        signedArea += (double(g.s.x) * g.e.y - double(g.e.x) * g.s.y) / 2.0;
        *length += std::hypot(double(g.e.x) - g.s.x, double(g.e.y) - g.s.y);
        if (g.kind == 2) { // the circular segment between the chord and the arc
            double sweep = std::atan2(double(g.e.y) - g.c.y, double(g.e.x) - g.c.x) -
                           std::atan2(double(g.s.y) - g.c.y, double(g.s.x) - g.c.x);
            if (g.cw)
                sweep = -sweep;
            while (sweep <= 0.0)
                sweep += 2.0 * M_PI;
            signedArea += (g.cw ? -1.0 : 1.0) * double(g.r) * g.r / 2.0 * (sweep - std::sin(sweep));
        }
    }
    Poly_CloseSegScan(scan);
    *area += isVoid ? -std::fabs(signedArea) : std::fabs(signedArea);
}

struct Outlines {
    std::vector<OutlineSeg> segs;
    double area = 0.0, length = 0.0;
    int32_t pieces = 0;
};

Outlines outlinesOf(PEGeom list)
{
    Outlines o;
    for (PEGeom g = Poly_FirstGeom(list); g; g = Poly_NextGeom(g)) {
        ++o.pieces;
        addOutline(g, o.segs, &o.area, &o.length, false);
        for (PEGeom v = Poly_FirstVoid(g); v; v = Poly_NextVoid(v))
            addOutline(v, o.segs, &o.area, &o.length, true);
    }
    std::sort(o.segs.begin(), o.segs.end(), [](const OutlineSeg& a, const OutlineSeg& b) { return a.s.x < b.s.x; });
    return o;
}

double distanceToLine(cs_POINTREC p, cs_POINTREC a, cs_POINTREC b)
{
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    return length > 0.0 ? std::fabs((double(p.x) - a.x) * dy - (double(p.y) - a.y) * dx) / length : HUGE_VAL;
}

// Every edge of a has an edge of b of its kind within the rounding: both ends within tol (and,
// for an arc, its centre and radius), or, for straight edges, an end that lies within a unit and
// a half of the other edge's line either way, the crossing of two edges at a narrow angle, whose
// rounded place slides along them (the far ends within tol still).
bool everyEdgeMatched(const Outlines& a, const Outlines& b, int32_t tol, std::string* first)
{
    constexpr int32_t kSlide = 64;
    for (const OutlineSeg& g : a.segs) {
        auto at = std::lower_bound(b.segs.begin(), b.segs.end(), g.s.x - kSlide,
                                   [](const OutlineSeg& x, int32_t v) { return x.s.x < v; });
        bool found = false;
        for (; at != b.segs.end() && at->s.x <= g.s.x + kSlide && !found; ++at) {
            const OutlineSeg& h = *at;
            auto near = [tol](cs_POINTREC p, cs_POINTREC q) {
                return std::llabs(int64_t{p.x} - q.x) <= tol && std::llabs(int64_t{p.y} - q.y) <= tol;
            };
            auto slid = [&](cs_POINTREC p, cs_POINTREC q) {
                return std::llabs(int64_t{p.x} - q.x) <= kSlide && std::llabs(int64_t{p.y} - q.y) <= kSlide &&
                       distanceToLine(p, h.s, h.e) <= 1.5 && distanceToLine(q, g.s, g.e) <= 1.5;
            };
            if (h.kind != g.kind)
                continue;
            if (g.kind == 2)
                found = near(h.s, g.s) && near(h.e, g.e) && near(h.c, g.c) && std::llabs(int64_t{h.r} - g.r) <= tol &&
                        h.cw == g.cw;
            else
                found = (near(h.s, g.s) && (near(h.e, g.e) || slid(g.e, h.e))) ||
                        (near(h.e, g.e) && slid(g.s, h.s));
        }
        if (!found) {
            *first = "(" + std::to_string(g.s.x) + ", " + std::to_string(g.s.y) + ") to (" + std::to_string(g.e.x) +
                     ", " + std::to_string(g.e.y) + ")";
            return false;
        }
    }
    return true;
}

double distanceToSegment(cs_POINTREC p, const OutlineSeg& g)
{
    const double px = p.x, py = p.y;
    if (g.kind == 2) { // on the circle within the arc's sweep, else to the nearer end
        const double a = std::atan2(py - g.c.y, px - g.c.x);
        double from = std::atan2(double(g.s.y) - g.c.y, double(g.s.x) - g.c.x);
        double to = std::atan2(double(g.e.y) - g.c.y, double(g.e.x) - g.c.x);
        if (g.cw)
            std::swap(from, to);
        auto turn = [](double x) { return x < 0.0 ? x + 2.0 * M_PI : x; };
        if (turn(a - from) <= turn(to - from))
            return std::fabs(std::hypot(px - g.c.x, py - g.c.y) - g.r);
    } else {
        const double dx = double(g.e.x) - g.s.x, dy = double(g.e.y) - g.s.y;
        const double l2 = dx * dx + dy * dy;
        const double t = l2 > 0.0 ? std::clamp(((px - g.s.x) * dx + (py - g.s.y) * dy) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(px - (g.s.x + t * dx), py - (g.s.y + t * dy));
    }
    return std::min(std::hypot(px - g.s.x, py - g.s.y), std::hypot(px - g.e.x, py - g.e.y));
}

// Every vertex of a lies within tol of b's outline (b's edges found through a grid of their boxes).
bool everyVertexNear(const Outlines& a, const Outlines& b, double tol, std::string* first)
{
    constexpr int64_t kCells = 128; // across the grid
    double reach = 256.0;
    for (const OutlineSeg& g : b.segs)
        reach = std::max({reach, std::fabs(double(g.s.x)), std::fabs(double(g.s.y))});
    reach += 4.0 * tol;
    const double size = 2.0 * reach / kCells;
    std::vector<std::vector<size_t>> grid(kCells * kCells);
    auto cell = [size, reach](double v) {
        return std::clamp<int64_t>(static_cast<int64_t>((v + reach) / size), 0, kCells - 1);
    };
    for (size_t i = 0; i < b.segs.size(); ++i) {
        const OutlineSeg& g = b.segs[i];
        double x0 = std::min(g.s.x, g.e.x), x1 = std::max(g.s.x, g.e.x);
        double y0 = std::min(g.s.y, g.e.y), y1 = std::max(g.s.y, g.e.y);
        if (g.kind == 2) { // the ends' box grown by the arc's rise over its chord
            const double chord = std::hypot(double(g.e.x) - g.s.x, double(g.e.y) - g.s.y);
            const double rise = chord < 2.0 * g.r ? g.r - std::sqrt(double(g.r) * g.r - chord * chord / 4.0) : g.r;
            const double grow = chord < 1.9 * g.r ? rise + 1.0 : 2.0 * g.r;
            x0 -= grow, x1 += grow, y0 -= grow, y1 += grow;
        }
        for (int64_t cx = cell(x0 - tol); cx <= cell(x1 + tol); ++cx)
            for (int64_t cy = cell(y0 - tol); cy <= cell(y1 + tol); ++cy)
                grid[size_t(cx * kCells + cy)].push_back(i);
    }
    auto within = [&](cs_POINTREC p) {
        for (size_t i : grid[size_t(cell(p.x) * kCells + cell(p.y))])
            if (distanceToSegment(p, b.segs[i]) <= tol)
                return true;
        return false;
    };
    // Or a crossing of two edges at a narrow angle, whose rounded place slides along them: within
    // a unit and a half of the lines of two straight edges of b that meet near it.
    constexpr int32_t kSlide = 64;
    auto slid = [&b](cs_POINTREC p) {
        auto at = std::lower_bound(b.segs.begin(), b.segs.end(), p.x - kSlide,
                                   [](const OutlineSeg& x, int32_t v) { return x.s.x < v; });
        for (; at != b.segs.end() && at->s.x <= p.x + kSlide; ++at) {
            if (at->kind != 1 || std::llabs(int64_t{at->s.y} - p.y) > kSlide || distanceToLine(p, at->s, at->e) > 1.5)
                continue;
            for (const OutlineSeg& before : b.segs)
                if (before.kind == 1 && before.e.x == at->s.x && before.e.y == at->s.y &&
                    distanceToLine(p, before.s, before.e) <= 1.5)
                    return true;
        }
        return false;
    };
    for (const OutlineSeg& g : a.segs) {
        if (!within(g.s) && !slid(g.s)) {
            *first = "(" + std::to_string(g.s.x) + ", " + std::to_string(g.s.y) + ")";
            return false;
        }
    }
    return true;
}

enum class SpokeBase { Ring, SquareFrame, SquareRoundHole };

PEGeom spokeBase(SpokeBase base, int32_t outer, int32_t inner)
{
    switch (base) {
    case SpokeBase::Ring: return ApThermal_NewRing(outer, inner);
    case SpokeBase::SquareFrame: return ApThermal_NewFrame(outer, outer, inner, inner);
    case SpokeBase::SquareRoundHole: {
        PEGeom square = ApThermal_NewQuad(GeomPoint{outer, outer}, GeomPoint{outer, -outer},
                                          GeomPoint{-outer, -outer}, GeomPoint{-outer, outer});
        Poly_AddVoidCircle(square, 0, 0, inner);
        PEGeom list = KyvexPE_NewPEList();
        Poly_AddGeom(list, square);
        return list;
    }
    }
    return nullptr;
}

struct SpokeCase {
    SpokeBase base;
    int32_t outer, inner, reach, w, count;
    double first;
};

// The spokes subtracted through their union's outline against the engine's union of the turned
// bars: as many pieces, every edge of either within the rounding of one in the other, the same
// area within that rounding along the outline.
void expectSpokesAsTheEngineCutsThem(const SpokeCase& c)
{
    const std::string what = "base " + std::to_string(int(c.base)) + " outer " + std::to_string(c.outer) +
                             " inner " + std::to_string(c.inner) + " w " + std::to_string(c.w) + " count " +
                             std::to_string(c.count) + " first " + std::to_string(c.first);
    const double step = ApThermal_Step(c.count);
    PEGeom bar = ApThermal_NewQuad(GeomPoint{0, c.w}, GeomPoint{c.reach, c.w}, GeomPoint{c.reach, -c.w},
                                   GeomPoint{0, -c.w});
    PEGeom engine = ApThermal_SubtractTurnedAll(spokeBase(c.base, c.outer, c.inner), bar, c.first, step, c.count);
    Poly_DeleteGeom(bar);
    const int32_t within = c.base == SpokeBase::Ring ? c.outer : static_cast<int32_t>(std::ceil(c.outer * 1.4143)) + 1;
    PEGeom made = ApThermal_SubtractSpokes(spokeBase(c.base, c.outer, c.inner), c.outer, within, c.reach, c.w, c.first,
                                           step, c.count);
    if (!engine) { // the spokes take everything
        EXPECT_EQ(Poly_GetListSize(made), 0) << what;
        Poly_DeleteGeom(made);
        return;
    }
    ASSERT_NE(made, nullptr) << what;
    const Outlines a = outlinesOf(engine);
    const Outlines b = outlinesOf(made);
    EXPECT_EQ(a.pieces, b.pieces) << what;
    std::string vertex;
    EXPECT_TRUE(everyVertexNear(a, b, 2.0, &vertex)) << what << ": the engine's vertex " << vertex;
    EXPECT_TRUE(everyVertexNear(b, a, 2.0, &vertex)) << what << ": the vertex made " << vertex;
    EXPECT_NEAR(a.area, b.area, 2.0 * a.length + 1.0) << what;
    Poly_DeleteGeom(engine);
    Poly_DeleteGeom(made);
}

TEST_F(ApThermalTest, SpokesCutThroughTheirUnionsOutlineLeaveWhatTheEnginesUnionLeaves)
{
    const SpokeCase rows[] = {
        // Round rings: many cuts over the axis points, cuts that meet within the ring (the notch
        // between two cuts lies on the ring), three to seven cuts, a far ring, thin cuts.
        {SpokeBase::Ring, 5000, 2000, 5005, 400, 8, 10.0},
        {SpokeBase::Ring, 5000, 2000, 5005, 400, 3, 0.0},
        {SpokeBase::Ring, 5000, 2000, 5005, 900, 4, 45.0},
        {SpokeBase::Ring, 5000, 2000, 5005, 700, 5, -17.3},
        {SpokeBase::Ring, 5000, 2000, 5005, 600, 6, 359.9},
        {SpokeBase::Ring, 5000, 2000, 5005, 300, 7, 30.0},
        {SpokeBase::Ring, 5000, 2000, 5005, 60, 180, 0.5},
        {SpokeBase::Ring, 5000, 4500, 5005, 8, 360, 45.5},
        {SpokeBase::Ring, 5000, 2000, 5005, 1, 4, 45.0}, // a half width of one unit: the engine's way
        // Spokes that meet only past their far ends: just short of covering the ring, and covering it.
        {SpokeBase::Ring, 5000, 2000, 5005, 43, 360, 0.0},
        {SpokeBase::Ring, 5000, 2000, 5005, 46, 360, 0.0},
        {SpokeBase::Ring, 5000, 2000, 5005, 200, 360, 0.0},
        {SpokeBase::Ring, 5000, 2000, 5005, 6000, 3, 0.0}, // each spoke wider than it is long
        // A ring of a few chords under spokes far wider than it: cut whole, or not quite.
        {SpokeBase::Ring, 36, 30, 41, 499000, 359, 42.0},
        {SpokeBase::Ring, 36, 30, 41, 499000, 3, 42.0},
        {SpokeBase::Ring, 36, 30, 41, 40, 8, 0.0},
        {SpokeBase::Ring, 36, 30, 41, 20, 4, 0.0},
        {SpokeBase::Ring, 5000, 4500, 5005, 2, 360, 45.5},
        {SpokeBase::Ring, 5000, 4500, 5005, 3, 7, 0.3},
        {SpokeBase::Ring, 508000, 381000, 508005, 63500, 24, 45.0},
        {SpokeBase::Ring, 508000, 381000, 508005, 2000, 360, 0.0},
        {SpokeBase::Ring, 70554850, 52916137, 70554855, 57150, 360, 45.5},
        {SpokeBase::Ring, 5000, 400, 5005, 30, 36, 2.0}, // meet at 344 units, inside the hole
        {SpokeBase::Ring, 5000, 1000, 5005, 30, 180, 2.0}, // meet at 3,438 units, on the ring
        // Square frames and squares with round holes, bars past the corners.
        {SpokeBase::SquareFrame, 4000, 3000, 8000, 5, 360, 45.0},
        {SpokeBase::SquareFrame, 500, 375, 1000, 4, 306, 45.0},
        {SpokeBase::SquareFrame, 4000, 3000, 8000, 50, 360, 45.0},
        {SpokeBase::SquareFrame, 400000, 300000, 800000, 2000, 90, 12.5},
        {SpokeBase::SquareFrame, 4000, 1000, 8000, 400, 4, 45.0},
        {SpokeBase::SquareRoundHole, 4000, 3000, 8000, 50, 360, 45.0},
        {SpokeBase::SquareRoundHole, 400000, 250000, 800000, 9000, 11, -80.0},
    };
    for (const SpokeCase& c : rows)
        expectSpokesAsTheEngineCutsThem(c);
}

// A rectangular thermal's cuts one at a time, each a bar from the centre turned to its angle and
// moved along the longer axis toward its outer end when the angle is not a whole quarter turn,
// or the gap channel over the sides it crosses with open corners.
PEGeom rectCutsOneAtATime(const ApThermalRect& t)
{
    const int32_t d = t.outerSize / 2, b = t.innerSize / 2;
    const int32_t hx = d - t.ringWidth, hy = b - t.ringWidth, g = t.gapWidth / 2;
    const bool shift = t.spokeAngle % 9000 != 0;
    PEGeom shape = ApThermal_NewFrame(d, b, hx, hy);
    for (int32_t k = 0; k < t.spokeCount && shape; ++k) {
        const double angle = t.GetSpokeAngle() + k * ApThermal_Step(t.spokeCount);
        const GeomPoint bar[4] = {{d + b, g}, {d + b, -g}, {0, -g}, {0, g}};
        GeomPoint pts[4];
        for (int i = 0; i < 4; ++i)
            pts[i] = Geom_RotateVector(bar[i].x, bar[i].y, angle);
        const int32_t dx = shift && d > b ? (pts[0].x > 0 ? d - b : b - d) : 0;
        const int32_t dy = shift && d < b ? (pts[0].y > 0 ? b - d : d - b) : 0;
        for (GeomPoint& p : pts)
            p = GeomPoint{p.x + dx, p.y + dy};
        PEGeom cut = nullptr;
        GeomPoint p1, p2;
        if (t.spokeStyle != 0 && ApThermal_FirstBoxCrossing(pts[2], pts[1], hx, hy, &p1) &&
            ApThermal_FirstBoxCrossing(pts[3], pts[0], hx, hy, &p2))
            cut = ApThermal_GapChannel(p1, p2, hx, hy, d, b);
        if (!cut)
            cut = Ap_GeomFromPoints(pts, 3);
        if (KyvexPE_FirstVtx(cut))
            shape = ApThermal_SubtractCut(shape, cut);
        Poly_DeleteGeom(cut);
    }
    return shape;
}

// The rectangular thermal's cuts go in one subtraction: what is left is what the cuts one at a
// time left, within the rounding of their crossings.
TEST_F(ApThermalTest, RectangularThermalCutsInOneSubtractionLeaveWhatCutsOneAtATimeLeft)
{
    const struct {
        int32_t w, h, ring, gap, count, style;
        double angle;
    } rows[] = {
        {1016000, 508000, 127000, 127000, 4, 0, 45.0}, {1016000, 508000, 127000, 127000, 4, 1, 45.0},
        {508000, 1016000, 127000, 60000, 2, 1, 90.0},  {1016000, 508000, 127000, 20000, 4, 0, 0.0},
        {1016000, 508000, 100000, 9000, 51, 0, 30.0},  {508000, 1016000, 100000, 9000, 52, 0, 30.0},
        {600000, 600000, 50000, 3000, 120, 0, 12.5},   {2000000, 300000, 60000, 1000, 360, 0, 0.5},
        {1016000, 508000, 127000, 900000, 7, 0, 10.0}, {1016000, 508000, 127000, 127000, 1, 1, 0.0},
    };
    for (const auto& r : rows) {
        ApThermalRect t(r.w, r.h, r.angle, r.count, r.gap, r.style, r.ring);
        const std::string what = std::to_string(r.w) + " x " + std::to_string(r.h) + " n " +
                                 std::to_string(r.count) + " style " + std::to_string(r.style);
        PEGeom want = rectCutsOneAtATime(t);
        PEGeom got = Ap_GetGeometry(&t);
        if (!want) {
            EXPECT_EQ(Poly_GetListSize(got), 0) << what;
            continue;
        }
        const Outlines a = outlinesOf(want);
        const Outlines b = outlinesOf(got);
        EXPECT_GT(a.pieces, 0) << what;
        EXPECT_EQ(a.pieces, b.pieces) << what;
        std::string edge;
        EXPECT_TRUE(everyEdgeMatched(a, b, 2, &edge)) << what << ": one at a time " << edge;
        EXPECT_TRUE(everyEdgeMatched(b, a, 2, &edge)) << what << ": in one " << edge;
        EXPECT_NEAR(a.area, b.area, 2.0 * a.length + 1.0) << what;
        Poly_DeleteGeom(want);
    }
}

TEST_F(ApThermalTest, SpokesCutThroughTheirUnionsOutlineMatchTheEngineOnRandomThermals)
{
    std::mt19937 rng(20270103);
    auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int i = 0; i < 300; ++i) {
        SpokeCase c;
        c.base = static_cast<SpokeBase>(i % 3);
        c.outer = static_cast<int32_t>(std::exp(uniform(std::log(2000.0), std::log(2.0e7))));
        c.inner = static_cast<int32_t>(c.outer * uniform(0.2, 0.95));
        c.reach = c.base == SpokeBase::Ring ? c.outer + 5 : 2 * c.outer;
        c.count = i % 10 == 0 ? std::uniform_int_distribution<int32_t>(100, 360)(rng)
                              : std::uniform_int_distribution<int32_t>(3, 40)(rng);
        // Half widths from a few units to cuts that meet about the outer edge.
        const double room = c.outer * std::sin(M_PI / c.count);
        c.w = static_cast<int32_t>(std::exp(uniform(std::log(2.0), std::log(std::max(3.0, room)))));
        c.first = uniform(-360.0, 360.0);
        expectSpokesAsTheEngineCutsThem(c);
    }
}

TEST_F(ApThermalTest, RoundThermalStyleZeroWithGapsTooWideIsRefusedAndBuildsNoArcs)
{
    ApThermalRound a(1016000, 762000, 45.0, 4, 900000, 0);
    char error[200];
    EXPECT_FALSE(a.Validate(error, sizeof error));
    EXPECT_EQ(error, catalogue(853, 24));
    PEGeom g = Ap_GetGeometry(&a);
    EXPECT_EQ(Poly_GetListSize(g), 0) << "no arc with coordinates from a negative root";
    SList* items = a.NewItemList(nullptr);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->count, 0);
    Item_FreeList(items);
    // Many spokes whose arcs would pass each other are refused the same way.
    ApThermalRound crowded(1016000, 762000, 45.0, 12, 127000, 0);
    EXPECT_FALSE(crowded.Validate(error, sizeof error));
    EXPECT_EQ(error, catalogue(853, 24));
}

TEST_F(ApThermalTest, RoundThermalOutputItems)
{
    struct Row {
        int style;
        int count;
        int circles, lines, arcs;
    } rows[] = {{1, 4, 2, 4, 0}, {1, 0, 2, 0, 0}, {0, 4, 0, 0, 4}, {0, 0, 0, 0, 0}, {1, 7, 2, 7, 0}};
    for (const Row& r : rows) {
        ApThermalRound a(1016000, 762000, 45.0, r.count, 127000, r.style);
        SList* items = a.NewItemList(nullptr);
        ASSERT_NE(items, nullptr);
        int circles = 0, lines = 0, arcs = 0, cleared = 0;
        for (Item* it = static_cast<Item*>(items->head); it; it = it->next) {
            int kind = it->kind & 0x3f;
            circles += kind == kItemCircle;
            lines += kind == kItemLine;
            arcs += kind == kItemArc;
            cleared += (it->fill & 2) != 0;
            if (kind == kItemLine) {
                EXPECT_EQ(it->width, 127000);
            }
            if (kind == kItemArc) {
                EXPECT_EQ(it->width, 127000);
                EXPECT_NE(it->fill & 0x80, 0);
            }
        }
        EXPECT_EQ(circles, r.circles) << r.style << "/" << r.count;
        EXPECT_EQ(lines, r.lines) << r.style << "/" << r.count;
        EXPECT_EQ(arcs, r.arcs) << r.style << "/" << r.count;
        EXPECT_EQ(cleared, r.style ? 1 + r.count : 0);
        Item_FreeList(items);
    }
}

// Diagonal cuts of a rectangular thermal move along the longer axis by the difference of the
// half sizes so that they aim at the corners; quarter-turn cuts stay through the centre.
TEST_F(ApThermalTest, RectangularThermalCornerShift)
{
    // 80 x 40 mil, ring 10 mil: outer half sizes 508000 x 254000, inner 381000 x 127000.
    ApThermalRect wide(1016000, 508000, 45.0, 4, 127000, 0, 127000);
    EXPECT_FALSE(solidAt(&wide, 444500, 190500)) << "shifted cut by the upper right corner";
    EXPECT_FALSE(solidAt(&wide, -444500, -190500)) << "shifted cut by the lower left corner";
    EXPECT_TRUE(solidAt(&wide, 230000, 230000)) << "where the unshifted diagonal would cut";
    EXPECT_TRUE(solidAt(&wide, 444500, 0)) << "middle of the right side";

    ApThermalRect tall(508000, 1016000, 45.0, 4, 127000, 0, 127000);
    EXPECT_FALSE(solidAt(&tall, 190500, 444500)) << "shift along y for a tall one";
    EXPECT_TRUE(solidAt(&tall, 230000, 230000));

    ApThermalRect square(1016000, 508000, 90.0, 4, 127000, 0, 127000);
    EXPECT_FALSE(solidAt(&square, 0, 190500)) << "quarter-turn cut through the centre";
    EXPECT_FALSE(solidAt(&square, 444500, 0));
    EXPECT_TRUE(solidAt(&square, 444500, 190500)) << "corners stay";
}

TEST_F(ApThermalTest, RectangularThermalOpenCornersTakeTheWholeCorner)
{
    ApThermalRect open(1016000, 508000, 45.0, 4, 127000, 1, 127000);
    ASSERT_TRUE(Ap_Validate(&open));
    EXPECT_FALSE(solidAt(&open, 500000, 135000)) << "outer corner region beside the cut";
    EXPECT_FALSE(solidAt(&open, 444500, 190500));
    EXPECT_TRUE(solidAt(&open, 444500, 0));
    EXPECT_TRUE(solidAt(&open, 0, 190500));
    ApThermalRect straight(1016000, 508000, 45.0, 4, 127000, 0, 127000);
    EXPECT_TRUE(solidAt(&straight, 500000, 135000)) << "a straight cut leaves the corner beside it";
}

// A ring as wide as half the height closes the inner rectangle: the frame is the whole
// rectangle, not one with an inside-out slot cut through its middle.
TEST_F(ApThermalTest, RectangularThermalWithAClosedInnerRectangleStaysSolidInside)
{
    ApThermalRect closed(1016000, 508000, 90.0, 4, 50800, 0, 317500); // inner half height -63,500
    EXPECT_TRUE(solidAt(&closed, 100000, 40000)) << "where the inside-out slot would lie";
    EXPECT_TRUE(solidAt(&closed, -100000, -40000));
    EXPECT_FALSE(solidAt(&closed, 0, 100000)) << "the vertical cut still runs through";
}

TEST_F(ApThermalTest, SquareThermalGapStyles)
{
    constexpr int32_t H = 508000;
    constexpr int32_t h = 381000;
    ApThermalSquare notched; // 45 degrees, 4 gaps of 10 mil, style 1
    EXPECT_FALSE(solidAt(&notched, H - 1000, H - 1000)) << "notch at the outer corner";
    EXPECT_FALSE(solidAt(&notched, H - 1000, h + 5000)) << "the notch is square to the sides";
    EXPECT_TRUE(solidAt(&notched, (H + h) / 2, 0));
    EXPECT_FALSE(solidAt(&notched, 0, 0));

    ApThermalSquare bars(1016000, 762000, 45.0, 4, 127000, 0);
    EXPECT_FALSE(solidAt(&bars, H - 1000, H - 1000)) << "diagonal bar";
    EXPECT_TRUE(solidAt(&bars, H - 1000, h + 5000)) << "a bar leaves the corner beside it";

    ApThermalSquare axis(1016000, 762000, 0.0, 4, 127000, 1);
    EXPECT_FALSE(solidAt(&axis, (H + h) / 2, 0));
    EXPECT_TRUE(solidAt(&axis, (H + h) / 2, 100000));
    EXPECT_TRUE(solidAt(&axis, H - 1000, H - 1000));

    ApThermalSquare uncut(1016000, 762000, 45.0, 4, 0, 1);
    EXPECT_TRUE(solidAt(&uncut, H - 1000, H - 1000)) << "gap width 0 cuts nothing";
}

// The gap channels of a square thermal cut in one subtraction leave what they left cut one at a
// time, to the unit: the same area (nothing in the difference either way) and the same box.
TEST_F(ApThermalTest, SquareThermalGapChannelsInOnePassLeaveWhatTheyLeftOneByOne)
{
    auto oneByOne = [](int32_t H, int32_t h, int32_t g, double first, int32_t count) {
        PEGeom shape = ApThermal_NewFrame(H, H, h, h);
        const double step = ApThermal_Step(count);
        for (int32_t k = 0; k < std::min(count, kApThermalMaxSpokes) && shape; ++k) {
            const double a = (first + k * step) * M_PI / 180.0;
            const GeomPoint end = {Geom_Trunc(2.0 * h * std::cos(a)), Geom_Trunc(2.0 * h * std::sin(a))};
            const GeomPoint left = {-Geom_Trunc(g * std::sin(a)), Geom_Trunc(g * std::cos(a))};
            GeomPoint p1;
            GeomPoint p2;
            if (!ApThermal_FirstBoxCrossing(left, GeomPoint{end.x + left.x, end.y + left.y}, h, h, &p2) ||
                !ApThermal_FirstBoxCrossing(GeomPoint{-left.x, -left.y}, GeomPoint{end.x - left.x, end.y - left.y},
                                            h, h, &p1))
                continue;
            PEGeom channel = ApThermal_GapChannel(p1, p2, h, h, H, H);
            if (KyvexPE_FirstVtx(channel))
                shape = ApThermal_SubtractCut(shape, channel);
            Poly_DeleteGeom(channel);
        }
        return shape;
    };
    std::mt19937 rng(1825);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    struct Row {
        int32_t outer, inner, gap, count;
        double angle;
    };
    // Gaps on the axes, across the corners, overlapping all round, and wider than the hole.
    std::vector<Row> rows = {{1016000, 762000, 127000, 4, 45.0},   {1016000, 762000, 127000, 4, 0.0},
                             {8000, 6000, 9, 360, 45.0},           {1000, 750, 9, 306, 45.0},
                             {1016000, 762000, 800000, 3, 10.0},   {50800000, 38100000, 25400, 180, 45.0},
                             {1016000, 762000, 20000, 7, 33.33},   {2000, 1990, 4, 90, 0.0}};
    for (int n = 0; n < 60; ++n)
        rows.push_back({20 + pick(2000000), 0, 0, 1 + pick(pick(4) == 0 ? 60 : 12), (pick(72000) - 36000) / 100.0});
    for (size_t n = 8; n < rows.size(); ++n) {
        rows[n].inner = 1 + pick(rows[n].outer - 1);
        rows[n].gap = 2 + pick(std::max(1, rows[n].inner / (pick(3) == 0 ? 1 : 8)));
    }
    for (const Row& r : rows) {
        ApThermalSquare ap(r.outer, r.inner, r.angle, r.count, r.gap, 1);
        PEGeom want = oneByOne(r.outer / 2, r.inner / 2, r.gap / 2, ap.GetSpokeAngle(), r.count);
        PEGeom got = ap.GetGeometry();
        const std::string row = std::to_string(r.outer) + " " + std::to_string(r.inner) + " " +
                                std::to_string(r.gap) + " " + std::to_string(r.count) + " " + std::to_string(r.angle);
        ASSERT_EQ(got == nullptr, want == nullptr) << row;
        if (want) {
            PEGeom diff = Poly_Xor(got, want);
            EXPECT_EQ(diff, nullptr) << row;
            Poly_DeleteGeom(diff);
            // The same pieces with the same edges, not only the same area.
            const Outlines a = outlinesOf(want);
            const Outlines b = outlinesOf(got);
            EXPECT_EQ(a.pieces, b.pieces) << row;
            EXPECT_EQ(a.segs.size(), b.segs.size()) << row;
            std::string edge;
            EXPECT_TRUE(everyEdgeMatched(a, b, 0, &edge)) << row << ": one by one " << edge;
            EXPECT_TRUE(everyEdgeMatched(b, a, 0, &edge)) << row << ": in one " << edge;
            cs_POINTREC lo1, hi1, lo2, hi2;
            KyvexPE_GetBounds(got, &lo1, &hi1);
            KyvexPE_GetBounds(want, &lo2, &hi2);
            EXPECT_TRUE(lo1.x == lo2.x && lo1.y == lo2.y && hi1.x == hi2.x && hi1.y == hi2.y) << row;
        }
        Poly_DeleteGeom(want);
    }
}

TEST_F(ApThermalTest, SquareRoundThermalIsASquareWithARoundHoleCutThroughTheCorners)
{
    ApThermalSqRnd a;
    EXPECT_FALSE(solidAt(&a, 0, 0));
    EXPECT_FALSE(solidAt(&a, 370000, 0)) << "inside the round hole";
    EXPECT_TRUE(solidAt(&a, 450000, 0));
    EXPECT_FALSE(solidAt(&a, 300000, 300000)) << "diagonal bar";
    EXPECT_FALSE(solidAt(&a, 450000, 450000));
    EXPECT_TRUE(solidAt(&a, 450000, 200000));
}

TEST_F(ApThermalTest, GrownThermalsFallBackToPlainPadsBelowTheSmallestInnerSize)
{
    struct Row {
        Aperture* source;
        int32_t delta;
        int type;
        int32_t sizeX, sizeY;
    };
    ApThermal plain;
    plain.rotation = 30.0;
    ApThermalRound two(1016000, 762000, 45.0, 2, 127000, 1);
    ApThermalSquare square;
    ApThermalSqRnd sqrnd;
    ApThermalRect rect;
    Row rows[] = {
        {&plain, -650000, kApTypeRound, 366000, 366000},
        {&plain, 127000, kApTypeThermal, 1143000, 889000},
        {&two, 254000, kApTypeThermalRound, 1270000, 1270000},
        {&square, -60 * kMilUnits, kApTypeSquare, 20 * kMilUnits, 20 * kMilUnits},
        {&sqrnd, -650000, kApTypeSquare, 366000, 366000},
        {&rect, -400000, kApTypeRectangle, 616000, 108000},
        {&rect, 127000, kApTypeThermalRect, 1143000, 635000},
    };
    for (const Row& r : rows) {
        Owned grown(Ap_NewGrown(r.source, r.delta));
        ASSERT_NE(grown.ap, nullptr) << r.source->GetType() << " " << r.delta;
        EXPECT_EQ(grown.ap->GetType(), r.type) << r.source->GetType() << " " << r.delta;
        EXPECT_EQ(grown.ap->GetSizeX(), r.sizeX) << r.source->GetType() << " " << r.delta;
        EXPECT_EQ(grown.ap->GetSizeY(), r.sizeY) << r.source->GetType() << " " << r.delta;
        if (r.type == kApTypeRound || r.type == kApTypeSquare || r.type == kApTypeRectangle) {
            EXPECT_DOUBLE_EQ(grown.ap->GetRotation(), 0.0);
        }
    }
    Owned thermal(Ap_NewGrown(&plain, 127000));
    EXPECT_DOUBLE_EQ(thermal.ap->GetRotation(), 30.0);
    Owned round(Ap_NewGrown(&two, 254000));
    const ApThermalRound* r = static_cast<const ApThermalRound*>(round.ap);
    EXPECT_EQ(r->GetSpokeCount(), 2);
    // f = (1,270,000 / 1,016,000 + 1,016,000 / 762,000) / 2 = 1.29166...
    EXPECT_EQ(r->GetGapWidth(), 164041);
}

TEST_F(ApThermalTest, VariantConversions)
{
    Aperture* plain = Ap_NewOfType(kApTypeThermal);
    EXPECT_EQ(plain->ConvertToVariant(0), plain);
    static_cast<ApThermal*>(plain)->innerSize = 635000;
    Aperture* rect = plain->ConvertToVariant(4); // plain is gone
    ASSERT_NE(rect, nullptr);
    ASSERT_EQ(rect->GetType(), kApTypeThermalRect);
    EXPECT_EQ(static_cast<ApThermalRect*>(rect)->GetRingWidth(), (1016000 - 635000) / 2);
    EXPECT_EQ(static_cast<ApThermalRect*>(rect)->GetGapWidth(), (1016000 - 635000) / 2);
    EXPECT_EQ(rect->GetSizeX(), 1016000);
    EXPECT_EQ(rect->GetSizeY(), 635000);

    Aperture* round = rect->ConvertToVariant(1);
    ASSERT_EQ(round->GetType(), kApTypeThermalRound);
    EXPECT_EQ(static_cast<ApThermalRound*>(round)->GetGapWidth(), 190500) << "kept from the rectangle";
    EXPECT_EQ(round->ConvertToVariant(7), nullptr);
    EXPECT_EQ(round->ConvertToVariant(1), round);
    static_cast<ApThermalRound*>(round)->spokeCount = 6;
    static_cast<ApThermalRound*>(round)->spokeStyle = 0;
    round->rotation = 20.0;

    Aperture* square = round->ConvertToVariant(2);
    ASSERT_EQ(square->GetType(), kApTypeThermalSquare);
    const ApThermalRound* s = static_cast<const ApThermalRound*>(square);
    EXPECT_EQ(s->GetSpokeCount(), 6);
    EXPECT_EQ(s->GetSpokeStyle(), 0);
    EXPECT_DOUBLE_EQ(square->GetRotation(), 20.0);

    Aperture* sqrnd = square->ConvertToVariant(3);
    ASSERT_EQ(sqrnd->GetType(), kApTypeThermalSqRnd);
    Aperture* back = sqrnd->ConvertToVariant(0);
    ASSERT_EQ(back->GetType(), kApTypeThermal);
    EXPECT_EQ(back->GetSizeX(), 1016000);
    EXPECT_EQ(back->GetSizeY(), 635000);
    Aperture* fresh = back->ConvertToVariant(1);
    EXPECT_EQ(static_cast<ApThermalRound*>(fresh)->GetSpokeCount(), 4);
    EXPECT_EQ(static_cast<ApThermalRound*>(fresh)->GetGapWidth(), 190500);
    EXPECT_EQ(static_cast<ApThermalRound*>(fresh)->GetSpokeStyle(), 1);
    Ap_Delete(fresh);
}

TEST_F(ApThermalTest, MirrorTurnsTheSpokeAngleOfRoundThermalsAndTheRotationOfTheOthers)
{
    const double mid = (508000 + 381000) / 2.0;
    for (int kind : {0, 1}) {
        ApThermal numbers;
        Ap_Mirror(&numbers, nullptr, kind);
        EXPECT_EQ(numbers.GetSpokeAngle100(), kind == 0 ? -4500 : 13500);
        ApThermal a;
        a.spokeAngle = 3000; // cuts at 30, 120, 210, 300
        EXPECT_TRUE(solidAtPolar(&a, mid, 60));
        Ap_Mirror(&a, nullptr, kind); // cuts at 330, 60, 150, 240 either way
        EXPECT_FALSE(solidAtPolar(&a, mid, 60)) << "the cached geometry follows the spoke angle";
        ApThermalRound r;
        Ap_GetGeometry(&r);
        r.SetSpokeAngle(30.0);
        EXPECT_EQ(r.GetSpokeAngle100(), 3000);
        EXPECT_FALSE(solidAtPolar(&r, mid, 120)) << "a new spoke angle rebuilds the geometry";
        ApThermalSquare s;
        s.rotation = 30.0;
        Ap_Mirror(&s, nullptr, kind);
        EXPECT_EQ(s.GetSpokeAngle100(), 4500);
        EXPECT_DOUBLE_EQ(s.GetRotation(), kind == 1 ? -30.0 : 150.0);
    }
}

TEST_F(ApThermalTest, ScalingAndLoadingCommonSizes)
{
    ApThermalRound round(1016000, 762000, 45.0, 4, 127000, 1);
    Ap_ScaleSizes(nullptr, &round, 50.0);
    EXPECT_EQ(round.outerSize, 508000);
    EXPECT_EQ(round.innerSize, 381000);
    EXPECT_EQ(round.GetGapWidth(), 63500);
    round.gapWidth = 1;
    Ap_ScaleSizes(nullptr, &round, 50.0);
    EXPECT_EQ(round.GetGapWidth(), (254000 - 190500) / 2) << "a gap of 0 follows the ring";

    ApParamDesc table = {};
    table.carrySizeX = 1016000;
    table.carrySizeY = 0;
    table.carryInner = 0;
    table.carryRotation = 10.0;
    ApThermal plain;
    plain.LoadCommonSizes(&table);
    EXPECT_EQ(plain.innerSize, 762000);
    ApThermalRound loaded(2000000, 100000, 45.0, 4, 5, 1);
    loaded.LoadCommonSizes(&table);
    EXPECT_EQ(loaded.innerSize, 762000);
    EXPECT_EQ(loaded.GetGapWidth(), 127000);
    EXPECT_DOUBLE_EQ(loaded.GetRotation(), 10.0);
    ApThermalRect rect;
    rect.LoadCommonSizes(&table);
    EXPECT_EQ(rect.innerSize, 508000);
    EXPECT_EQ(rect.GetGapWidth(), 254000);
    EXPECT_EQ(rect.GetRingWidth(), 101600);
}

TEST_F(ApThermalTest, HitTestsAreGeometric)
{
    Aperture* shapes[] = {Ap_NewOfType(kApTypeThermal), Ap_NewOfType(kApTypeThermalRound),
                          Ap_NewOfType(kApTypeThermalSquare), Ap_NewOfType(kApTypeThermalSqRnd),
                          Ap_NewOfType(kApTypeThermalRect)};
    for (Aperture* ap : shapes) {
        Owned owned(ap);
        int32_t right = ap->GetSizeX() / 2;
        EXPECT_TRUE(Ap_HitTest(ap, right - 1000, -1000, right + 1000, 1000, 0, 0)) << ap->GetType() << " edge";
        EXPECT_TRUE(Ap_HitTest(ap, 5000000 + right - 1000, -1000, 5000000 + right + 1000, 1000, 5000000, 0))
            << ap->GetType() << " placed";
        EXPECT_FALSE(Ap_HitTest(ap, right + 50000, -1000, right + 60000, 1000, 0, 0)) << ap->GetType() << " apart";
        EXPECT_FALSE(Ap_HitTest(ap, -5000000, -5000000, 5000000, 5000000, 0, 0)) << ap->GetType() << " inside box";
    }
}

TEST_F(ApThermalTest, ContactPointLiesOnTheRingBetweenTheFirstCuts)
{
    ApThermal plain;
    GeomPoint p = plain.GetContactPoint(1000, 2000);
    EXPECT_EQ(p.x, 1000 + (1016000 + 762000) / 4);
    EXPECT_EQ(p.y, 2000);
    ApThermalRect rect;
    p = rect.GetContactPoint(0, 0);
    EXPECT_EQ(p.x, 508000 - 63500);
    EXPECT_EQ(p.y, 0);
}

TEST_F(ApThermalTest, ClonesAreEqualAndDoNotShareTheTemplate)
{
    Owned shapes[] = {Owned(Ap_NewOfType(kApTypeThermal)), Owned(Ap_NewOfType(kApTypeThermalRound)),
                      Owned(Ap_NewOfType(kApTypeThermalSquare)), Owned(Ap_NewOfType(kApTypeThermalSqRnd)),
                      Owned(Ap_NewOfType(kApTypeThermalRect))};
    for (Owned& one : shapes) {
        Aperture* ap = one.ap;
        static_cast<ApThermal*>(ap)->templateId = 7;
        Owned copy(Ap_Clone(ap));
        static_cast<ApThermal*>(ap)->templateId = -1;
        ASSERT_NE(copy.ap, nullptr);
        EXPECT_TRUE(Ap_Equals(copy.ap, ap)) << ap->GetType();
        EXPECT_EQ(static_cast<ApThermal*>(copy.ap)->templateId, -1);
        for (Owned& other : shapes) {
            if (other.ap != ap) {
                EXPECT_FALSE(Ap_Equals(other.ap, ap)) << ap->GetType() << " vs " << other.ap->GetType();
            }
        }
    }
}

TEST_F(ApThermalTest, FlashShapesAreTheOuterOutline)
{
    ApThermalRect rect; // 80 x 40 mil
    Ap_SetRotation(&rect, 90.0);
    PEGeom g = rect.NewGeometryAt(1000, 0);
    EXPECT_NE(Poly_PtInPolys(g, 1000 + 200000, 450000), 0) << "turned: 40 mil across x, 80 along y";
    EXPECT_EQ(Poly_PtInPolys(g, 1000 + 300000, 0), 0);
    Poly_DeleteGeom(g);
    ApThermalSqRnd sqrnd;
    g = sqrnd.NewGeometryAt(0, 0);
    EXPECT_NE(Poly_PtInPolys(g, 500000, 500000), 0) << "the full square, hole and cuts left out";
    EXPECT_NE(Poly_PtInPolys(g, 0, 0), 0);
    Poly_DeleteGeom(g);
    ApThermal plain;
    g = plain.NewGeometryAt(0, 0);
    EXPECT_NE(Poly_PtInPolys(g, 0, 0), 0) << "the pad disc";
    EXPECT_EQ(Poly_PtInPolys(g, 400000, 400000), 0);
    Poly_DeleteGeom(g);
}
// A plain thermal's extents come from its outer size when no cut crosses an axis point of the
// disc: the same box as the engine's over sizes, ring widths, spoke angles, rotations and the
// engine's chord deviation, the cuts over or next to the axis points, thin, tiny, inverted and
// huge rings included.
TEST_F(ApThermalTest, PlainThermalExtentsAreTheEnginesBox)
{
    const int32_t outers[] = {2, 1001, 50800, 1016000, 1016001, 12345679, 715000000};
    const double innerRatios[] = {-0.5, 0.0, 0.5, 0.75, 0.99, 1.0};
    const double angles[] = {0.0, 1.0, 7.2, 7.4, 14.5, 29.99, 45.0, 60.0, 89.99, -45.0, 271.5};
    const double rotations[] = {0.0, 44.99};
    const int32_t deviations[] = {KyvexPE_GetDeviation(), 2540};
    int settled = 0;
    int rows = 0;
    for (int32_t deviation : deviations)
    for (int32_t outer : outers)
        for (double ratio : innerRatios)
            for (double angle : angles)
                for (double rotation : rotations) {
                    KyvexPE_SetDeviation(deviation);
                    const int32_t inner = static_cast<int32_t>(ratio * outer);
                    ApThermal fast(outer, inner);
                    fast.SetSpokeAngle(angle);
                    Ap_SetRotation(&fast, rotation);
                    const Box got = fast.GetExtents();
                    settled += fast.geometry == nullptr;
                    ApThermal built(outer, inner);
                    built.SetSpokeAngle(angle);
                    Ap_SetRotation(&built, rotation);
                    const Box want = engineBox(&built);
                    ++rows;
                    ASSERT_TRUE(got.xmin == want.xmin && got.ymax == want.ymax && got.xmax == want.xmax &&
                                got.ymin == want.ymin)
                        << outer << " / " << inner << " at " << angle << " turned " << rotation << ": got "
                        << got.xmin << " " << got.ymin << " " << got.xmax << " " << got.ymax << ", the engine "
                        << want.xmin << " " << want.ymin << " " << want.xmax << " " << want.ymax << " (deviation "
                        << deviation << ")";
                }
    KyvexPE_SetDeviation(deviations[0]);
    EXPECT_GT(settled, rows / 3) << "most rows settle without the engine";
    EXPECT_LT(settled, rows) << "and the cuts over an axis point do not";
}

TEST_F(ApThermalTest, PlainThermalExtentsSettleWithoutTheEngineUnlessACutCrossesAnAxisPoint)
{
    // 80/60 mil: R 508,000, the cuts' half width 63,500, taking 7.18 degrees of the outer circle
    // each side of their middle.
    struct Row {
        double angle;
        bool settled;
    } rows[] = {
        {45.0, true},  // the default: the cuts between the axis points
        {30.0, true},  // 254,000 from the cut's middle
        {7.4, true},   // R sin 7.4 = 65,426: clear by more than twice the engine's deviation (635)
        {7.2, false},  // R sin 7.2 = 63,674: clear, but by less than that
        {7.1, false},  // R sin 7.1 = 62,790: the cut takes the axis point
        {0.0, false},  // the cuts over the axis points
    };
    for (const Row& r : rows) {
        ApThermal a(1016000, 762000);
        a.SetSpokeAngle(r.angle);
        const Box b = a.GetExtents();
        EXPECT_EQ(a.geometry == nullptr, r.settled) << r.angle;
        if (r.settled) {
            EXPECT_TRUE(b.xmin == -508000 && b.ymax == 508000 && b.xmax == 508000 && b.ymin == -508000) << r.angle;
        }
    }
    ApThermal across(1016000, 762000);
    across.SetSpokeAngle(0.0);
    const Box narrow = across.GetExtents();
    EXPECT_LT(narrow.xmax, 505000) << "the cut's edge meets the circle off the axis";
    EXPECT_LT(narrow.ymax, 505000);
    // The rotation turns the cuts with the spoke angle: 22.5 and 22.5 put them between the axis
    // points, 22.5 and -22.5 over them.
    struct Turned {
        double angle, rotation;
        bool settled;
    } turned[] = {{22.5, 22.5, true}, {22.5, -22.5, false}, {-22.5, 22.5, false}};
    for (const Turned& t : turned) {
        ApThermal a(1016000, 762000);
        a.SetSpokeAngle(t.angle);
        Ap_SetRotation(&a, t.rotation);
        EXPECT_EQ(a.geometry == nullptr, t.settled) << t.angle << " turned " << t.rotation;
    }
    // The cuts' half width against twice the deviation: 1,270 settles, 1,269 is the engine's.
    struct Thin {
        int32_t inner;
        bool settled;
    } thin[] = {{1010920, true}, {1010922, false}};
    for (const Thin& t : thin) {
        ApThermal a(1016000, t.inner);
        const Box b = a.GetExtents();
        EXPECT_EQ(a.geometry == nullptr, t.settled) << t.inner;
        ApThermal built(1016000, t.inner);
        const Box want = engineBox(&built);
        EXPECT_TRUE(b.xmin == want.xmin && b.ymax == want.ymax && b.xmax == want.xmax && b.ymin == want.ymin)
            << t.inner;
    }
    ApThermalRound round(1016000, 762000, 0.0, 4, 127000, 1);
    round.GetExtents();
    EXPECT_NE(round.geometry, nullptr) << "the other thermals keep the engine's bounds";
}

bool sameBox(const Box& a, const Box& b)
{
    return a.xmin == b.xmin && a.ymax == b.ymax && a.xmax == b.xmax && a.ymin == b.ymin;
}

std::string boxText(const Box& b)
{
    return std::to_string(b.xmin) + " " + std::to_string(b.ymin) + " " + std::to_string(b.xmax) + " " +
           std::to_string(b.ymax);
}

// One thermal of the round or square family with every field set, built fresh.
struct ThermalCase {
    int type;
    int32_t outer, inner, gap, count;
    double angle, rotation;
    int style;
    int32_t deviation;
};

Aperture* newThermal(const ThermalCase& c)
{
    ApThermal* t = nullptr;
    switch (c.type) {
    case kApTypeThermal:
        t = Ap_Make<ApThermal>(c.outer, c.inner);
        t->SetSpokeAngle(c.angle);
        break;
    case kApTypeThermalRound: t = Ap_Make<ApThermalRound>(c.outer, c.inner, c.angle, c.count, c.gap, c.style); break;
    case kApTypeThermalSquare: t = Ap_Make<ApThermalSquare>(c.outer, c.inner, c.angle, c.count, c.gap, c.style); break;
    default: t = Ap_Make<ApThermalSqRnd>(c.outer, c.inner, c.angle, c.count, c.gap, c.style); break;
    }
    Ap_SetRotation(t, c.rotation);
    return t;
}

std::string caseText(const ThermalCase& c)
{
    return "type " + std::to_string(c.type) + " " + std::to_string(c.outer) + "/" + std::to_string(c.inner) +
           " gap " + std::to_string(c.gap) + " x" + std::to_string(c.count) + " at " + std::to_string(c.angle) +
           " turned " + std::to_string(c.rotation) + " style " + std::to_string(c.style) + " deviation " +
           std::to_string(c.deviation);
}

// The box a thermal gives without building its geometry against the engine's bounds of the
// geometry it builds; true when the box came without the engine.
bool expectEnginesBox(const ThermalCase& c)
{
    const int32_t before = KyvexPE_GetDeviation();
    KyvexPE_SetDeviation(c.deviation);
    Owned fast(newThermal(c));
    const Box got = fast.ap->GetExtents();
    // A geometry cut away whole is null as well: its empty box is the engine's.
    const bool settled = fast.ap->geometry == nullptr && !sameBox(got, Box{0, 0, 0, 0});
    Owned built(newThermal(c));
    const Box want = engineBox(built.ap);
    KyvexPE_SetDeviation(before);
    EXPECT_TRUE(sameBox(got, want)) << caseText(c) << ": got " << boxText(got) << ", the engine " << boxText(want);
    return settled;
}

// Square-round, square, round and plain thermals over sizes from 20 units to the coordinate
// limit, thin and closed rings, narrow and wide gaps, one to 360 spokes, any spoke angle and
// rotation (quarter turns, a hair off them and odd ones) and four chord deviations: each box
// worked out without the engine is the engine's bounds of the built geometry.
TEST_F(ApThermalTest, SquareAndRoundThermalBoxesAreTheEnginesBoxes)
{
    std::mt19937 rng(2027);
    auto unit = [&rng] { return rng() / 4294967296.0; };
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    const int types[4] = {kApTypeThermalSqRnd, kApTypeThermalSquare, kApTypeThermalRound, kApTypeThermal};
    const double turns[] = {0.0, 90.0, 180.0, 270.0, -90.0, 450.0, 0.0005, 89.9995, 90.002, 45.0, 30.0, -135.0};
    const int32_t deviations[4] = {KyvexPE_GetDeviation(), 2540, 1, 16};
    int settled[4] = {0, 0, 0, 0};
    int rows[4] = {0, 0, 0, 0};
    for (int n = 0; n < 3200; ++n) {
        ThermalCase c{};
        const int kind = n % 4;
        c.type = types[kind];
        c.outer = static_cast<int32_t>(std::exp(std::log(20.0) + unit() * (std::log(7.1e8) - std::log(20.0))));
        const double ratios[] = {unit(), 0.999, 0.0, 0.5, 0.9};
        c.inner = static_cast<int32_t>(c.outer * ratios[pick(5)]);
        const double gaps[] = {unit() * 0.5, unit() * 0.05, 0.0, 0.3};
        c.gap = static_cast<int32_t>(c.outer * gaps[pick(4)]) + (pick(4) == 0 ? pick(3000) : 0);
        c.count = pick(12) == 0 ? 1 + pick(60) : 1 + pick(8);
        c.angle = pick(3) == 0 ? 45.0 * pick(8) : (pick(72000) - 36000) / 100.0;
        c.rotation = pick(2) == 0 ? turns[pick(12)] : unit() * 720.0 - 360.0;
        c.style = c.type == kApTypeThermalSqRnd ? 1 : pick(2);
        c.deviation = deviations[pick(6) == 0 ? 1 + pick(3) : 0];
        settled[kind] += expectEnginesBox(c);
        ++rows[kind];
        if (HasFailure())
            return;
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_GT(settled[k], rows[k] / 8) << "type " << types[k] << ": many boxes come without the engine";
        EXPECT_LT(settled[k], rows[k]) << "type " << types[k] << ": and the cases near a cut do not";
    }
}

// The edges of those boxes: the cases that must go to the engine (a corner or axis point under a
// cut, a ring or gap thinner than twice the deviation, a hole reaching the side), and those next
// to them that need not, all with the engine's box.
TEST_F(ApThermalTest, SquareAndRoundThermalBoxEdges)
{
    const int32_t dev = KyvexPE_GetDeviation();
    struct Row {
        ThermalCase c;
        bool settled;
        const char* why;
    } rows[] = {
        // 80 mil square with a 60 mil hole, 20 mil gaps at 45 degrees: the corners are cut, the
        // middles of the sides are not.
        {{kApTypeThermalSqRnd, 1016000, 762000, 254000, 4, 45.0, 0.0, 1, dev}, true, "the sides' middles"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 254000, 4, 0.0, 0.0, 1, dev}, true, "the corners"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 254000, 4, 45.0, 90.0, 1, dev}, true, "a quarter turn"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 254000, 4, 45.0, 30.0, 1, dev}, false, "turned: the corners cut"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 254000, 4, 0.0, 30.0, 1, dev}, true, "turned: the corners kept"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 254000, 4, 0.0, 0.0005, 1, dev}, true, "below the angle tolerance"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 254000, 4, 45.0, 0.0015, 1, dev}, false, "a hair turned, corners cut"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 254000, 4, 0.0, 0.0015, 1, dev}, true, "a hair turned, corners kept"},
        // 180 spokes of 20 mil cut it away whole; 24 of 2 mil at 15 degrees cover the middles of
        // the sides, and their corners too turned by 7.5.
        {{kApTypeThermalSqRnd, 1016000, 762000, 254000, 180, 0.0, 0.0, 1, dev}, false, "nothing left"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 25400, 24, 0.0, 0.0, 1, dev}, true, "gaps between the cuts"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 254000, 24, 0.0, 0.0, 1, dev}, false, "the sides all cut"},
        // A gap nearly as wide as the square: the cut at 0 degrees takes the side x = H when
        // its edges pass within 4 units of the corners (the straight edges' margin), not 5.
        {{kApTypeThermalSqRnd, 1016000, 0, 1016000 - 6, 1, 0.0, 0.0, 1, dev}, false, "corner in the margin"},
        {{kApTypeThermalSqRnd, 1016000, 0, 1016000 - 10, 1, 0.0, 0.0, 1, dev}, true, "corner beyond it"},
        // The hole is cut on chords: it keeps twice the deviation and 2 from the sides.
        {{kApTypeThermalSqRnd, 1016000, 1016000 - 2, 254000, 4, 45.0, 0.0, 1, dev}, false, "a hole at the side"},
        {{kApTypeThermalSqRnd, 1016000, 1016000 - 2 * (2 * dev + 2), 254000, 4, 45.0, 0.0, 1, dev}, false,
         "a hole within the margin"},
        {{kApTypeThermalSqRnd, 1016000, 1016000 - 2 * (2 * dev + 3), 254000, 4, 45.0, 0.0, 1, dev}, true,
         "a hole past it"},
        // Straight cuts need no chord margin: a gap of 2 units is as exact as a wide one.
        {{kApTypeThermalSqRnd, 1016000, 762000, 2, 4, 45.0, 0.0, 1, dev}, true, "a gap that thin"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 2, 4, 0.0, 0.0, 1, dev}, true, "thin gaps over the sides' middles"},
        {{kApTypeThermalSqRnd, 40, 0, 4, 4, 0.0, 0.0, 1, dev}, true, "a square of 40 units"},
        {{kApTypeThermalSqRnd, 40, 0, 30, 4, 45.0, 0.0, 1, dev}, false, "its sides cut whole"},
        {{kApTypeThermalSqRnd, 30, 0, 4, 4, 0.0, 0.0, 1, dev}, false, "below 16 units a side: the engine"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 0, 4, 0.0, 17.0, 1, dev}, true, "no gap"},
        {{kApTypeThermalSqRnd, 715000000 - 1, 500000000, 100000000, 4, 45.0, 0.0, 1, dev}, true, "at the limit"},
        {{kApTypeThermalSqRnd, 700000000, 500000000, 100000000, 4, 45.0, 0.0, 1, dev}, true, "far sizes"},
        {{kApTypeThermalSquare, 1016000, 762000, 254000, 4, 45.0, 0.0, 0, dev}, true, "square, straight cuts"},
        // The square thermal's gap channels run square to the sides on the grid: the middles of
        // the sides when they cut the corners, the corners when they cut the middles; none when
        // they take all four sides, or the corners of a turned square.
        {{kApTypeThermalSquare, 1016000, 762000, 254000, 4, 45.0, 0.0, 1, dev}, true, "square, channels"},
        {{kApTypeThermalSquare, 1016000, 762000, 254000, 4, 45.0, 30.0, 1, dev}, false, "channels, turned"},
        {{kApTypeThermalSquare, 1016000, 762000, 254000, 4, 0.0, 30.0, 1, dev}, true, "channels, corners kept"},
        {{kApTypeThermalSquare, 1016000, 762000, 254000, 4, 45.0, 90.0, 1, dev}, true, "channels, quarter turn"},
        {{kApTypeThermalSquare, 8000, 6000, 9, 360, 45.0, 0.0, 1, dev}, true, "360 channels between them"},
        {{kApTypeThermalSquare, 8000, 6000, 9, 360, 45.0, -3.0, 1, dev}, false, "turned, corners taken"},
        {{kApTypeThermalSquare, 8000, 6000, 200, 360, 45.0, 0.0, 1, dev}, false, "360 channels meet"},
        {{kApTypeThermalSquare, 1016000, 762000, 700000, 8, 0.0, 0.0, 1, dev}, false, "sides all taken"},
        {{kApTypeThermalSquare, 1016000, 762000, 700000, 4, 0.0, 0.0, 1, dev}, true, "corners left"},
        {{kApTypeThermalSquare, 1016000, 762000, 2, 4, 0.0, 0.0, 1, dev}, true, "channels of 2 units"},
        {{kApTypeThermalSquare, 1016000, 1016000 - 2, 254000, 4, 45.0, 0.0, 1, dev}, true, "a ring of 1 unit"},
        {{kApTypeThermalSquare, 30, 20, 4, 4, 0.0, 0.0, 1, dev}, false, "below 16 units a side"},
        // Round: the cuts of 20 mil take 14.4 degrees of the 80 mil circle each side of their
        // middle; at 45 degrees the axis points are clear, at 10 and at 0 they are not.
        {{kApTypeThermalRound, 1016000, 762000, 254000, 4, 45.0, 0.0, 1, dev}, true, "round, cuts between"},
        {{kApTypeThermalRound, 1016000, 762000, 254000, 4, 10.0, 0.0, 1, dev}, false, "round, cut over"},
        {{kApTypeThermalRound, 1016000, 762000, 254000, 4, 20.0, 0.0, 1, dev}, true, "round, cut beside"},
        {{kApTypeThermalRound, 1016000, 762000, 254000, 4, 20.0, -20.0, 1, dev}, false, "the rotation turns the cuts"},
        {{kApTypeThermalRound, 1016000, 762000, 254000, 4, 20.0, -40.0, 1, dev}, true, "and off them again"},
        {{kApTypeThermalRound, 1016000, 762000, 254000, 1, 180.0, 0.0, 1, dev}, false, "one cut over (-1, 0)"},
        {{kApTypeThermalRound, 1016000, 762000, 254000, 1, 200.0, 0.0, 1, dev}, true, "one cut beside it"},
        {{kApTypeThermalRound, 1016000, 1016000 - 2 * (2 * dev), 254000, 4, 45.0, 0.0, 1, dev}, false, "thin ring"},
        {{kApTypeThermalRound, 1016000, 762000, 254000, 4, 45.0, 0.0, 0, dev}, false, "round-ended arcs"},
        // The arcs between the cuts must hold two chords to come back as arcs: a plain thermal of
        // 25,055 units with cuts of half its radius leaves arcs of 30 degrees, less than one chord
        // of its deviation (36), and its axis points are lost with them.
        {{kApTypeThermal, 25055, 0, 0, 4, 45.0, 90.0, 0, dev}, false, "arcs shorter than two chords"},
        {{kApTypeThermal, 25055, 0, 0, 4, 45.0, 90.0, 0, 16}, true, "the same at a deviation of 16"},
        {{kApTypeThermalRound, 50800, 38100, 25400, 4, 45.0, 0.0, 1, dev}, false, "a small round thermal"},
        {{kApTypeThermalRound, 50800, 38100, 25400, 4, 45.0, 0.0, 1, 16}, true, "at a fine deviation"},
        // Chords of a deviation below 16 units stand on the grid's rounding: the engine's.
        {{kApTypeThermalRound, 22180, 11090, 561, 5, 315.0, -155.160582, 1, 1}, false, "a deviation of 1"},
        {{kApTypeThermalRound, 22180, 11090, 561, 5, 315.0, -155.160582, 1, 15}, false, "of 15"},
        {{kApTypeThermal, 1016000, 762000, 0, 4, 45.0, 0.0, 0, 1}, false, "the plain thermal at 1"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(expectEnginesBox(r.c), r.settled) << r.why << ": " << caseText(r.c);
    }
}

// Square thermals of one to four gap channels, wide and narrow, at any spoke angle: few channels
// take one side and not the one across from it, or one corner and not the others, so each side
// and corner of the box must be told from its own channels. Upright, a quarter turn, and turned.
TEST_F(ApThermalTest, SquareThermalsOfFewGapChannelsHaveTheEnginesBoxes)
{
    std::mt19937 rng(1826);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    const double turns[4] = {0.0, 90.0, 30.0, -3.0};
    int settled = 0;
    for (int n = 0; n < 240; ++n) {
        ThermalCase c{};
        c.type = kApTypeThermalSquare;
        c.outer = 1016000;
        c.inner = 100000 + pick(900000);
        c.gap = 2 + pick(c.inner + c.inner / 4);
        c.count = 1 + pick(4);
        c.angle = pick(2) == 0 ? 45.0 * pick(8) : pick(36000) / 100.0;
        c.rotation = turns[pick(4)];
        c.style = 1;
        c.deviation = KyvexPE_GetDeviation();
        settled += expectEnginesBox(c);
        if (HasFailure())
            return;
    }
    EXPECT_GT(settled, 60);
}

// Whether the thermal's sizes tell that its cuts leave nothing: the bars' reach from the centre
// (the outer circle, the square's corners) covered, on a circle of more than a few chords.
bool cutAwayBySizes(const ThermalCase& c)
{
    const int32_t half = c.outer / 2;
    if (half < 4 * (2 * int64_t{c.deviation} + 2) || (c.type != kApTypeThermalRound && half < 16))
        return false;
    const double reach = c.type == kApTypeThermalRound ? half : half * M_SQRT2;
    const double first = c.angle + (c.type == kApTypeThermalRound ? c.rotation : 0.0);
    return ApThermal_BarsCoverDisc(reach, c.gap / 2, first, c.count);
}

// True when the box came as the zero box of a shape cut away whole without building anything;
// it is the engine's bounds of the built geometry in every case.
bool cutAwayWithoutTheEngine(const ThermalCase& c)
{
    const int32_t before = KyvexPE_GetDeviation();
    KyvexPE_SetDeviation(c.deviation);
    const bool bySizes = cutAwayBySizes(c);
    Owned fast(newThermal(c));
    const Box got = fast.ap->GetExtents();
    const bool settled = bySizes && fast.ap->geometry == nullptr && sameBox(got, Box{0, 0, 0, 0});
    Owned built(newThermal(c));
    const Box want = engineBox(built.ap);
    KyvexPE_SetDeviation(before);
    EXPECT_TRUE(sameBox(got, want)) << caseText(c) << ": got " << boxText(got) << ", the engine " << boxText(want);
    return settled;
}

// Straight cuts so many or so wide that they meet all round: square-round, square (straight
// bars) and round thermals with gaps from a little under to a little over the width at which
// neighbouring cuts meet at the farthest point of the shape (the outer circle, the square's
// corners), at any spoke angle, rotation and deviation: where the sizes tell the shape is cut
// away, the engine's geometry is empty too, and the box is the engine's everywhere.
TEST_F(ApThermalTest, ThermalsCutAwayWholeAreEmptyWithoutTheEngine)
{
    std::mt19937 rng(1731);
    auto unit = [&rng] { return rng() / 4294967296.0; };
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    const int types[3] = {kApTypeThermalSqRnd, kApTypeThermalSquare, kApTypeThermalRound};
    const int32_t deviations[3] = {KyvexPE_GetDeviation(), 16, 2540};
    int settled[3] = {0, 0, 0};
    int rows[3] = {0, 0, 0};
    for (int n = 0; n < 240; ++n) {
        ThermalCase c{};
        const int kind = n % 3;
        c.type = types[kind];
        c.outer = static_cast<int32_t>(std::exp(std::log(40.0) + unit() * (std::log(7.1e8) - std::log(40.0))));
        c.inner = static_cast<int32_t>(c.outer * (pick(3) == 0 ? 0.0 : 0.2 + 0.79 * unit()));
        c.count = pick(8) == 0 ? 300 + pick(61) : 2 + pick(24);
        // The half gap at which the cuts meet at the farthest point: reach x sin(step / 2).
        const double reach = (c.outer / 2) * (c.type == kApTypeThermalRound ? 1.0 : M_SQRT2);
        const double meet = reach * std::sin(M_PI / c.count);
        const double near = pick(2) == 0 ? 0.9 + 0.2 * unit() : 0.99 + 0.02 * unit();
        c.gap = static_cast<int32_t>(std::min(7.1e8, 2.0 * meet * near + pick(9) - 4));
        c.angle = pick(3) == 0 ? 45.0 * pick(8) : (pick(72000) - 36000) / 100.0;
        c.rotation = pick(2) == 0 ? 90.0 * pick(4) : unit() * 720.0 - 360.0;
        c.style = c.type == kApTypeThermalSquare ? 0 : 1;
        c.deviation = deviations[pick(4) == 0 ? 1 + pick(2) : 0];
        settled[kind] += cutAwayWithoutTheEngine(c);
        ++rows[kind];
        if (HasFailure())
            return;
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(settled[k], rows[k] / 5) << "type " << types[k] << ": many come empty without the engine";
        EXPECT_LT(settled[k], rows[k]) << "type " << types[k] << ": and those with something left do not";
    }
}

// The edge of it: 4 cuts meet at the outer circle of radius R when their half width reaches
// R sin 45 degrees (the square's corners at R sqrt 2 for the square ones), and the test keeps
// two units either way; 360 cuts at the cap are as many as 400; the last opening of a count
// beyond the cap is wider than the step; a small ring of few chords stays the engine's.
TEST_F(ApThermalTest, ThermalsCutAwayWholeEdges)
{
    const int32_t dev = KyvexPE_GetDeviation();
    const int32_t R = 508000;
    const int32_t meet = static_cast<int32_t>(std::ceil((R + 2) * std::sqrt(0.5))) + 2; // half gap
    struct Row {
        ThermalCase c;
        bool empty;
        const char* why;
    } rows[] = {
        {{kApTypeThermalRound, 2 * R, R, 2 * meet + 2, 4, 45.0, 0.0, 1, dev}, true, "round: the cuts meet"},
        {{kApTypeThermalRound, 2 * R, R, 2 * meet - 2, 4, 45.0, 0.0, 1, dev}, false, "round: within the margin"},
        {{kApTypeThermalRound, 2 * R, R, 2 * meet - 40, 4, 45.0, 0.0, 1, dev}, false, "round: something left"},
        {{kApTypeThermalRound, 2 * R, R, 2 * meet + 2, 4, 17.0, 33.0, 1, dev}, true, "any angle and rotation"},
        {{kApTypeThermalRound, 2 * R, R, 2 * R + 100, 1, 0.0, 0.0, 1, dev}, false, "one cut leaves half"},
        {{kApTypeThermalRound, 2 * R, R, 2 * R + 100, 2, 0.0, 0.0, 1, dev}, false, "two leave the edge between"},
        {{kApTypeThermalRound, 2 * R, R, 2 * R + 100, 3, 0.0, 0.0, 1, dev}, true, "three cuts wider than the disc"},
        {{kApTypeThermalSqRnd, 2 * R, R, 2 * meet + 2, 4, 45.0, 0.0, 1, dev}, false, "square: the corners stay"},
        {{kApTypeThermalSqRnd, 2 * R, R, 2 * (R + 6), 4, 0.0, 0.0, 1, dev}, true, "square: they meet at them"},
        {{kApTypeThermalSquare, 2 * R, R, 2 * (R + 6), 4, 0.0, 30.0, 0, dev}, true, "square frame, turned"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 12000, 360, 0.0, 0.0, 1, dev}, false, "360 narrow cuts"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 12000, 400, 0.0, 0.0, 1, dev}, false, "400: held at 360"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 14000, 360, 0.0, 0.0, 1, dev}, true, "360 cuts that meet"},
        {{kApTypeThermalSqRnd, 1016000, 762000, 14000, 720, 0.0, 0.0, 1, dev}, false, "720: half the turn open"},
        {{kApTypeThermalRound, 2 * R, R, 0, 4, 45.0, 0.0, 1, dev}, false, "no gap"},
        {{kApTypeThermalRound, 228, 227, 1645, 7, 0.0, 173.167857, 1, 635}, false, "a ring of few chords"},
        {{kApTypeThermalRound, 228, 227, 1645, 7, 0.0, 173.167857, 1, 10}, true, "at a fine deviation"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(cutAwayWithoutTheEngine(r.c), r.empty) << r.why << ": " << caseText(r.c);
    }
    // The square box worked out from the sizes: the zero box for bars that meet all round, none
    // for bars just apart, a square of a few chords or one past half the range.
    struct SquareRow {
        int32_t H, g, count;
        bool settled;
    } squares[] = {
        {R, R + 6, 4, true}, {R, R - 6, 4, false}, {kGeomLimit / 2, kGeomLimit / 2 + 6, 4, true},
        {kGeomLimit / 2 + 1, kGeomLimit / 2 + 6, 4, false}, {4 * (2 * dev + 2) - 1, 8 * dev, 8, false},
    };
    for (const SquareRow& q : squares) {
        Box box = {1, 2, 3, 4};
        const bool zero = ApThermal_StraightCutSquareBox(q.H, q.H / 2, q.g, 0.0, q.count, 0.0, &box) &&
                          sameBox(box, Box{0, 0, 0, 0});
        EXPECT_EQ(zero, q.settled) << q.H << " " << q.g << ": " << boxText(box);
    }
    // Gap channels (spoke style 1) wider than the hole make no cut: the square's own box, without
    // the engine.
    const ThermalCase channels = {kApTypeThermalSquare, 2 * R, R, 2 * (R + 6), 4, 0.0, 0.0, 1, dev};
    EXPECT_TRUE(expectEnginesBox(channels));
}
} // namespace
