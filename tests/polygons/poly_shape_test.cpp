// Outlines against rectangles, the distance between two outlines, spikes, the cleaning of a polygon
// after reading, and an item's area as polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/list.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polygons/poly_shape.h"
#include "polygons/poly_union.h"
#include "support/design_fixture.h"
#include "support/vertex_ring.h"

namespace {

SList* square(int32_t x0, int32_t y0, int32_t side)
{
    return Test_Ring({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}});
}

using Pt = std::pair<int32_t, int32_t>;

std::vector<Pt> points(const SList* list)
{
    std::vector<Pt> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out.emplace_back(v->x, v->y);
    return out;
}

struct RectRow {
    GeomPoint c1, c2;
    int contains, crosses;
    const char* what;
};

class RectAgainstOutline : public ::testing::TestWithParam<RectRow> {};

TEST_P(RectAgainstOutline, Table)
{
    const RectRow& r = GetParam();
    // A U: two arms 1000 wide joined at the bottom, the gap between them 1000 wide.
    SList* u = Test_Ring({{0, 0}, {3000, 0}, {3000, 3000}, {2000, 3000}, {2000, 1000}, {1000, 1000}, {1000, 3000},
                          {0, 3000}, {0, 0}});
    EXPECT_EQ(PolyShape_ContainsRect(r.c1.x, r.c1.y, r.c2.x, r.c2.y, u), r.contains) << r.what;
    EXPECT_EQ(PolyShape_CrossesRect(r.c1.x, r.c1.y, r.c2.x, r.c2.y, u), r.crosses) << r.what;
    Vtx_FreeList(u, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RectAgainstOutline,
    ::testing::Values(RectRow{{100, 100}, {900, 900}, 1, 0, "inside the base"},
                      RectRow{{900, 900}, {100, 100}, 1, 0, "corners in the other order"},
                      RectRow{{2500, 500}, {3500, 700}, 0, 1, "across the right side"},
                      RectRow{{500, 1500}, {2500, 2500}, 0, 1, "corners in both arms, the gap crosses it"},
                      RectRow{{1200, 1500}, {1800, 2500}, 0, 0, "in the gap"},
                      RectRow{{-100, -100}, {3100, 3100}, 0, 0, "around the whole outline"},
                      RectRow{{0, 100}, {500, 500}, 0, 1, "a corner on the outline"}));

TEST(MinDistance, SquaresApartGiveTheGapAndTheFacingEdges)
{
    SList* a = square(0, 0, 1000);
    SList* b = square(1500, 0, 1000);
    Vertex* ea = nullptr;
    Vertex* eb = nullptr;
    EXPECT_EQ(PolyShape_MinDistance(nullptr, a, b, &ea, &eb), 500);
    ASSERT_NE(ea, nullptr);
    ASSERT_NE(eb, nullptr);
    // The first edge pair measured at 500 is kept: a's bottom edge reaches its right side.
    EXPECT_TRUE(ea->x == 1000 || Vtx_Next(ea)->x == 1000);
    EXPECT_TRUE(eb->x == 1500 || Vtx_Next(eb)->x == 1500);
    Vtx_FreeList(b, 1);
    b = square(1300, 1400, 1000);
    EXPECT_EQ(PolyShape_MinDistance(nullptr, a, b, nullptr, nullptr), 500) << "corner to corner, 300 by 400";
    Vtx_FreeList(b, 1);
    b = square(500, 500, 1000);
    EXPECT_EQ(PolyShape_MinDistance(nullptr, a, b, nullptr, nullptr), 0);
    Vtx_FreeList(b, 1);
    b = Test_Ring({{0, 2000}, {1000, 2000}});
    EXPECT_EQ(PolyShape_MinDistance(nullptr, a, b, nullptr, nullptr), 1000) << "a path of two vertices";
    Vtx_FreeList(b, 1);
    b = Test_Ring({{500, 3000}});
    EXPECT_EQ(PolyShape_MinDistance(nullptr, b, a, nullptr, nullptr), 2000) << "a single point";
    Vtx_FreeList(b, 1);
    b = Node_NewList();
    EXPECT_EQ(PolyShape_MinDistance(nullptr, a, b, &ea, &eb), kPolyNoDistance);
    EXPECT_EQ(ea, nullptr);
    Vtx_FreeList(b, 1);
    Vtx_FreeList(a, 1);
}

// The nearest edge is the one that joins the second chunk of 45 vertices to the third: both of its
// ends lie far from b, and a nearer chunk is measured first.
TEST(MinDistance, TheEdgeBetweenTwoChunksIsMeasured)
{
    SList* a = Node_NewList();
    for (int k = 0; k < 45; ++k)
        Vtx_Append(a, 2000 - k * 100, 400, 0); // 300 above b
    const GeomPoint from{-2400, 500}, to{-5000, 5341};
    for (int k = 0; k < 45; ++k)
        Vtx_Append(a, from.x + (to.x - from.x) * k / 44, from.y + (to.y - from.y) * k / 44, 0);
    Vtx_Append(a, 5341, -5000, 0); // the edge from (-5000, 5341) runs along x + y = 341
    Vtx_Append(a, 3000, -1000, 0);
    Vtx_Append(a, 2000, 400, 0);
    SList* b = square(0, 0, 100);
    int32_t brute = kPolyNoDistance;
    for (const Vertex* u = Vtx_First(a); Vtx_Next(u); u = Vtx_Next(u))
        for (const Vertex* v = Vtx_First(b); Vtx_Next(v); v = Vtx_Next(v)) {
            GeomPoint o1{}, o2{};
            brute = std::min(brute, Geom_SegmentsDistance(Vtx_GetPoint(u), Vtx_GetPoint(Vtx_Next(u)), Vtx_GetPoint(v),
                                                          Vtx_GetPoint(Vtx_Next(v)), &o1, &o2));
        }
    ASSERT_LT(brute, 300);
    Vertex* ea = nullptr;
    EXPECT_EQ(PolyShape_MinDistance(nullptr, a, b, &ea, nullptr), brute);
    ASSERT_NE(ea, nullptr);
    EXPECT_EQ(Pt(ea->x, ea->y), Pt(to.x, to.y));
    Vtx_FreeList(a, 1);
    Vtx_FreeList(b, 1);
}

struct SpikeRow {
    std::vector<GeomPoint> in;
    std::vector<Pt> out;
    const char* what;
};

class RemoveSpikes : public ::testing::TestWithParam<SpikeRow> {};

TEST_P(RemoveSpikes, Table)
{
    const SpikeRow& r = GetParam();
    SList* list = Node_NewList();
    for (GeomPoint p : r.in)
        Vtx_Append(list, p.x, p.y, 0);
    PolyShape_RemoveSpikes(list);
    EXPECT_EQ(points(list), r.out) << r.what;
    Vtx_FreeList(list, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RemoveSpikes,
    ::testing::Values(
        SpikeRow{{{0, 0}, {1000, 0}, {1000, 500}, {2000, 500}, {1000, 500}, {1000, 1000}, {0, 1000}, {0, 0}},
                 {{0, 0}, {1000, 0}, {1000, 500}, {1000, 1000}, {0, 1000}, {0, 0}},
                 "a spike out of the right side"},
        SpikeRow{{{0, 0}, {1000, 0}, {1000, 500}, {2000, 500}, {1001, 501}, {1000, 1000}, {0, 1000}, {0, 0}},
                 {{0, 0}, {1000, 0}, {1001, 501}, {1000, 1000}, {0, 1000}, {0, 0}},
                 "its two feet a unit apart"},
        SpikeRow{{{0, 0}, {1000, 0}, {1000, 500}, {2000, 500}, {1002, 500}, {1000, 1000}, {0, 1000}, {0, 0}},
                 {{0, 0}, {1000, 0}, {1000, 500}, {2000, 500}, {1002, 500}, {1000, 1000}, {0, 1000}, {0, 0}},
                 "two units apart: kept"},
        SpikeRow{{{2000, 500}, {1000, 500}, {1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}, {1000, 500}, {2000, 500}},
                 {{1000, 500}, {1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}, {1000, 500}},
                 "the tip is the first vertex: the list is closed again"},
        SpikeRow{{{0, 0}, {1000, 0}, {2000, 0}, {1000, 0}}, {{0, 0}, {1000, 0}, {2000, 0}, {1000, 0}},
                 "fewer than five vertices are left alone"}));

// The clean of a ring as a trial copy cleaned first, every round run: what PolyShape_CleanRing must do
// to each ring, whether or not it finds the ring clean by reading it alone.
void cleanRounds(SList* list)
{
    for (int32_t before = list->count + 1; list->count < before && list->count > 0;) {
        before = list->count;
        PolyShape_RemoveSpikes(list);
        PolyUnion_RemoveCollinear(list);
    }
    // What is left is what the design file's reader would keep of it: no plain vertex on the one
    // before it.
    Vtx_DropRepeats(list);
}

struct Corner {
    int32_t x, y;
    uint8_t flag;
};

std::vector<Corner> corners(const SList* list)
{
    std::vector<Corner> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out.push_back({v->x, v->y, v->flag});
    return out;
}

bool operator==(const Corner& a, const Corner& b) { return a.x == b.x && a.y == b.y && a.flag == b.flag; }

// Every vertex as given, repeats too (an append would drop a plain repeat).
SList* ringOf(const std::vector<Corner>& cs)
{
    SList* list = Node_NewList();
    for (const Corner& c : cs) {
        Vertex proto{c.x, c.y, c.flag, kVtxOnly, nullptr};
        proto.next = &proto;
        Vtx_LinkLast(list, Vtx_Clone(&proto));
    }
    return list;
}

int referenceCleanRing(SList* list)
{
    SList* trial = Node_NewList();
    const Vertex* v = Vtx_First(list);
    for (int32_t i = 0; v && i < list->count; ++i, v = v->next)
        Vtx_Append(trial, v->x, v->y, v->flag);
    cleanRounds(trial);
    const Vertex* f = Vtx_First(trial);
    const Vertex* l = Vtx_Last(trial);
    const bool closed = f && l && f != l && f->x == l->x && f->y == l->y;
    const bool keeps = trial->count > 3 && trial->count - (closed ? 1 : 0) >= 3;
    const bool unchanged = corners(trial) == corners(list);
    Vtx_FreeList(trial, 1);
    if (!keeps)
        return 0;
    if (!unchanged)
        cleanRounds(list);
    return 1;
}

// A ring whose clean would leave an open triangle (three vertices) stays as it was: a polygon
// item holds more than three vertices and the design file's reader drops one of three, so the
// cleaned polygon was saved and lost on the next open (a fuzzed part's outline).
TEST(CleanRing, AnOpenTriangleIsNoPolygonLeft)
{
    const std::vector<Corner> spiked = {{200, 200, 0}, {400, 20, 0}, {400, 2, 0}, {400, 400, 0}, {400, 2, 0}};
    SList* ring = ringOf(spiked);
    EXPECT_EQ(PolyShape_CleanRing(ring), 0);
    EXPECT_TRUE(corners(ring) == spiked) << "left as it was";
    Vtx_FreeList(ring, 1);
    const std::vector<Corner> closed = {{200, 200, 0}, {400, 20, 0}, {400, 2, 0}, {400, 400, 0}, {400, 2, 0}, {200, 200, 0}};
    ring = ringOf(closed);
    EXPECT_EQ(PolyShape_CleanRing(ring), 1) << "closed, the triangle is four vertices";
    EXPECT_EQ(ring->count, 4);
    Vtx_FreeList(ring, 1);
}

// Rings of few corners on a coarse grid, with a unit's slip and flags now and then, hold every
// case the clean looks for (collinear and repeated places, spikes, closing vertices short of the
// first or flagged apart), beside rings that are clean already: each comes out of PolyShape_CleanRing
// as out of the trial copy's clean, in answer, points and flags.
TEST(CleanRing, AgreesWithTheTrialCopysClean)
{
    std::mt19937 random(71);
    int cleanAlready = 0;
    for (int n = 0; n < 20000; ++n) {
        const int count = 1 + static_cast<int>(random() % 9);
        std::vector<Corner> cs;
        for (int k = 0; k < count; ++k) {
            Corner c{static_cast<int32_t>(random() % 4) * 1000, static_cast<int32_t>(random() % 4) * 1000, 0};
            if (random() % 8 == 0)
                c.x += 1;
            if (random() % 12 == 0)
                c.flag = static_cast<uint8_t>(1 + random() % 2);
            cs.push_back(c);
        }
        if (random() % 4 != 0)
            cs.push_back(Corner{cs.front().x, cs.front().y, random() % 10 == 0 ? uint8_t{1} : cs.front().flag});
        SList* a = ringOf(cs);
        SList* b = ringOf(cs);
        const int want = referenceCleanRing(a);
        const std::vector<Corner> before = corners(b);
        ASSERT_EQ(PolyShape_CleanRing(b), want) << "ring " << n;
        ASSERT_TRUE(corners(b) == corners(a)) << "ring " << n;
        cleanAlready += corners(b) == before ? 1 : 0;
        Vtx_FreeList(a, 1);
        Vtx_FreeList(b, 1);
    }
    EXPECT_GT(cleanAlready, 2000) << "rings left as they were are among them";
    EXPECT_LT(cleanAlready, 18000) << "rings the clean changes are among them";
}

// A long ring as files hold them: a star's corners with straight runs split into several points,
// repeated points, a few spikes run out and back (also across the closing vertex), flags now and
// then, and the closing vertex the first's or a little apart.
std::vector<Corner> longRing(std::mt19937& random, int32_t scale)
{
    const int count = 3 + static_cast<int>(random() % 60);
    std::vector<Corner> cs;
    const auto corner = [&](int k, double radius) {
        const double angle = 6.283185307179586 * k / count;
        return Corner{static_cast<int32_t>(std::lround(radius * scale * std::cos(angle))),
                      static_cast<int32_t>(std::lround(radius * scale * std::sin(angle))), 0};
    };
    for (int k = 0; k < count; ++k) {
        const Corner c = corner(k, k % 2 == 0 ? 1.0 : 0.4 + (random() % 500) / 1000.0);
        const int kind = static_cast<int>(random() % 16);
        if (kind == 0)
            cs.push_back(c); // a repeat of the corner
        if (kind == 1) { // a spike: out to a point and back within a unit
            cs.push_back(c);
            cs.push_back(Corner{c.x + 3 * scale / 100, c.y - 2 * scale / 100, 0});
            cs.push_back(Corner{c.x + static_cast<int32_t>(random() % 2), c.y, 0});
            continue;
        }
        cs.push_back(Corner{c.x, c.y, random() % 20 == 0 ? uint8_t{1} : uint8_t{0}});
        // A straight run to the next corner split into points on the line.
        if (k % 2 == 1 && random() % 3 == 0) {
            const Corner d = corner(k + 1, 1.0);
            for (int step = 1; step < 4; ++step)
                cs.push_back(Corner{c.x + (d.x - c.x) * step / 4, c.y + (d.y - c.y) * step / 4, 0});
        }
    }
    const int close = static_cast<int>(random() % 8);
    if (close != 0)
        cs.push_back(Corner{cs.front().x + (close == 1 ? 1 : 0), cs.front().y, close == 2 ? uint8_t{1} : cs.front().flag});
    if (random() % 6 == 0) // a spike across the closing vertex
        cs.insert(cs.begin() + 1, {Corner{cs.front().x - 5 * scale / 100, cs.front().y, 0}, cs.front()});
    return cs;
}

// The clean reads most long rings in arrays and falls back to the list's rounds at a spike: each
// comes out as out of the trial copy's clean, in answer, points and flags.
TEST(CleanRing, LongRingsAgreeWithTheTrialCopysClean)
{
    std::mt19937 random(1313);
    int changed = 0;
    for (int n = 0; n < 3000; ++n) {
        const std::vector<Corner> cs = longRing(random, 100000);
        SList* a = ringOf(cs);
        SList* b = ringOf(cs);
        const int want = referenceCleanRing(a);
        ASSERT_EQ(PolyShape_CleanRing(b), want) << "ring " << n;
        ASSERT_TRUE(corners(b) == corners(a)) << "ring " << n;
        ASSERT_EQ(b->count, Vtx_ListCount(b)) << "ring " << n;
        changed += corners(b) == cs ? 0 : 1;
        Vtx_FreeList(a, 1);
        Vtx_FreeList(b, 1);
    }
    EXPECT_GT(changed, 1500) << "most rings are changed by the clean";
}

class CleanItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Build(&f);
        items = Node_NewList();
        attr = DrawAttr{f.top, -1, 1, 0};
    }
    void TearDown() override
    {
        Item_FreeList(items);
        Fixture_Destroy(&f);
    }
    FixtureDesign f;
    SList* items = nullptr;
    DrawAttr attr{};
};

