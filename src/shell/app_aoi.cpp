// Wires the AOI job export to the shell.
#include "shell/app_aoi.h"

#include "aoi/aoi_services.h"
#include "shell/app_status.h"
#include "shell/app_version.h"

void App_RegisterAoi()
{
    Aoi_Services().showStatus = [](Workspace* w, const char* text) { Sb_SetPrompt(w, text); };
    Aoi_Services().versionText = App_VersionText;
}
