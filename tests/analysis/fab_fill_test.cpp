// Copying design layers into the analysis database, the island table and the check runners.
#include <cmath>

#include "analysis/ana_board.h"
#include "analysis/fab_convert.h"
#include "analysis/fab_db.h"
#include "analysis/fab_fill.h"
#include "analysis/fab_geom.h"
#include "analysis/fab_islands.h"
#include "analysis/fab_items.h"
#include "analysis/fab_results.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "chekra/chk_handle.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_polylist.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/units.h"
#include "platform/os/svc_table.h"
#include "polyengine/poly_build.h"

namespace {

// Tests place items on a board layer, copy them into the default analysis database, and compare
// object counts, signed areas and orientations with values worked out by hand. A layer has to be
// added before it is merged or turned into islands or items, because those steps read what the
// database holds. The fixture opens the database for each of its tests and releases the two
// members that tests fill. The box filter and thermal size tests are plain arithmetic and run
// without a board.
constexpr double kFillPi = 3.14159265358979;

class FabFillTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because opening the database needs its board `w`.
        AnaBoardTest::SetUp();
        Fab_OpenAnalysisDb(w);
        // A fatal failure here makes the framework skip the test body, so section() is not reached
        // without a database.
        ASSERT_NE(Fab_DefaultDb(), nullptr);
    }
    void TearDown() override
    {
        // Tests that leave these members unset pass null here. Both are freed before the database
        // is closed.
        Fab_FreeIslandTable(islands);
        Item_FreeList(items);
        // Closes until no user is left, so a test that opened the database again cannot leave it
        // open for the next one. The loop still needs `w`, which is why the base TearDown runs
        // last.
        while (Fab_AnalysisDbUsers(w) > 0)
            Fab_CloseAnalysisDb(w);
        AnaBoardTest::TearDown();
    }
    FabSection& section() { return *Fab_DefaultSection(); }
    // Square design units of a polygon list (voids count negative).
    static double areaOf(DBD_GeomHdr* list)
    {
        double a = 0;
        // PolyArea already carries the sign, negative for clockwise. A circle's own area does not,
        // so its sign is taken from IsClockwise. The scale factor equals 12700 squared and turns
        // both into square design units. Overlapping polygons are counted twice unless the layer
        // was merged.
        for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
            a += (g->node.kind == SGN_CIRCLE ? (g->IsClockwise() ? -1 : 1) * DB_Circle::Of(g)->CircleArea()
                                              : SGU::PolyArea(g)) *
                 38100.0 * 38100.0 / 9.0;
        return a;
    }
    double layerArea(Layer* layer) { return areaOf(section().GetFirstGeom(Fab_LayerNumber(layer), 1)); }
    // Walks the records of one type over the whole database and counts those whose geometry lies
    // on the layer. Type 1 is what Fab_AddLayer makes, type 2 what Fab_AddMaskLayer makes.
    int objectCount(int32_t type, Layer* layer)
    {
        int n = 0;
        auto* ctl = static_cast<DBC_ObjCtlCore*>(Fab_DefaultDb()->GetCtl(type));
        for (auto* r = static_cast<DB_QUARN_Record*>(ctl->OnGetFirstHeader()); r; r = r->GetNext())
            n += r->geom.GetLayerNumber() == Fab_LayerNumber(layer);
        return n;
    }
    // Adds a filled circle to the design's own item list. Callers pass a width of -1 when the
    // aperture is to set the stroke.
    Item* circle(Layer* layer, int32_t x, int32_t y, int32_t r, int32_t aperture, int32_t width)
    {
        DrawAttr attr{layer, aperture, kFillFilled, width};
        return Item_CreateCircle(w, Dsn_Items(w), x, y, r, &attr, nullptr, 1);
    }
    // Tests store their table or list here rather than in a local, so that a failed ASSERT, which
    // returns at once, still leaves it to TearDown.
    IslandTable* islands = nullptr;
    SList* items = nullptr;
};

