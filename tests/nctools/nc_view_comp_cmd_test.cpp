// View > With Compensation: each use inverts the switch, the NC state's output-list switch is its
// opposite, and the mill path shows its compensated or its output list accordingly.
#include "nc_tools_fixture.h"

#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"

namespace {

class NcViewCompTest : public NcToolsTest {};

TEST_F(NcViewCompTest, EachUseInvertsTheSwitchAndTheListShown)
{
    NcElement* path = addElement(kNcMillPath, 1, 2);
    path->compPoints = Node_NewList();
    path->outPoints = Node_NewList();
    Ws_SetNcCompView(w_, 1);
    Nc_State(w_)->viewWithComp = 0;
    struct Row {
        int compView, outputList;
        const SList* shown;
    } rows[] = {{0, 1, path->outPoints}, {1, 0, path->compPoints}, {0, 1, path->outPoints}};
    for (const Row& r : rows) {
        Cmd_Start(w_, 1216);
        EXPECT_EQ(Ws_NcCompView(w_), r.compView);
        EXPECT_EQ(Nc_State(w_)->viewWithComp, r.outputList);
        EXPECT_EQ(Nc_GetElementViewPoints(w_, path), r.shown);
    }
    EXPECT_TRUE(RecordedOps().empty()) << "not journaled";
}

} // namespace
