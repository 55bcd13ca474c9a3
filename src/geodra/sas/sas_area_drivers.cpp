/*
 * Runs the area calculator over a linked list of polygons and keeps one scan as the result that
 * callers read back. The handle, the scan and the line count sit in a single static state, so a
 * new run destroys the scan an earlier one returned. MultiAlgTst first clears that state, then
 * feeds bands, window outline and cut lines to a calculator of its own, and keeps only the scan.
 * UniteTest fills the same scan from sliders instead, while AlgTreeTst works on the default handle
 * alone.
 */
#include "geodra/sas/sas_area_drivers.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_area_handle.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sas/sas_text.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_expand.h"

namespace {

struct DriverState {
    SAS_Area handle;
    SAS_Scan* out = nullptr;
    int lines = 1;
    DriverState() { handle = static_cast<const SAS_Area*>(nullptr); }
};

DriverState& state()
{
    // Process-wide: the drivers run on the engine's one shared calculator (SAS_Globals), and their
    // handle and out scanner are its.
    static DriverState s;
    return s;
}

void dropOut()
{
    DriverState& s = state();
    if (!s.out) return;
    SasDeleteList(s.out->geomList);
    s.out->geomList = nullptr;
    delete s.out;
    s.out = nullptr;
}

DB_Poly* polyline(std::initializer_list<SYS_Point> corners)
{
    DB_PolyBuffer b;
    for (const SYS_Point& p : corners) b.AddPoint(p);
    return DB_Poly::CreateTemp(b);
}

// The half circle of radius r about c from its leftmost to its rightmost point, below or above.
DB_Poly* halfCircle(const SYS_Point& c, int32_t r, bool lower)
{
    DB_PolyBuffer b;
    b.AddPoint(SYS_Point(c.x - r, c.y));
    b.AddArc(SYS_Point(c.x + r, c.y), c, lower ? r : -r);
    return DB_Poly::CreateTemp(b);
}

// The two sides of the geometry's band of half width w: outward, then inward.
void bandSides(DBD_GeomHdr* g, int32_t w, DBD_GeomHdr* sides[2])
{
    // A circle yields the two halves of one grown circle, both run left to right; addBands gives
    // them opposite signs, so together they close one outline. Radius -30 with w 10 gives halves
    // of radius 40, and a sum of 0 or less leaves both sides null.
    sides[0] = sides[1] = nullptr;
    if (g->node.kind == SGN_CIRCLE) {
        const DB_Circle* c = DB_Circle::Of(g);
        const int32_t r = std::abs(c->GetRadius()) + w;
        if (r <= 0) return;
        sides[0] = halfCircle(c->GetCenter(), r, true);
        sides[1] = halfCircle(c->GetCenter(), r, false);
        return;
    }
    DB_Poly* out1 = DB_Poly::CreateTemp(0, 10);
    DB_Poly* out2 = DB_Poly::CreateTemp(0, 10);
    SGU_ExpandGeomNode(&g->node, w, ExpandMode_Closed | ExpandMode_TwoSided | ExpandMode_MonoParts, &out1->node,
                       &out2->node);
    sides[0] = out1, sides[1] = out2;
    // An expansion may leave a side empty; callers must therefore expect null entries.
    for (int k = 0; k < 2; ++k)
        if (sides[k]->GetPointCount() < 2) sides[k]->Delete(), sides[k] = nullptr;
}

void addBands(SAS_Area& area, DBD_GeomHdr* polygons, int32_t w)
{
    for (DBD_GeomHdr* g = polygons; g; g = SasNextInList(g)) {
        DBD_GeomHdr* sides[2];
        bandSides(g, w, sides);
        // A polygon without data counts as first operand.
        const bool second = g->data && (g->data->dataFlags & SasAreaLists::kMarkBit);
        for (int k = 0; k < 2; ++k) {
            if (!sides[k]) continue;
            const int16_t sign = k == 0 ? 1 : -1;
            // A geometry that AddGeom refuses still belongs to this function, hence the delete.
            if (!(second ? area.AddGeom(sides[k], 0, sign, 1) : area.AddGeom(sides[k], sign, 0, 0))) sides[k]->Delete();
        }
        if (!second)
            if (DBD_GeomHdr* copy = g->Copy(nullptr); copy && !area.AddGeomCent(copy, 1)) copy->Delete();
    }
}

void addNeutral(SAS_Area& area, DB_Poly* line)
{
    if (!area.AddGeom(line, 0, 0, 1)) line->Delete();
    // Counts refused lines too, so the loops in addCutLines reach their cap whatever AddGeom
    // answers.
    ++state().lines;
}

void addCutLines(SAS_Area& area, const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& p3, int32_t s,
                 double angle)
{
    if (angle == 90 || angle == 180) {
        // 64 bits keep the last step past p2.x from overflowing. With p1.x 0, p2.x 100 and s 30
        // the lines stand at 0, 30, 60 and 90, each reaching one window height beyond both ends.
        int64_t x = p1.x;
        do {
            addNeutral(area, polyline({SYS_Point(int32_t(x), 2 * p1.y - p2.y), SYS_Point(int32_t(x), 2 * p2.y - p1.y)}));
            x += s;
        } while (s > 0 && x < p2.x && state().lines <= kMaxCutLines);
        return;
    }
    const double rad = angle * M_PI / 180.0;
    const double c = angle == 0 ? 1.0 : std::cos(rad), n = angle == 0 ? 0.0 : std::sin(rad);
    if (std::fabs(c) < 1e-9) return;
    // Lines a distance s apart lie s / cos(angle) apart vertically: s 100 at 45 degrees gives 141.
    const int32_t u = int32_t(s / c);
    // The start drops by the tangent times the whole run from a to b. At 45 degrees with p1 (0,
    // 0), p3 (1000, 0) and u 141, the run is 1282 and a lies about that far below p1.
    SYS_Point a(p1.x - u, int32_t(p1.y - n * (double(p3.x) + 2.0 * u - p1.x) / c)), b(p3.x + u, p3.y);
    do {
        addNeutral(area, polyline({a, b}));
        // Testing u after the first line gives exactly one line when the spacing truncates to 0,
        // instead of an endless loop.
        a.y += u, b.y += u;
    } while (u > 0 && a.y < p2.y && state().lines <= kMaxCutLines);
}

} // namespace

