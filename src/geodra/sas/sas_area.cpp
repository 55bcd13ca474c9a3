// The boolean area calculator: the operands' edges are cut where they meet (sas_area_split.cpp),
// equal pieces are merged, and a ray down through the cell grid gives every edge its neighbour
// below (sas_area_sweep.cpp), and from it the coverage of both operands on each side of every
// edge. An edge with the result's inside on one side and outside on the other is a boundary edge;
// it is directed with the inside on its left, and the boundary edges are joined at their corners
// into contours, outlines counter-clockwise and voids clockwise. A ray down from each void's lowest
// corner, among the boundary edges alone, finds its outline.
#include "geodra/sas/sas_area.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "geodra/sas/sas_area_edges.h"

using sasarea::Edge;
using sasarea::PtLess;

namespace {

struct Directed {
    SYS_Point from, to;
    int32_t edge; // index among the canonical boundary edges
    int32_t arc;  // circle of the chord, -1 straight
    int32_t sense;
};

// A contour corner and what runs from it to the next one.
struct Corner {
    SYS_Point p;
    int32_t arc;
    int32_t sense;
    int32_t edge; // the boundary edge leaving it
};

// Twice the area of the corners joined straight, exact.
template <class P, class Pt> __int128 DoubleArea128(const std::vector<P>& pts, Pt point)
{
    __int128 s = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const SYS_Point& p = point(pts[i]);
        const SYS_Point& q = point(pts[(i + 1) % n]);
        s += __int128(p.x) * q.y - __int128(q.x) * p.y;
    }
    return s;
}

constexpr double kTwoPi = 6.283185307179586;

// The angle swept from p to q about c the given way round, in (0, 2 pi] (p = q: the whole circle).
double Sweep(const SYS_Point& p, const SYS_Point& q, const SYS_Point& c, int sense)
{
    if (p == q) return kTwoPi;
    double a0 = std::atan2(double(p.y) - c.y, double(p.x) - c.x);
    double a1 = std::atan2(double(q.y) - c.y, double(q.x) - c.x);
    double d = sense > 0 ? a1 - a0 : a0 - a1;
    while (d <= 0) d += kTwoPi;
    while (d > kTwoPi) d -= kTwoPi;
    return d;
}

// Of the corners p -> v -> q, v is needed unless the three run straight on.
bool Needed(const SYS_Point& p, const SYS_Point& v, const SYS_Point& q)
{
    if (sasarea::Orient(p, v, q) != 0) return true;
    int64_t dot = (int64_t(v.x) - p.x) * (int64_t(q.x) - v.x) + (int64_t(v.y) - p.y) * (int64_t(q.y) - v.y);
    return dot <= 0;
}

class Assembler {
public:
    // `next`: by boundary edge, the one its contour goes on by (-1 none).
    Assembler(sasarea::Big<Directed> dirs, sasarea::Big<int32_t> next, const std::vector<SYS_Point>& centres,
              const std::vector<int32_t>& radii, SasAreaStats& stats)
        : dirs_(std::move(dirs)), centres_(centres), radii_(radii), stats_(stats), next_(std::move(next))
    {
    }
    void Run(std::vector<SasGeom>& out);

private:
    void Walk();
    void Order();
    void Parents();
    void Emit(std::vector<SasGeom>& out);
    void Make(size_t c, int32_t flags, std::vector<SasGeom>& out);

    sasarea::Big<Directed> dirs_; // in the order the coverage met them
    sasarea::EdgeList canon_;     // the same edges in canonical order (made for the voids' rays)
    const std::vector<SYS_Point>& centres_;
    const std::vector<int32_t>& radii_;
    SasAreaStats& stats_;
    sasarea::Big<int32_t> next_;
    std::vector<int32_t> contourOf_;  // by canonical edge
    std::vector<std::vector<Corner>> contours_;
    std::vector<int64_t> sign_;       // +1 outline, -1 void, 0 degenerate
    std::vector<int32_t> lowEdge_;    // canonical edge leaving the contour's least corner lowest
    std::vector<int32_t> parent_;
    std::vector<Corner> scratch_;
};

