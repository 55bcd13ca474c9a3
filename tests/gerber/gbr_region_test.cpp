// Regions: what a contour encloses is stored as polygons with voids, whatever way the contour
// reaches its holes (cut-ins, edges run over twice, contours on top of one another), and never
// as an outline; a contour left open is closed and the read says so.
#include <cmath>
#include <sstream>

#include "gbr_test_env.h"
#include "gerber/internal/gbr_param_scan.h"
#include "platform/kyvexpe/kpe_test_util.h"

namespace {

// Twice the signed area of a ring, in 64 bits (coordinates reach 10^7 units, products 10^14).
int64_t ringArea2(const SList* ring)
{
    int64_t sum = 0;
    const int n = Vtx_ListCount(ring);
    const Vertex* v = Vtx_First(ring);
    for (int i = 0; i < n && v; ++i, v = v->next) {
        const Vertex* next = (i + 1 < n && v->next) ? static_cast<const Vertex*>(v->next) : Vtx_First(ring);
        sum += int64_t{v->x} * next->y - int64_t{next->x} * v->y;
    }
    return sum;
}

// Twice the area a polygon item covers: its outline less its voids.
int64_t coveredArea2(const Item* polygon)
{
    int64_t area = std::llabs(ringArea2(polygon->poly.outline));
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        area -= std::llabs(ringArea2(v->poly.outline));
    return area;
}

struct RegionCase {
    const char* fixture;
    std::vector<std::string> objects; // the import layer's objects, sorted
    double area2;                     // twice the covered area of all its polygons, units^2
    double tolerance;                 // relative; 0 exact (straight edges only)
    bool unclosedNotice;
};

void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.fixture; }

constexpr double kSquare2 = 2.0 * 5e6 * 5e6; // a 10 mm square, doubled

const RegionCase kRegionCases[] = {
    // The hole was filled: the loop reached by the cut-in became a second filled polygon.
    {"region_cutin_hole.gbr", {"ap-1 tag0 POLY n5 voids1"}, kSquare2 - 2.0 * 2e6 * 2e6, 0, false},
    {"region_cutin_arc_hole.gbr", {"ap-1 tag0 POLY n5 voids1"}, kSquare2 - 2.0 * M_PI * 1e6 * 1e6, 1e-3, false},
    // A closed arc of the multi-quadrant mode in a contour is the full circle; it was dropped.
    {"region_cutin_full_circle_hole.gbr", {"ap-1 tag0 POLY n5 voids1"}, kSquare2 - 2.0 * M_PI * 1e6 * 1e6, 1e-3, false},
    // The contour split into nothing but loops and was drawn as thin outlines.
    {"region_doubled_first_edge.gbr", {"ap-1 tag0 POLY n5 voids0"}, kSquare2, 0, false},
    {"region_unclosed_contour.gbr", {"ap-1 tag0 POLY n5 voids0"}, kSquare2, 0, true},
    {"region_coincident_contours.gbr",
     {"ap-1 tag0 POLY n5 voids0", "ap-1 tag0 POLY n5 voids0", "ap-1 tag0 POLY n5 voids0"},
     3 * kSquare2, 0, false},
};

class GbrRegionCases : public GbrDesignTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(GbrRegionCases, CoveredAreaIsStoredAsPolygonsWithVoids)
{
    const RegionCase& c = GetParam();
    ASSERT_EQ(readFixture(c.fixture), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer), c.objects);
    double area2 = 0;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (it->layer == layer && (it->kind & kItemKindMask) == kItemPolygon)
            area2 += double(coveredArea2(it));
    if (c.tolerance == 0)
        EXPECT_EQ(area2, c.area2);
    else
        EXPECT_NEAR(area2, c.area2, c.area2 * c.tolerance);
    EXPECT_EQ(noticed(kGbrOwnModule, kNoticeUnclosedContour), c.unclosedNotice);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GbrRegionCases, ::testing::ValuesIn(kRegionCases));

} // namespace

namespace {

// Every region's conversion asks for the polygon engine's arc deviation: the settings file was
// opened again for each of them (tens of thousands of opens for a large panel).
TEST_F(GbrDesignTest, ReadOfManyRegionsOpensTheSettingsFileAtMostOnce)
{
    ASSERT_TRUE(setConsolidation(true));
    const PrefFileCounts before = Pref_FileCounts();
    ASSERT_EQ(readFixture("regions_forty_cutin_holes.gbr"), kGbrReadOk);
    const PrefFileCounts after = Pref_FileCounts();
    EXPECT_EQ(objectsOn(layer).size(), 40u);
    EXPECT_LE(after.reads - before.reads, 1);
    EXPECT_EQ(after.writes - before.writes, 0);
}

} // namespace

