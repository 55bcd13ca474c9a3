// The geometry of polygon bounds: envelopes, runs, moved bounds and their polygons.
#include "geodra/sas/sas_bounds_env.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "geodra/sas/sas_lowcross.h"
#include "geodra/sas/sas_region.h"

namespace {

SYS_Point Rounded(double x, double y) { return SYS_Point(int32_t(SasRound(x)), int32_t(SasRound(y))); }

SYS_Point Centre(const GeomSeg& g) { return Rounded(g.u, g.v); }

// A piece of the same curve between two points (left end first).
GeomSeg SameCurve(const GeomSeg& src, const SYS_Point& a, const SYS_Point& b)
{
    GeomSeg g;
    if (src.kind == GeomSeg::kArc)
        g.SetArc(a, b, Centre(src), int32_t(SasRound(std::fabs(src.w))), src.w > 0, src.direction);
    else
        g.SetLine(a, b, src.direction);
    return g;
}

// The part of the piece over [xa, xb], its ends at whole X on the curve (a steep piece would
// otherwise move by its slope times the rounding).
GeomSeg SubPiece(const GeomSeg& src, double xa, double xb)
{
    const double a = double(SasRound(xa)), b = double(SasRound(xb));
    return SameCurve(src, Rounded(a, src.YAt(a)), Rounded(b, src.YAt(b)));
}

// A curve in coordinates about a local origin: a line y = m x + c, or a circle.
struct Local {
    bool circle = false;
    double m = 0, c = 0;
    double cx = 0, cy = 0, r = 0;
};

Local ToLocal(const GeomSeg& g, double ox, double oy)
{
    Local l;
    if (g.kind == GeomSeg::kArc) {
        l.circle = true;
        l.cx = g.u - ox;
        l.cy = g.v - oy;
        l.r = std::fabs(g.w);
    } else {
        l.m = (double(g.y2) - g.y1) / (double(g.x2) - g.x1);
        l.c = (g.y1 - oy) - l.m * (g.x1 - ox);
    }
    return l;
}

void LineCircle(double m, double c, const Local& k, std::vector<double>& xs)
{
    const double A = 1 + m * m, B = 2 * (m * (c - k.cy) - k.cx);
    const double C = k.cx * k.cx + (c - k.cy) * (c - k.cy) - k.r * k.r;
    const double disc = B * B - 4 * A * C;
    if (disc < 0) return;
    const double s = std::sqrt(disc);
    xs.push_back((-B - s) / (2 * A));
    xs.push_back((-B + s) / (2 * A));
}

// The X values where two non-vertical pieces cross inside both.
void CrossXs(const GeomSeg& a, const GeomSeg& b, std::vector<double>& out)
{
    const double lo = std::max(a.x1, b.x1), hi = std::min(a.x2, b.x2);
    if (lo >= hi) return;
    const double oy = a.YAt(lo);
    const Local p = ToLocal(a, lo, oy), q = ToLocal(b, lo, oy);
    std::vector<double> xs;
    if (!p.circle && !q.circle) {
        if (std::fabs(p.m - q.m) > 1e-15) xs.push_back((q.c - p.c) / (p.m - q.m));
    } else if (!p.circle || !q.circle) {
        const Local& line = p.circle ? q : p;
        LineCircle(line.m, line.c, p.circle ? p : q, xs);
    } else {
        const double du = q.cx - p.cx, dv = q.cy - p.cy;
        const double K = p.r * p.r - q.r * q.r - p.cx * p.cx + q.cx * q.cx - p.cy * p.cy + q.cy * q.cy;
        if (std::fabs(dv) > 1e-12)
            LineCircle(-du / dv, K / (2 * dv), p, xs);
        else if (std::fabs(du) > 1e-12)
            xs.push_back(K / (2 * du));
    }
    for (double x : xs) {
        const double gx = x + lo;
        if (gx > lo && gx < hi && std::fabs(a.YAt(gx) - b.YAt(gx)) < 1.0) out.push_back(gx);
    }
}

// The non-vertical piece covering x, searched from *at on (pieces in X order).
const GeomSeg* Cover(const std::vector<const GeomSeg*>& list, size_t* at, double x)
{
    while (*at < list.size() && list[*at]->x2 < x) ++*at;
    if (*at < list.size() && list[*at]->x1 <= x) return list[*at];
    return nullptr;
}

struct Span {
    const GeomSeg* src;
    double xa, xb;
};

std::vector<GeomSeg> Assemble(const std::vector<Span>& spans)
{
    std::vector<GeomSeg> out;
    SYS_Point last;
    const GeomSeg* lastSrc = nullptr;
    for (const Span& s : spans) {
        GeomSeg piece = SubPiece(*s.src, s.xa, s.xb);
        if (lastSrc && piece.GetStartPoint() != last) {
            const double y0 = lastSrc->YAt(s.xa), y1 = s.src->YAt(s.xa);
            if (std::fabs(y0 - y1) < 1.0) {
                // The two cross here: both go through the crossing, rounded.
                const SYS_Point at = Rounded(s.xa, (y0 + y1) / 2);
                GeomSeg& before = out.back();
                if (at.x > before.x1 && at.x < piece.x2) {
                    before = SameCurve(*lastSrc, before.GetStartPoint(), at);
                    last = at;
                }
                piece = SameCurve(*s.src, last, piece.GetEndPoint());
            } else {
                GeomSeg join;
                join.SetLine(last, SYS_Point(last.x, piece.y1), 1);
                out.push_back(join);
                if (last.x != piece.x1) piece = SameCurve(*s.src, SYS_Point(last.x, piece.y1), piece.GetEndPoint());
            }
        }
        if (piece.x1 == piece.x2) continue;
        out.push_back(piece);
        last = piece.GetEndPoint();
        lastSrc = s.src;
    }
    return out;
}

} // namespace

