// NC tool table files: the four kinds loaded by the five actions, the save that loads back, and
// the refusal of a file cut short.
#include <cstring>
#include <string>

#include "designfile/dsn_nc_table_file.h"
#include "dispatch/cmd_registry.h"
#include "support/temp_dir.h"
#include "designfile/dsn_test_fixture.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "platform/os/os_path.h"

namespace {

// The id, and so the tests' renumbering, is set apart from the tool number. The number is repeated
// as the eleventh value, the export order, and the size again as the last, the display size. The
// blank before the line end stands where an aperture name would follow, and must stay because
// saved text is compared byte for byte.
std::string toolLine(int number, int id, int size)
{
    return "NC_TOOL " + std::to_string(number) + " " + std::to_string(id) + " 3 " + std::to_string(size) +
           " 1 1 0 1 1 0 " + std::to_string(number) + " 0 1 1 " + std::to_string(size) + " \n";
}

// Builds the text just as the save writes it: header with number, type 3 (drill), compensation
// flag and name, then the tools and the end line. With comp set, value i is i * 3, so the last of
// the hundred is 297, and they stand ten to a line with a blank before each line end.
std::string tableFile(int number, const char* name, int tools, bool comp = false)
{
    std::string text = "NC_TOOL_TBL " + std::to_string(number) + " 3 " + (comp ? "1 " : "0 ") + name + "\n";
    if (comp) {
        text += "NC_COMP_VALS ";
        for (int i = 0; i < 100; ++i)
            text += std::to_string(i * 3) + (i % 10 == 9 ? " \n" : " ");
    }
    // Tool n is 100000 * n in size, so a size found in a table tells which file tool it came from.
    for (int n = 1; n <= tools; ++n)
        text += toolLine(n, n, 100000 * n);
    return text + "END_NC_TOOL_TBL\n";
}

class NcTableFileTest : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        DsnTest_AddNcServices();
        list_ = NcTool_GetTableList(w_);
    }
    // Loads straight from memory, with no file involved. The table argument is the number of the
    // table that append, merge and replace work on; loads of a new table can leave it 0.
    NcTblFileResult load(const std::string& text, int action, int32_t table = 0)
    {
        return NcTblFile_LoadText(w_, text.data(), text.size(), action, table);
    }
    SList* list_ = nullptr;
};

TEST_F(NcTableFileTest, KindByFirstWord)
{
    // The whole first word has to match, case included: "#Tools" is not taken for "#Tool", and
    // "*DRILLTOOLS1" is told apart from "*DRILLTOOLS".
    struct Case {
        const char* text;
        int kind;
    } cases[] = {{"NC_TOOL_TBL 1 3 0 A\n", kNcTblFileTable}, {"*DRILLTOOLS\n", kNcTblFileDrill},
                 {"*DRILLTOOLS1\n", kNcTblFileDrillOrder}, {"#Tool\n", kNcTblFileMillList},
                 {"nc_tool_tbl 1 3 0 A\n", kNcTblFileNone}, {"#Tools\n", kNcTblFileNone}, {"", kNcTblFileNone}};
    for (const Case& c : cases)
        EXPECT_EQ(NcTblFile_Kind(c.text, std::strlen(c.text)), c.kind) << c.text;
}

TEST_F(NcTableFileTest, NewTableWithItsValuesAndAClashRenamed)
{
    NcTblFileResult r = load(tableFile(3, "Drills", 2, true), kNcTblLoadNew);
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.table->number, 3);
    EXPECT_STREQ(r.table->name, "Drills");
    EXPECT_EQ(r.table->comp[99], 297);
    EXPECT_EQ(r.table->toolCount, 2);
    // The same text again clashes in both number and name. The highest number is looked up after
    // this load, so it is the new table's own.
    NcTblFileResult again = load(tableFile(3, "Drills", 2, true), kNcTblLoadNew);
    ASSERT_EQ(again.result, 1);
    EXPECT_EQ(again.table->number, NcTool_MaxTableNumber(list_)) << "the next free number";
    EXPECT_STREQ(again.table->name, "DrillTable_1");
    EXPECT_EQ(again.table->toolCount, 2);
    std::string saved = NcTblFile_Text(r.table);
    EXPECT_EQ(saved, tableFile(3, "Drills", 2, true)) << "the save writes the file as it was read";
}

