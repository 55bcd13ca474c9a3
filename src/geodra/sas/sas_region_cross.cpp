// Regions: the crossing query over a scan, the result lists and the region over several scans.
#include <algorithm>
#include <cmath>

#include "geodra/sas/sas_bounds_env.h"
#include "geodra/sas/sas_region.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

// A piece in the form the SGU distance calls take. PieceDist2 tests r against 0 to choose the
// call, so r must stay 0 for every straight piece.
struct Curve {
    SYS_Point s, e, o;
    int32_t r = 0; // 0 straight; else signed radius, counter-clockwise from s to e when positive
};

// The centre (u, v) and the signed radius w are rounded to whole units. The sign of w survives in
// r, and with it the half of the circle the piece lies on.
Curve AsCurve(const GeomSeg& g)
{
    Curve c{g.GetStartPoint(), g.GetEndPoint(), {}, 0};
    if (g.kind == GeomSeg::kArc) {
        c.o = SYS_Point(int32_t(SasRound(g.u)), int32_t(SasRound(g.v)));
        // Left to right below the centre runs counter-clockwise.
        c.r = int32_t(SasRound(g.w));
    }
    return c;
}

// The squared distance of two pieces, with the point of b nearest to a.
double PieceDist2(const GeomSeg& a, const GeomSeg& b, SYS_Point* near)
{
    const Curve p = AsCurve(a), q = AsCurve(b);
    double d2 = 0;
    SYS_Point np;
    if (!p.r && !q.r)
        SGU::SQGetDistL_L(p.s, p.e, q.s, q.e, &d2, &np, near);
    else if (!p.r)
        SGU::SQGetDistL_A(p.s, p.e, q.s, q.e, q.o, q.r, &d2, &np, near);
    else if (!q.r)
        SGU::SQGetDistL_A(q.s, q.e, p.s, p.e, p.o, p.r, &d2, near, &np);
    else
        SGU::SQGetDistA_A(p.s, p.e, p.o, p.r, q.s, q.e, q.o, q.r, &d2, &np, near);
    return d2;
}

// The Y of the chain's first non-vertical segment over x; 0 when none covers it.
int ChainY(const Bnd_Seg* chain, double x, double* y)
{
    for (; chain; chain = chain->next) {
        if (chain->kind == GeomSeg::kVertical || chain->kind < 0) continue;
        // Both ends count, so at a corner shared by two segments the earlier one gives the Y. When
        // nothing covers x, y is left unset and the caller must test the result first.
        if (chain->x1 <= x && x <= chain->x2) {
            *y = chain->YAt(x);
            return 1;
        }
    }
    return 0;
}

} // namespace

SAS_Reg::SAS_Reg() { Clear(); }

SAS_Reg::~SAS_Reg()
{
    DelOut();
    DelChains();
}

// This version answers no for every geometry, so with it WriteNea drops nothing and Visible looks
// through nothing.
int SAS_Reg::IsTransparent(const SAS_Scan*, int32_t) const { return 0; }

// Resets the state of a query only: the chains, result lists and marks stay. The full mask lets
// through any geometry with a mask bit until Recompute narrows it, and equal event indexes give
// GetVisible an empty event range.
void SAS_Reg::Clear()
{
    mask_ = 0xFFFFFFFFu;
    slider_ = nullptr;
    eventIndex_ = lastEvent_ = 0;
    crossPoint_ = SYS_Point();
}

// Both masks are in the cells of bits_, so bits_ must already be the current scan's; SetSld copies
// it first.
void SAS_Reg::Recompute()
{
    mask_ = bits_.DefMask(ll_.y, ur_.y);
    visMask_ = bits_.DefMask(visYMin_, visYMax_);
}

void SAS_Reg::SetVisYMin(int32_t y) { SetVisYMinMax(y, visYMax_); }
void SAS_Reg::SetVisYMax(int32_t y) { SetVisYMinMax(visYMin_, y); }

void SAS_Reg::SetVisYMinMax(int32_t ymin, int32_t ymax)
{
    visYMin_ = ymin;
    visYMax_ = ymax;
    visMask_ = bits_.DefMask(visYMin_, visYMax_);
}

