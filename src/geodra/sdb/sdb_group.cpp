// Geometry groups: creation, deep copy, item insertion and removal with renumbering, deletion,
// scanner indexing; the group iterator.
#include <cstring>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_geomparent.h"
#include "geodra/sdb/sdb_group.h"

namespace {

// Stores a group as a table of 12-byte entries in a geometry block and walks trees of such tables.
// Entry 0 holds the parent group, the index in it and a record; item i is entry i + 1 and may name
// a geometry node, a subgroup and a record. A subgroup's entry 0 must agree with its place in the
// parent's table, so insertion and removal renumber the items behind them, recording changes for
// undo first. The iterator keeps a table, a current index and a corner iterator on that item's
// geometry, which SetGroup keeps in step.
DBD_GeomHdr* headerOfNode(DbAddr node)
{
    auto* n = Db_To<SYS_GeomNode>(node);
    return n && n->kind != SGN_OWNER ? Db_To<DBD_GeomHdr>(node - 8) : nullptr;
}

// The whole capacity is cleared, so new items name nothing, and the index -1 marks a group without
// a parent. The used count includes entry 0.
void initTable(DB_GeomGroup* group, int32_t items)
{
    DBD_GeomData* data = group->data.get();
    std::memset(data->GetPoints(), 0, size_t(data->capacity) * 12);
    data->used = items + 1;
    *group->GetParentDataPtr() = {0, -1, 0};
}

// The application's records stay with the items unless the header carries a summary bit.
void removeEntry(DB_GeomGroup* group, int32_t entry)
{
    if (group->HasMisc())
        group->DBD_GeomHdr::Delete(entry, 1);
    else
        group->DeleteWithOutMisc(entry, 1);
}

} // namespace

DB_GeomGroup* DB_GeomGroup::OfNode(const SYS_GeomNode* node)
{
    if (!node || node->kind != SGN_GROUP)
        return nullptr;
    // The node lies 8 bytes into the header, so stepping back by 8 gives the group.
    return reinterpret_cast<DB_GeomGroup*>(reinterpret_cast<uintptr_t>(node) - 8);
}

DB_GeomGroup* DB_GeomGroup::Create(int32_t items, int32_t layer, int32_t extra)
{
    // One entry is added for the parent data: 3 items with room for 2 more take 6 entries or 72
    // bytes, of which 4 count as used.
    auto* group = Of(DBD_GeomHdr::Create((items + extra + 1) * 12, layer, SGN_GROUP, 0));
    if (group)
        initTable(group, items);
    return group;
}

DB_GeomGroup* DB_GeomGroup::CreateTemp(int32_t items, int32_t extra)
{
    auto* group = Of(DBD_GeomHdr::CreateTemp((items + extra + 1) * 12, SGN_GROUP));
    if (group)
        initTable(group, items);
    return group;
}

DB_GeomGroup* DB_GeomGroup::Create(DB_GeomGroup& source, int32_t layer)
{
    DBD_GeomData* from = source.data.get();
    if (!from)
        return nullptr;
    // The spare room is carried over, with one entry more: 4 used of a capacity of 6 asks for 3
    // items and 3 extra, 7 entries in all.
    DB_GeomGroup* copy = Create(from->used - 1, layer, from->capacity - from->used + 1);
    if (!copy)
        return nullptr;
    std::memcpy(copy->data->GetPoints(), from->GetPoints(), size_t(from->used) * 12);
    for (int32_t i = 0; i < copy->GetItmCount(); ++i) {
        DBD_GGroupData item = source.Item(i);
        if (DBD_GeomHdr* member = headerOfNode(item.node)) {
            // Members and subgroups are copied anew, while item.record keeps its address, so both
            // tables refer to the same record. A member that cannot be copied leaves a 0 in its
            // item.
            DBD_GeomHdr* twin = DBD_GeomHdr::Create(*member, layer, member->GetWidth(), SGN_Type(member->node.kind), 0);
            item.node = twin ? Db_ToAddr(&twin->node) : 0;
        }
        if (auto* sub = Db_To<DB_GeomGroup>(item.group)) {
            DB_GeomGroup* twin = Create(*sub, layer);
            // Just the parent needs replacing; the index came over with entry 0 and matches, as
            // items keep their order.
            if (twin)
                twin->GetParentDataPtr()->parent = Db_ToAddr(copy);
            item.group = Db_ToAddr(twin);
        }
        copy->Item(i) = item;
    }
    return copy;
}

