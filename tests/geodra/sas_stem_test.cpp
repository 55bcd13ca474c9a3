/*
 * Checks the sweep that places stems: UPD_Data takes an area scan first and then one scan per stem
 * layer, merges their events, and puts a stem where a gap inside the area opens or, with a grid
 * set, in the middle of the gaps on each grid column. Counter-clockwise outlines open the area and
 * clockwise ones cut holes. IntScaners returns the stems as a chain of VertexList records kept by
 * the AlgbMap, so the map needs its layer flags and grid before the call. The tests compare that
 * chain with hand-worked positions or with gaps found by sorting borders, and watch the sweep's
 * own defect count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "geodra/sas/sas_algb_layers.h"
#include "geodra/sas/sas_stem.h"
#include "geodra/sgu/sgu_dist.h"
#include "sas_test_watchdog.h"

namespace {

// Closes the outline by repeating the first corner, so callers list each corner once. The list
// must not be empty, because front() needs an element.
SasGeom StemPolygon(std::initializer_list<SYS_Point> pts)
{
    SasGeom g;
    for (const SYS_Point& p : pts) g.corners.push_back({p, {}, 0});
    g.corners.push_back(g.corners.front());
    return g;
}

// Sets the coverage by hand, so that the gap test can be tried on two pieces without running a
// sweep.
SAS_Seg StemPiece(SYS_Point a, SYS_Point b, int coverage)
{
    GeomSeg g;
    g.SetLine(a, b, 1);
    SAS_Seg s(g);
    s.Coverage() = int16_t(coverage);
    return s;
}

SAS_Seg StemArc(SYS_Point a, SYS_Point b, SYS_Point centre, int32_t r, bool lower, int coverage)
{
    GeomSeg g;
    g.SetArc(a, b, centre, r, lower, 1);
    SAS_Seg s(g);
    s.Coverage() = int16_t(coverage);
    return s;
}

// The expected place is 1 where a stem may stand in the gap between the two pieces and 0 where
// not.
struct StemPlaceRow {
    const char* what;
    SAS_Seg below, above;
    int place;
};

class SasStemPlace : public ::testing::TestWithParam<StemPlaceRow> {};

TEST_P(SasStemPlace, GapAboveAPiece)
{
    EXPECT_EQ(SasIsStemPlace(GetParam().below, GetParam().above), GetParam().place) << GetParam().what;
}

// The first two rows have the same shape and differ only in coverage: 0 below is inside the area,
// 1 below is not. One line twice has slope 1/2 in both pieces, so there is no gap between them,
// and the quarter arc likewise lies on the same circle as the half above it. A vertical can bound
// a gap from above but not from below. In the last row the arc leaves (0, 0) straight down and the
// line straight up, so a gap opens although they share a tangent.
INSTANTIATE_TEST_SUITE_P(Rows, SasStemPlace, ::testing::Values(
    StemPlaceRow{"inside, two slopes",    StemPiece({0, 0}, {100, 0}, 0),  StemPiece({0, 0}, {100, 50}, 1),  1},
    StemPlaceRow{"outside the area",      StemPiece({0, 0}, {100, 0}, 1),  StemPiece({0, 0}, {100, 50}, 2),  0},
    StemPlaceRow{"one line twice",        StemPiece({0, 0}, {100, 50}, 0), StemPiece({0, 0}, {50, 25}, 1),   0},
    StemPlaceRow{"a vertical below",      StemPiece({0, 0}, {0, 50}, 0),   StemPiece({0, 0}, {100, 50}, 1),  0},
    StemPlaceRow{"a vertical above",      StemPiece({0, 0}, {100, 0}, 0),  StemPiece({0, 0}, {0, 50}, 1),    1},
    StemPlaceRow{"circle halves",         StemArc({0, 0}, {200, 0}, {100, 0}, 100, true, 0),
                                          StemArc({0, 0}, {200, 0}, {100, 0}, 100, false, 1),               1},
    StemPlaceRow{"one arc twice",         StemArc({0, 0}, {100, -100}, {100, 0}, 100, true, 0),
                                          StemArc({0, 0}, {200, 0}, {100, 0}, 100, true, 1),                0},
    StemPlaceRow{"arc and tangent line",  StemArc({0, 0}, {100, -100}, {100, 0}, 100, true, 0),
                                          StemPiece({0, 0}, {0, 10}, 1),                                    1}));

TEST(SasStem, SlidersAreTakenOncePerScan)
{
    SAS_Scan a, b;
    a.Load({StemPolygon({{0, 0}, {10, 0}, {10, 10}})});
    b.Load({StemPolygon({{0, 0}, {10, 0}, {10, 10}})});
    UPD_Data sweep;
    SAS_YSlider own, other, unbound;
    ASSERT_EQ(own.Init(&a), 1);
    ASSERT_EQ(other.Init(&a), 1);
    // AddSl and AddScan answer the source's number, counted from 1, or 0 for a refusal. Null, a
    // slider bound to no scan and a scan already taken are refused, whichever of the two calls
    // brings them.
    EXPECT_EQ(sweep.AddSl(nullptr), 0);
    EXPECT_EQ(sweep.AddSl(&unbound), 0);
    EXPECT_EQ(sweep.AddSl(&own), 1);
    EXPECT_EQ(sweep.AddSl(&own), 0);
    EXPECT_EQ(sweep.AddSl(&other), 0) << "a second slider of one scan";
    EXPECT_EQ(sweep.AddScan(&a), 0);
    EXPECT_EQ(sweep.AddScan(nullptr), 0);
    EXPECT_EQ(sweep.AddScan(&b), 2);
    // Seventy scans have to overfill the places that are left, so this holds only while
    // kMaxSources is at most 72.
    std::vector<SAS_Scan> many(70);
    for (SAS_Scan& s : many) s.Load({StemPolygon({{0, 0}, {10, 0}, {10, 10}})});
    int added = 0;
    for (SAS_Scan& s : many) added += sweep.AddScan(&s) ? 1 : 0;
    EXPECT_EQ(added, UPD_Data::kMaxSources - 2);
    EXPECT_EQ(sweep.SourceCount(), UPD_Data::kMaxSources);
}

// A map of n stem layers with nothing on them.
struct StemMapOf {
    AlgbMap map;
    explicit StemMapOf(int n)
    {
        map.SetLayerNumber(n);
        for (int i = 0; i < n; ++i) map.SetFlag(i, AlgbLayer::kStemLayer);
        // Runs last, when the layer count and all the stem flags are in place.
        map.UpdStemSize();
    }
};

// Lists the position and owner of each stem in chain order. The limit ends the walk if the chain
// should run in a loop.
std::vector<std::pair<SYS_Point, int32_t>> StemChain(VertexList* s, int limit = 100'000)
{
    std::vector<std::pair<SYS_Point, int32_t>> out;
    for (; s && int(out.size()) < limit; s = s->next) out.emplace_back(s->position, s->owner);
    return out;
}

TEST(SasStem, AreaOpensAtItsLeftmostCorner)
{
    SAS_Scan area;
    area.Load({StemPolygon({{0, 0}, {100, -50}, {100, 50}})}); // counter-clockwise
    AlgbMap map;
    UPD_Data sweep;
    ASSERT_EQ(sweep.AddScan(&area), 1);
    VertexList* first = sweep.IntScaners(map);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(StemChain(first), (std::vector<std::pair<SYS_Point, int32_t>>{{{0, 0}, 0}}));
    // The extent is an offset, the right end of the piece below the stem minus its left end. Here
    // the edge starts at (0, 0), so it looks like a point.
    EXPECT_EQ(first->extent, SYS_Point(100, -50)) << "the edge below the stem";
    EXPECT_EQ(map.StemCount(), 1);
    EXPECT_EQ(sweep.StemStats().defects, 0);
    // Wound the other way the triangle is a hole: nothing inside.
    SAS_Scan hole;
    hole.Load({StemPolygon({{0, 0}, {100, 50}, {100, -50}})});
    UPD_Data other;
    other.AddScan(&hole);
    EXPECT_EQ(other.IntScaners(map), nullptr);
    // A square opens where its left border rises from its lower border.
    SAS_Scan square;
    square.Load({StemPolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}})});
    UPD_Data third;
    third.AddScan(&square);
    VertexList* corner = third.IntScaners(map);
    EXPECT_EQ(StemChain(corner), (std::vector<std::pair<SYS_Point, int32_t>>{{{0, 0}, 0}}));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->extent, SYS_Point(100, 0));
    // The area alone, or one scan per stem layer besides it.
    UPD_Data two;
    two.AddScan(&area);
    two.AddScan(&square);
    EXPECT_EQ(two.IntScaners(map), nullptr);
    // Two stem layers need three scans, the area and two more; with two scans nothing is returned,
    // just as for two scans on a map without stem layers.
    StemMapOf layered(2);
    EXPECT_EQ(two.IntScaners(layered.map), nullptr);
}

TEST(SasStem, StemLayersDivideTheArea)
{
    SAS_Scan area, layer;
    area.Load({StemPolygon({{0, 0}, {100, -50}, {100, 50}}), StemPolygon({{300, 0}, {400, -50}, {400, 50}})});
    // The border starts left of the first triangle and ends at x 200, before the second one, so it
    // divides only the first.
    layer.Load({SasGeom::Segment({-50, 10}, {200, 10})});
    StemMapOf holder(1);
    AlgbMap& map = holder.map;
    UPD_Data sweep;
    sweep.AddScan(&area);
    sweep.AddScan(&layer);
    VertexList* first = sweep.IntScaners(map);
    // Both corners, and where the layer's border crosses into the first triangle's upper edge
    // (y = x / 2): the gap between the border and that edge is a region of its own.
    EXPECT_EQ(StemChain(first),
              (std::vector<std::pair<SYS_Point, int32_t>>{{{0, 0}, 0}, {{20, 10}, 0}, {{300, 0}, 1}}));
    // The border runs from (-50, 10) to (200, 10), which gives 200 - (-50) = 250 and 0. It is
    // measured over its full length, not from the crossing at x 20.
    EXPECT_EQ(first->next->extent, SYS_Point(250, 0)) << "the border lies below the second stem";
    EXPECT_EQ(CheckScanOrder(sweep.StemScan()), 0);
    EXPECT_EQ(sweep.StemStats().defects, 0);
    EXPECT_GT(sweep.StemStats().crossings, 0);
}

TEST(SasStem, CircleAndHole)
{
    SAS_Scan area;
    SasGeom outline = StemPolygon({{0, 0}, {500, -300}, {1000, 0}, {500, 300}});
    // The hole's two left edges also part at one point, (400, 0), but the gap between them lies
    // outside the area, so no stem is expected there.
    SasGeom hole = StemPolygon({{400, 0}, {500, 100}, {600, 0}}); // clockwise
    area.Load({outline, hole, SasGeom::Circle({2000, 0}, 100)});
    AlgbMap map;
    UPD_Data sweep;
    sweep.AddScan(&area);
    // Owners are indices into the area's Load list. The hole takes up index 1, so the circle, with
    // its leftmost point at 2,000 - 100, is owner 2.
    EXPECT_EQ(StemChain(sweep.IntScaners(map)),
              (std::vector<std::pair<SYS_Point, int32_t>>{{{0, 0}, 0}, {{1900, 0}, 2}}))
        << "the hole opens no area, the circle opens at its left";
}

TEST(SasStem, GridColumnsTakeTheMiddleOfEveryGap)
{
    SAS_Scan area;
    area.Load({StemPolygon({{0, 0}, {100, -50}, {100, 50}})});
    AlgbMap map;
    // Columns stand at 5, 35, 65 and 95; the next, 125, is past the triangle.
    map.SetStemGrid(30, 5);
    UPD_Data sweep;
    sweep.AddScan(&area);
    // The triangle is symmetric about y 0: at x 35 it spans -17.5 to 17.5, so the middle is 0. The
    // corner stem stays in the chain along with the grid stems.
    std::vector<std::pair<SYS_Point, int32_t>> want = {{{0, 0}, 0}, {{5, 0}, 0}, {{35, 0}, 0}, {{65, 0}, 0},
                                                       {{95, 0}, 0}};
    EXPECT_EQ(StemChain(sweep.IntScaners(map)), want);
    map.DeleteAllStem();
    EXPECT_EQ(map.StemCount(), 0);
}

// Axis-parallel borders on multiples of 10 and grid columns between them: no event lies on a
// column, and every gap of a column is found by sorting the pieces that span it. A gap lies in the
// area when the area's outlines (counter-clockwise) and holes (clockwise) around its middle sum to 1.
TEST(SasStem, GridStemsEqualTheGapsInsideTheArea)
{
    std::mt19937 rng(20261220);
    // Apart by more than the tolerance (2) of a point on a piece.
    auto even = [&](int span) { return int32_t(rng() % uint32_t(span)) * 10; };
    auto box = [&](bool clockwise) {
        // Boxes start at 4,990 at most and are at most 600 wide, so the area ends by x 5,590.
        const int32_t x = even(500), y = even(500), w = 10 + even(60), h = 10 + even(60);
        SasGeom g = clockwise ? StemPolygon({{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}})
                              : StemPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
        return g;
    };
    for (int round = 0; round < 6; ++round) {
        std::vector<SasGeom> areaGeoms, layerGeoms;
        // Every fourth box is a hole. The winding count below uses the same g % 4 == 3, so the two
        // have to change together.
        for (int k = 0; k < 120; ++k) areaGeoms.push_back(box(k % 4 == 3));
        for (int k = 0; k < 150; ++k) {
            const int32_t x = even(520), y = even(520), len = 10 + even(200);
            layerGeoms.push_back(k % 2 ? SasGeom::Segment({x, y}, {x + len, y}) : SasGeom::Segment({x, y}, {x, y + len}));
        }
        SAS_Scan area, layer;
        area.Load(areaGeoms);
        layer.Load(layerGeoms);
        StemMapOf holder(1);
        AlgbMap& map = holder.map;
        map.SetStemGrid(30, 5);
        UPD_Data sweep;
        sweep.AddScan(&area);
        sweep.AddScan(&layer);
        auto winding = [&](const SYS_Point& q) {
            int w = 0;
            // Outlines that overlap add up: inside two of them the sum is 2, which does not count
            // as area, and a hole over one outline brings it back to 0.
            for (size_t g = 0; g < areaGeoms.size(); ++g)
                if (SGU::PtInPoly(areaGeoms[g], q)) w += (g % 4 == 3) ? -1 : 1;
            return w;
        };
        std::set<std::pair<int32_t, int32_t>> got, want;
        long corners = 0;
        for (VertexList* s = sweep.IntScaners(map); s; s = s->next) {
            // Borders lie on multiples of 10 and columns on 5 + 30k, so the last digit of x tells
            // a corner stem from a grid stem.
            if (s->position.x % 10 == 0) {
                // At a corner where a border rises: the cell above and right of it is inside.
                EXPECT_EQ(winding(SYS_Point(s->position.x + 5, s->position.y + 5)), 1);
                ++corners;
                continue;
            }
            ASSERT_EQ((s->position.x - 5) % 30, 0) << "a grid stem";
            // Inserting into the set fails for a repeated position, so this also checks that a gap
            // gets a single stem.
            EXPECT_TRUE(got.emplace(s->position.x, s->position.y).second) << "once";
        }
        EXPECT_GT(corners, 10);
        std::vector<GeomSeg> pieces;
        for (size_t g = 0; g < areaGeoms.size(); ++g) SasCutPieces(areaGeoms[g], int32_t(g), pieces);
        for (size_t g = 0; g < layerGeoms.size(); ++g) SasCutPieces(layerGeoms[g], int32_t(g), pieces);
        // Columns up to 6,000 cover the whole area. Layer segments can reach further, but a gap
        // out there has winding 0 and is not wanted.
        for (int32_t x = 5; x < 6000; x += 30) {
            std::vector<int32_t> ys;
            // The strict comparisons leave out vertical borders, so the pieces that remain are
            // horizontal and y1 is their height at this column.
            for (const GeomSeg& p : pieces)
                if (p.kind == GeomSeg::kLine && p.x1 < x && x < p.x2) ys.push_back(p.y1);
            std::sort(ys.begin(), ys.end());
            for (size_t k = 0; k + 1 < ys.size(); ++k) {
                // Borders at the same height have no gap between them.
                if (ys[k] == ys[k + 1]) continue;
                const SYS_Point mid(x, int32_t((int64_t(ys[k]) + ys[k + 1]) / 2));
                if (winding(mid) == 1) want.insert({mid.x, mid.y});
            }
        }
        // Makes sure that the comparison below does not pass on nearly empty sets.
        EXPECT_GT(want.size(), 100u);
        EXPECT_EQ(got, want) << "round " << round;
        EXPECT_EQ(sweep.StemStats().defects, 0);
        EXPECT_EQ(CheckScanOrder(sweep.StemScan()), 0);
    }
}

// Random and degenerate geometry in every scan (shared corners, overlaps, arcs, circles, a fan
// through one point): the sweep finishes under a watchdog, its order check finds nothing, and
// every stem without a grid lies at an event point, owned by area geometry.
TEST(SasStem, DegenerateScansFinishUnderAWatchdog)
{
    std::mt19937 rng(7);
    // Eleven values per axis, -100 to 100 in steps of 20, leave only 121 points, so shared
    // corners, overlaps and triangles without area come up often.
    std::uniform_int_distribution<int> small(-5, 5);
    auto pt = [&] { return SYS_Point(small(rng) * 20, small(rng) * 20); };
    long stems = 0;
    UnderWatchdog(3'000, [&](long i) {
        std::vector<SasGeom> a, b, c;
        for (int k = 0; k < 4; ++k) a.push_back(StemPolygon({pt(), pt(), pt()}));
        a.push_back(SasGeom::Circle(pt(), 20 + int32_t(rng() % 40)));
        for (int k = 0; k < 5; ++k) b.push_back(SasGeom::Segment(SYS_Point(0, 0), pt()));
        b.push_back(SasGeom::Arc({-40, 0}, {40, 0}, {0, 0}, (i % 2) ? 40 : -40));
        // The index stays within 0 to 3, the triangles, and does not reach the circle at index 4.
        c.push_back(a[size_t(i % 4)]); // a layer border on an area border
        c.push_back(SasGeom::Segment(pt(), pt()));
        SAS_Scan area, s1, s2;
        area.Load(a);
        s1.Load(b);
        // This layer goes in as a simple scan while the others are cut into pieces, so the sweep
        // has to merge both kinds.
        s2.LoadSim(c);
        StemMapOf holder(2);
        AlgbMap& map = holder.map;
        UPD_Data sweep;
        sweep.AddScan(&area);
        sweep.AddScan(&s1);
        sweep.AddScan(&s2);
        std::set<std::pair<int32_t, int32_t>> points;
        // The merged scan is read after this call, since the sweep fills it from the three
        // sources.
        VertexList* first = sweep.IntScaners(map);
        const SAS_Scan& merged = sweep.StemScan();
        for (const XItem& e : merged.Items()) points.insert({e.GetX(), e.GetY()});
        ASSERT_EQ(sweep.StemStats().defects, 0) << i;
        ASSERT_EQ(CheckScanOrder(merged), 0) << i;
        for (VertexList* s = first; s; s = s->next) {
            ASSERT_TRUE(points.count({s->position.x, s->position.y})) << i;
            ASSERT_TRUE(s->owner >= 0 && s->owner < int32_t(a.size())) << i << " owner " << s->owner << " at " << s->position.x << "," << s->position.y;
            ++stems;
        }
        EXPECT_EQ(sweep.StemStats().stems, map.StemCount());
    });
    // Shows that the loop over the chain really had stems to check.
    EXPECT_GT(stems, 1000);
}

} // namespace

namespace {

// GetFirstStem starts the walk and GetNextStem goes on from a place the map itself keeps, so only
// one walk can be under way on a map. The cap of 100 stops a walk that would not end.
std::vector<VertexList*> WalkStems(AlgbMap& map)
{
    std::vector<VertexList*> out;
    for (VertexList* s = map.GetFirstStem(); s && out.size() < 100; s = map.GetNextStem()) out.push_back(s);
    return out;
}

// The walk passes over what was given back, also the records a cleared pool keeps on its pages.
TEST(SasStem, WalkReachesEveryStemTakenAndNoneGivenBack)
{
    StemMapOf holder(2);
    AlgbMap& map = holder.map;
    EXPECT_EQ(map.GetFirstStem(), nullptr);
    VertexList* a = map.NewStem();
    VertexList* b = map.NewStem();
    VertexList* c = map.NewStem();
    std::vector<VertexList*> all = WalkStems(map);
    // Both lists are sorted, so the test does not depend on the order in which the walk finds the
    // stems.
    std::sort(all.begin(), all.end());
    std::vector<VertexList*> want{a, b, c};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(all, want);
    map.DeleteStem(b);
    map.DeleteStem(b); // a second give-back changes nothing
    EXPECT_EQ(map.StemCount(), 2);
    EXPECT_EQ(WalkStems(map).size(), 2u);
    map.DeleteAllStem();
    EXPECT_TRUE(WalkStems(map).empty());
    VertexList* d = map.NewStem();
    EXPECT_EQ(WalkStems(map), std::vector<VertexList*>{d});
    // Pages full of stems: the walk goes from page to page.
    for (int i = 0; i < 6000; ++i) map.NewStem();
    int n = 0;
    // Counts directly, because WalkStems would stop at 100. The 6,001 are the 6,000 new stems and
    // d.
    for (VertexList* s = map.GetFirstStem(); s; s = map.GetNextStem()) ++n;
    EXPECT_EQ(n, 6001);
}

} // namespace
