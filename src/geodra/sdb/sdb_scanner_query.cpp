// The box and nearest queries of a layer's scanner, answered over its index when it has one, else
// by walking its list.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_arcmath.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_scanner.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

bool inBox(const SYS_Point& p, const SYS_Box& b)
{
    return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1;
}

int64_t cross(const SYS_Point& o, const SYS_Point& a, const SYS_Point& b)
{
    return (int64_t(a.x) - o.x) * (int64_t(b.y) - o.y) - (int64_t(a.y) - o.y) * (int64_t(b.x) - o.x);
}

bool onSegment(const SYS_Point& a, const SYS_Point& b, const SYS_Point& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Exact: the two closed segments share a point.
bool segmentsMeet(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, const SYS_Point& d)
{
    int64_t d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}

bool lineMeetsBox(const SYS_Point& a, const SYS_Point& b, const SYS_Box& box)
{
    if ((a.x < box.x0 && b.x < box.x0) || (a.x > box.x1 && b.x > box.x1) || (a.y < box.y0 && b.y < box.y0) ||
        (a.y > box.y1 && b.y > box.y1))
        return false;
    if ((a.x > box.x0 && a.x < box.x1 && b.x > box.x0 && b.x < box.x1) ||
        (a.y > box.y0 && a.y < box.y1 && b.y > box.y0 && b.y < box.y1))
        return true;
    SYS_Point c[4] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}};
    for (int k = 0; k < 4; ++k)
        if (segmentsMeet(a, b, c[k], c[(k + 1) % 4]))
            return true;
    return false;
}

// Whether the arc passes the point q of its circle.
bool arcHolds(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, int32_t r, double qx, double qy)
{
    double a0 = std::atan2(double(a.y) - c.y, double(a.x) - c.x);
    double a1 = std::atan2(double(b.y) - c.y, double(b.x) - c.x);
    double t = std::atan2(qy - c.y, qx - c.x);
    constexpr double kTwoPi = 6.283185307179586;
    auto wrap = [](double v) {
        v = std::fmod(v, kTwoPi);
        return v < 0 ? v + kTwoPi : v;
    };
    if (a == b)
        return true;
    constexpr double eps = 1e-5;
    if (r > 0)
        return wrap(t - a0) <= wrap(a1 - a0) + eps;
    return wrap(a0 - t) <= wrap(a0 - a1) + eps;
}

// The arc against the four edges of the box (its ends lie outside it).
bool arcMeetsBox(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, int32_t radius, const SYS_Box& box)
{
    double r = std::abs(double(radius));
    if (c.x + r < box.x0 || c.x - r > box.x1 || c.y + r < box.y0 || c.y - r > box.y1)
        return false;
    // Vertical edges x = const, y in [y0, y1]; horizontal ones likewise.
    // (The edges are copied: a list chosen by a conditional would not outlive the loop's start.)
    for (int vertical = 0; vertical < 2; ++vertical) {
        const int32_t edges[2] = {vertical ? box.x0 : box.y0, vertical ? box.x1 : box.y1};
        for (int32_t edge : edges) {
            double d = vertical ? edge - double(c.x) : edge - double(c.y);
            double under = r * r - d * d;
            if (under < 0)
                continue;
            double h = std::sqrt(under);
            for (double s : {-h, h}) {
                double qx = vertical ? edge : c.x + s;
                double qy = vertical ? c.y + s : edge;
                double lo = vertical ? box.y0 : box.x0, hi = vertical ? box.y1 : box.x1;
                double along = vertical ? qy : qx;
                if (along >= lo - 1e-5 && along <= hi + 1e-5 && arcHolds(a, b, c, radius, qx, qy))
                    return true;
            }
        }
    }
    return false;
}

void addItem(CVC_Array& items, DBD_GeomHdr* geometry, int32_t first, int32_t last)
{
    ODB_PolyCrossIter item;
    item = ODB_PolyGeomIter(geometry->node);
    item.SetBegId(first);
    item.SetEndId(last);
    item.GetFirst();
    items.Create(&item, 1);
}

