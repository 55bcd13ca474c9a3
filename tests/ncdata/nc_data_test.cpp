/*
 * Runs the NC data calls against a small workspace built afresh for each test: one NC layer,
 * number 5, whose tool table holds a single tool, number 3 of size 20000. Tests that need geometry
 * append elements and points to that layer and read back positions, extents and list links, so the
 * expected boxes rest on that tool size. The fixture reads the design memory total before it
 * builds anything and compares it at the end, which makes each test a leak check as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "core/ws_settings.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"

namespace {

class NcDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Mem_Init comes before the first reading of the total, and the reading before anything is
        // built, so whatever SetUp allocates must also be released by TearDown.
        Mem_Init();
        before_ = Mem_DataTotal();
        ModelServices& s = Model_Services();
        s.resetAll();
        NcData_AddModelServices();
        NcData_RegisterServices();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        layer_ = Layer_GetOrCreate(w_->layers, 5);
        Layer_SetType(layer_, kLayerTypeNc);
        table_ = Nc_NewToolTable(w_, 1);
        Nc_AddTool(table_, 3, 20000);
        // Extents and Nc_GetLayerToolSize are asked for by layer, so the layer has to point at the
        // table before a tool number means a size.
        layer_->ncTable = table_;
    }
    void TearDown() override
    {
        // The workspace goes first, while the model services are still registered, and the total
        // is compared last; an earlier comparison could count memory that is still to be released.
        Ws_Destroy(w_);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Core_Services().panelNcMode = nullptr;
        EXPECT_EQ(Mem_DataTotal(), before_) << "NC data left allocated";
    }

    Workspace* w_ = nullptr;
    Layer* layer_ = nullptr;
    NcToolTable* table_ = nullptr;
    int before_ = 0;
};

TEST_F(NcDataTest, LinkedPointTakesItsPartnersPosition)
{
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
    NcPoint* a = Nc_AddPoint(e, kNcPairA, 100, 200);
    NcPoint* b = Nc_AddPoint(e, kNcPairB, 0, 0);
    // The point's own coordinates are (0, 0), so reading (100, 200) shows that the position comes
    // through the link.
    b->link = a;
    GeomPoint p = Nc_GetPointPos(b);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
    a->link = b; // a damaged ring of links must not loop
    // No result is checked here: with the two points linked to each other, the test passes by the
    // call returning at all.
    Nc_GetPointPos(a);
    EXPECT_EQ(Nc_GetPointPos(nullptr).x, 0);
}

TEST_F(NcDataTest, ElementExtentsHoldArcsAndHalfTheToolSize)
{
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
    // The arc point holds its start (10000, 0) and centre (0, 0), and the next point is where it
    // ends. The curve covers 0 to 10000 on both axes; half the tool size adds 10000 on each side,
    // which gives -10000 to 20000.
    Nc_AddArcPoint(e, 10000, 0, 0, 0, 0); // a counter-clockwise quarter to (0, 10000)
    Nc_AddPoint(e, kNcPoint, 0, 10000);
    Box box;
    Nc_GetElementExtents(&box, w_, layer_, e, 0);
    EXPECT_EQ(box.xmin, -10000);
    EXPECT_EQ(box.ymin, -10000);
    EXPECT_EQ(box.xmax, 20000);
    EXPECT_EQ(box.ymax, 20000);
    NcElement* stop = Nc_AppendElement(layer_, Nc_NewElement(kNcOptionalStop, 0, 0));
    // The box comes back inverted, so it cannot be mistaken for a box of zero size at the origin.
    Nc_GetElementExtents(&box, w_, layer_, stop, 0);
    EXPECT_GT(box.xmin, box.xmax) << "an element without geometry gives the empty box";
}

TEST_F(NcDataTest, BoardAndPanelElementsAreTellApartByThePanelFlag)
{
    NcElement* board = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 3, 0));
    NcElement* panel = Nc_AppendElement(layer_, Nc_NewElement(kNcUnplatedDrill, 3, 1));
    Nc_AddPoint(board, kNcHit, 0, 0);
    Nc_AddPoint(panel, kNcHit, 50000, 0);
    EXPECT_EQ(Nc_FirstBoardElement(layer_->ncElements), board);
    EXPECT_EQ(Nc_NextBoardElement(board), nullptr);
    EXPECT_EQ(Nc_FirstPanelElement(layer_->ncElements), panel);
    Box box;
    // Only the panel hit at x 50000 counts, and 10000 to either side gives 40000 and 60000. Were
    // the board hit at 0 included, xmin would be -10000.
    Nc_PanelElementsExtents(&box, w_, layer_, 0);
    EXPECT_EQ(box.xmin, 40000);
    EXPECT_EQ(box.xmax, 60000);
}

// A drilled slot read from a file keeps its ends in its record and has no points: a layer of
// such slots was taken for empty and drawn as nothing.
TEST_F(NcDataTest, SlotsAndCirclesAreDataWithoutPoints)
{
    for (int32_t type : {kNcMillSlot, kNcDrillSlot, kNcMillCircle, kNcDrillCircle}) {
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(type, 3, 0));
        EXPECT_TRUE(Nc_ListHasData(layer_->ncElements)) << type;
        // Emptying the list on each pass matters: an element left from an earlier type could make
        // the next type's check pass.
        Nc_DeleteElement(w_, layer_, layer_->ncElements, &e);
        EXPECT_FALSE(Nc_ListHasData(layer_->ncElements)) << type;
    }
}

TEST_F(NcDataTest, DataQueriesCountOnlyElementsWithPoints)
{
    NcElement* drill = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 3, 0));
    EXPECT_FALSE(Nc_ListHasData(layer_->ncElements)) << "a drill path without points holds no data";
    // The queries part ways on an element without hits: drill data is judged by the element's type
    // alone, while the drill points wait for the first hit.
    EXPECT_TRUE(Nc_LayerHasDrillData(layer_));
    EXPECT_FALSE(Nc_LayerHasDrillPoints(layer_));
    Nc_AddPoint(drill, kNcHit, 0, 0);
    EXPECT_TRUE(Nc_ListHasData(layer_->ncElements));
    EXPECT_TRUE(Nc_LayerHasDrillPoints(layer_));
    EXPECT_EQ(Nc_GetLayerToolSize(layer_, 3), 20000);
    EXPECT_EQ(Nc_GetLayerToolSize(layer_, 9), 0);
}

TEST_F(NcDataTest, DeletingAnElementUnlinksAndFreesIt)
{
    NcElement* a = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 3, 0));
    NcElement* b = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 3, 0));
    Nc_AddPoint(b, kNcHit, 1, 1);
    NcElement* gone = b;
    // The call sets the pointer it is given to null. The other pointer to the same element still
    // holds the old address and must not be used afterwards.
    Nc_DeleteElement(w_, layer_, layer_->ncElements, &gone);
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(layer_->ncElements->tail, a);
    EXPECT_EQ(layer_->ncElements->count, 1);
}

TEST_F(NcDataTest, PanelNcModeNeedsTheNcEditorEnteredFromThePanel)
{
    EXPECT_FALSE(Nc_IsPanelNcMode(w_));
    Nc_State(w_)->enteredFromPanel = 1;
    EXPECT_FALSE(Nc_IsPanelNcMode(w_)) << "not while another editor is current";
    // The flag and the current editor must both agree, so each is set in turn and the answer turns
    // true only with the second.
    w_->editorMode = kEditorNc;
    EXPECT_TRUE(Nc_IsPanelNcMode(w_));
    w_->editorMode = kEditorCam;
}

TEST_F(NcDataTest, SymbolDrillRecordsKeepTheirLinkInTheDocumentedField)
{
    void* first = nullptr;
    void* last = nullptr;
    Nc_AddSymbolDrill(&first, &last, 5, 6);
    Nc_AddSymbolDrill(&first, &last, 7, 8);
    EXPECT_EQ(Rec_GetXY(last).x, 7);
    EXPECT_EQ(reinterpret_cast<const char*>(&static_cast<NcSymbolDrill*>(first)->next) -
                  reinterpret_cast<const char*>(first),
              10 * 4) << "the link follows ten 32-bit fields";
    Nc_FreeSymbolDrills(&first, &last);
    void* seqFirst = nullptr;
    void* seqLast = nullptr;
    Nc_AddDrillSequence(&seqFirst, &seqLast, 1, 2, 3, 4);
    EXPECT_EQ(Rec_GetXY2(seqFirst).y, 4);
    Nc_FreeDrillSequences(&seqFirst, &seqLast);
    EXPECT_EQ(seqFirst, nullptr);
}

// An export order outside 1-99, or one an earlier tool holds, becomes the lowest free number in
// table order; good numbers stay where they are.
TEST_F(NcDataTest, ExportOrdersAreMadeValidAndUnique)
{
    struct Case {
        std::vector<int32_t> before;
        std::vector<int32_t> after;
        int changed;
    };
    // In the second row the first 5 stays, 0 becomes 2 because the last tool already holds 1, the
    // repeated 5 becomes 3 and 120 becomes 4. The last row shows that the search for a free number
    // starts at 1 and not after the number that clashed.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 0},
        {{5, 0, 5, 120, 1}, {5, 2, 3, 4, 1}, 1},
        {{-1, -1}, {1, 2}, 1},
        {{99, 99}, {99, 1}, 1},
    };
    for (const Case& c : cases) {
        // Nothing in the loop frees these tables, so the memory check in TearDown also covers
        // their release with the workspace.
        NcToolTable* table = Nc_NewToolTable(w_, 50);
        for (size_t i = 0; i < c.before.size(); ++i)
            Nc_AddTool(table, static_cast<int32_t>(i + 1), 1000)->exportOrder = c.before[i];
        EXPECT_EQ(NcTool_ValidateExportOrder(table), c.changed);
        std::vector<int32_t> after;
        for (NcTool* t = table->first; t; t = t->next)
            after.push_back(t->exportOrder);
        EXPECT_EQ(after, c.after);
        table->number = 1000 + static_cast<int32_t>(after.size()); // the next case gets its own
    }
    EXPECT_EQ(NcTool_ValidateExportOrder(nullptr), 0);
}

// Optional stops and operator messages carry no tool; every other element needs one in 1-99.
TEST_F(NcDataTest, ToolNumbersOutsideTheRangeAreFound)
{
    Nc_AppendElement(layer_, Nc_NewElement(kNcOptionalStop, 0, 0));
    Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, 3, 0));
    // The stop's tool 0 is accepted because of its type, not its number; 100 below is the first
    // number past the upper end.
    EXPECT_EQ(Nc_AnyToolNumberOutOfRange(w_), 0);
    Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 100, 0));
    EXPECT_EQ(Nc_AnyToolNumberOutOfRange(w_), 1);
}

} // namespace
