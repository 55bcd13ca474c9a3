// The analysis database's life cycle, the geometry lists and constructors, and the section's
// layer operations on copper objects.
#include <cmath>

#include "analysis/ana_board.h"
#include "analysis/fab_db.h"
#include "analysis/fab_geom.h"
#include "chekra/chk_handle.h"
#include "core/mem_alloc.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_polylist.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "platform/os/svc_table.h"

namespace {

// Checks the analysis database from its opening and closing down to merging and subtracting
// layers. The fixture opens the database on the test board before each test and closes it
// afterwards. Most tests build geometry in design units with the Fab constructors and read back
// corners, flags or areas, and the layer tests first put it into the default section. Database
// units are three times design units, so a coordinate of 100 reads back as 300. The unit, angle
// and list suites run without the fixture.
class FabDbTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        Fab_OpenAnalysisDb(w);
        ASSERT_NE(Fab_DefaultDb(), nullptr);
    }
    void TearDown() override
    {
        // A test may have nested its opens or closed everything already, so the loop follows the
        // user count. It must finish before the base class destroys the workspace.
        while (Fab_AnalysisDbUsers(w) > 0)
            Fab_CloseAnalysisDb(w);
        AnaBoardTest::TearDown();
    }
    FabSection& section() { return *Fab_DefaultSection(); }
    // Stores the geometry as a copper object on the layer.
    void store(DBD_GeomHdr* g, int32_t layer)
    {
        // These assertions leave only this helper, so the calling test goes on after a failure.
        ASSERT_NE(g, nullptr);
        ODB_QUARN_Copper h;
        h.Create();
        ASSERT_TRUE(h.IsValid());
        h.SetGeometry(*g, layer);
    }
    static std::vector<SYS_Point> cornersOf(DBD_GeomHdr* g)
    {
        // A closed polygon gives its first corner again as the last one, so a rectangle yields
        // five entries.
        std::vector<SYS_Point> out;
        for (int32_t i = 0; i < g->GetPointCount(); ++i)
            out.push_back(DB_Poly::Of(g)->GetCorner(i));
        return out;
    }
    // The area of a polygon list in square design units (voids negative).
    static double listArea(DBD_GeomHdr* list)
    {
        double a = 0;
        // PolyArea counts in squares of 38100 database units, which is one mil. The factor turns
        // that into square database units and the division by 9, three squared, into square design
        // units.
        for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
            a += SGU::PolyArea(g) * 38100.0 * 38100.0 / 9.0;
        return a;
    }
};

// SetUp's open is the first user, so the nested one makes two and two closes are needed to tear
// down.
TEST_F(FabDbTest, NestedOpensKeepTheDatabaseAndTheLastCloseTearsItDown)
{
    AnalysisDb* db = Fab_DefaultDb();
    Fab_OpenAnalysisDb(w);
    EXPECT_EQ(Fab_AnalysisDbUsers(w), 2);
    EXPECT_EQ(Fab_DefaultDb(), db) << "a nested open builds nothing";
    Fab_CloseAnalysisDb(w);
    EXPECT_EQ(Fab_DefaultDb(), db) << "one user is left";
    Fab_CloseAnalysisDb(w);
    EXPECT_EQ(Fab_DefaultDb(), nullptr);
    EXPECT_EQ(SDB::GetDefaultDB(), nullptr);
    // The surplus close must leave the count at 0 and not at -1, or the next open would not count
    // as the first.
    Fab_CloseAnalysisDb(w); // one close too many
    EXPECT_EQ(Fab_AnalysisDbUsers(w), 0);
    Fab_OpenAnalysisDb(w);
    EXPECT_NE(Fab_DefaultDb(), nullptr) << "the next open builds again";
}

