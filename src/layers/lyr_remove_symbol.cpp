// The Symbol editor's layer removal.
#include "layers/internal/lyr_remove_symbol.h"

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "platform/ui/ui_window.h"

namespace {

bool carriesCopper(int32_t type) { return (type >= 0 && type <= 3) || type == 14; }

void moveItems(Workspace* w, const LayerList* list, SList* items, Layer* layer)
{
    for (Item* i = Item_First(items); i;) {
        // The successor is read first because the item may be deleted below.
        Item* next = i->next;
        if (i->layer == layer) {
            // The mode belongs to the item, so two items on the same layer can end up on different
            // layers, or one can move while the other is deleted.
            if (Layer* to = Lyr_ReplacementLayer(list, layer, i->spanMode)) {
                LayerSpan span;
                Item_SpanOf(i, &span);
                // The span is read whole and written back with its layer alone replaced, which
                // keeps its other values.
                span.layer = to;
                Item_SetSpan(&span, i);
                Item_SetLayerDeep(i, to);
            } else {
                Item_Delete(w, items, i, 1);
            }
        }
        i = next;
    }
}

void moveNodes(Workspace* w, const LayerList* list, SList* nodes, Layer* layer)
{
    for (NetNode* n = nodes ? static_cast<NetNode*>(nodes->head) : nullptr; n;) {
        NetNode* next = n->next;
        if (n->layer == layer) {
            if (Layer* to = Lyr_ReplacementLayer(list, layer, n->spanKind))
                n->layer = to;
            else
                Node_Delete(w, nodes, n, 0);
        }
        n = next;
    }
}

void moveSymbol(Workspace* w, const LayerList* list, SymbolDef* s, Layer* layer)
{
    if (!s)
        return;
    moveItems(w, list, s->graphics, layer);
    moveNodes(w, list, s->pads, layer);
}

} // namespace

Layer* Lyr_ReplacementLayer(const LayerList* list, const Layer* removed, int32_t mode)
{
    if (!list || !removed)
        return nullptr;
    // The last layer has no successor and falls back to the one before it; a sole layer gives
    // null, so its objects are deleted.
    if (mode == 1)
        return removed->next ? removed->next : removed->previous;
    if (mode != 2 && mode != 3)
        return nullptr;
    // The search starts at the head, not at the removed layer: with matching layers 0, 1 and 2,
    // removing 2 picks 0.
    for (Layer* l = list->head; l; l = l->next)
        if (l != removed && (mode == 2 ? carriesCopper(l->type) : l->type == removed->type))
            return l;
    return nullptr;
}

void Lyr_MoveSymbolObjects(Workspace* w, const LayerList* list, Layer* layer)
{
    if (DesignData* d = Dsn_Of(w)) {
        for (SymbolLib* lib : d->symbolLibs)
            for (SymbolDef* s = lib ? lib->first : nullptr; s; s = s->next)
                moveSymbol(w, list, s, layer);
        // The symbol being edited is held apart from the libraries and may be null, which
        // moveSymbol accepts.
        moveSymbol(w, list, d->editSymbol, layer);
    }
}

void Lyr_RemoveSymbolLayer(Workspace* w, Layer* layer, int keep)
{
    LayerList* list = Layer_CurrentList(w);
    Undo_BeginNonUndoable(w);
    Ui_SetCursorShape(kUiCursorWait);
    // This has to precede Layer_Delete, as the replacement is found through the layer's own links
    // and type.
    Lyr_MoveSymbolObjects(w, list, layer);
    if (!keep) {
        // Read now, because the record may be gone when an emptied list gets its new layer 0 of
        // the same type.
        const int32_t type = layer->type;
        if (w->symbolDrawAttr && w->symbolDrawAttr->layer == layer)
            w->symbolDrawAttr->layer = nullptr;
        if (Layer_Delete(w, list, layer) != layer && !list->head)
            Layer_SetType(Layer_GetOrCreate(list, 0), type);
        // Runs after the refill, so that the drawing attributes pick up the new layer 0 if the
        // list was emptied.
        if (w->symbolDrawAttr && !w->symbolDrawAttr->layer)
            w->symbolDrawAttr->layer = list->head;
    }
    App_SetModified(w);
    Ui_SetCursorShape(kUiCursorArrow);
    Undo_PopTag(w);
}
