// The rectangular thermal (type 27): a rectangular frame of free ring width broken by any number
// of cuts. Diagonal cuts are moved along the longer axis so that they aim at the corners; with
// open corners (spoke style 1) each cut opens the ring square to the sides it crosses.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/ap_thermal.h"
#include "apertures/internal/ap_thermal_util.h"
#include "model/aperture_params.h"
#include "model/geom_arc.h"
#include "model/units.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// Builds the shape of a rectangular thermal and moves its parameters in and out of tables,
// definition strings and names. GetGeometry makes a frame from the two sides and the ring width,
// gathers the cuts in one list, subtracts them and turns the result, then keeps it in geometry for
// later calls. Code that changes sizes therefore has to end in a rebuild, as ScaleSizes and
// LoadCommonSizes do directly and ApplyParameters does through StoreValues. Here outerSize holds
// the width and innerSize the height, so either may be the larger.
constexpr int kModule = 851;

int32_t smallerOf(int32_t a, int32_t b) { return a < b ? a : b; }

// Default width from the shorter side: 1000 by 600 gives 120.
int32_t fifthOfSmaller(int32_t w, int32_t h) { return Geom_Trunc(0.2 * smallerOf(w, h)); }

// The cut of one spoke: a bar from the centre outward turned by the angle; its first point is
// the outer end. Moved along the longer axis toward the side of that end when shift is set.
void spokeCut(int32_t d, int32_t b, int32_t halfGap, double angle, bool shift, GeomPoint* pts)
{
    // The length d + b is at least the distance from the centre to a corner, so the bar leaves the
    // frame at any angle. For d = 500 and b = 300 it is 800 against about 583. Points 0 and 3 lie
    // on the counter-clockwise edge, 1 and 2 on the clockwise one; openCornerCut depends on this
    // order.
    const GeomPoint bar[4] = {{d + b, halfGap}, {d + b, -halfGap}, {0, -halfGap}, {0, halfGap}};
    for (int i = 0; i < 4; ++i)
        pts[i] = Geom_RotateVector(bar[i].x, bar[i].y, angle);
    int64_t dx = 0;
    int64_t dy = 0;
    // With d = 500 and b = 300 a bar at 45 degrees moves 200 to the right. Its middle line then
    // starts at (200, 0) and passes through the corner (500, 300); unmoved it would leave through
    // the top side at x = 300. Equal sides need no shift.
    if (shift && d > b)
        dx = pts[0].x > 0 ? int64_t{d} - b : int64_t{b} - d;
    else if (shift && d < b)
        dy = pts[0].y > 0 ? int64_t{b} - d : int64_t{d} - b;
    // A gap far wider than the ring puts the bar's corners near the ends of the range; the shift
    // must not carry them past (the engine cuts the ring all the same).
    auto moved = [](int32_t v, int64_t by) {
        return static_cast<int32_t>(std::clamp<int64_t>(v + by, INT32_MIN, INT32_MAX));
    };
    // The four corners move by the same amount, so the bar keeps its width and direction while its
    // inner end leaves the centre.
    for (int i = 0; i < 4; ++i)
        pts[i] = GeomPoint{moved(pts[i].x, dx), moved(pts[i].y, dy)};
}

// The open-corner cut from the crossings of the cut's edges with the inner rectangle (P1 on the
// right edge, P2 counter-clockwise of it on the left); null when an edge misses the inner
// rectangle, and the straight cut is used instead.
PEGeom openCornerCut(const GeomPoint* pts, int32_t hx, int32_t hy, int32_t HX, int32_t HY)
{
    GeomPoint p1;
    GeomPoint p2;
    // Both edges are followed from the inner end outward, so the crossing found is the one on the
    // spoke's own side. The edge through points 2 and 1 gives P1 and the edge through 3 and 0
    // gives P2; swapping them would reverse the order the channel is built from.
    if (!ApThermal_FirstBoxCrossing(pts[2], pts[1], hx, hy, &p1) ||
        !ApThermal_FirstBoxCrossing(pts[3], pts[0], hx, hy, &p2))
        return nullptr;
    return ApThermal_GapChannel(p1, p2, hx, hy, HX, HY);
}

} // namespace

ApThermalRect::ApThermalRect()
{
    // The height is replaced before the gap is computed, because the gap is half the difference of
    // the two sides.
    innerSize = kApThermalRectHeightDefault;
    gapWidth = (outerSize - innerSize) / 2;
}

