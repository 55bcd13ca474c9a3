#pragma once
// The shapes stored in a geometry database: views of a geometry header (sdb_records.h) by its
// node kind, adding no members.
//
// Polygon (DB_Poly, kind 2): the corners in order, each with its optional arc record (the arc on
//   corner i shapes the segment i -> i + 1; signed radius, positive counter-clockwise). There is
//   no implicit closing segment; the polygon is closed when it has more than 2 corners and the
//   last equals the first. Corner ids are the point indexes.
// Circle (DB_Circle, kind 1): one item (centre, signed radius), read as three virtual corners:
//   0 and 2 at (centre x - radius, centre y), 1 at (centre x + radius, centre y).
// Array (DB_Array, kind 3): references to item headers (kind 5, DB_ArrayItem); here the block's
//   count is the number of references, stored as 4-byte node addresses.
// Point buffer (DB_PolyBuffer): corners and arcs in ordinary memory before they become a
//   temporary polygon.
//
// Units: database units (38,100 to the mil); areas in square mils. Creation goes to the default
// database (null when there is none); temporary shapes live in its temporary-geometry store and
// are changed without undo recording.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sdb/cvc_array.h"
#include "geodra/sdb/sdb_records.h"

class GEODRA_API DB_PolyBuffer {
public:
    struct Corner {
        int32_t x;
        int32_t y;
        int32_t arc; // index of the arc that starts at this corner, -1 for a straight segment
    };

    DB_PolyBuffer() : DB_PolyBuffer(40, 20) {}
    DB_PolyBuffer(int32_t pointCapacity, int32_t arcCapacity);

    void AddPoint(const SYS_Point& point);
    // An arc from the last corner (which must exist) to end around the centre, then the corner end.
    void AddArc(const SYS_Point& end, const SYS_Point& centre, const int32_t& radius);
    void Clear() { pointCount_ = arcCount_ = 0; }
    int32_t GetPointCount() const { return pointCount_; }
    int32_t GetPointCapacity() const { return static_cast<int32_t>(points_.size()); }
    int32_t GetArcCount() const { return arcCount_; }
    const Corner& GetCorner(int32_t index) const { return points_[size_t(index)]; }
    const DBD_GeomArc& GetArc(int32_t index) const { return arcs_[size_t(index)]; }

private:
    int32_t pointCount_ = 0;
    int32_t arcCount_ = 0;
    std::vector<Corner> points_;
    std::vector<DBD_GeomArc> arcs_;
};

struct GEODRA_API DB_Poly : DBD_GeomHdr {
    static DB_Poly* Create(int32_t count, int32_t layer, int32_t extra, int32_t depth);
    static DB_Poly* Create(int32_t count, int32_t layer, const SYS_Point* points, int32_t extra, int32_t depth);
    static DB_Poly* Create(DB_Poly& source, int32_t layer, int32_t width, int32_t depth);
    // Reads a polygon point file (lines "x,y,r"); null at the end of the file or without a corner.
    static DB_Poly* Create(std::FILE* file);
    static DB_Poly* CreateTemp(int32_t count, int32_t extra);
    static DB_Poly* CreateTemp(const DB_PolyBuffer& buffer);
    static DB_Poly* Of(DBD_GeomHdr* header) { return static_cast<DB_Poly*>(header); }

    void SetTemp(int32_t count, const SYS_Point* points);
    void ReplaceTemp(const DB_PolyBuffer& buffer);
    // Joins the polygons end to end (consecutive ones share their junction corner); the records
    // copied pass to this polygon and the caller deletes the sources with DeleteWithOutMisc.
    void MergeTemp(const CVC_ArrayPtr& polygons);
    void SetMaxPointCount(int32_t count);
    void DeleteAllData();
    // Reverses corners from..to (to -1: the last) with their arcs, each arc moved back to the
    // corner that starts its segment again with its radius negated.
    void Invert(int32_t from, int32_t to);
    int InvertCW();
    int InvertCCW();
    // 2 counter-clockwise, -2 clockwise, 0 undetermined: read at the lowest point of the outline.
    int VerticesOrder() const;
    // Signed area in square mils, positive counter-clockwise (y up); arcs take part.
    double PolyArea() const;
    // Draws the figure as a dynamic object on the default database's drawing area: corner by
    // corner through the database's own drawing, in pen mode 2. Without a drawing area (none is
    // handed to the database by default) nothing is drawn.
    void Draw();
    void OutPoly(std::FILE* file) const;
    int IsClosed() const;
    int32_t* GetPolyPtr() const { return reinterpret_cast<int32_t*>(GetFirstPoint()); }
    int32_t GetCoordCount() const { return 3 * GetPointCount(); }

