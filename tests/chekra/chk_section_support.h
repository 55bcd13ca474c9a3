#pragma once
// An application's analysis database for the section tests: a database of 4 layers that holds one
// section, whose controllers the section made, made the default database.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chekra/chk_section.h"
#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_polylist.h"

constexpr int32_t kChkMil = QUARN_Check::kDbUnitsPerMil;
constexpr int32_t kChkDeg = 1800000; // angle units to the degree

class ChkTestSection : public QUARN_Section {
public:
    DBS_Database* GetDB() override { return db; }
    using QUARN_Section::SetRegionInt;
    DBS_Database* db = nullptr;
};

class ChkSectionDb : public DBS_Database, public ChkSectionHost {
public:
    ChkSectionDb() : DBS_Database(10, 4, 1)
    {
        section.db = this;
        section.ConstructControllers();
    }
    ~ChkSectionDb() override
    {
        section.ComLayers.ClearComDB();
        section.DestructControllers();
    }
    DBS_Database* GetDB() override { return this; }
    QUARN_Section& GetSection() override { return section; }

    ChkTestSection section;
};

// A temporary filled polygon through the corners (closed); clockwise corners make a void.
inline DBD_GeomHdr* ChkPoly(const std::vector<SYS_Point>& corners, bool isVoid = false)
{
    DB_PolyBuffer b;
    for (const SYS_Point& c : corners) b.AddPoint(c);
    b.AddPoint(corners[0]);
    DB_Poly* p = DB_Poly::CreateTemp(b);
    p->flags |= DBD_GeomHdr::kFilled;
    if (isVoid) p->flags |= DBD_GeomHdr::kClockwise;
    return p;
}

inline std::vector<SYS_Point> ChkRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline std::vector<SYS_Point> ChkRectCw(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// Links polygons into a list in the order given.
inline DBD_GeomHdr* ChkList(const std::vector<DBD_GeomHdr*>& polys)
{
    DBD_GeomHdr* head = nullptr;
    for (auto it = polys.rbegin(); it != polys.rend(); ++it) {
        (*it)->next = Db_ToAddr(head);
        head = *it;
    }
    return head;
}

// The area a list covers: outlines count, voids take away.
inline double ChkArea(DBD_GeomHdr* list)
{
    double s = 0;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) {
        double a = std::fabs(SasDoubleArea(SasGeomOf(g)) / 2);
        s += g->IsClockwise() ? -a : a;
    }
    return s;
}

inline int ChkCount(DBD_GeomHdr* list)
{
    int n = 0;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) ++n;
    return n;
}

// The records of a type, in chain order.
template <class H>
std::vector<H> ChkObjects()
{
    std::vector<H> out;
    H h;
    while (h.GetNext()) out.push_back(h);
    return out;
}

class ChkSectionTest : public ::testing::Test {
protected:
    ChkSectionTest()
    {
        SDB::SetDefaultDB(&db);
        SAS_Globals::Get().proc->Init(nullptr);
    }
    ~ChkSectionTest() override
    {
        db.section.ComLayers.ClearComDB();
        SAS_Globals::Get().proc->Init(nullptr);
        SDB::SetDefaultDB(nullptr);
    }
    // Copper objects on a database layer from a list (outlines with their voids).
    void copper(int32_t layer, std::vector<DBD_GeomHdr*> polys) { section().WriteObjects(layer, 1, ChkList(polys), 0); }
    QUARN_Section& section() { return db.section; }
    SYS_Box everywhere() const { return SYS_Box(-1000 * kChkMil, -1000 * kChkMil, 1000 * kChkMil, 1000 * kChkMil); }

    ChkSectionDb db;
};
