/*
 * Checks how a polygon is split into chains of pieces that run left to right, and how such a chain
 * is walked. SasChainStarts names the corner and direction each chain begins with, SetItem puts a
 * SasChain on its first piece, and GetNextRight steps it on. The reference is SasCutPieces, which
 * cuts the same polygon into one flat list, so the walked and the cut pieces are compared by key.
 * Fixed cases pin down the starts, the circle, corner removal and vertical arc runs; polygons from
 * fixed seeds cover the mixtures of these.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "geodra/sas/sas_chain.h"
#include "sas_test_watchdog.h"

namespace {

// The polyline stays open unless the caller repeats the first corner at the end.
SasGeom ChainPoly(std::vector<SYS_Point> pts)
{
    SasGeom g;
    for (const SYS_Point& p : pts) g.corners.push_back(SasCorner{p, {}, 0, false});
    return g;
}

using Key = std::tuple<int32_t, int32_t, int32_t, int32_t, int, int, long, long, long>;

// Rounds the curve values so that tiny floating-point differences between the two routes do not
// count: u is kept to a thousandth, v and w to a whole unit. Ends, kind and direction must agree
// exactly.
Key KeyOf(const GeomSeg& s)
{
    return {s.x1, s.y1, s.x2, s.y2, s.kind, s.direction, std::lround(s.u * 1000), std::lround(s.v), std::lround(s.w)};
}

// Random polygons of lines and arcs with the degenerate families: repeated corners, verticals,
// spikes that turn back, horizontal and vertical runs, arcs over their circle's extremes.
SasGeom RandomPolygon(std::mt19937& rng)
{
    std::uniform_int_distribution<int> step(-400, 400);
    SasGeom g;
    SYS_Point p(step(rng) * 10, step(rng) * 10);
    // Gives 2 to 13 edges, with one corner more than edges before any closing.
    const int n = 2 + int(rng() % 12);
    for (int i = 0; i < n; ++i) {
        SasCorner c{p, {}, 0, false};
        SYS_Point q;
        switch (rng() % 7) {
        case 0: { // an arc of up to nearly a whole turn
            const int R = 50 + int(rng() % 400);
            // The sweep is 0.3 to 5.799 radians either way, so it stays short of a whole turn
            // (6.283) and may pass several extremes of the circle.
            const double t0 = (rng() % 6283) / 1000.0, t1 = t0 + (rng() & 1 ? 1 : -1) * (0.3 + (rng() % 5500) / 1000.0);
            // The centre is reckoned back from p, which therefore sits at angle t0 up to rounding:
            // with R 100 and t0 0 the centre is 100 to the left of p.
            c.centre = SYS_Point(p.x - int(std::lround(R * std::cos(t0))), p.y - int(std::lround(R * std::sin(t0))));
            c.radius = t1 > t0 ? R : -R;
            c.arc = true;
            q = SYS_Point(c.centre.x + int(std::lround(R * std::cos(t1))), c.centre.y + int(std::lround(R * std::sin(t1))));
            if (q == p) c = SasCorner{p, {}, 0, false};
            break;
        }
        case 1: q = p; break;                                // a repeated corner
        case 2: q = SYS_Point(p.x, p.y + step(rng)); break; // a vertical
        case 3: q = SYS_Point(p.x + step(rng), p.y); break; // a horizontal
        default: q = SYS_Point(p.x + step(rng), p.y + step(rng)); break;
        }
        g.corners.push_back(c);
        p = q;
    }
    // An edge is described by the corner it leaves, so the last corner carries no arc.
    g.corners.push_back(SasCorner{p, {}, 0, false});
    if (rng() % 3 == 0) g.corners.push_back(SasCorner{g.corners[0].p, {}, 0, false}); // closed
    return g;
}

// Answers one list for each start, left empty where SetItem refuses it, so that index k here
// matches index k of SasChainStarts.
std::vector<std::vector<GeomSeg>> WalkAll(const SasGeom& g)
{
    std::vector<std::vector<GeomSeg>> chains;
    for (const SasChainStart& s : SasChainStarts(g)) {
        SasChain c;
        std::vector<GeomSeg> pieces;
        if (c.SetItem(&g, s.corner, s.direction)) {
            pieces.push_back(c.Piece());
            // The bound ends a walk that would otherwise circle forever; the surplus pieces then
            // show up in the comparison.
            for (size_t guard = 0; guard < g.corners.size() + 2; ++guard) {
                // Has to be asked before the step, because GetNextRight moves the chain on.
                const int more = c.IsRight();
                EXPECT_EQ(c.GetNextRight(), more) << "IsRight foretells the step";
                if (!more) break;
                pieces.push_back(c.Piece());
            }
        }
        chains.push_back(pieces);
    }
    return chains;
}

// A start is a corner and a direction, 1 along the stored order and -1 against it. The name
// becomes part of the gtest name, so it may hold letters, digits and underscores only.
struct StartCase {
    const char* name;
    std::vector<SYS_Point> corners;
    std::vector<SasChainStart> starts;
};

// Starts in (x, then y) order of the corners, not by height.
class SasChainStartsTable : public ::testing::TestWithParam<StartCase> {};

TEST_P(SasChainStartsTable, LocalMinimaAndEnds)
{
    EXPECT_EQ(SasChainStarts(ChainPoly(GetParam().corners)), GetParam().starts);
}

// In the first row corner 1 at (0,5) is leftmost, so one chain runs forward to (10,10) and one
// backward to (10,0). Among repeated corners at a turn the last one is named; on a vertical the
// lower end is.
INSTANTIATE_TEST_SUITE_P(
    Cases, SasChainStartsTable,
    ::testing::Values(StartCase{"leftmost_turn", {{10, 0}, {0, 5}, {10, 10}}, {{1, 1}, {1, -1}}},
                      StartCase{"leaves_the_first_upward", {{0, 0}, {5, 5}}, {{0, 1}}},
                      StartCase{"arrives_at_the_last_downward", {{5, 5}, {0, 0}}, {{1, -1}}},
                      StartCase{"one_corner", {{3, 3}}, {{0, 1}}},
                      StartCase{"repeat_at_the_turn", {{10, 0}, {0, 5}, {0, 5}, {10, 10}}, {{2, 1}, {2, -1}}},
                      StartCase{"repeat_inside_a_chain", {{0, 0}, {5, 5}, {5, 5}, {10, 10}}, {{0, 1}}},
                      StartCase{"vertical_after_the_turn", {{5, 0}, {0, 0}, {0, 10}, {5, 20}}, {{1, 1}, {1, -1}}},
                      StartCase{"down_a_vertical_then_right", {{0, 10}, {0, 0}, {5, 0}}, {{1, 1}, {1, -1}}},
                      StartCase{"all_one_point", {{1, 1}, {1, 1}}, {}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The lower half runs along the stored order from corner 0, the upper half against it from corner
// 1, and the sign of w tells them apart.
TEST(SasChain, CircleHasTwoHalves)
{
    const SasGeom c = SasGeom::Circle({100, 100}, 10);
    ASSERT_EQ(SasChainStarts(c), (std::vector<SasChainStart>{{0, 1}, {1, -1}}));
    SasChain lower, upper;
    ASSERT_EQ(lower.SetItem(&c, 0, 1), 1);
    ASSERT_EQ(upper.SetItem(&c, 1, -1), 1);
    std::vector<GeomSeg> cut;
    SasCutPieces(c, 0, cut);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(KeyOf(lower.Piece()), KeyOf(cut[0]));
    EXPECT_EQ(KeyOf(upper.Piece()), KeyOf(cut[1]));
    EXPECT_GT(lower.Piece().w, 0);
    EXPECT_LT(upper.Piece().w, 0);
    EXPECT_EQ(lower.GetNextRight(), 0) << "a half is its own chain";
}

TEST(SasChain, RedundantCornersGoSpikesStay)
{
    SasGeom g = ChainPoly({{0, 0}, {0, 0}, {0, 5}, {0, 9}, {3, 9}, {6, 9}, {6, 2}, {6, 7}, {9, 9}});
    // The repeated (0,0) goes, and so do (0,5) and (3,9), which lie inside straight runs. (6,2) is
    // also in line with its neighbours, but the outline turns back there.
    EXPECT_EQ(SasDropRedundantCorners(g), 3);
    std::vector<SYS_Point> left;
    for (const SasCorner& c : g.corners) left.push_back(c.p);
    EXPECT_EQ(left, (std::vector<SYS_Point>{{0, 0}, {0, 9}, {6, 9}, {6, 2}, {6, 7}, {9, 9}}))
        << "the run down to (6,2) and back up is a spike of the outline";
}

// The stretch of an arc that runs straight down its circle's leftmost point: the polygon's stored
// order runs down it, so the piece is taken backward (it was forward, as if every counter-clockwise
// run went up).
TEST(SasChain, VerticalRunOfAnArcFollowsTheStoredOrder)
{
    for (int cw = 0; cw < 2; ++cw) {
        // On this circle the point at height 3 has x 0.46, which rounds to 0, the x of the
        // leftmost point (0,0). The stretch between them thus becomes a vertical piece.
        const SYS_Point s(0, 3), e(10, -10);
        const SasGeom g = cw ? SasGeom::Arc(e, s, {10, 0}, -10) : SasGeom::Arc(s, e, {10, 0}, 10);
        std::vector<GeomSeg> cut;
        SasCutPieces(g, 0, cut);
        ASSERT_EQ(cut.size(), 2u);
        const GeomSeg& vertical = cut[0].kind == GeomSeg::kVertical ? cut[0] : cut[1];
        ASSERT_EQ(vertical.kind, GeomSeg::kVertical);
        EXPECT_EQ(vertical.direction, cw ? 1 : -1) << (cw ? "clockwise, stored upward" : "counter-clockwise, stored downward");
    }
}

// Every piece the full load cuts is walked by exactly one chain, whatever the polygon.
TEST(SasChain, ChainsWalkExactlyTheCutPieces)
{
    std::mt19937 rng(5);
    UnderWatchdog(4000, [&](long) {
        SasGeom g = RandomPolygon(rng);
        SasDropRedundantCorners(g);
        std::vector<GeomSeg> cut;
        SasCutPieces(g, 0, cut);
        // Only the copy for the walk gets its arcs split; the cut above worked on the arcs as
        // stored.
        SasGeom mono = g;
        SasMakeMonoArcs(mono);
        // Counts rather than sets, so a piece walked twice fails as well as one left out.
        std::map<Key, int> want, got;
        for (const GeomSeg& s : cut) ++want[KeyOf(s)];
        for (const auto& chain : WalkAll(mono))
            for (const GeomSeg& s : chain) ++got[KeyOf(s)];
        if (got != want) {
            std::string diff;
            auto name = [](const Key& k) {
                return "(" + std::to_string(std::get<0>(k)) + "," + std::to_string(std::get<1>(k)) + ")-(" +
                       std::to_string(std::get<2>(k)) + "," + std::to_string(std::get<3>(k)) + ") kind " +
                       std::to_string(std::get<4>(k)) + " dir " + std::to_string(std::get<5>(k)) + " w " +
                       std::to_string(std::get<8>(k));
            };
            // Looking up a key inserts it with count 0, so the maps must be compared before this.
            // A piece cut once but not walked is listed twice, as cut x1 and as walked x0.
            for (const auto& [k, n] : want)
                if (got[k] != n) diff += "cut " + name(k) + " x" + std::to_string(n) + "\n";
            for (const auto& [k, n] : got)
                if (want[k] != n) diff += "walked " + name(k) + " x" + std::to_string(n) + "\n";
            FAIL() << diff;
        }
    });
}

// From any piece of a chain, the walk to x stops at the first piece whose right end lies beyond
// x (the chain's last piece when none does).
TEST(SasChain, GoToXFindsTheCoveringPiece)
{
    std::mt19937 rng(9);
    UnderWatchdog(2000, [&](long) {
        SasGeom g = RandomPolygon(rng);
        SasDropRedundantCorners(g);
        SasMakeMonoArcs(g);
        const auto starts = SasChainStarts(g);
        const auto chains = WalkAll(g);
        for (size_t k = 0; k < chains.size(); ++k) {
            const auto& pieces = chains[k];
            if (pieces.empty()) continue;
            for (int trial = 0; trial < 6; ++trial) {
                SasChain c;
                ASSERT_EQ(c.SetItem(&g, starts[k].corner, starts[k].direction), 1);
                // Begins at any piece, even the last, so GoToX must also find pieces to the left.
                for (size_t m = rng() % pieces.size(); m > 0; --m) c.GetNextRight();
                // Reaches 50 beyond both ends: a chain from 0 to 200 gives x from -50 to 250.
                const int32_t x = pieces.front().x1 - 50 + int32_t(rng() % uint32_t(pieces.back().x2 - pieces.front().x1 + 101));
                size_t want = pieces.size() - 1;
                for (size_t i = 0; i < pieces.size(); ++i)
                    if (pieces[i].x2 > x) {
                        want = i;
                        break;
                    }
                ASSERT_EQ(c.GoToX(x), 1);
                EXPECT_EQ(KeyOf(c.Piece()), KeyOf(pieces[want])) << "x " << x;
            }
        }
    });
}

} // namespace
