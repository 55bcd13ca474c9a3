// The plain thermal (type 5): a round ring with four cuts as wide as the ring; and what every
// thermal shares (ring and cut builders, the variant factory, the template cache).
#include "apertures/ap_thermal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/internal/ap_shape_parts.h"
#include "apertures/internal/ap_thermal_util.h"
#include "model/aperture_params.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/units.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr int kModule = 829;
constexpr int32_t kBarOverhang = 5; // cut bars reach this far beyond the ring

int32_t clampedSize(double value)
{
    if (value > kGeomLimit)
        return kGeomLimit;
    if (value < -kGeomLimit)
        return -kGeomLimit;
    return Geom_Trunc(value);
}

} // namespace

ApThermalFactors& Ap_ThermalFactors()
{
    // Process-wide: the program-wide factors of the settings file.
    static ApThermalFactors factors;
    return factors;
}

PEGeom ApThermal_NewRing(int32_t R, int32_t r)
{
    ApRound disc;
    disc.diameter = 2 * R;
    PEGeom ring = disc.NewGeometryAt(0, 0);
    PEGeom list = KyvexPE_NewPEList();
    if (!ring || !list) {
        Poly_DeleteGeom(ring);
        Poly_DeleteGeom(list);
        return nullptr;
    }
    if (r >= 1)
        Poly_AddVoidCircle(ring, 0, 0, r);
    Poly_AddGeom(list, ring);
    return list;
}

PEGeom ApThermal_NewQuad(GeomPoint a, GeomPoint b, GeomPoint c, GeomPoint d)
{
    const GeomPoint points[4] = {a, b, c, d};
    return Ap_GeomFromPoints(points, 3);
}

PEGeom ApThermal_SubtractCut(PEGeom shape, PEGeom cut)
{
    if (!shape || !cut)
        return shape;
    PEGeom result = Poly_Subtract(shape, cut);
    Poly_DeleteGeom(shape);
    return result;
}

void ApThermal_AddSolid(PEGeom list, PEGeom piece)
{
    if (piece && Poly_Direction(piece) != 1)
        Poly_Reverse(piece);
    Poly_AddGeom(list, piece);
}

PEGeom ApThermal_SubtractTurned(PEGeom shape, PEGeom cut, double angle)
{
    PEGeom turned = Poly_CopyRotated(cut, 0, 0, angle);
    PEGeom result = ApThermal_SubtractCut(shape, turned);
    Poly_DeleteGeom(turned);
    return result;
}

PEGeom ApThermal_SubtractTurnedAll(PEGeom shape, PEGeom cut, double first, double step, int32_t count)
{
    if (count <= 1) {
        for (int32_t k = 0; k < count && shape; ++k)
            shape = ApThermal_SubtractTurned(shape, cut, first + k * step);
        return shape;
    }
    PEGeom cuts = KyvexPE_NewPEList();
    if (!cuts) {
        Poly_DeleteGeom(shape);
        return nullptr;
    }
    for (int32_t k = 0; k < count; ++k)
        ApThermal_AddSolid(cuts, Poly_CopyRotated(cut, 0, 0, first + k * step));
    shape = ApThermal_SubtractCut(shape, cuts);
    Poly_DeleteGeom(cuts);
    return shape;
}

