// The enclosed area of outlines that reach their holes through cut-ins, as CAD tools write zones:
// the result is the outer loop less its holes, the same polygons that subtracting the holes from
// the outer loop gives; outlines whose loops overlap or leave the outer loop keep their winding
// rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"
#include "platform/kyvexpe/internal/kyvexpe_rec.h"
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

// One chain: the outer loop, with a cut from its vertex k to hole k's first corner, around the
// hole and back.
PEGeom cutInChain(const Ring& outer, const std::vector<Ring>& holes)
{
    PEGeom line = KyvexPE_NewPELine();
    for (size_t k = 0; k < outer.size(); ++k) {
        KyvexPE_AddVtx(line, outer[k].x, outer[k].y);
        if (k >= holes.size())
            continue;
        for (const cs_POINTREC& p : holes[k])
            KyvexPE_AddVtx(line, p.x, p.y);
        KyvexPE_AddVtx(line, holes[k][0].x, holes[k][0].y);
        KyvexPE_AddVtx(line, outer[k].x, outer[k].y);
    }
    return line;
}

PEGeom cutInChain(const Ring& outer, const std::vector<Square>& holes)
{
    std::vector<Ring> rings;
    for (const Square& s : holes)
        rings.push_back(holeRing(s));
    return cutInChain(outer, rings);
}

// The outer loop less the holes, by the general boolean.
PEGeom subtracted(const Ring& outer, const std::vector<Ring>& holes)
{
    PEGeom a = kpetest::ringGeom(outer, true);
    PEGeom b = KyvexPE_NewPEList();
    for (const Ring& hole : holes)
        KyvexPE_AddGeom(b, kpetest::ringGeom(hole, true));
    PEGeom r = KyvexPE_Subtract(a, b);
    KyvexPE_DeleteGeom(a);
    KyvexPE_DeleteGeom(b);
    return r;
}