// Brings the subgroups from this item on back in line with their places. After an insertion at 1,
// the former item 1 stands at 2 and its subgroup must say so, or GetIndexInParent would lead to
// the wrong item.
void DB_GeomGroup::Renumber(int32_t from)
{
    for (int32_t i = from; i < GetItmCount(); ++i) {
        auto* sub = Db_To<DB_GeomGroup>(Item(i).group);
        // Subgroups that already agree are passed over, which spares an undo record for each.
        if (!sub || (sub->GetIndexInParent() == i && sub->GetParentGroup() == this))
            continue;
        sub->RecordModifyData(0);
        *sub->GetParentDataPtr() = {Db_ToAddr(this), i, sub->GetParentDataPtr()->record};
    }
}

void DB_GeomGroup::InsertItm(int32_t index, DBD_GGroupData item)
{
    // Indexes outside the table are pulled to its ends, so a large index appends.
    index = std::clamp(index, int32_t(0), GetItmCount());
    if (auto* sub = Db_To<DB_GeomGroup>(item.group)) {
        // A subgroup names one parent only, so it leaves its present table before it enters this
        // one.
        if (DB_GeomGroup* holder = sub->GetParentGroup()) {
            int32_t at = sub->GetIndexInParent();
            holder->ExcludeItm(at);
            // Leaving the same table moves the later items down by one. Moving B before D in A B C
            // D starts with index 3; once B is out, D stands at 2, and inserting there gives A C B
            // D.
            if (holder == this && at < index)
                --index;
        }
        sub->RecordModifyData(0);
        *sub->GetParentDataPtr() = {Db_ToAddr(this), index, sub->GetParentDataPtr()->record};
    }
    // The offset is in bytes and skips entry 0, so item 2 starts at byte 36.
    Insert((index + 1) * 12, 12, &item);
    // The new item's own subgroup has been given its index above, so renumbering starts behind it.
    Renumber(index + 1);
}

void DB_GeomGroup::ExcludeItm(int32_t index)
{
    if (index < 0 || index >= GetItmCount())
        return;
    // The subgroup is detached but not deleted and keeps its record. This has to happen while the
    // entry can still be read.
    if (auto* sub = Db_To<DB_GeomGroup>(Item(index).group)) {
        sub->RecordModifyData(0);
        DBD_GGParentData* parent = sub->GetParentDataPtr();
        parent->parent = 0;
        parent->index = -1;
    }
    removeEntry(this, index + 1);
    // The items behind the gap have moved down by one, so renumbering starts at the removed index
    // itself.
    Renumber(index);
}

void DB_GeomGroup::Delete()
{
    RecordObjectChange();
    RecordModifyData(0);
    // The group first leaves its parent's table, so that no item there goes on naming a deleted
    // group.
    if (DB_GeomGroup* holder = GetParentGroup()) {
        holder->RecordModifyData(0);
        holder->ExcludeItm(GetIndexInParent());
    }
    // The loop runs over a copy of the items and so does not depend on the table while members and
    // subgroups are being deleted.
    std::vector<DBD_GGroupData> items(GetItmDataPtr(), GetItmDataPtr() + GetItmCount());
    for (const DBD_GGroupData& item : items) {
        if (DBD_GeomHdr* member = headerOfNode(item.node))
            member->DBD_GeomHdr::Delete();
        if (auto* sub = Db_To<DB_GeomGroup>(item.group)) {
            // Detached first: its removal from this table is the deletion of the table itself.
            sub->RecordModifyData(0);
            *sub->GetParentDataPtr() = {0, -1, sub->GetParentDataPtr()->record};
            sub->Delete();
        }
    }
    // The block goes last, after the records that belong to it.
    if (HasMisc())
        DeleteAllMiscData(1, 0);
    DBD_GeomHdr::Delete();
}

