// A preview drawn into a dialog's frame through the editor's own view mapping, so that the frame
// shows exactly what the editor would draw.
#include "display/disp_preview.h"

#include <algorithm>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "display/disp_view.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"

// Draws through the editor's own view by lending it out for one call: the black fill comes first,
// then Disp_DrawInFrame overwrites the current mode's view entries and the window's device
// context, runs the callback and puts everything back. The callback therefore has to do all its
// drawing before it returns.
void Disp_PreviewInFrame(Workspace* w, GdiDC* dc, const GdiRect& frame, const Box* world,
                         const std::function<void()>& draw)
{
    if (!w || !w->view || !w->window || !dc)
        return;
    GdiBrush* black = Gdi_CreateSolidBrush(kGdiBlack);
    Gdi_FillRect(dc, &frame, black);
    Gdi_DeleteBrush(black);
    Disp_DrawInFrame(w, dc, frame, world, draw);
}

int Disp_DrawInFrame(Workspace* w, GdiDC* dc, const GdiRect& frame, const Box* world, const std::function<void()>& draw)
{
    if (!w || !w->view || !w->window || !dc)
        return 0;
    if (!world || world->xmax < world->xmin || world->ymax < world->ymin || !draw)
        return 1;
    // The mode is read once, so the values go back into the entries they came from even if the
    // callback changes the mode.
    const int e = w->editorMode;
    WsView* v = w->view;
    DispViewState* vs = Disp_ViewState(w);
    const WsXY centre = v->centre[e], size = v->worldSize[e], screenCentre = v->screenCentre[e],
               screenSize = v->screenSize[e];
    const Box visible = vs ? vs->visible : Box{};
    void* held = w->window->deviceContext;
    // The item's extents grown by an eighth each way, at least one unit, kept in proportion with
    // the frame so that the item is not stretched.
    const int32_t pw = std::max(1, frame.right - frame.left), ph = std::max(1, frame.bottom - frame.top);
    // At least one unit each way keeps a point-like item from giving a zero divisor below. An 800
    // by 400 box in a 300 by 300 frame grows to 900 by 450, and then wh is raised to 900 to match
    // the square frame.
    double ww = std::max(1.0, (double(world->xmax) - world->xmin) * 9 / 8);
    double wh = std::max(1.0, (double(world->ymax) - world->ymin) * 9 / 8);
    if (ww * ph > wh * pw)
        wh = ww * ph / pw;
    else
        ww = wh * pw / ph;
    const WsXY worldCentre{Geom_Narrow((int64_t(world->xmin) + world->xmax) / 2),
                           Geom_Narrow((int64_t(world->ymin) + world->ymax) / 2)};
    v->centre[e] = worldCentre;
    // Stretching one side to the frame's proportions can make it huge, so it is capped before the
    // conversion to an integer.
    v->worldSize[e] = WsXY{Geom_Narrow(int64_t(std::min(ww, 1.4e9))), Geom_Narrow(int64_t(std::min(wh, 1.4e9)))};
    v->screenCentre[e] = WsXY{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    v->screenSize[e] = WsXY{pw, ph};
    // The visible box has to describe the same area as the centre and size just set.
    if (vs)
        vs->visible = Box{Geom_Narrow(worldCentre.x - int64_t(v->worldSize[e].x / 2)),
                          Geom_Narrow(worldCentre.y + int64_t(v->worldSize[e].y / 2)),
                          Geom_Narrow(worldCentre.x + int64_t(v->worldSize[e].x / 2)),
                          Geom_Narrow(worldCentre.y - int64_t(v->worldSize[e].y / 2))};
    w->window->deviceContext = dc;
    draw();
    w->window->deviceContext = held;
    v->centre[e] = centre;
    v->worldSize[e] = size;
    v->screenCentre[e] = screenCentre;
    v->screenSize[e] = screenSize;
    if (vs)
        vs->visible = visible;
    return 1;
}
