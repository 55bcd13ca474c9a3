// Picked objects, layers and composites as engine geometry.
#include <gtest/gtest.h>

#include "apertures/ap_oblong.h"
#include "apertures/ap_round_square.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/cmpst.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "ncdata/nc_data.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "polyengine/poly_picked.h"
#include "panel_ws_fixture.h"
#include "picking/pick.h"
#include "polyengine/poly_items.h"

namespace {

constexpr int32_t kGeomMil = 25400;

class PnlGeomTest : public PanelWsTest {
protected:
    void SetUp() override
    {
        setUpWorkspace(true);
        KyvexPE_StartKyvexPE();
    }
    void TearDown() override
    {
        SelList_Clear(&sel_);
        SelList_ReleasePool(); // the released items count as design data until the pool goes
        PanelWsTest::TearDown();
    }
    Item* line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Layer* layer = nullptr)
    {
        const DrawAttr attr{layer ? layer : top_, -1, 0, 10 * kGeomMil};
        SList* path = Node_NewList();
        Vtx_Append(path, x1, y1, 0);
        Vtx_Append(path, x2, y2, 0);
        return Item_CreateLine(w_, Dsn_Items(w_), path, &attr, nullptr, 1);
    }
    void pick(int32_t kind, void* object)
    {
        SelList_Append(&sel_, SelList_NewItem(kind, Dsn_Items(w_), object, nullptr, top_));
    }
    static Box bounds(PEGeom g)
    {
        Box b{0, 0, 0, 0};
        EXPECT_EQ(PolyEng_GetBounds(g, &b), 1);
        return b;
    }

    SelList sel_{nullptr, nullptr};
};

TEST_F(PnlGeomTest, BoxPolygonHasTheBoxsCorners)
{
    PEGeom g = PolyEng_BoxPolygon(Box{-5, 7, 9, -3});
    ASSERT_NE(g, nullptr);
    const Box b = bounds(g);
    EXPECT_EQ(b.xmin, -5);
    EXPECT_EQ(b.ymax, 7);
    EXPECT_EQ(b.xmax, 9);
    EXPECT_EQ(b.ymin, -3);
    KyvexPE_DeleteGeom(g);
}

