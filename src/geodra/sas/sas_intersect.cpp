// The meeting test of neighbouring sweep pieces.
#include "geodra/sas/sas_intersect.h"

#include <algorithm>
#include <cmath>

namespace {

// Slopes closer than this cannot order two pieces, so CompareDirections goes on to compare where
// the pieces end.
constexpr double kSlopeBand = 0.001;

bool isLine(const GeomSeg& s) { return s.kind == GeomSeg::kLine || s.kind == GeomSeg::kNone; }

int sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

double lineY(const GeomSeg& s, double x) { return s.u * x + s.v; }

// Outside (+1), on (0) or inside (-1) the piece's circle.
int circleSide(const GeomSeg& arc, double x, double y)
{
    double dx = x - arc.u, dy = y - arc.v, f = dx * dx + dy * dy, r2 = arc.w * arc.w;
    return f > r2 ? 1 : (f < r2 ? -1 : 0);
}

SYS_Point rounded(double x, double y) { return SYS_Point(int32_t(SasRound(x)), int32_t(SasRound(y))); }

} // namespace

double SegYAtX(const GeomSeg& s, double x)
{
    switch (s.kind) {
    case GeomSeg::kVertical:
        return s.y1;
    case GeomSeg::kArc: {
        if (x == s.x2) return s.y2;
        double d = std::fabs(x - s.u), R = std::fabs(s.w);
        // At or beyond the circle's reach the centre's Y is the answer, the height of its leftmost
        // and rightmost points.
        if (d >= R) return s.v;
        double e = R * R - d * d;
        if (e <= 0) return s.v;
        // A positive w marks the lower half: with centre (0, 0), w = 5 and x = 3 the result is -4,
        // with w = -5 it is 4.
        return s.w > 0 ? s.v - std::sqrt(e) : s.v + std::sqrt(e);
    }
    default:
        return s.u == 0.0 ? double(s.y2) : lineY(s, x);
    }
}

int SegPointSide(const GeomSeg& s, const SYS_Point& p)
{
    if (p.x < s.x1) return -1;
    if (p.x > s.x2) return 1;
    // The sum is taken in 64 bits because high + 4 could overflow 32.
    if (int64_t(p.y) > int64_t(s.high) + 4) return 1;
    if (p.y < s.low) return -1;
    switch (s.kind) {
    case GeomSeg::kVertical:
        return p.y > s.y2 ? 1 : (p.y >= s.y1 ? 0 : -1);
    case GeomSeg::kArc: {
        int side = circleSide(s, p.x, p.y);
        if (side == 0) return 0;
        // Inside a lower half means above it: for w = 5 about (0, 0) the point (0, -4) answers 1.
        // For an upper half the signs turn round.
        return (side > 0) == (s.w > 0) ? -1 : 1;
    }
    default:
        return sign(double(p.y) - lineY(s, p.x));
    }
}

int CompareDirections(const GeomSeg& a, const GeomSeg& b, double x, double y)
{
    const bool sameEnd = a.x2 == b.x2 && a.y2 == b.y2;
    if (a.kind == GeomSeg::kVertical) {
        if (b.kind == GeomSeg::kVertical) return 0;
        // A vertical runs upward from the common point, so it lies above the other piece; when
        // both end together it comes up to that point from below instead.
        return sameEnd ? -1 : 1;
    }
    if (b.kind == GeomSeg::kVertical) return sameEnd ? 1 : -1;
    const bool aArc = a.kind == GeomSeg::kArc, bArc = b.kind == GeomSeg::kArc;
    double ta = a.u, tb = b.u, key;
    if (aArc) a.GetTngDir(x, y, ta, key);
    if (bArc) b.GetTngDir(x, y, tb, key);
    if (ta > tb + kSlopeBand) return 1;
    if (ta < tb - kSlopeBand) return -1;
    if (!aArc && !bArc) {
        if (ta == tb) return 0;
        // Nearly equal slopes are settled by height at a's end, where up to half a unit counts as
        // together.
        double yb = lineY(b, a.x2);
        return a.y2 > yb + 0.5 ? 1 : (a.y2 < yb - 0.5 ? -1 : 0);
    }
    if (!aArc) return sign(lineY(a, b.x2) - b.y2);
    if (!bArc) return sign(a.y2 - lineY(b, a.x2));
    if (b.x2 < a.x2) {
        int side = circleSide(a, b.x2, b.y2);
        if (side == 0) return 0;
        // b ends first, so its end is tested against a's circle. Outside a lower half is below a,
        // which puts a above.
        return side > 0 ? (a.w >= 0 ? 1 : -1) : (a.w > 0 ? -1 : 1);
    }
    if (a.x2 < b.x2) {
        int side = circleSide(b, a.x2, a.y2);
        if (side == 0) return 0;
        return side > 0 ? (b.w >= 0 ? -1 : 1) : (b.w > 0 ? 1 : -1);
    }
    return a.y2 > b.y2 ? 1 : (a.y2 < b.y2 ? -1 : 0);
}

