// Removing a layer: its contents first (each group announced by a notice), then the layer record
// with every record that names it.
#include "layers/lyr_remove.h"

#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/cmd_registry.h"
#include "layers/internal/lyr_remove_symbol.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/via.h"
#include "paneldata/pnl_data.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgLayerEdit = 339;

void notice(Workspace* w, bool quiet, int number, int32_t n)
{
    if (!quiet)
        Meter_ShowNotice(w, Msg_GetText(kMsgLayerEdit, number), n + 1);
}

void deleteItemsOn(Workspace* w, SList* items, const Layer* layer)
{
    for (Item* i = Item_First(items); i;) {
        Item* next = i->next;
        if (i->layer == layer)
            Item_Delete(w, items, i, 1);
        i = next;
    }
}

bool hasPadEntry(const Padstack* p, const Layer* layer)
{
    for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next)
        if (pad->layer == layer)
            return true;
    return false;
}

// Every node on the layer, those flagged deleted and waiting for their purge included: they still
// name the layer.
void deleteNodesOn(Workspace* w, SList* nodes, const Layer* layer)
{
    for (NetNode* n = nodes ? static_cast<NetNode*>(nodes->head) : nullptr; n;) {
        NetNode* next = n->next;
        if (n->layer == layer)
            Node_Delete(w, nodes, n, 0);
        n = next;
    }
}

// Pads of the layer leave every padstack of both tables; the padstacks that lost one are returned.
std::vector<Padstack*> removePads(PadstackList* table, const Layer* layer)
{
    std::vector<Padstack*> changed;
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        if (hasPadEntry(p, layer)) {
            Pstk_RemovePad(p, layer);
            changed.push_back(p);
        }
    return changed;
}

bool lostEveryPad(const std::vector<Padstack*>& changed, const Padstack* p)
{
    for (const Padstack* c : changed)
        if (c == p)
            return Pstk_IsEmpty(p) != 0;
    return false;
}

void deleteViasWithoutPads(Workspace* w, SList* vias, const std::vector<Padstack*>& changed)
{
    for (Via* v = Via_First(vias); v;) {
        Via* next = v->next;
        if (lostEveryPad(changed, v->padstack))
            Pstk_DeleteVia(w, vias, v);
        v = next;
    }
}

void removePadsAndVias(Workspace* w, DesignData* d, const Layer* layer)
{
    // The padstack editors' working table holds layer pointers too; it has no vias.
    removePads(w->padstacksB, layer);
    std::vector<Padstack*> changed = removePads(w->padstacksA, layer);
    if (changed.empty())
        return;
    deleteViasWithoutPads(w, d->freeVias, changed);
    for (Net* net = d->nets.head; net; net = net->next)
        deleteViasWithoutPads(w, net->vias, changed);
}

void removeComponentObjects(Workspace* w, DesignData* d, const Layer* layer)
{
    for (PlacedComp* c = d->comps.head; c; c = c->next) {
        deleteItemsOn(w, c->items, layer);
        deleteItemsOn(w, c->refdesTexts, layer);
        deleteItemsOn(w, c->devnameTexts, layer);
        // A component's own pad flashes name the layer as well; they go with it.
        deleteNodesOn(w, c->nodes, layer);
    }
}

void removePartObjects(Workspace* w, PartDef* part, Layer* layer)
{
    if (!part)
        return;
    deleteItemsOn(w, part->graphics, layer);
    deleteItemsOn(w, part->refdesTexts, layer);
    deleteItemsOn(w, part->devnameTexts, layer);
    deleteNodesOn(w, part->pads, layer);
    Part_RemoveNcEntriesOn(w, part, layer);
}

void removePartDefinitions(Workspace* w, DesignData* d, Layer* layer, bool quiet, int32_t n)
{
    bool any = false;
    for (PartLib* lib : d->partLibs)
        any = any || (lib && lib->first);
    if (any) {
        notice(w, quiet, 4, n);
        for (PartLib* lib : d->partLibs)
            for (PartDef* p = lib ? lib->first : nullptr; p; p = p->next)
                removePartObjects(w, p, layer);
    }
    removePartObjects(w, d->editPart, layer);
}

