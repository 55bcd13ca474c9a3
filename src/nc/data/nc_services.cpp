#include "nc/data/nc_services.h"

NcServices::NcServices()
    : SvcTable("nc/data"),
      regenerateAll(*this, "regenerateAll", kSvcStandIn, [](Workspace*, NcToolTable*, SList*) { return 0; },
                    "the NC editor is not built: NC elements are not regenerated")
{
}

namespace {

// Process-wide: the NC data's one services table, filled once at start-up.
NcServices g_services;

} // namespace

NcServices& Nc_Services() { return g_services; }
