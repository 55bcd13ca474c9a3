#include "autoimp/autoimp_services.h"


AutoImpServices::AutoImpServices()
    : SvcTable("autoimp"),
      importNc(*this, "importNc", kSvcRequired, [](Workspace*, Layer*, const char*, int) { return 0; }),
      importDxf(*this, "importDxf", kSvcRequired, [](Workspace*, const char*) { return 0; }),
      importNetlist(*this, "importNetlist", kSvcRequired, [](Workspace*, const char*) { return 0; })
{
}

namespace {
// The table holds only function pointers, filled once at start-up (svc_table.h).
AutoImpServices g_services;
} // namespace

AutoImpServices& AutoImp_Services() { return g_services; }
