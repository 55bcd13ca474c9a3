// NC elements: mill paths as round lines as wide as the tool (arrows along the centre line in
// fill mode 0), drill hits as flashes of the tool's display aperture through the pass's flash
// cache, optional stops and operator messages as markers sized on screen; single points of an
// element as the piece they stand for. Without flash rows (a caller that keeps none) hits are
// discs of the tool size.
#include <algorithm>

#include "core/app_workspace.h"
#include "dispatch/cmd_services.h"
#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "display/disp_text.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "platform/gdi/gdi_draw.h"

namespace {

struct NcRun {
    DrawCtx* ctx;
    DrawAttr attr;
    SList* run;
    FlashRow* tool; // the tool's flash row; null without rows
};

// A hit of the tool at a dragged world point: through its flash row, else a disc of its size.
void toolHit(DrawCtx* ctx, FlashRow* row, GeomPoint at, int32_t size)
{
    if (row) {
        if (row->index >= 0)
            Disp_DrawFlash(ctx, at.x, at.y, row);
        return;
    }
    if (ctx->cullOn && !Geom_PointInBox(at.x, at.y, ctx->cull))
        return;
    Disp_DrawCircle(ctx, at.x, at.y, size);
    Disp_CountAndPoll(ctx);
}

FlashRow* toolRow(DrawCtx* ctx, FlashRows* rows, const Layer* layer, int32_t tool)
{
    return rows ? Disp_FindNcToolRow(ctx, rows, layer, tool) : nullptr;
}

void flushRun(NcRun* r, int arrows)
{
    int32_t n = Vtx_ListCount(r->run);
    if (n >= 2) {
        Disp_DrawLineString(r->ctx, &r->attr, r->run, nullptr, arrows);
    } else if (n == 1 && r->ctx->fillMode != 0) {
        const Vertex* v = Vtx_First(r->run);
        GeomPoint p {v->x, v->y};
        Disp_DragPoint(r->ctx->xf, &p);
        toolHit(r->ctx, r->tool, p, r->attr.width);
    }
    Vtx_FreeTempList(r->run);
    r->run = Vtx_NewTempList();
}

void addPoint(NcRun* r, GeomPoint p)
{
    if (r->run)
        Vtx_AppendTemp(r->run, p.x, p.y, 1);
}

// Arrows on arcs: in the NC editor with mill annotation on, in fill mode 0, for a tool above 6
// pixels not drawn in the highlight colour, on an arc of at least 6 pixels' radius.
bool arcArrowWanted(const DrawCtx* ctx, int32_t width, int32_t radius)
{
    const Workspace* w = ctx->w;
    if (!ctx->ncEditor || !w || !w->settings || !w->settings->millPathDirShown || ctx->fillMode != 0)
        return false;
    if (w->window && ctx->drawPen == w->window->foreground)
        return false;
    return Disp_ScaleLenClip(width, ctx->xf->yScale, ctx->xf) > 6 &&
           Disp_ScaleLenClip(radius, ctx->xf->yScale, ctx->xf) >= 6;
}

// The arrow head where the tool leaves the arc (the next point that is not a TAB), along the
// tangent: from the centre turned about that point by a quarter turn against the motion.
void arcArrow(DrawCtx* ctx, const NcPoint* point, GeomPoint centre, int32_t width)
{
    const NcPoint* next = Nc_GetNextNonTabPoint(point);
    if (!next)
        return;
    GeomPoint end = Nc_GetPointPos(next);
    Disp_DragPoint(ctx->xf, &end);
    double angle = point->clockwise ? 270.0 : 90.0;
    GeomPoint from = centre;
    XfPoint_TransformPoint(0, 0, end.x, end.y, angle, 0, &from);
    GdiPoint pts[2];
    Disp_WorldToScreen(from.x, from.y, &pts[0], ctx->xf);
    Disp_WorldToScreen(end.x, end.y, &pts[1], ctx->xf);
    Disp_DrawDirectionArrows(ctx, pts, 2, Disp_ScaleLenMin3(width, ctx->xf->yScale, ctx->xf));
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
    if (arcArrowWanted(r->ctx, r->attr.width, radius))
        arcArrow(r->ctx, point, centre, r->attr.width);
}

void drawPath(DrawCtx* ctx, const Layer* layer, const NcElement* e, int32_t size, FlashRow* tool)
{
    NcRun r {ctx, DrawAttr {const_cast<Layer*>(layer), -1, kFillRoundEnds, size}, Vtx_NewTempList(), tool};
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

// The path again as a one-pixel centre line with direction arrows in the contrast colour, over
// the wide path, and its plunge marks.
void drawCentreLine(DrawCtx* ctx, const Layer* layer, const NcElement* e, int32_t size, FlashRow* tool)
{
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, Disp_ContrastColor(ctx->w, ctx));
    GdiPen* old = Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    int32_t fillMode = ctx->fillMode;
    ctx->fillMode = 0;
    drawPath(ctx, layer, e, size, tool);
    Disp_FlushBatch(ctx->cache, ctx->target);
    ctx->fillMode = fillMode;
    Disp_SelectPenCached(ctx->cache, ctx->target, old);
    Gdi_DeletePen(pen);
    Disp_DrawNcPlungeMarks(ctx, e, size);
}

// Where a stop or a message stands: its point, or the position its record keeps.
GeomPoint markPosition(const NcElement* e)
{
    if (const NcPoint* first = Nc_GetElementFirstPoint(e))
        return Nc_GetPointPos(first);
    return GeomPoint {e->values.body[0], e->values.body[1]};
}

// One hit of the tool at the point's position (a linked point takes its link's).
void hitAt(DrawCtx* ctx, const NcPoint* p, int32_t size, FlashRow* tool)
{
    GeomPoint at = Nc_GetPointPos(p);
    Disp_DragPoint(ctx->xf, &at);
    toolHit(ctx, tool, at, size);
}

// The hits with a brush of the flash brush colour (bitmaps are blitted with it).
void drawHits(DrawCtx* ctx, const NcElement* e, int32_t size, FlashRow* tool)
{
    Disp_MakeFlashBrush(ctx->flashBrush, ctx);
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p && !ctx->breakFlag; p = p->next) {
        if (p->kind == kNcPoint || p->kind == kNcHit || p->kind == kNcLinkedCopy)
            hitAt(ctx, p, size, tool);
    }
    Disp_FreeFlashBrush(ctx);
}

