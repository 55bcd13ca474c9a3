// The operations that set the Symbol editor's drill rules (recorded, so macros replay
// every setting of the drill rules dialogs) and the type of the edited symbol.
#include <cstdint>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "edit/add/add_tools.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_drill_spec.h"

namespace {

// Handlers that check the arguments of a recorded operation and then store them in the workspace's
// SymDrillSpec or in the edited symbol. Each returns 1 when it stored something and 0 when it
// refused, leaving the data as it was. The drill rules share one handler, which finds both the
// rule and its mode from the operation number.
constexpr int32_t kMaxToolNumber = 99;

// The rule an operation sets: base 11009 the drill's, 11013 the first hit's, 11017 the last hit's;
// in each group smallest, largest, tool number, tool size.
int32_t* ruleOf(SymDrillSpec* rules, int32_t op)
{
    // Integer division picks the rule and the remainder the mode: 11018 is 9 past the base, so 9 /
    // 4 = 2 is the last hit and 9 % 4 = 1 is largest.
    const int32_t group = (op - 11009) / 4;
    return group == 0 ? rules->drill : group == 1 ? rules->first : rules->last;
}

uint8_t setRule(Workspace* w, const CmdOpCall& call)
{
    SymDrillSpec* rules = DrillSpec_Of(w);
    if (!rules)
        return 0;
    int32_t* rule = ruleOf(rules, call.op);
    switch ((call.op - 11009) % 4) {
    case 0:
    case 1:
        // For the ranked modes a[0] is the zero-based rank, a[1] the limit flag and a[2] the
        // limit. The limit counts only if the flag is exactly 1 and DrillSpec_LimitIsSet accepts
        // the value.
        if (call.a[0] < 0 || call.a[0] > 49)
            return 0;
        if ((call.op - 11009) % 4 == 0)
            DrillSpec_SetSmallest(rule, call.a[0], call.a[2], call.a[1] == 1 && DrillSpec_LimitIsSet(call.a[2]));
        else
            DrillSpec_SetLargest(rule, call.a[0], call.a[2], call.a[1] == 1 && DrillSpec_LimitIsSet(call.a[2]));
        break;
    case 2:
        if (call.a[0] < 1 || call.a[0] > kMaxToolNumber)
            return 0;
        DrillSpec_SetToolNumber(rule, call.a[0]);
        break;
    default:
        if (call.a[0] <= 0)
            return 0;
        DrillSpec_SetToolSize(rule, call.a[0]);
        break;
    }
    return 1;
}

uint8_t setNumHits(Workspace* w, const CmdOpCall& call)
{
    SymDrillSpec* rules = DrillSpec_Of(w);
    // Zero is valid: the sequence dialog sends it when the first and last rules differ.
    if (!rules || call.a[0] < 0)
        return 0;
    rules->numHits = call.a[0];
    return 1;
}

uint8_t setDrillType(Workspace* w, const CmdOpCall& call)
{
    SymDrillSpec* rules = DrillSpec_Of(w);
    if (!rules)
        return 0;
    rules->drillType = call.a[0] ? 2 : 3;
    return 1;
}

uint8_t setLayerSpec(Workspace* w, const CmdOpCall& call)
{
    SymDrillSpec* rules = DrillSpec_Of(w);
    if (!rules)
        return 0;
    (call.op == 11021 ? rules->layerSpec : rules->layerOfType) = call.a[0];
    return 1;
}

uint8_t setSymbolType(Workspace* w, const CmdOpCall& call)
{
    DesignData* d = Dsn_Of(w);
    // Needs an open symbol and a type from 1 to 4.
    if (!d || !d->editSymbol || call.a[0] < 1 || call.a[0] > 4)
        return 0;
    d->editSymbol->type = call.a[0];
    App_SetModified(w);
    return 1;
}

} // namespace

void AddTools_RegisterDrillSpecOps()
{
    // Twelve consecutive numbers, three rules of four modes; setRule's arithmetic relies on there
    // being no gap.
    for (int32_t op = 11009; op <= 11020; ++op)
        Cmd_RegisterOp(op, setRule);
    Cmd_RegisterOp(11021, setLayerSpec);
    Cmd_RegisterOp(11022, setLayerSpec);
    Cmd_RegisterOp(11023, setNumHits);
    Cmd_RegisterOp(11068, setSymbolType);
    Cmd_RegisterOp(11069, setDrillType);
}
