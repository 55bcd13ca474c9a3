/*
 * Implements the moire aperture: its sizes, drawing, geometry, parameter editing and definition
 * text. The sizes are the source of everything else: Mark() reduces them to pitch, ring width,
 * count and half lengths, from which geometry, bounds, hit test and clearance are worked out. The
 * draw list, outline, geometry and extents are cached on first request, so methods that change
 * sizes on a live moire finish with ApBase_Rebuild. Edits that may fail write the new sizes first,
 * run Validate on the object itself and put the saved sizes back if it refuses.
 */
#include "apertures/ap_moire.h"

#include <cmath>
#include <initializer_list>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/internal/ap_mark.h"
#include "apertures/internal/ap_shape_parts.h"
#include "model/aperture_params.h"
#include "model/list.h"
#include "model/units.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr int kMoireModule = 847;
constexpr int32_t kMoireGrownLeast = 127; // a grown moire with a smaller size becomes a round

// The five sizes in a block that can be saved and put back whole.
struct MoireSizes {
    int32_t ringWidth, ringGap, ringCount, lineWidth, lineLength;
    double rotation;
};

MoireSizes sizesOf(const ApMoire& m)
{
    // The values follow the declaration order of MoireSizes; five of the six are plain int32_t, so
    // a swapped pair would still compile.
    return {m.ringWidth, m.ringGap, m.ringCount, m.lineWidth, m.lineLength, m.rotation};
}

void setSizes(ApMoire& m, const MoireSizes& s)
{
    m.ringWidth = s.ringWidth;
    m.ringGap = s.ringGap;
    m.ringCount = s.ringCount;
    m.lineWidth = s.lineWidth;
    m.lineLength = s.lineLength;
    m.rotation = s.rotation;
}

bool sameSizes(const MoireSizes& a, const MoireSizes& b)
{
    // The rotation is compared exactly here, unlike in IsEqualTo, so even a tiny change of angle
    // counts as an edit.
    return a.ringWidth == b.ringWidth && a.ringGap == b.ringGap && a.ringCount == b.ringCount &&
           a.lineWidth == b.lineWidth && a.lineLength == b.lineLength && a.rotation == b.rotation;
}

} // namespace

ApMoire::ApMoire(const ApMoire& other) : Aperture(other)
{
    setSizes(*this, sizesOf(other));
}

int64_t ApMoire::OuterDiameter() const
{
    // Widened before the sum and the product: 32 rings of pitch 100,000,000 would give
    // 6,400,000,000, beyond 32 bits. The default sizes give 2 x 4 x 381,000 = 3,048,000.
    return 2 * static_cast<int64_t>(ringCount) * (static_cast<int64_t>(ringWidth) + ringGap);
}

int32_t ApMoire::GetSizeX() const
{
    // The comparison is made in 64 bits before narrowing. By default the line length, 3,175,000,
    // exceeds the ring diameter of 3,048,000 and is the size.
    int64_t d = OuterDiameter();
    return Geom_Narrow(d > lineLength ? d : lineLength);
}

ApMarkShape ApMoire::Mark() const
{
    // The count is clamped here as well as in Validate, because the fields are public and can
    // reach this point unchecked.
    int count = ringCount < 0 ? 0 : ringCount > kApMoireRingMax ? kApMoireRingMax : ringCount;
    // The line's half length is measured to the centre of its round end, as the end itself adds
    // half the line width. By default that is 1,587,500 - 63,500 = 1,524,000.
    return ApMarkShape{static_cast<int64_t>(ringWidth) + ringGap, ringWidth, count,
                       static_cast<int64_t>(lineLength / 2) - lineWidth / 2, lineWidth / 2, rotation};
}

// Ring count and rotation stay as they are. The length is that of the cross lines, not the overall
// size: with four rings, 1,000,000 gives widths of 50,000 and a gap of 100,000, so the rings reach
// 1,200,000 across. A length below 20 gives zero widths.
void ApMoire::TakeProportionsOf(int32_t length)
{
    lineLength = length;
    lineWidth = length / 20;
    ringWidth = length / 20;
    ringGap = length / 10;
}

