/*
 * Carries records through creation, selection, recorded change, deletion, and replay by undo or
 * redo. A record and its data block are separate: recording a data change or a deletion hands the
 * old block to the journal entry, and replay moves blocks between entry and record. Changes are
 * marked in the record's flags and counted in pending_ until Notify() walks the list, while a
 * deletion is told at once. Selection walks stop at bound_, so removing a record must keep that
 * bound and the counts right. The journal and the modified mark are those of SDB::default_db,
 * which need not be db_.
 */
#include "chekra/chk_objctl.h"

#include <cstring>
#include <new>

#include "chekra/chk_handle.h"

namespace {

DBU_Data* entryAt(DbAddr addr)
{
    return Db_To<DBU_Data>(addr);
}

// The handle an interface chain names: its last entry (the first without the chain mark) holds
// the handle's extern id.
DBI_FixHndBase* chainHandle(DBU_Data* entry)
{
    // With entries A and B, A chained and B not, A's data is the address of B and B's data is the
    // id that gets looked up. A null entry, or a chain that runs into address 0, gives a null
    // handle, which callers must test for.
    while (entry && (entry->flags & DBU_Data::kChained))
        entry = entryAt(entry->data);
    return entry ? static_cast<DBI_FixHndBase*>(static_cast<DBR_IntNode*>(Db_ExternLookup(entry->data))) : nullptr;
}

} // namespace

DBC_ObjCtlCore::DBC_ObjCtlCore(const Shape& shape, SDB_ScanType scan, SDB_DRCType drc, SDB_IOType io,
                               DBS_Database* db)
    : shape_(shape), scratch_(shape.recordBytes), scanType_(scan), ioType_(io), drcType_(drc), db_(db)
{
    // With no database given and an empty database list, db_ stays null and the controller is
    // entered in no table.
    if (!db_ && SDB::GetDBList().GetLast())
        db_ = SDB::GetDBList().GetLast();
    if (db_)
        db_->SetCtl(shape_.type, this);
}

DBC_ObjCtlCore::~DBC_ObjCtlCore()
{
    if (SDB::default_db && selected_)
        SDB::default_db->SetRedrawBox(nullptr);
    // selected_ does not change inside this loop, so it merely decides whether the walk starts;
    // bound_ ends it. The highlight and light walks below count down instead and stop once their
    // count is 0, because those records may stand anywhere in the list.
    for (DB_QUARN_Record* r = rec(first_); r && selected_; r = r->GetNext()) {
        r->handles.Unregister(SDB_PickPoint::kKey);
        clearFlags(r, kChkSelectGroup);
        if (r == rec(bound_))
            break;
    }
    selected_ = wholly_ = 0;
    bound_ = 0;
    for (DB_QUARN_Record* r = rec(first_); r && highlighted_; r = r->GetNext())
        if (r->flags & kChkHighlightGroup)
            clearFlags(r, kChkHighlightGroup), --highlighted_;
    highlighted_ = 0;
    for (DB_QUARN_Record* r = rec(first_); r && lighted_; r = r->GetNext())
        if (r->flags & kGraLighted)
            clearFlags(r, kGraLighted), --lighted_;
    lighted_ = 0;
    // Data blocks can go before the records since the last walk needs only the handle lists, but
    // the record pages must stay until that walk is done.
    dataPages_.ReleaseAll();
    freeData_ = 0;
    // Handles that ask to be deleted with their record are; the others are told it went away.
    for (DB_QUARN_Record* r = rec(first_); r; r = r->GetNext())
        r->handles.OnDelete();
    first_ = last_ = 0;
    count_ = 0;
    freeHdr_ = 0;
    hdrPages_.ReleaseAll();
    // Another controller may have taken the table entry in the meantime; it is cleared only if it
    // still names this one.
    if (db_ && db_->GetCtl(shape_.type) == this)
        db_->SetCtl(shape_.type, nullptr);
}

