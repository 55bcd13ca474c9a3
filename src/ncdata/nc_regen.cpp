// NC element regeneration and mill compensation: the compensated and output lists of mill paths,
// the generated points of the other element types, pilot holes.
#include "ncdata/nc_regen.h"

#include <cmath>
#include <cstdlib>

#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/machine_format.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/workspace.h"
#include "ncdata/internal/nc_mpath.h"
#include "ncdata/nc_circle_points.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_tool_table.h"
#include "platform/kyvexpe/poly_wrap.h"

using namespace ncpath;

namespace {

constexpr int32_t kMissingToolSize = 1270000; // 100 mil
constexpr int32_t kMissingTextToolSize = 635000; // 50 mil: a drilled text without its tool

// Keeps tag 0 pushed on the workspace's undo journal from construction to destruction, so every
// return path pops it. Copying is deleted because a copy's destructor would pop a tag it never
// pushed.
struct NoJournal {
    explicit NoJournal(Workspace* workspace) : w(workspace) { Undo_PushTag(w, 0); }
    ~NoJournal() { Undo_PopTag(w); }
    Workspace* w;
    NoJournal(const NoJournal&) = delete;
    NoJournal& operator=(const NoJournal&) = delete;
};

int32_t toolSizeOr(const NcToolTable* table, int32_t tool, int32_t missing)
{
    // The fallback applies only when the table is null or does not hold the tool; a tool that is
    // found with size 0 still gives 0.
    const NcTool* t = table ? NcTool_FindTool(table, tool) : nullptr;
    return t ? t->size : missing;
}

// The output resolution of the mill: a millimetre or a mil as the unit, and the decimals.
struct OutRes {
    double unit = 12700;
    double scale = 10;
};

OutRes outputResolution(const Workspace* w)
{
    OutRes r;
    const WsSettings* s = w ? w->settings : nullptr;
    // Without settings four decimals are assumed, so the scale becomes 10^(4-3) = 10, the same as
    // the OutRes default.
    int dec = s ? s->machineDecDigits[kMachineMill] : 4;
    if (s && s->machineUnit[kMachineMill] == 1) {
        r.unit = 500000;
        r.scale = std::pow(10.0, dec);
    } else {
        // The decimals count fractions of an inch while the unit here is a mil, a thousandth of
        // it, hence three fewer. Four decimals give tenths of a mil, a step of 12700 / 10 = 1270
        // units; two decimals give scale 0.1 and a step of ten mils.
        r.scale = std::pow(10.0, dec - 3);
    }
    return r;
}

double roundAway(double v) { return v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5); }

// With unit 12700 and scale 10, the value 2000 is 1.57 steps, rounds to 2 and comes back as 2540.
int32_t roundOut(const OutRes& r, int32_t v) { return rnd(roundAway(v / r.unit * r.scale) / r.scale * r.unit); }

// The output copy of a point: rounded, an arc's centre refitted through its rounded ends.
void roundPath(const OutRes& res, MPath& p, bool refitArcs)
{
    // The arc midpoints below must come from the unrounded path: by then p holds rounded ends
    // beside the old centres, which no longer describe one circle exactly.
    MPath before = p;
    for (MPt& q : p) {
        q.x = roundOut(res, q.x), q.y = roundOut(res, q.y);
    }
    if (!refitArcs)
        return;
    for (int i = 0; i < int(p.size()); ++i) {
        int j = nextNonTab(p, i);
        if (!isArc(p[i].kind) || j < 0)
            continue;
        DP mid = segMid(before, i), o;
        // Ends within 10 units of each other on both axes count as a full circle. Two coinciding
        // points and a third fix no circle, so such an arc keeps its centre and merely has it
        // rounded.
        bool full = std::abs(p[i].x - p[j].x) <= 10 && std::abs(p[i].y - p[j].y) <= 10;
        // A centre the rounded ends would move out of the coordinate range stays where it was.
        if (!full && circleThrough(dp(p[i]), mid, dp(p[j]), &o) && inRange(o))
            p[i].cx = rnd(o.x), p[i].cy = rnd(o.y);
        // A refitted centre is rounded as well, so its distances to the two ends may differ
        // slightly.
        p[i].cx = roundOut(res, p[i].cx), p[i].cy = roundOut(res, p[i].cy);
    }
}

