// Regions: boundary segments, their pool and chains, and the building of a region's chains.
#include "geodra/sas/sas_region.h"

#include "geodra/sas/sas_bounds_env.h"

#include <algorithm>
#include <cstdlib>

// Clears next along with the coordinates, so a segment is linked after it is set, never before;
// LinkLL and Initiate keep that order.
void Bnd_Seg::Set(int32_t sx, int32_t sy, int32_t ex, int32_t ey)
{
    SetLine(SYS_Point(sx, sy), SYS_Point(ex, ey), 1);
    next = nullptr;
}

// The sign of radius picks the half of the circle: SetCir passes r for the lower half and -r for
// the upper one. Like Set, it drops the link to the next segment.
void Bnd_Seg::SetArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& centre, int32_t radius)
{
    GeomSeg::SetArc(s, e, centre, radius, radius > 0, 1);
    next = nullptr;
}

Bnd_Seg* Bnd_SegArr::NewClearSeg()
{
    Bnd_Seg* s = NewSeg();
    if (s) *s = Bnd_Seg();
    return s;
}

namespace {

// The neighbours of piece k in the cut of one geometry (the ring closes for a closed polygon).
size_t Neighbour(size_t k, int step, size_t count, bool closed, bool* ok)
{
    *ok = true;
    // With ok false the returned index means nothing. In a ring of 4, piece 3 steps forward to 0
    // and piece 0 steps back to 3; in an open line both answer ok false.
    if (step > 0) {
        if (k + 1 < count) return k + 1;
        *ok = closed;
        return 0;
    }
    if (k > 0) return k - 1;
    *ok = closed;
    return count - 1;
}

// The piece that continues piece k to the right (toRight) or to the left; count when none.
size_t RunStep(const std::vector<GeomSeg>& pieces, size_t k, bool toRight, bool closed)
{
    const SYS_Point at = toRight ? pieces[k].GetEndPoint() : pieces[k].GetStartPoint();
    // Pieces run left to right whatever way the outline was drawn, so the continuation to the
    // right may be the next piece or the previous one. Both are tried, and the matching end point
    // decides.
    for (int step : {1, -1}) {
        bool ok;
        size_t m = Neighbour(k, step, pieces.size(), closed, &ok);
        if (!ok || m == k) continue;
        const SYS_Point join = toRight ? pieces[m].GetStartPoint() : pieces[m].GetEndPoint();
        if (join == at && pieces[m].geom == pieces[k].geom) return m;
    }
    return pieces.size();
}

bool IsClosed(const std::vector<GeomSeg>& pieces)
{
    // Four pairs are compared because the shared corner of the first and last piece may be the
    // left or the right end of either.
    return pieces.size() > 1 && (pieces.front().GetStartPoint() == pieces.back().GetEndPoint() ||
                                 pieces.front().GetStartPoint() == pieces.back().GetStartPoint() ||
                                 pieces.front().GetEndPoint() == pieces.back().GetEndPoint() ||
                                 pieces.front().GetEndPoint() == pieces.back().GetStartPoint());
}

} // namespace

// Walks left from piece i to the run's left end, then collects to the right. With pieces 0
// (0,0)-(5,-5), 1 (5,-5)-(9,0) and 2 (0,0)-(9,0) of one geometry, i = 1 steps back to 0 and gives
// {0, 1}, while i = 2 gives {2}. An index out of range gives an empty run.
std::vector<size_t> SasRunOf(const std::vector<GeomSeg>& pieces, size_t i)
{
    std::vector<size_t> run;
    if (i >= pieces.size()) return run;
    const bool closed = IsClosed(pieces);
    size_t first = i;
    // The count bounds both walks, so neither can circle a closed outline endlessly.
    for (size_t n = 0; n < pieces.size(); ++n) {
        size_t m = RunStep(pieces, first, false, closed);
        if (m == pieces.size() || m == i) break;
        first = m;
    }
    for (size_t k = first, n = 0; n < pieces.size(); ++n) {
        run.push_back(k);
        k = RunStep(pieces, k, true, closed);
        if (k == pieces.size() || k == first) break;
    }
    return run;
}

