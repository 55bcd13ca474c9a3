#include <gtest/gtest.h>

#include <map>
#include <string>

#include "geodra_test_support.h"

namespace {

// A change that some path fails to record, or records so that undo cannot give the exact state
// back, shows up as a dump that differs at one of the checkpoints.
TEST(SdbUndoRandom, UndoAndRedoToEveryCheckpointRestoreIdenticalDumps)
{
    TestDatabase db(3, 4, 1);
    SDB::SetDefaultDB(&db);
    TestObjCtl objects(&db, 1);
    for (int32_t id = 0; id < 40; ++id)
        objects.CreateObject(id);
    db.EnableDBUndo(1);
    Test_RandomEditor editor(db, objects, 12345);
    std::map<int32_t, std::string> dumps;
    int32_t number = db.RecordCheckpoint(SYS_String("cp 0"));
    dumps[number] = Test_DumpDatabase(db);
    for (int edit = 1; edit <= 5'000; ++edit) {
        editor.Edit();
        if (edit % 37 == 0 || edit == 5'000) {
            number = db.RecordCheckpoint(SYS_String("cp ") + SYS_String(std::to_string(edit).c_str()));
            ASSERT_NE(number, 0);
            dumps[number] = Test_DumpDatabase(db);
        }
    }
    ASSERT_EQ(db.GetUndoCtl().GetJournal().GetFirstCheckpoint()->GetNumber(), dumps.begin()->first)
        << "the 2 MB journal keeps every step of this run";
    for (auto it = dumps.rbegin(); it != dumps.rend(); ++it) {
        db.Undo(it->first);
        ASSERT_EQ(Test_DumpDatabase(db), it->second) << "undo to checkpoint " << it->first;
    }
    for (const auto& [checkpoint, dump] : dumps) {
        db.Redo(checkpoint);
        ASSERT_EQ(Test_DumpDatabase(db), dump) << "redo to checkpoint " << checkpoint;
    }
    SDB::SetDefaultDB(nullptr);
}

} // namespace
