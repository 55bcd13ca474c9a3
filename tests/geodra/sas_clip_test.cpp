/*
 * Checks clipping of geometry against a box at three levels: the 32-cell masks that BitRange makes
 * of a span, SasClipGeom on one geometry, and the box query of a loaded scan. A clip result is a
 * list of runs, each naming a geometry and its first and last corner, and the calls append to the
 * list they are given. SasClipGeom is first pinned down by hand-made shapes and then serves as the
 * reference for CrossLoc, which must find the same runs in random geometry. A scan has to be
 * loaded before it is queried, since its masks and width margin come from the loaded geometry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "geodra/sas/sas_clip.h"
#include "geodra/sas/sas_scan.h"

namespace {

// Bit i of a mask stands for cell i, counted from the low end. The inner mask keeps the cells
// strictly between those of the two ends: with cells of 100, the span 100 to 250 ends in cells 1
// and 2 and has none between, while 0 to 3200 ends in cell 32, past the last, and keeps cells 1 to
// 31.
struct MaskRow {
    int32_t low, high; // the range given to InitRng (equal: the range after construction)
    int32_t a, b;
    uint32_t mask, inner;
};

class SasBandMask : public ::testing::TestWithParam<MaskRow> {};

TEST_P(SasBandMask, CellsOfASpan)
{
    const MaskRow& r = GetParam();
    BitRange bits;
    // InitRng is skipped for equal limits, so those rows test the range a new BitRange starts
    // with.
    if (r.low != r.high) bits.InitRng(r.low, r.high);
    EXPECT_EQ(bits.DefMask(r.a, r.b), r.mask);
    EXPECT_EQ(bits.DefMinMask(r.a, r.b), r.inner);
}

INSTANTIATE_TEST_SUITE_P(Rows, SasBandMask, ::testing::Values(
    //      range            span                               mask         inner
    MaskRow{0, 0,            -1'066'800'000, 1'066'800'000,     0xFFFFFFFFu, 0xFFFFFFFEu}, // the whole range
    MaskRow{0, 0,            -1'066'800'000, -1'066'800'000,    0x1u,        0x0u},        // a point at the low
    MaskRow{0, 3200,         100, 250,                          0x6u,        0x0u},        // cells 1 and 2
    MaskRow{0, 3200,         50, 60,                            0x1u,        0x0u},        // inside one cell
    MaskRow{0, 3200,         -150, -50,                         0x1u,        0x0u},        // less than a cell below
    MaskRow{0, 3200,         -500, -100,                        0x0u,        0x0u},        // a whole cell below
    MaskRow{0, 3200,         9000, 9900,                        0x80000000u, 0x80000000u}, // above: the last cell
    MaskRow{0, 10,           3, 40,                             0xFFFFFFF8u, 0xFFFFFFF0u}, // cells of one unit
    MaskRow{0, 3200,         0, 3200,                           0xFFFFFFFFu, 0xFFFFFFFEu}));

TEST(SasBandMask, CellSizeAndText)
{
    BitRange bits;
    // The starting range of 2 * 1'066'800'000 units shared by 32 cells.
    EXPECT_EQ(bits.CellSize(), 66'675'000);
    bits.InitRng(0, 10);
    // 10 / 32 is less than one unit, so the size is held at 1 and the 32 cells reach beyond the
    // range.
    EXPECT_EQ(bits.CellSize(), 1);
    bits.InitRng(7, 7);
    EXPECT_EQ(bits.CellSize(), 1); // an empty range still has cells
    const std::string s = BitRange::prn_bits(5, "ab");
    EXPECT_EQ(s.size(), 35u);
    // The lowest bit is printed first: 5 has bits 0 and 2 set and starts "101". 32 digits, a space
    // and two letters make the 35 characters.
    EXPECT_EQ(s, "10100000000000000000000000000000 ab");
    // 32 digits, a space and 300 letters would be 333 characters; the text is cut at 127.
    EXPECT_EQ(BitRange::prn_bits(0, std::string(300, 'x').c_str()).size(), 127u);
}

SasGeom ClipPath(std::initializer_list<SYS_Point> pts)
{
    SasGeom g;
    for (const SYS_Point& p : pts) g.corners.push_back({p, {}, 0});
    return g;
}

std::vector<std::tuple<int, int, int>> ClipRuns(const std::vector<SasClipRun>& runs)
{
    // Tuples compare and sort as a whole, so one EXPECT_EQ covers geometry, first and last corner
    // of every run.
    std::vector<std::tuple<int, int, int>> t;
    for (const SasClipRun& r : runs) t.emplace_back(r.geom, r.first, r.last);
    return t;
}

TEST(SasClip, OneGeometryAgainstABox)
{
    const SYS_Box box(0, 0, 100, 100);
    std::vector<SasClipRun> out;
    // A path that passes through the box twice gives one run for each pass.
    SasGeom zig = ClipPath({{-50, 50}, {50, 50}, {50, 200}, {60, 200}, {60, 50}, {200, 50}});
    // Edges 0-1 and 1-2 touch the box, edge 2-3 at y = 200 does not, and edges 3-4 and 4-5 touch
    // it again: corners 0 to 2 and 3 to 5. The untouched edge in the middle is what splits the
    // runs.
    EXPECT_EQ(SasClipGeom(zig, 7, box, false, kSasClipFilledWhole, 1, out), 2);
    EXPECT_EQ(ClipRuns(out), (std::vector<std::tuple<int, int, int>>{{7, 0, 2}, {7, 3, 5}}));
    out.clear();
    EXPECT_EQ(SasClipGeom(zig, 7, box, false, kSasClipAllWhole, 1, out), 1);
    EXPECT_EQ(ClipRuns(out), (std::vector<std::tuple<int, int, int>>{{7, 0, 5}}));
    // A box inside an area touches none of its edges: whole when filled, or closed with 0x4.
    SasGeom square = ClipPath({{-500, -500}, {500, -500}, {500, 500}, {-500, 500}, {-500, -500}});
    out.clear();
    // The result is the number of runs this call adds, so the list need not be cleared between
    // these calls. The argument before the list switches the enclosure test on.
    EXPECT_EQ(SasClipGeom(square, 0, box, true, kSasClipFilledWhole, 1, out), 1);
    EXPECT_EQ(SasClipGeom(square, 0, box, true, kSasClipFilledWhole, 0, out), 0) << "no enclosure test";
    EXPECT_EQ(SasClipGeom(square, 0, box, false, kSasClipFilledWhole, 1, out), 0);
    EXPECT_EQ(SasClipGeom(square, 0, box, false, kSasClipClosed, 1, out), 1);
    // A circle whose centre lies diagonally off a box corner counts only within its radius.
    out.clear();
    // The box corner (100, 100) is 29 and 40 away, about 49.4 and so within 50. At (130, 140) the
    // distance is exactly 50, which no longer counts.
    EXPECT_EQ(SasClipGeom(SasGeom::Circle({129, 140}, 50), 0, box, false, 1, 1, out), 1);
    EXPECT_EQ(SasClipGeom(SasGeom::Circle({130, 140}, 50), 0, box, false, 1, 1, out), 0) << "the corner exactly 50 away";
    EXPECT_EQ(SasClipGeom(SasGeom::Circle({130, 140}, 51), 0, box, false, 1, 1, out), 1);
    // A line width reaches into the box.
    SasGeom line = ClipPath({{-50, 150}, {150, 150}});
    EXPECT_EQ(SasClipGeom(line, 0, box, false, 1, 1, out), 0);
    // The line runs 50 above the box; a width of 100 reaches 50 to each side and just meets the
    // edge at y = 100.
    line.width = 100;
    EXPECT_EQ(SasClipGeom(line, 0, box, false, 1, 1, out), 1);
    // An arc that bulges into the box while its ends lie outside.
    SasGeom arc = ClipPath({{-60, -20}, {-60, 220}});
    arc.corners[0].centre = {-60, 100};
    arc.corners[0].radius = 120; // counter-clockwise from the bottom: through (60, 100)
    out.clear();
    EXPECT_EQ(SasClipGeom(arc, 0, box, false, 1, 1, out), 1);
    arc.corners[0].radius = -120; // clockwise: round the left
    EXPECT_EQ(SasClipGeom(arc, 0, box, false, 1, 1, out), 0);
}

// Random paths, areas with arcs, circles and single points; widths on some.
std::vector<SasGeom> ClipGeometry(std::mt19937& rng, int count, int32_t spread)
{
    std::uniform_int_distribution<int32_t> coord(0, spread), step(-spread / 40, spread / 40);
    std::vector<SasGeom> geoms;
    while (int(geoms.size()) < count) {
        const SYS_Point a(coord(rng), coord(rng));
        SasGeom g;
        // One shape in six is a circle, one a single point, and the other four are paths of 2 to 7
        // corners.
        switch (rng() % 6) {
        case 0:
            g = SasGeom::Circle(a, 1 + int32_t(rng() % uint32_t(spread / 50)));
            break;
        case 1:
            g = ClipPath({a});
            break;
        default: {
            SYS_Point p = a;
            const int n = 2 + int(rng() % 6);
            for (int k = 0; k < n; ++k) {
                g.corners.push_back({p, {}, 0});
                p = SYS_Point(p.x + step(rng), p.y + step(rng));
            }
            // The closing corner is copied before the first edge becomes an arc, so the last
            // corner keeps radius 0.
            if (rng() % 2) g.corners.push_back(g.corners.front());
            if (rng() % 3 == 0 && g.corners[0].p != g.corners[1].p) { // a half circle on the first edge
                SasCorner& c = g.corners[0];
                const SYS_Point& e = g.corners[1].p;
                c.centre = SYS_Point((c.p.x + e.x) / 2, (c.p.y + e.y) / 2);
                c.radius = int32_t(std::lround(std::hypot(double(c.p.x) - c.centre.x, double(c.p.y) - c.centre.y)));
                // A chord of one unit can round to radius 0, which would mean a straight edge; it
                // becomes -1 instead. Half of the others turn negative too, which makes them
                // clockwise.
                if (c.radius == 0 || rng() % 2) c.radius = -std::max(c.radius, 1);
            }
            break;
        }
        }
        if (rng() % 4 == 0) g.width = int32_t(rng() % uint32_t(spread / 100));
        geoms.push_back(g);
    }
    return geoms;
}

// The box query of a scan equals clipping every geometry, for both loads, every clip flag and the
// fill and erasure the caller tells; each geometry answers once.
TEST(SasClip, ScanQueryEqualsClippingEveryGeometry)
{
    std::mt19937 rng(20261219);
    for (int round = 0; round < 4; ++round) {
        const std::vector<SasGeom> geoms = ClipGeometry(rng, 1500, 1'000'000);
        SAS_Scan scan;
        // Even rounds use Load and odd ones LoadSim, so both ways of building the scan meet the
        // same reference.
        if (round % 2) scan.LoadSim(geoms);
        else scan.Load(geoms);
        ASSERT_GT(scan.Items().size(), 1000u);
        auto attr = [](int32_t g) { return SasClipAttr{g % 5 == 0, g % 7 == 0}; };
        // Boxes may start up to 20'000 outside the area of the geometry and may have no width or
        // height at all.
        std::uniform_int_distribution<int32_t> coord(-20'000, 1'020'000), size(0, 60'000);
        long answered = 0;
        for (int q = 0; q < 200; ++q) {
            const int32_t x = coord(rng), y = coord(rng);
            const SYS_Box box(x, y, x + size(rng), y + size(rng));
            // Four random bits cover every combination of the clip flags.
            const int32_t flag = int32_t(rng() % 16);
            std::vector<SasClipRun> got, want;
            const int added = scan.CrossLoc(box, got, flag, 1, attr);
            EXPECT_EQ(added, int(got.size()));
            for (size_t g = 0; g < geoms.size(); ++g) {
                const SasClipAttr a = attr(int32_t(g));
                // SasClipGeom is told about fill but not about erasure, so the reference has to
                // leave out erased geometries itself unless the flag asks for them.
                if (a.erased && !(flag & kSasClipErased)) continue;
                SasClipGeom(geoms[g], int32_t(g), box, a.filled, flag, 1, want);
            }
            auto byGeom = [](const SasClipRun& l, const SasClipRun& r) {
                return std::tie(l.geom, l.first) < std::tie(r.geom, r.first);
            };
            // The scan may answer in another order than the loop over the geometries; ordering
            // both by geometry and first corner makes them comparable.
            std::stable_sort(got.begin(), got.end(), byGeom);
            std::stable_sort(want.begin(), want.end(), byGeom);
            ASSERT_EQ(ClipRuns(got), ClipRuns(want)) << "round " << round << " box " << q << " flag " << flag;
            answered += long(got.size());
        }
        // Two empty lists are equal too, so without this the test could pass on boxes that hit
        // nothing.
        EXPECT_GT(answered, 200) << "the boxes meet geometry";
    }
}

TEST(SasClip, MasksAndMarginFollowTheGeometry)
{
    std::vector<SasGeom> geoms = {ClipPath({{0, 0}, {100, 0}}), ClipPath({{0, 6'400}, {100, 6'400}}),
                                  ClipPath({{50, 3'200}})};
    geoms[1].width = 200;
    SAS_Scan scan;
    scan.Load(geoms);
    // Half of the largest line width, 200 / 2, and one unit more.
    EXPECT_EQ(scan.WidthMargin(), 101);
    const uint32_t first = scan.GeomMask(0), second = scan.GeomMask(1), point = scan.GeomMask(2);
    // The geometry spans Y from 0 to 6'400: the line at the bottom holds the lowest bit and the
    // one at the top the highest, and they share none.
    EXPECT_EQ(first & 1u, 1u);
    EXPECT_EQ(second >> 31, 1u);
    EXPECT_NE(point, 0u) << "a single point has a mask and is answered";
    EXPECT_EQ(first & second, 0u);
    // Renewed again, nothing moves.
    scan.CorrectGeomMask();
    EXPECT_EQ(scan.GeomMask(0), first);
    EXPECT_EQ(scan.GeomMask(1), second);
    EXPECT_EQ(scan.WidthMargin(), 101);
    std::vector<SasClipRun> out;
    EXPECT_EQ(scan.CrossLoc(SYS_Box(40, 3'190, 60, 3'210), out), 1);
    // The line at 6'400 reaches down to 6'300, the upper edge of this box; the next box ends at
    // 6'290 and stays clear.
    EXPECT_EQ(scan.CrossLoc(SYS_Box(40, 6'290, 60, 6'300), out), 1) << "reached by half the line width";
    EXPECT_EQ(scan.CrossLoc(SYS_Box(40, 6'280, 60, 6'290), out), 0);
}

TEST(SasClip, ScanArrayTakesEveryScanAndTheWholeFlag)
{
    SAS_Scan a, b, empty;
    a.Load({ClipPath({{-50, 50}, {50, 50}, {50, 200}, {60, 200}, {60, 50}, {200, 50}})});
    b.Load({SasGeom::Circle({50, 50}, 10)});
    const SAS_Scan* scans[] = {&a, nullptr, &empty, &b};
    std::vector<SasClipRun> out;
    // Two runs of the path and one circle; the null pointer and the empty scan add nothing.
    EXPECT_EQ(ClipScanArray(scans, 4, 0, SYS_Box(0, 0, 100, 100), out), 3);
    // The return value is the length of the list, not what this call added: three old runs, the
    // whole path and the circle.
    EXPECT_EQ(ClipScanArray(scans, 4, 1, SYS_Box(0, 0, 100, 100), out), 5) << "appended: the path whole, the circle";
    EXPECT_EQ(ClipRuns(out)[3], std::make_tuple(0, 0, 5));
    EXPECT_EQ(ClipScanArray(nullptr, 4, 0, SYS_Box(0, 0, 100, 100), out), 0);
}

} // namespace
