/*
 * Implements the common behaviour of flash shapes described by a width, a height and a rotation,
 * along with free helpers that other shapes can call with their own fields. Values enter through
 * the setters, the parameter table, carried sizes or a parsed definition, and each of these paths
 * ends in a rebuild once it has stored something new. Geometry is made on demand through the
 * derived class's NewGeometryAt and then serves the hit test. Derived classes supply the text
 * module, name prefix and default proportions through virtual methods.
 */
#include "apertures/ap_sized.h"

#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/internal/ap_shape_parts.h"
#include "model/aperture_params.h"
#include "model/geom_box.h"
#include "model/units.h"
#include "platform/kyvexpe/poly_wrap.h"

int32_t Ap_ClampedSize(double size)
{
    // NaN fails the first test and is refused like a negative size.
    if (!(size >= 0.0))
        return -1;
    // The limit is tested before the conversion because casting a double beyond the int32_t range
    // is undefined.
    if (size > kGeomLimit)
        return kGeomLimit;
    return static_cast<int32_t>(size);
}

int32_t Ap_DefinitionLength(const ApParamSet* definition, int label)
{
    if (!ApText_Has(definition, label))
        return 0;
    // Truncation comes before the sign test, so -0.4 becomes zero and gives 0, while -1.2 becomes
    // -1 and is refused later by validation.
    double value = std::trunc(ApText_GetReal(definition, label));
    return Ap_ClampedSize(value);
}

bool Ap_GeomTouchesBoxOutline(PEGeom g, int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Works on a moved copy, so the caller's geometry at the origin stays unchanged; the copy is
    // deleted at the end.
    PEGeom flash = Poly_CopyMoved(g, px, py);
    if (!flash)
        return false;
    Box box = Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2});
    const GeomPoint corners[5] = {{box.xmin, box.ymax}, {box.xmax, box.ymax}, {box.xmax, box.ymin},
                                  {box.xmin, box.ymin}, {box.xmin, box.ymax}};
    // Index 4 is the last point, which repeats the first and closes the window outline.
    PEGeom window = Ap_GeomFromPoints(corners, 4);
    bool touches = false;
    if (window) {
        // Only the existence of a meeting point matters here; the returned geometry is deleted at
        // once.
        PEGeom met = Poly_GetIntersectPt(window, flash);
        touches = met != nullptr;
        Poly_DeleteGeom(met);
    }
    // Boundaries apart: the window outline lies wholly in the flash's area or wholly outside it.
    if (!touches)
        touches = Poly_PtInPolys(flash, box.xmin, box.ymax) != 0;
    Poly_DeleteGeom(window);
    Poly_DeleteGeom(flash);
    return touches;
}

int32_t Ap_DeferOrDefaultClearance(const Aperture* self, const Aperture* other, int32_t ox, int32_t oy, int32_t x,
                                   int32_t y, GeomPoint* onOther, GeomPoint* onThis)
{
    if (!self)
        return kGeomFar;
    // The roles are swapped for the other aperture, so both the positions and the two result
    // points change places in the call. Each nearest point still ends up with the aperture it
    // belongs to.
    if (other && self->DefersTo(other))
        return other->ClearanceTo(self, x, y, ox, oy, onThis, onOther);
    // The qualified name bypasses virtual dispatch. A plain call would enter
    // ApTwoSizes::ClearanceTo again, which calls this function, and the recursion would not end.
    return self->Aperture::ClearanceTo(other, ox, oy, x, y, onOther, onThis);
}

bool ApTwoSizes::SetSizeX(int32_t value) { return Ap_SetSize(this, &width, value); }

bool ApTwoSizes::SetSizeY(int32_t value) { return Ap_SetSize(this, &height, value); }

void ApTwoSizes::ScaleSizes(Workspace*, double percent) { Ap_ScaleTwoSizes(this, &width, &height, percent); }

void ApTwoSizes::DescribeParameters(ApParamDesc* table) const
{
    int module = TextModule();
    Ap_DescribeOneSize(table, Msg_GetText(module, 2), width, 1, rotation);
    ApParamDesc_SetCount(table, 2);
    ApParamDesc_SetLabel(table, 1, Msg_GetText(module, 3));
    ApParamDesc_SetValue(table, 1, height, kApParamLength);
}

bool Ap_ApplyTwoSizes(Aperture* ap, int32_t* first, int32_t* second, const ApParamDesc* table)
{
    int32_t a = ApParamDesc_Value(table, 0);
    int32_t b = ApParamDesc_Value(table, 1);
    double angle = ApParamDesc_Rotation(table);
    if (!ap || !table || !Ap_ValidSize(a) || !Ap_ValidSize(b))
        return false;
    // Applying an unchanged table skips the rebuild.
    if (a != *first || b != *second || angle != ap->rotation) {
        *first = a;
        *second = b;
        ap->rotation = angle;
        ApBase_Rebuild(ap);
    }
    return true;
}

