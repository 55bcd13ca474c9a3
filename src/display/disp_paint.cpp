// The main window's paint handler: only the damaged part of the window is drawn, the layers
// first, the grid last.
#include "app/core/app_workspace.h"
#include "display/disp_pass.h"
#include "display/disp_view.h"
#include "platform/gdi/gdi_blit.h"

void View_Paint(Workspace* w)
{
    if (!w || !w->window || !w->window->mainWindow || !w->settings)
        return;
    int32_t e = w->editorMode;
    bool asked = w->settings->viewNeedsRepaint != 0;
    if (w->settings->viewRepaint[e] == 1 && !asked)
        return;
    w->settings->viewNeedsRepaint = 0;
    UiWindow* window = w->window->mainWindow;
    UiPaint paint {};
    GdiDC* dc = Gdi_BeginPaint(window, &paint);
    if (!dc)
        return;
    const UiRect& r = paint.rect;
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) {
        Gdi_EndPaint(window, &paint, dc);
        return;
    }
    DispViewState* state = Disp_ViewState();
    state->paintingFinished = 0;
    if (r.right <= r.left || r.bottom <= r.top) {
        View_SetVisibleBox(w);
    } else {
        Box& v = state->visible;
        View_ScreenRectToWorld(w, r.left, r.top, r.right, r.bottom, &v.xmin, &v.ymax, &v.xmax, &v.ymin);
    }
    // The damaged area starts from the window's background, as the window class's brush gives it.
    GdiBrush* background = Gdi_CreateSolidBrush(w->window->background);
    GdiRect area {r.left, r.top, r.right, r.bottom};
    Gdi_FillRect(dc, &area, background);
    Gdi_DeleteBrush(background);
    Disp_DrawLayersOn(w, dc, 0);
    // STAND-IN: the check results, markers, highlighted D-code, rubber band, selection, film box
    // and cursor of the other subsystems are not built yet and are not drawn here.
    if (w->settings->gridVisible[e])
        Disp_DrawGridOn(w, dc, kModeGridHighlight);
    Gdi_EndPaint(window, &paint, dc);
    View_SetVisibleBox(w);
    state->paintingFinished = 1;
}
