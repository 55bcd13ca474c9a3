// The area calculator over database geometry against Clipper (test-only oracle): random sets of
// rectangles and 45-degree shapes as temporary polygons, through the calling order the checks
// use (bases by SetInput, AddPolygon, the operation, the result list), for union, intersection,
// subtraction and exclusive-or. These shapes cross only at whole units, so the areas agree within
// one square unit per input corner; every result list is checked for its form.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "geodra/sas_area_db_support.h"

namespace {

// Corners on a grid of kGrid units (even multiples), so that no two edges run closer than the
// 5 units within which results are straightened, and 45-degree edges cross at whole units.
constexpr int kGrid = 500;

std::vector<SYS_Point> RandomShape(std::mt19937& rng, bool octagon, int span)
{
    std::uniform_int_distribution<int> at(0, span), size(3, span / 8);
    const int x = 2 * kGrid * at(rng), y = 2 * kGrid * at(rng), w = 2 * kGrid * size(rng), h = 2 * kGrid * size(rng);
    if (!octagon) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const int c = 2 * kGrid * std::max(std::min(w, h) / (6 * kGrid), 1);
    return {{x + c, y}, {x + w - c, y}, {x + w, y + c}, {x + w, y + h - c},
            {x + w - c, y + h}, {x + c, y + h}, {x, y + h - c}, {x, y + c}};
}

double ClipperArea(int op, const std::vector<std::vector<SYS_Point>>& a, const std::vector<std::vector<SYS_Point>>& b)
{
    static const ClipperLib::ClipType kTypes[] = {ClipperLib::ctUnion, ClipperLib::ctIntersection,
                                                  ClipperLib::ctDifference, ClipperLib::ctXor};
    ClipperLib::Clipper clip;
    for (const auto& p : a) {
        ClipperLib::Path path;
        for (const SYS_Point& q : p) path.push_back({q.x, q.y});
        clip.AddPath(path, ClipperLib::ptSubject, true);
    }
    for (const auto& p : b) {
        ClipperLib::Path path;
        for (const SYS_Point& q : p) path.push_back({q.x, q.y});
        clip.AddPath(path, ClipperLib::ptClip, true);
    }
    ClipperLib::Paths out;
    clip.Execute(kTypes[op], out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    for (const auto& p : out) area += ClipperLib::Area(p);
    return area;
}

class AreaDbAgainstClipper : public AreaDbTest, public ::testing::WithParamInterface<int> {};

TEST_P(AreaDbAgainstClipper, AreasAgreeAndResultListsAreWellFormed)
{
    const int op = GetParam();
    std::mt19937 rng(4711 + op);
    for (int round = 0; round < 4; ++round) {
        std::vector<std::vector<SYS_Point>> a, b;
        size_t corners = 0;
        for (int k = 0; k < 600; ++k) {
            (k % 2 ? b : a).push_back(RandomShape(rng, k % 3 == 0, 400));
            corners += (k % 2 ? b : a).back().size();
        }
        AreaData area;
        auto add = [&](const std::vector<SYS_Point>& pts) {
            std::vector<DbCorner> cs(pts.begin(), pts.end());
            area.AddPolygon(DbPoly(cs), 0, 0, 0);
        };
        area.SetInput(1, 1, 1);
        area.SetInput(0, 0, 1);
        for (const auto& p : a) add(p);
        if (op == 0) {
            for (const auto& p : b) add(p);
        } else {
            area.SetInput(1, 0, 1);
            for (const auto& p : b) add(p);
        }
        const int ok = op == 2 ? area.SubtrArea() : op == 3 ? area.CalculateAreas() : area.CrossArea();
        ASSERT_EQ(ok, 1);
        const double ours = DbListArea2(area.resultList) / 2.0;
        const double clipper = ClipperArea(op, a, b);
        EXPECT_NEAR(ours, clipper, double(corners)) << "round " << round;
        EXPECT_EQ(DbResultForm(area.resultList), "") << "round " << round;
        SasDeleteList(area.resultList);
        area.resultList = nullptr;
        area.ClearLists();
    }
}

std::string OperationName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const kNames[] = {"Union", "Intersection", "Subtraction", "ExclusiveOr"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Operations, AreaDbAgainstClipper, ::testing::Values(0, 1, 2, 3), OperationName);

} // namespace
