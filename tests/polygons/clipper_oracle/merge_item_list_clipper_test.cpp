// Polygon items united through the engine against Clipper's union (test-only oracle): the merged
// list must cover the area Clipper gives, holes included, and a hole the union leaves must stay a
// void of its polygon (it was dropped once, so a frame came back as a solid square), as must the
// voids the items bring (once freed as they went in).
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <vector>

#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "support/vertex_ring.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Each row describes rectangles with optional voids, which are built twice: as polygon items for
// the engine and as paths for Clipper. Both unions are reduced to a net area and a number of
// holes, and these must agree. The row's own counts are checked as well, so an error shared by
// both unions would still show. All rectangles pass through ring, which gives both sides the same
// corners.
struct Rect {
    int32_t x0, y0, x1, y1;
};

// A polygon: its outline and its voids, all rectangles.
struct Shape {
    Rect outline;
    // Empty unless given, so a row can write a plain rectangle with its outline alone.
    std::vector<Rect> voids{};
};

struct MergeRow {
    const char* what;
    std::vector<Shape> shapes;
    int polygons; // after the merge
    int voids;    // of all of them
};

// The ring is closed by repeating the first corner. An item that receives it owns it; any other
// caller has to free it.
SList* ring(const Rect& r)
{
    return Test_Ring({{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}});
}

Path pathOf(const SList* list)
{
    Path p;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        p.push_back(IntPoint(v->x, v->y));
    // Clipper closes its paths itself, so the repeated corner at the end is dropped.
    if (p.size() > 1 && p.front() == p.back())
        p.pop_back();
    return p;
}

// The shapes' union by Clipper: outlines counter-clockwise, voids clockwise, non-zero winding.
Paths clipperUnion(const std::vector<Shape>& shapes)
{
    ClipperLib::Clipper c;
    for (const Shape& s : shapes) {
        Paths own;
        SList* r = ring(s.outline);
        Path outer = pathOf(r);
        Vtx_FreeList(r, 1);
        if (!ClipperLib::Orientation(outer))
            ClipperLib::ReversePath(outer);
        own.push_back(outer);
        for (const Rect& v : s.voids) {
            SList* hole = ring(v);
            Path p = pathOf(hole);
            Vtx_FreeList(hole, 1);
            // A void must run against its outline so that the winding inside it is 1 - 1 = 0. An
            // island in the void brings it back to 1, which is filled.
            if (ClipperLib::Orientation(p))
                ClipperLib::ReversePath(p);
            own.push_back(p);
        }
        c.AddPaths(own, ClipperLib::ptSubject, true);
    }
    Paths out;
    // Under the non-zero rule two overlapping outlines have winding 2 and stay filled; an even-odd
    // rule would turn the overlap into a hole.
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// The counters are added to, not reset, so the caller must start them at zero. Absolute areas make
// the result independent of the direction of the outlines, and each void is taken off in full.
double netArea(const SList* items, int* polygons, int* voids)
{
    double area = 0;
    for (const Item* it = Item_First(items); it; it = it->next) {
        if (Item_GetKind(it) != kItemPolygon)
            continue;
        ++*polygons;
        area += std::fabs(PolyEng_SignedArea(it->poly.outline));
        for (const Item* v = Item_First(it->poly.voids); v; v = v->next) {
            ++*voids;
            area -= std::fabs(PolyEng_SignedArea(v->poly.outline));
        }
    }
    return area;
}

class MergeItemListClipper : public testing::TestWithParam<MergeRow> {};

TEST_P(MergeItemListClipper, AreaAndHolesAsClipperUnites)
{
    const MergeRow& row = GetParam();
    SList* items = Node_NewList();
    const DrawAttr attr{nullptr, -1, 1, 0};
    for (const Shape& s : row.shapes) {
        Item* p = Item_AddPolygon(items, ring(s.outline), &attr, 1, kPolyPlain);
        ASSERT_NE(p, nullptr);
        // The voids join the polygon's own list before the merge, so they have to travel through
        // the union with their outline.
        for (const Rect& v : s.voids)
            Item_AddPolygon(p->poly.voids, ring(v), &attr, 1, kPolyPlain);
    }
    ASSERT_EQ(PolyEng_MergeItemList(nullptr, items), 1) << row.what;
    int polygons = 0, voids = 0;
    const double ours = netArea(items, &polygons, &voids);
    double theirs = 0;
    int holes = 0;
    for (const Path& p : clipperUnion(row.shapes)) {
        // Clipper's areas are signed, positive for outlines and negative for holes, so the plain
        // sum is already the net area.
        theirs += ClipperLib::Area(p);
        holes += ClipperLib::Orientation(p) ? 0 : 1;
    }
    // The tolerance grows with the area: for the frame's 12e10 it is 120 square units, far less
    // than any hole in the table.
    EXPECT_NEAR(ours, theirs, 1e-9 * theirs) << row.what;
    EXPECT_EQ(voids, holes) << row.what << ": the holes Clipper leaves";
    EXPECT_EQ(polygons, row.polygons) << row.what;
    EXPECT_EQ(voids, row.voids) << row.what;
    Item_FreeList(items);
}

constexpr int32_t kS = 100000;

// In squares of side kS, the island row covers 36 - 16 + 4 = 24. The narrowed hole is what remains
// of the void from 3 to 5 across and 1 to 5 up, so 36 - 8 = 28 are covered. The tests are named by
// index because the descriptions contain spaces, which GoogleTest does not accept in a parameter
// name; Row4 is the frame.
INSTANTIATE_TEST_SUITE_P(
    Unions, MergeItemListClipper,
    testing::Values(
        MergeRow{"disjoint squares stay two", {{{0, 0, kS, kS}}, {{3 * kS, 0, 4 * kS, kS}}}, 2, 0},
        MergeRow{"overlapping squares become one", {{{0, 0, 2 * kS, 2 * kS}}, {{kS, kS, 3 * kS, 3 * kS}}}, 1, 0},
        MergeRow{"a square inside another goes into it", {{{0, 0, 4 * kS, 4 * kS}}, {{kS, kS, 2 * kS, 2 * kS}}}, 1, 0},
        MergeRow{"squares touching along an edge become one", {{{0, 0, kS, kS}}, {{kS, 0, 2 * kS, kS}}}, 1, 0},
        MergeRow{"four bars of a frame enclose a hole",
                 {{{0, 0, 4 * kS, kS}},
                  {{0, 3 * kS, 4 * kS, 4 * kS}},
                  {{0, 0, kS, 4 * kS}},
                  {{3 * kS, 0, 4 * kS, 4 * kS}}},
                 1,
                 1},
        MergeRow{"a polygon with a void keeps it beside an island inside it",
                 {{{0, 0, 6 * kS, 6 * kS}, {{kS, kS, 5 * kS, 5 * kS}}}, {{2 * kS, 2 * kS, 4 * kS, 4 * kS}}},
                 2,
                 1},
        MergeRow{"a square over part of a void narrows the hole",
                 {{{0, 0, 6 * kS, 6 * kS}, {{kS, kS, 5 * kS, 5 * kS}}}, {{0, 0, 3 * kS, 6 * kS}}},
                 1,
                 1},
        MergeRow{"a square filling a void closes the hole",
                 {{{0, 0, 6 * kS, 6 * kS}, {{kS, kS, 5 * kS, 5 * kS}}}, {{kS, kS, 5 * kS, 5 * kS}}},
                 1,
                 0}),
    [](const testing::TestParamInfo<MergeRow>& info) { return "Row" + std::to_string(info.index); });

} // namespace
