// The geometry parent of an application object: queries, attaching, copying, moving to another
// layer and deleting its geometry.
#include <cstring>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_geomparent.h"
#include "geodra/sdb/sdb_layer.h"

namespace {

// A database header on the layer holding a copy of the block's head and points (its own
// capacity and back link); the records hung on the points are not touched.
DBD_GeomHdr* takeBlock(const DBD_GeomHdr& from, int32_t layer, int32_t depth)
{
    DBS_Database* db = SDB::default_db;
    DBD_GeomData* source = from.data.get();
    if (!db || !source)
        return nullptr;
    // The size is asked for in bytes at 12 per entry, so the new block has room for at least the
    // source's used entries.
    DBD_GeomHdr* header = db->CreateGeom(source->capacity * 12, layer, SGN_Type(from.node.kind), depth);
    if (!header)
        return nullptr;
    DBD_GeomData* to = header->data.get();
    // The copy below overwrites the whole block head, including the capacity and the back link.
    // The new block's own capacity is therefore saved first and both fields are set again
    // afterwards.
    int32_t capacity = to->capacity;
    std::memcpy(static_cast<void*>(to), source, sizeof(DBD_GeomData) + size_t(source->used) * 12);
    to->capacity = capacity;
    to->header.set(header);
    to->dataFlags |= DBD_GeomData::kOwned;
    header->flags |= from.flags & 0xE0;
    return header;
}

// A temporary header's block goes whole into a database header, which gets records of its own
// (arcs duplicated, graphic records shared); the temporary one then goes with its own.
DBD_GeomHdr* adoptTemporary(DBD_GeomHdr& temp, int32_t layer, int32_t depth)
{
    DBD_GeomHdr* header = takeBlock(temp, layer, depth);
    // On failure the temporary header has not been touched and still belongs to the caller.
    if (!header)
        return nullptr;
    // Until this call the copied points refer to the same records as the temporary ones. It must
    // come before the deletion, or the new header would be left pointing at records that went with
    // the temporary.
    header->CopyMiscData(0, 0, -1);
    temp.Delete();
    return header;
}

// A group needs its own Delete, which also takes its members and subgroups; the header's Delete
// would remove just the item table.
void deleteGeometry(DBD_GeomHdr* header)
{
    if (header->node.kind == SGN_GROUP)
        DB_GeomGroup::Of(header)->Delete();
    else
        header->Delete();
}

// The flags word of a copy: the source's, less the temporary mark and the recorded bits, which
// stay the copy's own (a database header marked temporary would leave the journal's record of
// its creation behind when it is deleted unrecorded).
void takeFlags(DBD_GeomHdr* copy, const DBD_GeomHdr& source)
{
    // Bits in this mask stay as the copy has them and the rest come from the source. For the low
    // four bits, a source ending in hex digit 5 and a copy ending in 3 give 3.
    constexpr uint32_t own = DBD_GeomHdr::kTemporary | 0xF | kDbMark;
    copy->flags = (copy->flags & own) | (source.flags & ~own);
}

} // namespace

DBD_GeomHdr* DBD_GeomParent::GetGeometry() const
{
    // Both a zero link and a link to itself mean that there is no geometry.
    if (!link || link == Db_ToAddr(this))
        return nullptr;
    auto* node = Db_To<SYS_GeomNode>(link);
    // The link addresses the node, which lies 8 bytes into the header, so a link of 0x1008 gives
    // the header at 0x1000. A link that leads to an owner node gives none.
    return node->kind == SGN_OWNER ? nullptr : Db_To<DBD_GeomHdr>(link - 8);
}

void DBD_GeomParent::setLink(DbAddr value)
{
    // The old value has to be recorded before it is overwritten. A parent outside the database
    // arena, such as one on the stack, is not recorded.
    if (SDB::default_db && SDB::default_db->IsDBUndoEnabled() && Db_IsArenaPointer(this))
        SDB::default_db->GetUndoCtl().Record(&link, 0);
    link = value;
}

void DBD_GeomParent::DeleteGeometry()
{
    DBD_GeomHdr* geometry = GetGeometry();
    if (!geometry)
        return;
    // Recorded before the deletion, because unlinking the geometry may already alter this link.
    if (SDB::default_db && SDB::default_db->IsDBUndoEnabled() && Db_IsArenaPointer(this))
        SDB::default_db->GetUndoCtl().Record(&link, 0);
    deleteGeometry(geometry);
    // The link is normalised to the empty form only if it no longer leads to a geometry.
    if (!GetGeometry())
        link = Db_ToAddr(this);
}

void DBD_GeomParent::linkAfter(DBD_GeomHdr* header)
{
    // The header takes over the owner's old link before the owner is pointed at it, so the ring
    // stays closed: owner to A to owner becomes owner to header to A to owner.
    header->node.link = link ? link : Db_ToAddr(this);
    setLink(Db_ToAddr(&header->node));
}

void DBD_GeomParent::GetGeomIter(ODB_GeomIter* it) const
{
    DBD_GeomHdr* geometry = GetGeometry();
    // Passing null makes the iterator invalid, which is how the caller learns that there is no
    // geometry.
    it->SetParent(geometry ? &geometry->node : nullptr);
}