// Null when there is no default database, so each caller tests the result before recording.
DBC_UndoCtl* DBC_ObjCtlCore::journal() const
{
    return SDB::default_db ? &SDB::default_db->GetUndoCtl() : nullptr;
}

void DBC_ObjCtlCore::markModified() const
{
    if (SDB::default_db)
        SDB::default_db->SetDBModified(1);
}

bool DBC_ObjCtlCore::tempCheckpoints() const
{
    return SDB::default_db && SDB::default_db->IsTempCheckpointEnabled();
}

// ---- the object list ----

void DBC_ObjCtlCore::append(DB_QUARN_Record* r)
{
    DbAddr self = Db_ToAddr(r);
    r->next = 0;
    r->prev = last_;
    if (last_)
        rec(last_)->next = self;
    else
        first_ = self;
    last_ = self;
}

void DBC_ObjCtlCore::insertFront(DB_QUARN_Record* r)
{
    DbAddr self = Db_ToAddr(r);
    r->prev = 0;
    r->next = first_;
    if (first_)
        rec(first_)->prev = self;
    else
        last_ = self;
    first_ = self;
}

// Both ends are checked before the neighbours are joined. For a single record first_ and last_
// both equal self, and its zero links turn both into 0. The record's own links are cleared last
// because the steps above read them.
void DBC_ObjCtlCore::unlink(DB_QUARN_Record* r)
{
    DbAddr self = Db_ToAddr(r);
    if (first_ == self)
        first_ = r->next;
    if (last_ == self)
        last_ = r->prev;
    if (r->prev)
        rec(r->prev)->next = r->next;
    if (r->next)
        rec(r->next)->prev = r->prev;
    r->next = r->prev = 0;
}

// The bound has to move before unlink(), which zeroes r->prev. In a list A, B, C with bound_ at B,
// removing B leaves the bound at A; with bound_ at A, removing A leaves 0, an empty selected run.
void DBC_ObjCtlCore::unlinkHeader(DB_QUARN_Record* r)
{
    if (bound_ == Db_ToAddr(r))
        bound_ = r->prev;
    unlink(r);
    --count_;
}

// Takes a record that is about to go out of the counts, leaving its flags as they are. When it has
// already moved bound_ back, the test in unlinkHeader() no longer matches, so the bound does not
// move twice.
void DBC_ObjCtlCore::lowerCounts(DB_QUARN_Record* r)
{
    uint32_t f = r->flags;
    if (f & kChkSelectGroup) {
        if (bound_ == Db_ToAddr(r))
            bound_ = r->prev;
        --selected_;
    }
    if (f & kGraSelected)
        --wholly_;
    if (f & kChkHighlightGroup)
        --highlighted_;
    if (f & kGraGlued)
        --glued_;
    if (f & kGraLighted)
        --lighted_;
}

// Clears the bits in the record and in its geometry together and leaves a pending change behind.
// The counts are not touched: the caller lowers or zeroes them.
void DBC_ObjCtlCore::clearFlags(DB_QUARN_Record* r, uint32_t bits)
{
    r->flags &= ~bits;
    r->geom.SetGraFlagGeom(bits, 0);
    r->GetObjCtl()->NotifyDataChanged(r);
}

// ---- objects ----

void* DBC_ObjCtlCore::OnCreateObject()
{
    DB_QUARN_Record* r = createHeader(false);
    r->data = Db_ToAddr(createData());
    // The creation is journalled first, and the record's image is recorded only if the journal
    // took that entry. With undo disabled the database is not marked modified here.
    if (IsUndoEnabled()) {
        markModified();
        if (DBC_UndoCtl* undo = journal(); undo && undo->OnRecordCreateObject(r, this))
            r->RecordModifyObject();
    }
    return r;
}

void* DBC_ObjCtlCore::OnCreateTempObject()
{
    DB_QUARN_Record* r = createHeader(true);
    r->data = Db_ToAddr(createData());
    return r;
}

// A temporary record stands outside the object list and count_, so it joins both here, at the end
// of the list and therefore behind the selected run.
void DBC_ObjCtlCore::OnConvertFromTemp(void* record)
{
    auto* r = static_cast<DB_QUARN_Record*>(record);
    r->flags &= ~kChkTemporary;
    append(r);
    ++count_;
}

