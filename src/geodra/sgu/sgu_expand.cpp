// The polygon offsetter. Corners are collected as they come (near corners merged), and Finish
// writes both sides: the offset pieces in order, with a join at every corner by the kind of turn
// there, caps or the closing join, then the result polygons with their arcs split where x or y
// turns (the area engine's sweep wants monotonic pieces).
#include "geodra/sgu/sgu_expand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodra/sas/sas_lowcross.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

constexpr double kOct = 0.4142135623731;
// Octagon vertices about the unit circle: edge k runs from kStart[k] (45k - 22.5 degrees) to
// kEnd[k] (45k + 22.5 degrees).
constexpr double kEnd[8][2] = {{1.0, kOct},   {kOct, 1.0},   {-kOct, 1.0}, {-1.0, kOct},
                               {-1.0, -kOct}, {-kOct, -1.0}, {kOct, -1.0}, {1.0, -kOct}};
constexpr double kStart[8][2] = {{1.0, -kOct}, {1.0, kOct},   {kOct, 1.0},  {-kOct, 1.0},
                                 {-1.0, kOct}, {-1.0, -kOct}, {-kOct, -1.0}, {kOct, -1.0}};

int32_t rnd(double v) { return Sys_RoundToInt32(v); }

struct D2 {
    double x, y;
};

bool near1(const SYS_Point& a, const SYS_Point& b, int64_t lim)
{
    return std::llabs(int64_t(a.x) - b.x) < lim && std::llabs(int64_t(a.y) - b.y) < lim;
}

// Direction of travel at a piece's start, and the reversed direction at its end (an arc's have
// the length of its radius).
D2 startDir(const SGU_Expand::Elem& e)
{
    if (e.r == 0)
        return {double(e.e.x) - e.s.x, double(e.e.y) - e.s.y};
    const double vx = double(e.s.x) - e.c.x, vy = double(e.s.y) - e.c.y;
    return e.r > 0 ? D2{-vy, vx} : D2{vy, -vx};
}

D2 endDir(const SGU_Expand::Elem& e)
{
    if (e.r == 0)
        return {double(e.s.x) - e.e.x, double(e.s.y) - e.e.y};
    const double vx = double(e.e.x) - e.c.x, vy = double(e.e.y) - e.c.y;
    return e.r > 0 ? D2{vy, -vx} : D2{-vy, vx};
}

// Left unit normal of a direction of travel.
D2 leftNormal(D2 t)
{
    const double l = std::hypot(t.x, t.y);
    return l > 0 ? D2{-t.y / l, t.x / l} : D2{0, 0};
}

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
    const D2 n = leftNormal(travel);
    return SYS_Point(rnd(p.x + n.x * d), rnd(p.y + n.y * d));
}

// The tangent of travel at p on a circle about c (radius > 0 counter-clockwise).
D2 tangentAt(const SYS_Point& p, const SYS_Point& c, int32_t radius)
{
    const double vx = double(p.x) - c.x, vy = double(p.y) - c.y;
    return radius > 0 ? D2{-vy, vx} : D2{vy, -vx};
}

struct Piece {
    SYS_Point a, b, c;
    int32_t r = 0;
};

// Where two pieces cross; of two crossings the one nearer to `near`.
bool crossPieces(const Piece& u, const Piece& v, const SYS_Point& near, SYS_Point* x)
{
    SAS_Low_Cross calc;
    SYS_Point pts[2];
    int n = 0;
    if (u.r == 0 && v.r == 0) {
        n = calc.IntSegSeg(&u.a, &u.b, &v.a, &v.b, pts) == 1 ? 1 : 0;
    } else if (u.r != 0 && v.r == 0) {
        n = calc.IntArcSeg(&u.a, &u.b, &u.c, u.r, &v.a, &v.b, 2, pts);
    } else if (u.r == 0) {
        n = calc.IntArcSeg(&v.a, &v.b, &v.c, v.r, &u.a, &u.b, 2, pts);
    } else {
        n = calc.IntArcArc(&u.a, &u.b, &u.c, u.r, &v.a, &v.b, &v.c, v.r, 2, pts);
    }
    if (n <= 0 || n > 2)
        return false;
    auto d2 = [&](const SYS_Point& p) {
        const double dx = double(p.x) - near.x, dy = double(p.y) - near.y;
        return dx * dx + dy * dy;
    };
    *x = n == 2 && d2(pts[1]) < d2(pts[0]) ? pts[1] : pts[0];
    return true;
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
    bool lastPiece(Piece* pc) const
    {
        if (out_.size() < 2)
            return false;
        const SGU_Expand::Out& a = out_[out_.size() - 2];
        *pc = {a.p, out_.back().p, a.c, a.r};
        return true;
    }
    // The last piece now ends at x (on it).
    void cutLast(const SYS_Point& x)
    {
        out_.back().p = x;
        const size_t n = out_.size();
        if (n >= 2 && near1(out_[n - 2].p, x, 2)) {
            out_.pop_back();
            out_.back().r = 0;
        }
    }
    std::vector<SGU_Expand::Out>& raw() { return out_; }

private:
    std::vector<SGU_Expand::Out>& out_;
};

} // namespace

