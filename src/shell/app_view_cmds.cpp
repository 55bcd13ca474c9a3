// The view commands and operations as the command road routes them.
#include "shell/app_menus.h"
#include "shell/app_view.h"
#include "shell/app_view_opts.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_view_state.h"

namespace {

// Adapts the view functions to the handler signatures of the command road and registers them under
// their numbers. Immediate commands arrive with two coordinates and a route, operations with a
// CmdOpCall whose a[0] holds the new value. Handlers that change the view themselves hide the
// cursor and suspend graphics off first, then show the cursor and resume. Back Side and rotation
// go out through Cmd_RunOp and come back in as operations 10480 and 10487, which set an absolute
// value.
constexpr int32_t kCmdAll = 405;
constexpr int32_t kOpSetBackSide = 10480;

void setDone(Workspace* w) { w->command->done = 1; }

int32_t redraw(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    ViewCmd_Redraw(w);
    return 1;
}

int32_t all(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    app_view::HideCursor(w);
    // While a macro is busy, graphics off stays in force unless All itself is the current command.
    // The decision is kept in a variable so that Suspend and Resume stay paired: Resume copies
    // word1 back into suppressGraphics, and without its Suspend that value would be a stale one.
    bool suspend = !w->command->busy || w->command->commandId == kCmdAll;
    if (suspend)
        ViewCmd_SuspendGraphicsOff(w);
    ViewCmd_ZoomExtents(w);
    setDone(w);
    app_view::ShowCursor(w);
    if (suspend)
        ViewCmd_ResumeGraphicsOff(w);
    return 1;
}

int32_t composite(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    app_view::ToggleComposite(w);
    return 1;
}

int32_t filmBox(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    app_view::HideCursor(w);
    ViewCmd_SuspendGraphicsOff(w);
    int shown = !ViewCmd_GetFilmBox(w);
    ViewCmd_SetFilmBox(w, shown);
    (shown ? App_CheckMenuItem : App_UncheckMenuItem)(w, 411);
    ViewCmd_ZoomExtents(w);
    setDone(w);
    app_view::ShowCursor(w);
    ViewCmd_ResumeGraphicsOff(w);
    return 1;
}

int32_t previous(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    ViewCmd_PreviousView(w);
    return 1;
}

int32_t closeUp(Workspace* w, int32_t x, int32_t y, const CmdRoute&)
{
    ViewCmd_CloseUp(w, x, y);
    return 1;
}

int32_t graphicsOff(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    ViewCmd_ToggleGraphicsOff(w);
    return 1;
}

// Back Side runs as an operation so that a recorded macro repeats it.
int32_t backSide(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    // Relies on the flag being 0 or 1: 0 asks for 1 and 1 asks for 0.
    return Cmd_RunOp(w, kOpSetBackSide, 1 - w->settings->backSideShown, 0, 0, 0, 0, nullptr);
}

// Rotation is a transparent immediate command: it sets done itself, so the command it suspended
// resumes.
int32_t rotate(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    // One handler serves 430 to 433, because the angle comes from the route. An angle that is
    // already set runs no operation, yet the command must still finish.
    ViewCmd_RotateCmd(w, route.arg1);
    setDone(w);
    return 1;
}

uint8_t graphicsOffOp(Workspace* w, const CmdOpCall& call)
{
    ViewCmd_SetGraphicsOff(w, call.a[0]);
    return 1;
}

uint8_t negateOp(Workspace* w, const CmdOpCall& call)
{
    // The request may be refused with a message and stored as 0; the operation still counts as
    // run.
    ViewCmd_SetNegateActiveLayer(w, call.a[0]);
    return 1;
}

// Detail of the current editor (10201) or of all editors (11100, constant 1).
uint8_t detailOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || !w->settings)
        return 0;
    app_view::HideCursor(w);
    ViewCmd_SuspendGraphicsOff(w);
    ViewCmd_SetCircuitImages(w, call.a[0], call.constant);
    App_UpdateTitle(w);
    app_view::Refresh(w);
    app_view::ShowCursor(w);
    ViewCmd_ResumeGraphicsOff(w);
    return 1;
}

uint8_t backSideOp(Workspace* w, const CmdOpCall& call)
{
    ViewCmd_SetBackSide(w, call.a[0]);
    return 1;
}

uint8_t partOutlineOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || !w->settings)
        return 0;
    // The last argument 0 limits both sides to the current editor.
    ViewCmd_SetOutlineTop(w, call.a[0], 0);
    ViewCmd_SetOutlineBot(w, call.a[0], 0);
    return 1;
}

uint8_t rotateOp(Workspace* w, const CmdOpCall& call)
{
    ViewCmd_SetRotation(w, call.a[0]);
    return 1;
}

} // namespace

void ViewCmd_RegisterCommands()
{
    CmdInteractiveFn in = nullptr, out = nullptr, pan = nullptr, window = nullptr;
    // Must run before the four registrations below, which would otherwise pass null handlers.
    app_view::InteractiveHandlers(&in, &out, &pan, &window);
    Cmd_RegisterInteractive(401, in);
    Cmd_RegisterInteractive(402, out);
    Cmd_RegisterInteractive(403, pan);
    Cmd_RegisterInteractive(404, window);
    Cmd_RegisterImmediate(400, redraw);
    Cmd_RegisterImmediate(405, all);
    Cmd_RegisterImmediate(408, composite);
    Cmd_RegisterImmediate(411, filmBox);
    Cmd_RegisterImmediate(414, previous);
    Cmd_RegisterImmediate(415, closeUp);
    Cmd_RegisterImmediate(416, graphicsOff);
    Cmd_RegisterImmediate(418, backSide);
    for (int32_t id = 430; id <= 433; ++id)
        Cmd_RegisterImmediate(id, rotate);
    Cmd_RegisterOp(10350, graphicsOffOp);
    Cmd_RegisterOp(10351, negateOp);
    Cmd_RegisterOp(10201, detailOp);
    Cmd_RegisterOp(11100, detailOp);
    Cmd_RegisterOp(10480, backSideOp);
    Cmd_RegisterOp(10483, partOutlineOp);
    Cmd_RegisterOp(10487, rotateOp);
    ViewCmd_RegisterOptionOps();
    ViewCmd_RegisterOptionDialogs();
}
