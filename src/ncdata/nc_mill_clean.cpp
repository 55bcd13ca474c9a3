// Mill path clean-up for a tool radius: collinear vertices and split arcs merged, small loops
// where a path crosses itself cut out, segments the tool cannot reach collapsed; and the
// conversion of offset engine lines into points.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "journal/undo_journal.h"
#include "model/geom_intersect.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/internal/nc_mpath.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_check.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "core/app_workspace.h"

using namespace ncpath;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int32_t kLoadCleanRadius = 12700; // 1 mil

GeomPoint gp(const MPt& p) { return {p.x, p.y}; }

double normAngle(double a)
{
    while (a < 0)
        a += 2 * kPi;
    while (a >= 2 * kPi)
        a -= 2 * kPi;
    return a;
}

// Keeps an arc's ends on one circle after an end moved: the centre slides along the bisector of
// the chord to the point nearest the old centre.
void fixArc(MPath& p, int i)
{
    int j = nextNonTab(p, i);
    if (j < 0 || !isArc(p[i].kind))
        return;
    DP a = dp(p[i]), b = dp(p[j]), c = centre(p[i]);
    if (std::fabs(dist(a, c) - dist(b, c)) < 2)
        return;
    DP m{(a.x + b.x) / 2, (a.y + b.y) / 2}, n{-(b.y - a.y), b.x - a.x};
    double l = std::hypot(n.x, n.y);
    if (l <= 0)
        return;
    n = {n.x / l, n.y / l};
    double t = (c.x - m.x) * n.x + (c.y - m.y) * n.y;
    p[i].cx = rnd(m.x + n.x * t), p[i].cy = rnd(m.y + n.y * t);
}

// Makes point i the opening plunge of its run.
void makePlunge(MPath& p, int i)
{
    if (isArc(p[i].kind)) {
        p[i].kind = kNcPlungeArc;
        fixArc(p, i);
    } else {
        p[i].kind = kNcPlunge;
    }
}

void erasePoint(MPath& p, int i) { p.erase(p.begin() + i); }

// ---- Simplify ----------------------------------------------------------------------------------

bool lineCollinear(const MPath& p, int q, int r, int s)
{
    if (isArc(p[q].kind) || isArc(p[r].kind) || p[r].kind != kNcPoint)
        return false;
    if (!Geom_PointOnSegment(p[r].x, p[r].y, p[q].x, p[q].y, p[s].x, p[s].y))
        return false;
    if (!Geom_ThreePointsInLine(gp(p[q]), gp(p[r]), gp(p[s]), 1270, 1.0001))
        return false;
    return dist(dp(p[q]), dp(p[r])) < dist(dp(p[q]), dp(p[s]));
}

bool arcsMerge(const MPath& p, int q, int r, int s)
{
    if (!isArc(p[q].kind) || p[r].kind != kNcArc)
        return false;
    if (std::abs(p[q].cx - p[r].cx) > 10 || std::abs(p[q].cy - p[r].cy) > 10 || p[q].cw != p[r].cw)
        return false;
    double total = sweep(dp(p[q]), dp(p[r]), centre(p[q]), p[q].cw) + sweep(dp(p[r]), dp(p[s]), centre(p[r]), p[r].cw);
    if (total * 180 / kPi >= 355)
        return false;
    int after = r + 1;
    return !(after < int(p.size()) && p[after].kind == kNcTab && p[after].x == p[r].x && p[after].y == p[r].y);
}

// ---- Narrow segments ---------------------------------------------------------------------------

// Direction of a unit vector, radians.
double dirOf(DP v) { return std::atan2(v.y, v.x); }

// The tool-side bisector at a vertex between the way out (`out`) and the way back (`back`).
DP bisector(DP out, double backAngle, bool hasBack, int side)
{
    double ao = dirOf(out);
    double angle = hasBack ? (side == 1 ? normAngle(backAngle - ao) : normAngle(ao - backAngle)) : kPi;
    double b = side == 1 ? ao + angle / 2 : ao - angle / 2;
    return {std::cos(b), std::sin(b)};
}

bool raysCross(DP a, DP da, DP b, DP db, double r)
{
    GeomPoint x;
    return Geom_IntersectSegments(rnd(a.x), rnd(a.y), rnd(a.x + da.x * r), rnd(a.y + da.y * r), rnd(b.x), rnd(b.y),
                                  rnd(b.x + db.x * r), rnd(b.y + db.y * r), 1, &x) != 0;
}