TEST_F(FabFillTest, AWholeLayerCopiesItsObjectsAndFlashesAndMergesToTheirUnion)
{
    line("T", top, {{0, 0}, {1000 * M, 0}}, 10 * M);
    flash("P", top, 1000 * M, 0, pad);
    flash("Q", top, 3000 * M, 0, pad);
    int32_t count = 0;
    ASSERT_EQ(Fab_AddLayer(w, top, 0, "", &count), Fab_LayerNumber(top));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(objectCount(1, top), 3);
    // Merging replaces the three objects by their union: the trace ends at the first pad's centre,
    // while the second pad lies 2000 mil further on.
    Fab_MergeLayer(w, top);
    EXPECT_EQ(objectCount(1, top), 2) << "the trace and its pad are one island";
    // A 10 mil trace with round ends ending in a 60 mil pad, and a second pad.
    const double pad60 = kFillPi * 30.0 * 30 * M * M;
    // The pad covers the last 30 mil, leaving 970 x 10 = 9700 square mil, and the free round end
    // adds half a disc of radius 5, about 39. Treating the pad's curved edge as straight across
    // the trace misses about 1.4 square mil, far below the tolerance of about 31.
    const double trace = (1000.0 - 30) * 10 * M * M + kFillPi * 5.0 * 5 * M * M / 2;
    EXPECT_NEAR(layerArea(top), 2 * pad60 + trace, (2 * pad60 + trace) * 0.002);
}

// A line of one vertex (or of vertices that all coincide) never moved its pen: it is the pen's dot,
// the aperture's flash or a square (or with round ends a disc) of the width, as a flash would be.
TEST_F(FabFillTest, ALineOfOneVertexIsItsPensDot)
{
    SList* single = Ana_TestPath({{0, 0}});
    // With a width of -1 the dot takes its size from the aperture.
    Fab_AddLineVertices(single, pen, 0x80, -1, table, Fab_LayerNumber(top), 0, 1);
    // Adding does not take over the vertex list, so the caller frees it.
    Vtx_FreeList(single, 1);
    SList* twice = Ana_TestPath({{1000 * M, 0}});
    Vtx_Append(twice, 1000 * M, 0, 1); // a flagged vertex is kept where a plain one would be dropped
    // Without an aperture the width gives the size, and without the 0x80 bit the dot is a square.
    Fab_AddLineVertices(twice, -1, 0, 20 * M, table, Fab_LayerNumber(top), 0, 1);
    Vtx_FreeList(twice, 1);
    // Nothing for a dot of no width or without its aperture.
    SList* none = Ana_TestPath({{2000 * M, 0}});
    Fab_AddLineVertices(none, pen, 0, 0, table, Fab_LayerNumber(top), 0, 1);
    Fab_AddLineVertices(none, pen, 0x80, 1, table, Fab_LayerNumber(top), 0, 1);
    Fab_AddLineVertices(none, -1, 0, -1, table, Fab_LayerNumber(top), 0, 1);
    Vtx_FreeList(none, 1);
    // Two objects after five calls: the last three added nothing.
    ASSERT_EQ(objectCount(1, top), 2);
    const double disc = kFillPi * 5.0 * 5 * M * M; // the 10 mil pen
    const double square = 20.0 * 20 * M * M;
    // 78.5 + 400 square mil. Had the second dot been a disc, it would give 314 instead of 400 and
    // miss the tolerance of about 1 by far.
    EXPECT_NEAR(layerArea(top), disc + square, (disc + square) * 0.002);
}

// The orientation flag gives a dot the other polarity, as it does a swept frame: the aperture's
// flash and the disc or square of a width, each clockwise.
TEST_F(FabFillTest, TheOrientationFlagGivesADotTheOtherPolarity)
{
    // The second and third rows differ only in the 0x80 bit, which selects the disc over the
    // square.
    struct {
        int32_t aperture;
        int fill;
        int32_t width;
    } rows[] = {{pen, 0, -1}, {-1, 0x80, 10 * M}, {-1, 0, 10 * M}};
    for (const auto& r : rows) {
        std::vector<bool> clockwise[2];
        for (int o : {0, 1}) {
            // Emptied before each pass, so that the list read below holds just this pass's dot.
            Fab_DeleteLayerObjects(top);
            SList* at = Ana_TestPath({{0, 0}});
            Fab_AddLineVertices(at, r.aperture, r.fill, r.width, table, Fab_LayerNumber(top), o, 1);
            Vtx_FreeList(at, 1);
            for (DBD_GeomHdr* g = section().GetFirstGeom(Fab_LayerNumber(top), 1); g; g = SGU_ListNext(g))
                clockwise[o].push_back(g->IsClockwise());
        }
        // Comparing whole vectors also checks that each pass made exactly one geometry.
        EXPECT_EQ(clockwise[0], std::vector<bool>{false}) << r.width;
        EXPECT_EQ(clockwise[1], std::vector<bool>{true}) << r.width;
    }
}

