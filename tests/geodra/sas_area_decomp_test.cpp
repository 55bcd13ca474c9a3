// The area decomposition: vertical splits from the boundary's vertices up and down to the nearest
// boundary, corner or bar edge, the boundary cut where a split ends inside it, and the scan
// rebuilt over the pieces; through Area3's decomposition mode and on a scan of hand-made chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "geodra/sas/sas_bars.h"
#include "sas_area_db_support.h"

namespace {

using SplitSeg = std::vector<int32_t>; // x, low y, x, high y

class AreaDecomp : public AreaDbTest {
protected:
    void SetUp() override
    {
        AreaDbTest::SetUp();
        area.outScan = &out;
    }
    void TearDown() override
    {
        SAS_Globals::Get().bars = nullptr;
        area.ClearLists();
        area.outScan = nullptr;
        AreaDbTest::TearDown();
    }

    // The polygons of the shape's boundary map cut into strips in the mode.
    int Decompose(const std::vector<std::vector<DbCorner>>& shapes, int mode)
    {
        for (const auto& s : shapes) area.AddGeom(DbPoly(s), 0, -1, 0);
        area.decMode = mode;
        return area.CalculateArea3();
    }
    // The output scan over hand-made open chains (each towards larger x), as Area3 leaves it.
    void LoadChains(const std::vector<std::vector<DbCorner>>& chains)
    {
        DBD_GeomHdr* head = nullptr;
        for (auto it = chains.rbegin(); it != chains.rend(); ++it) {
            DB_Poly* p = DbPoly(*it, false, false);
            p->next = Db_ToAddr(head);
            head = p;
        }
        out.geomList = head;
        SasIndexScanList(&out, 2000);
    }
    std::multiset<SplitSeg> Splits() const
    {
        std::multiset<SplitSeg> s;
        for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g))
            if ((g->data->dataFlags & 0x600000u) == 0x600000u) {
                EXPECT_EQ(g->GetPointCount(), 2);
                const SYS_Point a(g->GetPoint(0)->x, g->GetPoint(0)->y), b(g->GetPoint(1)->x, g->GetPoint(1)->y);
                EXPECT_EQ(a.x, b.x);
                s.insert({a.x, std::min(a.y, b.y), b.x, std::max(a.y, b.y)});
            }
        return s;
    }
    // The boundary polygons (not the splits), each as its corners.
    std::multiset<std::vector<int32_t>> Boundary() const
    {
        std::multiset<std::vector<int32_t>> s;
        for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g)) {
            if ((g->data->dataFlags & 0x600000u) == 0x600000u) continue;
            std::vector<int32_t> c;
            for (int32_t i = 0; i < g->GetPointCount(); ++i) c.push_back(g->GetPoint(i)->x), c.push_back(g->GetPoint(i)->y);
            s.insert(c);
        }
        return s;
    }
    std::string Dump() const
    {
        std::string d;
        for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g)) {
            d += std::to_string(g->data->dataFlags) + ":";
            for (int32_t i = 0; i < g->GetPointCount(); ++i)
                d += " " + std::to_string(g->GetPoint(i)->x) + "," + std::to_string(g->GetPoint(i)->y);
            d += "\n";
        }
        return d;
    }

    SAS_Scan out;
    AreaData area; // after the scan: destroyed first
};

// Two shapes one above the other: the upper one's bottom has three corners of its own; each
// splits up to the upper shape's top and down to the lower shape's top, cutting them there.
const std::vector<std::vector<DbCorner>> kNotch = {
    {{{0, 0}}, {{100, 0}}, {{200, 50}}, {{300, 0}}, {{400, 0}}, {{400, 200}}, {{0, 200}}},
    {{{0, -300}}, {{400, -300}}, {{400, -100}}, {{0, -100}}},
};

struct ModeRow {
    int mode;
    std::multiset<SplitSeg> splits;
    int topPieces; // the upper shape's top chain, cut by the splits that reach it
    int lowerTopPieces;
};