SGU_Expand::SGU_Expand() = default;

SGU_Expand::~SGU_Expand()
{
    for (DB_Poly*& p : owned_)
        if (p) {
            p->Delete();
            p = nullptr;
        }
}

void SGU_Expand::bind(int side, ODB_PolyGeomIter* given)
{
    if (given && given->GetParent()) {
        if (owned_[side]) {
            owned_[side]->Delete();
            owned_[side] = nullptr;
        }
        output_[side].SetParent(given->GetParent());
        return;
    }
    if (!output_[side].GetParent() || (owned_[side] && output_[side].GetParent() != owned_[side])) {
        if (!owned_[side])
            owned_[side] = DB_Poly::CreateTemp(0, 84);
        if (owned_[side])
            output_[side].SetParent(owned_[side]);
    }
}

void SGU_Expand::Initiate(int32_t distance, SGU_ExpandMode mode, int xDirection, ODB_PolyGeomIter* out1,
                          ODB_PolyGeomIter* out2)
{
    mode_ = mode;
    if (mode_.Has(ExpandMode_Mitre))
        mode_.bits |= ExpandMode_PolyJoins;
    distance_ = distance;
    xDirection_ = xDirection;
    chain_.clear();
    cornerCount_ = 0;
    pendingRadius_ = 0;
    bind(0, out1);
    if (mode_.Has(ExpandMode_TwoSided) || (out2 && out2->GetParent()))
        bind(1, out2);
    for (int side = 0; side < 2; ++side)
        if (DBD_GeomHdr* g = output_[side].GetParent(); g && g->node.kind == SGN_POLY) {
            DB_Poly::Of(g)->DeleteAllData();
            output_[side].SetParent(g);
        }
}

void SGU_Expand::AddArc(const SYS_Point& centre, int32_t radius)
{
    pendingCentre_ = centre;
    pendingRadius_ = radius;
}

void SGU_Expand::AddCorner(const SYS_Point& corner)
{
    if (cornerCount_ == 0) {
        first_ = corner;
        pendingRadius_ = 0; // an arc before the first corner has nothing to shape
        cornerCount_ = 1;
        return;
    }
    const SYS_Point last = chain_.empty() ? first_ : chain_.back().e;
    if (cornerCount_ == 1 && near1(corner, first_, 2)) {
        pendingRadius_ = 0;
        return;
    }
    if (cornerCount_ >= 2 && near1(corner, last, 4)) {
        // Merged into the last corner at their middle; the arc declared for this piece goes.
        const SYS_Point mid(rnd((double(last.x) + corner.x) / 2), rnd((double(last.y) + corner.y) / 2));
        chain_.back().e = mid;
        pendingRadius_ = 0;
        return;
    }
    Elem e;
    e.s = last;
    e.e = corner;
    e.r = pendingRadius_;
    e.c = pendingCentre_;
    pendingRadius_ = 0;
    if (corner.x != last.x)
        xDirection_ = corner.x < last.x ? 1 : 0;
    chain_.push_back(e);
    ++cornerCount_;
}

int SGU_Expand::IsNeedsReduceAngle(const Elem& prev, const Elem& next, int32_t distance, double* crossOut)
{
    const D2 b = endDir(prev), f = startDir(next);
    const double cross = b.x * f.y - f.x * b.y, dot = b.x * f.x + b.y * f.y;
    if (crossOut)
        *crossOut = cross;
    const double d = std::fabs(double(distance));
    if (dot < 0) {
        const double t = std::fabs(cross / dot);
        const bool smallArc = (prev.r != 0 && std::abs(double(prev.r)) < d) || (next.r != 0 && std::abs(double(next.r)) < d);
        const double tol = smallArc ? 0.00015 : 0.015;
        if (t <= tol && (d == 0 || t <= 1200.0 / d))
            return 0;
    }
    if (cross == 0)
        return 2;
    return (cross < 0) != (distance > 0) ? -1 : 1;
}