int CompareTangents(const GeomSeg& a, const GeomSeg& b, double x, double y)
{
    double sa, ka, sb, kb;
    a.GetTngDir(x, y, sa, ka);
    b.GetTngDir(x, y, sb, kb);
    if (sa != sb) return sign(sa - sb);
    return sign(ka - kb);
}

int CurvesTouch(const GeomSeg& a, const GeomSeg& b)
{
    const bool va = a.kind == GeomSeg::kVertical, vb = b.kind == GeomSeg::kVertical;
    if (va && vb) return a.w == b.w ? 1 : 0;
    if (!a.IsArc() && !b.IsArc()) return !va && !vb && a.u == b.u && a.v == b.v ? 1 : 0;
    SAS_Low_Cross calc;
    calc.SetEps(int32_t(2));
    calc.SetEps(1e-5);
    // Two arcs of one circle get 0 from the calculator and so count as touching.
    if (a.IsArc() && b.IsArc()) return calc.IntCirCir(&a, &b) != 2 ? 1 : 0;
    return (a.IsArc() ? calc.IntCirLin(&a, &b) : calc.IntCirLin(&b, &a)) != 2 ? 1 : 0;
}

int CompareTangentsNear(const GeomSeg& a, const GeomSeg& b, const SYS_Point& p)
{
    double sa, ka, sb, kb;
    a.GetTngDir(p, sa, ka);
    b.GetTngDir(p, sb, kb);
    const double d = sa - sb;
    // Slopes 0.500 and 0.505 differ by 0.005: if the curves touch, the curvature keys decide,
    // otherwise the slopes do and the answer is -1.
    if (d == 0.0 || (std::fabs(d) < 0.01 && CurvesTouch(a, b))) return sign(ka - kb);
    return sign(d);
}

