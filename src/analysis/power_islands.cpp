// Power islands: a plane layer's polygons merged in the analysis database and read back.
#include "analysis/power_islands.h"

#include <map>
#include <utility>
#include <vector>

#include "analysis/fab_convert.h"
#include "analysis/fab_db.h"
#include "analysis/fab_fill.h"
#include "analysis/fab_items.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"

namespace {

constexpr int kModule = 759;
constexpr int kMsgRebuilding = 20;

struct NetPolygons {
    Net* net; // null: polygons no net owns
    std::vector<Item*> polygons;
    SList* islands = nullptr;
};

// The layer's dark polygons by owner, in the order the owners first appear on the layer.
std::vector<NetPolygons> polygonsByNet(Layer* layer)
{
    std::vector<NetPolygons> groups;
    std::map<Net*, size_t> at;
    for (ItemRef* r = layer->itemRefs ? layer->itemRefs->head : nullptr; r; r = r->next) {
        Item* item = r->item;
        if (!item || Item_GetKind(item) != kItemPolygon || item->fill == kFillClear)
            continue;
        auto [found, added] = at.emplace(r->owner, groups.size());
        if (added)
            groups.push_back(NetPolygons {r->owner, {}});
        groups[found->second].polygons.push_back(item);
    }
    return groups;
}

// The islands of each group, read back from the database; false when one could not be.
bool mergeGroups(Workspace* w, Layer* layer, std::vector<NetPolygons>& groups)
{
    const DcodeTable* table = Dcode_TableOf(w);
    for (NetPolygons& g : groups) {
        Fab_DeleteLayerObjects(layer);
        for (const Item* polygon : g.polygons)
            Fab_AddItemCopper(w, polygon, table, 0);
        Fab_MergeLayer(w, layer);
        g.islands = Node_NewList();
        if (!g.islands || !Fab_DbLayerToItems(layer, Fab_LayerNumber(layer), g.islands, kPolyPlain, nullptr,
                                              Fab_PrefArcDeviation()))
            return false;
    }
    return true;
}

void freeIslands(std::vector<NetPolygons>& groups)
{
    for (NetPolygons& g : groups)
        if (g.islands)
            Item_FreeList(g.islands);
}

// The old polygons go, the islands take their place on the layer and in their net.
void replacePolygons(Workspace* w, Layer* layer, std::vector<NetPolygons>& groups)
{
    for (NetPolygons& g : groups) {
        SList* owner = g.net ? g.net->objects : Dsn_Items(w);
        for (Item* polygon : g.polygons)
            Item_Delete(w, owner, polygon, 1);
        while (Item* island = Item_First(g.islands)) {
            Item_Unlink(g.islands, island, nullptr, nullptr);
            Item_AppendUndo(w, owner, island);
            island->refLink = Item_EnterRef(w, island, layer, g.net);
        }
        Item_FreeList(g.islands);
        g.islands = nullptr;
    }
}

} // namespace

int NetEx_RebuildPowerIslands(Workspace* w, Layer* layer)
{
    if (!w || !layer)
        return 0;
    std::vector<NetPolygons> groups = polygonsByNet(layer);
    if (groups.empty())
        return 1;
    Fab_OpenAnalysisDb(w);
    if (!Fab_DefaultSection()) {
        Fab_CloseAnalysisDb(w);
        return 0;
    }
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kModule, kMsgRebuilding), Layer_GetNumber(layer) + 1);
    Meter_ShowNotice(w, "%s", text);
    const bool merged = mergeGroups(w, layer, groups);
    Fab_DeleteLayerObjects(layer);
    Fab_CloseAnalysisDb(w);
    Meter_HideNotice(w);
    if (!merged) {
        freeIslands(groups);
        return 0;
    }
    replacePolygons(w, layer, groups);
    return 1;
}
