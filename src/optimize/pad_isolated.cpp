// Remove Isolated Pads: among the selected pads (flashes, component pins and vias), those that
// touch nothing on their layer (no other selected pad, no line, circle, arc or polygon) lose that
// pad: a flash is deleted, a pin takes the equal padstack without the layer's pad (a single-pad pin
// its aperture -1), a via the equal padstack without it (a via left without pads is deleted).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/ws_settings.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "dialogs/dlg_meter.h"
#include "polygons/pad_index.h"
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
constexpr int kMsgMeterTitle = 1;
constexpr int kMsgAskSide = 2;
constexpr int kMsgAskCaption = 3;
constexpr int kMsgSelectPads = 4;
constexpr int32_t kCmdRemoveIsolated = 643;
constexpr int32_t kOpIsolated = 10170;

bool leftOut(int32_t type) { return type == 2 || type == 11 || type == 12 || type == 18 || type == 21; }

// A selected pad on the layer: what owns it and its shape there.
struct Pad {
    int32_t kind; // kSelNode, kSelPin or kSelVia
    NetNode* node = nullptr;
    PlacedComp* comp = nullptr;
    Pin* pin = nullptr;
    Via* via = nullptr;
    MeasDesc desc{};
    bool touched = false;
};

bool touching(const MeasDesc& a, const MeasDesc& b)
{
    if (!Geom_BoxesOverlap(a.box, b.box))
        return false;
    GeomPoint p{}, q{};
    return Meas_Clearance(&a, &b, &p, &q) <= 0;
}

bool measured(int32_t kind) { return kind == kItemLine || kind == kItemCircle || kind == kItemArc || kind == kItemPolygon; }

// The selection's pads on the layer: a pin's pads there (a mirrored component's on the layers
// paired with it), a via's when its item names no layer or this one, a flash lying on it.
std::vector<Pad> selectedPads(Workspace* w, Layer* layer, SelList* selection)
{
    std::vector<Pad> pads;
    for (SelItem* s = selection ? selection->first : nullptr; s; s = s->next) {
        if (s->kind == kSelNode) {
            auto* n = static_cast<NetNode*>(s->data[0]);
            Pad pad{kSelNode};
            pad.node = n;
            if (n && !Node_IsDeleted(n) && n->layer == layer && Meas_Describe(w, s, &pad.desc))
                pads.push_back(pad);
        } else if (s->kind == kSelPin) {
            auto* comp = static_cast<PlacedComp*>(s->data[0]);
            auto* pin = static_cast<Pin*>(s->data[1]);
            if (!comp || !pin)
                continue;
            GeomPoint at{pin->x, pin->y};
            XfPoint_ComponentPointToWorld(comp, &at);
            for (int32_t ap : PadIndex_PinApertures(w, comp, pin, layer, static_cast<const Layer*>(s->data[2]))) {
                Pad pad{kSelPin};
                pad.comp = comp, pad.pin = pin;
                pad.desc = Meas_ApertureFlashDesc(w, at, ap);
                if (pad.desc.cls != kMeasNone)
                    pads.push_back(pad);
            }
        } else if (s->kind == kSelVia) {
            auto* via = static_cast<Via*>(s->data[1]);
            if (!via || (s->data[2] && s->data[2] != layer))
                continue;
            const int32_t ap = Pstk_PadAperture(via->padstack, layer);
            Pad pad{kSelVia};
            pad.via = via;
            pad.desc = Meas_ApertureFlashDesc(w, GeomPoint{via->x, via->y}, ap);
            if (ap >= 0 && pad.desc.cls != kMeasNone)
                pads.push_back(pad);
        }
    }
    return pads;
}

