// The box of a custom aperture's area read from its items: where the items settle it, it must be
// the box of the merged outline; where they cannot, the merge is asked.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "apertures/ap_custom.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_test_env.h"
#include "model/capdef.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

enum class AreaKind { kPolygon, kLine, kDisc, kArc };

struct AreaShape {
    AreaKind kind;
    std::vector<GeomPoint> points; // polygon outline, line path; a disc's or arc's centre first
    int32_t size = 0;              // line width, disc or arc radius
    uint8_t fill = kFillFilled;
    std::vector<GeomPoint> hole = {}; // a polygon's void
};

struct AreaBoxCase {
    const char* name;
    std::vector<AreaShape> shapes;
    bool fromItems; // the items settle the box
    Box box = {};   // then this one (xmin, ymax, xmax, ymin)
};

SList* areaRing(const std::vector<GeomPoint>& points)
{
    SList* v = Node_NewList();
    for (const GeomPoint& p : points)
        Vtx_Append(v, p.x, p.y, 0);
    Vtx_Append(v, points.front().x, points.front().y, 0);
    return v;
}

void addAreaShape(SList* items, const AreaShape& s)
{
    DrawAttr attr = {nullptr, -1, s.fill, s.kind == AreaKind::kLine ? s.size : 0};
    const GeomPoint c = s.points.front();
    if (s.kind == AreaKind::kDisc) {
        Item_AddCircle(items, c.x, c.y, s.size, &attr);
    } else if (s.kind == AreaKind::kArc) {
        attr.width = 10;
        Item_AddArc(items, c.x, c.y, s.size, c.x + s.size, c.y, c.x, c.y + s.size, &attr);
    } else if (s.kind == AreaKind::kLine) {
        SList* v = Node_NewList();
        for (const GeomPoint& p : s.points)
            Vtx_Append(v, p.x, p.y, 0);
        Item_AddLine(items, v, &attr);
    } else if (Item* p = Item_AddPolygon(items, areaRing(s.points), &attr, 1, kPolyPlain); p && !s.hole.empty()) {
        Item_AddPolygon(p->poly.voids, areaRing(s.hole), &attr, 1, kPolyPlain);
        p->poly.polyType = kPolyType2;
    }
}

const std::vector<GeomPoint> kAreaSquare = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
const Box kAreaSquareBox = {-100, 100, 100, -100};
const AreaShape kAreaDarkSquare = {AreaKind::kPolygon, kAreaSquare};

// A square at the coordinate range's corners, gone round three times: the running sum of its
// area passes 64 bits.
const std::vector<GeomPoint> kAreaSquareWoundThrice = [] {
    std::vector<GeomPoint> ring;
    for (int round = 0; round < 3; ++round)
        for (GeomPoint p : {GeomPoint{kGeomLimit, kGeomLimit}, GeomPoint{-kGeomLimit, kGeomLimit},
                            GeomPoint{-kGeomLimit, -kGeomLimit}, GeomPoint{kGeomLimit, -kGeomLimit}})
            ring.push_back(p);
    return ring;
}();

