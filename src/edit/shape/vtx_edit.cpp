// Deleting highlighted vertices and adding a vertex on a selected segment.
#include "edit/shape/vtx_edit.h"

#include "model/item.h"
#include "model/item_ops.h"
#include "model/net.h"
#include "model/sel_item.h"
#include "model/vertex.h"

namespace {

bool isHighlighted(const Vertex* v) { return (v->flag & kVtxMark) != 0; }

// Deletes a line or polygon whose list kept at most one vertex, and then its net when that became
// empty; a void goes from its polygon's void list instead.
void deleteDegenerate(Workspace* w, SList* objectList, Item* object, Item* voidItem)
{
    // Removing a void leaves the polygon and its net in place; the polygon only has its own vertex
    // list stored again.
    if (voidItem) {
        Item_Delete(w, Item_GetPolyVoids(object, 0), voidItem, 0);
        Item_SetVertices(object, Item_GetVertices(object));
        return;
    }
    // The net is read before the delete, while the object can still be asked for it.
    Net* owner = Item_GetOwner(object);
    Item_Delete(w, objectList, object, 1);
    Net_DeleteIfEmpty(w, owner);
}

} // namespace

int Edit_VtxDeleteHighlighted(Workspace* w, SList* objectList, Item* object, Item* voidItem, SList* vertices)
{
    if (!object || !vertices)
        return 1;
    Item* owner = voidItem ? voidItem : object;
    Item* parent = voidItem ? object : nullptr;
    bool ring = Item_GetKind(owner) == kItemPolygon;
    for (Vertex* v = Vtx_First(vertices); v;) {
        if (!isHighlighted(v)) {
            v = Vtx_Next(v);
            continue;
        }
        Vertex* successor = Vtx_Next(v);
        // The closing vertex repeats the first, so it must take over the successor's place:
        // deleting A from A B C D A leaves B C D B. The flag is copied too, so an unmarked B also
        // unmarks the closing vertex and the walk keeps it.
        if (ring && v == Vtx_First(vertices) && successor)
            Vtx_Set(Vtx_Last(vertices), successor->x, successor->y, successor->flag);
        v = Vtx_DeleteFromItem(w, objectList, owner, parent, vertices, v);
        // After the first vertex is deleted, the new first one is the successor and the walk goes
        // on. Arriving at the first vertex in any other way means the end was passed.
        if (v == Vtx_First(vertices) && v != successor)
            break; // the walk came round the ring
    }
    if (Vtx_ListCount(vertices) <= 1)
        deleteDegenerate(w, objectList, object, voidItem);
    else
        Item_SetVertices(owner, vertices);
    return 1;
}

int Edit_AddVertexOnSegment(Workspace* w, SelItem* item, GeomPoint at)
{
    VtxParts p;
    if (!EditSel_VertexParts(item, &p) || !p.vertex)
        return 0;
    if (p.kind != kSelSegment && p.kind != kSelPolySegment && p.kind != kSelVoidSegment)
        return 0;
    // Checked before any flag is touched, so an item naming a vertex outside the list changes
    // nothing.
    if (!Vtx_Contains(p.vertices, p.vertex))
        return 0;
    Item* owner = p.voidItem ? p.voidItem : p.object;
    Item* parent = p.voidItem ? p.object : nullptr;
    // Saved before the marks are cleared, because the new vertex takes the flag byte as it was.
    uint8_t oldFlag = p.vertex->flag;
    p.vertex->flag &= static_cast<uint8_t>(~kVtxMark);
    if (Vertex* after = Vtx_Next(p.vertex))
        after->flag &= static_cast<uint8_t>(~kVtxMark);
    Vertex* added = Vtx_PlaceNear(w, p.objectList, owner, parent, p.vertices, p.vertex, at.x, at.y, oldFlag);
    if (!added)
        return 0;
    added->flag |= kVtxMark;
    Item_SetVertices(owner, p.vertices);
    // Each segment kind is one above its vertex kind: 10 becomes 9, 31 becomes 30 and 33 becomes
    // 32.
    item->kind -= 1;
    // A void item keeps the void in word 2 and its vertex in word 3. The other kinds have the
    // vertex in word 2, and their word 3 still names the segment's second end, so it is cleared.
    item->data[p.kind == kSelVoidSegment ? 3 : 2] = added;
    if (p.kind != kSelVoidSegment)
        item->data[3] = nullptr;
    return 1;
}