// A drilled slot (G85): the tool's hole swept from the slot's start to its end.
void drawSlot(DrawCtx* ctx, const Layer* layer, const NcElement* e, int32_t width, FlashRow* tool)
{
    NcRun r {ctx, DrawAttr {const_cast<Layer*>(layer), -1, kFillRoundEnds, width}, Vtx_NewTempList(), tool};
    addPoint(&r, GeomPoint {e->values.body[0], e->values.body[1]});
    addPoint(&r, GeomPoint {e->values.body[2], e->values.body[3]});
    // A hole of the drill: in the colours of the hits, which a stroke takes from the draw colours.
    const GdiColor pen = ctx->drawPen, brush = ctx->drawBrush;
    ctx->drawPen = ctx->flashPen;
    ctx->drawBrush = ctx->flashBrush;
    flushRun(&r, 0);
    Disp_FlushBatch(ctx->cache, ctx->target);
    ctx->drawPen = pen;
    ctx->drawBrush = brush;
    Vtx_FreeTempList(r.run);
}

// The element is shown when the layer's draws are (or the switches are not obeyed) and it belongs
// to the data the view shows: the panel's in the Panel editor and in panel NC, else the board's.
bool elementShown(const DrawCtx* ctx, const Layer* layer, const NcElement* e)
{
    if (ctx->obeyLayerSwitches && !Layer_GetDrawsShown(layer))
        return false;
    Workspace* w = ctx->w;
    bool panelNc = w && (w->editorMode == kEditorPanel || Nc_IsPanelNcMode(w));
    return (e->panel != 0) == panelNc;
}

} // namespace

void Disp_DrawNcElementBody(DrawCtx* ctx, const Layer* layer, const NcElement* e, FlashRows* rows)
{
    if (!e)
        return;
    int32_t size = Nc_GetLayerToolSize(layer, e->tool);
    FlashRow* tool = toolRow(ctx, rows, layer, e->tool);
    // Paths and marks take the width of the tool's display aperture; the annotation tests and the
    // drill carets its size.
    int32_t width = tool && tool->index >= 0 ? tool->apWidth : size;
    switch (e->type) {
    case kNcMillPath:
    case 5:
    case 7:
        drawPath(ctx, layer, e, width, tool);
        Disp_FlushBatch(ctx->cache, ctx->target);
        if (Disp_NcShowMillWidth(ctx, size))
            drawCentreLine(ctx, layer, e, width, tool);
        else if (Disp_NcColorVisible(ctx))
            Disp_DrawNcEndCircles(ctx, e, width);
        // Only the nominal path is kept, so the nominal-path view is always the one shown.
        Disp_DrawNcTabMarks(ctx, e, width);
        if (!ctx->obeyLayerSwitches || Layer_GetFlashesShown(layer))
            Disp_DrawNcTabsAndPlunges(ctx, layer, e, rows);
        break;
    case kNcUnplatedDrill:
        drawHits(ctx, e, size, tool);
        Disp_FlushBatch(ctx->cache, ctx->target);
        if (Disp_NcShowDrillSize(ctx, size))
            Disp_DrawDrillSizeMarks(ctx, e, size);
        break;
    case kNcDrillSlot:
        drawSlot(ctx, layer, e, width, tool);
        break;
    case kNcOptionalStop: {
        GeomPoint at = markPosition(e);
        Disp_DrawNcStop(ctx->w, at.x, at.y, ctx);
        break;
    }
    case kNcOperatorMessage: {
        GeomPoint at = markPosition(e);
        Disp_DrawNcMessage(ctx->w, at.x, at.y, e->text ? e->text : "", ctx);
        break;
    }
    default:
        drawHits(ctx, e, size, tool);
        break;
    }
    Disp_FlushBatch(ctx->cache, ctx->target);
}

