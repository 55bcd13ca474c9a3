#pragma once
// Geometry groups and the group iterator.
//
// A group (DB_GeomGroup, a geometry header of kind 6) holds an ordered list of items in its data
// block, 12 bytes an entry: entry 0 names the parent group, this group's index there (-1 when
// none) and the group's own record; entry i + 1 is item i: a geometry node (polygon or circle,
// or 0), a sub-group (or 0) and the application's record (or 0). A sub-group's entry 0 always
// names the group that holds it and its index there; insertions and removals renumber the
// sub-groups that follow. Once attached to an owner every member's node links to the owner.
//
// ODB_GeomGroupIter walks a group tree item by item, up and down, in global pre-order and corner
// by corner across all members; its item position is an index, so edits through the iterator
// never leave it stale (edits made elsewhere may).
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_records.h"

struct DBD_GeomParent;

struct GEODRA_API DB_GeomGroup : DBD_GeomHdr {
    // Room for items + extra + 1 entries; count items + 1; entry 0 (null, -1, null), items zeroed.
    static DB_GeomGroup* Create(int32_t items, int32_t layer, int32_t extra);
    static DB_GeomGroup* CreateTemp(int32_t items, int32_t extra);
    // A deep copy on the layer: member geometry copied (arcs, no graphic records), sub-groups
    // copied the same way and linked to the copy; entry 0 and the records as in the source.
    static DB_GeomGroup* Create(DB_GeomGroup& source, int32_t layer);
    static DB_GeomGroup* Of(DBD_GeomHdr* header) { return static_cast<DB_GeomGroup*>(header); }
    static DB_GeomGroup* OfNode(const SYS_GeomNode* node);

    int32_t GetItmCount() const { return data ? data->used - 1 : 0; }
    DBD_GGParentData* GetParentDataPtr() const { return reinterpret_cast<DBD_GGParentData*>(data->GetPoints()); }
    DBD_GGroupData* GetItmDataPtr() const { return reinterpret_cast<DBD_GGroupData*>(data->GetPoints()) + 1; }
    DBD_GGroupData& Item(int32_t index) const { return GetItmDataPtr()[index]; }
    DB_GeomGroup* GetParentGroup() const { return Db_To<DB_GeomGroup>(GetParentDataPtr()->parent); }
    int32_t GetIndexInParent() const { return GetParentDataPtr()->index; }

    void InsertItm(int32_t index, DBD_GGroupData item);
    void AddItm(DBD_GGroupData item) { InsertItm(GetItmCount(), item); }
    // Takes the item out of the table; its geometry and sub-group live on.
    void ExcludeItm(int32_t index);
    // Deletes the group with every member geometry and sub-group.
    void Delete();
    // Links every member to the owner and indexes it in its layer's scanner.
    void ScanInsert(DBD_GeomParent* owner);
    void UpdatePointers(DBM_AddressTable* table);

    // The sub-groups from item `from` on learn their index again.
    void Renumber(int32_t from);
};

class GEODRA_API ODB_GeomGroupIter {
public:
    ODB_GeomGroupIter() = default;
    explicit ODB_GeomGroupIter(const SYS_GeomNode* node) { SetParent(node); }
    explicit ODB_GeomGroupIter(const SYS_GeomNode& node) { SetParent(&node); }
    explicit ODB_GeomGroupIter(const ODB_PolyGeomIter& it) : it_(it) {}
    explicit ODB_GeomGroupIter(const ODB_GeomIter& it) : it_(it) {}
    ODB_GeomGroupIter(const ODB_GeomGroupIter&) = default;
    ODB_GeomGroupIter& operator=(const ODB_GeomGroupIter&) = default;
    bool operator==(const ODB_GeomGroupIter& o) const
    {
        return it_ == o.it_ && top_ == o.top_ && group_ == o.group_ && cur_ == o.cur_;
    }
    bool operator!=(const ODB_GeomGroupIter& o) const { return !(*this == o); }

