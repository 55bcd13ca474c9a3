#pragma once
// Directions, normals and tangents shared by the offsetter's files. An element's direction of
// travel at its start, and the reversed direction at its end; an arc's have the length of its
// radius.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "geodra/sas/sas_seg.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_expand.h"

namespace sguexp {

struct D2 {
    double x, y;
};

inline int32_t rnd(double v) { return Sys_RoundToInt32(v); }

// Both coordinates differ by less than lim.
inline bool near1(const SYS_Point& a, const SYS_Point& b, int64_t lim)
{
    return std::llabs(int64_t(a.x) - b.x) < lim && std::llabs(int64_t(a.y) - b.y) < lim;
}

inline D2 startDir(const SGU_Expand::Elem& e)
{
    if (e.r == 0)
        return {double(e.e.x) - e.s.x, double(e.e.y) - e.s.y};
    const double vx = double(e.s.x) - e.c.x, vy = double(e.s.y) - e.c.y;
    return e.r > 0 ? D2{-vy, vx} : D2{vy, -vx};
}

inline D2 endDir(const SGU_Expand::Elem& e)
{
    if (e.r == 0)
        return {double(e.s.x) - e.e.x, double(e.s.y) - e.e.y};
    const double vx = double(e.e.x) - e.c.x, vy = double(e.e.y) - e.c.y;
    return e.r > 0 ? D2{vy, -vx} : D2{-vy, vx};
}

// The tangent of travel at p on a circle about c (radius > 0 counter-clockwise).
inline D2 tangentAt(const SYS_Point& p, const SYS_Point& c, int32_t radius)
{
    const double vx = double(p.x) - c.x, vy = double(p.y) - c.y;
    return radius > 0 ? D2{-vy, vx} : D2{vy, -vx};
}

// The direction of travel of an element at a point of it.
inline D2 dirAt(const SGU_Expand::Elem& e, const SYS_Point& p)
{
    return e.r == 0 ? D2{double(e.e.x) - e.s.x, double(e.e.y) - e.s.y} : tangentAt(p, e.c, e.r);
}

// Replaces the polygon's corners by the points with their arcs; monotonic (offset pieces, not a
// circle's two halves): arcs split where x or y turns, chords of at most 4 units straight.
void writePoly(DB_Poly* poly, const std::vector<SGU_Expand::Out>& pts, bool monotonic);

// Whether the closed outline's pieces meet nowhere but neighbours at their shared corner.
bool rawIsSimple(const SasGeom& raw);

} // namespace sguexp
