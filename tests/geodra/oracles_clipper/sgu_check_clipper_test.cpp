// The closing and opening checks against Clipper's round offsets (test-only oracle): random
// copper of rectangles on a mil grid, united by the engine into outlines with voids. With the
// length and corner filters off, the acid-trap pieces of each group are Clipper's closing of that
// group at half the size less the group, the sliver pieces the group less its opening, and the pin
// holes are the voids whose inward offset Clipper finds empty; Clipper offsets by the engine's
// offset (half the size less 4 units). The engine shrinks (or grows) 20
// units further than it grows (or shrinks), so areas agree within that band along the pieces.
// Solder bridges are the gaps of Clipper's closing of the copper in each mask opening that holds
// two copper pieces or more, where a gap touches two of them.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "check_oracle.h"

namespace {

// Rectangles of 4 to 40 mils on a 1-mil grid in a 200-mil field, united.
DBD_GeomHdr* randomCopper(QUARN_Check& engine, std::mt19937& rng, int count, int spacing)
{
    std::uniform_int_distribution<int> at(0, 200), size(4, 40);
    DBD_GeomHdr* list = nullptr;
    std::set<std::pair<int, int>> used; // apart from the 1-mil grid, one rectangle a cell
    for (int k = 0; k < count; ++k) {
        const int i = at(rng), j = at(rng);
        if (spacing > 1 && !used.insert({i, j}).second) continue;
        const int32_t x = spacing * i * kMil, y = spacing * j * kMil;
        list = SGU_ListAppend(list, Check_MakePoly({Check_Rect(x, y, x + size(rng) * kMil, y + size(rng) * kMil)}));
    }
    DBD_GeomHdr* nothing = nullptr;
    return engine.Merge(&list, &nothing);
}

class CheckAgainstClipper : public AreaDbTest, public ::testing::WithParamInterface<int> {
protected:
    // Runs the check on a copy of the copper each time the hook asks.
    void Use(DBD_GeomHdr* copper)
    {
        check.copper = [copper] {
            DBD_GeomHdr* head = nullptr;
            for (DBD_GeomHdr* g = copper; g; g = SGU_ListNext(g)) head = SGU_ListAppend(head, g->Copy(nullptr));
            return head;
        };
        check.LenRatio = 0;
    }
    ListCheck check;
};

TEST_P(CheckAgainstClipper, AcidTrapPiecesAreTheClosingOfEachGroup)
{
    std::mt19937 rng(811 + GetParam());
    DBD_GeomHdr* copper = randomCopper(check, rng, 25, 1);
    Use(copper);
    check.FindAcidTraps(1, nullptr, kOracleSize, 0);
    const double r = check.TrapOffset;
    Pieces oracle;
    for (const Paths& group : groupsOf(copper)) {
        const Pieces p = measure(difference(offset(offset(group, r), -r), group));
        oracle.count += p.count, oracle.area += p.area, oracle.boundary += p.boundary;
    }
    const Pieces ours = measure(check.results);
    EXPECT_EQ(ours.count, oracle.count);
    EXPECT_NEAR(ours.area, oracle.area, 20 * oracle.boundary + 1e6);
    SGU_ListDelete(copper);
    EXPECT_EQ(TempCount(), 0);
}

TEST_P(CheckAgainstClipper, SliverPiecesAreWhatTheOpeningOfEachGroupRemoves)
{
    std::mt19937 rng(977 + GetParam());
    DBD_GeomHdr* copper = randomCopper(check, rng, 25, 1);
    Use(copper);
    check.SetAngle(0);
    check.FindSlivers(1, nullptr, kOracleSize);
    const double r = check.SliverOffset;
    Pieces oracle;
    for (const Paths& group : groupsOf(copper)) {
        const Pieces p = measure(difference(group, offset(offset(group, -r), r)));
        oracle.count += p.count, oracle.area += p.area, oracle.boundary += p.boundary;
    }
    const Pieces ours = measure(check.results);
    EXPECT_EQ(ours.count, oracle.count);
    EXPECT_NEAR(ours.area, oracle.area, 20 * oracle.boundary + 1e6);
    SGU_ListDelete(copper);
}

TEST_P(CheckAgainstClipper, PinHolesAreTheVoidsWhoseInwardOffsetIsEmpty)
{
    std::mt19937 rng(1231 + GetParam());
    // Dense copper: the rectangles enclose voids of many sizes.
    DBD_GeomHdr* copper = randomCopper(check, rng, 160, 1);
    Use(copper);
    const int32_t size = 2 * kOracleSize;
    check.FindPinHoles(1, nullptr, size, 0);
    const double inward = int32_t(size * 0.5 - 4.0);
    int voids = 0, oracle = 0;
    for (DBD_GeomHdr* g = copper; g; g = SGU_ListNext(g)) {
        if (!g->IsClockwise()) continue;
        ++voids;
        Path p = pathOf(g);
        ClipperLib::ReversePath(p); // the void's own area, counter-clockwise
        oracle += measure(offset({p}, -inward)).count == 0 ? 1 : 0;
    }
    EXPECT_GT(voids, 0) << "the copper has voids to look at";
    EXPECT_EQ(int(check.results.size()), oracle);
    SGU_ListDelete(copper);
}

TEST_P(CheckAgainstClipper, SeparateRectanglesAreCleanForBoth)
{
    std::mt19937 rng(1409 + GetParam());
    // Rectangles on a 50-mil grid of at most 40 mils: never closer than 10 mils, no inner corner.
    DBD_GeomHdr* copper = randomCopper(check, rng, 20, 50);
    Use(copper);
    check.FindAcidTraps(1, nullptr, 5 * kMil, 0);
    Pieces oracle;
    for (const Paths& group : groupsOf(copper)) {
        const Paths closed = offset(offset(group, 2.5 * kMil), -2.5 * kMil);
        oracle.count += measure(difference(closed, group)).count;
    }
    EXPECT_EQ(oracle.count, 0);
    EXPECT_EQ(measure(check.results).count, 0);
    SGU_ListDelete(copper);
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

// Openings of 50 x 30 mils on a 60-mil grid, each holding one or two pads 20 mils high with a gap
// of 1 to 9 mils; a pad may reach out of its opening into the next.
TEST_P(CheckAgainstClipper, SolderBridgesAreTheGapsOfEachOpeningsClosing)
{
    std::mt19937 rng(1601 + GetParam());
    std::uniform_int_distribution<int> width(8, 20), gap(1, 9), pads(1, 4);
    std::vector<CheckPoly> copper, mask;
    for (int cell = 0; cell < 12; ++cell) {
        const int32_t x = (cell % 6) * 60 * kMil, y = (cell / 6) * 60 * kMil;
        mask.push_back({Check_Rect(x, y, x + 50 * kMil, y + 30 * kMil)});
        const int32_t w1 = width(rng) * kMil, g = gap(rng) * kMil;
        copper.push_back({Check_Rect(x + 2 * kMil, y + 5 * kMil, x + 2 * kMil + w1, y + 25 * kMil)});
        if (pads(rng) > 1)
            copper.push_back({Check_Rect(x + 2 * kMil + w1 + g, y + 5 * kMil, x + 2 * kMil + w1 + g + 30 * kMil, y + 25 * kMil)});
    }
    auto paths = [](const CheckPoly& p) {
        Paths one{ClipperLib::Path()};
        for (const SYS_Point& q : p.corners) one[0].push_back({q.x, q.y});
        return one;
    };
    // The oracle: the copper in each opening (a pad may reach into the next one), closed; the
    // gaps that touch two pieces of it.
    int oracle = 0;
    const double r = kOracleSize * 0.5 - 4.0;
    for (const CheckPoly& opening : mask) {
        Paths pieces;
        for (const CheckPoly& pad : copper)
            for (const Path& q : clip(paths(pad), paths(opening), ClipperLib::ctIntersection)) pieces.push_back(q);
        if (pieces.size() < 2) continue;
        for (const Path& gapPiece : difference(offset(offset(pieces, r), -r), pieces)) {
            if (std::fabs(ClipperLib::Area(gapPiece)) < kDust) continue;
            int touched = 0;
            for (const Path& piece : pieces)
                touched += measure(clip(offset({gapPiece}, 20), {piece}, ClipperLib::ctIntersection)).count > 0 ? 1 : 0;
            oracle += touched >= 2 ? 1 : 0;
        }
    }
    check.copper = [copper] { return Check_MakeList(copper); };
    check.mask = [mask] { return Check_MakeList(mask); };
    EXPECT_EQ(check.FindSolderBridges(1, 2, nullptr, kOracleSize), oracle);
    EXPECT_GT(oracle, 0);
    EXPECT_EQ(TempCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CheckAgainstClipper, ::testing::Values(0, 1, 2));

} // namespace