    void SetParent(const SYS_GeomNode* node);
    int SetGroup(DB_GeomGroup* group, int32_t index);
    DB_GeomGroup* GetGroup(int32_t* index) const;
    void SetTopGroup(DB_GeomGroup* top) { top_ = top; }
    DB_GeomGroup* GetTopGroup() const { return top_; }
    int IsTopCorrect() const;
    DBD_GeomHdr* GetParent() const { return group_ ? group_ : it_.GetParent(); }
    SYS_GeomNode* GetCurentGeom() const;
    DB_GeomGroup* GetCurentChild() const;
    DBD_MiscGeomData* GetCurentMisc() const;
    DBD_MiscGeomData* GetGroupMisc() const;
    void ActivateCurentGeom();
    int IsValid() const { return group_ != nullptr || it_.IsValid(); }
    void Invalidate();
    void RecordModifyData();
    ODB_PolyGeomIter& GetPolyIter() { return it_; }
    const ODB_PolyGeomIter& GetPolyIter() const { return it_; }

    // Navigation: 1 on success, 0 with the position unchanged.
    int GetFirstGroup();
    int GetLastGroup();
    int GetNextGroup();
    int GetPrevGroup();
    int IsFirstGroup() const { return group_ && cur_ == 0; }
    int IsLastGroup() const { return group_ && cur_ >= 0 && cur_ == count() - 1; }
    int GetParentGroup();
    int GetNextParentGroup() { return parentAt(+1); }
    int GetPrevParentGroup() { return parentAt(-1); }
    int GetFirstParentGroup() { return parentAt(kFirst); }
    int GetLastParentGroup() { return parentAt(kLast); }
    int GetFirstChildGroup();
    int GetLastChildGroup();
    int GetGlobalNextGroup();
    int GetGlobalPrevGroup();
    int GetGlobalFirstGroup();
    int GetGlobalLastGroup();
    int GetGlobalFirstGroupCrn();
    int GetGlobalLastGroupCrn();
    int GetGlobalFirstGroupSeg();
    int GetGlobalLastGroupSeg();
    int GetGlobalPrevGroupSeg();
    int GetGlobalNextGroupCrn();
    int GetGlobalPrevGroupCrn();
    int GetGlobalNextGroupSeg();

    // Editing, recorded for undo; the iterator keeps standing on the same item.
    void InsGroupBefore(SYS_GeomNode* geometry, DB_GeomGroup* subgroup, DBD_MiscGeomData* record);
    void InsGroupAfter(SYS_GeomNode* geometry, DB_GeomGroup* subgroup, DBD_MiscGeomData* record);
    void AddGroupToTail(SYS_GeomNode* geometry, DB_GeomGroup* subgroup, DBD_MiscGeomData* record);
    void ExcludeGroupBefore();
    void ExcludeGroupAfter();
    void ExcludeGroup();

    // Whole-tree operations; afterwards the current item is the first.
    void GetExtents(SYS_Box* box, int expand);
    void Move(const SYS_Point& offset);
    void LinConvGeom(const SYS_Transform& transform);
    void MakeAllMonoArcs();
    void ApproximateAllArcs(int mode);
    int CompareGeometry(ODB_GeomGroupIter& other, int32_t tolerance);

private:
    static constexpr int kFirst = 100;
    static constexpr int kLast = -100;
    int32_t count() const { return group_ ? group_->GetItmCount() : 0; }
    int parentAt(int where);
    void insertItem(int32_t index, SYS_GeomNode* geometry, DB_GeomGroup* subgroup, DBD_MiscGeomData* record);
    void excludeItem(int32_t index);
    template <class F>
    void forEachMember(F f);
    bool hasPoints(int minimum) const;
    int globalEnd(bool forward, int minimum, int (ODB_PolyGeomIter::*place)());
    int globalStep(bool forward, int minimum, int (ODB_PolyGeomIter::*step)(), int (ODB_PolyGeomIter::*enter)());

    ODB_PolyGeomIter it_;
    DB_GeomGroup* top_ = nullptr;
    DB_GeomGroup* group_ = nullptr;
    int32_t cur_ = -1; // the current item's index; -1 none
};
