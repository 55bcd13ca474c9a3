// The vertex and segment items of a selection: what they name, their normalisation before a move
// and the trial copies of the polygons they name.
#include "picking/sel_list.h"
#include "edit/shape/vtx_edit.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "model/vertex.h"

namespace {

// Kinds a selected component carries with it: its pins, its reference-designator texts, its
// device-name texts, its graphic items and its pads.
bool isPartOfComponentKind(int32_t kind)
{
    return kind == 3 || kind == 15 || kind == 16 || kind == 17 || kind == 35;
}

bool isOutlineKind(int32_t kind) { return kind == kSelPolyVertex || kind == kSelPolySegment; }
bool isVoidPartKind(int32_t kind) { return kind == kSelVoidVertex || kind == kSelVoidSegment; }
bool isLinePartKind(int32_t kind) { return kind == kSelVertex || kind == kSelSegment; }

// The word that names the vertex of a kind (the first vertex of a segment).
int vertexWord(int32_t kind) { return kind >= kSelVoidVertex ? 3 : 2; }

void dropItem(SelList* selection, SelItem* item)
{
    SelList_Unlink(selection, item);
    SelList_ReleaseItem(item);
}

void dropPartsOfComponent(SelList* selection, const void* component)
{
    for (SelItem* s = selection->first; s;) {
        SelItem* next = s->next;
        if (isPartOfComponentKind(s->kind) && s->data[0] == component) {
            // The part moves with its component; left highlighted, it would read as selected.
            Sel_UnhighlightItem(s);
            dropItem(selection, s);
        }
        s = next;
    }
}

// Whether a later item names the same line, outline or void as the kept one.
bool sameTarget(const SelItem* kept, const SelItem* later)
{
    if (isLinePartKind(kept->kind))
        return isLinePartKind(later->kind) && later->data[1] == kept->data[1];
    if (isOutlineKind(kept->kind))
        return isOutlineKind(later->kind) && later->data[1] == kept->data[1];
    if (isVoidPartKind(kept->kind))
        return isVoidPartKind(later->kind) && later->data[1] == kept->data[1] && later->data[2] == kept->data[2];
    return false;
}

int indexOf(const SList* list, const void* record, bool vertices)
{
    int i = 0;
    if (vertices) {
        for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v), ++i)
            if (v == record)
                return i;
    } else {
        for (const Item* it = Item_First(list); it; it = it->next, ++i)
            if (it == record)
                return i;
    }
    return -1;
}

Vertex* vertexAt(const SList* list, int index)
{
    Vertex* v = Vtx_First(list);
    for (int i = 0; v && i < index; ++i)
        v = Vtx_Next(v);
    return v;
}

Item* itemAt(const SList* list, int index)
{
    Item* it = Item_First(list);
    for (int i = 0; it && i < index; ++i)
        it = it->next;
    return it;
}

// The copy's vertex standing where the source's does: by position when the copy kept every
// vertex, else the first vertex at the same point.
Vertex* matchingVertex(const SList* source, const SList* copy, const Vertex* v)
{
    if (!v)
        return nullptr;
    if (Vtx_ListCount(source) == Vtx_ListCount(copy))
        return vertexAt(copy, indexOf(source, v, true));
    for (Vertex* c = Vtx_First(copy); c; c = Vtx_Next(c))
        if (c->x == v->x && c->y == v->y)
            return c;
    return nullptr;
}

