// Polygon bounds: the container of polygons and the bound's upkeep.
#include "geodra/sas/sas_bounds.h"

#include <algorithm>

#include "geodra/sas/sas_bounds_env.h"
#include "geodra/sas/sas_region.h"

// AddItm puts a new item before the first one for which the order function answers 1. Equal keys
// answer -1, so such items keep the order they were added in.
int PolyContainer::ByLowY(const ContItem* added, const ContItem* item) { return added->lo < item->lo ? 1 : -1; }
int PolyContainer::ByHighYDown(const ContItem* added, const ContItem* item) { return added->hi > item->hi ? 1 : -1; }

int PolyContainer::Init()
{
    // Items handed out earlier are destroyed with the store, so pointers to them end here. The
    // order falls back to ByLowY; a bound of direction -1 must set its own afterwards, as IniBound
    // does.
    head_ = cursor_ = free_ = nullptr;
    store_.clear();
    read_.clear();
    mixed_ = 0;
    fun_ = ByLowY;
    dist_ = -1;
    return 1;
}

void PolyContainer::Clear()
{
    Init();
    std::deque<ContItem>().swap(store_);
}

ContItem* PolyContainer::Take()
{
    if (ContItem* item = free_) {
        free_ = item->next;
        *item = ContItem();
        return item;
    }
    // A deque growing at its end leaves its elements in place, so links and item pointers already
    // given out stay valid.
    return &store_.emplace_back();
}

ContItem* PolyContainer::Add(const SasGeom& geom, int32_t corner)
{
    // A lo above hi asks the full Add to take the range from the geometry.
    return Add(geom, corner, kSysNoCoord, -kSysNoCoord, kSasBoundWidth, kSasBoundDistance - kSasBoundWidth);
}

ContItem* PolyContainer::Add(const SasGeom& geom, int32_t corner, int32_t lo, int32_t hi)
{
    return Add(geom, corner, lo, hi, kSasBoundWidth, kSasBoundDistance - kSasBoundWidth);
}

ContItem* PolyContainer::Add(const SasGeom& geom, int32_t corner, int32_t lo, int32_t hi, int32_t width,
                             int32_t extra)
{
    if (geom.kind != SasGeom::kCircle && geom.corners.empty()) return nullptr;
    if (lo > hi) SasGeomYRange(geom, &lo, &hi);
    ContItem* item = Take();
    // The item only points at the caller's geometry, which must outlive it: the corners are read
    // when the item is merged.
    item->geom = &geom;
    item->corner = std::clamp<int32_t>(corner, 0, std::max<int32_t>(int32_t(geom.corners.size()) - 1, 0));
    item->width = width;
    // The range grows by width + extra both ways: 10 + 5 turns 100 to 200 into 85 to 215. The
    // 64-bit sums are held within the coordinate limits.
    item->dist = int32_t(std::clamp<int64_t>(int64_t(width) + extra, 0, kSysNoCoord));
    item->lo = int32_t(std::max<int64_t>(int64_t(lo) - item->dist, -kSysNoCoord));
    item->hi = int32_t(std::min<int64_t>(int64_t(hi) + item->dist, kSysNoCoord));
    // The first item sets the container's distance. One that differs marks it mixed until
    // DeleteAll or Init, even if that item is removed.
    if (dist_ < 0)
        dist_ = item->dist;
    else if (item->dist != dist_)
        mixed_ = 1;
    AddItm(item);
    return item;
}

void PolyContainer::AddItm(ContItem* item)
{
    ContItem** at = &head_;
    while (*at && fun_(item, *at) < 0) at = &(*at)->next;
    item->next = *at;
    *at = item;
}

void PolyContainer::DeleteChain(ContItem* chain)
{
    // Only the head is unhooked here; for a chain starting further on, the caller must cut the
    // link of the item before it.
    if (chain == head_) head_ = nullptr;
    for (size_t n = store_.size(); chain && n > 0; --n) {
        ContItem* next = chain->next;
        chain->next = free_;
        free_ = chain;
        chain = next;
    }
}

