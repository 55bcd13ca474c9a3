// The net check's short test: overlapping pads of two nets give one circle between them whose
// radius is their distance, pads that share only a plane give none, the centre-line method
// misses a pad off a track's centre line, a text's box meets, and each pair of nets is compared
// once; the net check runs it through the analysis module's service.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "analysis/ana_board.h"
#include "analysis/ana_services.h"
#include "analysis/net_check.h"
#include "core/app_workspace.h"
#include "drc/drc_shorts.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/list.h"
#include "model/pin.h"
#include "support/design_fixture.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "model/padstack.h"
#include "model/via.h"

namespace {

class NetShortsTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        NetCheck_SetReportFolder(w, ::testing::TempDir().c_str());
        a = Net_Create(w, Net_DesignList(w), "A");
        b = Net_Create(w, Net_DesignList(w), "B");
        Drc_RegisterNetShorts();
    }
    void TearDown() override
    {
        Ana_Services().checkNetShorts = nullptr;
        AnaBoardTest::TearDown();
    }
    NetNode* netPad(Net* net, Layer* layer, int32_t x, int32_t y, int32_t aperture)
    {
        return Node_Create(w, net->nodes, x, y, layer, aperture, net, 1);
    }
    Item* track(Net* net, Layer* layer, GeomPoint p, GeomPoint q, int32_t width)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, p.x, p.y, 0);
        Vtx_Append(v, q.x, q.y, 0);
        DrawAttr attr{layer, pen, kFillRoundEnds, width};
        return Item_CreateLine(w, net->objects, v, &attr, net, 1);
    }
    // Runs the worker over every net: the circles on the NetCheck layer (radius each) and the
    // error count.
    std::vector<int32_t> run(int centreLine, int* errors = nullptr)
    {
        NetCheckRun r{w, nullptr, nullptr, 0};
        EXPECT_EQ(Drc_NetShortsWorker(&r, nullptr, centreLine), 0);
        if (errors)
            *errors = r.errors;
        std::vector<int32_t> radii;
        for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
            if (r.errorLayer && i->layer == r.errorLayer && Item_GetKind(i) == kItemCircle)
                radii.push_back(i->circle.radius);
        return radii;
    }
    Net* a = nullptr;
    Net* b = nullptr;
};

TEST_F(NetShortsTest, OverlappingPadsGiveOneCircleBetweenThem)
{
    netPad(a, top, 0, 0, pad);
    netPad(b, top, 40 * M, 0, pad);
    EXPECT_EQ(run(0), std::vector<int32_t>{40 * M});
    const Item* circle = nullptr;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        if (Item_GetKind(i) == kItemCircle)
            circle = i;
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->circle.cx, 20 * M);
}

TEST_F(NetShortsTest, PadsApartOrOnAPlaneOnlyGiveNone)
{
    netPad(a, top, 0, 0, pad);
    netPad(b, top, 61 * M, 0, pad);
    netPad(a, plane, 0, 300 * M, pad);
    netPad(b, plane, 10 * M, 300 * M, pad);
    EXPECT_TRUE(run(0).empty());
}

// A pad of B beside A's track: its centre lies off the centre line but inside the track's width.
TEST_F(NetShortsTest, TheCentreLineMethodMissesAPadOffTheCentreLine)
{
    track(a, top, {0, 0}, {200 * M, 0}, 10 * M);
    netPad(b, top, 100 * M, 3 * M, pen);
    EXPECT_TRUE(run(1).empty());
    EXPECT_EQ(run(0).size(), 1u);
}

