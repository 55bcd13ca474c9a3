// Items: constructors, kind-checked accessors, list membership, extents and outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "journal_fixture.h"
#include "support/vertex_check.h"
#include "model/aperture_base.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "vertex_build.h"

namespace {

class ItemTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        list_ = Node_NewList();
    }
    void TearDown() override
    {
        Item_FreeList(list_);
        Model_Services().resetAll();
        JournalTest::TearDown();
    }
    SList* list_ = nullptr;
};

bool sameBox(const Box& a, const Box& b)
{
    return a.xmin == b.xmin && a.ymax == b.ymax && a.xmax == b.xmax && a.ymin == b.ymin;
}

TEST_F(ItemTest, ConstructorsRefuseInvalidGeometry)
{
    recordingOff();
    int before = Mem_DataTotal();
    EXPECT_EQ(Item_New(3, nullptr), nullptr);
    EXPECT_EQ(Item_NewCircle(0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(Item_NewArc(0, 0, 0, 1, 0, 0, 1, nullptr), nullptr);
    EXPECT_EQ(Item_NewArc(0, 0, INT32_MIN, 1, 0, 0, 1, nullptr), nullptr) << "a radius with no size";
    EXPECT_EQ(Item_NewArc(0, 0, 5, 0, 0, 0, 0, nullptr), nullptr) << "ends on the centre fit a radius of 0";
    EXPECT_EQ(Item_NewLineFromBox(5, 5, 5, 5, nullptr), nullptr);
    EXPECT_EQ(Item_NewLine(MakeList({{1, 1}}), nullptr), nullptr) << "a one-vertex path is freed";
    EXPECT_EQ(Item_NewPolygon(MakeList({{0, 0}, {0, 10}, {0, 0}}), nullptr, 0, 0), nullptr);
    EXPECT_EQ(Mem_DataTotal(), before) << "rejected lists are freed";
}

// A plain vertex repeated in place is dropped as an append would: the design file's reader drops
// it, so a polygon that kept it was saved with a vertex count it did not open with, and one that
// was only a line with a repeated end vanished from the reopened design.
TEST_F(ItemTest, PolygonDropsRepeatedPlainVertices)
{
    struct Row {
        std::initializer_list<Pt> outline;
        std::vector<Pt> kept; // empty: no polygon
    };
    const Row rows[] = {
        {{{10, 0}, {10, 10}, {10, 0}, {10, 0}}, {}},
        {{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {{{0, 0}, {10, 0}, {10, 0, 1}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 0, 1}, {10, 10}, {0, 10}}},
    };
    for (const Row& row : rows) {
        Item* item = Item_NewPolygon(MakeList(row.outline), nullptr, 0, 0);
        if (row.kept.empty()) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(VertexRingValid(item->poly.outline));
        EXPECT_EQ(PointsOf(item->poly.outline), row.kept);
        Item_Free(item);
    }
}

TEST_F(ItemTest, LineFromBoxRunsAlongTheLongerSide)
{
    DrawAttr round = {nullptr, 3, kFillRoundEnds, 55};
    Item* line = Item_AddLineFromBox(list_, 0, 0, 1000, 200, &round);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(PointsOf(line->line.vertices), (std::vector<Pt>{{0, 100}, {1000, 100}}));
    EXPECT_EQ(line->width, 200);
    EXPECT_EQ(line->fill & kFillRoundEnds, 0);
    Item* tall = Item_AddLineFromBox(list_, 0, 0, 100, 900, &round);
    EXPECT_EQ(PointsOf(tall->line.vertices), (std::vector<Pt>{{50, 0}, {50, 900}}));
    EXPECT_EQ(tall->width, 100);
}

TEST_F(ItemTest, TextLosesOnlyItsTrailingCarriageReturns)
{
    Item* a = Item_AddText(&ws_, list_, "A\r\r", 0, 0, 0, 0, nullptr, nullptr);
    Item* b = Item_AddText(&ws_, list_, "A\rB", 0, 0, 0, 0, nullptr, nullptr);
    EXPECT_STREQ(Item_TextGetRaw(a), "A");
    EXPECT_STREQ(Item_TextGetRaw(b), "A\rB");
}

TEST_F(ItemTest, DeletingTheOnlyItemRecordsNoNeighbours)
{
    Item* c = Item_AddCircle(list_, 0, 0, 10, nullptr);
    Undo_EndStep(&ws_);
    EXPECT_EQ(Item_Delete(&ws_, list_, c, 0), nullptr);
    EXPECT_EQ(list_->head, nullptr);
    EXPECT_EQ(list_->tail, nullptr);
    EXPECT_EQ(list_->count, 0);
    Undo_UndoStep(&ws_);
    EXPECT_EQ(list_->head, c);
    EXPECT_EQ(list_->count, 1);
}

// With the journal off the items of a list go at once (the open frees the replaced design so): every
// item, its vertices and its entry in its layer's references, and the list is left empty. With the
// journal on each deletion is recorded and undone again.
TEST_F(ItemTest, DeletingAllItemsWithTheJournalOffFreesThemAndTheirReferences)
{
    for (bool recording : {false, true}) {
        Layer layer = {};
        layer.itemRefs = Item_NewRefList();
        DrawAttr attr = {&layer, 0, 0, 100};
        for (int i = 0; i < 4; ++i)
            Item_CreateLine(&ws_, list_, MakeList({{i, 0}, {i + 50, 20}}), &attr, nullptr, 1);
        Item_AddCircle(list_, 0, 0, 10, &attr); // never entered: nothing to drop
        Undo_EndStep(&ws_);
        Undo_SetTag(&ws_, recording ? 1 : 0);
        Item_DeleteAll(&ws_, list_, 1);
        EXPECT_EQ(list_->head, nullptr);
        EXPECT_EQ(list_->tail, nullptr);
        EXPECT_EQ(list_->count, 0);
        EXPECT_EQ(Item_FirstRef(layer.itemRefs), nullptr);
        EXPECT_EQ(layer.itemRefs->tail, layer.itemRefs->head);
        if (recording) {
            Undo_UndoStep(&ws_);
            EXPECT_EQ(list_->count, 5);
            int entered = 0;
            for (ItemRef* e = Item_FirstRef(layer.itemRefs); e; e = e->next, ++entered)
                EXPECT_EQ(Item_GetRefEntry(e->item), e);
            EXPECT_EQ(entered, 4);
            Undo_SetTag(&ws_, 0);
            Item_DeleteAll(&ws_, list_, 1);
        }
        Undo_ResetJournals(&ws_);
        Undo_SetTag(&ws_, 1);
        Item_DeleteRefList(layer.itemRefs);
    }
}

TEST_F(ItemTest, KindSpecificDataIsReadAndWrittenOnlyForItsKind)
{
    Item* line = Item_AddLine(list_, MakeList({{0, 0}, {10, 0}}), nullptr);
    Item* poly = Item_AddPolygon(list_, MakeList({{0, 0}, {0, 5}, {5, 5}, {0, 0}}), nullptr, 0, 0);
    Item_TextSetAttrRef(line, 1);
    Item_TextSetString(line, "x");
    Item_SetCircle(line, 1, 1, 1);
    Item_SetRect(line, 0, 0, 5, 5);
    EXPECT_EQ(PointsOf(line->line.vertices), (std::vector<Pt>{{0, 0}, {10, 0}})) << "nothing written into a line";
    EXPECT_EQ(Item_TextIsAttrRef(line), 0);
    EXPECT_EQ(Item_GetPolyType(line), -1);
    EXPECT_EQ(Item_GetPolyVoids(line, 0), nullptr);
    EXPECT_EQ(Item_GetPolyFills(poly), nullptr) << "fill lists belong to filled polygons";
    EXPECT_NE(Item_GetPolyVoidsChecked(poly), nullptr);
    Item_Mark(poly);
    Item_PolySetFlag(poly, 4);
    EXPECT_EQ(Item_PolyHasFlag(poly, 4), 0) << "a marked polygon reads no flags and takes none";
    Item_Unmark(poly);
    Item_PolySetFlag(poly, 4);
    EXPECT_EQ(Item_PolyHasFlag(poly, 4), 1);
}

TEST_F(ItemTest, LineBoxFollowsWidthAndEnds)
{
    DrawAttr square = {nullptr, 0, 0, 200};
    Item* line = Item_AddLine(list_, MakeList({{0, 0}, {1000, 0}}), &square);
    EXPECT_TRUE(sameBox(line->box, Box{0, 100, 1000, -100}));
    // The extents take the half width once, across the line and along it.
    Box extents;
    EXPECT_TRUE(sameBox(*Item_Extents(&extents, nullptr, line), Box{-100, 100, 1100, -100}));
    DrawAttr round = {nullptr, 0, kFillRoundEnds, 200};
    Item_SetDrawAttr(&round, line);
    EXPECT_TRUE(sameBox(line->box, Box{0, 0, 1000, 0}));
    EXPECT_TRUE(sameBox(*Item_Extents(&extents, nullptr, line), Box{-100, 100, 1100, -100}));
    Box lines;
    Item_ListExtentsLines(&lines, list_);
    EXPECT_TRUE(sameBox(lines, Box{-100, 100, 1100, -100}));
    Item* slanted = Item_AddLine(list_, MakeList({{0, 0}, {3000, 4000}}), &square);
    EXPECT_TRUE(sameBox(*Item_Extents(&extents, nullptr, slanted), Box{-100, 4100, 3100, -100}));
}

// A line given its points' box takes it only where Item_CreateLine's box is that box (an aperture
// or round ends); otherwise (a deliberately wrong box given here) it works the box out as
// Item_CreateLine does. Either way the line is Item_CreateLine's in all but the box's source.
TEST_F(ItemTest, LineGivenItsPointsBoxMatchesTheLineThatWalksThem)
{
    const Box points{-30, 400, 1000, -70}; // the box of the path below
    const Box wrong{1, 2, 3, 1};
    struct Row {
        const char* name;
        DrawAttr attr;
        bool nullAttr;
        const Box* given;
        const Box* want; // null: Item_CreateLine's
    } rows[] = {
        {"aperture", {nullptr, 3, 0, -1}, false, &points, &points},
        {"round ends", {nullptr, -1, kFillRoundEnds | kFillFilled, 200}, false, &points, &points},
        {"square ends, wrong box ignored", {nullptr, -1, kFillFilled, 200}, false, &wrong, nullptr},
        {"zero width, wrong box ignored", {nullptr, -1, 0, 0}, false, &wrong, nullptr},
        {"no attribute, wrong box ignored", {}, true, &wrong, nullptr},
        {"no box", {nullptr, 3, 0, -1}, false, nullptr, nullptr},
    };
    auto path = [] { return MakeList({{0, 0}, {1000, 400}, {-30, 200}, {500, -70}}); };
    for (const Row& r : rows) {
        const DrawAttr* attr = r.nullAttr ? nullptr : &r.attr;
        Item* walked = Item_CreateLine(&ws_, list_, path(), attr, nullptr, 0);
        Item* given = Item_CreateLineOfBox(&ws_, list_, path(), attr, r.given, nullptr, 0);
        ASSERT_NE(walked, nullptr) << r.name;
        ASSERT_NE(given, nullptr) << r.name;
        EXPECT_TRUE(sameBox(given->box, r.want ? *r.want : walked->box)) << r.name;
        EXPECT_TRUE(sameBox(given->box, walked->box)) << r.name;
        EXPECT_EQ(given->width, walked->width) << r.name;
        EXPECT_EQ(given->fill, walked->fill) << r.name;
        EXPECT_EQ(given->aperture, walked->aperture) << r.name;
        EXPECT_EQ(Vtx_ListCount(given->line.vertices), 4) << r.name;
        EXPECT_EQ(Item_Last(list_), given) << r.name;
    }
    EXPECT_EQ(Item_CreateLineOfBox(&ws_, list_, MakeList({{5, 5}}), nullptr, &points, nullptr, 0), nullptr)
        << "a path of one point is refused";
}

// The box of a two-vertex line of the width must be the one the perpendicular offset gives.
void expectGeneralOffsetBox(GeomPoint a, GeomPoint b, int32_t width)
{
    SList* path = MakeList({{a.x, a.y}, {b.x, b.y}});
    DrawAttr attr = {nullptr, 0, 0, width};
    Box got;
    Item_PathExtents(&got, path, &attr);
    GeomPoint p = a, q = b;
    if (q.y < p.y)
        std::swap(p, q);
    int32_t dx = 0, dy = 0;
    Geom_PerpendicularOffset(p.x, p.y, q.x, q.y, width / 2, &dx, &dy);
    dx = std::abs(dx);
    dy = std::abs(dy);
    Box want = kGeomEmptyBox;
    for (GeomPoint at : {p, q})
        Geom_BoxUnionCoords(&want, at.x - dx, at.y + dy, at.x + dx, at.y - dy);
    EXPECT_TRUE(sameBox(got, want)) << width << " " << a.x << "," << a.y << " " << b.x << "," << b.y;
    Vtx_FreeList(path, 1);
}

// Level and upright segments take a shorter way to their box than slanted ones; the boxes must be
// those the perpendicular offset gives, whatever the width, direction and length.
TEST_F(ItemTest, LevelAndUprightSegmentBoxesMatchTheGeneralOffset)
{
    const int32_t big = 2147483000;
    const GeomPoint ends[][2] = {
        {{0, 0}, {1000, 0}},      {{1000, 5}, {-3, 5}},          {{7, -40}, {7, 900}},
        {{7, 900}, {7, -40}},     {{-big, 10}, {big, 10}},       {{10, big}, {10, -big}},
        {{0, 0}, {big, 0}},       {{-5, 3}, {big, 3}},           {{3, 4}, {6, 8}},
        {{0, 0}, {0, 0}},         {{big, big}, {big, -big}},     {{-big, -big}, {big, -big}},
    };
    for (int32_t width : {0, 1, 7, 200, 601, 1000001, 2147483646}) {
        const int32_t half = width / 2;
        for (const auto& e : ends) {
            // A box past the coordinates' range is no box (and a segment longer than that range is
            // measured short, so its offset grows): wide lines stay near the origin.
            const bool far = std::abs(int64_t{e[0].x}) + std::abs(int64_t{e[0].y}) + std::abs(int64_t{e[1].x}) +
                                 std::abs(int64_t{e[1].y}) > 1000000;
            if (far && half > 300)
                continue;
            expectGeneralOffsetBox(e[0], e[1], width);
        }
    }
}

// Slanted segments short of 2^24 on both axes are boxed without the general form's calls: their
// boxes must still be its boxes, in every direction, on both sides of that size, and where the
// offset's quotient lies a hair off a half.
TEST_F(ItemTest, SlantedSegmentBoxesMatchTheGeneralOffset)
{
    const int32_t edge = (1 << 24) - 1;
    const GeomPoint ends[][2] = {
        {{0, 0}, {3, 4}},           {{3, 4}, {0, 0}},           {{0, 0}, {-3, 4}},
        {{0, 0}, {5000, 2000}},     {{100, -7}, {-4900, 1993}}, {{0, 0}, {1, 1}},
        {{0, 0}, {edge, 1}},        {{0, 0}, {1, edge}},        {{0, 0}, {edge, edge}},
        {{0, 0}, {edge + 1, 1}},    {{0, 0}, {1, edge + 1}},    {{-edge, -edge}, {edge, edge}},
        {{5, 5}, {5 + edge, 4}},    {{0, 0}, {edge + 1, edge + 1}},
    };
    for (int32_t width : {0, 1, 2, 7, 10, 200, 601, 1000001, 2000000000}) {
        for (const auto& e : ends)
            expectGeneralOffsetBox(e[0], e[1], width);
    }
    // A sweep of short segments at every slope, with widths whose halves are odd and even.
    uint32_t seed = 12345;
    auto draw = [&seed](int32_t span) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(2 * span + 1)) - span;
    };
    for (int i = 0; i < 4000; ++i) {
        const int32_t span = i % 2 ? 100 : 3000000;
        const GeomPoint a {draw(span), draw(span)}, b {draw(span), draw(span)};
        expectGeneralOffsetBox(a, b, 1 + (draw(50000) & 0x7fff) * 3);
    }
}

// An open sets the boxes of many lines at once, the roots and quotients of slanted segments side
// by side: each box must be the one the line's constructor gives it, and so must its extents, for
// every kind of line the batch takes or passes on, in runs that fill and split the batch.
TEST_F(ItemTest, LineBoxesSetTogetherAreThoseOfEachLine)
{
    const int32_t big = 2147483000, edge = (1 << 24) - 1;
    struct Row {
        std::vector<GeomPoint> path;
        int32_t width;
        int fill;
    };
    const std::vector<Row> rows = {
        {{{0, 0}, {5000, 2000}}, 200, 0},              // slanted
        {{{100, -7}, {-4900, 1993}}, 601, 0},          // slanted, falling to the left
        {{{5, 9}, {3, 4}}, 7, 0},                      // slanted, the second end lower
        {{{0, 0}, {1000, 0}}, 200, 0},                 // level
        {{{7, 900}, {7, -40}}, 11, 0},                 // upright
        {{{0, 0}, {3, 4}}, 2000000000, 0},             // wide
        {{{0, 0}, {edge, edge}}, 1000001, 0},          // the short form's longest
        {{{0, 0}, {edge + 1, 1}}, 1000001, 0},         // just past it
        {{{big, big}, {big - 3000, big - 7}}, 9000, 0}, // at the range's end: the box stops there
        {{{-big, -big}, {-big + 5, -big + 2}}, 9001, 0},
        {{{0, 0}, {3, 4}}, 0, 0},                      // zero width
        {{{0, 0}, {3, 4}}, 1, 0},
        {{{0, 0}, {3, 4}}, -1, 0},                     // negative width: the aperture's size
        {{{0, 0}, {5000, 2000}}, 200, kFillRoundEnds}, // round ends
        {{{0, 0}, {1000, 500}, {2000, 0}, {-7, 3}}, 250, 0}, // several segments
    };
    std::vector<Item*> lines;
    std::vector<Box> boxes, extents;
    uint32_t seed = 777;
    auto draw = [&seed](int32_t span) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(2 * span + 1)) - span;
    };
    for (int i = 0; i < 700; ++i) {
        Row row = rows[static_cast<size_t>(i) % rows.size()];
        if (i >= 300) // random slanted segments of every slope, with odd and even half widths
            row = Row {{{draw(3000000), draw(3000000)}, {draw(3000000), draw(3000000)}}, 1 + (draw(50000) & 0x7fff) * 3, 0};
        SList* path = Node_NewList();
        for (GeomPoint p : row.path)
            Vtx_Append(path, p.x, p.y, 0);
        DrawAttr attr = {nullptr, 0, row.fill, row.width};
        Item* line = Item_AddLine(list_, path, &attr);
        ASSERT_NE(line, nullptr);
        lines.push_back(line);
        boxes.push_back(line->box);
        Box e = kGeomEmptyBox;
        extents.push_back(row.width >= 0 ? *Item_Extents(&e, nullptr, line) : e); // no apertures here
        line->box = Box {1, 2, 3, 4};
    }
    lines.insert(lines.begin() + 5, nullptr); // passed over, as Item_SetLineBox passes it over
    for (size_t from = 0, run = 1; from < lines.size(); from += run, run = run * 3 % 97 + 1) {
        // Each run in a list of its own size: a read past its end is one past the allocation.
        const auto first = lines.begin() + static_cast<ptrdiff_t>(from);
        std::vector<Item*> part(first, first + static_cast<ptrdiff_t>(std::min(run, lines.size() - from)));
        Item_SetLineBoxes(part.data(), part.size());
    }
    lines.erase(lines.begin() + 5);
    for (size_t i = 0; i < lines.size(); ++i) {
        Box e = kGeomEmptyBox;
        EXPECT_TRUE(sameBox(lines[i]->box, boxes[i])) << "line " << i;
        if (lines[i]->width >= 0)
            Item_Extents(&e, nullptr, lines[i]);
        EXPECT_TRUE(sameBox(e, extents[i])) << "line " << i;
    }
}