void SAS_Reg::SetSld(SAS_YSlider* slider)
{
    if (!slider) return;
    // Clear nulls slider_, so it must run before the assignment. It leaves the chains alone, which
    // lets MultiRegion::Cross carry one band from scan to scan.
    Clear();
    slider_ = slider;
    const SAS_Scan* scan = slider->GetScan();
    if (!scan) return;
    bits_ = scan->Bits();
    // With no chain set the region takes the scan's box. The right edge is drawn in by
    // kSasRegTolerance because the queries add it back: a box ending at 1000 is searched to 1000
    // again, plus the meeting margin.
    if (!dn_ && !up_) {
        ll_ = SYS_Point(scan->Box().x0, scan->Box().y0);
        ur_ = SYS_Point(scan->Box().x1 - kSasRegTolerance, scan->Box().y1);
    }
    Recompute();
}

// Makes the scan's row on first use, one word per geometry, and keeps the marks already there. A
// second call for the same scan finds the row long enough, so the reference Consider holds stays
// valid while WriteNode calls this again.
std::vector<uint32_t>& SAS_Reg::MarkRow(const SAS_Scan* scan)
{
    std::vector<uint32_t>& row = marks_[scan];
    if (row.size() < scan->Geoms().size()) row.resize(scan->Geoms().size(), 0);
    return row;
}

// Looks the row up with find, so asking never creates one; an unknown scan or index reads as no
// marks.
uint32_t SAS_Reg::Marks(const SAS_Scan* scan, int32_t geom) const
{
    auto it = marks_.find(scan);
    if (it == marks_.end() || geom < 0 || size_t(geom) >= it->second.size()) return 0;
    return it->second[size_t(geom)];
}

// Changes the kHidden bit alone. Consider passes over a geometry that carries it, in both queries.
void SAS_Reg::SetHidden(const SAS_Scan* scan, int32_t geom, bool hidden)
{
    if (!scan || geom < 0 || size_t(geom) >= scan->Geoms().size()) return;
    uint32_t& m = MarkRow(scan)[size_t(geom)];
    m = hidden ? (m | kHidden) : (m & ~uint32_t(kHidden));
}

int SAS_Reg::MeetsChain(const Bnd_Seg* chain, const GeomSeg& piece, SYS_Point* at) const
{
    for (; chain; chain = chain->next) {
        if (chain->x2 < piece.x1 - kSasRegMeet) continue;
        // The break needs the chain in order of x1. The test before it can only skip, since later
        // segments may still reach the piece.
        if (chain->x1 > piece.x2 + kSasRegMeet) break;
        if (chain->high + kSasRegMeet < piece.low || piece.high + kSasRegMeet < chain->low) continue;
        // The point returned lies on the chain, not on the piece. The comparison is on squares and
        // includes the limit: with a margin of 2, a gap of exactly 2 gives 4 <= 4 and meets.
        // Callers read the point only after a 1.
        if (PieceDist2(piece, *chain, at) <= double(kSasRegMeet) * kSasRegMeet) return 1;
    }
    return 0;
}

// Valid only after the chain tests in Meets have failed, since one sample point then decides for
// the whole piece.
int SAS_Reg::Inside(const GeomSeg& piece, SYS_Point* at) const
{
    // No chain comes near the piece: over the band's X span it lies wholly in or out.
    const double a = std::max<double>(piece.x1, ll_.x), b = std::min<double>(piece.x2, ur_.x + kSasRegTolerance);
    if (a > b) return 0;
    // The middle of the shared X span is the sample: for a band over 0 to 100 and a piece over 40
    // to 300 the span is 40 to 100 and x is 70.
    const double x = (a + b) / 2.0;
    const double y = piece.kind == GeomSeg::kVertical ? (double(piece.y1) + piece.y2) / 2.0 : piece.YAt(x);
    double lo, hi;
    if (!ChainY(dn_, x, &lo) || !ChainY(up_, x, &hi) || y < lo || y > hi) return 0;
    *at = SYS_Point(int32_t(SasRound(x)), int32_t(SasRound(y)));
    return 1;
}

