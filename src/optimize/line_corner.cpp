// Chamfer and fillet of line corners: the qualification, the cut points, the fillet's centre and
// arc, and the replacement of the line by its new items.
#include "optimize/line_corner.h"

#include <algorithm>
#include <cmath>

#include "core/ws_settings.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net.h"
#include "model/vertex.h"

namespace {

// Turns marked corners of a polyline into straight cuts or tangent arcs. A corner's set-back is
// computed from its angle and the lengths of its two segments, and the same test serves the query
// for one vertex and the change itself. The change works on a copy of the vertices: it finds the
// cut points of each qualifying corner, splits the line into pieces there, deletes the old line
// and builds the new items from the pieces. Nothing in the design is touched until at least one
// corner has qualified.
constexpr double kPi = 3.14159265358979323846;
// Same units as the lengths in LineCornerParams, where 1270000 is 100 mil, so the slack is 1 mil.
constexpr double kCentreSlack = 12700;

struct Pt {
    double x, y;
};

double dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }
// The point at distance d from one point towards the other. Coincident points give the start back,
// which avoids a division by zero.
Pt toward(Pt from, Pt to, double d)
{
    const double l = dist(from, to);
    return l > 0 ? Pt{from.x + (to.x - from.x) * d / l, from.y + (to.y - from.y) * d / l} : from;
}
int32_t rnd(double v) { return static_cast<int32_t>(std::llround(v)); }

// The angle at v from vp to vn in degrees, folded to 0-180.
double cornerAngle(Pt p, Pt v, Pt n)
{
    // The difference of two atan2 results lies between -360 and 360, so it is wrapped before
    // folding. With p (-10,0), v (0,0), n (0,10) it is 90 - 180 = -90, wrapped to 270 and folded
    // to 90. A straight run gives 180.
    double a = (std::atan2(n.y - v.y, n.x - v.x) - std::atan2(p.y - v.y, p.x - v.x)) * 180.0 / kPi;
    while (a < 0)
        a += 360;
    while (a >= 360)
        a -= 360;
    return a > 180 ? 360 - a : a;
}

// The fillet's centre: where the normals through the tangent points cross, within the slack of
// the radius from both.
bool filletCentre(Pt p, Pt v, Pt n, Pt t1, Pt t2, double r, Pt* centre)
{
    // n1 and n2 are the two segments turned by 90 degrees; den is their cross product, zero when
    // the segments are parallel and the normals never meet.
    const Pt n1{-(v.y - p.y), v.x - p.x}, n2{-(n.y - v.y), n.x - v.x};
    const double den = n1.x * n2.y - n1.y * n2.x;
    if (std::fabs(den) < 1e-12)
        return false;
    // Solves t1 + n1*s = t2 + n2*u for s. For p (0,0), v (10,0), n (10,10) and r 2, t1 is (8,0)
    // and t2 (10,2), so s = 20/100 and the centre is (8,2).
    const double s = ((t2.x - t1.x) * n2.y - (t2.y - t1.y) * n2.x) / den;
    const Pt c{t1.x + n1.x * s, t1.y + n1.y * s};
    // The set-back was truncated to an integer, so the crossing point is not exactly r from the
    // tangent points and an exact comparison would fail.
    if (std::fabs(dist(c, t1) - r) >= kCentreSlack || std::fabs(dist(c, t2) - r) >= kCentreSlack)
        return false;
    *centre = c;
    return true;
}

} // namespace

int64_t LineCorner_SetBack(double px, double py, double vx, double vy, double nx, double ny, bool previousMarked,
                           bool chamfer, const LineCornerParams& p)
{
    const Pt P{px, py}, V{vx, vy}, N{nx, ny};
    const double angle = cornerAngle(P, V, N);
    // The test for angle <= 0 holds even if minAngle is 0 and keeps the tangent below from being
    // zero.
    if (angle < p.minAngle || angle > p.maxAngle || angle <= 0)
        return -1;
    // angle * kPi / 360 is half the angle in radians. At 90 degrees the set-back equals the
    // radius; at 60 it is about 1.73 times the radius.
    const int64_t d = chamfer ? p.chamferDistance
                              : static_cast<int64_t>(p.filletRadius / std::tan(angle * kPi / 360.0));
    const double before = dist(P, V), after = dist(V, N);
    // Only the previous segment is checked for a shared cut, since a marked next corner makes the
    // same check on that segment when its own turn comes. A segment exactly as long as needed is
    // refused.
    if (!(after > d) || !(before > (previousMarked ? 2 * d : d)))
        return -1;
    return d;
}

