// The queries of the analyses' result lists and the rule checks' violations: how many records the
// last runs left. They read the records as they are and make none.
#include <cstddef>

#include "core/app_workspace.h"
#include "model/drc_data.h"
#include "script/internal/mac_query_rows.h"

namespace {

// Result kinds of the analyses, as their result lists are numbered.
enum ResultKind : int {
    kAcidTraps = 0,
    kSlivers = 1,
    kBridges = 2,
    kLayerCompare = 3,
    kStarvedThermals = 4,
    kDrillErrors = 5,
    kMillErrors = 6,
    kSilkScreen = 7,
    kElecSolder = 8,
    kPartToPart = 9,
    kPinHoles = 10,
};

template <int Kind>
void qResults(Workspace* w, BasValue* r)
{
    const DrcSettings* s = w ? w->drcSettings : nullptr;
    Bas_SetLong(r, s ? static_cast<int32_t>(s->results[Kind].size()) : 0);
}

void qDrcErrors(Workspace* w, BasValue* r)
{
    const DrcSettings* s = w ? w->drcSettings : nullptr;
    Bas_SetLong(r, s ? static_cast<int32_t>(s->violations.size()) : 0);
}

} // namespace

const MacQueryBuiltIn kMacResultQueries[] = {
    {"number_acid_traps!", qResults<kAcidTraps>},
    {"number_slivers!", qResults<kSlivers>},
    {"number_pin_holes!", qResults<kPinHoles>},
    {"number_solder_bridges!", qResults<kBridges>},
    {"number_layer_compares!", qResults<kLayerCompare>},
    {"number_starved_thermals!", qResults<kStarvedThermals>},
    {"number_mill_errors!", qResults<kMillErrors>},
    {"number_drill_errors!", qResults<kDrillErrors>},
    {"number_Part2Part_errors!", qResults<kPartToPart>},
    {"number_SilkScreen_errors!", qResults<kSilkScreen>},
    {"number_ElecSolder_errors!", qResults<kElecSolder>},
    {"number_drc_errors!", qDrcErrors},
};
const int kMacResultQueryCount = sizeof kMacResultQueries / sizeof kMacResultQueries[0];