int SAS_Reg::Meets(const GeomSeg& piece, SYS_Point* at) const
{
    if (piece.x2 < ll_.x - kSasRegMeet || piece.x1 > ur_.x + kSasRegTolerance + kSasRegMeet) return 0;
    if (MeetsChain(dn_, piece, at) || MeetsChain(up_, piece, at)) return 1;
    // A single chain encloses nothing, so without an upper one only nearness to the lower chain
    // counts.
    if (!up_) return 0;
    // A closing segment that is not vertical belongs to neither chain.
    if (rightLink_ && !rightWall_ && MeetsChain(rightLink_, piece, at)) return 1;
    return Inside(piece, at);
}

int SAS_Reg::MeetsPiece(const SAS_Scan& scan, const GeomSeg& piece, SYS_Point* at) const
{
    if (scan.LoadMode() != 1) return Meets(piece, at);
    // A simple scan's piece stands for its whole geometry.
    std::vector<GeomSeg> pieces;
    SasCutPieces(scan.Geoms()[size_t(piece.geom)], piece.geom, pieces);
    for (const GeomSeg& p : pieces)
        if (Meets(p, at)) return 1;
    return 0;
}

void SAS_Reg::Consider(const GeomSeg& piece, bool onLine)
{
    const SAS_Scan* scan = slider_->GetScan();
    std::vector<uint32_t>& row = MarkRow(scan);
    const int32_t g = piece.geom;
    // Once a geometry is marked as crossing, its remaining pieces are skipped, so Cross counts and
    // lists it once however many pieces meet the band.
    if (g < 0 || size_t(g) >= row.size() || (row[size_t(g)] & (kHidden | kCrosses))) return;
    // A cheap test on Y cells; a geometry sharing no cell with the band never reaches the distance
    // calls.
    if (!(scan->GeomMask(g) & workMask_)) return;
    SYS_Point at;
    int meets = MeetsPiece(*scan, piece, &at);
    if (mode_ == 1) {
        // The near query lists what meets the band and marks nothing else.
        if (meets) {
            crossPoint_ = at;
            WriteNea(scan, g);
        }
        return;
    }
    const SasGeom& geom = scan->Geoms()[size_t(g)];
    const bool closed = geom.kind == SasGeom::kCircle ||
                        (geom.corners.size() > 2 && geom.corners.front().p == geom.corners.back().p);
    const SYS_Point start = dn_->GetStartPoint();
    // A band wholly inside a closed polygon or circle may touch none of its pieces. One point of
    // the band then decides, and only for pieces on the sweep line at the band's left end.
    if (!meets && onLine && index_ && closed && SGU::PtInPoly(geom, start)) {
        meets = 1;
        at = start;
    }
    if (meets) {
        crossPoint_ = at;
        WriteNode(scan, g);
        return;
    }
    double lo;
    // The piece may not reach the band's start, so the nearest X it covers is used: start 100
    // against a piece over 140 to 200 compares at 140. If the chain has no Y there, the piece
    // counts as above.
    const double x = std::clamp<double>(start.x, piece.x1, piece.x2);
    const bool below = ChainY(dn_, x, &lo) && piece.YAt(x) < lo;
    uint32_t& m = row[size_t(g)];
    // The two side marks exclude each other, and the last piece examined decides for its geometry.
    m = (m & ~uint32_t(kBelow | kAbove)) | (below ? kBelow : kAbove);
}

int SAS_Reg::Cross() { return Walk(0); }

int SAS_Reg::NeaCross() { return Walk(1); }

// Runs either query over the slider's scan and returns how many hits it wrote, not the length of a
// list. It also leaves the event range that GetVisible needs.
int SAS_Reg::Walk(int mode)
{
    if (!slider_ || !slider_->GetScan() || !slider_->GetScan()->HasListData()) return 0;
    mode_ = mode;
    workMask_ = mask_;
    // The code below reads the band's start from dn_, so a lone upper chain is moved there and
    // stays there after the query.
    if (!dn_ && up_) std::swap(dn_, up_);
    if (!dn_) return 0;
    const SAS_Scan* scan = slider_->GetScan();
    const std::vector<XItem>& items = scan->Items();
    // The band's X span, widened by the crossing tolerance.
    const SYS_Point start = dn_->GetStartPoint();
    const SYS_Point left(start.x - kSasRegMeet, start.y);
    const int32_t right = ur_.x + kSasRegTolerance + kSasRegMeet;
    const int found = slider_->GoL(left);
    // Only -2 ends the query. Any other negative result skips the pieces on the line, but the
    // events are still walked.
    if (found == -2) return 0;
    const int before = written_;
    // The pieces on the sweep line at the span's left end.
    for (int p = 1; found >= 0 && p < slider_->GetYCount(); ++p)
        if (const GeomSeg* piece = slider_->GetSegAt(p)) Consider(*piece, true);
    // Then every piece that enters the span.
    size_t k = size_t(std::max(scan->Xind(left.x, 0, int(items.size()) - 1), 0));
    eventIndex_ = int(k);
    // Relies on the items being sorted by X. Inserts are enough, because deletes and swaps bring
    // in no new piece.
    for (; k < items.size() && items[k].GetX() <= right; ++k)
        if (items[k].GetType() == XItem::kInsert) Consider(*items[k].GetSeg(), false);
    lastEvent_ = int(k);
    return written_ - before;
}

