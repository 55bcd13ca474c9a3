// The panner window ("PAN_DLG"): the whole design at a glance with the main view's box, drawn by
// the display engine through the panner's own mapping, and clicks that pan the main view.
#include "shell/app_panner.h"

#include <algorithm>

#include "shell/app_editors.h"
#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "shell/app_status.h"
#include "shell/app_view.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_editor_state.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"
#include "display/disp_palette.h"
#include "display/disp_pass.h"
#include "display/disp_view.h"
#include "model/layer.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Painting and clicking share one mapping kept in the shell state: Pan_PaintOn works it out from
// the union of the design extents and the main view's box, and Pan_ClickToWorld uses it again to
// turn a click into a world point. Both lend it to the current editor's view fields for as long as
// an InstalledMapping lives, since the view conversions take no mapping of their own. The window
// procedure ties the two together and hands a clicked point to the pan command. A click is
// therefore read against the last painted picture.
constexpr int32_t kCmdPan = 403;
constexpr int kCloseId = 1998;
constexpr int kBackgroundColour = 14;
constexpr int kExtentsColour = 4;
constexpr int kViewColour = 1;
constexpr int32_t kPannedLayerType = 6;
// At base units of 6 by 13 pixels, 64 * 6 / 4 gives 96, and 46 * 13 / 8 gives 74.75, rounded to
// 75.
constexpr int32_t kWidth = 96; // 64 by 46 dialog units
constexpr int32_t kHeight = 75;

// The picture sits at 0, 0 and fills the dialog. Clicks arrive in dialog coordinates while the
// mapping is made in the picture's, so the two agree only while this origin stays at zero.
const UiDlgItem kItems[] = {{kPanFrameControl, UiCtlKind::Picture, "", 0, 0, kWidth, kHeight}};
const UiDlgTemplate kTemplate {"PAN_DLG", "Panoramic", kWidth, kHeight, 0, kItems, 1};

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// The current editor's view fields that the panner replaces for one paint or one click.
class InstalledMapping {
public:
    // Saves every field before overwriting it, and the destructor puts them all back, also on an
    // early return. The editor index is kept from construction, so the restore reaches the same
    // slots even if the editor mode changes meanwhile. A null visible box leaves that field as it
    // is.
    InstalledMapping(Workspace* w, const PanMapping& m, const Box* visible) : w_(w), e_(w->editorMode)
    {
        WsView* v = w->view;
        centre_ = v->centre[e_];
        worldSize_ = v->worldSize[e_];
        screenCentre_ = v->screenCentre[e_];
        screenSize_ = v->screenSize[e_];
        visible_ = Disp_ViewState(w)->visible;
        v->centre[e_] = WsXY {m.worldCx, m.worldCy};
        v->worldSize[e_] = WsXY {m.worldWidth, m.worldHeight};
        v->screenCentre[e_] = WsXY {m.screenCx, m.screenCy};
        v->screenSize[e_] = WsXY {m.screenWidth, m.screenHeight};
        if (visible)
            Disp_ViewState(w)->visible = *visible;
    }
    ~InstalledMapping()
    {
        WsView* v = w_->view;
        v->centre[e_] = centre_;
        v->worldSize[e_] = worldSize_;
        v->screenCentre[e_] = screenCentre_;
        v->screenSize[e_] = screenSize_;
        Disp_ViewState(w_)->visible = visible_;
    }
    InstalledMapping(const InstalledMapping&) = delete;
    InstalledMapping& operator=(const InstalledMapping&) = delete;

private:
    Workspace* w_;
    int e_;
    WsXY centre_ {}, worldSize_ {}, screenCentre_ {}, screenSize_ {};
    Box visible_ {};
};

// The box the main view shows: centre minus and plus half the world size.
Box viewBox(const Workspace* w)
{
    // Box members run xmin, ymax, xmax, ymin, hence plus before minus for y. The sums are made in
    // 64 bits and narrowed afterwards, so a view near the coordinate limit does not overflow on
    // the way.
    int e = w->editorMode;
    WsXY c = w->view->centre[e], s = w->view->worldSize[e];
    return Box {Geom_Narrow(int64_t {c.x} - s.x / 2), Geom_Narrow(int64_t {c.y} + s.y / 2),
                Geom_Narrow(int64_t {c.x} + s.x / 2), Geom_Narrow(int64_t {c.y} - s.y / 2)};
}

