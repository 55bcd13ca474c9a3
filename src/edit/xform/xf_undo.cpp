// What the journal keeps for a transform and how it plays it back.
//
// Moves, mirrors and quarter turns are exact integer maps whose inverse is the same operation
// with the offset and angle negated, so one replay entry per object (operation code + 10) is
// enough. A turn by any other angle truncates toward zero and cannot be turned back exactly: the
// object's old geometry is saved instead (operation 4 of the saved-geometry kind) and exchanged
// on undo and redo. Aperture and padstack changes are recorded by the per-kind operations as
// change entries of the owning kinds, so replays move geometry only.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "edit/xform/internal/xf_detail.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/comp.h"
#include "model/fixture_pin.h"
#include "model/item.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/model_undo.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "model/via.h"
#include "paneldata/pnl_data.h"

namespace {

// Journal kind of saved geometry: free among the selection kinds the journal numbers.
constexpr int kUndoKindXfSaved = 61;

enum SavedType : int32_t {
    kSavedItem,
    kSavedNode,
    kSavedVia,
    kSavedPin,
    kSavedComp,
    kSavedImage,
    kSavedMarker,
    kSavedTestPoint,
    kSavedSymbol,
    kSavedProbeHead,
};

// Old geometry, kept as small as the kind allows (a million turned objects keep a million of
// these): the item's box, attribute and vertex flags do not change under a transform and are
// recomputed or kept; a path's coordinates are kept inline up to four points.
constexpr int kInlineInts = 8;

struct ItemSaved {
    int32_t count;              // vertices of a LINE path or POLYGON outline
    int32_t* coords;            // their x and y beyond kInlineInts / 2 points; null when inline
    int32_t p[kInlineInts];     // inline coordinates, or the RECT, CIRC, ARC or TEXT fields
    TextStyle* style;           // a TEXT's style by value (owned): the journal holds no style use
};

struct PlaceSaved {
    int32_t x, y;
    double rotation;
    int32_t mirror;
};

struct Saved {
    int32_t type;
    union {
        ItemSaved item;
        int32_t point[2];
        PlaceSaved place;
    };
};

int savedSize(int32_t type)
{
    constexpr int head = static_cast<int>(offsetof(Saved, item));
    switch (type) {
    case kSavedItem: return head + static_cast<int>(sizeof(ItemSaved));
    case kSavedComp:
    case kSavedImage:
    case kSavedSymbol: return head + static_cast<int>(sizeof(PlaceSaved));
    default: return head + static_cast<int>(2 * sizeof(int32_t));
    }
}

Saved* newSaved(int32_t type)
{
    int size = savedSize(type);
    auto* s = static_cast<Saved*>(Mem_TryAlloc(size));
    if (!s)
        return nullptr;
    std::memset(static_cast<void*>(s), 0, static_cast<size_t>(size));
    s->type = type;
    return s;
}

void freeSavedBlock(Saved* s)
{
    if (s->type == kSavedItem) {
        if (s->item.coords)
            Mem_Free(s->item.coords, static_cast<int>(2 * s->item.count * sizeof(int32_t)));
        if (s->item.style)
            Mem_Free(s->item.style, sizeof(TextStyle));
    }
    Mem_Free(s, savedSize(s->type));
}

void record(Workspace* w, Saved* s, void* object)
{
    if (s && !Undo_Record(w, kUndoOpChanged, kUndoKindXfSaved, nullptr, object, s, nullptr))
        freeSavedBlock(s);
}

int32_t* pathInts(ItemSaved& d) { return d.coords ? d.coords : d.p; }

// Exchanges the list's coordinates with the saved ones; the vertex count is the same on both
// sides, since a transform moves vertices without adding or dropping any.
void swapPath(SList* list, ItemSaved& d)
{
    int32_t* c = pathInts(d);
    Vertex* v = Vtx_First(list);
    for (int32_t i = 0; v && i < d.count && i < (list ? list->count : 0); ++i, v = v->next) {
        std::swap(v->x, c[2 * i]);
        std::swap(v->y, c[2 * i + 1]);
    }
}

bool savePath(const SList* list, ItemSaved& d)
{
    d.count = list ? list->count : 0;
    if (d.count > kInlineInts / 2) {
        d.coords = static_cast<int32_t*>(Mem_TryAlloc(static_cast<int>(2 * d.count * sizeof(int32_t))));
        if (!d.coords)
            return false;
    }
    int32_t* c = pathInts(d);
    const Vertex* v = Vtx_First(list);
    for (int32_t i = 0; v && i < d.count; ++i, v = v->next) {
        c[2 * i] = v->x;
        c[2 * i + 1] = v->y;
    }
    return true;
}

void swapStyle(Workspace* w, Item* item, TextStyle* saved)
{
    if (!saved)
        return;
    TextStyle now = TextStyle_Default();
    if (item->text.style)
        TextStyle_Copy(item->text.style, &now);
    if (TextStyle* interned = TextStyle_Intern(w, saved)) {
        TextStyle_Release(w, item->text.style);
        item->text.style = interned;
        *saved = now;
    }
}

void swapItem(Workspace* w, Item* item, ItemSaved& s)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        swapPath(item->line.vertices, s);
        Item_SetVertices(item, item->line.vertices);
        break;
    case kItemPolygon:
        swapPath(item->poly.outline, s);
        Item_SetVertices(item, item->poly.outline);
        break;
    case kItemRect: {
        Box r = item->rect.rect;
        Item_SetRect(item, s.p[0], s.p[3], s.p[2], s.p[1]);
        s.p[0] = r.xmin;
        s.p[1] = r.ymax;
        s.p[2] = r.xmax;
        s.p[3] = r.ymin;
        break;
    }
    case kItemCircle: {
        ItemCircleTail c = item->circle;
        Item_SetCircle(item, s.p[0], s.p[1], s.p[2]);
        s.p[0] = c.cx;
        s.p[1] = c.cy;
        s.p[2] = c.radius;
        break;
    }
    case kItemArc: {
        ItemArcTail a = item->arc;
        Item_SetArc(item, s.p[0], s.p[1], s.p[2], s.p[3], s.p[4], s.p[5], s.p[6]);
        s.p[0] = a.cx;
        s.p[1] = a.cy;
        s.p[2] = a.radius;
        s.p[3] = a.sx;
        s.p[4] = a.sy;
        s.p[5] = a.ex;
        s.p[6] = a.ey;
        break;
    }
    case kItemText:
        swapStyle(w, item, s.style);
        std::swap_ranges(&item->text.sx, &item->text.sx + 4, s.p);
        xf_detail::refreshTextBox(item);
        break;
    default:
        break;
    }
}

