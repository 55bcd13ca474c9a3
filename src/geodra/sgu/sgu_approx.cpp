// Arcs and circles replaced by straight corners.
//
// ApproximateArc turns a running vector by one precomputed rotation per corner. Inscribed chords
// (mode < 0) keep their corners on the arc; circumscribed segments (mode > 0) touch the arc with
// their corners on the radius R0 + tolerance; mode 0 keeps corners and chord middles within
// +-tolerance by stepping twice as far and turning the first corner by half a step.
#include <cmath>
#include <cstdlib>

#include "geodra/sas/sas_lowcross.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"

namespace {

constexpr double kOneMinusCos45 = 0.29289321881345254;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kK = 0.4142135623731;
constexpr double kC = 0.9238795325113;
constexpr double kS = 0.3826834323651;

int32_t roundHalfAway(double v) { return int32_t(v >= 0 ? v + 0.5 : v - 0.5); }

void approximateInto(const SYS_Point& s, const SYS_Point& e, const SYS_Point& o, int32_t r, int mode, double tol,
                     std::vector<SYS_Point>* out, int* steps)
{
    const double R0 = std::fabs(double(r));
    double t = tol, off = 0.0;
    double R = R0;
    if (mode >= 0) {
        R = R0 + std::trunc(tol);
        if (mode == 0)
            t = 2 * tol;
    }
    double step = kHalfPi;
    if (R * kOneMinusCos45 > t && R > 0) {
        step = 2 * std::acos(1 - t / R);
        if (mode == 0 && R0 > 0)
            off = 2 * std::acos(std::max(-1.0, 1 - tol / R0));
    }
    double start = 0.0, theta = 0.0;
    SAS_Low_Cross calc;
    calc.GetAngles(start, theta, &o, r, &s, &e);
    double A = std::fabs(theta);
    if (off != 0.0)
        A = std::max(0.0, A - off);
    if (!(step > 0.0))
        step = kHalfPi;
    const int n = int(std::min(A / step, 1.0e6)) + 1;
    step = A / n;
    if (theta < 0) {
        step = -step;
        off = -off;
    }
    *steps = n;
    const double ox = o.x, oy = o.y;
    double wx = double(s.x) - ox, wy = double(s.y) - oy;
    if (mode == 0 && n == 1 && A > 0.0 && R0 > tol) {
        // Longer than the end offsets but shorter than a step: the bare chord would lie twice the
        // tolerance inside the arc, and a corner outside pulls the chords from the ends deeper
        // still. Chords with their corners on the arc, each within the tolerance, keep the band.
        const double inner = 2 * std::acos(1 - tol / R0);
        const int m = int(std::min(std::fabs(theta) / inner, 1.0e6)) + 1;
        const double a = theta / m, c = std::cos(a), sn = std::sin(a);
        for (int i = 1; i < m; ++i) {
            const double x = wx * c - wy * sn, y = wx * sn + wy * c;
            wx = x, wy = y;
            out->emplace_back(roundHalfAway(ox + wx), roundHalfAway(oy + wy));
        }
        *steps = m;
        return;
    }
    if (mode >= 0 && n >= 2) {
        double fx, fy;
        if (off != 0.0) {
            const double k = 2 / (std::cos(step / 2) + 1), a = (step + off) / 2;
            fx = (wx * std::cos(a) - wy * std::sin(a)) * k;
            fy = (wx * std::sin(a) + wy * std::cos(a)) * k;
        } else {
            const double k = std::tan(step / 2);
            fx = wx - k * wy;
            fy = wy + k * wx;
        }
        wx = fx, wy = fy;
        out->emplace_back(roundHalfAway(ox + wx), roundHalfAway(oy + wy));
    }
    const double c = std::cos(step), sn = std::sin(step);
    for (int i = 1; i < n; ++i) {
        const double x = wx * c - wy * sn, y = wx * sn + wy * c;
        wx = x, wy = y;
        out->emplace_back(roundHalfAway(ox + wx), roundHalfAway(oy + wy));
    }
}

// One coordinate base + sign * R * factor: exact without a factor, else computed in floating point
// and truncated toward zero.
struct Oct {
    const SYS_Point& o;
    double R;
    double a, b; // the two factors of the octagon (1 and k, or c and s)
    int32_t x(int sign, bool first) const { return coord(o.x, sign, first ? a : b); }
    int32_t y(int sign, bool first) const { return coord(o.y, sign, first ? a : b); }
    int32_t coord(int32_t base, int sign, double f) const
    {
        if (f == 1.0)
            return int32_t(base + sign * int64_t(R));
        return int32_t(std::trunc(double(base) + sign * R * f));
    }
};

// The octagon vertices in counter-clockwise order from (-R, +Rk) (circumscribed) or (-Rc, +Rs).
void octagon(const SYS_Point& o, int32_t radius, double a, double b, SYS_Point* out)
{
    const Oct q{o, std::fabs(double(radius)), a, b};
    const SYS_Point ccw[8] = {{q.x(-1, 1), q.y(1, 0)},  {q.x(-1, 1), q.y(-1, 0)}, {q.x(-1, 0), q.y(-1, 1)},
                              {q.x(1, 0), q.y(-1, 1)},  {q.x(1, 1), q.y(-1, 0)},  {q.x(1, 1), q.y(1, 0)},
                              {q.x(1, 0), q.y(1, 1)},   {q.x(-1, 0), q.y(1, 1)}};
    for (int i = 0; i < 8; ++i)
        out[i] = radius > 0 ? ccw[i] : ccw[(8 - i) % 8];
}

// Half octagons: r > 0 counter-clockwise, else the same corners reversed.
void half(const SYS_Point& o, int32_t radius, double a, double b, bool up, SYS_Point* out)
{
    const Oct q{o, std::fabs(double(radius)), a, b};
    const int s = up ? 1 : -1;
    const SYS_Point p[6] = {{q.x(s, 1), o.y},         {q.x(s, 1), q.y(s, 0)},  {q.x(s, 0), q.y(s, 1)},
                            {q.x(-s, 0), q.y(s, 1)},  {q.x(-s, 1), q.y(s, 0)}, {q.x(-s, 1), o.y}};
    for (int i = 0; i < 6; ++i)
        out[i] = radius > 0 ? p[i] : p[5 - i];
}

// Sweep halves: both from the left lower vertex to the right upper one, x never decreasing.
void sweepHalf(const SYS_Point& o, int32_t radius, double a, double b, bool up, SYS_Point* out)
{
    const Oct q{o, std::fabs(double(radius)), a, b};
    const SYS_Point first{q.x(-1, 1), q.y(-1, 0)}, last{q.x(1, 1), q.y(1, 0)};
    const SYS_Point upper[3] = {{q.x(-1, 1), q.y(1, 0)}, {q.x(-1, 0), q.y(1, 1)}, {q.x(1, 0), q.y(1, 1)}};
    const SYS_Point lower[3] = {{q.x(-1, 0), q.y(-1, 1)}, {q.x(1, 0), q.y(-1, 1)}, {q.x(1, 1), q.y(-1, 0)}};
    const SYS_Point p[5] = {first, (up ? upper : lower)[0], (up ? upper : lower)[1], (up ? upper : lower)[2], last};
    std::copy(p, p + 5, out);
}

// Inserts the points before the iterator's corner (at the front when it stands on none) and
// leaves it on the last one.
void insertPoints(ODB_PolyGeomIter* iter, const SYS_Point* pts, int n)
{
    DBD_GeomHdr* g = iter ? iter->GetParent() : nullptr;
    if (!g || g->node.kind != SGN_POLY)
        return;
    const int32_t at = iter->IsValid() ? iter->GetCurentId() : 0;
    DB_Poly* poly = DB_Poly::Of(g);
    for (int i = 0; i < n; ++i)
        poly->InsertCorner(at + i, pts[i]);
    iter->SetParent(g);
    iter->GetFirst();
    iter->GoTo(at + n - 1);
}

using OctagonArray = void (*)(const SYS_Point&, int32_t, SYS_Point*);

template <int N> void octagonInto(OctagonArray corners, const SYS_Point& c, int32_t r, ODB_PolyGeomIter* iter)
{
    SYS_Point pts[N];
    corners(c, r, pts);
    insertPoints(iter, pts, N);
}

} // namespace

