// The object operations of the typed handles (geometry box and iterators, moves and copies,
// names and string metrics, static services) and undo of handles chained over several handles.
#include "chk_support.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

using ChkObject = ChkFixture;

// Undo journal tests for handles. An entry made by RecordInterface remembers where the handle
// stood; entries of one handle from different steps are chained, newest first.
class ChkInterfaceUndo : public ChkFixture {
protected:
    // Undo on, two records a and b, and a first checkpoint (the journal records from there on).
    int32_t twoRecords()
    {
        db.EnableDBUndo(1);
        a = create();
        b = create();
        int32_t start = db.RecordCheckpoint(SYS_String("start"));
        EXPECT_NE(start, 0);
        return start;
    }
    // The handle on the record, registered and recorded.
    static void hold(ODB_QUARN_Copper& h, DB_QUARN_Record* record)
    {
        // Attach has to come first: RecordInterface enters the handle in the list of the record it
        // stands on at that moment.
        h.Attach(record);
        h.RecordInterface(0);
    }
    // Both stay null until twoRecords() has run; a test that makes its own record must not use
    // them.
    DB_QUARN_Record* a = nullptr;
    DB_QUARN_Record* b = nullptr;
};

// The box is inside out, its low corner above its high one, so it cannot be mistaken for the box
// of a real object, not even of a single point.
const SYS_Box kEmptyBox(1'066'800'000, 1'066'800'000, -1'066'800'000, -1'066'800'000);

// A 1,000 x 500 rectangle from (100, 200) on layer 1.
DB_Poly* rectangle()
{
    // Five points for four corners, since the closed outline repeats the first. The caller either
    // hands the polygon to SetGeometry or deletes it itself.
    std::vector<SYS_Point> corners{{100, 200}, {1100, 200}, {1100, 700}, {100, 700}, {100, 200}};
    return DB_Poly::Create(5, 1, corners.data(), 0, 0);
}

SYS_Box boxOf(DBI_FixHndBase& h)
{
    // The box starts with odd values, so a call that returned 1 without writing it would show in
    // the comparison.
    SYS_Box box(1, 2, 3, 4);
    EXPECT_EQ(h.GetExtents(box, 7), 1);
    return box;
}

TEST_F(ChkObject, TheBoxCoversTheGeometryAndMoveShiftsIt)
{
    ODB_QUARN_Copper h;
    h.Create();
    EXPECT_EQ(boxOf(h), kEmptyBox) << "no geometry: the empty box, and still 1";
    h.SetGeometry(*rectangle(), 1);
    EXPECT_EQ(boxOf(h), SYS_Box(100, 200, 1100, 700));
    SYS_Box asNode(1, 2, 3, 4);
    // Through the node base the overload that takes a pointer is called; it answers 0 and must
    // leave the caller's box alone.
    EXPECT_EQ(static_cast<DBR_IntNode&>(h).GetExtents(&asNode, 7), 0) << "the node's box stays neutral";
    EXPECT_EQ(asNode, SYS_Box(1, 2, 3, 4));
    h.Move(SYS_Point(-100, 50));
    // The shift is added to both corners: 100 - 100 and 200 + 50 give (0, 250), 1100 - 100 and 700
    // + 50 give (1000, 750). The length stays 2 x (1000 + 500) = 3000.
    EXPECT_EQ(boxOf(h), SYS_Box(0, 250, 1000, 750));
    EXPECT_DOUBLE_EQ(h.GetLength(), 3000.0);
    EXPECT_EQ(h.GetLayerNumber(), 1);

    ODB_QUARN_Copper wide;
    wide.Create();
    DB_Poly* thin = rectangle();
    // The width of 40 goes into a new polygon made from thin, so thin is still the test's to
    // delete. Half of 40 widens the box by 20: 100 becomes 80 and 700 becomes 720.
    wide.SetGeometry(*DB_Poly::Create(*thin, 1, 40, 0), 1);
    thin->Delete();
    EXPECT_EQ(boxOf(wide), SYS_Box(80, 180, 1120, 720)) << "half the width on every side";
}

