/*
 * Implements the behaviour shared by the typed handles, each of which points at one database
 * record or none. Selection and highlight changes pass through setGraphic, which updates the
 * controller's counts and list order while the record still shows its old flags; SetRecordGraFlag
 * then writes the bits to record and geometry and tells the controller. Navigation and creation
 * get a record from the type's controller and step onto it through moveTo, which carries the
 * handle's list registration along. Edits to attributes or geometry that are to be undone record
 * the object first and change it afterwards. Most object operations use the record unchecked, so a
 * caller tests IsValid before them.
 */
#include "chekra/chk_handle.h"

#include "platform/kerlib/ker_assert.h"

namespace {

DBC_UndoCtl* defaultJournal()
{
    return SDB::default_db ? &SDB::default_db->GetUndoCtl() : nullptr;
}

bool undoSwitchOn()
{
    return SDB::default_db && SDB::default_db->IsDBUndoEnabled();
}

// A zero answer from SSM_AssertFailed throws; any other answer returns here, so callers still need
// their own way out after the call.
void checkedAssert(const char* message, int line)
{
    if (!SSM_AssertFailed(message, "SDB_Interface_Inline", line, 2, 0))
        SSM_Throw();
}

} // namespace

DBI_FixHndBase::~DBI_FixHndBase()
{
    Release();
}

void DBI_FixHndBase::moveTo(DB_QUARN_Record* record)
{
    // Registration has to be read and undone while record_ still names the old record, because the
    // node sits on that record's list. A move onto null ends unregistered, and a later move does
    // not bring the registration back.
    bool registered = record_ && IsRegistered();
    if (registered)
        record_->handles.Unregister(this);
    record_ = record;
    if (registered && record)
        record->handles.Register(this);
}

int DBI_FixHndBase::OnDelete()
{
    record_ = nullptr;
    return 0;
}

void DBI_FixHndBase::OnUpdatePointers()
{
    // While kDbMark is set, the rest of the flags word is read as the address of the record to
    // point at instead. Without the mark the pointer stays as it is.
    if (record_ && (record_->flags & kDbMark))
        record_ = Db_To<DB_QUARN_Record>(record_->flags & ~kDbMark);
}

uint32_t DBI_FixHndBase::ProcessGetGraFlag(int32_t layer)
{
    return layer == kDbrOwnType ? record_->flags & kChkGraFlags : 0;
}

// Adjusts none of the controller's counts, so setGraphic settles those before it comes here. The
// result is the geometry's answer.
int DBI_FixHndBase::SetRecordGraFlag(DB_QUARN_Record* record, uint32_t flags, int on)
{
    if (flags & ~kChkGraFlags) {
        if (!SSM_AssertFailed("Invalid parameter", "SDB_Data_Inline", 128, 2, 0))
            SSM_Throw();
        flags &= kChkGraFlags; // never write bits outside the graphic flags
    }
    record->flags = on ? record->flags | flags : record->flags & ~flags;
    int result = record->geom.SetGraFlagGeom(flags, on);
    record->GetObjCtl()->NotifyDataChanged(record);
    return result;
}

