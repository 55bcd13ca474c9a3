/*
 * Replays, reverses and prints single journal records, and passes the database's recording calls
 * on to the journal. A record without a controller is exchanged directly with the memory it names;
 * the others go by kind to the controller whose id they carry. The undo controller owns the
 * journal and registers an id through which records on its pages find their way back to it. Its
 * enable switch guards the plain-value, checkpoint and interface calls, while the OnRecord calls
 * go straight to the journal.
 */
#include "geodra/sdb/sdb_undo.h"

#include <cstring>
#include <vector>

#include "geodra/sdb/sdb_ctl.h"
#include "geodra/sdb/sdb_database.h"
#include "platform/kerlib/ker_file.h"

namespace {

// Acts on SDB::default_db, whichever undo controller is recording; without a default database
// nothing is marked.
void markDefaultModified()
{
    if (SDB::default_db)
        SDB::default_db->SetDBModified(1);
}

// Swaps the 32-bit value at a plain-value record's object with the one the record keeps.
void swapPlainWord(DBU_Data& record)
{
    // After the swap the record holds the value just replaced, so the next call restores it: with
    // 7 in memory and 5 kept, undo leaves 5 in memory and 7 in the record, and redo turns both
    // back.
    auto* word = static_cast<uint32_t*>(record.GetObject());
    if (!word)
        return;
    uint32_t kept = record.data;
    record.data = *word;
    *word = kept;
}

// Swaps length bytes at a plain-value record's object with the record's payload.
void swapPlainBytes(DBU_Data& record)
{
    auto* bytes = static_cast<unsigned char*>(record.GetObject());
    if (!bytes)
        return;
    // The data word is the byte length here and stays as it is; just the payload changes, so the
    // record's size remains valid.
    std::vector<unsigned char> buffer(record.data);
    std::memcpy(buffer.data(), bytes, record.data);
    std::memcpy(bytes, record.GetPayload(), record.data);
    std::memcpy(record.GetPayload(), buffer.data(), record.data);
}

// Undo and redo of a plain value are the same swap.
void swapPlain(DBU_Data& record)
{
    // The kind mask leaves out the temporary bit, so a temporary word (0x18 masked to 0x8) is
    // swapped like a lasting one. Plain records of other kinds are left alone.
    if (record.GetKind() == DBU_Data::kModifyObject && (record.flags & DBU_Data::kVariable))
        swapPlainBytes(record);
    else if (record.GetKind() == DBU_Data::kModifyData)
        swapPlainWord(record);
}

void dumpCheckpoint(DBU_Data& record, SFM_File* file)
{
    // Tested before the variable flag, so a temporary checkpoint is printed without a name.
    if (record.flags & DBU_Data::kTemporary) {
        file->Printf("\nTemp");
        file->Printf("Checkpoint->%x\tNumber:%d\n", record.object, record.GetNumber());
    } else if (record.flags & DBU_Data::kVariable) {
        file->Printf("\nCheckpoint->%x\tNumber:%d\t%s\n", record.object, record.GetNumber(),
                     reinterpret_cast<const char*>(record.GetPayload()));
    } else {
        file->Printf("\nCheckpoint->%x\tNumber:%d\tName Not Set\n", record.object, record.GetNumber());
    }
}

const char* eventName(uint32_t kind)
{
    return kind == DBU_Data::kScanInsert ? "DBU_EVENT_SCAN_INSERT" : "DBU_EVENT_SCAN_REMOVE";
}

} // namespace

DBU_Ctl* DBU_Data::GetCtl() const
{
    // A checkpoint's controller word holds its number; looked up as an owner id, checkpoint 3
    // could be taken for a record of owner 3.
    return IsCheckpoint() ? nullptr : DBU_Ctl::FromOwnerId(ctl);
}

void DBU_Data::SetCtl(const DBU_Ctl* controller)
{
    // Id 0 turns a change record into a plain value, which Undo and Redo swap in memory instead of
    // calling a controller.
    ctl = controller ? controller->GetOwnerId() : 0;
}

void* DBU_Data::GetObject() const
{
    if (!(object & kDbMark))
        return Db_ToPtr(object);
    // A marked word is an index that means something only to the journal that issued it. That
    // journal is found through the page the record lies on, so this needs the record in place, not
    // a copy of it.
    DBC_UndoCtl* owner = DBM_UndoPageList::PageOf(this)->GetOwner();
    return owner ? owner->GetJournal().ObjectPointer(object) : nullptr;
}

void DBU_Data::Undo()
{
    uint32_t kind = GetKind();
    // Plain values come first because they have no controller and would end at the null test
    // below.
    if (IsPlainValue()) {
        swapPlain(*this);
        return;
    }
    DBU_Ctl* controller = GetCtl();
    if (!controller)
        return;
    switch (kind) {
    case kCreateObject: controller->UndoCreateObject(this); break;
    case kDeleteObject: controller->UndoDeleteObject(this); break;
    case kModifyObject: controller->UndoModifyObject(this); break;
    case kModifyData: controller->UndoModifyData(this); break;
    case kModifyInterface: controller->UndoModifyInterface(this); break;
    case kSelectObject: controller->UndoSelectObject(this); break;
    case kScanInsert:
    case kScanRemove: controller->UndoEvent(this, kind); break;
    default: break;
    }
}