namespace {

// The set-back of the marked vertex i of the points when it qualifies, else -1: it needs a next
// vertex and a previous one (for the first vertex of a closed line the one before the last).
int64_t cornerSetBack(const std::vector<Pt>& v, bool closed, const std::vector<char>& marked, int i, bool chamfer,
                      const LineCornerParams& p)
{
    const int n = static_cast<int>(v.size());
    // A closed line repeats its first point at the end, so the neighbour before vertex 0 is n - 2.
    // The last vertex never qualifies; on a closed line index 0 stands for that corner.
    const int prev = i == 0 ? (closed ? n - 2 : -1) : i - 1;
    if (prev < 0 || i >= n - 1)
        return -1;
    return LineCorner_SetBack(v[prev].x, v[prev].y, v[i].x, v[i].y, v[i + 1].x, v[i + 1].y,
                              marked[static_cast<size_t>(prev)] != 0, chamfer, p);
}

std::vector<Pt> pointsOf(const Item* line)
{
    std::vector<Pt> v;
    const SList* list = line->line.vertices;
    const Vertex* q = Vtx_First(list);
    for (int32_t i = 0; q && i < list->count; ++i, q = q->next)
        v.push_back(Pt{double(q->x), double(q->y)});
    return v;
}

} // namespace

bool LineCorner_Qualifies(const Item* line, int index, const std::vector<int>& corners, bool chamfer, const LineCornerParams& p)
{
    if (!line || Item_GetKind(line) != kItemLine || !line->line.vertices)
        return false;
    const std::vector<Pt> v = pointsOf(line);
    const int n = static_cast<int>(v.size());
    if (n < 3 || index < 0 || index >= n)
        return false;
    // Duplicate indexes mark the same vertex once and those out of range are ignored.
    std::vector<char> marked(static_cast<size_t>(n), 0);
    for (int c : corners)
        if (c >= 0 && c < n)
            marked[static_cast<size_t>(c)] = 1;
    const bool closed = v.front().x == v.back().x && v.front().y == v.back().y;
    return cornerSetBack(v, closed, marked, index, chamfer, p) >= 0;
}

