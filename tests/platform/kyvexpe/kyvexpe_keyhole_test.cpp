// The enclosed area of outlines that reach their holes through cut-ins, as CAD tools write zones:
// the result is the outer loop less its holes, the same polygons that subtracting the holes from
// the outer loop gives; outlines whose loops overlap or leave the outer loop keep their winding
// rule.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/kyvexpe/kpe_test_util.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

using kpetest::Ring;

struct Square {
    int32_t x, y, side;
};

// The square's corners clockwise from its lower left corner (a hole's sense).
Ring holeRing(const Square& s)
{
    return {{s.x, s.y}, {s.x, s.y + s.side}, {s.x + s.side, s.y + s.side}, {s.x + s.side, s.y}};
}

// One chain: the outer loop, with a cut from its vertex k to hole k, around the hole and back.
PEGeom cutInChain(const Ring& outer, const std::vector<Square>& holes)
{
    PEGeom line = KyvexPE_NewPELine();
    for (size_t k = 0; k < outer.size(); ++k) {
        KyvexPE_AddVtx(line, outer[k].x, outer[k].y);
        if (k >= holes.size())
            continue;
        Ring hole = holeRing(holes[k]);
        for (const cs_POINTREC& p : hole)
            KyvexPE_AddVtx(line, p.x, p.y);
        KyvexPE_AddVtx(line, hole[0].x, hole[0].y);
        KyvexPE_AddVtx(line, outer[k].x, outer[k].y);
    }
    return line;
}

// The outer loop less the holes, by the general boolean.
PEGeom subtracted(const Ring& outer, const std::vector<Square>& holes)
{
    PEGeom a = kpetest::ringGeom(outer, true);
    PEGeom b = KyvexPE_NewPEList();
    for (const Square& s : holes)
        KyvexPE_AddGeom(b, kpetest::ringGeom(holeRing(s), true));
    PEGeom r = KyvexPE_Subtract(a, b);
    KyvexPE_DeleteGeom(a);
    KyvexPE_DeleteGeom(b);
    return r;
}

// A star-shaped outer loop about the centre of a 1,000,000-unit square, counter-clockwise, with
// collinear points on some of its edges (the cuts of real zones start anywhere on the outline).
Ring randomOuter(std::mt19937& rng)
{
    std::uniform_int_distribution<int> count(8, 40);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = count(rng);
    Ring ring;
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.5) * 2 * M_PI / n;
        const double r = 420000 + 60000 * unit(rng);
        ring.push_back({500000 + int32_t(std::lround(r * std::cos(a))), 500000 + int32_t(std::lround(r * std::sin(a)))});
        if (i % 3 == 0) {
            const double b = (i + 1.0) * 2 * M_PI / n;
            ring.push_back({500000 + int32_t(std::lround(r * std::cos(b))), 500000 + int32_t(std::lround(r * std::sin(b)))});
        }
    }
    return ring;
}

// Holes on a grid inside the inner circle of the outer loop, apart from one another.
std::vector<Square> randomHoles(std::mt19937& rng, size_t count)
{
    std::uniform_int_distribution<int> cell(0, 8), jitter(0, 20000), side(5000, 39000);
    std::vector<Square> holes;
    std::vector<bool> used(81, false);
    while (holes.size() < count) {
        const int cx = cell(rng), cy = cell(rng);
        if (used[cx * 9 + cy])
            continue;
        used[cx * 9 + cy] = true;
        holes.push_back({230000 + cx * 60000 + jitter(rng), 230000 + cy * 60000 + jitter(rng), side(rng)});
    }
    return holes;
}

TEST(KyvexPEKeyhole, CutInZonesGiveTheOuterLoopLessItsHoles)
{
    std::mt19937 rng(20261219);
    for (int round = 0; round < 300; ++round) {
        Ring outer = randomOuter(rng);
        std::vector<Square> holes = randomHoles(rng, std::min<size_t>(outer.size(), 1 + round % 12));
        PEGeom chain = cutInChain(outer, holes);
        PEGeom got = KyvexPE_EnclosedArea(chain);
        PEGeom want = subtracted(outer, holes);
        EXPECT_EQ(kpetest::dump(got), kpetest::dump(want)) << "round " << round;
        EXPECT_TRUE(kpetest::resultOriented(got));
        KyvexPE_DeleteGeom(got);
        KyvexPE_DeleteGeom(want);
        KyvexPE_DeleteGeom(chain);
    }
}

