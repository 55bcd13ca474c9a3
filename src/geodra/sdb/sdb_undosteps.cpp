// Checkpoints, undo and redo, the checkpoint lists and the whole-journal walks of the undo journal.
#include <cstring>

#include "geodra/sdb/sdb_ctl.h"
#include "geodra/sdb/sdb_undo.h"
#include "platform/kerlib/ker_file.h"

namespace {

DbAddr addrOf(const void* p)
{
    return Db_ToAddr(p);
}

DBU_Data* linkOf(const DBU_Data* checkpoint)
{
    return Db_To<DBU_Data>(checkpoint->object);
}

DBU_ChkInfo infoOf(DBU_Data* checkpoint)
{
    DBU_ChkInfo info;
    info.number = checkpoint->GetNumber();
    info.name = SYS_String(reinterpret_cast<const char*>(checkpoint->GetPayload()));
    return info;
}

bool isNamed(const DBU_Data* checkpoint)
{
    return checkpoint->IsUserCheckpoint() && (checkpoint->flags & DBU_Data::kVariable);
}

} // namespace

// The checkpoint whose chain link names the given one; null when none does.
DBU_Data* DBM_UndoPageList::chainPredecessor(const DBU_Data* checkpoint) const
{
    for (DBU_Data* c = firstCheckpoint_; c; c = linkOf(c)) {
        if (c->object == addrOf(checkpoint))
            return c;
        if (c == end_)
            break;
    }
    return nullptr;
}

void DBM_UndoPageList::fillCheckpoint(DBU_Data* record, const SYS_String* name, int32_t number)
{
    record->flags = DBU_Data::kCheckpoint;
    record->object = 0;
    record->ctl = static_cast<uint32_t>(number);
    if (name && !name->IsEmpty()) {
        uint32_t length = static_cast<uint32_t>(name->GetLength()) + 1;
        record->flags |= DBU_Data::kVariable;
        record->data = length;
        std::memcpy(record->GetPayload(), name->GetText(), length);
        *record->GetTrailer() = *record;
    }
    currentUser_ = currentTemp_ = end_ = cursor_ = record;
    PageOf(record)->end = addrOf(record);
}

// Nothing was recorded since the current user checkpoint: it and the redo tail go, and the new
// checkpoint takes its place (and its place in the chain).
DBU_Data* DBM_UndoPageList::replaceCheckpoint(int32_t payload, bool sync, int32_t* number)
{
    DBU_Data* replaced = cursor_;
    int32_t replacedNumber = replaced->GetNumber();
    DBU_Data* predecessor = chainPredecessor(replaced);
    bool wasFirst = replaced == firstCheckpoint_;
    // The replaced checkpoint leaves the journal: the current checkpoints are made again later.
    currentUser_ = currentTemp_ = nullptr;
    cursor_ = replaced == start_ ? nullptr : Prev(replaced);
    if (cursor_) {
        discardTail(&DBU_Data::EnableRecordingAndRemoveUndoData, 0);
    } else {
        for (DBU_Data* r = replaced;; r = Next(r)) {
            r->EnableRecordingAndRemoveUndoData();
            if (r == end_)
                break;
        }
        emptyPagesBetween(replaced, end_);
    }
    DBU_Data* record = CreateObject(payload);
    if (wasFirst)
        firstCheckpoint_ = start_ = record;
    if (predecessor)
        predecessor->object = addrOf(record);
    *number = sync ? replacedNumber : lastNumber_;
    return record;
}

// Opens a user checkpoint as RecordCheckpoint (sync: SyncRecordCheckpoint) does; number receives
// the number the new checkpoint carries.
DBU_Data* DBM_UndoPageList::openCheckpoint(const SYS_String* name, bool sync, int32_t* number)
{
    int32_t payload = name && !name->IsEmpty() ? name->GetLength() + 1 : 0;
    if (!IsStarted()) {
        DBU_Data* record = CreateObject(payload);
        if (!record)
            return nullptr;
        *number = ++lastNumber_;
        firstCheckpoint_ = start_ = record;
        return record;
    }
    if (cursor_ && cursor_ == currentUser_)
        return replaceCheckpoint(payload, sync, number);
    EnableRecordingAndRemoveTempUndoData(0);
    DBU_Data* previousUser = currentUser_;
    DBU_Data* record = CreateObject(payload);
    *number = ++lastNumber_;
    if (previousUser)
        previousUser->object = addrOf(record);
    return record;
}

int32_t DBM_UndoPageList::RecordCheckpoint(const SYS_String* name)
{
    int32_t number = 0;
    DBU_Data* record = openCheckpoint(name, false, &number);
    if (!record)
        return 0;
    fillCheckpoint(record, name, number);
    return number;
}

