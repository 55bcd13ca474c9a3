#pragma once
// The undo journal of a database: its record format, the ring of undo pages that holds the
// records, and the undo controller through which the database and its controllers reach it.
//
// Glossary:
//   record      DBU_Data: 16 header bytes (flags, object, data, controller). A variable record
//               (0x40) is followed by its payload, padded to whole 4-byte words so that every
//               record stays word aligned, and by a 16-byte trailer repeating the header words;
//               the data word keeps the unpadded length. Records never span pages.
//   ring        the undo pages (64 KB, sdb_pages.h) linked in a circle; records lie back to back
//               from byte 20 of a page, and each page remembers its last record.
//   checkpoint  a record with flag 0x20: a user checkpoint starts a step and may carry a name;
//               a temporary one (0x30) divides the open step. Its object word links the next
//               checkpoint of the chain, its controller word holds its number.
//   start       the oldest record kept: the first checkpoint once the journal has started.
//   cursor      the record the journal stands on (the last one applied); end: the last record
//               written. The records after the cursor up to the end are the redo tail.
// Object words: a record names an arena record by its DbAddr. A plain value outside the arena (an
// application word, a layer's colour) is named by bit 31 and an index into the journal's table of
// such addresses; the table lives until the journal's pages are deleted.
//
// Failure: only a new page can fail ("Out of memory", sdb_pages.h, which throws SYS_Exception).
// A journal that has not started (no first checkpoint) answers 0 to every recording operation.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_arena.h"
#include "geodra/sdb/sdb_pages.h"
#include "platform/kerlib/ker_geom.h"
#include "platform/kerlib/ker_list.h"
#include "platform/kerlib/ker_string.h"

class DBU_Ctl;
class DBC_UndoCtl;
class SFM_File;

struct GEODRA_API DBU_Data {
    uint32_t flags;
    uint32_t object;
    uint32_t data;
    uint32_t ctl;

    enum : uint32_t {
        kCreateObject = 0x1,
        kDeleteObject = 0x2,
        kModifyObject = 0x4,
        kModifyData = 0x8,
        kTemporary = 0x10,
        kCheckpoint = 0x20,
        kVariable = 0x40,
        kNoOperation = 0x80,
        kGeomCtl = 0x100,
        kModifyInterface = 0x200,
        kChained = 0x400,
        kSelectObject = 0x800,
        kScanInsert = 0x1000,
        kScanRemove = 0x2000,
        kKindMask = 0x3A0F,
    };

    // The controller that undoes and redoes the record; null for a plain value or a checkpoint.
    DBU_Ctl* GetCtl() const;
    void SetCtl(const DBU_Ctl* controller);
    uint32_t GetKind() const { return flags & kKindMask; }
    int IsCheckpoint() const { return (flags & kCheckpoint) != 0; }
    int IsUserCheckpoint() const { return (flags & (kCheckpoint | kTemporary)) == kCheckpoint; }
    // A plain-value record: a change kind without a controller.
    int IsPlainValue() const { return GetKind() != 0 && ctl == 0 && !IsCheckpoint(); }
    int32_t GetNumber() const { return static_cast<int32_t>(ctl); }
    // Bytes the record takes in its page: 16, or the padded payload + 32 for a variable record.
    int32_t GetSize() const { return (flags & kVariable) ? static_cast<int32_t>(PayloadRoom(data)) + 32 : 16; }
    static uint32_t PayloadRoom(uint32_t length) { return (length + 3u) & ~3u; }
    unsigned char* GetPayload() { return reinterpret_cast<unsigned char*>(this + 1); }
    DBU_Data* GetTrailer() { return reinterpret_cast<DBU_Data*>(GetPayload() + PayloadRoom(data)); }
    // The record's own object, resolved through the journal of its page (null when unknown).
    void* GetObject() const;

    // Dispatch by kind (sdb_undo.cpp); a checkpoint or a no-operation record does nothing.
    void Undo();
    void Redo();
    void EnableRecording();
    void EnableTempRecording();
    void RemoveUndoData();
    void MarkUndoData(int mark);
    void GetExtents(SYS_Box* box);
    void EnableRecordingAndRemoveUndoData();
    void EnableRecordingAndRemoveTempUndoData();
    void Dump(SFM_File* file);
};

static_assert(sizeof(DBU_Data) == 16);

struct GEODRA_API DBU_ChkInfo {
    int32_t number = 0;
    SYS_String name;
};

class GEODRA_API DBM_UndoPageList {
public:
    DBM_UndoPageList() = default;
    DBM_UndoPageList(const DBM_UndoPageList&) = delete;
    DBM_UndoPageList& operator=(const DBM_UndoPageList&) = delete;
    ~DBM_UndoPageList() { DeleteAllPages(); }

    // A ring of bytes / 65,536 + 1 empty pages owned by the undo controller; not started.
    void Initiate(int32_t bytes, const DBC_UndoCtl* owner);
    // One empty page, linked to itself and counted; the caller links it into the ring.
    DBM_UndoPage* CreatePage(const DBC_UndoCtl* owner, int32_t unused);
    void DeletePage(DBM_UndoPage* page);
    void DeleteAllPages();
    int32_t GetPageCount() const { return pageCount_; }
    int32_t GetAllocatedSize() const { return allocated_; }
    int IsStarted() const { return firstCheckpoint_ != nullptr; }

