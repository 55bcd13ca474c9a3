// The three-operand area builder against Clipper (test-only oracle): random triangles of the first,
// second and third operand and lines of no operand, at arbitrary points. Each chain's flags name
// the region above and the one below it (the second; the third outside the second; the first
// outside both; or none); the chains then bound each region, and its area, summed from them, must
// be Clipper's. A piece given the wrong flags, or a boundary left out, moves an area by far more
// than the engine's rounding of crossings and the 5 units within which chains are straightened.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "geodra/sas_area_db_support.h"

namespace {

using Shape = std::vector<SYS_Point>;
using Shapes = std::vector<Shape>;

enum Region { kNone, kFirst, kThird, kSecond, kRegions };

// Region above and below a chain by its flags, for input in general position (no two operands'
// edges along one line) with positive senses and no extra codes.
struct Sides {
    uint32_t flags;
    Region above, below;
};
const Sides kSides[] = {
    {0x18000002, kSecond, kThird}, {0x8200002, kSecond, kFirst}, {0x9000002, kSecond, kNone},
    {0x24000002, kThird, kSecond}, {0x4400002, kFirst, kSecond}, {0x6000002, kNone, kSecond},
    {0x20200002, kThird, kFirst},  {0x21000002, kThird, kNone},  {0x10400002, kFirst, kThird},
    {0x12000002, kNone, kThird},   {0x1400002, kFirst, kNone},   {0x2200002, kNone, kFirst},
    {0x30000002, kThird, kThird},  {0x600002, kFirst, kFirst},   {0x3000002, kNone, kNone},
};

Shape RandomTriangle(std::mt19937& rng)
{
    std::uniform_int_distribution<int32_t> at(0, 100000), off(-30000, 30000);
    const SYS_Point c(at(rng), at(rng));
    Shape t;
    for (int k = 0; k < 3; ++k) t.push_back(SYS_Point(c.x + off(rng), c.y + off(rng)));
    const int64_t turn = (int64_t(t[1].x) - t[0].x) * (int64_t(t[2].y) - t[0].y) -
                         (int64_t(t[1].y) - t[0].y) * (int64_t(t[2].x) - t[0].x);
    if (turn < 0) std::swap(t[1], t[2]);
    if (turn == 0) t.clear();
    return t;
}

ClipperLib::Paths PathsOf(const Shapes& shapes)
{
    ClipperLib::Paths out;
    for (const Shape& s : shapes) {
        ClipperLib::Path path;
        for (const SYS_Point& q : s) path.push_back({q.x, q.y});
        out.push_back(path);
    }
    return out;
}

// The area of the first set less the union of the others (nothing taken off: the union itself).
double ClipperLess(const Shapes& from, const std::vector<const Shapes*>& less)
{
    ClipperLib::Clipper clip;
    clip.AddPaths(PathsOf(from), ClipperLib::ptSubject, true);
    for (const Shapes* s : less) clip.AddPaths(PathsOf(*s), ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clip.Execute(less.empty() ? ClipperLib::ctUnion : ClipperLib::ctDifference, out, ClipperLib::pftNonZero,
                 ClipperLib::pftNonZero);
    double area = 0;
    for (const auto& p : out) area += ClipperLib::Area(p);
    return area;
}

class SwAgainstClipper : public AreaDbTest {
protected:
    void Load(const Shape& s, uint32_t marks, bool closed)
    {
        std::vector<DbCorner> cs(s.begin(), s.end());
        DB_Poly* p = DbPoly(cs, closed, closed);
        p->data->dataFlags = (p->data->dataFlags & SasAreaLists::kMarkMask) | marks;
        LoadSweepItems(p, 1);
    }
    // The regions' areas from the chains (index by Region), and the chains' whole length.
    void RegionAreas(double areas[kRegions], double& length)
    {
        length = 0;
        for (DBD_GeomHdr* g : receiver.TakeWritten()) {
            const SasGeom chain = SasGeomOf(g);
            double underneath = 0; // the integral of y over x along the chain
            for (size_t i = 0; i + 1 < chain.corners.size(); ++i) {
                const SYS_Point p = chain.corners[i].p, q = chain.corners[i + 1].p;
                ASSERT_EQ(chain.corners[i].radius, 0);
                ASSERT_TRUE(q.x > p.x || (q.x == p.x && q.y > p.y)) << "a chain that runs back";
                underneath += (double(q.x) - p.x) * (double(p.y) + q.y) / 2;
                length += std::hypot(double(q.x) - p.x, double(q.y) - p.y);
            }
            const uint32_t flags = g->data->dataFlags & 0xFFF00003u;
            const Sides* sides = nullptr;
            for (const Sides& s : kSides)
                if (s.flags == flags) sides = &s;
            ASSERT_NE(sides, nullptr) << std::hex << flags;
            areas[sides->below] += underneath, areas[sides->above] -= underneath;
        }
    }

    SAS_Scan scan;
    AreaData receiver;
};

TEST_F(SwAgainstClipper, TheChainsBoundEachRegionOfTheMap)
{
    std::mt19937 rng(515);
    std::uniform_int_distribution<int32_t> at(-10000, 110000);
    for (int round = 0; round < 20; ++round) {
        Shapes of[3]; // first, second, third
        const uint32_t marks[3] = {SasAreaLists::kFirstPos, SasAreaLists::kSecondPos, SasAreaLists::kThirdPos};
        for (int k = 0; k < 24; ++k) {
            const int op = k % 3;
            Shape t = RandomTriangle(rng);
            if (t.empty()) continue;
            Load(t, marks[op], true);
            of[op].push_back(t);
        }
        for (int k = 0; k < 4; ++k) Load({SYS_Point(at(rng), at(rng)), SYS_Point(at(rng), at(rng))}, 0, false);
        SAS_Globals::Get().proc->InitProc(&scan, 0);
        SAS_Globals::Get().proc->receiver = &receiver;
        ASSERT_EQ(SAS_Globals::Get().proc->BuildSWAreas(), 1);
        double areas[kRegions] = {0, 0, 0, 0}, length = 0;
        RegionAreas(areas, length);
        if (HasFatalFailure()) return;
        // A band of one unit along every chain: crossings are rounded to whole units.
        const double tolerance = length;
        const double second = ClipperLess(of[1], {}), third = ClipperLess(of[2], {&of[1]});
        const double first = ClipperLess(of[0], {&of[1], &of[2]});
        EXPECT_NEAR(areas[kSecond], second, tolerance) << "round " << round;
        EXPECT_NEAR(areas[kThird], third, tolerance) << "round " << round;
        EXPECT_NEAR(areas[kFirst], first, tolerance) << "round " << round;
        // Outside everything: the boundary of an unbounded region sums to minus all the rest.
        EXPECT_NEAR(areas[kNone], -(first + second + third), tolerance) << "round " << round;
        EXPECT_GT(first * second * third, 0) << "round " << round;
    }
}

} // namespace
