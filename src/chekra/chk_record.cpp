/*
 * Keeps the undo marks and arena links of an analysis record, with the record's controller doing
 * the recording itself. The recording methods ask the controller for an image and then mark the
 * flags word, so repeated calls before the next checkpoint are skipped; they must run before the
 * record is changed. The address helpers rewrite links once records have moved.
 */
#include "chekra/chk_objctl.h"
#include "chekra/chk_record.h"

namespace {

bool tempCheckpointsOn()
{
    return SDB::default_db && SDB::default_db->IsTempCheckpointEnabled();
}

// The object steps of the once-per-checkpoint rule; answers nothing, a refusal changes no mark.
void recordObjectOnce(DB_QUARN_Record* r, DBC_ObjCtlCore* ctl)
{
    // With temporary checkpoints off, the first call leaves mark 0x4. If they are switched on
    // later, the next call records the temporary image and makes it 0x5, after which calls return
    // at once.
    bool temp = tempCheckpointsOn();
    if (r->flags & kChkObjRecorded) {
        if ((r->flags & kChkTempObjRecorded) || !temp)
            return;
        if (ctl->RecordModifyTempObject(r))
            r->flags |= kChkTempObjRecorded;
        return;
    }
    if (!ctl->RecordModifyObject(r))
        return;
    r->flags |= kChkObjRecorded | (temp ? uint32_t(kChkTempObjRecorded) : 0u);
}

DbAddr forwarded(DbAddr addr, DBM_AddressTable* table)
{
    if (!addr)
        return 0;
    return table ? table->GetAddressFromTable(addr) : DBM_ForwardAddr(addr);
}

} // namespace

DBC_ObjCtlCore* DB_QUARN_Record::GetObjCtl() const
{
    return static_cast<DBC_ObjCtlCore*>(DBC_Ctl::OfRecord(this));
}

void DB_QUARN_Record::Delete()
{
    GetObjCtl()->DeleteObject(this);
}

void DB_QUARN_Record::RecordModifyObject()
{
    if (IsTemporary())
        return;
    recordObjectOnce(this, GetObjCtl());
}

void DB_QUARN_Record::RecordModifyData()
{
    if (IsTemporary())
        return;
    DBC_ObjCtlCore* ctl = GetObjCtl();
    recordObjectOnce(this, ctl);
    bool temp = tempCheckpointsOn();
    if (flags & kChkDataRecorded) {
        if ((flags & kChkTempDataRecorded) || !temp)
            return;
        if (ctl->RecordModifyTempData(this))
            flags |= kChkTempDataRecorded;
        return;
    }
    if (!ctl->RecordModifyData(this))
        return;
    // One full image serves both kinds of checkpoint, so both marks are set when temporary ones
    // are on.
    flags |= kChkDataRecorded | (temp ? uint32_t(kChkTempDataRecorded) : 0u);
}

void DB_QUARN_Record::NotifyDataChanged()
{
    GetObjCtl()->NotifyDataChanged(this);
}

void DB_QUARN_Record::NotifyDataAdded() { NotifyDataChanged(); }

void DB_QUARN_Record::UpdatePointers(DBM_AddressTable* table)
{
    data = forwarded(data, table);
    next = forwarded(next, table);
    prev = forwarded(prev, table);
    handles.UpdatePointers(table);
    geom.UpdatePointers(table);
}

void DB_QUARN_Record::GetUpdatedPointer(DbAddr* pointer) const
{
    // A moved record's first word no longer holds flags: 0x80001000 means the new address
    // 0x00001000.
    if (pointer && *pointer && (flags & kDbMark))
        *pointer = flags & ~kDbMark;
}
