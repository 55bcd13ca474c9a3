// The round thermal (type 24): a round ring with any number of cuts of free width, cut straight
// from the centre (spoke style 1) or drawn as round-ended arcs between the cuts (style 0).
#include <algorithm>
#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/ap_thermal.h"
#include "apertures/internal/ap_shape_parts.h"
#include "apertures/internal/ap_thermal_util.h"
#include "journal/undo_journal.h"
#include "model/aperture_params.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/list.h"
#include "model/units.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// Computes a round ring interrupted by spokes, as engine geometry and as a list of drawing items.
// Style 1 takes bars out of a full ring, while style 0 draws separate arcs whose ends come from
// ApThermal_RoundEndedArc; validation uses the same calculation, so the three agree on what fits.
// Geometry and extents are kept once found, and code that changes sizes ends in a rebuild. The
// helpers for storing values, checking the count and reading spoke settings also serve the
// rectangular thermal, so changes to them reach both.
constexpr int kModule = 853;
constexpr int32_t kCutOverhang = 5;     // cuts reach this far beyond the ring
constexpr int32_t kLineOverhang = 12700; // output gap lines run 1 mil past the outer circle

int32_t gapOfRing(int32_t outer, int32_t inner)
{
    // The subtraction is done as double so that it can't wrap before the factor is applied.
    return Geom_Trunc((static_cast<double>(outer) - inner) * Ap_ThermalFactors().gapFactor);
}

} // namespace

// Finds the ends of an arc drawn along the middle of the ring with a round pen. For outer 1000,
// inner 600 and gap 80, m is 400, the width 200, y0 is 100 + 40 = 140 and x0 is 374. Half the pen
// width is added to half the gap because the round end reaches that far past the arc's end point;
// without it the caps would fill the gap.
RoundEndedArc ApThermal_RoundEndedArc(int32_t outer, int32_t inner, int32_t gap, int32_t count)
{
    RoundEndedArc a = {};
    // Halving before adding keeps the sum of two large diameters within 32 bits.
    a.m = (outer / 2 + inner / 2) / 2;
    int64_t y0 = (static_cast<int64_t>(outer) - inner) / 4 + gap / 2;
    a.width = (outer - inner) / 2;
    // An end as far from the cut's middle line as the radius has no place on the circle, and the
    // root below would get a zero or negative value. The result then has fits false and zero end
    // points, though m and width are filled in.
    if (a.m <= 0 || y0 >= a.m || y0 < 0)
        return a;
    a.y0 = static_cast<int32_t>(y0);
    double m = a.m;
    a.x0 = Geom_Trunc(std::sqrt(m * m - static_cast<double>(y0) * y0));
    double halfSpan = std::atan2(static_cast<double>(a.y0), a.x0) * 180.0 / M_PI;
    // The blocked angle around a cut must be smaller than the step to the next, or no arc remains.
    // In the example it is about 41 degrees: 8 cuts at 45 degrees fit, 9 at 40 do not.
    a.fits = 2.0 * halfSpan < ApThermal_Step(count);
    return a;
}

// Same formula as gapOfRing, with a fixed difference of 254000 between the diameters.
ApThermalRound::ApThermalRound() : gapWidth(Geom_Trunc(Ap_ThermalFactors().gapFactor * 254000)) {}

ApThermalRound::ApThermalRound(int32_t outer, int32_t inner) : ApThermal(outer, inner)
{
    gapWidth = gapOfRing(outer, inner);
}

// Any nonzero style becomes 1, which lets StoreValues compare styles directly. The angle comes in
// degrees and is kept in hundredths, so 22.5 is stored as 2250.
ApThermalRound::ApThermalRound(int32_t outer, int32_t inner, double angle, int32_t count, int32_t gap, int style)
    : ApThermal(outer, inner), spokeCount(count), gapWidth(gap), spokeStyle(style ? 1 : 0)
{
    spokeAngle = ApThermal_Hundredths(angle);
}

