#pragma once
// The true-shape fit of a painted pad (the automatic mode): the group united into one outline is
// compared with the rectangle of its bounds, then the round (equal sides) or oblong, then the
// rounded rectangle of the best corner radius; the first whose outline lies within the tolerance
// of the group's everywhere (and the group's within the tolerance of it) is the pad's shape.
// A group that unites into several pieces or one with holes fits none.
#include <cstdint>
#include <vector>

#include "optimize/d2f_internal.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace d2f {

// The grid slack of the comparison: a flash's centre and sizes are whole units.
constexpr double kFitSlack = 0.5;

enum class FitKind { kNone, kRectangle, kRound, kOblong, kRoundedRect };

struct FitResult {
    FitKind kind = FitKind::kNone;
    int32_t xSize = 0, ySize = 0; // the outline's bounds, max - min
    int32_t radius = 0;           // the rounded rectangle's corners
    double error = 0;             // the largest distance between the outlines (the last tried)
};

// The group's objects united by the polygon engine (a line of a square or rectangle pen sweeps
// the pen's rectangle); null when one cannot be converted. The caller deletes it.
PEGeom unitedGeometry(Workspace* w, const std::vector<D2fObj>& group);

FitResult fitTrueShape(Workspace* w, const std::vector<D2fObj>& group, int32_t tolerance);
// The conversion definition of a fit: size and shape, or the D-code of the rounded rectangle
// (found in or added to the table); false for no fit or no D-code.
bool defineFit(Workspace* w, const FitResult& fit, D2fDefinition* def);

} // namespace d2f