void saveItem(Workspace* w, Item* item)
{
    if (!item || !Undo_CurrentTag(w))
        return;
    Saved* s = newSaved(kSavedItem);
    if (!s)
        return;
    ItemSaved& d = s->item;
    bool kept = true;
    switch (Item_GetKind(item)) {
    case kItemLine:
        kept = savePath(item->line.vertices, d);
        break;
    case kItemPolygon:
        kept = savePath(item->poly.outline, d);
        for (Item* v = Item_First(item->poly.voids); v; v = v->next)
            saveItem(w, v);
        for (Item* f = Item_First(item->poly.fills); f; f = f->next)
            saveItem(w, f);
        for (NetNode* n = Node_First(item->poly.nodes); n; n = Node_Next(n))
            if (Saved* ns = newSaved(kSavedNode)) {
                ns->point[0] = n->x;
                ns->point[1] = n->y;
                record(w, ns, n);
            }
        break;
    case kItemRect:
        d.p[0] = item->rect.rect.xmin;
        d.p[1] = item->rect.rect.ymax;
        d.p[2] = item->rect.rect.xmax;
        d.p[3] = item->rect.rect.ymin;
        break;
    case kItemCircle:
        std::copy(&item->circle.cx, &item->circle.cx + 3, d.p);
        break;
    case kItemArc:
        std::copy(&item->arc.cx, &item->arc.cx + 7, d.p);
        break;
    case kItemText:
        d.style = static_cast<TextStyle*>(Mem_TryAlloc(sizeof(TextStyle)));
        kept = d.style != nullptr;
        if (kept) {
            *d.style = TextStyle_Default();
            if (item->text.style)
                TextStyle_Copy(item->text.style, d.style);
        }
        std::copy(&item->text.sx, &item->text.sx + 4, d.p);
        break;
    default:
        break;
    }
    if (kept)
        record(w, s, item);
    else
        freeSavedBlock(s);
}

