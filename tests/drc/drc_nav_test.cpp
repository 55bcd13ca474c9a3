// Browsing the DRC violations: first, next, previous and last visit every violation that takes
// part once, in list order, and wrap round; the browsed type and the shown layers decide which
// take part; zooming, deleting and the current violation following the list as it changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_nav.h"
#include "drc/err_panel_services.h"
#include "journal/undo_journal.h"
#include "model/drc_data.h"
#include "model/drc_viol.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "platform/ui/headless/ui_responder.h"
#include "drc_design_fixture.h"
#include "support/test_paths.h"

namespace {

// Keeps the boxes asked for by the zoom hook, which captures nothing and so cannot reach the
// fixture. SetUp empties it for each test.
std::vector<Box>& zooms()
{
    static std::vector<Box> z;
    return z;
}

class DrcNavTest : public DrcDesignTest {
protected:
    void SetUp() override
    {
        DrcDesignTest::SetUp();
        zooms().clear();
        // Replaces the real zoom and only records its rectangle. The hook gets the lower y before
        // the upper one, while Box holds ymax before ymin, so the fields are set by name.
        ErrPanel_Services().zoomToRect = [](Workspace*, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            zooms().push_back(Box{.xmin = x1, .ymax = y2, .xmax = x2, .ymin = y1});
        };
    }
    void TearDown() override
    {
        ErrPanel_Services().zoomToRect = nullptr;
        DrcDesignTest::TearDown();
    }
    int32_t current() const { return DrcNav_CurrentIndex(w_); }
    // The current index after each step.
    std::vector<int32_t> walk(void (*step)(Workspace*), int times)
    {
        std::vector<int32_t> seen;
        for (int i = 0; i < times; ++i) {
            step(w_);
            seen.push_back(current());
        }
        return seen;
    }
};

TEST_F(DrcNavTest, NextAndPreviousVisitEveryViolationOnceInOrderAndWrap)
{
    for (int i = 0; i < 4; ++i)
        add(4, 1000 * i);
    EXPECT_EQ(current(), -1);
    // With no current violation next begins at the head, and the fifth step wraps from 3 to 0. The
    // walk back therefore starts on 0 and wraps to 3 at once.
    EXPECT_EQ(walk(DrcNav_NextOp, 5), (std::vector<int32_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(walk(DrcNav_PrevOp, 5), (std::vector<int32_t>{3, 2, 1, 0, 3}));
    DrcNav_ClearCurrent(w_);
    EXPECT_EQ(walk(DrcNav_PrevOp, 2), (std::vector<int32_t>{3, 2})) << "previous starts at the tail";
    DrcNav_FirstOp(w_);
    EXPECT_EQ(current(), 0);
    DrcNav_Last(w_);
    EXPECT_EQ(current(), 3);
}

TEST_F(DrcNavTest, TheBrowsedTypeAndTheShownLayersDecideWhichTakePart)
{
    add(4, 0);                        // 0
    add(1, 1000);                     // 1
    add(4, 2000, f_.bottom);          // 2: its first layer will be hidden
    add(1024, 3000, f_.nc, f_.bottom); // 3: drill to pad, its pad layer hidden
    add(4, 4000, f_.top, f_.bottom);  // 4: track to track needs only its first layer
    add(4, 5000);                     // 5
    Layer_SetState(f_.bottom, kLayerHidden);
    Cmd_RunOp(w_, kOpDrcFindType, 4, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(s_->browseType, 4);
    EXPECT_EQ(DrcData_GetMarkerType(w_), 4);
    EXPECT_EQ(current(), 0) << "choosing a type goes to its first violation";
    // From 0 the walk passes over 1 and 3, which have other types, and 2, whose layer is hidden.
    EXPECT_EQ(walk(DrcNav_NextOp, 4), (std::vector<int32_t>{4, 5, 0, 4}));
    // Shown with type 4 are 0, 4 and 5. Counting by type alone adds the hidden 2, and type 0
    // stands for all types, which gives 6.
    EXPECT_EQ(DrcNav_CountShown(w_, 4), 3);
    EXPECT_EQ(DrcNav_CountOfType(w_, 4), 4) << "hidden ones count too";
    EXPECT_EQ(DrcNav_CountOfType(w_, 0), 6);
    EXPECT_FALSE(DrcNav_IsShownOfType(w_, s_->violations[3], 1024));
    Layer_SetState(f_.bottom, kLayerShown);
    EXPECT_TRUE(DrcNav_IsShownOfType(w_, s_->violations[3], 1024));
    EXPECT_FALSE(DrcNav_IsShownOfType(w_, s_->violations[3], 4)) << "another type";
}

TEST_F(DrcNavTest, ChoosingTheBrowsedTypeAgainChangesNothingAndATypeWithoutViolationsSaysSo)
{
    add(4, 0);
    add(4, 1000);
    Cmd_RunOp(w_, kOpDrcFindType, 4, 0, 0, 0, 0, nullptr);
    // Steps off the first violation, so that a second choice of type 4 that started over would
    // show as a move back to 0.
    DrcNav_NextOp(w_);
    ASSERT_EQ(current(), 1);
    Cmd_RunOp(w_, kOpDrcFindType, 4, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(UiResponder_Boxes().empty());
    Cmd_RunOp(w_, kOpDrcFindType, 16, 0, 0, 0, 0, nullptr);
    // The new type is kept even though nothing matches it; only the current violation is lost.
    EXPECT_EQ(current(), -1);
    EXPECT_EQ(s_->browseType, 16);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("Minimum Track"), std::string::npos) << UiResponder_Boxes()[0];
    w_->interactive = 0;
    Cmd_RunOp(w_, kOpDrcFindType, 32, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "no message while a macro runs";
    w_->interactive = 1;
}

TEST_F(DrcNavTest, WithOneViolationTakingPartNextAndPreviousKeepItAndDeleteLeavesNone)
{
    add(1, 0);
    add(4, 1000);
    add(1, 2000);
    DrcNav_SetType(w_, 4);
    DrcNav_FirstOp(w_);
    ASSERT_EQ(current(), 1);
    // Wrapping round the list comes back to the same violation, so a step does not end with none.
    EXPECT_EQ(walk(DrcNav_NextOp, 1), std::vector<int32_t>{1});
    EXPECT_EQ(walk(DrcNav_PrevOp, 1), std::vector<int32_t>{1});
    // No other violation of type 4 is left to move to, and the two of type 1 stay in the list
    // without taking part.
    Cmd_RunOp(w_, kOpDrcDelete, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(current(), -1);
    ASSERT_EQ(s_->violations.size(), 2u);
    EXPECT_EQ(s_->violations[1].type, 1);
}

TEST_F(DrcNavTest, DeleteMovesOnAndTheCurrentFollowsTheList)
{
    for (int i = 0; i < 4; ++i)
        add(4, 1000 * i);
    DrcNav_FirstOp(w_);
    DrcNav_NextOp(w_); // 1
    // Deleting index 1 lets the old 2 slide into its place, so moving on leaves the index at 1.
    // The xmin of 2000 below, from add(4, 1000 * 2), proves which violation it is.
    Cmd_RunOp(w_, kOpDrcDelete, 0, 0, 0, 0, 0, nullptr);
    ASSERT_EQ(s_->violations.size(), 3u);
    EXPECT_EQ(current(), 1) << "the old 2, one place down";
    EXPECT_EQ(s_->violations[1].objects[0].item->box.xmin, 2000);
    // Deletes straight from the list, not through browsing. The current violation stays the same
    // and only its index drops from 1 to 0.
    DrcViol_Delete(w_, 0);
    EXPECT_EQ(current(), 0) << "an earlier violation going moves it down";
    // This time index 0 is the current violation itself. Unlike the delete op, a deletion from the
    // list does not move on, although one violation remains.
    DrcViol_Delete(w_, 0);
    EXPECT_EQ(current(), -1) << "the current one going leaves none";
}

TEST_F(DrcNavTest, HidingTheCurrentViolationsLayerDropsItFromBrowsing)
{
    add(4, 0);
    add(4, 1000, f_.bottom);
    DrcNav_Last(w_);
    ASSERT_EQ(current(), 1);
    DrcNav_ShowCurrent(w_);
    EXPECT_EQ(current(), 1);
    Layer_SetState(f_.bottom, kLayerHidden);
    // Showing the current violation tests again whether it takes part; with its layer hidden it
    // does not, and the current one is cleared.
    DrcNav_ShowCurrent(w_);
    EXPECT_EQ(current(), -1);
}

TEST_F(DrcNavTest, DeleteAllDeletesTheShownViolationsOfTheBrowsedType)
{
    add(4, 0);
    add(1, 1000);
    add(4, 2000, f_.bottom);
    add(4, 3000);
    Layer_SetState(f_.bottom, kLayerHidden);
    DrcNav_SetType(w_, 4);
    DrcNav_FirstOp(w_);
    // Of the four, 0 and 3 go. The second survives by its type and the third by its hidden layer,
    // so those two are checked for below.
    Cmd_RunOp(w_, kOpDrcDeleteAll, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(current(), -1);
    ASSERT_EQ(s_->violations.size(), 2u);
    EXPECT_EQ(s_->violations[0].type, 1);
    EXPECT_EQ(s_->violations[1].objects[0].layer, f_.bottom->number);
}

TEST_F(DrcNavTest, ZoomGrowsTheBoxByHalfItsSizeAndZoomAllByATwentiethOfTheSmallerSide)
{
    add(4, 0);    // items 0..100 and 200..300: box 0..300 x 0..100
    Cmd_RunOp(w_, kOpDrcZoom, 0, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(zooms().empty()) << "nothing without a current violation";
    DrcNav_FirstOp(w_);
    Cmd_RunOp(w_, kOpDrcZoom, 0, 0, 0, 0, 0, nullptr);
    ASSERT_EQ(zooms().size(), 1u);
    // The box is 300 wide and 100 high, so each side moves out by half of that: 0 - 150 and 300 +
    // 150 in x, 0 - 50 and 100 + 50 in y.
    EXPECT_EQ(zooms()[0].xmin, -150);
    EXPECT_EQ(zooms()[0].xmax, 450);
    EXPECT_EQ(zooms()[0].ymin, -50);
    EXPECT_EQ(zooms()[0].ymax, 150);
    // Zooming to all also gives up the current violation.
    DrcNav_ZoomAll(w_);
    EXPECT_EQ(current(), -1);
    ASSERT_EQ(zooms().size(), 2u);
    EXPECT_EQ(zooms()[1].xmin, -150) << "one box: grown as a single zoom";
    EXPECT_EQ(zooms()[1].ymin, -50);
    EXPECT_EQ(zooms()[1].ymax, 150);
    add(4, 2000); // union 0..2300 x 0..100
    DrcNav_ZoomAll(w_);
    ASSERT_EQ(zooms().size(), 3u);
    // The union is 2300 by 100. A twentieth of the smaller side is 5, and that one margin is used
    // on all four sides.
    EXPECT_EQ(zooms()[2].xmin, -5);
    EXPECT_EQ(zooms()[2].xmax, 2305);
    EXPECT_EQ(zooms()[2].ymin, -5);
    EXPECT_EQ(zooms()[2].ymax, 105);
    DrcData_ClearViolations(w_);
    DrcNav_ZoomAll(w_);
    EXPECT_EQ(zooms().size(), 3u) << "no box: no zoom";
}

TEST_F(DrcNavTest, ShowViolationLayersShowsOnlyTheLayersOfTheKindAndTheActiveLayer)
{
    add(4, 0, f_.inner, f_.bottom);
    add(1, 1000, f_.silk, f_.silk);
    // Makes top the active layer. No violation lies on it, so it can only be shown for that
    // reason.
    w_->drawAttr->layer = f_.top;
    DrcNav_ShowViolationLayers(w_, 4);
    // Goes through the whole layer list, so layers without a violation must be hidden too, as must
    // silk, whose violation is of type 1.
    for (const Layer* l = w_->layers->head; l; l = l->next) {
        const bool shown = l == f_.inner || l == f_.bottom || l == f_.top;
        EXPECT_EQ(Layer_GetState(l), shown ? kLayerShown : kLayerHidden) << l->number;
    }
}

} // namespace
