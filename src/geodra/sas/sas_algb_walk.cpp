// The vertex iterator's walks beyond its rings: the stems on a vertex's stem list, the corner walk
// over the ring's pieces, and the vertex's own stem and crossing checks.
#include <algorithm>
#include <set>
#include <vector>

#include "geodra/sas/sas_algb.h"
#include "geodra/sas/sas_stem.h"

namespace {

// Bounds the walks along linked rings and lists: one that neither ends nor comes back to its start
// is left after 2^26 steps.
constexpr int kRingLimit = 1 << 26;

} // namespace

// Goes over to the same piece's sector on the other side and takes the one after it. When there is
// none, the iterator stays where it was.
AlgbPoly* AreaVertexIter::GetPrevRight()
{
    if (!sector_) return nullptr;
    AreaSector* other = sector_->poly->GetSector(sector_->side ? 0 : 1);
    if (!other->next) return nullptr;
    sector_ = other->next;
    return sector_->poly;
}

// Sets the list position that GetLayerRange, GetLayerVtx and GetCommonArea read from, so one of
// them is of use only after this call has given a slot.
StemSlot* AreaVertexIter::GetFirstLayList() { return layList_ = vertex_ ? vertex_->stems : nullptr; }

StemSlot* AreaVertexIter::GetNextLayList() { return layList_ = layList_ ? layList_->next : nullptr; }

// The lowest and highest slot that hold a vertex: with vertices in slots 1 and 3 it gives 1 and 3.
// Slot 0 counts as well, and a stem without vertices gives -1 for both, still with a return of 1.
int AreaVertexIter::GetLayerRange(int* lo, int* hi) const
{
    const VertexList* stem = layList_ ? layList_->stem : nullptr;
    if (!stem) return 0;
    int low = -1, high = -1;
    for (int id = 0; id < stem->slotCount; ++id)
        if (stem->Slots()[id].vertex) {
            if (low < 0) low = id;
            high = id;
        }
    if (lo) *lo = low;
    if (hi) *hi = high;
    return 1;
}

AreaVertex* AreaVertexIter::GetLayerVtx(int stemId) const
{
    const VertexList* stem = layList_ ? layList_->stem : nullptr;
    return stem && stemId >= 0 && stemId < stem->slotCount ? stem->Slots()[stemId].vertex : nullptr;
}

AreaVertex* AreaVertexIter::GetCommonArea() const { return GetLayerVtx(0); }

// Any d but 0 walks the piece's corners from the last to the first.
int AreaVertexIter::SetAlgbPoly(AlgbPoly* poly, int d)
{
    if (!poly || !walk_.SetAlgbPoly(poly, d != 0 ? -1 : 1)) return 0;
    return walk_.Current() ? 1 : 0;
}

int AreaVertexIter::walkFrom(const AreaSector* s)
{
    // Entered at its left end a piece is walked forwards, at its right end backwards.
    return s && walk_.SetAlgbPoly(s->poly, s->side == 0 ? 1 : -1) && walk_.Current() ? 1 : 0;
}

int AreaVertexIter::GetFirstOutlinePiece() { return GetFirstPoly() ? walkFrom(sector_) : 0; }

// Back at the start this returns 0 but stays there, so a further call begins another round.
int AreaVertexIter::GetNextPiece()
{
    if (!sector_) return 0;
    sector_ = sector_->next;
    if (!sector_ || sector_ == start_) return 0;
    return walkFrom(sector_);
}

int AreaVertexIter::GetPrevPiece() { return GetPrevRight() ? walkFrom(sector_) : 0; }

int AreaVertexIter::GetFirstIslandPiece() { return GetIslandPoly() ? walkFrom(sector_) : 0; }

// Ids are corner indices, not steps of the walk: over 5 corners the first id is 0 going forwards
// and 4 going backwards.
int AreaVertexIter::GetFirstId(int32_t* id) const
{
    if (!walk_.Current()) return 0;
    if (id) *id = walk_.GetDir() > 0 ? 0 : walk_.Count() - 1;
    return 1;
}

int AreaVertexIter::GetLastId(int32_t* id) const
{
    if (!walk_.Current()) return 0;
    if (id) *id = walk_.GetDir() > 0 ? walk_.Count() - 1 : 0;
    return 1;
}

int AreaVertexIter::GetPrevId(int32_t* id) const
{
    const int i = walk_.Index() - walk_.GetDir();
    if (!walk_.Current() || !walk_.At(i)) return 0;
    if (id) *id = i;
    return 1;
}