void PolyContainer::DeleteItem(ContItem* item)
{
    ContItem* before = nullptr;
    for (ContItem* p = head_; item && p; before = p, p = p->next)
        if (p == item) return DelNext(before);
}

void PolyContainer::DeleteAll()
{
    DeleteChain(head_);
    head_ = cursor_ = nullptr;
    // The next item added sets the distance anew. Unlike Init, this keeps the order function and
    // the items for reuse.
    dist_ = -1;
    mixed_ = 0;
}

void PolyContainer::DelNext(ContItem* after)
{
    ContItem** link = after ? &after->next : &head_;
    ContItem* gone = *link;
    if (!gone) return;
    *link = gone->next;
    // Stepping back lets GetNext go on with the item after the removed one, or with the new head
    // when there is no predecessor.
    if (cursor_ == gone) cursor_ = after;
    gone->next = free_;
    free_ = gone;
}

ContItem* PolyContainer::GetNext()
{
    // A null cursor means both not started and past the end, so the call after a null answer
    // begins at the head again.
    cursor_ = cursor_ ? cursor_->next : head_;
    return cursor_;
}

int PolyContainer::GetNextItem(ContItem** item)
{
    ContItem* n = GetNext();
    if (item) *item = n;
    return n ? 1 : 0;
}

int PolyContainer::Count() const
{
    int n = 0;
    for (const ContItem* i = head_; i; i = i->next) ++n;
    return n;
}

void MinMaxPoly::Clear()
{
    bound_.clear();
    words_ = 0;
    lowY_ = ceiling_;
    highY_ = floor_;
    own_.Clear();
}

void MinMaxPoly::Initiate(int direction, int offsetMode)
{
    // The limits must be set before this, since the starting line is drawn from them, and geometry
    // added after it, since the container is emptied, a borrowed one too.
    Clear();
    dir_ = direction >= 0 ? 1 : -1;
    offsetMode_ = offsetMode;
    container_->Init();
    container_->SetExpMode(offsetMode);
    IniBound();
}

void MinMaxPoly::Initiate(int32_t x1, int32_t x2, int direction)
{
    SetMinMaxX(x1, x2);
    Initiate(direction, 0);
}

void MinMaxPoly::SetMinMaxX(int32_t lo, int32_t hi)
{
    minX_ = std::min(lo, hi);
    maxX_ = std::max(lo, hi);
}

void MinMaxPoly::SetMinMaxY(int32_t floor, int32_t ceiling)
{
    floor_ = std::min(floor, ceiling);
    ceiling_ = std::max(floor, ceiling);
    lowY_ = ceiling_;
    highY_ = floor_;
}

void MinMaxPoly::IniBound()
{
    container_->SetFun(dir_ > 0 ? PolyContainer::ByLowY : PolyContainer::ByHighYDown);
    // Direction 1 starts at the ceiling and takes in geometry below it, direction -1 at the floor
    // and geometry above.
    const int32_t y0 = dir_ > 0 ? ceiling_ : floor_;
    GeomSeg line;
    line.SetLine(SYS_Point(minX_, y0), SYS_Point(maxX_, y0), 1);
    Rebuild({line});
}

void MinMaxPoly::AddBound(const GeomSeg& piece)
{
    if (piece.GetStartPoint() == piece.GetEndPoint()) return;
    if (!bound_.empty() && piece.kind == GeomSeg::kVertical && bound_.back().kind == GeomSeg::kVertical &&
        bound_.back().x1 == piece.x1) {
        // Vertical pieces in a row at one x become one, 0 to 10 and 10 to 25 giving 0 to 25, so
        // the word count stays.
        GeomSeg& last = bound_.back();
        last.SetLine(SYS_Point(last.x1, std::min(last.y1, piece.y1)), SYS_Point(last.x1, std::max(last.y2, piece.y2)), 1);
        return;
    }
    // The starting point takes 2 words: a line and an arc make 2 + 2 + 5 = 9.
    if (bound_.empty()) words_ = 2;
    words_ += piece.kind == GeomSeg::kArc ? 5 : 2;
    bound_.push_back(piece);
    lowY_ = std::min(lowY_, piece.low + 4);
    highY_ = std::max(highY_, piece.high);
}