// Rotates q about c by the angle that spans `length` of arc (counter-clockwise for positive).
DP rotateBy(DP q, DP c, double length)
{
    double r = dist(q, c);
    // A point on its own centre has no direction to turn, and the division below would blow up.
    if (r <= 1e-6)
        return q;
    double a = length / r;
    return {c.x + (q.x - c.x) * std::cos(a) - (q.y - c.y) * std::sin(a),
            c.y + (q.x - c.x) * std::sin(a) + (q.y - c.y) * std::cos(a)};
}

// Moves the start point of segment i by `by` along its segment backwards (positive: out before
// the start); the arc keeps its centre.
void moveStartBack(MPath& p, int i, double by)
{
    DP at = dp(p[i]), moved;
    // rotateBy turns counter-clockwise for a positive length. Going back along a clockwise arc is
    // such a turn, so it takes +by; a counter-clockwise arc takes -by.
    if (isArc(p[i].kind)) {
        // Backwards along the direction of travel.
        moved = rotateBy(at, centre(p[i]), p[i].cw ? by : -by);
    } else {
        DP t = tangentAt(p, i, false);
        moved = {at.x - t.x * by, at.y - t.y * by};
    }
    p[i].x = rnd(moved.x), p[i].y = rnd(moved.y);
}

// Moves the end of segment i (its end point e) forwards by `by` along the segment.
void moveEndForward(MPath& p, int i, int e, double by)
{
    DP at = dp(p[e]), moved;
    // The signs are the reverse of those in moveStartBack, because the end moves with the
    // direction of travel.
    if (isArc(p[i].kind)) {
        moved = rotateBy(at, centre(p[i]), p[i].cw ? -by : by);
    } else {
        DP t = tangentAt(p, i, true);
        moved = {at.x + t.x * by, at.y + t.y * by};
    }
    p[e].x = rnd(moved.x), p[e].y = rnd(moved.y);
}

// The meeting point of the first and the last segment for the joining of the ends.
bool endsMeet(const MPath& p, int first, int last, int lastEnd, DP* at)
{
    Carrier u = carrierOf(p, first), v = carrierOf(p, last);
    DP pts[2];
    int n = carrierCrossings(u, v, pts);
    DP a = dp(p[first]), b = dp(p[lastEnd]);
    // Parallel lines or circles that do not touch have no crossing. One such case is still
    // accepted: both segments lie on practically the same circle (centres within 10 units per
    // axis, radii less than 1270 units apart), and the start point itself then serves as the
    // meeting point.
    if (n == 0) {
        if (u.circle && v.circle && std::fabs(u.c.x - v.c.x) <= 10 && std::fabs(u.c.y - v.c.y) <= 10 &&
            std::fabs(u.r - v.r) < 1270) {
            *at = a;
            return true;
        }
        return false;
    }
    // Of two crossings the one with the smaller summed distance to both ends wins. For ends (0,0)
    // and (10,0) and crossings (5,5) and (5,-40) the sums are about 14.1 and 80.6, so (5,5) is
    // taken.
    auto cost = [&](DP q) { return dist(q, a) + dist(q, b); };
    *at = n == 2 && cost(pts[1]) < cost(pts[0]) ? pts[1] : pts[0];
    return true;
}

// The closure kind decides which end may move: 1 brings both ends to one common point, 2 moves
// only the start, 3 only the end, 0 neither. The meeting point comes from the carriers of the
// first and last segments; where they do not meet, the ends slide along their own segments
// instead. At least two points that are not TABs are needed.
void joinEnds(MPath& p, int closure, int32_t offset)
{
    int first = firstNonTab(p), lastEnd = lastNonTab(p);
    if (first < 0 || lastEnd <= first || closure == 0)
        return;
    int last = prevNonTab(p, lastEnd);
    if (last < 0)
        return;
    DP at;
    if (closure == 1) {
        if (p[first].x == p[lastEnd].x && p[first].y == p[lastEnd].y)
            return;
        if (endsMeet(p, first, last, lastEnd, &at)) {
            p[first].x = p[lastEnd].x = rnd(at.x);
            p[first].y = p[lastEnd].y = rnd(at.y);
        } else {
            moveStartBack(p, first, offset);
            moveEndForward(p, last, lastEnd, offset);
        }
    } else if (closure == 2) {
        if (endsMeet(p, first, last, lastEnd, &at))
            p[first].x = rnd(at.x), p[first].y = rnd(at.y);
        else
            moveStartBack(p, first, offset);
    } else if (closure == 3) {
        if (endsMeet(p, first, last, lastEnd, &at))
            p[lastEnd].x = rnd(at.x), p[lastEnd].y = rnd(at.y);
        else
            moveEndForward(p, last, lastEnd, offset);
    }
}

