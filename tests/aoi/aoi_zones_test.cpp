// Exclusion zones cut by boxes, and the step-and-repeat set-up's images and zone copies.
#include <gtest/gtest.h>

#include <array>

#include "aoi/aoi_zones.h"
#include "aoi_env.h"
#include "model/geom_box.h"

namespace {

// Builds small zone lists and step-and-repeat set-ups in memory, runs one operation on them and
// compares the boxes that remain. Zone tests flatten the list with boxesOf, so the order of the
// zones is checked along with their coordinates. Step-and-repeat tests share one master, 200 wide
// and 100 high, whose reference point is its lower left corner; an image's x and y say where that
// point lands. Zones clears its list in the destructor, which also runs when an ASSERT leaves the
// test early.
struct Zones {
    AoiList<AoiExclZone> list;
    ~Zones() { AoiList_Clear(&list); }
};

std::vector<std::array<int32_t, 4>> boxesOf(const AoiList<AoiExclZone>& list)
{
    std::vector<std::array<int32_t, 4>> out;
    for (const AoiNode<AoiExclZone>* n = list.head; n; n = n->next)
        out.push_back({n->data->box.xmin, n->data->box.ymax, n->data->box.xmax, n->data->box.ymin});
    return out;
}

using B = std::array<int32_t, 4>; // xmin, ymax, xmax, ymin

TEST(AoiZones, CutFromTheMiddleLeavesFourStripsInOrder)
{
    Zones z;
    AoiZone_Add(&z.list, Box{0, 100, 100, 0});
    ASSERT_TRUE(AoiSr_SubtractBox(&z.list, Box{40, 60, 60, 40}));
    // The strips below and above keep the full width, and the left and right ones fill only y 40
    // to 60, so none overlap: 4000 + 4000 + 800 + 800 = 10000 - 400.
    EXPECT_EQ(boxesOf(z.list), (std::vector<B>{{0, 40, 100, 0}, {0, 100, 100, 60}, {0, 60, 40, 40}, {60, 60, 100, 40}}));
}

TEST(AoiZones, CoveringCutRemovesAndTouchingCutKeeps)
{
    Zones z;
    AoiZone_Add(&z.list, Box{0, 100, 100, 0});
    AoiZone_Add(&z.list, Box{200, 100, 300, 0});
    ASSERT_TRUE(AoiSr_SubtractBox(&z.list, Box{-10, 110, 200, -10})); // covers the first, touches the second
    EXPECT_EQ(boxesOf(z.list), (std::vector<B>{{200, 100, 300, 0}}));
}

TEST(AoiZones, CutOverTheCornerLeavesTwoStrips)
{
    Zones z;
    AoiZone_Add(&z.list, Box{0, 100, 100, 0});
    // Marks the zone as a copy first, to show that the strips left by a cut do not inherit the
    // mark.
    z.list.head->data->srFlag = 1;
    ASSERT_TRUE(AoiSr_SubtractBox(&z.list, Box{50, 150, 150, 50}));
    // The cut passes the top and right edges, so no strip is left there: only y 0 to 50 at full
    // width and x 0 to 50 above it.
    EXPECT_EQ(boxesOf(z.list), (std::vector<B>{{0, 50, 100, 0}, {0, 100, 50, 50}}));
    EXPECT_EQ(z.list.head->data->srFlag, 0);
}

TEST(AoiZones, FindingZones)
{
    Zones z;
    AoiZone_Add(&z.list, Box{0, 100, 100, 0});
    AoiZone_Add(&z.list, Box{50, 200, 300, 50});
    // This point is the first zone's corner and also lies inside the second, so list order
    // decides.
    EXPECT_EQ(AoiZone_AtPoint(&z.list, 100, 100), z.list.head->data); // edges included, the first
    EXPECT_EQ(AoiZone_AtPoint(&z.list, 200, 150), z.list.tail->data);
    EXPECT_EQ(AoiZone_AtPoint(&z.list, 400, 150), nullptr);
    EXPECT_EQ(AoiZone_InList(&z.list, Box{60, 190, 290, 110}), z.list.tail->data);
    // The top at 210 passes the zone's 200; a box must lie wholly inside one zone to be found.
    EXPECT_EQ(AoiZone_InList(&z.list, Box{60, 210, 290, 110}), nullptr);
}

struct SrSetup {
    AoiSrSetup sr;
    SrSetup()
    {
        sr.master = Box{0, 100, 200, 0};
        sr.masterRef = GeomPoint{0, 0};
    }
};

TEST(AoiStepRepeat, DefinedNeedsAMasterHoldingItsPointAndAnImage)
{
    SrSetup s;
    EXPECT_FALSE(AoiSr_IsDefined(&s.sr));
    AoiSr_AddImage(&s.sr, 300, 0, 0);
    EXPECT_TRUE(AoiSr_IsDefined(&s.sr));
    s.sr.masterRef = GeomPoint{201, 0};
    EXPECT_FALSE(AoiSr_IsDefined(&s.sr));
    s.sr.masterRef = GeomPoint{200, 100}; // on the corner
    EXPECT_TRUE(AoiSr_IsDefined(&s.sr));
    s.sr.master.xmax = 0;
    EXPECT_FALSE(AoiSr_IsDefined(&s.sr));
}

TEST(AoiStepRepeat, UndoImagesKeepsTheFirstTwo)
{
    SrSetup s;
    for (int i = 1; i <= 5; i++)
        AoiSr_AddImage(&s.sr, 300 * i, 0, 0);
    // The first undo drops three images at once, 900 to 1500; later ones take one each, and the
    // last call meets an empty list.
    AoiSr_UndoImages(&s.sr);
    ASSERT_EQ(s.sr.images.count, 2);
    EXPECT_EQ(AoiSr_LastImage(&s.sr)->x, 600);
    AoiSr_UndoImages(&s.sr);
    EXPECT_EQ(s.sr.images.count, 1);
    AoiSr_UndoImages(&s.sr);
    AoiSr_UndoImages(&s.sr);
    EXPECT_EQ(s.sr.images.count, 0);
}

TEST(AoiStepRepeat, ImageBoxMovesAndTurnsAboutTheImagesPoint)
{
    SrSetup s;
    const Box moved = AoiSr_ImageBox(&s.sr, s.sr.master, AoiSrImage{300, 50, 0});
    EXPECT_TRUE(Geom_BoxesEqual(moved, Box{300, 150, 500, 50}));
    // A quarter turn about the reference point takes (x, y) to (-y, x), so the master spans x -100
    // to 0 and y 0 to 200; adding (300, 50) gives the expected box.
    const Box turned = AoiSr_ImageBox(&s.sr, s.sr.master, AoiSrImage{300, 50, 90});
    EXPECT_TRUE(Geom_BoxesEqual(turned, Box{200, 250, 300, 50}));
}

class AoiStepRepeatBoxes : public AoiTest {};

TEST_F(AoiStepRepeatBoxes, OverlappingImagesAreReported)
{
    SrSetup s;
    AoiSrImage* a = AoiSr_AddImage(&s.sr, 300, 0, 0);
    AoiSrImage* b = AoiSr_AddImage(&s.sr, 500, 0, 0); // touches a
    // With a last argument of 1 the overlap is returned without a message box; with 0 one is
    // shown.
    EXPECT_EQ(AoiSr_ImageOverlaps(&s.sr, a, 1), 1);
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(AoiSr_ImageOverlaps(&s.sr, b, 0), 1);
    EXPECT_EQ(boxes(), 1);
    // Image a ends at x 500, so one unit is enough to part them.
    b->x = 501;
    EXPECT_EQ(AoiSr_ImageOverlaps(&s.sr, b, 0), 0);
    EXPECT_EQ(AoiSr_ImageHitsMaster(&s.sr, a, 0), 0);
    // The image now starts on the master's right edge, and touching counts as a hit here too.
    a->x = 200;
    EXPECT_EQ(AoiSr_ImageHitsMaster(&s.sr, a, 0), 1);
    EXPECT_EQ(lastBox(), Msg_GetText(667, 11));
}

TEST(AoiStepRepeat, OutsideZonesCoverTheShapeLessEveryImage)
{
    SrSetup s;
    AoiSr_AddImage(&s.sr, 300, 0, 0);
    AoiShape shape;
    shape.box = Box{0, 100, 600, 0};
    ASSERT_TRUE(AoiSr_AddOutsideZones(&shape, &s.sr));
    // The master's own box, x 0 to 200, is taken out as well as the image's 300 to 500.
    EXPECT_EQ(boxesOf(shape.zones), (std::vector<B>{{200, 100, 300, 0}, {500, 100, 600, 0}}));
}

TEST(AoiStepRepeat, ZoneCopiesGoToTheShapeHoldingThemAndComeBack)
{
    SrSetup s;
    AoiSr_AddImage(&s.sr, 300, 0, 0);
    AoiSr_AddImage(&s.sr, 5000, 0, 0); // lies in no shape: skipped
    AoiList<AoiShape> shapes;
    AoiShape* a = new AoiShape;
    a->box = Box{0, 100, 250, 0};
    AoiShape* b = new AoiShape;
    b->box = Box{280, 100, 600, 0};
    AoiList_Push(&shapes, a);
    AoiList_Push(&shapes, b);
    // The zone shifts by 300 to x 310 to 330, which is past the first shape's 250 but inside the
    // second.
    AoiSr_AddSrZones(&s.sr, Box{10, 20, 30, 10}, &shapes);
    ASSERT_EQ(b->zones.count, 1);
    EXPECT_TRUE(Geom_BoxesEqual(b->zones.head->data->box, Box{310, 20, 330, 10}));
    EXPECT_EQ(b->zones.head->data->srFlag, 1);
    AoiZone_Add(&b->zones, Box{310, 20, 330, 10}); // the user's own zone at the same place stays
    // Place alone does not select a zone for removal: both zones here have the same box, and the
    // one with srFlag 0 survives.
    AoiSr_RemoveSrZones(&s.sr, Box{10, 20, 30, 10}, &shapes);
    ASSERT_EQ(b->zones.count, 1);
    EXPECT_EQ(b->zones.head->data->srFlag, 0);
    AoiList_Clear(&shapes);
}

TEST(AoiShapes, AlignFramesOfAList)
{
    AoiList<AoiShape> shapes;
    for (int i = 0; i < 3; i++)
        AoiList_Push(&shapes, new AoiShape);
    EXPECT_FALSE(AoiShape_AnyAligned(&shapes));
    shapes.head->next->data->alignColumn = 2;
    EXPECT_FALSE(AoiShape_AnyAligned(&shapes)); // both words needed
    shapes.head->next->data->alignRow = 1;
    shapes.tail->data->alignColumn = shapes.tail->data->alignRow = 3;
    EXPECT_EQ(AoiShape_FirstAligned(&shapes), shapes.head->next->data);
    // The middle shape loses its alignment, so the first aligned shape is now also the last.
    AoiShape_KeepLastAlign(&shapes);
    EXPECT_EQ(AoiShape_FirstAligned(&shapes), shapes.tail->data);
    EXPECT_EQ(shapes.tail->data->alignRow, 3);
    AoiList_Clear(&shapes);
}

} // namespace