void DBU_Data::Redo()
{
    uint32_t kind = GetKind();
    if (IsPlainValue()) {
        swapPlain(*this);
        return;
    }
    DBU_Ctl* controller = GetCtl();
    if (!controller)
        return;
    switch (kind) {
    case kCreateObject: controller->RedoCreateObject(this); break;
    case kDeleteObject: controller->RedoDeleteObject(this); break;
    case kModifyObject: controller->RedoModifyObject(this); break;
    case kModifyData: controller->RedoModifyData(this); break;
    case kModifyInterface: controller->RedoModifyInterface(this); break;
    case kSelectObject: controller->RedoSelectObject(this); break;
    case kScanInsert:
    case kScanRemove: controller->RedoEvent(this, kind); break;
    default: break;
    }
}

void DBU_Data::EnableRecording()
{
    // Tests the change bits themselves; creation, deletion, selection and scan records pass
    // through without effect.
    if (!(flags & (kModifyObject | kModifyData)) || IsCheckpoint())
        return;
    if (DBU_Ctl* controller = GetCtl())
        controller->EnableRecording(GetObject());
}

void DBU_Data::EnableTempRecording()
{
    if (!(flags & (kModifyObject | kModifyData)) || IsCheckpoint())
        return;
    if (DBU_Ctl* controller = GetCtl())
        controller->EnableTempRecording(GetObject());
}

void DBU_Data::RemoveUndoData()
{
    // 0x20B is create, delete, modify-data and modify-interface (0x1 + 0x2 + 0x8 + 0x200).
    // Modify-object records, whose data word is a length, are not included.
    if (!(flags & 0x20B) || IsCheckpoint())
        return;
    if (DBU_Ctl* controller = GetCtl())
        controller->RemoveUndoData(this);
}

void DBU_Data::MarkUndoData(int mark)
{
    if (!(flags & 0x20B) || IsCheckpoint())
        return;
    if (DBU_Ctl* controller = GetCtl())
        controller->MarkUndoData(this, mark);
}

void DBU_Data::GetExtents(SYS_Box* box)
{
    // The box is left untouched when the record has no geometry flag or no controller, so the
    // caller must give it a starting value.
    if (!(flags & kGeomCtl) || IsCheckpoint())
        return;
    if (DBU_Ctl* controller = GetCtl())
        controller->GetExtents(this, box);
}

void DBU_Data::EnableRecordingAndRemoveUndoData()
{
    EnableRecording();
    RemoveUndoData();
}

void DBU_Data::EnableRecordingAndRemoveTempUndoData()
{
    bool temporary = (flags & kTemporary) != 0;
    if (temporary)
        EnableTempRecording();
    else
        EnableRecording();
    if (temporary) {
        RemoveUndoData();
        // The variable flag must survive because GetSize depends on it: a 10-byte payload takes 12
        // + 32 = 44 bytes, but without the flag the record would count as 16 and a walk by size
        // would land inside the payload.
        flags = kNoOperation | (flags & kVariable);
    }
}

void DBU_Data::Dump(SFM_File* file)
{
    if (!file)
        return;
    if (flags & kNoOperation) {
        file->Printf("NOP\n");
        return;
    }
    if (IsCheckpoint()) {
        dumpCheckpoint(*this, file);
        return;
    }
    if (flags & kTemporary)
        file->Printf("Temp ");
    DBU_Ctl* controller = GetCtl();
    // Without a controller the data word is read as a plain value's: a byte length for a variable
    // record, the kept word for a fixed one.
    if (!controller) {
        if (flags & kVariable)
            file->Printf("\t\tModUsrVarDat->%8x\tsize: %8d\n", object, static_cast<int32_t>(data));
        else
            file->Printf("\t\tModUsrFixDat->%8x\tvalue:%8x\n", object, data);
        return;
    }
    SYS_String info;
    controller->GetUndoInfo(GetObject(), &info);
    const char* text = info.GetText();
    switch (GetKind()) {
    case kCreateObject: file->Printf("\t\tCreateObject->%8x\tdata->%8x\t%s\n", object, data, text); break;
    case kDeleteObject: file->Printf("\t\tDeleteObject->%8x\tdata->%8x\t%s\n", object, data, text); break;
    case kModifyObject: file->Printf("\t\tModifyObject->%8x\tsize: %8d\t%s\n", object, static_cast<int32_t>(data), text); break;
    case kModifyData: file->Printf("\t\tModifyData  ->%8x\tdata->%8x\t%s\n", object, data, text); break;
    case kModifyInterface: file->Printf("\t\tModifyInterface  ->%8x\tdata->%8x\t%s\n", object, data, text); break;
    case kSelectObject: file->Printf("\t\tSelectObject->%8x\tsize: %8d\t%s\n", object, static_cast<int32_t>(data), text); break;
    case kScanInsert:
    case kScanRemove: file->Printf("Event\t\t%s\t\t\t%s\n", eventName(GetKind()), text); break;
    default: file->Printf("UNKNOWN\n"); break;
    }
}

