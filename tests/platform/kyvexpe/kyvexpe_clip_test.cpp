// The bridge's own shortcuts against the general computations they stand in for.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

struct CircleCase {
    int32_t cx, cy, r;
    bool cw;
};

// Chord points are worked out for half of each half circle and mirrored; every one must still be
// its true point rounded, and the whole set exactly symmetric about both axes of the centre.
TEST(KyvexPEChords, CirclePointsAreTheTruePointsRoundedAndExactlySymmetric)
{
    const CircleCase cases[] = {
        {0, 0, 1000, true},        {-7, 3, 1001, false},       {123456, -98765, 155555, true},
        {5, 5, 636, false},        {-400000, 250001, 12345, true}, {0, 0, 2000000, false},
    };
    for (const CircleCase& c : cases) {
        kpe::BoolCtx ctx(635);
        PECircleRec disc;
        disc.cx = c.cx;
        disc.cy = c.cy;
        disc.r = c.r;
        disc.cw = c.cw;
        std::vector<kpe::Seg> segs;
        kpe::circleSegs(disc, segs);
        kpe::CPath path;
        std::vector<int32_t> arcs;
        kpe::chordChain(ctx, segs, path, &arcs);
        ASSERT_EQ(arcs.size(), 2u);
        const int32_t n = ctx.book.at(arcs[0]).n;
        ASSERT_EQ(path.size(), size_t(2 * n)) << "r " << c.r;
        std::set<std::pair<int64_t, int64_t>> points;
        for (const kpe::CPt& p : path)
            points.insert({p.X, p.Y});
        for (const kpe::CPt& p : path) {
            const int64_t mx = 2 * int64_t(c.cx) - p.X, my = 2 * int64_t(c.cy) - p.Y;
            EXPECT_TRUE(points.count({mx, p.Y}) && points.count({p.X, my}) && points.count({mx, my}))
                << "r " << c.r << " point " << p.X << "," << p.Y;
        }
        // Point k of each half lies at angle a0 + k step, rounded about the centre.
        for (int32_t id : arcs) {
            const kpe::ArcRecipe& a = ctx.book.at(id);
            for (int32_t k = 1; k < a.n; ++k) {
                const kpe::CPt p = ctx.book.point(a, k);
                const double t = a.a0 + k * a.step;
                EXPECT_LE(std::fabs(double(p.X - c.cx) - a.r * std::cos(t)), 0.5 + 1e-6) << "r " << c.r << " k " << k;
                EXPECT_LE(std::fabs(double(p.Y - c.cy) - a.r * std::sin(t)), 0.5 + 1e-6) << "r " << c.r << " k " << k;
            }
        }
    }
}

// An upright rectangle given as four corners, or a disc: two such sources are told apart from
// their boxes. The answer must be the general test's, which reads their outlines.
PEGeom rectPolygon(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    PEGeom p = KyvexPE_NewPEPoly();
    KyvexPE_AddVtx(p, x0, y1);
    KyvexPE_AddVtx(p, x1, y1);
    KyvexPE_AddVtx(p, x1, y0);
    KyvexPE_AddVtx(p, x0, y0);
    KyvexPE_ClosePoly(p);
    return p;
}

bool apart(PEGeom a, PEGeom b, bool shortcut)
{
    PEGeom list = KyvexPE_NewPEList();
    KyvexPE_AddGeom(list, a);
    KyvexPE_AddGeom(list, b);
    std::vector<kpe::AreaMember> members;
    kpe::areaMembers(list, members);
    kpe::BoolCtx ctx(635);
    std::vector<kpe::Shape> shapes;
    for (const kpe::AreaMember& m : members)
        kpe::memberShape(ctx, m, shapes);
    EXPECT_EQ(shapes.size(), 2u);
    bool answer = false;
    if (shapes.size() == 2) {
        EXPECT_TRUE(shapes[0].src && shapes[1].src);
        if (!shortcut)
            for (kpe::Shape& s : shapes)
                s.fillsBox = false; // a disc's outline is built from its box either way
        answer = kpe::sourcesApart(ctx, shapes[0], shapes[1]);
    }
    KyvexPE_DeleteGeom(list);
    return answer;
}

