#pragma once
// Polygon lists, geometry group trees and composite layers of the fabrication analysis.
//
// Glossary.
//   Polygon list: temporary polygons chained through the headers' next links, each outline
//     followed by its voids (clockwise flag 0x20 of the header flags), the order in which the
//     area calculator hands results back.
//   Group tree: a geometry group (kind 6) whose items are outlines, each outline's sub-group
//     holding its voids.
//   Composite layer: a polygon list made by layer operations, with an error list and a scan.
//
// Ownership: the conversions move geometry (nothing is copied); lists and groups handed in pass
// to the result unless said otherwise.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "platform/kerlib/ker_geom.h"

class SAS_Scan;
struct DB_GeomGroup;
struct DBD_GeomHdr;
struct DB_Poly;

// The next polygon of a list and the list's end; a list ends at the first header without a next.
GEODRA_API DBD_GeomHdr* SGU_ListNext(const DBD_GeomHdr* geometry);
GEODRA_API DBD_GeomHdr* SGU_ListLast(DBD_GeomHdr* list);
// Links b after the last polygon of a; answers the joined list's head.
GEODRA_API DBD_GeomHdr* SGU_ListAppend(DBD_GeomHdr* a, DBD_GeomHdr* b);
// Deletes every polygon of a list (a group: the whole tree); always answers null.
GEODRA_API DBD_GeomHdr* SGU_ListDelete(DBD_GeomHdr* list);

// Flattens a group tree into a polygon list (outline, its voids, next outline, ...), detaching
// the geometries from the group; the emptied group headers stay. Null for none.
GEODRA_API DBD_GeomHdr* CreateGeomList(DB_GeomGroup* group);
// An outline followed by voids becomes a temporary group: the outline's item with a sub-group of
// the voids. Any other input comes back unchanged.
GEODRA_API DBD_GeomHdr* GroupVoids(DBD_GeomHdr* poly);
// A list becomes a temporary group tree; none, a single polygon or a group comes back unchanged.
// The first polygon's void flag says what an outline is.
GEODRA_API DBD_GeomHdr* ListToGroup(DBD_GeomHdr* list);
// A closed filled temporary rectangle; the box is first clamped in place to the coordinate
// range (just inside it). Null for an empty box.
GEODRA_API DB_Poly* BoxToPoly(SYS_Box& box);
// The leftmost point (ties: the lowest); (0, 0) for none or a geometry without points.
GEODRA_API SYS_Point GetLeftPnt(DBD_GeomHdr* geometry);

// One crossing of two geometry lists: the exact point, the two geometries (lower address
// first) and the position along each (corner index of the piece's start plus the fraction along
// it; for a circle the fraction of the turn from its leftmost point).
struct GEODRA_API CrossRef {
    double x = 0, y = 0;
    DBD_GeomHdr* geom[2] = {nullptr, nullptr};
    double position[2] = {0, 0};
};
// The transversal crossings (not touchings) between the geometry of list a and that of list b,
// straight pieces and arcs; the array is the caller's (delete[]). count is always set, 0 with
// null when there is none.
GEODRA_API CrossRef* GetIntersections(DBD_GeomHdr* a, DBD_GeomHdr* b, int* count);
// The same crossings rounded half away from zero (delete[]).
GEODRA_API SYS_Point* GetIntersectPnt(DBD_GeomHdr* a, DBD_GeomHdr* b, int* count);

// One composite layer: id (the composite's number + 1), polygon list, error list, scan; all owned.
class GEODRA_API ComLayer {
public:
    ComLayer() = default;
    ~ComLayer() { DelAll(); }
    ComLayer(const ComLayer&) = delete;
    ComLayer& operator=(const ComLayer&) = delete;

    // Deletes both lists and the scan.
    void DelAll();
    // Forgets lists and scan without deleting them; the id stays.
    void InitComLayer() { scan = nullptr, polyList = errorList = nullptr; }
    // Deletes both lists and empties the scan (the scan object stays).
    void ClearComLayer();
    void ClearComErrors() { errorList = SGU_ListDelete(errorList); }
    void ClearScan();
    // Takes the polygons over, in front of the layer's list (a group is flattened and its headers
    // deleted); answers the layer's list.
    DBD_GeomHdr* AddList(DBD_GeomHdr* list);
    DBD_GeomHdr* AddList(ComLayer* other);
    // Copies the polygons in front of the layer's list; a group's flattened polygons are deleted
    // after they were copied (the group is consumed).
    DBD_GeomHdr* CopyList(DBD_GeomHdr* list);
    DBD_GeomHdr* CopyList(ComLayer* other);

    int32_t id = 0;
    DBD_GeomHdr* polyList = nullptr;
    DBD_GeomHdr* errorList = nullptr;
    SAS_Scan* scan = nullptr;
};

// Walks a polygon list outline by outline. Temporary polygons come in plain list order, voids
// included; database polygons give each outline and then the voids of its group.
class GEODRA_API PolyListIter {
public:
    PolyListIter() = default;
    explicit PolyListIter(DBD_GeomHdr* list) { SetParent(list); }
    void SetParent(DBD_GeomHdr* list) { head_ = current_ = list, cursor_ = end_ = 0, group_ = nullptr; }
    DBD_GeomHdr* GetFirstPoly();
    DBD_GeomHdr* GetNextPoly();
    DBD_GeomHdr* GetCurrentPoly() const { return current_; }
    // The bounding box of poly (the current polygon when null), arcs included; nothing when none.
    void GetGeomExtents(SYS_Box& box, DBD_GeomHdr* poly = nullptr) const;

private:
    // The void group of an outline: the cursor covers its sub-group's items.
    int findVoidGroup(DBD_GeomHdr* outline);

    DBD_GeomHdr* head_ = nullptr;
    DBD_GeomHdr* current_ = nullptr;
    int32_t cursor_ = 0, end_ = 0; // items of the void group still to give
    DB_GeomGroup* group_ = nullptr;
};
