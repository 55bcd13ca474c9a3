/*
 * Exercises a database object through its public interface: colours, the list of live databases,
 * layer stacks, undo, notifications and record creation. Each test builds its own TestDatabase,
 * whose three numbers give the geometry types, layers and highlight colours, and reads back what a
 * call left behind. Refused calls are seen through an AssertRecorder, and events through small
 * listener nodes that count or store what arrives. The default database, the database list and the
 * origin notifier outlive a single test, so the tests that use them clear the default or detach
 * their listener before their locals go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_layer.h"
#include "geodra_test_support.h"

namespace {

// Reads index by index through the public getter, so one vector comparison checks the number of
// colours as well as their values; with no colours the result is empty.
std::vector<int32_t> highlightTable(DBS_Database& db)
{
    std::vector<int32_t> table;
    for (int32_t i = 0; i < db.GetColorCount(); ++i)
        table.push_back(db.GetHighlightColor(i));
    return table;
}

// A wrong entry in the complementary rule swaps highlight colours of the wrong halves.
TEST(SdbDatabase, ComplementaryColourRuleOf32Colours)
{
    // Each row shifts by 8 inside one half of the table, e.g. 9 - 8 = 1 and 16 + 8 = 24. Index 8
    // has no row because 8 - 8 gives 0, the case checked by itself after the loop.
    struct Row {
        int32_t first, last, offset;
    } rows[] = {{1, 7, 8}, {9, 15, -8}, {16, 23, 8}, {24, 31, -8}};
    for (const Row& row : rows)
        for (int32_t i = row.first; i <= row.last; ++i)
            EXPECT_EQ(DBS_Database::GetComplimentaryColor(i, 32), i + row.offset) << "index " << i;
    EXPECT_EQ(DBS_Database::GetComplimentaryColor(8, 32), 15) << "a candidate of 0 becomes h";
}

TEST(SdbDatabase, HighlightTableOfOneSixteenAndNoColours)
{
    TestDatabase one(4, 2, 1);
    EXPECT_EQ(highlightTable(one), std::vector<int32_t>{14});
    TestDatabase none(4, 2, 0);
    EXPECT_TRUE(highlightTable(none).empty());
    EXPECT_EQ(none.GetHighlightColor(0), -1) << "an index outside the table answers -1";

    TestDatabase sixteen(4, 2, 16);
    for (int32_t i = 1; i <= 7; ++i)
        EXPECT_EQ(DBS_Database::GetComplimentaryColor(i, 16), i - 8) << "the rule itself gives " << i - 8;
    // Index 0 keeps the default 14. Indexes 1 to 7 hold 0 where the rule gave -7 to -1, index 8
    // holds 7 because its candidate was 0, and 9 to 15 hold 1 to 7.
    std::vector<int32_t> expected{14, 0, 0, 0, 0, 0, 0, 0, 7, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(highlightTable(sixteen), expected) << "negative colours are clamped into the table";
}

TEST(SdbDatabase, ColourSettersRefuseNegativeColoursAndOutOfRangeHighlightIndexes)
{
    AssertRecorder recorder;
    TestDatabase db(4, 2, 3);
    db.SetSelectColor(-1);
    db.SetHighlightColor(-5, 1);
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].message, "In DBS_Database::SetSelectColor(), Bad color");
    EXPECT_EQ(recorder.reports[1].message, "In DBS_Database::SetHighlightColor(), Bad color");
    EXPECT_EQ(db.GetSelectColor(0), 15);
    // Three colours give the indexes 0 to 2, so 3 and -1 lie just outside at either end. Index 2,
    // tried last, is the highest that takes a colour.
    db.SetHighlightColor(9, 3);
    db.SetHighlightColor(9, -1);
    EXPECT_EQ(highlightTable(db), (std::vector<int32_t>{14, 0, 0})) << "indexes outside the table are ignored";
    db.SetHighlightColor(9, 2);
    EXPECT_EQ(db.GetHighlightColor(2), 9);
}

TEST(SdbDatabase, DefaultsOfANewDatabase)
{
    TestDatabase db(5, 3, 1);
    EXPECT_EQ(db.GetBackgroundColor(0), 0);
    EXPECT_EQ(db.GetForegroundColor(0), 15);
    EXPECT_EQ(db.GetAnimationColor(0), 15);
    EXPECT_EQ(db.GetSketchColor(), 14);
    EXPECT_EQ(db.GetXORSketchColor(), 15);
    EXPECT_EQ(db.GetAllowSaveGarbageFlag(), 1);
    EXPECT_EQ(db.IsDBModified(), 0);
    EXPECT_EQ(db.GetDBName(), SYS_String("Dravonix"));
    for (int32_t type = 0; type < 5; ++type)
        EXPECT_EQ(db.IsVisible(type), 1);
    EXPECT_TRUE(db.IsEmpty());
    SYS_String name;
    // The layers are 0 to 2, so 3 belongs to none of them, yet a name is still formed from the
    // number.
    db.GetLayerName(3, &name);
    EXPECT_EQ(name, SYS_String("Layer_3"));
}

TEST(SdbDatabase, RemovingTheDefaultMakesTheFirstDatabaseTheDefaultOrNone)
{
    auto first = std::make_unique<TestDatabase>(2, 1, 1);
    auto second = std::make_unique<TestDatabase>(2, 1, 1);
    auto third = std::make_unique<TestDatabase>(2, 1, 1);
    EXPECT_EQ(SDB::GetNextDB(nullptr), first.get());
    EXPECT_EQ(SDB::GetNextDB(first.get()), second.get());
    // Making the last database the default separates the two outcomes: removing it hands the
    // default to the head of the list, while removing the head itself leaves none, although second
    // is still listed.
    SDB::SetDefaultDB(third.get());
    third.reset();
    EXPECT_EQ(SDB::default_db, first.get());
    first.reset();
    EXPECT_EQ(SDB::default_db, nullptr) << "the removed default was itself the first";
    EXPECT_EQ(SDB::GetNextDB(nullptr), second.get());
    SDB::SetDefaultDB(nullptr);
}

TEST(SdbDatabase, TemporaryDatabaseComesAndGoes)
{
    TestDatabase prime(2, 1, 1);
    TestDatabase temp(2, 1, 1);
    SDB::SetDefaultDB(&prime);
    SDB::UseTempDB(&temp);
    EXPECT_EQ(SDB::default_db, &temp);
    // Switching to the prime database does not forget the temporary one: SetTempDB brings it back
    // without being given it again. UseTempDB(nullptr) is what drops it.
    SDB::SetPrimeDB();
    EXPECT_EQ(SDB::default_db, &prime);
    SDB::SetTempDB();
    EXPECT_EQ(SDB::default_db, &temp);
    SDB::UseTempDB(nullptr);
    EXPECT_EQ(SDB::default_db, &prime);
    SDB::UseTempDB(nullptr);
    EXPECT_EQ(SDB::default_db, &prime) << "clearing no temporary database still restores the prime one";
    SDB::SetDefaultDB(nullptr);
}

TEST(SdbDatabase, ListNotifiesAdditionChangeAndRemoval)
{
    struct Listener : SCC_NotifierNode {
        std::vector<int> codes;
        void OnEvent(int code, void*) override { codes.push_back(code); }
    } listener;
    SDB::GetDBList().Attach(&listener);
    {
        // The inner scope ends the database's life while the listener is still attached, so the
        // removal is heard too. The codes are 1 from construction, 3 from the colour change and 2
        // from destruction.
        TestDatabase db(2, 1, 1);
        db.SetSelectColor(3);
    }
    listener.Detach();
    EXPECT_EQ(listener.codes, (std::vector<int>{1, 3, 2}));
}

// A layer at depth d of stack n covers n .. n + d; a missing entry breaks queries on those layers.
TEST(SdbDatabase, CoveringListsFollowLayerDepths)
{
    TestDatabase db(3, 4, 1);
    // Stack n has room for the depths that stay within the table, here 4 - 1 = 3. Depth 2 of stack
    // 1 then covers layers 1 to 3 and leaves out layer 0, which the loop below checks.
    EXPECT_EQ(db.GetLayerStackTable(1)->GetDepthSlots(), 3);
    DBL_Layer* deep = db.CreateLayerStack(1, 2);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(db.CreateLayerStack(1, 2), deep) << "an existing depth is handed back";
    for (int32_t number = 0; number < 4; ++number) {
        DBL_Layer** list = nullptr;
        int32_t count = db.GetAllLayers(number, &list);
        bool covered = std::find(list, list + count, deep) != list + count;
        EXPECT_EQ(covered, number >= 1 && number <= 3) << "layer " << number;
        EXPECT_EQ(list[0], db.GetLayer(number)) << "the prime layer comes first";
    }
    EXPECT_EQ(db.GetLayer(-1), nullptr);
    EXPECT_EQ(db.GetLayer(4), nullptr);
    EXPECT_EQ(deep->GetTypeTitle(), SYS_String("Layer 1, Depth 2"));
}

TEST(SdbDatabase, CreateLayerGrowsEveryOlderStack)
{
    TestDatabase db(2, 2, 1);
    EXPECT_EQ(db.CreateLayer(), 2);
    EXPECT_EQ(db.GetLayerCount(), 3);
    // With three layers stack 0 has 3 - 0 = 3 slots and the new stack 2 has 3 - 2 = 1. Depth 2 in
    // stack 0 reaches layer 2, which did not exist before CreateLayer.
    EXPECT_EQ(db.GetLayerStackTable(0)->GetDepthSlots(), 3);
    EXPECT_EQ(db.GetLayerStackTable(2)->GetDepthSlots(), 1);
    EXPECT_NE(db.CreateLayerStack(0, 2), nullptr);
}

TEST(SdbDatabase, NewDepthFollowsThePrimeLayersUndoBits)
{
    TestDatabase db(2, 5, 1);
    SDB::SetDefaultDB(&db);
    // Undo goes on before the deeper layer exists, so that layer can have the bit only by taking
    // it over when it is created. Switching undo off afterwards must reach it as well.
    db.EnableDBUndo(1);
    DBL_Layer* layer = db.CreateLayerStack(0, 3);
    EXPECT_TRUE(layer->IsUndoEnabled());
    db.EnableDBUndo(0);
    EXPECT_FALSE(layer->IsUndoEnabled());
    SDB::SetDefaultDB(nullptr);
}

TEST(SdbDatabase, BadTypesAndLayersOfVisibilityAndColour)
{
    AssertRecorder recorder;
    TestDatabase db(3, 2, 1);
    db.SetVisible(0, 0, -1);
    EXPECT_EQ(db.IsVisible(0), 0);
    db.SetVisible(1, 0, 2);
    // The argument orders differ: SetVisible takes the type first and the layer last, SetColor the
    // layer first and the type second. Here layer 5 is outside the table, whereas SetColor(0, 3,
    // 4) below names type 3 of a database with types 0 to 2 and is reported.
    db.SetColor(5, 1, 4);
    EXPECT_TRUE(recorder.reports.empty()) << "a layer outside the table is ignored silently";
    db.SetVisible(3, 1, -1);
    db.SetColor(0, 3, 4);
    db.IsVisible(-1);
    ASSERT_EQ(recorder.reports.size(), 3u);
    EXPECT_EQ(recorder.reports[0].message, "Bad parameter");
    EXPECT_EQ(recorder.reports[2].source, "sdb/SDB_Database_Inline");
    db.SetColor(1, 2, 9);
    EXPECT_EQ(db.GetLayer(1)->GetGeomColor(2), 9);
    db.SetVisible(2, 0, 1);
    EXPECT_EQ(db.GetLayer(1)->IsGeomVisible(2), 0);
}

TEST(SdbDatabase, FailureWithAZeroAnswerThrows)
{
    // With 0 as the recorder's answer a failed check throws instead of going on. The second case
    // fails on a colour count of -1 inside the constructor, so no database comes into being.
    AssertRecorder recorder(0);
    TestDatabase db(3, 2, 1);
    EXPECT_THROW(db.SetSelectColor(-1), SYS_Exception);
    EXPECT_THROW(TestDatabase(3, 2, -1), SYS_Exception);
}

// Keeps the selection flag in a plain member that starts set, so the test can tell whether a
// notification consumed it.
class SelectionCtl : public TestObjCtl {
public:
    using TestObjCtl::TestObjCtl;
    int IsSelChanged() const override { return changed; }
    void SetSelChanged(int on) override { changed = on; }
    int changed = 1;
};

TEST(SdbDatabase, NotifyAllWithCodeSevenNeverFiresTheSelectionEvent)
{
    struct Listener : SCC_NotifierNode {
        int calls = 0;
        void OnEvent(int, void*) override { ++calls; }
    } listener;
    TestDatabase db(3, 1, 1);
    SelectionCtl ctl(&db, 1);
    db.GetSelChangeEvent().Attach(&listener);
    db.NotifyAll(7);
    EXPECT_EQ(listener.calls, 0);
    EXPECT_EQ(ctl.changed, 1);
    // Code 3 both fires the event and clears the controller's flag; code 7 before it did neither,
    // which is why the flag was still 1 here.
    db.NotifyAll(3);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(ctl.changed, 0);
    listener.Detach();
}

TEST(SdbDatabase, UndoZeroFiresTheUndoRedoEventAndNumberedUndoDoesNot)
{
    struct Listener : SCC_NotifierNode {
        int calls = 0;
        void OnEvent(int, void*) override { ++calls; }
    } listener;
    TestDatabase db(3, 1, 1);
    SDB::SetDefaultDB(&db);
    db.GetUndoRedoEvent().Attach(&listener);
    // Zero steps back or forward without naming a number and is announced each time. The calls
    // with 4 in between must leave the count at 1.
    db.Undo(0);
    EXPECT_EQ(listener.calls, 1);
    db.Undo(4);
    db.Redo(4);
    EXPECT_EQ(listener.calls, 1);
    db.Redo(0);
    EXPECT_EQ(listener.calls, 2);
    listener.Detach();
    SDB::SetDefaultDB(nullptr);
}

TEST(SdbDatabase, CheckpointWithUndoOffChangesNothing)
{
    TestDatabase db(3, 1, 1);
    SDB::SetDefaultDB(&db);
    db.EnableTempCheckpoint();
    // The refused call answers 0 and must not use up the temporary-checkpoint bits. The same call
    // with undo on answers 1, clears the database's bit and marks the layer.
    EXPECT_EQ(db.RecordCheckpoint(SYS_String("a")), 0);
    EXPECT_TRUE(db.IsTempCheckpointEnabled()) << "the temporary-checkpoint bits stay";
    EXPECT_TRUE(db.GetLayer(0)->IsTempCheckpointEnabled());
    db.EnableDBUndo(1);
    EXPECT_EQ(db.RecordCheckpoint(SYS_String("a")), 1);
    EXPECT_FALSE(db.IsTempCheckpointEnabled());
    EXPECT_TRUE(db.GetLayer(0)->IsCheckpointSet());
    SDB::SetDefaultDB(nullptr);
}

TEST(SdbDatabase, OriginIsPublishedOnlyWhenItChanges)
{
    struct Client : SYNC<SYS_Point>::Client {
        int calls = 0;
        void OnSync(const SYS_Point&) override { ++calls; }
    } client;
    client.Join(&DBS_Database::GetOriginSync());
    TestDatabase db(2, 1, 1);
    // The notifier is the library's one and remembers what an earlier test of the run published.
    db.SetOrigin(SYS_Point(1, 1));
    // Whether the call above published depends on what ran earlier, so the count starts from zero
    // only now. Of the two equal calls that follow, the first counts and the second does not.
    client.calls = 0;
    db.SetOrigin(SYS_Point(1234, 5678));
    db.SetOrigin(SYS_Point(1234, 5678));
    EXPECT_EQ(client.calls, 1);
    EXPECT_EQ(db.GetOriginX(), 1234);
    EXPECT_EQ(db.IsDBModified(), 1);
    client.Leave();
}

TEST(SdbDatabase, RecordsAreRoutedToTheirControllers)
{
    TestDatabase db(3, 3, 1);
    SDB::SetDefaultDB(&db);
    DBD_GeomHdr* header = db.CreateGeom(36, 1, SGN_POLY, 1);
    ASSERT_NE(header, nullptr);
    // The controller of a geometry is the layer at its depth in the stack, here depth 1 of stack
    // 1, which fits because the last of the three layers is number 2.
    EXPECT_EQ(header->GetGeomCtl(), db.GetLayerStackTable(1)->GetLayerStack(1));
    EXPECT_EQ(header->GetLayerNumber(), 1);
    EXPECT_EQ(db.GetTotalGeomCount(), 1);
    db.DeleteGeom(header);
    EXPECT_EQ(db.GetTotalGeomCount(), 0);
    DBD_StringHdr* string = db.CreateString(5);
    EXPECT_EQ(db.GetStringCtl().GetStringCount(), 1);
    db.DeleteString(string);
    EXPECT_EQ(db.CreateTempGeom(24, SGN_POLY)->IsTemporary(), 1);
    SDB::SetDefaultDB(nullptr);
}

} // namespace
