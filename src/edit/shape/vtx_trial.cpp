// The trials of a vertex delete and a vertex add on a throw-away copy of the polygon: the real
// edit goes ahead only when the copy passes the polygon validity check.
#include "picking/sel_current.h"
#include "edit/shape/vtx_edit.h"
#include "edit/shape/xf_poly_check.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/sel_item.h"

namespace {

// The trial shared by deletes and adds: with recording off, the copy of the first selected item
// is edited by `edit` and checked; 0 when the check refused it (reported).
template <class Edit>
int tryOnCopy(Workspace* w, const SelItem* first, Edit edit)
{
    Undo_PushTag(w, 0);
    VtxTrial trial;
    int passed = 1;
    if (EditSel_CopyForTrial(w, first, &trial) && trial.item && edit(trial.item)) {
        Item* copy = Item_First(trial.list);
        int check = copy ? Xf_PolygonCheck(w, copy) : 0;
        if (check > 0) {
            Xf_ReportPolygonCheck(w, check);
            passed = 0;
        }
    }
    Edit_ReleaseTrial(w, &trial);
    Undo_PopTag(w);
    return passed;
}

} // namespace

int Edit_VtxTryDeleteOnCopy(Workspace* w)
{
    SelList* selection = Sel_CurrentList(w);
    if (!selection || !EditSel_IsPolygonPart(selection->first))
        return 1;
    EditSel_NormalizeForMove(selection);
    return Edit_TryDeleteOnCopy(w, selection->first);
}

int Edit_TryDeleteOnCopy(Workspace* w, const SelItem* item)
{
    if (!EditSel_IsPolygonPart(item))
        return 1;
    return tryOnCopy(w, item, [w](SelItem* copy) {
        VtxParts p;
        EditSel_VertexParts(copy, &p);
        SList* vertices = p.vertices ? p.vertices : Item_GetVertices(p.object);
        Edit_VtxDeleteHighlighted(w, p.objectList, p.object, p.voidItem, vertices);
        return true;
    });
}

int Edit_VtxTryAddOnCopy(Workspace* w, GeomPoint at)
{
    SelList* selection = Sel_CurrentList(w);
    if (!selection || !EditSel_IsPolygonPart(selection->first))
        return 1;
    return tryOnCopy(w, selection->first, [w, at](SelItem* copy) {
        if (copy->kind != kSelPolySegment && copy->kind != kSelVoidSegment)
            return false;
        return Edit_AddVertexOnSegment(w, copy, at) != 0;
    });
}

