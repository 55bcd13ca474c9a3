// The box and nearest queries of a layer's scanner, answered over its index when it has one, else
// by walking its list.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "geodra/sas/sas_clip.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_arcmath.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_scanner.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

// The edges belong to the box: a point exactly on x1 or y1 counts as inside.
bool inBox(const SYS_Point& p, const SYS_Box& b)
{
    return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1;
}

void addItem(CVC_Array& items, DBD_GeomHdr* geometry, int32_t first, int32_t last)
{
    ODB_PolyCrossIter item;
    item = ODB_PolyGeomIter(geometry->node);
    item.SetBegId(first);
    item.SetEndId(last);
    // ClipCorner reads the point of a stored item without positioning it, so the item is placed
    // here, after its range is set.
    item.GetFirst();
    items.Create(&item, 1);
}

void prepare(CVC_Array& items)
{
    // An array that already has the right item size keeps its contents. Results are appended, and
    // the counts returned by the area queries include items that were there before.
    if (items.GetSecSize() != int(sizeof(ODB_PolyCrossIter)))
        items.Init(sizeof(ODB_PolyCrossIter), 4096);
}

// The distance from the point to the box (0 inside).
double boxDistance(const SYS_Point& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Each axis adds only the part by which the point lies outside. From (0, 0) to a box starting
    // at (3, 4) the parts are 3 and 4, the distance 5. The subtraction is done in double so that
    // far coordinates cannot overflow.
    double dx = p.x < x0 ? double(x0) - p.x : (p.x > x1 ? double(p.x) - x1 : 0.0);
    double dy = p.y < y0 ? double(y0) - p.y : (p.y > y1 ? double(p.y) - y1 : 0.0);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

template <class F>
void SDB_Scanner::forListGeometry(F visit) const
{
    int32_t position = 0;
    for (DBD_GeomHdr* h = first_; h; h = Db_To<DBD_GeomHdr>(h->next), ++position) {
        if (h->node.kind != SGN_POLY && h->node.kind != SGN_CIRCLE)
            break;
        visit(h, position);
    }
}

// Rebuilds the index from the list when it is stale. A result of 0 tells the caller to walk the
// list; only after a result of 1 may it use scan_ and the vectors numbered by it.
int SDB_Scanner::UpdScanner()
{
    if (!scan_)
        return 0;
    if (!update_)
        return 1;
    indexed_.clear();
    unindexed_.clear();
    listOrder_.clear();
    widest_ = 0;
    std::vector<SasGeom> geoms;
    std::vector<DBD_GeomHdr*> headers;
    std::vector<int32_t> order;
    forListGeometry([&](DBD_GeomHdr* h, int32_t position) {
        // Geometry without data gets no index number, but its list position is still counted, so
        // the order of the others stays that of the list.
        if (!h->data)
            return;
        geoms.push_back(SasGeomOf(h));
        headers.push_back(h);
        order.push_back(position);
    });
    scan_->LoadSim(geoms);
    // A piece names its geometry by its place in geoms. Geometry that yielded no piece is
    // invisible to the scan and has to be remembered separately.
    std::vector<char> held(geoms.size(), 0);
    for (const GeomSeg& piece : scan_->Pieces())
        held[size_t(piece.geom)] = 1;
    for (size_t i = 0; i < geoms.size(); ++i) {
        if (held[i]) {
            // Half the width is raised by one so that integer division never makes the margin too
            // small: a width of 7 gives 3 + 1 = 4. The sum is capped before it is narrowed to 32
            // bits.
            widest_ = std::max(widest_, int32_t(std::min<int64_t>(std::abs(int64_t(headers[i]->GetWidth())) / 2 + 1,
                                                                  kSysNoCoord)));
            continue;
        }
        unindexed_.push_back(headers[i]);
        listOrder_.push_back(order[i]);
    }
    // The index numbers geometry as it was given: every header is kept, and the list positions
    // of the indexed ones follow those of the geometry left out.
    indexed_ = std::move(headers);
    // The positions of the left-out geometry come first, then those of all numbered geometry. For
    // a list A, B, C where B is a single point, unindexed_ is {B} and listOrder_ is {1, 0, 1, 2};
    // C has number 2 and its position is found at 1 + 2 = 3.
    listOrder_.insert(listOrder_.end(), order.begin(), order.end());
    // A line too deep for the sweep line's 16-bit positions cannot be replayed: the queries then
    // walk the list.
    if (!scan_->HasListData() && !scan_->Items().empty()) {
        // With the scan gone, later calls return 0 at once, until InitializeScanner makes a new
        // one.
        delete scan_;
        scan_ = nullptr;
        return 0;
    }
    // A query replays the events up to its box from the nearest copy of the line, at most half a
    // spacing; copies no closer than the line is deep keep their room near that of the events.
    scan_->MakeSnapshots(std::max(256, 2 * int(scan_->Depth())));
    update_ = 0;
    return 1;
}

void SDB_Scanner::candidates(const SYS_Box& box, std::vector<DBD_GeomHdr*>& out)
{
    out.clear();
    if (!UpdScanner()) {
        forListGeometry([&out](DBD_GeomHdr* h, int32_t) { out.push_back(h); });
        return;
    }
    // The number of left-out geometries is also the offset in listOrder_ at which the numbered
    // ones begin.
    const size_t loose = unindexed_.size();
    std::vector<std::pair<int32_t, DBD_GeomHdr*>> hits;
    for (size_t i = 0; i < loose; ++i)
        hits.emplace_back(listOrder_[i], unindexed_[i]);
    // The widening is done in 64 bits, since a box near the coordinate limits would overflow in
    // 32.
    const int64_t X0 = int64_t(box.x0) - widest_, X1 = int64_t(box.x1) + widest_;
    const int64_t Y0 = int64_t(box.y0) - widest_, Y1 = int64_t(box.y1) + widest_;
    auto take = [&](const GeomSeg* s) {
        // Touching counts as meeting. This is a coarse choice by extent; the callers clip each
        // candidate against the box that was asked for.
        if (s && s->low <= Y1 && s->high >= Y0)
            hits.emplace_back(listOrder_[loose + size_t(s->geom)], indexed_[size_t(s->geom)]);
    };
    const int32_t x0 = int32_t(std::clamp<int64_t>(X0, -kSysNoCoord * 2LL, kSysNoCoord * 2LL));
    SAS_YSlider slider;
    if (slider.Init(scan_)) {
        // Intervals that span the box's left edge, then those that start inside it.
        slider.CollectGeom(x0);
        for (int p = 1; p < slider.GetYCount(); ++p)
            take(slider.GetSegAt(p));
        const auto& items = scan_->Items();
        // Only insert events matter here: geometry that ends in this range either started in it
        // too or was already on the line at the left edge. The walk may stop at the first event
        // beyond X1 because the events are sorted by X.
        for (size_t i = size_t(scan_->Xind(x0, 0, int(items.size()) - 1)); i < items.size() && items[i].GetX() <= X1; ++i)
            if (items[i].GetType() == XItem::kInsert)
                take(items[i].GetSeg());
    }
    // The pairs sort by list position first. A geometry taken twice would stay twice, which does
    // no harm to a search for the first hit.
    std::sort(hits.begin(), hits.end());
    for (const auto& [position, h] : hits)
        out.push_back(h);
}

// Clips one geometry and returns the number of items it added, not the size of the array. Erased
// geometry is clipped like any other, so the callers that must leave it out test for it
// themselves.
int32_t SDB_Scanner::ClipPoly(const ODB_GeomIter& geometry, const SYS_Box& box, CVC_Array& items, int32_t clipFlag,
                              int enclosure)
{
    DBD_GeomHdr* header = geometry.GetParent();
    if (!header || !header->data)
        return 0;
    prepare(items);
    if (geometry.GetKind() != SGN_CIRCLE && geometry.GetKind() != SGN_POLY)
        return 0;
    std::vector<SasClipRun> runs;
    SasClipGeom(SasGeomOf(header), 0, box, header->IsFilled(), clipFlag, enclosure, runs);
    for (const SasClipRun& run : runs)
        addItem(items, header, run.first, run.last);
    return int32_t(runs.size());
}

int32_t SDB_Scanner::clipIndexed(const SYS_Box& box, CVC_Array& items, int32_t clipFlag, int enclosure)
{
    std::vector<SasClipRun> runs;
    // The scan knows geometry only by number, so fill and erasure are looked up in the headers
    // while the query runs.
    scan_->CrossLoc(box, runs, clipFlag, enclosure, [this](int32_t g) {
        const DBD_GeomHdr* h = indexed_[size_t(g)];
        return SasClipAttr{h->IsFilled() != 0, h->IsErased() != 0};
    });
    // The answers in list order, as a walk over the list gives them.
    const size_t loose = unindexed_.size();
    // A stable sort keeps several runs of one polygon in the order in which the scan found them.
    std::stable_sort(runs.begin(), runs.end(), [&](const SasClipRun& a, const SasClipRun& b) {
        return listOrder_[loose + size_t(a.geom)] < listOrder_[loose + size_t(b.geom)];
    });
    for (const SasClipRun& run : runs)
        addItem(items, indexed_[size_t(run.geom)], run.first, run.last);
    return items.GetCount();
}

int32_t SDB_Scanner::ClipAreaWindow(const SYS_Box& box, CVC_Array& items)
{
    prepare(items);
    // Both branches ask for the same thing: the walk below leaves the flag and the enclosure test
    // at their defaults, which are 0x1 and 0.
    if (UpdScanner())
        return clipIndexed(box, items, kClipFilledWhole, 0);
    forListGeometry([&](DBD_GeomHdr* h, int32_t) {
        if (!h->IsErased())
            ClipPoly(ODB_GeomIter(h->node), box, items);
    });
    return items.GetCount();
}

int32_t SDB_Scanner::ClipAreaCross(const SYS_Box& box, CVC_Array& items, int32_t clipFlag)
{
    prepare(items);
    if (UpdScanner())
        return clipIndexed(box, items, clipFlag, 1);
    forListGeometry([&](DBD_GeomHdr* h, int32_t) {
        if (!h->IsErased() || (clipFlag & kClipErased))
            ClipPoly(ODB_GeomIter(h->node), box, items, clipFlag, 1);
    });
    return items.GetCount();
}

// The items of each polygon of the list (not erased) that meets the box, polygon by polygon,
// until visit answers 1.
template <class F>
static int firstPolygonHit(const std::vector<DBD_GeomHdr*>& near, const SYS_Box& box, F visit)
{
    CVC_Array work;
    work.Init(sizeof(ODB_PolyCrossIter), 32);
    for (DBD_GeomHdr* h : near) {
        if (h->IsErased() || h->node.kind == SGN_CIRCLE)
            continue;
        // One array serves every polygon, and ClipPoly appends, so the items of the previous one
        // are dropped first.
        work.SetCount(0);
        int32_t n = SDB_Scanner::ClipPoly(ODB_GeomIter(h->node), box, work);
        if (n > 0 && visit(static_cast<ODB_PolyCrossIter*>(work.GetSecPtr(0)), n))
            return 1;
    }
    return 0;
}

int SDB_Scanner::ClipSegment(const SYS_Box& box, ODB_PolyCrossIter* it)
{
    std::vector<DBD_GeomHdr*> near;
    candidates(box, near);
    // The answer is the first run of the first polygon in list order that meets the box. Without a
    // hit the caller's iterator is left untouched.
    return firstPolygonHit(near, box, [it](ODB_PolyCrossIter* items, int32_t) {
        *it = items[0];
        return true;
    });
}

int SDB_Scanner::ClipCorner(const SYS_Box& box, ODB_PolyCrossIter* it)
{
    std::vector<DBD_GeomHdr*> near;
    candidates(box, near);
    return firstPolygonHit(near, box, [it, &box](ODB_PolyCrossIter* items, int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            ODB_PolyCrossIter item = items[k];
            // Looks at a run's starting point and the one after it. A box round the point shared
            // by two segments gives a run that starts at the far end of the first; that point
            // fails and the shared one, a step on, passes. The iterator handed back stands on the
            // point found.
            for (int step = 0; step < 2; ++step) {
                SYS_Point p;
                if (item.GetPoint(&p) && inBox(p, box)) {
                    *it = item;
                    return true;
                }
                if (!item.GetNext())
                    break;
            }
        }
        return false;
    });
}

