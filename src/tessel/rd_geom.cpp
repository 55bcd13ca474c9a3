// The figure primitives in design coordinates: rectangles, circles and outline segments with arcs,
// each with its extent box, and the extent of a whole geometry value.
#include <cmath>
#include <limits>

#include "tessel/addr_ids.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_query.h"
#include "tessel/rd_xfm.h"
#include "tessel/sem_attr.h"

namespace {

constexpr int32_t kSegmentKind = 1113;
constexpr double kHalfDegreesToRadians = 0.00872664625;

FdsValue entity(FdsValue form, int32_t at) {
    if (at < 0 || !form || FdsKindOf(form) != FDS_FORM || at >= FDSformGetCount(form)) return 0;
    return FDSformGetEntity(form, static_cast<uint16_t>(at));
}

} // namespace

int32_t RdGeom_Round(double v) {
    const double rounded = std::trunc(v > 0 ? v + 0.5 : v - 0.5);
    if (!(rounded > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (rounded >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

RdPoint RdGeom_SegmentEnd(PiReader& r, FdsValue vertex) {
    if (vertex && FdsKindOf(vertex) == FDS_POINT) return RdForm_Point(vertex);
    if (Addr_Is(r.query, ADDR_T_ARC, vertex)) return RdForm_Point(Addr_Member(r.query, ADDR_T_ARC, vertex, "POSNVAL"));
    return {};
}

// Segment i ends at entity i and starts at the end of entity i - 1; a closed outline's segment 0
// starts at its last entity, an open shape's first segments at its start point.
RdPoint RdGeom_SegmentStart(PiReader& r, FdsValue outline, uint16_t index) {
    int32_t at = index;
    if (Addr_Is(r.query, ADDR_T_OPENSHAPE, outline)) {
        at = index <= 1 ? 0 : index - 1;
    } else if (Addr_Is(r.query, ADDR_T_PATH, outline)) {
        at = index - 1;
    } else if (Addr_Is(r.query, ADDR_T_POLYGON, outline) || Addr_Is(r.query, ADDR_T_SHAPE, outline)) {
        at = (index == 0 ? FDSformGetCount(outline) : index) - 1;
    } else {
        return {};
    }
    return RdGeom_SegmentEnd(r, entity(outline, at));
}

double RdGeom_ArcSweep(PiReader& r, FdsValue arc) {
    const FdsValue e = Addr_Member(r.query, ADDR_T_ARC, arc, "E");
    return e ? Util_ScaledNumber(r.session, e) : 0.0;
}

// The centre lies on the chord's perpendicular bisector, left of a->b for a positive sweep.
RdPoint RdGeom_ArcCentre(RdPoint a, RdPoint b, double sweep) {
    const double size = std::fabs(sweep);
    if (size >= 359.999 && size <= 360.001)
        return {static_cast<int32_t>((static_cast<int64_t>(a.x) + b.x) / 2),
                static_cast<int32_t>((static_cast<int64_t>(a.y) + b.y) / 2)};
    if (size <= 0.001 || size >= 360) return {};
    const double h = (static_cast<double>(b.x) - a.x) * 0.5, m = (static_cast<double>(b.y) - a.y) * 0.5;
    const double t = std::tan(sweep * kHalfDegreesToRadians);
    if (std::fabs(t) < 0.001) return {RdGeom_Round(a.x + h), RdGeom_Round(a.y + m)};
    return {RdGeom_Round(a.x + h - m / t), RdGeom_Round(a.y + m + h / t)};
}

void RdGeom_GrowBox(RdBox& box, int32_t x, int32_t y) {
    if (x < box.xmin) box.xmin = x;
    else if (x > box.xmax) box.xmax = x;
    if (y < box.ymin) box.ymin = y;
    else if (y > box.ymax) box.ymax = y;
}

void RdGeom_UnionBox(RdBox& box, const RdBox& other) {
    if (box.xmax < box.xmin) {
        box = other;
        return;
    }
    if (other.xmin < box.xmin) box.xmin = other.xmin;
    if (other.ymin < box.ymin) box.ymin = other.ymin;
    if (other.xmax > box.xmax) box.xmax = other.xmax;
    if (other.ymax > box.ymax) box.ymax = other.ymax;
}

int32_t RdGeom_RoundDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    return RdGeom_Round(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5));
}

// Each axis point belongs to the quadrant that begins there counter-clockwise.
int RdGeom_Quadrant(int32_t cx, int32_t cy, int32_t x, int32_t y) {
    if ((x > cx && y >= cy) || (x == cx && y == cy)) return 0;
    if (x <= cx && y > cy) return 1;
    if (x < cx && y <= cy) return 2;
    return 3;
}

uint16_t RdGeom_ArcWrapsQuadrant(int q, RdPoint p1, RdPoint p2) {
    switch (q) {
    case 0: return p2.x < p1.x || p2.y > p1.y;
    case 1: return p2.x < p1.x || p2.y < p1.y;
    case 2: return p2.x > p1.x || p2.y < p1.y;
    default: return p2.x > p1.x || p2.y > p1.y;
    }
}

// Ends in different quadrants: the clockwise way from q1 to q2 crosses the point's axis.
uint16_t RdGeom_ArcPassesTop(int q1, int q2, RdPoint p1, RdPoint p2) {
    if (q1 == q2) return RdGeom_ArcWrapsQuadrant(q1, p1, p2);
    return q1 == 1 || (q1 == 2 && q2 != 1) || (q1 == 3 && q2 == 0);
}
uint16_t RdGeom_ArcPassesRight(int q1, int q2, RdPoint p1, RdPoint p2) {
    if (q1 == q2) return RdGeom_ArcWrapsQuadrant(q1, p1, p2);
    return q1 == 0 || (q1 == 1 && q2 != 0) || (q1 == 2 && q2 == 3);
}
uint16_t RdGeom_ArcPassesBottom(int q1, int q2, RdPoint p1, RdPoint p2) {
    if (q1 == q2) return RdGeom_ArcWrapsQuadrant(q1, p1, p2);
    return q1 == 3 || (q1 == 0 && q2 != 3) || (q1 == 1 && q2 == 2);
}
uint16_t RdGeom_ArcPassesLeft(int q1, int q2, RdPoint p1, RdPoint p2) {
    if (q1 == q2) return RdGeom_ArcWrapsQuadrant(q1, p1, p2);
    return q1 == 2 || (q1 == 3 && q2 != 2) || (q1 == 0 && q2 == 1);
}

void RdGeom_SegmentBox(RdSegmentGeom& seg) {
    seg.box = RdBox{seg.start.x, seg.start.y, seg.start.x, seg.start.y};
    RdGeom_GrowBox(seg.box, seg.end.x, seg.end.y);
    if (!seg.arc) return;
    const RdPoint p1 = seg.clockwise ? seg.start : seg.end, p2 = seg.clockwise ? seg.end : seg.start;
    const RdPoint c = seg.centre;
    const int32_t radius = RdGeom_RoundDistance(p1.x, p1.y, c.x, c.y);
    const int q1 = RdGeom_Quadrant(c.x, c.y, p1.x, p1.y), q2 = RdGeom_Quadrant(c.x, c.y, p2.x, p2.y);
    const auto at = [](int32_t v, int32_t d) { return RdGeom_Round(static_cast<double>(v) + d); };
    if (RdGeom_ArcPassesTop(q1, q2, p1, p2)) RdGeom_GrowBox(seg.box, c.x, at(c.y, radius));
    if (RdGeom_ArcPassesRight(q1, q2, p1, p2)) RdGeom_GrowBox(seg.box, at(c.x, radius), c.y);
    if (RdGeom_ArcPassesBottom(q1, q2, p1, p2)) RdGeom_GrowBox(seg.box, c.x, at(c.y, -radius));
    if (RdGeom_ArcPassesLeft(q1, q2, p1, p2)) RdGeom_GrowBox(seg.box, at(c.x, -radius), c.y);
}

void RdGeom_CornersBox(RdRectGeom& rect) {
    rect.box = RdBox{rect.corners[0].x, rect.corners[0].y, rect.corners[0].x, rect.corners[0].y};
    for (int i = 1; i < 4; ++i) RdGeom_GrowBox(rect.box, rect.corners[i].x, rect.corners[i].y);
}

void RdGeom_CircleBox(RdCircleGeom& circle) {
    const int64_t c = (static_cast<int64_t>(circle.diameter) + 1) / 2;
    const auto at = [](int32_t v, int64_t d) { return RdGeom_Round(static_cast<double>(v + d)); };
    circle.box = RdBox{at(circle.cx, -c), at(circle.cy, -c), at(circle.cx, c), at(circle.cy, c)};
}

RdSegmentGeom RdGeom_Segment(PiReader& r, const ObjectRef& ref) {
    RdSegmentGeom seg;
    seg.start = RdGeom_SegmentStart(r, ref.container, ref.index);
    seg.end = RdGeom_SegmentEnd(r, ref.object);
    if (Addr_Is(r.query, ADDR_T_ARC, ref.object)) {
        const double s = RdGeom_ArcSweep(r, ref.object);
        seg.arc = 1;
        seg.centre = RdGeom_ArcCentre(seg.start, seg.end, s);
        seg.clockwise = s < 0 ? 1 : 0;
        seg.sweep = static_cast<float>(std::fabs(s));
    }
    RdXfm_SetForObject(r, ref.qualifier);
    seg.start = RdXfm_Point(r, seg.start.x, seg.start.y);
    seg.end = RdXfm_Point(r, seg.end.x, seg.end.y);
    if (seg.arc) {
        seg.centre = RdXfm_Point(r, seg.centre.x, seg.centre.y);
        seg.clockwise = RdXfm_MirrorDirection(r, seg.clockwise);
    }
    RdGeom_SegmentBox(seg);
    return seg;
}

RdRectGeom RdGeom_Rectangle(PiReader& r, const ObjectRef& ref) {
    RdRectGeom rect;
    const RdPoint a = RdForm_Point(Addr_Member(r.query, ADDR_T_RECTANGLE, ref.object, "RCTCRN1"));
    const RdPoint b = RdForm_Point(Addr_Member(r.query, ADDR_T_RECTANGLE, ref.object, "RCTCRN2"));
    const RdPoint corners[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
    RdXfm_SetForObject(r, ref.qualifier);
    for (int i = 0; i < 4; ++i) rect.corners[i] = RdXfm_Point(r, corners[i].x, corners[i].y);
    RdGeom_CornersBox(rect);
    return rect;
}

RdCircleGeom RdGeom_Circle(PiReader& r, const ObjectRef& ref) {
    RdCircleGeom circle;
    const RdPoint centre = RdForm_Point(Addr_Member(r.query, ADDR_T_CIRCLE, ref.object, "POSNVAL"));
    int32_t diameter = 0;
    if (const FdsValue d = Addr_Member(r.query, ADDR_T_CIRCLE, ref.object, "DISTVAL")) Util_IntValue(d, &diameter);
    RdXfm_SetForObject(r, ref.qualifier);
    const RdPoint c = RdXfm_Point(r, centre.x, centre.y);
    circle.cx = c.x;
    circle.cy = c.y;
    circle.diameter = RdXfm_Length(r, diameter);
    RdGeom_CircleBox(circle);
    return circle;
}

RdBox RdGeom_Extent(PiReader& r, const ObjectRef& ref) {
    if (Addr_Is(r.query, ADDR_T_CIRCLE, ref.object)) return RdGeom_Circle(r, ref).box;
    if (Addr_Is(r.query, ADDR_T_RECTANGLE, ref.object)) return RdGeom_Rectangle(r, ref).box;
    RdBox box = RD_EMPTY_BOX;
    int32_t status = PI_OK;
    IterNode* it = Addr_NewIterator(r.query, kSegmentKind, ref.object, ref.qualifier);
    for (ObjectRef* seg = Iter_NextVertex(r, it, &status); status == PI_OK && seg->object;
         seg = Iter_NextVertex(r, it, &status))
        RdGeom_UnionBox(box, RdGeom_Segment(r, *seg).box);
    Iter_Free(r, it, &status);
    return box;
}
