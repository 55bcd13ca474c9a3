// The three-operand area builder: which pieces its mark rule picks, the flags and the chains it
// hands to the receiver, its preconditions, and the whole map against a brute-force count of
// coverage on small integer grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "sas_build_support.h"

namespace {

using SwBuild = AreaBuildTest;

// One case per row of the mark rule (c, b, a: second, third and first coverage above a piece;
// primed below it; X the extra code set; t the piece's own third step); the others show up too.
struct SwCase {
    const char* name;
    std::vector<GridShape> shapes;
    int bases[3];
    std::vector<std::string> chains;
};

void PrintTo(const SwCase& c, std::ostream* os) { *os << c.name; }

class SwCases : public SwBuild, public ::testing::WithParamInterface<SwCase> {};

TEST_P(SwCases, MarkedPiecesAndTheirChains)
{
    const SwCase& c = GetParam();
    EXPECT_EQ(Build(c.shapes, c.bases[0], c.bases[1], c.bases[2]), c.chains);
}

const SwCase kSwCases[] = {
    // Second coverage above, none below: the square's lower and right sides; above nothing of it,
    // below it: the upper and left ones. One piece leaving each corner but the first and last
    // carries the chain on.
    {"SecondOverNothingAndNothingOverSecond", {{0, 0, 2, 2, kS}}, {0, 0, 0},
     {"0,0 0,2 2,2 6000002", "0,0 2,0 2,2 9000002"}},
    // Second coverage on both sides: nothing inside the square is marked, of whatever operand.
    {"SecondOnBothSides", {{0, 0, 4, 4, kS}, {1, 1, 3, 3, kF}, {1, 2, 3, 3, kT | kX}}, {0, 0, 0},
     {"0,0 0,4 4,4 6000002", "0,0 4,0 4,4 9000002"}},
    // No second coverage above, the second below: marked whatever the third does above; the third
    // above the second's sides gives them its own flags. Two pieces leaving a point start two chains.
    {"NothingOfTheSecondAboveTheSecond", {{0, 0, 2, 2, kS}, {1, 1, 3, 3, kT}}, {0, 0, 0},
     {"0,0 0,2 1,2 6000002", "0,0 2,0 2,1 9000002", "1,2 1,3 3,3 12000002", "1,2 2,2 24000002",
      "2,1 2,2 18000002", "2,1 3,1 3,3 21000002"}},
    // Third coverage above, none below (the lower and right sides), and the other way round; where
    // the first lies above the third, the piece has both (flags of the third with the first above);
    // two chains arriving where one piece leaves end there.
    {"ThirdOverNothingAndFirstOverThird", {{0, 0, 2, 2, kT}, {0, 2, 2, 4, kF}}, {0, 0, 0},
     {"0,0 0,2 12000002", "0,0 2,0 2,2 21000002", "0,2 0,4 2,4 2200002", "0,2 2,2 10400002", "2,2 2,4 1400002"}},
    // Third coverage on both sides: only a piece with the extra code set (the mark bit) is marked.
    {"ThirdOnBothSidesWhenTheExtraCodeIsSet", {{0, 0, 6, 3, kT}, {1, 1, 2, 2, kF | kX}, {4, 1, 5, 2, kF}}, {0, 0, 0},
     {"0,0 0,3 6,3 12000002", "0,0 6,0 6,3 21000002", "1,1 1,2 2,2 2300002", "1,1 2,1 2,2 1500002"}},
    // The third's base covers everything: the outline of more third coverage is not marked, the
    // negative third's is (its extra code counts 4).
    {"ThirdOnBothSidesByItsBaseAndANegativeThird", {{0, 0, 4, 4, kT}, {1, 1, 3, 3, kTn}}, {0, 0, 1},
     {"1,1 1,3 3,3 31000002", "1,1 3,1 3,3 12000002"}},
    // First coverage on both sides, outside the second and third: marked when the extra code is set.
    {"FirstOnBothSidesWhenTheExtraCodeIsSet", {{0, 0, 6, 3, kF}, {1, 1, 2, 2, kF | kX}, {4, 1, 5, 2, kF}}, {0, 0, 0},
     {"0,0 0,3 6,3 2200002", "0,0 6,0 6,3 1400002", "1,1 1,2 2,2 2300002", "1,1 2,1 2,2 1500002"}},
    // Otherwise marked unless the piece is the third operand's: the first's outline and a line of
    // no operand are, a negative third outside the others is not (its extra code set or not).
    {"OtherwiseUnlessOfTheThird", {{0, 0, 2, 2, kTn}, {3, 0, 5, 2, kF}, {0, 3, 5, 3, kLine}}, {0, 0, 0},
     {"0,3 5,3 3000002", "3,0 3,2 5,2 2200002", "3,0 5,0 5,2 1400002"}},
    // The centre mark alone does not set the extra code, but its bit is in the flags.
    {"TheCentreMarkGoesIntoTheFlags", {{0, 0, 4, 4, kT}, {1, 1, 2, 2, kF | kC}}, {0, 0, 0},
     {"0,0 0,4 4,4 12000002", "0,0 4,0 4,4 21000002"}},
    {"TheCentreMarkOnTheFirstOutside", {{1, 1, 2, 2, kF | kC}}, {0, 0, 0},
     {"1,1 1,2 2,2 2A00002", "1,1 2,1 2,2 1C00002"}},
    // The second's negative sense with its base: a window where the second is 0, the third inside.
    {"AWindowOfTheSecondOverItsBase", {{0, 0, 4, 4, kSn}, {1, 1, 3, 3, kT}}, {0, 1, 0},
     {"0,0 0,4 4,4 9000002", "0,0 4,0 4,4 6000002", "1,1 1,3 3,3 12000002", "1,1 3,1 3,3 21000002"}},
    // A line of no operand cuts what it crosses and is marked outside the third and the first; a
    // chain ends where two marked pieces arrive or leave.
    {"ALineCutsTheThirdAndTheFirst", {{0, 0, 4, 2, kT}, {5, 0, 7, 2, kF}, {-1, 1, 8, 1, kLine}}, {0, 0, 0},
     {"-1,1 0,1 3000002", "0,0 0,1 12000002", "0,0 4,0 4,1 21000002", "0,1 0,2 4,2 12000002", "4,1 4,2 21000002",
      "4,1 5,1 3000002", "5,0 5,1 2200002", "5,0 7,0 7,1 1400002", "5,1 5,2 7,2 2200002", "7,1 7,2 1400002",
      "7,1 8,1 3000002"}},
    // Coinciding pieces are one, their steps added: the side the third shares with the first
    // bounds the third; the first lying on the third is the third's outline with the first above.
    {"CoincidingPiecesOfTheThirdAndTheFirst", {{0, 0, 2, 2, kT}, {2, 0, 4, 2, kF}, {0, 3, 2, 5, kT}, {0, 3, 2, 5, kF}},
     {0, 0, 0},
     {"0,0 0,2 2,2 12000002", "0,0 2,0 21000002", "0,3 0,5 2,5 12000002", "0,3 2,3 2,5 20200002", "2,0 2,2 21000002",
      "2,0 4,0 4,2 1400002", "2,2 4,2 2200002"}},
    // Two of the third side by side: their common side has the third on both sides, marked only
    // where one of them carries the mark bit.
    {"TheThirdOnBothSidesOfACommonSide", {{0, 0, 2, 2, kT}, {2, 0, 4, 2, kT}, {0, 3, 2, 5, kT}, {2, 3, 4, 5, kT | kX}},
     {0, 0, 0},
     {"0,0 0,2 4,2 12000002", "0,0 4,0 4,2 21000002", "0,3 0,5 2,5 12000002", "0,3 2,3 21000002", "2,3 2,5 30100002",
      "2,3 4,3 4,5 21100002", "2,5 4,5 12100002"}},
    // A geometry with both the first's and the third's marks is the first's; the third's negative
    // bit still counts 4 in its extra code.
    {"TheFirstOutranksTheThird", {{0, 0, 2, 2, kF | kTn}}, {0, 0, 0},
     {"0,0 0,2 2,2 12200002", "0,0 2,0 2,2 11400002"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, SwCases, ::testing::ValuesIn(kSwCases),
                         [](const ::testing::TestParamInfo<SwCase>& info) { return std::string(info.param.name); });

TEST_F(SwBuild, NeedsInputScanAndReceiverAndChangesNothingWithout)
{
    UPD_Proc& proc = *SAS_Globals::Get().proc;
    EXPECT_EQ(proc.BuildSWAreas(), 0); // no input
    LoadSweepItems(Make({0, 0, 2, 2, kT}), 1);
    const size_t events = proc.input.size();
    ASSERT_GT(events, 0u);
    proc.InitProc(nullptr, 0);
    proc.receiver = &receiver;
    EXPECT_EQ(proc.BuildSWAreas(), 0); // no scan
    EXPECT_EQ(proc.input.size(), events);
    proc.InitProc(&scan, 0); // forgets the receiver
    EXPECT_EQ(proc.BuildSWAreas(), 0);
    EXPECT_EQ(proc.input.size(), events);
    EXPECT_EQ(proc.scan, &scan);
    EXPECT_TRUE(receiver.TakeWritten().empty());
    proc.receiver = &receiver;
    EXPECT_EQ(proc.BuildSWAreas(), 1);
    EXPECT_TRUE(proc.input.empty());
    EXPECT_EQ(proc.scan, nullptr);
    EXPECT_EQ(receiver.TakeWritten().size(), 2u);
}

// Degenerate input ends and leaves the map as it was: repeated corners, a polygon of one point
// twice, a line of no length, a spike folded back onto itself and a side run along twice.
TEST_F(SwBuild, DegenerateInputEndsAndChangesNothingOfTheMap)
{
    auto poly = [&](const std::vector<SYS_Point>& grid, uint32_t marks, bool close) {
        std::vector<DbCorner> cs;
        for (const SYS_Point& q : grid) cs.push_back({{q.x * kUnit, q.y * kUnit}});
        DB_Poly* p = DbPoly(cs, close, close);
        p->data->dataFlags = (p->data->dataFlags & SasAreaLists::kMarkMask) | marks;
        LoadSweepItems(p, 1);
    };
    poly({{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 2}, {0, 2}}, kT, true);
    poly({{1, 1}, {1, 1}}, kF, true);
    poly({{6, 6}, {6, 6}}, 0, false);
    poly({{0, 2}, {3, 2}, {1, 2}}, kF, true);
    poly({{4, 0}, {4, 2}, {4, 0}}, kS, false);
    EXPECT_EQ(Run(0, 0, 0), (std::vector<std::string>{"0,0 0,2 4,2 12000002", "0,0 4,0 4,2 21000002"}));
}

// Without third-operand geometry the calculator runs the two-operand builder, whose chains are
// as they were: the second's sides inside the first are no boundary of the union. With it, the map
// has those sides too (the second on one side only), and the count is reset.
TEST_F(SwBuild, UpdateAlg3ChoosesTheBuilderByTheThirdOperandsCount)
{
    const std::vector<std::string> twoOperands = {"0,0 0,4 4,4 2200002", "0,0 4,0 4,1 1400002", "4,1 6,1 6,3 9000002",
                                                  "4,3 4,4 1400002", "4,3 6,3 6000002"};
    std::vector<std::string> threeOperands = twoOperands;
    threeOperands.insert(threeOperands.end(), {"2,1 2,3 4,3 4400002", "2,1 4,1 8200002"});
    std::sort(threeOperands.begin(), threeOperands.end());
    for (int third : {0, 1}) {
        LoadSweepItems(Make({0, 0, 4, 4, kF}), 1);
        LoadSweepItems(Make({2, 1, 6, 3, kS}), 1);
        SAS_Globals::Get().proc->InitProc(&scan, 0);
        receiver.thirdCount = third;
        ASSERT_EQ(receiver.UpdateAlg3(), 1);
        EXPECT_EQ(receiver.thirdCount, 0);
        std::vector<std::string> out;
        for (DBD_GeomHdr* g : receiver.TakeWritten()) out.push_back(Text(g));
        std::sort(out.begin(), out.end());
        EXPECT_EQ(out, third ? threeOperands : twoOperands) << "third-operand count " << third;
    }
}

TEST_F(SwBuild, UpdateAlg3WithoutInputLeavesTheThirdOperandsCount)
{
    receiver.thirdCount = 1;
    EXPECT_EQ(receiver.UpdateAlg3(), 0);
    EXPECT_EQ(receiver.thirdCount, 1);
}

TEST_F(SwBuild, ArcsOfTheThirdComeBackAsArcsOfTheirCircle)
{
    DB_Circle* disc = DbCircle(0, 0, 1000);
    disc->data->dataFlags |= kT;
    LoadSweepItems(disc, 1);
    UPD_Proc& proc = *SAS_Globals::Get().proc;
    proc.InitProc(&scan, 0);
    proc.receiver = &receiver;
    ASSERT_EQ(proc.BuildSWAreas(), 1);
    std::multiset<uint32_t> flags;
    for (DBD_GeomHdr* g : receiver.TakeWritten()) {
        flags.insert(g->data->dataFlags & 0xFFF00003u);
        const SasGeom s = SasGeomOf(g);
        ASSERT_GE(s.corners.size(), 2u);
        EXPECT_EQ(s.corners.front().p, SYS_Point(-1000, 0));
        EXPECT_EQ(s.corners.back().p, SYS_Point(1000, 0));
        for (size_t i = 0; i + 1 < s.corners.size(); ++i) {
            EXPECT_EQ(s.corners[i].centre, SYS_Point(0, 0));
            EXPECT_EQ(std::abs(s.corners[i].radius), 1000);
            EXPECT_LT(s.corners[i].p.x, s.corners[i + 1].p.x);
        }
    }
    EXPECT_EQ(flags, (std::multiset<uint32_t>{0x12000002u, 0x21000002u}));
}

// Through the calculator: geometry added with operand code +-2 makes Area3 map three operands.
TEST_F(SwBuild, Area3MapsTheThirdOperandInsideAWindowOfTheSecond)
{
    receiver.outScan = &scan;
    receiver.AddGeom(Make({0, 0, 4, 4, 0}), 0, -1, 0);
    receiver.AddGeom(Make({1, 1, 3, 3, 0}), 2, 0, 0);
    EXPECT_EQ(receiver.thirdCount, 1);
    ASSERT_GT(receiver.CalculateArea3(), 0);
    EXPECT_EQ(receiver.thirdCount, 0);
    EXPECT_EQ(receiver.firstList, nullptr);
    std::vector<std::string> chains;
    for (DBD_GeomHdr* g = scan.geomList; g; g = SasNextInList(g)) chains.push_back(Text(g));
    std::sort(chains.begin(), chains.end());
    EXPECT_EQ(chains, (std::vector<std::string>{"0,0 0,4 4,4 9000002", "0,0 4,0 4,4 6000002", "1,1 1,3 3,3 12000002",
                                                "1,1 3,1 3,3 21000002"}));
    receiver.ClearLists();
    receiver.outScan = nullptr;
}

// The map counted cell by cell on a small grid: every unit of an input edge is a piece, its
// coverage that of the cells on its two sides (above, or left of a vertical, and below), its extra
// code that of the geometry along it. Answers the marked units' flags by "x,y,h|v".
class GridMap {
public:
    static constexpr int kSize = 6;

    GridMap(const std::vector<GridShape>& shapes, const int bases[3]) : shapes_(shapes)
    {
        for (int op = 0; op < 3; ++op)
            for (int i = -1; i <= kSize; ++i)
                for (int j = -1; j <= kSize; ++j) cover_[op][i + 1][j + 1] = bases[op];
        for (const GridShape& s : shapes) {
            int op = 0, side = 0;
            if (!OperandOf(s.marks, op, side)) continue;
            for (int i = s.x0; i < s.x1; ++i)
                for (int j = s.y0; j < s.y1; ++j) cover_[op][i + 1][j + 1] += side;
        }
    }
    std::map<std::string, uint32_t> Marked() const
    {
        std::map<std::string, uint32_t> out;
        for (int x = 0; x <= kSize; ++x)
            for (int y = 0; y <= kSize; ++y) {
                if (x < kSize) Unit(out, x, y, false, {x, y}, {x, y - 1});
                if (y < kSize) Unit(out, x, y, true, {x - 1, y}, {x, y});
            }
        return out;
    }
    static bool OperandOf(uint32_t m, int& op, int& side)
    {
        const uint32_t pos[3] = {kF, kS, kT}, neg[3] = {kFn, kSn, kTn};
        for (int k : {1, 0, 2})
            if (m & (pos[k] | neg[k])) {
                op = k, side = (m & pos[k]) ? 1 : -1;
                return true;
            }
        return false;
    }

private:
    struct Cell {
        int i, j;
    };
    int At(int op, const Cell& c) const { return cover_[op][c.i + 1][c.j + 1]; }
    // Whether the shape has an edge along the unit from (x, y) rightward or upward.
    static bool Along(const GridShape& s, int x, int y, bool vertical)
    {
        if (s.marks & kLine)
            return vertical ? s.x0 == x && s.x1 == x && std::min(s.y0, s.y1) <= y && y < std::max(s.y0, s.y1)
                            : s.y0 == y && s.y1 == y && std::min(s.x0, s.x1) <= x && x < std::max(s.x0, s.x1);
        if (vertical) return (x == s.x0 || x == s.x1) && s.y0 <= y && y < s.y1;
        return (y == s.y0 || y == s.y1) && s.x0 <= x && x < s.x1;
    }
    void Unit(std::map<std::string, uint32_t>& out, int x, int y, bool vertical, Cell above, Cell below) const
    {
        int extra = 0;
        bool piece = false;
        for (const GridShape& s : shapes_)
            if (Along(s, x, y, vertical)) piece = true, extra |= SasAreaLists::ExtraCode(s.marks & ~kLine);
        if (!piece) return;
        SAS_Seg up, dn;
        up.sum1 = int16_t(At(0, above)), up.sum2 = int16_t(At(1, above)), up.sum3 = int16_t(At(2, above));
        dn.sum1 = int16_t(At(0, below)), dn.sum2 = int16_t(At(1, below)), dn.sum3 = int16_t(At(2, below));
        up.step1 = int16_t(up.sum1 - dn.sum1), up.step2 = int16_t(up.sum2 - dn.sum2), up.step3 = int16_t(up.sum3 - dn.sum3);
        if (UPD_Proc::MarkedSW(dn, up, extra)) out[GridUnitKey(x, y, vertical)] = SasAreaLists::ChainFlags(up, extra);
    }

    const std::vector<GridShape>& shapes_;
    int cover_[3][kSize + 2][kSize + 2];
};

TEST_F(SwBuild, TheMapAgreesWithACountOfCoverageCellByCell)
{
    std::mt19937 rng(20240611);
    const uint32_t kinds[] = {kF, kFn, kS, kSn, kT, kTn, 0, kLine, kF | kTn, kS | kT};
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    int marked = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<GridShape> shapes;
        for (int k = 1 + pick(6); k > 0; --k) {
            GridShape s{pick(GridMap::kSize), pick(GridMap::kSize), 0, 0, kinds[pick(10)]};
            if (s.marks == kLine) {
                const bool vertical = pick(2);
                (vertical ? s.x1 : s.y1) = vertical ? s.x0 : s.y0;
                (vertical ? s.y1 : s.x1) = (vertical ? s.y0 : s.x0) + 1 + pick(GridMap::kSize - (vertical ? s.y0 : s.x0));
            } else {
                s.x1 = s.x0 + 1 + pick(GridMap::kSize - s.x0), s.y1 = s.y0 + 1 + pick(GridMap::kSize - s.y0);
            }
            if (pick(4) == 0) s.marks |= kX;
            if (pick(6) == 0) s.marks |= kC;
            shapes.push_back(s);
        }
        const int bases[3] = {pick(3) == 0 ? pick(3) - 1 : 0, pick(3) == 0 ? pick(3) - 1 : 0, pick(3) == 0 ? pick(3) - 1 : 0};
        const std::map<std::string, uint32_t> expected = GridMap(shapes, bases).Marked();
        for (const GridShape& s : shapes) LoadSweepItems(Make(s), 1);
        UPD_Proc& proc = *SAS_Globals::Get().proc;
        proc.InitProc(&scan, 0);
        proc.guard.sum1 = int16_t(bases[0]), proc.guard.sum2 = int16_t(bases[1]), proc.guard.sum3 = int16_t(bases[2]);
        proc.receiver = &receiver;
        ASSERT_EQ(proc.BuildSWAreas(), 1);
        const std::map<std::string, uint32_t> found = WrittenUnits();
        EXPECT_EQ(found, expected) << "round " << round;
        marked += int(expected.size());
        if (HasFailure()) break;
    }
    EXPECT_GT(marked, 3000);
}

struct Counts {
    int a, c, b;
};

// The mark rule's rows as given, over the counts above and below a piece, its third step t and
// whether its extra code is set: 'y' marked, 'n' not, 'X' when the extra code is set, 't' when t = 0.
struct MarkRow {
    std::function<bool(const Counts&, const Counts&)> applies;
    char marked;
};

const MarkRow kMarkRows[] = {
    {[](const Counts& u, const Counts& d) { return u.c != 0 && d.c == 0; }, 'y'},
    {[](const Counts& u, const Counts& d) { return u.c != 0 && d.c != 0; }, 'n'},
    {[](const Counts& u, const Counts& d) { return u.c == 0 && d.c != 0; }, 'y'},
    {[](const Counts& u, const Counts& d) { return u.c == 0 && u.b > 0 && d.c == 0 && d.b <= 0; }, 'y'},
    {[](const Counts& u, const Counts& d) { return u.c == 0 && u.b > 0 && d.c == 0 && d.b > 0; }, 'X'},
    {[](const Counts& u, const Counts& d) { return u.c == 0 && u.b <= 0 && d.c == 0 && d.b > 0; }, 'y'},
    {[](const Counts& u, const Counts& d) { return u.c == 0 && u.b <= 0 && u.a != 0 && d.c == 0 && d.b <= 0 && d.a != 0; },
     'X'},
    {[](const Counts& u, const Counts& d) {
         return u.c == 0 && u.b <= 0 && d.c == 0 && d.b <= 0 && !(u.a != 0 && d.a != 0);
     },
     't'},
};

TEST(SwMarkRule, EveryCountFallsUnderOneRowAndIsMarkedByIt)
{
    const int values[] = {-1, 0, 1, 2};
    int checked = 0;
    for (int ua : values)
        for (int uc : values)
            for (int ub : values)
                for (int da : values)
                    for (int dc : values)
                        for (int db : values)
                            for (int t = -1; t <= 1; ++t)
                                for (int extra : {0, 1, 2, 4}) {
                                    const Counts up{ua, uc, ub}, dn{da, dc, db};
                                    int rows = 0;
                                    char verdict = 0;
                                    for (const MarkRow& r : kMarkRows)
                                        if (r.applies(up, dn)) ++rows, verdict = r.marked;
                                    ASSERT_EQ(rows, 1);
                                    const bool set = extra > 1;
                                    const bool expected =
                                        verdict == 'y' || (verdict == 'X' && set) || (verdict == 't' && t == 0);
                                    SAS_Seg piece, below;
                                    piece.sum1 = int16_t(ua), piece.sum2 = int16_t(uc), piece.sum3 = int16_t(ub);
                                    below.sum1 = int16_t(da), below.sum2 = int16_t(dc), below.sum3 = int16_t(db);
                                    piece.step3 = int16_t(t);
                                    EXPECT_EQ(UPD_Proc::MarkedSW(below, piece, extra), expected ? 1 : 0)
                                        << ua << uc << ub << "/" << da << dc << db << " t" << t << " k" << extra;
                                    ++checked;
                                }
    EXPECT_EQ(checked, 4096 * 3 * 4);
}

struct FlagsCase {
    int d2, d3, d1, s3, s1, extra;
    uint32_t flags;
};

TEST(SwChainFlags, FlagsFollowTheOperandOfThePieceAndTheSumsAboveIt)
{
    const FlagsCase cases[] = {
        {1, 0, 0, 1, 0, 0, 0x18000002}, {1, -1, 1, 0, 1, 0, 0x8200002}, {1, 1, 0, 0, 0, 0, 0x9000002},
        {-1, 0, 0, 2, 0, 0, 0x24000002}, {-1, 0, 1, -1, 1, 0, 0x4400002}, {-1, 0, 0, 0, 0, 0, 0x6000002},
        {0, 1, 0, 1, 1, 0, 0x20200002}, {0, 1, 0, 1, 0, 0, 0x21000002}, {0, -1, 1, 0, -1, 0, 0x10400002},
        {0, -1, 0, 0, 0, 0, 0x12000002}, {0, 0, 1, 1, 1, 0, 0x1400002}, {0, 0, -1, 1, 0, 0, 0x2200002},
        {0, 0, 0, 1, 1, 0, 0x30000002}, {0, 0, 0, 0, 1, 0, 0x600002}, {0, 0, 0, -1, 0, 0, 0x3000002},
        // The extra code's bits: 4, 2 and 1.
        {0, 0, 1, 0, 0, 7, 0x11D00002}, {0, 0, 1, 0, 0, 4, 0x11400002}, {0, 0, 1, 0, 0, 2, 0x1500002},
        {0, 0, 1, 0, 0, 1, 0x1C00002},
    };
    for (const FlagsCase& f : cases) {
        SAS_Seg s;
        s.step2 = int16_t(f.d2), s.step3 = int16_t(f.d3), s.step1 = int16_t(f.d1);
        s.sum3 = int16_t(f.s3), s.sum1 = int16_t(f.s1);
        EXPECT_EQ(SasAreaLists::ChainFlags(s, f.extra), f.flags) << std::hex << f.flags;
    }
}

TEST(SwChainFlags, TheExtraCodeComesFromTheCentreMarkTheMarkBitAndTheNegativeThird)
{
    EXPECT_EQ(SasAreaLists::ExtraCode(0), 0);
    EXPECT_EQ(SasAreaLists::ExtraCode(kC | kF), 1);
    EXPECT_EQ(SasAreaLists::ExtraCode(kX | kS), 2);
    EXPECT_EQ(SasAreaLists::ExtraCode(kTn), 4);
    EXPECT_EQ(SasAreaLists::ExtraCode(kC | kX | kTn | kT), 7);
}

} // namespace
