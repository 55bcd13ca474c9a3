// The test point selection filter's records and its two blocks.
#include "model/tp_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Owns a list holding the default entries for the length of a test. Since the destructor frees it,
// a failed ASSERT that leaves the test early still releases the entries.
struct Entries {
    TpFilterList list;
    // Success is 1 here, while the two write calls below answer 0. The check is an EXPECT because
    // gtest's fatal ASSERT forms return from the function and cannot be used in a constructor.
    Entries() { EXPECT_EQ(Tpf_SetDefaultEntries(&list), 1); }
    ~Entries() { Tpf_FreeList(&list); }
};

// Snapshot of the whole filter as text, general block first. Both writers append to the same
// string, so one comparison covers the options and the entries together. The tests use it for
// golden text, for round trips and to prove that nothing changed.
std::string written(const TpGenFilter& g, const TpFilterList& l)
{
    std::string out;
    EXPECT_EQ(Tpf_WriteGeneral(&g, &out), 0);
    EXPECT_EQ(Tpf_WriteEntries(&l, &out), 0);
    return out;
}

// Both blocks read back from text (after their opening words, as the section reader meets them).
int readBoth(std::string_view text, TpGenFilter* g, TpFilterList* l)
{
    // One token stream serves the loop and both readers. A reader consumes its block up to the end
    // word, and the loop then goes on with whatever follows it.
    TpTextTokens tokens(text);
    for (std::string_view w = tokens.next(); !w.empty(); w = tokens.next()) {
        // Words that open neither block are stepped over and count as a good read.
        int r = w == "*TESTPT_GENFILTER" ? Tpf_ReadGeneral(tokens, g)
                : w == "*TESTPT_FILTERS" ? Tpf_ReadEntries(tokens, l)
                                         : kTpfReadOk;
        // The first bad block ends the reading, so a later block is not looked at and its result
        // cannot hide the failure.
        if (r != kTpfReadOk)
            return r;
    }
    return kTpfReadOk;
}

} // namespace

TEST(TpFilter, DefaultsAreTheFourKindsBothSidesAndTheGeneralOptions)
{
    Entries e;
    // Entry lines come in list order, kinds 4, 3, 1, 2, not sorted by number. Each holds kind,
    // top, bottom, smallest size and the three texts. In the general line the sixth number is the
    // test-all option, although that is the fourth field of the record, so the defaults shown are
    // end points only = 1 and test all = 1.
    std::string golden = "*TESTPT_GENFILTER\n"
                         "TESTPT_GENFILTER3 0 0 1 0 0 1 0\n"
                         "*END_TESTPT_GENFILTER\n"
                         "*TESTPT_FILTERS\n"
                         "TESTPT_FILTER1 4 1 1 0 \"\" \"\" \"\"\n"
                         "TESTPT_FILTER1 3 1 1 0 \"\" \"\" \"\"\n"
                         "TESTPT_FILTER1 1 1 1 0 \"\" \"\" \"\"\n"
                         "TESTPT_FILTER1 2 1 1 0 \"\" \"\" \"\"\n"
                         "*END_TESTPT_FILTERS\n";
    EXPECT_EQ(written(TpGenFilter {}, e.list), golden);
}

TEST(TpFilter, BlocksRoundTripByteIdentical)
{
    Entries e;
    // Each of the seven values differs from its default, so an option that was not written or not
    // read back would show in the comparison.
    TpGenFilter g {1, 1, 0, 0, 1, 1, 254000};
    TpFilter* via = Tpf_FindEntry(&e.list, kTpfKindVia);
    // Only the via entry is changed. The other three keep their defaults and show that the lines
    // are matched to entries by kind.
    via->top = 0;
    via->minSize = 635000;
    Tpf_SetText(via, kTpfTextBoth, "10:20, -15");
    Tpf_SetText(via, kTpfTextTop, "11");
    Tpf_SetText(via, kTpfTextBottom, "-12:14");
    std::string first = written(g, e.list);

    // The target list already has its four entries, which the reader needs: it fills entries that
    // exist and does not create them.
    Entries back;
    TpGenFilter g2;
    ASSERT_EQ(readBoth(first, &g2, &back.list), kTpfReadOk);
    // Comparing text to text catches a loss in either direction, but not a value the writer itself
    // leaves out. The two direct checks below cover a text and the size.
    EXPECT_EQ(written(g2, back.list), first);
    EXPECT_STREQ(Tpf_FindEntry(&back.list, kTpfKindVia)->topOnly, "11");
    EXPECT_EQ(g2.offsetSize, 254000);
}