int SGU_Expand::GetNumberOfPart(double dx, double dy, const SYS_Point& p, const SYS_Point& c)
{
    const double vx = double(p.x) - c.x, vy = double(p.y) - c.y;
    const bool ccw = vx * dy - vy * dx > 0 || (vx * dy - vy * dx == 0 && vx < 0);
    const double q = std::atan2(vy, vx) / (3.141592653589793 / 4); // in eighths of a turn
    const double fl = std::floor(q + 1e-12);
    const bool exact = std::fabs(q - std::round(q)) < 1e-12;
    int k = ccw ? int(exact ? std::round(q) : fl) + 1 : int(exact ? std::round(q) : fl + 1) - 1;
    return ((k % 8) + 8) % 8;
}

int SGU_Expand::ApproxMitre(double d1x, double d1y, double d2x, double d2y, const SYS_Point& p, const SYS_Point& q,
                            const SYS_Point& o, int32_t b, bool mitre, SYS_Point* pts)
{
    SAS_Low_Cross calc;
    auto lineCross = [&](const SYS_Point& a, const SYS_Point& a2, const SYS_Point& c, const SYS_Point& c2,
                         SYS_Point* x) { return calc.IntLinLin(&a, &a2, &c, &c2, x) == 1; };
    auto along = [](const SYS_Point& a, double dx, double dy) {
        const double l = std::hypot(dx, dy);
        const double k = l > 0 ? 1000.0 / l : 0;
        return SYS_Point(rnd(a.x + dx * k), rnd(a.y + dy * k));
    };
    const int k1 = GetNumberOfPart(d1x, d1y, p, o), k2 = GetNumberOfPart(d2x, d2y, q, o);
    const SYS_Point p2 = along(p, d1x, d1y), q2 = along(q, d2x, d2y);
    int n = 0;
    pts[n++] = p;
    SYS_Point x;
    if ((mitre || (b > 0 && k2 == (k1 + 1) % 8) || (b < 0 && k1 == (k2 + 1) % 8)) && lineCross(p, p2, q, q2, &x)) {
        pts[n++] = x;
        pts[n++] = q;
        return n;
    }
    const double m = std::fabs(double(b));
    auto vertex = [&](const double (*table)[2], int k) {
        return SYS_Point(int32_t(std::trunc(o.x + m * table[k][0])), int32_t(std::trunc(o.y + m * table[k][1])));
    };
    auto edgeCross = [&](const SYS_Point& a, const SYS_Point& a2, int k, SYS_Point* out) {
        return lineCross(a, a2, vertex(kStart, k), vertex(kEnd, k), out);
    };
    if (edgeCross(p, p2, k1, &x) && x != p)
        pts[n++] = x;
    for (int k = k1, guard = 0; k != k2 && guard < 8; ++guard) {
        // Clockwise (b > 0) the edges step down through their start vertices, else up.
        if (b > 0) {
            pts[n++] = vertex(kStart, k);
            k = (k + 7) % 8;
        } else {
            pts[n++] = vertex(kEnd, k);
            k = (k + 1) % 8;
        }
    }
    if (edgeCross(q, q2, k2, &x) && x != pts[n - 1] && x != q)
        pts[n++] = x;
    if (pts[n - 1] != q)
        pts[n++] = q;
    return n;
}

