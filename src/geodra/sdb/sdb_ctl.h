#pragma once
// The two interfaces every controller shares.
//
// DBU_Ctl is the undo side: 22 virtual operations that the journal calls with its records, and
// one flags word: bit 0 undo recording on for this controller, bit 1 temporary checkpoints on,
// bit 2 a first checkpoint has been set (deleted records keep their data for undo only then).
// DBC_Ctl is the full controller: the operations the database, the file writer, the integrity test
// and the application's views ask of every record kind. A "record" argument or result is an
// untyped pointer to a record of the controller's kind. Operations without a base body are pure.
//
// A controller takes an owner id when it is made (the first word of each of its pages names it)
// and gives it back when it is destroyed; a copy takes its own id and copies the flags only.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_arena.h"
#include "geodra/sdb/sdb_undo.h"
#include "platform/kerlib/ker_archive.h"
#include "platform/kerlib/ker_file.h"
#include "platform/kerlib/ker_geom.h"
#include "platform/kerlib/ker_notify.h"
#include "platform/kerlib/ker_string.h"

class DBS_Database;
class DBT_PageMap;
class DBT_IntegrityTest;
class DBM_AddressTable;
class ODB_Container;
class DBR_Group;
class DBR_VariantBase;
struct DBD_GeomParent;

enum SDB_DRCType : int32_t { SDB_DRC_NONE = 0 };
enum SDB_IOType : int32_t { SDB_IO_NONE = 0, SDB_IO_STREAM = 1 }; // 1: written to the database file
enum SDB_ScanType : int32_t { SDB_SCAN_NONE = 0 };

class GEODRA_API DBU_Ctl {
public:
    enum : uint32_t { kUndoOn = 0x1, kTempCheckpointOn = 0x2, kCheckpointSet = 0x4 };

    DBU_Ctl();
    DBU_Ctl(const DBU_Ctl& other);
    DBU_Ctl& operator=(const DBU_Ctl& other);
    virtual ~DBU_Ctl();

    virtual void EnableRecording(void*) {}
    virtual void EnableTempRecording(void*) {}
    virtual void GetExtents(DBU_Data*, SYS_Box*) {}
    virtual int GetUndoInfo(void*, SYS_String*) { return 0; }
    virtual int IsGeomCtl() { return 0; }
    virtual void MarkUndoData(DBU_Data*, int) {}
    virtual void OnBeforeDeleteDB(DBU_Data*) {}
    virtual void RedoCreateObject(DBU_Data*) {}
    virtual void RedoDeleteObject(DBU_Data*) {}
    virtual void RedoEvent(DBU_Data*, uint32_t) {}
    virtual void RedoModifyData(DBU_Data*) {}
    virtual void RedoModifyObject(DBU_Data*) {}
    virtual void RedoModifyInterface(DBU_Data*) {}
    virtual void RedoSelectObject(DBU_Data*) {}
    virtual void RemoveUndoData(DBU_Data*) {}
    virtual void UndoCreateObject(DBU_Data*) {}
    virtual void UndoDeleteObject(DBU_Data*) {}
    virtual void UndoEvent(DBU_Data*, uint32_t) {}
    virtual void UndoModifyData(DBU_Data*) {}
    virtual void UndoModifyObject(DBU_Data*) {}
    virtual void UndoModifyInterface(DBU_Data*) {}
    virtual void UndoSelectObject(DBU_Data*) {}

    void EnableUndo(int on) { setBit(kUndoOn, on); }
    int IsUndoEnabled() const { return (flags_ & kUndoOn) != 0; }
    void EnableTempCheckpoint(int on) { setBit(kTempCheckpointOn, on); }
    int IsTempCheckpointEnabled() const { return (flags_ & kTempCheckpointOn) != 0; }
    void SetCheckpointStatus(int on) { setBit(kCheckpointSet, on); }
    int IsCheckpointSet() const { return (flags_ & kCheckpointSet) != 0; }
    uint32_t GetCtlFlags() const { return flags_; }

    uint32_t GetOwnerId() const { return ownerId_; }
    // The controller that an owner id names; null for 0, a released id or an undo controller.
    static DBU_Ctl* FromOwnerId(uint32_t id);

private:
    void setBit(uint32_t bit, int on) { flags_ = on ? flags_ | bit : flags_ & ~bit; }

