// The drill and mill sorts of an NC layer. Candidates are taken out of the layer's list into
// temporary lists by type; the walk links the cheapest after the previously placed item until none
// is left. Hits are moved between point lists without journal (the sorts clear it).
//
// Consecutive hits that come from alike drill paths share one element (the placed element is
// extended); a candidate no cost below the bound reaches goes back after the last placed item.
#include "ncdata/nc_sort.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/internal/nc_sort_hits.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_services.h"

namespace {

bool isMill(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }
bool isDrillPath(int32_t type) { return type == kNcPlatedDrill || type == kNcUnplatedDrill; }
bool ofKind(const NcElement* e, int kind) { return kind == 2 ? isMill(e->type) : Nc_IsDrillType(e->type) != 0; }

int modeOf(const Workspace* w) { return Nc_IsPanelNcMode(w) ? 1 : 0; }

GeomPoint bodyPoint(const NcElement* e, int at) { return GeomPoint {e->values.body[at], e->values.body[at + 1]}; }

const NcPoint* firstOf(const SList* list) { return list ? static_cast<const NcPoint*>(list->head) : nullptr; }
const NcPoint* lastOf(const SList* list) { return list ? static_cast<const NcPoint*>(list->tail) : nullptr; }
GeomPoint posOr(const NcPoint* p, GeomPoint fallback) { return p ? Nc_GetPointPos(p) : fallback; }

// Entry and exit points of the mill sort and of the board block's ends.
GeomPoint entryOf(const NcElement* e)
{
    if (e->type == kNcMillPath)
        return posOr(firstOf(e->points), GeomPoint {0, 0});
    if (e->type == kNcDrilledText || e->type == kNcDrillSlot)
        return bodyPoint(e, 0);
    return posOr(firstOf(Nc_GetElementPointList(e)), bodyPoint(e, 0));
}

GeomPoint exitOf(const NcElement* e)
{
    if (e->type == kNcMillPath)
        return posOr(lastOf(e->points), GeomPoint {0, 0});
    if (e->type == kNcDrilledText)
        return bodyPoint(e, 0);
    if (e->type == kNcDrillSlot)
        return bodyPoint(e, 2);
    return posOr(lastOf(Nc_GetElementPointList(e)), bodyPoint(e, 0));
}

GeomPoint inImage(const Workspace* w, int32_t index, GeomPoint p)
{
    if (const void* image = Nc_Services().panelImageAt(w, index))
        Nc_Services().mapImagePoint(w, image, &p);
    return p;
}

// The proxy of a board block: from its first entry in the first image to its last exit in the
// last image.
NcElement* makeProxy(Workspace* w, const std::vector<NcElement*>& block, int32_t type, int32_t tool)
{
    NcElement* proxy = Nc_NewElement(type, tool, 1);
    const int32_t last = Nc_Services().panelImageCount(w) - 1;
    const GeomPoint a = inImage(w, 0, entryOf(block.front()));
    const GeomPoint b = inImage(w, last, exitOf(block.back()));
    proxy->values.body[0] = a.x;
    proxy->values.body[1] = a.y;
    proxy->values.body[2] = b.x;
    proxy->values.body[3] = b.y;
    return proxy;
}

struct HitCand {
    NcPoint* point; // null once taken
    NcElement* path;
    GeomPoint at;
};

// The candidates of one tool.
struct Candidates {
    std::vector<NcElement*> paths; // drill path headers, their points moved into `hits`
    std::vector<HitCand> hits;
    std::vector<NcElement*> texts, slots, circles, mills;
    std::vector<NcElement*> block;
    NcElement* proxy = nullptr;
};

void detachHits(Candidates& c, NcElement* path)
{
    for (auto* p = static_cast<NcPoint*>(path->points->head); p;) {
        NcPoint* next = p->next;
        p->next = nullptr;
        c.hits.push_back(HitCand {p, path, Nc_GetPointPos(p)});
        p = next;
    }
    path->points->head = path->points->tail = nullptr;
    path->points->count = 0;
    c.paths.push_back(path);
}

// Takes the tool's elements of the kind out of the list: the mode's into the candidate lists, in
// panel NC mode the board's into the block; outside it the others stay.
void collect(Workspace* w, SList* list, int32_t tool, int kind, Candidates& c)
{
    const int mode = modeOf(w);
    NcElement* before = nullptr;
    for (NcElement* e = Nc_FirstElement(list); e;) {
        NcElement* next = e->next;
        const bool take = e->tool == tool && ofKind(e, kind) && (e->panel == mode || mode == 1);
        if (!take) {
            before = e;
            e = next;
            continue;
        }
        Nc_UnlinkElementAfter(list, before, e);
        if (e->panel != mode)
            c.block.push_back(e);
        else if (kind == 2)
            c.mills.push_back(e);
        else if (isDrillPath(e->type))
            detachHits(c, e);
        else
            (e->type == kNcDrilledText ? c.texts : e->type == kNcDrillSlot ? c.slots : c.circles).push_back(e);
        e = next;
    }
}

NcElement* firstOfTool(const SList* list, int32_t tool, int kind, NcElement** before)
{
    *before = nullptr;
    for (NcElement* e = Nc_FirstElement(list); e; e = e->next) {
        if (e->tool == tool && ofKind(e, kind))
            return e;
        *before = e;
    }
    return nullptr;
}

void appendPoint(NcElement* e, NcPoint* p)
{
    p->next = nullptr;
    Nc_LinkPointRaw(e->points, p, static_cast<NcPoint*>(e->points->tail), nullptr);
}

// The walk's place in the layer: the item placed last and where the machine stands.
struct Walk {
    Workspace* w;
    SList* list;
    NcElement* prev;
    GeomPoint pos;
    NcSortParams params;
    NcElement* hitElement = nullptr; // the element the last hit went into, while it is `prev`
    NcHitSearchKind search = NcHitSearchKind::Tree;
};

void place(Walk& k, NcElement* e)
{
    Nc_LinkElementAfter(k.list, k.prev, e);
    k.prev = e;
    k.hitElement = nullptr;
}

void placeBlock(Walk& k, Candidates& c)
{
    for (NcElement* e : c.block)
        place(k, e);
    c.block.clear();
}

// Moves a hit into the element after the placed item (a new one like its drill path).
void takeHit(Walk& k, HitCand& h)
{
    NcElement* target = k.hitElement && k.hitElement == k.prev && NcEd_SameElementKind(k.prev, h.path)
                            ? k.prev
                            : NcEd_NextOrNewElementLike(k.w, k.list, h.path, k.prev);
    appendPoint(target, h.point);
    k.prev = k.hitElement = target;
    k.pos = h.at;
    h.point = nullptr;
}

enum class Pick { None, Hit, Text, Slot, Circle };

// The cheapest candidate: hits, texts, slots (start, then end, which reverses the slot when
// strictly cheaper), circles; ties go to the earlier group and element.
Pick cheapest(Walk& k, Candidates& c, const NcHitSearch& hits, size_t* index)
{
    int64_t best = kNcSortBound;
    Pick pick = Pick::None;
    const size_t hit = hits.cheapest(k.params, k.pos, &best);
    if (hit != NcHitSearch::kNone) {
        pick = Pick::Hit;
        *index = hit;
    }
    auto offer = [&](GeomPoint at, Pick what, size_t i) {
        const int64_t cost = NcEd_SortCost(k.params, k.pos.x, k.pos.y, at.x, at.y);
        if (cost < best) {
            best = cost;
            pick = what;
            *index = i;
            return true;
        }
        return false;
    };
    for (size_t i = 0; i < c.texts.size(); ++i)
        if (c.texts[i])
            offer(bodyPoint(c.texts[i], 0), Pick::Text, i);
    for (size_t i = 0; i < c.slots.size(); ++i) {
        NcElement* s = c.slots[i];
        if (!s)
            continue;
        offer(bodyPoint(s, 0), Pick::Slot, i);
        if (s != c.proxy && offer(bodyPoint(s, 2), Pick::Slot, i)) {
            std::swap(s->values.body[0], s->values.body[2]);
            std::swap(s->values.body[1], s->values.body[3]);
            s->regenerate = 1;
        }
    }
    for (size_t i = 0; i < c.circles.size(); ++i)
        if (c.circles[i])
            offer(entryOf(c.circles[i]), Pick::Circle, i);
    return pick;
}

// The hits still to place (a hit taken before the walk, the first of a first/last sort, is out).
NcHitSearch hitSearch(const Walk& k, const Candidates& c)
{
    std::vector<GeomPoint> at;
    at.reserve(c.hits.size());
    for (const HitCand& h : c.hits)
        at.push_back(h.at);
    NcHitSearch search(std::move(at), k.search);
    for (size_t i = 0; i < c.hits.size(); ++i)
        if (!c.hits[i].point)
            search.take(i);
    return search;
}

void walkDrill(Walk& k, Candidates& c)
{
    NcHitSearch hits = hitSearch(k, c);
    for (size_t i = 0;;) {
        const Pick pick = cheapest(k, c, hits, &i);
        if (pick == Pick::None)
            return;
        if (pick == Pick::Hit) {
            takeHit(k, c.hits[i]);
            hits.take(i);
            continue;
        }
        std::vector<NcElement*>& from = pick == Pick::Text ? c.texts : pick == Pick::Slot ? c.slots : c.circles;
        NcElement* e = from[i];
        from[i] = nullptr;
        if (e == c.proxy) {
            placeBlock(k, c);
            k.pos = bodyPoint(e, 2);
            continue;
        }
        place(k, e);
        k.pos = exitOf(e);
    }
}

// What the walk left: hits back into their drill paths, every element after the last placed
// item in list order; emptied drill paths and the proxy freed.
void finish(Walk& k, Candidates& c)
{
    for (HitCand& h : c.hits)
        if (h.point)
            appendPoint(h.path, h.point);
    for (NcElement* path : c.paths) {
        if (path->points->count > 0)
            place(k, path);
        else
            Nc_FreeElement(path);
    }
    for (std::vector<NcElement*>* group : {&c.texts, &c.slots, &c.circles, &c.mills})
        for (NcElement* e : *group)
            if (e && e != c.proxy)
                place(k, e);
    placeBlock(k, c);
    if (c.proxy)
        Nc_FreeElement(c.proxy);
    c = Candidates {};
}

void addProxy(Workspace* w, Candidates& c, int32_t tool, int kind)
{
    if (c.block.empty())
        return;
    c.proxy = makeProxy(w, c.block, kind == 2 ? kNcMillSlot : kNcDrillSlot, tool);
    (kind == 2 ? c.mills : c.slots).push_back(c.proxy);
}

// Each tool's walk starts at the start position.
void sortDrillTool(Workspace* w, Layer* layer, int32_t tool, GeomPoint start, Walk& k)
{
    SList* list = layer->ncElements;
    NcElement* anchor = nullptr;
    if (!firstOfTool(list, tool, 3, &anchor))
        return;
    Candidates c;
    collect(w, list, tool, 3, c);
    addProxy(w, c, tool, 3);
    k.prev = anchor;
    k.pos = start;
    k.hitElement = nullptr;
    walkDrill(k, c);
    finish(k, c);
}

// The entry points of the mill elements to place, searched as the drill walk searches its hits:
// the cheapest from the position, the earliest on a tie.
void walkMill(Walk& k, Candidates& c)
{
    std::vector<GeomPoint> at;
    at.reserve(c.mills.size());
    for (NcElement* e : c.mills)
        at.push_back(!e ? GeomPoint {0, 0} : e == c.proxy ? bodyPoint(c.proxy, 0) : entryOf(e));
    NcHitSearch entries(std::move(at), k.search);
    for (size_t i = 0; i < c.mills.size(); ++i)
        if (!c.mills[i])
            entries.take(i);
    for (;;) {
        int64_t best = kNcSortBound;
        const size_t pick = entries.cheapest(k.params, k.pos, &best);
        if (pick == NcHitSearch::kNone)
            return;
        entries.take(pick);
        NcElement* e = c.mills[pick];
        c.mills[pick] = nullptr;
        if (e == c.proxy) {
            placeBlock(k, c);
            k.pos = bodyPoint(e, 2);
        } else {
            place(k, e);
            k.pos = exitOf(e);
        }
    }
}

bool sortable(const Workspace* w, const Layer* layer)
{
    return w && layer && layer->ncElements && layer->ncTable;
}

void done(Workspace* w, Layer* layer)
{
    NcEd_RegenerateStaleInLayer(w, layer);
    App_SetModified(w);
}

// The hit of the tool's drill paths of the mode nearest the position within `range`.
HitCand nearestHit(Workspace* w, const Layer* layer, int32_t tool, GeomPoint at, int32_t range)
{
    HitCand found {nullptr, nullptr, {0, 0}};
    int64_t best = int64_t {range} + 1;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        if (e->tool != tool || !isDrillPath(e->type) || e->panel != modeOf(w))
            continue;
        for (auto* p = static_cast<NcPoint*>(e->points->head); p; p = p->next) {
            const GeomPoint q = Nc_GetPointPos(p);
            const int64_t d = Geom_Distance(at.x, at.y, q.x, q.y);
            if (d < best) {
                best = d;
                found = HitCand {p, e, q};
            }
        }
    }
    return found;
}