TEST_F(ItemTest, ArcEndsAreFittedOntoOneCircle)
{
    Item* arc = Item_AddArc(list_, 0, 0, 1000, 1000, 0, 0, 1003, nullptr);
    ASSERT_NE(arc, nullptr);
    // The radii differ by 3: the centre moves to the crossing of the circles of radius 1002 about
    // the two ends that lies nearer the old centre.
    GeomPoint p1, p2;
    ASSERT_EQ(Geom_IntersectCircles(1000, 0, 1002, 0, 1003, 1002, &p1, &p2), 2);
    GeomPoint nearer = Geom_DistanceSquared(p1.x, p1.y, 0, 0) < Geom_DistanceSquared(p2.x, p2.y, 0, 0) ? p1 : p2;
    EXPECT_EQ(arc->arc.radius, 1002);
    EXPECT_EQ(arc->arc.cx, nearer.x);
    EXPECT_EQ(arc->arc.cy, nearer.y);
    EXPECT_EQ(arc->arc.sx, 1000) << "the ends stay where they were";
    EXPECT_EQ(arc->arc.ey, 1003);
    Item* kept = Item_AddArc(list_, 0, 0, 1000, 1000, 0, 0, 1001, nullptr);
    EXPECT_EQ(kept->arc.radius, 1000) << "ends within one unit keep the centre";
    EXPECT_EQ(kept->arc.cx, 0);
}

