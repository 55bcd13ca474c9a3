/*
 * Builds three six-cornered aperture shapes: a regular one with a single size, and two free ones
 * given by width, height and cut, whose points lie on the x axis or on the y axis. Their
 * UpdateShape methods turn the sizes into six unturned corners, clockwise about the origin, and
 * pass them to SetCorners; the rotation is kept beside them. ConvertToVariant swaps one kind for
 * another by making a new object and deleting the old one, so callers must go on with the pointer
 * it returns.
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

constexpr int kHexModule = 839;
constexpr int kFreeHexModule = 840; // also the parse texts of the standing hexagon
// The size runs from corner to opposite corner and the height from flat to flat, so a size of 1000
// is 866 high. The next constant is the reciprocal; the two must stay a pair.
constexpr double kHeightOfSize = 0.8660254037844386; // sqrt 3 / 2
constexpr double kSizeOfHeight = 1.1547005383792515; // 2 / sqrt 3
constexpr int kHexModifiers[3] = {3, 5, 6};

bool nearAngle(double a, double b) { return std::fabs(a - b) <= kApAngleTolerance; }

} // namespace

ApHexagon::ApHexagon(int32_t s, double angle)
{
    size = s;
    rotation = angle;
    UpdateShape();
}

int32_t ApHexagon::GetSizeY() const { return Geom_Trunc(size * kHeightOfSize); }

// The height is the smaller extent because its ratio to the size is below 1.
int32_t ApHexagon::GetMinSize() const { return Geom_Trunc(size * kHeightOfSize); }

// The height is not stored: it is turned into the corner-to-corner size that gives it, so setting
// it changes the width too. A value of 866 asks for 866 * 1.1547, just under 1000, before
// Geom_Trunc.
bool ApHexagon::SetSizeY(int32_t value)
{
    if (!Ap_ValidSize(value))
        return false;
    return Ap_SetSize(this, &size, Geom_Trunc(value * kSizeOfHeight));
}

void ApHexagon::UpdateShape()
{
    int64_t a = size;
    // Half the height, as the factor is half of kHeightOfSize. Size 1000 gives b 433 and corners
    // at (-250, 433), (250, 433), (500, 0) and their mirror images.
    int64_t b = Geom_Trunc(a * 0.4330127018922193);
    const ApCorner c[6] = {{-a / 4, b}, {a / 4, b}, {a / 2, 0}, {a / 4, -b}, {-a / 4, -b}, {-a / 2, 0}};
    SetCorners(c, 6);
}

void ApHexagon::DescribeParameters(ApParamDesc* table) const
{
    Ap_DescribeOneSize(table, Msg_GetText(kHexModule, 2), size, 1, rotation);
    Ap_DescribeVariants(table, kHexModifiers, 3, 0);
}

bool ApHexagon::IsEqualTo(const Aperture* other) const
{
    return other && other->GetType() == GetType() && other->GetModifier() == GetModifier() &&
           other->GetSizeX() == GetSizeX() && nearAngle(rotation, other->GetRotation());
}

Aperture* ApHexagon::Clone() const { return Ap_Make<ApHexagon>(*this); }

ApRegularShape* ApHexagon::NewRegular() const { return Ap_Make<ApHexagon>(); }

Aperture* ApHexagon::ConvertToVariant(int index)
{
    // The same variant returns this object untouched. An unknown index or a failed allocation
    // returns null and also leaves this object alive, still with its owner.
    if (index == VariantIndex())
        return this;
    Aperture* made = nullptr;
    if (index == 0) {
        made = Ap_Make<ApHexagon>(size, rotation);
    } else if (index == 1) {
        made = Ap_Make<ApHexagonHoriz>(size, size, size / 4, rotation);
    } else if (index == 2) {
        // Width and height trade places and the cut stays, which is the same outline turned a
        // quarter: 1000 x 800 with cut 200 becomes 800 x 1000 with cut 200. The other conversions
        // start from size alone, with a quarter of it as the cut.
        if (VariantIndex() == 1) {
            const ApHexagonHoriz* flat = static_cast<const ApHexagonHoriz*>(this);
            made = Ap_Make<ApHexagonVert>(flat->height, flat->size, flat->GetCut(), rotation);
        } else {
            made = Ap_Make<ApHexagonVert>(size, size, size / 4, rotation);
        }
    } else {
        return nullptr;
    }
    // The old object goes only once its replacement exists, and after its sizes and rotation have
    // been read.
    if (made)
        Ap_Delete(this);
    return made;
}

// The third figure is the regular shape's cut, a quarter of the size: 1000 is named from 1000, 866
// and 250. The parameter is called size_ because size is the member.
int ApHexagon::ShortName(char* out, int size_, int unit, int precision) const
{
    Str_Format(out, size_, "hex_l%sx%sx%s", Units_FormatValue(size, unit, precision).text,
               Units_FormatValue(GetSizeY(), unit, precision).text, Units_FormatValue(size / 4, unit, precision).text);
    return AppendRotationSuffix(out, size_) ? 1 : 0;
}

ApHexagonHoriz::ApHexagonHoriz(int32_t w, int32_t h, int32_t c, double angle)
{
    Assign(w, h, c, angle);
}

bool ApHexagonHoriz::SetCut(int32_t value) { return Ap_SetSize(this, &third, value); }

void ApHexagonHoriz::UpdateShape()
{
    int64_t d = size / 2;
    int64_t h = height / 2;
    // The cut is how far the flat edges stop short of the points along x. With 1000 x 800 and cut
    // 200 the top edge runs from -300 to 300 at y 400, and the points are at (-500, 0) and (500,
    // 0).
    int64_t c = third;
    const ApCorner p[6] = {{c - d, h}, {d - c, h}, {d, 0}, {d - c, -h}, {c - d, -h}, {-d, 0}};
    SetCorners(p, 6);
}

bool ApHexagonHoriz::Validate(char* error, int size_) const
{
    if (error && size_ > 0)
        error[0] = '\0';
    // The first failing test picks the message number within the module. The cut must stay below
    // half the width, since at exactly half the top and bottom edges would shrink to points: width
    // 1000 allows 1 to 499.
    int number = size <= 0              ? 5
                 : height <= 0          ? 6
                 : size >= kGeomLimit   ? 11
                 : height >= kGeomLimit ? 12
                 : third <= 0           ? 7
                 : third >= size / 2    ? 8
                                        : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size_, kFreeHexModule, number);
    return false;
}

Aperture* ApHexagonHoriz::Clone() const { return Ap_Make<ApHexagonHoriz>(*this); }

const ApThreeSizeTexts& ApHexagonHoriz::Texts() const
{
    // Static because the caller gets a reference, which has to outlive the call.
    static const ApThreeSizeTexts texts = {kFreeHexModule, 2, kFreeHexModule, 13, 14, kHexModifiers, 3, "hex_l"};
    return texts;
}

ApHexagonHoriz::ApThreeSized* ApHexagonHoriz::NewSameKind() const { return Ap_Make<ApHexagonHoriz>(); }

ApHexagonVert::ApHexagonVert(int32_t w, int32_t h, int32_t c, double angle) { Assign(w, h, c, angle); }

void ApHexagonVert::UpdateShape()
{
    int64_t d = size / 2;
    int64_t h = height / 2;
    // Here the cut is taken along y: height 800 with cut 200 leaves upright sides from y -200 to
    // 200 and points at y 400 and -400.
    int64_t c = third;
    const ApCorner p[6] = {{-d, h - c}, {0, h}, {d, h - c}, {d, c - h}, {0, -h}, {-d, c - h}};
    SetCorners(p, 6);
}

bool ApHexagonVert::Validate(char* error, int size_) const
{
    if (error && size_ > 0)
        error[0] = '\0';
    // These numbers belong to module 844, not to the one the lying shape uses, and the cut is
    // measured against half the height.
    int number = size <= 0              ? 4
                 : height <= 0          ? 5
                 : size >= kGeomLimit   ? 8
                 : height >= kGeomLimit ? 9
                 : third <= 0           ? 6
                 : third >= height / 2  ? 7
                                        : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size_, 844, number);
    return false;
}

Aperture* ApHexagonVert::Clone() const { return Ap_Make<ApHexagonVert>(*this); }

const ApThreeSizeTexts& ApHexagonVert::Texts() const
{
    static const ApThreeSizeTexts texts = {844, 1, kFreeHexModule, 13, 14, kHexModifiers, 3, "hex_s"};
    return texts;
}

ApHexagonHoriz::ApThreeSized* ApHexagonVert::NewSameKind() const { return Ap_Make<ApHexagonVert>(); }
