// The aperture shapes' geometry that the analysis module enters in the apertures' table, asked
// for through the apertures' own calls as the shapes ask for it.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/ana_ap_geom.h"
#include "apertures/ap_fab.h"
#include "apertures/ap_fab_geom.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

// A point and whether the geometry must cover it. The points lie a little off the edge, such as
// 980 and 1020 around an edge at 1000, so that rounding does not decide the result.
struct Probe {
    int32_t x, y;
    bool inside;
};

void expectCovers(PEGeom g, const std::vector<Probe>& probes, const char* what)
{
    ASSERT_NE(g, nullptr) << what;
    for (const Probe& p : probes)
        EXPECT_EQ(KyvexPE_PtInPolys(g, p.x, p.y) != 0, p.inside) << what << " at " << p.x << ", " << p.y;
}

// The engine gives the low and the high corner; Box is filled in the order xmin, ymax, xmax, ymin.
// Null or a geometry without bounds gives the empty box.
Box boundsOf(PEGeom g)
{
    cs_POINTREC a, b;
    if (!g || !KyvexPE_GetBounds(g, &a, &b))
        return kGeomEmptyBox;
    return Box{a.x, b.y, b.x, a.y};
}

class AnaApGeom : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The apertures' calls reach the shapes through the table filled here, so this must come
        // before the first ApFab call.
        Ana_RegisterApertureGeometry();
        items = Node_NewList();
    }
    void TearDown() override
    {
        Item_FreeList(items);
        for (PEGeom g : made)
            ApFab_DeleteGeom(g);
    }
    // Hands the geometry to the fixture, which deletes it in TearDown. Keep a pointer once only,
    // and only after calls that may replace it.
    PEGeom keep(PEGeom g)
    {
        made.push_back(g);
        return g;
    }
    void line(std::vector<GeomPoint> points, int32_t width, int fill)
    {
        SList* v = Node_NewList();
        for (GeomPoint p : points)
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr attr = {nullptr, 0, fill, width};
        Item_AddLine(items, v, &attr);
    }
    void square(int32_t half, int fill)
    {
        SList* v = Node_NewList();
        for (GeomPoint p : {GeomPoint{-half, -half}, GeomPoint{half, -half}, GeomPoint{half, half},
                            GeomPoint{-half, half}, GeomPoint{-half, -half}})
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr attr = {nullptr, 0, fill, 0};
        Item_AddPolygon(items, v, &attr, 0, kPolyPlain);
    }
    PEGeom area() { return keep(ApFab_ItemsToGeom(items)); }

    SList* items = nullptr;
    std::vector<PEGeom> made;
};

TEST_F(AnaApGeom, ShapesCoverWhatTheirSizesSay)
{
    // The radius is that of the ring's middle line: 1000 with a width of 200 covers 900 to 1100.
    // Width 0, as in the next call, gives a full disc.
    expectCovers(keep(ApFab_NewRingGeom(0, 0, 1000, 200, 1)),
                 {{0, 0, false}, {880, 0, false}, {920, 0, true}, {1080, 0, true}, {1120, 0, false}}, "ring");
    expectCovers(keep(ApFab_NewRingGeom(500, 0, 1000, 0, 1)), {{-480, 0, true}, {-520, 0, false}, {1480, 0, true}},
                 "disc");
    // Half the width, 1000, is added all round, ends included, so the shape reaches from -1000 to
    // 11000; with both ends in one place only a disc is left.
    expectCovers(keep(ApFab_NewSegmentGeom(0, 0, 10000, 0, 2000)),
                 {{-980, 0, true}, {-1020, 0, false}, {5000, 980, true}, {5000, 1020, false}, {10980, 0, true}},
                 "stadium");
    expectCovers(keep(ApFab_NewSegmentGeom(100, 100, 100, 100, 2000)), {{1080, 100, true}, {1120, 100, false}},
                 "line of length 0");
    // The arc runs from (1000, 0) to (0, 1000). The flag before the width picks the way: 0 takes
    // the quarter through (707, 707), 1 the other three quarters. (1000, -80) lies before the
    // start but within the round end of radius 100.
    expectCovers(keep(ApFab_NewArcGeom(0, 0, 1000, 0, 0, 1000, 1000, 0, 200)),
                 {{707, 707, true}, {-707, -707, false}, {1000, -80, true}}, "counter-clockwise arc");
    expectCovers(keep(ApFab_NewArcGeom(0, 0, 1000, 0, 0, 1000, 1000, 1, 200)),
                 {{707, 707, false}, {-707, -707, true}}, "clockwise arc");
    // Square on the left, round on the right: the half circle has its centre at (1000, 0) and
    // radius 1000, so (1700, 900), 1140 away, is outside.
    expectCovers(keep(ApFab_NewBulletGeom(4000, 2000, 1)),
                 {{-1980, 980, true}, {-2020, 0, false}, {1980, 0, true}, {1700, 900, false}, {0, 1020, false}},
                 "bullet");
    expectCovers(keep(ApFab_NewQuarterDiscGeom(1000, 1, 1)),
                 {{500, -500, true}, {-500, 500, false}, {500, 500, false}, {750, -750, false}}, "lower right");
    expectCovers(keep(ApFab_NewQuarterDiscGeom(1000, 1, -1)), {{-500, 500, true}, {500, -500, false}}, "upper left");
}