TEST_F(CleanItemTest, APlainPolygonLosesSpikesAndCollinearVerticesAndACollapsedVoid)
{
    Item* p = Item_AddPolygon(items,
                              Test_Ring({{0, 0}, {500, 0}, {1000, 0}, {1000, 500}, {2000, 500}, {1000, 500},
                                         {1000, 1000}, {0, 1000}, {0, 0}}),
                              &attr, 1, kPolyPlain);
    Item_AddPolygon(p->poly.voids, Test_Ring({{100, 100}, {200, 100}, {200, 200}, {200, 100}, {100, 100}}), &attr, -1,
                    kPolyPlain);
    Item_AddPolygon(p->poly.voids, square(300, 300, 100), &attr, -1, kPolyPlain);
    PolyShape_CleanItem(f.w, p);
    EXPECT_EQ(points(p->poly.outline),
              (std::vector<Pt>{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));
    ASSERT_EQ(p->poly.voids->count, 1) << "the void that was a spike and back is gone";
    EXPECT_EQ(points(Item_First(p->poly.voids)->poly.outline),
              (std::vector<Pt>{{300, 300}, {400, 300}, {400, 400}, {300, 400}, {300, 300}}));
    Undo_EndStep(f.w);
}

// An outline and a void the clean leaves as they are keep every point, and their boxes are made
// again from them: the walk that finds them clean gives the box.
TEST_F(CleanItemTest, OutlinesLeftAsTheyAreGetTheBoxOfTheirPoints)
{
    Item* p = Item_AddPolygon(items, Test_Ring({{0, 0}, {800, -50}, {1000, 700}, {300, 900}, {-20, 400}, {0, 0}}),
                              &attr, 1, kPolyPlain);
    Item* hole = Item_AddPolygon(p->poly.voids, square(300, 300, 100), &attr, -1, kPolyPlain);
    p->box = Box{1, 2, 3, 4};
    hole->box = Box{5, 6, 7, 8};
    PolyShape_CleanItem(f.w, p);
    EXPECT_EQ(p->poly.outline->count, 6);
    const Box want{-20, 900, 1000, -50};
    EXPECT_EQ(std::vector<int32_t>({p->box.xmin, p->box.ymax, p->box.xmax, p->box.ymin}),
              std::vector<int32_t>({want.xmin, want.ymax, want.xmax, want.ymin}));
    ASSERT_EQ(p->poly.voids->count, 1);
    EXPECT_EQ(std::vector<int32_t>({hole->box.xmin, hole->box.ymax, hole->box.xmax, hole->box.ymin}),
              std::vector<int32_t>({300, 400, 400, 300}));
    Undo_EndStep(f.w);
}

// A spike with a vertex partway up one side shows as a spike only once that vertex is gone, and
// its removal leaves another collinear vertex: the clean goes on until nothing more goes, so that
// a polygon cleaned once (an import's) comes through the clean of the next open unchanged.
TEST_F(CleanItemTest, ACleanLeavesNothingForASecondClean)
{
    auto spiked = [] {
        return Test_Ring({{0, 0}, {1000, 0}, {1000, 1000}, {600, 1000}, {600, 1500}, {600, 2000}, {601, 1000},
                          {0, 1000}, {0, 0}});
    };
    Item* p = Item_AddPolygon(items, spiked(), &attr, 1, kPolyPlain);
    PolyShape_CleanItem(f.w, p);
    const std::vector<Pt> square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
    EXPECT_EQ(points(p->poly.outline), square);
    EXPECT_EQ(p->box.ymax, 1000) << "the box follows the outline";
    PolyShape_CleanItem(f.w, p);
    EXPECT_EQ(points(p->poly.outline), square);
    SList* ring = spiked();
    EXPECT_EQ(PolyShape_CleanRing(ring), 1);
    EXPECT_EQ(points(ring), square);
    Vtx_FreeList(ring, 1);
}

// A ring the clean changes in its closing vertex alone (its flag, or a point short of the first)
// gets that change: the clean of the list itself is left out only when its copy came through
// unchanged in every point and flag.
TEST_F(CleanItemTest, AClosingVertexOnlyTheCleanChangesIsChanged)
{
    struct Row {
        const char* name;
        std::vector<Pt> ring;
        uint8_t lastFlag;
        std::vector<Pt> want;
    };
    const std::vector<Pt> square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
    const Row rows[] = {
        {"a clean square", square, 0, square},
        {"the closing flag differs", square, 1, square},
        {"the closing point falls short", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 10}}, 0, square},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SList* ring = Node_NewList();
        for (size_t i = 0; i < r.ring.size(); ++i)
            Vtx_Append(ring, r.ring[i].first, r.ring[i].second, i + 1 == r.ring.size() ? r.lastFlag : 0);
        EXPECT_EQ(PolyShape_CleanRing(ring), 1);
        EXPECT_EQ(points(ring), r.want);
        EXPECT_EQ(Vtx_Last(ring)->flag, Vtx_First(ring)->flag);
        Vtx_FreeList(ring, 1);
    }
}

