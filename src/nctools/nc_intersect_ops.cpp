// Vertices where mill paths cross: a path with itself and with the other mill paths of its layer.
// The crossings of a pair of paths are found first and the segments split afterwards, farthest
// first along each segment, so that each split still lies on the segment it was found on.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "journal/undo_journal.h"
#include "model/geom_intersect.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "picking/pick.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "nctools/internal/nc_vertex_geom.h"
#include "nctools/nc_vertex_edit.h"

using namespace ncvtx;

namespace {

// Finds where mill path segments meet and turns those places into new path points. A segment is
// named by its start point and runs to the next point that is not a tab. The pair tests collect
// splits without touching a path; applySplits then edits the point lists, so the start pointers
// stay good while pairs are compared. The selection entry runs the self test and then the layer
// test on its NC elements.
struct Split {
    NcPoint* start;
    GeomPoint at;
    double t;
    size_t group = 0; // splits of one segment share the index of its first
};

// Within 1 unit in x and y.
bool near1(GeomPoint a, GeomPoint b) { return std::llabs(int64_t(a.x) - b.x) <= 1 && std::llabs(int64_t(a.y) - b.y) <= 1; }

// Neighbouring segments of a path share a vertex; without this test that vertex would be split
// again.
bool atEnd(const NcPoint* a, GeomPoint p) { return near1(pos(a), p) || near1(pos(Nc_GetNextNonTabPoint(a)), p); }

bool inSweep(const NcPoint* a, double x, double y)
{
    // Narrowed just as segmentPair narrows the point it stores, so the test judges the very point
    // to be split.
    const GeomPoint p{narrow(x), narrow(y)};
    return turn(GeomPoint{a->cx, a->cy}, pos(a), p, a->clockwise) <= arcSweep(a) + 1e-9;
}

// The crossings of the circles of two arcs (0, 1 or 2).
int circleCrossings(const NcPoint* a, const NcPoint* b, double out[4])
{
    const double r1 = radius(a), r2 = radius(b);
    const double dx = double(b->cx) - a->cx, dy = double(b->cy) - a->cy, d = std::hypot(dx, dy);
    // Concentric circles give no crossing, even when they coincide, which also keeps a zero d out
    // of the divisions below.
    if (d == 0 || d > r1 + r2 || d < std::fabs(r1 - r2))
        return 0;
    // l runs from the centre of a along the line of centres to the chord, h is half the chord.
    // Radii 5 and 5 with centres (0,0) and (6,0) give d 6, l 3, h 4 and the crossings (3,4) and
    // (3,-4). For touching circles rounding can push the difference below zero, hence the max.
    const double l = (r1 * r1 - r2 * r2 + d * d) / (2 * d), h = std::sqrt(std::max(0.0, r1 * r1 - l * l));
    const double mx = a->cx + dx * l / d, my = a->cy + dy * l / d;
    out[0] = mx - h * dy / d, out[1] = my + h * dx / d;
    out[2] = mx + h * dy / d, out[3] = my - h * dx / d;
    return h == 0 ? 1 : 2;
}

// The crossings of a line segment with an arc's circle that lie on the line segment.
int lineCircleCrossings(const NcPoint* line, const NcPoint* arc, double out[4])
{
    const NcPoint* e = Nc_GetNextNonTabPoint(line);
    double all[4];
    const int n = KyvexPE_LineCircleCrossings(line->x, line->y, e->x, e->y, arc->cx, arc->cy, radius(arc), all);
    const double len = dist(pos(line), pos(e));
    int k = 0;
    for (int i = 0; i < n && i < 2; ++i) {
        // Distance from the line's start, measured along the line. One unit of slack at both ends
        // allows for rounding; the last part of the test drops a touching point reported twice.
        const double along = ((all[2 * i] - line->x) * (e->x - double(line->x)) + (all[2 * i + 1] - line->y) * (e->y - double(line->y))) / len;
        if (along >= -1 && along <= len + 1 && !(k == 1 && all[0] == out[0] && all[1] == out[1]))
            out[2 * k] = all[2 * i], out[2 * k + 1] = all[2 * i + 1], ++k;
    }
    return k;
}

void add(std::vector<Split>& out, NcPoint* s, GeomPoint p)
{
    if (!atEnd(s, p))
        out.push_back(Split{s, p, param(s, p), 0});
}

void lineWithLine(NcPoint* a, NcPoint* b, std::vector<Split>& out)
{
    const NcPoint* ae = Nc_GetNextNonTabPoint(a);
    const NcPoint* be = Nc_GetNextNonTabPoint(b);
    // An end lying on the other segment is used as it stands, and no crossing is computed. This
    // also covers overlaps on one line: with a from x 0 to 10 and b from 4 to 14, a is split at 4
    // and b at 10.
    bool endOn = false;
    for (const NcPoint* end : {static_cast<const NcPoint*>(a), ae})
        if (Geom_PointOnSegment(end->x, end->y, b->x, b->y, be->x, be->y)) {
            endOn = true;
            add(out, b, pos(end));
        }
    for (const NcPoint* end : {static_cast<const NcPoint*>(b), be})
        if (Geom_PointOnSegment(end->x, end->y, a->x, a->y, ae->x, ae->y)) {
            endOn = true;
            add(out, a, pos(end));
        }
    GeomPoint x{};
    if (!endOn && Geom_IntersectSegments(a->x, a->y, ae->x, ae->y, b->x, b->y, be->x, be->y, 0, &x) == 1) {
        add(out, a, x);
        add(out, b, x);
    }
}

void segmentPair(NcPoint* a, NcPoint* b, std::vector<Split>& out)
{
    const bool arcA = Nc_IsArcPoint(a) != 0, arcB = Nc_IsArcPoint(b) != 0;
    if (!arcA && !arcB) {
        lineWithLine(a, b, out);
        return;
    }
    double c[4];
    const int n = arcA && arcB ? circleCrossings(a, b, c) : arcA ? lineCircleCrossings(b, a, c) : lineCircleCrossings(a, b, c);
    for (int i = 0; i < n; ++i) {
        // The crossings were computed for whole circles, so those off the arc itself are dropped
        // here.
        if ((arcA && !inSweep(a, c[2 * i], c[2 * i + 1])) || (arcB && !inSweep(b, c[2 * i], c[2 * i + 1])))
            continue;
        const GeomPoint p{narrow(c[2 * i]), narrow(c[2 * i + 1])};
        add(out, a, p);
        add(out, b, p);
    }
}

// The splits, farthest first within each segment, a point met twice on a segment split once.
int applySplits(Workspace* w, std::vector<Split>& splits, NcElement* first, NcElement* second)
{
    // Grouping by first index keeps the order independent of pointer values. With splits at 30 and
    // 70 of one segment, 70 goes first: the piece that keeps the start pointer then still holds
    // 30.
    for (size_t i = 0; i < splits.size(); ++i) {
        splits[i].group = i;
        for (size_t j = 0; j < i; ++j)
            if (splits[j].start == splits[i].start) {
                splits[i].group = splits[j].group;
                break;
            }
    }
    std::stable_sort(splits.begin(), splits.end(), [](const Split& x, const Split& y) {
        return x.group != y.group ? x.group < y.group : x.t > y.t;
    });
    int added = 0;
    for (size_t i = 0; i < splits.size(); ++i) {
        bool repeated = false;
        for (size_t j = 0; j < i; ++j)
            repeated |= splits[j].start == splits[i].start && same(splits[j].at, splits[i].at);
        if (repeated)
            continue;
        // A split knows its start point but not its path, so both paths are searched; second is
        // null for a self intersection.
        SList* list = nullptr;
        for (NcElement* e : {first, second})
            for (NcPoint* p = e ? firstOf(e->points) : nullptr; p && !list; p = p->next)
                if (p == splits[i].start)
                    list = e->points;
        if (list && splitSegment(w, list, splits[i].start, splits[i].at))
            ++added;
    }
    return added;
}

std::vector<NcPoint*> segmentsOf(const NcElement* e)
{
    std::vector<NcPoint*> out;
    for (NcPoint* a = firstNonTab(e->points); a && Nc_GetNextNonTabPoint(a); a = Nc_GetNextNonTabPoint(a))
        out.push_back(a);
    return out;
}

} // namespace

