// The eight editor switches. Each empties the current editor's selection, does its own steps and
// ends with the common ones: title, grid preset, layout, tool bar rebuilt, repaint, AOI pop-up,
// the check marks of the tool windows, the editor's tool bar set, the status bar indicators, the
// layer bar, and the running command marked done.
#include "shell/app_editors.h"

#include "shell/app_find.h"
#include "shell/app_layer_bar.h"
#include "shell/app_panner.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/app_menus.h"
#include "shell/app_nc_table_menu.h"
#include "shell/app_services.h"
#include "core/app_workspace.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "shell/internal/app_editor_state.h"
#include "shell/internal/app_view_state.h"
#include "display/disp_view.h"
#include "layers/lyr_commands.h"
#include "picking/sel_current.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

using app_editors::Mem;
using app_editors::SetMenu;
using app_editors::SwitchMode;

constexpr int32_t kOpSetGridVisible = 10005;
constexpr int32_t kOpSetGridSnap = 10006;
constexpr int32_t kCapWidthUnits = 10; // the custom aperture editor draws 10 display units wide
constexpr int32_t kUnitSize[] = {12700, 500000, 12700000, 1};


void setDone(Workspace* w) { w->command->done = 1; }

void plainAttr(Workspace* w, int32_t fill, int32_t width)
{
    if (w->drawAttr) {
        w->drawAttr->fill = fill;
        w->drawAttr->width = width;
    }
}

void checkToolWindows(Workspace* w)
{
    (w->window->toolBar ? App_CheckMenuItem : App_UncheckMenuItem)(w, 409);
    (w->window->statusBar ? App_CheckMenuItem : App_UncheckMenuItem)(w, 410);
    (w->window->pannerWindow ? App_CheckMenuItem : App_UncheckMenuItem)(w, 407);
}

// Title, grid, layout and the tool bar rebuilt.
void commonHead(Workspace* w)
{
    App_UpdateTitle(w);
    Grid_Reapply(w);
    w->window->sizeChanged = 1;
    Tb_Toggle(w, 0);
    Tb_Toggle(w, 0);
}

void commonTail(Workspace* w)
{
    App_Redraw(w);
    App_AddAoiSubmenu(w);
    checkToolWindows(w);
    Tb_BuildForEditor(w);
    Sb_InvalidateIndicators(w);
    (w->window->layerBar ? App_CheckMenuItem : App_UncheckMenuItem)(w, 413);
    LyrBar_Invalidate(w);
    setDone(w);
}

void recomputeScreen(Workspace* w)
{
    View_Relayout(w);
    Grid_Reapply(w);
    w->window->sizeChanged = 1;
}

// Leaving the CAM editor for one that keeps its own layer states.
void leaveCamKeepingLayers(Workspace* w)
{
    if (w->editorMode != kEditorCam)
        return;
    Ed_SaveLayerStates(w, kEdListCam);
    Mem(w).camLayer = w->drawAttr ? w->drawAttr->layer : nullptr;
    Ed_ExitCam(w);
}

void showEveryLayer(Workspace* w)
{
    for (Layer* layer = w->layers ? w->layers->head : nullptr; layer; layer = layer->next)
        Layer_SetState(layer, kLayerShown);
}

void enterFixture(Workspace* w, int editor)
{
    if (!App_ShellServices().prepareFixture(w, editor)) {
        setDone(w);
        return;
    }
    if (w->editorMode == kEditorCam)
        Ed_ExitCam(w);
    w->settings->backSideShown = 0;
    SetMenu(w, editor);
    SwitchMode(w, editor);
    app_editors::CopyFileName(w, editor, kEditorCam);
    plainAttr(w, 0, -1);
    commonHead(w);
    if (editor == kEditorBedOfNails) {
        Cmd_RunOp(w, kOpSetGridVisible, 0, 0, 0, 0, 0, nullptr);
        app_view::HideCursor(w);
        Cmd_RunOp(w, kOpSetGridSnap, 0, 0, 0, 0, 0, nullptr);
        app_view::ShowCursor(w);
    }
    Ed_CopyView(w, editor, kEditorCam);
    commonTail(w);
}

