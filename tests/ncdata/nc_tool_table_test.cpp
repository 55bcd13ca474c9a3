/*
 * Checks the tool tables of the NC data: default values, lookups, adding and numbering, names and
 * labels, setters, copies and comparison, and what deleting or replacing tables does to the layers
 * and padstacks that point to them. Tests build their tables in the workspace's own list through
 * table() and tool(), then read back results and stored fields. The integers 1, 2 and 3 used for
 * types mean Either, Mill and Drill. Two parameterized suites run the type rules for adding and
 * the lookup rules row by row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/padstack.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"

namespace {

class NcToolTableTest : public NcDesignTest {
protected:
    void SetUp() override
    {
        NcDesignTest::SetUp();
        list_ = NcTool_GetTableList(w_);
    }

    // Numbers the table one above the list's highest, so the first call in a test gives table 1
    // and the second table 2; some expectations rely on this.
    NcToolTable* table(int32_t type, const char* name = "T")
    {
        return NcTool_CreateTable(w_, list_, NcTool_MaxTableNumber(list_) + 1, type, name);
    }
    // Writes the type after the tool was added, so a test picks the tool's type itself, whatever
    // the table's type is.
    NcTool* tool(NcToolTable* t, int32_t number, int32_t type, int32_t size)
    {
        NcTool* n = NcTool_GetOrAddToolByNumber(t, number);
        n->type = type;
        NcTool_SetSize(n, size);
        return n;
    }

    SList* list_ = nullptr;
};

TEST_F(NcToolTableTest, NewToolTakesTheDefaults)
{
    NcTool* t = NcTool_NewTool();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size, 1270000);
    EXPECT_EQ(t->displaySize, 1270000);
    EXPECT_EQ(t->inFeed, 21166666);
    EXPECT_EQ(t->outFeed, 211666666);
    EXPECT_EQ(t->rpm, 60000);
    EXPECT_EQ(t->maxHits, 2000);
    EXPECT_EQ(t->shape, 1);
    EXPECT_EQ(t->useSize, 1);
    EXPECT_EQ(t->displayDcode, -1);
    NcTool_FreeTool(&t);
    EXPECT_EQ(t, nullptr);
}

// A table's type limits what get-or-add may add; the numbers are the highest plus one.
struct GetOrAddCase {
    int32_t tableType;
    int32_t wanted;
    bool added;
};

class NcToolGetOrAdd : public NcToolTableTest, public testing::WithParamInterface<GetOrAddCase> {};

TEST_P(NcToolGetOrAdd, ByTableType)
{
    const GetOrAddCase& c = GetParam();
    NcToolTable* t = table(c.tableType);
    tool(t, 1, c.tableType == 1 ? 1 : c.tableType, 100);
    // Size 500 matches nothing, as the one tool has size 100, so the answer is a new tool or null.
    NcTool* got = NcTool_GetOrAddToolBySize(t, 500, c.wanted);
    EXPECT_EQ(got != nullptr, c.added);
    EXPECT_EQ(t->toolCount, c.added ? 2 : 1) << "a refused type adds nothing";
}

INSTANTIATE_TEST_SUITE_P(Types, NcToolGetOrAdd,
                         testing::Values(GetOrAddCase {2, 3, false}, // a Mill table refuses Drill tools
                                         GetOrAddCase {2, 2, true},  //
                                         GetOrAddCase {3, 2, false}, //
                                         GetOrAddCase {1, 2, true},  // Either accepts both
                                         GetOrAddCase {1, 3, true}));

TEST_F(NcToolTableTest, NewToolIsNumberedAfterTheHighest)
{
    NcToolTable* t = table(1);
    tool(t, 1, 3, 100)->id = 5;
    // Set before tool 7 is added, since a new tool takes the highest export order plus one: the 9
    // here gives tool 7 the 10 and the last tool the 11. Ids work the same way: 5 is the highest,
    // so the new id is 6.
    tool(t, 2, 3, 200)->exportOrder = 9;
    tool(t, 7, 3, 300)->id = 2;
    NcTool* added = NcTool_GetOrAddToolBySize(t, 400, 3);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->number, 8) << "not the lowest free number 3";
    EXPECT_EQ(added->id, 6);
    EXPECT_EQ(added->exportOrder, 11) << "tool 7 came in with export order 10";
    EXPECT_EQ(NcTool_GetOrAddToolBySize(t, 200, 3), Nc_FindTool(t, 2)) << "found by size";
}

TEST_F(NcToolTableTest, NoNumberBeyondOneHundred)
{
    NcToolTable* t = table(1);
    tool(t, 100, 3, 100);
    // Number 100 is taken and the next would be 101, so adding by size fails although 1 to 99 are
    // free.
    EXPECT_EQ(NcTool_GetOrAddToolBySize(t, 400, 3), nullptr);
    EXPECT_EQ(NcTool_GetOrAddToolByNumber(t, 101), nullptr);
    EXPECT_EQ(NcTool_GetOrAddToolByNumber(t, 0), nullptr);
    EXPECT_EQ(t->toolCount, 1);
}

TEST_F(NcToolTableTest, TypeRulesOfTheLookups)
{
    NcToolTable* t = table(1);
    tool(t, 1, 1, 100);
    tool(t, 2, 2, 200);
    EXPECT_EQ(NcTool_FindToolBySize(t, 100, 2), Nc_FindTool(t, 1)) << "Either fits Mill";
    EXPECT_EQ(NcTool_FindToolBySize(t, 100, 3), Nc_FindTool(t, 1)) << "Either fits Drill";
    EXPECT_EQ(NcTool_FindToolBySize(t, 200, 3), nullptr) << "a Mill tool does not fit Drill";
    // 195 + 5 reaches 200 exactly and matches; 194 + 5 stops at 199.
    EXPECT_EQ(NcTool_FindToolNearSize(t, 195, 5, 2), Nc_FindTool(t, 2)) << "tolerance inclusive";
    EXPECT_EQ(NcTool_FindToolNearSize(t, 194, 5, 2), nullptr);
    EXPECT_EQ(NcTool_FindNonMillToolBySize(t, 200), nullptr);
    EXPECT_EQ(NcTool_FindEitherToolBySize(t, 100), Nc_FindTool(t, 1));
    // An Either tool counts as a mill tool here, so tool 1 is found before the Mill tool 2.
    EXPECT_EQ(NcTool_FirstMillTool(t), Nc_FindTool(t, 1));
    EXPECT_EQ(NcTool_FindTool(t, 0), nullptr);
    EXPECT_EQ(NcTool_NextFreeNumber(t), 3);
}

// The lookups of a table, one row each: tool 1 Either 100 (id 5), 2 Mill 200 (id 6), 3 Drill 300
// (id 6), 4 Drill without a size (id 8). The answer is the tool number found, 0 for none.
struct LookupCase {
    const char* name;
    NcTool* (*find)(const NcToolTable* t);
    int32_t found;
};

class NcToolLookup : public NcToolTableTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(NcToolLookup, FindsTheToolOfTheRules)
{
    NcToolTable* t = table(1);
    const int32_t tools[][4] = {{1, 1, 100, 5}, {2, 2, 200, 6}, {3, 3, 300, 6}, {4, 3, 0, 8}}; // number type size id
    for (const auto& row : tools)
        tool(t, row[0], row[1], row[2])->id = row[3];
    const NcTool* found = GetParam().find(t);
    EXPECT_EQ(found ? found->number : 0, GetParam().found);
}

// Tools 2 and 3 share id 6, so the type asked for decides which one answers. Near size 305 with
// tolerance 5 reaches down to 300 and finds tool 3, while 306 stops at 301. Size 0 is matched like
// another size and finds tool 4. The names become test names, for which GoogleTest takes letters,
// digits and underscores, so a new row's name has to keep to these.
INSTANTIATE_TEST_SUITE_P(
    Rules, NcToolLookup,
    testing::Values(
        LookupCase{"ByNumber", [](const NcToolTable* t) { return Nc_FindTool(t, 3); }, 3},
        LookupCase{"ByAMissingNumber", [](const NcToolTable* t) { return Nc_FindTool(t, 9); }, 0},
        LookupCase{"ByNumberZero", [](const NcToolTable* t) { return NcTool_FindTool(t, 0); }, 0},
        LookupCase{"BySize", [](const NcToolTable* t) { return NcTool_FindToolBySize(t, 300, 3); }, 3},
        LookupCase{"BySizeEitherServesMill", [](const NcToolTable* t) { return NcTool_FindToolBySize(t, 100, 2); }, 1},
        LookupCase{"BySizeMillServesNoDrill", [](const NcToolTable* t) { return NcTool_FindToolBySize(t, 200, 3); }, 0},
        LookupCase{"BySizeZero", [](const NcToolTable* t) { return NcTool_FindToolBySize(t, 0, 3); }, 4},
        LookupCase{"NearSizeOnTheBound", [](const NcToolTable* t) { return NcTool_FindToolNearSize(t, 305, 5, 3); }, 3},
        LookupCase{"NearSizeBeyond", [](const NcToolTable* t) { return NcTool_FindToolNearSize(t, 306, 5, 3); }, 0},
        LookupCase{"ByIdOfTheType", [](const NcToolTable* t) { return NcTool_FindToolById(t, 3, 6); }, 3},
        LookupCase{"ByIdOfTheOtherType", [](const NcToolTable* t) { return NcTool_FindToolById(t, 2, 6); }, 2},
        LookupCase{"NonMillBySize", [](const NcToolTable* t) { return NcTool_FindNonMillToolBySize(t, 200); }, 0},
        LookupCase{"NonDrillBySize", [](const NcToolTable* t) { return NcTool_FindNonDrillToolBySize(t, 200); }, 2},
        LookupCase{"EitherBySize", [](const NcToolTable* t) { return NcTool_FindEitherToolBySize(t, 100); }, 1}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(NcToolTableTest, TableNamesTakeTheSmallestFreeNumber)
{
    table(2, "MillTable_1");
    table(2, "MillTable_3");
    // Names 1 and 3 are in use, so the new table is called MillTable_2, while its number is 3, one
    // above the highest: name and number need not agree.
    NcToolTable* t = NcTool_AddTable(w_, list_, 2);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, "MillTable_2");
    EXPECT_EQ(t->number, 3);
    EXPECT_EQ(NcTool_GetOrAddTableByName(w_, list_, "MillTable_3"), NcTool_FindTable(list_, 2));
}

TEST_F(NcToolTableTest, NamesAreTrimmedAndBlankMeansNone)
{
    NcToolTable* t = table(1, "  Drills  ");
    EXPECT_STREQ(t->name, "Drills");
    EXPECT_EQ(NcTool_SetTableName(t, "Drills"), 0) << "unchanged";
    char label[64];
    NcTool_FormatTableLabel(t, label, sizeof label);
    EXPECT_STREQ(label, "1: Drills");
    // A blank name counts as a change and leaves the table without a name. The label then starts
    // with 0, although the table was made as number 1.
    EXPECT_EQ(NcTool_SetTableName(t, "   "), 1);
    NcTool_FormatTableLabel(t, label, sizeof label);
    EXPECT_STREQ(label, "0: No Table");
}

TEST_F(NcToolTableTest, ParseTableLabel)
{
    EXPECT_EQ(NcTool_ParseTableLabel("7: Drills"), 7);
    EXPECT_EQ(NcTool_ParseTableLabel("Drills"), 0);
    EXPECT_EQ(NcTool_ParseTableLabel(""), 0);
    EXPECT_EQ(NcTool_ParseTableLabel(nullptr), 0);
}

TEST_F(NcToolTableTest, ToolLabels)
{
    NcToolTable* t = table(3);
    tool(t, 4, 3, 254000)->id = 12;
    char label[64];
    NcTool_FormatToolLabel(w_, t, 4, label, sizeof label);
    // Checks the start alone, leaving the third field of the label open.
    EXPECT_EQ(std::string(label).rfind("4:T12:", 0), 0u) << label;
    EXPECT_EQ(NcTool_ParseToolLabel(label), 4);
    NcTool_FormatToolLabel(w_, t, 9, label, sizeof label);
    EXPECT_STREQ(label, "9:Missing Tool");
    EXPECT_EQ(NcTool_ParseToolLabel(label), 0) << "not all three fields";
    NcTool_FormatToolLabel(w_, t, 0, label, sizeof label);
    EXPECT_STREQ(label, "No Tool");
    EXPECT_EQ(NcTool_ParseToolLabel("4:T12:"), 0);
}

// The names the query and reports give element types and point kinds, the ends of each range
// and one past them.
TEST_F(NcToolTableTest, ElementTypeAndPointKindTexts)
{
    // One value runs through both functions, whose ranges differ: element types go from 1 to 10
    // and point kinds from 0 to 11. So 0 lies before the first element type but is a valid point
    // kind, and 11 lies past the last element type but is the last point kind.
    const struct {
        int32_t value;
        const char* element;
        const char* point;
    } rows[] = {
        {-1, "Unknown Element", "Unknown Point"},  {0, "Unknown Element", "Path Point"},
        {1, "Mill Path", "Drill Hit"},             {3, "Unplated Drill Path", "Tab Point"},
        {10, "Operator Message", "Symbol Drill Hit"}, {11, "Unknown Element", "Symbol Drill Copy"},
        {12, "Unknown Element", "Unknown Point"},
    };
    for (const auto& r : rows) {
        EXPECT_STREQ(Nc_ElementTypeText(r.value), r.element) << r.value;
        EXPECT_STREQ(Nc_PointTypeText(r.value), r.point) << r.value;
    }
}

TEST_F(NcToolTableTest, SetterRules)
{
    NcTool* t = NcTool_NewTool();
    EXPECT_EQ(NcTool_SetNumber(t, 101), 0);
    EXPECT_EQ(t->number, 0);
    EXPECT_EQ(NcTool_SetNumber(t, 4), 1);
    EXPECT_EQ(NcTool_SetSize(t, 500), 1);
    EXPECT_EQ(t->displaySize, 500) << "the display size follows while use-size is set";
    // Returns 1 although the display size stays 500: while use-size is set, the wanted 900 is
    // replaced by the tool size. After the aperture below has cleared use-size, the same call
    // stores 900.
    EXPECT_EQ(NcTool_SetDisplaySize(t, 900), 1);
    EXPECT_EQ(t->displaySize, 500) << "the tool size is stored instead";
    EXPECT_EQ(NcTool_SetRpm(t, 60000), 0) << "unchanged";
    CapDef def {};
    std::strcpy(def.name, "Star");
    EXPECT_EQ(NcTool_SetDisplayAperture(t, &def), 1);
    EXPECT_EQ(t->useSize, 0) << "a custom aperture clears use-size";
    EXPECT_EQ(NcTool_SetDisplayAperture(t, &def), 0) << "the same aperture again";
    EXPECT_STREQ(NcTool_DisplayApertureName(t), "Star");
    EXPECT_EQ(NcTool_SetDisplaySize(t, 900), 1);
    EXPECT_EQ(t->displaySize, 900);
    // Without a tool the setter reports no change, and shape and display code read as 1 and -1,
    // the values of a new tool.
    EXPECT_EQ(NcTool_SetNumber(nullptr, 1), 0);
    EXPECT_EQ(NcTool_GetShape(nullptr), 1);
    EXPECT_EQ(NcTool_GetDisplayDcode(nullptr), -1);
    EXPECT_EQ(NcTool_DisplayApertureName(nullptr), nullptr);
    NcTool_FreeTool(&t);
}

TEST_F(NcToolTableTest, CopiesAndDifferences)
{
    NcToolTable* t = table(3, "Drills");
    tool(t, 1, 3, 100);
    tool(t, 2, 3, 200)->displayDcode = 7;
    t->useComp = 1;
    t->comp[42] = 17;
    NcToolTable* copy = NcTool_CopyTable(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->comp[42], 17);
    EXPECT_EQ(copy->useComp, 1);
    // The display code is 7 in the original and -1 in the copy, and the comparison below still
    // finds no difference, so this field is not part of it.
    EXPECT_EQ(Nc_FindTool(copy, 2)->displayDcode, -1) << "the copy is not registered";
    EXPECT_EQ(NcTool_TablesDiffer(t, copy), 0);
    copy->comp[42] = 0;
    EXPECT_EQ(NcTool_TablesDiffer(t, copy), 0) << "compensation values are not compared";
    NcTool* two = Nc_FindTool(copy, 2);
    NcTool_DeleteTool(copy, &two);
    EXPECT_EQ(NcTool_TablesDiffer(t, copy), 1) << "one tool fewer";
    NcTool_FreeTable(&copy);
    // Copied afresh, so that the type is the one difference and not the deleted tool.
    copy = NcTool_CopyTable(t);
    copy->type = 1;
    EXPECT_EQ(NcTool_TablesDiffer(t, copy), 1) << "another type";
    NcTool_FreeTable(&copy);
    EXPECT_EQ(NcTool_TablesDiffer(nullptr, nullptr), 0);
    EXPECT_EQ(NcTool_TablesDiffer(t, nullptr), 1);
}

TEST_F(NcToolTableTest, DeletingATableUnlinksItsLayersAndPadstacks)
{
    NcToolTable* t = table(3);
    Layer* a = Layer_GetOrCreate(w_->layers, 5);
    Layer* b = Layer_GetOrCreate(w_->layers, 6);
    a->ncTable = b->ncTable = t;
    if (PadstackList* pads = Pstk_Table(w_))
        pads->drillTable = t;
    EXPECT_EQ(NcTool_DeleteTable(w_, list_, &t), 1);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(a->ncTable, nullptr);
    EXPECT_EQ(b->ncTable, nullptr);
    if (PadstackList* pads = Pstk_Table(w_)) {
        EXPECT_EQ(pads->drillTable, nullptr);
    }
    EXPECT_EQ(list_->count, 0);
    // A table outside the list is refused and stays with the caller, which still has to free it.
    NcToolTable* other = NcTool_NewTable();
    EXPECT_EQ(NcTool_DeleteTable(w_, list_, &other), 0) << "not in the list";
    NcTool_FreeTable(&other);
}

TEST_F(NcToolTableTest, ReplacedTablesAreRelinkedByNumber)
{
    NcToolTable* one = table(3, "Old1");
    NcToolTable* two = table(3, "Old2");
    Layer* a = Layer_GetOrCreate(w_->layers, 5);
    Layer* b = Layer_GetOrCreate(w_->layers, 6);
    a->ncTable = one;
    b->ncTable = two;
    // Takes over the list's head, tail and count; the workspace's list is then emptied, so both
    // layers still point to old tables while the new one is made.
    SList old = *list_;
    *list_ = SList {};
    NcToolTable* fresh = NcTool_CreateTable(w_, list_, 1, 3, "New1");
    NcTool_ReplaceTables(w_, &old);
    // The old table's number decides: layer 5 had table 1 and gets the new table 1, layer 6 had
    // table 2 and ends up with none instead of a stale pointer.
    EXPECT_EQ(a->ncTable, fresh);
    EXPECT_EQ(b->ncTable, nullptr) << "the defaults have no table 2";
    EXPECT_EQ(old.head, nullptr);
}

TEST_F(NcToolTableTest, CompensationValuesOutsideTheRange)
{
    NcToolTable* t = table(1);
    EXPECT_EQ(NcTool_SetCompValue(t, 99, 5), 1);
    // 0 means that nothing was changed, which covers both a value that is already there and an
    // index outside 0 to 99. Reading outside the range gives 0 as well.
    EXPECT_EQ(NcTool_SetCompValue(t, 99, 5), 0);
    EXPECT_EQ(NcTool_SetCompValue(t, 100, 5), 0);
    EXPECT_EQ(NcTool_SetCompValue(t, -1, 5), 0);
    EXPECT_EQ(NcTool_CompValue(t, 100), 0);
    EXPECT_EQ(NcTool_CompValue(t, 99), 5);
}

} // namespace
