// Geometry headers: records hung on points, graphic flags, owner and scan hooks, pointer repair,
// dumps; the point-data block's own operations; the string header's.
#include <cstring>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_gc.h"
#include "geodra/sdb/sdb_geomctl.h"
#include "geodra/sdb/sdb_strctl.h"
#include "platform/kerlib/ker_file.h"

namespace {

// Keeps the records that hang on points through their misc word, which is 0 or names an arc record
// or a graphic record. An arc record belongs to one point and can link a graphic record through
// first; graphic records are shared and counted in refs. The header's arc and part flags summarise
// what its points carry and let the walks be skipped, so records and flags must change together.
// The other methods reach controller, owner or database for the header, run the scan hooks, and
// repair addresses after a load or during garbage collection.
constexpr uint32_t kSelectMarks = 0x03;
// Each of the three masks covers two mark bits and goes with one part bit of the header:
// kPartSelected, kPartErased and kPartHighlighted.
constexpr uint32_t kEraseMarks = 0x0C;
constexpr uint32_t kHighlightMarks = 0x30;

DBS_Database* dbOfRecord(const void* record)
{
    DBC_Ctl* ctl = DBC_Ctl::OfRecord(record);
    return ctl ? ctl->GetDB() : nullptr;
}

// Lets a point's graphic record go: one reference less, freed at 0.
void releaseGra(DBS_Database* db, DbAddr addr)
{
    auto* gra = Db_To<DBD_MiscGraData>(addr);
    // The count drops even without a database, but the record is freed only with one. With two
    // holders, the first release leaves refs at 1 and the second frees the record.
    if (gra && --gra->refs <= 0 && db)
        db->DeleteMiscGraData(gra);
}

// Frees the record hung on a point (an arc record with its link to a graphic record).
void releaseMisc(DBS_Database* db, DBD_GeomPoint& point)
{
    auto* record = Db_To<DBD_MiscGeomData>(point.misc);
    point.misc = 0;
    if (!record)
        return;
    // A record that is not an arc is itself the graphic record.
    if (!record->IsArc()) {
        releaseGra(db, Db_ToAddr(record));
        return;
    }
    // The link sits inside the arc record, so it has to be followed before that record is deleted.
    if (record->first != kDbArcWithoutGra)
        releaseGra(db, record->first);
    if (db)
        db->DeleteMiscArcData(record->GetArcPtr());
}

// Finds the graphic record whether it hangs on the point directly or behind an arc record; null
// when there is none.
DBD_MiscGraData* graOf(const DBD_GeomPoint& point)
{
    auto* record = Db_To<DBD_MiscGeomData>(point.misc);
    return record ? record->GetGraPtr() : nullptr;
}

// Clears marks in the point's graphic record; a record left without marks is let go.
void clearGraMarks(DBS_Database* db, DBD_GeomPoint& point, uint32_t marks)
{
    DBD_MiscGraData* gra = graOf(point);
    if (!gra)
        return;
    // With marks 0x05, clearing 0x03 leaves 0x04 and the record stays; clearing 0x0C after that
    // leaves 0 and the record is let go.
    gra->marks &= ~marks;
    if (gra->marks != 0)
        return;
    auto* record = Db_To<DBD_MiscGeomData>(point.misc);
    // The holder's link is cut before the release, so no word of this point names a freed record.
    // An arc stays on the point, marked as having no graphic record.
    if (record->IsArc())
        record->first = kDbArcWithoutGra;
    else
        point.misc = 0;
    releaseGra(db, Db_ToAddr(gra));
}

// The header of a node in a header (8 bytes in); null for an owner node or no node.
DBD_GeomHdr* headerOfNode(DbAddr node)
{
    auto* n = Db_To<SYS_GeomNode>(node);
    if (!n || n->kind == SGN_OWNER)
        return nullptr;
    // For example, a node at 0x1008 belongs to the header at 0x1000.
    return Db_To<DBD_GeomHdr>(node - 8);
}

void translateGroupEntries(DBD_GeomData* data, DBM_AddressTable* table)
{
    // A group's block is a table of rows of three words, counted by used just as points are.
    auto* words = reinterpret_cast<DbAddr*>(data->GetPoints());
    for (int32_t entry = 0; entry < data->used; ++entry) {
        DbAddr* fields = words + entry * 3;
        for (int field = 0; field < 3; ++field)
            if (field != 1 || entry > 0)
                fields[field] = fields[field] ? table->GetAddressFromTable(fields[field]) : 0;
    }
}

} // namespace

