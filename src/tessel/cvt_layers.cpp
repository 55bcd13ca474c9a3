// The Corrin layer stack as Trazel layers, the board outline as the border layer, and the
// conversions of values and geometries the stages share.
#include "tessel/cvt_layers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/vertex.h"
#include "tessel/cvt_aptable.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_nets.h"
#include "tessel/rd_design_info.h"
#include "tessel/rd_design_settings.h"
#include "tessel/rd_figure.h"
#include "tessel/rd_layer.h"
#include "tessel/rd_query.h"
#include "tessel/rd_tech.h"
#include "tessel/rd_text.h"
#include "tessel/rd_xfm.h"

namespace {

// The value limit times 5 is exactly the world limit, so clamped and multiplied values meet at the
// edge without a jump: 143,000,000 x 5 = 715,000,000, which still fits 32 bits.
constexpr int32_t kValueLimit = 143000000, kWorldLimit = 715000000;
constexpr int32_t kMinRound = 12700, kBorderPen = 63500;
constexpr int32_t kShapeCircle = 5101, kShapeOutline = 5102, kShapeRectangle = 5103;
constexpr int32_t kSegmentKind = 1113;

// Trazel's layer types the stack's usages become.
enum : int32_t {
    kTypeTop = 0, kTypeInner = 1, kTypePlane = 2, kTypeBottom = 3, kTypeDocument = 4, kTypeBorder = 6,
    kTypeSilkTop = 7, kTypeSilkBottom = 8, kTypeMaskTop = 11, kTypeMaskBottom = 12
};

// The first and the last of a run of layers take the outer types; one between them takes the
// inner type when a later one comes.
struct Run {
    int seen = 0;
    Layer* last = nullptr;
    // Returns the type the caller gives this layer, and may correct the layer before it. With
    // three electrical layers the first returns top and the second returns bottom. At the third,
    // seen is 3, so the second is turned back to inner and the third returns bottom. The first
    // layer is never changed, and a run of one has a first type only.
    int32_t type(Layer* layer, int32_t first, int32_t later, int32_t between) {
        if (seen++ == 0) {
            last = layer;
            return first;
        }
        if (seen > 2 && last) Layer_SetType(last, between);
        last = layer;
        return later;
    }
};

// One record lasts for the whole walk of the stack. The two runs count apart, so a silkscreen
// between copper layers does not shift which copper layer is last. Afterwards silk.seen tells
// appendSilks what is lacking.
struct LayerWalk {
    Run electrical, silk;
};

// More than a lookup: an electrical or silkscreen usage may also retype the previous layer of its
// run, so call it once per layer and in stack order. Planes do not count in the electrical run:
// electrical, plane, electrical gives top, plane, bottom. When several assembly layers come, the
// last one's number stays in assemblyLayer.
int32_t typeOf(CvtState& c, LayerWalk& walk, int32_t usage, Layer* layer) {
    switch (usage) {
    case RD_USAGE_ASSY_DWG: c.assemblyLayer = layer->number; return kTypeDocument;
    case RD_USAGE_BOTTOM_RESIST: return kTypeMaskBottom;
    case RD_USAGE_ELECTRICAL: return walk.electrical.type(layer, kTypeTop, kTypeBottom, kTypeInner);
    case RD_USAGE_POWER_PLANE:
    case RD_USAGE_SPLIT_PLANE: return kTypePlane;
    case RD_USAGE_SILKSCREEN: return walk.silk.type(layer, kTypeSilkTop, kTypeSilkBottom, kTypeDocument);
    case RD_USAGE_TOP_RESIST: return kTypeMaskTop;
    default: return kTypeDocument;
    }
}

// The stack's silkscreens: both sides' layers exist afterwards.
void appendSilks(CvtState& c, const LayerWalk& walk) {
    LayerList* list = Layer_CurrentList(c.w);
    // With no silkscreen seen both tests hold and both sides are appended, top first; with one
    // seen it already has the top type, so only the bottom is added.
    if (walk.silk.seen < 1)
        if (Layer* l = Layer_AppendNew(list)) Layer_SetType(l, kTypeSilkTop);
    if (walk.silk.seen < 2)
        if (Layer* l = Layer_AppendNew(list)) Layer_SetType(l, kTypeSilkBottom);
}

// One described layer of the stack as Trazel layer n.
int mapOne(CvtState& c, LayerWalk& walk, const ObjectRef& corrin, int32_t n) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    const int32_t usage = RdLayer_GetUsage(r, &corrin, &status);
    // Each read runs only while the status is good, so the single test below can tell the causes
    // apart: a bad status is a read failure, a null layer with a good status is lack of memory.
    const int32_t id = status == PI_OK ? RdLayer_GetId(r, &corrin, &status) : 0;
    Layer* layer = status == PI_OK ? Layer_GetOrCreate(Layer_CurrentList(c.w), n) : nullptr;
    if (!layer) return status == PI_OK ? Cvt_OutOfMemory("add layer map") : Cvt_GeneralFailure();
    Layer_SetType(layer, typeOf(c, walk, usage, layer));
    const char* name = RdNamed_GetName(r, &corrin, &status);
    if (status != PI_OK) return Cvt_GeneralFailure();
    Layer_SetName(layer, name);  // blanks are dropped
    Net* net = nullptr;
    if (usage == RD_USAGE_POWER_PLANE || usage == RD_USAGE_SPLIT_PLANE) {
        // The signal name has its own status: a plane whose signal cannot be read is still mapped,
        // only without a net, and the stage goes on.
        int32_t planeStatus = PI_OK;
        const char* signal = RdLayer_GetPlaneSignalName(r, &corrin, &planeStatus);
        // Named as the nets stage names the signal's net, so that the plane finds the net again
        // (two long names that agree in their first 15 characters are two nets).
        if (planeStatus == PI_OK && signal && *signal) net = Cvt_FindOrMakeNet(c, signal);
    }
    // This entry, keyed by the Corrin layer id, is what Cvt_LayerOfCorrinLayer later finds; a
    // layer that never gets here resolves to null in every later stage.
    return Cadx_LayerMapAdd(&c.layerMap, id, usage, layer, net) ? Cvt_OutOfMemory("add layer map") : CVT_STAGE_OK;
}

