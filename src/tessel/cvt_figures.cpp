// Filled and path figures as polygons, lines and arcs.
#include "tessel/cvt_figures.h"

#include <cmath>

#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/vertex.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_layers.h"
#include "tessel/rd_figure.h"
#include "tessel/rd_query.h"

namespace {

// Converts one figure at a time into Trazel items, on whatever item list the caller passes in.
// Cvt_AddFigure branches on the figure's kind: a filled figure becomes one polygon whose cutouts
// are added as voids, a path becomes lines and arcs drawn with a pen of its width.
// Cvt_GetAnnotations feeds it the design's annotation figures, stops at the first failure and
// returns that code. Geometry that yields no vertices counts as a failure, while geometry with too
// few points is passed over.
constexpr int32_t kVoidOption = -1;

// Returns the stage code along with printing the message, so that callers can report and leave in
// one statement.
int borderFailure() {
    fprintf(stderr, "Failed to process Border\n");
    return CVT_STAGE_FAILED;
}

int addFilled(CvtState& c, const ObjectRef& figure, SList* items, Layer* layer, int link, Net* owner) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    const ObjectRef geometry = *RdFig_GetFilledGeometry(r, &figure, &status);
    SList* outline = status == PI_OK ? Cvt_GeometryToVertices(c, geometry) : nullptr;
    if (!outline) return borderFailure();
    // A filled area has no pen, hence the aperture index -1; addPath sets a real one.
    const DrawAttr attr{layer, -1, kFillFilled, 0};
    Item* polygon = Item_CreatePolygon(c.w, items, outline, &attr, 0, kPolyPlain, owner, link);
    if (!polygon) return CVT_STAGE_OK;  // fewer than three points: nothing to fill
    IterNode* cutouts = RdFig_GetCutouts(r, &figure, &status);
    if (!cutouts) return CVT_STAGE_OK;
    int rc = CVT_STAGE_OK;
    // The set ends at a reference with a null object. The loop also ends on a reader error or on
    // the first failed cutout, and in each case control reaches the Iter_Free below.
    for (ObjectRef* cut = Iter_NextShape(r, cutouts, &status); rc == CVT_STAGE_OK && status == PI_OK && cut->object;
         cut = Iter_NextShape(r, cutouts, &status)) {
        // Works on a copy, so that the qualifier can be set without writing into the iterator's
        // own reference.
        ObjectRef placed = *cut;
        // The cutout takes over the figure's qualifier, so that outline and holes are converted
        // under the same one.
        placed.qualifier = figure.qualifier;
        // A cutout without vertices fails the figure, whereas the result of adding the void is not
        // looked at, so one that is turned down does not stop the rest.
        SList* hole = Cvt_GeometryToVertices(c, placed);
        if (!hole) rc = borderFailure();
        else Item_AddPolygonIfValid(c.w, polygon->poly.voids, hole, &attr, kVoidOption);
    }
    // A status of its own, so that an error left by the loop is not passed on to the freeing call.
    int32_t freeStatus = PI_OK;
    Iter_Free(r, cutouts, &freeStatus);
    return rc;
}

// A run of straight segments as one line; fewer than two points make none.
void addRun(CvtState& c, SList* items, SList* run, const DrawAttr& attr, int link, Net* owner) {
    // Takes over the list in both branches, so the caller must not touch it afterwards. The
    // single-point runs left next to arcs end here.
    if (Vtx_ListCount(run) < 2) {
        Vtx_FreeList(run, 1);
        return;
    }
    Item_CreateLine(c.w, items, run, &attr, owner, link);
}

