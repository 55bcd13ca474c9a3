// The area builder: the boundary of the region where either operand covers (coverage not 0), cut
// into X-monotone chains, each flagged with the operand whose edge it runs along and the side the
// region lies on.
//
// Glossary.
//   Boundary piece: a stretch of a result contour between two corners, arcs cut at their leftmost
//     and rightmost points. The engine runs input edges that go straight on, or on round one
//     circle (of one operand or of both), into one contour edge; such an edge is cut where those
//     input edges end on it, and neighbouring stretches of the same flags are joined again, so a
//     chain goes on only while the operands along it stay the same. An arc is not cut within reach
//     (1.5 units) of its ends, where the engine may have rounded them.
//   Own steps of a boundary piece (d1, d2): the sums of the steps of the input edges of the first
//     and the second operand that the piece runs along, the piece taken towards larger x (upward
//     on a vertical); found by exact collinearity (or the same circle) with the input edges, and
//     for a piece whose corners the engine rounded, by the nearest edges within 1.5 units.
//   Sum above (s1): the first operand's coverage just above the piece. A boundary piece has the
//     region on one side and no coverage of either operand on the other, so s1 is d1 when the
//     region lies above and 0 when it lies below.
//   Chain flags: the marks a chain carries from (d1, d2, s1): the second operand's mark by the sign
//     of d2, with the first operand's mark when s1 != 0 or else a side mark; without d2, the first
//     operand's mark and side mark by the sign of d1; with neither, 0x600000 or 0x3000000. The
//     polygon kind 2 is in the low nibble.
#include <algorithm>
#include <cmath>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_area_feed.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sdb/sdb_records.h"

