// The journal kinds of the model's lists: how the journal links a recorded entry back, takes it
// out again and frees it once no step can bring it back.
#include "model/model_undo.h"

#include <initializer_list>

#include "journal/undo_registry.h"
#include "model/internal/undo_kinds.h"
#include "model/item.h"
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
    model_undo_detail::registerRecordKinds();
    model_undo_detail::registerHeaderKinds();
    Pstk_RegisterSlotUndoKind();
}