void DB_GeomGroup::ScanInsert(DBD_GeomParent* owner)
{
    if (!owner)
        return;
    // Indexes the tree's geometry. The tables have no outline of their own, so it is the members
    // that enter the scanner, while subgroups are entered by recursion.
    RecordModifyData(0);
    for (int32_t i = 0; i < GetItmCount(); ++i) {
        DBD_GGroupData item = Item(i);
        if (DBD_GeomHdr* member = headerOfNode(item.node)) {
            member->RecordObjectChange();
            // Members and subgroups link straight to the owner instead of to the group, so it is
            // one step away from each of them. The header is recorded before its link changes.
            member->node.SetLink(owner);
            member->ScanInsert();
        }
        if (auto* sub = Db_To<DB_GeomGroup>(item.group)) {
            sub->RecordObjectChange();
            sub->node.SetLink(owner);
            sub->ScanInsert(owner);
        }
    }
}

void DB_GeomGroup::UpdatePointers(DBM_AddressTable* table)
{
    if (table)
        DBD_GeomHdr::UpdatePointers(table);
}

// The iterator.

void ODB_GeomGroupIter::SetParent(const SYS_GeomNode* node)
{
    Invalidate();
    top_ = nullptr;
    it_ = ODB_PolyGeomIter();
    if (!node)
        return;
    if (DB_GeomGroup* group = DB_GeomGroup::OfNode(node)) {
        // top_ is the highest table that a climb can reach. For a group inside another it is the
        // parent, so a global walk may enter the parent's items but goes no higher.
        top_ = group->GetParentGroup();
        SetGroup(group, 0);
        return;
    }
    // A node that is not a group is held by the corner iterator alone; group_ stays null, and the
    // methods treat it as a single geometry.
    it_.SetParent(node);
}

int ODB_GeomGroupIter::SetGroup(DB_GeomGroup* group, int32_t index)
{
    // A null group counts as success and clears the place in the tree; it_ is left as it is.
    if (!group) {
        group_ = nullptr;
        cur_ = -1;
        return 1;
    }
    int32_t items = group->GetItmCount();
    if (index >= 0 && index < items) {
        group_ = group;
        cur_ = index;
        ActivateCurentGeom();
        return 1;
    }
    // An empty group is a valid place too: index 0 is accepted and held as cur_ -1, with no
    // current geometry. Any other index out of range changes nothing and returns 0.
    if (items == 0 && index == 0) {
        group_ = group;
        cur_ = -1;
        it_ = ODB_PolyGeomIter();
        return 1;
    }
    return 0;
}

DB_GeomGroup* ODB_GeomGroupIter::GetGroup(int32_t* index) const
{
    if (index)
        *index = cur_;
    return group_;
}

int ODB_GeomGroupIter::IsTopCorrect() const
{
    if (!top_)
        return 1;
    // The iterator is in order when top_ is the current group or one of its ancestors.
    for (DB_GeomGroup* g = group_; g; g = g->GetParentGroup())
        if (g == top_)
            return 1;
    return 0;
}

SYS_GeomNode* ODB_GeomGroupIter::GetCurentGeom() const
{
    if (group_)
        return cur_ >= 0 ? Db_To<SYS_GeomNode>(group_->Item(cur_).node) : nullptr;
    return it_.GetParent() ? &it_.GetParent()->node : nullptr;
}

DB_GeomGroup* ODB_GeomGroupIter::GetCurentChild() const
{
    return group_ && cur_ >= 0 ? Db_To<DB_GeomGroup>(group_->Item(cur_).group) : nullptr;
}