    // Opens a record with room for payload bytes (0: a fixed record): zeroed, the cursor and end.
    DBU_Data* CreateObject(int32_t payload);
    int ShiftLeft();
    int ShiftRight();

    int RecordCreateObject(void* object, DBU_Ctl* ctl);
    int RecordDeleteObject(void* object, uint32_t data, DBU_Ctl* ctl);
    int RecordModifyData(void* object, uint32_t data, DBU_Ctl* ctl);
    int RecordModifyObject(const void* source, int32_t length, DBU_Ctl* ctl);
    int RecordModifyTempData(void* object, uint32_t data, DBU_Ctl* ctl);
    int RecordModifyTempObject(const void* source, int32_t length, DBU_Ctl* ctl);
    int RecordSelection(void* object, DBU_Ctl* ctl);
    int RecordEvent(void* object, uint32_t data, DBU_Ctl* ctl, uint32_t kind);
    // Fill the record just opened (the cursor) without setting a kind.
    void RecordFix(const void* object, uint32_t data, DBU_Ctl* ctl);
    void RecordVar(const void* source, int32_t length, DBU_Ctl* ctl);
    // Plain values: a 32-bit word (length 0) or length bytes at an address, no controller.
    int RecordValue(void* object, int32_t length, uint32_t temporary);

    DBU_Data* BeginRecordingInterface();
    DBU_Data* EndRecordingInterface(void* object, uint32_t data, DBU_Ctl* ctl);
    void DestroyInterfaceRecords(DBU_Data* record);

    int32_t RecordCheckpoint(const SYS_String* name);
    int32_t RecordTempCheckpoint();
    int32_t SyncRecordCheckpoint();

    void Undo(int32_t number);
    void Redo(int32_t number);
    void SyncUndo(int32_t number);
    void SyncRedo(int32_t number);
    int SyncFindUndoCheckpoint(int32_t number) const;
    int SyncFindRedoCheckpoint(int32_t number) const;
    int IsUndoAvailable() const { return IsStarted() && cursor_ && cursor_ != start_; }
    int IsRedoAvailable() const { return IsStarted() && cursor_ != end_; }
    int32_t GetCheckpointNumber() const { return currentUser_ ? currentUser_->GetNumber() : 0; }
    int32_t GetUndoCheckpointArray(SCC_Array<DBU_ChkInfo>& list) const;
    int32_t GetRedoCheckpointArray(SCC_Array<DBU_ChkInfo>& list) const;

    void EnableRecording();
    void EnableTempRecording();
    void EnableRecordingAndRemoveUndoData(int32_t number);
    void EnableRecordingAndRemoveTempUndoData(int32_t number);
    void RemoveUndoData(int32_t number);
    void MarkUndoData(int mark);
    void OnBeforeDeleteDB();
    void Disable();
    void Dump(SFM_File* file);

    // Object words (see the file comment).
    uint32_t ObjectWord(const void* object);
    void* ObjectPointer(uint32_t word) const;

    DBU_Data* GetStart() const { return start_; }
    DBU_Data* GetCursor() const { return cursor_; }
    DBU_Data* GetEnd() const { return end_; }
    DBU_Data* GetFirstCheckpoint() const { return firstCheckpoint_; }
    DBU_Data* GetCurrentUserCheckpoint() const { return currentUser_; }
    DBU_Data* GetCurrentTempCheckpoint() const { return currentTemp_; }
    int32_t GetLastNumber() const { return lastNumber_; }

    // Walking (sdb_undopages.cpp): the record after or before one; the first record slot of a page.
    static DBM_UndoPage* PageOf(const DBU_Data* record);
    static DBU_Data* FirstSlot(DBM_UndoPage* page);
    static DBU_Data* Next(DBU_Data* record);
    static DBU_Data* Prev(DBU_Data* record);

private:
    using Handler = void (DBU_Data::*)();

    DBM_UndoPage* nextPageForWriting(DBM_UndoPage* page);
    DBU_Data* findDropTarget(const DBM_UndoPage* page) const;
    void dropUntil(DBU_Data* keep);
    void discardTail(Handler handler, int32_t stopNumber);
    void clearStaleLinks();
    void emptyPagesBetween(DBU_Data* from, DBU_Data* to);
    int recordFixed(const void* object, uint32_t data, DBU_Ctl* ctl, uint32_t kind);
    int recordCopy(const void* source, int32_t length, DBU_Ctl* ctl, uint32_t kind);
    void fillCheckpoint(DBU_Data* record, const SYS_String* name, int32_t number);
    DBU_Data* openCheckpoint(const SYS_String* name, bool sync, int32_t* number);
    DBU_Data* replaceCheckpoint(int32_t payload, bool sync, int32_t* number);
    DBU_Data* chainPredecessor(const DBU_Data* checkpoint) const;
    void arriveAt(DBU_Data* checkpoint);
    bool undoStep(DBU_Data* record, int32_t number);
    bool redoStep(DBU_Data* record, int32_t number);

