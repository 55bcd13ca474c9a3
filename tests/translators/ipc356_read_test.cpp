// The IPC-D-356 reader: records in, the coordinate netlist text out (mils, no decimals, the units
// of a workspace without settings).
#include <gtest/gtest.h>
#include "core/str_text.h"
#include "model/net_node.h"
#include "model/net.h"
#include "translators/ipc356_write.h"
#include "support/design_fixture.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "core/msg_catalog.h"
#include "support/test_paths.h"

#include "translators/ipc356_read.h"

namespace {

// A feature record: code, net name (columns 4-17), access code (39-41), position (42-57).
std::string ipcFeature(const char* code, const char* net, const char* access, const char* position)
{
    std::string r(80, ' ');
    auto put = [&r](int col, const std::string& t) { r.replace(static_cast<size_t>(col - 1), t.size(), t); };
    put(1, code);
    put(4, net);
    put(21, "VIA");
    put(39, access);
    put(42, position);
    put(58, "X0600Y");
    put(73, "S0");
    return r;
}

struct ReadOutcome {
    int result;
    std::string text;
    std::string report;
};

std::string drainFile(FILE* f)
{
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;)
        s += static_cast<char>(c);
    std::fclose(f);
    return s;
}

ReadOutcome readIpc(const std::string& input)
{
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    FILE* report = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    int result = Ipc356_ReadNetlist(nullptr, in, report, out);
    std::fclose(in);
    return {result, drainFile(out), drainFile(report)};
}

std::string ipcLines(std::initializer_list<std::string> records)
{
    std::string s;
    for (const std::string& r : records)
        s += r + "\n";
    return s;
}

struct ReadCase {
    const char* name;
    std::string input;
    const char* expected; // the text between "% COORDINATES\n" and "% END\n"
};

class Ipc356Read : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Ipc356Read, WritesTheCoordinateNetlist)
{
    const ReadCase& c = GetParam();
    ReadOutcome o = readIpc(c.input);
    ASSERT_EQ(o.result, kIpc356Written) << c.name;
    EXPECT_EQ(o.text, std::string("% COORDINATES\n") + c.expected + "% END\n") << c.name;
    EXPECT_EQ(o.report, "");
}

const std::string kA = ipcFeature("317", "A", "A00", "X+  1000Y-   200");

