// The check engine's defaults, angle and unit rules, parameter file and set operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "geodra/sas/sas_area_lists.h"
#include "geodra/sdb/sdb_group.h"
#include "sgu_check_support.h"
#include "support/temp_dir.h"

namespace {


// Exercises the check engine directly on small hand-made polygons, with areas and outline counts
// that can be worked out on paper. The fixture gives each test a newly built engine, so a test
// starts from the defaults and may change members freely. Polygons are temporaries that the test
// itself must free. The set operations come as value forms, which leave their inputs alone, and as
// reference forms taking pointers to lists, which use them up. The closing TempCount() of zero
// shows that each list was freed under the form that was called.
class CheckEngine : public AreaDbTest {
protected:
    DBD_GeomHdr* Square(int32_t x, int32_t y, int32_t side) { return Check_MakePoly({Check_Rect(x, y, x + side, y + side)}); }
    static double Area(DBD_GeomHdr* list) { return DbListArea2(list) / 2; }
    QUARN_Check check;
};

// No setter or parameter file runs first, so these values come from construction alone. Each
// second offset is 20 units above its first, and the length limit is the corner fill length at 45
// degrees for that pair plus a margin of 16 units.
TEST_F(CheckEngine, InitGivesTheDefaultOffsetsAndLimits)
{
    EXPECT_EQ(check.TrapOffset, 95246);
    EXPECT_EQ(check.SliverOffset, 95246);
    EXPECT_EQ(check.TrapOffset2, 95266);
    EXPECT_EQ(check.SliverOffset2, 95266);
    EXPECT_DOUBLE_EQ(check.TrapAngle, kCheckPi / 4);
    EXPECT_DOUBLE_EQ(check.LenRatio, 0.9);
    EXPECT_DOUBLE_EQ(check.TrapLenLimit, GetCornerFillLength(95246, kCheckPi / 4, 95266) + 16.0);
    EXPECT_DOUBLE_EQ(check.SliverLenLimit, check.TrapLenLimit);
}

// One SetAngle argument and the angle it must leave. The scale is 1,800,000 steps to the degree:
// 81,000,000 × 3.08641975308642e-9 is 0.25, which times pi gives 45 degrees.
struct AngleCase {
    int32_t argument;
    double radians;
};

class SetAngleCases : public CheckEngine, public ::testing::WithParamInterface<AngleCase> {};

// An argument beyond 100 in either direction loses 100 before scaling, while one up to 100 is
// scaled as it stands. The result therefore jumps at the border: 100 gives a hundred steps but 101
// gives one. The last case needs its extra 100 to land on 81,000,000. SetAngle must also write the
// sliver angle, not just the trap angle.
TEST_P(SetAngleCases, ArgumentsBeyondAHundredAreMovedTowardsZero)
{
    check.SetAngle(GetParam().argument);
    EXPECT_NEAR(check.TrapAngle, GetParam().radians, 1e-15);
    EXPECT_DOUBLE_EQ(check.SliverAngle, check.TrapAngle);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetAngleCases,
                         ::testing::Values(AngleCase{100, 100 * kCheckPi * 3.08641975308642e-9},
                                           AngleCase{101, kCheckPi * 3.08641975308642e-9},
                                           AngleCase{-101, -kCheckPi * 3.08641975308642e-9},
                                           AngleCase{-100, -100 * kCheckPi * 3.08641975308642e-9},
                                           AngleCase{81000100, kCheckPi / 4}));

TEST(CheckFillLength, CornerFillLengthFollowsItsFormula)
{
    // Both ends of the angle range must give exactly zero, hence no tolerance here.
    EXPECT_EQ(GetCornerFillLength(95246, 0, 95266), 0.0);
    EXPECT_EQ(GetCornerFillLength(95246, kCheckPi, 95266), 0.0);
    // The expected value is worked out independently for a right angle. With these offsets c is
    // about 1,952 and t about 0.0205, so the length comes to roughly 332,000 units.
    const double a = 95246, b = 95266, c = std::sqrt(b * b - a * a), t = std::acos(a / b);
    EXPECT_NEAR(GetCornerFillLength(a, kCheckPi / 2, b), 2 * (a - c) + b * (kCheckPi / 2 - 2 * t), 1e-6);
    EXPECT_GT(GetCornerFillLength(a, kCheckPi / 6, b), GetCornerFillLength(a, kCheckPi / 4, b)) << "sharper corners fill longer";
}

TEST(CheckUnits, DesignUnitsBecomeDatabaseUnitsOnce)
{
    // The factor is 3, so 12,700 becomes 38,100 and the sign is kept. For 2,000,000,000 the
    // product would be 6,000,000,000, which does not fit 32 bits and must be clamped rather than
    // wrap.
    EXPECT_EQ(QUARN_Check::FromDesignUnits(12700), 38100) << "one mil";
    EXPECT_EQ(QUARN_Check::FromDesignUnits(-5 * 12700), -5 * 38100);
    EXPECT_EQ(QUARN_Check::FromDesignUnits(2000000000), kSysNoCoord) << "clamped to the coordinate range";
    EXPECT_EQ(QUARN_Check::kWedgeRadius, 381000) << "10 mils";
}

// The parameter file text and the complete state expected after reading it. Members whose key is
// absent are listed with their defaults, so a key that disturbs another member also fails.
struct ParamCase {
    const char* name;
    const char* text;
    double angle, size, lenRatio;
    int32_t minTies, negative, paramX;
};

class ParamCases : public CheckEngine, public ::testing::WithParamInterface<ParamCase> {};

TEST_P(ParamCases, ParameterFileKeysSetTheirMembers)
{
    const ParamCase& c = GetParam();
    TempDir dir;
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the engine opens it.
    std::ofstream(dir.file("quarn.par")) << c.text;
    ASSERT_EQ(check.GetQuarnParam(dir.file("quarn.par").c_str()), 1);
    EXPECT_NEAR(check.TrapAngle, c.angle, 1e-15);
    EXPECT_DOUBLE_EQ(check.SliverAngle, check.TrapAngle);
    EXPECT_DOUBLE_EQ(check.TrapSize, c.size);
    EXPECT_DOUBLE_EQ(check.SliverSize, c.size);
    EXPECT_DOUBLE_EQ(check.LenRatio, c.lenRatio);
    EXPECT_EQ(check.MinTies, c.minTies);
    EXPECT_EQ(check.NegativeLayer, c.negative);
    EXPECT_EQ(check.Params[7], c.paramX);
    EXPECT_EQ(check.TrapOffset, 95246) << "the offsets are not recomputed";
}

// D sets both sizes and X lands in Params[7]. A key without a value, as in the bare L, must leave
// 0.9 standing, whereas L0 really stores zero. In the long line the text after the blanks must not
// replace the 0.5 read at its start.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamCases,
    ::testing::Values(ParamCase{"AngleInDegrees", "F30\n", kCheckPi / 6, 5, 0.9, 0, 0, 0},
                      ParamCase{"LengthFilterOff", "L0\n", kCheckPi / 4, 5, 0, 0, 0, 0},
                      ParamCase{"LastLineWins", "D 7.5\nD 6\nM3\nN1\nX4\n", kCheckPi / 4, 6, 0.9, 3, 1, 4},
                      ParamCase{"LowerCaseAndUnknownKeysChangeNothing", "f30\nQ9\n\nL\n", kCheckPi / 4, 5, 0.9, 0, 0, 0},
                      ParamCase{"LongLineIsCutAtItsBuffer", "L0.5                                                      "
                                                           "                                                          "
                                                           "                                                          "
                                                           "                                                          "
                                                           "                    L0.25\n",
                                kCheckPi / 4, 5, 0.5, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file and a null name both return 0 and leave the defaults in force.
TEST_F(CheckEngine, MissingParameterFileChangesNothing)
{
    TempDir dir;
    EXPECT_EQ(check.GetQuarnParam(dir.file("none.par").c_str()), 0);
    EXPECT_EQ(check.GetQuarnParam(nullptr), 0);
    EXPECT_DOUBLE_EQ(check.LenRatio, 0.9);
}

TEST_F(CheckEngine, MissingInputsOfTheSetOperations)
{
    DBD_GeomHdr* a = Square(0, 0, 1000);
    // The casts choose the overload, since a bare nullptr would fit the list form and the
    // pointer-to-list form alike.
    EXPECT_EQ(check.Merge(static_cast<DBD_GeomHdr*>(nullptr), static_cast<DBD_GeomHdr*>(nullptr)), nullptr);
    EXPECT_EQ(check.Subtract(nullptr, a), nullptr);
    // With no second operand, Cross and ExclusiveOr return the first list itself, not a copy, so a
    // caller must not free both the input and the result. The operations are not symmetric:
    // ExclusiveOr with a missing first list gives null even though the second has area. One delete
    // of a at the end suffices because none of these calls made a new list.
    EXPECT_EQ(check.Cross(a, nullptr), a);
    EXPECT_EQ(check.Cross(nullptr, a), nullptr);
    EXPECT_EQ(check.ExclusiveOr(a, nullptr), a);
    EXPECT_EQ(check.ExclusiveOr(nullptr, a), nullptr);
    EXPECT_EQ(check.Expand(static_cast<DBD_GeomHdr*>(nullptr), 10, 0, 0), nullptr);
    DBD_GeomHdr* b = nullptr;
    EXPECT_EQ(check.Cross(&a, &b), a) << "the first list stays as the result";
    EXPECT_EQ(Area(a), 1e6);
    SGU_ListDelete(a);
    EXPECT_EQ(TempCount(), 0);
}

TEST_F(CheckEngine, ValueFormsLeaveTheirInputs)
{
    DBD_GeomHdr* a = Square(0, 0, 1000);
    DBD_GeomHdr* b = Square(500, 0, 1000);
    // The squares overlap in a strip 500 by 1,000. The union is therefore 2,000,000 − 500,000 =
    // 1,500,000, and the difference and the intersection are 500,000 each.
    DBD_GeomHdr* u = check.Merge(a, b);
    DBD_GeomHdr* d = check.Subtract(a, b);
    DBD_GeomHdr* x = check.Cross(a, b);
    EXPECT_EQ(Area(u), 1.5e6);
    EXPECT_EQ(Area(d), 0.5e6);
    EXPECT_EQ(Area(x), 0.5e6);
    EXPECT_EQ(Area(u) + Area(x), Area(a) + Area(b));
    DBD_GeomHdr* e = check.ExclusiveOr(a, b);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Area(e), 1e6);
    // The order of the result list is part of the contract. The part of b outside a spans x from
    // 1,000 to 1,500, and the part of a outside b starts at 0.
    EXPECT_GE(GetLeftPnt(e).x, 1000) << "b - a first";
    EXPECT_EQ(GetLeftPnt(SGU_ListNext(e)).x, 0) << "then a - b";
    EXPECT_EQ(Area(a), 1e6) << "inputs untouched";
    for (DBD_GeomHdr* l : {a, b, u, d, x, e}) SGU_ListDelete(l);
    EXPECT_EQ(TempCount(), 0);
}

TEST_F(CheckEngine, ReferenceFormsConsumeTheirInputs)
{
    DBD_GeomHdr* a = Square(0, 0, 1000);
    DBD_GeomHdr* b = Square(500, 0, 1000);
    // The result replaces the first pointer and the second becomes null, so neither old list may
    // be used or freed afterwards.
    DBD_GeomHdr* r = check.Subtract(&a, &b);
    EXPECT_EQ(r, a);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(Area(a), 0.5e6);
    EXPECT_EQ(TempCount(), 1) << "only the result lives";
    // This square lies clear of the others, so the union keeps two polygons and the group made
    // from it holds two items.
    DBD_GeomHdr* c = Square(0, 2000, 1000);
    check.Merge(&a, &c);
    EXPECT_EQ(Area(a), 1.5e6);
    DBD_GeomHdr* group = check.MergeToGroup(&a);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->node.kind, SGN_GROUP);
    // Lies wholly inside what is left of a, so merging it must leave the area at 1,500,000.
    EXPECT_EQ(DB_GeomGroup::Of(group)->GetItmCount(), 2);
    DBD_GeomHdr* d = Square(0, 0, 100);
    check.Merge(&group, &d);
    EXPECT_EQ(Area(group), 1.5e6) << "a group input is flattened first";
    SGU_ListDelete(group);
    EXPECT_EQ(TempCount(), 0);
}

// Arguments of one Expand call and the number of outlines it must leave. d1 is a plain growth, d2
// runs two opposite passes, and halfWidth says whether half of each polygon's width is added.
struct ExpandCase {
    const char* name;
    int32_t d1, d2;
    int halfWidth;
    int32_t width;
    int outlines;
};

class ExpandCases : public CheckEngine, public ::testing::WithParamInterface<ExpandCase> {};

// Two 1,000-unit squares 300 units apart: a growth of 200 joins them.
TEST_P(ExpandCases, ExpandGrowsAndRoundsInOneOrTwoPasses)
{
    const ExpandCase& c = GetParam();
    DBD_GeomHdr* list = SGU_ListAppend(Square(0, 0, 1000), Square(1300, 0, 1000));
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) g->SetWidth(c.width);
    DBD_GeomHdr* r = check.Expand(&list, c.d1, c.d2, c.halfWidth);
    EXPECT_EQ(r, list);
    EXPECT_EQ(DbListCount(r, false), c.outlines);
    EXPECT_EQ(DbResultForm(r), "");
    SGU_ListDelete(r);
    EXPECT_EQ(TempCount(), 0);
}