// A build that fails leaves no user behind: the next open builds the database.
TEST_F(FabDbTest, AFailedBuildCountsNoUserAndTheNextOpenBuilds)
{
    // Drops SetUp's user so that the next open really has to build.
    Fab_CloseAnalysisDb(w);
    ASSERT_EQ(Fab_DefaultDb(), nullptr);
    // The failure is armed for this one open and switched off with 0 before anything else runs.
    Mem_FailAllocationAfter(1);
    Fab_OpenAnalysisDb(w);
    Mem_FailAllocationAfter(0);
    EXPECT_EQ(Fab_DefaultDb(), nullptr);
    EXPECT_EQ(Fab_AnalysisDbUsers(w), 0);
    // Callers pair each open with a close, even one that failed. The count has to stay at 0 for
    // the next open to end at 1.
    Fab_CloseAnalysisDb(w); // the failed open's close
    Fab_OpenAnalysisDb(w);
    EXPECT_NE(Fab_DefaultDb(), nullptr);
    EXPECT_EQ(Fab_AnalysisDbUsers(w), 1);
    // Read while the database is open, so the drop after the close shows its memory going back to
    // the system.
    const int64_t system = Mem_SystemTotal();
    Fab_CloseAnalysisDb(w);
    EXPECT_EQ(Fab_DefaultDb(), nullptr);
    EXPECT_LT(Mem_SystemTotal(), system) << "the database is a program table";
}

TEST_F(FabDbTest, LayerCountIsTheHighestLayerNumberPlusOneAndGetDbIsTheDatabase)
{
    // Layer numbers start at 0, hence the one added to the highest.
    EXPECT_EQ(Fab_DefaultDb()->LayerCount(), Layer_MaxNumber(w->layers) + 1);
    EXPECT_EQ(Fab_DefaultDb()->GetDB(), Fab_DefaultDb());
    EXPECT_EQ(section().GetDB(), Fab_DefaultDb());
    EXPECT_EQ(Fab_LayerNumber(top), Layer_GetNumber(top));
    EXPECT_EQ(Fab_LayerNumber(nullptr), -1);
    for (int32_t type : {1, 2, 5, 6, 7, 9})
        EXPECT_NE(Fab_DefaultDb()->GetCtl(type), nullptr) << type;
}

struct UnitCase {
    int32_t design, db;
};
// Each case goes both ways: -5 enters as -15 and leaves as -5. Multiples of three come back
// exactly, so rounding is left to the next test.
class FabUnits : public ::testing::TestWithParam<UnitCase> {};
TEST_P(FabUnits, DesignUnitsEnterTimesThreeAndLeaveRounded)
{
    EXPECT_EQ(Fab_ToDb(GetParam().design), GetParam().db);
    EXPECT_EQ(Fab_FromDb(GetParam().db), GetParam().design);
}
INSTANTIATE_TEST_SUITE_P(Cases, FabUnits,
                         ::testing::Values(UnitCase{12700, 38100}, UnitCase{-5, -15}, UnitCase{0, 0},
                                           UnitCase{1, 3}));

// Division by three leaves thirds: 4/3 goes down to 1 and 5/3 up to 2, with negative values
// mirrored.
TEST(FabUnitsRounding, LeavingRoundsHalfAwayFromZero)
{
    EXPECT_EQ(Fab_FromDb(4), 1);
    EXPECT_EQ(Fab_FromDb(5), 2);
    EXPECT_EQ(Fab_FromDb(-5), -2);
    EXPECT_EQ(Fab_FromDb(-4), -1);
}

// 0.0000011 degrees gives 1.98, cut to 1, and the negative gives -1, not the -2 of rounding down.
// The 1e9 case would be 1.8e15, far beyond 32 bits.
TEST(FabAngle, DegreesTimesEighteenHundredThousandTruncated)
{
    EXPECT_EQ(Fab_AngleToDb(45.0), 81000000);
    EXPECT_EQ(Fab_AngleToDb(0.0000011), 1);
    EXPECT_EQ(Fab_AngleToDb(-0.0000011), -1);
    EXPECT_EQ(Fab_AngleToDb(1e9), INT32_MAX) << "saturates instead of overflowing";
}

