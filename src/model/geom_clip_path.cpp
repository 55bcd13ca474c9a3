// Clipping a vertex path to a box for drawing.
//
// Glossary: each vertex is classed 1 inside the box, 2 outside, 3 on its outline; crossing points
// enter the result with class 3. A run is a stretch of the result from a class-3 vertex through
// outside vertices to the next class-3 vertex. The sector rays run from the box centre through the
// four corners out to the path's horizontal extent; a run that crosses a ray went round that
// corner, so the corner replaces one of the run's outside vertices (a polygon drawn through the
// box keeps its shape inside it). Corner codes: 0 (xmin, ymin), 1 (xmin, ymax), 2 (xmax, ymax),
// 3 (xmax, ymin).
#include <initializer_list>
#include <algorithm>
#include <vector>

#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/internal/geom_exact.h"
#include "model/internal/vertex_ring.h"
#include "model/vertex.h"

namespace {

constexpr uint8_t kInside = 1;
constexpr uint8_t kOutside = 2;
constexpr uint8_t kOnOutline = 3;

struct Ray {
    GeomPoint from;
    GeomPoint to;
    int corner;
};

uint8_t classOf(const Vertex* v, const Box& box)
{
    if (Geom_PointOnBoxEdge(v->x, v->y, box))
        return kOnOutline;
    return Geom_PointInBox(v->x, v->y, box) ? kInside : kOutside;
}

GeomPoint cornerPoint(const Box& box, int code)
{
    switch (code) {
    case 0:
        return GeomPoint{box.xmin, box.ymin};
    case 1:
        return GeomPoint{box.xmin, box.ymax};
    case 2:
        return GeomPoint{box.xmax, box.ymax};
    default:
        return GeomPoint{box.xmax, box.ymin};
    }
}

// Whether a segment between two outline vertices runs through the box rather than along an edge.
bool crossesInside(const Vertex* a, const Vertex* b, const Box& box)
{
    if (a->x != b->x && a->y != b->y)
        return true;
    if (a->y == b->y)
        return a->y != box.ymin && a->y != box.ymax;
    return a->x != box.xmin && a->x != box.xmax;
}

struct Classified {
    SList* result = nullptr;
    bool visible = false;
    bool outside = false;
};

Classified classify(const SList* path, const Box& box)
{
    Classified c;
    c.result = Node_NewList();
    const Vertex* prev = nullptr;
    uint8_t prevClass = 0;
    for (const Vertex* v = Vtx_First(path); v; v = Vtx_Next(v)) {
        uint8_t cls = classOf(v, box);
        GeomPoint a = {}, b = {};
        if (prev && cls == kOnOutline && prevClass == kOnOutline && crossesInside(prev, v, box)) {
            c.visible = true;
        } else if (prev && cls == kOutside && prevClass == kInside) {
            if (Geom_ClipSegmentToBox(prev->x, prev->y, v->x, v->y, box, &a, &b))
                Vtx_Append(c.result, b.x, b.y, kOnOutline);
        } else if (prev && cls == kOutside && prevClass == kOutside) {
            if (Geom_ClipSegmentToBox(prev->x, prev->y, v->x, v->y, box, &a, &b)) {
                Vtx_Append(c.result, a.x, a.y, kOnOutline);
                if (a.x != b.x || a.y != b.y)
                    Vtx_Append(c.result, b.x, b.y, kOnOutline);
                c.visible = true;
            }
        } else if (prev && cls == kInside && prevClass == kOutside) {
            if (Geom_ClipSegmentToBox(prev->x, prev->y, v->x, v->y, box, &a, &b))
                Vtx_Append(c.result, a.x, a.y, kOnOutline);
        }
        Vtx_Append(c.result, v->x, v->y, cls);
        c.visible = c.visible || cls == kInside;
        c.outside = c.outside || cls == kOutside;
        prev = v;
        prevClass = cls;
    }
    return c;
}

bool boxInsidePolygon(const Box& box, const SList* path)
{
    GeomPoint corners[4] = {cornerPoint(box, 0), cornerPoint(box, 1), cornerPoint(box, 2), cornerPoint(box, 3)};
    for (GeomPoint c : corners)
        if (!Geom_PointInPolygon(c.x, c.y, path))
            return false;
    for (const Vertex* v = Vtx_First(path); v && Vtx_Next(v); v = Vtx_Next(v))
        if (Geom_SegmentCrossesRect(v->x, v->y, v->next->x, v->next->y, box))
            return false;
    return true;
}

SList* boxOutline(const Box& box)
{
    SList* list = Node_NewList();
    for (int code : {0, 1, 2, 3, 0}) {
        GeomPoint p = cornerPoint(box, code);
        Vtx_Append(list, p.x, p.y, kOnOutline);
    }
    return list;
}

void sectorRays(const SList* path, const Box& box, Ray rays[4])
{
    Box extent = {};
    Vtx_ListExtents(&extent, path, nullptr);
    int64_t w = (int64_t{box.xmax} - box.xmin) / 2;
    int64_t h = (int64_t{box.ymax} - box.ymin) / 2;
    GeomPoint m = {Geom_Narrow(box.xmin + w), Geom_Narrow(box.ymin + h)};
    double slope = w != 0 ? double(h) / double(w) : 0.0;
    auto ends = [&](int32_t x, bool beyond, int64_t reach, GeomPoint lowCorner, GeomPoint highCorner, GeomPoint out[2]) {
        if (!beyond) {
            out[0] = lowCorner;
            out[1] = highCorner;
            return;
        }
        int64_t k = Geom_Trunc(double(reach) * slope);
        out[0] = GeomPoint{x, Geom_Narrow(m.y - k)};
        out[1] = GeomPoint{x, Geom_Narrow(m.y + k)};
    };
    GeomPoint left[2], right[2];
    ends(extent.xmin, extent.xmin < box.xmin, int64_t{m.x} - extent.xmin, cornerPoint(box, 0), cornerPoint(box, 1), left);
    ends(extent.xmax, extent.xmax > box.xmax, int64_t{extent.xmax} - m.x, cornerPoint(box, 3), cornerPoint(box, 2), right);
    rays[0] = Ray{m, left[0], 0};
    rays[1] = Ray{m, left[1], 1};
    rays[2] = Ray{m, right[0], 3};
    rays[3] = Ray{m, right[1], 2};
}

// The corner codes a segment adds, in the order it passes the rays along its direction.
void raysCrossed(const Vertex* a, const Vertex* b, const Ray rays[4], std::vector<int>* codes)
{
    struct Hit {
        uint64_t along;
        int corner;
    };
    Hit hits[4];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        GeomPoint p = {};
        const Ray& r = rays[i];
        if (Geom_IntersectSegmentsF(a->x, a->y, b->x, b->y, r.from.x, r.from.y, r.to.x, r.to.y, 1, &p.x, &p.y) != 0)
            hits[n++] = Hit{geom_exact::squaredLength(int64_t{p.x} - a->x, int64_t{p.y} - a->y), r.corner};
    }
    std::stable_sort(hits, hits + n, [](const Hit& x, const Hit& y) { return x.along < y.along; });
    for (int i = 0; i < n; ++i)
        codes->push_back(hits[i].corner);
}

