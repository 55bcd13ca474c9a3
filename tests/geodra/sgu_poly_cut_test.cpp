// Point location in areas with holes, the y range on a vertical line, trimming a monotonic chain,
// merging runs of short pieces, the octagons written into polygons and the drawing request.
#include <gtest/gtest.h>

#include <vector>

#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra_test_support.h"

namespace {

class SguPolyCut : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    DB_Poly* chain(const std::vector<TestArcCorner>& cs) { return Test_MakeArcPoly(cs); }
    static std::vector<SYS_Point> corners(const DB_Poly* p)
    {
        std::vector<SYS_Point> out;
        for (int32_t i = 0; i < p->GetPointCount(); ++i)
            out.push_back(p->GetCorner(i));
        return out;
    }
    static DB_Poly* square(int32_t lo, int32_t hi)
    {
        const SYS_Point pts[] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}};
        DB_Poly* p = DB_Poly::CreateTemp(0, 5);
        p->SetTemp(5, pts);
        return p;
    }

    TestDatabase db{3, 3, 1};
};

// An outline 0..1000 with a hole 400..600 in a group: each answer of the location.
TEST_F(SguPolyCut, PointsInAnAreaWithAHole)
{
    DB_GeomGroup* holes = DB_GeomGroup::CreateTemp(0, 2);
    holes->AddItm({Db_ToAddr(&square(400, 600)->node), 0, 0});
    DB_GeomGroup* area = DB_GeomGroup::CreateTemp(0, 2);
    area->AddItm({Db_ToAddr(&square(0, 1000)->node), Db_ToAddr(holes), 0});
    struct Row {
        SYS_Point p;
        uint32_t want;
    } rows[] = {{{500, 500}, 16}, {{400, 500}, 8}, {{200, 200}, 4}, {{0, 500}, 2}, {{2000, 500}, 1}};
    for (const Row& row : rows)
        EXPECT_EQ(SGU::PtInArea(&row.p, area, 0), row.want) << row.p.x << "," << row.p.y;
    const SYS_Point p(200, 200);
    EXPECT_EQ(SGU::PtInArea(&p, nullptr, 0), 1u);
    EXPECT_EQ(SGU::PtInArea(&p, square(0, 1000), 0), 4u);
    area->Delete();
}

TEST_F(SguPolyCut, YRangeOnAVerticalLine)
{
    DB_Poly* p = chain({{{0, 0}}, {{1000, 1000}}, {{1000, 2000}}, {{2000, 3000}}});
    struct Row {
        int32_t x, lo, hi;
    } rows[] = {{1000, 1000, 2000}, {500, 500, 500}, {5000, kSysNoCoord, -kSysNoCoord}};
    for (const Row& row : rows) {
        int32_t lo = 0, hi = 0;
        SGU::PolyXMinMax(*p, row.x, &lo, &hi);
        EXPECT_EQ(lo, row.lo) << row.x;
        EXPECT_EQ(hi, row.hi) << row.x;
    }
    DB_Poly* one = chain({{{7, 9}}});
    int32_t lo = 0, hi = 0;
    SGU::PolyXMinMax(*one, 7, &lo, &hi);
    EXPECT_EQ(lo, 9);
    EXPECT_EQ(hi, 9);
    SGU::PolyXMinMax(*one, 8, &lo, &hi);
    EXPECT_EQ(lo, kSysNoCoord);
}

// Trimming to 500 <= x <= 2500: the chain starts and ends on the lines, crossings inserted;
// a chain flagged clockwise runs toward -x; an arc keeps its record up to the exit.
TEST_F(SguPolyCut, ChainsTrimmedToABand)
{
    DB_Poly* up = chain({{{0, 0}}, {{1000, 500}}, {{2000, 0}}, {{3000, 800}}});
    SGU::PolyCut(500, 2500, up);
    EXPECT_EQ(corners(up), (std::vector<SYS_Point>{{500, 250}, {1000, 500}, {2000, 0}, {2500, 400}}));
    DB_Poly* atCorner = chain({{{0, 0}}, {{1000, 500}}, {{2000, 0}}});
    SGU::PolyCut(1000, 5000, atCorner);
    EXPECT_EQ(corners(atCorner), (std::vector<SYS_Point>{{1000, 500}, {2000, 0}}));
    DB_Poly* back = chain({{{3000, 800}}, {{2000, 0}}, {{1000, 500}}, {{0, 0}}});
    back->SetClockwiseFlag(1);
    SGU::PolyCut(500, 2500, back);
    EXPECT_EQ(corners(back), (std::vector<SYS_Point>{{2500, 400}, {2000, 0}, {1000, 500}, {500, 250}}));
    DB_Poly* arc = chain({{{0, 0}, {1000, 0}, -1000}, {{2000, 0}}});
    SGU::PolyCut(500, 1500, arc);
    EXPECT_EQ(corners(arc), (std::vector<SYS_Point>{{500, 866}, {1500, 866}}));
    ASSERT_NE(arc->GetArc(0), nullptr);
    EXPECT_EQ(arc->GetArc(0)->radius, -1000);
    EXPECT_EQ(arc->GetArc(1), nullptr);
    DB_Poly* out = chain({{{9000, 0}}});
    SGU::PolyCut(500, 2500, out);
    EXPECT_EQ(out->GetPointCount(), 0);
}