std::vector<SGU_Expand::Out> SGU_Expand::buildSide(int32_t d) const
{
    std::vector<Out> out;
    SideOut side(out);
    const double D = d;
    const bool closed = mode_.Has(ExpandMode_Closed) && chain_.size() >= 2 && chain_.front().s == chain_.back().e;
    const bool polyJoins = mode_.Has(ExpandMode_PolyJoins), mitre = mode_.Has(ExpandMode_Mitre);
    const bool finish = !mode_.Has(ExpandMode_NoFinish);

    // An arc from p to q about c (signed radius), or its polyline points.
    auto joinArc = [&](const SYS_Point& p, const SYS_Point& q, const SYS_Point& c, int32_t radius) {
        if (!polyJoins) {
            side.arcTo(q, c, radius);
            return;
        }
        const D2 t1 = tangentAt(p, c, radius), t2 = tangentAt(q, c, radius);
        SYS_Point pts[12];
        const int n = ApproxMitre(t1.x, t1.y, -t2.x, -t2.y, p, q, c, -radius, mitre, pts);
        for (int i = 1; i < n; ++i)
            side.lineTo(pts[i]);
    };

    // The pieces of one element's offset: normally one, an arc collapsed by the distance runs
    // through the input arc itself.
    struct Chain {
        std::vector<Out> pts; // corners with the arc of the piece after each
    };
    auto chainOf = [&](const Elem& e) {
        Chain ch;
        const D2 ts = startDir(e), te = endDir(e);
        const SYS_Point a = offsetPoint(e, e.s, ts, D), b = offsetPoint(e, e.e, {-te.x, -te.y}, D);
        if (e.r == 0) {
            ch.pts = {{a, {}, 0}, {b, {}, 0}};
            return ch;
        }
        const double nr = double(e.r) - D;
        if ((nr > 0) != (e.r > 0) || std::fabs(nr) < 2) {
            // Collapsed: the left normals meet beyond the centre.
            const D2 ns = leftNormal(ts), ne = leftNormal({-te.x, -te.y});
            const SYS_Point a2(rnd(e.s.x + ns.x * D), rnd(e.s.y + ns.y * D));
            const SYS_Point b2(rnd(e.e.x + ne.x * D), rnd(e.e.y + ne.y * D));
            ch.pts = {{a2, {}, 0}, {e.s, e.c, e.r}, {e.e, {}, 0}, {b2, {}, 0}};
            return ch;
        }
        ch.pts = {{a, e.c, int32_t(nr)}, {b, {}, 0}};
        return ch;
    };
    auto appendChain = [&](const Chain& ch, size_t from) {
        for (size_t i = from; i < ch.pts.size(); ++i) {
            const Out& prev = ch.pts[i - 1];
            if (prev.r)
                side.arcTo(ch.pts[i].p, prev.c, prev.r);
            else
                side.lineTo(ch.pts[i].p);
        }
    };
    // The join at corner v from the output's end to the chain's start; answers the chain with its
    // start moved when the two were cut at their crossing.
    auto join = [&](const Elem& prev, const Elem& next, Chain& ch) {
        const SYS_Point v = next.s, x2 = ch.pts.front().p;
        if (side.empty()) {
            side.moveTo(x2);
            return;
        }
        const SYS_Point x1 = side.last();
        if (near1(x1, x2, 2)) {
            return;
        }
        const int turn = IsNeedsReduceAngle(prev, next, d, nullptr);
        if (turn == 0) {
            side.lineTo(x2);
            return;
        }
        if (turn == 1) {
            // Inner side: cut the two pieces where they cross, else pass through the corner.
            Piece last, first{ch.pts[0].p, ch.pts[1].p, ch.pts[0].c, ch.pts[0].r};
            SYS_Point x;
            // Only a crossing near the corner closes the small loop there; pieces that meet far
            // away (arcs turning back) would cut off real area.
            if (side.lastPiece(&last) && crossPieces(last, first, v, &x) &&
                std::hypot(double(x.x) - v.x, double(x.y) - v.y) <= 2 * std::fabs(D) + 4) {
                side.cutLast(x);
                ch.pts.front().p = x;
                if (near1(x, ch.pts[1].p, 2)) {
                    ch.pts.erase(ch.pts.begin());
                    side.lineTo(ch.pts.front().p);
                }
                return;
            }
            side.lineTo(v);
            side.lineTo(x2);
            return;
        }
        joinArc(x1, x2, v, -d);
    };

    const size_t m = chain_.size();
    if (m == 0)
        return out;
    std::vector<Chain> chains;
    chains.reserve(m);
    for (const Elem& e : chain_) {
        chains.push_back(chainOf(e));
    }

    // Start: a cap on the horizontal through the first corner, or nothing for a closed chain.
    const Elem& e0 = chain_.front();
    SYS_Point startCap = e0.s;
    if (!closed) {
        const D2 f = startDir(e0);
        const bool left = f.x > 0 || (f.x == 0 && xDirection_ == 0);
        const double ad = std::fabs(D);
        startCap = SYS_Point(rnd(e0.s.x + (left ? -ad : ad)), e0.s.y);
        if (mode_.Has(ExpandMode_NoCap) || !finish) {
            side.moveTo(chains[0].pts.front().p);
        } else {
            side.moveTo(startCap);
            joinArc(startCap, chains[0].pts.front().p, e0.s, -d);
        }
    } else {
        side.moveTo(chains[0].pts.front().p);
    }
    appendChain(chains[0], 1);
    for (size_t k = 1; k < m; ++k) {
        join(chain_[k - 1], chain_[k], chains[k]);
        appendChain(chains[k], 1);
    }
    if (!finish)
        return out;
    if (closed) {
        // The closing join from the last piece to the first.
        std::vector<Out>& raw = side.raw();
        Chain head;
        head.pts.assign(raw.begin(), raw.begin() + std::min<size_t>(2, raw.size()));
        if (head.pts.size() == 2) {
            const SYS_Point before = raw.front().p;
            join(chain_.back(), chain_.front(), head);
            if (head.pts.front().p != before && raw.size() >= 2) {
                // Cut at the crossing: the outline now starts there.
                raw.front().p = head.pts.front().p;
                if (head.pts.size() == 1)
                    raw.erase(raw.begin());
            }
        }
        side.lineTo(raw.front().p);
        if (raw.back().p != raw.front().p)
            raw.push_back({raw.front().p, {}, 0});
        return out;
    }
    // End cap: to the horizontal through the last corner, ahead of the arrival.
    const Elem& el = chain_.back();
    const D2 a = endDir(el);
    const bool right = -a.x > 0 || (a.x == 0 && xDirection_ == 0);
    const double ad = std::fabs(D);
    const SYS_Point endCap(rnd(el.e.x + (right ? ad : -ad)), el.e.y);
    joinArc(side.last(), endCap, el.e, -d);
    return out;
}

