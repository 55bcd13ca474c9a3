// Net check over small nets of the four-layer test board.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/ana_board.h"
#include "analysis/net_check.h"
#include "analysis/net_extract.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/vertex.h"
#include "model/via.h"

namespace {



class NetCheckTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        NetCheck_SetReportFolder(w, ::testing::TempDir().c_str());
        net = Net_Create(w, Net_DesignList(w), "SIG");
    }
    NetNode* netFlash(Layer* layer, int32_t x, int32_t y, int32_t aperture)
    {
        return Node_Create(w, net->nodes, x, y, layer, aperture, net, 1);
    }
    Item* netLine(Layer* layer, GeomPoint a, GeomPoint b)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, a.x, a.y, 0);
        Vtx_Append(v, b.x, b.y, 0);
        DrawAttr attr{layer, pen, kFillRoundEnds, 10 * M};
        return Item_CreateLine(w, net->objects, v, &attr, net, 1);
    }
    static std::string report(const char* name)
    {
        std::ifstream in(::testing::TempDir() + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int lines(const std::string& text)
    {
        int n = 0;
        for (char c : text)
            n += c == '\n';
        return n;
    }
    int errorItems() const
    {
        Layer* layer = Layer_FindByName(w->layers, "NetCheck");
        int n = 0;
        for (const Item* item = Item_First(Dsn_Items(w)); item; item = item->next)
            n += item->layer == layer && layer ? 1 : 0;
        return n;
    }
    Net* net = nullptr;
};

// Pads on the top layer, with or without a trace: {pads apart or overlapping, trace between the
// centres, trace touching only the pads' edges} and the islands each method finds.
struct IslandCase {
    const char* name;
    int32_t gap;      // from the first pad's centre to the second's
    int trace;        // 0 none, 1 centre to centre, 2 from edge to edge
    int trueShape;    // islands
    int centreLine;
};

class NetCheckIslands : public NetCheckTest, public ::testing::WithParamInterface<IslandCase> {};

TEST_P(NetCheckIslands, CountsIslandsByMethod)
{
    const IslandCase& c = GetParam();
    netFlash(top, 0, 0, pad);
    netFlash(top, c.gap, 0, pad);
    if (c.trace == 1)
        netLine(top, {0, 0}, {c.gap, 0});
    if (c.trace == 2)
        netLine(top, {35 * M, 0}, {c.gap - 35 * M, 0}); // pads of radius 30 mil, pen of 10 mil
    EXPECT_EQ(NetCheck_CountIslands(w, net, 0), c.trueShape) << c.name;
    EXPECT_EQ(NetCheck_CountIslands(w, net, 1), c.centreLine) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pads, NetCheckIslands,
                         ::testing::Values(IslandCase{"apart",              200 * M, 0, 2, 2},
                                           IslandCase{"overlapping",         40 * M, 0, 1, 2},
                                           IslandCase{"trace centre to centre", 200 * M, 1, 1, 1},
                                           IslandCase{"trace edge to edge", 200 * M, 2, 1, 3}));

// Two unconnected flashes give one open: one line in the error file and one error line between
// their centres on the NetCheck layer.
TEST_F(NetCheckTest, OpenIsReportedOnceWithAnErrorLine)
{
    netFlash(top, 0, 0, pad);
    netFlash(top, 200 * M, 0, pad);
    EXPECT_EQ(NetCheck_Run(w, 0, 0, 0), 1);
    std::string text = report("netcheck.err");
    EXPECT_EQ(lines(text), 1) << text;
    EXPECT_NE(text.find("SIG"), std::string::npos);
    EXPECT_EQ(errorItems(), 1);
}

// Markers of another check (the netlist compare) without a report: a circle first makes the
// NetCheck layer, the line after it lands on the same layer, and no file is written.
TEST_F(NetCheckTest, MarkersWithoutAReportLandOnOneNetCheckLayer)
{
    NetCheckRun run{w, nullptr, nullptr, 0};
    EXPECT_EQ(NetCheck_MarkCircle(&run, GeomPoint{0, 0}, kNetCheckMarkerSize), 0);
    ASSERT_NE(run.errorLayer, nullptr);
    EXPECT_STREQ(run.errorLayer->name, "NetCheck");
    EXPECT_EQ(NetCheck_MarkLine(&run, GeomPoint{0, 0}, GeomPoint{100 * M, 0}), 0);
    EXPECT_EQ(errorItems(), 2);
    const Item* circle = nullptr;
    for (const Item* item = Item_First(Dsn_Items(w)); item; item = item->next)
        circle = Item_GetKind(item) == kItemCircle && item->layer == run.errorLayer ? item : circle;
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->circle.radius, kNetCheckMarkerSize);
    EXPECT_EQ(circle->aperture, -1);
    EXPECT_EQ(NetCheck_MarkLine(nullptr, GeomPoint{0, 0}, GeomPoint{1, 1}), 1);
}

