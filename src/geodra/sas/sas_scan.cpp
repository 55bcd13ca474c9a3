// The full load of a scan: pieces, the sweep that orders them and finds their crossings, and the
// checks that replay a built scan.
#include "geodra/sas/sas_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "geodra/sas/sas_bars.h"
#include "geodra/sas/sas_lowcross.h"
#include "geodra/sas/sas_text.h"
#include "geodra/sas/sas_proc.h"

namespace {

using i128 = __int128;


// Sign of the turn p -> q -> r, exact.
int Orient(const SYS_Point& p, const SYS_Point& q, const SYS_Point& r)
{
    i128 v = i128(int64_t(q.x) - p.x) * (int64_t(r.y) - p.y) - i128(int64_t(q.y) - p.y) * (int64_t(r.x) - p.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Whether lower (below upper on the line) already lies in the order that follows their crossing
// at (x, y): there the piece with the greater tangent slope rises above the other.
bool PassedCrossing(const GeomSeg& lower, const GeomSeg& upper, double x, double y)
{
    double sl, kl, su, ku;
    lower.GetTngDir(x, y, sl, kl);
    upper.GetTngDir(x, y, su, ku);
    return sl < su;
}

bool IsStraight(const GeomSeg& s) { return s.kind == GeomSeg::kLine || s.kind == GeomSeg::kVertical; }

// A real point strictly inside the piece's reach: inside its X range (Y range for a vertical) and,
// for an arc piece, on its own half of the circle.
bool StrictlyInside(const GeomSeg& s, double x, double y)
{
    if (s.kind == GeomSeg::kVertical) return x == s.x1 && y > s.y1 && y < s.y2;
    if (!(x > s.x1 && x < s.x2)) return false;
    if (s.kind == GeomSeg::kArc) return s.w > 0 ? y < s.v : y > s.v;
    return true;
}

// Two verticals on one X never cross, yet one that enters below another and reaches higher must
// pass it: a vertical stands at its top end once its X is settled, and a piece that starts there
// later is placed against that order. The pass is at the top of the one passed.
bool VerticalPass(const GeomSeg& lower, const GeomSeg& upper, double xs[2], double ys[2])
{
    if (lower.kind != GeomSeg::kVertical || upper.kind != GeomSeg::kVertical || lower.x1 != upper.x1) return false;
    if (lower.y2 <= upper.y2) return false;
    xs[0] = upper.x1;
    ys[0] = upper.y2;
    return true;
}

} // namespace

int SasPieceCrossings(const GeomSeg& a, const GeomSeg& b, double xs[2], double ys[2])
{
    if (a.kind == GeomSeg::kNone || b.kind == GeomSeg::kNone) return 0;
    if (a.x2 < b.x1 || b.x2 < a.x1 || a.high < b.low || b.high < a.low) return 0;
    if (IsStraight(a) && IsStraight(b)) {
        SYS_Point a1 = a.GetStartPoint(), a2 = a.GetEndPoint(), b1 = b.GetStartPoint(), b2 = b.GetEndPoint();
        if (Orient(a1, a2, b1) * Orient(a1, a2, b2) >= 0) return 0;
        if (Orient(b1, b2, a1) * Orient(b1, b2, a2) >= 0) return 0;
        int64_t dx1 = int64_t(a2.x) - a1.x, dy1 = int64_t(a2.y) - a1.y;
        int64_t dx2 = int64_t(b2.x) - b1.x, dy2 = int64_t(b2.y) - b1.y;
        i128 det = i128(dx1) * dy2 - i128(dx2) * dy1;
        i128 num = i128(int64_t(b1.x) - a1.x) * dy2 - i128(int64_t(b1.y) - a1.y) * dx2;
        long double t = (long double)num / (long double)det;
        xs[0] = double(a1.x + t * dx1);
        ys[0] = double(a1.y + t * dy1);
        return 1;
    }
    // Exact mode of the calculator: no merging of near points, tangency only at D = 0.
    SAS_Low_Cross lc;
    lc.SetEps(0.0);
    int n;
    const GeomSeg& arc = a.kind == GeomSeg::kArc ? a : b;
    const GeomSeg& other = a.kind == GeomSeg::kArc ? b : a;
    SYS_Point ca(int32_t(arc.u), int32_t(arc.v));
    int32_t ra = int32_t(std::fabs(arc.w));
    SYS_Point tmp[2];
    if (other.kind == GeomSeg::kArc) {
        SYS_Point cb(int32_t(other.u), int32_t(other.v));
        n = lc.IntCirCir(&ca, ra, &cb, int32_t(std::fabs(other.w)), 2, tmp);
    } else {
        SYS_Point o1 = other.GetStartPoint(), o2 = other.GetEndPoint();
        n = lc.IntCirLin(&ca, ra, &o1, &o2, 2, tmp);
    }
    // One point is a tangency: the order does not change there.
    if (n != 2) return 0;
    int kept = 0;
    for (int i = 0; i < 2; ++i) {
        double x = lc.X[i], y = lc.Y[i];
        if (StrictlyInside(a, x, y) && StrictlyInside(b, x, y)) {
            xs[kept] = x;
            ys[kept] = y;
            ++kept;
        }
    }
    if (kept == 2 && (xs[1] < xs[0] || (xs[1] == xs[0] && ys[1] < ys[0]))) {
        std::swap(xs[0], xs[1]);
        std::swap(ys[0], ys[1]);
    }
    return kept;
}

// The sweep over one scan's pieces.
class SasSweeper {
public:
    explicit SasSweeper(SAS_Scan& scan) : scan_(scan), pieces_(scan.pieces_) {}

    void Run();

private:
    // At one X: the crossings, then the pieces that end, then those that start, then the ends of
    // pieces that began at that X (a vertical, or a piece of one point).
    enum Rank : int8_t { kCross = 0, kDelete = 1, kInsert = 2, kDeleteLate = 3 };
    struct Event {
        int32_t x, y;
        int8_t rank;
        int8_t k;
        uint32_t seq;
        int32_t a, b;
        bool operator>(const Event& o) const
        {
            if (x != o.x) return x > o.x;
            if (rank != o.rank) return rank > o.rank;
            if (y != o.y) return y > o.y;
            return seq > o.seq;
        }
    };

    static uint64_t PairKey(int32_t a, int32_t b)
    {
        if (a > b) std::swap(a, b);
        return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
    }
    int Above(int32_t n, int32_t e, const SYS_Point& p) const;
    int FindPlace(int32_t n, const SYS_Point& p) const;
    // The line position of a piece (0 when it is not on the line), found from its last known one.
    int Locate(int32_t piece);
    int32_t PlaceOfPoint(const SYS_Point& p) const;
    void Schedule(size_t lower);
    void Emit(int kind, int32_t piece, int32_t ord, const SYS_Point* crossing);
    void OnInsert(int32_t piece);
    void OnDelete(int32_t piece);
    void OnCross(const Event& ev);
    void Push(int32_t x, int32_t y, Rank rank, int32_t a, int32_t b, int k);

    SAS_Scan& scan_;
    std::vector<GeomSeg>& pieces_;
    std::vector<int32_t> line_{-1}; // entry 0 is the floor
    std::vector<int32_t> hint_;     // per piece: its line position when last seen
    // The inserts and deletes are known at the start: one sorted array. Only the crossings, found
    // as the sweep goes, wait in a heap (a heap of every event was most of the sweep's time).
    std::vector<Event> fixed_;
    size_t nextFixed_ = 0;
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> queue_;
    std::unordered_map<uint64_t, int8_t> swaps_;
    std::unordered_set<uint64_t> scheduled_;
    SYS_Point current_{-kSysNoCoord, -kSysNoCoord};
    uint32_t seq_ = 0;
    uint64_t pushed_ = 0;
};

void SasSweeper::Push(int32_t x, int32_t y, Rank rank, int32_t a, int32_t b, int k)
{
    queue_.push(Event{x, y, int8_t(rank), int8_t(k), seq_++, a, b});
    ++pushed_;
}

// +1 when piece n, starting at p, goes above piece e there; -1 below.
int SasSweeper::Above(int32_t n, int32_t e, const SYS_Point& p) const
{
    const GeomSeg& sn = pieces_[size_t(n)];
    const GeomSeg& se = pieces_[size_t(e)];
    int r;
    if (se.kind == GeomSeg::kVertical) {
        // A vertical passes all its crossings as soon as it enters (they rank first at its X), so
        // for the pieces that start after it at that X it stands at its top end.
        r = p.y >= se.y2 ? 1 : -1;
    } else if (se.kind == GeomSeg::kLine) {
        r = Orient(se.GetStartPoint(), se.GetEndPoint(), p);
    } else {
        double d = p.y - se.YAt(p.x);
        r = d > 1e-6 ? 1 : (d < -1e-6 ? -1 : 0);
    }
    if (r == 0) r = CompareSegsAtPoint(sn, se, p);
    if (r == 0 && scan_.modeWord != 0) r = scan_.sideOrder.Order(sn.sideClass, se.sideClass);
    if (r == 0) r = n > e ? 1 : -1;
    return r;
}

int SasSweeper::FindPlace(int32_t n, const SYS_Point& p) const
{
    size_t lo = 1, hi = line_.size(); // the place is in [lo, hi]
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (Above(n, line_[mid], p) > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return int(lo);
}

// Positions are not renumbered on every insert and delete (that touched every piece above, at
// random addresses). A piece is looked for where it was last seen, then about the place where its
// geometry puts the event point (a binary search on the line), searching outward in both
// directions over the line's contiguous entries; the whole line is the last resort.
int SasSweeper::Locate(int32_t piece)
{
    int32_t n = int32_t(line_.size());
    int32_t h = hint_[size_t(piece)];
    for (int32_t k : {h, h - 1, h + 1})
        if (k >= 1 && k < n && line_[size_t(k)] == piece) return hint_[size_t(piece)] = k;
    h = std::clamp(PlaceOfPoint(current_), int32_t(1), std::max(n - 1, int32_t(1)));
    for (int32_t d = 0; h - d >= 1 || h + d < n; ++d) {
        if (h + d < n && line_[size_t(h + d)] == piece) return hint_[size_t(piece)] = h + d;
        if (d > 0 && h - d >= 1 && line_[size_t(h - d)] == piece) return hint_[size_t(piece)] = h - d;
    }
    return 0;
}

// The first line position whose piece does not lie below p.
int32_t SasSweeper::PlaceOfPoint(const SYS_Point& p) const
{
    size_t lo = 1, hi = line_.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        const GeomSeg& e = pieces_[size_t(line_[mid])];
        bool below;
        if (e.kind == GeomSeg::kVertical)
            below = e.y2 < p.y;
        else if (e.kind == GeomSeg::kLine)
            below = Orient(e.GetStartPoint(), e.GetEndPoint(), p) > 0;
        else
            below = e.YAt(p.x) < p.y;
        if (below)
            lo = mid + 1;
        else
            hi = mid;
    }
    return int32_t(lo);
}

void SasSweeper::Emit(int kind, int32_t piece, int32_t ord, const SYS_Point* crossing)
{
    XItem it;
    it.node = crossing ? static_cast<const void*>(crossing) : static_cast<const void*>(&pieces_[size_t(piece)]);
    it.SetType(kind);
    it.SetOffSet(uint32_t(piece));
    it.SetDir(pieces_[size_t(piece)].direction);
    it.ord = ord;
    scan_.items_.push_back(it);
    scan_.depth_ = std::max(scan_.depth_, int32_t(line_.size()));
}

// Looks at the neighbours at line positions lower and lower + 1 and schedules their next crossing.
void SasSweeper::Schedule(size_t lower)
{
    if (scan_.modeWord == 1 || lower < 1 || lower + 1 >= line_.size()) return;
    int32_t a = line_[lower], b = line_[lower + 1];
    double xs[2], ys[2];
    const bool pass = VerticalPass(pieces_[size_t(a)], pieces_[size_t(b)], xs, ys);
    int n = pass ? 1 : SasPieceCrossings(pieces_[size_t(a)], pieces_[size_t(b)], xs, ys);
    if (n == 0) return; // most neighbours never cross: no table is looked at for them
    uint64_t key = PairKey(a, b);
    auto found = swaps_.find(key);
    int k = found == swaps_.end() ? 0 : found->second;
    // Before a crossing the piece that leaves it steeper lies below. A pair already in the order
    // that follows the crossing met as neighbours after it (one of them entered, or the line was
    // settled, at a rounded point just past it): that crossing is passed, not swapped back.
    while (!pass && k < n && PassedCrossing(pieces_[size_t(a)], pieces_[size_t(b)], xs[k], ys[k])) {
        swaps_[key] = int8_t(++k);
        ++scan_.stats_.passedCrossings;
        scan_.stats_.passedPairs.emplace_back(std::min(a, b), std::max(a, b));
    }
    if (k >= n) return;
    uint64_t tag = key * 4 + uint64_t(k);
    if (!scheduled_.insert(tag).second) return;
    // Rounded; never left of the current event, never past either piece's end. At one X the
    // crossings rank before the pieces that start there, which are placed against a settled line.
    SYS_Point q(int32_t(SasRound(xs[k])), int32_t(SasRound(ys[k])));
    if (q.x < current_.x) q = current_;
    q.x = std::min({q.x, pieces_[size_t(a)].x2, pieces_[size_t(b)].x2});
    Push(q.x, q.y, kCross, a, b, k);
}

void SasSweeper::OnInsert(int32_t piece)
{
    int place = FindPlace(piece, current_);
    line_.insert(line_.begin() + place, piece);
    hint_[size_t(piece)] = place;
    Emit(XItem::kInsert, piece, place, nullptr);
    ++scan_.stats_.inserts;
    Schedule(size_t(place) - 1);
    Schedule(size_t(place));
}

void SasSweeper::OnDelete(int32_t piece)
{
    int place = Locate(piece);
    if (place < 1) {
        ++scan_.stats_.loopDefects; // a piece that never entered: reported, not applied
        return;
    }
    Emit(XItem::kDelete, piece, place, nullptr);
    line_.erase(line_.begin() + place);
    ++scan_.stats_.deletes;
    Schedule(size_t(place) - 1);
}

void SasSweeper::OnCross(const Event& ev)
{
    uint64_t key = PairKey(ev.a, ev.b);
    int8_t& done = swaps_[key];
    int pa = Locate(ev.a), pb = Locate(ev.b);
    if (done != ev.k || pa == 0 || pb == 0 || std::abs(pa - pb) != 1) {
        // Not neighbours any more: scheduled again when they meet as neighbours.
        scheduled_.erase(key * 4 + uint64_t(ev.k));
        ++scan_.stats_.droppedCrossings;
        return;
    }
    int lo = std::min(pa, pb);
    scan_.points_.push_back(current_);
    Emit(XItem::kSwap, line_[size_t(lo)], lo, &scan_.points_.back());
    std::swap(line_[size_t(lo)], line_[size_t(lo) + 1]);
    hint_[size_t(line_[size_t(lo)])] = lo;
    hint_[size_t(line_[size_t(lo) + 1])] = lo + 1;
    ++done;
    ++scan_.stats_.swaps;
    Schedule(size_t(lo) - 1);
    Schedule(size_t(lo));
    Schedule(size_t(lo) + 1);
}

void SasSweeper::Run()
{
    for (size_t i = 0; i < pieces_.size(); ++i) {
        GeomSeg& s = pieces_[i];
        s.position = 0;
        hint_.push_back(0);
        fixed_.push_back(Event{s.x1, s.y1, int8_t(kInsert), 0, seq_++, int32_t(i), -1});
        fixed_.push_back(Event{s.x2, s.y2, int8_t(s.x1 == s.x2 ? kDeleteLate : kDelete), 0, seq_++, int32_t(i), -1});
        scan_.box_.Increase(s.x1, s.low + 4);
        scan_.box_.Increase(s.x2, s.high);
    }
    std::sort(fixed_.begin(), fixed_.end(), [](const Event& l, const Event& r) { return r > l; });
    // Every event is taken once: the loop runs at most once per fixed event and per crossing
    // pushed, and each pair pushes each of its (at most two) crossings once per meeting as
    // neighbours. The count guards that reasoning: past it a defect is counted, not a hang.
    uint64_t loops = 0;
    while (!queue_.empty() || nextFixed_ < fixed_.size()) {
        if (++loops > fixed_.size() + pushed_) {
            ++scan_.stats_.loopDefects;
            break;
        }
        Event ev;
        if (nextFixed_ < fixed_.size() && (queue_.empty() || queue_.top() > fixed_[nextFixed_])) {
            ev = fixed_[nextFixed_++];
        } else {
            ev = queue_.top();
            queue_.pop();
        }
        current_ = SYS_Point(ev.x, ev.y);
        if (ev.rank == kInsert)
            OnInsert(ev.a);
        else if (ev.rank == kCross)
            OnCross(ev);
        else
            OnDelete(ev.a);
    }
}

int SAS_Scan::Load(const std::vector<SasGeom>& geoms) { return Load(std::vector<SasGeom>(geoms)); }

int SAS_Scan::Load(std::vector<SasGeom>&& geoms)
{
    std::vector<GeomSeg> pieces;
    for (size_t i = 0; i < geoms.size(); ++i) {
        size_t first = pieces.size();
        SasCutPieces(geoms[i], int32_t(i), pieces);
        int16_t cls = int16_t(0);
        for (size_t k = first; k < pieces.size(); ++k) {
            cls = int16_t(SasSideClass(geoms[i].flags, pieces[k].direction));
            pieces[k].sideClass = cls;
        }
    }
    const int n = LoadPieces(std::move(pieces));
    geoms_ = std::move(geoms);
    CorrectGeomMask();
    return n;
}

SAS_Scan::~SAS_Scan() { ReleaseOrds(); }

void SAS_Scan::ReleaseOrds()
{
    if (ordSlot_ > 0) ScanOrds::Shared().GetOrdPtr(0, ordSlot_);
    ordSlot_ = 0;
}

int SAS_Scan::LoadPieces(std::vector<GeomSeg> pieces)
{
    ReleaseOrds();
    pieces_ = std::move(pieces);
    items_.clear();
    points_.clear();
    snapshots_.clear();
    spacing_ = 0;
    listData_ = false;
    loadMode_ = 2;
    geoms_.clear();
    masks_.clear();
    loose_.clear();
    margin_ = 0;
    stats_ = SasSweepStats();
    box_ = SYS_Box();
    depth_ = 1;
    Sweep();
    SAS_YSlider own;
    if (own.Init(this)) own.MakeListData();
    return int(items_.size());
}

void SAS_Scan::Sweep()
{
    items_.reserve(pieces_.size() * 2);
    SasSweeper sweeper(*this);
    sweeper.Run();
}

int SAS_Scan::Xind(int32_t x, int lo, int hi) const
{
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (items_[size_t(mid)].GetX() < x)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return lo;
}

int SAS_Scan::GetNearEventPoint(const SYS_Point& p, SYS_Point& nearest, double& distance, const XItem** item) const
{
    const int n = int(items_.size());
    double best = distance * distance;
    int found = -1;
    int start = Xind(p.x, 0, n - 1);
    // Left from the event found, then right; each side stops at the first event whose X distance
    // alone is not below the best so far.
    for (int dir : {-1, 1}) {
        for (int i = dir < 0 ? start - 1 : start; i >= 0 && i < n; i += dir) {
            const XItem& e = items_[size_t(i)];
            SYS_Point q = e.GetPnt();
            double dx = double(q.x) - p.x;
            if (dx * dx >= best) break;
            if (e.GetType() == XItem::kSwap) continue;
            double dy = double(q.y) - p.y, d2 = dx * dx + dy * dy;
            if (d2 < best) {
                best = d2;
                found = i;
            }
        }
    }
    if (found < 0) return 0;
    nearest = items_[size_t(found)].GetPnt();
    distance = std::floor(std::sqrt(best));
    if (item) *item = &items_[size_t(found)];
    return 1;
}

namespace {

// The actual position of a delete event's piece on the line (0: not there); with a debug folder
// the items between it and the recorded position go to its "ord.txt", written anew.
int dumpMisplaced(const SAS_Scan& scan, SAS_YSlider& slider, const XItem& e)
{
    int actual = 0;
    for (int p = 1; p < slider.GetYCount() && !actual; ++p)
        if (slider.GetSegAt(p) == e.GetSeg()) actual = p;
    const std::string path = SAS_Globals::DebugPath("ord.txt");
    if (path.empty()) return actual;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return actual;
    const int top = slider.GetYCount() - 1;
    const int lo = std::max(1, std::min(e.ord, actual > 0 ? actual : e.ord));
    const int hi = std::min(top, std::max(e.ord, actual));
    for (int p = lo; p <= hi; ++p) {
        SAS_YItem* item = slider.GetYItem(p);
        if (item && item->xItem) F_XItem(scan, *item->xItem, f);
    }
    std::fclose(f);
    return actual;
}

} // namespace

int CheckScanOrder(const SAS_Scan& scan)
{
    SAS_YSlider slider;
    if (!slider.Init(&scan)) return scan.Items().empty() ? 0 : 1;
    int defects = 0;
    const auto& items = scan.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const XItem& e = items[i];
        if (e.GetType() == XItem::kDelete) {
            const GeomSeg* s = slider.GetSegAt(e.ord);
            if (s != e.GetSeg()) {
                ++defects;
                const int actual = dumpMisplaced(scan, slider, e);
                // The deletes at the same point and recorded position go with this one.
                while (actual > 0 && e.ord != -1 && i + 1 < items.size() && items[i + 1].GetType() == XItem::kDelete &&
                       items[i + 1].ord == e.ord && items[i + 1].GetPnt() == e.GetPnt()) {
                    slider.GetNext();
                    ++i;
                }
            }
        } else if (e.GetType() == XItem::kSwap && (e.ord < 1 || e.ord + 1 >= slider.GetYCount())) {
            ++defects;
        } else if (e.GetType() == XItem::kInsert && (e.ord < 1 || e.ord > slider.GetYCount())) {
            ++defects;
        }
        slider.GetNext();
    }
    if (slider.GetYCount() != 1) ++defects;
    return defects;
}

int CheckScanGeomOrder(const SAS_Scan& scan)
{
    SAS_YSlider slider;
    if (!slider.Init(&scan)) return scan.Items().empty() ? 0 : 1;
    int defects = 0;
    const auto& items = scan.Items();
    size_t i = 0;
    while (i < items.size()) {
        int32_t x = items[i].GetX();
        while (i < items.size() && items[i].GetX() == x) {
            slider.GetNext();
            ++i;
        }
        if (i >= items.size()) break;
        // Between this X and the next event every neighbour pair keeps its order.
        double xm = x + 0.5;
        int n = slider.GetYCount();
        for (int p = 1; p + 1 < n; ++p) {
            const GeomSeg* lo = slider.GetSegAt(p);
            const GeomSeg* hi = slider.GetSegAt(p + 1);
            if (!lo || !hi) {
                ++defects;
                continue;
            }
            if (lo->kind == GeomSeg::kVertical || hi->kind == GeomSeg::kVertical) continue;
            if (xm < lo->x1 || xm > lo->x2 || xm < hi->x1 || xm > hi->x2) continue;
            double band = 4.0;
            for (const GeomSeg* s : {lo, hi}) {
                double slope, key;
                s->GetTngDir(xm, s->YAt(xm), slope, key);
                band += std::min(std::fabs(slope), 1e6) / 2;
            }
            if (lo->YAt(xm) > hi->YAt(xm) + band) ++defects;
        }
    }
    return defects;
}
