#include "reports/prt_services.h"

PrtServices::PrtServices()
    : SvcTable("reports"), editorTitle(*this, "editorTitle", kSvcRequired, [](Workspace*) { return std::string(); }),
      versionText(*this, "versionText", kSvcRequired, [] { return std::string(); }),
      showPrompt(*this, "showPrompt", kSvcRequired, [](Workspace*, const char*) {})
{
}

namespace {

// Process-wide: the printing module's one services table, filled once at start-up.
PrtServices g_services;

} // namespace

PrtServices& Prt_Services() { return g_services; }
