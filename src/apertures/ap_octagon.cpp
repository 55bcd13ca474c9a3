/*
 * Provides the regular octagon, defined by one size, and the irregular one, defined by width,
 * height and chamfer. Each UpdateShape derives eight corners clockwise about the origin and hands
 * them to SetCorners, so it has to run after the sizes are set. ConvertToVariant turns a regular
 * octagon into an irregular one with the same corner cut.
 */
#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/internal/ap_shape_parts.h"
#include "model/aperture_params.h"
#include "model/units.h"

namespace {

constexpr int kOctModule = 828;
constexpr int kIrrModule = 845;
constexpr int kOctModifiers[2] = {3, 4};
constexpr double kRegularChamfer = 0.2928932188134525; // 1 - 1 / sqrt 2

bool nearAngle(double a, double b) { return std::fabs(a - b) <= kApAngleTolerance; }

} // namespace

// The fields are written directly, so UpdateShape must follow to derive the corners from them.
ApOctagon::ApOctagon(int32_t s, double angle)
{
    size = s;
    rotation = angle;
    UpdateShape();
}

void ApOctagon::UpdateShape()
{
    int64_t c = size / 2;
    // This is half the length of a flat side. Size 1000 gives c 500 and b 207, so each corner is
    // cut by 293 and the slanted sides come out about as long as the flat ones, 414.
    int64_t b = Geom_Trunc(size * 0.2071067811865);
    const ApCorner p[8] = {{-c, b}, {-b, c}, {b, c}, {c, b}, {c, -b}, {b, -c}, {-b, -c}, {-c, -b}};
    SetCorners(p, 8);
}


void ApOctagon::DescribeParameters(ApParamDesc* table) const
{
    Ap_DescribeOneSize(table, Msg_GetText(kOctModule, 2), size, 1, rotation);
    Ap_DescribeVariants(table, kOctModifiers, 2, 0);
}

bool ApOctagon::IsEqualTo(const Aperture* other) const
{
    // The type is compared before the size, which must match exactly; only the angle has a
    // tolerance.
    return other && other->GetType() == GetType() && other->GetSizeX() == size &&
           nearAngle(rotation, other->GetRotation());
}

Aperture* ApOctagon::Clone() const { return Ap_Make<ApOctagon>(*this); }

ApRegularShape* ApOctagon::NewRegular() const { return Ap_Make<ApOctagon>(); }

// The returned aperture replaces this one, which is deleted only after the new one exists. On
// null, from an unknown index or a failed creation, this object remains valid and still belongs to
// the caller. Size 1000 becomes 1000 by 1000 with chamfer 292.
Aperture* ApOctagon::ConvertToVariant(int index)
{
    if (index == VariantIndex())
        return this;
    Aperture* made = nullptr;
    if (index == 0)
        made = Ap_Make<ApOctagon>(size, rotation);
    else if (index == 1)
        made = Ap_Make<ApOctagonIrregular>(size, size, Geom_Trunc(size * kRegularChamfer), rotation);
    else
        return nullptr;
    if (made)
        Ap_Delete(this);
    return made;
}

int ApOctagon::ShortName(char* out, int size_, int unit, int precision) const
{
    // The size is printed twice so that the name has the form width, height, chamfer.
    Str_Format(out, size_, "oct%sx%sx%s", Units_FormatValue(size, unit, precision).text,
               Units_FormatValue(size, unit, precision).text,
               Units_FormatValue(Geom_Trunc(size * 0.29289321881), unit, precision).text);
    return AppendRotationSuffix(out, size_) ? 1 : 0;
}

ApOctagonIrregular::ApOctagonIrregular(int32_t w, int32_t h, int32_t c, double angle) { Assign(w, h, c, angle); }

bool ApOctagonIrregular::SetChamfer(int32_t value) { return Ap_SetSize(this, &third, value); }

void ApOctagonIrregular::UpdateShape()
{
    int64_t c = size / 2;
    int64_t a = height / 2;
    // The chamfer is cut equally from both sides: 1000 by 600 with 100 starts (-400, 300), (400,
    // 300), (500, 200).
    int64_t b = third;
    const ApCorner p[8] = {{b - c, a}, {c - b, a}, {c, a - b}, {c, b - a},
                           {c - b, -a}, {b - c, -a}, {-c, b - a}, {-c, a - b}};
    SetCorners(p, 8);
}

bool ApOctagonIrregular::Validate(char* error, int size_) const
{
    if (error && size_ > 0)
        error[0] = '\0';
    // A chamfer of half a side or more would leave no flat edge there: at 1000 wide, 499 passes
    // and 500 gives 8.
    int number = size <= 0                                   ? 5
                 : height <= 0                               ? 6
                 : third <= 0                                ? 7
                 : third >= size / 2 || third >= height / 2  ? 8
                                                             : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size_, kIrrModule, number);
    return false;
}

Aperture* ApOctagonIrregular::Clone() const { return Ap_Make<ApOctagonIrregular>(*this); }

const ApThreeSizeTexts& ApOctagonIrregular::Texts() const
{
    // Static, because the caller receives a reference that must outlive the call.
    static const ApThreeSizeTexts texts = {kIrrModule, 2, kIrrModule, 9, 10, kOctModifiers, 2, "oct"};
    return texts;
}

ApOctagonIrregular::ApThreeSized* ApOctagonIrregular::NewSameKind() const { return Ap_Make<ApOctagonIrregular>(); }
