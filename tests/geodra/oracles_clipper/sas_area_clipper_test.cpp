// The area calculator against Clipper (test-only oracle): unite, intersect, subtract and
// exclusive-or of random integer polygon sets, with the result's form checked independently of
// either engine. Rectangles and 45-degree shapes on even units cross only at whole units, so there
// the areas agree within one square unit per input corner. General polygons cross between units
// and each engine rounds its own way: there the figure to meet is Clipper's on the input scaled by
// 1,024 (near the exact area), within what moving each of our rounded crossings by up to 0.71
// units can change (0.71 x the longest edge, twice, per crossing).
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geodra/sas/sas_area.h"
#include "geodra/sas_area_check.h"

namespace {

enum class Family { kRectangles, k45, kGeneral, kMixed };

std::vector<SYS_Point> Shape(std::mt19937& rng, Family family, int span)
{
    std::uniform_int_distribution<int> at(0, span), size(2, span / 8), k(0, 3);
    int x = at(rng), y = at(rng), w = size(rng), h = size(rng);
    if (family == Family::kMixed) family = Family(k(rng) % 2);
    if (family == Family::k45) x &= ~1, y &= ~1, w &= ~1, h &= ~1;
    switch (family) {
    case Family::kRectangles:
        return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    case Family::k45: {
        int c = std::min(w, h) / 3 & ~1;
        return {{x + c, y}, {x + w - c, y}, {x + w, y + c}, {x + w, y + h - c},
                {x + w - c, y + h}, {x + c, y + h}, {x, y + h - c}, {x, y + c}};
    }
    default: {
        // Any corners in a box: crossing itself, either direction.
        std::uniform_int_distribution<int> n(3, 9), dx(0, w), dy(0, h);
        std::vector<SYS_Point> pts;
        for (int i = n(rng); i > 0; --i) pts.push_back({x + dx(rng), y + dy(rng)});
        return pts;
    }
    }
}

SasGeom ToGeom(const std::vector<SYS_Point>& pts)
{
    SasGeom g;
    for (const SYS_Point& p : pts) g.corners.push_back({p, {}, 0, false});
    return g;
}

ClipperLib::Path ToPath(const std::vector<SYS_Point>& pts, int64_t scale)
{
    ClipperLib::Path path;
    for (const SYS_Point& p : pts) path.push_back({p.x * scale, p.y * scale});
    return path;
}

constexpr int64_t kFine = 1024;

struct OracleRun {
    double ours = 0, clipper = 0, fine = 0; // fine: Clipper's on the scaled input, scaled back
    size_t corners = 0;
    int64_t crossings = 0;
    double longest = 0;
};

double Longest(const std::vector<std::vector<SYS_Point>>& polys)
{
    double l = 0;
    for (const auto& p : polys)
        for (size_t i = 0; i < p.size(); ++i)
            l = std::max(l, std::hypot(double(p[i].x) - p[(i + 1) % p.size()].x, double(p[i].y) - p[(i + 1) % p.size()].y));
    return l;
}

double ClipperArea(int op, const std::vector<std::vector<SYS_Point>>& a, const std::vector<std::vector<SYS_Point>>& b,
                   int64_t scale)
{
    static const ClipperLib::ClipType kTypes[] = {ClipperLib::ctUnion, ClipperLib::ctIntersection,
                                                  ClipperLib::ctDifference, ClipperLib::ctXor};
    ClipperLib::Clipper clip;
    for (const auto& p : a) clip.AddPath(ToPath(p, scale), ClipperLib::ptSubject, true);
    for (const auto& p : b) clip.AddPath(ToPath(p, scale), ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clip.Execute(kTypes[op], out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    for (const auto& p : out) area += ClipperLib::Area(p);
    return area / double(scale * scale);
}

OracleRun Compare(int op, const std::vector<std::vector<SYS_Point>>& a, const std::vector<std::vector<SYS_Point>>& b,
                  bool fine, std::string& form)
{
    OracleRun run;
    AreaData area;
    area.SetFillRule(AreaData::kNonZero);
    for (const auto& p : a) area.AddPolygon(ToGeom(p));
    area.SetInput(1);
    for (const auto& p : b) area.AddPolygon(ToGeom(p));
    for (const auto& p : a) run.corners += p.size();
    for (const auto& p : b) run.corners += p.size();
    int ok = op == 0 ? area.UniteArea() : op == 1 ? area.CrossArea() : op == 2 ? area.SubtrArea() : area.CalculateAreas();
    EXPECT_EQ(ok, 1) << "unresolved " << area.Stats().unresolved << " open " << area.Stats().open;
    for (const SasGeom& g : area.Result()) run.ours += SasDoubleArea(g) / 2.0;
    run.crossings = area.Stats().crossings;
    run.longest = std::max(Longest(a), Longest(b));
    run.clipper = ClipperArea(op, a, b, 1);
    if (fine) run.fine = ClipperArea(op, a, b, kFine);
    form = SasCheckResult(area.Result());
    return run;
}

class AreaAgainstClipper : public ::testing::TestWithParam<Family> {};

TEST_P(AreaAgainstClipper, AreasAgreeAndResultsAreWellFormed)
{
    std::mt19937 rng(5100 + int(GetParam()));
    // 10,000 polygons per operation over the four families: five sets of 250 against 250 each.
    for (int set = 0; set < 5; ++set) {
        std::vector<std::vector<SYS_Point>> a, b;
        for (int i = 0; i < 500; ++i) (i % 2 ? b : a).push_back(Shape(rng, GetParam(), 200'000));
        for (int op = 0; op < 4; ++op) {
            std::string form;
            bool general = GetParam() == Family::kGeneral;
            OracleRun r = Compare(op, a, b, general, form);
            if (!general) {
                EXPECT_LE(std::fabs(r.ours - r.clipper), double(r.corners))
                    << "set " << set << " op " << op << ": ours " << r.ours << ", Clipper " << r.clipper;
            } else {
                double bound = double(r.corners) + 2 * 0.71 * r.longest * double(r.crossings);
                EXPECT_LE(std::fabs(r.ours - r.fine), bound)
                    << "set " << set << " op " << op << ": ours " << r.ours << ", Clipper x1024 " << r.fine;
            }
            EXPECT_EQ(form, "") << "set " << set << " op " << op;
        }
    }
}

std::string FamilyName(const ::testing::TestParamInfo<Family>& info)
{
    static const char* const kNames[] = {"Rectangles", "Octagons45", "General", "Mixed"};
    return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Families, AreaAgainstClipper,
                         ::testing::Values(Family::kRectangles, Family::k45, Family::kGeneral, Family::kMixed),
                         FamilyName);

} // namespace
