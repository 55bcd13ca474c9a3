// The Y line and the slider that replays a scan's events over it.
#include <algorithm>

#include "geodra/sas/sas_scan.h"

XItem::XItem(const void* n, int kind, int offset) : node(n)
{
    // Bit 31 keeps its value, the kind takes bits 29 and 30, and the low 16 bits of the offset
    // fill the bottom; bits 16 to 28 become 0.
    word = (word & 0x80000000u) | (uint32_t(kind & 3) << 29) | (uint32_t(offset) & 0xFFFFu);
    ord = 0;
}

// What node points at depends on the kind: a swap carries the crossing point itself, an insert or
// delete carries its piece. The kind must therefore be right before this is called. A null node
// gives a default point.
SYS_Point XItem::GetPnt() const
{
    if (!node) return SYS_Point();
    if (GetType() == kSwap) return *static_cast<const SYS_Point*>(node);
    const GeomSeg* s = static_cast<const GeomSeg*>(node);
    return GetType() == kInsert ? s->GetStartPoint() : s->GetEndPoint();
}

int V_Line::Init(int depth)
{
    if (depth < 1 || depth + 1 > kMaxItems) return 0;
    // One slot more than depth, because slot 0 is the base below every piece. A line that is
    // already large enough keeps its slots; otherwise it gets 50 spare, so depth 10 gives 60
    // slots, capped at kMaxItems.
    if (int(items_.size()) < depth + 1) {
        int capacity = std::min(depth + 50, kMaxItems);
        items_.assign(size_t(capacity), SAS_YItem());
        index_.assign(size_t(capacity), 0);
    }
    for (SAS_YItem& it : items_) it = SAS_YItem();
    count_ = 1;
    freeHead_ = 0;
    indexValid_ = true;
    index_[0] = 0;
    return 1;
}

void V_Line::Free()
{
    items_.clear();
    index_.clear();
    freeHead_ = 0;
    count_ = 0;
    indexValid_ = true;
}

// Empties the line but keeps its slots, with whatever they last held. The position index counts as
// valid at once: just position 0 is left, and that stays slot 0.
void V_Line::DeleteAll()
{
    freeHead_ = 0;
    indexValid_ = true;
    count_ = 1;
    if (!items_.empty()) items_[0].next = items_[0].prev = 0;
}

// Follows the next links from the base and returns 1 if they come back to 0 after exactly count_ -
// 1 items, each with a matching prev. With the base and two pieces (count_ 3) the return to 0 must
// come at step 2. The step limit also ends the walk when the links form a loop.
int V_Line::CheckLP() const
{
    if (items_.empty()) return 0;
    int at = 0;
    for (int step = 0; step < count_; ++step) {
        int up = items_[size_t(at)].next;
        if (up < 0 || up >= int(items_.size())) return 0;
        if (up == 0) return step == count_ - 1 ? 1 : 0;
        if (items_[size_t(up)].prev != at) return 0;
        at = up;
    }
    return items_[size_t(at)].next == 0 ? 1 : 0;
}

// Derives the position index from the next links. It suits the list replay, which changes links
// and leaves the index stale; the indexed replay edits the index directly and does not touch the
// links.
void V_Line::Rebuild()
{
    int at = 0;
    index_[0] = 0;
    for (int p = 1; p < count_; ++p) {
        at = items_[size_t(at)].next;
        index_[size_t(p)] = uint16_t(at);
    }
    indexValid_ = true;
}

SAS_YItem* V_Line::GetItem(int position)
{
    if (!indexValid_) Rebuild();
    if (position < 0 || position >= count_) return nullptr;
    return &items_[index_[size_t(position)]];
}

SAS_YItem* V_Line::CreateItem(int position)
{
    if (position < 1 || position > count_ || count_ >= int(items_.size())) return nullptr;
    int idx;
    // The slot freed last is reused first, and 0 means no free slot, since the base is never
    // freed. With the free list empty, slots 0 to count_ - 1 are all taken, so count_ is the next
    // unused one.
    if (freeHead_ != 0) {
        idx = freeHead_;
        freeHead_ = items_[size_t(idx)].freeLink;
    } else {
        idx = count_;
    }
    // Items at position and above move up by one. The ranges overlap, so the copy has to run from
    // the back.
    std::copy_backward(index_.begin() + position, index_.begin() + count_, index_.begin() + count_ + 1);
    index_[size_t(position)] = uint16_t(idx);
    ++count_;
    items_[size_t(idx)].freeLink = 0;
    return &items_[size_t(idx)];
}

