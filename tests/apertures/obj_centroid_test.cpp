// The centroid layer: one target flash at the centre of every placed component, and more at the
// step-and-repeat images when asked.
#include "ap_test_env.h"
#include "apertures/dcode_plain.h"
#include "apertures/obj_centroid.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/steprpt.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

int countOn(const SList* nodes, const Layer* layer)
{
    int n = 0;
    for (NetNode* node = Node_FirstOnLayer(nodes, layer); node; node = Node_NextOnLayer(node, layer))
        ++n;
    return n;
}

int componentCount(Workspace* w)
{
    int n = 0;
    for (PlacedComp* c = w->design->comps.head; c; c = c->next)
        ++n;
    return n;
}

class CentroidTest : public ApDesignTest {};

TEST_F(CentroidTest, EveryComponentGetsATargetAtTheCentreOfItsExtents)
{
    f.w->command->busy = 1; // no message box
    Layer* layer = Ap_CreateCentroidLayer(f.w, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(Layer_GetType(layer), 4);
    EXPECT_STREQ(Layer_GetName(layer), "Centroids");
    EXPECT_EQ(Layer_GetState(layer), 0);
    SList* nodes = Node_DesignList(f.w);
    EXPECT_EQ(countOn(nodes, layer), componentCount(f.w));
    NetNode* first = Node_FirstOnLayer(nodes, layer);
    ASSERT_NE(first, nullptr);
    Box box {};
    Comp_Extents(&box, f.w, f.w->design->comps.head);
    EXPECT_EQ(first->x, (box.xmin + box.xmax) / 2);
    EXPECT_EQ(first->y, (box.ymin + box.ymax) / 2);
    const Aperture* target = Dcode_GetAperture(table, first->aperture);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetType(), 4);
    EXPECT_EQ(target->GetSizeX(), kCentroidTargetSize);
    for (PlacedComp* c = f.w->design->comps.head; c; c = c->next)
        EXPECT_EQ(c->mark & 0x80, 0) << "marks are cleared afterwards";
}

// A component whose step-and-repeat index has three offsets gets four flashes with the flag set,
// one without it; a second run reuses the same target D-code.
TEST_F(CentroidTest, StepAndRepeatImagesAreFlashedOnlyWhenAsked)
{
    f.w->command->busy = 1;
    for (PlacedComp* other = f.w->design->comps.head; other; other = other->next)
        Comp_SetStepRepeat(other, 0);
    PlacedComp* c = f.w->design->comps.head;
    int index = StepRpt_FindFree(f.w);
    for (int k = 1; k <= 3; ++k)
        ASSERT_NE(StepRpt_AddOffset(f.w, index, 1000000 * k, 0), nullptr);
    Comp_SetStepRepeat(c, index);
    int components = componentCount(f.w);
    Layer* plain = Ap_CreateCentroidLayer(f.w, 0);
    Layer* repeated = Ap_CreateCentroidLayer(f.w, 1);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(countOn(Node_DesignList(f.w), plain), components);
    EXPECT_EQ(countOn(Node_DesignList(f.w), repeated), components + 3);
    EXPECT_EQ(Node_FirstOnLayer(Node_DesignList(f.w), plain)->aperture,
              Node_FirstOnLayer(Node_DesignList(f.w), repeated)->aperture);
}

TEST_F(CentroidTest, OperationShowsTheResultUnlessACommandIsBusy)
{
    UiResponder_Clear();
    f.w->command->busy = 0;
    int before = UiResponder_DefaultCount();
    EXPECT_EQ(Cmd_DispatchOp(f.w, 10623, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(UiResponder_DefaultCount(), before + 1) << "the information box was shown";
}

} // namespace
