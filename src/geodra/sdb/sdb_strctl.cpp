#include "geodra/sdb/sdb_strctl.h"

#include "geodra/sdb/sdb_database.h"

template class DBC_FlexHdrCtl<DBD_StringHdr>;

namespace {

DBC_UndoCtl* defaultJournal()
{
    return SDB::default_db ? &SDB::default_db->GetUndoCtl() : nullptr;
}

void markDefaultModified()
{
    if (SDB::default_db)
        SDB::default_db->SetDBModified(1);
}

bool journalStarted()
{
    DBC_UndoCtl* journal = defaultJournal();
    return journal && journal->IsJournalStarted();
}

bool tempCheckpointsOn()
{
    DBC_UndoCtl* journal = defaultJournal();
    return journal && journal->IsTempCheckpointEnabled();
}

} // namespace

DBC_StringCtl::DBC_StringCtl() : DBC_FlexHdrCtl<DBD_StringHdr>(kDbStringDataShape) {}

DBC_StringCtl::~DBC_StringCtl() = default;

DBD_StringData* DBC_StringCtl::CreateData(int32_t bytes)
{
    DBM_FlexBase* block = dataPool.Take(static_cast<uint32_t>(bytes > 0 ? bytes : 0), this);
    block->used = bytes > 0 ? bytes : 0;
    return static_cast<DBD_StringData*>(static_cast<DBD_FlexBase*>(block));
}

void DBC_StringCtl::DeleteData(DBD_StringData* data)
{
    dataPool.GiveBack(data);
}

DBD_StringHdr* DBC_StringCtl::CreateObject(int32_t bytes)
{
    DBD_StringHdr* header = TakeHeader(this, GetLayerNumber());
    header->InitNew();
    try {
        header->data.set(CreateData(bytes));
    } catch (...) {
        GiveHeader(header);
        throw;
    }
    ++objectCount;
    if (!IsUndoEnabled())
        return header;
    markDefaultModified();
    if (journalStarted())
        defaultJournal()->OnRecordCreateObject(header, this);
    markRecorded(header, tempCheckpointsOn());
    return header;
}

void DBC_StringCtl::DeleteObject(void* record)
{
    auto* header = static_cast<DBD_StringHdr*>(record);
    if (!header)
        return;
    DBD_StringData* data = header->data.get();
    bool keep = IsUndoEnabled() && IsCheckpointSet();
    if (keep)
        markRecorded(header, tempCheckpointsOn());
    else
        DeleteData(data);
    header->data.addr = 0;
    GiveHeader(header);
    --objectCount;
    if (keep) {
        markDefaultModified();
        if (journalStarted())
            defaultJournal()->OnRecordDeleteObject(header, Db_ToAddr(data), this);
    }
}

int DBC_StringCtl::RecordModifyData(void* record)
{
    return IsUndoEnabled() ? RecordModifyDataInternal(static_cast<DBD_StringHdr*>(record)) : 0;
}

int DBC_StringCtl::RecordModifyObject(void* record)
{
    return IsUndoEnabled() ? RecordModifyObjectInternal(static_cast<DBD_StringHdr*>(record)) : 0;
}

int DBC_StringCtl::RecordModifyTempData(void* record)
{
    return IsUndoEnabled() ? RecordModifyTempDataInternal(static_cast<DBD_StringHdr*>(record)) : 0;
}

int DBC_StringCtl::RecordModifyTempObject(void* record)
{
    return IsUndoEnabled() ? RecordModifyTempObjectInternal(static_cast<DBD_StringHdr*>(record)) : 0;
}

int DBC_StringCtl::RecordModifyDataInternal(DBD_StringHdr* header)
{
    markDefaultModified();
    if (!journalStarted())
        return 0;
    return defaultJournal()->OnRecordModifyData(header, header->data.addr, this);
}

int DBC_StringCtl::RecordModifyObjectInternal(DBD_StringHdr* header)
{
    markDefaultModified();
    if (!journalStarted())
        return 0;
    return defaultJournal()->OnRecordModifyObject(header, sizeof(DBD_StringHdr), this);
}

int DBC_StringCtl::RecordModifyTempDataInternal(DBD_StringHdr* header)
{
    if (!journalStarted())
        return 0;
    return defaultJournal()->OnRecordModifyTempData(header, header->data.addr, this);
}

int DBC_StringCtl::RecordModifyTempObjectInternal(DBD_StringHdr* header)
{
    if (!journalStarted())
        return 0;
    return defaultJournal()->OnRecordModifyTempObject(header, sizeof(DBD_StringHdr), this);
}

void DBC_StringCtl::UndoCreateObject(DBU_Data* record)
{
    auto* header = Db_To<DBD_StringHdr>(record->object);
    record->data = header->data.addr;
    GiveHeader(header);
    --objectCount;
}

void DBC_StringCtl::RedoCreateObject(DBU_Data* record)
{
    DBD_StringHdr* header = TakeHeader(this, GetLayerNumber());
    header->InitNew();
    header->data.addr = record->data;
    record->data = 0;
    ++objectCount;
}

void DBC_StringCtl::UndoModifyObject(DBU_Data* record)
{
    swapWithCopy(Db_To<DBD_StringHdr>(record->object), record->GetPayload());
}

void DBC_StringCtl::UndoModifyData(DBU_Data* record)
{
    auto* header = Db_To<DBD_StringHdr>(record->object);
    DbAddr former = record->data;
    record->data = header->data.addr;
    header->data.addr = former;
}

void DBC_StringCtl::RemoveUndoData(DBU_Data* record)
{
    if (record->data)
        DeleteData(Db_To<DBD_StringData>(record->data));
}

void DBC_StringCtl::MarkUndoData(DBU_Data* record, int mark)
{
    auto* data = Db_To<DBD_StringData>(record->data);
    if (data && data->capacity >= 4)
        reinterpret_cast<DBM_FlexFreeSlot*>(data)->MarkUndoData(mark);
}
