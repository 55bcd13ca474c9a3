// Marks the view draws beside the cursor's image (origin mark and crosshair, target mark) and the
// exclusive-or figures that commands draw as rubber bands of their own.
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/app_workspace.h"
#include "picking/internal/cur_draw.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr int kModeXor = 2;
constexpr int kModeXorHighlight = 8;
constexpr int kModeGrey = 10;
constexpr int32_t kOriginBox = 8; // pixels around the origin that must meet the view
constexpr int32_t kTargetRadius = 10;
constexpr int32_t kTargetArm = 21;

// Runs the figure on a canvas of the mode at the screen point of a world point.
template <typename Figure>
void atPoint(Workspace* w, int mode, GeomPoint p, Figure figure)
{
    CursorState* s = Cur_State(w);
    CurCanvas c;
    int32_t x, y;
    if (!s || !w->view || !Cur_WorldToScreen(w, p, &x, &y) || !Cur_OpenCanvas(w, s, mode, &c))
        return;
    figure(c.dc, x, y);
    Cur_CloseCanvas(&c);
}

} // namespace

void Cur_DrawOriginMark(Workspace* w)
{
    atPoint(w, kModeGrey, GeomPoint{0, 0}, [&](GdiDC* dc, int32_t x, int32_t y) {
        const WsXY& size = w->view->screenSize[w->editorMode & 7];
        if (x + kOriginBox >= 0 && x - kOriginBox < size.x && y + kOriginBox >= 0 && y - kOriginBox < size.y)
            Cur_PixXMark(dc, x, y, 8);
    });
}

void Cur_DrawOriginCrosshair(Workspace* w)
{
    CursorState* s = Cur_State(w);
    if (!s)
        return;
    atPoint(w, kModeXor, s->gridOrigin[w->editorMode & 7],
            [&](GdiDC* dc, int32_t x, int32_t y) { Cur_PixCrosshair(dc, w, 1, x, y, 0, false); });
}

void Cur_PixTarget(GdiDC* dc, int32_t x, int32_t y)
{
    Gdi_Ellipse(dc, x - kTargetRadius, y - kTargetRadius, x + kTargetRadius + 1, y + kTargetRadius + 1);
    Cur_PixLine(dc, x - kTargetArm, y, x + kTargetArm + 1, y);
    Cur_PixLine(dc, x, y - kTargetArm, x, y + kTargetArm + 1);
}

void Cur_DrawTarget(Workspace* w, GeomPoint p) { atPoint(w, kModeXor, p, Cur_PixTarget); }

void Cur_XorLine(Workspace* w, GeomPoint a, GeomPoint b)
{
    int32_t x1, y1;
    if (!w || !Cur_WorldToScreen(w, b, &x1, &y1))
        return;
    atPoint(w, kModeXorHighlight, a, [&](GdiDC* dc, int32_t x0, int32_t y0) { Cur_PixLine(dc, x0, y0, x1, y1); });
}

// One pixel wide, counter-clockwise from start to end; a full circle when they are equal.
void Cur_XorArc(Workspace* w, GeomPoint start, GeomPoint end, GeomPoint centre, int32_t radius)
{
    int32_t sx, sy, ex, ey, rx, ry;
    if (!w || radius <= 0 || !Cur_WorldToScreen(w, start, &sx, &sy) || !Cur_WorldToScreen(w, end, &ex, &ey) ||
        !Cur_WorldToScreen(w, GeomPoint{Geom_Narrow(int64_t(centre.x) + radius), centre.y}, &rx, &ry))
        return;
    atPoint(w, kModeXorHighlight, centre, [&](GdiDC* dc, int32_t x, int32_t y) {
        int32_t r = std::abs(rx - x);
        if (start.x == end.x && start.y == end.y)
            Gdi_Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
        else
            Gdi_Arc(dc, x - r, y - r, x + r + 1, y + r + 1, sx, sy, ex, ey);
    });
}

// An arrowhead at `tip` pointing away from `from`: two legs of `size` pixels at 30 degrees to the
// shaft.
void Cur_XorArrow(Workspace* w, GeomPoint tip, GeomPoint from, int32_t size)
{
    int32_t fx, fy;
    if (!w || !Cur_WorldToScreen(w, from, &fx, &fy))
        return;
    atPoint(w, kModeXorHighlight, tip, [&](GdiDC* dc, int32_t x, int32_t y) {
        double dx = double(fx) - x, dy = double(fy) - y, len = std::hypot(dx, dy);
        if (len <= 0.0)
            return;
        for (double turn : {0.5235987755982988, -0.5235987755982988}) {
            double c = std::cos(turn), s = std::sin(turn);
            double lx = (dx * c - dy * s) / len * size, ly = (dx * s + dy * c) / len * size;
            Cur_PixLine(dc, x, y, x + int32_t(std::lround(lx)), y + int32_t(std::lround(ly)));
        }
    });
}
