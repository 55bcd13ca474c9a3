#include "nctools/nc_tools_services.h"

NcToolsServices::NcToolsServices()
    : SvcTable("nctools"), padsToVias(*this, "padsToVias", kSvcRequired, [](Workspace*) { return 0; }),
      rebuildTableMenu(*this, "rebuildTableMenu", kSvcRequired, [](Workspace*) {}),
      activateLayer(*this, "activateLayer", kSvcRequired, [](Workspace*, int32_t) -> Layer* { return nullptr; }),
      openErrorPanel(*this, "openErrorPanel", kSvcRequired, [](Workspace*, int) {}),
      fitView(*this, "fitView", kSvcRequired, [](Workspace*, const Box&) { return 0; })
{
}

namespace {

// Process-wide: the NC tool services' one services table, filled once at start-up.
NcToolsServices g_services;

} // namespace

NcToolsServices& NcTools_Services() { return g_services; }