TEST_F(NcTableFileTest, AppendNumbersAfterTheHighestAndDropsBeyondOneHundred)
{
    NcToolTable* table = NcTool_CreateTable(w_, list_, 7, kNcTypeDrill, "Target");
    // With 98 as the highest number, file tools 1 and 2 become 99 and 100. Tools 3 to 5 would pass
    // 100 and are dropped without failing the load, which leaves 1 + 2 = 3 tools.
    NcTool_GetOrAddToolByNumber(table, 98);
    ASSERT_EQ(load(tableFile(1, "Src", 5), kNcTblLoadAppend, 7).result, 1);
    EXPECT_EQ(table->toolCount, 3);
    ASSERT_NE(Nc_FindTool(table, 99), nullptr);
    EXPECT_EQ(Nc_FindTool(table, 99)->size, 100000);
    EXPECT_EQ(Nc_FindTool(table, 100)->size, 200000);
}

TEST_F(NcTableFileTest, ReplaceKeepsNumberAndNameMergesKeepOrWin)
{
    NcToolTable* table = NcTool_CreateTable(w_, list_, 7, kNcTypeMill, "Target");
    // Sizes 5 and 9 cannot come from tableFile, so they mark the tools the table had before the
    // loads. The three loads below run on the same table, each starting from what the last one
    // left.
    NcTool_GetOrAddToolByNumber(table, 1)->size = 5;
    NcTool_GetOrAddToolByNumber(table, 9)->size = 9;
    ASSERT_EQ(load(tableFile(2, "Other", 2), kNcTblLoadMergeKeep, 7).result, 1);
    EXPECT_EQ(Nc_FindTool(table, 1)->size, 5) << "kept";
    EXPECT_EQ(Nc_FindTool(table, 2)->size, 200000) << "added";
    ASSERT_EQ(load(tableFile(2, "Other", 1), kNcTblLoadMergeNew, 7).result, 1);
    EXPECT_EQ(Nc_FindTool(table, 1)->size, 100000) << "the file's wins";
    // Replace clears tools 1, 2 and 9 before taking the file's single tool, hence a count of 1.
    ASSERT_EQ(load(tableFile(2, "Other", 1), kNcTblLoadReplace, 7).result, 1);
    EXPECT_EQ(table->toolCount, 1);
    EXPECT_EQ(table->number, 7);
    EXPECT_STREQ(table->name, "Target");
    EXPECT_EQ(table->type, kNcTypeDrill) << "the header's type";
}

TEST_F(NcTableFileTest, OlderKindsMakeDrillAndMillTables)
{
    // The expected rate below holds for unit 0, so the unit is fixed before the load.
    w_->settings->unit = 0;
    // In a three-number line the first number is both id and tool number.
    NcTblFileResult mill = load("#Tool Size Rate\n12 254000 30\n5 500000 20 0 3\n1 2\n", kNcTblLoadNew);
    ASSERT_EQ(mill.result, 1);
    EXPECT_EQ(mill.table->type, kNcTypeMill);
    const NcTool* t12 = Nc_FindTool(mill.table, 12);
    ASSERT_NE(t12, nullptr);
    EXPECT_EQ(t12->id, 12);
    EXPECT_EQ(t12->size, 254000);
    EXPECT_EQ(t12->inFeed, 6350000) << "30 inches per minute";
    ASSERT_NE(Nc_FindTool(mill.table, 3), nullptr) << "a five-number line: the fifth is the tool number";
    EXPECT_EQ(Nc_FindTool(mill.table, 3)->id, 5);
    EXPECT_EQ(mill.table->toolCount, 2) << "a line of two numbers is skipped";
    NcTblFileResult drill = load("*DRILLTOOLS\n*DRILLTOOL 7 800000 5\n*DRILLTOOL 101 1 5\n*END_DRILLTOOLS\n",
                                 kNcTblLoadNew);
    ASSERT_EQ(drill.result, 1);
    EXPECT_EQ(drill.table->type, kNcTypeDrill);
    EXPECT_EQ(drill.table->toolCount, 1) << "tool 101 is dropped";
}