int SGU::ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius,
                        int mode, std::vector<SYS_Point>* points, double tolerance)
{
    int n = 1;
    approximateInto(start, end, centre, radius, mode, tolerance, points, &n);
    return n;
}

int SGU::ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius,
                        int mode, ODB_PolyGeomIter* iter, double tolerance)
{
    std::vector<SYS_Point> points;
    int n = 1;
    approximateInto(start, end, centre, radius, mode, tolerance, &points, &n);
    if (!iter->IsValid()) {
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            iter->GetFirst();
            if (iter->IsValid())
                iter->InsBefore(*it);
            else
                iter->AddCrnToTail(*it);
        }
        iter->Invalidate();
        return n;
    }
    for (const SYS_Point& p : points)
        iter->InsBefore(p);
    return n;
}

void SGU::ApproximateCircleEx8(const SYS_Point& c, int32_t r, SYS_Point* out) { octagon(c, r, 1.0, kK, out); }
void SGU::ApproximateCircleIn8(const SYS_Point& c, int32_t r, SYS_Point* out) { octagon(c, r, kC, kS, out); }
void SGU::ApproximateUpHalfCircleEx8(const SYS_Point& c, int32_t r, SYS_Point* o) { half(c, r, 1.0, kK, true, o); }
void SGU::ApproximateDnHalfCircleEx8(const SYS_Point& c, int32_t r, SYS_Point* o) { half(c, r, 1.0, kK, false, o); }
void SGU::ApproximateUpHalfCircleIn8(const SYS_Point& c, int32_t r, SYS_Point* o) { half(c, r, kC, kS, true, o); }
void SGU::ApproximateDnHalfCircleIn8(const SYS_Point& c, int32_t r, SYS_Point* o) { half(c, r, kC, kS, false, o); }
void SGU::ApproxSASUpHalfCircleEx8(const SYS_Point& c, int32_t r, SYS_Point* o) { sweepHalf(c, r, 1.0, kK, true, o); }
void SGU::ApproxSASDnHalfCircleEx8(const SYS_Point& c, int32_t r, SYS_Point* o) { sweepHalf(c, r, 1.0, kK, false, o); }
void SGU::ApproxSASUpHalfCircleIn8(const SYS_Point& c, int32_t r, SYS_Point* o) { sweepHalf(c, r, kC, kS, true, o); }
void SGU::ApproxSASDnHalfCircleIn8(const SYS_Point& c, int32_t r, SYS_Point* o) { sweepHalf(c, r, kC, kS, false, o); }