DBD_MiscGeomData* ODB_GeomGroupIter::GetCurentMisc() const
{
    return group_ && cur_ >= 0 ? Db_To<DBD_MiscGeomData>(group_->Item(cur_).record) : nullptr;
}

DBD_MiscGeomData* ODB_GeomGroupIter::GetGroupMisc() const
{
    return group_ ? Db_To<DBD_MiscGeomData>(group_->GetParentDataPtr()->record) : nullptr;
}

void ODB_GeomGroupIter::ActivateCurentGeom()
{
    if (!group_ || cur_ < 0)
        return;
    // A fresh corner iterator is used so that no position from the previous item lingers.
    it_ = ODB_PolyGeomIter();
    it_.SetParent(Db_To<SYS_GeomNode>(group_->Item(cur_).node));
}

void ODB_GeomGroupIter::Invalidate()
{
    group_ = nullptr;
    cur_ = -1;
    it_.Invalidate();
}

void ODB_GeomGroupIter::RecordModifyData()
{
    if (group_)
        group_->RecordModifyData(0);
}

int ODB_GeomGroupIter::GetFirstGroup()
{
    return count() > 0 ? SetGroup(group_, 0) : 0;
}

int ODB_GeomGroupIter::GetLastGroup()
{
    return count() > 0 ? SetGroup(group_, count() - 1) : 0;
}

int ODB_GeomGroupIter::GetNextGroup()
{
    return group_ && cur_ >= 0 && cur_ + 1 < count() ? SetGroup(group_, cur_ + 1) : 0;
}

int ODB_GeomGroupIter::GetPrevGroup()
{
    return group_ && cur_ > 0 ? SetGroup(group_, cur_ - 1) : 0;
}

int ODB_GeomGroupIter::GetParentGroup()
{
    return parentAt(0);
}

// Climbs to the parent and lands relative to the item that holds this group: 0 is that item, 1 the
// one after it, and kFirst and kLast are the ends of the table. SetGroup refuses a target outside
// the table, and the iterator then stays put.
int ODB_GeomGroupIter::parentAt(int where)
{
    if (!group_ || group_ == top_)
        return 0;
    DB_GeomGroup* parent = group_->GetParentGroup();
    if (!parent)
        return 0;
    int32_t index = group_->GetIndexInParent();
    int32_t target = where == kFirst ? 0 : where == kLast ? parent->GetItmCount() - 1 : index + where;
    return SetGroup(parent, target);
}

int ODB_GeomGroupIter::GetFirstChildGroup()
{
    DB_GeomGroup* sub = GetCurentChild();
    return sub ? SetGroup(sub, 0) : 0;
}

int ODB_GeomGroupIter::GetLastChildGroup()
{
    DB_GeomGroup* sub = GetCurentChild();
    // An empty subgroup would give -1, which SetGroup refuses; raised to 0, it is entered as an
    // empty group.
    return sub ? SetGroup(sub, std::max(sub->GetItmCount() - 1, int32_t(0))) : 0;
}

// Walks items before their subgroups: first down into the current subgroup, then to the next item,
// then up until an ancestor has a next item. For A holding A1 and A2, followed by B, the order is
// A, A1, A2, B.
int ODB_GeomGroupIter::GetGlobalNextGroup()
{
    DB_GeomGroup* sub = GetCurentChild();
    if (sub && sub->GetItmCount() > 0)
        return SetGroup(sub, 0);
    if (GetNextGroup())
        return 1;
    // The climb moves the iterator even when it finds nothing, so the place is saved and restored
    // at the end of the tree.
    ODB_GeomGroupIter saved(*this);
    while (GetParentGroup())
        if (GetNextGroup())
            return 1;
    *this = saved;
    return 0;
}