const AreaBoxCase kAreaBoxCases[] = {
    {"Square", {kAreaDarkSquare}, true, kAreaSquareBox},
    {"RepeatedCorner", {{AreaKind::kPolygon, {{-100, -100}, {100, -100}, {100, -100}, {100, 100}, {-100, 100}}}}, true,
     kAreaSquareBox},
    {"CrossingOutline", {{AreaKind::kPolygon, {{-100, -100}, {100, 100}, {100, -100}, {-100, 100}}}}, false},
    // Lobes of unequal areas: the outline has area, and the smaller lobe runs the wrong way round.
    {"CrossingOutlineOfUnequalLobes", {{AreaKind::kPolygon, {{0, 0}, {300, 100}, {300, -50}, {0, 100}}}}, false},
    {"SquareWoundThriceAtTheRangeCorners", {{AreaKind::kPolygon, kAreaSquareWoundThrice}}, false},
    // Read from a file as it stands, far past the range: the ring's tests take 128 bits there.
    {"SquareFarPastTheRange",
     {{AreaKind::kPolygon, {{-INT32_MAX, -INT32_MAX}, {INT32_MAX, -INT32_MAX}, {INT32_MAX, INT32_MAX},
                            {-INT32_MAX, INT32_MAX}}}}, true, {-INT32_MAX, INT32_MAX, INT32_MAX, -INT32_MAX}},
    // The bottom left corner at the least 32-bit number: its side is one past what a reach holds.
    {"SquareAtTheLeast32BitCorner",
     {{AreaKind::kPolygon, {{INT32_MIN, INT32_MIN}, {0, INT32_MIN}, {0, 0}, {INT32_MIN, 0}}}}, false},
    {"CrossingOutlineFarPastTheRange",
     {{AreaKind::kPolygon, {{-INT32_MAX, -INT32_MAX}, {INT32_MAX, INT32_MAX}, {INT32_MAX, -INT32_MAX},
                            {-INT32_MAX, INT32_MAX}}}}, false},
    // Far past the range, the outline touches itself at (2000000000, 0).
    {"OutlineTouchingItselfFarPastTheRange",
     {{AreaKind::kPolygon, {{0, -2000000000}, {2000000000, 0}, {0, 2000000000}, {1000000000, 0}, {2000000000, 0},
                            {2100000000, 10}}}}, false},
    // Far past the range, a spike of no area runs out to the right and back: the merge drops it.
    {"SpikeFarPastTheRange",
     {{AreaKind::kPolygon, {{-2000000000, -2000000000}, {1000000000, -2000000000}, {1000000000, 0},
                            {2100000000, 0}, {1000000000, 0}, {1000000000, 2000000000}, {-2000000000, 2000000000}}}},
     false},
    // A disc beside an outline past the range: its chords are the merge's to judge.
    {"DiscBesideASquareFarPastTheRange",
     {{AreaKind::kPolygon, {{-INT32_MAX, -INT32_MAX}, {INT32_MAX, -INT32_MAX}, {INT32_MAX, INT32_MAX},
                            {-INT32_MAX, INT32_MAX}}},
      {AreaKind::kDisc, {{0, 0}}, 100}},
     false},
    // A flat line's panel past the range is cut at the range's edge: the merge is asked.
    {"FlatLineFarPastTheRange", {{AreaKind::kLine, {{-2000000000, 0}, {2000000000, 0}}, 40}}, false},
    {"FlatLineFarPastTheRangeBesideTheSquare",
     {kAreaDarkSquare, {AreaKind::kLine, {{-2000000000, 0}, {2000000000, 0}}, 40}}, false},
    // Far past the range, two edges of the top lie on one line apart from each other.
    {"NotchedOutlineFarPastTheRange",
     {{AreaKind::kPolygon, {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000},
                            {1000000000, 2000000000}, {1000000000, 0}, {-1000000000, 0}, {-1000000000, 2000000000},
                            {-2000000000, 2000000000}}}},
     true, {-2000000000, 2000000000, 2000000000, -2000000000}},
    // Far past the range, an octagon every turn of which is to one side, either way round: convex,
    // so simple without the sweep.
    {"ConvexOctagonFarPastTheRange",
     {{AreaKind::kPolygon, {{-1000000000, -2000000000}, {1000000000, -2000000000}, {2000000000, -1000000000},
                            {2000000000, 1000000000}, {1000000000, 2000000000}, {-1000000000, 2000000000},
                            {-2000000000, 1000000000}, {-2000000000, -1000000000}}}},
     true, {-2000000000, 2000000000, 2000000000, -2000000000}},
    {"ClockwiseConvexOctagonFarPastTheRange",
     {{AreaKind::kPolygon, {{-2000000000, -1000000000}, {-2000000000, 1000000000}, {-1000000000, 2000000000},
                            {1000000000, 2000000000}, {2000000000, 1000000000}, {2000000000, -1000000000},
                            {1000000000, -2000000000}, {-1000000000, -2000000000}}}},
     true, {-2000000000, 2000000000, 2000000000, -2000000000}},
    // Far past the range, a star whose every turn is to one side but whose edges go round twice:
    // they cross.
    {"StarGoingRoundTwiceFarPastTheRange",
     {{AreaKind::kPolygon, {{0, 2000000000}, {1175570505, -1618033989}, {-1902113033, 618033989},
                            {1902113033, 618033989}, {-1175570505, -1618033989}}}},
     false},
    // Far past the range, a convex outline with a vertex on a straight side: the sweep settles it.
    {"ConvexOutlineWithAStraightVertexFarPastTheRange",
     {{AreaKind::kPolygon, {{-2000000000, -2000000000}, {0, -2000000000}, {2000000000, -2000000000},
                            {2000000000, 2000000000}, {-2000000000, 2000000000}}}},
     true, {-2000000000, 2000000000, 2000000000, -2000000000}},
    // Far past the range, two triangles meet at a point, the lower one wound the other way: only
    // edges whose heights meet at that point's touch there.
    {"HourglassFarPastTheRange",
     {{AreaKind::kPolygon, {{0, 0}, {2000000000, 2000000000}, {-2000000000, 2000000000}, {0, 0}, {-1000000000, -1000000000},
                            {1000000000, -1000000000}}}},
     false},
    {"FlatTriangle", {{AreaKind::kPolygon, {{-100, 0}, {0, 0}, {100, 0}}}}, false},
    {"FlatOutline", {{AreaKind::kPolygon, {{-100, 0}, {0, 0}, {100, 0}, {0, 0}}}}, false},
    // A flat outline adds no area, even reaching past the square, far past the range or slanted.
    {"FlatOutlinePastTheSquare", {kAreaDarkSquare, {AreaKind::kPolygon, {{-100, 0}, {300, 0}, {100, 0}}}}, true,
     kAreaSquareBox},
    {"FlatSlantedOutlinePastTheSquare",
     {{AreaKind::kPolygon, {{-300, -600}, {0, 0}, {300, 600}, {100, 200}}}, kAreaDarkSquare}, true, kAreaSquareBox},
    {"FlatOutlineFarPastTheRange",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{-INT32_MAX, 0}, {INT32_MAX, 0}, {0, 0}}}}, true, kAreaSquareBox},
    // A point off the line: the thin triangle has area.
    {"NearlyFlatOutlinePastTheSquare", {kAreaDarkSquare, {AreaKind::kPolygon, {{-100, 0}, {300, 0}, {100, 1}}}}, true,
     {-100, 100, 300, -100}},
    // With a void, a flat outline is the merge's to judge.
    {"FlatOutlineWithAVoid",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{-100, 0}, {300, 0}, {100, 0}}, 0, kFillFilled, {{0, 0}, {10, 0}, {5, 0}}}},
     false},
    {"VoidInside", {{AreaKind::kPolygon, kAreaSquare, 0, kFillFilled, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}}}, true,
     kAreaSquareBox},
    {"VoidOnTheSide", {{AreaKind::kPolygon, kAreaSquare, 0, kFillFilled, {{-50, -50}, {100, -50}, {100, 50}, {-50, 50}}}},
     false},
    // The void fills the outline's corner at the bottom: no dark area is left there.
    {"VoidInTheCorner",
     {{AreaKind::kPolygon, {{-100, 100}, {0, -100}, {100, 100}}, 0, kFillFilled, {{-50, 0}, {0, -100}, {50, 0}}}},
     false},
    {"FlatLine", {{AreaKind::kLine, {{-100, 0}, {100, 0}}, 40}}, true, {-100, 20, 100, -20}},
    {"FlatLineTurning", {{AreaKind::kLine, {{0, 0}, {100, 0}, {100, 0}, {100, 100}}, 20}}, true, {0, 100, 110, -10}},
    {"RoundLine", {{AreaKind::kLine, {{-100, 0}, {100, 0}}, 40, kFillFilled | kFillRoundEnds}}, false},
    {"LineOfNoWidthAddsNothing", {kAreaDarkSquare, {AreaKind::kLine, {{0, 0}, {500, 0}}, 0}}, true, kAreaSquareBox},
    {"LineOfNoWidthAlone", {{AreaKind::kLine, {{0, 0}, {500, 0}}, 0}}, false},
    {"ClearSquare", {kAreaDarkSquare, {AreaKind::kPolygon, kAreaSquare, 0, kFillFilled | kFillClear}}, false},
    // A pad's hole: clear areas that keep off every side leave the box as it is.
    {"ClearSquareInside",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, 0, kFillFilled | kFillClear}},
     true, kAreaSquareBox},
    {"ClearDiscInside", {kAreaDarkSquare, {AreaKind::kDisc, {{0, 0}}, 50, kFillFilled | kFillClear}}, true,
     kAreaSquareBox},
    {"ClearDiscBeforeTheDarkSquare", {{AreaKind::kDisc, {{0, 0}}, 50, kFillFilled | kFillClear}, kAreaDarkSquare}, true,
     kAreaSquareBox},
    {"ClearDiscTouchingTheSide", {kAreaDarkSquare, {AreaKind::kDisc, {{50, 0}}, 50, kFillFilled | kFillClear}}, true, kAreaSquareBox},
    {"ClearDiscJustInside", {kAreaDarkSquare, {AreaKind::kDisc, {{0, 0}}, 99, kFillFilled | kFillClear}}, true,
     kAreaSquareBox},
    {"ClearSquareJustInside",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{-99, -99}, {99, -99}, {99, 99}, {-99, 99}}, 0, kFillFilled | kFillClear}},
     true, kAreaSquareBox},
    {"ClearDiscOverTheTop", {kAreaDarkSquare, {AreaKind::kDisc, {{0, 60}}, 50, kFillFilled | kFillClear}}, true, kAreaSquareBox},
    {"ClearDiscOverTheBottom", {kAreaDarkSquare, {AreaKind::kDisc, {{0, -60}}, 50, kFillFilled | kFillClear}}, true, kAreaSquareBox},
    {"ClearDiscOverTheLeft", {kAreaDarkSquare, {AreaKind::kDisc, {{-60, 0}}, 50, kFillFilled | kFillClear}}, true, kAreaSquareBox},
    // A clear disc centred past the range, or of a negative radius, is the merge's to judge.
    {"ClearDiscCentredPastTheRange", {kAreaDarkSquare, {AreaKind::kDisc, {{INT32_MAX, 0}}, 50, kFillFilled | kFillClear}},
     false},
    {"ClearDiscOfNegativeRadius", {kAreaDarkSquare, {AreaKind::kDisc, {{0, 0}}, -50, kFillFilled | kFillClear}}, false},
    // Read from a file as it stands: a clear area reaching far past the range takes the right half.
    {"ClearPastTheRangeOverTheSide",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{50, -INT32_MAX}, {INT32_MAX, -INT32_MAX}, {INT32_MAX, INT32_MAX},
                                             {50, INT32_MAX}}, 0, kFillFilled | kFillClear}},
     false},
    // Far past the range, clear areas that leave a vertex reaching each side, or keep off the sides.
    {"ClearPastTheRangeOverOneCorner",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{50, 50}, {INT32_MAX, 50}, {INT32_MAX, INT32_MAX}, {50, INT32_MAX}}, 0,
                        kFillFilled | kFillClear}},
     true, kAreaSquareBox},
    {"ClearLinePastTheRangeOverOneCorner",
     {kAreaDarkSquare, {AreaKind::kLine, {{100, 100}, {2100000000, 2100000000}}, 10, kFillFilled | kFillClear}},
     true, kAreaSquareBox},
    {"ClearLinePastTheRangeAcross",
     {kAreaDarkSquare, {AreaKind::kLine, {{-2100000000, 0}, {2100000000, 0}}, 1000000, kFillFilled | kFillClear}},
     false},
    {"ClearFarPastTheRangeAway",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{2000000000, 2000000000}, {INT32_MAX, 2000000000}, {INT32_MAX, INT32_MAX},
                                             {2000000000, INT32_MAX}}, 0, kFillFilled | kFillClear}},
     true, kAreaSquareBox},
    // The square far past the range, the clear box grown past 32 bits over its right corners.
    {"ClearGrownPast32BitsOverFarCorners",
     {{AreaKind::kPolygon, {{0, 0}, {2100000000, 0}, {2100000000, 2100000000}, {0, 2100000000}}},
      {AreaKind::kLine, {{2100000000, -10}, {2100000000, 2100000010}}, 200000000, kFillFilled | kFillClear}},
     false},
    {"ClearLineInside", {kAreaDarkSquare, {AreaKind::kLine, {{-50, 0}, {50, 0}}, 20, kFillFilled | kFillClear}}, true,
     kAreaSquareBox},
    // Its path and width come within its width of the sides, whose corners it leaves.
    {"ClearLineNearTheSide", {kAreaDarkSquare, {AreaKind::kLine, {{-50, 0}, {50, 0}}, 60, kFillFilled | kFillClear}},
     true, kAreaSquareBox},
    // Clear areas over a side take the side only where they cover every vertex that reaches it.
    {"ClearSquareOverTheRightCorners",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{50, -150}, {150, -150}, {150, 150}, {50, 150}}, 0, kFillFilled | kFillClear}},
     false},
    // The other corners reach the top and the right.
    {"ClearSquareOverTheTopRightCorner",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{50, 50}, {150, 50}, {150, 150}, {50, 150}}, 0, kFillFilled | kFillClear}},
     true, kAreaSquareBox},
    // Its box reaches the bottom right corner exactly: a corner on a clear's edge counts as covered.
    {"ClearSquareToTheBottomRightCorner",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{50, -100}, {150, -100}, {150, 150}, {50, 150}}, 0, kFillFilled | kFillClear}},
     false},
    // A unit short of it, the corner and the right side stand.
    {"ClearSquareAUnitAboveTheBottomRightCorner",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{50, -99}, {150, -99}, {150, 150}, {50, 150}}, 0, kFillFilled | kFillClear}},
     true, kAreaSquareBox},
    // A clear item takes nothing from the items after it.
    {"ClearSquareOverTheCornersBeforeTheDarkSquare",
     {{AreaKind::kPolygon, {{50, -150}, {150, -150}, {150, 150}, {50, 150}}, 0, kFillFilled | kFillClear},
      kAreaDarkSquare},
     true, kAreaSquareBox},
    // Over the first square's right corners, the second square reaches as far right.
    {"ClearSquareOverOneOfTwoRightSides",
     {{AreaKind::kPolygon, {{-100, 0}, {100, 0}, {100, 100}, {-100, 100}}},
      {AreaKind::kPolygon, {{50, -10}, {150, -10}, {150, 150}, {50, 150}}, 0, kFillFilled | kFillClear},
      {AreaKind::kPolygon, {{-100, -100}, {100, -100}, {100, -50}, {-100, -50}}}},
     true, kAreaSquareBox},
    // A disc reaches the right side as far as the square whose corners stand.
    {"ClearDiscOverTheTopBesideADiscAtTheRight",
     {kAreaDarkSquare, {AreaKind::kDisc, {{0, 0}}, 100}, {AreaKind::kDisc, {{0, 60}}, 50, kFillFilled | kFillClear}},
     false},
    // The hole takes the square's right side.
    {"ClearSquareOverTheSide",
     {kAreaDarkSquare, {AreaKind::kPolygon, {{50, -150}, {150, -150}, {150, 150}, {50, 150}}, 0, kFillFilled | kFillClear}},
     false},
    {"ClearDiscToTheSide", {kAreaDarkSquare, {AreaKind::kDisc, {{0, 0}}, 100, kFillFilled | kFillClear}}, false},
    // A clear line of no width takes nothing, and its box of no width is still a box.
    {"ClearLineOfNoWidthInside", {kAreaDarkSquare, {AreaKind::kLine, {{0, -50}, {0, 50}}, 0, kFillFilled | kFillClear}},
     true, kAreaSquareBox},
    // The line's path stays inside, but its width reaches the top between its corners.
    {"ClearLineWidthToTheSide", {kAreaDarkSquare, {AreaKind::kLine, {{0, 0}, {0, 95}}, 20, kFillFilled | kFillClear}},
     true, kAreaSquareBox},
    {"ClearLineAcross", {kAreaDarkSquare, {AreaKind::kLine, {{-150, 0}, {150, 0}}, 20, kFillFilled | kFillClear}}, true, kAreaSquareBox},
    {"ClearArc", {kAreaDarkSquare, {AreaKind::kArc, {{0, 0}}, 50, kFillFilled | kFillClear}}, false},
    {"Arc", {kAreaDarkSquare, {AreaKind::kArc, {{0, 0}}, 50}}, false},
    {"DiscAlone", {{AreaKind::kDisc, {{0, 0}}, 100}}, false},
    {"DiscInside", {kAreaDarkSquare, {AreaKind::kDisc, {{0, 0}}, 99}}, true, kAreaSquareBox},
    {"DiscPast", {kAreaDarkSquare, {AreaKind::kDisc, {{0, 0}}, 101}}, false},
    {"DiscPastOnOneSide", {kAreaDarkSquare, {AreaKind::kDisc, {{0, -10}}, 95}}, false},
    {"DiscUnfilled", {kAreaDarkSquare, {AreaKind::kDisc, {{0, 0}}, 50, 0}}, false},
    // The disc's extreme points lie on the square's sides, which run along the box's sides.
    {"DiscTouchingTheSides", {kAreaDarkSquare, {AreaKind::kDisc, {{0, 0}}, 100}}, true, kAreaSquareBox},
    // The diamond's corners are the disc's extreme points and nothing runs along a side.
    {"DiamondCornersOnTheDisc",
     {{AreaKind::kPolygon, {{100, 0}, {0, 100}, {-100, 0}, {0, -100}}}, {AreaKind::kDisc, {{0, 0}}, 100}}, false},
    // The top is reached by the disc and by a corner of the diamond that is no point of the disc.
    {"DiamondCornerBesideTheDiscTop",
     {{AreaKind::kPolygon, {{200, 0}, {0, 200}, {-200, 0}, {0, -200}}}, {AreaKind::kDisc, {{50, 100}}, 100}}, true,
     {-200, 200, 200, -200}},
    // Lone discs at the aperture deviation's scale: the ends of the horizontal diameter are
    // chord points; 79 chords a half leave the top and the bottom between two chord points, 56
    // reach them.
    {"LargeDiscOfOddChordCount", {{AreaKind::kDisc, {{0, 0}}, 3175000}}, true, {-3175000, 3174372, 3175000, -3174372}},
    {"LargeDiscOfEvenChordCount", {{AreaKind::kDisc, {{0, 0}}, 1587500}}, true, {-1587500, 1587500, 1587500, -1587500}},
    {"LargeDiscOffCentre", {{AreaKind::kDisc, {{-70001, 30000}}, 1000003}}, true, {-1070004, 1029394, 930002, -969394}},
    {"LargeDiscWithRectHole",
     {{AreaKind::kDisc, {{0, 0}}, 3175000},
      {AreaKind::kPolygon, {{-1587500, -952500}, {1587500, -952500}, {1587500, 952500}, {-1587500, 952500}}, 0,
       kFillFilled | kFillClear}},
     true, {-3175000, 3174372, 3175000, -3174372}},
    // The hole's corners reach past the chords: the merge is asked.
    {"LargeDiscWithHoleToTheChords",
     {{AreaKind::kDisc, {{0, 0}}, 3175000},
      {AreaKind::kPolygon, {{-2245000, -2245000}, {2245000, -2245000}, {2245000, 2245000}, {-2245000, 2245000}}, 0,
       kFillFilled | kFillClear}},
     false},
    {"TwoLargeDiscs", {{AreaKind::kDisc, {{0, 0}}, 3175000}, {AreaKind::kDisc, {{100000, 0}}, 3175000}}, false},
    // The hole keeps off the extreme points but reaches past the chords above the centre.
    {"LargeDiscOffCentreWithHoleToTheChords",
     {{AreaKind::kDisc, {{0, -1122500}}, 3175000},
      {AreaKind::kPolygon, {{-2245000, 877500}, {2245000, 877500}, {2245000, 1122500}, {-2245000, 1122500}}, 0,
       kFillFilled | kFillClear}},
     false},
    // Two discs reach the top as far as each other, past the square.
    {"TwoDiscsTyingOverTheSquare",
     {{AreaKind::kPolygon, {{-1000000, -1000000}, {1000000, -1000000}, {1000000, 1000000}, {-1000000, 1000000}}},
      {AreaKind::kDisc, {{-100000, 900000}}, 200000},
      {AreaKind::kDisc, {{100000, 900000}}, 200000}},
     false},
    // Discs within the deviation: two chords a half, the extreme point is one of their ends.
    {"SmallObround",
     {{AreaKind::kPolygon, {{-1000, -600}, {1000, -600}, {1000, 600}, {-1000, 600}}},
      {AreaKind::kDisc, {{1000, 0}}, 600},
      {AreaKind::kDisc, {{-1000, 0}}, 600}},
     true, {-1600, 600, 1600, -600}},
    // An obround's ends: the discs' outer halves, from one corner of the rectangle to the other.
    {"LargeObround",
     {{AreaKind::kPolygon, {{-3175000, -3175000}, {3175000, -3175000}, {3175000, 3175000}, {-3175000, 3175000}}},
      {AreaKind::kDisc, {{3175000, 0}}, 3175000},
      {AreaKind::kDisc, {{-3175000, 0}}, 3175000},
      {AreaKind::kDisc, {{0, 0}}, 1587500, kFillFilled | kFillClear}},
     true, {-6349372, 3175000, 6349372, -3175000}},
    {"LargeObroundUpright",
     {{AreaKind::kPolygon, {{-1587500, -800000}, {1587500, -800000}, {1587500, 800000}, {-1587500, 800000}}},
      {AreaKind::kDisc, {{0, 800000}}, 1587500},
      {AreaKind::kDisc, {{0, -800000}}, 1587500}},
     true, {-1587500, 2387500, 1587500, -2387500}},
    // A square inside the end disc's outer half, past the rectangle's side: the merge is asked.
    {"LargeObroundWithASquareInItsEnd",
     {{AreaKind::kPolygon, {{-3175000, -3175000}, {3175000, -3175000}, {3175000, 3175000}, {-3175000, 3175000}}},
      {AreaKind::kDisc, {{3175000, 0}}, 3175000},
      {AreaKind::kDisc, {{-3175000, 0}}, 3175000},
      {AreaKind::kPolygon, {{4000000, -1000}, {4002000, -1000}, {4002000, 1000}, {4000000, 1000}}}},
     false},
    // The rectangle's side falls short of the disc's diameter: the merge is asked.
    {"LargeObroundShortSide",
     {{AreaKind::kPolygon, {{-3175000, -3174000}, {3175000, -3174000}, {3175000, 3174000}, {-3175000, 3174000}}},
      {AreaKind::kDisc, {{3175000, 0}}, 3175000}},
     false},
    // The other end's disc reaches past this end's diameter.
    {"LargeObroundEndsOverlapping",
     {{AreaKind::kPolygon, {{-100000, -3175000}, {100000, -3175000}, {100000, 3175000}, {-100000, 3175000}}},
      {AreaKind::kDisc, {{100000, 0}}, 3175000},
      {AreaKind::kDisc, {{-100000, 0}}, 3175000}},
     false},
};

