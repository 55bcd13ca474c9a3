/*
 * Carries out what the hexagon and octagon apertures have in common, in two layers. ApRegularShape
 * works on a single size; ApThreeSized, a template laid over the hexagon or the octagon, uses that
 * size as the width, adds a height and a third size, and replaces the operations that have to
 * handle all three. The corners are derived from these fields, so the methods here that rebuild
 * the shape do so after the last field is stored. Texts, variant numbers and new objects of the
 * right class come from virtual hooks such as TextModule, Texts, VariantIndex and NewSameKind.
 */
#include "apertures/ap_polygonal.h"

#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/internal/ap_shape_parts.h"
#include "model/aperture_params.h"
#include "model/units.h"

// Also sets the width of the free variants: they keep it in this same field and override SetSizeY
// but not SetSizeX.
bool ApRegularShape::SetSizeX(int32_t value) { return Ap_SetSize(this, &size, value); }

void ApRegularShape::ScaleSizes(Workspace*, double percent)
{
    // A zero or negative percentage leaves the aperture as it is, without a rebuild.
    if (percent <= 0.0)
        return;
    size = Ap_ScaledSize(size, percent);
    ApBase_Rebuild(this);
}

bool ApRegularShape::ApplyParameters(const ApParamDesc* table) { return Ap_ApplyOneSize(this, &size, table); }

void ApRegularShape::StoreCommonSizes(ApParamDesc* table) const { Ap_StoreOneSize(this, size, table); }

void ApRegularShape::LoadCommonSizes(const ApParamDesc* table) { Ap_LoadOneSize(this, &size, table); }

// The text is cleared first, so a valid size leaves error empty. TextModule selects the module,
// 839 for the hexagon and 828 for the octagon, so both must keep these texts under the same
// numbers.
bool ApRegularShape::Validate(char* error, int capacity) const
{
    if (error && capacity > 0)
        error[0] = '\0';
    int number = size <= 0 ? 3 : size >= kGeomLimit ? 4 : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, capacity, TextModule(), number);
    return false;
}

// NewRegular returns an object with default values, so size and rotation are both carried over
// here. The result is null when no object could be made; this aperture stays unchanged either way.
Aperture* ApRegularShape::NewGrown(int32_t delta) const
{
    ApRegularShape* grown = NewRegular();
    if (!grown)
        return nullptr;
    grown->size = Ap_GrownSize(size, delta);
    grown->UpdateShape();
    grown->SetRotation(rotation);
    return grown;
}

void ApRegularShape::DefinitionText(char* out, int capacity, int unit, int precision) const
{
    Str_Format(out, capacity, "%s %s w:%s a:%lf", Ap_GetBaseShapeName(this), Ap_GetModifierName(this),
               Units_FormatValue(size, unit, precision).text, rotation);
}

bool ApRegularShape::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int capacity)
{
    if (!Ap_DefinitionFits(this, definition, kApLabelW, TextModule(), error, capacity))
        return false;
    size = ApText_GetInt(definition, kApLabelW);
    // The angle is optional: without its label the aperture keeps the rotation it had.
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    return Ap_FinishDefinition(this, TextModule(), error, capacity);
}

int ApRegularShape::LongName(char* out, int capacity, int unit, int precision) const
{
    Str_Format(out, capacity, "%s %s", Ap_GetTypeLabel(this), Units_FormatValue(size, unit, precision).text);
    Ap_AppendLongRotation(out, capacity, rotation);
    return 0;
}

// Stores all four values before one shape update, so no corners are computed from a mix of old and
// new sizes. The inherited fields need this-> because they come from the template parameter Base.
template <class Base>
void ApThreeSized<Base>::Assign(int32_t w, int32_t h, int32_t t, double angle)
{
    this->size = w;
    height = h;
    third = t;
    this->rotation = angle;
    this->UpdateShape();
}

template <class Base>
bool ApThreeSized<Base>::SetSizeY(int32_t value)
{
    return Ap_SetSize(this, &height, value);
}

template <class Base>
void ApThreeSized<Base>::ScaleSizes(Workspace*, double percent)
{
    if (percent <= 0.0)
        return;
    this->size = Ap_ScaledSize(this->size, percent);
    height = Ap_ScaledSize(height, percent);
    third = Ap_ScaledSize(third, percent);
    // Must follow the scaling of both sizes, because the replacement is taken from the scaled
    // values: 400 by 200 gives 50.
    if (third == 0)
        third = Ap_QuarterOfSmaller(this->size, height);
    ApBase_Rebuild(this);
}

template <class Base>
void ApThreeSized<Base>::DescribeParameters(ApParamDesc* table) const
{
    const ApThreeSizeTexts& t = Texts();
    // The catalogue must number the three labels consecutively: a firstLabel of 2 uses texts 2, 3
    // and 4.
    const int labels[3] = {t.firstLabel, t.firstLabel + 1, t.firstLabel + 2};
    const int32_t values[3] = {this->size, height, third};
    Ap_DescribeThreeSizes(table, t.labelModule, labels, values, this->rotation, t.variants, t.variantCount,
                          this->VariantIndex());
}

