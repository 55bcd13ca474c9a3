/*
 * Creates, deletes, undoes and redoes geometry and string headers through their controllers. Most
 * undo tests build the change record by hand and call the controller's step directly. Such a step
 * exchanges what the record holds with what the header holds, so undo must come before redo on the
 * same record. The later fixture works one level up, through the database's own Undo and Redo, to
 * see how the layers' scan indexes follow. Deleted headers and blocks are still looked at
 * afterwards, because their pages stay in place and mark them as free.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_geomctl.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"

namespace {

// A change record followed by its payload, as the journal stores a variable record.
struct RecordWithCopy {
    // The payload has to follow the record directly, since that is where the undo step looks for
    // it; its 24 bytes hold one whole geometry header.
    DBU_Data record;
    unsigned char payload[24];
};

class SdbCtl : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    TestDatabase db;
};

TEST_F(SdbCtl, RecordingAnswersZeroWithUndoOffOrWithoutAStartedJournal)
{
    TestLayer layer(&db, 2);
    DBD_GeomHdr* header = layer.CreateObject(36, SGN_POLY);
    // With undo off nothing may be recorded; with undo on there is still no started journal to
    // record into. Both answer 0, and the second pass is what marks the database as modified.
    for (int undo : {0, 1}) {
        layer.EnableUndo(undo);
        EXPECT_EQ(layer.RecordModifyData(header), 0);
        EXPECT_EQ(layer.RecordModifyObject(header), 0);
        EXPECT_EQ(layer.RecordModifyTempData(header), 0);
        EXPECT_EQ(layer.RecordModifyTempObject(header), 0);
    }
    EXPECT_EQ(db.IsDBModified(), 1) << "an attempt with undo on still marks the default database";
    // The low four bits of the flags are the recorded bits. Setting one without a record would
    // make a later change look as if it had been saved already.
    EXPECT_EQ(header->flags & 0xFu, 0u) << "nothing was recorded, so no recorded bit is set";
}

TEST_F(SdbCtl, CreationFillsHeaderAndOwnedDataBlock)
{
    TestLayer layer(&db, 3);
    // The size is given in bytes and a point takes 12, so 60 bytes make a capacity of 5.
    DBD_GeomHdr* header = layer.CreateObject(5 * 12, SGN_CIRCLE);
    ASSERT_NE(header, nullptr);
    DBD_GeomData* data = header->data.get();
    // Header and data block point at each other, so either can be reached from the other.
    EXPECT_EQ(data->header.get(), header);
    EXPECT_EQ(data->capacity, 5);
    EXPECT_EQ(data->used, 0);
    EXPECT_EQ(data->dataFlags, DBD_GeomData::kOwned | uint32_t(SGN_CIRCLE));
    EXPECT_EQ(header->node.kind, SGN_CIRCLE);
    EXPECT_EQ(header->node.tag, 0x7FFF);
    EXPECT_EQ(header->node.GetLink(), &header->node) << "a new node is alone in its ring";
    // Joining the two with a bitwise or checks in one go that both links are 0.
    EXPECT_EQ(header->prev | header->next, 0u);
}

TEST_F(SdbCtl, UndoAndRedoOfACreationGiveTheSameSlotBack)
{
    TestLayer layer(&db, 1);
    DBD_GeomHdr* header = layer.CreateObject(24, SGN_POLY);
    // Read before the undo, because a freed slot no longer holds a header.
    DbAddr data = header->data.addr;
    // The record starts without data. Undo moves the block's address into it and redo moves it
    // back and leaves 0, so the block belongs to either the header or the record and never to
    // both.
    DBU_Data record{DBU_Data::kCreateObject, Db_ToAddr(header), 0, 0};
    record.SetCtl(&layer);
    EXPECT_EQ(record.GetCtl(), &layer);
    layer.UndoCreateObject(&record);
    EXPECT_EQ(record.data, data) << "the undone creation keeps the data block";
    EXPECT_TRUE(header->IsFreeSlot());
    EXPECT_EQ(layer.GetGeomCount(), 0);
    layer.RedoCreateObject(&record);
    // Getting the same slot back keeps addresses of this header valid across undo and redo.
    EXPECT_FALSE(header->IsFreeSlot()) << "redo takes the very slot that undo gave back";
    EXPECT_EQ(header->data.addr, data);
    EXPECT_EQ(record.data, 0u);
    EXPECT_EQ(layer.GetGeomCount(), 1);
}

TEST_F(SdbCtl, UndoModifyObjectKeepsDataPointerListLinksAndKeptFlags)
{
    TestLayer layer(&db, 1);
    DBD_GeomHdr* header = layer.CreateObject(24, SGN_POLY);
    // 0x10B30000 are the bits that belong to the live header and must outlast an undo; 0x80 is an
    // ordinary flag that the recorded copy is to replace.
    header->flags = 0x10B30000u | 0x80u; // kept bits plus "filled"
    header->prev = 0x10010;
    header->next = 0x10020;
    DbAddr data = header->data.addr;
    DBD_GeomHdr copy = *header;
    copy.flags = 0x20u | 0x4000u; // clockwise, view-net coloured; no kept bits
    // This address and the zeroed links below differ from the live ones on purpose: if undo copied
    // the header whole, they would show up in it.
    copy.data.addr = 0x12345;
    copy.prev = copy.next = 0;
    copy.node.tag = 3;
    RecordWithCopy undo{{DBU_Data::kModifyObject | DBU_Data::kVariable, Db_ToAddr(header), 24, 0}, {}};
    // Copied as bytes because the payload is a plain byte array, not a header object.
    std::memcpy(undo.payload, &copy, sizeof copy);

    layer.UndoModifyObject(&undo.record);
    // The kept bits come from the live header and 0x20 and 0x4000 from the copy; 0x80 is gone
    // because the copy does not have it.
    EXPECT_EQ(header->flags, 0x10B30000u | 0x20u | 0x4000u);
    EXPECT_EQ(header->data.addr, data);
    EXPECT_EQ(header->prev, 0x10010u);
    EXPECT_EQ(header->next, 0x10020u);
    EXPECT_EQ(header->node.tag, 3);
    DBD_GeomHdr former;
    std::memcpy(&former, undo.payload, sizeof former);
    EXPECT_EQ(former.flags, 0x10B30000u | 0x80u) << "the record receives the header's former contents";
    // Redo is the same exchange run again: the payload now holds the former header, so 0x80 and
    // the tag 0x7FFF return.
    layer.RedoModifyObject(&undo.record);
    EXPECT_EQ(header->flags, 0x10B30000u | 0x80u);
    EXPECT_EQ(header->node.tag, 0x7FFF);
}

TEST_F(SdbCtl, UndoModifyDataSwapsBlocksAndHidesTheCurrentOne)
{
    TestLayer layer(&db, 1);
    DBD_GeomHdr* header = layer.CreateObject(24, SGN_POLY);
    // Two blocks take part: the one the header uses and an older one that only the record names.
    // The undo swaps the two addresses and copies no points.
    DBD_GeomData* current = header->data.get();
    DBD_GeomData* former = layer.CreateData(48);
    DBU_Data record{DBU_Data::kModifyData, Db_ToAddr(header), Db_ToAddr(former), 0};
    layer.UndoModifyData(&record);
    EXPECT_EQ(header->data.get(), former);
    EXPECT_EQ(record.data, Db_ToAddr(current));
    EXPECT_TRUE(current->dataFlags & DBD_GeomData::kSasHide);
    // By now the record names the block that was current, so that is the block freed here. A used
    // count of -1 marks a free block.
    layer.RemoveUndoData(&record);
    EXPECT_EQ(current->used, -1) << "releasing the record's data frees the kept block";
}

// A deleted header's slot is freed in every row. Its data block is kept only if undo is on and the
// checkpoint is set as well; either one alone is not enough.
TEST_F(SdbCtl, DeletionKeepsDataOnlyWithUndoAndFirstCheckpoint)
{
    struct Row {
        int undo, checkpoint;
        bool kept;
    };
    for (const Row& row : {Row{0, 0, false}, Row{1, 0, false}, Row{0, 1, false}, Row{1, 1, true}}) {
        // A new layer per row keeps the settings and the geometry count of one row out of the
        // next.
        TestLayer layer(&db, 1);
        layer.EnableUndo(row.undo);
        layer.SetCheckpointStatus(row.checkpoint);
        DBD_GeomHdr* header = layer.CreateObject(120, SGN_POLY);
        // The pointer is taken before the deletion, since the freed header can no longer lead to
        // the block.
        DBD_GeomData* data = header->data.get();
        layer.DeleteObject(header);
        EXPECT_TRUE(header->IsFreeSlot());
        EXPECT_EQ(layer.GetGeomCount(), 0);
        EXPECT_EQ(data->used == -1, !row.kept) << "undo " << row.undo << " checkpoint " << row.checkpoint;
    }
}

TEST_F(SdbCtl, TemporaryAndSketchHeadersAreDeletedPlainly)
{
    AssertRecorder recorder;
    // The database also acts as a controller for other kinds of objects, strings among them; the
    // reference states that temporary geometry is meant.
    DBC_TempGeomCtl& temp = db;
    DBD_GeomHdr* header = temp.CreateTempObject(24, SGN_POLY);
    EXPECT_TRUE(header->IsTemporary());
    // Temporary geometry lies on pages of its own that name no layer, hence -1.
    EXPECT_EQ(static_cast<DBM_LayerPage*>(DBM_Page::Of(header))->GetLayerNumber(), -1);
    temp.DeleteObject(header);
    EXPECT_TRUE(recorder.reports.empty());

    TestLayer layer(&db, 1);
    DBD_GeomHdr* sketch = layer.CreateObject(24, SGN_POLY);
    db.AddSketch(sketch);
    // A null argument asks for the first sketch, so the same call below answers null once the list
    // is empty.
    EXPECT_EQ(db.GetNextSketch(nullptr), sketch);
    layer.DeleteObject(sketch);
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_EQ(db.GetNextSketch(nullptr), nullptr) << "deleting a sketch takes it off its list";
    EXPECT_TRUE(sketch->IsFreeSlot());
}

TEST_F(SdbCtl, DeletingAnOwnedHeaderLeavesTheOwnerAlone)
{
    AssertRecorder recorder;
    TestLayer layer(&db, 1);
    DBM_ObjPageList objects;
    DBM_ObjPage* page = objects.CreatePage(&layer);
    page->SetType(5);
    // The first record of a page starts 16 bytes in, after the page header. The owner has to lie
    // inside a real page, because its type is found by masking its address down to the page.
    auto* owner = reinterpret_cast<SYS_GeomNode*>(reinterpret_cast<unsigned char*>(page) + 16);
    DBD_GeomHdr* header = layer.CreateObject(24, SGN_POLY);
    owner->kind = SGN_OWNER;
    // Owner and geometry form a ring of two. After the deletion the owner must link to itself,
    // since a link to the freed slot would lead into the free list.
    owner->SetLink(&header->node);
    header->node.SetLink(owner);
    layer.DeleteObject(header);
    EXPECT_EQ(owner->GetLink(), owner);
    EXPECT_TRUE(recorder.reports.empty()) << "a type beyond the layer's scanners is ignored quietly";
}

TEST_F(SdbCtl, DeletingOneOfTwoOwnedHeadersKeepsTheOther)
{
    AssertRecorder recorder;
    TestLayer layer(&db, 1);
    DBM_ObjPageList objects;
    DBM_ObjPage* page = objects.CreatePage(&layer);
    page->SetType(5);
    auto* owner = reinterpret_cast<SYS_GeomNode*>(reinterpret_cast<unsigned char*>(page) + 16);
    DBD_GeomHdr* first = layer.CreateObject(24, SGN_POLY);
    DBD_GeomHdr* second = layer.CreateObject(24, SGN_POLY);
    owner->kind = SGN_OWNER;
    owner->SetLink(&first->node); // ring: owner, first, second, owner
    first->node.SetLink(&second->node);
    second->node.SetLink(owner);
    // The ring is linked in one direction, so the owner's link has to be moved from the first
    // header to the second, while the second header's link back to the owner stays.
    layer.DeleteObject(first);
    EXPECT_EQ(owner->GetLink(), &second->node);
    EXPECT_EQ(second->node.GetLink(), owner);
}

TEST_F(SdbCtl, EnableRecordingClearsOnlyLiveHeaders)
{
    TestLayer layer(&db, 1);
    DBD_GeomHdr* live = layer.CreateObject(24, SGN_POLY);
    DBD_GeomHdr* freed = layer.CreateObject(24, SGN_POLY);
    // Sets all four recorded bits. EnableTempRecording clears the lower two, leaving 0xC, and
    // EnableRecording clears the rest.
    live->flags |= 0xF;
    layer.EnableTempRecording(live);
    EXPECT_EQ(live->flags & 0xFu, 0xCu);
    layer.EnableRecording(live);
    EXPECT_EQ(live->flags & 0xFu, 0u);
    layer.DeleteObject(freed);
    // In a free slot the word that held the flags links to the next free slot, so clearing bits in
    // it would break the free list.
    uint32_t word = freed->flags;
    layer.EnableRecording(freed);
    EXPECT_EQ(freed->flags, word) << "a free slot's link stays intact";
}

TEST_F(SdbCtl, SizesCountPagesLessFreeSlotsAndFreeBlocks)
{
    TestLayer layer(&db, 1);
    DBD_GeomHdr* a = layer.CreateObject(120, SGN_POLY);
    layer.CreateObject(120, SGN_POLY);
    // Two headers share one page and their two blocks share another, so four objects take two
    // pages of 65,536 bytes.
    EXPECT_EQ(layer.GetAllocatedSize(), 2 * 65'536);
    int32_t full = layer.GetUsedSize();
    layer.DeleteObject(a);
    // The header takes 24 bytes and the block 120 plus 40 of overhead, so the used size drops by
    // 184 while the pages remain allocated.
    EXPECT_EQ(layer.GetUsedSize(), full - 24 - (120 + 40)) << "a freed header and its 120-byte block";
    EXPECT_EQ(layer.GetTypeTitle(), SYS_String("Layer 1, Depth 0"));
    SYS_String info;
    EXPECT_EQ(layer.GetUndoInfo(a, &info), 1);
    EXPECT_EQ(info, SYS_String("Geometry"));
}

// Objects whose geometry a layer indexes in a polygon scan.
struct ScannedCtl : TestObjCtl {
    using TestObjCtl::TestObjCtl;
    SDB_ScanType GetScanType() override { return static_cast<SDB_ScanType>(2); }
};

// A database of three record types on two layers, type 2 indexed in a polygon scan, with every
// report recorded.
class SdbStandIns : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    AssertRecorder recorder;
    TestDatabase db {3, 2, 1};
    // Declared after db because it is given its address: members are built in this order and
    // destroyed in reverse, so the controller never outlives the database it points to.
    ScannedCtl scanned {&db, 2};
};

TEST_F(SdbStandIns, ReportInsteadOfSucceeding)
{
    DBD_GeomHdr* header = db.CreateGeom(24, 1, SGN_POLY, 0);
    header->AddToDrawGeomBuffer(nullptr); // unowned: adds nothing and says nothing
    // Builds the scan index for the types that ask for one. Type 2 does so through ScannedCtl,
    // which is why its scanner has a scan at the end.
    db.GetLayer(0)->InitializeScanner(0);
    static_cast<DB_Poly*>(header)->Draw();
    EXPECT_EQ(DBD_GeomHdr::Create(*header, 1, 0, SGN_GROUP, 0), nullptr) << "a polygon is no group to copy";
    std::vector<std::string> messages;
    // Gathers the texts so that an unexpected report could be told from the expected silence in
    // one check at the end.
    for (const auto& report : recorder.reports)
        messages.push_back(report.message);
    EXPECT_TRUE(messages.empty()) << "drawing without a drawing area draws nothing";
    EXPECT_NE(db.GetLayer(0)->GetScanner(2)->GetScan(), nullptr) << "the scanned type has its index";
}

// Every undo and redo marks the layers' scan indexes out of date, and the next query rebuilds
// them; a scanner without an index has nothing to mark. The list keeps its order.
TEST_F(SdbStandIns, ScanUpdateAfterUndoMarksTheIndex)
{
    DBD_GeomHdr* a = db.CreateGeom(24, 0, SGN_POLY, 0);
    DBD_GeomHdr* b = db.CreateGeom(24, 0, SGN_POLY, 0);
    SDB_Scanner* scanner = db.GetLayer(0)->GetScanner(2);
    // The second geometry is added first, so the list order differs from the order of creation,
    // and a rebuild that sorted by address would be noticed.
    scanner->AddTailGeom(b);
    scanner->AddTailGeom(a);
    // No index has been built yet, so undo and redo have nothing to mark and the update flag must
    // still be 0.
    db.Undo(0);
    db.Redo(0);
    EXPECT_TRUE(recorder.reports.empty()) << "no layer was initialised for a scan";

    EXPECT_EQ(scanner->GetUpdateFlag(), 0);

    db.GetLayer(0)->InitializeScanner(0);
    EXPECT_EQ(scanner->UpdScanner(), 1);
    EXPECT_EQ(scanner->GetUpdateFlag(), 0);
    recorder.reports.clear();
    // Undo only sets the flag. The index is rebuilt later by UpdScanner, which also clears the
    // flag, so several undo and redo steps in a row cost one rebuild.
    db.Undo(0);
    EXPECT_EQ(scanner->GetUpdateFlag(), 1);
    db.SyncRedo(0);
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_EQ(scanner->UpdScanner(), 1);
    EXPECT_EQ(scanner->GetUpdateFlag(), 0);
    EXPECT_EQ(scanner->GetFirst(), b) << "the list keeps its order";
    EXPECT_EQ(scanner->GetLast(), a);
}

TEST_F(SdbCtl, StringsLiveOnNoLayerAndFollowTheUndoProtocol)
{
    DBC_StringCtl& strings = db;
    EXPECT_EQ(strings.GetLayerNumber(), -1);
    // Five letters and the terminating zero make six bytes.
    DBD_StringHdr* header = strings.CreateObject(6);
    std::memcpy(header->data->GetText(), "abcde", 6);
    EXPECT_EQ(static_cast<DBM_LayerPage*>(DBM_Page::Of(header))->GetLayerNumber(), -1);
    DBU_Data record{DBU_Data::kCreateObject, Db_ToAddr(header), 0, 0};
    DbAddr data = header->data.addr;
    // While the creation is undone the record holds the text block, so after the redo the string
    // has the same block with its text untouched.
    strings.UndoCreateObject(&record);
    strings.RedoCreateObject(&record);
    EXPECT_EQ(header->data.addr, data);
    EXPECT_STREQ(header->data->GetText(), "abcde");
    EXPECT_EQ(strings.GetStringCount(), 1);
}

TEST(SdbCtlCopy, CopyTakesItsOwnOwnerId)
{
    DBU_Ctl a;
    a.EnableUndo(1);
    // The undo setting is copied but the id is not. With a shared id, a lookup could not tell the
    // two controllers apart, and records made by the copy would lead to the original.
    DBU_Ctl b(a);
    EXPECT_NE(a.GetOwnerId(), b.GetOwnerId());
    EXPECT_TRUE(b.IsUndoEnabled());
    EXPECT_EQ(DBU_Ctl::FromOwnerId(b.GetOwnerId()), &b);
}

} // namespace
