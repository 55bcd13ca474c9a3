// Regions: the chains a box, circle, point or polyline band is built of, and the crossing lists of
// the sweep query against a plain check of every geometry's distance to the band, on random
// geometry with arcs and circles and on KiCad's copper of a demo board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geodra/sas/sas_region.h"
#include "sas_region_support.h"

namespace {

// The band as a plain shape: a box grown by r (round corners), a disc, or a set of segments (a
// band of one chain, met within 2 units).
struct Shape {
    enum Kind { kBox, kDisc, kSegments } kind = kBox;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0;
    std::vector<std::pair<SYS_Point, SYS_Point>> segments;

    // Signed distance (negative inside) of a point to the shape.
    double Dist(double px, double py) const
    {
        if (kind == kDisc) return std::hypot(px - x1, py - y1) - r;
        if (kind == kBox) {
            const double dx = std::max(x1 - px, px - x2), dy = std::max(y1 - py, py - y2);
            const double out = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
            return out + std::min(std::max(dx, dy), 0.0) - r;
        }
        double best = 1e300;
        for (const auto& [a, b] : segments) {
            const double vx = double(b.x) - a.x, vy = double(b.y) - a.y, vv = vx * vx + vy * vy;
            double t = vv > 0 ? ((px - a.x) * vx + (py - a.y) * vy) / vv : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(px - (a.x + t * vx), py - (a.y + t * vy)));
        }
        return best - r;
    }
};

// The least signed distance along a curve (straight, or an arc of sweep about (cx, cy) from angle
// a0 with radius R): a ternary search over short stretches, on which the distance is convex.
template <class F> double MinAlong(F point, int stretches)
{
    double best = 1e300;
    for (int k = 0; k < stretches; ++k) {
        double lo = double(k) / stretches, hi = double(k + 1) / stretches;
        for (int it = 0; it < 60; ++it) {
            const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (point(m1) < point(m2))
                hi = m2;
            else
                lo = m1;
        }
        best = std::min({best, point(lo), point(double(k) / stretches), point(double(k + 1) / stretches)});
    }
    return best;
}

double GeomDist(const SasGeom& g, const Shape& s)
{
    if (g.kind == SasGeom::kCircle) {
        const double R = std::abs(g.radius);
        return MinAlong([&](double t) { return s.Dist(g.centre.x + R * std::cos(2 * kRegionPi * t), g.centre.y + R * std::sin(2 * kRegionPi * t)); }, 64);
    }
    double best = 1e300;
    if (g.corners.size() == 1) return s.Dist(g.corners[0].p.x, g.corners[0].p.y);
    for (size_t i = 0; i + 1 < g.corners.size(); ++i) {
        const SasCorner& c = g.corners[i];
        const SYS_Point a = c.p, b = g.corners[i + 1].p;
        if (c.radius == 0) {
            best = std::min(best, MinAlong([&](double t) { return s.Dist(a.x + t * (double(b.x) - a.x), a.y + t * (double(b.y) - a.y)); }, 1));
            continue;
        }
        const double R = std::hypot(double(a.x) - c.centre.x, double(a.y) - c.centre.y);
        const double t0 = std::atan2(double(a.y) - c.centre.y, double(a.x) - c.centre.x);
        const double t1 = std::atan2(double(b.y) - c.centre.y, double(b.x) - c.centre.x);
        double sweep = c.radius > 0 ? std::fmod(t1 - t0 + 4 * kRegionPi, 2 * kRegionPi) : -std::fmod(t0 - t1 + 4 * kRegionPi, 2 * kRegionPi);
        best = std::min(best, MinAlong([&](double t) {
            return s.Dist(c.centre.x + R * std::cos(t0 + t * sweep), c.centre.y + R * std::sin(t0 + t * sweep));
        }, 64));
    }
    return best;
}

struct Verdicts {
    std::set<int32_t> in, out;
    int unsure = 0;
};