// Each count is changed only when the record's present bits differ from what is asked, so
// repeating a call counts nothing twice. That comparison needs the old flags, which is why the
// general write comes last.
int DBI_FixHndBase::setGraphic(uint32_t flags, int on, bool whole)
{
    DB_QUARN_Record* r = record_;
    DBC_ObjCtlCore* k = r->GetObjCtl();
    const uint32_t inBlock = kGraSelect | kGraPartSelected;
    if (flags & kChkSelectGroup) {
        if (whole)
            flags |= kGraSelected;
        if (on) {
            if (whole && !(r->flags & kGraSelected)) {
                r->flags |= kGraSelected;
                ++k->wholly_;
            }
            if (!(r->flags & inBlock)) {
                // pending_ tracks selections that differ from what was last told. A record told as
                // unselected adds 1 when selected, and takes it off again if its kGraSelect is
                // cleared before the next telling: 0, 1, 0.
                k->pending_ += (r->flags & kChkNotifiedSelect) ? -1 : 1;
                // Selected records form one run at the front of the list, and bound_ holds the
                // address of its last one. Selecting A, B, C in turn gives C, B, A with bound_ on
                // A, so only the first selection sets it.
                k->unlink(r);
                k->insertFront(r);
                if (!k->selected_)
                    k->bound_ = Db_ToAddr(r);
                ++k->selected_;
                if (k->GetDB())
                    k->GetDB()->SetRedrawBox(nullptr);
            }
        } else {
            if (r->flags & kGraSelected) {
                r->flags &= ~kGraSelected;
                --k->wholly_;
            }
            if (r->flags & inBlock) {
                int32_t selectedBit = (r->flags & kGraSelect) ? 1 : 0;
                k->pending_ += (r->flags & kChkNotifiedSelect) ? selectedBit : -selectedBit;
                // The run's end steps back before the unlinking, while prev still names the
                // neighbour in the run. With C, B, A selected, deselecting A leaves bound_ on B;
                // deselecting a lone record leaves 0.
                if (k->bound_ == Db_ToAddr(r))
                    k->bound_ = r->prev;
                k->unlink(r);
                k->append(r);
                --k->selected_;
                if (k->GetDB())
                    k->GetDB()->SetRedrawBox(nullptr);
            }
            r->handles.Unregister(SDB_PickPoint::kKey);
            r->flags &= ~kChkSelectGroup;
            int result = r->geom.SetGraFlagGeom(kChkSelectGroup, 0);
            k->NotifyDataChanged(r);
            return result;
        }
    }
    if (flags & kChkHighlightGroup) {
        if (on) {
            // Whole highlight replaces partial highlight. The inner call clears the partial bit
            // and lowers highlighted_, and the test below then raises it again: 5, 4, 5.
            if ((flags & kGraHighlighted) && (r->flags & kGraPartHighlighted))
                setGraphic(kGraPartHighlighted, 0, false);
            if (!(r->flags & kChkHighlightGroup))
                ++k->highlighted_;
        } else {
            if ((flags & kGraPartHighlighted) && (r->flags & kGraHighlighted))
                return 0; // a wholly highlighted object keeps its highlight
            if (r->flags & kChkHighlightGroup)
                --k->highlighted_;
        }
    }
    if ((flags & kGraGlued) && bool(r->flags & kGraGlued) != bool(on)) {
        // Gluing is an undoable change, so the object is recorded while its old bit still stands.
        r->RecordModifyObject();
        k->glued_ += on ? 1 : -1;
        k->NotifyDataChanged(r);
    }
    if ((flags & kGraViewNetColored) && bool(r->flags & kGraViewNetColored) != bool(on))
        k->NotifyDataChanged(r);
    if ((flags & kGraLighted) && bool(r->flags & kGraLighted) != bool(on))
        k->lighted_ += on ? 1 : -1;
    return SetRecordGraFlag(r, flags, on);
}

void DBI_FixHndBase::ProcessPickPoint(SYS_Point* point, int32_t)
{
    if (!point) {
        checkedAssert("Invalid parameter(s)", 543);
        return;
    }
    // A record keeps one pick point under this key: a later point overwrites the stored one, and
    // deselecting the record removes it.
    if (record_->handles.GetUserData(SDB_PickPoint::kKey))
        record_->handles.SetUserData(SDB_PickPoint::kKey, point);
    else
        record_->handles.Register(new SDB_PickPoint(*point));
}

void DBI_FixHndBase::ProcessRedraw(int32_t layer, SYS_Box* box)
{
    DBS_Database* db = GetDB();
    if (!db)
        return;
    if (box) {
        db->Redraw(*box);
        return;
    }
    // The box starts inside out, its low corner above its high one, so that the first extents
    // merged into it replace both corners.
    SYS_Box extents(1'066'800'000, 1'066'800'000, -1'066'800'000, -1'066'800'000);
    // The pointer argument selects the overload of DBR_IntNode, not the one below that takes a
    // reference.
    if (GetExtents(&extents, layer))
        db->Redraw(extents);
}

