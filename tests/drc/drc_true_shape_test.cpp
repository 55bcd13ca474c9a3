// Clearances measured on the true shapes: tracks at known gaps from rounded, chamfered and
// turned rectangle flashes and from a turned custom aperture (just below, at and just above the
// rule; a gap equal to the rule passes), arcs against lines to the unit, and the strokes of one
// copper text that are not spacing faults while another net's track near the text is.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "apertures/ap_rect.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "drc/drc_check.h"
#include "drc/drc_touch.h"
#include "model/draw_attr.h"
#include "model/capdef.h"
#include "model/drc_pass.h"
#include "model/geom_distance.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/net.h"
#include "model/sel_item.h"
#include "model/vertex.h"

namespace {

constexpr int32_t kMm = 500000; // internal units (2 nm) per millimetre
constexpr int32_t kRule = kMm / 4;

class DrcTrueShapeTest : public AnaBoardTest {
protected:
    DrcShape padShape(int32_t aperture, GeomPoint at = {0, 0})
    {
        DrcShape s;
        s.selKind = kSelNode;
        s.aperture = aperture;
        s.at = at;
        s.box = Drc_FlashExtents(w, at.x, at.y, aperture);
        return s;
    }
    DrcShape itemShape(Item* item)
    {
        DrcShape s;
        s.selKind = 1;
        s.item = item;
        Item_Extents(&s.box, w, item);
        return s;
    }
    int32_t measure(const DrcShape& a, const DrcShape& b)
    {
        GeomPoint p1{}, p2{};
        return Drc_MeasureShapes(w, a, b, &p1, &p2);
    }
    // Test only: true when the pair violates the rule (nothing is recorded).
    bool violates(const DrcShape& a, const DrcShape& b, int32_t rule)
    {
        return Drc_CheckPair(w, 1 << kDrcTrackToPad, kDrcPassTestOnly, top->number, top->number, rule, a, b);
    }
};

// A 1.3 mm square rounded rectangle with corners of 0.325 mm (KiCad's 25 %): a track's round end
// along the direction (3, 4) from the upper right corner's centre; the gap to the arc is exact.
// The pad's box corner lies 0.13 mm nearer, which the old measure reported.
TEST_F(DrcTrueShapeTest, TrackNearARoundedRectangleCornerIsMeasuredToTheArcNotTheBox)
{
    const int32_t half = 13 * kMm / 20, corner = 13 * kMm / 40;
    ApRectRounded rounded(2 * half, 2 * half, corner, 0);
    const int32_t pad = Dcode_Add(table, &rounded);
    ASSERT_GE(pad, 0);
    const int32_t c = half - corner;
    const int32_t k = (kRule + corner + kRule / 2) / 5; // the end lies 5k from the corner's centre
    const GeomPoint end{c + 3 * k, c + 4 * k};
    struct Row {
        int32_t width;
        int32_t gap;
        bool violation;
    } rows[] = {{kRule + 2, kRule - 1, true}, {kRule, kRule, false}, {kRule - 2, kRule + 1, false}};
    for (const Row& r : rows) {
        Item* t = line("t", top, {end, {end.x + 3000, end.y + 4000}}, r.width);
        EXPECT_EQ(measure(itemShape(t), padShape(pad)), r.gap) << r.width;
        EXPECT_EQ(measure(padShape(pad), itemShape(t)), r.gap) << r.width;
        EXPECT_EQ(violates(padShape(pad), itemShape(t), kRule), r.violation) << r.width;
    }
}

// A custom aperture as a Gerber macro makes KiCad's rounded pad: a 0.6 x 0.4 mm body of two
// filled rectangles and four filled discs of 0.05 mm at the corners (centres at +-0.25, +-0.15),
// flashed at the origin. Its geometry cuts the discs into chords, which lie inside them.
int32_t roundedCustom(Workspace* w, DcodeTable* table, double rotation)
{
    const char* name = rotation == 0.0 ? "ROUNDED" : "ROUNDED_TURNED";
    CapDefList* defs = Obj_DesignCapDefs(w, 0);
    CapDef* def = Obj_AddCapDef(defs, name);
    const DrawAttr filled{nullptr, 0, kFillFilled, 0};
    const int32_t cx = kMm / 4, cy = 3 * kMm / 20, r = kMm / 20;
    Item_NewRect(def->items, -cx - r, -cy, cx + r, cy, &filled);
    Item_NewRect(def->items, -cx, -cy - r, cx, cy + r, &filled);
    for (const GeomPoint c : {GeomPoint{cx, cy}, GeomPoint{-cx, cy}, GeomPoint{-cx, -cy}, GeomPoint{cx, -cy}})
        Item_AddCircle(def->items, c.x, c.y, r, &filled);
    return Dcode_Define(table, 6, 0, 0, rotation, name, defs);
}

// The rounded pad of a macro against a track end and against a round pad, along (3, 4) from its
// upper right corner's disc (turned a quarter: along (-4, 3) from the corner it takes there): the
// gap to the true arc, exact to the unit. A gap equal to the rule passes, one unit less is a
// violation; measured to the chords, each gap came out 0.57 um wide and the violations passed.
TEST_F(DrcTrueShapeTest, MacroPadsAreMeasuredToTheirArcsNotTheirChords)
{
    const int32_t r = kMm / 20, k = (kRule + r + kRule / 2) / 5; // the other shape's centre lies 5k out
    struct Turn {
        double rotation;
        GeomPoint corner, along; // the corner's centre and the unit direction (times 5) off it
    } turns[] = {{0.0, {kMm / 4, 3 * kMm / 20}, {3, 4}}, {90.0, {-3 * kMm / 20, kMm / 4}, {-4, 3}}};
    struct Row {
        int32_t width; // the track's width, or the round pad's size
        int32_t gap;
    } rows[] = {{kRule + 2, kRule - 1}, {kRule, kRule}, {kRule - 2, kRule + 1}};
    for (const Turn& t : turns) {
        const int32_t macro = roundedCustom(w, table, t.rotation);
        ASSERT_GE(macro, 0);
        const GeomPoint at{t.corner.x + t.along.x * k, t.corner.y + t.along.y * k};
        for (const Row& row : rows) {
            const std::string name = "turned " + std::to_string(t.rotation) + ", gap " + std::to_string(row.gap);
            Item* track = line("t", top, {at, {at.x + t.along.x * 1000, at.y + t.along.y * 1000}}, row.width);
            Item_Extents(&track->box, w, track);
            EXPECT_EQ(measure(itemShape(track), padShape(macro)), row.gap) << name << ", track";
            EXPECT_EQ(violates(padShape(macro), itemShape(track), kRule), row.gap < kRule) << name << ", track";
            const int32_t round = Dcode_Define(table, 1, row.width, 0, 0.0, nullptr, Obj_DesignCapDefs(w, 0));
            ASSERT_GE(round, 0);
            EXPECT_EQ(measure(padShape(round, at), padShape(macro)), row.gap) << name << ", round pad";
            EXPECT_EQ(measure(padShape(macro), padShape(round, at)), row.gap) << name << ", round pad";
        }
    }
}

// Two rounded macro pads corner to corner: the gap between their discs, exact; at the rule it
// passes, a unit under it is a violation.
TEST_F(DrcTrueShapeTest, TwoMacroPadsCornerToCornerAreMeasuredBetweenTheirArcs)
{
    const int32_t macro = roundedCustom(w, table, 0.0);
    ASSERT_GE(macro, 0);
    const int32_t r = kMm / 20, k = (kRule + 2 * r) / 5; // the discs' centres lie 5k apart
    const GeomPoint at{kMm / 2 + 3 * k, 3 * kMm / 10 + 4 * k};
    EXPECT_EQ(measure(padShape(macro), padShape(macro, at)), kRule);
    Net* a = Net_Create(w, Net_DesignList(w), "A");
    Net* b = Net_Create(w, Net_DesignList(w), "B");
    DrcShape one = padShape(macro), two = padShape(macro, at);
    one.net = a;
    two.net = b;
    auto padToPad = [&](int32_t rule) {
        return Drc_CheckPair(w, 1 << kDrcPadToPad, kDrcPassTestOnly, top->number, top->number, rule, one, two);
    };
    EXPECT_FALSE(padToPad(kRule));
    EXPECT_TRUE(padToPad(kRule + 1));
}

// The exact distance from a point to a closed outline of straight edges, in long double.
long double pointOutline(GeomPoint p, const std::vector<GeomPoint>& outline)
{
    long double best = 1e30L;
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const long double ax = outline[i].x, ay = outline[i].y, bx = outline[i + 1].x, by = outline[i + 1].y;
        const long double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        long double t = len2 > 0 ? ((p.x - ax) * dx + (p.y - ay) * dy) / len2 : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        best = std::min(best, std::hypot(ax + t * dx - p.x, ay + t * dy - p.y));
    }
    return best;
}