// A geometry whose curve passes 8 units or more inside the shape meets it, one that stays 8 units
// or more away does not; the ones between are left out (the query's tolerances are 2 and 4).
Verdicts PlainCheck(const std::vector<SasGeom>& geoms, const Shape& s, double margin = 8.0)
{
    Verdicts v;
    for (size_t i = 0; i < geoms.size(); ++i) {
        const double d = GeomDist(geoms[i], s);
        const bool curve = s.kind == Shape::kSegments && s.r == 0;
        if (curve ? d < 0.01 : d < -margin)
            v.in.insert(int32_t(i));
        else if (d > margin)
            v.out.insert(int32_t(i));
        else
            ++v.unsure;
    }
    return v;
}

std::set<int32_t> Listed(MultiRegion& m)
{
    std::set<int32_t> got;
    for (NodeList* n = m.GetFirstItem(); n; n = m.GetNextItem()) {
        EXPECT_TRUE(got.insert(n->geom).second) << "geometry " << n->geom << " listed twice";
    }
    return got;
}

void ExpectAgrees(MultiRegion& m, const Verdicts& v, const std::string& what)
{
    const std::set<int32_t> got = Listed(m);
    for (int32_t g : v.in) EXPECT_TRUE(got.count(g)) << what << ": geometry " << g << " meets the band but is not listed";
    for (int32_t g : v.out) EXPECT_FALSE(got.count(g)) << what << ": geometry " << g << " is listed but lies apart";
}

Shape BoxShape(SYS_Point a, SYS_Point b, int32_t r)
{
    Shape s;
    s.x1 = std::min(a.x, b.x);
    s.x2 = std::max(a.x, b.x);
    s.y1 = std::min(a.y, b.y);
    s.y2 = std::max(a.y, b.y);
    s.r = r;
    return s;
}

Shape DiscShape(SYS_Point c, int32_t r)
{
    Shape s;
    s.kind = Shape::kDisc;
    s.x1 = c.x;
    s.y1 = c.y;
    s.r = r;
    return s;
}

// Random bands over the geometry's extent, each checked against the plain distance check.
void CheckRandomBands(const std::vector<SasGeom>& geoms, const SYS_Box& extent, std::mt19937& rng, int bands,
                      const std::string& what)
{
    SAS_Scan scan;
    ASSERT_GT(scan.Load(geoms), 0);
    ASSERT_TRUE(scan.HasListData());
    MultiRegion multi;
    ASSERT_EQ(multi.AddScan(&scan), 1);
    const int w = extent.x1 - extent.x0, h = extent.y1 - extent.y0;
    std::uniform_int_distribution<int> fx(extent.x0, extent.x1), fy(extent.y0, extent.y1);
    std::uniform_int_distribution<int> span(std::max(w, h) / 40, std::max(w, h) / 6);
    int unsure = 0, listed = 0, total = 0;
    for (int k = 0; k < bands; ++k) {
        const SYS_Point a(fx(rng), fy(rng));
        const SYS_Point b(a.x + span(rng), a.y + span(rng));
        const int32_t r = int32_t(span(rng) / 4);
        Shape shape;
        switch (k % 5) {
        case 0: multi.SetBoxRegion(a, b, 0), shape = BoxShape(a, b, 0); break;
        case 1: multi.SetBoxRegion(a, b, r), shape = BoxShape(a, b, r); break;
        case 2: multi.SetCircleRegion(a, r * 2), shape = DiscShape(a, r * 2); break;
        case 4: { // the points within r of a zigzag
            SasGeom zig;
            const std::vector<SYS_Point> pts{a, SYS_Point(a.x + (b.x - a.x) / 2, b.y), b};
            for (const SYS_Point& p : pts) zig.corners.push_back({p, {}, 0, false});
            multi.SetMonoRegion(&zig, r, 1);
            shape.kind = Shape::kSegments;
            shape.r = r;
            shape.segments = {{pts[0], pts[1]}, {pts[1], pts[2]}};
            break;
        }
        default: {
            multi.SetCircleRegion(a, -r * 2);
            shape.kind = Shape::kSegments;
            shape.segments.push_back({SYS_Point(a.x - r * 2, a.y), SYS_Point(a.x + r * 2, a.y)});
            break;
        }
        }
        const int n = multi.Cross();
        const Verdicts v = PlainCheck(geoms, shape);
        ExpectAgrees(multi, v, what + " band " + std::to_string(k));
        for (NodeList* item = multi.GetFirstItem(); item; item = multi.GetNextItem())
            EXPECT_EQ(multi.Region().Marks(&scan, item->geom) & SAS_Reg::kQueryMarks, 0u) << "marks left after the query";
        unsure += v.unsure;
        listed += n;
        total += int(geoms.size());
        multi.DelOut();
    }
    EXPECT_GT(listed, bands) << what << ": the bands met almost nothing; the check proves little";
    EXPECT_LT(unsure * 50, total) << what << ": too many geometries too near a band's edge to judge";
}