void Disp_DrawNcPoint(DrawCtx* ctx, const Layer* layer, const NcElement* e, const NcPoint* point, FlashRows* rows)
{
    if (!layer || !e || !point || !elementShown(ctx, layer, e))
        return;
    int32_t size = Nc_GetLayerToolSize(layer, e->tool);
    switch (point->kind) {
    case kNcArc:
    case kNcPlungeArc: {
        Disp_UseDrawColor(ctx->w, layer, ctx);
        NcRun r {ctx, DrawAttr {const_cast<Layer*>(layer), -1, kFillRoundEnds, size}, nullptr, nullptr};
        drawNcArc(&r, point);
        break;
    }
    case kNcTab: {
        // The square the tab's definition needs at the point, in the path's colour.
        Box box;
        Nc_GetPointExtents(&box, ctx->w, point, e, size);
        Disp_UseDrawColor(ctx->w, layer, ctx);
        Disp_DrawWorldBoxOutline(ctx, box);
        break;
    }
    case kNcSymbolDrill:
        break;
    default: {
        // Pair and copy points take the position of the point they link to; a tab copy is shown
        // with its own element's tool. Drilled points carry their drill-size caret when it is
        // annotated: pairs and tab copies always, other points of unplated drill paths.
        Disp_UseFlashColor(ctx->w, layer, ctx);
        hitAt(ctx, point, size, toolRow(ctx, rows, layer, e->tool));
        uint8_t k = point->kind;
        bool caret = k == kNcPairA || k == kNcPairB || k == kNcTabCopy;
        caret = caret || (k != kNcPlunge && e->type == kNcUnplatedDrill);
        if (caret && Disp_NcShowDrillSize(ctx, size)) {
            Disp_FlushBatch(ctx->cache, ctx->target);
            GeomPoint at = Nc_GetPointPos(point);
            Disp_DragPoint(ctx->xf, &at);
            Disp_DrawCaret(ctx, at, size);
        }
        break;
    }
    }
    Disp_FlushBatch(ctx->cache, ctx->target);
}

void Disp_DrawNcTabsAndPlunges(DrawCtx* ctx, const Layer* layer, const NcElement* e, FlashRows* rows)
{
    bool pilots = e->values.pilot != 0 && elementShown(ctx, layer, e);
    // The hits take the tool colour; the caller's pen, brush and colours come back afterwards.
    GdiPen* pen = Gdi_GetCurrentPen(ctx->target);
    GdiBrush* brush = Gdi_GetCurrentBrush(ctx->target);
    GdiColor colours[4] = {ctx->flashPen, ctx->flashBrush, ctx->drawPen, ctx->drawBrush};
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p && !ctx->breakFlag; p = p->next) {
        if (p->kind == kNcTabCopy) {
            Disp_DrawNcPoint(ctx, layer, e, p, rows);
        } else if (pilots && (p->kind == kNcPlunge || p->kind == kNcPlungeArc)) {
            // The pilot hole drilled where the tool plunges, with the pilot tool.
            Disp_UseFlashColor(ctx->w, layer, ctx);
            hitAt(ctx, p, Nc_GetLayerToolSize(layer, e->values.pilotTool),
                  toolRow(ctx, rows, layer, e->values.pilotTool));
            Disp_FlushBatch(ctx->cache, ctx->target);
        }
    }
    Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    Gdi_SelectBrush(ctx->target, brush);
    ctx->flashPen = colours[0];
    ctx->flashBrush = colours[1];
    ctx->drawPen = colours[2];
    ctx->drawBrush = colours[3];
}

int Disp_NcElementClass(int32_t type)
{
    if (type == kNcMillPath || type == 5 || type == 7)
        return kNcClassPaths;
    if (type == kNcOptionalStop || type == kNcOperatorMessage)
        return kNcClassMarks;
    return kNcClassHits;
}

void Disp_DrawPartNcData(DrawCtx* ctx, const PlacedComp* c, int cls, const Layer* ncLayer, FlashRows* rows)
{
    Workspace* w = ctx->w;
    const PartDef* part = c ? c->part : nullptr;
    if (!w || !part || !part->type || !ncLayer || !w->settings || !w->settings->viewMergedPcb[w->editorMode & 7])
        return;
    const PartNcEntry* entry = NcEd_FindLayerEntry(Part_NcPaths(part), ncLayer);
    if (!entry || !Nc_ListHasData(entry->elements))
        return;
    // The part's elements drawn where the component puts them, through its placement (turned and
    // mirrored with it), with the tools of the layer they are drawn on.
    Placement p {};
    Disp_ComponentPlacement(c, &p);
    PlacedView saved {};
    Disp_BeginPlaced(ctx, &p, &saved);
    for (const NcElement* e = Nc_FirstElement(entry->elements); e && !ctx->breakFlag; e = e->next) {
        if (Disp_NcElementClass(e->type) == cls)
            Disp_DrawNcElementBody(ctx, ncLayer, e, rows);
    }
    Disp_EndPlaced(ctx, &saved);
}