// Segment starts of the path in order.
std::vector<int> segStarts(const MPath& p)
{
    std::vector<int> s;
    for (int i = 0; i < int(p.size()); ++i)
        if (startsSegment(p, i))
            s.push_back(i);
    return s;
}

// Segment a (a start index) with its neighbours prev and next (-1 for none).
bool isNarrow(const MPath& p, int prev, int a, int next, double r, int side, double arcMargin)
{
    if (p[a].kind == kNcExtract)
        return false;
    int b = nextNonTab(p, a);
    if (b < 0)
        return false;
    if (isArc(p[a].kind)) {
        // The offset's own corner arcs have the radius itself: they are what the tool follows
        // round a convex corner, so only arcs tighter than the radius (beyond rounding) go.
        bool towards = side == 1 ? p[a].cw == 0 : p[a].cw != 0;
        return towards && radius(p[a]) < r + arcMargin;
    }
    DP A = dp(p[a]), B = dp(p[b]);
    if (dist(A, B) == 0)
        return true;
    DP out = tangentAt(p, a, false);
    double backA = 0, backB = 0;
    if (prev >= 0) {
        DP t = tangentAt(p, prev, true);
        backA = dirOf({-t.x, -t.y});
    }
    DP da = bisector(out, backA, prev >= 0, side);
    DP nextOut{1, 0};
    if (next >= 0)
        nextOut = tangentAt(p, next, false);
    backB = dirOf({-out.x, -out.y});
    DP db = next >= 0 ? bisector(nextOut, backB, true, side) : bisector({-out.x, -out.y}, 0, false, side == 1 ? 2 : 1);
    if (next < 0) {
        // No way on: the ray stands square to the segment on the tool side.
        db = side == 1 ? DP{-out.y, out.x} : DP{out.y, -out.x};
    }
    return raysCross(A, da, B, db, r);
}

// The piece of a segment's carrier 2r either side of a point on it, as a working path of one
// segment (so the crossing code can be reused).
MPath pieceAbout(const MPath& p, int seg, DP at, double len)
{
    MPath piece(2);
    if (isArc(p[seg].kind)) {
        DP c = centre(p[seg]);
        double r = radius(p[seg]);
        double a0 = std::atan2(at.y - c.y, at.x - c.x), da = r > 0 ? std::min(len / r, kPi * 0.99) : 0;
        piece[0].kind = kNcArc;
        piece[0].cx = p[seg].cx, piece[0].cy = p[seg].cy, piece[0].cw = 0;
        piece[0].x = rnd(c.x + r * std::cos(a0 - da)), piece[0].y = rnd(c.y + r * std::sin(a0 - da));
        piece[1].x = rnd(c.x + r * std::cos(a0 + da)), piece[1].y = rnd(c.y + r * std::sin(a0 + da));
    } else {
        DP t = tangentAt(p, seg, false);
        piece[0].x = rnd(at.x - t.x * len), piece[0].y = rnd(at.y - t.y * len);
        piece[1].x = rnd(at.x + t.x * len), piece[1].y = rnd(at.y + t.y * len);
    }
    piece[1].kind = kNcPoint;
    return piece;
}

// Collapses narrow segment a (prev before it, b its end, which starts the segment after it) into
// the corner where its neighbours meet, else into its middle. With `cornerOnly` a segment whose
// neighbours meet nowhere near it stays, and the answer is false.
bool collapse(MPath& p, int prev, int a, double r, bool cornerOnly = false)
{
    int b = nextNonTab(p, a);
    if (b < 0)
        return false;
    DP A = dp(p[a]), B = dp(p[b]);
    DP to{(A.x + B.x) / 2, (A.y + B.y) / 2};
    bool corner = false;
    if (prev >= 0 && startsSegment(p, b)) {
        MPath u = pieceAbout(p, prev, A, 2 * r), v = pieceAbout(p, b, B, 2 * r);
        MPath both = u;
        both.insert(both.end(), v.begin(), v.end());
        both[1].kind = kNcExtract; // keeps the two pieces apart in the one path
        DP x[2];
        Carrier cu = carrierOf(both, 0), cv = carrierOf(both, 2);
        int n;
        if (!cu.circle && !cv.circle)
            n = segmentCrossings(both, 0, 2, x);
        else
            n = carrierCrossings(cu, cv, x);
        if (n == 1)
            to = x[0];
        else if (n == 2)
            to = dist(x[0], A) <= dist(x[1], A) ? x[0] : x[1];
        corner = n > 0 && dist(to, A) <= 2 * r && dist(to, B) <= 2 * r;
    }
    if (cornerOnly && !corner)
        return false;
    p[b].x = rnd(to.x), p[b].y = rnd(to.y);
    erasePoint(p, a);
    // The segment before now ends at the moved point: an arc there keeps both ends on its circle.
    if (prev >= 0)
        fixArc(p, prev);
    return true;
}