TEST(SasRegion, BoxOfRadiusZeroHasNoWallsAndBothChainsJoinItsCorners)
{
    SAS_Reg reg;
    BoxToReg(SYS_Point(100, 50), SYS_Point(0, 0), 0, reg);
    EXPECT_EQ(reg.LeftWall(), nullptr);
    EXPECT_EQ(reg.RightWall(), nullptr);
    ASSERT_TRUE(reg.Dn() && reg.Up());
    EXPECT_EQ(reg.Dn()->GetStartPoint(), SYS_Point(0, 0));
    EXPECT_EQ(reg.Up()->GetStartPoint(), SYS_Point(0, 0));
    EXPECT_EQ(Bnd_SegArr::Last(reg.Dn())->GetEndPoint(), SYS_Point(100, 50));
    EXPECT_EQ(Bnd_SegArr::Last(reg.Up())->GetEndPoint(), SYS_Point(100, 50));
    EXPECT_EQ(reg.LowerLeft(), SYS_Point(0, -4));
    EXPECT_EQ(reg.UpperRight(), SYS_Point(96, 50));
}

TEST(SasRegion, RoundBoxChainsRunArcEdgeArcEdge)
{
    SAS_Reg reg;
    BoxToReg(SYS_Point(0, 0), SYS_Point(100, 50), 10, reg);
    std::vector<int> dn, up;
    for (Bnd_Seg* s = reg.Dn(); s; s = s->next) dn.push_back(s->kind);
    for (Bnd_Seg* s = reg.Up(); s; s = s->next) up.push_back(s->kind);
    EXPECT_EQ(dn, (std::vector<int>{GeomSeg::kArc, GeomSeg::kLine, GeomSeg::kArc, GeomSeg::kVertical}));
    EXPECT_EQ(up, (std::vector<int>{GeomSeg::kVertical, GeomSeg::kArc, GeomSeg::kLine, GeomSeg::kArc}));
    EXPECT_EQ(reg.Dn()->low, -14); // the corner arc reaches y1 - r, less the tolerance
    EXPECT_EQ(reg.LowerLeft(), SYS_Point(-10, -14));
    EXPECT_EQ(reg.UpperRight(), SYS_Point(106, 60));
}

TEST(SasRegion, PointOfRadiusZeroIsOneSegmentOfLengthZeroWithoutUpperChain)
{
    SAS_Reg reg;
    reg.Initiate(SYS_Point(7, 9), 0);
    ASSERT_NE(reg.Dn(), nullptr);
    EXPECT_EQ(reg.Dn()->next, nullptr);
    EXPECT_EQ(reg.Dn()->GetStartPoint(), reg.Dn()->GetEndPoint());
    EXPECT_EQ(reg.Up(), nullptr);
}

TEST(SasRegion, ChainsOfOneStartShareItAndOtherStartsGetAWallOrAHead)
{
    struct Row {
        SYS_Point dnStart, upStart;
        bool wall;            // a vertical left wall (it leads the upper chain)
        SYS_Point sharedHead; // where both chains start afterwards
    } rows[] = {
        {{0, 0}, {0, 0}, false, {0, 0}},
        {{0, 0}, {0, 20}, true, {0, 0}},
        {{0, 0}, {-10, 20}, false, {-10, 20}}, // the closing segment leads the lower chain
        {{5, 0}, {0, 20}, false, {0, 20}},
        {{0, 0}, {5, 20}, false, {0, 0}}, // it leads the upper chain
    };
    for (const Row& row : rows) {
        SAS_Reg reg;
        Bnd_Seg* dn = reg.Pool().NewSeg();
        dn->Set(row.dnStart, SYS_Point(100, 0));
        Bnd_Seg* up = reg.Pool().NewSeg();
        up->Set(row.upStart, SYS_Point(100, 30));
        reg.UpdBound(up, dn);
        EXPECT_EQ(reg.LeftWall() != nullptr, row.wall) << row.upStart.x << "," << row.upStart.y;
        EXPECT_EQ(reg.Dn()->GetStartPoint(), row.sharedHead);
        EXPECT_EQ(reg.Up()->GetStartPoint(), row.sharedHead);
        if (row.wall) {
            EXPECT_EQ(reg.Up(), reg.LeftWall());
        }
        EXPECT_NE(reg.RightWall(), nullptr); // (100, 0) to (100, 30)
    }
}

