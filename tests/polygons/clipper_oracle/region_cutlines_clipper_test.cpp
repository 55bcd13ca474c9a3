// Region boundaries split at their cut lines against Clipper (test-only oracle): the polygons and
// voids made must cover what Clipper's non-zero union of the boundary covers, and the boundary
// must split into the outlines and holes it draws, whatever its direction or start.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polygons/poly_outline.h"
#include "support/design_fixture.h"

namespace {

using Points = std::vector<GeomPoint>;

struct CutlineRow {
    const char* what;
    Points boundary; // closed: the last point repeats the first
    int polygons;
    int voids;       // of all polygons
    double sliver;   // area Clipper keeps in cut lines of edges apart, units^2
};

void PrintTo(const CutlineRow& r, std::ostream* os) { *os << r.what; }

// A square 0..3000 with a hole 1000..2000 reached by a cut line from the top edge at x = 1500,
// the return edge `gap` units to the right.
Points oneHole(int32_t gap)
{
    return {{0, 0},       {3000, 0},    {3000, 3000}, {1500 + gap, 3000}, {1500 + gap, 2000}, {2000, 2000},
            {2000, 1000}, {1000, 1000}, {1000, 2000}, {1500, 2000},       {1500, 3000},       {0, 3000},
            {0, 0}};
}

const CutlineRow kRows[] = {
    {"one hole", oneHole(0), 1, 1, 0},
    {"edges a unit apart", oneHole(1), 1, 1, 1000},
    // Two units apart is no cut line: the boundary stays whole, sliver and all.
    {"edges beyond the tolerance", oneHole(2), 1, 0, 2000},
    {"two holes from the bottom edge",
     {{0, 0},       {500, 0},     {500, 1000},  {200, 1000},  {200, 2000},  {1000, 2000}, {1000, 1000},
      {500, 1000},  {500, 0},     {2500, 0},    {2500, 1000}, {2200, 1000}, {2200, 2000}, {2800, 2000},
      {2800, 1000}, {2500, 1000}, {2500, 0},    {3000, 0},    {3000, 3000}, {0, 3000},    {0, 0}},
     1, 2, 0},
    // A hole 500..2500 from the left edge, and in it an island 1000..2000 reached from the hole.
    {"island in a hole",
     {{0, 0},       {3000, 0},    {3000, 3000}, {0, 3000},    {0, 1500},    {500, 1500},  {500, 2500},
      {2500, 2500}, {2500, 1500}, {2000, 1500}, {2000, 2000}, {1000, 2000}, {1000, 1000}, {2000, 1000},
      {2000, 1500}, {2500, 1500}, {2500, 500},  {500, 500},   {500, 1500},  {0, 1500},    {0, 0}},
     2, 1, 0},
    // Three levels: a hole 500..3500 from the left edge, an island 1000..3000 from the hole's
    // right side, a hole 1500..2500 in the island from its bottom edge.
    {"hole in an island in a hole",
     {{0, 0},       {4000, 0},    {4000, 4000}, {0, 4000},    {0, 2000},    {500, 2000},  {500, 3500},
      {3500, 3500}, {3500, 2000}, {3000, 2000}, {3000, 3000}, {1000, 3000}, {1000, 1000}, {2000, 1000},
      {2000, 1500}, {1500, 1500}, {1500, 2500}, {2500, 2500}, {2500, 1500}, {2000, 1500}, {2000, 1000},
      {3000, 1000}, {3000, 2000}, {3500, 2000}, {3500, 500},  {500, 500},   {500, 2000},  {0, 2000},
      {0, 0}},
     2, 2, 0},
    // The way in is drawn as two edges, the way out as one.
    {"cut line of two edges against one",
     {{0, 0},       {3000, 0},    {3000, 3000}, {1500, 3000}, {1500, 2000}, {2000, 2000}, {2000, 1000},
      {1000, 1000}, {1000, 2000}, {1500, 2000}, {1500, 2500}, {1500, 3000}, {0, 3000},    {0, 0}},
     1, 1, 0},
    {"no cut line", {{0, 0}, {3000, 0}, {3000, 1000}, {1000, 1000}, {1000, 3000}, {0, 3000}, {0, 0}}, 1, 0, 0},
    {"repeated points",
     {{0, 0}, {0, 0}, {3000, 0}, {3000, 3000}, {3000, 3000}, {0, 3000}, {0, 0}}, 1, 0, 0},
    // Out and back along one line: it encloses nothing.
    {"zero area", {{0, 0}, {1000, 0}, {3000, 0}, {0, 0}}, 0, 0, 0},
    {"zero area away from the origin", {{1000, 500}, {2000, 500}, {3000, 500}, {1000, 500}}, 0, 0, 0},
    {"zero area on a slant", {{1000, 1000}, {2000, 2000}, {3000, 3000}, {1000, 1000}}, 0, 0, 0},
    // Its two loops cancel in the signed area, yet it encloses both.
    {"figure of eight", {{0, 0}, {3000, 3000}, {3000, 0}, {0, 3000}, {0, 0}}, 1, 0, 0},
    {"triangle", {{0, 0}, {3000, 0}, {3000, 3000}, {0, 0}}, 1, 0, 0},
};

SList* listOf(const Points& pts)
{
    SList* list = Node_NewList();
    for (GeomPoint p : pts)
        Vtx_Append(list, p.x, p.y, 0);
    return list;
}

double ringArea(const SList* ring)
{
    double sum = 0;
    const Vertex* first = Vtx_First(ring);
    for (const Vertex* v = first; v; v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v) ? Vtx_Next(v) : first;
        sum += double(int64_t{v->x} * n->y - int64_t{n->x} * v->y);
    }
    return std::fabs(sum) / 2;
}