void Ap_ScaleTwoSizes(Aperture* ap, int32_t* first, int32_t* second, double percent)
{
    if (!ap || percent <= 0.0)
        return;
    *first = Ap_ScaledSize(*first, percent);
    *second = Ap_ScaledSize(*second, percent);
    ApBase_Rebuild(ap);
}

bool Ap_DefinitionOfShape(const Aperture* ap, const ApParamSet* definition, int module, int mismatch, char* error,
                          int size)
{
    // A null aperture or definition counts as a mismatch and takes the same path to the error
    // text.
    if (ap && definition && definition->baseShape == ap->GetBaseShape() &&
        definition->modifier == ap->GetModifier())
        return true;
    if (mismatch > 0)
        Ap_AppendError(error, size, module, mismatch);
    return false;
}

void Ap_StoreTwoSizes(ApParamDesc* table, int32_t first, int32_t second, double rotation)
{
    if (!table)
        return;
    table->carrySizeX = first;
    table->carrySizeY = second;
    table->carryRotation = rotation;
}

bool ApTwoSizes::ApplyParameters(const ApParamDesc* table) { return Ap_ApplyTwoSizes(this, &width, &height, table); }

void ApTwoSizes::StoreCommonSizes(ApParamDesc* table) const { Ap_StoreTwoSizes(table, width, height, rotation); }

void ApTwoSizes::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    width = table->carrySizeX;
    // The width has to be stored first because the derived height reads it. A carried width of
    // 1000 with height 0 gives a height of 500, or 2000 for a shape with TallDefault.
    height = table->carrySizeY != 0 ? table->carrySizeY : DerivedHeight(width);
    rotation = table->carryRotation;
    ApBase_Rebuild(this);
}

// Halving drops an odd remainder, so 101 gives 50. Doubling is done in floating point and clamped:
// a width of 400,000,000 gives 715,000,000 instead of overflowing an int32_t.
int32_t ApTwoSizes::DerivedHeight(int32_t w) const
{
    return TallDefault() ? Ap_ClampedSize(2.0 * w) : w / 2;
}

int32_t ApTwoSizes::DerivedWidth(int32_t h) const
{
    return TallDefault() ? h / 2 : Ap_ClampedSize(2.0 * h);
}

void ApTwoSizes::DefinitionText(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s w:%s h:%s a:%lf", Ap_GetBaseShapeName(this),
               Units_FormatValue(width, unit, precision).text, Units_FormatValue(height, unit, precision).text,
               rotation);
}

// The shape and the presence of a size are checked before any field changes. After that the parsed
// values are stored and remain even if validation fails.
bool ApTwoSizes::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    int module = TextModule();
    if (!Ap_DefinitionOfShape(this, definition, module, MismatchText(), error, size))
        return false;
    bool hasW = ApText_Has(definition, kApLabelW);
    bool hasH = ApText_Has(definition, kApLabelH);
    if (!hasW && !hasH) {
        Ap_SetError(error, size, module, 1);
        return false;
    }
    int32_t w = Ap_DefinitionLength(definition, kApLabelW);
    int32_t h = Ap_DefinitionLength(definition, kApLabelH);
    // Each missing size comes from the one given: without TallDefault, w of 2000 alone makes the
    // height 1000, and h of 2000 alone makes the width 4000. When both are present no derived
    // value is used.
    width = hasW ? w : DerivedWidth(h);
    height = hasH ? h : DerivedHeight(w);
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    if (ApBase_RebuildValid(this, error, size))
        return true;
    // Appended after the text that validation has already put into the buffer.
    if (UndefinedText() > 0)
        Ap_AppendError(error, size, module, UndefinedText());
    return false;
}

int ApTwoSizes::ShortName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s%sx%s", ShortPrefix(), Units_FormatValue(width, unit, precision).text,
               Units_FormatValue(height, unit, precision).text);
    // The result tells whether a rotation suffix was added, whereas LongName answers 0 either way.
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

int ApTwoSizes::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s:%s", Ap_GetTypeLabel(this), Units_FormatValue(width, unit, precision).text,
               Units_FormatValue(height, unit, precision).text);
    Ap_AppendLongRotation(out, size, rotation);
    return 0;
}

PEGeom ApTwoSizes::GetGeometry() const
{
    // The first request builds the geometry and later ones return the same object. If the build
    // gives null, the next call tries again.
    if (!geometry)
        geometry = NewGeometryAt(0, 0);
    return geometry;
}

bool ApTwoSizes::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    return Ap_GeomTouchesBoxOutline(GetGeometry(), px, py, x1, y1, x2, y2);
}

int32_t ApTwoSizes::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y,
                                GeomPoint* onOther, GeomPoint* onThis) const
{
    return Ap_DeferOrDefaultClearance(this, other, ox, oy, x, y, onOther, onThis);
}

// The number of the failed check is also the number of its catalogue text. The buffer is emptied
// first, so a valid shape leaves no older message behind.
bool ApTwoSizes::ReportCheck(int number, char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    if (number == 0)
        return true;
    Ap_SetError(error, size, TextModule(), number);
    return false;
}