TEST_F(PnlGeomTest, PointsBecomeACounterClockwisePolygon)
{
    const GeomPoint clockwise[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    PEGeom g = PolyEng_PolygonFromPoints(clockwise, 4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(KyvexPE_PolyDirection(g), 1);
    KyvexPE_DeleteGeom(g);
    EXPECT_EQ(PolyEng_PolygonFromPoints(clockwise, 2), nullptr);
}

struct KindRow {
    int32_t kind;
    bool setsError; // false: the error is left as it was
    int error;
};

class PnlGeomKindTest : public PnlGeomTest, public testing::WithParamInterface<KindRow> {};

TEST_P(PnlGeomKindTest, KindsWithoutConversion)
{
    const KindRow r = GetParam();
    SelItem* item = SelList_NewItem(r.kind, nullptr, nullptr, nullptr, nullptr);
    int error = 77;
    EXPECT_EQ(PolyEng_ObjectToGeom(w_, item, &error), nullptr);
    EXPECT_EQ(error, r.setsError ? r.error : 77);
    SelList_ReleaseItem(item);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PnlGeomKindTest,
                         testing::Values(KindRow{41, false, 0}, KindRow{43, false, 0}, KindRow{44, false, 0},
                                         KindRow{47, false, 0},
                                         // A component is no area.
                                         KindRow{4, true, kPolyEngUnsupported},
                                         // Pin, segment and NC entries without their object give no shape.
                                         KindRow{3, true, kPolyEngFailed}, KindRow{10, true, kPolyEngFailed},
                                         KindRow{45, true, kPolyEngFailed},
                                         // A via entry without its layer.
                                         KindRow{kSelVia, true, kPolyEngUnsupported},
                                         // An object entry whose object is missing gives no shape.
                                         KindRow{kSelObject, true, kPolyEngFailed}));

TEST_F(PnlGeomTest, SelectionMergesItsCopperAndKeepsTheWorstError)
{
    pick(kSelObject, line(0, 0, 1000 * kGeomMil, 0));
    pick(kSelObject, line(500 * kGeomMil, 0, 1500 * kGeomMil, 0));
    pick(kSelObject, line(0, 0, 300 * kGeomMil, 300 * kGeomMil)); // +45 degrees
    SelList_Append(&sel_, SelList_NewItem(4, nullptr, nullptr, nullptr, nullptr)); // a component: not converted
    int worst = -1;
    PEGeom g = PolyEng_SelectionToGeom(w_, &sel_, &worst);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(worst, kPolyEngUnsupported);
    // Lines drawn by a width end square at their ends: the diagonal's corner reaches left of 0.
    const Box b = bounds(g);
    EXPECT_NEAR(b.xmin, -5 * kGeomMil * 0.70711, 2);
    EXPECT_NEAR(b.xmax, 1500 * kGeomMil, 2);
    EXPECT_TRUE(KyvexPE_PtInPolys(g, 750 * kGeomMil, 0));
    EXPECT_TRUE(KyvexPE_PtInPolys(g, 150 * kGeomMil, 150 * kGeomMil));
    EXPECT_FALSE(KyvexPE_PtInPolys(g, 1000 * kGeomMil, 100 * kGeomMil));
    KyvexPE_DeleteGeom(g);
}

TEST_F(PnlGeomTest, LayerAreaIsCutToTheBoxAndNullOnAnEmptyLayer)
{
    line(-1000 * kGeomMil, 0, 1000 * kGeomMil, 0);
    const Box box{0, 100 * kGeomMil, 200 * kGeomMil, -100 * kGeomMil};
    PEGeom g = PolyEng_LayerArea(w_, top_, box);
    ASSERT_NE(g, nullptr);
    const Box b = bounds(g);
    EXPECT_EQ(b.xmin, 0);
    EXPECT_EQ(b.xmax, 200 * kGeomMil);
    EXPECT_NEAR(b.ymax, 5 * kGeomMil, 2);
    KyvexPE_DeleteGeom(g);
    Layer* empty = Layer_GetOrCreate(w_->layers, 5);
    EXPECT_EQ(PolyEng_LayerArea(w_, empty, box), nullptr);
}

TEST_F(PnlGeomTest, CompositeStartsDarkAndClearEntriesCutOrAreSkipped)
{
    line(-1000 * kGeomMil, 0, 1000 * kGeomMil, 0);
    const Box box{0, 100 * kGeomMil, 200 * kGeomMil, -100 * kGeomMil};
    CompositeEntry entry{nullptr, top_, kCmpstClear, 0, 0};
    Composite c{};
    c.first = c.last = &entry;
    c.background = kCmpstDark;
    PEGeom cut = PolyEng_CompositeArea(w_, &c, box);
    ASSERT_NE(cut, nullptr);
    EXPECT_FALSE(KyvexPE_PtInPolys(cut, 100 * kGeomMil, 0)) << "the clear line is cut out";
    EXPECT_TRUE(KyvexPE_PtInPolys(cut, 100 * kGeomMil, 50 * kGeomMil));
    KyvexPE_DeleteGeom(cut);
    c.background = kCmpstClear;
    EXPECT_EQ(PolyEng_CompositeArea(w_, &c, box), nullptr) << "a clear first entry on a clear background";
    entry.polarity = kCmpstDark;
    PEGeom dark = PolyEng_CompositeArea(w_, &c, box);
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(KyvexPE_PtInPolys(dark, 100 * kGeomMil, 0));
    KyvexPE_DeleteGeom(dark);
}

// A pin flashes its pad: its own aperture for an entry without a layer, the pad on the entry's
// layer otherwise, nothing convertible on a layer its single pad is not on.
TEST_F(PnlGeomTest, PinsFlashTheirPadOnTheEntrysLayer)
{
    ApRound round;
    round.SetDiameter(60 * kGeomMil);
    const int32_t pad = Dcode_Add(Dcode_TableOf(w_), &round);
    ASSERT_GE(pad, 0);
    Pin pin{};
    pin.kind = kPinSinglePad;
    pin.side = 0;
    pin.aperture = pad;
    pin.x = 100 * kGeomMil;
    pin.y = 50 * kGeomMil;
    Layer_SetType(top_, kLayerTypeTop);
    Layer* bottom = Layer_GetOrCreate(w_->layers, 3);
    Layer_SetType(bottom, kLayerTypeBottom);
    struct Row {
        int32_t kind;
        Layer* layer;
        int error;
    } rows[] = {{kSelPartPin, nullptr, kPolyEngConverted},
                {kSelPin, top_, kPolyEngConverted},
                {19, top_, kPolyEngConverted},
                {kSelPin, bottom, kPolyEngUnsupported}};
    for (const Row& row : rows) {
        SelItem* item = SelList_NewItem(row.kind, nullptr, &pin, row.layer, nullptr);
        int error = 77;
        PEGeom g = PolyEng_ObjectToGeom(w_, item, &error);
        EXPECT_EQ(error, row.error) << row.kind;
        if (row.error == kPolyEngConverted) {
            ASSERT_NE(g, nullptr) << row.kind;
            const Box b = bounds(g);
            EXPECT_NEAR(b.xmin, 70 * kGeomMil, 2) << row.kind;
            EXPECT_NEAR(b.xmax, 130 * kGeomMil, 2) << row.kind;
            EXPECT_NEAR(b.ymax, 80 * kGeomMil, 2) << row.kind;
        } else {
            EXPECT_EQ(g, nullptr) << row.kind;
        }
        KyvexPE_DeleteGeom(g);
        SelList_ReleaseItem(item);
    }
}

// A segment is the stretch of its object's line from its vertex to its end vertex (to the last
// without one), drawn with the width (round ends) or the round or square aperture; another
// aperture fails.
TEST_F(PnlGeomTest, ASegmentIsItsStretchOfTheLineDrawnWithTheObjectsStroke)
{
    DcodeTable* table = Dcode_TableOf(w_);
    ApSquare square;
    square.SetSizeX(20 * kGeomMil);
    ApOblong oval;
    oval.SetSizeX(20 * kGeomMil);
    oval.SetSizeY(10 * kGeomMil);
    const int32_t squareIndex = Dcode_Add(table, &square), ovalIndex = Dcode_Add(table, &oval);
    SList* path = Node_NewList();
    Vtx_Append(path, 0, 0, 0);
    Vtx_Append(path, 1000 * kGeomMil, 0, 0);
    Vtx_Append(path, 1000 * kGeomMil, 1000 * kGeomMil, 0);
    const DrawAttr attr{top_, -1, 0, 10 * kGeomMil};
    Item* it = Item_CreateLine(w_, Dsn_Items(w_), path, &attr, nullptr, 1);
    Vertex* second = Vtx_Next(Vtx_First(it->line.vertices));
    Vertex* third = Vtx_Next(second);
    struct Row {
        const char* what;
        int32_t aperture, width;
        Vertex* end;
        int error;
        Box box;
    } rows[] = {
        {"width, to the end vertex", -1, 10 * kGeomMil, third, kPolyEngConverted,
         {995 * kGeomMil, 1005 * kGeomMil, 1005 * kGeomMil, -5 * kGeomMil}},
        {"width, to the last vertex", -1, 10 * kGeomMil, nullptr, kPolyEngConverted,
         {995 * kGeomMil, 1005 * kGeomMil, 1005 * kGeomMil, -5 * kGeomMil}},
        {"square aperture: square ends", squareIndex, -1, third, kPolyEngConverted,
         {990 * kGeomMil, 1010 * kGeomMil, 1010 * kGeomMil, -10 * kGeomMil}},
        {"oval aperture", ovalIndex, -1, third, kPolyEngFailed, {}},
    };
    for (const Row& row : rows) {
        it->aperture = row.aperture;
        it->width = row.width;
        SelItem* item = SelList_NewItem(kSelSegment, Dsn_Items(w_), it, second, row.end);
        int error = 77;
        PEGeom g = PolyEng_ObjectToGeom(w_, item, &error);
        EXPECT_EQ(error, row.error) << row.what;
        if (row.error == kPolyEngConverted) {
            ASSERT_NE(g, nullptr) << row.what;
            const Box b = bounds(g);
            EXPECT_NEAR(b.xmin, row.box.xmin, 2) << row.what;
            EXPECT_NEAR(b.xmax, row.box.xmax, 2) << row.what;
            EXPECT_NEAR(b.ymin, row.box.ymin, 2) << row.what;
            EXPECT_NEAR(b.ymax, row.box.ymax, 2) << row.what;
        } else {
            EXPECT_EQ(g, nullptr) << row.what;
        }
        KyvexPE_DeleteGeom(g);
        SelList_ReleaseItem(item);
    }
    // An end vertex the line never reaches from the segment's start fails, also when the
    // vertices walked would make a line.
    it->aperture = -1;
    it->width = 10 * kGeomMil;
    SList* other = Node_NewList();
    Vtx_Append(other, 0, 0, 0);
    for (Vertex* start : {third, Vtx_First(it->line.vertices)}) {
        SelItem* astray = SelList_NewItem(kSelSegment, Dsn_Items(w_), it, start, start == third ? second : Vtx_First(other));
        int error = 77;
        EXPECT_EQ(PolyEng_ObjectToGeom(w_, astray, &error), nullptr);
        EXPECT_EQ(error, kPolyEngFailed);
        SelList_ReleaseItem(astray);
    }
    Vtx_FreeList(other, 1);
}

// An NC path: points and plunges their positions, an arc to the next point that is not a tab, a
// full circle in two halves, the end point last; no first point gives the empty line.
TEST_F(PnlGeomTest, AnNcPathBecomesALineWithItsArcs)
{
    NcElement* path = Nc_NewElement(kNcMillPath, 1, 0);
    Nc_AddPoint(path, kNcPlunge, 0, 0);
    Nc_AddArcPoint(path, 1000, 0, 1000, 500, 0);
    Nc_AddPoint(path, kNcTab, 5000, 5000); // skipped, and not the arc's end
    Nc_AddPoint(path, kNcPoint, 1000, 1000);
    NcPoint* end = Nc_AddPoint(path, kNcExtract, -1000, 1000);
    PEGeom line = PolyEng_NcPathToLine(static_cast<NcPoint*>(path->points->head), end);
    ASSERT_NE(line, nullptr);
    Box b = bounds(line);
    EXPECT_EQ(b.xmin, -1000) << "the end point closes the line";
    EXPECT_NEAR(b.xmax, 1500, 2) << "the half circle about (1000, 500)";
    EXPECT_LE(b.ymax, 1000) << "the tab is not on the line";
    // The arc runs on to the point after the tab: 60 degrees round it lies on the line.
    cs_POINTREC nearest{};
    double d = -1;
    KyvexPE_DistToPoint(line, 1250, 933, &nearest, &d);
    EXPECT_LT(d, 3.0);
    EXPECT_TRUE(KyvexPE_HasCurve(line));
    KyvexPE_DeleteGeom(line);

    // A full circle about (0, 0) through (500, 0), the end within 10 units of its start.
    NcElement* circle = Nc_NewElement(kNcMillPath, 1, 0);
    NcPoint* start = Nc_AddArcPoint(circle, 500, 0, 0, 0, 0); // counter-clockwise: a sliver unless closed
    NcPoint* closing = Nc_AddPoint(circle, kNcPoint, 505, 5);
    line = PolyEng_NcPathToLine(start, closing);
    ASSERT_NE(line, nullptr);
    b = bounds(line);
    EXPECT_NEAR(b.xmin, -500, 2) << "the second half reaches round";
    EXPECT_NEAR(b.ymin, -500, 2);
    EXPECT_NEAR(b.ymax, 500, 2);
    KyvexPE_DeleteGeom(line);

    PEGeom empty = PolyEng_NcPathToLine(nullptr, nullptr);
    ASSERT_NE(empty, nullptr);
    PEGeom fresh = KyvexPE_NewPELine();
    EXPECT_EQ(KyvexPE_GetGeomType(empty), KyvexPE_GetGeomType(fresh));
    KyvexPE_DeleteGeom(fresh);
    KyvexPE_DeleteGeom(empty);
    Nc_FreeElement(path);
    Nc_FreeElement(circle);
}

// A filled polygon reaching out of the box counts by its fill lines that touch the box; the
// collected selection can be kept.
TEST_F(PnlGeomTest, LayerAreaTakesAFilledPolygonOutOfTheBoxByItsFillLines)
{
    const DrawAttr attr{top_, -1, kFillFilled, 0};
    Item* poly = Item_CreatePolygon(w_, Dsn_Items(w_), Vtx_ListFromBox(Box{-1000 * kGeomMil, 1000 * kGeomMil, 1000 * kGeomMil, -1000 * kGeomMil}),
                                    &attr, 0, kPolyFilled, nullptr, 1);
    ASSERT_NE(poly, nullptr);
    // Two fill lines: one through the box, one far above it.
    const DrawAttr fill{top_, -1, 0, 10 * kGeomMil};
    for (int32_t y : {0, 800 * kGeomMil}) {
        SList* v = Node_NewList();
        Vtx_Append(v, -1000 * kGeomMil, y, 0);
        Vtx_Append(v, 1000 * kGeomMil, y, 0);
        Item_AddLine(poly->poly.fills, v, &fill);
    }
    const Box box{0, 100 * kGeomMil, 200 * kGeomMil, -100 * kGeomMil};
    // Fill flashes of a 60 mil D-code fill count within half their size of the box.
    ApRound round;
    round.SetDiameter(60 * kGeomMil);
    const int32_t flash = Dcode_Add(Dcode_TableOf(w_), &round);
    PolyFillParams block;
    PolyParams_InitFillParams(&block, kPolyMethodOutline, 1);
    block.word[kPwPattern] = kPolyPatternDcode;
    block.word[kPwRowDcode] = ApBase_DcodeIndexToNumber(flash);
    PolyParams_CloneFillParams(&poly->poly.params, &block);
    for (int32_t x : {225 * kGeomMil, 240 * kGeomMil})
        Node_AddBare(poly->poly.nodes, x, 0, top_, flash);
    SelList* kept = nullptr;
    PEGeom g = PolyEng_LayerAreaKeep(w_, top_, box, &kept);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(KyvexPE_PtInPolys(g, 100 * kGeomMil, 0));
    EXPECT_FALSE(KyvexPE_PtInPolys(g, 100 * kGeomMil, 50 * kGeomMil)) << "the polygon's outline is not its copper";
    KyvexPE_DeleteGeom(g);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(SelList_Count(kept), 2) << "the fill line that touches the box and the flash within 30 mil of it";
    SelList_FreeList(kept);
}

} // namespace
