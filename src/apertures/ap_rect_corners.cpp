/*
 * Implements what rectangles with cut corners share, and the two kinds of cut: straight
 * (chamfered) and quarter arc (rounded). Width, height, corner size and the four corner flags
 * describe the unrotated shape, and the outlines are derived from them and the rotation. Methods
 * that write several of these fields on an existing aperture therefore finish with a rebuild. The
 * chamfered kind keeps its outline as an array of turned points, while the rounded kind builds a
 * polygon with arcs on demand and caches it. Shared code reaches the differing parts through
 * virtual methods such as TextModule, CornerLabel and NewSameKind.
 */
#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "model/aperture_params.h"
#include "model/geom_box.h"
#include "model/units.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

int32_t smallerOf(int32_t a, int32_t b) { return a < b ? a : b; }

// A share of the smaller size, truncated toward zero.
int32_t shareOfSmaller(int32_t w, int32_t h, double share)
{
    // The default 635000 by 127000 with a share of 0.2 gives 127000 * 0.2 = 25400.
    return static_cast<int32_t>(static_cast<double>(smallerOf(w, h)) * share);
}

// The growth ratio of one size; a size of 0 counts as unchanged so that the ratio stays finite.
double growthOf(int32_t grown, int32_t size) { return size > 0 ? static_cast<double>(grown) / size : 1.0; }

// The flag arrays in DescribeParameters and ApplyParameters use this same order and are matched by
// index alone. CornerMask uses a different one.
const char* const kCornerLabels[4] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};

} // namespace

ApRectCornered::ApRectCornered(const Aperture* source) : ApRectangle(source)
{
    const ApRectCornered* variant = nullptr;
    // The type is tested before the cast, because other apertures have no corner fields to copy.
    if (source && (source->GetType() == kApTypeRectRounded || source->GetType() == kApTypeRectChamfered))
        variant = static_cast<const ApRectCornered*>(source);
    if (variant) {
        CopyCorners(*variant);
        return;
    }
    cornerSize = shareOfSmaller(width, height, 0.2);
}

ApRectCornered::ApRectCornered(int32_t w, int32_t h, int32_t corner, int32_t mask)
{
    width = w;
    height = h;
    cornerSize = corner;
    // The decoder writes through int pointers while the flags are bytes, so its result passes
    // through these locals. They start at 1, a cut corner.
    int ll = 1;
    int lr = 1;
    int ul = 1;
    int ur = 1;
    ApDef_DecodeCorners(mask, &ll, &lr, &ul, &ur);
    lowerLeft = static_cast<uint8_t>(ll);
    lowerRight = static_cast<uint8_t>(lr);
    upperLeft = static_cast<uint8_t>(ul);
    upperRight = static_cast<uint8_t>(ur);
    // Builds the plain corner array. A virtual call could not reach the chamfered override from
    // here, since that part of the object is not constructed yet; ApRectChamfered calls
    // UpdateShape again in its own constructor.
    ApRectangle::UpdateShape();
}

void ApRectCornered::CopyCorners(const ApRectCornered& other)
{
    cornerSize = other.cornerSize;
    upperLeft = other.upperLeft;
    upperRight = other.upperRight;
    lowerLeft = other.lowerLeft;
    lowerRight = other.lowerRight;
}

bool ApRectCornered::SetCornerSize(int32_t value) { return Ap_SetSize(this, &cornerSize, value); }

// Builds a decimal number whose digits name the cut corners in rising order. With upper left and
// lower right cut, i = 1 makes the mask 2 and i = 3 makes it 2 * 10 + 4 = 24. Four cut corners
// give 0 rather than 1234, and ShortName then leaves the suffix out.
int ApRectCornered::CornerMask() const
{
    if (upperLeft && upperRight && lowerLeft && lowerRight)
        return 0;
    int mask = 0;
    const uint8_t flags[4] = {upperRight, upperLeft, lowerLeft, lowerRight};
    for (int i = 0; i < 4; ++i)
        if (flags[i])
            mask = mask * 10 + i + 1;
    return mask;
}

// Both variants rebuild here: the cached outline of the rounded one would otherwise keep the old
// corners and rotation.
void ApRectCornered::Mirror(Workspace*, int kind)
{
    uint8_t keep = 0;
    // Kind 1 swaps left and right; any other value swaps top and bottom.
    if (kind == 1) {
        keep = upperLeft, upperLeft = upperRight, upperRight = keep;
        keep = lowerLeft, lowerLeft = lowerRight, lowerRight = keep;
    } else {
        keep = upperLeft, upperLeft = lowerLeft, lowerLeft = keep;
        keep = upperRight, upperRight = lowerRight, lowerRight = keep;
    }
    // The flags belong to the unrotated shape, so a mirror needs both the swap and the opposite
    // angle: a rectangle turned by 30 ends at -30 with its corners exchanged.
    rotation = -rotation;
    ApBase_Rebuild(this);
}