Bnd_Seg* Bnd_SegArr::PolyToBound(const std::vector<GeomSeg>& pieces, size_t i)
{
    Bnd_Seg* head = nullptr;
    Bnd_Seg* tail = nullptr;
    for (size_t k : SasRunOf(pieces, i)) {
        Bnd_Seg* s = NewSeg();
        if (!s) break;
        *s = Bnd_Seg(pieces[k]);
        (tail ? tail->next : head) = s;
        tail = s;
    }
    return head;
}

Bnd_Seg* Bnd_SegArr::PolyToBound(const SasGeom& geom)
{
    std::vector<GeomSeg> pieces;
    SasCutPieces(geom, 0, pieces);
    return PolyToBound(pieces, 0);
}

// Joins the left ends of the two chains. The new segment starts at the end with smaller x (smaller
// y on a tie) and leads into the other chain: starts (0,0) below and (0,10) above give
// (0,0)-(0,10) followed by up, while (3,0) and (0,10) give (0,10)-(3,0) followed by dn. The caller
// must make it the head of that chain. Null when the starts coincide.
Bnd_Seg* Bnd_SegArr::LinkLL(Bnd_Seg* dn, Bnd_Seg* up)
{
    if (!dn || !up) return nullptr;
    const SYS_Point a = dn->GetStartPoint(), b = up->GetStartPoint();
    if (a == b) return nullptr;
    const bool dnFirst = a.x < b.x || (a.x == b.x && a.y < b.y);
    Bnd_Seg* s = NewClearSeg();
    if (!s) return nullptr;
    s->Set(dnFirst ? a : b, dnFirst ? b : a);
    s->next = dnFirst ? up : dn;
    return s;
}

// Joins the right ends, from the lower chain to the upper. Unlike LinkLL's segment it is attached
// to neither chain, so the caller has to keep it and give it back on its own.
Bnd_Seg* Bnd_SegArr::LinkRR(Bnd_Seg* dn, Bnd_Seg* up)
{
    if (!dn || !up) return nullptr;
    const SYS_Point a = Last(dn)->GetEndPoint(), b = Last(up)->GetEndPoint();
    if (a == b) return nullptr;
    Bnd_Seg* s = NewClearSeg();
    if (s) s->Set(a, b);
    return s;
}

Bnd_Seg* Bnd_SegArr::Last(Bnd_Seg* chain)
{
    while (chain && chain->next) chain = chain->next;
    return chain;
}

// A null chain leaves the range inverted, with ymin above ymax.
void Bnd_SegArr::YMinMax(const Bnd_Seg* chain, int32_t& ymin, int32_t& ymax)
{
    ymin = 1'066'800'000;
    ymax = -1'066'800'000;
    for (; chain; chain = chain->next) {
        ymin = std::min(ymin, chain->low);
        ymax = std::max(ymax, chain->high);
    }
}

// Grows the box and never shrinks it, so the caller seeds it with a point of the chain first, as
// UpdBound does.
void Bnd_SegArr::ExpandBox(const Bnd_Seg* chain, SYS_Point& ll, SYS_Point& ur)
{
    for (; chain; chain = chain->next) {
        ll.x = std::min({ll.x, chain->x1, chain->x2});
        ur.x = std::max({ur.x, chain->x1, chain->x2});
        ll.y = std::min(ll.y, chain->low);
        ur.y = std::max(ur.y, chain->high);
    }
}

// Rebuilds each segment through Set or SetArc instead of shifting its fields, so the values
// derived from its points follow. The box of a region that holds the chain is not touched.
void Bnd_SegArr::Move(Bnd_Seg* chain, int32_t dx, int32_t dy)
{
    for (; chain; chain = chain->next) {
        const SYS_Point s(chain->x1 + dx, chain->y1 + dy), e(chain->x2 + dx, chain->y2 + dy);
        // Saved because Set and SetArc clear it; without this the walk would end after one
        // segment.
        Bnd_Seg* next = chain->next;
        if (chain->kind == GeomSeg::kArc) {
            const SYS_Point c(int32_t(SasRound(chain->u)) + dx, int32_t(SasRound(chain->v)) + dy);
            chain->SetArc(s, e, c, int32_t(SasRound(chain->w)));
        } else {
            chain->Set(s, e);
        }
        chain->next = next;
    }
}

NodeList* SasNodeStore::Take()
{
    NodeList* item;
    if (head_) {
        item = head_;
        head_ = head_->next;
        --free_;
    } else {
        // A deque keeps the addresses of its items valid while it grows at the end, so lists
        // already handed out stay intact.
        item = &store_.emplace_back();
    }
    *item = NodeList();
    return item;
}