bool NcTools_AddSelfIntersections(Workspace* w, NcElement* e)
{
    if (!e || e->type != kNcMillPath)
        return false;
    const std::vector<NcPoint*> segs = segmentsOf(e);
    std::vector<Split> splits;
    for (size_t i = 0; i < segs.size(); ++i)
        for (size_t j = i + 1; j < segs.size(); ++j)
            segmentPair(segs[i], segs[j], splits);
    if (applySplits(w, splits, e, nullptr) == 0)
        return false;
    markChanged(w, e);
    return true;
}

bool NcTools_IntersectWithLayerPaths(Workspace* w, Layer* layer, NcElement* e)
{
    if (!layer || !e || e->type != kNcMillPath)
        return false;
    bool any = false;
    for (NcElement* o = Nc_FirstElement(layer->ncElements); o; o = o->next) {
        if (o == e || o->type != kNcMillPath || o->panel != e->panel)
            continue;
        // The segments of e are read afresh for each other path, since earlier splits may have
        // added points to e.
        std::vector<Split> splits;
        for (NcPoint* a : segmentsOf(e))
            for (NcPoint* b : segmentsOf(o))
                segmentPair(a, b, splits);
        if (applySplits(w, splits, e, o) > 0) {
            markChanged(w, e);
            markChanged(w, o);
            any = true;
        }
    }
    return any;
}

bool NcTools_AddIntersectionsOfSelection(Workspace* w, SelList* selection)
{
    if (!selection)
        return false;
    // Closes the step before the first edit, so the new points do not join earlier work.
    Undo_EndStep(w);
    bool any = false;
    SelItem* i = selection->first;
    while (i) {
        // Read first, because the item may be released below; its layer and element are copied out
        // for the same reason.
        SelItem* next = i->next;
        if (i->kind == kSelNcElement) {
            auto* layer = static_cast<Layer*>(i->data[0]);
            auto* e = static_cast<NcElement*>(i->data[1]);
            e->highlight = 0;
            SelList_Unlink(selection, i);
            SelList_ReleaseItem(i);
            Disp_DrawNcElement(w, layer, e, kModeErase);
            // Joining with |= evaluates both calls, so a path that crosses itself is still tested
            // against its layer.
            any |= NcTools_AddSelfIntersections(w, e);
            any |= NcTools_IntersectWithLayerPaths(w, layer, e);
            Disp_DrawNcElement(w, layer, e, kModeDraw);
        }
        i = next;
    }
    return any;
}
