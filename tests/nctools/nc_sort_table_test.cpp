// Sorting a tool table by id, size or export order and finding the order it is in; the operation
// replayed headless.
#include "nc_tools_fixture.h"

#include <array>

#include "dispatch/cmd_command.h"

namespace {

class NcSortTableTest : public NcToolsTest {
protected:
    // Tools numbered 1, 2, 3 in that chain order with the given ids, sizes and export orders.
    void fill(std::vector<std::array<int32_t, 3>> rows)
    {
        int32_t n = 1;
        for (const auto& r : rows) {
            NcTool* t = addTool(table_, n++, kNcTypeDrill, r[1]);
            t->id = r[0];
            t->exportOrder = r[2];
        }
    }
    std::vector<int32_t> ids() const
    {
        std::vector<int32_t> out;
        for (const NcTool* t = table_->first; t; t = t->next)
            out.push_back(t->id);
        return out;
    }
};

struct SortCase {
    int key;
    int ascending;
    std::vector<int32_t> ids; // after the sort
    int moved;
};

TEST_F(NcSortTableTest, SortsByEachKeyStablyAndSaysWhetherAnythingMoved)
{
    const SortCase cases[] = {
        {0, 1, {1, 2, 3, 5}, 1},
        {0, 0, {5, 3, 2, 1}, 1},
        {1, 1, {2, 1, 5, 3}, 1}, // sizes 10 20 20 30: ids 1 and 5 share 20 and keep their order
        {1, 0, {3, 1, 5, 2}, 1},
        {2, 1, {5, 2, 3, 1}, 1},
        {3, 1, {3, 1, 2, 5}, 0}, // no such key: unchanged
    };
    for (const SortCase& c : cases) {
        NcTool* t;
        while ((t = table_->first))
            NcTool_DeleteTool(table_, &t);
        fill({{3, 300, 3}, {1, 200, 4}, {2, 100, 2}, {5, 200, 1}});
        EXPECT_EQ(NcTools_SortTable(table_, c.key, c.ascending), c.moved) << c.key << " " << c.ascending;
        EXPECT_EQ(ids(), c.ids) << c.key << " " << c.ascending;
        EXPECT_EQ(table_->toolCount, 4);
        EXPECT_EQ(table_->last->id, c.ids.back());
        EXPECT_EQ(NcTools_SortTable(table_, c.key, c.ascending), 0) << "sorting again moves nothing";
    }
}

TEST_F(NcSortTableTest, OrderDetectionTriesIdThenSizeThenExportOrder)
{
    int key = -1, ascending = -1;
    EXPECT_EQ(NcTools_GetTableOrder(table_, &key, &ascending), 1) << "an empty table";
    EXPECT_EQ(key, 0);
    EXPECT_EQ(ascending, 1);
    fill({{1, 300, 8}, {2, 100, 9}, {3, 300, 7}});
    EXPECT_EQ(NcTools_GetTableOrder(table_, &key, &ascending), 1) << "ids 1, 2, 3 with any sizes";
    EXPECT_EQ(key, 0);
    NcTools_SortTable(table_, 1, 1);
    key = -1;
    EXPECT_EQ(NcTools_GetTableOrder(table_, &key, &ascending), 1) << "sizes 100, 300, 300 tie: export order";
    EXPECT_EQ(key, 2);
    EXPECT_EQ(ascending, 0);
    NcTool_FindTool(table_, 2)->exportOrder = 1;
    key = ascending = -1;
    EXPECT_EQ(NcTools_GetTableOrder(table_, &key, &ascending), 0);
    EXPECT_EQ(key, -1) << "outputs unchanged";
}

TEST_F(NcSortTableTest, OperationReplaysTheSortAndRefusesAMissingTable)
{
    fill({{3, 300, 1}, {1, 100, 2}, {2, 200, 3}});
    EXPECT_EQ(Cmd_RunOp(w_, 11110, 1, 1, 0, 0, 0, nullptr), 1) << "by size, descending";
    EXPECT_EQ(ids(), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(RecordedOps(), std::vector<std::string>{"11110 1 1 0 0 0"});
    EXPECT_EQ(Cmd_RunOp(w_, 11110, 1, 1, 0, 0, 0, nullptr), 0) << "already in that order";
    EXPECT_EQ(Cmd_RunOp(w_, 11110, 7, 0, 1, 0, 0, nullptr), 0) << "no table 7";
    EXPECT_EQ(ids(), (std::vector<int32_t>{3, 2, 1}));
}

// The dialog's Tool Num order is the order of the ids its Tool Num column shows, as the recorded
// sort replays it; it used to follow the tool numbers instead.
TEST_F(NcSortTableTest, DialogToolNumOrderFollowsTheIds)
{
    fill({{30, 100, 1}, {10, 100, 2}, {20, 100, 3}});
    NcTblDlg_SortTools(table_, NcTblOrder {0, 1});
    EXPECT_EQ(ids(), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(NcTblDlg_FindOrder(table_).key, 0);
}

} // namespace