// Goes through the pairs of kinds in turn, verticals, lines, then arcs, and leaves at the first
// case that fits. A line as p with an arc as q is answered with 0, so the caller has to pass the
// arc as p.
int SasSysInt2(int orientation, const GeomSeg& p, const GeomSeg& q, bool pNew, bool qNew, const SasIntContext& ctx,
               SAS_Low_Cross& calc, SasIntRecord out[2])
{
    int n = 0;
    const bool lowerP = orientation > 0;
    auto record = [&](double x, double y, bool pLower) {
        if (n < 2) out[n++] = SasIntRecord{x, y, pLower};
    };
    auto atCurrent = [&] { record(ctx.cx, ctx.cy, lowerP); };
    auto overlapOrder = [&] {
        if ((ctx.multi ? ctx.order : ctx.singleOrder) > 0) atCurrent();
    };
    auto joined = [&] { // one piece ends exactly where the other starts
        return (q.x2 == p.x1 && q.y2 == p.y1) || (p.x2 == q.x1 && p.y2 == q.y1);
    };

    if (p.kind == GeomSeg::kVertical && q.kind == GeomSeg::kVertical) {
        const int32_t up = p.y2, uq = q.y2;
        if (up < uq) {
            // An overlap counts only while the shorter vertical still reaches above the current
            // point.
            if (up > ctx.cy) overlapOrder();
        } else if (uq > ctx.cy) {
            overlapOrder();
            // overlapOrder records nothing for a singleOrder of 0, so this cannot add a second
            // record.
            if (!ctx.multi && ctx.singleOrder == 0 && up > uq) atCurrent();
        }
        return n;
    }
    if (isLine(p) && isLine(q)) {
        if (p.u == q.u) {
            if (p.v == q.v) overlapOrder();
            return n;
        }
        if ((p.x2 == q.x2 && p.y2 == q.y2) || p.u < q.u) return n;
        // For p: y = 2x and q: y = x + 4 this gives (0 - 4) / (1 - 2) = 4. The slopes are known to
        // differ here, so the divisor is not zero.
        const double X = (p.v - q.v) / (q.u - p.u);
        if (!(X < p.x2 && X < q.x2)) return n;
        if (X >= ctx.cx) {
            // The flatter line gives Y because an error in X is multiplied by the slope.
            const GeomSeg& flat = std::fabs(p.u) < std::fabs(q.u) ? p : q;
            double Y = lineY(flat, X);
            // A meeting on the sweep line is lifted to the current point, or it would lie behind
            // the sweep.
            if (X == ctx.cx && Y < ctx.cy) Y = ctx.cy;
            record(X, Y, lowerP);
        } else if (!joined()) {
            // The lines met to the left of the sweep, so the meeting is moved to the current
            // point, unless the pieces merely join end to start.
            atCurrent();
        }
        return n;
    }
    if (q.kind == GeomSeg::kVertical && p.kind != GeomSeg::kArc) {
        if (orientation >= 0) return n; // a vertical above a sloped piece is not tested
        if (!(q.y1 <= ctx.current.y && ctx.current.y < q.y2) || q.x1 > p.x2) return n;
        const double X = q.x1;
        double Y = SegYAtX(p, X);
        if (!(Y < q.y2)) return n;
        if (Y < q.y1) Y = q.y1;
        record(X, Y, false);
        return n;
    }
    if (p.kind != GeomSeg::kArc) return n;

    calc.eps = 1;
    // A zero dEps sends GetCrossPnt to its exact branch instead of the one with tolerances.
    calc.dEps = 0.0;
    if (q.kind == GeomSeg::kArc && p.u == q.u && p.v == q.v) {
        if (std::fabs(p.w) == std::fabs(q.w) && p.w == -q.w) {
            // Two halves of one circle are out of order when the lower half (w > 0) is above the
            // upper one.
            if (orientation * p.w < 0) record(ctx.cx, SegYAtX(p, ctx.cx), lowerP);
        } else if (p.w == q.w) {
            if (ctx.current != p.GetEndPoint() && ctx.current != q.GetEndPoint()) overlapOrder();
        }
        return n;
    }
    if (q.kind == GeomSeg::kArc) calc.IntCirCir(&p, &q);
    else calc.IntCirLin(&p, &q);
    // The calculator meets whole circles: points on the other half of either circle are no
    // meeting of the pieces.
    double px[2], py[2];
    int found = 0;
    for (int k = 0; k < std::min(calc.nCross, 2); ++k) {
        auto onHalf = [&](const GeomSeg& s) {
            return s.kind != GeomSeg::kArc || (s.w > 0 ? calc.Y[k] <= s.v + 1 : calc.Y[k] >= s.v - 1);
        };
        if (onHalf(p) && onHalf(q)) px[found] = calc.X[k], py[found++] = calc.Y[k];
    }
    if (found == 2 && (px[1] < px[0] || (px[1] == px[0] && py[1] < py[0]))) {
        std::swap(px[0], px[1]);
        std::swap(py[0], py[1]);
    }
    const bool bothNew = pNew && qNew;
    // Two new pieces both leave the current point, so the nearer of two calculated meetings is
    // replaced by its exact coordinates. With one meeting or none, the current point itself
    // becomes the only meeting.
    if (bothNew) {
        if (found == 2) {
            auto d2 = [&](int k) { return (px[k] - ctx.cx) * (px[k] - ctx.cx) + (py[k] - ctx.cy) * (py[k] - ctx.cy); };
            const int k = d2(0) < d2(1) ? 0 : 1;
            px[k] = ctx.cx;
            py[k] = ctx.cy;
            if (px[1] < px[0]) std::swap(px[0], px[1]), std::swap(py[0], py[1]);
        } else {
            found = 1;
            px[0] = ctx.cx;
            py[0] = ctx.cy;
        }
    }
    // found is tested first because px holds nothing when it is 0.
    if (found == 0 || !(px[0] < p.x2 && px[0] < q.x2) || px[found - 1] < ctx.cx - 1) return n;

    // H starts as +1 when p is above q at the nearer right end. After the turn by orientation, +1
    // means the order there is the reverse of the present one, -1 that it is unchanged and 0 that
    // the pieces are together.
    int H;
    if (q.x2 < p.x2) H = -SegPointSide(p, q.GetEndPoint());
    else if (p.x2 < q.x2) H = SegPointSide(q, p.GetEndPoint());
    else H = q.y2 < p.y2 ? 1 : (q.y2 > p.y2 ? -1 : 0);
    if (orientation < 0) H = -H;

    auto where = [&](int k, const GeomSeg& s) {
        const SYS_Point r = rounded(px[k], py[k]);
        return s.PntOnSeg(&r);
    };
    auto inside = [&](int k) { return where(k, p) == 2 && where(k, q) == 2; };
    auto startOrInside = [&](int k) {
        int a = where(k, p), b = where(k, q);
        return (a == 1 || a == 2) && (b == 1 || b == 2);
    };
    if (found == 1) {
        if (H <= 0) return n;
        if (px[0] >= ctx.cx) {
            double y = (px[0] == ctx.cx && py[0] < ctx.cy) ? ctx.cy : py[0];
            record(px[0], y, lowerP);
        } else if (!joined()) {
            atCurrent();
        }
        return n;
    }
    if (bothNew) {
        if (H <= 0) return n;
        if (inside(1)) record(px[1], py[1], lowerP);
        else atCurrent();
        return n;
    }
    // With the order unchanged the pieces cross twice or not at all. The first crossing swaps
    // them, so the second record names the other piece as the lower.
    if (H < 0) {
        if (!inside(1)) return n;
        record(px[0], py[0], lowerP);
        record(px[1], py[1], !lowerP);
        return n;
    }
    if (H == 0) {
        if (inside(0)) {
            record(px[0], py[0], lowerP);
            return n;
        }
        const GeomSeg& first = p.x2 <= q.x2 ? p : q;
        // The pieces are together at the end, so their tangents tell the order just before it: a
        // lower p with the smaller slope there must already have crossed to above q.
        const int R = CompareTangents(p, q, first.x2, first.y2);
        if (-R * orientation <= 0) return n;
        if (where(0, p) == 0 || where(0, q) == 0) return n;
        record(px[0], py[0], lowerP);
        return n;
    }
    // The order is reversed, so a meeting is due: the later one is preferred, then the earlier,
    // and the current point stands in when neither fits on both pieces.
    if (startOrInside(1)) record(px[1], py[1], lowerP);
    else if (startOrInside(0)) record(px[0], py[0], lowerP);
    else atCurrent();
    return n;
}
