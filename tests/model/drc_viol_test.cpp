// The DRC violation list: a later check of the same window and layers deletes what it would find
// again, an outline violation goes with any outline check of its layer, the delete-all switch
// leaves the window deletion to the run, a deleted net's name is replaced, and the box of a
// one-object violation is its object's.
#include <string>

#include "core/msg_catalog.h"
#include "design_test_fixture.h"
#include "model/drc_data.h"
#include "model/drc_viol.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/list.h"
#include "model/net_node.h"

namespace {

// Creates violations by hand and checks which of them a later check, a deleted net or a delete-all
// removes or changes. The objects of a violation are copies kept in the item and node lists of the
// DRC settings, and they go when their violation is deleted. The tests therefore make a new object
// for each violation they create, and TearDown clears the violations before the design is
// destroyed.
class DrcViolTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        s_ = DrcData_Settings(w_);
        // The list may not exist yet, and item() needs one to put its rectangles in.
        if (!s_->items)
            s_->items = Node_NewList();
    }
    void TearDown() override
    {
        DrcData_ClearViolations(w_);
        DesignTest::TearDown();
    }
    DrcErrObject item(Layer* layer, int32_t x, int32_t y, const char* net = "")
    {
        DrawAttr attr{};
        attr.layer = layer;
        DrcErrObject o;
        o.type = kDrcObjItem;
        o.layer = layer->number;
        // Each call adds a new square of 100 by 100 units, so x = 200 spans 200 to 300.
        o.item = Item_NewRect(s_->items, x, y, x + 100, y + 100, &attr);
        o.text = net;
        return o;
    }
    DrcSettings* s_ = nullptr;
};

TEST_F(DrcViolTest, AWindowCheckDeletesWhatItWouldFindAgain)
{
    Layer* a = f_.top;
    Layer* b = f_.bottom;
    // Three candidates for a window from -10 to 1000: the first lies inside with both items, the
    // second has an item at 5000, and the third matches in place and layers but has type 2.
    DrcViol_Create(w_, 4, 0, 10, 5, 0, 0, 0, 0, item(a, 0, 0), item(b, 200, 0));
    DrcViol_Create(w_, 4, 0, 10, 5, 0, 0, 0, 0, item(a, 0, 0), item(b, 5000, 0));
    DrcViol_Create(w_, 2, 0, 10, 5, 0, 0, 0, 0, item(a, 0, 0), item(b, 200, 0));
    DrcViol_DeleteInArea(w_, 4, -10, 1000, 1000, -10, b->number, a->number);
    ASSERT_EQ(s_->violations.size(), 2u) << "layers in either order; one item outside keeps it";
    EXPECT_EQ(s_->violations[0].objects[1].item->box.xmin, 5000);
    EXPECT_EQ(s_->violations[1].type, 2) << "another check type stays";
    s_->deleteAll = 1;
    // Type, window and layers all fit the remaining type 2 violation, so the switch alone keeps
    // it.
    DrcViol_DeleteInArea(w_, 2, -10, 1000, 1000, -10, a->number, b->number);
    EXPECT_EQ(s_->violations.size(), 2u) << "the run deletes everything at its start instead";
}

