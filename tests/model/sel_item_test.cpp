/*
 * Exercises selection items and the lists that hold them, above all their reuse: cleared items go
 * to a shared free list, and new items are taken from it. Each test hands back its items and
 * lists, because the fixture empties the free list at the end and compares the data total with its
 * starting value. Equality and unlinking are checked on small hand-built items.
 */
#include <gtest/gtest.h>

#include "core/mem_alloc.h"
#include "model/sel_item.h"

namespace {

class SelItemTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
    }
    void TearDown() override
    {
        // Items on the free list still count as allocated, so they have to go before the totals
        // are compared.
        SelList_ReleasePool();
        EXPECT_EQ(Mem_DataTotal(), before_) << "selection items left allocated";
    }
    int before_ = 0;
};

// Only the addresses are used, as distinct non-null data words.
int g_a, g_b;

TEST_F(SelItemTest, ClearMovesTheChainToTheFreeListForReuse)
{
    SelList* list = SelList_NewList();
    SelList_Append(list, SelList_NewItem(kSelNode, &g_a, &g_b, nullptr, nullptr));
    SelList_Append(list, SelList_NewItem(kSelVia, &g_a, nullptr, nullptr, nullptr));
    const int held = Mem_DataTotal();
    SelList_Clear(list);
    EXPECT_TRUE(SelList_IsEmpty(list));
    EXPECT_EQ(SelList_PoolCount(), 2);
    SelItem* reused = SelList_NewItem(kSelPin, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Mem_DataTotal(), held) << "a new item comes from the free list";
    EXPECT_EQ(reused->kind, kSelPin);
    EXPECT_EQ(reused->data[0], nullptr) << "a recycled item keeps nothing of its past";
    SelList_ReleaseItem(reused);
    SelList_FreeList(list);
}

TEST_F(SelItemTest, ItemsAreEqualByKindAndAllFourWords)
{
    SelItem* a = SelList_NewItem(kSelNode, &g_a, &g_b, nullptr, nullptr);
    SelItem* b = SelList_CopyItem(a);
    EXPECT_TRUE(SelList_ItemsEqual(a, b));
    b->data[3] = &g_a;
    EXPECT_FALSE(SelList_ItemsEqual(a, b));
    b->data[3] = nullptr;
    b->kind = kSelVia;
    EXPECT_FALSE(SelList_ItemsEqual(a, b));
    EXPECT_FALSE(SelList_ItemsEqual(a, nullptr));
    SelList_ReleaseItem(a);
    SelList_ReleaseItem(b);
}

TEST_F(SelItemTest, UnlinkKeepsFirstAndLastRight)
{
    SelList* list = SelList_NewList();
    SelItem* items[3];
    for (SelItem*& i : items) {
        i = SelList_NewItem(kSelNet, nullptr, nullptr, nullptr, nullptr);
        SelList_Append(list, i);
    }
    EXPECT_TRUE(SelList_Unlink(list, items[2]));
    EXPECT_EQ(list->last, items[1]);
    // The item is unlinked but not released, so it can still be passed in again below and has to
    // be released by hand at the end.
    EXPECT_TRUE(SelList_Unlink(list, items[0]));
    EXPECT_EQ(list->first, items[1]);
    EXPECT_FALSE(SelList_Unlink(list, items[0])) << "an item not in the list changes nothing";
    EXPECT_EQ(SelList_Count(list), 1);
    SelList_ReleaseItem(items[0]);
    SelList_ReleaseItem(items[2]);
    SelList_FreeList(list);
}

} // namespace