TEST_F(ChkObject, TheIteratorsStandOnTheObjectsGeometry)
{
    ODB_QUARN_Copper h;
    h.Create();
    // Asked before any geometry exists: the iterator has to come back empty rather than stand on a
    // null parent.
    ODB_GeomIter none;
    h.GetGeomIter(&none);
    EXPECT_FALSE(none.IsValid()) << "an object without geometry gives an empty iterator";
    h.SetGeometry(*rectangle(), 1);
    DBD_GeomHdr* owned = h.GetRecord()->geom.GetGeometry();
    ODB_GeomIter geom;
    h.GetGeomIter(&geom);
    EXPECT_EQ(geom.GetParent(), owned);
    ODB_GeomGroupIter group;
    h.GetGeomGroupIter(&group);
    EXPECT_EQ(group.GetParent(), owned);
    ODB_PolyGeomIter poly;
    h.GetPolyGeomIter(&poly);
    EXPECT_EQ(poly.GetParent(), owned);
}

// The search for selected corners and segments looks at the object's own part-selected flag first.
// With the flag off it returns 0 without a look at the marks on the geometry, so flag and marks
// have to agree for a search to find anything.
TEST_F(ChkObject, SelectedCornersAndSegmentsOnlyOfAPartlySelectedObject)
{
    ODB_QUARN_Copper h;
    h.Create();
    h.SetGeometry(*rectangle(), 1);
    // Marks corner 2 and segment 2, the id at which the searches below must stop.
    auto mark = [&] {
        ODB_PolyGeomIter it;
        h.GetPolyGeomIter(&it);
        ASSERT_TRUE(it.GoTo(2));
        it.SetCrnSelected(1, 0);
        it.SetSegSelected(1, 0);
    };
    using Step = int (DBI_FixHndBase::*)(ODB_GeomIter*);
    using GroupStep = int (DBI_FixHndBase::*)(ODB_GeomGroupIter*);
    // The same two names serve both iterator kinds; the array's element type picks the overload.
    const Step steps[] = {&DBI_FixHndBase::GetNextSelectedCrn, &DBI_FixHndBase::GetNextSelectedSeg};
    const GroupStep groupSteps[] = {&DBI_FixHndBase::GetNextSelectedCrn, &DBI_FixHndBase::GetNextSelectedSeg};
    mark(); // a marked corner partly selects its owner
    ASSERT_NE(h.GetGraphicState() & kGraPartSelected, 0u);
    // The value is also the expected return. In the first pass the flag is taken off by hand while
    // the marks stay, in the second it is put back, so the flag alone makes the difference.
    for (int partly : {0, 1}) {
        if (!partly)
            h.GetRecord()->flags &= ~kGraPartSelected; // marks on the geometry, none on the object
        else
            h.GetRecord()->flags |= kGraPartSelected;
        for (Step step : steps) {
            // A fresh iterator for each call: it is invalid at the start, so one that is still
            // invalid afterwards was not touched.
            ODB_GeomIter it;
            ASSERT_EQ((h.*step)(&it), partly);
            if (partly)
                EXPECT_EQ(it.GetPolyIter().GetCurentId(), 2);
            else
                EXPECT_FALSE(it.IsValid()) << "the iterator is not touched";
        }
        for (GroupStep step : groupSteps) {
            ODB_GeomGroupIter it;
            ASSERT_EQ((h.*step)(&it), partly);
            if (partly)
                EXPECT_EQ(it.GetPolyIter().GetCurentId(), 2);
            else
                EXPECT_FALSE(it.IsValid()) << "the iterator is not touched";
        }
    }
}

TEST_F(ChkObject, ACopiedGeometryIsTransformedAndTheObjectRecorded)
{
    db.EnableDBUndo(1);
    ODB_QUARN_Copper h;
    h.Create();
    ASSERT_NE(db.RecordCheckpoint(SYS_String("empty")), 0);
    DB_Poly* source = rectangle();
    SYS_Transform quarter(SYS_Point(0, 0), 90.0, 0);
    int32_t layer = 2;
    h.CopyGeometry(*source, layer, &quarter);
    EXPECT_NE(h.GetRecord()->flags & kChkObjRecorded, 0u) << "the copy is a recorded change of the object";
    // A quarter turn about the origin takes (x, y) to (-y, x): corner (100, 200) goes to (-200,
    // 100) and (1100, 700) to (-700, 1100), which gives the box (-700, 100, -200, 1100).
    EXPECT_EQ(boxOf(h), SYS_Box(-700, 100, -200, 1100));
    EXPECT_EQ(h.GetLayerNumber(), 2);
    EXPECT_EQ(h.GetLayerDepth(), 0) << "on the layer itself, not a layer of its stack";
    EXPECT_NE(h.GetRecord()->geom.GetGeometry(), static_cast<DBD_GeomHdr*>(source)) << "a copy, not the source";
    // CopyGeometry leaves its source with the caller, unlike the SetGeometry calls above, after
    // which the test deletes nothing.
    source->Delete();
}

