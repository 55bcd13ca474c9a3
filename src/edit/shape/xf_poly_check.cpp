// The polygon validity check: vertex counts, self-crossing outlines and voids (exact integer
// orientation tests), voids inside the outline and voids against each other.
#include "edit/shape/xf_poly_check.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/units.h"
#include "model/vertex.h"

namespace {

constexpr int kPolygonMessages = 149;
constexpr int kLayerMoveOutline = 41;
constexpr int kLayerMoveVoid = 42;
constexpr int kLayerMoveCaption = 43;
constexpr int kMinimumRing = 4; // a closed triangle: three corners and the closing vertex

// Sign of the turn p -> q -> r. Coordinate differences stay below 2^31 and their products below
// 2^62, so 64 bits hold them exactly.
int turn(GeomPoint p, GeomPoint q, GeomPoint r)
{
    int64_t cross = (int64_t{q.x} - p.x) * (int64_t{r.y} - p.y) - (int64_t{q.y} - p.y) * (int64_t{r.x} - p.x);
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

// Tests only the rectangle around a-b. That proves p lies on the segment only if the three points
// are collinear, so callers must have a turn of 0 first.
bool within(GeomPoint p, GeomPoint a, GeomPoint b)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether two segments share a point (touching and collinear overlap included).
bool segmentsMeet(GeomPoint a, GeomPoint b, GeomPoint c, GeomPoint d)
{
    // Each segment's ends are tested against the line of the other. For (0,0)-(4,4) and
    // (0,4)-(4,0) the turns are -1, 1, 1, -1: both products are negative, so the segments cross.
    int d1 = turn(c, d, a), d2 = turn(c, d, b), d3 = turn(a, b, c), d4 = turn(a, b, d);
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    // A turn of 0 puts an end on the other's line, and within decides whether it is on the
    // segment: (2,0)-(2,3) touches (0,0)-(4,0) through d3 = 0.
    return (d1 == 0 && within(a, c, d)) || (d2 == 0 && within(b, c, d)) || (d3 == 0 && within(c, a, b)) ||
           (d4 == 0 && within(d, a, b));
}

// A ring's segments without zero-length ones (repeated points).
std::vector<std::pair<GeomPoint, GeomPoint>> segmentsOf(const SList* ring)
{
    std::vector<std::pair<GeomPoint, GeomPoint>> out;
    // Only stored neighbours form segments; no closing one is added, so the list must repeat its
    // first vertex at the end.
    for (const Vertex* v = Vtx_First(ring); v && Vtx_Next(v); v = Vtx_Next(v)) {
        GeomPoint a{v->x, v->y};
        GeomPoint b{Vtx_Next(v)->x, Vtx_Next(v)->y};
        // A zero-length segment would upset the neighbour rule of crossesItself: in A, B, B, C the
        // segments AB and BC would be two places apart and their shared B would be taken for a
        // crossing.
        if (a.x != b.x || a.y != b.y)
            out.emplace_back(a, b);
    }
    return out;
}

// Non-neighbouring segments that meet; the first and the last segment are neighbours in a ring.
bool crossesItself(const SList* ring, GeomPoint* at)
{
    auto s = segmentsOf(ring);
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        // Starting at i + 2 skips the next segment, which shares a vertex. A square has segments 0
        // to 3: pairs 0-2 and 1-3 are tested, 0-3 is skipped below, and a triangle has no pair
        // left.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (segmentsMeet(s[i].first, s[i].second, s[j].first, s[j].second)) {
                GeomPoint p{};
                // When the intersection call does not answer 1, the start of the later segment
                // stands in as the reported point.
                if (at && Geom_IntersectSegments(s[i].first.x, s[i].first.y, s[i].second.x, s[i].second.y,
                                                 s[j].first.x, s[j].first.y, s[j].second.x, s[j].second.y, 0, &p) == 1)
                    *at = p;
                else if (at)
                    *at = s[j].first;
                return true;
            }
        }
    }
    return false;
}

Box ringBox(const SList* ring)
{
    Box b = kGeomEmptyBox;
    for (const Vertex* v = Vtx_First(ring); v; v = Vtx_Next(v))
        Geom_BoxAddPoint(&b, GeomPoint{v->x, v->y});
    return b;
}

} // namespace

