// The rubber-band shapes: what each shape code draws from the anchor, the second point and the
// cursor. Lines, boxes, circles and marks are drawn here on the cursor's canvas; arcs, flashes,
// padstacks, selections and texts through the display engine in the same mode.
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/app_workspace.h"
#include "picking/inp_services.h"
#include "picking/internal/cur_draw.h"
#include "picking/meas_cmd.h"
#include "model/font_rec.h"
#include "model/geom_arc.h"
#include "model/geom_intersect.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr int kModeXor = 2;
constexpr int kModeXorHighlight = 8;
constexpr int32_t kInLineTolerance = 1270;
constexpr double kInLineFactor = 1.005;
constexpr int32_t kLabelHeight = 20;

GeomPoint cursorOf(Workspace* w) { return GeomPoint{w->view->cursorX, w->view->cursorY}; }

GeomPoint midpoint(GeomPoint a, GeomPoint b)
{
    return GeomPoint{Geom_Narrow((int64_t(a.x) + b.x) / 2), Geom_Narrow((int64_t(a.y) + b.y) / 2)};
}

GeomPoint offsetPoint(GeomPoint p, double dx, double dy)
{
    return GeomPoint{Geom_Narrow(std::llround(p.x + dx)), Geom_Narrow(std::llround(p.y + dy))};
}

void screenLine(Workspace* w, GdiDC* dc, GeomPoint a, GeomPoint b)
{
    int32_t x0, y0, x1, y1;
    if (Cur_WorldToScreen(w, a, &x0, &y0) && Cur_WorldToScreen(w, b, &x1, &y1))
        Cur_PixLine(dc, x0, y0, x1, y1);
}

void screenBox(Workspace* w, GdiDC* dc, GeomPoint a, GeomPoint b)
{
    int32_t x0, y0, x1, y1;
    if (Cur_WorldToScreen(w, a, &x0, &y0) && Cur_WorldToScreen(w, b, &x1, &y1))
        Cur_PixBox(dc, x0, y0, x1, y1);
}

void screenCircle(Workspace* w, GdiDC* dc, GeomPoint centre, double radius)
{
    int32_t x, y, rx, ry;
    if (!Cur_WorldToScreen(w, centre, &x, &y) ||
        !Cur_WorldToScreen(w, GeomPoint{Geom_Narrow(int64_t(centre.x) + int64_t(radius)), centre.y}, &rx, &ry))
        return;
    int32_t d = std::abs(rx - x);
    Gdi_Ellipse(dc, x - d, y - d, x + d + 1, y + d + 1);
}

void xMarkAt(Workspace* w, GdiDC* dc, GeomPoint p)
{
    int32_t x, y;
    if (Cur_WorldToScreen(w, p, &x, &y))
        Cur_PixXMark(dc, x, y, 8);
}

// The constrained cursor: computed and stored in mode 2, the stored one in the other modes.
GeomPoint constrained(Workspace* w, CursorState* s, GeomPoint anchor, int mode)
{
    return mode == kModeXor ? Cur_ConstrainedPoint(w, anchor, cursorOf(w)) : s->constrained;
}

void engineArc(Workspace* w, GeomPoint start, GeomPoint end, GeomPoint centre, int32_t radius, int mode)
{
    Cur_EngineUnmoved(w, [&] { Inp_Services().cursorArc(w, start, end, centre, radius, mode); });
}

// A full circle as two half arcs, so that no arc has equal ends.
void engineCircle(Workspace* w, GeomPoint centre, int32_t radius, int mode)
{
    if (radius <= 0)
        return;
    GeomPoint east{Geom_Narrow(int64_t(centre.x) + radius), centre.y};
    GeomPoint west{Geom_Narrow(int64_t(centre.x) - radius), centre.y};
    engineArc(w, east, west, centre, radius, mode);
    engineArc(w, west, east, centre, radius, mode);
}

int32_t distance(GeomPoint a, GeomPoint b) { return Geom_Narrow(std::llround(std::hypot(double(b.x) - a.x, double(b.y) - a.y))); }

// Shape 5: the circle through anchor, second point and cursor; a line when they are nearly in line.
void threePointCircle(Workspace* w, CursorState* s, GdiDC* dc, int mode)
{
    GeomPoint a = s->anchor, b = s->second, c = cursorOf(w), centre;
    int32_t r = 0;
    if (Geom_ThreePointsInLine(a, b, c, kInLineTolerance, kInLineFactor) || !Geom_CircleThrough3Points(a, b, c, &centre, &r))
        screenLine(w, dc, a, b);
    else
        engineCircle(w, centre, r, mode);
    xMarkAt(w, dc, a);
    xMarkAt(w, dc, b);
}

