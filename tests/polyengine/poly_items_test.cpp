// Engine geometry into design records: bounds, chords, outlines and polygon items.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"

namespace {

// Engine geometry is built from squares and circles, turned into the design's boxes, vertex lists
// and polygon items, and read back point by point. The design records do not refer to the
// geometry, so each side is freed on its own: geometry with Poly_DeleteGeom, vertex lists with
// Vtx_FreeList and items with Item_FreeList. The deviation sets the sector angle, which in turn
// sets how many points a curved outline gets. The last large test runs two routes from an outline
// to items and demands the same text from both.
std::vector<GeomPoint> pointsOf(const SList* list)
{
    std::vector<GeomPoint> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out.push_back(GeomPoint{v->x, v->y});
    return out;
}

// The corners run clockwise with y up, starting at the top left. The caller owns the result until
// it is added to a list geometry, which then deletes it.
PEGeom square(int32_t x0, int32_t y0, int32_t side)
{
    PEGeom g = KyvexPE_NewPEPoly();
    Poly_AddVtx(g, x0, y0 + side);
    Poly_AddVtx(g, x0 + side, y0 + side);
    Poly_AddVtx(g, x0 + side, y0);
    Poly_AddVtx(g, x0, y0);
    Poly_ClosePoly(g);
    return g;
}

TEST(PolyBounds, BoundsInTheDesignBoxOrder)
{
    PEGeom g = Poly_NewCircle(100, -50, 30, 1);
    // The box starts with values that differ from the expected ones, so a field left unwritten
    // fails the test. The same values show further down that a null geometry leaves the box alone.
    Box b = {1, 2, 3, 4};
    ASSERT_EQ(PolyEng_GetBounds(g, &b), 1);
    EXPECT_EQ(b.xmin, 70);
    EXPECT_EQ(b.ymax, -20);
    EXPECT_EQ(b.xmax, 130);
    EXPECT_EQ(b.ymin, -80);
    Poly_DeleteGeom(g);
    Box untouched = {1, 2, 3, 4};
    EXPECT_EQ(PolyEng_GetBounds(nullptr, &untouched), 0);
    EXPECT_EQ(untouched.xmin, 1);
}

// The sagitta is the gap between a chord's middle and the arc, r * (1 - cos(a / 2)). For radius
// 1000 and deviation 10 the cosine is 0.99 and the angle about 16.2 degrees.
TEST(PolySector, SectorAngleKeepsChordsWithinTheDeviation)
{
    struct Row {
        int32_t radius;
        int32_t deviation;
    } rows[] = {{1000, 10}, {317500, 635}, {100000000, 635}, {5000, 4999}};
    for (const Row& r : rows) {
        double a = PolyEng_SectorAngle(r.radius, r.deviation);
        double sagitta = r.radius * (1.0 - std::cos(a / 2.0 * 3.14159265358979323846 / 180.0));
        EXPECT_LE(a, 90.0);
        EXPECT_GE(a, 0.5);
        // At the limits the deviation no longer decides. Radius 100000000 would need about 0.41
        // degrees and is held at 0.5, so its gap is larger than asked; radius 5000 with 4999 would
        // allow almost 180 and is held at 90.
        if (a > 0.5 && a < 90.0) {
            EXPECT_NEAR(sagitta, r.deviation, 1e-6 * r.radius) << r.radius;
        }
    }
    // A deviation above the radius would put the cosine below -1, and a radius of zero would
    // divide by zero; both give the widest sector.
    EXPECT_DOUBLE_EQ(PolyEng_SectorAngle(10, 635), 90.0);
    EXPECT_DOUBLE_EQ(PolyEng_SectorAngle(0, 635), 90.0);
}

// This overload appends the start and the inner points but not the end, so a quarter at 45 degrees
// gives two points and a single chord gives one. Arcs can thus follow each other in one list
// without doubling the joints, and whoever needs a closed outline must add the last point.
TEST(PolyChords, ArcsAreCutByTheSectorAngleInTheirDirection)
{
    struct Row {
        const char* name;
        GeomPoint start;
        GeomPoint end;
        double sector;
        std::vector<GeomPoint> points;
    } rows[] = {
        {"quarter ccw", {1000, 0}, {0, 1000}, 45.0, {{1000, 0}, {707, 707}}},
        {"quarter cw", {1000, 0}, {0, -1000}, -45.0, {{1000, 0}, {707, -707}}},
        {"full circle", {1000, 0}, {1000, 0}, 90.0, {{1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}}},
        {"three quarters cw", {1000, 0}, {0, 1000}, -90.0, {{1000, 0}, {0, -1000}, {-1000, 0}}},
        {"one chord", {1000, 0}, {0, 1000}, 90.0, {{1000, 0}}},
    };
    for (const Row& r : rows) {
        SList* list = Node_NewList();
        // Equal start and end run the whole circle, and the direction comes from the sign of the
        // sector: the clockwise row reaches (0,1000) by way of (0,-1000) and (-1000,0).
        PolyEng_ArcToChords(r.start, r.end, GeomPoint{0, 0}, r.sector, 0, list);
        std::vector<GeomPoint> got = pointsOf(list);
        ASSERT_EQ(got.size(), r.points.size()) << r.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, r.points[i].x) << r.name << " " << i;
            EXPECT_EQ(got[i].y, r.points[i].y) << r.name << " " << i;
        }
        Vtx_FreeList(list, 1);
    }
}