// After points were copied unchanged from another geometry (or this one's old block): each arc
// record is duplicated; graphic records are shared (one more reference) or, arcs only, dropped.
int DBD_GeomHdr::CopyMiscData(int arcsOnly, int32_t first, int32_t end)
{
    if (node.kind == SGN_CIRCLE || !data)
        return 0;
    // Here -1 stands for the used count, while the Delete methods below use 0 for it.
    if (end == -1)
        end = data->used;
    DBS_Database* db = GetDB();
    DBD_GeomPoint* points = GetFirstPoint();
    int any = 0;
    for (int32_t i = first; i < end; ++i) {
        auto* record = Db_To<DBD_MiscGeomData>(points[i].misc);
        if (!record)
            continue;
        if (!record->IsArc()) {
            if (arcsOnly) {
                // The word is only zeroed, without a release: the reference it stood for belongs
                // to the block the points were copied from.
                points[i].misc = 0;
            } else {
                ++record->GetGraPtr()->refs;
                any = 1;
            }
            continue;
        }
        DBD_MiscArcData* copy = db->CreateMiscArcData();
        copy->arc = record->GetArcPtr()->arc;
        copy->first = arcsOnly ? kDbArcWithoutGra : record->first;
        // The duplicate names the same graphic record as the original, so that record gains one
        // holder.
        if (!arcsOnly && record->first != kDbArcWithoutGra)
            ++Db_To<DBD_MiscGraData>(record->first)->refs;
        points[i].misc = Db_ToAddr(copy);
        // The flag is set here because the header may have had no arcs before the points were
        // copied in.
        flags |= kHasArcs;
        any = 1;
    }
    return any;
}

void DBD_GeomHdr::SetMiscArcData(DBD_GeomPoint* point, int on)
{
    if (node.kind == SGN_CIRCLE || !point)
        return;
    // Turned into an index before the recording, which may replace the block and leave the pointer
    // stale. The point must lie in the header's current block.
    SetMiscArcData(static_cast<int32_t>(point - GetFirstPoint()), on);
}

void DBD_GeomHdr::SetMiscArcData(int32_t index, int on)
{
    if (node.kind == SGN_CIRCLE)
        return;
    RecordModifyData(0);
    DBS_Database* db = GetDB();
    DBD_GeomPoint& point = *GetPoint(index);
    auto* record = Db_To<DBD_MiscGeomData>(point.misc);
    if (on) {
        // A point that already has an arc keeps it unchanged. Otherwise a graphic record hanging
        // on the point moves behind the new arc record; its single reference moves with it, so
        // refs stays as it is.
        if (!record || !record->IsArc()) {
            DBD_MiscArcData* arc = db->CreateMiscArcData();
            arc->first = record ? point.misc : kDbArcWithoutGra;
            point.misc = Db_ToAddr(arc);
        }
        flags |= kHasArcs;
        return;
    }
    if (!record || !record->IsArc())
        return;
    // The reverse step: the graphic record returns to the point, and its address must be read
    // before the arc record is deleted.
    point.misc = record->first == kDbArcWithoutGra ? 0 : record->first;
    db->DeleteMiscArcData(record->GetArcPtr());
    UpdateMiscArcFlags();
}

void DBD_GeomHdr::SetMiscGraData(DBD_GeomPoint* point, uint32_t marks, int on)
{
    if (node.kind == SGN_CIRCLE || !point)
        return;
    SetMiscGraData(static_cast<int32_t>(point - GetFirstPoint()), marks, on);
}

