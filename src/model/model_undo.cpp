// The journal kinds of the model's lists: how the journal links a recorded entry back, takes it
// out again and frees it once no step can bring it back.
#include "model/model_undo.h"

#include <initializer_list>

#include "journal/undo_registry.h"
#include "model/internal/undo_kinds.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/vertex.h"

namespace {

template <class T>
T* as(void* p)
{
    return static_cast<T*>(p);
}

void linkListNode(Workspace*, const UndoEntry* e)
{
    List_RelinkNode(as<List>(e->container), as<ListNode>(e->object), as<ListNode>(e->first), as<ListNode>(e->second));
}

void unlinkListNode(Workspace*, const UndoEntry* e)
{
    List_UnlinkNodeRaw(as<List>(e->container), as<ListNode>(e->object), as<ListNode>(e->first),
                       as<ListNode>(e->second));
}

void freeListNode(Workspace*, const UndoEntry* e) { List_FreeNode(as<ListNode>(e->object)); }

void linkItemRef(Workspace*, const UndoEntry* e)
{
    Item_RefLink(as<ItemRefList>(e->container), as<ItemRef>(e->object), as<ItemRef>(e->first), as<ItemRef>(e->second));
}

void unlinkItemRef(Workspace*, const UndoEntry* e)
{
    Item_RefUnlink(as<ItemRefList>(e->container), as<ItemRef>(e->object), as<ItemRef>(e->first),
                   as<ItemRef>(e->second));
}

void freeItemRef(Workspace*, const UndoEntry* e) { Item_FreeRef(as<ItemRef>(e->object)); }

// A linked entry is again its node's own entry, so a node moved between layers gets its old
// entry back with the lists.
void linkNodeRef(Workspace*, const UndoEntry* e)
{
    auto* entry = as<NodeRef>(e->object);
    Node_RefLink(as<NodeRefList>(e->container), entry, as<NodeRef>(e->first), as<NodeRef>(e->second));
    if (entry && entry->node)
        entry->node->nodeRef = entry;
}

void unlinkNodeRef(Workspace*, const UndoEntry* e)
{
    Node_RefUnlink(as<NodeRefList>(e->container), as<NodeRef>(e->object), as<NodeRef>(e->first),
                   as<NodeRef>(e->second));
}

void freeNodeRef(Workspace*, const UndoEntry* e) { Node_RefFree(as<NodeRef>(e->object)); }

// Vertex entries carry the owning item in their second link, so the vertex that follows is read
// from the list itself, which replay in reverse order has brought back to the state the entry saw.
Vertex* followerOf(const SList* list, const Vertex* before)
{
    if (!before)
        return Vtx_First(list);
    return before == Vtx_Last(list) ? nullptr : before->next;
}

bool closesRing(int kind) { return kind == kUndoKindPolygonVertex || kind == kUndoKindVoidVertex; }

// After a vertex replay the owning item (the entry's second link) gets its list back with the box
// its kind keeps.
void refreshOwner(const UndoEntry* e, SList* list)
{
    if (auto* item = as<Item>(e->second))
        Item_SetVertices(item, list);
}

void linkVertex(Workspace*, const UndoEntry* e)
{
    auto* list = as<SList>(e->container);
    auto* before = as<Vertex>(e->first);
    Vtx_Relink(list, as<Vertex>(e->object), before, followerOf(list, before));
    if (closesRing(e->kind))
        Vtx_CloseRing(list);
    refreshOwner(e, list);
}

void unlinkVertex(Workspace*, const UndoEntry* e)
{
    auto* list = as<SList>(e->container);
    auto* v = as<Vertex>(e->object);
    Vtx_Unlink(list, v, as<Vertex>(e->first), v == Vtx_Last(list) ? nullptr : v->next);
    if (closesRing(e->kind))
        Vtx_CloseRing(list);
    refreshOwner(e, list);
}

void freeVertex(Workspace*, const UndoEntry* e) { Vtx_Free(as<Vertex>(e->object)); }

void linkVoid(Workspace*, const UndoEntry* e)
{
    Item_Link(as<SList>(e->container), as<Item>(e->object), as<Item>(e->first), as<Item>(e->second));
}

void unlinkVoid(Workspace*, const UndoEntry* e)
{
    Item_UnlinkBetween(as<SList>(e->container), as<Item>(e->object), as<Item>(e->first), as<Item>(e->second));
}

void freeVoid(Workspace* w, const UndoEntry* e) { Item_Destroy(w, as<Item>(e->object)); }

// The points are exchanged in place, so the void keeps its vertices (older entries and selection
// items name them); a transform never changes the vertex count, and its flags stay.
void exchangeVoidOutline(Workspace*, UndoEntry* e)
{
    auto* hole = as<Item>(e->object);
    auto* saved = as<SList>(e->first);
    SList* own = Item_GetVertices(hole);
    if (!hole || !saved || Vtx_ListCount(saved) != Vtx_ListCount(own))
        return;
    for (Vertex *a = Vtx_First(own), *b = Vtx_First(saved); a && b; a = Vtx_Next(a), b = Vtx_Next(b)) {
        const GeomPoint p = Vtx_GetPoint(a);
        Vtx_SetPoint(a, b->x, b->y);
        Vtx_SetPoint(b, p.x, p.y);
    }
    Item_SetVertices(hole, own);
}

void freeVoidOutline(Workspace*, const UndoEntry* e)
{
    if (e->operation == kUndoOpChanged && e->first)
        Vtx_FreeList(as<SList>(e->first), 1);
}

void registerVoidKind()
{
    UndoKindOps ops = *Undo_KindOps(kUndoKindVoid);
    ops.link = linkVoid;
    ops.unlink = unlinkVoid;
    ops.freeObject = freeVoid;
    ops.exchange = exchangeVoidOutline;
    ops.freeSaved = freeVoidOutline;
    Undo_RegisterKind(kUndoKindVoid, ops);
}

void registerLinks(int kind, void (*link)(Workspace*, const UndoEntry*), void (*unlink)(Workspace*, const UndoEntry*),
                   void (*freeObject)(Workspace*, const UndoEntry*))
{
    UndoKindOps ops = *Undo_KindOps(kind);
    ops.link = link;
    ops.unlink = unlink;
    ops.freeObject = freeObject;
    Undo_RegisterKind(kind, ops);
}

} // namespace

void Model_RegisterUndoKinds()
{
    registerLinks(kUndoKindListNode, linkListNode, unlinkListNode, freeListNode);
    registerLinks(kUndoKindItemRef, linkItemRef, unlinkItemRef, freeItemRef);
    registerLinks(kUndoKindNodeRef, linkNodeRef, unlinkNodeRef, freeNodeRef);
    for (int kind : {kUndoKindLineVertex, kUndoKindPolygonVertex, kUndoKindVoidVertex})
        registerLinks(kind, linkVertex, unlinkVertex, freeVertex);
    registerVoidKind();
    model_undo_detail::registerRecordKinds();
    model_undo_detail::registerHeaderKinds();
    Pstk_RegisterSlotUndoKind();
    Cmpst_RegisterUndoKind();
}

void ModelUndo_RecordVoidOutline(Workspace* w, SList* voids, Item* voidItem)
{
    SList* saved = voidItem ? Item_CopyVertices(Item_GetVertices(voidItem)) : nullptr;
    if (saved && !Undo_Record(w, kUndoOpChanged, kUndoKindVoid, voids, voidItem, saved, nullptr))
        Vtx_FreeList(saved, 1);
}
