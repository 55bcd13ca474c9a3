// One side's raw outline: the offset pieces in order, with a join at every corner by the kind of
// turn there, and caps or the closing join. Under the monotonic-parts mode the chain is cut where
// its x direction reverses and every part is offset as an open chain with caps of its own; the end
// cap of one part ends where the start cap of the next begins (on the horizontal through the
// shared corner, |d| beyond it in x), so the parts join into one outline.
#include <algorithm>
#include <cmath>

#include "geodra/sgu/sgu_expand_geom.h"

using namespace sguexp;

namespace {

// A point of a piece moved by d to the left of travel: for an arc onto the circle of radius r - d.
SYS_Point offsetPoint(const SGU_Expand::Elem& e, const SYS_Point& p, D2 travel, double d)
{
    if (e.r != 0) {
        const double vx = double(p.x) - e.c.x, vy = double(p.y) - e.c.y, l = std::hypot(vx, vy);
        if (l > 0) {
            const double k = std::fabs(double(e.r) - d) / l;
            return SYS_Point(rnd(e.c.x + vx * k), rnd(e.c.y + vy * k));
        }
    }
    const double l = std::hypot(travel.x, travel.y);
    const D2 n = l > 0 ? D2{-travel.y / l, travel.x / l} : D2{0, 0};
    return SYS_Point(rnd(p.x + n.x * d), rnd(p.y + n.y * d));
}

// One side's output under construction.
class SideOut {
public:
    explicit SideOut(std::vector<SGU_Expand::Out>& out) : out_(out) {}
    bool empty() const { return out_.empty(); }
    SYS_Point last() const { return out_.back().p; }
    void moveTo(const SYS_Point& p)
    {
        if (out_.empty() || out_.back().p != p)
            out_.push_back({p, {}, 0});
    }
    void lineTo(const SYS_Point& p)
    {
        if (out_.empty())
            return moveTo(p);
        if (near1(out_.back().p, p, 1))
            return;
        out_.back().r = 0;
        out_.push_back({p, {}, 0});
    }
    void arcTo(const SYS_Point& p, const SYS_Point& c, int32_t r)
    {
        if (out_.empty())
            return moveTo(p);
        if (near1(out_.back().p, p, 1))
            return;
        // A chord of at most 4 units either way is written straight.
        const bool tiny = std::llabs(int64_t(p.x) - last().x) <= 4 && std::llabs(int64_t(p.y) - last().y) <= 4;
        out_.back().c = c;
        out_.back().r = tiny ? 0 : r;
        out_.push_back({p, {}, 0});
    }
    bool lastPiece(SGU_Expand::Elem* pc) const
    {
        if (out_.size() < 2)
            return false;
        const SGU_Expand::Out& a = out_[out_.size() - 2];
        *pc = {a.p, out_.back().p, a.c, a.r};
        return true;
    }
    // The last piece now ends at x (on it). However near its start x lies, the piece stays: its
    // start (a join's end) may lie across the next piece's line, and dropping the bit up to x
    // would join that start to the next piece's end by a chord, off the offset by the overlap.
    void cutLast(const SYS_Point& x)
    {
        out_.back().p = x;
        const size_t n = out_.size();
        if (n >= 2 && out_[n - 2].p == x) {
            out_.pop_back();
            out_.back().r = 0;
        }
    }
    std::vector<SGU_Expand::Out>& raw() { return out_; }

private:
    std::vector<SGU_Expand::Out>& out_;
};

// The pieces of one element's offset: corners with the arc of the piece after each. An arc moves
// onto its concentric circle of radius r - d. Where the distance reaches the centre that circle
// lies on the far side of it, and none of its points is d from the whole arc (each is nearer to
// the arc's other points), so the arc bounds nothing of the result: its piece runs from the far
// start point through the centre to the far end point, which keeps every point the piece passes
// within d of the arc, and the union keeps nothing of it. (Taking the arc as chords, each moved
// by d, would cross every chord with every other one near the centre.)
using Chain = std::vector<SGU_Expand::Out>;

Chain chainOf(const SGU_Expand::Elem& e, double D)
{
    const D2 ts = startDir(e), te = endDir(e);
    const SYS_Point a = offsetPoint(e, e.s, ts, D), b = offsetPoint(e, e.e, {-te.x, -te.y}, D);
    if (e.r == 0)
        return {{a, {}, 0}, {b, {}, 0}};
    const double nr = double(e.r) - D;
    if ((nr > 0) != (e.r > 0) || std::fabs(nr) < 2) {
        // Past the centre the offset points lie on the far side of it.
        const double k = nr / double(e.r);
        auto across = [&](const SYS_Point& p) {
            return SYS_Point(rnd(e.c.x + (double(p.x) - e.c.x) * k), rnd(e.c.y + (double(p.y) - e.c.y) * k));
        };
        return {{across(e.s), {}, 0}, {e.c, {}, 0}, {across(e.e), {}, 0}};
    }
    return {{a, e.c, int32_t(nr)}, {b, {}, 0}};
}

// Writes the joins, caps and pieces of one run on one side.
class RunWriter {
public:
    RunWriter(std::vector<SGU_Expand::Out>& out, int32_t d, SGU_ExpandMode mode)
        : side_(out), d_(d), polyJoins_(mode.Has(ExpandMode_PolyJoins)), mitre_(mode.Has(ExpandMode_Mitre))
    {
    }
    SideOut& side() { return side_; }

