/*
 * Drives a controller and its handles through edits and checks that checkpoints, undo and redo
 * give back the record state, and that listeners hear the right notices. An undo test turns
 * recording on, closes a state with RecordCheckpoint, edits, and hands the number it was given to
 * Undo or Redo; the tests take 0 as a failed checkpoint. Marks in a record's flags tell whether
 * its image is already in the journal for the current step. Changes wait as pending notices until
 * Notify tells them to the listeners of event 0, while a deletion is heard at once.
 */
#include <map>
#include <sstream>

#include "chk_support.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

using ChkUndo = ChkFixture;
using ChkNotify = ChkFixture;

// The objects' state that undo must give back, by slot: data block, attribute bits, glue; and
// the counts.
std::string dump(DBC_ObjCtlCore& ctl)
{
    // Sorted by address, so the order of the record list does not count: an undone deletion
    // returns at the list end, and a list a, b, c that comes back as a, c, b must still give the
    // same text.
    std::map<DbAddr, std::string> lines;
    for (auto* r = static_cast<DB_QUARN_Record*>(ctl.OnGetFirstHeader()); r; r = r->GetNext()) {
        std::ostringstream line;
        // data is the address of the block, so the dumps differ if undo leaves a record on an
        // equal copy elsewhere. The glue bit is reduced to 0 or 1.
        line << r->data << ' ' << (r->GetData()->flags) << ' ' << ((r->flags & kGraGlued) != 0);
        lines[Db_ToAddr(r)] = line.str();
    }
    std::ostringstream out;
    // The counts are the controller's own answers, not sums over the lines above, so a counter
    // that drifts away from the records shows up in the dump.
    out << ctl.GetObjectCount() << ' ' << ctl.GetGluedCount() << '\n';
    for (const auto& [addr, line] : lines)
        out << addr << ' ' << line << '\n';
    return out.str();
}

TEST_F(ChkUndo, AnUndoneDeletionComesBackInItsSlotAtTheListEndAsAdded)
{
    db.EnableDBUndo(1);
    DB_QUARN_Record* a = create();
    DB_QUARN_Record* b = create();
    DB_QUARN_Record* c = create();
    ODB_QUARN_Copper hb;
    hb.Attach(b);
    hb.SetAttributes(77);
    hb.SetGlued(1, kDbrOwnType);
    // Both addresses are noted before the deletion, because b must not be followed once its record
    // is gone. After the undo the record is looked up through slot again.
    DbAddr slot = Db_ToAddr(b);
    DbAddr data = b->data;
    int32_t before = db.RecordCheckpoint(SYS_String("before"));
    ASSERT_NE(before, 0);
    ChkListener listener;
    copper.GetEvent(0)->Attach(&listener);
    hb.Delete();
    EXPECT_EQ(list(), (std::vector<DbAddr>{Db_ToAddr(a), Db_ToAddr(c)}));
    ASSERT_EQ(listener.heard.size(), 1u);
    // A notice is a pair of kind and address. In these tests 1 is an added record, 2 a deleted
    // one, 3 a changed one, and 5 stands for everything, with address 0. No Notify has run yet, so
    // the deletion was told from within Delete.
    EXPECT_EQ(listener.heard[0], std::make_pair(2, slot));
    EXPECT_EQ(copper.GetGluedCount(), 0);
    // Closes the step that holds the deletion, so that Undo has a finished step to take back.
    ASSERT_NE(db.RecordCheckpoint(SYS_String("after")), 0);
    listener.heard.clear();
    db.Undo(before);
    EXPECT_EQ(list(), (std::vector<DbAddr>{Db_ToAddr(a), Db_ToAddr(c), slot})) << "same slot, at the list end";
    EXPECT_EQ(copper.GetObjectCount(), 3);
    EXPECT_EQ(Db_To<DB_QUARN_Record>(slot)->data, data);
    EXPECT_EQ(Db_To<DB_QUARN_Record>(slot)->GetData()->flags, 77u);
    EXPECT_EQ(Db_To<DB_QUARN_Record>(slot)->flags & kGraGlued, uint32_t(kGraGlued)) << "the image comes back";
    EXPECT_EQ(copper.GetGluedCount(), 1);
    EXPECT_TRUE(listener.heard.empty()) << "told when Notify runs";
    copper.Notify();
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0], std::make_pair(1, slot));
    EXPECT_EQ(copper.GetPendingCount(), 0);
    // The listener lives in this function while the event belongs to the controller, so it has to
    // be taken off before the function ends; the event would otherwise keep the address of a dead
    // object.
    copper.GetEvent(0)->Detach(&listener);
}

