/*
 * Checks how numbers are read from text and how lengths are written as text. Scanning finds the
 * first number in a string, and the parse functions turn it into internal units. Formatting goes
 * the other way, with the number of decimals taken from the precision, and returns the text by
 * value in a fixed-size record. The forms ending in Current take unit and precision from the
 * workspace, and the unit names need an open message catalogue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/units.h"
#include "support/test_paths.h"

namespace {

TEST(UnitsText, ScanNumberTakesCommasAsDecimalPoints)
{
    struct Row {
        const char* text;
        int taken;
        double value;
        int end;
    };
    // The end is an index into the text: in "ab -2.25 x" the number starts at 3, takes 5
    // characters and ends at 8. A second separator is taken but ends the value, so "1,5,3" is 1.5
    // with 5 characters. A lone sign counts as one character with value 0, and a sign after digits
    // stops the scan.
    const Row rows[] = {
        {"1,5", 3, 1.5, 3},     {"1,5,3", 5, 1.5, 5}, {"1.5,3", 5, 1.5, 5}, {"ab -2.25 x", 5, -2.25, 8},
        {"+7;", 2, 7, 2},       {"x-", 1, 0, 2},      {"12-3", 2, 12, 2},   {",5", 2, 0.5, 2},
    };
    for (const Row& r : rows) {
        double v = -1;
        int end = -1;
        EXPECT_EQ(Units_ScanNumber(r.text, &v, &end), r.taken) << r.text;
        EXPECT_DOUBLE_EQ(v, r.value) << r.text;
        EXPECT_EQ(end, r.end) << r.text;
    }
    double v = 9;
    int end = 9;
    EXPECT_EQ(Units_ScanNumber("none", &v, &end), 0);
    EXPECT_EQ(v, 9) << "nothing written";
    EXPECT_EQ(end, 9);
    EXPECT_EQ(Units_ScanNumber(nullptr, &v, &end), 0);
}

TEST(UnitsText, AVeryLongNumberIsTakenWholeWithoutOverrunningTheBuffer)
{
    std::string digits(200, '7');
    double v = 0;
    int end = 0;
    // All 200 digits are consumed, so the end lies past the whole number and not inside it.
    EXPECT_EQ(Units_ScanNumber((digits + " 5").c_str(), &v, &end), 200);
    EXPECT_EQ(end, 200);
    // The full number would be about 7.8e199. The bound asks only for the size that the first 79
    // digits give, which leaves room for a conversion that reads a cut copy.
    EXPECT_GT(v, 7e78);
}

TEST(UnitsText, PairsParseOneTwoOrNoNumbers)
{
    struct Row {
        const char* text;
        int32_t x, y;
    };
    // A single number serves for both: 1,25 mil is 15,875 for x and y. Without a number both
    // become 0, and the text between two numbers may be a blank or a colon.
    const Row rows[] = {{"x 1,25", 15875, 15875}, {"3 -4", 38100, -50800}, {"abc", 0, 0}, {"2:3", 25400, 38100}};
    for (const Row& r : rows) {
        int32_t x = -1, y = -1;
        // The y value is also the return value. Starting at -1 shows that both outputs are written
        // even for "abc".
        EXPECT_EQ(Units_ParsePair(r.text, &x, &y, kUnitsMil), r.y) << r.text;
        EXPECT_EQ(x, r.x) << r.text;
        EXPECT_EQ(y, r.y) << r.text;
    }
    // The exponent counts: 2.5e1 is 25 mm, times 500,000.
    EXPECT_EQ(Units_ParseValue("  2.5e1", kUnitsMm), 12500000);
    EXPECT_EQ(Units_ParseValue("none", kUnitsMm), 0);
    EXPECT_EQ(Units_ParseValue(nullptr, kUnitsMm), 0);
    EXPECT_EQ(Units_ParseValueRaw("1e9", kUnitsMil), 715000000) << "limited, not overflowed";
    EXPECT_EQ(Units_ParseValueRaw("nan", kUnitsMil), 0);
    EXPECT_EQ(Units_ParseValueRaw("-0.5", kUnitsInternal), -1);
}

TEST(UnitsText, FormattingFixedAndTrimmed)
{
    struct Row {
        double x;
        int precision;
        const char* fixed;
        const char* trimmed;
    };
    // Fixed rounds to the decimals of the precision. For trimmed they are only the least number
    // shown: at precision 1, 1.25 stays "1.25" and 2 stays "2", while at 1000 both forms give
    // "1.250".
    const Row rows[] = {
        {1.25, 1000, "1.250", "1.250"}, {2, 1000, "2.000", "2.000"}, {1.25, 1, "1", "1.25"},
        {2, 1, "2", "2"},               {-0.5, 10, "-0.5", "-0.5"},  {0.1234567, 100, "0.12", "0.1234567"},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(Units_FormatFixed(r.x, r.precision).text, r.fixed) << r.x << " at " << r.precision;
        EXPECT_STREQ(Units_FormatTrimmed(r.x, r.precision).text, r.trimmed) << r.x << " at " << r.precision;
    }
    // The texts are those of a formatted print, to the last digit and the cut of the longest.
    auto printed = [](const char* format, int decimals, double x) {
        // The same size as in the result record, so snprintf cuts an overlong text at the same
        // character.
        char text[kUnitsTextSize];
        std::snprintf(text, sizeof text, format, decimals, x);
        return std::string(text);
    };
    // Signed zeros, values about halfway at the seventh decimal, 2.5 as an exact half at no
    // decimals, very long numbers, NaN, infinities and the smallest positive double.
    const double specials[] = {0.0, -0.0, 0.00000005, 0.00000015, 0.00000025, -0.00000035, 2.5, 0.125, 1e70, 1e71, -1e75,
                               1e300, 715000000.0 / 254, std::nan(""), -std::nan(""), INFINITY, -INFINITY, 5e-324};
    std::vector<double> values(std::begin(specials), std::end(specials));
    // The start value is fixed, so a failure can be repeated. It must not be 0, because xorshift
    // would then give nothing but zeros.
    uint64_t bits = 88172645463325252ull; // a fixed xorshift sequence of magnitudes and fractions
    for (int i = 0; i < 20000; ++i) {
        bits ^= bits << 13, bits ^= bits >> 7, bits ^= bits << 17;
        // A whole number from -1,000,000,000 to 1,000,000,000 divided by a power of two up to 2 to
        // the 63rd, taken from the top six bits. The cast to a signed type comes before the
        // subtraction, or negative values would wrap.
        values.push_back(static_cast<double>(static_cast<int64_t>(bits % 2000000001) - 1000000000) /
                         static_cast<double>(uint64_t {1} << (bits >> 58)));
    }
    for (double x : values) {
        for (int precision : {1, 10, 1000, 10000000}) {
            EXPECT_EQ(Units_FormatFixed(x, precision).text, printed("%.*f", Units_Decimals(precision), x)) << x;
        }
        // At seven decimals trimmed has nothing left to trim or add, so it must equal the plain
        // print as well.
        const std::string seven = printed("%.*f", 7, x);
        EXPECT_EQ(std::string(Units_FormatTrimmed(x, 10000000).text), seven) << x;
    }
    EXPECT_STREQ(Units_FormatPairTrimmed(12700, -25400, kUnitsMil, 100).text, "1.00:-2.00");
    EXPECT_STREQ(Units_FormatPairTrimmed(12700, -25400, kUnitsMil, 1).text, "1:-2");
    EXPECT_STREQ(Units_FormatPairFixed(6350, 0, kUnitsMil, 10).text, "0.5:0.0");
    EXPECT_STREQ(Units_JoinTrimmed(1.5, 2, 1).text, "1.5:2");
    EXPECT_STREQ(Units_JoinFixed(1.5, 2, 10).text, "1.5:2.0");
    EXPECT_STREQ(Units_FormatScaled(15875, kUnitsMil, 100).text, "125");
    EXPECT_STREQ(Units_FormatWhole(19050, kUnitsMil).text, "2");
    EXPECT_STREQ(Units_FormatDoubleValue(500000.0, kUnitsMm, 10).text, "1.0");
    // A square mil is 12,700 squared, or 161.29 million, square internal units. Since 645.16 /
    // 161.29 is 4, the area is given in millions of them.
    EXPECT_STREQ(Units_FormatArea(645.16, kUnitsMil, 100).text, "4.00");
}

TEST(UnitsText, EveryResultIsTheCallersOwn)
{
    UnitsText a = Units_FormatFixed(1, 10);
    UnitsText b = Units_FormatFixed(2, 10);
    EXPECT_STREQ(a.text, "1.0") << "a second call does not overwrite the first result";
    EXPECT_STREQ(b.text, "2.0");
    // Written out, 1e300 needs 301 digits before the point, so the text is cut, with room kept for
    // its terminator.
    UnitsText huge = Units_FormatFixed(1e300, 10000000);
    EXPECT_LT(std::string(huge.text).size(), size_t(kUnitsTextSize));
}

TEST(UnitsText, CurrentFormsUseTheSettings)
{
    WsSettings s = {};
    s.unit = kUnitsMm;
    s.precision = 100;
    Workspace w = {};
    w.settings = &s;
    EXPECT_STREQ(Units_FormatCurrent(&w, 250000).text, "0.50");
    EXPECT_STREQ(Units_FormatCurrentFixed(&w, 250000).text, "0.50");
    EXPECT_STREQ(Units_FormatPairCurrent(&w, 500000, 0).text, "1.00:0.00");
    EXPECT_STREQ(Units_FormatPairCurrentFixed(&w, 500000, 0).text, "1.00:0.00");
    EXPECT_STREQ(Units_FormatScaledCurrent(&w, 500000).text, "100");
    // Whole units ignore the precision: 1,500,000 units are 3 mm, without the two decimals seen
    // above.
    EXPECT_STREQ(Units_FormatWholeCurrent(&w, 1500000).text, "3");
    int32_t x = 0, y = 0;
    Units_ParsePairCurrent(&w, "1 2", &x, &y);
    EXPECT_EQ(y, 1000000);
    EXPECT_EQ(Units_ParseValueCurrent(&w, "0.5"), 250000);
}

TEST(UnitsText, NamesComeFromTheCatalogue)
{
    // An ASSERT, since the names below are looked up in this catalogue and would say nothing about
    // the code if it did not open.
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    EXPECT_STREQ(Units_Name(kUnitsMil), "mil");
    EXPECT_STREQ(Units_Name(kUnitsInch), "inch");
    EXPECT_STREQ(Units_Name(kUnitsMm), "mm");
    EXPECT_STREQ(Units_Name(kUnitsInternal), "mm") << "internal units share the millimetre's name";
    EXPECT_STREQ(Units_Caption(kUnitsInch).text, "Units: inch");
    WsSettings s = {};
    s.unit = kUnitsInch;
    Workspace w = {};
    w.settings = &s;
    EXPECT_STREQ(Units_NameCurrent(&w), "inch");
    // The catalogue is opened for the process, not for this test, so it is closed again for those
    // that follow.
    Msg_CloseCatalog();
}

} // namespace
