// The boolean area calculator: the operands' edges are cut where they meet (sas_area_split.cpp),
// equal pieces are merged, and a ray down through the cell grid gives every edge its neighbour
// below (sas_area_sweep.cpp), and from it the coverage of both operands on each side of every
// edge. An edge with the result's inside on one side and outside on the other is a boundary edge;
// it is directed with the inside on its left, and the boundary edges are joined at their corners
// into contours, outlines counter-clockwise and voids clockwise. A ray down from each void's lowest
// corner, among the boundary edges alone, finds its outline.
#include "geodra/sas/sas_area.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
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

// The angle swept from p to q about c the given way round, in (0, 2 pi] (p = q: the whole circle);
// with `start`, p's angle about c too.
double Sweep(const SYS_Point& p, const SYS_Point& q, const SYS_Point& c, int sense, double* start = nullptr)
{
    const double a0 = p == q && !start ? 0.0 : std::atan2(double(p.y) - c.y, double(p.x) - c.x);
    if (start) *start = a0;
    if (p == q) return kTwoPi;
    double a1 = std::atan2(double(q.y) - c.y, double(q.x) - c.x);
    double d = sense > 0 ? a1 - a0 : a0 - a1;
    while (d <= 0) d += kTwoPi;
    while (d > kTwoPi) d -= kTwoPi;
    return d;
}

// The point at angle a on the circle about c of radius r, rounded: every chord corner is made so.
SYS_Point OnCircle(const SYS_Point& c, double r, double a)
{
    return SYS_Point(int32_t(sasarea::RoundHalfAway(c.x + r * std::cos(a))), int32_t(sasarea::RoundHalfAway(c.y + r * std::sin(a))));
}

// Of the corners p -> v -> q, v is needed unless the three run straight on.
bool Needed(const SYS_Point& p, const SYS_Point& v, const SYS_Point& q)
{
    if (sasarea::Orient(p, v, q) != 0) return true;
    int64_t dot = (int64_t(v.x) - p.x) * (int64_t(q.x) - v.x) + (int64_t(v.y) - p.y) * (int64_t(q.y) - v.y);
    return dot <= 0;
}

// The circles of the boundary's edges, read from the engine's own tables: by circle number its
// centre, radius and the circle it is (a standing run of chords has a number of its own, from
// `first` on), and of the standing runs the corners they stand for. (Copies of them by circle
// number would write some two hundred megabytes for a million shapes.)
struct Circles {
    const std::vector<AreaData::Circle>* arcs = nullptr;
    const std::vector<AreaData::Stand>* stands = nullptr;
    size_t first = 0;
    int32_t Same(size_t c) const { return c < first ? int32_t(c) : (*stands)[c - first].arc; }
    const AreaData::Circle& Of(size_t c) const { return (*arcs)[size_t(Same(c))]; }
    const AreaData::Stand& Run(size_t s) const { return (*stands)[s]; }
    int Chords(size_t s) const { return Run(s).k1 - Run(s).k0; }
    // Twice the area standing run s's chords enclose with it, counter-clockwise round: m chords of
    // angle t / m each, inscribed, r^2 (m sin(t / m) - sin t). Only the contours ask (few runs).
    double Bulge(size_t s) const
    {
        const double r = double(Of(first + s).radius), m = double(Chords(s)), t = Run(s).angle;
        return r * r * (m * std::sin(t / m) - std::sin(t));
    }
    // No more than Bulge(s) (a run spans no more than a half circle: m sin(t / m) >= sin t there,
    // and m sin(t / m) <= t), without its sines: r^2 (t - sin t) <= r^2 t^3 / 6.
    double BulgeBound(size_t s) const
    {
        const double r = double(Of(first + s).radius), t = Run(s).angle;
        return r * r * t * t * t / 6.0;
    }
    std::function<SYS_Point(size_t, int)> corner; // corner k of standing run s, along its arc
};