std::vector<GeomPoint> outlineOf(const Aperture* ap)
{
    std::vector<GeomPoint> out;
    SList* v = ap->GetOutline();
    for (const Vertex* p = Vtx_First(v); p; p = Vtx_Next(p))
        out.push_back({p->x, p->y});
    Vtx_FreeList(v, 1);
    return out;
}

// Straight-edged pads that are not boxes: a turned rectangle, a chamfered rectangle, a turned
// custom aperture. A track end off a corner or an edge is measured to the outline (to a unit of
// the exact value); a rule equal to the gap passes, one unit more is a violation.
TEST_F(DrcTrueShapeTest, TrackNearTurnedAndChamferedPadsIsMeasuredToTheirOutlines)
{
    ApRectangle turned;
    turned.SetSizeX(kMm);
    turned.SetSizeY(kMm / 2);
    turned.SetRotation(30.0);
    ApRectChamfered chamfered(kMm, kMm, kMm / 4, 0);
    struct Row {
        const char* name;
        int32_t aperture;
        GeomPoint end;
    } rows[] = {
        {"turned rectangle, off its corner", Dcode_Add(table, &turned), {kMm * 7 / 10, kMm * 3 / 10}},
        {"turned rectangle, off its long edge", Dcode_Add(table, &turned), {-kMm / 5, kMm / 2}},
        {"chamfered rectangle, off its chamfer", Dcode_Add(table, &chamfered), {kMm * 5 / 8, kMm * 5 / 8}},
        {"turned custom aperture", custom, {-30 * M, 20 * M}},
    };
    for (const Row& r : rows) {
        ASSERT_GE(r.aperture, 0) << r.name;
        const Aperture* ap = Dcode_GetAperture(table, r.aperture);
        const long double exact = pointOutline(r.end, outlineOf(ap)) - kRule / 4;
        Item* t = line("t", top, {r.end, {r.end.x - 1, r.end.y + kMm}}, kRule / 2);
        Item_Extents(&t->box, w, t);
        const int32_t gap = measure(itemShape(t), padShape(r.aperture));
        EXPECT_NEAR(gap, double(exact), 1.0) << r.name;
        const Box box = padShape(r.aperture).box;
        EXPECT_GT(gap, Drc_BoxesDistance(box, itemShape(t).box)) << r.name << ": the box is nearer";
        EXPECT_FALSE(violates(padShape(r.aperture), itemShape(t), gap)) << r.name;
        EXPECT_TRUE(violates(padShape(r.aperture), itemShape(t), gap + 1)) << r.name;
    }
}

