// Mill compensation against Clipper's round offset (test-only oracle): a closed path with convex
// and concave arcs, sharp corners and a notch, compensated left and right; the tool-centre path
// must lie within 5 units of Clipper's jtRound offset of the same path (Hausdorff distance both
// ways) and enclose the same area within 0.1 %; outside, the output list (the edge the tool cuts)
// must lie on the programmed path within the output resolution.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/list.h"
#include "model/machine_format.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_regen_fixture.h"
#include "support/kicad_outline.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr double kPi = 3.141592653589793;
constexpr double kSagitta = 0.05; // chords of the sampled arcs stay this close to them
constexpr double kScale = 16;     // the oracle works in 1/16 units

struct Pt {
    double x, y;
};

// Samples a point list (its non-tab points in order) into a polyline: arcs cut into chords within
// the sagitta, straight segments kept.
std::vector<Pt> sample(const SList* list)
{
    std::vector<const NcPoint*> pts;
    for (const NcPoint* p = static_cast<const NcPoint*>(list->head); p; p = p->next)
        if (p->kind != kNcTab && p->kind != kNcTabCopy)
            pts.push_back(p);
    std::vector<Pt> out;
    for (size_t i = 0; i < pts.size(); ++i) {
        const NcPoint* p = pts[i];
        out.push_back({double(p->x), double(p->y)});
        if ((p->kind != kNcArc && p->kind != kNcPlungeArc) || i + 1 >= pts.size())
            continue;
        const NcPoint* e = pts[i + 1];
        double r = std::hypot(p->x - double(p->cx), p->y - double(p->cy));
        double a0 = std::atan2(p->y - double(p->cy), p->x - double(p->cx));
        double a1 = std::atan2(e->y - double(p->cy), e->x - double(p->cx));
        double sw = p->clockwise ? a0 - a1 : a1 - a0;
        while (sw <= 1e-12)
            sw += 2 * kPi;
        int n = std::max(1, int(std::ceil(sw / (2 * std::acos(1 - kSagitta / r)))));
        for (int k = 1; k < n; ++k) {
            double a = a0 + (p->clockwise ? -1 : 1) * sw * k / n;
            out.push_back({p->cx + r * std::cos(a), p->cy + r * std::sin(a)});
        }
    }
    return out;
}

double area(const std::vector<Pt>& p)
{
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        s += a.x * b.y - a.y * b.x;
    }
    return std::fabs(s) / 2;
}

double segDist(Pt q, Pt a, Pt b)
{
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

// The distance from each point of `from` (and points every 2,000 units between) to the closed
// polyline `to`; the largest. Segments are bucketed on a grid, so only nearby ones are measured.
double oneWay(const std::vector<Pt>& from, const std::vector<Pt>& to)
{
    constexpr double cell = 20000;
    std::unordered_map<long, std::vector<size_t>> grid;
    for (size_t i = 0; i < to.size(); ++i) {
        const Pt& a = to[i];
        const Pt& b = to[(i + 1) % to.size()];
        for (long x = long(std::floor(std::min(a.x, b.x) / cell)); x <= long(std::floor(std::max(a.x, b.x) / cell)); ++x)
            for (long y = long(std::floor(std::min(a.y, b.y) / cell)); y <= long(std::floor(std::max(a.y, b.y) / cell));
                 ++y)
                grid[x * 100003 + y].push_back(i);
    }
    auto nearest = [&](Pt q) {
        double best = 1e18;
        long cx = long(std::floor(q.x / cell)), cy = long(std::floor(q.y / cell));
        for (long x = cx - 1; x <= cx + 1; ++x)
            for (long y = cy - 1; y <= cy + 1; ++y) {
                auto it = grid.find(x * 100003 + y);
                if (it == grid.end())
                    continue;
                for (size_t i : it->second)
                    best = std::min(best, segDist(q, to[i], to[(i + 1) % to.size()]));
            }
        return best;
    };
    double worst = 0;
    Pt at{0, 0};
    for (size_t i = 0; i < from.size(); ++i) {
        const Pt& a = from[i];
        const Pt& b = from[(i + 1) % from.size()];
        int n = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 2000));
        for (int k = 0; k < n; ++k) {
            Pt q{a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n};
            double d = nearest(q);
            if (d > worst)
                worst = d, at = q;
        }
    }
    if (worst > 5)
        std::printf("farthest %.1f at (%.0f, %.0f)\n", worst, at.x, at.y);
    return worst;
}

double hausdorff(const std::vector<Pt>& a, const std::vector<Pt>& b) { return std::max(oneWay(a, b), oneWay(b, a)); }

