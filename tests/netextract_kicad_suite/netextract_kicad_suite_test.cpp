// Netlist extraction on real boards: each of KiCad's demo boards, written at test time by KiCad's
// own Python module (tools/kicad-job.py) as Gerber copper layers, an Excellon file of its plated
// holes and the IPC-D-356 netlist, is imported (copper layers and the plated holes as the thru-hole
// drill layer) and extracted. The nets found group the netlist's pads and vias as the netlist's
// nets do, net for net: every pad and via of one IPC-D-356 net lies in one extracted net, and no
// two IPC-D-356 nets share one. KiCad reports every demo board fully routed, so nothing less is
// expected: the extraction joins the layers through the plated holes of the thru-hole drill layer,
// the plated slots among them (routed in the drill file, as KiCad writes oblong holes), so the
// pads on slots take part as every other pad does. A pad or via is found by the copper under its
// anchor on the layers it reaches (the
// netlist's access code: every copper layer, or one), as the polygon engine shapes the design's
// flashes and items; the anchor is the netlist's, rounded to a tenth of a mil.
// Skipped without KiCad's demo boards or its Python module.
#include "analysis/ana_board.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/internal/fab_shapes.h"
#include "analysis/net_extract.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_read.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/machine_format.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "nc/files/nc_import_ops.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "support/kicad_demos.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// One pad or via of the netlist: its net's name and its anchor in design units.
struct TestPoint {
    std::string net;
    GeomPoint at;
    int access; // 0 every copper layer, else the copper layer's number (1 top)
    std::string line;
};

std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    const size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The test points of KiCad's IPC-D-356 file (tenths of a mil from the auxiliary origin, y upwards)
// at their place in the Gerber files (nanometres of the board, y negated; a design unit is 2 nm).
// Pads without a net ("N/C") are left out.
std::vector<TestPoint> readNetlist(const std::string& path, long long originX, long long originY)
{
    std::vector<TestPoint> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 60 || (line.compare(0, 3, "317") != 0 && line.compare(0, 3, "327") != 0))
            continue;
        const std::string net = trimmed(line.substr(3, 14));
        if (net.empty() || net == "N/C")
            continue;
        const size_t x = line.find('X', 41);
        const size_t a = line.rfind('A', x);
        long tx = 0, ty = 0;
        int access = 0;
        if (x == std::string::npos || a == std::string::npos || a < 38 ||
            std::sscanf(line.c_str() + a, "A%2d", &access) != 1 ||
            std::sscanf(line.c_str() + x, "X%ldY%ld", &tx, &ty) != 2)
            continue;
        const long long nmX = originX + tx * 2540LL;
        const long long nmY = ty * 2540LL - originY;
        out.push_back(TestPoint{net, GeomPoint{int32_t(nmX / 2), int32_t(nmY / 2)}, access, line});
    }
    return out;
}

// The copper layer a Gerber file of KiCad holds: its number (1 top) and layer type (0 top, 1
// inner, 3 bottom); number 0 for other layers.
struct CopperOf {
    int number = 0;
    int type = -1;
};
CopperOf copperOf(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    const std::string tag = "%TF.FileFunction,Copper,L";
    for (int i = 0; i < 20 && std::getline(in, line); ++i) {
        const size_t at = line.find(tag);
        if (at == std::string::npos)
            continue;
        CopperOf c;
        c.number = std::atoi(line.c_str() + at + tag.size());
        c.type = line.find(",Top") != std::string::npos   ? kLayerTypeTop
                 : line.find(",Bot") != std::string::npos ? kLayerTypeBottom
                                                          : 1;
        return c;
    }
    return CopperOf{};
}

// One copper shape of a layer after the extraction, with the net its record was given.
struct NetShape {
    PEGeom g;
    Box box;
    const Net* net;
};

