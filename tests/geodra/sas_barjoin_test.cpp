// Scans cut into bars and joined again, and the table of saved Y positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "geodra/sas/sas_bars.h"
#include "geodra/sas/sas_scan.h"

namespace {

constexpr int32_t kStep = 100'000;
constexpr int kBars = 12;

// One geometry per row of a bar; rows never meet, so no scan holds a crossing. `along` is the
// bar coordinate (y for horizontal strips, x for vertical ones).
std::vector<std::vector<SasGeom>> barGeometry(unsigned seed, bool vertical)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> across(0, 1'999'000), len(2'000, 300'000);
    std::vector<std::vector<SasGeom>> bars(kBars);
    auto at = [&](int32_t a, int32_t b) { return vertical ? SYS_Point(b, a) : SYS_Point(a, b); };
    for (int k = 0; k < kBars; ++k)
        for (int row = 0; row < 30; ++row) {
            const int32_t base = k * kStep + 1'000 + row * 3'000; // rows of 3,000, 2,000 used
            const int32_t x = across(rng);
            SasGeom g;
            switch (rng() % 3) {
            case 0:
                g = SasGeom::Circle(at(x, base + 1'000), 900);
                break;
            case 1: {
                const int32_t e = x + len(rng);
                g = SasGeom::Segment(at(x, base + int32_t(rng() % 2'000)), at(e, base + int32_t(rng() % 2'000)));
                break;
            }
            default:
                for (int32_t a = x, i = 0; i < 6; ++i, a += len(rng) / 4 + 1)
                    g.corners.push_back(SasCorner{at(a, base + int32_t(rng() % 2'000)), {}, 0, false});
                break;
            }
            bars[size_t(k)].push_back(std::move(g));
        }
    return bars;
}

// Bars of kStep over the plane, even ones for the main scan, odd ones for the local scan.
void alternate(BarHdrs& join, bool vertical, SAS_Scan& main, SAS_Scan& local)
{
    join.SetBar(vertical ? 0.0 : 1.0, vertical ? 1.0 : 0.0, kStep, SYS_Point(0, 0), kBars);
    for (int k = 0; k < kBars; ++k) join.SetBarFlag(k, k % 2 == 0 ? 1u : 2u);
    join.SetMainScan(&main);
    join.SetLocalScan(&local);
}

// Every event as its kind, position and piece.
using Event = std::tuple<int, int32_t, int32_t, int32_t, int32_t, int32_t, int16_t>;
std::vector<Event> events(const SAS_Scan& scan)
{
    std::vector<Event> out;
    for (const XItem& e : scan.Items()) {
        const GeomSeg* s = e.GetSeg();
        out.emplace_back(e.GetType(), e.ord, s->x1, s->y1, s->x2, s->y2, s->kind);
    }
    return out;
}

std::vector<SasGeom> take(const std::vector<std::vector<SasGeom>>& bars, int from, int to, int parity)
{
    std::vector<SasGeom> out;
    for (int k = from; k < to; ++k)
        if (k % 2 == parity || parity < 0) out.insert(out.end(), bars[size_t(k)].begin(), bars[size_t(k)].end());
    return out;
}

// The pieces on the line after every X of the scan, lowest first, as their ends.
std::vector<std::vector<Event>> lines(const SAS_Scan& scan)
{
    SAS_YSlider slider;
    EXPECT_EQ(slider.Init(&scan), 1);
    std::vector<std::vector<Event>> out;
    const auto& items = scan.Items();
    for (size_t i = 0; i < items.size();) {
        const int32_t x = items[i].GetX();
        while (i < items.size() && items[i].GetX() == x) slider.GetNext(), ++i;
        std::vector<Event> line;
        for (int p = 1; p < slider.GetYCount(); ++p) {
            const GeomSeg* s = slider.GetSegAt(p);
            line.emplace_back(0, 0, s->x1, s->y1, s->x2, s->y2, s->kind);
        }
        out.push_back(std::move(line));
    }
    return out;
}

TEST(SasBarJoin, HorizontalBarsJoinedEqualTheWholeScan)
{
    const auto bars = barGeometry(204, false);
    SAS_Scan whole;
    whole.Load(take(bars, 0, kBars, -1));
    ASSERT_EQ(whole.Stats().swaps, 0);

    SAS_Scan main, low, high;
    main.Load(take(bars, 0, kBars, 0));
    low.Load(take(bars, 0, kBars / 2, 1));
    high.Load(take(bars, kBars / 2, kBars, 1));
    BarHdrs join;
    alternate(join, false, main, low);
    ASSERT_EQ(join.BarsJoint(), 1);
    EXPECT_TRUE(low.Items().empty()) << "the local scan is emptied";
    EXPECT_GT(main.OrdSlot(), 0);
    EXPECT_EQ(CheckScanOrder(main), 0);
    // Joined again: the first join's positions come back from the main scan's slot. The lower
    // bars now belong to the main scan whole.
    join.SetBarFlags(0, kBars / 2, 1u);
    join.SetLocalScan(&high);
    ASSERT_EQ(join.BarsJoint(), 1);
    EXPECT_EQ(CheckScanOrder(main), 0);
    EXPECT_EQ(events(main), events(whole));
    EXPECT_EQ(main.Depth(), whole.Depth());
    EXPECT_EQ(main.Geoms().size(), whole.Geoms().size());
    EXPECT_EQ(main.Box().y0, whole.Box().y0);
    EXPECT_EQ(main.Box().y1, whole.Box().y1);
    EXPECT_EQ(main.HasListData(), 1);
    // The box query of the joined scan finds what the whole scan finds.
    std::vector<SasClipRun> a, b;
    const SYS_Box box(300'000, 250'000, 900'000, 720'000);
    main.CrossLoc(box, a);
    whole.CrossLoc(box, b);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_GT(a.size(), 10u);
}

TEST(SasBarJoin, GeometryOfADisabledBarIsLeftOut)
{
    const auto bars = barGeometry(7, false);
    SAS_Scan main, local, expect;
    main.Load(take(bars, 0, 4, 0));
    local.Load(take(bars, 0, 4, 1));
    expect.Load(take(bars, 0, 3, -1));
    BarHdrs join;
    join.SetBar(1.0, 0.0, kStep, SYS_Point(0, 0), 4);
    join.SetBarFlags(0, 3, 3u); // bar 3 enables neither scan
    join.SetMainScan(&main);
    join.SetLocalScan(&local);
    ASSERT_EQ(join.BarsJoint(), 1);
    EXPECT_EQ(events(main), events(expect));
}

TEST(SasBarJoin, VerticalStripsJoinedHoldTheWholeScansLines)
{
    const auto bars = barGeometry(5, true);
    SAS_Scan whole, main, local;
    whole.Load(take(bars, 0, kBars, -1));
    main.Load(take(bars, 0, kBars, 0));
    local.Load(take(bars, 0, kBars, 1));
    BarHdrs join;
    alternate(join, true, main, local);
    ASSERT_EQ(join.BarsJoint(), 1);
    EXPECT_EQ(CheckScanOrder(main), 0);
    auto sorted = [](std::vector<Event> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(events(main)), sorted(events(whole)));
    EXPECT_EQ(lines(main), lines(whole));
}

// Geometry of neighbouring strips that meets on their common edge, from both sides and at the
// same points: the left strip's pieces leave the line there before the right strip's enter.
TEST(SasBarJoin, VerticalStripsMeetingOnTheirEdgeKeepTheLinesOfTheWholeScan)
{
    std::vector<SasGeom> left, right;
    for (int row = 0; row < 20; ++row) {
        const int32_t y = row * 5'000;
        for (int k = 0; k < kBars; k += 2) {
            const int32_t a = k * kStep, b = a + kStep, c = b + kStep;
            // Ends on the edge b; the next strip's geometry starts there (some at the same point).
            left.push_back(SasGeom::Segment({a + 10'000 + row * 100, y}, {b, y + (row % 3) * 700}));
            if (k + 1 < kBars) {
                right.push_back(SasGeom::Segment({b, y + (row % 2) * 700}, {c - 20'000, y + 1'500}));
                if (row % 4 == 0) right.push_back(SasGeom::Circle({b + 1'000, y + 2'500}, 1'000));
            }
        }
    }
    std::vector<SasGeom> all = left;
    all.insert(all.end(), right.begin(), right.end());
    SAS_Scan whole, main, local;
    whole.Load(all);
    main.Load(left);
    local.Load(right);
    BarHdrs join;
    alternate(join, true, main, local);
    ASSERT_EQ(join.BarsJoint(), 1);
    EXPECT_EQ(CheckScanOrder(main), 0);
    EXPECT_EQ(main.Items().size(), whole.Items().size());
    EXPECT_EQ(lines(main), lines(whole));
}

TEST(SasBarJoin, GetRangeIdIsTheBarOfTheFirstPoint)
{
    BarHdrs bars;
    bars.SetBar(1.0, 0.0, 1'000, SYS_Point(0, 500), 10);
    struct Row { SasGeom g; int want; };
    const std::vector<Row> rows{
        {SasGeom::Segment({0, 500}, {0, 9'000}), 0},    // on the origin
        {SasGeom::Segment({7, 1'499}, {0, 100}), 0},    // the first point decides
        {SasGeom::Segment({7, 1'500}, {0, 100}), 1},    // on the next edge
        {SasGeom::Segment({0, -400}, {0, 9'000}), 0},   // less than a step below: truncated to 0
        {SasGeom::Segment({0, -600}, {0, 9'000}), -1},
        {SasGeom::Circle({0, 3'700}, 5'000), 3},        // a circle by its centre
    };
    for (const Row& r : rows) EXPECT_EQ(bars.GetRangeID(r.g), r.want) << r.want;
    BarHdrs vertical;
    vertical.SetBar(0.0, 1.0, 1'000, SYS_Point(2'000, 0), 10);
    EXPECT_EQ(vertical.GetRangeID(SasGeom::Segment({4'500, -7}, {0, 0})), 2) << "vertical strips count x";
    BarHdrs unset;
    EXPECT_EQ(unset.GetRangeID(SasGeom::Segment({4'500, 0}, {0, 0})), 0) << "no step: no division";
    EXPECT_EQ(bars.GetRangeID(static_cast<DBD_GeomHdr*>(nullptr)), 0);
}

// The database headers the scans stand for are joined when both scans have them, else dropped.
TEST(SasBarJoin, HeadersFollowTheGeometryWhenBothScansHaveThem)
{
    for (bool localHeaders : {true, false}) {
        SAS_Scan main, local;
        main.Load({SasGeom::Segment({0, 10}, {100, 10})});
        local.Load({SasGeom::Segment({0, 110}, {100, 110}), SasGeom::Segment({0, 150}, {100, 150})});
        DBD_GeomHdr* fake[3] = {reinterpret_cast<DBD_GeomHdr*>(0x10), reinterpret_cast<DBD_GeomHdr*>(0x20),
                                reinterpret_cast<DBD_GeomHdr*>(0x30)};
        main.geomHeaders = {fake[0]};
        if (localHeaders) local.geomHeaders = {fake[1], fake[2]};
        BarHdrs join;
        join.SetBar(1.0, 0.0, 100, SYS_Point(0, 0), 2);
        join.SetBarFlag(0, 1u);
        join.SetBarFlag(1, 2u);
        join.SetMainScan(&main);
        join.SetLocalScan(&local);
        ASSERT_EQ(join.BarsJoint(), 1);
        EXPECT_EQ(main.Geoms().size(), 3u);
        EXPECT_EQ(main.geomHeaders, localHeaders ? std::vector<DBD_GeomHdr*>(fake, fake + 3) : std::vector<DBD_GeomHdr*>{});
        EXPECT_TRUE(local.geomHeaders.empty());
        main.geomHeaders.clear();
    }
}

TEST(SasBarJoin, NothingWithoutBarsOrScans)
{
    SAS_Scan a, b;
    a.Load({SasGeom::Segment({0, 10}, {100, 10})});
    BarHdrs join;
    join.SetMainScan(&a);
    join.SetLocalScan(&b);
    EXPECT_EQ(join.BarsJoint(), 0) << "no bar records";
    join.SetBar(1.0, 0.0, 100, SYS_Point(0, 0), 2);
    BarHdrs lone;
    lone.SetBar(1.0, 0.0, 100, SYS_Point(0, 0), 2);
    lone.SetMainScan(&a);
    EXPECT_EQ(lone.BarsJoint(), 0) << "no local scan";
    EXPECT_EQ(a.Items().size(), 2u);
    EXPECT_EQ(join.SetLocalOrds(nullptr), 0);
}

TEST(SasScanOrds, SlotsKeepOrRenewTheirArrays)
{
    ScanOrds t;
    int slot = 0;
    int32_t* a = t.NewOrdPtr(10, slot);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(slot, 1);
    a[3] = 70'000; // beyond 16 bits
    EXPECT_EQ(t.GetOrdPtr(5, slot), a) << "fewer entries than the capacity keep the array";
    EXPECT_EQ(t.GetOrdPtr(5, slot)[3], 70'000);
    int32_t* b = t.GetOrdPtr(10, slot);
    EXPECT_EQ(b[3], 0) << "as many entries renew it";
    EXPECT_EQ(t.Capacity(slot), 10);
    EXPECT_EQ(t.GetOrdPtr(0, slot), nullptr) << "0 frees the slot";
    EXPECT_EQ(t.Capacity(slot), 0);
    EXPECT_EQ(t.GetOrdPtr(4, ScanOrds::kSlots), nullptr);
    int again = 0;
    ASSERT_NE(t.NewOrdPtr(4, again), nullptr);
    EXPECT_EQ(again, 1) << "a freed slot is taken first";
    int n = 1; // slot 1 is taken
    for (int s = 0; t.NewOrdPtr(1, s); ++n) {}
    EXPECT_EQ(n, 190) << "slots 1 to 190";
    t.FreeArr();
    EXPECT_EQ(t.Used(), 1);
    EXPECT_NE(t.NewOrdPtr(1, again), nullptr);
}

} // namespace
