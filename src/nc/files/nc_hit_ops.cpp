// The drill hit check's macro operations: the analysis of one NC layer and the program's two
// delete options it runs with.
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "nc/files/nc_hit_check.h"

namespace {

constexpr int32_t kOpAnalyseDrillErrors = 10884;
constexpr int32_t kOpSetFixDrillErrors = 10969;

uint8_t analyseOp(Workspace* w, const CmdOpCall& c)
{
    NcHitCheck check;
    check.overlapped = c.a[1] ? 1 : 0;
    check.coincident = c.a[2] ? 1 : 0;
    check.redundant = c.a[3] ? 1 : 0;
    check.clearance = c.a[4] > 0 ? c.a[4] : 0;
    return NcHit_AnalyseLayer(w, c.a[0], check) ? 1 : 0;
}

uint8_t setFixOp(Workspace*, const CmdOpCall& c)
{
    NcHitProgram& p = NcHit_Program();
    p.deleteRedundant = c.a[0] ? 1 : 0;
    p.deleteSmaller = c.a[1] ? 1 : 0;
    return 1;
}

} // namespace

NcHitProgram& NcHit_Program()
{
    // Process-wide: the options and totals are the program's, kept for its run across designs.
    static NcHitProgram program;
    return program;
}

void NcHit_ResetTotals()
{
    NcHit_Program().errors = 0;
    NcHit_Program().deleted = 0;
}

int NcHit_AnalyseLayer(Workspace* w, int32_t layerNumber, const NcHitCheck& asked)
{
    Layer* layer = layerNumber >= 0 ? Layer_Find(Layer_CurrentList(w), layerNumber) : nullptr;
    if (!layer || !Nc_LayerHasDrillPoints(layer))
        return 0;
    NcHitProgram& p = NcHit_Program();
    NcHitCheck check = asked;
    check.deleteRedundant = p.deleteRedundant;
    check.deleteSmaller = p.deleteSmaller;
    const NcHitResult found = NcHit_Check(w, layer, check);
    p.errors += static_cast<int32_t>(found.errors.size());
    p.deleted += found.deleted;
    return 1;
}

void NcHit_RegisterOps()
{
    Cmd_RegisterOp(kOpAnalyseDrillErrors, analyseOp);
    Cmd_RegisterOp(kOpSetFixDrillErrors, setFixOp);
}
