// Drawing the job set-up's figures on the design, and the view turned as the station sees it.
#include "aoi/aoi_draw.h"

#include "aoi/aoi_flow.h"
#include "aoi/aoi_frames.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_zones.h"
#include "aoi/internal/aoi_pick_impl.h"
#include "core/app_workspace.h"
#include "dispatch/app_ui.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "display/disp_view.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "picking/cur_cursor.h"

namespace {

constexpr int32_t kMarkPixels = 6; // half the arms of an origin or reference mark
constexpr int kHatchDiagonalCross = 5;
constexpr int32_t kAoiBandBox = 2; // the rubber band's box from the anchor to the cursor

// Drawing in the background colour marks the view to be repainted once the change is made.
int modeOf(Workspace* w, int highlight)
{
    if (!highlight)
        if (AoiFlow* f = w ? WsRecordIfMade<AoiFlow>(w, kWsSlotAoiFlow) : nullptr)
            f->pick.mend = 1;
    return highlight ? kModeHighlight : kModeErase;
}

// The current drawing attribute as a hairline of no aperture; false without one.
bool hairline(Workspace* w, DrawAttr* out)
{
    if (!w || !w->drawAttr)
        return false;
    *out = *w->drawAttr;
    out->aperture = -1;
    out->width = 0;
    return true;
}

void box(Workspace* w, const DrawAttr& attr, const Box& b, int mode)
{
    Disp_DrawBox(w, &attr, b.xmin, b.ymin, b.xmax, b.ymax, mode);
}

// A cross of a few pixels about the point, whatever the zoom.
void mark(Workspace* w, const DrawAttr& attr, GeomPoint p, int mode)
{
    ViewXform xf {};
    Disp_ViewXform(w, &xf);
    if (xf.xScale <= 0.0)
        return;
    const int64_t half = static_cast<int64_t>(kMarkPixels / xf.xScale) + 1;
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
    Disp_DrawRubberSegment(w, attr, clamp(p.x - half), clamp(p.y - half), clamp(p.x + half), clamp(p.y + half), mode);
    Disp_DrawRubberSegment(w, attr, clamp(p.x - half), clamp(p.y + half), clamp(p.x + half), clamp(p.y - half), mode);
}

// The layer after the design layer in the layer list (the first after the last); null when the
// design layer is not in the list.
Layer* alignColourLayer(Workspace* w, const AoiLayerSetup* l)
{
    Layer* layer = l && w->layers ? Layer_Find(w->layers, l->designLayer) : nullptr;
    if (!layer)
        return nullptr;
    return layer->next ? layer->next : w->layers->head;
}

void alignFrame(Workspace* w, const DrawAttr& attr, const AoiShape* s, const AoiLayerSetup* l, int highlight)
{
    const AoiFrame* frame = s->alignColumn && s->alignRow ? AoiShape_FrameAt(s, s->alignColumn, s->alignRow) : nullptr;
    Layer* colour = frame ? alignColourLayer(w, l) : nullptr;
    if (!colour)
        return;
    DrawAttr own = attr;
    own.layer = colour;
    box(w, own, frame->box, kModeErase);
    box(w, own, frame->box, highlight ? kModeDraw : kModeErase);
}

} // namespace

void AoiShape_Draw(Workspace* w, const AoiList<AoiShape>* list, int highlight, int withFrames, const AoiLayerSetup* layer)
{
    DrawAttr attr {};
    if (!list || !hairline(w, &attr))
        return;
    const int mode = modeOf(w, highlight);
    for (const AoiNode<AoiShape>* n = list->head; n; n = n->next) {
        const AoiShape* s = n->data;
        box(w, attr, s->box, mode);
        mark(w, attr, s->origin, mode);
        if (!withFrames)
            continue;
        for (const AoiNode<AoiFrame>* fr = s->frames.head; fr; fr = fr->next)
            box(w, attr, fr->data->box, mode);
        alignFrame(w, attr, s, layer, highlight);
    }
}

void AoiZone_Draw(Workspace* w, const AoiList<AoiExclZone>* list, int highlight)
{
    for (const AoiNode<AoiExclZone>* n = w && list ? list->head : nullptr; n; n = n->next) {
        const Box& b = n->data->box;
        Disp_HatchRect(w, b.xmin, b.ymax, b.xmax, b.ymin, modeOf(w, highlight), kHatchDiagonalCross);
    }
}

