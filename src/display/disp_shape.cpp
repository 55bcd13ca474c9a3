// Circles, rings, arcs and rectangles. Shapes larger than the view are cut into chords within
// the pass's chord tolerance instead of handing far-off corners to the device.
#include <algorithm>
#include <cmath>
#include <vector>

#include "display/disp_draw.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Smallest chord angle in degrees. chordPoints divides by the angle, so it must not reach zero, as
// it otherwise would at tolerance 0.
constexpr double kMinSector = 0.01;

// Widened to 64 bits first, since the difference of two far-apart 32-bit edges can overflow.
int64_t cullWidth(const DrawCtx* ctx) { return int64_t {ctx->cull.xmax} - ctx->cull.xmin; }

// Screen points of the world arc from angle a0 running `sweep` degrees counter-clockwise.
std::vector<GdiPoint> chordPoints(const DrawCtx* ctx, int32_t cx, int32_t cy, int32_t r, double a0, double sweep)
{
    double sector = Disp_ChordSectorAngle(r, ctx->chordTolerance);
    // Rounded up, so no chord spans more than the sector; at least one step, so a zero sweep still
    // yields its point.
    int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / sector)));
    std::vector<GdiPoint> points;
    points.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        double a = (a0 + sweep * i / steps) * kGeomDegToRad;
        GdiPoint s;
        Disp_WorldToScreen(Geom_Round(cx + r * std::cos(a)), Geom_Round(cy + r * std::sin(a)), &s, ctx->xf);
        // Neighbours that fall on the same pixel are merged, so a tiny arc can come back as a
        // single point; callers check the count before drawing. A full circle keeps both its first
        // and its closing point.
        if (!points.empty() && points.back().x == s.x && points.back().y == s.y)
            continue;
        points.push_back(s);
    }
    return points;
}

void circleAsPolygon(DrawCtx* ctx, int32_t x, int32_t y, int32_t radius)
{
    std::vector<GdiPoint> points = chordPoints(ctx, x, y, radius, 0.0, 360.0);
    if (points.size() < 3)
        return;
    // The polygon goes straight to the target, so lines still waiting in the batch are sent first
    // to keep the drawing order.
    Disp_FlushBatch(ctx->cache, ctx->target);
    Gdi_Polygon(ctx->target, points.data(), static_cast<int32_t>(points.size()));
}

void ellipseCircle(DrawCtx* ctx, int32_t x, int32_t y, int32_t diameter)
{
    // Integer half: a diameter of 101 is drawn with radius 50.
    int32_t r = diameter / 2;
    GdiPoint p, q;
    Disp_RectToScreen(Geom_Narrow(int64_t {x} - r), Geom_Narrow(int64_t {y} - r), Geom_Narrow(int64_t {x} + r),
                      Geom_Narrow(int64_t {y} + r), &p, &q, ctx->xf);
    int32_t left = p.x, top = q.y, right = q.x, bottom = p.y;
    // Rounding the two corners separately can make the box a pixel wider than high; it is squared
    // so that the circle does not come out as an ellipse.
    Disp_EvenOutSquare(&left, &top, &right, &bottom);
    Disp_FlushBatch(ctx->cache, ctx->target);
    Gdi_Ellipse(ctx->target, left, top, Disp_AddClip(right, 1, ctx->xf), Disp_AddClip(bottom, 1, ctx->xf));
}

void ringChords(DrawCtx* ctx, int32_t x, int32_t y, int32_t r)
{
    std::vector<GdiPoint> points = chordPoints(ctx, x, y, r, 0.0, 360.0);
    if (points.size() >= 2)
        Disp_BatchPolyline(ctx->cache, ctx->target, points.data(), static_cast<int32_t>(points.size()));
}

// The box runs from c - r to c + r + 1 because GDI leaves out the right and bottom edges: r = 5
// covers 11 pixels, centred on c.
void screenCircle(DrawCtx* ctx, GdiPoint c, int32_t r)
{
    Disp_FlushBatch(ctx->cache, ctx->target);
    Gdi_Ellipse(ctx->target, Disp_AddClip(c.x, -r, ctx->xf), Disp_AddClip(c.y, -r, ctx->xf),
                Disp_AddClip(c.x, r + 1, ctx->xf), Disp_AddClip(c.y, r + 1, ctx->xf));
}

// Answers the pen that was selected before, for the caller to put back, or null when no width pen
// was available and nothing changed.
GdiPen* selectWidthPen(DrawCtx* ctx, int32_t px)
{
    GdiPen* pen = Disp_WidthPen(ctx->cache, px, ctx->drawPen);
    return pen ? Disp_SelectPenCached(ctx->cache, ctx->target, pen) : nullptr;
}

