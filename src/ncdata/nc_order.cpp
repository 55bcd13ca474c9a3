// The manual order edits (see the header). Cases by held and target: element to element, element
// to hit (the target's drill path split around the element), hit to element, hit to hit of an
// alike drill path (relinked within it) and hit to hit of another (split, the hit in an element of
// its own between the parts).
#include "ncdata/nc_order.h"

#include <utility>

#include "core/mem_alloc.h"
#include "core/ws_settings.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_sort.h"

namespace {

constexpr int32_t kSelNcElement = 45;
constexpr int32_t kSelNcPoint = 46;

// Where a record stands: its list and its predecessor (null at the head).
struct Place {
    SList* list;
    void* before;
};

// A change entry's block: the record is an element (within one element list) or a point (between
// point lists); `now` is where it stands, `other` where it stood.
struct PlaceSave {
    bool point;
    Place now;
    Place other;
};

void takeOut(bool point, void* record, const Place& p)
{
    if (point) {
        auto* q = static_cast<NcPoint*>(record);
        Nc_UnlinkPointRaw(p.list, q, static_cast<NcPoint*>(p.before), q->next);
        q->next = nullptr;
    } else {
        Nc_UnlinkElementAfter(p.list, static_cast<NcElement*>(p.before), static_cast<NcElement*>(record));
    }
}

void putIn(bool point, void* record, const Place& p)
{
    if (point) {
        auto* before = static_cast<NcPoint*>(p.before);
        NcPoint* after = before ? before->next : static_cast<NcPoint*>(p.list->head);
        Nc_LinkPointRaw(p.list, static_cast<NcPoint*>(record), before, after);
    } else {
        Nc_LinkElementAfter(p.list, static_cast<NcElement*>(p.before), static_cast<NcElement*>(record));
    }
}

// Undo and redo are the same exchange: the journal replays in order, so the record stands where
// the entry left it.
void exchangePlace(Workspace*, UndoEntry* e)
{
    auto* save = static_cast<PlaceSave*>(e->first);
    if (!save || !e->object)
        return;
    takeOut(save->point, e->object, save->now);
    putIn(save->point, e->object, save->other);
    std::swap(save->now, save->other);
}

template <class T>
T* predecessor(const SList* list, const T* record)
{
    T* before = nullptr;
    for (T* r = list ? static_cast<T*>(list->head) : nullptr; r && r != record; r = r->next)
        before = r;
    return before;
}

void journal(Workspace* w, bool point, void* record, Place now, Place was)
{
    if (!Undo_CurrentTag(w))
        return;
    auto* save = static_cast<PlaceSave*>(Mem_TryAlloc(sizeof(PlaceSave)));
    if (!save)
        return;
    *save = PlaceSave {point, now, was};
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindNcPlace, nullptr, record, save, nullptr))
        Mem_Free(save, sizeof(PlaceSave));
}

// The element, relinked after `after` (null: at the head).
void relinkElement(Workspace* w, SList* list, NcElement* e, NcElement* after)
{
    const Place was {list, predecessor<NcElement>(list, e)};
    takeOut(false, e, was);
    putIn(false, e, Place {list, after});
    journal(w, false, e, Place {list, after}, was);
}

// The point, from its list into `to` after `after` (null: at the front).
void movePoint(Workspace* w, SList* from, NcPoint* p, SList* to, NcPoint* after)
{
    const Place was {from, predecessor<NcPoint>(from, p)};
    takeOut(true, p, was);
    putIn(true, p, Place {to, after});
    journal(w, true, p, Place {to, after}, was);
}

struct Held {
    Layer* layer = nullptr;
    NcElement* element = nullptr;
    NcPoint* hit = nullptr; // null: the whole element
};