// The nominal list as the compensated list without compensation: a plunge first, an extract
// last, and an arc split at every second of two TABs in a row on it.
MPath plainCopy(const MPath& nominal)
{
    MPath p = nominal;
    if (p.empty())
        return p;
    MPt& f = p.front();
    if (f.kind == kNcArc)
        f.kind = kNcPlungeArc;
    else if (f.kind == kNcTab) {
        // The position is copied before the insert, which leaves f dangling; the reference to the
        // last point is taken only after it.
        MPt plunge;
        plunge.kind = kNcPlunge;
        plunge.x = f.x, plunge.y = f.y;
        p.insert(p.begin(), plunge);
    } else if (!isPlunge(f.kind))
        f.kind = kNcPlunge;
    MPt& l = p.back();
    // No segment starts at the last point, so arc data there would have no end to run to; the
    // extract keeps only the position.
    if (l.kind == kNcArc || l.kind == kNcTab) {
        MPt ex;
        ex.kind = kNcExtract;
        ex.x = l.x, ex.y = l.y;
        p.back() = ex;
    } else {
        l.kind = kNcExtract;
        l.cx = l.cy = 0, l.cw = 0;
    }
    // Three TABs in a row on an arc, T1 T2 T3, become T1 A T2 A T3, each A carrying the centre and
    // direction of the arc it continues. The extra step after the insert lands on the TAB just
    // handled, so the next pass compares it with its follower and does not split the same place
    // twice.
    for (int i = 1; i < int(p.size()); ++i) {
        if (p[i].kind != kNcTab || p[i - 1].kind != kNcTab)
            continue;
        int s = prevNonTab(p, i);
        if (s < 0 || !isArc(p[s].kind))
            continue;
        MPt a;
        a.kind = kNcArc;
        a.x = p[i].x, a.y = p[i].y, a.cx = p[s].cx, a.cy = p[s].cy, a.cw = p[s].cw;
        p.insert(p.begin() + i, a);
        ++i;
    }
    return p;
}

// The engine line of a working path from its first to its last point.
PEGeom pathLine(const MPath& p)
{
    PEGeom line = KyvexPE_NewPELine();
    for (int i = 0; i < int(p.size()); ++i) {
        const MPt& q = p[i];
        if (isTab(q.kind))
            continue;
        // A TAB lies on a segment without dividing it, so an arc ends at the next point that is
        // not a TAB.
        int j = nextNonTab(p, i);
        int32_t ok;
        if (isArc(q.kind) && j >= 0) {
            int32_t r = rnd(radius(q));
            ok = Poly_AddVtx(line, q.x, q.y) == kPolyOk &&
                         Poly_AddArcToLine(line, q.cx, q.cy, r, q.x, q.y, p[j].x, p[j].y, q.cw) == kPolyOk
                     ? 1
                     : 0;
        } else if (q.kind <= kNcPlungeArc && q.kind != kNcHit) {
            ok = Poly_AddVtx(line, q.x, q.y) == kPolyOk ? 1 : 0;
        } else {
            continue;
        }
        // One refused vertex or arc discards the whole line, so callers get the complete path or
        // null, not a shortened one.
        if (!ok) {
            Poly_DeleteGeom(line);
            return nullptr;
        }
    }
    return line;
}

// The one geometry of an offset result; null for none or several (the result is freed then).
PEGeom acceptOne(PEGeom g)
{
    if (!g || !Poly_IsList(g))
        return g;
    if (Poly_GetListSize(g) != 1) {
        Poly_DeleteGeom(g);
        return nullptr;
    }
    PEGeom only = Poly_FirstGeom(g);
    // The member leaves the list before the list is deleted, so it outlives the list and passes to
    // the caller.
    Poly_RemoveGeom(g, only);
    Poly_DeleteGeom(g);
    return only;
}

