// Regions against Clipper: with the enclosure test on, a box region lists every polygon whose
// intersection with the box has area (Clipper's intersection), and nothing that stays clear of the
// box grown by a few units. Random polygons and KiCad's copper of a demo board.
#include <clipper.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geodra/sas/sas_region.h"
#include "geodra/sas_region_support.h"

namespace {

// Compares the box query of SAS_Reg with areas computed by Clipper. The same polygons go into a
// SAS_Scan, which the region reads through a SAS_YSlider, and into plain paths that Clipper
// intersects with each random box. Both sides name a polygon by its index in the input vector, so
// that order must not change between them. Random stars and a copper layer are fed to the one
// shared check.
ClipperLib::Path ClipperPath(const SasGeom& g)
{
    ClipperLib::Path p;
    // The last corner repeats the first, and Clipper closes a path by itself, so a square of five
    // corners gives four points.
    for (size_t i = 0; i + 1 < g.corners.size(); ++i) p.push_back({g.corners[i].p.x, g.corners[i].p.y});
    return p;
}

ClipperLib::Path BoxPath(const SYS_Point& a, const SYS_Point& b, int32_t grow)
{
    // Expects a to be the lower corner: (10,10) and (20,20) grown by 4 give a box from (6,6) to
    // (24,24).
    return {{a.x - grow, a.y - grow}, {b.x + grow, a.y - grow}, {b.x + grow, b.y + grow}, {a.x - grow, b.y + grow}};
}

double OverlapArea(const ClipperLib::Path& poly, const ClipperLib::Path& box)
{
    ClipperLib::Clipper c;
    c.AddPath(poly, ClipperLib::ptSubject, true);
    c.AddPath(box, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    for (const ClipperLib::Path& p : out) area += std::abs(ClipperLib::Area(p));
    return area;
}

void CheckBoxesAgainstClipper(const std::vector<SasGeom>& geoms, const SYS_Box& extent, unsigned seed, int boxes,
                              const std::string& what)
{
    SAS_Scan scan;
    ASSERT_GT(scan.Load(geoms), 0);
    SAS_YSlider slider;
    ASSERT_TRUE(slider.Init(&scan));
    std::vector<ClipperLib::Path> paths;
    for (const SasGeom& g : geoms) paths.push_back(ClipperPath(g));
    std::mt19937 rng(seed);
    const int span = std::max(extent.x1 - extent.x0, extent.y1 - extent.y0);
    // A span of 300000 gives box sides of 6000 to 37500 units; a box may reach past the extent.
    std::uniform_int_distribution<int> fx(extent.x0, extent.x1), fy(extent.y0, extent.y1), size(span / 50, span / 8);
    int overlapping = 0;
    for (int k = 0; k < boxes; ++k) {
        const SYS_Point a(fx(rng), fy(rng)), b(a.x + size(rng), a.y + size(rng));
        SAS_Reg reg;
        BoxToReg(a, b, 0, reg);
        reg.SetSld(&slider);
        reg.SetIndex(1);
        reg.Cross();
        std::set<int32_t> listed;
        // A polygon may be listed more than once; the set counts it once.
        for (const NodeList* n = reg.CrossList(); n; n = n->next) listed.insert(n->geom);
        const ClipperLib::Path box = BoxPath(a, b, 0), grown = BoxPath(a, b, 4);
        for (size_t g = 0; g < geoms.size(); ++g) {
            // The two limits leave a band undecided: an overlap of up to 100 square units need not
            // be listed, but a listed polygon must reach the box grown by 4.
            const bool inside = OverlapArea(paths[g], box) > 100.0;
            overlapping += inside;
            if (inside) {
                EXPECT_TRUE(listed.count(int32_t(g))) << what << " box " << k << ": polygon " << g << " overlaps it";
            } else if (listed.count(int32_t(g))) {
                EXPECT_GT(OverlapArea(paths[g], grown), 0.0) << what << " box " << k << ": polygon " << g
                                                             << " is listed but stays clear of it";
            }
        }
    }
    // Keeps the loop from passing on boxes that hit nothing: 30 boxes need more than 30 overlaps.
    EXPECT_GT(overlapping, boxes) << what << ": the boxes overlapped almost nothing";
}

TEST(SasRegionClipper, BoxListsEveryPolygonItOverlapsOnRandomStars)
{
    std::mt19937 rng(41);
    std::vector<SasGeom> stars;
    for (SasGeom& g : RegionRandomGeometry(rng, 300, 300000)) {
        // Straight stars only: Clipper takes no arcs.
        const bool straight = g.kind == SasGeom::kPolygon && g.corners.size() > 3 &&
                              g.corners.front().p == g.corners.back().p &&
                              std::none_of(g.corners.begin(), g.corners.end(), [](const SasCorner& c) { return c.arc; });
        if (straight) stars.push_back(g);
    }
    ASSERT_GT(stars.size(), 50u);
    // Pours that hold whole boxes: listed only by the enclosure test.
    for (int32_t x : {20000, 160000})
        stars.push_back(RegionPolygon({{x, 20000}, {x + 120000, 20000}, {x + 120000, 280000}, {x, 280000}}));
    // Each pour is 120000 wide and a box at most 37500, so a box can lie inside one without
    // meeting its outline.
    CheckBoxesAgainstClipper(stars, SYS_Box(0, 0, 300000, 300000), 42, 30, "stars");
}

TEST(SasRegionClipper, BoxListsEveryPolygonItOverlapsOnKicadCopper)
{
    std::string skip;
    SYS_Box extent;
    const std::vector<SasGeom> geoms = RegionKicadCopper("F.Cu", &extent, &skip);
    if (geoms.empty()) GTEST_SKIP() << skip;
    CheckBoxesAgainstClipper(geoms, extent, 43, 20, "pic_programmer F.Cu");
}

} // namespace