// A design file stores an arc's fitted values and an open fits them again: a fitted arc must be a
// fixed point of the fit, or the radius moves by one unit on each open and a saved design never
// saves the same twice.
TEST_F(ItemTest, FittingAFittedArcAgainChangesNothing)
{
    struct Row {
        int32_t cx, cy, r, sx, sy, ex, ey;
    } rows[] = {
        {0, 0, 1000, 1000, 0, 0, 1003},
        {0, 0, 1000000, 1234567, 0, 0, 1000003}, // the new centre lies 1117284 from the start
        {0, 0, 1000000, 1234567, 0, 0, 1000006},
        {-5827, 171710, 140151, 127000, 127000, 38100, 304800}, // ends 140149 and 140151 away (cut)
        {6, 7, 12, 8, 9, 10, 11}, // ends 2.8 and 5.7 from the centre move onto the circle of 12
        {0, 0, -1000, 1000, 0, 0, 1003}, // a negative radius counts by its size
        {3, 0, -10000, -10000, 32000, -10000, 28000}, // ... and its ends stay on their side
    };
    for (const Row& r : rows) {
        const Item* first = Item_AddArc(list_, r.cx, r.cy, r.r, r.sx, r.sy, r.ex, r.ey, nullptr);
        ASSERT_NE(first, nullptr);
        const ItemArcTail a = first->arc;
        EXPECT_GT(a.radius, 0) << r.cx << "," << r.cy;
        if (r.r < 0) {
            EXPECT_GT(int64_t{a.sy - a.cy} * (r.sy - r.cy) + int64_t{a.sx - a.cx} * (r.sx - r.cx), 0)
                << "the start stays on its side of the centre";
        }
        const Item* again = Item_AddArc(list_, a.cx, a.cy, a.radius, a.sx, a.sy, a.ex, a.ey, nullptr);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->arc.radius, a.radius) << r.cx << "," << r.cy;
        EXPECT_EQ(again->arc.cx, a.cx);
        EXPECT_EQ(again->arc.cy, a.cy);
        EXPECT_EQ(again->arc.sx, a.sx);
        EXPECT_EQ(again->arc.sy, a.sy);
        EXPECT_EQ(again->arc.ex, a.ex);
        EXPECT_EQ(again->arc.ey, a.ey);
        for (const auto& [x, y] : {std::pair{a.sx, a.sy}, std::pair{a.ex, a.ey}})
            EXPECT_LE(std::abs(Geom_Distance(x, y, a.cx, a.cy) - a.radius), 2) << x << "," << y;
    }
}