bool threeDifferent(int a, int b, int c)
{
    return a >= 0 && b >= 0 && c >= 0 && a != b && b != c && a != c;
}

} // namespace

namespace ncpath {

MPath geomToPath(PEGeom g)
{
    MPath out;
    if (!g || Poly_IsList(g))
        return out;
    PESegScan scan = Poly_StartSegScan(g);
    cs_POINTREC s, e, c;
    int32_t r = 0, cw = 0, kind;
    bool first = true;
    DP lastEnd{0, 0};
    while ((kind = Poly_NextSegment(scan, &s, &e, &c, &r, &cw)) != 0) {
        if (kind != 1 && kind != 2)
            continue;
        MPt q;
        q.x = s.x, q.y = s.y;
        if (kind == 2) {
            q.kind = first ? kNcPlungeArc : kNcArc;
            q.cx = c.x, q.cy = c.y, q.cw = cw ? 1 : 0;
        } else {
            q.kind = first ? kNcPlunge : kNcPoint;
        }
        out.push_back(q);
        lastEnd = {double(e.x), double(e.y)};
        first = false;
    }
    Poly_CloseSegScan(scan);
    if (!out.empty()) {
        MPt ex;
        ex.kind = kNcExtract;
        ex.x = rnd(lastEnd.x), ex.y = rnd(lastEnd.y);
        out.push_back(ex);
    }
    return out;
}

void simplify(MPath& p)
{
    int q = firstNonTab(p);
    while (q >= 0) {
        int r = nextNonTab(p, q);
        if (r < 0)
            break;
        if (p[q].kind == kNcExtract) {
            // Runs are never joined: on to the next plunge.
            while (r >= 0 && !isPlunge(p[r].kind))
                r = nextNonTab(p, r);
            q = r;
            continue;
        }
        int s = nextNonTab(p, r);
        if (s >= 0 && p[r].kind != kNcExtract && (lineCollinear(p, q, r, s) || arcsMerge(p, q, r, s))) {
            erasePoint(p, r);
            continue;
        }
        q = r;
    }
}

// The path as an element's points, for the mill checks' crossing search; the points in path order.
NcElement* scratchOf(const MPath& p, std::vector<const NcPoint*>& points)
{
    NcElement* e = Nc_NewElement(kNcMillPath, 0, 0);
    points.clear();
    for (const MPt& q : p) {
        NcPoint* n = Nc_AddPoint(e, q.kind, q.x, q.y);
        n->cx = q.cx, n->cy = q.cy, n->clockwise = q.cw, n->tab = q.tab;
        points.push_back(n);
    }
    return e;
}

void removeSmallLoops(MPath& p, double r)
{
    if (r <= 0)
        return;
    NcElement* scratch = nullptr;
    std::vector<const NcPoint*> points;
    for (int R = firstNonTab(p); R >= 0 && startsSegment(p, R);) {
        // A start whose own segment is not short cuts out no loop, whatever crosses it.
        if (p[R].kind == kNcExtract || !(segLength(p, R) < r)) {
            R = nextNonTab(p, R);
            continue;
        }
        if (!scratch)
            scratch = scratchOf(p, points);
        const NcPoint* crossing = nullptr;
        GeomPoint X {};
        int found = -1;
        if (Nc_FindCrossing(scratch->points, points[size_t(R)], &crossing, &X))
            found = int(std::find(points.begin(), points.end(), crossing) - points.begin());
        // Every segment up to the crossing one short, and a loop never spans runs.
        bool allShort = found > R && found < int(p.size());
        for (int j = R; allShort && j >= 0 && j < found; j = nextNonTab(p, j))
            allShort = p[j].kind != kNcExtract && segLength(p, j) < r;
        if (!allShort) {
            R = nextNonTab(p, R);
            continue;
        }
        p[found].x = X.x, p[found].y = X.y;
        p.erase(p.begin() + R + 1, p.begin() + found);
        Nc_FreeElement(scratch);
        scratch = nullptr;
        // The same start is looked at again.
    }
    Nc_FreeElement(scratch);
}

void removeNarrow(MPath& p, double r, int closure, int side, double arcMargin)
{
    if (r <= 0)
        return;
    simplify(p);
    if (segStarts(p).size() < 2 || p.size() <= 2)
        return;
    if (closure == 1) {
        for (int guard = 0; guard < 1000; ++guard) {
            std::vector<int> s = segStarts(p);
            if (p.size() < 3 || s.size() < 3 || !threeDifferent(s.back(), s[0], s[1]))
                break;
            if (!isNarrow(p, s.back(), s[0], s[1], r, side, arcMargin))
                break;
            collapse(p, -1, s[0], r);
            makePlunge(p, firstNonTab(p));
        }
        for (int guard = 0; guard < 1000; ++guard) {
            std::vector<int> s = segStarts(p);
            if (p.size() < 3 || s.size() < 3)
                break;
            int n = int(s.size());
            if (!threeDifferent(s[n - 2], s[n - 1], s[0]) || !isNarrow(p, s[n - 2], s[n - 1], s[0], r, side, arcMargin))
                break;
            collapse(p, s[n - 2], s[n - 1], r);
        }
    }
    for (size_t k = 0;; ) {
        std::vector<int> s = segStarts(p);
        if (k >= s.size() || p.size() < 3)
            break;
        int a = s[k], prev = k > 0 ? s[k - 1] : -1, next = k + 1 < s.size() ? s[k + 1] : -1;
        if (prev >= 0 && p[prev].kind == kNcExtract)
            prev = -1;
        if (!isNarrow(p, prev, a, next, r, side, arcMargin)) {
            ++k;
            continue;
        }
        int b = nextNonTab(p, a);
        // An arc of the radius itself (within the margin) is narrow only by the margin: it goes
        // where its neighbours make a corner in its place, which a machine compensating the
        // corner rounds the same.
        if (isArc(p[a].kind) && radius(p[a]) >= r - std::fabs(arcMargin)) {
            const bool inside = !isPlunge(p[a].kind) && prev >= 0 && next >= 0 && p[b].kind != kNcExtract;
            if (!inside || !collapse(p, prev, a, r, true))
                ++k;
            continue;
        }
        if (isPlunge(p[a].kind)) {
            if (p[b].kind == kNcExtract) {
                ++k;
                continue; // a run of one segment stays
            }
            p[b].x = p[a].x, p[b].y = p[a].y;
            erasePoint(p, a);
            makePlunge(p, b - 1);
        } else if (next >= 0 && p[b].kind != kNcExtract) {
            if (!collapse(p, prev, a, r))
                ++k; // nothing moved: go on rather than try it again
        } else {
            // The last segment of a run: its start goes.
            erasePoint(p, a);
            if (prev >= 0)
                fixArc(p, prev);
        }
    }
}

} // namespace ncpath

