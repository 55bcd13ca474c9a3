// The test point report: per net the vias, pads and pins and how many carry test points, the
// marker on nets not fully tested (never on the totals), and the text the save writes.
#include <gtest/gtest.h>

#include <fstream>

#include "dialogs/dlg_file.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/test_point.h"
#include "model/via.h"
#include "reports/rpt_testpt.h"
#include "rpt_design_fixture.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

// Checks how the test point report counts a net's vias, pads and pins against the test points on
// it. The helpers add bare entries to a net: testPoint adds a point and then sets its object code,
// which decides the category it counts for, and pins appends entries with neither component nor
// pin, since only their number matters here. Tests then compare the saved text, the built report
// or the file saved from the preview.
class RptTestPoints : public RptDesignTest {
protected:
    void testPoint(Net* n, int32_t code)
    {
        TestPoint* t = Tp_Add(w_, n->testPoints, 0, 0);
        t->objCode = code;
    }
    void pins(Net* n, int count)
    {
        for (int i = 0; i < count; ++i)
            List_Append(w_, n->pins, nullptr, nullptr);
    }
    std::string saved()
    {
        TempDir dir;
        const std::string path = dir.file("tp.rpt");
        Cmd_RunOp(w_, 10638, 0, 0, 0, 0, 0, path.c_str());
        return Test_ReadFile(path);
    }
};

// The first number is how many items there are and the second how many are tested. The arrow needs
// both a difference and the flag: 4 and 2 give it with true but not with false, which is the form
// the totals line uses.
TEST(RptTestedText, MarkOnlyWhereTheyDiffer)
{
    EXPECT_EQ(Rpt_TestedText(4, 2, true), "4 - 2<-");
    EXPECT_EQ(Rpt_TestedText(0, 0, true), "0 - 0");
    EXPECT_EQ(Rpt_TestedText(3, 3, true), "3 - 3");
    EXPECT_EQ(Rpt_TestedText(4, 2, false), "4 - 2");
}

TEST_F(RptTestPoints, SavedTextCountsEachCategory)
{
    Net* a = Net_Create(w_, Net_DesignList(w_), "GND");
    pins(a, 4);
    // Codes 1 and 2 both count as tested component pins, so four pins with these two points print
    // as 4 - 2 with the arrow. Code 4 counts for surface pads and code 3 for plated through holes.
    testPoint(a, 1);
    testPoint(a, 2);
    testPoint(a, 7); // no category
    Node_Create(w_, a->nodes, 0, 0, nullptr, 0, a, 1);
    testPoint(a, 4);
    Net* b = Net_Create(w_, Net_DesignList(w_), "A_VERY_LONG_NET_NAME"); // kept to 15 characters
    Pstk_AddVia(w_, b->vias, 0, 0, nullptr, b);
    Pstk_AddVia(w_, b->vias, 10, 0, nullptr, b);
    testPoint(b, 3);
    testPoint(b, 3);
    // The totals add up each column over both nets. Their pins also differ, 4 against 2, yet no
    // arrow follows.
    EXPECT_EQ(saved(), "Test Point Report for board.cam\n" + dateLine() +
                           "Net Name             Plated Through Holes   Surface Pads           Component Pins\n"
                           "========             ====================   ============           ==============\n"
                           "GND                  0 - 0                  1 - 1                  4 - 2<-\n"
                           "A_VERY_LONG_NET      2 - 2                  0 - 0                  0 - 0\n"
                           "========             ====================   ============           ==============\n"
                           "Totals:              2 - 2                  1 - 1                  4 - 2\n");
}

TEST_F(RptTestPoints, NoNetsWritesNothingAndThePreviewWarns)
{
    TempDir dir;
    const std::string path = dir.file("tp.rpt");
    // The save returns 0 and must not leave an empty file behind.
    EXPECT_EQ(Rpt_SaveTestPoints(w_, path.c_str()), 0);
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(Rpt_TestPointDialog(w_), 0);
    // The save says why it wrote nothing, as the preview does.
    ASSERT_EQ(UiResponder_Boxes().size(), 2u);
    for (const std::string& box : UiResponder_Boxes())
        EXPECT_NE(box.find("no nets"), std::string::npos);
}

TEST_F(RptTestPoints, StatusSaysWhetherEveryNetIsTested)
{
    Net* a = Net_Create(w_, Net_DesignList(w_), "GND");
    pins(a, 1);
    testPoint(a, 2);
    TestPointReport r;
    ASSERT_EQ(Rpt_BuildTestPoints(w_, &r), 1);
    EXPECT_TRUE(r.allTested);
    // The new pad has no test point, so the net now has 1 pad with 0 tested and a rebuild of the
    // same report must turn allTested from true to false.
    Node_Create(w_, a->nodes, 0, 0, nullptr, 0, a, 1);
    ASSERT_EQ(Rpt_BuildTestPoints(w_, &r), 1);
    EXPECT_FALSE(r.allTested);
    EXPECT_EQ(r.window.maxTop, -1) << "1 - 13 rows";
}

// Info > Report > Test Point: the preview's Save asks for a file and runs the save operation.
TEST_F(RptTestPoints, MenuCommandSavesFromThePreview)
{
    Net* a = Net_Create(w_, Net_DesignList(w_), "GND");
    // One pin without a test point gives 1 - 0 with the arrow, so the saved line also shows that
    // the marker reaches the file.
    pins(a, 1);
    TempDir dir;
    const std::string path = dir.file("from_dialog.rpt");
    // The answers are queued before the dispatch that opens the dialogs. Button 7002 saves and
    // brings up the chooser, and 7004 closes the preview afterwards; a pending count of 0 shows
    // that both dialogs were really used.
    const int preview = UiResponder_AnswerDialog("REPORT_TESTPT_DLG");
    UiResponder_Press(preview, 7002);
    UiResponder_Press(preview, 7004);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, kFileName, path.c_str());
    UiResponder_Press(chooser, kIdOk);
    w_->command->commandId = 542;
    Cmd_DispatchImmediate(w_, 0, 0);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_NE(Test_ReadFile(path).find("GND                  0 - 0                  0 - 0                  1 - 0<-"),
              std::string::npos);
}

} // namespace