class FixedAperture : public Aperture {
public:
    FixedAperture(int type, Box box) : type_(type), box_(box) {}
    int GetType() const override { return type_; }
    int GetBaseShape() const override { return 1; }
    int32_t GetSizeX() const override { return box_.xmax - box_.xmin; }
    int32_t GetSizeY() const override { return box_.ymax - box_.ymin; }
    Box GetExtents() const override { return box_; }

private:
    int type_;
    Box box_;
};

// An aperture whose geometry is cut into chords keeps its true area apart: made on demand, let go
// with the other caches when the shape is rebuilt and when the caches are released.
class CurvedAperture : public FixedAperture {
public:
    CurvedAperture() : FixedAperture(kApTypeCustom, Box{-100, 100, 100, -100}) {}
    PEGeom GetTrueGeometry() const override
    {
        if (!trueGeometry)
            trueGeometry = Poly_NewCircle(0, 0, 100, 1);
        return trueGeometry;
    }
};

TEST_F(ItemTest, TheTrueGeometryGoesWithTheOtherCaches)
{
    CurvedAperture ap;
    ASSERT_NE(ap.GetTrueGeometry(), nullptr);
    ApBase_Rebuild(&ap);
    EXPECT_EQ(ap.trueGeometry, nullptr);
    ASSERT_NE(ap.GetTrueGeometry(), nullptr);
    ApBase_ReleaseCaches(&ap);
    EXPECT_EQ(ap.trueGeometry, nullptr);
    EXPECT_NE(ap.GetTrueGeometry(), nullptr) << "made again; the destructor lets it go";
}

