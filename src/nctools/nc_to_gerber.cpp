// The statement "nc_ncdata_to_gerber@" (10772): every element of an NC layer as photoplot data on
// another layer.
#include "dispatch/cmd_registry.h"
#include "nc/files/nc_to_gerber.h"
#include "nctools/internal/nct_register.h"

namespace {

constexpr int32_t kOpNcDataToGerber = 10772;

uint8_t ncDataToGerberOp(Workspace* w, const CmdOpCall& call)
{
    NcGerber_NcDataToGerber(w, call.a[0], call.a[1]);
    return 1;
}

} // namespace

void NcTools_RegisterNcToGerberOp() { Cmd_RegisterOp(kOpNcDataToGerber, ncDataToGerberOp); }
