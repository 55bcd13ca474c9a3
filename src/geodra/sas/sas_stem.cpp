// The stem sweep over several scans, the stems it makes and the scans it runs over.
#include "geodra/sas/sas_stem.h"

#include "geodra/sas/sas_algb_layers.h"

#include <algorithm>
#include <new>

int SasIsStemPlace(const SAS_Seg& below, const SAS_Seg& above)
{
    if (below.Coverage() != 0 || below.kind == GeomSeg::kVertical) return 0;
    // Exact comparisons: both pieces pass through the event point.
    if (below.u != above.u || below.kind != above.kind) return 1;
    if (below.kind != GeomSeg::kLine && (below.v != above.v || below.w != above.w)) return 1;
    return 0;
}

namespace {

// The pieces a scan stands for: its own after a full load, its geometry cut after a simple one.
std::vector<GeomSeg> scanPieces(const SAS_Scan& scan)
{
    if (scan.LoadMode() != 1) return scan.Pieces();
    std::vector<GeomSeg> pieces;
    for (size_t g = 0; g < scan.Geoms().size(); ++g) SasCutPieces(scan.Geoms()[g], int32_t(g), pieces);
    return pieces;
}

int16_t clampCount(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// One replay of the sweep over all pieces, with the coverage kept and the stems made.
//
// The events are taken a column (one X) at a time. Once a column is applied, every piece's
// coverage is right again: it is counted again from the lowest position the column can have
// changed, up past the highest until a count agrees with the one kept (the pieces above are then
// those of the column before, in the same order). Then each event point of the column is looked at:
// the pieces on the line that pass through it meet there, and the gaps between them are tested
// for stems; a vertical piece that rises from the point (it has left the line again) closes the
// gap above the highest of them. (A piece that passes through a corner where a border ends or
// turns has changed its region there as surely as at a crossing.)
class StemSweep {
public:
    StemSweep(AlgbMap& map, const SAS_Scan& merged, std::vector<SAS_Seg>& work, SasStemStats& stats)
        : map_(map), merged_(merged), work_(work), stats_(stats)
    {
    }
    VertexList* Run();

private:
    SAS_Seg& Work(int p) { return work_[size_t(line_.GetSegAt(p) - merged_.Pieces().data())]; }
    // Applies the events at the X of event i; answers the index after them.
    size_t ApplyColumn(size_t i);
    // Counts the coverage again from position from; past position to it stops where it agrees.
    void Recount(int from, int to);
    // rises: a vertical piece starts at the point.
    void PointStems(const SYS_Point& at, bool rises);
    void GridStems(int32_t x);
    // A stem at the point in the gap above position l; owner: the area scan's geometry nearest
    // below it.
    void Stem(const SYS_Point& at, int l, int32_t owner);
    int32_t OwnerBelow(int l);

    AlgbMap& map_;
    const SAS_Scan& merged_;
    std::vector<SAS_Seg>& work_;
    SasStemStats& stats_;
    SAS_YSlider line_;
    struct Point {
        SYS_Point at;
        bool rises;
    };
    std::vector<Point> points_; // the event points of the column
    VertexList* first_ = nullptr;
    VertexList* last_ = nullptr;
    bool stopped_ = false;
};

void StemSweep::Recount(int from, int to)
{
    int cover = 1; // the region below every piece
    if (from > 1) cover = Work(from - 1).Coverage();
    const int top = line_.GetYCount() - 1;
    for (int p = std::max(from, 1); p <= top; ++p) {
        SAS_Seg& w = Work(p);
        const int16_t c = clampCount(cover + w.CoverageStep());
        if (p > to && c == w.Coverage()) break;
        w.Coverage() = c;
        cover = c;
    }
}

int32_t StemSweep::OwnerBelow(int l)
{
    for (int p = l; p >= 1; --p) {
        const SAS_Seg& w = Work(p);
        if (w.SourceTag() == 1) return w.geom;
    }
    return -1;
}

void StemSweep::Stem(const SYS_Point& at, int l, int32_t owner)
{
    VertexList* s = map_.NewStem();
    if (!s) {
        ++stats_.defects;
        stopped_ = true;
        return;
    }
    const SAS_Seg& below = Work(l);
    s->extent = SYS_Point(below.x2 - below.x1, below.y2 - below.y1);
    s->owner = owner;
    map_.SetStemPosition(s, at);
    (last_ ? last_->next : first_) = s;
    last_ = s;
    ++stats_.stems;
}

size_t StemSweep::ApplyColumn(size_t i)
{
    const auto& items = merged_.Items();
    const int32_t x = items[i].GetX();
    points_.clear();
    // An event changes the positions from its own up; every later insert can move them up one
    // and every later delete down one.
    int lowest = INT32_MAX, highest = 0, inserts = 0, deletes = 0;
    for (; i < items.size() && items[i].GetX() == x; ++i) {
        const XItem& e = items[i];
        lowest = std::min(lowest, e.ord);
        highest = std::max(highest, e.ord + 1);
        inserts += e.GetType() == XItem::kInsert;
        deletes += e.GetType() == XItem::kDelete;
        const GeomSeg* seg = e.GetSeg();
        points_.push_back({e.GetPnt(), e.GetType() == XItem::kInsert && seg->kind == GeomSeg::kVertical});
        line_.GetNext();
    }
    Recount(std::max(1, lowest - deletes), highest + inserts);
    std::sort(points_.begin(), points_.end(),
              [](const Point& a, const Point& b) { return a.at.y < b.at.y || (a.at.y == b.at.y && a.rises > b.rises); });
    for (size_t k = 0; k < points_.size() && !stopped_; ++k)
        if (k == 0 || points_[k].at != points_[k - 1].at) PointStems(points_[k].at, points_[k].rises);
    return i;
}

void StemSweep::PointStems(const SYS_Point& at, bool rises)
{
    const int top = line_.GetYCount() - 1;
    auto through = [&](int p) { return line_.GetSegAt(p)->PntPosition(&at) != 0; };
    // The pieces through the point follow the highest one below it.
    int lo = line_.GetPntOrd(at) + 1, hi = lo - 1;
    while (lo - 1 >= 1 && through(lo - 1)) --lo;
    while (hi + 1 <= top && through(hi + 1)) ++hi;
    for (int l = lo; l < hi && !stopped_; ++l)
        if (SasIsStemPlace(Work(l), Work(l + 1))) Stem(at, l, OwnerBelow(l));
    const SAS_Seg* highest = lo <= hi ? &Work(hi) : nullptr;
    if (rises && highest && highest->Coverage() == 0 && highest->kind != GeomSeg::kVertical && !stopped_)
        Stem(at, hi, OwnerBelow(hi));
}

void StemSweep::GridStems(int32_t x)
{
    int cover = 1;
    const int n = line_.GetYCount();
    int32_t owner = -1;
    for (int l = 1; l < n && !stopped_; ++l) {
        SAS_Seg& w = Work(l);
        w.Coverage() = clampCount(cover + w.CoverageStep());
        cover = w.Coverage();
        if (w.SourceTag() == 1) owner = w.geom;
        if (w.Coverage() != 0 || w.kind == GeomSeg::kVertical || l + 1 >= n) continue;
        const SAS_Seg& up = Work(l + 1);
        int32_t ya = 0, yb = 0;
        if (!w.Y_Value(x, &ya) || !up.Y_Value(x, &yb)) continue;
        double sa = 0, sb = 0, ka, kb;
        w.GetTngDir(SYS_Point(x, ya), sa, ka);
        up.GetTngDir(SYS_Point(x, yb), sb, kb);
        if (ya == yb && sa == sb) continue;
        Stem(SYS_Point(x, int32_t((int64_t(ya) + yb) / 2)), l, owner);
    }
}

VertexList* StemSweep::Run()
{
    const auto& items = merged_.Items();
    if (items.empty()) return nullptr;
    if (!line_.Init(&merged_)) {
        ++stats_.defects; // deeper than the sweep line's positions
        return nullptr;
    }
    // The first grid column at or right of the leftmost corner.
    const int64_t s = map_.StemStep(), o = map_.GridOrigin(), x0 = items.front().GetX();
    int64_t grid = INT64_MAX;
    if (s > 0) {
        const int64_t d = x0 - o;
        grid = o + s * (d >= 0 ? d / s : -((-d + s - 1) / s));
        if (grid < x0) grid += s;
    }
    // Every column applies at least one event: the loop ends after at most one pass per event.
    for (size_t i = 0; i < items.size() && !stopped_;) {
        const int32_t x = items[i].GetX();
        // Columns left of the next events: an empty line has no gap, so its columns are passed.
        if (grid < x && line_.GetYCount() < 2) grid += (x - grid + s - 1) / s * s;
        for (; grid < x && !stopped_; grid += s) GridStems(int32_t(grid));
        i = ApplyColumn(i);
    }
    return first_;
}

} // namespace

VertexList* UPD_Data::IntScaners(AlgbMap& map)
{
    stats_ = SasStemStats();
    merged_ = std::make_unique<SAS_Scan>();
    // The area scan alone, or with one scan per stem layer dividing it.
    if (sliders_.empty() || (sliders_.size() != 1 && int(sliders_.size()) != map.ScanCount() + 1)) return nullptr;
    std::vector<GeomSeg> pieces;
    std::vector<SAS_Seg> work;
    int64_t events = 0;
    for (size_t k = 0; k < sliders_.size(); ++k) {
        const SAS_Scan& sliderScan = *sliders_[k]->GetScan();
        events += int64_t(sliderScan.Items().size());
        for (const GeomSeg& g : scanPieces(sliderScan)) {
            pieces.push_back(g);
            SAS_Seg w(g);
            w.SourceTag() = int16_t(k + 1);
            // A vertical lies on the sweep line at its own X only: it borders no region there.
            w.CoverageStep() = k == 0 && g.kind != GeomSeg::kVertical ? int16_t(-g.direction) : int16_t(0);
            work.push_back(w);
        }
    }
    if (events == 0 || pieces.empty()) return nullptr;
    merged_->LoadPieces(std::move(pieces));
    stats_.events = int64_t(merged_->Items().size());
    stats_.crossings = merged_->Stats().swaps;
    stats_.defects += merged_->Stats().loopDefects;
    StemSweep sweep(map, *merged_, work, stats_);
    return sweep.Run();
}
