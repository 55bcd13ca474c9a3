// Whole voids of a polygon over a selection, and the merge of a moved or added void with the
// voids it then overlaps.
#include "edit/shape/vtx_void.h"

#include <cmath>
#include <vector>

#include "edit/select/edit_sel_state.h"
#include "edit/shape/vtx_edit.h"
#include "edit/shape/xf_poly_check.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/model_undo.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "polyengine/poly_items.h"

namespace {

// Twice the signed area; positive for a counter-clockwise ring (y up). Only its sign is used, so
// doubles are enough.
double ringArea(const SList* ring)
{
    double sum = 0;
    for (const Vertex* v = Vtx_First(ring); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        sum += double(v->x) * n->y - double(n->x) * v->y;
    }
    return sum;
}

// Turns, mirrors or moves every vertex of a void's ring with the vertex editors' transform. A
// mirror reverses a ring's sense; the points are written back in reverse so the void keeps it
// (and keeps its vertices, which the journal's exchange relies on).
void transformRing(SList* ring, const XfTransform& t)
{
    Xf_TransformVertices(ring, t);
    if (t.mirror == 0)
        return;
    std::vector<GeomPoint> points;
    for (const Vertex* v = Vtx_First(ring); v; v = Vtx_Next(v))
        points.push_back(Vtx_GetPoint(v));
    auto it = points.rbegin();
    for (Vertex* v = Vtx_First(ring); v; v = Vtx_Next(v), ++it)
        Vtx_SetPoint(v, it->x, it->y);
}

// An engine polygon of the ring, solid (clockwise) whatever the ring's sense; null without memory.
PEGeom solidOf(const SList* ring)
{
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    for (const Vertex* v = Vtx_First(ring); v; v = Vtx_Next(v))
        KyvexPE_AddVtx(g, v->x, v->y);
    KyvexPE_ClosePoly(g);
    if (KyvexPE_PolyDirection(g) != 1)
        KyvexPE_Reverse(g);
    return g;
}

// The union of the rings as one new closed vertex list in the sense of the first ring; null when
// the union is not a single area (the voids only touch) or the engine fails.
SList* unitedRing(const std::vector<const SList*>& rings)
{
    PEGeom list = KyvexPE_NewPEList();
    if (!list)
        return nullptr;
    for (const SList* ring : rings)
        if (PEGeom g = solidOf(ring))
            KyvexPE_AddGeom(list, g);
    PEGeom united = KyvexPE_Merge(list, 1);
    SList* out = nullptr;
    if (united && KyvexPE_GetListSize(united) == 1)
        out = PolyEng_OutlineVertices(KyvexPE_FirstGeom(united), KyvexPE_GetDeviation());
    KyvexPE_DeleteGeom(united);
    if (out && (ringArea(out) > 0) != (ringArea(rings.front()) > 0))
        Vtx_Reverse(out);
    return out;
}

// Takes a void out of its polygon's void list as one journalled removal; destroyed when the
// journal does not take it.
void removeVoid(Workspace* w, SList* voids, Item* hole)
{
    Item* before = nullptr;
    Item* after = nullptr;
    Item_Unlink(voids, hole, &before, &after);
    hole->kind &= static_cast<uint8_t>(~kItemMark);
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindVoid, voids, hole, before, after))
        Item_Destroy(w, hole);
}

// Appends a new void of the ring (taken over) with the attribute and option, as one journalled
// insertion; null when the ring is refused.
Item* addVoid(Workspace* w, SList* voids, SList* ring, const DrawAttr* attr, int32_t option)
{
    Item* tail = Item_Last(voids);
    Item* hole = Item_AddPolygonNoUndoIfValid(voids, ring, attr, option);
    if (hole)
        Undo_Record(w, kUndoOpInserted, kUndoKindVoid, voids, hole, tail, nullptr);
    return hole;
}