// The ring takes half the difference of the sides, so 1000 by 600 gives 200. This differs from
// DefaultGapAndRing, which would give 120 for the same sides.
ApThermalRect::ApThermalRect(int32_t width, int32_t height) : ApThermalSquare(width, height)
{
    ringWidth = (width - height) / 2;
}

ApThermalRect::ApThermalRect(int32_t width, int32_t height, double angle, int32_t count, int32_t gap, int style,
                             int32_t ring)
    : ApThermalSquare(width, height, angle, count, gap, style), ringWidth(ring)
{
}

ApThermalRect::ApThermalRect(const ApThermal* source) : ApThermalSquare(source)
{
    // The type test is what permits the cast, since other thermals have no ring width of this
    // class. For those, and for a null source, the width comes from the sizes the base constructor
    // has set.
    if (source && source->GetType() == kApTypeThermalRect)
        ringWidth = static_cast<const ApThermalRect*>(source)->ringWidth;
    else
        ringWidth = (outerSize - innerSize) / 2;
}

void ApThermalRect::DefaultGapAndRing()
{
    // Subtracting as double keeps the difference from wrapping. Sides of 1000 and 600 give a gap
    // of 200 and a ring of 120.
    gapWidth = Geom_Trunc(0.5 * (static_cast<double>(outerSize) - innerSize));
    ringWidth = fifthOfSmaller(outerSize, innerSize);
}

void ApThermalRect::ScaleSizes(Workspace*, double percent)
{
    // A percentage of zero or less leaves the aperture untouched, without a rebuild.
    if (percent <= 0.0)
        return;
    outerSize = Ap_ScaledSize(outerSize, percent);
    innerSize = Ap_ScaledSize(innerSize, percent);
    gapWidth = Ap_ScaledSize(gapWidth, percent);
    ringWidth = Ap_ScaledSize(ringWidth, percent);
    // If either width comes out as 0, both are derived again from the scaled sides, so a usable
    // value of the other one is replaced too.
    if (gapWidth == 0 || ringWidth == 0)
        DefaultGapAndRing();
    ApBase_Rebuild(this);
}

void ApThermalRect::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    outerSize = table->carrySizeX;
    // A carried height of 0 means none was given, and half the width stands in for it. Both sides
    // must be set before the defaults below are computed from them. Spoke angle, count and style
    // keep their values.
    innerSize = table->carrySizeY != 0 ? table->carrySizeY : outerSize / 2;
    DefaultGapAndRing();
    rotation = table->carryRotation;
    ApBase_Rebuild(this);
}

PEGeom ApThermalRect::GetGeometry() const
{
    // The stored shape is returned as it is, so a field changed without a rebuild would not show
    // here. A null result is not remembered as done: the next call builds again.
    if (geometry)
        return geometry;
    int32_t d = outerSize / 2;
    int32_t b = innerSize / 2;
    // The ring width comes off both half sides, giving a frame equally wide all round. For 1000 by
    // 600 with a ring of 120 the opening has half sides 380 and 180.
    int32_t hx = d - ringWidth;
    int32_t hy = b - ringWidth;
    PEGeom shape = ApThermal_NewFrame(d, b, hx, hy);
    // Decided once from the first spoke's angle, in hundredths of a degree, and applied to the
    // whole set of cuts: 4500 shifts, 0 or 9000 does not.
    bool shift = spokeAngle % 9000 != 0;
    double step = ApThermal_Step(spokeCount);
    int32_t count = spokeCount > kApThermalMaxSpokes ? kApThermalMaxSpokes : spokeCount;
    // All the cuts go in one subtraction: one at a time, each pass took the frame, cut into more
    // pieces by every cut, again.
    PEGeom cuts = shape && gapWidth > 0 && count > 0 ? KyvexPE_NewPEList() : nullptr;
    // Without a frame, a gap or a spoke the list stays null and the loop is skipped, leaving the
    // frame whole. The flag avoids a subtraction when no usable cut was collected.
    bool any = false;
    for (int32_t k = 0; cuts && k < count; ++k) {
        GeomPoint pts[4];
        // The rotation is left out of this angle because the shift and the corner crossings are
        // worked out against upright sides.
        spokeCut(d, b, gapWidth / 2, GetSpokeAngle() + k * step, shift, pts);
        PEGeom cut = spokeStyle != 0 ? openCornerCut(pts, hx, hy, d, b) : nullptr;
        if (!cut)
            cut = Ap_GeomFromPoints(pts, 3);
        // An empty cut is freed here and skipped. Others are handed to the list and not freed by
        // the loop again.
        if (!KyvexPE_FirstVtx(cut)) {
            Poly_DeleteGeom(cut);
            continue;
        }
        ApThermal_AddSolid(cuts, cut);
        any = true;
    }
    if (any)
        shape = ApThermal_SubtractCut(shape, cuts);
    Poly_DeleteGeom(cuts);
    // Turning comes last, so frame and cuts turn together.
    ApThermal_Rotate(shape, rotation);
    geometry = shape;
    return geometry;
}

