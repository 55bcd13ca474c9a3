// The analysis module's services table.
#include "analysis/ana_services.h"

AnaServices::AnaServices()
    : SvcTable("analysis"),
      checkNetShorts(*this, "checkNetShorts", kSvcStandIn, [](NetCheckRun*, Net*, int) { return 0; },
                     "the design rule checks are not built: the net check tests no shorts")
{
}

namespace {

// Process-wide like every services table: filled once at start-up, it holds only functions.
AnaServices g_services;

} // namespace

AnaServices& Ana_Services() { return g_services; }
