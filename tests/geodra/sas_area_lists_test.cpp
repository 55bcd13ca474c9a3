// The area calculator's input over database geometry: the marks it writes, the lists it keeps,
// the sweep events it gives the shared processor, its reset, the visibility rule, the output
// filter by bars, and the small pieces around them (straightening, bars, order tables).
#include <gtest/gtest.h>

#include "geodra/sas/sas_bars.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sgu/sgu_straighten.h"
#include "sas_area_db_support.h"

namespace {

class AreaLists : public AreaDbTest {
protected:
    static uint32_t Marks(DBD_GeomHdr* g) { return g->data->dataFlags; }
    static std::vector<uint32_t> Words() // the processor's input event words
    {
        std::vector<uint32_t> w;
        // The input belongs to the one shared processor, so events pile up over several loads
        // until they are cleared or swept.
        for (const XItem& e : SAS_Globals::Get().proc->input) w.push_back(e.word);
        return w;
    }
};

// One call of the four-argument AddGeom and its result. A first of 1 or -1 means the first operand
// and 2 or -2 the third, which has marks and a count of its own but goes on the first operand's
// lists; second is 1 or -1 for the second operand.
struct MarkCase {
    const char* name;
    int16_t first, second, mark;
    uint32_t marks;  // operand marks and mark bit written
    int list;        // 0 first, 1 first marked, 2 second, 3 second marked, 4 neutral
    int thirdCount;
};

class AddGeomMarks : public AreaLists, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(AddGeomMarks, MarkAndListTheGeometry)
{
    const MarkCase& c = GetParam();
    AreaData area;
    DB_Poly* p = DbRect(0, 0, 10, 10);
    // The two old marks belong to different operands and no case expects both, so each case has at
    // least one to get rid of.
    p->data->dataFlags |= 0x4000000 | 0x400000; // old marks go
    EXPECT_EQ(area.AddGeom(p, c.first, c.second, c.mark), 1);
    EXPECT_EQ(Marks(p) & 0xFFF00000u, c.marks);
    DBD_GeomHdr* lists[5] = {area.firstList, area.firstMarked, area.secondList, area.secondMarked, area.neutralList};
    // The geometry has a single next link, so it may be on one list only; the other four must stay
    // empty.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(lists[k], k == c.list ? p : nullptr) << "list " << k;
    EXPECT_EQ(area.thirdCount, c.thirdCount);
}

// The expected marks are sums: a marked first positive is 0x400000 + 0x100000 = 0x500000, a marked
// third negative 0x10000000 + 0x100000 = 0x10100000.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddGeomMarks,
    ::testing::Values(MarkCase{"FirstPositive", 1, 0, 0, 0x400000, 0, 0}, MarkCase{"FirstNegative", -1, 0, 0, 0x200000, 0, 0},
                      MarkCase{"FirstMarked", 1, 0, 1, 0x500000, 1, 0}, MarkCase{"ThirdPositive", 2, 0, 0, 0x20000000, 0, 1},
                      MarkCase{"ThirdNegative", -2, 0, 1, 0x10100000, 1, 1},
                      MarkCase{"SecondPositive", 0, 1, 0, 0x8000000, 2, 0},
                      MarkCase{"SecondNegativeMarked", 0, -1, 1, 0x4100000, 3, 0},
                      MarkCase{"Neutral", 0, 0, 0, 0, 4, 0}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

TEST_F(AreaLists, AddGeomPushesOnTheFrontAndCountsWhatItTook)
{
    AreaData area;
    DB_Poly* a = DbRect(0, 0, 10, 10);
    DB_Poly* b = DbRect(20, 0, 30, 10);
    EXPECT_EQ(area.AddGeom(a, 1, 0, 0), 1);
    // The result is the running count, not 1 for each call, so the second geometry gives 2; 0 is
    // left to mean not taken.
    EXPECT_EQ(area.AddGeom(b, 1, 0, 0), 2);
    EXPECT_EQ(area.firstList, b);
    EXPECT_EQ(SasNextInList(b), a);
    EXPECT_EQ(SasNextInList(a), nullptr);
}

TEST_F(AreaLists, GeometryWithoutExtentOrOnALayerIsNotTaken)
{
    AreaData area;
    DB_Poly* dot = DbPoly({{{5, 5}}}, false);
    EXPECT_EQ(area.AddGeom(dot, 1, 0, 0), 0);
    EXPECT_EQ(area.AddGeom(DbCircle(0, 0, 0), 1, 0, 0), 0);
    // Its next link belongs to the layer's scanner.
    DB_Poly* onLayer = DbRect(0, 0, 10, 10);
    onLayer->flags |= DBD_GeomHdr::kInScanner;
    EXPECT_EQ(area.AddGeom(onLayer, 1, 0, 0), 0);
    // The other way in refuses it too: linking it to a list would overwrite the link the layer's
    // scanner follows.
    area.AddGeomInt(onLayer, 1);
    EXPECT_EQ(area.firstList, nullptr);
    EXPECT_EQ(area.tempList, nullptr);
    onLayer->flags &= ~DBD_GeomHdr::kInScanner;
}

TEST_F(AreaLists, CentreMarkedNeutralGeometryGoesToTheTemporaryList)
{
    AreaData area;
    DB_Poly* p = DbRect(0, 0, 10, 10);
    EXPECT_EQ(area.AddGeomCent(p, 1), 1);
    EXPECT_EQ(area.tempList, p);
    EXPECT_EQ(Marks(p) & 0xFFF00000u, AreaData::kCentreMark | AreaData::kMarkBit);
}

TEST_F(AreaLists, AddGeomIntMarksTheCurrentOperandOrNothing)
{
    AreaData area;
    DB_Poly* p = DbRect(0, 0, 10, 10);
    p->data->dataFlags |= 0x8000000;
    // A sign of 0 wipes the old second operand mark and leaves the geometry off the list, so it
    // also serves to take marks away.
    area.AddGeomInt(p, 0);
    EXPECT_EQ(Marks(p) & ~AreaData::kMarkMask, 0u);
    EXPECT_EQ(area.tempList, nullptr);
    // A first argument of 1 makes the second operand current, so the -1 below gives kSecondNeg.
    // That bit lies outside kMarkMask, which is why the checks use the mask's complement.
    area.SetInput(1, 0, 1);
    area.AddGeomInt(p, -1);
    EXPECT_EQ(Marks(p) & ~AreaData::kMarkMask, AreaData::kSecondNeg);
    EXPECT_EQ(area.tempList, p);
}

TEST_F(AreaLists, SweepEventsStartEveryMonotoneChainAtItsLeftEnd)
{
    // A square gives an increasing chain from corner 0 and a decreasing one ending at the last
    // corner; a zigzag one chain more for each turn back; a circle its two halves.
    DB_Poly* square = DbRect(0, 0, 10, 10);
    EXPECT_EQ(LoadSweepItems(square, 1), 2);
    // The high bit is set for a chain that runs to the right along the corners; the low bits are
    // the index of its left end. The square's second chain runs back to the closing corner, number
    // 4.
    EXPECT_EQ(Words(), (std::vector<uint32_t>{0x80000000u, 4u}));
    SAS_Globals::Get().proc->input.clear();
    DB_Poly* zigzag = DbPoly({{{0, 0}}, {{10, 0}}, {{5, 10}}, {{15, 20}}, {{0, 20}}});
    EXPECT_EQ(LoadSweepItems(zigzag, 1), 4);
    // The chains are 0 to 1, back to 2, on to 3, and back over 4 to the closing corner 5. Their
    // left ends are 0, 2, 2 and 5, so corner 2 starts two chains.
    EXPECT_EQ(Words(), (std::vector<uint32_t>{0x80000000u, 0x80000002u, 2u, 5u}));
    SAS_Globals::Get().proc->input.clear();
    AreaData area;
    // The result is 0 although both halves were loaded, so in this form 0 does not mean that the
    // geometry was refused.
    EXPECT_EQ(area.AddGeom(DbCircle(0, 0, 10), 1, 0), 0);
    EXPECT_EQ(Words(), (std::vector<uint32_t>{0x80000000u, 2u}));
    EXPECT_EQ(area.AddGeom(square, 0, -1), 2);
    EXPECT_EQ(Marks(square) & ~AreaData::kMarkMask, AreaData::kSecondNeg);
    EXPECT_EQ(area.takenCount, 2);
    // The three-argument form feeds the processor directly and links nothing, unlike the
    // four-argument one.
    EXPECT_EQ(area.secondList, nullptr);
    // Whatever the three-argument form gave the processor is swept by the next calculation.
    area.SetInput(1, 1, 1);
    ASSERT_EQ(area.CrossArea(), 1);
    EXPECT_EQ(area.takenCount, 0);
    EXPECT_TRUE(SAS_Globals::Get().proc->input.empty());
}

TEST_F(AreaLists, LoadingStraightensAxisRunsAndSplitsArcs)
{
    DB_Poly* p = DbPoly({{{0, 0}}, {{5, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}});
    EXPECT_EQ(DropRunCorners(p), 1);
    // With the closing corner there were six; (5, 0) lies on the straight run from (0, 0) to (10,
    // 0) and goes.
    EXPECT_EQ(p->GetPointCount(), 5);
    // A half circle from the top, counter-clockwise to the bottom: cut at its leftmost point.
    DB_Poly* arc = DbPoly({{{0, 100}, {0, 0}, 100}, {{0, -100}}});
    // Loading changes the polygon itself. The arc runs left to x = -100 and then back to the
    // right, so it needs a corner there for each piece to run one way in x.
    LoadSweepItems(arc, 1);
    bool cut = false;
    for (int32_t i = 1; i + 1 < arc->GetPointCount(); ++i) cut = cut || arc->GetCorner(i) == SYS_Point(-100, 0);
    EXPECT_TRUE(cut);
}

TEST_F(AreaLists, ClearListsDropsWhatTheCalculatorOwnsOnly)
{
    AreaData area;
    SAS_Scan* out = new SAS_Scan;
    area.outScan = out;
    DB_Poly* first = DbRect(0, 0, 10, 10);
    area.AddGeom(first, 1, 0, 0);
    area.AddPolygon(DbRect(20, 0, 30, 10), 0, 0, 0); // its copy on the temporary list
    area.LinkToScanner(DbRect(40, 0, 50, 10));
    // Both operands get input settings first, so that the reset checked below has something to
    // undo.
    area.SetInput(1, 0, -1);
    area.SetInput(0, 1, -1);
    const int32_t before = TempCount();
    area.ClearLists();
    // The two that go are the copy AddPolygon made and the rectangle linked to the output scan.
    // The first operand's rectangle is only unlinked, as it is still the caller's.
    EXPECT_EQ(TempCount(), before - 2);
    EXPECT_EQ(area.firstList, nullptr);
    EXPECT_EQ(area.tempList, nullptr);
    EXPECT_EQ(out->geomList, nullptr);
    EXPECT_EQ(first->GetPointCount(), 5); // alive
    EXPECT_EQ(area.firstBase, 0);
    EXPECT_EQ(area.secondBase, 1);
    EXPECT_EQ(area.firstSense, 1);
    EXPECT_EQ(area.secondSense, 1);
    EXPECT_EQ(area.current, 0u);
}

struct VisibleCase {
    int32_t c1, c2, d1, d2;
    int visible;
};

class Visibility : public ::testing::TestWithParam<VisibleCase> {};

// A place is inside where the second operand's count is above 0 and the first's is 0. A line with
// a step shows if inside changes across it, a neutral line if it lies inside.
TEST_P(Visibility, TheBoundaryOfTheSecondOperandMinusTheFirst)
{
    const VisibleCase& c = GetParam();
    SAS_YItem below, item;
    // The counts in the table are those above the item, so the item below gets them less the
    // item's own steps; SetVisible must add the steps again and store the sums in item.
    below.c1 = c.c1 - c.d1, below.c2 = c.c2 - c.d2;
    item.d1 = c.d1, item.d2 = c.d2;
    EXPECT_EQ(AreaData::SetVisible(&below, &item), c.visible);
    EXPECT_EQ(item.c1, c.c1);
    EXPECT_EQ(item.c2, c.c2);
}

// In the last row the second operand's count goes from 1 to 2: both sides are inside, so the line
// is no boundary.
INSTANTIATE_TEST_SUITE_P(Cases, Visibility,
                         ::testing::Values(VisibleCase{1, 1, 1, 0, 1},  // first operand enters inside the second
                                           VisibleCase{0, 1, -1, 0, 1}, // and leaves
                                           VisibleCase{1, 0, 1, 0, 0},  // outside the second
                                           VisibleCase{2, 1, 1, 0, 0},  // overlapping first operand
                                           VisibleCase{0, 1, 0, 0, 1},  // neutral line inside
                                           VisibleCase{1, 1, 0, 0, 0},  // neutral line under the first
                                           VisibleCase{0, 1, 0, 1, 1},  // second operand enters
                                           VisibleCase{0, 0, 0, -1, 1}, // and leaves
                                           VisibleCase{1, 1, 0, 1, 0},  // under the first
                                           VisibleCase{0, 2, 0, 1, 0}));

TEST_F(AreaLists, LinkToScannerKeepsWhatLiesInAnEnabledBar)
{
    AreaData area;
    area.LinkToScanner(DbRect(0, 0, 10, 10)); // no output scan: nothing
    SAS_Scan out;
    area.outScan = &out;
    BarHdrs bars;
    bars.SetBar(1.0, 0.0, 100, SYS_Point(0, 0), 3);
    // Bars are numbered from 0 here, so this enables the strip from y 100 to 200. The first
    // rectangle fits in it; the second crosses its edge at 100.
    bars.SetBarFlag(1, 1);
    area.SetBars(&bars, 1);
    DB_Poly* inside = DbRect(0, 110, 50, 190);
    DB_Poly* across = DbRect(0, 50, 50, 150);
    const int32_t before = TempCount();
    area.LinkToScanner(inside);
    area.LinkToScanner(across);
    EXPECT_EQ(out.geomList, inside);
    EXPECT_EQ(SasNextInList(inside), nullptr);
    EXPECT_EQ(area.writtenCount, 1);
    // A rectangle that fails the filter is deleted by LinkToScanner, so the caller must not use it
    // after the call.
    EXPECT_EQ(TempCount(), before - 1);
    // Locals are destroyed in reverse order, so out goes before area; the pointer is taken away
    // first so that area is not left with a dead scan.
    area.outScan = nullptr;
    SasDeleteList(out.geomList);
}

struct BarCase {
    const char* name;
    int32_t y0, y1; // a rectangle [0, 10] x [y0, y1]
    int inBar;
};

class BarFilter : public AreaDbTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarFilter, GeomInBarAnswersTheBarOrZero)
{
    const BarCase& c = GetParam();
    BarHdrs bars;
    bars.SetBar(1.0, 0.0, 100, SYS_Point(0, 1000), 4); // strips from y 1,000 up
    bars.SetBarFlags(0, 99, 2);                        // beyond the count: up to the last
    // The flag index starts at 0 but GeomInBar answers from 1: index 2 is the strip from y 1,200
    // to 1,300, while the strip from 1,100 to 1,200 is answered as 2.
    bars.SetBarFlag(2, 0);
    EXPECT_EQ(bars.GeomInBar(DbRect(0, c.y0, 10, c.y1), 2), c.inBar);
}

INSTANTIATE_TEST_SUITE_P(Cases, BarFilter,
                         ::testing::Values(BarCase{"OneStepFromAnEdge", 1000, 1100, 1}, BarCase{"InsideTheSecond", 1110, 1190, 2},
                                           BarCase{"DisabledBar", 1210, 1290, 0}, BarCase{"AcrossAnEdge", 1050, 1150, 0},
                                           BarCase{"BelowTheOrigin", 990, 1050, 0}, BarCase{"BeyondTheLast", 1410, 1490, 0}),
                         [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

TEST_F(AreaLists, BarsWithoutRecordsPassEverythingAndAZeroStepNothing)
{
    BarHdrs bars;
    DB_Poly* p = DbRect(0, 0, 10, 10);
    // Nothing is set yet, so the rectangle gets 0; once there is a step of 50 but a bar count of
    // 0, the same rectangle gets 1.
    EXPECT_EQ(bars.GeomInBar(p, 1), 0);
    bars.SetBar(0.0, 1.0, 50, SYS_Point(0, 0), 0);
    EXPECT_EQ(bars.GeomInBar(p, 1), 1);
    SYS_Point origin;
    double dx = 0, dy = 0;
    int32_t step = 0;
    // The lines stand at x = 0 and x = 36, which gives the 36; that the second starts 7 higher
    // adds nothing. The direction is that of the lines, straight up.
    EXPECT_EQ(BarsFromLines(DbPoly({{{0, 0}}, {{0, 100}}}, false), DbPoly({{{36, 7}}, {{36, 100}}}, false), &origin, &dx,
                            &dy, &step),
              36);
    EXPECT_EQ(dx, 0.0);
    EXPECT_EQ(dy, 1.0);
}

TEST_F(AreaLists, StraightenRemovesCornersWithinTheTolerance)
{
    DB_Poly* five = DbPoly({{{0, 0}}, {{500, 5}}, {{1000, 0}}, {{1000, 1000}}, {{0, 1000}}});
    DB_Poly* six = DbPoly({{{0, 0}}, {{500, 6}}, {{1000, 0}}, {{1000, 1000}}, {{0, 1000}}});
    // The corner (1000, 0) is only about 2 units from the line through its neighbours (0, 0) and
    // (500, 1), but far beyond the stretch between them. Nearness to the line alone must not
    // remove it, or the spike would be lost.
    DB_Poly* spike = DbPoly({{{0, 0}}, {{1000, 0}}, {{500, 1}}, {{500, 1000}}, {{0, 1000}}});
    // The tolerance is inclusive: a corner exactly 5 units off goes, one 6 units off stays.
    EXPECT_EQ(StraightenPoly(five, 5.0), 1);
    EXPECT_EQ(StraightenPoly(six, 5.0), 0);
    EXPECT_EQ(StraightenPoly(spike, 5.0), 0);
    // A flat arc becomes straight; two arcs of one circle join, except at its centre's height.
    DB_Poly* flat = DbPoly({{{0, 0}, {500, -100000}, -100000}, {{1000, 0}}, {{1000, 1000}}, {{0, 1000}}});
    // Over a chord of 1,000 with a radius of 100,000 the arc rises about 500 * 500 / 200,000 =
    // 1.25 units, well within 5.
    EXPECT_EQ(StraightenPoly(flat, 5.0), 1);
    EXPECT_EQ(flat->GetArc(0), nullptr);
    DB_Poly* arcs = DbPoly({{{0, -100}, {0, 0}, 100}, {{71, -71}, {0, 0}, 100}, {{100, 0}, {0, 0}, 100}, {{0, 100}}}, false);
    EXPECT_EQ(StraightenPoly(arcs, 5.0), 1);
    EXPECT_EQ(arcs->GetPointCount(), 3);
    // (71, -71) went and (100, 0) stayed: an arc joined across it would run right and then back
    // left.
    EXPECT_EQ(arcs->GetCorner(1), SYS_Point(100, 0));
}

TEST(AreaOrderTables, AreAntisymmetricAndTheAlternativeSwapsEachOperandsPair)
{
    for (int p = 0; p < 7; ++p)
        for (int q = 0; q < 7; ++q) {
            // With p equal to q this also forces the diagonal to 0, so two pieces of the same
            // class are never ordered by the table.
            EXPECT_EQ(OrderTableDefault[7 * p + q], -OrderTableDefault[7 * q + p]);
            EXPECT_EQ(OrderTableAlt[7 * p + q], -OrderTableAlt[7 * q + p]);
            const bool pair = (p == 1 && q == 2) || (p == 2 && q == 1) || (p == 3 && q == 4) || (p == 4 && q == 3) ||
                              (p == 5 && q == 6) || (p == 6 && q == 5);
            EXPECT_EQ(OrderTableAlt[7 * p + q], pair ? -OrderTableDefault[7 * p + q] : OrderTableDefault[7 * p + q]);
        }
}

TEST(AreaOrderTables, OverlapOrderByClassAndInSingleModeByVerticalEnds)
{
    UPD_Proc proc;
    SAS_Seg p, q;
    p.step2 = 1; // class 5
    q.step1 = 1; // class 1
    EXPECT_EQ(OperandClass(p, 1), 5);
    // With 0 as the second argument the steps are not looked at and the class is 0.
    EXPECT_EQ(OperandClass(p, 0), 0);
    proc.InitProc(nullptr, 1);
    EXPECT_EQ(proc.MultyAreaOverlap(q, p), 1); // class 1 below class 5: exchanged
    EXPECT_EQ(proc.MultyAreaOverlap(p, q), 0);
    proc.InitProc(nullptr, 0);
    SAS_Seg v, w;
    v.kind = GeomSeg::kVertical, v.y2 = 10;
    w.y2 = 5;
    // The segment given first ends at 10, above the other's 5, so the answer is 1, exchange; given
    // the other way round they already stand in order.
    EXPECT_EQ(proc.MultyAreaOverlap(v, w), 1);
    EXPECT_EQ(proc.MultyAreaOverlap(w, v), 0);
}

} // namespace
