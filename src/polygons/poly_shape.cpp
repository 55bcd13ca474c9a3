// Outline tests against rectangles, the distance between outlines, cleaning after reading, and an
// item's area as polygons.
#include "polygons/poly_shape.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "apertures/ap_fab.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/list.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "polygons/poly_union.h"

namespace {

constexpr int kChunkSize = 45;

bool anyEdgeCrosses(const Box& r, const SList* list)
{
    for (const Vertex* v = Vtx_First(list); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        if (Geom_SegmentCrossesRect(v->x, v->y, n->x, n->y, r))
            return true;
    }
    return false;
}

// Gap between two boxes (0 when they overlap), the larger of the x and y gaps as a lower bound of
// the distance of anything inside them.
int64_t boxGap(const Box& a, const Box& b)
{
    const int64_t dx = std::max<int64_t>({0, int64_t{b.xmin} - a.xmax, int64_t{a.xmin} - b.xmax});
    const int64_t dy = std::max<int64_t>({0, int64_t{b.ymin} - a.ymax, int64_t{a.ymin} - b.ymax});
    return std::max(dx, dy);
}

struct Edge {
    Vertex* start;
    GeomPoint p, q;
    Box box;
};

struct Chunk {
    std::vector<Edge> edges;
    Box box = kGeomEmptyBox;
};

// Chunks of 45 edges. A chunk's box also covers the end of its last edge, which lies in the next
// chunk, so that no edge reaches out of its chunk's box.
std::vector<Chunk> chunksOf(const SList* list, bool closedPath)
{
    std::vector<Chunk> chunks;
    for (Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        if (!n && !(closedPath || v == Vtx_First(list)))
            break;
        if (chunks.empty() || chunks.back().edges.size() == kChunkSize)
            chunks.emplace_back();
        Chunk& c = chunks.back();
        Edge e{v, Vtx_GetPoint(v), n ? Vtx_GetPoint(n) : Vtx_GetPoint(v), kGeomEmptyBox};
        Geom_BoxAddPoint(&e.box, e.p), Geom_BoxAddPoint(&e.box, e.q);
        Geom_BoxAddPoint(&c.box, e.p), Geom_BoxAddPoint(&c.box, e.q);
        c.edges.push_back(e);
        if (!n)
            break;
    }
    return chunks;
}

bool near1(const Vertex* a, const Vertex* b) { return Geom_PointsNear(a->x, a->y, b->x, b->y, 1); }

// Marks spikes for removal as the three-vertex window p, r, s walks the ring.
std::vector<Vertex*> spikeVertices(const SList* list)
{
    Vertex* first = Vtx_First(list);
    Vertex* last = Vtx_Last(list);
    auto step = [&](Vertex* v) {
        Vertex* n = Vtx_Next(v);
        return n ? n : Vtx_Next(first);
    };
    std::vector<Vertex*> marked;
    Vertex* p = first;
    Vertex* r = step(p);
    Vertex* s = step(r);
    bool skip = false;
    for (int guard = list->count + 1; guard > 0; --guard) {
        if (!skip && near1(p, s)) {
            marked.push_back(p);
            marked.push_back(r);
            skip = true; // the next window would start at the tip just taken
        } else {
            skip = false;
        }
        if (r == last)
            break;
        p = r, r = s, s = step(s);
    }
    return marked;
}

bool samePlace(const Vertex* a, const Vertex* b) { return a->x == b->x && a->y == b->y; }

// Whether appending the ring's vertices one by one gives them all: Vtx_Append drops a plain
// vertex on the point of the one before it.
bool appendKeepsAll(const SList* list)
{
    const Vertex* v = Vtx_First(list);
    for (int32_t i = 1; v && i < list->count; ++i, v = v->next)
        if (v->next->flag == 0 && samePlace(v->next, v))
            return false;
    return true;
}

// Whether a clean leaves the ring as it stands, read from the ring alone (most outlines an import
// cleans are clean already): PolyShape_RemoveSpikes finds no window whose ends lie a unit apart, the
// first round of PolyUnion_RemoveCollinear no place (the first vertex to the one before the last, as a
// ring) on the line of its neighbours or on its predecessor, and the closing vertex has the point
// and flag of the first, which Vtx_CloseRing gives it. Of five vertices or more, a ring that passes
// has no vertex on the point of the one before it, and its vertices' box is put in `box` when given
// (the walk meets them all); a shorter one passes only without such a vertex.
bool cleanLeavesAsIs(const SList* list, Box* box = nullptr)
{
    if (!list || list->count < 4)
        return true;
    const Vertex* first = Vtx_First(list);
    const Vertex* last = Vtx_Last(list);
    if (!samePlace(last, first) || last->flag != first->flag)
        return false;
    if (list->count < 5)
        return appendKeepsAll(list);
    // One walk: each vertex c from the third on closes the spike window a, b, c and is the
    // neighbour after the place b (the last vertex stands on the first's point). The window and
    // the place that wrap round the closing vertex come after it.
    auto at = [](const Vertex* v) { return GeomPoint{v->x, v->y}; };
    const Vertex* second = first->next;
    const Vertex* a = first;
    const Vertex* b = second;
    Box seen = kGeomEmptyBox;
    Geom_BoxAddPoint(&seen, at(first));
    Geom_BoxAddPoint(&seen, at(second));
    for (int32_t i = 2; i < list->count; ++i) {
        const Vertex* c = b->next;
        if (near1(a, c) || samePlace(b, a) || Geom_Side(at(a), at(b), at(c)) == 0)
            return false;
        Geom_BoxAddPoint(&seen, at(c));
        a = b, b = c;
    }
    if (near1(a, second) || samePlace(first, a) || Geom_Side(at(a), at(first), at(second)) == 0)
        return false;
    if (box)
        *box = seen;
    return true;
}

// The rounds of a ring's clean, until nothing more goes: dropping a collinear vertex can leave a
// spike, whose removal can leave another collinear vertex, and a ring cleaned once must come
// through a second clean unchanged (a saved design is cleaned again when it is opened). A round
// that leaves a ring the clean would leave as it is, is the last: the next would remove nothing.
void cleanRounds(SList* list)
{
    for (int32_t before = list ? list->count + 1 : 0; list && list->count < before && list->count > 0;) {
        before = list->count;
        PolyShape_RemoveSpikes(list);
        PolyUnion_RemoveCollinear(list);
        if (cleanLeavesAsIs(list))
            break;
    }
    // A ring that collapses can keep a vertex on the point of the one before it (the collinear
    // round leaves one where it takes the last corners of a spike). The design file's reader drops
    // such a vertex, so a ring that kept it would count a corner its own save does not open with.
    if (list)
        Vtx_DropRepeats(list);
}

// The same vertices, points and flags, in the same order.
bool sameRing(const SList* a, const SList* b)
{
    if (a->count != b->count)
        return false;
    const Vertex* u = Vtx_First(a);
    const Vertex* v = Vtx_First(b);
    for (int32_t i = 0; i < a->count; ++i, u = u->next, v = v->next)
        if (u->x != v->x || u->y != v->y || u->flag != v->flag)
            return false;
    return true;
}

bool isClosed(const SList* list)
{
    const Vertex* f = Vtx_First(list);
    const Vertex* l = Vtx_Last(list);
    return f && l && f != l && f->x == l->x && f->y == l->y;
}

// Three corners at least, the closing repeat of the first not counted, in more than three
// vertices: a polygon item holds no fewer (the design file's reader drops one of three, so an
// open ring cleaned down to three corners was saved and lost on the next open).
bool holdsAPolygon(const SList* ring) { return ring->count > 3 && ring->count - (isClosed(ring) ? 1 : 0) >= 3; }

// The same clean on the ring's points and flags in arrays, for rings without spikes (most that a
// file holds have collinear vertices only): the list is read once and written once, where the
// rounds on the list copy it, walk it several times and relink it. The buffers are the caller's,
// kept from ring to ring of one clean.
struct RingCorners {
    std::vector<GeomPoint> at;
    std::vector<uint8_t> flag;
    size_t size() const { return at.size(); }
    bool same(size_t i, const RingCorners& o, size_t j) const
    {
        return at[i].x == o.at[j].x && at[i].y == o.at[j].y && flag[i] == o.flag[j];
    }
    void resize(size_t n) { at.resize(n), flag.resize(n); }
    void move(size_t to, size_t from) { at[to] = at[from], flag[to] = flag[from]; }
};

struct RingClean {
    RingCorners ring, trial;
    PolyUnionScan scan;
    bool written = false; // the corners were written to the list, their box in `box`
    Box box = kGeomEmptyBox;
};

bool samePlace(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }
bool near1(GeomPoint a, GeomPoint b) { return Geom_PointsNear(a.x, a.y, b.x, b.y, 1); }

void readCorners(const SList* list, RingCorners* out)
{
    out->at.clear();
    out->flag.clear();
    out->at.reserve(size_t(std::max(0, list->count)));
    out->flag.reserve(size_t(std::max(0, list->count)));
    const Vertex* v = Vtx_First(list);
    for (int32_t i = 0; v && i < list->count; ++i, v = v->next) {
        out->at.push_back({v->x, v->y});
        out->flag.push_back(v->flag);
    }
}

// The list takes the corners: its first vertices take their points and flags and the rest go.
// The clean only removes, so the list holds at least as many vertices. Their box is found on the
// way, for the polygon that owns the list.
void writeCorners(SList* list, const RingCorners& ring, RingClean* s)
{
    const auto n = int32_t(ring.size());
    s->written = true;
    s->box = kGeomEmptyBox;
    for (const GeomPoint p : ring.at)
        Geom_BoxAddPoint(&s->box, p);
    std::vector<uint8_t>* drop = &s->scan.drop;
    drop->assign(size_t(list->count), 0);
    Vertex* v = Vtx_First(list);
    for (int32_t i = 0; v && i < list->count; ++i, v = v->next) {
        if (i < n)
            Vtx_Set(v, ring.at[size_t(i)].x, ring.at[size_t(i)].y, ring.flag[size_t(i)]);
        else
            (*drop)[size_t(i)] = 1;
    }
    if (n < list->count)
        Vtx_RemoveMarkedPlaces(list, drop->data(), list->count);
}

// appendKeepsAll on the corners.
bool appendKeepsAll(const RingCorners& r)
{
    for (size_t i = 1; i < r.size(); ++i)
        if (r.flag[i] == 0 && samePlace(r.at[i], r.at[i - 1]))
            return false;
    return true;
}

// The corners Vtx_Append gives when they are appended one by one.
void appendedCopy(const RingCorners& r, RingCorners* out)
{
    out->at.clear();
    out->flag.clear();
    out->at.reserve(r.size());
    out->flag.reserve(r.size());
    for (size_t i = 0; i < r.size(); ++i)
        if (r.flag[i] != 0 || out->at.empty() || !samePlace(out->at.back(), r.at[i])) {
            out->at.push_back(r.at[i]);
            out->flag.push_back(r.flag[i]);
        }
}

// cleanLeavesAsIs on the corners.
bool cleanLeavesAsIs(const RingCorners& r)
{
    const size_t n = r.size();
    if (n < 4)
        return true;
    if (!r.same(n - 1, r, 0))
        return false;
    if (n < 5)
        return appendKeepsAll(r);
    const std::vector<GeomPoint>& p = r.at;
    for (size_t c = 2; c < n; ++c)
        if (near1(p[c - 2], p[c]) || samePlace(p[c - 1], p[c - 2]) || Geom_Side(p[c - 2], p[c - 1], p[c]) == 0)
            return false;
    return !(near1(p[n - 2], p[1]) || samePlace(p[0], p[n - 2]) || Geom_Side(p[n - 2], p[0], p[1]) == 0);
}

// Whether PolyShape_RemoveSpikes would remove anything: the windows it walks, wrapping past the
// closing vertex to the second.
bool hasSpike(const RingCorners& r)
{
    const size_t n = r.size();
    if (n < 5)
        return false;
    for (size_t p = 0; p + 1 < n; ++p)
        if (near1(r.at[p], r.at[p + 2 < n ? p + 2 : 1]))
            return true;
    return false;
}

// PolyUnion_RemoveCollinear on the corners: the same scan over the places (the closing vertex
// left out), the closing vertex then taking the first kept corner.
void removeCollinear(RingCorners* r, PolyUnionScan* scan)
{
    if (r->size() < 4)
        return;
    const size_t places = r->size() - 1;
    PolyUnion_MarkCollinear(r->at.data(), int32_t(places), scan);
    size_t kept = 0;
    for (size_t i = 0; i < places; ++i)
        if (!scan->drop[i])
            r->move(kept++, i);
    r->move(kept++, 0);
    r->resize(kept);
}

// Vtx_DropRepeats on the corners.
void dropRepeats(RingCorners* r)
{
    if (r->size() == 0)
        return;
    size_t kept = 1;
    for (size_t i = 1; i < r->size(); ++i)
        if (r->flag[i] != 0 || !samePlace(r->at[i], r->at[kept - 1]))
            r->move(kept++, i);
    r->resize(kept);
}

// cleanRounds on the corners; false, the corners then of no use, when a round meets a spike (the
// list's rounds then clean the ring from the start).
bool cleanRounds(RingCorners* r, PolyUnionScan* scan)
{
    for (size_t before = r->size() + 1; r->size() < before && r->size() > 0;) {
        before = r->size();
        if (hasSpike(*r))
            return false;
        removeCollinear(r, scan);
        if (cleanLeavesAsIs(*r))
            break;
    }
    dropRepeats(r);
    return true;
}

void cleanRingOnList(SList* list)
{
    if (!cleanLeavesAsIs(list))
        cleanRounds(list);
}

// `notAsIs`: the caller has found already that the clean does not leave the ring as it is.
void cleanRing(SList* list, RingClean* s, bool notAsIs = false)
{
    if (!notAsIs && cleanLeavesAsIs(list))
        return;
    readCorners(list, &s->ring);
    if (cleanRounds(&s->ring, &s->scan))
        writeCorners(list, s->ring, s);
    else
        cleanRounds(list);
}

bool holdsAPolygon(const RingCorners& r)
{
    const bool closed = r.size() >= 2 && samePlace(r.at.front(), r.at.back());
    return r.size() > 3 && r.size() - (closed ? 1 : 0) >= 3;
}

// PolyShape_CleanRing's trial clean on the corners, for a ring its clean changes or may change:
// -1 when a round met a spike (the list is as it was), else its answer.
int cleanRingByCorners(SList* list, RingClean* s)
{
    readCorners(list, &s->ring);
    appendedCopy(s->ring, &s->trial);
    const bool copiedWhole = s->trial.size() == s->ring.size();
    if (!cleanLeavesAsIs(s->trial) && !cleanRounds(&s->trial, &s->scan))
        return -1;
    if (!holdsAPolygon(s->trial))
        return 0;
    bool unchanged = s->trial.size() == s->ring.size();
    for (size_t i = 0; unchanged && i < s->ring.size(); ++i)
        unchanged = s->trial.same(i, s->ring, i);
    if (unchanged)
        return 1;
    // A copy of every vertex went through the clean the ring itself would go through: its result
    // is the ring's.
    if (copiedWhole) {
        writeCorners(list, s->trial, s);
        return 1;
    }
    if (cleanLeavesAsIs(s->ring))
        return 1;
    if (cleanRounds(&s->ring, &s->scan))
        writeCorners(list, s->ring, s);
    else
        cleanRounds(list);
    return 1;
}

int cleanRingWith(SList* list, RingClean* s, bool notAsIs = false)
{
    if (!list)
        return 0;
    // A ring the clean leaves as it is needs no trial copy: the copy would come through unchanged.
    // Of five vertices or more, the clean's test has found none on the point of the one before.
    if (!notAsIs && cleanLeavesAsIs(list) && (list->count >= 5 || appendKeepsAll(list)))
        return holdsAPolygon(list) ? 1 : 0;
    const int byCorners = cleanRingByCorners(list, s);
    if (byCorners >= 0)
        return byCorners;
    const bool copiedWhole = appendKeepsAll(list);
    SList* trial = Node_NewList();
    if (!trial)
        return 0;
    const Vertex* v = Vtx_First(list);
    for (int32_t i = 0; v && i < list->count; ++i, v = v->next)
        Vtx_Append(trial, v->x, v->y, v->flag);
    cleanRingOnList(trial);
    const bool keepsAPolygon = holdsAPolygon(trial);
    // The clean decides by the points alone: a ring whose copy came through it unchanged (most
    // outlines a file holds) comes through it unchanged itself.
    const bool unchanged = keepsAPolygon && sameRing(trial, list);
    // A copy of every vertex went through the clean the ring itself would go through: its result
    // is the ring's, taken over rather than made a second time.
    if (keepsAPolygon && !unchanged && copiedWhole)
        std::swap(*list, *trial);
    else if (keepsAPolygon && !unchanged)
        cleanRingOnList(list);
    Vtx_FreeList(trial, 1);
    return keepsAPolygon ? 1 : 0;
}

// Whether the outline is one of five vertices or more that its clean leaves as it is (most that a
// file holds), its box then in `box`: the walk that finds so meets every vertex.
bool cleanAsIsWithBox(const SList* outline, Box* box)
{
    return outline && outline->count >= 5 && cleanLeavesAsIs(outline, box);
}

// The box of a cleaned outline: the corners' when they were written to it, else its vertices'.
void boxAfterClean(Item* polygon, const RingClean* s)
{
    if (s->written)
        polygon->box = s->box;
    else
        Item_VertexBox(polygon->poly.outline, &polygon->box);
}

// A polygon's outline cleaned, its box following (a spike's tip may have set it).
void cleanOutline(Item* polygon, RingClean* s)
{
    SList* outline = polygon->poly.outline;
    if (cleanAsIsWithBox(outline, &polygon->box))
        return;
    s->written = false;
    // Of five vertices or more, the test above has found that the clean changes the outline.
    cleanRing(outline, s, outline && outline->count >= 5);
    if (outline->count > 0)
        boxAfterClean(polygon, s);
}

// The outline of the item itself is cleaned only when a polygon is left: a degenerate one read
// from a file stays as it was, since an emptied outline would not be written again and the item
// would be lost on the next save. An outline of five vertices or more left as it is keeps one.
void cleanOwnOutline(Item* polygon, RingClean* s)
{
    SList* outline = polygon->poly.outline;
    if (cleanAsIsWithBox(outline, &polygon->box))
        return;
    s->written = false;
    if (cleanRingWith(outline, s, outline && outline->count >= 5) && outline->count > 0)
        boxAfterClean(polygon, s);
}

} // namespace

