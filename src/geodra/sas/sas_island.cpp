/*
 * Steps through the voids tied to an outline: SetStart finds the group and resets the counter, and
 * without a group NextIsland answers 0.
 */
#include "geodra/sas/sas_island.h"

#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_records.h"

int IslandIter::SetStart(DBD_GeomHdr* outline)
{
    group_ = nullptr, next_ = 0, node_ = nullptr;
    if (!outline) return 0;
    // A node linked to itself is a ring of one, so there is no group to walk.
    const SYS_GeomNode* after = outline->node.GetLink();
    node_ = after == &outline->node ? nullptr : after;
    if (!node_ || node_->kind != SGN_GROUP) return 0;
    group_ = DB_GeomGroup::OfNode(node_);
    return group_ ? 1 : 0;
}

int IslandIter::NextIsland(DBD_GeomHdr** island)
{
    if (!group_ || next_ >= group_->GetItmCount()) return 0;
    const DbAddr at = group_->Item(next_++).node;
    node_ = Db_To<SYS_GeomNode>(at);
    // The header holds its node right after its flags word and data pointer.
    if (island) *island = node_ ? Db_To<DBD_GeomHdr>(at - 8) : nullptr;
    return 1;
}