void SasGeomYRange(const SasGeom& geom, int32_t* lo, int32_t* hi)
{
    std::vector<GeomSeg> pieces;
    SasCutPieces(geom, 0, pieces);
    *lo = 1'066'800'000;
    *hi = -1'066'800'000;
    for (const GeomSeg& p : pieces) {
        *lo = std::min(*lo, p.low + 4);
        *hi = std::max(*hi, p.high);
    }
    for (const SasCorner& c : geom.corners) {
        *lo = std::min(*lo, c.p.y);
        *hi = std::max(*hi, c.p.y);
    }
}

std::vector<GeomSeg> SasEnvelope(const std::vector<GeomSeg>& base, const std::vector<GeomSeg>& other, int direction,
                                 int32_t minX, int32_t maxX)
{
    std::vector<const GeomSeg*> B, R;
    for (const GeomSeg& g : base)
        if (g.kind != GeomSeg::kVertical) B.push_back(&g);
    for (const GeomSeg& g : other)
        if (g.kind != GeomSeg::kVertical && g.x1 < maxX && g.x2 > minX) R.push_back(&g);
    if (R.empty() || B.empty()) return base;
    std::vector<double> xs{double(minX), double(maxX)};
    for (const auto* list : {&B, &R})
        for (const GeomSeg* g : *list)
            for (int32_t x : {g->x1, g->x2})
                if (x > minX && x < maxX) xs.push_back(x);
    for (const GeomSeg* r : R)
        for (const GeomSeg* b : B)
            if (b->x2 > r->x1 && b->x1 < r->x2) CrossXs(*b, *r, xs);
    std::sort(xs.begin(), xs.end());
    std::vector<Span> spans;
    size_t bi = 0, ri = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const double xa = xs[i], xb = xs[i + 1];
        if (xb - xa < 1e-7) continue;
        const double xm = (xa + xb) / 2;
        const GeomSeg* b = Cover(B, &bi, xm);
        const GeomSeg* r = Cover(R, &ri, xm);
        if (!b) continue;
        const GeomSeg* src = b;
        if (r && (direction > 0 ? r->YAt(xm) < b->YAt(xm) - 1e-6 : r->YAt(xm) > b->YAt(xm) + 1e-6)) src = r;
        if (!spans.empty() && spans.back().src == src && spans.back().xb == xa)
            spans.back().xb = xb;
        else
            spans.push_back({src, xa, xb});
    }
    return Assemble(spans);
}

