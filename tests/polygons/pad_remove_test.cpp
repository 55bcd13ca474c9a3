// Duplicate flashes: the same aperture within the tolerance on one layer is deleted (the later in
// the layer's order), with undo; another aperture, another layer or a step beyond the tolerance
// keeps both.
#include <string>

#include "model/design_data.h"
#include "model/design_test_fixture.h"
#include "model/net.h"
#include "model/net_node.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "polygons/pad_remove.h"

namespace {

class PadRemoveTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        layer_ = Layer_AppendNew(Layer_CurrentList(w_));
        other_ = Layer_AppendNew(Layer_CurrentList(w_));
        baseline_ = PadRem_RemoveDuplicateFlashes(w_, 0, 1); // whatever the fixture holds
        Undo_EndStep(w_);
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Ui_Shutdown();
        DesignTest::TearDown();
    }
    NetNode* flash(Layer* layer, int32_t x, int32_t y, int32_t aperture, Net* net = nullptr)
    {
        SList* list = net ? net->nodes : Dsn_Of(w_)->freeNodes;
        return Node_Create(w_, list, x, y, layer, aperture, net, 1);
    }
    Layer* layer_ = nullptr;
    Layer* other_ = nullptr;
    int baseline_ = 0;
};

struct DupCase {
    const char* name;
    int32_t dx, dy;
    int32_t secondAperture;
    bool otherLayer;
    int32_t tolerance;
    int removed;
};

class PadRemoveCases : public PadRemoveTest, public testing::WithParamInterface<DupCase> {};

TEST_P(PadRemoveCases, DuplicatesWithinTheToleranceGo)
{
    const DupCase& c = GetParam();
    NetNode* first = flash(layer_, 500000, 700000, 3);
    flash(c.otherLayer ? other_ : layer_, 500000 + c.dx, 700000 + c.dy, c.secondAperture);
    EXPECT_EQ(PadRem_RemoveDuplicateFlashes(w_, c.tolerance, 1), c.removed);
    EXPECT_EQ(Node_LastLive(Dsn_Of(w_)->freeNodes) == first, c.removed == 1) << "the earlier flash stays";
}

INSTANTIATE_TEST_SUITE_P(Flashes, PadRemoveCases,
    testing::Values(
        //     name                    dx    dy    ap  other  tol  removed
        DupCase{"SameApertureSamePlace", 0,    0,    3, false, 0,   1},
        DupCase{"OtherAperture",         0,    0,    4, false, 0,   0},
        DupCase{"OtherLayer",            0,    0,    3, true,  0,   0},
        DupCase{"OneUnitApartExact",     1,    0,    3, false, 0,   0},
        DupCase{"OnTheToleranceBound",   100, -100,  3, false, 100, 1},
        DupCase{"BeyondTheTolerance",    0,    101,  3, false, 100, 0},
        DupCase{"NegativeToleranceIsZero", 0,  0,    3, false, -5,  1}),
    [](const testing::TestParamInfo<DupCase>& info) { return std::string(info.param.name); });

// A net's duplicate leaves the net's node list and its layer's references; undo brings it back.
TEST_F(PadRemoveTest, NetDuplicateIsDeletedWithUndo)
{
    Net* net = Dsn_Of(w_)->nets.head;
    ASSERT_NE(net, nullptr);
    flash(layer_, 0, 0, 5, net);
    flash(layer_, 0, 0, 5, net);
    flash(layer_, 0, 0, 5); // a free twin of the net's flash
    roundTrip([&] { EXPECT_EQ(PadRem_RemoveDuplicateFlashes(w_, 0, 1), 2); });
}

TEST_F(PadRemoveTest, UnlessQuietABoxTellsTheCount)
{
    EXPECT_EQ(baseline_, 0) << "the fixture design has no duplicates";
    flash(layer_, 0, 0, 5);
    flash(layer_, 0, 0, 5);
    flash(layer_, 0, 0, 5);
    EXPECT_EQ(PadRem_RemoveDuplicateFlashes(w_, 0, 0), 2);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "[Remove Redundant Pads] 2 redundant pads were removed; 0 lines were written to padremov.err.");
}

} // namespace
