// The layer-map macro operations. Layer numbers are those the design file writes (0-based).
#include "designfile/dsn_maps.h"

#include "dispatch/cmd_registry.h"

namespace {

// Dsn_OpenFileLayers gives 0 for success, but an operation gives 1, so the result is turned round
// here; the mapping calls below already give 1 when an entry was added.
uint8_t opStart(Workspace* w, const CmdOpCall& c) { return Dsn_OpenFileLayers(w, c.text) == 0 ? 1 : 0; }
uint8_t opToLayer(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Dsn_MapFileLayerTo(w, c.a[0], c.a[1]));
}
uint8_t opToNew(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Dsn_MapFileLayerNew(w, c.a[0], c.a[1]));
}
uint8_t opToNone(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Dsn_MapFileLayerDefault(w, c.a[0])); }
uint8_t opCancel(Workspace* w, const CmdOpCall&)
{
    // The file layer list goes together with the entries, so opStart must run again before a file
    // layer can be sent to a new layer.
    Dsn_FreeLoadMaps(w);
    return 1;
}

} // namespace

void Dsn_RegisterLayerMapOps()
{
    Cmd_RegisterOp(10544, opStart);
    Cmd_RegisterOp(10545, opToLayer);
    Cmd_RegisterOp(10546, opToNew);
    Cmd_RegisterOp(10636, opToNone);
    Cmd_RegisterOp(10547, opCancel);
}