// Works on the current block without RecordModifyData, unlike the arc version. Switching marks on
// does not set the header's part bits; they come from SetGraFlag.
void DBD_GeomHdr::SetMiscGraData(int32_t index, uint32_t marks, int on)
{
    if (node.kind == SGN_CIRCLE)
        return;
    DBS_Database* db = GetDB();
    DBD_GeomPoint& point = *GetPoint(index);
    auto* record = Db_To<DBD_MiscGeomData>(point.misc);
    DBD_MiscGraData* gra = graOf(point);
    if (on) {
        if (!gra) {
            gra = db->CreateMiscGraData();
            // A new record starts with no references, so the one held by this point or its arc is
            // entered here.
            gra->refs = 1;
            if (record && record->IsArc())
                record->first = Db_ToAddr(gra);
            else
                point.misc = Db_ToAddr(gra);
        }
        // Only the low eight bits are stored as marks.
        gra->marks |= marks & 0xFF;
        return;
    }
    if (!gra)
        return;
    clearGraMarks(db, point, marks);
    if (HasGra())
        UpdateMiscGraFlags(kSelectMarks | kEraseMarks | kHighlightMarks);
}

// Releases the records of points first to end - 1, where end 0 means up to the last used point. It
// records nothing, so on a recorded header RecordModifyData has to run first, as in Delete and
// CopyDataFrom.
void DBD_GeomHdr::DeleteAllMiscData(int32_t first, int32_t end)
{
    if (node.kind == SGN_CIRCLE || !data)
        return;
    if (end == 0)
        end = data->used;
    DBS_Database* db = GetDB();
    DBD_GeomPoint* points = GetFirstPoint();
    for (int32_t i = first; i < end; ++i)
        releaseMisc(db, points[i]);
    // The flags are worked out after the release, from the records that remain on all the points,
    // not just those in the range.
    UpdateAllMiscFlags();
}

void DBD_GeomHdr::DeleteMiscArcData(int32_t first, int32_t end)
{
    if (node.kind == SGN_CIRCLE || !data)
        return;
    if (end == 0)
        end = data->used;
    DBS_Database* db = GetDB();
    DBD_GeomPoint* points = GetFirstPoint();
    for (int32_t i = first; i < end; ++i) {
        auto* record = Db_To<DBD_MiscGeomData>(points[i].misc);
        if (!record || !record->IsArc())
            continue;
        // Only the arc goes; a graphic record linked behind it is hung on the point again with its
        // reference unchanged.
        points[i].misc = record->first == kDbArcWithoutGra ? 0 : record->first;
        db->DeleteMiscArcData(record->GetArcPtr());
    }
    UpdateMiscArcFlags();
}

void DBD_GeomHdr::DeleteMiscGraData(uint32_t marks, int32_t first, int32_t end)
{
    if (node.kind == SGN_CIRCLE || !data)
        return;
    if (end == 0)
        end = data->used;
    DBS_Database* db = GetDB();
    DBD_GeomPoint* points = GetFirstPoint();
    // A record that still has other marks stays, so the part bits are worked out afterwards from
    // what is left.
    for (int32_t i = first; i < end; ++i)
        clearGraMarks(db, points[i], marks);
    UpdateMiscGraFlags(kSelectMarks | kEraseMarks | kHighlightMarks);
}

void DBD_GeomHdr::UpdateAllMiscFlags()
{
    UpdateMiscArcFlags();
    UpdateMiscGraFlags(kSelectMarks | kEraseMarks | kHighlightMarks);
}

void DBD_GeomHdr::UpdateMiscArcFlags()
{
    // Only ever clears the bit: with it clear there is nothing to look for (a point deleted from a
    // long outline would otherwise walk the whole outline).
    if (node.kind == SGN_CIRCLE || !(flags & kHasArcs))
        return;
    // One arc found anywhere is enough to keep the flag.
    for (int32_t i = 0; i < data->used; ++i)
        if (GetArc(i))
            return;
    flags &= ~kHasArcs;
}

