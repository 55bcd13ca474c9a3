// The multi-area sweep: the main scan's events walked once, and at every x the visibility
// callback asked which pieces on the line are boundaries of the result. Each visible stretch of a
// piece between two such x (along a vertical piece, between two cuts) becomes a small open
// polygon in the output scan, marked with the operand and side its counts give.
//
// Glossary.
//   Touched range: the line positions that the events at one x inserted, deleted or exchanged,
//     widened as the positions above an insert or a delete shift. Above it the counts are renewed
//     as far as they change.
//   Verticals: pieces that come and go at one x; they are settled after the other pieces of
//     their x, against the coverage right of it.
//   Stretch start: where a piece's current visible stretch began; kept per line item (its slot in
//     the line, which does not move when positions shift).
//   Coincident group: neighbours on the line that lie on one curve right of the current x (two
//     areas touching along an edge, or edges that run the same way). A gap of no width is no gap:
//     the group bounds the result once when an odd number of its members are visible by their
//     counts (each visible member changes the inside to the outside or back), and then its
//     topmost visible member stands for it; otherwise the group writes nothing. Touching copper is
//     so one area, as a union says.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "geodra/sas/sas_area_lists.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

// A stretch no longer than this either way is written straight, even on an arc.
constexpr int32_t kShortStretch = 4;

struct StretchStart {
    SYS_Point start;
    int visible = 0; // the stretch is being written
    int asked = 0;   // the callback's last answer, before the coincident groups are settled
    bool crossing = false; // start is a crossing with a neighbour, taken as it is
};

// A piece's own step for an operand from its marks and the way its geometry runs.
int32_t OwnStep(uint32_t marks, uint32_t positive, uint32_t negative, int16_t direction)
{
    const int32_t dir = direction > 0 ? 1 : -1;
    if (marks & positive) return dir;
    if (marks & negative) return -dir;
    return 0;
}

// The piece's point at x (the point itself on a vertical, kept within its ends).
SYS_Point OnPiece(const GeomSeg& piece, const SYS_Point& p)
{
    if (piece.kind == GeomSeg::kVertical) return {piece.x1, std::clamp(p.y, piece.low + 4, piece.high)};
    const int32_t x = std::clamp(p.x, piece.x1, piece.x2);
    int32_t y = p.y;
    if (!piece.Y_Value(x, &y)) y = p.y;
    return {x, y};
}

// A visible run of a vertical, from y to y, with the counts it was found with.
struct VerticalRun {
    int32_t from = 0, to = 0;
    int32_t c1 = 0, c2 = 0;
    bool open = false;
};

// The sweep's state for one run.
class MultiAreaSweep {
public:
    MultiAreaSweep(SasAreaLists& area, SAS_YSlider& slider) : area_(area), slider_(slider)
    {
        starts_.resize(size_t(slider.Line().Capacity()));
        crossings_.resize(starts_.size(), SYS_Point(INT32_MIN, 0));
    }
    void Run();

private:
    void Insert(const XItem& e);
    void Delete(const XItem& e);
    // Writes the visible stretches of the touched range up to the point and asks the callback anew.
    void Settle();
    // Settles the coincident groups that reach into line positions [from, to).
    void SettleGroups(int from, int to);
    // Whether the pieces at positions k - 1 and k lie on one curve right of the current x.
    bool Coincide(int k);
    void Close(SAS_YItem& item);
    // The verticals of the x just swept, against the line as it stands right of that x.
    void SettleVerticals();
    // The highest line position whose piece lies at or below y at the current x (0: the guard).
    int PositionBelow(int32_t y);
    // The y values where the verticals are cut: their ends and the pieces on the line at the x.
    std::vector<int32_t> VerticalCuts();
    void FlushRun(const SAS_YItem& vertical, VerticalRun& run);
    StretchStart& StartOf(const SAS_YItem* item) { return starts_[size_t(slider_.Line().IndexOf(item))]; }
    // Whether the item crossed a neighbour at the current x. Its stretch ends or starts there at
    // the crossing as rounded, not at its own y for the rounded x: the two stretches that meet at
    // a crossing meet at one point, however steep either piece.
    bool Crossed(const SAS_YItem* item) const
    {
        return crossings_[size_t(slider_.Line().IndexOf(item))].x == current_.x;
    }
    StretchStart StartAt(const SAS_YItem* item, int visible) const
    {
        if (Crossed(item)) return {crossings_[size_t(slider_.Line().IndexOf(item))], visible, visible, true};
        return {current_, visible, visible, false};
    }
    void Cross(const XItem& e);

