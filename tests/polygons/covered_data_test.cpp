// Remove Covered Data on a layer of its own: of two equal pads the first tested goes, a small
// draw inside a larger one goes without either option, a draw inside a pad only with "graphics
// covered by pads", a pad under a draw only with "pads covered by graphics", the move option
// makes a hidden layer (also when nothing is found), and undo gives everything back.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "model/design_data.h"
#include "model/design_test_fixture.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "platform/ui/ui_msgbox.h"
#include "polyengine/poly_items.h"
#include "polygons/covered_data.h"
#include "polygons/log_files.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"

namespace {

constexpr int32_t kCvMil = 12700;

class CoveredDataTest : public DesignTest {
protected:
    void SetUp() override
    {
        Ap_RegisterModule();
        PolyEng_RegisterApertureServices();
        DesignTest::SetUp();
        Dcode_RegisterUndoKinds();
        layer_ = Layer_AppendNew(Layer_CurrentList(w_));
        Layer_SetType(layer_, 1);
        pad_ = Dcode_Define(Dcode_TableOf(w_), 1, 60 * kCvMil, 0, 0, nullptr, nullptr);
        thin_ = Dcode_Define(Dcode_TableOf(w_), 1, 10 * kCvMil, 0, 0, nullptr, nullptr);
        wide_ = Dcode_Define(Dcode_TableOf(w_), 1, 40 * kCvMil, 0, 0, nullptr, nullptr);
        ASSERT_GE(pad_, 0);
        Undo_EndStep(w_);
    }
    NetNode* flash(int32_t x, int32_t y) { return Node_Create(w_, Dsn_Of(w_)->freeNodes, x, y, layer_, pad_, nullptr, 1); }
    Item* line(int32_t x0, int32_t x1, int32_t ap)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, x0, 0, 0);
        Vtx_Append(v, x1, 0, 0);
        const DrawAttr a{layer_, ap, 0, -1};
        return Item_CreateLine(w_, Dsn_Items(w_), v, &a, nullptr, 1);
    }
    int flashes() const
    {
        int n = 0;
        for (const NetNode* f = Node_First(Dsn_Of(w_)->freeNodes); f; f = Node_Next(f))
            n += f->layer == layer_;
        return n;
    }
    int items() const
    {
        int n = 0;
        for (const Item* it = Item_First(Dsn_Items(w_)); it; it = it->next)
            n += Item_GetLayer(it) == layer_;
        return n;
    }
    int run(int padsUnder = 0, int graphicsUnder = 0, int move = 0)
    {
        const Box all{-10000 * kCvMil, 10000 * kCvMil, 10000 * kCvMil, -10000 * kCvMil};
        return Cvd_RemoveCoveredOnLayer(w_, layer_, all, 1270, padsUnder, graphicsUnder, move);
    }
    Layer* layer_ = nullptr;
    int32_t pad_ = -1, thin_ = -1, wide_ = -1;
};

TEST_F(CoveredDataTest, TheFirstOfTwoEqualPadsGoes)
{
    NetNode* first = flash(0, 0);
    NetNode* second = flash(0, 0);
    App_ClearModified(w_, w_->editorMode);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(App_IsModified(w_, w_->editorMode), 1) << "a deletion marks the design modified";
    ASSERT_EQ(flashes(), 1);
    const NetNode* left = nullptr;
    for (const NetNode* f = Node_First(Dsn_Of(w_)->freeNodes); f; f = Node_Next(f))
        if (f->layer == layer_)
            left = f;
    EXPECT_EQ(left, second) << "the first tested left the index, so the second stays";
    EXPECT_NE(left, first);
}

TEST_F(CoveredDataTest, SmallDrawInsideALargerOneGoes)
{
    line(0, 100 * kCvMil, wide_);
    line(20 * kCvMil, 80 * kCvMil, thin_);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(items(), 1);
}

TEST_F(CoveredDataTest, DrawInsideAPadOnlyOnRequest)
{
    flash(0, 0);
    line(-5 * kCvMil, 5 * kCvMil, thin_);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(run(0, 1), 1);
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(flashes(), 1);
}

