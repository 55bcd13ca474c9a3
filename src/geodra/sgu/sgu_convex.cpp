// Convexity and minimum width of outlines with arcs.
//
// The minimum width is the smallest of w(u) = h(u) + h(-u) over unit directions u, where h is the
// support function (the farthest reach of the shape along u). Between the directions where the
// farthest element changes, w is a sinusoid plus the radii of the arcs in play; such a piece has
// its minimum at an end of its range, at a straight edge's normal, or along the line through the
// two features that support it (a lens is narrowest across its centres). Every one of those
// directions is measured with the exact support, so the smallest is the width; the result is
// truncated toward zero.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_chain.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Feature {
    double x, y;   // a corner, or an arc's centre
    double r;      // 0 for a corner, the arc's |radius|
    double a0, da; // an arc's start angle and counter-clockwise span
};

double wrap(double a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

struct Shape {
    std::vector<Feature> points; // corners
    std::vector<Feature> arcs;

    double support(double ux, double uy) const
    {
        double h = -1e300;
        for (const Feature& p : points)
            h = std::max(h, p.x * ux + p.y * uy);
        if (!arcs.empty()) {
            const double a = std::atan2(uy, ux);
            for (const Feature& c : arcs)
                if (wrap(a - c.a0) <= c.da)
                    h = std::max(h, c.x * ux + c.y * uy + c.r);
        }
        return h;
    }
    double width(double angle) const
    {
        const double ux = std::cos(angle), uy = std::sin(angle);
        return support(ux, uy) + support(-ux, -uy);
    }
};

Shape shapeOf(DBD_GeomHdr& geom)
{
    Shape s;
    if (geom.node.kind == SGN_CIRCLE) {
        const DB_Circle* c = DB_Circle::Of(&geom);
        s.arcs.push_back({double(c->GetCenter().x), double(c->GetCenter().y), std::fabs(double(c->GetRadius())), 0.0,
                          kTwoPi});
        return s;
    }
    const std::vector<SguCorner> corners = SguReadPoly(geom);
    for (size_t i = 0; i < corners.size(); ++i) {
        const SguCorner& k = corners[i];
        s.points.push_back({double(k.p.x), double(k.p.y), 0.0, 0.0, 0.0});
        if (k.r == 0 || i + 1 >= corners.size())
            continue;
        const SYS_Point e = corners[i + 1].p;
        const double as = std::atan2(double(k.p.y) - k.c.y, double(k.p.x) - k.c.x);
        const double ae = std::atan2(double(e.y) - k.c.y, double(e.x) - k.c.x);
        double span = k.r > 0 ? wrap(ae - as) : wrap(as - ae);
        if (k.p == e)
            span = kTwoPi;
        // Kept counter-clockwise: a clockwise arc runs from its end.
        s.arcs.push_back({double(k.c.x), double(k.c.y), std::fabs(double(k.r)), k.r > 0 ? as : ae, span});
    }
    return s;
}

} // namespace

int SGU::IsConvex(DBD_GeomHdr& geom)
{
    if (geom.node.kind == SGN_CIRCLE)
        return DB_Circle::Of(&geom)->GetRadius() > 0 ? 1 : -1;
    const std::vector<SguCorner> c = SguReadPoly(geom);
    const size_t n = c.size();
    if (n <= 2 || c.front().p != c.back().p)
        return 0;
    int s = 0;
    struct V {
        int64_t x, y;
    };
    auto tangent = [](const SYS_Point& p, const SguCorner& arc) {
        return arc.r > 0 ? V{int64_t(arc.c.y) - p.y, int64_t(p.x) - arc.c.x}
                         : V{int64_t(p.y) - arc.c.y, int64_t(arc.c.x) - p.x};
    };
    // Coming into the first corner: the direction at the end of the last piece.
    V in;
    const SguCorner& before = c[n - 2];
    if (before.r == 0) {
        in = {int64_t(c[n - 1].p.x) - before.p.x, int64_t(c[n - 1].p.y) - before.p.y};
    } else {
        in = tangent(c[n - 1].p, before);
        s = before.r > 0 ? 1 : -1;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        V out;
        if (c[i].r == 0) {
            out = {int64_t(c[i + 1].p.x) - c[i].p.x, int64_t(c[i + 1].p.y) - c[i].p.y};
        } else {
            if (c[i].r > 0) {
                if (s == -1)
                    return 0;
                s = 1;
            } else {
                if (s == 1)
                    return 0;
                s = -1;
            }
            out = tangent(c[i].p, c[i]);
        }
        const __int128 t = __int128(in.x) * out.y - __int128(in.y) * out.x;
        if (t > 0) {
            if (s == -1)
                return 0;
            s = 1;
        } else if (t < 0) {
            if (s == 1)
                return 0;
            s = -1;
        }
        in = c[i].r == 0 ? out : tangent(c[i + 1].p, c[i]);
    }
    return s;
}

int32_t SGU::GetMinShape(DBD_GeomHdr& geom)
{
    const Shape s = shapeOf(geom);
    if (s.points.empty() && s.arcs.empty())
        return 2147483647;
    std::vector<double> dirs;
    // Edge normals: only the direction matters, a normal and its opposite give the same width.
    for (size_t i = 0; i + 1 < s.points.size(); ++i) {
        const double dx = s.points[i + 1].x - s.points[i].x, dy = s.points[i + 1].y - s.points[i].y;
        if (dx != 0 || dy != 0)
            dirs.push_back(std::atan2(dx, -dy));
    }
    for (const Feature& a : s.arcs) {
        dirs.push_back(a.a0);
        dirs.push_back(a.a0 + a.da);
        // Along the line to every other feature (the narrowest place of a lens).
        for (const Feature& p : s.points)
            if (p.x != a.x || p.y != a.y)
                dirs.push_back(std::atan2(p.y - a.y, p.x - a.x));
        for (const Feature& b : s.arcs)
            if (b.x != a.x || b.y != a.y)
                dirs.push_back(std::atan2(b.y - a.y, b.x - a.x));
    }
    if (dirs.empty())
        dirs.push_back(0.0);
    double best = 1e300;
    for (double d : dirs)
        best = std::min(best, s.width(d));
    if (!(best < 2147483647.0))
        return 2147483647;
    return int32_t(std::floor(std::max(0.0, best) + 1e-7));
}