TEST_F(FabFillTest, ALineWithoutRoundEndsBecomesOneRectanglePerSegment)
{
    // The final false asks for a line without round ends.
    line("L", top, {{0, 0}, {1000, 0}, {1000, 1000}}, 100, false);
    Fab_AddLayer(w, top, 0, nullptr, nullptr);
    EXPECT_EQ(objectCount(1, top), 2);
    // Each is the square pen's sweep: 100 wide, reaching half the pen past both ends.
    EXPECT_NEAR(layerArea(top), 2 * 1100.0 * 100, 1);
}

// An aperture size and the area expected when it draws a circle of radius 500. The stroke reaches
// half the size to either side. Size 800 covers radii 100 to 900 and leaves a hole; size 1200
// reaches 600 inward, past the centre, so the hole vanishes and a disc of radius 1100 remains.
struct RingCase {
    int32_t size;
    double area;
};
class FabCircleCases : public FabFillTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(FabCircleCases, ACircleDrawnWithAnApertureIsADiscOrARing)
{
    // Shape 1 is the round aperture; the frame tests below use 2 for the square one.
    const int32_t ap = Dcode_Define(table, 1, GetParam().size, 0, 0.0, nullptr, nullptr);
    circle(top, 0, 0, 500, ap, -1);
    Fab_AddLayer(w, top, 0, nullptr, nullptr);
    Fab_MergeLayer(w, top);
    EXPECT_NEAR(layerArea(top), GetParam().area, GetParam().area * 0.002);
}

INSTANTIATE_TEST_SUITE_P(Cases, FabCircleCases,
                         ::testing::Values(RingCase{1200, kFillPi * 1100.0 * 1100},
                                           RingCase{800, kFillPi * (900.0 * 900 - 100.0 * 100)}));

TEST_F(FabFillTest, ARectangleDrawnWithASquareApertureAddsTheFrameItSweeps)
{
    const int32_t square = Dcode_Define(table, 2, 100, 0, 0.0, nullptr, nullptr);
    Item* r = rect("R", top, 0, 0, 1000, 1000, -1, false);
    // The rectangle was made with a width of -1, so this aperture is the pen that strokes its
    // outline.
    r->aperture = square;
    Fab_AddLayer(w, top, 0, nullptr, nullptr);
    // The pen reaches 50 to each side of the outline, giving 1210000 - 810000 = 400000. A square
    // pen keeps the corners square, so the tolerance can be as small as 1.
    EXPECT_NEAR(layerArea(top), 1100.0 * 1100 - 900.0 * 900, 1);
}

TEST_F(FabFillTest, TheOrientationFlagTurnsTheSweptFrameIntoAVoid)
{
    const int32_t square = Dcode_Define(table, 2, 100, 0, 0.0, nullptr, nullptr);
    Item* r = rect("R", top, 0, 0, 1000, 1000, -1, false);
    r->aperture = square;
    std::vector<bool> clockwise[2];
    for (int o : {0, 1}) {
        // Without this the second pass would also list the first pass's frame.
        Fab_DeleteLayerObjects(top);
        Fab_AddItem(w, r, nullptr, table, o, 1);
        for (DBD_GeomHdr* g = section().GetFirstGeom(Fab_LayerNumber(top), 1); g; g = SGU_ListNext(g))
            clockwise[o].push_back(g->IsClockwise());
    }
    // The vectors fix the order as well: the outline comes first and its hole second, and the flag
    // reverses both.
    EXPECT_EQ(clockwise[0], (std::vector<bool>{false, true})) << "the frame's outline and its hole";
    EXPECT_EQ(clockwise[1], (std::vector<bool>{true, false})) << "the same frame of the other polarity";
}