ApThermalRound::ApThermalRound(const ApThermal* source) : ApThermal(source)
{
    int type = source ? source->GetType() : 0;
    // The range test relies on the type numbers from round to rectangular belonging to classes
    // derived from this one; a type numbered between them must be derived too, or the cast is
    // invalid. Other sources supply just what the base copies, and the gap is derived from that.
    if (type >= kApTypeThermalRound && type <= kApTypeThermalRect) {
        const ApThermalRound* round = static_cast<const ApThermalRound*>(source);
        spokeCount = round->spokeCount;
        gapWidth = round->gapWidth;
        spokeStyle = round->spokeStyle;
        return;
    }
    gapWidth = gapOfRing(outerSize, innerSize);
}

void ApThermalRound::ScaleSizes(Workspace*, double percent)
{
    if (percent <= 0.0)
        return;
    outerSize = Ap_ScaledSize(outerSize, percent);
    innerSize = Ap_ScaledSize(innerSize, percent);
    gapWidth = Ap_ScaledSize(gapWidth, percent);
    // A gap scaled down to nothing is derived again from the new ring, so scaling does not quietly
    // close the cuts.
    if (gapWidth == 0)
        gapWidth = gapOfRing(outerSize, innerSize);
    ApBase_Rebuild(this);
}

void ApThermalRound::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    outerSize = table->carrySizeX;
    // A carried inner size of 0 means none was given and is replaced by a fixed share of the outer
    // one. The gap follows after both sizes because it depends on their difference.
    innerSize = table->carryInner != 0 ? table->carryInner : Geom_Trunc(outerSize * Ap_ThermalFactors().innerRatio);
    gapWidth = gapOfRing(outerSize, innerSize);
    rotation = table->carryRotation;
    ApBase_Rebuild(this);
}

PEGeom ApThermalRound::GetGeometry() const
{
    if (geometry)
        return geometry;
    int32_t R = outerSize / 2;
    double step = ApThermal_Step(spokeCount);
    // A ring looks the same at any turn, so spoke angle and rotation can simply be added. The
    // rectangular thermal must turn its finished shape instead.
    double first = GetSpokeAngle() + rotation;
    // The cap limits how many cuts are made, while the step still comes from the full count.
    // Beyond the cap the cuts keep their spacing and the last stretch stays uncut.
    int32_t count = spokeCount > kApThermalMaxSpokes ? kApThermalMaxSpokes : spokeCount;
    if (spokeStyle != 0) {
        PEGeom shape = ApThermal_NewRing(R, innerSize / 2);
        // Bars run past the outer circle so that their flat ends do not just touch it. The half
        // gap is passed, as the bar lies on both sides of its middle line.
        geometry = ApThermal_SubtractSpokes(shape, R, R, R + kCutOverhang, gapWidth / 2, first, step, count);
        return geometry;
    }
    PEGeom list = KyvexPE_NewPEList();
    RoundEndedArc arc = ApThermal_RoundEndedArc(outerSize, innerSize, gapWidth, count);
    // If the arcs do not fit, the list stays empty and is still stored as the geometry.
    for (int32_t k = 0; k < count && list && arc.fits; ++k) {
        // An arc starts past cut k and ends before cut k + 1, the second point being the mirror
        // image of the first about its own cut. In the example with 4 cuts, the first arc runs
        // from about 20.5 to 69.5 degrees.
        GeomPoint p = Geom_RotateVector(arc.x0, arc.y0, k * step);
        GeomPoint q = Geom_RotateVector(arc.x0, -arc.y0, (k + 1) * step);
        Poly_AddArc(list, 0, 0, arc.m, p.x, p.y, q.x, q.y, arc.width);
    }
    // Arcs are laid out from angle 0 and turned together at the end, unlike the bars above, which
    // get the first angle directly.
    ApThermal_Rotate(list, first);
    geometry = list;
    return geometry;
}

