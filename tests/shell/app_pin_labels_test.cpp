/*
 * Checks the pin labels a workspace keeps and how they become the pins of a part. The tests label
 * a via and a net node that share one point, then read back the count, the stored text, the layer
 * type answer and the pins made. Via and node live in the fixture, so they last as long as the
 * labels set on them in a test, and a part that a test makes is handed to part_ for TearDown to
 * destroy.
 */
#include <string>
#include <vector>

#include "shell/app_pin_labels.h"
#include "app_test_support.h"
#include "model/geom_types.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"

namespace {

class PinLabelTest : public ShellWindowTest {
protected:
    void TearDown() override
    {
        // Destroyed before the base teardown, while w_ is still in use; tests that make no part
        // leave part_ null and skip this.
        if (part_)
            Part_Destroy(w_, part_, 1);
        ShellWindowTest::TearDown();
    }
    std::vector<std::string> pins() const
    {
        std::vector<std::string> out;
        for (const Pin* p = Part_Pins(part_)->first; p; p = p->next)
            out.push_back(std::string(p->name) + " " + std::to_string(p->x) + "," + std::to_string(p->y) + " kind " +
                          std::to_string(p->kind) + " side " + std::to_string(p->side) + " ap " + std::to_string(p->aperture));
        return out;
    }

    // Same coordinates as node_, so position alone cannot tell the two labels apart.
    Via via_ {1000, 2000, 0, 0, 0, nullptr, nullptr, nullptr};
    NetNode node_ {1000, 2000, 4, 0, nullptr, 0, 0, 0, 0, 31, nullptr, nullptr, nullptr};
    PartDef* part_ = nullptr;
};

TEST_F(PinLabelTest, RelabellingTheSameViaKeepsOneLabel)
{
    EXPECT_EQ(PinLbl_Set(w_, kPinLblVia, &via_, nullptr, "1"), 1);
    EXPECT_EQ(PinLbl_Set(w_, kPinLblVia, &via_, nullptr, "A2"), 1);
    EXPECT_EQ(PinLbl_Count(w_), 1);
    EXPECT_STREQ(PinLbl_Find(w_, kPinLblVia, &via_, nullptr)->text, "A2");
}

TEST_F(PinLabelTest, NodeAndViaAtOnePointAreTwoLabels)
{
    PinLbl_Set(w_, kPinLblVia, &via_, nullptr, "1");
    PinLbl_Set(w_, kPinLblNode, &node_, &node_, "2");
    EXPECT_EQ(PinLbl_Count(w_), 2);
    EXPECT_EQ(PinLbl_Find(w_, 5, &via_, nullptr), nullptr) << "other kinds find nothing";
}

TEST_F(PinLabelTest, LongNamesAreCutToSevenCharacters)
{
    PinLbl_Set(w_, kPinLblVia, &via_, nullptr, "ABCDEFGHIJ");
    EXPECT_STREQ(PinLbl_First(w_)->text, "ABCDEFG");
}

TEST_F(PinLabelTest, AllOnLayerType3)
{
    EXPECT_EQ(PinLbl_Count(w_), 0);
    EXPECT_EQ(PinLbl_AllOnLayerType3(w_), 0) << "empty list";
    LayerList* list = Layer_CurrentList(w_);
    Layer* smd = Layer_GetOrCreate(list, 0);
    Layer_SetType(smd, 3);
    // node_ starts with a null layer, so it is put on the type 3 layer before its label is set.
    node_.layer = smd;
    PinLbl_Set(w_, kPinLblNode, &node_, &node_, "1");
    EXPECT_EQ(PinLbl_AllOnLayerType3(w_), 1);
    PinLbl_Set(w_, kPinLblVia, &via_, nullptr, "2");
    EXPECT_EQ(PinLbl_AllOnLayerType3(w_), 0) << "a via label";
}

// Without an origin the first label's location is the origin: its pin lands at (0, 0).
TEST_F(PinLabelTest, MakePinsRelativeToTheFirstLabel)
{
    part_ = Part_New("P1", 0, 0);
    ASSERT_NE(part_, nullptr);
    Layer* top = Layer_GetOrCreate(Layer_CurrentList(w_), 0);
    Layer_SetType(top, 3);
    NetNode pad {1500, 2600, 7, 0, top, 0, 0, 0, 0, 31, nullptr, nullptr, nullptr};
    PinLbl_Set(w_, kPinLblVia, &via_, nullptr, "1");
    PinLbl_Set(w_, kPinLblNode, &pad, &pad, "2");
    GeomPoint origin {};
    EXPECT_EQ(PinLbl_MakePins(w_, part_, &origin, 0), 2);
    EXPECT_EQ(origin.x, 1000);
    EXPECT_EQ(origin.y, 2000);
    // The via is the origin: 1000 - 1000 and 2000 - 2000 give 0,0. The pad gives 1500 - 1000 = 500
    // and 2600 - 2000 = 600, and keeps its aperture 7.
    EXPECT_EQ(pins(), (std::vector<std::string> {"1 0,0 kind 2 side 0 ap -1", "2 500,600 kind 1 side 1 ap 7"}));
}

TEST_F(PinLabelTest, EmptyListMakesNoPinsAndKeepsTheOrigin)
{
    part_ = Part_New("P2", 0, 0);
    // Starts away from zero, so that an origin reset by the call would show.
    GeomPoint origin {5, 6};
    EXPECT_EQ(PinLbl_MakePins(w_, part_, &origin, 0), 0);
    EXPECT_EQ(origin.x, 5);
    EXPECT_TRUE(pins().empty());
}

} // namespace