int V_Line::Delete(int position)
{
    if (!indexValid_) Rebuild();
    if (position < 1 || position >= count_) return 0;
    int idx = index_[size_t(position)];
    items_[size_t(idx)].freeLink = uint16_t(freeHead_);
    items_[size_t(idx)].xItem = nullptr;
    freeHead_ = idx;
    std::copy(index_.begin() + position + 1, index_.begin() + count_, index_.begin() + position);
    --count_;
    return position;
}

int V_Line::Swap(int position)
{
    if (position < 1 || position + 1 >= count_) return 0;
    std::swap(index_[size_t(position)], index_[size_t(position) + 1]);
    return position;
}

// A link of 0 leads to the base, so it marks the top here, and in GetPrev it marks the lowest
// piece; the base itself is never handed out.
SAS_YItem* V_Line::GetNext(SAS_YItem* item)
{
    if (!item || item->next == 0) return nullptr;
    return &items_[item->next];
}

SAS_YItem* V_Line::GetPrev(SAS_YItem* item)
{
    if (!item || item->prev == 0) return nullptr;
    return &items_[item->prev];
}

// Turns below, lo, hi into below, hi, lo. The link out of hi must be read before it is
// overwritten, or the items above the pair would be lost. The prev links are left to the caller.
void V_Line::ExchangeAbove(int below)
{
    SAS_YItem& d = items_[size_t(below)];
    uint16_t lo = d.next;
    uint16_t hi = items_[lo].next;
    d.next = hi;
    items_[lo].next = items_[hi].next;
    items_[hi].next = lo;
}

void V_Line::MakePrevList()
{
    if (count_ < 2) return;
    int at = 0;
    for (int step = 0; step < count_; ++step) {
        int up = items_[size_t(at)].next;
        if (up == 0) break;
        items_[size_t(up)].prev = uint16_t(at);
        at = up;
    }
}

int SAS_YSlider::Init(const SAS_Scan* scan)
{
    Clear();
    scan_ = scan;
    if (!scan_ || !line_.Init(std::max(2, int(scan_->Depth()) + 1))) {
        scan_ = nullptr;
        return 0;
    }
    nEvents_ = int(scan_->Items().size());
    GetFirst();
    return 1;
}

void SAS_YSlider::Clear()
{
    line_.DeleteAll();
    pos_ = -1;
    nEvents_ = 0;
    scan_ = nullptr;
}

int SAS_YSlider::GetFirst()
{
    line_.DeleteAll();
    pos_ = 0;
    return line_.Count();
}

// The line is simply emptied, not replayed: after the last event each inserted piece has been
// deleted again. Stepping back from here brings the pieces in by undoing their deletes.
int SAS_YSlider::GetLast()
{
    GetFirst();
    pos_ = nEvents_;
    return line_.Count();
}

void SAS_YSlider::Apply(const XItem& e)
{
    switch (e.GetType()) {
    case XItem::kInsert:
        if (SAS_YItem* it = line_.CreateItem(e.ord)) it->xItem = &e;
        break;
    case XItem::kDelete:
        line_.Delete(e.ord);
        break;
    default:
        line_.Swap(e.ord);
        break;
    }
}

void SAS_YSlider::Undo(const XItem& e)
{
    switch (e.GetType()) {
    case XItem::kInsert:
        line_.Delete(e.ord);
        break;
    case XItem::kDelete:
        // The slot now refers to the delete event instead of the insert.
        if (SAS_YItem* it = line_.CreateItem(e.ord)) it->xItem = &e;
        break;
    default:
        line_.Swap(e.ord);
        break;
    }
}

// pos_ is the index of the next event to apply, so the line reflects events 0 to pos_ - 1. Returns
// the position the event acted on, 0 at the end.
int SAS_YSlider::GetNext()
{
    if (!scan_ || pos_ >= nEvents_) return 0;
    const XItem& e = scan_->Items()[size_t(pos_)];
    Apply(e);
    ++pos_;
    return e.ord;
}

int SAS_YSlider::StepBack(void (SAS_YSlider::*undo)(const XItem&))
{
    if (!scan_ || pos_ <= 0) return 0;
    --pos_;
    const XItem& e = scan_->Items()[size_t(pos_)];
    (this->*undo)(e);
    return e.ord;
}

int SAS_YSlider::GetPrev() { return StepBack(&SAS_YSlider::Undo); }

