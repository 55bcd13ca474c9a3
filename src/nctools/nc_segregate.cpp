// "nc_segregate_drills@": the drill elements of one tool move from one NC layer to another under a
// target tool number, plated, unplated or both. Mill elements stay; the pilot holes and
// perforations of the source layer's mill elements that the tool drilled are rebuilt without them.
#include "nctools/nc_segregate.h"

#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"

namespace {

constexpr int32_t kOpSegregate = 11092;

// Whether a mill element owns holes drilled by the tool: pilot holes, or a tab's perforations.
bool ownsHolesOf(Workspace* w, const Layer* layer, const NcElement* e, int32_t tool)
{
    if (e->type == kNcMillSlot || e->type == kNcMillCircle)
        return e->values.pilotTool == tool;
    if (e->type != kNcMillPath)
        return false;
    if (e->values.pilot && e->values.pilotTool == tool)
        return true;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
        const NcTool* t = p->kind == kNcTab ? NcEd_FindLayerTabTool(layer, MillTab_Find(MillTab_List(w), p->tab)) : nullptr;
        if (t && t->number == tool)
            return true;
    }
    return false;
}

bool fits(int32_t type, int32_t selection)
{
    const bool plated = type == kNcPlatedDrill;
    const bool unplated = type == kNcUnplatedDrill || type == kNcDrilledText || type == kNcDrillSlot ||
                          type == kNcDrillCircle;
    return selection == 1 ? plated : selection == 2 ? unplated : plated || unplated;
}

uint8_t segregateOp(Workspace* w, const CmdOpCall& c)
{
    return NcTools_SegregateDrills(w, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4]) ? 1 : 0;
}

} // namespace

int NcTools_SegregateDrills(Workspace* w, int32_t source, int32_t tool, int32_t target, int32_t targetTool,
                         int32_t selection)
{
    const LayerList* layers = Layer_CurrentList(w);
    Layer* from = source >= 0 ? Layer_Find(layers, source) : nullptr;
    Layer* to = target >= 0 ? Layer_Find(layers, target) : nullptr;
    if (!from || !to || to->type != kLayerTypeNc || !from->ncElements)
        return 0;
    if (!to->ncElements)
        to->ncElements = Node_NewList();
    bool prepared = false;
    for (NcElement* e = Nc_FirstElement(from->ncElements); e; e = e->next)
        if (ownsHolesOf(w, from, e, tool)) {
            NcEd_ClearLayerDerived(w, from, e);
            e->regenerate = 1;
            prepared = true;
        }
    for (NcElement* e = Nc_FirstElement(from->ncElements); e;) {
        NcElement* next = e->next;
        if (e->tool == tool && fits(e->type, selection)) {
            if (NcElement* copy = Nc_CopyElement(w, e, NcCopyTransform {})) {
                copy->tool = targetTool;
                Nc_InsertElementSorted(w, to->ncElements, copy);
                Nc_DeleteElement(w, from, from->ncElements, &e);
            }
        }
        e = next;
    }
    if (prepared)
        NcEd_RegenerateStaleInLayer(w, from);
    return 1;
}

void NcTools_RegisterSegregateOp() { Cmd_RegisterOp(kOpSegregate, segregateOp); }
