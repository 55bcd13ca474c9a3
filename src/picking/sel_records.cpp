// Highlighting, snap points and extents of the selection kinds that name records outside the
// layers: NC elements and points, symbol instances, drill sequences and drills of the edited
// symbol, step images, and the markers, test points and fixture records (which keep no
// highlight); and the extents of placed pins and component pads.
#include <cstdlib>

#include "picking/meas_clear.h"
#include "picking/pick.h"
#include "picking/sel_list.h"
#include "model/comp.h"
#include "model/fixture_rec.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item_extents.h"
#include "model/marker_point.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

// Lights, snaps to and measures the records behind selection items: each entry function switches
// on the item's kind and takes the record from the data slot that kind uses. NC elements, NC
// points and step images keep their highlight as a field of 0 or 1, the other lit kinds as bit 7
// of a flag byte, and the snap answers read back the same form. An NC element needs a second
// switch on its own type, since paths, drill hits, slots and texts are approached differently.
constexpr uint8_t kMark = 0x80;

void setBit(uint8_t* flags, int on) { *flags = on ? uint8_t(*flags | kMark) : uint8_t(*flags & ~kMark); }

int answer(bool lit) { return lit ? kSelSnappedLit : kSelSnapped; }

// The point of the segment nearest (x, y) when it lies within the range.
bool nearSegment(int32_t x, int32_t y, int32_t range, GeomPoint a, GeomPoint b, GeomPoint* out)
{
    GeomPoint q{};
    int32_t d = Geom_PointSegmentDistance(x, y, a.x, a.y, b.x, b.y, 1, &q);
    // The limit is exclusive: with a range of 10, a distance of 9 qualifies and 10 does not. The
    // output is left untouched on a miss, so the search along a path can go on.
    if (d >= range)
        return false;
    *out = q;
    return true;
}

// The first point of a path that qualifies: a point in the range box, else the next point that
// is not a TAB, else the nearest point of the segment or arc that starts at the point.
bool nearOnPath(const NcElement* e, int32_t x, int32_t y, int32_t range, Box box, GeomPoint* out)
{
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
        GeomPoint at = Nc_GetPointPos(p);
        // At the end of the path there is no next point; q then repeats the point itself and the
        // segment test is skipped.
        const NcPoint* n = Nc_GetNextNonTabPoint(p);
        GeomPoint q = n ? Nc_GetPointPos(n) : at;
        if (Geom_BoxHolds(box, at) || (n && Geom_BoxHolds(box, q))) {
            *out = Geom_BoxHolds(box, at) ? at : q;
            return true;
        }
        // The kind of the starting point tells whether a straight segment or an arc leaves it, so
        // for a given point at most one of the two tests below applies.
        if ((p->kind == kNcPoint || p->kind == kNcPlunge) && n && nearSegment(x, y, range, at, q, out))
            return true;
        GeomPoint s{}, end{}, c{}, hit{};
        // The distance is measured only once the arc's geometry could be worked out. Its absolute
        // value is compared, so a negative distance counts by its size, with the same exclusive
        // limit as for segments.
        if ((p->kind == kNcArc || p->kind == kNcPlungeArc) && Nc_GetArcGeometry(p, &s, &end, &c) &&
            std::abs(Geom_PointArcDistance(GeomPoint{x, y}, c, s, end, &hit)) < range) {
            *out = hit;
            return true;
        }
    }
    return false;
}

// Takes the first hit in path order that lies in the range box, which need not be the nearest one.
bool firstHitInRange(const NcElement* e, Box box, GeomPoint* out)
{
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
        if (Geom_BoxHolds(box, Nc_GetPointPos(p))) {
            *out = Nc_GetPointPos(p);
            return true;
        }
    return false;
}

