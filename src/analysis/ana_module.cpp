// The macro operations of the netlist extraction.
#include "analysis/ana_module.h"

#include <initializer_list>

#include "analysis/ana_ap_geom.h"

#include "analysis/net_check.h"
#include "analysis/net_dialogs.h"
#include "analysis/net_extract.h"
#include "dispatch/cmd_registry.h"
#include "model/net.h"

namespace {

constexpr int32_t kOpNetExtract = 10158;
constexpr int32_t kOpSingleNetExtract = 10537;
constexpr int32_t kOpNetExtract2 = 10538;
constexpr int32_t kOpNetExtract3 = 10578;
constexpr int32_t kOpNetExtract4 = 10894;
constexpr int32_t kOpExplodeAllNets = 11192;

// The statements differ only in how many of the arguments they pass; the others are 0.
uint8_t netExtract(Workspace* w, const CmdOpCall& call)
{
    // The operation number alone decides the count: 10158 passes two arguments, 10538 three, 10578
    // four, and anything else five. For 10538 the loop fills a[0] to a[2], while a[3] and a[4]
    // stay 0.
    int given = call.op == kOpNetExtract ? 2 : call.op == kOpNetExtract2 ? 3 : call.op == kOpNetExtract3 ? 4 : 5;
    int32_t a[5] = {};
    for (int i = 0; i < given; ++i)
        a[i] = call.a[i];
    return NetEx_Extract(w, a[0], a[1], a[2], a[3], a[4]) == kExtractDone ? 1 : 0;
}

uint8_t singleNetExtract(Workspace* w, const CmdOpCall&)
{
    NetEx_ExtractSingle(w);
    return 1;
}

uint8_t explodeAllNets(Workspace* w, const CmdOpCall&)
{
    Net_ExplodeAll(w);
    return 1;
}

} // namespace

void NetEx_RegisterExtractOps()
{
    // The four numbers share one handler, which tells them apart by call.op. A further number
    // added here also needs its count in netExtract, or it is read with five arguments.
    for (int32_t op : {kOpNetExtract, kOpNetExtract2, kOpNetExtract3, kOpNetExtract4})
        Cmd_RegisterOp(op, netExtract);
    // These two handlers read no arguments and return 1 in every case.
    Cmd_RegisterOp(kOpSingleNetExtract, singleNetExtract);
    Cmd_RegisterOp(kOpExplodeAllNets, explodeAllNets);
}

void Ana_RegisterModule()
{
    Ana_RegisterApertureGeometry();
    NetEx_RegisterExtractOps();
    NetCheck_Register();
    NetEx_RegisterExtractCommand();
}
