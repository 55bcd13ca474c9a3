/*
 * Checks a left-to-right sweep over line and arc pieces. SAS_Scan::Load cuts shapes into pieces
 * and builds an ordered list of events: a piece enters, two neighbours swap, a piece leaves.
 * SAS_YSlider replays that list, holding the pieces under the sweep line from bottom to top at
 * positions counted from 1, so it is initialised after Load, and MakeListData comes before the
 * linked moves. The results are compared with hand-worked lists, a brute-force crossing count and
 * the scan's own order checks. The remaining tests pin down the point, piece and edge comparisons
 * that such an order rests on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "geodra/sas/sas_order.h"
#include "geodra/sas/sas_scan.h"

namespace {

// In the lists the tests expect, 0 is a piece entering, 2 a swap and 1 a piece leaving.
std::vector<int> SweepKinds(const SAS_Scan& scan)
{
    std::vector<int> kinds;
    for (const XItem& it : scan.Items()) kinds.push_back(it.GetType());
    return kinds;
}

// Counts of swap items per pair of pieces (indices ordered).
std::map<std::pair<int, int>, int> SweepSwapPairs(const SAS_Scan& scan)
{
    SAS_YSlider sl;
    std::map<std::pair<int, int>, int> pairs;
    if (!sl.Init(&scan)) return pairs;
    const auto& pieces = scan.Pieces();
    // The slider moves in step with the items. When an item is read the line still stands as it
    // was before that event, so ord and ord + 1 are the two pieces about to change places. GetNext
    // must therefore run for every item, not for swaps alone.
    for (const XItem& it : scan.Items()) {
        if (it.GetType() == XItem::kSwap) {
            const GeomSeg* a = sl.GetSegAt(it.ord);
            const GeomSeg* b = sl.GetSegAt(it.ord + 1);
            if (a && b) {
                // The slider hands out pointers into the scan's own piece array, so the difference
                // from its start is the piece index.
                int ia = int(a - pieces.data()), ib = int(b - pieces.data());
                // Two pieces that cross twice are met in opposite order the second time; sorting
                // the indices puts both swaps under one key.
                ++pairs[{std::min(ia, ib), std::max(ia, ib)}];
            }
        }
        sl.GetNext();
    }
    return pairs;
}

// Tests every pair once with i below j, which gives the same keys as SweepSwapPairs. The work
// grows with the square of the piece count.
std::map<std::pair<int, int>, int> BruteForcePairs(const std::vector<GeomSeg>& pieces)
{
    std::map<std::pair<int, int>, int> pairs;
    double xs[2], ys[2];
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            int n = SasPieceCrossings(pieces[i], pieces[j], xs, ys);
            // Pairs without a crossing get no entry, since a stored zero would make the map differ
            // from the swept one.
            if (n) pairs[{int(i), int(j)}] = n;
        }
    return pairs;
}

TEST(SasSweep, TwoCrossingSegments)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({0, 0}, {100, 100}), SasGeom::Segment({0, 100}, {100, 0})});
    EXPECT_EQ(SweepKinds(scan), (std::vector<int>{0, 0, 2, 1, 1}));
    const XItem& swap = scan.Items()[2];
    EXPECT_EQ(swap.GetPnt(), SYS_Point(50, 50));
    // A swap's ord is the lower of the two positions: here it exchanges positions 1 and 2.
    EXPECT_EQ(swap.ord, 1);
    EXPECT_EQ(CheckScanOrder(scan), 0);
    EXPECT_EQ(CheckScanGeomOrder(scan), 0);
    // After the crossing the piece from (0, 0) lies above.
    SAS_YSlider sl;
    ASSERT_EQ(sl.Init(&scan), 1);
    // GoId(3) applies items 0 to 2, which are the two entries and the swap, and stops before the
    // first piece leaves.
    sl.GoId(3);
    // The count is one more than the number of pieces on the line, so two pieces give 3 and an
    // empty line gives 1.
    ASSERT_EQ(sl.GetYCount(), 3);
    EXPECT_EQ(sl.GetSegAt(2)->y1, 0);
    EXPECT_EQ(sl.GetSegAt(1)->y1, 100);
}

TEST(SasSweep, TouchingAtAnEndGivesNoSwap)
{
    SAS_Scan scan;
    // All three pieces share (100,100): two end there and one begins, so none passes through
    // another.
    scan.Load({SasGeom::Segment({0, 0}, {100, 100}), SasGeom::Segment({100, 100}, {200, 0}),
               SasGeom::Segment({0, 50}, {100, 100})});
    for (const XItem& it : scan.Items()) EXPECT_NE(it.GetType(), XItem::kSwap);
    EXPECT_EQ(CheckScanOrder(scan), 0);
}

TEST(SasSweep, CircleHalvesMeetWithoutSwap)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Circle({0, 0}, 1000)});
    // The circle becomes two pieces that share their left and right ends, hence two entries, two
    // exits and nothing between.
    EXPECT_EQ(SweepKinds(scan), (std::vector<int>{0, 0, 1, 1}));
    SAS_YSlider sl;
    ASSERT_EQ(sl.Init(&scan), 1);
    sl.GoId(2);
    EXPECT_GT(sl.GetSegAt(1)->w, 0.0); // the lower half (w > 0) sits below
    EXPECT_LT(sl.GetSegAt(2)->w, 0.0);
}

TEST(SasSweep, ModeWordOneLooksForNoCrossing)
{
    SAS_Scan scan;
    // Set before Load, because Load is what builds the events.
    scan.modeWord = 1;
    scan.Load({SasGeom::Segment({0, 0}, {100, 100}), SasGeom::Segment({0, 100}, {100, 0})});
    EXPECT_EQ(SweepKinds(scan), (std::vector<int>{0, 0, 1, 1}));
}

TEST(SasSweep, LinkedReplayMatchesPositionalReplay)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> c(0, 2000);
    std::vector<SasGeom> geoms;
    for (int i = 0; i < 60; ++i) geoms.push_back(SasGeom::Segment({c(rng), c(rng)}, {c(rng), c(rng)}));
    geoms.push_back(SasGeom::Circle({1000, 1000}, 400));
    geoms.push_back(SasGeom::Arc({1500, 1000}, {1000, 1500}, {1000, 1000}, 500));
    SAS_Scan scan;
    scan.Load(geoms);
    SAS_YSlider pos, lnk;
    ASSERT_EQ(pos.Init(&scan), 1);
    ASSERT_EQ(lnk.Init(&scan), 1);
    ASSERT_EQ(lnk.MakeListData(), 1);
    int n = int(scan.Items().size());
    // The targets jump both forwards and backwards, for instance from n / 2 to 5 and from n - 1 to
    // n / 4, so both replays must also undo events correctly.
    for (int target : {n / 3, n / 2, 5, n - 1, n / 4}) {
        pos.GoId(target);
        lnk.GoIdL(target);
        ASSERT_EQ(pos.GetYCount(), lnk.GetYCount()) << target;
        // Positions run from 1 to the count less one. Both sliders point into the same scan, so
        // comparing pointers compares pieces.
        for (int p = 1; p < pos.GetYCount(); ++p) EXPECT_EQ(pos.GetSegAt(p), lnk.GetSegAt(p)) << target << " " << p;
        lnk.Line().MakePrevList();
        EXPECT_EQ(lnk.Line().CheckLP(), 1);
    }
    pos.GoId(0);
    EXPECT_EQ(pos.GetYCount(), 1);
    EXPECT_EQ(pos.GetLast(), 1); // after the last event every piece has left
}

TEST(SasSweep, CrossingsOfRandomSegmentsAndArcsEqualBruteForce)
{
    // A fixed seed keeps the shapes the same from run to run.
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> coord(0, 1'000'000);
    // Pieces are short against the million-unit square, which keeps crossings sparse enough for
    // the pairwise check yet above the thousand demanded below.
    std::uniform_int_distribution<int> len(-20'000, 20'000);
    std::uniform_int_distribution<int> rad(200, 20'000);
    std::uniform_int_distribution<int> kind(0, 3);
    std::vector<SasGeom> geoms;
    while (geoms.size() < 10'000) {
        SYS_Point a(coord(rng), coord(rng));
        if (kind(rng) != 0) {
            SYS_Point b(a.x + len(rng), a.y + len(rng));
            // Vertical segments are left out here; the degenerate families cover them.
            if (b.x == a.x) continue;
            geoms.push_back(SasGeom::Segment(a, b));
        } else {
            int r = rad(rng);
            // The start angle runs from 0 to 6.282 radians, almost a full turn, and the span from
            // 0.2 to 5.199, so some arcs exceed a half turn.
            double t0 = (rng() % 6283) / 1000.0, t1 = t0 + 0.2 + (rng() % 5000) / 1000.0;
            SYS_Point s(a.x + int(std::lround(r * std::cos(t0))), a.y + int(std::lround(r * std::sin(t0))));
            SYS_Point e(a.x + int(std::lround(r * std::cos(t1))), a.y + int(std::lround(r * std::sin(t1))));
            if (s == e) continue;
            geoms.push_back(SasGeom::Arc(s, e, a, (rng() & 1) ? r : -r));
        }
    }
    SAS_Scan scan;
    scan.Load(geoms);
    EXPECT_EQ(scan.Stats().loopDefects, 0);
    EXPECT_EQ(CheckScanOrder(scan), 0);
    EXPECT_EQ(CheckScanGeomOrder(scan), 0);
    auto swept = SweepSwapPairs(scan);
    auto brute = BruteForcePairs(scan.Pieces());
    // Guards against two nearly empty maps agreeing without proving anything.
    EXPECT_GT(brute.size(), 1000u);
    // A pair that first meets as neighbours already past its crossing (an arc's whole-unit end
    // lies off its circle where the arc is steep) has that crossing passed, not swapped back.
    for (const auto& [a, b] : scan.Stats().passedPairs) ++swept[{a, b}];
    // Bounds the allowance made above, so that it cannot hide a sweep that regularly fails to
    // swap.
    EXPECT_LE(scan.Stats().passedCrossings, 5);
    EXPECT_EQ(swept, brute);
}

// The degenerate families: shared ends, collinear overlaps, tangent arcs, zero-length and
// vertical pieces, many pieces through one point, concentric halves.
std::vector<SasGeom> DegenerateCase(std::mt19937& rng, int family)
{
    // Points fall on a grid of 13 by 13 positions from -60 to 60, so shared ends, repeats and
    // overlaps turn up often by chance.
    std::uniform_int_distribution<int> small(-6, 6);
    std::vector<SasGeom> g;
    auto pt = [&] { return SYS_Point(small(rng) * 10, small(rng) * 10); };
    switch (family) {
    case 0: { // a fan through one point
        SYS_Point hub = pt();
        for (int i = 0; i < 6; ++i) g.push_back(SasGeom::Segment(hub, pt()));
        break;
    }
    case 1: { // collinear overlaps on one line, both directions
        int dx = small(rng), dy = small(rng);
        for (int i = 0; i < 5; ++i) {
            int s = small(rng), e = small(rng);
            // Both ends are multiples of one vector, so all five lie on a line through the origin.
            // With dx 2, dy 3, s -1 and e 4 the segment runs from (-2,-3) to (8,12). When s equals
            // e, or dx and dy are both 0, it has no length.
            g.push_back(SasGeom::Segment({s * dx, s * dy}, {e * dx, e * dy}));
        }
        g.push_back(SasGeom::Segment(pt(), pt()));
        break;
    }
    case 2: { // tangent circles and arcs, and a tangent line
        // With r from 10 to 59 the second circle touches the first at (r,0), and the line at
        // height r touches both at their tops. The third circle stays strictly inside the first,
        // for example 6 against 10. The closing arc lies on the first circle and doubles part of
        // it.
        int r = 10 + (rng() % 50);
        g.push_back(SasGeom::Circle({0, 0}, r));
        g.push_back(SasGeom::Circle({2 * r, 0}, r));
        g.push_back(SasGeom::Circle({0, 0}, r / 2 + 1));
        g.push_back(SasGeom::Segment({-3 * r, r}, {3 * r, r}));
        g.push_back(SasGeom::Arc({r, 0}, {-r, 0}, {0, 0}, r));
        break;
    }
    case 3: { // verticals, zero-length pieces and repeated corners
        SasGeom poly;
        for (int i = 0; i < 7; ++i) {
            SYS_Point p = pt();
            poly.corners.push_back({p, {}, 0});
            // Corners 0, 3 and 6 are entered twice, giving edges of no length and ten corners in
            // all.
            if (i % 3 == 0) poly.corners.push_back({p, {}, 0});
        }
        g.push_back(poly);
        int x = small(rng) * 10;
        g.push_back(SasGeom::Segment({x, -60}, {x, 60}));
        // Lies wholly within the vertical before it, so the two overlap from -20 to 20.
        g.push_back(SasGeom::Segment({x, -20}, {x, 20}));
        g.push_back(SasGeom::Segment(pt(), pt()));
        break;
    }
    default: { // a closed polygon with arcs and its copy
        SasGeom poly;
        // The first edge is an arc of radius 50 about the origin from (-50,0) to (50,0); the
        // others are straight, and the last corner repeats the first to close the outline. Pushing
        // the shape twice makes every piece coincide with a twin.
        poly.corners = {{{-50, 0}, {0, 0}, 50}, {{50, 0}, {}, 0}, {{50, 50}, {}, 0}, {{-50, 0}, {}, 0}};
        g.push_back(poly);
        g.push_back(poly);
        g.push_back(SasGeom::Segment(pt(), pt()));
        break;
    }
    }
    return g;
}

// The main thread runs the cases while a second thread watches a counter. Under m lies the
// finished flag alone; progress is atomic because it is stored without the lock.
TEST(SasSweep, DegenerateCasesFinishUnderAWatchdog)
{
    std::mutex m;
    std::condition_variable cv;
    bool finished = false;
    std::atomic<long> progress{0};
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        // Starts at a value progress cannot take, so the first check never fails. A stall is
        // reported at the second check that sees the same count, between one and two minutes after
        // the last finished case.
        long last = -1;
        // Fails the run when a whole minute passes without one more case finishing.
        while (!cv.wait_for(lock, std::chrono::seconds(60), [&] { return finished; })) {
            long now = progress.load();
            if (now == last) {
                ADD_FAILURE() << "the sweep made no progress at case " << now;
                // A thread caught in an endless loop cannot be stopped from outside, so the whole
                // process ends once the failure is recorded.
                std::abort();
            }
            last = now;
        }
    });
    std::mt19937 rng(42);
    long orderDefects = 0, geomDefects = 0, loopDefects = 0;
    for (long i = 0; i < 100'000; ++i) {
        SAS_Scan scan;
        // Each of the five families gets 20,000 cases. The generator runs on from case to case, so
        // repeating a given case means drawing all those before it.
        scan.Load(DegenerateCase(rng, int(i % 5)));
        orderDefects += CheckScanOrder(scan);
        geomDefects += CheckScanGeomOrder(scan);
        loopDefects += scan.Stats().loopDefects;
        progress.store(i + 1);
    }
    {
        // Setting the flag under the lock keeps the watchdog from testing it just before the
        // change and then sleeping through the notification.
        std::lock_guard<std::mutex> lock(m);
        finished = true;
    }
    cv.notify_all();
    // The join must come before the function returns, because destroying a joinable thread
    // terminates the process. For that reason the loop only adds up defects and the expectations
    // follow here.
    watchdog.join();
    EXPECT_EQ(progress.load(), 100'000);
    EXPECT_EQ(orderDefects, 0);
    EXPECT_EQ(geomDefects, 0);
    EXPECT_EQ(loopDefects, 0);
}

TEST(SasOrder, PiecesLeavingOnePoint)
{
    GeomSeg a, b, v;
    a.SetLine({0, 0}, {1000, 1000}, 1);
    b.SetLine({0, 0}, {2000, 2001}, 1); // slope 1.0005: within the band, ends decide
    SYS_Point p(0, 0);
    // A result of -1 means the first piece lies below the second just after the point, and
    // swapping the arguments flips the sign.
    EXPECT_EQ(CompareSegsAtPoint(a, b, p), -1);
    EXPECT_EQ(CompareSegsAtPoint(b, a, p), 1);
    v.SetLine({0, 0}, {0, 50}, 1);
    // A vertical ranks above a sloping piece from the same point, and two equal verticals tie.
    EXPECT_EQ(CompareSegsAtPoint(v, a, p), 1);
    EXPECT_EQ(CompareSegsAtPoint(a, v, p), -1);
    GeomSeg v2;
    v2.SetLine({0, 0}, {0, 50}, 1);
    EXPECT_EQ(CompareSegsAtPoint(v, v2, p), 0);
}

// A piece's Y band: its lowest Y lowered by 4, so that points a rounding below still meet it; an
// arc through its extreme reaches to the extreme.
TEST(SasOrder, PieceBandsReachFourBelow)
{
    enum Shape { kLine, kLowerArc, kUpperArc };
    const struct {
        const char* what;
        Shape shape;
        SYS_Point a, b;
        int32_t low, high;
    } cases[] = {
        {"horizontal", kLine, {0, 10}, {100, 10}, 6, 10},
        {"rising", kLine, {0, -20}, {50, 30}, -24, 30},
        {"falling, ends given right to left", kLine, {50, -20}, {0, 30}, -24, 30},
        {"vertical, ends given top first", kLine, {5, 40}, {5, -10}, -14, 40},
        {"lower half through its bottom", kLowerArc, {-100, 0}, {100, 0}, -104, 0},
        {"upper half through its top", kUpperArc, {-100, 0}, {100, 0}, -4, 100},
        {"lower quarter ending at its bottom", kLowerArc, {-100, 0}, {0, -100}, -104, 0},
    };
    for (const auto& c : cases) {
        GeomSeg s;
        if (c.shape == kLine)
            s.SetLine(c.a, c.b, 1);
        else
            s.SetArc(c.a, c.b, {0, 0}, 100, c.shape == kLowerArc, 1);
        EXPECT_EQ(s.low, c.low) << c.what;
        // The upper limit is not widened: the rising line from -20 to 30 has the band -24 to 30.
        EXPECT_EQ(s.high, c.high) << c.what;
    }
}

TEST(SasOrder, PointAgainstPieces)
{
    GeomSeg line, arc;
    line.SetLine({0, 0}, {100, 0}, 1);
    EXPECT_EQ(PointVsSeg({50, 1}, line), 1);
    EXPECT_EQ(PointVsSeg({50, 0}, line), 0);
    EXPECT_EQ(PointVsSeg({50, -1}, line), -1);
    // Outside the piece's X range the height no longer counts: a point left of it gives -1 even at
    // Y 50, and one right of it gives 1 even at Y -50.
    EXPECT_EQ(PointVsSeg({-1, 50}, line), -1);
    EXPECT_EQ(PointVsSeg({101, -50}, line), 1);
    arc.SetArc({-100, 0}, {100, 0}, {0, 0}, 100, true, 1); // the lower half
    // One unit off the arc still counts as on it, whereas one unit off the flat line above does
    // not.
    EXPECT_EQ(PointVsSeg({0, -99}, arc), 0);
    EXPECT_EQ(PointVsSeg({0, -50}, arc), 1);
    EXPECT_EQ(PointVsSeg({0, -110}, arc), -1);
}

TEST(SasOrder, SideTables)
{
    SasSideOrder order;
    EXPECT_EQ(order.Order(2, 1), 0); // nothing selected yet
    order.Select(1);
    EXPECT_EQ(order.Order(2, 1), 1);
    EXPECT_EQ(order.Order(1, 2), -1);
    // With table 1 selected, class 0 ranks between the other two: 1 lowest, then 0, then 2.
    EXPECT_EQ(order.Order(0, 1), 1);
    EXPECT_EQ(order.Order(0, 2), -1);
    order.Select(3);
    EXPECT_EQ(order.Order(5, 6), 1);
    EXPECT_EQ(SasSideClass(0x08000000, 1), 5);
    EXPECT_EQ(SasSideClass(0x08000000, -1), 6);
    // The class is not built up bit by bit: 0x10000000 alone gives 4, but together with 0x20000000
    // it gives 0.
    EXPECT_EQ(SasSideClass(0x30000000, 1), 0);
    EXPECT_EQ(SasSideClass(0x10000000, 1), 4);
    EXPECT_EQ(SasSideClass(0x00400000, -1), 2);
    EXPECT_EQ(SasSideClass(0, 1), 0);
    EXPECT_EQ(VerticalAdvance(0, 0, 5, 5), 0);
}

TEST(SasSweep, EventItemsAndLine)
{
    XItem it;
    it.SetDir(0);
    EXPECT_EQ(it.GetDir(), -1);
    it.SetDir(-5);
    EXPECT_EQ(it.GetDir(), -1);
    it.SetDir(1);
    EXPECT_EQ(it.GetDir(), 1);
    XItem fromCorner(nullptr, 1, 70'000);
    // The constructor keeps the low 16 bits, 70,000 - 65,536 = 4,464, while SetOffSet stores the
    // full value.
    EXPECT_EQ(fromCorner.GetOffSet(), 4464u);
    fromCorner.SetOffSet(70'000);
    EXPECT_EQ(fromCorner.GetOffSet(), 70'000u);
    EXPECT_EQ(fromCorner.GetType(), 1);
    V_Line line;
    ASSERT_EQ(line.Init(10), 1);
    EXPECT_EQ(line.CheckLP(), 1);
    EXPECT_EQ(line.Count(), 1);
    SAS_YItem* first = line.CreateItem(1);
    // The index is taken before Delete, while the item is still in use.
    int firstIdx = line.IndexOf(first);
    line.Delete(1);
    EXPECT_EQ(line.IndexOf(line.CreateItem(1)), firstIdx); // last freed, first reused
    EXPECT_EQ(line.Init(70'000), 0);                        // beyond the 16-bit item indices
}

TEST(SasGeomDefects, CountsWhatCannotBeSwept)
{
    SasGeom sound = SasGeom::Arc({100, 0}, {0, 100}, {0, 0}, 100);
    EXPECT_EQ(CountGeomDefects(sound), 0);
    SasGeom repeated = SasGeom::Segment({5, 5}, {5, 5});
    EXPECT_EQ(CountGeomDefects(repeated), 1);
    // The start lies 104 from the centre while the radius is 100, and a gap of 4 is already
    // counted.
    SasGeom offCircle = SasGeom::Arc({104, 0}, {0, 100}, {0, 0}, 100);
    EXPECT_EQ(CountGeomDefects(offCircle), 1);
    SasGeom zeroRadius = SasGeom::Segment({0, 0}, {100, 0});
    zeroRadius.corners[0].arc = true;
    EXPECT_EQ(CountGeomDefects(zeroRadius), 1);
    SasGeom arcOnLast = SasGeom::Segment({0, 0}, {100, 0});
    // No edge follows the last corner, so a radius there has nothing to bend.
    arcOnLast.corners[1].radius = 50;
    EXPECT_EQ(CountGeomDefects(arcOnLast), 1);
    // What counts is the circle's far side: 1,066,799,000 + 1,000 reaches 1,066,800,000, which is
    // already out of range, while one unit less is accepted.
    EXPECT_EQ(CountGeomDefects(SasGeom::Circle({1'066'799'000, 0}, 1000)), 1);
    EXPECT_EQ(CountGeomDefects(SasGeom::Circle({1'066'798'999, 0}, 1000)), 0);
    SasGeom far = SasGeom::Segment({0, 0}, {1'066'800'000, 0});
    EXPECT_EQ(CountGeomDefects(far), 1);
}

TEST(SasSweep, PositionOfAPointOnTheLine)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({0, 0}, {100, 100}), SasGeom::Segment({0, 100}, {100, 0}),
               SasGeom::Segment({10, 200}, {90, 200})});
    SAS_YSlider sl;
    ASSERT_EQ(sl.Init(&scan), 1);
    ASSERT_EQ(sl.MakeListData(), 1);
    // GoL returns how many pieces lie below the point, or -1 before the first event and -2 after
    // the last.
    EXPECT_EQ(sl.GoL({-5, 50}), -1);
    EXPECT_EQ(sl.GoL({150, 50}), -2);
    EXPECT_EQ(sl.GetYCount(), 1); // after the last event the line is empty
    // At X 25 the crossing pieces stand at 25 and 75 and the top one at 200, so heights 10, 50 and
    // 150 give 0, 1 and 2. This call also takes the slider back from the end of the sweep.
    EXPECT_EQ(sl.GoL({25, 10}), 0);   // below both crossing pieces
    EXPECT_EQ(sl.GoL({25, 50}), 1);   // between them
    EXPECT_EQ(sl.GoL({25, 150}), 2);  // above both, below the top piece
    EXPECT_EQ(sl.GoL({75, 50}), 1);   // after the crossing: still between
    EXPECT_EQ(sl.GoL({50, 300}), 3);
}

TEST(SasOrder, EdgesLeavingOnePoint)
{
    // An edge is its two ends, then a centre and a radius; radius 0 makes it straight.
    SasEdge flat{{0, 0}, {100, 0}, {}, 0}, up{{0, 0}, {100, 50}, {}, 0}, backwards{{100, 50}, {0, 0}, {}, 0};
    EXPECT_EQ(CompareEdgesAtPoint(up, flat), 1);
    EXPECT_EQ(CompareEdgesAtPoint(flat, up), -1);
    EXPECT_EQ(CompareEdgesAtPoint(backwards, flat), 1); // ends given either way round
    EXPECT_EQ(CompareEdgesAtPoint(up, backwards), 0);
    // A lower arc (counter-clockwise left to right): inside its circle is above it.
    SasEdge lower{{0, 0}, {200, 0}, {100, 0}, 100};
    EXPECT_EQ(PointVsEdge({100, -50}, lower), 1);  // inside the circle, above the lower arc
    EXPECT_EQ(PointVsEdge({100, -150}, lower), -1);
    EXPECT_EQ(PointVsEdge({100, -100}, lower), 0);
    // At X 50 this edge stands at Y 25, so one unit above it already counts as above.
    EXPECT_EQ(PointVsEdge({50, 26}, up), 1);
    EXPECT_EQ(PointVsEdge({50, 25}, up), 0);
    EXPECT_EQ(PointVsEdge({50, 20}, up), -1);
    // Left ends apart: the point test decides.
    SasEdge later{{150, 100}, {250, 100}, {}, 0};
    EXPECT_EQ(CompareEdgesAtPoint(flat, later), -1);
}

TEST(SasSweep, NearestEventPointIsNeverACrossing)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({0, 0}, {100, 100}), SasGeom::Segment({0, 100}, {100, 0})});
    SYS_Point nearest;
    // On the way in this is the search limit, on the way out the distance found, rounded down.
    double distance = 1000;
    const XItem* item = nullptr;
    ASSERT_EQ(scan.GetNearEventPoint({50, 51}, nearest, distance, &item), 1); // the crossing is at (50, 50)
    EXPECT_NE(item->GetType(), XItem::kSwap);
    // The crossing is one unit away but is passed over; the nearest ends, (0,100) and (100,100),
    // are about 70.007 away, which becomes 70.
    EXPECT_EQ(distance, std::floor(std::hypot(50, 49)));
    distance = 10;
    // No end lies within 10, so the call returns 0 and leaves the distance as given.
    EXPECT_EQ(scan.GetNearEventPoint({50, 51}, nearest, distance, &item), 0);
    EXPECT_EQ(distance, 10);
    distance = 10;
    ASSERT_EQ(scan.GetNearEventPoint({97, 3}, nearest, distance, &item), 1);
    EXPECT_EQ(nearest, SYS_Point(100, 0));
    EXPECT_EQ(distance, 4);
}

TEST(SasOrder, PointOnAPiece)
{
    GeomSeg line, steep, arc;
    line.SetLine({0, 0}, {100, 50}, 1);
    SYS_Point start(1, 1), mid(50, 25), off(50, 28), end(99, 50), beyond(110, 55);
    // The result tells where the point meets the piece: 1 at its start, 2 along it, 3 at its end
    // and 0 off it. One unit from an end still counts as that end.
    EXPECT_EQ(line.PntPosition(&start), 1);
    EXPECT_EQ(line.PntPosition(&mid), 2);
    // The line stands at Y 25 here, so the point is 3 above it and is refused.
    EXPECT_EQ(line.PntPosition(&off), 0);
    EXPECT_EQ(line.PntPosition(&end), 3);
    EXPECT_EQ(line.PntPosition(&beyond), 0);
    EXPECT_EQ(line.PntOnSeg(&off), 2); // the looser test takes the box alone
    steep.SetLine({0, 0}, {10, 100}, 1);
    SYS_Point nearSteep(5, 52), farSteep(8, 50);
    // At X 5 the line stands at Y 50, but the point 2 higher is a mere 0.2 from it sideways. The
    // other point lies 3 to the side and is refused.
    EXPECT_EQ(steep.PntPosition(&nearSteep), 2);
    EXPECT_EQ(steep.PntPosition(&farSteep), 0);
    arc.SetArc({-100, 0}, {100, 0}, {0, 0}, 100, true, 1);
    SYS_Point onArc(0, -102), inside(0, -90), outside(0, -110);
    // A point 2 outside the radius is accepted, while 10 to either side is refused.
    EXPECT_EQ(arc.PntPosition(&onArc), 2);
    EXPECT_EQ(arc.PntPosition(&inside), 0);
    EXPECT_EQ(arc.PntPosition(&outside), 0);
}

} // namespace
