/*
 * Draws, measures, names and parses the target aperture, whose dimensions are fractions of the one
 * field size, turned by rotation. Mark packs them for the shared Ap_Mark helpers behind the
 * geometry, the extents and the hit test. The geometry, draw list and outline list are made on
 * first request and kept in members that the getters hand out directly. A change of size therefore
 * has to be followed by a rebuild, as in ScaleSizes and ParseDefinition.
 */
#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_moire.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/internal/ap_mark.h"
#include "apertures/internal/ap_shape_parts.h"
#include "model/aperture_params.h"
#include "model/list.h"
#include "model/units.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr int kTargetModule = 823;

} // namespace

// One ring between S/6 and S/4; bars whose axis reaches 11 S/24 with round ends of S/24.
ApMarkShape ApTarget::Mark() const
{
    // The ring width is the difference of the two truncated radii, which puts the inner edge at
    // exactly size / 6. A size of 2400 gives outer radius 600, width 200, axis reach 1100 and bar
    // ends of 100, so the tips lie at 1200, half the size. The product with 11 is taken in 64 bits
    // because it passes the 32-bit range from a size of about 195 million.
    return ApMarkShape{size / 4, size / 4 - size / 6, 1, 11 * static_cast<int64_t>(size) / 24, size / 24, rotation};
}

bool ApTarget::SetSizeX(int32_t value) { return Ap_SetSize(this, &size, value); }

void ApTarget::ScaleSizes(Workspace*, double percent)
{
    if (percent <= 0.0)
        return;
    size = Ap_ScaledSize(size, percent);
    ApBase_Rebuild(this);
}

SList* ApTarget::GetDrawList() const
{
    if (drawList)
        return drawList;
    drawList = Node_NewList();
    int32_t width = size / 12;
    // The circle is given by its middle line: at size 2400 a stroke 200 wide on radius 500 covers
    // 400 to 600, the ring Mark describes. The cross gets the same reach of 1100 as there.
    Ap_MarkAddCircle(drawList, Geom_Narrow(5 * static_cast<int64_t>(size) / 24), width);
    Ap_MarkAddCross(drawList, (size - width) / 2, width, rotation);
    return drawList;
}

SList* ApTarget::GetOutlineDrawList() const
{
    if (!outlineList)
        outlineList = Ap_MarkOutlineItems(GetGeometry());
    return outlineList;
}

PEGeom ApTarget::GetGeometry() const
{
    if (!geometry)
        geometry = Ap_MarkGeometry(Mark());
    return geometry;
}

Box ApTarget::GetExtents() const
{
    Box box;
    // Inverted x bounds mean that no extents are stored yet. The box is copied only on success, so
    // otherwise the base class still finds them unset.
    if (extents.xmin > extents.xmax && !geometry && Ap_MarkExtents(Mark(), &box))
        extents = box;
    return Aperture::GetExtents();
}

PEGeom ApTarget::CopyGeometry() const { return Ap_MarkCopyWithoutVoids(GetGeometry()); }

PEGeom ApTarget::NewGeometryAt(int32_t x, int32_t y) const { return Poly_NewCircle(x, y, size / 4, 1); }

void ApTarget::DescribeParameters(ApParamDesc* table) const
{
    Ap_DescribeOneSize(table, Msg_GetText(kTargetModule, 2), size, 1, rotation);
}

bool ApTarget::ApplyParameters(const ApParamDesc* table) { return Ap_ApplyOneSize(this, &size, table); }

void ApTarget::StoreCommonSizes(ApParamDesc* table) const { Ap_StoreOneSize(this, size, table); }

void ApTarget::LoadCommonSizes(const ApParamDesc* table) { Ap_LoadOneSize(this, &size, table); }

bool ApTarget::Validate(char* error, int size_) const
{
    if (error && size_ > 0)
        error[0] = '\0';
    int number = size <= 0 ? 3 : size >= kGeomLimit ? 4 : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size_, kTargetModule, number);
    return false;
}

bool ApTarget::IsEqualTo(const Aperture* other) const
{
    // Rotations are compared as plain numbers, so 0 and 360 degrees count as different.
    return other && other->GetType() == kApTypeTarget && other->GetSizeX() == size &&
           std::fabs(rotation - other->GetRotation()) <= kApAngleTolerance;
}

Aperture* ApTarget::Clone() const { return Ap_Make<ApTarget>(*this); }

Aperture* ApTarget::NewGrown(int32_t delta) const
{
    ApTarget* grown = Ap_Make<ApTarget>();
    if (!grown)
        return nullptr;
    grown->size = Ap_GrownSize(size, delta);
    grown->SetRotation(rotation);
    return grown;
}

void ApTarget::DefinitionText(char* out, int size_, int unit, int precision) const
{
    Str_Format(out, size_, "%s d:%s a:%lf", Ap_GetBaseShapeName(this), Units_FormatValue(size, unit, precision).text,
               rotation);
}

bool ApTarget::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size_)
{
    if (!Ap_DefinitionFits(this, definition, kApLabelD, kTargetModule, error, size_))
        return false;
    // Validate looks at the members, so the new values go in first and the old pair is put back on
    // refusal. A definition without an angle keeps the present rotation.
    int32_t oldSize = size;
    double oldRotation = rotation;
    size = ApText_GetInt(definition, kApLabelD);
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    if (!Validate(error, size_)) {
        size = oldSize;
        rotation = oldRotation;
        Ap_AppendError(error, size_, kTargetModule, 6);
        return false;
    }
    ApBase_Rebuild(this);
    return true;
}

int ApTarget::ShortName(char* out, int size_, int unit, int precision) const
{
    Str_Format(out, size_, "moire%sx%sx1x%sx%sx%d", Units_FormatValue(size / 12, unit, precision).text,
               Units_FormatValue(size / 6, unit, precision).text, Units_FormatValue(size / 12, unit, precision).text,
               Units_FormatValue(size, unit, precision).text, Ap_MarkNameAngle(rotation));
    return 1;
}

int ApTarget::LongName(char* out, int size_, int unit, int precision) const
{
    Str_Format(out, size_, "%s %s", Ap_GetTypeLabel(this), Units_FormatValue(size, unit, precision).text);
    Ap_AppendLongRotation(out, size_, rotation);
    return 1;
}

bool ApTarget::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    // The helper takes the point before the box, the reverse of this method's order.
    return Ap_MarkTouchesBoxOutline(Mark(), px, py, x1, y1, x2, y2);
}

int32_t ApTarget::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                              GeomPoint* onThis) const
{
    return Ap_MarkClearance(this, other, ox, oy, x, y, onOther, onThis);
}
