/*
 * Walks the drill hits of an NC layer and checks their order, positions and tool sizes, and that
 * walking leaves the design, the memory total and the edit transform as they were. Most tests
 * collect the hits through one helper that runs to the end; the early-stop test drives the walker
 * itself and must free it.
 */
#include "walk_test_fixture.h"

#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/list.h"
#include "walk/walk_nc.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "support/design_dump.h"

namespace {

using Strings = std::vector<std::string>;

// Does not free the walker, since it always runs until the walk ends; a caller that leaves earlier
// has to call Walk_NcHitFree.
Strings hits(Workspace* w, Layer* layer)
{
    Strings out;
    NcHitWalk* k = nullptr;
    NcHit hit{};
    for (int r = Walk_NcHitFirst(w, layer, &k, &hit); r == kWalkFound; r = Walk_NcHitNext(w, k, &hit))
        out.push_back(std::to_string(hit.x) + "," + std::to_string(hit.y) + " " + std::to_string(hit.toolSize));
    return out;
}

// The panel's drill, the placed symbol's drill, then the board's drill path of three hits in each
// of the three images (0, 90 and 180 degrees); the mill path and the optional stop give nothing.
TEST_F(WalkTest, DrillHitsComeFromThePanelSymbolsAndTheBoardInEveryImage)
{
    // The board hit (10000, 10000) becomes (1010000, 10000) unturned, (2990000, 10000) at 90
    // degrees and (990000, 1990000) at 180.
    const Strings expected = {
        "-50000,-50000 50800",   "2500000,510000 25400",  "1010000,10000 25400",  "1020000,10000 25400",
        "1030000,10000 25400",   "2990000,10000 25400",   "2990000,20000 25400",  "2990000,30000 25400",
        "990000,1990000 25400",  "980000,1990000 25400",  "970000,1990000 25400",
    };
    EXPECT_EQ(hits(w_, f_.d.nc), expected);
}

TEST_F(WalkTest, BoardHitsArePlacedAboutTheBoardOrigin)
{
    // The origin is subtracted before the turn: the hit (20000, 10000) becomes (10000, 0), then
    // (0, 10000), and lands at (3000000, 10000).
    Dsn_Of(w_)->originX = 10000;
    Dsn_Of(w_)->originY = 10000;
    Strings all = hits(w_, f_.d.nc);
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[2], "1000000,0 25400") << "the origin lands on the image's location";
    EXPECT_EQ(all[6], "3000000,10000 25400") << "turned by 90 degrees about the origin";
}

TEST_F(WalkTest, DrillWalkChangesNothingInTheDesignEvenWhenStoppedEarly)
{
    const std::string before = Dump_Design(w_);
    const int count = f_.d.nc->ncElements->count;
    const int memory = Mem_DataTotal();
    NcHitWalk* k = nullptr;
    NcHit hit{};
    int r = Walk_NcHitFirst(w_, f_.d.nc, &k, &hit);
    // Four steps after the first hit reach index 4, the last hit of the unturned image.
    for (int i = 0; i < 4 && r == kWalkFound; ++i)
        r = Walk_NcHitNext(w_, k, &hit);
    ASSERT_EQ(r, kWalkFound) << "stopped inside the first image";
    // Checked while the walker is alive, because a temporary copy could be gone again once it is
    // freed.
    EXPECT_EQ(f_.d.nc->ncElements->count, count) << "no temporary copy is put into the layer";
    Walk_NcHitFree(w_, k);
    EXPECT_EQ(f_.d.nc->ncElements->count, count);
    EXPECT_EQ(Mem_DataTotal(), memory);
    EXPECT_EQ(Dump_Design(w_), before);
    EXPECT_FALSE(Undo_CanUndo(w_)) << "the walk records nothing";
}

TEST_F(WalkTest, EditTransformStateIsTheSameAfterEveryStep)
{
    WsEditState& s = w_->view->editState;
    // Values other than zero, so that a walk which merely cleared the state would be noticed.
    s.offsetX = 7;
    s.angle = 33.0;
    s.mirror = 2;
    const WsEditState saved = s;
    hits(w_, f_.d.nc);
    EXPECT_EQ(s.offsetX, saved.offsetX);
    EXPECT_EQ(s.angle, saved.angle);
    EXPECT_EQ(s.mirror, saved.mirror);
}

TEST_F(WalkTest, LayerWithoutDrillsEndsAtOnceWithoutWalker)
{
    NcElement* keep[] = {f_.boardDrill, f_.panelDrill};
    for (NcElement* e : keep) {
        NcElement* gone = e;
        Nc_DeleteElement(w_, f_.d.nc, f_.d.nc->ncElements, &gone);
    }
    // The placed symbol's drill comes from the panel, so deleting the two layer elements would
    // still leave that hit.
    Pnl_Clear(w_);
    // Starts as a non-null dummy to prove that the call itself sets the walker to null.
    NcHitWalk* k = reinterpret_cast<NcHitWalk*>(1);
    NcHit hit{};
    EXPECT_EQ(Walk_NcHitFirst(w_, f_.d.nc, &k, &hit), kWalkEnd) << "a mill path and an optional stop hold no hit";
    EXPECT_EQ(k, nullptr);
    EXPECT_EQ(Walk_NcHitFirst(w_, nullptr, &k, &hit), kWalkEnd);
}

} // namespace
