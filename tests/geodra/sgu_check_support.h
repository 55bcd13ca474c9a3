#pragma once
// The fabrication check engine driven by test lists: the copper hook hands over a fresh copy of
// the polygons the test gave (outline, then its voids), the writer keeps every result as engine
// geometry and frees the lists as the analysis writer does.
#include <cmath>
#include <functional>
#include <vector>

#include "geodra/sas/sas_geomlist.h"
#include "geodra/sgu/sgu_check.h"
#include "geodra/sgu/sgu_polylist.h"
#include "sas_area_db_support.h"

constexpr int32_t kMil = QUARN_Check::kDbUnitsPerMil;
constexpr double kCheckPi = 3.141592653589793;

// One test polygon: its corners and whether the list flags it as a void.
struct CheckPoly {
    std::vector<SYS_Point> corners; // not closed; a void runs clockwise
    bool isVoid = false;
};

class ListCheck : public QUARN_Check {
public:
    int SetRegion(int32_t, SYS_Box*) override
    {
        ++regionCalls;
        NegativeLayer = negative;
        CopperList = copper ? copper() : nullptr;
        return CopperList != nullptr;
    }
    int SetMaskRegion(int32_t, SYS_Box*) override
    {
        MaskList = mask ? mask() : nullptr;
        return MaskList != nullptr;
    }
    int WriteErrors() override
    {
        int n = 0;
        for (DBD_GeomHdr* h = ErrorList; h; h = SGU_ListNext(h), ++n) results.push_back(SasGeomOf(h));
        ErrorList = SGU_ListDelete(ErrorList);
        CopperList = SGU_ListDelete(CopperList);
        MaskList = SGU_ListDelete(MaskList);
        ++writes;
        return n;
    }

    std::function<DBD_GeomHdr*()> copper, mask;
    int negative = 0;
    int regionCalls = 0, writes = 0;
    std::vector<SasGeom> results;
};

// A temporary filled polygon of the corners (closed), with the void flag when asked.
inline DB_Poly* Check_MakePoly(const CheckPoly& p)
{
    DB_PolyBuffer b;
    for (const SYS_Point& c : p.corners) b.AddPoint(c);
    b.AddPoint(p.corners[0]);
    DB_Poly* poly = DB_Poly::CreateTemp(b);
    poly->flags |= DBD_GeomHdr::kFilled;
    if (p.isVoid) poly->flags |= DBD_GeomHdr::kClockwise;
    return poly;
}

inline DBD_GeomHdr* Check_MakeList(const std::vector<CheckPoly>& polys)
{
    DBD_GeomHdr* head = nullptr;
    for (auto it = polys.rbegin(); it != polys.rend(); ++it) {
        DB_Poly* p = Check_MakePoly(*it);
        p->next = Db_ToAddr(head);
        head = p;
    }
    return head;
}

inline std::vector<SYS_Point> Check_Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline std::vector<SYS_Point> Check_RectCw(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// A pad of 100 x 60 mils at (x, y) with a V notch from its top edge down to 20 mils above its
// bottom, opening at the given angle (degrees), counter-clockwise.
inline std::vector<SYS_Point> Check_NotchedPad(int32_t x, int32_t y, double degrees)
{
    const double half = 40.0 * std::tan(degrees * kCheckPi / 360.0);
    const int32_t l = x + int32_t(std::lround((50.0 - half) * kMil)), r = x + int32_t(std::lround((50.0 + half) * kMil));
    return {{x, y}, {x + 100 * kMil, y}, {x + 100 * kMil, y + 60 * kMil}, {r, y + 60 * kMil},
            {x + 50 * kMil, y + 20 * kMil}, {l, y + 60 * kMil}, {x, y + 60 * kMil}};
}

inline double Check_Area(const std::vector<SasGeom>& list)
{
    double s = 0;
    for (const SasGeom& g : list) s += SasDoubleArea(g) / 2;
    return s;
}