// The offset of a working path as a tidied working path; empty on failure.
MPath offsetPath(const MPath& p, int32_t offset, int32_t r)
{
    // The path goes through the engine and back: points to line, line to offset geometry, geometry
    // to points. Both engine objects are deleted here, so the returned path holds nothing the
    // caller must free.
    PEGeom line = pathLine(p);
    if (!line)
        return {};
    PEGeom g = acceptOne(Poly_MillOffsetLine(line, offset, 1));
    Poly_DeleteGeom(line);
    MPath out = geomToPath(g);
    Poly_DeleteGeom(g);
    tidyOffset(out, r);
    return out;
}

// The shared core of NcEd_CompensateMillPath and NcEd_RegenerateMillPath. The ends are joined
// first, so that TABs are transferred onto the path in its joined form, and loops and narrow spots
// go last. When it returns false, comp has been overwritten with an empty path.
bool compensate(Workspace* w, const MPath& nominal, int closure, int32_t offset, MPath& comp)
{
    int32_t r = std::abs(offset);
    comp = offsetPath(nominal, offset, r);
    if (comp.empty())
        return false;
    joinEnds(comp, closure, offset);
    transferTabs(nominal, comp, 2.0 * r, MillTab_List(w));
    removeSmallLoops(comp, r);
    // The side is the one on which the nominal edge lies as seen from the compensated path: a
    // positive offset moves the path left, which leaves the edge on its right, side 2.
    removeNarrow(comp, r, closure, offset > 0 ? 2 : 1);
    return true;
}

void linkPilots(Workspace* w, SList* elements, const std::vector<NcPoint*>& points, int32_t tool, int32_t key,
                int panel)
{
    NcElement* drill = nullptr;
    for (NcPoint* p : points) {
        if (!Nc_IsPlungePoint(p))
            continue;
        // The drill path is looked up at the first plunge, so a list without plunges does not add
        // an empty drill path to the elements.
        if (!drill) {
            NcElementKey k{kNcUnplatedDrill, tool, 0, 0, 0, key, panel};
            drill = Nc_FindOrAddElement(w, elements, k);
            if (!drill)
                return;
        }
        Nc_AppendLinkedPoint(w, drill->points, kNcPairA, p);
    }
}

// The vector only borrows the points, which stay owned by the list; a null list gives an empty
// vector.
std::vector<NcPoint*> listPoints(SList* list)
{
    std::vector<NcPoint*> v;
    for (NcPoint* p = list ? static_cast<NcPoint*>(list->head) : nullptr; p; p = p->next)
        v.push_back(p);
    return v;
}

SList* ensureList(SList** slot)
{
    if (!*slot)
        *slot = Node_NewList();
    return *slot;
}

// Types without a case of their own have nothing to rebuild here and count as successful. Drilled
// text looks its tool up again because its fallback size differs from that of the other types.
bool regenerateBody(Workspace* w, NcToolTable* table, SList* elements, NcElement* e)
{
    int32_t size = toolSizeOr(table, e->tool, kMissingToolSize);
    switch (e->type) {
    case kNcMillPath:
        return NcEd_RegenerateMillPath(w, table, elements, e);
    case kNcDrilledText:
        return Nc_Services().drilledTextHits(w, e, toolSizeOr(table, e->tool, kMissingTextToolSize));
    case kNcMillSlot:
    case kNcDrillSlot:
    case kNcMillCircle:
    case kNcDrillCircle: {
        bool ok = NcEd_RegenerateCircleOrSlot(w, e, size);
        // Pilot holes are linked to plunges among the generated points, so they come only after a
        // successful rebuild. Drill slots and drill circles get none. The step value doubles as
        // the order key of the drill path.
        if (ok && e->values.pilot && (e->type == kNcMillSlot || e->type == kNcMillCircle)) {
            NoJournal quiet(w);
            NcEd_AddPilotHoles(w, elements, e->points, e->values.pilotTool, e->values.step, e->panel);
        }
        return ok;
    }
    default:
        return true;
    }
}

// Runs `f` on every layer that holds NC data, all of them whatever one answers; true when all did.
bool everyNcLayer(Workspace* w, bool (*f)(Workspace*, Layer*))
{
    bool all = true;
    for (Layer* layer = w && w->layers ? w->layers->head : nullptr; layer; layer = layer->next)
        if (layer->ncElements)
            all = f(w, layer) && all;
    return all;
}

} // namespace

