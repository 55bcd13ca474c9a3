/*
 * Builds the module's single table of calls answered by the shell, each with a default, so
 * commands reaching it through Opt_Services can call before anything is filled in.
 */
#include "optimize/opt_services.h"

#include "optimize/d2f_progress.h"

// Each service is handed *this, already usable because the SvcTable base is constructed before the
// members.
OptServices::OptServices()
    : SvcTable("optimize"),
      drawToSymbolDialog(*this, "drawToSymbolDialog", kSvcRequired,
                         [](Workspace*, char*, int, int32_t*, int32_t*, int32_t*) { return 12; }),
      d2fAbortPoll(*this, "d2fAbortPoll", kSvcOwn, D2f_PollProgressWindow),
      openStatusCancel(*this, "openStatusCancel", kSvcRequired, [](Workspace*, const char*) {}),
      pollStatusCancel(*this, "pollStatusCancel", kSvcRequired, [](Workspace*) { return 0; }),
      closeStatusCancel(*this, "closeStatusCancel", kSvcRequired, [](Workspace*) {})
{
}

namespace {

// Process-wide: the module's one services table, filled once at start-up.
OptServices g_services;

} // namespace

OptServices& Opt_Services() { return g_services; }
