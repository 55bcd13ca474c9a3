// The area calculator's scan-producing calculations and scan merging: the output scan's boundary
// chains answer point queries as the area they came from, Area3's chains carry the operand and
// side they separate, and a merged scan answers as one loaded with all its sources' geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "geodra/sas/sas_bars.h"
#include "platform/os/svc_table.h"
#include "sas_area_db_support.h"

namespace {

class AreaScan : public AreaOutScanTest {
protected:

    // The flags of the output geometry just below the point; 0 when there is none.
    static uint32_t FlagsBelow(SAS_Scan& scan, const SYS_Point& p)
    {
        SAS_YSlider slider;
        if (!slider.Init(&scan)) return 0;
        const XItem* dn = nullptr;
        const XItem* up = nullptr;
        if (slider.GoDnUp(p, &dn, &up) <= 0 || !dn || !dn->GetSeg()) return 0;
        return scan.geomHeaders[size_t(dn->GetSeg()->geom)]->data->dataFlags;
    }
    // The piece below the point as its geometry's index; -1 for none.
    static int32_t GeomBelow(SAS_Scan& scan, const SYS_Point& p)
    {
        SAS_YSlider slider;
        if (!slider.Init(&scan)) return -1;
        const XItem* dn = nullptr;
        const XItem* up = nullptr;
        if (slider.GoDnUp(p, &dn, &up) <= 0 || !dn || !dn->GetSeg()) return -1;
        return dn->GetSeg()->geom;
    }
    static std::multiset<uint32_t> OutputFlags(const SAS_Scan& scan)
    {
        std::multiset<uint32_t> flags;
        for (DBD_GeomHdr* g = scan.geomList; g; g = SasNextInList(g)) flags.insert(g->data->dataFlags & 0xFFF00003u);
        return flags;
    }
};

// Two overlapping squares, an outline with a void and a disc: the union as Area2's chains.
TEST_F(AreaScan, Area2ChainsAnswerPointQueriesAsTheUnion)
{
    area.SetInput(1, 1, 1);
    // The second operand's negative sense becomes the first operand's positive one.
    area.AddGeomInt(DbRect(0, 0, 400, 400), -1);
    area.AddGeomInt(DbRect(200, 200, 600, 600), -1);
    area.AddGeomInt(DbRect(1000, 0, 1600, 600), -1);
    area.AddGeomInt(DbRectCw(1200, 200, 1400, 400), -1);
    area.AddGeomInt(DbCircle(2200, 300, 300), -1);
    area.SetInput(0, 0, 1);
    ASSERT_GT(area.CalculateArea2(), 0);
    EXPECT_EQ(area.tempList, nullptr);
    auto inside = [](int32_t x, int32_t y) {
        auto in = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return x > x0 && x < x1 && y > y0 && y < y1; };
        const double dx = x - 2200.0, dy = y - 300.0;
        return in(0, 0, 400, 400) || in(200, 200, 600, 600) || (in(1000, 0, 1600, 600) && !in(1200, 200, 1400, 400)) ||
               dx * dx + dy * dy < 300.0 * 300;
    };
    int checked = 0;
    for (int32_t x = -93; x < 2700; x += 37)
        for (int32_t y = -93; y < 800; y += 41) {
            const double dx = x - 2200.0, dy = y - 300.0, d = std::hypot(dx, dy);
            // Result arcs come back straight where they lie within 5 units of their chord.
            if (std::fabs(d - 300) < 6) continue;
            const uint32_t f = FlagsBelow(out, SYS_Point(x, y));
            EXPECT_EQ((f & AreaData::kSideAbove) != 0, inside(x, y)) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 1000);
    // Every chain runs towards larger x and is one of the two kinds.
    for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g)) {
        const uint32_t side = g->data->dataFlags & (AreaData::kSideAbove | AreaData::kSideBelow);
        EXPECT_TRUE(side == AreaData::kSideAbove || side == AreaData::kSideBelow);
        for (int32_t i = 0; i + 1 < g->GetPointCount(); ++i) EXPECT_LE(g->GetPoint(i)->x, g->GetPoint(i + 1)->x);
    }
    EXPECT_EQ(CheckScanOrder(out), 0);
}

