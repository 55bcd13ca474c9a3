// The zoom commands and services: All, Previous, close-up, Zoom In, Zoom Out, Pan, the zoom
// window, zoom to extents and to a rectangle, and reading and setting the whole view. Each
// changes the current editor's view through the display module's services and repaints.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shell/app_services.h"
#include "shell/app_view.h"
#include "shell/app_view_opts.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "display/disp_view.h"
#include "picking/cur_cursor.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kRubberRectangle = 21;
constexpr uint8_t kModeGroup = 0x80;
// Leaves 5 percent in all around fitted extents: a width of 1000 is shown as 1050, 25 on each
// side.
constexpr double kExtentsMargin = 1.05;


void setCentre(Workspace* w, int32_t x, int32_t y) { View_SetCentre(w, x, y); }

void setWorldSize(Workspace* w, double width, double height)
{
    View_SetWorldSize(w, width, height, app_view::Editor(w));
}

void pushHistory(Workspace* w) { View_PushHistory(w); }

void prompt(Workspace* w, int number) { App_ShowStatusText(w, Msg_GetText(kMsgViewCommands, number)); }

// Zoom In, Zoom Out and Pan: start clears done, end and back set it; every point works.
void zoomAt(Workspace* w, int32_t x, int32_t y, double factor)
{
    // The history is pushed before anything changes, so that it holds the view to go back to. The
    // suspend and resume calls must stay paired around the repaint.
    pushHistory(w);
    ViewCmd_SuspendGraphicsOff(w);
    app_view::HideCursor(w);
    // A factor of 0 means a pan, which keeps the size. A factor of 0.5 turns a view of 10001 by
    // 8000 into 5000 by 4000, with fractions cut off.
    if (factor > 0) {
        WsXY size = w->view->worldSize[app_view::Editor(w)];
        setWorldSize(w, std::trunc(size.x * factor), std::trunc(size.y * factor));
    }
    setCentre(w, x, y);
    // Zooming also moves the cursor to the new view centre; panning repaints without moving it.
    factor > 0 ? app_view::RefreshAtCentre(w) : app_view::Refresh(w);
    ViewCmd_ResumeGraphicsOff(w);
    app_view::ShowCursor(w);
}

void pointCommand(Workspace* w, int32_t x, int32_t y, int32_t event, double factor, int promptText)
{
    if (event == kCmdEventStart)
        w->command->done = 0;
    else if (event == kCmdEventPoint)
        zoomAt(w, x, y, factor);
    else if (event == kCmdEventEnd || event == kCmdEventBack)
        w->command->done = 1;
    // A point leaves done at 0, so the command stays current and asks for the next point. After
    // end or back no prompt is shown.
    if (!w->command->done)
        prompt(w, promptText);
}

void zoomIn(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) { pointCommand(w, x, y, event, 0.5, 16); }
void zoomOut(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) { pointCommand(w, x, y, event, 2.0, 17); }
void pan(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) { pointCommand(w, x, y, event, 0, 14); }

void rubberBand(Workspace* w, int shape, int32_t x, int32_t y)
{
    App_ShellServices().setRubberBand(w, shape, x, y);
}

void windowSecondCorner(Workspace* w, int32_t x, int32_t y)
{
    WsXY first = w->command->point1;
    int32_t dx = x - first.x;
    int32_t dy = y - first.y;
    // Both differences must be nonzero: corners (100, 100) and (100, 500) give dx 0 and zoom
    // nothing. In either case the band goes and step returns to 0, so the next point is a first
    // corner again.
    if (dx != 0 && dy != 0)
        ViewCmd_ZoomToRectQuiet(w, first.x, first.y, x, y);
    rubberBand(w, 0, 0, 0);
    w->command->step = 0;
}

void windowEnd(Workspace* w)
{
    rubberBand(w, 0, 0, 0);
    // Only the object snap is put back here; zoomWindow restores the cursor mode once it sees done
    // set.
    w->settings->objectSnap[app_view::Editor(w)] = app_shell::Of(w).zoomWindow.objectSnap;
    w->command->done = 1;
}

