// Line strings: screen polylines (batched or with a width pen), wide segment bodies, round
// joints, direction arrows and lines drawn with rectangular apertures.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr double kInvSqrt2 = 0.70710678118654752;
constexpr double kSqrt2 = 1.41421356237309505;
constexpr int kEndSquare = 2;
constexpr int32_t kArrowMax = 8;

int32_t roundAway(double v) { return Geom_Round(v); }

Box grownBox(Box b, int32_t by, const ViewXform* xf)
{
    return Box {Disp_AddClip(b.xmin, -by, xf), Disp_AddClip(b.ymax, by, xf), Disp_AddClip(b.xmax, by, xf),
                Disp_AddClip(b.ymin, -by, xf)};
}

// Offset across a segment (screen vector d) whose full length is the width.
GdiPoint acrossOffset(int64_t dx, int64_t dy, int32_t width, int endType)
{
    if (std::llabs(dx) == std::llabs(dy)) {
        double k = width * (endType == kEndSquare ? kSqrt2 : kInvSqrt2);
        int32_t c = roundAway(k);
        return GdiPoint {dy > 0 ? c : -c, dx > 0 ? -c : c};
    }
    double len = std::sqrt(double(dx) * dx + double(dy) * dy);
    return GdiPoint {roundAway(dy * width / len), roundAway(-dx * width / len)};
}

void fillQuad(DrawCtx* ctx, GdiPoint a, GdiPoint b, GdiPoint off)
{
    GdiPoint half {off.x / 2, off.y / 2};
    GdiPoint rest {off.x - half.x, off.y - half.y};
    GdiPoint quad[4] = {{Disp_AddClip(a.x, half.x, ctx->xf), Disp_AddClip(a.y, half.y, ctx->xf)},
                        {Disp_AddClip(b.x, half.x, ctx->xf), Disp_AddClip(b.y, half.y, ctx->xf)},
                        {Disp_AddClip(b.x, -rest.x, ctx->xf), Disp_AddClip(b.y, -rest.y, ctx->xf)},
                        {Disp_AddClip(a.x, -rest.x, ctx->xf), Disp_AddClip(a.y, -rest.y, ctx->xf)}};
    Disp_FlushBatch(ctx->cache, ctx->target);
    Gdi_Polygon(ctx->target, quad, 4);
}

bool segmentNearScreen(const DrawCtx* ctx, GdiPoint a, GdiPoint b, int32_t width)
{
    Box grown = grownBox(ctx->screenBox, width, ctx->xf);
    Box seg {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
    return seg.xmax >= grown.xmin && seg.xmin <= grown.xmax && seg.ymax >= grown.ymin && seg.ymin <= grown.ymax;
}

// World points far beyond the cull box are clamped onto the box grown by the width and by this
// many pixels: screen coordinates stay well inside the graphics layer's range, what a pen draws
// along the clamped part stays far off the screen, and a segment is cut only when it runs that far
// out (a cut moves its pixels on the screen by rounding, so tiles of one picture would not join).
constexpr double kClampMarginPixels = 65536.0;

int32_t clampMargin(const DrawCtx* ctx, int32_t width)
{
    double scale = std::min(std::fabs(ctx->xf->xScale), std::fabs(ctx->xf->yScale));
    double pixels = scale > 0.0 ? std::ceil(kClampMarginPixels / scale) : double(INT32_MAX);
    return static_cast<int32_t>(std::min<double>(double(std::max(width, 0)) + pixels, INT32_MAX / 4));
}

// Screen points of a world path moved by (dx, dy), after the first `at` points of the buffer;
// while culling, clamped to the grown cull box first (Disp_ClampPathToBox), a ring with its
// closing segment. -1 when nothing of it reaches the box.
int32_t pathToScreen(DrawCtx* ctx, const SList* vertices, int32_t width, int32_t dx, int32_t dy, int32_t at, bool ring)
{
    std::vector<GeomPoint> clamped;
    bool clamp = ctx->cullOn && ctx->listClip;
    if (clamp) {
        Box box = grownBox(ctx->cull, clampMargin(ctx, width), ctx->xf);
        if (!Disp_ClampPathToBox(vertices, dx, dy, box, ring, &clamped))
            return -1;
    }
    int32_t total = clamp ? static_cast<int32_t>(clamped.size()) : std::max(Vtx_ListCount(vertices), 0);
    if (!Disp_GrowPointBuffer(ctx->cache, at + total))
        return 0;
    GdiPoint* out = ctx->cache->points + at;
    int32_t n = 0;
    auto add = [&](GeomPoint p) {
        Disp_DragPoint(ctx->xf, &p);
        GdiPoint s;
        Disp_WorldToScreen(p.x, p.y, &s, ctx->xf);
        if (n < 2 || s.x != out[n - 1].x || s.y != out[n - 1].y)
            out[n++] = s;
    };
    if (clamp) {
        for (const GeomPoint& p : clamped)
            add(p);
        return n;
    }
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        add(GeomPoint {Geom_Narrow(int64_t {v->x} + dx), Geom_Narrow(int64_t {v->y} + dy)});
    return n;
}

} // namespace

void Disp_SplitWidth(int32_t width, int32_t* first, int32_t* second)
{
    *first = width / 2;
    *second = (width % 2 == 0) ? width / 2 - 1 : width / 2;
    if (*first == 1)
        *second = 1;
}

int32_t Disp_PixelWidth(const DrawCtx* ctx, int32_t worldWidth)
{
    return Disp_ScaleLenMin3(worldWidth, ctx->xf->yScale, ctx->xf);
}

void Disp_MoveToPacked(DrawCtx* ctx, int32_t x, int32_t y) { Gdi_MoveTo(ctx->target, x, y, nullptr); }

