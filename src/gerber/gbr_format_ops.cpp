// The journaled statements that set a machine format slot (0 photoplotter, 1 NC drill, 2 NC mill):
// "setup_fmtype@", "setup_fmtunit@", "setup_fmtzero@", "setup_fmtmode@", "setup_fmtdigits@", and the
// Fire 9XXX polygon D-code texts "import_polygon_poex@" and "import_polygon_poin@".
// The Data Format dialog runs them for every value it changes, so macros replay a format choice.
#include "gerber/gbr_import.h"
#include "gerber/gbr_machine_type.h"

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_registry.h"
#include "model/machine_format.h"
#include "ncdata/nc_data.h"

namespace {

constexpr int32_t kOpSetUnits = 10184;
constexpr int32_t kOpSetZeros = 10185;
constexpr int32_t kOpSetMode = 10186;
constexpr int32_t kOpSetType = 10187;
constexpr int32_t kOpSetDigits = 10188;
constexpr int32_t kOpSetNetExtract = 10014;
constexpr int32_t kOpPolygonExterior = 10328; // "import_polygon_poex@"
constexpr int32_t kOpPolygonInterior = 10329; // "import_polygon_poin@"

uint8_t setType(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Gbr_SetMachineType(w, c.a[0], c.a[1])); }
uint8_t setNetExtract(Workspace* w, const CmdOpCall& c)
{
    Gbr_SetNetExtract(w, c.a[0]);
    return 1;
}
// The mill's NC geometry is made in the mill's units and decimals: a change there regenerates it.
uint8_t setUnits(Workspace* w, const CmdOpCall& c)
{
    const int32_t before = c.a[0] == kMachineMill && w && w->settings ? w->settings->machineUnit[kMachineMill] : -1;
    const int ok = Fmt_SetUnits(w, c.a[0], c.a[1]);
    if (ok && before >= 0 && before != c.a[1])
        Nc_RegenerateAllLayers(w);
    return static_cast<uint8_t>(ok);
}
uint8_t setZeros(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Fmt_SetZeros(w, c.a[0], c.a[1])); }
uint8_t setMode(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Fmt_SetMode(w, c.a[0], c.a[1])); }
uint8_t setDigits(Workspace* w, const CmdOpCall& c)
{
    const int32_t before = c.a[0] == kMachineMill && w && w->settings ? w->settings->machineDecDigits[kMachineMill] : -1;
    const int ok = Fmt_SetDigits(w, c.a[0], c.a[1], c.a[2]);
    if (ok && before >= 0 && before != c.a[2])
        Nc_RegenerateAllLayers(w);
    return static_cast<uint8_t>(ok);
}

uint8_t setPolygonExterior(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Fmt_SetPolygonExterior(w, c.text));
}
uint8_t setPolygonInterior(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Fmt_SetPolygonInterior(w, c.text));
}

} // namespace

void Gbr_RegisterFormatOps()
{
    Cmd_RegisterOp(kOpSetType, setType);
    Cmd_RegisterOp(kOpSetUnits, setUnits);
    Cmd_RegisterOp(kOpSetZeros, setZeros);
    Cmd_RegisterOp(kOpSetMode, setMode);
    Cmd_RegisterOp(kOpSetDigits, setDigits);
    Cmd_RegisterOp(kOpSetNetExtract, setNetExtract);
    Cmd_RegisterOp(kOpPolygonExterior, setPolygonExterior);
    Cmd_RegisterOp(kOpPolygonInterior, setPolygonInterior);
}