void SasNodeStore::Give(NodeList* chain)
{
    // The store's size bounds the walk, so a chain that loops still ends. The items must come from
    // this store and be given once, as Taken counts by the free items.
    for (size_t n = store_.size(); chain && n > 0; --n) {
        NodeList* next = chain->next;
        chain->geom = -1;
        chain->next = head_;
        head_ = chain;
        ++free_;
        chain = next;
    }
}

namespace {

// A reach that keeps every point it makes about these coordinates inside the coordinate range.
int32_t Reach(int64_t r, std::initializer_list<int32_t> coords)
{
    // The sign of r is kept and its size limited. If the largest coordinate is kSysNoCoord - 11 in
    // size, room is 10, so 25 becomes 10 and -25 becomes -10. With no room left the reach is 0.
    int64_t room = kSysNoCoord - 1;
    for (int32_t c : coords) room = std::min<int64_t>(room, kSysNoCoord - 1 - std::abs(int64_t(c)));
    return int32_t(std::clamp<int64_t>(r, -std::max<int64_t>(room, 0), std::max<int64_t>(room, 0)));
}

} // namespace

// The corners may come in any order, and r below 0 counts as 0.
void BoxToReg(const SYS_Point& a, const SYS_Point& b, int32_t r, SAS_Reg& region)
{
    region.DelChains();
    r = Reach(r, {a.x, a.y, b.x, b.y});
    Bnd_SegArr& pool = region.Pool();
    const int32_t x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
    const int32_t y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
    auto line = [&](int32_t p, int32_t q, int32_t s, int32_t t) {
        Bnd_Seg* seg = pool.NewClearSeg();
        if (seg) seg->Set(p, q, s, t);
        return seg;
    };
    auto arc = [&](SYS_Point s, SYS_Point e, SYS_Point c, int32_t rad) {
        Bnd_Seg* seg = pool.NewClearSeg();
        if (seg) seg->SetArc(s, e, c, rad);
        return seg;
    };
    // Null, with the segments given back, when any could not be had.
    auto chain = [&pool](std::initializer_list<Bnd_Seg*> segs) -> Bnd_Seg* {
        const bool whole = std::find(segs.begin(), segs.end(), nullptr) == segs.end();
        Bnd_Seg* prev = nullptr;
        for (Bnd_Seg* s : segs) {
            if (!whole) pool.DelSeg(s);
            else if (prev) prev->next = s;
            prev = s;
        }
        return whole ? *segs.begin() : nullptr;
    };
    Bnd_Seg *dn, *up;
    // The right side ends the lower chain and the left side heads the upper one, so both chains
    // share their first and last points and UpdBound adds no closing segment. For the box
    // (0,0)-(10,6), both run from (0,0) to (10,6); with r = 2, from (-2,0) to (12,6).
    if (r <= 0) {
        dn = chain({line(x1, y1, x2, y1), line(x2, y1, x2, y2)});
        up = chain({line(x1, y1, x1, y2), line(x1, y2, x2, y2)});
    } else {
        dn = chain({arc({x1 - r, y1}, {x1, y1 - r}, {x1, y1}, r), line(x1, y1 - r, x2, y1 - r),
                    arc({x2, y1 - r}, {x2 + r, y1}, {x2, y1}, r), line(x2 + r, y1, x2 + r, y2)});
        up = chain({line(x1 - r, y1, x1 - r, y2), arc({x1 - r, y2}, {x1, y2 + r}, {x1, y2}, -r),
                    line(x1, y2 + r, x2, y2 + r), arc({x2, y2 + r}, {x2 + r, y2}, {x2, y2}, -r)});
    }
    region.UpdBound(up, dn);
}

// The walls are not given back by themselves: each is a segment of a chain or the right link, and
// would otherwise be freed twice.
void SAS_Reg::DelChains()
{
    pool_.DelChn(dn_);
    pool_.DelChn(up_);
    pool_.DelSeg(rightLink_);
    dn_ = up_ = leftWall_ = rightWall_ = rightLink_ = nullptr;
}

// Takes the new chains without giving the former ones back, so DelChains comes first, as in
// BoxToReg.
void SAS_Reg::UpdBound(Bnd_Seg* up, Bnd_Seg* dn)
{
    up_ = up;
    dn_ = dn;
    UpdBound();
}