void Assembler::Walk()
{
    contourOf_.assign(dirs_.size(), -1);
    std::vector<char> seen(dirs_.size(), 0);
    std::vector<Corner> pts;
    for (size_t s = 0; s < dirs_.size(); ++s) {
        if (seen[s]) continue;
        int32_t c = int32_t(contours_.size());
        size_t k = s;
        bool closed = false;
        pts.clear();
        while (!seen[k]) {
            seen[k] = 1;
            pts.push_back({dirs_[k].from, dirs_[k].arc, dirs_[k].sense, int32_t(k)});
            contourOf_[k] = c;
            if (next_[k] < 0) break;
            k = size_t(next_[k]);
            closed = k == s;
        }
        if (!closed) {
            ++stats_.open;
            for (const Corner& u : pts) contourOf_[size_t(u.edge)] = -1;
            continue;
        }
        __int128 area = DoubleArea128(pts, [](const Corner& u) -> const SYS_Point& { return u.p; });
        sign_.push_back(area > 0 ? 1 : (area < 0 ? -1 : 0));
        contours_.emplace_back(pts.begin(), pts.end());
    }
}

// Each contour starts at its least corner (by x, then y), and the contours come in the order of
// those corners, whatever order the buckets met them in.
void Assembler::Order()
{
    const size_t n = contours_.size();
    std::vector<SYS_Point> least(n);
    for (size_t c = 0; c < n; ++c) {
        auto& pts = contours_[c];
        auto it =
            std::min_element(pts.begin(), pts.end(), [](const Corner& u, const Corner& v) { return PtLess(u.p, v.p); });
        least[c] = it->p;
        std::rotate(pts.begin(), it, pts.end());
    }
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t u, int32_t v) { return PtLess(least[size_t(u)], least[size_t(v)]); });
    std::vector<int32_t> rank(n);
    for (size_t k = 0; k < n; ++k) rank[size_t(order[k])] = int32_t(k);
    std::vector<std::vector<Corner>> contours(n);
    std::vector<int64_t> sign(n);
    for (size_t c = 0; c < n; ++c)
        contours[size_t(rank[c])] = std::move(contours_[c]), sign[size_t(rank[c])] = sign_[c];
    contours_.swap(contours);
    sign_.swap(sign);
    for (int32_t& c : contourOf_)
        if (c >= 0) c = rank[size_t(c)];
}

void Assembler::Parents()
{
    const size_t n = contours_.size();
    parent_.assign(n, -1);
    if (std::none_of(sign_.begin(), sign_.end(), [](int64_t g) { return g < 0; })) return;
    canon_.reserve(dirs_.size());
    for (const Directed& d : dirs_) {
        Edge g;
        g.a = PtLess(d.from, d.to) ? d.from : d.to;
        g.b = PtLess(d.from, d.to) ? d.to : d.from;
        canon_.push_back(g);
    }
    // Each void's lowest edge at its least corner (its first, after Order): of the contour's
    // edges there, leaving and arriving, the one turning least counter-clockwise (no vertical).
    lowEdge_.assign(n, -1);
    for (size_t c = 0; c < n; ++c) {
        if (sign_[c] >= 0) continue;
        const std::vector<Corner>& pts = contours_[c];
        const SYS_Point least = pts[0].p;
        int32_t& low = lowEdge_[c];
        for (size_t i = 0; i < pts.size(); ++i) {
            if (pts[i].p != least) continue;
            for (int32_t e : {pts[i].edge, pts[(i + pts.size() - 1) % pts.size()].edge}) {
                const Edge& g = canon_[size_t(e)];
                if (g.a.x == g.b.x) continue;
                if (low < 0 || sasarea::Orient(g.a, g.b, canon_[size_t(low)].b) > 0) low = e;
            }
        }
    }
    // Only the voids ask what lies below them: one ray each through a grid of the boundary edges,
    // coarse (filling fine cells would cost more than the few rays save).
    sasarea::EdgeGroups groups;
    groups.Single(canon_, 4.0, 0.25);
    std::vector<int32_t> direct(n, -1);
    for (size_t c = 0; c < n; ++c) {
        if (sign_[c] >= 0 || lowEdge_[c] < 0) continue;
        int32_t below = sasarea::BelowOf(groups, canon_, lowEdge_[c]);
        if (below >= 0) direct[c] = contourOf_[size_t(below)];
    }
    groups.Free();
    // Below a void's lowest edge lies the inside: bounded there by its outline or by another void
    // of the same outline.
    for (size_t c = 0; c < n; ++c) {
        if (sign_[c] >= 0) continue;
        int32_t p = direct[c];
        for (size_t guard = 0; p >= 0 && sign_[size_t(p)] < 0 && guard < n; ++guard) p = direct[size_t(p)];
        parent_[c] = (p >= 0 && sign_[size_t(p)] > 0) ? p : -1;
        if (parent_[c] < 0) ++stats_.open;
    }
}