namespace {

// A pour that is simple but for stubs run out along an edge and back is entered without the
// polygon engine once they are dropped: it must cover what the engine makes of the outline as
// the file gives it, to the unit, with the same corners.
struct StubCase {
    const char* fault;
    std::vector<GeomPoint> ring; // file units (0.01 um), the contour closed back to its first point
};

void PrintTo(const StubCase& c, std::ostream* os) { *os << c.fault; }

constexpr int32_t kUnitsPerFileUnit = 5; // 0.00001 mm in 2 nm units

std::string regionText(const std::vector<GeomPoint>& ring)
{
    std::ostringstream text;
    text << "%FSLAX25Y25*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\nG36*\n";
    for (size_t k = 0; k <= ring.size(); ++k) {
        const GeomPoint p = ring[k % ring.size()];
        text << 'X' << p.x << 'Y' << p.y << (k == 0 ? "D02*\n" : "D01*\n");
    }
    text << "G37*\nM02*\n";
    return text.str();
}

kpetest::Ring ringOf(const SList* vertices)
{
    kpetest::Ring ring;
    const int n = Vtx_ListCount(vertices);
    const Vertex* v = Vtx_First(vertices);
    for (int i = 0; i < n && v; ++i, v = v->next)
        ring.push_back({v->x, v->y});
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        ring.pop_back();
    return ring;
}

// The ring turned the way the engine reads a polygon's parts: an outline clockwise, a void
// counter-clockwise (a design polygon keeps the way its file ran).
kpetest::Ring turned(kpetest::Ring ring, bool outline)
{
    int64_t area2 = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
        const cs_POINTREC a = ring[k], b = ring[(k + 1) % ring.size()];
        area2 += int64_t{a.x} * b.y - int64_t{b.x} * a.y;
    }
    if ((area2 > 0) == outline)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

// The polygons of a list (those on the layer, or all when it is null) as one engine list.
PEGeom polygonsOf(const SList* items, const Layer* on)
{
    PEGeom list = KyvexPE_NewPEList();
    for (const Item* it = Item_First(items); it; it = it->next) {
        if ((on && it->layer != on) || (it->kind & kItemKindMask) != kItemPolygon)
            continue;
        PEGeom p = kpetest::ringGeom(turned(ringOf(it->poly.outline), true), true);
        for (const Item* v = Item_First(it->poly.voids); v; v = v->next)
            KyvexPE_AddVoidLine(p, kpetest::ringGeom(turned(ringOf(v->poly.outline), false), false));
        KyvexPE_AddGeom(list, p);
    }
    return list;
}

// Each outline as a cycle of its corners (points on a straight run between two others left out),
// from its least corner, the way round that reads least: the same text for the same cycle.
std::string cyclesText(const SList* items, const Layer* on)
{
    std::vector<std::string> cycles;
    for (const Item* it = Item_First(items); it; it = it->next) {
        if ((on && it->layer != on) || (it->kind & kItemKindMask) != kItemPolygon)
            continue;
        kpetest::Ring ring = ringOf(it->poly.outline);
        for (bool dropped = true; dropped && ring.size() > 3;) {
            dropped = false;
            for (size_t k = 0; k < ring.size() && !dropped; ++k) {
                const cs_POINTREC a = ring[(k + ring.size() - 1) % ring.size()], b = ring[k], c = ring[(k + 1) % ring.size()];
                if (int64_t{b.x - a.x} * (c.y - b.y) == int64_t{b.y - a.y} * (c.x - b.x)) {
                    ring.erase(ring.begin() + static_cast<long>(k));
                    dropped = true;
                }
            }
        }
        kpetest::Ring back(ring.rbegin(), ring.rend());
        cycles.push_back(std::min(kpetest::ringText(ring), kpetest::ringText(back)));
    }
    std::sort(cycles.begin(), cycles.end());
    std::string text;
    for (const std::string& c : cycles)
        text += c + "\n";
    return text;
}

class GbrRegionStubs : public GbrDesignTest, public ::testing::WithParamInterface<StubCase> {};

TEST_P(GbrRegionStubs, CoverWhatThePolygonEngineMakesOfThem)
{
    const StubCase& c = GetParam();
    ASSERT_EQ(readText(regionText(c.ring)), kGbrReadOk);
    // The engine's own reading of the whole outline, stubs and all.
    SList* outline = Node_NewList();
    for (size_t k = 0; k <= c.ring.size(); ++k) {
        const GeomPoint p = c.ring[k % c.ring.size()];
        Vtx_Append(outline, p.x * kUnitsPerFileUnit, p.y * kUnitsPerFileUnit, 0);
    }
    SList* engine = Node_NewList();
    ASSERT_GT(PolyEng_EnclosedAreaItems(outline, w->drawAttr, engine), 0);
    PEGeom read = polygonsOf(Dsn_Items(w), layer), expected = polygonsOf(engine, nullptr);
    PEGeom difference = KyvexPE_Xor(read, expected);
    EXPECT_GT(kpetest::area2(read), 0.0);
    EXPECT_EQ(kpetest::area2(read), kpetest::area2(expected));
    EXPECT_EQ(kpetest::area2(difference), 0.0) << kpetest::dump(difference);
    EXPECT_EQ(cyclesText(Dsn_Items(w), layer), cyclesText(engine, nullptr));
    KyvexPE_DeleteGeom(difference);
    KyvexPE_DeleteGeom(read);
    KyvexPE_DeleteGeom(expected);
    Item_FreeAll(engine);
    Node_FreeListHeader(engine);
    Vtx_FreeList(outline, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, GbrRegionStubs,
    ::testing::Values(
        StubCase{"a unit past a corner, back down the next edge (hellboard's ground pours)",
                 {{0, 0}, {1000, 0}, {1000, 1000}, {500, 1200}, {0, 1000}, {0, 1001}}},
        StubCase{"out and back across the bottom edge",
                 {{0, 0}, {500, 0}, {500, -1}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}},
        StubCase{"out and back across the right edge",
                 {{0, 0}, {1000, 0}, {1000, 500}, {1001, 500}, {1000, 500}, {1000, 1000}, {0, 1000}}},
        StubCase{"out and back across the top edge",
                 {{0, 0}, {1000, 0}, {1000, 1000}, {500, 1000}, {500, 1001}, {500, 1000}, {0, 1000}}},
        StubCase{"out and back across the left edge",
                 {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 500}, {-1, 500}, {0, 500}}},
        StubCase{"inwards and back along a slope",
                 {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 500}, {300, 800}, {0, 500}}},
        StubCase{"outwards and back along a slope",
                 {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 500}, {-300, 200}, {0, 500}}},
        StubCase{"a unit past the end of a sloping edge",
                 {{0, 0}, {1000, 0}, {1000, 1000}, {500, 1500}, {501, 1499}, {0, 1000}}},
        StubCase{"the stub's tip is the first point",
                 {{500, -1}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {500, 0}}},
        StubCase{"the stub ends on the first point",
                 {{1000, 500}, {1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}, {1000, 500}, {1001, 500}}},
        StubCase{"three stubs on one outline",
                 {{0, 0}, {500, 0}, {500, -1}, {500, 0}, {1000, 0}, {1000, 500}, {1001, 500}, {1000, 500},
                  {1000, 1000}, {0, 1000}, {0, 1001}}},
        StubCase{"a stub out of a stub",
                 {{0, 0}, {1000, 0}, {1000, 500}, {1400, 500}, {1400, 700}, {1400, 500}, {1000, 500}, {1000, 1000},
                  {0, 1000}}},
        StubCase{"a stub that reaches the opposite edge",
                 {{0, 0}, {1000, 0}, {1000, 1000}, {500, 1000}, {500, 0}, {500, 1000}, {0, 1000}}},
        StubCase{"a stub that runs out through the opposite edge",
                 {{0, 0}, {1000, 0}, {1000, 1000}, {500, 1000}, {500, -200}, {500, 1000}, {0, 1000}}},
        StubCase{"a stub that runs along another edge",
                 {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 500}, {0, 800}, {0, 200}}},
        StubCase{"a stub on an outline that crosses itself (left to the engine)",
                 {{0, 0}, {1000, 1000}, {1000, 0}, {1000, -1}, {1000, 0}, {0, 1000}}},
        StubCase{"a notch of width one (an area: no stub)",
                 {{0, 0}, {1000, 0}, {1000, 400}, {999, 400}, {999, 500}, {1000, 500}, {1000, 1000}, {0, 1000},
                  {0, 500}, {0, 500}}}));

} // namespace