void DBD_GeomParent::GetGeomGroupIter(ODB_GeomGroupIter* it) const
{
    DBD_GeomHdr* geometry = GetGeometry();
    it->SetParent(geometry ? &geometry->node : nullptr);
}

void DBD_GeomParent::GetPolyGeomIter(ODB_PolyGeomIter* it) const
{
    it->SetParent(GetGeometry());
}

uint32_t DBD_GeomParent::GetGraFlagGeom() const
{
    DBD_GeomHdr* geometry = GetGeometry();
    // The mask keeps bits 14 to 23 of the header's flags.
    return geometry ? geometry->flags & 0xFFC000 : 0;
}

int DBD_GeomParent::SetGraFlagGeom(uint32_t flags, int on)
{
    DBD_GeomHdr* geometry = GetGeometry();
    return geometry ? geometry->SetGraFlag(flags, on) : 1;
}

DBL_Layer* DBD_GeomParent::GetLayer() const
{
    DBD_GeomHdr* geometry = GetGeometry();
    DBC_GeomCtl* ctl = geometry ? geometry->GetGeomCtl() : nullptr;
    return ctl ? ctl->GetLayer() : nullptr;
}

int32_t DBD_GeomParent::GetLayerDepth() const
{
    DBL_Layer* layer = GetLayer();
    return layer ? layer->GetLayerDepth() : 0;
}

int32_t DBD_GeomParent::GetLayerNumber() const
{
    DBD_GeomHdr* geometry = GetGeometry();
    return geometry ? geometry->GetLayerNumber() : 0;
}

double DBD_GeomParent::GetLength() const
{
    DBD_GeomHdr* geometry = GetGeometry();
    return geometry ? geometry->GetLength() : 0.0;
}

int32_t DBD_GeomParent::GetSize() const
{
    DBD_GeomHdr* geometry = GetGeometry();
    // Both sizes are in bytes at 12 per entry: a block with capacity 10 and 4 used entries gives
    // 120 here and 48 from GetUsed.
    return geometry && geometry->data ? geometry->data->capacity * 12 : 0;
}

int32_t DBD_GeomParent::GetUsed() const
{
    DBD_GeomHdr* geometry = GetGeometry();
    return geometry && geometry->data ? geometry->data->used * 12 : 0;
}

// Finds the next selected segment (mark 0x01) or corner (0x02). An invalid iterator starts the
// search, and its first position is tested before any step; a valid one continues behind its
// current place. Passing the same iterator again thus visits the selected places one after
// another. Circles never match.
int DBD_GeomParent::nextMarked(ODB_GeomIter* it, uint32_t mark) const
{
    auto marked = [&]() {
        if (it->GetKind() != SGN_POLY)
            return false;
        const ODB_PolyGeomIter& poly = it->GetPolyIter();
        // The last corner is excluded for segments, since none starts there.
        return mark == 0x01 ? !poly.IsLast() && poly.IsSegSelected() : poly.IsCrnSelected() != 0;
    };
    if (!it->IsValid()) {
        GetGeomIter(it);
        if (!it->IsValid())
            return 0;
        if (it->GetKind() == SGN_POLY && it->GetPolyIter().IsValid() && marked())
            return 1;
    }
    while ((it->GetKind() == SGN_POLY && mark == 0x01) ? it->GetNextSeg() : it->GetNext())
        if (marked())
            return 1;
    return 0;
}

int DBD_GeomParent::nextMarked(ODB_GeomGroupIter* it, uint32_t mark) const
{
    auto marked = [&]() {
        const ODB_PolyGeomIter& poly = it->GetPolyIter();
        return mark == 0x01 ? !poly.IsLast() && poly.IsSegSelected() : poly.IsCrnSelected() != 0;
    };
    if (!it->IsValid()) {
        GetGeomGroupIter(it);
        // In a group tree the search starts at the first place in global order that has enough
        // points, which need not be in the first item.
        if (!(mark == 0x01 ? it->GetGlobalFirstGroupSeg() : it->GetGlobalFirstGroupCrn()))
            return 0;
        if (marked())
            return 1;
    }
    while (mark == 0x01 ? it->GetGlobalNextGroupSeg() : it->GetGlobalNextGroupCrn())
        if (marked())
            return 1;
    return 0;
}