// Listeners are told first, while the record and its data are still whole. If the deletion is
// recorded, the data block survives in kept and passes to the journal; otherwise it is freed at
// once.
void DBC_ObjCtlCore::DeleteObject(void* record)
{
    auto* r = static_cast<DB_QUARN_Record*>(record);
    NotifyObjectDeleted(r);
    if (r->flags & kChkNotifiedSelect)
        SetSelChanged(1);
    // Read before DestroyRecord() ends the record, as both the unlinking and the recording depend
    // on it.
    bool temporary = r->IsTemporary();
    bool recorded = IsUndoEnabled() && IsCheckpointSet() && !temporary;
    DbAddr kept = r->data;
    if (recorded) {
        r->RecordModifyObject();
        // The step to the next node comes after the callback, and the walk ends either at null or
        // on coming round to the head again.
        for (DBR_IntNode* node = r->handles.GetHead(); node;) {
            node->OnDeleteInterface();
            node = node->GetNextNode();
            if (node == r->handles.GetHead())
                break;
        }
    } else {
        freeData(kept);
        kept = 0;
    }
    r->data = 0;
    lowerCounts(r);
    if (!temporary)
        unlinkHeader(r);
    DestroyRecord(r);
    // The slot goes back to the free chain before the journal entry is written, so from here on r
    // serves as an address that bringBack() later compares with the slot it is given.
    DBM_GiveFixSlot(freeHdr_, r);
    if (recorded) {
        markModified();
        DBC_UndoCtl* undo = journal();
        // If there is no journal, or it refuses the entry, nobody else holds the data block and it
        // must be freed here.
        if (!undo || !undo->OnRecordDeleteObject(r, kept, this))
            freeData(kept);
    }
}

int DBC_ObjCtlCore::GetContainer(SYS_String name, ODB_Container* container) const
{
    // Records of these types have no name: only the empty name matches, and the first record.
    if (name.GetText()[0] != '\0' || !first_)
        return 0;
    DBI_FixHndBase* handle = NewHandle();
    handle->moveTo(rec(first_));
    *container = *handle;
    return 1;
}

void DBC_ObjCtlCore::GetContainer(const DBR_Group* group, ODB_Container* container) const
{
    DBI_FixHndBase* handle = NewHandle();
    // The cast takes the group to lie at the very start of the record. The geometry link in the
    // next overload lies kChkGeomOffset bytes in, so there the offset is subtracted first to reach
    // the record.
    handle->moveTo(reinterpret_cast<DB_QUARN_Record*>(const_cast<DBR_Group*>(group)));
    *container = *handle;
}

void DBC_ObjCtlCore::GetContainer(const DBD_GeomParent* link, ODB_Container* container) const
{
    auto* at = reinterpret_cast<const unsigned char*>(link) - kChkGeomOffset;
    DBI_FixHndBase* handle = NewHandle();
    handle->moveTo(reinterpret_cast<DB_QUARN_Record*>(const_cast<unsigned char*>(at)));
    *container = *handle;
}

// Returns the first record's arena address as the handle value, and 0 for a name that is not empty
// or for an empty list.
int DBC_ObjCtlCore::GetHandleByName(SYS_String name)
{
    return name.GetText()[0] == '\0' ? static_cast<int>(first_) : 0;
}

// ---- counts, selection ----

void DBC_ObjCtlCore::UnselectAll()
{
    if (SDB::default_db && selected_)
        SDB::default_db->SetRedrawBox(nullptr);
    if (selected_) {
        // Each record of the run drops the pick point registered under SDB_PickPoint::kKey along
        // with its selection flags. The bound's own record is handled before the loop breaks.
        for (DB_QUARN_Record* r = rec(first_); r; r = r->GetNext()) {
            r->handles.Unregister(SDB_PickPoint::kKey);
            clearFlags(r, kChkSelectGroup);
            if (r == rec(bound_))
                break;
        }
    }
    selected_ = wholly_ = 0;
    bound_ = 0;
}