// One contour as a polygon: straight corners that run straight on are left out, and each run of
// chords of one circle the same way round becomes one arc corner (a contour that is all one
// circle becomes two half arcs).
void Assembler::Make(size_t c, int32_t flags, std::vector<SasGeom>& out)
{
    std::vector<Corner>& pts = scratch_;
    pts.clear();
    const std::vector<Corner>& all = contours_[c];
    const size_t m = all.size();
    for (size_t i = 0; i < m; ++i) {
        const Corner& prev = all[(i + m - 1) % m];
        if (prev.arc < 0 && all[i].arc < 0 && !Needed(prev.p, all[i].p, all[(i + 1) % m].p)) continue;
        pts.push_back(all[i]);
    }
    const size_t k = pts.size();
    auto same = [](const Corner& u, const Corner& v) { return u.arc >= 0 && u.arc == v.arc && u.sense == v.sense; };
    size_t start = 0;
    while (start < k && same(pts[(start + k - 1) % k], pts[start])) ++start;
    SasGeom g;
    g.flags = flags;
    g.corners.reserve(k + 1);
    auto corner = [&](const Corner& u) {
        SasCorner sc{u.p, {}, 0, false};
        if (u.arc >= 0) sc.centre = centres_[size_t(u.arc)], sc.radius = u.sense * radii_[size_t(u.arc)], sc.arc = true;
        g.corners.push_back(sc);
    };
    if (start == k) {
        if (k < 2) return;
        corner(pts[0]);
        corner(pts[k / 2]);
    } else {
        for (size_t i = 0; i < k; ++i) {
            const Corner& u = pts[(start + i) % k];
            if (i > 0 && same(pts[(start + i + k - 1) % k], u)) continue;
            corner(u);
        }
    }
    bool arcs = std::any_of(g.corners.begin(), g.corners.end(), [](const SasCorner& sc) { return sc.arc; });
    if (g.corners.size() < (arcs ? 2u : 3u)) return;
    g.corners.push_back(g.corners.front());
    g.corners.back().radius = 0, g.corners.back().arc = false, g.corners.back().centre = {};
    out.push_back(std::move(g));
}

void Assembler::Emit(std::vector<SasGeom>& out)
{
    const size_t n = contours_.size();
    out.reserve(out.size() + n);
    std::vector<std::vector<int32_t>> voids(n);
    for (size_t c = 0; c < n; ++c)
        if (sign_[c] < 0 && parent_[c] >= 0) voids[size_t(parent_[c])].push_back(int32_t(c));
    for (size_t c = 0; c < n; ++c) {
        if (sign_[c] <= 0) continue;
        Make(c, AreaData::kFilled, out);
        for (int32_t v : voids[c]) Make(size_t(v), AreaData::kFilled | AreaData::kClockwise, out);
    }
}

void Assembler::Run(std::vector<SasGeom>& out)
{
    Walk();
    Order();
    Parents();
    Emit(out);
}

} // namespace

void AreaData::Clear()
{
    input_.clear();
    input_.shrink_to_fit();
    arcs_.clear();
    result_.clear();
    hasSecond_ = false;
    operand_ = 0;
    extra_ = 0;
    stats_ = {};
    ClearLists();
}