void unlinkPoint(NcElement* e, NcPoint* point)
{
    NcPoint* before = nullptr;
    for (auto* p = static_cast<NcPoint*>(e->points->head); p && p != point; p = p->next)
        before = p;
    Nc_UnlinkPointRaw(e->points, point, before, point->next);
    point->next = nullptr;
}

NcElement* lastOfTool(const SList* list, int32_t tool)
{
    NcElement* last = nullptr;
    for (NcElement* e = Nc_FirstElement(list); e; e = e->next)
        if (e->tool == tool && Nc_IsDrillType(e->type))
            last = e;
    return last;
}

} // namespace

int64_t NcEd_SortCost(const NcSortParams& params, int32_t x, int32_t y, int32_t cx, int32_t cy)
{
    const int64_t d = Geom_Distance(x, y, cx, cy);
    if (params.method != kNcSortScanX && params.method != kNcSortScanY)
        return d;
    const int64_t c = params.method == kNcSortScanX ? int64_t {y} - cy : int64_t {x} - cx;
    const int64_t e = params.halfBand;
    const int64_t b = c > e ? c - e : c < -e ? c + e : 0;
    return d - b;
}

bool NcEd_SameElementKind(const NcElement* a, const NcElement* b)
{
    return a && b && a->type == b->type && a->tool == b->tool && a->panel == b->panel;
}