bool nearOnElement(const NcElement* e, int32_t x, int32_t y, int32_t range, GeomPoint* out)
{
    Box box{};
    Geom_BoxAroundPoint(&box, x, y, range);
    switch (e->type) {
    case kNcMillPath:
    case 7:
        return nearOnPath(e, x, y, range, box, out);
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
    case kNcDrillCircle:
        return firstHitInRange(e, box, out);
    case kNcDrilledText:
    case kNcOptionalStop:
    case kNcOperatorMessage:
        // These types have a single position and snap to it whatever the range; they fail only
        // when no position can be found.
        return Pick_NcElementPosition(e, out) != 0;
    case 5:
    case kNcDrillSlot: {
        GeomPoint s{}, end{};
        if (!Pick_NcSlotEnds(e, &s, &end))
            return false;
        // The slot's ends take precedence over the line between them, and the start wins when both
        // are in the box.
        if (Geom_BoxHolds(box, s) || Geom_BoxHolds(box, end)) {
            *out = Geom_BoxHolds(box, s) ? s : end;
            return true;
        }
        return nearSegment(x, y, range, s, end, out);
    }
    default:
        return false;
    }
}

// The caller must have checked that the first data slot is not null. Any kind other than a marker
// or test point is read as a TfPin, so only the four kinds that Sel_NearestOnRecord passes may
// come here.
GeomPoint recordPoint(const SelItem* item)
{
    void* const* d = item->data;
    switch (item->kind) {
    case kSelMarker: {
        auto* m = static_cast<const MarkerPoint*>(d[0]);
        return GeomPoint{m->x, m->y};
    }
    case kSelTestPoint: {
        auto* t = static_cast<const TestPoint*>(d[0]);
        return GeomPoint{t->x, t->y};
    }
    default: {
        auto* p = static_cast<const TfPin*>(d[0]);
        return GeomPoint{p->x, p->y};
    }
    }
}

} // namespace

int Sel_SetRecordHighlight(SelItem* item, int on)
{
    void* const* d = item ? item->data : nullptr;
    if (!d)
        return 0;
    switch (item->kind) {
    // As in the cases below, the answer is 1 even when the record pointer is null: it says that
    // the kind is handled, not that something was lit.
    case kSelNcElement:
        if (d[1])
            static_cast<NcElement*>(d[1])->highlight = on ? 1 : 0;
        return 1;
    case kSelNcPoint:
        if (d[2])
            static_cast<NcPoint*>(d[2])->flag = on ? 1 : 0;
        return 1;
    case kSelSymbolInst:
        if (d[1])
            setBit(&static_cast<SymbolInst*>(d[1])->flags, on);
        return 1;
    case kSelDrillSeq:
        if (d[1])
            setBit(&static_cast<NcDrillSequence*>(d[1])->flags, on);
        return 1;
    case kSelDrill:
        if (d[1])
            setBit(&static_cast<NcSymbolDrill*>(d[1])->flags, on);
        return 1;
    case kSelImage:
        if (d[1])
            static_cast<PanelImage*>(d[1])->highlight = on ? 1 : 0;
        return 1;
    default:
        return 0;
    }
}

int Sel_NearestOnRecord(int32_t x, int32_t y, int32_t range, const SelItem* item, GeomPoint* out)
{
    void* const* d = item ? item->data : nullptr;
    if (!d || !out)
        return kSelNoSnap;
    switch (item->kind) {
    case kSelMarker:
    case kSelTestPoint:
    case kSelProbe:
    case kSelToolPin:
        // These kinds keep no highlight, so the answer is never kSelSnappedLit, and their location
        // is given at any distance.
        if (!d[0])
            return kSelNoSnap;
        *out = recordPoint(item);
        return kSelSnapped;
    case kSelNcElement: {
        auto* e = static_cast<const NcElement*>(d[1]);
        // The lit answer depends on the element's own highlight; the flags of its single points
        // are not consulted.
        return e && nearOnElement(e, x, y, range, out) ? answer(e->highlight != 0) : kSelNoSnap;
    }
    case kSelNcPoint: {
        auto* p = static_cast<const NcPoint*>(d[2]);
        if (!p)
            return kSelNoSnap;
        *out = Nc_GetPointPos(p);
        return answer(p->flag != 0);
    }
    case kSelDrillSeq: {
        auto* r = static_cast<const NcDrillSequence*>(d[1]);
        if (!r)
            return kSelNoSnap;
        // The nearer end is chosen without a range test. The comparison is strict, so a tie, such
        // as 30 and 30, goes to the second end.
        int64_t ds = Geom_Distance(x, y, r->x1, r->y1), de = Geom_Distance(x, y, r->x2, r->y2);
        *out = ds < de ? GeomPoint{r->x1, r->y1} : GeomPoint{r->x2, r->y2};
        return answer(r->flags & kMark);
    }
    case kSelDrill: {
        auto* r = static_cast<const NcSymbolDrill*>(d[1]);
        if (!r)
            return kSelNoSnap;
        *out = GeomPoint{r->x, r->y};
        return answer(r->flags & kMark);
    }
    default:
        return kSelNoSnap;
    }
}

