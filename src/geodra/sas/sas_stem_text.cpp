// A geometry list in readable form, in the default database's units and relative to its origin.
#include <cstdio>
#include <string>
#include <unordered_set>

#include "geodra/sas/sas_algb_layers.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "platform/kerlib/ker_variant.h"

namespace {

// Writes one geometry, or a chain of them joined by next links, as readable text with each
// coordinate and radius passed through Units. PutPolyline opens the file, builds one Units for the
// whole dump and calls writeGeometry once per header, while UserPointText builds a Units for a
// single point. Units reads the default database when it is constructed, so a later change of unit
// or origin does not reach an existing one.
struct Units {
    SYS_Convert convert;
    SYS_Point origin;

    Units()
    {
        if (DBS_Database* db = SDB::GetDefaultDB()) {
            convert.SetUnitType(db->GetUnitType());
            origin = db->GetOrigin();
        } else {
            convert.SetUnitType(SYS_UNIT_BASE);
        }
    }
    // The difference is taken in 64 bits so that the subtraction cannot overflow: with origin
    // (100, 50) the point (250, 40) is converted as 150 and -10. A radius is a length, so radius()
    // leaves the origin out.
    std::string point(const char* prefix, const SYS_Point& p) const
    {
        return std::string(prefix) + "(" + convert.Base2Str(int32_t(int64_t(p.x) - origin.x)).GetText() + "," +
               convert.Base2Str(int32_t(int64_t(p.y) - origin.y)).GetText() + ")";
    }
    std::string radius(int32_t r) const { return std::string("Radius ") + " " + convert.Base2Str(r).GetText(); }
};

void writeGeometry(std::FILE* f, const Units& u, DBD_GeomHdr* geometry)
{
    ODB_PolyGeomIter it;
    it.SetParent(geometry);
    if (it.IsCircle()) {
        SYS_Point c;
        int32_t r = 0;
        it.GetCircle(&c, &r);
        std::fprintf(f, "%s  %s\n", u.point("Circle:  Center ", c).c_str(), u.radius(r).c_str());
    } else if (it.IsValid()) {
        SYS_Point p;
        it.GetPoint(&p);
        std::fprintf(f, "%s", u.point("", p).c_str());
        // The first point is already written. Each pass asks for the arc before GetNext, because
        // the arc belongs to the edge that leaves the current point.
        while (!it.IsLast()) {
            SYS_Point centre;
            int32_t r = 0;
            // Each point on a line of its own, an arc's line between its two ends.
            if (it.GetArc(&centre, &r) && r != 0)
                std::fprintf(f, "\n%s  %s", u.point("Arc ", centre).c_str(), u.radius(r).c_str());
            it.GetNext();
            it.GetPoint(&p);
            std::fprintf(f, "\n%s", u.point("", p).c_str());
        }
    }
    std::fprintf(f, "\n");
}

} // namespace

int AlgbMap::PutPolyline(DBD_GeomHdr* geometry, const char* file, const char* mode)
{
    if (!geometry || !file || !*file || !mode)
        return 0;
    const std::string path = SAS_Globals::SafeDebugPath(file);
    const bool list = mode[0] == 'L';
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), list || mode[0] != 'a' ? "w" : "a");
    if (!f)
        return 0;
    const Units units;
    std::fprintf(f, "------------------\n  * Layer %d\n", int(geometry->GetLayerNumber()));
    int written = 0;
    // A list that runs back into itself ends before the first header met again.
    std::unordered_set<DBD_GeomHdr*> seen;
    for (DBD_GeomHdr* g = geometry; g && seen.insert(g).second; g = list ? Db_To<DBD_GeomHdr>(g->next) : nullptr) {
        writeGeometry(f, units, g);
        ++written;
    }
    const bool ok = std::fclose(f) == 0;
    // Only the list form answers a count. A single geometry gives 0 even when it was written, and
    // so does a list whose close fails.
    return list && ok ? written : 0;
}

std::string AlgbMap::UserPointText(const SYS_Point& p) { return Units().point("", p); }
