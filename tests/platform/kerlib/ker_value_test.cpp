/*
 * Checks the value types and small services of the library: boxes, points and transforms, strings
 * and their numeric order, unit conversion, shared buffers, variants, the assert handler and the
 * null draw area. Most tests build a value, apply an operation and compare with numbers worked out
 * by hand, often at a rounding or range limit. The assert handler is process-wide state, so its
 * test puts the former one back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kerlib/ker_assert.h"
#include "platform/kerlib/ker_draw.h"
#include "platform/kerlib/ker_geom.h"
#include "platform/kerlib/ker_string.h"
#include "platform/kerlib/ker_variant.h"

namespace {

TEST(KerGeom, EmptyBoxAddsNothingWhenCombined)
{
    SYS_Box box;
    EXPECT_TRUE(box.IsEmpty());
    // An empty box has its limits swapped, the low side at the largest coordinate and the high
    // side at the smallest. Taking minima and maxima then gives just the other box, with no
    // special case.
    EXPECT_EQ(box.x0, 1'066'800'000);
    EXPECT_EQ(box.x1, -1'066'800'000);
    SYS_Box b(-5, 2, 10, 20);
    box.Combine(b);
    EXPECT_EQ(box, b);
    box.Combine(SYS_Box());
    EXPECT_EQ(box, b);
    box.Increase(30, -7);
    // The point (30, -7) moves only the sides it lies beyond: x1 from 10 to 30 and y0 from 2 to
    // -7.
    EXPECT_EQ(box, SYS_Box(-5, -7, 30, 20));
    box.Expand(3);
    EXPECT_EQ(box, SYS_Box(-8, -10, 33, 23));
}

TEST(KerGeom, PointArithmeticAtTheCoordinateLimits)
{
    SYS_Point a(1'066'800'000, -1'066'800'000), b(-1'066'800'000, 1'066'800'000);
    // The widest difference, 2,133,600,000, still fits below the 32-bit limit of 2,147,483,647.
    // That leaves room to add two coordinates before halving them.
    EXPECT_EQ((a - b), SYS_Point(2'133'600'000, -2'133'600'000));
    EXPECT_EQ((a + a) / 2, a) << "the midpoint of a point with itself";
    EXPECT_DOUBLE_EQ(SYS_Point(3, 4).VectorProduct(SYS_Point(5, 6)), 3.0 * 6 - 4.0 * 5);
    EXPECT_DOUBLE_EQ(SYS_Point(3, 4).ScalarProduct(SYS_Point(5, 6)), 39.0);
    SYS_Point p(3, -3);
    p.Scale(0.5);
    // 1.5 becomes 2 and -1.5 becomes -2, so scaling treats both signs alike.
    EXPECT_EQ(p, SYS_Point(2, -2)) << "halves round away from zero";
}

TEST(KerGeom, TransformRotatesMirrorsAndScalesLengths)
{
    SYS_Transform rotate(SYS_Point(10, 10), 90.0, 0);
    // The given point is the pivot: (20, 10) lies 10 to its right, and a quarter turn puts it 10
    // along y, at (10, 20).
    EXPECT_EQ(rotate.Transform(SYS_Point(20, 10)), SYS_Point(10, 20));
    EXPECT_FALSE(rotate.GetMirror());
    SYS_Transform mirror(SYS_Point(10, 0), 0.0, 1);
    // Mirroring about x = 10 takes 15, five to the right, to 5, and leaves y alone.
    EXPECT_EQ(mirror + SYS_Point(15, 7), SYS_Point(5, 7));
    EXPECT_TRUE(mirror.GetMirror());
    SYS_Position placed;
    placed.origin = SYS_Point(100, 200);
    SYS_Transform text(placed, 2.0, 2.0, 0);
    // A length is only scaled, -21 * 2 = -42, while a point is also moved: 1 * 2 + 100 = 102.
    int32_t length = -21;
    text.Convert(length);
    EXPECT_EQ(length, -42) << "a length keeps its sign";
    SYS_Point corner(1, 1);
    text.Convert(corner);
    EXPECT_EQ(corner, SYS_Point(102, 202));
}

struct NumCmpCase {
    const char* a;
    const char* b;
    int sign;
};

TEST(KerString, NumericNameOrder)
{
    // Runs of digits compare as numbers, so 2 comes before 10 and leading zeros do not count.
    // Equal numbers leave the decision to the text behind them, and a null name sorts before "a".
    const NumCmpCase cases[] = {
        {"pad2", "pad10", -1}, {"pad10", "pad2", 1}, {"pad007", "pad7", 0}, {"a", "b", -1},
        {"", "a", -1},         {nullptr, "a", -1},   {"U12x", "U12y", -1},  {"abc", "abc", 0},
    };
    for (const NumCmpCase& row : cases) {
        int order = _tcsnumcmp(row.a, row.b);
        // Reduces the result to -1, 0 or 1, since only its sign matters.
        EXPECT_EQ((order > 0) - (order < 0), row.sign) << (row.a ? row.a : "(null)") << " vs " << row.b;
    }
}

TEST(KerString, FormatJoinAndCatalogue)
{
    SYS_String text;
    text.Format("Layer %d, Depth %d", 3, 0);
    EXPECT_STREQ(text, "Layer 3, Depth 0");
    SYS_String joined = text + SYS_String("!");
    // Adding null leaves the text alone: 16 characters and the "!" make 17.
    joined += nullptr;
    EXPECT_EQ(joined.GetLength(), 17);
    EXPECT_FALSE(TR(45065).IsEmpty());
    EXPECT_TRUE(TR(1).IsEmpty());
    SYS_String none(static_cast<const char*>(nullptr));
    EXPECT_TRUE(none.IsEmpty());
}

struct UnitCase {
    SYS_UnitType unit;
    const char* text;
    int ok;
    int32_t value;
};

TEST(KerConvert, UserTextToDatabaseUnits)
{
    // One mil is 38,100 units and a millimetre 1,500,000. 1000 inches would be 38,100,000,000
    // units, too many for 32 bits. Failing rows expect 0, so "12x" must not leave the value of its
    // leading digits.
    const UnitCase cases[] = {
        {SYS_UNIT_MIL, "1", 1, 38'100},       {SYS_UNIT_MIL, " -2.5 ", 1, -95'250},
        {SYS_UNIT_INCH, "0.001", 1, 38'100},  {SYS_UNIT_MM, "1", 1, 1'500'000},
        {SYS_UNIT_BASE, "7", 1, 7},           {SYS_UNIT_MIL, "12x", 0, 0},
        {SYS_UNIT_MIL, "", 0, 0},             {SYS_UNIT_INCH, "1000", 0, 0}, // beyond 32 bits
    };
    for (const UnitCase& row : cases) {
        SYS_Convert convert(row.unit);
        int32_t value = 0;
        EXPECT_EQ(convert.Str2Base(row.text, value), row.ok) << row.text;
        EXPECT_EQ(value, row.value) << row.text;
    }
    SYS_Convert mils(SYS_UNIT_MIL);
    int32_t back = 0;
    // One unit is about 0.000026 mil, so the text needs enough decimals for 12,345 to come back
    // exactly.
    ASSERT_TRUE(mils.Str2Base(mils.Base2Str(12'345), back));
    EXPECT_EQ(back, 12'345) << "one database unit survives the text form";
    int32_t angle = 0;
    ASSERT_TRUE(mils.Str2Angle("45", angle));
    // 45 degrees at 1,800,000 units each.
    EXPECT_EQ(angle, 81'000'000);
}

TEST(KerConvert, SharedBufferFreesWithItsLastHolder)
{
    SCC_SharedBuffer a;
    ASSERT_TRUE(a.Allocate(16));
    {
        SCC_SharedBuffer b(a);
        EXPECT_EQ(a.GetRefCount(), 2);
        // The copy shares the same memory, and leaving the block gives up only its own hold on it.
        EXPECT_EQ(b.GetData(), a.GetData());
    }
    EXPECT_EQ(a.GetRefCount(), 1);
    SCC_Variant text("2.5");
    // Asking for a whole number rounds 2.5 up and does not cut it to 2.
    EXPECT_EQ(text.GetLong(), 3);
    EXPECT_DOUBLE_EQ(text.GetDouble(), 2.5);
    EXPECT_STREQ(SCC_Variant(int32_t(-4)).GetText(), "-4");
}

int g_reports = 0;

int countingHandler(const char*, const char*, int, int kind, int32_t)
{
    ++g_reports;
    // The return value is what SSM_AssertFailed passes on, so kind 2 gives 0 and other kinds 1.
    return kind == 2 ? 0 : 1;
}

TEST(KerAssert, HandlerDecidesAndThrowCarriesTheMessage)
{
    SSM_AssertHandler previous = SSM_SetAssertHandler(countingHandler);
    g_reports = 0;
    EXPECT_EQ(SSM_AssertFailed("Bad parameter", "sdb/SDB_Database", 12, 1), 1);
    EXPECT_EQ(SSM_AssertFailed("Out of memory", "sdb/SDB_Memory_Inline", 570, 2), 0);
    EXPECT_EQ(g_reports, 2);
    try {
        // Takes no argument: the exception carries the message of the latest report, here the
        // second.
        SSM_Throw();
        FAIL() << "SSM_Throw returned";
    } catch (const SYS_Exception& e) {
        EXPECT_STREQ(e.what(), "Out of memory");
    }
    // Without this, later failures in the same process would still go to the counting handler.
    SSM_SetAssertHandler(previous);
}

TEST(KerDraw, NullDrawAreaDrawsNothingAndKeepsThePenMode)
{
    UI_DrawArea* area = UI_NullDrawArea();
    EXPECT_TRUE(area->GetVP().IsEmpty());
    CDynamic dynamic(area);
    int32_t saved = dynamic.GetPenMode();
    dynamic.PenMode(2);
    // The mode is set through the CDynamic but read from the area, so both must work on the same
    // state; the saved mode is put back afterwards.
    EXPECT_EQ(area->GetPenMode(), 2);
    dynamic.PenMode(saved);
}

} // namespace
