// Joining two scans bar by bar, and the saved Y positions of joined scans.
#include <algorithm>

#include "geodra/sas/sas_bars.h"
#include "geodra/sas/sas_scan.h"

// Process-wide: the library's one table of saved positions; scans of any run keep slot numbers in it.
ScanOrds& ScanOrds::Shared()
{
    static ScanOrds table;
    return table;
}

ScanOrds::ScanOrds() : slots_(size_t(kSlots)) {}

void ScanOrds::FreeArr()
{
    for (int i = 1; i < used_; ++i) slots_[size_t(i)] = Slot();
    used_ = 1;
}

int32_t* ScanOrds::GetOrdPtr(int entries, int slot)
{
    if (slot < 0 || slot >= kSlots || entries < 0) return nullptr;
    Slot& s = slots_[size_t(slot)];
    if (entries == 0) {
        s = Slot();
        return nullptr;
    }
    s.taken = true;
    if (size_t(entries) >= s.positions.size()) s.positions.assign(size_t(entries), 0);
    return s.positions.data();
}

int32_t* ScanOrds::NewOrdPtr(int entries, int& slot)
{
    int free = 1;
    while (free < used_ && slots_[size_t(free)].taken) ++free;
    if (free == used_) {
        if (used_ > kSlots - 2) return nullptr;
        ++used_;
    }
    slot = free;
    return GetOrdPtr(std::max(entries, 1), slot);
}

int ScanOrds::Length(int slot) const { return slot > 0 && slot < kSlots ? slots_[size_t(slot)].length : 0; }

void ScanOrds::SetLength(int slot, int length)
{
    if (slot > 0 && slot < kSlots) slots_[size_t(slot)].length = length;
}

const int32_t* ScanOrds::Saved(int slot) const
{
    return slot > 0 && slot < kSlots ? slots_[size_t(slot)].positions.data() : nullptr;
}

int ScanOrds::Capacity(int slot) const
{
    return slot >= 0 && slot < kSlots ? int(slots_[size_t(slot)].positions.size()) : 0;
}

int BarHdrs::SetMainScan(SAS_Scan* scan)
{
    if (scan && scan != main_) main_ = scan;
    return 0;
}

int BarHdrs::SetLocalScan(SAS_Scan* scan)
{
    if (scan && scan != local_) local_ = scan;
    return 0;
}

namespace {

// The bar of each geometry of a scan (-1: in none).
std::vector<int> geometryBars(const BarHdrs& bars, const SAS_Scan& scan)
{
    std::vector<int> out;
    for (const SasGeom& g : scan.Geoms()) {
        int first = 0, end = 0;
        out.push_back(bars.GetBarsRange(g, first, end) ? first : -1);
    }
    return out;
}

} // namespace

// Bars are the strips of records 0 .. count - 1; the open counts run over count + 1 records, the
// last counting every open piece. Horizontal strips stack bottom up; vertical strips follow each
// other in X, so that a line holds the pieces of one strip (and of its neighbour where they meet).
struct SasBarJoiner {
    const BarHdrs& bars;

    int barOf(const std::vector<int>& geomBar, const XItem& e) const
    {
        const GeomSeg* s = e.GetSeg();
        if (!s || s->geom < 0 || size_t(s->geom) >= geomBar.size()) return -1;
        const int b = geomBar[size_t(s->geom)];
        return b >= 0 && b < bars.Count() ? b : -1;
    }

    // Positions within their own bars, from the positions over all bars.
    void localOrds(SAS_Scan& scan, const std::vector<int>& geomBar) const
    {
        std::vector<int32_t> open(size_t(bars.Count()) + 1, 0);
        for (XItem& e : scan.items_) {
            const int b = barOf(geomBar, e);
            if (b < 0) continue;
            if (b > 0) e.ord -= open[size_t(b) - 1];
            const int32_t step = e.GetType() == XItem::kInsert ? 1 : -1;
            for (size_t k = size_t(b); k < open.size(); ++k) open[k] += step;
        }
    }
};

int BarHdrs::SetLocalOrds(SAS_Scan* scan)
{
    if (!scan) return 0;
    if (scan->ordSlot_ > 0) {
        ScanOrds& ords = ScanOrds::Shared();
        const int32_t* saved = ords.Saved(scan->ordSlot_);
        const size_t n = std::min(scan->items_.size(), size_t(ords.Length(scan->ordSlot_)));
        for (size_t i = 0; i < n; ++i) scan->items_[i].ord = saved[i];
        return 1;
    }
    if (dirX_ == 0.0) return 1; // strips side by side keep their positions
    SasBarJoiner{*this}.localOrds(*scan, geometryBars(*this, *scan));
    return 1;
}

