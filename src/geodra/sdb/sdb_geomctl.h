#pragma once
// Geometry controllers: the headers (24 bytes) and point data of one layer, or of the database's
// temporary-geometry store.
//
// Recording: every change goes to the undo journal of the default database (SDB::default_db), not
// of the controller's own database, and only while this controller's undo bit is set. A header
// decides itself whether it is recorded in the current step (its bits 0-3, sdb_records.h); the
// controller only clears those bits when the journal starts a new step. Temporary headers (0x10)
// are never recorded. Deleted headers keep their data block for undo only while the undo bit and
// the first-checkpoint bit are both set.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_flexctl.h"
#include "geodra/sdb/sdb_records.h"

class DBL_Layer;

class GEODRA_API DBC_GeomCtl : public DBC_FlexHdrCtl<DBD_GeomHdr> {
public:
    DBC_GeomCtl();
    ~DBC_GeomCtl() override;

    // A header of the given kind with a data block of bytes (owned, back-linked, kind in its flags);
    // recorded as a creation followed by the header's initial contents when undo is on.
    DBD_GeomHdr* CreateObject(int32_t bytes, SGN_Type kind);
    // A block with room for bytes of points: header zero, flags 0x40 (owned).
    DBD_GeomData* CreateData(int32_t bytes);
    // Gives a block back with the records hung on its points; a block without 0x40 is held by the
    // journal or a scan: it is only marked 0x30 and stays where it is.
    void DeleteData(DBD_GeomData* data);
    void DeleteObject(void* record) override;
    int32_t GetGeomCount() const { return GetObjectCount(); }

    int RecordModifyData(void* record) override;
    int RecordModifyObject(void* record) override;
    int RecordModifyTempData(void* record) override;
    int RecordModifyTempObject(void* record) override;

    // The layer's scanner hooks, selected by the record type of the header's owner.
    void ScanInsert(DBD_GeomHdr* header, int32_t type);
    void ScanRemove(DBD_GeomHdr* header, int32_t type);
    void ScanModify(DBD_GeomHdr* header, int32_t type);
    void ScanSetUpdate(DBD_GeomHdr* header, int32_t type);

    void UndoCreateObject(DBU_Data* record) override;
    void RedoDeleteObject(DBU_Data* record) override { UndoCreateObject(record); }
    void RedoCreateObject(DBU_Data* record) override;
    void UndoDeleteObject(DBU_Data* record) override { RedoCreateObject(record); }
    void UndoModifyObject(DBU_Data* record) override;
    void RedoModifyObject(DBU_Data* record) override { UndoModifyObject(record); }
    void UndoModifyData(DBU_Data* record) override;
    void RedoModifyData(DBU_Data* record) override { UndoModifyData(record); }
    void UndoEvent(DBU_Data* record, uint32_t kind) override;
    void RedoEvent(DBU_Data* record, uint32_t kind) override;
    void RemoveUndoData(DBU_Data* record) override;
    void MarkUndoData(DBU_Data* record, int mark) override;

    int IsGeomCtl() override { return 1; }
    SYS_String GetTypeTitle() override { return SYS_String("Geometry"); }
    void TestIntegrity(DBT_IntegrityTest&) override {}
    void GetExtents(DBU_Data*, SYS_Box*) override {}
    // Garbage passes (sdb_gcctl.cpp): pass 2 repairs the headers' links and then, block by block,
    // the group entries and the misc words that point at moved records.
    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    void CollectGarbagePass3() override;
    // After a load: every live header's UpdatePointers (table) and its points' misc words.
    void UpdatePagePointers(DBM_AddressTable* table) override;

    virtual DBL_Layer* GetLayer() = 0;
    virtual int32_t GetLayerDepth() = 0;
    virtual int32_t GetLayerNumber() = 0;

protected:
    int RecordModifyDataInternal(DBD_GeomHdr* header);
    int RecordModifyObjectInternal(DBD_GeomHdr* header);
    int RecordModifyTempDataInternal(DBD_GeomHdr* header);
    int RecordModifyTempObjectInternal(DBD_GeomHdr* header);
    void keepLinks(DBD_GeomHdr* header, const DBD_GeomHdr* before) override;
    const char* headerSectionTitle() const override { return "\n    --------- GEOMETRY HEADER -----------\n"; }
    DBD_GeomHdr* makeHeader(int32_t bytes, SGN_Type kind, uint32_t flags);

private:
    void recordCreation(DBD_GeomHdr* header);
    void deletePlainly(DBD_GeomHdr* header);
    void releaseHeader(DBD_GeomHdr* header);
    void takeOutOfRing(DBD_GeomHdr* header);
};

// The temporary-geometry store: headers flagged 0x10, never recorded, on no layer.
class GEODRA_API DBC_TempGeomCtl : public DBC_GeomCtl {
public:
    DBD_GeomHdr* CreateTempObject(int32_t bytes, SGN_Type kind);
    DBL_Layer* GetLayer() override { return nullptr; }
    int32_t GetLayerDepth() override { return 0; }
    int32_t GetLayerNumber() override { return -1; }
};

// Arc records (16 bytes) and graphic records (8 bytes) hung on points. No recording.
class GEODRA_API DBC_MiscGeomCtl : public DBC_Ctl {
public:
    DBC_MiscGeomCtl() = default;
    DBC_MiscGeomCtl(const DBC_MiscGeomCtl&) = delete;
    DBC_MiscGeomCtl& operator=(const DBC_MiscGeomCtl&) = delete;

    DBD_MiscArcData* CreateArcData(); // 16 zero bytes
    DBD_MiscGraData* CreateGraData(); // both words 0
    void DeleteArcData(DBD_MiscArcData* record);
    void DeleteGraData(DBD_MiscGraData* record);

    int32_t GetObjectCount() const override { return 0; }
    int32_t GetAllocatedSize() override;
    int32_t GetUsedSize() override;
    SYS_String GetTypeTitle() override { return SYS_String("Misc"); }
    void AddToPageMap(DBT_PageMap&) const override {}
    void TestIntegrity(DBT_IntegrityTest&) override {}
    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    void CollectGarbagePass3() override;
    // "ARC DATA" and "GRA DATA" sections (sdb_ctlreport.cpp).
    void PrintFragmentation(SFM_File* file) override;

    const DBM_ObjPageList& GetArcPages() const { return arcPages_; }
    const DBM_ObjPageList& GetGraPages() const { return graPages_; }
    int32_t CountFreeArcSlots() const;
    int32_t CountFreeGraSlots() const;
    // Takes over the pages and free heads a database file was read into; the lists given are left
    // empty and the controller's former pages are released (sdb_dbfile_read.cpp).
    void AdoptPages(DBM_ObjPageList& arcs, DbAddr arcFree, DBM_ObjPageList& gras, DbAddr graFree);

private:
    void* takeSlot(DBM_ObjPageList& pages, DbAddr& head, uint32_t slotBytes);

    DBM_ObjPageList arcPages_;
    DbAddr arcFree_ = 0;
    DBM_ObjPageList graPages_;
    DbAddr graFree_ = 0;
};
