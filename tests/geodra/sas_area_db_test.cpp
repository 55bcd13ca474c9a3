// The area calculator's boolean operations over database geometry: the calling order of the
// checks (bases and senses by SetInput, AddPolygon, the operation, the result list taken), exact
// areas, the form of the result polygons, the group tree, bases, senses and offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geodra/sas/sas_area.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sgu/sgu_dist.h"
#include "sas_area_db_support.h"

namespace {

constexpr double kDbPi = 3.141592653589793;

// A shape of a boolean case: a polygon's corners, or a circle when r > 0; cw shapes are voids.
struct DbShape {
    std::vector<DbCorner> corners;
    int32_t cx = 0, cy = 0, r = 0;
};

DbShape Square(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return {{{{x0, y0}}, {{x1, y0}}, {{x1, y1}}, {{x0, y1}}}}; }
DbShape SquareCw(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return {{{{x0, y0}}, {{x0, y1}}, {{x1, y1}}, {{x1, y0}}}}; }
// The corner list can stay empty because Make looks at r first.
DbShape Disc(int32_t cx, int32_t cy, int32_t r) { return {{}, cx, cy, r}; }
// [0, 1000]^2 with its corners rounded by radius 100.
DbShape Rounded()
{
    // A radius belongs to the corner its arc leaves: (900, 0) to (1000, 100) is a quarter turn
    // about (900, 100), counter-clockwise for a positive radius. The last entry's arc runs back to
    // the first corner.
    return {{{{100, 0}},
             {{900, 0}, {900, 100}, 100},
             {{1000, 100}},
             {{1000, 900}, {900, 900}, 100},
             {{900, 1000}},
             {{100, 1000}, {100, 900}, 100},
             {{0, 900}},
             {{0, 100}, {100, 100}, 100}}};
}

// The case test casts 0 to 3 to these values and lists its expected areas in the same order, so
// reordering one means reordering the other.
enum class DbOp { kUnite, kCross, kSubtr, kXor };

struct DbBoolCase {
    const char* name;
    std::vector<DbShape> a, b;
    double unite2, cross2, subtr2, xor2; // doubled areas
    int uniteOutlines, uniteVoids;
    double tolerance; // doubled area; 0 for straight cases, which are exact
};

class DbBoolean : public AreaDbTest {
protected:
    DBD_GeomHdr* Make(const DbShape& s)
    {
        if (s.r > 0) return DbCircle(s.cx, s.cy, s.r);
        return DbPoly(s.corners);
    }
    // op of a over b through the database interface, in the checks' calling order; the result
    // list taken from the calculator.
    DBD_GeomHdr* Run(AreaData& area, DbOp op, const std::vector<DbShape>& a, const std::vector<DbShape>& b)
    {
        // SetInput takes the operand, its base coverage and its sense, and later AddPolygon calls
        // go to the operand named last. Operand 0 is therefore set second here; operand 1 has base
        // 1 and, while empty, covers everything.
        area.SetInput(1, 1, 1);
        area.SetInput(0, 0, 1);
        for (const DbShape& s : a) area.AddPolygon(Make(s), 0, 0, 0);
        // With operand 1 covering everything, both lists go into operand 0 and the intersection
        // made by CrossArea is their union.
        if (op == DbOp::kUnite) {
            for (const DbShape& s : b) area.AddPolygon(Make(s), 0, 0, 0);
        } else {
            // Base 0 makes the second operand cover only its own shapes, and the call also directs
            // the next polygons to it.
            area.SetInput(1, 0, 1);
            for (const DbShape& s : b) area.AddPolygon(Make(s), 0, 0, 0);
        }
        const int ok = op == DbOp::kSubtr ? area.SubtrArea() : op == DbOp::kXor ? area.CalculateAreas() : area.CrossArea();
        EXPECT_EQ(ok, 1);
        // The caller owns the list from here and must delete it. Clearing the member detaches it
        // from the calculator, which the case test reuses for its next operation.
        DBD_GeomHdr* result = area.resultList;
        area.resultList = nullptr;
        SasDeleteList(area.tempList);
        area.tempList = nullptr;
        area.SetInput(1, 1, 1);
        area.SetInput(0, 0, 1);
        return result;
    }
    static std::string Form(DBD_GeomHdr* list) { return DbResultForm(list); }
};

class DbBooleanCases : public DbBoolean, public ::testing::WithParamInterface<DbBoolCase> {};

TEST_P(DbBooleanCases, AreasFormAndTheUnionIdentity)
{
    const DbBoolCase& c = GetParam();
    AreaData area;
    const double want[4] = {c.unite2, c.cross2, c.subtr2, c.xor2};
    // Kept beyond the loop, since the identities at the end combine the results of different
    // operations.
    double got[4];
    for (int op = 0; op < 4; ++op) {
        DBD_GeomHdr* r = Run(area, DbOp(op), c.a, c.b);
        got[op] = DbListArea2(r);
        EXPECT_NEAR(got[op], want[op], c.tolerance) << "operation " << op;
        EXPECT_EQ(Form(r), "") << "operation " << op;
        if (op == 0) {
            EXPECT_EQ(DbListCount(r, false), c.uniteOutlines);
            EXPECT_EQ(DbListCount(r, true), c.uniteVoids);
        }
        SasDeleteList(r);
    }
    // area(A u B) + area(A n B) = area(A) + area(B), each operand's area from its own union.
    DBD_GeomHdr* ra = Run(area, DbOp::kUnite, c.a, {});
    DBD_GeomHdr* rb = Run(area, DbOp::kUnite, c.b, {});
    // For OverlappingSquares: 35,000 + 5,000 = 20,000 + 20,000, then 20,000 - 5,000 = 15,000 for
    // the subtraction and 35,000 - 5,000 = 30,000 for the xor. The extra 1e-6 leaves room for
    // rounding where the case's own tolerance is 0.
    EXPECT_NEAR(got[0] + got[1], DbListArea2(ra) + DbListArea2(rb), c.tolerance + 1e-6);
    EXPECT_NEAR(got[2], DbListArea2(ra) - got[1], c.tolerance + 1e-6);
    EXPECT_NEAR(got[3], got[0] - got[1], c.tolerance + 1e-6);
    SasDeleteList(ra);
    SasDeleteList(rb);
}

const double kDisc2 = 2 * kDbPi * 1e6;                          // radius 1,000, doubled
// Each rounded corner loses its 100 by 100 square less a quarter disc, about 10,000 - 7,854 =
// 2,146, so the doubled area is about 2 x (1,000,000 - 8,584) = 1,982,832.
const double kRounded2 = 2 * (1e6 - 4 * (1e4 - kDbPi * 1e4 / 4)); // Rounded(), doubled
// The square from (500, 500) meets the rounded one in a 500 by 500 quarter holding a single
// rounded corner: about 2 x 247,854 = 495,708.
const double kRoundedCross2 = 2 * (250000 - (1e4 - kDbPi * 1e4 / 4));

// SharedEdge and TouchingCorners expect the same four areas; only the outline count separates
// them, 1 across a shared edge and 2 at a shared corner. DiscAndRectangle puts half the disc
// inside a 2,000 by 4,000 rectangle, so its xor is the disc plus 16e6 less two half discs, which
// is 16e6 again.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbBooleanCases,
    ::testing::Values(
        DbBoolCase{"OverlappingSquares", {Square(0, 0, 100, 100)}, {Square(50, 50, 150, 150)}, 35000, 5000, 15000, 30000, 1, 0, 0},
        DbBoolCase{"SharedEdge", {Square(0, 0, 100, 100)}, {Square(100, 0, 200, 100)}, 40000, 0, 20000, 40000, 1, 0, 0},
        DbBoolCase{"TouchingCorners", {Square(0, 0, 100, 100)}, {Square(100, 100, 200, 200)}, 40000, 0, 20000, 40000, 2, 0, 0},
        DbBoolCase{"OwnCopy", {Square(0, 0, 100, 100)}, {Square(0, 0, 100, 100)}, 20000, 20000, 0, 0, 1, 0, 0},
        DbBoolCase{"Nested", {Square(25, 25, 75, 75)}, {Square(0, 0, 100, 100)}, 20000, 5000, 0, 15000, 1, 0, 0},
        DbBoolCase{"OutlineWithVoid",
                   {Square(0, 0, 300, 300), SquareCw(100, 100, 200, 200)},
                   {Square(150, 0, 250, 300)},
                   170000, 50000, 110000, 120000, 1, 1, 0},
        DbBoolCase{"ZeroAreaSliver",
                   {Square(0, 0, 100, 100)},
                   {{{{{20, 50}}, {{80, 50}}, {{50, 50}}}}},
                   20000, 0, 20000, 20000, 1, 0, 0},
        // Where an arc meets a straight edge between the arc's chords, the corner lies up to 2 units
        // off the circle (the engine's rule): a sliver of about 2 x the radius per crossing.
        DbBoolCase{"DiscAndRectangle", {Disc(0, 0, 1000)}, {Square(0, -2000, 2000, 2000)},
                   kDisc2 + 16e6 - kDisc2 / 2, kDisc2 / 2, kDisc2 / 2, 16e6, 1, 0, 2 * 2 * 2 * 1000 + 10},
        DbBoolCase{"RoundedCorners", {Rounded()}, {Square(500, 500, 1500, 1500)},
                   kRounded2 + 2e6 - kRoundedCross2, kRoundedCross2, kRounded2 - kRoundedCross2,
                   kRounded2 + 2e6 - 2 * kRoundedCross2, 1, 0, 4}),
    [](const ::testing::TestParamInfo<DbBoolCase>& info) { return std::string(info.param.name); });

