// Gerber to Drill: the flashes of a photoplot layer become drill hits of an NC layer, one tool per
// aperture look; operation 10770 and the two switches of the mill conversion (10968, 11193).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_range.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_tool_table.h"
#include "nctools/internal/g2nc_common.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_convert.h"
#include "platform/os/os_path.h"
#include "walk/walk_pad.h"

namespace {

// Turns pads into drill hits by way of the target layer: selected source pads are copied there as
// flashes, near duplicates are dropped on request, the flashes left become hits, and then the
// flashes are deleted. G2Nc_GerberToDrill runs these steps and depends on their order. The flags
// from G2Nc_ParseDcodes, one per D-code index, filter both the copying and the drilling. The two
// mill switches are kept in NcState and are set by operations or through their functions.
constexpr int32_t kOpGerberToDrill = 10770;
constexpr int32_t kOpFixErrors = 10968;
constexpr int32_t kOpUseDataTolerance = 11193;
constexpr int kFileTypeDrill = 1002;
// A pad without an aperture is drilled with a 100 mil tool.
constexpr int32_t kBareToolSize = 1270000;
// Flashes this close on both axes (0.1 mil) are one flash.
constexpr int32_t kRedundantTolerance = 1270;

// The flashes of a layer, gathered before anything is made so that a walk never meets its own
// products.
std::vector<PadHit> layerPads(Workspace* w, Layer* layer)
{
    std::vector<PadHit> out;
    PadWalk* walker = nullptr;
    PadHit hit {};
    for (int r = Walk_PadFirst(w, layer, &walker, &hit); r == kWalkFound; r = Walk_PadNext(w, walker, &hit))
        out.push_back(hit);
    return out;
}

// Duplicate flashes of the layer (same aperture, within the tolerance on both axes) are flagged
// deleted and purged; sorted by aperture and x, so that no pair search is needed.
void removeRedundantFlashes(Workspace* w, Layer* layer)
{
    std::vector<NetNode*> nodes;
    for (NodeRef* r = layer->nodeRefs ? Node_RefFirst(layer->nodeRefs) : nullptr; r; r = Node_RefNext(r))
        nodes.push_back(r->node);
    std::sort(nodes.begin(), nodes.end(), [](const NetNode* a, const NetNode* b) {
        if (a->aperture != b->aperture)
            return a->aperture < b->aperture;
        return a->x != b->x ? a->x < b->x : a->y < b->y;
    });
    bool any = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // A flash already dropped is not compared further. With one aperture, equal y and x at 0,
        // 1000 and 2000, the second goes as a duplicate of the first, but the third stays, being
        // 2000 away from the first.
        if (Node_IsDeleted(nodes[i]))
            continue;
        // Thanks to the sort, the scan can stop at the first other aperture or at an x more than
        // 1270 away. y must still be tested for each candidate, as it is ordered only among equal
        // x. The differences are taken in 64 bits so that they cannot overflow.
        for (size_t j = i + 1; j < nodes.size() && nodes[j]->aperture == nodes[i]->aperture &&
                               static_cast<int64_t>(nodes[j]->x) - nodes[i]->x <= kRedundantTolerance;
             ++j) {
            const int64_t dy = static_cast<int64_t>(nodes[j]->y) - nodes[i]->y;
            if (!Node_IsDeleted(nodes[j]) && dy <= kRedundantTolerance && dy >= -kRedundantTolerance) {
                Node_SetDeleted(nodes[j], 1);
                any = true;
            }
        }
    }
    if (!any)
        return;
    // The layer's references to the deleted nodes go first, then the nodes themselves, so that no
    // reference is left pointing at a purged node.
    Node_RefPurgeDeleted(w, layer->nodeRefs);
    int isDesign = 0;
    Node_PurgeDeletedInList(w, Node_EditorList(w, &isDesign));
}

