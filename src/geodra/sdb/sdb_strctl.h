#pragma once
// The string controller: string headers (8 bytes) and their text blocks, with the same undo
// protocol as geometry (sdb_geomctl.h) on string headers. Strings live on no layer.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_flexctl.h"
#include "geodra/sdb/sdb_records.h"

class DBL_Layer;

class GEODRA_API DBC_StringCtl : public DBC_FlexHdrCtl<DBD_StringHdr> {
public:
    DBC_StringCtl();
    ~DBC_StringCtl() override;

    // A header whose data is a new block of bytes; recorded like a geometry creation.
    DBD_StringHdr* CreateObject(int32_t bytes);
    // A text block of capacity bytes, its used count set to bytes.
    DBD_StringData* CreateData(int32_t bytes);
    void DeleteData(DBD_StringData* data);
    void DeleteObject(void* record) override;
    int32_t GetStringCount() const { return GetObjectCount(); }

    int RecordModifyData(void* record) override;
    int RecordModifyObject(void* record) override;
    int RecordModifyTempData(void* record) override;
    int RecordModifyTempObject(void* record) override;

    void UndoCreateObject(DBU_Data* record) override;
    void RedoDeleteObject(DBU_Data* record) override { UndoCreateObject(record); }
    void RedoCreateObject(DBU_Data* record) override;
    void UndoDeleteObject(DBU_Data* record) override { RedoCreateObject(record); }
    void UndoModifyObject(DBU_Data* record) override;
    void RedoModifyObject(DBU_Data* record) override { UndoModifyObject(record); }
    void UndoModifyData(DBU_Data* record) override;
    void RedoModifyData(DBU_Data* record) override { UndoModifyData(record); }
    void RemoveUndoData(DBU_Data* record) override;
    void MarkUndoData(DBU_Data* record, int mark) override;

    SYS_String GetTypeTitle() override { return SYS_String("Strings"); }
    // Tests the header free list, the header pages for leaks (with the headers that the string
    // parents counted before), every free list of text blocks and the data pages for leaks.
    void TestIntegrity(DBT_IntegrityTest& test) override;
    // Garbage passes (sdb_gcctl.cpp); a text block shrinks to its used bytes in 4-byte steps.
    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    void CollectGarbagePass3() override;
    // After a load: every live header's UpdatePointers (table), then its recorded bits cleared.
    void UpdatePagePointers(DBM_AddressTable* table) override;

    DBL_Layer* GetLayer() { return nullptr; }
    int32_t GetLayerDepth() { return 0; }
    int32_t GetLayerNumber() { return -1; }

protected:
    const char* headerSectionTitle() const override { return "\n    ---------- STRING HEADER ------------\n"; }

private:
    int RecordModifyDataInternal(DBD_StringHdr* header);
    int RecordModifyObjectInternal(DBD_StringHdr* header);
    int RecordModifyTempDataInternal(DBD_StringHdr* header);
    int RecordModifyTempObjectInternal(DBD_StringHdr* header);
};