int DBI_FixHndBase::AttachFromRelation(DBD_GeomHdr** geometry)
{
    if (!geometry || !*geometry)
        return 0;
    SYS_GeomNode* owner = (*geometry)->node.GetNextRoot(SGN_OWNER);
    if (!owner || static_cast<DBM_ObjPage*>(DBM_Page::Of(owner))->GetType() != GetType())
        return 0;
    // The owner node is embedded in the record at kChkGeomOffset, so stepping back that far gives
    // the record's start. The page type checked above is what makes this cast valid.
    moveTo(reinterpret_cast<DB_QUARN_Record*>(reinterpret_cast<unsigned char*>(owner) - kChkGeomOffset));
    return 1;
}

DBC_ObjCtlCore* DBI_FixHndBase::TypeController()
{
    DBC_Ctl* ctl = SDB::default_db ? SDB::default_db->GetCtl(GetType()) : nullptr;
    return static_cast<DBC_ObjCtlCore*>(ctl);
}

void DBI_FixHndBase::Create()
{
    // Without a controller the handle ends on no record rather than staying on its former one.
    DBC_ObjCtlCore* ctl = TypeController();
    moveTo(ctl ? static_cast<DB_QUARN_Record*>(ctl->OnCreateObject()) : nullptr);
}

void DBI_FixHndBase::CreateTemp()
{
    DBC_ObjCtlCore* ctl = TypeController();
    moveTo(ctl ? static_cast<DB_QUARN_Record*>(ctl->OnCreateTempObject()) : nullptr);
}

void DBI_FixHndBase::ConvertFromTemp()
{
    GetController()->OnConvertFromTemp(record_);
}

void DBI_FixHndBase::Delete()
{
    // Deselecting first takes the record out of the controller's selection counts and run. It also
    // moves the record to the list's end, so the previous record is read only afterwards.
    if (ProcessGetGraFlag(kDbrOwnType) & kGraSelected)
        ProcessGraFlag(kGraSelect, 0, GetType());
    DB_QUARN_Record* before = record_->GetPrev();
    record_->Delete();
    // With an unselected B deleted from A, B, C, the handle stands on A and GetNext goes on to C.
    // Deleting the first record leaves none, from which GetNext starts at the new first.
    moveTo(before);
}

int DBI_FixHndBase::GetFirst()
{
    DBC_ObjCtlCore* ctl = TypeController();
    moveTo(ctl ? static_cast<DB_QUARN_Record*>(ctl->OnGetFirstHeader()) : nullptr);
    return IsValid();
}

int DBI_FixHndBase::GetNext()
{
    // A handle on no record starts at the first, so a fresh handle can be walked with GetNext
    // alone. After the end has been reached, another call starts over.
    if (!record_)
        return GetFirst();
    moveTo(record_->GetNext());
    return IsValid();
}

int DBI_FixHndBase::GetLast()
{
    DBC_ObjCtlCore* ctl = TypeController();
    moveTo(ctl ? static_cast<DB_QUARN_Record*>(ctl->OnGetLastHeader()) : nullptr);
    return IsValid();
}

int DBI_FixHndBase::GetPrev()
{
    moveTo(record_->GetPrev());
    return IsValid();
}

int32_t DBI_FixHndBase::GetObjectCount()
{
    DBC_ObjCtlCore* ctl = TypeController();
    return ctl ? ctl->GetObjectCount() : 0;
}

uint32_t DBI_FixHndBase::dataWord() const
{
    DBM_FixBase* data = record_->GetData();
    // An object without a data block reads as having no attributes set.
    return data ? data->flags : 0;
}

uint32_t DBI_FixHndBase::GetAttributes() const
{
    return dataWord() & ~kDbMark;
}

void DBI_FixHndBase::SetAttributes(uint32_t value)
{
    if (record_->GetData())
        writeAttributes(value);
}