TEST_F(DbBoolean, SubtractingAnInnerSquareLeavesAnOutlineAndAClockwiseHole)
{
    AreaData area;
    DBD_GeomHdr* r = Run(area, DbOp::kSubtr, {Square(0, 0, 300, 300)}, {Square(100, 100, 200, 200)});
    ASSERT_NE(r, nullptr);
    // The outline comes first in the list and its void follows, the order the form check relies on
    // as well.
    DBD_GeomHdr* hole = SasNextInList(r);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(SasNextInList(hole), nullptr);
    EXPECT_FALSE(r->IsClockwise());
    EXPECT_TRUE(hole->IsClockwise());
    EXPECT_TRUE(r->IsFilled() && hole->IsFilled());
    EXPECT_EQ(DbListArea2(r), 2.0 * (90000 - 10000));
    SasDeleteList(r);
}

TEST_F(DbBoolean, ResultPolygonsAreStraightened)
{
    // A corner 5 units off the line through its neighbours goes; the union has 4 corners and
    // the closing one.
    AreaData area;
    DBD_GeomHdr* r = Run(area, DbOp::kUnite, {{{{{0, 0}}, {{500, 5}}, {{1000, 0}}, {{1000, 1000}}, {{0, 1000}}}}}, {});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetPointCount(), 5);
    SasDeleteList(r);
}

