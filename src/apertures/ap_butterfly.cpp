// The round and the square butterfly.
#include "apertures/ap_butterfly.h"

#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/internal/ap_shape_parts.h"
#include "model/aperture_params.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/units.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// The lobes in one engine list, merged into one geometry and turned about the origin.
PEGeom mergedTurned(PEGeom first, PEGeom second, double angle)
{
    PEGeom list = KyvexPE_NewPEList();
    // The callers pass freshly built lobes straight in and keep no pointer to them, so this
    // function must dispose of both on failure. Either lobe may arrive null, when its own
    // construction failed. The add comes last in the condition, so it only runs with a list and
    // two lobes present.
    if (!list || !first || !second || Poly_AddGeom(list, first) != kPolyOk) {
        Poly_DeleteGeom(list);
        Poly_DeleteGeom(first);
        Poly_DeleteGeom(second);
        return nullptr;
    }
    if (Poly_AddGeom(list, second) != kPolyOk)
        Poly_DeleteGeom(second);
    PEGeom merged = Poly_Merge(list, 1);
    // The turn yields a new geometry, so the unturned one is deleted afterwards and the caller
    // owns the turned copy alone.
    PEGeom turned = Poly_CopyRotated(merged, 0, 0, angle);
    Poly_DeleteGeom(merged);
    return turned;
}

// A quarter disc of radius r: the clockwise arc from start to end about the origin, then the centre.
PEGeom quarterDisc(int32_t r, GeomPoint start, GeomPoint end)
{
    PEGeom g = KyvexPE_NewPEPoly();
    if (g && Poly_AddArcToLine(g, 0, 0, r, start.x, start.y, end.x, end.y, 1) == kPolyOk) {
        // The arc supplies the outer edge only. Adding the centre and closing the contour gives
        // the two straight edges.
        Poly_AddVtx(g, 0, 0);
        Poly_ClosePoly(g);
        return g;
    }
    Poly_DeleteGeom(g);
    return nullptr;
}

ApRound circleOf(int32_t diameter)
{
    ApRound circle;
    circle.diameter = diameter;
    return circle;
}

} // namespace

bool ApButterfly::SetSizeX(int32_t value) { return Ap_SetSize(this, &diameter, value); }

void ApButterfly::ScaleSizes(Workspace*, double percent)
{
    // A percentage of zero or below leaves the size and the cached shapes untouched.
    if (percent <= 0.0)
        return;
    diameter = Ap_ScaledSize(diameter, percent);
    // GetGeometry keeps its first result, so without the rebuild it would go on returning the
    // shape of the old size.
    ApBase_Rebuild(this);
}

PEGeom ApButterfly::GetGeometry() const
{
    if (!geometry) {
        // Integer division drops the odd unit: a diameter of 5 gives a radius of 2.
        int32_t r = diameter / 2;
        // Running clockwise, (-r, 0) to (0, r) bounds the upper left quarter and (r, 0) to (0, -r)
        // the lower right one. If either fails, the cache stays null and the next call builds
        // again.
        geometry = mergedTurned(quarterDisc(r, GeomPoint{-r, 0}, GeomPoint{0, r}),
                                quarterDisc(r, GeomPoint{r, 0}, GeomPoint{0, -r}), rotation);
    }
    return geometry;
}

// A full circle looks the same at every angle, so the rotation is not passed on.
PEGeom ApButterfly::NewGeometryAt(int32_t x, int32_t y) const { return circleOf(diameter).NewGeometryAt(x, y); }

void ApButterfly::DescribeParameters(ApParamDesc* table) const
{
    // These are the GetModifier values of the round and the square form, in the index order
    // ConvertToVariant uses. The last argument below is the index of the current form.
    static const int kModifiers[2] = {1, 2};
    Ap_DescribeOneSize(table, Msg_GetText(TextModule(), 2), diameter, 1, rotation);
    Ap_DescribeVariants(table, kModifiers, 2, IsSquare() ? 1 : 0);
}

bool ApButterfly::ApplyParameters(const ApParamDesc* table)
{
    return table && Ap_ApplyOneSize(this, &diameter, table);
}

void ApButterfly::StoreCommonSizes(ApParamDesc* table) const { Ap_StoreOneSize(this, diameter, table); }

void ApButterfly::LoadCommonSizes(const ApParamDesc* table) { Ap_LoadOneSize(this, &diameter, table); }