int BarHdrs::BarsJoint()
{
    if (count_ == 0 || !main_ || !local_ || main_ == local_) return 0;
    ScanOrds& ords = ScanOrds::Shared();
    const size_t total = main_->items_.size() + local_->items_.size();
    int slot = main_->ordSlot_;
    if (slot == 0 && !ords.NewOrdPtr(int(std::max<size_t>(total, 1)), slot)) return 0;
    const std::vector<int> mainBars = geometryBars(*this, *main_), localBars = geometryBars(*this, *local_);
    SasBarJoiner joiner{*this};
    // Both scans' events take their positions within their bars (a joined scan its saved ones).
    if (main_->ordSlot_ > 0) SetLocalOrds(main_);
    else if (dirX_ != 0.0) joiner.localOrds(*main_, mainBars);
    SetLocalOrds(local_);
    main_->ordSlot_ = slot;

    // The merged pieces and geometry: the main scan's first, the local scan's after them.
    const size_t mainPieces = main_->pieces_.size(), mainGeoms = main_->geoms_.size();
    std::vector<GeomSeg> pieces = main_->pieces_;
    for (GeomSeg s : local_->pieces_) {
        s.geom = s.geom >= 0 ? int32_t(s.geom + int32_t(mainGeoms)) : s.geom;
        pieces.push_back(s);
    }
    struct Cursor {
        SAS_Scan* scan;
        const std::vector<int>* bars;
        uint32_t mask;
        size_t pieceBase;
        size_t at = 0;
        const XItem* get() const { return at < scan->items_.size() ? &scan->items_[at] : nullptr; }
    };
    Cursor m{main_, &mainBars, mainMask_, 0}, l{local_, &localBars, localMask_, mainPieces};
    auto barOf = [&](const Cursor& c, const XItem& e) { return joiner.barOf(*c.bars, e); };
    // Merge order: by point x, then y; at one point a delete of the main scan before an insert of
    // the local one, and otherwise the local event first when the main one is an insert meeting
    // a local delete, or when its bar is not below the main event's. Vertical strips meet at one
    // X: there the left strip's events go first, so that its pieces have left the line before
    // the next strip's enter and every position stays what it was in its own scan.
    auto mainFirst = [&](const XItem& a, const XItem& b) {
        const SYS_Point p = a.GetPnt(), q = b.GetPnt();
        if (p.x != q.x) return p.x < q.x;
        if (dirX_ == 0.0 && barOf(m, a) != barOf(l, b)) return barOf(m, a) < barOf(l, b);
        if (p.y != q.y) return p.y < q.y;
        if (a.GetType() == XItem::kDelete && b.GetType() == XItem::kInsert) return true;
        if (a.GetType() == XItem::kInsert && b.GetType() == XItem::kDelete) return false;
        return barOf(m, a) < barOf(l, b);
    };
    std::vector<XItem> out;
    out.reserve(total);
    std::vector<int32_t> localPos;
    std::vector<int32_t> open(size_t(count_) + 1, 0);
    int32_t highest = 0;
    while (m.get() || l.get()) {
        Cursor& c = !l.get() || (m.get() && mainFirst(*m.get(), *l.get())) ? m : l;
        XItem e = *c.get();
        ++c.at;
        const int b = barOf(c, e);
        if (b < 0 || !(records_[size_t(b)].flags & c.mask)) continue;
        const GeomSeg* piece = e.GetSeg();
        const size_t index = size_t(piece - c.scan->pieces_.data()) + c.pieceBase;
        localPos.push_back(e.ord);
        if (dirX_ != 0.0 && b > 0) e.ord += open[size_t(b) - 1];
        const int32_t step = e.GetType() == XItem::kInsert ? 1 : -1;
        for (size_t k = size_t(b); k < open.size(); ++k) open[k] += step;
        highest = std::max(highest, open.back());
        e.SetOffSet(uint32_t(index));
        e.node = &pieces[index];
        out.push_back(e);
    }
    int32_t* saved = ords.GetOrdPtr(int(std::max<size_t>(localPos.size(), 1)), slot);
    std::copy(localPos.begin(), localPos.end(), saved);
    ords.SetLength(slot, int(localPos.size()));

    std::vector<SasGeom> geoms = std::move(main_->geoms_);
    for (SasGeom& g : local_->geoms_) geoms.push_back(std::move(g));
    std::vector<DBD_GeomHdr*> headers;
    if (main_->geomHeaders.size() == mainGeoms && local_->geomHeaders.size() == local_->geoms_.size()) {
        headers = main_->geomHeaders;
        headers.insert(headers.end(), local_->geomHeaders.begin(), local_->geomHeaders.end());
    }
    SYS_Box box = main_->box_;
    if (!local_->box_.IsEmpty()) {
        box.Increase(local_->box_.x0, local_->box_.y0);
        box.Increase(local_->box_.x1, local_->box_.y1);
    }
    // The events point into the new piece array: it must not move again.
    main_->pieces_ = std::move(pieces);
    for (XItem& e : out) e.node = &main_->pieces_[e.GetOffSet()];
    main_->items_ = std::move(out);
    main_->points_.clear();
    main_->snapshots_.clear();
    main_->spacing_ = 0;
    main_->listData_ = false;
    main_->depth_ = highest + 1; // the base item below every piece counts
    main_->box_ = box;
    main_->geoms_ = std::move(geoms);
    main_->geomHeaders = std::move(headers);
    main_->CorrectGeomMask();
    SAS_YSlider own;
    if (own.Init(main_)) own.MakeListData();

    local_->ReleaseOrds();
    local_->LoadPieces({});
    local_->geomHeaders.clear();
    local_->geomList = nullptr;
    return 1;
}
