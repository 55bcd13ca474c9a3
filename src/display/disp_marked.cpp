// The rubber band of vertex edits: runs of marked vertices of a LINE or polygon ring drawn with
// their fixed neighbours, and the segments whose two ends are marked.
#include <vector>

#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "display/disp_sel.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/vertex.h"

namespace {

constexpr uint8_t kVertexMark = 0x80;
constexpr uint8_t kVertexMoving = 0x08; // a vertex the running edit moves along with the marked ones

bool inRun(const Vertex* v) { return v && (v->flag & (kVertexMark | kVertexMoving)); }
bool marked(const Vertex* v) { return v && (v->flag & kVertexMark); }

int32_t pixelWidth(DrawCtx* ctx, const Item* item, FlashRows* rows)
{
    if (item->width >= 0)
        return Disp_PixelWidth(ctx, item->width);
    const FlashRow* row = rows ? Disp_FindFlashRow(ctx, rows, item->aperture) : nullptr;
    return row ? row->apWidthPx : 1;
}

// Screen point of a vertex; a run vertex goes through the drag transform, a neighbour does not.
GdiPoint screenOf(const DrawCtx* ctx, const Vertex* v, bool dragged, int dragOn)
{
    GeomPoint p {v->x, v->y};
    if (dragged && dragOn) {
        ViewXform xf = *ctx->xf;
        xf.dragOn = 1;
        Disp_DragPoint(&xf, &p);
    }
    GdiPoint s {};
    Disp_WorldToScreen(p.x, p.y, &s, ctx->xf);
    return s;
}

void drawRun(DrawCtx* ctx, const Item* item, const std::vector<GdiPoint>& points, FlashRows* rows)
{
    if (points.size() < 2)
        return;
    Disp_DrawScreenPolyline(ctx, points.data(), static_cast<int32_t>(points.size()), pixelWidth(ctx, item, rows),
                            (item->fill & kFillRoundEnds) != 0);
}

// Walks the vertices in order (wrapping for a ring: the closing vertex repeats the first and is
// left out) and draws each run with the vertex before and the vertex after it.
void drawRuns(DrawCtx* ctx, const Item* item, const SList* list, bool ring, FlashRows* rows)
{
    std::vector<const Vertex*> v;
    for (const Vertex* p = Vtx_First(list); p; p = Vtx_Next(p))
        v.push_back(p);
    if (ring && v.size() > 1 && v.front()->x == v.back()->x && v.front()->y == v.back()->y)
        v.pop_back();
    size_t n = v.size();
    if (n < 2)
        return;
    int dragOn = Disp_SuspendDrag(ctx);
    size_t start = 0;
    if (ring) {
        // Start the walk on a vertex outside any run so no run is split at the list's end.
        while (start < n && inRun(v[start]))
            ++start;
        if (start == n)
            start = 0;
    }
    for (size_t k = 0; k < n && !ctx->breakFlag;) {
        size_t i = (start + k) % n;
        if (!inRun(v[i])) {
            ++k;
            continue;
        }
        std::vector<GdiPoint> points;
        if (ring || i > 0)
            points.push_back(screenOf(ctx, v[(i + n - 1) % n], false, dragOn));
        while (k < n && inRun(v[(start + k) % n])) {
            points.push_back(screenOf(ctx, v[(start + k) % n], true, dragOn));
            ++k;
        }
        size_t after = (start + k) % n;
        if (ring || (start + k) < n)
            points.push_back(screenOf(ctx, v[after], false, dragOn));
        drawRun(ctx, item, points, rows);
    }
    Disp_FlushBatch(ctx->cache, ctx->target);
    Disp_ResumeDrag(ctx, dragOn);
}

void drawMarkedSegments(DrawCtx* ctx, const Item* item, const SList* list, FlashRows* rows)
{
    int dragOn = Disp_SuspendDrag(ctx);
    for (const Vertex* a = Vtx_First(list); a && !ctx->breakFlag; a = Vtx_Next(a)) {
        const Vertex* b = Vtx_Next(a);
        if (b && marked(a) && marked(b))
            drawRun(ctx, item, {screenOf(ctx, a, true, dragOn), screenOf(ctx, b, true, dragOn)}, rows);
    }
    Disp_FlushBatch(ctx->cache, ctx->target);
    Disp_ResumeDrag(ctx, dragOn);
}

} // namespace

void Disp_DrawMarkedLineRuns(DrawCtx* ctx, const Item* item, FlashRows* rows)
{
    if (item && Item_GetKind(item) == kItemLine)
        drawRuns(ctx, item, item->line.vertices, false, rows);
}

void Disp_DrawMarkedPolygonRuns(DrawCtx* ctx, const Item* polygon, const SList* ring, FlashRows* rows)
{
    if (polygon && ring)
        drawRuns(ctx, polygon, ring, true, rows);
}

void Disp_DrawMarkedLineSegments(DrawCtx* ctx, const Item* item, FlashRows* rows)
{
    if (item && Item_GetKind(item) == kItemLine)
        drawMarkedSegments(ctx, item, item->line.vertices, rows);
}

void Disp_DrawMarkedPolygonSegments(DrawCtx* ctx, const Item* polygon, const SList* ring, FlashRows* rows)
{
    if (polygon && ring)
        drawMarkedSegments(ctx, polygon, ring, rows);
}