// Shape 6: about the anchor from the second point towards the constrained cursor.
void arcByAngle(Workspace* w, CursorState* s, GdiDC* dc, int mode)
{
    GeomPoint a = s->anchor, b = s->second, k = constrained(w, s, a, mode);
    int32_t r = distance(a, b);
    double len = std::hypot(double(k.x) - a.x, double(k.y) - a.y);
    if (r > 0 && len > 0.0) {
        GeomPoint end = offsetPoint(a, (double(k.x) - a.x) * r / len, (double(k.y) - a.y) * r / len);
        engineArc(w, b, end, a, r, mode);
    }
    xMarkAt(w, dc, b);
    xMarkAt(w, dc, a);
}

// Shape 8: the arc with anchor and second point as ends through the cursor.
void arcThroughCursor(Workspace* w, CursorState* s, GdiDC* dc, int mode)
{
    GeomPoint a = s->anchor, b = s->second, c = cursorOf(w), centre;
    int32_t r = 0;
    if (Geom_ThreePointsInLine(a, b, c, kInLineTolerance, kInLineFactor) || !Geom_CircleThrough3Points(a, b, c, &centre, &r))
        screenLine(w, dc, a, b);
    else if (Geom_Cross(c, a, b) > 0.0)
        engineArc(w, b, a, centre, r, mode);
    else
        engineArc(w, a, b, centre, r, mode);
    xMarkAt(w, dc, a);
    xMarkAt(w, dc, b);
}

// Shape 9: from the anchor to the cursor, tangent to the vertical (|dy| >= |dx|) or the horizontal
// at the anchor.
void arcByTwoPoints(Workspace* w, CursorState* s, GdiDC* dc, int mode)
{
    GeomPoint a = s->anchor, c = cursorOf(w), centre;
    int64_t dx = int64_t(c.x) - a.x, dy = int64_t(c.y) - a.y;
    if (dx == 0 || dy == 0) {
        screenLine(w, dc, a, c);
    } else {
        int32_t r = 0;
        Geom_CornerCircle(a.x, a.y, c.x, c.y, &centre, &r, std::llabs(dy) >= std::llabs(dx) ? 0 : 1);
        if (Geom_Cross(c, a, centre) > 0.0)
            engineArc(w, c, a, centre, r, mode);
        else
            engineArc(w, a, c, centre, r, mode);
    }
    xMarkAt(w, dc, a);
}

void padstackAtCursor(Workspace* w, CursorState* s, int mode)
{
    const Padstack* p = s->placement ? s->placement : w->view->currentPadstack;
    if (!p)
        return;
    GeomPoint c = cursorOf(w);
    Cur_EngineUnmoved(w, [&] { Inp_Services().cursorPadstack(w, p, c, mode); });
}

// Shape 17: the drag list in mode 8, moved by cursor minus anchor through the edit transform.
void dragList(Workspace* w, CursorState* s)
{
    if (!s->dragList)
        return;
    GeomPoint c = cursorOf(w);
    WsEditState saved = w->view->editState;
    w->view->editState.offsetX = Geom_Narrow(int64_t(c.x) - s->anchor.x);
    w->view->editState.offsetY = Geom_Narrow(int64_t(c.y) - s->anchor.y);
    Inp_Services().cursorSelList(w, s->dragList, kModeXorHighlight);
    w->view->editState = saved;
}

void targetMark(Workspace* w, GdiDC* dc, GeomPoint p)
{
    int32_t x, y;
    if (Cur_WorldToScreen(w, p, &x, &y))
        Cur_PixTarget(dc, x, y);
}

// Shape 34: a line of the text height along the text's direction with bars at both ends, placed by
// the justification, slanted, mirrored and turned as the current text style says.
void textMarker(Workspace* w, GdiDC* dc)
{
    const TextStyle& t = w->settings->textStyle;
    double h = t.height, e = std::trunc(h * t.xScale / 8.0);
    double from = -h / 2, to = h / 2;
    if (t.justification & kTextJustTop) {
        from = 0;
        to = h;
    } else if (t.justification & kTextJustBottom) {
        from = -h;
        to = 0;
    }
    bool alongBaseline = t.flags & kTextVertical;
    // On the baseline the cell's descent hangs below the cursor and its ascent above; a font that
    // is not loaded has no cell, and the marker stays centred.
    const FontRec* f = t.font;
    const int64_t cell = f && (f->flags & kFontLoaded) ? int64_t {f->metrics[1]} + f->metrics[2] : 0;
    if (!alongBaseline && (t.justification & kTextJustBaseline) && cell > 0) {
        from = -h * f->metrics[2] / static_cast<double>(cell);
        to = h * f->metrics[1] / static_cast<double>(cell);
    }
    double tanSlant = std::tan(t.slant * kGeomPi / 180.0);
    double rad = t.rotation * kGeomPi / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    GeomPoint c = cursorOf(w);
    auto place = [&](double u, double v) { // u along the line, v across it
        double x = alongBaseline ? u : v, y = alongBaseline ? v : u;
        if (alongBaseline)
            y -= x * tanSlant;
        else
            x += y * tanSlant;
        if (t.flags & kTextMirrored)
            x = -x;
        return offsetPoint(c, x * cs - y * sn, x * sn + y * cs);
    };
    screenLine(w, dc, place(from, 0), place(to, 0));
    screenLine(w, dc, place(from, -e), place(from, e));
    screenLine(w, dc, place(to, -e), place(to, e));
}