// A part bit is cleared when no point keeps any mark of its pair; it is never set here.
void DBD_GeomHdr::UpdateMiscGraFlags(uint32_t marks)
{
    if (node.kind == SGN_CIRCLE)
        return;
    // The part bits that could be cleared; none set, nothing to walk.
    uint32_t open = 0;
    if ((marks & kSelectMarks) && (flags & kPartSelected))
        open |= kSelectMarks;
    if ((marks & kEraseMarks) && (flags & kPartErased))
        open |= kEraseMarks;
    if ((marks & kHighlightMarks) && (flags & kPartHighlighted))
        open |= kHighlightMarks;
    if (!open)
        return;
    uint32_t kept = 0;
    const DBD_GeomPoint* points = GetFirstPoint();
    // Collects the union of marks over all points. If it is 0x14, then 0x14 & 0x03 is 0 and
    // kPartSelected is cleared, while 0x14 & 0x0C is 0x04 and kPartErased stays.
    for (int32_t i = 0; i < data->used; ++i)
        if (DBD_MiscGraData* gra = graOf(points[i]))
            kept |= gra->marks;
    if ((marks & kSelectMarks) && !(kept & kSelectMarks))
        flags &= ~kPartSelected;
    if ((marks & kEraseMarks) && !(kept & kEraseMarks))
        flags &= ~kPartErased;
    if ((marks & kHighlightMarks) && !(kept & kHighlightMarks))
        flags &= ~kPartHighlighted;
}

void DBD_GeomHdr::UnselectAll()
{
    // The part bit decides whether the points are walked at all, so whoever sets select marks must
    // also set kPartSelected, or they are not found here. The erase and highlight versions work
    // the same way.
    if (flags & kPartSelected)
        DeleteMiscGraData(kSelectMarks, 0, 0);
}

void DBD_GeomHdr::UneraseAll()
{
    if (flags & kPartErased)
        DeleteMiscGraData(kEraseMarks, 0, 0);
}

void DBD_GeomHdr::UnhighlightAll()
{
    if (flags & kPartHighlighted)
        DeleteMiscGraData(kHighlightMarks, 0, 0);
}

void DBD_GeomHdr::UnglueAll()
{
    UnhighlightAll();
}

// On: the flags are set. Off: only the first matching group is cleared, with the marks of its
// part bit; a group header passes the call on to the geometry and sub-group of every item.
int DBD_GeomHdr::SetGraFlag(uint32_t graFlags, int on)
{
    if (on) {
        flags |= graFlags;
    } else if (graFlags & 0x830000) {
        // The marks go before the flags: UnselectAll tests kPartSelected and would do nothing once
        // it is cleared. Since only the first match counts, switching off 0x330000 ends here, as
        // 0x330000 & 0x830000 is not 0, and the highlight needs a second call.
        UnselectAll();
        flags &= ~(kSelect | kPartSelected | kSelected);
    } else if (graFlags & 0x300000) {
        UnhighlightAll();
        flags &= ~(kHighlighted | kPartHighlighted);
    } else if (graFlags & 0xC0000) {
        UneraseAll();
        flags &= ~(kErased | kPartErased);
    } else if (graFlags & kViewNetColored) {
        flags &= ~kViewNetColored;
    } else if (graFlags & kGlued) {
        flags &= ~kGlued;
    } else if (graFlags & kLighted) {
        flags &= ~kLighted;
    }
    if (node.kind == SGN_GROUP && data) {
        // The first 12-byte entry is the table's head, not an item, yet used counts it: used 4
        // means items 0 to 2.
        auto* items = reinterpret_cast<DBD_GGroupData*>(data->GetPoints()) + 1;
        for (int32_t i = 0; i + 1 < data->used; ++i) {
            // An entry can hold a node, a sub-group or both; one without either is passed over. A
            // sub-group passes the call on to its own items in turn.
            if (DBD_GeomHdr* member = headerOfNode(items[i].node))
                member->SetGraFlag(graFlags, on);
            if (auto* group = Db_To<DBD_GeomHdr>(items[i].group))
                group->SetGraFlag(graFlags, on);
        }
    }
    return 1;
}