// A meeting overrides a side mark left by an earlier piece of the same geometry.
void SAS_Reg::WriteNode(const SAS_Scan* scan, int32_t geom)
{
    ++written_;
    if (!scan || geom < 0 || size_t(geom) >= scan->Geoms().size()) return;
    uint32_t& m = MarkRow(scan)[size_t(geom)];
    m = (m | kCrosses) & ~uint32_t(kBelow | kAbove);
    // kListed is one bit shared by all the result lists, so a geometry already taken by one is not
    // added to another.
    if (m & kListed) return;
    m |= kListed;
    Append(cross_, scan, geom);
}

// The item copies crossPoint_, so callers set that first. The list links the item but the store
// supplies it and gets it back.
NodeList* SAS_Reg::Append(ResultList& list, const SAS_Scan* scan, int32_t geom, bool front)
{
    NodeList* item = store_->Take();
    item->scan = scan;
    item->geom = geom;
    if (scan && size_t(geom) < scan->geomHeaders.size()) item->node = scan->geomHeaders[size_t(geom)];
    item->point = crossPoint_;
    // Adding at the front reverses the order: 3 and then 5 gives 5, 3. An item put into an empty
    // list is its tail as well.
    if (front) {
        item->next = list.head;
        list.head = item;
        if (!list.tail) list.tail = item;
    } else {
        (list.tail ? list.tail->next : list.head) = item;
        list.tail = item;
    }
    return item;
}

void SAS_Reg::WriteNea(const SAS_Scan* scan, int32_t geom)
{
    ++written_;
    if (!scan || geom < 0 || size_t(geom) >= scan->Geoms().size() || IsTransparent(scan, geom)) return;
    uint32_t& m = MarkRow(scan)[size_t(geom)];
    if (m & kListed) return;
    m |= kListed;
    const uint32_t cells = scan->GeomMask(geom);
    // Calls from Consider always share a cell with the band, so the side mark decides. Otherwise
    // the masks are compared as numbers: against a band of binary 0110, cells 0001 go below and
    // 1000 above.
    const bool below = (cells & workMask_) ? (m & kBelow) != 0 : cells < workMask_;
    Append(below ? nearDn_ : nearUp_, scan, geom);
}

void SAS_Reg::WriteUpNode(const SAS_Scan* scan, int32_t geom) { WriteVisible(scan, geom, true); }

void SAS_Reg::WriteDnNode(const SAS_Scan* scan, int32_t geom) { WriteVisible(scan, geom, false); }

void SAS_Reg::WriteVisible(const SAS_Scan* scan, int32_t geom, bool above)
{
    if (!scan || geom < 0 || size_t(geom) >= scan->Geoms().size() || !(scan->GeomMask(geom) & visMask_)) return;
    uint32_t& m = MarkRow(scan)[size_t(geom)];
    if (m & kListed) return;
    int32_t lo, hi;
    SasGeomYRange(scan->Geoms()[size_t(geom)], &lo, &hi);
    // Touching the limit is not enough: with visYMax_ at 500, a geometry whose lowest Y is 500 is
    // refused and one at 499 is kept. Each side checks only its own limit.
    if (above ? lo >= visYMax_ : hi <= visYMin_) return;
    m |= kListed;
    // The lower list runs downward from the band.
    Append(above ? upper_ : lower_, scan, geom, !above);
}