// A text-height bar at p across the direction (dx, dy): the height centred on p, serifs of a
// quarter of the height along the direction at both ends.
void heightBar(Workspace* w, GdiDC* dc, GeomPoint p, double dx, double dy)
{
    double len = std::hypot(dx, dy), h = w->settings->textStyle.height;
    if (len <= 0.0) {
        dx = 1.0;
        dy = 0.0;
        len = 1.0;
    }
    double ux = dx / len, uy = dy / len, nx = -uy, ny = ux, q = h / 8.0;
    for (double side : {-0.5, 0.5}) {
        GeomPoint end = offsetPoint(p, nx * h * side, ny * h * side);
        screenLine(w, dc, offsetPoint(end, -ux * q, -uy * q), offsetPoint(end, ux * q, uy * q));
    }
    screenLine(w, dc, offsetPoint(p, -nx * h / 2, -ny * h / 2), offsetPoint(p, nx * h / 2, ny * h / 2));
}

void heightBars(Workspace* w, CursorState* s, GdiDC* dc)
{
    GeomPoint a = s->anchor, c = cursorOf(w);
    if (!s->twoPointText) {
        heightBar(w, dc, c, 1.0, 0.0);
        return;
    }
    heightBar(w, dc, a, double(c.x) - a.x, double(c.y) - a.y);
    heightBar(w, dc, c, double(a.x) - c.x, double(a.y) - c.y);
}

// Texts at the cursor (shapes 39 and 40) are laid out and drawn by the display's text entry.
void engineText(Workspace* w, const char* text, const TextStyle& style, int mode)
{
    GeomPoint c = cursorOf(w);
    Cur_EngineUnmoved(w, [&] { Inp_Services().cursorText(w, text, c, &style, mode); });
}

// Shape 40: the label in the default font, 20 pixels high at the current scale, unturned.
void label(Workspace* w, CursorState* s, int mode)
{
    TextStyle style{};
    style.xScale = 1.0;
    int32_t x, y;
    GeomPoint base, top;
    if (Cur_WorldToScreen(w, cursorOf(w), &x, &y) && Cur_ScreenToWorld(w, x, y, &base) &&
        Cur_ScreenToWorld(w, x, y - kLabelHeight, &top))
        style.height = distance(base, top);
    engineText(w, s->label, style, mode);
}

// The current probe definition belongs to the fixture editors; until they exist, shape 44 reports
// itself through its stand-in entry.
void probeCircle(Workspace* w, GdiDC* dc)
{
    int32_t d = Inp_Services().probeSize(w);
    if (d > 0)
        screenCircle(w, dc, cursorOf(w), d / 2.0);
}

// The selection dragged by shape 10 (the cursor constrained first for the move, copy and vertex
// commands), or only its box in drag-box mode; the offset becomes the edit transform's
// translation, through which the engine draws the selection.
void dragSelection(Workspace* w, CursorState* s, GdiDC* dc, int mode)
{
    GeomPoint a = s->anchor, c = cursorOf(w);
    int32_t id = w->command ? w->command->commandId : 0;
    if (id == 302 || id == 303 || id == 220 || id == 221)
        c = Cur_ConstrainedPoint(w, a, c);
    int32_t dx = Geom_Narrow(int64_t(c.x) - a.x), dy = Geom_Narrow(int64_t(c.y) - a.y);
    w->view->editState.offsetX = dx;
    w->view->editState.offsetY = dy;
    if (s->dragBoxMode) {
        const Box& b = s->dragBox;
        screenBox(w, dc, GeomPoint{Geom_Narrow(int64_t(b.xmin) + dx), Geom_Narrow(int64_t(b.ymin) + dy)},
                  GeomPoint{Geom_Narrow(int64_t(b.xmax) + dx), Geom_Narrow(int64_t(b.ymax) + dy)});
    } else {
        Inp_Services().cursorSelection(w, mode);
    }
}