int32_t DBM_UndoPageList::SyncRecordCheckpoint()
{
    int32_t number = 0;
    DBU_Data* record = openCheckpoint(nullptr, true, &number);
    if (!record)
        return 0;
    fillCheckpoint(record, nullptr, number);
    return number;
}

int32_t DBM_UndoPageList::RecordTempCheckpoint()
{
    if (!IsStarted())
        return 0;
    if (currentTemp_ != cursor_)
        EnableTempRecording();
    DBU_Data* previous = currentTemp_;
    DBU_Data* record = CreateObject(0);
    if (previous)
        previous->object = addrOf(record);
    record->flags = DBU_Data::kCheckpoint | DBU_Data::kTemporary;
    record->ctl = static_cast<uint32_t>(++lastNumber_);
    currentTemp_ = record;
    return lastNumber_;
}

// A checkpoint reached by undo or redo becomes the current temporary checkpoint and, when it is a
// user checkpoint, the current user checkpoint.
void DBM_UndoPageList::arriveAt(DBU_Data* checkpoint)
{
    currentTemp_ = checkpoint;
    if (checkpoint->IsUserCheckpoint())
        currentUser_ = checkpoint;
}

// Undoes one record of Undo (number); true when the undo stops on it.
bool DBM_UndoPageList::undoStep(DBU_Data* record, int32_t number)
{
    if (record->IsCheckpoint()) {
        arriveAt(record);
        return number == 0 || record->GetNumber() == number;
    }
    if (!(number == 0 && record->IsPlainValue()))
        record->Undo();
    return false;
}

bool DBM_UndoPageList::redoStep(DBU_Data* record, int32_t number)
{
    if (record->IsCheckpoint()) {
        arriveAt(record);
        return number == 0 ? record->IsUserCheckpoint() != 0 : record->GetNumber() == number;
    }
    if (!(number == 0 && record->IsPlainValue()))
        record->Redo();
    return false;
}

void DBM_UndoPageList::Undo(int32_t number)
{
    if (!IsUndoAvailable())
        return;
    if (number == 0 && cursor_ == currentTemp_ && cursor_ != start_)
        cursor_ = Prev(cursor_);
    for (;;) {
        if (undoStep(cursor_, number) || cursor_ == start_)
            break;
        cursor_ = Prev(cursor_);
    }
    currentPage_ = PageOf(cursor_);
}

void DBM_UndoPageList::Redo(int32_t number)
{
    if (!IsRedoAvailable())
        return;
    if (number == 0 && cursor_ == currentTemp_ && cursor_ != end_)
        cursor_ = Next(cursor_);
    for (;;) {
        if (redoStep(cursor_, number) || cursor_ == end_)
            break;
        cursor_ = Next(cursor_);
    }
    currentPage_ = PageOf(cursor_);
}

void DBM_UndoPageList::SyncUndo(int32_t number)
{
    if (!IsStarted() || !cursor_)
        return;
    for (;;) {
        if (cursor_->IsCheckpoint()) {
            arriveAt(cursor_);
            if (cursor_->GetNumber() <= number)
                break;
        } else {
            cursor_->Undo();
        }
        if (cursor_ == start_)
            break;
        cursor_ = Prev(cursor_);
    }
    currentPage_ = PageOf(cursor_);
}

void DBM_UndoPageList::SyncRedo(int32_t number)
{
    if (!IsStarted() || !cursor_)
        return;
    for (;;) {
        if (cursor_->IsCheckpoint()) {
            arriveAt(cursor_);
            if (cursor_->GetNumber() >= number)
                break;
        } else {
            cursor_->Redo();
        }
        if (cursor_ == end_)
            break;
        cursor_ = Next(cursor_);
    }
    currentPage_ = PageOf(cursor_);
}

int DBM_UndoPageList::SyncFindUndoCheckpoint(int32_t number) const
{
    if (!IsStarted())
        return 0;
    for (DBU_Data* c = firstCheckpoint_; c; c = linkOf(c)) {
        if (c->GetNumber() == number)
            return 1;
        if (c == currentUser_ || c == end_)
            break;
    }
    return 0;
}

int DBM_UndoPageList::SyncFindRedoCheckpoint(int32_t number) const
{
    if (!IsStarted() || !currentUser_)
        return 0;
    for (DBU_Data* c = currentUser_; c; c = linkOf(c)) {
        if (c->GetNumber() == number)
            return 1;
        if (c == end_ || cursor_ == end_)
            break;
    }
    return 0;
}