int Edit_PolygonCrossing(const Item* polygon, GeomPoint* crossing)
{
    if (Item_GetKind(polygon) != kItemPolygon)
        return kXfPolygonValid;
    // The outline is tested first, so it is the one reported when a void crosses itself as well.
    // The point is written only together with a crossing result.
    if (crossesItself(polygon->poly.outline, crossing))
        return kXfPolygonOutlineCrosses;
    for (const Item* v = Item_First(Item_GetPolyVoids(polygon, 0)); v; v = v->next)
        if (crossesItself(v->poly.outline, crossing))
            return kXfPolygonVoidCrosses;
    return kXfPolygonValid;
}

int Edit_PolygonFitsLayerMove(Workspace* w, const Item* item)
{
    GeomPoint at{};
    const int crossing = Edit_PolygonCrossing(item, &at);
    if (crossing == kXfPolygonValid)
        return 1;
    const UnitsText x = Units_FormatCurrent(w, at.x);
    const UnitsText y = Units_FormatCurrent(w, at.y);
    char message[256];
    // Only the two crossing results get this far, so anything but the outline result means a void.
    Str_FormatChecked(message, sizeof message,
                      Msg_GetText(kPolygonMessages, crossing == kXfPolygonOutlineCrosses ? kLayerMoveOutline
                                                                                          : kLayerMoveVoid),
                      x.text, y.text);
    Ui_Warn(w, message, Msg_GetText(kPolygonMessages, kLayerMoveCaption));
    return 0;
}

// The first failing test decides the result. Counts come before geometry, so the crossing and
// containment tests run on rings with enough vertices.
int Xf_PolygonCheck(Workspace*, const Item* polygon, GeomPoint* crossing)
{
    if (Item_GetKind(polygon) != kItemPolygon)
        return kXfPolygonNoVoidList;
    const SList* outline = polygon->poly.outline;
    if (Vtx_ListCount(outline) < kMinimumRing)
        return kXfPolygonShortOutline;
    // A null list fails, while an existing but empty list passes through the loops below as a
    // polygon without voids.
    const SList* voids = Item_GetPolyVoidsChecked(polygon);
    if (!voids)
        return kXfPolygonNoVoidList;
    for (const Item* v = Item_First(voids); v; v = v->next)
        if (Vtx_ListCount(v->poly.outline) < kMinimumRing)
            return kXfPolygonShortVoid;
    // Zero is the valid result and ends the condition as false, so only 4 or 5 returns here.
    if (const int crossed = Edit_PolygonCrossing(polygon, crossing))
        return crossed;
    const Box outer = ringBox(outline);
    // Relation 2 is the only answer accepted as inside the outline.
    for (const Item* v = Item_First(voids); v; v = v->next)
        if (Geom_PolygonRelation(outline, v->poly.outline, outer, ringBox(v->poly.outline)) != 2)
            return kXfPolygonVoidOutside;
    // Starting b after a tests each pair once: voids 1, 2, 3 give 1-2, 1-3 and 2-3. Coming last,
    // the overlap result also tells the caller that every other test has passed.
    for (const Item* a = Item_First(voids); a; a = a->next)
        for (const Item* b = a->next; b; b = b->next)
            if (Edit_VoidsMeet(a, b))
                return kXfPolygonVoidsOverlap;
    return kXfPolygonValid;
}

bool Edit_VoidsMeet(const Item* a, const Item* b)
{
    const SList* ringA = a ? a->poly.outline : nullptr;
    const SList* ringB = b ? b->poly.outline : nullptr;
    if (!ringA || !ringB)
        return false;
    const Box boxA = ringBox(ringA), boxB = ringBox(ringB);
    // The boxes rule out distant voids before the costlier ring tests. The relation is asked both
    // ways because either void may be the one that contains the other.
    return Geom_BoxesOverlap(boxA, boxB) &&
           (Geom_PathsCross(ringA, ringB, boxA, boxB) || Geom_PolygonRelation(ringA, ringB, boxA, boxB) ||
            Geom_PolygonRelation(ringB, ringA, boxB, boxA));
}

void Xf_ReportPolygonCheck(Workspace* w, int result, GeomPoint crossing)
{
    // Covers both the valid result and the negative overlap result, neither of which has a
    // message.
    if (result <= 0)
        return;
    if (result == kXfPolygonOutlineCrosses || result == kXfPolygonVoidCrosses) {
        UnitsText x = Units_FormatCurrent(w, crossing.x);
        UnitsText y = Units_FormatCurrent(w, crossing.y);
        Msg_ReportMessage(kSevWarning, kPolygonMessages, result, x.text, y.text);
        return;
    }
    // The result doubles as the message number, so the enum values 1 to 6 must stay in step with
    // the catalogue texts.
    Msg_ReportMessage(kSevWarning, kPolygonMessages, result);
}