// A valid index wins even when the tool itself is missing; an index outside 1 to 99 falls back to
// the tool's id, and an id outside that range to the tool's size. With the compensation table on,
// index 0 and tool id 5 give comp[5] / 2. With it off, a tool of size 635000 gives 317500.
int32_t NcEd_GetCompRadius(const NcToolTable* table, int32_t tool, int32_t index)
{
    if (!table)
        return 0;
    const NcTool* t = NcTool_FindTool(table, tool);
    if (table->useComp && index >= 1 && index <= 99)
        return table->comp[index] / 2;
    if (table->useComp && t && t->id >= 1 && t->id <= 99)
        return table->comp[t->id] / 2;
    return t ? t->size / 2 : 0;
}

int32_t NcEd_GetElementCompRadius(const NcToolTable* table, const NcElement* e)
{
    return e ? NcEd_GetCompRadius(table, e->tool, e->values.compIndex) : 0;
}

int32_t NcEd_GetSidedCompRadius(const NcToolTable* table, int32_t tool, int32_t index, int32_t side)
{
    int32_t r = NcEd_GetCompRadius(table, tool, index);
    return side == 1 ? r : side == 2 ? -r : 0;
}

int32_t NcEd_GetCompOffset(Workspace*, const NcToolTable* table, const NcElement* e)
{
    return e ? NcEd_GetSidedCompRadius(table, e->tool, e->values.compIndex, e->values.compSide) : 0;
}

int32_t NcEd_GetLayerCompOffset(Workspace* w, const Layer* layer, const NcElement* e)
{
    return NcEd_GetCompOffset(w, layer ? layer->ncTable : nullptr, e);
}

PEGeom Nc_PointsToPELine(const NcPoint* first, const NcPoint* last)
{
    if (!first)
        return nullptr;
    MPath p;
    // The last point is included. If it is null or not reached from the first, the walk runs to
    // the end of the list.
    for (const NcPoint* q = first; q; q = q->next) {
        MPt m;
        m.kind = q->kind;
        GeomPoint at = Nc_GetPointPos(q);
        m.x = at.x, m.y = at.y, m.cx = q->cx, m.cy = q->cy, m.cw = q->clockwise;
        p.push_back(m);
        if (q == last)
            break;
    }
    // Only the arc of a point whose end is in the range counts as an arc.
    if (!p.empty() && isArc(p.back().kind) && nextNonTab(p, int(p.size()) - 1) < 0)
        p.back().kind = kNcPoint;
    return pathLine(p);
}

bool NcEd_PEGeomToPoints(Workspace* w, SList* points, PEGeom geom, int32_t r)
{
    if (!points || !geom)
        return false;
    // The geometry stays the caller's: unlike acceptOne, this only looks at the single member and
    // neither detaches nor deletes anything. The new points are appended after whatever the list
    // already holds.
    PEGeom g = geom;
    if (Poly_IsList(g)) {
        if (Poly_GetListSize(g) != 1)
            return false;
        g = Poly_FirstGeom(g);
    }
    MPath p = geomToPath(g);
    if (p.empty())
        return false;
    tidyOffset(p, r);
    return appendTo(w, points, p).size() == p.size();
}

// Gives the offset list alone. TABs are carried over but not cut, and neither pilot holes nor the
// output list are made; NcEd_RegenerateMillPath does those on top.
bool NcEd_CompensateMillPath(Workspace* w, NcElement* path, SList* comp, int32_t offset)
{
    if (!path || path->type != kNcMillPath || !comp)
        return false;
    clearDerived(w, nullptr, comp);
    MPath nominal = fromList(path->points), out;
    if (nominal.empty())
        return false;
    int closure = Nc_MillPathClosure(path, std::abs(offset));
    if (!compensate(w, nominal, closure, offset, out))
        return false;
    return appendTo(w, comp, out).size() == out.size();
}