PanMapping mappingOf(const Box& u, const GdiRect& area)
{
    // Keeps a margin of 2 pixels on each side: an area 96 wide maps to 2..94, so centre 48 and
    // width 92.
    GdiRect d {area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
    // Halving before adding keeps the sum within 32 bits. Each half truncates, so 3 and 5 give 1 +
    // 2 = 3, not 4; the centre can be off by one unit.
    return PanMapping {u.xmin / 2 + u.xmax / 2,
                       u.ymin / 2 + u.ymax / 2,
                       Geom_Narrow(int64_t {u.xmax} - u.xmin),
                       Geom_Narrow(int64_t {u.ymax} - u.ymin),
                       (d.left + d.right) / 2,
                       (d.top + d.bottom) / 2,
                       d.right - d.left,
                       d.bottom - d.top};
}

// Converts through whatever mapping is installed, so it needs a live InstalledMapping. The corners
// are sorted because the conversion may turn an axis over. With atLeastTwo a tiny box still shows:
// 40..40 becomes 40..42.
void frameWorldBox(Workspace* w, GdiDC* dc, const Box& b, int colour, bool atLeastTwo)
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    View_WorldRectToScreen(w, b.xmin, b.ymin, b.xmax, b.ymax, &x1, &y1, &x2, &y2);
    int32_t left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (atLeastTwo) {
        right = std::max(right, left + 2);
        bottom = std::max(bottom, top + 2);
    }
    Pan_DrawFrame(dc, Disp_PaletteColor(w, colour), left, top, right, bottom);
}

void drawPannedLayers(Workspace* w, GdiDC* dc)
{
    if (w->editorMode != kEditorCam && w->editorMode != kEditorNc)
        return;
    // Disp_DrawLayer is given no device context, so the panner's stands in the workspace during
    // the loop and the former one is put back afterwards.
    void* held = w->window->deviceContext;
    w->window->deviceContext = dc;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (l->type == kPannedLayerType)
            Disp_DrawLayer(w, l, kModePreview);
    }
    w->window->deviceContext = held;
}

UiResult pannerProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam);

void closeFromWindow(Workspace* w, UiWindow* window)
{
    // The pointer is cleared before the window goes, so Pan_Window stops reporting it at once, and
    // only if it still names this window.
    if (w->window->pannerWindow == window)
        w->window->pannerWindow = nullptr;
    App_UncheckMenuItem(w, kCmdViewPanoramic);
    if (Ui_RegisterTemporary(window, pannerProc))
        Ui_PostCloseModeless(w, window);
    else
        Ui_DestroyWindow(window);
}

UiResult pannerProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The user data is not set until the init message is handled, so that message takes the
    // workspace from its own parameter. Messages arriving earlier find none and go unhandled.
    Workspace* w = reinterpret_cast<Workspace*>(message == kWmInitDialog ? lParam : Ui_GetUserData(window));
    if (!w)
        return 0;
    switch (message) {
    case kWmInitDialog:
        Ui_SetUserData(window, lParam);
        Ui_RaiseModeless(w, window);
        return 1;
    case kWmPaint:
        Pan_Paint(window);
        return 0;
    case kWmLButtonUp: {
        int32_t x = 0, y = 0;
        Pan_ClickToWorld(w, Ui_ParamX(lParam), Ui_ParamY(lParam), &x, &y);
        // Runs after Pan_ClickToWorld has restored the main view's fields; a pan made while the
        // mapping was installed would be undone by the restore.
        Pan_PanTo(w, x, y);
        return 1;
    }
    case kWmCommand:
        if (Ui_ParamLow(wParam) == static_cast<uint32_t>(kIdCancel) || Ui_ParamLow(wParam) == kCloseId) {
            closeFromWindow(w, window);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

int32_t toggleCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Pan_Toggle(w, 1);
    return 1;
}

} // namespace

UiWindow* Pan_Window(Workspace* w)
{
    // A stored handle whose window no longer exists counts as no window, which is what the close,
    // hide, show and menu functions rely on.
    UiWindow* window = w && w->window ? w->window->pannerWindow : nullptr;
    return Ui_IsWindow(window) ? window : nullptr;
}

