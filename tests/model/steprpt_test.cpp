// The step-and-repeat table.
#include <gtest/gtest.h>

#include "core/mem_alloc.h"
#include "model/steprpt.h"

namespace {

class StepRptTest : public testing::Test {
protected:
    void SetUp() override
    {
        StepRpt_FreeAll();
        before_ = Mem_DataTotal();
    }
    void TearDown() override
    {
        StepRpt_FreeAll();
        EXPECT_EQ(Mem_DataTotal(), before_);
    }
    int before_ = 0;
};

TEST_F(StepRptTest, FreeIndexesAfterUsedOnes)
{
    StepRpt_AddOffset(nullptr, 1, 10, 0);
    StepRpt_AddOffset(nullptr, 2, 20, 0);
    EXPECT_EQ(StepRpt_FindFree(), 3);
    EXPECT_EQ(StepRpt_FindFreeAfter(2), 3);
    EXPECT_EQ(StepRpt_FindFreeAfter(-4), 3);
    EXPECT_EQ(StepRpt_FindFreeAfter(254), 255);
    EXPECT_EQ(StepRpt_CountUsed(), 2);
}

TEST_F(StepRptTest, FullTableIsNotTheValidIndex255)
{
    for (int index = 1; index <= 254; ++index)
        StepRpt_AddOffset(nullptr, index, index, 0);
    EXPECT_EQ(StepRpt_FindFree(), 255) << "255 is free and is a valid index";
    StepRpt_AddOffset(nullptr, 255, 1, 1);
    EXPECT_EQ(StepRpt_FindFree(), kStepRptFull);
    EXPECT_EQ(StepRpt_FindFreeAfter(100), kStepRptFull);
    EXPECT_NE(kStepRptFull, 255);
}

TEST_F(StepRptTest, OffsetsKeepFileOrderPerIndex)
{
    StepRpt_AddOffset(nullptr, 4, 1, 0);
    StepRpt_AddOffset(nullptr, 4, 2, 0);
    StepRpt_AddOffset(nullptr, 4, 3, 0);
    StepRpt_AddOffset(nullptr, 2, 9, 9);
    EXPECT_EQ(StepRpt_CountOffsets(4), 3);
    EXPECT_EQ(StepRpt_CountOffsets(2), 1);
    int32_t dx = 0, dy = 0;
    ASSERT_EQ(StepRpt_GetOffset(4, &dx, &dy, 2), 1);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(StepRpt_GetOffset(4, &dx, &dy, 3), 0);
    const StepRptOffset* other = StepRpt_NextOffset(2, &dx, &dy, nullptr);
    EXPECT_EQ(StepRpt_NextOffset(4, &dx, &dy, other), nullptr) << "an offset of another index";
    EXPECT_EQ(StepRpt_AddOffset(nullptr, 256, 0, 0), nullptr);
    EXPECT_EQ(StepRpt_CountOffsets(0), 0);
}

TEST_F(StepRptTest, MovingOntoAUsedIndexChangesNothing)
{
    StepRpt_AddOffset(nullptr, 5, 1, 0);
    StepRpt_AddOffset(nullptr, 6, 2, 0);
    StepRpt_Move(5, 6);
    EXPECT_EQ(StepRpt_CountOffsets(5), 1);
    StepRpt_Move(5, 7);
    EXPECT_EQ(StepRpt_CountOffsets(5), 0);
    EXPECT_EQ(StepRpt_CountOffsets(7), 1);
    StepRpt_Move(7, 0);
    EXPECT_EQ(StepRpt_CountOffsets(7), 1) << "index 0 is never a target";
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(StepRpt_AddOffset(nullptr, 9, 1, 1), nullptr);
    Mem_FailAllocationAfter(0);
    EXPECT_EQ(StepRpt_IsUsed(9), 0);
}

} // namespace