int AreaVertexIter::GetNextId(int32_t* id) const
{
    const int i = walk_.Index() + walk_.GetDir();
    if (!walk_.Current() || !walk_.At(i)) return 0;
    if (id) *id = i;
    return 1;
}

// The index is moved only when the segment exists, so after a failed GetNextSeg or GetPrevSeg the
// iterator still stands on the segment it had.
const SasCorner* AreaVertexIter::segAt(int index)
{
    // A corner starts a segment when the walk goes on from it.
    if (!walk_.At(index) || !walk_.At(index + walk_.GetDir())) return nullptr;
    walk_.SetIndex(index);
    return walk_.Current();
}

const SasCorner* AreaVertexIter::GetFirstSeg()
{
    return segAt(walk_.GetDir() > 0 ? 0 : walk_.Count() - 1);
}

const SasCorner* AreaVertexIter::GetLastSeg()
{
    // The last segment starts one corner before the end of the walk: of 5 corners that is 3
    // forwards (3 to 4) and 1 backwards (1 to 0).
    return segAt(walk_.GetDir() > 0 ? walk_.Count() - 2 : 1);
}

const SasCorner* AreaVertexIter::GetNextSeg() { return walk_.Current() ? segAt(walk_.Index() + walk_.GetDir()) : nullptr; }

const SasCorner* AreaVertexIter::GetPrevSeg() { return walk_.Current() ? segAt(walk_.Index() - walk_.GetDir()) : nullptr; }

bool AreaVertexIter::IsFirst() const
{
    int32_t id = 0;
    return GetFirstId(&id) && id == walk_.Index();
}

bool AreaVertexIter::IsLast() const
{
    int32_t id = 0;
    return GetLastId(&id) && id == walk_.Index();
}

bool AreaVertexIter::IsFirstSeg() const { return IsFirst() && GetNextPointPtr(); }

// True when one corner follows and no second one after it.
bool AreaVertexIter::IsLastSeg() const
{
    const int next = walk_.Index() + walk_.GetDir();
    return walk_.Current() && walk_.At(next) && !walk_.At(next + walk_.GetDir());
}

int AreaVertexIter::GetPrevPoint(SYS_Point* p) const
{
    const SasCorner* c = GetPrevPointPtr();
    if (!c) return 0;
    if (p) *p = c->p;
    return 1;
}

int AreaVertexIter::GetNextPoint(SYS_Point* p) const
{
    const SasCorner* c = GetNextPointPtr();
    if (!c) return 0;
    if (p) *p = c->p;
    return 1;
}

int AreaVertexIter::SetArcCenter(const SYS_Point& centre)
{
    if (!IsArc()) return 0;
    // An arc is kept at the corner it leaves in forward order. Going backwards from corner 3 the
    // segment runs to corner 2, so corner 2 holds it.
    SasCorner* c = walk_.MutableAt(walk_.GetDir() > 0 ? walk_.Index() : walk_.Index() - 1);
    c->centre = centre;
    return 1;
}

int AreaVertexIter::SetArcRadius(int32_t radius)
{
    if (!IsArc()) return 0;
    SasCorner* c = walk_.MutableAt(walk_.GetDir() > 0 ? walk_.Index() : walk_.Index() - 1);
    // The radius carries the way round in its sign, as seen going forwards. A radius of 500 set on
    // a backward walk is therefore stored as -500.
    c->radius = walk_.GetDir() > 0 ? radius : -radius;
    return 1;
}

bool AreaVertexIter::operator==(const AreaVertexIter& o) const
{
    return vertex_ == o.vertex_ && isl_ == o.isl_ && layList_ == o.layList_ && layer_ == o.layer_ &&
           walk_.GetPoly() == o.walk_.GetPoly() && walk_.Index() == o.walk_.Index() && walk_.GetDir() == o.walk_.GetDir();
}

AreaVertexIter& AreaVertexIter::operator=(const AreaVertexIter& o)
{
    vertex_ = o.vertex_, isl_ = o.isl_, layList_ = o.layList_, layer_ = o.layer_;
    walk_ = o.walk_;
    return *this;
}

// Takes the first stem on the list whose position is exactly p; there is no tolerance.
VertexList* AreaVertex::GetStemByPoint(const SYS_Point& p) const
{
    int n = 0;
    for (const StemSlot* s = stems; s && n < kRingLimit; s = s->next, ++n)
        if (s->stem && s->stem->position == p) return s->stem;
    return nullptr;
}