namespace {

// Where the line through a and b meets the line through c and d, as a fraction t along a to b
// and u along c to d; false for parallel lines. The cross products of grid coordinates are exact
// in 128 bits.
bool lineCrossing(GeomPoint a, GeomPoint b, GeomPoint c, GeomPoint d, long double* t, long double* u)
{
    const __int128 rx = int64_t{b.x} - a.x;
    const __int128 ry = int64_t{b.y} - a.y;
    const __int128 sx = int64_t{d.x} - c.x;
    const __int128 sy = int64_t{d.y} - c.y;
    const __int128 qx = int64_t{c.x} - a.x;
    const __int128 qy = int64_t{c.y} - a.y;
    const __int128 den = rx * sy - ry * sx;
    if (den == 0)
        return false;
    *t = static_cast<long double>(qx * sy - qy * sx) / static_cast<long double>(den);
    *u = static_cast<long double>(qx * ry - qy * rx) / static_cast<long double>(den);
    return true;
}

GeomPoint roundedAlong(GeomPoint a, GeomPoint b, long double t)
{
    const long double x = a.x + t * (static_cast<long double>(b.x) - a.x);
    const long double y = a.y + t * (static_cast<long double>(b.y) - a.y);
    return GeomPoint{static_cast<int32_t>(std::llround(x)), static_cast<int32_t>(std::llround(y))};
}

// The outline of the union of the spokes (bars of half width w from the centre to reach, at
// first + k x step), counter-clockwise: each spoke's two far corners, then the point where its
// left edge meets the next spoke's right edge. The spokes all overlap about the centre and
// nowhere else, so that outline is their union: every point short of those meeting points lies
// within some spoke, and a meeting point keeps clear of the spokes further round (more than w
// across those within a quarter turn, behind the others). The corners are turned as the engine
// turns a spoke's copy and the meeting points rounded to the grid, as its union rounds them.
// False where the outline would not be that union (fewer than three spokes, an uneven step,
// spokes too thin for the rounding, or spokes that meet only past their far ends or nearly at
// either end) or where they meet too near the shape's outline, at inside from the centre.
bool spokeStar(int32_t inside, int32_t reach, int32_t w, double first, double step, int32_t count,
               std::vector<GeomPoint>& star)
{
    constexpr int32_t kLeastHalfWidth = 2; // the meeting points clear of the turned corners' rounding
    constexpr long double kEndRoom = 4.0L;  // units a meeting point keeps from either end of an edge
    if (count < 3 || count > kApThermalMaxSpokes || w < kLeastHalfWidth || reach <= w || !std::isfinite(first) ||
        std::fabs(count * step - 360.0) > 1e-9)
        return false;
    // Spokes that meet near the outline or past it leave wedges of a few units between them there
    // (or slivers at a square's corners), which the rounding of the meeting points makes or
    // unmakes: those are the engine's. Wedges of eight units or more at the outline are kept alike.
    const double half = step * M_PI / 360.0;
    const double meet = w / std::sin(half);
    if (!(2.0 * std::sin(half) * (inside - meet) >= 8.0))
        return false;
    std::vector<GeomPoint> corners(4 * static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        GeomPoint* c = &corners[4 * static_cast<size_t>(k)];
        c[0] = GeomPoint{0, w}; // the left edge, from the centre out
        c[1] = GeomPoint{reach, w};
        c[2] = GeomPoint{0, -w}; // the right edge
        c[3] = GeomPoint{reach, -w};
        for (int i = 0; i < 4; ++i)
            KyvexPE_RotatePoint(first + k * step, &c[i].x, &c[i].y);
    }
    star.clear();
    star.reserve(3 * static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        const GeomPoint* c = &corners[4 * static_cast<size_t>(k)];
        const GeomPoint* n = &corners[4 * static_cast<size_t>((k + 1) % count)];
        long double t = 0.0L;
        long double u = 0.0L;
        if (!lineCrossing(c[0], c[1], n[2], n[3], &t, &u))
            return false;
        const long double left =
            std::hypot(static_cast<long double>(c[1].x) - c[0].x, static_cast<long double>(c[1].y) - c[0].y);
        const long double right =
            std::hypot(static_cast<long double>(n[3].x) - n[2].x, static_cast<long double>(n[3].y) - n[2].y);
        if (!(t * left > kEndRoom && (1.0L - t) * left > kEndRoom && u * right > kEndRoom &&
              (1.0L - u) * right > kEndRoom))
            return false;
        star.push_back(c[3]);
        star.push_back(c[1]);
        star.push_back(roundedAlong(c[0], c[1], t));
    }
    return true;
}

// True when spokes of half width w from the centre out to reach, every step degrees, cover the
// disc of radius q: a point at q from the centre lies within a spoke turned from it by an angle
// whose cosine keeps it short of the far end and whose sine keeps it within the half width, and
// every range of angles wider than the step holds a spoke. Nearer points have wider ranges. Two
// units are kept from each edge for the rounding.
bool spokesCoverRadius(double q, int32_t reach, int32_t w, double step)
{
    if (!(q > 2.0) || w <= 2 || reach <= 2)
        return false;
    const double least = std::acos(std::min(1.0, (reach - 2.0) / q));
    const double most = std::min(std::asin(std::min(1.0, (w - 2.0) / q)), M_PI / 2.0 - std::asin(2.0 / q));
    // Angles either side of the point: one range through it where the far end is no bound.
    const double range = least > 0.0 ? most - least : 2.0 * most;
    return range > step * M_PI / 180.0 + 1e-9;
}

} // namespace

