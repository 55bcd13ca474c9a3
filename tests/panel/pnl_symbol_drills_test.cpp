// A placed coupon's drills land on the NC layers its placement asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "model/design_data.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "nc/nc_sym_drill.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_drill_spec.h"
#include "ncdata/nc_tool_table.h"
#include "panel_ws_fixture.h"
#include "paneldata/pnl_symbols.h"

namespace {

// Places COUPON on a panel and checks which NC layers its drill is entered on. The fixture gives
// the symbol one drill, tests add NC layers of differing kind and table type, and the place
// operation then makes the instances. A placement's rank selects the layers, unless the placement
// names an NC layer of its own. For a secondary placement without a layer to use, the operation
// makes one.
constexpr int32_t kOpAddSymbol = 11027;
constexpr int32_t kOpSymbolLoc = 11031;
constexpr int32_t kOpNcRank = 11185;
constexpr int32_t kOpPlaceSymbols = 11041;

class PnlSymbolDrillsTest : public PanelWsTest {
protected:
    void SetUp() override
    {
        setUpWorkspace(false);
        run(11024, 20 * 12700000, 20 * 12700000);
        SymbolLib* lib = Dsn_Of(w_)->symbolLibs[0];
        coupon_ = Sym_NewNamed("COUPON", 0, 0);
        Sym_SetBox(coupon_, -10, 20, 10, -20);
        NcSymbolDrill* d = Nc_AddSymbolDrill(&coupon_->drillFirst, &coupon_->drillLast, 0, 0);
        const int32_t words[8] = {1, 0, 1, 0, 0, 1, 2, 0}; // the smallest tool used
        std::copy(std::begin(words), std::end(words), d->words);
        lib->first = lib->last = coupon_;
    }
    void TearDown() override
    {
        // Needs the workspace and its symbols, so it goes before the base class's teardown.
        NcSym_ClearAll(w_);
        PanelWsTest::TearDown();
    }
    // An NC layer whose board data uses one tool, so that the drill's rule finds it.
    Layer* ncLayer(int32_t number, int32_t kind, int32_t tableType)
    {
        Layer* l = Layer_GetOrCreate(w_->layers, number);
        Layer_SetType(l, kLayerTypeNc);
        Layer_SetNcKind(l, kind);
        // The table's number and name follow the layer's, so each layer made here has a table of
        // its own.
        NcToolTable* t = NcTool_CreateTable(w_, NcTool_GetTableList(w_), number + 1, tableType, ("T" + std::to_string(number)).c_str());
        l->ncTable = t;
        NcTool* tool = NcTool_GetOrAddToolByNumber(t, 1);
        NcTool_SetSize(tool, 25400);
        NcTool_SetType(tool, 3);
        tool->id = 1;
        // The hit at (0, 0) is the board data that puts the tool in use; a tool only listed in the
        // table would not be.
        Nc_AddPoint(Nc_AppendElement(l, Nc_NewElement(kNcPlatedDrill, 1, 0)), kNcHit, 0, 0);
        return l;
    }
    // The order matters: the first operation makes a placement and selects it, and the other two
    // change the selected one. Rank 0 asks for primary layers and 1 for secondary ones.
    void place(int32_t rank)
    {
        run(kOpAddSymbol, 0, 0, 0, 0, 0, "COUPON");
        run(kOpSymbolLoc, 0, 0, 0, 0);
        run(kOpNcRank, rank);
    }
    static std::vector<const Layer*> layersOf(const SymbolInst* inst)
    {
        std::vector<const Layer*> out;
        // A null instance gives an empty vector, so a symbol that was not placed fails the
        // comparison and does not crash.
        for (const PartNcEntry* e = inst ? inst->ncFirst : nullptr; e; e = e->next)
            out.push_back(e->layer);
        return out;
    }

    SymbolDef* coupon_ = nullptr;
};

TEST_F(PnlSymbolDrillsTest, PrimaryDrillsGoToEveryPrimaryLayerWithoutAMillTable)
{
    Layer* drill = ncLayer(3, 0, kNcTypeDrill);
    Layer* either = ncLayer(4, 0, kNcTypeEither);
    ncLayer(5, 0, kNcTypeMill);
    ncLayer(6, 1, kNcTypeDrill);
    place(0);
    ASSERT_EQ(run(kOpPlaceSymbols), 1);
    const SymbolInst* inst = panel_->symbolPlacements->first->instance;
    // Layer 5 is left out for its mill table and layer 6 for its kind of 1; layer 4 is taken
    // because its table may serve either use.
    EXPECT_EQ(layersOf(inst), (std::vector<const Layer*>{drill, either}));
}

TEST_F(PnlSymbolDrillsTest, SecondaryPlacementsShareOneNewNcLayerOfTheirRank)
{
    ncLayer(3, 0, kNcTypeDrill);
    const int32_t highest = 3;
    place(1);
    place(1);
    // Layer 3 is primary, so neither placement has a layer to use; the first new layer has to
    // serve the second placement too.
    ASSERT_EQ(run(kOpPlaceSymbols), 1);
    const PanelSymbolPlacement* a = panel_->symbolPlacements->first;
    const PanelSymbolPlacement* b = a->next;
    ASSERT_NE(a->ncLayer, nullptr);
    EXPECT_EQ(a->ncLayer, b->ncLayer);
    EXPECT_GT(a->ncLayer->number, highest);
    EXPECT_EQ(Layer_GetType(a->ncLayer), kLayerTypeNc);
    EXPECT_EQ(Layer_GetNcKind(a->ncLayer), 1);
    ASSERT_NE(a->ncLayer->ncTable, nullptr);
    EXPECT_EQ(a->ncLayer->ncTable->type, kNcTypeEither);
}

TEST_F(PnlSymbolDrillsTest, APlacementsOwnNcLayerTakesItsDrillsAlone)
{
    ncLayer(3, 0, kNcTypeDrill);
    Layer* own = ncLayer(4, 1, kNcTypeDrill);
    place(0);
    // Set before placing, since that is when the layers are chosen. The layer's kind is 1 while
    // the rank is 0, which shows that the placement's own layer overrides the rank.
    panel_->symbolPlacements->first->ncLayer = own;
    ASSERT_EQ(run(kOpPlaceSymbols), 1);
    EXPECT_EQ(layersOf(panel_->symbolPlacements->first->instance), (std::vector<const Layer*>{own}));
}

TEST_F(PnlSymbolDrillsTest, ASymbolWithoutDrillsMakesNoLayer)
{
    ncLayer(3, 0, kNcTypeDrill);
    // Clears the drill the fixture added; rank 1 would otherwise call for a new layer, as with the
    // shared one above.
    Nc_FreeSymbolDrills(&coupon_->drillFirst, &coupon_->drillLast);
    place(1);
    ASSERT_EQ(run(kOpPlaceSymbols), 1);
    // Layer 3 is still the last in the list, so none was added behind it.
    EXPECT_EQ(w_->layers->tail->number, 3);
    EXPECT_EQ(panel_->symbolPlacements->first->ncLayer, nullptr);
}

} // namespace