TEST_F(AreaScan, Area2MovesGeometryOfNoOperandToTheNeutralList)
{
    DB_Poly* line = DbPoly({{{0, 0}}, {{100, 0}}}, false, false);
    area.AddGeomInt(line, 1); // a first operand's mark: not Area2's input
    ASSERT_EQ(area.CalculateArea2(), 0);
    EXPECT_EQ(area.neutralList, line);
    EXPECT_EQ(area.tempList, nullptr);
}

TEST_F(AreaScan, Area2KeepsOnlyChainsInAnEnabledBar)
{
    BarHdrs bars;
    bars.SetBar(1.0, 0.0, 1000, SYS_Point(0, 0), 2);
    bars.SetBarFlag(0, 1);
    area.SetBars(&bars, 1);
    area.SetInput(1, 1, 1);
    area.AddGeomInt(DbRect(0, 100, 100, 200), -1);
    area.AddGeomInt(DbRect(0, 1100, 100, 1200), -1);
    area.SetInput(0, 0, 1);
    area.CalculateArea2();
    int chains = 0;
    for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g), ++chains) EXPECT_LT(g->GetPoint(0)->y, 1000);
    EXPECT_EQ(chains, 2);
}

// Two neutral lines along X, 1,000 apart: the square is hatched by the horizontal lines of that
// grid, each inside piece a two-point polygon beside the boundary chains; the lines are used up.
TEST_F(AreaScan, Area2HatchesTheAreaByTwoNeutralLines)
{
    area.SetInput(1, 1, 1);
    area.AddGeomInt(DbRect(0, 500, 4000, 3500), -1);
    area.SetInput(0, 0, 1);
    area.AddGeom(DbPoly({{{-7000, 0}}, {{9000, 0}}}, false, false), 0, 0, 0);
    area.AddGeom(DbPoly({{{123, 1000}}, {{456, 1000}}}, false, false), 0, 0, 0);
    ASSERT_GT(area.CalculateArea2(), 0);
    EXPECT_EQ(area.neutralList, nullptr);
    std::set<std::vector<int32_t>> hatch;
    int chains = 0;
    for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g)) {
        const uint32_t side = g->data->dataFlags & (AreaData::kSideAbove | AreaData::kSideBelow);
        if (side != 0) {
            ++chains;
            continue;
        }
        ASSERT_EQ(g->GetPointCount(), 2);
        hatch.insert({g->GetPoint(0)->x, g->GetPoint(0)->y, g->GetPoint(1)->x, g->GetPoint(1)->y});
    }
    EXPECT_EQ(hatch, (std::set<std::vector<int32_t>>{{0, 1000, 4000, 1000}, {0, 2000, 4000, 2000}, {0, 3000, 4000, 3000}}));
    EXPECT_EQ(chains, 2);
    EXPECT_EQ(CheckScanOrder(out), 0);
}

TEST_F(AreaScan, InitHandsTheTemporaryListToTheMainScan)
{
    area.outScan = nullptr;
    EXPECT_EQ(area.Init(), 0); // no output scan
    area.outScan = &out;
    DB_Poly* p = DbRect(0, 0, 100, 100);
    area.AddGeomInt(p, 1);
    area.AddGeom(DbPoly({{{-50, 50}}, {{150, 50}}}, false, false), 0, 0, 0);
    EXPECT_GT(area.Init(), 0);
    EXPECT_EQ(area.tempList, nullptr);
    EXPECT_EQ(area.mainScan->geomList, p);
    EXPECT_EQ(area.mainScan->Stats().swaps, 2); // the neutral line crosses the square twice
}

TEST_F(AreaScan, Area3ChainsCarryTheSecondOperandsSideOfACutOutSquare)
{
    // The second operand covers everything (base 1) but the square: the map's boundary is the
    // square, the chains above it with the area above, those below with the area below.
    DB_Poly* square = DbRect(0, 0, 100, 100);
    area.AddGeom(square, 0, -1, 0);
    const int32_t before = TempCount();
    ASSERT_GT(area.CalculateArea3(), 0);
    EXPECT_EQ(area.secondList, nullptr);
    EXPECT_EQ(TempCount(), before - 1 + 2); // the square consumed, two chains made
    EXPECT_EQ(OutputFlags(out), (std::multiset<uint32_t>{0x9000002u, 0x6000002u}));
    EXPECT_EQ(FlagsBelow(out, {50, 50}) & 0xFFF00003u, 0x6000002u);
    EXPECT_EQ(FlagsBelow(out, {50, 150}) & 0xFFF00003u, 0x9000002u);
}