int32_t Disp_ListToScreen(DrawCtx* ctx, const SList* vertices, int32_t width, int32_t dx, int32_t dy)
{
    return Disp_ListToScreenAt(ctx, vertices, width, dx, dy, 0);
}

int32_t Disp_ListToScreenAt(DrawCtx* ctx, const SList* vertices, int32_t width, int32_t dx, int32_t dy, int32_t at)
{
    return pathToScreen(ctx, vertices, width, dx, dy, at, false);
}

int32_t Disp_RingToScreenAt(DrawCtx* ctx, const SList* ring, int32_t width, int32_t dx, int32_t dy, int32_t at)
{
    return pathToScreen(ctx, ring, width, dx, dy, at, true);
}

int Disp_DrawScreenPolylineWide(DrawCtx* ctx, const GdiPoint* points, int32_t n, int32_t width, int round)
{
    if (width <= 2 || ctx->fillMode == 0) {
        Disp_BatchPolyline(ctx->cache, ctx->target, points, n);
        return 1;
    }
    if (ctx->fillMode == 1 && round) {
        GdiPen* pen = Disp_WidthPen(ctx->cache, width, ctx->drawPen);
        if (!pen) {
            Disp_BatchPolyline(ctx->cache, ctx->target, points, n);
            return 1;
        }
        GdiPen* previous = Disp_SelectPenCached(ctx->cache, ctx->target, pen);
        Disp_BatchPolyline(ctx->cache, ctx->target, points, n);
        Disp_SelectPenCached(ctx->cache, ctx->target, previous);
        return 1;
    }
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (!ctx->cullOn || segmentNearScreen(ctx, points[i], points[i + 1], width))
            Disp_DrawScreenSegment(ctx, points[i], points[i + 1], width, kEndTypePlain);
    }
    return ctx->fillMode == 2 ? 0 : round;
}

int Disp_DrawScreenPolyline(DrawCtx* ctx, const GdiPoint* points, int32_t n, int32_t width, int round)
{
    int result = Disp_DrawScreenPolylineWide(ctx, points, n, width == 2 ? 3 : width, round);
    Disp_CountAndPoll(ctx);
    return result;
}

void Disp_DrawScreenSegment(DrawCtx* ctx, GdiPoint a, GdiPoint b, int32_t width, int endType)
{
    // The screen box keeps the larger (lower) y in its ymax field, as a world box does.
    Box clipBox = grownBox(ctx->screenBox, width, ctx->xf);
    GeomPoint ca, cb;
    if (!Geom_ClipSegmentToBox(a.x, a.y, b.x, b.y, clipBox, &ca, &cb))
        return;
    a = GdiPoint {ca.x, ca.y};
    b = GdiPoint {cb.x, cb.y};
    int32_t first = 0, second = 0;
    Disp_SplitWidth(width, &first, &second);
    Disp_FlushBatch(ctx->cache, ctx->target);
    if (a.y == b.y || a.x == b.x) {
        if (width <= 1) {
            // A one-pixel line leaves its last point out; one step further draws it.
            GdiPoint line[2] = {a, {b.x + (b.x > a.x) - (b.x < a.x), b.y + (b.y > a.y) - (b.y < a.y)}};
            if (a.x == b.x && a.y == b.y)
                line[1].x = a.x + 1;
            Gdi_Polyline(ctx->target, line, 2);
        } else if (a.y == b.y) {
            Gdi_Rectangle(ctx->target, std::min(a.x, b.x), a.y - first, std::max(a.x, b.x) + 1, a.y + second + 1);
        } else {
            Gdi_Rectangle(ctx->target, a.x - first, std::min(a.y, b.y), a.x + second + 1, std::max(a.y, b.y) + 1);
        }
    } else {
        fillQuad(ctx, a, b, acrossOffset(int64_t {b.x} - a.x, int64_t {b.y} - a.y, width, endType));
    }
    ctx->drawn = 1;
}

void Disp_DrawSegmentBody(DrawCtx* ctx, GeomPoint a, GeomPoint b, int32_t worldWidth, int endType)
{
    GdiPoint sa, sb;
    Disp_WorldToScreen(a.x, a.y, &sa, ctx->xf);
    Disp_WorldToScreen(b.x, b.y, &sb, ctx->xf);
    Disp_DrawScreenSegment(ctx, sa, sb, Disp_PixelWidth(ctx, worldWidth), endType);
}

void Disp_DrawRoundJoint(DrawCtx* ctx, int32_t x, int32_t y, int32_t diameter)
{
    if (ctx->cullOn && !Geom_PointInBox(x, y, ctx->cull))
        return;
    Disp_DrawCircle(ctx, x, y, diameter);
    Disp_CountAndPoll(ctx);
}

void Disp_DrawDirectionArrows(DrawCtx* ctx, const GdiPoint* points, int32_t n, int32_t width)
{
    int32_t size = std::min(width / 2, kArrowMax);
    if (size < 3)
        return;
    for (int32_t i = 0; i + 1 < n; ++i) {
        double dx = double(points[i + 1].x) - points[i].x, dy = double(points[i + 1].y) - points[i].y;
        double len = std::sqrt(dx * dx + dy * dy);
        if (len == 0.0)
            continue;
        double ux = dx / len, uy = dy / len;
        GdiPoint tip = points[i + 1];
        auto at = [&](double along, double across) {
            return GdiPoint {Disp_AddClip(tip.x, roundAway(along * ux - across * uy), ctx->xf),
                             Disp_AddClip(tip.y, roundAway(along * uy + across * ux), ctx->xf)};
        };
        GdiPoint head[3] = {at(-size, -size / 2.0), tip, at(-size, size / 2.0)};
        Disp_BatchPolyline(ctx->cache, ctx->target, head, 3);
    }
}