void windowEvent(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    WsCommandState* c = w->command;
    switch (event) {
    case kCmdEventStart:
        c->step = 0;
        c->done = 0;
        // The user's object snap and cursor mode are saved before the lines below replace them.
        // Saving later would make the command's own values permanent.
        app_shell::Of(w).zoomWindow = app_shell::ZoomWindow {w->settings->objectSnap[app_view::Editor(w)], w->view->cursorMode};
        w->settings->objectSnap[app_view::Editor(w)] = 0;
        rubberBand(w, 0, 0, 0);
        w->view->cursorMode = kModeGroup;
        break;
    case kCmdEventPoint:
        // The first point raises step to 1 and becomes the anchor of the band; the second raises
        // it to 2 and windowSecondCorner sets it back to 0.
        if (++c->step == 1) {
            c->point1 = WsXY {x, y};
            rubberBand(w, kRubberRectangle, x, y);
        } else {
            windowSecondCorner(w, x, y);
        }
        break;
    case kCmdEventEnd: windowEnd(w); break;
    case kCmdEventBack:
        // Back undoes one stage at a time: with a first corner set it only forgets the corner,
        // without one it ends the command.
        if (c->step == 0)
            windowEnd(w);
        else if (c->step == 1)
            c->step = 0, rubberBand(w, 0, 0, 0);
        break;
    // Suspending removes the band but keeps step and point1, from which the resume below draws it
    // again.
    case kCmdEventSuspend: rubberBand(w, 0, 0, 0); break;
    case kCmdEventResume:
        w->view->cursorMode = kModeGroup;
        if (c->step == 1)
            rubberBand(w, kRubberRectangle, c->point1.x, c->point1.y);
        break;
    default: break;
    }
}

// The window may be drawn in any direction; a window without width or height zooms nothing and
// waits for a new first corner.
void zoomWindow(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    app_view::HideCursor(w);
    windowEvent(w, x, y, event);
    if (w->command->done)
        w->view->cursorMode = app_shell::Of(w).zoomWindow.cursorMode;
    else if (event != kCmdEventSuspend)
        prompt(w, w->command->step == 0 ? 18 : 19);
    app_view::ShowCursor(w);
}

} // namespace

namespace app_view {

Switches& State(Workspace* w) { return app_shell::Of(w).view; }

// A mode outside 0 to kEditorCount - 1 counts as editor 0, so the result can serve as an index
// into the per-editor arrays.
int Editor(const Workspace* w) { return w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : 0; }

void HideCursor(Workspace* w) { Cur_Hide(w); }

void ShowCursor(Workspace* w) { Cur_Show(w); }

void Refresh(Workspace* w)
{
    App_ShowPrompt(w, 1);
    App_Redraw(w);
}

void RefreshAtCentre(Workspace* w)
{
    App_ShowPrompt(w, 1);
    Cur_MoveToViewCentre(w);
    App_Redraw(w);
}

// Hands out the point and window handlers, which are local to this unit, so that the commands can
// be registered elsewhere.
void InteractiveHandlers(CmdInteractiveFn* in, CmdInteractiveFn* out, CmdInteractiveFn* panFn, CmdInteractiveFn* window)
{
    *in = zoomIn;
    *out = zoomOut;
    *panFn = pan;
    *window = zoomWindow;
}

} // namespace app_view

// The extents of the displayed layers, widened to the film box when it is shown.
int ViewCmd_ExtentsWithFilmBox(Workspace* w, ViewBox* box)
{
    Box shown {};
    // Without visible extents the answer is 0 and the box is left untouched, even when a film box
    // is shown.
    if (!App_ShellServices().visibleExtents(w, &shown))
        return 0;
    *box = ViewBox {shown.xmin, shown.ymax, shown.xmax, shown.ymin};
    if (ViewCmd_GetFilmBox(w)) {
        // The film box is two corners in no assumed order, so both x values and both y values take
        // part in each minimum and maximum.
        const int32_t* f = w->settings->filmBox;
        box->xmin = std::min({box->xmin, f[0], f[2]});
        box->xmax = std::max({box->xmax, f[0], f[2]});
        box->ymin = std::min({box->ymin, f[1], f[3]});
        box->ymax = std::max({box->ymax, f[1], f[3]});
    }
    return 1;
}

