#pragma once
// A polygon's corners read out of the database: each corner with the arc (centre, signed radius;
// 0 straight) of the piece that starts at it.
#include <cstdint>
#include <vector>

#include "geodra/sas/sas_text.h"
#include "geodra/sdb/sdb_iter.h"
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

// The polygons of a geometry text file (the debug drivers' input), the first one's arcs split
// where x or y turns; null when the file yields none.
inline DBD_GeomHdr* SguReadDriverInput(const char* path)
{
    int32_t count = 0;
    DBD_GeomHdr* list = ReadGeomText(path, &count);
    if (list) {
        ODB_PolyGeomIter it;
        it.SetParent(list);
        it.MakeAllMonoArcs();
    }
    return list;
}

// Deletes every polygon along the next links.
inline void SguDeleteList(DBD_GeomHdr* list)
{
    while (list) {
        DBD_GeomHdr* next = Db_To<DBD_GeomHdr>(list->next);
        list->Delete();
        list = next;
    }
}