// The replacement for a short run, by the pieces into it and out of it (d = 10).
TEST_F(SguPolyCut, ReplacementPointTable)
{
    struct Row {
        const char* what;
        std::vector<TestArcCorner> cs;
        int32_t at;
        int result;
        SYS_Point v;
    } rows[] = {
        {"horizontal, vertical", {{{0, 0}}, {{1000, 0}}, {{1002, 3}}, {{1002, 1000}}}, 2, 1, {1002, 0}},
        {"horizontal, horizontal off", {{{0, 0}}, {{1000, 0}}, {{1003, 2}}, {{2000, 2}}}, 2, 0, {}},
        {"horizontal, diagonal", {{{0, 0}}, {{1000, 0}}, {{1003, 1}}, {{2003, 1001}}}, 2, 1, {1002, 0}},
        {"diagonals crossing", {{{0, 0}}, {{1000, 1000}}, {{1002, 1000}}, {{2, 2000}}}, 2, 1, {1001, 1001}},
        {"diagonals between units", {{{0, 0}}, {{1000, 1000}}, {{1002, 1001}}, {{2, 2001}}}, 2, 0, {}},
        {"diagonal reversed", {{{0, 0}}, {{1000, 1000}}, {{1002, 1001}}, {{2, 1}}}, 2, 0, {}},
        {"general, general", {{{0, 0}}, {{1000, 300}}, {{1002, 303}}, {{2000, 900}}}, 2, 1, {1001, 301}},
        {"arc, general", {{{0, 0}}, {{1000, 0}, {500, -10000}, 10012}, {{1002, 3}}, {{2000, 700}}}, 2, 1, {1000, 0}},
        {"after the first corner", {{{0, 0}}, {{3, 2}}, {{1000, 2}}}, 1, 1, {0, 0}},
        {"short to the end", {{{0, 0}}, {{1000, 0}}, {{1002, 1}}, {{1004, 3}}}, 2, 1, {1004, 3}},
    };
    for (const Row& row : rows) {
        DB_Poly* p = chain(row.cs);
        ODB_PolyGeomIter it;
        it.SetParent(p);
        it.GetFirst();
        it.GoTo(row.at);
        SYS_Point v;
        ASSERT_EQ(SGU::GetReplacePoint(&it, &v, 10), row.result) << row.what;
        if (row.result) {
            EXPECT_EQ(v, row.v) << row.what;
        }
    }
}

// A short jog in a staircase outline becomes one corner where its neighbours meet.
TEST_F(SguPolyCut, ShortPiecesMergeIntoOneCorner)
{
    DB_Poly* p = chain({{{0, 0}}, {{1000, 0}}, {{1002, 3}}, {{1002, 1000}}, {{0, 1000}}});
    ODB_PolyGeomIter it;
    it.SetParent(p);
    SGU::RemoveSmallPieces(&it, 10);
    EXPECT_EQ(corners(p), (std::vector<SYS_Point>{{0, 0}, {1002, 0}, {1002, 1000}, {0, 1000}}));
}

// The octagons go in before the iterator's corner (at the front of an empty polygon); the
// iterator ends on the last one put in.
TEST_F(SguPolyCut, OctagonsWrittenIntoPolygons)
{
    DB_Poly* empty = DB_Poly::CreateTemp(0, 8);
    ODB_PolyGeomIter it;
    it.SetParent(empty);
    SGU::ApproximateCircleEx8({0, 0}, 100, &it);
    SYS_Point want[8];
    SGU::ApproximateCircleEx8({0, 0}, 100, want);
    EXPECT_EQ(corners(empty), std::vector<SYS_Point>(want, want + 8));
    EXPECT_EQ(it.GetCurentId(), 7);
    DB_Poly* line = chain({{{-500, 0}}, {{500, 0}}});
    it.SetParent(line);
    it.GetFirst();
    it.GoTo(1);
    SGU::ApproxSASUpHalfCircleIn8({0, 0}, 100, &it);
    ASSERT_EQ(line->GetPointCount(), 7);
    EXPECT_EQ(it.GetCurentId(), 5);
    EXPECT_EQ(line->GetCorner(6), SYS_Point(500, 0));
    SGU::ApproxSASUpHalfCircleIn8({0, 0}, 100, want);
    EXPECT_EQ(line->GetCorner(1), want[0]);
    EXPECT_EQ(line->GetArc(1), nullptr);
    it.Invalidate();
    SGU::ApproximateCircleIn8({0, 0}, 100, &it);
    SGU::ApproximateCircleIn8({0, 0}, 100, want);
    EXPECT_EQ(line->GetCorner(0), want[0]);
    EXPECT_EQ(line->GetCorner(8), SYS_Point(-500, 0));
    EXPECT_EQ(it.GetCurentId(), 7);
}

// Drawing goes to the database's figure drawing; a database without a drawing area draws
// nothing and reports nothing, an empty polygon asks for no drawing.
TEST_F(SguPolyCut, DrawingWithoutADrawingAreaIsQuiet)
{
    AssertRecorder recorder;
    SGU::PolyAnimate(*chain({{{0, 0}}, {{10, 0}}}));
    SGU::PolyAnimate(*DB_Poly::CreateTemp(0, 2));
    EXPECT_TRUE(recorder.reports.empty());
}

} // namespace