    // An arc from p to q about c (signed radius), or its polyline points.
    void joinArc(const SYS_Point& p, const SYS_Point& q, const SYS_Point& c, int32_t radius)
    {
        if (!polyJoins_) {
            side_.arcTo(q, c, radius);
            return;
        }
        const D2 t1 = tangentAt(p, c, radius), t2 = tangentAt(q, c, radius);
        SYS_Point pts[12];
        const int n = SGU_Expand::ApproxMitre(t1.x, t1.y, -t2.x, -t2.y, p, q, c, -radius, mitre_, pts);
        for (int i = 1; i < n; ++i)
            side_.lineTo(pts[i]);
    }
    void append(const Chain& ch, size_t from)
    {
        for (size_t i = from; i < ch.size(); ++i) {
            if (ch[i - 1].r)
                side_.arcTo(ch[i].p, ch[i - 1].c, ch[i - 1].r);
            else
                side_.lineTo(ch[i].p);
        }
    }
    // The join at the corner between two elements, from the output's end to the chain's start;
    // the chain's start moves when the two are cut at their crossing.
    void join(const SGU_Expand::Elem& prev, const SGU_Expand::Elem& next, Chain& ch)
    {
        const SYS_Point v = next.s, x2 = ch.front().p;
        if (side_.empty()) {
            side_.moveTo(x2);
            return;
        }
        const SYS_Point x1 = side_.last();
        if (near1(x1, x2, 2))
            return;
        int turn = SGU_Expand::IsNeedsReduceAngle(prev, next, d_, nullptr);
        if (turn == 1 && nearCusp(prev, next))
            turn = 2;
        if (turn == 0) {
            side_.lineTo(x2);
            return;
        }
        if (turn == 1) {
            innerTurn(v, ch);
            return;
        }
        joinArc(x1, x2, v, -d_);
    }

private:
    // Where an arc meets a piece almost head-on the sign of the turn between their tangents does not
    // tell the sides apart: within about 2 r phi of the corner (phi the angle by which the turn
    // falls short of a reversal) the arc bends across the other piece, so a spike read as a slit
    // would lose its round join. Such a corner within the distance's reach is a reversal, which
    // joins both sides; on the side that is in fact inner, that join only winds round what the
    // union drops.
    bool nearCusp(const SGU_Expand::Elem& prev, const SGU_Expand::Elem& next) const
    {
        const D2 b = endDir(prev), f = startDir(next);
        const double dot = b.x * f.x + b.y * f.y, cross = b.x * f.y - f.x * b.y;
        double r = 0;
        for (const SGU_Expand::Elem* e : {&prev, &next})
            if (e->r != 0 && (r == 0 || std::fabs(double(e->r)) < r))
                r = std::fabs(double(e->r));
        return dot > 0 && r > 0 && std::fabs(cross) <= dot * std::fabs(double(d_)) / r;
    }

    // Whether a crossing lies on a straight piece, give or take 2 units: the crossing of two
    // segments' lines is taken up to 50 units beyond them, and past a piece a few units long
    // (rounded ends) its line points anywhere. An arc's crossings lie on it.
    static bool onPiece(const SGU_Expand::Elem& e, const SYS_Point& x)
    {
        if (e.r != 0)
            return true;
        const double dx = double(e.e.x) - e.s.x, dy = double(e.e.y) - e.s.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((double(x.x) - e.s.x) * dx + (double(x.y) - e.s.y) * dy) / l2, 0.0, 1.0) : 0;
        return std::hypot(double(x.x) - e.s.x - t * dx, double(x.y) - e.s.y - t * dy) <= 2;
    }

    // Inner side: cut the two pieces where they cross, else pass through the corner. Only a
    // crossing near the corner closes the small loop there; pieces that meet far away (arcs
    // turning back) would cut off real area.
    void innerTurn(const SYS_Point& v, Chain& ch)
    {
        SGU_Expand::Elem last, first{ch[0].p, ch[1].p, ch[0].c, ch[0].r};
        SYS_Point x;
        if (side_.lastPiece(&last) && SGU_Expand::GetCross(last, first, d_, &x) && onPiece(last, x) &&
            onPiece(first, x) && std::hypot(double(x.x) - v.x, double(x.y) - v.y) <= 2 * std::fabs(double(d_)) + 4) {
            side_.cutLast(x);
            ch.front().p = x;
            if (near1(x, ch[1].p, 5)) {
                ch.erase(ch.begin());
                side_.lineTo(ch.front().p);
            }
            return;
        }
        side_.lineTo(v);
        side_.lineTo(ch.front().p);
    }

