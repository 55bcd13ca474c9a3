// Trapezoid decomposition by a sweep from bottom to top.
//
// Glossary: the scan line is the current sweep height y; waiting edges are sorted by lower y and
// not yet reached; active edges cross the scan line, ordered by their x there; a band is the
// strip between two paired active edges (first with second, third with fourth: the even-odd
// rule). A band grows while its two edges continue unchanged and is emitted as one trapezoid
// when an edge is inserted between them or either of them ends.
#include "model/geom_trapezoid.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/mem_alloc.h"
#include "model/geom_box.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

// The edges live in one block that never grows, because the sweep's lists link them by pointers
// into it. The sweep frees the block.
struct EdgeSet {
    TrapEdge* edges = nullptr;
    int capacity = 0;
    int count = 0;
};

bool makeEdgeSet(EdgeSet* set, int64_t capacity)
{
    // The limit keeps the byte size, which is passed to the allocator as an int, from overflowing.
    // On false nothing has been allocated.
    if (capacity <= 0 || capacity > std::numeric_limits<int>::max() / static_cast<int64_t>(sizeof(TrapEdge)))
        return false;
    set->capacity = static_cast<int>(capacity);
    set->edges = static_cast<TrapEdge*>(Mem_Alloc(set->capacity * static_cast<int>(sizeof(TrapEdge))));
    return true;
}

void addEdge(EdgeSet* set, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    // A horizontal edge bounds no band on its left or right and would have no single x at its
    // height, so it is left out.
    if (y1 == y2 || set->count >= set->capacity)
        return;
    // After the swap (x1, y1) is the upper end, whichever way the outline ran. The lower y also
    // becomes startY, since nothing of the edge has been emitted yet.
    if (y1 < y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int32_t lowerY = Geom_Narrow(y2);
    set->edges[set->count++] =
        TrapEdge{Geom_Narrow(x1), Geom_Narrow(y1), Geom_Narrow(x2), lowerY, nullptr, nullptr, lowerY};
}

bool sortsBefore(const TrapEdge* a, const TrapEdge* b)
{
    if (a->lowerY != b->lowerY)
        return a->lowerY < b->lowerY;
    if (a->lowerX != b->lowerX)
        return a->lowerX < b->lowerX;
    return a->upperX < b->upperX;
}

// Heap sort of the edges, linked in that order; returns the first.
TrapEdge* sortEdges(EdgeSet* set)
{
    std::vector<TrapEdge*> order;
    order.reserve(static_cast<size_t>(set->count));
    for (int i = 0; i < set->count; ++i)
        order.push_back(&set->edges[i]);
    auto before = [](const TrapEdge* a, const TrapEdge* b) { return sortsBefore(a, b); };
    std::make_heap(order.begin(), order.end(), before);
    std::sort_heap(order.begin(), order.end(), before);
    for (size_t i = 0; i + 1 < order.size(); ++i)
        order[i]->next = order[i + 1];
    if (!order.empty())
        order.back()->next = nullptr;
    return order.empty() ? nullptr : order.front();
}

// Edges leaving one vertex tie on x there, so their upper ends decide. From (0, 0), the edge to
// (-5, 10) goes before the one to (5, 10).
bool activeBelow(const TrapEdge* a, const TrapEdge* b, int32_t y)
{
    int32_t xa = TrapEdge_XAt(a, y);
    int32_t xb = TrapEdge_XAt(b, y);
    return xa != xb ? xa < xb : a->upperX < b->upperX;
}

// Moves each waiting edge that starts at or below y into the active list at its place by x. The
// existing pairs stay as they are, which is how emitBands can tell that an edge has come between
// two partners.
void insertWaiting(TrapEdge** waiting, TrapEdge** active, int32_t y)
{
    while (*waiting && (*waiting)->lowerY <= y) {
        // One link field serves both lists, so the waiting head must move on before the edge is
        // linked into the active list.
        TrapEdge* e = *waiting;
        *waiting = e->next;
        e->pair = nullptr;
        TrapEdge** at = active;
        while (*at && activeBelow(*at, e, y))
            at = &(*at)->next;
        e->next = *at;
        *at = e;
    }
}

void pairUp(TrapEdge* active)
{
    for (TrapEdge* e = active; e; e = e->next)
        e->pair = nullptr;
    // With an odd number of edges the last keeps a null pair and bounds no band.
    for (TrapEdge* e = active; e && e->next; e = e->next->next) {
        e->pair = e->next;
        e->next->pair = e;
    }
}

// The next height at which the active edges change. Every active edge is looked at because they
// are ordered by x, not by upper end; the waiting list is sorted by lower y, so its head is
// enough.
int32_t nextScanLine(const TrapEdge* active, const TrapEdge* waiting)
{
    int32_t y = std::numeric_limits<int32_t>::max();
    for (const TrapEdge* e = active; e; e = e->next)
        y = std::min(y, e->upperY);
    return waiting ? std::min(y, waiting->lowerY) : y;
}

void emit(SList* list, TrapEdge* left, TrapEdge* right, int32_t y)
{
    auto* t = static_cast<Trapezoid*>(Mem_Alloc(sizeof(Trapezoid)));
    *t = Trapezoid{nullptr,
                   left->startY,
                   y,
                   TrapEdge_XAt(left, left->startY),
                   TrapEdge_XAt(left, y),
                   TrapEdge_XAt(right, left->startY),
                   TrapEdge_XAt(right, y)};
    if (list->tail)
        static_cast<Trapezoid*>(list->tail)->next = t;
    else
        list->head = t;
    list->tail = t;
    ++list->count;
    // Both edges now start their next trapezoid where this one ended.
    left->startY = y;
    right->startY = y;
}

void emitBands(SList* list, TrapEdge* active, int32_t y)
{
    for (TrapEdge* e = active; e;) {
        TrapEdge* f = e->pair;
        if (!f) {
            e = e->next;
            continue;
        }
        // An unchanged band is left to grow, so one trapezoid can span several scan lines.
        if (f != e->next || y == e->upperY || y == f->upperY)
            emit(list, e, f, y);
        // Continuing after the partner passes over edges inserted inside the band; they have no
        // pair until the next pairUp.
        e = f->next;
    }
}

// Only unlinks, as the edges belong to the set's block. It runs after emitBands, which still needs
// the ended edges in the list.
void removeEnded(TrapEdge** active, int32_t y)
{
    for (TrapEdge** at = active; *at;) {
        if ((*at)->upperY == y)
            *at = (*at)->next;
        else
            at = &(*at)->next;
    }
}

// Each step pairs the edges before moving up, so the pairs describe the strip just below the new
// height. Insertion then shows which bands are split, emission closes them, and only then are
// ended edges dropped. Takes over the set's block and frees it.
SList* sweep(EdgeSet* set)
{
    SList* list = Node_NewList();
    TrapEdge* waiting = sortEdges(set);
    TrapEdge* active = nullptr;
    while (waiting) {
        // Outlines stacked one above the other leave the active list empty in between: the scan
        // line then jumps to the next waiting edge instead of ending the sweep.
        int32_t y = waiting->startY;
        insertWaiting(&waiting, &active, y);
        while (active) {
            pairUp(active);
            int32_t next = nextScanLine(active, waiting);
            // Without progress the loop would never end. Leaving with edges still active also
            // stops the outer loop, and the trapezoids made so far are returned.
            if (next <= y)
                break;
            y = next;
            insertWaiting(&waiting, &active, y);
            emitBands(list, active, y);
            removeEnded(&active, y);
        }
        if (active)
            break;
    }
    Mem_Free(set->edges, set->capacity * static_cast<int>(sizeof(TrapEdge)));
    return list;
}

} // namespace