    uint32_t flags_ = 0;
    uint32_t ownerId_ = 0;
};

class GEODRA_API DBC_Ctl : public DBU_Ctl {
public:
    DBC_Ctl() = default;
    DBC_Ctl(const DBC_Ctl&) = default;
    DBC_Ctl& operator=(const DBC_Ctl&) = default;
    ~DBC_Ctl() override = default;

    virtual void AddToPageMap(DBT_PageMap&) const = 0;
    virtual void CollectGarbagePass1() = 0;
    virtual void CollectGarbagePass2() = 0;
    virtual void CollectGarbagePass3() = 0;
    virtual void DeleteObject(void*) {}
    virtual void EnableNotification(int) {}
    virtual int32_t GetAllocatedSize() = 0;
    virtual int GetContainer(SYS_String, ODB_Container*) const { return 0; }
    virtual void GetContainer(const DBR_Group*, ODB_Container*) const {}
    virtual void GetContainer(const DBD_GeomParent*, ODB_Container*) const {}
    virtual DBS_Database* GetDB() = 0;
    virtual SDB_DRCType GetDRCType() { return SDB_DRC_NONE; }
    virtual SCC_Notifier* GetEvent(int) { return nullptr; }
    virtual int GetHandleByName(SYS_String) { return 0; }
    virtual void ReleaseEvent(int) {}
    virtual int32_t GetHighlightedCount() const { return 0; }
    virtual SDB_IOType GetIOType() { return SDB_IO_NONE; }
    virtual int32_t GetLightedCount() const { return 0; }
    virtual int32_t GetObjectCount() const = 0;
    virtual SDB_ScanType GetScanType() { return SDB_SCAN_NONE; }
    virtual int32_t GetSelectedCount(int) const { return 0; }
    virtual int32_t GetType() { return 10000; }
    virtual SYS_String GetTypeTitle() { return SYS_String("Undefined"); }
    virtual void GetUpdatedPointer(void**) const {}
    virtual DBR_Group* GetUpdatedPointer(DBR_Group*) const { return nullptr; }
    virtual int32_t GetUsedSize() = 0;
    virtual DBR_VariantBase* GetVariantBase(void*) const { return nullptr; }
    virtual int IsDRCOn() const { return 0; }
    virtual void Notify(int) {}
    virtual void Notify() {}
    virtual void NotifyDataChanged(void*) {}
    virtual void NotifyObjectAdded(void*) {}
    virtual void OnConvertFromTemp(void*) {}
    virtual void NotifyObjectDeleted(void*) {}
    virtual void* OnCreateObject() { return nullptr; }
    virtual void* OnCreateTempObject() { return nullptr; }
    virtual void OnDBActivate(int) {}
    virtual void* OnGetFirstHeader() const { return nullptr; }
    virtual void* OnGetLastHeader() const { return nullptr; }
    virtual void PrintFragmentation(SFM_File*) {}
    virtual int Read(CArchive&, uint16_t) { return 0; }
    // The database file was refused after this controller read its section: drop what Read took.
    virtual void AbortRead() {}
    virtual void RecordGroupObject(DBR_Group*) {}
    virtual int RecordModifyData(void*) { return 0; }
    virtual int RecordModifyObject(void*) { return 0; }
    virtual int RecordModifyTempData(void*) { return 0; }
    virtual int RecordModifyTempObject(void*) { return 0; }
    virtual void RecordSelection() {}
    virtual void SetEvent(SCC_Notifier*, int) {}
    virtual void TestIntegrity(DBT_IntegrityTest&) = 0;
    virtual void UnselectAll() {}
    virtual void UpdatePagePointers(DBM_AddressTable*) {}
    virtual int Write(CArchive&, int) { return 0; }
    virtual void UnhighlightAll() {}
    virtual void UnlightAll(int) {}
    virtual int IsSelChanged() const { return 0; }
    virtual void SetSelChanged(int) {}

    // The controller of the page that holds an arena record (null when it is not a controller's).
    static DBC_Ctl* OfRecord(const void* record);
    // One line: type, title, object count, allocated and used kilobytes (sdb_ctlreport.cpp).
    void PrintStatistics(SFM_File* file);
};