template <class T>
void savePoint(Workspace* w, int32_t type, T* o)
{
    if (Saved* s = newSaved(type)) {
        s->point[0] = o->x;
        s->point[1] = o->y;
        record(w, s, o);
    }
}

template <class T>
void swapPoint(T* o, Saved* s)
{
    std::swap(o->x, s->point[0]);
    std::swap(o->y, s->point[1]);
}

void exchangeSaved(Workspace* w, UndoEntry* e)
{
    auto* s = static_cast<Saved*>(e->first);
    if (!s || !e->object)
        return;
    switch (s->type) {
    case kSavedItem:
        swapItem(w, static_cast<Item*>(e->object), s->item);
        break;
    case kSavedNode:
        swapPoint(static_cast<NetNode*>(e->object), s);
        break;
    case kSavedVia:
        swapPoint(static_cast<Via*>(e->object), s);
        break;
    case kSavedPin:
        swapPoint(static_cast<Pin*>(e->object), s);
        break;
    case kSavedMarker:
        swapPoint(static_cast<MarkerPoint*>(e->object), s);
        break;
    case kSavedTestPoint:
        swapPoint(static_cast<TestPoint*>(e->object), s);
        break;
    case kSavedProbeHead: {
        auto* pin = static_cast<TfPin*>(e->object);
        std::swap(pin->targetX, s->point[0]);
        std::swap(pin->targetY, s->point[1]);
        Tf_PinRebuild(w, pin);
        break;
    }
    case kSavedComp: {
        auto* c = static_cast<PlacedComp*>(e->object);
        std::swap(c->x, s->place.x);
        std::swap(c->y, s->place.y);
        std::swap(c->rotation, s->place.rotation);
        std::swap(c->mirror, s->place.mirror);
        break;
    }
    case kSavedImage: {
        auto* image = static_cast<PanelImage*>(e->object);
        std::swap(image->x, s->place.x);
        std::swap(image->y, s->place.y);
        std::swap(image->angle, s->place.rotation);
        Pnl_RefreshImages(Pnl_Of(w));
        break;
    }
    case kSavedSymbol: {
        // The instance's drills in the panel's drill paths are placed by it: they follow.
        auto* inst = static_cast<SymbolInst*>(e->object);
        std::swap(inst->x, s->place.x);
        std::swap(inst->y, s->place.y);
        std::swap(inst->rotation, s->place.rotation);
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
    case kUndoKindNode:
        savePoint(w, kSavedNode, static_cast<NetNode*>(object));
        break;
    case kUndoKindVia:
        savePoint(w, kSavedVia, static_cast<Via*>(object));
        break;
    case kUndoKindPin:
        savePoint(w, kSavedPin, static_cast<Pin*>(object));
        break;
    case kUndoKindComponent: {
        auto* c = static_cast<PlacedComp*>(object);
        if (Saved* s = newSaved(kSavedComp)) {
            s->place = PlaceSaved{c->x, c->y, c->rotation, c->mirror};
            record(w, s, c);
        }
        break;
    }
    default:
        break;
    }
}

void replayItem(Workspace* w, const UndoEntry* e, int code)
{
    if (auto* item = static_cast<Item*>(e->object))
        xf_detail::transformItemGeometry(w, item, Edit_CurrentTransform(w), code);
}

void replayNode(Workspace* w, const UndoEntry* e, int code)
{
    if (auto* node = static_cast<NetNode*>(e->object))
        xf_detail::transformNodeInPlace(w, node, Edit_CurrentTransform(w), code);
}

template <class T>
void replayPoint(Workspace* w, const UndoEntry* e, int)
{
    if (auto* o = static_cast<T*>(e->object)) {
        GeomPoint p{o->x, o->y};
        Xf_TransformPoint(Edit_CurrentTransform(w), &p);
        o->x = p.x;
        o->y = p.y;
    }
}

void replayComponent(Workspace* w, const UndoEntry* e, int code)
{
    if (auto* c = static_cast<PlacedComp*>(e->object))
        xf_detail::transformComponentInPlace(w, c, Edit_CurrentTransform(w), code);
}

} // namespace

