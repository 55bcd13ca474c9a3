// Named areas: their combinations through a calculator (complement flags and the regions they
// give), growing, the box part of a scan, marks by orientation and the scan's geometry in X order.
#include <gtest/gtest.h>

#include "geodra/sas/sas_areas.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sdb/sdb_group.h"
#include "sas_area_db_support.h"

namespace {

// Linked through the next links, in order.
DBD_GeomHdr* Link(std::vector<DBD_GeomHdr*> geometry)
{
    // Only the next fields are written, so geometry that is already in a list can be passed again
    // to reorder it. The vector must not be empty, because back() and front() are read without a
    // check.
    for (size_t i = 0; i + 1 < geometry.size(); ++i) geometry[i]->next = Db_ToAddr(geometry[i + 1]);
    // The last link has to be cleared when a list is reordered: the new last element may still
    // point at one that now comes before it, and the list would never end.
    geometry.back()->next = 0;
    return geometry.front();
}

// Fixture shared by the tests below. Geometry assigned straight to an area's list stays the
// caller's: Delete() on the area only forgets it, so each test deletes such geometry itself.
class Areas : public AreaDbTest {
protected:
    void SetUp() override
    {
        AreaDbTest::SetUp();
        // Inside a plain area counts 1 for both operands.
        calc.SetInput(0, 0, -1);
        calc.SetInput(1, 1, -1);
        // Only a gets the calculator. Every other area starts without one, and a test that wants
        // it to calculate has to set it.
        a.calculator = &calc;
    }
    void TearDown() override
    {
        a.Delete();
        b.Delete();
        calc.ClearLists();
        AreaDbTest::TearDown();
    }
    // Squares 0..400 and 200..600: areas 160,000 each, 40,000 in common.
    void Squares()
    {
        a.list = DbRect(0, 0, 400, 400);
        b.list = DbRect(200, 200, 600, 600);
    }
    AreaData calc;
    SAS_Areas a, b;
};

// One row of the combination table: the operation, the complement flags of a and b, and the flag
// and area expected of the result.
struct Combination {
    const char* name;
    int op; // 0 unite, 1 subtract, 2 cross
    int ca, cb;
    int complement;
    // A negative value means that the area is not checked, only the return value, the complement
    // flag and the ownership.
    double area2; // twice the area of the result's geometry
};

class AreasCombine : public Areas, public ::testing::WithParamInterface<Combination> {};

// Runs one row on two fresh squares, then checks who owns what: the result belongs to r and goes
// with r.Delete(), while the squares must survive both the operation and that deletion.
TEST_P(AreasCombine, FlagAndRegion)
{
    const Combination& c = GetParam();
    Squares();
    // Kept before the operation, so that the end of the test can show that a still holds the same
    // list and that both squares still have their data.
    DBD_GeomHdr* ownA = a.list;
    DBD_GeomHdr* ownB = b.list;
    a.complement = c.ca, b.complement = c.cb;
    SAS_Areas r;
    r.calculator = &calc;
    const int done = c.op == 0 ? r.UniteArea(&a, &b) : c.op == 1 ? r.SubtrArea(&a, &b) : r.CrossArea(&a, &b);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(r.complement, c.complement);
    EXPECT_EQ(calc.resultList, nullptr) << "the result went to the area";
    if (c.area2 >= 0) {
        EXPECT_DOUBLE_EQ(DbListArea2(r.list), c.area2);
    }
    EXPECT_EQ(r.OwnsList(), r.list != nullptr);
    // Both counts of the result's geometry are added up, since the number of temporary objects has
    // to fall by exactly that many when r is deleted.
    const int32_t before = TempCount(), made = DbListCount(r.list, false) + DbListCount(r.list, true);
    r.Delete();
    EXPECT_EQ(r.list, nullptr);
    EXPECT_EQ(TempCount(), before - made) << "the result the area made is deleted with it";
    // The inputs were the caller's: they live on.
    EXPECT_EQ(a.list, ownA);
    EXPECT_NE(ownA->data.get(), nullptr);
    EXPECT_NE(ownB->data.get(), nullptr);
    // The squares are deleted by hand, and the areas cleared afterwards so that TearDown does not
    // find pointers to deleted geometry in them.
    ownA->Delete(), ownB->Delete();
    a.Clear(), b.Clear();
}

// The areas follow from 160,000 per square and 40,000 in common: a less b is 160,000 - 40,000 =
// 120,000, and the union is 2 * 160,000 - 40,000 = 280,000. The flags follow set algebra: two
// complements crossed give the complement of the union, so CrossComplements expects 1, while a
// crossed with the complement of b is an ordinary region and expects 0.
INSTANTIATE_TEST_SUITE_P(Rows, AreasCombine, ::testing::Values(
    Combination{"CrossPlain", 2, 0, 0, 0, 2 * 40'000.0},
    Combination{"CrossPlainComplement", 2, 0, 1, 0, 2 * 120'000.0},  // a less b
    Combination{"CrossComplements", 2, 1, 1, 1, -1},
    Combination{"SubtrPlain", 1, 0, 0, 0, 2 * 120'000.0},
    Combination{"SubtrComplement", 1, 0, 1, 0, 2 * 40'000.0},        // a and b
    Combination{"SubtrFromComplement", 1, 1, 0, 1, -1},
    Combination{"UnitePlain", 0, 0, 0, 0, 2 * 280'000.0},
    Combination{"UniteWithComplement", 0, 0, 1, 1, -1}),
    [](const ::testing::TestParamInfo<Combination>& i) { return std::string(i.param.name); });

TEST_F(Areas, NothingWithoutACalculatorOrAnArgument)
{
    Squares();
    SAS_Areas lone;
    EXPECT_EQ(lone.CrossArea(nullptr, &b), 0);
    EXPECT_EQ(a.SubtrArea(&b, nullptr), 0);
    SAS_Areas none, other;
    EXPECT_EQ(none.UniteArea(&other, nullptr), 0);
    EXPECT_EQ(none.list, nullptr);
    EXPECT_EQ(none.calculator, nullptr);
    // A missing argument: the area merges its own geometry (two overlapping squares into one).
    DBD_GeomHdr* mine = Link({DbRect(0, 0, 400, 400), DbRect(200, 200, 600, 600)});
    SAS_Areas merge;
    merge.calculator = &calc;
    merge.list = mine;
    // The return value is 0 although the list was merged, so with missing arguments it does not
    // tell whether the geometry changed.
    EXPECT_EQ(merge.UniteArea(nullptr, nullptr), 0);
    EXPECT_DOUBLE_EQ(DbListArea2(merge.list), 2 * 280'000.0);
    EXPECT_EQ(DbListCount(merge.list, false), 1);
    // Dropped first, so that calc holds no result pointer when the merged geometry is deleted and
    // TearDown later clears its lists.
    calc.resultList = nullptr;
    merge.Delete();
    // Merging put a new list into the area and left the input squares alone, so they are deleted
    // separately.
    SasDeleteList(mine);
}

TEST_F(Areas, MarksFollowTheOrientationAndTheSign)
{
    DB_Poly* ccw = DbRect(0, 0, 10, 10);
    DB_Poly* cw = DbRectCw(0, 0, 10, 10);
    cw->flags |= DBD_GeomHdr::kClockwise;
    ccw->data->dataFlags |= 0x100000u | SAS_Areas::kSecondNeg; // an old mark goes, the mark bit stays
    DBD_GeomHdr* list = Link({ccw, cw});
    // The mask removes unrelated bits of dataFlags from the comparison. Bit 0x100000 lies inside
    // it, which is why it appears in the values expected for ccw.
    auto marks = [](DBD_GeomHdr* g) { return g->data->dataFlags & 0xFF700000u; };
    ASSERT_EQ(SAS_Areas::SetFlags(list, 0, 1), 1);
    EXPECT_EQ(marks(ccw), SAS_Areas::kFirstPos | 0x100000u);
    EXPECT_EQ(marks(cw), SAS_Areas::kFirstNeg);
    // The second argument picks the operand and the third the sign. Sign 0 swaps the marks, so the
    // counterclockwise square turns negative and the clockwise one positive, and the marks of the
    // first operand are replaced rather than added to.
    SAS_Areas::SetFlags(list, 1, 0);
    EXPECT_EQ(marks(ccw), SAS_Areas::kSecondNeg | 0x100000u);
    EXPECT_EQ(marks(cw), SAS_Areas::kSecondPos);
    std::vector<DBD_GeomHdr*> slice{ccw, cw};
    // The slice starts at index 1 and holds one element, so only cw is marked. Had ccw been
    // reached, sign 1 would have turned its mark to kSecondPos.
    SAS_Areas::SetFlags(&slice, 1, 1, 1, 1);
    EXPECT_EQ(marks(cw), SAS_Areas::kSecondNeg);
    EXPECT_EQ(marks(ccw), SAS_Areas::kSecondNeg | 0x100000u) << "outside the slice";
    // The cast selects the overload that takes a list; the plain nullptr with five arguments below
    // reaches the one that takes a slice.
    EXPECT_EQ(SAS_Areas::SetFlags(static_cast<DBD_GeomHdr*>(nullptr), 0, 1), 0);
    EXPECT_EQ(SAS_Areas::SetFlags(nullptr, 0, 1, 0, 1), 0);
    // Two events for a circle, one per X-monotone chain of a polygon.
    std::vector<DBD_GeomHdr*> load{DbCircle(0, 0, 50), ccw};
    EXPECT_EQ(SAS_Areas::AddArrayToX(&load, 0, 2), 4);
    EXPECT_EQ(SAS_Areas::AddArrayToX(&load, 0, 0), 0);
    EXPECT_EQ(SAS_Areas::AddArrayToX(nullptr, 0, 2), 0);
    // The processor is shared through SAS_Globals, so it is reset before the geometry loaded into
    // it is deleted.
    SAS_Globals::Get().proc->Init(nullptr);
    // Only the circle is deleted on its own: ccw is also in the list, which the next call deletes.
    load[0]->Delete();
    SasDeleteList(list);
}

TEST_F(Areas, ExpandByWidthAddsHalfTheLineWidth)
{
    struct Row { int32_t offset, width, want; };
    // Half the width is added away from zero, in whole units: 1 / 2 gives 0, -100 with width 500
    // gives -100 - 250 = -350, and offset 0 counts as positive.
    for (const Row& r : {Row{0, 500, 250}, Row{0, 1, 0}, Row{-100, 500, -350}, Row{100, 500, 350}, Row{100, 0, 100}})
        EXPECT_EQ(SAS_Areas::WidthOffset(r.offset, r.width), r.want) << r.offset << " " << r.width;
    // Grown geometry carries the positive sense: the first operand's sense must count it so.
    calc.SetInput(0, 0, 1);
    DB_Poly* square = DbRect(0, 0, 1000, 1000);
    square->GetWidth() = 200;
    a.list = square;
    SAS_Areas grown;
    grown.calculator = &calc;
    // Offset 0 and line width 200 grow the square by 0 + 200 / 2 = 100 on each side; the last
    // argument asks for the grown pieces to be united.
    ASSERT_EQ(grown.ExpandByWidth(&a, 0, 1), 1);
    // The square grown by 100 with round corners: 1200 x 1200 less four corners of (4 - pi) 100^2 / 4.
    EXPECT_NEAR(DbListArea2(grown.list) / 2, 1200.0 * 1200 - (4 - M_PI) * 1e4, 200);
    EXPECT_EQ(calc.tempList, nullptr);
    grown.Delete();
    SAS_Areas unmerged;
    unmerged.calculator = &calc;
    // Here the offset of 50 is passed directly, and the last argument 0 leaves out the uniting.
    ASSERT_EQ(unmerged.ExpandArea(&a, 50, 0), 1);
    EXPECT_NE(unmerged.list, nullptr) << "the grown geometry, not united";
    EXPECT_EQ(calc.tempList, nullptr);
    unmerged.Delete();
    a.Delete(); // the caller's list: only forgotten
    EXPECT_NE(square->data.get(), nullptr);
    square->Delete();
}

TEST_F(Areas, GetAreaTakesTheGeometryTheBoxTouches)
{
    std::vector<DBD_GeomHdr*> squares;
    // The squares cover x 0..500, 1000..1500 and so on up to 4000..4500, with gaps of 500 between
    // them.
    for (int i = 0; i < 5; ++i) squares.push_back(DbRect(i * 1000, 0, i * 1000 + 500, 500));
    SAS_Areas all;
    all.list = Link(squares);
    SAS_Scan scan;
    ASSERT_EQ(all.InitScan(&scan, 1), 1);
    EXPECT_EQ(scan.LoadMode(), 2);
    EXPECT_EQ(scan.geomHeaders.size(), 5u);
    // The vector already holds one entry, to show that GetArea appends: its slice then starts at
    // index 1.
    std::vector<DBD_GeomHdr*> found{squares[4]};
    // The first box reaches into 1000..1500 and 2000..2500, hence two hits. The second begins at x
    // 4500, where the range ends, and the third lies above the range, which ends at y 500.
    const SYS_Box box(1400, 100, 2100, 200), edge(4500, 0, 5000, 500), away(0, 600, 100, 700);
    EXPECT_EQ(a.GetArea(&scan, &box, &found), 1);
    EXPECT_EQ(a.array, &found);
    EXPECT_EQ(a.first, 1);
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(found[1], squares[1]);
    EXPECT_EQ(found[2], squares[2]);
    EXPECT_EQ(a.GetArea(&scan, &edge, &found), 0) << "touching the range on an edge is no overlap";
    EXPECT_EQ(a.GetArea(&scan, &away, &found), 0);
    EXPECT_EQ(a.GetArea(nullptr, &box, &found), 0);
    EXPECT_EQ(a.GetArea(&scan, nullptr, &found), 0);
    // Set by hand, so that a box holding the whole range has a list to hand over instead of a
    // slice.
    scan.geomList = squares[0];
    const SYS_Box range = scan.Box();
    EXPECT_EQ(a.GetArea(&scan, &range, &found), 1);
    EXPECT_EQ(a.list, squares[0]) << "a box holding the whole range, edges included, takes the scan's list";
    EXPECT_EQ(a.array, nullptr);
    const SYS_Box inner(range.x0 + 1, range.y0, range.x1, range.y1);
    EXPECT_EQ(a.GetArea(&scan, &inner, &found), 1);
    EXPECT_EQ(a.list, nullptr) << "one unit short of the range: the geometry it touches";
    EXPECT_EQ(a.count, 5);
    scan.geomList = nullptr;
    const SYS_Box gap(700, 100, 800, 200);
    // The box lies in the gap between x 500 and 1000. The return value is still 1 because the box
    // overlaps the scan's range, so callers must look at array and list to learn whether there is
    // geometry.
    EXPECT_EQ(a.GetArea(&scan, &gap, &found), 1);
    EXPECT_EQ(a.array, nullptr) << "an empty slice is no source";
    // The scan's geometry relinked in X order.
    Link({squares[3], squares[1], squares[4], squares[0], squares[2]});
    DBD_GeomHdr* ordered = SAS_Areas::CreateScanList(&scan);
    EXPECT_EQ(ordered, squares[0]);
    int n = 0;
    for (DBD_GeomHdr* g = ordered; g; g = SasNextInList(g), ++n) EXPECT_EQ(g, squares[size_t(n)]);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(SAS_Areas::CreateScanList(nullptr), nullptr);
    // The scan must let go of the list before its geometry is deleted.
    scan.geomList = nullptr;
    SasDeleteList(ordered);
    a.Clear();
}

// Each outline followed by clockwise geometry gets one group holding those voids. The test follows
// the rings of links that result, then checks that UnLinkVoids restores them and deletes the
// groups.
TEST_F(Areas, LinkVoidsGroupsEachOutlinesVoidsInListOrder)
{
    auto cw = [&](int32_t x) {
        DB_Poly* v = DbRectCw(x, 10, x + 10, 20);
        v->flags |= DBD_GeomHdr::kClockwise;
        return v;
    };
    DB_Poly* early = cw(-100); // before any outline: belongs to none
    DB_Poly* first = DbRect(0, 0, 100, 100);
    DB_Poly* v1 = cw(10);
    DB_Poly* v2 = cw(40);
    DB_Poly* plain = DbRect(200, 0, 300, 100); // no voids: no group
    DB_Poly* third = DbRect(400, 0, 500, 100);
    DB_Poly* v3 = cw(410);
    // The third outline hangs on a ring with another geometry: the group goes in after it.
    DB_Poly* partner = DbRect(900, 0, 910, 10);
    // Builds a ring of two, third to partner and back. After LinkVoids it must run third, g3,
    // partner, third.
    third->node.SetLink(&partner->node);
    partner->node.SetLink(&third->node);
    SAS_Areas area;
    area.list = Link({early, first, v1, v2, plain, third, v3});
    const int32_t before = TempCount();

    // The first group is returned and the others hang on its next link, in the order of their
    // outlines.
    DB_GeomGroup* g1 = area.LinkVoids();
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(g1->node.kind, SGN_GROUP);
    ASSERT_EQ(g1->GetItmCount(), 2);
    EXPECT_EQ(g1->Item(0).node, Db_ToAddr(&v1->node));
    EXPECT_EQ(g1->Item(1).node, Db_ToAddr(&v2->node));
    auto* g3 = Db_To<DB_GeomGroup>(g1->next);
    ASSERT_NE(g3, nullptr);
    EXPECT_EQ(g3->next, 0u);
    ASSERT_EQ(g3->GetItmCount(), 1);
    EXPECT_EQ(g3->Item(0).node, Db_ToAddr(&v3->node));
    // Three outlines follow the early void but only two have voids, so two groups are made.
    EXPECT_EQ(TempCount(), before + 2);

    EXPECT_EQ(first->node.GetLink(), &g1->node);
    EXPECT_EQ(g1->node.GetLink(), &first->node) << "an outline alone makes a ring of two with its group";
    // A void points at its group while the group's own link goes on to the outline's ring, so a
    // walk from the void never returns to its start and cannot use that as its end.
    EXPECT_EQ(v1->node.GetLink(), &g1->node);
    EXPECT_EQ(v2->node.GetLink(), &g1->node);
    EXPECT_EQ(third->node.GetLink(), &g3->node);
    EXPECT_EQ(g3->node.GetLink(), &partner->node);
    EXPECT_EQ(early->node.GetLink(), &early->node);
    EXPECT_EQ(plain->node.GetLink(), &plain->node);
    // A void's ring does not come back to it: the owner walk still ends.
    EXPECT_EQ(v1->node.GetNextRoot(SGN_GROUP), &g1->node);
    EXPECT_EQ(v1->node.GetNextRoot(SGN_OWNER), nullptr);
    EXPECT_EQ(v3->node.GetNextRoot(SGN_OWNER), nullptr);

    EXPECT_EQ(area.UnLinkVoids(), 0);
    EXPECT_EQ(TempCount(), before);
    for (DB_Poly* g : {early, first, v1, v2, plain, v3}) EXPECT_EQ(g->node.GetLink(), &g->node);
    EXPECT_EQ(third->node.GetLink(), &partner->node) << "the outline's ring is as it was";
    EXPECT_EQ(partner->node.GetLink(), &third->node);
    EXPECT_NE(v1->data.get(), nullptr) << "the voids outlive their group";

    // A list of outlines only, and no list at all, link nothing.
    SAS_Areas none;
    EXPECT_EQ(none.LinkVoids(), nullptr);
    EXPECT_EQ(none.UnLinkVoids(), 0);
    // Starting at plain skips the first outline and its voids, so the only group made is the third
    // outline's and it has no successor.
    DB_GeomGroup* fromPlain = area.LinkVoids(plain);
    ASSERT_NE(fromPlain, nullptr) << "from the plain outline on: the third outline's group";
    EXPECT_EQ(fromPlain->next, 0u);
    area.UnLinkVoids(plain);
    // The ring is opened before partner is deleted, or third would keep a link to a deleted node.
    third->node.SetLink(&third->node);
    partner->Delete();
    SasDeleteList(area.list);
    area.Clear();
}

TEST_F(Areas, DeletingALinkedListEnds)
{
    // The area's list deleted while its voids hang on their group: every owner walk ends.
    DB_Poly* outline = DbRect(0, 0, 100, 100);
    DB_Poly* v = DbRectCw(10, 10, 20, 20);
    v->flags |= DBD_GeomHdr::kClockwise;
    SAS_Areas area;
    area.list = Link({outline, v});
    const int32_t before = TempCount();
    DB_GeomGroup* group = area.LinkVoids();
    ASSERT_NE(group, nullptr);
    v->Delete();
    // The count was taken before the group was made. The group adds one and the deleted void takes
    // one away, so the group itself is still there.
    EXPECT_EQ(TempCount(), before);
    // UnLinkVoids is not used here, so the ring of outline and group is opened by hand, and the
    // outline's next link, which named the deleted void, is cleared.
    outline->node.SetLink(&outline->node);
    outline->next = 0;
    group->node.SetLink(&group->node);
    while (group->GetItmCount() > 0) group->ExcludeItm(0);
    group->Delete();
    outline->Delete();
    EXPECT_EQ(TempCount(), before - 2);
    area.Clear();
}

TEST_F(Areas, AScanKnowsItsGeometryAndLetsItsDataGo)
{
    DB_Poly* r0 = DbRect(0, 0, 100, 100);
    DB_Poly* r1 = DbRect(200, 0, 300, 100);
    DB_Poly* r2 = DbRect(400, 0, 500, 100);
    DB_Poly* other = DbRect(600, 0, 700, 100);
    SAS_Areas area;
    area.list = Link({r0, r1, r2});
    SAS_Scan scan;
    ASSERT_EQ(area.InitScan(&scan, 1), 1);
    for (DB_Poly* g : {r0, r1, r2}) EXPECT_EQ(IsLoadedGeom(&scan, g), 1);
    EXPECT_EQ(IsLoadedGeom(&scan, other), 0);
    EXPECT_EQ(IsLoadedGeom(nullptr, r0), 0);
    EXPECT_EQ(IsLoadedGeom(&scan, nullptr), 0);

    // The scan holds two blocks; one of them is deleted meanwhile and only marked so.
    r0->data->SetSDBDeleteFlag(0);
    r1->data->SetSDBDeleteFlag(0);
    // While the scan holds the block, DeleteData only marks it: the data pointer stays valid until
    // DisconnectNodes frees the block.
    r1->data->DeleteData();
    ASSERT_NE(r1->data.get(), nullptr);
    EXPECT_EQ(r1->data->dataFlags & 0x30u, 0x30u);
    DisconnectNodes(nullptr);
    SAS_Scan empty;
    DisconnectNodes(&empty);
    // A held block that was not deleted gets kOwned back and loses kSasDelete, so its header can
    // delete it normally again; a block marked as deleted is freed now.
    DisconnectNodes(&scan);
    EXPECT_EQ(r0->data->dataFlags & DBD_GeomData::kOwned, DBD_GeomData::kOwned);
    EXPECT_EQ(r0->data->dataFlags & DBD_GeomData::kSasDelete, 0u);
    EXPECT_EQ(r1->data.get(), nullptr) << "the deleted block is freed";
    EXPECT_EQ(r2->data->dataFlags & DBD_GeomData::kOwned, DBD_GeomData::kOwned);
    r1->next = 0;
    // r1 has lost its data, so the list is linked past it before it is deleted.
    r0->next = Db_ToAddr(r2);
    area.list = r0;
    SasDeleteList(area.list);
    area.Clear();
    other->Delete();
}

TEST_F(Areas, InitScanWithBitTwoLinksTheVoidsAndTakesTheScansOrder)
{
    DB_Poly* right = DbRect(1000, 0, 1100, 100);
    DB_Poly* left = DbRect(0, 0, 300, 300);
    DB_Poly* hole = DbRectCw(100, 100, 200, 200);
    hole->flags |= DBD_GeomHdr::kClockwise;
    SAS_Areas area;
    area.list = Link({right, left, hole});
    SAS_Scan simple;
    // Bit 2 alone links the voids and leaves the load simple (mode 1); bit 1 asks for the full
    // load (mode 2), so 3 does both.
    ASSERT_EQ(area.InitScan(&simple, 2), 1);
    EXPECT_EQ(simple.LoadMode(), 1);
    EXPECT_EQ(right->node.GetLink(), &right->node) << "the void follows the left outline";
    EXPECT_NE(DB_GeomGroup::OfNode(left->node.GetLink()), nullptr);
    ASSERT_NE(DB_GeomGroup::OfNode(hole->node.GetLink()), nullptr);
    EXPECT_EQ(area.list, right) << "the simple load keeps the list's order";
    // The groups are removed first, because the next InitScan with bit 2 links the voids again.
    area.UnLinkVoids();
    // The full load with bit 2: the list becomes the scan's geometry in X order.
    SAS_Scan full;
    ASSERT_EQ(area.InitScan(&full, 3), 1);
    EXPECT_EQ(full.LoadMode(), 2);
    // The order follows the left edges: left at 0, hole at 100, right at 1000. The hole still
    // comes straight after its outline.
    ASSERT_EQ(area.list, left);
    EXPECT_EQ(SasNextInList(left), hole);
    EXPECT_EQ(SasNextInList(hole), right);
    EXPECT_EQ(full.geomList, left);
    area.UnLinkVoids();
    EXPECT_EQ(hole->node.GetLink(), &hole->node);
    SasDeleteList(area.list);
    area.Clear();
}

// A list loaded as the source takes the place of a slice: the marks and the events follow it.
TEST_F(Areas, ALoadedListIsTheSourceOfMarksAndEvents)
{
    SAS_Areas s;
    // Without a list or a slice there is no source, so no events are added and no marks are set.
    EXPECT_EQ(s.InProc(), 0);
    EXPECT_EQ(s.SetFlags(0, 1), 0);
    s.SetProc(&calc);
    EXPECT_EQ(s.calculator, &calc);
    std::vector<DBD_GeomHdr*> slice{DbCircle(0, 0, 50)};
    s.array = &slice, s.first = 0, s.count = 1;
    EXPECT_EQ(s.InProc(), 2) << "a circle's two events";
    EXPECT_EQ(s.SetFlags(0, 1), 1);
    EXPECT_EQ(slice[0]->data->dataFlags & SAS_Areas::kFirstPos, SAS_Areas::kFirstPos);
    DB_Poly* square = DbRect(0, 0, 10, 10);
    // Loading a list drops the slice, and the second argument becomes the complement flag. The
    // slice's circle is still the test's to delete.
    s.LoadPolyList(square, 1);
    EXPECT_EQ(s.array, nullptr);
    EXPECT_EQ(s.list, square);
    EXPECT_EQ(s.complement, 1);
    EXPECT_EQ(s.SetFlags(1, 1), 1);
    EXPECT_EQ(square->data->dataFlags & SAS_Areas::kSecondPos, SAS_Areas::kSecondPos);
    EXPECT_EQ(s.InProc(), 2) << "a square's two chains";
    // The shared processor is reset and the area cleared before the square and the circle they
    // refer to are deleted.
    SAS_Globals::Get().proc->Init(nullptr);
    s.Clear();
    square->Delete();
    slice[0]->Delete();
}
} // namespace
