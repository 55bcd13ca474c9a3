/*
 * Fills a small database, collects its garbage and checks that the store is packed while its
 * contents read the same. The random tests compare text dumps taken before and after collecting or
 * editing; the others build a few records by hand and check the exact slots and block sizes that
 * result. A collection may move headers and their records, so a moved header is found again
 * through the first page of its chain.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"

namespace {

class SdbGc : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    TestDatabase db{3, 4, 1};
};

// A database after 3,000 random edits with undo on: garbage in every pool and in the journal.
class SdbGcRandom : public SdbGc {
protected:
    void SetUp() override
    {
        SdbGc::SetUp();
        for (int32_t id = 0; id < 60; ++id)
            objects.CreateObject(id);
        // The 60 objects exist before undo is switched on, so the journal begins with the edits
        // and not with their creation.
        db.EnableDBUndo(1);
        db.RecordCheckpoint(SYS_String("start"));
        for (int edit = 1; edit <= 3'000; ++edit) {
            editor.Edit();
            if (edit % 50 == 0)
                db.RecordCheckpoint(SYS_String("step"));
        }
        editor.MarkCorners(200);
        editor.MakeTemporaries(300);
    }

    // Declaration order matters: the editor refers to the objects and both refer to the database,
    // which the base class builds first.
    TestObjCtl objects{&db, 1};
    Test_RandomEditor editor{db, objects, 777};
};

// A pointer that pass 2 misses (ring, list, data, string, arc or graphic record) leaves a dump that
// differs, a broken list order, or an integrity problem.
TEST_F(SdbGcRandom, CollectionKeepsEveryDumpAndLeavesACleanStore)
{
    std::string before = Test_DumpDatabase(db);
    std::string order = Test_DumpScannerOrder(db);
    int32_t allocatedBefore = db.GetTotalAllocatedSize();
    db.CollectGarbage();
    EXPECT_EQ(Test_DumpDatabase(db), before);
    EXPECT_EQ(Test_DumpScannerOrder(db), order) << "the lists keep their order";
    EXPECT_EQ(Test_RunIntegrity(), std::vector<std::string>{});
    EXPECT_LE(db.GetTotalAllocatedSize(), allocatedBefore);
    for (int32_t number = 0; number < db.GetLayerCount(); ++number)
        db.GetLayerStackTable(number)->ForEachLayer([](DBL_Layer* layer) {
            const DBM_FlexDataPool& pool = layer->GetDataPool();
            // Walks the general list through its third link to the zero address. A packed page has
            // at most one free block, its tail, and a full page may have none, hence an upper
            // bound.
            int32_t freeBlocks = 0;
            for (DbAddr at = pool.general; at; at = Db_To<DBM_FlexFreeSlot>(at)->third)
                ++freeBlocks;
            EXPECT_LE(freeBlocks, pool.GetDataPageCount()) << "only page tails are free";
        });
    EXPECT_TRUE(db.IsDBUndoEnabled());
    EXPECT_EQ(db.GetUndoCtl().GetCheckpointNumber(), 1) << "a new journal starts with a checkpoint";
    int32_t packed = db.GetTotalAllocatedSize();
    db.CollectGarbage();
    EXPECT_EQ(db.GetTotalAllocatedSize(), packed) << "a packed store stays as it is";
    EXPECT_EQ(Test_DumpDatabase(db), before);
}

// Free lists rebuilt wrongly hand out slots twice; edits after a collection would then not undo.
TEST_F(SdbGcRandom, EditsAfterCollectionUndoAndRedo)
{
    db.CollectGarbage();
    std::string collected = Test_DumpDatabase(db);
    for (int edit = 0; edit < 400; ++edit)
        editor.Edit();
    // The collection left a journal whose first checkpoint is 1, so Undo(1) takes back all 400
    // edits and the number returned here brings them back.
    int32_t last = db.RecordCheckpoint(SYS_String("after"));
    std::string edited = Test_DumpDatabase(db);
    db.Undo(1);
    EXPECT_EQ(Test_DumpDatabase(db), collected);
    db.Redo(last);
    EXPECT_EQ(Test_DumpDatabase(db), edited);
}

TEST_F(SdbGc, LoneHeaderInTheLastPageMovesToTheFirstSlot)
{
    DBL_Layer* layer = db.GetLayer(0);
    std::vector<DBD_GeomHdr*> headers;
    // A page takes 2,730 headers: 16 bytes of page header and 2,730 slots of 24 bytes make 65,536.
    // Two full pages and one more header are 5,461, which opens a third page.
    for (int i = 0; i < 2 * 2'730 + 1; ++i)
        headers.push_back(layer->CreateGeom(12, SGN_POLY));
    EXPECT_EQ(layer->GetPageCount(), 3);
    for (size_t i = 0; i + 1 < headers.size(); ++i)
        layer->DeleteObject(headers[i]);
    DB_Poly* survivor = static_cast<DB_Poly*>(headers.back());
    survivor->AddCorner(SYS_Point(4, 4));
    db.CollectGarbage();
    EXPECT_EQ(layer->GetPageCount(), 1);
    auto* first = reinterpret_cast<DBD_GeomHdr*>(reinterpret_cast<unsigned char*>(layer->chain1.GetFirst()) + 16);
    EXPECT_FALSE(first->IsFreeSlot());
    EXPECT_EQ(first->GetPoint(0)->x, 4);
    // The data block points back at its header, so moving the header must update the links in both
    // directions.
    EXPECT_EQ(first->data->header.get(), first);
    EXPECT_EQ(layer->freeHead, Db_ToAddr(first) + 24);
}

TEST_F(SdbGc, BlocksShrinkToTheirUsedItems)
{
    DBL_Layer* layer = db.GetLayer(1);
    DBD_GeomHdr* points = layer->CreateGeom(100 * 12, SGN_POLY);
    points->data->used = 3;
    // Both headers are live and fill the first two slots, so this one has no hole to move into and
    // its pointer is still used after the collection.
    DBD_GeomHdr* empty = layer->CreateGeom(4 * 12, SGN_POLY);
    DBD_StringHdr* text = db.CreateString(20);
    std::strcpy(text->data->GetText(), "a");
    // Two bytes are used, the letter and its terminator; the packed block ends with a capacity of
    // 4, not 2.
    text->data->used = 2;
    db.CreateString(20);
    db.CollectGarbage();
    auto* moved = reinterpret_cast<DBD_GeomHdr*>(reinterpret_cast<unsigned char*>(layer->chain1.GetFirst()) + 16);
    EXPECT_EQ(moved->data->capacity, 3);
    EXPECT_EQ(moved->data->used, 3);
    EXPECT_EQ(empty->data->capacity, 0) << "an empty block keeps no room";
    DBM_FlexDataPool& pool = layer->GetDataPool();
    auto* tail = Db_To<DBM_FlexBase>(pool.general);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(tail), reinterpret_cast<unsigned char*>(empty->data.get()) + 40)
        << "the rest of the page is one free block on the general list";
    auto* string = reinterpret_cast<DBD_StringHdr*>(reinterpret_cast<unsigned char*>(db.GetStringCtl().chain1.GetFirst()) + 16);
    EXPECT_EQ(string->data->capacity, 4);
    EXPECT_STREQ(string->data->GetText(), "a");
}

TEST_F(SdbGc, LargeBlocksStayAndTheirRecordsAreRepaired)
{
    DBL_Layer* layer = db.GetLayer(2);
    // This polygon takes the first slot and the first arc record. Deleting it later leaves holes
    // ahead of the big polygon, whose header then has to move down.
    DBD_GeomHdr* gone = layer->CreateGeom(24, SGN_POLY);
    DB_Poly* gonePoly = static_cast<DB_Poly*>(gone);
    gonePoly->AddCorner(SYS_Point(0, 0));
    gonePoly->InsertArc(0, SYS_Point(1, 1), 1);
    DB_Poly* big = static_cast<DB_Poly*>(layer->CreateGeom(6'000 * 12, SGN_POLY));
    big->AddCorner(SYS_Point(1, 2));
    big->AddCorner(SYS_Point(3, 4));
    big->InsertArc(0, SYS_Point(7, 8), 9);
    big->SetMiscGraData(1, 0x10, 1);
    DBD_GeomData* block = big->data.get();
    gone->Delete();
    db.CollectGarbage();
    auto* moved = reinterpret_cast<DB_Poly*>(reinterpret_cast<unsigned char*>(layer->chain1.GetFirst()) + 16);
    EXPECT_EQ(moved->data.get(), block) << "a large block keeps its address";
    EXPECT_EQ(block->header.get(), moved);
    ASSERT_NE(moved->GetArc(0), nullptr);
    EXPECT_EQ(moved->GetArc(0)->radius, 9);
    EXPECT_EQ(moved->GetHighlightedCount(), 0) << "no part bit was set, so nothing is counted";
    // The count depends on the summary bit. Once that is set, the mark on corner 1 is found, which
    // shows that its graphic record came through the collection.
    moved->flags |= DBD_GeomHdr::kPartHighlighted;
    EXPECT_EQ(moved->GetHighlightedCount(), 1);
}

} // namespace
