// The multi-area sweep against Clipper (test-only oracle): random rectangles and 45-degree
// octagons of the first operand, their visible boundary from the sweep with the reference
// callback, and the outlines of Clipper's union. Cut into steps of 10 units, the two are the same
// multiset: nothing of the outline is missing, nothing is written twice, nothing else is written.
// Shapes that touch along edges are one area there, as in Clipper's union.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "geodra/sas_area_db_support.h"

namespace {

constexpr int32_t kStep = 10;

std::vector<SYS_Point> RandomShape(std::mt19937& rng, bool octagon, bool touching = false)
{
    // Left and bottom edges on multiples of 4 kStep, right and top edges off them: shapes may
    // overlap and share edges that run the same way, but never touch along edges that run
    // opposite ways. With touching, every edge lies on multiples of 4 kStep, so that they often do.
    std::uniform_int_distribution<int> at(0, 30), size(1, 10);
    const int32_t g = 2 * kStep;
    const int32_t odd = touching ? 0 : 1;
    const int32_t x = 2 * g * at(rng), y = 2 * g * at(rng), w = g * (2 * size(rng) + odd), h = g * (2 * size(rng) + odd);
    if (!octagon) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const int32_t c = g * std::max(std::min(w, h) / (3 * g), 1);
    return {{x + c, y}, {x + w - c, y}, {x + w, y + c}, {x + w, y + h - c},
            {x + w - c, y + h}, {x + c, y + h}, {x, y + h - c}, {x, y + c}};
}

using Steps = std::map<std::vector<int32_t>, int>;

// The straight edge a -> b as steps of kStep in x or y (45-degree edges in both), ends ordered.
bool AddSteps(Steps& steps, SYS_Point a, SYS_Point b)
{
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    const int32_t dx = b.x - a.x, dy = b.y - a.y;
    const int32_t n = std::max(std::abs(dx), std::abs(dy)) / kStep;
    if (n == 0 || dx % n || dy % n || (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy))) return false;
    for (int32_t k = 0; k < n; ++k)
        ++steps[{a.x + k * dx / n, a.y + k * dy / n, a.x + (k + 1) * dx / n, a.y + (k + 1) * dy / n}];
    return true;
}

// The steps one side has more often than the other, for the failure message.
std::string Difference(const Steps& got, const Steps& want)
{
    std::string d;
    auto list = [&](const Steps& a, const Steps& b, const char* what) {
        for (const auto& [k, n] : a) {
            const auto it = b.find(k);
            const int m = it == b.end() ? 0 : it->second;
            if (n > m) d += std::string(what) + " " + std::to_string(k[0]) + "," + std::to_string(k[1]) + "-" +
                            std::to_string(k[2]) + "," + std::to_string(k[3]) + " x" + std::to_string(n - m) + "\n";
        }
    };
    list(got, want, "extra");
    list(want, got, "missing");
    return d;
}

class MultiAreaAgainstClipper : public AreaOutScanTest {
protected:
    void Rounds(bool touching, int rounds);
};

TEST_F(MultiAreaAgainstClipper, VisibleBoundariesAreTheUnionsOutlines) { Rounds(false, 30); }

// Zero-width gaps: shapes side by side along whole or partial edges merge into one outline.
TEST_F(MultiAreaAgainstClipper, TouchingShapesHaveTheUnionsOutline) { Rounds(true, 300); }

void MultiAreaAgainstClipper::Rounds(bool touching, int rounds)
{
    std::mt19937 rng(touching ? 133 : 2027);
    for (int round = 0; round < rounds; ++round) {
        area.ClearLists();
        ClipperLib::Paths shapes;
        const int n = 2 + round % 7;
        for (int k = 0; k < n; ++k) {
            const std::vector<SYS_Point> s = RandomShape(rng, (round + k) % 3 == 0, touching);
            std::vector<DbCorner> corners(s.begin(), s.end());
            area.AddGeomInt(DbPoly(corners), 1);
            ClipperLib::Path path;
            for (const SYS_Point& p : s) path.push_back({p.x, p.y});
            shapes.push_back(path);
        }
        ClipperLib::Clipper clip;
        clip.AddPaths(shapes, ClipperLib::ptSubject, true);
        ClipperLib::Paths unionPaths;
        clip.Execute(ClipperLib::ctUnion, unionPaths, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        // Clipper may leave a slit of no width (an outline running along a hole's edge both
        // ways); the steps of its two runs cancel, so that touching areas stay one.
        Steps forward, backward;
        for (const auto& path : unionPaths)
            for (size_t i = 0; i < path.size(); ++i) {
                const SYS_Point a(int32_t(path[i].X), int32_t(path[i].Y));
                const SYS_Point b(int32_t(path[(i + 1) % path.size()].X), int32_t(path[(i + 1) % path.size()].Y));
                const bool up = b.x > a.x || (b.x == a.x && b.y > a.y);
                ASSERT_TRUE(AddSteps(up ? forward : backward, a, b));
            }
        Steps expected;
        for (const auto& [k, n] : forward)
            if (n != backward[k]) expected[k] = std::abs(n - backward[k]);
        for (const auto& [k, n] : backward)
            if (!forward.count(k)) expected[k] = n;

        area.SetChkFunc(AreaData::SetVisible);
        ASSERT_GT(area.Init(), 0);
        area.CalculateMultiArea();
        Steps written;
        for (DBD_GeomHdr* g = out.geomList; g; g = SasNextInList(g)) {
            ASSERT_EQ(g->GetPointCount(), 2);
            ASSERT_TRUE(AddSteps(written, SYS_Point(g->GetPoint(0)->x, g->GetPoint(0)->y),
                                 SYS_Point(g->GetPoint(1)->x, g->GetPoint(1)->y)))
                << g->GetPoint(0)->x << "," << g->GetPoint(0)->y << " " << g->GetPoint(1)->x << "," << g->GetPoint(1)->y;
        }
        EXPECT_EQ(Difference(written, expected), "") << "round " << round;
        EXPECT_EQ(CheckScanOrder(out), 0);
    }
}

} // namespace
