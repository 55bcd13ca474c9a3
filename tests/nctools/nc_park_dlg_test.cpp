// Set Park Locations: the dialog shows the current mode's set, OK issues the operation of each
// pair that changed (and only those), a bad entry keeps the dialog with the stored value back,
// and the operations replayed set the same positions.
#include "nc_tools_fixture.h"

#include "dispatch/cmd_command.h"
#include "model/design_data.h"

namespace {

constexpr int kParkOk = 1013, kParkCancel = 1014;

class NcParkDlgTest : public NcToolsTest {};

TEST_F(NcParkDlgTest, OkIssuesTheChangedPairsOnly)
{
    Nc_RegisterStateOps();
    Dsn_Of(w_)->park[0][2] = GeomPoint {127000, 0}; // mill start at 10 mil
    const int answer = UiResponder_AnswerDialog("MACHINE_PARK_DLG");
    UiResponder_SetText(answer, 1003, "1");   // drill end x: 1 in the user unit
    UiResponder_SetText(answer, 1004, "2");
    UiResponder_Press(answer, kParkOk);
    EXPECT_EQ(Cmd_Start(w_, 1258), 1);
    const std::vector<std::string> ops = opsNumbered(10865);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(RecordedOps().size(), 1u) << "the unchanged pairs issue nothing";
    const GeomPoint end = NcEd_GetParkPosition(w_, 0, 1);
    EXPECT_NE(end.x, 0);
    EXPECT_EQ(end.y, 2 * end.x);
    EXPECT_EQ(NcEd_GetParkPosition(w_, 0, 2).x, 127000) << "shown and read back unchanged";

    RecordedOps().clear();
    const int again = UiResponder_AnswerDialog("MACHINE_PARK_DLG");
    UiResponder_SetText(again, 1006, "3"); // mill start y alone
    UiResponder_Press(again, kParkOk);
    EXPECT_EQ(Cmd_Start(w_, 1258), 1);
    EXPECT_EQ(opsNumbered(10866).size(), 1u) << "a pair with one changed value is issued";
    EXPECT_EQ(NcEd_GetParkPosition(w_, 0, 2).x, 127000);

    Dsn_Of(w_)->park[0][1] = GeomPoint {0, 0};
    Cmd_RunOp(w_, 10865, end.x, end.y, 0, 0, 0, nullptr);
    EXPECT_EQ(NcEd_GetParkPosition(w_, 0, 1).y, end.y) << "the replayed operation sets the same point";
}

TEST_F(NcParkDlgTest, ABadEntryKeepsTheDialogAndCancelChangesNothing)
{
    Nc_RegisterStateOps();
    const int answer = UiResponder_AnswerDialog("MACHINE_PARK_DLG");
    UiResponder_SetText(answer, 1005, "abc");
    UiResponder_Press(answer, kParkOk);
    UiResponder_Press(answer, kParkCancel);
    EXPECT_EQ(Cmd_Start(w_, 1258), 0);
    EXPECT_TRUE(RecordedOps().empty());
    EXPECT_EQ(NcEd_GetParkPosition(w_, 0, 2).x, 0);
}

} // namespace