NcElement* NcEd_NewElementLike(Workspace* w, SList* list, const NcElement* model, NcElement* after)
{
    if (!list || !model)
        return nullptr;
    NcElement* e = Nc_NewElement(model->type, model->tool, model->panel);
    e->values.feedRate = model->values.feedRate;
    e->values.compSide = model->values.compSide;
    e->values.compIndex = model->values.compIndex;
    Nc_InsertElement(w, list, after, e);
    return e;
}

NcElement* NcEd_NextOrNewElementLike(Workspace* w, SList* list, const NcElement* model, NcElement* given)
{
    NcElement* next = given ? given->next : Nc_FirstElement(list);
    return next && NcEd_SameElementKind(next, model) ? next : NcEd_NewElementLike(w, list, model, given);
}

bool NcEd_DeleteIfNoHits(Workspace* w, SList* list, NcElement* element)
{
    if (!list || !element || (element->points && element->points->count > 0))
        return false;
    NcElement* before = nullptr;
    if (!List_ChainFind(Nc_FirstElement(list), element, &before))
        return false;
    Nc_DeleteElement(w, nullptr, list, &element);
    return true;
}

void NcEd_SortDrillElements(Workspace* w, Layer* layer, int32_t startX, int32_t startY, int method, int32_t scanWidth)
{
    NcEd_SortDrillElementsBy(w, layer, startX, startY, method, scanWidth, NcHitSearchKind::Tree);
}

