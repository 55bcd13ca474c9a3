// Netlist extraction over the copper regions of the analysis database.
//
// Join rule (one region R, the element's net E): R without a net takes E (or a new automatic net
// when E is null); R with net N and no E gives N; otherwise the two nets become one. Of the two,
// the one that keeps its name is a net not automatically named (a name not starting "$Net") when
// only one of them is, else the one with more elements, so that a large net is never moved
// element by element into every small net it meets; the other one is merged into it and the
// region map and the elements that named it follow.
#include "analysis/net_extract.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "analysis/fab_regions.h"
#include "analysis/internal/fab_shapes.h"
#include "analysis/internal/net_extract_run.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_move.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "platform/ui/ui_msgbox.h"
#include "walk/ext_design.h"

namespace {

constexpr int kMsgNetExtract = 759;

int sizeOf(const Net* n)
{
    auto count = [](const SList* l) { return l ? l->count : 0; };
    return count(n->objects) + count(n->nodes) + count(n->vias) + List_Count(n->pins);
}

bool autoNamed(const Net* n) { return std::strncmp(n->name, "$Net", 4) == 0; }

void showMessage(Workspace* w, int number, int captionNumber, uint32_t flags)
{
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetExtract, number), Msg_GetText(kMsgNetExtract, captionNumber), flags);
}

} // namespace

Net* NetEx_NewNet(ExtractRun* run)
{
    Net* net = Net_Create(run->w, Net_DesignList(run->w), Net_AutoName(run->w).text);
    if (!net && run->status == kExtractDone) {
        showMessage(run->w, 10, 7, kMbOk | kMbIconExclamation);
        run->status = kExtractNoRecord;
    }
    return net;
}

Net* NetEx_Unite(ExtractRun* run, FabRegionMap* map, Net* a, Net* b)
{
    if (!a || a == b)
        return b;
    if (!b)
        return a;
    Net* keep = b;
    Net* gone = a;
    bool aNamed = !autoNamed(a), bNamed = !autoNamed(b);
    if ((aNamed && !bNamed) || (aNamed == bNamed && sizeOf(a) > sizeOf(b))) {
        keep = a;
        gone = b;
    }
    Fab_ReplaceRegionNet(map, gone, keep);
    NetEx_ReplaceDrillNet(run->drills, gone, keep);
    return Net_Merge(run->w, gone, keep);
}

// Free elements wait here by region id until their region has a net: most regions get theirs
// from a via or pin that comes later, and a net made early for them would only be merged away.
struct ExtractPending {
    std::vector<std::vector<ExtractElement>> byRegion;
    // The free-node list is linked one way: the node before each of its nodes, kept up to date
    // as nodes leave it, so that taking one out does not walk the list.
    SList* freeNodes = nullptr;
    std::unordered_map<NetNode*, NetNode*> before;
};

namespace {

// Moves a free flash into the net without a journal entry (the extraction is not undoable).
void adoptFlash(ExtractPending* pending, NetNode* node, Net* net)
{
    auto it = pending->before.find(node);
    if (it == pending->before.end())
        return;
    NetNode* previous = it->second;
    if (node->next)
        pending->before[node->next] = previous;
    pending->before.erase(it);
    Node_UnlinkAfter(pending->freeNodes, previous, node);
    Node_AppendAtTail(net->nodes, node);
    node->net = net;
}

} // namespace

void NetEx_Adopt(ExtractRun* run, const ExtractElement& e, Net* net)
{
    Workspace* w = run->w;
    switch (e.kind) {
    case kExtractElementFlash:
        if (run->pending && run->pending->freeNodes == e.owner)
            adoptFlash(run->pending, static_cast<NetNode*>(e.record), net);
        else
            Node_MoveUndo(w, static_cast<NetNode*>(e.record), static_cast<SList*>(e.owner), net->nodes, net);
        break;
    case kExtractElementObject:
        Item_MoveUndo(w, static_cast<Item*>(e.record), static_cast<SList*>(e.owner), net->objects, net);
        break;
    case kExtractElementPin:
        Pin_SetNet(static_cast<Pin*>(e.record), net);
        List_Append(w, net->pins, e.owner, e.record);
        break;
    default:
        break;
    }
}

