/*
 * Checks the slider, which replays a scan's events (a piece enters, leaves, or swaps with its
 * neighbour) and so keeps the line of pieces standing at one x, ordered from bottom to top. The
 * random tests load seeded geometry into a SAS_Scan, bind a SAS_YSlider to it with Init, and
 * compare its answers with a second way of getting them: a replay by position from the first
 * event, or a plain loop over scan.Pieces(). Position 0 of a line holds no piece, so the pieces
 * stand at 1 to GetYCount() - 1. After Load the tests call MakeListData before GoIdL, CollectGeom
 * or GetNextLP; after LoadSim they go without it. Further tests cover the event iterator, the
 * record pools, the one-interval-per-polygon scan and the text dump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "geodra/sas/sas_events.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sgu/sgu_dist.h"
#include "sas_test_watchdog.h"

namespace {

// Random segments, arcs and circles, with the degenerate families mixed in: pieces sharing ends,
// collinear overlaps, circles tangent to each other, zero-length and vertical segments.
std::vector<SasGeom> MixedGeometry(std::mt19937& rng, int count, int spread)
{
    std::uniform_int_distribution<int> coord(0, spread);
    std::uniform_int_distribution<int> len(-spread / 20, spread / 20);
    // The upper end never falls below 60, because a distribution needs its ends in order: a spread
    // of 1,000 gives 1,000 / 30 = 33, which is under the lower end of 50.
    std::uniform_int_distribution<int> rad(50, std::max(60, spread / 30));
    std::vector<SasGeom> geoms;
    SYS_Point shared(spread / 2, spread / 2);
    // Some cases add two pieces at once, so the result can hold count + 1 of them. An arc whose
    // rounded ends coincide adds none, and the loop draws again.
    while (int(geoms.size()) < count) {
        SYS_Point a(coord(rng), coord(rng));
        switch (rng() % 8) {
        case 0: { // an arc
            int r = rad(rng);
            // The end angle lies 0.2 to 5.199 radians past the start, less than a full turn, so
            // the arc stays open.
            double t0 = (rng() % 6283) / 1000.0, t1 = t0 + 0.2 + (rng() % 5000) / 1000.0;
            SYS_Point s(a.x + int(std::lround(r * std::cos(t0))), a.y + int(std::lround(r * std::sin(t0))));
            SYS_Point e(a.x + int(std::lround(r * std::cos(t1))), a.y + int(std::lround(r * std::sin(t1))));
            // A positive radius runs counter-clockwise from s to e; a negative one goes the other
            // way round and so covers the rest of the circle.
            if (s != e) geoms.push_back(SasGeom::Arc(s, e, a, (rng() & 1) ? r : -r));
            break;
        }
        case 1: { // two circles touching from outside
            int r = rad(rng);
            geoms.push_back(SasGeom::Circle(a, r));
            // With centres 2r apart at one height the circles touch at (a.x + r, a.y), the right
            // end of the first and the left end of the second, so one leaves the line at the very
            // point where the other enters.
            geoms.push_back(SasGeom::Circle(SYS_Point(a.x + 2 * r, a.y), r));
            break;
        }
        case 2: // a fan through one shared point
            geoms.push_back(SasGeom::Segment(shared, SYS_Point(shared.x + len(rng), shared.y + len(rng))));
            break;
        case 3: { // a collinear overlap
            // With d = (10, 5) the pieces run from a to a + (20, 10) and from a + (10, 5) to a +
            // (30, 15), sharing the stretch between a + (10, 5) and a + (20, 10). When d comes out
            // as (0, 0) both have zero length.
            SYS_Point d(len(rng), len(rng));
            geoms.push_back(SasGeom::Segment(a, SYS_Point(a.x + 2 * d.x, a.y + 2 * d.y)));
            geoms.push_back(SasGeom::Segment(SYS_Point(a.x + d.x, a.y + d.y), SYS_Point(a.x + 3 * d.x, a.y + 3 * d.y)));
            break;
        }
        case 4: // zero length, then a vertical
            geoms.push_back(SasGeom::Segment(a, a));
            geoms.push_back(SasGeom::Segment(a, SYS_Point(a.x, a.y + len(rng))));
            break;
        default:
            geoms.push_back(SasGeom::Segment(a, SYS_Point(a.x + len(rng), a.y + len(rng))));
            break;
        }
    }
    return geoms;
}

// The pieces on the line from bottom to top, following the links.
std::vector<const GeomSeg*> LinkedLine(SAS_YSlider& sl)
{
    std::vector<const GeomSeg*> out;
    // Item 0 is only the starting point and is not put out. The guard allows at most GetYCount()
    // steps, so links that run in a loop give a wrong list instead of a hanging test. An item
    // without a piece shows up as null.
    SAS_YItem* it = sl.Line().YItem(0);
    for (int guard = sl.GetYCount(); guard > 0 && (it = sl.Line().GetNext(it)); --guard)
        out.push_back(it->xItem ? it->xItem->GetSeg() : nullptr);
    return out;
}

// Reads the line by position instead of by link, leaving out position 0, so the result can be
// compared with LinkedLine element by element.
std::vector<const GeomSeg*> PositionalLine(SAS_YSlider& sl)
{
    std::vector<const GeomSeg*> out;
    for (int p = 1; p < sl.GetYCount(); ++p) out.push_back(sl.GetSegAt(p));
    return out;
}

// Measures the distance to every piece, rounds each down to whole units and keeps the smallest,
// which is the form GetNearNode is expected to report. The scan needs at least one piece, since
// the starting value does not fit the return type.
int32_t BruteNearest(const SAS_Scan& scan, const SYS_Point& p)
{
    double best = 4e18;
    for (const GeomSeg& s : scan.Pieces()) {
        double d2;
        SYS_Point q;
        if (s.kind == GeomSeg::kArc)
            SGU::SQGetDistP_A(p, s.GetStartPoint(), s.GetEndPoint(),
                              SYS_Point(int32_t(std::lround(s.u)), int32_t(std::lround(s.v))),
                              int32_t(std::lround(s.w)), &d2, &q);
        else
            SGU::SQGetDistP_L(p, s.GetStartPoint(), s.GetEndPoint(), &d2, &q);
        best = std::min(best, std::floor(std::sqrt(d2)));
    }
    return int32_t(best);
}


} // namespace

TEST(SasEvents, IteratorWalksTheEvents)
{
    // Two crossing diagonals give five events: two inserts at x 0, the swap at (50, 50) and two
    // deletes at x 100. The valid indices are 0 to 4, and a move that would leave them answers 0
    // and keeps the iterator where it was.
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({0, 0}, {100, 100}), SasGeom::Segment({0, 100}, {100, 0})});
    ASSERT_EQ(scan.Items().size(), 5u);
    EventIter it(scan);
    EXPECT_EQ(it.GetIdx(), 0);
    EXPECT_EQ(it.GetPrev(), 0);
    EXPECT_EQ(it.GoToIdx(5), 0); // the event count is past the end
    EXPECT_EQ(it.GetIdx(), 0);
    ASSERT_EQ(it.GoToIdx(4), 1);
    EXPECT_EQ(it.GetNext(), 0); // stays on the last event
    EXPECT_EQ(it.GetIdx(), 4);
    EXPECT_EQ(it.GoToXi(&scan.Items()[2]), 1);
    EXPECT_EQ(it.GetType(), XItem::kSwap);
    SYS_Point buf;
    EXPECT_EQ(*it.GetPoint(&buf), SYS_Point(50, 50));
    EXPECT_EQ(it.GetPoint(&buf), static_cast<const SYS_Point*>(scan.Items()[2].node)); // the crossing itself
    EXPECT_EQ(it.GoToXi(scan.Items().data() + 5), 0);
    EXPECT_EQ(it.GetIdx(), 2);
}

TEST(SasEvents, PointPoolIsLastInFirstOut)
{
    SAS_IntArr pool;
    SAS_IntPnt* a = pool.NewPnt();
    SAS_IntPnt* b = pool.NewPnt();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    SYS_Point p(7, -9);
    b->Link(&p);
    EXPECT_EQ(b->GetIntPnt(), p);
    // A null is accepted. The request after the two calls must get a, the record given back last.
    pool.DelPnt(nullptr);
    pool.DelPnt(a);
    EXPECT_EQ(pool.NewPnt(), a);
    // A set drops duplicates, so a size of 3,000 proves that no record was handed out twice.
    std::set<SAS_IntPnt*> many;
    for (int i = 0; i < 3000; ++i) many.insert(pool.NewPnt());
    EXPECT_EQ(many.size(), 3000u); // over several pages, all distinct
    pool.DelAll();
    EXPECT_NE(pool.NewPnt(), nullptr);

    SAS_SegArr segs;
    SAS_Seg* s = segs.NewSeg();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sum1, 0);
    EXPECT_EQ(s->kind, GeomSeg::kNone);
    segs.DelSeg(s);
    EXPECT_EQ(segs.NewSeg(), s);
}

// A piece's y range reaches 4 units below its lowest point (the sweep's margin) and not above its
// highest; an arc whose centre lies strictly inside its x range reaches its circle's bottom (a lower
// arc) or top (an upper one).
TEST(SasEvents, PieceYRangeKeepsTheMarginOfFourBelow)
{
    // The lower arc has centre y 5 and radius 10: its bottom is -5, less the margin -9. The upper
    // arc takes its top, 15, and its low comes from its ends: 5 - 4 = 1. In the last row the
    // centre x equals the end x, 20, so only the ends count, giving 1 to 15; were the circle's
    // bottom used there, low would be -9.
    const struct {
        const char* what;
        bool arc, lower;
        SYS_Point a, b, centre;
        int32_t low, high;
    } cases[] = {
        {"rising line", false, false, {0, 0}, {10, 5}, {}, -4, 5},
        {"falling line", false, false, {0, 7}, {10, 3}, {}, -1, 7},
        {"horizontal", false, false, {0, 3}, {10, 3}, {}, -1, 3},
        {"vertical", false, false, {5, 9}, {5, 2}, {}, -2, 9},
        {"lower arc", true, true, {10, 5}, {30, 5}, {20, 5}, -9, 5},
        {"upper arc", true, false, {10, 5}, {30, 5}, {20, 5}, 1, 15},
        {"quarter, centre at an end", true, true, {10, 5}, {20, 15}, {20, 5}, 1, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bnd_SegArr arr;
        Bnd_Seg* s = arr.NewSeg();
        ASSERT_NE(s, nullptr);
        if (c.arc)
            s->SetArc(c.a, c.b, c.centre, 10, c.lower, 1);
        else
            s->SetLine(c.a, c.b, 1);
        EXPECT_EQ(s->low, c.low);
        EXPECT_EQ(s->high, c.high);
    }
}

TEST(SasEvents, BoundaryPiecesChainsAndBox)
{
    Bnd_SegArr arr;
    Bnd_Seg* s1 = arr.NewSeg();
    Bnd_Seg* s2 = arr.NewSeg();
    Bnd_Seg* s3 = arr.NewSeg();
    Bnd_Seg* old = arr.NewSeg();
    ASSERT_TRUE(s1 && s2 && s3 && old);
    EXPECT_EQ(arr.LastTaken(), old);
    s1->SetLine({0, 0}, {10, 5}, 1);
    s2->SetArc({10, 5}, {30, 5}, {20, 5}, 10, true, 1);
    s3->SetLine({30, 5}, {40, 20}, 1);
    s1->LinkSeg(s2);
    s2->LinkSeg(s3);
    SYS_Point lo, hi;
    arr.MinMaxBox(s1, lo, hi);
    EXPECT_EQ(lo, SYS_Point(0, 5 - 10 - 4)); // the lower arc's lowest point, less the margin
    EXPECT_EQ(hi, SYS_Point(40, 20));
    EXPECT_EQ(s3->IsValid(), 1);

    // This record is freed first, so that the chain's place can be seen: DelChn puts the whole
    // chain in front of it, and the free list then reads s1, s2, s3, old.
    arr.DelSeg(old);
    EXPECT_EQ(arr.DelChn(s1), 1);
    EXPECT_EQ(s1->kind, Bnd_SegArr::kDeleted);
    EXPECT_EQ(s2->kind, Bnd_SegArr::kDeleted);
    EXPECT_EQ(s3->kind, GeomSeg::kLine); // the last keeps its kind
    EXPECT_EQ(arr.FreeHead(), s1);
    EXPECT_EQ(s3->next, old);
    // Taking a record off the free list must also clear its link; otherwise the new piece would
    // still pull s2 and s3 along as its chain.
    EXPECT_EQ(arr.NewSeg(), s1);
    EXPECT_EQ(s1->next, nullptr);

    // A chain that runs back into itself ends.
    s2->next = s3;
    s3->next = s2;
    // DelChn reports the loop with 0. For MinMaxBox only its return matters here, so the box is
    // not looked at.
    EXPECT_EQ(arr.DelChn(s2), 0);
    arr.MinMaxBox(s2, lo, hi);

    arr.DelAll();
    std::set<Bnd_Seg*> freed;
    // Counts the distinct records reachable from the head: all four are free again, although two
    // of them were linked in a loop before DelAll.
    for (Bnd_Seg* f = arr.FreeHead(); f && freed.size() < 10; f = f->next) freed.insert(f);
    EXPECT_EQ(freed.size(), 4u);
}

TEST(SasSlider, SnapshotsAndCollectingEqualAFreshReplay)
{
    std::mt19937 rng(7);
    UnderWatchdog(12, [&](long round) {
        SAS_Scan scan;
        scan.Load(MixedGeometry(rng, round < 6 ? 300 : 1500, round % 2 ? 100'000 : 2'000'000));
        ASSERT_EQ(scan.MakeSnapshots(round % 3 ? 64 : 1), 1);
        const int n = int(scan.Items().size());
        // One jumper serves all 60 steps, so each jump starts from whatever line the previous
        // CollectGeom left. The other slider is bound anew each time and replays from the start.
        SAS_YSlider jumper, fresh;
        ASSERT_EQ(jumper.Init(&scan), 1);
        ASSERT_EQ(jumper.MakeListData(), 1);
        for (int k = 0; k < 60; ++k) {
            // The index may equal n, which stands for the line after the last event.
            int i = int(rng() % uint32_t(n + 1));
            jumper.GoIdL(i);
            ASSERT_EQ(fresh.Init(&scan), 1);
            fresh.GoId(i);
            ASSERT_EQ(LinkedLine(jumper), PositionalLine(fresh)) << "event " << i;

            int32_t x = int32_t(rng() % 2'100'000) - 50'000;
            jumper.CollectGeom(x);
            // Multisets compare the members without their order, as the expected pieces come in
            // scan order and not from bottom to top. Unlike a plain set they also show a piece
            // that stands on the line twice.
            std::multiset<const GeomSeg*> got, want;
            for (const GeomSeg* s : LinkedLine(jumper)) got.insert(s);
            // The line at x holds the pieces that began strictly before x and have not ended
            // before it. For a piece from 10 to 20, x = 10 leaves it out and x = 20 still has it;
            // a vertical piece, with x1 equal to x2, is on no such line.
            for (const GeomSeg& s : scan.Pieces())
                if (s.x1 < x && x <= s.x2) want.insert(&s);
            ASSERT_EQ(got, want) << "x " << x;
        }
    });
}

TEST(SasSlider, NearestPieceEqualsBruteForce)
{
    std::mt19937 rng(11);
    UnderWatchdog(10, [&](long round) {
        const int spread = round % 2 ? 50'000 : 1'000'000;
        SAS_Scan scan;
        scan.Load(MixedGeometry(rng, 800, spread));
        scan.MakeSnapshots(50);
        SAS_YSlider sl;
        ASSERT_EQ(sl.Init(&scan), 1);
        ASSERT_EQ(sl.MakeListData(), 1);
        for (int k = 0; k < 200; ++k) {
            // The points reach 20,000 units beyond the drawn coordinates on each side, so queries
            // from outside the geometry are covered too.
            SYS_Point p(int32_t(rng() % uint32_t(spread + 40'000)) - 20'000,
                        int32_t(rng() % uint32_t(spread + 40'000)) - 20'000);
            // Every fourth query gets a limit of at most 200, so that both outcomes, found and
            // nothing near enough, come up.
            int32_t limit = (k % 4 == 0) ? 1 + int32_t(rng() % 200) : 1 + int32_t(rng() % uint32_t(spread));
            int32_t want = BruteNearest(scan, p);
            for (int mode : {2, 1}) {
                // The distance goes in as the limit and comes out as the answer, so it is set
                // again for each mode. A piece exactly at the limit does not count: the comparison
                // is want < limit, and a miss must leave the value as it was.
                int32_t distance = limit;
                SYS_Point near(-1, -1);
                const XItem* item = nullptr;
                int found = sl.GetNearNode(p, near, distance, &item, mode);
                ASSERT_EQ(found, want < limit ? 1 : 0) << p.x << "," << p.y << " limit " << limit << " mode " << mode;
                if (!found) {
                    EXPECT_EQ(distance, limit);
                    continue;
                }
                EXPECT_EQ(distance, want) << "mode " << mode;
                ASSERT_NE(item, nullptr);
                ASSERT_NE(item->GetSeg(), nullptr);
                double dx = double(near.x) - p.x, dy = double(near.y) - p.y;
                // The distance is rounded down and the near point has whole-unit coordinates, so
                // the two can differ slightly; hence the slack of 2.
                EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), double(distance), 2.0);
            }
        }
    });
}

// The band between the point's neighbours (y 10 below, y 20 above, at positions 2 and 3) as the
// slider replays the events right of the point, one row per event.
TEST(SasSlider, BandFollowsTheEventsRightOfThePoint)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({0, 0}, {200, 0}),      // A
               SasGeom::Segment({0, 10}, {0 + 130, 10}), // B
               SasGeom::Segment({0, 20}, {120, 20}),     // C
               SasGeom::Segment({0, 30}, {200, 30}),     // D
               SasGeom::Segment({60, 15}, {70, 15}),     // E, between the bounds
               SasGeom::Segment({80, 5}, {90, 5}),       // F, below the band
               SasGeom::Segment({100, 40}, {110, 40})}); // G, above it
    SAS_YSlider sl;
    ASSERT_EQ(sl.Init(&scan), 1);
    ASSERT_EQ(sl.GoL({50, 15}), 2);
    // An answer of 0 means that the band took in no piece; geom is then -1 and RegItem() must be
    // null. Otherwise geom is the piece's index in the Load list, A being 0 and G being 6.
    struct Row {
        int answer, low, high, geom;
    };
    const Row rows[] = {
        {3, 2, 4, 4},  // E enters between the bounds
        {0, 2, 3, -1}, // E leaves from inside
        {0, 3, 4, -1}, // F enters below: the band moves up
        {0, 2, 3, -1}, // F leaves below: down again
        {0, 2, 3, -1}, // G enters above
        {0, 2, 3, -1}, // G leaves above
        {3, 2, 3, 3},  // C, the upper bound, leaves: D above it bounds the band
        {1, 1, 2, 0},  // B, the lower bound, leaves: A below it bounds the band
    };
    // At x 50 the line is A, B, C, D at positions 1 to 4. E enters at 3 and pushes C to 4, so the
    // band widens to 2..4. When C leaves at x 120, D drops to 3 and becomes the upper bound. When
    // B leaves at x 130, only A and D remain at 1 and 2, and the band is 1..2.
    int low = 2, high = 3;
    for (const Row& row : rows) {
        ASSERT_EQ(sl.GetNextL(), 1);
        // GetNextL has already moved the index past the event it applied, so that event is one
        // back.
        const XItem& e = scan.Items()[size_t(sl.GetEventIndex() - 1)];
        const int answer = sl.NextInReg(e.GetType(), e.ord, low, high);
        EXPECT_EQ((std::vector<int>{answer, low, high}), (std::vector<int>{row.answer, row.low, row.high}))
            << "event " << sl.GetEventIndex() - 1;
        EXPECT_EQ(sl.RegItem() ? sl.RegItem()->GetSeg()->geom : -1, row.geom) << "event " << sl.GetEventIndex() - 1;
    }
}

// Walking either way from random points, the band stays on the line and a piece it takes in
// stands at the position answered.
TEST(SasSlider, BandTakesInThePieceAtTheAnsweredPosition)
{
    std::mt19937 rng(23);
    UnderWatchdog(10, [&](long round) {
        SAS_Scan scan;
        scan.Load(MixedGeometry(rng, 300, round % 2 ? 20'000 : 400'000));
        const int n = int(scan.Items().size());
        SAS_YSlider sl;
        ASSERT_EQ(sl.Init(&scan), 1);
        for (int k = 0; k < 30; ++k) {
            const SYS_Point p(int32_t(rng() % 400'000), int32_t(rng() % 400'000));
            // A negative answer means there is no place on a line to start a band from, so the
            // point is skipped.
            if (sl.GoL(p) < 0) continue;
            const int a = sl.GetPntOrd(p);
            const bool forward = k % 2 == 0;
            // The band starts as the gap between the piece below the point and the next position.
            // Its high may equal GetYCount(), one past the top piece, which means nothing bounds
            // it from above; a low of 0 means the same below.
            int low = a, high = a + 1, taken = 0;
            for (int step = 0; step < 200 && (forward ? sl.GetNextL() : sl.GetPrevL()); ++step) {
                // After a step forward the applied event is at index - 1; after a step back the
                // index has already dropped to the event just undone. PrevInReg gets that event
                // with its own type, although undoing an insert takes the piece off the line and
                // undoing a delete puts it back.
                const int at = sl.GetEventIndex() - (forward ? 1 : 0);
                const XItem& e = scan.Items()[size_t(at)];
                const int answer = forward ? sl.NextInReg(e.GetType(), e.ord, low, high)
                                           : sl.PrevInReg(e.GetType(), e.ord, low, high);
                ASSERT_GE(low, 0);
                ASSERT_LT(low, high);
                ASSERT_LE(high, sl.GetYCount());
                if (!answer) continue;
                ++taken;
                ASSERT_NE(sl.RegItem(), nullptr) << "kind " << e.GetType() << " ord " << e.ord << " forward " << forward
                                                 << " band " << low << "," << high << " answer " << answer;
                ASSERT_GE(answer, low);
                ASSERT_LE(answer, high);
                // The position is looked up after the step, so the answer has to be valid on the
                // changed line and not on the one before the event.
                EXPECT_EQ(sl.GetSegAt(answer), sl.RegItem()->GetSeg())
                    << "event " << at << " of " << n << " kind " << e.GetType() << " ord " << e.ord << " forward " << forward
                    << " band " << low << "," << high << " count " << sl.GetYCount();
            }
            (void)taken;
        }
    });
}

// The linked steps that keep the down links leave a line that reads the same both ways and whose
// positions equal a positional replay to the same event, going forward and coming back.
TEST(SasSlider, LinkedStepsWithDownLinksEqualThePositionalReplay)
{
    std::mt19937 rng(31);
    UnderWatchdog(6, [&](long round) {
        SAS_Scan scan;
        scan.Load(MixedGeometry(rng, 400, round % 2 ? 30'000 : 600'000));
        const int n = int(scan.Items().size());
        SAS_YSlider linked, fresh;
        ASSERT_EQ(linked.Init(&scan), 1);
        ASSERT_EQ(linked.MakeListData(), 1);
        // Compares the line after the first `at` events with a replay from the start. A failing
        // ASSERT leaves only this lambda, so the walk outside goes on to its next step.
        auto same = [&](int at) {
            ASSERT_EQ(linked.Line().CheckLP(), 1) << "event " << at;
            ASSERT_EQ(fresh.Init(&scan), 1);
            fresh.GoId(at);
            // MakeVector has to run before GetYItem below: the steps change the links, and this
            // call lays the linked line out by position again.
            ASSERT_EQ(linked.MakeVector(), fresh.GetYCount()) << "event " << at;
            for (int p = 1; p < fresh.GetYCount(); ++p)
                ASSERT_EQ(linked.GetYItem(p)->xItem->GetSeg(), fresh.GetSegAt(p)) << "event " << at << " position " << p;
        };
        for (int at = 0; at < n; ++at) {
            ASSERT_EQ(linked.GetNextLP(), 1);
            // Each comparison replays from the first event, so only a sample is taken. The way
            // back uses a different step, 89, and therefore stops mostly at other events than the
            // way out.
            if (at % 97 == 0) same(at + 1);
        }
        EXPECT_EQ(linked.GetNextLP(), 0);
        for (int at = n; at > 0; --at) {
            if (at % 89 == 0) same(at);
            ASSERT_EQ(linked.GetPrevLP(), 1);
        }
        // With every event undone the line has to be empty again.
        same(0);
    });
}

TEST(SasSlider, PiecesDirectlyBelowAndAboveAPoint)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({0, 0}, {100, 0}), SasGeom::Segment({0, 50}, {100, 50})});
    SAS_YSlider sl;
    ASSERT_EQ(sl.Init(&scan), 1);
    const XItem *dn = nullptr, *up = nullptr;
    // The answer is the position of the piece below: 1 between the two segments, 2 above both,
    // where nothing lies above and the pointer is null.
    EXPECT_EQ(sl.GoDnUp({50, 20}, &dn, &up), 1);
    ASSERT_TRUE(dn && up);
    EXPECT_EQ(dn->GetSeg()->geom, 0);
    EXPECT_EQ(up->GetSeg()->geom, 1);
    EXPECT_EQ(sl.GoDnUp({50, 70}, &dn, &up), 2);
    EXPECT_EQ(dn->GetSeg()->geom, 1);
    EXPECT_EQ(up, nullptr);
    // Left of all geometry there is no line. The pointer still held a piece from the call before,
    // so the null shows that the call clears it.
    EXPECT_EQ(sl.GoDnUp({-5, 70}, &dn, &up), -1);
    EXPECT_EQ(dn, nullptr);
}

TEST(SasSlider, NearestByEventPointsNeverAnswersACrossing)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({0, 0}, {100, 100}), SasGeom::Segment({0, 100}, {100, 0})});
    SAS_YSlider sl;
    ASSERT_EQ(sl.Init(&scan), 1);
    SYS_Point near;
    int32_t distance = 10;
    const XItem* item = nullptr;
    // The crossing (50, 50) is only 1 unit away and within the limit of 10, but mode 0 must pass
    // it over; the segments' ends are about 70 units off, so nothing is found.
    EXPECT_EQ(sl.GetNearNode({50, 51}, near, distance, &item, 0), 0);
    distance = 10;
    EXPECT_EQ(sl.GetNearNode({50, 51}, near, distance, &item, 2), 1); // the pieces themselves pass by
    // The line y = x passes 0.71 from (50, 51), which would round down to 0. Its nearest
    // whole-unit points, (50, 50) and (51, 51), are both 1 away.
    EXPECT_EQ(distance, 1); // to the nearest whole-unit point of a piece
    EXPECT_EQ(item->GetType(), XItem::kInsert);
    distance = 10;
    EXPECT_EQ(sl.GetNearNode({50, 51}, near, distance, &item, 1), 1);
    EXPECT_EQ(distance, 1);
}

namespace {

// Makes corners with radius 0, that is, straight edges. The outline is not closed here; a test
// that wants it closed repeats the first corner.
SasGeom Polygon(std::initializer_list<SYS_Point> pts)
{
    SasGeom g;
    for (const SYS_Point& p : pts) g.corners.push_back(SasCorner{p, {}, 0, false});
    return g;
}

} // namespace

TEST(SasSimpleScan, OnePolygonIsOneInterval)
{
    SAS_Scan scan;
    // The leftmost corner is the third; of the two rightmost the earlier wins.
    ASSERT_EQ(scan.LoadSim({Polygon({{5, 0}, {9, 3}, {1, 2}, {9, 7}, {5, 0}})}), 2);
    EXPECT_EQ(scan.LoadMode(), 1);
    const auto& items = scan.Items();
    EXPECT_EQ(items[0].GetType(), XItem::kInsert);
    EXPECT_EQ(items[0].GetPnt(), SYS_Point(1, 2));
    EXPECT_EQ(items[0].ord, 1);
    EXPECT_EQ(items[0].GetDir(), -1); // not from corner 0
    EXPECT_EQ(items[1].GetType(), XItem::kDelete);
    EXPECT_EQ(items[1].GetPnt(), SYS_Point(9, 3));
    // One interval gives a depth of 2, as position 0 is counted along with the piece.
    EXPECT_EQ(scan.Depth(), 2);
    // The Y range of a simple scan is exact: the corners run from 0 to 7 and low is 0, without the
    // margin of four that the cut pieces carry.
    EXPECT_EQ(scan.Pieces()[0].low, 0);
    EXPECT_EQ(scan.Pieces()[0].high, 7);

    // An arc below its centre widens the Y range; a vertical polygon runs from its lowest corner
    // to its highest; a single point and an empty polygon are left out.
    SasGeom bowl = Polygon({{0, 0}, {20, 0}});
    // The centre and radius on a corner shape the edge that leaves it, here the one from (0, 0) to
    // (20, 0), whose lowest point is (10, -10).
    bowl.corners[0].centre = {10, 0};
    bowl.corners[0].radius = 10; // counter-clockwise from left to right: below
    // Four events for four geometries: two each for the arc and the vertical polygon, none for the
    // other two.
    ASSERT_EQ(scan.LoadSim({bowl, Polygon({{3, 9}, {3, -4}, {3, 6}}), Polygon({{4, 4}, {4, 4}}), SasGeom()}), 4);
    EXPECT_EQ(scan.Pieces().size(), 2u);
    EXPECT_EQ(scan.Pieces()[0].low, -10);
    EXPECT_EQ(scan.Pieces()[0].high, 0);
    EXPECT_EQ(scan.Pieces()[1].GetStartPoint(), SYS_Point(3, -4));
    EXPECT_EQ(scan.Pieces()[1].GetEndPoint(), SYS_Point(3, 9));

    // An arc that bulges left of both its corners: the interval starts at its leftmost point.
    SasGeom bulge = Polygon({{0, 10}, {0, -10}});
    bulge.corners[0].centre = {0, 0};
    bulge.corners[0].radius = 10;
    ASSERT_EQ(scan.LoadSim({bulge}), 2);
    // Both corners have x 0. An interval built from corners alone would start there, and the line
    // at x -5, collected below, would be empty.
    EXPECT_EQ(scan.Items()[0].GetPnt(), SYS_Point(-10, 0));
    EXPECT_EQ(scan.Items()[1].GetPnt(), SYS_Point(0, 10));
    SAS_YSlider sl;
    ASSERT_EQ(sl.Init(&scan), 1);
    sl.CollectGeom(-5);
    EXPECT_EQ(LinkedLine(sl).size(), 1u);
}

TEST(SasSimpleScan, DeleteBeforeInsertAtOnePoint)
{
    SAS_Scan scan;
    // The right segment is given first, so the order of the events cannot simply follow the order
    // of the input.
    ASSERT_EQ(scan.LoadSim({SasGeom::Segment({10, 0}, {20, 0}), SasGeom::Segment({0, 0}, {10, 0})}), 4);
    const auto& items = scan.Items();
    EXPECT_EQ(items[1].GetType(), XItem::kDelete);
    EXPECT_EQ(items[2].GetType(), XItem::kInsert);
    EXPECT_EQ(items[1].GetPnt(), items[2].GetPnt());
    // Had the insert at (10, 0) come first, both segments would stand on the line together and the
    // depth would be 3.
    EXPECT_EQ(scan.Depth(), 2);
    EXPECT_EQ(CheckScanOrder(scan), 0);
}

TEST(SasSimpleScan, IntervalsAndNearestEqualBruteForce)
{
    std::mt19937 rng(23);
    UnderWatchdog(8, [&](long round) {
        const int spread = round % 2 ? 20'000 : 1'000'000;
        std::vector<SasGeom> geoms = MixedGeometry(rng, 1500, spread);
        for (int k = 0; k < 100; ++k) { // closed polygons with an arc
            SYS_Point a(int32_t(rng() % uint32_t(spread)), int32_t(rng() % uint32_t(spread)));
            SasGeom g = Polygon({a, {a.x + 400, a.y}, {a.x + 400, a.y + 300}, a});
            g.corners[1].centre = {a.x + 400, a.y + 150};
            // The arc replaces the right edge. With 150 it bulges outward and the interval ends at
            // a.x + 550; with -150 it cuts into the polygon and the interval still ends at the
            // corners, a.x + 400.
            g.corners[1].radius = (k % 2) ? 150 : -150;
            geoms.push_back(g);
        }
        SAS_Scan scan;
        scan.LoadSim(geoms);
        ASSERT_EQ(scan.HasListData(), 1);
        EXPECT_EQ(CheckScanOrder(scan), 0);
        scan.MakeSnapshots(40);
        SAS_YSlider sl;
        ASSERT_EQ(sl.Init(&scan), 1);
        for (int k = 0; k < 150; ++k) {
            int32_t x = int32_t(rng() % uint32_t(spread + 2000)) - 1000;
            sl.CollectGeom(x);
            // A geometry has one interval here, so its index identifies it and a repeated index
            // would show as an error.
            std::multiset<int32_t> got, want;
            for (const GeomSeg* s : LinkedLine(sl)) got.insert(s->geom);
            for (const GeomSeg& s : scan.Pieces())
                if (s.x1 < x && x <= s.x2) want.insert(s.geom);
            ASSERT_EQ(got, want) << "x " << x;

            SYS_Point p(x, int32_t(rng() % uint32_t(spread + 2000)) - 1000);
            int32_t limit = 1 + int32_t(rng() % uint32_t(k % 3 ? spread / 10 : spread));
            double best = 4e18;
            for (const GeomSeg& s : scan.Pieces()) {
                // The distance is taken to the whole geometry, not to its interval. Going through
                // the pieces keeps out the geometries that the scan itself left out.
                double d;
                SGU::GetDistFromNodeToPoint(geoms[size_t(s.geom)], p, &d, nullptr);
                best = std::min(best, std::floor(d));
            }
            for (int mode : {2, 1}) {
                int32_t distance = limit;
                SYS_Point near;
                const XItem* item = nullptr;
                ASSERT_EQ(sl.GetNearNode(p, near, distance, &item, mode), best < limit ? 1 : 0) << "mode " << mode;
                if (best < limit) {
                    EXPECT_EQ(distance, int32_t(best)) << "mode " << mode;
                    ASSERT_NE(scan.SimGeom(*item->GetSeg()), nullptr);
                }
            }
        }
    });
}

TEST(SasDump, ScannerGeometryAndPoints)
{
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({0, 0}, {10, 10}), SasGeom::Arc({20, 0}, {40, 0}, {30, 0}, 10)});
    const std::string path = ::testing::TempDir() + "sas_dump_scan.dat";
    // Clears away a file from an earlier run, so that the text read back comes from this call
    // alone.
    std::remove(path.c_str());
    ASSERT_EQ(scan.OutPlines(3, path.c_str()), 1);
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
    std::fclose(f);
    std::remove(path.c_str());
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix; the points listed after the first are not compared.
    EXPECT_EQ(text.rfind("--------------- scanner geometry ---------------\n[\nP 0,0\nP 10,10\n]\n;-----------\n"
                         "[\nP 20,0\nC 30,0,10\nP 40,0\n]\n;-----------\n"
                         "--------------- scanner points ---------------\n"
                         "PP 0 0,0\nOrd  1 dir  1 id  0 node0\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(scan.OutPlines(2, path.c_str()), 1);
    // A file that cannot be opened is reported with 0.
    EXPECT_EQ(scan.OutPlines(3, "/nonexistent-dir/scan.dat"), 0);
}