class ApCustomBoxTable : public ApDesignTest, public ::testing::WithParamInterface<AreaBoxCase> {};

// Unturned, the extents are those of the merged outline whether the items settle them or not.
TEST_P(ApCustomBoxTable, IsThatOfTheMergedOutline)
{
    const AreaBoxCase& c = GetParam();
    CapDef* def = Obj_AddCapDef(Obj_DesignCapDefs(f.w, 0), c.name);
    for (const AreaShape& s : c.shapes)
        addAreaShape(def->items, s);
    ASSERT_EQ(def->items->count, static_cast<int>(c.shapes.size())) << "every shape makes an item";
    Box box = {};
    ASSERT_EQ(Ap_CustomAreaBox(def->items, &box), c.fromItems);
    if (c.fromItems) {
        EXPECT_EQ(box.xmin, c.box.xmin);
        EXPECT_EQ(box.ymin, c.box.ymin);
        EXPECT_EQ(box.xmax, c.box.xmax);
        EXPECT_EQ(box.ymax, c.box.ymax);
    }
    ApCustom* ap = Ap_Make<ApCustom>(def);
    const Box extents = ap->GetExtents();
    cs_POINTREC least = {0, 0}, greatest = {0, 0}; // an area of nothing has the box of nothing
    if (PEGeom g = ap->GetGeometry()) {
        ASSERT_TRUE(KyvexPE_GetBounds(g, &least, &greatest));
    }
    EXPECT_EQ(extents.xmin, least.x);
    EXPECT_EQ(extents.ymin, least.y);
    EXPECT_EQ(extents.xmax, greatest.x);
    EXPECT_EQ(extents.ymax, greatest.y);
    Ap_Delete(ap);
}