TEST(FabLists, RemoveKeepsHeadTailAndCount)
{
    SList* list = SList_New();
    BoxNode* a = Fab_BoxListAppend(list, 0, 1, 1, 0);
    BoxNode* b = Fab_BoxListAppend(list, 0, 2, 2, 0);
    BoxNode* stray = Fab_BoxNodeNew(0, 0, 0, 0);
    // A node that is not in the list gives -1 and leaves the count alone, while a successful
    // removal gives a number of 0 or more.
    EXPECT_EQ(Fab_SListRemove(list, stray), -1) << "not in the list";
    EXPECT_EQ(list->count, 2);
    EXPECT_EQ(Fab_SListRemove(list, b), 1);
    EXPECT_EQ(list->tail, a) << "the tail moves to its predecessor";
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(Fab_SListRemove(list, a), 0);
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->tail, nullptr);
    // Removal only unlinks a node, so all three are still the test's to free, with their size.
    for (BoxNode* n : {a, b, stray})
        Mem_Free(n, int(sizeof(BoxNode)));
    Fab_SListDelete(&list);
    EXPECT_EQ(list, nullptr);
    // Filled with nines so that a call that leaves the box untouched shows. The OR of the four
    // sides is zero only when each of them is.
    Box box{9, 9, 9, 9};
    Fab_BoxNodeGetBox(&box, nullptr);
    EXPECT_EQ(box.xmin | box.ymax | box.xmax | box.ymin, 0);
}

// A hit is the same only when x, y and template all agree: the repeat returns the existing node,
// while template 4 at the same point adds a second. The search is exact too, so y 21 does not find
// y 20.
TEST(FabLists, ThermalHitsAreUniqueByPointAndTemplate)
{
    SList* list = SList_New();
    ThermalHit* first = Fab_ThermalListAddUnique(list, 10, 20, 3);
    EXPECT_EQ(Fab_ThermalListAddUnique(list, 10, 20, 3), first);
    EXPECT_EQ(list->count, 1);
    EXPECT_NE(Fab_ThermalListAddUnique(list, 10, 20, 4), first);
    EXPECT_EQ(list->count, 2);
    EXPECT_EQ(Fab_ThermalListFind(list, 10, 21, 3), nullptr);
    EXPECT_EQ(Fab_ThermalHitGetTemplateId(first), 3);
    EXPECT_EQ(Fab_ThermalHitGetTemplateId(nullptr), -1);
    Fab_SListDelete(&list);
}

// The last two arguments are the width and the negative flag. Width 0 makes a filled disc, while
// width 10 makes a ring whose stored width is 30.
TEST_F(FabDbTest, CircleFlagsFollowWidthAndNegativeRadius)
{
    DBD_GeomHdr* solid = Fab_NewCircle(0, 0, 100, 0, 1);
    DBD_GeomHdr* ring = Fab_NewCircle(0, 0, 100, 10, 0);
    DBD_GeomHdr* point = Fab_NewCircle(0, 0, 0, 0, 1);
    EXPECT_TRUE(solid->IsFilled());
    EXPECT_TRUE(solid->IsClockwise()) << "a negative disc is a void";
    EXPECT_FALSE(ring->IsFilled());
    EXPECT_EQ(ring->GetWidth(), 30);
    EXPECT_FALSE(point->IsClockwise()) << "radius 0 keeps the void flag clear";
    EXPECT_EQ(DB_Circle::Of(solid)->GetRadius(), 300);
    for (DBD_GeomHdr* g : {solid, ring, point})
        Fab_DeleteGeom(g);
}