// The iterator forms: the array forms' corners, inserted.
void SGU::ApproximateCircleEx8(const SYS_Point& c, int32_t r, ODB_PolyGeomIter* it)
{
    octagonInto<8>(&ApproximateCircleEx8, c, r, it);
}
void SGU::ApproximateCircleIn8(const SYS_Point& c, int32_t r, ODB_PolyGeomIter* it)
{
    octagonInto<8>(&ApproximateCircleIn8, c, r, it);
}
void SGU::ApproximateUpHalfCircleEx8(const SYS_Point& c, int32_t r, ODB_PolyGeomIter* it)
{
    octagonInto<6>(&ApproximateUpHalfCircleEx8, c, r, it);
}
void SGU::ApproximateDnHalfCircleEx8(const SYS_Point& c, int32_t r, ODB_PolyGeomIter* it)
{
    octagonInto<6>(&ApproximateDnHalfCircleEx8, c, r, it);
}
void SGU::ApproximateUpHalfCircleIn8(const SYS_Point& c, int32_t r, ODB_PolyGeomIter* it)
{
    octagonInto<6>(&ApproximateUpHalfCircleIn8, c, r, it);
}
void SGU::ApproximateDnHalfCircleIn8(const SYS_Point& c, int32_t r, ODB_PolyGeomIter* it)
{
    octagonInto<6>(&ApproximateDnHalfCircleIn8, c, r, it);
}
void SGU::ApproxSASUpHalfCircleEx8(const SYS_Point& c, int32_t r, ODB_PolyGeomIter* it)
{
    octagonInto<5>(&ApproxSASUpHalfCircleEx8, c, r, it);
}
void SGU::ApproxSASDnHalfCircleEx8(const SYS_Point& c, int32_t r, ODB_PolyGeomIter* it)
{
    octagonInto<5>(&ApproxSASDnHalfCircleEx8, c, r, it);
}
void SGU::ApproxSASUpHalfCircleIn8(const SYS_Point& c, int32_t r, ODB_PolyGeomIter* it)
{
    octagonInto<5>(&ApproxSASUpHalfCircleIn8, c, r, it);
}
void SGU::ApproxSASDnHalfCircleIn8(const SYS_Point& c, int32_t r, ODB_PolyGeomIter* it)
{
    octagonInto<5>(&ApproxSASDnHalfCircleIn8, c, r, it);
}