    DBM_UndoPage* firstPage_ = nullptr;
    int32_t pageCount_ = 0;
    DBM_UndoPage* currentPage_ = nullptr;
    DBU_Data* start_ = nullptr;
    DBU_Data* cursor_ = nullptr;
    DBU_Data* end_ = nullptr;
    DBU_Data* firstCheckpoint_ = nullptr;
    DBU_Data* currentUser_ = nullptr;
    DBU_Data* currentTemp_ = nullptr;
    int32_t lastNumber_ = 0;
    int32_t allocated_ = 0;
    std::vector<void*> values_;
    std::unordered_map<void*, uint32_t> valueIds_;
};

// The database's interface to its journal: the journal plus an enable switch (bit 0 undo on,
// bit 1 temporary checkpoints on). The controllers' OnRecord... calls do not look at bit 0.
class GEODRA_API DBC_UndoCtl {
public:
    DBC_UndoCtl();
    DBC_UndoCtl(const DBC_UndoCtl&) = delete;
    DBC_UndoCtl& operator=(const DBC_UndoCtl&) = delete;
    virtual ~DBC_UndoCtl();

    virtual void SetFirstCheckpointStatus(int) {}

    // On: the journal gets its pages (2 MB) when it has none. Off: the journal is disabled.
    void EnableUndo(int on);
    void InitiateUndo(int32_t bytes);
    int IsUndoEnabled() const { return (flags_ & 0x1) != 0; }
    void EnableTempCheckpoint(int on) { flags_ = on ? flags_ | 0x2 : flags_ & ~0x2u; }
    int IsTempCheckpointEnabled() const { return (flags_ & 0x2) != 0; }
    int IsJournalStarted() const { return journal_.IsStarted(); }

    // Plain values: 0 with undo off; before the journal starts Record answers 0, RecordTemp 1.
    int Record(void* object, int32_t length);
    int RecordTemp(void* object, int32_t length);

    int32_t RecordCheckpoint(const SYS_String* name);
    int32_t RecordTempCheckpoint();
    int32_t SyncRecordCheckpoint();
    DBU_Data* BeginRecordingInterface();
    DBU_Data* EndRecordingInterface(void* object, uint32_t data, DBU_Ctl* ctl);
    void DestroyInterfaceRecords(DBU_Data* record);

    // The first four mark the default database modified before anything else.
    int OnRecordCreateObject(void* object, DBU_Ctl* ctl);
    int OnRecordDeleteObject(void* object, DbAddr data, DBU_Ctl* ctl);
    int OnRecordModifyData(void* object, DbAddr data, DBU_Ctl* ctl);
    int OnRecordModifyObject(void* source, int32_t length, DBU_Ctl* ctl);
    int OnRecordModifyTempData(void* object, DbAddr data, DBU_Ctl* ctl);
    int OnRecordModifyTempObject(void* source, int32_t length, DBU_Ctl* ctl);
    int OnRecordSelection(void* object, DBU_Ctl* ctl);
    int OnRecordEvent(void* object, uint32_t data, DBU_Ctl* ctl, uint32_t kind);

    void Undo(int32_t number) { journal_.Undo(number); }
    void Redo(int32_t number) { journal_.Redo(number); }
    void SyncUndo(int32_t number) { journal_.SyncUndo(number); }
    void SyncRedo(int32_t number) { journal_.SyncRedo(number); }
    int SyncFindUndoCheckpoint(int32_t number) const { return journal_.SyncFindUndoCheckpoint(number); }
    int SyncFindRedoCheckpoint(int32_t number) const { return journal_.SyncFindRedoCheckpoint(number); }
    int IsUndoAvailable() const { return journal_.IsUndoAvailable(); }
    int IsRedoAvailable() const { return journal_.IsRedoAvailable(); }
    int32_t GetCheckpointNumber() const { return journal_.GetCheckpointNumber(); }
    int32_t GetUndoCheckpointArray(SCC_Array<DBU_ChkInfo>& list) const { return journal_.GetUndoCheckpointArray(list); }
    int32_t GetRedoCheckpointArray(SCC_Array<DBU_ChkInfo>& list) const { return journal_.GetRedoCheckpointArray(list); }
    void MarkUndoData(int mark) { journal_.MarkUndoData(mark); }
    void OnBeforeDeleteDB() { journal_.OnBeforeDeleteDB(); }
    void DumpUndoList(SFM_File* file) { journal_.Dump(file); }
    int32_t GetUndoAllocatedSize() const { return journal_.GetAllocatedSize(); }

    DBM_UndoPageList& GetJournal() { return journal_; }
    const DBM_UndoPageList& GetJournal() const { return journal_; }
    uint32_t GetUndoOwnerId() const { return ownerId_; }

private:
    DBM_UndoPageList journal_;
    uint32_t flags_ = 0;
    uint32_t ownerId_ = 0; // the id that names this controller on undo pages
};