TEST_F(AnaApGeom, RoundedRectanglesRoundOnlyTheFlaggedCornersAndNoMoreThanTheSidesAllow)
{
    const Box box{-2000, 1000, 2000, -1000};
    // The corner circle has its centre at (-1500, 500). (-1830, 830) is 467 from it and within the
    // radius of 500; (-1880, 880) is 537 away and cut off.
    expectCovers(keep(ApFab_NewRoundedRectGeom(box, 500, 1, 1, 0, 0, 0)),
                 {{-1980, 980, false}, {-1830, 830, true}, {-1880, 880, false}, {1980, 980, true}, {1980, -980, true},
                  {-1980, -980, true}, {-1980, 0, true}},
                 "upper left rounded");
    expectCovers(keep(ApFab_NewRoundedRectGeom(box, 500, 1, 0, 1, 1, 1)),
                 {{-1980, 980, true}, {1980, 980, false}, {1980, -980, false}, {-1980, -980, false}, {-1830, -830, true},
                  {-1880, -880, false}, {1830, -830, true}, {1830, 830, true}},
                 "the other three rounded");
    // A radius of 5000 is cut to half the height: the ends become half circles.
    expectCovers(keep(ApFab_NewRoundedRectGeom(box, 5000, 1, 1, 1, 1, 1)),
                 {{-1980, 0, true}, {0, 980, true}, {-1800, 800, false}, {-1200, 800, true}}, "round ends");
    EXPECT_EQ(ApFab_NewRoundedRectGeom(Box{0, 0, 0, 0}, 10, 1, 1, 1, 1, 1), nullptr);
}

TEST_F(AnaApGeom, PolygonsAreAreasOnlyWhenFilled)
{
    const GeomPoint triangle[3] = {{0, 0}, {4000, 0}, {0, 4000}};
    expectCovers(keep(ApFab_NewPolyGeom(triangle, 3, 1)), {{1000, 1000, true}, {3000, 3000, false}}, "filled");
    // Without fill the call still returns a geometry, since expectCovers fails on null, but it
    // encloses nothing.
    expectCovers(keep(ApFab_NewPolyGeom(triangle, 3, 0)), {{1000, 1000, false}}, "outline only");
    const GeomPoint twice[3] = {{0, 0}, {4000, 0}, {0, 0}};
    EXPECT_EQ(ApFab_NewPolyGeom(twice, 3, 1), nullptr) << "two distinct points enclose nothing";
    expectCovers(keep(ApFab_NewBoxGeom(-100, 100, 100, -100, 1)), {{90, 90, true}, {110, 0, false}}, "box");
}

