/*
 * Holds an isosceles triangle as two sizes and a rotation, and derives from the sizes the three
 * corners handed to the base class. The sizes are the source and the corners the result, so a
 * change has to end in a rebuild: the constructor calls UpdateShape itself, while the later
 * changes go through Ap_SetSize, ApBase_Rebuild or ApBase_RebuildValid. The same two sizes and
 * rotation travel through the parameter table, the sizes carried between aperture types, and the
 * definition text.
 */
#include "apertures/ap_triangle.h"

#include <cmath>
#include <cstdlib>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/internal/ap_shape_parts.h"
#include "model/aperture_params.h"
#include "model/units.h"

namespace {

constexpr int kTriangleModule = 841;

// The values are widened before the sign is dropped, because the magnitude of the lowest 32-bit
// value does not fit in 32 bits. Extents of -300 and 500 give 500.
int32_t fartherOf(int32_t a, int32_t b)
{
    int64_t x = std::llabs(static_cast<int64_t>(a));
    int64_t y = std::llabs(static_cast<int64_t>(b));
    return Geom_Narrow(x < y ? y : x);
}

} // namespace

ApTriangle::ApTriangle(int32_t w, int32_t h) : sizeX(w), sizeY(h) { UpdateShape(); }

int32_t ApTriangle::GetHalfWidth() const
{
    Box e = GetExtents();
    return fartherOf(e.xmin, e.xmax);
}

int32_t ApTriangle::GetHalfHeight() const
{
    Box e = GetExtents();
    return fartherOf(e.ymin, e.ymax);
}

// The inscribed radius is twice the area over the perimeter: x y / (x + 2 s), s the slanted side.
int32_t ApTriangle::GetMinSize2() const
{
    // For 600 by 400 the slanted side is 500 and the perimeter 1600, so the radius is 240000 /
    // 1600 = 150 and the answer 300. The radius is truncated before it is doubled, so the answer
    // is even: 6 by 4 has a radius of 1.5 and gives 2, not 3.
    double x = sizeX;
    double y = sizeY;
    double s = std::sqrt(y * y + x * x / 4.0);
    double perimeter = x + 2.0 * s;
    // Two zero sizes make a zero perimeter, which would otherwise divide zero by zero.
    if (perimeter <= 0.0)
        return 0;
    return Geom_Narrow(2 * static_cast<int64_t>(Geom_Trunc(x * y / perimeter)));
}

bool ApTriangle::SetSizeX(int32_t value) { return Ap_SetSize(this, &sizeX, value); }

bool ApTriangle::SetSizeY(int32_t value) { return Ap_SetSize(this, &sizeY, value); }

void ApTriangle::ScaleSizes(Workspace*, double percent)
{
    // A zero or negative percentage leaves the sizes and the corners as they are.
    if (percent <= 0.0)
        return;
    sizeX = Ap_ScaledSize(sizeX, percent);
    sizeY = Ap_ScaledSize(sizeY, percent);
    ApBase_Rebuild(this);
}

void ApTriangle::UpdateShape()
{
    // The halves are whole numbers, so an odd size loses a unit: 601 by 400 gives corners at
    // (-300, -200), (0, 200) and (300, -200), 600 wide.
    int64_t hx = sizeX / 2;
    int64_t hy = sizeY / 2;
    const ApCorner p[3] = {{-hx, -hy}, {0, hy}, {hx, -hy}};
    SetCorners(p, 3);
}

void ApTriangle::DescribeParameters(ApParamDesc* table) const
{
    // Starts as a one-size table and is then widened to two rows. Row 0 is sizeX and row 1 sizeY,
    // the order in which ApplyParameters reads them.
    Ap_DescribeOneSize(table, Msg_GetText(kTriangleModule, 2), sizeX, 1, rotation);
    ApParamDesc_SetCount(table, 2);
    ApParamDesc_SetLabel(table, 1, Msg_GetText(kTriangleModule, 3));
    ApParamDesc_SetValue(table, 1, sizeY, kApParamLength);
}

