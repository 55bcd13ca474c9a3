// The machine format statements: a macro chooses the format a later import reads with.
#include "app/dispatch/cmd_registry.h"
#include "gbr_test_env.h"
#include "gerber/gbr_import.h"
#include "model/machine_format.h"

namespace {

class GbrFormatOps : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Gbr_RegisterFormatOps();
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        GbrDesignTest::TearDown();
    }
    int run(int32_t op, int32_t a1, int32_t a2, int32_t a3 = 0)
    {
        return Cmd_DispatchOp(w, op, a1, a2, a3, 0, 0, nullptr);
    }
};

TEST_F(GbrFormatOps, StatementsSetTheSlotAndRefuseValuesOutOfRange)
{
    WsSettings* s = w->settings;
    EXPECT_EQ(run(10187, kMachinePhotoplotter, kPlotRs274D), 1);
    EXPECT_EQ(s->machineType[kMachinePhotoplotter], kPlotRs274D);
    EXPECT_EQ(run(10184, kMachinePhotoplotter, 1), 1);
    EXPECT_EQ(s->machineUnit[kMachinePhotoplotter], 1);
    EXPECT_EQ(run(10188, kMachinePhotoplotter, 3, 5), 1);
    EXPECT_EQ(s->machineIntDigits[kMachinePhotoplotter], 3);
    EXPECT_EQ(s->machineDecDigits[kMachinePhotoplotter], 5);
    EXPECT_EQ(run(10185, kMachinePhotoplotter, 2), 1);
    EXPECT_EQ(s->machineZeros[kMachinePhotoplotter], 2);
    EXPECT_EQ(run(10186, kMachinePhotoplotter, 1), 1);
    EXPECT_EQ(s->machineMode[kMachinePhotoplotter], 1);
    // Refused: a slot beyond the three, units 2, digits 10; nothing changes.
    EXPECT_EQ(run(10184, 3, 0), 0);
    EXPECT_EQ(run(10184, kMachinePhotoplotter, 2), 0);
    EXPECT_EQ(s->machineUnit[kMachinePhotoplotter], 1);
    EXPECT_EQ(run(10188, kMachinePhotoplotter, 10, 2), 0);
    EXPECT_EQ(s->machineIntDigits[kMachinePhotoplotter], 3);
}

} // namespace
