// Wires the AOI job export to the shell.
#include "shell/app_aoi.h"

#include "aoi/aoi_batch.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_net.h"
#include "aoi/aoi_services.h"
#include "shell/app_services.h"
#include "shell/app_file_menu.h"
#include "shell/app_menus.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/app_version.h"

void App_RegisterAoi()
{
    Aoi_RegisterOps();
    Aoi_RegisterCommands();
    App_ShellServices().aoiFlagFilePresent = [](Workspace*) { return AoiFlow_CountFlags() > 0 ? 1 : 0; };
    Aoi_Services().showStatus = [](Workspace* w, const char* text) { Sb_SetPrompt(w, text); };
    Aoi_Services().versionText = App_VersionText;
    Aoi_Services().openDesign = File_Open;
    Aoi_Services().saveDesign = File_SaveAs;
    Aoi_Services().rebuildToolbar = Tb_BuildForEditor;
    Aoi_Services().grayMenus = [](Workspace* w, int gray) {
        if (gray)
            Menu_LockMenuBar(w);
        else
            Menu_UnlockMenuBar(w);
    };
}