// The attribute operations write bits 0-30 only: bit 31 is the slot's, whatever it holds.
void DBI_FixHndBase::writeAttributes(uint32_t bits)
{
    DBM_FixBase* data = record_->GetData();
    data->flags = (data->flags & kDbMark) | (bits & ~kDbMark);
}

void DBI_FixHndBase::SetAttribute(uint32_t mask, int on)
{
    record_->RecordModifyData();
    uint32_t word = dataWord();
    writeAttributes(on ? word | mask : word & ~mask);
}

void DBI_FixHndBase::SetAttributeField(const ODB_AttrField& field, uint32_t value)
{
    record_->RecordModifyData();
    // The value is not cut to the field, so it must fit: with mask 0xF0 and shift 4, value 5
    // becomes 0x50.
    writeAttributes((dataWord() & ~field.mask) | (value << field.shift));
}

int32_t DBI_FixHndBase::GetSignedAttributeField(const ODB_SignedAttrField& field) const
{
    // Shifting left by up puts the field's sign at bit 31, and the signed shift back spreads it.
    // With mask 0xF0, shift 4 and up 24, the word 0xE0 becomes 0xE0000000, then -2 after the shift
    // by 28.
    return static_cast<int32_t>((dataWord() & field.mask) << field.up) >> (field.shift + field.up);
}

void DBI_FixHndBase::SetSignedAttributeField(const ODB_SignedAttrField& field, int32_t value)
{
    record_->RecordModifyData();
    // The mask removes the sign bits above the field: -2 shifted by 4 is 0xFFFFFFE0, of which 0xE0
    // is stored.
    writeAttributes((dataWord() & ~field.mask) | ((static_cast<uint32_t>(value) << field.shift) & field.mask));
}

// Not virtual: the copper and mask handles hide it with their own SetGeometry, so a call through
// the base class comes here.
void DBI_FixHndBase::SetGeometry(DBD_GeomHdr& geometry, int32_t layer)
{
    record_->RecordModifyObject();
    record_->geom.SetGeometry(geometry, layer, 0);
}

void DBI_FixHndBase::SetLayerNumber(int32_t layer)
{
    record_->RecordModifyObject();
    record_->geom.SetLayerNumber(layer);
}

void DBI_FixHndBase::SetString(const SYS_String&, int32_t)
{
    record_->RecordModifyObject(); // nameless: the change is recorded and told, nothing is stored
    GetController()->NotifyDataChanged(record_);
}

void DBI_FixHndBase::CopyGeometry(DBD_GeomHdr& geometry, const int32_t& layer, const SYS_Transform* transform)
{
    record_->RecordModifyObject();
    record_->geom.CopyGeometry(geometry, layer, transform, 0);
}

int DBI_FixHndBase::GetExtents(SYS_Box& box, int32_t)
{
    box = SYS_Box(kSysNoCoord, kSysNoCoord, -kSysNoCoord, -kSysNoCoord);
    ODB_GeomGroupIter it;
    record_->geom.GetGeomGroupIter(&it);
    it.GetExtents(&box, 1);
    return 1;
}

void DBI_FixHndBase::Move(const SYS_Point& offset)
{
    ODB_GeomGroupIter it;
    record_->geom.GetGeomGroupIter(&it);
    it.Move(offset);
}

bool DBI_FixHndBase::partlySelected()
{
    return (ProcessGetGraFlag(kDbrOwnType) & kGraPartSelected) != 0;
}

int DBI_FixHndBase::GetNextSelectedCrn(ODB_GeomIter* it)
{
    return partlySelected() ? record_->geom.GetNextSelectedCrn(it) : 0;
}

int DBI_FixHndBase::GetNextSelectedSeg(ODB_GeomIter* it)
{
    return partlySelected() ? record_->geom.GetNextSelectedSeg(it) : 0;
}

int DBI_FixHndBase::GetNextSelectedCrn(ODB_GeomGroupIter* it)
{
    return partlySelected() ? record_->geom.GetNextSelectedCrn(it) : 0;
}

int DBI_FixHndBase::GetNextSelectedSeg(ODB_GeomGroupIter* it)
{
    return partlySelected() ? record_->geom.GetNextSelectedSeg(it) : 0;
}

