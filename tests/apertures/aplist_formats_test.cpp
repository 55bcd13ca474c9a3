// The CAD aperture-list layouts: each fixture read into an empty table, then the entries that its
// lines define (or must not define) compared as "type x y" in internal units.
#include <string>

#include "apertures/aplist_read.h"
#include "apertures/aplist_test_env.h"
#include "apertures/dcode_ops.h"
#include "core/app_workspace.h"

namespace {

struct ListCase {
    const char* file;
    int format;
    int unit; // import unit before the family mapping
    int32_t dcode;
    const char* row; // "type x y" or "-"
};

// 1 mil = 12,700; 1 inch = 12,700,000; 1 mm = 500,000.
const ListCase kCases[] = {
    {"list_f01.txt", 1, 0, 12, "3 127000 254000"},      // position 3 is table index 2: a 10 x 20 rectangle
    {"list_f01.txt", 1, 0, 13, "2 190500 190500"},      // equal sides make a square
    {"list_f01.txt", 1, 2, 10, "1 127000 127000"},      // inch reads as mil in this family
    {"list_f01.txt", 1, 0, 14, "9 254000 508000"},
    {"list_f01.txt", 1, 0, 15, "-"},                    // after the "*" line nothing is read
    {"list_f02.txt", 2, 0, 10, "1 127000 127000"},      // mil reads as inch in this family
    {"list_f02.txt", 2, 2, 11, "3 254000 381000"},
    {"list_f02.txt", 2, 2, 12, "-"},                    // version 1 lines need all nine fields
    {"list_f03.txt", 3, 0, 11, "7 152400 152400"},      // code 0 with a Y size is a donut (Y is its outer size)
    {"list_f03.txt", 3, 0, 12, "2 165100 165100"},
    {"list_f03.txt", 3, 0, 13, "3 177800 63500"},
    {"list_f03.txt", 3, 0, 14, "9 190500 63500"},
    {"list_f03.txt", 3, 0, 15, "4 203200 203200"},
    {"list_f04_mm.txt", 4, 0, 10, "1 250000 250000"},   // flag word 4: millimetres
    {"list_f04_mm.txt", 4, 0, 11, "3 500000 1000000"},
    {"list_f04_inch.txt", 4, 1, 10, "1 127000 127000"}, // no flag: inches, whatever the import unit
    {"list_f04_inch.txt", 4, 1, 11, "2 254000 254000"},
    {"list_f05.txt", 5, 0, 10, "1 127000 127000"},
    {"list_f05.txt", 5, 0, 12, "2 254000 254000"},
    {"list_f05.txt", 5, 0, 13, "-"},                    // F PAD D13 removes it again
    {"list_f05.txt", 5, 0, 15, "9 762000 254000"},      // O reads Y before X
    {"list_f05.txt", 5, 0, 16, "-"},
    {"list_f06.txt", 6, 0, 10, "1 127000 127000"},
    {"list_f06.txt", 6, 0, 11, "3 254000 381000"},
    {"list_f07.txt", 7, 0, 11, "9 254000 762000"},      // rotation 90: X is the size, Y size + extra
    {"list_f07.txt", 7, 0, 12, "9 762000 254000"},
    {"list_f07.txt", 7, 0, 13, "1 317500 317500"},
    {"list_f07.txt", 7, 0, 15, "3 381000 127000"},
    {"list_f08.txt", 8, 2, 10, "1 127000 127000"},
    {"list_f08.txt", 8, 2, 11, "3 508000 254000"},      // R: X is b, Y is a
    {"list_f09.txt", 9, 2, 10, "1 127000 127000"},
    {"list_f09.txt", 9, 2, 11, "3 254000 381000"},
    {"list_f09.txt", 9, 2, 12, "2 317500 317500"},
    {"list_f11.txt", 11, 0, 12, "3 127000 254000"},     // values below 1.0 are inches
    {"list_f11.txt", 11, 0, 13, "1 190500 190500"},
    {"list_f11.txt", 11, 0, 14, "9 254000 127000"},
    {"list_f11.txt", 11, 0, 15, "-"},
    {"list_f12.txt", 12, 0, 10, "1 127000 127000"},
    {"list_f12.txt", 12, 0, 12, "2 381000 381000"},
    {"list_f13.txt", 13, 0, 10, "1 127000 127000"},
    {"list_f13.txt", 13, 0, 11, "2 254000 254000"},
    {"list_f13.txt", 13, 0, 12, "-"},                   // an unknown word after the first line
    {"list_f14.txt", 14, 0, 10, "1 127000 127000"},
    {"list_f14.txt", 14, 0, 11, "9 127000 254000"},
    {"list_f14.txt", 14, 0, 13, "3 254000 381000"},
    {"list_f15.txt", 15, 0, 10, "1 127000 127000"},
    {"list_f15.txt", 15, 0, 11, "9 127000 254000"},
    {"list_f15.txt", 15, 0, 12, "3 254000 381000"},
    {"list_f15.txt", 15, 0, 13, "2 254000 254000"},
    {"list_f15.txt", 15, 0, 15, "4 508000 508000"},
};

class ApListFormatTest : public ApListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ApListFormatTest, DefinesTheEntriesOfItsLines)
{
    const ListCase& c = GetParam();
    ASSERT_EQ(ApList_Read(f.w, c.format, c.unit, Data(c.file).c_str()), 0);
    EXPECT_EQ(Row(c.dcode), c.row) << c.file << " D" << c.dcode;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ApListFormatTest, ::testing::ValuesIn(kCases));

