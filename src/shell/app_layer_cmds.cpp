// The layer commands' requests of the shell: the view's top layer and negate switch, the tool
// bar's layer box, the status prompt, repaints, the saved layer states that follow a renumbering,
// and the tool bar's layer dialogs.
#include "shell/app_layer_bar.h"

#include "core/app_workspace.h"
#include "dispatch/app_ui.h"
#include "edit/edit_services.h"
#include "layers/lyr_dialogs.h"
#include "layers/layers.h"
#include "layers/lyr_chooser.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_services.h"
#include "model/layer.h"
#include "script/script_services.h"
#include "shell/app_color_dlg.h"
#include "shell/app_services.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/app_view.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"

namespace {

// Saved layer states are kept by number: they follow the renumbered layers.
void followRenumbering(Workspace* w, const LyrRenumbering& changes)
{
    ShellState* s = app_shell::Find(w);
    if (!s)
        return;
    for (auto& list : s->savedLayers) {
        for (app_shell::SavedLayerState& saved : list) {
            for (const auto& [from, to] : changes) {
                if (saved.number == from) {
                    saved.number = to;
                    break;
                }
            }
        }
    }
}

// The tool bar's layer list: 0 stands for the current layer, n for layer n - 1.
int chooseLayer(Workspace* w, int* choice)
{
    const int value = LyrCmd_LayerListDialog(w, w && w->window ? w->window->mainWindow : nullptr, 0, 1);
    if (value < 0)
        return 0;
    if (choice)
        *choice = value;
    return 1;
}

} // namespace

void LyrBar_RegisterLayerCommands()
{
    LyrCmd_RegisterAll();
    LyrServices& s = LyrCmd_Services();
    s.topLayer = [](Workspace* w) -> Layer* { return w && w->view ? app_view::State(w).topLayer : nullptr; };
    s.setTopLayer = [](Workspace* w, Layer* layer) {
        if (w && w->view)
            app_view::State(w).topLayer = layer;
    };
    s.negateActive = ViewCmd_IsNegateActiveLayer;
    s.clearNegateActive = [](Workspace* w) { ViewCmd_SetNegateActiveLayer(w, 0); };
    s.refillToolBarLayers = Tb_RefreshLayerList;
    s.selectActiveInToolBar = Tb_RefreshLayerList;
    s.showPrompt = [](Workspace* w, const char* text) { Sb_SetPrompt(w, text); };
    s.redrawLayer = [](Workspace* w, Layer*) { App_Redraw(w); };
    s.layersRenumbered = followRenumbering;
    s.askLayerCount = LyrBar_AskLayerCount;
    s.chooseLayerColour = [](Workspace* w, UiWindow* owner, int32_t shown, int draws, int hidden) {
        char caption[128];
        ColorDlg_LayerCaption(shown, draws, caption, sizeof caption);
        const int r = ColorDlg_Pick(w, owner, nullptr, hidden ? 1 : 0, caption);
        return r <= -2 ? (-2 - r == 1 ? -2 : -3) : r; // Hide gives -2 - (the new hide state)
    };
    Edit_Services().chooseLayer = [](Workspace* w, UiWindow* owner) { return LyrCmd_LayerListDialog(w, owner, 0, 0); };
    App_ShellServices().layerCopyToDialog = Lyr_CopyToLayersDialog;
    App_ShellServices().layerListDialog = chooseLayer;
    Script_Services().findOrAddFreeLayer = [](Workspace* w) {
        return LyrCmd_FindOrAddLayerOfType(w, Layer_CurrentList(w), 2, nullptr);
    };
    Script_Services().showLayerOfType = [](Workspace* w, int32_t type) {
        return LyrCmd_ShowOrAddLayerOfType(w, type, 0);
    };
}