bool ApTriangle::ApplyParameters(const ApParamDesc* table)
{
    int32_t w = ApParamDesc_Value(table, 0);
    int32_t h = ApParamDesc_Value(table, 1);
    double angle = ApParamDesc_Rotation(table);
    // Both sizes are checked before a member is written, so a refused table changes nothing.
    // Unchanged values still answer true, without a rebuild.
    if (!Ap_ValidSize(w) || !Ap_ValidSize(h))
        return false;
    if (w != sizeX || h != sizeY || angle != rotation) {
        sizeX = w;
        sizeY = h;
        rotation = angle;
        ApBase_Rebuild(this);
    }
    return true;
}

void ApTriangle::StoreCommonSizes(ApParamDesc* table) const
{
    if (!table)
        return;
    table->carrySizeX = sizeX;
    table->carrySizeY = sizeY;
    table->carryRotation = rotation;
}

void ApTriangle::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    sizeX = table->carrySizeX;
    // A carried height of zero falls back to the width: 500 and 0 give a triangle of 500 by 500.
    sizeY = table->carrySizeY != 0 ? table->carrySizeY : sizeX;
    rotation = table->carryRotation;
    ApBase_Rebuild(this);
}

bool ApTriangle::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    // The first failing test picks the message, so two zero sizes report only number 4. A size
    // equal to kGeomLimit is already refused.
    int number = sizeX <= 0 ? 4 : sizeY <= 0 ? 5 : sizeX >= kGeomLimit ? 7 : sizeY >= kGeomLimit ? 8 : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, kTriangleModule, number);
    return false;
}

Aperture* ApTriangle::Clone() const { return Ap_Make<ApTriangle>(*this); }

Aperture* ApTriangle::NewGrown(int32_t delta) const
{
    ApTriangle* grown = Ap_Make<ApTriangle>(Ap_GrownSize(sizeX, delta), Ap_GrownSize(sizeY, delta));
    // The constructor with sizes takes no angle, so the rotation is set afterwards, and only if
    // the object could be made.
    if (grown)
        grown->SetRotation(rotation);
    return grown;
}

void ApTriangle::DefinitionText(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s b:%s h:%s a:%lf", Ap_GetBaseShapeName(this),
               Units_FormatValue(sizeX, unit, precision).text, Units_FormatValue(sizeY, unit, precision).text,
               rotation);
}

bool ApTriangle::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    if (!definition || definition->baseShape != GetBaseShape() || definition->modifier != GetModifier()) {
        Ap_AppendError(error, size, kTriangleModule, 9);
        return false;
    }
    bool hasB = ApText_Has(definition, kApLabelB);
    bool hasH = ApText_Has(definition, kApLabelH);
    // One size is enough and then serves for both: a definition with only b at 500 gives 500 by
    // 500. Only when both are absent is it refused here.
    if (!hasB && !hasH) {
        Ap_SetError(error, size, kTriangleModule, 1);
        return false;
    }
    sizeX = ApText_GetInt(definition, hasB ? kApLabelB : kApLabelH);
    sizeY = ApText_GetInt(definition, hasH ? kApLabelH : kApLabelB);
    // Without an angle in the definition the aperture keeps the rotation it had.
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    if (ApBase_RebuildValid(this, error, size))
        return true;
    // Appended rather than set, so that a message from the failed rebuild is not replaced.
    Ap_AppendError(error, size, kTriangleModule, 10);
    return false;
}

int ApTriangle::ShortName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "tri%sx%s", Units_FormatValue(sizeX, unit, precision).text,
               Units_FormatValue(sizeY, unit, precision).text);
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

int ApTriangle::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s:%s", Ap_GetTypeLabel(this), Units_FormatValue(sizeX, unit, precision).text,
               Units_FormatValue(sizeY, unit, precision).text);
    Ap_AppendLongRotation(out, size, rotation);
    return 0;
}