// Copper objects keep no name or text, so the setters have no value to store, yet each one still
// counts as a change of the object for undo. Name and string also leave a pending change notice on
// the record; the metrics do not.
TEST_F(ChkObject, NamesAndStringMetricsAreRecordedButNotStored)
{
    db.EnableDBUndo(1);
    ASSERT_NE(db.RecordCheckpoint(SYS_String("start")), 0);
    struct Row {
        const char* what;
        void (*set)(ODB_QUARN_Copper&);
        bool told; // a change of the name is told to the listeners
    };
    const Row rows[] = {
        {"name", [](ODB_QUARN_Copper& h) { h.SetName(SYS_String("n")); }, true},
        {"string", [](ODB_QUARN_Copper& h) { h.SetString(SYS_String("s"), 3); }, true},
        {"height", [](ODB_QUARN_Copper& h) { h.SetStringHeight(50); }, false},
        {"width", [](ODB_QUARN_Copper& h) { h.SetStringWidth(5); }, false},
        {"horizontal", [](ODB_QUARN_Copper& h) { h.SetStringHorJust(2); }, false},
        {"vertical", [](ODB_QUARN_Copper& h) { h.SetStringVertJust(1); }, false},
        {"position", [](ODB_QUARN_Copper& h) { h.SetStringPosition(SYS_Position{}); }, false},
    };
    for (const Row& row : rows) {
        ODB_QUARN_Copper h;
        h.Create();
        // Sends what Create left pending, so that the pending bits read below can come only from
        // the setter.
        copper.Notify();
        row.set(h);
        DB_QUARN_Record* r = h.GetRecord();
        EXPECT_NE(r->flags & kChkObjRecorded, 0u) << row.what;
        EXPECT_EQ((r->flags & kChkPendingMask) >> kChkPendingShift, row.told ? uint32_t(kChkPendingChanged) : 0u) << row.what;
        EXPECT_EQ(h.GetName().GetText(), std::string()) << row.what;
        EXPECT_EQ(h.GetString().GetText(), std::string()) << row.what;
        EXPECT_EQ(h.GetStringSize(), 0) << row.what;
        EXPECT_EQ(h.GetStringText(), nullptr) << row.what;
        // Or-ing the four values gives 0 only if all of them are 0.
        EXPECT_EQ(h.GetStringHeight() | h.GetStringWidth() | h.GetStringHorJust() | h.GetStringVertJust(), 0) << row.what;
    }
}

TEST_F(ChkObject, AttributeWritesLeaveBit31AsItIs)
{
    ODB_QUARN_Copper h;
    h.Create();
    // The raw block is read because GetAttributes leaves bit 31 out: at the end the word is
    // 0x80000000 and GetAttributes still answers 0.
    DBM_FixBase* data = h.GetData();
    data->flags = 0x80000000u;
    h.SetAttributeField({0x0F00, 8}, 5);
    EXPECT_EQ(data->flags, 0x80000500u);
    h.SetSignedAttributeField({0x00F0, 4, 24}, -1);
    // -1 fills the four bits at shift 4, adding 0xF0 to the 0x500 already there; the neighbouring
    // field and bit 31 stay.
    EXPECT_EQ(data->flags, 0x800005F0u);
    h.SetAttribute(0x1, 1);
    EXPECT_EQ(data->flags, 0x800005F1u);
    h.SetAttributes(0);
    EXPECT_EQ(data->flags, 0x80000000u);
    EXPECT_EQ(h.GetAttributes(), 0u);
    // Bit 31 was put there by hand, past the handle, so it is taken off by hand as well.
    data->flags = 0;
}

// A database that keeps the test records it is given. One call adds one element to each of the
// three vectors, so equal indexes belong together.
class TestRecordDatabase : public ChkDatabase {
public:
    void PutTestRecord(SYS_String message, SFM_File*, const SYS_Box& box, int kind) override
    {
        heard.push_back(message.GetText());
        boxes.push_back(box);
        kinds.push_back(kind);
    }
    std::vector<std::string> heard;
    std::vector<SYS_Box> boxes;
    std::vector<int> kinds;
};

