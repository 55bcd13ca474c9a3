// The view commands that change a display switch: rotation, back side, graphics off, negate
// active layer, composite and film box; Redraw and the graphics-off bracket
// that lets a view command repaint while graphics are suppressed.
#include "shell/app_view.h"

#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "shell/app_view_opts.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"
#include "model/cmpst.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int32_t kOpSetRotation = 10487;


bool usable(const Workspace* w) { return w && w->settings && w->command && w->view; }

bool macroRuns(const Workspace* w) { return w->command->busy != 0; }

void warn(Workspace* w, int text)
{
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    Ui_SystemMessageBox(owner, Msg_GetText(kMsgViewCommands, text), Msg_GetText(kMsgViewCommands, 12), kMbOk | kMbIconExclamation | kMbTaskModal);
}

void indicator(Workspace* w, int shown)
{
    App_ShellServices().showGraphicsOffIndicator(w, shown);
}

} // namespace

int32_t ViewCmd_NormaliseRotation(int32_t degrees)
{
    int64_t a = degrees;
    if (a < 0)
        a += 360 * ((359 - a) / 360);
    if (a > 360)
        a -= 360 * ((a - 1) / 360);
    if (a <= 45)
        return 0;
    if (a <= 135)
        return 90;
    if (a <= 225)
        return 180;
    if (a <= 315)
        return 270;
    return 0;
}

void ViewCmd_SetRotation(Workspace* w, int32_t degrees)
{
    if (!usable(w))
        return;
    int32_t snapped = ViewCmd_NormaliseRotation(degrees);
    if (static_cast<int32_t>(w->settings->viewRotation) == snapped)
        return;
    w->settings->viewRotation = snapped;
    if (!macroRuns(w))
        ViewCmd_Redraw(w);
}

// The menu's rotation runs as an operation so that a recorded macro repeats it; the angle already
// set journals nothing.
void ViewCmd_RotateCmd(Workspace* w, int32_t degrees)
{
    if (!usable(w) || static_cast<int32_t>(w->settings->viewRotation) == degrees)
        return;
    Cmd_RunOp(w, kOpSetRotation, degrees, 0, 0, 0, 0, nullptr);
}

void ViewCmd_SetBackSide(Workspace* w, int32_t on)
{
    if (!usable(w))
        return;
    w->settings->backSideShown = on;
    ViewCmd_ReleaseDcodeDisplayObjects(w);
    if (!macroRuns(w))
        ViewCmd_Redraw(w);
}

void ViewCmd_SetGraphicsOff(Workspace* w, int32_t on)
{
    if (!usable(w) || w->settings->suppressGraphics == on)
        return;
    w->settings->suppressGraphics = on;
    indicator(w, on == 1);
}

void ViewCmd_ToggleGraphicsOff(Workspace* w)
{
    if (!usable(w))
        return;
    w->settings->suppressGraphics = 1 - w->settings->suppressGraphics;
    indicator(w, w->settings->suppressGraphics == 1);
    w->command->done = 1;
}

int ViewCmd_IsNegateActiveLayer(Workspace* w)
{
    const ShellState* s = app_shell::Find(w);
    return s ? s->view.negateActiveLayer : 0;
}

void ViewCmd_ForgetLayer(Workspace* w, const Layer* layer)
{
    ShellState* s = layer ? app_shell::Find(w) : nullptr;
    if (s && s->view.topLayer == layer)
        s->view.topLayer = nullptr;
}

// A negated active layer that is also the top layer would hide everything else: refused in a
// design of more layers (the top layer is forgotten when it is the only one); refused while
// transparent mode is on.
void ViewCmd_SetNegateActiveLayer(Workspace* w, int32_t on)
{
    if (!usable(w))
        return;
    if (on == 0) {
        app_view::State(w).negateActiveLayer = 0;
        return;
    }
    Layer* top = app_view::State(w).topLayer;
    Layer* active = w->drawAttr ? w->drawAttr->layer : nullptr;
    if (top && active && top->number == active->number) {
        if (w->layers && w->layers->head == w->layers->tail) {
            app_view::State(w).topLayer = nullptr;
        } else {
            warn(w, 15);
            on = 0;
        }
    }
    if (w->settings->transparentMode) {
        warn(w, 11);
        on = 0;
    }
    app_view::State(w).negateActiveLayer = on;
}

void ViewCmd_SuspendGraphicsOff(Workspace* w)
{
    if (!usable(w))
        return;
    w->settings->word1 = w->settings->suppressGraphics;
    if (w->settings->word1 == 1) {
        w->settings->suppressGraphics = 0;
        indicator(w, 0);
    }
}

void ViewCmd_ResumeGraphicsOff(Workspace* w)
{
    if (!usable(w))
        return;
    w->settings->suppressGraphics = w->settings->word1;
    if (w->settings->word1 == 1)
        indicator(w, 1);
}

void ViewCmd_Redraw(Workspace* w)
{
    if (!usable(w))
        return;
    app_view::HideCursor(w);
    bool suspend = !macroRuns(w) || w->command->commandId == kCmdRedraw;
    if (suspend)
        ViewCmd_SuspendGraphicsOff(w);
    app_view::Refresh(w);
    w->command->done = 1;
    if (suspend)
        ViewCmd_ResumeGraphicsOff(w);
}

namespace app_view {

// Composite (408): without a composite the view goes off and the item greys; otherwise the view
// flips, and when it comes on it shows a usable composite's layers.
void ToggleComposite(Workspace* w)
{
    CompositeList* list = Cmpst_DesignList(w);
    if (!list || !list->first) {
        w->settings->compositeView = 0;
        App_DisableMenuItem(w, 408);
        return;
    }
    HideCursor(w);
    ViewCmd_SuspendGraphicsOff(w);
    w->settings->compositeView = !w->settings->compositeView;
    if (w->settings->compositeView) {
        App_CheckMenuItem(w, 408);
        Composite* c = Cmpst_Find(list, w->settings->compositeId);
        if (!c || Cmpst_IsEmpty(c))
            w->settings->compositeId = list->first->number;
        Cmpst_ShowLayers(w);
        ViewCmd_SetNegateActiveLayer(w, 0);
    } else {
        App_UncheckMenuItem(w, 408);
    }
    App_UpdateTitle(w);
    Refresh(w);
    w->command->done = 1;
    ShowCursor(w);
    ViewCmd_ResumeGraphicsOff(w);
}

} // namespace app_view
