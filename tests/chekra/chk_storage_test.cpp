/*
 * Drives the fixture's copper controller through creation, deletion and garbage collection, and
 * checks the page counts, addresses and free lists that result. A created record takes a 32-byte
 * slot on a record page and a 4-byte block on a data page, so the two kinds of page fill at
 * different rates and are tested apart. Deletion puts both back on free lists that the next
 * creation draws from, while the pages stay until the database collects garbage. The last tests
 * cover the fragmentation report, the archive calls and the controller slots.
 */
#include <cstdio>
#include <string>

#include "chk_support.h"

namespace {

// Returns the controller's report as text by printing it into a temporary file. The flush must
// come before the rewind and the reading, which go through the stream itself and would miss output
// still held by the SFM_File.
std::string fragmentation(DBC_ObjCtlCore& ctl)
{
    std::FILE* stream = std::tmpfile();
    SFM_File file;
    file.Attach(stream);
    ctl.PrintFragmentation(&file);
    file.Flush();
    std::rewind(stream);
    std::string text;
    // An int, because EOF must stay distinct from every byte value.
    for (int c; (c = std::fgetc(stream)) != EOF;)
        text += char(c);
    std::fclose(stream);
    return text;
}

using ChkStorage = ChkFixture;

TEST_F(ChkStorage, The2048thCopperRecordOpensASecondHeaderPage)
{
    DB_QUARN_Record* firstRecord = create();
    // A 65536-byte page less its 16-byte header holds 2047 slots of 32 bytes, with 16 bytes left
    // over; the record above is the first of them.
    for (int i = 1; i < 2047; ++i)
        create();
    EXPECT_EQ(copper.GetRecordPageCount(), 1);
    EXPECT_EQ(copper.GetFreeHeaderHead(), 0u) << "2,047 records fill the page";
    DB_QUARN_Record* second = create();
    EXPECT_EQ(copper.GetRecordPageCount(), 2);
    EXPECT_NE(Db_PageOf(Db_ToAddr(second)), Db_PageOf(Db_ToAddr(firstRecord)));
    EXPECT_EQ(Db_ToAddr(second) & 0xFFFF, uint32_t(kDbPageHeaderBytes)) << "the first slot of the new page";
    EXPECT_EQ(static_cast<DBM_ObjPage*>(DBM_Page::Of(second))->GetType(), 1);
    EXPECT_EQ(copper.GetDataPageCount(), 1);
    EXPECT_EQ(copper.GetObjectCount(), 2048);
    EXPECT_EQ(copper.GetAllocatedSize(), 3 * 65536);
    // Two record page headers, 2048 records, and the data page less its 14332 free blocks of 4
    // bytes: 32 + 65536 + 65536 - 57328 = 73776.
    EXPECT_EQ(copper.GetUsedSize(), 2 * 16 + 32 * 2048 + 65536 - 4 * (16380 - 2048));
}

TEST_F(ChkStorage, The16381stDataBlockOpensASecondDataPage)
{
    // (65536 - 16) / 4 = 16380 blocks fill the data page exactly, so the next creation needs
    // another.
    for (int i = 0; i < 16380; ++i)
        create();
    EXPECT_EQ(copper.GetDataPageCount(), 1);
    create();
    EXPECT_EQ(copper.GetDataPageCount(), 2);
    EXPECT_EQ(static_cast<DBM_ObjPage*>(DBM_Page::Of(Db_ToPtr(copper.GetFreeDataHead())))->GetType(), kDbTypeFixData);
}

TEST_F(ChkStorage, ANewPageThreadsItsSlotsInAddressOrder)
{
    DB_QUARN_Record* r = create();
    auto* page = reinterpret_cast<unsigned char*>(DBM_Page::Of(r));
    // Slot 0 is the record just created, so the free chain begins at slot 1.
    for (int i = 1; i < 2047; ++i) {
        uint32_t word = *reinterpret_cast<uint32_t*>(page + 16 + 32 * i);
        // A free slot's first word holds the next free slot's address with kDbMark set; slot 1
        // holds page + 80. The last slot, 2046, has no successor and holds the mark alone.
        uint32_t expected = i < 2046 ? (Db_ToAddr(page) + 16 + 32 * (i + 1)) | kDbMark : kDbMark;
        ASSERT_EQ(word, expected) << "slot " << i;
    }
    EXPECT_EQ(copper.GetFreeHeaderHead(), Db_ToAddr(page) + 16 + 32);
}

TEST_F(ChkStorage, AReusedDataBlockStartsCleared)
{
    ODB_QUARN_Copper h;
    h.Create();
    h.SetAttributes(0x55);
    DbAddr block = h.GetRecord()->data;
    h.Delete();
    h.Create();
    // Proves that the same block came back; without this the zero below could come from a block
    // that was not used before.
    EXPECT_EQ(h.GetRecord()->data, block);
    EXPECT_EQ(h.GetAttributes(), 0u);
}

TEST_F(ChkStorage, FreedSlotsComeBackLastInFirstOut)
{
    DB_QUARN_Record* a = create();
    DB_QUARN_Record* b = create();
    copper.DeleteObject(a);
    copper.DeleteObject(b);
    EXPECT_EQ(create(), b);
    EXPECT_EQ(create(), a);
}

TEST_F(ChkStorage, WithoutUndoADeletedRecordsSlotAndDataGoToTheNextOne)
{
    DB_QUARN_Record* r = create();
    DbAddr slot = Db_ToAddr(r);
    DbAddr data = r->data;
    copper.DeleteObject(r);
    EXPECT_EQ(copper.GetObjectCount(), 0);
    DB_QUARN_Record* again = create();
    EXPECT_EQ(Db_ToAddr(again), slot);
    EXPECT_EQ(again->data, data);
}

TEST_F(ChkStorage, CompactionAfterDeleting2047ReleasesAPageAndAHandleReachesTheSurvivor)
{
    std::vector<DB_QUARN_Record*> records;
    for (int i = 0; i < 2048; ++i)
        records.push_back(create());
    ODB_QUARN_Copper handle;
    handle.Attach(records.back());
    handle.RecordInterface(0); // registers the handle on the record
    handle.SetAttributes(0x1234);
    // Empties the first record page and leaves the survivor alone on the second. Its data block is
    // the 2048th on the data page, behind 2047 free ones.
    for (int i = 0; i < 2047; ++i)
        copper.DeleteObject(records[size_t(i)]);
    // Deletion alone gives no page back.
    ASSERT_EQ(copper.GetRecordPageCount(), 2);
    db.CollectGarbage();
    EXPECT_EQ(copper.GetRecordPageCount(), 1);
    EXPECT_EQ(copper.GetDataPageCount(), 1);
    ASSERT_TRUE(handle.IsValid());
    EXPECT_EQ(Db_ToAddr(handle.GetRecord()) & 0xFFFF, uint32_t(kDbPageHeaderBytes)) << "moved to the first slot";
    EXPECT_EQ(handle.GetRecord(), copper.OnGetFirstHeader());
    EXPECT_EQ(handle.GetRecord(), copper.OnGetLastHeader());
    EXPECT_EQ(handle.GetAttributes(), 0x1234u) << "its data block moved with it";
    EXPECT_EQ(Db_ToAddr(handle.GetRecord()->GetData()) & 0xFFFF, uint32_t(kDbPageHeaderBytes));
    EXPECT_EQ(copper.GetAllocatedSize(), 2 * 65536);
    EXPECT_TRUE(integrity().empty());
    // The chains are sound after compaction: new records take the slots after the survivor.
    DB_QUARN_Record* next = create();
    EXPECT_EQ(Db_ToAddr(next), Db_ToAddr(handle.GetRecord()) + 32);
    EXPECT_TRUE(integrity().empty());
}

TEST_F(ChkStorage, CompactionKeepsListOrderAndReleasesEverythingOfAnEmptyController)
{
    std::vector<DB_QUARN_Record*> r;
    for (int i = 0; i < 6; ++i)
        r.push_back(create());
    std::vector<ODB_QUARN_Copper> handles(6);
    for (int i = 0; i < 6; ++i) {
        handles[size_t(i)].Attach(r[size_t(i)]);
        handles[size_t(i)].RecordInterface(0);
        // The flags carry the creation index, so order and identity can be read after the records
        // have moved.
        handles[size_t(i)].SetAttributes(uint32_t(i));
    }
    // Opens one hole at the front and one between survivors.
    for (int i : {0, 2})
        handles[size_t(i)].Delete();
    db.CollectGarbage();
    std::vector<uint32_t> order;
    // Walks the controller's list anew, since the pointers in r may be stale after the collection.
    for (DbAddr a : list())
        order.push_back(Db_To<DB_QUARN_Record>(a)->GetData()->flags);
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 3, 4, 5}));
    for (int i : {1, 3, 4, 5})
        EXPECT_EQ(handles[size_t(i)].GetAttributes(), uint32_t(i));
    EXPECT_TRUE(integrity().empty());
    for (int i : {1, 3, 4, 5})
        handles[size_t(i)].Delete();
    db.CollectGarbage();
    // Zero means that the data page went as well as the record page.
    EXPECT_EQ(copper.GetAllocatedSize(), 0);
    EXPECT_EQ(copper.GetFreeHeaderHead(), 0u);
    EXPECT_EQ(copper.GetFreeDataHead(), 0u);
}