TEST_F(AreaScan, Area3TellsFirstOperandEdgesFromSecondOperandEdges)
{
    area.AddGeom(DbRect(0, 0, 100, 100), 1, 0, 0);
    area.AddGeom(DbRect(50, 0, 150, 100), 0, -1, 0);
    ASSERT_GT(area.CalculateArea3(), 0);
    EXPECT_EQ(OutputFlags(out), (std::multiset<uint32_t>{0x1400002u, 0x9000002u, 0x6000002u}));
}

// The straight pieces of the output chains, each from its lower end by x, then y.
std::multiset<std::vector<int32_t>> ChainSegments(const SAS_Scan& scan)
{
    std::multiset<std::vector<int32_t>> segs;
    for (DBD_GeomHdr* g = scan.geomList; g; g = SasNextInList(g)) {
        const SasGeom s = SasGeomOf(g);
        for (size_t i = 0; i + 1 < s.corners.size(); ++i) {
            SYS_Point a = s.corners[i].p, b = s.corners[i + 1].p;
            if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
            segs.insert({a.x, a.y, b.x, b.y});
        }
    }
    return segs;
}

// Where two shapes' edges lie on one line over the shapes' overlap, the second operand's coverage
// steps from -1 below to 1 above: the stretch bounds the overlap all the same, once.
TEST_F(AreaScan, Area3KeepsTheStretchWhereTwoShapesEdgesCoincide)
{
    area.AddGeom(DbRect(43000, 12000, 50000, 17000), 0, -1, 0);
    area.AddGeom(DbRect(48000, 9000, 58000, 17000), 0, -1, 0);
    ASSERT_GT(area.CalculateArea3(), 0);
    const std::multiset<std::vector<int32_t>> segs = ChainSegments(out);
    EXPECT_EQ(segs.count({48000, 17000, 50000, 17000}), 1u);
    EXPECT_EQ(segs.count({43000, 17000, 48000, 17000}), 1u);
    EXPECT_EQ(segs.count({50000, 17000, 58000, 17000}), 1u);
    EXPECT_EQ(FlagsBelow(out, {49000, 17500}) & 0xFFF00003u, 0x9000002u);
}

TEST_F(AreaScan, Area3WithAHigherSecondBaseLeavesNothingToBound)
{
    area.AddGeom(DbRect(0, 0, 100, 100), 0, -1, 0);
    area.noUpdate = -2; // second coverage 2 - 1 inside the square: covered everywhere
    EXPECT_EQ(area.CalculateArea3(), 0);
    EXPECT_EQ(out.geomList, nullptr);
    EXPECT_EQ(area.noUpdate, 0);
}

TEST_F(AreaScan, TheAreaBuilderNeedsInputScanAndReceiver)
{
    UPD_Proc& proc = *SAS_Globals::Get().proc;
    AreaData receiver;
    SAS_Scan scan;
    EXPECT_EQ(proc.BuildAreas(), 0);
    LoadSweepItems(DbRect(0, 0, 10, 10), 1);
    proc.InitProc(nullptr, 0);
    proc.receiver = &receiver;
    EXPECT_EQ(proc.BuildAreas(), 0); // no scan
    proc.InitProc(&scan, 0);
    EXPECT_EQ(proc.BuildAreas(), 0); // no receiver (InitProc forgot it)
    proc.receiver = &receiver;
    EXPECT_EQ(proc.BuildAreas(), 1);
    EXPECT_TRUE(proc.input.empty());
    EXPECT_EQ(proc.scan, nullptr);
}

// The third operand once fell to a builder that dropped the input and wrote nothing.
TEST_F(AreaScan, AThirdOperandIsMappedByTheThreeOperandBuilder)
{
    Svc_ForgetReports();
    area.AddGeom(DbRect(0, 0, 100, 100), 2, 0, 0);
    area.AddGeom(DbRect(50, 0, 150, 100), 0, -1, 0);
    EXPECT_GT(area.CalculateArea3(), 0);
    EXPECT_FALSE(Svc_StandInReported("Area building with a third operand is not available"));
    EXPECT_EQ(area.thirdCount, 0);
}