// The older general filter lines set the options they lack to fixed values.
struct GenForm {
    // The line as stored in the file, without the block's opening and end words, which the test
    // supplies or leaves out as the reader needs.
    const char* line;
    TpGenFilter want;
};

class TpGenFilterForms : public testing::TestWithParam<GenForm> {};

// GENFILTER2 with 0 1 1 1 0 500 has six numbers for seven options, and the one it lacks ends as 1.
// GENFILTER3 with 1 0 0 1 1 0 777 has all seven: its sixth number, 0, goes to test all, and the
// two 1s before it go to offset holes and single nets. The lower-case row shows that case does not
// matter, and the UNKNOWN row that a strange word and its number are passed over.
TEST_P(TpGenFilterForms, OlderLinesFillTheOptionsTheyLack)
{
    // No row expects a 9, so an option that the reader forgot to set stays visible.
    TpGenFilter g {9, 9, 9, 9, 9, 9, 9};
    // The opening word is left out because the caller of Tpf_ReadGeneral has already taken it. The
    // end word is required, as without it the block counts as truncated.
    std::string text = std::string(GetParam().line) + "\n*END_TESTPT_GENFILTER\n";
    TpTextTokens tokens(text);
    ASSERT_EQ(Tpf_ReadGeneral(tokens, &g), kTpfReadOk);
    const TpGenFilter& w = GetParam().want;
    EXPECT_EQ(g.applyTopMask, w.applyTopMask);
    EXPECT_EQ(g.applyBottomMask, w.applyBottomMask);
    EXPECT_EQ(g.endPointsOnly, w.endPointsOnly);
    EXPECT_EQ(g.testAllIfFew, w.testAllIfFew);
    EXPECT_EQ(g.offsetThroughHoles, w.offsetThroughHoles);
    EXPECT_EQ(g.includeSinglePointNets, w.includeSinglePointNets);
    EXPECT_EQ(g.offsetSize, w.offsetSize);
}

// Fields of want: top mask, bottom mask, end points, test all, offset holes, single nets, size.
INSTANTIATE_TEST_SUITE_P(Rows, TpGenFilterForms,
                         testing::Values(GenForm {"TESTPT_GENFILTER 1 1 0 1", {1, 1, 0, 1, 1, 0, 0}},
                                         GenForm {"testpt_genfilter1 1 0 1 0 1", {1, 0, 1, 1, 0, 1, 0}},
                                         GenForm {"TESTPT_GENFILTER2 0 1 1 1 0 500", {0, 1, 1, 1, 1, 0, 500}},
                                         GenForm {"TESTPT_GENFILTER3 1 0 0 1 1 0 777", {1, 0, 0, 0, 1, 1, 777}},
                                         GenForm {"UNKNOWN 5 TESTPT_GENFILTER3 0 0 1 0 0 0 3",
                                                  {0, 0, 1, 0, 0, 0, 3}}));