// Sets centre and size only; saving the history and repainting are up to the caller, as in
// ViewCmd_ZoomExtents.
int ViewCmd_FitExtents(Workspace* w)
{
    ViewBox box {};
    if (!w || !ViewCmd_ExtentsWithFilmBox(w, &box))
        return 0;
    // Computed in 64 bits, since the difference of two 32-bit coordinates can overflow 32 bits.
    int64_t width = static_cast<int64_t>(box.xmax) - box.xmin;
    int64_t height = static_cast<int64_t>(box.ymax) - box.ymin;
    setCentre(w, static_cast<int32_t>(box.xmin + width * 0.5), static_cast<int32_t>(box.ymin + height * 0.5));
    double sx = static_cast<double>(width) * kExtentsMargin;
    double sy = static_cast<double>(height) * kExtentsMargin;
    int32_t rotation = static_cast<int32_t>(w->settings->viewRotation);
    // At a quarter turn the design's width runs along the screen's height. Extents of 4000 by 2000
    // give 4200 by 2100 unrotated, and 2100 by 4200 at 90 or 270 degrees.
    if (rotation == 90 || rotation == 270)
        std::swap(sx, sy);
    setWorldSize(w, sx, sy);
    return 1;
}

void ViewCmd_ZoomExtents(Workspace* w)
{
    if (!w || !w->settings || !w->view)
        return;
    // Must come before the fit, which overwrites the current centre and size.
    pushHistory(w);
    if (!ViewCmd_FitExtents(w))
        return;
    app_view::RefreshAtCentre(w);
}

// Takes the corners in any order: (300, 100) and (100, 500) give a size of 200 by 400 centred on
// (200, 300). It does not check the workspace, so callers must pass one with its view and settings
// present. The status text is left alone, which lets the zoom window show its own prompt
// afterwards.
void ViewCmd_ZoomToRectQuiet(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    pushHistory(w);
    ViewCmd_SuspendGraphicsOff(w);
    setWorldSize(w, std::llabs(static_cast<int64_t>(x1) - x2), std::llabs(static_cast<int64_t>(y1) - y2));
    setCentre(w, static_cast<int32_t>((static_cast<int64_t>(x1) + x2) / 2),
              static_cast<int32_t>((static_cast<int64_t>(y1) + y2) / 2));
    app_view::RefreshAtCentre(w);
    ViewCmd_ResumeGraphicsOff(w);
}

void ViewCmd_ZoomToRect(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!w || !w->settings || !w->view)
        return;
    ViewCmd_ZoomToRectQuiet(w, x1, y1, x2, y2);
    App_ShowStatusText(w, "");
}

// The rectangle has the form ViewCmd_SetView takes, so a view can be read, kept and set again.
// Without a view block, out keeps what it held.
void ViewCmd_GetView(Workspace* w, ViewRect* out)
{
    if (!w || !w->view || !out)
        return;
    int e = app_view::Editor(w);
    *out = ViewRect {w->view->worldSize[e].x, w->view->worldSize[e].y, w->view->centre[e].x, w->view->centre[e].y};
}

// Unlike the zoom commands, this pushes no history and does not move the cursor to the centre.
void ViewCmd_SetView(Workspace* w, const ViewRect& view)
{
    if (!w || !w->settings || !w->view)
        return;
    ViewCmd_SuspendGraphicsOff(w);
    setWorldSize(w, view.width, view.height);
    setCentre(w, view.centreX, view.centreY);
    app_view::Refresh(w);
    ViewCmd_ResumeGraphicsOff(w);
    App_ShowStatusText(w, "");
}

void ViewCmd_PreviousView(Workspace* w)
{
    // A nonzero answer means there was no view to return to: a message is shown and nothing is
    // repainted. The command is done in both cases.
    if (View_ZoomBack(w) != 0) {
        UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
        Ui_SystemMessageBox(owner, Msg_GetText(kMsgViewCommands, 13), Msg_GetText(kMsgViewCommands, 12), kMbOk | kMbIconExclamation | kMbTaskModal);
    } else {
        app_view::HideCursor(w);
        ViewCmd_SuspendGraphicsOff(w);
        app_view::RefreshAtCentre(w);
        app_view::ShowCursor(w);
        ViewCmd_ResumeGraphicsOff(w);
    }
    w->command->done = 1;
}

// Finishes after a single point, unlike Zoom In. The size comes from the setCloseSize service, and
// the history is pushed before that service changes it.
void ViewCmd_CloseUp(Workspace* w, int32_t x, int32_t y)
{
    app_view::HideCursor(w);
    pushHistory(w);
    ViewCmd_SuspendGraphicsOff(w);
    App_ShellServices().setCloseSize(w);
    setCentre(w, x, y);
    app_view::RefreshAtCentre(w);
    app_view::ShowCursor(w);
    w->command->done = 1;
    ViewCmd_ResumeGraphicsOff(w);
}