// Walks the sweep line from p in the direction of step to the first piece that blocks the view.
// Position 0 is the floor and holds no piece, so the walk stops at 1.
const GeomSeg* SAS_Reg::Visible(int p, int step)
{
    const SAS_Scan* scan = slider_->GetScan();
    for (int n = slider_->GetYCount(); p >= 1 && p < n; p += step) {
        const GeomSeg* seg = slider_->GetSegAt(p);
        // A vertical lies on the sweep line at its own X only; geometry met by the band is in it,
        // not in front of what lies behind.
        if (!seg || seg->kind == GeomSeg::kVertical || (Marks(scan, seg->geom) & kCrosses)) continue;
        if (!IsTransparent(scan, seg->geom)) return seg;
    }
    return nullptr;
}

void SAS_Reg::VisibleColumn(int32_t x)
{
    double lo, hi;
    if (!ChainY(dn_, x, &lo) || !ChainY(up_ ? up_ : dn_, x, &hi)) return;
    const int32_t bottom = int32_t(SasRound(lo)), top = int32_t(SasRound(hi));
    // GoL must come first, because Visible and GetPntOrd read the line as it stands at x.
    const int p = slider_->GoL(SYS_Point(x, bottom));
    if (p < 0) return;
    const SAS_Scan* scan = slider_->GetScan();
    crossPoint_ = SYS_Point(x, bottom);
    if (const GeomSeg* below = Visible(p, -1)) WriteDnNode(scan, below->geom);
    crossPoint_ = SYS_Point(x, top);
    if (const GeomSeg* above = Visible(slider_->GetPntOrd(SYS_Point(x, top)) + 1, 1)) WriteUpNode(scan, above->geom);
}

// Run it after a walk on the same slider, which sets the event range; after Clear alone only the
// chains give columns. The result counts both visibility lists whole, with items from earlier
// calls.
int SAS_Reg::GetVisible()
{
    if (!slider_ || !slider_->GetScan() || !dn_ || !slider_->GetScan()->HasListData()) return 0;
    const std::vector<XItem>& items = slider_->GetScan()->Items();
    if (eventIndex_ < 0 || size_t(lastEvent_) > items.size() || eventIndex_ > lastEvent_) return 0;
    // The columns: the band's ends, its corners and the events it passed, and one column
    // between each two of them.
    const int32_t left = dn_->x1, right = ur_.x + kSasRegTolerance;
    std::vector<int32_t> xs{left, right};
    for (int k = eventIndex_; k < lastEvent_; ++k) xs.push_back(items[size_t(k)].GetX());
    for (const Bnd_Seg* chain : {static_cast<const Bnd_Seg*>(dn_), static_cast<const Bnd_Seg*>(up_)})
        for (; chain; chain = chain->next) xs.insert(xs.end(), {chain->x1, chain->x2});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    for (size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] < left || xs[i] > right) continue;
        VisibleColumn(xs[i]);
        // A middle column sees what lies between two corners or events: 10 and 20 give 10, 15 and
        // 20. Between 10 and 11 there is no whole X, so none is added.
        if (i + 1 < xs.size() && xs[i + 1] - xs[i] > 1) VisibleColumn(xs[i] + (xs[i + 1] - xs[i]) / 2);
    }
    int n = 0;
    for (const NodeList* l : {upper_.head, lower_.head})
        for (; l; l = l->next) ++n;
    return n;
}

// Clears the query marks through the lists and leaves the lists intact. It must therefore run
// before DelOut, which forgets which geometries were listed.
void SAS_Reg::CloseOut()
{
    // Every list's geometry: what the visibility lists took is marked as well.
    for (const ResultList* list : {&cross_, &upper_, &lower_, &nearUp_, &nearDn_}) {
        for (NodeList* n = list->head; n; n = n->next) {
            auto it = marks_.find(n->scan);
            if (it != marks_.end() && n->geom >= 0 && size_t(n->geom) < it->second.size())
                it->second[size_t(n->geom)] &= ~uint32_t(kQueryMarks);
        }
    }
}

void SAS_Reg::DelOut()
{
    for (ResultList* list : {&cross_, &upper_, &lower_, &nearUp_, &nearDn_}) {
        store_->Give(list->head);
        *list = ResultList();
    }
}