class Assembler {
public:
    // `next`: by boundary edge, the one its contour goes on by (-1 none).
    Assembler(sasarea::Big<Directed> dirs, sasarea::Big<int32_t> next, const Circles& circles, SasAreaStats& stats)
        : dirs_(std::move(dirs)), circles_(circles), stats_(stats),
          next_(std::move(next))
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
    const Circles& circles_;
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
        // A standing run's chords bulge beyond its edge: by far more than the doubles' error, so
        // only a contour without one needs the exact figure (a circle of two runs has none else).
        // Beyond twice the bound of the bulges (a tenth more for the doubles' error) the corners'
        // area keeps its sign with them added: their sines are worked out only when it does not.
        double bound = 0;
        bool runs = false;
        for (const Corner& u : pts)
            if (u.arc >= 0 && size_t(u.arc) >= circles_.first) bound += circles_.BulgeBound(size_t(u.arc) - circles_.first), runs = true;
        if (runs && !(std::fabs(double(area)) > 2.2 * bound + 1.0)) {
            double bulge = 0;
            for (const Corner& u : pts)
                if (u.arc >= 0 && size_t(u.arc) >= circles_.first) bulge += u.sense * circles_.Bulge(size_t(u.arc) - circles_.first);
            if (bulge != 0) {
                const double total = double(area) + bulge;
                area = total > 0 ? 1 : (total < 0 ? -1 : 0);
            }
        }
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
    auto same = [&](const Corner& u, const Corner& v) {
        return u.arc >= 0 && v.arc >= 0 && u.sense == v.sense && circles_.Same(size_t(u.arc)) == circles_.Same(size_t(v.arc));
    };
    size_t start = 0;
    while (start < k && same(pts[(start + k - 1) % k], pts[start])) ++start;
    SasGeom g;
    g.flags = flags;
    g.corners.reserve(k + 1);
    auto corner = [&](const Corner& u) {
        SasCorner sc{u.p, {}, 0, false};
        if (u.arc >= 0) {
            const AreaData::Circle& circle = circles_.Of(size_t(u.arc));
            sc.centre = circle.centre, sc.radius = u.sense * circle.radius, sc.arc = true;
        }
        g.corners.push_back(sc);
    };
    if (start == k) {
        if (k < 2) return;
        corner(pts[0]);
        // The corner half way round the circle's chords: a standing run counts its own.
        auto weight = [&](const Corner& u) {
            return size_t(u.arc) >= circles_.first ? size_t(circles_.Chords(size_t(u.arc) - circles_.first)) : size_t(1);
        };
        size_t total = 0;
        for (const Corner& u : pts) total += weight(u);
        size_t at = total / 2;
        for (const Corner& u : pts) {
            if (at < weight(u)) {
                Corner half = u;
                if (at > 0) {
                    const size_t s = size_t(u.arc) - circles_.first;
                    const int chords = circles_.Chords(s);
                    half.p = circles_.corner(s, u.p == circles_.Run(s).start ? int(at) : chords - int(at));
                }
                corner(half);
                break;
            }
            at -= weight(u);
        }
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

int AreaData::ChordCount(const SYS_Point& p, const SYS_Point& q, const SYS_Point& centre, double r, int sense)
{
    return ChordsOf(Sweep(p, q, centre, sense), r, p == q);
}

double AreaData::ChordStep(double r) { return r > kChordSag ? 2.0 * std::acos(1.0 - kChordSag / r) : kTwoPi; }

int AreaData::ChordsOfStep(double sweep, double step, bool whole)
{
    return int(std::clamp(std::ceil(sweep / step), whole ? 3.0 : 1.0, 4096.0));
}

void AreaData::EdgePoints(const InEdge& in, std::vector<SYS_Point>& pts) const
{
    pts.clear();
    pts.push_back(in.p);
    if (in.arc >= 0) {
        const Circle& c = arcs_[size_t(in.arc)];
        const double r = double(c.radius);
        const int sense = in.sense;
        const double sweep = Sweep(in.p, in.q, c.centre, sense);
        const int n = ChordCount(in.p, in.q, c.centre, r, sense);
        const double a0 = std::atan2(double(in.p.y) - c.centre.y, double(in.p.x) - c.centre.x);
        for (int k = 1; k < n; ++k) {
            double a = a0 + sense * sweep * double(k) / double(n);
            pts.push_back(OnCircle(c.centre, r, a));
        }
    }
    pts.push_back(in.q);
}

// The arc from p to q about centre (radius > 0 counter-clockwise; p = q the whole circle), kept
// whole: EdgePoints makes its chords.
void AreaData::AddArc(const SYS_Point& p, const SYS_Point& q, const SYS_Point& centre, int32_t radius, int side)
{
    const int sense = radius > 0 ? 1 : -1;
    const double r = std::fabs(double(radius));
    const int32_t arc = ArcIndex(centre, int32_t(r));
    const int8_t step = int8_t(side < 0 ? -1 : (side > 0 ? 1 : 0));
    input_.push_back({p, q, int8_t(operand_), step, int8_t(sense), extra_, arc});
}

int64_t AreaData::EdgeCount() const
{
    int64_t count = 0;
    for (const InEdge& in : input_) {
        if (in.arc < 0) ++count;
        else count += ChordCount(in.p, in.q, arcs_[size_t(in.arc)].centre, double(arcs_[size_t(in.arc)].radius), in.sense);
    }
    return count;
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

namespace {

// Arcs of a smaller radius, or of fewer chords, are swept as their chords alone.
constexpr double kStandRadius = 1000.0;
constexpr int kStandChords = 6;
// A run of chords stands as one edge only when nothing else comes within this of the box of its
// corners (which holds the chords and the edge between their ends): then no crossing, touch or
// rounded point is near either.
constexpr int32_t kStandClear = 4;
// An arc's search for its standing runs costs about what two plain edges cost in the passes after
// it: the threads for the search are counted by that weight.
constexpr size_t kTakeWeight = 2;
constexpr size_t kLongStands = 8u << 20;

SYS_Box GrownBox(const SYS_Point* pts, size_t n, int32_t grow)
{
    SYS_Box b(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (size_t i = 0; i < n; ++i)
        b.x0 = std::min(b.x0, pts[i].x), b.y0 = std::min(b.y0, pts[i].y), b.x1 = std::max(b.x1, pts[i].x),
        b.y1 = std::max(b.y1, pts[i].y);
    return SYS_Box(int32_t(std::max<int64_t>(INT32_MIN, int64_t(b.x0) - grow)),
                   int32_t(std::max<int64_t>(INT32_MIN, int64_t(b.y0) - grow)),
                   int32_t(std::min<int64_t>(INT32_MAX, int64_t(b.x1) + grow)),
                   int32_t(std::min<int64_t>(INT32_MAX, int64_t(b.y1) + grow)));
}

// The code of a straight edge's ends among its box's corners, as the standing runs' lists hold it.
int32_t StraightCode(const SYS_Point& p, const SYS_Point& q)
{
    const SYS_Point lo(std::min(p.x, q.x), std::min(p.y, q.y));
    const bool up = p.x != q.x && p.y != q.y && (p.x < q.x) != (p.y < q.y);
    const bool right = up ? p.x > q.x : p != lo;
    return -(int32_t(up) | (int32_t(right) << 1));
}

bool BoxesMeet(const SYS_Box& a, const SYS_Box& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

// Whether the segment pq meets the box (in doubles: the callers' margins are units wide).
bool SegmentMeetsBox(const SYS_Point& p, const SYS_Point& q, const SYS_Box& b)
{
    if (!BoxesMeet(b, SYS_Box(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y))))
        return false;
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    int sides = 0;
    for (const double x : {double(b.x0), double(b.x1)})
        for (const double y : {double(b.y0), double(b.y1)}) {
            const double c = dx * (y - p.y) - dy * (x - p.x);
            sides |= c > 0 ? 1 : (c < 0 ? 2 : 3);
        }
    return sides == 3;
}

// Whether the box meets the ring about c from r0 to r1.
bool BoxMeetsRing(const SYS_Box& b, const SYS_Point& c, double r0, double r1)
{
    const double nx = std::clamp(double(c.x), double(b.x0), double(b.x1)) - c.x;
    const double ny = std::clamp(double(c.y), double(b.y0), double(b.y1)) - c.y;
    const double fx = std::max(std::fabs(double(b.x0) - c.x), std::fabs(double(b.x1) - c.x));
    const double fy = std::max(std::fabs(double(b.y0) - c.y), std::fabs(double(b.y1) - c.y));
    return nx * nx + ny * ny <= r1 * r1 && fx * fx + fy * fy >= r0 * r0;
}

} // namespace

SYS_Point AreaData::ChordPoint(const InEdge& in, int k) const
{
    const Circle& c = arcs_[size_t(in.arc)];
    const double r = double(c.radius);
    const int n = ChordCount(in.p, in.q, c.centre, r, in.sense);
    if (k <= 0) return in.p;
    if (k >= n) return in.q;
    const double sweep = Sweep(in.p, in.q, c.centre, in.sense);
    const double a0 = std::atan2(double(in.p.y) - c.centre.y, double(in.p.x) - c.centre.x);
    const double a = a0 + in.sense * sweep * double(k) / double(n);
    return OnCircle(c.centre, r, a);
}

size_t AreaData::ToEdges(sasarea::EdgeList& edges, std::vector<Stand>* stands) const
{
    // The third operand and the lines of no operand are only for the piece map.
    auto takes = [](const InEdge& in) { return in.operand <= 1 && in.side != 0; };
    std::vector<SYS_Point> pts;
    auto push = [&](sasarea::EdgeList& out, const InEdge& in, const SYS_Point& p, const SYS_Point& q, int32_t arc) {
        if (p == q) return;
        sasarea::Edge e;
        bool forward = PtLess(p, q);
        e.a = forward ? p : q;
        e.b = forward ? q : p;
        int w = forward ? in.side : -in.side;
        (in.operand ? e.wB : e.wA) = w;
        e.arc = Edge::ArcOf(arc, forward ? in.sense : -in.sense);
        out.push_back(e);
    };
    bool standing = false;
    for (const InEdge& in : input_)
        standing |= stands && takes(in) && in.arc >= 0 && double(arcs_[size_t(in.arc)].radius) >= kStandRadius;
    if (!standing) {
        edges.reserve(size_t(double(EdgeCount()) * sasarea::kPieceRoom) + 16);
        for (const InEdge& in : input_) {
            if (!takes(in)) continue;
            EdgePoints(in, pts);
            for (size_t k = 0; k + 1 < pts.size(); ++k) push(edges, in, pts[k], pts[k + 1], in.arc);
        }
        return 0;
    }
    // The items that go in, and the boxes of all of them in a grid.
    std::vector<int32_t> items;
    items.reserve(input_.size());
    for (size_t i = 0; i < input_.size(); ++i)
        if (takes(input_[i])) items.push_back(int32_t(i));
    // By item, its box as an edge from its lower left to its upper right corner; the edge's
    // weights and arc (which the grid does not read) hold what the search reads of it beside its
    // box: wA the radius of its entries in the cells' lists, wB and arc an arc's centre.
    sasarea::EdgeList boxes;
    sasarea::CellGrid grid;
    // An item in a cell's list: with its box, what the search for standing runs reads of a
    // straight neighbour (the neighbours' own records lie anywhere): its ends are two opposite
    // corners of its box (radius 0 or -2: its lower left and upper right, -1 or -3 its upper left
    // and lower right; -2 and -3 with its start the right one); an arc has its circle's radius (> 0).
    struct Listed {
        SYS_Box box;
        int32_t item; // among items
        int32_t radius;
    };
    // A neighbour of the arc being taken: an arc's with its circle's centre.
    struct Near {
        SYS_Box box;
        int32_t radius;
        SYS_Point centre;
    };
    auto ends = [](const Near& l, SYS_Point& p, SYS_Point& q) {
        const bool up = (-l.radius) & 1;
        p = SYS_Point(l.box.x0, up ? l.box.y1 : l.box.y0), q = SYS_Point(l.box.x1, up ? l.box.y0 : l.box.y1);
        if ((-l.radius) & 2) std::swap(p, q);
    };
    sasarea::Big<uint32_t> listFirst; // by cell, offsets into listed
    sasarea::Big<Listed> listed;
    // By item, an arc's start angle, sweep and chord count, worked out with its box: its search
    // for standing runs reads them again.
    struct Turn {
        double a0, sweep;
        int32_t chords;
    };
    sasarea::Big<Turn> turns;
    // The chord step of the radius asked for last (an arc's neighbours in the input mostly share it).
    struct Step {
        double r = -1.0, step = 0.0;
        double Of(double radius)
        {
            if (radius != r) r = radius, step = ChordStep(radius);
            return step;
        }
    };
    auto boxOf = [&](const InEdge& in, Turn& turn, Step& step) {
        if (in.arc < 0) {
            const SYS_Point both[2] = {in.p, in.q};
            return GrownBox(both, 2, 0);
        }
        // An arc's ends and the extremes of its circle it passes, a unit more for the rounding.
        const Circle& c = arcs_[size_t(in.arc)];
        SYS_Point reach[6] = {in.p, in.q, in.p, in.p, in.p, in.p};
        double a0 = 0;
        const double sweep = Sweep(in.p, in.q, c.centre, in.sense, &a0);
        turn = {a0, sweep, ChordsOfStep(sweep, step.Of(double(c.radius)), in.p == in.q)};
        const SYS_Point ext[4] = {{c.centre.x + c.radius, c.centre.y}, {c.centre.x, c.centre.y + c.radius},
                                  {c.centre.x - c.radius, c.centre.y}, {c.centre.x, c.centre.y - c.radius}};
        for (int q = 0; q < 4; ++q) {
            double t = in.sense * (q * kTwoPi / 4 - a0);
            t -= kTwoPi * std::floor(t / kTwoPi);
            // A margin for the angles' error: an extreme taken in too many only grows the box.
            if (t <= sweep + 1e-9 || t >= kTwoPi - 1e-9) reach[2 + q] = ext[q];
        }
        return GrownBox(reach, 6, 1);
    };
    constexpr size_t kRuns = 64;
    {
        // Each item's box on its own (an arc's takes its angles): in runs on several threads.
        boxes.resize(items.size());
        turns.resize(items.size());
        sasarea::ForEachPart(kRuns, items.size(), threads_, [&](size_t run) {
            const size_t t0 = items.size() * run / kRuns, t1 = items.size() * (run + 1) / kRuns;
            Step step;
            for (size_t t = t0; t < t1; ++t) {
                const InEdge& in = input_[size_t(items[t])];
                const SYS_Box b = boxOf(in, turns[t], step);
                sasarea::Edge& e = boxes[t];
                e.a = SYS_Point(b.x0, b.y0), e.b = SYS_Point(b.x1, b.y1);
                if (e.a == e.b) e.b.x = e.a.x + 1;
                if (in.arc >= 0) {
                    const Circle& c = arcs_[size_t(in.arc)];
                    e.wA = c.radius, e.wB = c.centre.x, e.arc = c.centre.y;
                } else {
                    e.wA = StraightCode(in.p, in.q);
                }
            }
        });
        // Cells of about twice an item's extent, listing each item with its box (read in order).
        grid.Frame(boxes, 2.0, 1.0);
        sasarea::ListInBands(
            grid, boxes.size(), threads_, listFirst,
            [&](size_t j, int64_t& cx0, int64_t& cy0, int64_t& cx1, int64_t& cy1, bool& skip) {
                grid.Range(boxes[j], 0, cx0, cy0, cx1, cy1);
                skip = false;
                return true;
            },
            [&](size_t count) { listed.resize(count); },
            [&](uint32_t slot, uint32_t j) {
                listed[slot] = {SYS_Box(boxes[j].a.x, boxes[j].a.y, boxes[j].b.x, boxes[j].b.y), int32_t(j), boxes[j].wA};
            });
    }
    // What comes near the arc being taken (the candidates found by the grid), and whether any of
    // them comes near a box.
    auto blocks = [&](const SYS_Box& box, const Near& l) {
        if (!BoxesMeet(box, l.box)) return false;
        if (l.radius <= 0) {
            SYS_Point p, q;
            ends(l, p, q);
            return SegmentMeetsBox(p, q, box);
        }
        // Another arc's chords lie within its box and within 3 units inside to 1 outside its circle.
        return BoxMeetsRing(box, l.centre, double(l.radius) - 3.0, double(l.radius) + 1.0);
    };
    auto clear = [&](const SYS_Box& box, const std::vector<Near>& candidates) {
        for (const Near& l : candidates)
            if (blocks(box, l)) return false;
        return true;
    };
    // The items are taken in runs on several threads, each run with its own scratch and its own
    // edges and standing runs; joined in item order, they are what one thread would have made.
    struct Scratch {
        std::vector<SYS_Point> pts;
        // What comes near the arc being taken (the candidates found by the grid), and what of
        // that can block its runs.
        std::vector<Near> near, blockers;
        // By corner: bit 1 a run ends there, bit 2 the chord from it never stands. A handful of
        // marks an arc (its ends and its circle's extremes), kept by corner (the arc has a hundred
        // or more).
        std::vector<std::pair<int, int>> cuts;
        sasarea::EdgeList made; // few edges an item now: moved into room for their pieces at the end
        std::vector<Stand> stands; // numbered from the run's first
        std::pair<int, SYS_Point> made8[8]; // corners of the arc being taken, by number modulo 8
    };
    auto take = [&](size_t t, Scratch& sc) {
        auto mark = [&](int at, int bits) {
            auto it = std::lower_bound(sc.cuts.begin(), sc.cuts.end(), std::pair<int, int>(at, 0));
            if (it != sc.cuts.end() && it->first == at) it->second |= bits;
            else sc.cuts.insert(it, {at, bits});
        };
        auto marked = [&](int at) {
            auto it = std::lower_bound(sc.cuts.begin(), sc.cuts.end(), std::pair<int, int>(at, 0));
            return it != sc.cuts.end() && it->first == at ? it->second : 0;
        };
        // The first marked corner past `at`.
        auto nextMark = [&](int at) {
            return std::upper_bound(sc.cuts.begin(), sc.cuts.end(), std::pair<int, int>(at, INT_MAX))->first;
        };
        const InEdge& in = input_[size_t(items[t])];
        if (in.arc < 0) {
            push(sc.made, in, in.p, in.q, -1);
            return;
        }
        const double r = double(arcs_[size_t(in.arc)].radius);
        // The arc's start angle and sweep, worked out once for its box, chords, marks and runs.
        const double a0 = turns[t].a0, sweep = turns[t].sweep;
        const int n = turns[t].chords;
        if (r < kStandRadius || n < kStandChords) {
            EdgePoints(in, sc.pts);
            for (size_t k = 0; k + 1 < sc.pts.size(); ++k) push(sc.made, in, sc.pts[k], sc.pts[k + 1], in.arc);
            return;
        }
        sc.near.clear();
        {
            // Each item met once: in the cell of the lower-left corner of its box and the arc's
            // grown box's overlap.
            const sasarea::Edge& b = boxes[t];
            const SYS_Point corners[2] = {b.a, b.b};
            const SYS_Box g = GrownBox(corners, 2, kStandClear);
            int64_t cx0, cy0, cx1, cy1;
            grid.Range(b, kStandClear, cx0, cy0, cx1, cy1);
            // The cell's bounds (the outer cells reach out to whatever the clamping gives them):
            // a point lies in the cell exactly when Col and Row give it.
            auto lowAt = [&](int64_t c, int64_t o) { return c == 0 ? INT64_MIN : o + c * grid.size; };
            auto highAt = [&](int64_t c, int64_t o, int64_t cells) { return c == cells - 1 ? INT64_MAX : o + (c + 1) * grid.size; };
            const Listed* list = listed.data();
            // Within one cell every item is met once anyway.
            const bool one = cx0 == cx1 && cy0 == cy1;
            for (int64_t cy = cy0; cy <= cy1; ++cy) {
                const int64_t y0 = lowAt(cy, grid.oy), y1 = highAt(cy, grid.oy, grid.ny);
                for (int64_t cx = cx0; cx <= cx1; ++cx) {
                    const int64_t x0 = lowAt(cx, grid.ox), x1 = highAt(cx, grid.ox, grid.nx);
                    const size_t c = grid.Index(cx, cy);
                    for (uint32_t i = listFirst[c], end = listFirst[c + 1]; i < end; ++i) {
                        const Listed& l = list[i];
                        // All four sides at once: most items miss the box.
                        if (!((l.box.x0 <= g.x1) & (g.x0 <= l.box.x1) & (l.box.y0 <= g.y1) & (g.y0 <= l.box.y1)) || size_t(l.item) == t)
                            continue;
                        const int64_t mx = std::max(g.x0, l.box.x0), my = std::max(g.y0, l.box.y0);
                        if (one || (mx >= x0 && mx < x1 && my >= y0 && my < y1))
                            sc.near.push_back({l.box, l.radius,
                                               l.radius > 0 ? SYS_Point(boxes[size_t(l.item)].wB, boxes[size_t(l.item)].arc) : SYS_Point()});
                    }
                }
            }
        }
        const SYS_Point& centre = arcs_[size_t(in.arc)].centre;
        // A straight item leaving an end of the arc away from its circle's inside (its tangent, or
        // turning outward) meets the chords there only at that end and comes near them nowhere
        // else: the end's chord may stand then.
        {
            size_t kept = 0;
            for (const Near& l : sc.near) {
                SYS_Point op, oq;
                ends(l, op, oq);
                bool shares = false, outward = l.radius <= 0;
                for (int e = 0; e < 2 && outward; ++e) {
                    const SYS_Point& v = e ? in.q : in.p;
                    if (op != v && oq != v) continue;
                    const SYS_Point& w = op == v ? oq : op;
                    const __int128 inward = __int128(int64_t(w.x) - v.x) * (int64_t(centre.x) - v.x) +
                                            __int128(int64_t(w.y) - v.y) * (int64_t(centre.y) - v.y);
                    shares = true, outward = inward <= 0;
                }
                if (!shares || !outward) sc.near[kept++] = l;
            }
            sc.near.resize(kept);
        }
        // Corner k of the chords, as EdgePoints makes it.
        // The search asks for some corners more than once: the last few made are kept.
        for (auto& m : sc.made8) m.first = -1;
        auto corner = [&](int k) {
            if (k <= 0) return in.p;
            if (k >= n) return in.q;
            std::pair<int, SYS_Point>& m = sc.made8[size_t(k) & 7];
            if (m.first != k) m = {k, OnCircle(centre, r, a0 + in.sense * sweep * double(k) / double(n))};
            return m.second;
        };
        // Within a half of the circle between its extremes in x the corners run one way in x (the
        // rounding keeps that, if not strictly), and one way in y but past an extreme in y: so a
        // run's box is that of its ends and of the extremes in y it passes (the corners lie within
        // half a unit of the circle). No run passes an extreme in x: a chord holding one never
        // stands; one at a corner, within the angles' error, ends the runs there.
        sc.cuts.assign({{0, 1}, {n, 1}});
        double top[2] = {-1.0, -1.0}; // where the arc passes its circle's highest and lowest point
        for (int q = 0; q < 4; ++q) {
            double u = in.sense * (q * kTwoPi / 4 - a0);
            u -= kTwoPi * std::floor(u / kTwoPi);
            if (u > sweep + 1e-9 && u < kTwoPi - 1e-9) continue;
            const double at = u >= sweep ? (u - sweep <= 1e-9 ? double(n) : 0.0) : u * n / sweep;
            if (q % 2) {
                top[q / 2] = at;
                continue;
            }
            const int nearest = int(std::lround(at));
            if (std::fabs(at - nearest) <= 1e-6) {
                mark(std::clamp(nearest, 0, n), 1);
            } else {
                const int chord = std::clamp(int(std::floor(at)), 0, n - 1);
                mark(chord, 3);
            }
        }
        const int quarter = std::max(2, int(std::floor(double(n) * (kTwoPi / 4) / sweep)));
        int k = 0;
        SYS_Point from = in.p;
        auto chordsTo = [&](int to) {
            for (; k < to; ++k) {
                const SYS_Point next = corner(k + 1);
                push(sc.made, in, from, next, in.arc);
                from = next;
            }
        };
        // The box a run from here to corner e (at `at`) must keep clear.
        const int64_t ryTop = std::min<int64_t>(INT32_MAX, int64_t(centre.y) + (int64_t(r) + 1));
        const int64_t ryBottom = std::max<int64_t>(INT32_MIN, int64_t(centre.y) - (int64_t(r) + 1));
        auto runBox = [&](int e, const SYS_Point& at) {
            int64_t x0 = std::min(from.x, at.x), x1 = std::max(from.x, at.x);
            int64_t y0 = std::min(from.y, at.y), y1 = std::max(from.y, at.y);
            auto passes = [&](double h) { return h >= 0 && h > k - 1e-6 && h < e + 1e-6; };
            if (passes(top[0])) x0 = std::min<int64_t>(x0, centre.x), x1 = std::max<int64_t>(x1, centre.x), y1 = std::max(y1, ryTop);
            if (passes(top[1])) x0 = std::min<int64_t>(x0, centre.x), x1 = std::max<int64_t>(x1, centre.x), y0 = std::min(y0, ryBottom);
            return SYS_Box(int32_t(std::max<int64_t>(INT32_MIN, x0 - kStandClear)), int32_t(std::max<int64_t>(INT32_MIN, y0 - kStandClear)),
                           int32_t(std::min<int64_t>(INT32_MAX, x1 + kStandClear)), int32_t(std::min<int64_t>(INT32_MAX, y1 + kStandClear)));
        };
        // Only what meets the longest run's box can block a shorter one (a run's box grows with
        // its end): those are the blockers the search tests.
        auto clearTo = [&](int e, SYS_Point* at) {
            *at = corner(e);
            return clear(runBox(e, *at), sc.blockers);
        };
        // Where the search for a run's end starts: the end before the first whose run's box, with
        // the corners taken on the circle itself, meets a blocker's box (a straight blocker along
        // an axis is met there, any other no sooner). Within a run the corners go one way in x,
        // and in y too unless it passes an extreme in y: the box meets a blocker's once its far
        // corner has passed the blocker's near side both ways (or in x alone).
        auto guess = [&](int last, const SYS_Point& lastAt) {
            const int dx = (lastAt.x > from.x) - (lastAt.x < from.x), dy = (lastAt.y > from.y) - (lastAt.y < from.y);
            bool passes = false;
            for (const double h : top) passes |= h >= 0 && h > k + 1e-6 && h < last - 1e-6;
            // Sides of the circle the run lies on: above or below its centre, right or left of it.
            const int64_t above = int64_t(from.y) + lastAt.y - 2 * int64_t(centre.y), right = int64_t(from.x) + lastAt.x - 2 * int64_t(centre.x);
            // The end (as a fraction of chords) where the corners reach angle a.
            auto endAt = [&](double a) {
                double u = in.sense * (a - a0);
                u -= kTwoPi * std::floor(u / kTwoPi);
                if (u > 0.5 * (sweep + kTwoPi)) u -= kTwoPi;
                return u * double(n) / sweep;
            };
            double first = double(last) + 1;
            for (const Near& l : sc.blockers) {
                double at = double(k);
                if (dx != 0 && above != 0) {
                    const double side = dx > 0 ? double(l.box.x0) - kStandClear : double(l.box.x1) + kStandClear;
                    if (dx > 0 ? side > from.x : side < from.x) {
                        const double c = std::acos(std::clamp((side - centre.x) / r, -1.0, 1.0));
                        at = std::max(at, endAt(above > 0 ? c : -c));
                    }
                }
                if (dy != 0 && right != 0 && !passes && at < first) {
                    const double side = dy > 0 ? double(l.box.y0) - kStandClear : double(l.box.y1) + kStandClear;
                    if (dy > 0 ? side > from.y : side < from.y) {
                        const double c = std::asin(std::clamp((side - centre.y) / r, -1.0, 1.0));
                        at = std::max(at, endAt(right > 0 ? c : kTwoPi / 2 - c));
                    }
                }
                if (l.radius > 0 && at < first) {
                    // Another arc blocks where the run's box meets its ring, mostly about where the
                    // run's corners reach its circle: the first end past `at` where the circles cross.
                    const double ux = double(l.centre.x) - centre.x, uy = double(l.centre.y) - centre.y;
                    const double d = std::sqrt(ux * ux + uy * uy), radius = double(l.radius);
                    const double c = d > 0 ? (r * r + d * d - radius * radius) / (2 * r * d) : 2.0;
                    double cross = double(last) + 1;
                    if (c > -1 && c < 1) {
                        const double toward = std::atan2(uy, ux), half = std::acos(c);
                        for (const double a : {toward - half, toward + half})
                            if (const double e = endAt(a); e >= at) cross = std::min(cross, e);
                    }
                    // Or where the box's corners level with the run's start reach that circle.
                    if (dx != 0 && above != 0) {
                        const double h = double(from.y) - l.centre.y, w2 = radius * radius - h * h;
                        for (int side = -1; w2 > 0 && side <= 1; side += 2) {
                            const double x = l.centre.x + side * std::sqrt(w2);
                            if (dx > 0 ? x <= from.x : x >= from.x) continue;
                            const double a = std::acos(std::clamp((x - centre.x) / r, -1.0, 1.0));
                            if (const double e = endAt(above > 0 ? a : -a); e >= at) cross = std::min(cross, e);
                        }
                    }
                    if (dy != 0 && right != 0 && !passes) {
                        const double w = double(from.x) - l.centre.x, h2 = radius * radius - w * w;
                        for (int side = -1; h2 > 0 && side <= 1; side += 2) {
                            const double y = l.centre.y + side * std::sqrt(h2);
                            if (dy > 0 ? y <= from.y : y >= from.y) continue;
                            const double a = std::asin(std::clamp((y - centre.y) / r, -1.0, 1.0));
                            if (const double e = endAt(right > 0 ? a : kTwoPi / 2 - a); e >= at) cross = std::min(cross, e);
                        }
                    }
                    if (cross <= double(last)) at = cross;
                }
                first = std::min(first, at);
            }
            return int(std::ceil(first)) - 1;
        };
        // A run stands for its corners only when its end of least x is its least corner: the
        // contours start at their least corner, which must be a corner they keep.
        auto leastAtEnd = [&](int e, const SYS_Point& at) {
            if (at.x == from.x) return false;
            return at.x > from.x ? corner(k + 1).x > from.x : corner(e - 1).x > at.x;
        };
        for (int s0 = 0; s0 < n;) {
            if (marked(s0) & 2) {
                chordsTo(++s0);
                continue;
            }
            // The run of corners s0 .. s1 may stand.
            const int s1 = std::min(n, nextMark(s0));
            chordsTo(s0);
            s0 = s1;
            // Whether the run before was stopped by something near it: the next one starts there.
            bool pressed = false;
            while (k + 2 <= s1) {
                // A run spans a quarter of the circle at most, so that its box holds none of the
                // arc's other chords (but the two next to it) and no two runs share their ends.
                const int last = std::min(s1, k + quarter);
                const SYS_Point lastAt = corner(last);
                const SYS_Box reach = runBox(last, lastAt);
                // What blocks the whole run: only that can block a shorter one.
                sc.blockers.clear();
                for (const Near& l : sc.near)
                    if (blocks(reach, l)) sc.blockers.push_back(l);
                // The farthest end that keeps the run clear: the whole run mostly. A run's box grows
                // with its end, so the ends that keep it clear are those up to one: every end up
                // to lo does, none from hi on (k + 1 and last + 1 while nothing is known).
                int lo = k + 1, hi = last + 1;
                SYS_Point goodAt;
                if (last > k + 2) {
                    if (sc.blockers.empty()) lo = last, goodAt = lastAt;
                    else hi = last;
                }
                if (hi - lo > 1) {
                    auto test = [&](int e) {
                        SYS_Point at;
                        if (!clearTo(e, &at)) return hi = e, false;
                        lo = e, goodAt = at;
                        return true;
                    };
                    // Right after a run that something stopped, the shortest run is mostly stopped
                    // too: tried first, it spares the guess (the end found is the same either way).
                    if (pressed) test(lo + 1);
                    // From the guess, step out by doubling until the one is passed, then halve.
                    if (hi - lo > 1) {
                        if (test(std::clamp(guess(last, lastAt), lo + 1, hi - 1)))
                            for (int step = 1; hi - lo > 1 && test(std::min(lo + step, hi - 1)); step *= 2) {}
                        else
                            for (int step = 1; hi - lo > 1 && !test(std::max(hi - step, lo + 1)); step *= 2) {}
                    }
                    while (hi - lo > 1) test(lo + (hi - lo) / 2);
                }
                pressed = !sc.blockers.empty();
                if (lo < k + 2) {
                    chordsTo(k + 1);
                    continue;
                }
                int good = lo;
                while (good >= k + 2 && !leastAtEnd(good, goodAt)) {
                    if (goodAt.x > from.x || good == k + 2) break;
                    --good, goodAt = corner(good);
                }
                // The run found is held to everything near the arc before it stands: within the
                // whole run's box only the blockers can block it, and the end the search found
                // is clear of them.
                auto held = [&] {
                    const SYS_Box box = runBox(good, goodAt);
                    if (box.x0 >= reach.x0 && box.y0 >= reach.y0 && box.x1 <= reach.x1 && box.y1 <= reach.y1)
                        return good == lo || clear(box, sc.blockers);
                    return clear(box, sc.near);
                };
                if (good < k + 2 || !leastAtEnd(good, goodAt) || !held()) {
                    chordsTo(k + 1);
                    continue;
                }
                push(sc.made, in, from, goodAt, int32_t(arcs_.size() + sc.stands.size()));
                sc.stands.push_back({in.arc, items[t], int32_t(k), int32_t(good), from, sweep * double(good - k) / double(n)});
                k = good, from = goodAt;
            }
            chordsTo(s1);
        }
        chordsTo(n);
    };
    // A small input is taken in one run: each run reserves room of its own.
    const size_t parts = sasarea::PartsWorth(kRuns, items.size() * kTakeWeight, threads_);
    std::vector<Scratch> runs(parts);
    sasarea::ForEachPart(parts, items.size() * kTakeWeight, threads_, [&](size_t run) {
        Scratch& sc = runs[run];
        const size_t t0 = items.size() * run / parts, t1 = items.size() * (run + 1) / parts;
        sc.made.reserve((t1 - t0) * 4 + 16);
        for (size_t t = t0; t < t1; ++t) take(t, sc);
    });
    grid.Free();
    sasarea::EdgeList().swap(boxes);
    sasarea::Big<Turn>().swap(turns);
    sasarea::Big<Listed>().swap(listed);
    // The runs' edges joined in run order; a run's standing runs follow those of the runs before
    // it, their circles renumbered (on the runs' threads, in place) before the run's edges are
    // copied on (in one piece each: made room filled in place would first be written over with
    // empty edges, hundreds of megabytes for a million shapes), and its room given back.
    std::vector<int32_t> shift(parts, 0);
    // A long list of standing runs is made in one piece: grown by doubling it would hold one and a
    // half times itself beside the runs' own at the peak.
    size_t standCount = 0, edgeCount = 0;
    for (const Scratch& sc : runs) standCount += sc.stands.size(), edgeCount += sc.made.size();
    if (standCount * sizeof(Stand) >= kLongStands) stands->reserve(stands->size() + standCount);
    for (size_t run = 0; run < parts; ++run) {
        shift[run] = 2 * int32_t(stands->size());
        stands->insert(stands->end(), runs[run].stands.begin(), runs[run].stands.end());
        std::vector<Stand>().swap(runs[run].stands);
    }
    const int32_t first = int32_t(arcs_.size());
    sasarea::ForEachPart(parts, edgeCount, threads_, [&](size_t run) {
        if (shift[run] == 0) return;
        for (sasarea::Edge& e : runs[run].made)
            if (e.arc >= 0 && e.Circle() >= first) e.arc += shift[run];
    });
    edges.reserve(size_t(double(edgeCount) * sasarea::kPieceRoom) + 16);
    for (Scratch& sc : runs) {
        edges.insert(edges.end(), sc.made.begin(), sc.made.end());
        sc = Scratch();
    }
    return items.size();
}

void AreaData::KeepPassing(const sasarea::EdgeList& edges, const sasarea::Coverage& coverage,
                           const sasarea::InsideRule& inside)
{
    // Opposite signs on the two sides, the other operand 0 on both.
    auto flips = [](int64_t above, int64_t below, int64_t other, int64_t otherBelow) {
        return above * below < 0 && other == 0 && otherBelow == 0;
    };
    for (size_t i = 0; i < edges.size(); ++i) {
        const sasarea::Edge& g = edges[i];
        if (sasarea::Dead(g)) continue;
        const int32_t a = coverage.a[i], b = coverage.b[i], a0 = a - g.wA, b0 = b - g.wB;
        if (!inside(a, b) || !inside(a0, b0) || !(flips(a, a0, b, b0) || flips(b, b0, a, a0))) continue;
        SasPiece p;
        p.from = g.a, p.to = g.b;
        // A chord of an input circle keeps it; a chord run that stood for its chords is one edge.
        if (const int32_t c = g.Circle(); c >= 0 && size_t(c) < arcs_.size())
            p.centre = arcs_[size_t(c)].centre, p.radius = g.Sense() * arcs_[size_t(c)].radius;
        p.step[0] = g.wA, p.step[1] = g.wB;
        p.above[0] = a, p.above[1] = b;
        passing_.push_back(p);
    }
}

int AreaData::Run(Mode mode)
{
    stats_ = {};
    result_.clear();
    sasarea::EdgeList edges;
    std::vector<Stand> stands;
    const size_t items = ToEdges(edges, chordRuns_ ? &stands : nullptr);
    stats_.inputEdges = int64_t(edges.size());
    sasarea::SplitStats split;
    sasarea::EdgeGroups groups;
    // The standing runs are clear of everything but their own arc's chords at their ends, and the
    // cut's cells follow the items' size (an arc's runs and chords lie along it one after another).
    const bool clear = !stands.empty() && runsClear_;
    stats_.clearRuns = clear ? int64_t(stands.size()) : 0;
    sasarea::SplitEdges(edges, split, groups, false, threads_, clear ? int32_t(arcs_.size()) : INT32_MAX, clear ? items : 0);
    stats_.crossings = split.crossings;
    stats_.passes = split.passes;
    stats_.unresolved = split.unresolved;
    const sasarea::InsideRule inside{int(mode), rule_ == kNonZero, hasSecond_};
    sasarea::Boundary boundary;
    sasarea::Coverage coverage;
    // An edge below that leads back to itself means edges still cross: counted as unresolved.
    stats_.unresolved += sasarea::CoverEdges(groups, edges, inside, boundary, keepPassing_ ? &coverage : nullptr, threads_);
    passing_.clear();
    if (keepPassing_) KeepPassing(edges, coverage, inside);
    stats_.edges = boundary.live;
    stats_.open = boundary.open;
    groups.Free();
    sasarea::Big<Directed> dirs;
    sasarea::Big<int32_t> next;
    Directions(edges, boundary, dirs, next);
    // The cut edges are done with: give their memory back before the contours are built.
    sasarea::EdgeList().swap(edges);
    boundary = {};
    Circles circles;
    circles.arcs = &arcs_, circles.stands = &stands, circles.first = arcs_.size();
    circles.corner = [&](size_t s, int k) { return ChordPoint(input_[size_t(stands[s].item)], stands[s].k0 + k); };
    Assembler(std::move(dirs), std::move(next), circles, stats_).Run(result_);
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