TEST_F(ApListTest, Format2WithoutVersionLineAndFormat10ReadSevenFields)
{
    const char* list = "D10 Round 0.010 0.010 FLASH 0 0\nD11 Square 0.020 0.020 FLASH 0\n";
    EXPECT_EQ(ApList_ReadText(f.w, 2, 2, list), 0);
    EXPECT_EQ(Row(10), "1 127000 127000");
    EXPECT_EQ(Row(11), "-") << "all seven fields are needed";
    Dcode_Clear(table);
    EXPECT_EQ(ApList_ReadText(f.w, 10, 1, "D12 Oblong 0.5 1 x 0 0\n"), 0);
    EXPECT_EQ(Row(12), "9 250000 500000") << "millimetres for import unit 1";
}

TEST_F(ApListTest, Format3CodeTenRemovesTheFirstEntry)
{
    Dcode_DefineAt(table, 0, 1, 12700, 0, 0.0, nullptr, nullptr);
    ASSERT_EQ(ApList_Read(f.w, 3, 0, Data("list_f03.txt").c_str()), 0);
    EXPECT_EQ(Row(10), "-");
    EXPECT_EQ(Row(19), "-") << "code 5 leaves the entry alone";
}

TEST_F(ApListTest, Format3MissingSizesDefineNothing)
{
    EXPECT_EQ(ApList_ReadText(f.w, 3, 0, "title\n0 0 0\n1 2 3\n"), 1);
    EXPECT_TRUE(Dcode_IsEmpty(table));
}

// The fault: a position of 0 or beyond the table became index -1 or 99,998 of a 9,990-entry table.
TEST_F(ApListTest, PositionsOutsideTheTableAreSkippedWithOneWarning)
{
    ASSERT_EQ(ApList_Read(f.w, 1, 0, Data("list_f01.txt").c_str()), 0);
    EXPECT_EQ(warnings, 1);
    EXPECT_NE(lastWarning.find("2 aperture positions"), std::string::npos) << lastWarning;
    EXPECT_EQ(ApList_ReadText(f.w, 12, 0, "1,10,6,0\n0,10,6,0\n" + std::string(22 * 9, '\n')), 0);
    EXPECT_EQ(warnings, 2);
}

TEST_F(ApListTest, Format12And13EndEarlyWithResultOne)
{
    EXPECT_EQ(ApList_ReadText(f.w, 12, 0, "1,10,6,0\n2,10,6,0\n"), 1);
    EXPECT_EQ(Row(11), "1 127000 127000") << "entries read before the end stay";
    EXPECT_EQ(ApList_ReadText(f.w, 13, 0, "no start line\n"), 1);
}