void ApRectCornered::ScaleSizes(Workspace*, double percent)
{
    if (percent <= 0.0)
        return;
    width = Ap_ScaledSize(width, percent);
    height = Ap_ScaledSize(height, percent);
    cornerSize = Ap_ScaledSize(cornerSize, percent);
    // A small corner can shrink to 0, which Validate rejects, so a tenth of the smaller new size
    // replaces it: sizes of 50 and 30 give 3.
    if (cornerSize == 0)
        cornerSize = shareOfSmaller(width, height, 0.1);
    ApBase_Rebuild(this);
}

void ApRectCornered::DescribeParameters(ApParamDesc* table) const
{
    DescribeSizes(table);
    ApParamDesc_SetCount(table, 3);
    ApParamDesc_SetLabel(table, 2, Msg_GetText(TextModule(), 4));
    // ApplyParameters reads the corner size back from this same index 2.
    ApParamDesc_SetValue(table, 2, cornerSize, kApParamLength);
    const uint8_t flags[4] = {upperLeft, upperRight, lowerLeft, lowerRight};
    ApParamDesc_SetHasChecks(table, 1);
    ApParamDesc_SetCheckCount(table, 4);
    for (int i = 0; i < 4; ++i) {
        ApParamDesc_SetCheckLabel(table, i, kCornerLabels[i]);
        ApParamDesc_SetCheckState(table, i, flags[i]);
    }
}

bool ApRectCornered::ApplyParameters(const ApParamDesc* table)
{
    int32_t w = ApParamDesc_Value(table, 0);
    int32_t h = ApParamDesc_Value(table, 1);
    int32_t c = ApParamDesc_Value(table, 2);
    double angle = ApParamDesc_Rotation(table);
    // Values are read and checked before any field changes, so a rejected size leaves the aperture
    // as it was.
    if (!Ap_ValidSize(w) || !Ap_ValidSize(h) || !Ap_ValidSize(c))
        return false;
    uint8_t flags[4];
    for (int i = 0; i < 4; ++i)
        flags[i] = ApParamDesc_CheckState(table, i) ? 1 : 0;
    // Unchanged values count as success and skip the rebuild.
    if (w == width && h == height && c == cornerSize && angle == rotation && flags[0] == upperLeft &&
        flags[1] == upperRight && flags[2] == lowerLeft && flags[3] == lowerRight)
        return true;
    width = w;
    height = h;
    cornerSize = c;
    rotation = angle;
    upperLeft = flags[0];
    upperRight = flags[1];
    lowerLeft = flags[2];
    lowerRight = flags[3];
    ApBase_Rebuild(this);
    return true;
}

void ApRectCornered::LoadCommonSizes(const ApParamDesc* table)
{
    if (!table)
        return;
    width = table->carrySizeX;
    // A carried height of 0 means half the width: a width of 1000 alone gives 1000 by 500 and then
    // a corner of 50. The corner flags stay as they are.
    height = table->carrySizeY != 0 ? table->carrySizeY : width / 2;
    cornerSize = shareOfSmaller(width, height, 0.1);
    rotation = table->carryRotation;
    ApBase_Rebuild(this);
}

bool ApRectCornered::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    bool limits = TextModule() == 836; // the rounded rectangle has no upper size test
    // Widened before doubling, as a corner above half the int32_t range would overflow.
    int64_t twice = 2 * static_cast<int64_t>(cornerSize);
    // The first failing test picks the number of the catalogue text. The corner must stay below
    // half of both sizes so that two cuts leave some straight edge between them: with a width of
    // 100, a corner of 50 gives text 10 while 49 passes the width test.
    int number = width <= 0                          ? 5
                 : height <= 0                       ? 6
                 : limits && width >= kGeomLimit     ? 11
                 : limits && height >= kGeomLimit    ? 12
                 : cornerSize <= 0                   ? 7
                 : twice >= width || twice >= height ? 10
                                                     : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, TextModule(), number);
    return false;
}

bool ApRectCornered::IsEqualTo(const Aperture* other) const
{
    if (!ApRectangle::IsEqualTo(other))
        return false;
    const ApRectCornered* o = static_cast<const ApRectCornered*>(other); // same type, so a variant
    return o->cornerSize == cornerSize && o->upperLeft == upperLeft && o->upperRight == upperRight &&
           o->lowerLeft == lowerLeft && o->lowerRight == lowerRight;
}