// Two equal consecutive codes cancel: the path went out over a ray and came back over it.
std::vector<int> cancelPairs(const std::vector<int>& codes)
{
    std::vector<int> kept;
    for (int c : codes) {
        if (!kept.empty() && kept.back() == c)
            kept.pop_back();
        else
            kept.push_back(c);
    }
    return kept;
}

std::vector<int> runCorners(const std::vector<Vertex*>& run, const Ray rays[4])
{
    std::vector<int> codes;
    for (size_t i = 0; i + 1 < run.size(); ++i)
        raysCrossed(run[i], run[i + 1], rays, &codes);
    return cancelPairs(codes);
}

// Each corner overwrites the next outside vertex of the run; corners beyond them are inserted
// before the run's closing vertex, so no corner is lost to a short run.
void placeCorners(SList* result, const std::vector<Vertex*>& run, const std::vector<int>& corners, const Box& box)
{
    size_t slot = 1;
    Vertex* last = run.front();
    for (int code : corners) {
        GeomPoint p = cornerPoint(box, code);
        if (slot + 1 < run.size()) {
            last = Vtx_Set(run[slot++], p.x, p.y, kOnOutline);
        } else {
            Vertex* fresh = vtx_detail::newVertex(p.x, p.y, kOnOutline);
            vtx_detail::linkAfter(result, last, fresh);
            last = fresh;
        }
    }
}

void replaceRuns(SList* result, const SList* path, const Box& box, bool closed)
{
    Ray rays[4];
    sectorRays(path, box, rays);
    std::vector<Vertex*> all;
    for (Vertex* v = Vtx_First(result); v; v = Vtx_Next(v))
        all.push_back(v);
    size_t i = 0;
    while (i + 1 < all.size()) {
        if (all[i]->flag != kOnOutline || all[i + 1]->flag != kOutside) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < all.size() && all[end]->flag == kOutside)
            ++end;
        if (end == all.size())
            break; // the run wraps past the end
        std::vector<Vertex*> run(all.begin() + long(i), all.begin() + long(end) + 1);
        placeCorners(result, run, runCorners(run, rays), box);
        i = end;
    }
    if (!closed || all.empty() || all.back()->flag != kOutside)
        return;
    size_t start = all.size();
    while (start > 0 && all[start - 1]->flag != kOnOutline)
        --start;
    size_t stop = 0;
    while (stop < all.size() && all[stop]->flag != kOnOutline)
        ++stop;
    if (start == 0 || stop == all.size())
        return;
    std::vector<Vertex*> wrap(all.begin() + long(start) - 1, all.end());
    wrap.insert(wrap.end(), all.begin(), all.begin() + long(stop) + 1);
    for (int code : runCorners(wrap, rays)) {
        GeomPoint p = cornerPoint(box, code);
        Vtx_Append(result, p.x, p.y, kOnOutline);
    }
}

} // namespace

SList* Geom_ClipPathToBox(const SList* path, Box box)
{
    if (Vtx_ListCount(path) < 2)
        return nullptr;
    Classified c = classify(path, box);
    const Vertex* first = Vtx_First(path);
    const Vertex* last = Vtx_Last(path);
    bool closed = first->x == last->x && first->y == last->y;
    if (!c.visible) {
        Vtx_FreeList(c.result, 1);
        return closed && boxInsidePolygon(box, path) ? boxOutline(box) : nullptr;
    }
    SList* result = c.result;
    if (c.outside) {
        replaceRuns(result, path, box, closed);
        Vtx_RemoveFlagged(&result, kOutside);
    }
    if (result && closed) {
        const Vertex* f = Vtx_First(result);
        const Vertex* l = Vtx_Last(result);
        if (f->x != l->x || f->y != l->y)
            Vtx_Append(result, f->x, f->y, 0);
    }
    return result;
}