int LineCorner_Treat(Workspace* w, Item* line, Net* owner, const std::vector<int>& corners, bool chamfer,
                     const LineCornerParams& p, std::vector<Item*>* made)
{
    if (!w || !line || Item_GetKind(line) != kItemLine || !line->line.vertices)
        return 0;
    const std::vector<Pt> v = pointsOf(line);
    const int n = static_cast<int>(v.size());
    if (n < 3)
        return 0;
    const bool closed = v.front().x == v.back().x && v.front().y == v.back().y;
    std::vector<char> marked(static_cast<size_t>(n), 0);
    for (int c : corners)
        if (c >= 0 && c < n)
            marked[static_cast<size_t>(c)] = 1;
    // The corners that qualify, with their cut points.
    struct Cut {
        Pt t1, t2;
        double d;
    };
    // Maps a vertex to its entry in cuts; -1 means that the vertex stays as it is.
    std::vector<int> at(static_cast<size_t>(n), -1);
    std::vector<Cut> cuts;
    for (int i = 0; i < n; ++i) {
        if (!marked[static_cast<size_t>(i)])
            continue;
        const int prev = i == 0 ? n - 2 : i - 1;
        const int64_t d = cornerSetBack(v, closed, marked, i, chamfer, p);
        if (d < 0)
            continue;
        at[static_cast<size_t>(i)] = static_cast<int>(cuts.size());
        cuts.push_back(Cut{toward(v[i], v[prev], double(d)), toward(v[i], v[i + 1], double(d)), double(d)});
    }
    if (cuts.empty())
        return 0;
    // The pieces: the points of the line with each treated corner cut.
    const DrawAttr attr{line->layer, line->aperture, line->fill, line->width};
    const int32_t tag = line->tag;
    SList* items = owner ? owner->objects : Dsn_Of(w)->items;
    // Only a closed line can have vertex 0 cut; the result then starts at that corner's t2 instead
    // of the corner point.
    const bool firstCut = at[0] >= 0;
    std::vector<std::vector<Pt>> pieces(1);
    std::vector<int> arcs; // the corner (index into cuts) after each piece but the last
    if (firstCut)
        pieces.back().push_back(cuts[static_cast<size_t>(at[0])].t2);
    else
        pieces.back().push_back(v[0]);
    for (int i = 1; i < n; ++i) {
        const bool last = i == n - 1;
        const int c = at[static_cast<size_t>(i)];
        if (last) {
            pieces.back().push_back(firstCut ? cuts[static_cast<size_t>(at[0])].t1 : v[i]);
            // With the first corner cut, an arc follows the last piece too, joining its end t1 to
            // the start t2.
            if (firstCut)
                arcs.push_back(at[0]);
            break;
        }
        if (c < 0) {
            pieces.back().push_back(v[i]);
            continue;
        }
        // t1 ends the current piece and t2 starts the next, leaving the gap for the arc. An open
        // line of three points cut at vertex 1 gives {v0, t1} and {t2, v2}.
        pieces.back().push_back(cuts[static_cast<size_t>(c)].t1);
        arcs.push_back(c);
        pieces.push_back({cuts[static_cast<size_t>(c)].t2});
    }
    if (firstCut && chamfer)
        pieces.back().push_back(cuts[static_cast<size_t>(at[0])].t2); // the closing cut
    std::vector<Item*> out;
    auto addLine = [&](const std::vector<Pt>& pts) {
        SList* vl = Node_NewList();
        for (const Pt& x : pts)
            Vtx_Append(vl, rnd(x.x), rnd(x.y), 0);
        if (Item* it = Item_CreateLine(w, items, vl, &attr, owner, 1)) {
            Item_SetTag(it, tag);
            out.push_back(it);
        }
    };
    Item_Delete(w, items, line, 1);
    if (chamfer) {
        // One line: the cut points take the corners' places.
        std::vector<Pt> all;
        // Joining the pieces end to end draws each cut as the segment t1 to t2. Points (0,0),
        // (10,0), (10,10) with distance 2 become (0,0), (8,0), (10,2), (10,10). Equal neighbours
        // are kept once.
        for (const auto& piece : pieces)
            for (const Pt& x : piece)
                if (all.empty() || all.back().x != x.x || all.back().y != x.y)
                    all.push_back(x);
        addLine(all);
    } else {
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (pieces[k].size() >= 2)
                addLine(pieces[k]);
            if (k >= arcs.size())
                continue;
            const Cut& c = cuts[static_cast<size_t>(arcs[k])];
            // The corner's own points: the cut's foot points lie on its two segments.
            int i = 0;
            // Finds the vertex that owns this cut; its index is at most n - 2, so i + 1 is valid.
            for (int j = 0; j < n; ++j)
                if (at[static_cast<size_t>(j)] == arcs[k])
                    i = j;
            const Pt P = v[static_cast<size_t>(i == 0 ? n - 2 : i - 1)], V = v[static_cast<size_t>(i)],
                     N = v[static_cast<size_t>(i + 1)];
            Pt centre{};
            if (!filletCentre(P, V, N, c.t1, c.t2, p.filletRadius, &centre))
                continue;
            const double a2 = std::atan2(c.t2.y - centre.y, c.t2.x - centre.x);
            const double a1 = std::atan2(c.t1.y - centre.y, c.t1.x - centre.x);
            // The counter-clockwise angle from t2 to t1. If it is 180 or more, the ends are
            // swapped so that the arc runs the short way: with centre (8,2), t1 (8,0) and t2
            // (10,2) it is 270, so the arc starts at t1 and turns 90 degrees.
            double sweep = (a1 - a2) * 180.0 / kPi;
            while (sweep < 0)
                sweep += 360;
            const Pt s = sweep >= 180 ? c.t1 : c.t2, e = sweep >= 180 ? c.t2 : c.t1;
            if (Item* arc = Item_CreateArc(w, items, rnd(centre.x), rnd(centre.y), p.filletRadius, rnd(s.x), rnd(s.y),
                                           rnd(e.x), rnd(e.y), &attr, owner, 1)) {
                Item_SetTag(arc, tag);
                out.push_back(arc);
            }
        }
    }
    App_SetModified(w);
    // Replaces the caller's list; the early returns leave it untouched.
    if (made)
        *made = out;
    return static_cast<int>(cuts.size());
}
