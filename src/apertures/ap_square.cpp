/*
 * Implements the square flash, described by one side length and a rotation. UpdateShape turns
 * these two values into a closed array of five corner points, and the draw list, engine geometry,
 * distance and clearance are all computed from that array. Code that changes the side or rotation
 * must therefore have the shape rebuilt before the corners are used again. Draw list and geometry
 * are created on first use and kept in the aperture.
 */
#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "model/aperture_params.h"
#include "model/geom_box.h"
#include "model/geom_distance.h"
#include "model/units.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// Catalogue module of the square's texts: 2 labels the side, 3 reports a side that is not positive
// and 4 one that is too large. The shared definition steps take their texts from it too.
constexpr int kSquareModule = 820;

} // namespace

// The corners are copied as they stand, so a clone has its outline without a call of UpdateShape.
ApSquare::ApSquare(const ApSquare& other) : Aperture(other), side(other.side)
{
    for (int i = 0; i < 5; ++i)
        corners[i] = other.corners[i];
}

bool ApSquare::SetSizeX(int32_t value) { return Ap_SetSize(this, &side, value); }

void ApSquare::ScaleSizes(Workspace*, double percent)
{
    if (percent <= 0.0)
        return;
    side = Ap_ScaledSize(side, percent);
    ApBase_Rebuild(this);
}

void ApSquare::UpdateShape()
{
    // Integer halving makes the outline symmetric about the origin; an odd side loses one unit, so
    // 101 gives corners at -50 and 50.
    int32_t h = side / 2;
    corners[0] = GeomPoint{-h, h};
    corners[1] = GeomPoint{h, h};
    corners[2] = GeomPoint{h, -h};
    corners[3] = GeomPoint{-h, -h};
    Ap_RotatePoints(corners, 4, rotation);
    // The closing point is copied after the rotation, so it matches the first exactly, whatever
    // rounding did.
    corners[4] = corners[0];
}

SList* ApSquare::GetDrawList() const
{
    if (!drawList)
        drawList = Ap_PolygonItemsFromPoints(corners, 4);
    return drawList;
}

PEGeom ApSquare::GetGeometry() const
{
    if (!geometry)
        geometry = Ap_GeomFromPoints(corners, 4);
    return geometry;
}

PEGeom ApSquare::NewGeometryAt(int32_t x, int32_t y) const { return Ap_GeomFromPointsAt(corners, 4, x, y); }

void ApSquare::DescribeParameters(ApParamDesc* table) const
{
    Ap_DescribeOneSize(table, Msg_GetText(kSquareModule, 2), side, 1, rotation);
}

bool ApSquare::ApplyParameters(const ApParamDesc* table)
{
    int32_t value = ApParamDesc_Value(table, 0);
    double angle = ApParamDesc_Rotation(table);
    if (!Ap_ValidSize(value))
        return false;
    // Exact comparison: even a tiny change of angle is stored and rebuilt, although IsEqualTo
    // would treat it as equal.
    if (value != side || angle != rotation) {
        side = value;
        rotation = angle;
        ApBase_Rebuild(this);
    }
    return true;
}

void ApSquare::StoreCommonSizes(ApParamDesc* table) const
{
    if (!table)
        return;
    table->carrySizeX = side;
    table->carryRotation = rotation;
}

void ApSquare::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    side = table->carrySizeX;
    rotation = table->carryRotation;
    ApBase_Rebuild(this);
}

// Both ends of the range are excluded, although the size setter accepts them: 0 and 715,000,000
// can be stored but do not validate.
bool ApSquare::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    if (side <= 0) {
        Ap_SetError(error, size, kSquareModule, 3);
        return false;
    }
    if (side >= kGeomLimit) {
        Ap_SetError(error, size, kSquareModule, 4);
        return false;
    }
    return true;
}

// The sides must match exactly, while the angles may differ by the tolerance. The angles are
// compared as plain numbers, so 0 and 90 degrees count as different.
bool ApSquare::IsEqualTo(const Aperture* other) const
{
    return other && other->GetType() == kApTypeSquare && other->GetSizeX() == side &&
           std::fabs(rotation - other->GetRotation()) <= kApAngleTolerance;
}

Aperture* ApSquare::Clone() const { return Ap_Make<ApSquare>(*this); }

Aperture* ApSquare::NewGrown(int32_t delta) const
{
    ApSquare* grown = Ap_Make<ApSquare>();
    if (!grown)
        return nullptr;
    // A negative delta shrinks the square, but not below the minimum: 20,000 with a delta of
    // -10,000 gives 12,700.
    grown->side = Ap_GrownSize(side, delta);
    grown->UpdateShape();
    grown->SetRotation(rotation);
    return grown;
}

void ApSquare::DefinitionText(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s s:%s a:%lf", Ap_GetBaseShapeName(this), Units_FormatValue(side, unit, precision).text,
               rotation);
}

bool ApSquare::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    if (!Ap_DefinitionFits(this, definition, kApLabelS, kSquareModule, error, size))
        return false;
    // From here the aperture is modified, and a failed validation does not bring the old side
    // back. Without an angle in the definition the current rotation stays.
    side = ApText_GetInt(definition, kApLabelS);
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    return Ap_FinishDefinition(this, kSquareModule, error, size);
}

int ApSquare::ShortName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "s%s", Units_FormatValue(side, unit, precision).text);
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

int ApSquare::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s", Ap_GetTypeLabel(this), Units_FormatValue(side, unit, precision).text);
    // The threshold is finer than the two printed decimals, so a rotation of 0.001 still adds a
    // suffix, which reads a0.00.
    if (std::fabs(rotation) > 1e-6) {
        int used = Str_Length(out);
        Str_Format(out + used, size - used, " a%0.2lf", rotation);
    }
    return 1;
}

int32_t ApSquare::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    // Four is the number of edges; the fourth ends at corners[4], the copy of the first corner.
    return Ap_CornerDistance(corners, 4, px, py, ax, ay, nearest);
}

int32_t ApSquare::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                              GeomPoint* onThis) const
{
    return Ap_CornerClearance(this, corners, 4, other, ox, oy, x, y, onOther, onThis);
}
