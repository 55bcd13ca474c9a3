// The layer states each editor keeps apart, the view copied between editors, the switches into
// the Panel, Symbol and CAM editors, and the registration of the eight switch commands.
#include "shell/app_editors.h"
#include "shell/app_find.h"
#include "shell/app_layer_bar.h"
#include "shell/app_panner.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "core/app_workspace.h"
#include "core/str_text.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_editor_state.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"
#include "display/disp_view.h"
#include "picking/sel_current.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

// Moves a workspace between editors in a fixed order: the selection is emptied, the layer states
// and settings of the editor being left are stored, the menu and mode change, and finishSwitch
// brings the window up to date. Commands 600 to 607 start the switches through two small handlers.
// Saved layer states wait in numbered lists until a restore applies and empties them; the other
// memories sit in the workspace's shell state, reached through Mem. Code that asks which editor is
// being left must read editorMode before SwitchMode overwrites it.
constexpr uint8_t kModeGroup = 0x80; // a switch leaves the bare group selection

bool validList(int list) { return list >= 0 && list < app_shell::kSavedLayerLists; }

// Runs last in a switch, because the title, layout and tool bar must be made for the new mode and
// layer list.
void finishSwitch(Workspace* w)
{
    App_UpdateTitle(w);
    View_Relayout(w);
    Grid_Reapply(w);
    w->window->sizeChanged = 1;
    App_Redraw(w);
    App_AddAoiSubmenu(w);
    Tb_BuildForEditor(w);
    Sb_InvalidateIndicators(w);
    LyrBar_Invalidate(w);
    w->command->done = 1;
}

// What leaving the current editor for the CAM editor takes back with it.
void leaveForCam(Workspace* w)
{
    switch (w->editorMode) {
    case kEditorPart:
        Ed_SaveLayerStates(w, kEdListPart);
        if (w->drawAttr && app_editors::Mem(w).camLayer)
            w->drawAttr->layer = app_editors::Mem(w).camLayer;
        break;
    case kEditorFlyingProbe:
    case kEditorBedOfNails:
        App_ShellServices().finishFixture(w, w->editorMode);
        break;
    case kEditorNc:
        // Ed_EnterNc reads this memory and turns the compensation view off again if it was off
        // here; outside the NC editor it is left on.
        app_editors::Mem(w).ncCompensationWhenLeft = w->settings->ncCompView;
        if (!w->settings->ncCompView)
            w->settings->ncCompView = 1;
        break;
    case kEditorSymbol:
        // Saving walks w->layers, so it must come before the main list replaces the symbol list.
        Ed_SaveLayerStates(w, kEdListSymbol);
        w->layers = w->mainLayers;
        if (w->drawAttr && app_editors::Mem(w).camLayer)
            w->drawAttr->layer = app_editors::Mem(w).camLayer;
        break;
    default: break;
    }
}

int32_t enterImmediate(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    static void (*const enter[])(Workspace*) = {Ed_EnterCam, Ed_EnterPart, Ed_EnterCap, Ed_EnterFlyingProbe,
                                                  Ed_EnterBedOfNails, Ed_EnterNc};
    // The table follows the command numbers, so 603 takes entry 3, Ed_EnterFlyingProbe. There is
    // no range check: register only 600 to 605 with this handler.
    enter[route.id - 600](w);
    return 1;
}

// 606 and 607 are interactive commands that do their work on their start event.
void enterInteractive(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute& route)
{
    if (event != 0)
        return;
    if (route.id == 606)
        Ed_EnterSymbol(w);
    else
        Ed_EnterPanel(w);
}

} // namespace

