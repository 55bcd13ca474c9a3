// The donuts' parameters, texts, copies and conversions; their geometry and measures are in
// ap_donut_shape.cpp.
#include "apertures/ap_donut.h"

#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_sized.h"
#include "apertures/ap_text.h"
#include "apertures/internal/ap_shape_parts.h"
#include "model/aperture_params.h"
#include "model/units.h"

namespace {

constexpr double kInnerShare = 0.75; // a missing inner size is three quarters of the outer one

} // namespace

bool ApDonut::SetSizeX(int32_t value) { return Ap_SetSize(this, &outer, value); }

bool ApDonut::SetInner(int32_t value) { return Ap_SetSize(this, &inner, value); }

void ApDonut::ScaleSizes(Workspace*, double percent) { Ap_ScaleTwoSizes(this, &outer, &inner, percent); }

void ApDonut::DescribeParameters(ApParamDesc* table) const
{
    int module = TextModule();
    Ap_DescribeOneSize(table, Msg_GetText(module, 2), outer, IsSquare() ? 1 : 0, IsSquare() ? rotation : 0.0);
    ApParamDesc_SetCount(table, 2);
    // Row 1 holds the inner size, and ApplyParameters reads it back from the same row.
    ApParamDesc_SetLabel(table, 1, Msg_GetText(module, 3));
    ApParamDesc_SetValue(table, 1, inner, kApParamLength);
    // These are the values GetModifier returns; their positions, 0 round and 1 square, are the
    // indexes ConvertToVariant takes.
    static const int kModifiers[2] = {1, 2};
    Ap_DescribeVariants(table, kModifiers, 2, IsSquare() ? 1 : 0);
}

bool ApDonut::ApplyParameters(const ApParamDesc* table)
{
    int32_t o = ApParamDesc_Value(table, 0);
    int32_t i = ApParamDesc_Value(table, 1);
    if (!table || !Ap_ValidSize(o) || !Ap_ValidSize(i))
        return false;
    // Both sizes have passed the check before either is written, so a rejected table leaves the
    // donut as it was. Equal sizes skip the rebuild.
    if (o != outer || i != inner) {
        outer = o;
        inner = i;
        ApBase_Rebuild(this);
    }
    // A ring has no angle, so the stored one is cleared even when the sizes did not change.
    rotation = 0.0;
    return true;
}

bool ApDonutSquare::ApplyParameters(const ApParamDesc* table) { return Ap_ApplyTwoSizes(this, &outer, &inner, table); }

void ApDonut::StoreCommonSizes(ApParamDesc* table) const
{
    if (!table)
        return;
    table->carrySizeX = outer;
    table->carryInner = inner;
    // A round donut leaves carryRotation alone, so an angle already in the table outlasts it.
    if (IsSquare())
        table->carryRotation = rotation;
}

void ApDonut::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    outer = table->carrySizeX;
    // A carried inner size of 0 counts as missing and is derived: an outer size of 1001 gives
    // 750.75, truncated to 750.
    inner = table->carryInner != 0 ? table->carryInner : Ap_ClampedSize(std::trunc(outer * kInnerShare));
    if (IsSquare())
        rotation = table->carryRotation;
    // The sizes were written directly, so the rebuild has to come after the last of them.
    ApBase_Rebuild(this);
}

bool ApDonut::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    // The first failing test picks the number. Equal sizes give 6, because a hole as wide as the
    // outer size leaves no copper.
    int number = outer <= 0 ? 5 : inner <= 0 ? 4 : inner >= outer ? 6 : outer >= kGeomLimit ? 9 : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, 817, number);
    return false;
}

bool ApDonut::IsEqualTo(const Aperture* other) const
{
    if (!other || other->GetType() != GetType())
        return false;
    const ApDonut* o = static_cast<const ApDonut*>(other); // the same type: a donut of this kind
    // Sizes must match exactly, the angle only within the tolerance, and only for the square kind,
    // as a ring looks the same at any angle.
    return o->outer == outer && o->inner == inner &&
           (!IsSquare() || std::fabs(rotation - o->rotation) <= kApAngleTolerance);
}

Aperture* ApDonut::Clone() const { return Ap_Make<ApDonut>(*this); }

Aperture* ApDonutSquare::Clone() const { return Ap_Make<ApDonutSquare>(*this); }