int PolyShape_CleanRing(SList* list)
{
    RingClean scratch;
    return cleanRingWith(list, &scratch);
}

int PolyShape_ContainsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SList* list)
{
    if (!list)
        return 0;
    for (GeomPoint c : {GeomPoint{x1, y1}, GeomPoint{x1, y2}, GeomPoint{x2, y2}, GeomPoint{x2, y1}})
        if (!PolyEng_IsPointInside(c.x, c.y, list))
            return 0;
    return !anyEdgeCrosses(Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2}), list);
}

int PolyShape_CrossesRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SList* list)
{
    return list && anyEdgeCrosses(Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2}), list);
}

int32_t PolyShape_MinDistance(Workspace*, const SList* a, const SList* b, Vertex** edgeA, Vertex** edgeB)
{
    if (edgeA)
        *edgeA = nullptr;
    if (edgeB)
        *edgeB = nullptr;
    if (!a || !b || a->count < 1 || b->count < 1)
        return kPolyNoDistance;
    // A list of fewer than three vertices is a path: its single edge (or point) is measured.
    const std::vector<Chunk> ca = chunksOf(a, a->count >= 3), cb = chunksOf(b, b->count >= 3);
    int64_t best = kPolyNoDistance;
    for (const Chunk& x : ca)
        for (const Chunk& y : cb) {
            if (best <= 0)
                return 0;
            if (boxGap(x.box, y.box) >= best)
                continue;
            for (const Edge& e : x.edges)
                for (const Edge& f : y.edges) {
                    if (boxGap(e.box, f.box) >= best)
                        continue;
                    GeomPoint o1{}, o2{};
                    const int32_t d = Geom_SegmentsDistance(e.p, e.q, f.p, f.q, &o1, &o2);
                    if (d < best) {
                        best = d;
                        if (edgeA)
                            *edgeA = e.start;
                        if (edgeB)
                            *edgeB = f.start;
                    }
                }
        }
    return static_cast<int32_t>(best);
}

