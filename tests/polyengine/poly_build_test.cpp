// Orientation, point location, self-crossing tests, polygon items made from vertex lists, loops
// split off a path, and polygons merged through the engine.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "support/vertex_ring.h"

namespace {

// Small vertex rings with known coordinates go into the engine, and the results are compared with
// values worked out by hand. Rings the test keeps sit in a FreedList; rings handed to an item or
// to a polygon builder are not freed here, because the receiver takes them even when it refuses
// them. The merge tests fill an item list, unite it in place and read its first item anew. A
// square is five vertices, the last repeating the first, and runs counter-clockwise with y up.
SList* buildSquare(int32_t x0, int32_t y0, int32_t side)
{
    return Test_Ring({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}}, 1);
}

// Frees the list when the scope ends, also when a failed ASSERT leaves the test early. Each list
// needs a single owner, since a copy of this struct would free it a second time.
struct FreedList {
    SList* list;
    ~FreedList() { Vtx_FreeList(list, 1); }
};

// The location is 1 inside, 0 outside and -1 on the outline itself, so a caller that tests for
// non-zero counts the boundary as inside.
struct LocRow {
    int32_t x, y;
    int location;
    const char* what;
};

class PointLocation : public ::testing::TestWithParam<LocRow> {};

// A buildSquare and a notch: (0,0) (100,0) (100,100) (50,50) (0,100).
TEST_P(PointLocation, Table)
{
    FreedList f{Test_Ring({{0, 0}, {100, 0}, {100, 100}, {50, 50}, {0, 100}, {0, 0}}, 1)};
    EXPECT_EQ(PolyEng_PointLocation(GetParam().x, GetParam().y, f.list), GetParam().location) << GetParam().what;
}

// On the line y = 50 both edges at (50,50) rise from it, so that vertex must not flip the parity.
// Going left from (75,50) there is the vertex, which counts nothing, and the edge x = 0, which
// counts one: odd, so inside. Going left from (150,50) the edges x = 100 and x = 0 make two:
// outside.
INSTANTIATE_TEST_SUITE_P(Rows, PointLocation, ::testing::Values(
    LocRow{50, 20, 1, "inside"},
    LocRow{50, 80, 0, "in the notch"},
    LocRow{150, 50, 0, "right of it"},
    LocRow{50, 0, -1, "on the bottom edge"},
    LocRow{100, 100, -1, "on a vertex"},
    LocRow{75, 75, -1, "on the slanted edge"},
    LocRow{150, 50, 0, "ray through the turning vertex (50,50) counts no crossing"},
    LocRow{110, 0, 0, "right of the bottom edge, on its line"},
    LocRow{-10, 0, 0, "left of the bottom edge, on its line"},
    LocRow{75, 50, 1, "ray through the notch vertex where the outline turns back"}));

TEST(Orientation, SmallAreasHaveNone)
{
    FreedList tiny{Test_Ring({{0, 0}, {1, 0}, {0, 1}, {0, 0}}, 1)};
    EXPECT_EQ(PolyEng_GetOrientation(tiny.list), 0) << "area 0.5";
    // The triangle test has no area threshold: the same three corners that give a ring no
    // orientation give 1 here. Its sign is also the opposite of the ring's, as a counter-clockwise
    // triangle is 1 and a counter-clockwise ring is -1.
    EXPECT_EQ(PolyEng_TriangleOrientation(0, 0, 1, 0, 0, 1), 1);
    EXPECT_EQ(PolyEng_TriangleOrientation(0, 1, 1, 0, 0, 0), -1);
    FreedList ccw{buildSquare(0, 0, 10)};
    EXPECT_EQ(PolyEng_GetOrientation(ccw.list), -1);
    EXPECT_DOUBLE_EQ(PolyEng_SignedArea(ccw.list), 100.0);
    PolyEng_ReverseVertices(ccw.list);
    EXPECT_EQ(PolyEng_GetOrientation(ccw.list), 1);
    // The trapezoid area is scaled by 1e-6, so 100 square units become 0.0001. The sign is
    // dropped, leaving only the size checked.
    EXPECT_NEAR(std::fabs(PolyEng_TrapezoidArea(ccw.list)), 100e-6, 1e-12);
}