Aperture* ApRectCornered::NewGrown(int32_t delta) const
{
    // The 64-bit sums keep a large delta from overflowing before the test. If either size would
    // fall below the minimum, the plain rectangle's NewGrown decides the result.
    int64_t w = static_cast<int64_t>(width) + delta;
    int64_t h = static_cast<int64_t>(height) + delta;
    if (w < kApMinGrownSize || h < kApMinGrownSize)
        return ApRectangle::NewGrown(delta);
    ApRectCornered* grown = NewSameKind();
    if (!grown)
        return nullptr;
    grown->width = Ap_GrownSize(width, delta);
    grown->height = Ap_GrownSize(height, delta);
    // The corner grows by the mean of the two size ratios, not by delta. Ratios of 1.5 and 2 give
    // 1.75, so a corner of 100 becomes 175; fractions are dropped.
    double mean = (growthOf(grown->width, width) + growthOf(grown->height, height)) * 0.5;
    grown->cornerSize = static_cast<int32_t>(mean * cornerSize);
    grown->upperLeft = upperLeft;
    grown->upperRight = upperRight;
    grown->lowerLeft = lowerLeft;
    grown->lowerRight = lowerRight;
    // The fields were written directly, so a chamfered outline and its point count still belong to
    // the default sizes until this call.
    grown->UpdateShape();
    grown->SetRotation(rotation);
    return grown;
}

void ApRectCornered::DefinitionText(char* out, int size, int unit, int precision) const
{
    // ParseDefinition looks up these labels, so the two must change together. The corner size
    // stands under r or c, depending on the kind.
    Str_Format(out, size, "%s %s w:%s h:%s %c:%s ul:%d ur:%d ll:%d lr:%d a:%lf", Ap_GetBaseShapeName(this),
               Ap_GetModifierName(this), Units_FormatValue(width, unit, precision).text,
               Units_FormatValue(height, unit, precision).text, CornerLabel(),
               Units_FormatValue(cornerSize, unit, precision).text, upperLeft, upperRight, lowerLeft, lowerRight,
               rotation);
}

bool ApRectCornered::ParseDefinition(Workspace*, const ApParamSet* definition, char* error, int size)
{
    int module = TextModule();
    // The sizes must be read first, because the default corner size below is computed from them.
    if (!Ap_ReadRectSizes(this, definition, module, &width, &height, error, size))
        return false;
    int cornerLabel = CornerLabel() == 'r' ? kApLabelR : kApLabelC;
    // A missing corner label gives a tenth of the smaller size. Further down, a missing flag
    // counts as cut and a missing angle keeps the present rotation.
    cornerSize = ApText_Has(definition, cornerLabel) ? ApText_GetInt(definition, cornerLabel)
                                                     : shareOfSmaller(width, height, 0.1);
    const int labels[4] = {kApLabelUl, kApLabelUr, kApLabelLl, kApLabelLr};
    uint8_t* flags[4] = {&upperLeft, &upperRight, &lowerLeft, &lowerRight};
    for (int i = 0; i < 4; ++i)
        *flags[i] = ApText_Has(definition, labels[i]) ? static_cast<uint8_t>(ApDef_GetFlag(definition, labels[i])) : 1;
    if (ApText_Has(definition, kApLabelA))
        rotation = ApText_GetReal(definition, kApLabelA);
    // The fields already hold the new values here, and this method does not put the old ones back
    // on failure.
    if (ApBase_RebuildValid(this, error, size))
        return true;
    Ap_AppendError(error, size, module, module == 835 ? 12 : 14);
    return false;
}