namespace {

TEST(AoiStepRepeat, BoxesFoundByPointAndByBox)
{
    SrSetup s;
    AoiSr_AddImage(&s.sr, 300, 0, 0);
    Box out{};
    // The result is 0 when a box was found and 1 when none was.
    EXPECT_EQ(AoiSr_BoxAtPoint(&s.sr, 200, 100, &out), 0); // the master's corner
    EXPECT_TRUE(Geom_BoxesEqual(out, s.sr.master));
    EXPECT_EQ(AoiSr_BoxAtPoint(&s.sr, 400, 50, &out), 0);
    EXPECT_TRUE(Geom_BoxesEqual(out, Box{300, 100, 500, 0}));
    EXPECT_EQ(AoiSr_BoxAtPoint(&s.sr, 250, 50, &out), 1);
    EXPECT_EQ(AoiSr_BoxHolding(&s.sr, Box{310, 90, 490, 10}, &out), 0);
    EXPECT_TRUE(Geom_BoxesEqual(out, Box{300, 100, 500, 0}));
    EXPECT_EQ(AoiSr_BoxHolding(&s.sr, Box{190, 90, 310, 10}, &out), 1); // across both
}

TEST(AoiZones, FreeBoxMayTouchButNotOverlap)
{
    Zones z;
    AoiZone_Add(&z.list, Box{0, 100, 100, 0});
    EXPECT_EQ(AoiBox_IsFree(100, 0, 200, 100, &z.list), 1); // shares an edge: shrunk, it stays apart
    EXPECT_EQ(AoiBox_IsFree(99, 0, 200, 100, &z.list), 0);  // one unit over the edge: shrunk it touches
    EXPECT_EQ(AoiBox_IsFree(98, 0, 200, 100, &z.list), 0);
    // A null list holds nothing that could block the box.
    EXPECT_EQ(AoiBox_IsFree(0, 0, 1, 1, nullptr), 1);
}

} // namespace