// The sides are passed as xmin, ymax, xmax, ymin, the order of Box, followed by width, fill and
// the clockwise flag. Thus 20 by 10 reads back as 60 by 30.
TEST_F(FabDbTest, RectanglesRunFromTheLowerLeftCornerEitherWay)
{
    DBD_GeomHdr* ccw = Fab_NewRect(0, 10, 20, 0, 0, 1, 0);
    DBD_GeomHdr* cw = Fab_NewRect(0, 10, 20, 0, 0, 1, 1);
    DBD_GeomHdr* flat = Fab_NewRect(5, 10, 5, 0, 0, 1, 0);
    EXPECT_EQ(cornersOf(ccw), (std::vector<SYS_Point>{{0, 0}, {60, 0}, {60, 30}, {0, 30}, {0, 0}}));
    EXPECT_EQ(cornersOf(cw), (std::vector<SYS_Point>{{0, 0}, {0, 30}, {60, 30}, {60, 0}, {0, 0}}));
    EXPECT_EQ(flat->GetPointCount(), 5) << "a box of zero width still has five points";
    for (DBD_GeomHdr* g : {ccw, cw, flat})
        Fab_DeleteGeom(g);
}

// A rounded corner replaces one point by the two ends of its arc, so two of them raise 5 points to
// 7. The first point (30, 300) is the radius of 10 in from the left at the top of 100, each times
// three.
TEST_F(FabDbTest, ArcCornerRectangleAddsOnePointPerRoundedCorner)
{
    DBD_GeomHdr* none = Fab_NewArcCornerRect(0, 100, 200, 0, 10, 1, 0, 0, 0, 0);
    DBD_GeomHdr* two = Fab_NewArcCornerRect(0, 100, 200, 0, 10, 1, 1, 0, 1, 0);
    EXPECT_EQ(none->GetPointCount(), 5);
    EXPECT_EQ(two->GetPointCount(), 7);
    EXPECT_EQ(cornersOf(two).front(), (SYS_Point{30, 300})) << "starts at the top left corner's first tangent";
    EXPECT_GT(SGU::PolyArea(two), 0) << "counter-clockwise";
    EXPECT_LT(SGU::PolyArea(two), SGU::PolyArea(none));
    // Each rounded corner takes (1 - pi/4) r^2 off the box.
    DBD_GeomHdr* four = Fab_NewArcCornerRect(0, 100, 200, 0, 10, 1, 1, 1, 1, 1);
    // The four corners together take about 86 off 20000, which leaves about 19914.
    EXPECT_NEAR(listArea(four), 200.0 * 100 - 4 * (1 - 3.14159265358979 / 4) * 100, 0.5);
    Fab_DeleteGeom(none);
    Fab_DeleteGeom(two);
    Fab_DeleteGeom(four);
}

// The three open points gain a closing fourth, while the list that already ends on its start stays
// at four. The last argument is the fill flag.
TEST_F(FabDbTest, PolygonFromPointsClosesOnlyWhenOpen)
{
    const GeomPoint open[] = {{0, 0}, {10, 0}, {10, 10}};
    const GeomPoint closed[] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    DBD_GeomHdr* a = Fab_NewPolyFromPoints(open, 3, 1);
    DBD_GeomHdr* b = Fab_NewPolyFromPoints(closed, 4, 0);
    EXPECT_EQ(a->GetPointCount(), 4);
    EXPECT_EQ(b->GetPointCount(), 4);
    EXPECT_TRUE(a->IsFilled());
    EXPECT_FALSE(b->IsFilled());
    EXPECT_EQ(Fab_NewPolyFromPoints(open, 0, 1), nullptr) << "no points";
    EXPECT_EQ(Fab_NewPolyFromPoints(nullptr, 3, 1), nullptr);
    Fab_DeleteGeom(a);
    Fab_DeleteGeom(b);
}

