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
        Sel_ReleasePool();
        EXPECT_EQ(Mem_DataTotal(), before_) << "selection items left allocated";
    }
    int before_ = 0;
};

int g_a, g_b;

TEST_F(SelItemTest, ClearMovesTheChainToTheFreeListForReuse)
{
    SelList* list = Sel_NewList();
    Sel_Append(list, Sel_NewItem(kSelNode, &g_a, &g_b, nullptr, nullptr));
    Sel_Append(list, Sel_NewItem(kSelVia, &g_a, nullptr, nullptr, nullptr));
    const int held = Mem_DataTotal();
    Sel_Clear(list);
    EXPECT_TRUE(Sel_IsEmpty(list));
    EXPECT_EQ(Sel_PoolCount(), 2);
    SelItem* reused = Sel_NewItem(kSelPin, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Mem_DataTotal(), held) << "a new item comes from the free list";
    EXPECT_EQ(reused->kind, kSelPin);
    EXPECT_EQ(reused->data[0], nullptr) << "a recycled item keeps nothing of its past";
    Sel_ReleaseItem(reused);
    Sel_FreeList(list);
}

TEST_F(SelItemTest, ItemsAreEqualByKindAndAllFourWords)
{
    SelItem* a = Sel_NewItem(kSelNode, &g_a, &g_b, nullptr, nullptr);
    SelItem* b = Sel_CopyItem(a);
    EXPECT_TRUE(Sel_ItemsEqual(a, b));
    b->data[3] = &g_a;
    EXPECT_FALSE(Sel_ItemsEqual(a, b));
    b->data[3] = nullptr;
    b->kind = kSelVia;
    EXPECT_FALSE(Sel_ItemsEqual(a, b));
    EXPECT_FALSE(Sel_ItemsEqual(a, nullptr));
    Sel_ReleaseItem(a);
    Sel_ReleaseItem(b);
}

TEST_F(SelItemTest, UnlinkKeepsFirstAndLastRight)
{
    SelList* list = Sel_NewList();
    SelItem* items[3];
    for (SelItem*& i : items) {
        i = Sel_NewItem(kSelNet, nullptr, nullptr, nullptr, nullptr);
        Sel_Append(list, i);
    }
    EXPECT_TRUE(Sel_Unlink(list, items[2]));
    EXPECT_EQ(list->last, items[1]);
    EXPECT_TRUE(Sel_Unlink(list, items[0]));
    EXPECT_EQ(list->first, items[1]);
    EXPECT_FALSE(Sel_Unlink(list, items[0])) << "an item not in the list changes nothing";
    EXPECT_EQ(Sel_Count(list), 1);
    Sel_ReleaseItem(items[0]);
    Sel_ReleaseItem(items[2]);
    Sel_FreeList(list);
}

} // namespace