// An aperture that counts the boxes asked of it and passes its validation when told to.
class CheckedAperture : public CurvedAperture {
public:
    bool valid = true;
    mutable int boxes = 0;
    Box GetExtents() const override
    {
        ++boxes;
        return FixedAperture::GetExtents();
    }
    bool Validate(char* error, int size) const override
    {
        if (error && size > 0)
            std::snprintf(error, static_cast<size_t>(size), "%s", valid ? "" : "refused");
        return valid;
    }
};

// The rebuild of checked parameters empties the caches either way and makes the box only for a
// valid aperture; a held rebuild is noted as due, caches kept, and runs at the release.
TEST_F(ItemTest, ARebuildOfCheckedParametersMakesTheBoxOnlyWhenValid)
{
    char error[32] = "x";
    EXPECT_FALSE(ApBase_RebuildValid(nullptr, error, sizeof error));
    for (bool valid : {true, false}) {
        CheckedAperture ap;
        ap.valid = valid;
        ASSERT_NE(ap.GetTrueGeometry(), nullptr);
        EXPECT_EQ(ApBase_RebuildValid(&ap, error, sizeof error), valid);
        EXPECT_STREQ(error, valid ? "" : "refused");
        EXPECT_EQ(ap.trueGeometry, nullptr) << valid;
        EXPECT_EQ(ap.boxes, valid ? 1 : 0) << valid;
    }
    CheckedAperture held;
    held.valid = false;
    ASSERT_NE(held.GetTrueGeometry(), nullptr);
    ApBase_HoldRebuild(&held);
    EXPECT_FALSE(ApBase_RebuildValid(&held, error, sizeof error));
    EXPECT_STREQ(error, "refused");
    EXPECT_NE(held.trueGeometry, nullptr) << "held: nothing emptied yet";
    EXPECT_TRUE(held.rebuildDue);
    EXPECT_EQ(held.boxes, 0);
    ApBase_ReleaseRebuild(&held);
    EXPECT_EQ(held.trueGeometry, nullptr);
    EXPECT_EQ(held.boxes, 1);
    EXPECT_FALSE(held.rebuildDue);
    ApBase_HoldRebuild(&held);
    ApBase_Rebuild(&held);
    EXPECT_EQ(held.boxes, 1) << "the plain rebuild waits for the release as well";
    ApBase_ReleaseRebuild(&held);
    EXPECT_EQ(held.boxes, 2);
}