namespace {

// 1 when c lies left of the line from a to b, -1 when right, 0 when on it: (0, 0), (4, 0), (0, 3)
// give 12, so 1.
int orient(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c)
{
    const int64_t d = (int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

// Tests only the box of a and b. It tells that p is on the segment just where orient has already
// given 0.
bool within(const SYS_Point& a, const SYS_Point& b, const SYS_Point& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// Whether segments a-b and c-d cross or touch anywhere but at one end they share.
bool meetOtherThanAtEnds(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, const SYS_Point& d)
{
    const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    // Each segment has its ends strictly on both sides of the other: a true crossing, with no end
    // involved.
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    // Gathers the ends that lie on the other segment. For (0,0)-(4,0) and (4,0)-(4,3) that is
    // (4,0) twice, an end of both, which is allowed. For (0,0)-(4,0) and (2,0)-(6,0) it is (2,0),
    // inside the first segment, which counts as a meeting.
    std::vector<SYS_Point> touch;
    if (o1 == 0 && within(a, b, c)) touch.push_back(c);
    if (o2 == 0 && within(a, b, d)) touch.push_back(d);
    if (o3 == 0 && within(c, d, a)) touch.push_back(a);
    if (o4 == 0 && within(c, d, b)) touch.push_back(b);
    for (const SYS_Point& p : touch) {
        const bool endOfBoth = (p == a || p == b) && (p == c || p == d);
        if (!endOfBoth) return true;
    }
    // Two distinct touching points: the segments overlap along a stretch.
    for (size_t i = 1; i < touch.size(); ++i)
        if (touch[i] != touch[0]) return true;
    return false;
}

struct RingPiece {
    const DBD_GeomHdr* chain;
    std::vector<SYS_Point> points;
};

// Turns each piece of the ring into chords and tests every chord of one piece against every chord
// of another. The cost grows with the square of the ring's chords.
bool ringCrosses(AreaSector* start)
{
    std::vector<RingPiece> pieces;
    int n = 0;
    for (AreaSector* s = start; s && n < kRingLimit; ++n) {
        RingPiece piece{s->poly->hdr, {}};
        SasAlgbChords(s->poly->geom, piece.points);
        pieces.push_back(std::move(piece));
        // Stepped before the test, so that the start piece is taken once and the walk ends on
        // coming back to it.
        s = s->next;
        if (s == start) break;
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t k = i + 1; k < pieces.size(); ++k) {
            // Pieces cut from the same chain are not held against each other.
            if (pieces[i].chain == pieces[k].chain) continue;
            const std::vector<SYS_Point>&p = pieces[i].points, &q = pieces[k].points;
            for (size_t a = 0; a + 1 < p.size(); ++a)
                for (size_t c = 0; c + 1 < q.size(); ++c)
                    if (meetOtherThanAtEnds(p[a], p[a + 1], q[c], q[c + 1])) return true;
        }
    return false;
}

} // namespace

// Returns 1 when no outline tested crosses itself, and 0 at the first that does. Starts with this
// vertex and goes on to the regions across its islands, then across theirs. A vertex without a
// piece has no outline to test, but its islands are still followed.
int AreaVertex::SameCrossContour() const
{
    // The regions beyond the islands in turn, each once.
    std::vector<const AreaVertex*> todo{this};
    std::set<const AreaVertex*> seen{this};
    while (!todo.empty()) {
        const AreaVertex* v = todo.back();
        todo.pop_back();
        // The sector is the one on v's own side of the piece, so the ring followed is v's and not
        // its neighbour's.
        if (v->poly && ringCrosses(v->poly->GetSector(v->poly->left.vertex == v ? 0 : 1))) return 0;
        for (const AlgbIsland* e = v->island; e; e = e->next) {
            AreaSector* start = e->poly->GetSector(e->poly->left.vertex == v ? 0 : 1);
            int n = 0;
            for (AreaSector* s = start; s && n < kRingLimit; ++n) {
                // The island's ring is walked only to find the regions across it; their own
                // outlines are tested when their turn comes. Many pieces may lead to one region,
                // and the set lets it in once.
                AreaVertex* far = s->poly->GetFrontVtx(s->side);
                if (far && seen.insert(far).second) todo.push_back(far);
                s = s->next;
                if (s == start) break;
            }
        }
    }
    return 1;
}