namespace {

void adoptPending(ExtractRun* run, FabRegion* region, Net* net)
{
    if (!run->pending || region->id >= static_cast<int32_t>(run->pending->byRegion.size()))
        return;
    std::vector<ExtractElement> waiting;
    waiting.swap(run->pending->byRegion[region->id]);
    for (const ExtractElement& e : waiting)
        NetEx_Adopt(run, e, net);
}

} // namespace

void NetEx_Join(ExtractRun* run, FabRegionMap* map, FabRegion* region, Net* element, const ExtractElement& free)
{
    if (!region) {
        // Copper of no region (an item without area whose point lies on no copper) stays where
        // it is.
        return;
    }
    if (region->net) {
        if (element)
            NetEx_Unite(run, map, region->net, element);
        else
            NetEx_Adopt(run, free, region->net);
        return;
    }
    if (element) {
        Fab_SetRegionNet(map, region, element);
        adoptPending(run, region, element);
        return;
    }
    run->pending->byRegion[region->id].push_back(free);
}

void NetEx_FreeViasToNets(ExtractRun* run)
{
    SList* free = Via_DesignList(run->w);
    while (Via* via = Via_First(free)) {
        Net* net = NetEx_NewNet(run);
        if (!net)
            return;
        Via_MoveUndo(run->w, via, free, net->vias, net);
    }
}

int NetEx_ExtractLayer(Workspace* w, FabDb* db, Layer* layer, ExtractDrills* drills, int)
{
    int32_t count = 0;
    const std::vector<FabStackEntry> stack = NetEx_StackOf(w, layer);
    int32_t id = Fab_BuildStackRegions(db, layer, stack, &count);
    if (id < 0)
        return kExtractCancelled;
    ExtractRun run{w, db, kExtractDone, nullptr, drills};
    NetEx_AddLayerDrills(&run, id, layer);
    FabRegionMap* map = Fab_OpenRegionMap(db, id);
    if (!map)
        return kExtractDbFailure;
    ExtractPending pending;
    pending.byRegion.resize(static_cast<size_t>(Fab_RegionCount(map)));
    int isDesign = 0;
    pending.freeNodes = Node_EditorList(w, &isDesign);
    NetNode* previous = nullptr;
    for (NetNode* node = pending.freeNodes ? static_cast<NetNode*>(pending.freeNodes->head) : nullptr; node;
         node = node->next) {
        pending.before.emplace(node, previous);
        previous = node;
    }
    run.pending = &pending;
    // The copper of the layer, and of every dark entry of its stack.
    std::vector<Layer*> copper{layer};
    for (const FabStackEntry& e : stack)
        if (e.layer != layer && e.polarity > 0)
            copper.push_back(e.layer);
    for (Layer* l : copper)
        if (run.status == kExtractDone)
            NetEx_JoinFlashes(&run, map, l);
    for (Layer* l : copper)
        if (run.status == kExtractDone)
            NetEx_JoinObjects(&run, map, l);
    if (run.status == kExtractDone)
        NetEx_JoinVias(&run, map, layer);
    if (run.status == kExtractDone)
        NetEx_JoinPins(&run, map, layer);
    if (run.status == kExtractDone)
        NetEx_JoinDrillHits(&run, map, 1);
    // Regions that no netted element reached get a net of their own.
    for (size_t r = 0; r < pending.byRegion.size() && run.status == kExtractDone; ++r) {
        if (pending.byRegion[r].empty())
            continue;
        Net* net = NetEx_NewNet(&run);
        if (net)
            Fab_SetRegionNet(map, Fab_RegionById(map, static_cast<int32_t>(r)), net);
        for (const ExtractElement& e : pending.byRegion[r])
            if (net)
                NetEx_Adopt(&run, e, net);
    }
    if (run.status == kExtractDone)
        NetEx_JoinDrillHits(&run, map, 0);
    Fab_CloseRegionMap(map);
    return run.status;
}

