// Garbage collection, address repair after a load and the string controller's integrity test.
//
// The three passes always run as all first passes, all second passes, all third passes over every
// controller of a database (DBS_Database::CollectGarbage), with undo off: a controller's pass 2
// reads forward words that another controller's pass 1 wrote (point data names arc and graphic
// records of the misc controller).
#include "geodra/sdb/sdb_gc.h"
#include "geodra/sdb/sdb_geomctl.h"
#include "geodra/sdb/sdb_strctl.h"

namespace {

// The packed size of a point-data block: its used points.
uint32_t pointBytes(int32_t, int32_t used)
{
    return 40u + 12u * uint32_t(used);
}

// The packed size of a text block: its used bytes in 4-byte steps, at least the smaller of its
// capacity and 4.
uint32_t textBytes(int32_t capacity, int32_t used)
{
    if (used >= 4)
        return 8u + ((uint32_t(used) + 3u) & ~3u);
    return 8u + uint32_t(capacity < 4 ? capacity : 4);
}

// A group's entries: the parent group and, per item, its geometry node and sub-group follow the
// forward words; a node whose header's forward address is 0 becomes null. Records stay.
void repairGroupEntries(DBD_GeomData* data)
{
    auto* parent = reinterpret_cast<DBD_GGParentData*>(data->GetPoints());
    if (data->used > 0)
        parent->parent = DBM_ForwardAddr(parent->parent);
    auto* items = reinterpret_cast<DBD_GGroupData*>(parent + 1);
    for (int32_t i = 0; i + 1 < data->used; ++i) {
        if (items[i].node) {
            uint32_t word = *Db_To<uint32_t>(items[i].node - 8);
            if (word & kDbMark)
                items[i].node = (word & ~kDbMark) ? (word & ~kDbMark) + 8 : 0;
        }
        items[i].group = DBM_ForwardAddr(items[i].group);
    }
}

// Each point's record follows the forward word of a moved arc or graphic record; an arc record's
// link to a graphic record (first word above 256) follows a moved graphic record.
void repairMiscWords(DBD_GeomData* data)
{
    DBD_GeomPoint* points = data->GetPoints();
    for (int32_t i = 0; i < data->used; ++i) {
        if (!points[i].misc)
            continue;
        points[i].misc = DBM_ForwardAddr(points[i].misc);
        auto* record = Db_To<DBD_MiscGeomData>(points[i].misc);
        if (record->first > kDbArcWithoutGra)
            record->first = DBM_ForwardAddr(record->first);
    }
}

void translateMiscWords(DBD_GeomHdr* header, DBM_AddressTable* table)
{
    DBD_GeomData* data = header->data.get();
    if (!data || !(header->flags & (DBD_GeomHdr::kPartBits | DBD_GeomHdr::kHasArcs)) || header->node.kind == SGN_CIRCLE)
        return;
    DBD_GeomPoint* points = data->GetPoints();
    for (int32_t i = 0; i < data->used; ++i) {
        if (!points[i].misc)
            continue;
        points[i].misc = table->GetAddressFromTable(points[i].misc);
        auto* record = Db_To<DBD_MiscGeomData>(points[i].misc);
        if (record->first > kDbArcWithoutGra)
            record->first = table->GetAddressFromTable(record->first);
    }
}

// Every live slot of both chains of a header page list.
template <class H, class F>
void forEachLiveHeader(DBM_LayerPageList& list, F visit)
{
    for (auto* chain : {&list.chain1, &list.chain2})
        for (DBM_LayerPage* page = chain->GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page)) {
            auto* first = reinterpret_cast<H*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes);
            for (int32_t i = 0; i < DBM_SlotsPerPage(sizeof(H)); ++i)
                if (!first[i].IsFreeSlot())
                    visit(&first[i]);
        }
}

} // namespace

void DBC_GeomCtl::CollectGarbagePass1()
{
    collectPass1(pointBytes);
}

