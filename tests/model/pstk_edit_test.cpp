// The padstack editor's working copy: list lines, Add, Delete, Delete Unused and the commit of OK
// through the padstack operations.
#include <string>

#include "design_test_fixture.h"
#include "dispatch/cmd_registry.h"
#include "model/padstack.h"
#include "model/pstk_edit.h"

namespace {

class PstkEditTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        Pstk_RegisterOps();
        ASSERT_EQ(Pstk_EditBegin(w_), 1);
    }
    void TearDown() override
    {
        Pstk_EditEnd(w_);
        Cmd_ResetHandlers();
        DesignTest::TearDown();
    }
    Padstack* working(int32_t i) { return Pstk_GetByIndex(w_->padstacksB, i); }
    Padstack* real(int32_t i) { return Pstk_GetByIndex(w_->padstacksA, i); }
    std::string line(int32_t i)
    {
        char text[kPstkEditLineSize];
        Pstk_EditListLine(w_, i, text, sizeof text);
        return text;
    }
};

TEST_F(PstkEditTest, ListLinesMarkUsedPadstacks)
{
    EXPECT_EQ(line(1), "* 2: VIA20");
    EXPECT_EQ(line(0), "  1: [Undefined]");
    EXPECT_TRUE(Pstk_EditIsShown(w_, 0, 0)) << "the current one is shown even when empty";
    EXPECT_FALSE(Pstk_EditIsShown(w_, 5, 0));
    EXPECT_EQ(Pstk_EditAdd(w_, 0), 3) << "0 is current, 1 and 2 are used";
}

// Setting a pad in the working copy and cancelling leaves the real padstack unchanged.
TEST_F(PstkEditTest, CancelLeavesTheRealPadstack)
{
    Pstk_SetPad(working(1), f_.top, 12);
    Pstk_EditEnd(w_);
    EXPECT_EQ(Pstk_PadAperture(real(1), f_.top), 10);
}

// OK turns pad, tool and name differences into the operations; the real records follow.
TEST_F(PstkEditTest, CommitRunsTheOperations)
{
    Pstk_SetPad(working(1), f_.top, 12);
    Pstk_SetPad(working(1), f_.inner, -1);
    working(2)->tool1 = 3;
    working(2)->nonPlated = 1;
    real(2)->nonPlated = 1;
    Pstk_SetName(working(1), "VIA-NEW");
    EXPECT_EQ(Pstk_EditCommit(w_, 1), 1);
    EXPECT_EQ(Pstk_PadAperture(real(1), f_.top), 12);
    EXPECT_EQ(Pstk_PadAperture(real(1), f_.inner), -1);
    EXPECT_STREQ(real(1)->name, "VIA-NEW");
    EXPECT_EQ(real(2)->tool1, 3);
    EXPECT_TRUE(Pstk_IsPlated(real(2))) << "operation 10110 marks the padstack plated";
}

TEST_F(PstkEditTest, CommitWithoutDifferencesChangesNothing)
{
    EXPECT_EQ(Pstk_EditCommit(w_, 1), 0);
}

// Deleting a used padstack keeps its line with the star and no pads; an unused one is cleared
// and the current index moves to the next line above.
TEST_F(PstkEditTest, DeleteKeepsUsedLines)
{
    EXPECT_EQ(Pstk_EditDelete(w_, 1, 0), 1);
    EXPECT_FALSE(Pstk_IsEmpty(working(1))) << "not confirmed: nothing changes";
    EXPECT_EQ(Pstk_EditDelete(w_, 1, 1), 1);
    EXPECT_TRUE(Pstk_IsEmpty(working(1)));
    EXPECT_EQ(line(1), "* 2: [Undefined]");
    Pstk_SetPad(working(4), f_.top, 5);
    Pstk_SetPad(working(6), f_.top, 5);
    EXPECT_EQ(Pstk_EditDelete(w_, 4, 0), 6);
    EXPECT_FALSE(Pstk_EditIsShown(w_, 4, 6));
}

TEST_F(PstkEditTest, DeleteUnusedClearsUnusedPadstacksWithPads)
{
    Pstk_SetPad(working(4), f_.top, 5);
    EXPECT_EQ(Pstk_EditDeleteUnused(w_, 4), 1) << "the first used one becomes current";
    EXPECT_TRUE(Pstk_IsEmpty(working(4)));
    EXPECT_FALSE(Pstk_IsEmpty(working(1)));
}

} // namespace