TEST_F(ApListTest, Format7NeedsItsTitleAndUnknownFormatsReadNothing)
{
    EXPECT_EQ(ApList_ReadText(f.w, 7, 0, "11 Circle x 20\n"), 1);
    EXPECT_EQ(ApList_Read(f.w, 20, 0, Data("list_f01.txt").c_str()), 1);
    EXPECT_EQ(ApList_Read(f.w, 1, 0, Data("no_such_file.txt").c_str()), 3);
    EXPECT_TRUE(Dcode_IsEmpty(table));
}

TEST_F(ApListTest, Formats16And17NeedTheirTemplateInTheProgramFolder)
{
    EXPECT_EQ(ApList_ReadText(f.w, 16, 0, "D10 RND 10\n"), 0) << "the result is always 0";
    EXPECT_EQ(warnings, 1) << "a missing mentor7.arl is reported";
    EXPECT_TRUE(Dcode_IsEmpty(table));
}

TEST_F(ApListTest, EntriesWithBothSizesZeroAreRemoved)
{
    EXPECT_EQ(ApList_ReadText(f.w, 11, 0, "10 0 0 RND\n11 5 5 RND\n"), 0);
    EXPECT_EQ(Row(10), "-");
    EXPECT_EQ(Row(11), "1 63500 63500");
}

// Long lines, long words and huge numbers are cut or refused, never copied past a buffer or wrapped.
TEST_F(ApListTest, LongWordsAndHugeNumbersAreBounded)
{
    const std::string longLine = "R" + std::string(5000, 'X') + " 10 10 x D10\n";
    EXPECT_EQ(ApList_ReadText(f.w, 5, 0, longLine + "LINE 1e300 D11\nLINE 10 D99999999999\nLINE 10 D12\n"), 0);
    EXPECT_EQ(Row(10), "-") << "a long line loses its rest";
    EXPECT_EQ(Row(11), "1 715000000 715000000") << "sizes are held inside the coordinate limit";
    EXPECT_EQ(Row(12), "1 127000 127000");
    // A format-4 inner size far past the whole numbers still makes a donut (its sizes held as above).
    EXPECT_EQ(ApList_ReadText(f.w, 4, 0, "h\nh\n0 0 4\n3\n10 0 1.0 66666666666666666666666666666666666666666666666666666666666662.0\n"
                                         "11 0 1.0 0.5\n12 0 1.0 1.0\n"), 0);
    EXPECT_EQ(Row(10), "7 500000 500000") << "a donut, its inner size no larger than the outer";
    EXPECT_EQ(Row(11), "1 500000 500000") << "an inner size under a unit is none: round";
    EXPECT_EQ(Row(12), "7 500000 500000") << "an inner size of one unit makes a donut";
    EXPECT_EQ(ApList_ReadText(f.w, 6, 0, "(App (D 13) (Shape " + std::string(5000, 'r') + ") (Width 10))"), 0);
    EXPECT_EQ(Row(13), "-");
    std::string nested;
    for (int i = 0; i < 20000; ++i)
        nested += "(App ";
    EXPECT_EQ(ApList_ReadText(f.w, 6, 0, nested + "(D 10)"), 0) << "nesting is bounded";
}

TEST_F(ApListTest, OperationsRememberTheFileAndReportFailures)
{
    EXPECT_NE(Ap_ReadListFile(f.w, 20, "x.txt"), 0) << "the statement failed, it did not read";
    EXPECT_EQ(warnings, 1) << "a format number of 20 is reported";
    EXPECT_EQ(f.w->remembered[0].kind, 20);
    EXPECT_STREQ(f.w->remembered[0].name, "x.txt");
    table = Dcode_TableOf(f.w); // a list read alone is a load: the table object was replaced
    Dcode_DefineAt(table, 5, 1, 12700, 0, 0.0, nullptr, nullptr);
    EXPECT_EQ(ApList_LoadOp(f.w, 11, Data("list_f11.txt").c_str()), 0);
    EXPECT_FALSE(Dcode_IsDefined(table, 5)) << "merge_apfile@ clears the table first";
    EXPECT_EQ(Row(13), "1 190500 190500");
}

} // namespace