// Sign 0 turns the circle the other way round, which the engine reads as a cut.
TEST_F(AnaApGeom, RingsOfSignZeroRunTheOtherWay)
{
    PEGeom area = keep(ApFab_NewRingGeom(0, 0, 1000, 0, 1));
    PEGeom cut = keep(ApFab_NewRingGeom(0, 0, 1000, 0, 0));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(KyvexPE_PolyDirection(cut), -KyvexPE_PolyDirection(area));
    EXPECT_NE(keep(ApFab_NewRingGeom(0, 0, 1, 0, 1)), nullptr) << "the smallest radius";
}

TEST_F(AnaApGeom, DegenerateSizesMakeNothing)
{
    EXPECT_EQ(ApFab_NewRingGeom(0, 0, 0, 10, 1), nullptr);
    EXPECT_EQ(ApFab_NewRingGeom(0, 0, 10, -1, 1), nullptr);
    EXPECT_EQ(ApFab_NewSegmentGeom(0, 0, 10, 0, 0), nullptr);
    // Half of 1 is 0 in whole numbers, so nothing is left of the pen; the arc further down still
    // works with a width of 1.
    EXPECT_EQ(ApFab_NewSegmentGeom(0, 0, 0, 0, 1), nullptr) << "a disc of radius 0";
    EXPECT_EQ(ApFab_NewArcGeom(0, 0, 10, 0, 0, 10, 0, 0, 5), nullptr);
    EXPECT_EQ(ApFab_NewArcGeom(0, 0, 10, 0, 0, 10, 10, 0, 0), nullptr);
    EXPECT_NE(keep(ApFab_NewArcGeom(0, 0, 10, 0, 0, 10, 10, 0, 1)), nullptr) << "the thinnest arc";
    EXPECT_EQ(ApFab_NewBulletGeom(1, 2000, 1), nullptr);
    EXPECT_EQ(ApFab_NewBulletGeom(2000, 1, 1), nullptr);
    EXPECT_EQ(ApFab_NewQuarterDiscGeom(0, 1, 1), nullptr);
}

TEST_F(AnaApGeom, ASubtractedPieceLeavesAGapAndAnEmptyResultIsNoFailure)
{
    PEGeom ring = ApFab_NewRingGeom(0, 0, 1000, 200, 1);
    PEGeom spoke = ApFab_NewSegmentGeom(0, 0, 2000, 0, 200);
    // The result comes back through the first pointer, so the pieces are kept only after the call.
    // The spoke starts at the centre and runs right, which opens the ring at (1000, 0) and not at
    // (-1000, 0).
    ASSERT_EQ(ApFab_SubtractGeom(&ring, &spoke), 1);
    keep(ring);
    keep(spoke);
    expectCovers(ring, {{1000, 0, false}, {-1000, 0, true}, {0, 1000, true}}, "ring with a gap");
    PEGeom small = ApFab_NewBoxGeom(-10, 10, 10, -10, 1);
    PEGeom big = keep(ApFab_NewBoxGeom(-100, 100, 100, -100, 1));
    // The small box vanishes entirely. That counts as success with an empty list, while the null
    // operand below returns 0.
    ASSERT_EQ(ApFab_SubtractGeom(&small, &big), 1);
    keep(small);
    ASSERT_NE(small, nullptr) << "an empty list, not null";
    EXPECT_EQ(KyvexPE_PtInPolys(small, 0, 0), 0);
    PEGeom none = nullptr;
    EXPECT_EQ(ApFab_SubtractGeom(&small, &none), 0);
}

// A line whose points all coincide (the model refuses to make one, edits can leave one).
TEST_F(AnaApGeom, LinesOfOnePointAreThePensFlash)
{
    for (int fill : {kFillFilled | kFillRoundEnds, int{kFillFilled}}) {
        // The line is made with some length, then its points are moved to x = 0. The round pen
        // goes first, so it is the first item and the square one its next.
        line({{0, 0}, {10, 0}}, 2000, fill);
        Item* dot = Item_Last(items);
        ASSERT_NE(dot, nullptr);
        for (Vertex* v = Vtx_First(dot->line.vertices); v; v = Vtx_Next(v))
            v->x = 0;
    }
    const Item* round = Item_First(items);
    expectCovers(keep(ApFab_ItemArea(round)), {{0, 980, true}, {900, 900, false}}, "round pen");
    expectCovers(keep(ApFab_ItemArea(round->next)), {{980, 980, true}, {0, 1020, false}}, "square pen");
}