// Draws the arc from first to second in GDI's direction. Only fill mode 1 with a width of 2 or
// more selects a width pen, 2 being raised to 3; otherwise the pen already selected is used.
void arcWithPen(DrawCtx* ctx, GdiPoint c, int32_t r, GdiPoint first, GdiPoint second, int32_t px)
{
    GdiPen* previous = nullptr;
    if (px == 2)
        px = 3;
    if (px >= 3 && ctx->fillMode == 1)
        previous = selectWidthPen(ctx, px);
    Disp_FlushBatch(ctx->cache, ctx->target);
    Gdi_Arc(ctx->target, Disp_AddClip(c.x, -r, ctx->xf), Disp_AddClip(c.y, -r, ctx->xf),
            Disp_AddClip(c.x, r + 1, ctx->xf), Disp_AddClip(c.y, r + 1, ctx->xf), first.x, first.y, second.x, second.y);
    if (previous)
        Disp_SelectPenCached(ctx->cache, ctx->target, previous);
}

} // namespace

// The angle, in degrees, whose chord strays from the circle by the tolerance at its middle:
// cos(angle / 2) = (radius - tolerance) / radius. Radius 1000 with tolerance 10 gives 2 *
// acos(0.99), about 16.2 degrees, so a full circle takes 23 chords.
double Disp_ChordSectorAngle(int32_t radius, int32_t tolerance)
{
    if (radius < 2.0 * tolerance)
        return kMinSector;
    double a = 2.0 * std::acos(double(radius - tolerance) / radius) * kGeomRadToDeg;
    return std::max(a, kMinSector);
}

// Makes the sides equal by trimming the longer one and, when the shorter one is odd, growing that
// by a pixel, so unequal sides end equal and even. 13 by 10 becomes 12 by 10, then loses one pixel
// at each end to give 10 by 10; 11 by 9 becomes 10 by 10 in one round. Equal sides stay as they
// are, even when odd.
void Disp_EvenOutSquare(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    int32_t w = *right - *left, h = *bottom - *top;
    int32_t d = std::abs(w - h);
    while (d > 0) {
        bool widthLonger = (*right - *left) > (*bottom - *top);
        int32_t& longStart = widthLonger ? *left : *top;
        int32_t& longEnd = widthLonger ? *right : *bottom;
        int32_t& shortStart = widthLonger ? *top : *left;
        int32_t shortSpan = widthLonger ? (*bottom - *top) : (*right - *left);
        bool even = d % 2 == 0;
        if (even)
            ++longStart;
        if (shortSpan % 2 == 0)
            --longEnd;
        else
            --shortStart;
        // An even difference closes by two pixels a round and an odd one by one, matching the
        // edges moved above, so d reaches exactly 0.
        d -= even ? 2 : 1;
    }
}

void Disp_DrawCircle(DrawCtx* ctx, int32_t x, int32_t y, int32_t diameter)
{
    // Compares the diameter with the view's width; Disp_DrawCircleItem compares the radius. In a
    // view 1000 wide, a radius of 600 becomes chords here but stays an ellipse there.
    if (diameter > cullWidth(ctx)) {
        int dragOn = Disp_SuspendDrag(ctx);
        circleAsPolygon(ctx, x, y, diameter / 2);
        Disp_ResumeDrag(ctx, dragOn);
    } else {
        ellipseCircle(ctx, x, y, diameter);
    }
    ctx->drawn = 1;
}