int ApRectCornered::ShortName(char* out, int size, int unit, int precision) const
{
    // With the value texts 50, 10 and 2 and round corners at upper left and lower right, the name
    // becomes rect50x10xr2x24 before any rotation suffix.
    Str_Format(out, size, "rect%sx%sx%c%s", Units_FormatValue(width, unit, precision).text,
               Units_FormatValue(height, unit, precision).text, CornerLabel(),
               Units_FormatValue(cornerSize, unit, precision).text);
    int mask = CornerMask();
    if (mask > 0) {
        int used = Str_Length(out);
        Str_Format(out + used, size - used, "x%d", mask);
    }
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

ApRectChamfered::ApRectChamfered(const ApRectChamfered& other) : ApRectCornered(other), cornerCount(other.cornerCount)
{
}

// A cut corner adds two points and a square one adds one. For 100 by 60 with a corner of 10 and
// four cuts the points are (-50, 20), (-40, 30), (40, 30), (50, 20), (50, -20), (40, -30), (-40,
// -30), (-50, -20). These 8 and the closing copy fill the 9 places of the array.
void ApRectChamfered::UpdateShape()
{
    int32_t hw = width / 2;
    int32_t hh = height / 2;
    int32_t c = cornerSize;
    int n = 0;
    auto add = [&](int32_t x, int32_t y) { corners[n++] = GeomPoint{x, y}; };
    if (upperLeft)
        add(-hw, hh - c), add(-hw + c, hh);
    else
        add(-hw, hh);
    if (upperRight)
        add(hw - c, hh), add(hw, hh - c);
    else
        add(hw, hh);
    if (lowerRight)
        add(hw, -hh + c), add(hw - c, -hh);
    else
        add(hw, -hh);
    if (lowerLeft)
        add(-hw + c, -hh), add(-hw, -hh + c);
    else
        add(-hw, -hh);
    cornerCount = n;
    Ap_RotatePoints(corners, n, rotation);
    // Copied after the turn, so that the closing point equals the rotated first one exactly.
    corners[n] = corners[0];
}

Aperture* ApRectChamfered::Clone() const { return Ap_Make<ApRectChamfered>(*this); }

// Comes with default sizes, which NewGrown overwrites.
ApRectCornered* ApRectChamfered::NewSameKind() const { return Ap_Make<ApRectChamfered>(); }

ApRectRounded::ApRectRounded(int32_t w, int32_t h, int32_t corner, int32_t mask) : ApRectCornered(w, h, corner, mask)
{
    if (cornerSize == 0)
        cornerSize = shareOfSmaller(width, height, 0.2);
}

// Bypasses the rectangle's version, as four corners do not describe a shape with arcs.
SList* ApRectRounded::GetDrawList() const { return Aperture::GetDrawList(); }

PEGeom ApRectRounded::GetGeometry() const
{
    // Built around the origin and cached; if building gives null, the next call tries again.
    if (!geometry)
        geometry = NewGeometryAt(0, 0);
    return geometry;
}

// Clockwise from the upper left corner; each cut corner is a quarter arc of the corner size.
PEGeom ApRectRounded::NewGeometryAt(int32_t x, int32_t y) const
{
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    int32_t hw = width / 2;
    int32_t hh = height / 2;
    int32_t r = cornerSize;
    auto vtx = [&](int32_t px, int32_t py) { Poly_AddVtx(g, x + px, y + py); };
    auto arc = [&](int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
        Poly_AddArcToLine(g, x + cx, y + cy, r, x + sx, y + sy, x + ex, y + ey, 1);
    };
    // For 100 by 60 with a corner of 10 this arc has its centre at (-40, 20) and runs from (-50,
    // 20) to (-40, 30). It opens the contour, so no edge point precedes it; the other cuts first
    // add the point where the straight edge ends.
    if (upperLeft)
        arc(-hw + r, hh - r, -hw, hh - r, -hw + r, hh);
    else
        vtx(-hw, hh);
    if (upperRight)
        vtx(hw - r, hh), arc(hw - r, hh - r, hw - r, hh, hw, hh - r);
    else
        vtx(hw, hh);
    if (lowerRight)
        vtx(hw, -hh + r), arc(hw - r, -hh + r, hw, -hh + r, hw - r, -hh);
    else
        vtx(hw, -hh);
    if (lowerLeft)
        vtx(-hw + r, -hh), arc(-hw + r, -hh + r, -hw + r, -hh, -hw, -hh + r);
    else
        vtx(-hw, -hh);
    Poly_ClosePoly(g);
    // The turn is about (x, y), the flash position, and yields a separate polygon, so the
    // unrotated one has to be deleted here.
    PEGeom turned = Poly_CopyRotated(g, x, y, rotation);
    Poly_DeleteGeom(g);
    return turned;
}

Aperture* ApRectRounded::Clone() const { return Ap_Make<ApRectRounded>(*this); }

ApRectCornered* ApRectRounded::NewSameKind() const { return Ap_Make<ApRectRounded>(); }

int32_t ApRectRounded::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    // The corner array would count the area cut away at the corners as part of the flash, hence
    // the general measure.
    return Aperture::DistanceTo(px, py, ax, ay, nearest);
}

int32_t ApRectRounded::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y,
                                   GeomPoint* onOther, GeomPoint* onThis) const
{
    // Swapping the roles also swaps the positions and the two result points. DefersTo must not
    // hold in both directions, or two rounded rectangles would call each other without end.
    if (other && DefersTo(other))
        return other->ClearanceTo(this, x, y, ox, oy, onThis, onOther);
    return Aperture::ClearanceTo(other, ox, oy, x, y, onOther, onThis);
}

Aperture* Ap_NewRectRoundedFrom(const Aperture* source) { return Ap_Make<ApRectRounded>(source); }
