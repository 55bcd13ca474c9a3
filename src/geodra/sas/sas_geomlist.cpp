// Database geometry for the area engine, and turning a geometry list.
#include "geodra/sas/sas_geomlist.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

// Reads database geometry into the engine's form, turns it about the origin and hands a scan's
// data blocks back to their controller. RotateGeomList walks the list and gives each header to
// turnGeometry, which sends circles and polygons by separate ways to turn(), where the new
// coordinates are computed and held to this range. New points are computed before the first edit
// is made, so a refused turn changes nothing.
constexpr double kRange = 1'066'800'000.0;

// The turned point; none when it would leave the coordinate range.
std::optional<SYS_Point> turn(const SYS_Point& p, double c, double s)
{
    const double x = p.x, y = p.y;
    double tx, ty;
    // A quarter turn does not read the cosine, so a cosine that is only nearly zero cannot disturb
    // it: with sine 1, (100, 20) becomes (-20, 100).
    if (s == -1.0) tx = y, ty = -x;
    else if (s == 1.0) tx = -y, ty = x;
    else tx = std::round(x * c - y * s), ty = std::round(x * s + y * c); // half away from zero
    // The test must come before the casts: a double too large for int32_t has no defined
    // conversion, and the limit lies well inside that type.
    if (std::fabs(tx) > kRange || std::fabs(ty) > kRange) return std::nullopt;
    return SYS_Point(int32_t(tx), int32_t(ty));
}

// The turned corners and arc centres of a polygon; false when one leaves the range.
bool turnPolygon(DB_Poly* poly, double c, double s)
{
    const int32_t n = poly->GetPointCount();
    std::vector<SYS_Point> corners(size_t(std::max(n, 0)));
    std::vector<std::optional<SYS_Point>> centres(corners.size());
    // This pass only reads, so a refusal even at the last corner finds the polygon unedited.
    for (int32_t i = 0; i < n; ++i) {
        auto q = turn(poly->GetCorner(i), c, s);
        if (!q) return false;
        corners[size_t(i)] = *q;
        if (DBD_GeomArc* arc = poly->GetArc(i)) {
            centres[size_t(i)] = turn(SYS_Point(arc->x, arc->y), c, s);
            if (!centres[size_t(i)]) return false;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        poly->SetCorner(i, corners[size_t(i)]);
        // Turning keeps lengths and sense, so the radius goes back with its sign unchanged.
        if (centres[size_t(i)]) poly->InsertArc(i, *centres[size_t(i)], poly->GetArc(i)->radius);
    }
    // Rounding can bring two corners together: the step between them is gone, and the arc that
    // leaves the later one now leaves the earlier.
    for (int32_t i = poly->GetPointCount() - 1; i >= 1; --i) {
        // The loop runs downward so that a deletion shifts only corners already visited.
        if (poly->GetCorner(i) != poly->GetCorner(i - 1)) continue;
        if (DBD_GeomArc* arc = poly->GetArc(i)) {
            const DBD_GeomArc keep = *arc;
            poly->InsertArc(i - 1, SYS_Point(keep.x, keep.y), keep.radius);
        } else if (poly->GetArc(i - 1)) {
            // The earlier corner's arc spanned the step that vanished; left in place it would bend
            // the straight piece that now follows.
            poly->DeleteArc(i - 1);
        }
        poly->DeleteCorner(i);
    }
    return true;
}

bool turnGeometry(DBD_GeomHdr* h, double c, double s)
{
    if (!h->data) return false;
    if (h->node.kind == SGN_CIRCLE) {
        if (h->GetPointCount() < 1) return false;
        auto q = turn(DB_Circle::Of(h)->GetCenter(), c, s);
        if (!q) return false;
        DB_Circle::Of(h)->SetCenter(*q);
        return true;
    }
    return h->node.kind == SGN_POLY && turnPolygon(DB_Poly::Of(h), c, s);
}

} // namespace

SasGeom SasGeomOf(DBD_GeomHdr* h)
{
    SasGeom g;
    g.width = h->GetWidth();
    if (h->node.kind == SGN_CIRCLE && h->GetPointCount() > 0) {
        g.kind = SasGeom::kCircle;
        g.centre = DB_Circle::Of(h)->GetCenter();
        g.radius = DB_Circle::Of(h)->GetRadius();
        return g;
    }
    const int32_t n = h->GetPointCount();
    g.corners.reserve(size_t(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i) {
        SasCorner c;
        c.p = SYS_Point(h->GetPoint(i)->x, h->GetPoint(i)->y);
        // An arc belongs to the step from corner i to i + 1, so the last corner takes none.
        if (DBD_GeomArc* arc = i + 1 < n ? h->GetArc(i) : nullptr) {
            c.centre = SYS_Point(arc->x, arc->y);
            c.radius = arc->radius;
            c.arc = true;
        }
        g.corners.push_back(c);
    }
    return g;
}

int RotateGeomList(DBD_GeomHdr* geometry, const double* cos, const double* sin, int all)
{
    if (!geometry || !cos || !sin || *cos == 1.0) return 0;
    int turned = 0;
    // A list that runs back into itself ends before the first header met again.
    std::unordered_set<DBD_GeomHdr*> seen;
    for (DBD_GeomHdr* h = geometry; h && seen.insert(h).second; h = Db_To<DBD_GeomHdr>(h->next)) {
        if (turnGeometry(h, *cos, *sin)) ++turned;
        if (!all) break;
    }
    return turned;
}

int IsLoadedGeom(const SAS_Scan* scan, const DBD_GeomHdr* header)
{
    if (!scan || !header) return 0;
    const auto& loaded = scan->geomHeaders;
    // Only addresses are compared; the header itself is not read.
    return std::find(loaded.begin(), loaded.end(), header) != loaded.end() ? 1 : 0;
}

void DisconnectNodes(SAS_Scan* scan)
{
    if (!scan || scan->Items().empty()) return;
    std::vector<bool> seen(scan->geomHeaders.size(), false);
    for (const XItem& e : scan->Items()) {
        if (e.GetType() != XItem::kInsert || !e.GetSeg()) continue;
        const int32_t geom = e.GetSeg()->geom;
        if (geom < 0 || size_t(geom) >= seen.size() || seen[size_t(geom)]) continue;
        seen[size_t(geom)] = true;
        DBD_GeomHdr* header = scan->geomHeaders[size_t(geom)];
        DBD_GeomData* data = header ? header->data.get() : nullptr;
        if (!data) continue;
        const bool deleted = data->IsSASDeleteFlag();
        data->SetSDBDeleteFlag(1);
        if (!deleted) continue;
        // The header loses its link before the block is freed, so it never points at freed data.
        header->data.addr = 0;
        data->DeleteData();
    }
}
