/*
 * Checks how fixed records and variable blocks are handed out from 64 KB pages and taken back.
 * Records come from slots linked into a free list inside the page; point and text data come from a
 * DBM_FlexDataPool, which splits blocks and lists freed ones by size. The tests create and delete
 * through a layer or a database controller, then look straight at addresses, list heads and header
 * words. Several read a block after deleting it, which relies on its page staying with the pool.
 */
#include <gtest/gtest.h>

#include <vector>

#include <cstring>

#include "geodra/sdb/sdb_geomctl.h"
#include "geodra/sdb/sdb_slots.h"
#include "geodra_test_support.h"

namespace {

struct SlotCase {
    uint32_t slotBytes;
    int32_t slots;
};

TEST(SdbStore, FreshPageThreadsTheSlotCountOfItsRecordSize)
{
    // Each count is the page less its 16-byte header, divided by the slot size: 65,520 / 24 =
    // 2,730.
    const SlotCase cases[] = {{24, 2'730}, {8, 8'190}, {16, 4'095}};
    for (const SlotCase& row : cases) {
        SCOPED_TRACE(row.slotBytes);
        EXPECT_EQ(DBM_SlotsPerPage(row.slotBytes), row.slots);
        void* page = DBM_AllocatePages(kDbPageSize);
        DbAddr head = DBM_ThreadPage(page, row.slotBytes);
        EXPECT_EQ(head, Db_ToAddr(page) + 16) << "slots start at byte 16";
        int32_t count = 0;
        DbAddr last = 0;
        for (DbAddr slot = head; slot; slot = Db_To<DBM_FixBase>(slot)->GetNextFreeSlot()) {
            // ASSERT ends the test at the first unmarked slot instead of following a link read
            // from it.
            ASSERT_TRUE(Db_To<DBM_FixBase>(slot)->IsFreeSlot());
            last = slot;
            ++count;
        }
        EXPECT_EQ(count, row.slots);
        // Mark and next address share one word, so a next address of 0 leaves just the mark.
        EXPECT_EQ(Db_To<DBM_FixBase>(last)->flags, 0x80000000u) << "the last slot ends the list";
        EXPECT_LE(last + row.slotBytes, Db_ToAddr(page) + kDbPageSize);
        DBM_ReleasePages(page, kDbPageSize);
    }
}

TEST(SdbStore, FreedSlotsAreReusedLastInFirstOut)
{
    TestDatabase db;
    TestLayer layer(&db, 7);
    DBD_GeomHdr* a = layer.CreateObject(24, SGN_POLY);
    DBD_GeomHdr* b = layer.CreateObject(24, SGN_POLY);
    DBD_GeomHdr* c = layer.CreateObject(24, SGN_POLY);
    EXPECT_EQ(Db_ToAddr(b), Db_ToAddr(a) + 24) << "a fresh page hands out slots in address order";
    // The slot freed last goes to the head of the list, so c is handed out again before b.
    layer.DeleteObject(b);
    layer.DeleteObject(c);
    EXPECT_EQ(layer.CreateObject(24, SGN_POLY), c);
    EXPECT_EQ(layer.CreateObject(24, SGN_POLY), b);
    EXPECT_EQ(layer.GetGeomCount(), 3);
    auto* page = static_cast<DBM_LayerPage*>(DBM_Page::Of(a));
    EXPECT_EQ(page->GetLayerNumber(), 7);
    EXPECT_EQ(page->GetCtl(), static_cast<DBC_Ctl*>(&layer)) << "the page's first word names the layer";
}

struct BlockCase {
    int32_t points;
    bool large;
    int32_t capacity;
    int32_t pageBytes;
};

TEST(SdbStore, PointDataSwitchesToALargeBlockAtTheFittingLimit)
{
    // A large block takes whole pages and offers all the points they hold: (131,072 - 40 - 16) /
    // 12 = 10,918 for a request of 5,457. In a single page that request would need 65,484 + 56 =
    // 65,540 bytes, 4 too many.
    const BlockCase cases[] = {
        {5'456, false, 5'456, 65'536},  // 65,472 bytes + 40 + 16 = 65,528: fits a page
        {5'457, true, 10'918, 131'072}, // 65,484 bytes: a block of its own
    };
    for (const BlockCase& row : cases) {
        SCOPED_TRACE(row.points);
        TestDatabase db;
        TestLayer layer(&db, 1);
        // Read once the layer exists, so the comparison below is about the block's own pages.
        uint32_t pagesBefore = Db_PagesInUse();
        DBD_GeomData* data = layer.CreateData(row.points * 12);
        DBM_FlexDataPool& pool = layer.GetDataPool();
        EXPECT_EQ(pool.GetLargeBlockCount(), row.large ? 1 : 0);
        EXPECT_EQ(data->capacity, row.capacity);
        EXPECT_EQ(data->IsLarge(), row.large ? 1 : 0);
        EXPECT_EQ(data->GetPage()->GetSize(), row.pageBytes);
        EXPECT_EQ(DBC_Ctl::OfRecord(data), static_cast<DBC_Ctl*>(&layer)) << "owner by masking";
        EXPECT_EQ(data->dataFlags, DBD_GeomData::kOwned);
        layer.DeleteData(data);
        EXPECT_EQ(pool.GetLargeBlockCount(), 0);
        if (row.large) {
            EXPECT_EQ(Db_PagesInUse(), pagesBefore) << "a freed large block goes back at once";
        }
    }
}

TEST(SdbStore, FreedBlocksGoToExactOrGeneralListsByDataBytes)
{
    TestDatabase db;
    TestLayer layer(&db, 1);
    DBM_FlexDataPool& pool = layer.GetDataPool();
    DBD_GeomData* small = layer.CreateData(1'020); // 85 points
    DBD_GeomData* big = layer.CreateData(1'032);   // 86 points
    layer.DeleteData(small);
    layer.DeleteData(big);
    // The exact lists are indexed by data bytes, without the 40-byte header. 85 * 12 = 1,020 still
    // has a list of its own, while 86 * 12 = 1,032 goes to the general one.
    EXPECT_EQ(pool.exact[1'020], Db_ToAddr(small));
    EXPECT_EQ(pool.general, Db_ToAddr(big));
    EXPECT_EQ(small->used, -1) << "a free block has -1 in its second word";
    EXPECT_EQ(big->used, -1);
    EXPECT_EQ(layer.CreateData(1'020), small) << "an exact-size request takes the listed block";
}

TEST(SdbStore, FirstFitSplitsOffALargeSurplus)
{
    TestDatabase db;
    TestLayer layer(&db, 1);
    DBM_FlexDataPool& pool = layer.GetDataPool();
    DBD_GeomData* wide = layer.CreateData(12'000);
    layer.DeleteData(wide);
    DbAddr listed = pool.general;
    ASSERT_EQ(listed, Db_ToAddr(wide));
    DBD_GeomData* taken = layer.CreateData(1'200);
    EXPECT_EQ(taken, wide) << "first fit on the general list";
    EXPECT_EQ(taken->capacity, 100);
    // The surplus starts behind the taken header and data and gives up 40 bytes for a header of
    // its own. That leaves 10,760 bytes, which is 896 points and 8 bytes over.
    auto* rest = Db_To<DBM_FlexBase>(Db_ToAddr(taken) + 40 + 1'200);
    EXPECT_EQ(pool.general, Db_ToAddr(rest));
    EXPECT_EQ(rest->capacity, (12'000 - 1'200 - 40) / 12);
    EXPECT_EQ(rest->used, -1);
}

// A split point block leaves 8 bytes that no block can hold; without a filler the page walk of
// garbage collection would read them as a block header.
TEST(SdbStore, SplitsLeaveWalkablePages)
{
    TestDatabase db;
    TestLayer layer(&db, 1);
    DBM_FlexDataPool& pool = layer.GetDataPool();
    DBD_GeomData* wide = layer.CreateData(12'000);
    // Stays live and makes up the fourth block in the live count below.
    layer.CreateData(120);
    layer.DeleteData(wide);
    // Each request is cut from what the one before left of the wide block, and each cut leaves 8
    // bytes: 12,000 - 1,240 = 896 * 12 + 8, then 10,752 - 76 = 889 * 12 + 8, then 10,668 - 640 =
    // 835 * 12 + 8. Hence at least three fillers.
    std::vector<DBD_GeomData*> taken{layer.CreateData(1'200), layer.CreateData(36), layer.CreateData(600)};
    DBM_LayerDataPage* page = pool.pages.chain1.GetFirst();
    int32_t blocks = 0, fillers = 0, live = 0;
    uint32_t end = 0;
    for (DBM_FlexBase* block = DBM_FlexDataPool::FirstBlock(page); block;) {
        // A filler has to be recognised before an extent is worked out from the capacity; a wrong
        // extent would send the walk into the middle of a block.
        bool filler = DBM_FlexDataPool::IsGapFiller(block);
        uint32_t extent = filler ? 8 : pool.Extent(block->capacity);
        fillers += filler ? 1 : 0;
        blocks += filler ? 0 : 1;
        live += !filler && !block->IsFree() ? 1 : 0;
        end = Db_ToAddr(block) + extent;
        block = pool.NextBlock(block, extent);
    }
    EXPECT_EQ(live, 4);
    EXPECT_GE(fillers, 3);
    EXPECT_EQ(blocks, live + 2) << "the rest of the wide block and the rest of the page";
    // Fewer than 40 bytes may remain behind the last entry, too few for another block header.
    EXPECT_GT(end + 40, Db_ToAddr(page) + 65'536u) << "the walk reaches the page end";
    EXPECT_LE(end, Db_ToAddr(page) + 65'536u);
}

TEST(SdbStore, BlockWithoutTheOwnedFlagIsOnlyMarked)
{
    TestDatabase db;
    TestLayer layer(&db, 1);
    DBD_GeomData* data = layer.CreateData(120);
    // With kOwned clear, DeleteData must not put the block on a free list; it sets both bits of
    // 0x30 and leaves used alone.
    data->dataFlags &= ~DBD_GeomData::kOwned;
    layer.DeleteData(data);
    EXPECT_EQ(data->dataFlags & 0x30u, 0x30u);
    EXPECT_NE(data->used, -1) << "the journal still holds it: it stays live";
}

TEST(SdbStore, NestedUndoMarksNeedAsManyUnmarks)
{
    TestDatabase db;
    TestLayer layer(&db, 1);
    DBD_GeomData* data = layer.CreateData(240);
    data->used = 3;
    data->width = 500; // the third word
    // This view lies over the same words, so second is the block's used count. A marked block
    // shows the same -1 there as a free one, and the overwritten used and width have to survive
    // both marks.
    auto* slot = reinterpret_cast<DBM_FlexFreeSlot*>(data);
    slot->MarkUndoData(1);
    slot->MarkUndoData(1);
    EXPECT_EQ(slot->second, -1);
    slot->MarkUndoData(0);
    EXPECT_EQ(slot->second, -1) << "one unmark restores the first mark only";
    slot->MarkUndoData(0);
    EXPECT_EQ(data->used, 3);
    EXPECT_EQ(data->width, 500);
}

TEST(SdbStore, TextBlocksGrowInFourByteStepsAndStayAligned)
{
    TestDatabase db;
    DBC_StringCtl& strings = db;
    // Capacity counts bytes here, not points, and is rounded up to a multiple of 4, while used
    // keeps the size asked for. The exact lists below go by the rounded size, so 19 bytes are
    // found under 20.
    DBD_StringData* tiny = strings.CreateData(2);
    DBD_StringData* text = strings.CreateData(19);
    EXPECT_EQ(tiny->used, 2);
    EXPECT_EQ(tiny->capacity, 4);
    EXPECT_EQ(text->capacity, 20);
    EXPECT_EQ(Db_ToAddr(text) % 4, 0u);
    strings.DeleteData(tiny);
    strings.DeleteData(text);
    DBM_FlexDataPool& pool = strings.GetDataPool();
    EXPECT_EQ(tiny->used, -1);
    EXPECT_EQ(pool.exact[4], Db_ToAddr(tiny));
    EXPECT_EQ(pool.exact[20], Db_ToAddr(text));
}

TEST(SdbStore, MiscRecordsComeZeroedFromTypedObjectPages)
{
    TestDatabase db;
    DBC_MiscGeomCtl& misc = db;
    DBD_MiscArcData* arc = misc.CreateArcData();
    // Non-zero values go in first, so zeros after the same slot is reused prove that creation
    // clears it.
    arc->first = 256;
    arc->arc = {1, 2, -3};
    misc.DeleteArcData(arc);
    DBD_MiscArcData* again = misc.CreateArcData();
    EXPECT_EQ(again, arc);
    EXPECT_EQ(again->first, 0u);
    EXPECT_EQ(again->arc.radius, 0);
    auto* page = static_cast<DBM_ObjPage*>(DBM_Page::Of(again));
    EXPECT_EQ(page->GetType(), 10003);
    DBD_MiscGraData* gra = misc.CreateGraData();
    EXPECT_EQ(gra->marks, 0u);
    EXPECT_EQ(misc.GetAllocatedSize(), 2 * 65'536);
    // One of 4,095 arc slots and one of 8,190 graphic slots are taken. What remains is 56 bytes:
    // two page headers of 16, one record of 16 and one of 8.
    EXPECT_EQ(misc.GetUsedSize(), 2 * 65'536 - 16 * 4'094 - 8 * 8'189);
}

TEST(SdbStore, AddressTableMovesThePageAndKeepsTheOffset)
{
    DBM_AddressTable table;
    EXPECT_EQ(table.GetAddressFromTable(0x00123456), 0x00123456u) << "inactive: addresses stay";
    ASSERT_TRUE(table.InitAddressTable());
    // The upper 16 bits of an address pick the entry and the lower 16 are carried over: 0x00123456
    // uses entry 0x0012 and keeps 0x3456.
    table.SetAddressInTable(0x00120000, 0x7ABC0000);
    EXPECT_EQ(table.GetAddressFromTable(0x00123456), 0x7ABC3456u);
    EXPECT_EQ(table.GetAddressFromTable(0x00130010), 0x00000010u) << "an unmapped page maps to page 0";
    table.TerminateAddressTable();
    EXPECT_FALSE(table.IsActive());
}

} // namespace