TEST_F(FabFillTest, AClearPolygonTakesTheVoidOrientation)
{
    Item* p = polygon("P", top, Box{0, 1000, 1000, 0}, Box{200, 800, 800, 200});
    // Added to the existing fill bits rather than replacing them.
    p->fill |= kFillClear;
    Fab_AddLayer(w, top, 0, nullptr, nullptr);
    DBD_GeomHdr* list = section().GetFirstGeom(Fab_LayerNumber(top), 1);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(SGU_ListNext(list), nullptr);
    // A negative area means clockwise, the reverse of the outline of a normal frame.
    EXPECT_LT(SGU::PolyArea(list), 0) << "the outline runs clockwise";
    EXPECT_GT(SGU::PolyArea(SGU_ListNext(list)), 0) << "its void counter-clockwise";
}

TEST_F(FabFillTest, TheOrientationFlagKeepsAnArcAndFlipsOnlyItsPolarity)
{
    // A quarter circle about the origin from (1000, 0) to (0, 1000), drawn 100 wide.
    Item* a = arc("A", top, {0, 0}, 1000, {1000, 0}, {0, 1000}, 100);
    std::vector<SYS_Point> corners[2];
    bool clockwise[2] = {};
    for (int o : {0, 1}) {
        Fab_DeleteLayerObjects(top);
        Fab_AddItem(w, a, nullptr, table, o, 1);
        DBD_GeomHdr* g = section().GetFirstGeom(Fab_LayerNumber(top), 1);
        ASSERT_NE(g, nullptr);
        for (int32_t i = 0; i < g->GetPointCount(); ++i)
            corners[o].push_back(DB_Poly::Of(g)->GetCorner(i));
        ASSERT_NE(g->GetArc(0), nullptr);
        EXPECT_GT(g->GetArc(0)->radius, 0) << "counter-clockwise either way";
        clockwise[o] = g->IsClockwise();
    }
    // Equal corners and a positive radius in both passes show that an arc's polarity is held apart
    // from its point order. Code that needs the polarity has to ask IsClockwise and not infer it
    // from the direction of the arc.
    EXPECT_EQ(corners[0], corners[1]);
    EXPECT_FALSE(clockwise[0]);
    EXPECT_TRUE(clockwise[1]);
}

TEST_F(FabFillTest, AWindowFindsAnObjectReachingIntoIt)
{
    flash("F", top, 0, 0, pad);       // within the largest aperture size of the window
    flash("G", top, 5000 * M, 0, pad); // far away
    // The window starts at x = 40 mil. The 60 mil pad at the origin has its copper end at 30, yet
    // it is found, because its centre lies nearer to the window than the pad's size. The other pad
    // is 4900 mil beyond the right edge.
    ASSERT_EQ(Fab_AddLayerWindow(w, top, Box{40 * M, 100 * M, 100 * M, -100 * M}, 0, nullptr), Fab_LayerNumber(top));
    EXPECT_EQ(objectCount(1, top), 1);
}

TEST_F(FabFillTest, TheMaskFormMakesMaskObjects)
{
    flash("F", top, 0, 0, pad);
    Fab_AddMaskLayer(w, top, nullptr);
    EXPECT_EQ(objectCount(2, top), 1);
    EXPECT_EQ(objectCount(1, top), 0);
}

TEST_F(FabFillTest, IslandsAnswerPointsInTheirVoidsAndNothingOutside)
{
    polygon("P", top, Box{0, 1000 * M, 1000 * M, 0}, Box{200 * M, 800 * M, 800 * M, 200 * M});
    flash("F", top, 3000 * M, 0, pad);
    Fab_AddLayer(w, top, 0, nullptr, nullptr);
    Fab_MergeLayer(w, top);
    const int32_t n = Fab_LayerNumber(top);
    // Built after the merge, so each entry stands for one connected piece of copper: the frame and
    // the pad.
    islands = Fab_NewIslandTable(n);
    ASSERT_NE(islands, nullptr);
    EXPECT_EQ(islands->count, 2);
    IslandEntry* frame = Fab_GetIdAtPoint(0, 100 * M, 100 * M, n, islands);
    ASSERT_NE(frame, nullptr);
    // (500, 500) mil lies in the hole, which runs from 200 to 800, and still yields the frame's
    // entry.
    EXPECT_EQ(Fab_GetIdAtPoint(0, 500 * M, 500 * M, n, islands), frame) << "the void passes outward";
    IslandEntry* pad60 = Fab_GetIdAtPoint(0, 3000 * M, 0, n, islands);
    EXPECT_NE(pad60, nullptr);
    EXPECT_NE(pad60, frame);
    EXPECT_EQ(Fab_GetIdAtPoint(0, 2000 * M, 0, n, islands), nullptr);
    // The outline's own edges and corners belong to it.
    for (GeomPoint p : {GeomPoint{500 * M, 0}, GeomPoint{0, 500 * M}, GeomPoint{1000 * M, 1000 * M}, GeomPoint{0, 0}})
        EXPECT_EQ(Fab_GetIdAtPoint(0, p.x, p.y, n, islands), frame) << p.x << "," << p.y;
    // Made-up addresses that serve just as two distinct non-null values. Nothing called with them
    // may read through them.
    Net* a = reinterpret_cast<Net*>(0x10);
    Net* b = reinterpret_cast<Net*>(0x20);
    frame->net = a;
    // The result is 2 although a single entry holds `a`, so it is not the number of entries
    // changed; it matches the table's two entries.
    EXPECT_EQ(Fab_IslandReplaceNet(islands, a, a), 2);
    EXPECT_EQ(frame->net, a);
    // The new net comes before the one it replaces. The pad's entry, whose net is null, stays as
    // it was.
    Fab_IslandReplaceNet(islands, b, a);
    EXPECT_EQ(frame->net, b);
    EXPECT_EQ(pad60->net, nullptr);
    EXPECT_EQ(Fab_IslandEntryOf(nullptr, islands), nullptr);
}

