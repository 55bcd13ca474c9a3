// The point-on and point-in tests, the crossing tests with and without cutting the paths, and the
// circle formulas, on small boards built in code; the crossings also against a brute-force
// oracle on random cases.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/ana_board.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "drc/drc_distance.h"
#include "drc/drc_touch.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/list.h"
#include "model/poly_params.h"
#include "model/vertex.h"

namespace {

// The caller owns the returned list: PathHolder frees it, while hatched() hands it straight to
// Item_AddLine and does not free it itself.
SList* path(const std::vector<GeomPoint>& points) { return Ana_TestPath(points); }

// A snapshot of the vertices in list order, without their flags. Calls that cut a path change the
// list in place, so take the points again after each cut; the flag has to be read from the Vertex
// itself.
std::vector<GeomPoint> points(const SList* list)
{
    std::vector<GeomPoint> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out.push_back(GeomPoint{v->x, v->y});
    return out;
}

// Owns a path for one scope and frees the list with its vertices at the end. Copying is deleted
// because two holders would free the same list twice.
struct PathHolder {
    SList* list;
    explicit PathHolder(const std::vector<GeomPoint>& p) : list(path(p)) {}
    ~PathHolder() { Vtx_FreeList(list, 1); }
    PathHolder(const PathHolder&) = delete;
    PathHolder& operator=(const PathHolder&) = delete;
};

// The exact value the distance functions return when there is nothing to measure: a missing pen, a
// path with one vertex, an empty item list or an aperture without a draw list.
constexpr int32_t kMeasFarTest = 715000000;
// Boxes are written left, top, right, bottom with y growing upwards, so the second number is the
// larger y. This one reaches past every coordinate it is used with, so a query box never decides
// the result where it is passed.
constexpr Box kAll{-1000000, 1000000, 1000000, -1000000};

// Adds three polygons to the board fixture that answer the same question by different rules:
// holed() by its area less the void, hatched() and hatchedArc() by their child items alone. A
// point or path in the middle of a hatched polygon therefore meets nothing.
class DrcDistanceTest : public AnaBoardTest {
protected:
    // A 1000-unit square with a 200-unit square void in its middle.
    Item* holed() { return polygon("p", top, Box{0, 1000, 1000, 0}, Box{400, 600, 600, 400}); }
    // A polygon filled by its child lines (fill kind 2): two horizontal lines at y 100 and 900.
    Item* hatched()
    {
        // The outline is the same 1000-unit square as in holed(), so differing results between the
        // two come from the fill kind and the void, not from the outer shape.
        Item* p = polygon("h", top, Box{0, 1000, 1000, 0}, Box{0, 0, 0, 0});
        PolyFillParams block{};
        PolyParams_InitFillParams(&block, kPolyMethodOutline, 1);
        PolyParams_CloneFillParams(&p->poly.params, &block);
        p->poly.polyType = kPolyFilled;
        // The child list is made only when the polygon has none yet; the two lines below need it
        // to exist.
        if (!p->poly.fills)
            p->poly.fills = Node_NewList();
        DrawAttr attr{top, pen, 0, 10};
        Item_AddLine(p->poly.fills, path({{0, 100}, {1000, 100}}), &attr);
        Item_AddLine(p->poly.fills, path({{0, 900}, {1000, 900}}), &attr);
        return p;
    }
    // Fill kind 2 with one child: the full circle of radius 200 about (500, 500).
    Item* hatchedArc()
    {
        // Starts from the hatched polygon for its fill settings and swaps the children. The old
        // list is freed first, so the pointer must get its new list before anything reads it.
        // Start and end are the same point, (700, 500) = centre x 500 + radius 200, which makes
        // the arc a full circle.
        Item* p = hatched();
        Item_FreeList(p->poly.fills);
        p->poly.fills = Node_NewList();
        DrawAttr attr{top, pen, 0, 10};
        Item_AddArc(p->poly.fills, 500, 500, 200, 700, 500, 700, 500, &attr);
        return p;
    }
};

TEST_F(DrcDistanceTest, PointOnItemFollowsTheCentreLineWithinOneUnit)
{
    // The tolerance runs along the line and not across it: on a line from x 0 to 1000, (1001, 0)
    // still counts and (1002, 0) does not, while (500, 1) already misses.
    Item* l = line("l", top, {{0, 0}, {1000, 0}}, 10);
    struct Row {
        int32_t x, y;
        Box query;
        int on;
    } rows[] = {
        {500, 0, kAll, 1},   {500, 1, kAll, 0},    {1001, 0, kAll, 1},  {1002, 0, kAll, 0},
        {0, 0, kAll, 1},     {500, 0, Box{2000, 10, 3000, -10}, 0}, // the segment's box misses the query box
    };
    for (const Row& r : rows)
        EXPECT_EQ(Drc_PointOnItem(r.x, r.y, r.query, l, 0), r.on) << r.x << "," << r.y;
    EXPECT_EQ(points(l->line.vertices).size(), 2u) << "no insert flag: the path is unchanged";

    // The last argument 1 puts the point into the path as a vertex with flag 1, giving x 0, 300,
    // 1000. This has to come after the table above, which expects an untouched path of two
    // vertices. The next call, at (1, 0), lies 1 unit from the first vertex, so that vertex takes
    // the flag instead.
    EXPECT_EQ(Drc_PointOnItem(300, 0, kAll, l, 1), 1);
    const std::vector<GeomPoint> after = points(l->line.vertices);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].x, 300);
    EXPECT_EQ(Vtx_Next(Vtx_First(l->line.vertices))->flag, 1);
    EXPECT_EQ(Drc_PointOnItem(1, 0, kAll, l, 1), 1);
    EXPECT_EQ(points(l->line.vertices).size(), 3u) << "within 1 unit of a vertex: merged, no new vertex";
    EXPECT_EQ(Vtx_First(l->line.vertices)->flag, 1);

    // The arc runs counter-clockwise from (1000, 0) over (0, 1000) to (-1000, 0). The point (0,
    // -1000) has the right radius too, so only the sweep can reject it.
    Item* a = arc("a", top, {0, 0}, 1000, {1000, 0}, {-1000, 0}, 10);
    EXPECT_EQ(Drc_PointOnItem(0, 1000, kAll, a, 0), 1);
    EXPECT_EQ(Drc_PointOnItem(0, -1000, kAll, a, 0), 0) << "outside the counter-clockwise sweep";

    // For a polygon filled by area, "on" means anywhere in the solid part, not just on the
    // outline: (200, 200) is 200 units from the nearest edge and still counts.
    Item* p = holed();
    EXPECT_EQ(Drc_PointOnItem(200, 200, kAll, p, 0), 1);
    EXPECT_EQ(Drc_PointOnItem(500, 500, kAll, p, 0), 0) << "in the void";
    EXPECT_EQ(Drc_PointOnItem(2000, 500, kAll, p, 0), 0);
    Item* h = hatched();
    EXPECT_EQ(Drc_PointOnItem(500, 100, kAll, h, 0), 1) << "on a child line";
    EXPECT_EQ(Drc_PointOnItem(500, 500, kAll, h, 0), 0) << "between the child lines";
    // A rectangle gives 0 even at its own corner (0, 0).
    Item* r = rect("r", top, 0, 0, 100, 100, 0, true);
    EXPECT_EQ(Drc_PointOnItem(0, 0, kAll, r, 0), 0);
}