bool ApMoire::SetSizeX(int32_t value)
{
    if (!Ap_ValidSize(value))
        return false;
    int32_t now = GetSizeX();
    // An unchanged size returns early, which keeps the caches and avoids another truncation of the
    // sizes.
    if (value == now)
        return true;
    if (now <= 0) {
        TakeProportionsOf(value); // no ratio to scale by
    } else {
        // The ring count is not scaled, so the diameter follows the pitch. Going from 3,175,000 to
        // 1,587,500 halves the ring width to 63,500 and the gap to 127,000.
        double ratio = static_cast<double>(value) / now;
        ringWidth = Geom_Trunc(ringWidth * ratio);
        ringGap = Geom_Trunc(ringGap * ratio);
        lineWidth = Geom_Trunc(lineWidth * ratio);
        lineLength = Geom_Trunc(lineLength * ratio);
    }
    ApBase_Rebuild(this);
    return true;
}

bool ApMoire::SetSizeY(int32_t value)
{
    if (!Ap_ValidSize(value))
        return false;
    // The mark is as high as it is wide, so a new height is simply a new width.
    return value == GetSizeX() || SetSizeX(value);
}

void ApMoire::ScaleSizes(Workspace*, double percent)
{
    if (percent <= 0.0)
        return;
    lineLength = Ap_ScaledSize(lineLength, percent);
    lineWidth = Ap_ScaledSize(lineWidth, percent);
    ringGap = Ap_ScaledSize(ringGap, percent);
    ringWidth = Ap_ScaledSize(ringWidth, percent);
    // If a width or the gap is zero after scaling, all three are taken afresh from the scaled line
    // length, so that rings and lines do not vanish one by one.
    if (lineWidth == 0 || ringGap == 0 || ringWidth == 0)
        TakeProportionsOf(lineLength);
    ApBase_Rebuild(this);
}

SList* ApMoire::GetDrawList() const
{
    // Callers receive the cached list itself, not a copy.
    if (drawList)
        return drawList;
    drawList = Node_NewList();
    Ap_MarkAddCross(drawList, (lineLength - lineWidth) / 2, lineWidth, rotation);
    ApMarkShape mark = Mark();
    for (int i = 1; i <= mark.ringCount; ++i) {
        // This is the radius of the ring's centre line, since the circle is drawn with a pen of
        // the ring width. By default the first is 254,000 + 63,500 = 317,500 and the next lies one
        // pitch further out, at 698,500. The pitch is 64 bits wide, so the product is too.
        int64_t c = ringGap + ringWidth / 2 + (i - 1) * mark.pitch;
        if (c > 0 && c <= kGeomLimit)
            Ap_MarkAddCircle(drawList, static_cast<int32_t>(c), ringWidth);
    }
    return drawList;
}

SList* ApMoire::GetOutlineDrawList() const
{
    // The outline is derived from the geometry, so asking for it also builds and caches the
    // geometry.
    if (!outlineList)
        outlineList = Ap_MarkOutlineItems(GetGeometry());
    return outlineList;
}

PEGeom ApMoire::GetGeometry() const
{
    if (!geometry)
        geometry = Ap_MarkGeometry(Mark());
    return geometry;
}

Box ApMoire::GetExtents() const
{
    Box box;
    // A box with xmin above xmax means that the extents are not yet known. The sizes then supply
    // them without building any polygon; once a geometry exists, or when the sizes do not suffice,
    // the base class does the work.
    if (extents.xmin > extents.xmax && !geometry && Ap_MarkExtents(Mark(), &box))
        extents = box;
    return Aperture::GetExtents();
}

PEGeom ApMoire::CopyGeometry() const { return Ap_MarkCopyWithoutVoids(GetGeometry()); }

PEGeom ApMoire::NewGeometryAt(int32_t x, int32_t y) const
{
    ApMarkShape mark = Mark();
    // By default this is 4 x 381,000 = 1,524,000. The cross lines reach 1,587,500, so their tips
    // lie outside the disc.
    int64_t r = mark.ringCount * mark.pitch;
    if (r >= 1 && r <= kGeomLimit)
        return Poly_NewCircle(x, y, static_cast<int32_t>(r), 1);
    return Poly_CopyMoved(GetGeometry(), x, y);
}

