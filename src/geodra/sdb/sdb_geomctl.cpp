#include "geodra/sdb/sdb_geomctl.h"

#include <cstring>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_layer.h"

template class DBC_FlexHdrCtl<DBD_GeomHdr>;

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

// The record type of the application object that owns a header: the fourth word of the page that
// holds the owner link of its ring; 10000 when the header has no owner.
int32_t ownerType(DBD_GeomHdr* header, SYS_GeomNode** root = nullptr)
{
    SYS_GeomNode* owner = header->node.GetNextRoot(SGN_OWNER);
    if (root)
        *root = owner;
    return owner ? static_cast<DBM_ObjPage*>(DBM_Page::Of(owner))->type : kDbTypeUndefined;
}

} // namespace

DBC_GeomCtl::DBC_GeomCtl() : DBC_FlexHdrCtl<DBD_GeomHdr>(kDbPointDataShape) {}

DBC_GeomCtl::~DBC_GeomCtl() = default;

DBD_GeomData* DBC_GeomCtl::CreateData(int32_t bytes)
{
    DBM_FlexBase* block = dataPool.Take(static_cast<uint32_t>(bytes > 0 ? bytes : 0), this);
    int32_t capacity = block->capacity;
    std::memset(static_cast<void*>(block), 0, sizeof(DBD_GeomData));
    auto* data = static_cast<DBD_GeomData*>(static_cast<DBD_FlexBase*>(block));
    data->capacity = capacity;
    data->dataFlags = DBD_GeomData::kOwned;
    return data;
}

void DBC_GeomCtl::DeleteData(DBD_GeomData* data)
{
    if (!data)
        return;
    if (!(data->dataFlags & DBD_GeomData::kOwned)) {
        data->dataFlags |= DBD_GeomData::kSasHide | DBD_GeomData::kSasDelete;
        return;
    }
    data->dataFlags &= ~DBD_GeomData::kSasDelete;
    data->DeleteMiscData();
    dataPool.GiveBack(data);
}

// A header from the pool with a new owned data block, back-linked, the kind in both; counted.
DBD_GeomHdr* DBC_GeomCtl::makeHeader(int32_t bytes, SGN_Type kind, uint32_t flags)
{
    DBD_GeomHdr* header = TakeHeader(this, GetLayerNumber());
    header->InitNew();
    header->node.kind = kind;
    header->flags |= flags;
    DBD_GeomData* data = nullptr;
    try {
        data = CreateData(bytes);
    } catch (...) {
        GiveHeader(header);
        throw;
    }
    data->header.set(header);
    data->dataFlags |= static_cast<uint32_t>(kind) & DBD_GeomData::kKindMask;
    header->data.set(data);
    ++objectCount;
    return header;
}

DBD_GeomHdr* DBC_GeomCtl::CreateObject(int32_t bytes, SGN_Type kind)
{
    DBD_GeomHdr* header = makeHeader(bytes, kind, 0);
    if (IsUndoEnabled())
        recordCreation(header);
    return header;
}

DBD_GeomHdr* DBC_TempGeomCtl::CreateTempObject(int32_t bytes, SGN_Type kind)
{
    return makeHeader(bytes, kind, DBD_GeomHdr::kTemporary);
}

void DBC_GeomCtl::recordCreation(DBD_GeomHdr* header)
{
    markDefaultModified();
    if (journalStarted())
        defaultJournal()->OnRecordCreateObject(header, this);
    if (!header->IsTemporary())
        markRecorded(header, tempCheckpointsOn());
}

int DBC_GeomCtl::RecordModifyData(void* record)
{
    return IsUndoEnabled() ? RecordModifyDataInternal(static_cast<DBD_GeomHdr*>(record)) : 0;
}

int DBC_GeomCtl::RecordModifyObject(void* record)
{
    return IsUndoEnabled() ? RecordModifyObjectInternal(static_cast<DBD_GeomHdr*>(record)) : 0;
}

int DBC_GeomCtl::RecordModifyTempData(void* record)
{
    return IsUndoEnabled() ? RecordModifyTempDataInternal(static_cast<DBD_GeomHdr*>(record)) : 0;
}

int DBC_GeomCtl::RecordModifyTempObject(void* record)
{
    return IsUndoEnabled() ? RecordModifyTempObjectInternal(static_cast<DBD_GeomHdr*>(record)) : 0;
}

int DBC_GeomCtl::RecordModifyDataInternal(DBD_GeomHdr* header)
{
    markDefaultModified();
    if (!journalStarted())
        return 0;
    return defaultJournal()->OnRecordModifyData(header, header->data.addr, this);
}

