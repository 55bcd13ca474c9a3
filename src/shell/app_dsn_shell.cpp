// The shell's answers to the design file's settings block: a save writes what is shown and set
// here, and a successful open applies the file's values here.
#include "shell/app_dsn_shell.h"

#include "designfile/dsn_services.h"
#include "shell/app_filetypes.h"
#include "shell/app_layer_bar.h"
#include "shell/app_panner.h"
#include "shell/app_paths.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "designfile/dsn_shell.h"
#include "display/disp_view.h"

namespace {

int barShown(Workspace* w, int bar)
{
    switch (bar) {
    case kDsnBarStatus:
        return Sb_IsShown(w) ? 1 : 0;
    case kDsnBarTool:
        return Tb_Frame(w) ? 1 : 0;
    case kDsnBarLayer:
        return LyrBar_IsOpen(w) ? 1 : 0;
    case kDsnBarPanner:
        return Pan_Window(w) ? 1 : 0;
    default:
        return 0;
    }
}

// Not as commands: the reader's toggles are neither journaled nor marked done.
void toggleBar(Workspace* w, int bar)
{
    switch (bar) {
    case kDsnBarStatus:
        Sb_Toggle(w, 0);
        break;
    case kDsnBarTool:
        Tb_Toggle(w, 0);
        break;
    case kDsnBarLayer:
        LyrBar_Toggle(w, 0);
        break;
    case kDsnBarPanner:
        Pan_Toggle(w, 0);
        break;
    default:
        break;
    }
}

// The grid chooser on the tool bar and the grid indicators on the status bar.
void syncIndicators(Workspace* w)
{
    Tb_RefreshGridList(w);
    Sb_InvalidateIndicators(w);
}

} // namespace

void App_RegisterDesignFileShell()
{
    DsnServices& dsn = Dsn_Services();
    dsn.barShown = barShown;
    dsn.toggleBar = toggleBar;
    dsn.extension = [](Workspace*, int fileType) { return Fext_DesignExtension(fileType); };
    dsn.setExtension = Fext_SetDesignExtension;
    dsn.prefsDefinePaths = AppPath_AnyFolderKeySet;
    dsn.setDefaultPath = AppPath_SetDefaultDirectory;
    dsn.setViewCentre = View_SetCentre;
    dsn.setWorldSize = View_SetWorldSize;
    dsn.syncIndicators = syncIndicators;
}