int SAS_YSlider::GoId(int i)
{
    if (!scan_) return 0;
    i = std::clamp(i, 0, nEvents_);
    // Each step moves the event index by one towards i: at most nEvents steps.
    while (pos_ < i) GetNext();
    while (pos_ > i) GetPrev();
    return 1;
}

// Replays all events once by position and notes in each the slot of its piece (yInd) and of the
// item just below (yDwn). The list replay can then relink these slots directly, without looking up
// positions. A piece at position 1 gets the base, slot 0, as yDwn.
int SAS_YSlider::MakeListData()
{
    if (!scan_) return 0;
    GetFirst();
    // The items of the scan are written through a const view: the list data belongs to the events.
    auto& items = const_cast<std::vector<XItem>&>(scan_->Items());
    for (XItem& e : items) {
        int p = e.ord;
        if (e.GetType() == XItem::kInsert) {
            SAS_YItem* it = line_.CreateItem(p);
            if (!it) return 0;
            it->xItem = &e;
            e.yInd = uint16_t(line_.IndexOf(it));
            e.yDwn = uint16_t(line_.IndexOf(line_.GetItem(p - 1)));
        } else {
            // Both slots are read before the event is applied; afterwards position p would hold a
            // different item.
            SAS_YItem* it = line_.GetItem(p);
            SAS_YItem* below = line_.GetItem(p - 1);
            if (!it || !below) return 0;
            e.yInd = uint16_t(line_.IndexOf(it));
            e.yDwn = uint16_t(line_.IndexOf(below));
            if (e.GetType() == XItem::kDelete)
                line_.Delete(p);
            else
                line_.Swap(p);
        }
        ++pos_;
    }
    const_cast<SAS_Scan*>(scan_)->listData_ = true;
    GetFirstL();
    return 1;
}

int SAS_YSlider::GetFirstL()
{
    line_.DeleteAll();
    pos_ = 0;
    return nEvents_;
}

// Links yInd in just above yDwn. The new item must take over the link of yDwn before that link is
// redirected. It also undoes DeleteL, because the event names the same two slots in both
// directions.
void SAS_YSlider::InsertL(const XItem& e)
{
    SAS_YItem* ind = line_.YItem(e.yInd);
    SAS_YItem* dwn = line_.YItem(e.yDwn);
    ind->xItem = &e;
    ind->next = dwn->next;
    dwn->next = e.yInd;
    line_.AddCount(1);
}

void SAS_YSlider::DeleteL(const XItem& e)
{
    line_.YItem(e.yDwn)->next = line_.YItem(e.yInd)->next;
    line_.AddCount(-1);
}

// Its own inverse: yDwn lies below the pair in either order, so a second call restores the first.
void SAS_YSlider::SwapL(const XItem& e) { line_.ExchangeAbove(e.yDwn); }

void SAS_YSlider::InsertLP(const XItem& e)
{
    InsertL(e);
    SAS_YItem* ind = line_.YItem(e.yInd);
    ind->prev = e.yDwn;
    // A next of 0 means the piece is on top; the base gets no prev link.
    if (ind->next) line_.YItem(ind->next)->prev = e.yInd;
}

void SAS_YSlider::DeleteLP(const XItem& e)
{
    DeleteL(e);
    if (const uint16_t above = line_.YItem(e.yDwn)->next) line_.YItem(above)->prev = e.yDwn;
}

void SAS_YSlider::SwapLP(const XItem& e)
{
    // d, a, b becomes d, b, a: the down links of a, b and the item above them follow.
    const uint16_t d = e.yDwn, a = line_.YItem(d)->next, b = line_.YItem(a)->next;
    // After this a is the upper of the pair, so its next is the item above both. With d 0, a 3, b
    // 5 and 7 above, the chain 0, 3, 5, 7 becomes 0, 5, 3, 7, and the prev links of 7, 3 and 5
    // become 3, 5 and 0.
    SwapL(e);
    if (const uint16_t above = line_.YItem(a)->next) line_.YItem(above)->prev = a;
    line_.YItem(a)->prev = b;
    line_.YItem(b)->prev = d;
}

void SAS_YSlider::ApplyL(const XItem& e)
{
    switch (e.GetType()) {
    case XItem::kInsert: InsertL(e); break;
    case XItem::kDelete: DeleteL(e); break;
    default: SwapL(e); break;
    }
    // The index is rebuilt at the next GetItem, so a long run of steps costs one rebuild, not one
    // per step.
    line_.InvalidatePositions();
}

