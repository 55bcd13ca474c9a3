// The NC editor's annotations of NC elements, in a colour that contrasts with the tool colour:
// end circles, plunge marks and tab marks of mill paths, and drill-size carets of unplated drill
// hits.
//
// r   the tool's width in pixels (Disp_ScaleLenMin3); marks are culled against the cull box grown
//     by the tool's width (no culling: every point).
#include <algorithm>
#include <cmath>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "model/geom_box.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Draws marks over NC elements by walking their points, moving each to its dragged view position,
// dropping those outside the grown cull box and drawing the rest in screen pixels. A scoped
// MarkPen holds the pen and brush for each group of marks. Lines are only queued in the batch
// while circles go straight to the target, so the batch has to be flushed before a pen change and
// before a circle that must lie on top. The small tests on editor, settings and pixel size let
// callers decide which marks an element gets.
constexpr double kCaretTurn = 25.0; // degrees the caret's foot is turned about the hit

// A one-pixel pen of the colour and a brush (solid of the same colour or null), put back and
// deleted by the destructor.
class MarkPen {
public:
    MarkPen(DrawCtx* ctx, GdiColor color, bool filled, int32_t width = 1) : MarkPen(ctx, color, filled, width, color) {}
    MarkPen(DrawCtx* ctx, GdiColor color, bool filled, int32_t width, GdiColor brushColor) : ctx_(ctx)
    {
        // Lines queued earlier belong to the old pen and must be drawn before it is replaced.
        Disp_FlushBatch(ctx->cache, ctx->target);
        pen_ = Gdi_CreatePen(kGdiPsSolid, width, color);
        brush_ = filled ? Gdi_CreateSolidBrush(brushColor) : nullptr;
        oldPen_ = Disp_SelectPenCached(ctx->cache, ctx->target, pen_);
        // The null brush leaves the inside of ellipses unpainted when no fill is wanted.
        oldBrush_ = Gdi_SelectBrush(ctx->target, brush_ ? brush_ : Gdi_GetStockBrush(kGdiNullBrush));
    }
    ~MarkPen()
    {
        // The order matters: queued lines need this pen, and pen and brush must be deselected
        // before GDI can delete them.
        Disp_FlushBatch(ctx_->cache, ctx_->target);
        Disp_SelectPenCached(ctx_->cache, ctx_->target, oldPen_);
        Gdi_SelectBrush(ctx_->target, oldBrush_);
        Gdi_DeletePen(pen_);
        Gdi_DeleteBrush(brush_);
    }
    // A copy would restore and delete the same pen and brush a second time.
    MarkPen(const MarkPen&) = delete;
    MarkPen& operator=(const MarkPen&) = delete;

private:
    DrawCtx* ctx_;
    GdiPen* pen_;
    GdiBrush* brush_;
    GdiPen* oldPen_;
    GdiBrush* oldBrush_;
};

// The point's view position (dragged) when it lies in the cull box grown by `grow`.
bool viewPos(DrawCtx* ctx, const NcPoint* p, int32_t grow, GeomPoint* at)
{
    *at = Nc_GetPointPos(p);
    Disp_DragPoint(ctx->xf, at);
    if (!ctx->cullOn)
        return true;
    // Works on a copy, so the context's own cull box keeps its size. The position in `at` is
    // written even when the result is false.
    Box box = ctx->cull;
    Geom_InflateBox(&box, grow, grow);
    return Geom_PointInBox(at->x, at->y, box) != 0;
}

GdiPoint screen(const DrawCtx* ctx, GeomPoint p)
{
    GdiPoint s {};
    Disp_WorldToScreen(p.x, p.y, &s, ctx->xf);
    return s;
}

