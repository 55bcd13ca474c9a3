// The pair rules: which measure two shapes get, their net test, and what a violation names.
#include <algorithm>
#include <utility>

#include "picking/meas_clear.h"
#include "drc/drc_check.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/list.h"
#include "model/vertex.h"

DrcPrepared::~DrcPrepared() { Meas_FreePrepared(shape); }

Item* Drc_MakeSegmentItem(const Item* line)
{
    if (!line || (line->kind & kItemKindMask) != kItemLine)
        return nullptr;
    DrawAttr attr{};
    Item_DrawAttrOf(&attr, line);
    SList* v = Node_NewList();
    Vtx_Append(v, 0, 0, 0);
    Vtx_Append(v, 1, 0, 0);
    return Item_NewLine(v, &attr);
}

void Drc_SetSegment(Item* scratch, GeomPoint a, GeomPoint b)
{
    SList* v = Item_GetVertices(scratch);
    Vtx_SetPoint(Vtx_First(v), a.x, a.y);
    Vtx_SetPoint(Vtx_Last(v), b.x, b.y);
    Item_SetVertices(scratch, v);
}

int Drc_ShapeClass(const DrcShape& s)
{
    if (!s.item)
        return s.selKind == 2 || s.selKind == 3 || s.selKind == 6 || s.selKind == 7 ? 0 : -1;
    switch (s.item->kind & kItemKindMask) {
    case kItemLine: return 1;
    case kItemPolygon: return 2;
    case kItemCircle: return 3;
    case kItemArc: return 4;
    case kItemText: return 5;
    default: return -1;
    }
}

namespace {

bool describe(Workspace* w, const DrcShape& s, MeasDesc* d)
{
    if (s.item) {
        if (!Meas_DescribeItem(w, s.item, d) || d->cls == kMeasNone)
            return false;
        if (DrcPrepared* p = s.prepared.get()) {
            // A polygon measured once is walked as it is; from its second measure on it is
            // prepared, so a pour costs its pieces once instead of once a pad.
            if (++p->measures == 2)
                p->shape = Meas_Prepare(*d);
            d->prepared = p->shape;
        }
        return true;
    }
    if (s.hole) {
        *d = Meas_FlashDesc(s.at, s.holeSize);
        return true;
    }
    *d = Meas_ApertureFlashDesc(w, s.at, s.aperture);
    return d->cls != kMeasNone;
}

} // namespace