// Points of an arc from its start to its end, the start left out, by the arc step.
void arcPoints(CvtState& c, const RdSegmentGeom& s, SList* out) {
    const double radius = std::hypot(double(s.start.x) - s.centre.x, double(s.start.y) - s.centre.y);
    const double first = std::atan2(double(s.start.y) - s.centre.y, double(s.start.x) - s.centre.x);
    const double step = c.arcStep > 0 ? c.arcStep : 10.0;
    // Rounding up keeps each piece no longer than the step: a sweep of 25 degrees at step 10 gives
    // 3 pieces of 8.33 degrees. The minimum of 1 keeps the division below valid for a zero sweep.
    const int pieces = std::max(1, static_cast<int>(std::ceil(s.sweep / step)));
    const double turn = (s.clockwise ? -1.0 : 1.0) * s.sweep / pieces * std::numbers::pi / 180.0;
    // Only the inner points are made, 8 for 9 pieces. The caller appends the end from the segment
    // itself, so the next segment joins it without a rounding gap.
    for (int i = 1; i < pieces; ++i) {
        const double a = first + turn * i;
        const GeomPoint p = Cvt_PointToTrazel(c, RdGeom_Round(s.centre.x + radius * std::cos(a)),
                                              RdGeom_Round(s.centre.y + radius * std::sin(a)));
        Vtx_Append(out, p.x, p.y, 0);
    }
}

// Only the first segment gives its start; after that each one adds its end. The segments must
// therefore come in drawing order, end to end. The caller owns the list, and null means fewer than
// two points.
SList* outlineVertices(CvtState& c, const ObjectRef& geometry) {
    PiReader& r = c.frame.reader;
    SList* out = Node_NewList();
    int32_t status = PI_OK;
    IterNode* it = Addr_NewIterator(r.query, kSegmentKind, geometry.object, geometry.qualifier);
    bool first = true;
    for (ObjectRef* seg = Iter_NextVertex(r, it, &status); status == PI_OK && seg->object;
         seg = Iter_NextVertex(r, it, &status)) {
        const RdSegmentGeom s = RdGeom_Segment(r, *seg);
        if (first) {
            const GeomPoint p = Cvt_PointToTrazel(c, s.start.x, s.start.y);
            Vtx_Append(out, p.x, p.y, 0);
            first = false;
        }
        if (s.arc) arcPoints(c, s, out);
        const GeomPoint e = Cvt_PointToTrazel(c, s.end.x, s.end.y);
        Vtx_Append(out, e.x, e.y, 0);
    }
    Iter_Free(r, it, &status);
    if (Vtx_ListCount(out) >= 2) return out;
    Vtx_FreeList(out, 1);
    return nullptr;
}