void DBC_ObjCtlCore::UnhighlightAll()
{
    for (DB_QUARN_Record* r = rec(first_); r && highlighted_; r = r->GetNext())
        if (r->flags & kChkHighlightGroup) {
            clearFlags(r, kChkHighlightGroup);
            --highlighted_;
        }
    highlighted_ = 0;
}

void DBC_ObjCtlCore::UnlightAll(int throughHandle)
{
    // Going through a handle also redraws each record, whereas the direct way just clears the
    // flag. One handle is moved from record to record and deleted at the end; deleting null on the
    // direct way does nothing.
    DBI_FixHndBase* handle = throughHandle ? NewHandle() : nullptr;
    for (DB_QUARN_Record* r = rec(first_); r && lighted_; r = r->GetNext()) {
        if (!(r->flags & kGraLighted))
            continue;
        if (handle) {
            handle->moveTo(r);
            handle->ProcessGraFlag(kGraLighted, 0, -3);
            handle->ProcessRedraw(-3, nullptr);
        } else {
            clearFlags(r, kGraLighted);
            --lighted_;
        }
    }
    lighted_ = 0;
    delete handle;
}

// ---- undo recording ----

void DBC_ObjCtlCore::EnableRecording(void* record)
{
    auto* r = static_cast<DB_QUARN_Record*>(record);
    if (!r->IsFreeSlot())
        r->flags &= ~kChkRecordedMarks;
}

void DBC_ObjCtlCore::EnableTempRecording(void* record)
{
    auto* r = static_cast<DB_QUARN_Record*>(record);
    if (!r->IsFreeSlot())
        r->flags &= ~(kChkTempObjRecorded | kChkTempDataRecorded);
}

int DBC_ObjCtlCore::GetUndoInfo(void*, SYS_String* text)
{
    *text = shape_.title;
    return 1;
}

void DBC_ObjCtlCore::RecordGroupObject(DBR_Group* group)
{
    reinterpret_cast<DB_QUARN_Record*>(group)->RecordModifyObject();
}

// Returns 1 only when the journal took the image. The modified mark is set before the journal is
// looked up, but not while undo is disabled.
int DBC_ObjCtlCore::RecordModifyObject(void* record)
{
    if (!IsUndoEnabled())
        return 0;
    markModified();
    DBC_UndoCtl* undo = journal();
    return undo && undo->OnRecordModifyObject(record, int32_t(shape_.recordBytes), this) ? 1 : 0;
}

int DBC_ObjCtlCore::RecordModifyTempObject(void* record)
{
    DBC_UndoCtl* undo = journal();
    if (!IsUndoEnabled() || !undo)
        return 0;
    auto* r = static_cast<DB_QUARN_Record*>(record);
    // The handle list's word is moved as raw bytes, so no list code runs. It is zero just for the
    // length of the journal call and is put back whether or not the image was written.
    uint32_t handles;
    std::memcpy(&handles, &r->handles, 4);
    std::memset(static_cast<void*>(&r->handles), 0, 4); // the copy holds no handles
    int written = undo->OnRecordModifyTempObject(r, int32_t(shape_.recordBytes), this);
    std::memcpy(static_cast<void*>(&r->handles), &handles, 4);
    return written ? 1 : 0;
}

// The record goes on with a fresh copy while the old block, with the old values, goes to the
// journal. A data pointer taken before a successful call therefore no longer reaches the live data
// and must be fetched again from r->data. Without undo or a checkpoint no copy is made and the
// block is changed in place.
int DBC_ObjCtlCore::RecordModifyData(void* record)
{
    auto* r = static_cast<DB_QUARN_Record*>(record);
    if (!IsUndoEnabled() || !IsCheckpointSet()) {
        markModified();
        return 0;
    }
    DbAddr old = r->data;
    DBM_FixBase* copy = createData();
    std::memcpy(static_cast<void*>(copy), Db_ToPtr(old), shape_.dataBytes);
    markModified();
    r->data = Db_ToAddr(copy);
    DBC_UndoCtl* undo = journal();
    if (undo && undo->OnRecordModifyData(r, old, this))
        return 1;
    // The journal did not take the old block, and the record already uses the copy, so the old one
    // is released.
    freeData(old);
    return 0;
}