void prepare(CVC_Array& items)
{
    if (items.GetSecSize() != int(sizeof(ODB_PolyCrossIter)))
        items.Init(sizeof(ODB_PolyCrossIter), 4096);
}

// The distance from the point to the box (0 inside).
double boxDistance(const SYS_Point& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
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
        if (!h->data)
            return;
        geoms.push_back(SasGeomOf(h));
        headers.push_back(h);
        order.push_back(position);
    });
    scan_->LoadSim(geoms);
    std::vector<char> held(geoms.size(), 0);
    for (const GeomSeg& piece : scan_->Pieces())
        held[size_t(piece.geom)] = 1;
    for (size_t i = 0; i < geoms.size(); ++i) {
        if (held[i]) {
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
    listOrder_.insert(listOrder_.end(), order.begin(), order.end());
    // A line too deep for the sweep line's 16-bit positions cannot be replayed: the queries then
    // walk the list.
    if (!scan_->HasListData() && !scan_->Items().empty()) {
        delete scan_;
        scan_ = nullptr;
        return 0;
    }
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
    const size_t loose = unindexed_.size();
    std::vector<std::pair<int32_t, DBD_GeomHdr*>> hits;
    for (size_t i = 0; i < loose; ++i)
        hits.emplace_back(listOrder_[i], unindexed_[i]);
    const int64_t X0 = int64_t(box.x0) - widest_, X1 = int64_t(box.x1) + widest_;
    const int64_t Y0 = int64_t(box.y0) - widest_, Y1 = int64_t(box.y1) + widest_;
    auto take = [&](const GeomSeg* s) {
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
        for (size_t i = size_t(scan_->Xind(x0, 0, int(items.size()) - 1)); i < items.size() && items[i].GetX() <= X1; ++i)
            if (items[i].GetType() == XItem::kInsert)
                take(items[i].GetSeg());
    }
    std::sort(hits.begin(), hits.end());
    for (const auto& [position, h] : hits)
        out.push_back(h);
}

int32_t SDB_Scanner::ClipPoly(const ODB_GeomIter& geometry, const SYS_Box& box, CVC_Array& items, int32_t clipFlag,
                              int enclosure)
{
    DBD_GeomHdr* header = geometry.GetParent();
    if (!header || !header->data)
        return 0;
    prepare(items);
    SYS_Box wide = box;
    wide.Expand(header->GetWidth() / 2);
    if (geometry.GetKind() == SGN_CIRCLE) {
        SYS_Point c = DB_Circle::Of(header)->GetCenter();
        int64_t r = std::abs(int64_t(DB_Circle::Of(header)->GetRadius()));
        if (c.x + r < wide.x0 || c.x - r > wide.x1 || c.y + r < wide.y0 || c.y - r > wide.y1)
            return 0;
        bool outX = c.x < wide.x0 || c.x > wide.x1, outY = c.y < wide.y0 || c.y > wide.y1;
        if (outX && outY) {
            int64_t cx = c.x < wide.x0 ? wide.x0 : wide.x1, cy = c.y < wide.y0 ? wide.y0 : wide.y1;
            int64_t d2 = (cx - c.x) * (cx - c.x) + (cy - c.y) * (cy - c.y);
            if (r * r <= d2)
                return 0;
        }
        addItem(items, header, 0, 0);
        return 1;
    }
    if (geometry.GetKind() != SGN_POLY)
        return 0;
    int32_t count = header->GetPointCount();
    if (count == 0)
        return 0;
    auto corner = [header](int32_t i) { return SYS_Point(header->GetPoint(i)->x, header->GetPoint(i)->y); };
    if (count == 1) {
        if (!inBox(corner(0), wide))
            return 0;
        addItem(items, header, 0, 0);
        return 1;
    }
    const bool filled = header->IsFilled();
    const bool whole = (clipFlag & kClipAllWhole) || (filled && (clipFlag & kClipFilledWhole));
    int32_t added = 0, open = -1;
    bool startIn = inBox(corner(0), wide);
    for (int32_t i = 1; i < count; ++i) {
        SYS_Point a = corner(i - 1), b = corner(i);
        bool endIn = inBox(b, wide);
        bool hit = startIn || endIn;
        if (!hit) {
            if (DBD_GeomArc* arc = header->GetArc(i - 1))
                hit = arcMeetsBox(a, b, SYS_Point(arc->x, arc->y), arc->radius, wide);
            else
                hit = lineMeetsBox(a, b, wide);
        }
        if (hit && whole) {
            addItem(items, header, 0, count - 1);
            return 1;
        }
        if (hit && open < 0) {
            open = i - 1;
        } else if (!hit && open >= 0) {
            addItem(items, header, open, i - 1);
            ++added;
            open = -1;
        }
        startIn = endIn;
    }
    if (open >= 0) {
        addItem(items, header, open, count - 1);
        ++added;
    }
    // A box wholly inside an area meets none of its edges: the area holds it all the same.
    const bool area = filled || ((clipFlag & kClipClosed) && corner(0) == corner(count - 1));
    if (enclosure && added == 0 && area &&
        SGU::PtInPoly(SasGeomOf(header), SYS_Point(int32_t((int64_t(box.x0) + box.x1) / 2),
                                                   int32_t((int64_t(box.y0) + box.y1) / 2)))) {
        addItem(items, header, 0, count - 1);
        return 1;
    }
    return added;
}

int32_t SDB_Scanner::ClipAreaWindow(const SYS_Box& box, CVC_Array& items)
{
    prepare(items);
    std::vector<DBD_GeomHdr*> near;
    candidates(box, near);
    for (DBD_GeomHdr* h : near)
        if (!h->IsErased())
            ClipPoly(ODB_GeomIter(h->node), box, items);
    return items.GetCount();
}

int32_t SDB_Scanner::ClipAreaCross(const SYS_Box& box, CVC_Array& items, int32_t clipFlag)
{
    prepare(items);
    std::vector<DBD_GeomHdr*> near;
    candidates(box, near);
    for (DBD_GeomHdr* h : near)
        if (!h->IsErased() || (clipFlag & kClipErased))
            ClipPoly(ODB_GeomIter(h->node), box, items, clipFlag, 1);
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
    if (!boxes.empty())
        all = indexed_;
    else
        forListGeometry([&all](DBD_GeomHdr* h, int32_t) { all.push_back(h); });
    for (DBD_GeomHdr* h : all) {
        const GeomSeg* b = boxes.empty() ? nullptr : boxes[at++];
        if (!h->data || h->GetPointCount() == 0)
            continue;
        if (b && boxDistance(point, b->x1, b->low, b->x2, b->high) >= std::sqrt(best2) + 1.0)
            continue;
        double d2 = 0;
        SYS_Point q;
        if (h->node.kind == SGN_CIRCLE) {
            SYS_Point c = DB_Circle::Of(h)->GetCenter();
            double r = std::abs(double(DB_Circle::Of(h)->GetRadius()));
            double dx = double(point.x) - c.x, dy = double(point.y) - c.y, len = std::sqrt(dx * dx + dy * dy);
            d2 = (len - r) * (len - r);
            q = len > 0 ? SYS_Point(Sys_RoundToInt32(c.x + dx / len * r), Sys_RoundToInt32(c.y + dy / len * r))
                        : SYS_Point(Sys_RoundToInt32(c.x + r), c.y);
        } else if (h->GetPointCount() == 1) {
            q = SYS_Point(h->GetPoint(0)->x, h->GetPoint(0)->y);
            d2 = (double(q.x) - point.x) * (double(q.x) - point.x) + (double(q.y) - point.y) * (double(q.y) - point.y);
        } else {
            ODB_PolyGeomIter it(h->node);
            d2 = -1;
            do {
                double s2 = 0;
                SYS_Point s;
                it.SQGetDistSegToPoint(point, &s2, &s);
                if (d2 < 0 || s2 < d2)
                    d2 = s2, q = s;
            } while (it.GetNextSeg());
        }
        if (d2 < best2) {
            best2 = d2;
            best = h;
            bestPoint = q;
        }
    }
    if (best) {
        *distance = int32_t(std::sqrt(best2));
        if (nearest)
            *nearest = bestPoint;
    }
    return best;
}