// A fixed seed makes the edits the same on every run, so a failure can be repeated.
TEST_F(ChkUndo, FiveThousandRandomEditsUndoneToTheCheckpointGiveAnIdenticalDump)
{
    db.EnableDBUndo(1);
    for (int i = 0; i < 30; ++i)
        create();
    int32_t start = db.RecordCheckpoint(SYS_String("start"));
    ASSERT_NE(start, 0);
    std::string initial = dump(copper);
    uint32_t seed = 84;
    // A linear congruential generator that wraps at 32 bits. The lowest bits of such a generator
    // repeat quickly, so eight are shifted out before the remainder is taken. From seed 84 the
    // first step gives 1153724323, shifted 4506735, so next(10) is 5. n must not be 0.
    auto next = [&seed](uint32_t n) { return (seed = seed * 1664525u + 1013904223u, seed >> 8) % n; };
    ODB_QUARN_Copper h;
    for (int edit = 1; edit <= 5000; ++edit) {
        int32_t count = copper.GetObjectCount();
        // Ten equally likely draws pick the edit: 0 and 1 create, 2 and 3 delete, 4 to 6 set an
        // attribute field, 7 sets or clears a single attribute bit, 8 and 9 set or clear the glue.
        uint32_t kind = next(10);
        // An empty list forces a creation: there is no record to edit, and next(0) below would
        // divide by zero.
        if (kind < 2 || count == 0) {
            h.Create();
        } else {
            h.GetFirst();
            // k runs from 0 to count - 1, so the walk stops at the last record at the latest and
            // the handle stays on a record.
            for (uint32_t k = next(uint32_t(count)); k > 0; --k)
                h.GetNext();
            if (kind < 4)
                h.Delete();
            else if (kind < 7)
                h.SetAttributeField({0xFFFF, 0}, next(0xFFFF));
            else if (kind < 8)
                h.SetAttribute(1u << next(31), int(next(2)));
            else
                h.SetGlued(int(next(2)), kDbrOwnType);
        }
        // 5000 edits give 51 checkpoints here, the last at edit 4947; the remaining 53 edits go
        // into "end". One Undo call therefore has to cross 52 steps, and one Redo call has to
        // replay them.
        if (edit % 97 == 0) {
            ASSERT_NE(db.RecordCheckpoint(SYS_String("step")), 0);
        }
    }
    int32_t last = db.RecordCheckpoint(SYS_String("end"));
    ASSERT_NE(last, 0);
    std::string final = dump(copper);
    // Guards the comparison below: if the edits had changed nothing, an Undo that does nothing
    // would pass as well.
    ASSERT_NE(final, initial);
    db.Undo(start);
    EXPECT_EQ(dump(copper), initial);
    db.Redo(last);
    EXPECT_EQ(dump(copper), final);
}