void NcEd_SortDrillElementsBy(Workspace* w, Layer* layer, int32_t startX, int32_t startY, int method,
                              int32_t scanWidth, NcHitSearchKind search)
{
    if (!sortable(w, layer))
        return;
    Undo_BeginNonUndoable(w);
    Walk k {w, layer->ncElements, nullptr, {startX, startY}, NcSortParams {method, scanWidth / 2}};
    k.search = search;
    for (const NcTool* t = layer->ncTable->first; t; t = t->next)
        sortDrillTool(w, layer, t->number, GeomPoint {startX, startY}, k);
    done(w, layer);
    Undo_PopTag(w);
}

int NcEd_SortDrillFirstLast(Workspace* w, Layer* layer, int32_t tool, int32_t toolSize, int32_t firstX, int32_t firstY,
                            int32_t lastX, int32_t lastY, int32_t startX, int32_t startY, int method, int32_t scanWidth)
{
    if (!sortable(w, layer))
        return 0;
    SList* list = layer->ncElements;
    NcElement* anchor = nullptr;
    if (!firstOfTool(list, tool, 3, &anchor))
        return 0;
    // The two must be different hits: the same one for both positions counts as no last hit.
    const HitCand first = nearestHit(w, layer, tool, {firstX, firstY}, toolSize);
    const HitCand last = nearestHit(w, layer, tool, {lastX, lastY}, toolSize);
    if (!first.point)
        return 5;
    if (!last.point || last.point == first.point)
        return 6;
    Undo_BeginNonUndoable(w);
    NcElement header = *last.path; // its kind, for the element the last hit goes into
    header.next = nullptr;
    header.points = nullptr;
    unlinkPoint(last.path, last.point);
    NcEd_DeleteIfNoHits(w, list, last.path);
    Candidates c;
    collect(w, list, tool, 3, c);
    addProxy(w, c, tool, 3);
    Walk k {w, list, anchor, {startX, startY}, NcSortParams {method, scanWidth / 2}};
    for (HitCand& h : c.hits)
        if (h.point == first.point) {
            takeHit(k, h);
            break;
        }
    k.pos = GeomPoint {startX, startY};
    walkDrill(k, c);
    finish(k, c);
    NcElement* tail = lastOfTool(list, tool);
    NcElement* into = tail && NcEd_SameElementKind(tail, &header) ? tail : NcEd_NewElementLike(w, list, &header, tail);
    appendPoint(into, last.point);
    done(w, layer);
    Undo_PopTag(w);
    return 0;
}