TEST_F(FabFillTest, AnEmptyLayerGivesAnEmptyTable)
{
    // Nothing was added to this layer. The table itself still exists, with a null entry array, so
    // code that walks it has to go by the count.
    islands = Fab_NewIslandTable(Fab_LayerNumber(inner));
    ASSERT_NE(islands, nullptr);
    EXPECT_EQ(islands->count, 0);
    EXPECT_EQ(islands->entries, nullptr);
    EXPECT_EQ(Fab_GetIdAtPoint(0, 0, 0, Fab_LayerNumber(inner), islands), nullptr);
    // A null table is accepted and gives 0.
    EXPECT_EQ(Fab_IslandReplaceNet(nullptr, nullptr, nullptr), 0);
}

TEST_F(FabFillTest, MergedCopperComesBackAsPolygonItems)
{
    line("T", top, {{0, 0}, {1000 * M, 0}}, 10 * M);
    flash("P", top, 1000 * M, 0, pad);
    Fab_AddLayer(w, top, 0, nullptr, nullptr);
    Fab_MergeLayer(w, top);
    // Measured in the database before converting, to be compared with the area the polygon engine
    // finds for the item. The factor 1e6 below brings the engine's figure to square design units.
    const double db = layerArea(top);
    items = Fab_LayerToItems(w, top, nullptr);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->count, 1);
    EXPECT_EQ(Item_First(items)->layer, top);
    EXPECT_NEAR(PolyEng_NetArea(Item_First(items)) * 1e6, db, db * 0.005);
}

TEST_F(FabFillTest, LayerAreaWithDrillsInvertsWithinTheExtents)
{
    // The empty second box stands for a polygon without a void.
    polygon("P", top, Box{0, 1000 * M, 1000 * M, 0}, Box{});
    flash("F", top, 2000 * M, 500 * M, pad);
    items = Fab_NetLayerArea(w, top, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(items, nullptr);
    double area = 0;
    // The inverted area may come back in several pieces, so their net areas are summed.
    for (const Item* it = Item_First(items); it; it = it->next) {
        EXPECT_EQ(Item_GetPolyType(it), kPolyType2);
        area += PolyEng_NetArea(it) * 1e6;
    }
    // The extents run from the polygon to the pad's far edge; the copper (grown by 3) is cut out.
    const double extents = 2030.0 * 1000 * M * M;
    const double copper = 1000.0 * 1000 * M * M + kFillPi * 30 * 30 * M * M;
    // In square mil: 2030000 less about 1002827 of copper leaves about 1027173, with a tolerance
    // of 4060. The small growth of the copper is left out of the sum because it falls within that.
    EXPECT_NEAR(area, extents - copper, extents * 0.002);
}

// A box and whether the filter keeps it. Both sides have to exceed 2540: 10000 x 2540 is dropped
// whichever way it is turned, while 2541 x 2541 is kept.
struct FilterCase {
    Box box;
    bool large;
};
class FabFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FabFilters, ResultsOfAtMostTwentyFiveFortyUnitsAreDropped)
{
    SList* list = SList_New();
    Fab_AppendIfLarge(list, GetParam().box);
    EXPECT_EQ(list->count, GetParam().large ? 1 : 0);
    Fab_SListDelete(&list);
}