struct PairCase {
    const char* what;
    bool secondIsDisc;
    int32_t x0, y0, x1, y1; // the rectangle, or the second disc's centre and radius in x0, y0, x1
    bool apart;
};

TEST(KyvexPEClusters, BoxedSourcesAreToldApartAsTheirOutlinesWouldBe)
{
    // The first source is always the disc of radius 1000 about the origin.
    const PairCase cases[] = {
        {"rectangle overlapping the disc", false, 500, -100, 3000, 100, false},
        {"rectangle exactly one unit past the rim", false, 1001, -100, 3000, 100, false},
        {"rectangle two units past the rim", false, 1002, -100, 3000, 100, true},
        {"rectangle holding the centre", false, -5000, -5000, 5000, 5000, false},
        {"rectangle below, one past", false, -100, -4000, 100, -1001, false},
        {"rectangle below, two past", false, -100, -4000, 100, -1002, true},
        // Corner (708, 708) is 1001.3 from the centre: apart; (707, 707) is 999.8: it meets.
        {"corner off the rim diagonally", false, 708, 708, 3000, 3000, true},
        {"corner inside the rim diagonally", false, 707, 707, 3000, 3000, false},
        {"corner at 1000.6 (within the unit)", false, 601, 800, 3000, 3000, false},
        {"discs touching", true, 2000, 0, 1000, 0, false},
        {"discs one unit apart", true, 2001, 0, 1000, 0, true},
        {"discs overlapping diagonally", true, 1400, 1400, 1000, 0, false},
        {"discs apart diagonally", true, 1415, 1415, 1000, 0, true},
    };
    for (const PairCase& c : cases) {
        for (bool shortcut : {true, false}) {
            PEGeom disc = KyvexPE_NewPECircle({0, 0}, 1000, 1);
            PEGeom other = c.secondIsDisc ? KyvexPE_NewPECircle({c.x0, c.y0}, c.x1, 1)
                                          : rectPolygon(c.x0, c.y0, c.x1, c.y1);
            EXPECT_EQ(apart(disc, other, shortcut), c.apart) << c.what << (shortcut ? " (from boxes)" : " (outlines)");
        }
    }
    // Two upright rectangles whose boxes overlap always meet, a shared corner included.
    for (bool shortcut : {true, false}) {
        EXPECT_FALSE(apart(rectPolygon(0, 0, 10, 10), rectPolygon(10, 10, 20, 20), shortcut));
        EXPECT_FALSE(apart(rectPolygon(0, 0, 100, 100), rectPolygon(10, 10, 20, 20), shortcut));
    }
}

// A chain of straight segments read as a ring gives the points its segments give, chorded: the
// starts of the segments that have a length, repeats dropped, the closing segment included.
TEST(KyvexPEChord, StraightRingPointsAreTheSegmentsStarts)
{
    std::mt19937 rng(20261231);
    std::uniform_int_distribution<int> coord(-3, 3), count(0, 9);
    for (int round = 0; round < 2000; ++round) {
        PEGeom line = KyvexPE_NewPELine();
        auto* chain = static_cast<PEPathRec*>(line);
        const int n = count(rng);
        for (int k = 0; k < n; ++k) {
            // Pushed as they come: runs of one point, and a last point equal to the first.
            PEVertexRec v;
            v.x = coord(rng);
            v.y = coord(rng);
            chain->push(v);
        }
        std::vector<kpe::Seg> segs;
        kpe::pathSegs(*chain, segs, true);
        kpe::BoolCtx ctx(635);
        kpe::CPath want, got;
        kpe::chordChain(ctx, segs, want);
        ASSERT_TRUE(kpe::straightRingPoints(*chain, got));
        EXPECT_EQ(got, want) << "round " << round;
        KyvexPE_DeleteGeom(line);
    }
    PEGeom arc = KyvexPE_NewPELine();
    KyvexPE_AddArcToLine(arc, 0, 0, 100, 100, 0, -100, 0, 0);
    kpe::CPath untouched;
    EXPECT_FALSE(kpe::straightRingPoints(*static_cast<PEPathRec*>(arc), untouched));
    EXPECT_TRUE(untouched.empty());
    KyvexPE_DeleteGeom(arc);
}