TEST_F(ChkObject, TestRecordsGoToTheDefaultDatabaseOnly)
{
    TestRecordDatabase other;
    SYS_Box box(1, 2, 3, 4);
    SDB::SetDefaultDB(&other);
    ODB_QUARN_Copper::PutTestRecord(SYS_String("narrow"), nullptr, box, 3);
    // With no default database the next record goes nowhere, and the call must cope with the null
    // pointer.
    SDB::SetDefaultDB(nullptr);
    ODB_QUARN_Copper::PutTestRecord(SYS_String("lost"), nullptr, box, 4);
    // The default goes back to the fixture's database before `other`, a local, is destroyed.
    SDB::SetDefaultDB(&db);
    EXPECT_EQ(other.heard, std::vector<std::string>{"narrow"});
    ASSERT_EQ(other.boxes.size(), 1u);
    EXPECT_EQ(other.boxes[0], box);
    EXPECT_EQ(other.kinds, std::vector<int>{3});
}

// A node whose group can be chosen, to show that the static GetGroupHandle asks the node itself
// through the virtual call.
struct GroupedNode : DBR_IntNode {
    DBR_Group* GetGroupHandle() override { return group; }
    DBR_Group* group = nullptr;
};

TEST_F(ChkObject, EventsGroupsAndForeignNodes)
{
    ODB_QUARN_Copper h;
    h.Create();
    EXPECT_EQ(h.GetEvent(), copper.GetEvent(0));
    EXPECT_EQ(h.GetEvent(&db), copper.GetEvent(0));
    ChkDatabase empty;
    EXPECT_EQ(h.GetEvent(&empty), nullptr) << "no copper controller there";
    ODB_QUARN_Mask mask;
    EXPECT_EQ(mask.GetEvent(), nullptr);

    GroupedNode node;
    // Only the address is compared and nothing is read through it, so a few aligned bytes can
    // stand for the group.
    alignas(8) static unsigned char anyGroup[8];
    node.group = reinterpret_cast<DBR_Group*>(anyGroup);
    EXPECT_EQ(DBI_FixHndBase::GetGroupHandle(&node), node.group);
    EXPECT_EQ(DBI_FixHndBase::GetGroupHandle(&h), nullptr) << "an analysis object is in no group";

    SYS_Point p(5, 6);
    h.ProcessPickPoint(&p, 0);
    DBR_IntNode* pick = h.GetRecord()->handles.GetHead();
    ASSERT_NE(pick, nullptr);
    // Unregister takes the node out of the record's list without freeing it, so from here on the
    // test owns the pick point and has to delete it.
    h.Unregister(pick);
    EXPECT_EQ(h.GetRecord()->handles.GetCount(), 0);
    SYS_Point got;
    EXPECT_EQ(h.GetPickPoint(&got), 0);
    delete pick;
}

TEST_F(ChkObject, ClearingARecordBaseTellsItsHandlesAndDropsItsLinks)
{
    DB_QUARN_Record* r = create();
    ODB_QUARN_Copper h;
    h.Attach(r);
    h.RecordInterface(0);
    SYS_Point p(1, 1);
    h.ProcessPickPoint(&p, 0); // deleted with the record: it answers OnDelete with 1
    // The two nodes part ways when the record is cleared: the pick point is deleted, while the
    // handle belongs to the test and may only be detached.
    ASSERT_EQ(r->handles.GetCount(), 2);
    DbAddr next = r->next, prev = r->prev;
    // Values that are no real links, so that the zeros afterwards must come from ClearRecordBase.
    // The true links are put back at the end because the record is still in the controller's list.
    r->next = r->prev = 77;
    DBI_FixHndBase::ClearRecordBase(r);
    EXPECT_EQ(r->handles.GetHead(), nullptr);
    EXPECT_EQ(r->next, 0u);
    EXPECT_EQ(r->prev, 0u);
    EXPECT_FALSE(h.IsValid()) << "the handle lives on, on no record";
    EXPECT_FALSE(h.IsRegistered());
    r->next = next, r->prev = prev;
}