INSTANTIATE_TEST_SUITE_P(Cases, FabFilters,
                         ::testing::Values(FilterCase{Box{0, 10000, 2540, 0}, false},
                                           FilterCase{Box{0, 2541, 2541, 0}, true},
                                           FilterCase{Box{0, 2540, 10000, 0}, false},
                                           FilterCase{Box{0, 2541, 10000, 0}, true}));

TEST_F(FabFillTest, ACompositeIdLiesAHundredAboveTheHighestLayer)
{
    // The offset keeps composite ids clear of real layer numbers: even index 0 gives the highest
    // number plus 100.
    EXPECT_EQ(Fab_CompositeId(w, 2), 2 + Layer_MaxNumber(w->layers) + 100);
    EXPECT_GT(Fab_CompositeId(w, 0), Layer_MaxNumber(w->layers));
}

TEST(FabFilterAbove, WidthHeightAndAreaMustExceedTheMinimum)
{
    SList* list = SList_New();
    // The comparison is strict, so sides equal to the minimum are dropped. The list is not emptied
    // between the calls, hence the counts 0, 1 and 2.
    Fab_AppendIfAbove(list, Box{0, 100, 100, 0}, 100);
    EXPECT_EQ(list->count, 0);
    Fab_AppendIfAbove(list, Box{0, 101, 101, 0}, 100);
    EXPECT_EQ(list->count, 1);
    Fab_AppendIfAbove(list, Box{0, 101, 10000, 0}, 100);
    EXPECT_EQ(list->count, 2);
    Fab_SListDelete(&list);
}

TEST_F(FabFillTest, ResultReadersListTheObjectsOfTheirLayerThroughTheFilter)
{
    const int32_t n = Fab_LayerNumber(top);
    for (Box b : {Box{0, 10000, 2540, 0}, Box{0, 2541, 2541, 0}, Box{0, 5000, 5000, 0}}) {
        ODB_QUARN_AcidTrap h;
        // The record is created before it is given its geometry and layer, and it stays in the
        // database after the handle goes out of scope.
        h.Create();
        h.SetGeometry(*Fab_NewRect(b.xmin, b.ymax, b.xmax, b.ymin, 0, 1, 0), n);
    }
    SList* traps = Fab_AcidTrapResults(n);
    ASSERT_NE(traps, nullptr);
    // Three traps were stored, but the one 2540 wide is filtered out on reading.
    EXPECT_EQ(traps->count, 2);
    Box first{};
    Fab_BoxNodeGetBox(&first, static_cast<BoxNode*>(traps->head));
    // The 2541 box was created before the 5000 one, so results come in the order of creation.
    EXPECT_EQ(first.xmax, 2541);
    EXPECT_EQ(first.ymax, 2541);
    Fab_SListDelete(&traps);
    EXPECT_EQ(Fab_AcidTrapResults(Fab_LayerNumber(bottom)), nullptr) << "empty results are null";
    Fab_DeleteAcidTrapObjects(n);
    EXPECT_EQ(Fab_AcidTrapResults(n), nullptr);
}

TEST_F(FabFillTest, PinHoleMinimumDefaultsToAQuarterOfTheUnit)
{
    // The default depends on the unit in use, so the unit is checked first. For mils the unit is
    // 12700, and a quarter of it is 3175.
    ASSERT_EQ(Units_CurrentUnit(w), kUnitsMil);
    EXPECT_EQ(Fab_PinHoleMinimumSize(w), 3175);
}

TEST(FabThermalRegion, WidthAndLengthOfASpokeRegion)
{
    int32_t width = 0, length = 0;
    Fab_ThermalRegionSize(26, 100, 50, &width, &length);
    EXPECT_EQ(width, 25) << "26 x 0.98 truncated";
    EXPECT_EQ(length, 113) << "100 + 50% of 26, truncated";
    // 25% of -50 is -12.5, cut to -12 before it is added to 100. Truncating the sum 87.5 instead
    // would give 87, so the order of the two steps matters for negative values.
    EXPECT_EQ(Fab_AddPercent(-50, 100, 25), 88) << "truncated toward zero";
}

} // namespace