int DBC_ObjCtlCore::RecordModifyTempData(void* record)
{
    auto* r = static_cast<DB_QUARN_Record*>(record);
    if (!IsUndoEnabled())
        return 0;
    DbAddr old = r->data;
    DBM_FixBase* copy = createData();
    std::memcpy(static_cast<void*>(copy), Db_ToPtr(old), shape_.dataBytes);
    r->data = Db_ToAddr(copy);
    DBC_UndoCtl* undo = journal();
    if (undo && undo->OnRecordModifyTempData(r, old, this))
        return 1;
    freeData(old);
    return 0;
}

void DBC_ObjCtlCore::RecordSelection()
{
    DBC_UndoCtl* undo = journal();
    if (!IsUndoEnabled() || !undo)
        return;
    // Entries are written for records with kGraSelected alone; others in the run are passed over.
    // If either count is 0 the walk does not start.
    for (DB_QUARN_Record* r = rec(first_); r && selected_ && wholly_; r = r->GetNext()) {
        if (r->flags & kGraSelected)
            undo->OnRecordSelection(r, this);
        if (r == rec(bound_))
            break;
    }
}

// ---- replay ----

void DBC_ObjCtlCore::takeOut(DBU_Data* entry)
{
    auto* r = static_cast<DB_QUARN_Record*>(entry->GetObject());
    NotifyObjectDeleted(r);
    entry->data = r->data;
    r->data = 0;
    unlink(r);
    DBI_FixHndBase::ClearRecordBase(r);
    --count_;
    DBM_GiveFixSlot(freeHdr_, r);
}

void DBC_ObjCtlCore::bringBack(DBU_Data* entry)
{
    // Journal entries and handles name records by address, so the record must return to the slot
    // it had. That holds as long as slots are taken in the reverse order of their release.
    DB_QUARN_Record* r = createHeader(false);
    if (r != entry->GetObject())
        SSM_AssertFailed("Undo gives a record another slot", "chekra/chk_objctl", __LINE__, 2);
    r->data = entry->data;
    // Ownership is back with the record; a zero here keeps RemoveUndoData() from freeing a block
    // in use.
    entry->data = 0;
    NotifyObjectAdded(r);
}

// A plain exchange is its own inverse, which is why undo and redo can share it.
void DBC_ObjCtlCore::swapData(DBU_Data* entry)
{
    auto* r = static_cast<DB_QUARN_Record*>(entry->GetObject());
    DbAddr held = entry->data;
    entry->data = r->data;
    r->data = held;
    NotifyDataChanged(r);
}

void DBC_ObjCtlCore::swapImage(DBU_Data* entry)
{
    auto* r = static_cast<DB_QUARN_Record*>(entry->GetObject());
    unsigned char* image = entry->GetPayload();
    auto* live = reinterpret_cast<DB_QUARN_Record*>(scratch_.data());
    std::memcpy(scratch_.data(), static_cast<const void*>(r), shape_.recordBytes);
    std::memcpy(static_cast<void*>(r), image, shape_.recordBytes);
    // Links, handle list and data pointer describe where the record stands now, not its recorded
    // state. Taking them from the image could tie the list to neighbours that have since gone.
    r->next = live->next;
    r->prev = live->prev;
    std::memcpy(static_cast<void*>(&r->handles), &live->handles, 4);
    r->data = live->data;
    // The pending notification is the controller's bookkeeping, not the object's state: it stays,
    // and the glued and lighted counts follow the flags the image brings back.
    uint32_t kept = kChkUndoKeptFlags | kChkPendingMask;
    r->flags = (live->flags & kept) | (r->flags & ~kept);
    // Each count moves by the difference of two 0-or-1 values: a live record not glued and an
    // image that is glued give 1 - 0, so glued_ rises by one; equal flags leave it alone.
    glued_ += int32_t((r->flags & kGraGlued) != 0) - int32_t((live->flags & kGraGlued) != 0);
    lighted_ += int32_t((r->flags & kGraLighted) != 0) - int32_t((live->flags & kGraLighted) != 0);
    // The image now holds the state just replaced, ready for the opposite replay. Its stale links
    // do no harm, as they are overwritten from the live record next time.
    std::memcpy(image, scratch_.data(), shape_.recordBytes);
    NotifyDataChanged(r);
}