namespace {

// The plane-area polygon covering the design's extents that stands for a whole plane.
void addWholePlane(Workspace* w, Layer* plane, const Box& box)
{
    SList* outline = Node_NewList();
    const int32_t xs[5] = {box.xmin, box.xmax, box.xmax, box.xmin, box.xmin};
    const int32_t ys[5] = {box.ymin, box.ymin, box.ymax, box.ymax, box.ymin};
    for (int i = 0; i < 5; ++i)
        Vtx_Append(outline, xs[i], ys[i], 0);
    DrawAttr attr{plane, -1, 1, 0};
    Item_CreatePolygon(w, Dsn_Items(w), outline, &attr, 0, kPolyType2, nullptr, 1);
}

int preparePlanes(Workspace* w, FabDb* db, int treatment, int planesAsOne, bool* anyLayer)
{
    Box box{};
    Ext_OfDesign(w, &box);
    for (Layer* layer = Layer_CurrentList(w)->head; layer; layer = layer->next) {
        if (Layer_GetType(layer) != kLayerTypePlane)
            continue;
        *anyLayer = true;
        if (treatment != kExtractExplodeKeepPlanes) {
            if (!planesAsOne) {
                if (Plane_SplitArea(w, db, layer) != 0)
                    return kExtractNoRecord;
            } else {
                addWholePlane(w, layer, box);
            }
        }
        int status = Plane_AssignAreas(w, layer);
        if (status == kExtractDone)
            status = Plane_ResplitLayer(w, db, layer);
        if (status != kExtractDone)
            return status;
    }
    return kExtractDone;
}

} // namespace

void Plane_DropFreeAreas(Workspace* w)
{
    for (Layer* layer = Layer_CurrentList(w)->head; layer; layer = layer->next) {
        if (Layer_GetType(layer) != kLayerTypePlane)
            continue;
        std::vector<Item*> free;
        for (ItemRef* ref = Item_FirstRef(layer->itemRefs); ref; ref = ref->next)
            if (!ref->owner && Net_IsPlaneArea(ref->item))
                free.push_back(ref->item);
        for (Item* item : free)
            Item_Delete(w, Dsn_Items(w), item, 1);
    }
}