Box ApThermalRound::GetExtents() const
{
    // A minimum above the maximum marks extents not yet known. The shortcut is tried before
    // geometry exists and for straight cuts alone, sparing the engine when the box can be told
    // from the numbers.
    if (extents.xmin > extents.xmax && !geometry && spokeStyle != 0) {
        // The ring's disc box when no straight cut comes near an axis point of the outer circle:
        // the engine cuts on chords and carries the arcs back, exact only where curves and cuts
        // keep twice its deviation apart, so a thin ring or cut, or a cut that near an axis
        // point, is left to the engine.
        const int64_t apart = 2 * int64_t{KyvexPE_GetDeviation()};
        const double margin = static_cast<double>(apart + 2);
        const int32_t R = outerSize / 2;
        const int32_t w = gapWidth / 2;
        const int32_t count = spokeCount > kApThermalMaxSpokes ? kApThermalMaxSpokes : spokeCount;
        const double step = ApThermal_Step(spokeCount);
        const double first = GetSpokeAngle() + rotation;
        // Cuts that meet all round leave nothing: the engine's geometry of it is empty, and its
        // box the zero box the bounds of nothing are. A circle of a few chords of the deviation
        // is the engine's: it carries arcs back onto what its chords leave.
        if (R >= 4 * (apart + 2) && R <= kGeomLimit / 2 && ApThermal_BarsCoverDisc(R, w, first, spokeCount)) {
            extents = Box{0, 0, 0, 0};
            return extents;
        }
        // Failing a condition costs just the shortcut, not the result, since the base class takes
        // over. With a deviation of 5, apart is 10: the radius must be at least 48, the ring wider
        // than 12, and the half gap either absent or at least 10.
        bool clear = innerSize >= 0 && R >= 4 * (apart + 2) && R <= kGeomLimit / 2 &&
                     static_cast<int64_t>(R) - innerSize / 2 > apart + 2 && (w <= 0 || w >= apart) &&
                     std::isfinite(first);
        for (int32_t k = 0; clear && w > 0 && k < count; ++k) {
            const double turn = (first + k * step) * M_PI / 180.0;
            // The distance from an axis point to the cut's middle line is R times the sine of the
            // angle between them. With R = 500 and w = 40, a cut at 45 degrees is about 354 away
            // and passes, while one at 0 runs through the point itself and fails.
            for (int axis = 0; axis < 4 && clear; ++axis) {
                // The cut runs from the centre outward; one whose middle line passes an axis point
                // behind it takes the opposite one, so the line alone decides.
                clear = R * std::fabs(std::sin(turn - axis * M_PI / 2.0)) > w + margin;
            }
        }
        // The arcs between neighbouring cuts must come back whole (the last gap may be wider
        // when the count is held at the cap).
        if (clear && w > 0 && count >= 1) {
            // The angle a cut takes from the outer circle: w = 40 on R = 500 gives about 9.2
            // degrees, leaving about 80.8 of each quarter with 4 cuts. The limit of 1 keeps the
            // arcsine defined when the cut is wider than the disc. A single cut leaves the rest of
            // the full turn.
            const double cut = 2.0 * std::asin(std::min(1.0, static_cast<double>(w) / R));
            clear = Ap_ArcPieceRestores(R, (count == 1 ? 2.0 * M_PI : step * M_PI / 180.0) - cut);
        }
        if (clear)
            extents = Box{-R, R, R, -R};
    }
    // Reached with or without a box stored above, so the shortcut has no separate return for the
    // full disc.
    return Aperture::GetExtents();
}

