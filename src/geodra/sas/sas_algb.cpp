/*
 * Walks and tests a map in which pieces of boundary (AlgbPoly) separate areas (AreaVertex). A
 * piece has two sectors, one per side, and the sectors' next links chain the pieces around an area
 * into a ring. An area refers to one piece of its outline and to a list of islands, each entered
 * through one piece of its own ring. AreaVertexIter follows those rings and AlgbPolyIter the
 * corners of one piece, in either direction. Point tests replace arcs by chords and count
 * crossings; they move the same ring position that the walks use, so the two cannot be interleaved
 * on one iterator.
 */
#include "geodra/sas/sas_algb.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Bounds every ring walk: a ring never holds more sectors than pieces exist (twice over).
constexpr int kRingLimit = 1 << 26;

} // namespace

// The corners of a piece's walk as points, its arcs as chords no further than a unit from them.
void SasAlgbChords(const SasGeom& g, std::vector<SYS_Point>& out)
{
    out.clear();
    for (size_t i = 0; i < g.corners.size(); ++i) {
        const SasCorner& c = g.corners[i];
        out.push_back(c.p);
        // An arc runs from its corner to the next one, so a radius on the last corner is ignored.
        if (c.radius == 0 || i + 1 >= g.corners.size()) continue;
        const SYS_Point& e = g.corners[i + 1].p;
        const double r = std::fabs(double(c.radius));
        const double a0 = std::atan2(double(c.p.y) - c.centre.y, double(c.p.x) - c.centre.x);
        double sweep = std::atan2(double(e.y) - c.centre.y, double(e.x) - c.centre.x) - a0;
        // The radius sign picks the way round: positive sweeps by increasing angle, negative by
        // decreasing. From 170 to -170 degrees the raw difference is -340, which a positive radius
        // turns into 20. Coinciding ends give 0 and become a full circle.
        if (c.radius > 0 && sweep <= 0) sweep += 2 * M_PI;
        if (c.radius < 0 && sweep >= 0) sweep -= 2 * M_PI;
        // A chord spanning an angle s strays from its arc by r * (1 - cos(s / 2)); setting that to
        // 1 gives the step. For r = 100 it is about 0.283, so a quarter turn takes 6 chords.
        const double step = r > 1 ? 2 * std::acos(1 - 1 / r) : M_PI / 2;
        const int n = std::min(4096, std::max(1, int(std::ceil(std::fabs(sweep) / step))));
        // Only the inner points are computed and rounded; both ends are corners, which the outer
        // loop adds exactly.
        for (int k = 1; k < n; ++k)
            out.push_back(SYS_Point(int32_t(std::lround(c.centre.x + r * std::cos(a0 + sweep * k / n))),
                                    int32_t(std::lround(c.centre.y + r * std::sin(a0 + sweep * k / n)))));
    }
}