int32_t AreaData::ArcIndex(const SYS_Point& centre, int32_t radius)
{
    for (size_t i = arcs_.size(); i-- > 0 && i + 8 >= arcs_.size();)
        if (arcs_[i].centre == centre && arcs_[i].radius == radius) return int32_t(i);
    arcs_.push_back({centre, radius});
    return int32_t(arcs_.size() - 1);
}

void AreaData::AddEdge(const SYS_Point& p, const SYS_Point& q, int side, int sense, int32_t arc)
{
    const int8_t step = int8_t(side < 0 ? -1 : (side > 0 ? 1 : 0));
    if (p != q) input_.push_back({p, q, int8_t(operand_), step, int8_t(sense), extra_, arc});
}

// The arc from p to q about centre (radius > 0 counter-clockwise; p = q the whole circle) as
// chords whose middles lie no further than kChordSag from it (at most 4,096 chords).
void AreaData::AddArc(const SYS_Point& p, const SYS_Point& q, const SYS_Point& centre, int32_t radius, int side)
{
    const int sense = radius > 0 ? 1 : -1;
    const double r = std::fabs(double(radius));
    const int32_t arc = ArcIndex(centre, int32_t(r));
    const double sweep = Sweep(p, q, centre, sense);
    const double step = r > kChordSag ? 2.0 * std::acos(1.0 - kChordSag / r) : kTwoPi;
    const int n = int(std::clamp(std::ceil(sweep / step), p == q ? 3.0 : 1.0, 4096.0));
    const double a0 = std::atan2(double(p.y) - centre.y, double(p.x) - centre.x);
    SYS_Point from = p;
    for (int k = 1; k <= n; ++k) {
        SYS_Point to = q;
        if (k < n) {
            double a = a0 + sense * sweep * double(k) / double(n);
            to = SYS_Point(int32_t(std::lround(centre.x + r * std::cos(a))), int32_t(std::lround(centre.y + r * std::sin(a))));
        }
        AddEdge(from, to, side, sense, arc);
        from = to;
    }
}

int AreaData::AddPolygon(const SasGeom& polygon, int side)
{
    side = side < 0 ? -1 : 1;
    if (polygon.kind == SasGeom::kCircle) {
        if (polygon.radius <= 0) return 0;
        SYS_Point start(polygon.centre.x + polygon.radius, polygon.centre.y);
        AddArc(start, start, polygon.centre, polygon.radius, side);
        if (operand_ == 1) hasSecond_ = true;
        return 1;
    }
    const auto& cs = polygon.corners;
    size_t n = cs.size();
    if (n >= 2 && cs.front().p == cs.back().p) --n;
    for (size_t i = 0; i < n; ++i)
        if (cs[i].arc && cs[i].radius == 0) return 0;
    for (size_t i = 0; i < n; ++i) {
        const SYS_Point& p = cs[i].p;
        const SYS_Point& q = cs[(i + 1) % n].p;
        if (cs[i].radius != 0 && p != q) AddArc(p, q, cs[i].centre, cs[i].radius, side);
        else AddEdge(p, q, side, 0, -1);
    }
    if (operand_ == 1 && n >= 2) hasSecond_ = true;
    return 1;
}

int AreaData::AddLine(const SasGeom& chain)
{
    if (chain.kind == SasGeom::kCircle) {
        if (chain.radius <= 0) return 0;
        const SYS_Point start(chain.centre.x + chain.radius, chain.centre.y);
        AddArc(start, start, chain.centre, chain.radius, 0);
        return 1;
    }
    const auto& cs = chain.corners;
    for (size_t i = 0; i + 1 < cs.size(); ++i)
        if (cs[i].arc && cs[i].radius == 0) return 0;
    for (size_t i = 0; i + 1 < cs.size(); ++i) {
        if (cs[i].radius != 0 && cs[i].p != cs[i + 1].p) AddArc(cs[i].p, cs[i + 1].p, cs[i].centre, cs[i].radius, 0);
        else AddEdge(cs[i].p, cs[i + 1].p, 0, 0, -1);
    }
    return 1;
}


