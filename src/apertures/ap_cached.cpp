// The analysis objects of the aperture shapes (GetCachedObject): each shape as a counted list of
// analysis geometries at the origin, built once and kept in the aperture until ApBase_Rebuild (which
// every change of a size, the rotation or a mirror ends with) drops it. When a part cannot be made
// the list is deleted and the cache stays null, so the next call tries again.
#include <initializer_list>

#include "apertures/ap_butterfly.h"
#include "apertures/ap_corner_shape.h"
#include "apertures/ap_donut.h"
#include "apertures/ap_fab.h"
#include "apertures/ap_fab_geom.h"
#include "apertures/ap_moire.h"
#include "apertures/ap_oblong.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_thermal.h"
#include "apertures/internal/ap_thermal_util.h"
#include "model/geom_arc.h"

namespace {

constexpr int32_t kSpokeOverhang = 12700; // analysis spokes run 1 mil past the outer edge

template <class Build>
SList* cachedOf(const Aperture* ap, Build build)
{
    if (!ap->cachedObject)
        ap->cachedObject = build();
    return ap->cachedObject;
}

// A new list of all the geometries; null (and every one deleted) when any is missing.
SList* listOfAll(std::initializer_list<PEGeom> parts)
{
    bool complete = true;
    for (PEGeom g : parts)
        complete = complete && g;
    SList* list = complete ? SList_New() : nullptr;
    for (PEGeom g : parts)
        if (!ApFab_GeomListAdd(list, g)) {
            ApFab_DeleteGeom(g);
            complete = false;
        }
    if (!complete)
        ApFab_GeomListDelete(&list);
    return list;
}

PEGeom turned(PEGeom g, double angle)
{
    ApFab_RotateGeom(g, angle);
    return g;
}

// The polygon through the class's closed corner array (points 0 to GetCornerCount).
SList* cornerList(const Aperture* ap)
{
    return ApFab_GeomListOf(ApFab_NewPolyGeom(ap->GetCornerPoints(), ap->GetCornerCount() + 1, 1));
}

// The segment from the point (reach, 0) turned by the angle to the origin.
PEGeom spoke(int32_t reach, double angle, int32_t width)
{
    GeomPoint p = Geom_RotateVector(reach, 0, angle);
    return ApFab_NewSegmentGeom(p.x, p.y, 0, 0, width);
}

// Takes count spokes, the first at the angle and then every step, out of the area; null (area
// deleted) when a spoke cannot be made.
PEGeom withoutSpokes(PEGeom area, int32_t count, int32_t reach, double first, double step, int32_t width)
{
    for (int32_t k = 0; k < count && area; ++k) {
        PEGeom cut = spoke(reach, first + k * step, width);
        if (!ApFab_SubtractGeom(&area, &cut)) {
            ApFab_DeleteGeom(area);
            area = nullptr;
        }
        ApFab_DeleteGeom(cut);
    }
    return area;
}

// The two cross-hair segments of half length e and the width, turned by the rotation and by the
// rotation + 90, appended to the list; false when one cannot be made.
bool addCrossHair(SList* list, int32_t e, int32_t width, double rotation)
{
    for (double angle : {rotation, rotation + 90.0}) {
        PEGeom bar = turned(ApFab_NewSegmentGeom(-e, 0, e, 0, width), angle);
        if (!ApFab_GeomListAdd(list, bar)) {
            ApFab_DeleteGeom(bar);
            return false;
        }
    }
    return true;
}

int32_t spokeCountOf(int32_t count) { return count > kApThermalMaxSpokes ? kApThermalMaxSpokes : count; }

} // namespace

SList* ApRound::GetCachedObject() const
{
    return cachedOf(this, [this] { return ApFab_GeomListOf(ApFab_NewRingGeom(0, 0, diameter / 2, 0, 1)); });
}

SList* ApSquare::GetCachedObject() const
{
    return cachedOf(this, [this] { return cornerList(this); });
}

