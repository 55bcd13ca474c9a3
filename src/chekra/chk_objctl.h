#pragma once
// The object controllers of the analysis types: one per type in the analysis database.
//
// DBC_ObjCtlCore is the code all nine share; DBC_ObjCtl<H, R, D> binds a type's handle, record
// and data-block classes to it. A controller owns its record pages and data pages (64 KB pages
// of Geodra's arena, sdb_pages.h), keeps the object list (selected records in one run at its
// front, up to the selection bound), the free chains, the five counts, the pending
// notifications, and takes part in the database's undo journal and garbage collection.
//
// Undo state (DBU_Ctl flags): bit 0 undo enabled, bit 1 temporary checkpoints, bit 2 a checkpoint
// is set; "recording" means the default database's journal has started. Free chains are last in,
// first out, so an undone deletion gets its old slot back.
//
// The type's event (the listeners told of added, deleted and changed objects) belongs to the
// controller, that is to the database it serves, not to the process.
#include <cstdint>
#include <new>
#include <vector>

#include "chekra/chk_record.h"
#include "geodra/sdb/sdb_ctl.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_integrity.h"
#include "platform/kerlib/ker_notify.h"

class DBI_FixHndBase;

// The temporary-object flags every controller carries (its first word is not read).
struct DBC_TempFlags {
    uint32_t word = 0x7FFFFFFF;
    int32_t selChanged = 0;
};

class DBC_ObjCtlCore : public DBC_Ctl {
public:
    struct Shape {
        int32_t type;
        SYS_String title;
        uint32_t recordBytes;
        uint32_t dataBytes;
    };

    // Enters itself into the database's controller table at its type (the database most
    // recently made when none is given).
    DBC_ObjCtlCore(const Shape& shape, SDB_ScanType scan, SDB_DRCType drc, SDB_IOType io, DBS_Database* db = nullptr);
    DBC_ObjCtlCore(const DBC_ObjCtlCore&) = delete;
    DBC_ObjCtlCore& operator=(const DBC_ObjCtlCore&) = delete;
    ~DBC_ObjCtlCore() override;

    // Undo side.
    void EnableRecording(void* record) override;
    void EnableTempRecording(void* record) override;
    int GetUndoInfo(void* record, SYS_String* text) override;
    void MarkUndoData(DBU_Data* entry, int mark) override;
    void OnBeforeDeleteDB(DBU_Data* entry) override;
    void RedoCreateObject(DBU_Data* entry) override { bringBack(entry); }
    void RedoDeleteObject(DBU_Data* entry) override { takeOut(entry); }
    void RedoModifyData(DBU_Data* entry) override { swapData(entry); }
    void RedoModifyObject(DBU_Data* entry) override { swapImage(entry); }
    void RedoModifyInterface(DBU_Data* entry) override { moveInterface(entry); }
    void RedoSelectObject(DBU_Data* entry) override { swapSelection(entry); }
    void RemoveUndoData(DBU_Data* entry) override;
    void UndoCreateObject(DBU_Data* entry) override { takeOut(entry); }
    void UndoDeleteObject(DBU_Data* entry) override { bringBack(entry); }
    void UndoModifyData(DBU_Data* entry) override { swapData(entry); }
    void UndoModifyObject(DBU_Data* entry) override { swapImage(entry); }
    void UndoModifyInterface(DBU_Data* entry) override { moveInterface(entry); }
    void UndoSelectObject(DBU_Data* entry) override { swapSelection(entry); }

    // Storage and compaction.
    void AddToPageMap(DBT_PageMap& map) const override;
    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    void CollectGarbagePass3() override;
    int32_t GetAllocatedSize() override;
    int32_t GetUsedSize() override;
    void GetUpdatedPointer(void** pointer) const override;
    DBR_Group* GetUpdatedPointer(DBR_Group* group) const override;
    void UpdatePagePointers(DBM_AddressTable* table) override;
    void PrintFragmentation(SFM_File* file) override;
    void TestIntegrity(DBT_IntegrityTest& test) override;
    // The analysis types are never saved (IO type 0): both refuse and say so on standard error.
    int Write(CArchive& ar, int mark) override;
    int Read(CArchive& ar, uint16_t version) override;

    // Objects.
    void DeleteObject(void* record) override;
    void* OnCreateObject() override;
    void* OnCreateTempObject() override;
    void OnConvertFromTemp(void* record) override;
    void* OnGetFirstHeader() const override { return Db_ToPtr(first_); }
    void* OnGetLastHeader() const override { return Db_ToPtr(last_); }
    int GetContainer(SYS_String name, ODB_Container* container) const override;
    void GetContainer(const DBR_Group* group, ODB_Container* container) const override;
    void GetContainer(const DBD_GeomParent* link, ODB_Container* container) const override;
    int GetHandleByName(SYS_String name) override;
    DBR_VariantBase* GetVariantBase(void* record) const override { return static_cast<DBR_VariantBase*>(record); }
    DBS_Database* GetDB() override { return db_; }
    int32_t GetType() override { return shape_.type; }
    SYS_String GetTypeTitle() override { return shape_.title; }
    SDB_ScanType GetScanType() override { return scanType_; }
    SDB_DRCType GetDRCType() override { return drcType_; }
    SDB_IOType GetIOType() override { return ioType_; }
    int IsDRCOn() const override { return drcType_ == 1; }
    int32_t GetObjectCount() const override { return count_; }

