// What the journal keeps for a transform and how it plays it back.
//
// Moves, mirrors and quarter turns are exact integer maps whose inverse is the same operation
// with the offset and angle negated, so one replay entry per object (operation code + 10) is
// enough. A turn by any other angle truncates toward zero and cannot be turned back exactly: the
// object's old geometry is saved instead (operation 4 of the saved-geometry kind) and exchanged
// on undo and redo. Aperture and padstack changes are recorded by the per-kind operations as
// change entries of the owning kinds, so replays move geometry only.
#include <algorithm>
#include <utility>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "edit/xform/internal/xf_detail.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/list.h"
#include "model/model_undo.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "model/via.h"

namespace {

// Journal kind of saved geometry: free among the selection kinds the journal numbers.
constexpr int kUndoKindXfSaved = 61;

enum SavedType : int32_t { kSavedItem, kSavedNode, kSavedVia, kSavedComp, kSavedPin };

struct ItemSaved {
    Box box;
    int32_t aperture;
    int32_t width;
    uint8_t fill;
    SList* vertices; // LINE path or POLYGON outline
    TextStyle* style;
    int32_t p[7];    // RECT corners, CIRC tail, ARC tail or TEXT points, by kind
};

struct Saved {
    int32_t type;
    void* object;
    union {
        ItemSaved item;
        struct {
            int32_t x, y;
            double rotation;
            int32_t mirror;
        } place;
    };
};

void swapItem(Item* item, ItemSaved& s)
{
    std::swap(item->box, s.box);
    std::swap(item->aperture, s.aperture);
    std::swap(item->width, s.width);
    std::swap(item->fill, s.fill);
    switch (Item_GetKind(item)) {
    case kItemLine:
        std::swap(item->line.vertices, s.vertices);
        break;
    case kItemPolygon:
        std::swap(item->poly.outline, s.vertices);
        break;
    case kItemRect:
        std::swap(item->rect.rect, *reinterpret_cast<Box*>(s.p));
        break;
    case kItemCircle:
        std::swap_ranges(&item->circle.cx, &item->circle.cx + 3, s.p);
        break;
    case kItemArc:
        std::swap_ranges(&item->arc.cx, &item->arc.cx + 7, s.p);
        break;
    case kItemText:
        std::swap(item->text.style, s.style);
        std::swap_ranges(&item->text.sx, &item->text.sx + 4, s.p);
        break;
    default:
        break;
    }
}

SList* copyVertices(const SList* list)
{
    SList* copy = Node_NewList();
    const Vertex* v = Vtx_First(list);
    for (int32_t n = list ? list->count : 0; v && n > 0; --n, v = v->next)
        Vtx_LinkLast(copy, Vtx_Clone(v));
    return copy;
}

Saved* newSaved(int32_t type, void* object)
{
    auto* s = static_cast<Saved*>(Mem_TryAlloc(sizeof(Saved)));
    if (!s)
        return nullptr;
    *s = Saved{};
    s->type = type;
    s->object = object;
    return s;
}

void freeSavedBlock(Workspace* w, Saved* s)
{
    if (s->type == kSavedItem) {
        Vtx_FreeList(s->item.vertices, 1);
        TextStyle_Release(w, s->item.style);
    }
    Mem_Free(s, sizeof(Saved));
}

void record(Workspace* w, Saved* s)
{
    if (s && !Undo_Record(w, kUndoOpChanged, kUndoKindXfSaved, nullptr, s->object, s, nullptr))
        freeSavedBlock(w, s);
}

void saveItem(Workspace* w, Item* item)
{
    if (!item || !Undo_CurrentTag())
        return;
    Saved* s = newSaved(kSavedItem, item);
    if (!s)
        return;
    ItemSaved& d = s->item;
    d.box = item->box;
    d.aperture = item->aperture;
    d.width = item->width;
    d.fill = item->fill;
    switch (Item_GetKind(item)) {
    case kItemLine:
        d.vertices = copyVertices(item->line.vertices);
        break;
    case kItemPolygon:
        d.vertices = copyVertices(item->poly.outline);
        for (Item* v = Item_First(item->poly.voids); v; v = v->next)
            saveItem(w, v);
        for (Item* f = Item_First(item->poly.fills); f; f = f->next)
            saveItem(w, f);
        for (NetNode* n = Node_First(item->poly.nodes); n; n = Node_Next(n)) {
            if (Saved* ns = newSaved(kSavedNode, n)) {
                ns->place.x = n->x;
                ns->place.y = n->y;
                record(w, ns);
            }
        }
        break;
    case kItemRect:
        *reinterpret_cast<Box*>(d.p) = item->rect.rect;
        break;
    case kItemCircle:
        std::copy(&item->circle.cx, &item->circle.cx + 3, d.p);
        break;
    case kItemArc:
        std::copy(&item->arc.cx, &item->arc.cx + 7, d.p);
        break;
    case kItemText:
        d.style = item->text.style ? TextStyle_Intern(w, item->text.style) : nullptr;
        std::copy(&item->text.sx, &item->text.sx + 4, d.p);
        break;
    default:
        break;
    }
    record(w, s);
}

void savePlace(Workspace* w, int32_t type, void* object, int32_t x, int32_t y, double rotation, int32_t mirror)
{
    if (Saved* s = newSaved(type, object)) {
        s->place.x = x;
        s->place.y = y;
        s->place.rotation = rotation;
        s->place.mirror = mirror;
        record(w, s);
    }
}

template <class T>
void swapPoint(T* o, Saved* s)
{
    std::swap(o->x, s->place.x);
    std::swap(o->y, s->place.y);
}

void exchangeSaved(Workspace*, UndoEntry* e)
{
    auto* s = static_cast<Saved*>(e->first);
    if (!s || !s->object)
        return;
    switch (s->type) {
    case kSavedItem:
        swapItem(static_cast<Item*>(s->object), s->item);
        break;
    case kSavedNode:
        swapPoint(static_cast<NetNode*>(s->object), s);
        break;
    case kSavedVia:
        swapPoint(static_cast<Via*>(s->object), s);
        break;
    case kSavedPin:
        swapPoint(static_cast<Pin*>(s->object), s);
        break;
    case kSavedComp: {
        auto* c = static_cast<PlacedComp*>(s->object);
        swapPoint(c, s);
        std::swap(c->rotation, s->place.rotation);
        std::swap(c->mirror, s->place.mirror);
        break;
    }
    default:
        break;
    }
}

void saveOldGeometry(Workspace* w, int kind, void* object)
{
    switch (kind) {
    case kUndoKindItem:
        saveItem(w, static_cast<Item*>(object));
        break;
    case kUndoKindNode: {
        auto* n = static_cast<NetNode*>(object);
        savePlace(w, kSavedNode, n, n->x, n->y, 0, 0);
        break;
    }
    case kUndoKindVia: {
        auto* v = static_cast<Via*>(object);
        savePlace(w, kSavedVia, v, v->x, v->y, 0, 0);
        break;
    }
    case kUndoKindPin: {
        auto* p = static_cast<Pin*>(object);
        savePlace(w, kSavedPin, p, p->x, p->y, 0, 0);
        break;
    }
    case kUndoKindComponent: {
        auto* c = static_cast<PlacedComp*>(object);
        savePlace(w, kSavedComp, c, c->x, c->y, c->rotation, c->mirror);
        break;
    }
    default:
        break;
    }
}

void replayItem(Workspace* w, const UndoEntry* e, int code)
{
    if (auto* item = static_cast<Item*>(e->object))
        xf_detail::transformItemGeometry(w, item, Xf_CurrentTransform(w), code);
}

void replayNode(Workspace* w, const UndoEntry* e, int code)
{
    if (auto* node = static_cast<NetNode*>(e->object))
        xf_detail::transformNodeInPlace(w, node, Xf_CurrentTransform(w), code);
}

template <class T>
void replayPoint(Workspace* w, const UndoEntry* e, int)
{
    if (auto* o = static_cast<T*>(e->object)) {
        GeomPoint p{o->x, o->y};
        Xf_TransformPoint(Xf_CurrentTransform(w), &p);
        o->x = p.x;
        o->y = p.y;
    }
}

void replayComponent(Workspace* w, const UndoEntry* e, int code)
{
    if (auto* c = static_cast<PlacedComp*>(e->object))
        xf_detail::transformComponentInPlace(w, c, Xf_CurrentTransform(w), code);
}

} // namespace

