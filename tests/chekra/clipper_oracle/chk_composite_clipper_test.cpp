// A composite layer built as layer 0 added and layer 1 subtracted covers what Clipper's
// difference of the two layers covers.
#include <clipper.hpp>

#include <cmath>
#include <vector>

#include "chekra/chk_section_support.h"

namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

// Coordinates are handed over unscaled, so both areas below are in the same unit.
Path pathOf(const std::vector<SYS_Point>& corners)
{
    Path p;
    for (const SYS_Point& c : corners) p.push_back({c.x, c.y});
    return p;
}

// Clipper orients holes against outer contours, so their areas are negative and the sum is the net
// area: an outline of 100 with a hole of 20 gives 80.
double areaOf(const Paths& paths)
{
    double s = 0;
    for (const Path& p : paths) s += ClipperLib::Area(p);
    return s;
}

using ChkCompositeOracle = ChkSectionTest;

TEST_F(ChkCompositeOracle, AddThenSubtractIsClippersDifference)
{
    const int32_t m = kChkMil;
    // Overlapping pads and a notched one on layer 0; two crossing bars and a slanted cut on layer 1.
    const std::vector<std::vector<SYS_Point>> first{
        ChkRect(0, 0, 40 * m, 30 * m), ChkRect(30 * m, 10 * m, 80 * m, 50 * m),
        {{100 * m, 0}, {160 * m, 0}, {160 * m, 40 * m}, {135 * m, 40 * m}, {130 * m, 12 * m}, {125 * m, 40 * m}, {100 * m, 40 * m}}};
    const std::vector<std::vector<SYS_Point>> second{
        ChkRect(-10 * m, 20 * m, 170 * m, 26 * m), ChkRect(60 * m, -5 * m, 66 * m, 60 * m),
        {{110 * m, -10 * m}, {118 * m, -10 * m}, {150 * m, 50 * m}, {142 * m, 50 * m}}};
    std::vector<DBD_GeomHdr*> a, b;
    Paths pa, pb;
    for (const auto& c : first) a.push_back(ChkPoly(c)), pa.push_back(pathOf(c));
    for (const auto& c : second) b.push_back(ChkPoly(c)), pb.push_back(pathOf(c));
    copper(0, a);
    copper(1, b);
    int32_t layer = section().CreateCompositeLayer(0);
    section().AddLayer(layer, 0, 1);
    section().SubtractLayer(layer, 1, 1);

    ClipperLib::Clipper clip;
    clip.AddPaths(pa, ClipperLib::ptSubject, true);
    clip.AddPaths(pb, ClipperLib::ptClip, true);
    Paths difference;
    // The first two pads overlap from (30, 10) to (40, 30), in units of m. Non-zero filling counts
    // that patch as covered, where an even-odd rule would cut it out.
    clip.Execute(ClipperLib::ctDifference, difference, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    const double expected = areaOf(difference);
    ASSERT_GT(expected, 0);
    // Clipper rounds crossing points to whole coordinates, which the slanted edges make visible,
    // so the areas may differ by a millionth of the expected one.
    EXPECT_NEAR(ChkArea(section().GetFirstGeom(layer, 1)), expected, expected * 1e-6);
}

} // namespace
