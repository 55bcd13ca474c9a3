// Exact measures over pieces: arcs against arcs, paths, boxes and flashes; polygons with voids
// against everything; filled polygons by their children. Every row is measured both ways round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/mem_alloc.h"
#include "picking/internal/meas_pieces.h"
#include "picking/meas_clear.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

class MeasShapeTest : public testing::Test {
protected:
    void SetUp() override { Mem_Init(); }
    void TearDown() override
    {
        for (SList* l : paths_)
            Vtx_FreeList(l, 1);
        for (Item* i : items_)
            Item_Free(i);
    }
    SList* vertices(std::initializer_list<GeomPoint> points)
    {
        SList* l = Node_NewList();
        for (GeomPoint p : points)
            Vtx_Append(l, p.x, p.y, 0);
        return l;
    }
    const SList* path(std::initializer_list<GeomPoint> points)
    {
        paths_.push_back(vertices(points));
        return paths_.back();
    }
    SList* square(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        return vertices({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
    }
    // A plain polygon of the square with square voids.
    const Item* polygon(Box outer, std::initializer_list<Box> voids = {}, int32_t type = kPolyPlain)
    {
        DrawAttr attr = *Item_DefaultDrawAttr();
        attr.width = 0;
        Item* p = Item_NewPolygon(square(outer.xmin, outer.ymin, outer.xmax, outer.ymax), &attr, 0, type);
        for (Box v : voids)
            Item_AddPolygon(p->poly.voids, square(v.xmin, v.ymin, v.xmax, v.ymax), &attr, 0, kPolyPlain);
        items_.push_back(p);
        return p;
    }
    std::vector<SList*> paths_;
    std::vector<Item*> items_;
};

Box box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return Box{x1, y2, x2, y1}; }

struct Row {
    const char* what;
    MeasDesc a, b;
    int32_t clearance;
};

void expectRows(const std::vector<Row>& rows)
{
    for (const Row& r : rows) {
        GeomPoint p1{}, p2{}, q1{}, q2{};
        int32_t ab = Meas_Clearance(&r.a, &r.b, &p1, &p2);
        int32_t ba = Meas_Clearance(&r.b, &r.a, &q2, &q1);
        EXPECT_EQ(ab, r.clearance) << r.what;
        EXPECT_EQ(ba, r.clearance) << r.what << " (swapped)";
        if (ab != 0 && ab == ba) {
            EXPECT_EQ(p1.x, q1.x) << r.what << ": the point of A goes with A";
            EXPECT_EQ(p1.y, q1.y) << r.what;
            EXPECT_EQ(p2.x, q2.x) << r.what << ": the point of B goes with B";
            EXPECT_EQ(p2.y, q2.y) << r.what;
        }
    }
}

// A quarter arc of radius 1000 about the origin, in the first quadrant.
MeasDesc quarter(int32_t width) { return Meas_ArcDesc({0, 0}, {1000, 0}, {0, 1000}, width); }

TEST_F(MeasShapeTest, ArcsAgainstEverything)
{
    const SList* above = path({{-5000, 3000}, {5000, 3000}});
    const SList* crossing = path({{500, -500}, {500, 5000}});
    const SList* belowRight = path({{3000, -5000}, {3000, -1000}});
    std::vector<Row> rows = {
        {"arc and the facing half circle", quarter(200), Meas_ArcDesc({5000, 0}, {5000, 1000}, {5000, -1000}, 200),
         2800},
        {"concentric arcs", quarter(0), Meas_ArcDesc({0, 0}, {3000, 0}, {0, 3000}, 0), 2000},
        {"concentric arcs with pens", quarter(400), Meas_ArcDesc({0, 0}, {3000, 0}, {0, 3000}, 1000), 1300},
        {"arcs crossing", quarter(0), Meas_ArcDesc({1000, 1000}, {0, 1000}, {1000, 0}, 0), 0},
        {"arcs whose pens overlap", quarter(2000), Meas_ArcDesc({0, 0}, {2500, 0}, {0, 2500}, 2000), 0},
        // The circles cross but the arcs do not: the nearest pair is the end (1500, 1000) of the
        // right half circle and its radial point on the quarter arc.
        {"arcs on crossing circles", quarter(0), Meas_ArcDesc({1500, 0}, {1500, -1000}, {1500, 1000}, 0), 802},
        {"full circle and arc", Meas_ArcDesc({10000, 0}, {9000, 0}, {9000, 0}, 0), quarter(0), 8000},
        {"arc below a line", quarter(200), Meas_PathDesc(above, 400), 1700},
        {"line crossing the arc", quarter(0), Meas_PathDesc(crossing, 0), 0},
        {"arc end to segment end", quarter(0), Meas_PathDesc(belowRight, 0), 2236},
        {"arc and rectangle", quarter(0), Meas_BoxDesc(box(3000, -500, 4000, 500), kMeasRect), 2000},
        {"arc inside a text box", quarter(0), Meas_BoxDesc(box(-3000, -3000, 3000, 3000), kMeasTextBox), -2000},
        {"arc and round flash", quarter(200), Meas_FlashDesc({5000, 0}, 2000), 2900},
        {"arc and flash on its centre", quarter(0), Meas_FlashDesc({0, 0}, 1000), 500},
    };
    expectRows(rows);
}

// A custom aperture as the D-code table holds one: its geometry cache a disc of radius r cut into
// eight chords (corners on the circle, so the chords lie inside it), its true area the disc.
struct ChordedDisc : Aperture {
    explicit ChordedDisc(int32_t r) : radius(r) {}
    int GetType() const override { return kApTypeCustom; }
    int GetBaseShape() const override { return 0; }
    int32_t GetSizeX() const override { return 2 * radius; }
    int32_t GetSizeY() const override { return 2 * radius; }
    Box GetExtents() const override { return Box{-radius, radius, radius, -radius}; }
    PEGeom GetGeometry() const override
    {
        if (!geometry) {
            geometry = KyvexPE_NewPEPoly();
            for (int k = 0; k < 8; ++k) // clockwise: a solid outline
                KyvexPE_AddVtx(geometry, int32_t(std::lround(radius * std::cos(-k * M_PI / 4))),
                               int32_t(std::lround(radius * std::sin(-k * M_PI / 4))));
            KyvexPE_ClosePoly(geometry);
        }
        return geometry;
    }
    PEGeom GetTrueGeometry() const override
    {
        if (!trueGeometry)
            trueGeometry = KyvexPE_NewPECircle(cs_POINTREC{0, 0}, radius, 1);
        return trueGeometry;
    }
    int32_t radius;
};

// A round aperture of the given diameter, without an area of its own.
struct RoundOf : Aperture {
    explicit RoundOf(int32_t d) : diameter(d) {}
    int GetType() const override { return kApTypeRound; }
    int GetBaseShape() const override { return 1; }
    int32_t GetSizeX() const override { return diameter; }
    int32_t GetSizeY() const override { return diameter; }
    Box GetExtents() const override { return Box{-diameter / 2, diameter / 2, diameter / 2, -diameter / 2}; }
    int32_t diameter;
};

// A custom flash is measured over its true outline, not the chords of its geometry: 5k from the
// disc's centre along (3, 4), between two chord corners, every other shape lies 175000 units off
// the disc's edge (off the chords it measured 176501). Against another aperture's flash too,
// where the apertures' own clearance would measure the chords.
TEST_F(MeasShapeTest, CustomFlashesAreMeasuredOverTheirTrueOutline)
{
    const ChordedDisc disc(100000), other(100000);
    const RoundOf pen(50000);
    const MeasDesc custom = Meas_FlashOfAperture({0, 0}, &disc);
    std::vector<Row> rows = {
        {"custom and a round flash", custom, Meas_FlashDesc({180000, 240000}, 50000), 175000},
        {"custom and a round aperture's flash", custom, Meas_FlashOfAperture({180000, 240000}, &pen), 175000},
        {"custom and a track's end", custom, Meas_PathDesc(path({{180000, 240000}, {360000, 480000}}), 50000),
         175000},
        {"two custom flashes", custom, Meas_FlashOfAperture({225000, 300000}, &other), 175000},
    };
    expectRows(rows);
}

// The square polygon (0, 0)-(10000, 10000) with the void (4000, 4000)-(6000, 6000).
TEST_F(MeasShapeTest, PolygonsWithVoids)
{
    MeasDesc holed = Meas_PolygonDesc(nullptr, polygon(box(0, 0, 10000, 10000), {box(4000, 4000, 6000, 6000)}), 0);
    const SList* through = path({{-1000, 5000}, {3000, 5000}});
    const SList* inVoid = path({{4500, 5000}, {5500, 5000}});
    std::vector<Row> rows = {
        {"flash in the void", holed, Meas_FlashDesc({5000, 5000}, 1000), 500},
        {"flash in the filled area", holed, Meas_FlashDesc({2000, 5000}, 1000), -1500},
        {"flash outside", holed, Meas_FlashDesc({12000, 5000}, 1000), 1500},
        {"flash over the edge", holed, Meas_FlashDesc({10200, 5000}, 1000), 0},
        {"flash touching the edge", holed, Meas_FlashDesc({10500, 5000}, 1000), 0},
        {"line crossing the outline", holed, Meas_PathDesc(through, 200), 0},
        {"line in the void", holed, Meas_PathDesc(inVoid, 200), 400},
        {"polygon apart", holed, Meas_PolygonDesc(nullptr, polygon(box(13000, 0, 15000, 2000)), 0), 3000},
        {"polygon in the void", holed, Meas_PolygonDesc(nullptr, polygon(box(4500, 4500, 5500, 5500)), 0), 500},
        {"polygon in the filled area", holed, Meas_PolygonDesc(nullptr, polygon(box(1000, 1000, 2000, 2000)), 0),
         -1000},
        {"polygons overlapping", holed, Meas_PolygonDesc(nullptr, polygon(box(9000, 9000, 12000, 12000)), 0), 0},
        {"rectangle in the void", holed, Meas_BoxDesc(box(4800, 4800, 5200, 5200), kMeasRect), 800},
        {"part box around the polygon", holed, Meas_BoxDesc(box(-2000, -2000, 12000, 12000), kMeasPartBox), -2000},
        {"arc in the void", holed, Meas_ArcDesc({5000, 5000}, {5500, 5000}, {5500, 5000}, 0), 500},
        {"pin point outside", holed, [] {
             MeasDesc pin = Meas_FlashDesc({10000, 13000}, 0);
             pin.cls = kMeasPartPin;
             return pin;
         }(), 3000},
    };
    expectRows(rows);
}

// A ring of n points about the centre, its radius waving by a tenth: a pour's ragged outline.
SList* wavyRing(GeomPoint c, int32_t r, int n, bool clockwise)
{
    SList* l = Node_NewList();
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * (clockwise ? n - i % n : i % n) / n;
        const double rr = r * (1 + 0.1 * std::sin(7 * a));
        Vtx_Append(l, c.x + int32_t(std::lround(rr * std::cos(a))), c.y + int32_t(std::lround(rr * std::sin(a))), 0);
    }
    return l;
}

