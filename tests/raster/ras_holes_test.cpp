/*
 * Draws drill holes, vents, items, polygons and selections into small bitmaps and checks single
 * pixels, widths and counts. The base fixture makes a workspace with a copper layer and an NC
 * layer, whose tool table gives the hole sizes, and keeps a cache of aperture masks that the
 * stamping calls share. The derived fixture adds a larger bitmap on which shapes are painted by
 * pixel centres and compared with their geometric areas, partly beside the mask result. The
 * services are global, so setup resets and registers them before it creates the workspace, and
 * teardown resets them again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "dispatch/cmd_services.h"
#include "model/sel_item.h"
#include "raster/ras_centre.h"
#include "raster/ras_draw.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/model_services.h"
#include "model/padstack.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_services.h"

namespace {

constexpr int32_t kP = 100; // pixel size: pixel (c, r) lies at world (100 c, 100 r)

// Supplies sizes but no draw list, so painting by centres has to fall back on this pen's pixel
// mask; DiscAperture further down does bring a draw list.
class RoundAperture : public Aperture {
public:
    explicit RoundAperture(int32_t d) : d_(d) {}
    int GetType() const override { return kApTypeRound; }
    int GetBaseShape() const override { return kApTypeRound; }
    int32_t GetSizeX() const override { return d_; }
    int32_t GetSizeY() const override { return d_; }
    Box GetExtents() const override { return Box{-d_ / 2, d_ / 2, d_ / 2, -d_ / 2}; }
    // Identity decides, not size: two objects of one diameter count as different apertures.
    bool IsEqualTo(const Aperture* other) const override { return other == this; }

private:
    int32_t d_;
};

RoundAperture gPen(3 * kP); // D-code index 0

class RasHolesTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        ModelServices& s = Model_Services();
        s.resetAll();
        NcData_AddModelServices();
        PnlData_AddModelServices();
        // Resolves index 0 alone. The second value of a DrawAttr is such an index, so 0 draws with
        // the 3-pixel pen, while -1 and other values find no aperture.
        s.getAperture = [](Workspace*, int32_t index) -> Aperture* { return index == 0 ? &gPen : nullptr; };
        NcData_RegisterServices();
        PnlData_RegisterServices();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        copper_ = Layer_GetOrCreate(w_->layers, 0);
        Layer_SetType(copper_, kLayerTypeTop);
        nc_ = Layer_GetOrCreate(w_->layers, 1);
        Layer_SetType(nc_, kLayerTypeNc);
        tools_ = Nc_NewToolTable(w_, 1);
        Layer_SetNcTableQuiet(nc_, tools_);
        // Pixels at both ends count, 0 and 20, so a point at 20 * kP still lies on the bitmap.
        ASSERT_EQ(Ras_NewBitmap(&b_, kP, 20 * kP, 20 * kP), kRasOk); // 21 x 21
        Ras_SetOrigin(b_, 0, 0);
        // Drops reports left by earlier tests, so that a later check for one proves that the
        // current test raised it.
        Svc_ForgetReports();
    }
    // The model services are reset only after Ws_Destroy, so hooks such as getAperture are still
    // in place while the workspace is taken down; masks and bitmap are freed before it.
    void TearDown() override
    {
        Pnl_Services().resetAll();
        Ras_FreeApertureMaskList(&masks_);
        Ras_FreeBitmap(&b_);
        Ws_Destroy(w_);
        Model_Services().resetAll();
        Ws_ClearRegistry();
    }

    // Enters the tool with its size first, then gives the element only the tool number, so a
    // hole's diameter is found through the tool table. The finished element is handed to the NC
    // layer and the tests do not free it; a non-zero panel puts it among the panel's drills
    // instead of the board's.
    NcElement* drill(int32_t type, int32_t tool, int32_t size, std::initializer_list<GeomPoint> at, int panel = 0)
    {
        Nc_AddTool(tools_, tool, size);
        NcElement* e = Nc_NewElement(type, tool, panel);
        for (GeomPoint p : at)
            Nc_AddPoint(e, kNcHit, p.x, p.y);
        return Nc_AppendElement(nc_, e);
    }
    // Reads pixel by pixel through Ras_GetPixel, which makes the result independent of
    // Ras_CountSet.
    int64_t count() const
    {
        int64_t n = 0;
        for (int32_t y = 0; y < b_->height; ++y)
            for (int32_t x = 0; x < b_->width; ++x)
                n += Ras_GetPixel(b_, x, y);
        return n;
    }
    // Columns (and rows) spanned by the set pixels; 0 when none is set.
    int32_t spanX() const
    {
        // hi stays at -1 while no set pixel is found, which tells an empty bitmap from one column,
        // where lo equals hi and the width is 1.
        int32_t lo = INT32_MAX, hi = -1;
        for (int32_t y = 0; y < b_->height; ++y)
            for (int32_t x = 0; x < b_->width; ++x)
                if (Ras_GetPixel(b_, x, y)) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return hi < 0 ? 0 : hi - lo + 1;
    }
    Item* rect(SList* list, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        // Index -1 names no aperture, so the rectangle is painted as a bare area with no pen width
        // added to its sides.
        DrawAttr a{copper_, -1, 0, 0};
        return Item_NewRect(list, x0, y0, x1, y1, &a);
    }

    Workspace* w_ = nullptr;
    Layer* copper_ = nullptr;
    Layer* nc_ = nullptr;
    NcToolTable* tools_ = nullptr;
    RasterBitmap* b_ = nullptr;
    ApertureMask* masks_ = nullptr;
};

// A hole is a round of the tool size; below one internal unit of radius nothing is drawn at all.
TEST_F(RasHolesTest, HoleDiametersOfOneTwoAndOddPixelCounts)
{
    struct Row {
        int32_t diameter;
        int32_t columns; // width of the stamped disc in pixels
        const char* what;
    };
    const Row rows[] = {
        {1, 0, "radius 0 after halving: no hole"},
        {kP, 1, "one pixel"},
        {2 * kP, 2, "two pixels"},
        {3 * kP, 3, "three pixels"},
        {7 * kP, 7, "seven pixels"},
        {8 * kP, 8, "eight pixels"},
    };
    for (const Row& r : rows) {
        Ras_ClearBitmap(b_);
        ASSERT_EQ(Ras_StampHole(w_, 10 * kP, 10 * kP, r.diameter, 1, b_, &masks_), kRasOk) << r.what;
        EXPECT_EQ(spanX(), r.columns) << r.what;
        if (r.columns > 0) {
            EXPECT_EQ(Ras_GetPixel(b_, 10, 10), 1) << r.what;
            EXPECT_LE(count(), int64_t(r.columns) * r.columns) << r.what;
            // An ideal disc fills about 0.785 of its square. For three columns the bounds are 5.4
            // and 9, so a plus shape of 5 pixels fails, while small discs keep some room for
            // rounding.
            EXPECT_GE(double(count()), 0.6 * r.columns * r.columns) << r.what << ": a disc, not a cross";
        }
    }
}

TEST_F(RasHolesTest, HoleOffTheBitmapIsSkippedAndOneAcrossTheEdgeIsClipped)
{
    // The disc reaches 2.5 pixels either way from column -5 and so ends short of column 0. Lying
    // off the bitmap is no error: the call still answers kRasOk.
    ASSERT_EQ(Ras_StampHole(w_, -5 * kP, 10 * kP, 5 * kP, 1, b_, &masks_), kRasOk);
    EXPECT_EQ(count(), 0);
    // Centred on the last column, the disc would span columns 18 to 22, of which 18, 19 and 20
    // exist.
    ASSERT_EQ(Ras_StampHole(w_, 20 * kP, 10 * kP, 5 * kP, 1, b_, &masks_), kRasOk);
    EXPECT_EQ(spanX(), 3) << "the columns right of 20 fall away";
    EXPECT_EQ(Ras_GetPixel(b_, 18, 10), 1);
}

TEST_F(RasHolesTest, DrillDataStampsEveryHitAtItsToolSize)
{
    drill(kNcPlatedDrill, 1, 3 * kP, {{5 * kP, 5 * kP}, {15 * kP, 15 * kP}});
    drill(kNcMillPath, 2, 5 * kP, {{10 * kP, 10 * kP}}); // milling is not drilling
    ASSERT_EQ(Ras_DrawDrillHoles(w_, 1, b_, &masks_), kRasOk);
    EXPECT_EQ(Ras_GetPixel(b_, 5, 5), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 15, 15), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 10, 10), 0);
    Ras_SetAll(b_);
    // Starting from a full bitmap, the milling point at (10, 10) stays set, which shows that
    // clearing leaves out milling just as setting does.
    ASSERT_EQ(Ras_DrawDrillHoles(w_, -1, b_, &masks_), kRasOk);
    EXPECT_EQ(Ras_GetPixel(b_, 5, 5), 0) << "value -1 clears the holes";
    EXPECT_EQ(Ras_GetPixel(b_, 10, 10), 1);
}

// With one drill path on any layer padstacks are ignored; without, padstack uses are the holes.
TEST_F(RasHolesTest, PadstacksStandInOnlyWithoutDrillData)
{
    PadstackList* table = Pstk_Table(w_);
    // The padstack holds tool numbers only; their sizes are found through this link, so it has to
    // point to the table that Nc_AddTool fills.
    table->drillTable = tools_;
    Nc_AddTool(tools_, 7, 2 * kP);
    Nc_AddTool(tools_, 8, 4 * kP);
    Padstack* p = Pstk_GetByIndex(table, 0);
    p->used = 1;
    p->tool1 = 7;
    p->tool2 = 8;
    Pstk_AddVia(w_, Dsn_Of(w_)->freeVias, 12 * kP, 4 * kP, p, nullptr);
    ASSERT_EQ(Ras_DrawDrillHoles(w_, 1, b_, &masks_), kRasOk);
    EXPECT_EQ(spanX(), 4) << "the larger of the two drill tools";
    EXPECT_EQ(Ras_GetPixel(b_, 12, 4), 1);

    Ras_ClearBitmap(b_);
    // One slot at a distant place is enough to switch the padstacks off for the whole board. The
    // two sources are not merged hole by hole, so the via at (12, 4) disappears although nothing
    // is drilled there.
    drill(kNcDrillSlot, 3, kP, {{2 * kP, 2 * kP}});
    ASSERT_EQ(Ras_DrawDrillHoles(w_, 1, b_, &masks_), kRasOk);
    EXPECT_EQ(Ras_GetPixel(b_, 12, 4), 0) << "padstacks ignored once drill data exists";
    EXPECT_EQ(Ras_GetPixel(b_, 2, 2), 1);
}

TEST_F(RasHolesTest, BoardAndPanelDrillsAreDrawnApart)
{
    drill(kNcUnplatedDrill, 1, 3 * kP, {{4 * kP, 4 * kP}});
    // Both elements lie on the same NC layer, so it is the panel argument, not the layer, that
    // keeps the two walks apart.
    drill(kNcDrillCircle, 2, 3 * kP, {{16 * kP, 16 * kP}}, 1);
    ASSERT_EQ(Ras_DrawPanelDrillHoles(w_, 1, b_, &masks_), kRasOk);
    EXPECT_EQ(Ras_GetPixel(b_, 16, 16), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 4, 4), 0);
    Ras_ClearBitmap(b_);
    ASSERT_EQ(Ras_DrawDrillHoles(w_, 1, b_, &masks_), kRasOk);
    EXPECT_EQ(Ras_GetPixel(b_, 16, 16), 0);
    EXPECT_EQ(Ras_GetPixel(b_, 4, 4), 1);
}

TEST_F(RasHolesTest, OutOfMemoryForTheHoleMaskAnswersTwo)
{
    drill(kNcPlatedDrill, 1, 3 * kP, {{5 * kP, 5 * kP}});
    // Armed only after the drill data has been built, so that the failure falls in the drawing
    // call. It has to be switched off again inside the test, because this fixture's teardown does
    // not do it.
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Ras_DrawDrillHoles(w_, 1, b_, &masks_), kRasNoMemory);
    Mem_FailAllocationAfter(0);
}

// Vents crossing the bitmap's edge are clipped there; patterns of other layers are not drawn; the
// second item list is drawn with the opposite value and freed.
TEST_F(RasHolesTest, VentsAreClippedAtTheEdgeAndTheSecondListClears)
{
    PanelContext* panel = Pnl_Of(w_);
    VentPattern* on = Pnl_AddVentPattern(panel);
    Vent_AddLayer(on, copper_);
    rect(Pnl_VentItems(panel, on), -5 * kP, 18 * kP, 8 * kP, 30 * kP); // over the left and top edges
    VentPattern* off = Pnl_AddVentPattern(panel);
    Vent_AddLayer(off, nc_);
    rect(Pnl_VentItems(panel, off), 12 * kP, 0, 20 * kP, 5 * kP);

    // The 1 reports the absent generator, yet the pattern's own items have been drawn by then, as
    // the count of 27 shows; a caller cannot read it as an untouched bitmap.
    EXPECT_EQ(Ras_DrawPanelVents(w_, copper_, b_, &masks_, 1), 1) << "no generator for the second list";
    EXPECT_TRUE(Svc_StandInReported("the second item list of vent patterns (no vent generation yet)"));
    EXPECT_EQ(count(), 9 * 3) << "columns 0 to 8, rows 18 to 20";
    EXPECT_EQ(Ras_GetPixel(b_, 15, 2), 0) << "pattern of another layer";

    // The hook has to build a new list on each call, because the drawing call frees what it gets;
    // a list that the panel also kept would be freed twice.
    Pnl_Services().ventExtraItems = [](Workspace*, PanelContext*, VentPattern*) -> SList* {
        SList* extra = Node_NewList();
        DrawAttr a{nullptr, -1, 0, 0};
        Item_NewRect(extra, 0, 19 * kP, 2 * kP, 20 * kP, &a);
        return extra;
    };
    Ras_ClearBitmap(b_);
    EXPECT_EQ(Ras_DrawPanelVents(w_, copper_, b_, &masks_, 1), 0);
    // The extra rectangle covers columns 0 to 2 in rows 19 and 20, all of them set before, so 6 of
    // the 27 pixels go and 21 remain.
    EXPECT_EQ(count(), 9 * 3 - 3 * 2);
    EXPECT_EQ(Ras_GetPixel(b_, 1, 19), 0);
    EXPECT_EQ(Ras_GetPixel(b_, 1, 18), 1);
}

TEST_F(RasHolesTest, ItemCircleIsARingOfItsApertureWidth)
{
    SList* list = Node_NewList();
    DrawAttr a{copper_, 0, 0, -1};
    // With a pen 3 pixels wide the ring covers distances of 4.5 to 7.5 pixels from the centre.
    // Column 16 and row 4 are 6 away and set; row 18 is 8 away and stays empty.
    Item* c = Item_AddCircle(list, 10 * kP, 10 * kP, 6 * kP, &a);
    ASSERT_EQ(Ras_DrawItem(w_, c, b_, 0, 0, &masks_, 1), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 10, 10), 0) << "the centre stays empty";
    EXPECT_EQ(Ras_GetPixel(b_, 16, 10), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 10, 4), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 10, 18), 0) << "beyond radius plus half the pen";
    Item_FreeList(list);
}

TEST_F(RasHolesTest, ItemKindsWithoutARasterAndInvalidBitmapsAreRefused)
{
    SList* list = Node_NewList();
    Item* r = rect(list, 0, 0, kP, kP);
    // A copy of the struct alone: any storage it points to still belongs to b_, so the copy must
    // not be freed as a bitmap.
    RasterBitmap broken = *b_;
    broken.magic = 0;
    // Ras_DrawItem answers 1 for drawn and 0 for refused, the other way round from
    // Ras_DrawPanelVents, where 0 is success. Swapping one call for the other means turning the
    // check round too.
    EXPECT_EQ(Ras_DrawItem(w_, r, &broken, 0, 0, &masks_, 1), 0);
    EXPECT_EQ(Ras_DrawItem(w_, r, b_, 0, 0, &masks_, 1), 1);
    Item_FreeList(list);
}

// Solid polygons drawn from outline geometry and single items keep their voids open.
TEST_F(RasHolesTest, PolygonItemKeepsItsVoidOpen)
{
    // The first corner is repeated at the end to close the ring. The vertex list passes to the
    // polygon item, so the test does not free it separately.
    auto square = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        SList* v = Node_NewList();
        Vtx_Append(v, x0, y0, 0);
        Vtx_Append(v, x1, y0, 0);
        Vtx_Append(v, x1, y1, 0);
        Vtx_Append(v, x0, y1, 0);
        Vtx_Append(v, x0, y0, 0);
        return v;
    };
    SList* list = Node_NewList();
    DrawAttr a{copper_, -1, 0, 0};
    Item* poly = Item_AddPolygon(list, square(2 * kP, 2 * kP, 18 * kP, 18 * kP), &a, 0, kPolyPlain);
    // A new polygon may have no list of voids yet, so one is made before a void is added. Each
    // void is itself a polygon item within that list.
    if (!poly->poly.voids)
        poly->poly.voids = Node_NewList();
    Item_AddPolygon(poly->poly.voids, square(8 * kP, 8 * kP, 12 * kP, 12 * kP), &a, 0, kPolyPlain);
    ASSERT_EQ(Ras_DrawItem(w_, poly, b_, 0, 0, &masks_, 1), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 4, 4), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 10, 10), 0) << "inside the void";
    Ras_ClearBitmap(b_);
    Ras_DrawOutline(w_, b_, &masks_, 0, 0, list, 1);
    EXPECT_EQ(Ras_GetPixel(b_, 4, 4), 1);
    EXPECT_EQ(Ras_GetPixel(b_, 10, 10), 0) << "outline geometry keeps the void too";
    Item_FreeList(list);
}

// The panel's tables come from the panel-order walk: a panel polygon is there, the board walk of
// the same layer does not see it.
TEST_F(RasHolesTest, PanelEdgeTablesHoldThePanelsPolygons)
{
    SList* v = Node_NewList();
    for (GeomPoint p : {GeomPoint{0, 0}, GeomPoint{10 * kP, 0}, GeomPoint{10 * kP, 10 * kP}, GeomPoint{0, 10 * kP},
                        GeomPoint{0, 0}})
        Vtx_Append(v, p.x, p.y, 0);
    DrawAttr a{copper_, -1, 0, 0};
    ASSERT_NE(Item_AddPolygon(Pnl_GetItemList(w_), v, &a, 0, kPolyPlain), nullptr);
    EdgeTable* tables = nullptr;
    int32_t objects = 0;
    ASSERT_EQ(Ras_BuildPanelEdgeTables(w_, copper_, kP, kRasAdjustOff, &tables, &objects), kRasOk);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->next, nullptr);
    EXPECT_EQ(tables->rowCount, 10);
    EXPECT_GE(objects, 1);
    Ras_FillEdgeTables(b_, tables, 1);
    // Edge tables leave out the column of the right side but keep both end rows, hence 10 x 11.
    // The plain rectangles in the vent test keep both end columns as well.
    EXPECT_EQ(count(), 10 * 11) << "columns 0 to 9 in rows 0 to 10";
    Ras_FreeEdgeTableList(&tables);
    // A board without polygons is no failure: the result is still kRasOk, and the empty list is a
    // null pointer.
    ASSERT_EQ(Ras_BuildEdgeTables(w_, copper_, kP, kRasAdjustOff, &tables, &objects), kRasOk);
    EXPECT_EQ(tables, nullptr);
}

// A text entry has no raster here: the selection stops there; entries before it are drawn, those
// after it are not.
TEST_F(RasHolesTest, SelectionStopsAtTheFirstEntryThatCannotBeDrawn)
{
    SList* items = Node_NewList();
    Item* first = rect(items, 0, 0, 2 * kP, 2 * kP);
    Item* last = rect(items, 15 * kP, 15 * kP, 17 * kP, 17 * kP);
    // Lives on the stack and in no item list, so freeing the items does not touch it; only its
    // kind matters to the selection.
    Item notDrawable{};
    notDrawable.kind = kItemText;
    SList* nodes = Node_NewList();
    NetNode* node = Node_AddBare(nodes, 10 * kP, 10 * kP, copper_, 0);
    struct Case {
        std::vector<SelItem*> entries;
        int result;
        bool firstDrawn, nodeDrawn, lastDrawn;
        const char* why;
    };
    auto obj = [&](Item* it) { return SelList_NewItem(1, items, it, nullptr, nullptr); };
    // The entries of all cases are created here, before the loop runs. Each is appended to one
    // selection and freed with it, so an entry must not be shared between cases, while the items
    // behind the entries may be.
    const Case cases[] = {
        {{obj(first), SelList_NewItem(kSelNode, node, nullptr, nullptr, nullptr), obj(last)}, 1, true, true, true,
         "all drawable"},
        {{obj(first), obj(&notDrawable), obj(last)}, 0, true, false, false, "text entry stops the list"},
        {{SelList_NewItem(kSelVia, nullptr, nullptr, nullptr, nullptr), obj(first)}, 0, false, false, false,
         "via entries are not drawn here"},
        {{}, 1, false, false, false, "empty list"},
    };
    for (const Case& c : cases) {
        SelList* sel = SelList_NewList();
        for (SelItem* e : c.entries)
            SelList_Append(sel, e);
        Ras_ClearBitmap(b_);
        // A 0 does not mean that nothing was drawn: pixels of the entries before the refused one
        // stay, as in the second case. A caller who wants all or nothing has to clear the bitmap
        // itself.
        EXPECT_EQ(Ras_DrawSelection(w_, sel, b_, 0, 0, 1), c.result) << c.why;
        EXPECT_EQ(Ras_GetPixel(b_, 1, 1), c.firstDrawn ? 1 : 0) << c.why;
        EXPECT_EQ(Ras_GetPixel(b_, 10, 10), c.nodeDrawn ? 1 : 0) << c.why;
        EXPECT_EQ(Ras_GetPixel(b_, 16, 16), c.lastDrawn ? 1 : 0) << c.why;
        // Frees the entries but not the items they refer to; first and last are used again by
        // later cases and go with their own list at the end.
        SelList_FreeList(sel);
    }
    SelList_ReleasePool();
    Node_Free(node); // not through the journal: the test owns the node
    Node_FreeListHeader(nodes);
    Item_FreeList(items);
}


// Holes and vents painted by pixel centres, for measuring copper: on a bitmap of 201 x 201 pixels.
class RasHolesCentreTest : public RasHolesTest {
protected:
    void SetUp() override
    {
        // The base setup initialises the allocator and so has to run before the second bitmap is
        // allocated; teardown goes in the opposite order.
        RasHolesTest::SetUp();
        ASSERT_EQ(Ras_NewBitmap(&big_, kP, 200 * kP, 200 * kP), kRasOk);
        Ras_SetOrigin(big_, 0, 0);
    }
    void TearDown() override
    {
        Ras_FreeBitmap(&big_);
        RasHolesTest::TearDown();
    }
    RasterBitmap* big_ = nullptr;
};

constexpr double kPi = 3.141592653589793;

// A hole whose diameter is no whole number of pixels: its mask rounds the diameter to whole pixels,
// its disc by centres covers pi r^2 within the boundary's share.
TEST_F(RasHolesCentreTest, AHoleClearsTheDiscOfItsDiameterNotOfItsRoundedMask)
{
    struct Row {
        int32_t diameter; // world units, 100 to the pixel
        int64_t masked;   // the mask's pixels
        const char* what;
    };
    const Row rows[] = {
        {730, 45, "7.3 pixels: 41.85 square pixels"},
        {2050, 357, "20.5 pixels: 330.06 square pixels"},
        {4151, 1396, "41.51 pixels: 1353.30 square pixels"},
    };
    for (const Row& r : rows) {
        const int32_t x = 10037, y = 9961; // off the grid
        Ras_SetAll(big_);
        ASSERT_EQ(Ras_StampHole(w_, x, y, r.diameter, 0, big_, &masks_), kRasOk);
        // The hole is cleared out of a full bitmap of 40,401 pixels, so what is no longer set is
        // the hole's size.
        const int64_t masked = 201 * 201 - Ras_CountSet(big_);
        Ras_SetAll(big_);
        Ras_CentreHole(big_, x, y, r.diameter, 0);
        const int64_t centred = 201 * 201 - Ras_CountSet(big_);
        const double radius = r.diameter / 2.0 / kP, area = kPi * radius * radius;
        EXPECT_EQ(masked, r.masked) << r.what;
        EXPECT_GT(std::fabs(double(masked) - area), radius / 2) << r.what << ": the mask's rounding error";
        // For 730 units the radius is 3.65 pixels, the area 41.85 and the tolerance 1.825, so the
        // centred count has to be 41 to 43. The mask's 45 pixels are 3.15 off, which the check
        // above demands, so the two methods cannot be confused.
        EXPECT_NEAR(double(centred), area, radius / 2) << r.what;
    }
    Ras_ClearBitmap(big_);
    Ras_CentreHole(big_, 10000, 10000, 0, 1);
    EXPECT_EQ(Ras_CountSet(big_), 0) << "no diameter, no hole";
}


// The walks are the masks' walks: the board's drill data (padstacks without it) and the panel's
// apart, milling left out.
TEST_F(RasHolesCentreTest, CentreHolesWalkTheBoardsAndThePanelsDrillsApart)
{
    PadstackList* table = Pstk_Table(w_);
    table->drillTable = tools_;
    // 1025 units are 10.25 pixels, so the via should cover about 82.5 pixels around (30, 30), the
    // spot that is looked at again once drill data exists.
    Nc_AddTool(tools_, 7, 1025);
    Padstack* p = Pstk_GetByIndex(table, 0);
    p->used = 1;
    p->tool1 = 7;
    Pstk_AddVia(w_, Dsn_Of(w_)->freeVias, 3037, 2961, p, nullptr);
    ASSERT_EQ(Ras_CentreDrillHoles(w_, big_, 1), kRasOk);
    EXPECT_NEAR(double(Ras_CountSet(big_)), kPi * 5.125 * 5.125, 5.125 / 2) << "the padstack's drill";

    Ras_ClearBitmap(big_);
    drill(kNcPlatedDrill, 1, 2050, {{5037, 4961}});
    drill(kNcMillPath, 2, 2050, {{100 * kP, 100 * kP}});
    drill(kNcPlatedDrill, 3, 4151, {{150 * kP, 150 * kP}}, 1);
    ASSERT_EQ(Ras_CentreDrillHoles(w_, big_, 1), kRasOk);
    // An exact count also shows what was left out: the milling hit or the panel's hit would add
    // hundreds of pixels to the 328.
    EXPECT_EQ(Ras_CountSet(big_), 328) << "the board's hit only: 330.06 square pixels";
    EXPECT_EQ(Ras_GetPixel(big_, 30, 30), 0) << "padstacks ignored once drill data exists";
    Ras_SetAll(big_);
    // Clearing from a full bitmap shows both sides at once: the panel's 1,353 pixels go, while the
    // board's hit at (50, 50) remains set.
    ASSERT_EQ(Ras_CentrePanelDrillHoles(w_, big_, 0), kRasOk);
    EXPECT_EQ(201 * 201 - Ras_CountSet(big_), 1353) << "the panel's hit cleared: 1353.30 square pixels";
    EXPECT_EQ(Ras_GetPixel(big_, 50, 50), 1);
}

// A round aperture whose draw list is its disc, 3.37 pixels across.
class DiscAperture : public Aperture {
public:
    DiscAperture()
    {
        drawList = Node_NewList();
        DrawAttr a{nullptr, -1, kFillFilled, 0};
        // Integer halving gives a radius of 168, so the disc drawn is 336 units across although
        // the reported size is 337. The expected areas below therefore use 1.68 and 3.36 pixels.
        Item_AddCircle(drawList, 0, 0, 337 / 2, &a);
    }
    ~DiscAperture() override
    {
        Item_FreeList(drawList);
        // The base class destructor runs next and must not find a pointer to the freed list.
        drawList = nullptr;
    }
    int GetType() const override { return kApTypeRound; }
    int GetBaseShape() const override { return kApTypeRound; }
    int32_t GetSizeX() const override { return 337; }
    int32_t GetSizeY() const override { return 337; }
    Box GetExtents() const override { return Box{-169, 169, 169, -169}; }
    SList* GetDrawList() const override { return drawList; }
    bool IsEqualTo(const Aperture* other) const override { return other == this; }
};

// Points to a local object of the running test, so it is valid only while that test runs. The
// getAperture hooks capture nothing and reach the disc through it.
DiscAperture* gDisc = nullptr;

// A vent pattern off the grid: its rectangle and its stroke by centres come out at their areas,
// where the masks round both to whole pixels; the second list clears its own area.
TEST_F(RasHolesCentreTest, VentsPaintTheirItemsAtTheirAreas)
{
    DiscAperture disc;
    gDisc = &disc;
    // Replaces the fixture's hook: 0 is still the pen without a draw list, 1 is the disc. The cast
    // is needed because the two aperture classes have no common pointer type for the conditional
    // operator.
    Model_Services().getAperture = [](Workspace*, int32_t index) -> Aperture* {
        return index == 0 ? static_cast<Aperture*>(&gPen) : index == 1 ? gDisc : nullptr;
    };
    PanelContext* panel = Pnl_Of(w_);
    VentPattern* v = Pnl_AddVentPattern(panel);
    Vent_AddLayer(v, copper_);
    rect(Pnl_VentItems(panel, v), 1025, 2050, 6075, 4025); // 50.5 x 19.75 pixels
    SList* pts = Node_NewList();
    Vtx_Append(pts, 100 * kP, 100 * kP, 0);
    Vtx_Append(pts, 180 * kP, 130 * kP, 0);
    DrawAttr pen{copper_, 1, 0, 0};
    Item_AddLine(Pnl_VentItems(panel, v), pts, &pen);
    const double rectArea = 50.5 * 19.75, r = 1.68; // the pen's drawn radius: 168 units
    // A stroke is a band of the line's length plus two half discs at its ends: 85.44 x 3.36 + 8.87
    // = 295.95. The rectangle adds 997.38, and as the two shapes lie apart their areas can simply
    // be summed.
    const double lineArea = std::hypot(80.0, 30.0) * 2 * r + kPi * r * r;

    EXPECT_EQ(Ras_DrawPanelVents(w_, copper_, big_, &masks_, 1), 1);
    const int64_t masked = Ras_CountSet(big_);
    Ras_ClearBitmap(big_);
    EXPECT_EQ(Ras_CentrePanelVents(w_, copper_, big_, &masks_, 1), 1) << "no generator for the second list";
    EXPECT_TRUE(Svc_StandInReported("the second item list of vent patterns (no vent generation yet)"));
    const int64_t centred = Ras_CountSet(big_);
    const double area = rectArea + lineArea; // 1293.32
    EXPECT_EQ(masked, 1379) << "the masks' rounding error";
    // One per cent is about 13 pixels, while the masks' 1,379 lie some 86 above the true area, so
    // a fallback to masks would fail here.
    EXPECT_NEAR(double(centred), area, area * 0.01);

    Pnl_Services().ventExtraItems = [](Workspace*, PanelContext*, VentPattern*) -> SList* {
        SList* extra = Node_NewList();
        DrawAttr a{nullptr, -1, 0, 0};
        // Lies wholly inside the first rectangle, so each pixel it covers was set before and the
        // drop in the count equals its own area, about 110 pixels.
        Item_NewRect(extra, 2025, 2500, 3050, 3575, &a); // 10.25 x 10.75 pixels
        return extra;
    };
    Ras_ClearBitmap(big_);
    EXPECT_EQ(Ras_CentrePanelVents(w_, copper_, big_, &masks_, 1), 0);
    EXPECT_NEAR(double(centred - Ras_CountSet(big_)), 10.25 * 10.75, 1) << "the second list clears";
    EXPECT_EQ(Ras_GetPixel(big_, 25, 30), 0);
    gDisc = nullptr;
}


// Each kind of vent item by centres: circles and arcs stroked with the D-code pen, polygons by type
// (solid with voids, fill lines, nothing), a pen without a draw list by its mask.
TEST_F(RasHolesCentreTest, VentItemKindsByCentres)
{
    DiscAperture disc;
    gDisc = &disc;
    Model_Services().getAperture = [](Workspace*, int32_t index) -> Aperture* {
        return index == 0 ? static_cast<Aperture*>(&gPen) : index == 1 ? gDisc : nullptr;
    };
    const auto square = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        SList* v = Node_NewList();
        for (GeomPoint p : {GeomPoint{x0, y0}, GeomPoint{x1, y0}, GeomPoint{x1, y1}, GeomPoint{x0, y1}, GeomPoint{x0, y0}})
            Vtx_Append(v, p.x, p.y, 0);
        return v;
    };
    const double w = 3.36, R = 40.37;
    SList* list = Node_NewList();
    DrawAttr pen{copper_, 1, 0, 0};
    DrawAttr mask{copper_, 0, 0, 0};
    // The hook answers null for index 5; the circle then leaves the bitmap empty and the call
    // still returns kRasOk.
    DrawAttr none{copper_, 5, 0, 0};
    struct Case {
        const char* what;
        Item* item;
        // In square pixels. A negative value asks for the same count as the mask drawing instead,
        // and 0 asks for an empty bitmap, since the tolerance is then only half a pixel.
        double area;
    };
    // 60.5 x 69.75 less the void's 10 x 20 gives 4019.875, with a tolerance of about 40.7; a void
    // painted over would add 200 pixels and fail.
    Item* solid = Item_AddPolygon(list, square(2025, 2050, 8075, 9025), &pen, 0, kPolyPlain);
    solid->poly.voids = solid->poly.voids ? solid->poly.voids : Node_NewList();
    Item_AddPolygon(solid->poly.voids, square(4000, 4000, 5000, 6000), &pen, 0, kPolyPlain);
    // For this type neither the 60 x 60 area nor its outline is expected, only the fill line: 50 x
    // 3.36 plus 8.87 for its round ends, about 177 pixels.
    Item* filled = Item_AddPolygon(list, square(2000, 2000, 8000, 8000), &pen, 0, kPolyFilled);
    filled->poly.fills = filled->poly.fills ? filled->poly.fills : Node_NewList();
    SList* fill = Node_NewList();
    Vtx_Append(fill, 3000, 3000, 0);
    Vtx_Append(fill, 7000, 6000, 0); // 50 pixels, slanted
    Item_AddLine(filled->poly.fills, fill, &pen);
    // A ring of middle radius R and width w covers exactly 2 pi R w, here about 852 pixels. The
    // half circle has half of that plus one disc of the pen's size for its two round ends.
    const Case cases[] = {
        {"circle", Item_AddCircle(list, 10037, 9961, int32_t(R * kP), &pen), 2 * kPi * R * w},
        {"half circle", Item_AddArc(list, 10037, 9961, int32_t(R * kP), 10037 + int32_t(R * kP), 9961,
                                    10037 - int32_t(R * kP), 9961, &pen),
         kPi * R * w + kPi * w * w / 4},
        {"polygon with a void", solid, 60.5 * 69.75 - 10 * 20},
        {"polygon of fill lines", filled, 50 * w + kPi * w * w / 4},
        {"polygon of type 2", Item_AddPolygon(list, square(2000, 2000, 8000, 8000), &pen, 0, kPolyType2), 0},
        {"a pen without a draw list: its mask", Item_AddCircle(list, 10000, 10000, 50 * kP, &mask), -1},
        {"no pen", Item_AddCircle(list, 10000, 10000, 50 * kP, &none), 0},
    };
    for (const Case& c : cases) {
        Ras_ClearBitmap(big_);
        ASSERT_EQ(Ras_CentreItem(w_, c.item, big_, &masks_, 1), kRasOk) << c.what;
        const int64_t n = Ras_CountSet(big_);
        // Draws the same item again through its mask on a cleared bitmap and compares the counts.
        // The check for more than 0 keeps two empty drawings from passing as equal.
        if (c.area < 0) {
            Ras_ClearBitmap(big_);
            Ras_DrawItem(w_, c.item, big_, 0, 0, &masks_, 1);
            EXPECT_EQ(n, Ras_CountSet(big_)) << c.what;
            EXPECT_GT(n, 0) << c.what;
        } else {
            EXPECT_NEAR(double(n), c.area, c.area * 0.01 + 0.5) << c.what;
        }
    }
    Item_FreeList(list);
    gDisc = nullptr;
}

} // namespace