void NcEd_SortMillElements(Workspace* w, Layer* layer, int32_t startX, int32_t startY)
{
    NcEd_SortMillElementsBy(w, layer, startX, startY, NcHitSearchKind::Tree);
}

void NcEd_SortMillElementsBy(Workspace* w, Layer* layer, int32_t startX, int32_t startY, NcHitSearchKind search)
{
    if (!sortable(w, layer))
        return;
    Undo_BeginNonUndoable(w);
    Walk k {w, layer->ncElements, nullptr, {startX, startY}, NcSortParams {}};
    k.search = search;
    for (const NcTool* t = layer->ncTable->first; t; t = t->next) {
        NcElement* anchor = nullptr;
        if (!firstOfTool(k.list, t->number, 2, &anchor))
            continue;
        Candidates c;
        collect(w, k.list, t->number, 2, c);
        addProxy(w, c, t->number, 2);
        k.prev = anchor;
        k.pos = GeomPoint {startX, startY};
        walkMill(k, c);
        finish(k, c);
    }
    App_SetModified(w);
    Undo_PopTag(w);
}

int32_t NcEd_ToolOfNearestHit(const Layer* layer, int32_t x, int32_t y)
{
    if (!layer || !layer->ncTable)
        return 0;
    int64_t best = 1;
    for (const NcTool* t = layer->ncTable->first; t; t = t->next)
        best = t->size + int64_t {1} > best ? t->size + int64_t {1} : best;
    int32_t tool = 0;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        if (!isDrillPath(e->type))
            continue;
        for (const NcPoint* p = firstOf(e->points); p; p = p->next) {
            const GeomPoint q = Nc_GetPointPos(p);
            const int64_t d = Geom_Distance(x, y, q.x, q.y);
            if (d < best) {
                best = d;
                tool = e->tool;
                if (d <= 1270)
                    return tool;
            }
        }
    }
    return tool;
}
