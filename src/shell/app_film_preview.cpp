// ZedeZivi's preview of a film on the main window: the view taken to the film while the
// confirmation is asked, and the arrangement drawn over the cleared film in the highlight mode.
#include <algorithm>

#include "shell/app_view.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dispatch/app_ui.h"
#include "display/disp_draw.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "display/disp_view.h"
#include "gerber/gbr_zedezivi.h"
#include "library/text_layout.h"
#include "model/item.h"
#include "model/layer.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"

namespace {

// A preview passed in has the editor's centre, world size and film box saved in the shell record,
// the view moved to the film, and boxes and layer labels drawn in highlight mode. A null preview
// puts the saved values back and redraws. The preview is drawn after a full redraw, in the order
// clear, film outline, cells, labels, so that each step lies over the one before. The record's
// shown flag tells the restoring half whether there is anything to undo.
constexpr int32_t kFilmFill = 129;
constexpr int kLabelSize = 64;

// The film's area of the window back to the window's background, so the boxes drawn next stand
// alone on it.
void clearFilmArea(Workspace* w, int32_t filmX, int32_t filmY)
{
    GdiDC* dc = w->window ? static_cast<GdiDC*>(w->window->deviceContext) : nullptr;
    if (!dc)
        return;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    View_WorldRectToScreen(w, 0, filmY, filmX, 0, &x1, &y1, &x2, &y2);
    // The corners can come back in either order on the screen, so they are sorted. A rectangle
    // fill leaves out its right and bottom edges, hence the added 1: corners at 10 and 50 give 10
    // to 51, and pixel 50 is still filled.
    GdiRect r {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    GdiBrush* brush = Gdi_CreateSolidBrush(w->window->background);
    Gdi_FillRect(dc, &r, brush);
    Gdi_DeleteBrush(brush);
}

void drawLabels(Workspace* w, const ZzPreview& preview, const DrawAttr& attr)
{
    TextStyle style = w->settings->textStyle;
    // The style is a copy; its links are cut so that it does not point into the list the original
    // belongs to.
    style.prev = style.next = nullptr;
    style.height = preview.labelHeight;
    Disp_InPass(w, kModeHighlight, [&](DrawCtx* ctx, FlashRows* rows) {
        for (const ZzPreviewCell& cell : preview.cells) {
            const Layer* layer = Layer_Find(w->layers, cell.layer);
            // A cell whose layer is not found keeps its box and goes without a label.
            if (!layer)
                continue;
            char label[kLabelSize] = "";
            Layer_FormatLabel(layer, label, sizeof label);
            const GeomPoint at = cell.label;
            SList* strokes =
                TextLayout_ToStrokes(w, &attr, label, &style, at.x, at.y, at.x, at.y, nullptr, nullptr, kTextAdvance);
            for (const Item* stroke = Item_First(strokes); stroke; stroke = stroke->next)
                Disp_DrawItem(ctx, stroke, rows);
            TextLayout_FreeStrokes(w, strokes);
        }
    });
}

void restoreView(Workspace* w)
{
    app_shell::FilmPreview& saved = app_shell::Of(w).filmPreview;
    if (!saved.shown)
        return;
    // Cleared at once, so a second null preview in a row does nothing.
    saved.shown = false;
    std::copy(saved.filmBox, saved.filmBox + 4, w->settings->filmBox);
    // Put back as it was rather than fitted again, so the view is exactly the one left.
    w->view->centre[saved.editor] = saved.centre;
    w->view->worldSize[saved.editor] = saved.worldSize;
    Disp_ReleaseFlashBitmaps(w);
    ViewCmd_SuspendGraphicsOff(w);
    App_Redraw(w);
    ViewCmd_ResumeGraphicsOff(w);
}

} // namespace

void App_ShowFilmPreview(Workspace* w, const ZzPreview* preview)
{
    if (!w || !w->settings || !w->view || !w->drawAttr)
        return;
    if (!preview) {
        restoreView(w);
        return;
    }
    app_shell::FilmPreview& saved = app_shell::Of(w).filmPreview;
    // The editor is remembered with the values, so the restore writes to the slot they came from
    // even if another editor is current by then.
    saved.editor = app_view::Editor(w);
    saved.centre = w->view->centre[saved.editor];
    saved.worldSize = w->view->worldSize[saved.editor];
    std::copy(w->settings->filmBox, w->settings->filmBox + 4, saved.filmBox);
    saved.shown = true;
    const int32_t dx = preview->filmX, dy = preview->filmY;
    int32_t* frame = w->settings->filmBox;
    // The order is left, top, right, bottom, with the film's lower left corner at the origin.
    frame[0] = 0;
    frame[1] = dy;
    frame[2] = dx;
    frame[3] = 0;

    ViewCmd_SuspendGraphicsOff(w);
    View_SetWorldSize(w, dx, dy, app_view::Editor(w));
    View_SetCentre(w, dx / 2, dy / 2);
    App_Redraw(w);
    // This must follow the redraw, which would otherwise paint the design back over the cleared
    // area.
    clearFilmArea(w, dx, dy);
    // Changed on a copy, so the workspace's own drawing attributes stay as they are.
    DrawAttr attr = *w->drawAttr;
    attr.aperture = -1;
    attr.fill = kFilmFill;
    Disp_DrawBox(w, &attr, 0, 0, dx, dy, kModeHighlight);
    for (const ZzPreviewCell& cell : preview->cells)
        Disp_DrawBox(w, &attr, cell.box.xmin, cell.box.ymin, cell.box.xmax, cell.box.ymax, kModeHighlight);
    drawLabels(w, *preview, attr);
    ViewCmd_ResumeGraphicsOff(w);
}
