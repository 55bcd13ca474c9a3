#include <gtest/gtest.h>

#include <string>

#include "core/mem_alloc.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

class PanelDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
        ModelServices& s = Model_Services();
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
        Ws_Destroy(w_);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        EXPECT_EQ(Mem_DataTotal(), before_) << "panel data left allocated";
    }

    Workspace* w_ = nullptr;
    Layer* top_ = nullptr;
    PanelContext* panel_ = nullptr;
    int before_ = 0;
};

TEST_F(PanelDataTest, ImagePlacesABoardPointAboutTheBoardOrigin)
{
    Dsn_Of(w_)->originX = 1000;
    Dsn_Of(w_)->originY = 2000;
    PanelImage* turned = Pnl_AddImage(panel_, 500000, 100000, 90.0);
    GeomPoint p{11000, 2000};
    Pnl_ImageMapPoint(w_, turned, &p);
    EXPECT_EQ(p.x, 500000);
    EXPECT_EQ(p.y, 110000);
    PanelImage* almost = Pnl_AddImage(panel_, 0, 0, 5e-7);
    GeomPoint q{1000, 2000 + 7};
    Pnl_ImageMapPoint(w_, almost, &q);
    EXPECT_EQ(q.x, 0) << "an angle at or below 1e-6 degrees leaves the point unturned";
    EXPECT_EQ(q.y, 7);
}

TEST_F(PanelDataTest, ImagesTakeTheBorderBoxPlacedAndUniteInTheImagesBox)
{
    SList* border = Vtx_ListFromBox(Box{0, 1000, 2000, 0});
    Dsn_Of(w_)->border = border;
    Pnl_AddImage(panel_, 10000, 0, 0.0);
    Pnl_AddImage(panel_, 0, 10000, 90.0);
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
    Pnl_SetSize(panel_, kGeomLimit, 3001);
    Pnl_PanelSizeBox(&box, panel_);
    EXPECT_EQ(box.xmin, -kGeomLimit / 2);
    EXPECT_EQ(box.ymin, -1500) << "halving toward zero";
}

TEST_F(PanelDataTest, BordersAndVentsNameTheirLayers)
{
    Layer* silk = Layer_GetOrCreate(w_->layers, 4);
    EXPECT_FALSE(Pnl_BorderOnLayer(panel_, silk));
    Border_AddLayer(Pnl_AddBorder(panel_), silk);
    EXPECT_TRUE(Pnl_BorderOnLayer(panel_, silk));
    EXPECT_FALSE(Pnl_BorderOnLayer(panel_, top_));
    VentPattern* vent = Pnl_AddVentPattern(panel_);
    Vent_AddLayer(vent, top_);
    EXPECT_TRUE(Vent_HasLayer(vent, top_));
    EXPECT_NE(Pnl_VentItems(panel_, vent), nullptr);
    EXPECT_EQ(Pnl_VentItems(nullptr, vent), nullptr);
}

TEST_F(PanelDataTest, SymbolInstanceBoxIsTheStoredBoxTurnedAndPlaced)
{
    SymbolDef* symbol = Sym_NewNamed("S", 100, 0);
    symbol->outline = Box{0, 1000, 2100, -1000};
    SymbolInst* inst = Pnl_AddSymbolInst(panel_, symbol, 50000, 60000, 90.0);
    Box box;
    Sym_InstanceBox(&box, w_, inst);
    EXPECT_EQ(box.xmin, 49000);
    EXPECT_EQ(box.xmax, 51000);
    EXPECT_EQ(box.ymin, 59900);
    EXPECT_EQ(box.ymax, 62000);
    EXPECT_FALSE(Sym_InstanceOnLayer(inst, top_));
    Node_AddBare(symbol->pads, 0, 0, top_, 1);
    EXPECT_TRUE(Sym_InstanceOnLayer(inst, top_));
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
    Model_Services().panelSymbolDefs(
        w_, [](const SymbolDef* s, void* out) { *static_cast<std::string*>(out) += s->name; }, &names);
    EXPECT_EQ(names, "BAB");
    Pnl_Clear(w_);
    Sym_Destroy(w_, a);
    Sym_Destroy(w_, b);
}

TEST_F(PanelDataTest, ClearingFreesEveryRecordAndKeepsTheContext)
{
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
    Pnl_Clear(w_);
    EXPECT_EQ(Pnl_Of(w_), panel_);
    EXPECT_EQ(Pnl_GetFirstSymbolInst(panel_), nullptr);
    EXPECT_EQ(Item_First(Pnl_GetItemList(w_)), nullptr);
}

} // namespace
