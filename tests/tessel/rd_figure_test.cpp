// The figure accessors over board_a: figure and shape kinds, extents grown by path widths,
// geometry, holes, fills and line styles, outlines walked segment by segment, annotation figures
// and placement areas, and the checks every accessor makes first.
#include <gtest/gtest.h>

#include "rd_board_a.h"
#include "tessel/rd_figure.h"

namespace {

// Supplies references to the figures of board_a by name. An annotation figure is the named form;
// the figure accessors want the path or filled figure inside it, so most tests start from `figure`
// or `geometry` and use `designRef` where the outer form is meant.
class RdFigure : public RdBoardA {
protected:
    // The figure of an annotation figure, placed by nothing.
    ObjectRef figure(const char* name) {
        // A local status keeps the lookup from touching the member `status`, which the tests check
        // after their own calls.
        int32_t s = 0;
        const ObjectRef fig = designRef("ANNOFIG", name);
        return *RdAnnoFig_GetFigure(d.r, &fig, &s);
    }
    ObjectRef geometry(const char* name) {
        const ObjectRef fig = figure(name);
        // Entity 0 of a figure is its geometry, for paths and filled figures alike. Building the
        // reference here avoids choosing between the path and the filled accessor, each of which
        // refuses the other kind.
        return {fig.qualifier, fig.object, FDSformGetEntity(fig.object, 0), 0};
    }
    // Starts at a value other than PI_OK, so a success expected of the first call has to be
    // written by that call.
    int32_t status = -1;
};

TEST_F(RdFigure, TheFixtureOpensAndValidates) {
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(Addr_ValidateForm(d.r.session, Tessel_TypeCode("VORLAX"), d.r.root, nullptr), 0);
    // Any message left by opening or validating fails the test and is printed with its argument,
    // which shows what in the fixture's text is wrong.
    for (const TesselMessage& m : Tessel_Messages()) ADD_FAILURE() << m.id << " " << m.first << " " << m.argument;
}

TEST_F(RdFigure, FigureKindsAndAnotherFormWithoutStatus) {
    const ObjectRef path = figure("LINE"), filled = figure("SQUARE"), anno = designRef("ANNOFIG", "LINE");
    EXPECT_EQ(RdFig_GetFigureKind(d.r, &path, &status), RD_FIG_PATH);
    EXPECT_EQ(RdFig_GetFigureKind(d.r, &filled, &status), RD_FIG_FILLED);
    // The kind query is the exception among these accessors: for a form that is no figure it
    // answers RD_KIND_NONE and still reports PI_OK, where the extent query reports PI_WRONG_TYPE.
    // A caller must therefore test the kind, not the status.
    EXPECT_EQ(RdFig_GetFigureKind(d.r, &anno, &status), RD_KIND_NONE);
    EXPECT_EQ(status, PI_OK);
    const ObjectRef none{};
    EXPECT_EQ(RdFig_GetFigureKind(d.r, &none, &status), RD_KIND_NONE);
    EXPECT_EQ(status, PI_NO_OBJECT);
    // A null pointer and an empty reference are treated alike.
    EXPECT_EQ(RdFig_GetFigureKind(d.r, nullptr, &status), RD_KIND_NONE);
    EXPECT_EQ(status, PI_NO_OBJECT);
}

struct FigExtentRow {
    const char* figure;
    RdBox box;
};

// LINE runs from (0, 0) to (100, 0), so a growth of 5 on each side gives -5, -5, 105, 5. For ARC1
// the arc alone reaches down to -414, and the same 5 takes it to -419. Plain halving of 9 would
// give 4 and leave the box one unit short on each side.
TEST_F(RdFigure, APathFigureGrowsByHalfItsWidthRoundedUp) {
    const FigExtentRow rows[] = {
        {"LINE", {-5, -5, 105, 5}},        // width 9: (9 + 1) / 2
        {"THIN", {0, 0, 100, 0}},          // no width
        {"ARC1", {-5, -419, 2005, 5}},     // the arc's bottom point, then width 9
        {"SQUARE", {0, 0, 100, 100}},      // a filled figure is its geometry's extent
        {"DOT", {4, 5, 10, 11}},
    };
    for (const FigExtentRow& row : rows) {
        SCOPED_TRACE(row.figure);
        const ObjectRef fig = figure(row.figure);
        RdTest_ExpectBox(RdFig_GetExtent(d.r, &fig, &status), row.box.xmin, row.box.ymin, row.box.xmax, row.box.ymax);
        EXPECT_EQ(status, PI_OK);
    }
    // The annotation figure around LINE is refused, although the figure inside it has an extent:
    // the accessor does not look inside for the caller.
    const ObjectRef anno = designRef("ANNOFIG", "LINE");
    RdTest_ExpectBox(RdFig_GetExtent(d.r, &anno, &status), 0, 0, 0, 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

TEST_F(RdFigure, FilledGeometryHolesAndFill) {
    const ObjectRef square = figure("SQUARE"), dot = figure("DOT"), line = figure("LINE");
    const ObjectRef g = *RdFig_GetFilledGeometry(d.r, &square, &status);
    // Going one level down keeps the qualifier and makes the figure the container, with the
    // geometry at index 0.
    EXPECT_EQ(g.qualifier, square.qualifier);
    EXPECT_EQ(g.container, square.object);
    EXPECT_EQ(g.object, FDSformGetEntity(square.object, 0));
    EXPECT_EQ(g.index, 0);
    EXPECT_EQ(RdFig_CountCutouts(d.r, &square, &status), 2);
    const std::vector<ObjectRef> holes = RdTest_Walk(d.r, RdFig_GetCutouts(d.r, &square, &status), 1045);
    // The size is asserted because the next lines index the vector.
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_EQ(RdFig_GetShapeKind(d.r, &holes[0], &status), RD_SHAPE_CIRCLE);
    EXPECT_EQ(RdFig_GetShapeKind(d.r, &holes[1], &status), RD_SHAPE_RECTANGLE);
    EXPECT_EQ(RdFig_GetFillType(d.r, &square, &status), RD_FILL_CLEAR);
    EXPECT_EQ(RdFig_GetFillType(d.r, &dot, &status), RD_FILL_SOLID);  // no FILLTYPE
    EXPECT_EQ(RdFig_CountCutouts(d.r, &dot, &status), 0);
    // Without cutouts there is no iterator at all: null with PI_ABSENT, although the count is a
    // plain 0. Null here does not mean a wrong form, which would be PI_WRONG_TYPE.
    EXPECT_EQ(RdFig_GetCutouts(d.r, &dot, &status), nullptr);
    EXPECT_EQ(status, PI_ABSENT);
    // RD_FILL_NONE is kept for a refused figure. A filled figure that merely omits its fill type
    // reads as solid, as DOT does above.
    EXPECT_EQ(RdFig_GetFillType(d.r, &line, &status), RD_FILL_NONE);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdFig_GetFilledGeometry(d.r, &line, &status)->object, 0u);
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

TEST_F(RdFigure, PathGeometryWidthAndLineStyle) {
    const ObjectRef arc = figure("ARC1"), thin = figure("THIN"), square = figure("SQUARE");
    EXPECT_EQ(RdFig_GetPathGeometry(d.r, &arc, &status)->object, FDSformGetEntity(arc.object, 0));
    EXPECT_EQ(RdFig_GetPathWidth(d.r, &arc, &status), 9);
    EXPECT_EQ(RdFig_GetLineStyle(d.r, &arc, &status), 38001);  // STYLE_DASH
    // A path without a width reads 0 and one without a style reads as solid, both as ordinary
    // answers. The square gives 0 for its width as well, so the number alone does not tell a thin
    // path from a refused figure.
    EXPECT_EQ(RdFig_GetPathWidth(d.r, &thin, &status), 0);
    EXPECT_EQ(RdFig_GetLineStyle(d.r, &thin, &status), RD_LINE_SOLID);
    EXPECT_EQ(status, PI_OK);
    EXPECT_EQ(RdFig_GetLineStyle(d.r, &square, &status), RD_LINE_NONE);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdFig_GetPathWidth(d.r, &square, &status), 0);
    EXPECT_EQ(RdFig_GetPathGeometry(d.r, &square, &status)->object, 0u);
}

struct FigOutlineRow {
    const char* figure;
    int32_t shapeKind, outlineKind, segments;
};

// A closed outline has as many segments as points, because the last point joins the first; an open
// one has one fewer. SQUARE's four points give 4, ZIG's four give 3 and LINE's two give 1.
TEST_F(RdFigure, OutlineKindsAndSegmentCounts) {
    const FigOutlineRow rows[] = {
        {"SQUARE", RD_SHAPE_OUTLINE, RD_OUTLINE_CLOSED, 4},  // four points, four sides
        {"ZIG", RD_SHAPE_OUTLINE, RD_OUTLINE_OPEN, 3},       // a start and three vertices
        {"LINE", RD_SHAPE_OUTLINE, RD_OUTLINE_OPEN, 1},      // a path of two points
        {"ARC1", RD_SHAPE_OUTLINE, RD_OUTLINE_OPEN, 1},
    };
    for (const FigOutlineRow& row : rows) {
        SCOPED_TRACE(row.figure);
        const ObjectRef g = geometry(row.figure);
        EXPECT_EQ(RdFig_GetShapeKind(d.r, &g, &status), row.shapeKind);
        EXPECT_EQ(RdFig_GetOutlineKind(d.r, &g, &status), row.outlineKind);
        EXPECT_EQ(RdFig_CountSegments(d.r, &g, &status), row.segments);
        // The walk must meet as many segments as the count promises, since the two are separate
        // calls.
        EXPECT_EQ(RdTest_Walk(d.r, RdFig_GetSegments(d.r, &g, &status), 1113).size(), static_cast<size_t>(row.segments));
        EXPECT_EQ(status, PI_OK);
    }
    // A circle is a valid shape but not an outline, so its shape kind is answered while the
    // outline kind and both segment calls are refused.
    const ObjectRef dot = geometry("DOT");
    EXPECT_EQ(RdFig_GetShapeKind(d.r, &dot, &status), RD_SHAPE_CIRCLE);
    EXPECT_EQ(RdFig_GetOutlineKind(d.r, &dot, &status), RD_KIND_NONE);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdFig_CountSegments(d.r, &dot, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdFig_GetSegments(d.r, &dot, &status), nullptr);
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

TEST_F(RdFigure, AClosedOutlineWalksFromItsLastPointAndArcsComePlaced) {
    const ObjectRef square = geometry("SQUARE");
    const std::vector<ObjectRef> segs = RdTest_Walk(d.r, RdFig_GetSegments(d.r, &square, &status), 1113);
    ASSERT_EQ(segs.size(), 4u);
    // The closing side comes first. The outline's points are (0, 0), (100, 0), (100, 100) and (0,
    // 100), so the first segment starts at (0, 100) and ends at (0, 0), and the other three follow
    // in point order.
    const RdPoint starts[] = {{0, 100}, {0, 0}, {100, 0}, {100, 100}};
    for (size_t i = 0; i < segs.size(); ++i) {
        const RdSegmentGeom s = RdFig_GetSegment(d.r, &segs[i], &status);
        EXPECT_EQ(s.start.x, starts[i].x) << i;
        EXPECT_EQ(s.start.y, starts[i].y) << i;
        EXPECT_EQ(s.arc, 0);
    }
    const ObjectRef arc = geometry("ARC1");
    const std::vector<ObjectRef> arcs = RdTest_Walk(d.r, RdFig_GetSegments(d.r, &arc, &status), 1113);
    ASSERT_EQ(arcs.size(), 1u);
    const RdSegmentGeom s = RdFig_GetSegment(d.r, &arcs[0], &status);
    EXPECT_EQ(s.arc, 1);
    EXPECT_EQ(s.clockwise, 0);
    EXPECT_FLOAT_EQ(s.sweep, 90.0f);
    EXPECT_EQ(s.centre.x, 1000);
    EXPECT_EQ(s.centre.y, 1000);
    // The arc goes from (0, 0) to (2000, 0) around (1000, 1000), a radius of about 1414.2, so its
    // lowest point is 1000 - 1414.2, or -414 as an integer. A box of the two end points alone
    // would miss that bulge. The path's width is not part of a segment's box.
    RdTest_ExpectBox(s.box, 0, -414, 2000, 0);
}

TEST_F(RdFigure, ASegmentWhoseOwnerIsNoOutlineIsRefused) {
    const ObjectRef dot = geometry("DOT");
    // The reference names an entity that sits inside the circle, with the circle as its container.
    // The refusal rests on that container, and the result must be zeros throughout, not a partly
    // filled segment.
    const ObjectRef inCircle{0, dot.object, FDSformGetEntity(dot.object, 1), 1};
    const RdSegmentGeom s = RdFig_GetSegment(d.r, &inCircle, &status);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(s.start.x, 0);
    EXPECT_EQ(s.end.y, 0);
    RdTest_ExpectBox(s.box, 0, 0, 0, 0);
}

TEST_F(RdFigure, RectanglesCirclesAndGeometryExtents) {
    const ObjectRef dot = geometry("DOT"), square = geometry("SQUARE");
    const RdCircleGeom c = RdFig_GetCircle(d.r, &dot, &status);
    // Centre (7, 8) with diameter 6 means a radius of 3, which gives the box 4, 5, 10, 11 expected
    // below.
    EXPECT_EQ(c.cx, 7);
    EXPECT_EQ(c.cy, 8);
    EXPECT_EQ(c.diameter, 6);
    RdTest_ExpectBox(RdFig_GetGeometryExtent(d.r, &square, &status), 0, 0, 100, 100);
    RdTest_ExpectBox(RdFig_GetGeometryExtent(d.r, &dot, &status), 4, 5, 10, 11);
    const RdRectGeom none = RdFig_GetRectangle(d.r, &dot, &status);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    RdTest_ExpectBox(none.box, 0, 0, 0, 0);
    EXPECT_EQ(RdFig_GetCircle(d.r, &square, &status).diameter, 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    const ObjectRef board = designRef("AREA", "BOARD");
    // The rectangle is reached by hand through the area's figure. Qualifier and container stay 0,
    // so the rectangle must be readable from its object alone.
    const ObjectRef rect = {0, 0, FDSformGetEntity(RdArea_GetFigure(d.r, &board, &status)->object, 0), 0};
    const RdRectGeom rg = RdFig_GetRectangle(d.r, &rect, &status);
    RdTest_ExpectBox(rg.box, 0, 0, 100000, 80000);
    const ObjectRef text = designRef("TEXT");
    RdTest_ExpectBox(RdFig_GetGeometryExtent(d.r, &text, &status), 0, 0, 0, 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdFig_GetShapeKind(d.r, &text, &status), RD_KIND_NONE);
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

TEST_F(RdFigure, AnnotationFiguresNameTheirLayerAndHoldTheirFigure) {
    const ObjectRef arc = designRef("ANNOFIG", "ARC1"), zig = designRef("ANNOFIG", "ZIG");
    const ObjectRef layer = *RdAnnoFig_GetLayer(d.r, &arc, &status);
    EXPECT_EQ(layer.object, this->layer("ASSY"));
    // An unknown layer name is no error here: the reference is empty and the status PI_OK, so
    // callers have to check the object.
    EXPECT_EQ(RdAnnoFig_GetLayer(d.r, &zig, &status)->object, 0u);  // a name no layer bears
    EXPECT_EQ(status, PI_OK);
    const ObjectRef fig = *RdAnnoFig_GetFigure(d.r, &arc, &status);
    // The annotation figure serves as both qualifier and container of its figure, and the index is
    // the figure's position among its entities. This is the reference that the fixture's `figure`
    // hands out.
    EXPECT_EQ(fig.qualifier, arc.object);
    EXPECT_EQ(fig.container, arc.object);
    EXPECT_EQ(fig.object, in(arc.object, "PATHFIGURE"));
    EXPECT_EQ(fig.index, 2);
    const ObjectRef area = designRef("AREA", "BOARD");
    EXPECT_EQ(RdAnnoFig_GetFigure(d.r, &area, &status)->object, 0u);
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

struct FigAreaRow {
    const char* area;
    int32_t side, weight, minHeight, maxHeight;
    uint16_t fixed, keepIn, sealed, hidden, comps;
};

TEST_F(RdFigure, PlacementAreasReadTheirSettings) {
    // The two areas have opposite flags, so an accessor that read a neighbouring flag or a
    // constant would fail on at least one row. KEEP also covers an area with no components, whose
    // walk must come out empty.
    const FigAreaRow rows[] = {
        {"BOARD", 36001, 3, 10, 500, 0, 1, 1, 0, 2},
        {"KEEP", 36003, 0, 0, 0, 1, 0, 0, 1, 0},
    };
    for (const FigAreaRow& row : rows) {
        SCOPED_TRACE(row.area);
        const ObjectRef a = designRef("AREA", row.area);
        EXPECT_EQ(RdArea_GetSide(d.r, &a, &status), row.side);
        EXPECT_EQ(RdArea_GetWeight(d.r, &a, &status), row.weight);
        EXPECT_EQ(RdArea_GetMinHeight(d.r, &a, &status), row.minHeight);
        EXPECT_EQ(RdArea_GetMaxHeight(d.r, &a, &status), row.maxHeight);
        EXPECT_EQ(RdArea_IsFixed(d.r, &a, &status), row.fixed);
        EXPECT_EQ(RdArea_IsKeepIn(d.r, &a, &status), row.keepIn);
        EXPECT_EQ(RdArea_IsSealed(d.r, &a, &status), row.sealed);
        EXPECT_EQ(RdArea_IsTextHidden(d.r, &a, &status), row.hidden);
        EXPECT_EQ(RdArea_CountComps(d.r, &a, &status), row.comps);
        EXPECT_EQ(RdTest_Walk(d.r, RdArea_GetComps(d.r, &a, &status), 1008).size(), row.comps);
        const ObjectRef fig = *RdArea_GetFigure(d.r, &a, &status);
        EXPECT_EQ(fig.object, in(a.object, "FILLEDFIGURE"));
        EXPECT_EQ(fig.qualifier, a.object);
        EXPECT_EQ(status, PI_OK);
    }
}

TEST_F(RdFigure, AreaAccessorsOnAnotherFormSetStatus9) {
    const ObjectRef text = designRef("TEXT");
    int32_t s = -1;
    EXPECT_EQ(RdArea_GetSide(d.r, &text, &s), RD_AREA_SIDE_NONE);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    // The status is reset between calls; otherwise the PI_WRONG_TYPE left by the previous accessor
    // would satisfy the next check even if that accessor set nothing.
    s = -1;
    EXPECT_EQ(RdArea_GetWeight(d.r, &text, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    s = -1;
    EXPECT_EQ(RdArea_IsKeepIn(d.r, &text, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    s = -1;
    EXPECT_EQ(RdArea_GetFigure(d.r, &text, &s)->object, 0u);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    s = -1;
    EXPECT_EQ(RdArea_GetComps(d.r, &text, &s), nullptr);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    // No reset is needed for the null reference, because the expected PI_NO_OBJECT differs from
    // the status left above.
    EXPECT_EQ(RdArea_GetSide(d.r, nullptr, &s), RD_AREA_SIDE_NONE);
    EXPECT_EQ(s, PI_NO_OBJECT);
    EXPECT_EQ(RdArea_GetMaxHeight(d.r, nullptr, &s), 0);
    EXPECT_EQ(RdArea_IsSealed(d.r, nullptr, &s), 0);
    EXPECT_EQ(RdArea_CountComps(d.r, nullptr, &s), 0);
    EXPECT_EQ(*RdArea_GetFigure(d.r, nullptr, &s), ObjectRef{});
    EXPECT_EQ(s, PI_NO_OBJECT);
}

class RdFigureEmptyPath : public RdFigure {
protected:
    // The base class is constructed first, then the design is opened again from changed text. The
    // replaced path is THIN's, which loses its two points and gains a width of 9.
    RdFigureEmptyPath() { d.open(Tessel_Replaced(RdTest_BoardA(), "(PATHFIGURE (PATH (PT 0 0) (PT 100 0))))", "(PATHFIGURE (PATH) (WIDTH 9)))")); }
};

TEST_F(RdFigureEmptyPath, AWidePathWithoutPointsKeepsAnEmptyExtent) {
    const ObjectRef thin = figure("THIN");
    const RdBox box = RdFig_GetExtent(d.r, &thin, &status);
    // An empty extent is marked by a maximum below its minimum, and the width must not undo that.
    // Growing a range of 0 to -1 by 5, for example, would give -5 to 4, which looks like a real
    // box around nothing.
    EXPECT_LT(box.xmax, box.xmin);
    EXPECT_EQ(RdFig_CountSegments(d.r, RdFig_GetPathGeometry(d.r, &thin, &status), &status), 0);
}

TEST_F(RdFigure, WithoutADesignEveryCheckFailsWithStatus15) {
    // The reference is fetched while the design is still open, so it is neither null nor empty,
    // and the failures below can come just from the closed design.
    const ObjectRef fig = figure("LINE");
    int32_t s = 0;
    Pi_Close(d.r, &s);
    EXPECT_EQ(RdFig_GetFigureKind(d.r, &fig, &s), RD_KIND_NONE);
    EXPECT_EQ(s, PI_NO_DESIGN);
    RdTest_ExpectBox(RdFig_GetExtent(d.r, &fig, &s), 0, 0, 0, 0);
    EXPECT_EQ(s, PI_NO_DESIGN);
    EXPECT_EQ(RdFig_GetPathWidth(d.r, &fig, &s), 0);
    EXPECT_EQ(s, PI_NO_DESIGN);
}

} // namespace
