/*
 * Tests a spatial index made of grid levels, from a single root cell down to cells one eighth of
 * the bounds wide, where an item is filed in the smallest cell that holds its whole box. Bounds
 * are set before items are inserted, and a search starts with Spat_FirstInBox and continues with
 * Spat_NextInBox using the same box and cursor. The results are candidates from the cells visited,
 * not exact hits. A filed item belongs to the index, which passes it to the selection free list
 * when cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/model_services.h"
#include "model/spat_index.h"
#include "model/workspace.h"

namespace {

// Bounds 0..8000 in both directions: level-3 cells are 1,000 wide.
class SpatialTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        // The totals are taken before Spat_Init, so level blocks that Spat_Term failed to return
        // would show up as a difference.
        data_ = Mem_DataTotal();
        system_ = Mem_SystemTotal();
        ASSERT_TRUE(Spat_Init(&w_));
        Spat_SetBounds(&w_, 0, 0, 8000, 8000, 0);
    }
    void TearDown() override
    {
        // The index goes first, so that items it passes to the free list are released by the next
        // call.
        Spat_Term(&w_);
        SelList_ReleasePool();
        EXPECT_EQ(Mem_DataTotal(), data_);
        EXPECT_EQ(Mem_SystemTotal(), system_) << "the level blocks are given back";
    }
    // Files an item that carries a number in place of a pointer; the number is never dereferenced,
    // and search() reads it back. When the insert is refused the item still belongs to the caller,
    // so it is released here and null is returned. Boxes are written as xmin, ymax, xmax, ymin.
    SelItem* file(intptr_t tag, Box box)
    {
        SelItem* item = SelList_NewItem(kSelNode, reinterpret_cast<void*>(tag), nullptr, nullptr, nullptr);
        if (!Spat_Insert(&w_, 0, item, box.xmin, box.ymax, box.xmax, box.ymin)) {
            SelList_ReleaseItem(item);
            return nullptr;
        }
        return item;
    }
    // Collects the tags in the order the index gives them, which some tests rely on. The cursor
    // starts null and is carried from call to call with the previous item.
    std::vector<intptr_t> search(Box box)
    {
        std::vector<intptr_t> out;
        SpatialCell* cursor = nullptr;
        for (SelItem* i = Spat_FirstInBox(&w_, 0, box.xmin, box.ymax, box.xmax, box.ymin, &cursor); i;
             i = Spat_NextInBox(&w_, 0, box.xmin, box.ymax, box.xmax, box.ymin, i, &cursor))
            out.push_back(reinterpret_cast<intptr_t>(i->data[0]));
        return out;
    }
    Workspace w_{}; // only its index is used
    int data_ = 0;
    int64_t system_ = 0;
};

struct CellRow {
    Box box;
    int level; // -1: not stored
    int column;
    int row;
};

// Cells are 8000, 4000, 2000 and 1000 wide on levels 0 to 3. The box from 1100 to 2100 covers
// columns 1 and 2 on level 3 and columns 0 and 1 on level 2, so it first fits on level 1, in
// column 0.
TEST_F(SpatialTest, BoxGoesIntoTheSmallestCellThatHoldsIt)
{
    const CellRow rows[] = {
        {{1100, 1900, 1900, 1100}, 3, 1, 1},  // inside one eighth-cell
        {{1100, 1900, 2100, 1100}, 1, 0, 0},  // crossing the eighth and quarter lines at 2000
        {{3900, 1000, 4100, 500}, 0, 0, 0},   // crossing the middle line: the root
        {{-500, 9000, 9000, -500}, 0, 0, 0},  // larger than the bounds: the root
        {{9000, 9500, 9500, 9000}, -1, 0, 0}, // wholly outside: not stored
    };
    intptr_t tag = 1;
    for (const CellRow& r : rows) {
        SelItem* item = file(tag, r.box);
        if (r.level < 0) {
            EXPECT_EQ(item, nullptr) << "row " << tag;
        } else {
            ASSERT_NE(item, nullptr) << "row " << tag;
            // Two rows end up in the root, so the newest item is looked for at the end of the
            // cell's list.
            EXPECT_EQ(Spat_Cell(&w_, 0, r.level, r.column, r.row)->objects.last, item) << "row " << tag;
        }
        ++tag;
    }
}

TEST_F(SpatialTest, SearchGivesFinerCandidatesBeforeTheRoot)
{
    file(1, Box{3900, 1000, 4100, 500});  // root
    file(2, Box{1100, 1900, 1900, 1100}); // level 3, cell (1, 1)
    file(3, Box{6100, 6900, 6900, 6100}); // level 3, far away
    file(4, Box{1100, 1900, 2100, 1100}); // level 1, cell (0, 0)
    // Item 1 does not overlap the searched box but is still returned, because the root is visited
    // as well. Item 3 lies in a level-3 cell that the box does not touch.
    EXPECT_EQ(search(Box{1200, 1800, 1800, 1200}), (std::vector<intptr_t>{2, 4, 1}));
}

TEST_F(SpatialTest, SearchBeyondTheBoundsIsClampedIntoTheEdgeCells)
{
    file(1, Box{7100, 7900, 7900, 7100});
    // 20000 would fall far past the last column, so it is limited to column 7, where the item
    // lies.
    EXPECT_EQ(search(Box{7500, 20000, 20000, 7500}), std::vector<intptr_t>{1});
}

TEST_F(SpatialTest, SearchVisitsCellsRowByRowFromTheBottomLeft)
{
    file(1, Box{2100, 1900, 2900, 1100}); // column 2, row 1
    file(2, Box{1100, 2900, 1900, 2100}); // column 1, row 2
    file(3, Box{1100, 1900, 1900, 1100}); // column 1, row 1
    // The items are filed in another order than expected here, so the result comes from the cells:
    // row 1 with columns 1 and 2, then row 2.
    EXPECT_EQ(search(Box{1000, 3000, 3000, 1000}), (std::vector<intptr_t>{3, 1, 2}));
}

TEST_F(SpatialTest, ClearingGivesTheItemsToTheFreeList)
{
    file(1, Box{100, 200, 200, 100});
    // Crosses the middle lines and so lands in the root, while the first box fits a level-3 cell;
    // clearing has to reach both.
    file(2, Box{100, 7000, 7000, 100});
    const int pooled = SelList_PoolCount();
    Spat_Clear(&w_, 0);
    EXPECT_EQ(SelList_PoolCount(), pooled + 2);
    EXPECT_TRUE(search(Box{0, 8000, 8000, 0}).empty());
}

TEST_F(SpatialTest, TinyBoundsUseTheRootCellInsteadOfDividingByZero)
{
    // One unit divided into eight columns gives a cell width of zero in whole numbers, so the item
    // is filed in the root. This is index 1 of the same workspace, separate from index 0 set up by
    // the fixture.
    Spat_SetBounds(&w_, 1, 0, 1, 1, 0);
    SelItem* item = SelList_NewItem(kSelVia, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(Spat_Insert(&w_, 1, item, 1, 1, 1, 1));
    EXPECT_EQ(Spat_Cell(&w_, 1, 0, 0, 0)->objects.first, item);
    SpatialCell* cursor = nullptr;
    EXPECT_EQ(Spat_FirstInBox(&w_, 1, 0, 1, 1, 0, &cursor), item);
    EXPECT_EQ(Spat_NextInBox(&w_, 1, 0, 1, 1, 0, item, &cursor), nullptr);
    // Setting the bounds again also drops what was filed: the item found above is no longer
    // returned.
    Spat_SetBounds(&w_, 1, 5, 5, 5, 5);
    EXPECT_EQ(Spat_FirstInBox(&w_, 1, 5, 5, 5, 5, &cursor), nullptr) << "a point-sized index still answers";
}

int g_extentsCalls = 0;
// Stands in for the service that tells the index an item's box. The box follows from the tag
// alone, 1100 giving the square from 1100 to 1110, so inserting and removing work with the same
// box.
int itemExtents(Workspace*, const SelItem* item, Box* out)
{
    ++g_extentsCalls;
    intptr_t tag = reinterpret_cast<intptr_t>(item->data[0]);
    *out = Box{static_cast<int32_t>(tag), static_cast<int32_t>(tag + 10), static_cast<int32_t>(tag + 10),
               static_cast<int32_t>(tag)};
    return 1;
}

TEST_F(SpatialTest, RemovingAnObjectNeverInsertedChangesNothing)
{
    Model_Services().itemExtents = itemExtents;
    SelItem* probe = SelList_NewItem(kSelNode, reinterpret_cast<void*>(1100), nullptr, nullptr, nullptr);
    EXPECT_EQ(Spat_RemoveObject(&w_, 0, probe), nullptr);
    // The index files a copy, so the probe stays with the test. The copy handed back by the
    // removal belongs to the test too, and both are released below.
    ASSERT_TRUE(Spat_InsertObject(&w_, 0, probe));
    SelItem* removed = Spat_RemoveObject(&w_, 0, probe);
    ASSERT_NE(removed, nullptr);
    EXPECT_NE(removed, probe) << "the index held a copy";
    EXPECT_TRUE(SelList_ItemsEqual(removed, probe));
    SelList_ReleaseItem(removed);
    SelList_ReleaseItem(probe);
    Model_Services().itemExtents = nullptr;
}

// The index belongs to the design: items filed in one workspace are never candidates in another,
// and shutting one workspace down leaves the other's index working.
TEST_F(SpatialTest, EachWorkspaceHasAnIndexOfItsOwn)
{
    // Has to come before Ws_Create, so that the new workspaces get their indexes from the
    // registered service.
    Spat_RegisterService();
    Workspace* a = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Workspace* b = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    ASSERT_TRUE(Spat_IsAvailable(a) && Spat_IsAvailable(b));
    EXPECT_NE(a->spatialIndex, b->spatialIndex);
    for (Workspace* w : {a, b})
        Spat_SetBounds(w, 0, 0, 8000, 8000, 0);
    SelItem* item = SelList_NewItem(kSelNode, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(Spat_Insert(a, 0, item, 1100, 1900, 1900, 1100));
    SpatialCell* cursor = nullptr;
    EXPECT_EQ(Spat_FirstInBox(b, 0, 0, 8000, 8000, 0, &cursor), nullptr) << "filed in the other workspace";
    EXPECT_EQ(Spat_FirstInBox(a, 0, 0, 8000, 8000, 0, &cursor), item);
    Ws_Destroy(a);
    // Filed after the first workspace is gone, to show that the second one's cells and bounds
    // still work.
    SelItem* other = SelList_NewItem(kSelVia, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(Spat_Insert(b, 0, other, 100, 200, 200, 100));
    EXPECT_EQ(Spat_FirstInBox(b, 0, 0, 8000, 8000, 0, &cursor), other);
    Ws_Destroy(b);
    Ws_ClearRegistry();
}

} // namespace
