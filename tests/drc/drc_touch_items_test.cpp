// Whether two drawn items touch, by the table of their kinds, for the checks (which may cut paths
// at the crossings) and for the net check (which reports the place and takes texts by their box),
// on items built in code in mils with 10-mil round pens (half widths 5 mil).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "apertures/dcode_plain.h"
#include "drc/drc_touch.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "model/vertex.h"
#include "model/via.h"

namespace {

// Builds pairs of items on the top layer of the board fixture and asks whether they touch. The
// helpers mostly take mils and scale by M; circle() takes internal units.
class DrcTouchItemsTest : public AnaBoardTest {
public: // the rows of the kind table build their items through these
    Item* track(std::vector<GeomPoint> points)
    {
        // The points came by value, so scaling them here leaves the caller's list unchanged.
        for (GeomPoint& p : points)
            p = {p.x * M, p.y * M};
        return line("l", top, points, 10 * M);
    }
    // Position and radius are in internal units, unlike in track() and arcMil(), so callers
    // multiply by M themselves.
    Item* circle(int32_t x, int32_t y, int32_t r)
    {
        DrawAttr attr{top, pen, 0, 10 * M};
        return Item_CreateCircle(w, Dsn_Items(w), x, y, r, &attr, nullptr, 1);
    }
    // A counter-clockwise arc about (cx, cy) in mils.
    Item* arcMil(int32_t cx, int32_t cy, int32_t r, GeomPoint s, GeomPoint e)
    {
        return arc("a", top, {cx * M, cy * M}, r * M, {s.x * M, s.y * M}, {e.x * M, e.y * M}, 10 * M);
    }
    // The all-zero second box means a polygon without a void.
    Item* solid(Box mils) { return polygon("p", top, milBox(mils), Box{0, 0, 0, 0}); }
    // A 100-mil square with a void from 40 to 60 mil in both directions, used to tell solid copper
    // from the hole.
    Item* holed() { return polygon("h", top, milBox({0, 100, 100, 0}), milBox({40, 60, 60, 40})); }
    Item* filledRect() { return rect("r", top, 0, 0, 100 * M, 100 * M, 10 * M, true); }
    Item* text()
    {
        DrawAttr attr{top, pen, 0, 10 * M};
        return Item_AddText(w, Dsn_Items(w), "T", 0, 0, 100 * M, 0, nullptr, &attr);
    }
    // The order is xmin, ymax, xmax, ymin, so {0, 100, 100, 0} is a square from 0 to 100. Swapping
    // the two y values would turn the box upside down.
    static Box milBox(Box b) { return Box{b.xmin * M, b.ymax * M, b.xmax * M, b.ymin * M}; }
    // Looks up the aperture from the item's own drawing attributes, as the touch test needs a pen
    // for both sides.
    const Aperture* penOf(const Item* item)
    {
        DrawAttr attr{};
        Item_DrawAttrOf(&attr, item);
        return Dcode_ApertureOfRecord(w, &attr);
    }
    Box extentsOf(const Item* item)
    {
        Box b{};
        return *Item_Extents(&b, w, item);
    }
    // Passes the extents of the second item alone, so swapping a and b is a different call and the
    // kind table tries both orders.
    int touch(Item* a, Item* b, int crossingOnly, int split = 0)
    {
        return Drc_ItemsTouch(w, a, penOf(a), b, penOf(b), extentsOf(b), crossingOnly, split);
    }
};

// The builders are functions because items can be made just once the fixture stands; each is
// called with the running test.
struct TouchRow {
    const char* what;
    std::function<Item*(DrcTouchItemsTest&)> a, b;
    int crossing; // with the crossing-only flag
    int touching; // without it
};

// With the crossing flag the centre lines or areas must meet; without it the drawn width counts
// too. Limits are inclusive: tracks at y 0 and 10 with half widths of 5 meet at y 5 and touch. The
// circle at y 31 with radius 20 comes down to 11, less 5 for its pen is 6, and stays 1 mil clear
// of the line; at y 29 it overlaps.
TEST_F(DrcTouchItemsTest, TheKindTableDecidesByCrossingThenByTheDrawnShapes)
{
    using F = DrcTouchItemsTest;
    auto base = [](F& f) { return f.track({{0, 0}, {100, 0}}); };
    // A polygon counts by its outline without a pen, so a lower edge at 5 touches the line's edge
    // and one at 6 does not. Areas count as crossing even when no outlines meet, as with the line
    // inside a polygon and the concentric circles. A circle is tested against a void by its point
    // of largest x: (54, 50) lies in the hole, (25, 20) in copper. The two half arcs reach x 20
    // and 30, exactly two half widths apart; at 31 they are clear.
    const TouchRow rows[] = {
        {"line 2 h above", base, [](F& f) { return f.track({{0, 10}, {100, 10}}); }, 0, 1},
        {"line crossing", base, [](F& f) { return f.track({{50, -50}, {50, 50}}); }, 1, 1},
        {"circle over the line", base, [](F& f) { return f.circle(50 * M, 15 * M, 20 * M); }, 1, 1},
        {"circle, pens 1 mil apart", base, [](F& f) { return f.circle(50 * M, 31 * M, 20 * M); }, 0, 0},
        {"circle, pens overlapping", base, [](F& f) { return f.circle(50 * M, 29 * M, 20 * M); }, 0, 1},
        {"arc, pens meeting", base, [](F& f) { return f.arcMil(50, 30, 20, {30, 30}, {70, 30}); }, 0, 1},
        {"arc crossing", base, [](F& f) { return f.arcMil(50, 10, 20, {30, 10}, {70, 10}); }, 1, 1},
        {"arc far", base, [](F& f) { return f.arcMil(50, 300, 20, {30, 300}, {70, 300}); }, 0, 0},
        {"polygon at the pen's edge", base, [](F& f) { return f.solid({0, 60, 100, 5}); }, 0, 1},
        {"polygon 1 mil clear", base, [](F& f) { return f.solid({0, 60, 100, 6}); }, 0, 0},
        {"line in a polygon", base, [](F& f) { return f.solid({-10, 60, 110, -60}); }, 1, 1},
        {"line touching a polygon corner",
         [](F& f) { return f.track({{100, 100}, {200, 200}}); }, [](F& f) { return f.solid({0, 100, 100, 0}); },
         1, 1},
        {"concentric circles", [](F& f) { return f.circle(0, 0, 10 * M); },
         [](F& f) { return f.circle(0, 0, 50 * M); }, 1, 1},
        {"circle in the solid part", [](F& f) { return f.circle(20 * M, 20 * M, 5 * M); },
         [](F& f) { return f.holed(); }, 1, 1},
        {"circle's largest x in the void", [](F& f) { return f.circle(50 * M, 50 * M, 4 * M); },
         [](F& f) { return f.holed(); }, 0, 0},
        {"circle far from a polygon", [](F& f) { return f.circle(500 * M, 500 * M, 5 * M); },
         [](F& f) { return f.holed(); }, 0, 0},
        {"circle and arc crossing", [](F& f) { return f.circle(0, 0, 20 * M); },
         [](F& f) { return f.arcMil(20, 0, 10, {20, 10}, {20, -10}); }, 1, 1},
        {"arcs crossing", [](F& f) { return f.arcMil(0, 0, 20, {20, 0}, {-20, 0}); },
         [](F& f) { return f.arcMil(20, 0, 20, {40, 0}, {0, 0}); }, 1, 1},
        {"arcs 2 h apart", [](F& f) { return f.arcMil(0, 0, 20, {0, -20}, {0, 20}); },
         [](F& f) { return f.arcMil(50, 0, 20, {50, 20}, {50, -20}); }, 0, 1},
        {"arcs 1 mil further", [](F& f) { return f.arcMil(0, 0, 20, {0, -20}, {0, 20}); },
         [](F& f) { return f.arcMil(51, 0, 20, {51, 20}, {51, -20}); }, 0, 0},
        {"arc in a polygon", [](F& f) { return f.arcMil(50, 50, 10, {60, 50}, {40, 50}); },
         [](F& f) { return f.solid({0, 100, 100, 0}); }, 1, 1},
        {"polygons overlapping", [](F& f) { return f.solid({0, 100, 100, 0}); },
         [](F& f) { return f.solid({90, 150, 200, 50}); }, 1, 1},
        {"polygons apart", [](F& f) { return f.solid({0, 100, 100, 0}); },
         [](F& f) { return f.solid({101, 150, 200, 50}); }, 0, 0},
        {"a rectangle never", base, [](F& f) { return f.filledRect(); }, 0, 0},
        {"a text never", base, [](F& f) { return f.text(); }, 0, 0},
    };
    for (const TouchRow& r : rows) {
        // Each row gets a fresh pair. Earlier items stay in the design but do not matter, since
        // the test compares just the two it is given.
        Item* a = r.a(*this);
        Item* b = r.b(*this);
        EXPECT_EQ(touch(a, b, 1), r.crossing) << r.what << ", crossing only";
        EXPECT_EQ(touch(a, b, 0), r.touching) << r.what;
        // The order of the items must not change the answer, whichever kind comes first.
        EXPECT_EQ(touch(b, a, 1), r.crossing) << r.what << ", swapped, crossing only";
        EXPECT_EQ(touch(b, a, 0), r.touching) << r.what << ", swapped";
    }
}

// The two lines cross, so the 0 comes from the pen that is null, on either side.
TEST_F(DrcTouchItemsTest, WithoutAPenNothingTouches)
{
    Item* a = track({{0, 0}, {100, 0}});
    Item* b = track({{50, -50}, {50, 50}});
    EXPECT_EQ(Drc_ItemsTouch(w, a, nullptr, b, penOf(b), extentsOf(b), 0, 0), 0);
    EXPECT_EQ(Drc_ItemsTouch(w, a, penOf(a), b, nullptr, extentsOf(b), 0, 0), 0);
}

// Splitting changes the items themselves: both paths gain a vertex at (50, 0) and go from two to
// three. A caller holding vertex pointers or counts must expect that.
TEST_F(DrcTouchItemsTest, SplittingCrossingLinesPutsTheCrossingIntoBoth)
{
    Item* a = track({{0, 0}, {100, 0}});
    Item* b = track({{50, -50}, {50, 50}});
    ASSERT_EQ(touch(a, b, 1, 1), 1);
    for (const Item* i : {a, b}) {
        // The second vertex is the inserted one, lying between the old ends, so the order along
        // the path is kept.
        const Vertex* mid = Vtx_Next(Vtx_First(i->line.vertices));
        ASSERT_NE(mid, nullptr);
        EXPECT_EQ(mid->x, 50 * M);
        EXPECT_EQ(mid->y, 0);
        EXPECT_EQ(Vtx_ListCount(i->line.vertices), 3);
    }
    Item* c = track({{0, 50}, {100, 50}});
    // This track begins on the other's centre line at (50, 50), which is a crossing inside c but
    // an end of d.
    Item* d = track({{50, 50}, {50, 100}});
    ASSERT_EQ(touch(c, d, 1, 1), 1);
    EXPECT_EQ(Vtx_ListCount(c->line.vertices), 3);
    EXPECT_EQ(Vtx_ListCount(d->line.vertices), 2) << "the crossing is d's own vertex: nothing added";
    Item* e = track({{0, 70}, {100, 70}});
    Item* f = track({{50, 60}, {50, 80}});
    ASSERT_EQ(touch(e, f, 1, 0), 1);
    EXPECT_EQ(Vtx_ListCount(e->line.vertices), 2) << "no split flag: the paths stay";
}

// The box is handed over in place of the text's real extents, so the rows can move it without
// building a new text.
struct NetRow {
    const char* what;
    Box box; // B, a text, by its box (mils)
    int crossing, touching;
};

// Unlike the test above, this one takes a text as the second item, reports a place and leaves the
// paths alone. The line's pen reaches y 5: a box from 4 upward overlaps it, one from 6 upward does
// not.
TEST_F(DrcTouchItemsTest, TheNetVariantTakesATextByItsBoxAndReportsThePlace)
{
    Item* a = track({{0, 0}, {100, 0}});
    Item* t = text();
    const NetRow rows[] = {
        {"across the line", {40, 10, 60, -10}, 1, 1},
        {"within the pen", {40, 20, 60, 4}, 0, 1},
        {"clear of the pen", {40, 20, 60, 6}, 0, 0},
    };
    for (const NetRow& r : rows) {
        const Box box = milBox(r.box);
        // Set to a value that no row expects, so a place that was not written would fail the check
        // on y. It is set again before the second call for the same reason.
        GeomPoint at{-1, -1};
        EXPECT_EQ(Drc_ItemsTouchNet(w, a, pen, t, pen, box, 1, &at), r.crossing) << r.what;
        at = GeomPoint{-1, -1};
        EXPECT_EQ(Drc_ItemsTouchNet(w, a, pen, t, pen, box, 0, &at), r.touching) << r.what;
        if (r.crossing) {
            EXPECT_EQ(at.y, 0) << r.what << ": a crossing with the box's edge";
            // The line enters the box at x 40 and leaves at 60; which of the two is reported is
            // left open.
            EXPECT_TRUE(at.x == 40 * M || at.x == 60 * M) << r.what;
        }
    }
    // The text must be the second item, and a null place pointer is accepted.
    EXPECT_EQ(Drc_ItemsTouchNet(w, t, pen, a, pen, extentsOf(a), 0, nullptr), 0) << "a first text never";
    // This circle is crossed by the line, so the 0 below is due to its kind, not to distance.
    Item* c = circle(50 * M, 0, 20 * M);
    EXPECT_EQ(Drc_ItemsTouchNet(w, a, pen, c, pen, extentsOf(c), 0, nullptr), 0) << "a circle never";

    // The upper half of a circle about (50, 0), running from (70, 0) over its top at (50, 20) to
    // (30, 0). Its pen reaches up to y 25, which the boxes below probe from both sides.
    Item* across = arcMil(50, 0, 20, {70, 0}, {30, 0});
    EXPECT_EQ(Drc_ItemsTouchNet(w, across, pen, t, pen, milBox({40, 30, 60, 10}), 1, nullptr), 1)
        << "the arc runs through the box";
    EXPECT_EQ(Drc_ItemsTouchNet(w, across, pen, t, pen, milBox({40, 40, 60, 26}), 1, nullptr), 0);
    // Together with the next box this fixes the limit to one unit: a lower edge exactly at the
    // arc's top counts as crossed.
    const Box oneUnitAbove{40 * M, 40 * M, 60 * M, 20 * M + 1};
    EXPECT_EQ(Drc_ItemsTouchNet(w, across, pen, t, pen, oneUnitAbove, 1, nullptr), 0)
        << "the box 1 unit from the arc's top is not crossed";
    const Box onTheTop{40 * M, 40 * M, 60 * M, 20 * M};
    EXPECT_EQ(Drc_ItemsTouchNet(w, across, pen, t, pen, onTheTop, 1, nullptr), 1);
    // The box begins at 24 and the pen reaches 25, so they overlap; the next box begins at 26 and
    // is clear.
    EXPECT_EQ(Drc_ItemsTouchNet(w, across, pen, t, pen, milBox({40, 40, 60, 24}), 0, nullptr), 1)
        << "within the arc's pen";
    EXPECT_EQ(Drc_ItemsTouchNet(w, across, pen, t, pen, milBox({40, 40, 60, 26}), 0, nullptr), 0);

    // The polygon's lower edge is at y 50. A box ending at 40 is 10 mil away, and one ending at 50
    // meets it.
    Item* p = solid({0, 100, 100, 50});
    EXPECT_EQ(Drc_ItemsTouchNet(w, p, pen, t, pen, milBox({40, 40, 60, 10}), 1, nullptr), 0);
    EXPECT_EQ(Drc_ItemsTouchNet(w, p, pen, t, pen, milBox({40, 50, 60, 10}), 1, nullptr), 1)
        << "a polygon and a text by distance, whatever the flag";

    Item* above = track({{0, 10}, {100, 10}});
    EXPECT_EQ(Drc_ItemsTouchNet(w, a, pen, above, pen, extentsOf(above), 1, nullptr), 0) << "no crossing";
    EXPECT_EQ(Drc_ItemsTouchNet(w, a, pen, above, pen, extentsOf(above), 0, nullptr), 1) << "the pens meet";
    GeomPoint at{};
    // The lower edge at 24 is above the arc's top but below its pen's edge, so there is an overlap
    // and no crossing point to report.
    Item* below = solid({0, 100, 100, 24});
    ASSERT_EQ(Drc_ItemsTouchNet(w, across, pen, below, pen, extentsOf(below), 0, &at), 1) << "the pens overlap";
    EXPECT_EQ(at.x, 70 * M) << "an overlap is reported at the arc's start";
    EXPECT_EQ(at.y, 0);
    ASSERT_EQ(Drc_ItemsTouchNet(w, across, pen, a, pen, extentsOf(a), 1, &at), 1) << "an arc across a line";
    // The arc's ends lie on the line at x 70 and 30, and the first is reported. The point is
    // calculated, so one unit of rounding is allowed.
    EXPECT_NEAR(at.x, 70 * M, 1);
    EXPECT_EQ(at.y, 0);
    Item* b = track({{50, -50}, {50, 50}});
    ASSERT_EQ(Drc_ItemsTouchNet(w, a, pen, b, pen, extentsOf(b), 1, &at), 1);
    EXPECT_EQ(at.x, 50 * M) << "the crossing";
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(Vtx_ListCount(a->line.vertices), 2) << "never split";
    // This path lies wholly inside the polygon and meets no edge, yet it counts as crossing.
    Item* inside = track({{10, 60}, {20, 70}});
    ASSERT_EQ(Drc_ItemsTouchNet(w, inside, pen, p, pen, extentsOf(p), 1, &at), 1);
    EXPECT_EQ(at.x, 10 * M) << "a path in the area: its first vertex";
    EXPECT_EQ(at.y, 60 * M);
}

// These calls take a box or a flash at a point instead of a second item. The path runs along y 0
// and its pen ends at y 5 mil. A box may begin one unit above that and still touch, but not two.
TEST_F(DrcTouchItemsTest, ABoxFlashIsOneUnitLargerThanTheBox)
{
    SList* path = Ana_TestPath({{0, 0}, {100 * M, 0}});
    // The track serves just to get the 10-mil round aperture.
    const Aperture* round = penOf(track({{0, 0}, {1, 0}}));
    // The line's pen edge at y = 5 mil; the rectangle's lower edge half a unit below the box.
    EXPECT_EQ(Drc_BoxTouchesPath(w, Box{40 * M, 20 * M, 60 * M, 5 * M}, path, round, nullptr), 1);
    EXPECT_EQ(Drc_BoxTouchesPath(w, Box{40 * M, 20 * M, 60 * M, 5 * M + 1}, path, round, nullptr), 1)
        << "an odd span: the flash is the box's own height";
    EXPECT_EQ(Drc_BoxTouchesPath(w, Box{40 * M, 20 * M, 60 * M, 5 * M + 2}, path, round, nullptr), 0);
    // The box stands right on the line, so the answer comes from the pen that is null.
    EXPECT_EQ(Drc_BoxTouchesPath(w, Box{40 * M, 20 * M, 60 * M, 0}, path, nullptr, nullptr), 0) << "no pen";
    // This path ends at x 30 and its round pen at 35. A box from 40 is therefore clear, and one
    // from 35 touches.
    SList* shortPath = Ana_TestPath({{0, 0}, {30 * M, 0}});
    EXPECT_EQ(Drc_BoxTouchesPath(w, Box{40 * M, 5 * M, 60 * M, -5 * M}, shortPath, round, nullptr), 0)
        << "the flash spans the box's width: 5 mil clear of the pen's end";
    EXPECT_EQ(Drc_BoxTouchesPath(w, Box{35 * M, 5 * M, 60 * M, -5 * M}, shortPath, round, nullptr), 1);
    // Paths from Ana_TestPath belong to the test, which has to free them.
    Vtx_FreeList(shortPath, 1);
    Item* l = track({{0, 0}, {10, 0}});
    // The item passed is a line, and another kind of item gives 0 and is not treated as an arc.
    EXPECT_EQ(Drc_BoxTouchesArc(w, Box{0, 10, 10, 0}, l, round, nullptr), 0) << "not an arc";
    EXPECT_EQ(Drc_FlashTouchesPath(w, 0, 0, nullptr, path, round), 0);
    EXPECT_EQ(Drc_FlashTouchesPath(w, 0, 0, round, path, nullptr), 0);
    // The box and the flash lie right over this vertex, so the 0 shows that a path needs at least
    // two vertices.
    SList* single = Ana_TestPath({{0, 0}});
    EXPECT_EQ(Drc_BoxTouchesPath(w, Box{-10, 10, 10, -10}, single, round, nullptr), 0)
        << "a path of one vertex never touches";
    EXPECT_EQ(Drc_FlashTouchesPath(w, 0, 0, round, single, round), 0);
    // Two 10-mil round shapes touch while their centres are up to 10 mil apart, the limit
    // included; one unit more is clear.
    EXPECT_EQ(Drc_FlashTouchesPath(w, 50 * M, 10 * M, round, path, round), 1);
    EXPECT_EQ(Drc_FlashTouchesPath(w, 50 * M, 10 * M + 1, round, path, round), 0);
    Vtx_FreeList(single, 1);
    Vtx_FreeList(path, 1);
}

TEST_F(DrcTouchItemsTest, PadstackExtentsAndViaPads)
{
    // The extents are placed around the given point: half of 80 mil to either side of x 1000 gives
    // 960 and 1040.
    const Box e = Drc_PadstackExtents(w, thermalVia, 1000 * M, 2000 * M);
    EXPECT_EQ(e.xmin, 960 * M) << "the 80-mil thermal on the plane is the largest pad";
    EXPECT_EQ(e.xmax, 1040 * M);
    EXPECT_EQ(e.ymin, 1960 * M);
    EXPECT_EQ(e.ymax, 2040 * M);
    Padstack bare{};
    Pstk_Init(&bare);
    // A pad whose D-code is not in the table adds no size. The box shrinks to the point (7, 9) and
    // is not left unset.
    Pstk_SetPad(&bare, top, 9000); // no such D-code
    const Box p = Drc_PadstackExtents(w, &bare, 7, 9);
    EXPECT_EQ(p.xmin, 7) << "no real pad: the point itself";
    EXPECT_EQ(p.xmax, 7);
    EXPECT_EQ(p.ymin, 9);
    EXPECT_EQ(p.ymax, 9);
    // The padstack is a local one outside the design, so the test pairs Pstk_Init with Pstk_Free
    // itself.
    Pstk_Free(&bare);

    Via* v = via("v", 0, 0, clearVia);
    // The flash has a radius of 5 units and the pad ends at 30 mil, so 5 units beyond still
    // touches and 6 does not.
    EXPECT_EQ(Drc_PointTouchesViaPad(w, top, 30 * M + 5, 0, v), 1) << "a 10-unit flash at the point";
    EXPECT_EQ(Drc_PointTouchesViaPad(w, top, 30 * M + 6, 0, v), 0);
    // The point is the via's own centre, so the answer depends on the layer alone.
    Layer* other = Layer_GetOrCreate(w->layers, 9);
    EXPECT_EQ(Drc_PointTouchesViaPad(w, other, 0, 0, v), 0) << "no pad on that layer";
    // A null via is accepted and answers 0.
    EXPECT_EQ(Drc_PointTouchesViaPad(w, top, 0, 0, nullptr), 0);
}

} // namespace
