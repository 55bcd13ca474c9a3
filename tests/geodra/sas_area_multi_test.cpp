// The multi-area sweep: visible stretches of the boundary, their marks and their ends.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "sas_area_db_support.h"

namespace {

class MultiArea : public AreaOutScanTest {
protected:
    // The stretches as (x0, y0, x1, y1).
    std::multiset<std::vector<int32_t>> Stretches() const
    {
        std::multiset<std::vector<int32_t>> s;
        for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g))
            s.insert({g->GetPoint(0)->x, g->GetPoint(0)->y, g->GetPoint(g->GetPointCount() - 1)->x,
                      g->GetPoint(g->GetPointCount() - 1)->y});
        return s;
    }
    int Run()
    {
        area.SetChkFunc(AreaData::SetVisible);
        if (!area.Init()) return -1;
        return area.CalculateMultiArea();
    }
};

// Two overlapping squares: the union's outline, each edge cut where
// another shape's edge meets it.
TEST_F(MultiArea, TwoOverlappingSquaresGiveTheirUnionsOutline)
{
    area.AddGeomInt(DbRect(0, 0, 100, 100), 1);
    area.AddGeomInt(DbRect(50, 50, 150, 150), 1);
    EXPECT_GT(Run(), 0);
    EXPECT_EQ(Stretches(), (std::multiset<std::vector<int32_t>>{{0, 0, 0, 100}, {0, 0, 100, 0}, {0, 100, 50, 100},
                                                                {50, 100, 50, 150}, {50, 150, 150, 150}, {100, 0, 100, 50},
                                                                {100, 50, 150, 50}, {150, 50, 150, 150}}));
}

// Areas that touch along an edge are one area: the shared edge (a gap of no width) is no
// boundary, whichever of its two pieces the line holds first; edges that run the same way are
// written once.
TEST_F(MultiArea, TouchingAreasShareNoBoundary)
{
    area.AddGeomInt(DbRect(0, 0, 100, 100), 1);
    area.AddGeomInt(DbRect(0, 100, 100, 200), 1);
    area.AddGeomInt(DbRect(100, 0, 200, 100), 1);
    area.AddGeomInt(DbRect(100, 0, 200, 50), 1);
    EXPECT_GT(Run(), 0);
    EXPECT_EQ(Stretches(), (std::multiset<std::vector<int32_t>>{{0, 0, 0, 100}, {0, 0, 100, 0}, {0, 100, 0, 200},
                                                                {0, 200, 100, 200}, {100, 0, 200, 0}, {100, 100, 100, 200},
                                                                {100, 100, 200, 100}, {200, 0, 200, 50}, {200, 50, 200, 100}}));
}

// Touching along part of an edge: the stretches beside the touch stay, the touch goes.
TEST_F(MultiArea, PartlyTouchingEdgesKeepTheirFreeParts)
{
    area.AddGeomInt(DbRect(0, 0, 100, 100), 1);
    area.AddGeomInt(DbRect(50, 100, 150, 200), 1);
    EXPECT_GT(Run(), 0);
    EXPECT_EQ(Stretches(), (std::multiset<std::vector<int32_t>>{{0, 0, 0, 100}, {0, 0, 100, 0}, {0, 100, 50, 100},
                                                                {50, 100, 50, 200}, {50, 200, 150, 200}, {100, 0, 100, 100},
                                                                {100, 100, 150, 100}, {150, 100, 150, 200}}));
}

// A diagonal that starts on a horizontal edge where a vertical of a third area passes lies above
// the horizontal: the vertical, which enters below another vertical on its X and reaches higher,
// passes it and the horizontal before the diagonal is placed.
TEST_F(MultiArea, ADiagonalStartingOnAnEdgeLiesAboveIt)
{
    area.AddGeomInt(DbPoly({{{1240, 680}}, {{1280, 680}}, {{1320, 720}}, {{1320, 1000}}, {{1280, 1040}},
                            {{1240, 1040}}, {{1200, 1000}}, {{1200, 720}}}), 1);
    area.AddGeomInt(DbRect(1040, 800, 1200, 1120), 1);
    area.AddGeomInt(DbRect(920, 880, 1280, 1000), 1);
    EXPECT_GT(Run(), 0);
    const auto s = Stretches();
    EXPECT_EQ(s.count({1200, 1000, 1240, 1000}), 0u);
    EXPECT_EQ(s.count({1200, 1000, 1240, 1040}), 1u);
}

// Two pads whose edges cross where one edge is steep (a rise of 103 a unit): the crossing is
// rounded to whole units, and both stretches that meet there end at that one point, not each at
// its own edge's y for the rounded x (44 units apart here), so the outline closes.
TEST_F(MultiArea, StretchesMeetingAtASteepCrossingEndAtOnePoint)
{
    area.AddGeomInt(DbPoly({{{119613, 561073}}, {{119613, 270787}}, {{173095, 123845}}, {{308517, 45659}},
                            {{462513, 72814}}, {{563026, 192601}}, {{576813, 270787}}, {{576813, 561073}},
                            {{523330, 708014}}, {{387909, 786200}}, {{233913, 759046}}, {{133399, 639259}}}), 1);
    area.AddGeomInt(DbPoly({{{243027, 931627}}, {{134169, 641341}}, {{132651, 484975}}, {{231996, 364217}},
                            {{385722, 335572}}, {{521896, 412438}}, {{562257, 480805}}, {{671115, 771092}},
                            {{672633, 927457}}, {{573288, 1048214}}, {{419562, 1076860}}, {{283387, 999994}}}), 1);
    EXPECT_GT(Run(), 0);
    std::map<std::pair<int32_t, int32_t>, int> ends;
    for (const auto& s : Stretches()) ++ends[{s[0], s[1]}], ++ends[{s[2], s[3]}];
    for (const auto& [p, n] : ends) EXPECT_EQ(n % 2, 0) << "a stretch ends alone at " << p.first << "," << p.second;
}