class AreaDecompModes : public AreaDecomp, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(AreaDecompModes, SplitsGoTheModesWaysToTheNearestBoundary)
{
    const ModeRow& row = GetParam();
    area.SetStaticSl(4);
    ASSERT_GT(Decompose(kNotch, row.mode), 0);
    EXPECT_EQ(Splits(), row.splits) << Dump();
    int top = 0, lowerTop = 0;
    // A piece of a top ends in a stretch along it.
    for (const auto& c : Boundary()) {
        const size_t n = c.size();
        top += n >= 4 && c[n - 1] == 200 && c[n - 3] == 200 ? 1 : 0;
        lowerTop += n >= 4 && c[n - 1] == -100 && c[n - 3] == -100 ? 1 : 0;
    }
    EXPECT_EQ(top, row.topPieces) << Dump();
    EXPECT_EQ(lowerTop, row.lowerTopPieces) << Dump();
    EXPECT_EQ(CheckScanOrder(out), 0);
    EXPECT_EQ(area.decMode, row.mode);
    // The rebuilt scan keeps the positioning snapshots the calculator asked for.
    EXPECT_EQ(out.SnapshotSpacing(), 4);
    EXPECT_GT(out.SnapshotCount(), 0);
}

// The vertical sides' ends split only along their side's way (the upper end of the lower shape's
// left side up, the lower end of the upper shape's right side down), whatever the mode.
const std::multiset<SplitSeg> kSides = {{0, -100, 0, 0}, {400, -100, 400, 0}};
std::multiset<SplitSeg> With(std::multiset<SplitSeg> s, std::initializer_list<SplitSeg> more)
{
    s.insert(more);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AreaDecompModes,
    ::testing::Values(
        ModeRow{1, With(kSides, {{100, 0, 100, 200}, {200, 50, 200, 200}, {300, 0, 300, 200}}), 4, 1},
        ModeRow{-1, With(kSides, {{100, -100, 100, 0}, {200, -100, 200, 50}, {300, -100, 300, 0}}), 1, 4},
        ModeRow{2, With(kSides, {{100, 0, 100, 200}, {200, 50, 200, 200}, {300, 0, 300, 200}, {100, -100, 100, 0},
                                 {200, -100, 200, 50}, {300, -100, 300, 0}}),
                4, 4}));

TEST_F(AreaDecomp, ModeZeroLeavesTheMapUncut)
{
    ASSERT_GT(Decompose(kNotch, 0), 0);
    EXPECT_TRUE(Splits().empty());
    EXPECT_EQ(Boundary().size(), 4u);
}

// A split that meets a corner of the boundary ends there and cuts nothing; the corner it met does
// not split back down along it.
class AreaDecompCorner : public AreaDecomp, public ::testing::WithParamInterface<int> {};

TEST_P(AreaDecompCorner, ASplitEndsAtACornerAboveAndIsMadeOnce)
{
    ASSERT_GT(Decompose({{{{0, 0}}, {{200, 0}}, {{300, 100}}, {{200, 200}}, {{0, 200}}}}, GetParam()), 0);
    EXPECT_EQ(Splits(), (std::multiset<SplitSeg>{{200, 0, 200, 200}})) << Dump();
    EXPECT_EQ(Boundary().size(), 2u) << Dump();
}

INSTANTIATE_TEST_SUITE_P(Modes, AreaDecompCorner, ::testing::Values(1, -1, 2));

TEST_F(AreaDecomp, AVerticalStepSplitsFromItsUpperEndUpAndNotAlongItself)
{
    // Corners (200, 0) and (200, 100) bound the step; (200, 50) lies inside it.
    LoadChains({{{{0, 0}}, {{200, 0}}, {{200, 50}}, {{200, 100}}, {{400, 100}}}, {{{0, 0}}, {{0, 300}}, {{400, 300}}},
                {{{400, 100}}, {{400, 300}}}});
    EXPECT_EQ(AreaDecomposition(&out, 2), 4); // with (0, 300), which splits up into nothing
    EXPECT_EQ(Splits(), (std::multiset<SplitSeg>{{200, 100, 200, 300}})) << Dump();
    EXPECT_EQ(Boundary().count({0, 0, 0, 300, 200, 300}), 1u) << Dump();
    EXPECT_EQ(Boundary().count({200, 300, 400, 300}), 1u) << Dump();
}

