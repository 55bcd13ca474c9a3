// The Step and Repeat Image Order dialog: OK records only what changed, the switch before the
// pattern; Cancel and an unanswered dialog record nothing.
#include "nc_tools_fixture.h"

#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "nctools/nc_tools.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

constexpr int kFirstPattern = 1001, kUseSr = 1012, kOk = 1998, kCancel = 1999;

class NcSrOrderDlgTest : public NcToolsTest {};

TEST_F(NcSrOrderDlgTest, OkRecordsWhatChanged)
{
    w_->settings->ncStepRepeat[0] = 1;
    w_->settings->ncStepRepeat[1] = 1;
    struct Case {
        int pattern; // radio to press, -1 none
        int use;     // check box state to set, -1 untouched
        std::vector<std::string> ops;
    };
    const Case cases[] = {
        {-1, -1, {}},                                        // nothing changed: nothing recorded
        {1, 1, {}},                                          // the same choices again
        {-1, 0, {"10798 0 0 0 0 0"}},                       // the switch alone
        {4, -1, {"10797 4 0 0 0 0"}},                       // the pattern alone
        {7, 0, {"10798 0 0 0 0 0", "10797 7 0 0 0 0"}},     // both: the switch first
    };
    for (const Case& c : cases) {
        RecordedOps().clear();
        const int answer = UiResponder_AnswerDialog("NC_SR_ORD_DLG");
        if (c.pattern >= 0)
            UiResponder_Press(answer, kFirstPattern + c.pattern);
        if (c.use >= 0)
            UiResponder_SetCheck(answer, kUseSr, c.use);
        UiResponder_Press(answer, kOk);
        EXPECT_EQ(NcTools_SrOrderCommand(w_), 1);
        EXPECT_EQ(RecordedOps(), c.ops) << c.pattern << " " << c.use;
    }
}

TEST_F(NcSrOrderDlgTest, CancelAndEnterChangeNothing)
{
    w_->settings->ncStepRepeat[0] = 1;
    const int answer = UiResponder_AnswerDialog("NC_SR_ORD_DLG");
    UiResponder_Press(answer, kFirstPattern + 5);
    UiResponder_Press(answer, kIdOk); // Enter moves the focus on
    UiResponder_Press(answer, kCancel);
    EXPECT_EQ(NcTools_SrOrderCommand(w_), 0);
    UiResponder_AnswerDialog("NC_SR_ORD_DLG"); // unanswered: its default is Enter, then Cancel
    EXPECT_EQ(NcTools_SrOrderCommand(w_), 0);
    EXPECT_TRUE(RecordedOps().empty());
    EXPECT_EQ(w_->settings->ncStepRepeat[0], 1);
}

} // namespace
