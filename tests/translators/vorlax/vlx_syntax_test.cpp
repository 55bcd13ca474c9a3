// The Vorlax writer's syntax: the unit conversion, real numbers and strings.
#include <gtest/gtest.h>

#include "translators/vorlax/vlx_syntax.h"

namespace {

struct UnitCase {
    int32_t internal;
    int32_t file;
};

// One file unit is five internal units. Above zero the result steps at 3 and 8, below zero at -2
// and -7, so 2 gives 0 while -2 gives -1. The last two cases hold large coordinates of either
// sign.
TEST(VlxUnits, ConvertsToTenNanometresAtEachThreshold)
{
    const UnitCase cases[] = {{0, 0},   {2, 0},   {3, 1},   {7, 1},   {8, 2},   {-1, 0},
                              {-2, -1}, {-3, -1}, {-6, -1}, {-7, -2}, {5, 1},   {715000000, 143000000},
                              {-715000000, -143000000}};
    for (const UnitCase& c : cases)
        EXPECT_EQ(Vlx_Units(c.internal), c.file) << c.internal;
}

struct RealCase {
    double value;
    const char* text;
};

TEST(VlxReal, KeepsSixDigitsAndTheFraction)
{
    // The form holds an integer and a power of ten: 45.5 is 455 with -1. Beyond 1000000 a value is
    // rounded to six digits, so 12345678 becomes 123457 with 2, while 1000000 itself stays whole.
    const RealCase cases[] = {
        {90, " (E 90 0)"},           {45.5, " (E 455 -1)"},       {0.125, " (E 125 -3)"},
        {0.5, " (E 5 -1)"},          {1, " (E 1 0)"},             {0, " (E 0 0)"},
        {1000000, " (E 1000000 0)"}, {1000001, " (E 100000 1)"}, {12345678, " (E 123457 2)"},
        {99999.5, " (E 999995 -1)"}, {100000.5, " (E 100001 0)"}, {-45.5, " (E -455 -1)"},
    };
    for (const RealCase& c : cases) {
        std::string text;
        VlxForms(&text).Real(c.value);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST(VlxForms, EscapesQuotesAndBackslashesAndKeepsAStringOnItsLine)
{
    std::string text;
    VlxForms(&text).String("a\"b\\c").String("").String("two\nlines");
    EXPECT_EQ(text, " \"a\\\"b\\\\c\" \"\" \"two lines\"");
}

TEST(VlxForms, OpensFormsOnTheirLinesAndInline)
{
    std::string text;
    VlxForms out(&text);
    // The number given to Open is the indent after its line break; OpenInline puts just a blank
    // before its form.
    out.Open("PAPER", 4).Name("x").Open("BOX", 6).Point(-1, 2).Close().OpenInline("ID").Number(3).Close().Close();
    EXPECT_EQ(text, "\n    (PAPER (NAME \"x\")\n      (BOX (PT -1 2)) (ID 3))");
    EXPECT_EQ(out.Depth(), 0);
}

} // namespace