INSTANTIATE_TEST_SUITE_P(
    Cases, Ipc356Read,
    ::testing::Values(
        ReadCase{"tenths_of_a_mil", ipcLines({"P  UNITS CUST 0", kA}), " A (100:-20)\n"},
        ReadCase{"cust_2_stays_english", ipcLines({"P  UNITS CUST 2", kA}), " A (100:-20)\n"},
        ReadCase{"si_is_micrometres", ipcLines({"P  UNITS SI", ipcFeature("317", "A", "A00", "X+ 25400Y-  2540")}),
                 " A (1000:-100)\n"},
        ReadCase{"cust_1_is_micrometres", ipcLines({"P  UNITS CUST 1", ipcFeature("317", "A", "A00", "X+025400Y+000000")}),
                 " A (1000:0)\n"},
        ReadCase{"units_affect_only_later_records",
                 ipcLines({kA, "P  UNITS SI", ipcFeature("317", "A", "A00", "X+ 25400Y+     0")}),
                 " A (1000:0), (100:-20)\n"},
        ReadCase{"sides_from_the_access_field",
                 ipcLines({ipcFeature("317", "A", "A01", "X+   100Y+   100"), ipcFeature("327", "A", "A02", "X+   200Y+   200"),
                        ipcFeature("327", "A", "   ", "X+   300Y+   300"), ipcFeature("317", "A", "A00", "X+   400Y+   400")}),
                 " A (40:40), (30:30), B(20:20), T(10:10)\n"},
        ReadCase{"names_alike_without_case_share_the_first_name",
                 ipcLines({ipcFeature("317", "GND", "A00", "X+   100Y+     0"), ipcFeature("317", "gnd", "A00", "X+   200Y+     0"),
                        ipcFeature("317", "VCC", "A00", "X+   300Y+     0")}),
                 " VCC (30:0)\n GND (20:0), (10:0)\n"},
        ReadCase{"five_points_take_two_lines",
                 ipcLines({ipcFeature("317", "N", "A00", "X+   100Y+     0"), ipcFeature("317", "N", "A00", "X+   200Y+     0"),
                        ipcFeature("317", "N", "A00", "X+   300Y+     0"), ipcFeature("317", "N", "A00", "X+   400Y+     0"),
                        ipcFeature("317", "N", "A00", "X+   500Y+     0")}),
                 " N (50:0), (40:0), (30:0), (20:0), \n           (10:0)\n"},
        ReadCase{"unconnected_and_other_records_are_skipped",
                 ipcLines({"C  comment", ipcFeature("327", "N/C", "A00", "X+   900Y+     0"),
                        ipcFeature("367", "H", "A00", "X+   900Y+     0"), ipcFeature("307", "B", "A00", "X+   900Y+     0"),
                        ipcFeature("099", "T", "A00", "X+   900Y+     0"), kA, "999"}),
                 " A (100:-20)\n"},
        // The full name is the word after the alias number: from column 15 as the columns lay it
        // out, from column 13 as our earlier exports wrote it (which lost its first two letters).
        ReadCase{"alias_name_from_column_15",
                 ipcLines({"P  NNAME0     VERY_LONG_SIGNAL_NAME", ipcFeature("317", "NNAME0", "A00", "X+   100Y+     0")}),
                 " VERY_LONG_SIGNA (10:0)\n"},
        ReadCase{"alias_name_of_an_earlier_export_from_column_13",
                 ipcLines({"P  NNAME0   VERY_LONG_SIGNAL_NAME", ipcFeature("317", "NNAME0", "A00", "X+   100Y+     0")}),
                 " VERY_LONG_SIGNA (10:0)\n"},
        ReadCase{"alias_without_its_net_changes_nothing",
                 ipcLines({"P  NNAME12   LONGER_NAME_OF_A_NET", ipcFeature("317", "NNAME1", "A00", "X+   100Y+     0")}),
                 " NNAME1 (10:0)\n"},
        // Our own export without line breaks: one stream of 80-column records.
        ReadCase{"unbroken_80_column_records", std::string(80, ' ').replace(0, 15, "P  UNITS CUST 0") + kA + kA,
                 " A (100:-20), (100:-20)\n"},
        ReadCase{"crlf_lines_and_tabs", "P  UNITS CUST 0\r\n" + kA.substr(0, 60) + "\t\r\n", " A (100:-20)\n"},
        // A seventh digit in the sign column is dropped with it; the field itself is read.
        ReadCase{"seven_digits", ipcLines({ipcFeature("317", "A", "A00", "X1000000Y+     0")}), " A (0:0)\n"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(Ipc356ReadNoData, AFileWithoutFeatureRecordsWritesNothingAndSaysSo)
{
    for (const std::string& input :
         {std::string(), ipcLines({"P  UNITS SI", "C  no features", "999"}), ipcLines({ipcFeature("317", "N/C", "A00", "X+ 1Y+ 1")}),
          ipcLines({ipcFeature("317", "A", "A00", "X+")})}) {
        ReadOutcome o = readIpc(input);
        EXPECT_EQ(o.result, kIpc356NoData) << input;
        EXPECT_EQ(o.text, "");
        EXPECT_EQ(o.report, "Netlist may not be in IPC-D356 format or contains no data.\n");
    }
}

// A test record that names no point is passed over and said by file and line; past the first
// ten, the rest are said in one count.
TEST(Ipc356ReadPassedOver, ARecordWithoutAWholePositionIsSaidByItsLine)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    const std::string path = testing::TempDir() + "ipc356_cut.ipc";
    const std::string cut = ipcFeature("317", "B", "A00", "X+   100Y+     0").substr(0, 52);
    const std::string nameless = ipcFeature("317", "", "A00", "X+   100Y+     0");
    std::string text = ipcLines({"P  UNITS CUST 0", kA, "", cut, nameless});
    for (int i = 0; i < 10; ++i)
        text += cut + "\n";
    std::ofstream(path, std::ios::binary) << text;
    FILE* in = std::fopen(path.c_str(), "rb");
    FILE* out = std::tmpfile();
    ASSERT_NE(in, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ipc356_ReadNetlist(nullptr, in, nullptr, out, path.c_str()), kIpc356Written);
    const std::string log = testing::internal::GetCapturedStderr();
    std::fclose(in);
    EXPECT_EQ(drainFile(out), "% COORDINATES\n A (100:-20)\n% END\n");
    EXPECT_NE(log.find(path + ", line 4: a test record"), std::string::npos) << log;
    EXPECT_NE(log.find(path + ", line 5: a test record"), std::string::npos) << log;
    EXPECT_NE(log.find(path + ", line 13: a test record"), std::string::npos) << log;
    EXPECT_EQ(log.find(path + ", line 14: a test record"), std::string::npos) << "the eleventh is counted" << log;
    EXPECT_NE(log.find(path + ": 2 more test records"), std::string::npos) << log;
    std::remove(path.c_str());
    Msg_CloseCatalog();
}

TEST(Ipc356PushTriple, PutsTheNewEntryFirst)
{
    Ipc356Triple* head = nullptr;
    ASSERT_NE(Ipc356_PushTriple(1, 2, 3, &head), nullptr);
    Ipc356Triple* second = Ipc356_PushTriple(4, 5, 6, &head);
    ASSERT_EQ(second, head);
    EXPECT_EQ(head->first, 4);
    EXPECT_EQ(head->next->third, 3);
    EXPECT_EQ(Ipc356_PushTriple(0, 0, 0, nullptr), nullptr);
    Ipc356_FreeTriples(&head);
    EXPECT_EQ(head, nullptr);
}

} // namespace

namespace {

// A net name of 15 characters, one more than a record's name field, goes out under an alias
// with its full name from column 15 and comes back whole: the reader read from column 15 what
// the writer had put in column 13, and every such name lost its first two letters.
TEST(Ipc356Aliases, ALongNetNameExportedComesBackWhole)
{
    FixtureDesign f;
    Fixture_Build(&f);
    ASSERT_NE(f.gndNode, nullptr);
    ASSERT_NE(f.gndNode->net, nullptr);
    Str_CopyN(f.gndNode->net->name, "FIFTEEN_CHARS_X", kNetNameSize);
    std::string exported;
    ASSERT_EQ(Ipc356_ExportNetlist(f.w, &exported, 0, 0, 0, "", 2), 0);
    EXPECT_NE(exported.find("P  NNAME0     FIFTEEN_CHARS_X"), std::string::npos) << exported;
    const ReadOutcome back = readIpc(exported);
    EXPECT_NE(back.text.find("\n FIFTEEN_CHARS_X "), std::string::npos) << back.text;
    Fixture_Destroy(&f);
}

} // namespace