namespace {

// The result's boundary edges, each directed with the inside on its left, and for each the one its
// contour goes on by.
void Directions(sasarea::EdgeList& edges, const sasarea::Boundary& boundary, sasarea::Big<Directed>& dirs,
                sasarea::Big<int32_t>& next)
{
    const size_t n = boundary.edges.size();
    dirs.reserve(n);
    for (int32_t b : boundary.edges) {
        Edge& g = edges[size_t(b >> 1)];
        dirs.push_back(b & 1 ? Directed{g.b, g.a, int32_t(dirs.size()), g.Circle(), -g.Sense()}
                             : Directed{g.a, g.b, int32_t(dirs.size()), g.Circle(), g.Sense()});
        // The steps are done with: the edge keeps its place among the boundary edges instead.
        g.wA = int32_t(dirs.size() - 1);
    }
    next.assign(n, -1);
    for (const auto& [in, out] : boundary.links) next[size_t(edges[size_t(in)].wA)] = edges[size_t(out)].wA;
}

} // namespace

void AreaData::ToEdges(sasarea::EdgeList& edges) const
{
    edges.reserve(size_t(double(input_.size()) * sasarea::kPieceRoom) + 16);
    for (const InEdge& in : input_) {
        // The third operand and the lines of no operand are only for the piece map.
        if (in.operand > 1 || in.side == 0) continue;
        Edge e;
        bool forward = PtLess(in.p, in.q);
        e.a = forward ? in.p : in.q;
        e.b = forward ? in.q : in.p;
        int w = forward ? in.side : -in.side;
        (in.operand ? e.wB : e.wA) = w;
        e.arc = Edge::ArcOf(in.arc, forward ? in.sense : -in.sense);
        edges.push_back(e);
    }
}

int AreaData::Run(Mode mode)
{
    stats_ = {};
    result_.clear();
    sasarea::EdgeList edges;
    ToEdges(edges);
    stats_.inputEdges = int64_t(edges.size());
    sasarea::SplitStats split;
    sasarea::EdgeGroups groups;
    sasarea::SplitEdges(edges, split, groups);
    stats_.crossings = split.crossings;
    stats_.passes = split.passes;
    stats_.unresolved = split.unresolved;
    const sasarea::InsideRule inside{int(mode), rule_ == kNonZero, hasSecond_};
    sasarea::Boundary boundary;
    // An edge below that leads back to itself means edges still cross: counted as unresolved.
    stats_.unresolved += sasarea::CoverEdges(groups, edges, inside, boundary);
    stats_.edges = boundary.live;
    stats_.open = boundary.open;
    groups.Free();
    sasarea::Big<Directed> dirs;
    sasarea::Big<int32_t> next;
    Directions(edges, boundary, dirs, next);
    // The cut edges are done with: give their memory back before the contours are built.
    sasarea::EdgeList().swap(edges);
    boundary = {};
    std::vector<SYS_Point> centres;
    std::vector<int32_t> radii;
    for (const Circle& c : arcs_) centres.push_back(c.centre), radii.push_back(c.radius);
    Assembler(std::move(dirs), std::move(next), centres, radii, stats_).Run(result_);
    return stats_.unresolved == 0 && stats_.open == 0 ? 1 : 0;
}

double SasDoubleArea(const SasGeom& polygon)
{
    if (polygon.kind == SasGeom::kCircle) return kTwoPi * double(polygon.radius) * polygon.radius;
    std::vector<SasCorner> cs = polygon.corners;
    if (cs.size() >= 2 && cs.front().p == cs.back().p) cs.pop_back();
    double area = double(DoubleArea128(cs, [](const SasCorner& c) -> const SYS_Point& { return c.p; }));
    for (size_t i = 0; i < cs.size(); ++i) {
        if (cs[i].radius == 0) continue;
        // The circular segment between the chord and the arc: added going counter-clockwise.
        double r = std::fabs(double(cs[i].radius));
        int sense = cs[i].radius > 0 ? 1 : -1;
        double t = Sweep(cs[i].p, cs[(i + 1) % cs.size()].p, cs[i].centre, sense);
        area += sense * r * r * (t - std::sin(t));
    }
    return area;
}
