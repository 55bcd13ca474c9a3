// The nets of the EDA data onto the features the import made.
#include "odb/odb_eda_nets.h"

#include <unordered_map>
#include <unordered_set>

#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "odb/odb_files.h"
#include "odb/odb_links.h"
#include "odb/odb_string.h"
#include "odb/odb_text.h"

namespace {

constexpr int32_t kPlaneLayerType = 2;

// The free nodes bound for nets leave the design's list in one walk (a node list has no back
// links: one unlink at a time would walk it once per node).
void moveNodes(Workspace* w, const std::unordered_map<NetNode*, Net*>& bound)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !d->freeNodes || bound.empty())
        return;
    auto* n = static_cast<NetNode*>(d->freeNodes->head);
    d->freeNodes->head = d->freeNodes->tail = nullptr;
    d->freeNodes->count = 0;
    while (n) {
        NetNode* next = n->next;
        n->next = nullptr;
        auto it = bound.find(n);
        if (it != bound.end()) {
            Node_LinkAtEnd(it->second->nodes, n, nullptr);
            n->net = it->second;
        } else {
            Node_LinkAtEnd(d->freeNodes, n, nullptr);
        }
        n = next;
    }
}

// An item goes to the first net that names its feature: a feature named again, by that net or
// another, is in a net's list already and no longer in the design's (unlinked from the design's
// list a second time, it broke both lists).
void moveInto(Workspace* w, Net* net, const OdbMadeObjects& made, std::unordered_map<NetNode*, Net*>* bound,
              std::unordered_set<const Item*>* moved)
{
    for (Item* item : made.items) {
        if ((item->layer && item->layer->type == kPlaneLayerType) || !moved->insert(item).second)
            continue;
        Item_MoveToList(item, Dsn_Items(w), net->objects);
        if (ItemRef* ref = Item_GetRefEntry(item))
            ref->owner = net;
    }
    for (NetNode* node : made.nodes) {
        if (!node->net && !node->deleted && !(node->layer && node->layer->type == kPlaneLayerType))
            bound->emplace(node, net);
    }
}

// A design net holds 15 characters: a longer hierarchical name keeps its last part when that
// fits, and a name another net took gets a number, so that two nets never merge.
Net* newNet(Workspace* w, const std::string& name, OdbErrorLog* log)
{
    std::string wanted = name;
    const size_t slash = name.rfind('/');
    if (name.size() >= kNetNameSize && slash != std::string::npos && slash + 1 < name.size())
        wanted = name.substr(slash + 1);
    std::string unique;
    if (!Odb_UniqueName(wanted, kNetNameSize, [w](const std::string& n) { return !Net_FindByName(w, n.c_str()); },
                        &unique)) {
        if (log)
            log->AddError(0, Odb_Message(kOdbMsgJob, 48, name.c_str()));
        return nullptr;
    }
    return Net_FindOrCreate(w, unique.c_str());
}

// The net of a NET record, made when it first receives something.
struct NetTarget {
    Workspace* w;
    const std::string& name;
    OdbErrorLog* log;
    Net* net = nullptr;
    bool failed = false;
    Net* get()
    {
        if (!net && !failed)
            failed = !(net = newNet(w, name, log));
        return net;
    }
};

const OdbMadeObjects* madeBy(const std::vector<const OdbMadeLayer*>& byIndex, const OdbFid& fid)
{
    const size_t layer = static_cast<size_t>(fid.layer), feature = static_cast<size_t>(fid.feature);
    const OdbMadeLayer* l = fid.layer >= 0 && layer < byIndex.size() ? byIndex[layer] : nullptr;
    if (!l || fid.feature < 0 || feature >= l->made.size())
        return nullptr;
    const OdbMadeObjects& made = l->made[feature];
    return made.items.empty() && made.nodes.empty() ? nullptr : &made;
}

// The pad features of a via sub-net become vias of the net.
void makeVias(Workspace* w, NetTarget& target, const OdbSubnet& s, const std::vector<const OdbMadeLayer*>& byIndex)
{
    std::vector<const OdbMadeObjects*> pads;
    for (const OdbFid& fid : s.fids) {
        const OdbMadeObjects* made = madeBy(byIndex, fid);
        if (made && made->items.empty() && !made->nodes.empty())
            pads.push_back(made);
    }
    if (!pads.empty() && target.get())
        Odb_MakeVias(w, target.net, pads);
}