TEST_F(CoveredDataTest, PadUnderADrawOnlyOnRequest)
{
    const int32_t small = Dcode_Define(Dcode_TableOf(w_), 1, 10 * kCvMil, 0, 0, nullptr, nullptr);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, 50 * kCvMil, 0, layer_, small, nullptr, 1);
    line(0, 100 * kCvMil, wide_);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(run(1, 0), 1);
    EXPECT_EQ(flashes(), 0);
}

// Moving puts the covered pad on the new layer.
// A pour several tiles across is cut into pieces near each pad: a row of pads crossing the cuts
// goes where the pour covers it whole, and stays over the pour's hole and across its edge.
TEST_F(CoveredDataTest, PadsOnALargePourGoOnlyWhereItCoversThemAcrossItsPieces)
{
    auto ring = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        SList* v = Node_NewList();
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})
            Vtx_Append(v, x * kCvMil, y * kCvMil, 0);
        return v;
    };
    const DrawAttr a{layer_, -1, 1, 0};
    Item* pour = Item_CreatePolygon(w_, Dsn_Items(w_), ring(0, 0, 3000, 3000), &a, 1, kPolyPlain, nullptr, 1);
    ASSERT_NE(pour, nullptr);
    ASSERT_NE(Item_AddPolygon(pour->poly.voids, ring(1400, 1400, 1600, 1600), &a, 1, kPolyPlain), nullptr);
    for (int32_t x = 0; x <= 3000; x += 50)
        flash(x * kCvMil, 1500 * kCvMil);
    // Pads of 60 mils: those at 0 and 3000 cross the edge, those from 1400 to 1600 meet the hole.
    EXPECT_EQ(run(), 0) << "the pour covers pads only on request";
    EXPECT_EQ(run(1, 0), 61 - 7);
    EXPECT_EQ(flashes(), 7);
    EXPECT_EQ(items(), 1);
}

// The cover is grown by the tolerance, or by 10 units when it is 0: a slit of 6 units between two
// plates under a pad is bridged at a tolerance of 0 and of 4 (3 a side would just meet), not at 1
// or 2.
struct SlitRow {
    int32_t tolerance;
    int removed;
};
class CoveredDataSlit : public CoveredDataTest, public testing::WithParamInterface<SlitRow> {};

TEST_P(CoveredDataSlit, ASlitUnderAPadIsBridgedOnlyByTheGrowth)
{
    auto plate = [&](int32_t x0, int32_t x1) {
        SList* v = Node_NewList();
        for (auto [x, y] : {std::pair{x0, -100 * kCvMil}, {x1, -100 * kCvMil}, {x1, 100 * kCvMil}, {x0, 100 * kCvMil},
                            {x0, -100 * kCvMil}})
            Vtx_Append(v, x, y, 0);
        const DrawAttr a{layer_, -1, 1, 0};
        return Item_CreatePolygon(w_, Dsn_Items(w_), v, &a, 1, kPolyPlain, nullptr, 1);
    };
    ASSERT_NE(plate(-100 * kCvMil, -3), nullptr);
    ASSERT_NE(plate(3, 100 * kCvMil), nullptr);
    flash(0, 0);
    const Box all{-10000 * kCvMil, 10000 * kCvMil, 10000 * kCvMil, -10000 * kCvMil};
    EXPECT_EQ(Cvd_RemoveCoveredOnLayer(w_, layer_, all, GetParam().tolerance, 1, 0, 0), GetParam().removed);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, CoveredDataSlit,
                         testing::Values(SlitRow{0, 1}, SlitRow{1, 0}, SlitRow{2, 0}, SlitRow{4, 1}),
                         [](const testing::TestParamInfo<SlitRow>& info) {
                             return "Tolerance" + std::to_string(info.param.tolerance);
                         });

TEST_F(CoveredDataTest, MoveTakesTheCoveredPadToTheNewLayer)
{
    flash(0, 0);
    flash(0, 0);
    EXPECT_EQ(run(0, 0, 1), 1);
    EXPECT_EQ(flashes(), 1);
    const Layer* moved = Layer_CurrentList(w_)->tail;
    int there = 0;
    for (const NetNode* f = Node_First(Dsn_Of(w_)->freeNodes); f; f = Node_Next(f))
        there += f->layer == moved;
    EXPECT_EQ(there, 1);
}