void SGU_Expand::writeSide(int side, const std::vector<Out>& pts, bool monotonic)
{
    DBD_GeomHdr* g = output_[side].GetParent();
    if (!g || g->node.kind != SGN_POLY)
        return;
    DB_Poly* poly = DB_Poly::Of(g);
    poly->DeleteAllData();
    for (size_t i = 0; i < pts.size(); ++i) {
        poly->AddCorner(pts[i].p);
        if (pts[i].r && i + 1 < pts.size())
            poly->InsertArc(int32_t(i), pts[i].c, pts[i].r);
    }
    output_[side].SetParent(g);
    if (monotonic && poly->GetPointCount() > 0 && poly->HasArcs()) {
        output_[side].MakeAllMonoArcs();
        // Monotonic pieces no wider than 4 units in x are written straight.
        for (int32_t i = 0; i + 1 < poly->GetPointCount(); ++i)
            if (poly->GetArc(i) && std::abs(poly->GetCorner(i + 1).x - poly->GetCorner(i).x) <= 4)
                poly->DeleteArc(i);
    }
    output_[side].SetParent(g);
    output_[side].GetFirst();
}

void SGU_Expand::Finish(int partFlag)
{
    (void)partFlag; // parts are not cut: the whole chain is one run
    if (cornerCount_ == 0)
        return;
    const bool two = mode_.Has(ExpandMode_TwoSided);
    if (chain_.empty()) {
        // A single corner: two half circles of radius |d| from its left point to its right point.
        const int64_t ad = std::llabs(int64_t(distance_));
        if (ad == 0 || mode_.Has(ExpandMode_NoFinish))
            return;
        const SYS_Point l(int32_t(first_.x - ad), first_.y), r(int32_t(first_.x + ad), first_.y);
        writeSide(0, {{l, first_, -distance_}, {r, {}, 0}});
        if (two)
            writeSide(1, {{l, first_, distance_}, {r, {}, 0}});
        return;
    }
    writeSide(0, buildSide(distance_));
    if (two)
        writeSide(1, buildSide(-distance_));
}

void SGU_Expand::GetPolyGeomIter(ODB_PolyGeomIter* iter, int side)
{
    *iter = ODB_PolyGeomIter();
    if (side < 0 || side > 1 || !output_[side].GetParent())
        return;
    iter->SetParent(output_[side].GetParent());
    if (iter->GetPointCount() > 0)
        iter->GetFirst();
}

