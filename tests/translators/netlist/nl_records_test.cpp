/*
 * Checks the netlist text layers without a workspace: text is split into lines, parsed into pin or
 * coordinate records, and compared as a dump or written out and parsed again. The conversion tests
 * turn foreign netlists into the native sectioned text and compare that text, either whole or by
 * fragments. The last test covers the table that shortens net names and keeps them unique.
 */
#include <gtest/gtest.h>

#include <string>

#include "translators/netlist/nl_names.h"
#include "translators/netlist/internal/nl_convert.h"
#include "translators/netlist/internal/nl_records.h"

namespace {

// The parameter keeps a temporary string alive until the caller's statement ends, so the
// characters stay valid while they are split and parsed.
NlPinFile pins(const std::string& text) { return NlRec_ParsePins(NlLex_Lines(text.data(), text.size())); }
NlCoordFile coords(const std::string& text) { return NlRec_ParseCoords(NlLex_Lines(text.data(), text.size())); }

// One input text with its expected dump. The name becomes part of the test's name, so it must be
// unique within the suite and free of blanks and punctuation.
struct PinRow {
    const char* name;
    const char* text;
    const char* dump;
};

class PinRecords : public testing::TestWithParam<PinRow> {};

TEST_P(PinRecords, ReadIntoRecords)
{
    EXPECT_EQ(NlRec_DumpPins(pins(GetParam().text)), GetParam().dump);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PinRecords,
    testing::Values(
        PinRow{"Plain", "% COMPONENTS\nRES R1,R2\n% SIGNALS\nGND R1-1,R2-2\n% END\n",
               "components yes signals yes\ncomponent 2 [RES] R1 R2\nsignal 4 [GND] R1/1 R2/2\n"},
        // A trailing comma continues a record on the next line, whatever section it is in.
        PinRow{"Continuation", "% COMPONENTS\nRES R1,\n   R2\n% SIGNALS\nGND R1-1,\r\n    R2-2\r\n",
               "components yes signals yes\ncomponent 2 [RES] R1 R2\nsignal 5 [GND] R1/1 R2/2\n"},
        // Coordinate notes of the refdes/pin netlist with coordinates are passed over.
        PinRow{"CoordinateNotes", "% COMPONENTS\n% SIGNALS\nGND R1-1 (100:200),U1-3 (0:0)\n",
               "components yes signals yes\nsignal 3 [GND] R1/1 U1/3\n"},
        PinRow{"EndedInside", "% COMPONENTS\nRES R1,\n",
               "components yes signals no ended-inside\ncomponent 2 [RES] R1\n"},
        PinRow{"NoSections", "RES R1\n", "components no signals no\n"},
        // A blank component line has no device; a pin without '-' has no pin name.
        PinRow{"Incomplete", "% COMPONENTS\n\n% SIGNALS\n  N1 R1\n",
               "components yes signals yes\ncomponent 2 []\nsignal 4 [N1] R1/\n"}),
    [](const testing::TestParamInfo<PinRow>& info) { return std::string(info.param.name); });

TEST(NetlistRecords, CoordinatePointsKeepTheirSideAndText)
{
    // A point without a side letter dumps side 0. One whose coordinates are not numbers is kept
    // too, marked '?' with its text, so (x:1) becomes 0?(x:1). The comma after (5:6) carries the
    // net on to the next line.
    NlCoordFile file = coords("% COORDINATES\nN1 T(1.5:-2),B(3:4),(5:6),\n  (x:1)\n% END\n");
    EXPECT_EQ(NlRec_DumpCoords(file), "coordinates yes\nnet 2 [N1] T1.5:-2 B3:4 05:6 0?(x:1)\n");
    // The comma promises another point, but the text stops, so the record counts as ended inside.
    EXPECT_TRUE(coords("% COORDINATES\nN1 (1:2),").endedInside);
}

TEST(NetlistRecords, WrittenRecordsReadBackTheSame)
{
    NlPinFile a = pins("% COMPONENTS\nRES R1,R2,\n R3\nIC U1\n% SIGNALS\nGND R1-1 R2-2\nVCC U1-14\n");
    NlPinFile b = pins(NlRec_WritePins(a));
    EXPECT_EQ(NlRec_DumpPins(b), "components yes signals yes\ncomponent 2 [RES] R1 R2 R3\ncomponent 3 [IC] U1\n"
                                 "signal 5 [GND] R1/1 R2/2\nsignal 6 [VCC] U1/14\n");
    NlCoordFile c = coords("% COORDINATES\nN1 T(1:2),(3:4)\n");
    // This record already fits one line, so its number survives and the two dumps can be compared
    // directly.
    EXPECT_EQ(NlRec_DumpCoords(coords(NlRec_WriteCoords(c))), NlRec_DumpCoords(c));
}

TEST(NetlistConversions, BrevikPinsBecomeRefdesPinAndLongNetsWrap)
{
    std::string pinsText;
    // Fourteen pins make the line too long on purpose: "CLOCK" with two blanks takes 7 characters,
    // and the pins with their commas about 88 more, well past 72.
    for (int i = 1; i <= 14; ++i)
        pinsText += " U" + std::to_string(i) + ".14";
    std::string out = NlConv_Brevik("*SIGNAL* CLOCK" + pinsText + " *SIGNAL* GND U1.7*junk\n");
    EXPECT_NE(out.find("CLOCK  U1-14,U2-14"), std::string::npos) << out;
    EXPECT_NE(out.find(",\n        U"), std::string::npos) << "wraps past 72 characters with eight blanks";
    EXPECT_NE(out.find("\nGND  \n"), std::string::npos) << "text directly before the '*' is dropped: " << out;
    // "% END\n" is six characters long, so finding it at size() - 6 means that the output ends
    // with it.
    EXPECT_EQ(out.rfind("% END\n"), out.size() - 6);
}

TEST(NetlistConversions, WendrelNetsRunToTheClosingParenthesis)
{
    // The line break between N2 and C-3 does not end the net; only the parenthesis does. B-2
    // survives because a blank stands before its parenthesis, while D-4 touches its own and is
    // lost.
    std::string out = NlConv_Wendrel("( N1 A-1 B-2 ) junk ( N2\nC-3 D-4)\n");
    EXPECT_NE(out.find("N1  A-1,B-2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("N2  C-3\n"), std::string::npos) << "text directly before ')' is dropped: " << out;
}

TEST(NetlistConversions, NcfSeparatorsRewriteIntoTheNativeText)
{
    NlNcfTables t;
    ASSERT_TRUE(NlNcf_Read(".alias\nRESISTOR = \"res\"\n.chara\n\"_\" = \"-\"\n.netlist\nIC_Type_Separator = \":\"\n"
                           "Reference_Designator_Separator = \";\"\nSignal_Name_Separator = \"=\"\n"
                           "Connection_Separator = \";\"\nPin_Number_Separator = \"..\"\n",
                           &t));
    // Each foreign separator is replaced by the native one and the blanks around it stay.
    // "RESISTOR: R1" thus gets two blanks: one for the colon and one it already had. The alias
    // "res" comes out in capitals, and the character table turns A_B into A-B.
    std::string out = NlNcf_Rewrite("% COMPONENTS\nRESISTOR: R1; R2\n% SIGNALS\nA_B= R1..2; R2..1\n", t);
    EXPECT_EQ(out, "% COMPONENTS\nRES  R1, R2\n% SIGNALS\nA-B  R1-2, R2-1\n");
}

TEST(NetlistConversions, NativeCompanionListsTheSeparatorsInKeyOrder)
{
    EXPECT_EQ(NlNcf_NativeCompanion(), ".netlist\nIC_Type_Separator = \" \"\nReference_Designator_Separator = \",\"\n"
                                       "Component_Line_End = \"\"\nSignal_Name_Separator = \" \"\n"
                                       "Connection_Separator = \",\"\nPin_Number_Separator = \"-\"\n"
                                       "Signal_Line_End = \"\"\n");
    NlNcfTables t;
    EXPECT_TRUE(NlNcf_Read(NlNcf_NativeCompanion(), &t)) << "the import reads what the export writes";
}

// The name table through its indexes: a name read again maps to the stored name, a long name is
// cut to 15 and made unique by a counter, and 200,000 names pass in a moment (the list was
// walked for every name before).
TEST(NlNames, LegalNamesStayUniqueThroughTheIndex)
{
    NlNameTable table;
    const char* a = NlNames_Legal(&table, "GND");
    // Compares pointers, not text: a repeated name must return the entry already stored.
    EXPECT_EQ(NlNames_Legal(&table, "GND"), a);
    EXPECT_STREQ(NlNames_Legal(&table, "VERY_LONG_NET_NAME_A"), "VERY_LONG_NET_N");
    // Cut to 15 characters, this name equals the one made for A, so a counter digit replaces the
    // last character. C finds 0 taken as well and gets 1.
    EXPECT_STREQ(NlNames_Legal(&table, "VERY_LONG_NET_NAME_B"), "VERY_LONG_NET_0");
    EXPECT_STREQ(NlNames_Legal(&table, "VERY_LONG_NET_NAME_C"), "VERY_LONG_NET_1");
    EXPECT_STREQ(NlNames_Legal(&table, "VERY_LONG_NET_NAME_A"), "VERY_LONG_NET_N");
    // This name fits in 15 characters, but it is already in use for B, and 1 is in use for C, so
    // the counter moves on to 2.
    EXPECT_STREQ(NlNames_Legal(&table, "VERY_LONG_NET_0"), "VERY_LONG_NET_2")
        << "a net of the file named like a made name must not join the other net";
    for (int i = 0; i < 200000; ++i)
        ASSERT_NE(NlNames_Legal(&table, ("N" + std::to_string(i)).c_str()), nullptr);
    // The 200,000 names of the loop plus five from above: GND, the three long names and
    // VERY_LONG_NET_0. Asking again for GND and for A added no entry.
    EXPECT_EQ(NlNames_Count(&table), 200005);
    NlNames_Clear(&table);
    EXPECT_EQ(NlNames_Count(&table), 0);
    EXPECT_STREQ(NlNames_Legal(&table, "VERY_LONG_NET_NAME_B"), "VERY_LONG_NET_N") << "an emptied table forgets";
    NlNames_Clear(&table);
}

} // namespace