class NetExtractKicad : public AnaBoardTest, public testing::WithParamInterface<fs::path> {
protected:
    void SetUp() override
    {
        NcData_AddModelServices(); // the design frees its NC data through them
        NcData_RegisterServices();
        AnaBoardTest::SetUp();
        Gbr_RegisterImportOps();
        Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
        // The board's layers take numbers of their own; the built-in board's layers hold nothing
        // and take no part: of no type at all (which Layer_SetType refuses), nothing finds them.
        for (Layer* l : {top, inner, plane, bottom}) {
            Layer_SetNegative(l, 0);
            l->type = kLayerTypeNone;
        }
    }
    void TearDown() override
    {
        for (auto& layer : shapes_)
            for (NetShape& shape : layer.second)
                KyvexPE_DeleteGeom(shape.g);
        Nc_FreeToolTables(w);
        AnaBoardTest::TearDown();
        Model_Services().resetAll();
        Gdi_Shutdown();
    }

    // The shapes of the layer's copper with their records' nets (records without a net left out).
    void collect(int number, Layer* layer)
    {
        std::map<const void*, const Net*> netOf;
        for (const Net* net = Net_DesignList(w)->head; net; net = net->next) {
            for (const Item* it = Item_First(net->objects); it; it = it->next)
                netOf[it] = net;
            for (const NetNode* n = Node_First(net->nodes); n; n = Node_Next(n))
                netOf[n] = net;
        }
        Fab_CollectShapes(w, layer, [&](PEGeom g, const void* record, bool clear) {
            auto it = netOf.find(record);
            if (clear || it == netOf.end()) {
                KyvexPE_DeleteGeom(g);
                return;
            }
            cs_POINTREC lo{}, hi{};
            KyvexPE_GetBounds(g, &lo, &hi);
            shapes_[number].push_back(NetShape{g, Box{lo.x, hi.y, hi.x, lo.y}, it->second});
        });
    }
    // The net of the copper under the point on the layers of the access code; null for none.
    const Net* netAt(GeomPoint p, int access) const
    {
        for (const auto& [number, shapes] : shapes_) {
            if (access != 0 && access != number)
                continue;
            for (const NetShape& s : shapes)
                if (p.x >= s.box.xmin && p.x <= s.box.xmax && p.y >= s.box.ymin && p.y <= s.box.ymax &&
                    KyvexPE_PtInPolys(s.g, p.x, p.y))
                    return s.net;
        }
        return nullptr;
    }
    std::map<int, std::vector<NetShape>> shapes_; // by copper layer number, 1 top
    TempDir dir_;
};

TEST_P(NetExtractKicad, ExtractedNetsAreTheNetlistsNets)
{
    const fs::path board = GetParam();
    const std::string out = dir_.file("job");
    const std::string command = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-job.py") + "' '" +
                                board.string() + "' '" + out + "' --aux-origin > /dev/null 2>&1";
    if (!fs::is_regular_file("/usr/bin/python3") || std::system(command.c_str()) != 0)
        GTEST_SKIP() << "KiCad's pcbnew module could not write the board";
    const std::string stem = board.stem().string();
    long long originX = 0, originY = 0;
    {
        std::ifstream origin(out + "/" + stem + ".origin");
        ASSERT_TRUE(origin >> originX >> originY);
    }
    const std::vector<TestPoint> points = readNetlist(out + "/" + stem + ".d356", originX, originY);
    const std::string holes = out + "/" + stem + "-PTH.drl";
    if (points.empty())
        GTEST_SKIP() << "the board's IPC-D-356 file lists no pad with a net";

    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(out))
        files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    int32_t number = 20;
    std::map<int, Layer*> copper; // by copper layer number, 1 top
    for (const std::string& file : files) {
        if (fs::path(file).extension() != ".gbr")
            continue;
        const CopperOf c = copperOf(file);
        if (c.number <= 0)
            continue;
        Layer* layer = Layer_GetOrCreate(w->layers, number++);
        Layer_SetType(layer, c.type);
        ASSERT_EQ(Gbr_ImportToLayer(w, layer, file.c_str()), kGbrReadOk) << file;
        copper[c.number] = layer;
    }
    ASSERT_GE(copper.size(), 2u);
    if (fs::is_regular_file(holes)) {
        const int32_t nc = number++;
        ASSERT_EQ(NcDrillImport_IntoLayer(w, nc, 0, 1, holes.c_str()), 0) << holes;
        LSet_DesignList(w)->thruDrill = Layer_Find(w->layers, nc);
    }

    ASSERT_EQ(NetEx_Extract(w, 0, 0, 1, kExtractExplode, 0), kExtractDone);
    for (const auto& [n, layer] : copper)
        collect(n, layer);

    std::map<std::string, const Net*> ours;  // the netlist's net: the extracted net of its first point
    std::map<const Net*, std::string> theirs; // the extracted net: the netlist's net first found in it
    std::vector<std::string> faults;
    for (const TestPoint& p : points) {
        const Net* net = netAt(p.at, p.access);
        if (!net) {
            faults.push_back("nothing at " + p.line);
            continue;
        }
        auto mine = ours.emplace(p.net, net);
        if (mine.first->second != net)
            faults.push_back("net " + p.net + " split at " + p.line);
        auto other = theirs.emplace(net, p.net);
        if (other.first->second != p.net)
            faults.push_back("nets " + other.first->second + " and " + p.net + " joined at " + p.line);
    }
    std::string shown;
    for (size_t i = 0; i < faults.size() && i < 12; ++i)
        shown += "\n  " + faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << points.size() << " test points" << shown;
    EXPECT_EQ(ours.size(), theirs.size());
}