int32_t TrapEdge_XAt(const TrapEdge* edge, int32_t y)
{
    if (!edge)
        return 0;
    // The ends are returned exactly, so edges sharing a vertex agree on its x. In between, an edge
    // from (0, 0) to (10, 4) gives 2.5 at y = 1, truncated to 2.
    if (y == edge->lowerY)
        return edge->lowerX;
    if (y == edge->upperY)
        return edge->upperX;
    double dx = double(edge->upperX) - edge->lowerX;
    double t = (double(y) - edge->lowerY) / (double(edge->upperY) - edge->lowerY);
    return Geom_Trunc(edge->lowerX + dx * t);
}

SList* Geom_TrapezoidsOfOutlines(const SList* const* outlines, int count)
{
    // A list of n vertices gives at most n - 1 edges, so the vertex total is enough capacity. Null
    // outlines leave it at 0, and the function returns before they are read.
    int64_t total = 0;
    for (int i = 0; outlines && i < count; ++i)
        total += std::max(0, Vtx_ListCount(outlines[i]));
    EdgeSet set;
    if (total <= 2 || !makeEdgeSet(&set, total))
        return nullptr;
    for (int i = 0; i < count; ++i)
        for (const Vertex* v = Vtx_First(outlines[i]); v && Vtx_Next(v); v = Vtx_Next(v))
            addEdge(&set, v->x, v->y, v->next->x, v->next->y);
    return sweep(&set);
}

SList* Geom_TrapezoidsOfScreenPolygons(const GeomPoint* points, const int* counts, int polygons, int total)
{
    EdgeSet set;
    if (!points || !counts || total < 3 || !makeEdgeSet(&set, total))
        return nullptr;
    int at = 0;
    for (int p = 0; p < polygons && at < total; ++p) {
        // A count running past the total is cut: with counts 4 and 5 and a total of 7, the second
        // polygon gets 3 points and so 2 edges.
        int n = std::min(counts[p], total - at);
        for (int i = 0; i + 1 < n; ++i) {
            const GeomPoint& a = points[at + i];
            const GeomPoint& b = points[at + i + 1];
            // The products are taken in 64 bits and narrowed in addEdge. Negating y turns the
            // downward screen axis up, so (3, 5) becomes (48, -80).
            addEdge(&set, 16 * int64_t{a.x}, -16 * int64_t{a.y}, 16 * int64_t{b.x}, -16 * int64_t{b.y});
        }
        at += std::max(n, 0);
    }
    return sweep(&set);
}

void Geom_TrapezoidCorners(const Trapezoid* t, GeomPoint out[4])
{
    if (!t || !out)
        return;
    out[0] = GeomPoint{t->leftBottomX, t->bottomY};
    out[1] = GeomPoint{t->leftTopX, t->topY};
    out[2] = GeomPoint{t->rightTopX, t->topY};
    out[3] = GeomPoint{t->rightBottomX, t->bottomY};
}

void Geom_TrapezoidToScreen(const Trapezoid* t, GeomPoint out[4])
{
    Geom_TrapezoidCorners(t, out);
    if (!t || !out)
        return;
    // The negation is done in 64 bits because the lowest int32 has no int32 opposite. Division
    // cuts toward zero: y = -40 gives 2.
    for (int i = 0; i < 4; ++i)
        out[i] = GeomPoint{out[i].x / 16, Geom_Narrow(-int64_t{out[i].y} / 16)};
}

void Geom_FreeTrapList(SList* list)
{
    if (!list)
        return;
    for (auto* t = static_cast<Trapezoid*>(list->head); t;) {
        // The link is read before the record holding it is freed.
        Trapezoid* next = t->next;
        Mem_Free(t, sizeof(Trapezoid));
        t = next;
    }
    Node_FreeListHeader(list);
}