PEGeom ApThermal_SubtractSpokes(PEGeom shape, int32_t inside, int32_t within, int32_t reach, int32_t w, double first,
                                double step, int32_t count)
{
    if (!shape || w <= 0 || count < 1)
        return shape;
    // Spokes that meet all round the disc holding the shape leave nothing, as the engine finds
    // where the disc is of more than a few chords of its deviation; their union was the dearest
    // of all (spokes that overlap along their whole length). A smaller circle's chords may lie
    // outside it (up to 1.42 times its radius for four): spokes that cover half as far again.
    const int64_t apart = 2 * int64_t{KyvexPE_GetDeviation()};
    const bool even = count >= 3 && std::fabs(count * step - 360.0) <= 1e-9;
    if (even && ((within >= 4 * (apart + 2) && int64_t{within} + 2 <= reach &&
                  ApThermal_BarsCoverDisc(within, w, first, count)) ||
                 spokesCoverRadius(1.5 * within + 2.0, reach, w, step))) {
        Poly_DeleteGeom(shape);
        return nullptr;
    }
    std::vector<GeomPoint> star;
    if (spokeStar(inside, reach, w, first, step, count, star)) {
        PEGeom outline = Ap_GeomFromPoints(star.data(), static_cast<int>(star.size()) - 1);
        if (!outline) {
            Poly_DeleteGeom(shape);
            return nullptr;
        }
        if (Poly_Direction(outline) != 1)
            Poly_Reverse(outline);
        shape = ApThermal_SubtractCut(shape, outline);
        Poly_DeleteGeom(outline);
        return shape;
    }
    PEGeom cut = ApThermal_NewQuad(GeomPoint{0, w}, GeomPoint{reach, w}, GeomPoint{reach, -w}, GeomPoint{0, -w});
    shape = ApThermal_SubtractTurnedAll(shape, cut, first, step, count);
    Poly_DeleteGeom(cut);
    return shape;
}

void ApThermal_Rotate(PEGeom g, double angle)
{
    if (g && std::fabs(angle) > kApAngleTolerance)
        KyvexPE_Rotate(g, angle);
}

double ApThermal_Growth(int32_t grown, int32_t size) { return size > 0 ? static_cast<double>(grown) / size : 1.0; }

double ApThermal_MeanGrowth(int32_t grown1, int32_t size1, int32_t grown2, int32_t size2)
{
    return (ApThermal_Growth(grown1, size1) + ApThermal_Growth(grown2, size2)) / 2.0;
}

bool ApThermal_CircleHitsBox(int32_t diameter, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py)
{
    ApRound circle;
    circle.diameter = diameter;
    return circle.HitTest(x1, y1, x2, y2, px, py);
}

// The nudge absorbs the binary error of decimal angles (0.29 x 100 is 28.999999999999996), so
// that an angle written with two decimals reads back as the hundredths it came from.
int32_t ApThermal_Hundredths(double degrees)
{
    constexpr double kNudge = 1e-7;
    return Geom_Trunc(degrees * 100.0 + (degrees < 0.0 ? -kNudge : kNudge));
}