// The switches and the report folder are the workspace's: a second one starts from the defaults
// and its folder does not move this one's report.
TEST_F(NetCheckTest, EachWorkspaceKeepsItsOwnSwitchesAndReportFolder)
{
    Workspace* other = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    NetCheck_Params(w) = NetCheckParams{1, 0, 1, 0};
    NetCheck_SetReportFolder(other, "no-such-folder/deeper");
    const NetCheckParams fresh = NetCheck_Params(other);
    EXPECT_EQ(fresh.centreLine, 0);
    EXPECT_EQ(fresh.allNets, 1);
    EXPECT_EQ(fresh.shorts, 0);
    EXPECT_EQ(fresh.antennas, 1);
    EXPECT_EQ(NetCheck_LastConflictCount(other), 0);
    Ws_Destroy(other);
    EXPECT_EQ(NetCheck_Params(w).centreLine, 1);
    EXPECT_EQ(NetCheck_Params(w).antennas, 0);
    netFlash(top, 0, 0, pad);
    netFlash(top, 200 * M, 0, pad);
    EXPECT_EQ(NetCheck_Run(w, 0, 0, 0), 1);
    EXPECT_EQ(lines(report("netcheck.err")), 1);
}

// A trace from a pad whose far end touches nothing is an antenna: an X of two error lines.
TEST_F(NetCheckTest, AntennaGivesAnX)
{
    netFlash(top, 0, 0, pad);
    netLine(top, {0, 0}, {500 * M, 0});
    EXPECT_EQ(NetCheck_Run(w, 0, 1, 0), 1);
    EXPECT_EQ(lines(report("netcheck.err")), 1);
    EXPECT_EQ(errorItems(), 2);
}

// A clean design leaves no error file.
TEST_F(NetCheckTest, CleanDesignDeletesTheErrorFile)
{
    netFlash(top, 0, 0, pad);
    netLine(top, {0, 0}, {500 * M, 0});
    netFlash(top, 500 * M, 0, pad);
    EXPECT_EQ(NetCheck_Run(w, 0, 1, 0), 0);
    EXPECT_EQ(std::fopen((::testing::TempDir() + "netcheck.err").c_str(), "r"), nullptr);
}

// Two thermal vias of the net in one plane area are one island; a via with a clearance there is
// not joined through the plane.
TEST_F(NetCheckTest, ThermalViasJoinThroughThePlane)
{
    line("T0", top, {{0, 0}, {3000 * M, 0}}, 10 * M); // the design's extents
    Pstk_AddVia(w, net->vias, 500 * M, 500 * M, thermalVia, net);
    Pstk_AddVia(w, net->vias, 2500 * M, 500 * M, thermalVia, net);
    ASSERT_EQ(NetCheck_Run(w, 0, 0, 0), 1); // the plane is split, but no area belongs to SIG yet
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractAugment, 0), kExtractDone);
    EXPECT_EQ(NetCheck_CountIslands(w, Net_DesignList(w)->head, 0), 1);
    Pstk_AddVia(w, Net_DesignList(w)->head->vias, 1500 * M, 500 * M, clearVia, Net_DesignList(w)->head);
    EXPECT_EQ(NetCheck_CountIslands(w, Net_DesignList(w)->head, 0), 2);
}