void SAS_Reg::UpdBound()
{
    // The old link joins the former right ends, so it goes before a new one is made.
    pool_.DelSeg(rightLink_);
    leftWall_ = rightWall_ = rightLink_ = nullptr;
    if (dn_) {
        ll_ = ur_ = dn_->GetStartPoint();
        Bnd_SegArr::ExpandBox(dn_, ll_, ur_);
        int32_t right = Bnd_SegArr::Last(dn_)->x2;
        if (up_) {
            Bnd_SegArr::ExpandBox(up_, ll_, ur_);
            right = std::max(right, Bnd_SegArr::Last(up_)->x2);
            if (Bnd_Seg* wall = pool_.LinkLL(dn_, up_)) {
                // It leads into the chain whose start is its end.
                (wall->next == up_ ? up_ : dn_) = wall;
                // A sloped closing segment stays in the chain too, but does not count as a wall.
                if (wall->kind == GeomSeg::kVertical) leftWall_ = wall;
            }
            rightLink_ = pool_.LinkRR(dn_, up_);
            if (rightLink_ && rightLink_->kind == GeomSeg::kVertical) rightWall_ = rightLink_;
        }
        // Replaces the x found by ExpandBox: chains whose farthest right end is at 100 give 96.
        ur_.x = right - kSasRegTolerance;
    }
    Recompute();
}

void SAS_Reg::UpdInfo(Bnd_Seg* up, Bnd_Seg* dn, const SYS_Point& lowerLeft, const SYS_Point& upperRight)
{
    pool_.DelSeg(rightLink_);
    rightLink_ = rightWall_ = leftWall_ = nullptr;
    // After the swap a set upper chain implies a lower one, which the wall test below relies on
    // when it takes the last segment of dn_.
    if (!dn) std::swap(up, dn);
    dn_ = dn;
    up_ = up;
    ll_ = lowerLeft;
    ur_ = upperRight;
    // Walls are only recognised here, not made: the left one must head the upper chain and the
    // right one end the lower chain, the layout BoxToReg builds.
    if (up_ && up_->kind == GeomSeg::kVertical) leftWall_ = up_;
    if (up_) {
        Bnd_Seg* last = Bnd_SegArr::Last(dn_);
        if (last->kind == GeomSeg::kVertical) rightWall_ = last;
    }
    if (slider_ && slider_->GetScan()) bits_ = slider_->GetScan()->Bits();
    Recompute();
}

void SAS_Reg::SetDn(const SasGeom& geom)
{
    pool_.DelChn(dn_);
    dn_ = pool_.PolyToBound(geom);
    if (up_) UpdBound();
}

void SAS_Reg::SetUp(const SasGeom& geom)
{
    pool_.DelChn(up_);
    up_ = pool_.PolyToBound(geom);
    if (dn_) UpdBound();
}

void SAS_Reg::SetCir(const SYS_Point& c, int32_t r)
{
    DelChains();
    r = std::abs(Reach(r, {c.x, c.y}));
    const SYS_Point l(c.x - r, c.y), e(c.x + r, c.y);
    dn_ = pool_.NewClearSeg();
    up_ = pool_.NewClearSeg();
    if (!dn_ || !up_) {
        DelChains();
        return;
    }
    dn_->SetArc(l, e, c, r);
    up_->SetArc(l, e, c, -r);
    // The halves meet at both ends, so the box is set directly, by the same convention as
    // UpdBound. Centre (0,0) with r = 10 gives (-10,-14) and (6,10).
    ll_ = SYS_Point(c.x - r, c.y - r - kSasRegTolerance);
    ur_ = SYS_Point(c.x + r - kSasRegTolerance, c.y + r);
    Recompute();
}

void SAS_Reg::Initiate(const SYS_Point& p, int32_t r)
{
    DelChains();
    DelOut();
    written_ = 0;
    if (r > 0) {
        SetCir(p, r);
        return;
    }
    // For r of 0 or less the size of r is the half length: r = -5 at (20,7) gives the line
    // (15,7)-(25,7).
    r = std::abs(Reach(r, {p.x, p.y}));
    dn_ = pool_.NewClearSeg();
    if (dn_) dn_->Set(p.x - r, p.y, p.x + r, p.y);
    UpdBound();
}