INSTANTIATE_TEST_SUITE_P(Items, ApCustomBoxTable, ::testing::ValuesIn(kAreaBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Many discs and obrounds of random sizes, places and holes, the ends sometimes a unit off their
// rectangle's corners: wherever the items settle the box it is the merged outline's, and the
// shapes of a lone disc or an obround's ends are settled often enough to show it.
TEST_F(ApDesignTest, RandomDiscsAndObroundsTakeTheBoxOfTheMergedOutline)
{
    std::mt19937 rng(131);
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    int settled = 0;
    constexpr int kShapes = 3000;
    for (int n = 0; n < kShapes; ++n) {
        CapDef* def = Obj_AddCapDef(Obj_DesignCapDefs(f.w, 0), ("random" + std::to_string(n)).c_str());
        const int32_t r = pick(200, 2000) << pick(0, 11); // radii of every scale up to 4 million
        const GeomPoint c{pick(-1000000, 1000000), pick(-1000000, 1000000)};
        std::vector<AreaShape> shapes;
        if (pick(0, 2) == 0) {
            shapes.push_back({AreaKind::kDisc, {c}, r});
        } else {
            const bool upright = pick(0, 1) == 1;
            const int32_t half = pick(0, 3) == 0 ? pick(0, r / 8) : pick(0, 2 * r);
            const int32_t off = pick(0, 4) == 0 ? pick(-1, 1) : 0; // a unit off the corners
            const int32_t a = half, b = r + off;
            const int32_t hx = upright ? b : a, hy = upright ? a : b;
            shapes.push_back({AreaKind::kPolygon,
                              {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}}});
            const GeomPoint e{upright ? 0 : half, upright ? half : 0};
            shapes.push_back({AreaKind::kDisc, {{c.x + e.x, c.y + e.y}}, r});
            if (pick(0, 5) != 0)
                shapes.push_back({AreaKind::kDisc, {{c.x - e.x, c.y - e.y}}, r});
        }
        if (const int hole = pick(0, 2); hole == 1) {
            shapes.push_back({AreaKind::kDisc, {c}, pick(1, r), kFillFilled | kFillClear});
        } else if (hole == 2) {
            const int32_t w = pick(1, r), h = pick(1, r);
            shapes.push_back({AreaKind::kPolygon, {{c.x - w, c.y - h}, {c.x + w, c.y - h}, {c.x + w, c.y + h}, {c.x - w, c.y + h}},
                              0, kFillFilled | kFillClear});
        }
        for (const AreaShape& s : shapes)
            addAreaShape(def->items, s);
        Box box = {};
        const bool fromItems = Ap_CustomAreaBox(def->items, &box);
        settled += fromItems;
        ApCustom* ap = Ap_Make<ApCustom>(def);
        cs_POINTREC least = {0, 0}, greatest = {0, 0};
        if (PEGeom g = ap->GetGeometry()) {
            ASSERT_TRUE(KyvexPE_GetBounds(g, &least, &greatest));
        }
        if (fromItems) {
            ASSERT_EQ(box.xmin, least.x) << "shape " << n;
            ASSERT_EQ(box.ymin, least.y) << "shape " << n;
            ASSERT_EQ(box.xmax, greatest.x) << "shape " << n;
            ASSERT_EQ(box.ymax, greatest.y) << "shape " << n;
        }
        Ap_Delete(ap);
    }
    EXPECT_GT(settled, kShapes / 3);
}

// Whether the items settle the box (then given); where they do, it must be the merged outline's.
bool settledAsMerged(CapDef* def, int n, Box* box)
{
    const bool fromItems = Ap_CustomAreaBox(def->items, box);
    ApCustom* ap = Ap_Make<ApCustom>(def);
    cs_POINTREC least = {0, 0}, greatest = {0, 0};
    if (PEGeom g = ap->GetGeometry()) {
        EXPECT_TRUE(KyvexPE_GetBounds(g, &least, &greatest));
    }
    if (fromItems) {
        EXPECT_EQ(box->xmin, least.x) << "shape " << n;
        EXPECT_EQ(box->ymin, least.y) << "shape " << n;
        EXPECT_EQ(box->xmax, greatest.x) << "shape " << n;
        EXPECT_EQ(box->ymax, greatest.y) << "shape " << n;
    }
    Ap_Delete(ap);
    return fromItems;
}

// Polygons of random outlines about random centres reaching far past the coordinate range, some
// with a void, some crossing or touching themselves: wherever the items settle the box it is the
// merged outline's, and simple outlines of a few edges are settled.
TEST_F(ApDesignTest, RandomOutlinesFarPastTheRangeTakeTheBoxOfTheMergedOutline)
{
    std::mt19937 rng(132);
    auto pick = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
    int settled = 0;
    constexpr int kShapes = 600;
    for (int n = 0; n < kShapes; ++n) {
        CapDef* def = Obj_AddCapDef(Obj_DesignCapDefs(f.w, 0), ("far" + std::to_string(n)).c_str());
        const int64_t r = pick(1, 1) << pick(20, 31);
        const int64_t cx = pick(-INT32_MAX, INT32_MAX), cy = pick(-INT32_MAX, INT32_MAX);
        const int corners = static_cast<int>(pick(3, 80));
        const bool crossing = pick(0, 4) == 0;
        std::vector<GeomPoint> ring;
        for (int k = 0; k < corners; ++k) {
            // Angles in order make an outline that goes round once; shuffled ones may cross.
            const double angle = 6.283185307179586 * (crossing ? pick(0, 999) : k * 1000 + pick(0, 999)) /
                                 (crossing ? 1000.0 : corners * 1000.0);
            const double d = static_cast<double>(pick(r / 4, r));
            const auto clampTo32 = [](double v) {
                return static_cast<int32_t>(std::max(-2147483647.0, std::min(2147483647.0, std::round(v))));
            };
            ring.push_back({clampTo32(cx + d * std::cos(angle)), clampTo32(cy + d * std::sin(angle))});
        }
        AreaShape shape = {AreaKind::kPolygon, ring};
        if (pick(0, 3) == 0) {
            const int32_t h = static_cast<int32_t>(r / 16);
            const auto in32 = [](int64_t v) { return static_cast<int32_t>(std::max<int64_t>(-INT32_MAX, std::min<int64_t>(INT32_MAX, v))); };
            shape.hole = {{in32(cx - h), in32(cy - h)}, {in32(cx + h), in32(cy - h)}, {in32(cx + h), in32(cy + h)},
                          {in32(cx - h), in32(cy + h)}};
        }
        addAreaShape(def->items, shape);
        Box box = {};
        const bool fromItems = settledAsMerged(def, n, &box);
        settled += fromItems;
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_GT(settled, kShapes / 3);
}

// Dark and clear quadrilaterals and discs in random order on a small grid, so that corners fall
// on one another's edges: wherever the items settle the box it is the merged outline's, and
// clear areas over a side are settled often enough to show it.
TEST_F(ApDesignTest, RandomDarkAndClearPartsTakeTheBoxOfTheMergedOutline)
{
    std::mt19937 rng(133);
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    int settled = 0, settledOverASide = 0;
    constexpr int kShapes = 1500;
    for (int n = 0; n < kShapes; ++n) {
        CapDef* def = Obj_AddCapDef(Obj_DesignCapDefs(f.w, 0), ("mixed" + std::to_string(n)).c_str());
        std::vector<AreaShape> shapes;
        const int count = pick(2, 5);
        for (int k = 0; k < count; ++k) {
            const uint8_t fill = pick(0, 2) == 0 ? kFillFilled | kFillClear : kFillFilled;
            if (pick(0, 5) == 0) {
                shapes.push_back({AreaKind::kDisc, {{pick(-8, 8) * 25, pick(-8, 8) * 25}}, pick(1, 6) * 25, fill});
                continue;
            }
            const int32_t x0 = pick(-8, 8) * 25, y0 = pick(-8, 8) * 25, x1 = x0 + pick(1, 8) * 25, y1 = y0 + pick(1, 8) * 25;
            const int32_t lean = pick(0, 3) == 0 ? pick(-2, 2) * 25 : 0; // a parallelogram now and then
            shapes.push_back({AreaKind::kPolygon, {{x0, y0}, {x1, y0}, {x1 + lean, y1}, {x0 + lean, y1}}, 0, fill});
        }
        for (const AreaShape& s : shapes)
            addAreaShape(def->items, s);
        Box box = {};
        const bool fromItems = settledAsMerged(def, n, &box);
        settled += fromItems;
        ASSERT_FALSE(HasFailure());
        if (fromItems) {
            for (const Item* it = Item_First(def->items); it; it = it->next)
                if ((it->fill & kFillClear) && !(it->box.xmin > box.xmin && it->box.xmax < box.xmax &&
                                                 it->box.ymin > box.ymin && it->box.ymax < box.ymax)) {
                    ++settledOverASide;
                    break;
                }
        }
    }
    EXPECT_GT(settled, kShapes / 3);
    EXPECT_GT(settledOverASide, kShapes / 10);
}

// Turned, the box is the turned area's: the items' own box would be that of the upright shape.
TEST_F(ApDesignTest, TurnedCustomApertureTakesTheBoxOfItsTurnedArea)
{
    CapDef* def = Obj_AddCapDef(Obj_DesignCapDefs(f.w, 0), "turned");
    addAreaShape(def->items, {AreaKind::kPolygon, {{-200, -50}, {200, -50}, {200, 50}, {-200, 50}}});
    ApCustom* ap = Ap_Make<ApCustom>(def);
    ap->SetRotation(90.0);
    const Box extents = ap->GetExtents();
    EXPECT_EQ(extents.xmin, -50);
    EXPECT_EQ(extents.xmax, 50);
    EXPECT_EQ(extents.ymin, -200);
    EXPECT_EQ(extents.ymax, 200);
    Ap_Delete(ap);
}

} // namespace