bool read(const SelItem* item, Held* out)
{
    if (!item || (item->kind != kSelNcElement && item->kind != kSelNcPoint) || !item->data[0] || !item->data[1])
        return false;
    out->layer = static_cast<Layer*>(item->data[0]);
    out->element = static_cast<NcElement*>(item->data[1]);
    out->hit = item->kind == kSelNcPoint ? static_cast<NcPoint*>(item->data[2]) : nullptr;
    return item->kind == kSelNcElement || out->hit;
}

NcPoint* firstHit(const NcElement* e) { return static_cast<NcPoint*>(e->points->head); }
NcPoint* lastHit(const NcElement* e) { return static_cast<NcPoint*>(e->points->tail); }

// Moves the hits from `first` up to (not including) `stop` out of `from`, in order, to the front
// of `to`.
void moveRun(Workspace* w, NcElement* from, NcPoint* first, NcPoint* stop, NcElement* to)
{
    NcPoint* after = nullptr;
    for (NcPoint* p = first; p && p != stop;) {
        NcPoint* next = p->next;
        movePoint(w, from->points, p, to->points, after);
        after = p;
        p = next;
    }
}

// The element directly after `e` when alike the model, else a new one like it there.
NcElement* nextOrNew(Workspace* w, SList* list, const NcElement* model, NcElement* e)
{
    return NcEd_NextOrNewElementLike(w, list, model, e);
}

// The hits of T after c move to the front of the element after `e` (or a new one like T).
void splitAfter(Workspace* w, SList* list, NcElement* t, NcPoint* c, NcElement* e)
{
    if (c->next)
        moveRun(w, t, c->next, nullptr, nextOrNew(w, list, t, e));
}

// 1: element to element. Also the first step of element to hit.
bool elementToElement(Workspace* w, SList* list, NcElement* e, NcElement* t, bool before)
{
    if (e == t || (before ? e->next == t : t->next == e))
        return false;
    // E is not T's predecessor (before) nor T (after): taking E out leaves T's place as it is.
    relinkElement(w, list, e, before ? predecessor<NcElement>(list, t) : t);
    return true;
}

// 2: element to hit c of drill path T.
bool elementToHit(Workspace* w, SList* list, NcElement* e, NcElement* t, NcPoint* c, bool before)
{
    bool changed = elementToElement(w, list, e, t, before);
    if (before && c != firstHit(t)) {
        NcElement* part = NcEd_NewElementLike(w, list, t, predecessor<NcElement>(list, e));
        moveRun(w, t, firstHit(t), c, part);
        changed = true;
    } else if (!before && c->next) {
        splitAfter(w, list, t, c, e);
        changed = true;
    }
    return changed;
}

// 3: hit h of E to element T.
void hitToElement(Workspace* w, SList* list, const Held& held, NcElement* t, bool before)
{
    NcElement* e = held.element;
    if (before) {
        NcElement* into = NcEd_SameElementKind(t, e) ? t : NcEd_NewElementLike(w, list, e, predecessor<NcElement>(list, t));
        movePoint(w, e->points, held.hit, into->points, lastHit(into));
    } else {
        movePoint(w, e->points, held.hit, nextOrNew(w, list, e, t)->points, nullptr);
    }
}

// 4 and 5: hit h of E to hit c of T.
void hitToHit(Workspace* w, SList* list, const Held& held, NcElement* t, NcPoint* c, bool before)
{
    NcElement* e = held.element;
    if (NcEd_SameElementKind(e, t)) {
        movePoint(w, e->points, held.hit, t->points, before ? predecessor<NcPoint>(t->points, c) : c);
        return;
    }
    if (before && c == firstHit(t)) {
        movePoint(w, e->points, held.hit, NcEd_NewElementLike(w, list, e, predecessor<NcElement>(list, t))->points, nullptr);
        return;
    }
    if (before)
        moveRun(w, t, c, nullptr, nextOrNew(w, list, t, t));
    NcElement* own = NcEd_NewElementLike(w, list, e, t);
    movePoint(w, e->points, held.hit, own->points, nullptr);
    if (!before)
        splitAfter(w, list, t, c, own);
}