int32_t Drc_MeasureShapes(Workspace* w, const DrcShape& a, const DrcShape& b, GeomPoint* p1, GeomPoint* p2)
{
    MeasDesc da{}, db{};
    if (!describe(w, a, &da) || !describe(w, b, &db))
        return kMeasFar;
    const int64_t cx = (int64_t{std::max(a.box.xmin, b.box.xmin)} + std::min(a.box.xmax, b.box.xmax)) / 2;
    const int64_t cy = (int64_t{std::max(a.box.ymin, b.box.ymin)} + std::min(a.box.ymax, b.box.ymax)) / 2;
    *p1 = *p2 = GeomPoint{static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
    return Meas_Clearance(&da, &db, p1, p2);
}

namespace {

constexpr int kPad = 0, kLine = 1, kPolygon = 2, kText = 5;

// Which of two classes is the rule's first object: NC hits, pads, circles, arcs, lines, texts,
// polygons.
int rank(int cls)
{
    static const int kRank[] = {1, 4, 6, 2, 3, 5, 0};
    return kRank[cls];
}

struct Pair {
    Workspace* w;
    int32_t kind, pass, l1, l2, rule;
};

int32_t measure(Workspace* w, const DrcShape& a, const DrcShape& b, GeomPoint* p1, GeomPoint* p2)
{
    return Drc_MeasureShapes(w, a, b, p1, p2);
}

// The comparison rule of every pair: a violation when the measured gap is below the rule; a gap
// equal to the rule passes. Gaps are the exact distance truncated to whole units, so a true gap
// at the rule is never read as one unit below it, and one a unit short never as at it.
bool judge(const Pair& p, const DrcShape& a, const DrcShape& b)
{
    GeomPoint p1{}, p2{};
    const int32_t d = measure(p.w, a, b, &p1, &p2);
    if (d >= p.rule)
        return false;
    Drc_RecordViolation(p.w, p.kind, p.pass, p.l1, p.l2, p.rule, d, p1, p2, &a, &b);
    return true;
}

bool nonConductor(const DrcShape& s) { return s.item && s.item->function == kItemNonConductor; }

// Two shapes without nets that touch are one piece of copper, unless one of them carries no
// signal (a text on a conductor is not part of it: touching it is a fault).
bool mayJoin(const DrcShape& a, const DrcShape& b)
{
    return !a.net && !b.net && !nonConductor(a) && !nonConductor(b);
}

// A LINE's segments in turn as a scratch item; f(segment shape) answers whether to stop.
template <class F>
bool eachSegment(Workspace* w, const DrcShape& line, F f)
{
    Item* scratch = Drc_MakeSegmentItem(line.item);
    if (!scratch)
        return false;
    bool found = false;
    const SList* v = Item_GetVertices(line.item);
    for (const Vertex* a = Vtx_First(v); a; a = Vtx_Next(a)) {
        const Vertex* b = Vtx_Next(a);
        if (!b)
            break;
        Drc_SetSegment(scratch, Vtx_GetPoint(a), Vtx_GetPoint(b));
        DrcShape seg = line;
        seg.item = scratch;
        Item_Extents(&seg.box, w, scratch);
        found = f(seg) || found;
    }
    Item_Free(scratch);
    return found;
}

// One violation per segment closer than the rule; a pad and a line that both have no net and
// touch are taken as connected. The segment is the violation's first object.
bool padLine(const Pair& p, const DrcShape& pad, const DrcShape& line)
{
    if (!Drc_NetsMayConflict(pad.net, line.net))
        return false;
    const Box reach = Geom_BoxGrown(pad.box, p.rule);
    const Pair swapped{p.w, p.kind, p.pass, p.l2, p.l1, p.rule};
    return eachSegment(p.w, line, [&](const DrcShape& seg) {
        if (!Geom_BoxesOverlap(reach, seg.box))
            return false;
        GeomPoint p1{}, p2{};
        const int32_t d = measure(p.w, seg, pad, &p1, &p2);
        if (d >= p.rule || (d <= 0 && mayJoin(pad, line)))
            return false;
        Drc_RecordViolation(p.w, p.kind, p.pass, swapped.l1, swapped.l2, p.rule, d, p1, p2, &seg, &pad);
        return true;
    });
}

bool lineLine(const Pair& p, const DrcShape& a, const DrcShape& b)
{
    if (!Drc_NetsMayConflict(a.net, b.net))
        return false;
    GeomPoint q1{}, q2{};
    if (mayJoin(a, b) && measure(p.w, a, b, &q1, &q2) <= 0)
        return false;
    return eachSegment(p.w, a, [&](const DrcShape& s1) {
        const Box reach = Geom_BoxGrown(s1.box, p.rule);
        if (!Geom_BoxesOverlap(reach, b.box))
            return false;
        return eachSegment(p.w, b, [&](const DrcShape& s2) {
            return Geom_BoxesOverlap(reach, s2.box) && judge(p, s1, s2);
        });
    });
}

bool linePolygon(const Pair& p, const DrcShape& line, const DrcShape& polygon)
{
    if (!Drc_NetsDiffer(line.net, polygon.net))
        return false;
    GeomPoint q1{}, q2{};
    if (measure(p.w, line, polygon, &q1, &q2) >= p.rule)
        return false;
    const Box reach = Geom_BoxGrown(polygon.box, p.rule);
    return eachSegment(p.w, line, [&](const DrcShape& seg) {
        return Geom_BoxesOverlap(reach, seg.box) && judge(p, seg, polygon);
    });
}

} // namespace

bool Drc_CheckPair(Workspace* w, int32_t checkKind, int32_t passId, int32_t layer1, int32_t layer2, int32_t rule,
                   const DrcShape& a, const DrcShape& b)
{
    int ca = Drc_ShapeClass(a), cb = Drc_ShapeClass(b);
    // Copper that carries no signal is never measured against other such copper: the strokes of
    // one text are one piece, and a gap or a touch between two texts joins or parts no nets.
    if (ca < 0 || cb < 0 || (nonConductor(a) && nonConductor(b)))
        return false;
    const DrcShape* first = &a;
    const DrcShape* second = &b;
    Pair p{w, checkKind, passId, layer1, layer2, rule};
    if (rank(cb) < rank(ca)) {
        std::swap(first, second);
        std::swap(ca, cb);
        std::swap(p.l1, p.l2);
    }
    if (ca == kPad && cb == kLine)
        return padLine(p, *first, *second);
    if (ca == kLine && cb == kLine)
        return lineLine(p, *first, *second);
    if (ca == kLine && cb == kPolygon)
        return linePolygon(p, *first, *second);
    if (ca == kLine && cb == kText)
        return false;
    return Drc_NetsDiffer(first->net, second->net) && judge(p, *first, *second);
}