TEST(SasRegion, SecondSliderOverTheSameScanIsRefused)
{
    SAS_Scan scan;
    scan.Load({RegionPolygon({{0, 0}, {100, 0}, {100, 100}})});
    SAS_YSlider a, b;
    a.Init(&scan);
    b.Init(&scan);
    MultiRegion m;
    EXPECT_EQ(m.AddSlider(&a), 1);
    EXPECT_EQ(m.AddSlider(&b), 0);
    EXPECT_EQ(m.AddScan(&scan), 0);
    EXPECT_EQ(m.AddScan(nullptr), 0);
    EXPECT_EQ(m.SliderCount(), 1);
}

TEST(SasRegion, GeometryWrittenTwiceIsListedOnceAndCountedTwice)
{
    SAS_Scan scan;
    scan.Load({RegionPolygon({{0, 0}, {100, 0}, {100, 100}})});
    SAS_Reg reg;
    reg.WriteNode(&scan, 0);
    reg.WriteNode(&scan, 0);
    EXPECT_EQ(reg.WrittenCount(), 2);
    ASSERT_NE(reg.CrossList(), nullptr);
    EXPECT_EQ(reg.CrossList()->next, nullptr);
    EXPECT_EQ(reg.Marks(&scan, 0), uint32_t(SAS_Reg::kListed | SAS_Reg::kCrosses));
    reg.CloseOut();
    EXPECT_EQ(reg.Marks(&scan, 0), 0u);
}

// Geometry just inside, on, and just outside a box's left and right edges: the query's tolerance
// is 2 units, on the sweep line at the band's left end as for the pieces entering it.
TEST(SasRegion, GeometryWithinTwoUnitsOfTheBandMeetsIt)
{
    struct Row {
        int32_t gap; // how far the segment lies outside the box
        bool listed;
    } rows[] = {{-1, true}, {0, true}, {2, true}, {3, false}, {40, false}};
    for (bool right : {false, true}) {
        for (const Row& row : rows) {
            const int32_t x = right ? 1000 + row.gap : -row.gap - 500;
            SAS_Scan scan;
            scan.Load({SasGeom::Segment(SYS_Point(x, 200), SYS_Point(x + 500, 700)),
                       SasGeom::Segment(SYS_Point(-1900, -1900), SYS_Point(-1800, -1700))});
            MultiRegion m;
            m.AddScan(&scan);
            m.SetBoxRegion(SYS_Point(0, 0), SYS_Point(1000, 1000), 0);
            EXPECT_EQ(m.Cross(), row.listed ? 1 : 0) << "gap " << row.gap << (right ? " right" : " left");
        }
    }
}

TEST(SasRegion, CrossingPointLiesOnTheGeometryAndOnTheBand)
{
    RegionScene scene(5, 120, 200000);
    const std::vector<SasGeom>& geoms = scene.geoms;
    MultiRegion& m = scene.m;
    m.SetBoxRegion(SYS_Point(60000, 50000), SYS_Point(140000, 120000), 0);
    ASSERT_GT(m.Cross(), 3);
    const Shape box = BoxShape(SYS_Point(60000, 50000), SYS_Point(140000, 120000), 0);
    for (NodeList* n = m.GetFirstItem(); n; n = m.GetNextItem()) {
        EXPECT_LE(box.Dist(n->point.x, n->point.y), 3.0) << "geometry " << n->geom;
        Shape g;
        g.kind = Shape::kDisc;
        g.x1 = n->point.x;
        g.y1 = n->point.y;
        EXPECT_LE(GeomDist(geoms[size_t(n->geom)], g), 3.0) << "geometry " << n->geom;
    }
}