TEST_F(DrcViolTest, OtherLayersAndPlacesOutsideTheWindowStay)
{
    if (!s_->nodes)
        s_->nodes = Node_NewList();
    DrcErrObject below;
    below.type = kDrcObjNode;
    below.layer = f_.top->number;
    below.node = Node_CreateBare(w_, s_->nodes, 500, -5000, f_.top, 0);
    DrcErrObject inside = below;
    // The second object takes over type and layer but gets a node of its own, because each
    // violation disposes of its copies.
    inside.node = Node_CreateBare(w_, s_->nodes, 500, 500, f_.top, 0);
    DrcViol_Create(w_, 4, 0, 10, 5, 0, 0, 0, 0, item(f_.top, 0, 0), item(f_.bottom, 200, 0));
    DrcViol_DeleteInArea(w_, 4, -10, 1000, 1000, -10, f_.top->number, f_.inner->number);
    EXPECT_EQ(s_->violations.size(), 1u) << "another pair of layers";
    DrcViol_Create(w_, 32, 0, 10, 5, 0, 0, 0, 0, below, DrcErrObject{});
    DrcViol_Create(w_, 32, 0, 10, 5, 0, 0, 0, 0, inside, DrcErrObject{});
    // These violations have one object, so -1 stands in place of a second layer. The node at 500,
    // 500 is deleted; the one at y = -5000 and the item pair remain.
    DrcViol_DeleteInArea(w_, 32, 0, 1000, 1000, 0, f_.top->number, -1);
    ASSERT_EQ(s_->violations.size(), 2u) << "the pad below the window stays";
    EXPECT_EQ(s_->violations[1].objects[0].node->y, -5000);
    Box got{};
    EXPECT_EQ(DrcViol_Extents(w_, s_->violations[1], &got), 0) << "a minimum-pad violation has its pad's box";
}

TEST_F(DrcViolTest, OutlineGoesWithAnyOutlineCheckOfItsLayer)
{
    // The top item lies at 90000, far outside the window of 0 to 10 used below, and still has to
    // go. The bottom one touches the window and stays because of its layer.
    DrcViol_Create(w_, 8, 0, 10, 5, 0, 0, 0, 0, item(f_.top, 90000, 90000), DrcErrObject{});
    DrcViol_Create(w_, 8, 0, 10, 5, 0, 0, 0, 0, item(f_.bottom, 0, 0), DrcErrObject{});
    DrcViol_DeleteInArea(w_, 8, 0, 10, 10, 0, f_.top->number, -1);
    ASSERT_EQ(s_->violations.size(), 1u);
    EXPECT_EQ(s_->violations[0].objects[0].layer, f_.bottom->number);
}

TEST_F(DrcViolTest, DeletedNetNamesThePlaceholder)
{
    DrcViol_Create(w_, 1, 0, 10, 5, 0, 0, 0, 0, item(f_.top, 0, 0, "GND"), item(f_.top, 0, 0));
    DrcViol_OnNetDeleted(w_, "GND");
    // The expected text is read from the message catalog the fixture opened, so the test does not
    // depend on its wording.
    EXPECT_EQ(s_->violations[0].objects[0].text, Msg_GetText(879, 1));
    EXPECT_EQ(s_->violations[0].objects[1].text, "") << "a side without a net keeps none";
}

TEST_F(DrcViolTest, ExtentsAndDeleteAll)
{
    DrcErrObject track = item(f_.top, 0, 0);
    Box want{};
    Item_Extents(&want, w_, track.item);
    DrcViolation* v = DrcViol_Create(w_, 16, 0, 10, 5, 0, 0, 0, 0, track, DrcErrObject{});
    Box got{};
    ASSERT_EQ(DrcViol_Extents(w_, *v, &got), 0);
    EXPECT_EQ(got.xmin, want.xmin);
    EXPECT_EQ(got.ymax, want.ymax);
    // This violation is never added to the list, so it can borrow the object that already belongs
    // to another.
    DrcViolation pair;
    pair.type = 1;
    pair.objects[0] = track;
    EXPECT_EQ(DrcViol_Extents(w_, pair, &got), 1) << "a two-object check needs both";
    pair.type = 7;
    EXPECT_EQ(DrcViol_Extents(w_, pair, &got), 1);
    // The result tells whether there was anything to delete: 1 for the one violation, then 0 for
    // the empty list.
    EXPECT_EQ(DrcViol_DeleteAll(w_), 1);
    EXPECT_EQ(DrcViol_DeleteAll(w_), 0);
    EXPECT_EQ(Item_First(s_->items), nullptr) << "the copies went with their violations";
}

} // namespace