// The toeprint's pin of every component its CMP record made takes its pad from the flashes of
// the toeprint's features and joins the net.
void joinPins(Workspace* w, NetTarget& target, const OdbSubnet& s, const OdbPlacedRecords& components,
              const std::vector<const OdbMadeLayer*>& byIndex)
{
    const auto& side = s.top ? components.top : components.bottom;
    if (s.component < 0 || static_cast<size_t>(s.component) >= side.size() || s.toeprint < 0)
        return;
    std::vector<const OdbMadeObjects*> features;
    for (const OdbFid& fid : s.fids) {
        if (const OdbMadeObjects* made = madeBy(byIndex, fid); made && !made->nodes.empty())
            features.push_back(made);
    }
    for (PlacedComp* c : side[static_cast<size_t>(s.component)]) {
        Pin* pin = Pin_GetByIndex(Comp_GetPins(c), s.toeprint);
        if (!pin || Pin_GetNet(pin))
            continue;
        if ((pin->kind == kPinSinglePad ? pin->aperture < 0 : !pin->padstack) && !features.empty())
            Odb_GivePinPad(w, c, pin, pin->kind == kPinSinglePad, features);
        if (!target.get())
            continue;
        Pin_SetNet(pin, target.net);
        List_Append(w, Net_GetPinList(target.net), c, pin);
    }
}

PartDef* partOf(Workspace* w, PartLib* lib, const OdbEdaPackage& p, OdbErrorLog* log)
{
    std::string name;
    const std::string wanted = p.name.empty() ? "ODB_PART" : p.name;
    if (!Odb_UniqueName(wanted, kPartNameSize, [lib](const std::string& n) { return !Part_Find(lib, n.c_str()); },
                        &name)) {
        if (log)
            log->AddError(0, Odb_Message(kOdbMsgJob, 47, wanted.c_str()));
        return nullptr;
    }
    PartDef* part = Part_Add(lib, name.c_str());
    if (!part)
        return nullptr;
    if (name != p.name)
        Part_KeepFullName(part, p.name.c_str());
    for (const OdbEdaPin& pin : p.pins) {
        const std::string shown = pin.name.substr(0, kPinNameSize - 1);
        const int kind = pin.type == OdbPinType::Surface ? kPinSinglePad : kPinPadstack;
        Pin_Create(w, Part_Pins(part), nullptr, Odb_InchToUnits(pin.x), Odb_InchToUnits(pin.y), kind, -1, 0,
                   shown.empty() ? nullptr : shown.c_str());
    }
    return part;
}

} // namespace

int Odb_AttachEdaNets(Workspace* w, const OdbEdaFile& eda, const std::vector<OdbMadeLayer>& layers,
                      const OdbPlacedRecords* components, OdbErrorLog* log)
{
    std::vector<const OdbMadeLayer*> byIndex(eda.layers.size(), nullptr);
    for (size_t i = 0; i < eda.layers.size(); ++i) {
        for (const OdbMadeLayer& l : layers) {
            if (Odb_EqualsNoCase(l.name, eda.layers[i]))
                byIndex[i] = &l;
        }
    }
    int received = 0;
    std::unordered_map<NetNode*, Net*> bound;
    std::unordered_set<const Item*> moved;
    for (const OdbEdaNetRecord& n : eda.nets) {
        if (n.name.empty() || Odb_IsNoneNet(n.name))
            continue;
        NetTarget target{w, n.name, log};
        for (const OdbSubnet& s : n.subnets) {
            if (s.kind == OdbSubnetKind::Via)
                makeVias(w, target, s, byIndex);
            for (const OdbFid& fid : s.fids) {
                const OdbMadeObjects* made = madeBy(byIndex, fid);
                if (made && target.get())
                    moveInto(w, target.net, *made, &bound, &moved);
            }
            if (s.kind == OdbSubnetKind::Toeprint && components)
                joinPins(w, target, s, *components, byIndex);
        }
        received += target.net ? 1 : 0;
    }
    // The flashes whose pads went to vias and pins leave.
    if (Dsn_Of(w))
        Node_PurgeDeletedInList(w, Dsn_Of(w)->freeNodes);
    moveNodes(w, bound);
    return received;
}

std::vector<PartDef*> Odb_ImportPackages(Workspace* w, const OdbEdaFile& eda, OdbErrorLog* log)
{
    std::vector<PartDef*> parts;
    DesignData* d = Dsn_Of(w);
    PartLib* lib = d ? d->partLibs[0] : nullptr;
    for (const OdbEdaPackage& p : eda.packages)
        parts.push_back(lib ? partOf(w, lib, p, log) : nullptr);
    return parts;
}