// The drill tool of a pad's aperture, added to the table when missing; 0 when the table takes
// no drill tool.
int32_t padTool(NcToolTable* table, const DcodeTable* dcodes, int32_t index)
{
    const Aperture* ap = Dcode_GetAperture(dcodes, index);
    if (!ap)
        return NcTool_GetToolNumberByLook(table, kBareToolSize, kNcTypeDrill, 1, nullptr);
    // The custom definition takes part in the tool lookup only for output class 6; other classes
    // are matched without one.
    const int shape = Ap_OutputClass(ap);
    return NcTool_GetToolNumberByLook(table, Ap_GetMinSize2(ap), kNcTypeDrill, shape, shape == 6 ? Ap_GetCustomDef(ap) : nullptr);
}

// Adds one hit for each selected pad of the layer. Pads with the same tool and plating give the
// same key, so their hits gather in one element.
void drillPads(Workspace* w, Layer* layer, const std::vector<uint8_t>& on, int plated)
{
    NcToolTable* table = layer->ncTable;
    const DcodeTable* dcodes = Dcode_TableOf(w);
    if (!table)
        return;
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();
    const NcState* state = Nc_State(w);
    // Part of the element key, so hits made after entering from the panel are kept apart from
    // others.
    const int panel = state && state->enteredFromPanel ? 1 : 0;
    for (const PadHit& pad : layerPads(w, layer)) {
        if (!G2Nc_Selected(dcodes, on, pad.aperture))
            continue;
        const int32_t tool = padTool(table, dcodes, pad.aperture);
        // A pad for which the table yields no tool is skipped; the rest are still drilled.
        if (tool <= 0)
            continue;
        NcElementKey key {plated ? kNcPlatedDrill : kNcUnplatedDrill, tool, 0, 0, 0, 0, panel};
        if (NcElement* e = Nc_FindOrAddElement(w, layer->ncElements, key)) {
            Nc_AddPoint(e, kNcHit, pad.x, pad.y);
            App_SetModified(w);
        }
    }
}

// Unpacks the numbers in the order runDrill sends them: source, target, table, plated, redundant.
uint8_t gerberToDrillOp(Workspace* w, const CmdOpCall& call)
{
    G2Nc_GerberToDrill(w, call.a[0], call.a[1], call.a[2], call.a[3], call.a[4], call.text);
    return 1;
}

// Serves both switch operations; whatever is not kOpFixErrors sets the data tolerance, so another
// operation registered here would need its own branch.
uint8_t switchOp(Workspace* w, const CmdOpCall& call)
{
    if (call.op == kOpFixErrors)
        G2Nc_SetFixErrors(w, call.a[0]);
    else
        G2Nc_SetUseDataTolerance(w, call.a[0]);
    return 1;
}

} // namespace

// The index must be valid in the table and inside the flag vector before its flag is read, so a
// negative or too large index is simply not selected.
bool G2Nc_Selected(const DcodeTable* t, const std::vector<uint8_t>& on, int32_t index)
{
    return Dcode_IsValidIndex(t, index) && index >= 0 && static_cast<size_t>(index) < on.size() && on[index];
}

// False for a null table as well, which runMill relies on.
bool G2Nc_HasMillTool(const NcToolTable* table)
{
    for (const NcTool* t = table ? table->first : nullptr; t; t = t->next)
        if (t->type == kNcTypeMill || t->type == kNcTypeEither)
            return true;
    return false;
}

// Takes the highest layer number plus one, so no existing layer is reused, and names the file
// after the layer with the extension for the file type. Returns null if the layer cannot be made.
Layer* G2Nc_NewNcLayer(Workspace* w, LayerList* list, int fileType, const char* fallback)
{
    Layer* layer = Layer_GetOrCreate(list, Layer_MaxNumber(list) + 1);
    if (!layer)
        return nullptr;
    layer->type = kLayerTypeNc;
    char name[kPathMax];
    std::snprintf(name, sizeof name, "%s", layer->name);
    Path_AddExtension(name, ("." + nct::extension(w, fileType, fallback)).c_str());
    Layer_SetFileName(layer, name);
    return layer;
}

