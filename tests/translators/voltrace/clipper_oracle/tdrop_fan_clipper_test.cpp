// The fans of line- and curve-drawn teardrops against Clipper: the draws, each stroked at the
// draw width with round ends, must together cover the wedge from the tip to the span's two ends
// (no gap between draws), and stay within the hull of the pad and the tip's stroke (no draw
// bulging out of the teardrop), on round, annular and finger pads, for straight and arc traces.
#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "translators/voltrace/tdrop_draws.h"
#include "translators/voltrace/tdrop_geom.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr double kHalf = std::numbers::pi;

// The draw as a polyline: an arc in steps of at most a degree.
Path drawPath(const TeardropDraw& d)
{
    Path p;
    if (!d.arc)
        return {{d.start.x, d.start.y}, {d.end.x, d.end.y}};
    const int steps = std::max(2, static_cast<int>(std::fabs(d.sweep) / (kHalf / 180)) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double a = d.startAngle + d.sweep * i / steps;
        p.push_back(
            {std::llround(d.centre.x + d.radius * std::cos(a)), std::llround(d.centre.y + d.radius * std::sin(a))});
    }
    return p;
}

double areaOf(const Paths& paths)
{
    double a = 0.0;
    for (const Path& p : paths)
        a += ClipperLib::Area(p);
    return std::fabs(a);
}

Paths clip(const Paths& a, const Paths& b, ClipperLib::ClipType type)
{
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    Paths out;
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// The convex hull of the points (monotone chain), counter-clockwise.
Path hullOf(std::vector<IntPoint> pts)
{
    std::sort(pts.begin(), pts.end(),
              [](const IntPoint& a, const IntPoint& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    const auto turn = [](const IntPoint& o, const IntPoint& a, const IntPoint& b) {
        return double(a.X - o.X) * double(b.Y - o.Y) - double(a.Y - o.Y) * double(b.X - o.X);
    };
    Path h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(h[k - 2], h[k - 1], pts[i - 1]) <= 0)
            --k;
        h[k++] = pts[i - 1];
    }
    h.resize(k - 1);
    return h;
}

void circlePoints(std::vector<IntPoint>* out, VtrPoint c, double r)
{
    for (int i = 0; i < 720; ++i)
        out->push_back(
            {std::llround(c.x + r * std::cos(i * kHalf / 360)), std::llround(c.y + r * std::sin(i * kHalf / 360))});
}

Path circleOf(VtrPoint c, double r)
{
    std::vector<IntPoint> pts;
    circlePoints(&pts, c, r);
    return Path(pts.begin(), pts.end());
}

// The pad at the origin: a disc 100,000 across, or a finger 250,000 long along x (an oval's
// stadium or a rectangle).
Paths padOf(int32_t shape)
{
    const Path box {{-125000, -50000}, {125000, -50000}, {125000, 50000}, {-125000, 50000}};
    if (shape == 6)
        return {box};
    if (shape != 5)
        return {circleOf({0, 0}, 50000)};
    const Path middle {{-75000, -50000}, {75000, -50000}, {75000, 50000}, {-75000, 50000}};
    return clip({middle}, {circleOf({-75000, 0}, 50000), circleOf({75000, 0}, 50000)}, ClipperLib::ctUnion);
}

struct FanRow {
    const char* fault;
    int32_t shape, style;
    bool arc;
    int32_t inner;
};

void PrintTo(const FanRow& row, std::ostream* os) { *os << row.fault; }

class TdropFanClipper : public testing::TestWithParam<FanRow> {};

// A pad 100,000 wide (fingers 250,000 long) at the origin, a trace of 20,000 leaving along +x
// (or on an arc of 1,000,000 bending up).
TEST_P(TdropFanClipper, DrawsCoverTheWedgeAndStayInTheTeardrop)
{
    const FanRow& row = GetParam();
    TeardropJob job;
    job.shape = row.shape;
    job.style = row.style;
    job.padSize = 100000;
    job.inner = row.inner;
    job.fingerLength = 250000;
    job.traceWidth = 20000;
    job.farEnd = {2000000, 0};
    if (row.arc) {
        job.arc = true;
        job.arcCentre = {0, 1000000};
        job.arcStart = 3 * kHalf / 2;
        job.arcSweep = 1.0;
        Tdrop_PolarPoint(0, 1000000, 1000000, job.arcStart, 1.0, &job.farEnd.x, &job.farEnd.y);
    }
    ASSERT_EQ(Tdrop_BuildDraws(&job), 1) << row.fault;
    ASSERT_GE(job.drawCount, 2);
    const double d = job.traceWidth;
    Paths strokes;
    ClipperLib::ClipperOffset offset;
    for (int i = 0; i < job.drawCount; ++i)
        offset.AddPath(drawPath(job.draws[i]), ClipperLib::jtRound, ClipperLib::etOpenRound);
    offset.ArcTolerance = 2.0;
    offset.Execute(strokes, d / 2);
    const VtrPoint t = job.draws[0].start;
    // The wedge between the two outer draws (along the first from the tip, back along the
    // second), where it is not pad (the pad whole, its hole too: a fan need not fill a hole),
    // must be covered by the strokes.
    Path edge = drawPath(job.draws[0]), back = drawPath(job.draws[1]);
    edge.insert(edge.end(), back.rbegin(), back.rend());
    const Paths wedge {edge};
    const Paths open = clip(wedge, padOf(row.shape), ClipperLib::ctDifference);
    const double uncovered = areaOf(clip(open, strokes, ClipperLib::ctDifference));
    EXPECT_LT(uncovered, 1e-3 * areaOf(wedge)) << row.fault << ": the fan leaves gaps of " << uncovered;
    // The teardrop's hull: the pad (a finger's stadium or rectangle within its bounding box) and
    // the tip's stroke.
    std::vector<IntPoint> hull;
    circlePoints(&hull, t, d / 2 + 4);
    if (row.shape == 5 || row.shape == 6)
        for (IntPoint p : {IntPoint {-125004, -50004}, IntPoint {125004, -50004}, IntPoint {125004, 50004},
                           IntPoint {-125004, 50004}})
            hull.push_back(p);
    else
        circlePoints(&hull, {0, 0}, 50004);
    const double outside = areaOf(clip(strokes, {hullOf(hull)}, ClipperLib::ctDifference));
    EXPECT_LT(outside, 1e-3 * areaOf(strokes)) << row.fault << ": copper beyond the teardrop " << outside;
}

INSTANTIATE_TEST_SUITE_P(Rows, TdropFanClipper,
                         testing::Values(FanRow {"round, line draws", 1, 2, false, 0},
                                         FanRow {"round, curve draws", 1, 3, false, 0},
                                         FanRow {"annular, curve draws", 3, 3, false, 70000},
                                         FanRow {"round, line draws on an arc", 1, 2, true, 0},
                                         FanRow {"round, curve draws on an arc", 1, 3, true, 0},
                                         FanRow {"annular, curve draws on an arc", 3, 3, true, 60000},
                                         FanRow {"oval finger, line draws", 5, 2, false, 0},
                                         FanRow {"oval finger, curve draws", 5, 3, false, 0},
                                         FanRow {"oval finger, line draws on an arc", 5, 2, true, 0},
                                         FanRow {"rectangular finger, line draws", 6, 2, false, 0},
                                         FanRow {"rectangular finger, curve draws", 6, 3, false, 0},
                                         FanRow {"rectangular finger, curve draws on an arc", 6, 3, true, 0}));

} // namespace
