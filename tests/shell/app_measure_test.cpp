// Info > Measure driven by macros, as a recorded session replays it: Point-Point's read-out of two
// points and Object-Object's clearance between two picked lines, each ended by the macro.
#include <string>

#include "picking/inp_services.h"
#include "shell/app_macro_fixture.h"
#include "picking/meas_cmd.h"
#include "picking/sel_list.h"

namespace {

// The box as it was last shown open: the macro ends the command, which closes it.
MeasInfoBox g_shown;

void providePresenter()
{
    InpServices& h = Inp_Services();
    h.measShowInfoBox = [](Workspace*, const MeasInfoBox* box) {
        if (box->open)
            g_shown = *box;
    };
}

class MeasureMacro : public MacroDesignTest {
protected:
    void registerCommands() override
    {
        Meas_RegisterCommands();
        saved_ = Inp_Services().save();
        providePresenter();
        g_shown = MeasInfoBox{};
    }
    void SetUp() override
    {
        MacroDesignTest::SetUp();
        w_->settings->precision = 10;
    }
    void TearDown() override
    {
        Inp_Services().restore(saved_);
        MacroDesignTest::TearDown();
    }
    std::string value(int line) const { return g_shown.value[line]; }
    SvcTable::Saved saved_;
};

TEST_F(MeasureMacro, PointPointReadsTheTwoPoints)
{
    play("points.mac", "setunit@ 2\r\ninfo_measure_pt@\r\naxy@ 0.0000,0.0000\r\naxy@ 0.0300,0.0400\r\nend@\r\n");
    EXPECT_EQ(value(1), "0.0300:0.0400");
    EXPECT_EQ(value(4), "0.0500");
    EXPECT_EQ(value(5), "53.13");
    EXPECT_EQ(w_->command->commandId, 0);
    EXPECT_FALSE(Meas_InfoBox(w_)->open);
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
}

// Two lines 0.05 inch apart, each 0.01 inch wide: 0.04 inch between their edges.
TEST_F(MeasureMacro, ObjectObjectMeasuresTheClearanceOfTwoLines)
{
    line(0);
    line(kInch / 20);
    play("objects.mac", "setunit@ 2\r\ninfo_measure_obj@\r\naxy@ 0.0500,0.0000\r\naxy@ 0.0500,0.0500\r\nend@\r\n");
    MeasResult r = Meas_LastResult(w_);
    EXPECT_EQ(r.measured, 1);
    EXPECT_EQ(r.clearance, kInch / 25);
    EXPECT_EQ(value(4), "0.0400");
    // On the two edges facing each other (parallel lines: any pair across the gap).
    EXPECT_EQ(value(0).substr(value(0).find(':')), ":0.0050");
    EXPECT_EQ(value(1).substr(value(1).find(':')), ":0.0450");
    EXPECT_EQ(value(2), "0.0000");
    EXPECT_EQ(value(3), "0.0400");
    EXPECT_EQ(w_->command->commandId, 0);
    EXPECT_FALSE(Meas_InfoBox(w_)->open);
    EXPECT_TRUE(SelList_IsEmpty(w_->view->selections[w_->editorMode & 7]));
}

} // namespace