SList* ApRectangle::GetCachedObject() const
{
    return cachedOf(this, [this] { return cornerList(this); });
}

SList* ApRectRounded::GetCachedObject() const
{
    return cachedOf(this, [this] {
        Box box = {-(width / 2), height / 2, width / 2, -(height / 2)};
        PEGeom g = ApFab_NewRoundedRectGeom(box, cornerSize, 1, upperLeft, lowerLeft, lowerRight, upperRight);
        return ApFab_GeomListOf(turned(g, rotation));
    });
}

SList* ApDiamond::GetCachedObject() const
{
    return cachedOf(this, [this] { return cornerList(this); });
}

SList* ApCornerShape::GetCachedObject() const
{
    return cachedOf(this, [this] { return cornerList(this); });
}

// Equal sizes give a line of length 0: the disc of the size.
SList* ApOblong::GetCachedObject() const
{
    return cachedOf(this, [this] {
        GeomPoint a, b;
        EndCentres(&a, &b);
        return ApFab_GeomListOf(ApFab_NewSegmentGeom(a.x, a.y, b.x, b.y, GetMinSize()));
    });
}

SList* ApBullet::GetCachedObject() const
{
    return cachedOf(this, [this] { return ApFab_GeomListOf(turned(ApFab_NewBulletGeom(width, height, 1), rotation)); });
}

SList* ApDonut::GetCachedObject() const
{
    return cachedOf(this, [this] {
        int32_t radius = static_cast<int32_t>((static_cast<int64_t>(outer) + inner) / 4);
        return ApFab_GeomListOf(ApFab_NewRingGeom(0, 0, radius, (outer - inner) / 2, 1));
    });
}

SList* ApDonutSquare::GetCachedObject() const
{
    return cachedOf(this, [this] {
        int32_t b = outer / 2;
        int32_t c = inner / 2;
        PEGeom frame = turned(ApFab_NewBoxGeom(-b, b, b, -b, 1), rotation);
        PEGeom hole = turned(ApFab_NewBoxGeom(-c, c, c, -c, 1), rotation);
        SList* list = nullptr;
        if (hole && ApFab_SubtractGeom(&frame, &hole)) {
            list = ApFab_GeomListOf(frame);
            frame = nullptr;
        }
        ApFab_DeleteGeom(frame);
        ApFab_DeleteGeom(hole);
        return list;
    });
}

SList* ApButterfly::GetCachedObject() const
{
    return cachedOf(this, [this] {
        int32_t r = diameter / 2;
        return listOfAll({turned(ApFab_NewQuarterDiscGeom(r, 1, -1), rotation),
                          turned(ApFab_NewQuarterDiscGeom(r, 1, 1), rotation)});
    });
}

SList* ApButterflySquare::GetCachedObject() const
{
    return cachedOf(this, [this] {
        int32_t b = diameter / 2;
        return listOfAll({turned(ApFab_NewBoxGeom(-b, b, 0, 0, 1), rotation), turned(ApFab_NewBoxGeom(0, 0, b, -b, 1), rotation)});
    });
}

SList* ApMoire::GetCachedObject() const
{
    return cachedOf(this, [this] {
        SList* list = SList_New();
        int64_t pitch = static_cast<int64_t>(ringWidth) + ringGap;
        bool complete = list != nullptr;
        for (int32_t i = 1; i <= ringCount && complete; ++i) {
            PEGeom ring = ApFab_NewRingGeom(0, 0, static_cast<int32_t>(i * pitch - ringWidth / 2), ringWidth, 1);
            complete = ApFab_GeomListAdd(list, ring) != 0;
            if (!complete)
                ApFab_DeleteGeom(ring);
        }
        complete = complete && addCrossHair(list, (lineLength - lineWidth) / 2, lineWidth, rotation);
        if (!complete)
            ApFab_GeomListDelete(&list);
        return list;
    });
}