TEST_F(AnaApGeom, FlatEndedPolylinesStopAtEveryEndPoint)
{
    line({{0, 0}, {10000, 0}, {10000, 10000}}, 2000, kFillFilled);
    PEGeom g = area();
    expectCovers(g, {{5000, 980, true}, {-20, 0, false}, {10000, 5000, true}, {10000, 10020, false}}, "panels");
    const Box b = boundsOf(g);
    // Flat ends stop at the end points, 0 and 10000, while the vertical part still has half its
    // width on the right: 10000 + 1000 = 11000.
    EXPECT_EQ(b.xmin, 0);
    EXPECT_EQ(b.ymax, 10000);
    EXPECT_EQ(b.xmax, 11000);
}

// Round ends reach half the width beyond the end points, and the joints are round too (a square
// end would cover the corner of its extension).
TEST_F(AnaApGeom, RoundEndedPolylinesAreRoundAtTheEndsAndTheJoints)
{
    line({{0, 0}, {10000, 0}, {10000, 10000}}, 2000, kFillFilled | kFillRoundEnds);
    // (-900, 900) is 1273 from the end point, beyond the radius of 1000, and so is (10900, -900)
    // from the joint.
    expectCovers(area(),
                 {{-980, 0, true}, {-900, 900, false}, {10980, 0, true}, {10900, -900, false}, {10000, 10980, true},
                  {10900, 10900, false}},
                 "round polyline");
}

// A rectangle's frame drawn with a round pen has round outer corners; with a square pen, square.
TEST_F(AnaApGeom, RectangleFramesTakeTheCornersOfTheirPen)
{
    DrawAttr round = {nullptr, 0, kFillRoundEnds, 200};
    Item_NewRect(items, -5000, -5000, 5000, 5000, &round);
    DrawAttr square = {nullptr, 0, 0, 200};
    Item_NewRect(items, 20000, -5000, 30000, 5000, &square);
    // Both frames reach 100 beyond the rectangle. (5050, 5050) is 71 from the corner and inside
    // the round pen, (5090, 5090) is 127 away and outside; the square pen covers the matching spot
    // at (30090, 5090).
    expectCovers(area(), {{5050, 5050, true}, {5090, 5090, false}, {30090, 5090, true}, {25000, 0, false}},
                 "round and square frames");
}

TEST_F(AnaApGeom, EachItemKindCoversItsOwnArea)
{
    DrawAttr frame = {nullptr, 0, 0, 200};
    Item_NewRect(items, -5000, -5000, 5000, 5000, &frame);
    DrawAttr disc = {nullptr, 0, kFillFilled, 0};
    Item_AddCircle(items, 20000, 0, 1000, &disc);
    DrawAttr stroke = {nullptr, 0, 0, 200};
    Item_AddArc(items, 40000, 0, 1000, 41000, 0, 40000, 1000, &stroke);
    // Width 0 gives this arc no area, but the other items in the list must still come through.
    DrawAttr hairline = {nullptr, 0, 0, 0};
    Item_AddArc(items, 60000, 0, 1000, 61000, 0, 60000, 1000, &hairline);
    expectCovers(area(),
                 {{0, 0, false}, {5000, 0, true}, {20000, 0, true}, {21020, 0, false}, {40707, 707, true},
                  {40000, 0, false}, {60707, 707, false}, {60000, 1000, false}, {61000, 0, false}},
                 "frame, disc, arc, hairline arc");
}