int ODB_GeomGroupIter::GetGlobalPrevGroup()
{
    if (GetPrevGroup()) {
        // The exact reverse of the forward walk needs the deepest last item under the previous
        // one: from B it goes to A2, not to A. With no previous item the step leads up, from A1 to
        // A.
        for (DB_GeomGroup* sub = GetCurentChild(); sub && sub->GetItmCount() > 0; sub = GetCurentChild())
            SetGroup(sub, sub->GetItmCount() - 1);
        return 1;
    }
    return GetParentGroup();
}

int ODB_GeomGroupIter::GetGlobalFirstGroup()
{
    // Each step back succeeds until the first item is reached, and a failed step leaves the
    // iterator there.
    while (GetGlobalPrevGroup()) {
    }
    return IsValid();
}

int ODB_GeomGroupIter::GetGlobalLastGroup()
{
    while (GetGlobalNextGroup()) {
    }
    return IsValid();
}

bool ODB_GeomGroupIter::hasPoints(int minimum) const
{
    // Circles have no stored corners to walk and are left out, as are items without geometry.
    return it_.GetParent() && !it_.IsCircle() && it_.GetPointCount() >= minimum;
}

// The first (forward) or last item in global order whose geometry has `minimum` points, where
// `place` puts the corner iterator; restored and 0 when there is none.
// One step of a whole-tree walk: within the current geometry when it can, else into the next (or
// previous) group holding enough points, entered at its first (or last) place; the iterator stays
// where it was when there is none.
int ODB_GeomGroupIter::globalStep(bool forward, int minimum, int (ODB_PolyGeomIter::*step)(),
                                  int (ODB_PolyGeomIter::*enter)())
{
    if (hasPoints(minimum) && (it_.*step)())
        return 1;
    // Stepping over unsuitable groups moves the iterator, so the starting place is kept for the
    // case that none follows.
    ODB_GeomGroupIter saved(*this);
    while (forward ? GetGlobalNextGroup() : GetGlobalPrevGroup())
        if (hasPoints(minimum) && (forward || it_.GetFirst()))
            return (it_.*enter)();
    *this = saved;
    return 0;
}

int ODB_GeomGroupIter::globalEnd(bool forward, int minimum, int (ODB_PolyGeomIter::*place)())
{
    ODB_GeomGroupIter saved(*this);
    // Without a group there is one geometry, and it is either suitable or not.
    if (!group_)
        return hasPoints(minimum) && it_.GetFirst() ? (it_.*place)() : 0;
    forward ? GetGlobalFirstGroup() : GetGlobalLastGroup();
    // The end item itself is tested before moving on, and the search then runs inwards from that
    // end.
    do {
        if (hasPoints(minimum) && it_.GetFirst())
            return (it_.*place)();
    } while (forward ? GetGlobalNextGroup() : GetGlobalPrevGroup());
    *this = saved;
    return 0;
}

int ODB_GeomGroupIter::GetGlobalFirstGroupCrn()
{
    return globalEnd(true, 1, &ODB_PolyGeomIter::GetFirst);
}

int ODB_GeomGroupIter::GetGlobalLastGroupCrn()
{
    return globalEnd(false, 1, &ODB_PolyGeomIter::GetLast);
}

int ODB_GeomGroupIter::GetGlobalFirstGroupSeg()
{
    // A segment needs two points where a corner needs one, hence the minimum of 2 in the segment
    // calls.
    return globalEnd(true, 2, &ODB_PolyGeomIter::GetFirstSeg);
}

int ODB_GeomGroupIter::GetGlobalLastGroupSeg()
{
    return globalEnd(false, 2, &ODB_PolyGeomIter::GetLastSeg);
}

int ODB_GeomGroupIter::GetGlobalPrevGroupSeg()
{
    return globalStep(false, 2, &ODB_PolyGeomIter::GetPrevSeg, &ODB_PolyGeomIter::GetLastSeg);
}

int ODB_GeomGroupIter::GetGlobalNextGroupCrn()
{
    return globalStep(true, 1, &ODB_PolyGeomIter::GetNext, &ODB_PolyGeomIter::GetFirst);
}

