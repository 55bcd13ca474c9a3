// The undo journal's ring of pages, its walk, and the opening and filling of records.
#include <cstring>

#include "geodra/sdb/sdb_ctl.h"
#include "geodra/sdb/sdb_undo.h"

namespace {

DbAddr addrOf(const void* p)
{
    return Db_ToAddr(p);
}

// Links a page into the ring right before `before` (at the tail when before is the first page).
void linkBefore(DBM_UndoPage* page, DBM_UndoPage* before)
{
    DBM_UndoPage* prev = Db_To<DBM_UndoPage>(before->prev);
    page->prev = addrOf(prev);
    page->next = addrOf(before);
    prev->next = addrOf(page);
    before->prev = addrOf(page);
}

} // namespace

DBM_UndoPage* DBM_UndoPageList::PageOf(const DBU_Data* record)
{
    return static_cast<DBM_UndoPage*>(DBM_Page::Of(record));
}

DBU_Data* DBM_UndoPageList::FirstSlot(DBM_UndoPage* page)
{
    return Db_To<DBU_Data>(page->first);
}

DBU_Data* DBM_UndoPageList::Next(DBU_Data* record)
{
    DBM_UndoPage* page = PageOf(record);
    if (addrOf(record) == page->end)
        return FirstSlot(Db_To<DBM_UndoPage>(page->next));
    return reinterpret_cast<DBU_Data*>(reinterpret_cast<unsigned char*>(record) + record->GetSize());
}

// The 16 bytes before a record are the previous record itself or its trailer; both carry 0x40
// exactly when the previous record is variable, and the trailer's data word is its length.
DBU_Data* DBM_UndoPageList::Prev(DBU_Data* record)
{
    DBM_UndoPage* page = PageOf(record);
    if (addrOf(record) == page->first)
        return Db_To<DBU_Data>(Db_To<DBM_UndoPage>(page->prev)->end);
    const DBU_Data* before = record - 1;
    int32_t size = (before->flags & DBU_Data::kVariable) ? static_cast<int32_t>(DBU_Data::PayloadRoom(before->data)) + 32 : 16;
    return reinterpret_cast<DBU_Data*>(reinterpret_cast<unsigned char*>(record) - size);
}

DBM_UndoPage* DBM_UndoPageList::CreatePage(const DBC_UndoCtl* owner, int32_t)
{
    auto* page = static_cast<DBM_UndoPage*>(DBM_AllocatePages(kDbPageSize));
    page->Init();
    page->SetOwner(owner);
    allocated_ += static_cast<int32_t>(kDbPageSize);
    return page;
}

void DBM_UndoPageList::Initiate(int32_t bytes, const DBC_UndoCtl* owner)
{
    int32_t count = bytes / static_cast<int32_t>(kDbPageSize) + 1;
    for (int32_t i = 0; i < count; ++i) {
        DBM_UndoPage* page = CreatePage(owner, 0);
        if (firstPage_)
            linkBefore(page, firstPage_);
        else
            firstPage_ = page;
        ++pageCount_;
    }
    currentPage_ = firstPage_;
    start_ = end_ = FirstSlot(firstPage_);
    cursor_ = nullptr;
}

void DBM_UndoPageList::DeletePage(DBM_UndoPage* page)
{
    if (!page)
        return;
    DbAddr self = addrOf(page);
    if (page->next == self) {
        firstPage_ = nullptr;
    } else {
        Db_To<DBM_UndoPage>(page->prev)->next = page->next;
        Db_To<DBM_UndoPage>(page->next)->prev = page->prev;
        if (firstPage_ == page)
            firstPage_ = Db_To<DBM_UndoPage>(page->next);
    }
    --pageCount_;
    page->Init();
    DBM_ReleasePages(page, kDbPageSize);
}