void removeContents(Workspace* w, Layer* layer, bool quiet)
{
    DesignData* d = Dsn_Of(w);
    const int32_t n = layer->number;
    if (DrcSettings* s = w->drcSettings) {
        // The violations go before the objects they point at.
        DrcData_DropLayerResults(s, layer);
        deleteItemsOn(w, s->items, layer);
        deleteNodesOn(w, s->nodes, layer);
    }
    notice(w, quiet, 1, n);
    if (d) {
        deleteNodesOn(w, d->freeNodes, layer);
        for (Net* net = d->nets.head; net; net = net->next)
            deleteNodesOn(w, net->nodes, layer);
    }
    Node_RefDeleteList(layer->nodeRefs);
    layer->nodeRefs = Node_RefNewList();
    notice(w, quiet, 2, n);
    Item_DeleteLayerItems(w, layer->itemRefs);
    notice(w, quiet, 3, n);
    if (d) {
        removePadsAndVias(w, d, layer);
        removeComponentObjects(w, d, layer);
    }
    notice(w, quiet, 12, n);
    deleteItemsOn(w, Pnl_GetItemList(w), layer);
    notice(w, quiet, 11, n);
    deleteNodesOn(w, Pnl_GetNodeList(w), layer);
    Pnl_RemoveLayer(w, Pnl_Of(w), layer);
    if (d)
        removePartDefinitions(w, d, layer, quiet, n);
    // A symbol drawn on a layer of this list (symbols are the Symbol editor's, on its own list)
    // moves off it as the Symbol editor's removal moves it, so that none names a freed layer.
    Lyr_MoveSymbolObjects(w, Layer_CurrentList(w), layer);
    if (!quiet)
        Meter_HideNotice(w);
}

void unlinkFromRecords(Workspace* w, Layer* layer) { Layer_ForgetInRecords(w, Layer_CurrentList(w), layer); }

// After the layer went: an empty list gets layer 0 (and loses its placed components), a missing
// current layer becomes the first one, and custom aperture drawings lie on the first layer.
void afterRemoval(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    DesignData* d = Dsn_Of(w);
    if (!list->head) {
        Layer* first = Layer_GetOrCreate(list, 0);
        if (w->drawAttr)
            w->drawAttr->layer = first;
        if (d)
            Comp_DeleteAll(w, &d->comps);
    }
    if (w->drawAttr && !w->drawAttr->layer)
        w->drawAttr->layer = list->head;
    if (!d)
        return;
    for (CapDefList* lib : d->capLibs)
        for (CapDef* c = lib ? lib->first : nullptr; c; c = c->next)
            for (Item* i = Item_First(c->items); i; i = i->next)
                Item_SetLayer(i, list->head);
}

int removeLayer(Workspace* w, int32_t n, int keep, bool quiet)
{
    Layer* layer = w ? Layer_Find(Layer_CurrentList(w), n) : nullptr;
    if (!layer) {
        if (w)
            Ui_SetCursorShape(kUiCursorArrow);
        return 0;
    }
    if (w->editorMode == kEditorSymbol) {
        Lyr_RemoveSymbolLayer(w, layer, keep);
        return 1;
    }
    Undo_BeginNonUndoable(w);
    Ui_SetCursorShape(kUiCursorWait);
    removeContents(w, layer, quiet);
    // Every record that may name the layer (panel, symbols) has let it go with the contents.
    if (!keep) {
        unlinkFromRecords(w, layer);
        if (Layer_Delete(w, Layer_CurrentList(w), layer) != layer)
            afterRemoval(w);
    }
    App_SetModified(w);
    Ui_SetCursorShape(kUiCursorArrow);
    Undo_PopTag(w);
    return 1;
}

uint8_t removeLayerOp(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Lyr_RemoveLayer(w, call.a[0], 0)); }

} // namespace

int Lyr_RemoveLayer(Workspace* w, int32_t n, int keep) { return removeLayer(w, n, keep, false); }

int Lyr_RemoveLayerQuiet(Workspace* w, int32_t n, int keep) { return removeLayer(w, n, keep, true); }

void Lyr_RegisterRemoveOp() { Cmd_RegisterOp(kOpRemoveLayer, removeLayerOp); }
