// The copper accessors over board_a: copper shapes with their signal, figure, layer, partial plane
// and cross-overs; copper and annotation hatches with boundaries, islands and stored lines; planes
// with their evaluated copper, which needs PP_EVAL content.
#include <gtest/gtest.h>

#include <string>

#include "rd_board_a.h"
#include "tessel/rd_copper.h"
#include "tessel/rd_figure.h"

namespace {

// Reads copper shapes, hatches and planes out of a board text and compares what each accessor
// answers with objects found by keyword and name. Those expected objects come from the fixture's
// own lookups, so a match shows that the accessor reached the same form in the tree. The calls
// share one status member, so a check of it speaks for the call made just before it. A derived
// fixture alters the board text before it is opened, for cases the plain board does not hold.
class RdCopper : public RdBoardA {
protected:
    RdCopper() = default;
    // The base opens the text while it is being constructed, so alterations have to be complete
    // before they are passed in here.
    explicit RdCopper(const std::string& text) : RdBoardA(text) {}
    // The search starts at the signal list kept in the reader's query state, not at the design
    // form where coppers and planes are found.
    FdsValue signal(const char* name) { return in(d.r.query.state.signalList, "SIGNAL", name); }
    // No check expects -1, so a call that leaves the status unwritten fails the first comparison
    // instead of passing by luck.
    int32_t status = -1;
};

// False in partial expects object 0, true expects PP1. The crossovers number is compared twice,
// with the count accessor and with the length of a walk.
struct CopperShapeRow {
    const char* copper;
    const char* signal;  // null: none
    const char* figure;
    const char* layer;
    uint16_t fixed;
    bool partial;
    uint16_t crossovers;
};

TEST_F(RdCopper, CopperShapesNameTheirSignalLayerAndPartialPlane) {
    const CopperShapeRow rows[] = {
        {"CU1", "GND", "FILLEDFIGURE", "TOP", 1, true, 2},
        {"CU2", nullptr, "PATHFIGURE", "BOTTOM", 0, false, 0},
    };
    for (const CopperShapeRow& row : rows) {
        SCOPED_TRACE(row.copper);
        const ObjectRef c = designRef("COPPER", row.copper);
        EXPECT_EQ(RdCopper_GetSignal(d.r, &c, &status)->object, row.signal ? signal(row.signal) : 0u);
        const ObjectRef fig = *RdCopper_GetFigure(d.r, &c, &status);
        EXPECT_EQ(fig.object, in(c.object, row.figure));
        // The figure lies directly in the copper, so container and qualifier are the same object.
        // Its index is its place among the copper's entities: in CU2 the name is 0, LAYERREF 1 and
        // PATHFIGURE 2.
        EXPECT_EQ(fig.qualifier, c.object);
        EXPECT_EQ(fig.container, c.object);
        EXPECT_EQ(fig.index, 2);
        EXPECT_EQ(RdCopper_GetLayer(d.r, &c, &status)->object, layer(row.layer));
        EXPECT_EQ(RdCopper_IsFixed(d.r, &c, &status), row.fixed);
        EXPECT_EQ(RdCopper_GetPartialPlane(d.r, &c, &status)->object, row.partial ? named("PARTIALPP", "PP1") : 0u);
        EXPECT_EQ(RdCopper_CountCrossovers(d.r, &c, &status), row.crossovers);
        for (const ObjectRef& x : RdTest_Walk(d.r, RdCopper_GetCrossovers(d.r, &c, &status), 1143))
            EXPECT_EQ(x.qualifier, 0u);  // cross-overs are placed by nothing
        // An empty walk would pass the loop above without testing anything. Comparing the length
        // on a fresh iterator makes CU1 fail unless both of its cross-overs are yielded.
        EXPECT_EQ(RdTest_Walk(d.r, RdCopper_GetCrossovers(d.r, &c, &status), 1143).size(), row.crossovers);
        EXPECT_EQ(status, PI_OK);
    }
    // A plane is a real object of the wrong form type. Accessors that answer a reference then give
    // object 0, while those that answer an iterator give null, both with PI_WRONG_TYPE.
    const ObjectRef plane = designRef("PLANE", "GNDPLANE");
    EXPECT_EQ(RdCopper_GetSignal(d.r, &plane, &status)->object, 0u);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdCopper_GetCrossovers(d.r, &plane, &status), nullptr);
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

TEST_F(RdCopper, ACopperHatchReadsItsBoundaryIslandsAndSettings) {
    const ObjectRef h1 = designRef("COPHATCH", "H1");
    EXPECT_EQ(RdHatch_GetLayer(d.r, &h1, &status)->object, layer("IN1"));
    const FdsValue boundary = in(h1.object, "BOUNDARY");
    const ObjectRef outline = *RdHatch_GetBoundary(d.r, &h1, &status);
    EXPECT_EQ(outline.object, in(boundary, "POLYGON"));
    // Unlike a copper's figure, the outline sits one level deeper: its container is the BOUNDARY
    // form, while the qualifier still names the hatch that places it.
    EXPECT_EQ(outline.container, boundary);
    EXPECT_EQ(outline.qualifier, h1.object);
    // The outline is passed on unchanged, which shows that a reference from the hatch accessors is
    // complete enough for the figure accessors.
    EXPECT_EQ(RdFig_CountSegments(d.r, &outline, &status), 3);
    RdTest_ExpectPoint(RdHatch_GetPosition(d.r, &h1, &status), 3, 4);
    EXPECT_EQ(RdHatch_GetPitch(d.r, &h1, &status), 100);
    EXPECT_EQ(RdHatch_GetOrientation(d.r, &h1, &status), 45);
    EXPECT_EQ(RdHatch_GetWidth(d.r, &h1, &status), 8);
    EXPECT_EQ(RdHatch_CountIslands(d.r, &h1, &status), 2);
    const std::vector<ObjectRef> islands = RdTest_Walk(d.r, RdHatch_GetIslands(d.r, &h1, &status), 1049);
    // This has to be an ASSERT, because the first element is indexed next and an empty vector
    // would be read out of bounds.
    ASSERT_EQ(islands.size(), 2u);
    EXPECT_EQ(islands[0].qualifier, h1.object);
    // Three calls are chained here: the walk yields the island, the island yields its circle, and
    // the circle reference yields centre and diameter. The container moves on to the island at the
    // second step.
    const ObjectRef circle = *RdIsland_GetGeometry(d.r, &islands[0], &status);
    EXPECT_EQ(circle.container, islands[0].object);
    const RdCircleGeom c = RdFig_GetCircle(d.r, &circle, &status);
    EXPECT_EQ(c.cx, 500);
    EXPECT_EQ(c.cy, 200);
    EXPECT_EQ(c.diameter, 10);
    EXPECT_EQ(RdCopHatch_IsCrossHatched(d.r, &h1, &status), 1);
    EXPECT_EQ(RdCopHatch_GetSignal(d.r, &h1, &status)->object, signal("VCC"));
    EXPECT_EQ(RdCopHatch_IsFixed(d.r, &h1, &status), 1);
    EXPECT_EQ(RdCopHatch_GetBoundaryWidth(d.r, &h1, &status), 20);
    EXPECT_EQ(RdCopHatch_GetPartialPlane(d.r, &h1, &status)->object, named("PARTIALPP", "PP1"));
    EXPECT_EQ(RdCopHatch_CountCrossovers(d.r, &h1, &status), 1);
    const std::vector<ObjectRef> crossovers = RdTest_Walk(d.r, RdCopHatch_GetCrossovers(d.r, &h1, &status), 1143);
    ASSERT_EQ(crossovers.size(), 1u);
    // Cross-overs carry no qualifier even when reached through a hatch, whereas the islands of the
    // same hatch carry it.
    EXPECT_EQ(crossovers[0].qualifier, 0u);
    EXPECT_EQ(status, PI_OK);
}

// Count and iterator are separate columns because zero lines come in two forms: an empty HATCH
// gives an iterator that yields nothing, a missing XHATCH gives null.
struct HatchLinesRow {
    const char* hatch;
    // In these rows 0 picks the XHATCH lines, and 1 and 7 pick the HATCH lines, so HATCH is not
    // tied to the value 1.
    int16_t selector;
    uint16_t count;
    bool iterator;
};

TEST_F(RdCopper, HatchLinesAndCrossLinesBySelector) {
    const HatchLinesRow rows[] = {
        {"H1", 1, 2, true}, {"H1", 0, 1, true},
        {"H2", 7, 0, true},    // an empty HATCH
        {"H2", 0, 0, false},   // no XHATCH at all
    };
    for (const HatchLinesRow& row : rows) {
        SCOPED_TRACE(std::string(row.hatch) + " " + std::to_string(row.selector));
        const ObjectRef h = designRef("COPHATCH", row.hatch);
        EXPECT_EQ(RdCopHatch_CountLines(d.r, &h, row.selector, &status), row.count);
        IterNode* it = RdCopHatch_GetLines(d.r, &h, row.selector, &status);
        EXPECT_EQ(it != nullptr, row.iterator);
        // Keeps the null of a missing XHATCH out of the walk.
        if (it) {
            EXPECT_EQ(RdTest_Walk(d.r, it, 1048).size(), row.count);
        }
        EXPECT_EQ(status, PI_OK);
    }
    const ObjectRef h1 = designRef("COPHATCH", "H1");
    const std::vector<ObjectRef> hlines = RdTest_Walk(d.r, RdCopHatch_GetLines(d.r, &h1, 1, &status), 1048);
    ASSERT_EQ(hlines.size(), 2u);
    EXPECT_EQ(hlines[1].qualifier, h1.object);
    RdTest_ExpectPoint(RdHatchLine_GetStart(d.r, &hlines[1], &status), 0, 100);
    RdTest_ExpectPoint(RdHatchLine_GetEnd(d.r, &hlines[1], &status), 900, 100);
    const ObjectRef plane = designRef("PLANE", "GNDPLANE");
    // A point has no null form, so a refused reference answers (0, 0). That is also a possible
    // real coordinate, and the status is what tells the two apart.
    RdTest_ExpectPoint(RdHatchLine_GetStart(d.r, &plane, &status), 0, 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    RdTest_ExpectPoint(RdHatchLine_GetEnd(d.r, &plane, &status), 0, 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

// H1 is cross-hatched, so its 45 becomes 45 + 90 = 135. H2 has no XHATCH and answers its own 45
// unchanged.
TEST_F(RdCopper, TheCrossOrientationTurnsAQuarterOnlyWhenCrossHatched) {
    const ObjectRef h1 = designRef("COPHATCH", "H1"), h2 = designRef("COPHATCH", "H2");
    EXPECT_EQ(RdCopHatch_GetCrossOrientation(d.r, &h1, &status), 135);
    EXPECT_EQ(RdCopHatch_GetCrossOrientation(d.r, &h2, &status), 45);
    EXPECT_EQ(RdCopHatch_IsCrossHatched(d.r, &h2, &status), 0);
    EXPECT_EQ(status, PI_OK);
}

// Annotation hatches share the RdHatch_ accessors with copper hatches but are refused by the
// RdCopHatch_ ones. A form that is merely absent, such as the boundary here, leaves the status at
// PI_OK.
TEST_F(RdCopper, AnAnnotationHatchWithoutBoundaryAndCopperHatchOnlyAccessors) {
    const ObjectRef anno = designRef("ANNOHATCH");
    EXPECT_EQ(RdHatch_GetLayer(d.r, &anno, &status)->object, layer("SILKTOP"));
    EXPECT_EQ(RdHatch_GetBoundary(d.r, &anno, &status)->object, 0u);
    EXPECT_EQ(status, PI_OK);
    RdTest_ExpectPoint(RdHatch_GetPosition(d.r, &anno, &status), 1, 2);
    EXPECT_EQ(RdHatch_GetPitch(d.r, &anno, &status), 50);
    EXPECT_EQ(RdHatch_GetOrientation(d.r, &anno, &status), 10);
    EXPECT_EQ(RdHatch_GetWidth(d.r, &anno, &status), 0);
    EXPECT_EQ(RdHatch_CountIslands(d.r, &anno, &status), 0);
    // Null with PI_OK means there are no islands. The same null with PI_WRONG_TYPE would mean a
    // refused reference, so callers have to look at the status as well.
    EXPECT_EQ(RdHatch_GetIslands(d.r, &anno, &status), nullptr);
    EXPECT_EQ(status, PI_OK);
    EXPECT_EQ(RdCopHatch_GetCrossOrientation(d.r, &anno, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdCopHatch_CountLines(d.r, &anno, 1, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    // A copper shape is neither kind of hatch, so the shared accessors refuse it too and answer
    // zeros.
    const ObjectRef copper = designRef("COPPER", "CU1");
    RdTest_ExpectPoint(RdHatch_GetPosition(d.r, &copper, &status), 0, 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdHatch_GetPitch(d.r, &copper, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdHatch_GetOrientation(d.r, &copper, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdIsland_GetGeometry(d.r, &copper, &status)->object, 0u);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdHatch_CountIslands(d.r, &copper, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

// A null signal expects object 0. When iterator is false, the plane has no PPCOPPER and its copper
// count has to be 0.
struct PlaneRow {
    const char* plane;
    const char* signal;
    const char* layer;
    int32_t type;
    uint16_t copper;
    bool iterator;
};

TEST_F(RdCopper, PlanesAndTheirEvaluatedCopper) {
    const ObjectRef p0 = designRef("PLANE", "GNDPLANE");
    const PlaneRow rows[] = {
        {"GNDPLANE", "GND", "IN1", RD_PLANE_FULL, 3, true},
        {"SPLITTOP", nullptr, "IN2", RD_PLANE_SPLIT, 0, false},  // no PPCOPPER
    };
    for (const PlaneRow& row : rows) {
        SCOPED_TRACE(row.plane);
        const ObjectRef p = designRef("PLANE", row.plane);
        const ObjectRef fig = *RdPlane_GetFigure(d.r, &p, &status);
        EXPECT_EQ(fig.object, in(p.object, "FILLEDFIGURE"));
        EXPECT_EQ(fig.qualifier, p.object);
        EXPECT_EQ(RdPlane_GetSignal(d.r, &p, &status)->object, row.signal ? signal(row.signal) : 0u);
        EXPECT_EQ(RdPlane_GetLayer(d.r, &p, &status)->object, layer(row.layer));
        EXPECT_EQ(RdPlane_GetType(d.r, &p, &status), row.type);
        EXPECT_EQ(RdPlane_CountCopper(d.r, &p, &status), row.copper);
        IterNode* it = RdPlane_GetCopper(d.r, &p, &status);
        EXPECT_EQ(it != nullptr, row.iterator);
        if (it) {
            const std::vector<ObjectRef> figs = RdTest_Walk(d.r, it, 1041);
            // The elements at 0 and 1 are read next, so a row with an iterator needs at least two
            // figures, the second of them a path.
            ASSERT_EQ(figs.size(), row.copper);
            EXPECT_EQ(figs[0].qualifier, p.object);
            EXPECT_EQ(RdFig_GetFigureKind(d.r, &figs[1], &status), RD_FIG_PATH);
        }
        EXPECT_EQ(status, PI_OK);
    }
    const ObjectRef copper = designRef("COPPER", "CU1");
    EXPECT_EQ(RdPlane_GetType(d.r, &copper, &status), RD_PLANE_NONE);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(*RdPlane_GetLayer(d.r, &copper, &status), ObjectRef{});
    // The refusal works in both directions: a valid plane given to a copper accessor yields a
    // fully cleared reference, just as a copper does with the plane accessors.
    EXPECT_EQ(*RdCopper_GetPartialPlane(d.r, &p0, &status), ObjectRef{});
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

class RdCopperUnevaluated : public RdCopper {
protected:
    // The text is built as an argument to the base constructor, before the object's members exist.
    // The function that builds it is therefore static and must not use the fixture.
    RdCopperUnevaluated()
        : RdCopper(unevaluated()) {}
    // Without PP_EVAL; H1 turned 300 and H2 turned 270 and cross-hatched; CU2 cut short of its figure.
    static std::string unevaluated() {
        std::string t = Tessel_Replaced(RdTest_BoardA(), "(DATASET PP_EVAL)", "(DATASET)");
        // Both hatches are written with ORIENTATION 45, so the search text includes the POSITION
        // that follows, to pick out H1 here and H2 in the next step.
        t = Tessel_Replaced(t, "(ORIENTATION 45) (POSITION (PT 3 4))", "(ORIENTATION 300) (POSITION (PT 3 4))");
        t = Tessel_Replaced(t, "(ORIENTATION 45) (POSITION (PT 0 0)) (BOUNDWIDTH 0)", "(ORIENTATION 270) (POSITION (PT 0 0)) (BOUNDWIDTH 0)");
        // An empty XHATCH is enough to make H2 count as cross-hatched; it needs no lines for that.
        t = Tessel_Replaced(t, "(BOUNDARY (CIRCLE 100 (PT 0 0))) (HATCH))", "(BOUNDARY (CIRCLE 100 (PT 0 0))) (HATCH) (XHATCH))");
        return Tessel_Replaced(t, "(COPPER CU2 (LAYERREF BOTTOM) (PATHFIGURE (PATH (PT 0 0) (PT 10 0)) (WIDTH 4)))",
                               "(COPPER CU2 (LAYERREF BOTTOM))");
    }
};

// Just the DATASET entry was changed and the plane's copper is still in the text, so the status
// comes from the data-set guard and not from a missing form.
TEST_F(RdCopperUnevaluated, APlanesCopperWithoutPpEvalContentIsStatus2) {
    const ObjectRef p = designRef("PLANE", "GNDPLANE");
    EXPECT_EQ(RdPlane_CountCopper(d.r, &p, &status), 0);
    EXPECT_EQ(status, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdPlane_GetCopper(d.r, &p, &status), nullptr);
    EXPECT_EQ(status, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdPlane_GetType(d.r, &p, &status), RD_PLANE_FULL);  // the rest of the plane reads as ever
    EXPECT_EQ(status, PI_OK);
}

// Sums of 360 or more lose a full turn: 390 becomes 30 and 360 becomes 0, never 360.
TEST_F(RdCopperUnevaluated, ACrossOrientationStaysWithinOneTurn) {
    const ObjectRef h1 = designRef("COPHATCH", "H1");
    EXPECT_EQ(RdCopHatch_GetCrossOrientation(d.r, &h1, &status), 30);  // 300 + 90
    const ObjectRef h2 = designRef("COPHATCH", "H2");
    EXPECT_EQ(RdCopHatch_GetCrossOrientation(d.r, &h2, &status), 0);  // 270 + 90 is a whole turn
}

// A copper must have a figure, so its absence is a failure, unlike a missing signal or boundary,
// which reads as object 0 with PI_OK. The layer is still readable because it does not depend on
// the figure.
TEST_F(RdCopperUnevaluated, ACopperCutShortOfItsFigureIsStatus3) {
    const ObjectRef cu2 = designRef("COPPER", "CU2");
    EXPECT_EQ(*RdCopper_GetFigure(d.r, &cu2, &status), ObjectRef{});
    EXPECT_EQ(status, PI_FAILED);
    EXPECT_EQ(RdCopper_GetLayer(d.r, &cu2, &status)->object, layer("BOTTOM"));
    EXPECT_EQ(status, PI_OK);
}

} // namespace