void DBC_GeomCtl::CollectGarbagePass2()
{
    collectPass2Headers();
    dataPool.ForEachPlannedBlock(plan, [](DBM_FlexBase* block, int32_t) {
        auto* data = static_cast<DBD_GeomData*>(static_cast<DBD_FlexBase*>(block));
        DBD_GeomHdr* header = data->header.get();
        if (!header)
            return;
        if (header->node.kind == SGN_GROUP)
            repairGroupEntries(data);
        else if (header->node.kind != SGN_CIRCLE && (header->flags & (DBD_GeomHdr::kPartBits | DBD_GeomHdr::kHasArcs)))
            repairMiscWords(data);
    });
}

void DBC_GeomCtl::CollectGarbagePass3()
{
    collectPass3(pointBytes);
}

void DBC_GeomCtl::UpdatePagePointers(DBM_AddressTable* table)
{
    if (!table)
        return;
    forEachLiveHeader<DBD_GeomHdr>(*this, [table](DBD_GeomHdr* header) {
        header->UpdatePointers(table);
        translateMiscWords(header, table);
    });
}

void DBC_StringCtl::CollectGarbagePass1()
{
    collectPass1(textBytes);
}

void DBC_StringCtl::CollectGarbagePass2()
{
    collectPass2Headers();
}

void DBC_StringCtl::CollectGarbagePass3()
{
    collectPass3(textBytes);
}

void DBC_StringCtl::UpdatePagePointers(DBM_AddressTable* table)
{
    if (!table)
        return;
    forEachLiveHeader<DBD_StringHdr>(*this, [table](DBD_StringHdr* header) {
        header->UpdatePointers(table);
        header->flags &= ~0xFu;
    });
}

void DBC_StringCtl::TestIntegrity(DBT_IntegrityTest& test)
{
    test.SetCtlUnderTest(this);
    int32_t found = test.GetHeaderCount();
    for (DbAddr slot = freeHead; slot; slot = Db_To<DBM_FixBase>(slot)->GetNextFreeSlot()) {
        if (!test.TestFreeSlot(Db_ToPtr(slot), kDbTypeStringHdr, sizeof(DBD_StringHdr), DBT_IntegrityTest::kFlexHeader))
            break;
        ++found;
    }
    test.CheckFixSlotLeaks(GetPageCount(), sizeof(DBD_StringHdr), found, DBT_IntegrityTest::kFlexHeader);
    for (int32_t size = 0; size < kDbExactLists; ++size)
        test.TestStringFreeList(dataPool.exact[size], size, size + 1);
    test.TestStringFreeList(dataPool.general, 0, 0x7FFFFFFF);
    test.CheckFlexSlotLeaks(dataPool.pages, sizeof(DBD_StringData), 1, test.GetDataCount(), DBT_IntegrityTest::kFlexData);
}

void DBC_MiscGeomCtl::CollectGarbagePass1()
{
    DBM_FixPoolGc<DBM_ObjPage>(arcPages_, sizeof(DBD_MiscArcData)).Compact();
    DBM_FixPoolGc<DBM_ObjPage>(graPages_, sizeof(DBD_MiscGraData)).Compact();
}

void DBC_MiscGeomCtl::CollectGarbagePass2()
{
    arcFree_ = DBM_FixPoolGc<DBM_ObjPage>(arcPages_, sizeof(DBD_MiscArcData)).FirstFreeAfterLive();
    graFree_ = DBM_FixPoolGc<DBM_ObjPage>(graPages_, sizeof(DBD_MiscGraData)).FirstFreeAfterLive();
}

void DBC_MiscGeomCtl::CollectGarbagePass3()
{
    DBM_FixPoolGc<DBM_ObjPage>(arcPages_, sizeof(DBD_MiscArcData)).Rethread(arcFree_);
    DBM_FixPoolGc<DBM_ObjPage>(graPages_, sizeof(DBD_MiscGraData)).Rethread(graFree_);
}