TEST_F(DrcDistanceTest, PointInDrawnItemCoversThePenAndItsCaps)
{
    // M is one mil in board units. The pen is 10 mil wide, so its half width of 5 mil sets each
    // limit: the line's end flash reaches 100 + 5 = 105 mil, and the arc of radius 100 mil covers
    // 95 to 105 mil from its centre. At the caps and on the arc the limit itself is still inside
    // and one unit more is outside. The polygon rows use plain units.
    Item* l = line("l", top, {{0, 0}, {100 * M, 0}}, 10 * M);
    Item* a = arc("a", top, {0, 0}, 100 * M, {100 * M, 0}, {-100 * M, 0}, 10 * M);
    Item* p = holed();
    struct Row {
        Item* item;
        int32_t x, y;
        int in;
    } rows[] = {
        {l, 50 * M, 5 * M - 1, 1},   {l, 50 * M, 5 * M + 2, 0},      // the band of half width 5 mil
        {l, 105 * M, 0, 1},          {l, 105 * M + 1, 0, 0},         // the round flash at the end
        {l, -5 * M, 0, 1},           {l, -5 * M - 1, 0, 0},          // and at the start
        {a, 0, 105 * M, 1},          {a, 0, 105 * M + 1, 0},         // half the X size from the arc
        {a, 0, 95 * M, 1},           {a, 0, 95 * M - 1, 0},
        {p, 200, 200, 1},            {p, 500, 500, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Drc_PointInDrawnItem(w, r.x, r.y, r.item), r.in) << r.x << "," << r.y;
}

TEST(DrcCrossings, SplittingTwoCrossingLinesPutsOneVertexIntoEach)
{
    // The last argument 0 only asks, so both paths keep two vertices; with 1 the crossing at (50,
    // 0) goes into both paths, and the new vertex carries flag 1.
    PathHolder a({{0, 0}, {100, 0}}), b({{50, -50}, {50, 50}});
    EXPECT_EQ(Drc_PathsCross(a.list, b.list, 0), 1);
    EXPECT_EQ(points(a.list).size(), 2u);
    EXPECT_EQ(Drc_PathsCross(a.list, b.list, 1), 1);
    ASSERT_EQ(points(a.list).size(), 3u);
    ASSERT_EQ(points(b.list).size(), 3u);
    EXPECT_EQ(points(a.list)[1].x, 50);
    EXPECT_EQ(points(b.list)[1].y, 0);
    EXPECT_EQ(Vtx_Next(Vtx_First(a.list))->flag, 1);

    // The lines cross at (1, 0). That is 1 unit from the first vertex of c, which is reused, but
    // 50 units from both ends of d, which therefore grows to three vertices.
    PathHolder c({{0, 0}, {100, 0}}), d({{1, -50}, {1, 50}});
    EXPECT_EQ(Drc_PathsCross(c.list, d.list, 1), 1);
    EXPECT_EQ(points(c.list).size(), 2u) << "a crossing within 1 unit of a vertex adds no vertex";
    EXPECT_EQ(Vtx_First(c.list)->flag, 1) << "the vertex takes the flag";
    EXPECT_EQ(points(d.list).size(), 3u);

    // One A segment crossed by three B segments: every crossing is put in, in order.
    PathHolder zig({{0, 0}, {300, 0}}), zag({{50, -50}, {100, 50}, {150, -50}, {200, 50}});
    // The slanted segments meet y 0 at x 75, 125 and 175, so zig grows from two vertices to five.
    // The strictly rising x values show that the new vertices are neither out of order nor
    // doubled.
    EXPECT_EQ(Drc_PathsCross(zig.list, zag.list, 1), 1);
    const std::vector<GeomPoint> z = points(zig.list);
    ASSERT_EQ(z.size(), 5u);
    for (size_t i = 1; i < z.size(); ++i)
        EXPECT_LT(z[i - 1].x, z[i].x);
    GeomPoint at{};
    // Asked on the paths as already cut: the crossing is still found, and the point returned is
    // the first along the paths, x 75.
    EXPECT_EQ(Drc_PathsCrossAt(zig.list, zag.list, &at), 1);
    EXPECT_EQ(at.x, 75);
    EXPECT_EQ(at.y, 0);
}

// Exact orientation of C against A-B.
int orient(GeomPoint a, GeomPoint b, GeomPoint c)
{
    // Each factor is widened to 64 bits before the subtraction, so neither the differences nor the
    // products can overflow 32 bits. With A (0, 0), B (10, 0) and C (5, 3) the value is 10 * 3 - 0
    // * 5 = 30, so the result is 1: C lies to the left of A to B.
    const int64_t v = (int64_t{b.x} - a.x) * (int64_t{c.y} - a.y) - (int64_t{b.y} - a.y) * (int64_t{c.x} - a.x);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Distance from C to the endless line through A and B: the cross product divided by the length of
// A-B. For A (0, 0), B (10, 0), C (5, 3) it is 30 / 10 = 3. If A equals B this is zero over zero,
// a NaN, which compares false with the limit of 3, so such a pair does not drop the run.
double lineGap(GeomPoint a, GeomPoint b, GeomPoint c)
{
    const double v = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    return std::fabs(v) / std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

TEST(DrcCrossings, PathsCrossAgreesWithExactOrientationsOnRandomPaths)
{
    // The fixed seed makes repeated runs with the same standard library draw the same cases, so
    // the run number in a failure message is enough to find the case again.
    std::mt19937 rng(80131);
    std::uniform_int_distribution<int32_t> coord(-1000, 1000);
    // Two to four vertices give one to three segments per path, so a run compares at most nine
    // pairs of segments.
    std::uniform_int_distribution<int> count(2, 4);
    int decided = 0;
    for (int run = 0; run < 3000; ++run) {
        std::vector<GeomPoint> pa, pb;
        for (int i = count(rng); i > 0; --i)
            pa.push_back({coord(rng), coord(rng)});
        for (int i = count(rng); i > 0; --i)
            pb.push_back({coord(rng), coord(rng)});
        // One close call clears the flag for the whole run, not just for its pair, because the
        // calls below answer for the paths as a whole. The crossings are counted as an upper limit
        // for the vertices that cutting may add.
        bool clear = true, cross = false;
        int crossings = 0;
        for (size_t i = 0; i + 1 < pa.size(); ++i)
            for (size_t j = 0; j + 1 < pb.size(); ++j) {
                const GeomPoint a = pa[i], b = pa[i + 1], c = pb[j], d = pb[j + 1];
                // Close calls (an end point within 3 units of the other line) are left out.
                for (auto [p, q, r] : {std::tuple{a, b, c}, {a, b, d}, {c, d, a}, {c, d, b}})
                    if (lineGap(p, q, r) < 3.0)
                        clear = false;
                // Two segments cross when C and D lie on opposite sides of A-B and A and B on
                // opposite sides of C-D; both products are then negative. A mere touch gives a
                // zero product and does not count here, but its gap is below 3 as well, so the run
                // is dropped anyway.
                if (orient(a, b, c) * orient(a, b, d) < 0 && orient(c, d, a) * orient(c, d, b) < 0) {
                    cross = true;
                    ++crossings;
                }
            }
        if (!clear)
            continue;
        // Counts the runs that really reach the assertions. The check after the loop needs more
        // than 1000 of the 3000, or a filter that dropped nearly everything would let the test
        // pass without testing.
        ++decided;
        PathHolder a(pa), b(pb);
        ASSERT_EQ(Drc_PathsCross(a.list, b.list, 0), cross ? 1 : 0) << "run " << run;
        GeomPoint at{};
        ASSERT_EQ(Drc_PathsCrossAt(a.list, b.list, &at), cross ? 1 : 0);
        if (cross) {
            // The point is held in whole units, so a rounded crossing may lie slightly off both
            // paths; one unit is allowed.
            EXPECT_LE(Geom_PointPathDistance(at.x, at.y, a.list, nullptr), 1);
            EXPECT_LE(Geom_PointPathDistance(at.x, at.y, b.list, nullptr), 1);
        }
        // Cutting: each crossing adds at most one vertex to each path, at least one in all,
        // and every new vertex lies on the other path.
        ASSERT_EQ(Drc_PathsCross(a.list, b.list, 1), cross ? 1 : 0);
        // The sizes are unsigned: if a path ever lost vertices, the difference would wrap to a
        // huge number and fail the upper limits below. The sum must be at least 1, not one per
        // path, because a crossing next to an existing vertex adds none to that path.
        const size_t grownA = points(a.list).size() - pa.size(), grownB = points(b.list).size() - pb.size();
        EXPECT_LE(grownA, size_t(crossings));
        EXPECT_LE(grownB, size_t(crossings));
        if (cross) {
            EXPECT_GE(grownA + grownB, 1u);
        }
        // The limit is 2 here against 1 above, since a vertex that stands in for a crossing may
        // itself lie 1 unit from it, on top of the rounding.
        for (const Vertex* v = Vtx_First(a.list); v; v = Vtx_Next(v)) {
            if (v->flag == 1) {
                EXPECT_LE(Geom_PointPathDistance(v->x, v->y, b.list, nullptr), 2) << "run " << run;
            }
        }
    }
    EXPECT_GT(decided, 1000);
}

TEST(DrcCrossings, PathAgainstArcCircleAndBox)
{
    // This arc is made without a layer and outside a board, so the test has to free it itself once
    // the last call that uses it is done.
    DrawAttr attr{nullptr, 0, 0, 10};
    Item* arc = Item_NewArc(0, 0, 1000, 1000, 0, -1000, 0, &attr);
    ASSERT_NE(arc, nullptr);
    PathHolder above({{-2000, 500}, {2000, 500}}), below({{-2000, -500}, {2000, -500}});
    EXPECT_EQ(Drc_PathCrossesArc(arc, above.list, kAll, 0), 1);
    EXPECT_EQ(Drc_PathCrossesArc(arc, below.list, kAll, 0), 0) << "the arc is the upper half";
    EXPECT_EQ(Drc_PathCrossesArc(arc, above.list, Box{3000, 600, 4000, 400}, 0), 0) << "box rejects";
    GeomPoint at{};
    // At y 500 the circle has x = sqrt(1000 * 1000 - 500 * 500), about 866, on both sides. Which
    // of the two points comes back is left open here, so only the size of x is compared.
    EXPECT_EQ(Drc_PathCrossesArcIn(arc, above.list, kAll, &at), 1);
    EXPECT_EQ(at.y, 500);
    EXPECT_EQ(std::abs(at.x), 866);
    // Cutting adds vertices to the path above, so it comes after the calls that only ask.
    EXPECT_EQ(Drc_PathCrossesArc(arc, above.list, kAll, 1), 1);
    const std::vector<GeomPoint> cut = points(above.list);
    ASSERT_EQ(cut.size(), 4u) << "both points, in order along the segment";
    EXPECT_EQ(cut[1].x, -866);
    EXPECT_EQ(cut[2].x, 866);
    // The same line drawn from right to left: the new vertices must follow the direction of the
    // path, so 866 now comes before -866.
    PathHolder back({{2000, 500}, {-2000, 500}});
    EXPECT_EQ(Drc_PathCrossesArc(arc, back.list, kAll, 1), 1);
    const std::vector<GeomPoint> cutBack = points(back.list);
    ASSERT_EQ(cutBack.size(), 4u);
    EXPECT_EQ(cutBack[1].x, 866);
    EXPECT_EQ(cutBack[2].x, -866);
    Item_Free(arc);

    // Three segments cross the circle; the count stops at the limit.
    PathHolder zig({{-2000, 0}, {0, 0}, {0, 2000}, {2000, 2000}, {2000, -2000}, {0, -500}});
    // The first segment crosses at (-1000, 0), the second at (0, 1000), and the last comes in from
    // outside and ends 500 from the centre. The two between them stay outside. The final argument
    // is the limit: with 2 the count ends at 2.
    EXPECT_EQ(Drc_CountPathCircleCrossings(0, 0, 1000, zig.list, kAll, 0, 10), 3);
    EXPECT_EQ(Drc_CountPathCircleCrossings(0, 0, 1000, zig.list, kAll, 0, 2), 2);
    EXPECT_EQ(Drc_PathCrossesCircle(0, 0, 1000, zig.list, kAll, 0), 1);
    // A radius of 100 would cross the path at (-100, 0) and (0, 100), but both segments lie left
    // of the query box, which starts at x 500.
    EXPECT_EQ(Drc_PathCrossesCircle(0, 0, 100, zig.list, Box{500, 3000, 3000, -3000}, 0), 0);
    // One segment can cross the circle twice; both points go in, in path order.
    PathHolder chord({{-2000, 0}, {2000, 0}});
    EXPECT_EQ(Drc_PathCrossesCircle(0, 0, 1000, chord.list, kAll, 1), 1);
    const std::vector<GeomPoint> chordCut = points(chord.list);
    ASSERT_EQ(chordCut.size(), 4u);
    EXPECT_EQ(chordCut[1].x, -1000);
    EXPECT_EQ(chordCut[2].x, 1000);

    // Unlike Drc_PathsCross, which puts in every crossing, this call stops cutting after one
    // segment: (-1000, 0) is added, while (0, 1000) on the second segment is not, so three
    // vertices become four.
    PathHolder corner({{-2000, 0}, {0, 0}, {0, 2000}});
    EXPECT_EQ(Drc_PathCrossesCircle(0, 0, 1000, corner.list, kAll, 1), 1);
    EXPECT_EQ(points(corner.list).size(), 4u) << "only the first crossing segment is cut";

    GeomPoint p1{}, p2{};
    // The path enters through the left edge, so the first point found has x 0. Only crossings of
    // the box edges count: the next path lies wholly inside and gives 0, so a caller who also
    // wants overlap must test for that separately.
    PathHolder into({{-50, 50}, {50, 50}});
    EXPECT_EQ(Drc_PathCrossesBox(into.list, Box{0, 100, 100, 0}, &p1, &p2), 1);
    EXPECT_EQ(p1.x, 0);
    PathHolder inside({{10, 50}, {90, 50}});
    EXPECT_EQ(Drc_PathCrossesBox(inside.list, Box{0, 100, 100, 0}, &p1, &p2), 0);
}

TEST(DrcCrossings, PathCrossesCircleAgreesWithExactDistancesOnRandomSegments)
{
    std::mt19937 rng(131);
    std::uniform_int_distribution<int32_t> coord(-2000, 2000);
    std::uniform_int_distribution<int32_t> radius(10, 1500);
    int decided = 0;
    for (int run = 0; run < 3000; ++run) {
        const GeomPoint a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        const int32_t r = radius(rng);
        const double da = std::hypot(a.x, a.y), db = std::hypot(b.x, b.y);
        double near = 0;
        {
            const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l2 = dx * dx + dy * dy;
            // The place on the segment nearest the centre, as a fraction of its length and held
            // between 0 and 1 so that it stays between the ends. From (-10, 5) to (10, 5) it is
            // 200 / 400 = 0.5, the point (0, 5), at distance 5. Two equal points have length 0 and
            // use the first.
            double t = l2 > 0 ? -(a.x * dx + a.y * dy) / l2 : 0;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            near = std::hypot(a.x + t * dx, a.y + t * dy);
        }
        // The point of a segment farthest from the centre is always one of its ends, so the larger
        // end distance is enough.
        const double far = std::max(da, db);
        if (std::fabs(near - r) < 3 || std::fabs(far - r) < 3)
            continue;
        ++decided;
        // A crossing needs one part inside and one outside. A segment wholly within the circle has
        // both distances below r and counts as none.
        const bool crosses = near < r && far > r;
        PathHolder p({a, b});
        ASSERT_EQ(Drc_PathCrossesCircle(0, 0, r, p.list, kAll, 0), crosses ? 1 : 0) << "run " << run;
    }
    EXPECT_GT(decided, 2000);
}

// What counts as a meeting depends on the polygon's fill. The holed one answers by its outlines
// and its solid area, fill kind 2 by its children alone, and fill kind 1 by its hatch outline and
// then its children.
TEST_F(DrcDistanceTest, PathsAndArcsMeetPolygonsInsideTheOutlineAndOutOfTheVoids)
{
    Item* p = holed();
    struct Row {
        std::vector<GeomPoint> path;
        int meets;
    } rows[] = {
        {{{-100, 200}, {200, 200}}, 1},     // crosses the outline
        {{{100, 100}, {200, 200}}, 1},      // wholly inside the solid part
        {{{450, 450}, {550, 550}}, 0},      // wholly in the void
        {{{300, 500}, {500, 500}}, 1},      // crosses the void's outline
        {{{2000, 0}, {3000, 0}}, 0},        // outside
        {{{1000, 1000}, {2000, 2000}}, 1},  // touches the outline at one vertex
    };
    for (const Row& r : rows) {
        PathHolder h(r.path);
        EXPECT_EQ(Drc_PathMeetsPolygon(w, h.list, p), r.meets) << r.path[0].x << "," << r.path[0].y;
    }
    PathHolder single({{100, 100}});
    EXPECT_EQ(Drc_PathMeetsPolygon(w, single.list, p), 0) << "fewer than two vertices";

    // All three arcs are upper halves. The first two cross no outline, so only the place they lie
    // in tells solid from void; the third crosses the right edge at (1000, 600).
    Item* inSolid = arc("a1", top, {200, 200}, 50, {250, 200}, {150, 200}, 10);
    Item* inVoid = arc("a2", top, {500, 500}, 50, {550, 500}, {450, 500}, 10);
    Item* across = arc("a3", top, {1000, 500}, 100, {1100, 500}, {900, 500}, 10);
    EXPECT_EQ(Drc_ArcMeetsPolygon(inSolid, inSolid->box, p), 1);
    EXPECT_EQ(Drc_ArcMeetsPolygon(inVoid, inVoid->box, p), 0);
    EXPECT_EQ(Drc_ArcMeetsPolygon(across, across->box, p), 1);

    Item* h = hatched();
    // The first path crosses the child at y 100; the second runs from y 300 to 700, between the
    // children at 100 and 900 and inside the outline.
    PathHolder cutsChild({{500, 0}, {500, 200}}), between({{500, 300}, {500, 700}});
    EXPECT_EQ(Drc_PathMeetsPolygon(w, cutsChild.list, h), 1);
    EXPECT_EQ(Drc_PathMeetsPolygon(w, between.list, h), 0) << "fill kind 2: only the children count";
    // This upper half arc meets the child line at y 100 only with its two ends, (550, 100) and
    // (450, 100), and that is enough.
    Item* overChild = arc("a4", top, {500, 100}, 50, {550, 100}, {450, 100}, 10);
    EXPECT_EQ(Drc_ArcMeetsPolygon(overChild, overChild->box, h), 1);
    EXPECT_EQ(Drc_ArcMeetsPolygon(inVoid, inVoid->box, h), 0);

    Item* ha = hatchedArc();
    // The child circle reaches up to y 700, so a path from 650 to 800 crosses it. The other path
    // stays within 50 of the centre, well inside the radius of 200, and the inside of a child
    // circle does not count.
    PathHolder acrossChildArc({{500, 650}, {500, 800}}), clearOfIt({{500, 450}, {500, 550}});
    EXPECT_EQ(Drc_PathMeetsPolygon(w, acrossChildArc.list, ha), 1);
    EXPECT_EQ(Drc_PathMeetsPolygon(w, clearOfIt.list, ha), 0);
    // The two full circles would meet near (675, 597) and (675, 403), but this arc is only the
    // upper half, so it has the first point alone.
    Item* once = arc("a5", top, {700, 500}, 100, {800, 500}, {600, 500}, 10);
    EXPECT_EQ(Drc_ArcMeetsPolygon(once, once->box, ha), 1) << "one crossing with the child arc";
    EXPECT_EQ(Drc_ArcMeetsPolygon(inVoid, inVoid->box, ha), 0);
    EXPECT_EQ(Drc_CircleCrossesPolygon(1000, 500, 50, kAll, h), 0) << "fill kind 2: the outline does not count";
    EXPECT_EQ(Drc_CircleCrossesPolygon(500, 100, 50, kAll, h), 1);
    EXPECT_EQ(Drc_CircleCrossesPolygon(1000, 500, 50, kAll, p), 1);
    Item* solid = polygon("s", top, Box{0, 1000, 1000, 0}, Box{0, 0, 0, 0});
    PolyFillParams block{};
    PolyParams_InitFillParams(&block, 1, 1);
    PolyParams_CloneFillParams(&solid->poly.params, &block);
    solid->poly.polyType = kPolyFilled;
    int32_t kind = -1;
    // Read back before the results are checked, so that the expectations below are known to belong
    // to fill kind 1.
    ASSERT_EQ(PolyParams_GetFillKind(solid, &kind), kPolyAccessOk);
    ASSERT_EQ(kind, 1);
    EXPECT_EQ(Drc_CircleCrossesPolygon(1000, 500, 50, kAll, solid), 1) << "fill kind 1: the hatch outline";
    // Drc_CircleCrossesPolygon looks for crossings alone: a circle in the middle of the polygon
    // crosses no outline and gives 0.
    EXPECT_EQ(Drc_CircleCrossesPolygon(500, 500, 50, kAll, solid), 0);
    // The same two paths as in the first rows of the table. The inner one met the holed polygon
    // through its solid area, but gives 0 here.
    PathHolder overEdge({{-100, 200}, {200, 200}}), within({{100, 100}, {200, 200}});
    EXPECT_EQ(Drc_PathMeetsPolygon(w, overEdge.list, solid), 1) << "fill kind 1 crosses its hatch outline";
    EXPECT_EQ(Drc_PathMeetsPolygon(w, within.list, solid), 0) << "inside, it goes on with the children: none";

    Item* far = polygon("far", top, Box{5000, 6000, 6000, 5000}, Box{0, 0, 0, 0});
    // This polygon spans x 800 to 1100 and y 300 to 700, so it crosses the right edge of p at x
    // 1000 yet fits between the child lines of h at y 100 and 900. The calls with h are made in
    // both orders, since the result must not depend on which polygon comes first.
    Item* over = polygon("over", top, Box{800, 700, 1100, 300}, Box{0, 0, 0, 0});
    EXPECT_EQ(Drc_PolygonsMeet(w, p, far), 0);
    EXPECT_EQ(Drc_PolygonsMeet(w, p, over), 1);
    EXPECT_EQ(Drc_PolygonsMeet(w, h, over), 0) << "the children of h stay clear of over";
    EXPECT_EQ(Drc_PolygonsMeet(w, over, h), 0);
    Item* band = polygon("band", top, Box{400, 950, 600, 850}, Box{0, 0, 0, 0});
    EXPECT_EQ(Drc_PolygonsMeet(w, h, band), 1) << "the child at y 900 runs through band";
    EXPECT_EQ(Drc_PolygonsMeet(w, band, h), 1);
    EXPECT_EQ(Drc_PolygonsMeet(w, hatchedArc(), band), 0) << "the child arc stays below band";
}

// The value h is half the sum of both widths, (10 + 10) / 2 = 10. From outside, the limit is
// therefore 1000 + 10 = 1010: a path at x 1005 touches and one at 1012 does not. With
// crossing-only set, the widths drop out and just the bare circle of radius 1000 counts.
TEST_F(DrcDistanceTest, CircleFormulasUseTheInnerOrOuterPenEdge)
{
    // Circle at the origin, radius 1000, pen 10; paths of width 10: h = 10.
    struct Row {
        std::vector<GeomPoint> path;
        int crossingOnly;
        int touches;
    } rows[] = {
        {{{1000, -500}, {1000, 500}}, 1, 1},  // crosses the circle itself
        {{{1005, -500}, {1005, 500}}, 1, 0},  // crossing only: the pen does not count
        {{{1005, -500}, {1005, 500}}, 0, 1},  // within r + h
        {{{1012, -500}, {1012, 500}}, 0, 0},  // beyond r + h
        {{{991, -100}, {991, 100}}, 0, 0},    // inside, clear of r - h
        {{{989, -100}, {989, 100}}, 0, 1},    // inside, across r - h
    };
    for (const Row& r : rows) {
        PathHolder h(r.path);
        EXPECT_EQ(Drc_CircleTouchesPath(0, 0, 1000, 10, kAll, h.list, 10, 0, r.crossingOnly), r.touches)
            << r.path[0].x << " crossing-only " << r.crossingOnly;
    }
    // Half the pen, 10, is more than the radius of 5, so the pen leaves no hole and even a path at
    // the centre is touched.
    PathHolder centre({{0, -1}, {0, 1}});
    EXPECT_EQ(Drc_CircleTouchesPath(0, 0, 5, 20, kAll, centre.list, 0, 0, 0), 1)
        << "a pen wider than the circle covers its whole disc";

    // Arc of radius 500 about (2000, 0): its near side at x 1500.
    auto arcAt = [&](int32_t x, int crossingOnly) {
        // The arc runs counter-clockwise from its top to its bottom, which is its left half, so
        // its nearest point to the origin is (x, 0). The argument can then be read directly
        // against the limits 1000 and 1010.
        return Drc_CircleTouchesArc(0, 0, 1000, 10, {x + 500, 0}, {x + 500, 500}, {x + 500, -500}, 10, crossingOnly);
    };
    EXPECT_EQ(arcAt(1000, 1), 1);
    EXPECT_EQ(arcAt(1005, 1), 0);
    EXPECT_EQ(arcAt(1005, 0), 1);
    EXPECT_EQ(arcAt(1012, 0), 0);

    Item* p = holed();
    const Box big{-5000, 5000, 5000, -5000};
    // Nothing is crossed here, so the answer rests on whether the circle lies in the solid part or
    // in the void.
    EXPECT_EQ(Drc_CircleTouchesPolygon(200, 200, 50, 10, big, p, 1), 1) << "inside the solid part";
    EXPECT_EQ(Drc_CircleTouchesPolygon(500, 500, 50, 10, big, p, 1), 0) << "its largest-x point is in the void";
    EXPECT_EQ(Drc_CircleTouchesPolygon(500, 500, 50, 10, big, p, 0), 0);
    // No second width is involved, so h is 10 / 2 = 5. The void's edges are 100 from the centre:
    // 96 + 5 = 101 reaches them and 94 + 5 = 99 does not.
    EXPECT_EQ(Drc_CircleTouchesPolygon(500, 500, 96, 10, big, p, 0), 1) << "r + h = 101 passes the void's edge";
    EXPECT_EQ(Drc_CircleTouchesPolygon(500, 500, 94, 10, big, p, 0), 0) << "r + h = 99 stays in the void";
    EXPECT_EQ(Drc_CircleTouchesPolygon(500, 500, 99, 10, big, p, 1), 0);
    EXPECT_EQ(Drc_CircleTouchesPolygon(3000, 3000, 50, 10, big, p, 0), 0) << "far away";
    // The same sums from outside, as the outline is 1100 - 1000 = 100 from the centre. With
    // crossing-only set, a radius of exactly 100 meets the outline in one point, and that counts.
    EXPECT_EQ(Drc_CircleTouchesPolygon(1100, 500, 96, 10, big, p, 0), 1) << "r + h = 101 reaches the outline";
    EXPECT_EQ(Drc_CircleTouchesPolygon(1100, 500, 94, 10, big, p, 0), 0);
    EXPECT_EQ(Drc_CircleTouchesPolygon(1100, 500, 100, 10, big, p, 1), 1) << "crossing the outline";
    EXPECT_EQ(Drc_CircleTouchesPolygon(-1000, 500, 50, 10, big, p, 1), 0);
}

TEST_F(DrcDistanceTest, DrawnPathsTouchAtTheSumOfTheirPens)
{
    const Aperture* round = Dcode_GetAperture(table, pen); // 10 mil
    // A square of the same 10 mil size as the round pen, so that the rows can separate the two
    // shapes. Straight across they reach equally far; on the diagonal the square's corner goes
    // further. Ends 10 mil apart in both x and y are 14.1 mil apart, too far for two round ends.
    const Aperture* square = Dcode_GetAperture(table, Dcode_Define(table, 2, 10 * M, 0, 0.0, nullptr, nullptr));
    ASSERT_NE(round, nullptr);
    ASSERT_NE(square, nullptr);
    PathHolder a({{0, 0}, {100 * M, 0}});
    struct Row {
        std::vector<GeomPoint> b;
        bool squarePens;
        int touches;
    } rows[] = {
        {{{0, 10 * M}, {100 * M, 10 * M}}, false, 1},          // 2 h apart: touching
        {{{0, 10 * M + 1}, {100 * M, 10 * M + 1}}, false, 0},  // one unit further
        {{{0, 10 * M}, {100 * M, 10 * M}}, true, 1},
        {{{0, 10 * M + 1}, {100 * M, 10 * M + 1}}, true, 0},
        {{{110 * M, 10 * M}, {200 * M, 100 * M}}, true, 1},   // the square corners meet
        {{{110 * M, 10 * M}, {200 * M, 100 * M}}, false, 0},  // round ends 14.1 mil apart
        {{{110 * M, -100 * M}, {110 * M, 100 * M}}, false, 1},  // A's end vertex against B's middle
        {{{110 * M + 1, -100 * M}, {110 * M + 1, 100 * M}}, false, 0},
        {{{50 * M, 200 * M}, {50 * M, 11 * M}}, true, 0},
        {{{50 * M, 200 * M}, {50 * M, 10 * M}}, true, 1},     // end flash on the other's pen
    };
    for (const Row& r : rows) {
        PathHolder b(r.b);
        const Aperture* p = r.squarePens ? square : round;
        GeomPoint at{-1, -1};
        // Each row is asked in both orders, as touching must not depend on which path is named
        // first.
        EXPECT_EQ(Drc_PathsTouch(a.list, p, b.list, p, &at), r.touches) << r.b[0].x << "," << r.b[0].y;
        EXPECT_EQ(Drc_PathsTouch(b.list, p, a.list, p, &at), r.touches) << "swapped";
    }
    GeomPoint at{};
    PathHolder above({{0, 10 * M}, {100 * M, 10 * M}});
    ASSERT_EQ(Drc_PathsTouch(a.list, round, above.list, round, &at), 1);
    EXPECT_EQ(at.x, 0) << "the first touching vertex of A";
    EXPECT_EQ(at.y, 0);
    // The point lies exactly 10 mil below the start of the other path, the distance at which two
    // such pens touch, but a path of one vertex has no segment and gives 0.
    PathHolder single({{0, 0}});
    EXPECT_EQ(Drc_PathsTouch(single.list, round, above.list, round, &at), 0);

    // The centres are 20 mil apart and each pen takes away 5, which leaves 10. At 1 mil the pens
    // overlap and the distance stops at 0 instead of going negative. Without a pen there is no
    // distance to give.
    EXPECT_EQ(Drc_FlashPenSegmentDistance(0, 20 * M, round, {-50 * M, 0}, {50 * M, 0}, round), 10 * M);
    EXPECT_EQ(Drc_FlashPenSegmentDistance(0, 1 * M, round, {-50 * M, 0}, {50 * M, 0}, round), 0);
    EXPECT_EQ(Drc_FlashPenSegmentDistance(0, 20 * M, round, {-50 * M, 0}, {50 * M, 0}, nullptr), kMeasFarTest);
}

TEST_F(DrcDistanceTest, PathEndsTouchTheirOwnFarSegments)
{
    // The result is a sum of bits: 1 when the start's flash touches a far part of the path, 2 when
    // the end's does, 3 for both. The rows with 0 also show that an end is not held to touch the
    // segment it belongs to.
    const Aperture* round = Dcode_GetAperture(table, pen); // 10 mil
    struct Row {
        std::vector<GeomPoint> path;
        int result;
    } rows[] = {
        {{{0, 0}, {100 * M, 0}, {100 * M, 100 * M}, {0, 100 * M}, {0, 10 * M}}, 3},      // the end flashes touch
        {{{0, 0}, {100 * M, 0}, {100 * M, 100 * M}, {0, 100 * M}, {0, 10 * M + 1}}, 0},  // one unit apart
        {{{0, 0}, {100 * M, 0}, {100 * M, 100 * M}, {50 * M, 100 * M}, {50 * M, 10 * M}}, 2},
        {{{50 * M, 10 * M}, {50 * M, 100 * M}, {100 * M, 100 * M}, {100 * M, 0}, {0, 0}}, 1},
        {{{50 * M, 10 * M + 1}, {50 * M, 100 * M}, {100 * M, 100 * M}, {100 * M, 0}, {0, 0}}, 0},
    };
    for (const Row& r : rows) {
        PathHolder h(r.path);
        EXPECT_EQ(Drc_PathEndsTouch(round, h.list), r.result) << r.path.back().y;
    }
}

TEST_F(DrcDistanceTest, PenAndBoxDistances)
{
    const Aperture* round20 = Dcode_GetAperture(table, Dcode_Define(table, 1, 20, 0, 0.0, nullptr, nullptr));
    const Aperture* square20 = Dcode_GetAperture(table, Dcode_Define(table, 2, 20, 0, 0.0, nullptr, nullptr));
    ASSERT_NE(round20, nullptr);
    ASSERT_NE(square20, nullptr);
    GeomPoint o{};
    // The arguments after the pen's centre are the rectangle flag, the half width and the half
    // height. Along x the distance is 100 - 10 = 90, measured to the pen's edge at x 10.
    EXPECT_EQ(Drc_PointPenAtDistance({100, 0}, {0, 0}, 0, 10, 20, &o), 90);
    EXPECT_EQ(o.x, 10);
    EXPECT_EQ(Drc_PointPenAtDistance({0, 100}, {0, 0}, 0, 10, 20, &o), 90) << "round: the half width only";
    EXPECT_EQ(Drc_PointPenAtDistance({0, 100}, {0, 0}, 1, 10, 20, &o), 80) << "rectangle: the half height";
    EXPECT_EQ(o.y, 20);

    struct Row {
        GeomPoint p;
        int rect;
        int32_t d;
    } rows[] = {
        {{500, 100}, 0, 90}, {{500, 100}, 1, 80},  // the band's edge at 10, the box's at 20
        {{500, 15}, 1, 0},                         // inside the box around the nearest point
        {{1100, 0}, 1, 90}, {{1100, 0}, 0, 90},    // beyond the end
    };
    // Here the pen's full sizes are given, so 20 and 40 act as half sizes 10 and 20. A point 100
    // above the line is 90 from the plain band and 80 from the rectangle.
    for (const Row& r : rows)
        EXPECT_EQ(Drc_PointPenDistance(r.p, {0, 0}, {1000, 0}, r.rect, 20, 40, &o), r.d) << r.p.x << "," << r.p.y;
    EXPECT_EQ(Drc_PointRectPenDistance({500, 100}, {0, 0}, {1000, 0}, square20), 90);

    const Box box{0, 100, 100, 0};
    GeomPoint onBox{}, onPen{};
    // The segment runs 100 to the right of the box and half the pen takes 10 of it. The two points
    // are where that gap begins and ends: x 100 on the box and x 190 on the pen.
    EXPECT_EQ(Drc_BoxSegmentPenDistance(box, {200, -500}, {200, 500}, round20, &onBox, &onPen), 90);
    EXPECT_EQ(onBox.x, 100);
    EXPECT_EQ(onPen.x, 190);
    EXPECT_EQ(Drc_BoxSegmentPenDistance(box, {200, -500}, {200, 500}, square20, &onBox, &onPen), 90);
    EXPECT_EQ(Drc_BoxSegmentPenDistance(box, {50, -500}, {50, 500}, round20, &onBox, &onPen), 0);
    EXPECT_EQ(Drc_PenSegmentsDistance({0, 0}, {1000, 0}, round20, {0, 100}, {1000, 100}, round20), 80);
    EXPECT_EQ(Drc_PenSegmentsDistance({0, 0}, {1000, 0}, round20, {0, 20}, {1000, 20}, round20), 0);
    EXPECT_EQ(Drc_PenSegmentsDistance({0, 0}, {1000, 0}, round20, {0, 21}, {1000, 21}, round20), 1);

    // The circle's left edge with its pen is at 300 - 100 - 10 = 190, which is 90 from the box
    // edge at 100.
    EXPECT_EQ(Drc_BoxCircleDistance(box, 300, 50, 100, 20), 90) << "the outer pen edge at 110";
    EXPECT_EQ(Drc_BoxCircleDistance(box, 150, 50, 60, 20), 0) << "the circle crosses an edge";
    // A path needs two vertices to be measured: the single point is 100 away from the box and
    // still gives the far value. A path that starts inside the box gives 0.
    PathHolder beside({{200, 0}, {200, 100}}), from({{50, 50}, {500, 50}}), single({{200, 0}});
    EXPECT_EQ(Drc_BoxPathDistance(box, beside.list, 0, 20, 20), 90);
    EXPECT_EQ(Drc_BoxPathDistance(box, beside.list, 0, 0, 0), 100);
    EXPECT_EQ(Drc_BoxPathDistance(box, from.list, 0, 20, 20), 0) << "starts inside";
    EXPECT_EQ(Drc_BoxPathDistance(box, single.list, 0, 20, 20), kMeasFarTest);

    // All four items begin 100 to the right of the box, so the results differ only by how each
    // kind counts its width. The last argument, 7, comes back just for a null item and could not
    // be mistaken for a measured distance here.
    Item* l = line("l", top, {{200, 0}, {200, 100}}, 20);
    Item* a = arc("a", top, {300, 50}, 100, {400, 50}, {400, 50}, 20);
    Item* r = rect("r", top, 200, 0, 300, 100, 20, false);
    Item* p = polygon("p", top, Box{200, 100, 300, 0}, Box{0, 0, 0, 0});
    EXPECT_EQ(Drc_BoxItemDistance(box, l, 7), 90);
    EXPECT_EQ(Drc_BoxItemDistance(box, a, 7), 90) << "the arc's nearest point less half the width";
    EXPECT_EQ(Drc_BoxItemDistance(box, r, 7), 90) << "the corners grown by half the width";
    EXPECT_EQ(Drc_BoxItemDistance(box, p, 7), 100) << "a polygon's outline without a pen";
    SList* none = Node_NewList();
    EXPECT_EQ(Drc_BoxItemsDistance(box, none), kMeasFarTest);
    Node_FreeListHeader(none);
    EXPECT_EQ(Drc_BoxItemDistance(box, nullptr, 7), 7);
    Item* byAperture = line("la", top, {{200, 0}, {200, 100}}, -1);
    EXPECT_EQ(Drc_BoxItemDistance(box, byAperture, 7), 100) << "a negative width gives no pen";

    const Aperture* c = Dcode_GetAperture(table, custom);
    ASSERT_NE(c, nullptr);
    // A distance needs a draw list, so the comparison runs only when the custom aperture has one.
    if (c->GetDrawList()) {
        // The same box and aperture are measured twice, the second time both moved by (500, 700).
        // Moving them together must leave the distance unchanged.
        const int32_t d0 = Drc_BoxCustomApDistance(Box{100 * M, 110 * M, 110 * M, 100 * M}, 0, 0, c);
        EXPECT_GT(d0, 0);
        EXPECT_EQ(Drc_BoxCustomApDistance(Box{100 * M + 500, 110 * M + 700, 110 * M + 500, 100 * M + 700}, 500, 700, c), d0) << "placed at (x, y)";
    }
    EXPECT_EQ(Drc_BoxCustomApDistance(box, 0, 0, round20->GetDrawList() ? nullptr : round20), kMeasFarTest);
}

} // namespace