TEST_F(ChkUndo, ARecordIsCopiedOncePerCheckpoint)
{
    db.EnableDBUndo(1);
    DB_QUARN_Record* r = create();
    ASSERT_NE(db.RecordCheckpoint(SYS_String("a")), 0);
    // The journal's end serves as the measure: it moves when an entry is written and stays where
    // it is otherwise.
    DBU_Data* end = db.GetUndoCtl().GetJournal().GetEnd();
    r->RecordModifyObject();
    DBU_Data* first = db.GetUndoCtl().GetJournal().GetEnd();
    EXPECT_NE(first, end);
    EXPECT_EQ(r->flags & kChkObjRecorded, uint32_t(kChkObjRecorded));
    r->RecordModifyObject();
    EXPECT_EQ(db.GetUndoCtl().GetJournal().GetEnd(), first) << "the second change writes nothing";
    ASSERT_NE(db.RecordCheckpoint(SYS_String("b")), 0);
    // A mark left standing would make the next change look recorded already, and no image of the
    // state at "b" would be written for undo.
    EXPECT_EQ(r->flags & kChkRecordedMarks, 0u) << "the checkpoint clears the marks";
}

TEST_F(ChkUndo, OnlyARecordedDeletionMarksTheDatabaseModified)
{
    DB_QUARN_Record* plain = create();
    // Cleared after create(), so that what the creation did to the modified state cannot be taken
    // for the effect of the deletion.
    db.SetDBModified(0);
    copper.DeleteObject(plain);
    EXPECT_EQ(db.IsDBModified(), 0) << "undo off: nothing is recorded";
    db.EnableDBUndo(1);
    DB_QUARN_Record* r = create();
    ASSERT_NE(db.RecordCheckpoint(SYS_String("a")), 0);
    // With this mark a plain change would write no further image. The deletion must still be
    // recorded, and so mark the database as modified.
    r->flags |= kChkObjRecorded; // its image is in the journal already
    db.SetDBModified(0);
    copper.DeleteObject(r);
    EXPECT_EQ(db.IsDBModified(), 1);
}

TEST_F(ChkUndo, RecordingMarksAreClearedByCheckpointKind)
{
    DB_QUARN_Record* r = create();
    r->flags |= kChkRecordedMarks;
    copper.EnableTempRecording(r);
    // A temporary checkpoint starts a new round for the temporary marks alone; the two ordinary
    // marks stay until EnableRecording clears the whole set.
    EXPECT_EQ(r->flags & kChkRecordedMarks, uint32_t(kChkObjRecorded | kChkDataRecorded));
    copper.EnableRecording(r);
    EXPECT_EQ(r->flags & kChkRecordedMarks, 0u);
    DbAddr slot = Db_ToAddr(r);
    copper.DeleteObject(r);
    // In a freed slot the flags word holds the link to the next free slot. Clearing mark bits
    // there would bend the link and damage the free list, so both calls must leave such a slot
    // alone.
    uint32_t freeWord = Db_To<DBM_FixBase>(slot)->flags;
    copper.EnableRecording(Db_ToPtr(slot));
    copper.EnableTempRecording(Db_ToPtr(slot));
    EXPECT_EQ(Db_To<DBM_FixBase>(slot)->flags, freeWord) << "a free slot keeps its link";
}

TEST_F(ChkUndo, UndoTakesAChangedLayerBack)
{
    db.EnableDBUndo(1);
    ODB_QUARN_Copper h;
    h.Create();
    std::vector<SYS_Point> corners{{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}};
    int32_t empty = db.RecordCheckpoint(SYS_String("empty"));
    h.SetGeometry(*DB_Poly::Create(4, 1, corners.data(), 0, 0), 1);
    int32_t onOne = db.RecordCheckpoint(SYS_String("on 1"));
    h.SetLayerNumber(2);
    ASSERT_NE(db.RecordCheckpoint(SYS_String("on 2")), 0);
    EXPECT_EQ(h.GetLayerNumber(), 2);
    db.Undo(onOne);
    EXPECT_EQ(h.GetLayerNumber(), 1);
    // Goes further back from a state that was itself reached by undo. At "empty" the record had no
    // shape yet, hence the null geometry.
    db.Undo(empty);
    EXPECT_EQ(h.GetRecord()->geom.GetGeometry(), nullptr);
}