// A file cut short inside a record changes nothing and gives the line where reading stopped.
TEST_F(NcTableFileTest, ShortRecordIsRefused)
{
    NcToolTable* table = NcTool_CreateTable(w_, list_, 7, kNcTypeDrill, "Target");
    std::string text = "NC_TOOL_TBL 1 3 0 A\nNC_TOOL 1 1 3 100\n";
    // Steps through the action constants as consecutive numbers, from new to append.
    for (int action = kNcTblLoadNew; action <= kNcTblLoadAppend; ++action) {
        NcTblFileResult r = load(text, action, 7);
        EXPECT_EQ(r.result, 0) << action;
        EXPECT_EQ(r.line, 3) << action;
    }
    // Checked after all the actions: a refused new load must not leave a half-read table in the
    // list.
    EXPECT_EQ(list_->count, 1);
    EXPECT_EQ(table->toolCount, 0);
}

TEST_F(NcTableFileTest, DuplicateIdsAndOrdersRenumbered)
{
    NcToolTable* table = NcTool_CreateTable(w_, list_, 7, kNcTypeDrill, "Target");
    // Gives ids 1, 2, 1 and export order 4 to all three tools. The first holder of a value keeps
    // it and later ones move on: tool 3 gets id 3, and the orders become 4, 5, 6.
    for (int n = 1; n <= 3; ++n) {
        NcTool* t = NcTool_GetOrAddToolByNumber(table, n);
        t->id = n == 3 ? 1 : n;
        t->exportOrder = 4;
    }
    NcTblFile_FixDuplicateIds(table);
    NcTblFile_FixDuplicateExportOrders(table);
    EXPECT_EQ(Nc_FindTool(table, 3)->id, 3);
    EXPECT_EQ(Nc_FindTool(table, 1)->exportOrder, 4);
    EXPECT_EQ(Nc_FindTool(table, 2)->exportOrder, 5);
    EXPECT_EQ(Nc_FindTool(table, 3)->exportOrder, 6);
}

// The numbered operations that recorded macros replay: save a table, load it as a new one, and
// reverse its export orders.
TEST_F(NcTableFileTest, Operations)
{
    TempDir dir;
    std::string path = dir.file("drills.nct");
    ASSERT_EQ(load(tableFile(7, "Drills", 3), kNcTblLoadNew).result, 1);
    EXPECT_EQ(Cmd_DispatchOp(w_, 10743, 7, 0, 0, 0, 0, path.c_str()), 1);
    EXPECT_EQ(Cmd_DispatchOp(w_, 10743, 99, 0, 0, 0, 0, path.c_str()), 0) << "no table 99";
    // Table 7 is still in the list, so the loaded copy takes another number, and 7 goes on naming
    // the original in the steps below.
    EXPECT_EQ(Cmd_DispatchOp(w_, 10794, 0, 0, 0, 0, 0, path.c_str()), 1);
    EXPECT_EQ(list_->count, 2);
    // Orders 1, 2, 3 become 3, 2, 1.
    EXPECT_EQ(Cmd_DispatchOp(w_, 10858, 7, 0, 0, 0, 0, nullptr), 1);
    NcToolTable* table = NcTool_FindTable(list_, 7);
    EXPECT_EQ(Nc_FindTool(table, 1)->exportOrder, 3);
    EXPECT_EQ(Nc_FindTool(table, 3)->exportOrder, 1);
    EXPECT_EQ(Cmd_DispatchOp(w_, 10739, 7, 0, 0, 0, 0, dir.file("missing.nct").c_str()), 0);
    EXPECT_EQ(table->toolCount, 3) << "a missing file changes nothing";
}

// Each kind loaded as a new table, saved as a tool table file and that file loaded as a new table
// again: the second save's records are the first's (only the table line differs, the second table
// being numbered and named apart from the first). The older kinds give their table type, sizes,
// ids, export orders and rates.
struct KindRoundTrip {
    // Used as the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* file;
    int32_t tableType;
    // Matched against the saved text right after the table line, so for a table with compensation
    // values it is the start of those instead.
    const char* firstTool; // the start of the saved record of the first tool
};