// An arc of 1 mm radius (a quarter from (R, 0) to (0, R)) and a line, each 0.2 mm wide, of two
// nets at a rule of 0.15 mm: the line faces the arc's inside along (3, 4), or lies under the
// arc's start (the arc's end point is nearest). A gap equal to the rule passes, one unit less is
// a violation, one unit more passes.
TEST_F(DrcTrueShapeTest, ArcToLineGapEqualToTheRuleIsNoViolation)
{
    const int32_t radius = kMm, width = kMm / 5, rule = 3 * kMm / 20;
    Net* a = Net_Create(w, Net_DesignList(w), "A");
    Net* b = Net_Create(w, Net_DesignList(w), "B");
    DrcShape arcShape = itemShape(arc("a", top, {0, 0}, radius, {radius, 0}, {0, radius}, width));
    arcShape.net = a;
    const int32_t k = (radius + rule + width) / 5;
    struct Row {
        const char* name;
        std::vector<GeomPoint> points;
        int32_t width;
        int32_t gap;
    } rows[] = {
        {"facing, one unit near", {{3 * k + 4000, 4 * k - 3000}, {3 * k - 4000, 4 * k + 3000}}, width + 2, rule - 1},
        {"facing, at the rule", {{3 * k + 4000, 4 * k - 3000}, {3 * k - 4000, 4 * k + 3000}}, width, rule},
        {"facing, one unit far", {{3 * k + 4000, 4 * k - 3000}, {3 * k - 4000, 4 * k + 3000}}, width - 2, rule + 1},
        {"under the start, one unit near", {{radius - 9000, -rule - width}, {radius + 9000, -rule - width}}, width + 2,
         rule - 1},
        {"under the start, at the rule", {{radius - 9000, -rule - width}, {radius + 9000, -rule - width}}, width, rule},
    };
    for (const Row& r : rows) {
        DrcShape lineShape = itemShape(line("l", top, r.points, r.width));
        lineShape.net = b;
        EXPECT_EQ(measure(arcShape, lineShape), r.gap) << r.name;
        EXPECT_EQ(measure(lineShape, arcShape), r.gap) << r.name;
        EXPECT_EQ(violates(arcShape, lineShape, rule), r.gap < rule) << r.name;
    }
}