std::string caseName(const testing::TestParamInfo<fs::path>& info) { return kicad::nameOf(info.param.stem().string()); }

INSTANTIATE_TEST_SUITE_P(DemoBoards, NetExtractKicad, testing::ValuesIn(kicad::demoBoards()), caseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NetExtractKicad);

// A Gerber layer that draws its pads as dots (a D01 to the point where the aperture stands, a D02
// and a D01 at one point, an arc of no radius) gives the nets of the same layer with flashes in
// their place: two tracks ending on a round dot, two on a square one, a dot on the middle of a
// track, two tracks meeting at the dot of an arc. Each dot reaches 5 mil over the next track's end.
class GerberDotsTest : public AnaBoardTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        NcData_AddModelServices();
        NcData_RegisterServices();
        AnaBoardTest::SetUp();
        Gbr_RegisterImportOps();
        Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    }
    void TearDown() override
    {
        Nc_FreeToolTables(w);
        AnaBoardTest::TearDown();
        Model_Services().resetAll();
        Gdi_Shutdown();
    }
    TempDir dir_;
};

TEST_P(GerberDotsTest, DotsJoinAsFlashes)
{
    const std::string dots = GetParam();
    auto dot = [&](const char* at, const char* aperture, const char* drawn) {
        return std::string(aperture) + (dots == "flashes" ? std::string(at) + "D03*" : drawn);
    };
    const std::string file = dir_.file(dots + ".gbr");
    {
        std::ofstream out(file);
        out << "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\n%ADD11C,0.0600*%\n%ADD12R,0.0600X0.0600*%\nG01*\n"
            << "D10*X0Y0D02*X1000Y0D01*" << dot("X1000Y0", "D11*", "X1000Y0D01*")
            << "D10*X1250Y0D02*X3000Y0D01*\n"
            << "D10*X0Y2000D02*X1000Y2000D01*" << dot("X1000Y2000", "D12*", "X1000Y2000D02*X1000Y2000D01*")
            << "D10*X1250Y2000D02*X3000Y2000D01*\n"
            << "D10*X0Y4000D02*X3000Y4000D01*" << dot("X1500Y4000", "D11*", "X1500Y4000D02*X1500Y4000D01*") << "\n"
            << "D10*X0Y6000D02*X1000Y6000D01*" << dot("X1000Y6000", "D11*", "G75*X1000Y6000D02*G03X1000Y6000I0J0D01*G01*")
            << "D10*X1250Y6000D02*X3000Y6000D01*\nM02*\n";
    }
    ASSERT_EQ(Gbr_ImportToLayer(w, top, file.c_str()), kGbrReadOk);
    int n = 0;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        labels[it] = "T" + std::to_string(n++);
    n = 0;
    for (const NetNode* node = Node_First(Node_DesignList(w)); node; node = Node_Next(node))
        labels[node] = "F" + std::to_string(n++);
    ASSERT_EQ(NetEx_Extract(w, 0, 1, 0, kExtractExplode, 0), kExtractDone);
    EXPECT_EQ(netTable(), "{F0 T0 T1}{F1 T2 T3}{F2 T4}{F3 T5 T6}");
    EXPECT_EQ(freeLabels(), "");
}

INSTANTIATE_TEST_SUITE_P(Layers, GerberDotsTest, testing::Values("dots", "flashes"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