    // Corner access (the iterators' view).
    int32_t GetFirstId() const { return 0; }
    int32_t GetLastId() const { return GetPointCount() > 0 ? GetPointCount() - 1 : 0; }
    int GetNextId(int32_t& id) const;
    int GetPrevId(int32_t& id) const;
    int IsFirstId(int32_t id) const { return id == 0; }
    int IsLastId(int32_t id) const { return id == GetLastId(); }
    int IsValidId(int32_t id) const { return id >= 0 && id < GetPointCount(); }
    SYS_Point GetCorner(int32_t id) const;
    DBD_GeomCircle* GetArcPtr(int32_t id) const { return GetArc(id); }
    DbAddr GetMiscPtr(int32_t id) const { return GetPoint(id)->misc; }
    void SetMiscPtr(int32_t id, DbAddr misc) { GetPoint(id)->misc = misc; }
    void AddCorner(const SYS_Point& corner);
    void AddCorner(const SYS_Point&, const SYS_Point&, int32_t) {}
    void InsertCorner(int32_t id, const SYS_Point& corner);
    void SetCorner(int32_t id, const SYS_Point& corner);
    void DeleteCorner(int32_t id) { DBD_GeomHdr::Delete(id, 1); }
    void InsertArc(int32_t id, const SYS_Point& centre, int32_t radius);
    void DeleteArc(int32_t id) { SetMiscArcData(id, 0); }
    void DeleteMisc() {}
};

struct GEODRA_API DB_Circle : DBD_GeomHdr {
    static DB_Circle* Create(int32_t layer, int32_t depth);
    static DB_Circle* Create(int32_t layer, const SYS_Point& centre, int32_t radius, int32_t depth);
    static DB_Circle* Create(DB_Circle& source, int32_t layer, int32_t width, int32_t depth);
    static DB_Circle* CreateTemp();
    static DB_Circle* CreateTemp(const SYS_Point& centre, int32_t radius);
    static DB_Circle* CreateTemp(DB_Circle& source);
    static DB_Circle* Of(DBD_GeomHdr* header) { return static_cast<DB_Circle*>(header); }

    DBD_GeomCircle& Item() const { return *reinterpret_cast<DBD_GeomCircle*>(GetFirstPoint()); }
    SYS_Point GetCenter() const { return SYS_Point(Item().x, Item().y); }
    int32_t& GetRadius() const { return Item().radius; }
    void SetCenter(const SYS_Point& centre);
    void SetRadius(int32_t radius);
    void SetCircle(const SYS_Point& centre, int32_t radius);
    void Invert() { SetRadius(-GetRadius()); }
    int InvertCW();
    int InvertCCW();
    int VerticesOrder() const { return GetRadius() > 0 ? 2 : GetRadius() < 0 ? -2 : 0; }
    // pi x (radius / 38,100)^2 square mils, positive for either direction.
    double CircleArea() const;

    int32_t GetFirstId() const { return 0; }
    int32_t GetLastId() const { return 2; }
    int GetNextId(int32_t& id) const;
    int GetPrevId(int32_t& id) const;
    int IsValidId(int32_t id) const { return id >= 0 && id <= 2; }
    SYS_Point GetCorner(int32_t id) const;
    DBD_GeomCircle* GetArcPtr(int32_t) const { return &Item(); }
    DBD_GeomPoint* GetPoint(int32_t) const { return nullptr; }
    DbAddr GetMiscPtr(int32_t) const { return 0; }
};

// An array item's data: the array's node and the item's index in it.
struct GEODRA_API DB_ArrayItemData {
    DbAddr array;
    int32_t index;
};

struct GEODRA_API DB_ArrayItem : DBD_GeomHdr {
    static DB_ArrayItem* Create(int32_t layer);
    DB_ArrayItemData* GetArrayItemPtr() const { return reinterpret_cast<DB_ArrayItemData*>(GetFirstPoint()); }
    SYS_GeomNode* GetArray() const { return Db_To<SYS_GeomNode>(GetArrayItemPtr()->array); }
    void SetArray(SYS_GeomNode* array) { GetArrayItemPtr()->array = Db_ToAddr(array); }
    int32_t GetIndInArray() const { return GetArrayItemPtr()->index; }
    void SetIndInArray(int32_t index) { GetArrayItemPtr()->index = index; }
};

struct GEODRA_API DB_Array : DBD_GeomHdr {
    // Room for count references, which the given items fill (items may be null: no references).
    static DB_Array* Create(int32_t count, int32_t layer, DB_ArrayItem** items);
    DbAddr* GetItemsPtr() const { return reinterpret_cast<DbAddr*>(GetFirstPoint()); }
    // The item's geometry node; null out of range or for an empty entry.
    SYS_GeomNode* GetItem(int32_t index) const;
    int32_t GetItemsCount() const { return GetPointCount(); }
    void IncludeItem(int32_t index, DB_ArrayItem* item);
    void ExcludeItem(int32_t index);

private:
    void renumber(int32_t from);
};