// The exact least distance between a segment and an arc (counter-clockwise from start to end),
// in long double: the segment's ends against the arc, the arc's ends against the segment, and the
// circle's nearest point to the segment's line where it lies on both.
long double segmentArcExact(GeomPoint p1, GeomPoint p2, GeomPoint c, GeomPoint s, GeomPoint e)
{
    const long double r = std::hypot((long double)s.x - c.x, (long double)s.y - c.y);
    const long double a0 = std::atan2((long double)s.y - c.y, (long double)s.x - c.x);
    const long double a1 = std::atan2((long double)e.y - c.y, (long double)e.x - c.x);
    auto onArc = [&](long double a) {
        long double s = std::fmod(a - a0 + 8 * M_PI, 2 * M_PI), e = std::fmod(a1 - a0 + 8 * M_PI, 2 * M_PI);
        return s <= e;
    };
    auto toArc = [&](long double x, long double y) {
        const long double a = std::atan2(y - c.y, x - c.x);
        if (onArc(a))
            return std::fabs(std::hypot(x - c.x, y - c.y) - r);
        return std::min(std::hypot(x - s.x, y - s.y), std::hypot(x - e.x, y - e.y));
    };
    auto toSegment = [&](long double x, long double y) {
        const long double dx = p2.x - p1.x, dy = p2.y - p1.y;
        long double t = ((x - p1.x) * dx + (y - p1.y) * dy) / (dx * dx + dy * dy);
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        return std::hypot(p1.x + t * dx - x, p1.y + t * dy - y);
    };
    long double best = std::min(toArc(p1.x, p1.y), toArc(p2.x, p2.y));
    best = std::min({best, toSegment(s.x, s.y), toSegment(e.x, e.y)});
    const long double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const long double t = ((c.x - p1.x) * dx + (c.y - p1.y) * dy) / (dx * dx + dy * dy);
    if (t > 0 && t < 1) {
        const long double fx = p1.x + t * dx, fy = p1.y + t * dy;
        if (onArc(std::atan2(fy - c.y, fx - c.x)) && std::hypot(fx - c.x, fy - c.y) >= r)
            best = std::min(best, std::hypot(fx - c.x, fy - c.y) - r);
    }
    return best;
}

// Inside the circle the foot of the centre is the segment's farthest point from the arc: the
// nearest are the segment's ends.
TEST(DrcArcLine, ASegmentInsideTheCircleIsMeasuredFromItsEnds)
{
    GeomPoint o1{}, o2{};
    const int32_t d = Geom_SegmentArcDistance({-1000, 5000}, {1000, 5000}, {0, 0}, {100000, 0}, {-100000, 0}, &o1, &o2);
    EXPECT_EQ(d, 100000 - int32_t(std::ceil(std::hypot(1000.0, 5000.0))));
}