namespace {

Box flashAt(Workspace* w, GeomPoint at, int32_t aperture)
{
    // The box starts as the bare point because Item_AddApertureExtentsAt gets no separate
    // position: the box is what tells it where the aperture stands.
    Box b{at.x, at.y, at.x, at.y};
    Item_AddApertureExtentsAt(w, aperture, &b);
    return b;
}

Box drillBox(Workspace* w, int32_t x, int32_t y, const int32_t* block)
{
    Box b{};
    // The size is a full width, while the box is built from a reach on each side. The halving is
    // in whole numbers, so a size of 25 gives a reach of 12.
    Geom_BoxAroundPoint(&b, x, y, Meas_SymbolDrillSize(w, block) / 2);
    return b;
}

} // namespace

int Sel_RecordExtents(Workspace* w, const SelItem* item, Box* out)
{
    void* const* d = item ? item->data : nullptr;
    if (!d || !out)
        return 0;
    switch (item->kind) {
    case kSelPin: {
        auto* c = static_cast<const PlacedComp*>(d[0]);
        auto* pin = static_cast<const Pin*>(d[1]);
        // A missing component or pin becomes -1 and leaves by the same test as a pin without a pad
        // on the layer, so both pointers are valid after it.
        int32_t ap = c && pin ? Pin_PadApertureOnLayerMapped(w, c, pin, static_cast<Layer*>(d[2])) : -1;
        if (ap < 0)
            return 0;
        GeomPoint at{pin->x, pin->y};
        XfPoint_ComponentPointToWorld(c, &at);
        *out = flashAt(w, at, ap);
        return 1;
    }
    case kSelCompNode: {
        auto* c = static_cast<const PlacedComp*>(d[0]);
        auto* n = static_cast<const NetNode*>(d[1]);
        if (!c || !n)
            return 0;
        GeomPoint at{n->x, n->y};
        // A component's pad is stored relative to the component, like a pin, and has to be mapped
        // before the aperture is placed on it.
        XfPoint_ComponentPointToWorld(c, &at);
        *out = flashAt(w, at, n->aperture);
        return 1;
    }
    case kSelNcElement:
        if (!d[1])
            return 0;
        Nc_GetElementExtents(out, w, static_cast<const Layer*>(d[0]), static_cast<const NcElement*>(d[1]), 0);
        return 1;
    case kSelNcPoint: {
        auto* e = static_cast<const NcElement*>(d[1]);
        auto* p = static_cast<const NcPoint*>(d[2]);
        if (!e || !p)
            return 0;
        GeomPoint at = Nc_GetPointPos(p);
        // The point's extents are those of the tool standing on it, so half the size of the
        // element's tool is taken on each side.
        Geom_BoxAroundPoint(out, at.x, at.y, Nc_GetLayerToolSize(static_cast<const Layer*>(d[0]), e->tool) / 2);
        return 1;
    }
    case kSelDrillSeq: {
        auto* r = static_cast<const NcDrillSequence*>(d[1]);
        if (!r)
            return 0;
        *out = drillBox(w, r->x1, r->y1, r->words);
        // The record's words hold a drill block for each end; the second starts
        // kMeasSecondDrillBlock words in and goes with (x2, y2). Each end can thus have its own
        // size, and the union widens the first box to cover both.
        Box second = drillBox(w, r->x2, r->y2, r->words + kMeasSecondDrillBlock);
        Geom_BoxUnion(out, &second);
        return 1;
    }
    case kSelDrill: {
        auto* r = static_cast<const NcSymbolDrill*>(d[1]);
        if (!r)
            return 0;
        *out = drillBox(w, r->x, r->y, r->words);
        return 1;
    }
    default:
        return 0;
    }
}
