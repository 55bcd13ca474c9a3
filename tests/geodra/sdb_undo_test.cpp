/*
 * Checks the undo journal by what it records, what undo and redo restore, and when it drops
 * records. The journal is a ring of 64 KB pages with a chain of records; checkpoints divide the
 * chain into numbered steps, and undo and redo move a cursor along it. Recording starts with the
 * first checkpoint after undo is enabled, so tests that expect records call EnableDBUndo and then
 * RecordCheckpoint. Changes made before that checkpoint set up a state without leaving records.
 * kinds() and dump() turn the chain into values that can be compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"
#include "platform/kerlib/ker_file.h"

namespace {

class SdbUndo : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    DBM_UndoPageList& journal() { return db.GetUndoCtl().GetJournal(); }
    std::vector<uint32_t> kinds()
    {
        std::vector<uint32_t> result;
        if (!journal().IsStarted())
            return result;
        // The end record belongs to the chain, so the loop has no condition and leaves after the
        // end has been taken.
        for (DBU_Data* r = journal().GetStart();; r = DBM_UndoPageList::Next(r)) {
            // Other flag bits are masked out, so the expected lists name just the kind and these
            // three states.
            result.push_back(r->flags & (DBU_Data::kKindMask | DBU_Data::kCheckpoint | DBU_Data::kNoOperation | DBU_Data::kTemporary));
            if (r == journal().GetEnd())
                break;
        }
        return result;
    }
    std::string dump()
    {
        // The whole dump has to fit into this buffer.
        char buffer[4096] = {};
        std::FILE* stream = fmemopen(buffer, sizeof buffer, "w");
        SFM_File file;
        file.Attach(stream);
        db.DumpUndoList(&file);
        file.Flush();
        std::fclose(stream);
        return buffer;
    }
    DB_Poly* triangle()
    {
        // The first corner is repeated to close the ring, hence four points.
        SYS_Point corners[] = {{0, 0}, {90, 0}, {0, 90}, {0, 0}};
        return DB_Poly::Create(4, 1, corners, 0, 0);
    }

    TestDatabase db{3, 3, 1};
    // Recorded by its address, so it is a member that stays in place for the whole test.
    int32_t value = 5;
};

TEST_F(SdbUndo, NothingIsRecordedBeforeTheFirstCheckpoint)
{
    db.EnableDBUndo(1);
    // The page counts in these tests fit size / 65,536 + 1: 2,097,152 bytes give 33 pages, 65,536
    // bytes give 2, and 1 byte gives 1.
    EXPECT_EQ(journal().GetPageCount(), 33) << "2 MB by default";
    DB_Poly* poly = triangle();
    EXPECT_EQ(poly->RecordModifyData(0), 0);
    EXPECT_EQ(db.GetUndoCtl().Record(&value, 0), 0);
    // Answers 1 although the journal has not started, so the result does not tell whether a record
    // was made.
    EXPECT_EQ(db.GetUndoCtl().RecordTemp(&value, 0), 1);
    EXPECT_FALSE(journal().IsStarted());
    EXPECT_EQ(journal().GetCursor(), nullptr);
}

TEST_F(SdbUndo, TwoCheckpointsInARowLeaveOneAndKeepTheNumber)
{
    db.EnableDBUndo(1);
    EXPECT_EQ(db.RecordCheckpoint(SYS_String("one")), 1);
    // Nothing was recorded since "one", so number 1 is used again instead of leaving an empty
    // step. The call without a name below does not raise the number either.
    EXPECT_EQ(db.RecordCheckpoint(SYS_String("two")), 1);
    EXPECT_EQ(kinds(), std::vector<uint32_t>{DBU_Data::kCheckpoint});
    SCC_Array<DBU_ChkInfo> list;
    db.GetUndoCtl().RecordCheckpoint(nullptr);
    EXPECT_EQ(journal().GetLastNumber(), 1);
}

TEST_F(SdbUndo, CreationRecordsCreateThenModifyAndRedoReturnsTheSameHeader)
{
    db.EnableDBUndo(1);
    db.RecordCheckpoint(SYS_String("start"));
    DB_Poly* poly = triangle();
    poly->SetWidth(700);
    db.RecordCheckpoint(SYS_String("made"));
    EXPECT_EQ(kinds(), (std::vector<uint32_t>{DBU_Data::kCheckpoint, DBU_Data::kCreateObject, DBU_Data::kModifyObject,
                                              DBU_Data::kModifyData, DBU_Data::kCheckpoint}));
    db.Undo(1);
    // The pointer can still be read because undoing the creation gives the slot back to its page
    // and leaves the page in place.
    EXPECT_TRUE(poly->IsFreeSlot());
    EXPECT_EQ(db.GetTotalGeomCount(), 0);
    db.Redo(2);
    EXPECT_FALSE(poly->IsFreeSlot());
    EXPECT_EQ(poly->GetWidth(), 700);
    EXPECT_EQ(poly->GetPointCount(), 4);
    // Redo must return the header to the same slot, because the block's link and pointers such as
    // poly still name that address.
    EXPECT_EQ(poly->data->header.get(), poly);
}

TEST_F(SdbUndo, RecordingAfterUndoReleasesTheRedoTail)
{
    db.EnableDBUndo(1);
    DB_Poly* poly = triangle();
    db.RecordCheckpoint(SYS_String("start"));
    // The old points have to survive for undo, so the polygon gets a new block here. After the
    // undo that block is held by the redo tail.
    poly->SetCorner(1, SYS_Point(80, 0));
    db.RecordCheckpoint(SYS_String("moved"));
    DBD_GeomData* newer = poly->data.get();
    db.Undo(0);
    EXPECT_EQ(poly->GetCorner(1), SYS_Point(90, 0));
    EXPECT_EQ(newer->used, 4) << "the redo tail holds the newer block";
    // A new record after an undo cuts off the undone steps, and the blocks they hold have to be
    // freed with them.
    db.GetUndoCtl().Record(&value, 0);
    EXPECT_EQ(newer->used, -1) << "the newer block the tail held is free";
    EXPECT_FALSE(journal().IsRedoAvailable());
    SCC_Array<DBU_ChkInfo> redo;
    EXPECT_EQ(db.GetUndoCtl().GetRedoCheckpointArray(redo), 0);
}

TEST_F(SdbUndo, UndoZeroPassesOverPlainValuesAndNumberedUndoAppliesThem)
{
    db.EnableDBUndo(1);
    db.RecordCheckpoint(SYS_String("a"));
    db.GetUndoCtl().Record(&value, 0);
    // The 6 is not recorded at this point, so Undo(1) has to save it when it puts 5 back; Redo(2)
    // would have nothing to restore otherwise.
    value = 6;
    db.RecordCheckpoint(SYS_String("b"));
    db.Undo(0);
    EXPECT_EQ(value, 6);
    // Takes the cursor past the value record again, so that Undo(1) has a step to undo.
    db.Redo(0);
    db.Undo(1);
    EXPECT_EQ(value, 5);
    db.Redo(2);
    EXPECT_EQ(value, 6);
    db.SyncUndo(1);
    EXPECT_EQ(value, 5);
    db.SyncRedo(2);
    EXPECT_EQ(value, 6);
}

TEST_F(SdbUndo, UserCheckpointTurnsTemporaryRecordsIntoNoOperations)
{
    db.EnableDBUndo(1);
    DB_Poly* poly = triangle();
    db.RecordCheckpoint(SYS_String("start"));
    poly->SetWidth(10);
    // The sub-checkpoint takes the next number, 2, but does not end the user's step.
    EXPECT_EQ(db.RecordTempCheckpoint(), 2);
    EXPECT_TRUE(poly->GetGeomCtl()->IsTempCheckpointEnabled());
    poly->SetWidth(20);
    std::vector<uint32_t> open = kinds();
    EXPECT_EQ(open.back(), DBU_Data::kModifyData | DBU_Data::kTemporary);
    db.RecordCheckpoint(SYS_String("end"));
    std::string text = dump();
    // The three entries are the sub-checkpoint and the two records of the second SetWidth,
    // ModifyObject and ModifyData.
    EXPECT_NE(text.find("NOP\nNOP\nNOP\n"), std::string::npos) << text;
    db.Undo(0);
    // The record made before the sub-checkpoint holds the state with width 0, so undo does not
    // stop at the 10 in between.
    EXPECT_EQ(poly->GetWidth(), 0) << "the whole step goes, sub-steps included";
}

TEST_F(SdbUndo, UndoArrayListsNamedCheckpointsMostRecentFirst)
{
    db.EnableDBUndo(1);
    for (const char* name : {"a", "bb", "ccc"}) {
        db.RecordCheckpoint(SYS_String(name));
        // Keeps the checkpoints apart, since two in a row would become one.
        db.GetUndoCtl().Record(&value, 0);
        ++value;
    }
    db.RecordCheckpoint(SYS_String("dddd"));
    // One step back from "dddd", number 4, leaves the cursor on "ccc", number 3. A redo step is
    // listed under the checkpoint it starts from, which is why "ccc" appears in the redo list.
    db.Undo(0);
    SCC_Array<DBU_ChkInfo> undo;
    ASSERT_EQ(db.GetUndoCtl().GetUndoCheckpointArray(undo), 2) << "the checkpoint the cursor rests on is left out";
    EXPECT_EQ(undo[0].name, SYS_String("bb"));
    EXPECT_EQ(undo[1].name, SYS_String("a"));
    SCC_Array<DBU_ChkInfo> redo;
    ASSERT_EQ(db.GetUndoCtl().GetRedoCheckpointArray(redo), 1);
    EXPECT_EQ(redo[0].name, SYS_String("ccc")) << "the end checkpoint is not listed";
    EXPECT_TRUE(db.GetUndoCtl().SyncFindRedoCheckpoint(4));
    EXPECT_TRUE(db.GetUndoCtl().SyncFindUndoCheckpoint(2));
    EXPECT_FALSE(db.GetUndoCtl().SyncFindUndoCheckpoint(4));
}

TEST_F(SdbUndo, OddNamesKeepRecordsAlignedAndWalkableBothWays)
{
    db.EnableDBUndo(1);
    std::vector<DBU_Data*> forward;
    // Lengths of 1 to 5 cover each remainder of a division by 4, so the padding of the records
    // differs from name to name.
    for (const char* name : {"x", "yy", "zzz", "wwww", "vvvvv"}) {
        db.RecordCheckpoint(SYS_String(name));
        db.GetUndoCtl().Record(&value, 3);
    }
    for (DBU_Data* r = journal().GetStart();; r = DBM_UndoPageList::Next(r)) {
        EXPECT_EQ(Db_ToAddr(r) % 4, 0u);
        forward.push_back(r);
        if (r == journal().GetEnd())
            break;
    }
    std::vector<DBU_Data*> backward;
    for (DBU_Data* r = journal().GetEnd();; r = DBM_UndoPageList::Prev(r)) {
        // Inserted at the front, so both vectors run from start to end.
        backward.insert(backward.begin(), r);
        if (r == journal().GetStart())
            break;
    }
    EXPECT_EQ(forward, backward);
}

TEST_F(SdbUndo, StepLargerThanTheRingGrowsIt)
{
    db.GetUndoCtl().InitiateUndo(1);
    db.EnableDBUndo(1);
    EXPECT_EQ(journal().GetPageCount(), 1);
    db.RecordCheckpoint(SYS_String("big"));
    // All records belong to the one open step, so there is no older step to drop and the ring has
    // to grow. 10,001 * 16 = 160,016 bytes are more than two pages hold.
    for (int i = 0; i < 10'000; ++i)
        db.GetUndoCtl().Record(&value, 0);
    EXPECT_EQ(journal().GetPageCount(), 3) << "10,001 records of 16 bytes fill three pages";
    EXPECT_EQ(journal().GetAllocatedSize(), 3 * 65'536);
}

TEST_F(SdbUndo, FullRingDropsTheOldestSteps)
{
    db.GetUndoCtl().InitiateUndo(65'536);
    db.EnableDBUndo(1);
    EXPECT_EQ(journal().GetPageCount(), 2);
    // 40 steps of 300 records at 16 bytes make 192,000 bytes, more than the 131,072 of two pages.
    // A single step needs about 4,800, so dropping old steps makes enough room.
    for (int step = 1; step <= 40; ++step) {
        db.RecordCheckpoint(SYS_String("s"));
        for (int i = 0; i < 300; ++i)
            db.GetUndoCtl().Record(&value, 0);
    }
    EXPECT_EQ(journal().GetPageCount(), 2) << "steps were dropped instead of growing the ring";
    EXPECT_GT(journal().GetFirstCheckpoint()->GetNumber(), 1);
    db.Undo(journal().GetFirstCheckpoint()->GetNumber());
    EXPECT_EQ(journal().GetCursor(), journal().GetStart());
}

TEST_F(SdbUndo, DestroyingAnInterfaceChainSilencesEveryLink)
{
    // Counts the calls that undo makes for interface records, so 0 at the end proves that the
    // whole chain was silenced.
    struct InterfaceCtl : TestObjCtl {
        using TestObjCtl::TestObjCtl;
        int undone = 0;
        void UndoModifyInterface(DBU_Data*) override { ++undone; }
    } ctl(&db, 1);
    db.EnableDBUndo(1);
    db.RecordCheckpoint(SYS_String("start"));
    TestObject* object = ctl.CreateObject(1);
    DBU_Data* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        db.GetUndoCtl().BeginRecordingInterface();
        // The first link names the controller and has no predecessor. Later links pass the address
        // of the one before and no controller, so destroying the last link has to reach back to
        // the first.
        previous = i == 0 ? db.GetUndoCtl().EndRecordingInterface(object, 0, &ctl)
                          : db.GetUndoCtl().EndRecordingInterface(object, Db_ToAddr(previous), nullptr);
    }
    EXPECT_EQ(previous->flags & DBU_Data::kChained, DBU_Data::kChained);
    db.GetUndoCtl().DestroyInterfaceRecords(previous);
    db.Undo(1);
    EXPECT_EQ(ctl.undone, 0);
}

TEST_F(SdbUndo, DumpNamesEveryRecord)
{
    db.EnableDBUndo(1);
    DB_Poly* poly = triangle();
    db.RecordCheckpoint(SYS_String("first"));
    poly->SetWidth(1);
    db.GetUndoCtl().Record(&value, 0);
    std::string text = dump();
    char expected[512];
    DBU_Data* end = journal().GetEnd();
    // Built at run time because the addresses are not fixed. No sub-checkpoint was taken, so both
    // checkpoint lines show the first record; 24 is the size of a geometry header.
    std::snprintf(expected, sizeof expected,
                  "Current object:          %08x\nCurrent user checkpoint: %08x\nCurrent temp checkpoint: %08x\n"
                  "Last checkpoint # used : 1\n\nCheckpoint->0\tNumber:1\tfirst\n"
                  "\t\tModifyObject->%8x\tsize: %8d\tGeometry\n\t\tModifyData  ->%8x\tdata->%8x\tGeometry\n"
                  "\t\tModUsrFixDat->%8x\tvalue:%8x\n",
                  Db_ToAddr(end), Db_ToAddr(journal().GetStart()), Db_ToAddr(journal().GetStart()), Db_ToAddr(poly), 24,
                  Db_ToAddr(poly), DBM_UndoPageList::Prev(end)->data, end->object, 5u);
    EXPECT_EQ(text, expected);
}

TEST_F(SdbUndo, DeletedHeaderComesBackWithItsDataAndOwner)
{
    TestObjCtl ctl(&db, 1);
    db.EnableDBUndo(1);
    TestObject* object = ctl.CreateObject(7);
    // Object and polygon exist before checkpoint 1, so the journal covers the attaching and the
    // deletion but not their creation.
    DB_Poly* poly = triangle();
    db.RecordCheckpoint(SYS_String("start"));
    Test_AttachGeometry(db, *object, poly);
    db.RecordCheckpoint(SYS_String("attached"));
    std::string attached = Test_DumpDatabase(db);
    EXPECT_EQ(db.GetLayer(1)->GetNextGeom(nullptr, 1), poly);
    Test_DeleteGeometry(db, *object);
    EXPECT_EQ(object->GetGeometry(), nullptr);
    EXPECT_EQ(db.GetLayer(1)->GetNextGeom(nullptr, 1), nullptr);
    db.RecordCheckpoint(SYS_String("deleted"));
    db.Undo(2);
    EXPECT_EQ(Test_DumpDatabase(db), attached);
    EXPECT_EQ(object->GetGeometry(), poly);
    db.Undo(1);
    EXPECT_EQ(object->GetGeometry(), nullptr);
    // Runs from checkpoint 1 past 2 to 3 in one call, so the attaching is redone before the
    // deletion.
    db.Redo(3);
    EXPECT_EQ(object->GetGeometry(), nullptr);
    EXPECT_EQ(db.GetTotalGeomCount(), 0);
}

} // namespace