TEST_F(DbBoolean, AResultThinnerThanTheStraighteningToleranceIsDropped)
{
    AreaData area;
    // These operands share a strip 3 units high (997 to 1000), which vanishes entirely; the next
    // pair shares 6 units (994 to 1000) and keeps its 6 x 1,000 = 6,000.
    DBD_GeomHdr* r = Run(area, DbOp::kCross, {Square(0, 0, 1000, 1000)}, {Square(0, 997, 1000, 2000)});
    EXPECT_EQ(r, nullptr);
    r = Run(area, DbOp::kCross, {Square(0, 0, 1000, 1000)}, {Square(0, 994, 1000, 2000)});
    EXPECT_EQ(DbListArea2(r), 2.0 * 6000);
    SasDeleteList(r);
}

TEST_F(DbBoolean, TheCalculatorDeletesItsOutputScanWithItsGeometry)
{
    auto* area = new AreaData;
    // On the heap because deleting the calculator deletes this scan too; a scan held as a plain
    // object has to be detached first.
    area->outScan = new SAS_Scan;
    area->LinkToScanner(DbRect(0, 0, 10, 10));
    DB_Poly* kept = DbRect(20, 0, 30, 10);
    // Geometry added as input survives the calculator, unlike the polygon linked to the scanner,
    // so the count falls by exactly one.
    area->AddGeom(kept, 1, 0, 0);
    const int32_t before = TempCount();
    delete area;
    EXPECT_EQ(TempCount(), before - 1);
    EXPECT_EQ(kept->GetPointCount(), 5);
}

