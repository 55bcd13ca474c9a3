// The fabrication checks' start-up registration.
#include "dfm/dfm_module.h"

#include "dfm/dfm_cmd.h"
#include "dfm/dfm_fix.h"
#include "dfm/dfm_starved.h"
#include "dfm/dfm_state.h"
#include "dfm/dfm_thermal.h"
#include "model/workspace.h"

// Calls the start-up registrations of the module's checks and repairs one after another, then
// hooks Dfm_ResetDialogs to the creation of new designs.
void Dfm_RegisterModule()
{
    Dfm_RegisterBoxChecks();
    Dfm_RegisterBridges();
    Dfm_RegisterCopperArea();
    Dfm_RegisterRepairs();
    Thermal_RegisterTemplates();
    Dfm_RegisterStarvedThermals();
    Ws_AddNewDesignHook(Dfm_ResetDialogs);
}
