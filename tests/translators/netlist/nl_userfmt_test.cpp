#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translators/netlist/internal/nl_userfmt.h"

namespace {

struct ConvertRow {
    const char* name;
    const char* format;  // one description of a format file
    const char* netlist;
    const char* signals; // the output between "% SIGNALS\n" and "% END\n"
    int findings;
};

class UserFormatConversion : public testing::TestWithParam<ConvertRow> {};

TEST_P(UserFormatConversion, ConvertsIntoTheNativeSignals)
{
    const ConvertRow& row = GetParam();
    std::string formatText = row.format;
    std::vector<UfDescription> all;
    ASSERT_EQ(Uf_ReadDescriptions(NlLex_Lines(formatText.data(), formatText.size()), &all), 0);
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(Uf_DescriptionFault(all[0]), 0);
    std::string netlist = row.netlist;
    std::string out;
    EXPECT_EQ(Uf_Convert(all[0], NlLex_Lines(netlist.data(), netlist.size()), &out), row.findings);
    EXPECT_EQ(out, std::string("% COMPONENTS\n% SIGNALS\n") + row.signals + "% END\n");
}

constexpr const char* kDot = "@format DOT\n@delim \" ,\"\n@netname \"N=@netname\"\n@refdes.@pinno\n";

INSTANTIATE_TEST_SUITE_P(
    Rows, UserFormatConversion,
    testing::Values(
        // A dotted pin token splits at the template's separator, reference designator first.
        ConvertRow{"DotPinBecomesDash", kDot, "N=A U5.12\n", "A U5-12\n", 0},
        // A quoted token keeps the delimiter inside it and loses its quotes.
        ConvertRow{"QuotedTokenKeepsItsDelimiter", kDot, "N=A \"U1 X.3\"\n", "A U1 X-3\n", 0},
        // The same net name twice in a row continues one output line.
        ConvertRow{"RepeatedNetNameContinuesTheLine", kDot, "N=A U1.1\nN=A U1.2\nN=B U2.1\n",
                   "A U1-1, U1-2\nB U2-1\n", 0},
        // Five pins fill a line; the sixth starts a continuation line.
        ConvertRow{"SixthPinWrapsTheLine", kDot, "N=A U1.1 U1.2 U1.3 U1.4 U1.5 U1.6\n",
                   "A U1-1, U1-2, U1-3, U1-4, U1-5,\n     U1-6\n", 0},
        // Pin number first: the values still come out as refdes-pin.
        ConvertRow{"PinNumberFirstTemplate", "@format PF\n@netname \"N=@netname\"\n@pinno:@refdes\n",
                   "N=A 3:U7 4:U8\n", "A U7-3, U8-4\n", 0},
        // Two tokens per pin.
        ConvertRow{"TwoTokenPin", "@format TT\n@netname \"N=@netname\"\n@refdes @pinno\n", "N=A U1 2 R3 1\n",
                   "A U1-2, R3-1\n", 0},
        // A token that no pattern takes is one finding; the line's other pins still convert.
        ConvertRow{"UnmatchedTokenIsAFinding", kDot, "N=A U1.1 junk\n", "A U1-1\n", 1},
        // A closing quote missing: one finding for the line.
        ConvertRow{"UnclosedQuoteIsAFinding", kDot, "N=A U1.1\n\"N=B\n", "A U1-1\n", 1},
        // Skipped lines beyond the end of the file: the net section is never reached.
        ConvertRow{"SkippingPastTheEndIsAFinding", "@format S\n@skiplines 3\n@netname \"N=@netname\"\n@refdes.@pinno\n",
                   "N=A U1.1\nN=B U1.2\n", "", 1}),
    [](const testing::TestParamInfo<ConvertRow>& info) { return std::string(info.param.name); });

TEST(UserFormatDescriptions, FaultsAreNamedByTheirCatalogueNumbers)
{
    struct Row {
        const char* text;
        int fault;
    } rows[] = {
        {"@format A\n@delim\n@netname \"N=@netname\"\n@refdes.@pinno\n", 18},
        {"@format A\n@skiplines x\n@netname \"N=@netname\"\n@refdes.@pinno\n", 19},
        {"@format A\n@refdes.@pinno\n", 14},
        {"@format A\n@netname @netname\n@refdes.@pinno\n", 15},
        {"@format A\n@netname \"N=@netname\"\n", 16},
        {"@format A\n@netname \"N=@netname\"\n@refdes.@pinno\n", 0},
    };
    for (const Row& r : rows) {
        std::string text = r.text;
        std::vector<UfDescription> all;
        ASSERT_EQ(Uf_ReadDescriptions(NlLex_Lines(text.data(), text.size()), &all), 0) << r.text;
        ASSERT_EQ(all.size(), 1u) << r.text;
        EXPECT_EQ(Uf_DescriptionFault(all[0]), r.fault) << r.text;
    }
}

} // namespace