TEST_F(ItemTest, ApertureGrowthByKindOfAperture)
{
    FixedAperture round(1, Box{-51, 51, 51, -51});
    FixedAperture custom(kApTypeCustom, Box{-10, 40, 30, -20});
    struct Row {
        const Aperture* aperture;
        Box expected;
    } rows[] = {
        {nullptr, {0, 100, 100, 0}},
        {ApBase_NullAperture(), {-381000, 381100, 381100, -381000}},
        {&round, {-51, 151, 151, -51}},
        {&custom, {-10, 140, 130, -20}},
    };
    for (const Row& r : rows) {
        Box box = {0, 100, 100, 0};
        Item_AddApertureExtents(&ws_, r.aperture, &box);
        EXPECT_TRUE(sameBox(box, r.expected)) << ApBase_GetType(r.aperture);
    }
}

// A custom aperture's extents added to a box at the ends of the range overflowed (found by the
// photoplot reader's fuzzing); the box saturates as every other growth does.
TEST_F(ItemTest, CustomApertureGrowthAtTheEndsOfTheRangeSaturates)
{
    FixedAperture custom(kApTypeCustom, Box{-250000000, 250000000, 250000000, -250000000});
    Box box = {-2145000000, 2145000000, 2145000000, -2145000000};
    Item_AddApertureExtents(&ws_, &custom, &box);
    EXPECT_TRUE(sameBox(box, Box{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}));
}