void Xf_RecordTransform(Workspace* w, int code, int kind, void* container, void* object, void* link1, void* link2)
{
    if (!w || !object || !Undo_CurrentTag())
        return;
    if (code != kXfMove && code != kXfRotate && code != kXfMirror1 && code != kXfMirror2)
        return;
    if (code == kXfRotate && !Xf_IsQuarterTurn(Xf_CurrentTransform(w).angle)) {
        saveOldGeometry(w, kind, object);
        return;
    }
    Undo_Record(w, code + 10, kind, container, object, link1, link2);
}

void Xf_RegisterUndoKinds()
{
    UndoKindOps saved = {};
    saved.exchange = exchangeSaved;
    saved.freeSaved = [](Workspace* w, const UndoEntry* e) {
        if (e->operation == kUndoOpChanged && e->first)
            freeSavedBlock(w, static_cast<Saved*>(e->first));
    };
    Undo_RegisterKind(kUndoKindXfSaved, saved);
    Undo_SetKindTransform(kUndoKindItem, replayItem);
    Undo_SetKindTransform(kUndoKindNode, replayNode);
    Undo_SetKindTransform(kUndoKindVia, replayPoint<Via>);
    Undo_SetKindTransform(kUndoKindPin, replayPoint<Pin>);
    Undo_SetKindTransform(kUndoKindComponent, replayComponent);
}