void Pan_Toggle(Workspace* w, int asCommand)
{
    if (!mainOf(w))
        return;
    // The item is checked before creation and unchecked again when no window results; the stored
    // pointer is then null.
    App_ToggleToolWindow(w, asCommand, &w->window->pannerWindow, kCmdViewPanoramic, [](Workspace* ws) {
        App_CheckMenuItem(ws, kCmdViewPanoramic);
        UiWindow* window = Ui_CreateDialogFrom(&kTemplate, mainOf(ws), pannerProc, reinterpret_cast<UiLParam>(ws));
        ws->window->pannerWindow = window;
        if (window)
            Ui_ShowWindow(window, kSwShow);
        else
            App_UncheckMenuItem(ws, kCmdViewPanoramic);
    });
}

void Pan_Close(Workspace* w)
{
    if (Pan_Window(w))
        App_CloseToolWindow(w, &w->window->pannerWindow, kCmdViewPanoramic);
}

void Pan_SyncMenu(Workspace* w) { (Pan_Window(w) ? App_CheckMenuItem : App_UncheckMenuItem)(w, kCmdViewPanoramic); }

void Pan_Hide(Workspace* w)
{
    if (Pan_Window(w))
        Ui_ShowWindow(Pan_Window(w), kSwHide);
}

void Pan_Show(Workspace* w)
{
    if (Pan_Window(w))
        Ui_ShowWindow(Pan_Window(w), kSwShow);
}

int Pan_DesignExtents(Workspace* w, Box* out)
{
    // Returns 0 and leaves *out untouched when there are no extents.
    ViewBox box {};
    if (!ViewCmd_ExtentsWithFilmBox(w, &box))
        return 0;
    *out = Box {box.xmin, box.ymax, box.xmax, box.ymin};
    return 1;
}

void Pan_DrawFrame(GdiDC* dc, GdiColor colour, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Gdi_FrameRectangle(dc, colour, left, top, right, bottom);
}

void Pan_PaintOn(Workspace* w, GdiDC* dc, const GdiRect& area)
{
    if (!w || !w->view || !dc)
        return;
    GdiBrush* background = Gdi_CreateSolidBrush(Disp_PaletteColor(w, kBackgroundColour));
    Gdi_FillRect(dc, &area, background);
    Gdi_DeleteBrush(background);
    Box e {};
    bool extents = Pan_DesignExtents(w, &e) != 0;
    // Must be read before the mapping is installed, which overwrites the fields viewBox uses.
    Box v = viewBox(w);
    Box u = v;
    // The union keeps the view's frame in the picture even when it lies off the design: extents
    // 0..1000 and a view 800..1400 map 0..1400.
    if (extents)
        u = Box {std::min(e.xmin, v.xmin), std::max(e.ymax, v.ymax), std::max(e.xmax, v.xmax), std::min(e.ymin, v.ymin)};
    PanMapping& mapping = app_shell::Of(w).pannerMapping;
    mapping = mappingOf(u, area);
    // Stays in force to the end of the function, covering both frames and the layers, which are
    // drawn last and so over the frames.
    InstalledMapping installed(w, mapping, &u);
    if (extents)
        frameWorldBox(w, dc, e, kExtentsColour, false);
    frameWorldBox(w, dc, v, kViewColour, true);
    drawPannedLayers(w, dc);
}

void Pan_Paint(UiWindow* panner)
{
    Workspace* w = reinterpret_cast<Workspace*>(Ui_GetUserData(panner));
    UiWindow* frame = Ui_GetDlgItem(panner, kPanFrameControl);
    if (!w || !frame)
        return;
    UiRect r {};
    Ui_GetClientRect(frame, &r);
    GdiDC* dc = Gdi_GetDC(frame);
    if (!dc)
        return;
    Pan_PaintOn(w, dc, GdiRect {r.left, r.top, r.right, r.bottom});
    Gdi_ReleaseDC(frame, dc);
}

const PanMapping& Pan_LastMapping(Workspace* w) { return app_shell::Of(w).pannerMapping; }

void Pan_ClickToWorld(Workspace* w, int32_t x, int32_t y, int32_t* wx, int32_t* wy)
{
    InstalledMapping installed(w, app_shell::Of(w).pannerMapping, nullptr);
    View_ScreenToWorld(w, x, y, wx, wy);
}

void Pan_PanTo(Workspace* w, int32_t wx, int32_t wy)
{
    // The command is started first, then both events carry the same point, in this order.
    Cmd_Start(w, kCmdPan);
    Cmd_SendEvent(w, wx, wy, 1);
    Cmd_SendEvent(w, wx, wy, 3);
}

const UiDlgTemplate* Pan_Template() { return &kTemplate; }

void Pan_RegisterWindow()
{
    Cmd_RegisterImmediate(kCmdViewPanoramic, toggleCommand);
}