void SAS_YSlider::UndoL(const XItem& e)
{
    // Undone, an insert comes out, a delete goes back in and a swap is the same exchange again.
    switch (e.GetType()) {
    case XItem::kInsert: DeleteL(e); break;
    case XItem::kDelete: InsertL(e); break;
    default: SwapL(e); break;
    }
    line_.InvalidatePositions();
}

// Keeps the prev links as well, provided they were right before the step. GetNextL and GetPrevL do
// not maintain them, so after those MakePrevList has to run first.
int SAS_YSlider::GetNextLP()
{
    if (!scan_ || !scan_->listData_ || pos_ >= nEvents_) return 0;
    const XItem& e = scan_->Items()[size_t(pos_)];
    switch (e.GetType()) {
    case XItem::kInsert: InsertLP(e); break;
    case XItem::kDelete: DeleteLP(e); break;
    default: SwapLP(e); break;
    }
    line_.InvalidatePositions();
    ++pos_;
    return 1;
}

int SAS_YSlider::GetPrevLP()
{
    if (!scan_ || !scan_->listData_ || pos_ <= 0) return 0;
    const XItem& e = scan_->Items()[size_t(--pos_)];
    switch (e.GetType()) {
    case XItem::kInsert: DeleteLP(e); break;
    case XItem::kDelete: InsertLP(e); break;
    default: SwapLP(e); break;
    }
    line_.InvalidatePositions();
    return 1;
}

int SAS_YSlider::MakeVector()
{
    // Called for its side effect: it rebuilds a stale position index.
    line_.GetItem(0);
    return line_.Count();
}

// Returns the number of pieces below the point, or the negative code of GoL with both results
// null. At 0 there is no lower neighbour; above the top piece, a + 1 is past the line and up stays
// null.
int SAS_YSlider::GoDnUp(const SYS_Point& point, const XItem** dn, const XItem** up)
{
    if (dn) *dn = nullptr;
    if (up) *up = nullptr;
    const int a = GoL(point);
    if (a < 0) return a;
    const SAS_YItem* below = a > 0 ? line_.GetItem(a) : nullptr;
    const SAS_YItem* above = line_.GetItem(a + 1);
    if (dn && below) *dn = below->xItem;
    if (up && above) *up = above->xItem;
    return a;
}

int SAS_YSlider::GetNextL()
{
    if (!scan_ || !scan_->listData_ || pos_ >= nEvents_) return 0;
    ApplyL(scan_->Items()[size_t(pos_)]);
    ++pos_;
    return 1;
}

int SAS_YSlider::GetPrevL() { return scan_ && scan_->listData_ ? StepBack(&SAS_YSlider::UndoL) : 0; }

int SAS_YSlider::GoIdL(int i)
{
    if (!scan_ || !scan_->listData_) return 0;
    // At either end the line is empty, so it is reset without replay; 0 tells the caller that
    // there is nothing on it.
    if (i <= 0) {
        GetFirstL();
        return 0;
    }
    if (i >= nEvents_) {
        GetFirstL();
        pos_ = nEvents_;
        return 0;
    }
    ChooseStart(i);
    while (pos_ < i) GetNextL();
    while (pos_ > i) GetPrevL();
    return 1;
}

// Moves the line to the point's X, then ranks the point on it. Returns -1 when the line would
// stand before the first event and -2 when it would stand after the last.
int SAS_YSlider::GoL(const SYS_Point& point)
{
    if (!scan_ || !scan_->listData_) return -1;
    int i = scan_->Xind(point.x, 0, nEvents_ - 1);
    GoIdL(i);
    if (i <= 0) return -1;
    if (i >= nEvents_) return -2;
    return GetPntOrd(point);
}

// Returns how many pieces the point lies above, from 0 to the number on the line. With four pieces
// and the point above two: mid 2 gives lo 3, mid 3 gives hi 2, result 2. A comparison of 0 or less
// counts the piece as not below the point.
int SAS_YSlider::GetPntOrd(const SYS_Point& point)
{
    // Binary search: pieces the point lies above come first on the line.
    int lo = 1, hi = line_.Count() - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        const GeomSeg* s = GetSegAt(mid);
        if (s && PointVsSeg(point, *s) > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return lo - 1;
}

// Null for the base at position 0, which has no piece, and for positions off the line.
const GeomSeg* SAS_YSlider::GetSegAt(int position)
{
    SAS_YItem* it = line_.GetItem(position);
    if (!it || position < 1 || !it->xItem) return nullptr;
    return it->xItem->GetSeg();
}
