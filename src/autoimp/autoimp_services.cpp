#include "autoimp/autoimp_services.h"

#include "core/msg_catalog.h"

namespace {

// STAND-IN: the IPC-D-356 reader is not built; the user is told which file was left unread.
int netlistNotRead(Workspace*, const char* path)
{
    Msg_ReportMessage(kSevWarning, 319, 6, path ? path : "");
    return 0;
}

} // namespace

AutoImpServices::AutoImpServices()
    : SvcTable("autoimp"),
      importNc(*this, "importNc", kSvcRequired, [](Workspace*, Layer*, const char*, int) { return 0; }),
      importDxf(*this, "importDxf", kSvcStandIn, [](Workspace*, const char*) { return 0; },
                "no DXF import is built: DXF files are recognised, not read"),
      importNetlist(*this, "importNetlist", kSvcStandIn, netlistNotRead,
                    "no IPC-D-356 netlist reader is built: IPC-D-356 files are recognised, not read")
{
}

namespace {
// The table holds only function pointers, filled once at start-up (svc_table.h).
AutoImpServices g_services;
} // namespace

AutoImpServices& AutoImp_Services() { return g_services; }