void ApMoire::DescribeParameters(ApParamDesc* table) const
{
    // Row 0 is filled here with text 2, and the loop gives rows 1 to 4 the texts 3 to 6. The row
    // order must match the one ApplyParameters reads; row 2 is the ring count and is marked as a
    // whole number so that it is not treated as a length.
    Ap_DescribeOneSize(table, Msg_GetText(kMoireModule, 2), ringWidth, 1, rotation);
    const int32_t values[5] = {ringWidth, ringGap, ringCount, lineWidth, lineLength};
    ApParamDesc_SetCount(table, 5);
    for (int i = 1; i < 5; ++i) {
        ApParamDesc_SetLabel(table, i, Msg_GetText(kMoireModule, 2 + i));
        ApParamDesc_SetValue(table, i, values[i], i == 2 ? kApParamWhole : kApParamLength);
    }
}

bool ApMoire::ApplyParameters(const ApParamDesc* table)
{
    MoireSizes old = sizesOf(*this);
    MoireSizes wanted = {ApParamDesc_Value(table, 0), ApParamDesc_Value(table, 1), ApParamDesc_Value(table, 2),
                         ApParamDesc_Value(table, 3), ApParamDesc_Value(table, 4), ApParamDesc_Rotation(table)};
    if (sameSizes(old, wanted))
        return true;
    // Validate looks at the members, so the wanted sizes must be in place before it is asked. Its
    // message is dropped here and the caller learns only of the refusal.
    setSizes(*this, wanted);
    if (!Validate(nullptr, 0)) {
        setSizes(*this, old);
        return false;
    }
    ApBase_Rebuild(this);
    return true;
}

void ApMoire::StoreCommonSizes(ApParamDesc* table) const
{
    if (!table)
        return;
    // The line length is carried rather than GetSizeX, because LoadCommonSizes passes it to
    // TakeProportionsOf as a line length.
    table->carrySizeX = lineLength;
    table->carryRotation = rotation;
}

void ApMoire::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    // Only length and rotation are carried over; the ring count stays and the widths and gap are
    // derived again.
    TakeProportionsOf(table->carrySizeX);
    rotation = table->carryRotation;
    ApBase_Rebuild(this);
}

// After the checks of negative values: the ring cap, then every size and the outer diameter below
// the coordinate limit.
bool ApMoire::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    // The diameter has its own test because small sizes can still add up: 32 rings of pitch
    // 11,171,875 give exactly 715,000,000 and are refused.
    bool tooLarge = ringWidth >= kGeomLimit || ringGap >= kGeomLimit || lineWidth >= kGeomLimit ||
                    lineLength >= kGeomLimit || OuterDiameter() >= kGeomLimit;
    // The first failing test picks the message, so a ring count and a line width that are both
    // negative report 10, not 9. Negative values come before the upper limits.
    int number = ringWidth < 0                  ? 7
                 : ringGap < 0                  ? 8
                 : ringCount < 0                ? 10
                 : lineWidth < 0                ? 9
                 : lineLength < 0               ? 11
                 : ringCount > kApMoireRingMax  ? 17
                 : tooLarge                     ? 18
                                                : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, kMoireModule, number);
    return false;
}

bool ApMoire::IsEqualTo(const Aperture* other) const
{
    if (!other || other->GetType() != kApTypeMoire)
        return false;
    const ApMoire* o = static_cast<const ApMoire*>(other);
    // Sizes must match exactly, while the angle has a tolerance. Angles are compared as stored,
    // without reducing them by quarter turns.
    return o->GetRingThickness() == ringWidth && o->GetRingGap() == ringGap && o->GetRingCount() == ringCount &&
           o->GetCrossWidth() == lineWidth && o->GetCrossLength() == lineLength &&
           std::fabs(rotation - o->GetRotation()) <= kApAngleTolerance;
}

Aperture* ApMoire::Clone() const { return Ap_Make<ApMoire>(*this); }