TEST_F(AreaDecomp, ABoundaryRunningBackwardsIsNotCut)
{
    LoadChains({{{{0, 0}}, {{100, -50}}, {{200, 0}}}, {{{200, 0}}, {{200, 100}}}, {{{200, 100}}, {{0, 100}}, {{0, 0}}}});
    AreaDecomposition(&out, 1);
    EXPECT_EQ(Splits(), (std::multiset<SplitSeg>{{100, -50, 100, 100}})) << Dump();
    EXPECT_EQ(Boundary().count({200, 100, 0, 100, 0, 0}), 1u) << Dump();
}

TEST_F(AreaDecomp, AnArcIsCutIntoTwoArcsOfItsCircle)
{
    LoadChains({{{{0, 0}}, {{100, 50}}, {{200, 0}}}, {{{0, 0}, {100, 0}, -100}, {{200, 0}}}});
    EXPECT_EQ(AreaDecomposition(&out, 1), 1);
    EXPECT_EQ(Splits(), (std::multiset<SplitSeg>{{100, 50, 100, 100}})) << Dump();
    int arcs = 0;
    for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g)) {
        const SasGeom s = SasGeomOf(g);
        if (s.corners.size() != 2 || s.corners[0].radius == 0) continue;
        ++arcs;
        EXPECT_EQ(s.corners[0].radius, -100);
        EXPECT_EQ(s.corners[0].centre, SYS_Point(100, 0));
        EXPECT_TRUE(s.corners[0].p == SYS_Point(100, 100) || s.corners[1].p == SYS_Point(100, 100));
    }
    EXPECT_EQ(arcs, 2) << Dump();
}

// A vertex nearer than 6 units to a bar edge is moved onto it and not examined; one 6 units off
// is, and its split stops at the bar edge (cutting nothing there).
struct BarRow {
    bool horizontal;
    int32_t at; // the vertex's y (horizontal bars) or x (vertical bars)
    int examined;
    SYS_Point vertex; // where the vertex is afterwards
    std::multiset<SplitSeg> splits;
};
class AreaDecompBars : public AreaDecomp, public ::testing::WithParamInterface<BarRow> {};

TEST_P(AreaDecompBars, VerticesNearABarEdgeMoveOntoIt)
{
    const BarRow& row = GetParam();
    BarHdrs bars;
    bars.SetBar(row.horizontal ? 1.0 : 0.0, row.horizontal ? 0.0 : 1.0, 1000, SYS_Point(0, 0), 0);
    SAS_Globals::Get().bars = &bars;
    const SYS_Point v = row.horizontal ? SYS_Point(100, row.at) : SYS_Point(row.at, 500);
    LoadChains({{{{0, 0}}, {v}, {{2000, 0}}}, {{{0, 0}}, {{0, 3000}}, {{2000, 3000}}}, {{{2000, 0}}, {{2000, 3000}}}});
    EXPECT_EQ(AreaDecomposition(&out, 2), row.examined);
    SAS_Globals::Get().bars = nullptr;
    EXPECT_EQ(Splits(), row.splits) << Dump();
    bool found = false;
    for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g))
        for (int32_t i = 0; i < g->GetPointCount(); ++i) found |= g->GetPoint(i)->x == row.vertex.x && g->GetPoint(i)->y == row.vertex.y;
    EXPECT_TRUE(found) << Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AreaDecompBars,
    ::testing::Values(BarRow{true, 995, 0, {100, 1000}, {}}, BarRow{true, 1005, 0, {100, 1000}, {}},
                      BarRow{true, 994, 1, {100, 994}, {{100, 994, 100, 1000}}},
                      BarRow{true, 1006, 1, {100, 1006}, {{100, 1006, 100, 2000}}},
                      BarRow{true, -5, 0, {100, 0}, {}}, BarRow{false, 995, 0, {1000, 500}, {}},
                      BarRow{false, 1005, 0, {1000, 500}, {}},
                      BarRow{false, 994, 1, {994, 500}, {{994, 500, 994, 3000}}}));