bool ApButterfly::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    // Accepted sizes run from 1 to kGeomLimit - 1.
    int number = diameter <= 0 ? 3 : diameter >= kGeomLimit ? 4 : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, 842, number);
    return false;
}

Aperture* ApButterfly::Clone() const { return Ap_Make<ApButterfly>(*this); }

Aperture* ApButterflySquare::Clone() const { return Ap_Make<ApButterflySquare>(*this); }

Aperture* ApButterfly::NewGrown(int32_t delta) const
{
    // Clone is virtual, so a square butterfly grows into a square one although it inherits this
    // method.
    Aperture* grown = Clone();
    if (grown)
        grown->SetSizeX(Ap_GrownSize(diameter, delta));
    return grown;
}

Aperture* ApButterfly::ConvertToVariant(int index)
{
    // Asking for the present form returns this object itself. On a real change this object is
    // deleted and the caller must go on with the returned pointer; on null it still exists and
    // stays the caller's.
    int own = IsSquare() ? 1 : 0;
    if (index == own)
        return this;
    Aperture* made = nullptr;
    if (index == 0)
        made = Ap_Make<ApButterfly>(GetSizeX());
    else if (index == 1)
        made = Ap_Make<ApButterflySquare>(GetSizeX());
    else
        return nullptr;
    if (!made)
        return nullptr;
    // The size went in through the constructor; the rotation has to be copied before this object
    // is deleted.
    made->SetRotation(GetRotation());
    Ap_Delete(this);
    return made;
}

void ApButterfly::DefinitionText(char* out, int size, int unit, int precision) const
{
    // The formatted value is a temporary that lives until the end of this statement, so its text
    // may be used here but not kept.
    Str_Format(out, size, "%s %s %s:%s a:%lf", Ap_GetBaseShapeName(this), Ap_GetModifierName(this),
               IsSquare() ? "s" : "d", Units_FormatValue(diameter, unit, precision).text, rotation);
}

bool ApButterfly::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    int module = TextModule();
    if (!Ap_DefinitionOfShape(this, definition, module, IsSquare() ? 4 : 5, error, size))
        return false;
    int label = IsSquare() ? kApLabelS : kApLabelD;
    if (!ApText_Has(definition, label)) {
        Ap_SetError(error, size, module, 1);
        return false;
    }
    // The fields are written directly and checked only afterwards, so a definition that fails the
    // check still leaves its values in the object. A missing angle keeps the present rotation.
    diameter = Ap_DefinitionLength(definition, label);
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    if (ApBase_RebuildValid(this, error, size))
        return true;
    Ap_AppendError(error, size, module, IsSquare() ? 5 : 6);
    return false;
}

int ApButterfly::ShortName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s%s", IsSquare() ? "bfs" : "bfr", Units_FormatValue(diameter, unit, precision).text);
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

int ApButterfly::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s", Ap_GetTypeLabel(this), Units_FormatValue(diameter, unit, precision).text);
    Ap_AppendLongRotation(out, size, rotation);
    return 1;
}

bool ApButterfly::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    return Ap_GeomTouchesBoxOutline(GetGeometry(), px, py, x1, y1, x2, y2);
}

int32_t ApButterfly::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y,
                                 GeomPoint* onOther, GeomPoint* onThis) const
{
    return Ap_DeferOrDefaultClearance(this, other, ox, oy, x, y, onOther, onThis);
}

GeomPoint ApButterfly::GetContactPoint(int32_t x, int32_t y) const
{
    // For a diameter of 1000 this is (-250, 250), about 354 from the centre and so within the
    // radius of 500. For the square form it is the middle of the upper left lobe.
    GeomPoint offset = {-diameter / 4, diameter / 4};
    if (std::fabs(rotation) > kApAngleTolerance)
        offset = Geom_RotateVector(offset.x, offset.y, rotation);
    return Geom_AddOffset(x, y, offset.x, offset.y);
}

void ApButterflySquare::LobeCorners(int lobe, GeomPoint corners[5]) const
{
    // The sign of b selects the lobe. With a diameter of 1000, lobe 0 runs through (-500, 0),
    // (-500, 500), (0, 500) and lobe 1 through (500, 0), (500, -500), (0, -500). Negating both
    // coordinates is a half turn, so both stay clockwise.
    int32_t b = lobe == 0 ? diameter / 2 : -(diameter / 2);
    corners[0] = GeomPoint{0, 0};
    corners[1] = GeomPoint{-b, 0};
    corners[2] = GeomPoint{-b, b};
    corners[3] = GeomPoint{0, b};
    Ap_RotatePoints(corners, 4, rotation);
    // Only four corners were turned, so the closing one is copied after the turn.
    corners[4] = corners[0];
}