TEST_F(ChkInterfaceUndo, UndoOfACreationDetachesItsHandlesAndRedoPutsThemBack)
{
    db.EnableDBUndo(1);
    // The checkpoint comes before the creation, so Undo(before) removes the record itself and not
    // just later changes to it.
    int32_t before = db.RecordCheckpoint(SYS_String("before"));
    DB_QUARN_Record* r = create();
    ODB_QUARN_Copper h;
    h.Attach(r);
    h.RecordInterface(0);
    SYS_Point p(3, 4);
    h.ProcessPickPoint(&p, 0);
    int32_t after = db.RecordCheckpoint(SYS_String("after"));
    db.Undo(before);
    EXPECT_EQ(copper.GetObjectCount(), 0);
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(r->handles.GetHead(), nullptr) << "the pick point went with the record";
    db.Redo(after);
    EXPECT_EQ(h.GetRecord(), r);
    // The one node is h, put back by redo on the same record; the pick point does not return.
    EXPECT_EQ(r->handles.GetCount(), 1);
    EXPECT_TRUE(integrity().empty());
}

// Three handles registered on a; one of them records itself and tells the others; all move to b.
TEST_F(ChkInterfaceUndo, OneRecordingTellsEveryHandleOfTheRecordAndUndoTakesThemAllBack)
{
    twoRecords();
    ODB_QUARN_Copper h[3];
    for (auto& one : h)
        hold(one, a);
    ASSERT_EQ(a->handles.GetCount(), 3);
    DBU_Data* first[3];
    for (int i = 0; i < 3; ++i) {
        // GetInterfaceUndo gives the newest entry. After a single recording it is also the last of
        // the chain, and so holds the handle's extern id instead of the address of an earlier
        // entry.
        first[i] = h[i].GetInterfaceUndo();
        ASSERT_NE(first[i], nullptr);
        EXPECT_EQ(first[i]->data, h[i].GetExternId()) << i << ": the chain's last entry names the handle";
    }
    int32_t onA = db.RecordCheckpoint(SYS_String("on a"));
    // The checkpoint has closed the earlier entries, so new ones are needed. Recording h[1] with 1
    // makes them for h[0] and h[2] as well, which never ask for it themselves.
    h[1].RecordInterface(1);
    for (int i = 0; i < 3; ++i) {
        DBU_Data* entry = h[i].GetInterfaceUndo();
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry, first[i]) << i << ": a new entry after the checkpoint";
        EXPECT_EQ(entry->flags & (DBU_Data::kModifyInterface | DBU_Data::kChained),
                  uint32_t(DBU_Data::kModifyInterface | DBU_Data::kChained))
            << i;
        EXPECT_EQ(entry->data, Db_ToAddr(first[i])) << i << ": chained to the handle's earlier entry";
    }
    std::vector<DBR_IntNode*> order;
    // Ends on the count of three asserted above, not on a null node.
    for (DBR_IntNode* n = a->handles.GetHead(); order.size() < 3; n = n->GetNextNode())
        order.push_back(n);
    EXPECT_EQ(order, (std::vector<DBR_IntNode*>{&h[0], &h[2], &h[1]})) << "the recording handle went to the tail";
    // No further recording is needed: the entries made on a cover the moves to b, and one Undo
    // takes all three handles back.
    for (auto& one : h)
        one.Attach(b);
    int32_t onB = db.RecordCheckpoint(SYS_String("on b"));
    ASSERT_EQ(b->handles.GetCount(), 3);
    db.Undo(onA);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h[i].GetRecord(), a) << i;
    EXPECT_EQ(a->handles.GetCount(), 3);
    EXPECT_EQ(b->handles.GetHead(), nullptr);
    db.Redo(onB);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h[i].GetRecord(), b) << i;
    EXPECT_EQ(a->handles.GetHead(), nullptr);
    EXPECT_EQ(b->handles.GetCount(), 3);
}

TEST_F(ChkInterfaceUndo, AHandleOnADeletedRecordComesBackWithIt)
{
    twoRecords();
    DB_QUARN_Record* r = b;
    // The record is looked up by its address after the undo, as the pointer r is not to be relied
    // on once the record has been deleted.
    DbAddr slot = Db_ToAddr(r);
    ODB_QUARN_Copper kept;
    hold(kept, r);
    ODB_QUARN_Copper quiet; // registered but never recorded: nothing brings it back
    quiet.Attach(r);
    int32_t before = db.RecordCheckpoint(SYS_String("before"));
    quiet.RecordInterface(0);
    // quiet leaves the record before the deletion, so the undo below must bring back a list with
    // kept as its one handle.
    quiet.Release();
    ODB_QUARN_Copper deleter;
    deleter.Attach(r);
    deleter.Delete();
    EXPECT_FALSE(kept.IsValid()) << "told OnDelete";
    int32_t after = db.RecordCheckpoint(SYS_String("after"));
    db.Undo(before);
    ASSERT_EQ(copper.GetObjectCount(), 2);
    EXPECT_EQ(Db_ToAddr(kept.GetRecord()), slot) << "back on its record, in the same slot";
    EXPECT_EQ(Db_To<DB_QUARN_Record>(slot)->handles.GetHead(), &kept);
    EXPECT_EQ(Db_To<DB_QUARN_Record>(slot)->handles.GetCount(), 1);
    db.Redo(after);
    EXPECT_EQ(copper.GetObjectCount(), 1);
    EXPECT_FALSE(kept.IsValid());
}

