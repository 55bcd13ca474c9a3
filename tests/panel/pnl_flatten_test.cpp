// Flattening the panel: the board in every image, the panel's own data, and command 388.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "panel/pnl_flatten.h"
#include "paneldata/pnl_data.h"
#include "walk/walk_test_fixture.h"

namespace {

// The defaulted comparison lets a test check both totals in one EXPECT_EQ.
struct Counts {
    int items = 0;
    int nodes = 0;
    bool operator==(const Counts&) const = default;
};

// What the board alone draws: every object and pad position the walkers give on the layers.
Counts boardCounts(Workspace* w)
{
    Counts c;
    // Sums over the layers, so an object the walkers give on two layers counts twice. Each walk
    // has its own cursor, started by the First call and carried on by Next until the result is no
    // longer kWalkFound.
    for (Layer* layer = Layer_CurrentList(w)->head; layer; layer = layer->next) {
        ObjWalk* k = nullptr;
        ObjHit hit{};
        for (int r = Walk_ObjFirst(w, layer, &k, &hit); r == kWalkFound; r = Walk_ObjNext(w, k, &hit))
            ++c.items;
        PadWalk* p = nullptr;
        PadHit pad{};
        for (int r = Walk_PadFirst(w, layer, &p, &pad); r == kWalkFound; r = Walk_PadNext(w, p, &pad))
            ++c.nodes;
    }
    return c;
}

// Reads the design's own item and node lists without the walkers, so it shows where flattened
// objects are stored, while boardCounts shows what the layers draw.
Counts designCounts(Workspace* w)
{
    Counts c;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        ++c.items;
    for (const NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
        ++c.nodes;
    return c;
}

// Gives each centre as "x,y" text, so a test can look it up by a literal such as "3000000,40000".
std::vector<std::string> circlesOn(Workspace* w, const Layer* layer)
{
    std::vector<std::string> out;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        if (Item_GetKind(i) == kItemCircle && i->layer == layer)
            out.push_back(std::to_string(i->circle.cx) + "," + std::to_string(i->circle.cy));
    return out;
}

class PanelFlattenTest : public WalkTest {
protected:
    void TearDown() override
    {
        // The command test registers a handler, which must not carry over into the next test. Both
        // resets run before the base class teardown, as the journals are reached through w_.
        Cmd_ResetHandlers();
        Undo_ResetJournals(w_);
        WalkTest::TearDown();
    }
    // Only the board repeated: the panel's own items, vents and symbols go, images on a grid.
    void boardOnlyGrid(int columns, int rows)
    {
        Pnl_Clear(w_);
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                Pnl_AddImage(f_.panel, i * 10000000, j * 10000000, 0.0);
        Undo_ResetJournals(w_);
    }
};

TEST_F(PanelFlattenTest, TwoByThreePanelGivesSixTimesTheBoardsItemsAndPads)
{
    boardOnlyGrid(2, 3);
    // Must be counted before flattening, which changes what the walkers find.
    const Counts board = boardCounts(w_);
    // These floors keep the comparison from passing on an empty board, where six times zero would
    // match.
    ASSERT_GT(board.items, 10);
    ASSERT_GT(board.nodes, 5);
    ASSERT_EQ(PnlOps_Flatten(w_, f_.panel), 1);
    EXPECT_EQ(designCounts(w_), (Counts{6 * board.items, 6 * board.nodes}));
    DesignData* d = Dsn_Of(w_);
    EXPECT_EQ(d->comps.head, nullptr);
    EXPECT_EQ(d->nets.head, nullptr);
    EXPECT_EQ(Via_First(d->freeVias), nullptr);
    EXPECT_EQ(d->border, nullptr);
    EXPECT_EQ(Pnl_ImageCount(f_.panel), 0);
    // Every item stands in its layer's references: what the walkers draw now is the panel.
    EXPECT_EQ(boardCounts(w_).items, 6 * board.items);
}

TEST_F(PanelFlattenTest, PanelsOwnDataAndTurnedImagesBecomeDesignItemsThatCannotBeUndone)
{
    ASSERT_EQ(PnlOps_Flatten(w_, f_.panel), 1);
    std::vector<std::string> circles = circlesOn(w_, f_.d.top);
    for (const char* placed : {"1040000,0", "3000000,40000", "960000,2000000"})
        EXPECT_NE(std::find(circles.begin(), circles.end(), placed), circles.end()) << placed;
    // The line is known by its box: 0 to 4000000 in x, with the lower edge 2500 below y = -100000,
    // so ymin is -102500. One match among the items is enough.
    bool panelLine = false;
    for (const Item* i = Item_First(Dsn_Items(w_)); i; i = i->next)
        panelLine |= Item_GetKind(i) == kItemLine && i->box.xmin == 0 && i->box.xmax == 4000000 &&
                     i->box.ymin == -100000 - 2500;
    EXPECT_TRUE(panelLine) << "the panel's own line is kept";
    EXPECT_EQ(Undo_CanUndo(w_), 0);
    EXPECT_EQ(Pnl_GetFirstVentPattern(f_.panel), nullptr);
    EXPECT_EQ(Pnl_GetFirstSymbolInst(f_.panel), nullptr);
    EXPECT_EQ(Item_First(Pnl_GetItemList(w_)), nullptr);
    // The board's drill of three hits once per image; the panel drill is board data now.
    int drills = 0;
    int panelElements = 0;
    for (const NcElement* e = Nc_FirstElement(f_.d.nc->ncElements); e; e = e->next) {
        drills += e->type == kNcPlatedDrill;
        // A nonzero panel field marks an element as the panel's own, so after flattening none may
        // carry it.
        panelElements += e->panel != 0;
    }
    EXPECT_EQ(drills, 3);
    EXPECT_EQ(panelElements, 0);
}

TEST_F(PanelFlattenTest, WithoutPanelOrDesignNothingIsFlattened)
{
    EXPECT_EQ(PnlOps_Flatten(w_, nullptr), 0);
    EXPECT_EQ(PnlOps_Flatten(nullptr, f_.panel), 0);
    // Checked after both calls, so neither refusal may have removed an image.
    EXPECT_EQ(Pnl_ImageCount(f_.panel), 3);
}

TEST_F(PanelFlattenTest, CommandFlattensOnlyInThePanelEditor)
{
    PnlOps_RegisterFlattenCommand();
    w_->interactive = 0;
    w_->command->commandId = kCmdFlattenPanel;
    w_->editorMode = kEditorCam;
    // The report count is a running total, so the test compares the difference and not the value.
    const int reports = Msg_ErrorReportCount();
    Cmd_DispatchInteractive(w_, 0, 0, kCmdEventStart);
    EXPECT_EQ(Pnl_ImageCount(f_.panel), 3) << "outside the panel editor nothing changes";
    EXPECT_EQ(Msg_ErrorReportCount() - reports, 1) << "and it says why, so a macro fails";
    // A refused command still has to end.
    EXPECT_EQ(w_->command->done, 1);
    // Only the editor mode differs from the first dispatch, so the flattening that follows is due
    // to it alone.
    w_->editorMode = kEditorPanel;
    Cmd_DispatchInteractive(w_, 0, 0, kCmdEventStart);
    EXPECT_EQ(Pnl_ImageCount(f_.panel), 0);
    EXPECT_EQ(Dsn_Of(w_)->comps.head, nullptr);
    w_->editorMode = kEditorCam;
}

} // namespace