// A disc's two halves meet at its ends but lie on different halves of the circle: no group. Two
// equal discs are one area: their coinciding arcs are written once.
TEST_F(MultiArea, ADiscsHalvesAreWrittenOnceForEqualDiscs)
{
    area.AddGeomInt(DbCircle(0, 0, 1000), 1);
    EXPECT_GT(Run(), 0);
    const auto one = Stretches();
    EXPECT_FALSE(one.empty());
    std::set<int32_t> ends;
    for (const auto& s : one) ends.insert(s[1]), ends.insert(s[3]);
    EXPECT_TRUE(ends.count(0)) << "the halves reach the disc's ends";
    area.ClearLists();
    out.geomList = nullptr;
    area.AddGeomInt(DbCircle(0, 0, 1000), 1);
    area.AddGeomInt(DbCircle(0, 0, 1000), 1);
    EXPECT_GT(Run(), 0);
    EXPECT_EQ(Stretches(), one);
}

TEST_F(MultiArea, NothingWithoutACallback)
{
    area.AddGeomInt(DbRect(0, 0, 100, 100), 1);
    ASSERT_GT(area.Init(), 0);
    EXPECT_EQ(area.CalculateMultiArea(), 0);
    EXPECT_EQ(out.geomList, nullptr);
}

// Stretches of a circle's lower half: within 4 units either way straight, beyond that along the
// arc (counter-clockwise left to right below the centre); no stretch without length.
TEST_F(MultiArea, AShortStretchIsStraightEvenOnAnArc)
{
    area.AddGeomInt(DbCircle(0, 0, 1000), 1);
    ASSERT_GT(area.Init(), 0);
    const XItem* lower = nullptr;
    for (const XItem& e : area.mainScan->Items())
        if (e.GetType() == XItem::kInsert && e.GetSeg() && e.GetSeg()->w > 0) lower = &e;
    ASSERT_NE(lower, nullptr);
    SAS_YItem item;
    item.xItem = lower;
    item.d1 = 1;
    EXPECT_EQ(area.WriteVisLine(item, {0, -1000}, {0, -1000}), nullptr);
    struct Row {
        int32_t x1;
        int32_t radius;
    };
    for (const Row row : {Row{4, 0}, Row{5, 1000}, Row{400, 1000}}) {
        DBD_GeomHdr* g = area.WriteVisLine(item, {0, -1000}, {row.x1, -1000});
        ASSERT_NE(g, nullptr) << row.x1;
        const SasGeom geom = SasGeomOf(g);
        ASSERT_EQ(geom.corners.size(), 2u) << row.x1;
        EXPECT_EQ(geom.corners[0].radius, row.radius) << row.x1;
        EXPECT_EQ(geom.corners[1].p.x, row.x1);
        // The side the own step gives, with the first operand's mark.
        EXPECT_EQ(g->data->dataFlags & 0xFFF00000u, AreaData::kSideAbove | AreaData::kFirstPos);
    }
}

struct MarkRow {
    int32_t c1, c2, d1, d2;
    uint32_t marks;
};

class MultiAreaMarks : public MultiArea, public ::testing::WithParamInterface<MarkRow> {};

TEST_P(MultiAreaMarks, CountsGiveTheOperandMarks)
{
    DB_Poly* p = DbPoly({{{0, 0}}, {{10, 0}}}, false, false);
    p->data->dataFlags = 0x8000u | 0x1000000u | 0x400000u;
    SAS_YItem item;
    item.c1 = GetParam().c1, item.c2 = GetParam().c2, item.d1 = GetParam().d1, item.d2 = GetParam().d2;
    AreaData::MarkVisLine(p, item);
    EXPECT_EQ(p->data->dataFlags, 0x8000u | GetParam().marks);
    p->Delete();
}

INSTANTIATE_TEST_SUITE_P(Table, MultiAreaMarks,
                         ::testing::Values(MarkRow{1, 0, 0, -1, 0x4400000u}, MarkRow{1, 0, 0, 1, 0x8200000u},
                                           MarkRow{1, 0, 1, 0, 0x1400000u}, MarkRow{2, 1, 0, 0, 0x600000u},
                                           MarkRow{0, 1, -1, 0, 0x8200000u}, MarkRow{0, 1, 0, 0, 0x9000000u},
                                           MarkRow{0, 1, 1, 0, 0x9000000u}, MarkRow{0, 0, -1, 0, 0x2200000u},
                                           MarkRow{0, 0, 1, 1, 0x6000000u}, MarkRow{0, 0, 0, 0, 0x3000000u}));

} // namespace