TEST_F(FabDbTest, BulletAndQuarterDiscHaveTheirAreas)
{
    DBD_GeomHdr* bullet = Fab_NewBullet(300, 100, 1);
    DBD_GeomHdr* quarter = Fab_NewQuarterDisc(100, 1, 1);
    const double pi = 3.14159265358979;
    // A 250 x 100 rectangle plus a half disc of radius 50, in square mils of database units.
    const double unit = 9.0 / (38100.0 * 38100.0);
    // PolyArea divided by this unit is in square design units: about 28927 for the bullet, whose
    // length of 300 includes the round end.
    EXPECT_NEAR(SGU::PolyArea(bullet) / unit, 250.0 * 100 + pi * 50 * 50 / 2, 50);
    // The absolute value is taken because the sign of the area only tells the direction of the
    // outline.
    EXPECT_NEAR(std::fabs(SGU::PolyArea(quarter)) / unit, pi * 100 * 100 / 4, 50);
    Fab_DeleteGeom(bullet);
    Fab_DeleteGeom(quarter);
}

TEST_F(FabDbTest, RotationBelowAThousandthOfADegreeChangesNothing)
{
    DBD_GeomHdr* a = Fab_NewSegment(100, 0, 200, 0, 10);
    Fab_RotateGeomList(a, 0, 0, 0.0005);
    EXPECT_EQ(cornersOf(a), (std::vector<SYS_Point>{{300, 0}, {600, 0}}));
    // A quarter turn about the origin takes (300, 0) to (0, -300), so negative degrees run
    // clockwise.
    Fab_RotateGeomList(a, 0, 0, -90);
    EXPECT_EQ(cornersOf(a), (std::vector<SYS_Point>{{0, -300}, {0, -600}})) << "clockwise";
    Fab_DeleteGeom(a);
}