TEST(DrcArcLine, SegmentToArcDistanceIsTheExactValueTruncatedOnRandomCases)
{
    std::mt19937 rng(124);
    std::uniform_int_distribution<int32_t> coord(-2 * kMm, 2 * kMm);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI);
    int measured = 0;
    for (int i = 0; i < 4000; ++i) {
        const GeomPoint c{coord(rng), coord(rng)};
        const int32_t r = 1000 + std::abs(coord(rng)) / 2;
        const double a0 = angle(rng), a1 = angle(rng);
        const GeomPoint s{int32_t(std::lround(c.x + r * std::cos(a0))), int32_t(std::lround(c.y + r * std::sin(a0)))};
        const GeomPoint e{int32_t(std::lround(c.x + r * std::cos(a1))), int32_t(std::lround(c.y + r * std::sin(a1)))};
        const GeomPoint p1{coord(rng), coord(rng)}, p2{coord(rng), coord(rng)};
        if (s.x == e.x && s.y == e.y)
            continue;
        GeomPoint o1{}, o2{};
        const int32_t d = Geom_SegmentArcDistance(p1, p2, c, s, e, &o1, &o2);
        if (d == 0)
            continue;
        const long double exact = segmentArcExact(p1, p2, c, s, e);
        ++measured;
        // Truncated, never over-stated: exact - 1 < d <= exact.
        ASSERT_LE(d, double(exact) + 1e-6) << i;
        ASSERT_GT(d, double(exact) - 1.0) << i;
    }
    EXPECT_GT(measured, 3000);
}

} // namespace

namespace {

// Copper texts read from Gerber X2 are strokes marked as non-conductors: the gaps between the
// strokes and letters of one text were reported as spacing faults. Two non-conductors are never
// measured against each other; a non-conductor near or on a conductor is measured, and touching
// one is a fault (a text is no part of the track it lies on).
struct FunctionPairRow {
    const char* name;
    bool firstText, secondText; // the two lines' functions
    int32_t gap;                // between their pens; negative: they overlap
    bool secondHasNet;
    bool violation;
};

class DrcNonConductorTest : public DrcTrueShapeTest, public testing::WithParamInterface<FunctionPairRow> {};

TEST_P(DrcNonConductorTest, StrokesOfTextsAreOnePieceAndTextNearCopperIsMeasured)
{
    const FunctionPairRow& r = GetParam();
    const int32_t width = kMm / 5;
    Item* a = line("a", top, {{0, 0}, {kMm, 0}}, width);
    Item* b = line("b", top, {{0, width + r.gap}, {kMm, width + r.gap}}, width);
    a->function = r.firstText ? kItemNonConductor : kItemConductor;
    b->function = r.secondText ? kItemNonConductor : kItemConductor;
    DrcShape sa = itemShape(a), sb = itemShape(b);
    if (r.secondHasNet)
        sb.net = Net_Create(w, Net_DesignList(w), "N");
    const int32_t kind = 1 << kDrcTrackToTrack;
    EXPECT_EQ(Drc_CheckPair(w, kind, kDrcPassTestOnly, top->number, top->number, kRule, sa, sb), r.violation);
    EXPECT_EQ(Drc_CheckPair(w, kind, kDrcPassTestOnly, top->number, top->number, kRule, sb, sa), r.violation);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DrcNonConductorTest,
    testing::Values(FunctionPairRow{"TwoTextStrokesClose", true, true, kRule / 2, false, false},
                    FunctionPairRow{"TwoTextStrokesOverlapping", true, true, -kMm / 20, false, false},
                    FunctionPairRow{"TextStrokesOneOfThemOnANet", true, true, kRule / 2, true, false},
                    FunctionPairRow{"TextNearAFreeTrack", true, false, kRule - 1, false, true},
                    FunctionPairRow{"TextAtTheRuleFromAFreeTrack", true, false, kRule, false, false},
                    FunctionPairRow{"TextOnAFreeTrack", false, true, -kMm / 20, false, true},
                    FunctionPairRow{"TextNearATrackOfANet", true, false, kRule / 2, true, true},
                    FunctionPairRow{"TwoFreeTracksOverlappingAreOnePiece", false, false, -kMm / 20, false, false},
                    FunctionPairRow{"TwoFreeTracksClose", false, false, kRule / 2, false, true}),
    [](const testing::TestParamInfo<FunctionPairRow>& i) { return std::string(i.param.name); });

// A text stroke on a free pad is a fault, where a free track on it is taken as connected.
TEST_F(DrcTrueShapeTest, ATextStrokeOnAFreePadIsAViolationAFreeTrackOnItIsNot)
{
    Item* stroke = line("s", top, {{0, 0}, {kMm, 0}}, kMm / 5);
    const DrcShape flash = padShape(pad, {kMm, 0});
    EXPECT_FALSE(violates(flash, itemShape(stroke), kRule));
    stroke->function = kItemNonConductor;
    EXPECT_TRUE(violates(flash, itemShape(stroke), kRule));
    EXPECT_TRUE(violates(itemShape(stroke), flash, kRule));
}

} // namespace