namespace {

std::vector<SGU_Expand::Out> readOut(const DB_Poly* poly)
{
    std::vector<SGU_Expand::Out> out;
    const int32_t n = poly->GetPointCount();
    for (int32_t i = 0; i < n; ++i) {
        SGU_Expand::Out o{poly->GetCorner(i), {}, 0};
        if (const DBD_GeomArc* arc = i + 1 < n ? poly->GetArc(i) : nullptr)
            o.c = SYS_Point(arc->x, arc->y), o.r = arc->radius;
        out.push_back(o);
    }
    return out;
}

} // namespace

void SGU_Expand::GetJoinPolyGeomIter(ODB_PolyGeomIter* iter, int which)
{
    const int from = which == 0 ? 0 : 1, into = which == 0 ? 1 : 0;
    DBD_GeomHdr* gf = output_[from].GetParent();
    DBD_GeomHdr* gi = output_[into].GetParent();
    if (!gf || !gi || gf->node.kind != SGN_POLY || gi->node.kind != SGN_POLY)
        return;
    DB_Poly* pf = DB_Poly::Of(gf);
    if (pf->GetPointCount() == 0)
        return;
    pf->Invert(0, -1);
    std::vector<Out> all = readOut(DB_Poly::Of(gi));
    const std::vector<Out> back = readOut(pf);
    // The reversed side starts at the shared end point, which the other side already has.
    const size_t skip = !all.empty() && all.back().p == back.front().p ? 1 : 0;
    if (skip)
        all.back() = back.front();
    all.insert(all.end(), back.begin() + long(skip), back.end());
    pf->DeleteAllData();
    output_[from].SetParent(gf);
    writeSide(into, all);
    iter->SetParent(gi);
    iter->GetFirst();
}

void SGU_Expand::ExpandPolyGeom(ODB_PolyGeomIter* input, int32_t distance, SGU_ExpandMode mode, ODB_PolyGeomIter* out1,
                                ODB_PolyGeomIter* out2)
{
    DBD_GeomHdr* g = input ? input->GetParent() : nullptr;
    if (!g)
        return;
    auto rebind = [&]() {
        if (out1)
            GetPolyGeomIter(out1, 0);
        if (out2 && output_[1].GetParent())
            GetPolyGeomIter(out2, 1);
    };
    const bool circle = g->node.kind == SGN_CIRCLE;
    const int32_t count = circle ? 0 : g->GetPointCount();
    if (circle || count == 1) {
        const SYS_Point c = circle ? DB_Circle::Of(g)->GetCenter() : g->GetPoint(0) ? SYS_Point(g->GetPoint(0)->x, g->GetPoint(0)->y) : SYS_Point();
        const int64_t R = circle ? std::llabs(int64_t(DB_Circle::Of(g)->GetRadius())) : 0;
        Initiate(distance, mode, R > 0 ? 1 : 0, out1, out2);
        // A full circle as two half arcs from x0 through x1 back to x0, on the line through c.
        auto ring = [&](int side, int64_t x0, int64_t x1, int64_t radius) {
            const SYS_Point a(int32_t(x0), c.y), b(int32_t(x1), c.y);
            writeSide(side, {{a, c, int32_t(radius)}, {b, c, int32_t(radius)}, {a, {}, 0}}, false);
        };
        const int64_t d = distance;
        if (R > 0) {
            // A circle grows by a positive distance on side 1 and shrinks on side 2, clockwise.
            if (R + d > 0)
                ring(0, c.x - R - d, c.x + R + d, -(R + d));
            if (mode_.Has(ExpandMode_TwoSided) && R - d > 0)
                ring(1, c.x - (R - d), c.x + (R - d), d - R);
        } else {
            if (-d > 0)
                ring(0, c.x + d, c.x - d, -d);
            if (mode_.Has(ExpandMode_TwoSided) && d > 0)
                ring(1, c.x - d, c.x + d, d);
        }
        rebind();
        return;
    }
    if (count == 0) {
        Initiate(distance, mode, 0, out1, out2);
        rebind();
        return;
    }
    int dir = 0;
    for (int32_t i = 1; i < count; ++i)
        if (g->GetPoint(i)->x != g->GetPoint(0)->x) {
            dir = g->GetPoint(i)->x < g->GetPoint(0)->x ? 1 : 0;
            break;
        }
    Initiate(distance, mode, dir, out1, out2);
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            if (const DBD_GeomArc* arc = g->GetArc(i - 1))
                AddArc(SYS_Point(arc->x, arc->y), arc->radius);
        const DBD_GeomPoint* p = g->GetPoint(i);
        AddCorner(SYS_Point(p->x, p->y));
    }
    Finish(0);
    rebind();
}