DBC_UndoCtl::DBC_UndoCtl() : ownerId_(Db_OwnerRegister(this, DbOwnerKind::UndoController)) {}

DBC_UndoCtl::~DBC_UndoCtl()
{
    // The pages go while the owner id they carry is still registered. The journal's own destructor
    // also deletes pages, but it runs after this body, when the id is already released.
    journal_.DeleteAllPages();
    Db_OwnerRelease(ownerId_);
}

void DBC_UndoCtl::EnableUndo(int on)
{
    if (!on) {
        flags_ &= ~0x1u;
        journal_.Disable();
        return;
    }
    flags_ |= 0x1u;
    // Switching on again keeps existing pages and their records; Initiate runs only for a journal
    // without pages.
    if (journal_.GetPageCount() == 0)
        InitiateUndo(0);
}

void DBC_UndoCtl::InitiateUndo(int32_t bytes)
{
    // Zero selects the default of 0x200000 bytes, which gives 2,097,152 / 65,536 + 1 = 33 pages.
    journal_.Initiate(bytes ? bytes : 0x200000, this);
}

int DBC_UndoCtl::Record(void* object, int32_t length)
{
    if (!IsUndoEnabled() || !journal_.IsStarted())
        return 0;
    return journal_.RecordValue(object, length, 0);
}

int DBC_UndoCtl::RecordTemp(void* object, int32_t length)
{
    if (!IsUndoEnabled())
        return 0;
    // Here 1 does not mean that a record was written, only that the missing start is not reported
    // as a failure.
    if (!journal_.IsStarted())
        return 1;
    return journal_.RecordValue(object, length, DBU_Data::kTemporary);
}

int32_t DBC_UndoCtl::RecordCheckpoint(const SYS_String* name)
{
    // The journal's start is not tested, since a first checkpoint is what starts it. The answer 0
    // means that no checkpoint was made.
    return IsUndoEnabled() ? journal_.RecordCheckpoint(name) : 0;
}

int32_t DBC_UndoCtl::RecordTempCheckpoint()
{
    return IsUndoEnabled() ? journal_.RecordTempCheckpoint() : 0;
}

int32_t DBC_UndoCtl::SyncRecordCheckpoint()
{
    if (!IsUndoEnabled())
        return 0;
    int32_t number = journal_.SyncRecordCheckpoint();
    // Called after each successful synchronised checkpoint, not just the first; the base class
    // hook does nothing.
    if (number)
        SetFirstCheckpointStatus(1);
    return number;
}

DBU_Data* DBC_UndoCtl::BeginRecordingInterface()
{
    // Callers must expect null from this and from EndRecordingInterface while undo is off.
    return IsUndoEnabled() ? journal_.BeginRecordingInterface() : nullptr;
}

DBU_Data* DBC_UndoCtl::EndRecordingInterface(void* object, uint32_t data, DBU_Ctl* ctl)
{
    return IsUndoEnabled() ? journal_.EndRecordingInterface(object, data, ctl) : nullptr;
}

void DBC_UndoCtl::DestroyInterfaceRecords(DBU_Data* record)
{
    if (IsUndoEnabled())
        journal_.DestroyInterfaceRecords(record);
}

int DBC_UndoCtl::OnRecordCreateObject(void* object, DBU_Ctl* ctl)
{
    // The mark stands even if the journal has not started and answers 0, because the object has
    // changed whether or not it can be undone.
    markDefaultModified();
    return journal_.RecordCreateObject(object, ctl);
}

int DBC_UndoCtl::OnRecordDeleteObject(void* object, DbAddr data, DBU_Ctl* ctl)
{
    markDefaultModified();
    return journal_.RecordDeleteObject(object, data, ctl);
}

int DBC_UndoCtl::OnRecordModifyData(void* object, DbAddr data, DBU_Ctl* ctl)
{
    markDefaultModified();
    return journal_.RecordModifyData(object, data, ctl);
}

int DBC_UndoCtl::OnRecordModifyObject(void* source, int32_t length, DBU_Ctl* ctl)
{
    markDefaultModified();
    return journal_.RecordModifyObject(source, length, ctl);
}

int DBC_UndoCtl::OnRecordModifyTempData(void* object, DbAddr data, DBU_Ctl* ctl)
{
    // Temporary changes, like selections and events below, are recorded without marking the
    // default database modified.
    return journal_.RecordModifyTempData(object, data, ctl);
}

int DBC_UndoCtl::OnRecordModifyTempObject(void* source, int32_t length, DBU_Ctl* ctl)
{
    return journal_.RecordModifyTempObject(source, length, ctl);
}

int DBC_UndoCtl::OnRecordSelection(void* object, DBU_Ctl* ctl)
{
    return journal_.RecordSelection(object, ctl);
}

int DBC_UndoCtl::OnRecordEvent(void* object, uint32_t data, DBU_Ctl* ctl, uint32_t kind)
{
    return journal_.RecordEvent(object, data, ctl, kind);
}