SList* ApTarget::GetCachedObject() const
{
    return cachedOf(this, [this] {
        int32_t w = size / 12;
        SList* list = ApFab_GeomListOf(ApFab_NewRingGeom(0, 0, size / 4 - size / 24, w, 1));
        if (list && !addCrossHair(list, (size - w) / 2, w, rotation))
            ApFab_GeomListDelete(&list);
        return list;
    });
}

// The ring less four spokes of the ring width, a quarter turn apart.
SList* ApThermal::GetCachedObject() const
{
    return cachedOf(this, [this] {
        int32_t ring = (outerSize - innerSize) / 2;
        int32_t radius = static_cast<int32_t>((static_cast<int64_t>(outerSize) + innerSize) / 4);
        PEGeom area = ApFab_NewRingGeom(0, 0, radius, ring, 1);
        area = withoutSpokes(area, 4, outerSize / 2 + kSpokeOverhang, GetSpokeAngle() + rotation, 90.0, ring);
        return ApFab_GeomListOf(area);
    });
}

// Spoke style 1: the ring less one spoke of the gap width per cut; style 0: one round-ended arc
// per stretch of ring between two cuts (none when the gaps swallow the ring). Both follow the
// rotation, as the flash does.
SList* ApThermalRound::GetCachedObject() const
{
    return cachedOf(this, [this]() -> SList* {
        int32_t count = spokeCountOf(spokeCount);
        double step = ApThermal_Step(spokeCount);
        double first = GetSpokeAngle() + rotation;
        if (spokeStyle != 0) {
            int32_t radius = static_cast<int32_t>((static_cast<int64_t>(outerSize) + innerSize) / 4);
            PEGeom area = ApFab_NewRingGeom(0, 0, radius, (outerSize - innerSize) / 2, 1);
            if (gapWidth > 0)
                area = withoutSpokes(area, count, outerSize / 2 + kSpokeOverhang, first, step, gapWidth);
            return ApFab_GeomListOf(area);
        }
        SList* list = SList_New();
        RoundEndedArc arc = ApThermal_RoundEndedArc(outerSize, innerSize, gapWidth, count);
        for (int32_t k = 0; k < count && list && arc.fits; ++k) {
            GeomPoint s = Geom_RotateVector(arc.x0, arc.y0, first + k * step);
            GeomPoint e = Geom_RotateVector(arc.x0, -arc.y0, first + (k + 1) * step);
            PEGeom g = ApFab_NewArcGeom(0, 0, s.x, s.y, e.x, e.y, arc.m, 0, arc.width);
            if (!ApFab_GeomListAdd(list, g)) {
                ApFab_DeleteGeom(g);
                ApFab_GeomListDelete(&list);
            }
        }
        return list;
    });
}

// The square and rectangular thermals keep the shared form: the area of the draw list.
SList* ApThermalSquare::GetCachedObject() const { return Aperture::GetCachedObject(); }

// The square less the round hole and one spoke of the gap width per cut.
SList* ApThermalSqRnd::GetCachedObject() const
{
    return cachedOf(this, [this]() -> SList* {
        int32_t H = outerSize / 2;
        PEGeom area = turned(ApFab_NewBoxGeom(-H, H, H, -H, 1), rotation);
        PEGeom hole = ApFab_NewRingGeom(0, 0, innerSize / 2, 0, 1);
        bool cut = hole && ApFab_SubtractGeom(&area, &hole);
        ApFab_DeleteGeom(hole);
        if (!cut) {
            ApFab_DeleteGeom(area);
            return nullptr;
        }
        if (spokeCount > 0)
            area = withoutSpokes(area, spokeCountOf(spokeCount), outerSize, GetSpokeAngle() + rotation,
                                 ApThermal_Step(spokeCount), gapWidth);
        return ApFab_GeomListOf(area);
    });
}
