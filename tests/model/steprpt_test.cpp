// The step-and-repeat table.
#include <gtest/gtest.h>

#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "model/steprpt.h"

namespace {

class StepRptTest : public testing::Test {
protected:
    void SetUp() override
    {
        before_ = Mem_DataTotal();
        w_.stepRepeat = StepRpt_NewTable();
    }
    void TearDown() override
    {
        StepRpt_FreeTable(w_.stepRepeat);
        EXPECT_EQ(Mem_DataTotal(), before_);
    }
    Workspace w_{}; // only its table is used
    int before_ = 0;
};

TEST_F(StepRptTest, FreeIndexesAfterUsedOnes)
{
    StepRpt_AddOffset(&w_, 1, 10, 0);
    StepRpt_AddOffset(&w_, 2, 20, 0);
    EXPECT_EQ(StepRpt_FindFree(&w_), 3);
    EXPECT_EQ(StepRpt_FindFreeAfter(&w_, 2), 3);
    EXPECT_EQ(StepRpt_FindFreeAfter(&w_, -4), 3);
    EXPECT_EQ(StepRpt_FindFreeAfter(&w_, 254), 255);
    EXPECT_EQ(StepRpt_CountUsed(&w_), 2);
}

TEST_F(StepRptTest, FullTableIsNotTheValidIndex255)
{
    for (int index = 1; index <= 254; ++index)
        StepRpt_AddOffset(&w_, index, index, 0);
    EXPECT_EQ(StepRpt_FindFree(&w_), 255) << "255 is free and is a valid index";
    StepRpt_AddOffset(&w_, 255, 1, 1);
    EXPECT_EQ(StepRpt_FindFree(&w_), kStepRptFull);
    EXPECT_EQ(StepRpt_FindFreeAfter(&w_, 100), kStepRptFull);
    EXPECT_NE(kStepRptFull, 255);
}

TEST_F(StepRptTest, OffsetsKeepFileOrderPerIndex)
{
    StepRpt_AddOffset(&w_, 4, 1, 0);
    StepRpt_AddOffset(&w_, 4, 2, 0);
    StepRpt_AddOffset(&w_, 4, 3, 0);
    StepRpt_AddOffset(&w_, 2, 9, 9);
    EXPECT_EQ(StepRpt_CountOffsets(&w_, 4), 3);
    EXPECT_EQ(StepRpt_CountOffsets(&w_, 2), 1);
    int32_t dx = 0, dy = 0;
    ASSERT_EQ(StepRpt_GetOffset(&w_, 4, &dx, &dy, 2), 1);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(StepRpt_GetOffset(&w_, 4, &dx, &dy, 3), 0);
    const StepRptOffset* other = StepRpt_NextOffset(&w_, 2, &dx, &dy, nullptr);
    EXPECT_EQ(StepRpt_NextOffset(&w_, 4, &dx, &dy, other), nullptr) << "an offset of another index";
    EXPECT_EQ(StepRpt_AddOffset(&w_, 256, 0, 0), nullptr);
    EXPECT_EQ(StepRpt_CountOffsets(&w_, 0), 0);
}

TEST_F(StepRptTest, MovingOntoAUsedIndexChangesNothing)
{
    StepRpt_AddOffset(&w_, 5, 1, 0);
    StepRpt_AddOffset(&w_, 6, 2, 0);
    StepRpt_Move(&w_, 5, 6);
    EXPECT_EQ(StepRpt_CountOffsets(&w_, 5), 1);
    StepRpt_Move(&w_, 5, 7);
    EXPECT_EQ(StepRpt_CountOffsets(&w_, 5), 0);
    EXPECT_EQ(StepRpt_CountOffsets(&w_, 7), 1);
    StepRpt_Move(&w_, 7, 0);
    EXPECT_EQ(StepRpt_CountOffsets(&w_, 7), 1) << "index 0 is never a target";
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(StepRpt_AddOffset(&w_, 9, 1, 1), nullptr);
    Mem_FailAllocationAfter(0);
    EXPECT_EQ(StepRpt_IsUsed(&w_, 9), 0);
}

// A table set aside and put back keeps every index's offsets, the highest index too (one made
// by a move as well), and the table in its place while aside is empty; putting back frees what
// the table held meanwhile (the fixture's memory check sees a loss).
TEST_F(StepRptTest, SetAsideAndPutBackKeepsEveryIndex)
{
    StepRpt_AddOffset(&w_, 0, 1, 1); // never handed out, but the table holds it all the same
    StepRpt_AddOffset(&w_, 3, 30, 0);
    StepRpt_AddOffset(&w_, 200, 1, 2);
    StepRpt_AddOffset(&w_, 200, 3, 4);
    StepRpt_AddOffset(&w_, 254, 5, 5);
    StepRpt_Move(&w_, 254, 255);
    StepRptSaved saved;
    StepRpt_TakeAll(&w_, &saved);
    EXPECT_EQ(StepRpt_CountUsed(&w_), 0);
    EXPECT_EQ(StepRpt_FindFree(&w_), 1);
    StepRpt_AddOffset(&w_, 7, 70, 0);
    StepRpt_AddOffset(&w_, 250, 1, 1);
    StepRpt_PutAll(&w_, &saved);
    EXPECT_EQ(StepRpt_CountUsed(&w_), 3);
    EXPECT_EQ(StepRpt_CountOffsets(&w_, 3), 1);
    EXPECT_EQ(StepRpt_CountOffsets(&w_, 200), 2);
    EXPECT_EQ(StepRpt_CountOffsets(&w_, 255), 1);
    EXPECT_EQ(StepRpt_IsUsed(&w_, 0), 1);
    EXPECT_EQ(StepRpt_IsUsed(&w_, 7), 0);
    EXPECT_EQ(StepRpt_IsUsed(&w_, 250), 0);
    int32_t dx = 0, dy = 0;
    ASSERT_EQ(StepRpt_GetOffset(&w_, 200, &dx, &dy, 1), 1);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, 4);
    // Put back twice: the second finds nothing saved and leaves an empty table.
    StepRpt_TakeAll(&w_, &saved);
    StepRpt_PutAll(&w_, &saved);
    EXPECT_EQ(StepRpt_CountUsed(&w_), 3);
    StepRpt_PutAll(&w_, &saved);
    EXPECT_EQ(StepRpt_CountUsed(&w_), 0);
}