// The NC editor's commands work on the active layer: a copper layer brought from the CAM editor
// would answer "not an NC layer" to each of them. The first shown NC layer (or, with none shown,
// the first NC layer) becomes active; without an NC layer the active one stays.
void activateNcLayer(Workspace* w)
{
    if (!w->layers || Layer_GetType(LyrCmd_CurrentLayer(w)) == kLayerTypeNc)
        return;
    Layer* chosen = nullptr;
    for (Layer* layer = w->layers->head; layer; layer = layer->next) {
        if (layer->type != kLayerTypeNc)
            continue;
        if (Layer_GetState(layer) != kLayerHidden) {
            chosen = layer;
            break;
        }
        if (!chosen)
            chosen = layer;
    }
    if (chosen)
        LyrCmd_ActivateLayer(w, Layer_GetNumber(chosen));
}

} // namespace

void Ed_ExitCam(Workspace* w)
{
    app_editors::CamSwitches& cam = Mem(w).cam;
    cam = app_editors::CamSwitches {w->settings->transparentMode, w->settings->compositeView, w->settings->backSideShown};
    Pan_Hide(w);
    App_ShellServices().closeErrorPanels(w);
}

void Ed_EnterFlyingProbe(Workspace* w)
{
    if (app_editors::Usable(w))
        enterFixture(w, kEditorFlyingProbe);
}

void Ed_EnterBedOfNails(Workspace* w)
{
    if (app_editors::Usable(w))
        enterFixture(w, kEditorBedOfNails);
}

void Ed_EnterPart(Workspace* w)
{
    if (!app_editors::Usable(w))
        return;
    Sel_EmptyCurrent(w);
    leaveCamKeepingLayers(w);
    WsSettings* s = w->settings;
    s->backSideShown = s->transparentMode = s->compositeView = 0;
    showEveryLayer(w);
    Ed_RestoreLayerStates(w, kEdListPart);
    bool fromCap = w->editorMode == kEditorCustomAperture;
    SetMenu(w, kEditorPart);
    if (fromCap)
        Tb_Toggle(w, 0);
    SwitchMode(w, kEditorPart);
    plainAttr(w, 0, -1);
    App_UpdateTitle(w);
    if (fromCap)
        app_editors::ReturnFromCap(w);
    recomputeScreen(w);
    commonTail(w);
}

// The custom aperture editor draws with a round attribute 10 display units wide.
void Ed_EnterCap(Workspace* w)
{
    if (!app_editors::Usable(w))
        return;
    Sel_EmptyCurrent(w);
    if (w->editorMode == kEditorCam)
        Ed_ExitCam(w);
    WsSettings* s = w->settings;
    s->transparentMode = s->compositeView = s->backSideShown = 0;
    SetMenu(w, kEditorCustomAperture);
    Mem(w).layerBarShownAtCap = w->window->layerBar != nullptr;
    if (Mem(w).layerBarShownAtCap)
        app_editors::ShowLayerBar(w, 0);
    Tb_Toggle(w, 0);
    SwitchMode(w, kEditorCustomAperture);
    App_UpdateTitle(w);
    App_AddAoiSubmenu(w);
    int unit = s->unit >= 0 && s->unit <= 3 ? s->unit : 0;
    plainAttr(w, kFillRoundEnds | kFillFilled, kCapWidthUnits * kUnitSize[unit]);
    Tb_Toggle(w, 0);
    recomputeScreen(w);
    App_Redraw(w);
    (w->window->statusBar ? App_CheckMenuItem : App_UncheckMenuItem)(w, 410);
    (w->window->pannerWindow ? App_CheckMenuItem : App_UncheckMenuItem)(w, 407);
    setDone(w);
}

void Ed_EnterNc(Workspace* w)
{
    if (!app_editors::Usable(w))
        return;
    Sel_EmptyCurrent(w);
    Ed_ExitCam(w);
    App_ShellServices().setNcEnteredFromPanel(w, w->editorMode == kEditorPanel);
    Find_HiliteDcodeOff(w);
    w->settings->backSideShown = w->settings->compositeView = 0;
    if (!Mem(w).ncCompensationWhenLeft)
        w->settings->ncCompView = 0;
    SetMenu(w, kEditorNc);
    NcTblMenu_Rebuild(w);
    int previous = w->editorMode;
    SwitchMode(w, kEditorNc);
    app_editors::CopyFileName(w, kEditorNc, previous);
    activateNcLayer(w);
    plainAttr(w, 0, -1);
    commonHead(w);
    Ed_CopyView(w, kEditorNc, previous);
    commonTail(w);
}