UnitsText ApThermal_ExactRotationText(double rotation)
{
    UnitsText t = {};
    char exact[40];
    Str_Format(exact, sizeof exact, "%.16e", rotation);
    // The definition reader takes an exponent after a point and without its plus sign.
    int used = 0;
    for (const char* c = exact; *c && used < static_cast<int>(sizeof t.text) - 1; ++c)
        if (*c != '+')
            t.text[used++] = *c;
    return t;
}

UnitsText ApThermal_RotationText(double rotation)
{
    if (!(std::fabs(rotation) < 1e15))
        return ApThermal_ExactRotationText(rotation);
    UnitsText t = {};
    Str_Format(t.text, sizeof t.text, "%lf", rotation);
    return t;
}

void ApThermal_AppendAngle(char* out, int size, const char* label, double angle)
{
    char text[32];
    int used = Str_Length(out);
    if (used < size - 1 && Ap_FormatAngle(angle, text, sizeof text))
        Str_Format(out + used, size - used, " %s%s", label, text);
}

PEGeom ApThermal_NewFrame(int32_t HX, int32_t HY, int32_t hx, int32_t hy)
{
    PEGeom outer = ApThermal_NewQuad(GeomPoint{HX, HY}, GeomPoint{HX, -HY}, GeomPoint{-HX, -HY}, GeomPoint{-HX, HY});
    if (hx <= 0 || hy <= 0) {
        PEGeom whole = KyvexPE_NewPEList();
        if (whole && outer && Poly_AddGeom(whole, outer) == kPolyOk)
            return whole;
        Poly_DeleteGeom(whole);
        Poly_DeleteGeom(outer);
        return nullptr;
    }
    PEGeom inner = ApThermal_NewQuad(GeomPoint{hx, hy}, GeomPoint{hx, -hy}, GeomPoint{-hx, -hy}, GeomPoint{-hx, hy});
    PEGeom frame = outer && inner ? Poly_Subtract(outer, inner) : nullptr;
    Poly_DeleteGeom(outer);
    Poly_DeleteGeom(inner);
    return frame;
}

Aperture* ApThermal_NewRoundPad(int32_t diameter)
{
    ApRound* pad = Ap_Make<ApRound>();
    if (pad)
        pad->diameter = diameter;
    return pad;
}

double ApThermal_Step(int32_t count) { return count >= 1 ? 360.0 / count : 360.0; }

bool ApThermal_BarsCoverDisc(double reach, int32_t g, double first, int32_t count)
{
    const int32_t n = count > kApThermalMaxSpokes ? kApThermalMaxSpokes : count;
    const double half = static_cast<double>(g) - 2.0;
    const double far = reach + 2.0;
    if (n < 1 || half <= 0.0 || !(far > 0.0) || !std::isfinite(first))
        return false;
    // The widest opening between neighbouring bars: the step, or the rest of the turn after the
    // last bar where the count is held at the cap.
    const double step = ApThermal_Step(count);
    const double opening = std::max(step, 360.0 - (n - 1) * step) * M_PI / 180.0;
    return opening < 2.0 * std::asin(std::min(1.0, half / far)) - 1e-9;
}

ApThermal::ApThermal(const ApThermal& other)
    : Aperture(other), outerSize(other.outerSize), innerSize(other.innerSize), spokeAngle(other.spokeAngle)
{
}

ApThermal::ApThermal(const ApThermal* source)
{
    if (!source)
        return;
    outerSize = source->outerSize;
    innerSize = source->innerSize;
    spokeAngle = source->spokeAngle;
    rotation = source->rotation;
}

void ApThermal::SetSpokeAngle(double degrees)
{
    int32_t hundredths = ApThermal_Hundredths(degrees);
    if (hundredths != spokeAngle) {
        spokeAngle = hundredths;
        ApBase_Rebuild(this);
    }
}