// The pad goes from the layer, with undo: 1 when something was taken away.
int removePad(Workspace* w, Layer* layer, const Pad& p)
{
    switch (p.kind) {
    case kSelNode:
        if (Node_IsDeleted(p.node))
            return 0;
        Node_Delete(w, p.node->net ? p.node->net->nodes : Dsn_Of(w)->freeNodes, p.node, 1);
        return 1;
    case kSelPin: {
        if (Pin_GetKind(p.pin) == kPinPadstack) {
            if (Pstk_PadAperture(p.pin->padstack, layer) < 0)
                return 0; // a mirrored pin's pad sits on a paired layer: it is that layer's to lose
            Padstack* reduced = Pstk_WithoutLayerPad(w, p.pin->padstack, layer);
            if (!reduced || reduced == p.pin->padstack)
                return 0;
            Pin_RecordPadUndo(w, Comp_GetPins(p.comp), p.pin);
            Pin_SetPadstack(p.pin, reduced);
            return 1;
        }
        if (p.pin->aperture < 0)
            return 0;
        Pin_RecordPadUndo(w, Comp_GetPins(p.comp), p.pin);
        Pin_SetSingleAperture(p.pin, -1);
        return 1;
    }
    case kSelVia:
        return Pstk_PadAperture(p.via->padstack, layer) < 0 ? 0 : PadRem_DropViaPad(w, p.via, layer);
    default: return 0;
    }
}

// The run's meter: stepped as the layers' objects are measured; false once it was cancelled.
class ObjectMeter {
public:
    explicit ObjectMeter(int64_t total) : total_(total) { Meter_Update(Msg_GetText(kMsgPadRemoval, kMsgMeterTitle), 0); }
    ~ObjectMeter()
    {
        if (!cancelled_)
            Meter_Update(nullptr, -1);
    }
    bool step()
    {
        ++done_;
        const int percent = total_ > 0 ? int(std::min<int64_t>(99, done_ * 100 / total_)) : 99;
        if (percent > shown_) {
            shown_ = percent;
            cancelled_ = cancelled_ || Meter_Update(nullptr, percent) == 0;
        }
        return !cancelled_;
    }
    bool cancelled() const { return cancelled_; }

private:
    int64_t total_;
    int64_t done_ = 0;
    int shown_ = 0;
    bool cancelled_ = false;
};

// The isolated selected pads of one layer taken away with undo: the number taken. A cancelled
// meter ends the layer's work before anything of it is taken.
int removeOnLayer(Workspace* w, Layer* layer, SelList* selection, ObjectMeter& meter)
{
    std::vector<Pad> pads = selectedPads(w, layer, selection);
    if (pads.empty())
        return 0;
    for (size_t i = 0; i < pads.size(); ++i)
        for (size_t j = i + 1; j < pads.size(); ++j)
            if (!(pads[i].pin && pads[i].pin == pads[j].pin) && touching(pads[i].desc, pads[j].desc))
                pads[i].touched = pads[j].touched = true;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
        if (!meter.step())
            return 0;
        MeasDesc d{};
        if (!r->item || !measured(Item_GetKind(r->item)) || !Meas_DescribeItem(w, r->item, &d))
            continue;
        for (Pad& p : pads)
            if (!p.touched && touching(p.desc, d))
                p.touched = true;
    }
    // A pin with several pads on the layer (a mirrored component's) goes only when none touches.
    for (Pad& p : pads)
        if (p.touched && p.pin)
            for (Pad& q : pads)
                if (q.pin == p.pin)
                    q.touched = true;
    int removed = 0;
    std::vector<const void*> done;
    for (Pad& p : pads) {
        const void* owner = p.node ? static_cast<const void*>(p.node) : p.pin ? static_cast<const void*>(p.pin) : p.via;
        if (p.touched || std::find(done.begin(), done.end(), owner) != done.end())
            continue;
        done.push_back(owner);
        removed += removePad(w, layer, p);
    }
    return removed;
}

int64_t objectsOf(Layer* layer)
{
    int64_t n = 0;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
        ++n;
    return n;
}

} // namespace

int PadIso_RemoveIsolated(Workspace* w)
{
    if (!w)
        return 0;
    SelList* selection = Sel_CurrentList(w);
    Undo_EndStep(w);
    int64_t objects = 0;
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        objects += leftOut(l->type) ? 0 : objectsOf(l);
    int removed = 0;
    ObjectMeter meter(objects);
    for (Layer* l = Layer_FirstShown(w); l && !meter.cancelled(); l = Layer_NextShown(l)) {
        if (leftOut(l->type))
            continue;
        if ((l->type == 0 || l->type == 3) && w->interactive) {
            char text[256];
            std::snprintf(text, sizeof text, Msg_GetText(kMsgPadRemoval, kMsgAskSide), l->type == 0 ? "Top" : "Bottom");
            if (Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgPadRemoval, kMsgAskCaption), kMbYesNo | kMbIconQuestion) != kIdYes)
                continue;
        }
        removed += removeOnLayer(w, l, selection, meter);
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