    SasAreaLists& area_;
    SAS_YSlider& slider_;
    std::vector<StretchStart> starts_;
    std::vector<SYS_Point> crossings_; // per line item: its last crossing
    std::vector<SAS_YItem> verticals_; // inserted at the current x: their events and own steps
    SYS_Point current_;
    int bottom_ = INT_MAX, top_ = -1; // the touched range [bottom, top)
};

void MultiAreaSweep::Close(SAS_YItem& item)
{
    StretchStart& s = StartOf(&item);
    if (!s.visible) return;
    const bool crossed = Crossed(&item);
    const SYS_Point end = crossed ? crossings_[size_t(slider_.Line().IndexOf(&item))] : current_;
    const int keep = (s.crossing ? SasAreaLists::kKeepStart : 0) | (crossed ? SasAreaLists::kKeepEnd : 0);
    if (DBD_GeomHdr* stretch = area_.WriteVisLine(item, s.start, end, keep))
        SasAreaLists::MarkVisLine(stretch, item);
}

void MultiAreaSweep::Insert(const XItem& e)
{
    const int i = e.ord;
    bottom_ = std::min(bottom_, i);
    top_ = i < top_ ? top_ + 1 : i + 1;
    slider_.GetNext();
    SAS_YItem* item = slider_.GetYItem(i);
    const GeomSeg* piece = e.GetSeg();
    if (!item || !piece) return;
    const DBD_GeomHdr* header = area_.mainScan->geomHeaders[size_t(piece->geom)];
    const uint32_t marks = header->data->dataFlags;
    item->c1 = item->c2 = 0;
    item->d1 = OwnStep(marks, SasAreaLists::kFirstPos, SasAreaLists::kFirstNeg, piece->direction);
    item->d2 = OwnStep(marks, SasAreaLists::kSecondPos, SasAreaLists::kSecondNeg, piece->direction);
    StartOf(item) = {current_, 0, 0};
    if (piece->kind == GeomSeg::kVertical) verticals_.push_back(*item);
}

void MultiAreaSweep::Delete(const XItem& e)
{
    const int i = e.ord;
    bottom_ = std::min(bottom_, i);
    top_ = i < top_ ? top_ - 1 : i;
    if (SAS_YItem* item = slider_.GetYItem(i)) {
        Close(*item);
        StartOf(item).visible = 0;
    }
    slider_.GetNext();
}

void MultiAreaSweep::Cross(const XItem& e)
{
    bottom_ = std::min(bottom_, e.ord);
    if (e.ord + 1 >= top_) top_ = e.ord + 2;
    slider_.GetNext();
    for (int k : {e.ord, e.ord + 1})
        if (const SAS_YItem* item = slider_.GetYItem(k)) crossings_[size_t(slider_.Line().IndexOf(item))] = current_;
}

void MultiAreaSweep::Settle()
{
    const int count = slider_.GetYCount();
    const int top = std::min(top_, count);
    const int from = std::max(bottom_, 1);
    int k = from;
    for (; k < count; ++k) {
        SAS_YItem* item = slider_.GetYItem(k);
        if (!item) continue;
        // Above the touched range an item needs a new answer only when its counts change: the
        // events at one point need not leave the sums above them as they were.
        const int32_t c1 = item->c1, c2 = item->c2;
        const int visible = area_.visibility(slider_.GetYItem(k - 1), item);
        if (k >= top && item->c1 == c1 && item->c2 == c2) break;
        // The stretch that ends here is marked with the counts it was visible with.
        const int32_t n1 = item->c1, n2 = item->c2;
        item->c1 = c1, item->c2 = c2;
        Close(*item);
        item->c1 = n1, item->c2 = n2;
        StartOf(item) = StartAt(item, visible);
    }
    if (count > 1) SettleGroups(std::min(from, count), std::min(k + 1, count));
    bottom_ = INT_MAX, top_ = -1;
}