// A pour prepared once answers every measure as the pour measured afresh: the same gap, the same
// two points, both ways round, for probes inside it, in its voids, on its edges and far away.
TEST_F(MeasShapeTest, PreparedPolygonMeasuresAsItself)
{
    DrawAttr attr = *Item_DefaultDrawAttr();
    attr.width = 0;
    Item* pour = Item_NewPolygon(wavyRing({0, 0}, 100000, 900, false), &attr, 0, kPolyPlain);
    Item_AddPolygon(pour->poly.voids, wavyRing({-30000, 0}, 15000, 120, true), &attr, 0, kPolyPlain);
    Item_AddPolygon(pour->poly.voids, wavyRing({40000, 20000}, 9000, 80, true), &attr, 0, kPolyPlain);
    items_.push_back(pour);
    for (int32_t width : {0, 2000}) {
        const MeasDesc plain = Meas_PolygonDesc(nullptr, pour, width);
        std::unique_ptr<MeasPrepared, void (*)(MeasPrepared*)> prepared(Meas_Prepare(plain), Meas_FreePrepared);
        ASSERT_NE(prepared, nullptr);
        MeasDesc fast = plain;
        fast.prepared = prepared.get();
        std::mt19937 random(width + 1);
        std::uniform_int_distribution<int32_t> at(-130000, 130000), size(0, 8000);
        std::vector<MeasDesc> probes;
        for (int i = 0; i < 400; ++i) {
            const GeomPoint p{at(random), at(random)};
            switch (i % 4) {
            case 0: probes.push_back(Meas_FlashDesc(p, size(random))); break;
            case 1: probes.push_back(Meas_PathDesc(path({p, {p.x + size(random), p.y - size(random)}}), size(random))); break;
            case 2: probes.push_back(Meas_ArcDesc(p, {p.x + 3000, p.y}, {p.x, p.y + 3000}, size(random))); break;
            default: probes.push_back(Meas_PolygonDesc(nullptr, polygon(box(p.x, p.y, p.x + 5000, p.y + 4000)), 0));
            }
        }
        // Probes in each void, in the filled ring between, and one over the whole pour.
        probes.push_back(Meas_FlashDesc({-30000, 0}, 1000));
        probes.push_back(Meas_FlashDesc({40000, 20000}, 1000));
        probes.push_back(Meas_FlashDesc({70000, -10000}, 1000));
        probes.push_back(Meas_BoxDesc(box(-200000, -200000, 200000, 200000), kMeasPartBox));
        for (size_t i = 0; i < probes.size(); ++i) {
            GeomPoint p1{}, p2{}, q1{}, q2{}, r1{}, r2{};
            const int32_t expected = Meas_ShapeClearance(&plain, &probes[i], &p1, &p2);
            EXPECT_EQ(Meas_ShapeClearance(&fast, &probes[i], &q1, &q2), expected) << "probe " << i;
            EXPECT_EQ(Meas_ShapeClearance(&probes[i], &fast, &r2, &r1), expected) << "probe " << i << " swapped";
            EXPECT_TRUE(p1.x == q1.x && p1.y == q1.y && p2.x == q2.x && p2.y == q2.y) << "probe " << i;
            EXPECT_TRUE(p1.x == r1.x && p1.y == r1.y && p2.x == r2.x && p2.y == r2.y) << "probe " << i;
        }
    }
}