// A polygon's own outline that cleaning would leave with fewer than three vertices stays as read:
// emptied, it would not be written again and the item would be lost on the next save.
TEST_F(CleanItemTest, ADegenerateOutlineStaysAsItWas)
{
    // A square of one unit: each corner is a spike with feet a unit apart.
    Item* p = Item_AddPolygon(items, Test_Ring({{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}), &attr, 1, kPolyPlain);
    PolyShape_CleanItem(f.w, p);
    EXPECT_EQ(points(p->poly.outline), (std::vector<Pt>{{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}));
    SList* tiny = Test_Ring({{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}});
    EXPECT_EQ(PolyShape_CleanRing(tiny), 0);
    EXPECT_EQ(tiny->count, 5) << "left as it was";
    Vtx_FreeList(tiny, 1);
    SList* ring = Test_Ring({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
    EXPECT_EQ(PolyShape_CleanRing(ring), 1);
    EXPECT_EQ(points(ring), (std::vector<Pt>{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));
    Vtx_FreeList(ring, 1);
    EXPECT_EQ(PolyShape_CleanRing(nullptr), 0);
}

// Spikes back and forth along three lines: the rounds of the clean leave a spike of two corners
// whose tip the collinear round doubled. The design file's reader drops the doubled vertex and
// then refuses the polygon of three, so the clean counts no polygon left: the outline stays as it
// was, and a void that comes to it goes, as one of three vertices would.
TEST_F(CleanItemTest, ARingWhoseCleanDoublesASpikesTipKeepsNoPolygon)
{
    constexpr int32_t kStep = 1270; // the unit of the file it came from
    std::vector<Pt> spikes{{0, 2000}, {1000, 0}, {0, 2000}, {1000, 0}, {0, 1}, {0, 0},
                           {0, 2000}, {0, 0},    {0, 1},    {1000, 0}, {0, 2000}};
    for (Pt& p : spikes)
        p = {p.first * kStep, p.second * kStep};
    auto ring = [&] {
        SList* list = Node_NewList();
        for (const Pt& p : spikes)
            Vtx_Append(list, p.first, p.second, 0);
        return list;
    };
    SList* alone = ring();
    EXPECT_EQ(PolyShape_CleanRing(alone), 0);
    EXPECT_EQ(points(alone), spikes) << "left as it was";
    Vtx_FreeList(alone, 1);

    Item* p = Item_AddPolygon(items, ring(), &attr, 1, kPolyPlain);
    ASSERT_NE(p, nullptr);
    Item_AddPolygon(p->poly.voids, ring(), &attr, -1, kPolyPlain);
    Item_AddPolygon(p->poly.voids, square(300, 300, 100), &attr, -1, kPolyPlain);
    Item_AddPolygon(p->poly.voids, Test_Ring({{600, 600}, {700, 600}, {650, 700}, {600, 600}}), &attr, -1,
                    kPolyPlain);
    PolyShape_CleanItem(f.w, p);
    EXPECT_EQ(points(p->poly.outline), spikes);
    ASSERT_EQ(p->poly.voids->count, 2) << "the spiked void is gone, the square and the triangle kept";
    EXPECT_EQ(Item_First(p->poly.voids)->poly.outline->count, 5);
    EXPECT_EQ(Item_Last(p->poly.voids)->poly.outline->count, 4) << "a triangle is the smallest void";
    Undo_EndStep(f.w);
}

TEST_F(CleanItemTest, AnOutlinePolygonCleansItsClosedFillLinesOnly)
{
    Item* p = Item_AddPolygon(items, square(0, 0, 1000), &attr, 1, kPolyFilled);
    PolyFillParams block{};
    PolyParams_InitFillParams(&block, kPolyMethodOutline, 1);
    ASSERT_NE(PolyParams_CloneFillParams(&p->poly.params, &block), nullptr);
    int32_t kind = -1;
    ASSERT_EQ(PolyParams_GetFillKind(p, &kind), kPolyAccessOk);
    ASSERT_EQ(kind, 2);
    const DrawAttr pen{f.top, -1, 0, 100};
    Item_Append(p->poly.fills, Item_NewLine(Test_Ring({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}),
                                            &pen));
    Item_Append(p->poly.fills, Item_NewLine(Test_Ring({{0, 500}, {500, 500}, {1000, 500}}), &pen));
    Item_Append(p->poly.fills, Item_NewLine(Test_Ring({{0, 700}, {1000, 700}}), &pen));
    PolyShape_CleanItem(f.w, p);
    ASSERT_EQ(p->poly.fills->count, 3) << "a hatch line of two vertices stays";
    EXPECT_EQ(Item_First(p->poly.fills)->line.vertices->count, 5) << "the border loses its collinear vertex";
    EXPECT_EQ(Item_First(p->poly.fills)->next->line.vertices->count, 3) << "an open line is not closed into a ring";
}

TEST_F(CleanItemTest, AVectorPolygonCountsAsPlainForItsArea)
{
    Item* p = Item_AddPolygon(items, square(0, 0, 1000), &attr, 1, kPolyFilled);
    Item_AddPolygon(p->poly.voids, square(250, 250, 500), &attr, -1, kPolyPlain);
    SList* out = Node_NewList();
    Item_AddPolygon(out, square(5000, 5000, 10), &attr, 1, kPolyPlain);
    ASSERT_EQ(PolyShape_ItemToPolygons(f.w, p, out), 1);
    EXPECT_EQ(p->poly.polyType, kPolyFilled) << "the type comes back";
    ASSERT_EQ(out->count, 1) << "the earlier content is gone";
    Item* got = Item_First(out);
    EXPECT_EQ(got->layer, f.top);
    EXPECT_NEAR(PolyEng_NetArea(got), 0.75, 1e-9) << "a million square units less the quarter of the hole";
    Item_FreeList(out);
}

// A polygon with a long outline and long voids, one clean after another with the buffers kept from
// ring to ring and from polygon to polygon: the outline comes out as the trial copy's clean makes
// it, each void as the rounds make it (a void left with three vertices or fewer goes), and the
// boxes are the points' own.
TEST_F(CleanItemTest, LongOutlinesAndVoidsAgreeWithTheRounds)
{
    std::mt19937 random(4242);
    PolyShapeCleanBuffers* buffers = PolyShape_NewCleanBuffers();
    const auto boxOf = [](const SList* list) {
        Box box = kGeomEmptyBox;
        for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
            Geom_BoxAddPoint(&box, GeomPoint{v->x, v->y});
        return box;
    };
    for (int n = 0; n < 200; ++n) {
        Item* p = Item_AddPolygon(items, ringOf(longRing(random, 1000000)), &attr, 1, kPolyPlain);
        if (!p)
            continue; // too few corners for a polygon
        const std::vector<Corner> outline = corners(p->poly.outline);
        SList* want = ringOf(outline);
        const int keeps = referenceCleanRing(want);
        std::vector<std::vector<Corner>> voids;
        for (int k = 0; k < 6; ++k) {
            std::vector<Corner> v = longRing(random, 1000 + 100 * k);
            if (Item* added = Item_AddPolygon(p->poly.voids, ringOf(v), &attr, -1, kPolyPlain)) {
                // As the polygon holds it: a new polygon's outline loses its repeated points.
                SList* cleaned = ringOf(corners(added->poly.outline));
                cleanRounds(cleaned);
                if (cleaned->count > 3)
                    voids.push_back(corners(cleaned));
                Vtx_FreeList(cleaned, 1);
            }
        }
        PolyShape_CleanItem(f.w, p, n % 3 == 0 ? nullptr : buffers); // buffers kept across polygons, or none
        ASSERT_TRUE(corners(p->poly.outline) == (keeps ? corners(want) : outline)) << "polygon " << n;
        const Box box = boxOf(p->poly.outline);
        EXPECT_TRUE(p->box.xmin == box.xmin && p->box.ymin == box.ymin && p->box.xmax == box.xmax &&
                    p->box.ymax == box.ymax)
            << "polygon " << n;
        ASSERT_EQ(p->poly.voids->count, static_cast<int32_t>(voids.size())) << "polygon " << n;
        size_t k = 0;
        for (const Item* v = Item_First(p->poly.voids); v; v = v->next, ++k) {
            ASSERT_TRUE(corners(v->poly.outline) == voids[k]) << "polygon " << n << " void " << k;
            const Box vb = boxOf(v->poly.outline);
            EXPECT_TRUE(v->box.xmin == vb.xmin && v->box.ymax == vb.ymax) << "polygon " << n << " void " << k;
        }
        Vtx_FreeList(want, 1);
    }
    PolyShape_FreeCleanBuffers(buffers);
    Undo_EndStep(f.w);
}

} // namespace