TEST_F(ChkUndo, ATemporaryCheckpointRecordsTheImageOnceMore)
{
    db.EnableDBUndo(1);
    DB_QUARN_Record* r = create();
    ODB_QUARN_Copper h;
    h.Attach(r);
    ASSERT_NE(db.RecordCheckpoint(SYS_String("a")), 0);
    db.EnableTempCheckpoint();
    h.SetGlued(1, kDbrOwnType);
    EXPECT_EQ(r->flags & kChkRecordedMarks & (kChkObjRecorded | kChkTempObjRecorded),
              uint32_t(kChkObjRecorded | kChkTempObjRecorded)) << "one entry serves both checkpoints";
    int32_t temp = db.RecordTempCheckpoint();
    ASSERT_NE(temp, 0);
    // The temporary checkpoint takes away just the temporary mark's claim, so the next change
    // needs a fresh image even though the ordinary step has one.
    EXPECT_EQ(r->flags & kChkTempObjRecorded, 0u);
    DBU_Data* end = db.GetUndoCtl().GetJournal().GetEnd();
    h.SetGlued(0, kDbrOwnType);
    EXPECT_NE(db.GetUndoCtl().GetJournal().GetEnd(), end) << "a temporary image is written";
    EXPECT_EQ(r->flags & kChkTempObjRecorded, uint32_t(kChkTempObjRecorded));
    // A handle that was merely attached is not in the record's handle list; RecordInterface is
    // what gets a handle listed, as the test of the moved handle shows.
    EXPECT_EQ(r->handles.GetHead(), nullptr);
}

TEST_F(ChkUndo, ModifyDataWithoutACheckpointKeepsTheBlock)
{
    db.EnableDBUndo(1);
    DB_QUARN_Record* r = create();
    DbAddr block = r->data;
    // Undo is on, but no checkpoint exists to go back to, so no copy of the block is needed: the
    // call answers 0 and the record stays on its block.
    EXPECT_EQ(copper.RecordModifyData(r), 0);
    EXPECT_EQ(r->data, block);
}

TEST_F(ChkUndo, ATemporaryRecordIsNeitherListedNorRecordedNorNotified)
{
    db.EnableDBUndo(1);
    ASSERT_NE(db.RecordCheckpoint(SYS_String("a")), 0);
    ODB_QUARN_Copper h;
    h.CreateTemp();
    ASSERT_TRUE(h.IsValid());
    EXPECT_EQ(copper.GetObjectCount(), 0);
    DBU_Data* end = db.GetUndoCtl().GetJournal().GetEnd();
    h.RecordModifyObject();
    EXPECT_EQ(db.GetUndoCtl().GetJournal().GetEnd(), end);
    copper.NotifyObjectAdded(h.GetRecord());
    EXPECT_EQ(copper.GetPendingCount(), 0);
    // Turns the same record into a listed one: the handle stays on it, and the controller now
    // finds it as its first record.
    h.ConvertFromTemp();
    EXPECT_EQ(copper.GetObjectCount(), 1);
    EXPECT_EQ(copper.OnGetFirstHeader(), h.GetRecord());
    // Deleting a temporary record must not lower the count, since the record was never part of it.
    copper.DeleteObject(copper.OnCreateTempObject());
    EXPECT_EQ(copper.GetObjectCount(), 1);
}

TEST_F(ChkUndo, UndoReselectsAndRedoUnselectsAgain)
{
    db.EnableDBUndo(1);
    DB_QUARN_Record* r = create();
    ODB_QUARN_Copper h;
    h.Attach(r);
    h.SetSelected(1, kDbrOwnType);
    int32_t selected = db.RecordCheckpoint(SYS_String("selected"));
    // Has to run before UnselectAll: once the selection is cleared there is nothing left to note
    // for the undo.
    copper.RecordSelection();
    copper.UnselectAll();
    int32_t cleared = db.RecordCheckpoint(SYS_String("cleared"));
    EXPECT_EQ(copper.GetSelectedCount(1), 0);
    db.Undo(selected);
    EXPECT_EQ(copper.GetSelectedCount(1), 1);
    EXPECT_EQ(h.IsSelected(kDbrOwnType), 1);
    db.Redo(cleared);
    EXPECT_EQ(copper.GetSelectedCount(1), 0) << "redo gives back the state after the step";
    EXPECT_EQ(h.IsSelected(kDbrOwnType), 0);
}