    // Counts, selection, highlight, light.
    int32_t GetSelectedCount(int wholly) const override { return wholly ? wholly_ : selected_; }
    int32_t GetHighlightedCount() const override { return highlighted_; }
    int32_t GetLightedCount() const override { return lighted_; }
    virtual int32_t GetGluedCount() const { return glued_; }
    int IsSelChanged() const override { return temp_.selChanged; }
    void SetSelChanged(int on) override { temp_.selChanged = on; }
    void UnselectAll() override;
    void UnhighlightAll() override;
    void UnlightAll(int throughHandle) override;

    // Undo recording.
    void RecordGroupObject(DBR_Group* group) override;
    int RecordModifyData(void* record) override;
    int RecordModifyObject(void* record) override;
    int RecordModifyTempData(void* record) override;
    int RecordModifyTempObject(void* record) override;
    void RecordSelection() override;

    // Notification.
    void EnableNotification(int on) override { event_.Enable(on); }
    SCC_Notifier* GetEvent(int) override { return &event_; }
    void SetEvent(SCC_Notifier* notifier, int) override;
    void ReleaseEvent(int) override {}
    void Notify(int code) override;
    void Notify() override;
    void NotifyDataChanged(void* record) override { setPending(static_cast<DB_QUARN_Record*>(record), kChkPendingChanged); }
    void NotifyObjectAdded(void* record) override { setPending(static_cast<DB_QUARN_Record*>(record), kChkPendingAdded); }
    void NotifyObjectDeleted(void* record) override;
    void OnDBActivate(int on) override;

    DBC_TempFlags* GetTempFlags() { return &temp_; }
    int32_t GetPendingCount() const { return pending_; }
    DB_QUARN_Record* GetSelectionBound() const { return Db_To<DB_QUARN_Record>(bound_); }
    const Shape& GetShape() const { return shape_; }
    int32_t GetRecordPageCount() const { return hdrPages_.GetPageCount(); }
    int32_t GetDataPageCount() const { return dataPages_.GetPageCount(); }
    DbAddr GetFreeHeaderHead() const { return freeHdr_; }
    DbAddr GetFreeDataHead() const { return freeData_; }

    // A handle of the type on no record (heap; the caller owns it).
    virtual DBI_FixHndBase* NewHandle() const = 0;
    // The record class's own constructor, destructor and pointer relocation: the thermal types
    // keep relations beyond the record base.
    virtual DB_QUARN_Record* ConstructRecord(void* slot) const { return new (slot) DB_QUARN_Record(); }
    virtual void DestroyRecord(DB_QUARN_Record* record) const { record->~DB_QUARN_Record(); }
    virtual void UpdateRecordPointers(DB_QUARN_Record* record, DBM_AddressTable* table) const
    {
        record->UpdatePointers(table);
    }

private:
    friend class DBI_FixHndBase;

    DB_QUARN_Record* rec(DbAddr addr) const { return Db_To<DB_QUARN_Record>(addr); }
    void* takeSlot(DBM_ObjPageList& pages, DbAddr& head, uint32_t bytes, int32_t pageType);
    DB_QUARN_Record* createHeader(bool temporary);
    DBM_FixBase* createData();
    void freeData(DbAddr block);
    void append(DB_QUARN_Record* r);
    void insertFront(DB_QUARN_Record* r);
    void unlink(DB_QUARN_Record* r); // from the object list, the count unchanged
    void unlinkHeader(DB_QUARN_Record* r);
    void lowerCounts(DB_QUARN_Record* r);
    void setPending(DB_QUARN_Record* r, int32_t code);
    void fire(int code, void* record) { event_.Notify(code, record); }
    void clearFlags(DB_QUARN_Record* r, uint32_t bits);
    DBC_UndoCtl* journal() const;
    void markModified() const;
    bool tempCheckpoints() const;

    void takeOut(DBU_Data* entry);
    void bringBack(DBU_Data* entry);
    void swapData(DBU_Data* entry);
    void swapImage(DBU_Data* entry);
    void moveInterface(DBU_Data* entry);
    void swapSelection(DBU_Data* entry);

    Shape shape_;
    DBM_ObjPageList hdrPages_;
    DbAddr first_ = 0;
    DbAddr last_ = 0;
    int32_t count_ = 0;
    DbAddr freeHdr_ = 0;
    DbAddr bound_ = 0;
    int32_t selected_ = 0;
    int32_t wholly_ = 0;
    int32_t highlighted_ = 0;
    int32_t glued_ = 0;
    int32_t lighted_ = 0;
    std::vector<unsigned char> scratch_;
    SDB_ScanType scanType_;
    SDB_IOType ioType_;
    SDB_DRCType drcType_;
    int32_t pending_ = 0;
    DBC_TempFlags temp_;
    DBM_ObjPageList dataPages_;
    DbAddr freeData_ = 0;
    DBS_Database* db_ = nullptr;
    SCC_Notifier event_;
};

template <class H, class R, class D>
class DBC_ObjCtl : public DBC_ObjCtlCore {
public:
    static_assert(sizeof(R) >= sizeof(DB_QUARN_Record) && sizeof(D) >= sizeof(DB_QUARN_Data));

    DBC_ObjCtl(SDB_ScanType scan, SDB_DRCType drc, SDB_IOType io, DBS_Database* db = nullptr)
        : DBC_ObjCtlCore(Shape{R::GetType(), R::GetTypeTitle(), sizeof(R), sizeof(D)}, scan, drc, io, db)
    {
    }
    DBI_FixHndBase* NewHandle() const override { return new H; }
    DB_QUARN_Record* ConstructRecord(void* slot) const override { return new (slot) R(); }
    void DestroyRecord(DB_QUARN_Record* record) const override { static_cast<R*>(record)->~R(); }
    void UpdateRecordPointers(DB_QUARN_Record* record, DBM_AddressTable* table) const override
    {
        static_cast<R*>(record)->UpdatePointers(table);
    }
};