void circle(DrawCtx* ctx, GdiPoint c, int32_t r)
{
    // GDI leaves out the right and bottom edges of the box, hence the 1: centre 10 with r 3 gives
    // 7 to 14 and covers pixels 7 to 13, evenly about the centre.
    Gdi_Ellipse(ctx->target, c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
    Disp_CountAndPoll(ctx);
}

void line(DrawCtx* ctx, GdiPoint a, GdiPoint b)
{
    GdiPoint pts[2] = {a, b};
    Disp_BatchPolyline(ctx->cache, ctx->target, pts, 2);
}

// Walks the whole list; null for an element without points.
const NcPoint* lastPoint(const NcElement* e)
{
    const NcPoint* last = nullptr;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
        last = p;
    return last;
}

bool plungeKind(uint8_t kind) { return kind == kNcPlunge || kind == kNcPlungeArc; }

// An extract is a cross inside a diamond, a plunge a star of eight arms. The circle is added only
// to a plunge that is the element's first point, because the extract branch returns before it.
void plungeMark(DrawCtx* ctx, GdiPoint c, int32_t f, bool extract, bool first)
{
    line(ctx, GdiPoint {c.x - f, c.y}, GdiPoint {c.x + f, c.y});
    line(ctx, GdiPoint {c.x, c.y - f}, GdiPoint {c.x, c.y + f});
    if (extract) {
        GdiPoint diamond[5] = {{c.x - f, c.y}, {c.x, c.y - f}, {c.x + f, c.y}, {c.x, c.y + f}, {c.x - f, c.y}};
        Disp_BatchPolyline(ctx->cache, ctx->target, diamond, 5);
        return;
    }
    // Shortens the diagonals so that their tips lie at distance f like the straight arms: f 10
    // gives 7.
    int32_t g = static_cast<int32_t>(std::sqrt(double(f) * f / 2.0));
    line(ctx, GdiPoint {c.x - g, c.y - g}, GdiPoint {c.x + g, c.y + g});
    line(ctx, GdiPoint {c.x - g, c.y + g}, GdiPoint {c.x + g, c.y - g});
    if (first) {
        Disp_FlushBatch(ctx->cache, ctx->target);
        circle(ctx, c, f);
    }
}

} // namespace

int32_t Disp_NcToolPixels(const DrawCtx* ctx, int32_t size)
{
    return Disp_ScaleLenMin3(size, ctx->xf->yScale, ctx->xf);
}

// When this holds, the mill path gets its centre line and plunge marks; otherwise end circles are
// considered. A tool of exactly 6 pixels is still too small.
int Disp_NcShowMillWidth(const DrawCtx* ctx, int32_t size)
{
    const Workspace* w = ctx->w;
    return ctx->ncEditor && w && w->settings && w->settings->millPathDirShown && ctx->fillMode != 0 &&
           Disp_ScaleLenClip(size, ctx->xf->yScale, ctx->xf) > 6;
}

// Needs at least 4 pixels on screen, as the comparison is strict.
int Disp_NcShowDrillSize(const DrawCtx* ctx, int32_t size)
{
    const Workspace* w = ctx->w;
    return ctx->ncEditor && w && w->settings && w->settings->drillTentShown && ctx->fillMode != 0 &&
           Disp_ScaleLenClip(size, ctx->xf->yScale, ctx->xf) > 3;
}

// Also false when the draw pen equals the window's background or foreground colour; the end
// circles depend on this.
int Disp_NcColorVisible(const DrawCtx* ctx)
{
    const Workspace* w = ctx->w;
    if (!ctx->ncEditor || !w || !w->window)
        return 0;
    return ctx->drawPen != w->window->background && ctx->drawPen != w->window->foreground;
}

void Disp_DrawNcEndCircles(DrawCtx* ctx, const NcElement* e, int32_t size)
{
    const NcPoint* ends[2] = {Nc_GetElementFirstPoint(e), lastPoint(e)};
    if (!ends[0])
        return;
    int32_t r = Disp_NcToolPixels(ctx, size);
    MarkPen pen(ctx, Disp_ContrastColor(ctx->w, ctx), ctx->fillMode == 1);
    for (const NcPoint* p : ends) {
        GeomPoint at {};
        // r is the full tool width, so half of it as radius makes the circle as wide as the path.
        if (viewPos(ctx, p, size, &at))
            circle(ctx, screen(ctx, at), r / 2);
        // An element with a single point would otherwise get the same circle twice.
        if (ends[1] == ends[0])
            break;
    }
}

