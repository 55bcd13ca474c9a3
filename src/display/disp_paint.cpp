// The main window's paint handler: only the damaged part of the window is drawn, the layers
// first, then markers, the highlighted D-code, the selection, the film box, the check markers and
// the grid; the XOR alignment markers after painting.
#include "apertures/dcode_number.h"
#include "core/app_workspace.h"
#include "display/disp_editor.h"
#include "display/disp_entries.h"
#include "display/disp_fixture.h"
#include "display/disp_paint.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "display/disp_sel.h"
#include "display/disp_services.h"
#include "display/disp_view.h"
#include "model/draw_attr.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "platform/gdi/gdi_blit.h"

namespace {

constexpr int32_t kCmdFindStepImage = 573;
constexpr uint8_t kFilmBoxFill = 129;


// The running command's rubber-band line and, in the CAM editor, the component it has put down.
void commandOverlays(Workspace* w)
{
    if (const SList* line = Disp_Services().runningLine(w))
        Disp_DrawLineWithAttr(w, line, w->drawAttr, kModeDraw);
    if (w->editorMode == kEditorCam)
        if (const PlacedComp* c = Disp_Services().placedComponent(w))
            Disp_DrawComponentEntry(w, c, kModeHighlight);
}

// Everything drawn over the layers, in its order; `broken` leaves out the highlights.
void paintOverlays(Workspace* w, int broken)
{
    int32_t e = w->editorMode;
    Disp_Services().checkResults(w);
    Disp_DrawEditorMarkers(w, kModeDraw);
    bool dataEditor = e == kEditorCam || e == kEditorFlyingProbe || e == kEditorBedOfNails || e == kEditorNc ||
                      e == kEditorPanel || e == kEditorSymbol;
    if (dataEditor && !broken && Disp_Services().highlightCurrent(w))
        Disp_DrawCurrentHighlight(w, kModeHighlight);
    commandOverlays(w);
    Disp_Services().viewOverlays(w);
    if (!broken)
        Disp_DrawSelList(w, w->view ? w->view->selections[e & 7] : nullptr, kModeHighlight);
    View_DrawFilmBox(w);
}

} // namespace

void Disp_DrawCurrentHighlight(Workspace* w, int mode)
{
    if (!w)
        return;
    int32_t e = w->editorMode;
    if (e == kEditorNc) {
        const NcState* nc = Nc_State(w);
        if (nc && nc->currentTable && nc->currentTool != 0)
            Disp_DrawNcTool(w, nc->currentTable, nc->currentTool, mode);
    } else if (e == kEditorPanel && w->command && w->command->commandId == kCmdFindStepImage) {
        // The step image the search stands on.
        for (const PanelImage* i = Pnl_GetFirstImage(Pnl_Of(w)); i; i = i->next) {
            if (i->id == w->settings->stepImageId) {
                Disp_DrawPanelItem(w, i, mode);
                break;
            }
        }
    } else {
        Disp_DrawDcodeFlashes(w, Dcode_Current(w), mode);
    }
}

void View_DrawFilmBox(Workspace* w)
{
    if (!w || !w->settings || !w->drawAttr || !w->settings->viewFilmBox[w->editorMode & 7])
        return;
    DrawAttr attr = *w->drawAttr;
    attr.aperture = -1;
    attr.fill = kFilmBoxFill;
    attr.width = 0;
    const int32_t* f = w->settings->filmBox;
    Disp_DrawBox(w, &attr, f[0], f[1], f[2], f[3], kModeHighlight);
}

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
    DispViewState* state = Disp_ViewState(w);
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
    // The editor's data and the overlays draw on the workspace's window DC: the paint DC stands
    // in for it, so they are clipped to the damaged area too.
    void* windowDc = w->window->deviceContext;
    w->window->deviceContext = dc;
    int broken = Disp_DrawEditorData(w);
    paintOverlays(w, broken);
    if (w->settings->gridVisible[e])
        Disp_DrawGridOn(w, dc, kModeGridHighlight);
    w->window->deviceContext = windowDc;
    Gdi_EndPaint(window, &paint, dc);
    Disp_XorEditorMarkers(w);
    View_SetVisibleBox(w);
    state->paintingFinished = 1;
}