namespace app_editors {


Memories& Mem(Workspace* w) { return app_shell::Of(w).editors; }

void ShowLayerBar(Workspace* w, int shown)
{
    // Turns a toggle into a set: the bar is toggled only when its state differs from the wanted
    // one, with any nonzero value counting as shown.
    if ((LyrBar_IsOpen(w) != 0) != (shown != 0))
        LyrBar_Toggle(w, 0);
}

// Leaves out drawAttr and the layer lists, so the switches test those themselves where they use
// them.
bool Usable(const Workspace* w) { return w && w->settings && w->window && w->view && w->command; }

void SetMenu(Workspace* w, int editor)
{
    App_SetEditorMenu(w, App_EditorMenuName(editor));
    w->view->cursorMode = kModeGroup;
}

// The editor being left is kept in prevEditor, and the journal is told of both editors once the
// new mode is set.
void SwitchMode(Workspace* w, int editor)
{
    int old = w->editorMode;
    w->settings->prevEditor = old;
    w->editorMode = editor;
    Undo_SwitchEditor(w, old, editor);
}

void CopyFileName(Workspace* w, int toEditor, int fromEditor)
{
    // Ed_EnterNc passes the editor it came from, which may be the NC editor itself; the test keeps
    // a name from being copied onto itself.
    if (toEditor != fromEditor)
        Str_CopyN(w->fileNames[toEditor], w->fileNames[fromEditor], kWsPathSize);
}

void ReturnFromCap(Workspace* w)
{
    Tb_Toggle(w, 0);
    // Ed_EnterCap noted whether the layer bar was open before hiding it, so a bar that was already
    // closed stays closed.
    if (app_editors::Mem(w).layerBarShownAtCap)
        app_editors::ShowLayerBar(w, 1);
}

} // namespace app_editors

// Appends without emptying the list. If layer 3 is saved as shown and later as hidden with no
// restore between, both entries stay and the later one wins on restore.
void Ed_SaveLayerStates(Workspace* w, int list)
{
    if (!w || !w->layers || !validList(list))
        return;
    auto& saved = app_shell::Of(w).savedLayers[list];
    for (const Layer* layer = w->layers->head; layer; layer = layer->next)
        saved.push_back(app_shell::SavedLayerState {layer->number, Layer_GetState(layer)});
}

void Ed_RestoreLayerStates(Workspace* w, int list)
{
    if (!w || !validList(list))
        return;
    // Entries are matched by layer number, not by pointer, so they still fit a list whose layers
    // were built anew. Layers without an entry keep their state.
    auto& kept = app_shell::Of(w).savedLayers[list];
    for (Layer* layer = w->layers ? w->layers->head : nullptr; layer; layer = layer->next) {
        for (const app_shell::SavedLayerState& saved : kept) {
            if (saved.number != layer->number)
                continue;
            Layer_SetState(layer, saved.state);
            // Negation applies to the active layer, so it is dropped when that layer becomes
            // hidden.
            if (saved.state == kLayerHidden && w->drawAttr && w->drawAttr->layer == layer)
                app_view::State(w).negateActiveLayer = 0;
        }
    }
    // Emptied even when there are no layers, so a set of saved states is used at most once.
    kept.clear();
}

int Ed_SavedLayerCount(Workspace* w, int list)
{
    // Find may give null, which counts as nothing saved.
    const ShellState* s = app_shell::Find(w);
    return s && validList(list) ? static_cast<int>(s->savedLayers[list].size()) : 0;
}

// Copies the stored view slots and the two settings words only; the caller must lay out the view
// afterwards. An editor number out of range, or the same one twice, changes nothing.
void Ed_CopyView(Workspace* w, int to, int from)
{
    if (!w || !w->view || !w->settings || to < 0 || to >= kEditorCount || from < 0 || from >= kEditorCount || to == from)
        return;
    WsView* v = w->view;
    v->centre[to] = v->centre[from];
    v->worldSize[to] = v->worldSize[from];
    v->screenCentre[to] = v->screenCentre[from];
    v->screenSize[to] = v->screenSize[from];
    v->savedPoint[to] = v->savedPoint[from];
    w->settings->editorWords[to][0] = w->settings->editorWords[from][0];
    w->settings->editorWords[to][1] = w->settings->editorWords[from][1];
}