void DBM_UndoPageList::DeleteAllPages()
{
    while (firstPage_)
        DeletePage(firstPage_);
    pageCount_ = 0;
    currentPage_ = nullptr;
    start_ = cursor_ = end_ = nullptr;
    firstCheckpoint_ = currentUser_ = currentTemp_ = nullptr;
    lastNumber_ = 0;
    allocated_ = 0;
    values_.clear();
    valueIds_.clear();
}

uint32_t DBM_UndoPageList::ObjectWord(const void* object)
{
    if (!object || Db_IsArenaPointer(object))
        return addrOf(object);
    auto* key = const_cast<void*>(object);
    auto found = valueIds_.find(key);
    if (found != valueIds_.end())
        return found->second;
    uint32_t word = kDbMark | static_cast<uint32_t>(values_.size());
    values_.push_back(key);
    valueIds_.emplace(key, word);
    return word;
}

void* DBM_UndoPageList::ObjectPointer(uint32_t word) const
{
    if (!(word & kDbMark))
        return Db_ToPtr(word);
    uint32_t index = word & ~kDbMark;
    return index < values_.size() ? values_[index] : nullptr;
}

// Empties every page strictly after from's page up to and including to's page when that one is
// passed whole; from's page keeps its records up to from.
void DBM_UndoPageList::emptyPagesBetween(DBU_Data* from, DBU_Data* to)
{
    DBM_UndoPage* page = PageOf(from);
    DBM_UndoPage* last = PageOf(to);
    while (page != last) {
        page = Db_To<DBM_UndoPage>(page->next);
        page->end = page->first;
    }
}

// Discards the records after the cursor up to the end, each through the handler; checkpoints on
// the way lose their link. A checkpoint numbered stopNumber (not 0) ends the walk before it and
// turns the records handled so far into no-operation records instead of cutting the tail.
void DBM_UndoPageList::discardTail(Handler handler, int32_t stopNumber)
{
    if (!cursor_ || cursor_ == end_ || !IsStarted())
        return;
    DBU_Data* record = cursor_;
    std::vector<DBU_Data*> handled;
    do {
        record = Next(record);
        if (record->IsCheckpoint() && stopNumber && record->GetNumber() == stopNumber) {
            for (DBU_Data* done : handled)
                done->flags = DBU_Data::kNoOperation | (done->flags & DBU_Data::kVariable);
            return;
        }
        (record->*handler)();
        if (record->IsCheckpoint())
            record->object = 0;
        handled.push_back(record);
    } while (record != end_);
    emptyPagesBetween(cursor_, end_);
    end_ = cursor_;
    PageOf(cursor_)->end = addrOf(cursor_);
    currentPage_ = PageOf(cursor_);
    clearStaleLinks();
}

// A checkpoint at or after the current user checkpoint may still link into a discarded tail;
// such a link is cleared so that no walk along the chain leaves the journal.
void DBM_UndoPageList::clearStaleLinks()
{
    if (!currentUser_)
        return;
    std::vector<DBU_Data*> kept;
    for (DBU_Data* record = currentUser_;; record = Next(record)) {
        if (record->IsCheckpoint())
            kept.push_back(record);
        if (record == end_)
            break;
    }
    for (DBU_Data* checkpoint : kept) {
        bool inside = false;
        for (DBU_Data* other : kept)
            inside = inside || addrOf(other) == checkpoint->object;
        if (!inside)
            checkpoint->object = 0;
    }
}

// The first user checkpoint along the chain from the first checkpoint's successor that lies
// outside the given page; null when none.
DBU_Data* DBM_UndoPageList::findDropTarget(const DBM_UndoPage* page) const
{
    for (DBU_Data* checkpoint = Db_To<DBU_Data>(firstCheckpoint_->object); checkpoint;
         checkpoint = Db_To<DBU_Data>(checkpoint->object)) {
        if (checkpoint->IsUserCheckpoint() && PageOf(checkpoint) != page)
            return checkpoint;
        if (checkpoint == end_)
            break;
    }
    return nullptr;
}