TEST_F(FabDbTest, PolygonFromVerticesTakesTheAskedOrientation)
{
    // The vertices run counter-clockwise, so the first polygon has to be turned round and the
    // second not. Building leaves the list intact, which lets both use it before it is freed.
    SList* v = Ana_TestPath({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    DBD_GeomHdr* cw = Fab_NewPolyFromVertices(v, 0, 1, 1);
    DBD_GeomHdr* ccw = Fab_NewPolyFromVertices(v, 0, 1, 0);
    EXPECT_LT(SGU::PolyArea(cw), 0);
    EXPECT_TRUE(cw->IsClockwise());
    EXPECT_GT(SGU::PolyArea(ccw), 0);
    Fab_DeleteGeom(cw);
    Fab_DeleteGeom(ccw);
    Vtx_FreeList(v, 1);
}

TEST_F(FabDbTest, SubtractTakesTheSecondOutOfTheFirst)
{
    DBD_GeomHdr* a = Fab_NewRect(0, 100, 100, 0, 0, 1, 0);
    DBD_GeomHdr* b = Fab_NewRect(50, 100, 100, 0, 0, 1, 0);
    // Both pointers are passed by address because the call replaces the first with the result and
    // clears the second.
    Fab_SubtractGeom(&a, &b);
    EXPECT_EQ(b, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(listArea(a), 50.0 * 100, 1);
    Fab_DeleteGeom(a);
    DBD_GeomHdr* c = Fab_NewRect(0, 100, 100, 0, 0, 1, 0);
    // This one overlaps the first by 10 on each side, so the result is an empty list, a null
    // pointer with nothing to delete.
    DBD_GeomHdr* d = Fab_NewRect(-10, 110, 110, -10, 0, 1, 0);
    Fab_SubtractGeom(&c, &d);
    EXPECT_EQ(c, nullptr) << "nothing remains";
}

TEST_F(FabDbTest, MergeUnitesTheLayersCopperAndThePointFindsTheIsland)
{
    const int32_t n = Fab_LayerNumber(top);
    // The first two overlap from 50 to 100 and unite to 200 by 100, while the third stands apart:
    // 20000 and 10000 in area.
    store(Fab_NewRect(0, 100, 100, 0, 0, 1, 0), n);
    store(Fab_NewRect(50, 100, 200, 0, 0, 1, 0), n);
    store(Fab_NewRect(500, 100, 600, 0, 0, 1, 0), n);
    section().Merge(n, 1);
    DBD_GeomHdr* list = section().GetFirstGeom(n, 1);
    EXPECT_NEAR(listArea(list), 200.0 * 100 + 100.0 * 100, 1);
    // Points are asked in database units. (10, 10) and (190, 90) lie in different source
    // rectangles, so one answer for both shows that these were joined.
    DBD_GeomHdr* left = section().GetIdAtPoint(SYS_Point(Fab_ToDb(10), Fab_ToDb(10)), n, 1);
    DBD_GeomHdr* alsoLeft = section().GetIdAtPoint(SYS_Point(Fab_ToDb(190), Fab_ToDb(90)), n, 1);
    DBD_GeomHdr* right = section().GetIdAtPoint(SYS_Point(Fab_ToDb(550), Fab_ToDb(50)), n, 1);
    EXPECT_NE(left, nullptr);
    EXPECT_EQ(left, alsoLeft) << "one island";
    EXPECT_NE(right, left);
    EXPECT_EQ(section().GetIdAtPoint(SYS_Point(Fab_ToDb(300), Fab_ToDb(50)), n, 1), nullptr);
    Fab_DeleteLayerObjects(top);
    EXPECT_EQ(section().GetFirstGeom(n, 1), nullptr);
}

TEST_F(FabDbTest, CreateInvertsTheLayerWithinTheBox)
{
    const int32_t n = Fab_LayerNumber(top);
    store(Fab_NewRect(100, 200, 200, 100, 0, 1, 0), n);
    // The inverse is the 300 by 300 box less the 100 by 100 square, 90000 - 10000 = 80000.
    SYS_Box box = Fab_BoxToDb(Box{0, 300, 300, 0});
    section().Create(&box, n, 1);
    DBD_GeomHdr* list = section().GetFirstGeom(n, 1);
    EXPECT_NEAR(listArea(list), 300.0 * 300 - 100.0 * 100, 1);
    DBD_GeomHdr* frame = section().GetIdAtPoint(SYS_Point(Fab_ToDb(150), Fab_ToDb(150)), n, 1);
    EXPECT_NE(frame, nullptr) << "a point in the void answers the outline around it";
    EXPECT_EQ(frame, section().GetIdAtPoint(SYS_Point(Fab_ToDb(10), Fab_ToDb(10)), n, 1));
}

TEST_F(FabDbTest, ACompositeLayerTakesACopyAndLosesWhatIsSubtracted)
{
    const int32_t n = Fab_LayerNumber(top);
    SYS_Box copper(0, 0, Fab_ToDb(300), Fab_ToDb(300)), mask(0, 0, Fab_ToDb(100), Fab_ToDb(300));
    // Both polygons go on the same layer number, told apart by the second argument, 1 for the
    // copper and 2 for the mask.
    section().WriteObjects(n, 1, BoxToPoly(copper));
    section().WriteObjects(n, 2, BoxToPoly(mask));
    const int32_t c = section().CreateCompositeLayer(7);
    // The id 7 becomes -(7 + 1), a negative number that cannot meet a design layer's, which start
    // at 0. The layer calls below take either kind.
    EXPECT_EQ(c, -8);
    section().AddLayer(c, n, 1);
    EXPECT_NEAR(listArea(section().GetFirstGeom(c, 1)), 300.0 * 300, 1);
    // The mask covers 100 of the 300 width, which leaves 200 by 300 in the composite.
    section().SubtractLayer(c, n, 2);
    EXPECT_NEAR(listArea(section().GetFirstGeom(c, 1)), 200.0 * 300, 1);
    EXPECT_NEAR(listArea(section().GetFirstGeom(n, 1)), 300.0 * 300, 1) << "the database layer keeps its copper";
}

} // namespace
