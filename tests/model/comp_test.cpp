// Placed components: lists read from the part, mirror codes, extents and deletion.
#include <string>

#include "design_test_fixture.h"
#include "model/design_data.h"
#include "model/pin.h"

namespace {

// Compares in the order the box literals of these tests use: xmin, ymax, xmax, ymin.
bool sameBox(const Box& a, const Box& b)
{
    return a.xmin == b.xmin && a.ymax == b.ymax && a.xmax == b.xmax && a.ymin == b.ymin;
}

TEST_F(DesignTest, SharedPartComponentsReadTheDefinitionsLists)
{
    EXPECT_STREQ(Comp_GetRefdes(w_, f_.u2), "");
    // Setting a designator has no visible effect while the component reads its lists from the
    // part.
    Comp_SetRefdes(f_.u2, "U9");
    EXPECT_STREQ(Comp_GetRefdes(w_, f_.u2), "");
    EXPECT_EQ(Comp_GetPins(f_.u2), Part_Pins(f_.block));
    EXPECT_EQ(Comp_GetItems(f_.u2), Part_Graphic(f_.block));
    EXPECT_STREQ(Comp_GetRefdes(w_, f_.r1), "R1");
    EXPECT_EQ(Comp_GetPins(f_.r1), f_.r1->pins);
}

TEST_F(DesignTest, SharedNodesUntilRotatedMirroredOrOwned)
{
    EXPECT_EQ(Comp_GetNodes(f_.u2), Part_Nodes(f_.block));
    // Changing the rotation alone switches the answer from the part's list to the component's own.
    // Nothing is copied at that moment.
    f_.u2->rotation = 90.0;
    EXPECT_EQ(Comp_GetNodes(f_.u2), f_.u2->nodes) << "its own, empty until the part's nodes are copied";
    EXPECT_EQ(Node_First(Comp_GetNodes(f_.u2)), nullptr);
    EXPECT_EQ(Comp_GetNodes(f_.u1), f_.u1->nodes);
    EXPECT_EQ(f_.u1->nodes->count, 2);
}

TEST_F(DesignTest, MirrorCodeThreeIsUnmirroredForPinSidesOnly)
{
    const Pin* single = f_.r1->pins->first;
    EXPECT_EQ(Comp_IsTransformed(f_.u1), 1);
    EXPECT_EQ(Comp_IsUnmirroredCode(3), 1);
    EXPECT_EQ(Comp_PinOnPlacedSide(f_.u1, Part_Pins(f_.block)->first), 1) << "a padstack pin of code 3";
    EXPECT_EQ(Comp_PinOnPlacedSide(f_.r2, single), 0) << "a side-0 pin of a mirrored component";
    // Code 3 counts as unmirrored when pin sides are compared, yet here it swaps the layer like
    // any other non-zero code.
    EXPECT_EQ(Pin_GetLayerForSide(w_, f_.u1, single), f_.bottom) << "a non-zero code maps side 0 to type 3";
    EXPECT_EQ(Pin_GetLayerForSide(w_, f_.u2, single), f_.top);
}

TEST_F(DesignTest, ExtentsComeFromOwnPinsOrElseOwnItems)
{
    Box box;
    // This component has no pins or items of its own, and those of its part are not used, so the
    // answer is the box of plus and minus 715000000.
    Comp_Extents(&box, w_, f_.u2);
    EXPECT_TRUE(sameBox(box, Box{-715000000, 715000000, 715000000, -715000000}));
    // Relative to the anchor the pins lie at x -1100 and 900. Mirroring leaves their y of 0 alone,
    // and the quarter turn makes those values the y range, so the box has no width.
    Comp_Extents(&box, w_, f_.r1);
    // R1: pins at (-1000, 0) and (1000, 0) about the anchor (100, 0), mirrored in y, turned by 90.
    EXPECT_TRUE(sameBox(box, Box{100000, 900, 100000, -1100})) << box.xmin << " " << box.ymax << " " << box.xmax
                                                                  << " " << box.ymin;
}

TEST_F(DesignTest, RotatedBoxUsesTwoCornersNearAxesAndFourElsewhere)
{
    const Item* graphic = Item_First(f_.r1->items);
    Box box;
    // Half a thousandth of a degree short of a full turn still counts as lying on an axis.
    f_.u1->rotation = 359.9995;
    ASSERT_EQ(Comp_RotatedBox(w_, f_.u1, graphic, &box), 1);
    EXPECT_EQ(box.xmax - box.xmin, graphic->box.xmax - graphic->box.xmin + 100);
    f_.u1->rotation = 45.0;
    // Two opposite corners are not enough here: turned by 45 degrees, those of a square end up on
    // one axis line and would give a box without area.
    Comp_RotatedBox(w_, f_.u1, graphic, &box);
    EXPECT_GT(box.ymax - box.ymin, 2000) << "a turned box holds all four corners";
    EXPECT_EQ(Comp_RotatedBox(w_, nullptr, graphic, &box), 0);
}

TEST_F(DesignTest, LookupsByDesignatorAndPartName)
{
    CompList* list = Comp_DesignList(w_);
    EXPECT_EQ(Comp_FindByRefdes(w_, list, "r2"), f_.r2);
    // The component that shares its part reads as having an empty designator, so a plain text
    // comparison would match it.
    EXPECT_EQ(Comp_FindByRefdes(w_, list, ""), nullptr) << "empty designators are never found";
    // Two components use this part, and the first one in the list is answered. Unlike designators,
    // part names must match in case.
    EXPECT_EQ(Comp_FindByPartDefName(list, "BLOCK"), f_.u1);
    EXPECT_EQ(Comp_FindByPartDefName(list, "block"), nullptr);
    EXPECT_EQ(Comp_PinIndex(f_.r1, f_.r1->pins->first->next), 1);
    EXPECT_EQ(Comp_PinIndex(f_.r1, f_.u1->pins->first), -1);
}

TEST_F(DesignTest, DeletionKeepsTheUseCountOfThePart)
{
    EXPECT_EQ(f_.resistor->useCount, 2);
    Undo_EndStep(w_);
    Comp_Delete(w_, Comp_DesignList(w_), f_.r1);
    EXPECT_EQ(f_.resistor->useCount, 1);
    EXPECT_EQ(f_.gnd->pins->head, nullptr) << "the pin left its net";
    Undo_UndoStep(w_);
    EXPECT_EQ(f_.resistor->useCount, 2);
    // With tag 0 nothing is journaled. The first deletion above had to keep the component for
    // undo.
    Undo_SetTag(w_, 0);
    int before = Mem_DataTotal();
    Comp_Delete(w_, Comp_DesignList(w_), f_.r2);
    EXPECT_LT(Mem_DataTotal(), before) << "without a journal the component is freed at once";
    EXPECT_EQ(f_.resistor->useCount, 1);
}

TEST_F(DesignTest, RefreshedPartNodesReplaceTheOwnCopies)
{
    Undo_SetTag(w_, 0);
    // Makes the component's copy differ from the part's nodes, so the refresh has something to
    // replace.
    Node_SetDeleted(Node_First(f_.u1->nodes), 1);
    Comp_RefreshPartNodes(w_, f_.block);
    EXPECT_EQ(Node_First(f_.u1->nodes)->x, -3000);
    int live = 0;
    for (NetNode* n = Node_First(f_.u1->nodes); n; n = Node_Next(n))
        ++live;
    EXPECT_EQ(live, 2);
}

} // namespace