void AoiSr_Draw(Workspace* w, const AoiSrSetup* sr, int highlight)
{
    DrawAttr attr {};
    if (!sr || !hairline(w, &attr))
        return;
    const int mode = modeOf(w, highlight);
    for (const AoiNode<AoiSrImage>* n = sr->images.head; n; n = n->next) {
        box(w, attr, AoiSr_ImageBox(sr, sr->master, *n->data), mode);
        mark(w, attr, GeomPoint {n->data->x, n->data->y}, mode);
    }
    box(w, attr, sr->master, highlight ? kModeDraw : mode);
    const Box& m = sr->master;
    const bool degenerate = m.xmin == m.xmax || m.ymin == m.ymax;
    if (!degenerate && sr->masterRef.x >= m.xmin && sr->masterRef.x <= m.xmax && sr->masterRef.y >= m.ymin &&
        sr->masterRef.y <= m.ymax)
        mark(w, attr, sr->masterRef, mode);
}

void AoiPick_DrawWorking(Workspace* w, const AoiList<AoiShape>* list, int on)
{
    AoiFlow* f = AoiFlow_Of(w);
    for (const AoiNode<AoiShape>* n = list ? list->head : nullptr; n; n = n->next)
        AoiZone_Draw(w, &n->data->zones, on);
    AoiShape_Draw(w, list, on, 0, f ? AoiPick_Target(&f->ctx) : nullptr);
}

void AoiPick_ShowPin(Workspace* w, int on)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f || f->pick.pinShown == (on ? 1 : 0))
        return;
    Disp_XorCross(w, f->pick.pin.x, f->pick.pin.y);
    f->pick.pinShown = on ? 1 : 0;
}

void AoiPick_Figures(Workspace* w, AoiFlow* f, int on)
{
    AoiCtx* ctx = &f->ctx;
    switch (f->mode) {
    case 1: AoiShape_Draw(w, &ctx->shapes, on, 1, AoiPick_Target(ctx)); break;
    case 2:
    case 6:
        AoiPick_DrawWorking(w, &ctx->shapes, on);
        if (f->pick.showSr && ctx->job)
            AoiSr_Draw(w, ctx->job->sr, on);
        break;
    case 3: AoiPick_ShowPin(w, on); break;
    case 4:
    case 5: AoiSr_Draw(w, f->pick.sr, on); break;
    default: break;
    }
}

void AoiPick_DrawOverlay(Workspace* w)
{
    AoiFlow* f = w ? WsRecordIfMade<AoiFlow>(w, kWsSlotAoiFlow) : nullptr;
    if (!f || f->idle || f->state != kAoiStateInteractive || f->armed)
        return;
    f->pick.pinShown = 0; // the repaint took the mark away
    AoiPick_Figures(w, f, 1);
}

void AoiPick_RunHidden(AoiPickEventFn run, Workspace* w, int32_t event, int32_t x, int32_t y)
{
    Cur_Hide(w);
    run(w, event, x, y);
    AoiPick_Mend(w);
    Cur_Show(w);
}

void AoiPick_Mend(Workspace* w)
{
    AoiFlow* f = w ? WsRecordIfMade<AoiFlow>(w, kWsSlotAoiFlow) : nullptr;
    if (!f || !f->pick.mend)
        return;
    f->pick.mend = 0;
    AoiView_Repaint(w);
}

void AoiView_Repaint(Workspace* w)
{
    const CursorState* s = Cur_State(w);
    const bool shown = s && s->shown;
    if (shown)
        Cur_Hide(w);
    App_Redraw(w);
    if (shown)
        Cur_Show(w);
}

void AoiPick_ResumeBand(Workspace* w)
{
    const WsCommandState* c = w ? w->command : nullptr;
    if (!c || c->step != 1)
        return;
    const GeomPoint anchor {c->point1.x, c->point1.y};
    Cur_SetRubberBand(w, &anchor, nullptr, kAoiBandBox);
}

bool AoiView_MachineTurn(const AoiLayerSetup* layer, int32_t* degrees, int32_t* backSide)
{
    *degrees = 0;
    *backSide = 0;
    if (!layer || layer->rotation < 0 || layer->rotation > 2 || layer->mirror < 0 || layer->mirror > 2)
        return false;
    // Rotation codes 0 none, 1 -90, 2 +90, for each mirror.
    static const int32_t kTurn[3][3] = {{0, 270, 90}, {180, 90, 270}, {0, 270, 90}};
    *degrees = kTurn[layer->mirror][layer->rotation];
    *backSide = layer->mirror != 0 ? 1 : 0;
    return true;
}

void AoiView_AsMachine(Workspace* w, const AoiLayerSetup* layer)
{
    int32_t degrees = 0, backSide = 0;
    if (AoiView_MachineTurn(layer, &degrees, &backSide))
        Aoi_Services().turnView(w, degrees, backSide);
}

void AoiView_Reset(Workspace* w) { Aoi_Services().turnView(w, 0, 0); }