// Drops the oldest steps: every record from the first checkpoint up to keep gives its data back.
void DBM_UndoPageList::dropUntil(DBU_Data* keep)
{
    for (DBU_Data* record = firstCheckpoint_; record != keep; record = Next(record))
        record->RemoveUndoData();
    DBM_UndoPage* page = PageOf(firstCheckpoint_);
    while (page != PageOf(keep)) {
        page->end = page->first;
        page = Db_To<DBM_UndoPage>(page->next);
    }
    firstCheckpoint_ = start_ = keep;
}

// The page to write into after the given one: the next page of the ring, made free by dropping
// the oldest steps when it holds the first checkpoint, or a new page when no step can go.
DBM_UndoPage* DBM_UndoPageList::nextPageForWriting(DBM_UndoPage* page)
{
    auto* next = Db_To<DBM_UndoPage>(page->next);
    if (!firstCheckpoint_ || PageOf(firstCheckpoint_) != next)
        return next;
    if (DBU_Data* keep = findDropTarget(next)) {
        dropUntil(keep);
        return next;
    }
    DBM_UndoPage* added = CreatePage(next->GetOwner(), 0);
    added->owner = next->owner;
    linkBefore(added, next);
    ++pageCount_;
    return added;
}

DBU_Data* DBM_UndoPageList::CreateObject(int32_t payload)
{
    if (!firstPage_)
        return nullptr;
    int32_t size = payload > 0 ? static_cast<int32_t>(DBU_Data::PayloadRoom(uint32_t(payload))) + 32 : 16;
    DBU_Data* place = start_;
    DBM_UndoPage* page = PageOf(start_);
    if (cursor_) {
        if (cursor_ != end_ && IsStarted())
            discardTail(&DBU_Data::EnableRecordingAndRemoveUndoData, 0);
        page = PageOf(cursor_);
        auto* after = reinterpret_cast<unsigned char*>(cursor_) + cursor_->GetSize();
        if (after + size >= reinterpret_cast<unsigned char*>(page) + kDbPageSize) {
            page = nextPageForWriting(page);
            after = reinterpret_cast<unsigned char*>(FirstSlot(page));
        }
        place = reinterpret_cast<DBU_Data*>(after);
    }
    std::memset(static_cast<void*>(place), 0, size_t(size));
    cursor_ = end_ = place;
    page->end = addrOf(place);
    currentPage_ = page;
    return place;
}

int DBM_UndoPageList::ShiftLeft()
{
    if (!cursor_ || cursor_ == start_)
        return 0;
    cursor_ = Prev(cursor_);
    currentPage_ = PageOf(cursor_);
    return 1;
}

int DBM_UndoPageList::ShiftRight()
{
    if (!cursor_ || cursor_ == end_)
        return 0;
    cursor_ = Next(cursor_);
    currentPage_ = PageOf(cursor_);
    return 1;
}

void DBM_UndoPageList::RecordFix(const void* object, uint32_t data, DBU_Ctl* ctl)
{
    cursor_->object = ObjectWord(object);
    cursor_->data = data;
    cursor_->SetCtl(ctl);
    if (ctl && ctl->IsGeomCtl())
        cursor_->flags |= DBU_Data::kGeomCtl;
}

// A variable record: payload copied from the source, the trailer repeating the header words.
void DBM_UndoPageList::RecordVar(const void* source, int32_t length, DBU_Ctl* ctl)
{
    cursor_->object = ObjectWord(source);
    cursor_->data = static_cast<uint32_t>(length);
    cursor_->SetCtl(ctl);
    cursor_->flags |= DBU_Data::kVariable;
    std::memcpy(cursor_->GetPayload(), source, size_t(length));
    *cursor_->GetTrailer() = *cursor_;
}

int DBM_UndoPageList::recordFixed(const void* object, uint32_t data, DBU_Ctl* ctl, uint32_t kind)
{
    if (!IsStarted())
        return 0;
    CreateObject(0);
    RecordFix(object, data, ctl);
    cursor_->flags |= kind;
    return 1;
}