int DBC_GeomCtl::RecordModifyObjectInternal(DBD_GeomHdr* header)
{
    markDefaultModified();
    if (!journalStarted())
        return 0;
    return defaultJournal()->OnRecordModifyObject(header, sizeof(DBD_GeomHdr), this);
}

int DBC_GeomCtl::RecordModifyTempDataInternal(DBD_GeomHdr* header)
{
    if (!journalStarted())
        return 0;
    return defaultJournal()->OnRecordModifyTempData(header, header->data.addr, this);
}

int DBC_GeomCtl::RecordModifyTempObjectInternal(DBD_GeomHdr* header)
{
    if (!journalStarted())
        return 0;
    return defaultJournal()->OnRecordModifyTempObject(header, sizeof(DBD_GeomHdr), this);
}

void DBC_GeomCtl::ScanInsert(DBD_GeomHdr* header, int32_t type)
{
    if (DBL_Layer* layer = GetLayer())
        layer->InsertGeomIntoScanner(header, type);
    header->flags |= DBD_GeomHdr::kInScanner;
}

void DBC_GeomCtl::ScanRemove(DBD_GeomHdr* header, int32_t type)
{
    if (DBL_Layer* layer = GetLayer())
        layer->RemoveGeomFromScanner(header, type);
    header->flags &= ~DBD_GeomHdr::kInScanner;
}

void DBC_GeomCtl::ScanModify(DBD_GeomHdr* header, int32_t type)
{
    DBL_Layer* layer = GetLayer();
    if (layer && (header->flags & DBD_GeomHdr::kInScanner))
        layer->ModifyGeomInScanner(header, type);
}

void DBC_GeomCtl::ScanSetUpdate(DBD_GeomHdr* header, int32_t type)
{
    DBL_Layer* layer = GetLayer();
    // Owned data changes too: the scan index holds every geometry's extent, loaded or not.
    if (layer && header->node.kind != SGN_GROUP && (header->flags & DBD_GeomHdr::kInScanner) && header->data.get())
        layer->SetScannerUpdateFlag(type);
}

void DBC_GeomCtl::releaseHeader(DBD_GeomHdr* header)
{
    GiveHeader(header);
    --objectCount;
}

void DBC_GeomCtl::deletePlainly(DBD_GeomHdr* header)
{
    DeleteData(header->data.get());
    header->data.addr = 0;
    releaseHeader(header);
}

// Takes the header out of its owner's ring: the node before the header's node takes the root's
// link and the root then links to itself. A walk that meets a group node gives up (a group member
// is not in its owner's ring).
void DBC_GeomCtl::takeOutOfRing(DBD_GeomHdr* header)
{
    SYS_GeomNode* self = &header->node;
    for (SYS_GeomNode* node = self->GetLink(); node && node != self; node = node->GetLink()) {
        if (node->kind == SGN_GROUP)
            return;
        if (node->GetLink() == self) {
            // The header's predecessor takes over the header's link, so the owner keeps its other
            // geometries; an owner with this one geometry ends up linking to itself.
            node->link = self->link;
            return;
        }
    }
}

void DBC_GeomCtl::DeleteObject(void* record)
{
    auto* header = static_cast<DBD_GeomHdr*>(record);
    if (!header)
        return;
    if (header->IsSketch() || header->IsTemporary()) {
        if (header->IsSketch() && GetDB())
            GetDB()->RemoveSketch(header);
        deletePlainly(header);
        return;
    }
    SYS_GeomNode* root = nullptr;
    int32_t type = ownerType(header, &root);
    if (root) {
        if (IsUndoEnabled()) {
            RecordModifyObject(header);
            DBS_Database* own = GetDB();
            if (header->node.kind != SGN_GROUP && own && own->GetUndoCtl().IsJournalStarted())
                own->GetUndoCtl().OnRecordEvent(header, static_cast<uint32_t>(type), this, DBU_Data::kScanRemove);
        }
        ScanRemove(header, type);
    }
    DBD_GeomData* data = header->data.get();
    bool keep = IsUndoEnabled() && IsCheckpointSet();
    if (keep)
        markRecorded(header, tempCheckpointsOn());
    else
        DeleteData(data);
    if (root)
        takeOutOfRing(header);
    header->data.addr = 0;
    releaseHeader(header);
    if (keep) {
        markDefaultModified();
        if (journalStarted())
            defaultJournal()->OnRecordDeleteObject(header, Db_ToAddr(data), this);
    }
}

void DBC_GeomCtl::UndoCreateObject(DBU_Data* record)
{
    auto* header = Db_To<DBD_GeomHdr>(record->object);
    record->data = header->data.addr;
    releaseHeader(header);
}