TEST(PolyChords, OuterChordsEncloseTheArc)
{
    SList* list = Node_NewList();
    PolyEng_ArcToChords(GeomPoint{1000, 0}, GeomPoint{1000, 0}, GeomPoint{0, 0}, 90.0, 1, list);
    std::vector<GeomPoint> got = pointsOf(list);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1].x, 0);
    // The chord between two such points comes closest to the centre at its middle, at 1414 *
    // cos(45 degrees), which is about 1000.
    EXPECT_EQ(got[1].y, 1414) << "r / cos(45 degrees)";
    Vtx_FreeList(list, 1);
}

TEST(PolyOutline, PolygonAndCircleOutlinesAreClosedVertexLists)
{
    PEGeom sq = square(0, 0, 100);
    SList* outline = PolyEng_OutlineVertices(sq, 635);
    ASSERT_NE(outline, nullptr);
    std::vector<GeomPoint> pts = pointsOf(outline);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts.front().x, pts.back().x);
    EXPECT_EQ(pts.front().y, pts.back().y);
    Vtx_FreeList(outline, 1);
    Poly_DeleteGeom(sq);

    PEGeom c = Poly_NewCircle(0, 0, 10000, 1);
    outline = PolyEng_OutlineVertices(c, 10);
    ASSERT_NE(outline, nullptr);
    double sector = PolyEng_SectorAngle(10000, 10);
    // Radius 10000 and deviation 10 give a sector of about 5.13 degrees. Half a circle then takes
    // 35.1 sectors, rounded up to 36, and two halves with the closing point make 73.
    int expected = static_cast<int>(std::ceil(180.0 / sector)) * 2 + 1;
    EXPECT_EQ(outline->count, expected) << "two half arcs, closed";
    for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
        EXPECT_NEAR(std::hypot(v->x, v->y), 10000.0, 1.0);
    Vtx_FreeList(outline, 1);
    Poly_DeleteGeom(c);
    EXPECT_EQ(PolyEng_OutlineVertices(nullptr, 10), nullptr);
}

TEST(PolyItems, GeometryBecomesPolygonItemsWithVoids)
{
    PEGeom outer = square(0, 0, 1000);
    PEGeom hole = square(400, 400, 200);
    // The subtraction leaves both operands with the caller, which is why outer and hole are
    // deleted separately at the end.
    PEGeom cut = Poly_Subtract(outer, hole);
    ASSERT_NE(cut, nullptr);
    PEGeom list = KyvexPE_NewPEList();
    // The list geometry takes over what is added to it: cut, the second square and the circle go
    // when the list is deleted and must not be deleted on their own.
    Poly_AddGeom(list, cut);
    Poly_AddGeom(list, square(2000, 0, 100));
    Poly_AddGeom(list, Poly_NewCircle(5000, 0, 50, 1));

    SList* items = Node_NewList();
    DrawAttr attr = {nullptr, -1, kFillFilled, 0};
    EXPECT_EQ(PolyEng_GeomToItemsFine(list, &attr, 1, items), 3);
    ASSERT_EQ(items->count, 3);
    const Item* first = Item_First(items);
    EXPECT_EQ(Item_GetKind(first), kItemPolygon);
    EXPECT_EQ(first->fill, kFillFilled);
    // A polygon with a hole gets kPolyType2 and one without gets kPolyPlain. Code that looks for
    // kPolyPlain alone would pass over the items with voids.
    EXPECT_EQ(first->poly.polyType, kPolyType2);
    ASSERT_NE(first->poly.voids, nullptr);
    EXPECT_EQ(first->poly.voids->count, 1);
    EXPECT_EQ(first->box.xmax, 1000);
    EXPECT_EQ(first->next->poly.polyType, kPolyPlain);
    // The items keep the order of the list, so the third is the circle, whose left edge is 5000 -
    // 50.
    EXPECT_EQ(first->next->next->box.xmin, 4950);
    Item_FreeList(items);
    Poly_DeleteGeom(list);
    Poly_DeleteGeom(outer);
    Poly_DeleteGeom(hole);
}

TEST(PolyItems, LinesAndNullAddNothing)
{
    SList* items = Node_NewList();
    DrawAttr attr = {nullptr, -1, kFillFilled, 0};
    // An open line has no area to turn into a polygon. It counts as zero items, just as a null
    // geometry does, and the item list stays empty.
    PEGeom line = KyvexPE_NewPELine();
    Poly_AddVtx(line, 0, 0);
    Poly_AddVtx(line, 100, 0);
    EXPECT_EQ(PolyEng_GeomToItemsFine(line, &attr, 1, items), 0);
    EXPECT_EQ(PolyEng_GeomToItemsFine(nullptr, &attr, 1, items), 0);
    EXPECT_EQ(items->count, 0);
    Poly_DeleteGeom(line);
    Item_FreeList(items);
}