SAS_Area& SasDefaultArea() { return state().handle; }

SAS_Scan* GetOutScanner() { return state().out; }

int SasMultiAlgLineCount() { return state().lines; }

SAS_Scan* UniteTest(SAS_YSlider** sliders, int count)
{
    dropOut();
    DriverState& s = state();
    s.out = new SAS_Scan;
    UPD_Proc& proc = *SAS_Globals::Get().proc;
    // The processor is shared, so sliders left by an earlier user must go before these are added;
    // linking follows once all are in.
    proc.ClearSliders();
    for (int k = 0; sliders && k < count; ++k) proc.AddSl(sliders[k]);
    proc.InitLink();
    proc.UniteScan(s.out);
    return s.out;
}

void ClearAlgData()
{
    AlgTreeTst(nullptr, 0);
    dropOut();
}

DB_GeomGroup* AlgTreeTst(DBD_GeomHdr* polygons, int32_t offset)
{
    SAS_Area& area = SasDefaultArea();
    area.Clear();
    if (!polygons) return nullptr;
    for (DBD_GeomHdr* g = polygons; g; g = SasNextInList(g)) area.AddPolygon(g, offset, 0, 0);
    return area.CreateTree();
}

void MultiAlgTst(DBD_GeomHdr* polygons, int32_t offset, const SYS_Point* p1, const SYS_Point* p2,
                 const SYS_Point* p3, double angle)
{
    // Runs before the corner check, so a call with a null corner still leaves no out scanner and a
    // line count of 1.
    ClearAlgData();
    DriverState& s = state();
    s.lines = 1;
    if (!p1 || !p2 || !p3) return;
    SAS_Area area;
    AreaData* calc = area.GetCalculator();
    if (!calc) return;
    calc->ClearLists();
    addBands(area, polygons, offset);
    // The two L-shaped paths both run from p1 to p2, and their opposite signs make them one closed
    // window outline.
    area.AddGeom(polyline({*p1, SYS_Point(p2->x, p1->y), *p2}), 0, -1, 1);
    area.AddGeom(polyline({*p1, SYS_Point(p1->x, p2->y), *p2}), 0, 1, 1);
    addCutLines(area, *p1, *p2, *p3, offset / 2, angle);
    area.SetDecMode(2);
    s.out = new SAS_Scan;
    calc->outScan = s.out;
    area.MultiAreas();
    // The scan outlives the local area, so the calculator lets go of it before being cleared.
    calc->outScan = nullptr;
    SasDeleteList(calc->neutralList);
    calc->neutralList = nullptr;
    calc->ClearLists();
    const std::string path = SAS_Globals::SafeDebugPath("e:\\out_algb.");
    if (!path.empty()) F_Scan(s.out, path.c_str(), "L");
}