// A square pour of many short edges, probed round its corners: the grid's first and last cells
// hold pieces.
TEST_F(MeasShapeTest, PreparedSquarePourMeasuresAsItselfAtItsCorners)
{
    SList* outline = Node_NewList();
    const int32_t side = 100000, step = 500;
    for (int32_t x = 0; x < side; x += step)
        Vtx_Append(outline, x, 0, 0);
    for (int32_t y = 0; y < side; y += step)
        Vtx_Append(outline, side, y, 0);
    for (int32_t x = side; x > 0; x -= step)
        Vtx_Append(outline, x, side, 0);
    for (int32_t y = side; y >= 0; y -= step)
        Vtx_Append(outline, 0, y, 0);
    DrawAttr attr = *Item_DefaultDrawAttr();
    attr.width = 0;
    Item* pour = Item_NewPolygon(outline, &attr, 0, kPolyPlain);
    items_.push_back(pour);
    const MeasDesc plain = Meas_PolygonDesc(nullptr, pour, 0);
    std::unique_ptr<MeasPrepared, void (*)(MeasPrepared*)> prepared(Meas_Prepare(plain), Meas_FreePrepared);
    ASSERT_NE(prepared, nullptr);
    MeasDesc fast = plain;
    fast.prepared = prepared.get();
    for (GeomPoint p : {GeomPoint{-700, -900}, GeomPoint{300, 400}, GeomPoint{side + 800, side + 100},
                        GeomPoint{side - 250, side - 300}, GeomPoint{-2000, side / 2}, GeomPoint{side / 2, 250}}) {
        const MeasDesc flash = Meas_FlashDesc(p, 200);
        GeomPoint p1{}, p2{}, q1{}, q2{};
        const int32_t expected = Meas_ShapeClearance(&plain, &flash, &p1, &p2);
        EXPECT_EQ(Meas_ShapeClearance(&fast, &flash, &q1, &q2), expected) << p.x << "," << p.y;
        EXPECT_TRUE(p1.x == q1.x && p1.y == q1.y && p2.x == q2.x && p2.y == q2.y) << p.x << "," << p.y;
    }
}