namespace {

// Every net exploded; its vias stay vias (freed from the net) rather than becoming loose flashes,
// since they are found again through their pads on every layer.
void explodeKeepingVias(Workspace* w, int deletePlaneAreas)
{
    for (Net* net = Net_DesignList(w)->head; net;) {
        while (Via* via = Via_First(net->vias))
            Via_MoveUndo(w, via, net->vias, Via_DesignList(w), nullptr);
        net = Net_ExplodeOne(w, net, deletePlaneAreas);
    }
}

// Every copper layer in list order, with the drill-hit caches the layers share.
int extractLayers(Workspace* w, FabDb* db, bool* anyLayer)
{
    ExtractDrills* drills = NetEx_NewDrills();
    int status = kExtractDone;
    for (Layer* layer = Layer_CurrentList(w)->head; layer && status == kExtractDone; layer = layer->next) {
        if (!NetEx_LiesOnCopper(layer) || NetEx_InOtherStack(w, layer))
            continue;
        *anyLayer = true;
        status = NetEx_ExtractLayer(w, db, layer, drills, 1);
    }
    NetEx_FreeDrills(drills); // before any later merge could leave a cached net behind
    return status;
}

int runExtraction(Workspace* w, FabDb* db, int allow, int single, int treatment, int planesAsOne)
{
    ExtractRun run{w, db, kExtractDone, nullptr};
    Box box{};
    if (!Ext_OfDesign(w, &box)) {
        showMessage(w, 6, 7, kMbOk | kMbIconExclamation);
        return kExtractStopped;
    }
    LayerList* layers = Layer_CurrentList(w);
    if ((!Layer_FindType0(layers) || !Layer_FindType3(layers)) &&
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetExtract, 1), Msg_GetText(kMsgNetExtract, 7), kMbYesNo | kMbIconExclamation) != kIdYes)
        return kExtractStopped;
    if (treatment == kExtractExplodeKeepPlanes || treatment == kExtractExplode)
        explodeKeepingVias(w, treatment == kExtractExplode ? 1 : 0);
    // A flash stacked exactly on its twin would count twice in a net: the duplicates go first.
    Model_Services().removeRedundantPads(w, 0, "", 1);
    NetEx_FreeViasToNets(&run);
    if (run.status != kExtractDone)
        return run.status;
    bool anyLayer = false;
    int status = extractLayers(w, db, &anyLayer);
    if (status == kExtractDone) {
        // Stacked pads with the hits through them become vias; their nets meet in the via's.
        Model_Services().buildPadstacksFromPads(w, 1);
        NetEx_FreeViasToNets(&run);
        status = run.status;
    }
    if (status == kExtractDone)
        status = preparePlanes(w, db, treatment, planesAsOne, &anyLayer);
    if (!anyLayer)
        showMessage(w, 9, 7, kMbOk | kMbIconExclamation);
    if (status == kExtractDone || status == kExtractStopped) {
        Net_DissolveTrivial(w, allow);
        Plane_DropFreeAreas(w);
        if (single)
            NetEx_ExtractSingle(w);
        Net_RenumberAutoNames(w);
    }
    return status;
}

} // namespace

int NetEx_Extract(Workspace* w, int32_t, int allow, int single, int treatment, int planesAsOne)
{
    if (!w)
        return kExtractDbFailure;
    Undo_StopAndClearShared(w);
    FabDb* db = Fab_OpenRegionDb(w);
    int status = db ? runExtraction(w, db, allow, single, treatment, planesAsOne) : kExtractDbFailure;
    static const int kFinal[][2] = {{kExtractNoRecord, 19}, {kExtractDbFailure, 17}, {kExtractCancelled, 18}};
    for (const auto& f : kFinal)
        if (status == f[0]) {
            char text[1024];
            std::snprintf(text, sizeof text, "%s\n\n%s", Msg_GetText(kMsgNetExtract, f[1]), Msg_GetText(kMsgNetExtract, 16));
            Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgNetExtract, 8), kMbOk | kMbIconExclamation);
        }
    Fab_CloseRegionDb(db);
    Undo_PopTag(w);
    return status;
}

void NetEx_ExtractSingle(Workspace* w)
{
    if (!w)
        return;
    Undo_StopAndClearShared(w);
    ExtractRun run{w, nullptr, kExtractDone, nullptr};
    NetEx_FreeViasToNets(&run);
    int isDesign = 0;
    SList* freeNodes = Node_EditorList(w, &isDesign);
    std::vector<NetNode*> flashes;
    for (NetNode* node = Node_First(freeNodes); node; node = Node_Next(node))
        if (NetEx_LiesOnCopper(node->layer))
            flashes.push_back(node);
    for (NetNode* node : flashes)
        if (Net* net = NetEx_NewNet(&run))
            Node_MoveUndo(w, node, freeNodes, net->nodes, net);
    for (PlacedComp* comp = Comp_DesignList(w)->head; comp; comp = comp->next)
        for (Pin* pin = comp->pins ? comp->pins->first : nullptr; pin; pin = pin->next)
            if (!pin->net)
                if (Net* net = NetEx_NewNet(&run)) {
                    Pin_SetNet(pin, net);
                    List_Append(w, net->pins, comp, pin);
                }
    Undo_PopTag(w);
}