// ---- The list operations -------------------------------------------------------------------

namespace {

// Replaces the list's points by the working copy's (through the layer's element list).
void replacePoints(Workspace* w, Layer* layer, SList* list, const MPath& p)
{
    clearList(w, layer ? layer->ncElements : nullptr, list);
    appendTo(w, list, p);
}

} // namespace

void NcEd_SimplifyPath(Workspace* w, SList* points)
{
    if (!points)
        return;
    MPath p = fromList(points);
    size_t before = p.size();
    simplify(p);
    if (p.size() != before)
        replacePoints(w, nullptr, points, p);
}

void NcEd_RemoveSmallLoops(Workspace* w, Layer* layer, SList* points, int32_t r)
{
    if (!points)
        return;
    MPath p = fromList(points);
    size_t before = p.size();
    removeSmallLoops(p, r);
    if (p.size() != before)
        replacePoints(w, layer, points, p);
}

void NcEd_RemoveNarrowFeatures(Workspace* w, Layer* layer, SList* points, int32_t r, int closure, int side)
{
    if (!points)
        return;
    MPath p = fromList(points);
    if (p.size() <= 2)
        return;
    MPath before = p;
    removeNarrow(p, r, closure, side);
    if (p.size() != before.size())
        replacePoints(w, layer, points, p);
}

