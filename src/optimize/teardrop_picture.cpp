// The teardrop dialog's two pictures: a trace running into a round pad, with the line teardrop
// (two legs tangent to the pad from a tip on the trace) or the pad teardrop (a round flash on
// the crossing of the trace with the pad's edge) in its own colour. The geometry is the run's:
// the tip at R + g from the pad's centre, the legs ending on the circle R - g, the flash of
// diameter g + R, with R the pad's radius and g the trace's half width.
#include <cmath>

#include "optimize/teardrop.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr int32_t kCentreX = 48, kCentreY = 40, kPadRadius = 26, kHalfTrace = 5;

// Draws with a pen and a brush of the colour and puts the previous ones back.
class Paint {
public:
    Paint(GdiDC* dc, GdiColor color, int32_t width)
        : dc_(dc), pen_(Gdi_CreatePen(kGdiPsSolid, width, color)), brush_(Gdi_CreateSolidBrush(color))
    {
        oldPen_ = Gdi_SelectPen(dc_, pen_);
        oldBrush_ = Gdi_SelectBrush(dc_, brush_);
    }
    ~Paint()
    {
        Gdi_SelectPen(dc_, oldPen_);
        Gdi_SelectBrush(dc_, oldBrush_);
        Gdi_DeletePen(pen_);
        Gdi_DeleteBrush(brush_);
    }
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;

private:
    GdiDC* dc_;
    GdiPen* pen_;
    GdiBrush* brush_;
    GdiPen* oldPen_;
    GdiBrush* oldBrush_;
};

// A dot of the pen: the points within radius + 1/2 of the centre, so that the picture stays
// symmetric about its centre row.
void disc(GdiDC* dc, GdiColor color, int32_t x, int32_t y, int32_t radius)
{
    Paint dot(dc, color, 2 * radius + 1);
    Gdi_MoveTo(dc, x, y, nullptr);
    Gdi_LineTo(dc, x, y);
}

} // namespace

void TD_DrawPicture(GdiDC* dc, int kind, int32_t left, int32_t top)
{
    if (!dc)
        return;
    const int32_t cx = left + kCentreX, cy = top + kCentreY;
    {
        Paint back(dc, kTdPictureBackground, 1);
        Gdi_Rectangle(dc, left, top, left + kTdPictureWidth, top + kTdPictureHeight);
    }
    disc(dc, kTdPictureCopper, cx, cy, kPadRadius);
    {
        Paint copper(dc, kTdPictureCopper, 2 * kHalfTrace + 1);
        Gdi_MoveTo(dc, cx, cy, nullptr);
        Gdi_LineTo(dc, left + kTdPictureWidth - 1 - kHalfTrace, cy);
    }
    if (kind == kTdPicturePads) {
        disc(dc, kTdPictureTeardrop, cx + kPadRadius, cy, (kHalfTrace + kPadRadius) / 2);
        return;
    }
    // The legs from the tip to the points of contact on the inner circle, tangent to it.
    const double tip = kPadRadius + kHalfTrace, inner = kPadRadius - kHalfTrace;
    const double a = std::acos(inner / tip);
    const int32_t tx = cx + static_cast<int32_t>(std::lround(inner * std::cos(a)));
    const int32_t ty = static_cast<int32_t>(std::lround(inner * std::sin(a)));
    const GdiPoint legs[3] = {{tx, cy - ty}, {cx + static_cast<int32_t>(tip), cy}, {tx, cy + ty}};
    Paint added(dc, kTdPictureTeardrop, 2 * kHalfTrace + 1);
    Gdi_Polyline(dc, legs, 3);
}