// The next pointer is cut because Give takes a whole chain, as DelOut uses it. No list is updated
// here, so the caller unlinks the item first.
void SAS_Reg::DelListItem(NodeList* item)
{
    if (!item) return;
    item->next = nullptr;
    store_->Give(item);
}

void SAS_Reg::DelChn(NodeList* chain) { store_->Give(chain); }

// region_ borrows store_ and gives its items back on destruction, so store_ must outlive it.
MultiRegion::MultiRegion() { region_.SetStore(&store_); }

int MultiRegion::SetDn(const SasGeom* geom)
{
    if (!geom) return 0;
    region_.SetDn(*geom);
    return 1;
}

int MultiRegion::SetUp(const SasGeom* geom)
{
    if (!geom) return 0;
    region_.SetUp(*geom);
    return 1;
}

// Null means either the end of the list or an item without a header; GetFirstItem tells the two
// apart.
DBD_GeomHdr* MultiRegion::GetFirst()
{
    const NodeList* item = GetFirstItem();
    return item ? item->node : nullptr;
}

DBD_GeomHdr* MultiRegion::GetNext()
{
    const NodeList* item = GetNextItem();
    return item ? item->node : nullptr;
}

// Takes one slider per scan and returns the new count, or 0 for a null or repeated one. Only the
// pointer is kept, so the slider must outlive its use here.
int MultiRegion::AddSlider(SAS_YSlider* slider)
{
    if (!slider || !slider->GetScan()) return 0;
    for (SAS_YSlider* s : sliders_)
        if (s->GetScan() == slider->GetScan()) return 0;
    sliders_.push_back(slider);
    return int(sliders_.size());
}

int MultiRegion::AddScan(const SAS_Scan* scan)
{
    if (!scan) return 0;
    for (SAS_YSlider* s : sliders_)
        if (s->GetScan() == scan) return 0;
    // sliders_ will point at this element, so own_ must not move its elements as it grows. A
    // slider that fails to initialise is removed before anything points to it.
    SAS_YSlider& own = own_.emplace_back();
    if (!own.Init(scan)) {
        own_.pop_back();
        return 0;
    }
    return AddSlider(&own);
}

void MultiRegion::DelRegion() { region_.DelChains(); }

int MultiRegion::SetBoxRegion(const SYS_Point& lowerLeft, const SYS_Point& upperRight, int32_t r)
{
    region_.DelChains();
    region_.Pool().DelAll();
    BoxToReg(lowerLeft, upperRight, r, region_);
    return 1;
}

int MultiRegion::SetCircleRegion(const SYS_Point& centre, int32_t r)
{
    region_.Initiate(centre, r);
    return 1;
}

int MultiRegion::SetMonoRegion(const SasGeom* geom, int32_t r, int twoSided)
{
    // A circle is valid without corners; every other kind needs at least one.
    if (!geom || (geom->kind != SasGeom::kCircle && geom->corners.empty())) return 0;
    return region_.Initiate(*geom, r, twoSided);
}

// Hits from all scans gather in one list, since SetSld does not empty it. The marks are cleared
// after the last scan, and the count includes items left from earlier calls.
int MultiRegion::Cross()
{
    for (SAS_YSlider* s : sliders_) {
        region_.SetIndex(0);
        region_.SetSld(s);
        region_.Cross();
    }
    region_.CloseOut();
    int n = 0;
    for (NodeList* i = region_.CrossList(); i; i = i->next) ++n;
    return n;
}

NodeList* MultiRegion::GetFirstItem()
{
    cursor_ = region_.CrossList();
    return cursor_;
}

// Past the end the cursor stays null, so further calls keep returning null.
NodeList* MultiRegion::GetNextItem()
{
    if (cursor_) cursor_ = cursor_->next;
    return cursor_;
}

// A null scan and index -1 mark an item that carries only a header; code that needs the geometry
// checks for this and skips it.
void SAS_Reg::AppendHeader(ResultList& list, DBD_GeomHdr* geometry)
{
    NodeList* item = Append(list, nullptr, -1);
    item->node = geometry;
    item->next = nullptr;
}

void SAS_Reg::WriteUpNea(DBD_GeomHdr* geometry) { AppendHeader(nearUp_, geometry); }

void SAS_Reg::WriteDnNea(DBD_GeomHdr* geometry) { AppendHeader(nearDn_, geometry); }
