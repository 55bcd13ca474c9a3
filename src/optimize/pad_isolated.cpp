// Remove Isolated Pads: among the selected flashes, those that touch nothing on their layer (no
// other selected flash, no line, circle, arc or polygon) are deleted.
#include <cstdio>
#include <vector>

#include "core/ws_settings.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/workspace.h"
#include "picking/meas_clear.h"
#include "picking/sel_current.h"
#include "platform/ui/ui_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "optimize/pad_isolated.h"
#include "picking/filt_area.h"
#include "polygons/pad_remove.h"

namespace {

constexpr int kMsgPadRemoval = 218;
constexpr int kMsgAskSide = 2;
constexpr int kMsgAskCaption = 3;
constexpr int kMsgSelectPads = 4;
constexpr int32_t kCmdRemoveIsolated = 643;
constexpr int32_t kOpIsolated = 10170;

bool leftOut(int32_t type) { return type == 2 || type == 11 || type == 12 || type == 18 || type == 21; }

bool meetsBox(const Box& a, const Box& b) { return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax; }

struct Pad {
    NetNode* node;
    MeasDesc desc;
    SelItem* sel;
    bool touched = false;
};

bool touching(const MeasDesc& a, const MeasDesc& b)
{
    if (!meetsBox(a.box, b.box))
        return false;
    GeomPoint p{}, q{};
    return Meas_Clearance(&a, &b, &p, &q) <= 0;
}

bool measured(int32_t kind) { return kind == kItemLine || kind == kItemCircle || kind == kItemArc || kind == kItemPolygon; }

// The isolated selected flashes of one layer, deleted with undo: the number deleted.
int removeOnLayer(Workspace* w, Layer* layer, SelList* selection)
{
    std::vector<Pad> pads;
    for (SelItem* s = selection ? selection->first : nullptr; s; s = s->next) {
        auto* n = static_cast<NetNode*>(s->data[0]);
        if (s->kind != kSelNode || !n || Node_IsDeleted(n) || n->layer != layer)
            continue;
        Pad pad{n, {}, s};
        if (Meas_Describe(w, s, &pad.desc))
            pads.push_back(pad);
    }
    if (pads.empty())
        return 0;
    for (size_t i = 0; i < pads.size(); ++i)
        for (size_t j = i + 1; j < pads.size(); ++j)
            if (touching(pads[i].desc, pads[j].desc))
                pads[i].touched = pads[j].touched = true;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
        MeasDesc d{};
        if (!r->item || !measured(Item_GetKind(r->item)) || !Meas_DescribeItem(w, r->item, &d))
            continue;
        for (Pad& p : pads)
            if (!p.touched && touching(p.desc, d))
                p.touched = true;
    }
    int removed = 0;
    for (Pad& p : pads)
        if (!p.touched) {
            Node_Delete(w, p.node->net ? p.node->net->nodes : Dsn_Of(w)->freeNodes, p.node, 1);
            ++removed;
        }
    return removed;
}

} // namespace

int PadIso_RemoveIsolated(Workspace* w)
{
    if (!w)
        return 0;
    SelList* selection = Sel_CurrentList(w);
    Undo_EndStep(w);
    int removed = 0;
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l)) {
        if (leftOut(l->type))
            continue;
        if ((l->type == 0 || l->type == 3) && w->interactive) {
            char text[256];
            std::snprintf(text, sizeof text, Msg_GetText(kMsgPadRemoval, kMsgAskSide), l->type == 0 ? "Top" : "Bottom");
            if (Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgPadRemoval, kMsgAskCaption), kMbYesNo | kMbIconQuestion) != kIdYes)
                continue;
        }
        removed += removeOnLayer(w, l, selection);
    }
    Sel_EmptyCurrent(w);
    if (removed > 0)
        App_SetModified(w);
    return removed;
}

namespace {

// The layers of the types the isolated-pad work leaves out, for the area selection.
IntList* leftOutLayers(Workspace* w)
{
    IntList* list = nullptr;
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (leftOut(l->type))
            if (IntList* pushed = IntList_Push(list, l->number))
                list = pushed;
    return list;
}

void removeIsolatedCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command)
        return;
    if (event == kCmdEventStart)
        PadRem_RemoveRedundant(w, 0, "", 1);
    IntList* layers = leftOutLayers(w);
    const char* prompt = Msg_GetText(kMsgPadRemoval, kMsgSelectPads);
    const int r = Filt_AreaSelect(w, x, y, event, prompt, nullptr, layers);
    if (r == kAreaSelAccepted) {
        Cmd_RunOp(w, kOpIsolated, 0, 0, 0, 0, 0, nullptr);
        Filt_AreaSelect(w, 0, 0, kCmdEventEnd, prompt, nullptr, layers);
        w->command->done = 1;
    } else if (r == kAreaSelEnded) {
        w->command->done = 1;
    }
    IntList_Free(layers);
}

uint8_t isolatedOp(Workspace* w, const CmdOpCall&)
{
    PadIso_RemoveIsolated(w);
    return 1;
}

} // namespace

void PadIso_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdRemoveIsolated, removeIsolatedCommand);
    Cmd_RegisterOp(kOpIsolated, isolatedOp);
}
