// Regions: what a contour encloses is stored as polygons with voids, whatever way the contour
// reaches its holes (cut-ins, edges run over twice, contours on top of one another), and never
// as an outline; a contour left open is closed and the read says so.
#include <cmath>

#include "gbr_test_env.h"
#include "gerber/internal/gbr_param_scan.h"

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
