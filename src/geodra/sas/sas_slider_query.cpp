// Snapshots of the list replay, collecting the pieces at an X and the nearest piece to a point.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodra/sas/sas_scan.h"
#include "geodra/sgu/sgu_dist.h"

int SAS_Scan::MakeSnapshots(int spacing)
{
    snapshots_.clear();
    spacing_ = 0;
    if (spacing < 1) return 0;
    SAS_YSlider walk;
    if (!walk.Init(this) || !walk.MakeListData()) return 0;
    const int n = int(items_.size());
    spacing_ = spacing;
    for (int at = spacing; at < n; at += spacing) {
        walk.GoIdL(at);
        snapshots_.push_back(walk);
    }
    return 1;
}

int SAS_YSlider::SetSld(const SAS_YSlider* other)
{
    if (!other) return 0;
    if (other != this) *this = *other;
    return 1;
}

void SAS_YSlider::ChooseStart(int i)
{
    const int n = scan_->SnapshotCount(), spacing = scan_->SnapshotSpacing();
    if (n == 0 || spacing < 1) return;
    const int o = std::abs(i - pos_) - 100;
    const int k = std::min(i / spacing - 1, n - 1); // the snapshot at or before i, -1 for none
    const int b = i - (k >= 0 ? (k + 1) * spacing : 0);
    const int e = (k + 2) * spacing - i;            // to the next snapshot (or the end)
    if (e < b) {
        if (e < o) {
            if (k + 1 < n) {
                SetSld(&scan_->Snapshot(k + 1));
            } else {
                GetFirstL();
                pos_ = nEvents_;
            }
        }
    } else if (b < o) {
        if (k >= 0) SetSld(&scan_->Snapshot(k));
        else GetFirstL();
    }
}

int SAS_YSlider::CollectGeom(int32_t x)
{
    if (!scan_) return 0;
    const int i = scan_->Xind(x, 0, nEvents_ - 1);
    if (i <= 0) GetFirstL();
    else if (i >= nEvents_) GoIdL(nEvents_);
    else GoIdL(i);
    return i;
}

void SAS_YSlider::MeasurePiece(const XItem* e, const SYS_Point& point, int32_t& best, const XItem*& found,
                               SYS_Point& near)
{
    const GeomSeg* s = e ? e->GetSeg() : nullptr;
    if (!s) return;
    double d2 = 0;
    SYS_Point q;
    if (const SasGeom* g = scan_->SimGeom(*s)) {
        double d = 0;
        SGU::GetDistFromNodeToPoint(*g, point, &d, &q);
        d2 = d * d;
    } else if (s->kind == GeomSeg::kArc) {
        SYS_Point o(int32_t(std::lround(s->u)), int32_t(std::lround(s->v)));
        SGU::SQGetDistP_A(point, s->GetStartPoint(), s->GetEndPoint(), o, int32_t(std::lround(s->w)), &d2, &q);
    } else {
        SGU::SQGetDistP_L(point, s->GetStartPoint(), s->GetEndPoint(), &d2, &q);
    }
    // Distances are whole units, truncated: only a piece nearer by a whole unit replaces the best.
    const double d = std::floor(std::sqrt(d2));
    if (d < best) {
        best = int32_t(d);
        found = e;
        near = q;
    }
}

int SAS_YSlider::GetNearNode(const SYS_Point& point, SYS_Point& nearest, int32_t& distance, const XItem** item,
                             int mode)
{
    if (!scan_ || distance <= 0) return 0;
    if (mode != 2 && mode != 1) {
        double d = distance;
        if (!scan_->GetNearEventPoint(point, nearest, d, item)) return 0;
        distance = int32_t(d);
        return 1;
    }
    int32_t best = distance;
    const XItem* found = nullptr;
    SYS_Point near;
    const int here = scan_->Xind(point.x, 0, nEvents_ - 1);
    if (scan_->HasListData()) GoIdL(here);
    else GoId(here);
    // The line at the point: every piece that spans its X.
    for (int p = 1; p < line_.Count(); ++p)
        if (SAS_YItem* it = line_.GetItem(p)) MeasurePiece(it->xItem, point, best, found, near);
    if (mode == 1 && scan_->HasListData()) {
        NearByBandWalk(point, best, found, near);
    } else {
        // Pieces that left the line before the point, then those that enter after it, while
        // their X alone is nearer than the best.
        const auto& items = scan_->Items();
        auto within = [&](int32_t x) { return std::fabs(double(x) - point.x) < double(best); };
        for (int j = here - 1; j >= 0 && within(items[size_t(j)].GetX()); --j)
            if (items[size_t(j)].GetType() == XItem::kDelete) MeasurePiece(&items[size_t(j)], point, best, found, near);
        for (int j = here; j < nEvents_ && within(items[size_t(j)].GetX()); ++j)
            if (items[size_t(j)].GetType() == XItem::kInsert) MeasurePiece(&items[size_t(j)], point, best, found, near);
    }
    if (!found) return 0;
    nearest = near;
    distance = best;
    if (item) *item = found;
    return 1;
}