bool MultiAreaSweep::Coincide(int k)
{
    const GeomSeg* a = k > 1 ? slider_.GetSegAt(k - 1) : nullptr;
    const GeomSeg* b = slider_.GetSegAt(k);
    if (!a || !b || a->kind != b->kind || a->kind == GeomSeg::kVertical) return false;
    int32_t ya = 0, yb = 0;
    if (!a->Y_Value(current_.x, &ya) || !b->Y_Value(current_.x, &yb) || ya != yb) return false;
    if (a->kind == GeomSeg::kArc) {
        // One circle, and the same half of it (the pieces' middles on one side of the centre).
        const double ma = a->YAt(0.5 * (a->x1 + a->x2)), mb = b->YAt(0.5 * (b->x1 + b->x2));
        return a->u == b->u && a->v == b->v && std::fabs(a->w) == std::fabs(b->w) && (ma < a->v) == (mb < b->v);
    }
    // Both lines through the two ends of the other (exact in 64 bits: coordinates are 32-bit).
    const int64_t dx = int64_t(a->x2) - a->x1, dy = int64_t(a->y2) - a->y1;
    auto onA = [&](int32_t x, int32_t y) { return (int64_t(x) - a->x1) * dy == (int64_t(y) - a->y1) * dx; };
    return onA(b->x1, b->y1) && onA(b->x2, b->y2);
}

void MultiAreaSweep::SettleGroups(int from, int to)
{
    const int count = slider_.GetYCount();
    // The piece just below the range may have lost a partner that was deleted above it.
    from = std::max(from - 1, 1);
    while (from > 1 && Coincide(from)) --from;
    while (to < count && Coincide(to)) ++to;
    for (int k = from; k < to;) {
        int end = k + 1;
        while (end < count && Coincide(end)) ++end;
        int asked = 0, standIn = -1;
        for (int m = k; m < end; ++m)
            if (SAS_YItem* item = slider_.GetYItem(m); item && StartOf(item).asked) ++asked, standIn = m;
        for (int m = k; m < end; ++m) {
            SAS_YItem* item = slider_.GetYItem(m);
            if (!item) continue;
            const int visible = asked % 2 == 1 && m == standIn;
            StretchStart& s = StartOf(item);
            if (visible == s.visible) continue;
            Close(*item);
            const int itemAsked = s.asked;
            s = StartAt(item, visible);
            s.asked = itemAsked;
        }
        k = end;
    }
}

void MultiAreaSweep::Run()
{
    const std::vector<XItem>& events = area_.mainScan->Items();
    slider_.GetFirst();
    // Below everything the second operand covers (its base) and the first does not.
    SAS_YItem* guard = slider_.GetYItem(0);
    guard->c1 = 0, guard->c2 = 1, guard->d1 = 0, guard->d2 = 1;
    current_ = events.front().GetPnt();
    for (size_t k = 0; k < events.size(); ++k) {
        const XItem& e = events[k];
        current_ = e.GetPnt();
        switch (e.GetType()) {
        case XItem::kInsert: Insert(e); break;
        case XItem::kDelete: Delete(e); break;
        default: Cross(e); break;
        }
        // The events of one x do not come in Y order: the line is read once they are all done.
        if (k + 1 < events.size() && events[k + 1].GetX() == current_.x) continue;
        Settle();
        SettleVerticals();
    }
}

int MultiAreaSweep::PositionBelow(int32_t y)
{
    int lo = 1, hi = slider_.GetYCount() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const GeomSeg* s = slider_.GetSegAt(mid);
        int32_t at = y;
        if (s && s->Y_Value(current_.x, &at) && at <= y) lo = mid + 1;
        else hi = mid - 1;
    }
    return lo - 1;
}