void NcEd_BuildOutputList(Workspace* w, NcElement* path, int32_t offset)
{
    if (!path || path->type != kNcMillPath)
        return;
    SList* out = ensureList(&path->outPoints);
    clearDerived(w, nullptr, out);
    MPath comp = fromList(path->compPoints), result;
    OutRes res = outputResolution(w);
    if (offset == 0) {
        // Without compensation the tool-centre path is the output, so the whole compensated list
        // is copied, TABs included, and rounded.
        result = comp;
        roundPath(res, result, true);
    } else {
        int32_t r = std::abs(offset);
        // Each run from a plunge to its extract is offset back separately, because the cut tabs
        // leave gaps between runs and pathLine would bridge them into one line. A run without an
        // extract reaches to the end of the list.
        for (int i = 0; i < int(comp.size()); ++i) {
            if (!isPlunge(comp[i].kind))
                continue;
            int e = i;
            while (e < int(comp.size()) && comp[e].kind != kNcExtract)
                ++e;
            MPath run(comp.begin() + i, comp.begin() + std::min<int>(e + 1, int(comp.size())));
            i = e;
            // Tab copies are drilled, not milled.
            std::erase_if(run, [](const MPt& q) { return isTab(q.kind); });
            roundPath(res, run, true);
            // The rounding before and after works on copies, so the compensated list keeps its
            // full precision. If a run cannot be offset, the empty result adds nothing to the
            // output.
            MPath back = offsetPath(run, -offset, r);
            roundPath(res, back, true);
            result.insert(result.end(), back.begin(), back.end());
        }
        // The nominal TABs ride after the extracts, in order.
        int at = 0;
        // With runs P E P E and TABs a and b the result is P E a P E b. The step of two passes the
        // extract and the TAB just placed, so the next TAB looks for a later extract; the walk
        // stops when no extract is left.
        for (const MPt& t : fromList(path->points)) {
            if (t.kind != kNcTab)
                continue;
            while (at < int(result.size()) && result[at].kind != kNcExtract)
                ++at;
            if (at >= int(result.size()))
                break;
            result.insert(result.begin() + at + 1, t);
            at += 2;
        }
    }
    appendTo(w, out, result);
}

int32_t NcEd_OutputStep(const Workspace* w)
{
    const OutRes res = outputResolution(w);
    // Rounding up keeps the step whole and at least as large as the true resolution: six decimals
    // in inches give 12.7 units, reported as 13.
    return static_cast<int32_t>(std::ceil(res.unit / res.scale));
}

int32_t NcEd_RoundToOutput(const Workspace* w, int32_t value) { return roundOut(outputResolution(w), value); }

void NcEd_RoundPointList(Workspace* w, SList* points)
{
    OutRes res = outputResolution(w);
    for (NcPoint* p = points ? static_cast<NcPoint*>(points->head) : nullptr; p; p = p->next)
        p->x = roundOut(res, p->x), p->y = roundOut(res, p->y);
    // A second pass is needed because an arc is re-checked through both its ends; within a single
    // pass its end point would still be unrounded.
    for (NcPoint* p = points ? static_cast<NcPoint*>(points->head) : nullptr; p; p = p->next)
        if (Nc_IsArcPoint(p)) {
            NcPoint* end = Nc_GetNextNonTabPoint(p);
            if (end)
                Nc_FixArcAfter(points, end);
        }
}

void NcEd_RoundElementNominals(Workspace* w, SList* elements)
{
    for (NcElement* e = Nc_FirstElement(elements); e; e = e->next)
        if (e->type == kNcMillPath)
            NcEd_RoundPointList(w, e->points);
}

// For a mill path only the compensated list is emptied; the output list stays until the next
// rebuild. Types not named here are left alone, as are the nominal points that define a mill path.
void NcEd_ClearDerived(Workspace* w, SList* elements, NcElement* e)
{
    if (!e)
        return;
    if (e->type == kNcMillPath)
        clearDerived(w, elements, e->compPoints);
    else if (e->type == kNcMillSlot || e->type == kNcMillCircle)
        clearDerived(w, elements, e->points);
}

void NcEd_ClearLayerDerived(Workspace* w, Layer* layer, NcElement* e)
{
    NcEd_ClearDerived(w, layer ? layer->ncElements : nullptr, e);
}

// True means only that both lists were there: a list without plunges also succeeds, with no hole
// added. Mill paths, mill slots and mill circles all come through here.
bool NcEd_AddPilotHoles(Workspace* w, SList* elements, SList* points, int32_t pilotTool, int32_t orderKey, int panel)
{
    if (!elements || !points)
        return false;
    linkPilots(w, elements, listPoints(points), pilotTool, orderKey, panel);
    return true;
}