namespace {

// A dot (a track whose points coincide) is measured as the flash of its pen: the round aperture's
// disc, the square aperture's square, a disc of a round-ended width, a square of a flat one. A
// track's end 7 mil off the dot's right edge, and one 7 mil out from the square's upper right
// corner along the diagonal: the same gaps as from the flash of the 60 mil round or square pad in
// its place, exactly 7 mil from a square; a rule of the gap passes, one unit more is a fault.
struct DotRow {
    const char* name;
    bool squarePen;
    bool drawnWidth;
};

class DrcDotTest : public DrcTrueShapeTest, public testing::WithParamInterface<DotRow> {};

TEST_P(DrcDotTest, ADotIsMeasuredAsTheFlashOfItsPen)
{
    const DotRow& r = GetParam();
    const int32_t square = Dcode_Define(table, kApTypeSquare, 60 * M, 60 * M, 0.0, nullptr, nullptr);
    ASSERT_GE(square, 0);
    Item* dot = AnaBoardTest::dot("d", top, {0, 0}, r.drawnWidth ? pen : r.squarePen ? square : pad,
                                  r.squarePen ? 0 : kFillRoundEnds, r.drawnWidth ? 60 * M : -1);
    ASSERT_NE(dot, nullptr);
    const DrcShape flash = padShape(r.squarePen ? square : pad);
    const int32_t gap = 7 * M, half = 5 * M;
    const int32_t d = static_cast<int32_t>(std::lround((gap + half) / std::sqrt(2.0)));
    Item* beside = line("b", top, {{30 * M + gap + half, 0}, {1000 * M, 0}}, 2 * half);
    Item* corner = line("c", top, {{30 * M + d, 30 * M + d}, {1000 * M, 1000 * M}}, 2 * half);
    for (Item* track : {beside, corner}) {
        const int32_t fromFlash = measure(flash, itemShape(track));
        EXPECT_EQ(measure(itemShape(dot), itemShape(track)), fromFlash);
        EXPECT_EQ(measure(itemShape(track), itemShape(dot)), fromFlash);
        EXPECT_EQ(violates(itemShape(dot), itemShape(track), fromFlash), false);
        EXPECT_EQ(violates(itemShape(dot), itemShape(track), fromFlash + 1), true);
    }
    EXPECT_EQ(measure(itemShape(dot), itemShape(beside)), gap);
    if (r.squarePen) {
        EXPECT_NEAR(measure(itemShape(dot), itemShape(corner)), gap, 1) << "to the square's corner";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DrcDotTest,
                         testing::Values(DotRow{"RoundAperture", false, false}, DotRow{"SquareAperture", true, false},
                                         DotRow{"RoundEndedWidth", false, true}, DotRow{"FlatWidth", true, true}),
                         [](const testing::TestParamInfo<DotRow>& i) { return std::string(i.param.name); });

} // namespace