TEST_F(AreaDecomp, Area3HandsItsBarsToTheDecompositionAndTakesThemBack)
{
    BarHdrs bars;
    bars.SetBar(1.0, 0.0, 100, SYS_Point(0, 0), 0);
    area.SetBars(&bars, 1);
    ASSERT_GT(Decompose({{{{0, 10}}, {{100, 10}}, {{200, 60}}, {{300, 10}}, {{400, 10}}, {{400, 210}}, {{0, 210}}}}, 1), 0);
    EXPECT_EQ(SAS_Globals::Get().bars, nullptr);
    EXPECT_EQ(Splits(), (std::multiset<SplitSeg>{{100, 10, 100, 100}, {200, 60, 200, 100}, {300, 10, 300, 100}}))
        << Dump();
    EXPECT_EQ(Boundary().size(), 2u);
    area.SetBars(nullptr, 0);
}

TEST_F(AreaDecomp, NothingIsDoneWithoutAScanOfDatabaseGeometryOrAMode)
{
    EXPECT_EQ(AreaDecomposition(nullptr, 2), 0);
    EXPECT_EQ(AreaDecomposition(&out, 2), 0); // no events
    LoadChains({{{{0, 0}}, {{100, 50}}, {{200, 0}}}, {{{0, 0}}, {{100, 100}}, {{200, 0}}}});
    const DBD_GeomHdr* before = out.geomList;
    EXPECT_EQ(AreaDecomposition(&out, 0), 0);
    EXPECT_EQ(out.geomList, before);
    SAS_Scan engineOnly;
    engineOnly.Load({SasGeom::Segment({0, 0}, {100, 0}), SasGeom::Segment({0, 100}, {100, 100})});
    EXPECT_EQ(AreaDecomposition(&engineOnly, 2), 0);
}

// Bars off the origin: a vertex splits down from the top to the bar edge below it and up from the
// bottom to the one above; the first corner of a chain is moved like any other.
TEST_F(AreaDecomp, SplitsStopAtTheEdgesOfBarsAwayFromTheOrigin)
{
    BarHdrs bars;
    bars.SetBar(1.0, 0.0, 1000, SYS_Point(0, 300), 0);
    SAS_Globals::Get().bars = &bars;
    LoadChains({{{{0, 0}}, {{100, 1294}}, {{2000, 0}}},
                {{{0, 0}}, {{0, 3000}}, {{1000, 2506}}, {{2000, 3000}}},
                {{{2000, 0}}, {{2000, 3000}}},
                {{{3000, 1297}}, {{4000, 1200}}}});
    EXPECT_EQ(AreaDecomposition(&out, 2), 4); // (100, 1294), (1000, 2506), (0, 3000), (4000, 1200)
    SAS_Globals::Get().bars = nullptr;
    EXPECT_EQ(Splits(), (std::multiset<SplitSeg>{{100, 1294, 100, 1300}, {1000, 2300, 1000, 2506}})) << Dump();
    EXPECT_EQ(Boundary().count({3000, 1300, 4000, 1200}), 1u) << Dump();
}

// A piece of another chain that passes through a vertex (without a corner there) leaves nothing
// to split either way.
TEST_F(AreaDecomp, APieceThroughAVertexLeavesItWithoutSplits)
{
    LoadChains({{{{0, 0}}, {{100, 50}}, {{200, 0}}}, {{{0, 0}}, {{200, 100}}}, {{{200, 0}}, {{200, 100}}}});
    EXPECT_EQ(AreaDecomposition(&out, 2), 1);
    EXPECT_TRUE(Splits().empty()) << Dump();
    EXPECT_EQ(Boundary().size(), 3u) << Dump();
}

// A chain whose first step runs straight up: its first corner splits only down, its last only up
// (nothing lies either way here).
TEST_F(AreaDecomp, ALoneChainStartingUpwardSplitsNotAlongItsStep)
{
    LoadChains({{{{3000, 0}}, {{3000, 100}}, {{3100, 200}}}});
    EXPECT_EQ(AreaDecomposition(&out, 2), 3);
    EXPECT_TRUE(Splits().empty()) << Dump();
}

} // namespace