// A shape of few pieces, or one that is no outline polygon, is walked as it is: nothing to prepare.
TEST_F(MeasShapeTest, SmallOrOtherShapesAreNotPrepared)
{
    EXPECT_EQ(Meas_Prepare(Meas_PolygonDesc(nullptr, polygon(box(0, 0, 1000, 1000)), 0)), nullptr);
    EXPECT_EQ(Meas_Prepare(Meas_FlashDesc({0, 0}, 1000)), nullptr);
    SList* long_ = Node_NewList();
    for (int32_t x = 0; x <= 60000; x += 1000)
        Vtx_Append(long_, x, x % 2000, 0);
    paths_.push_back(long_);
    MeasDesc line = Meas_PathDesc(long_, 100);
    line.item = polygon(box(0, 0, 1000, 1000));
    EXPECT_EQ(Meas_Prepare(line), nullptr) << "only a polygon is prepared";
    // A prepared shape answers only for the descriptor it was made of.
    DrawAttr attr = *Item_DefaultDrawAttr();
    attr.width = 0;
    Item* pour = Item_NewPolygon(wavyRing({0, 0}, 100000, 300, false), &attr, 0, kPolyPlain);
    items_.push_back(pour);
    std::unique_ptr<MeasPrepared, void (*)(MeasPrepared*)> prepared(Meas_Prepare(Meas_PolygonDesc(nullptr, pour, 0)),
                                                                    Meas_FreePrepared);
    ASSERT_NE(prepared, nullptr);
    MeasDesc other = Meas_PolygonDesc(nullptr, polygon(box(0, 0, 1000, 1000)), 0);
    other.prepared = prepared.get();
    const MeasDesc flash = Meas_FlashDesc({3000, 500}, 1000);
    EXPECT_EQ(Meas_ShapeClearance(&other, &flash, nullptr, nullptr), 1500);
}