void DBC_ObjCtlCore::moveInterface(DBU_Data* entry)
{
    DBI_FixHndBase* handle = chainHandle(entry);
    if (!handle)
        return;
    auto* target = static_cast<DB_QUARN_Record*>(entry->GetObject());
    // The handle leaves its present record before joining the target, and the entry then remembers
    // the record left, so the next replay moves it back. A null target leaves the handle on no
    // record.
    DB_QUARN_Record* left = handle->record_;
    if (left && handle->IsRegistered())
        left->handles.Unregister(handle);
    handle->record_ = target;
    if (target)
        target->handles.Register(handle);
    DBC_UndoCtl* undo = journal();
    entry->object = undo ? undo->GetJournal().ObjectWord(left) : Db_ToAddr(left);
}

// The entry's data word holds the selection state to restore; replay swaps it with the live one,
// so undo gives back the state recorded and redo the state undo found.
void DBC_ObjCtlCore::swapSelection(DBU_Data* entry)
{
    auto* r = static_cast<DB_QUARN_Record*>(entry->GetObject());
    bool select = entry->data == 0; // a select entry is written with data 0: "selected"
    // Taken before the handle changes the flags. If the entry holds 1 and the record is selected,
    // replay unselects it and stores 0; the next replay reads 0 and selects it again.
    uint32_t now = (r->flags & kGraSelected) ? 0 : 1;
    DBI_FixHndBase* handle = NewHandle();
    handle->moveTo(r);
    handle->ProcessGraFlag(kGraSelect, select, handle->GetType());
    delete handle;
    entry->data = now;
}

void DBC_ObjCtlCore::RemoveUndoData(DBU_Data* entry)
{
    if (entry->flags & DBU_Data::kModifyInterface) {
        DBI_FixHndBase* handle = chainHandle(entry);
        if (handle) {
            DBU_Data* own = handle->interfaceUndo_;
            // Removing the head moves the handle on to the next entry, or to none. Further down,
            // the entry before takes over the removed one's data word. If the removed entry was
            // the last, that word is the extern id, so the entry before must also lose kChained or
            // the id would be followed as an address.
            if (own == entry) {
                handle->interfaceUndo_ = (entry->flags & DBU_Data::kChained) ? entryAt(entry->data) : nullptr;
            } else {
                for (DBU_Data* e = own; e && (e->flags & DBU_Data::kChained); e = entryAt(e->data))
                    if (entryAt(e->data) == entry) {
                        e->data = entry->data;
                        if (!(entry->flags & DBU_Data::kChained))
                            e->flags &= ~DBU_Data::kChained;
                        break;
                    }
            }
        }
        entry->flags = DBU_Data::kNoOperation;
        return;
    }
    // A creation entry holds a block only after it was undone, a deletion entry only until it is
    // undone. Testing data for zero tells these cases apart.
    if ((entry->flags & (DBU_Data::kDeleteObject | DBU_Data::kModifyData | DBU_Data::kCreateObject)) && entry->data) {
        freeData(entry->data);
        entry->data = 0;
    }
}

void DBC_ObjCtlCore::MarkUndoData(DBU_Data* entry, int mark)
{
    // Interface entries keep an address or an id in data, and selection entries a state, so only
    // entries that can own a data block get through.
    if ((entry->flags & DBU_Data::kModifyInterface) || !(entry->flags & (DBU_Data::kDeleteObject | DBU_Data::kModifyData | DBU_Data::kCreateObject)) || !entry->data)
        return;
    auto* block = Db_To<DBM_FixBase>(entry->data);
    if (mark)
        block->MarkAsFreeSlot();
    else
        block->UnMarkAsFreeSlot();
}