SList* ApThermalRound::NewItemList(Workspace*) const
{
    SList* items = Node_NewList();
    if (!items)
        return nullptr;
    DrawAttr attr = {nullptr, -1, kFillFilled, 0};
    double step = ApThermal_Step(spokeCount);
    double first = GetSpokeAngle() + rotation;
    int32_t count = spokeCount > kApThermalMaxSpokes ? kApThermalMaxSpokes : spokeCount;
    if (spokeStyle != 0) {
        // The straight style is painted in layers: a filled disc, a clear disc for the hole, then
        // clear lines for the cuts. Order matters, since a clear item removes just what was
        // painted before it.
        Item_AddCircle(items, 0, 0, outerSize / 2, &attr);
        attr.fill = kFillFilled | kFillClear;
        Item_AddCircle(items, 0, 0, innerSize / 2, &attr);
        // A line takes the full gap as its width, where the bars of GetGeometry take half of it to
        // each side.
        attr.width = gapWidth;
        for (int32_t k = 0; k < count; ++k) {
            GeomPoint end = Geom_RotateVector(outerSize / 2 + kLineOverhang, 0, first + k * step);
            const GeomPoint ends[2] = {{0, 0}, end};
            Item_AddLine(items, Ap_VerticesFromPoints(ends, 1), &attr);
        }
    } else {
        // Uses the same arc calculation as GetGeometry, with the first angle put straight into the
        // end points. When the arcs do not fit, the caller gets an empty list, not null.
        RoundEndedArc arc = ApThermal_RoundEndedArc(outerSize, innerSize, gapWidth, count);
        attr.fill = kFillFilled | kFillRoundEnds;
        attr.width = arc.width;
        for (int32_t k = 0; k < count && arc.fits; ++k) {
            GeomPoint p = Geom_RotateVector(arc.x0, arc.y0, first + k * step);
            GeomPoint q = Geom_RotateVector(arc.x0, -arc.y0, first + (k + 1) * step);
            Item_AddArc(items, 0, 0, arc.m, p.x, p.y, q.x, q.y, &attr);
        }
    }
    return items;
}

// The module number is a parameter so that another thermal can show the same rows with its own
// texts, provided its messages 1 to 5 follow this order.
void ApThermalRound::DescribeRoundRows(ApParamDesc* table, int module) const
{
    Ap_DescribeOneSize(table, Msg_GetText(module, 1), outerSize, 1, rotation);
    ApParamDesc_SetCount(table, 5);
    const int32_t values[4] = {innerSize, spokeAngle, spokeCount, gapWidth};
    const int32_t kinds[4] = {kApParamLength, kApParamHundredths, kApParamWhole, kApParamLength};
    for (int i = 0; i < 4; ++i) {
        ApParamDesc_SetLabel(table, i + 1, Msg_GetText(module, i + 2));
        ApParamDesc_SetValue(table, i + 1, values[i], kinds[i]);
    }
    DescribeVariants(table);
}

void ApThermalRound::DescribeParameters(ApParamDesc* table) const
{
    DescribeRoundRows(table, kModule);
    ApParamDesc_SetHasChecks(table, 1);
    ApParamDesc_SetCheckCount(table, 1);
    ApParamDesc_SetCheckLabel(table, 0, Msg_GetText(kModule, 16));
    ApParamDesc_SetCheckState(table, 0, spokeStyle);
}

// Values and field pointers are paired by position and must match the rows written by
// DescribeRoundRows. The caller passes changed as true when it has already altered a field of its
// own, as the rectangular thermal does with its ring. No range is checked here; callers do that
// first.
void ApThermalRound::StoreValues(const ApParamDesc* table, uint8_t style, bool changed)
{
    const int32_t values[5] = {ApParamDesc_Value(table, 0), ApParamDesc_Value(table, 1), ApParamDesc_Value(table, 2),
                               ApParamDesc_Value(table, 3), ApParamDesc_Value(table, 4)};
    int32_t* const fields[5] = {&outerSize, &innerSize, &spokeAngle, &spokeCount, &gapWidth};
    double turn = ApParamDesc_Rotation(table);
    changed = changed || style != spokeStyle || turn != rotation;
    for (int i = 0; i < 5; ++i) {
        // Comparison comes before the store, and the store is a separate statement, so the
        // remaining fields are still written once a change is known.
        changed = changed || *fields[i] != values[i];
        *fields[i] = values[i];
    }
    spokeStyle = style;
    rotation = turn;
    // An unchanged table causes no rebuild.
    if (changed)
        ApBase_Rebuild(this);
}

bool ApThermalRound::ApplyRoundValues(const ApParamDesc* table, bool readStyle, bool gapMustBeValid)
{
    int32_t count = ApParamDesc_Value(table, 3);
    // Both sizes, the count and, on request, the gap are tested before anything is stored. When
    // the style is not to be read, the present one is passed through and so counts as unchanged.
    if (!table || !Ap_ValidSize(ApParamDesc_Value(table, 0)) || !Ap_ValidSize(ApParamDesc_Value(table, 1)) ||
        count < 1 || count > kApThermalMaxSpokes || (gapMustBeValid && ApParamDesc_Value(table, 4) < 0))
        return false;
    StoreValues(table, readStyle ? (ApParamDesc_CheckState(table, 0) ? 1 : 0) : spokeStyle, false);
    return true;
}