// A chain's type, kind and vertices as text.
std::string chainText(const PEPathRec* p)
{
    std::string t = std::to_string(p->type) + (p->closed ? " closed:" : " open:");
    for (const PEVertexRec& v : p->v)
        t += " " + std::to_string(v.x) + "," + std::to_string(v.y) + (v.arc ? "a" : "") + (v.end ? "e" : "");
    return t;
}

// A result ring with no arcs to restore becomes the chain its restored segments make, vertex for
// vertex: rings of a few lattice points with runs of one point, a last point equal to the first,
// every point the same, as polygons and as lines closed or open; its vertices take exactly their
// room.
TEST(KyvexPEResult, StraightRingChainIsTheRestoredSegmentsChain)
{
    std::mt19937 rng(20261231);
    std::uniform_int_distribution<int> coord(-2, 2), count(0, 8);
    kpe::ArcBook book;
    kpe::ArcIndex arcs(book);
    arcs.clear();
    kpe::RestoreScratch room;
    int folded = 0, empty = 0;
    for (int round = 0; round < 3000; ++round) {
        kpe::CPath ring;
        const int n = count(rng);
        for (int k = 0; k < n; ++k)
            ring.push_back({coord(rng), coord(rng)});
        std::vector<kpe::Seg> segs;
        kpe::restoreRing(arcs, 635, ring, segs, room);
        for (const int kind : {0, 1, 2}) { // a polygon, a closed line, an open line
            const bool polygon = kind == 0, closed = kind == 1;
            PEPathRec* want = polygon ? kpe::newPolygonFromSegs(segs) : kpe::newLineFromSegs(segs, closed);
            PEPathRec* got = kpe::straightChain(polygon ? kPEPolygon : kPELine, ring, closed);
            ASSERT_TRUE(want && got);
            EXPECT_EQ(chainText(got), chainText(want)) << "round " << round << " kind " << kind;
            EXPECT_EQ(got->v.capacity(), got->v.size()) << "its vertices take their room, round " << round;
            folded += !want->v.empty() && want->v.size() == segs.size();
            empty += want->v.empty();
            delete want;
            delete got;
        }
    }
    EXPECT_GT(folded, 0);
    EXPECT_GT(empty, 0);
}

// A ring without repeated neighbours read backwards chains as the ring reversed chains straight,
// in both kinds of closed chain, on a lattice and over the whole coordinate range.
TEST(KyvexPEResult, BackwardChainIsTheReversedRingsStraightChain)
{
    std::mt19937 rng(20261231);
    for (int round = 0; round < 2000; ++round) {
        const int32_t range = round % 2 == 0 ? 2 : 2000000000;
        std::uniform_int_distribution<int32_t> coord(-range, range);
        std::uniform_int_distribution<int> count(1, 12);
        kpe::CPath ring;
        const int n = count(rng);
        while (int(ring.size()) < n) {
            const kpe::CPt q{coord(rng), coord(rng)};
            if (ring.empty() || !(ring.back() == q))
                ring.push_back(q);
        }
        if (ring.size() > 1 && ring.back() == ring.front())
            ring.pop_back();
        const kpe::CPath reversed(ring.rbegin(), ring.rend());
        for (const int32_t type : {kPEPolygon, kPELine}) {
            PEPathRec* want = kpe::straightChain(type, reversed, type != kPEPolygon);
            PEPathRec* got = kpe::backwardChain(type, ring);
            ASSERT_TRUE(want && got);
            EXPECT_EQ(chainText(got), chainText(want)) << "round " << round << " type " << type;
            EXPECT_EQ(got->v.capacity(), got->v.size()) << "round " << round;
            delete want;
            delete got;
        }
    }
}

// What the offsetter makes of the path with the sizing's own settings (mitre limit 2, a quarter
// unit of arc tolerance: no arcs on a mitred rectangle).
std::vector<kpe::Shape> offsetterSized(const kpe::CPath& path, int64_t d)
{
    ClipperLib::ClipperOffset offsetter(2.0, 0.25);
    offsetter.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::PolyTree tree;
    offsetter.Execute(tree, double(d));
    std::vector<kpe::Shape> out;
    kpe::treeToShapes(tree, out);
    return out;
}

