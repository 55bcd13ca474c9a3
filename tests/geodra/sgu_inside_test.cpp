/*
 * Checks SGU::PtInPoly in two ways: with hand-picked points on small shapes, and with random
 * outlines judged by an independent method. For the latter, Flatten turns the arcs into short
 * chords and InsideFlat counts edge crossings on the result. The two answers are compared only
 * where the point is far enough from the outline for rounding and chord error not to matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geodra/sgu/sgu_dist.h"

namespace {

// The outline as a fine polyline: arcs stepped by at most a hundredth of a turn.
std::vector<std::pair<double, double>> Flatten(const SasGeom& g)
{
    std::vector<std::pair<double, double>> out;
    const auto& c = g.corners;
    for (size_t i = 0; i < c.size(); ++i) {
        out.emplace_back(c[i].p.x, c[i].p.y);
        // An arc needs the next corner as its end, so the last corner contributes only its point.
        if (c[i].radius == 0 || i + 1 == c.size()) continue;
        const double ox = c[i].centre.x, oy = c[i].centre.y, R = std::abs(double(c[i].radius));
        const double a0 = std::atan2(c[i].p.y - oy, c[i].p.x - ox);
        double a1 = std::atan2(c[i + 1].p.y - oy, c[i + 1].p.x - ox), sweep = a1 - a0;
        constexpr double kTurn = 6.283185307179586;
        // atan2 differences can be off by a turn; this brings the sweep into the direction given
        // by the radius sign. From angle 3 to -3 the raw sweep is -6: a positive radius gets about
        // 0.283, a negative one keeps -6.
        if (c[i].radius > 0) sweep = std::fmod(std::fmod(sweep, kTurn) + kTurn, kTurn);
        else sweep = -std::fmod(std::fmod(-sweep, kTurn) + kTurn, kTurn);
        for (int k = 1; k < 200; ++k) {
            const double t = a0 + sweep * k / 200;
            out.emplace_back(ox + R * std::cos(t), oy + R * std::sin(t));
        }
    }
    return out;
}

bool InsideFlat(const std::vector<std::pair<double, double>>& poly, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [xi, yi] = poly[i];
        const auto [xj, yj] = poly[j];
        // Counts crossings to the right of the point. The half-open test counts a corner shared by
        // two edges consistently and skips horizontal edges, so the division never sees yj == yi.
        if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) in = !in;
    }
    return in;
}

TEST(SguInside, SquareWithBulgesOutAndIn)
{
    SasGeom g;
    // A square whose right side bulges out (counter-clockwise outline, counter-clockwise arc) and
    // whose top dents in.
    g.corners = {{{0, 0}, {}, 0, false},
                 {{100, 0}, {100, 50}, 50, true},
                 {{100, 100}, {50, 100}, 30, true},
                 {{0, 100}, {}, 0, false}};
    // Negative runs clockwise, from (100, 100) down through (50, 50) to (0, 100); 50 is the
    // distance from the centre to both ends.
    g.corners[2].radius = -50;
    EXPECT_EQ(SGU::PtInPoly(g, {50, 50}), 1);
    EXPECT_EQ(SGU::PtInPoly(g, {140, 50}), 1) << "inside the outward bulge";
    EXPECT_EQ(SGU::PtInPoly(g, {50, 90}), 0) << "inside the dent";
    EXPECT_EQ(SGU::PtInPoly(g, {-1, 50}), 0);
    EXPECT_EQ(SGU::PtInPoly(SasGeom::Circle({0, 0}, 10), {6, 7}), 1);
    EXPECT_EQ(SGU::PtInPoly(SasGeom::Circle({0, 0}, 10), {8, 7}), 0);
}

// Random outlines of lines and arcs against their fine polylines, points not near the outline.
TEST(SguInside, EqualsAFinePolylineAwayFromTheOutline)
{
    std::mt19937 rng(17);
    int judged = 0;
    for (int round = 0; round < 300; ++round) {
        SasGeom g;
        const int n = 3 + int(rng() % 6);
        for (int i = 0; i < n; ++i) {
            const double t = 6.283185307179586 * i / n;
            const double r = 2000 + double(rng() % 3000);
            g.corners.push_back({{int32_t(std::lround(r * std::cos(t))), int32_t(std::lround(r * std::sin(t)))}, {}, 0, false});
        }
        g.corners.push_back(g.corners.front());
        for (size_t i = 0; i + 1 < g.corners.size(); ++i) {
            if (rng() % 2) continue;
            const SYS_Point a = g.corners[i].p, b = g.corners[i + 1].p;
            // A centre on the chord's bisector, a little to one side: a shallow arc either way.
            const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0, dx = b.x - a.x, dy = b.y - a.y;
            const double k = (rng() % 2 ? 1 : -1) * (1.0 + (rng() % 100) / 50.0);
            const SYS_Point o(int32_t(std::lround(mx - dy * k)), int32_t(std::lround(my + dx * k)));
            const double R = std::hypot(a.x - o.x, a.y - o.y);
            g.corners[i].centre = o;
            // The sign is drawn independently of the centre's side, so the arc may go the short or
            // the long way round.
            g.corners[i].radius = int32_t(std::lround(R)) * (rng() % 2 ? 1 : -1);
            g.corners[i].arc = true;
            // The end must lie on the same circle: move it there.
            const double t = std::atan2(b.y - o.y, b.x - o.x);
            // The next pass reads this moved corner as its start, so edges must be handled in
            // order.
            g.corners[i + 1].p = SYS_Point(int32_t(std::lround(o.x + R * std::cos(t))), int32_t(std::lround(o.y + R * std::sin(t))));
            if (i + 1 == g.corners.size() - 1) g.corners.front().p = g.corners[i + 1].p;
        }
        const auto flat = Flatten(g);
        for (int q = 0; q < 200; ++q) {
            const SYS_Point p(int32_t(rng() % 16000) - 8000, int32_t(rng() % 16000) - 8000);
            double nearest = 1e18;
            for (size_t i = 0, j = flat.size() - 1; i < flat.size(); j = i++) {
                const double ex = flat[i].first - flat[j].first, ey = flat[i].second - flat[j].second;
                const double l2 = ex * ex + ey * ey;
                double t = l2 > 0 ? ((p.x - flat[j].first) * ex + (p.y - flat[j].second) * ey) / l2 : 0;
                t = std::fmax(0, std::fmin(1, t));
                nearest = std::fmin(nearest, std::hypot(flat[j].first + t * ex - p.x, flat[j].second + t * ey - p.y));
            }
            // With radius 20'000 and nearly a full turn, 200 chords stray about 2.5 units from the
            // arc; 20 leaves room for that and for rounded centres and radii.
            if (nearest < 20) continue;
            ++judged;
            ASSERT_EQ(SGU::PtInPoly(g, p), InsideFlat(flat, p.x, p.y) ? 1 : 0) << "round " << round << " " << p.x << "," << p.y;
        }
    }
    // Of 300 * 200 = 60'000 points, most must survive the distance filter, or the comparison would
    // prove little.
    EXPECT_GT(judged, 50'000);
}

} // namespace
