// Sort Drill Hits and Sort Mill Paths: the dialog records the first/last switch, the settings and
// the sort, and replaying those operations without the dialog sorts alike; without an NC layer the
// mill sort warns and changes nothing; the sort answers without drill data and without a message.
#include "nc_tools_fixture.h"

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "ncdata/nc_sort.h"

namespace {

// Runs the drill and mill sorts two ways: Cmd_Start, which opens the dialog when the workspace is
// interactive, and Cmd_RunOp, which replays single operations without one. Each result is judged
// by the order of the layer's element list afterwards. The settings operations 10146 and 10093 go
// before the sort operation 10092, whose own values do not carry the scheme or the width.
constexpr int kSortScanYRadio = 1001, kSortOkButton = 1998;

class NcSortCommandTest : public NcToolsTest {
protected:
    // Replaces the layer's elements, so a second call restores the same unsorted start. Tools
    // alternate 1, 2, 1, 2 and each element has one hit: i = 0 gives tool 1 at 900000,20000 and i
    // = 1 gives tool 2 at -300000,-700000.
    void fill()
    {
        Nc_FreeElementList(w_, layer_, &layer_->ncElements);
        layer_->ncElements = Node_NewList();
        const int32_t xs[] = {900000, -300000, 50000, 400000, -700000, 20000};
        for (int i = 0; i < 6; ++i) {
            NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 1 + i % 2, 0));
            Nc_AddPoint(e, kNcHit, xs[i], xs[5 - i]);
        }
    }
    // Follows list order in both elements and points, so a change of either order changes the
    // text.
    std::string order() const
    {
        std::string out;
        for (const NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
                out += "T" + std::to_string(e->tool) + ":" + std::to_string(p->x) + "," + std::to_string(p->y) + " ";
        return out;
    }
};

TEST_F(NcSortCommandTest, DialogPathAndMacroReplaySortAlike)
{
    addTool(table_, 1, kNcTypeDrill, 10000);
    addTool(table_, 2, kNcTypeDrill, 20000);
    fill();
    const std::string unsorted = order();
    w_->interactive = 1;
    const int answer = UiResponder_AnswerDialog("DRILL_SORT_DLG");
    UiResponder_Press(answer, kSortScanYRadio);
    UiResponder_Press(answer, kSortOkButton);
    Cmd_Start(w_, 1231);
    // Radio 1001 is recorded as scheme 1, and the untouched width is 635000, which is 50 mils at
    // 12700 units each.
    const std::vector<std::string> expected {"10146 0 0 0 0 0", "10093 1 0 635000 3 0", "10092 0 0 0 0 0"};
    ASSERT_EQ(RecordedOps(), expected);
    const std::string sorted = order();
    EXPECT_NE(sorted, unsorted);
    EXPECT_EQ(sorted.rfind("T1:", 0), 0u) << "tool 1 first, in table order";

    fill();
    w_->interactive = 0;
    Cmd_RunOp(w_, 10146, 0, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w_, 10093, 1, 0, 635000, 3, 0, nullptr);
    EXPECT_EQ(Cmd_RunOp(w_, 10092, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(order(), sorted) << "the replayed macro sorts as the dialog did";
}

TEST_F(NcSortCommandTest, FirstLastReplaySortsBetweenTheTwoHits)
{
    addTool(table_, 1, kNcTypeDrill, 10000);
    NcElement* e = addElement(kNcPlatedDrill, 1, 0);
    for (int32_t x : {10000, 20000, 30000, 40000})
        Nc_AddPoint(e, kNcHit, x, 0);
    w_->interactive = 0;
    Cmd_RunOp(w_, 10146, 1, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w_, 10093, 2, 0, 0, 3, 0, nullptr);
    // The first hit is given as 30000,0 and the last as 10000,0. Those two take the ends of the
    // path, and 20000 and 40000 are ordered between them.
    EXPECT_EQ(Cmd_RunOp(w_, 10092, 30000, 0, 10000, 0, 0, nullptr), 1);
    EXPECT_EQ(order(), "T1:30000,0 T1:20000,0 T1:40000,0 T1:10000,0 ");
    EXPECT_EQ(Nc_State(w_)->currentTool, 1);
    const std::string sorted = order();
    EXPECT_EQ(Cmd_RunOp(w_, 10092, 5000000, 0, 40000, 0, 0, nullptr), 1) << "no hit near the first position: no tool";
    EXPECT_EQ(order(), sorted) << "nothing sorted";
    // Turns the first/last switch off again, since the operation sets state that outlives a single
    // sort.
    Cmd_RunOp(w_, 10146, 0, 0, 0, 0, 0, nullptr);
}

TEST_F(NcSortCommandTest, SortsWithoutDrillDataOrNcLayerChangeNothing)
{
    addTool(table_, 1, kNcTypeMill, 10000);
    NcElement* far = addElement(kNcMillPath, 1, 0);
    Nc_AddPoint(far, kNcPoint, 900000, 0);
    NcElement* near = addElement(kNcMillPath, 1, 0);
    Nc_AddPoint(near, kNcPoint, 1000, 0);
    w_->interactive = 0;
    EXPECT_EQ(Cmd_RunOp(w_, 10092, 0, 0, 0, 0, 0, nullptr), 1) << "no drill data: nothing, and no failure";
    EXPECT_EQ(Nc_FirstElement(layer_->ncElements), far);
    Layer* copper = Layer_GetOrCreate(w_->layers, 0);
    // The mill sort works on the drawing layer, so changing that layer alone decides between the
    // warning and a sort.
    w_->drawAttr->layer = copper;
    Cmd_Start(w_, 1232);
    EXPECT_EQ(Nc_FirstElement(layer_->ncElements), far) << "not an NC layer: warned, unchanged";
    ASSERT_FALSE(UiResponder_Boxes().empty());
    w_->drawAttr->layer = layer_;
    Cmd_Start(w_, 1232);
    EXPECT_EQ(Nc_FirstElement(layer_->ncElements), near) << "the nearer entry from the mill start park position";
}

} // namespace