void Disp_DrawNcPlungeMarks(DrawCtx* ctx, const NcElement* e, int32_t size)
{
    int32_t r = Disp_NcToolPixels(ctx, size);
    const NcPoint* first = Nc_GetElementFirstPoint(e);
    const NcPoint* last = lastPoint(e);
    MarkPen pen(ctx, Disp_ContrastColor(ctx->w, ctx), false);
    for (const NcPoint* p = first; p && !ctx->breakFlag; p = p->next) {
        bool extract = p->kind == kNcExtract;
        GeomPoint at {};
        if ((!extract && !plungeKind(p->kind)) || !viewPos(ctx, p, size, &at))
            continue;
        bool end = p == first || p == last;
        // Marks at either end of the path reach twice as far as inner ones: for a 20 pixel tool,
        // 20 against 10.
        plungeMark(ctx, screen(ctx, at), end ? r : r / 2, extract, p == first);
    }
}

void Disp_DrawCaret(DrawCtx* ctx, GeomPoint centre, int32_t size)
{
    int32_t sizePx = Disp_ScaleLenClip(size, ctx->xf->yScale, ctx->xf);
    // The pen thickens with the hole: 9 pixels give 1, 25 give 2, and 30 or more stay at 3.
    int32_t penWidth = sizePx < 10 ? 1 : std::min(3, sizePx / 10);
    // The pen width in world units, used to pull the caret inward from the hole's edge; a scale of
    // zero gives no inset instead of a division by zero.
    int32_t d = ctx->xf->yScale > 0 ? static_cast<int32_t>(penWidth / ctx->xf->yScale) : 0;
    double foot = size / 2.0 - d;
    double a = kCaretTurn * kGeomDegToRad;
    // With size 160, yScale 0.125 and a 2 pixel pen, d is 16 and foot 64: about a hit at 0,0 the
    // feet lie at -58,-27 and 58,-27 and the top at 0,48.
    GeomPoint p {Geom_Round(centre.x - foot * std::cos(a)), Geom_Round(centre.y - foot * std::sin(a))};
    // The sums are made in 64 bits because coordinates near the 32-bit limit could overflow.
    GeomPoint top {centre.x, Geom_Narrow(int64_t {centre.y} + size / 2 - 2 * int64_t {d})};
    GeomPoint mirrored {Geom_Narrow(2 * int64_t {centre.x} - p.x), p.y};
    MarkPen pen(ctx, Disp_ContrastColor(ctx->w, ctx), false, penWidth);
    line(ctx, screen(ctx, p), screen(ctx, top));
    line(ctx, screen(ctx, top), screen(ctx, mirrored));
}

void Disp_DrawDrillSizeMarks(DrawCtx* ctx, const NcElement* e, int32_t size)
{
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p && !ctx->breakFlag; p = p->next) {
        GeomPoint at {};
        // The same point kinds that drawHits flashes, so each caret sits on a drawn hit.
        if ((p->kind == kNcPoint || p->kind == kNcHit || p->kind == kNcLinkedCopy) && viewPos(ctx, p, size, &at))
            Disp_DrawCaret(ctx, at, size);
    }
}

void Disp_DrawNcTabMarks(DrawCtx* ctx, const NcElement* e, int32_t size)
{
    // Looks for a tab first, so that paths without one create no pens.
    bool any = false;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p && !any; p = p->next)
        any = p->kind == kNcTab;
    if (!any)
        return;
    int32_t r = Disp_NcToolPixels(ctx, size);
    {
        // The discs are in the clear colours, as wide as the tool. The inner scope ends this pen
        // before the contrast pen is made, so the letter shapes lie over all discs.
        MarkPen pen(ctx, ctx->clearPen, ctx->fillMode == 1, 1, ctx->clearBrush);
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p && !ctx->breakFlag; p = p->next) {
            GeomPoint at {};
            if (p->kind == kNcTab && viewPos(ctx, p, size, &at))
                circle(ctx, screen(ctx, at), r / 2);
        }
    }
    // Keeps the T inside its disc: r 20 gives 7 against a radius of 10. Below 4 pixels half drops
    // under 2 and only the disc remains.
    int32_t half = r / 2 - r / 6;
    if (half < 2)
        return;
    MarkPen pen(ctx, Disp_ContrastColor(ctx->w, ctx), false, 3);
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p && !ctx->breakFlag; p = p->next) {
        GeomPoint at {};
        if (p->kind != kNcTab || !viewPos(ctx, p, size, &at))
            continue;
        GdiPoint c = screen(ctx, at);
        line(ctx, GdiPoint {c.x - half, c.y - half}, GdiPoint {c.x + half, c.y - half});
        line(ctx, GdiPoint {c.x, c.y + half}, GdiPoint {c.x, c.y - half});
    }
}