// A negative gap is not refused at this point; Validate reports it with message 18.
bool ApThermalRound::ApplyParameters(const ApParamDesc* table) { return ApplyRoundValues(table, true, false); }

bool ApThermalRound::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    // The first failing test decides the message, so a missing size is reported before a wrong
    // relation between sizes. The angle must lie strictly within one full turn either way, from
    // -35999 to 35999 hundredths.
    int number = outerSize <= 0                                ? 7
                 : innerSize <= 0                              ? 6
                 : innerSize >= outerSize                      ? 8
                 : outerSize >= kGeomLimit                     ? 20
                 : innerSize >= kGeomLimit                     ? 19
                 : spokeAngle <= -36000 || spokeAngle >= 36000 ? 9
                 : spokeCount <= 0                             ? 17
                 : spokeCount > kApThermalMaxSpokes            ? 23
                 : gapWidth < 0                                ? 18
                 : gapWidth >= kGeomLimit                      ? 21
                                                               : 0;
    // The arc test waits until the plain ranges hold, because its calculation needs sensible sizes
    // and a positive count. Outer 1000, inner 600 and gap 80 pass with 8 spokes and give message
    // 24 with 9. Straight cuts have no such limit.
    if (number == 0 && spokeStyle == 0 && !ApThermal_RoundEndedArc(outerSize, innerSize, gapWidth, spokeCount).fits)
        number = 24;
    if (number == 0)
        return true;
    Ap_SetError(error, size, kModule, number);
    return false;
}

bool ApThermalRound::IsEqualTo(const Aperture* other) const
{
    // The base comparison has to succeed before the cast, which relies on it to turn away other
    // types.
    if (!ApThermal::IsEqualTo(other))
        return false;
    const ApThermalRound* round = static_cast<const ApThermalRound*>(other);
    return round->GetSpokeCount() == spokeCount && round->GetGapWidth() == gapWidth &&
           round->GetSpokeStyle() == spokeStyle;
}

Aperture* ApThermalRound::Clone() const { return Ap_Make<ApThermalRound>(*this); }

ApThermalRound* ApThermalRound::NewSameKind() const { return Ap_Make<ApThermalRound>(*this); }

Aperture* ApThermalRound::NewPlainPad(int32_t size) const { return ApThermal_NewRoundPad(size); }

// Below the smallest inner size the gap would close: the grown flash is the plain pad.
Aperture* ApThermalRound::NewGrown(int32_t delta) const
{
    int32_t outer = Ap_GrownSize(outerSize, delta);
    // Widened to 64 bits so that a large inner size plus delta can't wrap before it is compared
    // and limited.
    int64_t inner = static_cast<int64_t>(innerSize) + delta;
    if (inner < kApThermalMinInner)
        return NewPlainPad(outer);
    // Starting from a copy carries over spokes, style and rotation, leaving just sizes and gap to
    // adjust.
    ApThermalRound* grown = NewSameKind();
    if (!grown)
        return nullptr;
    grown->outerSize = outer;
    grown->innerSize = inner > kGeomLimit ? kGeomLimit : static_cast<int32_t>(inner);
    // The gap grows by the mean growth of both diameters, taken from this object's old sizes and
    // the limited inner size, so it must follow the two assignments above.
    grown->gapWidth = Geom_Trunc(gapWidth * ApThermal_MeanGrowth(outer, outerSize, grown->innerSize, innerSize));
    // The copy was made with the old sizes, so it is rebuilt once its final ones are set.
    ApBase_Rebuild(grown);
    return grown;
}