    SideOut side_;
    int32_t d_;
    bool polyJoins_, mitre_;
};

// Where a cap ends: on the horizontal through the corner, |d| before it (toward smaller x) or
// beyond it.
SYS_Point capPoint(const SYS_Point& corner, bool towardSmallerX, int32_t d)
{
    const double ad = std::fabs(double(d));
    return SYS_Point(rnd(corner.x + (towardSmallerX ? -ad : ad)), corner.y);
}

// The x direction of a run of elements (1 toward smaller x, 0 toward larger), or -1 when no
// element moves in x.
int runDirection(const std::vector<SGU_Expand::Elem>& chain, size_t from, size_t to)
{
    for (size_t k = from; k < to; ++k)
        if (chain[k].e.x != chain[k].s.x)
            return chain[k].e.x < chain[k].s.x ? 1 : 0;
    return -1;
}

} // namespace

void SGU_Expand::buildRun(std::vector<Out>& out, int32_t d, size_t from, size_t to, bool closed, bool startCap,
                          int startX, int endX) const
{
    RunWriter w(out, d, mode_);
    SideOut& side = w.side();
    std::vector<Chain> chains;
    chains.reserve(to - from);
    for (size_t k = from; k < to; ++k)
        chains.push_back(chainOf(chain_[k], d));

    const Elem& e0 = chain_[from];
    if (startCap) {
        const D2 f = startDir(e0);
        const SYS_Point k = capPoint(e0.s, f.x > 0 || (f.x == 0 && startX == 0), d);
        side.moveTo(k);
        w.joinArc(k, chains[0].front().p, e0.s, -d);
    } else {
        side.moveTo(chains[0].front().p);
    }
    w.append(chains[0], 1);
    for (size_t k = from + 1; k < to; ++k) {
        w.join(chain_[k - 1], chain_[k], chains[k - from]);
        w.append(chains[k - from], 1);
    }
    if (mode_.Has(ExpandMode_NoFinish))
        return;
    if (closed) {
        // The closing join from the last piece to the first piece of the whole chain.
        std::vector<Out>& raw = side.raw();
        Chain head(raw.begin(), raw.begin() + long(std::min<size_t>(2, raw.size())));
        if (head.size() == 2) {
            const SYS_Point before = raw.front().p;
            w.join(chain_[to - 1], chain_.front(), head);
            if (head.front().p != before && raw.size() >= 2) {
                // Cut at the crossing: the outline now starts there.
                raw.front().p = head.front().p;
                if (head.size() == 1)
                    raw.erase(raw.begin());
            }
        }
        side.lineTo(raw.front().p);
        if (raw.back().p != raw.front().p)
            raw.push_back({raw.front().p, {}, 0});
        return;
    }
    // End cap: to the horizontal through the last corner, ahead of the arrival.
    const Elem& el = chain_[to - 1];
    const D2 a = endDir(el);
    const SYS_Point k = capPoint(el.e, !(-a.x > 0 || (a.x == 0 && endX == 0)), d);
    w.joinArc(side.last(), k, el.e, -d);
}

std::vector<SGU_Expand::Out> SGU_Expand::buildSide(int32_t d) const
{
    std::vector<Out> out;
    const size_t m = chain_.size();
    if (m == 0)
        return out;
    const bool closedChain = chain_.front().s == chain_.back().e;
    const bool closed = mode_.Has(ExpandMode_Closed) && m >= 2 && closedChain;
    const bool firstCap = !mode_.Has(ExpandMode_NoCap);
    if (!mode_.Has(ExpandMode_MonoParts)) {
        buildRun(out, d, 0, m, closed, !closed && firstCap, xDirStart_, xDirection_);
        return out;
    }
    // Monotonic parts: cut where a piece moves in x against the part's direction; consecutive
    // parts share the turning corner.
    std::vector<std::pair<size_t, int>> parts; // first element and x direction of each part
    for (size_t from = 0, to; from < m; from = to) {
        const int dir = runDirection(chain_, from, m);
        for (to = from + 1; to < m; ++to)
            if (dir >= 0 && chain_[to].e.x != chain_[to].s.x && (chain_[to].e.x < chain_[to].s.x) != (dir == 1))
                break;
        parts.push_back({from, dir});
    }
    // A closed chain whose first corner is no reversal (its first and last parts run the same way)
    // is one part across that corner: it gets the closing join there instead of two caps.
    const bool across = closed && (parts.size() == 1 || parts.front().second == parts.back().second);
    for (size_t k = 0; k < parts.size(); ++k) {
        const auto [from, dir] = parts[k];
        const size_t to = k + 1 < parts.size() ? parts[k + 1].first : m;
        const bool last = k + 1 == parts.size();
        const int startX = k == 0 ? xDirStart_ : dir, endX = dir >= 0 ? dir : xDirection_;
        buildRun(out, d, from, to, last && across, k > 0 || (firstCap && !across), startX, endX);
    }
    if (closed && out.size() >= 2 && out.back().p != out.front().p)
        out.push_back({out.front().p, {}, 0});
    return out;
}
