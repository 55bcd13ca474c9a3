#pragma once
// A polygon's corners read out of the database: each corner with the arc (centre, signed radius;
// 0 straight) of the piece that starts at it.
#include <cstdint>
#include <vector>

#include "geodra/sdb/sdb_records.h"
#include "platform/kerlib/ker_geom.h"

struct SguCorner {
    SYS_Point p;
    SYS_Point c;
    int32_t r = 0;
};

inline std::vector<SguCorner> SguReadPoly(const DBD_GeomHdr& g)
{
    std::vector<SguCorner> out;
    if (g.node.kind != SGN_POLY || !g.data)
        return out;
    const int32_t n = g.GetPointCount();
    out.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const DBD_GeomPoint* q = g.GetPoint(i);
        SguCorner c{SYS_Point(q->x, q->y), SYS_Point(), 0};
        if (const DBD_GeomArc* a = g.GetArc(i)) {
            c.c = SYS_Point(a->x, a->y);
            c.r = a->radius;
        }
        out.push_back(c);
    }
    return out;
}