TEST_F(AnaApGeom, VoidsOfPolygonsStayOpenAndClearItemsCutOnlyWhatCameBefore)
{
    square(4000, kFillFilled);
    // The hole runs the same way round as the outline, so it is its place in the voids list that
    // opens it and not its direction.
    SList* hole = Node_NewList();
    for (GeomPoint p : {GeomPoint{-1000, -1000}, GeomPoint{1000, -1000}, GeomPoint{1000, 1000},
                        GeomPoint{-1000, 1000}, GeomPoint{-1000, -1000}})
        Vtx_Append(hole, p.x, p.y, 0);
    DrawAttr dark = {nullptr, 0, kFillFilled, 0};
    Item* outline = Item_Last(items);
    Item_AddPolygon(outline->poly.voids, hole, &dark, 0, kPolyPlain);
    outline->poly.polyType = kPolyType2;
    DrawAttr clear = {nullptr, 0, kFillFilled | kFillClear, 0};
    Item_AddCircle(items, 3000, 0, 500, &clear);
    Item_AddCircle(items, 20000, 0, 500, &dark);
    // Cuts the disc added just before it and leaves a ring from 200 to 500, which is why (20400,
    // 0) is covered and (20000, 0) is not.
    Item_AddCircle(items, 20000, 0, 200, &clear);
    expectCovers(area(), {{0, 0, false}, {2000, 0, true}, {3000, 0, false}, {20000, 0, false}, {20400, 0, true}},
                 "void, cut, later cut");
}

TEST_F(AnaApGeom, AreasGrowShrinkTurnAndComeBackAsPolygonsWithVoids)
{
    square(4000, kFillFilled);
    DrawAttr clear = {nullptr, 0, kFillFilled | kFillClear, 0};
    Item_AddCircle(items, 0, 0, 2000, &clear);
    PEGeom g = area();
    PEGeom same = keep(ApFab_ExpandGeom(g, 0));
    ASSERT_NE(same, nullptr);
    EXPECT_NE(same, g) << "a copy";
    EXPECT_EQ(boundsOf(same).xmax, 4000);
    PEGeom grown = keep(ApFab_ExpandGeom(g, 500));
    EXPECT_EQ(boundsOf(grown).xmax, 4500);
    PEGeom shrunk = keep(ApFab_ExpandGeom(g, -500));
    EXPECT_EQ(boundsOf(shrunk).xmax, 3500);
    // The square reaches only 4000 from its centre, so shrinking by 5000 leaves nothing; here that
    // is null, not the empty list a subtraction gives.
    EXPECT_EQ(ApFab_ExpandGeom(g, -5000), nullptr) << "nothing is left";
    ASSERT_EQ(ApFab_RotateGeom(grown, 0.0005), 1);
    EXPECT_EQ(boundsOf(grown).xmax, 4500) << "below the angle tolerance nothing turns";
    ASSERT_EQ(ApFab_RotateGeom(grown, 45.0), 1);
    // The corner of the original square alone is 4000 * 1.414 = 5657 from the centre, so the bound
    // holds whether or not growing rounds the corners.
    EXPECT_GT(boundsOf(grown).xmax, 5500);
    // The outline and its hole come back as one polygon with one void, not as two items. The list
    // belongs to the test and is freed below, since TearDown does not know it.
    SList* back = ApFab_GeomToItems(g, 100);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->count, 1);
    const Item* polygon = Item_First(back);
    EXPECT_EQ(Item_GetKind(polygon), kItemPolygon);
    EXPECT_EQ(polygon->poly.polyType, kPolyType2);
    EXPECT_EQ(polygon->poly.voids->count, 1);
    EXPECT_EQ(polygon->fill, kFillFilled);
    EXPECT_EQ(polygon->aperture, -1);
    Item_FreeList(back);
}

TEST_F(AnaApGeom, ItemsWithoutAreaGiveNoGeometry)
{
    line({{0, 0}, {1000, 0}}, 0, kFillFilled);
    DrawAttr open = {nullptr, 0, 0, 0};
    Item_NewRect(items, 0, 0, 100, 100, &open);
    // With no area from either item the result is null, not an empty list.
    EXPECT_EQ(ApFab_ItemsToGeom(items), nullptr);
    EXPECT_EQ(ApFab_ItemArea(Item_First(items)), nullptr);
    EXPECT_EQ(ApFab_ItemArea(nullptr), nullptr);
    EXPECT_EQ(ApFab_GeomToItems(nullptr, 100), nullptr);
}

} // namespace