TEST_F(ChkStorage, CompactionOfFullPagesMovesNothing)
{
    std::vector<DbAddr> before;
    // Exactly one full page: there is no hole to fill, so the addresses must stay as they were.
    for (int i = 0; i < 2047; ++i)
        before.push_back(Db_ToAddr(create()));
    db.CollectGarbage();
    EXPECT_EQ(list(), before);
    EXPECT_EQ(copper.GetFreeHeaderHead(), 0u);
    EXPECT_EQ(copper.GetRecordPageCount(), 1);
}

TEST_F(ChkStorage, FragmentationCountsFreeRunsFollowedBySlots)
{
    create();
    DB_QUARN_Record* middle = create();
    create();
    copper.DeleteObject(middle);
    std::string text = fragmentation(copper);
    EXPECT_NE(text.find("\nQUARN_Copper\n"), std::string::npos);
    // The runs cover the page's 2047 slots: used, freed, used, then the 2044 slots not yet taken,
    // 2044 * 32 = 65408 bytes.
    EXPECT_NE(text.find("        Used         1      32\n        Free         1      32\n        Used         1      32\n"
                        "        Free      2044   65408\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Fragmentation: 50%   Slots Used: 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Pages: Used: 1   Free: 0   Total Slots Used: 2\n"), std::string::npos) << text;
    size_t data = text.find("-------------- DATA -----------------");
    ASSERT_NE(data, std::string::npos);
    // The search starts at the DATA heading, so only the data section can match. Deleting the
    // middle record freed its block too, hence the same pattern in 4-byte units.
    EXPECT_NE(text.find("        Used         1       4\n        Free         1       4\n", data), std::string::npos) << "the data page's runs";
}

TEST_F(ChkStorage, ArchiveInputAndOutputRefuse)
{
    std::vector<uint8_t> bytes;
    CArchive archive(bytes, CArchive::store);
    testing::internal::CaptureStderr();
    // Both calls return 0 and leave a message on stderr that names the type.
    EXPECT_EQ(copper.Write(archive, 0), 0);
    EXPECT_EQ(copper.Read(archive, 5), 0);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("QUARN_Copper"), std::string::npos);
}

TEST_F(ChkStorage, EachTypeEntersItsSlotWithItsTitle)
{
    EXPECT_EQ(db.GetCtl(1), &copper);
    EXPECT_EQ(db.GetCtl(5), &traps);
    EXPECT_STREQ(traps.GetTypeTitle().GetText(), "QUARN_AcidTrap");
    EXPECT_EQ(copper.GetScanType(), 1);
    EXPECT_EQ(copper.IsDRCOn(), 0);
    // The low 31 bits are set and the top bit is clear.
    EXPECT_EQ(ODB_QUARN_Copper::TempFlags()->word, 0x7FFFFFFFu);
}

} // namespace