TEST(TpFilter, EntryLineOfAKindWithoutAnEntryIsDropped)
{
    // Built by hand instead of with Entries, so that the list has a via entry and nothing else.
    TpFilterList list;
    Tpf_Append(&list, Tpf_EntryNew(kTpfKindVia, 1, 1, 0, "", "", ""));
    // The first line is of kind 4, which has no entry here. Its fields and three texts must still
    // be consumed, or the second line, of kind 3, would not be found and the via entry would keep
    // its size 0.
    TpTextTokens tokens("TESTPT_FILTER1 4 0 0 9 \"1\" \"2\" \"3\"\n"
                        "TESTPT_FILTER1 3 0 1 7 \"5\" \"\" \"\"\n*END_TESTPT_FILTERS\n");
    ASSERT_EQ(Tpf_ReadEntries(tokens, &list), kTpfReadOk);
    // Still 1: the unmatched line neither added an entry nor overwrote the via one with its 9 and
    // "1".
    EXPECT_EQ(Tpf_Count(&list), 1);
    EXPECT_EQ(list.first->minSize, 7);
    EXPECT_STREQ(list.first->both, "5");
    Tpf_FreeList(&list);
}

// Stored texts: 79 characters at most, one trailing comma dropped, no quote or line break that
// would break the block's line.
struct TextRow {
    // A std::string rather than a literal, since the rows about length are built from repeated
    // characters.
    std::string in;
    std::string want;
};

class TpFilterTexts : public testing::TestWithParam<TextRow> {};

// Only one comma goes, so "10,," becomes "10,". With 79 ones and a comma the result is the 79
// ones, and 80 ones lose the last. Quote, line feed and carriage return are left out while the
// characters around them stay: 1"2, 3 on separate lines becomes 123.
TEST_P(TpFilterTexts, StoredTextStaysWithinItsFieldAndItsLine)
{
    // The other two texts are passed as null, which the constructor function has to accept.
    TpFilter* e = Tpf_EntryNew(1, 1, 1, 0, GetParam().in.c_str(), nullptr, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->both), GetParam().want);
    Tpf_EntryFree(e);
}

INSTANTIATE_TEST_SUITE_P(Rows, TpFilterTexts,
                         testing::Values(TextRow {"10,20,", "10,20"}, TextRow {"10,,", "10,"},
                                         TextRow {std::string(78, '1'), std::string(78, '1')},
                                         TextRow {std::string(79, '1'), std::string(79, '1')},
                                         TextRow {std::string(80, '1'), std::string(79, '1')},
                                         TextRow {std::string(79, '1') + ",", std::string(79, '1')},
                                         TextRow {"1\"2\n3\r", "123"}));

// Hostile or cut blocks: a clear result and the filter as it was.
struct BadRow {
    const char* text;
    int result;
};

class TpFilterBadBlocks : public testing::TestWithParam<BadRow> {};

// A reader may change the filter only once its whole block has proved good. The second row shows
// why: all seven values are valid, but the end word is missing, so none of them may be kept.
TEST_P(TpFilterBadBlocks, BadBlockLeavesTheFilterAsItWas)
{
    Entries e;
    TpGenFilter g;
    // Taken before the read, and covering both blocks, so a damaged general block that touched the
    // entries would be noticed too.
    std::string before = written(g, e.list);
    EXPECT_EQ(readBoth(GetParam().text, &g, &e.list), GetParam().result);
    EXPECT_EQ(written(g, e.list), before);
}

// Truncated means that the text ran out, malformed that a field is wrong although the text goes
// on. 4294967296 is 2 to the 32nd and would wrap to 0 in 32 bits, so it must be refused, not
// stored. A line break inside quotes and a text without quotes are malformed as well.
INSTANTIATE_TEST_SUITE_P(
    Rows, TpFilterBadBlocks,
    testing::Values(BadRow {"*TESTPT_GENFILTER\nTESTPT_GENFILTER3 1 1 1 1 1 1", kTpfReadTruncated},
                    BadRow {"*TESTPT_GENFILTER\nTESTPT_GENFILTER3 1 1 1 1 1 1 7\n", kTpfReadTruncated},
                    BadRow {"*TESTPT_GENFILTER\nTESTPT_GENFILTER3 1 x 1 1 1 1 7\n*END_TESTPT_GENFILTER",
                            kTpfReadMalformed},
                    BadRow {"*TESTPT_GENFILTER\nTESTPT_GENFILTER2 1 1 1 1 1 4294967296\n*END_TESTPT_GENFILTER",
                            kTpfReadMalformed},
                    BadRow {"*TESTPT_FILTERS\nTESTPT_FILTER1 3 0 0 5 \"1\" \"2\n\" \"3\"\n*END_TESTPT_FILTERS",
                            kTpfReadMalformed},
                    BadRow {"*TESTPT_FILTERS\nTESTPT_FILTER1 3 0 0 5 \"1\" 2 \"3\"\n*END_TESTPT_FILTERS",
                            kTpfReadMalformed},
                    BadRow {"*TESTPT_FILTERS\nTESTPT_FILTER1 3 0 0 5 \"1\" \"2\" \"3", kTpfReadTruncated},
                    BadRow {"*TESTPT_FILTERS\nTESTPT_FILTER1 3 0 0 5 \"1\" \"2\" \"3\"\n", kTpfReadTruncated},
                    BadRow {"*TESTPT_FILTERS\nTESTPT_FILTER1 3 0 0", kTpfReadTruncated}));