void xf_detail::recordOldItemGeometry(Workspace* w, Item* item) { saveItem(w, item); }

void Edit_RecordItemGeometry(Workspace* w, Item* item) { saveItem(w, item); }

void xf_detail::recordOldImagePlace(Workspace* w, PanelImage* image)
{
    if (!image || !Undo_CurrentTag(w))
        return;
    if (Saved* s = newSaved(kSavedImage)) {
        s->place = PlaceSaved{image->x, image->y, image->angle, 0};
        record(w, s, image);
    }
}

void xf_detail::recordOldSymbolPlace(Workspace* w, SymbolInst* inst)
{
    if (!inst || !Undo_CurrentTag(w))
        return;
    if (Saved* s = newSaved(kSavedSymbol)) {
        s->place = PlaceSaved{inst->x, inst->y, inst->rotation, 0};
        record(w, s, inst);
    }
}

void xf_detail::recordOldPoint(Workspace* w, MarkerPoint* marker)
{
    if (marker && Undo_CurrentTag(w))
        savePoint(w, kSavedMarker, marker);
}

void xf_detail::recordOldPoint(Workspace* w, TestPoint* point)
{
    if (point && Undo_CurrentTag(w))
        savePoint(w, kSavedTestPoint, point);
}

void xf_detail::recordOldPoint(Workspace* w, TfPin* pin)
{
    if (!pin || !Undo_CurrentTag(w))
        return;
    if (Saved* s = newSaved(kSavedProbeHead)) {
        s->point[0] = pin->targetX;
        s->point[1] = pin->targetY;
        record(w, s, pin);
    }
}

void Xf_RecordTransform(Workspace* w, int code, int kind, void* container, void* object, void* link1, void* link2)
{
    if (!w || !object || !Undo_CurrentTag(w))
        return;
    if (code != kXfMove && code != kXfRotate && code != kXfMirror1 && code != kXfMirror2)
        return;
    // A component's mirror does not undo itself when its mirror code differs from the edit's, and
    // its rotation is a double: its old placement is always kept.
    bool general = code == kXfRotate && !XfPoint_IsQuarterTurn(Edit_CurrentTransform(w).angle);
    if (general || kind == kUndoKindComponent) {
        saveOldGeometry(w, kind, object);
        return;
    }
    Undo_Record(w, code + 10, kind, container, object, link1, link2);
}

void Edit_RegisterUndoKinds()
{
    UndoKindOps saved = {};
    saved.exchange = exchangeSaved;
    saved.freeSaved = [](Workspace*, const UndoEntry* e) {
        if (e->operation == kUndoOpChanged && e->first)
            freeSavedBlock(static_cast<Saved*>(e->first));
    };
    Undo_RegisterKind(kUndoKindXfSaved, saved);
    Undo_SetKindTransform(kUndoKindItem, replayItem);
    Undo_SetKindTransform(kUndoKindNode, replayNode);
    Undo_SetKindTransform(kUndoKindVia, replayPoint<Via>);
    Undo_SetKindTransform(kUndoKindPin, replayPoint<Pin>);
    Undo_SetKindTransform(kUndoKindComponent, replayComponent);
}