std::vector<GeomSeg> SasRunFromCorner(const SasGeom& geom, int32_t corner)
{
    std::vector<GeomSeg> pieces, run;
    SasCutPieces(geom, 0, pieces);
    if (pieces.empty()) return run;
    size_t at = 0;
    while (at < pieces.size() && pieces[at].corner < corner) ++at;
    if (at == pieces.size()) at = 0;
    const double from = geom.kind == SasGeom::kCircle || size_t(corner) >= geom.corners.size()
                            ? -1e300
                            : double(geom.corners[size_t(corner)].p.x);
    for (size_t k : SasRunOf(pieces, at)) {
        const GeomSeg& p = pieces[k];
        if (p.x2 <= from) continue;
        run.push_back(p.x1 < from ? SubPiece(p, from, p.x2) : p);
    }
    return run;
}

std::vector<GeomSeg> SasMovedBeyond(const std::vector<GeomSeg>& bound, int32_t d, int direction)
{
    std::vector<GeomSeg> out;
    std::set<std::pair<int32_t, int32_t>> ends;
    const int dir = direction > 0 ? 1 : -1;
    for (const GeomSeg& p : bound) {
        ends.insert({p.x1, p.y1});
        ends.insert({p.x2, p.y2});
        if (p.kind == GeomSeg::kLine) {
            const double dx = double(p.x2) - p.x1, dy = double(p.y2) - p.y1, len = std::hypot(dx, dy);
            const double nx = dir * dy / len * d, ny = -dir * dx / len * d;
            const SYS_Point a = Rounded(p.x1 + nx, p.y1 + ny), b = Rounded(p.x2 + nx, p.y2 + ny);
            GeomSeg g;
            g.SetLine(a, b, 1);
            if (a.x < b.x) out.push_back(g);
        } else if (p.kind == GeomSeg::kArc) {
            // A lower arc grows moving down and shrinks moving up; an upper one the other way.
            const double R = std::fabs(p.w), Rn = (p.w > 0) == (dir > 0) ? R + d : R - d;
            if (Rn < 1) continue;
            const double k = Rn / R;
            const SYS_Point a = Rounded(p.u + (p.x1 - p.u) * k, p.v + (p.y1 - p.v) * k);
            const SYS_Point b = Rounded(p.u + (p.x2 - p.u) * k, p.v + (p.y2 - p.v) * k);
            GeomSeg g;
            g.SetArc(a, b, Centre(p), int32_t(SasRound(Rn)), p.w > 0, 1);
            if (a.x < b.x) out.push_back(g);
        }
    }
    for (const auto& [x, y] : ends) {
        GeomSeg half;
        half.SetArc(SYS_Point(x - d, y), SYS_Point(x + d, y), SYS_Point(x, y), d, dir > 0, 1);
        out.push_back(half);
    }
    return out;
}

std::vector<GeomSeg> SasMovedEnvelope(const std::vector<GeomSeg>& pieces, int32_t distance, int direction,
                                      int32_t minX, int32_t maxX, int32_t base)
{
    GeomSeg line;
    line.SetLine(SYS_Point(minX, base), SYS_Point(maxX, base), 1);
    std::vector<GeomSeg> env{line};
    for (const GeomSeg& curve : SasMovedBeyond(pieces, distance, direction))
        env = SasEnvelope(env, {curve}, direction, minX, maxX);
    return env;
}

SasGeom SasBoundToPoly(const std::vector<GeomSeg>& bound)
{
    SasGeom g;
    g.kind = SasGeom::kPolygon;
    if (bound.empty()) return g;
    SYS_Point cur = bound.front().GetStartPoint();
    g.corners.push_back({cur, {}, 0, false});
    for (const GeomSeg& p : bound) {
        if (p.GetStartPoint() != cur && p.GetEndPoint() != cur) {
            cur = p.GetStartPoint();
            g.corners.push_back({cur, {}, 0, false});
        }
        const SYS_Point next = p.GetStartPoint() == cur ? p.GetEndPoint() : p.GetStartPoint();
        if (p.kind == GeomSeg::kArc) {
            // Left to right below the centre runs counter-clockwise.
            SasCorner& c = g.corners.back();
            c.centre = Centre(p);
            c.radius = int32_t(SasRound(p.w));
            c.arc = true;
        }
        g.corners.push_back({next, {}, 0, false});
        cur = next;
    }
    return g;
}
