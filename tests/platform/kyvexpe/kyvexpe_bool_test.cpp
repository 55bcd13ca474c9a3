/*
 * Checks the engine's boolean operations on polygons (merge, overlap, subtract, xor and enclosed
 * area) against results worked out by hand. Operands are built from text or vertex by vertex, one
 * operation runs, and the result is compared as a canonical dump, a doubled area or a list of
 * segments, the last where arcs must survive. Two tables drive the small straight-edged cases;
 * separate tests cover ownership, arcs, large inputs and cancelling. A merge called with 1 frees
 * its input list and members, so those tests delete only the result. The live geometry count, the
 * cancelled flag and the progress meter are shared by the whole process, so tests compare against
 * a baseline or restore what they change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/kyvexpe/kyvexpe.h"
#include "platform/kyvexpe/kpe_test_util.h"
#include "platform/kyvexpe/kyvexpe_services.h"

namespace {

using kpetest::area2;
using kpetest::dump;
using kpetest::parseList;
using kpetest::parsePolygon;

// Both opName and run switch over these values: one added here without its cases there would print
// as "?" and give a null result.
enum class Op { Union, Overlap, Subtract, Xor };

const char* opName(Op op)
{
    switch (op) {
    case Op::Union: return "union";
    case Op::Overlap: return "overlap";
    case Op::Subtract: return "subtract";
    case Op::Xor: return "xor";
    }
    return "?";
}

// Leaves a and b alive and unchanged, because the parameterized test passes the same pair in up to
// three times and then measures and deletes them itself.
PEGeom run(Op op, PEGeom a, PEGeom b)
{
    switch (op) {
    case Op::Union: {
        // Each operand stands for its own area, so a counter-clockwise one enters turned.
        PEGeom list = KyvexPE_NewPEList();
        for (PEGeom g : {a, b}) {
            // A copy goes into the list since the consuming merge below frees its members, while
            // the caller still owns a and b.
            PEGeom copy = KyvexPE_Copy(g);
            // Merge reads a counter-clockwise member as one that removes area. Unturned, a
            // counter-clockwise first square would remove nothing and add nothing, and its union
            // with kSqB would measure 200 instead of 350.
            if (KyvexPE_PolyDirection(copy) == -1)
                KyvexPE_Reverse(copy);
            KyvexPE_AddGeom(list, copy);
        }
        return KyvexPE_Merge(list, 1);
    }
    case Op::Overlap: return KyvexPE_Overlap(a, b);
    case Op::Subtract: return KyvexPE_Subtract(a, b);
    case Op::Xor: return KyvexPE_Xor(a, b);
    }
    return nullptr;
}

// One boolean case: inputs, operation, the exact result (canonical dump, outlines clockwise and
// voids counter-clockwise) and its doubled area.
struct BoolCase {
    // Says what the row is about; it is also the text that PrintTo shows for a failing row.
    const char* fault;
    // Both operands are single polygons in parsePolygon's form: "/" before a void, but no ";"
    // since that is not split here.
    const char* a;
    const char* b;
    Op op;
    // Compared as plain text, so it must already be canonical: each ring from its least vertex,
    // voids and polygons in string order, "" for no area.
    const char* expected;
    // Doubling keeps the shoelace sum a whole number. The two squares cover 100 + 100 - 25 = 175,
    // written as 350.
    int64_t area2;
};

// Clockwise and starting at the least vertex, so this text equals its own dump; the null operand
// test relies on that.
const char* const kSqA = "0,0 0,10 10,10 10,0";
const char* const kSqB = "5,5 5,15 15,15 15,5";

// The areas can be checked by hand. In the overlap with a void, the shared strip is 5 by 10 = 50,
// the hole takes 2 by 4 = 8 from it, and 42 doubled is 84. In the union reaching out of the hole,
// the frame is 900 - 676 = 224, the bar 300 and their common part 20, so 504 doubled is 1008.
const BoolCase kCases[] = {
    {"overlapping squares unite into one outline", kSqA, kSqB, Op::Union,
     "0,0 0,10 5,10 5,15 15,15 15,5 10,5 10,0", 350},
    {"overlap keeps the shared square", kSqA, kSqB, Op::Overlap, "5,5 5,10 10,10 10,5", 50},
    {"difference leaves an L", kSqA, kSqB, Op::Subtract, "0,0 0,10 5,10 5,5 10,5 10,0", 150},
    {"xor leaves both Ls", kSqA, kSqB, Op::Xor,
     "0,0 0,10 5,10 5,5 10,5 10,0 ; 5,10 5,15 15,15 15,5 10,5 10,10", 300},
    {"disjoint squares stay two polygons", kSqA, "20,0 20,10 30,10 30,0", Op::Union,
     "0,0 0,10 10,10 10,0 ; 20,0 20,10 30,10 30,0", 400},
    {"disjoint squares have no overlap", kSqA, "20,0 20,10 30,10 30,0", Op::Overlap, "", 0},
    {"a square inside another cuts a void", kSqA, "2,2 2,4 4,4 4,2", Op::Subtract,
     "0,0 0,10 10,10 10,0 / 2,2 4,2 4,4 2,4", 192},
    {"a square inside another is their overlap", kSqA, "2,2 2,4 4,4 4,2", Op::Overlap, "2,2 2,4 4,4 4,2", 8},
    {"edge-sharing squares merge without the seam", kSqA, "10,0 10,10 20,10 20,0", Op::Union,
     "0,0 0,10 20,10 20,0", 400},
    {"edge-sharing squares have no overlap area", kSqA, "10,0 10,10 20,10 20,0", Op::Overlap, "", 0},
    {"subtracting a cover leaves nothing", kSqA, "-1,-1 -1,11 11,11 11,-1", Op::Subtract, "", 0},
    {"a counter-clockwise operand is still its area", "0,0 10,0 10,10 0,10", kSqB, Op::Overlap,
     "5,5 5,10 10,10 10,5", 50},
    {"a notch from the boundary stays an outline, not a void", kSqA, "4,-2 4,5 6,5 6,-2", Op::Subtract,
     "0,0 0,10 10,10 10,0 6,0 6,5 4,5 4,0", 180},
    {"a void of the operand is kept out of the overlap", "0,0 0,10 10,10 10,0 / 3,3 7,3 7,7 3,7",
     "5,0 5,10 15,10 15,0", Op::Overlap, "5,0 5,3 7,3 7,7 5,7 5,10 10,10 10,0", 84},
    {"a square in another's hole stays apart though their boxes overlap",
     "0,0 0,30 30,30 30,0 / 2,2 28,2 28,28 2,28", "10,10 10,20 20,20 20,10", Op::Union,
     "0,0 0,30 30,30 30,0 / 2,2 28,2 28,28 2,28 ; 10,10 10,20 20,20 20,10", 648},
    {"a square reaching out of another's hole joins it", "0,0 0,30 30,30 30,0 / 2,2 28,2 28,28 2,28",
     "10,10 10,20 40,20 40,10", Op::Union,
     "0,0 0,30 30,30 30,20 40,20 40,10 30,10 30,0 / 2,2 28,2 28,10 10,10 10,20 28,20 28,28 2,28", 1008},
    {"crossing bars meet at integer points", "0,4 0,6 10,6 10,4", "4,0 4,10 6,10 6,0", Op::Union,
     "0,4 0,6 4,6 4,10 6,10 6,6 10,6 10,4 6,4 6,0 4,0 4,4", 72},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BoolCase; otherwise a failing row prints as raw bytes.
void PrintTo(const BoolCase& c, std::ostream* os)
{
    *os << c.fault;
}

class BoolCases : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BoolCases, ExactResultAndArea)
{
    const BoolCase& c = GetParam();
    PEGeom a = parsePolygon(c.a);
    PEGeom b = parsePolygon(c.b);
    PEGeom r = run(c.op, a, b);
    // The dump evens out start vertex and order but not direction, so a ring that runs the wrong
    // way round fails here.
    EXPECT_EQ(dump(r), c.expected) << opName(c.op);
    // Exact equality of doubles works because small integer coordinates and straight edges give
    // sums without rounding.
    EXPECT_EQ(area2(r), double(c.area2));
    // Rows expecting "" may give null, which dump and area2 accept; there are then no rings to
    // check.
    if (r) {
        EXPECT_TRUE(kpetest::resultOriented(r)) << dump(r);
    }
    // Inclusion-exclusion holds for every pair of operands.
    PEGeom u = run(Op::Union, a, b);
    PEGeom i = run(Op::Overlap, a, b);
    // For the two basic squares this is 350 + 50 = 200 + 200. It runs in the subtract and xor rows
    // too, so each pair also tests union and overlap.
    EXPECT_EQ(area2(u) + area2(i), area2(a) + area2(b));
    for (PEGeom g : {a, b, r, u, i})
        KyvexPE_DeleteGeom(g);
}

INSTANTIATE_TEST_SUITE_P(Exact, BoolCases, ::testing::ValuesIn(kCases));

TEST(KyvexPEMerge, ReversedMemberRemovesOnlyWhatCameBefore)
{
    // dark A, clear B over A's right half, dark C over B's right half: (A - B) + C.
    PEGeom list = KyvexPE_NewPEList();
    KyvexPE_AddGeom(list, parsePolygon("0,0 0,10 10,10 10,0"));
    PEGeom clear = parsePolygon("5,0 5,10 15,10 15,0");
    // The text is clockwise, so it takes this turn to make the member remove area instead of
    // adding it.
    KyvexPE_Reverse(clear);
    EXPECT_EQ(KyvexPE_PolyDirection(clear), -1);
    KyvexPE_AddGeom(list, clear);
    KyvexPE_AddGeom(list, parsePolygon("8,0 8,10 20,10 20,0"));
    PEGeom r = KyvexPE_Merge(list, 1);
    // The removal leaves 0 to 5 of the first square, and the last one adds 8 to 20 in full,
    // including 8 to 10 that was just cleared. Were the clear member applied last, only 15 to 20
    // of the last would remain.
    EXPECT_EQ(dump(r), "0,0 0,10 5,10 5,0 ; 8,0 8,10 20,10 20,0");
    KyvexPE_DeleteGeom(r);
}

TEST(KyvexPEMerge, NestedReversedListSubtractsItsMembers)
{
    PEGeom list = KyvexPE_NewPEList();
    KyvexPE_AddGeom(list, parsePolygon("0,0 0,10 10,10 10,0"));
    PEGeom clear = parseList("2,2 2,4 4,4 4,2 ; 6,6 6,8 8,8 8,6");
    // Reversing the list turns the polygons inside it, which is why both squares come back as
    // voids.
    KyvexPE_Reverse(clear);
    KyvexPE_AddGeom(list, clear);
    PEGeom r = KyvexPE_Merge(list, 1);
    EXPECT_EQ(dump(r), "0,0 0,10 10,10 10,0 / 2,2 4,2 4,4 2,4 / 6,6 8,6 8,8 6,8");
    KyvexPE_DeleteGeom(r);
}

TEST(KyvexPEMerge, ConsumeFreesTheInputAndKeepIsUntouched)
{
    // A baseline and not zero, so geometry alive from elsewhere in the process doesn't disturb the
    // comparison.
    int64_t before = KyvexPE_LiveGeomCount();
    PEGeom list = parseList("0,0 0,10 10,10 10,0 ; 5,5 5,15 15,15 15,5");
    PEGeom kept = KyvexPE_Merge(list, 0);
    // The first merge was told to keep its input, so the list must still hold both squares and be
    // fit for the second merge.
    EXPECT_EQ(KyvexPE_GetListSize(list), 2);
    PEGeom consumed = KyvexPE_Merge(list, 1);
    EXPECT_EQ(dump(kept), dump(consumed));
    KyvexPE_DeleteGeom(kept);
    KyvexPE_DeleteGeom(consumed);
    // The list isn't deleted here: the count returns to the baseline only if the consuming merge
    // freed it along with its members.
    EXPECT_EQ(KyvexPE_LiveGeomCount(), before);
}

// A consuming merge hands lone polygon members over as result polygons: their vertices must be
// rewritten as a copied result's would be (closing duplicate dropped, arcs kept) and walkable.
TEST(KyvexPEMerge, ConsumedLonePolygonsBecomeResultsEqualToCopies)
{
    int64_t before = KyvexPE_LiveGeomCount();
    // Each call makes an equal, separate list, one for the keeping merge and one for the consuming
    // merge.
    auto build = [] {
        PEGeom list = parseList("0,0 0,10 10,10 10,0 0,0 ; 5,5 5,15 15,15 15,5 ; 40,0 40,10 50,10 50,0");
        KyvexPE_AddGeom(list, KyvexPE_NewPECircle({100, 100}, 20, 1));
        // Puts the polygon with an arc one level down, so a lone member of a nested list is
        // covered as well.
        PEGeom inner = KyvexPE_NewPEList();
        PEGeom arcPoly = KyvexPE_NewPEPoly();
        KyvexPE_AddVtx(arcPoly, 200, 0);
        // A clockwise half circle about (200, 10) from (200, 0) to (200, 20), bulging left to x =
        // 190.
        KyvexPE_AddArcToLine(arcPoly, 200, 10, 10, 200, 0, 200, 20, 1);
        KyvexPE_AddVtx(arcPoly, 230, 20);
        KyvexPE_AddVtx(arcPoly, 230, 0);
        KyvexPE_ClosePoly(arcPoly);
        KyvexPE_AddGeom(inner, arcPoly);
        KyvexPE_AddGeom(list, inner);
        return list;
    };
    PEGeom source = build();
    PEGeom kept = KyvexPE_Merge(source, 0);
    PEGeom consumed = KyvexPE_Merge(build(), 1);
    ASSERT_NE(consumed, nullptr);
    EXPECT_EQ(dump(kept), dump(consumed));
    // The first two squares overlap and become one; the square at 40, the circle and the nested
    // polygon stay alone, making 4.
    EXPECT_EQ(KyvexPE_GetListSize(consumed), 4);
    for (PEGeom g = KyvexPE_FirstGeom(consumed); g; g = KyvexPE_NextGeom(g)) {
        PEVertex last = nullptr;
        for (PEVertex v = KyvexPE_FirstVtx(g); v; v = KyvexPE_NextVtx(v))
            last = v;
        // Following the links from the first vertex must end at the vertex the polygon itself
        // names as last.
        EXPECT_EQ(last, KyvexPE_LastVtx(g));
    }
    KyvexPE_DeleteGeom(source);
    KyvexPE_DeleteGeom(kept);
    KyvexPE_DeleteGeom(consumed);
    EXPECT_EQ(KyvexPE_LiveGeomCount(), before);
}

TEST(KyvexPEMerge, OnlyReversedMembersLeaveNothing)
{
    PEGeom list = parseList("0,0 10,0 10,10 0,10");
    EXPECT_EQ(KyvexPE_Merge(list, 1), nullptr);
    // Null can mean an empty result or a cancelled merge; this flag tells them apart.
    EXPECT_EQ(KyvexPE_WasCancelled(), 0);
}

TEST(KyvexPEMerge, LoneCircleComesBackAsTheSameTwoHalfArcs)
{
    PEGeom list = KyvexPE_NewPEList();
    KyvexPE_AddGeom(list, KyvexPE_NewPECircle({1000, 2000}, 500, 1));
    PEGeom r = KyvexPE_Merge(list, 1);
    ASSERT_EQ(KyvexPE_GetListSize(r), 1);
    auto segs = kpetest::segments(KyvexPE_FirstGeom(r));
    ASSERT_EQ(segs.size(), 2u);
    for (const auto& s : segs) {
        EXPECT_EQ(s.kind, 2);
        EXPECT_EQ(s.c.x, 1000);
        EXPECT_EQ(s.c.y, 2000);
        EXPECT_EQ(s.r, 500);
        EXPECT_EQ(s.cw, 1);
    }
    // A circle starts at its leftmost point, 1000 - 500 = 500, and its first half ends opposite at
    // 1500.
    EXPECT_EQ(segs[0].s.x, 500);
    EXPECT_EQ(segs[0].e.x, 1500);
    KyvexPE_DeleteGeom(r);
}

TEST(KyvexPEMerge, ArcsThatSurviveAUnionAreArcsAgain)
{
    // Two discs overlapping: the union's outline is two arcs, one of each circle, meeting where
    // the circles cross; no chord survives, not even the two that were cut.
    PEGeom list = KyvexPE_NewPEList();
    KyvexPE_AddGeom(list, KyvexPE_NewPECircle({0, 0}, 100000, 1));
    KyvexPE_AddGeom(list, KyvexPE_NewPECircle({120000, 0}, 100000, 1));
    PEGeom r = KyvexPE_Merge(list, 1);
    ASSERT_EQ(KyvexPE_GetListSize(r), 1);
    PEGeom p = KyvexPE_FirstGeom(r);
    auto segs = kpetest::segments(p);
    int arcLeft = 0, arcRight = 0;
    for (const auto& s : segs) {
        ASSERT_EQ(s.kind, 2) << "a chord survived at " << s.s.x << "," << s.s.y;
        EXPECT_EQ(s.r, 100000);
        EXPECT_EQ(s.cw, 1);
        (s.c.x == 0 ? arcLeft : arcRight)++;
    }
    // Each circle is built as two half arcs meeting at its leftmost and rightmost points. The
    // surviving outline runs through (-100000, 0) and (220000, 0), so a count of one also shows
    // that the halves were joined there.
    EXPECT_EQ(arcLeft, 1);
    EXPECT_EQ(arcRight, 1);
    // The true union area: two discs less the lens.
    double r0 = 100000, d = 120000;
    // The part both discs share, for equal radii r0 with centres d apart: about 8.95e9 here, which
    // leaves a union of about 5.39e10.
    double lens = 2 * r0 * r0 * std::acos(d / (2 * r0)) - d / 2 * std::sqrt(4 * r0 * r0 - d * d);
    double expected = 2 * (2 * M_PI * r0 * r0 - lens) / 2;
    EXPECT_NEAR(area2(r) / 2, expected, expected * 1e-5);
    KyvexPE_DeleteGeom(r);
}

// A hundred concentric rings all share one box cluster, so the union divides them again and
// again; the arc recipes must not pile up on the way (they once doubled at every level).
TEST(KyvexPEMerge, ManyConcentricRingsMergeWithTheirArcs)
{
    PEGeom list = KyvexPE_NewPEList();
    for (int i = 1; i <= 100; ++i) {
        PEGeom outer = KyvexPE_NewPECircle({0, 0}, 10000 * i, 1);
        PEGeom inner = KyvexPE_NewPECircle({0, 0}, 10000 * i - 4000, 1);
        // Ring i runs from 10000i - 4000 to 10000i and the next starts 6000 further out, so no two
        // touch and 100 must remain. Subtract leaves its operands alone, hence the two deletes
        // below.
        KyvexPE_AddGeom(list, KyvexPE_Subtract(outer, inner)); // a list of one ring
        KyvexPE_DeleteGeom(outer);
        KyvexPE_DeleteGeom(inner);
    }
    PEGeom r = KyvexPE_Merge(list, 1);
    ASSERT_EQ(KyvexPE_GetListSize(r), 100);
    for (PEGeom p = KyvexPE_FirstGeom(r); p; p = KyvexPE_NextGeom(p))
        for (const auto& seg : kpetest::segments(p))
            EXPECT_EQ(seg.kind, 2) << "ring outlines stay arcs";
    KyvexPE_DeleteGeom(r);
}

TEST(KyvexPEMerge, ArcCutByAStraightEdgeKeepsItsCentre)
{
    PEGeom disc = KyvexPE_NewPECircle({0, 0}, 50000, 1);
    // Reaches 10,000 past the disc above, below and to the right, so only its left edge, x = 0,
    // cuts the circle.
    PEGeom half = parsePolygon("0,-60000 0,60000 60000,60000 60000,-60000");
    PEGeom r = KyvexPE_Subtract(disc, half);
    ASSERT_EQ(KyvexPE_GetListSize(r), 1);
    auto segs = kpetest::segments(KyvexPE_FirstGeom(r));
    int arcs = 0;
    for (const auto& s : segs)
        if (s.kind == 2) {
            ++arcs;
            EXPECT_EQ(s.c.x, 0);
            EXPECT_EQ(s.c.y, 0);
            EXPECT_EQ(s.r, 50000);
        }
    EXPECT_GE(arcs, 1);
    // The tolerance is 31,750,000, under one percent of the half disc's area of about 3.93e9.
    EXPECT_NEAR(area2(r) / 2, M_PI * 50000.0 * 50000.0 / 2, 50000.0 * 635);
    for (PEGeom g : {disc, half, r})
        KyvexPE_DeleteGeom(g);
}

// An upright square of the side at (x, y), clockwise, added to the list.
void addSquare(PEGeom list, int32_t x, int32_t y, int32_t side)
{
    PEGeom sq = KyvexPE_NewPEPoly();
    KyvexPE_AddVtx(sq, x, y);
    KyvexPE_AddVtx(sq, x, y + side);
    KyvexPE_AddVtx(sq, x + side, y + side);
    KyvexPE_AddVtx(sq, x + side, y);
    KyvexPE_AddGeom(list, sq);
}

TEST(KyvexPEMerge, ManyFlashesMergeByClusters)
{
    // A grid of touching squares (one cluster through shared edges) and a field of apart discs.
    PEGeom list = KyvexPE_NewPEList();
    // The squares are as wide as their spacing, so the 900 of them fill one square of side 3000.
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 30; ++j)
            addSquare(list, i * 100, j * 100, 100);
    for (int i = 0; i < 200; ++i)
        KyvexPE_AddGeom(list, KyvexPE_NewPECircle({10000 + i * 1000, 10000}, 300, 1));
    PEGeom r = KyvexPE_Merge(list, 1);
    // One united square plus 200 discs, which are 600 wide at a spacing of 1000 and so never meet.
    EXPECT_EQ(KyvexPE_GetListSize(r), 201);
    PEGeom first = KyvexPE_FirstGeom(r);
    bool foundSquare = false;
    // Searches the whole result, since the order of the polygons isn't part of what is tested.
    for (PEGeom m = first; m; m = KyvexPE_NextGeom(m))
        if (kpetest::polygonText(m) == "0,0 0,3000 3000,3000 3000,0")
            foundSquare = true;
    EXPECT_TRUE(foundSquare);
    KyvexPE_DeleteGeom(r);
}

// A union's shapes go into blocks of 4096, the first with room for about as many as the union
// has members: more apart squares than two blocks hold all come back, each whole.
TEST(KyvexPEMerge, ShapesPastTwoBlocksAllComeBack)
{
    // 91 * 91 = 8281 is just past two full blocks, 8192; a side of 90 gives 8100 and would not get
    // there.
    constexpr int kSide = 91; // 8281 squares
    PEGeom list = KyvexPE_NewPEList();
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            addSquare(list, i * 200, j * 200, 100);
    PEGeom r = KyvexPE_Merge(list, 1);
    EXPECT_EQ(KyvexPE_GetListSize(r), kSide * kSide);
    // The squares are 100 wide at a spacing of 200, so none merge and the doubled area is exactly
    // 165,620,000.
    EXPECT_EQ(area2(r), 2.0 * kSide * kSide * 10000);
    KyvexPE_DeleteGeom(r);
}

TEST(KyvexPEMerge, DiscsWithOverlappingBoxesButApartStayExact)
{
    PEGeom list = KyvexPE_NewPEList();
    KyvexPE_AddGeom(list, KyvexPE_NewPECircle({0, 0}, 1000, 1));
    // The boxes share 500 to 1000 on both axes, but the centres are about 2121 apart, more than
    // the two radii together.
    KyvexPE_AddGeom(list, KyvexPE_NewPECircle({1500, 1500}, 1000, 1));
    PEGeom r = KyvexPE_Merge(list, 1);
    ASSERT_EQ(KyvexPE_GetListSize(r), 2);
    for (PEGeom m = KyvexPE_FirstGeom(r); m; m = KyvexPE_NextGeom(m)) {
        auto segs = kpetest::segments(m);
        // Still the two half arcs of a fresh circle: a disc that meets nothing must not come back
        // as chords.
        ASSERT_EQ(segs.size(), 2u);
        EXPECT_EQ(segs[0].kind, 2);
        EXPECT_EQ(segs[0].r, 1000);
    }
    KyvexPE_DeleteGeom(r);
}

// Clustering jumps over runs of members already grouped: thousands of coincident discs must come
// out as one disc, while discs placed among them in the same cells, whose boxes overlap theirs
// but whose areas stay apart, and a chain joined only through its neighbours, keep their groups.
TEST(KyvexPEMerge, CoincidentDiscsAmongOthersGroupByTheirOverlaps)
{
    // Neighbours in the chain overlap by 200000 - 190000 = 10000, while links two apart are 380000
    // from each other and don't meet.
    constexpr int32_t r = 100000, link = 190000;
    // Each centre lies about 212,132 from the origin, beyond the 200,000 at which discs touch,
    // though the boxes overlap by 50,000 each way.
    const cs_POINTREC apart[3] = {{150000, 150000}, {-150000, 150000}, {150000, -150000}};
    PEGeom list = KyvexPE_NewPEList();
    for (int i = 0; i < 3000; ++i) {
        KyvexPE_AddGeom(list, KyvexPE_NewPECircle({0, 0}, r, 1));
        // Adds the three apart discs at i = 0, 1000 and 2000, between runs of coincident ones and
        // not after them.
        if (i % 1000 == 0)
            KyvexPE_AddGeom(list, KyvexPE_NewPECircle(apart[i / 1000], r, 1));
    }
    for (int i = 0; i < 50; ++i) // each link meets the next only
        KyvexPE_AddGeom(list, KyvexPE_NewPECircle({-10000000 + link * (49 - i), 0}, r, 1));
    PEGeom m = KyvexPE_Merge(list, 1);
    // One disc from the 3000 coincident ones, three apart discs and one chain.
    ASSERT_EQ(KyvexPE_GetListSize(m), 5);
    int lone = 0;
    for (PEGeom g = KyvexPE_FirstGeom(m); g; g = KyvexPE_NextGeom(g)) {
        auto segs = kpetest::segments(g);
        if (segs.size() == 2 && segs[0].kind == 2 && segs[0].r == r)
            ++lone;
    }
    EXPECT_EQ(lone, 4); // the centre disc and the three apart discs, exact
    const double disc = M_PI * r * r;
    // The product link * link is 36,100,000,000, too large for int32_t, so one factor is made a
    // double first; the other products start from a double.
    const double lens = 2.0 * r * r * std::acos(link / (2.0 * r)) - link / 2.0 * std::sqrt(4.0 * r * r - double(link) * link);
    const double expected = 4 * disc + 50 * disc - 49 * lens;
    EXPECT_NEAR(area2(m) / 2, expected, expected * 0.01);
    KyvexPE_DeleteGeom(m);
}

// A mesh of 420 overlapping bar pieces is one cluster, too large for one call: it is divided,
// and the voids of each half's area must all come back in the united mesh.
TEST(KyvexPEMerge, DividedClusterKeepsEveryVoid)
{
    PEGeom list = KyvexPE_NewPEList();
    auto bar = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        PEGeom p = KyvexPE_NewPEPoly();
        KyvexPE_AddVtx(p, x0, y0);
        KyvexPE_AddVtx(p, x0, y1);
        KyvexPE_AddVtx(p, x1, y1);
        KyvexPE_AddVtx(p, x1, y0);
        KyvexPE_AddGeom(list, p);
    };
    // 15 lines of 14 pieces in both directions give 15 * 14 * 2 = 420 bars.
    for (int32_t j = 0; j < 15; ++j)
        for (int32_t i = 0; i < 14; ++i) {
            // Each piece runs 10 past its cell, the thickness of a bar, so it overlaps the next
            // piece and fills the crossing.
            bar(i * 100, j * 100, (i + 1) * 100 + 10, j * 100 + 10);
            bar(j * 100, i * 100, j * 100 + 10, (i + 1) * 100 + 10);
        }
    PEGeom r = KyvexPE_Merge(list, 1);
    ASSERT_EQ(KyvexPE_GetListSize(r), 1);
    PEGeom mesh = KyvexPE_FirstGeom(r);
    EXPECT_EQ(KyvexPE_GetListSize(KyvexPE_VoidList(mesh)), 14 * 14);
    EXPECT_EQ(kpetest::ringText(kpetest::vertices(mesh)), "0,0 0,1410 1410,1410 1410,0");
    // The outline is 14 * 100 + 10 = 1410 on a side and each of the 196 voids is 90 by 90, so the
    // mesh covers 400,500, doubled 801,000.
    EXPECT_EQ(area2(r), 2.0 * (1410.0 * 1410 - 196.0 * 90 * 90));
    EXPECT_TRUE(kpetest::resultOriented(r));
    KyvexPE_DeleteGeom(r);
}

// Counts up for the whole run without being reset, so the test asks only for at least one call.
int32_t gMeterCalls = 0;

int32_t cancelAtOnce(int32_t)
{
    ++gMeterCalls;
    // Zero is the answer that makes the merge stop.
    return 0;
}

TEST(KyvexPEMerge, MeterCancelGivesNullAndSaysSo)
{
    PEGeom list = KyvexPE_NewPEList();
    for (int i = 0; i < 100; ++i)
        KyvexPE_AddGeom(list, KyvexPE_NewPECircle({i * 10, 0}, 30, 1));
    SvcTable::Saved saved = KyvexPE_Services().save();
    KyvexPE_Services().meter = cancelAtOnce;
    PEGeom r = KyvexPE_Merge(list, 1);
    // Restored before the expectations, so that the cancelling meter doesn't stay in place for
    // later tests.
    KyvexPE_Services().restore(saved);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(KyvexPE_WasCancelled(), 1);
    EXPECT_GE(gMeterCalls, 1);
}

TEST(KyvexPEBool, NullOperands)
{
    PEGeom a = parsePolygon(kSqA);
    EXPECT_EQ(KyvexPE_Subtract(nullptr, a), nullptr);
    EXPECT_EQ(KyvexPE_Overlap(a, nullptr), nullptr);
    PEGeom x = KyvexPE_Xor(nullptr, a);
    EXPECT_EQ(dump(x), kSqA);
    PEGeom s = KyvexPE_Subtract(a, nullptr);
    EXPECT_EQ(dump(s), kSqA);
    EXPECT_EQ(KyvexPE_Merge(nullptr, 1), nullptr);
    // The results with one null operand are deleted next to a itself, so they must be separate
    // geometry, not a handed back.
    for (PEGeom g : {a, x, s})
        KyvexPE_DeleteGeom(g);
}

} // namespace

namespace {

// One chain read for the area it encloses: the chain as a line of vertices, the exact result and
// its doubled area.
struct EnclosedCase {
    const char* fault;
    // An open line: the last vertex isn't joined to the first in the text, and the enclosed area
    // includes that closing edge.
    const char* chain;
    // Voids sort as text and not as numbers, so the one starting "12,2" comes before the one
    // starting "2,2".
    const char* expected;
    int64_t area2;
};

// Direction and doubled edges must not change the area. The bow tie's triangles meet at (5, 5) and
// run opposite ways, yet both count: 25 + 25, doubled 100. With two cut-in holes it is 200 - 2 *
// 36 = 128, doubled 256.
const EnclosedCase kEnclosedCases[] = {
    {"a cut-in out to a hole and back leaves the hole open",
     "0,0 10,0 10,10 0,10 0,5 3,5 3,7 7,7 7,3 3,3 3,5 0,5", "0,0 0,10 10,10 10,0 / 3,3 7,3 7,7 3,7", 168},
    {"two holes reached by cut-ins, the second from the first",
     "0,0 20,0 20,10 0,10 0,5 2,5 2,8 8,8 8,5 12,5 12,8 18,8 18,2 12,2 12,5 8,5 8,2 2,2 2,5 0,5",
     "0,0 0,10 20,10 20,0 / 12,2 18,2 18,8 12,8 / 2,2 8,2 8,8 2,8", 256},
    {"a chain that doubles back over its first edge encloses the square once",
     "0,0 10,0 10,10 0,10 0,0 10,0", "0,0 0,10 10,10 10,0", 200},
    {"a spike run out and back along itself encloses nothing", "0,0 10,0 10,10 5,10 5,5 5,10 0,10",
     "0,0 0,10 10,10 10,0", 200},
    {"a hole touching the outline at a corner stays a hole", "0,0 10,0 10,10 0,10 0,0 4,4 4,6 6,6 6,4 4,4",
     "0,0 0,10 10,10 10,0 / 4,4 6,4 6,6 4,6", 192},
    {"a clockwise chain encloses the same area", "0,0 0,10 10,10 10,0", "0,0 0,10 10,10 10,0", 200},
    {"a bow tie encloses both triangles", "0,0 10,10 10,0 0,10", "0,0 0,10 5,5 ; 5,5 10,10 10,0", 100},
    {"a chain without area encloses nothing", "0,0 10,0 20,0", "", 0},
};

void PrintTo(const EnclosedCase& c, std::ostream* os)
{
    *os << c.fault;
}

class EnclosedCases : public ::testing::TestWithParam<EnclosedCase> {};

TEST_P(EnclosedCases, ExactResultAndArea)
{
    const EnclosedCase& c = GetParam();
    PEGeom line = KyvexPE_NewPELine();
    for (const cs_POINTREC& p : kpetest::parseRing(c.chain))
        KyvexPE_AddVtx(line, p.x, p.y);
    PEGeom r = KyvexPE_EnclosedArea(line);
    EXPECT_EQ(dump(r), c.expected);
    EXPECT_EQ(area2(r), double(c.area2));
    if (r) {
        EXPECT_TRUE(kpetest::resultOriented(r)) << dump(r);
    }
    KyvexPE_DeleteGeom(r);
    // EnclosedArea doesn't consume the line, so both it and the result are deleted here.
    KyvexPE_DeleteGeom(line);
}

INSTANTIATE_TEST_SUITE_P(Exact, EnclosedCases, ::testing::ValuesIn(kEnclosedCases));

TEST(KyvexPEEnclosedArea, RoundHoleReachedByACutInComesBackAsArcs)
{
    // A square of side 100,000 with a cut-in along y = 50,000 to a circle of radius 20,000.
    PEGeom line = KyvexPE_NewPELine();
    for (cs_POINTREC p : {cs_POINTREC{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 50000}, {30000, 50000}})
        KyvexPE_AddVtx(line, p.x, p.y);
    // Equal start and end points make a full circle, begun at its leftmost point, 50000 - 20000 =
    // 30000, where the cut-in arrives.
    KyvexPE_AddArcToLine(line, 50000, 50000, 20000, 30000, 50000, 30000, 50000, 1);
    // Goes back along the cut-in, so that its two passes cancel and the circle stays a hole apart
    // from the outline.
    KyvexPE_AddVtx(line, 0, 50000);
    PEGeom r = KyvexPE_EnclosedArea(line);
    ASSERT_EQ(KyvexPE_GetListSize(r), 1);
    PEGeom hole = KyvexPE_FirstVoid(KyvexPE_FirstGeom(r));
    ASSERT_NE(hole, nullptr);
    for (const auto& seg : kpetest::segments(hole)) {
        EXPECT_EQ(seg.kind, 2) << "a chord survived at " << seg.s.x << "," << seg.s.y;
        EXPECT_EQ(seg.r, 20000);
    }
    KyvexPE_DeleteGeom(r);
    KyvexPE_DeleteGeom(line);
}

TEST(KyvexPEEnclosedArea, NoLineNoArea)
{
    EXPECT_EQ(KyvexPE_EnclosedArea(nullptr), nullptr);
    PEGeom circle = KyvexPE_NewPECircle({0, 0}, 10, 1);
    // Geometry that isn't a line gives null as well, and stays with the caller to delete.
    EXPECT_EQ(KyvexPE_EnclosedArea(circle), nullptr);
    KyvexPE_DeleteGeom(circle);
}

} // namespace