TEST(IsSimple, BowTieCrossesAndTouchingEndsDoNot)
{
    FreedList bow{Test_Ring({{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}}, 1)};
    EXPECT_EQ(PolyEng_IsSimple(bow.list), 0);
    FreedList sq{buildSquare(0, 0, 100)};
    EXPECT_EQ(PolyEng_IsSimple(sq.list), 1);
    FreedList over{Test_Ring({{0, 0}, {100, 0}, {100, 100}, {50, 0}, {20, 0}, {0, 50}, {0, 0}}, 1)};
    EXPECT_EQ(PolyEng_IsSimple(over.list), 0) << "an edge lying along another, not its neighbour, overlaps it";
    // Two vertices enclose nothing, and such a list is reported as not simple rather than as
    // trivially simple.
    FreedList two{Test_Ring({{0, 0}, {1, 1}}, 1)};
    EXPECT_EQ(PolyEng_IsSimple(two.list), 0);
}

// The chunks of 45 vertices must still compare edges of different chunks.
TEST(IsSimple, CrossingBetweenChunksIsFound)
{
    SList* r = Node_NewList();
    for (int i = 0; i <= 100; ++i)
        Vtx_Append(r, i * 10, (i % 2) * 5, 0);
    Vtx_Append(r, 1000, 100, 0);
    // The edge from (1000,100) to here joins vertices 101 and 102 and meets the zigzag near x =
    // 670, around vertices 66 to 68. With 45 vertices to a chunk these lie in the third and the
    // second chunk, so a check inside single chunks would miss the crossing.
    Vtx_Append(r, 500, -50, 0); // crosses the zigzag far from its own chunk
    Vtx_Append(r, 0, 100, 0);
    Vtx_Append(r, 0, 0, 0);
    FreedList f{r};
    EXPECT_EQ(PolyEng_IsSimple(f.list), 0);
}

// Every test starts with an empty list, and TearDown frees it with the polygons added to it, so
// the tests free no item themselves.
class AddPolygon : public ::testing::Test {
protected:
    void SetUp() override { items = Node_NewList(); }
    void TearDown() override { Item_FreeList(items); }
    SList* items = nullptr;
    DrawAttr attr{nullptr, 7, 2, 5};
};

TEST_F(AddPolygon, BowTieIsRefusedAndItsListFreed)
{
    EXPECT_EQ(PolyEng_AddPolygonIfValidNoUndo(items, Test_Ring({{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}}, 1), &attr, 1),
              nullptr);
    EXPECT_EQ(items->count, 0);
    EXPECT_EQ(PolyEng_AddPolygonFromVerticesNoUndo(items, buildSquare(0, 0, 10), &attr, 0), nullptr) << "orientation 0";
}

// The item constructor frees a list of three vertices or fewer: refused, it is freed once.
TEST_F(AddPolygon, AListOfThreeVerticesOrFewerIsRefusedAndFreedOnce)
{
    EXPECT_EQ(PolyEng_AddPolygonFromVerticesNoUndo(items, Test_Ring({{0, 0}, {100, 0}, {0, 0}}), &attr, 1), nullptr);
    // Five vertices go in, but only (0,0), (100,0) and (100,100) differ from their predecessor,
    // which leaves three and therefore a refusal.
    EXPECT_EQ(PolyEng_AddPolygonFromVerticesNoUndo(items, Test_Ring({{0, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 100}}),
                                                &attr, -1),
              nullptr)
        << "repeats do not count";
    EXPECT_EQ(items->count, 0);
}

TEST_F(AddPolygon, ListTurnsToTheRequestedOrientation)
{
    // The square arrives with orientation -1, so asking for 1 forces the builder to reverse the
    // list before it makes the item.
    Item* p = PolyEng_AddPolygonIfValidNoUndo(items, buildSquare(0, 0, 100), &attr, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PolyEng_GetOrientation(p->poly.outline), 1);
    EXPECT_EQ(p->poly.option, 1);
    // None of the 7, 2 and 5 in attr is -1 or 0, so the polygon sets its aperture and width itself
    // instead of copying them.
    EXPECT_EQ(p->aperture, -1);
    EXPECT_EQ(p->width, 0);
    EXPECT_EQ(p->fill & 1, 1);
    EXPECT_EQ(p->poly.polyType, kPolyPlain);
}