// A wide line along the end of the 32-bit range (beyond what the readers make) reached past it
// while its box was worked out (signed overflow); the box stops at the range.
TEST_F(ItemTest, WideLineAtTheEndOfTheRangeHasItsBoxStopAtTheRange)
{
    DrawAttr wide = {nullptr, 0, 0, 20000};
    Item* upright = Item_AddLine(list_, MakeList({{2147483000, 0}, {2147483000, 5000}}), &wide);
    Item* level = Item_AddLine(list_, MakeList({{0, -2147483000}, {5000, -2147483000}}), &wide);
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(upright->box.xmax, INT32_MAX);
    EXPECT_EQ(level->box.ymin, INT32_MIN);
}

TEST_F(ItemTest, NegativeWidthGrowsByTheApertureOfItsIndex)
{
    static FixedAperture square(2, Box{-500, 500, 500, -500});
    ModelServices& s = Model_Services();
    s.resetAll();
    s.getAperture = [](Workspace*, int32_t index) -> Aperture* { return index == 7 ? &square : nullptr; };
    DrawAttr attr = {nullptr, 7, 0, -1};
    Item* circle = Item_AddCircle(list_, 0, 0, 100, &attr);
    Box e;
    Item_Extents(&e, &ws_, circle);
    EXPECT_TRUE(sameBox(e, Box{-600, 600, 600, -600}));
    Box empty;
    Item_ListExtents(&empty, &ws_, 1, nullptr);
    EXPECT_TRUE(sameBox(empty, Box{0, 0, 0, 0})) << "an empty list gives the zero box, not the empty one";
}