bool ApThermal::SetSizeX(int32_t value) { return Ap_SetSize(this, &outerSize, value); }

bool ApThermal::SetSizeY(int32_t value) { return Ap_SetSize(this, &innerSize, value); }

void ApThermal::ScaleSizes(Workspace*, double percent)
{
    if (percent <= 0.0)
        return;
    outerSize = Ap_ScaledSize(outerSize, percent);
    innerSize = Ap_ScaledSize(innerSize, percent);
    ApBase_Rebuild(this);
}

void ApThermal::Mirror(Workspace*, int kind)
{
    spokeAngle = kind == 0 ? -spokeAngle : 18000 - spokeAngle;
    ApBase_Rebuild(this);
}

// The ring minus four bars through the centre, each cutting the ring twice.
PEGeom ApThermal::GetGeometry() const
{
    if (geometry)
        return geometry;
    int32_t R = outerSize / 2;
    int32_t h = (R - innerSize / 2) / 2;
    PEGeom shape = ApThermal_NewRing(R, innerSize / 2);
    PEGeom bar = ApThermal_NewQuad(GeomPoint{-R - kBarOverhang, h}, GeomPoint{R + kBarOverhang, h},
                                   GeomPoint{R + kBarOverhang, -h}, GeomPoint{-R - kBarOverhang, -h});
    double angle = GetSpokeAngle() + rotation;
    for (int k = 0; k < 4 && shape; ++k)
        shape = ApThermal_SubtractTurned(shape, bar, angle + k * 90.0);
    Poly_DeleteGeom(bar);
    geometry = shape;
    return geometry;
}

Box ApThermal::GetExtents() const
{
    if (extents.xmin > extents.xmax && !geometry) {
        // The same sizes GetGeometry builds from. The engine cuts on chords and carries the arcs
        // back, exact only where the curves and cuts keep twice its deviation apart: a ring or a
        // cut thinner than that, or a cut that near an axis point, is left to the engine.
        const int64_t apart = 2 * int64_t{KyvexPE_GetDeviation()};
        const int32_t R = outerSize / 2;
        const int32_t h = (R - innerSize / 2) / 2;
        if (innerSize >= 0 && h >= apart && R <= kGeomLimit / 2) {
            // Each bar lies through the centre, the second square to the first: an axis point
            // of the disc keeps off both when its distance from either bar's middle line,
            // R times the sine of the angle between them, exceeds the bar's half width.
            const double turn = std::fmod(GetSpokeAngle() + rotation, 90.0) * M_PI / 180.0;
            const double nearest = R * std::min(std::fabs(std::sin(turn)), std::fabs(std::cos(turn)));
            // The four cuts leave four equal arcs, each of which must come back whole.
            const double piece = M_PI / 2.0 - 2.0 * std::asin(std::min(1.0, static_cast<double>(h) / R));
            if (nearest > static_cast<double>(h + apart) && Ap_ArcPieceRestores(R, piece))
                extents = Box{-R, R, R, -R};
        }
    }
    return Aperture::GetExtents();
}

PEGeom ApThermal::NewGeometryAt(int32_t x, int32_t y) const
{
    ApRound disc;
    disc.diameter = outerSize;
    return disc.NewGeometryAt(x, y);
}

PEGeom ApThermal::CopyGeometry() const
{
    ApRound disc;
    disc.diameter = GetSizeX();
    return disc.NewGeometryAt(0, 0);
}

int32_t ApThermal::GetLayerCache(Layer* layer, int32_t index)
{
    if (templateId != -1 && templateContext == layer)
        return templateId;
    ReleaseLayerCache();
    templateContext = layer;
    templateId = Ap_Services().newThermalTemplate(this, layer, index);
    return templateId;
}

void ApThermal::ReleaseLayerCache()
{
    if (templateId == -1)
        return;
    Ap_Services().releaseThermalTemplate(templateId);
    templateId = -1;
}