void DBC_GeomCtl::RedoCreateObject(DBU_Data* record)
{
    DBD_GeomHdr* header = TakeHeader(this, GetLayerNumber());
    header->InitNew();
    header->data.addr = record->data;
    record->data = 0;
    ++objectCount;
}

void DBC_GeomCtl::keepLinks(DBD_GeomHdr* header, const DBD_GeomHdr* before)
{
    header->prev = before->prev;
    header->next = before->next;
}

void DBC_GeomCtl::UndoModifyObject(DBU_Data* record)
{
    swapWithCopy(Db_To<DBD_GeomHdr>(record->object), record->GetPayload());
}

void DBC_GeomCtl::UndoModifyData(DBU_Data* record)
{
    auto* header = Db_To<DBD_GeomHdr>(record->object);
    int32_t type = ownerType(header);
    ScanSetUpdate(header, type);
    if (DBD_GeomData* current = header->data.get())
        current->dataFlags |= DBD_GeomData::kSasHide;
    DbAddr former = record->data;
    record->data = header->data.addr;
    header->data.addr = former;
    ScanModify(header, type);
}

void DBC_GeomCtl::UndoEvent(DBU_Data* record, uint32_t kind)
{
    auto* header = Db_To<DBD_GeomHdr>(record->object);
    if (kind == DBU_Data::kScanInsert)
        ScanRemove(header, static_cast<int32_t>(record->data));
    else if (kind == DBU_Data::kScanRemove)
        ScanInsert(header, static_cast<int32_t>(record->data));
}

void DBC_GeomCtl::RedoEvent(DBU_Data* record, uint32_t kind)
{
    auto* header = Db_To<DBD_GeomHdr>(record->object);
    if (kind == DBU_Data::kScanInsert)
        ScanInsert(header, static_cast<int32_t>(record->data));
    else if (kind == DBU_Data::kScanRemove)
        ScanRemove(header, static_cast<int32_t>(record->data));
}

void DBC_GeomCtl::RemoveUndoData(DBU_Data* record)
{
    if (record->data)
        DeleteData(Db_To<DBD_GeomData>(record->data));
}

void DBC_GeomCtl::MarkUndoData(DBU_Data* record, int mark)
{
    if (record->data)
        Db_To<DBM_FlexFreeSlot>(record->data)->MarkUndoData(mark);
}

void* DBC_MiscGeomCtl::takeSlot(DBM_ObjPageList& pages, DbAddr& head, uint32_t slotBytes)
{
    if (!head) {
        DBM_ObjPage* page = pages.CreatePage(this);
        page->SetType(kDbTypeFixData);
        head = DBM_ThreadPage(page, slotBytes);
    }
    return DBM_TakeFixSlot(head);
}

DBD_MiscArcData* DBC_MiscGeomCtl::CreateArcData()
{
    auto* record = static_cast<DBD_MiscArcData*>(takeSlot(arcPages_, arcFree_, sizeof(DBD_MiscArcData)));
    *record = DBD_MiscArcData{0, {0, 0, 0}};
    return record;
}

DBD_MiscGraData* DBC_MiscGeomCtl::CreateGraData()
{
    auto* record = static_cast<DBD_MiscGraData*>(takeSlot(graPages_, graFree_, sizeof(DBD_MiscGraData)));
    *record = DBD_MiscGraData{0, 0};
    return record;
}

void DBC_MiscGeomCtl::DeleteArcData(DBD_MiscArcData* record)
{
    if (record)
        DBM_GiveFixSlot(arcFree_, record);
}

void DBC_MiscGeomCtl::DeleteGraData(DBD_MiscGraData* record)
{
    if (record)
        DBM_GiveFixSlot(graFree_, record);
}

int32_t DBC_MiscGeomCtl::GetAllocatedSize()
{
    return static_cast<int32_t>(int64_t(arcPages_.GetPageCount() + graPages_.GetPageCount()) * kDbPageSize);
}

namespace {

int32_t countFree(DbAddr head)
{
    int32_t n = 0;
    for (auto* slot = Db_To<DBM_FixBase>(head); slot; slot = Db_To<DBM_FixBase>(slot->GetNextFreeSlot()))
        ++n;
    return n;
}

} // namespace

int32_t DBC_MiscGeomCtl::CountFreeArcSlots() const
{
    return countFree(arcFree_);
}

int32_t DBC_MiscGeomCtl::CountFreeGraSlots() const
{
    return countFree(graFree_);
}

int32_t DBC_MiscGeomCtl::GetUsedSize()
{
    return static_cast<int32_t>(GetAllocatedSize() - 16 * int64_t(CountFreeArcSlots()) - 8 * int64_t(CountFreeGraSlots()));
}