void DBD_GeomParent::SetGeometry(DBD_GeomHdr& geometry, int32_t layer, int32_t depth)
{
    // Attaching the geometry already held must do nothing, as the code below would delete it
    // first.
    if (GetGeometry() == &geometry)
        return;
    if (DBD_GeomHdr* old = GetGeometry()) {
        // Layer 0 means keep the present layer, and the number has to be read while the old
        // geometry still exists.
        if (layer == 0)
            layer = old->GetLayerNumber();
        DeleteGeometry();
    }
    if (geometry.node.kind == SGN_GROUP) {
        DB_GeomGroup* group = DB_GeomGroup::Of(&geometry);
        // Temporary geometry is replaced by a database copy and deleted; geometry already in the
        // database is attached as it is, and then layer and depth play no part.
        if (geometry.IsTemporary()) {
            DB_GeomGroup* copy = DB_GeomGroup::Create(*group, layer);
            if (!copy)
                return;
            copy->flags |= geometry.flags & 0xE0;
            group->Delete();
            group = copy;
        }
        group->RecordObjectChange();
        linkAfter(group);
        // The node's tag of an attached group carries its item count, narrowed to 16 bits.
        group->node.tag = int16_t(group->GetItmCount());
        // Run after the group is linked: this points the members at the owner and indexes them.
        group->ScanInsert(this);
        return;
    }
    DBD_GeomHdr* header = &geometry;
    if (geometry.IsTemporary()) {
        header = adoptTemporary(geometry, layer, depth);
        if (!header)
            return;
    }
    header->RecordObjectChange();
    // Orientation is settled before ScanInsert, so the scanner receives the corners in their final
    // order. Two points enclose no area and are skipped.
    if (header->node.kind == SGN_POLY && header->GetPointCount() > 2 && DB_Poly::Of(header)->IsClosed())
        DB_Poly::Of(header)->InvertCCW();
    linkAfter(header);
    header->ScanInsert();
}

void DBD_GeomParent::CopyGeometry(DBD_GeomHdr& source, const int32_t& layer, const SYS_Transform* transform,
                                  int32_t depth)
{
    if (!transform)
        return;
    DBD_GeomHdr* copy = nullptr;
    if (source.node.kind == SGN_GROUP) {
        DB_GeomGroup* group = DB_GeomGroup::Create(*DB_GeomGroup::Of(&source), layer);
        if (!group)
            return;
        takeFlags(group, source);
        ODB_GeomGroupIter it(group->node);
        // The copy is transformed before it is attached, so the scanner indexes it at its final
        // place.
        it.LinConvGeom(*transform);
        copy = group;
    } else {
        copy = DBD_GeomHdr::Create(source, layer, source.GetWidth(), SGN_Type(source.node.kind), depth);
        if (!copy)
            return;
        takeFlags(copy, source);
        ODB_PolyGeomIter it(copy->node);
        it.LinConvGeom(*transform);
    }
    // The copy is not temporary, so it is attached without a second copy, and the depth given here
    // has no effect. The owner's old geometry is deleted only now, which lets the source be that
    // very geometry.
    SetGeometry(*copy, layer, 0);
}

void DBD_GeomParent::SetLayerNumber(int32_t layer)
{
    DBD_GeomHdr* old = GetGeometry();
    if (!old || old->GetLayerNumber() == layer)
        return;
    if (old->node.kind == SGN_GROUP) {
        // The copy is made before the old group is deleted, so a failure leaves the owner with
        // what it had.
        DB_GeomGroup* group = DB_GeomGroup::Create(*DB_GeomGroup::Of(old), layer);
        if (!group)
            return;
        group->flags |= old->flags & 0xE0;
        DeleteGeometry();
        group->RecordObjectChange();
        linkAfter(group);
        group->node.tag = int16_t(group->GetItmCount());
        // The members follow the group into the owner's ring and the new layer's scanner.
        group->ScanInsert(this);
        return;
    }
    // The new header gets its own records (arcs duplicated, graphic records shared), so the old
    // one can be deleted with undo keeping its block as it was.
    DBD_GeomHdr* header = takeBlock(*old, layer, 0);
    if (!header)
        return;
    // The records are separated before DeleteGeometry, which would otherwise remove those the
    // copied points still refer to.
    header->CopyMiscData(0, 0, -1);
    DeleteGeometry();
    header->RecordObjectChange();
    linkAfter(header);
    header->ScanInsert();
}

void DBD_GeomParent::DrawGeom(const SYS_Transform* transform)
{
    if (DBD_GeomHdr* geometry = GetGeometry())
        geometry->AddToDrawGeomBuffer(transform);
}

void DBD_GeomParent::UpdatePointers(DBM_AddressTable* table)
{
    DbAddr self = Db_ToAddr(this);
    if (!link || link == self) {
        link = self;
        return;
    }
    // With a table only the owner's own link is translated here; the links of the geometry are not
    // followed.
    if (table) {
        link = table->GetAddressFromTable(link);
        return;
    }
    // Without a table the ring is walked from the owner until it comes back to an owner node. The
    // last link is then set to this address, which also mends an empty parent whose link still
    // names its former place.
    for (SYS_GeomNode* node = this; node;) {
        SYS_GeomNode* next = node->GetLink();
        if (!next || next == this || next->kind == SGN_OWNER) {
            if (next && next->kind == SGN_OWNER)
                node->link = self;
            break;
        }
        // The word at the start of the header is tested for kDbMark. If it is set, the rest of the
        // word is used as the header's address, and 8 is added to reach the node: 0x2000 plus the
        // mark gives the link 0x2008.
        uint32_t word = *Db_To<uint32_t>(node->link - 8);
        if (word & kDbMark)
            node->link = (word & ~kDbMark) + 8;
        node = node->GetLink();
    }
}
