// The two-operand area builder: every stretch of the union's outline carries the flags of the
// operands whose edges it runs along, where the outline runs straight on from one operand's edge
// into the other's as well as where it turns.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "sas_build_support.h"

namespace {

struct TwoOpCase {
    const char* name;
    std::vector<GridShape> shapes;
    std::vector<std::string> chains;
};

void PrintTo(const TwoOpCase& c, std::ostream* os) { *os << c.name; }

class TwoOpCases : public AreaBuildTest, public ::testing::WithParamInterface<TwoOpCase> {
protected:
    TwoOpCases() { builder = &UPD_Proc::BuildAreas; }
};

TEST_P(TwoOpCases, EachStretchHasTheFlagsOfItsOwnOperands)
{
    EXPECT_EQ(Build(GetParam().shapes), GetParam().chains);
}

// Flags: 0x1400002 / 0x2200002 the first's edge with the area above / below; 0x9000002 / 0x6000002
// the second's; 0x8200002 both with the first's coverage above. Where the area lies below both,
// there is no first coverage above and the piece is the second's alone.
const TwoOpCase kTwoOpCases[] = {
    // The first's lower side runs on into the second's, the two lying on each other in between.
    {"FirstRunsStraightOnIntoSecond", {{0, 0, 4, 4, kF}, {2, 0, 6, 4, kS}},
     {"0,0 0,4 2,4 2200002", "0,0 2,0 1400002", "2,0 4,0 8200002", "2,4 6,4 6000002", "4,0 6,0 6,4 9000002"}},
    {"SecondRunsStraightOnIntoFirst", {{0, 0, 4, 4, kS}, {2, 0, 6, 4, kF}},
     {"0,0 0,4 4,4 6000002", "0,0 2,0 9000002", "2,0 4,0 8200002", "4,0 6,0 6,4 1400002", "4,4 6,4 2200002"}},
    // The second lies along the first's lower side and on the lower halves of its upright ones.
    {"CollinearOverlapOfBoth", {{0, 0, 4, 4, kF}, {0, 0, 4, 2, kS}},
     {"0,0 0,2 6000002", "0,0 4,0 4,2 8200002", "0,2 0,4 4,4 2200002", "4,2 4,4 1400002"}},
    // Edges of one operand that run on into each other stay one chain.
    {"OneOperandRunsStraightOn", {{0, 0, 2, 2, kF}, {2, 0, 4, 2, kF}},
     {"0,0 0,2 4,2 2200002", "0,0 4,0 4,2 1400002"}},
    // The outline turns from one operand's edge into the other's.
    {"ACornerWhereTheyMeet", {{0, 0, 4, 4, kF}, {2, 2, 6, 6, kS}},
     {"0,0 0,4 2,4 2200002", "0,0 4,0 4,2 1400002", "2,4 2,6 6,6 6000002", "4,2 6,2 6,6 9000002"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, TwoOpCases, ::testing::ValuesIn(kTwoOpCases),
                         [](const ::testing::TestParamInfo<TwoOpCase>& info) { return std::string(info.param.name); });

// Two quarter discs of one circle, the first's on the right, the second's on the left: the
// outline's arc runs round from the one into the other and is cut where they meet.
TEST_F(AreaBuildTest, AnArcRunsRoundFromOneOperandIntoTheOther)
{
    builder = &UPD_Proc::BuildAreas;
    const uint32_t marks[2] = {kF, kS};
    const SYS_Point ends[2][2] = {{{1000, 0}, {0, 1000}}, {{0, 1000}, {-1000, 0}}};
    for (int k = 0; k < 2; ++k) {
        DB_Poly* quarter = DbPoly({{{0, 0}}, {ends[k][0], {0, 0}, 1000}, {ends[k][1]}});
        quarter->data->dataFlags = (quarter->data->dataFlags & SasAreaLists::kMarkMask) | marks[k];
        LoadSweepItems(quarter, 1);
    }
    EXPECT_EQ(Run(0, 0, 0), (std::vector<std::string>{"-10,0 0,0 9000002", "-10,0a 0,10 6000002", "0,0 10,0 1400002",
                                                       "0,10a 10,0 2200002"}));
}

// Random rectangles of both operands on a small grid against a count of coverage cell by cell:
// every unit of the union's outline (and of the lines where the coverage passes 0) is written once, with the flags of the operands whose edges it
// runs along and of the first's coverage on its side of the union.
TEST_F(AreaBuildTest, TheOutlineAgreesWithACountOfCoverageCellByCell)
{
    constexpr int kSize = 6;
    builder = &UPD_Proc::BuildAreas;
    std::mt19937 rng(20261219);
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    const uint32_t kinds[] = {kF, kFn, kS, kSn};
    int units = 0;
    for (int round = 0; round < 300; ++round) {
        int cover[2][kSize + 2][kSize + 2] = {};
        std::vector<GridShape> shapes;
        for (int k = 1 + pick(5); k > 0; --k) {
            GridShape s{pick(kSize), pick(kSize), 0, 0, kinds[pick(4)]};
            s.x1 = s.x0 + 1 + pick(kSize - s.x0), s.y1 = s.y0 + 1 + pick(kSize - s.y0);
            const int op = (s.marks & (kS | kSn)) ? 1 : 0, side = (s.marks & (kF | kS)) ? 1 : -1;
            for (int i = s.x0; i < s.x1; ++i)
                for (int j = s.y0; j < s.y1; ++j) cover[op][i + 1][j + 1] += side;
            shapes.push_back(s);
        }
        std::map<std::string, uint32_t> expected;
        auto unit = [&](int x, int y, bool vertical, int ai, int aj, int bi, int bj) {
            const int a = cover[0][ai + 1][aj + 1], c = cover[1][ai + 1][aj + 1];
            const int a2 = cover[0][bi + 1][bj + 1], c2 = cover[1][bi + 1][bj + 1];
            // A unit bounds the union, or parts coverage of one sign from the other where the
            // other operand's is 0 on both sides (the coverage passes 0 across it).
            const bool passes = (a * a2 < 0 && c == 0 && c2 == 0) || (c * c2 < 0 && a == 0 && a2 == 0);
            if ((a != 0 || c != 0) == (a2 != 0 || c2 != 0) && !passes) return;
            SAS_Seg up;
            up.step1 = int16_t(a - a2), up.step2 = int16_t(c - c2), up.sum1 = int16_t(a), up.sum2 = int16_t(c);
            expected[GridUnitKey(x, y, vertical)] = SasAreaLists::ChainFlags(up, 0);
        };
        for (int x = 0; x <= kSize; ++x)
            for (int y = 0; y <= kSize; ++y) {
                if (x < kSize) unit(x, y, false, x, y, x, y - 1);
                if (y < kSize) unit(x, y, true, x - 1, y, x, y);
            }
        for (const GridShape& s : shapes) LoadSweepItems(Make(s), 1);
        Sweep(0, 0, 0);
        EXPECT_EQ(WrittenUnits(), expected) << "round " << round;
        units += int(expected.size());
        if (HasFailure()) break;
    }
    EXPECT_GT(units, 3000);
}

} // namespace
