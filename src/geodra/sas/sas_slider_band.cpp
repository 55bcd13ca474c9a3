// The band of positions between a point's neighbours on the sweep line, followed event by event
// as the list replay moves away from the point; the nearest-piece walk of mode 1 that uses it.
#include <cmath>

#include "geodra/sas/sas_scan.h"

int SAS_YSlider::BandStep(int kind, const XItem& e, int& low, int& high, int countBefore)
{
    regItem_ = nullptr;
    const int p = e.ord;
    // The event has been applied: the line's links already show the new order.
    auto itemAbove = [&](int index, int steps) {
        // Item 0 is the base below every piece: a walk may start there but never ends there.
        int at = index;
        for (int k = 0; k < steps && (at || k == 0); ++k) at = line_.YItem(at)->next;
        return at ? line_.YItem(at)->xItem : nullptr;
    };
    if (kind == XItem::kInsert) {
        if (p <= low) {
            ++low, ++high;
            return 0;
        }
        if (p > high) return 0;
        ++high;
        regItem_ = line_.YItem(e.yInd)->xItem;
        return p;
    }
    if (kind == XItem::kDelete) {
        if (p < low) {
            --low, --high;
            return 0;
        }
        if (p > high) return 0;
        if (p == high) {
            // The upper bound left: the piece above it, now at p, bounds the band; with none the
            // band reaches the top of the line, still at p.
            if (p >= countBefore - 1) return 0;
            regItem_ = itemAbove(e.yDwn, 1);
            return p;
        }
        --high;
        if (p == low && low >= 1) {
            // The lower bound left; the piece below it bounds the band (the floor at 0).
            --low;
            if (low >= 1) {
                regItem_ = line_.YItem(e.yDwn)->xItem;
                return low;
            }
        }
        return 0;
    }
    if (p < low - 1 || p > high) return 0;
    if (p + 1 == low) {
        // A piece from below passed the lower bound and bounds the band now.
        regItem_ = itemAbove(e.yDwn, 2);
        return p + 1;
    }
    if (p == high) {
        // A piece from above passed the upper bound.
        regItem_ = itemAbove(e.yDwn, 1);
        return p;
    }
    return 0;
}

int SAS_YSlider::NextInReg(int kind, int p, int& low, int& high)
{
    regItem_ = nullptr;
    if (!scan_ || pos_ <= 0) return 0;
    const XItem& e = scan_->Items()[size_t(pos_ - 1)];
    if (e.GetType() != kind || e.ord != p) return 0;
    const int before = line_.Count() + (kind == XItem::kDelete ? 1 : kind == XItem::kInsert ? -1 : 0);
    return BandStep(kind, e, low, high, before);
}

int SAS_YSlider::PrevInReg(int kind, int p, int& low, int& high)
{
    regItem_ = nullptr;
    if (!scan_ || pos_ >= nEvents_ || pos_ < 0) return 0;
    const XItem& e = scan_->Items()[size_t(pos_)];
    if (e.GetType() != kind || e.ord != p) return 0;
    // Undone, an insert takes its piece away and a delete brings its piece back.
    const int acts = kind == XItem::kInsert ? int(XItem::kDelete) : kind == XItem::kDelete ? int(XItem::kInsert) : kind;
    const int before = line_.Count() + (acts == XItem::kDelete ? 1 : acts == XItem::kInsert ? -1 : 0);
    return BandStep(acts, e, low, high, before);
}

void SAS_YSlider::NearByBandWalk(const SYS_Point& point, int32_t& best, const XItem*& found, SYS_Point& near)
{
    const int start = pos_;
    const int a = std::max(0, GetPntOrd(point));
    auto within = [&](int32_t x) { return std::fabs(double(x) - point.x) < double(best); };
    // Going left, then from the point again going right, while the events' X alone is nearer than
    // the best. The piece the band takes in is measured first: it lies next to the point's
    // neighbours. Every piece that comes onto the line is measured too, so that the answer is the
    // nearest whatever lies outside the band. Each step moves the event index by one: the walk
    // ends after at most the event count.
    int low = a, high = a + 1;
    while (pos_ > 0 && within(scan_->Items()[size_t(pos_ - 1)].GetX())) {
        GetPrevL();
        const XItem& e = scan_->Items()[size_t(pos_)];
        if (PrevInReg(e.GetType(), e.ord, low, high)) MeasurePiece(regItem_, point, best, found, near);
        if (e.GetType() == XItem::kDelete) MeasurePiece(&e, point, best, found, near);
    }
    GoIdL(start);
    low = a, high = a + 1;
    while (pos_ < nEvents_ && within(scan_->Items()[size_t(pos_)].GetX())) {
        GetNextL();
        const XItem& e = scan_->Items()[size_t(pos_ - 1)];
        if (NextInReg(e.GetType(), e.ord, low, high)) MeasurePiece(regItem_, point, best, found, near);
        if (e.GetType() == XItem::kInsert) MeasurePiece(&e, point, best, found, near);
    }
}
