// The tidying of a layer polarity composite at the end of a read: layers that received nothing
// leave the composite and the design, and a leading run of entries of one polarity is merged into
// its first layer (a stack that starts dark, dark, clear draws the same as one dark layer below
// the clear one).
#include "gerber/gbr_composite.h"

#include "core/app_workspace.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"

namespace {

CompositeList* compositesOf(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? d->composites : nullptr;
}

} // namespace

bool Gbr_MoveLayerContents(Workspace* w, Layer* from, Layer* to)
{
    if (!w || !from || !to || from == to)
        return false;
    bool moved = false;
    if (from->itemRefs) {
        for (ItemRef* e = Item_FirstRef(from->itemRefs); e;) {
            ItemRef* next = e->next;
            Item_RefMoveLayer(w, e, from, to);
            e = next;
            moved = true;
        }
    }
    if (from->nodeRefs) {
        for (NodeRef* e = Node_RefFirst(from->nodeRefs); e;) {
            NodeRef* next = Node_RefNext(e);
            Node_RefMoveLayer(w, e, from, to);
            e = next;
            moved = true;
        }
    }
    return moved;
}

bool Gbr_RemoveCompositeLayer(Workspace* w, Layer* layer, int32_t composite, const Layer* keep)
{
    CompositeList* list = compositesOf(w);
    if (!w || !layer)
        return false;
    if (list)
        Cmpst_RemoveLayer(list, composite, layer);
    // A layer that something still names (a definition, a part) stays in the design; only its
    // place in the stack is given up.
    if (layer == keep || !Layer_IsUnused(w, layer))
        return false;
    if (w->drawAttr && w->drawAttr->layer == layer)
        w->drawAttr->layer = nullptr;
    return Layer_Delete(w, w->layers, layer) != layer;
}

void Gbr_DropUnusedCompositeLayers(Workspace* w, int32_t composite, const Layer* keep)
{
    Composite* c = Cmpst_Find(compositesOf(w), composite);
    if (!c)
        return;
    for (CompositeEntry* e = c->first; e;) {
        CompositeEntry* next = e->next;
        Layer* layer = e->layer;
        if (layer && Layer_IsUnused(w, layer))
            Gbr_RemoveCompositeLayer(w, layer, composite, keep);
        e = next;
    }
}

void Gbr_MergeLeadingEntries(Workspace* w, int32_t composite, const Layer* keep)
{
    Composite* c = Cmpst_Find(compositesOf(w), composite);
    if (!c || !c->first || !c->first->layer)
        return;
    CompositeEntry* first = c->first;
    while (first->next && first->next->layer && first->next->polarity == first->polarity) {
        Layer* layer = first->next->layer;
        if (!Gbr_MoveLayerContents(w, layer, first->layer))
            break;
        const CompositeEntry* before = first->next;
        Gbr_RemoveCompositeLayer(w, layer, composite, keep);
        if (first->next == before)
            break; // the entry could not be removed; stop rather than loop
    }
}

void Gbr_TidyComposite(Workspace* w, int32_t composite, const Layer* keep)
{
    if (composite < 0)
        return;
    Gbr_DropUnusedCompositeLayers(w, composite, keep);
    Gbr_ConsolidateComposite(w, composite, keep);
    Gbr_MergeLeadingEntries(w, composite, keep);
}