// Collects straight segments in a run and closes it at each arc. For line A-B, arc B-C, line C-D
// the run A, B becomes a line, the arc is added, and a new run C, D becomes the second line. Two
// arcs in a row leave a run of one point between them, which addRun drops.
int addPathOutline(CvtState& c, const ObjectRef& geometry, SList* items, const DrawAttr& attr, int link,
                   Net* owner) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    IterNode* segments = RdFig_GetSegments(r, &geometry, &status);
    if (!segments) return borderFailure();
    SList* run = Node_NewList();
    bool any = false;
    for (ObjectRef* seg = Iter_NextVertex(r, segments, &status); status == PI_OK && seg->object;
         seg = Iter_NextVertex(r, segments, &status)) {
        int32_t segStatus = PI_OK;
        const RdSegmentGeom s = RdFig_GetSegment(r, seg, &segStatus);
        const GeomPoint a = Cvt_PointToTrazel(c, s.start.x, s.start.y), b = Cvt_PointToTrazel(c, s.end.x, s.end.y);
        // Only an empty run takes the segment's start. Later segments add just their end, which
        // relies on each one starting where the one before it ended.
        if (Vtx_ListCount(run) == 0) Vtx_Append(run, a.x, a.y, 0);
        any = true;
        if (!s.arc) {
            Vtx_Append(run, b.x, b.y, 0);
            continue;
        }
        addRun(c, items, run, attr, link, owner);
        run = Node_NewList();
        const GeomPoint m = Cvt_PointToTrazel(c, s.centre.x, s.centre.y);
        // Measured from the converted points, so the radius fits the rounded centre and start:
        // offsets of 300 and 400 give 500. Widening to double before subtracting keeps far-apart
        // coordinates from overflowing.
        const int32_t radius = static_cast<int32_t>(std::lround(std::hypot(double(a.x) - m.x, double(a.y) - m.y)));
        // Trazel's arcs run counter-clockwise from their start.
        const GeomPoint from = s.clockwise ? b : a, to = s.clockwise ? a : b;
        Item_CreateArc(c.w, items, m.x, m.y, radius, from.x, from.y, to.x, to.y, &attr, owner, link);
        // The next run starts at the segment's own end b, whichever way the arc was drawn; using
        // the swapped "to" would tie the next line to the wrong end of a clockwise arc.
        Vtx_Append(run, b.x, b.y, 0);
    }
    addRun(c, items, run, attr, link, owner);
    int32_t freeStatus = PI_OK;
    Iter_Free(r, segments, &freeStatus);
    // A segment set that yields no segment is reported like missing geometry.
    return any ? CVT_STAGE_OK : borderFailure();
}

// Gets the pen first, since both ways of drawing need it. An outline shape may hold arcs and goes
// segment by segment; other shapes are drawn as one line through their vertices.
int addPath(CvtState& c, const ObjectRef& figure, SList* items, Layer* layer, int link, Net* owner) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    const ObjectRef geometry = *RdFig_GetPathGeometry(r, &figure, &status);
    const int32_t width = RdFig_GetPathWidth(r, &figure, &status);
    const int32_t pen = Cvt_RoundAperture(c, Cvt_ToTrazel(width));
    if (pen < 0) return Cvt_GeneralFailure();
    const DrawAttr attr{layer, pen, kFillFilled | kFillRoundEnds, -1};
    int32_t kindStatus = PI_OK;
    if (RdFig_GetShapeKind(r, &geometry, &kindStatus) == RD_SHAPE_OUTLINE)
        return addPathOutline(c, geometry, items, attr, link, owner);
    SList* vertices = Cvt_GeometryToVertices(c, geometry);
    if (!vertices) return borderFailure();
    addRun(c, items, vertices, attr, link, owner);
    return CVT_STAGE_OK;
}

} // namespace

// A figure of another kind adds nothing and counts as success, so it does not stop the caller's
// stage.
int Cvt_AddFigure(CvtState& c, const ObjectRef& figure, SList* items, Layer* layer, int link, Net* owner) {
    int32_t status = PI_OK;
    switch (RdFig_GetFigureKind(c.frame.reader, &figure, &status)) {
    case RD_FIG_FILLED: return addFilled(c, figure, items, layer, link, owner);
    case RD_FIG_PATH: return addPath(c, figure, items, layer, link, owner);
    default: return CVT_STAGE_OK;
    }
}

int Cvt_GetAnnotations(CvtState& c) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    IterNode* figures = RdDesign_GetAnnoFigs(r, &status);
    if (!figures) return CVT_STAGE_OK;
    int rc = CVT_STAGE_OK;
    for (ObjectRef* f = Pi_NextAnnoFig(r, figures, &status); rc == CVT_STAGE_OK && status == PI_OK && f->object;
         f = Pi_NextAnnoFig(r, figures, &status)) {
        // Copied because the pointer belongs to the iterator, which reuses or drops it as the walk
        // goes on.
        const ObjectRef annotation = *f;
        int32_t s = PI_OK;
        Layer* layer = Cvt_LayerOfCorrinLayer(c, *RdAnnoFig_GetLayer(r, &annotation, &s));
        if (!layer) continue;  // a layer the stack does not describe carries nothing
        const ObjectRef figure = *RdAnnoFig_GetFigure(r, &annotation, &s);
        // Annotations belong to no net, so they go on the design's list and the owner stays null.
        // One without a figure is skipped.
        if (figure.object) rc = Cvt_AddFigure(c, figure, Dsn_Items(c.w), layer, 1);
    }
    int32_t freeStatus = PI_OK;
    Iter_Free(r, figures, &freeStatus);
    return rc;
}