// Rectangles and text boxes are measured, never reported as touching.
TEST_F(MeasShapeTest, BoxesAreMeasured)
{
    std::vector<Row> rows = {
        {"rectangles apart diagonally", Meas_BoxDesc(box(0, 0, 1000, 1000), kMeasRect),
         Meas_BoxDesc(box(4000, 5000, 6000, 7000), kMeasRect), 5000},
        {"rectangle and part box overlapping", Meas_BoxDesc(box(0, 0, 1000, 1000), kMeasRect),
         Meas_BoxDesc(box(500, 500, 3000, 3000), kMeasPartBox), 0},
        {"rectangle and text box touching", Meas_BoxDesc(box(0, 0, 1000, 1000), kMeasRect),
         Meas_BoxDesc(box(1000, 0, 2000, 1000), kMeasTextBox), 0},
    };
    expectRows(rows);
}

// A polygon filled by lines and flashes is measured by its children, not by its outline.
TEST_F(MeasShapeTest, FilledPolygonMeasuredByItsChildren)
{
    const Item* filled = polygon(box(0, 0, 10000, 10000), {}, kPolyFilled);
    DrawAttr pen = *Item_DefaultDrawAttr();
    pen.width = 500;
    Item_AddLine(filled->poly.fills, vertices({{0, 5000}, {10000, 5000}}), &pen);
    MeasDesc poly = Meas_PolygonDesc(nullptr, filled, 0);
    std::vector<Row> rows = {
        {"flash below the fill line", poly, Meas_FlashDesc({5000, -2000}, 1000), 6250},
        {"flash on the fill line", poly, Meas_FlashDesc({5000, 5000}, 200), -150},
        {"other polygon", poly, Meas_PolygonDesc(nullptr, polygon(box(0, 8000, 10000, 9000)), 0), 2750},
    };
    expectRows(rows);
}