int32_t DBM_UndoPageList::GetUndoCheckpointArray(SCC_Array<DBU_ChkInfo>& list) const
{
    list.RemoveAll();
    if (!IsStarted())
        return 0;
    std::vector<DBU_Data*> chain;
    for (DBU_Data* c = firstCheckpoint_; c; c = linkOf(c)) {
        bool last = c == currentUser_ || c == end_;
        if (isNamed(c) && !(c == currentUser_ && cursor_ == currentUser_))
            chain.push_back(c);
        if (last)
            break;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        list.Add(infoOf(*it));
    return list.GetSize();
}

int32_t DBM_UndoPageList::GetRedoCheckpointArray(SCC_Array<DBU_ChkInfo>& list) const
{
    list.RemoveAll();
    if (!IsStarted() || !currentUser_ || cursor_ == end_)
        return 0;
    for (DBU_Data* c = currentUser_; c; c = linkOf(c)) {
        if (c == end_)
            break;
        if (isNamed(c))
            list.Add(infoOf(c));
    }
    return list.GetSize();
}

void DBM_UndoPageList::EnableRecording()
{
    if (!IsStarted() || !currentUser_ || currentUser_ == end_)
        return;
    for (DBU_Data* r = Next(currentUser_);; r = Next(r)) {
        r->EnableRecording();
        if (r == end_)
            break;
    }
}

void DBM_UndoPageList::EnableTempRecording()
{
    if (!IsStarted() || !currentTemp_ || currentTemp_ == end_)
        return;
    for (DBU_Data* r = Next(currentTemp_);; r = Next(r)) {
        r->EnableTempRecording();
        if (r == end_)
            break;
    }
}

void DBM_UndoPageList::EnableRecordingAndRemoveUndoData(int32_t number)
{
    if (IsStarted())
        discardTail(&DBU_Data::EnableRecordingAndRemoveUndoData, number);
}

// Closes the open step: the redo tail goes, then every record from the current user checkpoint on
// clears its header's recorded bits, and the temporary records give their data back and become
// no-operation records.
void DBM_UndoPageList::EnableRecordingAndRemoveTempUndoData(int32_t number)
{
    if (!IsStarted())
        return;
    discardTail(&DBU_Data::EnableRecordingAndRemoveUndoData, number);
    if (!currentUser_)
        return;
    for (DBU_Data* r = currentUser_;; r = Next(r)) {
        if (r->IsCheckpoint() && number && r->GetNumber() == number)
            break;
        bool last = r == end_;
        if (r->IsCheckpoint()) {
            if (r->flags & DBU_Data::kTemporary)
                r->flags = DBU_Data::kNoOperation | (r->flags & DBU_Data::kVariable);
        } else if (!(r->flags & DBU_Data::kNoOperation)) {
            r->EnableRecordingAndRemoveTempUndoData();
        }
        if (last)
            break;
    }
    if (currentTemp_ && !currentTemp_->IsCheckpoint())
        currentTemp_ = currentUser_;
}

// Releases the data of the records from the cursor on (to the checkpoint numbered number, or the
// end) and cuts the journal back to the cursor.
void DBM_UndoPageList::RemoveUndoData(int32_t number)
{
    if (!IsStarted() || !cursor_)
        return;
    DBU_Data* from = cursor_;
    for (DBU_Data* r = cursor_;; r = Next(r)) {
        if (r->IsCheckpoint() && number && r->GetNumber() == number && r != from)
            break;
        r->RemoveUndoData();
        if (r == end_)
            break;
    }
    emptyPagesBetween(from, end_);
    cursor_ = end_ = from;
    PageOf(from)->end = addrOf(from);
    currentPage_ = PageOf(from);
}

void DBM_UndoPageList::MarkUndoData(int mark)
{
    if (!IsStarted())
        return;
    for (DBU_Data* r = start_;; r = Next(r)) {
        r->MarkUndoData(mark);
        if (r == end_)
            break;
    }
}

void DBM_UndoPageList::OnBeforeDeleteDB()
{
    if (!IsStarted())
        return;
    for (DBU_Data* r = firstCheckpoint_;; r = Next(r)) {
        if ((r->flags & (DBU_Data::kModifyInterface | DBU_Data::kChained)) == DBU_Data::kModifyInterface &&
            !r->IsCheckpoint())
            if (DBU_Ctl* controller = r->GetCtl())
                controller->OnBeforeDeleteDB(r);
        if (r == end_)
            break;
    }
}

void DBM_UndoPageList::Disable()
{
    if (!IsStarted())
        return;
    EnableRecording();
    for (DBU_Data* r = firstCheckpoint_;; r = Next(r)) {
        r->RemoveUndoData();
        if (r == end_)
            break;
    }
    DeleteAllPages();
}

void DBM_UndoPageList::Dump(SFM_File* file)
{
    if (!file || !IsStarted())
        return;
    file->Printf("Current object:          %08x\n", addrOf(cursor_));
    file->Printf("Current user checkpoint: %08x\n", addrOf(currentUser_));
    file->Printf("Current temp checkpoint: %08x\n", addrOf(currentTemp_));
    file->Printf("Last checkpoint # used : %d\n", lastNumber_);
    for (DBU_Data* r = firstCheckpoint_;; r = Next(r)) {
        r->Dump(file);
        if (r == end_)
            break;
    }
}