void ApThermal::DescribeVariants(ApParamDesc* table) const
{
    static const int kModifiers[5] = {16, 1, 2, 14, 15};
    ApParamDesc_SetHasChoices(table, 1);
    ApParamDesc_SetChoiceCount(table, 5);
    for (int i = 0; i < 5; ++i)
        ApParamDesc_SetChoiceLabel(table, i, Ap_ModifierText(kModifiers[i]));
    ApParamDesc_SetChoice(table, VariantIndex());
}

void ApThermal::DescribeParameters(ApParamDesc* table) const
{
    Ap_DescribeOneSize(table, Msg_GetText(kModule, 2), outerSize, 1, rotation);
    ApParamDesc_SetCount(table, 3);
    ApParamDesc_SetLabel(table, 1, Msg_GetText(kModule, 3));
    ApParamDesc_SetValue(table, 1, innerSize, kApParamLength);
    ApParamDesc_SetLabel(table, 2, Msg_GetText(kModule, 4));
    ApParamDesc_SetValue(table, 2, spokeAngle, kApParamHundredths);
    DescribeVariants(table);
}

bool ApThermal::ApplyParameters(const ApParamDesc* table)
{
    int32_t outer = ApParamDesc_Value(table, 0);
    int32_t inner = ApParamDesc_Value(table, 1);
    int32_t angle = ApParamDesc_Value(table, 2);
    double turn = ApParamDesc_Rotation(table);
    if (!table || !Ap_ValidSize(outer) || !Ap_ValidSize(inner))
        return false;
    if (outer == outerSize && inner == innerSize && angle == spokeAngle && turn == rotation)
        return true;
    outerSize = outer;
    innerSize = inner;
    spokeAngle = angle;
    rotation = turn;
    ApBase_Rebuild(this);
    return true;
}

void ApThermal::StoreCommonSizes(ApParamDesc* table) const
{
    if (!table)
        return;
    table->carrySizeX = outerSize;
    table->carrySizeY = innerSize;
    table->carryRotation = rotation;
}

void ApThermal::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    outerSize = table->carrySizeX;
    innerSize = table->carrySizeY != 0 ? table->carrySizeY : Geom_Trunc(0.75 * outerSize);
    rotation = table->carryRotation;
    ApBase_Rebuild(this);
}

bool ApThermal::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    int64_t ring = static_cast<int64_t>(outerSize) - innerSize;
    int number = outerSize <= 0                                         ? 7
                 : innerSize <= 0                                       ? 6
                 : innerSize >= outerSize                               ? 8
                 : outerSize >= kGeomLimit                              ? 12
                 : innerSize >= kGeomLimit                              ? 11
                 : ring > Geom_Round(innerSize * 1.414213562373)        ? 9
                 : spokeAngle <= -36000 || spokeAngle >= 36000          ? 13
                                                                        : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, kModule, number);
    return false;
}

bool ApThermal::IsEqualTo(const Aperture* other) const
{
    return other && other->GetType() == GetType() && other->GetModifier() == GetModifier() &&
           static_cast<const ApThermal*>(other)->outerSize == outerSize &&
           static_cast<const ApThermal*>(other)->innerSize == innerSize &&
           static_cast<const ApThermal*>(other)->GetSpokeAngle100() == spokeAngle &&
           std::fabs(rotation - other->GetRotation()) <= kApAngleTolerance;
}

Aperture* ApThermal::Clone() const { return Ap_Make<ApThermal>(*this); }

Aperture* ApThermal::NewGrown(int32_t delta) const
{
    int32_t outer = Ap_GrownSize(outerSize, delta);
    int64_t inner = static_cast<int64_t>(innerSize) + delta;
    if (inner < kApThermalMinInner)
        return ApThermal_NewRoundPad(outer);
    ApThermal* grown = Ap_Make<ApThermal>(outer, clampedSize(static_cast<double>(inner)));
    if (!grown)
        return nullptr;
    grown->spokeAngle = spokeAngle;
    grown->SetRotation(rotation);
    return grown;
}