TEST_F(MeasShapeTest, ExactPointsOnTheOutlines)
{
    MeasDesc a = quarter(200), b = Meas_ArcDesc({5000, 0}, {5000, 1000}, {5000, -1000}, 200);
    GeomPoint p1{}, p2{};
    ASSERT_EQ(Meas_Clearance(&a, &b, &p1, &p2), 2800);
    EXPECT_EQ(p1.x, 1100);
    EXPECT_EQ(p1.y, 0);
    EXPECT_EQ(p2.x, 3900);
    EXPECT_EQ(p2.y, 0);
}

// Coordinates near the limits: the squared distances need 64 bits.
TEST_F(MeasShapeTest, FarApartCoordinatesDoNotOverflow)
{
    const SList* left = path({{-700000000, -700000000}, {-700000000, 700000000}});
    const SList* right = path({{700000000, -700000000}, {700000000, 700000000}});
    std::vector<Row> rows = {
        {"two far lines", Meas_PathDesc(left, 0), Meas_PathDesc(right, 0), kMeasFar},
        {"far circle and line", Meas_ArcDesc({600000000, 0}, {650000000, 0}, {650000000, 0}, 0),
         Meas_PathDesc(left, 0), kMeasFar},
        {"far circle and near line", Meas_ArcDesc({600000000, 0}, {650000000, 0}, {650000000, 0}, 0),
         Meas_PathDesc(right, 0), 50000000},
    };
    expectRows(rows);
}

// The grid's pieces near a box: in ascending order, each once, every piece whose box lies within
// the reach among them, the same when asked again after other questions; a reach over the grid
// gives every piece. Pieces along a ring (their numbers near one another near any box) and pieces
// strewn at random (numbers far apart) both.
TEST(MeasPieceGrid, NearGivesEveryPieceWithinReachOnceInOrder)
{
    using meas_pieces::PieceBox;
    for (const bool strewn : {false, true}) {
        SCOPED_TRACE(strewn ? "strewn" : "ring");
        std::mt19937 random(7);
        std::uniform_int_distribution<int64_t> at(-50000, 50000), size(0, 3000);
        std::vector<PieceBox> boxes;
        for (int i = 0; i < 400; ++i) {
            int64_t x = 0, y = 0;
            if (strewn) {
                x = at(random), y = at(random);
            } else {
                const double a = 2 * M_PI * i / 400;
                x = std::llround(40000 * std::cos(a)), y = std::llround(40000 * std::sin(a));
            }
            boxes.push_back(PieceBox{x, y, x + size(random), y + size(random)});
        }
        const meas_pieces::PieceGrid grid(boxes);
        std::vector<uint32_t> found, again;
        for (int q = 0; q < 200; ++q) {
            const int64_t x = at(random), y = at(random);
            const PieceBox box{x, y, x + size(random), y + size(random)};
            const int64_t reach = q % 3 == 0 ? 0 : size(random) * (q % 3);
            grid.near(box, reach, &found);
            EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
            EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
            for (uint32_t i = 0; i < boxes.size(); ++i)
                if (meas_pieces::boxGap(boxes[i], box) <= reach) {
                    EXPECT_TRUE(std::binary_search(found.begin(), found.end(), i)) << "piece " << i << " query " << q;
                }
            grid.near(PieceBox{-x, -y, -x, -y}, reach, &again);
            grid.near(box, reach, &again);
            EXPECT_EQ(again, found);
        }
        grid.near(PieceBox{0, 0, 0, 0}, 200000, &found);
        EXPECT_EQ(found.size(), boxes.size());
    }
}

} // namespace