// A zone as large as real copper pours: a fine outer loop of thousands of edges and a hole in
// every cell of the grid, each placed against the outer loop and the holes near it.
TEST(KyvexPEKeyhole, LargeZonesWithManyHolesGiveTheOuterLoopLessItsHoles)
{
    std::mt19937 rng(20261229);
    for (int round = 0; round < 3; ++round) {
        Ring outer;
        const int n = 3000 + 1000 * round;
        for (int i = 0; i < n; ++i) {
            const double a = i * 2 * M_PI / n;
            outer.push_back({500000 + int32_t(std::lround(470000 * std::cos(a))),
                             500000 + int32_t(std::lround(470000 * std::sin(a)))});
        }
        std::vector<Square> holes = randomHoles(rng, 81);
        PEGeom chain = cutInChain(outer, holes);
        PEGeom got = KyvexPE_EnclosedArea(chain);
        PEGeom want = subtracted(outer, holes);
        EXPECT_EQ(kpetest::dump(got), kpetest::dump(want)) << "round " << round;
        KyvexPE_DeleteGeom(got);
        KyvexPE_DeleteGeom(want);
        KyvexPE_DeleteGeom(chain);
    }
}

struct WindingCase {
    const char* fault;
    std::vector<Square> holes;
    double area2; // twice the enclosed area of the 100 x 100 square with these holes cut in
};

void PrintTo(const WindingCase& c, std::ostream* os) { *os << c.fault; }

// Loops that are no outer loop with apart holes inside it keep the winding rule: where two holes
// overlap the winding is -1, and a hole's part outside the square is -1 too, so both are filled.
const WindingCase kWindingCases[] = {
    {"two apart holes", {{10, 10, 20}, {60, 60, 20}}, 2 * (10000 - 800)},
    {"overlapping holes fill their overlap", {{10, 10, 40}, {30, 30, 40}}, 2 * (10000 - 2400)},
    {"a hole out over the edge fills its outside part", {{90, 40, 20}}, 2 * 10000},
    {"a hole in a hole is filled again", {{10, 10, 60}, {30, 30, 10}}, 2 * (10000 - 3600 + 100)},
    {"holes touching at a corner", {{10, 10, 20}, {30, 30, 20}}, 2 * (10000 - 800)},
};

class KeyholeWinding : public ::testing::TestWithParam<WindingCase> {};

TEST_P(KeyholeWinding, AreaFollowsTheWindingRule)
{
    const WindingCase& c = GetParam();
    // At the origin and far from it: the indexes of the edges count from the outline's corner.
    for (const cs_POINTREC at : {cs_POINTREC{0, 0}, cs_POINTREC{500000, 700000}}) {
        Ring outer;
        for (int32_t k = 0; k < 10; ++k)
            outer.push_back({at.x + k * 10, at.y});
        for (cs_POINTREC p : {cs_POINTREC{100, 0}, {100, 100}, {0, 100}})
            outer.push_back({at.x + p.x, at.y + p.y});
        std::vector<Square> holes = c.holes;
        for (Square& s : holes)
            s = {s.x + at.x, s.y + at.y, s.side};
        PEGeom chain = cutInChain(outer, holes);
        PEGeom got = KyvexPE_EnclosedArea(chain);
        EXPECT_EQ(kpetest::area2(got), c.area2) << "at " << at.x << ", " << at.y;
        EXPECT_TRUE(kpetest::resultOriented(got));
        KyvexPE_DeleteGeom(got);
        KyvexPE_DeleteGeom(chain);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyholeWinding, ::testing::ValuesIn(kWindingCases));

} // namespace
