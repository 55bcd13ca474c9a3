/*
 * Checks how closed outlines are cut into trapezoids with level top and bottom sides, for vertex
 * lists and for screen polygons. The decomposition tests build outlines, run the cut, flatten the
 * resulting linked list into plain number rows with TrapsOf and compare these with literal rows,
 * order included. The result is a list of its own, freed apart from the outlines. The last test
 * covers the arithmetic on single edges and trapezoids.
 */
#include "model/geom_trapezoid.h"

#include <gtest/gtest.h>

#include <vector>

#include "journal_fixture.h"
#include "vertex_build.h"

namespace {

using Trapezoids = JournalTest;

// bottom, top, left x at bottom, left x at top, right x at bottom, right x at top
using Trap = std::vector<int32_t>;

// A null list gives an empty vector, so a missing decomposition shows as a failed comparison
// instead of a crash. The stored count must equal the number of entries reached through next.
std::vector<Trap> TrapsOf(SList* list)
{
    std::vector<Trap> out;
    for (auto* t = static_cast<Trapezoid*>(list ? list->head : nullptr); t; t = t->next)
        out.push_back({t->bottomY, t->topY, t->leftBottomX, t->leftTopX, t->rightBottomX, t->rightTopX});
    if (list) {
        EXPECT_EQ(list->count, int(out.size()));
    }
    return out;
}

TEST_F(Trapezoids, SquareWithAHoleGivesFourBandsInOrder)
{
    // An outline is closed by repeating its first point. Both squares run the same way round, so
    // the hole counts as one because it lies inside the other, not because of its direction.
    SList* outline = MakeList({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
    SList* hole = MakeList({{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}});
    const SList* lists[] = {outline, hole};
    SList* traps = Geom_TrapezoidsOfOutlines(lists, 2);
    EXPECT_EQ(TrapsOf(traps), (std::vector<Trap>{
                                  {0, 5, 0, 0, 20, 20},    // the full-width band below the hole
                                  {5, 15, 0, 0, 5, 5},     // left of the hole
                                  {5, 15, 15, 15, 20, 20}, // right of the hole
                                  {15, 20, 0, 0, 20, 20},  // the full-width band above it
                              }));
    Geom_FreeTrapList(traps);
    Vtx_FreeList(outline, 1);
    Vtx_FreeList(hole, 1);
}

TEST_F(Trapezoids, ShapesAndTheirBands)
{
    struct Row {
        const char* name;
        std::vector<std::vector<Pt>> outlines;
        std::vector<Trap> traps;
    };
    // Corners end a band: the diamond's side corners lie at y 0, which gives one band from -10 to
    // 0 and one from 0 to 10. The triangle needs a single band whose top has shrunk to a point,
    // with left and right x both 5 at y 10.
    const Row rows[] = {
        {"triangle", {{{0, 0}, {10, 0}, {5, 10}, {0, 0}}}, {{0, 10, 0, 5, 10, 5}}},
        {"diamond split at its side corners",
         {{{0, 0}, {10, -10}, {20, 0}, {10, 10}, {0, 0}}},
         {{-10, 0, 10, 0, 10, 20}, {0, 10, 0, 10, 20, 10}}},
        // The sweep runs dry between the two: it goes on at the upper square instead of stopping.
        {"two squares one above the other",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{0, 20}, {10, 20}, {10, 30}, {0, 30}, {0, 20}}},
         {{0, 10, 0, 0, 10, 10}, {20, 30, 0, 0, 10, 10}}},
        {"slanted edge truncated toward zero", {{{0, 0}, {10, 0}, {0, 3}, {0, 0}}}, {{0, 3, 0, 0, 10, 0}}},
    };
    for (const Row& row : rows) {
        std::vector<SList*> lists;
        for (const auto& outline : row.outlines) {
            lists.push_back(Node_NewList());
            for (const Pt& p : outline)
                Vtx_Append(lists.back(), p.x, p.y, 0);
        }
        std::vector<const SList*> view(lists.begin(), lists.end());
        SList* traps = Geom_TrapezoidsOfOutlines(view.data(), int(view.size()));
        EXPECT_EQ(TrapsOf(traps), row.traps) << row.name;
        Geom_FreeTrapList(traps);
        for (SList* l : lists)
            Vtx_FreeList(l, 1);
    }
}

TEST_F(Trapezoids, TooFewVerticesGiveNoList)
{
    SList* two = MakeList({{0, 0}, {10, 10}});
    const SList* lists[] = {two};
    EXPECT_EQ(Geom_TrapezoidsOfOutlines(lists, 1), nullptr);
    const GeomPoint pts[] = {{0, 0}, {1, 1}};
    const int counts[] = {2};
    EXPECT_EQ(Geom_TrapezoidsOfScreenPolygons(pts, counts, 1, 2), nullptr);
    Vtx_FreeList(two, 1);
}

TEST_F(Trapezoids, ScreenPolygonsAreScaledAndTurnedUpward)
{
    const GeomPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const int counts[] = {5};
    // One screen unit becomes 16 units and y changes sign: the square's y range 0 to 10 turns into
    // -160 to 0, and x 10 into 160.
    SList* traps = Geom_TrapezoidsOfScreenPolygons(square, counts, 1, 5);
    EXPECT_EQ(TrapsOf(traps), (std::vector<Trap>{{-160, 0, 0, 0, 160, 160}}));
    GeomPoint corners[4];
    // The way back: corner 0, the left bottom (0, -160), returns to (0, 10), and corner 2, the
    // right top (160, 0), to (10, 0).
    Geom_TrapezoidToScreen(static_cast<Trapezoid*>(traps->head), corners);
    EXPECT_EQ((std::vector<int32_t>{corners[0].x, corners[0].y, corners[2].x, corners[2].y}),
              (std::vector<int32_t>{0, 10, 10, 0}));
    Geom_FreeTrapList(traps);

    // The point (5, 10) becomes (80, -160), so the triangle stands on its tip and both bottom x
    // values are 80.
    const GeomPoint triangle[] = {{0, 0}, {10, 0}, {5, 10}, {0, 0}};
    const int triangleCount[] = {4};
    traps = Geom_TrapezoidsOfScreenPolygons(triangle, triangleCount, 1, 4);
    EXPECT_EQ(TrapsOf(traps), (std::vector<Trap>{{-160, 0, 80, 0, 80, 160}}));
    Geom_FreeTrapList(traps);
}

TEST_F(Trapezoids, EdgeXAtAHeight)
{
    TrapEdge e = {10, 10, 0, 0, nullptr, nullptr, 0};
    EXPECT_EQ(TrapEdge_XAt(&e, 0), 0);
    EXPECT_EQ(TrapEdge_XAt(&e, 10), 10);
    EXPECT_EQ(TrapEdge_XAt(&e, 3), 3);
    // This edge runs from x 10 at y 0 to x 0 at y 3. At y 1 the exact x is 10 - 10/3 = 6.67;
    // cutting the offset 3.33 to 3 first would give 7, so the 6 shows that the final x is
    // truncated.
    TrapEdge f = {0, 3, 10, 0, nullptr, nullptr, 0};
    EXPECT_EQ(TrapEdge_XAt(&f, 1), 6) << "6.67 truncated toward zero";
    Trapezoid t = {nullptr, 1, 2, 3, 4, 5, 6};
    GeomPoint c[4];
    // The corners go round the shape: left bottom, left top, right top, right bottom. Six
    // different field values make a swapped pair visible.
    Geom_TrapezoidCorners(&t, c);
    EXPECT_EQ((std::vector<int32_t>{c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y}),
              (std::vector<int32_t>{3, 1, 4, 2, 6, 2, 5, 1}));
}

} // namespace