// A used padstack with thermals on two negative planes is one conflict.
TEST_F(NetCheckTest, ThermalConflictAcrossTwoPlanes)
{
    Layer* plane2 = Layer_GetOrCreate(w->layers, 4);
    Layer_SetType(plane2, kLayerTypePlane);
    Layer_SetNegative(plane2, 1);
    Pstk_SetPad(thermalVia, plane2, thermal);
    Pstk_SetPad(clearVia, plane2, clearance);
    Pstk_AddVia(w, net->vias, 0, 0, thermalVia, net);
    Pstk_AddVia(w, net->vias, 100 * M, 0, clearVia, net);
    EXPECT_EQ(NetEx_ThermalConflictsCmd(w), 1);
    EXPECT_EQ(NetCheck_LastConflictCount(w), 1);
    std::string text = report("negshort.err");
    EXPECT_NE(text.find("2 "), std::string::npos) << text; // the thermal padstack, index 1
}

// The plane image the design rule checks read is the plane's areas: renewed by a split of negative
// planes only, the old areas replaced.
TEST_F(NetCheckTest, RefreshingAPlaneImageSplitsOnlyANegativePlane)
{
    line("T0", top, {{0, 0}, {3000 * M, 0}}, 10 * M);
    flash("F", plane, 500 * M, 0, clearance);
    auto areas = [&](const Layer* layer) {
        int n = 0;
        for (ItemRef* ref = Item_FirstRef(layer->itemRefs); ref; ref = ref->next)
            n += Net_IsPlaneArea(ref->item) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(NetEx_RefreshPlaneImage(w, top), 0);
    EXPECT_EQ(NetEx_RefreshPlaneImage(w, nullptr), 0);
    Layer_SetNegative(plane, 0);
    EXPECT_EQ(NetEx_RefreshPlaneImage(w, plane), 0) << "a positive plane has no image to renew";
    EXPECT_EQ(areas(plane), 0);
    Layer_SetNegative(plane, 1);
    EXPECT_EQ(NetEx_RefreshPlaneImage(w, plane), 1);
    // The plane within its own extents (the clearance's box) less the clearance: the corners.
    EXPECT_EQ(areas(plane), 4);
    EXPECT_EQ(NetEx_RefreshPlaneImage(w, plane), 1);
    EXPECT_EQ(areas(plane), 4) << "the old areas replaced";
    EXPECT_EQ(areas(top), 0);
}

// Net Check of a picked net splits the negative plane of the net's area once while the command
// runs (a second pick finds the same area polygon), and a pick on no net checks nothing.
Net* g_picked = nullptr;

TEST_F(NetCheckTest, PickedNetSplitsItsPlaneOnce)
{
    line("T0", top, {{0, 0}, {3000 * M, 0}}, 10 * M);
    Pstk_AddVia(w, net->vias, 500 * M, 500 * M, thermalVia, net);
    Pstk_AddVia(w, net->vias, 2500 * M, 500 * M, thermalVia, net);
    ASSERT_EQ(NetEx_Extract(w, 0, 0, 0, kExtractAugment, 0), kExtractDone);
    g_picked = Net_DesignList(w)->head;
    auto areaOf = [](const Net* n) {
        const Item* area = nullptr;
        for (const Item* item = Item_First(n->objects); item; item = item->next)
            if (Net_IsPlaneArea(item))
                area = item;
        return area;
    };
    const Item* area = areaOf(g_picked);
    ASSERT_NE(area, nullptr);
    Model_Services().pickNetAt = [](Workspace*, int32_t x, int32_t) { return x >= 0 ? g_picked : nullptr; };
    Layer_SetAllWorkMarks(Layer_CurrentList(w), 0);
    EXPECT_EQ(NetCheck_PickNet(w, 0, 0, 0, 0, 0), 1);
    const Item* split = areaOf(g_picked);
    EXPECT_NE(split, area) << "the first pick splits the plane";
    EXPECT_EQ(plane->workMark, 1);
    EXPECT_EQ(NetCheck_PickNet(w, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(areaOf(g_picked), split) << "not split twice";
    EXPECT_EQ(std::fopen((::testing::TempDir() + "netcheck.err").c_str(), "r"), nullptr) << "one island";
    EXPECT_EQ(NetCheck_PickNet(w, -1, 0, 0, 0, 0), 0) << "no net there";
    Model_Services().pickNetAt = nullptr;
}

} // namespace
