#pragma once
// The fabrication-analysis section as the analysis database uses it: the layer operations on the
// copper and mask objects of database layers, the negative-layer marks, and the check runs.
//
// The section is the analysis objects' section over the database that owns it: the checks, the
// composite layers (negative numbers) and the thermal objects are its own. On database layers the
// copper (type 1) and mask (type 2) lists the callers read and the layer operations on them are
// this class's: a list holds each object's outline followed by its voids in object order, and an
// object's outline may run either way (a clear outline clockwise, its voids the other way).
//
// Layer lists: GetFirstGeom hands out a temporary polygon list (outline, its voids, next outline)
// made from the objects of the layer, kept until the layer's objects next change; GetIdAtPoint
// answers a polygon of that list, through an index of the list's outlines by their extents that is
// kept with it.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "chekra/chk_section.h"

class FabSection : public QUARN_Section {
public:
    explicit FabSection(DBS_Database* db);
    ~FabSection() override;
    FabSection(const FabSection&) = delete;
    FabSection& operator=(const FabSection&) = delete;

    DBS_Database* GetDB() override { return db_; }

    // Layer operations (types 1 copper, 2 mask).
    DBD_GeomHdr* GetFirstGeom(int32_t layer, int32_t type);
    void Merge(int32_t layer, int32_t type);
    void Expand(int32_t layer, int32_t type, int32_t d, int32_t d2, int halfWidth);
    // The box minus the layer's list (the box in database units).
    void Create(SYS_Box* box, int32_t layer, int32_t type);
    // The outline of the layer's list that encloses the point (voids passed over); 0 when none.
    DBD_GeomHdr* GetIdAtPoint(const SYS_Point& point, int32_t layer, int32_t type);
    void DeleteLayType(int32_t layer, int32_t type);
    // Every plain object of the layer (0: of every layer).
    void DeleteAll(int32_t layer);
    // Composite layers: the section's, the copper list of the destination read again after.
    void AddLayer(int32_t dest, int32_t src, int32_t type);
    void SubtractLayer(int32_t dest, int32_t src, int32_t type);

    // Writes one object of the type per outline of the list (its voids with it); consumes the
    // list. 1 when something was written.
    int WriteObjects(int32_t layer, int32_t type, DBD_GeomHdr* list);
    // Objects of the type were added to the layer by other means: its list is read again.
    void Changed(int32_t layer, int32_t type) { dropCache(layer, type); }

    // The clearance percent of the thermal templates made while a layer is filled with its
    // thermals (the fill's thermal argument); 0 before any such fill.
    void SetThermalClearance(int32_t percent) { thermalClearance_ = percent; }
    int32_t ThermalClearance() const { return thermalClearance_; }

private:
    // A new temporary polygon list of copies of the objects' polygons; null when none.
    DBD_GeomHdr* copyLayer(int32_t layer, int32_t type) const;
    void replace(int32_t layer, int32_t type, DBD_GeomHdr* list);
    void dropCache(int32_t layer, int32_t type);
    void deleteObjects(int32_t layer, int32_t type, bool everyLayer);

    // An outline of a layer list with its extents and area, for the point lookup.
    struct Outline {
        SYS_Box box;
        double area;
        DBD_GeomHdr* g;
    };
    // The outlines of the layer list, sorted by their extents' left edge; made on first use.
    const std::vector<Outline>& outlinesOf(int32_t layer, int32_t type);

    DBS_Database* db_;
    int32_t thermalClearance_ = 0;
    std::map<std::pair<int32_t, int32_t>, DBD_GeomHdr*> lists_;
    std::map<std::pair<int32_t, int32_t>, std::vector<Outline>> outlines_; // of the lists in lists_
};