// A rectangle from any corner, either way round, sized out and in: the shortcut's shape is the
// offsetter's corner for corner (and box for box); where a shrink leaves nothing it declines.
TEST(KyvexPESizedRectangle, EveryRectangleSizesAsTheOffsetterSizesIt)
{
    struct Rect {
        int64_t x0, y0, x1, y1;
    };
    const Rect rects[] = {{0, 0, 10, 10}, {-5, -7, 6, 8}, {0, 0, 1, 1}, {100, 200, 101, 207}, {0, 0, 7, 1},
                          {-1000000, -3, 1000001, 4}, {-2147483647, -2147483647, 2147483647, 2147483647},
                          {3, 3, 9, 10}};
    int sized = 0;
    for (const Rect& r : rects)
        for (int64_t d : {3, -3, 1, -1, 0, 5000, -2, -4, -5}) {
            for (int start = 0; start < 4; ++start)
                for (bool reversed : {false, true}) {
                    kpe::CPath corners{{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
                    kpe::CPath path;
                    for (int k = 0; k < 4; ++k)
                        path.push_back(corners[size_t(reversed ? (start + 4 - k) % 4 : (start + k) % 4)]);
                    kpe::Shape shape, out;
                    shape.paths = {path};
                    const std::vector<kpe::Shape> want = offsetterSized(path, d);
                    const std::string row = std::to_string(r.x0) + "," + std::to_string(r.y0) + " " +
                                            std::to_string(r.x1) + "," + std::to_string(r.y1) + " d " +
                                            std::to_string(d) + " from " + std::to_string(start);
                    if (!kpe::sizedRectangle(shape, d, out)) {
                        EXPECT_TRUE(want.empty()) << row << ": declined though the offsetter gives a shape";
                        continue;
                    }
                    ++sized;
                    ASSERT_EQ(want.size(), 1u) << row;
                    EXPECT_EQ(out.paths, want[0].paths) << row;
                    EXPECT_EQ(out.box.x0, want[0].box.x0) << row;
                    EXPECT_EQ(out.box.y0, want[0].box.y0) << row;
                    EXPECT_EQ(out.box.x1, want[0].box.x1) << row;
                    EXPECT_EQ(out.box.y1, want[0].box.y1) << row;
                    EXPECT_EQ(out.clean, want[0].clean) << row;
                }
        }
    EXPECT_GT(sized, 300) << "most rows go the short way";
}

// Rows at the edge of a shrink: a side of exactly twice the distance vanishes in the offsetter and
// is declined; one unit more leaves a side of one unit, sized the short way.
TEST(KyvexPESizedRectangle, ShrinkToNothingIsDeclinedAndOneUnitLeftIsKept)
{
    kpe::Shape shape, out;
    shape.paths = {{{0, 0}, {6, 0}, {6, 20}, {0, 20}}};
    EXPECT_FALSE(kpe::sizedRectangle(shape, -3, out));
    EXPECT_TRUE(offsetterSized(shape.paths[0], -3).empty());
    shape.paths = {{{0, 0}, {7, 0}, {7, 20}, {0, 20}}};
    ASSERT_TRUE(kpe::sizedRectangle(shape, -3, out));
    EXPECT_EQ(out.paths, (kpe::CPaths{{{4, 17}, {3, 17}, {3, 3}, {4, 3}}}));
}

// Shapes that are not one plain rectangle go to the offsetter: a fifth point on a side, a path
// that runs back along a side, two steps the same way, a flat path along one line,
// a diagonal step, a hole, an L, a flat box.
TEST(KyvexPESizedRectangle, OtherShapesAreDeclined)
{
    const std::vector<kpe::CPaths> others = {
        {{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {{{0, 0}, {10, 0}, {0, 0}, {10, 0}}},
        {{{0, 0}, {5, 0}, {10, 0}, {10, 10}}},
        {{{0, 0}, {10, 0}, {20, 0}, {15, 0}}},
        {{{0, 0}, {10, 0}, {10, 10}, {10, 0}}},
        {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {2, 4}, {4, 4}, {4, 2}}},
        {{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}},
        {{{0, 0}, {10, 0}, {10, 0}, {0, 0}}},
        {},
    };
    for (size_t i = 0; i < others.size(); ++i) {
        kpe::Shape shape, out;
        shape.paths = others[i];
        EXPECT_FALSE(kpe::sizedRectangle(shape, 3, out)) << "row " << i;
    }
}

} // namespace
