/*
 * Checks how a layer keeps its geometry in one list per type and its colour and visibility
 * settings under undo. Tests create headers on a layer, insert them into a scanner and walk the
 * list to compare its order. Others record checkpoints around setting changes, read the text dump
 * from a memory stream, or move list ends to forwarded addresses as garbage collection does.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "geodra/sdb/sdb_layer.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"
#include "platform/kerlib/ker_file.h"

namespace {

class SdbLayer : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    std::vector<DBD_GeomHdr*> list(DBL_Layer* layer, int32_t type)
    {
        std::vector<DBD_GeomHdr*> headers;
        // Passing the header just returned fetches its successor; a null header starts at the
        // head.
        for (DBD_GeomHdr* h = layer->GetNextGeom(nullptr, type); h; h = layer->GetNextGeom(h, type))
            headers.push_back(h);
        return headers;
    }

    TestDatabase db{3, 3, 1};
};

// The list ends and the header links must agree, or walks and garbage collection lose geometry.
TEST_F(SdbLayer, OwnedBlocksGoToTheHeadAndOthersToTheTail)
{
    DBL_Layer* layer = db.GetLayer(1);
    DBD_GeomHdr* a = layer->CreateGeom(24, SGN_POLY);
    DBD_GeomHdr* b = layer->CreateGeom(24, SGN_POLY);
    DBD_GeomHdr* c = layer->CreateGeom(24, SGN_CIRCLE);
    layer->InsertGeomIntoScanner(a, 2);
    layer->InsertGeomIntoScanner(b, 2);
    // Cleared before the insertion, which reads this flag to choose the end of the list.
    c->data->dataFlags &= ~DBD_GeomData::kOwned;
    layer->InsertGeomIntoScanner(c, 2);
    EXPECT_EQ(list(layer, 2), (std::vector<DBD_GeomHdr*>{b, a, c}));
    EXPECT_EQ(layer->GetNextPoly(nullptr, 2), b);
    EXPECT_EQ(layer->GetNextPoly(a, 2), nullptr) << "the circle is skipped";
    // Removal hides the block and clears both links; inserting it again shows it.
    layer->RemoveGeomFromScanner(a, 2);
    EXPECT_EQ(list(layer, 2), (std::vector<DBD_GeomHdr*>{b, c}));
    EXPECT_TRUE(a->data->dataFlags & DBD_GeomData::kSasHide);
    EXPECT_EQ(a->prev | a->next, 0u);
    layer->InsertGeomIntoScanner(a, 2);
    EXPECT_FALSE(a->data->dataFlags & DBD_GeomData::kSasHide);
    layer->GetScanner(2)->AddTailGeom(c);
    EXPECT_EQ(list(layer, 2), (std::vector<DBD_GeomHdr*>{a, b, c})) << "the last geometry stays where it is";
    // The database has three scanners, types 0 to 2, so 3 is out of range and b stays in its old
    // list.
    layer->InsertGeomIntoScanner(b, 3);
    EXPECT_EQ(list(layer, 2).size(), 3u) << "a type at the scanner count is ignored";
}

TEST_F(SdbLayer, UndoableValuesAreRecordedAndNotifiedOnlyWithinTheScannerCount)
{
    struct Listener : SCC_NotifierNode {
        int calls = 0;
        void OnEvent(int code, void*) override { calls += code == 3; }
    } listener;
    SDB::GetDBList().Attach(&listener);
    DBL_Layer* layer = db.GetLayer(0);
    layer->SetGeomColor(3, 7);
    EXPECT_EQ(listener.calls, 0);
    db.EnableDBUndo(1);
    db.RecordCheckpoint(SYS_String("before"));
    layer->SetGeomColor(1, 7);
    layer->SetGeomVisible(1, 0);
    layer->SetLayerVisible(0);
    EXPECT_EQ(listener.calls, 3);
    db.RecordCheckpoint(SYS_String("after"));
    // The three changes lie between the same two checkpoints, so one step takes them all back.
    db.Undo(1);
    EXPECT_EQ(layer->GetGeomColor(1), 0);
    EXPECT_EQ(layer->IsGeomVisible(1), 1);
    EXPECT_EQ(layer->IsLayerVisible(), 1);
    db.Redo(2);
    EXPECT_EQ(layer->GetGeomColor(1), 7);
    EXPECT_EQ(layer->IsLayerVisible(), 0);
    // The listener is a local and must leave the shared list before it goes out of scope.
    listener.Detach();
}

TEST_F(SdbLayer, DumpWritesNothingForEmptyListsAndNumbersEachGeometry)
{
    DBL_Layer* layer = db.GetLayer(2);
    char buffer[512] = {};
    std::FILE* stream = fmemopen(buffer, sizeof buffer, "w");
    SFM_File file;
    file.Attach(stream);
    layer->Dump(&file, -1);
    // The dump reaches the buffer only once it is flushed, so this comes before each comparison.
    file.Flush();
    EXPECT_STREQ(buffer, "");
    DBD_GeomHdr* header = layer->CreateGeom(12 * 12, SGN_POLY);
    // Ten used points of 12 bytes print as u120, out of the 144 allocated; the width of 38100
    // prints as w1.
    header->data->used = 10;
    header->data->width = 38'100;
    layer->InsertGeomIntoScanner(header, 1);
    layer->Dump(&file, -1);
    file.Flush();
    std::fclose(stream);
    char address[64];
    std::snprintf(address, sizeof address, "%x d:%x ", Db_ToAddr(header), header->data.addr);
    std::string expected = "Layer 2\n\nScanner 1\n32767-->    0 h:" + std::string(address) +
               "s144 u120 w1 POLY SDB_DELETE SDB_First SDB_Last \n\n";
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(header->node.tag, 0) << "the running index is stored in the tag";
}

TEST_F(SdbLayer, GarbagePassTwoMovesListEndsToForwardAddresses)
{
    DBL_Layer* layer = db.GetLayer(0);
    DBD_GeomHdr* a = layer->CreateGeom(24, SGN_POLY);
    SDB_Scanner* scanner = layer->GetScanner(0);
    scanner->AddTailGeom(a);
    DBD_GeomHdr* moved = layer->CreateGeom(24, SGN_POLY);
    // The forward address and the mark share one word, so UpdatePointers must strip the mark
    // before storing the address. As the only entry, a is both first and last, and both ends have
    // to move.
    a->flags = Db_ToAddr(moved) | kDbMark;
    scanner->UpdatePointers(nullptr);
    EXPECT_EQ(scanner->GetFirst(), moved);
    EXPECT_EQ(scanner->GetLast(), moved);
}

} // namespace