// The table belongs to the design: an index used in one workspace is still free in another.
TEST_F(StepRptTest, EachWorkspaceHasATableOfItsOwn)
{
    Workspace other{};
    other.stepRepeat = StepRpt_NewTable();
    ASSERT_NE(StepRpt_AddOffset(&w_, 1, 10, 0), nullptr);
    EXPECT_EQ(StepRpt_FindFree(&other), 1);
    EXPECT_EQ(StepRpt_CountUsed(&other), 0);
    EXPECT_EQ(StepRpt_CountUsed(&w_), 1);
    StepRpt_FreeTable(other.stepRepeat);
}

// A walk of an index by its offsets takes every one in order, also after the list moved to
// another index, and an offset of the index it left ends a walk there.
TEST_F(StepRptTest, WalkByOffsetsFollowsAMovedList)
{
    for (int32_t i = 1; i <= 3; ++i)
        StepRpt_AddOffset(&w_, 8, i, 0);
    StepRpt_Move(&w_, 8, 9);
    std::vector<int32_t> seen;
    int32_t dx = 0, dy = 0;
    for (const StepRptOffset* o = StepRpt_NextOffset(&w_, 9, &dx, &dy, nullptr); o;
         o = StepRpt_NextOffset(&w_, 9, &dx, &dy, o))
        seen.push_back(dx);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    StepRpt_AddOffset(&w_, 8, 7, 0);
    const StepRptOffset* left = StepRpt_NextOffset(&w_, 8, &dx, &dy, nullptr);
    EXPECT_EQ(StepRpt_NextOffset(&w_, 9, &dx, &dy, left), nullptr) << "an offset of another index";
    EXPECT_EQ(StepRpt_NextOffset(&w_, 8, &dx, &dy, left), nullptr) << "the last of its own";
}

} // namespace