void ApThermalRect::DescribeParameters(ApParamDesc* table) const
{
    Ap_DescribeOneSize(table, Msg_GetText(kModule, 2), outerSize, 1, rotation);
    ApParamDesc_SetCount(table, 6);
    // Row order is shared with ApplyParameters and StoreValues, which read rows 0 to 4 as width,
    // height, angle, count and gap, and row 5 as the ring. Reordering one side alone would put
    // values into the wrong fields.
    const int32_t values[5] = {innerSize, spokeAngle, spokeCount, gapWidth, ringWidth};
    const int32_t kinds[5] = {kApParamLength, kApParamHundredths, kApParamWhole, kApParamLength, kApParamLength};
    for (int i = 0; i < 5; ++i) {
        ApParamDesc_SetLabel(table, i + 1, Msg_GetText(kModule, i + 3));
        ApParamDesc_SetValue(table, i + 1, values[i], kinds[i]);
    }
    DescribeVariants(table);
    ApParamDesc_SetHasChecks(table, 1);
    ApParamDesc_SetCheckCount(table, 1);
    ApParamDesc_SetCheckLabel(table, 0, Msg_GetText(kModule, 13));
    ApParamDesc_SetCheckState(table, 0, spokeStyle);
}

bool ApThermalRect::ApplyParameters(const ApParamDesc* table)
{
    int32_t count = ApParamDesc_Value(table, 3);
    int32_t ring = ApParamDesc_Value(table, 5);
    // Refusal comes before the first store, so a rejected table changes nothing. Sizes of 0 pass
    // here and are refused by Validate.
    if (!table || ApParamDesc_Value(table, 0) < 0 || ApParamDesc_Value(table, 1) < 0 || count < 1 ||
        count > kApThermalMaxSpokes || ApParamDesc_Value(table, 4) < 0 || ring < 0)
        return false;
    // StoreValues compares just the fields it knows. The ring's change has to be noted before the
    // assignment and passed on, or a new ring width alone would cause no rebuild.
    bool ringChanged = ring != ringWidth;
    ringWidth = ring;
    StoreValues(table, ApParamDesc_CheckState(table, 0) ? 1 : 0, ringChanged);
    return true;
}

bool ApThermalRect::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    bool open = spokeStyle != 0;
    // The first failing test picks the message. Open corners accept 1, 2 or 4 spokes at multiples
    // of 45 degrees: an angle of 3000 gives message 15 with style 1 but passes with style 0.
    int number = outerSize <= 0                                        ? 9
                 : innerSize <= 0                                      ? 8
                 : outerSize >= kGeomLimit                             ? 16
                 : innerSize >= kGeomLimit                             ? 17
                 : spokeCount < 1 || spokeCount > kApThermalMaxSpokes  ? 19
                 : open && spokeCount != 1 && spokeCount != 2 && spokeCount != 4 ? 14
                 : open && spokeAngle % 4500 != 0                      ? 15
                 : gapWidth >= kGeomLimit                              ? 20
                                                                       : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, kModule, number);
    return false;
}

bool ApThermalRect::IsEqualTo(const Aperture* other) const
{
    // The base comparison must come first, since the cast relies on it to have turned away other
    // types.
    return ApThermalRound::IsEqualTo(other) && static_cast<const ApThermalRect*>(other)->GetRingWidth() == ringWidth;
}

Aperture* ApThermalRect::Clone() const { return Ap_Make<ApThermalRect>(*this); }

Aperture* ApThermalRect::NewGrown(int32_t delta) const
{
    int32_t w = Ap_GrownSize(outerSize, delta);
    int32_t h = Ap_GrownSize(innerSize, delta);
    // If either side falls below the smallest inner size, the result is a plain rectangle with the
    // grown sides and no cuts.
    if (smallerOf(w, h) < kApThermalMinInner) {
        ApRectangle* pad = Ap_Make<ApRectangle>();
        if (pad) {
            pad->width = w;
            pad->height = h;
            pad->UpdateShape();
        }
        return pad;
    }
    // Gap and ring are scaled by one common factor, so they keep their proportion to each other
    // apart from truncation.
    double f = ApThermal_MeanGrowth(w, outerSize, h, innerSize);
    ApThermalRect* grown = Ap_Make<ApThermalRect>(w, h, GetSpokeAngle(), spokeCount, Geom_Trunc(gapWidth * f),
                                                  spokeStyle, Geom_Trunc(ringWidth * f));
    if (!grown)
        return nullptr;
    // The constructor took the angle in degrees; copying the stored hundredths avoids a difference
    // from converting there and back.
    grown->spokeAngle = spokeAngle;
    grown->SetRotation(rotation);
    return grown;
}