// The polygons of an item list with their voids, point by point.
std::string itemsText(const SList* items)
{
    std::string text;
    for (const Item* it = Item_First(items); it; it = it->next) {
        // The text holds the type, the outline and the voids in their order, so a different
        // starting point or direction counts as a difference. Fill and bounds are not part of it.
        text += "polygon " + std::to_string(it->poly.polyType) + ":";
        for (GeomPoint p : pointsOf(it->poly.outline))
            text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        for (const Item* v = Item_First(it->poly.voids); v; v = v->next) {
            text += "\n  void:";
            for (GeomPoint p : pointsOf(v->poly.outline))
                text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        }
        text += "\n";
    }
    return text;
}

// The enclosed area's items are those the engine's list of the outline's chain gives, point for
// point: cut-in zones (one starting at the closing point), a zone whose loops overlap (the union
// decides), outlines crossing themselves, doubling back or with repeated points, and outlines of
// fewer than three different points.
TEST(PolyItems, EnclosedAreaItemsAsTheChainsListGivesThem)
{
    // The reference route: the outline becomes an open chain, the engine finds the area it
    // encloses, and the general conversion makes the items. Without an area nothing is added and
    // the count is zero.
    auto viaList = [](const SList* outline, const DrawAttr* attr, SList* items) {
        // The outline as the engine's chain, its area and that area's items, one step after another.
        PEGeom chain = KyvexPE_NewPELine();
        const Vertex* v = Vtx_First(outline);
        for (int i = 0; i < outline->count && v; ++i, v = v->next)
            Poly_AddVtx(chain, v->x, v->y);
        PEGeom area = Poly_EnclosedArea(chain);
        // The area stands on its own once computed, so the chain can go before the items are made.
        Poly_DeleteGeom(chain);
        int added = area ? PolyEng_GeomToItemsFine(area, attr, 0, items) : 0;
        Poly_DeleteGeom(area);
        return added;
    };
    // A failure names the index from zero: 5 is the bow tie, 6 the square with a spike up to
    // (50,200), 7 the zone with two cut-ins, 8 the one whose second loop reaches x = 700 beyond
    // the outer edge at 600, and 9 the pair of squares.
    const std::vector<std::vector<GeomPoint>> cases = {
        {},
        {{0, 0}},
        {{0, 0}, {100, 0}, {0, 0}},
        {{0, 0}, {100, 0}, {100, 100}, {0, 0}},
        {{0, 0}, {0, 0}, {100, 0}, {100, 100}, {100, 100}, {0, 100}, {0, 0}},
        {{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}},
        {{0, 0}, {100, 0}, {100, 100}, {50, 100}, {50, 200}, {50, 100}, {0, 100}, {0, 0}},
        // a zone with two holes through cut-ins, one cut from the closing point
        {{0, 0}, {0, 300}, {100, 200}, {200, 200}, {200, 100}, {100, 100}, {100, 200}, {0, 300}, {600, 300},
         {600, 0}, {0, 0}, {400, 100}, {500, 100}, {500, 200}, {400, 200}, {400, 100}, {0, 0}},
        // the same with a hole poking out of the outer loop
        {{0, 0}, {0, 300}, {100, 200}, {200, 200}, {200, 100}, {100, 100}, {100, 200}, {0, 300}, {600, 300},
         {600, 0}, {0, 0}, {400, 100}, {700, 100}, {700, 200}, {400, 200}, {400, 100}, {0, 0}},
        // two squares joined by a cut, away from each other
        {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}, {300, 0}, {300, 100}, {400, 100}, {400, 0},
         {300, 0}, {0, 0}},
    };
    DrawAttr attr = {nullptr, -1, kFillFilled, 0};
    for (size_t c = 0; c < cases.size(); ++c) {
        SList* outline = Node_NewList();
        for (GeomPoint p : cases[c])
            Vtx_Append(outline, p.x, p.y, 0);
        SList* direct = Node_NewList();
        SList* listed = Node_NewList();
        // The outline stays with the caller and must not be changed, because the reference route
        // reads the same list next and the test frees it afterwards.
        const int made = PolyEng_EnclosedAreaItems(outline, &attr, direct);
        EXPECT_EQ(made, viaList(outline, &attr, listed)) << "case " << c;
        EXPECT_EQ(itemsText(direct), itemsText(listed)) << "case " << c;
        // The returned number must be what was really added; the list started empty, so its count
        // shows it.
        EXPECT_EQ(made, direct->count) << "case " << c;
        Item_FreeList(direct);
        Item_FreeList(listed);
        Vtx_FreeList(outline, 1);
    }
}

TEST(PolyDeviation, ApertureDeviationDefaultsTo635)
{
    // No test here sets a deviation, so this is the value that applies when nothing has been
    // chosen.
    EXPECT_EQ(PolyEng_ApertureArcDeviation(), 635);
}

} // namespace
