#pragma once
// The angle tests of the shapes' writer operations.
#include <cmath>
#include <cstdint>

#include "model/aperture_writers.h"
#include "model/comp.h"
#include "model/geom_arc.h"
#include "model/geom_types.h"
#include "model/model_services.h"

namespace apwrite {

// Where a rotation stands for the formats that know a shape only upright or on its side: 0 at
// 0 or 180 degrees, 1 at 90 or 270, -1 anywhere else (reduced into 0..360, within 0.001).
inline int QuarterTurn(double rotation)
{
    double a = Geom_NormalizeAngle(rotation, 360.0);
    for (int k = 0; k <= 4; ++k)
        if (std::fabs(a - 90.0 * k) <= 0.001)
            return k % 2;
    return -1;
}

// True at 0, 90, 180 or 270 degrees (and their negatives), within 0.001.
inline bool AtRightAngle(double rotation) { return QuarterTurn(rotation) >= 0; }

// True within 0.001 of 0, 180 or -180: the standard templates' upright position.
inline bool Upright(double rotation) { return QuarterTurn(rotation) == 0; }

// The rotation less the pad's angle, brought into [0, 360) and rounded to whole degrees (360
// becomes 0).
inline int RelativeAngle(double rotation, double angle)
{
    int a = Geom_Round(XfPoint_NormalizeAngle(rotation - angle));
    return a >= 360 ? a - 360 : a;
}

// Where a pad turned by whole degrees in [0, 360) stands: 0 upright (0 or 180), 1 on its side
// (90 or 270), -1 otherwise.
inline int TurnOf(int degrees) { return degrees % 180 == 0 ? 0 : degrees % 180 == 90 ? 1 : -1; }

// The same for a via pad: the difference of the rounded rotation and the via's angle, taken as it
// is (a difference of -90 is no quarter turn).
inline int ViaTurn(int difference)
{
    return difference == 0 || difference == 180 ? 0 : difference == 90 || difference == 270 ? 1 : -1;
}

// A shape of sizes (x, y) turned as the turn says: write(x, y) upright, write(y, x) on its side,
// other() anywhere else.
template <class Write, class Other>
int BySide(int turn, int32_t x, int32_t y, Write write, Other other)
{
    if (turn == 0)
        return write(x, y);
    if (turn == 1)
        return write(y, x);
    return other();
}

// The macro name of a two-sized shape: a name kept from the file it was read from, else the
// format's text of its sizes as they stand upright (swapped when it lies on its side).
using SizesText = Service<char*(Workspace* w, int32_t x, int32_t y, char* out, int size)>;
inline char* SizedMacroName(Aperture* ap, const SizesText& text, char* out, int size, Workspace* w, double rotation,
                            int32_t width, int32_t height)
{
    if (ApBase_TakeKeptMacroName(ap, out, size))
        return out;
    const bool upright = Upright(rotation);
    return text(w, upright ? width : height, upright ? height : width, out, size);
}

} // namespace apwrite