TEST_F(CoveredDataTest, MoveMakesAHiddenLayerEvenForNothing)
{
    const int before = Layer_Count(Layer_CurrentList(w_));
    EXPECT_EQ(run(0, 0, 1), 0);
    EXPECT_EQ(Layer_Count(Layer_CurrentList(w_)), before + 1);
    EXPECT_EQ(Layer_CurrentList(w_)->tail->state, kLayerHidden);
}

TEST_F(CoveredDataTest, MultiSegmentLinesAreSplitAndUndoGivesThemBack)
{
    SList* v = Node_NewList();
    for (int i = 0; i < 5; ++i)
        Vtx_Append(v, i * 25 * kCvMil, 0, 0);
    const DrawAttr a{layer_, thin_, 0, -1};
    Item_CreateLine(w_, Dsn_Items(w_), v, &a, nullptr, 1);
    const std::string before = dump();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(items(), 1) << "split into its four segments and joined again";
    const Item* joined = Item_First(Dsn_Items(w_));
    while (joined && Item_GetLayer(joined) != layer_)
        joined = joined->next;
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(Vtx_ListCount(Item_GetVertices(joined)), 2);
    EXPECT_EQ(Vtx_GetPoint(Vtx_First(Item_GetVertices(joined))).x, 0);
    EXPECT_EQ(Vtx_GetPoint(Vtx_Last(Item_GetVertices(joined))).x, 100 * kCvMil);
    Undo_UndoStep(w_);
    EXPECT_EQ(dump(), before);
}

// The per-layer work of the Gerber-to-NC conversion says on the status line what it does.
TEST_F(CoveredDataTest, TheLayerRunShowsItsStatusText)
{
    static std::string shown;
    shown.clear();
    Log_Services().showStatus = [](Workspace*, const char* text) { shown = text; };
    line(0, 10 * kCvMil, thin_);
    run();
    Log_Services().showStatus = nullptr;
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, Msg_GetText(724, 19));
}

// Rejoining: a corner stays two segments; collinear pieces that overlap or meet become one line
// only with the same aperture; a parallel line beside them is left alone.
TEST_F(CoveredDataTest, RejoinMergesOnlyCollinearPiecesOfOneAperture)
{
    SList* v = Node_NewList();
    Vtx_Append(v, 0, 500 * kCvMil, 0);
    Vtx_Append(v, 50 * kCvMil, 500 * kCvMil, 0);
    Vtx_Append(v, 50 * kCvMil, 550 * kCvMil, 0);
    const DrawAttr a{layer_, thin_, 0, -1};
    Item_CreateLine(w_, Dsn_Items(w_), v, &a, nullptr, 1);
    line(0, 30 * kCvMil, thin_);                    // meets the next end to end
    line(30 * kCvMil, 60 * kCvMil, thin_);          // overlaps the next
    line(50 * kCvMil, 90 * kCvMil, thin_);
    line(90 * kCvMil, 120 * kCvMil, wide_);         // another aperture: stays
    SList* p = Node_NewList();
    Vtx_Append(p, 0, 200 * kCvMil, 0);
    Vtx_Append(p, 90 * kCvMil, 200 * kCvMil, 0);
    Item_CreateLine(w_, Dsn_Items(w_), p, &a, nullptr, 1); // parallel, far apart: stays
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(items(), 5);
    int spanning = 0;
    for (const Item* it = Item_First(Dsn_Items(w_)); it; it = it->next) {
        const SList* l = Item_GetVertices(it);
        spanning += Item_GetLayer(it) == layer_ && Vtx_GetPoint(Vtx_First(l)).y == 0 && it->aperture == thin_ &&
                    std::abs(Vtx_GetPoint(Vtx_Last(l)).x - Vtx_GetPoint(Vtx_First(l)).x) == 90 * kCvMil;
    }
    EXPECT_EQ(spanning, 1);
}