TEST_F(ChkUndo, AnUndoneGlueLeavesTheGluedCountRight)
{
    db.EnableDBUndo(1);
    DB_QUARN_Record* r = create();
    ODB_QUARN_Copper h;
    h.Attach(r);
    int32_t plain = db.RecordCheckpoint(SYS_String("plain"));
    h.SetGlued(1, kDbrOwnType);
    int32_t glued = db.RecordCheckpoint(SYS_String("glued"));
    EXPECT_EQ(copper.GetGluedCount(), 1);
    db.Undo(plain);
    // The flag comes back with the record's image, but the count is kept by the controller and has
    // to follow in both directions: 1, then 0 after undo, then 1 after redo.
    EXPECT_EQ(r->flags & kGraGlued, 0u);
    EXPECT_EQ(copper.GetGluedCount(), 0);
    db.Redo(glued);
    EXPECT_EQ(copper.GetGluedCount(), 1);
}

TEST_F(ChkUndo, AHandleMovedByRecordInterfaceGoesBackOnUndo)
{
    db.EnableDBUndo(1);
    DB_QUARN_Record* a = create();
    DB_QUARN_Record* b = create();
    ODB_QUARN_Copper h;
    h.Attach(a);
    int32_t onA = db.RecordCheckpoint(SYS_String("on a"));
    // Called while the handle still stands on a, so that undo knows where to return it; after the
    // move to b the old place would be lost.
    h.RecordInterface(0);
    EXPECT_TRUE(h.IsInterfaceRecorded());
    h.Attach(b);
    int32_t onB = db.RecordCheckpoint(SYS_String("on b"));
    EXPECT_EQ(b->handles.GetHead(), &h);
    db.Undo(onA);
    EXPECT_EQ(h.GetRecord(), a);
    // The record's list of handles must follow each move, or a would go on naming a handle that
    // stands on b.
    EXPECT_EQ(a->handles.GetHead(), &h);
    db.Redo(onB);
    EXPECT_EQ(h.GetRecord(), b) << "redo gives back the record undo took the handle from";
    EXPECT_EQ(a->handles.GetHead(), nullptr);
}

TEST_F(ChkNotify, ChangesAreToldOncePerNotify)
{
    DB_QUARN_Record* r = create();
    DB_QUARN_Record* s = create();
    ChkListener listener;
    copper.GetEvent(0)->Attach(&listener);
    copper.NotifyDataChanged(r);
    copper.NotifyDataChanged(r);
    copper.NotifyObjectAdded(s);
    copper.NotifyObjectDeleted(s);
    copper.Notify();
    // Four notices shrink to two: the repeated change of r is told once, and the addition of s is
    // dropped because s is deleted again. The deletion comes first, although the change of r was
    // reported before it.
    EXPECT_EQ(listener.heard, (std::vector<std::pair<int, DbAddr>>{{2, Db_ToAddr(s)}, {3, Db_ToAddr(r)}}));
    listener.heard.clear();
    copper.Notify();
    EXPECT_TRUE(listener.heard.empty());
    copper.EnableNotification(0);
    copper.NotifyDataChanged(r);
    copper.Notify();
    EXPECT_TRUE(listener.heard.empty()) << "nothing is told while disabled";
    copper.EnableNotification(1);
    copper.NotifyDataChanged(r);
    copper.Notify();
    EXPECT_EQ(listener.heard, (std::vector<std::pair<int, DbAddr>>{{3, Db_ToAddr(r)}})) << "kept, and told once";
    listener.heard.clear();
    copper.NotifyDataChanged(s);
    copper.Notify(5);
    // Notify(5) tells one notice for everything in place of the queued change of s, and empties
    // the queue with it.
    EXPECT_EQ(listener.heard, (std::vector<std::pair<int, DbAddr>>{{5, 0}}));
    EXPECT_EQ(copper.GetPendingCount(), 0);
    copper.GetEvent(0)->Detach(&listener);
}