int ODB_GeomGroupIter::GetGlobalPrevGroupCrn()
{
    return globalStep(false, 1, &ODB_PolyGeomIter::GetPrev, &ODB_PolyGeomIter::GetLast);
}

int ODB_GeomGroupIter::GetGlobalNextGroupSeg()
{
    return globalStep(true, 2, &ODB_PolyGeomIter::GetNextSeg, &ODB_PolyGeomIter::GetFirstSeg);
}

void ODB_GeomGroupIter::insertItem(int32_t index, SYS_GeomNode* geometry, DB_GeomGroup* subgroup,
                                   DBD_MiscGeomData* record)
{
    group_->RecordModifyData(0);
    group_->InsertItm(index, {Db_ToAddr(geometry), Db_ToAddr(subgroup), Db_ToAddr(record)});
}

void ODB_GeomGroupIter::InsGroupBefore(SYS_GeomNode* geometry, DB_GeomGroup* subgroup, DBD_MiscGeomData* record)
{
    if (!group_)
        return;
    // A negative cur_ means that the group is empty; the new item then becomes the current one.
    if (cur_ < 0) {
        insertItem(0, geometry, subgroup, record);
        SetGroup(group_, 0);
        return;
    }
    insertItem(cur_, geometry, subgroup, record);
    // The new item takes the current index and pushes the current item up by one: at 2, the new
    // item stands at 2 and the iterator moves to 3. It still refers to the same item, so the
    // geometry need not be activated again.
    ++cur_;
}

void ODB_GeomGroupIter::InsGroupAfter(SYS_GeomNode* geometry, DB_GeomGroup* subgroup, DBD_MiscGeomData* record)
{
    if (!group_)
        return;
    if (cur_ < 0) {
        insertItem(0, geometry, subgroup, record);
        SetGroup(group_, 0);
        return;
    }
    // The new item lands behind the current one, whose index therefore does not change.
    insertItem(cur_ + 1, geometry, subgroup, record);
}

void ODB_GeomGroupIter::AddGroupToTail(SYS_GeomNode* geometry, DB_GeomGroup* subgroup, DBD_MiscGeomData* record)
{
    if (!group_)
        return;
    insertItem(count(), geometry, subgroup, record);
    // Only a group that was empty gets a new current item; otherwise the iterator keeps its place.
    if (cur_ < 0)
        SetGroup(group_, 0);
}

void ODB_GeomGroupIter::excludeItem(int32_t index)
{
    group_->RecordModifyData(0);
    group_->ExcludeItm(index);
}

void ODB_GeomGroupIter::ExcludeGroupBefore()
{
    if (!group_ || cur_ <= 0)
        return;
    excludeItem(cur_ - 1);
    // The current item has moved down by one, and the index follows it.
    --cur_;
}

void ODB_GeomGroupIter::ExcludeGroupAfter()
{
    if (!group_ || cur_ < 0 || cur_ + 1 >= count())
        return;
    excludeItem(cur_ + 1);
}

void ODB_GeomGroupIter::ExcludeGroup()
{
    if (!group_ || cur_ < 0)
        return;
    excludeItem(cur_);
    if (count() == 0) {
        cur_ = -1;
        it_ = ODB_PolyGeomIter();
        return;
    }
    // Past the new last item the iterator stands on the new last.
    cur_ = std::min(cur_, count() - 1);
    // The index may be the same, but another item now stands there, so its geometry has to be
    // loaded.
    ActivateCurentGeom();
}