std::vector<uint8_t> G2Nc_ParseDcodes(const char* text)
{
    std::vector<uint8_t> on(kDcodeCapacity, 0);
    Model_ParseRangeText(on.data(), kDcodeCapacity, true, text);
    return on;
}

int G2Nc_GerberToDrill(Workspace* w, int32_t source, int32_t target, int32_t tableNumber, int plated,
                       int removeRedundant, const char* dcodes)
{
    if (!w)
        return 0;
    // From here on each return goes through Undo_PopTag, and a new early exit must do the same.
    Undo_StopAndClearShared(w);
    LayerList* list = Layer_CurrentList(w);
    Layer* from = list ? Layer_Find(list, source) : nullptr;
    if (!from)
        return Undo_PopTag(w);
    // A target that is not found, such as the dialog's -1 for a new layer, leads to a new NC
    // layer.
    Layer* to = Layer_Find(list, target);
    const bool made = !to;
    if (made && !(to = G2Nc_NewNcLayer(w, list, kFileTypeDrill, "drl")))
        return Undo_PopTag(w);
    // A table the target already has wins over tableNumber. Otherwise the requested table is used,
    // and if that is not found a new drill table is added.
    if (!to->ncTable) {
        SList* tables = NcTool_GetTableList(w);
        NcToolTable* table = NcTool_FindTable(tables, tableNumber);
        if (!table && tables)
            table = NcTool_AddTable(w, tables, kNcTypeDrill);
        if (table) {
            Layer_SetNcToolTable(w, to, table);
        } else if (made) {
            // Only a layer made by this call is removed again when it gets no table.
            Layer_Delete(w, list, to);
            return Undo_PopTag(w);
        }
    }
    to->type = kLayerTypeNc;
    const std::vector<uint8_t> on = G2Nc_ParseDcodes(dcodes);
    const DcodeTable* table = Dcode_TableOf(w);
    int isDesign = 0;
    SList* nodes = Node_EditorList(w, &isDesign);
    for (const PadHit& pad : layerPads(w, from))
        if (G2Nc_Selected(table, on, pad.aperture))
            Node_Create(w, nodes, pad.x, pad.y, to, pad.aperture, nullptr, 1);
    // Must come before drillPads, so that dropped flashes leave no hits. It also covers flashes
    // the target already held.
    if (removeRedundant)
        removeRedundantFlashes(w, to);
    // Reads the pads of the target, not of the source, so the filter is applied again there.
    drillPads(w, to, on, plated);
    // The copied flashes go, and with them whatever flashes the target layer held.
    if (to->nodeRefs) {
        // The nodes are reached through the references, so they are marked first; then the
        // references are freed and the marked nodes purged.
        for (NodeRef* r = Node_RefFirst(to->nodeRefs); r; r = Node_RefNext(r))
            Node_SetDeleted(r->node, 1);
        Node_RefFreeList(w, to->nodeRefs);
    }
    Node_PurgeDeletedInList(w, nodes);
    return Undo_PopTag(w);
}

// Any nonzero value is stored as 1. The normalised value is returned even when there is no NcState
// to store it in.
int G2Nc_SetFixErrors(Workspace* w, int value)
{
    if (NcState* s = Nc_State(w))
        s->g2ncFixErrors = value ? 1 : 0;
    return value ? 1 : 0;
}

int G2Nc_GetFixErrors(const Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->g2ncFixErrors : 0;
}

int G2Nc_SetUseDataTolerance(Workspace* w, int value)
{
    if (NcState* s = Nc_State(w))
        s->g2ncUseDataTolerance = value ? 1 : 0;
    return value ? 1 : 0;
}

// Reads 0 when there is no NcState.
int G2Nc_GetUseDataTolerance(const Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->g2ncUseDataTolerance : 0;
}

void G2Nc_RegisterOps()
{
    Cmd_RegisterOp(kOpGerberToDrill, gerberToDrillOp);
    Cmd_RegisterOp(kOpFixErrors, switchOp);
    Cmd_RegisterOp(kOpUseDataTolerance, switchOp);
}