namespace {

using sasfeed::ChainPiece;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kNearEdge = 1.5;

uint32_t chainFlags(int d1, int d2, int s1)
{
    SAS_Seg piece;
    piece.step1 = int16_t(d1), piece.step2 = int16_t(d2), piece.sum1 = int16_t(s1);
    return SasAreaLists::ChainFlags(piece, 0);
}

struct InEdge {
    SYS_Point p, q, c;
    int32_t r = 0; // signed: positive counter-clockwise from p to q
    int operand = 0;
    int32_t weight = 0;
    int32_t x0 = 0, x1 = 0;
};

// The sign of the turn a -> b -> c, exact.
int orient(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c)
{
    const __int128 v = __int128(int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - __int128(int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool ptLess(const SYS_Point& p, const SYS_Point& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

double angleOf(const SYS_Point& p, const SYS_Point& c) { return std::atan2(double(p.y) - c.y, double(p.x) - c.x); }

// The sweep of an arc from angle a0 to a1 the given way round, in (0, 2 pi].
double sweepOf(double a0, double a1, int sense)
{
    double d = sense > 0 ? a1 - a0 : a0 - a1;
    while (d <= 0) d += kTwoPi;
    while (d > kTwoPi) d -= kTwoPi;
    return d;
}

// The point halfway along a piece.
void middleOf(const ChainPiece& s, double& x, double& y)
{
    if (s.radius == 0) {
        x = (double(s.from.x) + s.to.x) / 2, y = (double(s.from.y) + s.to.y) / 2;
        return;
    }
    const int sense = s.radius > 0 ? 1 : -1;
    const double a0 = angleOf(s.from, s.centre);
    const double a = a0 + sense * sweepOf(a0, angleOf(s.to, s.centre), sense) / 2;
    const double r = std::fabs(double(s.radius));
    x = s.centre.x + r * std::cos(a), y = s.centre.y + r * std::sin(a);
}

class EdgeIndex {
public:
    void Add(const SasGeom& g, int operand, int32_t weight)
    {
        if (g.kind == SasGeom::kCircle) {
            const SYS_Point l(g.centre.x - g.radius, g.centre.y), r(g.centre.x + g.radius, g.centre.y);
            push({l, r, g.centre, g.radius, operand, weight});
            push({r, l, g.centre, g.radius, operand, weight});
            return;
        }
        const auto& cs = g.corners;
        size_t n = cs.size();
        if (n >= 2 && cs.front().p == cs.back().p) --n;
        for (size_t i = 0; i < n; ++i) {
            const SYS_Point& q = cs[(i + 1) % n].p;
            if (cs[i].p != q) push({cs[i].p, q, cs[i].centre, cs[i].radius, operand, weight});
        }
    }
    // Where input edges on the piece's line (straight) or circle (arc) end strictly inside it, in
    // the piece's own order: the engine runs edges of either operand that go straight on, or on
    // round one circle, into one piece, so the operands along it may change there.
    void Cuts(const ChainPiece& s, std::vector<SYS_Point>& cuts) const
    {
        cuts.clear();
        if (s.radius == 0) straightCuts(s, cuts);
        else arcCuts(s, cuts);
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    }
    void Finish()
    {
        std::sort(edges_.begin(), edges_.end(), [](const InEdge& a, const InEdge& b) { return a.x0 < b.x0; });
    }
    // The own steps of both operands along a piece taken towards larger x.
    void Steps(const ChainPiece& s, int32_t d[2]) const
    {
        d[0] = d[1] = 0;
        bool found = false;
        visit(s, [&](const InEdge& e) {
            const int dir = exactDirection(s, e);
            if (dir != 0) d[e.operand] += e.weight * dir, found = true;
        });
        if (found) return;
        // Corners the engine rounded: the edges that pass within reach of the piece's middle.
        double mx = 0, my = 0;
        middleOf(s, mx, my);
        visit(s, [&](const InEdge& e) {
            const int dir = nearDirection(s, e, mx, my);
            if (dir != 0) d[e.operand] += e.weight * dir;
        });
    }

private:
    void straightCuts(const ChainPiece& s, std::vector<SYS_Point>& cuts) const
    {
        const int64_t ux = int64_t(s.to.x) - s.from.x, uy = int64_t(s.to.y) - s.from.y;
        const __int128 length = __int128(ux) * ux + __int128(uy) * uy;
        auto along = [&](const SYS_Point& t) { return __int128(int64_t(t.x) - s.from.x) * ux + __int128(int64_t(t.y) - s.from.y) * uy; };
        visit(s, [&](const InEdge& e) {
            if (e.r != 0 || orient(e.p, e.q, s.from) != 0 || orient(e.p, e.q, s.to) != 0) return;
            for (const SYS_Point& t : {e.p, e.q})
                if (along(t) > 0 && along(t) < length) cuts.push_back(t);
        });
        std::sort(cuts.begin(), cuts.end(), [&](const SYS_Point& a, const SYS_Point& b) { return along(a) < along(b); });
    }
    static bool apart(const SYS_Point& a, const SYS_Point& b)
    {
        return std::hypot(double(a.x) - b.x, double(a.y) - b.y) > kNearEdge;
    }
    void arcCuts(const ChainPiece& s, std::vector<SYS_Point>& cuts) const
    {
        const int sense = s.radius > 0 ? 1 : -1;
        const double a0 = angleOf(s.from, s.centre), whole = sweepOf(a0, angleOf(s.to, s.centre), sense);
        auto along = [&](const SYS_Point& t) { return sweepOf(a0, angleOf(t, s.centre), sense); };
        visit(s, [&](const InEdge& e) {
            if (e.r == 0 || e.c != s.centre || std::abs(e.r) != std::abs(s.radius)) return;
            for (const SYS_Point& t : {e.p, e.q})
                if (apart(t, s.from) && apart(t, s.to) && along(t) < whole) cuts.push_back(t);
        });
        std::sort(cuts.begin(), cuts.end(), [&](const SYS_Point& a, const SYS_Point& b) { return along(a) < along(b); });
    }
    void push(InEdge e)
    {
        const int64_t r = std::abs(int64_t(e.r));
        e.x0 = e.r ? int32_t(std::min<int64_t>(std::min(e.p.x, e.q.x), e.c.x - r)) : std::min(e.p.x, e.q.x);
        e.x1 = e.r ? int32_t(std::max<int64_t>(std::max(e.p.x, e.q.x), e.c.x + r)) : std::max(e.p.x, e.q.x);
        span_ = std::max<int64_t>(span_, int64_t(e.x1) - e.x0);
        edges_.push_back(e);
    }
    template <class F> void visit(const ChainPiece& s, F f) const
    {
        const int64_t lo = std::min(s.from.x, s.to.x) - 2, hi = std::max(s.from.x, s.to.x) + 2;
        auto it = std::lower_bound(edges_.begin(), edges_.end(), lo - span_,
                                   [](const InEdge& e, int64_t x) { return e.x0 < x; });
        for (; it != edges_.end() && it->x0 <= hi; ++it)
            if (it->x1 >= lo) f(*it);
    }
    static int exactDirection(const ChainPiece& s, const InEdge& e)
    {
        if (s.radius == 0 && e.r == 0) {
            if (orient(e.p, e.q, s.from) != 0 || orient(e.p, e.q, s.to) != 0) return 0;
            auto within = [&](const SYS_Point& t) {
                return t.x >= std::min(e.p.x, e.q.x) && t.x <= std::max(e.p.x, e.q.x) && t.y >= std::min(e.p.y, e.q.y) &&
                       t.y <= std::max(e.p.y, e.q.y);
            };
            if (!within(s.from) || !within(s.to)) return 0;
            const int64_t dot = (int64_t(s.to.x) - s.from.x) * (int64_t(e.q.x) - e.p.x) +
                                (int64_t(s.to.y) - s.from.y) * (int64_t(e.q.y) - e.p.y);
            return dot > 0 ? 1 : (dot < 0 ? -1 : 0);
        }
        if (s.radius == 0 || e.r == 0 || s.centre != e.c || std::abs(s.radius) != std::abs(e.r)) return 0;
        double mx = 0, my = 0;
        middleOf(s, mx, my);
        if (!onArc(e, std::atan2(my - e.c.y, mx - e.c.x))) return 0;
        return (s.radius > 0) == (e.r > 0) ? 1 : -1;
    }
    static bool onArc(const InEdge& e, double a)
    {
        const int sense = e.r > 0 ? 1 : -1;
        const double a0 = angleOf(e.p, e.c);
        const double whole = e.p == e.q ? kTwoPi : sweepOf(a0, angleOf(e.q, e.c), sense);
        return sweepOf(a0, a, sense) <= whole || std::fabs(sweepOf(a0, a, sense) - kTwoPi) < 1e-12;
    }
    // The edge's direction against the piece's when it passes within reach of the piece's middle.
    static int nearDirection(const ChainPiece& s, const InEdge& e, double mx, double my)
    {
        double tx = double(s.to.x) - s.from.x, ty = double(s.to.y) - s.from.y; // the piece's chord
        double ex = 0, ey = 0;
        if (e.r == 0) {
            const double ux = double(e.q.x) - e.p.x, uy = double(e.q.y) - e.p.y, l2 = ux * ux + uy * uy;
            const double t = std::clamp(((mx - e.p.x) * ux + (my - e.p.y) * uy) / l2, 0.0, 1.0);
            if (std::hypot(e.p.x + t * ux - mx, e.p.y + t * uy - my) > kNearEdge) return 0;
            ex = ux, ey = uy;
        } else {
            const double dx = mx - e.c.x, dy = my - e.c.y, R = std::fabs(double(e.r));
            if (std::fabs(std::hypot(dx, dy) - R) > kNearEdge || !onArc(e, std::atan2(dy, dx))) return 0;
            ex = e.r > 0 ? -dy : dy, ey = e.r > 0 ? dx : -dx; // the tangent along the edge's way
        }
        const double dot = tx * ex + ty * ey, l = std::hypot(tx, ty) * std::hypot(ex, ey);
        if (l == 0 || std::fabs(dot) < 0.9 * l) return 0;
        return dot > 0 ? 1 : -1;
    }

    std::vector<InEdge> edges_;
    int64_t span_ = 0;
};

// A piece's chain flags and way.
int64_t keyOf(const ChainPiece& travel, const EdgeIndex& index)
{
    ChainPiece s = travel;
    if (!travel.forward) std::swap(s.from, s.to), s.radius = -s.radius;
    int32_t d[2];
    index.Steps(s, d);
    const uint32_t flags = chainFlags(d[0], d[1], travel.forward ? d[0] : 0);
    return int64_t(flags) * 2 + (travel.forward ? 1 : 0);
}

// Where pieces of the map meet besides the contours' own corners: the ends of the passing pieces
// (AreaData::Passing), and the corners of contours that touch another one where it runs straight
// on (the engine keeps no corner there). Chains end there, so that the map's pieces meet only at
// their ends.
class Joints {
public:
    Joints(const std::vector<SasPiece>& passing, const std::vector<SasGeom>& contours)
    {
        for (const SasPiece& p : passing) ends_.push_back(p.from), ends_.push_back(p.to);
        sortedSet(ends_);
        byX_ = ends_;
        for (const SasGeom& g : contours)
            for (const SasCorner& c : g.corners) byX_.push_back(c.p);
        sortedSet(byX_);
        for (const SYS_Point& p : byX_) byY_.push_back({p.y, p.x});
        std::sort(byY_.begin(), byY_.end(), ptLess);
    }
    // An end of a passing piece.
    bool Ends(const SYS_Point& p) const { return std::binary_search(ends_.begin(), ends_.end(), p, ptLess); }
    // The joints strictly inside a straight piece, searched along the axis the piece spans less of.
    void Inside(const ChainPiece& s, std::vector<SYS_Point>& out) const
    {
        if (s.radius != 0) return;
        const int32_t x0 = std::min(s.from.x, s.to.x), x1 = std::max(s.from.x, s.to.x);
        const int32_t y0 = std::min(s.from.y, s.to.y), y1 = std::max(s.from.y, s.to.y);
        const bool alongX = int64_t(x1) - x0 <= int64_t(y1) - y0;
        const std::vector<SYS_Point>& list = alongX ? byX_ : byY_;
        const SYS_Point lo = alongX ? SYS_Point(x0, y0) : SYS_Point(y0, x0), hi = alongX ? SYS_Point(x1, y1) : SYS_Point(y1, x1);
        for (auto it = std::lower_bound(list.begin(), list.end(), lo, ptLess); it != list.end() && !ptLess(hi, *it); ++it) {
            const SYS_Point p = alongX ? *it : SYS_Point(it->y, it->x);
            if (p.y < y0 || p.y > y1 || p.x < x0 || p.x > x1 || p == s.from || p == s.to) continue;
            if (orient(s.from, s.to, p) == 0) out.push_back(p);
        }
    }

private:
    static void sortedSet(std::vector<SYS_Point>& v)
    {
        std::sort(v.begin(), v.end(), ptLess);
        v.erase(std::unique(v.begin(), v.end()), v.end());
    }
    std::vector<SYS_Point> ends_, byX_, byY_;
};

// The pieces of a contour, each cut where the operands along it change and at the joints inside
// it, keyed by their chain flags and way (pieces on the frame -1); breaks where a chain must start
// (a joint). The ends of passing pieces met go to `stops`.
struct KeyedPieces {
    std::vector<ChainPiece> pieces;
    std::vector<int64_t> keys;
    std::vector<char> breaks;
};

KeyedPieces keyedPieces(const std::vector<ChainPiece>& contour, const EdgeIndex& index, const SYS_Box& frame,
                        const Joints& joints, std::vector<SYS_Point>& stops)
{
    KeyedPieces out;
    std::vector<SYS_Point> cuts, inside;
    for (const ChainPiece& travel : contour) {
        if (sasfeed::OnFrame(travel.from, travel.to, frame)) {
            out.pieces.push_back(travel), out.keys.push_back(-1), out.breaks.push_back(0);
            continue;
        }
        index.Cuts(travel, cuts);
        inside.clear();
        joints.Inside(travel, inside);
        if (!inside.empty()) {
            auto along = [&](const SYS_Point& t) {
                return __int128(int64_t(t.x) - travel.from.x) * (int64_t(travel.to.x) - travel.from.x) +
                       __int128(int64_t(t.y) - travel.from.y) * (int64_t(travel.to.y) - travel.from.y);
            };
            cuts.insert(cuts.end(), inside.begin(), inside.end());
            std::sort(cuts.begin(), cuts.end(), [&](const SYS_Point& a, const SYS_Point& b) { return along(a) < along(b); });
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        }
        cuts.push_back(travel.to);
        ChainPiece stretch = travel;
        for (size_t i = 0; i < cuts.size(); ++i) {
            stretch.to = cuts[i];
            const int64_t key = keyOf(stretch, index);
            const bool end = joints.Ends(stretch.from);
            const bool joint = end || std::find(inside.begin(), inside.end(), stretch.from) != inside.end();
            if (end) stops.push_back(stretch.from);
            if (i > 0 && out.keys.back() == key && !joint) out.pieces.back().to = stretch.to;
            else out.pieces.push_back(stretch), out.keys.push_back(key), out.breaks.push_back(joint ? 1 : 0);
            stretch.from = stretch.to;
        }
    }
    return out;
}

} // namespace

int UPD_Proc::BuildAreas()
{
    if (input.empty() || !scan || !receiver) return 0;
    mode = 1;
    crossTests = scan->modeWord == 1 ? 0 : 1;
    std::vector<SasGeom> geoms;
    AreaData engine;
    engine.SetFillRule(AreaData::kNonZero);
    engine.SetKeepPassing(true);
    EdgeIndex index;
    for (DBD_GeomHdr* h : sasfeed::TakeInput(*this)) {
        int operand = 0, side = 0;
        if (!sasfeed::OperandOfMarks(h->data->dataFlags, true, operand, side)) continue;
        geoms.push_back(sasfeed::EngineGeom(h, side));
        engine.SetInput(operand);
        engine.AddPolygon(geoms.back(), side);
        index.Add(geoms.back(), operand, side);
    }
    const SYS_Box frame = sasfeed::FrameBox(geoms);
    const int32_t bases[2] = {guard.sum1, guard.sum2};
    for (int operand = 0; operand < 2; ++operand) {
        sasfeed::AddBase(engine, operand, bases[operand], frame);
        if (bases[operand] != 0 && !frame.IsEmpty()) index.Add(sasfeed::FramePolygon(frame), operand, bases[operand]);
    }
    index.Finish();
    engine.UniteArea();
    const Joints joints(engine.Passing(), engine.Result());
    std::vector<SYS_Point> stops;
    for (const SasGeom& contour : engine.Result()) {
        const KeyedPieces keyed = keyedPieces(sasfeed::ContourPieces(contour), index, frame, joints, stops);
        for (const sasfeed::KeyedChain& c : sasfeed::SplitChains(keyed.pieces, keyed.keys, &keyed.breaks))
            receiver->WriteChain3(c.chain, uint32_t(c.key / 2));
    }
    // Where the coverage passes 0 between two regions of the result (both sides inside), the map
    // keeps the piece that parts them; its chains end where they meet the contours.
    std::vector<uint32_t> flags;
    for (const SasPiece& p : engine.Passing()) flags.push_back(chainFlags(p.step[0], p.step[1], p.above[0]));
    std::sort(stops.begin(), stops.end(), ptLess);
    sasfeed::WritePieceChains(engine.Passing(), flags, *receiver, stops);
    input.clear();
    output.clear();
    scan = nullptr;
    return 1;
}