std::vector<Pt> clipperOffset(const std::vector<Pt>& nominal, double d)
{
    Path path;
    for (const Pt& p : nominal)
        path.push_back(IntPoint(ClipperLib::cInt(std::llround(p.x * kScale)), ClipperLib::cInt(std::llround(p.y * kScale))));
    ClipperLib::ClipperOffset off(2.0, kSagitta * kScale);
    off.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    Paths out;
    off.Execute(out, d * kScale);
    std::vector<Pt> result;
    if (out.size() != 1)
        return result;
    for (const IntPoint& p : out[0])
        result.push_back({p.X / kScale, p.Y / kScale});
    return result;
}

class NcCompClipperTest : public NcRegenFixture, public testing::WithParamInterface<int> {
protected:
    // Clockwise (y up): left of travel is outside. A half-round bump on the top, sharp corners, a
    // round notch in the bottom edge entered over two convex lips.
    NcElement* shape()
    {
        // It starts mid-edge: a start on a corner is joined by the meeting of its two edges.
        NcElement* e = millPath({{0, 1000000}});
        Nc_AddArcPoint(e, 0, 2000000, 500000, 2000000, 1); // over the top to (1e6, 2e6), clockwise
        Nc_AddPoint(e, kNcPoint, 1000000, 2000000);
        Nc_AddPoint(e, kNcPoint, 3000000, 2000000);
        Nc_AddPoint(e, kNcPoint, 3000000, 0);
        Nc_AddArcPoint(e, 2400000, 0, 2000000, 0, 0); // the notch, counter-clockwise into the board
        Nc_AddPoint(e, kNcPoint, 1600000, 0);
        Nc_AddPoint(e, kNcPoint, 0, 0);
        Nc_AddPoint(e, kNcPoint, 0, 1000000);
        return e;
    }
};

TEST_P(NcCompClipperTest, ToolPathLiesAtTheToolRadiusAsClippersRoundOffset)
{
    const int side = GetParam();
    w_->settings->machineUnit[kMachineMill] = 1; // millimetres with 3 decimals: 500 units
    w_->settings->machineDecDigits[kMachineMill] = 3;
    NcElement* e = shape();
    e->values.compSide = side;
    ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
    std::vector<Pt> nominal = sample(e->points);
    nominal.pop_back(); // closed: the last point is the first
    std::vector<Pt> ours = sample(e->compPoints);
    ours.pop_back();
    std::vector<Pt> ref = clipperOffset(nominal, side == 1 ? 100000 : -100000);
    ASSERT_FALSE(ref.empty());
    EXPECT_LE(hausdorff(ours, ref), 5.0) << "side " << side;
    EXPECT_NEAR(area(ours), area(ref), area(ref) * 0.001) << "side " << side;
    // The output list is the edge the tool cuts: outside, where the tool reaches every corner,
    // the programmed path itself within the output resolution.
    std::vector<Pt> out = sample(e->outPoints);
    ASSERT_GT(out.size(), 3u);
    out.pop_back();
    if (side == 1) {
        EXPECT_LE(hausdorff(out, nominal), 500.0 * std::sqrt(2.0) + 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, NcCompClipperTest, testing::Values(1, 2));

// Real board outlines: the Edge.Cuts layer of KiCad's demo boards, read through KiCad's own
// Python module (tools/kicad-outline.py), chained into one closed mill path (the board's outer
// loop, started in the middle of an edge) and compensated both ways. Skipped without KiCad.
class NcKicadOutlineTest : public NcRegenFixture, public testing::WithParamInterface<const char*> {};

TEST_P(NcKicadOutlineTest, BoardOutlineCompensatedBothWaysLiesAtTheToolRadius)
{
    std::string skip;
    std::vector<KicadVertex> loop = Kicad_DemoOuterLoop(GetParam(), &skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    ASSERT_GE(loop.size(), 4u) << "no closed outline";
    const int outside = Kicad_LoopTurn(loop) < 0 ? 1 : 2; // clockwise: left of travel is outside
    for (int side : {1, 2}) {
        NcElement* e = millPath({});
        Kicad_AddLoop(e, loop);
        e->values.compSide = side;
        ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e)) << side;
        std::vector<Pt> nominal = sample(e->points);
        nominal.pop_back();
        std::vector<Pt> ours = sample(e->compPoints);
        ours.pop_back();
        std::vector<Pt> ref = clipperOffset(nominal, side == outside ? 100000 : -100000);
        ASSERT_FALSE(ref.empty());
        EXPECT_LE(hausdorff(ours, ref), 5.0) << GetParam() << " side " << side;
        EXPECT_NEAR(area(ours), area(ref), area(ref) * 0.001) << GetParam() << " side " << side;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, NcKicadOutlineTest, testing::Values("video/video", "pic_programmer/pic_programmer",
                                                                     "ecc83/ecc83-pp"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             return n.substr(n.find('/') + 1) == "ecc83-pp" ? std::string("ecc83") : n.substr(n.find('/') + 1);
                         });

} // namespace