namespace {

// Squared distance from p to the segment a-b.
double distance2(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
    // Past either end the nearest point is that end. A segment of no length leaves t at 0 and
    // measures to a.
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

// Whether the ray from p towards larger x crosses a-b (half-open in y, so that a corner on the
// ray counts once).
bool crosses(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b)
{
    if ((a.y > p.y) == (b.y > p.y)) return false;
    // x of the edge at p.y compared with p.x, exactly: sign of (x - p.x) * (b.y - a.y).
    const int64_t lhs = (int64_t(p.y) - a.y) * (int64_t(b.x) - a.x);
    const int64_t rhs = (int64_t(p.x) - a.x) * (int64_t(b.y) - a.y);
    // Multiplying by a negative height flips the comparison. For p (3,5) and the edge
    // (0,0)-(10,10), 50 > 30 is a crossing; with the edge reversed, 50 < 70 gives the same answer.
    return b.y > a.y ? lhs > rhs : lhs < rhs;
}

} // namespace

AlgbPoly::AlgbPoly()
{
    // Ring walks hold only sectors, so each must lead back to its piece and tell which side it is.
    left.poly = right.poly = this;
    left.side = 0, right.side = 1;
}

AlgbPoly* AlgbPoly::NextLeft(const AreaVertex* v) const
{
    const AreaSector& s = v == left.vertex ? left : right;
    return s.next ? s.next->poly : nullptr;
}

AlgbPoly* AlgbPoly::PrevRight(const AreaVertex* v) const
{
    const AreaSector& s = v == left.vertex ? right : left;
    return s.next ? s.next->poly : nullptr;
}

// The side replaces the vertex here, which keeps the walk unambiguous when both sides face the
// same area. It is updated to the side facing the ring on the next piece, so calls can be chained;
// at a null link it stays as it was. A null side means left.
AlgbPoly* AlgbPoly::NextLeft(int* side) const
{
    const AreaSector& s = (side && *side) ? right : left;
    if (!s.next) return nullptr;
    if (side) *side = s.next->side;
    return s.next->poly;
}

AlgbPoly* AlgbPoly::PrevRight(int* side) const
{
    const AreaSector& s = (side && *side) ? left : right;
    if (!s.next) return nullptr;
    if (side) *side = s.next->side;
    return s.next->poly;
}

// The piece runs forwards for the area on its left and backwards for the other one.
void AlgbPoly::InitIter(const AreaVertex* v, AlgbPolyIter& it)
{
    it.SetAlgbPoly(this, v == left.vertex ? 1 : -1);
}

int AlgbPolyIter::count() const { return poly_ ? int(poly_->geom.corners.size()) : 0; }

const SasCorner* AlgbPolyIter::at(int i) const
{
    return i >= 0 && i < count() ? &poly_->geom.corners[size_t(i)] : nullptr;
}

int AlgbPolyIter::SetAlgbPoly(AlgbPoly* poly, int d)
{
    if (!poly) return 0;
    poly_ = poly;
    dir_ = d < 0 ? -1 : 1;
    cur_ = dir_ > 0 ? (count() ? 0 : -1) : count() - 1;
    return 1;
}

uint32_t AlgbPolyIter::GetBoundType() const
{
    if (!poly_) return 0;
    return poly_->flags & (dir_ <= 0 ? AlgbPoly::kNegativeMarks : AlgbPoly::kPositiveMarks);
}

const SasCorner* AlgbPolyIter::GetFirst()
{
    cur_ = dir_ > 0 ? 0 : count() - 1;
    return at(cur_);
}

const SasCorner* AlgbPolyIter::GetLast()
{
    cur_ = dir_ > 0 ? count() - 1 : 0;
    return at(cur_);
}

// At the end the position stays on the last corner, so GetPrev afterwards gives the one before it.
const SasCorner* AlgbPolyIter::GetNext()
{
    if (!at(cur_ + dir_)) return nullptr;
    cur_ += dir_;
    return at(cur_);
}

const SasCorner* AlgbPolyIter::GetPrev()
{
    if (!at(cur_ - dir_)) return nullptr;
    cur_ -= dir_;
    return at(cur_);
}

int AlgbPolyIter::GetArc(SYS_Point* centre, int32_t* radius) const
{
    // Forwards the arc starts at the current corner; backwards at the corner before it.
    const SasCorner* c = dir_ > 0 ? (at(cur_ + 1) ? at(cur_) : nullptr) : at(cur_ - 1);
    if (!c || c->radius == 0) return 0;
    if (centre) *centre = c->centre;
    // Walked backwards, an arc turns the other way: a radius of 500 stored at corner 2 reads as
    // -500 from corner 3.
    if (radius) *radius = dir_ > 0 ? c->radius : -c->radius;
    return 1;
}

void AreaVertex::InvertIslandList()
{
    AlgbIsland* reversed = nullptr;
    for (AlgbIsland* e = island; e;) {
        AlgbIsland* next = e->next;
        e->next = reversed;
        reversed = e;
        e = next;
    }
    island = reversed;
}

void AreaVertex::SetPoly(AlgbPoly* piece)
{
    poly = piece;
    if (!piece) return;
    const uint32_t m = piece->GetVertexType(this);
    // The order decides when several marks are set: area wins over soft, soft over third, and wind
    // takes what remains.
    flag = !m || (m & 0x3000000) ? kArea : (m & 0x600000) ? kSoft : (m & 0x30000000) ? kThird : kWind;
}

namespace {

// The marks that match a vertex type on a piece's side facing it.
uint32_t matchingMarks(uint32_t type)
{
    if (type & AreaVertex::kArea) return 0x3000000;
    if (type & AreaVertex::kSoft) return 0x600000;
    if (type & AreaVertex::kWind) return 0xC000000;
    return 0;
}

// Every piece must carry a mark that belongs both to the side facing v and to v's type. An empty
// ring matches.
bool ringMatches(AreaSector* start, const AreaVertex* v)
{
    int n = 0;
    for (AreaSector* s = start; s && n < kRingLimit; s = s->next, ++n) {
        const uint32_t mask = s->side == 0 ? AlgbPoly::kPositiveMarks : AlgbPoly::kNegativeMarks;
        if (!(s->poly->flags & mask & matchingMarks(v->flag))) return false;
        if (s->next == start) break;
    }
    return true;
}

} // namespace

int AreaVertex::CheckCorrectFlags() const
{
    std::vector<const AreaVertex*> todo{this};
    std::vector<const AreaVertex*> seen;
    while (!todo.empty()) {
        const AreaVertex* v = todo.back();
        todo.pop_back();
        // Areas can lead back to one another across a piece; without this check the walk might not
        // end.
        if (std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
        seen.push_back(v);
        if (v->poly && !ringMatches(v->poly->GetSector(v == v->poly->left.vertex ? 0 : 1), v)) return 0;
        for (const AlgbIsland* e = v->island; e; e = e->next)
            if (AreaVertex* far = e->poly->GetFrontVtx(v); far && far != v) todo.push_back(far);
    }
    return 1;
}

int AreaVertex::CheckIslandsIn() const
{
    AreaVertexIter it;
    if (!it.SetVertex(this)) return 1;
    // One corner stands for the whole island, and a corner on the outline (answer 2) is accepted.
    for (const AlgbIsland* e = island; e; e = e->next)
        if (const SasCorner* c = e->poly->GetFirstPoint(); c && it.PointIsInOutline(c->p, 0) == 0) return 0;
    return 1;
}

int AreaVertexIter::SetVertex(const AreaVertex* v, int32_t layer)
{
    vertex_ = v, isl_ = nullptr, layer_ = layer;
    sector_ = start_ = nullptr;
    if (!v) return 0;
    if (layer < 0) layer_ = v->layer;
    GetFirstPoly();
    return 1;
}

AlgbPoly* AreaVertexIter::GetFirstPoly()
{
    sector_ = start_ = nullptr;
    if (!vertex_ || !vertex_->poly) return nullptr;
    AlgbPoly* p = vertex_->poly;
    sector_ = start_ = p->GetSector(p->left.vertex == vertex_ ? 0 : 1);
    return p;
}

// Null marks the end of the lap. Once the ring has closed, a further call would start a second
// lap.
AlgbPoly* AreaVertexIter::GetNextLeft()
{
    if (!sector_) return nullptr;
    sector_ = sector_->next;
    if (!sector_ || sector_ == start_) return nullptr;
    return sector_->poly;
}

AreaVertex* AreaVertexIter::GetFrontVtx() const
{
    return sector_ ? sector_->poly->GetFrontVtx(sector_->side) : nullptr;
}

AlgbIsland* AreaVertexIter::GetFirstIsland() { return isl_ = vertex_ ? vertex_->island : nullptr; }

AlgbIsland* AreaVertexIter::GetNextIsland() { return isl_ = isl_ ? isl_->next : nullptr; }

// Moves the ring position to the current island, so GetNextLeft then walks that island until
// GetFirstPoly returns to the outline.
AlgbPoly* AreaVertexIter::GetIslandPoly()
{
    if (!isl_) return nullptr;
    AlgbPoly* p = isl_->poly;
    sector_ = start_ = p->GetSector(p->left.vertex == vertex_ ? 0 : 1);
    return p;
}

// Covers the outline only; an area without one leaves the box inverted, with its minimum above its
// maximum.
void AreaVertexIter::GetBox(SYS_Box* box)
{
    if (!box) return;
    *box = SYS_Box(1066800000, 1066800000, -1066800000, -1066800000);
    std::vector<SYS_Point> pts;
    int n = 0;
    for (AlgbPoly* p = GetFirstPoly(); p && n < kRingLimit; p = GetNextLeft(), ++n) {
        SasAlgbChords(p->geom, pts);
        for (const SYS_Point& q : pts) box->Increase(q);
    }
}

// A piece with both sides in the counted rings counts twice.
int AreaVertexIter::GetNumPoly()
{
    int n = 0;
    for (AlgbPoly* p = GetFirstPoly(); p && n < kRingLimit; p = GetNextLeft()) ++n;
    for (AlgbIsland* e = GetFirstIsland(); e; e = GetNextIsland())
        for (AlgbPoly* p = GetIslandPoly(); p && n < kRingLimit; p = GetNextLeft()) ++n;
    return n;
}

// The tolerance is at least 4 units: with eps 0, a point 3 units from a chord answers 2. A piece
// met from both sides toggles the parity twice and so cancels out.
int AreaVertexIter::ringTest(AreaSector* start, const SYS_Point& p, int32_t eps) const
{
    const double e = std::max<int32_t>(eps, 4);
    std::vector<SYS_Point> pts;
    int odd = 0, n = 0;
    for (AreaSector* s = start; s && n < kRingLimit; s = s->next, ++n) {
        SasAlgbChords(s->poly->geom, pts);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            if (distance2(p, pts[i], pts[i + 1]) <= e * e) return 2;
            if (crosses(p, pts[i], pts[i + 1])) odd ^= 1;
        }
        if (s->next == start) break;
    }
    return odd;
}

int AreaVertexIter::PointIsInOutline(const SYS_Point& p, int32_t eps)
{
    GetFirstPoly();
    return start_ ? ringTest(start_, p, eps) : 0;
}

int AreaVertexIter::PointIsInArea(const SYS_Point& p, int32_t eps)
{
    // The unbounded region (no outline) holds every point outside its islands.
    const int outline = vertex_ && !vertex_->poly ? 1 : PointIsInOutline(p, eps);
    if (outline != 1) return outline;
    for (AlgbIsland* e = GetFirstIsland(); e; e = GetNextIsland()) {
        // Called for its effect on start_, which ringTest needs to point at this island's ring.
        GetIslandPoly();
        const int in = ringTest(start_, p, eps);
        if (in == 2) return 2;
        if (in == 1) return 0;
    }
    return 1;
}