Aperture* ApMoire::NewGrown(int32_t delta) const
{
    int32_t now = GetSizeX();
    int32_t grownSize = Ap_GrownSize(now, delta);
    if (now > 0) {
        double ratio = static_cast<double>(grownSize) / now;
        // The four lengths follow the ratio of the outer sizes and the ring count stays. Shrinking
        // the default moire to 3,000 would make its rings about 120 wide, under the least size, so
        // a round of diameter 3,000 is returned instead.
        MoireSizes s = {Geom_Trunc(ringWidth * ratio), Geom_Trunc(ringGap * ratio), ringCount,
                        Geom_Trunc(lineWidth * ratio), Geom_Trunc(lineLength * ratio), rotation};
        int32_t least = s.ringWidth;
        // The ring count is left out of the minimum, as it is not a length.
        for (int32_t v : {s.ringGap, s.lineWidth, s.lineLength})
            least = v < least ? v : least;
        if (least >= kMoireGrownLeast) {
            // A failed allocation returns null here and does not fall through to the round.
            ApMoire* grown = Ap_Make<ApMoire>();
            if (grown)
                setSizes(*grown, s);
            return grown;
        }
    }
    ApRound* round = Ap_Make<ApRound>();
    if (round)
        round->diameter = grownSize;
    return round;
}

// The line length is written as "le", a length label: "ll" is the whole-number label of the
// rectangles' corner flags and would not be converted from the file's unit.
void ApMoire::DefinitionText(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s rw:%s rg:%s n:%d lw:%s le:%s a:%lf", Ap_GetBaseShapeName(this),
               Units_FormatValue(ringWidth, unit, precision).text, Units_FormatValue(ringGap, unit, precision).text,
               ringCount, Units_FormatValue(lineWidth, unit, precision).text,
               Units_FormatValue(lineLength, unit, precision).text, rotation);
}

bool ApMoire::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    if (!definition || definition->baseShape != GetBaseShape() || definition->modifier != GetModifier()) {
        Ap_AppendError(error, size, kMoireModule, 15);
        return false;
    }
    // The line length is the one required label, because the defaults of the other lengths are
    // fractions of it.
    if (!ApText_Has(definition, kApLabelLe)) {
        Ap_SetError(error, size, kMoireModule, 14);
        return false;
    }
    auto valueOr = [&](int label, int32_t fallback) {
        return ApText_Has(definition, label) ? ApText_GetInt(definition, label) : fallback;
    };
    MoireSizes old = sizesOf(*this);
    // The line length is set first since the fallbacks below read it. With only le given as
    // 1,000,000, the result is rw 50,000, rg 100,000, n 4 and lw 50,000; without a label for the
    // angle the present rotation stays.
    lineLength = ApText_GetInt(definition, kApLabelLe);
    ringWidth = valueOr(kApLabelRw, lineLength / 20);
    ringGap = valueOr(kApLabelRg, lineLength / 10);
    ringCount = valueOr(kApLabelN, 4);
    lineWidth = valueOr(kApLabelLw, lineLength / 20);
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    if (!Validate(error, size)) {
        setSizes(*this, old);
        // Appended, so that the reason written by Validate is kept in front of this text.
        Ap_AppendError(error, size, kMoireModule, 16);
        return false;
    }
    ApBase_Rebuild(this);
    return true;
}

int ApMoire::ShortName(char* out, int size, int unit, int precision) const
{
    // The ring count is printed as it is, since only lengths depend on the unit, and the angle
    // enters the name as a whole number.
    Str_Format(out, size, "moire%sx%sx%dx%sx%sx%d", Units_FormatValue(ringWidth, unit, precision).text,
               Units_FormatValue(ringGap, unit, precision).text, ringCount,
               Units_FormatValue(lineWidth, unit, precision).text, Units_FormatValue(lineLength, unit, precision).text,
               Ap_MarkNameAngle(rotation));
    return 1;
}

int ApMoire::LongName(char* out, int size, int unit, int precision) const
{
    Str_Format(out, size, "%s %s:%s:%d:%s:%s", Ap_GetTypeLabel(this), Units_FormatValue(ringWidth, unit, precision).text,
               Units_FormatValue(ringGap, unit, precision).text, ringCount,
               Units_FormatValue(lineWidth, unit, precision).text, Units_FormatValue(lineLength, unit, precision).text);
    Ap_AppendLongRotation(out, size, rotation);
    return 0;
}

bool ApMoire::HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const
{
    // The mark is built from the present sizes, so the test neither needs nor fills the cached
    // geometry.
    return Ap_MarkTouchesBoxOutline(Mark(), px, py, x1, y1, x2, y2);
}

int32_t ApMoire::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                             GeomPoint* onThis) const
{
    return Ap_MarkClearance(this, other, ox, oy, x, y, onOther, onThis);
}