// A class of its own, so that the plain tests of the parent fixture run once and without a
// parameter.
class NcTableFileKinds : public NcTableFileTest, public testing::WithParamInterface<KindRoundTrip> {};

// Text without a line end comes back whole, since npos + 1 wraps to 0.
std::string afterFirstLine(const std::string& text) { return text.substr(text.find('\n') + 1); }

TEST_P(NcTableFileKinds, LoadSaveLoadSaveKeepsTheTools)
{
    const KindRoundTrip& c = GetParam();
    w_->settings->unit = 0;
    TempDir dir;
    const std::string path = dir.file("tools.nct");
    NcTblFileResult first = load(c.file, kNcTblLoadNew);
    ASSERT_EQ(first.result, 1);
    EXPECT_EQ(first.table->type, c.tableType);
    ASSERT_EQ(NcTblFile_Save(w_, first.table->number, path.c_str()), 1);
    std::string saved;
    ASSERT_TRUE(Os_ReadFile(path.c_str(), saved));
    // rfind from position 0 can match only at the start, so this is a "starts with" check.
    EXPECT_EQ(afterFirstLine(saved).rfind(c.firstTool, 0), 0u) << saved;
    NcTblFileResult again = NcTblFile_Load(w_, path.c_str(), kNcTblLoadNew, 0);
    ASSERT_EQ(again.result, 1);
    // Without this, the comparison below could be of the first table with itself.
    ASSERT_NE(again.table, first.table);
    EXPECT_EQ(afterFirstLine(NcTblFile_Text(again.table)), afterFirstLine(saved));
}

// The first case breaks its compensation values into uneven lines, yet expects ten to a line in
// the save. The drill cases list tool 7 before tool 2 and expect 7 first, so the file's order is
// kept rather than sorted by number.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NcTableFileKinds,
    testing::Values(
        KindRoundTrip{"ToolTableFile", "NC_TOOL_TBL 4 2 1 Mills\nNC_COMP_VALS 1 2 3 4 5 6 7 8 9 10\n"
                      "11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40\n"
                      "41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70\n"
                      "71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99 100\n"
                      "NC_TOOL 3 8 2 254000 1 2 3 4 5 0 6 7 1 0 300000 \nEND_NC_TOOL_TBL\n",
                      kNcTypeMill, "NC_COMP_VALS 1 2 3 4 5 6 7 8 9 10 \n"},
        KindRoundTrip{"DrillTools", "*DRILLTOOLS\n*DRILLTOOL 7 800000 -1\n*DRILLTOOL 2 254000 -1\n*END_DRILLTOOLS\n",
                      kNcTypeDrill, "NC_TOOL 7 7 3 800000 "},
        KindRoundTrip{"DrillToolsWithOrder",
                      "*DRILLTOOLS1\n*DRILLTOOL1 7 800000 -1 2\n*DRILLTOOL1 2 254000 -1 1\n*END_DRILLTOOLS\n",
                      kNcTypeDrill, "NC_TOOL 7 7 3 800000 "},
        KindRoundTrip{"MillList", "#Tool Size Rate\n12 254000 30\n5 500000 20 0 3\n", kNcTypeMill,
                      "NC_TOOL 12 12 2 254000 6350000 6350000 "}),
    [](const testing::TestParamInfo<KindRoundTrip>& info) { return std::string(info.param.name); });

// The export order of a *DRILLTOOLS1 row is the tool's.
TEST_F(NcTableFileTest, DrillToolsWithOrderGiveTheirExportOrders)
{
    // The orders run against the row order, so numbering the tools as they are read would not
    // pass.
    NcTblFileResult r = load("*DRILLTOOLS1\n*DRILLTOOL1 7 800000 -1 2\n*DRILLTOOL1 2 254000 -1 1\n*END_DRILLTOOLS\n",
                             kNcTblLoadNew);
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(Nc_FindTool(r.table, 7)->exportOrder, 2);
    EXPECT_EQ(Nc_FindTool(r.table, 2)->exportOrder, 1);
    EXPECT_EQ(Nc_FindTool(r.table, 2)->size, 254000);
}

} // namespace