double clipperArea(const Points& boundary)
{
    ClipperLib::Path path;
    for (GeomPoint p : boundary)
        path.push_back({p.x, p.y});
    ClipperLib::Paths out;
    ClipperLib::SimplifyPolygon(path, out, ClipperLib::pftNonZero);
    double area = 0;
    for (const auto& p : out)
        area += ClipperLib::Area(p);
    return std::fabs(area);
}

// The boundary turned round (the closing point stays last) and started elsewhere.
Points reversed(Points p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

Points rotated(Points p, size_t by)
{
    p.pop_back();
    std::rotate(p.begin(), p.begin() + static_cast<long>(by % p.size()), p.end());
    p.push_back(p.front());
    return p;
}

std::string itemsText(const SList* items)
{
    std::string s;
    for (const Item* it = Item_First(items); it; it = it->next) {
        s += "[";
        for (const Vertex* v = Vtx_First(it->poly.outline); v; v = Vtx_Next(v))
            s += std::to_string(v->x) + "," + std::to_string(v->y) + " ";
        for (const Item* h = Item_First(it->poly.voids); h; h = h->next) {
            s += "(";
            for (const Vertex* v = Vtx_First(h->poly.outline); v; v = Vtx_Next(v))
                s += std::to_string(v->x) + "," + std::to_string(v->y) + " ";
            s += ")";
        }
        s += "]";
    }
    return s;
}

class RegionCutlinesClipper : public ::testing::TestWithParam<CutlineRow> {
protected:
    void SetUp() override { Fixture_Build(&f); }
    void TearDown() override { Fixture_Destroy(&f); }

    void check(const Points& boundary, const char* how)
    {
        const CutlineRow& row = GetParam();
        DrawAttr attr{f.top, -1, 1, 0};
        SList* items = Node_NewList();
        SList* list = listOf(boundary);
        const int given = Vtx_ListCount(list);
        const int made = Region_SplitCutLines(f.w, &attr, list, items, 1.0, 0);
        int voids = 0;
        double ours = 0;
        for (const Item* it = Item_First(items); it; it = it->next) {
            ours += ringArea(it->poly.outline);
            for (const Item* v = Item_First(it->poly.voids); v; v = v->next, ++voids)
                ours -= ringArea(v->poly.outline);
        }
        EXPECT_EQ(made, row.polygons) << how;
        EXPECT_EQ(items->count, row.polygons) << how;
        EXPECT_EQ(voids, row.voids) << how;
        if (row.voids > 0 || row.polygons > 1) {
            EXPECT_NEAR(ours, clipperArea(boundary), row.sliver + 0.5) << how << " " << itemsText(items);
        }
        EXPECT_EQ(Vtx_ListCount(list), given) << "the boundary stays the caller's";
        Vtx_FreeList(list, 1);
        Item_FreeList(items);
    }
    FixtureDesign f;
};

TEST_P(RegionCutlinesClipper, CoversWhatTheBoundaryEnclosesInEitherDirectionFromAnyStart)
{
    const Points& b = GetParam().boundary;
    check(b, "as drawn");
    check(reversed(b), "reversed");
    for (size_t k = 1; k + 1 < b.size(); ++k)
        check(rotated(b, k), "rotated");
}

INSTANTIATE_TEST_SUITE_P(Rows, RegionCutlinesClipper, ::testing::ValuesIn(kRows));

} // namespace