// The trial of a whole-void edit: the polygon copied, the copy's void transformed (or a
// transformed copy of it added), the copy checked. 0 when the check failed (reported); else the
// check's result (0 or overlapping voids).
int voidTrial(Workspace* w, const SelItem* item, int code, const XfTransform& t, int* result)
{
    VtxTrial trial;
    if (!EditSel_CopyForTrial(w, item, &trial) || !trial.item)
        return 0;
    VtxParts p;
    EditSel_VertexParts(trial.item, &p);
    if (code == kXfCopy) {
        SList* ring = Item_CopyVertices(p.vertices);
        transformRing(ring, t);
        DrawAttr attr;
        Item_GetDrawAttr(p.voidItem, &attr);
        if (!Item_AddPolygonNoUndoIfValid(Item_GetPolyVoids(p.object, 0), ring, &attr, Item_GetPolyOption(p.voidItem)))
            Vtx_FreeList(ring, 1);
    } else {
        transformRing(p.vertices, t);
        Item_SetVertices(p.voidItem, p.vertices);
    }
    GeomPoint crossing{};
    *result = Xf_PolygonCheck(w, p.object, &crossing);
    Edit_ReleaseTrial(w, &trial);
    if (*result > 0) {
        Xf_ReportPolygonCheck(w, *result, crossing);
        return 0;
    }
    return 1;
}

void setConsumed(Workspace* w)
{
    if (EditSelWsState* s = Edit_SelState(w))
        s->run.consumed = 1;
}

} // namespace

XfTransform Edit_VertexTransform(const Workspace* w)
{
    XfTransform t = Edit_CurrentTransform(w);
    t.angle = std::trunc(t.angle);
    return t;
}

int Edit_MergeVoid(Workspace* w, Item* polygon, Item* hole)
{
    SList* voids = Item_GetPolyVoids(polygon, 0);
    if (!voids || !hole)
        return 0;
    std::vector<Item*> met;
    for (Item* other = Item_First(voids); other; other = other->next)
        if (other != hole && Edit_VoidsMeet(hole, other))
            met.push_back(other);
    if (met.empty())
        return 0;
    std::vector<const SList*> rings{hole->poly.outline};
    for (const Item* other : met)
        rings.push_back(other->poly.outline);
    SList* united = unitedRing(rings);
    if (!united)
        return 0;
    DrawAttr attr;
    Item_GetDrawAttr(hole, &attr);
    const int32_t option = Item_GetPolyOption(hole);
    for (Item* other : met)
        removeVoid(w, voids, other);
    removeVoid(w, voids, hole);
    if (!addVoid(w, voids, united, &attr, option))
        Vtx_FreeList(united, 1);
    setConsumed(w);
    return 1;
}

int Edit_VoidItem(Workspace* w, SelItem* item, int code, SelItem** copied)
{
    if (copied)
        *copied = nullptr;
    VtxParts p;
    if (!w || !item || item->kind != kSelVoid || !EditSel_VertexParts(item, &p) || !p.voidItem)
        return 0;
    SList* voids = Item_GetPolyVoids(p.object, 0);
    if (!voids)
        return 0;
    if (code == kXfDelete) {
        removeVoid(w, voids, p.voidItem);
        return 1;
    }
    const bool moves = code == kXfMove || code == kXfRotate || code == kXfMirror1 || code == kXfMirror2 ||
                       code == kXfMoveVertex;
    if (!moves && code != kXfCopy)
        return 0;
    const XfTransform t = Edit_VertexTransform(w);
    int check = 0;
    if (!voidTrial(w, item, code, t, &check))
        return 0;
    if (code == kXfCopy) {
        SList* ring = Item_CopyVertices(p.vertices);
        transformRing(ring, t);
        DrawAttr attr;
        Item_GetDrawAttr(p.voidItem, &attr);
        Item* copy = addVoid(w, voids, ring, &attr, Item_GetPolyOption(p.voidItem));
        if (!copy) {
            Vtx_FreeList(ring, 1);
            return 0;
        }
        if (!(check == kXfPolygonVoidsOverlap && Edit_MergeVoid(w, p.object, copy)) && copied)
            *copied = SelList_NewItem(kSelVoid, p.objectList, p.object, copy, nullptr);
        return 1;
    }
    ModelUndo_RecordVoidOutline(w, voids, p.voidItem);
    transformRing(p.vertices, t);
    Item_SetVertices(p.voidItem, p.vertices);
    if (check == kXfPolygonVoidsOverlap)
        Edit_MergeVoid(w, p.object, p.voidItem);
    return 1;
}