void DBD_GeomHdr::Dump(SFM_File* file) const
{
    if (data)
        data->Dump(file);
}

// The owner is searched along the node's links; a header that has none yields null.
DBC_Ctl* DBD_GeomHdr::GetParentCtl() const
{
    SYS_GeomNode* owner = node.GetNextRoot(SGN_OWNER);
    return owner ? DBC_Ctl::OfRecord(owner) : nullptr;
}

// Returns 0 and leaves container untouched when the header has no owner.
int DBD_GeomHdr::GetParentContainer(ODB_Container* container) const
{
    SYS_GeomNode* owner = node.GetNextRoot(SGN_OWNER);
    DBC_Ctl* ctl = owner ? DBC_Ctl::OfRecord(owner) : nullptr;
    if (!ctl)
        return 0;
    ctl->GetContainer(reinterpret_cast<const DBD_GeomParent*>(owner), container);
    return 1;
}

int32_t DBD_GeomHdr::GetParentType() const
{
    SYS_GeomNode* owner = node.GetNextRoot(SGN_OWNER);
    // The type is a property of the page the owner lies on, not of the owner record.
    return owner ? static_cast<DBM_ObjPage*>(DBM_Page::Of(owner))->GetType() : kDbTypeUndefined;
}

void* DBD_GeomHdr::GetRulesIndex() const
{
    DBS_Database* db = GetDB();
    return db ? db->GetRulesIndex(*this) : nullptr;
}

int32_t DBD_GeomHdr::GetRuleClear(const DBD_GeomHdr& other) const
{
    DBS_Database* db = GetDB();
    return db ? db->GetRuleClear(*this, other) : 0;
}

void DBD_GeomHdr::AddSketch()
{
    if (DBS_Database* db = GetDB())
        db->AddSketch(this);
}

void DBD_GeomHdr::AddXORSketch()
{
    if (DBS_Database* db = GetDB())
        db->AddXORSketch(this);
}

void DBD_GeomHdr::RemoveSketch()
{
    if (DBS_Database* db = GetDB())
        db->RemoveSketch(this);
}

void DBD_GeomHdr::DrawXORSketch()
{
    if (DBS_Database* db = GetDB())
        db->DrawXORSketch(*this);
}

void DBD_GeomHdr::ScanInsert()
{
    // Groups are not scanned, and without an owner there is no record type by which the controller
    // could choose its hook.
    if (node.kind == SGN_GROUP || !node.GetNextRoot(SGN_OWNER))
        return;
    int32_t type = GetParentType();
    DBC_GeomCtl* ctl = GetGeomCtl();
    DBS_Database* db = SDB::default_db;
    if (ctl->IsUndoEnabled() && db && db->GetUndoCtl().IsJournalStarted()) {
        // The insertion event is entered before the header's contents, and both before the
        // controller's hook runs.
        db->GetUndoCtl().OnRecordEvent(this, static_cast<uint32_t>(type), ctl, DBU_Data::kScanInsert);
        ctl->RecordModifyObject(this);
    }
    ctl->ScanInsert(this, type);
}

void DBD_GeomHdr::ScanModify()
{
    if (node.kind == SGN_GROUP || !node.GetNextRoot(SGN_OWNER))
        return;
    GetGeomCtl()->ScanModify(this, GetParentType());
}

// The counterpart of ScanModify, called before a block is changed or swapped, whereas ScanModify
// is called after a swap.
void DBD_GeomHdr::ScanSetUpdate()
{
    if (node.kind == SGN_GROUP || !node.GetNextRoot(SGN_OWNER))
        return;
    GetGeomCtl()->ScanSetUpdate(this, GetParentType());
}