void Disp_DrawCircleItem(DrawCtx* ctx, const DrawAttr* attr, int32_t x, int32_t y, int32_t radius, int32_t width)
{
    // In this editor the circle goes out as a round joint of twice the radius, before the
    // hairline, culling and width steps below.
    if (ctx->customApertureEditor && attr && attr->width >= 0) {
        Disp_DrawRoundJoint(ctx, x, y, Geom_Narrow(2 * int64_t {radius}));
        return;
    }
    if (ctx->hairline && width < ctx->hairline)
        width = ctx->hairline;
    // The culling disc reaches the outer edge of the line: radius 500 and width 100 test a disc of
    // 550. The width must already have its hairline minimum.
    int32_t grow = Geom_Narrow(int64_t {radius} + std::max(width, 0) / 2);
    if (ctx->cullOn && !Geom_BoxTouchesDisc(ctx->cull, x, y, grow))
        return;
    int32_t px = Disp_PixelWidth(ctx, width);
    // The null brush keeps Gdi_Ellipse from filling the inside of the circle.
    GdiBrush* oldBrush = Gdi_SelectBrush(ctx->target, Gdi_GetStockBrush(kGdiNullBrush));
    GdiPen* oldPen = (ctx->fillMode == 1 && px > 2) ? selectWidthPen(ctx, px) : nullptr;
    bool chords = radius > cullWidth(ctx);
    int32_t pr = Disp_ScaleLenClip(radius, ctx->xf->yScale, ctx->xf);
    GdiPoint c;
    Disp_WorldToScreen(x, y, &c, ctx->xf);
    // Mode 2 shows a wide line as its two edges: radius 500 and width 100 give chord rings at 450
    // and 550, or pixel circles offset by the split pixel width.
    if (ctx->fillMode == 2 && px > 2) {
        int32_t first = 0, second = 0;
        Disp_SplitWidth(px, &first, &second);
        int32_t wInner = Geom_Narrow(int64_t {radius} - width / 2), wOuter = Geom_Narrow(int64_t {radius} + width / 2);
        if (chords) {
            ringChords(ctx, x, y, wInner);
            ringChords(ctx, x, y, wOuter);
        } else {
            screenCircle(ctx, c, pr - first);
            screenCircle(ctx, c, pr + second);
        }
    } else if (chords) {
        ringChords(ctx, x, y, radius);
    } else {
        screenCircle(ctx, c, pr);
    }
    // Chord rings may still wait in the batch; they have to go out before the old pen returns, or
    // they would be drawn with it.
    Disp_FlushBatch(ctx->cache, ctx->target);
    if (oldPen)
        Disp_SelectPenCached(ctx->cache, ctx->target, oldPen);
    if (oldBrush)
        Gdi_SelectBrush(ctx->target, oldBrush);
    Disp_CountAndPoll(ctx);
}

// Draws the arc counter-clockwise in world terms from (sx, sy) to (ex, ey). Answers 0 when it is
// culled, which also skips the count and poll, else 1.
int Disp_DrawArc(DrawCtx* ctx, int32_t width, int32_t cx, int32_t cy, int32_t radius, int32_t sx, int32_t sy,
                 int32_t ex, int32_t ey)
{
    if (ctx->hairline && width < ctx->hairline)
        width = ctx->hairline;
    GdiPoint c, s, e;
    Disp_WorldToScreen(cx, cy, &c, ctx->xf);
    Disp_WorldToScreen(sx, sy, &s, ctx->xf);
    Disp_WorldToScreen(ex, ey, &e, ctx->xf);
    // The ends are swapped when the view reverses the sense of rotation. Mirroring x reverses it
    // once and a y axis that is not up reverses it again, so both together cancel out.
    bool startFirst = (ctx->xf->yUp != 0) != (ctx->xf->xMirror != 0);
    GdiPoint first = startFirst ? s : e, second = startFirst ? e : s;
    int32_t pr = Disp_ScaleLenClip(radius, ctx->xf->yScale, ctx->xf);
    int32_t px = Disp_PixelWidth(ctx, width);
    if (ctx->cullOn) {
        Box grown = ctx->cull;
        Geom_InflateBox(&grown, std::max(width, 0) / 2, std::max(width, 0) / 2);
        if (!Geom_BoxMeetsArc(grown, GeomPoint {cx, cy}, GeomPoint {sx, sy}, GeomPoint {ex, ey}))
            return 0;
    }
    bool closeEnds = std::abs(s.x - e.x) <= 1 && std::abs(s.y - e.y) <= 1;
    double cross = double(int64_t {sx} - cx) * (int64_t {ey} - cy) - double(int64_t {sy} - cy) * (int64_t {ex} - cx);
    // Ends within a pixel mean either a speck or an almost full circle. A positive cross product
    // puts the end just counter-clockwise of the start: about the origin, (1000, 0) to (1000, 1)
    // gives 1000 and a dot, while (1000, 0) to (1000, -1) gives -1000 and goes on as a nearly full
    // turn. A start on the centre's pixel is a dot as well.
    if (closeEnds && ((s.x == c.x && s.y == c.y) || cross > 0.0)) {
        if (px > 1 && ctx->fillMode != 0)
            Disp_DrawCircle(ctx, sx, sy, width);
        else
            Gdi_SetPixel(ctx->target, s.x, s.y, ctx->drawPen);
    } else if (pr > (int64_t {ctx->screenBox.xmax} - ctx->screenBox.xmin) / 2) {
        double a0 = std::atan2(double(int64_t {sy} - cy), double(int64_t {sx} - cx)) * kGeomRadToDeg;
        double a1 = std::atan2(double(int64_t {ey} - cy), double(int64_t {ex} - cx)) * kGeomRadToDeg;
        double sweep = Geom_NormalizeAngle(a1 - a0, 360.0);
        // Coinciding end directions mean a full circle, not an empty arc.
        if (sweep <= 0.0)
            sweep = 360.0;
        std::vector<GdiPoint> points = chordPoints(ctx, cx, cy, radius, a0, sweep);
        if (points.size() >= 2)
            Disp_DrawScreenPolylineWide(ctx, points.data(), static_cast<int32_t>(points.size()), px, 1);
    } else if (ctx->fillMode == 2 && px > 2) {
        int32_t a = 0, b = 0;
        Disp_SplitWidth(px, &a, &b);
        // Two thin edge arcs with a circle of the line's width at each end, which stand for the
        // round ends.
        arcWithPen(ctx, c, pr - b, first, second, 1);
        arcWithPen(ctx, c, pr + a, first, second, 1);
        Disp_DrawCircle(ctx, sx, sy, width);
        Disp_DrawCircle(ctx, ex, ey, width);
    } else {
        arcWithPen(ctx, c, pr, first, second, ctx->fillMode == 0 ? 1 : px);
    }
    Disp_CountAndPoll(ctx);
    return 1;
}

