/*
 * Holds the steps that several shape classes share around the parameter table: describing rows and
 * variants, applying edited values, and carrying sizes from one shape to another. Data runs from a
 * shape's fields into an ApParamDesc and back. The one-size functions take the aperture and
 * rebuild it themselves, while Ap_ApplyThreeSizes sees bare fields and leaves the rebuild to its
 * caller. The remaining functions are small calculations on sizes and arcs.
 */
#include "apertures/internal/ap_shape_parts.h"

#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "model/aperture_params.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

// The growth ratio of one size; a size of 0 counts as unchanged so that the ratio stays finite.
double growthOf(int32_t grown, int32_t size) { return size > 0 ? static_cast<double>(grown) / size : 1.0; }

} // namespace

int32_t Ap_QuarterOfSmaller(int32_t width, int32_t height) { return (width < height ? width : height) / 4; }

// Scales the third size by the mean growth of the other two. Width 100 to 150 is 1.5 and height
// 200 to 250 is 1.25, so the mean is 1.375 and a third size of 40 becomes 55.
int32_t Ap_GrownThird(int32_t width, int32_t height, int32_t grownWidth, int32_t grownHeight, int32_t third)
{
    double mean = (growthOf(grownWidth, width) + growthOf(grownHeight, height)) / 2.0;
    return Geom_Trunc(mean * third);
}

void Ap_DescribeThreeSizes(ApParamDesc* table, int module, const int labels[3], const int32_t values[3], double rotation,
                           const int* modifiers, int variantCount, int variant)
{
    Ap_DescribeOneSize(table, Msg_GetText(module, labels[0]), values[0], 1, rotation);
    // The one-size description fills row 0 and the rotation first; the count is raised afterwards
    // to make room for rows 1 and 2.
    ApParamDesc_SetCount(table, 3);
    for (int i = 1; i < 3; ++i) {
        ApParamDesc_SetLabel(table, i, Msg_GetText(module, labels[i]));
        ApParamDesc_SetValue(table, i, values[i], kApParamLength);
    }
    Ap_DescribeVariants(table, modifiers, variantCount, variant);
}

void Ap_DescribeVariants(ApParamDesc* table, const int* modifiers, int variantCount, int variant)
{
    ApParamDesc_SetHasChoices(table, 1);
    ApParamDesc_SetChoiceCount(table, variantCount);
    for (int i = 0; i < variantCount; ++i)
        ApParamDesc_SetChoiceLabel(table, i, Ap_ModifierText(modifiers[i]));
    ApParamDesc_SetChoice(table, variant);
}

// All three values are checked before the first is stored, so a refused table leaves the sizes and
// rotation as they were. The changed flag is written only when the answer is true; it tells the
// caller whether a rebuild is due.
bool Ap_ApplyThreeSizes(const ApParamDesc* table, int32_t* sizes[3], double* rotation, bool* changed)
{
    int32_t v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = ApParamDesc_Value(table, i);
        if (!Ap_ValidSize(v[i]))
            return false;
    }
    double angle = ApParamDesc_Rotation(table);
    *changed = angle != *rotation || v[0] != *sizes[0] || v[1] != *sizes[1] || v[2] != *sizes[2];
    if (*changed) {
        for (int i = 0; i < 3; ++i)
            *sizes[i] = v[i];
        *rotation = angle;
    }
    return true;
}

void Ap_AppendLongRotation(char* out, int size, double rotation)
{
    char angle[32];
    if (!out || !Ap_FormatAngle(rotation, angle, sizeof angle))
        return;
    int used = Str_Length(out);
    Str_Format(out + used, size - used, " a%s", angle);
}

bool Ap_ApplyOneSize(Aperture* ap, int32_t* size, const ApParamDesc* table)
{
    int32_t value = ApParamDesc_Value(table, 0);
    double angle = ApParamDesc_Rotation(table);
    if (!ap || !size || !Ap_ValidSize(value))
        return false;
    if (value != *size || angle != ap->rotation) {
        *size = value;
        ap->rotation = angle;
        ApBase_Rebuild(ap);
    }
    return true;
}

void Ap_StoreOneSize(const Aperture* ap, int32_t size, ApParamDesc* table)
{
    if (!ap || !table)
        return;
    table->carrySizeX = size;
    table->carryRotation = ap->rotation;
}

void Ap_LoadOneSize(Aperture* ap, int32_t* size, const ApParamDesc* table)
{
    if (!ap || !size || !table)
        return;
    *size = table->carrySizeX;
    ap->rotation = table->carryRotation;
    // Rebuilds even when the carried values equal the old ones.
    ApBase_Rebuild(ap);
}


bool Ap_ArcPieceRestores(int32_t R, double span)
{
    const int32_t deviation = KyvexPE_GetDeviation();
    // Past this test the radius exceeds the deviation, so the ratio below stays under 1 and acos
    // gets an argument between 0 and 1.
    if (deviation < 16 || R <= deviation)
        return false;
    // The angle whose arc rises above its chord by exactly the deviation. With a deviation of 16
    // and R of 32, acos(0.5) gives a chord angle of 120 degrees, so the span must reach 240
    // degrees.
    const double chord = 2.0 * std::acos(1.0 - static_cast<double>(deviation) / R);
    return span >= 2.0 * chord;
}
