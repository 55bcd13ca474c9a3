/*
 * Checks the text helpers: bounded copies, comparison, trimming, texts owned through a pointer,
 * and formatting that compares the format with its arguments first. Null arguments are tried
 * throughout, because the helpers answer them with fixed results. The tests on owned texts follow
 * the memory total to show that replaced blocks are freed. Formatting is driven by a table whose
 * rows share one argument list, followed by cases that need other arguments.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/mem_alloc.h"
#include "core/str_text.h"

namespace {

TEST(StrCopy, CopyNTerminatesAtNMinusOne)
{
    char buffer[8];
    // Filling with 'x' ensures that the terminator found below was written by the call. The size 8
    // includes it, so seven letters are kept.
    std::memset(buffer, 'x', sizeof buffer);
    Str_CopyN(buffer, "abcdefghijklmnopqrst", 8);
    EXPECT_STREQ(buffer, "abcdefg");
}

TEST(StrCopy, CopyNRawFillsWithZerosAndMayLeaveNoTerminator)
{
    // One byte more than the count of 5: the last 'x' shows that nothing is written past the
    // count. The second copy leaves no terminator, hence memcmp instead of a string comparison.
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    Str_CopyNRaw(buffer, "ab", 5);
    EXPECT_EQ(std::memcmp(buffer, "ab\0\0\0x", 6), 0);
    Str_CopyNRaw(buffer, "abcdefgh", 5);
    EXPECT_EQ(std::memcmp(buffer, "abcdex", 6), 0);
}

TEST(StrCopy, NullArgumentsNeverFault)
{
    char buffer[4] = "abc";
    EXPECT_EQ(Str_Copy(nullptr, "x"), nullptr);
    // A null source empties the target, while a null target returns null.
    EXPECT_STREQ(Str_Copy(buffer, nullptr), "");
    EXPECT_EQ(Str_CopyN(nullptr, "x", 3), nullptr);
    EXPECT_STREQ(Str_CopyN(buffer, nullptr, 4), "");
}

TEST(StrCompare, NullIsNeverEqual)
{
    // With a null argument 1 means only "not equal", even for two nulls, so it gives no usable
    // sort order.
    EXPECT_EQ(Str_Compare(nullptr, nullptr), 1);
    EXPECT_EQ(Str_Compare("a", nullptr), 1);
    EXPECT_EQ(Str_Compare("a", "b"), -1);
    EXPECT_EQ(Str_Compare("b", "a"), 1);
    EXPECT_EQ(Str_CompareNoCase("Board", "BOARD"), 0);
    EXPECT_EQ(Str_CompareN("abcX", "abcY", 3), 0);
    EXPECT_EQ(Str_CompareNNoCase("ABcX", "abCY", 3), 0);
    EXPECT_EQ(Str_CompareNNoCase(nullptr, "a", 1), 1);
}

TEST(StrBlanks, TrimAndRemove)
{
    // Arrays rather than literals, because these functions change the text in place.
    char allBlank[] = " \t  ";
    EXPECT_STREQ(Str_Trim(allBlank), "");
    char padded[] = "\t two words \r\n";
    EXPECT_STREQ(Str_Trim(padded), "two words");
    char spaced[] = " a b\tc ";
    EXPECT_STREQ(Str_RemoveBlanks(spaced), "ab\tc") << "only spaces are removed";
    EXPECT_EQ(Str_IsBlank(nullptr), 1);
    EXPECT_EQ(Str_IsBlank(" \t"), 1);
    EXPECT_EQ(Str_IsBlank(" x"), 0);
    EXPECT_EQ(Str_HasSpace("a\tb"), 1);
    EXPECT_EQ(Str_HasSpace(nullptr), 0);
    EXPECT_EQ(Str_Length(nullptr), 0);
}

TEST(StrOwned, SetCopiesFreesAndCountsMemory)
{
    // The total covers the whole process, so only differences from this start value are checked:
    // "layer" takes 5 + 1 = 6 bytes.
    int before = Mem_DataTotal();
    char* owned = nullptr;
    EXPECT_EQ(Str_Set(&owned, "layer"), 1);
    EXPECT_STREQ(owned, "layer");
    EXPECT_EQ(Mem_DataTotal(), before + 6);
    EXPECT_EQ(Str_Set(&owned, "layer"), 0) << "an equal text changes nothing";
    EXPECT_EQ(Str_SetTrimmed(&owned, "  top  "), 1);
    EXPECT_STREQ(owned, "top");
    // 4 bytes for "top" and its terminator; a total of 10 would mean that "layer" had not been
    // freed.
    EXPECT_EQ(Mem_DataTotal(), before + 4);
    EXPECT_EQ(Str_Set(&owned, "   "), 1) << "a blank text frees and leaves null";
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(Mem_DataTotal(), before);
    EXPECT_EQ(Str_Set(&owned, nullptr), 0) << "two nulls are equal";
    EXPECT_EQ(Str_Free(&owned), 0);
    EXPECT_EQ(Str_Set(nullptr, "x"), 0);
}

struct FormatCase {
    const char* fault;
    const char* format;
    bool matches;
    // For a refused format this is the format itself, copied without any conversion.
    const char* expected;
};

class StrFormatChecked : public testing::TestWithParam<FormatCase> {};

// Every row formats with the same arguments: an int 7, a text "pad" and a double 2.5.
TEST_P(StrFormatChecked, FormatsOnlyWhenConversionsMatchArguments)
{
    char buffer[64];
    int written = Str_FormatChecked(buffer, sizeof buffer, GetParam().format, 7, "pad", 2.5);
    EXPECT_EQ(written >= 0, GetParam().matches) << GetParam().fault;
    EXPECT_STREQ(buffer, GetParam().expected) << GetParam().fault;
}

// In "%*s %.2f" the star takes 7 as the width, so "pad" gets four leading spaces. In "%*d %f" the
// star takes the 7 as well, which leaves "pad" for %d, and the format is refused.
INSTANTIATE_TEST_SUITE_P(Table, StrFormatChecked, testing::Values(
    FormatCase{"exact match",                "D%d %s %.1f",     true,  "D7 pad 2.5"},
    FormatCase{"flags, width, percent",      "%-3d|%5s|%%|%g", true,  "7  |  pad|%|2.5"},
    FormatCase{"too few conversions",        "D%d %s",          false, "D%d %s"},
    FormatCase{"too many conversions",       "%d %s %f %d",     false, "%d %s %f %d"},
    FormatCase{"text where int is passed",   "%s %s %f",        false, "%s %s %f"},
    FormatCase{"long where int is passed",   "%ld %s %f",       false, "%ld %s %f"},
    FormatCase{"write-back never accepted",  "%n %s %f",        false, "%n %s %f"},
    FormatCase{"star width takes an int",    "%*s %.2f",        true,  "    pad 2.50"},
    FormatCase{"star shifts the arguments",  "%*d %f",          false, "%*d %f"},
    FormatCase{"unknown conversion",         "%d %s %k",        false, "%d %s %k"},
    FormatCase{"format ends in percent",     "%d %s %f %",      false, "%d %s %f %"}));

TEST(StrFormatCheckedArgs, WidthsAndNullTexts)
{
    char buffer[64];
    EXPECT_GE(Str_FormatChecked(buffer, sizeof buffer, "%ld %lld %zu", int64_t{1} << 40, 2LL, size_t{3}), 0);
    EXPECT_STREQ(buffer, "1099511627776 2 3");
    // The same type was accepted for %ld above; the check is on the width of the type, not on
    // whether the value 5 would fit.
    EXPECT_LT(Str_FormatChecked(buffer, sizeof buffer, "%d", int64_t{5}), 0) << "a 64-bit value for %d";
    const char* none = nullptr;
    EXPECT_GE(Str_FormatChecked(buffer, sizeof buffer, "[%s]", none), 0);
    EXPECT_STREQ(buffer, "[]");
    EXPECT_GE(Str_FormatChecked(buffer, sizeof buffer, "%*d|%c", 4, 9, 'x'), 0);
    EXPECT_STREQ(buffer, "   9|x");
    // Four bytes hold three letters and the terminator. Cutting the result is not a refusal, so
    // the return value is not negative.
    EXPECT_GE(Str_FormatChecked(buffer, 4, "%s", "truncated"), 0);
    EXPECT_STREQ(buffer, "tru");
}

} // namespace