int DBM_UndoPageList::recordCopy(const void* source, int32_t length, DBU_Ctl* ctl, uint32_t kind)
{
    if (!IsStarted())
        return 0;
    CreateObject(length);
    RecordVar(source, length, ctl);
    cursor_->flags |= kind;
    cursor_->flags &= ~DBU_Data::kGeomCtl;
    *cursor_->GetTrailer() = *cursor_;
    return 1;
}

int DBM_UndoPageList::RecordCreateObject(void* object, DBU_Ctl* ctl)
{
    return recordFixed(object, 0, ctl, DBU_Data::kCreateObject);
}

int DBM_UndoPageList::RecordDeleteObject(void* object, uint32_t data, DBU_Ctl* ctl)
{
    return recordFixed(object, data, ctl, DBU_Data::kDeleteObject);
}

int DBM_UndoPageList::RecordModifyData(void* object, uint32_t data, DBU_Ctl* ctl)
{
    return recordFixed(object, data, ctl, DBU_Data::kModifyData);
}

int DBM_UndoPageList::RecordModifyTempData(void* object, uint32_t data, DBU_Ctl* ctl)
{
    return recordFixed(object, data, ctl, DBU_Data::kModifyData | DBU_Data::kTemporary);
}

int DBM_UndoPageList::RecordModifyObject(const void* source, int32_t length, DBU_Ctl* ctl)
{
    return recordCopy(source, length, ctl, DBU_Data::kModifyObject);
}

int DBM_UndoPageList::RecordModifyTempObject(const void* source, int32_t length, DBU_Ctl* ctl)
{
    return recordCopy(source, length, ctl, DBU_Data::kModifyObject | DBU_Data::kTemporary);
}

int DBM_UndoPageList::RecordSelection(void* object, DBU_Ctl* ctl)
{
    return recordFixed(object, 0, ctl, DBU_Data::kSelectObject);
}

int DBM_UndoPageList::RecordEvent(void* object, uint32_t data, DBU_Ctl* ctl, uint32_t kind)
{
    return recordFixed(object, data, ctl, kind & (DBU_Data::kScanInsert | DBU_Data::kScanRemove));
}

int DBM_UndoPageList::RecordValue(void* object, int32_t length, uint32_t temporary)
{
    if (!IsStarted())
        return 0;
    if (length > 0)
        return recordCopy(object, length, nullptr, DBU_Data::kModifyObject | temporary);
    uint32_t value = 0;
    std::memcpy(&value, object, sizeof value);
    return recordFixed(object, value, nullptr, DBU_Data::kModifyData | temporary);
}

DBU_Data* DBM_UndoPageList::BeginRecordingInterface()
{
    return IsStarted() ? CreateObject(0) : nullptr;
}

// Fills the open record; without a controller the record is chained to the interface record that
// data names and takes that record's controller.
DBU_Data* DBM_UndoPageList::EndRecordingInterface(void* object, uint32_t data, DBU_Ctl* ctl)
{
    if (!IsStarted() || !cursor_)
        return nullptr;
    DBU_Ctl* controller = ctl;
    if (!controller) {
        auto* next = Db_To<DBU_Data>(data);
        controller = next ? next->GetCtl() : nullptr;
    }
    cursor_->object = ObjectWord(object);
    cursor_->data = data;
    cursor_->SetCtl(controller);
    cursor_->flags = DBU_Data::kModifyInterface;
    if (controller && controller->IsGeomCtl())
        cursor_->flags |= DBU_Data::kGeomCtl;
    if (!ctl)
        cursor_->flags |= DBU_Data::kChained;
    return cursor_;
}

void DBM_UndoPageList::DestroyInterfaceRecords(DBU_Data* record)
{
    while (record) {
        bool chained = (record->flags & DBU_Data::kChained) != 0;
        record->flags = DBU_Data::kNoOperation;
        record = chained ? Db_To<DBU_Data>(record->data) : nullptr;
    }
}