void Ed_EnterCam(Workspace* w)
{
    if (!app_editors::Usable(w))
        return;
    Sel_EmptyCurrent(w);
    int previous = w->editorMode;
    // Must precede the restore below: it can bring back the main layer list and the active CAM
    // layer, and the restore works on both.
    leaveForCam(w);
    Ed_RestoreLayerStates(w, kEdListCam);
    app_editors::SetMenu(w, kEditorCam);
    // Ed_ExitCam stored these three switches when the CAM editor was left; the menu marks follow
    // them once the CAM menu is set.
    const app_editors::CamSwitches& cam = app_editors::Mem(w).cam;
    w->settings->transparentMode = cam.transparent;
    w->settings->compositeView = cam.composite;
    w->settings->backSideShown = cam.backSide;
    (cam.composite ? App_CheckMenuItem : App_UncheckMenuItem)(w, 408);
    (w->settings->viewFilmBox[kEditorCam] ? App_CheckMenuItem : App_UncheckMenuItem)(w, 411);
    app_editors::SwitchMode(w, kEditorCam);
    if (w->drawAttr)
        w->drawAttr->fill = 0, w->drawAttr->width = -1;
    if (previous == kEditorCustomAperture)
        app_editors::ReturnFromCap(w);
    // The fixture and NC editors take over a view on entry, so the view reached there is carried
    // back to the CAM editor.
    if (previous == kEditorFlyingProbe || previous == kEditorBedOfNails || previous == kEditorNc)
        Ed_CopyView(w, kEditorCam, previous);
    Pan_Show(w);
    finishSwitch(w);
}

void Ed_EnterPanel(Workspace* w)
{
    if (!app_editors::Usable(w))
        return;
    Sel_EmptyCurrent(w);
    if (w->editorMode == kEditorCam) {
        Ed_SaveLayerStates(w, kEdListCam);
        app_editors::Mem(w).camLayer = w->drawAttr ? w->drawAttr->layer : nullptr;
        // Stores the CAM view switches, so it must run before the back side and composite settings
        // are cleared below.
        Ed_ExitCam(w);
    }
    Find_HiliteDcodeOff(w);
    w->settings->backSideShown = w->settings->compositeView = 0;
    app_editors::SetMenu(w, kEditorPanel);
    int previous = w->editorMode;
    if (previous == kEditorSymbol) {
        // The Symbol editor's states are taken from its own (alternate) list before the main one
        // becomes current.
        Ed_SaveLayerStates(w, kEdListSymbol);
        // Puts back the negation that Ed_EnterSymbol set aside.
        app_view::State(w).negateActiveLayer = app_editors::Mem(w).symbolNegatedLayer;
        if (w->drawAttr && app_editors::Mem(w).camLayer)
            w->drawAttr->layer = app_editors::Mem(w).camLayer;
    }
    app_editors::SwitchMode(w, kEditorPanel);
    w->layers = w->mainLayers;
    if (previous == kEditorCustomAperture && app_editors::Mem(w).layerBarShownAtCap)
        app_editors::ShowLayerBar(w, 1);
    app_editors::CopyFileName(w, kEditorPanel, kEditorCam);
    if (w->drawAttr)
        w->drawAttr->fill = 0, w->drawAttr->width = -1;
    App_ShellServices().refreshPanel(w);
    finishSwitch(w);
}

// Switches to the alternate layer list. The CAM states and view switches are stored first, since
// the steps after them clear those settings and replace the list.
void Ed_EnterSymbol(Workspace* w)
{
    if (!app_editors::Usable(w))
        return;
    Sel_EmptyCurrent(w);
    if (w->editorMode == kEditorCam) {
        Ed_SaveLayerStates(w, kEdListCam);
        Ed_ExitCam(w);
    }
    app_editors::Mem(w).camLayer = w->drawAttr ? w->drawAttr->layer : app_editors::Mem(w).camLayer;
    app_editors::Mem(w).symbolNegatedLayer = app_view::State(w).negateActiveLayer;
    app_view::State(w).negateActiveLayer = 0;
    WsSettings* s = w->settings;
    s->backSideShown = s->transparentMode = s->compositeView = 0;
    w->layers = w->altLayers;
    bool fromCap = w->editorMode == kEditorCustomAperture;
    app_editors::SetMenu(w, kEditorSymbol);
    if (fromCap)
        Tb_Toggle(w, 0);
    app_editors::SwitchMode(w, kEditorSymbol);
    // The symbol layers must be built before the saved states are applied, as a restore reaches
    // only layers already in the list.
    Ed_BuildSymbolLayers(w);
    Ed_RestoreLayerStates(w, kEdListSymbol);
    Ed_StartSymbolEditorState(w);
    finishSwitch(w);
}

void Ed_RegisterCommands()
{
    for (int32_t id = 600; id <= 605; ++id)
        Cmd_RegisterImmediate(id, enterImmediate);
    Cmd_RegisterInteractive(606, enterInteractive);
    Cmd_RegisterInteractive(607, enterInteractive);
}