TEST_F(ItemTest, SegmentOutlinesOfRectangularApertureAndBand)
{
    SList* rect = Item_SegmentOutline(0, 0, 1000, 0, 100, 100, 1);
    EXPECT_EQ(PointsOf(rect), (std::vector<Pt>{{-100, 100}, {1100, 100}, {1100, -100}, {-100, -100}, {-100, 100}}));
    SList* band = Item_SegmentOutline(0, 0, 1000, 0, 100, 100, 0);
    EXPECT_EQ(PointsOf(band), (std::vector<Pt>{{0, -100}, {1000, -100}, {1000, 100}, {0, 100}, {0, -100}}));
    SList* point = Item_SegmentOutline(5, 5, 5, 5, 100, 0, 0);
    EXPECT_EQ(point->count, 0) << "nothing for equal end points";
    for (SList* l : {rect, band, point})
        Vtx_FreeList(l, 1);
}

// An item's record is as long as its kind needs: a line's, the most common item of a large
// design, ends after its vertex list. Each kind takes its record's length from the data total and
// gives the same length back, and a copy of a record into a whole item holds its fields and no
// bytes past them.
TEST_F(ItemTest, RecordsAreAsLongAsTheirKindAndGiveTheirLengthBack)
{
    recordingOff();
    struct Row {
        int kind;
        int bytes;
    } rows[] = {{kItemLine, 80}, {kItemRect, 88}, {kItemCircle, 88}, {kItemArc, 104}, {kItemPolygon, 128}};
    for (const Row& row : rows) {
        const int64_t start = Mem_DataTotal();
        SList* path = nullptr;
        if (row.kind == kItemLine)
            path = MakeList({{0, 0}, {30, 40}});
        if (row.kind == kItemPolygon)
            path = MakeList({{0, 0}, {0, 10}, {10, 10}, {0, 0}});
        const int64_t before = Mem_DataTotal();
        Item* item = nullptr;
        switch (row.kind) {
        case kItemLine: item = Item_NewLine(path, nullptr); break;
        case kItemRect: item = Item_NewRect(nullptr, 0, 0, 30, 40, nullptr); break;
        case kItemCircle: item = Item_NewCircle(5, 6, 7, nullptr); break;
        case kItemArc: item = Item_NewArc(0, 0, 10, 10, 0, 0, 10, nullptr); break;
        default: item = Item_NewPolygon(path, nullptr, 3, kPolyPlain); break;
        }
        ASSERT_NE(item, nullptr) << row.kind;
        EXPECT_EQ(Item_RecordSize(row.kind), row.bytes) << row.kind;
        EXPECT_EQ(Item_RecordSize(row.kind | kItemMark), row.bytes) << "the mark bit is no kind";
        if (row.kind != kItemPolygon) { // a polygon also takes its sub-lists' headers
            EXPECT_EQ(Mem_DataTotal() - before, row.bytes) << row.kind;
        }
        Item copy;
        std::memset(static_cast<void*>(&copy), 0x5a, sizeof copy);
        Item_CopyRecord(&copy, item);
        EXPECT_EQ(std::memcmp(&copy, item, static_cast<size_t>(row.bytes)), 0) << row.kind;
        const auto* rest = reinterpret_cast<const unsigned char*>(&copy) + row.bytes;
        EXPECT_TRUE(std::all_of(rest, rest + (sizeof(Item) - static_cast<size_t>(row.bytes)),
                                [](unsigned char b) { return b == 0; }))
            << row.kind;
        Item_Free(item);
        EXPECT_EQ(Mem_DataTotal(), start) << "the record's length given back, kind " << row.kind;
    }
}

} // namespace