// A record's own notices go to its controller: an added data block is told as a change, once.
TEST_F(ChkNotify, ARecordsDataAddedIsToldAsAChange)
{
    DB_QUARN_Record* r = create();
    ChkListener listener;
    copper.GetEvent(0)->Attach(&listener);
    r->NotifyDataAdded();
    r->NotifyDataChanged();
    copper.Notify();
    EXPECT_EQ(listener.heard, (std::vector<std::pair<int, DbAddr>>{{3, Db_ToAddr(r)}}));
    copper.GetEvent(0)->Detach(&listener);
}

TEST_F(ChkNotify, ASelectionChangeIsToldAsAChange)
{
    DB_QUARN_Record* r = create();
    ChkListener listener;
    copper.GetEvent(0)->Attach(&listener);
    ODB_QUARN_Copper h;
    h.Attach(r);
    h.SetSelected(1, kDbrOwnType);
    copper.Notify();
    EXPECT_EQ(listener.heard, (std::vector<std::pair<int, DbAddr>>{{3, Db_ToAddr(r)}}));
    // Both of these outlast Notify; emptying the queue does not reset them.
    EXPECT_EQ(copper.IsSelChanged(), 1);
    EXPECT_EQ(r->flags & kChkNotifiedSelect, uint32_t(kChkNotifiedSelect));
    copper.GetEvent(0)->Detach(&listener);
}

// Selecting and unselecting, with and without a data change, and an all-changed notice in
// between: after each Notify nothing is left pending, however often it is done.
TEST_F(ChkNotify, TheSelectionLeavesNothingPendingAfterNotify)
{
    DB_QUARN_Record* r = create();
    DB_QUARN_Record* s = create();
    ODB_QUARN_Copper hr, hs;
    hr.Attach(r);
    hs.Attach(s);
    // The remainders by 2, 3 and 5 repeat after 30 rounds, so 50 rounds meet each mix of a data
    // change, a selection of s and an all-changed notice. Some calls change nothing, such as
    // unselecting s in round 0 or selecting it again in round 2.
    for (int round = 0; round < 50; ++round) {
        hr.SetSelected(1, kDbrOwnType);
        if (round % 2)
            copper.NotifyDataChanged(r);
        hs.SetSelected(round % 3 != 0, kDbrOwnType);
        copper.Notify();
        EXPECT_EQ(copper.GetPendingCount(), 0) << "round " << round;
        hr.SetSelected(0, kDbrOwnType);
        if (round % 5 == 0)
            copper.Notify(5);
        else
            copper.Notify();
        EXPECT_EQ(copper.GetPendingCount(), 0) << "round " << round;
    }
}

TEST_F(ChkNotify, SetEventTakesOverTheListeners)
{
    SCC_Notifier other;
    ChkListener listener;
    other.Attach(&listener);
    // The listeners move over rather than being shared: other ends up empty, and the controller
    // keeps its own notifier. That is why the listener is detached from the controller's event at
    // the end.
    copper.SetEvent(&other, 0);
    EXPECT_EQ(other.GetCount(), 0);
    EXPECT_EQ(copper.GetEvent(0)->GetCount(), 1);
    // Activating the database tells the all-changed notice directly, without a Notify call.
    copper.OnDBActivate(1);
    EXPECT_EQ(listener.heard, (std::vector<std::pair<int, DbAddr>>{{5, 0}}));
    copper.GetEvent(0)->Detach(&listener);
}

} // namespace