TEST_F(DbBoolean, SharedStateResetsToItsDefaults)
{
    SAS_Globals& g = SAS_Globals::Get();
    ASSERT_NE(g.proc, nullptr);
    ASSERT_NE(g.area, nullptr);
    // These values are moved off their defaults first, so that the checks after Reset can tell a
    // real reset from values never touched.
    g.orderTable = OrderTableAlt;
    g.sliderStep = 7;
    g.area->SetInput(1, 0, -1);
    SAS_Globals::Reset();
    EXPECT_EQ(g.orderTable, OrderTableDefault);
    EXPECT_EQ(g.sliderStep, 500);
    EXPECT_EQ(g.rebuildLimit, 300);
    EXPECT_EQ(g.area->secondBase, 1);
    EXPECT_EQ(g.area->secondSense, 1);
    // Changed again because Reset has just restored it; this shows that Clear restores the default
    // by itself.
    g.orderTable = OrderTableAlt;
    SAS_Globals::Clear();
    EXPECT_EQ(g.orderTable, OrderTableDefault);
}

TEST_F(DbBoolean, TheTreeHoldsEachOutlineWithItsVoidsInside)
{
    AreaData area;
    area.AddPolygon(DbRect(0, 0, 300, 300), 0, 0, 0);
    area.AddPolygon(DbRectCw(100, 100, 200, 200), 0, 0, 0);
    area.AddPolygon(DbRect(1000, 0, 1300, 300), 0, 0, 0);
    area.AddPolygon(DbRectCw(1050, 50, 1100, 100), 0, 0, 0);
    area.AddPolygon(DbRectCw(1200, 200, 1250, 250), 0, 0, 0);
    area.AddPolygon(DbRect(2000, 0, 2100, 100), 0, 0, 0);
    area.AddPolygon(DbRect(130, 130, 170, 170), 0, 0, 0); // an island in the first void: an outline
    // No boolean operation is called beforehand: CreateTree works from the added polygons and
    // leaves the result list null.
    DB_GeomGroup* tree = area.CreateTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(area.resultList, nullptr);
    // Three separate squares and the island make 4 outlines; the voids are expected only in the
    // groups beneath them.
    ASSERT_EQ(tree->GetItmCount(), 4);
    int voids = 0;
    for (int32_t i = 0; i < tree->GetItmCount(); ++i) {
        DBD_GeomHdr* outline = DbHeaderOfNode(tree->Item(i).node);
        ASSERT_NE(outline, nullptr);
        EXPECT_FALSE(outline->IsClockwise());
        const SasGeom o = SasGeomOf(outline);
        auto* sub = Db_To<DB_GeomGroup>(tree->Item(i).group);
        // An item without a group is skipped, not failed, so the total of 3 checked after the loop
        // is what catches a lost void.
        if (!sub) continue;
        EXPECT_EQ(sub->GetParentGroup(), tree);
        EXPECT_EQ(sub->GetIndexInParent(), i);
        for (int32_t k = 0; k < sub->GetItmCount(); ++k) {
            DBD_GeomHdr* v = DbHeaderOfNode(sub->Item(k).node);
            ASSERT_NE(v, nullptr);
            EXPECT_TRUE(v->IsClockwise());
            for (const SasCorner& c : SasGeomOf(v).corners) EXPECT_EQ(SGU::PtInPoly(o, c.p), 1);
            ++voids;
        }
    }
    EXPECT_EQ(voids, 3);
    tree->Delete();
}

