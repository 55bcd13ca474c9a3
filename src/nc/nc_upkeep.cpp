/*
 * Merges one owner's per-layer chain of NC entries into another's, and turns panel NC data into
 * plain board data. The flattening makes three passes over the layers, and their order matters.
 * The copies need the board elements still present, and the deletion tells old elements from new
 * by the panel flag, which the last pass clears. Linked points are cut loose from their partners
 * in that last pass, so the resulting hits hold their own coordinates.
 */
#include "nc/nc_upkeep.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_regen.h"
#include "paneldata/pnl_data.h"

PartNcEntry* NcUpkeep_GetOrAddLayerEntry(PartNcEntry** first, PartNcEntry** last, Layer* layer)
{
    if (!first || !last)
        return nullptr;
    if (PartNcEntry* e = NcEd_FindLayerEntry(*first, layer))
        return e;
    // The caller's two pointers are updated in place: in an empty chain the new entry becomes both
    // first and last, otherwise it is hung behind the old last.
    auto* e = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *e = PartNcEntry {layer, Node_NewList(), nullptr};
    (*last ? (*last)->next : *first) = e;
    *last = e;
    return e;
}

void NcUpkeep_MergeLayerEntries(Workspace* w, PartNcEntry** targetFirst, PartNcEntry** targetLast,
                            const PartNcEntry* source)
{
    if (!targetFirst || !targetLast || !source)
        return;
    for (const PartNcEntry* s = source; s; s = s->next) {
        // Looked up per source entry, so two source entries of one layer end in the same target
        // entry.
        PartNcEntry* t = NcUpkeep_GetOrAddLayerEntry(targetFirst, targetLast, s->layer);
        if (!t)
            continue;
        for (const NcElement* e = Nc_FirstElement(s->elements); e; e = e->next)
            if (NcElement* copy = Nc_CopyElement(w, e, NcCopyTransform {}))
                Nc_InsertElementSorted(nullptr, t->elements, copy); // no workspace: not journaled
    }
}

void NcUpkeep_UnlinkSymbolDrill(NcPoint* point)
{
    if (!point || point->kind != kNcLinkedCopy)
        return;
    // Read while the point is still a linked copy; after the kind changes, x and y themselves must
    // hold the placed position.
    const GeomPoint at = Nc_GetPointPos(point);
    point->kind = kNcHit;
    point->x = at.x;
    point->y = at.y;
    // The partner lets go only if it points back here; one tied to another copy keeps that tie.
    if (point->link && point->link->link == point)
        point->link->link = nullptr;
    point->link = nullptr;
    point->owner = nullptr;
}

void NcUpkeep_UnlinkSymbolDrillOf(NcPoint* point)
{
    if (point && point->kind == kNcSymbolDrill && point->link)
        NcUpkeep_UnlinkSymbolDrill(point->link);
}

namespace {

Layer* firstLayer(Workspace* w) { return w && w->layers ? w->layers->head : nullptr; }

} // namespace

void NcUpkeep_CopyElementsToImages(Workspace* w)
{
    const PanelImage* first = Pnl_GetFirstImage(Pnl_Of(w));
    if (!first)
        return;
    for (Layer* l = firstLayer(w); l; l = l->next) {
        // The copies are appended as panel elements, so the walk never meets them as board ones.
        for (NcElement* e = Nc_FirstBoardElement(l->ncElements); e; e = Nc_NextBoardElement(e))
            for (const PanelImage* i = first; i; i = i->next)
                if (NcElement* copy = Nc_CopyElementTransformed(w, e, i)) {
                    copy->panel = 1;
                    Nc_AppendElement(l, copy);
                }
    }
}

void NcUpkeep_DeleteBoardElements(Workspace* w)
{
    for (Layer* l = firstLayer(w); l; l = l->next)
        for (NcElement* e = Nc_FirstBoardElement(l->ncElements); e;) {
            // The successor is fetched first because the deletion takes e away.
            NcElement* next = Nc_NextBoardElement(e);
            Nc_DeleteElement(w, l, l->ncElements, &e);
            e = next;
        }
}

void NcUpkeep_UnlinkPanelElements(Workspace* w)
{
    for (Layer* l = firstLayer(w); l; l = l->next)
        for (NcElement* e = Nc_FirstPanelElement(l->ncElements); e;) {
            NcElement* next = Nc_NextPanelElement(e);
            if (e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill)
                for (NcPoint* p = e->points ? static_cast<NcPoint*>(e->points->head) : nullptr; p; p = p->next)
                    NcUpkeep_UnlinkSymbolDrill(p);
            // From here on the element counts as a board element, which is why its successor among
            // the panel elements was fetched before.
            e->panel = 0;
            e = next;
        }
}

void NcUpkeep_FlattenPanelNcData(Workspace* w)
{
    NcUpkeep_CopyElementsToImages(w);
    NcUpkeep_DeleteBoardElements(w);
    NcUpkeep_UnlinkPanelElements(w);
    NcEd_RegenerateStale(w);
}