DBD_GeomHdr* SDB_Scanner::GetNearPoly(const SYS_Point& point, SYS_Point* nearest, int32_t* distance)
{
    DBD_GeomHdr* best = nullptr;
    // Distances are compared as squares, in double, because the square of a 32-bit distance does
    // not fit in 32 bits.
    double best2 = double(*distance) * double(*distance);
    SYS_Point bestPoint(point.x, -kSysNoCoord);
    // With the index, geometry whose interval box lies no nearer than the best so far cannot
    // replace it and is not measured.
    std::vector<const GeomSeg*> boxes;
    if (UpdScanner()) {
        boxes.assign(indexed_.size(), nullptr);
        for (const GeomSeg& piece : scan_->Pieces())
            boxes[size_t(piece.geom)] = &piece;
    }
    size_t at = 0;
    std::vector<DBD_GeomHdr*> all;
    // indexed_ also holds geometry without a piece; its box stays null and it is measured without
    // the shortcut. An index that holds nothing falls back to the walk.
    if (!boxes.empty())
        all = indexed_;
    else
        forListGeometry([&all](DBD_GeomHdr* h, int32_t) { all.push_back(h); });
    for (DBD_GeomHdr* h : all) {
        // The box counter advances before anything can be skipped, which keeps boxes and headers
        // in step.
        const GeomSeg* b = boxes.empty() ? nullptr : boxes[at++];
        if (!h->data || h->GetPointCount() == 0)
            continue;
        // The extra 1.0 leaves room for rounding: with a best of 10, a box 10.5 away is still
        // measured and one 11 away is not.
        if (b && boxDistance(point, b->x1, b->low, b->x2, b->high) >= std::sqrt(best2) + 1.0)
            continue;
        double d2 = 0;
        SYS_Point q;
        if (h->node.kind == SGN_CIRCLE) {
            SYS_Point c = DB_Circle::Of(h)->GetCenter();
            double r = std::abs(double(DB_Circle::Of(h)->GetRadius()));
            double dx = double(point.x) - c.x, dy = double(point.y) - c.y, len = std::sqrt(dx * dx + dy * dy);
            // The distance is to the outline, from inside or outside. For centre (0, 0), radius 5
            // and point (6, 8), len is 10, the distance 5 and the nearest point (3, 4). At the
            // centre there is no direction to follow, so the rightmost point is taken.
            d2 = (len - r) * (len - r);
            q = len > 0 ? SYS_Point(Sys_RoundToInt32(c.x + dx / len * r), Sys_RoundToInt32(c.y + dy / len * r))
                        : SYS_Point(Sys_RoundToInt32(c.x + r), c.y);
        } else if (h->GetPointCount() == 1) {
            q = SYS_Point(h->GetPoint(0)->x, h->GetPoint(0)->y);
            d2 = (double(q.x) - point.x) * (double(q.x) - point.x) + (double(q.y) - point.y) * (double(q.y) - point.y);
        } else {
            ODB_PolyGeomIter it(h->node);
            // A negative value means that no segment has been measured yet.
            d2 = -1;
            do {
                double s2 = 0;
                SYS_Point s;
                it.SQGetDistSegToPoint(point, &s2, &s);
                if (d2 < 0 || s2 < d2)
                    d2 = s2, q = s;
            } while (it.GetNextSeg());
        }
        // The comparison is strict: geometry exactly at the limit is not found, and of two equally
        // near the earlier in the list wins.
        if (d2 < best2) {
            best2 = d2;
            best = h;
            bestPoint = q;
        }
    }
    // The distance is cut to a whole number, 7.8 becoming 7, and stays unchanged when nothing was
    // found.
    if (best) {
        *distance = int32_t(std::sqrt(best2));
        if (nearest)
            *nearest = bestPoint;
    }
    return best;
}
