// The layer map's operations: one pair, every layer back to itself, and the default pairs.
#include "layers/lmap.h"

#include <algorithm>

#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "layers/lyr_commands.h"
#include "model/layer.h"

namespace {

// Changes the layer pairs stored in the design, as the target of the operations that the table
// form and macros issue. The op wrappers unpack the arguments and turn each function's result into
// the operation's answer, while LMap_Register ties them to their numbers. Each type may stand in
// this table once only, because LMap_PartnerType takes the first hit in either column.
constexpr int32_t kPartners[][2] = {{0, 3}, {7, 8}, {11, 12}, {16, 17}, {19, 20}};

uint8_t opSetPair(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(LMap_SetPair(w, c.a[0], c.a[1])); }
uint8_t opReset(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(LMap_Reset(w)); }
uint8_t opDefaults(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(LMap_Defaults(w)); }

} // namespace

int32_t LMap_PartnerType(int32_t type)
{
    for (const auto& p : kPartners) {
        if (p[0] == type)
            return p[1];
        if (p[1] == type)
            return p[0];
    }
    return -1;
}

int LMap_IsNcClass(int32_t type) { return type == 9 || type == 10 || type == 15 || type == 21 ? 1 : 0; }

int LMap_SetPair(Workspace* w, int32_t number, int32_t target)
{
    LayerList* list = Layer_CurrentList(w);
    // Both numbers are checked before either layer is made, so a refused call creates nothing. A
    // target of -1 is checked as 0, since it names no layer of its own.
    if (!list || number < 0 || target < -1 || !LyrCmd_NumberInRange(w, number) || !LyrCmd_NumberInRange(w, std::max(target, 0)))
        return 0;
    Layer* layer = Layer_GetOrCreate(list, number);
    Layer* partner = target == -1 ? layer : Layer_GetOrCreate(list, target);
    if (!layer || !partner)
        return 0;
    Layer_SetPairedLayer(layer, partner);
    App_SetModified(w);
    return 1;
}

int LMap_Reset(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        Layer_SetPairedLayer(l, l);
    if (list)
        App_SetModified(w);
    return 0;
}

// Firsts are collected over the whole list before any pairing, so a partner may come later in the
// list than the layer it is given to.
void LMap_DefaultPairs(Workspace* w, int force)
{
    LayerList* list = Layer_CurrentList(w);
    Layer* firstOf[kLayerTypeCount] = {};
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->type >= 0 && l->type < kLayerTypeCount && !firstOf[l->type])
            firstOf[l->type] = l;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        const int32_t partner = LMap_PartnerType(l->type);
        // The negative test must come first, as it keeps -1 from being used as an index.
        if (partner < 0 || !firstOf[partner])
            continue;
        // A layer paired with itself counts as unpaired and still gets its default.
        if (!force && l->paired && l->paired != l)
            continue;
        Layer_SetPairedLayer(l, firstOf[partner]);
    }
}

int LMap_Defaults(Workspace* w)
{
    LMap_DefaultPairs(w, 0);
    return 1;
}

void LMap_Register()
{
    Cmd_RegisterOp(kOpEditLmap, opSetPair);
    Cmd_RegisterOpOwnAnswer(kOpEditLmapReset, opReset); // answers 0 whatever it did
    Cmd_RegisterOp(kOpEditLmapDefaults, opDefaults);
}
