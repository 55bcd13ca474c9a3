#pragma once
// Database geometry for the area calculator's tests: temporary polygons and circles in a test
// database, reading a polygon list back in the engine's form, and the areas of lists.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"
#include "sas_area_check.h"

// A corner of a test polygon: the arc of the piece from it to the next (radius 0 straight).
struct DbCorner {
    DbCorner(SYS_Point point, SYS_Point centre = {}, int32_t radius = 0) : p(point), c(centre), r(radius) {}
    SYS_Point p;
    SYS_Point c;
    int32_t r;
};

class AreaDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDB::SetDefaultDB(&db);
        SAS_Globals::Get().proc->Init(nullptr);
    }
    void TearDown() override
    {
        SAS_Globals::Get().proc->Init(nullptr);
        SDB::SetDefaultDB(nullptr);
    }

    // A closed temporary polygon through the corners (the first repeated at the end), filled.
    DB_Poly* DbPoly(const std::vector<DbCorner>& corners, bool close = true, bool filled = true)
    {
        DB_PolyBuffer b;
        b.AddPoint(corners[0].p);
        for (size_t i = 1; i <= corners.size(); ++i) {
            if (i == corners.size() && !close) break;
            const SYS_Point& to = corners[i % corners.size()].p;
            const DbCorner& from = corners[i - 1];
            if (from.r) b.AddArc(to, from.c, from.r);
            else b.AddPoint(to);
        }
        DB_Poly* p = DB_Poly::CreateTemp(b);
        if (filled) p->flags |= DBD_GeomHdr::kFilled;
        return p;
    }
    DB_Poly* DbRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        return DbPoly({{{x0, y0}}, {{x1, y0}}, {{x1, y1}}, {{x0, y1}}});
    }
    // Clockwise: as a void it takes its inside away.
    DB_Poly* DbRectCw(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        return DbPoly({{{x0, y0}}, {{x0, y1}}, {{x1, y1}}, {{x1, y0}}});
    }
    DB_Circle* DbCircle(int32_t x, int32_t y, int32_t r)
    {
        DB_Circle* c = DB_Circle::CreateTemp({x, y}, r);
        c->flags |= DBD_GeomHdr::kFilled;
        return c;
    }
    int32_t TempCount() { return db.GetTempGeomCtl().GetGeomCount(); }

    TestDatabase db{3, 3, 1};
};

// A calculator whose results go to an output scan of the test's own.
class AreaOutScanTest : public AreaDbTest {
protected:
    void SetUp() override
    {
        AreaDbTest::SetUp();
        area.outScan = &out;
    }
    void TearDown() override
    {
        area.ClearLists();
        area.outScan = nullptr;
        AreaDbTest::TearDown();
    }

    SAS_Scan out;
    AreaData area; // after the scan: destroyed first
};

// The list in the engine's form, voids flagged as the calculator flags them.
inline std::vector<SasGeom> DbListGeoms(DBD_GeomHdr* list)
{
    std::vector<SasGeom> out;
    for (DBD_GeomHdr* h = list; h; h = SasNextInList(h)) {
        out.push_back(SasGeomOf(h));
        if (h->IsClockwise()) out.back().flags |= AreaData::kClockwise;
    }
    return out;
}

// Twice the signed area of a list (voids count negative).
inline double DbListArea2(DBD_GeomHdr* list)
{
    double s = 0;
    for (const SasGeom& g : DbListGeoms(list)) s += SasDoubleArea(g);
    return s;
}

// The header whose embedded node an address names (the node follows the flags word and the
// data pointer).
inline DBD_GeomHdr* DbHeaderOfNode(DbAddr node)
{
    auto* n = Db_To<SYS_GeomNode>(node);
    return n ? reinterpret_cast<DBD_GeomHdr*>(reinterpret_cast<uintptr_t>(n) - 8) : nullptr;
}

inline int DbListCount(DBD_GeomHdr* list, bool voids)
{
    int n = 0;
    for (DBD_GeomHdr* h = list; h; h = SasNextInList(h)) n += (h->IsClockwise() != 0) == voids ? 1 : 0;
    return n;
}

// The result list's form: every polygon filled, the clockwise flag exactly on the polygons that
// wind clockwise, and the engine's form checks. A whole circle (two half arcs: three corners) is
// checked by its flags alone, since the form checks read arcs as their chords.
inline std::string DbResultForm(DBD_GeomHdr* list)
{
    std::vector<SasGeom> checked;
    for (DBD_GeomHdr* h = list; h; h = SasNextInList(h)) {
        if (!h->IsFilled()) return "a polygon without the filled flag";
        SasGeom g = SasGeomOf(h);
        if ((SasDoubleArea(g) < 0) != (h->IsClockwise() != 0)) return "clockwise flag against the winding";
        if (h->IsClockwise()) g.flags |= AreaData::kClockwise;
        const bool circle = g.corners.size() == 3 && g.corners[0].radius != 0 && g.corners[1].radius != 0;
        if (!circle) checked.push_back(std::move(g));
    }
    return SasCheckResult(checked);
}
