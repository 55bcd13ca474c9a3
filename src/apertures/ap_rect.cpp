/*
 * Keeps a rectangle as width, height and rotation and derives from them a closed array of corners
 * that are already turned. Drawing, geometry, hit tests, distances and clearances all read that
 * array, so it must be brought up to date after a size or angle changes and before any of them
 * runs. The draw list and the geometry are built on first request and then kept. The parameter
 * table, the definition text and conversion to the rounded or chamfered variant work on the three
 * stored values instead.
 */
#include "apertures/ap_rect.h"

#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_sized.h"
#include "apertures/ap_text.h"
#include "model/aperture_params.h"
#include "model/units.h"

ApRectangle::ApRectangle(const ApRectangle& other) : Aperture(other), width(other.width), height(other.height)
{
    // Copies all nine slots, not just the five that UpdateShape fills here, and so needs no new
    // computation.
    for (int i = 0; i < 9; ++i)
        corners[i] = other.corners[i];
}

// Takes over the sizes and angle of an aperture of whatever type, through its getters. A null
// source leaves the default values, and the corners are computed in both cases.
ApRectangle::ApRectangle(const Aperture* source)
{
    if (source) {
        width = source->GetSizeX();
        height = source->GetSizeY();
        rotation = source->GetRotation();
    }
    // During construction this runs the rectangle's own version even when a derived object is
    // being built, so a derived class has to update its shape in its own constructor.
    UpdateShape();
}

bool ApRectangle::SetSizeX(int32_t value) { return Ap_SetSize(this, &width, value); }

bool ApRectangle::SetSizeY(int32_t value) { return Ap_SetSize(this, &height, value); }

void ApRectangle::ScaleSizes(Workspace*, double percent) { Ap_ScaleTwoSizes(this, &width, &height, percent); }

void ApRectangle::UpdateShape()
{
    // Halving drops an odd unit: a width of 101 gives corners at -50 and 50, 100 apart.
    int32_t hw = width / 2;
    int32_t hh = height / 2;
    corners[0] = GeomPoint{-hw, hh};
    corners[1] = GeomPoint{hw, hh};
    corners[2] = GeomPoint{hw, -hh};
    corners[3] = GeomPoint{-hw, -hh};
    Ap_RotatePoints(corners, 4, rotation);
    // Copied after the turn, so the closing point equals the first one exactly, with no separate
    // rounding.
    corners[4] = corners[0];
}

SList* ApRectangle::GetDrawList() const
{
    // Later calls return the same list, so callers must not free it. When building yields null,
    // nothing is kept and the next call tries again.
    if (!drawList)
        drawList = Ap_PolygonItemsFromPoints(corners, OutlineCount());
    return drawList;
}

PEGeom ApRectangle::GetGeometry() const
{
    if (!geometry)
        geometry = Ap_GeomFromPoints(corners, OutlineCount());
    return geometry;
}

// Unlike GetGeometry this stores nothing: each call builds from the corners again, placed at (x,
// y).
PEGeom ApRectangle::NewGeometryAt(int32_t x, int32_t y) const
{
    return Ap_GeomFromPointsAt(corners, OutlineCount(), x, y);
}

void ApRectangle::DescribeSizes(ApParamDesc* table) const
{
    int module = TextModule();
    Ap_DescribeOneSize(table, Msg_GetText(module, 2), width, 1, rotation);
    // The first row holds the width; the count is raised to 2 before the height is written to row
    // 1.
    ApParamDesc_SetCount(table, 2);
    ApParamDesc_SetLabel(table, 1, Msg_GetText(module, 3));
    ApParamDesc_SetValue(table, 1, height, kApParamLength);
    // The position in this list is the variant index, as VariantIndex reports it and
    // ConvertToVariant takes it: 0 plain, 1 rounded, 2 chamfered. Reordering one requires
    // reordering the others.
    static const int kModifiers[3] = {2, 1, 9};
    ApParamDesc_SetHasChoices(table, 1);
    ApParamDesc_SetChoiceCount(table, 3);
    for (int i = 0; i < 3; ++i)
        ApParamDesc_SetChoiceLabel(table, i, Ap_ModifierText(kModifiers[i]));
    ApParamDesc_SetChoice(table, VariantIndex());
}

void ApRectangle::DescribeParameters(ApParamDesc* table) const { DescribeSizes(table); }

bool ApRectangle::ApplyParameters(const ApParamDesc* table) { return Ap_ApplyTwoSizes(this, &width, &height, table); }

void ApRectangle::StoreCommonSizes(ApParamDesc* table) const { Ap_StoreTwoSizes(table, width, height, rotation); }

void ApRectangle::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    width = table->carrySizeX;
    // Without a carried height the rectangle becomes twice as wide as high: a width of 600 gives a
    // height of 300.
    height = table->carrySizeY != 0 ? table->carrySizeY : width / 2;
    rotation = table->carryRotation;
    ApBase_Rebuild(this);
}

bool ApRectangle::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    // Only the first failing check is reported, lower bounds before upper ones: 0 by 0 yields text
    // 4, about the width, and not text 5.
    int number = width <= 0 ? 4 : height <= 0 ? 5 : width >= kGeomLimit ? 7 : height >= kGeomLimit ? 8 : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, 819, number);
    return false;
}