void ApThermalRect::DefinitionText(char* out, int size, int unit, int precision) const
{
    // The labels here are those ParseDefinition reads back, apart from the two leading names. The
    // formatted texts belong to temporaries that last until this statement ends, so their pointers
    // must not be kept.
    Str_Format(out, size, "%s %s w:%s h:%s sa:%s n:%d g:%s ag:%s oc:%d a:%s", Ap_GetBaseShapeName(this),
               Ap_GetModifierName(this), Units_FormatValue(outerSize, unit, precision).text,
               Units_FormatValue(innerSize, unit, precision).text, Units_FormatTrimmed(GetSpokeAngle(), 2).text,
               spokeCount, Units_FormatValue(gapWidth, unit, precision).text,
               Units_FormatValue(ringWidth, unit, precision).text, spokeStyle ? 1 : 0,
               Units_FormatTrimmed(rotation, 2).text);
}

bool ApThermalRect::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    // Kind, size labels and spoke count are checked before any field is written, so these refusals
    // leave the aperture as it was.
    if (!definition || definition->baseShape != GetBaseShape() || definition->modifier != GetModifier()) {
        Ap_AppendError(error, size, kModule, 18);
        return false;
    }
    bool hasW = ApText_Has(definition, kApLabelW);
    bool hasH = ApText_Has(definition, kApLabelH);
    if (!hasW && !hasH) {
        Ap_SetError(error, size, kModule, 1);
        return false;
    }
    if (CountRefused(definition, kModule, 19, 19, error, size))
        return false;
    // One side is enough: a height of 300 alone gives a width of 600, and a width of 1000 alone
    // gives a height of 500.
    int64_t w = hasW ? ApText_GetInt(definition, kApLabelW)
                     : 2 * static_cast<int64_t>(ApText_GetInt(definition, kApLabelH));
    int64_t h = hasH ? ApText_GetInt(definition, kApLabelH) : w / 2;
    // Doubling a large height must not wrap: beyond the limit the validation refuses the size.
    outerSize = w > kGeomLimit ? kGeomLimit : static_cast<int32_t>(w);
    innerSize = static_cast<int32_t>(h);
    // Sizes must already be stored, as this call derives a missing gap from them. That
    // round-thermal default is then replaced below by a fifth of the shorter side.
    ReadCountStyleGap(definition, kApLabelOc);
    if (!ApText_Has(definition, kApLabelG))
        gapWidth = fifthOfSmaller(outerSize, innerSize);
    ringWidth = ApText_Has(definition, kApLabelAg) ? ApText_GetInt(definition, kApLabelAg)
                                                    : fifthOfSmaller(outerSize, innerSize);
    // Without the label the present rotation stays.
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    return ApBase_RebuildValid(this, error, size);
}

int ApThermalRect::ShortName(char* out, int size, int unit, int precision) const
{
    // The spoke angle is written without decimals, so 45.25 appears as 45 and close angles can
    // share a name. The prefix tells open corners from straight cuts.
    Str_Format(out, size, "%s%sx%sx%.fx%dx%sx%s", spokeStyle ? "rc_tho" : "rc_ths",
               Units_FormatValue(outerSize, unit, precision).text, Units_FormatValue(innerSize, unit, precision).text,
               GetSpokeAngle(), spokeCount, Units_FormatValue(gapWidth, unit, precision).text,
               Units_FormatValue(ringWidth, unit, precision).text);
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

int ApThermalRect::LongName(char* out, int size, int unit, int precision) const
{
    // Spokes, gap and ring are left out, so differing thermals can have the same long name.
    Str_Format(out, size, "%s %s:%s", Ap_GetTypeLabel(this), Units_FormatValue(outerSize, unit, precision).text,
               Units_FormatValue(innerSize, unit, precision).text);
    ApThermal_AppendAngle(out, size, "a", rotation);
    return 0;
}

bool ApThermalRect::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    // The test works from the width as a circle's size; height, cuts and rotation play no part.
    return ApThermal_CircleHitsBox(outerSize, x1, y1, x2, y2, px, py);
}