PEGeom ApButterflySquare::GetGeometry() const
{
    if (!geometry) {
        int32_t b = diameter / 2;
        const GeomPoint upperLeft[5] = {{-b, 0}, {-b, b}, {0, b}, {0, 0}, {-b, 0}};
        const GeomPoint lowerRight[5] = {{0, 0}, {b, 0}, {b, -b}, {0, -b}, {0, 0}};
        geometry = mergedTurned(Ap_GeomFromPoints(upperLeft, 4), Ap_GeomFromPoints(lowerRight, 4), rotation);
    }
    return geometry;
}

PEGeom ApButterflySquare::NewGeometryAt(int32_t x, int32_t y) const
{
    // The halving is done in integers, as for the lobes, but the squares in floating point: at the
    // default size b is 317500, whose square exceeds 32 bits.
    double b = diameter / 2;
    int32_t r = Ap_ClampedSize(std::sqrt(2.0 * b * b));
    return circleOf(2 * r).NewGeometryAt(x, y);
}

bool ApButterflySquare::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    GeomPoint corners[5];
    for (int lobe = 0; lobe < 2; ++lobe) {
        LobeCorners(lobe, corners);
        if (Ap_ConvexTouchesBoxOutline(corners, 4, px, py, x1, y1, x2, y2))
            return true;
    }
    return false;
}

int32_t ApButterflySquare::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    int32_t d[2];
    GeomPoint on[2] = {{px, py}, {px, py}};
    // Turned lobes need the general corner test; unturned ones are plain boxes given as left, top,
    // right, bottom.
    if (std::fabs(rotation) > kApAngleTolerance) {
        GeomPoint corners[5];
        for (int lobe = 0; lobe < 2; ++lobe) {
            LobeCorners(lobe, corners);
            d[lobe] = Ap_CornerDistance(corners, 4, px, py, ax, ay, &on[lobe]);
        }
    } else {
        int32_t b = diameter / 2;
        Box upperLeft = {ax - b, ay + b, ax, ay};
        Box lowerRight = {ax, ay, ax + b, ay - b};
        d[0] = Geom_PointBoxDistance(px, py, upperLeft, &on[0]);
        d[1] = Geom_PointBoxDistance(px, py, lowerRight, &on[1]);
    }
    // A point inside a lobe takes that lobe, the upper left one first; otherwise the smaller
    // distance wins and a tie goes to the upper left. Distances 30 and 20 pick lobe 1, 30 and 40
    // lobe 0, 30 and -5 lobe 1.
    int pick = d[0] < 0 || (d[1] >= 0 && d[1] >= d[0]) ? 0 : 1;
    if (nearest)
        *nearest = on[pick];
    return d[pick];
}

// Each lobe is a square of half the side about its own centre.
int32_t ApButterflySquare::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y,
                                       GeomPoint* onOther, GeomPoint* onThis) const
{
    // With the roles exchanged, the positions and the two result points change places too, so
    // onOther still receives the point on the other aperture.
    if (other && DefersTo(other))
        return other->ClearanceTo(this, x, y, ox, oy, onThis, onOther);
    ApSquare lobe;
    lobe.side = diameter / 2;
    lobe.UpdateShape();
    lobe.SetRotation(rotation);
    int32_t best = kGeomFar;
    for (int sign = 1; sign >= -1; sign -= 2) {
        // At a diameter of 1000 and no rotation, the lobe of side 500 is centred at (-250, 250)
        // first and at (250, -250) second. The offset is turned with the flash, as the lobe itself
        // is.
        GeomPoint centre = Geom_RotateVector(-sign * (diameter / 4), sign * (diameter / 4), rotation);
        GeomPoint a = {ox, oy};
        GeomPoint b = {x, y};
        int32_t d = lobe.ClearanceTo(other, ox, oy, x + centre.x, y + centre.y, &a, &b);
        // The first lobe is stored unconditionally, so the result points are set whatever its
        // clearance; on a tie the second lobe replaces it.
        if (sign == 1 || d <= best) {
            best = d;
            if (onOther)
                *onOther = a;
            if (onThis)
                *onThis = b;
        }
    }
    return best;
}