void NcEd_CleanPath(Workspace* w, Layer* layer, SList* points, int32_t r)
{
    NcEd_SimplifyPath(w, points);
    NcEd_RemoveSmallLoops(w, layer, points, r);
}

void NcEd_CleanPathForSide(Workspace* w, Layer* layer, int32_t r, SList* points, int side, int closure)
{
    NcEd_RemoveSmallLoops(w, layer, points, r);
    NcEd_RemoveNarrowFeatures(w, layer, points, r, closure, side);
}

void NcEd_CleanCompensated(Workspace* w, Layer* layer, int32_t r, SList* comp, int elementSide, int closure)
{
    NcEd_CleanPathForSide(w, layer, r, comp, elementSide == 1 ? 2 : 1, closure);
}

void NcEd_CleanOutput(Workspace* w, Layer* layer, int32_t r, SList* out, int elementSide)
{
    NcEd_CleanPathForSide(w, layer, r, out, elementSide, 0);
}

void NcEd_CleanLayerMillPaths(Workspace* w, Layer* layer)
{
    for (NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next)
        if (e->type == kNcMillPath)
            NcEd_CleanPath(w, layer, e->points, NcEd_GetElementCompRadius(layer->ncTable, e));
}

void NcEd_CleanAllMillPaths(Workspace* w)
{
    for (Layer* layer = w && w->layers ? w->layers->head : nullptr; layer; layer = layer->next)
        for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
            if (e->type == kNcMillPath)
                NcEd_CleanPath(w, layer, e->points, kLoadCleanRadius);
}

bool NcEd_OffsetOutAndBack(Workspace* w, Layer* layer, NcElement* path, int32_t offset)
{
    if (!path || path->type != kNcMillPath || !Nc_GetElementFirstPoint(path))
        return false;
    PEGeom line = Nc_PointsToPELine(static_cast<NcPoint*>(path->points->head), static_cast<NcPoint*>(path->points->tail));
    if (!line)
        return false;
    PEGeom out = Poly_OffsetLineToLine(line, offset, 1);
    Poly_DeleteGeom(line);
    PEGeom back = out ? Poly_OffsetLineToLine(out, -offset, 1) : nullptr;
    Poly_DeleteGeom(out);
    if (!back)
        return false;
    SList* fresh = Node_NewList();
    bool ok = NcEd_PEGeomToPoints(w, fresh, back, std::abs(offset));
    Poly_DeleteGeom(back);
    if (ok) {
        MPath p = fromList(fresh);
        // The nominal list's own change is the caller's to journal.
        Nc_DeleteAllPoints(w, layer ? layer->ncElements : nullptr, path->points);
        for (const MPt& q : p) {
            NcPoint* n = Nc_InsertPointAfter(w, path->points, static_cast<NcPoint*>(path->points->tail), q.kind, q.x, q.y);
            if (n)
                n->cx = q.cx, n->cy = q.cy, n->clockwise = q.cw, n->tab = q.tab;
        }
    }
    clearList(w, nullptr, fresh);
    Node_FreeListHeader(fresh);
    return ok;
}

bool NcEd_TrimMillPathForTool(Workspace* w, Layer* layer, NcElement* path)
{
    if (!path || path->type != kNcMillPath || !path->values.compSide || !layer)
        return false;
    return NcEd_TrimMillPathByOffset(w, layer, path, NcEd_GetLayerCompOffset(w, layer, path));
}

bool NcEd_TrimMillPathByOffset(Workspace* w, Layer* layer, NcElement* path, int32_t d)
{
    if (!path || path->type != kNcMillPath || !path->values.compSide || !layer)
        return false;
    if (!NcEd_OffsetOutAndBack(w, layer, path, d))
        return false;
    NcEd_RoundPointList(w, path->points);
    int32_t r = std::abs(d);
    NcEd_RemoveSmallLoops(w, layer, path->points, r);
    NcEd_RemoveNarrowFeatures(w, layer, path->points, r, Nc_MillPathClosure(path, r), path->values.compSide);
    NcEd_RoundPointList(w, path->points);
    return true;
}