PEGeom subtracted(const Ring& outer, const std::vector<Square>& holes)
{
    std::vector<Ring> rings;
    for (const Square& s : holes)
        rings.push_back(holeRing(s));
    return subtracted(outer, rings);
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

// The points of a ring given one by one, as the engine asks for them.
struct PointWalk {
    const Ring* points;
    size_t at = 0;
    static cs_POINTREC next(void* self)
    {
        PointWalk& w = *static_cast<PointWalk*>(self);
        return (*w.points)[w.at++];
    }
};

// The points of a chain in order (KyvexPE_AddVtx drops a point repeating the one before it).
Ring chainPoints(const Ring& outer, const std::vector<Square>& holes)
{
    Ring points;
    for (size_t k = 0; k < outer.size(); ++k) {
        points.push_back(outer[k]);
        if (k >= holes.size())
            continue;
        for (const cs_POINTREC& p : holeRing(holes[k]))
            points.push_back(p);
        points.push_back(holeRing(holes[k])[0]);
        points.push_back(outer[k]);
    }
    return points;
}

// The area of a ring given by its points is the area of the chain those points make, vertex for
// vertex: cut-in zones, their points repeated or the ring closed on its first point, rings that
// cross themselves or double back, and rings of fewer than three different points.
TEST(KyvexPEKeyhole, RingOfPointsEnclosesWhatItsChainEncloses)
{
    auto ofChain = [](const Ring& points) {
        PEGeom line = KyvexPE_NewPELine();
        for (const cs_POINTREC& p : points)
            KyvexPE_AddVtx(line, p.x, p.y);
        PEGeom area = KyvexPE_EnclosedArea(line);
        std::string text = kpetest::dump(area);
        KyvexPE_DeleteGeom(area);
        KyvexPE_DeleteGeom(line);
        return text;
    };
    auto ofRing = [](const Ring& points, bool aside) {
        PointWalk walk{&points};
        PEGeom area = aside ? KyvexPE_EnclosedAreaOfRingAside(int32_t(points.size()), PointWalk::next, &walk)
                            : KyvexPE_EnclosedAreaOfRing(int32_t(points.size()), PointWalk::next, &walk);
        EXPECT_EQ(walk.at, points.size() >= 3 ? points.size() : 0u) << "each point asked for once";
        std::string text = kpetest::dump(area);
        KyvexPE_DeleteGeom(area);
        return text;
    };
    std::vector<Ring> cases = {
        {},
        {{0, 0}},
        {{0, 0}, {100, 0}},
        {{0, 0}, {100, 0}, {0, 0}},
        {{0, 0}, {0, 0}, {100, 0}, {100, 0}, {0, 0}},
        {{0, 0}, {100, 0}, {100, 100}},
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}},
        {{0, 0}, {0, 0}, {100, 0}, {100, 100}, {100, 100}, {0, 100}, {0, 0}, {0, 0}},
        {{0, 0}, {100, 100}, {100, 0}, {0, 100}},                       // crossing itself
        {{0, 0}, {100, 0}, {100, 100}, {50, 100}, {50, 200}, {50, 100}, {0, 100}}, // a spike
        {{0, 0}, {300, 0}, {300, 300}, {0, 300}, {0, 0}, {100, 100}, {100, 200}, {200, 200}, {200, 100},
         {100, 100}, {0, 0}}, // a cut-in from the closing point
        // A sliver hole cut in from a corner of an outline near the coordinate limit: its area is
        // too small beside the coordinates for its sense to be taken as known.
        {{-2000000000, -2000000000}, {0, 0}, {0, 1000}, {1, 1000}, {1, 0}, {0, 0}, {-2000000000, -2000000000},
         {2000000000, -2000000000}, {2000000000, 2000000000}, {-2000000000, 2000000000}},
    };
    std::mt19937 rng(20261231);
    for (int round = 0; round < 40; ++round) {
        Ring outer = randomOuter(rng);
        Ring points = chainPoints(outer, randomHoles(rng, std::min<size_t>(outer.size(), 1 + round % 12)));
        if (round % 4 == 1)
            points.push_back(points.front());
        if (round % 4 == 2)
            for (size_t k = 0; k < points.size(); k += 5)
                points.insert(points.begin() + static_cast<ptrdiff_t>(k), points[k]);
        if (round % 4 == 3)
            std::swap(points[2], points[points.size() / 2]); // loops that overlap: the union decides
        cases.push_back(points);
    }
    // Zones of more points than a kept room holds take room of their own, among the small ones.
    for (int sides : {5000, 9000}) {
        Ring outer;
        for (int k = 0; k < sides; ++k) {
            const double a = 2 * M_PI * k / sides;
            outer.push_back({int32_t(std::lround(4000000 * std::cos(a))), int32_t(std::lround(4000000 * std::sin(a)))});
        }
        const std::vector<Square> holes{{-1000000, -1000000, 500000}, {600000, 300000, 400000}};
        cases.insert(cases.begin() + ptrdiff_t(cases.size() / 2), chainPoints(outer, holes));
    }
    // The rings handed over one by one are the list's polygons and voids, vertex for vertex from
    // their first, in the list's order.
    auto rings = [](const Ring& points) {
        PointWalk walk{&points};
        std::vector<std::pair<int32_t, Ring>> got;
        auto take = [](void* self, int32_t index, const cs_POINTREC* p, int32_t n) {
            static_cast<std::vector<std::pair<int32_t, Ring>>*>(self)->push_back({index, Ring(p, p + n)});
        };
        const int32_t polygons = KyvexPE_EnclosedRingsOfRing(int32_t(points.size()), PointWalk::next, &walk, take, &got);
        std::string text = std::to_string(polygons);
        for (const auto& [index, ring] : got) {
            text += "\n" + std::to_string(index) + ":";
            for (const cs_POINTREC& p : ring)
                text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        }
        return text;
    };
    auto listRings = [](const Ring& points) {
        PEGeom line = KyvexPE_NewPELine();
        for (const cs_POINTREC& p : points)
            KyvexPE_AddVtx(line, p.x, p.y);
        PEGeom area = KyvexPE_EnclosedArea(line);
        int32_t polygons = 0;
        std::string text;
        auto add = [&text](int32_t index, PEGeom g) {
            text += "\n" + std::to_string(index) + ":";
            for (const cs_POINTREC& p : kpetest::vertices(g))
                text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        };
        for (PEGeom m = area ? KyvexPE_FirstGeom(area) : nullptr; m; m = KyvexPE_NextGeom(m), ++polygons) {
            add(0, m);
            int32_t k = 0;
            for (PEGeom v = KyvexPE_FirstVoid(m); v; v = KyvexPE_NextVoid(v))
                add(++k, v);
        }
        KyvexPE_DeleteGeom(area);
        KyvexPE_DeleteGeom(line);
        return std::to_string(polygons) + text;
    };
    // One room kept over all the cases, forwards and back: rings of every size, cut-in zones the
    // keyhole takes after ones it declined, and the other way round.
    PEAreaRoom room = KyvexPE_NewAreaRoom();
    ASSERT_NE(room, nullptr);
    auto inRoom = [room](const Ring& points) {
        PointWalk walk{&points};
        PEGeom area = KyvexPE_EnclosedAreaOfRingAsideIn(room, int32_t(points.size()), PointWalk::next, &walk);
        std::string text = kpetest::dump(area);
        KyvexPE_DeleteGeom(area);
        return text;
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        EXPECT_EQ(ofRing(cases[c], false), ofChain(cases[c])) << "case " << c;
        EXPECT_EQ(ofRing(cases[c], true), ofChain(cases[c])) << "aside, case " << c;
        EXPECT_EQ(inRoom(cases[c]), ofChain(cases[c])) << "in a kept room, case " << c;
        EXPECT_EQ(rings(cases[c]), listRings(cases[c])) << "rings, case " << c;
    }
    for (size_t c = cases.size(); c-- > 0;)
        EXPECT_EQ(inRoom(cases[c]), ofChain(cases[c])) << "in a kept room, backwards, case " << c;
    KyvexPE_DeleteAreaRoom(room);
}

