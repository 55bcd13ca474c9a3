/*
 * Implements the round aperture, whose shape rests on a single number, the diameter. The draw
 * list, extents and polygon are derived from it on first request and cached around the origin, so
 * methods such as ScaleSizes and ApplyParameters rebuild after changing it. The measuring methods
 * work from the diameter and the flash position passed in. The radius is diameter / 2, truncated,
 * so an odd diameter loses half a unit on each side.
 */
#include <cstdlib>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "journal/undo_journal.h"
#include "model/aperture_params.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/units.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr int kRoundModule = 813;

} // namespace

bool ApRound::SetDiameter(int32_t value) { return Ap_SetSize(this, &diameter, value); }

void ApRound::ScaleSizes(Workspace*, double percent)
{
    if (percent <= 0.0)
        return;
    diameter = Ap_ScaledSize(diameter, percent);
    ApBase_Rebuild(this);
}

SList* ApRound::GetDrawList() const
{
    if (drawList)
        return drawList;
    drawList = Node_NewList();
    DrawAttr attr = {nullptr, -1, kFillFilled, 0};
    Item_AddCircle(drawList, 0, 0, diameter / 2, &attr);
    return drawList;
}

// Every D-code definition makes an aperture to compare with the table's, and the extents of
// each: a circle made and freed for the box alone was most of a round one's cost. No circle is
// made below a radius of 1, and its box is then empty at the origin.
Box ApRound::GetExtents() const
{
    // A box with xmin above xmax marks extents not computed yet. A diameter of 5 gives r = 2 and a
    // box from -2 to 2; a diameter of 1 gives r = 0 and the zero box, which still counts as
    // computed.
    if (extents.xmin > extents.xmax) {
        const int32_t r = diameter / 2;
        extents = r >= 1 ? Box {-r, r, r, -r} : Box {0, 0, 0, 0};
    }
    return extents;
}

PEGeom ApRound::GetGeometry() const
{
    if (!geometry)
        geometry = Poly_NewCircle(0, 0, diameter / 2, 1);
    return geometry;
}

// Two clockwise half arcs from the leftmost point round to it again.
PEGeom ApRound::NewGeometryAt(int32_t x, int32_t y) const
{
    int32_t r = diameter / 2;
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    // If either arc fails, the partial polygon is deleted, so the result is a complete circle or
    // null.
    if (Poly_AddArcToLine(g, x, y, r, x - r, y, x + r, y, 1) != kPolyOk ||
        Poly_AddArcToLine(g, x, y, r, x + r, y, x - r, y, 1) != kPolyOk) {
        Poly_DeleteGeom(g);
        return nullptr;
    }
    Poly_ClosePoly(g);
    return g;
}

void ApRound::DescribeParameters(ApParamDesc* table) const
{
    Ap_DescribeOneSize(table, Msg_GetText(kRoundModule, 2), diameter, 0, 0.0);
}

bool ApRound::ApplyParameters(const ApParamDesc* table)
{
    int32_t value = ApParamDesc_Value(table, 0);
    if (!Ap_ValidSize(value))
        return false;
    // An unchanged diameter skips the rebuild and leaves the rotation alone; a new one resets it,
    // since turning a circle changes nothing.
    if (value != diameter) {
        rotation = 0.0;
        diameter = value;
        ApBase_Rebuild(this);
    }
    return true;
}

void ApRound::StoreCommonSizes(ApParamDesc* table) const
{
    // The carried height is not written, as a circle has one size.
    if (table)
        table->carrySizeX = diameter;
}

void ApRound::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    diameter = table->carrySizeX;
    ApBase_Rebuild(this);
}

bool ApRound::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    // A diameter of 0 passes; the accepted range is 0 to kGeomLimit - 1.
    if (diameter < 0) {
        Ap_SetError(error, size, kRoundModule, 4);
        return false;
    }
    if (diameter >= kGeomLimit) {
        Ap_SetError(error, size, kRoundModule, 3);
        return false;
    }
    return true;
}

bool ApRound::IsEqualTo(const Aperture* other) const
{
    // The type test must precede the cast. Rotation is not compared, because it does not alter a
    // circle.
    return other && other->GetType() == kApTypeRound &&
           static_cast<const ApRound*>(other)->GetDiameter() == diameter;
}

Aperture* ApRound::Clone() const { return Ap_Make<ApRound>(*this); }

Aperture* ApRound::NewGrown(int32_t delta) const
{
    ApRound* grown = Ap_Make<ApRound>();
    // A null from Ap_Make is passed on to the caller.
    if (grown)
        grown->diameter = Ap_GrownSize(diameter, delta);
    return grown;
}

void ApRound::DefinitionText(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s d:%s", Ap_GetBaseShapeName(this), Units_FormatValue(diameter, unit, precision).text);
}

bool ApRound::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    // This check has to pass before the label is read, and until then the diameter keeps its old
    // value.
    if (!Ap_DefinitionFits(this, definition, kApLabelD, kRoundModule, error, size))
        return false;
    diameter = ApText_GetInt(definition, kApLabelD);
    return Ap_FinishDefinition(this, kRoundModule, error, size);
}

int ApRound::ShortName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "r%s", Units_FormatValue(diameter, unit, precision).text);
    return 1;
}

int ApRound::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s", Ap_GetTypeLabel(this), Units_FormatValue(diameter, unit, precision).text);
    return 1;
}

bool ApRound::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    Box box = Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2});
    GeomPoint edge;
    int32_t d = Geom_PointBoxDistance(px, py, box, &edge);
    // The magnitude is compared, so the circle must reach the box's outline: with a radius of 10,
    // distances of 8 and -8 hit, while -25 misses just as 25 does.
    return std::abs(d) <= diameter / 2;
}

int32_t ApRound::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    int32_t r = diameter / 2;
    GeomPoint on = {ax + r, ay};
    // From the centre itself no direction leads to the circle, so the distance is -r and the
    // nearest point stays at the preset rightmost one.
    int32_t d = px == ax && py == ay ? -r : Geom_PointTowards(px, py, ax, ay, r, &on);
    if (nearest)
        *nearest = on;
    return d;
}

int32_t ApRound::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                             GeomPoint* onThis) const
{
    if (!other)
        return kGeomFar;
    GeomPoint q = {x, y};
    // Works in two steps: the point q of the other aperture nearest to this centre, then the
    // distance from q to this circle. If q lies 100 from the centre and the radius is 30, the
    // result is 70.
    int32_t d = other->DistanceTo(x, y, ox, oy, &q);
    GeomPoint p = q;
    int32_t rc = DistanceTo(q.x, q.y, x, y, &p);
    if (onOther)
        *onOther = q;
    if (onThis)
        *onThis = p;
    // Contact gives 0: d <= 0 means this centre is on or inside the other aperture, and rc < 0
    // means q lies inside this circle. The two points are handed out in that case too.
    return d <= 0 || rc < 0 ? 0 : rc;
}
