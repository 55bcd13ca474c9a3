/*
 * Checks how tool numbers read from an NC file are matched to the tools of a table, or get new
 * tools there, and how tool and table types are then derived from the elements. A mapping test
 * sets up the map on a table, calls the mapping functions and looks the returned numbers up in
 * that table. The order matters: the map remembers its answers, and types are derived after the
 * elements have been given mapped numbers. The zero-size and export-order tests work on the table
 * without setting up a map.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_tool_map.h"

namespace {

class NcToolMapTest : public NcDesignTest {
protected:
    void SetUp() override
    {
        NcDesignTest::SetUp();
        table_ = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 1, kNcTypeEither, "Tools");
    }
    void TearDown() override
    {
        // Also runs after tests that never set the map up or have freed it already, so the call
        // has to accept an empty map.
        NcToolMap_Free(&map_);
        NcDesignTest::TearDown();
    }
    NcTool* tool(int32_t number, int32_t id, int32_t type, int32_t size)
    {
        NcTool* t = NcTool_GetOrAddToolByNumber(table_, number);
        t->id = id, t->type = type;
        NcTool_SetSize(t, size);
        return t;
    }

    NcToolTable* table_ = nullptr;
    NcToolMap map_;
};

TEST_F(NcToolMapTest, BySizeUsesTheIdThenTheSizeThenMakesATool)
{
    tool(1, 5, kNcTypeDrill, 100);
    tool(2, 9, kNcTypeDrill, 300);
    NcToolMap_Init(&map_, table_, 1);
    EXPECT_EQ(NcToolMap_MapBySize(&map_, 5, 100, kNcTypeDrill), 1) << "id and size agree";
    EXPECT_EQ(NcToolMap_MapBySize(&map_, 7, 300, kNcTypeDrill), 2) << "matched by size";
    int32_t made = NcToolMap_MapBySize(&map_, 9, 500, kNcTypeDrill);
    EXPECT_EQ(made, 3) << "id 9 is taken by another size: a new tool";
    EXPECT_EQ(Nc_FindTool(table_, 3)->id, 1) << "the lowest id no drill tool uses";
    EXPECT_EQ(Nc_FindTool(table_, 3)->importedMark, 1);
    // Tool 3 has this size, but it was made by the call for file number 9; two file numbers of one
    // size thus stay two tools.
    EXPECT_EQ(NcToolMap_MapBySize(&map_, 11, 500, kNcTypeDrill), 4) << "a tool this import made is not matched";
    EXPECT_EQ(NcToolMap_MapBySize(&map_, 9, 1, kNcTypeDrill), 3) << "mapped once per file number";
    // File number 5 went to tool 1 and is passed over, since that tool's id is 5. File number 7
    // went to the tool with id 9, so it is the first one reported.
    const NcToolMapEntry* e = NcToolMap_FirstRenumbered(&map_);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->fileNumber, 7);
}

TEST_F(NcToolMapTest, ByIdAndByNumber)
{
    EXPECT_EQ(NcToolMap_MapById(nullptr, 7, 1), 7) << "no map: the file number";
    tool(4, 4, kNcTypeDrill, 100);
    NcToolMap_Init(&map_, table_, 0);
    EXPECT_EQ(NcToolMap_MapById(&map_, 4, kNcTypeDrill), 4);
    EXPECT_EQ(NcToolMap_MapById(&map_, 8, kNcTypeMill), 1) << "the lowest free number";
    EXPECT_EQ(Nc_FindTool(table_, 1)->id, 8);
    EXPECT_EQ(NcToolMap_MapByNumber(&map_, 4, 100, 4, kNcTypeDrill), 4);
    EXPECT_EQ(NcToolMap_MapByNumber(&map_, 20, 700, 4, kNcTypeDrill), 20) << "made under the file number";
    EXPECT_NE(Nc_FindTool(table_, 20)->id, 4) << "id 4 is a drill tool's already";
}

TEST_F(NcToolMapTest, DeriveTypesFromTheElements)
{
    table_->type = kNcTypeDrill;
    NcToolMap_Init(&map_, table_, 1);
    int32_t a = NcToolMap_MapBySize(&map_, 1, 100, kNcTypeEither);
    int32_t b = NcToolMap_MapBySize(&map_, 2, 200, kNcTypeEither);
    NcToolMap_MapBySize(&map_, 3, 300, kNcTypeEither);
    SList* elements = Node_NewList();
    // Tool a is used by a mill path alone and becomes Mill, tool b by a drill and a mill element
    // and becomes Either, and tool 3 is used by none.
    Nc_AppendToList(elements, Nc_NewElement(kNcMillPath, a, 0));
    Nc_AppendToList(elements, Nc_NewElement(kNcPlatedDrill, b, 0));
    Nc_AppendToList(elements, Nc_NewElement(kNcMillSlot, b, 0));
    EXPECT_EQ(NcToolMap_DeriveTypes(&map_, elements), 1) << "a mill path widens the Drill table";
    EXPECT_EQ(table_->type, kNcTypeEither);
    EXPECT_EQ(Nc_FindTool(table_, a)->type, kNcTypeMill);
    EXPECT_EQ(Nc_FindTool(table_, b)->type, kNcTypeEither);
    EXPECT_EQ(Nc_FindTool(table_, 3)->type, kNcTypeDrill) << "unused: the table's old type";
    Nc_FreeElementList(w_, nullptr, &elements);
}

// A drill file's routed slot (one straight stroke, no compensation) is its drill bit's work: the
// tool stays Drill, so that the drill output writes the slot. Any other rout, or a mill file's
// slot, makes the tool a Mill tool.
TEST_F(NcToolMapTest, RoutedSlotOfADrillFileKeepsItsToolDrill)
{
    struct Row {
        const char* name;
        std::vector<GeomPoint> points;
        int32_t compSide;
        bool drillFile;
        int32_t type;
    };
    const Row rows[] = {
        {"slot of a drill file", {{0, 0}, {1000, 0}}, 0, true, kNcTypeDrill},
        {"slot of a mill file", {{0, 0}, {1000, 0}}, 0, false, kNcTypeMill},
        {"two strokes", {{0, 0}, {1000, 0}, {1000, 1000}}, 0, true, kNcTypeMill},
        {"compensated left", {{0, 0}, {1000, 0}}, 1, true, kNcTypeMill},
        {"compensated right", {{0, 0}, {1000, 0}}, 2, true, kNcTypeMill},
    };
    // Table 1 is the fixture's, so the rows count up from 2. Each row gets a new table of type 0,
    // which lets the table's type follow from the row's one tool.
    int32_t number = 2;
    for (const Row& row : rows) {
        NcToolTable* table = NcTool_CreateTable(w_, NcTool_GetTableList(w_), number++, 0, "Row");
        NcToolMap_Init(&map_, table, 1);
        const int32_t t = NcToolMap_MapBySize(&map_, 1, 100, kNcTypeEither);
        SList* elements = Node_NewList();
        NcElement* e = Nc_AppendToList(elements, Nc_NewElement(kNcMillPath, t, 0));
        e->values.compSide = row.compSide;
        for (const GeomPoint& p : row.points)
            Nc_AddPoint(e, kNcPoint, p.x, p.y);
        NcToolMap_DeriveTypes(&map_, elements, row.drillFile);
        EXPECT_EQ(Nc_FindTool(table, t)->type, row.type) << row.name;
        EXPECT_EQ(table->type, row.type) << row.name;
        Nc_FreeElementList(w_, nullptr, &elements);
        NcToolMap_Free(&map_);
    }
}

TEST_F(NcToolMapTest, ZeroSizesListedWhileTheTextHasRoom)
{
    for (int n = 1; n <= 3; ++n)
        tool(n, n * 10, kNcTypeDrill, 0);
    // Room for "10, 20" and its terminator, 6 + 1 characters; the next entry would need four more.
    char text[7];
    EXPECT_TRUE(NcTool_FixZeroSizes(table_, text, sizeof text, 406400));
    EXPECT_STREQ(text, "10, 20") << "30 does not fit and is not listed";
    EXPECT_EQ(Nc_FindTool(table_, 3)->size, 406400) << "repaired all the same";
    EXPECT_FALSE(NcTool_FixZeroSizes(table_, text, sizeof text, 406400));
}

// Entry i of each array belongs to tool i + 1.
struct OrderCase {
    const char* what;
    int32_t orders[3];
    int32_t sizes[3];
    int32_t ids[3];
    int op; // 0 by id, 1 by size, 2 reverse
    int32_t expected[3];
};

class NcExportOrder : public NcToolMapTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(NcExportOrder, Operations)
{
    const OrderCase& c = GetParam();
    for (int i = 0; i < 3; ++i)
        tool(i + 1, c.ids[i], kNcTypeDrill, c.sizes[i])->exportOrder = c.orders[i];
    // The order must match the op codes in OrderCase, which index this array.
    void (*ops[])(NcToolTable*) = {NcTool_ExportOrderById, NcTool_ExportOrderBySize, NcTool_ExportOrderReverse};
    ops[c.op](table_);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Nc_FindTool(table_, i + 1)->exportOrder, c.expected[i]) << c.what << " tool " << i + 1;
}

// The reverse keeps the gaps: 1, 2, 5 become 5, 4, 1, each 6 less the old value. In the row with
// orders 3, 3, 1 tool 2 repeats tool 1's order, so it keeps its 3 while tools 1 and 3 are numbered
// 1 and 2 by size. By id, 2, 4 and 7 are numbered 1, 2 and 3, which gives tool 1 the 3.
INSTANTIATE_TEST_SUITE_P(
    Tables, NcExportOrder,
    testing::Values(OrderCase {"reverse 1 2 5", {1, 2, 5}, {1, 2, 3}, {1, 2, 3}, 2, {5, 4, 1}},
                    OrderCase {"equal sizes keep their order", {1, 2, 3}, {9, 5, 5}, {1, 2, 3}, 1, {3, 1, 2}},
                    OrderCase {"a repeated order is not listed", {3, 3, 1}, {1, 2, 3}, {1, 2, 3}, 1, {1, 3, 2}},
                    OrderCase {"by id", {1, 2, 3}, {1, 2, 3}, {7, 2, 4}, 0, {3, 1, 2}}));

} // namespace