std::vector<SasGeom> SquaresAt(int32_t x0, int32_t step, int n)
{
    std::vector<SasGeom> out;
    for (int k = 0; k < n; ++k) {
        SasGeom g;
        const int32_t x = x0 + k * step, y = (k % 3) * 70;
        for (const SYS_Point& p : {SYS_Point(x, y), SYS_Point(x + 150, y), SYS_Point(x + 150, y + 150), SYS_Point(x, y + 150),
                                   SYS_Point(x, y)})
            g.corners.push_back({p, {}, 0, false});
        out.push_back(g);
    }
    return out;
}

TEST(AreaScanMerge, AMergedScanAnswersAsTheUnionOfItsSources)
{
    // Each source's squares do not cross; across the sources they do.
    const std::vector<SasGeom> a = SquaresAt(0, 200, 8), b = SquaresAt(100, 200, 8);
    SAS_Scan sa, sb, merged, all;
    sa.Load(a);
    sb.Load(b);
    std::vector<SasGeom> both = a;
    both.insert(both.end(), b.begin(), b.end());
    all.Load(both);
    UPD_Data merge;
    EXPECT_EQ(merge.AddScan(&sa), 1);
    EXPECT_EQ(merge.AddScan(&sb), 2);
    EXPECT_EQ(merge.InitLink(), int(sa.Items().size() + sb.Items().size()));
    EXPECT_EQ(merge.UniteScan(&merged), 1);
    EXPECT_EQ(merge.SourceCount(), 0);
    EXPECT_EQ(merged.Items().size(), all.Items().size());
    EXPECT_EQ(merged.Stats().swaps, all.Stats().swaps);
    EXPECT_GT(merged.Stats().swaps, 0);
    EXPECT_EQ(CheckScanOrder(merged), 0);
    for (int32_t x = -31; x < 1800; x += 23)
        for (int32_t y = -31; y < 400; y += 19) {
            SAS_YSlider sm, sl;
            ASSERT_TRUE(sm.Init(&merged) && sl.Init(&all));
            const XItem *dm = nullptr, *um = nullptr, *dl = nullptr, *ul = nullptr;
            EXPECT_EQ(sm.GoDnUp({x, y}, &dm, &um), sl.GoDnUp({x, y}, &dl, &ul)) << x << "," << y;
            EXPECT_EQ(dm && dm->GetSeg() ? dm->GetSeg()->geom : -1, dl && dl->GetSeg() ? dl->GetSeg()->geom : -1);
            EXPECT_EQ(um && um->GetSeg() ? um->GetSeg()->geom : -1, ul && ul->GetSeg() ? ul->GetSeg()->geom : -1);
        }
}

TEST(AreaScanMerge, SourcesAreRefusedTwiceAndBeyondSixtyThree)
{
    UPD_Data merge;
    std::vector<SAS_Scan> scans(64);
    for (size_t k = 0; k < scans.size(); ++k) scans[k].Load(SquaresAt(int32_t(k) * 1000, 200, 1));
    EXPECT_EQ(merge.AddScan(nullptr), 0);
    EXPECT_EQ(merge.AddScan(&scans[0]), 1);
    EXPECT_EQ(merge.AddScan(&scans[0]), 0);
    SAS_YSlider same;
    same.Init(&scans[0]);
    EXPECT_EQ(merge.AddSl(&same), 0); // a slider of a scan already there
    for (size_t k = 1; k < 63; ++k) EXPECT_EQ(merge.AddScan(&scans[k]), int(k) + 1);
    EXPECT_EQ(merge.AddScan(&scans[63]), 0);
    SAS_Scan merged;
    merge.UniteScan(&merged);
    EXPECT_EQ(merged.Geoms().size(), 63u);
}

} // namespace

namespace {

// X of a row: the box's ends outside the events, even for an empty scan.
TEST(AreaScanRows, XOutsideTheEventsIsTheBoxsEnd)
{
    SAS_Scan empty;
    EXPECT_EQ(empty.IsEmpty(), 1);
    EXPECT_EQ(empty.X(-1), empty.Box().x0);
    SAS_Scan scan;
    scan.Load({SasGeom::Segment({10, 0}, {90, 40}), SasGeom::Segment({30, 50}, {70, 5})});
    EXPECT_EQ(scan.IsEmpty(), 0);
    EXPECT_EQ(scan.X(-1), 10);
    EXPECT_EQ(scan.X(int(scan.Items().size())), 90);
    EXPECT_EQ(scan.X(0), 10);
    EXPECT_EQ(scan.X(int(scan.Items().size()) - 1), 90);
    EXPECT_EQ(scan.X(1), 30);
}

} // namespace