Aperture* Ap_NewThermalVariant(const ApThermal* source, int index)
{
    switch (index) {
    case 0: return Ap_Make<ApThermal>(source);
    case 1: return Ap_Make<ApThermalRound>(source);
    case 2: return Ap_Make<ApThermalSquare>(source);
    case 3: return Ap_Make<ApThermalSqRnd>(source);
    case 4: return Ap_Make<ApThermalRect>(source);
    default: return nullptr;
    }
}

Aperture* ApThermal::ConvertToVariant(int index)
{
    if (index == VariantIndex())
        return this;
    Aperture* made = Ap_NewThermalVariant(this, index);
    if (made)
        Ap_Delete(this);
    return made;
}

void ApThermal::DefinitionText(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s od:%s id:%s sa:%s a:%s", Ap_GetBaseShapeName(this), Ap_GetModifierName(this),
               Units_FormatValue(outerSize, unit, precision).text, Units_FormatValue(innerSize, unit, precision).text,
               Units_FormatTrimmed(GetSpokeAngle(), 2).text, ApThermal_RotationText(rotation).text);
}

bool ApThermal::ReadSizes(const ApParamSet* definition, int outerLabel, int innerLabel, int module, int mismatch,
                          int missing, char* error, int size)
{
    if (!definition || definition->baseShape != GetBaseShape() || definition->modifier != GetModifier()) {
        Ap_AppendError(error, size, module, mismatch);
        return false;
    }
    bool hasOuter = ApText_Has(definition, outerLabel);
    bool hasInner = ApText_Has(definition, innerLabel);
    if (!hasOuter && !hasInner) {
        Ap_SetError(error, size, module, missing);
        return false;
    }
    double ratio = Ap_ThermalFactors().innerRatio;
    double outer = hasOuter ? ApText_GetInt(definition, outerLabel) : ApText_GetInt(definition, innerLabel) / ratio;
    outerSize = clampedSize(outer);
    innerSize = hasInner ? ApText_GetInt(definition, innerLabel) : clampedSize(outerSize * ratio);
    return true;
}

bool ApThermal::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    if (!ReadSizes(definition, kApLabelOd, kApLabelId, kModule, 14, 1, error, size))
        return false;
    spokeAngle = ApText_Has(definition, kApLabelSa) ? ApThermal_Hundredths(ApText_GetReal(definition, kApLabelSa))
                                                     : kApThermalAngleDefault;
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    if (ApBase_RebuildValid(this, error, size))
        return true;
    Ap_AppendError(error, size, kModule, 15);
    return false;
}

int ApThermal::ShortName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "ths%sx%sx%.fx4x%s", Units_FormatValue(outerSize, unit, precision).text,
               Units_FormatValue(innerSize, unit, precision).text, GetSpokeAngle(),
               Units_FormatValue((outerSize - innerSize) / 2, unit, precision).text);
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

int ApThermal::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s:%s", Ap_GetTypeLabel(this), Units_FormatValue(outerSize, unit, precision).text,
               Units_FormatValue(innerSize, unit, precision).text);
    ApThermal_AppendAngle(out, size, "sa", GetSpokeAngle());
    ApThermal_AppendAngle(out, size, "a", rotation);
    return 0;
}

bool ApThermal::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    return ApThermal_CircleHitsBox(outerSize, x1, y1, x2, y2, px, py);
}

GeomPoint ApThermal::GetContactPoint(int32_t x, int32_t y) const
{
    double a = GetSpokeAngle() - 45.0 + rotation;
    GeomPoint offset = {ContactRadius(), 0};
    if (std::fabs(a) > kApAngleTolerance)
        offset = Geom_RotateVector(offset.x, offset.y, a);
    return Geom_AddOffset(x, y, offset.x, offset.y);
}