// Works in two modes: with a table, stored addresses are translated after a load; without one,
// links are moved on to where garbage collection put their targets.
void DBD_GeomHdr::UpdatePointers(DBM_AddressTable* table)
{
    DbAddr self = Db_ToAddr(&node);
    if (table) {
        node.link = node.link ? table->GetAddressFromTable(node.link) : 0;
        prev = prev ? table->GetAddressFromTable(prev) : 0;
        next = next ? table->GetAddressFromTable(next) : 0;
        data.addr = data.addr ? table->GetAddressFromTable(data.addr) : 0;
        if (DBD_GeomData* block = data.get()) {
            // The back link is simply set to this header instead of being translated. Only group
            // tables are converted here; the misc words of points are not touched.
            block->header.set(this);
            if (node.kind == SGN_GROUP)
                translateGroupEntries(block, table);
        }
        return;
    }
    if (node.link && node.link != self)
        if (DBD_GeomHdr* linked = headerOfNode(node.link); linked && (linked->flags & kDbMark))
            node.link = (linked->flags & ~kDbMark) + 8;
    prev = DBM_ForwardAddr(prev);
    next = DBM_ForwardAddr(next);
    if (DBD_GeomData* block = data.get()) {
        block->header.set(this);
        // In this mode capacity holds the new address of a block in the pool, not its room, so it
        // must not be used as a size here. Large blocks keep their address.
        if (!DBM_FlexDataPool::IsLargeBlock(block))
            data.addr = static_cast<DbAddr>(block->capacity);
    }
}

void DBD_GeomData::DeleteData()
{
    if (auto* ctl = static_cast<DBC_GeomCtl*>(DBC_Ctl::OfRecord(this)))
        ctl->DeleteData(this);
}

void DBD_GeomData::DeleteMiscData()
{
    // The kind is read from the block's own flags, so the header is not needed, and its arc and
    // part flags are not updated either.
    if ((dataFlags & kKindMask) != uint32_t(SGN_POLY))
        return;
    DBS_Database* db = dbOfRecord(this);
    DBD_GeomPoint* points = GetPoints();
    for (int32_t i = 0; i < used; ++i)
        if (points[i].misc)
            releaseMisc(db, points[i]);
}

DBS_Database* DBD_GeomData::GetDB() const
{
    return dbOfRecord(this);
}

DBL_Layer* DBD_GeomData::GetLayer() const
{
    // Found through the back link; null for a block without a header and for one in the temporary
    // store, which has no layer.
    DBD_GeomHdr* owner = header.get();
    DBC_GeomCtl* ctl = owner ? owner->GetGeomCtl() : nullptr;
    return ctl ? ctl->GetLayer() : nullptr;
}

void DBD_GeomData::Dump(SFM_File* file) const
{
    if (!file)
        return;
    // The width is printed in whole mils; the integer division drops any fraction.
    file->Printf("s%d u%d w%d ", GetAllocSize(), GetUsedSize(), width / kSysUnitsPerMil);
    static const struct {
        uint32_t mask;
        const char* word;
    } words[] = {{0x1, "CIRCLE "},      {0x2, "POLY "},       {0x10, "SAS_HIDE "},     {0x20, "SAS_DELETE "},
                 {0x40, "SDB_DELETE "}, {0x80, "SAS_MARK "},  {0x10000, "SAS_PROCS "}, {0x20000, "SAS_CROSS "},
                 {0x40000, "SAS_BELOW "}, {0x80000, "SAS_ABOVE "}, {0x100000, "SAS_SOURS "}};
    // Prints the word of every listed bit that is set, so one block can show several.
    for (const auto& w : words)
        if (dataFlags & w.mask)
            file->Printf("%s", w.word);
}

void DBD_StringHdr::Delete()
{
    if (auto* ctl = static_cast<DBC_StringCtl*>(DBC_Ctl::OfRecord(this)))
        ctl->DeleteObject(this);
}

// Follows the same two modes as the geometry header, but a string header has only its data address
// to repair.
void DBD_StringHdr::UpdatePointers(DBM_AddressTable* table)
{
    if (table) {
        data.addr = data.addr ? table->GetAddressFromTable(data.addr) : 0;
        return;
    }
    DBD_StringData* block = data.get();
    // As with point blocks, capacity carries the new address during this pass, and a large block's
    // address is kept.
    if (block && !DBM_FlexDataPool::IsLargeBlock(block))
        data.addr = static_cast<DbAddr>(block->capacity);
}
