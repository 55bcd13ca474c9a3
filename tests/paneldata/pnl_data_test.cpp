/*
 * Checks panel data on a live workspace: images and symbols placed on a panel, vent patterns,
 * borders, and the clean-up that takes them away. Board geometry reaches the panel by one path, in
 * which the board origin is subtracted, the rest turned by the image's angle, and the image's
 * location added. The expected numbers follow from that order. The tests share the process-wide
 * services table and the allocation total, so the fixture refills the first before a workspace
 * exists and compares the second after it is gone. A box is written xmin, ymax, xmax, ymin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "paneldata/pnl_data.h"

namespace {

// Gives a test its own workspace with design data, one top layer and the workspace's panel
// context, and fails the test if memory is still held afterwards.
class PanelDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        // The total is read before the workspace exists, so whatever the workspace and the test
        // allocate later counts against it.
        before_ = Mem_DataTotal();
        ModelServices& s = Model_Services();
        // The table outlives a test, so it is emptied before the two modules enter their services
        // again.
        s.resetAll();
        NcData_AddModelServices();
        PnlData_AddModelServices();
        NcData_RegisterServices();
        PnlData_RegisterServices();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        top_ = Layer_GetOrCreate(w_->layers, 0);
        Layer_SetType(top_, kLayerTypeTop);
        panel_ = Pnl_Of(w_);
    }
    void TearDown() override
    {
        // The workspace is destroyed while the services table is still filled, and the total is
        // compared last. Whatever a test allocates must therefore belong to the workspace or be
        // freed by the test itself.
        Ws_Destroy(w_);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        EXPECT_EQ(Mem_DataTotal(), before_) << "panel data left allocated";
    }

    Workspace* w_ = nullptr;
    Layer* top_ = nullptr;
    // Borrowed from the workspace. A test that creates the panel anew has to fetch this pointer
    // again.
    PanelContext* panel_ = nullptr;
    int before_ = 0;
};

TEST_F(PanelDataTest, ImagePlacesABoardPointAboutTheBoardOrigin)
{
    Dsn_Of(w_)->originX = 1000;
    Dsn_Of(w_)->originY = 2000;
    PanelImage* turned = Pnl_AddImage(panel_, 500000, 100000, 90.0);
    // Less the origin (1000, 2000) the point is (10000, 0). The quarter turn counterclockwise
    // makes it (0, 10000), and the location (500000, 100000) brings it to (500000, 110000).
    GeomPoint p{11000, 2000};
    Pnl_ImageMapPoint(w_, turned, &p);
    EXPECT_EQ(p.x, 500000);
    EXPECT_EQ(p.y, 110000);
    PanelImage* almost = Pnl_AddImage(panel_, 0, 0, 5e-7);
    // Relative to the origin this is (0, 7), and with the image at (0, 0) and no turn it stays
    // there.
    GeomPoint q{1000, 2000 + 7};
    Pnl_ImageMapPoint(w_, almost, &q);
    EXPECT_EQ(q.x, 0) << "an angle at or below 1e-6 degrees leaves the point unturned";
    EXPECT_EQ(q.y, 7);
}

TEST_F(PanelDataTest, ImagesTakeTheBorderBoxPlacedAndUniteInTheImagesBox)
{
    SList* border = Vtx_ListFromBox(Box{0, 1000, 2000, 0});
    Dsn_Of(w_)->border = border;
    // The 2000 x 1000 border lands at x 10000 to 12000 and y 0 to 1000 for this image. The next
    // one, turned, covers x -1000 to 0 and y 10000 to 12000, so the two unite to -1000..12000 by
    // 0..12000.
    Pnl_AddImage(panel_, 10000, 0, 0.0);
    Pnl_AddImage(panel_, 0, 10000, 90.0);
    // The images keep their placed boxes, so these are brought up to date from the border before
    // they are united.
    Pnl_RefreshImages(panel_);
    Box all;
    Pnl_ImagesBox(panel_, &all);
    EXPECT_EQ(all.xmin, -1000);
    EXPECT_EQ(all.ymin, 0);
    EXPECT_EQ(all.xmax, 12000);
    EXPECT_EQ(all.ymax, 12000);
}

TEST_F(PanelDataTest, PanelSizeBoxIsCornerBasedOrCentredForHugeSizes)
{
    Box box;
    Pnl_PanelSizeBox(&box, panel_);
    EXPECT_EQ(box.xmax, 0) << "no size record";
    Pnl_SetSize(panel_, 4000, 3000);
    Pnl_PanelSizeBox(&box, panel_);
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.ymax, 3000);
    // One missing dimension is enough to empty the box on both axes; the other dimension is not
    // kept.
    for (const PanelSize& flat : {PanelSize{0, 3000}, PanelSize{4000, 0}}) {
        Pnl_SetSize(panel_, flat.width, flat.height);
        Pnl_PanelSizeBox(&box, panel_);
        EXPECT_EQ(box.xmax, 0) << "a panel without width or height has no size";
        EXPECT_EQ(box.ymax, 0) << "a panel without width or height has no size";
    }
    // One dimension at the limit centres both axes, which is why the small height is halved as
    // well: 3001 / 2 gives 1500.
    Pnl_SetSize(panel_, kGeomLimit, 3001);
    Pnl_PanelSizeBox(&box, panel_);
    EXPECT_EQ(box.xmin, -kGeomLimit / 2);
    EXPECT_EQ(box.ymin, -1500) << "halving toward zero";
}

TEST_F(PanelDataTest, BordersAndVentsNameTheirLayers)
{
    Layer* silk = Layer_GetOrCreate(w_->layers, 4);
    EXPECT_FALSE(Pnl_BorderOnLayer(panel_, silk));
    // The layer is asked for before and after it is added, so the answer is shown to come from the
    // border's own layer list.
    Border_AddLayer(Pnl_AddBorder(panel_), silk);
    EXPECT_TRUE(Pnl_BorderOnLayer(panel_, silk));
    EXPECT_FALSE(Pnl_BorderOnLayer(panel_, top_));
    VentPattern* vent = Pnl_AddVentPattern(panel_);
    Vent_AddLayer(vent, top_);
    EXPECT_TRUE(Vent_HasLayer(vent, top_));
    // A pattern of this panel has an item list to hand out before anything was drawn into it;
    // without a panel there is none.
    EXPECT_NE(Pnl_VentItems(panel_, vent), nullptr);
    EXPECT_EQ(Pnl_VentItems(nullptr, vent), nullptr);
}

TEST_F(PanelDataTest, SymbolInstanceBoxIsTheStoredBoxTurnedAndPlaced)
{
    SymbolDef* symbol = Sym_NewNamed("S", 100, 0);
    // The outline spans x 0 to 2100 and y -1000 to 1000. Taken about the symbol's reference point
    // (100, 0), x becomes -100 to 2000. The quarter turn makes that the y range and leaves x at
    // -1000 to 1000, so at (50000, 60000) the box is 49000..51000 by 59900..62000.
    symbol->outline = Box{0, 1000, 2100, -1000};
    SymbolInst* inst = Pnl_AddSymbolInst(panel_, symbol, 50000, 60000, 90.0);
    Box box;
    PnlData_SymInstanceBox(&box, w_, inst);
    EXPECT_EQ(box.xmin, 49000);
    EXPECT_EQ(box.xmax, 51000);
    EXPECT_EQ(box.ymin, 59900);
    EXPECT_EQ(box.ymax, 62000);
    EXPECT_FALSE(PnlData_SymInstanceOnLayer(inst, top_));
    // The pad goes into the definition, not the instance: a placed symbol is on a layer through
    // what its definition holds there.
    Node_AddBare(symbol->pads, 0, 0, top_, 1);
    EXPECT_TRUE(PnlData_SymInstanceOnLayer(inst, top_));
    // The placement points at the definition, so the panel is cleared before the definition is
    // destroyed.
    Pnl_Clear(w_);
    Sym_Destroy(w_, symbol);
}

// The model reaches the placed symbols' definitions (for the texts that name variables) through
// its services table, once per placement and in placement order.
TEST_F(PanelDataTest, ModelVisitsTheDefinitionOfEveryPlacedSymbol)
{
    SymbolDef* a = Sym_NewNamed("A", 0, 0);
    SymbolDef* b = Sym_NewNamed("B", 0, 0);
    Pnl_AddSymbolInst(panel_, b, 0, 0, 0.0);
    Pnl_AddSymbolInst(panel_, a, 0, 0, 0.0);
    Pnl_AddSymbolInst(panel_, b, 10, 0, 0.0);
    std::string names;
    // The visitor is a plain function pointer with a void pointer for its state, so the lambda
    // captures nothing and gets the string through the last argument.
    Model_Services().panelSymbolDefs(
        w_, [](const SymbolDef* s, void* out) { *static_cast<std::string*>(out) += s->name; }, &names);
    EXPECT_EQ(names, "BAB");
    // Three placements point at these two definitions; they go first, and the definitions are then
    // destroyed by the test.
    Pnl_Clear(w_);
    Sym_Destroy(w_, a);
    Sym_Destroy(w_, b);
}

TEST_F(PanelDataTest, ClearingFreesEveryRecordAndKeepsTheContext)
{
    // One record of several kinds is made before the clear: a line, a bare node, a placed symbol
    // with NC data, an NC hit on the layer and marker points. The fixture's memory check covers
    // those that the expectations do not look at.
    DrawAttr attr{top_, 1, 0, 100};
    SList* path = Node_NewList();
    Vtx_Append(path, 0, 0, 0);
    Vtx_Append(path, 10, 0, 0);
    Item_AddLine(panel_->items, path, &attr);
    Node_AddBare(panel_->nodes, 0, 0, top_, 1);
    SymbolInst* inst = Pnl_AddSymbolInst(panel_, nullptr, 0, 0, 0.0);
    Nc_AddPoint(Nc_AppendElement(top_, Nc_NewElement(kNcPlatedDrill, 1, 0)), kNcHit, 0, 0);
    PartNcEntry* entry = Pnl_InstAddNcEntry(inst, top_);
    EXPECT_NE(entry->elements, nullptr);
    Mark_Add(&w_->markers[kEditorPanel], 1, 0, 1, 500, 600);
    // The current marker points into the panel's list, so it has to become null together with the
    // list or it would refer to a freed point.
    w_->currentMarker[kEditorPanel] = w_->markers[kEditorPanel].head;
    Mark_Add(&w_->markers[kEditorCam], 1, 0, 1, 700, 800);
    Pnl_Clear(w_);
    // The context keeps its address, so pointers to it such as the fixture's stay usable after a
    // clear.
    EXPECT_EQ(Pnl_Of(w_), panel_);
    EXPECT_EQ(Pnl_GetFirstSymbolInst(panel_), nullptr);
    EXPECT_EQ(Item_First(Pnl_GetItemList(w_)), nullptr);
    // The panel's marker points are its own: a new design had kept the last one's.
    EXPECT_EQ(w_->markers[kEditorPanel].head, nullptr);
    EXPECT_EQ(w_->currentMarker[kEditorPanel], nullptr);
    ASSERT_NE(w_->markers[kEditorCam].head, nullptr) << "the board's markers are not the panel's to clear";
    EXPECT_EQ(Mark_First(w_->markers[kEditorCam])->x, 700);
    // The clear left this list alone, so the test frees it.
    Mark_FreeList(&w_->markers[kEditorCam]);
}

// Ids read from a file went in without moving the next id, so a later image repeated one.
TEST_F(PanelDataTest, AnImageIdAtOrAboveTheNextIdMovesItPast)
{
    PanelImage* read = Pnl_AddImage(panel_, 0, 0, 0.0);
    EXPECT_EQ(read->id, 1);
    // A null image adds nothing and uses up no id: the image after it gets id 2.
    Pnl_ImageListAppend(&panel_->images, nullptr);
    PanelImage* five = Pnl_AddImage(panel_, 0, 0, 0.0);
    five->id = 5; // a reader's id, then the list told of it
    // Without a list there is no counter to move. Ids 1 and 2 were handed out, and writing 5 into
    // the field does not change that, so the next image gets 3.
    Pnl_ImageListAppend(nullptr, five);
    EXPECT_EQ(Pnl_AddImage(panel_, 0, 0, 0.0)->id, 3);
    Pnl_Clear(w_);
    // Starts over with a new context, whose address may differ, hence the second fetch of the
    // panel.
    Pnl_Create(w_);
    panel_ = Pnl_Of(w_);
    // The list takes the record over and frees it with the panel, so it comes from the same
    // allocator as the other records.
    auto* image = static_cast<PanelImage*>(Mem_Alloc(sizeof(PanelImage)));
    *image = PanelImage{nullptr, 0, 0, 0.0, 5, Box{0, 0, 0, 0}};
    Pnl_ImageListAppend(&panel_->images, image);
    // Appending id 5 to a real list moved the next id to 6. Positions count from 0, so this image
    // is the one at position 1.
    EXPECT_EQ(Pnl_AddImage(panel_, 0, 0, 0.0)->id, 6);
    EXPECT_EQ(Pnl_FindImageById(panel_, 5), image);
    EXPECT_EQ(Pnl_ImageCount(panel_), 2);
    EXPECT_EQ(Pnl_ImageAt(panel_, 1)->id, 6);
}

TEST_F(PanelDataTest, ImageBoxOfAnOddAngleMapsItsTwoCornersOnly)
{
    PanelImage* image = Pnl_AddImage(panel_, 0, 0, 45.0);
    // At 45 degrees the corner (0, 0) stays and (10, 10) goes to (0, 14.14), truncated to 14. The
    // other two corners are not mapped, so the box has no width although the turned square does.
    Pnl_ImageSetBBox(w_, image, Box{0, 10, 10, 0});
    EXPECT_EQ(image->panelBox.xmin, 0);
    EXPECT_EQ(image->panelBox.ymax, 14);
    EXPECT_EQ(image->panelBox.xmax, 0);
    EXPECT_EQ(image->panelBox.ymin, 0);
    image->angle = 0.0000005; // below the tolerance: not turned
    // Writing the angle does not touch the stored boxes; they follow on this call.
    Pnl_ImageRefreshBoxes(w_, image);
    EXPECT_EQ(image->panelBox.xmax, 10);
    EXPECT_EQ(image->panelBox.ymax, 10);
}

// What a turned image covers and where it is hit: the board's extents 0-2,000 x 0-1,000 turned by
// 30 degrees about the board origin reach (1,732, 1,000), (1,232, 1,866) and (-500, 866), beyond
// the box of two corners that IMAGEBBOXOFFSET keeps; inside that box but off the turned board is
// no hit.
TEST_F(PanelDataTest, TurnedImageCoversAndIsHitOnItsTurnedFootprint)
{
    PanelImage* image = Pnl_AddImage(panel_, 0, 0, 30.0);
    Pnl_ImageSetBBox(w_, image, Box{0, 1000, 2000, 0});
    const Box extent = Pnl_ImageExtent(w_, image);
    EXPECT_NEAR(extent.xmin, -500, 1); // turned through doubles, truncated
    EXPECT_EQ(extent.ymin, 0);
    EXPECT_EQ(extent.xmax, 1732);
    EXPECT_EQ(extent.ymax, 1866);
    // Each point can be checked by turning it back 30 degrees. For example (600, 900) becomes
    // about (970, 479), which is on the 2000 x 1000 board, while (1700, 1100) becomes about (2022,
    // 103), just past its right edge.
    struct Row {
        int32_t x, y;
        int hit;
    } rows[] = {{600, 900, 1},  {-400, 100, 0}, {-400, 800, 1}, // on the turned board, off the unturned one
                {1600, 1000, 1}, {1700, 1100, 0}, {0, 0, 1},      {0, -3, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(Pnl_ImageHitsBox(w_, image, Box{r.x, r.y, r.x, r.y}), r.hit) << r.x << "," << r.y;
    EXPECT_EQ(Pnl_ImageHitsBox(w_, image, Box{-5, 1, -1, -5}), 1) << "a pick box over its corner";
    // Without an image the extent is the empty box, and nothing is hit.
    EXPECT_EQ(Pnl_ImageExtent(w_, nullptr).xmin, kGeomEmptyBox.xmin);
    EXPECT_EQ(Pnl_ImageHitsBox(w_, nullptr, Box{0, 0, 0, 0}), 0);
    // A quarter turn about a board origin of its own: the board 1,000-3,000 x 2,000-3,000 with its
    // origin at (1,000, 2,000) lands at x 9,000-10,000, y 1,000-3,000 for an image at (10,000, 1,000).
    Dsn_Of(w_)->originX = 1000;
    Dsn_Of(w_)->originY = 2000;
    PanelImage* quarter = Pnl_AddImage(panel_, 10000, 1000, 90.0);
    Pnl_ImageSetBBox(w_, quarter, Box{1000, 3000, 3000, 2000});
    // The second row is a corner of the placed board, so its edges count as hits. The third and
    // fourth lie one unit outside.
    for (const Row& r : {Row{9500, 2000, 1}, Row{9000, 3000, 1}, Row{8999, 2000, 0}, Row{9500, 3001, 0},
                         Row{2000, 2500, 0}}) // the board unplaced
        EXPECT_EQ(Pnl_ImageHitsBox(w_, quarter, Box{r.x, r.y, r.x, r.y}), r.hit) << r.x << "," << r.y;
}

// The cases of what an image covers: a border without extents is the border alone (the location
// is no part of it), a board of one line (extents without height) counts, and with neither the
// location is all there is.
TEST_F(PanelDataTest, ImageCoversItsBorderItsFlatExtentsOrItsLocation)
{
    PanelImage* image = Pnl_AddImage(panel_, 50000, 0, 0.0);
    // Written straight into the record in panel coordinates, as a border would leave it, while the
    // board's extents are still unset.
    image->box = Box{60000, 3000, 64000, 1000}; // its border, placed
    Box extent = Pnl_ImageExtent(w_, image);
    EXPECT_EQ(extent.xmin, 60000);
    EXPECT_EQ(extent.ymin, 1000);
    EXPECT_EQ(extent.xmax, 64000);
    EXPECT_EQ(extent.ymax, 3000);
    EXPECT_EQ(Pnl_ImageHitsBox(w_, image, Box{62000, 2000, 62000, 2000}), 1) << "on its border";
    EXPECT_EQ(Pnl_ImageHitsBox(w_, image, Box{50000, 0, 50000, 0}), 0) << "its location lies off the border";
    image->box = Box{60000, 1000, 64000, 1000}; // a border of one line
    EXPECT_EQ(Pnl_ImageHitsBox(w_, image, Box{62000, 1000, 62000, 1000}), 1) << "on a border of one line";

    // A box shrunk to the image's own location is how an image without a border looks, and it
    // makes the extents count instead.
    image->box = Box{50000, 0, 50000, 0}; // no border: its location
    // The line from x 1000 to 3000 moves by the location to 51000 to 53000. The location itself,
    // 50000, is then no longer part of the image.
    Pnl_ImageSetBBox(w_, image, Box{1000, 0, 3000, 0}); // a board of one horizontal line
    extent = Pnl_ImageExtent(w_, image);
    EXPECT_EQ(extent.xmin, 51000);
    EXPECT_EQ(extent.xmax, 53000);
    EXPECT_EQ(Pnl_ImageHitsBox(w_, image, Box{52000, 0, 52000, 0}), 1) << "on the line";
    EXPECT_EQ(Pnl_ImageHitsBox(w_, image, Box{50000, 0, 50000, 0}), 0) << "off the line";

    // With all-zero extents the image shrinks to the single point of its location: x 50000 is a
    // hit, 50001 is not.
    Pnl_ImageSetBBox(w_, image, Box{0, 0, 0, 0}); // nothing known but the location
    extent = Pnl_ImageExtent(w_, image);
    EXPECT_EQ(extent.xmin, 50000);
    EXPECT_EQ(extent.xmax, 50000);
    EXPECT_EQ(Pnl_ImageHitsBox(w_, image, Box{50000, 0, 50000, 0}), 1);
    EXPECT_EQ(Pnl_ImageHitsBox(w_, image, Box{50001, 0, 50001, 0}), 0);
    // No panel gives a size of 0 x 0, so a caller need not test for null first.
    EXPECT_EQ(Pnl_PanelSize(nullptr).width, 0);
    EXPECT_EQ(Pnl_PanelSize(nullptr).height, 0);
}

TEST_F(PanelDataTest, VentKindClearsTheFlagsItDoesNotUse)
{
    VentPattern* v = Pnl_AddVentPattern(panel_);
    // All four flags are raised first, so a flag that reads 0 later was cleared by the change of
    // kind.
    v->galvanic = v->offsetPattern = v->outline = v->noPartials = 1;
    Vent_SetKind(v, kVentHatch);
    EXPECT_EQ(v->galvanic, 0);
    EXPECT_EQ(v->outline, 1);
    // Goes on from the hatch state: outline, still set there, is dropped here with the other two.
    Vent_SetKind(v, kVentSolid);
    EXPECT_EQ(v->offsetPattern + v->outline + v->noPartials, 0);
    EXPECT_EQ(v->kind, kVentSolid);
}

TEST_F(PanelDataTest, VentPatternsByNameAndLayersOnce)
{
    VentPattern* a = Pnl_AddVentPattern(panel_);
    Vent_SetName(a, "A");
    VentPattern* b = Pnl_AddVentPattern(panel_);
    // A longer name is cut to 79 characters, not refused.
    Vent_SetName(b, std::string(200, 'x').c_str());
    EXPECT_EQ(std::string(b->name).size(), 79u);
    EXPECT_EQ(Pnl_FindVentPattern(panel_, "A"), a);
    EXPECT_EQ(Pnl_FindVentPattern(panel_, "a"), nullptr);
    Vent_AddLayer(a, top_);
    // Adding a layer a second time changes nothing, so one removal below is enough to take it out.
    Vent_AddLayer(a, top_);
    EXPECT_EQ(Vent_LayerCount(a), 1);
    Vent_RemoveLayer(a, top_);
    EXPECT_EQ(Vent_LayerCount(a), 0);
    // The current pattern is about to be freed; the removal has to reset this pointer, while the
    // last pattern stays what it was.
    panel_->currentVent = a;
    Pnl_RemoveVentPattern(panel_, a);
    EXPECT_EQ(panel_->currentVent, nullptr);
    EXPECT_EQ(Pnl_VentPatternCount(panel_), 1);
    EXPECT_EQ(panel_->lastVent, b);
}

TEST_F(PanelDataTest, NewVentRowsKeepTheirConstructionValuesUntilDefaultsAreSet)
{
    VentPattern* v = Pnl_AddVentPattern(panel_);
    EXPECT_EQ(v->hatch[2].enabled, 1);
    EXPECT_EQ(v->hatch[2].dcode, -1);
    EXPECT_EQ(v->dots[1].size, 0);
    // The defaults are a step of their own. Until this call a new row is enabled with a dcode of
    // -1 and sizes of 0; afterwards it holds the listed offsets, steps, angles and widths.
    Vent_SetRowDefaults(v);
    EXPECT_EQ(v->dots[1].offset, 762000);
    EXPECT_EQ(v->dots[0].step, 1524000);
    EXPECT_EQ(v->hatch[1].angle, 45.0);
    EXPECT_EQ(v->hatch[0].width, 127000);
}

// An image places a design item by its kind; a turned image turns a text by its own angle as well,
// in whole hundredths of a degree.
TEST_F(PanelDataTest, AnImagePlacesItemsByKindAndTurnsTexts)
{
    // Every item below is turned a quarter about (0, 0) and moved by 1000, so a point (x, y) goes
    // to (1000 - y, x).
    PanelImage* turned = Pnl_AddImage(panel_, 1000, 0, 90.0);
    SList* list = Node_NewList();
    const DrawAttr attr{top_, -1, 0, 10};
    SList* path = Node_NewList();
    Vtx_Append(path, 0, 0, 0);
    Vtx_Append(path, 100, 0, 0);
    Item* line = Item_AddLine(list, path, &attr);
    // The corners (0, 0) and (10, 20) map to (1000, 0) and (980, 10). Left and right have changed
    // order, so the rectangle must be sorted again.
    Item* rect = Item_NewRect(list, 0, 0, 10, 20, &attr);
    TextStyle style = TextStyle_Default();
    Item* text = Item_CreateText(w_, list, "7", 100, 0, 100, 0, &style, &attr, nullptr, 0);
    ASSERT_NE(text, nullptr);
    // Centre (0, 0), start (100, 0) and end (0, 100) go to (1000, 0), (1000, 100) and (900, 0).
    Item* arc = Item_AddArc(list, 0, 0, 100, 100, 0, 0, 100, &attr);
    const DrawAttr filled{top_, -1, kFillFilled, 0};
    Item* poly = Item_AddPolygon(list, Vtx_ListFromBox(Box{0, 50, 50, 0}), &filled, 0, kPolyFilled);
    Node_AddBare(poly->poly.nodes, 20, 0, top_, 0);
    // The items are changed in place. The mapping is not repeatable: a second pass would turn and
    // move them again.
    for (Item* it = Item_First(list); it; it = it->next)
        Pnl_ImageMapItem(w_, turned, it);
    EXPECT_EQ(arc->arc.cx, 1000);
    EXPECT_EQ(arc->arc.sx, 1000);
    EXPECT_EQ(arc->arc.sy, 100);
    EXPECT_EQ(arc->arc.ex, 900);
    const NetNode* flash = Node_First(poly->poly.nodes);
    EXPECT_EQ(flash->x, 1000) << "a polygon's fill flashes go with it";
    EXPECT_EQ(flash->y, 20);
    EXPECT_EQ(poly->box.xmin, 950);
    const Vertex* end = Vtx_Next(Vtx_First(line->line.vertices));
    EXPECT_EQ(end->x, 1000);
    EXPECT_EQ(end->y, 100);
    EXPECT_EQ(line->box.xmin, 1000);
    EXPECT_EQ(line->box.ymax, 100) << "the line's extents follow its vertices";
    EXPECT_EQ(rect->rect.rect.xmin, 980) << "the turned corners in order again";
    EXPECT_EQ(rect->rect.rect.ymax, 10);
    EXPECT_EQ(rect->rect.rect.xmax, 1000);
    EXPECT_EQ(rect->rect.rect.ymin, 0);
    EXPECT_EQ(text->text.sx, 1000);
    EXPECT_EQ(text->text.sy, 100);
    EXPECT_DOUBLE_EQ(Item_TextGetStyle(text)->rotation, 90.0);

    // An image angle of 30.004 counts as 30.00, so 45.5 becomes 75.5. One of 5e-7 counts as no
    // turn and leaves the text's 12.345 unrounded.
    struct Row {
        double image, text, turned;
    } rows[] = {{30.004, 45.5, 75.5}, {5e-7, 12.345, 12.345}};
    for (const Row& row : rows) {
        PanelImage* image = Pnl_AddImage(panel_, 0, 0, row.image);
        TextStyle own = TextStyle_Default();
        own.rotation = row.text;
        Item* t = Item_CreateText(w_, list, "8", 0, 0, 0, 0, &own, &attr, nullptr, 0);
        Pnl_ImageMapItem(w_, image, t);
        EXPECT_NEAR(Item_TextGetStyle(t)->rotation, row.turned, 1e-9) << row.image;
    }
    // The list belongs to the test, not to the panel, and is freed with all its items.
    Item_FreeList(list);
}

// The angles of the images in placing order, and whether together they count as unrotated.
struct AngleCase {
    std::vector<double> angles;
    int unrotated;
};

TEST_F(PanelDataTest, ImagesAreUnrotatedWhenAllAgreeWithAnUprightFirst)
{
    // The first angle must be within 0.001 of zero and the others within 0.001 of the first. In
    // the sixth row 0.0009 and -0.0009 are 0.0018 apart and still pass, as they are compared with
    // the first. Angles are not reduced, so 360 is not 0, and no images at all do not count as
    // unrotated.
    const AngleCase cases[] = {
        {{}, 0},
        {{0.0}, 1},
        {{0.0009, 0.0}, 1},
        {{0.0011}, 0},
        {{-0.0011}, 0},
        {{0.0, 0.0009, -0.0009}, 1},
        {{0.0, 0.0011}, 0},
        {{0.0005, -0.0006}, 0}, // each near upright, yet more than 0.001 apart
        {{90.0, 90.0}, 0},
        {{0.0, 360.0}, 0},
    };
    for (const AngleCase& c : cases) {
        // Images from the previous row would otherwise stay in front and decide the result.
        Pnl_ClearImages(panel_);
        for (double a : c.angles)
            Pnl_AddImage(panel_, 0, 0, a);
        EXPECT_EQ(Pnl_ImagesUnrotated(panel_), c.unrotated) << c.angles.size() << " images";
        // Blitting needs both the setting and unrotated images, so with the setting off the answer
        // is 0 in each row.
        panel_->imagesAsBitmaps = 0;
        EXPECT_EQ(Pnl_CanBlitImages(panel_), 0);
        panel_->imagesAsBitmaps = 1;
        EXPECT_EQ(Pnl_CanBlitImages(panel_), c.unrotated);
    }
    EXPECT_EQ(Pnl_ImagesUnrotated(nullptr), 0);
    EXPECT_EQ(Pnl_CanBlitImages(nullptr), 0);
}

TEST_F(PanelDataTest, ImageLocationRelativeToTheDesignAnchor)
{
    Dsn_Of(w_)->originX = 1000;
    Dsn_Of(w_)->originY = -2000;
    const PanelImage* image = Pnl_AddImage(panel_, 500000, 100000, 90.0);
    // This is plain subtraction: 500000 - 1000 and 100000 + 2000. The image's angle plays no part.
    const GeomPoint d = Pnl_ImageLocRelative(w_, image);
    EXPECT_EQ(d.x, 499000);
    EXPECT_EQ(d.y, 102000);
    const GeomPoint none = Pnl_ImageLocRelative(w_, nullptr);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

// Copies the vertices in list order, so they can still be compared after the list is freed.
std::vector<GeomPoint> points(const SList* list)
{
    std::vector<GeomPoint> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out.push_back(GeomPoint{v->x, v->y});
    return out;
}

TEST_F(PanelDataTest, ImageOutlineIsTheBorderClosedAndPlacedOnRequest)
{
    PanelImage* image = Pnl_AddImage(panel_, 10000, 0, 90.0);
    Pnl_ImageSetBBox(w_, image, Box{0, 1000, 2000, 0});
    // Without a border: the box outline, the design's box or the placed one.
    SList* box = Pnl_ImageOutline(w_, image, 0);
    ASSERT_NE(box, nullptr);
    // Four corners and the first one repeated to close the outline; position 2 is therefore the
    // corner opposite the start.
    EXPECT_EQ(Vtx_ListCount(box), 5);
    std::vector<GeomPoint> p = points(box);
    EXPECT_EQ(p.front().x, 0);
    EXPECT_EQ(p[2].x, 2000);
    EXPECT_EQ(p[2].y, 1000);
    // The outline is a new list that the caller owns. Passing 1 frees the list along with its
    // vertices.
    Vtx_FreeList(box, 1);
    SList* placedBox = Pnl_ImageOutline(w_, image, 1);
    Box extents{};
    Vtx_ListExtents(&extents, placedBox, nullptr);
    EXPECT_EQ(extents.xmin, image->panelBox.xmin);
    EXPECT_EQ(extents.xmax, image->panelBox.xmax);
    EXPECT_EQ(extents.ymax, image->panelBox.ymax);
    Vtx_FreeList(placedBox, 1);

    // An open triangle of a border comes back closed; placed, it is turned and moved.
    SList* border = Node_NewList();
    Vtx_Append(border, 0, 0, 0);
    Vtx_Append(border, 2000, 0, 0);
    Vtx_Append(border, 2000, 1000, 0);
    // From here on the design holds the border, and it takes the place of the image's box as the
    // source of the outline.
    Dsn_Of(w_)->border = border;
    SList* open = Pnl_ImageOutline(w_, image, 0);
    p = points(open);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p.back().x, 0);
    EXPECT_EQ(p.back().y, 0);
    EXPECT_EQ(Vtx_ListCount(border), 3) << "the design's border stays as it was";
    Vtx_FreeList(open, 1);
    SList* placed = Pnl_ImageOutline(w_, image, 1);
    p = points(placed);
    ASSERT_EQ(p.size(), 4u);
    // Vertex 1, (2000, 0), turns to (0, 2000) and moves to (10000, 2000). Vertex 2, (2000, 1000),
    // turns to (-1000, 2000) and moves to (9000, 2000).
    EXPECT_EQ(p[1].x, 10000);
    EXPECT_EQ(p[1].y, 2000);
    EXPECT_EQ(p[2].x, 9000);
    EXPECT_EQ(p[2].y, 2000);
    Vtx_FreeList(placed, 1);

    // A border of two vertices cannot be closed: no outline at all.
    Vtx_FreeList(border, 0);
    // Passing 0 emptied the list but kept it, which matters here because the design still points
    // at it; it is refilled with two vertices.
    Vtx_Append(border, 0, 0, 0);
    Vtx_Append(border, 2000, 0, 0);
    EXPECT_EQ(Pnl_ImageOutline(w_, image, 0), nullptr);
    EXPECT_EQ(Pnl_ImageOutline(w_, nullptr, 0), nullptr);
}

} // namespace

namespace {

// The fault: a board without a border gave every image a border box of a point, and the images'
// box (what View All takes in) was that point.
TEST_F(PanelDataTest, ImagesBoxTakesTheExtentsEachImageStandsForWithoutABorder)
{
    PanelImage* a = Pnl_AddImage(panel_, 10000, 0, 0.0);
    PanelImage* b = Pnl_AddImage(panel_, 50000, 20000, 0.0);
    // Each image stands for 4000 x 3000: one covers 10000..14000 by 0..3000, the other
    // 50000..54000 by 20000..23000. The union runs from the corner of the first to the far corner
    // of the second.
    for (PanelImage* i : {a, b})
        Pnl_ImageSetBBox(w_, i, Box{0, 3000, 4000, 0});
    Pnl_RefreshImages(panel_);
    Box all;
    Pnl_ImagesBox(panel_, &all);
    EXPECT_EQ(all.xmin, 10000);
    EXPECT_EQ(all.ymin, 0);
    EXPECT_EQ(all.xmax, 54000);
    EXPECT_EQ(all.ymax, 23000);
}

// Removing a layer: the panel's records let it go, and a placed symbol's NC data on it goes with
// the copies of its hits in the layer's panel drill paths; its data on another layer stays.
TEST_F(PanelDataTest, RemovingALayerTakesItOutOfVentsBordersAndPlacedSymbols)
{
    Layer* drill = Layer_GetOrCreate(w_->layers, 5);
    Layer* other = Layer_GetOrCreate(w_->layers, 6);
    VentPattern* vent = Pnl_AddVentPattern(panel_);
    // The pattern is on two layers, so the removal can be seen to take one and leave the other.
    Vent_AddLayer(vent, drill);
    Vent_AddLayer(vent, top_);
    vent->ventItems = Node_NewList();
    const DrawAttr attr{drill, -1, 1, 0};
    Item* area = Item_AddPolygon(vent->ventItems, Vtx_ListFromBox(Box{0, 10, 10, 0}), &attr, 1, 0);
    PanelBorder* border = Pnl_AddBorder(panel_);
    Border_AddLayer(border, drill);
    SymbolInst* inst = Pnl_AddSymbolInst(panel_, nullptr, 0, 0, 0.0);
    // A placed symbol keeps its NC data in one entry per layer. This entry goes with the layer,
    // while the one made further down for the other layer has to survive.
    NcElement* own = Nc_AppendToList(Pnl_InstAddNcEntry(inst, drill)->elements, Nc_NewElement(kNcPlatedDrill, 1, 1));
    NcPoint* hit = Nc_AddPoint(own, kNcSymbolDrill, 100, 200);
    // The hit names the placement it comes from, and the panel path below gets a copy linked to
    // this hit, not a point of its own.
    hit->owner = inst;
    NcElement* path = Nc_AppendElement(drill, Nc_NewElement(kNcPlatedDrill, 1, 1));
    ASSERT_NE(Nc_AppendLinkedPoint(w_, path->points, kNcLinkedCopy, hit), nullptr);
    Nc_AppendToList(Pnl_InstAddNcEntry(inst, other)->elements, Nc_NewElement(kNcPlatedDrill, 1, 1));

    Pnl_RemoveLayer(w_, panel_, drill);
    EXPECT_EQ(Vent_HasLayer(vent, drill), 0);
    EXPECT_EQ(Vent_HasLayer(vent, top_), 1);
    EXPECT_EQ(Pnl_BorderOnLayer(panel_, drill), 0);
    EXPECT_EQ(area->layer, nullptr) << "no vent item keeps the layer";
    ASSERT_NE(inst->ncFirst, nullptr);
    EXPECT_EQ(inst->ncFirst->layer, other);
    // One entry is left, so both ends of the list must point at it; a last pointer still at the
    // removed entry would break the next append.
    EXPECT_EQ(inst->ncFirst, inst->ncLast);
    // The drill path itself is still there to be read; what went is the point in it.
    EXPECT_EQ(Nc_GetElementFirstPoint(path), nullptr) << "the hit's copy left the panel drill path";
    EXPECT_EQ(PnlData_SymInstanceOnLayer(inst, drill), 0);
    Pnl_RemoveLayer(w_, panel_, nullptr); // nothing for no layer
    Pnl_RemoveLayer(w_, nullptr, other);
}

} // namespace