// The shapes of lines and boxes.
bool drawLines(Workspace* w, CursorState* s, GdiDC* dc, int32_t shape, int mode)
{
    GeomPoint c = cursorOf(w), a = s->anchor;
    switch (shape) {
    case 1: {
        GeomPoint k = constrained(w, s, a, mode);
        screenLine(w, dc, a, k);
        if (mode == kModeXor && s->constraintMode != kCurFree)
            screenLine(w, dc, k, c);
        return true;
    }
    case 2:
    case 12:
    case 21:
        screenBox(w, dc, a, c);
        return true;
    case 11:
        if (mode != kModeXor) {
            screenLine(w, dc, s->second, s->constrained);
        } else {
            GeomPoint k = Cur_ConstrainedPoint(w, s->second, c);
            screenLine(w, dc, s->second, k);
            screenLine(w, dc, k, c);
            screenLine(w, dc, a, c);
        }
        return true;
    case 15:
    case 16: {
        int32_t x, y;
        if (Cur_WorldToScreen(w, c, &x, &y)) {
            const WsXY& size = w->view->screenSize[w->editorMode & 7];
            int32_t reach = size.x + size.y;
            if (shape == 15)
                Cur_PixLine(dc, x - reach, y, x + reach, y);
            else
                Cur_PixLine(dc, x, y - reach, x, y + reach);
        }
        return true;
    }
    case 33:
        xMarkAt(w, dc, c);
        return true;
    case 35:
    case 36: {
        // The measure line: anchor to the constrained cursor, and the read-out follows it.
        GeomPoint k = constrained(w, s, a, mode);
        screenLine(w, dc, a, k);
        xMarkAt(w, dc, a);
        if (shape == 36)
            xMarkAt(w, dc, s->second);
        if (mode == kModeXor)
            Meas_FollowCursor(w, a, k);
        return true;
    }
    case 37:
        screenLine(w, dc, a, s->second);
        return true;
    case 41:
        screenBox(w, dc, GeomPoint{a.x + c.x, a.y + c.y}, GeomPoint{s->second.x + c.x, s->second.y + c.y});
        return true;
    default:
        return false;
    }
}

// The shapes of circles and arcs.
bool drawCurves(Workspace* w, CursorState* s, GdiDC* dc, int32_t shape, int mode)
{
    GeomPoint c = cursorOf(w), a = s->anchor;
    switch (shape) {
    case 3:
        screenCircle(w, dc, a, std::hypot(double(c.x) - a.x, double(c.y) - a.y));
        xMarkAt(w, dc, a);
        return true;
    case 4:
        screenCircle(w, dc, midpoint(a, c), std::hypot(double(c.x) - a.x, double(c.y) - a.y) / 2);
        xMarkAt(w, dc, a);
        return true;
    case 5:
        threePointCircle(w, s, dc, mode);
        return true;
    case 6:
        if (mode == kModeXor)
            arcByAngle(w, s, dc, mode);
        return true;
    case 7:
        if (a.x != c.x || a.y != c.y)
            engineArc(w, a, c, midpoint(a, c), distance(midpoint(a, c), a), mode);
        xMarkAt(w, dc, a);
        return true;
    case 8:
        arcThroughCursor(w, s, dc, mode);
        return true;
    case 9:
        arcByTwoPoints(w, s, dc, mode);
        return true;
    case 32:
        if (mode == kModeXor) {
            GeomPoint k = constrained(w, s, a, mode);
            screenLine(w, dc, a, k);
            engineCircle(w, a, distance(a, k), mode);
        }
        return true;
    case 44:
        probeCircle(w, dc);
        return true;
    default:
        return false;
    }
}

} // namespace

void Cur_DrawShape(Workspace* w, CursorState* s, GdiDC* dc, int32_t shape, int mode)
{
    if (drawLines(w, s, dc, shape, mode) || drawCurves(w, s, dc, shape, mode))
        return;
    switch (shape) {
    case 10:
        dragSelection(w, s, dc, mode);
        break;
    case 14:
    case 19:
        padstackAtCursor(w, s, mode);
        break;
    case 17:
        dragList(w, s);
        break;
    case 20:
        targetMark(w, dc, mode == kModeXor ? cursorOf(w) : s->targetPoint[w->editorMode & 7]);
        break;
    case 34:
        textMarker(w, dc);
        break;
    case 38:
        heightBars(w, s, dc);
        break;
    case 39: {
        TextStyle style = w->settings->textStyle;
        engineText(w, w->view->text, style, mode);
        break;
    }
    case 40:
        label(w, s, mode);
        break;
    case 43:
        if (s->callback)
            s->callback(w, s->callbackData, w->view->cursorX, w->view->cursorY);
        break;
    default:
        break; // 13, 18, 22 to 31 and 42: only the glyph
    }
}