int SAS_Reg::Initiate(const SasGeom& geom, int32_t r, int twoSided)
{
    if (geom.kind == SasGeom::kCircle) {
        // The radius is widened to 64 bits before r is added, so the sum cannot overflow before
        // Reach limits it.
        Initiate(geom.centre, Reach(std::abs(int64_t(geom.radius)) + r, {geom.centre.x, geom.centre.y}));
        return 1;
    }
    if (geom.corners.empty()) return 0;
    if (geom.corners.size() == 1) {
        // The sign selects the shape in the other Initiate: r = 5 makes a circle when two-sided
        // and a line of half length 5 when one-sided.
        Initiate(geom.corners[0].p, twoSided ? std::abs(r) : -std::abs(r));
        return 1;
    }
    // The old chains and lists go before anything is built, so an answer of 0 from here on leaves
    // the region without chains.
    DelChains();
    DelOut();
    written_ = 0;
    if (twoSided) return TwoSided(geom, r);
    dn_ = pool_.PolyToBound(geom);
    if (!dn_) return 0;
    if (r != 0) {
        const SYS_Point s = dn_->GetStartPoint(), e = Bnd_SegArr::Last(dn_)->GetEndPoint();
        r = std::abs(Reach(r, {s.x, s.y, e.x, e.y}));
        // Both extensions are obtained before either is linked, so on failure they can be given
        // back singly and the run with DelChains. A run from (10,5) to (40,8) with r = 6 gains
        // (4,5)-(10,5) and (40,8)-(46,8).
        Bnd_Seg* before = pool_.NewClearSeg();
        Bnd_Seg* after = pool_.NewClearSeg();
        if (!before || !after) {
            pool_.DelSeg(before);
            pool_.DelSeg(after);
            DelChains();
            return 0;
        }
        before->Set(s.x - r, s.y, s.x, s.y);
        before->next = dn_;
        after->Set(e.x, e.y, e.x + r, e.y);
        Bnd_SegArr::Last(dn_)->next = after;
        dn_ = before;
    }
    UpdBound();
    return 1;
}

namespace {

// All or nothing, unlike PolyToBound: when a segment cannot be had, the part already built goes
// back to the pool and null tells TwoSided to give up.
Bnd_Seg* ToChain(Bnd_SegArr& pool, const std::vector<GeomSeg>& pieces)
{
    Bnd_Seg* head = nullptr;
    Bnd_Seg* tail = nullptr;
    for (const GeomSeg& p : pieces) {
        Bnd_Seg* s = pool.NewSeg();
        if (!s) {
            pool.DelChn(head);
            return nullptr;
        }
        *s = Bnd_Seg(p);
        (tail ? tail->next : head) = s;
        tail = s;
    }
    return head;
}

} // namespace

int SAS_Reg::TwoSided(const SasGeom& geom, int32_t r)
{
    // The points within r of the first run: for an X-monotone run its lower and upper bounds are
    // the envelopes of the run moved down and up by r with round ends.
    std::vector<GeomSeg> pieces, run;
    SasCutPieces(geom, 0, pieces);
    for (size_t k : SasRunOf(pieces, 0)) run.push_back(pieces[k]);
    if (run.empty() || r == 0) return 0;
    int32_t lo = kSysNoCoord, hi = -kSysNoCoord;
    for (const GeomSeg& p : run) {
        // A piece's low lies the tolerance beneath its real lowest point, so the tolerance is
        // added back to get the run's true extent.
        lo = std::min(lo, p.low + kSasRegTolerance);
        hi = std::max(hi, p.high);
    }
    r = std::abs(Reach(r, {run.front().x1, run.back().x2, lo, hi}));
    if (r <= 0) return 0;
    const int32_t x1 = run.front().x1 - r, x2 = run.back().x2 + r;
    modeBits_ |= 0x10;
    // The last argument lies 8 units beyond what the moved run can reach, above it for the lower
    // chain and below it for the upper one. For a run between y 0 and 20 with r = 5 these are 33
    // and -13.
    dn_ = ToChain(pool_, SasMovedEnvelope(run, r, 1, x1, x2, hi + r + 8));
    up_ = ToChain(pool_, SasMovedEnvelope(run, r, -1, x1, x2, lo - r - 8));
    if (!dn_ || !up_) {
        DelChains();
        return 0;
    }
    UpdBound();
    return 1;
}