TEST_F(DbBoolean, AFirstBaseOfOneMakesTheComplementAVoidWithoutOutline)
{
    // A negative layer: everything is covered except where its geometry (added with the inside
    // inverted) lies.
    AreaData area;
    area.SetInput(0, 1, 1);
    // Coverage is 1 - 1 = 0 inside the square and 1 outside, so the covered side of the boundary
    // faces outwards: one clockwise polygon with a doubled area of -2 x 10,000.
    area.AddPolygon(DbRect(0, 0, 100, 100), 0, -1, 0);
    ASSERT_EQ(area.CrossArea(), 1);
    ASSERT_NE(area.resultList, nullptr);
    EXPECT_EQ(SasNextInList(area.resultList), nullptr);
    EXPECT_TRUE(area.resultList->IsClockwise());
    EXPECT_EQ(DbListArea2(area.resultList), -20000.0);
    SasDeleteList(area.resultList);
}

TEST_F(DbBoolean, AReversedSecondSenseWithBaseOneSubtracts)
{
    // Second coverage 1 - inside: intersecting with it is the subtraction.
    AreaData area;
    area.SetInput(0, 0, 1);
    area.AddPolygon(DbRect(0, 0, 300, 300), 0, 0, 0);
    area.SetInput(1, 1, -1);
    area.AddPolygon(DbRect(100, 100, 200, 200), 0, 0, 0);
    ASSERT_EQ(area.CrossArea(), 1);
    EXPECT_EQ(DbListArea2(area.resultList), 2.0 * 80000);
    EXPECT_EQ(DbListCount(area.resultList, true), 1);
    SasDeleteList(area.resultList);
}

TEST_F(DbBoolean, AnEmptySecondOperandWithBaseZeroIntersectsToNothing)
{
    AreaData area;
    // Operand 1 is set first so that operand 0 is the one AddPolygon fills.
    area.SetInput(1, 0, 1);
    area.SetInput(0, 0, 1);
    area.AddPolygon(DbRect(0, 0, 100, 100), 0, 0, 0);
    // An empty result still counts as success: the call returns 1 and the list is null.
    ASSERT_EQ(area.CrossArea(), 1);
    EXPECT_EQ(area.resultList, nullptr);
}

struct OffsetCase {
    const char* name;
    int kind; // 0 circle r 1,000, 1 closed square [0, 1000]^2, 2 open line (0,0)-(1000,0)
    bool filled;
    // Positive grows and negative shrinks a filled shape; an unfilled one becomes a band reaching
    // this far to both sides.
    int32_t offset;
    double area2;
    double tolerance;
};

class DbOffsets : public AreaDbTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(DbOffsets, AddPolygonGrowsShrinksAndStrokes)
{
    const OffsetCase& c = GetParam();
    // The casts give the conditional a common type, since DB_Circle* and DB_Poly* do not convert
    // to each other.
    DBD_GeomHdr* g = c.kind == 0 ? static_cast<DBD_GeomHdr*>(DbCircle(0, 0, 1000))
                     : c.kind == 1 ? static_cast<DBD_GeomHdr*>(DbRect(0, 0, 1000, 1000))
                                   : DbPoly({{{0, 0}}, {{1000, 0}}}, false, false);
    if (!c.filled) g->SetFilledFlag(0);
    AreaData area;
    EXPECT_EQ(area.AddPolygon(g, c.offset, 0, 0), c.kind == 0 ? 1 : 0);
    ASSERT_EQ(area.CrossArea(), 1);
    EXPECT_NEAR(DbListArea2(area.resultList), c.area2, c.tolerance);
    EXPECT_EQ(DbResultForm(area.resultList), "");
    SasDeleteList(area.resultList);
    SasDeleteList(area.tempList);
    area.tempList = nullptr;
    g->Delete();
}