SList* circleVertices(CvtState& c, const ObjectRef& geometry) {
    const RdCircleGeom g = RdGeom_Circle(c.frame.reader, geometry);
    if (g.diameter <= 0) return nullptr;
    SList* out = Node_NewList();
    const double radius = g.diameter / 2.0, step = c.arcStep > 0 ? c.arcStep : 10.0;
    // At least a triangle, however coarse the step: step 200 would give 2 pieces and is raised to
    // 3, while step 10 gives 36 pieces and 37 points.
    const int pieces = std::max(3, static_cast<int>(std::ceil(360.0 / step)));
    for (int i = 0; i <= pieces; ++i) {
        // The walk begins at the leftmost point. The remainder brings the last index back to angle
        // 0 of the walk, so the closing point is computed from the same numbers as the first and
        // equals it exactly.
        const double a = std::numbers::pi + 2.0 * std::numbers::pi * (i % pieces) / pieces;
        const GeomPoint p = Cvt_PointToTrazel(c, RdGeom_Round(g.cx + radius * std::cos(a)),
                                              RdGeom_Round(g.cy + radius * std::sin(a)));
        Vtx_Append(out, p.x, p.y, 0);
    }
    return out;
}

SList* rectangleVertices(CvtState& c, const ObjectRef& geometry) {
    const RdRectGeom g = RdGeom_Rectangle(c.frame.reader, geometry);
    SList* out = Node_NewList();
    // Five points for four corners: index 4 wraps to corner 0 and closes the outline.
    for (int i = 0; i <= 4; ++i) {
        const GeomPoint p = Cvt_PointToTrazel(c, g.corners[i % 4].x, g.corners[i % 4].y);
        Vtx_Append(out, p.x, p.y, 0);
    }
    return out;
}

} // namespace

// The range is tested before the multiplication, because a product of values beyond about 429
// million would overflow 32 bits.
int32_t Cvt_ToTrazel(int32_t v) {
    if (v > kValueLimit) return kWorldLimit;
    if (v < -kValueLimit) return -kWorldLimit;
    return v * 5;
}

GeomPoint Cvt_PointToTrazel(const CvtState& c, int32_t x, int32_t y) {
    // The offset is subtracted in 64 bits, since the difference of two 32-bit values may not fit
    // in 32.
    int64_t px = x, py = y;
    if (c.unitOffsetOn) px -= c.unitOffsetX, py -= c.unitOffsetY;
    const auto held = [](int64_t v) {
        // Held to one beyond the limit, not to the limit, so the value fits 32 bits and
        // Cvt_ToTrazel still sees it as out of range: 4,000,000,000 becomes 143,000,001 and then
        // 715,000,000.
        return static_cast<int32_t>(std::clamp<int64_t>(v, -int64_t{kValueLimit} - 1, int64_t{kValueLimit} + 1));
    };
    return {Cvt_ToTrazel(held(px)), Cvt_ToTrazel(held(py))};
}

// Unlike a point, a box is only scaled: the unit offset is not taken off, and the corners are not
// sorted, so the caller passes the smaller coordinates first.
Box Cvt_BoxToTrazel(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Box b{};
    b.xmin = Cvt_ToTrazel(x1);
    b.ymin = Cvt_ToTrazel(y1);
    b.xmax = Cvt_ToTrazel(x2);
    b.ymax = Cvt_ToTrazel(y2);
    return b;
}

// The size goes to the table unscaled, so callers convert it to Trazel units first.
int32_t Cvt_RoundAperture(CvtState& c, int32_t size) {
    return Ap_FindOrAdd(c.w, CVT_AP_ROUND, size > 0 ? size : kMinRound, 0, nullptr);
}

