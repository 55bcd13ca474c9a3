// The translators' shared geometry: text reference points, snapping, outlines, writable layers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "translators/cadcore/cadx_geom.h"

namespace {

// Small geometry helpers are checked by exact numbers: text reference points, snapping, angles,
// outlines and the choice of layers to write. Tables carry the cases where a limit or quadrant
// changes the answer. Outlines are built as vertex lists, passed through a helper and turned back
// into plain points for comparison. Simplifying returns a separate list and leaves the input to
// the caller, so tests free both, while the collinear pass changes its list in place.
struct TextRow {
    // Printed when a row fails; it tells which case the numbers stand for.
    const char* fault;
    double degrees;
    int mirrored;
    GeomPoint expected;
};

// Box xmin 100, ymax 400, xmax 300, ymin 200; offset 50 (s and c of 40 degrees: 32 and 38).
class CadxTextReference : public testing::TestWithParam<TextRow> {};

TEST_P(CadxTextReference, GivesTheCornerOfTheRotatedText)
{
    const TextRow& r = GetParam();
    // The box goes in as xmin, ymax, xmax, ymin. The angle picks a corner and the part within the
    // quadrant shifts it along one edge. At 40 degrees 50 sin 40 is 32, so x is 100 + 32 = 132;
    // 130 leaves 40 again but starts at the lower right, giving y 200 + 32 = 232.
    const GeomPoint p = Cadx_TextReference(100, 400, 300, 200, 50.0, r.degrees, r.mirrored);
    EXPECT_EQ(p.x, r.expected.x) << r.fault;
    EXPECT_EQ(p.y, r.expected.y) << r.fault;
}

// Mirrored rows use the cosine: at 40 degrees y is 400 - 38 = 362. Offsets are truncated, not
// rounded: just past 0.001 degrees 50 cos is slightly under 50 and counts as 49, hence 351. Exact
// multiples of 90 belong to the quadrant they end, so 180 uses 90 there and shifts by the full 50.
INSTANTIATE_TEST_SUITE_P(
    Table, CadxTextReference,
    testing::Values(TextRow {"no angle: the lower left", 0.0, 0, {100, 200}},
                    TextRow {"no angle mirrored: the lower right", 0.0, 1, {300, 200}},
                    TextRow {"360 is no angle", 360.0, 0, {100, 200}},
                    TextRow {"within 0.001 is no angle", 0.0005, 0, {100, 200}},
                    TextRow {"just past 0.001 is turned", 0.0011, 1, {300, 351}},
                    TextRow {"truncated: 50 sin 30 is just under 25", 30.0, 0, {124, 200}},
                    TextRow {"40", 40.0, 0, {132, 200}},
                    TextRow {"90 reduces to 90, not 0", 90.0, 0, {150, 200}},
                    TextRow {"130", 130.0, 0, {300, 232}},
                    TextRow {"180: o is 90", 180.0, 0, {300, 250}},
                    TextRow {"220", 220.0, 0, {268, 400}},
                    TextRow {"270 is the third quadrant", 270.0, 0, {250, 400}},
                    TextRow {"310", 310.0, 0, {100, 368}},
                    TextRow {"-50 is 310", -50.0, 0, {100, 368}},
                    TextRow {"40 mirrored", 40.0, 1, {300, 362}},
                    TextRow {"130 mirrored", 130.0, 1, {138, 400}},
                    TextRow {"220 mirrored", 220.0, 1, {100, 238}},
                    TextRow {"310 mirrored", 310.0, 1, {262, 200}}));

struct SnapRow {
    GeomPoint point;
    // Both the expected return value and whether the point should have moved.
    int snapped;
};

TEST(CadxSnap, SnapsWithinNineUnits)
{
    // Both coordinates must lie within 9 of the target. The third and fourth rows match on one
    // axis and are 10 off on the other, so they must stay unchanged on both.
    const SnapRow rows[] = {{{1009, 2009}, 1}, {{991, 1991}, 1}, {{1010, 2000}, 0}, {{1000, 1990}, 0}, {{1000, 2000}, 1}};
    for (const SnapRow& r : rows) {
        // Snapping changes the point in place, so a copy is used and the row keeps the original
        // for the check.
        GeomPoint p = r.point;
        EXPECT_EQ(Cadx_SnapPoint(&p, 1000, 2000), r.snapped) << r.point.x << "," << r.point.y;
        if (r.snapped)
            EXPECT_TRUE(p.x == 1000 && p.y == 2000);
        else
            EXPECT_TRUE(p.x == r.point.x && p.y == r.point.y) << "a point too far is left";
    }
    int32_t v = -9;
    EXPECT_EQ(Cadx_SnapValue(&v, 0), 1);
    EXPECT_EQ(v, 0);
    v = 10;
    EXPECT_EQ(Cadx_SnapValue(&v, 0), 0);
    EXPECT_EQ(v, 10);
}

TEST(CadxAngles, ConvertAndStepAlongACircle)
{
    EXPECT_DOUBLE_EQ(Cadx_DegToRad(180.0), M_PI);
    EXPECT_DOUBLE_EQ(Cadx_RadToDeg(M_PI / 2), 90.0);
    // The offset is -10.9, cut to -10, which gives 90; rounding would have given 89.
    const GeomPoint p = Cadx_PointAtAngle(100, 100, 10.9, Cadx_DegToRad(180.0));
    EXPECT_EQ(p.x, 90) << "the offset is truncated towards zero";
    EXPECT_EQ(p.y, 100);
}

std::vector<GeomPoint> points(const SList* list)
{
    std::vector<GeomPoint> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out.push_back(Vtx_GetPoint(v));
    return out;
}

// Each vertex gets flag 1, which lets a test see whether a pass has cleared it.
SList* outline(std::initializer_list<GeomPoint> ps)
{
    SList* list = Node_NewList();
    for (GeomPoint p : ps)
        Vtx_Append(list, p.x, p.y, 1);
    return list;
}

bool same(const std::vector<GeomPoint>& a, const std::vector<GeomPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

TEST(CadxOutline, ClosedSquareLosesItsDuplicatedCornerAndInLinePoints)
{
    const int32_t s = 100000;
    // With a tolerance of 10, (0, s + 3) falls to its neighbour (0, s), and (2, 1) is close enough
    // to the start to make the outline closed, so the end becomes exactly (0, 0). The midpoint (s
    // / 2, s) lies on a straight edge and goes too.
    SList* square = outline({{0, 0}, {0, s}, {0, s + 3}, {s / 2, s}, {s, s}, {s, 0}, {2, 1}});
    SList* thin = Cadx_SimplifyOutline(square, 10);
    ASSERT_NE(thin, nullptr);
    EXPECT_TRUE(same(points(thin), {{0, 0}, {0, s}, {s, s}, {s, 0}, {0, 0}}));
    Vtx_FreeList(thin, 1);
    Vtx_FreeList(square, 1);
}

TEST(CadxOutline, CollinearWalkClearsTheFlagsItLooksAt)
{
    SList* line = outline({{0, 0}, {50000, 0}, {100000, 0}, {100000, 100000}});
    Cadx_RemoveCollinear(line);
    EXPECT_TRUE(same(points(line), {{0, 0}, {100000, 0}, {100000, 100000}}));
    for (const Vertex* v = Vtx_First(line); v; v = Vtx_Next(v))
        EXPECT_EQ(Vtx_GetFlag(v), 0);
    Vtx_FreeList(line, 1);
}

TEST(CadxOutline, OpenOutlineIsThinnedOnly)
{
    // The last point is far from the first, so the outline counts as open. (5, 5) is dropped as
    // too near the start, but (100000, 0) stays although it lies in line.
    SList* open = outline({{0, 0}, {5, 5}, {100000, 0}, {200000, 0}});
    SList* thin = Cadx_SimplifyOutline(open, 10);
    EXPECT_TRUE(same(points(thin), {{0, 0}, {100000, 0}, {200000, 0}})) << "in-line points stay on an open outline";
    Vtx_FreeList(thin, 1);
    Vtx_FreeList(open, 1);
}

TEST(CadxOutline, ClosedOutlineOfTooFewPointsIsDropped)
{
    // (100000, 5) merges with its neighbour and (3, 3) closes the outline, leaving two distinct
    // corners, which enclose nothing. The result is null, so there is no second list to free.
    SList* tiny = outline({{0, 0}, {100000, 0}, {100000, 5}, {3, 3}});
    EXPECT_EQ(Cadx_SimplifyOutline(tiny, 10), nullptr);
    Vtx_FreeList(tiny, 1);
    EXPECT_EQ(Cadx_SimplifyOutline(nullptr, 10), nullptr);
}

TEST(CadxOutline, RectangleRunsRoundFromTheLowerLeft)
{
    // The arguments are left, top, right and bottom. The start corner is repeated at the end, so
    // four corners give five vertices.
    SList* rect = Cadx_RectOutline(0, 20, 10, 5);
    EXPECT_TRUE(same(points(rect), {{0, 5}, {0, 20}, {10, 20}, {10, 5}, {0, 5}}));
    Vtx_FreeList(rect, 1);
}

TEST(CadxLayers, NcLayersAreNotWritten)
{
    LayerList* list = Layer_NewList();
    // A type's position in this array is its layer's number: 7 has type 13 and 8 has type 21.
    // These two are not written, which leaves 8 of the 10.
    const int32_t types[] = {0, 1, 2, 3, 14, 4, 6, 13, 21, 11};
    int n = 0;
    for (int32_t t : types)
        Layer_GetOrCreate(list, n++)->type = t;
    int copper = 0;
    int total = 0;
    Cadx_CountWritableLayers(list, &copper, &total);
    EXPECT_EQ(copper, 5);
    EXPECT_EQ(total, 8);
    EXPECT_EQ(Cadx_IsWritableLayer(Layer_Find(list, 7)), 0);
    EXPECT_EQ(Cadx_IsWritableLayerB(Layer_Find(list, 8)), 0);
    EXPECT_EQ(Cadx_IsWritableLayer(Layer_Find(list, 9)), 1);
    // A distance equal to the limit of 10 is not far yet; 11 is.
    EXPECT_EQ(Cadx_OutlinesFar(0, 0, 10, 0, 10), 0);
    EXPECT_EQ(Cadx_OutlinesFar(0, 0, 0, 11, 10), 1);
    // The layers go first, since freeing them still needs the list header.
    Layer_FreeAll(nullptr, list);
    Layer_FreeListHeader(list);
}

} // namespace
