// Start-up registration of the preferences, the recent-file lists, the line style and the layer
// bar, and the frame that runs their set-up dialogs as commands.
#include "shell/app_color_dlg.h"
#include "shell/app_file_menu.h"
#include "shell/app_filetypes.h"
#include "shell/app_layer_bar.h"
#include "designfile/dsn_maps.h"
#include "shell/app_line_style.h"
#include "shell/app_mru.h"
#include "shell/app_paths.h"
#include "shell/app_prefs.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "shell/internal/app_setup_command.h"
#include "shell/internal/app_view_state.h"
#include "picking/cur_cursor.h"

void App_RegisterPreferenceShell()
{
    AppPref_Register();
    File_Register();
    Dsn_RegisterLayerMapOps();
    Fext_Register();
    PathDlg_Register();
    Mru_Register();
    Line_Register();
    LyrBar_Register();
    ColorDlg_Register();
}

int32_t App_RunSetupDialog(Workspace* w, const char* prompt, AppSetupDialogFn dialog)
{
    if (!w || !w->command)
        return 0;
    app_view::HideCursor(w);
    App_ShowStatusText(w, prompt);
    dialog(w, w->window ? w->window->mainWindow : nullptr);
    w->command->done = 1;
    Cur_MoveToViewCentre(w);
    app_view::ShowCursor(w);
    return 1;
}
