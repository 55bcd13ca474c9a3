// The pieces the join and the arc fitting work on: their ends, paths, lists and drawing.
#include <initializer_list>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "display/disp_sel.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "edit/arcs/internal/arcs_run.h"
#include "edit/select/edit_sel_state.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_items.h"

namespace {

// Lets callers treat LINE and ARC items alike: either kind yields two end points and a path of
// points. Deletion and selection entries share one lookup of the holding list, which is the owner
// net's objects or, without an owner, the editor's item list. Drawing happens only while the
// workspace's drawAsYouGo flag is set.
SList* listHolding(Workspace* w, const Item* item)
{
    if (Net* n = Item_GetOwner(item))
        return n->objects;
    int isDesign = 0;
    return Item_EditorItemList(w, &isDesign);
}

} // namespace

int32_t Arcs_ApertureXSize(Workspace* w, const Item* item)
{
    if (!w || !item)
        return 0;
    return ApBase_GetSizeX(Dcode_GetAperture(Dcode_TableOf(w), item->aperture));
}

namespace arcsdetail {

// Creates the record on the first call and returns the same one afterwards. The select state holds
// it, so callers must not free it; null means there is no such state.
ArcsRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s)
        return nullptr;
    if (!s->arcs) {
        s->arcs = static_cast<ArcsRun*>(Mem_Alloc(sizeof(ArcsRun)));
        *s->arcs = ArcsRun{};
    }
    return s->arcs;
}

// On 0 the outputs are left unwritten. A LINE with a single vertex succeeds with both ends equal.
int pieceEnds(Workspace*, const Item* item, GeomPoint* a, GeomPoint* b)
{
    switch (Item_GetKind(item)) {
    case kItemLine: {
        const SList* v = Item_GetVertices(item);
        if (!Vtx_First(v))
            return 0;
        *a = Vtx_GetPoint(Vtx_First(v));
        *b = Vtx_GetPoint(Vtx_Last(v));
        return 1;
    }
    case kItemArc:
        *a = GeomPoint{item->arc.sx, item->arc.sy};
        *b = GeomPoint{item->arc.ex, item->arc.ey};
        return 1;
    default:
        return 0;
    }
}

// The caller owns the returned list.
SList* piecePath(Workspace* w, const Item* item)
{
    SList* out = Node_NewList();
    if (Item_GetKind(item) == kItemLine) {
        for (const Vertex* v = Vtx_First(Item_GetVertices(item)); v; v = Vtx_Next(v))
            Vtx_Append(out, v->x, v->y, 0);
    } else if (Item_GetKind(item) == kItemArc) {
        const GeomPoint s{item->arc.sx, item->arc.sy}, e{item->arc.ex, item->arc.ey};
        const GeomPoint c{item->arc.cx, item->arc.cy};
        PolyEng_ArcToChords(s, e, c, w->settings->sectorAngle, 0, out);
        // Ends the path exactly on the stored end point, the same one pieceEnds reports.
        Vtx_Append(out, e.x, e.y, 0);
    }
    // Items of other kinds reach this with an empty list and give null too.
    if (Vtx_ListCount(out) < 2) {
        Vtx_FreeList(out, 1);
        return nullptr;
    }
    return out;
}

// The drawing call needs the item, so it comes before the deletion; callers must drop their
// pointer afterwards.
void deletePiece(Workspace* w, Item* item)
{
    if (w->drawAsYouGo)
        Disp_DrawObject(w, item, 6);
    Item_Delete(w, listHolding(w, item), item, 1);
}

void drawItem(Workspace* w, const Item* item)
{
    if (w->drawAsYouGo && item)
        Disp_DrawObject(w, item, 0);
}

// The order matters, as later calls override earlier ones: everything on, kinds off, layer objects
// on, then the listed kinds off. `arcs` only decides whether kind 4 stays on.
PickFilter* newPieceFilter(Workspace* w, bool arcs)
{
    PickFilter* f = Filt_New(w);
    if (!f)
        return nullptr;
    Filt_SetAll(w, f, 1);
    Filt_SetAllKinds(w, f, 0);
    Filt_SetLayerObjectKinds(w, f, 1);
    for (int kind : {2, 3, 4, 5, 6, 7, 8, 9, 10, 27, 28})
        if (kind != 4 || !arcs)
            Filt_SetKind(w, f, kind, 0);
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (l->type == kLayerTypeNc)
            Filt_SetLayer(f, l, 0);
    return f;
}

SelItem* selItemOf(Workspace* w, Item* item)
{
    return SelList_NewItem(kSelObject, listHolding(w, item), item, nullptr, nullptr);
}

} // namespace arcsdetail
