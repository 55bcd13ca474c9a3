// Move to layer and Copy to layer over a selection: layer objects and flashes get a copy on the
// target layer (the move then deletes the source), objects that cannot change layer are left in
// place and raise the skipped-items flag for the command to warn about.
#include <string>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "picking/sel_current.h"
#include "edit/select/edit_options.h"
#include "edit/shape/xf_poly_check.h"
#include "edit/xform/internal/xf_detail.h"
#include "edit/xform/xf_edit.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"
#include "nc/files/nc_to_gerber.h"

namespace {

enum ToLayerKind : int32_t {
    kKindLayerObject = 1,
    kKindPartPin = 2,
    kKindCompPin = 3,
    kKindComp = 4,
    kKindNode = 6,
    kKindVia = 7,
    kKindViaAlt = 22,
    kKindVoid = 34,
    kKindNcElement = 45,
    kKindNcPoint = 46,
};

constexpr XfTransform kInPlace{0, 0, 0, 0, 0.0, 0};

void showLayer(Layer* layer)
{
    if (layer->state == kLayerHidden)
        layer->state = kLayerShown;
}

// A copy onto another layer is drawn with an aperture, since the target layer's objects take
// their size from the D-code table: a positive width becomes a round aperture of that width (the
// round-ends bit dropped, width -1). When the table cannot take the aperture the width is kept.
void widthToAperture(Workspace* w, DrawAttr* attr)
{
    if (attr->width <= 0 || attr->layer->type == kLayerTypeNc)
        return;
    int32_t index = Dcode_Define(Dcode_TableOf(w), 1, attr->width, attr->width, 0.0, nullptr, Dcode_CustomDefsOf(w));
    if (index < 0)
        return;
    attr->aperture = index;
    attr->fill &= ~kFillRoundEnds;
    attr->width = -1;
}

// The copy of a layer object on the target layer, or null when there is nothing to do (already
// there) or the object could not be copied (a polygon whose outline or a void crosses itself is
// warned about and left where it is).
Item* objectOnto(Workspace* w, SList* list, Item* item, Layer* target, int code)
{
    if (!list || !item || item->layer == target || !Edit_PolygonFitsLayerMove(w, item))
        return nullptr;
    showLayer(target);
    DrawAttr attr;
    Item_DrawAttrOf(&attr, item);
    attr.layer = target;
    if (code == kXfCopyToLayer)
        widthToAperture(w, &attr);
    Item* copy = xf_detail::copyItemWith(w, list, item, kInPlace, attr);
    if (copy && code == kXfMoveToLayer)
        Item_Delete(w, list, item, 1);
    return copy;
}

// The flash copied onto the target layer at the same place. A move keeps it in its net's list (or
// the editor's) with its net; a copy goes among the design's free nodes.
NetNode* nodeOnto(Workspace* w, NetNode* node, Layer* target, int code)
{
    if (!node || node->layer == target)
        return nullptr;
    showLayer(target);
    SList* from = node->net ? node->net->nodes : Node_EditorList(w, nullptr);
    Net* net = code == kXfMoveToLayer ? node->net : nullptr;
    SList* to = net ? from : Node_EditorList(w, nullptr);
    NetNode* copy = Node_Create(w, to, node->x, node->y, target, node->aperture, net, 1);
    if (!copy)
        return nullptr;
    copy->flags = static_cast<uint8_t>(node->flags & ~0x80);
    copy->spanKind = node->spanKind;
    copy->image = node->image;
    if (code == kXfMoveToLayer)
        Node_Delete(w, from, node, 1);
    return copy;
}

// The selection item follows a moved object, so that the selection names live records after the
// step.
void follow(SelItem* s, void* moved, int at)
{
    if (moved)
        s->data[at] = moved;
}

bool isNcKind(int32_t kind) { return kind == kKindNcElement || kind == kKindNcPoint; }

// One selected NC element or hit onto the target's NC data; the selection item follows a move.
// False when it could not go (no tool for it, a point that is not a hit).
bool ncOnto(Workspace* w, SelItem* s, Layer* target, int code)
{
    auto* from = static_cast<Layer*>(s->data[0]);
    auto* element = static_cast<NcElement*>(s->data[1]);
    const int move = code == kXfMoveToLayer;
    if (from == target)
        return true;
    if (s->kind == kKindNcElement) {
        NcElement* copy = NcEd_CopyElementToLayer(w, from, element, target, move);
        if (copy && move) {
            s->data[0] = target;
            s->data[1] = copy;
        }
        return copy != nullptr;
    }
    NcElement* into = nullptr;
    NcPoint* copy = NcEd_CopyPointToLayer(w, from, element, static_cast<NcPoint*>(s->data[2]), target, move, &into);
    if (copy && move) {
        s->data[0] = target;
        s->data[1] = into;
        s->data[2] = copy;
    }
    return copy != nullptr;
}

constexpr int kNcToLayerMsg = 764;

// Onto an NC layer only NC data goes: without any the user is told and nothing happens; beside
// other objects, which stay, the user may still cancel.
int ncToLayer(Workspace* w, SelList* list, Layer* target, int code)
{
    bool nc = false, other = false;
    for (const SelItem* s = list->first; s; s = s->next)
        (isNcKind(s->kind) ? nc : other) = true;
    char label[128];
    Layer_FormatLabelWithType(target, label, sizeof label);
    const bool move = code == kXfMoveToLayer;
    char text[512];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kNcToLayerMsg, nc ? (move ? 11 : 7) : (move ? 10 : 6)), label);
    if (!nc) {
        Ui_WarningBox(w, text, Msg_GetText(kNcToLayerMsg, 1));
        return 0;
    }
    if (other && Ui_AskOkCancel(w, text, Msg_GetText(kNcToLayerMsg, 1)) != 0)
        return 0;
    Xf_Progress(w, list, 0);
    for (SelItem* s = list->first; s; s = s->next) {
        if (isNcKind(s->kind) && !ncOnto(w, s, target, code))
            Edit_SetSkippedItems(w, 1);
        if (!Xf_Progress(w, list, 1))
            break;
    }
    return 1;
}

} // namespace

