/*
 * Checks the conversion between user units and whole internal units: 12,700 to a mil, 12,700,000
 * to an inch and 500,000 to a millimetre. Results are rounded with halves away from zero and held
 * within 715,000,000 either way. The scaled forms carry a precision, so that 125 at precision 100
 * means 1.25. The forms that take a workspace read unit and precision from its settings and fall
 * back to mil without them.
 */
#include "model/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/app_workspace.h"

namespace {

TEST(Units, ConversionRoundsHalfAwayFromZero)
{
    struct Row {
        double x;
        int unit;
        int32_t internal;
    };
    // -0.00002 mm times 500,000 is -10, and 0.000001 mil is 0.0127 units, hence 0. The unknown
    // unit 77 is treated as mil.
    const Row rows[] = {
        {1.0, kUnitsMil, 12700},       {-0.00002, kUnitsMm, -10}, {0.000001, kUnitsMil, 0},
        {1.5, kUnitsInternal, 2},      {-1.5, kUnitsInternal, -2}, {1.0, kUnitsInch, 12700000},
        {1.0, 77, 12700},              {0.25, kUnitsMm, 125000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Units_FromUser(r.x, r.unit), r.internal) << r.x << " in unit " << r.unit;
}

TEST(Units, ClampingIsReportedForEachConversion)
{
    struct Row {
        double x;
        int unit;
        int32_t internal;
        int clamped;
    };
    // 56,300 mil would be 715,010,000 units, just over the limit. NaN becomes 0 and is not
    // reported as clamped.
    const Row rows[] = {
        {56300.0, kUnitsMil, 715000000, 1},
        {1.0, kUnitsMil, 12700, 0},
        {-1e30, kUnitsMm, -715000000, 1},
        {715000000.0 / 12700.0, kUnitsMil, 715000000, 0}, // exactly at the limit: no clamp
        {std::numeric_limits<double>::quiet_NaN(), kUnitsMil, 0, 0},
    };
    for (const Row& r : rows) {
        // Starts at neither 0 nor 1, so the check fails if the flag is not written.
        int clamped = -1;
        EXPECT_EQ(Units_FromUser(r.x, r.unit, &clamped), r.internal) << r.x;
        EXPECT_EQ(clamped, r.clamped) << r.x;
    }
    // Units_Clamp writes its result only when it had to limit the value; here the 5 must survive.
    int32_t out = 5;
    EXPECT_EQ(Units_Clamp(10.0, kUnitsMil, &out), 0);
    EXPECT_EQ(out, 5);
}

TEST(Units, ScaledConversionsStayInRangeInsteadOfOverflowing)
{
    EXPECT_EQ(Units_FromScaled(125, kUnitsMil, 100), 15875);
    EXPECT_EQ(Units_ToScaled(15875, kUnitsMil, 100), 125);
    EXPECT_EQ(Units_ToScaled(-6350, kUnitsMil, 1), -1) << "-0.5 mil rounds away from zero";
    // 715,000,000 internal units at 10^7 per internal unit would be 7.15e15.
    EXPECT_EQ(Units_ToScaled(715000000, kUnitsInternal, 10000000), 715000000);
    EXPECT_EQ(Units_ToScaled(-715000000, kUnitsInternal, 10000000), -715000000);
    EXPECT_EQ(Units_FromScaled(5, kUnitsMil, 0), 63500) << "a precision below 1 counts as 1";
    // The bounds are uneven: 15,000,000 is cut to 10,000,000, but negative products may go down to
    // -715,000,000.
    EXPECT_EQ(Units_ClampProduct(5000, 3000), 10000000);
    EXPECT_EQ(Units_ClampProduct(1000, 10000), 10000000);
    EXPECT_EQ(Units_ClampProduct(100000, 100000), 10000000) << "the 64-bit product, not a wrapped one";
    EXPECT_EQ(Units_ClampProduct(-100000, 100000), -715000000);
    EXPECT_EQ(Units_ClampProduct(-3, 4), -12);
}

TEST(Units, DecimalsOfEachPrecision)
{
    const int precisions[] = {10, 100, 1000, 10000, 100000, 1000000, 10000000};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Units_Decimals(precisions[i]), i + 1);
    // Only the powers of ten above have decimals; any other precision tried gives 0.
    EXPECT_EQ(Units_Decimals(20), 0);
    EXPECT_EQ(Units_Decimals(1), 0);
    EXPECT_EQ(Units_DecimalsOf(0), 0);
    EXPECT_DOUBLE_EQ(Units_PerUserUnitSquared(kUnitsMm), 250000000000.0);
}

TEST(Units, CurrentFormsReadTheWorkspaceSettings)
{
    WsSettings s = {};
    s.unit = kUnitsMm;
    s.precision = 1000;
    Workspace w = {};
    w.settings = &s;
    EXPECT_EQ(Units_FromUserCurrent(&w, 1.0), 500000);
    EXPECT_DOUBLE_EQ(Units_ToUserCurrent(&w, 250000), 0.5);
    EXPECT_EQ(Units_FromScaledCurrent(&w, 1500), 750000);
    EXPECT_EQ(Units_ToScaledCurrent(&w, 750000), 1500);
    EXPECT_EQ(Units_CurrentUnit(nullptr), kUnitsMil);
    EXPECT_EQ(Units_CurrentPrecision(nullptr), 1);
    Workspace bare = {};
    EXPECT_EQ(Units_FromUserCurrent(&bare, 1.0), 12700);
}

} // namespace