// Nothing to do: the same item, or the held one already directly before (after) the target.
bool standsThere(const Held& h, const Held& t, bool before)
{
    if (!h.hit && h.element == t.element)
        return true;
    if (!h.hit && !t.hit)
        return h.element == t.element || (before ? h.element->next == t.element : t.element->next == h.element);
    if (!h.hit && t.hit)
        return before ? h.element->next == t.element && t.hit == firstHit(t.element)
                      : t.element->next == h.element && !t.hit->next;
    if (h.hit && t.hit && h.hit == t.hit)
        return true;
    if (h.hit && t.hit && h.element == t.element)
        return before ? h.hit->next == t.hit : t.hit->next == h.hit;
    return false;
}

int move(Workspace* w, const SelItem* heldItem, const SelItem* targetItem, bool before)
{
    Held held, target;
    if (!read(heldItem, &held) || !read(targetItem, &target) || !held.layer->ncElements)
        return 0;
    SList* list = held.layer->ncElements;
    if (standsThere(held, target, before))
        return 0;
    Undo_EndStep(w);
    bool changed = true;
    if (!held.hit && !target.hit)
        changed = elementToElement(w, list, held.element, target.element, before);
    else if (!held.hit)
        changed = elementToHit(w, list, held.element, target.element, target.hit, before);
    else if (!target.hit)
        hitToElement(w, list, held, target.element, before);
    else
        hitToHit(w, list, held, target.element, target.hit, before);
    if (held.hit)
        NcEd_DeleteIfNoHits(w, list, held.element);
    if (changed)
        App_SetModified(w);
    return changed ? 1 : 0;
}

bool ofKind(const NcElement* e, int kind)
{
    const bool mill = e->type == kNcMillPath || e->type == kNcMillSlot || e->type == kNcMillCircle;
    return kind == 2 ? mill : Nc_IsDrillType(e->type) != 0;
}

bool isDrillPath(const NcElement* e) { return e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill; }

} // namespace

int NcEd_MoveBefore(Workspace* w, const SelItem* held, const SelItem* target) { return move(w, held, target, true); }
int NcEd_MoveAfter(Workspace* w, const SelItem* held, const SelItem* target) { return move(w, held, target, false); }

int NcEd_MoveToFirstOrLast(Workspace* w, const SelItem* item, int first, int kind)
{
    Held held;
    if (!read(item, &held) || !held.layer->ncElements)
        return 0;
    NcElement* end = nullptr;
    for (NcElement* e = Nc_FirstElement(held.layer->ncElements); e; e = e->next)
        if (e->tool == held.element->tool && ofKind(e, kind) && (!end || !first))
            end = e;
    if (!end)
        return 0;
    NcPoint* hit = isDrillPath(end) && end->points->head ? (first ? firstHit(end) : lastHit(end)) : nullptr;
    if (hit ? hit == held.hit : end == held.element && !held.hit)
        return 0;
    SelItem* target = SelList_NewItem(hit ? kSelNcPoint : kSelNcElement, held.layer, end, hit, nullptr);
    const int changed = first ? NcEd_MoveBefore(w, item, target) : NcEd_MoveAfter(w, item, target);
    SelList_ReleaseItem(target);
    return changed;
}

bool NcEd_LayerHasKindData(const Layer* layer, int kind)
{
    for (const NcElement* e = layer ? Nc_FirstElement(layer->ncElements) : nullptr; e; e = e->next)
        if (ofKind(e, kind))
            return true;
    return false;
}

void NcEd_RegisterOrderUndoKind()
{
    UndoKindOps ops {};
    ops.exchange = exchangePlace;
    ops.freeSaved = [](Workspace*, const UndoEntry* e) { Mem_Free(e->first, sizeof(PlaceSave)); };
    Undo_RegisterKind(kUndoKindNcPlace, ops);
}