TEST(SasRegion, HiddenGeometryIsNeverListed)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment(SYS_Point(10, 10), SYS_Point(90, 90)), SasGeom::Segment(SYS_Point(10, 90), SYS_Point(90, 10))});
    MultiRegion m;
    m.AddScan(&scan);
    m.Region().SetHidden(&scan, 1, true);
    m.SetBoxRegion(SYS_Point(0, 0), SYS_Point(100, 100), 0);
    EXPECT_EQ(m.Cross(), 1);
    EXPECT_EQ(m.GetFirstItem()->geom, 0);
}

// A band inside a pour meets none of its edges: listed only when the position index asks for
// the enclosure test (the query over several scans never does).
TEST(SasRegion, PourHoldingTheBandIsListedOnlyWithTheEnclosureTest)
{
    SAS_Scan scan;
    scan.Load({RegionPolygon({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}})});
    SAS_YSlider sl;
    sl.Init(&scan);
    for (int index : {0, 1}) {
        SAS_Reg reg;
        BoxToReg(SYS_Point(4000, 4000), SYS_Point(5000, 5000), 0, reg);
        reg.SetSld(&sl);
        reg.SetIndex(index);
        reg.Cross();
        EXPECT_EQ(reg.CrossList() != nullptr, index == 1) << "index " << index;
        if (index) {
            EXPECT_EQ(reg.CrossList()->point, SYS_Point(4000, 4000));
        }
    }
}

TEST(SasRegion, PolylineBandMeetsWhatTouchesTheLineOrItsEnds)
{
    RegionScene scene(11, 200, 100000);
    const std::vector<SasGeom>& geoms = scene.geoms;
    MultiRegion& m = scene.m;
    SasGeom line;
    const std::vector<SYS_Point> pts{{5000, 40000}, {30000, 60000}, {55000, 45000}, {90000, 52000}};
    for (const SYS_Point& p : pts) line.corners.push_back({p, {}, 0, false});
    ASSERT_EQ(m.SetMonoRegion(&line, 3000, 0), 1);
    Shape s;
    s.kind = Shape::kSegments;
    s.segments.push_back({SYS_Point(2000, 40000), pts[0]});
    for (size_t i = 0; i + 1 < pts.size(); ++i) s.segments.push_back({pts[i], pts[i + 1]});
    s.segments.push_back({pts.back(), SYS_Point(93000, 52000)});
    m.Cross();
    const Verdicts v = PlainCheck(geoms, s);
    ExpectAgrees(m, v, "polyline band");
    EXPECT_GT(v.in.size(), 3u);
    EXPECT_EQ(m.SetMonoRegion(nullptr, 3000, 0), 0);
    // Two-sided: the points within 3000 of the line (round ends).
    m.DelOut();
    ASSERT_EQ(m.SetMonoRegion(&line, 3000, 1), 1);
    EXPECT_TRUE(m.Region().ModeBits() & 0x10);
    EXPECT_EQ(m.Region().LeftWall(), nullptr);
    m.Cross();
    Shape band;
    band.kind = Shape::kSegments;
    band.r = 3000;
    for (size_t i = 0; i + 1 < pts.size(); ++i) band.segments.push_back({pts[i], pts[i + 1]});
    const Verdicts two = PlainCheck(geoms, band);
    ExpectAgrees(m, two, "two-sided polyline band");
    EXPECT_GT(two.in.size(), v.in.size());
}

TEST(SasRegion, CrossingListsEqualThePlainCheckOnRandomGeometry)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        const std::vector<SasGeom> geoms = RegionRandomGeometry(rng, 150, 300000);
        CheckRandomBands(geoms, SYS_Box(0, 0, 300000, 300000), rng, 25, "seed " + std::to_string(seed));
    }
}

