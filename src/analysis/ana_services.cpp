// The analysis module's services table.
#include "analysis/ana_services.h"

AnaServices::AnaServices()
    : SvcTable("analysis"),
      checkNetShorts(*this, "checkNetShorts", kSvcRequired, [](NetCheckRun*, Net*, int) { return 0; })
{
}

namespace {

// Process-wide like every services table: filled once at start-up, it holds only functions.
AnaServices g_services;

} // namespace

AnaServices& Ana_Services() { return g_services; }
