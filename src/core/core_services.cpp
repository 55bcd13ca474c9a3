/*
 * Builds the one table through which the core calls higher modules, each entry starting with a
 * default that does nothing or returns 0.
 */
#include "core/core_services.h"

// Each entry can take *this here because the SvcTable base is constructed before the members.
CoreServices::CoreServices()
    : SvcTable("core"),
      clearUndoJournals(*this, "clearUndoJournals", kSvcRequired, [](Workspace*) {}),
      saveEmergency(*this, "saveEmergency", kSvcRequired, [](Workspace*, const char*) { return 0; }),
      destroyMainWindow(*this, "destroyMainWindow", kSvcRequired, [](Workspace*) {}),
      panelNcMode(*this, "panelNcMode", kSvcRequired, [](const Workspace*) { return 0; })
{
}

namespace {

// Process-wide: the core's one services table, filled once at start-up.
CoreServices g_services;

} // namespace

CoreServices& Core_Services() { return g_services; }
