// The position fields of the IPC-D-356 export: digits of the magnitude in tenths of a mil or in
// micrometres, right-aligned after the sign, blank-filled (IPC-D-356) or zero-filled (IPC-D-356A).
#include <gtest/gtest.h>

#include <string>

#include "translators/ipc356_write.h"

namespace {

struct PositionCase {
    int32_t value;
    bool metric;
    bool zeroFill;
    const char* expected; // null: refused
};

class Ipc356Position : public ::testing::TestWithParam<PositionCase> {};

TEST_P(Ipc356Position, FieldOfSignAndSixDigits)
{
    const PositionCase& c = GetParam();
    char field[8] = "unset";
    bool fits = Ipc356_PositionField(c.value, c.metric, c.zeroFill, field);
    if (!c.expected) {
        EXPECT_FALSE(fits) << c.value;
        return;
    }
    ASSERT_TRUE(fits) << c.value;
    EXPECT_STREQ(field, c.expected) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ipc356Position,
    ::testing::Values(PositionCase{1905000, false, false, "+  1500"},  // 150 mil
                      PositionCase{1905000, false, true, "+001500"},
                      PositionCase{-127000, false, false, "-   100"}, // -10 mil
                      PositionCase{0, false, false, "+    00"},
                      PositionCase{1906, false, true, "+000002"},     // just over 0.15 mil rounds up
                      PositionCase{1904, false, true, "+000001"},
                      PositionCase{500000, true, false, "+  1000"},   // 1 mm in micrometres
                      PositionCase{-250, true, true, "-000001"},      // half a micrometre
                      PositionCase{499999500, true, true, "+999999"}, // 999.999 mm
                      PositionCase{500000000, true, true, nullptr},   // 1 m spills into the sign column
                      PositionCase{-500000000, true, false, nullptr},
                      PositionCase{715000000, false, false, "+562992"})); // the coordinate limit, 56.3 in

} // namespace