// A hole reached through another hole's cut, the ring read from each of its points in turn: the
// cuts' vertices fall anywhere along the path (its first and last among them), and each loop is
// still its own points in order, the outer loop less the two holes.
TEST(KyvexPEKeyhole, HolesReachedThroughHolesFromAnyStart)
{
    const Ring outer{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const std::vector<Square> holes{{100, 100, 200}, {500, 500, 200}};
    const Ring a = holeRing(holes[0]), b = holeRing(holes[1]);
    const Ring chain{outer[0], a[0], a[1], a[2], b[0], b[1], b[2], b[3], b[0], a[2], a[3], a[0],
                     outer[0], outer[1], outer[2], outer[3]};
    PEGeom want = subtracted(outer, holes);
    for (size_t start = 0; start < chain.size(); ++start) {
        Ring points(chain.begin() + ptrdiff_t(start), chain.end());
        points.insert(points.end(), chain.begin(), chain.begin() + ptrdiff_t(start));
        kpe::CPath path;
        for (const cs_POINTREC& p : points)
            path.push_back({p.x, p.y});
        std::vector<kpe::Shape> shapes;
        EXPECT_TRUE(kpe::keyholeShapes(path, shapes)) << "from point " << start;
        PointWalk walk{&points};
        PEGeom got = KyvexPE_EnclosedAreaOfRing(int32_t(points.size()), PointWalk::next, &walk);
        EXPECT_EQ(kpetest::dump(got), kpetest::dump(want)) << "from point " << start;
        KyvexPE_DeleteGeom(got);
    }
    KyvexPE_DeleteGeom(want);
}

// A zone across nearly the whole coordinate range: its doubled area is beyond 64 bits, and the
// keyhole still takes it, its outer loop less its holes.
TEST(KyvexPEKeyhole, ZonesAcrossTheCoordinateRangeGiveTheOuterLoopLessItsHoles)
{
    const int32_t far = 2000000000;
    const Ring outer{{-far, -far}, {0, -far}, {far, -far}, {far, far}, {-far, far}};
    const std::vector<Square> holes{{-1500000000, -1500000000, 1000000000}, {500000000, 500000000, 1000000000}};
    const Ring points = chainPoints(outer, holes);
    kpe::CPath path;
    for (const cs_POINTREC& p : points)
        path.push_back({p.x, p.y});
    std::vector<kpe::Shape> shapes;
    ASSERT_TRUE(kpe::keyholeShapes(path, shapes));
    EXPECT_EQ(shapes[0].paths.size(), 3u);
    PEGeom chain = cutInChain(outer, holes);
    PEGeom got = KyvexPE_EnclosedArea(chain);
    PEGeom want = subtracted(outer, holes);
    EXPECT_EQ(kpetest::dump(got), kpetest::dump(want));
    KyvexPE_DeleteGeom(got);
    KyvexPE_DeleteGeom(want);
    KyvexPE_DeleteGeom(chain);
}

// Whether loops are apart, pair by pair over every two edges: no two meet but neighbours of one
// loop, and no more pairs of edges with overlapping boxes than 64 per edge and 1024. With
// touching, edges of two loops may also meet in a single point that is a corner of one and lies
// strictly inside the other, the corner's neighbours strictly on one side of the other edge; the
// corners are flagged.
bool apartByEveryPair(const std::vector<kpe::CPath>& loops, std::vector<std::vector<uint8_t>>* touching = nullptr)
{
    struct Edge {
        kpe::CPt a, b;
        size_t loop, index, size;
    };
    std::vector<Edge> edges;
    for (size_t l = 0; l < loops.size(); ++l)
        for (size_t k = 0; k < loops[l].size(); ++k)
            edges.push_back({loops[l][k], loops[l][(k + 1) % loops[l].size()], l, k, loops[l].size()});
    auto side = [](const kpe::CPt& a, const kpe::CPt& b, const kpe::CPt& c) {
        const __int128 v = static_cast<__int128>(b.X - a.X) * (c.Y - a.Y) - static_cast<__int128>(b.Y - a.Y) * (c.X - a.X);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    auto on = [](const kpe::CPt& a, const kpe::CPt& b, const kpe::CPt& p) {
        return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
               p.Y <= std::max(a.Y, b.Y);
    };
    // p strictly between a and b on their line.
    auto inside = [&](const kpe::CPt& a, const kpe::CPt& b, const kpe::CPt& p) {
        if (side(a, b, p) != 0 || p == a || p == b)
            return false;
        const __int128 dot = static_cast<__int128>(p.X - a.X) * (b.X - a.X) + static_cast<__int128>(p.Y - a.Y) * (b.Y - a.Y);
        const __int128 len = static_cast<__int128>(b.X - a.X) * (b.X - a.X) + static_cast<__int128>(b.Y - a.Y) * (b.Y - a.Y);
        return dot > 0 && dot < len;
    };
    if (touching) {
        touching->clear();
        for (const kpe::CPath& loop : loops)
            touching->push_back(std::vector<uint8_t>(loop.size(), 0));
    }
    // e's corner `at` (0 its start, 1 its end) touches f: it lies inside f, e's other end is off
    // f's line, and the corner's neighbours in its loop are on one side of f.
    auto touches = [&](const Edge& e, int at, const Edge& f) {
        const kpe::CPt& p = at == 0 ? e.a : e.b;
        if (!inside(f.a, f.b, p) || side(f.a, f.b, at == 0 ? e.b : e.a) == 0)
            return false;
        const kpe::CPath& loop = loops[e.loop];
        const size_t k = (e.index + size_t(at)) % e.size;
        const int before = side(f.a, f.b, loop[(k + e.size - 1) % e.size]), after = side(f.a, f.b, loop[(k + 1) % e.size]);
        if (before == 0 || before != after)
            return false;
        (*touching)[e.loop][k] = 1;
        return true;
    };
    size_t overlapping = 0;
    bool meet = false;
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const Edge& e = edges[i];
            const Edge& f = edges[j];
            if (std::max(e.a.X, e.b.X) < std::min(f.a.X, f.b.X) || std::max(f.a.X, f.b.X) < std::min(e.a.X, e.b.X) ||
                std::max(e.a.Y, e.b.Y) < std::min(f.a.Y, f.b.Y) || std::max(f.a.Y, f.b.Y) < std::min(e.a.Y, e.b.Y))
                continue;
            ++overlapping;
            if (e.loop == f.loop && (f.index == e.index + 1 || (e.index == 0 && f.index + 1 == e.size)))
                continue;
            const int s1 = side(e.a, e.b, f.a), s2 = side(e.a, e.b, f.b), s3 = side(f.a, f.b, e.a),
                      s4 = side(f.a, f.b, e.b);
            const bool meets = (s1 * s2 < 0 && s3 * s4 < 0) || (s1 == 0 && on(e.a, e.b, f.a)) ||
                               (s2 == 0 && on(e.a, e.b, f.b)) || (s3 == 0 && on(f.a, f.b, e.a)) ||
                               (s4 == 0 && on(f.a, f.b, e.b));
            if (!meets)
                continue;
            const bool touch = touching && e.loop != f.loop &&
                               (touches(e, 0, f) || touches(e, 1, f) || touches(f, 0, e) || touches(f, 1, e));
            meet = meet || !touch;
        }
    return !meet && overlapping <= 64 * edges.size() + 1024;
}

// The grid's answer is every pair's answer, whatever the cells: small loops on a small lattice
// (touching, crossing, sharing edges, collinear overlaps), loops spread over a large range with
// edges of very different lengths, and a simple star whose spokes' boxes all overlap near its
// centre (more pairs than the budget).
TEST(KyvexPEKeyhole, LoopsApartOnTheGridAsByEveryPair)
{
    std::mt19937 rng(20261231);
    auto randomLoops = [&rng](int loops, int points, int64_t range) {
        std::uniform_int_distribution<int64_t> coord(-range, range);
        std::vector<kpe::CPath> out(static_cast<size_t>(loops));
        for (kpe::CPath& loop : out)
            for (int k = 0; k < points; ++k)
                loop.push_back({coord(rng), coord(rng)});
        return out;
    };
    int apart = 0, notApart = 0, touchingApart = 0;
    for (int round = 0; round < 600; ++round) {
        const int64_t range = round % 3 == 0 ? 6 : (round % 3 == 1 ? 40 : 3000000000ll);
        const std::vector<kpe::CPath> loops = randomLoops(1 + round % 4, 3 + round % 5, range);
        const bool want = apartByEveryPair(loops);
        EXPECT_EQ(kpe::loopsApart(loops), want) << "round " << round;
        (want ? apart : notApart)++;
        // Allowing touches: the same answer, and where apart the same corners flagged.
        std::vector<std::vector<uint8_t>> flagged, wantFlagged;
        const bool wantTouching = apartByEveryPair(loops, &wantFlagged);
        EXPECT_EQ(kpe::loopsApart(loops, &flagged), wantTouching) << "touching, round " << round;
        if (wantTouching) {
            EXPECT_EQ(flagged, wantFlagged) << "touching, round " << round;
            touchingApart += want ? 0 : 1;
        }
    }
    // Triangles with a corner put inside an edge of a square, the other corners anywhere near:
    // they touch it, cross it, or run along it.
    for (int round = 0; round < 300; ++round) {
        std::uniform_int_distribution<int64_t> along(1, 39), near(-20, 60);
        std::vector<kpe::CPath> loops{{{0, 0}, {40, 0}, {40, 40}, {0, 40}}};
        const int64_t t = along(rng);
        const kpe::CPt corner = round % 4 == 0 ? kpe::CPt{t, 0} : round % 4 == 1 ? kpe::CPt{40, t} : round % 4 == 2 ? kpe::CPt{t, 40} : kpe::CPt{0, t};
        for (int k = 0; k < 1 + round % 3; ++k)
            loops.push_back({corner, {near(rng), near(rng)}, {near(rng), near(rng)}});
        if (round % 2 == 1)
            std::swap(loops.front(), loops.back());
        std::vector<std::vector<uint8_t>> flagged, wantFlagged;
        const bool want = apartByEveryPair(loops, &wantFlagged);
        EXPECT_EQ(kpe::loopsApart(loops, &flagged), want) << "corner on an edge, round " << round;
        if (want) {
            EXPECT_EQ(flagged, wantFlagged) << "corner on an edge, round " << round;
            ++touchingApart;
        }
    }
    // Loops that cross where a corner's two neighbours lie on one side of the other edge (the
    // corner's loop folds back over the line beyond that edge): crossings, not touches.
    {
        const std::vector<kpe::CPath> crossing{{{20, 5}, {0, -5}, {0, 5}}, {{-5, 0}, {5, 0}, {0, -20}}};
        std::vector<std::vector<uint8_t>> flagged, wantFlagged;
        EXPECT_FALSE(apartByEveryPair(crossing, &wantFlagged));
        EXPECT_FALSE(kpe::loopsApart(crossing, &flagged)) << "folded crossing";
    }
    // Loops folded flat along a line, level or upright, whose runs go one way but for edges that
    // stand still in the other coordinate: their edges overlap along the line.
    for (const bool level : {true, false})
        for (int points = 4; points <= 12; ++points) {
            kpe::CPath flat;
            for (int k = 0; k < points; ++k) {
                const int64_t along = k < points / 2 + 1 ? 10 * k : 10 * (points - k) + 5;
                flat.push_back(level ? kpe::CPt{along, 7} : kpe::CPt{7, along});
            }
            EXPECT_EQ(kpe::loopsApart({flat}), apartByEveryPair({flat})) << points << " points, level " << level;
            EXPECT_FALSE(kpe::loopsApart({flat})) << points << " points, level " << level;
        }
    // Apart loops: a square with square holes of many sizes on a lattice.
    for (int round = 0; round < 40; ++round) {
        std::vector<kpe::CPath> loops{{{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}}};
        std::uniform_int_distribution<int64_t> size(1, 4000);
        for (int64_t cx = 0; cx < 20; ++cx)
            for (int64_t cy = 0; cy < 20; ++cy) {
                const int64_t x = 1000 + cx * 4900, y = 1000 + cy * 4900, s = size(rng) + (round == 0 ? 0 : cx * round);
                loops.push_back({{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}});
            }
        const bool want = apartByEveryPair(loops);
        EXPECT_EQ(kpe::loopsApart(loops), want) << "holes, round " << round;
        (want ? apart : notApart)++;
    }
    // Loops longer than the runs of edges the grid holds: jagged rings about centres near one
    // another (apart, nested, touching on the lattice, crossing), each edge against the others.
    int longApart = 0, longNotApart = 0;
    for (int round = 0; round < 300; ++round) {
        const int64_t scale = round % 2 == 0 ? 1 : 1000003;
        std::uniform_int_distribution<int64_t> centre(0, 60), radius(5, 40), jag(0, 3);
        std::uniform_int_distribution<int> points(9, 90);
        std::vector<kpe::CPath> loops(size_t(1 + round % 3));
        for (kpe::CPath& loop : loops) {
            const int64_t cx = centre(rng), cy = centre(rng), r = radius(rng);
            const int n = points(rng);
            for (int k = 0; k < n; ++k) {
                const double a = k * 2 * M_PI / n;
                const int64_t rr = r - jag(rng);
                const kpe::CPt p{(cx + std::llround(rr * std::cos(a))) * scale, (cy + std::llround(rr * std::sin(a))) * scale};
                if (loop.empty() || !(loop.back() == p))
                    loop.push_back(p);
            }
            while (loop.size() > 1 && loop.back() == loop.front())
                loop.pop_back();
        }
        const bool want = apartByEveryPair(loops);
        EXPECT_EQ(kpe::loopsApart(loops), want) << "long loops, round " << round;
        std::vector<std::vector<uint8_t>> wantTouching, flagged;
        const bool wantTouch = apartByEveryPair(loops, &wantTouching);
        EXPECT_EQ(kpe::loopsApart(loops, &flagged), wantTouch) << "long loops touching, round " << round;
        if (wantTouch) {
            EXPECT_EQ(flagged, wantTouching) << "long loops' corners, round " << round;
        }
        (want ? longApart : longNotApart)++;
    }
    EXPECT_GT(longApart, 20);
    EXPECT_GT(longNotApart, 20);
    kpe::CPath star;
    for (int k = 0; k < 2000; ++k) {
        const double a = k * 2 * M_PI / 2000;
        const double r = k % 2 == 0 ? 1000000 : 100;
        star.push_back({std::llround(r * std::cos(a)), std::llround(r * std::sin(a))});
    }
    EXPECT_TRUE(apartByEveryPair({star}) == kpe::loopsApart({star}));
    EXPECT_FALSE(kpe::loopsApart({star})) << "more overlapping boxes than the budget";
    EXPECT_GT(apart, 20);
    EXPECT_GT(notApart, 20);
    EXPECT_GT(touchingApart, 5) << "lattice loops that only touch";
}

// A star whose spokes' boxes overlap by the thousand beside a band of strictly one-way runs of
// edges (a sawtooth out, another back), whose boxes overlap their neighbours' alone: the band's
// length decides whether the pairs stay within the budget, and around where that turns the
// answer is every pair's answer, edge for edge.
TEST(KyvexPEKeyhole, LoopsApartCountsTheNeighboursOfOneWayRuns)
{
    kpe::CPath star;
    for (int k = 0; k < 800; ++k) {
        const double a = k * 2 * M_PI / 800;
        const double r = k % 2 == 0 ? 1000000 : 100;
        star.push_back({std::llround(r * std::cos(a)), std::llround(r * std::sin(a))});
    }
    auto loopsWithBand = [&star](int64_t teeth) {
        kpe::CPath band;
        for (int64_t i = 0; i <= teeth; ++i)
            band.push_back({3000000 + i * 10, (i % 2) * 7});
        for (int64_t i = teeth; i >= 0; --i)
            band.push_back({3000000 + i * 10, 100 + (i % 2) * 7});
        return std::vector<kpe::CPath>{star, band};
    };
    int64_t low = 0, high = 4000; // the budget is spent at low and not at high
    ASSERT_FALSE(apartByEveryPair(loopsWithBand(low)));
    ASSERT_TRUE(apartByEveryPair(loopsWithBand(high)));
    while (high - low > 1) {
        const int64_t mid = (low + high) / 2;
        (apartByEveryPair(loopsWithBand(mid)) ? high : low) = mid;
    }
    for (int64_t teeth = low - 3; teeth <= high + 3; ++teeth)
        EXPECT_EQ(kpe::loopsApart(loopsWithBand(teeth)), teeth >= high) << teeth << " teeth";
    EXPECT_FALSE(kpe::loopsApart(loopsWithBand(low / 2)));
    EXPECT_TRUE(kpe::loopsApart(loopsWithBand(high * 2)));
}

// Bands of one-way runs (a sawtooth out and another back) whose runs follow one another in one
// direction, with a fault the pairs of those runs would hide: the way back touching itself at a
// corner of the way out, running along a level stretch of it, crossing it, or a hole's corner on
// it; either way round, and as every pair finds it.
struct OneWayBandCase {
    const char* fault;
    int variant; // 0 apart, 1 corner on corner, 2 along a level stretch, 3 crossing, 4 hole's corner
    bool apart, apartTouching;
};

void PrintTo(const OneWayBandCase& c, std::ostream* os) { *os << c.fault; }

const OneWayBandCase kOneWayBandCases[] = {
    {"apart bands", 0, true, true},
    {"the way back through a corner of the way out", 1, false, false},
    {"the way back along a level stretch of the way out", 2, false, false},
    {"the way back across the way out", 3, false, false},
    {"a hole's corner on an edge of the way out", 4, false, true},
};

class KeyholeOneWayBands : public ::testing::TestWithParam<OneWayBandCase> {};

TEST_P(KeyholeOneWayBands, RunsOneAfterAnotherStillFindTheFault)
{
    const OneWayBandCase& c = GetParam();
    constexpr int64_t kTeeth = 60;
    kpe::CPath band;
    for (int64_t i = 0; i <= kTeeth; ++i) // level from tooth 20 to 30
        band.push_back({i * 10, i >= 20 && i <= 30 ? 0 : (i % 2) * 3});
    for (int64_t i = kTeeth; i >= 0; --i) {
        kpe::CPt p{i * 10 + 5, 40 + (i % 2) * 3};
        if (c.variant == 1 && i == 41)
            p = {410, 3}; // corner 41 of the way out
        if (c.variant == 2 && (i == 26 || i == 24))
            p = {i * 10 + 5, 0};
        if (c.variant == 3 && i == 45)
            p = {455, -20};
        band.push_back(p);
    }
    std::vector<kpe::CPath> loops{band};
    if (c.variant == 4)
        loops.push_back({{255, 0}, {250, 10}, {255, 20}, {260, 10}});
    for (const bool reversed : {false, true}) {
        std::vector<kpe::CPath> turned = loops;
        if (reversed)
            for (kpe::CPath& loop : turned)
                std::reverse(loop.begin(), loop.end());
        ASSERT_EQ(apartByEveryPair(turned), c.apart) << "reversed " << reversed;
        EXPECT_EQ(kpe::loopsApart(turned), c.apart) << "reversed " << reversed;
        std::vector<std::vector<uint8_t>> flagged, wantFlagged;
        ASSERT_EQ(apartByEveryPair(turned, &wantFlagged), c.apartTouching) << "reversed " << reversed;
        EXPECT_EQ(kpe::loopsApart(turned, &flagged), c.apartTouching) << "touching, reversed " << reversed;
        if (c.apartTouching) {
            EXPECT_EQ(flagged, wantFlagged) << "reversed " << reversed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyholeOneWayBands, ::testing::ValuesIn(kOneWayBandCases));

// Repeated points and points on the line through their neighbours dropped walk after walk until
// a walk drops none, each walk taking a point's neighbour before it as the last point kept.
bool dropCollinearByWalks(kpe::CPath& loop)
{
    auto side = [](const kpe::CPt& a, const kpe::CPt& b, const kpe::CPt& c) {
        const __int128 v = static_cast<__int128>(b.X - a.X) * (c.Y - a.Y) - static_cast<__int128>(b.Y - a.Y) * (c.X - a.X);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    for (bool changed = true; changed && loop.size() >= 3;) {
        changed = false;
        kpe::CPath kept;
        for (size_t k = 0, n = loop.size(); k < n; ++k) {
            const kpe::CPt p = kept.empty() ? loop[(k + n - 1) % n] : kept.back();
            const kpe::CPt &q = loop[k], &r = loop[(k + 1) % n];
            if (q == p || q == r || side(p, q, r) == 0)
                changed = true;
            else
                kept.push_back(q);
        }
        loop = kept;
    }
    return loop.size() >= 3;
}

struct CollinearCase {
    const char* what;
    kpe::CPath loop;
};

void PrintTo(const CollinearCase& c, std::ostream* os) { *os << c.what; }

const CollinearCase kCollinearCases[] = {
    {"a spike whose foot then lies on a straight edge", {{0, 0}, {10, 0}, {10, 5}, {10, 0}, {20, 0}, {20, 10}, {0, 10}}},
    {"the same spike across the loop's closing", {{10, 5}, {10, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}, {10, 0}}},
    {"a spike at the loop's last point", {{10, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}}},
    {"edges of no length", {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}}},
    {"an edge run back over itself", {{0, 0}, {10, 0}, {20, 0}, {5, 0}, {15, 0}, {15, 10}}},
    {"spikes in a row", {{0, 0}, {10, 0}, {10, 5}, {10, 0}, {15, 0}, {15, 5}, {15, 0}, {20, 0}, {20, 10}}},
    {"nothing left", {{0, 0}, {10, 0}, {20, 0}, {10, 0}}},
    {"nothing to drop", {{0, 0}, {10, 0}, {10, 10}}},
};

class KeyholeCollinear : public ::testing::TestWithParam<CollinearCase> {};

TEST_P(KeyholeCollinear, DropsWhatWalksUntilNoneDropsLeave)
{
    for (const bool reversed : {false, true}) {
        kpe::CPath got = GetParam().loop, want = GetParam().loop;
        if (reversed) {
            std::reverse(got.begin(), got.end());
            std::reverse(want.begin(), want.end());
        }
        const bool kept = dropCollinearByWalks(want);
        EXPECT_EQ(kpe::dropCollinear(got), kept) << "reversed " << reversed;
        if (kept) {
            EXPECT_EQ(got, want) << "reversed " << reversed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyholeCollinear, ::testing::ValuesIn(kCollinearCases));

// Loops on a 3 x 3 lattice are full of repeats, spikes and collinear runs: every one of them
// loses the points the walks drop, whatever the walks' number.
TEST(KyvexPEKeyhole, DropCollinearOnLatticeLoopsAsByWalks)
{
    std::mt19937 rng(20261231);
    std::uniform_int_distribution<int64_t> coord(0, 2);
    std::uniform_int_distribution<int> count(3, 12);
    int kept = 0;
    for (int round = 0; round < 20000; ++round) {
        kpe::CPath loop(size_t(count(rng)));
        for (kpe::CPt& p : loop)
            p = {coord(rng), coord(rng)};
        kpe::CPath got = loop, want = loop;
        const bool left = dropCollinearByWalks(want);
        ASSERT_EQ(kpe::dropCollinear(got), left) << "round " << round;
        if (left) {
            ASSERT_EQ(got, want) << "round " << round;
        }
        kept += left;
    }
    EXPECT_GT(kept, 2000);
}

// A point is placed in a loop alike by the loop's bands, by the walk over all its edges and by
// the one walk for many points, as the crossings of a ray counted here give it: star loops with
// level edges and spikes, small on a lattice and spread over the whole coordinate range, points at
// the heights of their corners, none, one or many at once.
TEST(KyvexPEKeyhole, LoopPlacesPointsAlikeByBandsAndByItsEdges)
{
    std::mt19937 rng(20261231);
    auto side = [](const kpe::CPt& a, const kpe::CPt& b, const kpe::CPt& c) {
        const __int128 v = static_cast<__int128>(b.X - a.X) * (c.Y - a.Y) - static_cast<__int128>(b.Y - a.Y) * (c.X - a.X);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    int in = 0, out = 0;
    for (int round = 0; round < 400; ++round) {
        const int64_t range = round % 2 == 0 ? 8 : 1000000000ll;
        std::uniform_int_distribution<int64_t> coord(-range, range);
        std::uniform_int_distribution<int> count(3, 40);
        kpe::CPath loop;
        const int n = count(rng);
        for (int k = 0; k < n; ++k) {
            const kpe::CPt p{coord(rng), coord(rng)};
            loop.push_back(p);
            if (k % 4 == 1) // a level edge
                loop.push_back({coord(rng), p.Y});
        }
        std::vector<kpe::CPt> placed;
        std::vector<uint8_t> wanted, each;
        for (int t = 0; t < 40; ++t) {
            const kpe::CPt p{coord(rng), t % 3 == 0 ? loop[size_t(t) % loop.size()].Y : coord(rng)};
            bool onEdge = false, crossings = false;
            for (size_t k = 0; k < loop.size(); ++k) {
                const kpe::CPt &a = loop[k], &b = loop[(k + 1) % loop.size()];
                if (side(a, b, p) == 0 && std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) &&
                    std::min(a.Y, b.Y) <= p.Y && p.Y <= std::max(a.Y, b.Y))
                    onEdge = true;
                // The edge's lower end counts, its upper end does not; the crossing lies right of p.
                const kpe::CPt &low = a.Y < b.Y ? a : b, &high = a.Y < b.Y ? b : a;
                if (low.Y <= p.Y && p.Y < high.Y && side(low, high, p) > 0)
                    crossings = !crossings;
            }
            if (onEdge)
                continue;
            EXPECT_EQ(kpe::loopContains(loop, p, true), crossings) << "bands, round " << round << " point " << t;
            EXPECT_EQ(kpe::loopContains(loop, p, false), crossings) << "walk, round " << round << " point " << t;
            (crossings ? in : out)++;
            placed.push_back(p);
            wanted.push_back(uint8_t(crossings));
        }
        // All of them at once, by one walk: the first few, or all, of one round's points.
        placed.resize(size_t(round % 3 == 0 ? round % 5 : placed.size()));
        wanted.resize(placed.size());
        kpe::loopContainsEach(loop, placed, each);
        EXPECT_EQ(each, wanted) << "all at once, round " << round;
    }
    EXPECT_GT(in, 500);
    EXPECT_GT(out, 500);
}

// The vertices of a list's polygons and voids as they stand, first vertex first.
std::string rawText(const PEGeomRec* g)
{
    std::string text;
    auto chain = [&text](const PEPathRec* p, const char* kind) {
        text += std::string(kind) + (p->closed ? " closed" : "");
        for (const PEVertexRec& v : p->v)
            text += " " + std::to_string(v.x) + "," + std::to_string(v.y) + (v.end ? "e" : "");
    };
    const auto* list = static_cast<const PEListRec*>(g);
    for (const PEGeomRec* m = list ? list->first : nullptr; m; m = m->next) {
        const auto* p = static_cast<const PEPathRec*>(m);
        chain(p, "polygon");
        for (const PEGeomRec* h = p->voids ? p->voids->first : nullptr; h; h = h->next)
            chain(static_cast<const PEPathRec*>(h), " / line");
        text += " ;";
    }
    return text;
}

// Cut-in zones of both senses, on a fine lattice and far out in the coordinate range: the senses
// the keyhole knows from its exact areas are those Clipper's orientation test finds, and the
// polygons made reading the known paths backwards are vertex for vertex those that turning the
// paths over by that test and chaining them give.
TEST(KyvexPEKeyhole, KnownSensesGiveThePolygonsTheOrientationTestGives)
{
    std::mt19937 rng(20261231);
    int known = 0;
    for (int round = 0; round < 200; ++round) {
        Ring outer = randomOuter(rng);
        const std::vector<Square> holes = randomHoles(rng, std::min<size_t>(outer.size(), 1 + round % 9));
        Ring points = chainPoints(outer, holes);
        if (round % 2 == 1)
            std::reverse(points.begin(), points.end());
        const bool lattice = round / 2 % 2 == 1, far = round / 4 % 2 == 1;
        kpe::CPath path;
        for (const cs_POINTREC& p : points) {
            kpe::CPt q{lattice ? p.x / 125000 : p.x, lattice ? p.y / 125000 : p.y};
            if (far)
                q = {q.X + 2000000000ll, q.Y - 2000000000ll};
            if (path.empty() || !(path.back() == q))
                path.push_back(q);
        }
        std::vector<kpe::Shape> shapes;
        if (!kpe::keyholeShapes(path, shapes))
            continue;
        ASSERT_EQ(shapes.size(), 1u);
        for (size_t k = 0; k < shapes[0].paths.size() && shapes[0].sensesKnown; ++k) {
            kpe::CPath path = shapes[0].paths[k];
            EXPECT_EQ(ClipperLib::Orientation(path), k == 0) << "round " << round << " path " << k;
            std::reverse(path.begin(), path.end());
            EXPECT_EQ(ClipperLib::Orientation(path), k != 0) << "reversed, round " << round << " path " << k;
        }
        known += shapes[0].sensesKnown;
        std::vector<kpe::Shape> turned = shapes;
        turned[0].sensesKnown = false;
        kpe::BoolCtx fast(635), general(635);
        PEGeomRec* got = kpe::shapesToList(fast, shapes);
        PEGeomRec* want = kpe::shapesToList(general, turned);
        EXPECT_EQ(rawText(got), rawText(want)) << "round " << round;
        KyvexPE_DeleteGeom(got);
        KyvexPE_DeleteGeom(want);
    }
    EXPECT_GT(known, 100);
}

// A loop's sense from its exact area is said to be Clipper's only where rounding cannot turn
// Clipper's sum: checked against Clipper's own test on loops of every size, on a lattice, far
// out in the range, and on slivers of next to no area there, both ways round.
TEST(KyvexPEKeyhole, AreaSignIsTrustedOnlyWhereClipperFindsIt)
{
    std::mt19937 rng(20261231);
    auto exactArea2 = [](const kpe::CPath& loop) {
        __int128 sum = 0;
        for (size_t k = 0, n = loop.size(); k < n; ++k) {
            const kpe::CPt &p = loop[k], &q = loop[(k + 1) % n];
            sum += static_cast<__int128>(p.X) * q.Y - static_cast<__int128>(q.X) * p.Y;
        }
        return sum;
    };
    int trusted = 0, doubted = 0;
    for (int round = 0; round < 3000; ++round) {
        const int kind = round % 3; // a lattice, the whole range, a sliver far out
        const int64_t range = kind == 0 ? 8 : 2000000000ll;
        std::uniform_int_distribution<int64_t> coord(-range, range), small(-3, 3);
        std::uniform_int_distribution<int> count(3, kind == 2 ? 6 : 60);
        kpe::CPath loop;
        const int n = count(rng);
        const kpe::CPt base{coord(rng), coord(rng)}, step{small(rng) * 1000 + 1, small(rng) * 1000};
        for (int k = 0; k < n; ++k) {
            if (kind == 2) // along one line, a unit or so off it
                loop.push_back({base.X / 2 + k * step.X * (k % 2 ? 1 : -1) + small(rng) % 2,
                                base.Y / 2 + k * step.Y * (k % 2 ? 1 : -1) + small(rng) % 2});
            else
                loop.push_back({coord(rng), coord(rng)});
        }
        const __int128 a = exactArea2(loop);
        const kpe::Box64 box = kpe::pathBox(loop);
        if (!kpe::areaSignBeyondRounding(a, loop.size(), box)) {
            ++doubted;
            continue;
        }
        ++trusted;
        EXPECT_NE(a, 0) << "round " << round;
        EXPECT_EQ(ClipperLib::Orientation(loop), a > 0) << "round " << round;
        std::reverse(loop.begin(), loop.end());
        EXPECT_EQ(ClipperLib::Orientation(loop), a < 0) << "reversed, round " << round;
    }
    EXPECT_GT(trusted, 1500);
    EXPECT_GT(doubted, 300);
    const int64_t beyond = int64_t(1) << 51;
    for (const kpe::Box64& huge : {kpe::Box64{-beyond, 0, 10, 10}, kpe::Box64{0, 0, beyond, 10},
                                   kpe::Box64{0, -beyond, 10, 10}, kpe::Box64{0, 0, 10, beyond}})
        EXPECT_FALSE(kpe::areaSignBeyondRounding(__int128(1) << 100, 4, huge)) << "beyond exact doubles";
    EXPECT_FALSE(kpe::areaSignBeyondRounding(1000, 2, kpe::Box64{0, 0, 10, 10})) << "no loop";
    EXPECT_TRUE(kpe::areaSignBeyondRounding(-2, 3, kpe::Box64{0, 0, 1, 1})) << "a unit triangle at the origin";
}

// Zone fills leave a hole's rounded corner on the outline or on another hole's edge: loops that
// touch at such a corner without crossing still give the outer loop less its holes, the same
// polygons as the general boolean. Any other contact is left to the union.
struct TouchCase {
    const char* what;
    std::vector<Ring> holes; // clockwise, each reached by a cut from the outline's next corner
    bool outerLessHoles;
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.what; }

const Ring kDiamondOnTheEdge{{45, 40}, {55, 20}, {45, 0}, {35, 20}};
const Ring kSquareAbove{{60, 60}, {60, 80}, {80, 80}, {80, 60}};
const Ring kDiamondUnderTheSquare{{70, 40}, {60, 50}, {70, 60}, {80, 50}};

const TouchCase kTouchCases[] = {
    {"a hole's corner on the outline", {kDiamondOnTheEdge}, true},
    {"a hole's corner on another hole's edge", {kSquareAbove, kDiamondUnderTheSquare}, true},
    {"holes touching one another and the outline", {kDiamondOnTheEdge, kSquareAbove, kDiamondUnderTheSquare}, true},
    {"a hole crossing the outline at its corners", {{{40, 20}, {45, 0}, {40, -10}, {35, 0}}}, false},
    {"a hole outside touching the outline", {{{45, -40}, {35, -20}, {45, 0}, {55, -20}}}, false},
    {"a hole's corner on a corner of the outline", {{{90, 30}, {95, 10}, {100, 0}, {80, 10}}}, false},
    {"a corner on the outline between corners dropped as collinear", {{{30, 40}, {40, 20}, {30, 0}, {20, 20}}}, true},
    {"a hole's edge along the outline", {{{50, 0}, {50, 20}, {70, 20}, {70, 0}}}, false},
    {"a hole whose every corner is on the outline", {{{50, 100}, {100, 50}, {50, 0}, {0, 50}}}, false},
};

class KeyholeTouch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(KeyholeTouch, TouchingCornersKeepTheOuterLoopLessItsHoles)
{
    const TouchCase& c = GetParam();
    const Ring outer{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {100, 0}, {100, 100}, {0, 100}};
    kpe::CPath path;
    for (size_t k = 0; k < outer.size(); ++k) {
        path.push_back({outer[k].x, outer[k].y});
        if (k >= c.holes.size())
            continue;
        for (const cs_POINTREC& p : c.holes[k])
            path.push_back({p.x, p.y});
        path.push_back({c.holes[k][0].x, c.holes[k][0].y});
        path.push_back({outer[k].x, outer[k].y});
    }
    std::vector<kpe::Shape> shapes;
    EXPECT_EQ(kpe::keyholeShapes(path, shapes), c.outerLessHoles);
    if (!c.outerLessHoles)
        return;
    PEGeom chain = cutInChain(outer, c.holes);
    PEGeom got = KyvexPE_EnclosedArea(chain);
    PEGeom want = subtracted(outer, c.holes);
    EXPECT_EQ(kpetest::dump(got), kpetest::dump(want));
    EXPECT_TRUE(kpetest::resultOriented(got));
    KyvexPE_DeleteGeom(got);
    KyvexPE_DeleteGeom(want);
    KyvexPE_DeleteGeom(chain);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyholeTouch, ::testing::ValuesIn(kTouchCases));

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
