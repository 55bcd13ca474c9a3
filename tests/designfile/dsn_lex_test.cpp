#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "designfile/dsn_lex.h"

namespace {

struct IntCase {
    const char* text;
    bool ok;
    int32_t value; // when ok
    int error;     // when not
};

class DsnLexReadInt : public testing::TestWithParam<IntCase> {};

// readInt has a quick path for short plain numbers and the general one for the rest; both must
// give the same answers at the edges between them.
TEST_P(DsnLexReadInt, ReadsWholeNumbersAndRefusesTheRest)
{
    const IntCase& c = GetParam();
    DsnLexer lex(c.text, std::strlen(c.text));
    int32_t v = -777;
    EXPECT_EQ(lex.readInt(&v), c.ok);
    if (c.ok) {
        EXPECT_EQ(v, c.value);
        EXPECT_FALSE(lex.failed());
    } else {
        EXPECT_EQ(v, -777) << "a refused token leaves the value alone";
        EXPECT_EQ(lex.error(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DsnLexReadInt,
    testing::Values(IntCase{"0", true, 0, 0},                          //
                    IntCase{"-0", true, 0, 0},                         //
                    IntCase{"007", true, 7, 0},                        //
                    IntCase{"  42\n", true, 42, 0},                    //
                    IntCase{"9\r\n", true, 9, 0},                      // any blank ends a number
                    IntCase{"-31\t7", true, -31, 0},                   //
                    IntCase{"999999999", true, 999999999, 0},          // nine digits: the quick path
                    IntCase{"-999999999", true, -999999999, 0},        //
                    IntCase{"2147483647", true, 2147483647, 0},        // ten digits: the general path
                    IntCase{"-2147483648", true, INT32_MIN, 0},        //
                    IntCase{"+15", true, 15, 0},                       //
                    IntCase{"2147483648", false, 0, kDsnLexRange},     //
                    IntCase{"-2147483649", false, 0, kDsnLexRange},    //
                    IntCase{"99999999999999999999", false, 0, kDsnLexRange},
                    IntCase{"12a", false, 0, kDsnLexMalformed},        //
                    IntCase{"-", false, 0, kDsnLexMalformed},          //
                    IntCase{"+", false, 0, kDsnLexMalformed},          //
                    IntCase{"--5", false, 0, kDsnLexMalformed},        //
                    IntCase{"1.5", false, 0, kDsnLexMalformed},        //
                    IntCase{"", false, 0, kDsnLexTruncated}));

struct DoubleCase {
    const char* text;
    bool ok;
    double value;
};

// Decimal numbers are read with a decimal point and nothing else, whatever the locale.
TEST(DsnLexReadDouble, ReadsDecimalPointNumbersOnly)
{
    const DoubleCase cases[] = {
        {"7.4999", true, 7.4999}, {"-0.5", true, -0.5}, {"+2.25", true, 2.25}, {"1e3", true, 1000.0},
        {"10", true, 10.0},       {"1,5", false, 0},    {"1.5x", false, 0},   {"nan", false, 0},
        {"+", false, 0},          {"+-1", false, 0},
    };
    for (const DoubleCase& c : cases) {
        DsnLexer lex(c.text, std::strlen(c.text));
        double v = -1;
        EXPECT_EQ(lex.readDouble(&v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

// A user whose language writes a decimal comma must still read the files everyone writes.
TEST(DsnLexReadDouble, IgnoresTheNumericLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string keep = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    DsnLexer lex("7.5", 3);
    double v = 0;
    bool ok = lex.readDouble(&v);
    std::setlocale(LC_NUMERIC, keep.c_str());
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(v, 7.5);
}

} // namespace