void ApThermalRound::DefinitionText(char* out, int size, int unit, int precision) const
{
    // Writes the labels that ParseDefinition reads, with se as 0 for round ends and 1 for straight
    // cuts. The formatted texts live until this statement ends.
    Str_Format(out, size, "%s %s od:%s id:%s sa:%s n:%d g:%s se:%d a:%s", Ap_GetBaseShapeName(this),
               Ap_GetModifierName(this), Units_FormatValue(outerSize, unit, precision).text,
               Units_FormatValue(innerSize, unit, precision).text, Units_FormatTrimmed(GetSpokeAngle(), 2).text,
               spokeCount, Units_FormatValue(gapWidth, unit, precision).text, spokeStyle ? 1 : 0,
               ApThermal_RotationText(rotation).text);
}

bool ApThermalRound::CountRefused(const ApParamSet* definition, int module, int countText, int capText,
                                  char* error, int size) const
{
    // False means just that the count is no reason to refuse. A null or foreign definition also
    // gives false, leaving the caller's other checks to report it.
    if (!definition || definition->baseShape != GetBaseShape() || definition->modifier != GetModifier())
        return false;
    // A missing count stands for 4, as in ReadCountStyleGap; the two defaults must stay equal or
    // the value checked would differ from the value stored.
    int32_t count = ApText_Has(definition, kApLabelN) ? ApText_GetInt(definition, kApLabelN) : 4;
    if (count >= 1 && count <= kApThermalMaxSpokes)
        return false;
    Ap_SetError(error, size, module, count < 1 ? countText : capText);
    return true;
}

void ApThermalRound::ReadCountStyleGap(const ApParamSet* definition, int styleLabel)
{
    spokeCount = ApText_Has(definition, kApLabelN) ? ApText_GetInt(definition, kApLabelN) : 4;
    // A negative label leaves the style alone. Otherwise an explicit 0 selects style 0, while a
    // missing label or another number gives style 1.
    if (styleLabel >= 0)
        spokeStyle = ApText_Has(definition, styleLabel) && ApText_GetInt(definition, styleLabel) == 0 ? 0 : 1;
    // The default gap is taken from the sizes, so callers must store those first.
    gapWidth = ApText_Has(definition, kApLabelG) ? ApText_GetInt(definition, kApLabelG)
                                                 : gapOfRing(outerSize, innerSize);
    spokeAngle = ApText_Has(definition, kApLabelSa) ? ApThermal_Hundredths(ApText_GetReal(definition, kApLabelSa))
                                                     : kApThermalAngleDefault;
}

// The count is checked before anything is stored, so a refused definition leaves the aperture
// as it was.
bool ApThermalRound::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    // The left side must be evaluated first, since ReadSizes is where storing can begin. A failure
    // in either ends the parse with its error text already set.
    if (CountRefused(definition, kModule, 17, 23, error, size) ||
        !ReadSizes(definition, kApLabelOd, kApLabelId, kModule, 22, 11, error, size))
        return false;
    ReadCountStyleGap(definition, kApLabelSe);
    // A definition without the label keeps the present rotation, unlike count and spoke angle,
    // which fall back to defaults.
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    return ApBase_RebuildValid(this, error, size);
}

int ApThermalRound::ShortName(char* out, int size, int unit, int precision) const
{
    // Straight cuts are named ths and round-ended arcs thr. The spoke angle loses its decimals, so
    // 30.25 is written as 30.
    Str_Format(out, size, "%s%sx%sx%.fx%dx%s", spokeStyle ? "ths" : "thr",
               Units_FormatValue(outerSize, unit, precision).text, Units_FormatValue(innerSize, unit, precision).text,
               GetSpokeAngle(), spokeCount, Units_FormatValue(gapWidth, unit, precision).text);
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

int ApThermalRound::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s:%s:%d:%s", Ap_GetTypeLabel(this), Units_FormatValue(outerSize, unit, precision).text,
               Units_FormatValue(innerSize, unit, precision).text, spokeCount,
               Units_FormatValue(gapWidth, unit, precision).text);
    // Spoke angle and rotation are appended in this order under the same letter, so position is
    // what tells them apart when both appear.
    ApThermal_AppendAngle(out, size, "a", GetSpokeAngle());
    ApThermal_AppendAngle(out, size, "a", rotation);
    return 0;
}
