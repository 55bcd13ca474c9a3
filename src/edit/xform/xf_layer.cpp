// Transforms of everything a layer holds, and the shift of the whole design.
#include <vector>

#include "core/app_workspace.h"
#include "edit/xform/xf_move_all.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"

void Xf_TransformLayer(Workspace* w, Layer* layer, int code)
{
    if (!w || !layer || w->editorMode != kEditorCam)
        return;
    // The entries are collected first: a delete or a copy changes the reference lists walked.
    std::vector<NetNode*> nodes;
    for (NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r))
        nodes.push_back(r->node);
    std::vector<ItemRef*> items;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
        items.push_back(r);
    std::vector<std::pair<SList*, Item*>> owned;
    for (ItemRef* r : items)
        owned.emplace_back(Item_OwnerItemList(w, r), r->item);
    for (NetNode* n : nodes) {
        SList* list = n->net ? n->net->nodes : Node_EditorList(w, nullptr);
        Xf_RecordTransform(w, code, kUndoKindNode, list, n, nullptr, nullptr);
        Xf_TransformNode(w, list, n, code);
    }
    for (auto& [list, item] : owned) {
        Xf_RecordTransform(w, code, kUndoKindItem, list, item, nullptr, nullptr);
        Xf_TransformObject(w, list, item, code);
    }
    std::vector<NcElement*> elements;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        elements.push_back(e);
    for (NcElement* e : elements)
        NcEd_EditElement(w, layer, e, code);
}

int Xf_ShiftDesign(Workspace* w, int32_t dx, int32_t dy)
{
    if (!w)
        return 0;
    // The whole design moves without undo: the journal is cleared, since entries that saved old
    // geometry would otherwise bring back positions from before the shift.
    Undo_BeginNonUndoable(w);
    int moved = Xf_MoveAll(w, dx, dy);
    Undo_PopTag(w);
    XfTransform t = Edit_CurrentTransform(w);
    t.offsetX = 0;
    t.offsetY = 0;
    Edit_SetTransform(w, t);
    return moved == 1 ? 1 : 0;
}
