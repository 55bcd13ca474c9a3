// The placement transform and the placed figure primitives: components turned, mirrored and on the
// bottom, pins at their package terminals, scaled symbols, pad lists, the caches, and outline
// segments with arcs and their boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pi_design.h"
#include "tessel/rd_query.h"
#include "tessel/rd_xfm.h"

namespace {

// Forms spliced into the nets design. Numbers written (E m e) mean m times ten to the e: (E 25 -1)
// is a scale of 2.5 and (E 5 -4) a sweep of 0.0005 degrees. U90 and U90M differ just in MIRRORED,
// which isolates its effect. S2 names a layer the stack lacks and S3 has a number for a position.
const char* const kPlaced =
    "    (COMPONENT U90 (NAME \"U90\") (COMPDEFN (PARTREF RES) (PACKALTREF R0805))\n"
    "      (LOCATION (POSITION (PT 1000 2000)) (ORIENTATION 90))\n"
    "      (COMPPIN P1 (ID 1) (PADLISTREF PL1)) (COMPPIN P9 (ID 9)))\n"
    "    (COMPONENT U90M (NAME \"U90M\") (COMPDEFN (PARTREF RES) (PACKALTREF R0805))\n"
    "      (LOCATION (POSITION (PT 1000 2000)) (ORIENTATION 90) (MIRRORED)) (COMPPIN P1 (ID 1) (PADLISTREF PL1)))\n"
    "    (COMPONENT U45 (NAME \"U45\") (COMPDEFN (PARTREF RES)) (LOCATION (POSITION (PT 50 60)) (ORIENTATION 45)))\n"
    "    (COMPONENT UB (NAME \"UB\") (COMPDEFN (PARTREF RES)) (LOCATION (POSITION (PT 5 5)) (SIDE BOTTOM)))\n"
    "    (ANNOSYMBOL S1 (SYMBOLREF LOGO) (LAYERREF BOTTOM) (POSITION (PT 10 20)) (SCALE (E 25 -1)))\n"
    "    (ANNOSYMBOL S2 (SYMBOLREF LOGO) (LAYERREF NOSUCH) (POSITION (PT 0 0)) (ORIENTATION 20))\n"
    "    (ANNOSYMBOL S3 (SYMBOLREF LOGO) (LAYERREF TOP) (POSITION 7))\n"
    "    (ANNOFIG POLY (LAYERREF TOP) (FILLEDFIGURE (POLYGON (PT 0 0) (PT 100 0) (PT 100 100))))\n"
    "    (ANNOFIG LINE (LAYERREF TOP) (PATHFIGURE (PATH (PT 0 0) (PT 100 0) (PT 100 100))))\n"
    "    (ANNOFIG OPEN (LAYERREF TOP) (PATHFIGURE (OPENSHAPE (PT 0 0) (ARC (E 90 0) (PT 2000 0)) (PT 2000 500))))\n"
    "    (ANNOFIG CW (LAYERREF TOP) (PATHFIGURE (OPENSHAPE (PT 0 0) (ARC (E -90 0) (PT 2000 0)))))\n"
    "    (ANNOFIG SHORT (LAYERREF TOP) (PATHFIGURE (OPENSHAPE (PT 1000 0) (ARC (E 30 0) (PT 866 500)))))\n"
    "    (ANNOFIG FULL (LAYERREF TOP) (PATHFIGURE (OPENSHAPE (PT 0 0) (ARC (E 360 0) (PT 2000 0)))))\n"
    "    (ANNOFIG TINY (LAYERREF TOP) (PATHFIGURE (OPENSHAPE (PT 0 0) (ARC (E 5 -4) (PT 2000 0)))))\n"
    "    (ANNOFIG RIGHT (LAYERREF TOP) (PATHFIGURE (OPENSHAPE (PT 0 1000) (ARC (E -180 0) (PT 0 -1000)))))\n"
    "    (ANNOFIG VERT (LAYERREF TOP) (PATHFIGURE (PATH (PT 5 0) (PT 5 10) (PT 20 10))))\n"
    "    (ANNOFIG RECT (LAYERREF TOP) (FILLEDFIGURE (RECTANGLE (PT 0 0) (PT 100 50))))\n"
    "    (ANNOFIG DOT (LAYERREF TOP) (FILLEDFIGURE (CIRCLE 5 (PT 0 0))))\n"
    "    (ANNOFIG EMPTY (LAYERREF TOP) (FILLEDFIGURE (SHAPE)))\n"
    "    (PADLIST PL1)\n";

// Builds the design by replacing exact pieces of the nets text, so a change in that text's wording
// or spacing has to be followed here.
std::string placedDesign() {
    std::string t = PiTest_Nets();
    // Gives the package alternative a terminal P1 at (100, 0), which is where pin P1 of U90 and
    // U90M gets its place from.
    t = Tessel_Replaced(t, "(PACKALT R0805 (NAME \"0805 resistor\") (PACKREF SMD0805))",
                        "(PACKALT R0805 (NAME \"0805 resistor\") (PACKREF SMD0805)\n"
                        "      (PACKALTDESC (BOX (PT 0 0) (PT 10 10)) (INSERTDATA) (SYMDATA) (PACKALTTERM P1 (ID 1) (POSITION (PT 100 0)))))");
    t = Tessel_Replaced(t, "    (PART CAP", std::string(kPlaced) + "    (PART CAP");
    // Puts a via, a half-turned bond pad and a test point into a net, because those forms are
    // looked up as children of a net.
    t = Tessel_Replaced(t, "(NETJOINS (COMPPINREF P2 (COMPREF C1))))",
                        "(NETJOINS (COMPPINREF P2 (COMPREF C1)))\n"
                        "      (VIA V1 (POSITION (PT 300 400)) (PADCODEREF PC) (LAYERRANGE TOP BOTTOM))\n"
                        "      (BONDPAD B1 (POSITION (PT -30 40)) (PADCODEREF PC) (LAYERRANGE TOP TOP) (ORIENTATION 180))\n"
                        "      (TESTPT T1 (POSITION (PT 7 8)) (TESTSIDE TOP) (PADCODEREF PC) (LAYERRANGE TOP TOP)))");
    // Names TOP and BOTTOM as swap partners, which the layer change for components on the bottom
    // depends on.
    t = Tessel_Replaced(t, "      (PADCODELIB))",
                        "      (PADCODELIB)\n      (TECHDESC (BOARDTECH \"b\") (PACKTECH \"p\") (PADTECH \"d\") (TECHRULES)"
                        " (SWAPLAYERLIST (SWAPLAYER TOP BOTTOM))))");
    return t;
}

// Fixture over the spliced design. Its helpers find placing objects and outlines, while the
// transform itself is shared state in d.r that stays current from one check to the next.
class RdXfm : public ::testing::Test {
protected:
    RdXfm() : d(placedDesign()) {}
    FdsValue named(const char* keyword, const char* name) { return d.child(d.design(), keyword, name); }
    FdsValue pin(const char* comp, const char* name) { return d.child(named("COMPONENT", comp), "COMPPIN", name); }
    // The geometry value of an annotation figure (the first member of its figure form).
    FdsValue geometry(const char* figure) {
        // An annotation figure wraps its shape in one of two forms, so both are tried. A figure
        // that has neither gives 0.
        const FdsValue fig = named("ANNOFIG", figure);
        for (const char* k : {"FILLEDFIGURE", "PATHFIGURE"})
            if (const FdsValue f = d.child(fig, k)) return FDSformGetEntity(f, 0);
        return 0;
    }
    // A segment is named by its outline as container and its entity index. The index is needed as
    // well as the object, because the start point comes from a neighbouring entity.
    ObjectRef segment(FdsValue outline, uint16_t index, FdsValue placing = 0) {
        return {placing, outline, FDSformGetEntity(outline, index), index};
    }
    // Makes the object's transform current, maps the point and leaves the transform in place.
    // Several tests go on to ask for a flag or an angle under it.
    RdPoint at(FdsValue placing, int32_t x, int32_t y) {
        RdXfm_SetForObject(d.r, placing);
        return RdXfm_Point(d.r, x, y);
    }
    PiDesign d;
};

void expectPoint(RdPoint p, int32_t x, int32_t y) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

void expectBox(const RdBox& b, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
    EXPECT_EQ(b.xmin, xmin);
    EXPECT_EQ(b.ymin, ymin);
    EXPECT_EQ(b.xmax, xmax);
    EXPECT_EQ(b.ymax, ymax);
}

// Prints the messages before the assertion ends the test, so a mistake in the spliced text shows
// its line and argument.
TEST_F(RdXfm, TheFixtureOpens) {
    for (const TesselMessage& m : Tessel_Messages()) ADD_FAILURE() << m.id << " " << m.line << " " << m.first << " " << m.argument;
    ASSERT_EQ(d.status, 0);
}

struct PointRow {
    const char* component;
    int32_t x, y, wantX, wantY;
};

// The turn comes first, then the mirror, then the offset. U90 turns (0, 100) into (-100, 0) and
// lands on (900, 2000); U90M negates that x and lands on (1100, 2000). For U45, (10, 0) becomes
// about (7.07, 7.07), rounded to 7 and added to (50, 60).
TEST_F(RdXfm, ComponentsMapLocalPointsByTurnMirrorAndOffset) {
    const PointRow rows[] = {
        {"U90", 100, 0, 1000, 2100}, {"U90", 0, 100, 900, 2000},
        {"U90M", 100, 0, 1000, 2100},  // mirroring negates x after the turn
        {"U90M", 0, 100, 1100, 2000},  {"U45", 10, 0, 57, 67},
        {"UB", 3, 4, 8, 9},
    };
    for (const PointRow& row : rows) {
        SCOPED_TRACE(row.component);
        expectPoint(at(named("COMPONENT", row.component), row.x, row.y), row.wantX, row.wantY);
    }
    EXPECT_EQ(RdXfm_MirrorFlag(d.r, 0), 0);  // UB is current: not mirrored
    // Under a mirrored component a flag or a direction passed in comes back reversed: 0 becomes 1
    // and 1 becomes 0.
    RdXfm_SetForObject(d.r, named("COMPONENT", "U90M"));
    EXPECT_EQ(RdXfm_MirrorFlag(d.r, 0), 1);
    EXPECT_EQ(RdXfm_MirrorDirection(d.r, 1), 0);
}

// A via or test point just adds its position. The bond pad also has an orientation of 180: (1, 2)
// becomes (-1, -2) and, moved by (-30, 40), (-31, 38).
TEST_F(RdXfm, ViasTestPointsAndBondPadsPlaceAtTheirPosition) {
    const FdsValue vcc = named("NET", "VCC");
    expectPoint(at(d.child(vcc, "VIA", "V1"), 1, 2), 301, 402);
    expectPoint(at(d.child(vcc, "TESTPT", "T1"), 1, 2), 8, 10);
    expectPoint(at(d.child(vcc, "BONDPAD", "B1"), 1, 2), -31, 38);  // turned half way round
    // The bond pad is still current from the check above: 10 + 180 = 190.
    EXPECT_EQ(RdXfm_Angle(d.r, 10, 0), 190);
}

// Placing value 0, an unusable position and a kind that places nothing all act as no transform. An
// angle is then not even brought into one turn: 370 stays 370.
TEST_F(RdXfm, NoPlacingObjectOrAnotherKindLeavesValuesAsStored) {
    expectPoint(at(0, 7, -8), 7, -8);
    EXPECT_EQ(RdXfm_Length(d.r, 33), 33);
    EXPECT_EQ(RdXfm_Angle(d.r, 370, 0), 370);
    expectPoint(at(named("ANNOSYMBOL", "S3"), 7, -8), 7, -8);  // a position that is no point is none
    expectPoint(at(named("PART", "RES"), 7, -8), 7, -8);
    const ObjectRef layer = RdXfm_GetLayer(d.r);
    EXPECT_EQ(layer.object, 0u);
    EXPECT_EQ(layer.index, ADDR_NO_INDEX);
}

// The symbol's 20 degrees are added, or taken from the style's angle when the style is mirrored:
// 10 - 20 = -10 becomes 350. Wrapping has to cope with several turns: -725 + 20 = -705, plus 720
// is 15.
TEST_F(RdXfm, AnglesWrapIntoOneTurnAndReverseForMirroredStyles) {
    RdXfm_SetForObject(d.r, named("ANNOSYMBOL", "S2"));  // rotation 20
    EXPECT_EQ(RdXfm_Angle(d.r, 350, 0), 10);
    EXPECT_EQ(RdXfm_Angle(d.r, 10, 1), 350);
    EXPECT_EQ(RdXfm_Angle(d.r, 700, 0), 0);
    EXPECT_EQ(RdXfm_Angle(d.r, -725, 0), 15);
}

// Lengths 3 and -3 give 7.5 and -7.5, rounded to 8 and -8, so a sign change never alters the size.
TEST_F(RdXfm, AScaledSymbolRoundsLengthsHalfAwayFromZero) {
    RdXfm_SetForObject(d.r, named("ANNOSYMBOL", "S1"));  // scale 2.5 at (10, 20)
    EXPECT_EQ(RdXfm_Length(d.r, 3), 8);
    EXPECT_EQ(RdXfm_Length(d.r, -3), -8);
    EXPECT_EQ(RdXfm_Length(d.r, 2), 5);
    // The scaled value is rounded before the offset is added: -2.5 becomes -3, and 20 - 3 = 17.
    // Rounding the sum 17.5 would give 18.
    expectPoint(RdXfm_Point(d.r, 1, -1), 13, 17);  // 2.5 -> 3, -2.5 -> -3
    const ObjectRef layer = RdXfm_GetLayer(d.r);
    EXPECT_EQ(layer.object, d.child(d.r.query.state.layerStack, "LAYER", "BOTTOM"));
    EXPECT_EQ(layer.container, d.r.query.state.layerStack);
    EXPECT_EQ(layer.index, 1);
    // An unknown layer name gives the same empty answer as having no placing object, so the layer
    // of S1 mustn't linger.
    RdXfm_SetForObject(d.r, named("ANNOSYMBOL", "S2"));  // names a layer the stack lacks
    EXPECT_EQ(RdXfm_GetLayer(d.r).object, 0u);
    EXPECT_EQ(RdXfm_GetLayer(d.r).index, ADDR_NO_INDEX);
}

// A pin's place is its package terminal sent through the component: (100, 0) turns to (0, 100) and
// lands on (1000, 2100). Without a matching terminal the pin falls back to the component's own
// position.
TEST_F(RdXfm, PinsSitAtTheirPackageTerminalUnderTheComponent) {
    expectPoint(at(pin("U90", "P1"), 0, 0), 1000, 2100);
    expectPoint(at(pin("U90", "P1"), 10, 0), 1000, 2110);  // the component's turn stays
    expectPoint(at(pin("U90", "P9"), 0, 0), 1000, 2000);   // no terminal of that name
    expectPoint(at(pin("C1", "P1"), 0, 0), 0, 0);          // no package alternative at all
}

// The owner's place is fully transformed, but points of the list are just added to it. With the
// component's turn and mirror applied, (10, 20) would land on (1020, 2110) and not on (1010,
// 2120).
TEST_F(RdXfm, APadListStandsAtItsOwnerWithoutTurnOrMirror) {
    const FdsValue ref = d.child(pin("U90M", "P1"), "PADLISTREF");
    expectPoint(at(ref, 10, 20), 1000 + 10, 2100 + 20);
    EXPECT_EQ(RdXfm_MirrorFlag(d.r, 0), 0);
    EXPECT_EQ(RdXfm_Angle(d.r, 30, 0), 30);
}

// The swap applies to components on the bottom side and takes the partner from the swap list. A
// component on top leaves the layer as it is.
TEST_F(RdXfm, OnTheBottomALayerBecomesItsSwapPartner) {
    const ObjectRef top = d.ref(d.child(d.r.query.state.layerStack, "LAYER", "TOP"));
    RdXfm_SetForObject(d.r, named("COMPONENT", "UB"));
    EXPECT_EQ(RdXfm_LayerRef(d.r, top).object, d.child(d.r.query.state.layerStack, "LAYER", "BOTTOM"));
    RdXfm_SetForObject(d.r, named("COMPONENT", "U90"));
    EXPECT_EQ(RdXfm_LayerRef(d.r, top).object, top.object);
}

// The fill counter shows when a placement is read from the design. Going back to the same object,
// even after placing value 0, must not raise it.
TEST_F(RdXfm, CachesReadEachPlacedObjectOnceAndKeepKindsApart) {
    const FdsValue u90 = named("COMPONENT", "U90"), s1 = named("ANNOSYMBOL", "S1");
    RdXfm_SetForObject(d.r, s1);
    const int32_t afterSymbol = d.r.xfm.fills;
    RdXfm_SetForObject(d.r, 0);
    RdXfm_SetForObject(d.r, s1);
    EXPECT_EQ(d.r.xfm.fills, afterSymbol);
    expectPoint(at(u90, 100, 0), 1000, 2100);
    expectPoint(at(pin("U90", "P1"), 0, 0), 1000, 2100);
    // A pin is worked out from its component but kept in a cache of another kind. If it overwrote
    // the component's entry, (100, 0) under U90 would come out at (1000, 2200).
    const int32_t afterPin = d.r.xfm.fills;
    expectPoint(at(u90, 100, 0), 1000, 2100);  // the component's own transform, unread
    expectPoint(at(pin("U90", "P1"), 0, 0), 1000, 2100);
    EXPECT_EQ(d.r.xfm.fills, afterPin);
}

// Cached entries are recognised by their object value, so none may outlive the design it came
// from. Closing also resets the current transform and the fill counter.
TEST_F(RdXfm, ClosingTheDesignForgetsTheCaches) {
    RdXfm_SetForObject(d.r, named("COMPONENT", "U90"));
    EXPECT_NE(d.r.xfm.caches[RD_XFM_COMP].object, 0u);
    int32_t s = -1;
    Pi_Close(d.r, &s);
    EXPECT_EQ(d.r.xfm.caches[RD_XFM_COMP].object, 0u);
    EXPECT_EQ(d.r.xfm.current.object, 0u);
    EXPECT_EQ(d.r.xfm.fills, 0);
}

// A segment stores just its end; its start is the end of the entity before it. A closed outline
// wraps round at index 0, while in an open one index 0 is the starting point itself.
TEST_F(RdXfm, OutlineSegmentsStartWhereTheTablesSay) {
    const FdsValue poly = geometry("POLY"), line = geometry("LINE"), open = geometry("OPEN");
    RdSegmentGeom s = RdGeom_Segment(d.r, segment(poly, 0));
    expectPoint(s.start, 100, 100);  // a closed outline's segment 0 runs from its last point
    expectPoint(s.end, 0, 0);
    expectPoint(RdGeom_Segment(d.r, segment(line, 1)).start, 0, 0);
    expectPoint(RdGeom_Segment(d.r, segment(line, 2)).start, 100, 0);
    expectPoint(RdGeom_SegmentStart(d.r, open, 0), 0, 0);
    expectPoint(RdGeom_SegmentStart(d.r, open, 1), 0, 0);
    s = RdGeom_Segment(d.r, segment(open, 2));
    expectPoint(s.start, 2000, 0);  // the end of the arc before it
    expectPoint(s.end, 2000, 500);
    EXPECT_EQ(s.arc, 0);
    // The path's walk yields segments 1 and 2 only.
    expectBox(RdGeom_Extent(d.r, ObjectRef{0, 0, line, 0}), 0, 0, 100, 100);
}

// The arc's expected centre, direction, sweep and box. The sweep has no sign, because the
// direction is held in clockwise.
struct ArcRow {
    const char* figure;
    int32_t cx, cy;
    int16_t clockwise;
    float sweep;
    RdBox box;
};

// The centre lies to the left of the chord for a positive sweep and to the right for a negative
// one. For OPEN the radius is about 1414, so the arc dips to 1000 - 1414 = -414. A box has to
// include such a top, right, bottom or left point when the arc passes it, not just the two ends.
TEST_F(RdXfm, ArcsFindTheirCentreDirectionAndBox) {
    const ArcRow rows[] = {
        {"OPEN", 1000, 1000, 0, 90, {0, -414, 2000, 0}},  // counter-clockwise under the chord
        {"CW", 1000, -1000, 1, 90, {0, 0, 2000, 414}},
        {"SHORT", 0, 0, 0, 30, {866, 0, 1000, 500}},  // within one quadrant: the ends only
        {"RIGHT", 0, 0, 1, 180, {0, -1000, 1000, 1000}},  // clockwise round the right
        {"FULL", 1000, 0, 0, 360, {0, -1000, 2000, 0}},  // a whole turn: the midpoint
        {"TINY", 0, 0, 0, 0.0005f, {-2000, -2000, 2000, 2000}},  // no sweep: centre (0, 0)
    };
    for (const ArcRow& row : rows) {
        SCOPED_TRACE(row.figure);
        const RdSegmentGeom s = RdGeom_Segment(d.r, segment(geometry(row.figure), 1));
        EXPECT_EQ(s.arc, 1);
        expectPoint(s.centre, row.cx, row.cy);
        EXPECT_EQ(s.clockwise, row.clockwise);
        EXPECT_FLOAT_EQ(s.sweep, row.sweep);
        expectBox(s.box, row.box.xmin, row.box.ymin, row.box.xmax, row.box.ymax);
    }
}

// Mirroring reverses the stored counter-clockwise arc. Its centre (1000, 1000) turns to (-1000,
// 1000), is mirrored to (1000, 1000) and lands on (2000, 3000). The box must be worked out after
// placing: the leftmost point is 2000 - 1414 = 586.
TEST_F(RdXfm, AMirroredPlacementTurnsAnArcsDirection) {
    const RdSegmentGeom s = RdGeom_Segment(d.r, segment(geometry("OPEN"), 1, named("COMPONENT", "U90M")));
    EXPECT_EQ(s.clockwise, 1);
    expectPoint(s.start, 1000, 2000);
    expectPoint(s.end, 1000, 4000);
    expectPoint(s.centre, 2000, 3000);
    expectBox(s.box, 586, 2000, 1000, 4000);  // clockwise from below-left to above-left: the left point
}

TEST_F(RdXfm, RectanglesCirclesAndExtents) {
    // The corners follow the stored rectangle as (0, 0), (0, 50), (100, 50), (100, 0), each of
    // them placed. After a turn corner 0 needn't be the lower left, so the box is a separate
    // result.
    const RdRectGeom rect = RdGeom_Rectangle(d.r, ObjectRef{named("COMPONENT", "U90"), 0, geometry("RECT"), 0});
    expectPoint(rect.corners[0], 1000, 2000);
    expectPoint(rect.corners[1], 950, 2000);
    expectPoint(rect.corners[2], 950, 2100);
    expectPoint(rect.corners[3], 1000, 2100);
    expectBox(rect.box, 950, 2000, 1000, 2100);
    const RdCircleGeom dot = RdGeom_Circle(d.r, ObjectRef{0, 0, geometry("DOT"), 0});
    // Half of diameter 5 is 2.5 and rounds to 3, so the box is 6 wide, a little larger than the
    // circle.
    EXPECT_EQ(dot.diameter, 5);
    expectBox(dot.box, -3, -3, 3, 3);
    expectBox(RdGeom_Extent(d.r, ObjectRef{0, 0, geometry("DOT"), 0}), -3, -3, 3, 3);
    expectBox(RdGeom_Extent(d.r, ObjectRef{0, 0, geometry("POLY"), 0}), 0, 0, 100, 100);
    expectBox(RdGeom_Extent(d.r, ObjectRef{0, 0, geometry("OPEN"), 0}), 0, -414, 2000, 500);
    // A first segment of no width is a box all the same: the next one grows it.
    expectBox(RdGeom_Extent(d.r, ObjectRef{0, 0, geometry("VERT"), 0}), 5, 0, 20, 10);
    // An outline without segments gives an inverted box, with the maximum below the minimum.
    // Callers have to test for that before using it as an area.
    const RdBox none = RdGeom_Extent(d.r, ObjectRef{0, 0, geometry("EMPTY"), 0});
    EXPECT_LT(none.xmax, none.xmin);
}

// A sweep in degrees and the centre expected for the chord from (0, 0) to (2000, 0).
struct CentreRow {
    double sweep;
    int32_t cx, cy;
};

// Both limits have a tolerance: 359.999 and 360.001 still count as a whole turn, 360.0011 doesn't,
// and 0.001 counts as no sweep. Otherwise the centre stands off the midpoint by half the chord
// over the tangent of half the sweep: 1000 / tan 45 = 1000 for 90 degrees and 0 for 180.
TEST(RdGeomArcCentre, AWholeTurnTakesTheMidpointAndNoSweepNoCentre) {
    const CentreRow rows[] = {
        {359.999, 1000, 0}, {360.001, 1000, 0}, {-360.0, 1000, 0}, {360.0011, 0, 0}, {0.001, 0, 0},
        {-0.001, 0, 0},     {90.0, 1000, 1000}, {-90.0, 1000, -1000}, {180.0, 1000, 0},
    };
    for (const CentreRow& row : rows) {
        const RdPoint c = RdGeom_ArcCentre({0, 0}, {2000, 0}, row.sweep);
        EXPECT_EQ(c.x, row.cx) << row.sweep;
        EXPECT_EQ(c.y, row.cy) << row.sweep;
    }
    const RdPoint flat = RdGeom_ArcCentre({0, 0}, {2000, 400}, 0.1);  // too flat to bend: the midpoint
    EXPECT_EQ(flat.x, 1000);
    EXPECT_EQ(flat.y, 200);
    // The exact midpoint is (-1.5, -2.5). RdGeom_Round would make that (-2, -3), so the midpoint
    // must not be passed through it.
    const RdPoint odd = RdGeom_ArcCentre({-3, -5}, {0, 0}, 360.0);
    EXPECT_EQ(odd.x, -1);  // halves truncate toward zero
    EXPECT_EQ(odd.y, -2);
}

// Which of the top, right, bottom and left points a clockwise arc passes, for ends in every pair
// of quadrants, against a walk of the angles the arc sweeps.
TEST(RdGeomArcPasses, EveryPairOfQuadrantsAgreesWithTheSweptAngles) {
    const double pi = 3.14159265358979323846;
    for (int a = 0; a < 8; ++a) {
        for (int b = 0; b < 8; ++b) {
            // Gives two start and two end angles in every quadrant, in both orders within a
            // quadrant. That matters because equal quadrants can mean a short arc or nearly a
            // whole turn.
            const double t1 = 15.0 + 45.0 * a, t2 = 30.0 + 45.0 * b;  // never on an axis
            const RdPoint p1{RdGeom_Round(1000 * std::cos(t1 * pi / 180)), RdGeom_Round(1000 * std::sin(t1 * pi / 180))};
            const RdPoint p2{RdGeom_Round(1000 * std::cos(t2 * pi / 180)), RdGeom_Round(1000 * std::sin(t2 * pi / 180))};
            const int q1 = RdGeom_Quadrant(0, 0, p1.x, p1.y), q2 = RdGeom_Quadrant(0, 0, p2.x, p2.y);
            // The added 720 keeps the first argument positive, as fmod would otherwise return a
            // negative remainder. From 15 to 30 degrees clockwise is 345, an arc that passes all
            // four points; from 60 to 30 it is 30, which passes none.
            const double swept = std::fmod(t1 - t2 + 720.0, 360.0);  // clockwise from t1 to t2
            // An axis is passed when the clockwise way from the start to it is shorter than the
            // whole sweep.
            const auto passes = [&](double axis) { return std::fmod(t1 - axis + 720.0, 360.0) < swept; };
            SCOPED_TRACE(std::to_string(t1) + " to " + std::to_string(t2));
            EXPECT_EQ(RdGeom_ArcPassesTop(q1, q2, p1, p2), passes(90) ? 1 : 0);
            EXPECT_EQ(RdGeom_ArcPassesRight(q1, q2, p1, p2), passes(0) ? 1 : 0);
            EXPECT_EQ(RdGeom_ArcPassesBottom(q1, q2, p1, p2), passes(270) ? 1 : 0);
            EXPECT_EQ(RdGeom_ArcPassesLeft(q1, q2, p1, p2), passes(180) ? 1 : 0);
        }
    }
}

struct QuadrantRow {
    int32_t x, y;
    int quadrant;
};

// Quadrants count counter-clockwise from 0 at the positive x axis, and the centre itself counts as
// 0. With each axis in exactly one quadrant, no point is left out or counted twice.
TEST(RdGeomQuadrant, EachAxisPointBelongsToTheQuadrantBeginningThere) {
    const QuadrantRow rows[] = {{1, 0, 0}, {0, 1, 1}, {-1, 0, 2}, {0, -1, 3}, {0, 0, 0},
                                {5, 5, 0}, {-5, 5, 1}, {-5, -5, 2}, {5, -5, 3}};
    for (const QuadrantRow& row : rows) EXPECT_EQ(RdGeom_Quadrant(0, 0, row.x, row.y), row.quadrant) << row.x << "," << row.y;
}

// Values beyond 32 bits are held at the nearest limit and don't wrap round. Distances are rounded
// too: the diagonal of 1000 by 1000 is about 1414.2 and gives 1414.
TEST(RdGeomRound, HalfGoesAwayFromZeroAndTheRangeHolds) {
    EXPECT_EQ(RdGeom_Round(2.5), 3);
    EXPECT_EQ(RdGeom_Round(-2.5), -3);
    EXPECT_EQ(RdGeom_Round(2.4999), 2);
    EXPECT_EQ(RdGeom_Round(0.0), 0);
    EXPECT_EQ(RdGeom_Round(1e12), INT32_MAX);
    EXPECT_EQ(RdGeom_Round(-1e12), INT32_MIN);
    EXPECT_EQ(RdGeom_RoundDistance(0, 0, 1000, 1000), 1414);
}

} // namespace