TEST_F(ChkInterfaceUndo, AHandleThatGoesAwayTakesItsChainOutOfTheJournal)
{
    int32_t start = twoRecords();
    ODB_QUARN_Copper stays;
    hold(stays, a);
    DBU_Data* older = nullptr;
    DBU_Data* newer = nullptr;
    {
        ODB_QUARN_Copper goes;
        hold(goes, a);
        older = goes.GetInterfaceUndo();
        // The checkpoint between the two recordings makes the second a separate entry chained to
        // the first, so the destructor has a chain of two to deal with.
        ASSERT_NE(db.RecordCheckpoint(SYS_String("mid")), 0);
        goes.RecordInterface(0);
        newer = goes.GetInterfaceUndo();
        goes.Attach(b);
    }
    // The entries stay in the journal after their handle is gone, so they are turned into
    // no-operations; otherwise Undo would write to a destroyed object.
    EXPECT_EQ(older->flags, uint32_t(DBU_Data::kNoOperation));
    EXPECT_EQ(newer->flags, uint32_t(DBU_Data::kNoOperation));
    EXPECT_EQ(b->handles.GetHead(), nullptr);
    stays.Attach(b);
    db.RecordCheckpoint(SYS_String("end"));
    db.Undo(start);
    EXPECT_EQ(stays.GetRecord(), a);
    EXPECT_EQ(a->handles.GetHead(), &stays);
    EXPECT_EQ(a->handles.GetCount(), 1) << "the gone handle is not put back";
}

TEST_F(ChkInterfaceUndo, ANewStepAfterUndoTakesTheDroppedEntryOutOfTheHandlesChain)
{
    int32_t start = twoRecords();
    ODB_QUARN_Copper h;
    hold(h, a);
    DBU_Data* older = h.GetInterfaceUndo();
    h.Attach(b);
    int32_t onB = db.RecordCheckpoint(SYS_String("on b"));
    // The handle now has two entries: older, made on a, and newer, made on b after the checkpoint.
    // Undo(onB) leaves newer in the redo tail, which the next change throws away.
    h.RecordInterface(0);
    DBU_Data* newer = h.GetInterfaceUndo();
    ASSERT_NE(newer, older);
    h.Attach(a);
    db.RecordCheckpoint(SYS_String("on a"));
    db.Undo(onB);
    EXPECT_EQ(h.GetRecord(), b);
    create(); // a new step: the redo tail goes (and its place is written over)
    EXPECT_EQ(h.GetInterfaceUndo(), older) << "the chain starts at the entry that is left";
    db.RecordCheckpoint(SYS_String("three"));
    db.Undo(start);
    // Undo to the start works from older, so it succeeds only if the handle's chain no longer
    // leads through the dropped entry.
    EXPECT_EQ(h.GetRecord(), a);
    EXPECT_EQ(a->handles.GetHead(), &h);
}

TEST_F(ChkInterfaceUndo, HandlesForgetTheirChainsBeforeTheDatabaseGoes)
{
    twoRecords();
    ODB_QUARN_Copper once, twice;
    hold(once, a);
    hold(twice, b);
    ASSERT_NE(db.RecordCheckpoint(SYS_String("mid")), 0);
    // `once` keeps a single entry and `twice` a chain of two, so both ways of getting from an
    // entry to its handle are used.
    twice.RecordInterface(0);
    ASSERT_NE(twice.GetInterfaceUndo()->flags & DBU_Data::kChained, 0u);
    // The journal goes with the database, but these handles are destroyed later; a link left in
    // them would lead their destructors to entries that no longer exist.
    db.OnBeforeDeleteDB();
    EXPECT_FALSE(once.IsInterfaceRecorded());
    EXPECT_FALSE(twice.IsInterfaceRecorded()) << "found through its chain's last entry";
    EXPECT_EQ(twice.GetRecord(), b) << "the handles stay where they are";
}

} // namespace