// The grown square is 1,000,000 plus four 1,000 by 100 side strips plus four quarter discs of
// radius 100, about 1,431,416 or 2,862,832 doubled. Shrinking keeps sharp corners, 800 by 800, so
// that case is exact. The disc shrunk by 997 would have radius 3 and is expected to disappear, and
// the line with offset 0 still comes out 200 wide with round ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbOffsets,
    ::testing::Values(
        OffsetCase{"DiscGrows", 0, true, 100, 2 * kDbPi * 1100 * 1100, 30},
        OffsetCase{"SmallDiscVanishes", 0, true, -997, 0, 0},
        OffsetCase{"CircleOutlineBecomesARing", 0, false, 100, 2 * kDbPi * (1100.0 * 1100 - 900.0 * 900), 60},
        OffsetCase{"SquareGrowsWithRoundCorners", 1, true, 100, 2 * (1e6 + 4 * 1e5 + kDbPi * 1e4), 30},
        OffsetCase{"SquareShrinks", 1, true, -100, 2 * 800.0 * 800, 0},
        OffsetCase{"OutlineBecomesABand", 1, false, 100, 2 * (1e6 + 4 * 1e5 + kDbPi * 1e4 - 800.0 * 800), 30},
        OffsetCase{"LineOfNoWidthStrokesAtTheThinnest", 2, false, 0, 2 * (1000 * 200 + kDbPi * 1e4), 30}),
    [](const ::testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

// Two 1,000-unit squares joined by a neck 100 units wide: shrunk by 100 the neck goes and the
// squares stay, both of them (the offsetter's later regions were dropped once).
TEST_F(DbOffsets, ShrinkPastANeckKeepsEveryPart)
{
    // The neck spans y 450 to 550, so no point in its middle is more than 50 units from an edge
    // and a shrink by 100 removes it, while each square keeps about 100 to 900 both ways.
    DB_Poly* dumbbell = DbPoly({{{0, 0}}, {{1000, 0}}, {{1000, 450}}, {{2000, 450}}, {{2000, 0}}, {{3000, 0}},
                                {{3000, 1000}}, {{2000, 1000}}, {{2000, 550}}, {{1000, 550}}, {{1000, 1000}}, {{0, 1000}}});
    // Taken with the dumbbell already made, so it must still exist when the counts are compared.
    const int32_t before = TempCount();
    AreaData area;
    area.AddPolygon(dumbbell, -100, 0, 0);
    ASSERT_EQ(area.CrossArea(), 1);
    EXPECT_EQ(DbListCount(area.resultList, false), 2);
    // Each square's inner edge bulges a little towards the neck, where the neck's corners are
    // the nearest boundary.
    EXPECT_GT(DbListArea2(area.resultList), 2 * 2 * 800.0 * 800);
    // The doubled area must lie between 2,560,000 and 2,580,000, allowing each square a bulge of
    // 50 by 100. At y 500 the nearest corners are (1000, 450) and (1000, 550), so the inner edge
    // reaches x = 1000 - 86.6 = 913.4 instead of 900.
    EXPECT_LT(DbListArea2(area.resultList), 2 * 2 * 800.0 * 800 + 2 * 2 * 50.0 * 100);
    SasDeleteList(area.resultList);
    SasDeleteList(area.tempList);
    area.tempList = nullptr;
    // Compared only after both lists are deleted, so a region that ended up in neither list would
    // show as a surplus.
    EXPECT_EQ(TempCount(), before) << "no region left behind";
    dumbbell->Delete();
}

} // namespace