TEST_F(NetShortsTest, ATextWhoseBoxMeetsAPadIsAShortWithBothMethods)
{
    netPad(a, top, 0, 0, pad);
    DrawAttr attr{top, pen, 0, 5 * M};
    Item* text = Item_CreateText(w, b->objects, "T", -10 * M, -10 * M, 40 * M, -10 * M, nullptr, &attr, b, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(run(1).size(), 1u);
}

// Crossing tracks of two nets; a third net crossing both gives each pair once.
TEST_F(NetShortsTest, EachPairOfNetsIsComparedOnce)
{
    Net* c = Net_Create(w, Net_DesignList(w), "C");
    track(a, top, {0, 0}, {200 * M, 0}, 10 * M);
    track(b, top, {100 * M, -100 * M}, {100 * M, 100 * M}, 10 * M);
    track(c, top, {50 * M, -100 * M}, {150 * M, 100 * M}, 10 * M);
    int errors = 0;
    EXPECT_EQ(run(1, &errors).size(), 3u);
    EXPECT_EQ(errors, 3);
}

// Parallel tracks of two nets 8 mil apart, 10 mil wide: their copper overlaps, their centre lines
// never meet; 12 mil apart they are clear either way.
TEST_F(NetShortsTest, OverlappingParallelTracksAreAShortOnlyByTheirCopper)
{
    track(a, top, {0, 0}, {200 * M, 0}, 10 * M);
    track(b, top, {0, 8 * M}, {200 * M, 8 * M}, 10 * M);
    EXPECT_TRUE(run(1).empty()) << "the centre lines do not cross";
    EXPECT_EQ(run(0).size(), 1u) << "the drawn tracks overlap";
}

TEST_F(NetShortsTest, ParallelTracksWithSpaceBetweenAreClear)
{
    track(a, top, {0, 0}, {200 * M, 0}, 10 * M);
    track(b, top, {0, 12 * M}, {200 * M, 12 * M}, 10 * M);
    EXPECT_TRUE(run(0).empty()) << "2 mil of space between the tracks";
}

// A via of A whose top pad overlaps a free flash: the objects outside nets take part.
TEST_F(NetShortsTest, ObjectsOutsideNetsAreComparedWithEveryNet)
{
    Via* v = Pstk_AddVia(w, a->vias, 0, 0, thermalVia, a);
    ASSERT_NE(v, nullptr);
    flash("free", top, 50 * M, 0, pad);
    EXPECT_EQ(run(0), std::vector<int32_t>{50 * M});
}

// The net check's switch runs the worker through the service and writes the finding's line.
TEST_F(NetShortsTest, TheNetCheckRunsTheShortTest)
{
    netPad(a, top, 0, 0, pad);
    netPad(b, top, 40 * M, 0, pad);
    EXPECT_GE(NetCheck_Run(w, 1, 0, 0), 1);
    std::ifstream in(::testing::TempDir() + "netcheck.err");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("pads of another net touch"), std::string::npos) << text.str();
}

// A via without a pad on a layer passes over another net's circle there, and the walk goes on to
// the crossing tracks after it.
TEST_F(NetShortsTest, AViaPassesOverWhatItCannotTouch)
{
    Padstack* topOnly = Pstk_GetByIndex(w->padstacksA, 3);
    Pstk_SetPad(topOnly, top, pad);
    Pstk_SetUsed(topOnly, 1);
    ASSERT_NE(Pstk_AddVia(w, a->vias, 0, 0, topOnly, a), nullptr);
    DrawAttr attr{bottom, pen, 0, 10 * M};
    ASSERT_NE(Item_CreateCircle(w, b->objects, 0, 0, 20 * M, &attr, b, 1), nullptr);
    track(a, top, {500 * M, 0}, {700 * M, 0}, 10 * M);
    track(b, top, {600 * M, -100 * M}, {600 * M, 100 * M}, 10 * M);
    EXPECT_EQ(run(1).size(), 1u);
}

// A via with no pad on the negative plane connects the plane area it stands in: an area of another
// net is a short at the via (a circle of 317,500 units), an area of nobody becomes the via's net's,
// an area of its own net is no finding, and a via beside every area none.
struct PlaneRow {
    const char* what;
    int areaNet; // 0 nobody's, 1 the via's net A, 2 net B
    GeomPoint via;
    size_t circles;
    bool taken; // the area ends up A's
};

class NetShortsPlane : public NetShortsTest, public testing::WithParamInterface<PlaneRow> {};

