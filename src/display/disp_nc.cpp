// NC elements: mill paths as round lines as wide as the tool (arrows along the centre line in
// fill mode 0), drill hits as discs of the tool size, optional stops and operator messages as
// markers sized on screen.
//
// STAND-IN: the tools' temporary display D-codes belong to the NC and aperture modules, which are
// not built yet; the tool's size is drawn directly (a round width for paths, a disc for hits)
// instead of through the flash cache.
#include <algorithm>
#include <cstring>

#include "app/core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "nc/data/nc_data.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"

namespace {

constexpr char kStopText[] = "STOP";
constexpr int32_t kMessagePad = 4;

struct NcRun {
    DrawCtx* ctx;
    DrawAttr attr;
    SList* run;
};

void flushRun(NcRun* r, int arrows)
{
    int32_t n = Vtx_ListCount(r->run);
    if (n >= 2) {
        Disp_DrawLineString(r->ctx, &r->attr, r->run, nullptr, arrows);
    } else if (n == 1 && r->ctx->fillMode != 0) {
        const Vertex* v = Vtx_First(r->run);
        GeomPoint p {v->x, v->y};
        Disp_DragPoint(r->ctx->xf, &p);
        Disp_DrawCircle(r->ctx, p.x, p.y, r->attr.width);
    }
    Vtx_FreeTempList(r->run);
    r->run = Vtx_NewTempList();
}

void addPoint(NcRun* r, GeomPoint p)
{
    if (r->run)
        Vtx_AppendTemp(r->run, p.x, p.y, 1);
}

void drawNcArc(NcRun* r, const NcPoint* point)
{
    GeomPoint start {}, end {}, centre {};
    if (!Nc_GetArcGeometry(point, &start, &end, &centre))
        return;
    const ViewXform* xf = r->ctx->xf;
    Disp_DragPoint(xf, &start);
    Disp_DragPoint(xf, &end);
    Disp_DragPoint(xf, &centre);
    if (xf->dragOn && (xf->dragMirror == 1 || xf->dragMirror == 2))
        std::swap(start, end);
    int32_t radius = Geom_Distance(centre.x, centre.y, start.x, start.y);
    Disp_DrawArc(r->ctx, r->attr.width, centre.x, centre.y, radius, start.x, start.y, end.x, end.y);
}

void drawPath(DrawCtx* ctx, const Layer* layer, const NcElement* e, int32_t size)
{
    NcRun r {ctx, DrawAttr {const_cast<Layer*>(layer), -1, kFillRoundEnds, size}, Vtx_NewTempList()};
    int arrows = ctx->fillMode == 0 ? 1 : 0;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p && !ctx->breakFlag; p = p->next) {
        GeomPoint at = Nc_GetPointPos(p);
        switch (p->kind) {
        case kNcPoint:
        case kNcPlunge:
            addPoint(&r, at);
            break;
        case kNcArc:
        case kNcPlungeArc:
            addPoint(&r, at);
            flushRun(&r, arrows);
            drawNcArc(&r, p);
            break;
        case kNcExtract: {
            const Vertex* last = Vtx_Last(r.run);
            GeomPoint from = last ? Vtx_GetPoint(last) : at;
            flushRun(&r, arrows);
            addPoint(&r, from);
            addPoint(&r, at);
            flushRun(&r, 0);
            break;
        }
        default:
            break;
        }
    }
    flushRun(&r, arrows);
    Vtx_FreeTempList(r.run);
}

void drawHits(DrawCtx* ctx, const NcElement* e, int32_t size)
{
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p && !ctx->breakFlag; p = p->next) {
        if (p->kind != kNcPoint && p->kind != kNcHit && p->kind != kNcLinkedCopy)
            continue;
        GeomPoint at = Nc_GetPointPos(p);
        Disp_DragPoint(ctx->xf, &at);
        if (ctx->cullOn && !Geom_PointInBox(at.x, at.y, ctx->cull))
            continue;
        Disp_DrawCircle(ctx, at.x, at.y, size);
        Disp_CountAndPoll(ctx);
    }
}

bool markerVisible(const DrawCtx* ctx, GeomPoint at)
{
    return (!ctx->cullOn && ctx->mode != 127) || Geom_PointInBox(at.x, at.y, ctx->cull);
}

void drawStop(DrawCtx* ctx, GeomPoint at)
{
    Disp_DragPoint(ctx->xf, &at);
    if (!markerVisible(ctx, at))
        return;
    GdiSize text {};
    Gdi_GetTextExtent(ctx->target, kStopText, std::strlen(kStopText), &text);
    int32_t w = text.cx + kMessagePad;
    GdiPoint c;
    Disp_WorldToScreen(at.x, at.y, &c, ctx->xf);
    int32_t h = w / 2, k = w / 2 - static_cast<int32_t>(w * 0.29289321881346064);
    GdiPoint oct[8] = {{c.x - h, c.y - k}, {c.x - k, c.y - h}, {c.x + k, c.y - h}, {c.x + h, c.y - k},
                       {c.x + h, c.y + k}, {c.x + k, c.y + h}, {c.x - k, c.y + h}, {c.x - h, c.y + k}};
    bool erase = ctx->mode == 6;
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, erase ? kGdiBlack : kGdiWhite);
    GdiBrush* brush = Gdi_CreateSolidBrush(erase ? kGdiBlack : (ctx->mode == 0 ? Gdi_Rgb(255, 0, 0) : kGdiWhite));
    Disp_FlushBatch(ctx->cache, ctx->target);
    GdiPen* oldPen = Gdi_SelectPen(ctx->target, pen);
    GdiBrush* oldBrush = Gdi_SelectBrush(ctx->target, brush);
    Gdi_Polygon(ctx->target, oct, 8);
    if (ctx->mode == 0) {
        GdiColor tc = Gdi_SetTextColor(ctx->target, kGdiWhite), bc = Gdi_SetBkColor(ctx->target, Gdi_Rgb(255, 0, 0));
        Gdi_TextOut(ctx->target, c.x - h + 2, c.y - k - (2 * k - text.cy) / 2, kStopText, std::strlen(kStopText));
        Gdi_SetTextColor(ctx->target, tc);
        Gdi_SetBkColor(ctx->target, bc);
    }
    Gdi_SelectPen(ctx->target, oldPen);
    Gdi_SelectBrush(ctx->target, oldBrush);
    ctx->cache->lastPen = nullptr;
    Gdi_DeletePen(pen);
    Gdi_DeleteBrush(brush);
    Disp_CountAndPoll(ctx);
}

} // namespace

void Disp_DrawNcElementBody(DrawCtx* ctx, const Layer* layer, const NcElement* e, FlashRows*)
{
    if (!e)
        return;
    int32_t size = Nc_GetLayerToolSize(layer, e->tool);
    switch (e->type) {
    case kNcMillPath:
    case 5:
    case 7:
        drawPath(ctx, layer, e, size);
        break;
    case kNcOptionalStop: {
        const NcPoint* first = Nc_GetElementFirstPoint(e);
        if (first)
            drawStop(ctx, Nc_GetPointPos(first));
        break;
    }
    case kNcOperatorMessage:
        // STAND-IN: the message text of an operator-message element has no record field in the NC
        // data yet; nothing is drawn for it.
        break;
    default:
        drawHits(ctx, e, size);
        break;
    }
    Disp_FlushBatch(ctx->cache, ctx->target);
}