Aperture* ApDonut::NewGrown(int32_t delta) const
{
    int32_t grownOuter = Ap_GrownSize(outer, delta);
    // Summed in 64 bits, so a large hole and a large delta cannot overflow before the limit is
    // tested. An inner size of 762000 with a delta of -700000 leaves 62000, below 127000, and a
    // solid aperture is made instead of a donut.
    int64_t grownInner = static_cast<int64_t>(inner) + delta;
    Aperture* grown = nullptr;
    if (grownInner < kApDonutMinGrownHole && IsSquare()) {
        ApSquare* square = Ap_Make<ApSquare>();
        if (square) {
            square->side = grownOuter;
            square->UpdateShape();
        }
        grown = square;
    } else if (grownInner < kApDonutMinGrownHole) {
        ApRound* round = Ap_Make<ApRound>();
        if (round)
            round->diameter = grownOuter;
        grown = round;
    } else {
        int32_t hole = Ap_ClampedSize(static_cast<double>(grownInner));
        grown = IsSquare() ? static_cast<Aperture*>(Ap_Make<ApDonutSquare>(grownOuter, hole))
                           : static_cast<Aperture*>(Ap_Make<ApDonut>(grownOuter, hole));
    }
    // The constructors above take sizes only, so the angle is handed over here, both to a solid
    // square and to a square donut.
    if (grown && IsSquare())
        grown->SetRotation(rotation);
    return grown;
}

Aperture* ApDonut::ConvertToVariant(int index)
{
    int own = IsSquare() ? 1 : 0;
    // Asking for the present kind returns this object itself, so the caller must not take the
    // result for a second aperture.
    if (index == own)
        return this;
    Aperture* made = nullptr;
    if (index == 0)
        made = Ap_Make<ApDonut>(outer, inner);
    else if (index == 1)
        made = Ap_Make<ApDonutSquare>(outer, inner);
    else
        return nullptr;
    // A successful conversion deletes this object, and the caller must go on with the returned
    // pointer only. After a failed allocation or an unknown index the result is null and this
    // object stays alive.
    if (made)
        Ap_Delete(this);
    return made;
}

void ApDonut::DefinitionText(char* out, int size, int unit, int precision) const
{
    const char* base = Ap_GetBaseShapeName(this);
    const char* modifier = Ap_GetModifierName(this);
    UnitsText o = Units_FormatValue(outer, unit, precision);
    UnitsText i = Units_FormatValue(inner, unit, precision);
    if (IsSquare())
        Str_Format(out, size, "%s %s os:%s is:%s a:%lf", base, modifier, o.text, i.text, rotation);
    else
        Str_Format(out, size, "%s %s od:%s id:%s", base, modifier, o.text, i.text);
}

bool ApDonut::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    int module = TextModule();
    if (!Ap_DefinitionOfShape(this, definition, module, IsSquare() ? 7 : 10, error, size))
        return false;
    // These labels have to stay in step with the ones DefinitionText writes: os and is for the
    // square kind, od and id for the round one.
    int outerLabel = IsSquare() ? kApLabelOs : kApLabelOd;
    int innerLabel = IsSquare() ? kApLabelIs : kApLabelId;
    bool hasOuter = ApText_Has(definition, outerLabel);
    bool hasInner = ApText_Has(definition, innerLabel);
    if (!hasOuter && !hasInner) {
        Ap_SetError(error, size, module, 1);
        return false;
    }
    int32_t o = Ap_DefinitionLength(definition, outerLabel);
    int32_t i = Ap_DefinitionLength(definition, innerLabel);
    // The flags decide which value is used, so the length read for a missing label never reaches a
    // member. An inner size of 750 alone gives an outer size of 1000; an outer size of 1001 alone
    // gives an inner size of 750.
    outer = hasOuter ? o : Ap_ClampedSize(std::trunc(i / kInnerShare));
    inner = hasInner ? i : Ap_ClampedSize(std::trunc(o * kInnerShare));
    if (IsSquare() && ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    if (ApBase_RebuildValid(this, error, size))
        return true;
    Ap_AppendError(error, size, module, IsSquare() ? 8 : 11);
    return false;
}

int ApDonut::ShortName(char* out, int size, int unit, int precision) const
{
    // The formatted sizes are temporaries that live until the end of this statement, long enough
    // for the call but not for keeping their text pointers.
    Str_Format(out, size, "%s%sx%s", IsSquare() ? "donut_s" : "donut_r", Units_FormatValue(outer, unit, precision).text,
               Units_FormatValue(inner, unit, precision).text);
    if (!IsSquare())
        return 1;
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

int ApDonut::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s:%s", Ap_GetTypeLabel(this), Units_FormatValue(outer, unit, precision).text,
               Units_FormatValue(inner, unit, precision).text);
    if (IsSquare())
        Ap_AppendLongRotation(out, size, rotation);
    return IsSquare() ? 0 : 1;
}