std::vector<int32_t> MultiAreaSweep::VerticalCuts()
{
    std::vector<int32_t> ys;
    for (const SAS_YItem& v : verticals_) {
        const GeomSeg& s = *v.xItem->GetSeg();
        ys.push_back(std::min(s.y1, s.y2)), ys.push_back(std::max(s.y1, s.y2));
    }
    for (int k = 1; k < slider_.GetYCount(); ++k) {
        int32_t at = 0;
        if (const GeomSeg* s = slider_.GetSegAt(k); s && s->Y_Value(current_.x, &at)) ys.push_back(at);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    return ys;
}

void MultiAreaSweep::FlushRun(const SAS_YItem& vertical, VerticalRun& run)
{
    if (!run.open) return;
    SAS_YItem counted = vertical;
    counted.c1 = run.c1, counted.c2 = run.c2;
    if (DBD_GeomHdr* stretch = area_.WriteVisLine(counted, {current_.x, run.from}, {current_.x, run.to}))
        SasAreaLists::MarkVisLine(stretch, counted);
    run.open = false;
}

// A vertical separates the coverage left of its x from that right of it: it is cut where pieces
// on the line or other verticals end along it, and each part asks the callback with the
// coverage right of the x below it. Verticals over one another count on one another. A
// visible run goes on while the counts stay the same.
void MultiAreaSweep::SettleVerticals()
{
    if (verticals_.empty()) return;
    const std::vector<int32_t> ys = VerticalCuts();
    std::vector<VerticalRun> runs(verticals_.size());
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int32_t a = ys[i], b = ys[i + 1];
        // The verticals over [a, b] are one coincident group (see the glossary).
        SAS_YItem below = *slider_.GetYItem(PositionBelow(a));
        std::vector<int> asked(verticals_.size(), -1);
        int visibleCount = 0, standIn = -1;
        for (size_t n = 0; n < verticals_.size(); ++n) {
            SAS_YItem& v = verticals_[n];
            const GeomSeg& s = *v.xItem->GetSeg();
            if (a < std::min(s.y1, s.y2) || b > std::max(s.y1, s.y2)) continue;
            asked[n] = area_.visibility(&below, &v);
            if (asked[n]) ++visibleCount, standIn = int(n);
            below = v;
        }
        for (size_t n = 0; n < verticals_.size(); ++n) {
            if (asked[n] < 0) continue;
            SAS_YItem& v = verticals_[n];
            const int visible = visibleCount % 2 == 1 && int(n) == standIn;
            VerticalRun& r = runs[n];
            if (!visible || r.to != a || r.c1 != v.c1 || r.c2 != v.c2) FlushRun(v, r);
            if (visible && r.open) r.to = b;
            else if (visible) r = {a, b, v.c1, v.c2, true};
        }
    }
    for (size_t n = 0; n < verticals_.size(); ++n) FlushRun(verticals_[n], runs[n]);
    verticals_.clear();
}

} // namespace

int SasAreaLists::CalculateMultiArea()
{
    TouchDatabase();
    if (!mainScan || !outScan || !visibility || mainScan->Items().empty()) return 0;
    SAS_YSlider slider;
    if (!slider.Init(mainScan)) return 0;
    MultiAreaSweep sweep(*this, slider);
    sweep.Run();
    return IndexOutput();
}

DBD_GeomHdr* SasAreaLists::WriteVisLine(const SAS_YItem& item, const SYS_Point& start, const SYS_Point& end, int keep)
{
    const GeomSeg* piece = item.xItem ? item.xItem->GetSeg() : nullptr;
    if (!piece || !mainScan) return nullptr;
    const SYS_Point s = keep & kKeepStart ? start : OnPiece(*piece, start);
    const SYS_Point e = keep & kKeepEnd ? end : OnPiece(*piece, end);
    if (s == e) return nullptr;
    DB_PolyBuffer buffer{2, 2};
    buffer.AddPoint(s);
    const bool shortStretch = e.x - s.x <= kShortStretch && std::abs(int64_t(e.y) - s.y) <= kShortStretch;
    if (piece->kind == GeomSeg::kArc && !shortStretch) {
        // Left to right the lower half of a circle turns counter-clockwise.
        const int32_t r = int32_t(std::lround(std::fabs(piece->w)));
        buffer.AddArc(e, SYS_Point(int32_t(std::lround(piece->u)), int32_t(std::lround(piece->v))), piece->w > 0 ? r : -r);
    } else {
        buffer.AddPoint(e);
    }
    DB_Poly* stretch = DB_Poly::CreateTemp(buffer);
    if (!stretch) return nullptr;
    uint32_t flags = mainScan->geomHeaders[size_t(piece->geom)]->data->dataFlags & kMarkMask;
    const uint32_t side = item.d1 > 0 ? kSideAbove : item.d1 < 0 ? kSideBelow
                        : item.d2 < 0 ? kSideAbove : item.d2 > 0 ? kSideBelow : 0;
    if (side) flags |= side | (side == kSideAbove ? kFirstPos : kFirstNeg);
    stretch->data->dataFlags = flags;
    LinkToScanner(stretch);
    return stretch;
}

void SasAreaLists::MarkVisLine(DBD_GeomHdr* stretch, const SAS_YItem& item)
{
    if (!stretch || !stretch->data) return;
    uint32_t marks;
    if (item.c1 != 0)
        marks = item.d2 < 0 ? 0x4400000u : item.d2 > 0 ? 0x8200000u : item.d1 != 0 ? 0x1400000u : 0x600000u;
    else if (item.c2 != 0)
        marks = item.d1 < 0 ? 0x8200000u : 0x9000000u;
    else
        marks = item.d1 < 0 ? 0x2200000u : item.d2 != 0 ? 0x6000000u : 0x3000000u;
    stretch->data->dataFlags = (stretch->data->dataFlags & kMarkMask) | marks;
}