// The gap is 300, so growing by 100 leaves 100 open, while 100 plus half of width 200 closes it.
// With d2 at −200 the squares first grow to overlap by 100, and shrinking the joined shape keeps
// the gap filled. With d2 at 200 they shrink first, to a gap of 700, and growing back restores the
// two parts.
INSTANTIATE_TEST_SUITE_P(Cases, ExpandCases,
                         ::testing::Values(ExpandCase{"SmallGrowthKeepsThemApart", 100, 0, 0, 0, 2},
                                           ExpandCase{"LargeGrowthJoins", 200, 0, 0, 0, 1},
                                           ExpandCase{"HalfWidthAddsToTheGrowth", 100, 0, 1, 200, 1},
                                           ExpandCase{"HalfWidthIgnoredWithoutTheFlag", 100, 0, 0, 400, 2},
                                           ExpandCase{"GrowThenShrinkKeepsTheBridge", 0, -200, 0, 0, 1},
                                           ExpandCase{"ShrinkThenGrowParts", 0, 200, 0, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Growing strokes by their half widths and a unit in one pass images what uniting them and then
// growing the union by the unit does, hairlines included: the engine gives a stroke thinner than
// its thinnest that thinnest before the unit is added (the one pass had made it a unit thinner).
TEST_F(CheckEngine, OnePassGrowthOfStrokesIsTheGrownUnion)
{
    for (int32_t width : {0, 2, 150, 198, 199, 200, 202, 400}) {
        SCOPED_TRACE(width);
        DB_PolyBuffer b;
        b.AddPoint(SYS_Point(0, 0));
        b.AddPoint(SYS_Point(3000, 0));
        DBD_GeomHdr* stroke = DB_Poly::CreateTemp(b);
        stroke->SetWidth(width);
        // The value form leaves the stroke intact for the next call. The merged list, by contrast,
        // is used up by the reference form two lines on, so it has no delete of its own.
        DBD_GeomHdr* once = check.Expand(stroke, 1, 0, 1);
        DBD_GeomHdr* merged = check.Expand(stroke, 0, 0, 1);
        DBD_GeomHdr* twice = check.Expand(&merged, 1, 0, 0);
        ASSERT_NE(once, nullptr);
        ASSERT_NE(twice, nullptr);
        // Integer halving matters for odd widths: 199 counts as 99. The area below is a rectangle
        // 3,000 long plus two half circles at the ends, so where half the width is the larger
        // term, width 400 gives a radius of 201.
        const int32_t half = std::max(width / 2, kSasThinnestStroke) + 1;
        EXPECT_NEAR(Area(once), Area(twice), 1e-6 * Area(twice));
        EXPECT_NEAR(Area(once), 2.0 * half * 3000 + M_PI * half * half, 0.002 * Area(twice));
        SGU_ListDelete(once);
        SGU_ListDelete(twice);
        SGU_ListDelete(stroke);
    }
    EXPECT_EQ(TempCount(), 0);
}

TEST_F(CheckEngine, BoxesAndComposites)
{
    SYS_Box box(0, 0, 1000, 500), empty(0, 0, 0, 10);
    // A box of zero width is refused with 0 and must add nothing to the list collected below.
    EXPECT_EQ(check.AddBox(empty, 0, 1), 0);
    EXPECT_EQ(check.AddBox(box, 0, 1), 1);
    SYS_Box second(2000, 0, 3000, 500);
    EXPECT_EQ(check.AddBox(second, 100, 1), 1);
    DBD_GeomHdr* r = check.CreateList();
    EXPECT_EQ(DbListCount(r, false), 2);
    // The first box gives 500,000. The second, grown by 100 on each side, is 1,200 by 700 less its
    // four rounded corners, (4 − pi) × 100² or about 8,584.
    EXPECT_NEAR(Area(r), 5e5 + 1200.0 * 700 - (4 - kCheckPi) * 1e4, 200);
    ComLayer layer;
    // The layer takes over the lists handed to it, so r is not deleted here and DelAll() frees it.
    layer.AddList(r);
    layer.AddList(Square(500, 0, 1000));
    check.Merge(layer);
    // The added square overlaps the first box and joins it, but ends at x 1,500, short of the
    // grown second box at 1,900.
    EXPECT_EQ(DbListCount(layer.polyList, false), 2);
    DBD_GeomHdr* hole = Square(2000, 0, 100);
    // Falls inside the grown second box, so it cuts a void and the count of outlines stays at two.
    // Subtract leaves the hole to the caller, who frees it.
    check.Subtract(layer, hole);
    EXPECT_EQ(DbListCount(layer.polyList, false), 2);
    SGU_ListDelete(hole);
    layer.DelAll();
    EXPECT_EQ(TempCount(), 0);
}

// Two pairs of flag bits mark a polygon's operand: 0x400000 or 0x200000 for the area, 0x8000000 or
// 0x4000000 for the window, with 1 choosing the first of each pair and −1 the second. The inverse
// calls swap the bits within a pair. The wider mask 0xC600000 covers both pairs, which is how the
// test sees that a window mark removes the area mark.
TEST_F(CheckEngine, OperandMarksAreSetAndExchanged)
{
    DBD_GeomHdr* list = SGU_ListAppend(Square(0, 0, 10), Square(20, 0, 10));
    DBD_GeomHdr* second = SGU_ListNext(list);
    check.MakeAreaList(list, 1, second);
    EXPECT_EQ(list->data->dataFlags & 0x600000u, 0x400000u);
    EXPECT_EQ(second->data->dataFlags & 0x600000u, 0u) << "the stop polygon is not marked";
    check.MakeAreaList(list, -1, nullptr);
    EXPECT_EQ(second->data->dataFlags & 0x600000u, 0x200000u);
    check.InverseArea(list);
    EXPECT_EQ(list->data->dataFlags & 0x600000u, 0x400000u);
    check.MakeWinList(list, 1, nullptr);
    EXPECT_EQ(list->data->dataFlags & 0xC600000u, 0x8000000u) << "marking one operand clears the other";
    check.InverseWindow(list);
    EXPECT_EQ(second->data->dataFlags & 0xC000000u, 0x4000000u);
    EXPECT_EQ(check.DeletePolyList(list), nullptr);
    EXPECT_EQ(TempCount(), 0);
}

TEST_F(CheckEngine, CreateRegMakesARectangleAlongTheRay)
{
    const SYS_Point p(100, 200);
    // The rectangle starts 10 units along the ray, runs 100 and is 20 wide, so x goes from 110 to
    // 210 and y lies 10 either side of 200. Corners run from the ray's left side at the start,
    // counter-clockwise, with the first repeated to close.
    DB_Poly* r = check.CreateReg(&p, 0.0, 10, 100, 20);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->GetPointCount(), 5);
    const SYS_Point expected[] = {{110, 210}, {110, 190}, {210, 190}, {210, 210}, {110, 210}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r->GetCorner(i), expected[i]) << i;
    r->Delete();
    // Without the start distance the rectangle begins at the point itself. Pointing up, the ray's
    // left side is at x 90, which shows that the corner order turns with the angle.
    DB_Poly* up = check.CreateReg(&p, kCheckPi / 2, 100, 20);
    EXPECT_EQ(up->GetCorner(0), SYS_Point(90, 200));
    EXPECT_EQ(up->GetCorner(2), SYS_Point(110, 300));
    up->Delete();
}

} // namespace

namespace {

struct UnitCase {
    double dx, dy;
    double x, y;
};

class QuarnUnitCases : public ::testing::TestWithParam<UnitCase> {};

// Axes and diagonals come out exact, so that the corner filter's turns there do not depend on
// rounding; a zero vector points left.
TEST_P(QuarnUnitCases, DirectionsAreExactOnAxesAndDiagonals)
{
    const UnitCase& c = GetParam();
    const QuarnDir d = QuarnUnit(c.dx, c.dy);
    // Exact comparison is intended; a tolerance would hide the rounding that this test guards
    // against.
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
}

// This is the double nearest to the square root of one half. Dividing 1 by the rounded square root
// of 2 gives the next double below, which would fail the exact comparison.
constexpr double kUnitDiag = 0.7071067811865476;

// The 3-4-5 vector covers the general case, a direction that is neither axis nor diagonal.
INSTANTIATE_TEST_SUITE_P(Cases, QuarnUnitCases,
                         ::testing::Values(UnitCase{5, 0, 1, 0}, UnitCase{0, 0, -1, 0}, UnitCase{-3, 0, -1, 0},
                                           UnitCase{0, -2, 0, -1}, UnitCase{0, 7, 0, 1},
                                           UnitCase{1, 1, kUnitDiag, kUnitDiag}, UnitCase{-2, -2, -kUnitDiag, -kUnitDiag},
                                           UnitCase{1, -1, kUnitDiag, -kUnitDiag}, UnitCase{-1, 1, -kUnitDiag, kUnitDiag},
                                           UnitCase{3, 4, 0.6, 0.8}));

} // namespace