template <class Base>
bool ApThreeSized<Base>::ApplyParameters(const ApParamDesc* table)
{
    // The order width, height, third size has to match the rows written by DescribeParameters, or
    // a value would land in the wrong field.
    int32_t* sizes[3] = {&this->size, &height, &third};
    bool changed = false;
    if (!Ap_ApplyThreeSizes(table, sizes, &this->rotation, &changed))
        return false;
    // The return value tells whether the table was accepted, not whether anything changed; equal
    // values just skip the rebuild.
    if (changed)
        ApBase_Rebuild(this);
    return true;
}

// The third size is not put into the table, so LoadCommonSizes has to derive a new one.
template <class Base>
void ApThreeSized<Base>::StoreCommonSizes(ApParamDesc* table) const
{
    if (!table)
        return;
    table->carrySizeX = this->size;
    table->carrySizeY = height;
    table->carryRotation = this->rotation;
}

template <class Base>
void ApThreeSized<Base>::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    this->size = table->carrySizeX;
    // A carried height of 0 is replaced by the width: 800 with 0 becomes 800 by 800, and the third
    // size below becomes 200.
    height = table->carrySizeY != 0 ? table->carrySizeY : this->size;
    this->rotation = table->carryRotation;
    third = Ap_QuarterOfSmaller(this->size, height);
    ApBase_Rebuild(this);
}

template <class Base>
bool ApThreeSized<Base>::IsEqualTo(const Aperture* other) const
{
    // Comparing the types first is what makes the cast below valid.
    if (!other || other->GetType() != this->GetType() || other->GetModifier() != this->GetModifier())
        return false;
    const ApThreeSized* o = static_cast<const ApThreeSized*>(other); // the same type: the same class
    // Angles are compared as stored, so two flat hexagons at 0 and 180 degrees count as different
    // although they cover the same area.
    return o->size == this->size && o->height == height && o->third == third &&
           std::fabs(this->rotation - o->rotation) <= kApAngleTolerance;
}

template <class Base>
Aperture* ApThreeSized<Base>::NewGrown(int32_t delta) const
{
    ApThreeSized* grown = NewSameKind();
    if (!grown)
        return nullptr;
    grown->size = Ap_GrownSize(this->size, delta);
    grown->height = Ap_GrownSize(height, delta);
    // Needs the old and the new width and height together, so it comes after both have been grown.
    grown->third = Ap_GrownThird(this->size, height, grown->size, grown->height, third);
    grown->UpdateShape();
    grown->SetRotation(this->rotation);
    return grown;
}

template <class Base>
void ApThreeSized<Base>::DefinitionText(char* out, int capacity, int unit, int precision) const
{
    Str_Format(out, capacity, "%s %s w:%s h:%s c:%s a:%lf", Ap_GetBaseShapeName(this), Ap_GetModifierName(this),
               Units_FormatValue(this->size, unit, precision).text, Units_FormatValue(height, unit, precision).text,
               Units_FormatValue(third, unit, precision).text, this->rotation);
}

// "w" and "h" give width and height, one alone gives both; the third size is "c" or a quarter of
// the smaller size.
template <class Base>
bool ApThreeSized<Base>::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int capacity)
{
    const ApThreeSizeTexts& t = Texts();
    // Base shape and modifier must both match; until this test passes no field is touched.
    if (!definition || definition->baseShape != this->GetBaseShape() || definition->modifier != this->GetModifier()) {
        Ap_AppendError(error, capacity, t.parseModule, t.mismatch);
        return false;
    }
    bool hasW = ApText_Has(definition, kApLabelW);
    bool hasH = ApText_Has(definition, kApLabelH);
    if (!hasW && !hasH) {
        Ap_SetError(error, capacity, t.parseModule, 1);
        return false;
    }
    this->size = ApText_GetInt(definition, hasW ? kApLabelW : kApLabelH);
    height = ApText_GetInt(definition, hasH ? kApLabelH : kApLabelW);
    third = ApText_Has(definition, kApLabelC) ? ApText_GetInt(definition, kApLabelC)
                                              : Ap_QuarterOfSmaller(this->size, height);
    if (ApText_Has(definition, kApLabelA))
        this->rotation = ApText_GetReal(definition, kApLabelA);
    if (ApBase_RebuildValid(this, error, capacity))
        return true;
    // Appended rather than set, so that a reason already written by the validation is kept.
    Ap_AppendError(error, capacity, t.parseModule, t.failed);
    return false;
}

template <class Base>
int ApThreeSized<Base>::ShortName(char* out, int capacity, int unit, int precision) const
{
    Str_Format(out, capacity, "%s%sx%sx%s", Texts().namePrefix, Units_FormatValue(this->size, unit, precision).text,
               Units_FormatValue(height, unit, precision).text, Units_FormatValue(third, unit, precision).text);
    // The result is 1 when a rotation suffix was reported as added, otherwise 0; LongName returns
    // 0 in either case.
    return this->AppendRotationSuffix(out, capacity) ? 1 : 0;
}

template <class Base>
int ApThreeSized<Base>::LongName(char* out, int capacity, int unit, int precision) const
{
    Str_Format(out, capacity, "%s %s:%s:%s", Ap_GetTypeLabel(this), Units_FormatValue(this->size, unit, precision).text,
               Units_FormatValue(height, unit, precision).text, Units_FormatValue(third, unit, precision).text);
    Ap_AppendLongRotation(out, capacity, this->rotation);
    return 0;
}

// The member templates are defined in this source file, so other sources can link against them
// only through these instantiations. A further base class needs its own line here.
template class ApThreeSized<ApHexagon>;
template class ApThreeSized<ApOctagon>;