TEST(AppendOrSplitLoop, ClosingPointSplitsOffTheLoop)
{
    FreedList path{Test_Ring({{0, 0}, {10, 0}, {10, 10}, {5, 10}}, 1)};
    // The four vertices are shared out two and two, and the loop becomes a separate list that the
    // caller must free. The calls below continue on the shortened path, so their order matters.
    SList* loop = PolyEng_AppendOrSplitLoop(path.list, 10, 1, 1); // within 1 unit of (10, 0)
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->count, 2);
    EXPECT_EQ(path.list->count, 2);
    Vtx_FreeList(loop, 1);
    EXPECT_EQ(PolyEng_AppendOrSplitLoop(path.list, 0, 0, 1), nullptr);
    EXPECT_EQ(path.list->count, 1) << "back onto the last but one: the last goes";
    EXPECT_EQ(PolyEng_AppendOrSplitLoop(path.list, 30, 30, 0), nullptr);
    EXPECT_EQ(path.list->count, 2);
}

TEST(MergeItemList, TwoSquaresSharingAnEdgeUnite)
{
    SList* items = Node_NewList();
    const DrawAttr attr{nullptr, -1, 1, 0};
    Item_AddPolygon(items, buildSquare(0, 0, 100000), &attr, 1, kPolyPlain);
    Item_AddPolygon(items, buildSquare(100000, 0, 100000), &attr, 1, kPolyPlain);
    ASSERT_EQ(PolyEng_MergeItemList(nullptr, items), 1);
    ASSERT_EQ(items->count, 1);
    const Item* p = Item_First(items);
    EXPECT_EQ(p->box.xmin, 0);
    EXPECT_EQ(p->box.xmax, 200000);
    EXPECT_NEAR(std::fabs(PolyEng_SignedArea(p->poly.outline)), 2e10, 1);
    Item_FreeList(items);
}

// The model's list union is the engine's: four bars of a frame come back as one polygon whose
// hole is its void, not as a solid square.
TEST(MergeItemList, ModelServiceKeepsTheFramesHoleAsAVoid)
{
    // Registration must come before the call through Model_Services below, as it is what puts the
    // engine's union behind that service.
    PolyEng_RegisterApertureServices();
    SList* items = Node_NewList();
    const DrawAttr attr{nullptr, -1, 1, 0};
    const int32_t s = 100000;
    for (auto [x0, y0, x1, y1] : {std::array{0, 0, 4 * s, s}, std::array{0, 3 * s, 4 * s, 4 * s},
                                  std::array{0, 0, s, 4 * s}, std::array{3 * s, 0, 4 * s, 4 * s}})
        Item_AddPolygon(items, Test_Ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}), &attr, 1, kPolyPlain);
    Model_Services().mergePolygonList(nullptr, items);
    ASSERT_EQ(items->count, 1);
    const Item* p = Item_First(items);
    ASSERT_EQ(p->poly.voids->count, 1);
    EXPECT_EQ(Item_First(p->poly.voids)->box.xmin, s);
    EXPECT_EQ(Item_First(p->poly.voids)->box.xmax, 3 * s);
    // The bars cover 16 - 4 = 12 squares of side s. Starting the product with 12.0 keeps it in
    // double; s * s alone is 1e10 and would overflow 32 bits.
    EXPECT_NEAR(PolyEng_NetArea(p), 12.0 * s * s * 1e-6, 1e-6);
    Item_FreeList(items);
}

// A polygon's own void goes into the union with it and comes out again: it was freed as it went in.
TEST(MergeItemList, APolygonsOwnVoidStays)
{
    SList* items = Node_NewList();
    const DrawAttr attr{nullptr, -1, 1, 0};
    Item* p = Item_AddPolygon(items, buildSquare(0, 0, 300000), &attr, 1, kPolyPlain);
    // The void goes into the polygon's own list, not into items, so the polygon owns it and the
    // merge has to find it there.
    Item_AddPolygon(p->poly.voids, buildSquare(100000, 100000, 100000), &attr, 1, kPolyPlain);
    Item_AddPolygon(items, buildSquare(300000, 0, 100000), &attr, 1, kPolyPlain);
    ASSERT_EQ(PolyEng_MergeItemList(nullptr, items), 1);
    ASSERT_EQ(items->count, 1);
    const Item* merged = Item_First(items);
    ASSERT_EQ(merged->poly.voids->count, 1);
    EXPECT_EQ(merged->poly.polyType, kPolyPlain) << "a plain polygon whose voids are its holes";
    // The big square gives 9e10, the neighbour adds 1e10 and the void takes 1e10 away; the factor
    // 1e-6 is the scale of the net area.
    EXPECT_NEAR(PolyEng_NetArea(merged), (9e10 + 1e10 - 1e10) * 1e-6, 1e-3);
    Item_FreeList(items);
}

} // namespace