// All four corners are transformed one by one, so the shape stays right in a turned view. They go
// round the outline; another order would make the sides cross.
void Disp_DrawWorldRectPolygon(DrawCtx* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    GdiPoint corners[4];
    Disp_WorldToScreen(x1, y1, &corners[0], ctx->xf);
    Disp_WorldToScreen(x1, y2, &corners[1], ctx->xf);
    Disp_WorldToScreen(x2, y2, &corners[2], ctx->xf);
    Disp_WorldToScreen(x2, y1, &corners[3], ctx->xf);
    Disp_FlushBatch(ctx->cache, ctx->target);
    Gdi_Polygon(ctx->target, corners, 4);
    Disp_CountAndPoll(ctx);
}

void Disp_RectOrLine(DrawCtx* ctx, GdiPoint a, GdiPoint b)
{
    int32_t left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    int32_t top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    Disp_FlushBatch(ctx->cache, ctx->target);
    // A box at most one pixel across becomes a line. From (10, 5) to (11, 40) it runs at x = 10
    // down to y = 41, the end point being one further because GDI does not draw it. Two equal
    // points give a single pixel.
    if (right - left <= 1) {
        GdiPoint line[2] = {{left, top}, {left, Disp_AddClip(bottom, 1, ctx->xf)}};
        Gdi_Polyline(ctx->target, line, 2);
    } else if (bottom - top <= 1) {
        GdiPoint line[2] = {{left, top}, {Disp_AddClip(right, 1, ctx->xf), top}};
        Gdi_Polyline(ctx->target, line, 2);
    } else {
        Gdi_Rectangle(ctx->target, left, top, Disp_AddClip(right, 1, ctx->xf), Disp_AddClip(bottom, 1, ctx->xf));
    }
}

// The arm lengths are in pixels, so the cross keeps its size at every zoom; it is skipped when its
// centre is outside the view.
void Disp_DrawPixelCross(DrawCtx* ctx, int32_t x, int32_t y, int32_t halfX, int32_t halfY)
{
    if (!Geom_PointInBox(x, y, ctx->cull))
        return;
    GdiPoint c;
    Disp_WorldToScreen(x, y, &c, ctx->xf);
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, ctx->clearPen);
    GdiPen* previous = pen ? Disp_SelectPenCached(ctx->cache, ctx->target, pen) : nullptr;
    // The extra 1 makes up for the undrawn end point: halfX = 3 covers 7 pixels, three on each
    // side of the centre.
    GdiPoint h[2] = {{c.x - halfX, c.y}, {c.x + halfX + 1, c.y}};
    GdiPoint v[2] = {{c.x, c.y - halfY}, {c.x, c.y + halfY + 1}};
    Gdi_Polyline(ctx->target, h, 2);
    Gdi_Polyline(ctx->target, v, 2);
    if (previous)
        Disp_SelectPenCached(ctx->cache, ctx->target, previous);
    // Deleted only after the previous pen is back, since GDI must not lose a pen that is still
    // selected.
    Gdi_DeletePen(pen);
}