TEST(TpFilter, NullRecordsAreSafe)
{
    EXPECT_EQ(Tpf_Kind(nullptr), kTpfKindNone);
    EXPECT_EQ(Tpf_FindEntry(nullptr, 1), nullptr);
    EXPECT_EQ(Tpf_Count(nullptr), 0);
    EXPECT_STREQ(Tpf_Text(nullptr, kTpfTextBoth), "");
    std::string out;
    // The writers answer 1 for a null record and append nothing, so the caller's text stays as it
    // was.
    EXPECT_EQ(Tpf_WriteGeneral(nullptr, &out), 1);
    EXPECT_EQ(Tpf_WriteEntries(nullptr, &out), 1);
    EXPECT_TRUE(out.empty());
    TpFilterList list;
    EXPECT_EQ(Tpf_Remove(&list, nullptr), nullptr);
}

TEST(TpFilter, RemovingTheLastEntryKeepsTheListTail)
{
    Entries e;
    TpFilter* last = e.list.last;
    // The answer is the entry after the removed one, hence null for the last.
    EXPECT_EQ(Tpf_Remove(&e.list, last), nullptr);
    EXPECT_EQ(Tpf_Kind(e.list.last), kTpfKindThroughPin);
    // Appending goes through the tail. Had the tail still pointed at the removed entry, the new
    // one would be linked behind it and a walk from the first would count 3, not 4.
    Tpf_Append(&e.list, Tpf_EntryNew(kTpfKindSmtPin, 0, 1, 0, "", "", ""));
    EXPECT_EQ(Tpf_Count(&e.list), 4);
    EXPECT_EQ(Tpf_Kind(e.list.last), kTpfKindSmtPin);
}

TEST(TpFilter, ReadTextKeepsItsTrailingCommaSoASaveReadsBackTheSame)
{
    Entries e;
    // A text that is read keeps its comma, unlike one stored through Tpf_EntryNew. If reading
    // dropped it too, a text such as "7,," would lose one comma with each load and save.
    TpTextTokens tokens("TESTPT_FILTER1 4 1 1 0 \"7,\" \"\tx\" \"\"\n*END_TESTPT_FILTERS\n");
    ASSERT_EQ(Tpf_ReadEntries(tokens, &e.list), kTpfReadOk);
    const TpFilter* flash = Tpf_FindEntry(&e.list, kTpfKindFlash);
    EXPECT_STREQ(flash->both, "7,");
    EXPECT_STREQ(flash->topOnly, "x") << "a tab is no text";
    std::string once;
    Tpf_WriteEntries(&e.list, &once);
    Entries back;
    // Tpf_ReadEntries starts after the opening word, so the first line is cut off. The named
    // string keeps the text alive for as long as the tokens read it.
    const std::string lines = once.substr(once.find('\n') + 1); // after the block's opening word
    TpTextTokens again(lines);
    ASSERT_EQ(Tpf_ReadEntries(again, &back.list), kTpfReadOk);
    std::string twice;
    Tpf_WriteEntries(&back.list, &twice);
    EXPECT_EQ(twice, once);
}