// A window run: lines reaching beyond the window are split like the others, and those of their
// segments with an end beyond it go to the line join (with a tolerance of a unit) instead of the
// collinear rejoin; lines wholly outside are not touched.
struct JoinCall {
    std::vector<std::string> seeds; // each seed's end points
    int32_t tolerance;
};
std::vector<JoinCall>& joinCalls()
{
    static std::vector<JoinCall> calls;
    return calls;
}

class CoveredDataWindow : public CoveredDataTest {
protected:
    void SetUp() override
    {
        CoveredDataTest::SetUp();
        joinCalls().clear();
        Log_Services().joinLines = [](Workspace*, SelList* seeds, int32_t tolerance) {
            JoinCall call{{}, tolerance};
            for (const SelItem* s = seeds->first; s; s = s->next) {
                const Item* it = static_cast<const Item*>(s->data[1]);
                EXPECT_EQ(s->kind, 1);
                const SList* v = Item_GetVertices(it);
                call.seeds.push_back(std::to_string(Vtx_GetPoint(Vtx_First(v)).x / kCvMil) + "," +
                                     std::to_string(Vtx_GetPoint(Vtx_First(v)).y / kCvMil) + "-" +
                                     std::to_string(Vtx_GetPoint(Vtx_Last(v)).x / kCvMil) + "," +
                                     std::to_string(Vtx_GetPoint(Vtx_Last(v)).y / kCvMil));
            }
            joinCalls().push_back(call);
        };
    }
    void TearDown() override
    {
        Log_Services().joinLines = nullptr;
        SelList_ReleasePool(); // the seeds' items wait in the pool
        CoveredDataTest::TearDown();
    }
    Item* polyline(std::initializer_list<GeomPoint> mils)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : mils)
            Vtx_Append(v, p.x * kCvMil, p.y * kCvMil, 0);
        const DrawAttr a{layer_, thin_, 0, -1};
        return Item_CreateLine(w_, Dsn_Items(w_), v, &a, nullptr, 1);
    }
    int runIn(int32_t xmax)
    {
        const Box window{-100 * kCvMil, 100 * kCvMil, xmax * kCvMil, -100 * kCvMil};
        return Cvd_RemoveCoveredOnLayer(w_, layer_, window, 1270, 0, 0, 0);
    }
};

TEST_F(CoveredDataWindow, ACornerReachingBeyondTheWindowGoesToTheLineJoin)
{
    polyline({{0, 0}, {30, 0}, {60, 0}, {60, 50}});
    polyline({{200, 0}, {200, 50}, {250, 50}}); // wholly outside
    EXPECT_EQ(runIn(40), 0);
    ASSERT_EQ(joinCalls().size(), 1u);
    EXPECT_EQ(joinCalls()[0].tolerance, 1);
    EXPECT_EQ(joinCalls()[0].seeds, (std::vector<std::string>{"30,0-60,0"}))
        << "only the segment with an end beyond the window; the one wholly beyond is not a seed";
    // Left to itself (the join here does nothing) the line is split; the line outside stays whole.
    EXPECT_EQ(items(), 4);
    int whole = 0;
    for (const Item* it = Item_First(Dsn_Items(w_)); it; it = it->next)
        whole += Item_GetLayer(it) == layer_ && Vtx_ListCount(Item_GetVertices(it)) == 3;
    EXPECT_EQ(whole, 1);
}

// Inside the window nothing is handed to the join: a corner stays split; an end on the window's
// edge is inside it.
TEST_F(CoveredDataWindow, ACornerInsideTheWindowIsNotJoined)
{
    polyline({{0, 0}, {30, 0}, {30, 30}});
    EXPECT_EQ(runIn(90), 0);
    EXPECT_TRUE(joinCalls().empty());
    EXPECT_EQ(items(), 2);
    polyline({{0, 50}, {40, 50}, {40, 90}});
    EXPECT_EQ(runIn(40), 0);
    EXPECT_TRUE(joinCalls().empty()) << "the ends at x = 40 lie on the window's edge";
    EXPECT_EQ(items(), 4);
}

} // namespace
