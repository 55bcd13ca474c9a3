/*
 * Checks group trees, the iterators that walk and edit them, and the owners that hold a polygon,
 * circle or group as their geometry. A group item can carry a geometry node, a sub-group or both,
 * and each test builds such items, hands them to an iterator or owner, and then reads back order,
 * parents, layers and scanner lists. Giving geometry to an owner is what puts its members on the
 * layer's scanner list; loose geometry stays off it. Temporaries given through SetGeometry are
 * used up, while CopyGeometry leaves its source to the caller. The last test mixes these edits at
 * random under undo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "geodra/sdb/sdb_geomparent.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_layer.h"
#include "geodra_test_support.h"

namespace {

// The objects are registered under this type, and the scanner lists are read with the same number;
// with two different values the lists would not show the owners' geometry.
constexpr int32_t kType = 1;

class SdbGroup : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    // A closed triangle: four points, the last equal to the first, so three segments. A temporary
    // one is made empty and filled afterwards, and the layer argument has no effect on it.
    DB_Poly* poly(int32_t x, int32_t layer = 1, bool temp = false)
    {
        std::vector<SYS_Point> c{{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 0}};
        if (temp) {
            DB_Poly* p = DB_Poly::CreateTemp(4, 0);
            p->SetTemp(4, c.data());
            return p;
        }
        return DB_Poly::Create(4, layer, c.data(), 0, 0);
    }
    SYS_GeomNode* node(DBD_GeomHdr* h) { return &h->node; }
    // P1, P2 with sub-group S holding P3, P4.
    DB_GeomGroup* tree(int32_t layer = 1)
    {
        DB_GeomGroup* top = DB_GeomGroup::Create(0, layer, 2);
        DB_GeomGroup* sub = DB_GeomGroup::Create(0, layer, 2);
        p[0] = poly(0, layer), p[1] = poly(100, layer), p[2] = poly(200, layer), p[3] = poly(300, layer);
        sub->AddItm({Db_ToAddr(node(p[2])), 0, 0});
        sub->AddItm({Db_ToAddr(node(p[3])), 0, 0});
        top->AddItm({Db_ToAddr(node(p[0])), 0, 0});
        // One item holds P2 and the sub-group together, so P2 is the place in the parent from
        // which the walk goes down to P3 and P4. The fixture's p and s refer to the latest tree
        // built.
        top->AddItm({Db_ToAddr(node(p[1])), Db_ToAddr(sub), 0});
        s = sub;
        return top;
    }
    // Constructs the owner in place, inside storage that belongs to the object, so the result must
    // not be deleted by the caller.
    DBD_GeomParent* owner(int32_t id)
    {
        TestObject* object = objects.CreateObject(id);
        return new (&object->owner) DBD_GeomParent();
    }
    int32_t tempCount() { return db.GetTempGeomCtl().GetGeomCount(); }
    // Gives the list in its stored order. A circle has to be told apart by kind first, because its
    // block holds a centre and radius instead of points.
    std::vector<int32_t> scannerXs(int32_t layer)
    {
        std::vector<int32_t> xs;
        for (DBD_GeomHdr* h = db.GetLayer(layer)->GetScanner(kType)->GetFirst(); h; h = Db_To<DBD_GeomHdr>(h->next))
            xs.push_back(h->node.kind == SGN_CIRCLE ? DB_Circle::Of(h)->GetCenter().x : h->GetPoint(0)->x);
        return xs;
    }

    TestDatabase db{3, 3, 1};
    TestObjCtl objects{&db, kType};
    DB_Poly* p[4] = {};
    DB_GeomGroup* s = nullptr;
};

TEST_F(SdbGroup, GlobalWalkIsPreOrderAndStopsOnTheLast)
{
    DB_GeomGroup* top = tree();
    ODB_GeomGroupIter it(top->node);
    EXPECT_EQ(it.GetCurentGeom(), node(p[0]));
    std::vector<SYS_GeomNode*> seen;
    // The walk moves before it reports, so P1, where the iterator starts, is not in the list. The
    // call that fails at the end leaves the iterator on P4.
    while (it.GetGlobalNextGroup())
        seen.push_back(it.GetCurentGeom());
    EXPECT_EQ(seen, (std::vector<SYS_GeomNode*>{node(p[1]), node(p[2]), node(p[3])}));
    EXPECT_EQ(it.GetCurentGeom(), node(p[3]));
    it.GetGlobalPrevGroup();
    EXPECT_EQ(it.GetCurentGeom(), node(p[2]));
    EXPECT_EQ(it.GetGlobalPrevGroup(), 1);
    EXPECT_EQ(it.GetCurentGeom(), node(p[1])) << "from P3 the parent at the holding item";
    int32_t index = -1;
    EXPECT_EQ(it.GetGroup(&index), top);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(it.GetGlobalLastGroup(), 1);
    EXPECT_EQ(it.GetCurentGeom(), node(p[3]));
    EXPECT_EQ(it.GetGlobalFirstGroupCrn(), 1);
    // Counting starts at 1 for the corner the iterator already stands on: four polygons of four
    // points give 16.
    int corners = 1;
    while (it.GetGlobalNextGroupCrn())
        ++corners;
    EXPECT_EQ(corners, 16);
    ASSERT_EQ(it.GetGlobalLastGroupSeg(), 1);
    EXPECT_EQ(it.GetCurentGeom(), node(p[3]));
    // Four corners give segments 0, 1 and 2, so the last segment starts at corner 2. Walking back
    // over four polygons then counts 4 times 3, which is 12.
    EXPECT_EQ(it.GetPolyIter().GetCurentId(), 2);
    int segments = 1;
    while (it.GetGlobalPrevGroupSeg())
        ++segments;
    EXPECT_EQ(segments, 12);
    EXPECT_EQ(it.GetCurentGeom(), node(p[0]));
}

TEST_F(SdbGroup, SetGroupOnAnEmptyGroup)
{
    DB_GeomGroup* empty = DB_GeomGroup::Create(0, 1, 1);
    ODB_GeomGroupIter it;
    // With 0 as second argument an empty group is accepted and the iterator is valid without a
    // current item, which lets other tests fill a new group through it. With 1 the same group is
    // refused.
    EXPECT_EQ(it.SetGroup(empty, 0), 1);
    EXPECT_EQ(it.GetCurentGeom(), nullptr);
    EXPECT_EQ(it.IsValid(), 1);
    EXPECT_EQ(it.SetGroup(empty, 1), 0);
    EXPECT_EQ(it.GetFirstGroup(), 0);
}

TEST_F(SdbGroup, InsertingASubGroupTakesItFromItsHolder)
{
    DB_GeomGroup* g = DB_GeomGroup::Create(0, 1, 4);
    DB_GeomGroup* h = DB_GeomGroup::Create(0, 1, 4);
    DB_GeomGroup* s1 = DB_GeomGroup::Create(0, 1, 0);
    DB_GeomGroup* s2 = DB_GeomGroup::Create(0, 1, 0);
    g->AddItm({Db_ToAddr(node(poly(0))), 0, 0});
    g->AddItm({0, Db_ToAddr(s1), 0});
    g->AddItm({0, Db_ToAddr(s2), 0});
    // The polygon has index 0, the first sub-group 1 and the second 2. Taking the first one out
    // must close the gap and lower the index stored in the second, or its way back to the parent
    // would point past the end.
    EXPECT_EQ(s2->GetIndexInParent(), 2);
    h->InsertItm(0, {0, Db_ToAddr(s1), 0});
    EXPECT_EQ(g->GetItmCount(), 2);
    EXPECT_EQ(s2->GetIndexInParent(), 1);
    EXPECT_EQ(s1->GetParentGroup(), h);
    EXPECT_EQ(s1->GetIndexInParent(), 0);
}

TEST_F(SdbGroup, ExcludeBeforeKeepsTheCurrentItem)
{
    DB_GeomGroup* g = DB_GeomGroup::Create(0, 1, 4);
    ODB_GeomGroupIter it;
    it.SetGroup(g, 0);
    for (int k = 0; k < 3; ++k)
        it.AddGroupToTail(node(poly(k * 100)), nullptr, nullptr);
    it.GetLastGroup();
    SYS_GeomNode* current = it.GetCurentGeom();
    // Three items with the iterator on index 2: removing one ahead of it shifts the current item
    // to index 1, and the iterator has to follow the item, not the number.
    it.ExcludeGroupBefore();
    int32_t index = -1;
    it.GetGroup(&index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(it.GetCurentGeom(), current);
    // Excluding the current item, here the last one, must leave the iterator on the item that
    // remains, since the next call removes that one and empties the group.
    it.ExcludeGroup();
    EXPECT_EQ(g->GetItmCount(), 1);
    it.ExcludeGroup();
    EXPECT_EQ(it.GetCurentGeom(), nullptr);
    EXPECT_EQ(g->GetItmCount(), 0);
}

TEST_F(SdbGroup, WholeTreeOperations)
{
    DB_GeomGroup* top = tree();
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(0, 500), 50, 0);
    p[1]->InsertArc(0, SYS_Point(105, 0), 5);
    ODB_GeomGroupIter it(top->node);
    it.AddGroupToTail(node(circle), nullptr, nullptr);
    SYS_Box box;
    it.GetExtents(&box, 0);
    // The circle at (0, 500) with radius 50 gives the left edge -50 and the top 550, P4 the right
    // edge 300 + 10. The bottom is -5 because the arc on P2's first segment, centred at (105, 0)
    // with radius 5, bulges below the line.
    EXPECT_EQ(box, SYS_Box(-50, -5, 310, 550));
    it.Move(SYS_Point(1, 1));
    EXPECT_EQ(p[3]->GetCorner(0), SYS_Point(301, 1));
    EXPECT_EQ(circle->GetCenter(), SYS_Point(1, 501));
    it.ApproximateAllArcs(0);
    EXPECT_EQ(circle->GetRadius(), 50) << "circles stay";
    EXPECT_EQ(p[1]->GetArcCount(), 0);
    EXPECT_EQ(it.CompareGeometry(it, 0), 1);
}

TEST_F(SdbGroup, DeepCopyAndRelayerKeepGeometry)
{
    DB_GeomGroup* top = tree(1);
    p[2]->InsertArc(1, SYS_Point(205, 5), -5);
    DB_GeomGroup* copy = DB_GeomGroup::Create(*top, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLayerNumber(), 2);
    ODB_GeomGroupIter a(top->node), b(copy->node);
    EXPECT_EQ(a.CompareGeometry(b, 0), 1);
    auto* copiedSub = Db_To<DB_GeomGroup>(copy->Item(1).group);
    ASSERT_NE(copiedSub, nullptr);
    EXPECT_NE(copiedSub, s);
    EXPECT_EQ(copiedSub->GetParentGroup(), copy);
    // An item stores the address of the node, which lies 8 bytes into the header, so subtracting 8
    // leads back to the header.
    EXPECT_EQ(Db_To<DBD_GeomHdr>(copiedSub->Item(0).node - 8)->GetLayerNumber(), 2);
    b.Move(SYS_Point(1, 0));
    // The second argument is the tolerance: after a shift by 1 the trees differ at 0 and agree at
    // 1.
    EXPECT_EQ(a.CompareGeometry(b, 0), 0);
    EXPECT_EQ(a.CompareGeometry(b, 1), 1);

    DBD_GeomParent* own = owner(1);
    own->SetGeometry(*top, 0, 0);
    EXPECT_EQ(top->node.tag, 2);
    // Four entries are the polygons; the groups themselves are not listed. The loose copy on layer
    // 2 does not count either, which is why that layer also shows exactly four after the move.
    EXPECT_EQ(scannerXs(1).size(), 4u);
    own->SetLayerNumber(2);
    EXPECT_EQ(own->GetLayerNumber(), 2);
    EXPECT_TRUE(scannerXs(1).empty());
    EXPECT_EQ(scannerXs(2).size(), 4u);
    // Changing the layer gives the owner new geometry, so the iterator is fetched again from the
    // owner. The copy is first moved back by 1 to match at tolerance 0.
    ODB_GeomGroupIter moved;
    own->GetGeomGroupIter(&moved);
    b.Move(SYS_Point(-1, 0));
    EXPECT_EQ(moved.CompareGeometry(b, 0), 1);
    EXPECT_TRUE(Test_RunIntegrity().empty());
    own->DeleteGeometry();
    EXPECT_TRUE(scannerXs(2).empty());
    EXPECT_TRUE(Test_RunIntegrity().empty());
}

// Moving geometry to the layer it already lies on keeps its header and leaves the journal alone;
// another layer gives a new header and records the change.
TEST_F(SdbGroup, RelayerToTheSameLayerRecordsNothing)
{
    const struct {
        const char* what;
        bool group;
        int32_t layer;
        bool recorded;
    } cases[] = {
        {"polygon, same layer", false, 1, false},
        {"polygon, another layer", false, 2, true},
        {"group, same layer", true, 1, false},
        {"group, another layer", true, 2, true},
    };
    db.EnableDBUndo(1);
    int32_t id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DBD_GeomParent* own = owner(id++);
        if (c.group)
            own->SetGeometry(*tree(1), 1, 0);
        else
            own->SetGeometry(*poly(0, 1), 1, 0);
        db.RecordCheckpoint(SYS_String(c.what));
        // The journal's end moves when a record is added, so comparing it before and after shows
        // whether the layer change recorded something. The checkpoint is set first, since it would
        // move the end too.
        const DBU_Data* end = db.GetUndoCtl().GetJournal().GetEnd();
        const DBD_GeomHdr* header = own->GetGeometry();
        own->SetLayerNumber(c.layer);
        EXPECT_EQ(own->GetLayerNumber(), c.layer);
        EXPECT_EQ(db.GetUndoCtl().GetJournal().GetEnd() != end, c.recorded);
        EXPECT_EQ(own->GetGeometry() != header, c.recorded);
        EXPECT_TRUE(Test_RunIntegrity().empty());
        own->DeleteGeometry();
    }
    db.EnableDBUndo(0);
}

TEST_F(SdbGroup, TemporaryClockwisePolygonIsAdoptedCounterClockwise)
{
    DBD_GeomParent* own = owner(1);
    DB_Poly* temp = DB_Poly::CreateTemp(5, 0);
    // Clockwise and closed. Adoption replaces the temporary with a database polygon in the
    // opposite order, so this pointer is not used again once the owner has taken it.
    std::vector<SYS_Point> cw{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    temp->SetTemp(5, cw.data());
    EXPECT_EQ(tempCount(), 1);
    own->SetGeometry(*temp, 2, 0);
    EXPECT_EQ(tempCount(), 0);
    DBD_GeomHdr* g = own->GetGeometry();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->IsTemporary());
    EXPECT_EQ(own->GetLayerNumber(), 2);
    EXPECT_EQ(DB_Poly::Of(g)->VerticesOrder(), 2);
    EXPECT_EQ(scannerXs(2), std::vector<int32_t>{0});

    // Layer 0 keeps the old geometry's layer.
    own->SetGeometry(*poly(50, 1, true), 0, 0);
    EXPECT_EQ(own->GetLayerNumber(), 2);
    EXPECT_EQ(scannerXs(2), std::vector<int32_t>{50});
    // An open polygon keeps its orientation.
    std::vector<SYS_Point> open{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    DB_Poly* path = DB_Poly::Create(4, 1, open.data(), 0, 0);
    own->SetGeometry(*path, 1, 0);
    // The same clockwise corners without the closing point. This polygon already lies in the
    // database on the requested layer, so it is adopted as it is and its pointer can still be
    // read.
    EXPECT_EQ(path->GetCorner(1), SYS_Point(0, 10));
    EXPECT_TRUE(Test_RunIntegrity().empty());
}

TEST_F(SdbGroup, SelectedSegmentOnlyOnTheLastCornerIsNoSegment)
{
    DBD_GeomParent* own = owner(1);
    DB_Poly* path = poly(0);
    own->SetGeometry(*path, 1, 0);
    // Mark 0x01 stands for a segment and 0x02 for a corner. Corner 3 is the last one and no
    // segment starts there, so a segment mark on it must not be reported, while a corner mark
    // must.
    path->SetMiscGraData(3, 0x01, 1);
    ODB_GeomIter it;
    EXPECT_EQ(own->GetNextSelectedSeg(&it), 0);
    path->SetMiscGraData(1, 0x01, 1);
    // A new iterator starts the search from the beginning; passing the same one again continues
    // behind the segment it found.
    ODB_GeomIter again;
    EXPECT_EQ(own->GetNextSelectedSeg(&again), 1);
    EXPECT_EQ(again.GetCurentId(), 1);
    EXPECT_EQ(own->GetNextSelectedSeg(&again), 0);
    path->SetMiscGraData(3, 0x02, 1);
    ODB_GeomIter corners;
    EXPECT_EQ(own->GetNextSelectedCrn(&corners), 1);
    EXPECT_EQ(corners.GetCurentId(), 3) << "the corner walk reaches the last corner";
}

TEST_F(SdbGroup, CopyOfATemporaryCircleLeavesOnlyTheTransformedDatabaseCircle)
{
    DBD_GeomParent* own = owner(1);
    DB_Circle* temp = DB_Circle::CreateTemp(SYS_Point(10, 0), 5);
    SYS_Transform shift(SYS_Point(0, 0), 90.0, 0);
    own->CopyGeometry(*temp, 1, &shift, 0);
    // CopyGeometry does not take over its source, so the test deletes it. A count of zero
    // afterwards shows that the copy made for the transform left no temporary behind. The quarter
    // turn takes the centre from (10, 0) to (0, 10).
    temp->Delete();
    EXPECT_EQ(tempCount(), 0);
    DBD_GeomHdr* g = own->GetGeometry();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->IsTemporary());
    EXPECT_EQ(DB_Circle::Of(g)->GetCenter(), SYS_Point(0, 10));
    EXPECT_EQ(DB_Circle::Of(g)->GetRadius(), 5);
    EXPECT_TRUE(Test_RunIntegrity().empty());
}

TEST_F(SdbGroup, TemporaryGroupIsCopiedIntoTheDatabaseAndUndone)
{
    DBD_GeomParent* own = owner(1);
    DB_GeomGroup* temp = DB_GeomGroup::CreateTemp(0, 2);
    temp->AddItm({Db_ToAddr(node(poly(0, 1, true))), 0, 0});
    temp->AddItm({Db_ToAddr(node(DB_Circle::CreateTemp(SYS_Point(70, 0), 5))), 0, 0});
    db.EnableDBUndo(1);
    db.RecordCheckpoint(SYS_String("before"));
    own->SetGeometry(*temp, 1, 0);
    db.RecordCheckpoint(SYS_String("after"));
    EXPECT_EQ(tempCount(), 0);
    DBD_GeomHdr* g = own->GetGeometry();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->node.kind, SGN_GROUP);
    EXPECT_EQ(g->node.tag, 2);
    std::vector<int32_t> xs = scannerXs(1);
    // The members are compared as a set, because their order in the scanner list is not what is
    // tested here.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 70}));
    // The checkpoints are numbered from 1: "before" is 1, when the owner was empty, and "after" is
    // 2.
    db.Undo(1);
    EXPECT_EQ(own->GetGeometry(), nullptr);
    EXPECT_TRUE(scannerXs(1).empty());
    EXPECT_TRUE(Test_RunIntegrity().empty());
    db.Redo(2);
    EXPECT_NE(own->GetGeometry(), nullptr);
    EXPECT_EQ(scannerXs(1).size(), 2u);
    db.EnableDBUndo(0);
}

TEST_F(SdbGroup, DrawBufferTakesOwnedMembersAndTransformedCopies)
{
    DBD_GeomParent* own = owner(1);
    DB_GeomGroup* top = tree(1);
    own->SetGeometry(*top, 0, 0);
    p[1]->flags |= DBD_GeomHdr::kErased;
    // Without a transform the buffer refers to the owner's own polygons, so the first entry leads
    // to P1 itself and nothing has to be deleted.
    own->DrawGeom(nullptr);
    CVC_Array& work = db.GetLayer(1)->GetScanner(kType)->GetWorkArray();
    ASSERT_EQ(work.GetCount(), 3) << "the erased member stays out";
    EXPECT_EQ(static_cast<ODB_PolyGeomIter*>(work.GetSecPtr(0))->GetParent(), p[0]);
    work.SetCount(0);
    SYS_Transform shift(SYS_Point(0, 0), 180.0, 0);
    // With a transform the buffer gets a temporary copy: half a turn takes x from 10 to -10 there,
    // while the original keeps 10. The copy is not freed by emptying the buffer, hence the Delete
    // below.
    p[0]->AddToDrawGeomBuffer(&shift);
    ASSERT_EQ(work.GetCount(), 1);
    DBD_GeomHdr* copy = static_cast<ODB_PolyGeomIter*>(work.GetSecPtr(0))->GetParent();
    EXPECT_TRUE(copy->IsTemporary());
    EXPECT_EQ(copy->GetPoint(1)->x, -10);
    EXPECT_EQ(p[0]->GetPoint(1)->x, 10);
    copy->Delete();
    DB_Poly* loose = poly(500);
    loose->AddToDrawGeomBuffer(nullptr);
    EXPECT_EQ(work.GetCount(), 1) << "unowned geometry adds nothing";
}

} // namespace

namespace {

// Owners given polygons, circles and group trees, copied with transforms, moved between layers
// and emptied: undo and redo to every checkpoint give the same dump back, and the integrity test
// finds nothing at any of them.
TEST(SdbGroupRandom, OwnerEditsUndoAndRedoToIdenticalDumps)
{
    TestDatabase db(3, 4, 1);
    SDB::SetDefaultDB(&db);
    TestObjCtl objects(&db, 1);
    std::vector<DBD_GeomParent*> owners;
    for (int32_t id = 0; id < 12; ++id)
        owners.push_back(new (&objects.CreateObject(id)->owner) DBD_GeomParent());
    uint32_t seed = 4949;
    // A small generator on unsigned arithmetic that wraps at 32 bits. The low eight bits are
    // dropped because they repeat after few steps. The result lies in 0 to n - 1, and n must not
    // be zero.
    auto next = [&seed](uint32_t n) { return (seed = seed * 1664525u + 1013904223u) >> 8 ? (seed >> 8) % n : 0; };
    auto tempPoly = [&]() {
        int32_t x = int32_t(next(100'000)), y = int32_t(next(100'000));
        std::vector<SYS_Point> c{{x, y}, {x + 500, y}, {x + 500, y + 700}, {x, y}};
        DB_Poly* p = DB_Poly::CreateTemp(4, 0);
        p->SetTemp(4, c.data());
        if (next(2))
            p->InsertArc(1, SYS_Point(x + 500, y + 350), next(2) ? 350 : -350);
        return p;
    };
    // The function calls itself by name, hence std::function and capture by reference. Depth drops
    // by one with each nested group, so a start at 2 gives at most three levels.
    std::function<DB_GeomGroup*(int)> tempGroup = [&](int depth) {
        DB_GeomGroup* g = DB_GeomGroup::CreateTemp(0, 4);
        ODB_GeomGroupIter it;
        it.SetGroup(g, 0);
        int items = 1 + int(next(3));
        for (int i = 0; i < items; ++i) {
            DBD_GeomHdr* member = next(4) ? static_cast<DBD_GeomHdr*>(tempPoly())
                                          : DB_Circle::CreateTemp(SYS_Point(int32_t(next(9000)), 0), 40);
            it.AddGroupToTail(&member->node, depth > 0 && next(2) ? tempGroup(depth - 1) : nullptr, nullptr);
        }
        return g;
    };
    db.EnableDBUndo(1);
    std::map<int32_t, std::string> dumps;
    int32_t number = db.RecordCheckpoint(SYS_String("start"));
    dumps[number] = Test_DumpDatabase(db);
    for (int edit = 1; edit <= 150; ++edit) {
        DBD_GeomParent* own = owners[next(uint32_t(owners.size()))];
        switch (next(5)) {
        case 0:
            own->SetGeometry(*tempGroup(2), int32_t(next(4)), 0);
            break;
        case 1:
            own->SetGeometry(*tempPoly(), int32_t(next(4)), 0);
            break;
        case 2:
            // Owners start empty and are emptied again by the default case, so a source may be
            // null. Copying an owner's geometry onto itself is left out. The other cases can also
            // meet an empty owner, and layer 0, which has to do no harm.
            if (DBD_GeomHdr* source = owners[next(uint32_t(owners.size()))]->GetGeometry(); source) {
                SYS_Transform t(SYS_Point(int32_t(next(1000)), 0), 90.0 * next(4), int32_t(next(2)));
                if (source != own->GetGeometry())
                    own->CopyGeometry(*source, int32_t(next(4)), &t, 0);
            }
            break;
        case 3:
            own->SetLayerNumber(int32_t(next(4)));
            break;
        default:
            own->DeleteGeometry();
            break;
        }
        ASSERT_EQ(Test_RunIntegrity(), std::vector<std::string>{}) << "edit " << edit;
        // Thirty checkpoints and the first one give 31 dumps. Edit 150 ends on a checkpoint, so
        // the newest dump is the state in which the undo loop begins.
        if (edit % 5 == 0) {
            number = db.RecordCheckpoint(SYS_String(std::to_string(edit).c_str()));
            dumps[number] = Test_DumpDatabase(db);
        }
    }
    // The map is sorted by checkpoint number, so going backwards undoes from the newest to the
    // oldest, and the forward loop afterwards redoes in rising order.
    for (auto it = dumps.rbegin(); it != dumps.rend(); ++it) {
        db.Undo(it->first);
        ASSERT_EQ(Test_DumpDatabase(db), it->second) << "undo to checkpoint " << it->first;
        ASSERT_EQ(Test_RunIntegrity(), std::vector<std::string>{}) << "undo to " << it->first;
    }
    for (const auto& [checkpoint, dump] : dumps) {
        db.Redo(checkpoint);
        ASSERT_EQ(Test_DumpDatabase(db), dump) << "redo to checkpoint " << checkpoint;
    }
    // No fixture does this here: the default database must be reset before the local one is
    // destroyed at the end of the test.
    db.EnableDBUndo(0);
    SDB::SetDefaultDB(nullptr);
}

} // namespace
