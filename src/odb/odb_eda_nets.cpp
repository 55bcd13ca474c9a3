// The nets of the EDA data onto the features the import made.
#include "odb/odb_eda_nets.h"

#include <sstream>
#include <unordered_map>

#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "odb/odb_links.h"
#include "odb/odb_string.h"
#include "odb/odb_text.h"

namespace {

constexpr int32_t kPlaneLayerType = 2;

bool whole(const std::string& text, int* out)
{
    long value = 0;
    if (!Odb_ParseLong(text, &value) || value < 0)
        return false;
    *out = static_cast<int>(value);
    return true;
}

void readFid(std::istringstream& fields, OdbEdaData& eda)
{
    std::string kind, layer, feature;
    int l = 0, f = 0;
    if (eda.nets.empty() || !(fields >> kind >> layer >> feature) || !whole(layer, &l) || !whole(feature, &f))
        return;
    eda.nets.back().features.emplace_back(l, f);
}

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

void moveInto(Workspace* w, Net* net, const OdbMadeObjects& made, std::unordered_map<NetNode*, Net*>* bound)
{
    for (Item* item : made.items) {
        if (item->layer && item->layer->type == kPlaneLayerType)
            continue;
        Item_MoveToList(item, Dsn_Items(w), net->objects);
        if (ItemRef* ref = Item_GetRefEntry(item))
            ref->owner = net;
    }
    for (NetNode* node : made.nodes) {
        if (!node->net && !(node->layer && node->layer->type == kPlaneLayerType))
            bound->emplace(node, net);
    }
}

// A design net holds 15 characters: a longer hierarchical name keeps its last part when that
// fits, and a name another net took gets a number, so that two nets never merge.
Net* newNet(Workspace* w, const std::string& name)
{
    std::string wanted = name;
    const size_t slash = name.rfind('/');
    if (name.size() >= kNetNameSize && slash != std::string::npos && slash + 1 < name.size())
        wanted = name.substr(slash + 1);
    std::string unique;
    if (!Odb_UniqueName(wanted, kNetNameSize, [w](const std::string& n) { return !Net_FindByName(w, n.c_str()); },
                        &unique))
        return nullptr;
    return Net_FindOrCreate(w, unique.c_str());
}

} // namespace

OdbEdaData Odb_ParseEdaNets(const std::string& text)
{
    OdbEdaData eda;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string key;
        if (!(fields >> key))
            continue;
        if (key == "LYR") {
            for (std::string name; fields >> name;)
                eda.layers.push_back(name);
        } else if (key == "NET") {
            OdbEdaNet net;
            fields >> net.name;
            eda.nets.push_back(std::move(net));
        } else if (key == "FID") {
            readFid(fields, eda);
        } else if (key == "PKG" || key == "CMP") {
            // The nets come before the packages: what follows names no net features.
            if (key == "PKG")
                break;
        }
    }
    return eda;
}

int Odb_AttachEdaNets(Workspace* w, const OdbEdaData& eda, const std::vector<OdbMadeLayer>& layers)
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
    for (const OdbEdaNet& n : eda.nets) {
        if (n.name.empty() || n.name == "$NONE$")
            continue;
        Net* net = nullptr;
        for (const auto& [layer, feature] : n.features) {
            const OdbMadeLayer* l = static_cast<size_t>(layer) < byIndex.size() ? byIndex[static_cast<size_t>(layer)] : nullptr;
            if (!l || static_cast<size_t>(feature) >= l->made.size())
                continue;
            const OdbMadeObjects& made = l->made[static_cast<size_t>(feature)];
            if (made.items.empty() && made.nodes.empty())
                continue;
            if (!net && !(net = newNet(w, n.name)))
                break;
            moveInto(w, net, made, &bound);
        }
        received += net ? 1 : 0;
    }
    moveNodes(w, bound);
    return received;
}