void MinMaxPoly::Rebuild(const std::vector<GeomSeg>& pieces)
{
    // The argument must not be bound_ itself, which is emptied before the pieces are read.
    bound_.clear();
    words_ = 0;
    lowY_ = 1'066'800'000;
    highY_ = -1'066'800'000;
    for (const GeomSeg& p : pieces) AddBound(p);
}

void MinMaxPoly::Merge(const std::vector<GeomSeg>& other)
{
    Rebuild(SasEnvelope(bound_, other, dir_, minX_, maxX_));
}

int MinMaxPoly::Add(const SasGeom& geom, int32_t corner, int32_t lo, int32_t hi)
{
    if (lo > hi) SasGeomYRange(geom, &lo, &hi);
    // This compares the range before the container widens it: with direction 1 and highY_ at 1000,
    // lo 1000 is refused and 999 goes on to the container.
    if (dir_ > 0 ? lo >= highY_ : hi <= lowY_) return 0;
    return container_->Add(geom, corner, lo, hi) ? 1 : 0;
}

int MinMaxPoly::Add(const SasGeom& geom, int32_t corner) { return Add(geom, corner, kSysNoCoord, -kSysNoCoord); }

int MinMaxPoly::Add(PolyContainer* container)
{
    if (!container) return 0;
    // The container is borrowed. Its items must already stand in the order for dir_, because
    // GetRezult stops at the first one out of reach.
    own_.Clear();
    container_ = container;
    return 1;
}

bool MinMaxPoly::CanReach(const ContItem& item) const { return dir_ > 0 ? item.lo < highY_ : item.hi > lowY_; }

void MinMaxPoly::MergeItem(const ContItem& item) { Merge(SasRunFromCorner(*item.geom, item.corner)); }

void MinMaxPoly::ExpandBound(int32_t distance)
{
    if (distance <= 0) return;
    container_->SetFun(dir_ > 0 ? PolyContainer::ByLowY : PolyContainer::ByHighYDown);
    Rebuild(SasMovedEnvelope(bound_, distance, dir_, minX_, maxX_, dir_ > 0 ? ceiling_ : floor_));
}

int MinMaxPoly::GetRezult(SasGeom* out)
{
    if (!out) return 0;
    if (!offsetMode_ || !container_->Mixed()) {
        // For direction 1 lo rises along the list, for -1 hi falls, so behind an item that cannot
        // reach the bound no other can.
        for (ContItem* item = container_->Head(); item && CanReach(*item); item = item->next) MergeItem(*item);
        if (offsetMode_) ExpandBound(container_->FirstDistance());
    } else {
        // One bound a distance, each offset by its own; the bounds are joined.
        std::vector<GeomSeg> joined;
        bool stop = false;
        while (container_->Head() && !stop) {
            // A fresh line for this pass keeps the move by d off the earlier results. Distances 5,
            // 8 and 5, all within reach, take two passes: both fives, then the eight.
            IniBound();
            const int32_t d = container_->Head()->dist;
            ContItem* kept = nullptr;
            for (ContItem* item = container_->Head(); item;) {
                if (!CanReach(*item)) {
                    container_->DeleteChain(item);
                    if (kept) kept->next = nullptr;
                    stop = true;
                    break;
                }
                // Taken before DelNext, which overwrites the item's link when it puts it on the
                // free list.
                ContItem* next = item->next;
                if (item->dist == d) {
                    MergeItem(*item);
                    container_->DelNext(kept);
                } else {
                    kept = item;
                }
                item = next;
            }
            ExpandBound(d);
            if (!joined.empty()) Merge(joined);
            joined = bound_;
        }
    }
    if (bound_.empty()) return 0;
    *out = SasBoundToPoly(bound_);
    // The items go but the bound stays; the return for an empty bound leaves the container as it
    // is.
    container_->DeleteAll();
    return 1;
}