// Fills the copy item's words from the source item's; false when a void or vertex has no match.
bool mapWords(const SelItem* item, const Item* source, Item* copy, SelItem* out)
{
    const SList* from = source->poly.outline;
    SList* to = copy->poly.outline;
    if (item->kind >= kSelVoidVertex) {
        int index = indexOf(source->poly.voids, item->data[2], false);
        Item* copyVoid = index < 0 ? nullptr : itemAt(copy->poly.voids, index);
        if (!copyVoid)
            return false;
        out->data[2] = copyVoid;
        from = static_cast<const Item*>(item->data[2])->poly.outline;
        to = copyVoid->poly.outline;
    }
    if (item->kind == kSelObject || item->kind == kSelVoid)
        return true;
    for (int word = vertexWord(item->kind); word < 4; ++word) {
        if (!item->data[word])
            continue;
        out->data[word] = matchingVertex(from, to, static_cast<const Vertex*>(item->data[word]));
        if (!out->data[word])
            return false;
    }
    return true;
}

} // namespace

int EditSel_VertexParts(const SelItem* item, VtxParts* parts)
{
    VtxParts p{};
    int result = 0;
    if (item && (item->kind == kSelObject || isLinePartKind(item->kind) ||
                 (item->kind >= kSelPolyVertex && item->kind <= kSelVoid))) {
        p.kind = item->kind;
        p.objectList = static_cast<SList*>(item->data[0]);
        p.object = static_cast<Item*>(item->data[1]);
        if (item->kind >= kSelVoidVertex) {
            p.voidItem = static_cast<Item*>(item->data[2]);
            p.vertices = Item_GetVertices(p.voidItem);
            p.vertex = item->kind == kSelVoid ? nullptr : static_cast<Vertex*>(item->data[3]);
        } else if (item->kind != kSelObject) {
            p.vertices = Item_GetVertices(p.object);
            p.vertex = static_cast<Vertex*>(item->data[2]);
        }
        result = 1;
    }
    if (parts)
        *parts = p;
    return result;
}

int EditSel_IsPolygonPart(const SelItem* item)
{
    if (!item)
        return 0;
    if (item->kind == kSelObject)
        return Item_GetKind(static_cast<const Item*>(item->data[1])) == kItemPolygon;
    return item->kind >= kSelPolyVertex && item->kind <= kSelVoid;
}

int EditSel_CopyForTrial(Workspace* w, const SelItem* item, VtxTrial* trial)
{
    if (!trial)
        return 0;
    *trial = VtxTrial{};
    if (!EditSel_IsPolygonPart(item))
        return 1;
    const auto* source = static_cast<const Item*>(item->data[1]);
    SList* list = Node_NewList();
    // The copy is scratch: nothing of it may reach the journal whoever calls.
    Undo_PushTag(w, 0);
    Item* copy = Item_CopyOffset(w, source, list, nullptr, 0, 0, 0);
    Undo_PopTag(w);
    SelItem* copied = copy ? SelList_NewItem(item->kind, list, copy, nullptr, nullptr) : nullptr;
    if (!copied || !mapWords(item, source, copy, copied)) {
        SelList_ReleaseItem(copied);
        Item_FreeList(list);
        return 0;
    }
    *trial = VtxTrial{list, copied};
    return 1;
}

void Edit_ReleaseTrial(Workspace*, VtxTrial* trial)
{
    if (!trial)
        return;
    SelList_ReleaseItem(trial->item);
    Item_FreeList(trial->list);
    *trial = VtxTrial{};
}

void EditSel_NormalizeForMove(SelList* selection)
{
    if (!selection)
        return;
    for (SelItem* s = selection->first; s; s = s->next)
        if (s->kind == kSelComponent)
            dropPartsOfComponent(selection, s->data[0]);
    for (SelItem* s = selection->first; s; s = s->next) {
        if (s->kind == kSelSegment || s->kind == kSelPolySegment || s->kind == kSelVoidSegment) {
            s->kind -= 1;
            s->data[3] = s->kind == kSelVoidVertex ? s->data[3] : nullptr;
        }
        if (!isLinePartKind(s->kind) && !isOutlineKind(s->kind) && !isVoidPartKind(s->kind))
            continue;
        for (SelItem* later = s->next; later;) {
            SelItem* next = later->next;
            if (sameTarget(s, later))
                dropItem(selection, later);
            later = next;
        }
    }
}