bool ApRectangle::IsEqualTo(const Aperture* other) const
{
    return other && other->GetType() == GetType() && other->GetModifier() == GetModifier() &&
           other->GetSizeX() == width && other->GetSizeY() == height &&
           std::fabs(rotation - other->GetRotation()) <= kApAngleTolerance;
}

Aperture* ApRectangle::Clone() const { return Ap_Make<ApRectangle>(*this); }

Aperture* ApRectangle::NewGrown(int32_t delta) const
{
    // Starts from a default rectangle, so the sizes and the rotation both have to be carried over.
    ApRectangle* grown = Ap_Make<ApRectangle>();
    if (!grown)
        return nullptr;
    grown->width = Ap_GrownSize(width, delta);
    grown->height = Ap_GrownSize(height, delta);
    grown->UpdateShape();
    grown->SetRotation(rotation);
    return grown;
}

// Answers this same object for its own index, otherwise a new one. Null means an unknown index or
// a failed creation, and the old aperture then still exists, so a caller should replace its
// pointer only with a non-null result.
Aperture* ApRectangle::ConvertToVariant(int index)
{
    if (index == VariantIndex())
        return this;
    const Aperture* source = this;
    Aperture* made = nullptr;
    if (index == 0)
        made = Ap_Make<ApRectangle>(source);
    else if (index == 1)
        made = Ap_NewRectRoundedFrom(source);
    else if (index == 2)
        made = Ap_Make<ApRectChamfered>(source);
    // Destroyed only once the replacement exists, since that is built from this object. No member
    // may be used after this call.
    if (made)
        Ap_Delete(this);
    return made;
}

void ApRectangle::DefinitionText(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s w:%s h:%s a:%lf", Ap_GetBaseShapeName(this), Ap_GetModifierName(this),
               Units_FormatValue(width, unit, precision).text, Units_FormatValue(height, unit, precision).text,
               rotation);
}

// Reads the sizes without judging them: zero or negative values are left to the validation. On a
// false return width and height are unchanged.
bool Ap_ReadRectSizes(Aperture* ap, const ApParamSet* definition, int module, int32_t* width, int32_t* height,
                      char* error, int size)
{
    if (!ap || !definition || definition->baseShape != ap->GetBaseShape() ||
        definition->modifier != ap->GetModifier()) {
        // The number of the mismatch text depends on the module: 9 in 819, 11 in 835 and 13 in the
        // others.
        Ap_AppendError(error, size, module, module == 819 ? 9 : module == 835 ? 11 : 13);
        return false;
    }
    bool hasW = ApText_Has(definition, kApLabelW);
    bool hasH = ApText_Has(definition, kApLabelH);
    if (!hasW && !hasH) {
        Ap_SetError(error, size, module, 1);
        return false;
    }
    // One size alone gives a two to one rectangle: only h 300 makes w 600. The sum is done in 64
    // bits because h 1,500,000,000 makes 3,000,000,000, which is then cut to kGeomLimit.
    int64_t w = hasW ? ApText_GetInt(definition, kApLabelW) : 2 * static_cast<int64_t>(ApText_GetInt(definition, kApLabelH));
    // The fallback is reached only when w was given, as the check above ensures that one of the
    // two is present.
    int64_t h = hasH ? ApText_GetInt(definition, kApLabelH) : w / 2;
    // Doubling a large height must not wrap: beyond the limit the validation refuses the size.
    *width = w > kGeomLimit ? kGeomLimit : static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
    return true;
}

bool ApRectangle::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    if (!Ap_ReadRectSizes(this, definition, 819, &width, &height, error, size))
        return false;
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    // The check runs after sizes and angle are stored, because it works on the aperture itself and
    // not on the definition.
    if (ApBase_RebuildValid(this, error, size))
        return true;
    Ap_AppendError(error, size, 819, 10);
    return false;
}

int ApRectangle::ShortName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "rect%sx%s", Units_FormatValue(width, unit, precision).text,
               Units_FormatValue(height, unit, precision).text);
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

// Adds to the text already in out, which must therefore be terminated. A rotation of 45 appends "
// a45.00", and one within 1e-6 of zero appends nothing.
void ApRectangle::AppendLongRotation(char* out, int size) const
{
    if (std::fabs(rotation) > 1e-6) {
        int used = Str_Length(out);
        Str_Format(out + used, size - used, " a%0.2lf", rotation);
    }
}

int ApRectangle::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s:%s", Ap_GetTypeLabel(this), Units_FormatValue(width, unit, precision).text,
               Units_FormatValue(height, unit, precision).text);
    AppendLongRotation(out, size);
    return 0;
}

bool ApRectangle::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    // The helper takes the position (px, py) before the box, the reverse of this method's order.
    return Ap_ConvexTouchesBoxOutline(corners, OutlineCount(), px, py, x1, y1, x2, y2);
}

int32_t ApRectangle::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    // No angle is passed, since the corners already include the rotation.
    return Ap_CornerDistance(corners, OutlineCount(), px, py, ax, ay, nearest);
}

// The other aperture's position and out point come before this one's, whereas Ap_ClearanceTo lists
// its first aperture first. Swapping the pairs would still compile, as their types are the same.
int32_t ApRectangle::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                                 GeomPoint* onThis) const
{
    return Ap_CornerClearance(this, corners, OutlineCount(), other, ox, oy, x, y, onOther, onThis);
}