// Calls f for the geometry of each item, going into an item's subgroup right after the item
// itself. Without a group it is called for the single geometry. The walk begins at the first item
// and returns there, so the caller's position is lost.
template <class F>
void ODB_GeomGroupIter::forEachMember(F f)
{
    if (!group_) {
        if (it_.GetParent())
            f(it_);
        return;
    }
    if (!GetFirstGroup())
        return;
    do {
        if (it_.GetParent())
            f(it_);
        if (DB_GeomGroup* sub = GetCurentChild()) {
            // The subgroup is walked with a copy, so this iterator still stands on its item for
            // GetNextGroup. The copy's top_ is this group, which limits how far it could climb.
            ODB_GeomGroupIter below(*this);
            below.top_ = group_;
            if (below.SetGroup(sub, 0))
                below.forEachMember(f);
        }
    } while (GetNextGroup());
    GetFirstGroup();
}

void ODB_GeomGroupIter::GetExtents(SYS_Box* box, int expand)
{
    if (!IsValid())
        return;
    *box = SYS_Box();
    forEachMember([&](ODB_PolyGeomIter& it) { it.GetExtents(box, expand); });
}

void ODB_GeomGroupIter::Move(const SYS_Point& offset)
{
    forEachMember([&](ODB_PolyGeomIter& it) { it.Move(offset); });
}

void ODB_GeomGroupIter::LinConvGeom(const SYS_Transform& transform)
{
    forEachMember([&](ODB_PolyGeomIter& it) { it.LinConvGeom(transform); });
}

void ODB_GeomGroupIter::MakeAllMonoArcs()
{
    forEachMember([](ODB_PolyGeomIter& it) {
        // Circles are passed over here, as they are in ApproximateAllArcs.
        if (!it.IsCircle())
            it.MakeAllMonoArcs();
    });
}

void ODB_GeomGroupIter::ApproximateAllArcs(int mode)
{
    forEachMember([mode](ODB_PolyGeomIter& it) {
        if (!it.IsCircle())
            it.ApproximateAllArcs(mode, 381.0);
    });
}

// Pairs the items of both trees by position, compares their geometry within the tolerance and goes
// into subgroups by recursion. Both iterators are moved and end on their first items, whether or
// not a difference was found.
int ODB_GeomGroupIter::CompareGeometry(ODB_GeomGroupIter& other, int32_t tolerance)
{
    if (!IsValid() || !other.IsValid())
        return 0;
    auto sameGeometry = [tolerance](const ODB_PolyGeomIter& a, const ODB_PolyGeomIter& b) {
        // Two items without geometry match each other; one without and one with do not.
        if (!a.GetParent() || !b.GetParent())
            return !a.GetParent() && !b.GetParent();
        // Copies are compared because the comparison works on iterators that it may move. Only a
        // result of exactly 1 counts as equal.
        ODB_PolyGeomIter x(a), y(b);
        return x.CompareGeometry(y, tolerance) == 1;
    };
    // A plain geometry never equals a group, even a group that holds the same geometry as its one
    // item.
    if (!group_ || !other.group_)
        return !group_ && !other.group_ && sameGeometry(it_, other.it_) ? 1 : 0;
    int result = 1;
    if (GetFirstGroup()) {
        if (!other.GetFirstGroup())
            result = 0;
        while (result) {
            if (!sameGeometry(it_, other.it_)) {
                result = 0;
                break;
            }
            DB_GeomGroup* mine = GetCurentChild();
            DB_GeomGroup* theirs = other.GetCurentChild();
            // An item with a subgroup differs from one without, even if their own geometry agrees.
            if ((mine == nullptr) != (theirs == nullptr)) {
                result = 0;
                break;
            }
            if (mine) {
                // The recursion gets copies, so the outer pair stays in step on its items.
                ODB_GeomGroupIter a(*this), b(other);
                a.top_ = group_, b.top_ = other.group_;
                a.SetGroup(mine, 0), b.SetGroup(theirs, 0);
                if (!a.CompareGeometry(b, tolerance)) {
                    result = 0;
                    break;
                }
            }
            if (!GetNextGroup())
                break;
            if (!other.GetNextGroup())
                result = 0;
        }
    }
    GetFirstGroup();
    other.GetFirstGroup();
    return result;
}
