// The queries of the analyses' result lists and the rule checks' violations: how many records the
// last runs left. They read the records as they are and make none.
#include <cstddef>

#include "core/app_workspace.h"
#include "model/drc_data.h"
#include "model/err_store.h"
#include "script/internal/mac_query_rows.h"

namespace {

template <int Kind>
void qResults(Workspace* w, BasValue* r)
{
    // Every record, deleted ones the panel has not purged yet included; none are made.
    Bas_SetLong(r, w && w->drcSettings ? Err_CountStored(w, Kind) : 0);
}

void qDrcErrors(Workspace* w, BasValue* r)
{
    const DrcSettings* s = w ? w->drcSettings : nullptr;
    Bas_SetLong(r, s ? static_cast<int32_t>(s->violations.size()) : 0);
}

} // namespace

const MacQueryBuiltIn kMacResultQueries[] = {
    {"number_acid_traps!", qResults<kErrKindAcidTraps>},
    {"number_slivers!", qResults<kErrKindSlivers>},
    {"number_pin_holes!", qResults<kErrKindPinHoles>},
    {"number_solder_bridges!", qResults<kErrKindBridges>},
    {"number_layer_compares!", qResults<kErrKindLayerCompare>},
    {"number_starved_thermals!", qResults<kErrKindStarvedThermals>},
    {"number_mill_errors!", qResults<kErrKindMillErrors>},
    {"number_drill_errors!", qResults<kErrKindDrillErrors>},
    {"number_Part2Part_errors!", qResults<kErrKindPartToPart>},
    {"number_SilkScreen_errors!", qResults<kErrKindSilkToSolder>},
    {"number_ElecSolder_errors!", qResults<kErrKindSolderToTrace>},
    {"number_drc_errors!", qDrcErrors},
};
const int kMacResultQueryCount = sizeof kMacResultQueries / sizeof kMacResultQueries[0];