void DBC_ObjCtlCore::OnBeforeDeleteDB(DBU_Data* entry)
{
    if (!(entry->flags & DBU_Data::kModifyInterface))
        return;
    if (DBI_FixHndBase* handle = chainHandle(entry))
        handle->interfaceUndo_ = nullptr;
}

// ---- notification ----

void DBC_ObjCtlCore::setPending(DB_QUARN_Record* r, int32_t code)
{
    // The first pending code stays: a record added and then changed before the next walk is still
    // told as added by this path, and counts once. Temporary records are never marked.
    if (r->IsTemporary() || (r->flags & kChkPendingMask))
        return;
    r->flags |= uint32_t(code) << kChkPendingShift;
    ++pending_;
}

void DBC_ObjCtlCore::NotifyObjectDeleted(void* record)
{
    auto* r = static_cast<DB_QUARN_Record*>(record);
    // The pending mark is dropped with its count, or pending_ would keep waiting for a record no
    // longer on the list.
    if (r->flags & kChkPendingMask) {
        r->flags &= ~kChkPendingMask;
        --pending_;
    }
    fire(2, r);
}

void DBC_ObjCtlCore::Notify()
{
    if (!event_.IsEnabled())
        return; // the pending changes wait until notification is enabled again
    for (DB_QUARN_Record* r = rec(first_); r && pending_; r = r->GetNext()) {
        bool selected = (r->flags & kGraSelect) != 0;
        bool notified = (r->flags & kChkNotifiedSelect) != 0;
        if (selected != notified) {
            r->flags = selected ? r->flags | kChkNotifiedSelect : r->flags & ~kChkNotifiedSelect;
            SetSelChanged(1);
            // The selection change was counted once when it was made: it is settled here and
            // becomes the record's pending change (counted once more only if none was pending),
            // so that the count goes back to 0 and the walk can stop early.
            --pending_;
            if (!(r->flags & kChkPendingMask))
                ++pending_;
            r->flags = (r->flags & ~kChkPendingMask) | (uint32_t(kChkPendingChanged) << kChkPendingShift);
        }
        // The mark and count are settled before the listeners run, so a change made by a listener
        // can mark the record anew.
        if (uint32_t code = (r->flags & kChkPendingMask) >> kChkPendingShift) {
            r->flags &= ~kChkPendingMask;
            --pending_;
            fire(int(code), r);
        }
    }
}

void DBC_ObjCtlCore::Notify(int code)
{
    if (code == 5) {
        // Everything is told as changed: every record's pending change and unsaid selection
        // change is settled with it.
        for (DB_QUARN_Record* r = rec(first_); r; r = r->GetNext()) {
            r->flags &= ~kChkPendingMask;
            r->flags = (r->flags & kGraSelect) ? r->flags | kChkNotifiedSelect : r->flags & ~kChkNotifiedSelect;
        }
        pending_ = 0;
    }
    if (code >= 5 && code <= 7)
        fire(code, nullptr);
}

void DBC_ObjCtlCore::OnDBActivate(int on)
{
    // Fires directly instead of through Notify(5), so pending marks stay for the next walk.
    fire(on ? 5 : 6, nullptr);
    if (!on)
        ReleaseEvent(0);
}

void DBC_ObjCtlCore::SetEvent(SCC_Notifier* notifier, int)
{
    // Passing the controller's own event must do nothing, as DetachAll() would otherwise drop the
    // very listeners to be kept.
    if (!notifier || notifier == &event_)
        return;
    event_.DetachAll();
    // The listeners are moved, not copied: the loop ends when the given notifier is empty, so it
    // relies on Attach() taking each node off its old list.
    while (SCC_EventNode<int>* node = notifier->GetFirst())
        event_.Attach(node);
}