int xf_detail::editToLayer(Workspace* w, SelList* list, int code)
{
    Layer* target = Edit_TargetLayer(w);
    if (!target)
        return 0;
    if (target->type == kLayerTypeNc)
        return ncToLayer(w, list, target, code);
    SelList* made = SelList_NewList();
    Xf_Progress(w, list, 0);
    for (SelItem* s = list->first; s; s = s->next) {
        switch (s->kind) {
        case kKindLayerObject: {
            Item* copy = objectOnto(w, static_cast<SList*>(s->data[0]), static_cast<Item*>(s->data[1]), target, code);
            if (code == kXfMoveToLayer) {
                follow(s, copy, 1);
                if (copy)
                    s->data[3] = target;
            }
            break;
        }
        case kKindNode: {
            NetNode* copy = nodeOnto(w, static_cast<NetNode*>(s->data[0]), target, code);
            if (code == kXfMoveToLayer) {
                follow(s, copy, 0);
                if (copy)
                    s->data[2] = target;
            }
            break;
        }
        case kKindPartPin:
        case kKindCompPin:
        case kKindComp:
        case kKindVia:
        case kKindViaAlt:
        case kKindVoid:
            Edit_SetSkippedItems(w, 1);
            break;
        case kKindNcElement:
        case kKindNcPoint:
            // Onto a photoplot layer NC data goes as the flashes and draws it makes.
            NcGerber_SelItemToGerber(w, made, s, target);
            break;
        default:
            break;
        }
        if (!Xf_Progress(w, list, 1))
            break;
    }
    SelList_FreeList(made);
    return 1;
}

int Edit_SelectionToLayers(Workspace* w, int code, Layer* const* targets, int count)
{
    SelList* list = Sel_CurrentList(w);
    if (!w || SelList_IsEmpty(list) || count < 1 || (code != kXfMoveToLayer && code != kXfCopyToLayer))
        return 0;
    Layer* kept = Edit_TargetLayer(w);
    Undo_EndStep(w);
    Undo_RecordEditState(w);
    for (int i = 0; i < (code == kXfMoveToLayer ? 1 : count); ++i) {
        Edit_SetTargetLayer(w, targets[i]);
        xf_detail::editToLayer(w, list, code);
    }
    Xf_Progress(w, list, 2);
    Undo_RecordEditState(w);
    Edit_SetTargetLayer(w, kept);
    return 1;
}