TEST(SasRegion, CrossingListsEqualThePlainCheckOnKicadCopper)
{
    std::string skip;
    SYS_Box extent;
    const std::vector<SasGeom> geoms = RegionKicadCopper("B.Cu", &extent, &skip);
    if (geoms.empty()) GTEST_SKIP() << skip;
    ASSERT_GT(geoms.size(), 100u);
    std::mt19937 rng(7);
    CheckRandomBands(geoms, extent, rng, 20, "pic_programmer B.Cu");
}

} // namespace

namespace {

// After the results are given back the walk has no current item: the next step answers null
// instead of following an item that is back on the free chain.
TEST(SasRegion, AWalkHasNoCurrentItemOnceTheResultsAreGivenBack)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment(SYS_Point(100, 200), SYS_Point(600, 700)),
               SasGeom::Segment(SYS_Point(300, 100), SYS_Point(800, 400))});
    MultiRegion m;
    m.AddScan(&scan);
    EXPECT_EQ(m.SetDn(nullptr), 0);
    EXPECT_EQ(m.SetUp(nullptr), 0);
    EXPECT_EQ(m.Region().Dn(), nullptr);
    const SasGeom run = SasGeom::Segment(SYS_Point(0, 0), SYS_Point(1000, 0));
    EXPECT_EQ(m.SetDn(&run), 1);
    EXPECT_NE(m.Region().Dn(), nullptr);
    EXPECT_EQ(m.SetUp(&run), 1);
    EXPECT_NE(m.Region().Up(), nullptr);
    m.SetBoxRegion(SYS_Point(0, 0), SYS_Point(1000, 1000), 0);
    ASSERT_EQ(m.Cross(), 2);
    EXPECT_EQ(m.GetIntPoint(), nullptr);
    ASSERT_NE(m.GetFirstItem(), nullptr);
    ASSERT_NE(m.GetIntPoint(), nullptr);
    EXPECT_EQ(m.GetIntPoint(), &m.GetFirstItem()->point);
    // A scan loaded from engine geometry has no database headers.
    EXPECT_EQ(m.GetFirst(), nullptr);
    m.DelOut();
    EXPECT_EQ(m.GetIntPoint(), nullptr);
    EXPECT_EQ(m.GetNextItem(), nullptr);
    EXPECT_EQ(m.GetNext(), nullptr);
    EXPECT_EQ(m.GetFirstItem(), nullptr);
}

// Items a caller took go back to the store one by one or as a chain.
TEST(SasRegion, ItemsAndChainsGoBackToTheStore)
{
    SasNodeStore store;
    SAS_Reg reg;
    reg.SetStore(&store);
    NodeList* a = store.Take();
    NodeList* b = store.Take();
    NodeList* c = store.Take();
    a->next = b;
    b->next = c;
    reg.DelChn(a);
    EXPECT_EQ(store.Taken(), 0);
    NodeList* d = store.Take();
    d->next = store.Take(); // a stale link: only d goes back
    reg.DelListItem(d);
    EXPECT_EQ(store.Taken(), 1);
    reg.DelListItem(nullptr);
    reg.DelChn(nullptr);
    EXPECT_EQ(store.Taken(), 1);
}

// Database geometry goes onto the near lists as it is, in the order written, and back with them.
TEST(SasRegion, NearListsTakeDatabaseGeometryInOrder)
{
    SAS_Reg r;
    auto* a = reinterpret_cast<DBD_GeomHdr*>(0x1000);
    auto* b = reinterpret_cast<DBD_GeomHdr*>(0x2000);
    r.WriteUpNea(a);
    r.WriteUpNea(b);
    r.WriteDnNea(b);
    ASSERT_NE(r.NearAboveList(), nullptr);
    EXPECT_EQ(r.NearAboveList()->node, a);
    ASSERT_NE(r.NearAboveList()->next, nullptr);
    EXPECT_EQ(r.NearAboveList()->next->node, b);
    EXPECT_EQ(r.NearAboveList()->next->next, nullptr);
    EXPECT_EQ(r.NearAboveList()->scan, nullptr);
    ASSERT_NE(r.NearBelowList(), nullptr);
    EXPECT_EQ(r.NearBelowList()->node, b);
    r.DelOut();
    EXPECT_EQ(r.NearAboveList(), nullptr);
    EXPECT_EQ(r.NearBelowList(), nullptr);
}

} // namespace
