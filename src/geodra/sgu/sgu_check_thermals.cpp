// The starved-thermal check: tie regions that the copper does not cover wholly.
//
// A region is good when nothing of it lies outside the copper: the difference region - copper,
// computed with the copper that comes near it, is empty. Within one thermal the bad ties lower the
// tie counter of the thermal's group; a thermal is starved when fewer than the minimum stay good.
#include <cstdint>
#include <vector>

#include "geodra/sdb/sdb_geomparent.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sgu/sgu_check.h"
#include "geodra/sgu/sgu_polylist.h"

namespace {

SYS_Box extentOf(DBD_GeomHdr* g)
{
    SYS_Box box;
    PolyListIter().GetGeomExtents(box, g);
    return box;
}

// The group of the thermal that owns a region (through the region's owner ring).
DB_GeomGroup* ownerGroup(DBD_GeomHdr* region)
{
    SYS_GeomNode* owner = region->node.GetNextRoot(SGN_OWNER);
    if (!owner)
        return nullptr;
    DBD_GeomHdr* g = static_cast<DBD_GeomParent*>(owner)->GetGeometry();
    return g && g->node.kind == SGN_GROUP ? DB_GeomGroup::Of(g) : nullptr;
}

} // namespace

int32_t QUARN_Check::FindStarvedThermals(int32_t layer, SYS_Box* box, int32_t minTies)
{
    MinTies = minTies;
    SetRegion(layer, box);
    ThermalList = nullptr;
    ThermalArray.clear();
    SetThermalRegions(layer, box);
    std::vector<DBD_GeomHdr*> regions = ThermalArray;
    if (regions.empty())
        for (DBD_GeomHdr* g = ThermalList; g; g = SGU_ListNext(g))
            regions.push_back(g);
    ThermalList = nullptr;
    ThermalArray.clear();
    if (!CopperList || regions.empty())
        return dropInputs();

    std::vector<DBD_GeomHdr*> copper;
    std::vector<SYS_Box> extents;
    for (DBD_GeomHdr* g = CopperList; g; g = SGU_ListNext(g)) {
        copper.push_back(g);
        extents.push_back(extentOf(g));
    }
    std::vector<DBD_GeomHdr*> bad;
    for (DBD_GeomHdr* r : regions) {
        SYS_Box at = extentOf(r);
        AreaCalc.SetInput(0, 0, 1);
        AreaCalc.AddPolygon(r, 0, 0, 0);
        // On a negative layer the copper is the plane round the drawn shapes (the list's voids).
        AreaCalc.SetInput(1, NegativeLayer ? 1 : 0, 1);
        for (size_t i = 0; i < copper.size(); ++i)
            if (extents[i].Overlaps(at))
                AreaCalc.AddPolygon(copper[i], 0, 0, 0);
        AreaCalc.SubtrArea();
        DBD_GeomHdr* outside = take();
        AreaCalc.SetInput(1, 1, 1);
        AreaCalc.SetInput(0, 0, 1);
        if (outside)
            bad.push_back(r);
        SGU_ListDelete(outside);
    }
    auto report = [this](DBD_GeomHdr* r) {
        DBD_GeomHdr* copy = r->Copy(nullptr);
        if (!copy)
            return;
        copy->node.link = r->node.link; // leads the writer to the region's thermal
        copy->next = Db_ToAddr(ErrorList);
        ErrorList = copy;
    };
    if (MinTies) {
        for (DBD_GeomHdr* r : bad)
            if (DB_GeomGroup* g = ownerGroup(r))
                --g->node.tag;
        for (DBD_GeomHdr* r : bad) {
            DB_GeomGroup* g = ownerGroup(r);
            if (!g || g->node.tag < MinTies)
                report(r);
        }
        for (DBD_GeomHdr* r : bad)
            if (DB_GeomGroup* g = ownerGroup(r))
                g->node.tag = int16_t(g->GetItmCount());
    } else {
        for (DBD_GeomHdr* r : bad)
            report(r);
    }
    return WriteErrors();
}