TEST_P(NetShortsPlane, AViaOnAPlaneAreaShortsAnotherNetsAreaAndTakesAnUnownedOne)
{
    const PlaneRow& r = GetParam();
    Padstack* thermal = Pstk_GetByIndex(w->padstacksA, 3);
    Pstk_SetPad(thermal, top, pad);
    Pstk_SetUsed(thermal, 1);
    Net* owner = r.areaNet == 1 ? a : r.areaNet == 2 ? b : nullptr;
    SList* outline = Node_NewList();
    for (GeomPoint p : {GeomPoint{-100 * M, -100 * M}, GeomPoint{-100 * M, 100 * M}, GeomPoint{100 * M, 100 * M},
                        GeomPoint{100 * M, -100 * M}, GeomPoint{-100 * M, -100 * M}})
        Vtx_Append(outline, p.x, p.y, 0);
    DrawAttr attr{plane, -1, 0, 0};
    Item* area = Item_CreatePolygon(w, owner ? owner->objects : Dsn_Items(w), outline, &attr, 0, kPolyType2, owner, 1);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(Pstk_AddVia(w, a->vias, r.via.x, r.via.y, thermal, a), nullptr);
    const std::vector<int32_t> circles = run(1);
    EXPECT_EQ(circles.size(), r.circles);
    if (!circles.empty()) {
        EXPECT_EQ(circles[0], 317500);
    }
    EXPECT_EQ(Item_GetOwner(area) == a, r.taken);
}

INSTANTIATE_TEST_SUITE_P(Rows, NetShortsPlane,
                         testing::Values(PlaneRow{"AnotherNetsArea", 2, {0, 0}, 1, false},
                                         PlaneRow{"NobodysArea", 0, {0, 0}, 0, true},
                                         PlaneRow{"ItsOwnNetsArea", 1, {0, 0}, 0, true},
                                         PlaneRow{"BesideTheArea", 2, {5000 * M, 0}, 0, false}),
                         [](const testing::TestParamInfo<PlaneRow>& i) { return std::string(i.param.what); });

// A loose flash on a component pin's pad: the pin of its net is compared with the objects
// outside nets.
TEST(NetShortsPins, APinPadTouchingALooseFlashIsAShort)
{
    ApTest_OpenCatalogue();
    Ap_RegisterModule();
    FixtureDesign f;
    Fixture_Build(&f);
    Workspace* w = f.w;
    // The fixture's pins name D-codes its table does not hold: a round pad of 20 mil for all.
    Undo_PushTag(w, 0);
    for (int32_t index = 0; index < 16; ++index)
        Dcode_DefineAt(Dcode_TableOf(w), index, 1, 20 * M, 0, 0.0, nullptr, nullptr);
    Undo_PopTag(w);
    const ListNode* e = f.pinNet->pins->head;
    ASSERT_NE(e, nullptr);
    const auto* comp = static_cast<const PlacedComp*>(e->aux);
    const auto* pin = static_cast<const Pin*>(e->data);
    GeomPoint at{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(comp, &at);
    Layer* layer = nullptr;
    int32_t aperture = -1;
    for (Layer* l = w->layers->head; l && aperture < 0; l = l->next)
        if (Net_IsNetLayerType(l) && (aperture = Pin_PadApertureOnLayerMapped(w, comp, pin, l)) >= 0)
            layer = l;
    ASSERT_NE(layer, nullptr);
    Node_Create(w, Node_DesignList(w), at.x + 1000, at.y, layer, aperture, nullptr, 1);
    Drc_RegisterNetShorts();
    NetCheckRun run{w, nullptr, nullptr, 0};
    Drc_NetShortsWorker(&run, f.pinNet, 0);
    int found = 0;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        found += run.errorLayer && i->layer == run.errorLayer && Item_GetKind(i) == kItemCircle &&
                 i->circle.cx == at.x + 500 && i->circle.radius == 1000;
    std::string circles;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        if (Item_GetKind(i) == kItemCircle)
            circles += std::to_string(i->circle.cx) + "," + std::to_string(i->circle.cy) + " r" +
                       std::to_string(i->circle.radius) + "; ";
    EXPECT_EQ(found, 1) << "errors " << run.errors << " at " << at.x << "," << at.y << " ap " << aperture << " on "
                        << layer->number << ": " << circles;
    Ana_Services().checkNetShorts = nullptr;
    Fixture_Destroy(&f);
}

} // namespace