void PolyShape_RemoveSpikes(SList* list)
{
    if (!list || list->count < 5)
        return;
    const std::vector<Vertex*> marked = spikeVertices(list);
    bool firstGone = false;
    for (Vertex* v : marked) {
        if (v == Vtx_Last(list)) {
            Vtx_Remove(list, Vtx_Last(list), 0);
            Vtx_Remove(list, Vtx_First(list), 0);
            PolyEng_CloseVertexList(list);
            return;
        }
        firstGone = firstGone || v == Vtx_First(list);
        Vtx_Remove(list, v, 0);
    }
    // The closing vertex stood for the first one removed: it stands for the new first.
    if (firstGone && list->count >= 2)
        Vtx_CloseRing(list);
}

struct PolyShapeCleanBuffers {
    RingClean clean;
};

PolyShapeCleanBuffers* PolyShape_NewCleanBuffers() { return new PolyShapeCleanBuffers; }

void PolyShape_FreeCleanBuffers(PolyShapeCleanBuffers* buffers) { delete buffers; }

void PolyShape_CleanItem(Workspace* w, Item* item, PolyShapeCleanBuffers* buffers)
{
    int32_t kind = -1;
    if (!item || Item_GetKind(item) != kItemPolygon || PolyParams_GetFillKind(item, &kind) != kPolyAccessOk)
        return;
    RingClean own;
    RingClean& scratch = buffers ? buffers->clean : own;
    if (kind == 0) {
        cleanOwnOutline(item, &scratch);
        for (Item* v = Item_First(item->poly.voids); v;) {
            if (Item_GetKind(v) != kItemPolygon) {
                v = v->next;
                continue;
            }
            cleanOutline(v, &scratch);
            // The design file makes no polygon of three vertices or fewer: a void cleaned down to
            // one would be saved and then lost on the next open.
            v = v->poly.outline->count <= 3 ? Item_Delete(w, item->poly.voids, v, 0) : v->next;
        }
    } else if (kind == 1 || kind == 2) {
        for (Item* line = Item_First(item->poly.fills); line;) {
            SList* path = Item_GetKind(line) == kItemLine ? line->line.vertices : nullptr;
            if (path && isClosed(path))
                cleanRing(path, &scratch);
            line = path && path->count < 2 ? Item_Delete(w, item->poly.fills, line, 0) : line->next;
        }
    }
}

int PolyShape_ItemToPolygons(Workspace*, Item* item, SList* list)
{
    if (!item || !list)
        return 0;
    while (Item* it = Item_First(list))
        Item_RemoveNoUndo(list, it);
    const bool polygon = Item_GetKind(item) == kItemPolygon;
    const int32_t type = polygon ? item->poly.polyType : 0;
    if (polygon && (type == 1 || type == 2))
        item->poly.polyType = kPolyPlain;
    PEGeom area = ApFab_ItemArea(item);
    if (polygon)
        item->poly.polyType = type;
    PEGeom merged = area ? Poly_Merge(area, 1) : nullptr;
    if (!merged)
        return 0;
    const DrawAttr attr{item->layer, item->aperture, item->fill, item->width};
    PolyEng_GeomToItemsFine(merged, &attr, 0, list);
    Poly_DeleteGeom(merged);
    return list->count > 0;
}