// Rebuilds in a fixed order: empty both derived lists, offset or copy the nominal list, cut the
// tabs, add pilot holes, then derive the output list from the cut result. With an empty nominal
// list both lists stay empty and the answer is false.
bool NcEd_RegenerateMillPath(Workspace* w, NcToolTable* table, SList* elements, NcElement* path)
{
    if (!w || !path || path->type != kNcMillPath)
        return false;
    NoJournal quiet(w);
    SList* comp = ensureList(&path->compPoints);
    clearDerived(w, elements, comp);
    clearDerived(w, elements, ensureList(&path->outPoints));
    bool ok = false;
    int32_t offset = NcEd_GetCompOffset(w, table, path);
    MPath nominal = fromList(path->points);
    if (!nominal.empty()) {
        MPath built;
        if (offset != 0) {
            ok = compensate(w, nominal, Nc_MillPathClosure(path, std::abs(offset)), offset, built);
        } else {
            built = plainCopy(nominal);
            ok = true;
        }
        if (ok)
            ok = appendTo(w, comp, built).size() == built.size();
        if (ok) {
            // Tabs are cut before the pilot holes are linked, so a plunge that the cutting adds
            // gets its hole as well.
            MillTab_CutTabs(w, table, elements, comp, path->tool, 1, path->panel);
            if (path->values.pilot)
                NcEd_AddPilotHoles(w, elements, comp, path->values.pilotTool, path->values.step, path->panel);
        }
        // Runs after a failed offset too: the compensated list is empty then, and so is the
        // output.
        NcEd_BuildOutputList(w, path, offset);
        MPath out = fromList(path->outPoints);
        if (!out.empty()) {
            removeSmallLoops(out, std::abs(offset));
            // Where the tool cannot reach into a corner the offset back leaves an arc of the
            // tool's radius (a rounding off it once rounded to the machine's step): the machine
            // compensating the corner rounds it itself, so the written path keeps the corner.
            removeNarrow(out, std::abs(offset), 0, path->values.compSide == 1 ? 1 : 2, 2.0 * NcEd_OutputStep(w));
            clearDerived(w, elements, path->outPoints);
            appendTo(w, path->outPoints, out);
        }
    }
    // Cleared after a failure as well, so NcEd_RegenerateStale does not retry the path until
    // something marks it again.
    path->regenerate = 0;
    return ok;
}

bool NcEd_RegenerateLayerMillPath(Workspace* w, Layer* layer, NcElement* path)
{
    return layer && NcEd_RegenerateMillPath(w, layer->ncTable, layer->ncElements, path);
}

bool NcEd_RegenerateElement(Workspace* w, NcToolTable* table, SList* elements, NcElement* e)
{
    if (!w || !elements || !e)
        return false;
    bool ok = regenerateBody(w, table, elements, e);
    e->regenerate = 0;
    return ok;
}

bool Nc_RegenerateLayerElement(Workspace* w, Layer* layer, NcElement* e)
{
    return layer && NcEd_RegenerateElement(w, layer->ncTable, layer->ncElements, e);
}

bool NcEd_RegenerateElementList(Workspace* w, NcToolTable* table, SList* elements)
{
    if (!w || !elements)
        return false;
    // The rebuild stands to the left of the && below, so an earlier failure does not short-circuit
    // the remaining elements.
    bool all = true;
    // Pilot holes and perforations append drill paths while the walk runs: they need nothing.
    for (NcElement* e = Nc_FirstElement(elements); e; e = e->next)
        all = NcEd_RegenerateElement(w, table, elements, e) && all;
    return all;
}

bool NcEd_RegenerateLayer(Workspace* w, Layer* layer)
{
    return layer && NcEd_RegenerateElementList(w, layer->ncTable, layer->ncElements);
}

bool NcEd_RegenerateAllLayers(Workspace* w)
{
    return everyNcLayer(w, NcEd_RegenerateLayer);
}

bool NcEd_RegenerateStaleInLayer(Workspace* w, Layer* layer)
{
    if (!w || !layer)
        return false;
    bool all = true;
    bool shown = layer->state != kLayerHidden;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        if (!e->regenerate)
            continue;
        // Erasing needs the geometry that is still on the screen, so it must come before the
        // rebuild replaces it. The drawing afterwards happens even when the rebuild failed.
        if (shown)
            Nc_Services().drawElement(w, layer, e, 0);
        all = Nc_RegenerateLayerElement(w, layer, e) && all;
        if (shown)
            Nc_Services().drawElement(w, layer, e, 1);
    }
    return all;
}

bool NcEd_RegenerateStale(Workspace* w)
{
    return everyNcLayer(w, NcEd_RegenerateStaleInLayer);
}