SCC_Notifier* DBI_FixHndBase::GetEvent(DBS_Database* db)
{
    if (!db)
        db = SDB::default_db;
    DBC_Ctl* ctl = db ? db->GetCtl(GetType()) : nullptr;
    return ctl ? ctl->GetEvent(int(Db_ToAddr(record_))) : nullptr;
}

void DBI_FixHndBase::PutTestRecord(SYS_String message, SFM_File* file, SYS_Box& box, int kind)
{
    if (SDB::default_db)
        SDB::default_db->PutTestRecord(message, file, box, kind);
}

void DBI_FixHndBase::ClearRecordBase(DB_QUARN_Record* record)
{
    record->handles.OnDelete();
    record->next = record->prev = 0;
}

void DBI_FixHndBase::recordInterfaceEntry(DBC_UndoCtl* undo)
{
    bool recording = undo && undo->IsUndoEnabled() && undo->IsJournalStarted();
    if (recording)
        undo->BeginRecordingInterface();
    if (!recording) {
        // Forgetting the entry makes the next recorded one start a new chain instead of linking to
        // an old one.
        interfaceUndo_ = nullptr;
    } else if (interfaceUndo_) {
        // A later entry refers to the previous one by address and passes no controller; the first
        // entry below passes the handle's extern id and the controller.
        interfaceUndo_ = undo->EndRecordingInterface(record_, Db_ToAddr(interfaceUndo_), nullptr);
    } else {
        interfaceUndo_ = undo->EndRecordingInterface(record_, GetExternId(), record_->GetObjCtl());
    }
}

void DBI_FixHndBase::RecordInterface(int notify)
{
    recordInterfaceEntry(defaultJournal());
    record_->handles.Register(this); // (again) at the tail
    if (!notify)
        return;
    for (DBR_IntNode* node = GetNextNode(); node && node != this;) {
        // The next node is fetched before the call, so a node may leave the list while it is being
        // told.
        DBR_IntNode* next = node->GetNextNode();
        node->OnRecordHeader();
        node = next;
    }
}

void DBI_FixHndBase::OnRecordHeader()
{
    recordInterfaceEntry(defaultJournal());
}

void DBI_FixHndBase::OnDeleteInterface()
{
    if (interfaceUndo_)
        recordInterfaceEntry(defaultJournal());
}

// Leaves record_ in place, so the handle can still be used unregistered. A second call finds no
// undo entry left and destroys nothing.
void DBI_FixHndBase::Release()
{
    if (record_ && IsRegistered())
        record_->handles.Unregister(this);
    // undoSwitchOn also proves that a default database exists, so defaultJournal cannot be null
    // here.
    if (interfaceUndo_ && undoSwitchOn())
        defaultJournal()->DestroyInterfaceRecords(interfaceUndo_);
    interfaceUndo_ = nullptr;
}

int DBI_FixHndBase::GetPickPoint(SYS_Point* out)
{
    if (!out) {
        checkedAssert("Invalid parameter(s)", 529);
        return 0;
    }
    auto* point = static_cast<SYS_Point*>(record_->handles.GetUserData(SDB_PickPoint::kKey));
    if (!point)
        return 0;
    *out = *point;
    return 1;
}

int DBI_FixHndBase::FindByName(const char* text)
{
    // Unlike moveTo, a search does not carry registration over: the handle ends unregistered
    // whether or not a record is found.
    if (record_ && IsRegistered())
        record_->handles.Unregister(this);
    DBC_ObjCtlCore* ctl = TypeController();
    // The analysis types are nameless: only the empty text matches, and it matches the first.
    record_ = (ctl && text && !text[0]) ? static_cast<DB_QUARN_Record*>(ctl->OnGetFirstHeader()) : nullptr;
    return IsValid();
}

int DBI_FixHndBase::CompareByName(const void*, const void*)
{
    // Nameless objects all compare equal, so this comparison gives a sort no order of its own.
    return 0;
}
