// The multi-area sweep: visible stretches of the boundary, their marks and their ends.
#include <gtest/gtest.h>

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

// Known defect, not yet mended: a diagonal that starts on a horizontal edge where a vertical of
// a third area passes is put below the horizontal on the main scan's line (the scan's own order
// right of x = 1200 is wrong, before the multi-area sweep reads it), so the horizontal is
// written instead of the diagonal.
TEST_F(MultiArea, DISABLED_ADiagonalStartingOnAnEdgeLiesAboveIt)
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