Layer* Cvt_LayerOfCorrinLayer(CvtState& c, const ObjectRef& layer) {
    int32_t status = PI_OK;
    const int32_t id = RdLayer_GetId(c.frame.reader, &layer, &status);
    const CadxLayerMapEntry* e = status == PI_OK ? Cadx_LayerMapFind(&c.layerMap, id) : nullptr;
    return e ? e->layer : nullptr;
}

// The caller owns the returned list and must free it if it does not hand it on, as Cvt_MakeBorder
// does when the layer or pen is lacking.
SList* Cvt_GeometryToVertices(CvtState& c, const ObjectRef& geometry) {
    int32_t status = PI_OK;
    switch (RdFig_GetShapeKind(c.frame.reader, &geometry, &status)) {
    case kShapeCircle: return circleVertices(c, geometry);
    case kShapeOutline: return outlineVertices(c, geometry);
    case kShapeRectangle: return rectangleVertices(c, geometry);
    default: return nullptr;
    }
}

int Cvt_MapLayers(CvtState& c) {
    PiReader& r = c.frame.reader;
    LayerWalk walk;
    int32_t status = PI_OK;
    const ObjectRef tech = *RdDesign_GetTechnology(r, &status);
    IterNode* it = status == PI_OK ? RdTech_GetLayerSet(r, &tech, &status) : nullptr;
    if (!it || status != PI_OK) {  // no stack to read: the two silkscreens all the same
        if (it) Iter_Free(r, it, &status);
        appendSilks(c, walk);
        return CVT_STAGE_OK;
    }
    int rc = CVT_STAGE_OK;
    int32_t n = 0;
    for (ObjectRef* l = Iter_NextLayer(r, it, &status); rc == CVT_STAGE_OK && status == PI_OK && l->object;
         l = Iter_NextLayer(r, it, &status)) {
        int32_t descStatus = PI_OK;
        // A layer without a description is passed over before n moves on, so the Trazel numbers
        // stay dense: described, undescribed, described become 0, none, 1.
        if (!RdLayer_HasDesc(r, l, &descStatus)) continue;
        const ObjectRef corrin = *l;
        rc = mapOne(c, walk, corrin, n++);
    }
    // Freeing the iterator reports into its own status; using the walk's would hide a read error
    // from the test below.
    int32_t freeStatus = PI_OK;
    Iter_Free(r, it, &freeStatus);
    // A failure inside mapOne has already written its message, so only a walk that broke off by
    // itself is reported here.
    if (rc == CVT_STAGE_OK && status != PI_OK) rc = Cvt_GeneralFailure();
    if (rc == CVT_STAGE_OK) appendSilks(c, walk);
    return rc;
}

int Cvt_MakeBorder(CvtState& c) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    const ObjectRef area = *RdDesign_GetBareBoardArea(r, &status);
    // A design without a board area, figure or usable geometry is no failure; it simply gets no
    // border layer.
    if (!area.object) return CVT_STAGE_OK;
    const ObjectRef figure = *RdArea_GetFigure(r, &area, &status);
    const ObjectRef geometry = figure.object ? *RdFig_GetFilledGeometry(r, &figure, &status) : ObjectRef{};
    SList* outline = geometry.object ? Cvt_GeometryToVertices(c, geometry) : nullptr;
    if (!outline) return CVT_STAGE_OK;
    Layer* border = Layer_AppendNew(Layer_CurrentList(c.w));
    const int32_t pen = border ? Ap_FindOrAdd(c.w, CVT_AP_ROUND, kBorderPen, kBorderPen, nullptr) : -1;
    if (!border || pen < 0) {
        Vtx_FreeList(outline, 1);
        return border ? Cvt_GeneralFailure() : Cvt_OutOfMemory("add layer map");
    }
    Layer_SetType(border, kTypeBorder);
    const DrawAttr attr{border, pen, kFillFilled, -1};
    if (!Item_CreateLine(c.w, Dsn_Items(c.w), outline, &attr, nullptr, 1)) return Cvt_GeneralFailure();
    return CVT_STAGE_OK;
}
