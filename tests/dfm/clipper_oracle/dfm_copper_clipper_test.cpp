// Copper area of real boards against Clipper: each copper layer of KiCad's demo boards (its pads,
// tracks, vias and zone fills as KiCad's own Python module shapes them, tools/kicad-copper.py)
// becomes polygon items of a design layer and is measured by the copper area operation at 1 mil; the
// area equals that of Clipper's union of the same polygons within 0.2 %. Skips without KiCad's
// demo boards or its module.
#include <gtest/gtest.h>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "analysis/kicad_copper.h"
#include "dfm/dfm_copper.h"
#include "dfm/dfm_module.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "walk/ext_design.h"
#include "support/test_paths.h"

namespace {

using namespace kicad_copper;

struct DemoLayer {
    const char* board;
    const char* layer;
};

// The layer's polygons as items of the top layer (the only one shown), and the area of Clipper's
// union of them in square inches.
class CopperKicadBoard : public AnaBoardTest {
protected:
    double plant(const std::vector<KicadPoly>& polys)
    {
        Cmd_ResetHandlers();
        Dfm_RegisterModule();
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, l == top ? 0 : 1);
        ClipperLib::Paths paths;
        Item* owner = nullptr;
        for (const KicadPoly& p : polys) {
            ClipperLib::Path path;
            for (const GeomPoint& q : p.points)
                path.push_back({q.x, q.y});
            if ((twiceArea(p.points) < 0) != p.hole)
                std::reverse(path.begin(), path.end());
            paths.push_back(path);
            DrawAttr attr{top, -1, kFillFilled, 0};
            if (!p.hole)
                owner = Item_CreatePolygon(w, Dsn_Items(w), closedList(p.points), &attr, 0, kPolyPlain, nullptr, 1);
            else if (owner)
                Item_AddPolygon(owner->poly.voids, closedList(p.points), &attr, 0, kPolyPlain);
        }
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        double oracle = 0;
        for (const ClipperLib::Path& p : united)
            oracle += ClipperLib::Area(p);
        return oracle / (12700.0 * 12700.0) * 1e-6;
    }
    double measure(int32_t resolution)
    {
        const std::string report = ::testing::TempDir() + "/dfm_copper_kicad.txt";
        EXPECT_EQ(Cmd_DispatchOp(w, 10160, resolution, 1000 * M, 0, 62 * M, 0, report.c_str()), 1);
        std::remove(report.c_str());
        return CopArea_LastTotal(w);
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        AnaBoardTest::TearDown();
    }
};

class CopperKicadLayer : public CopperKicadBoard, public ::testing::WithParamInterface<DemoLayer> {};

TEST_P(CopperKicadLayer, AreaAtOneMilEqualsClippersUnion)
{
    std::string skip;
    const std::string board = std::string("/usr/share/kicad/demos/") + GetParam().board + ".kicad_pcb";
    std::vector<KicadPoly> polys = readCopper(board, GetParam().layer, &skip);
    if (polys.empty())
        GTEST_SKIP() << skip;
    const double oracle = plant(polys);
    EXPECT_NEAR(measure(M), oracle, oracle * 0.002) << polys.size() << " polygons, oracle " << oracle;
}

// Video's top copper is mostly tracks of 0.2 mm (7.874 mil) whose centre lines lie on whole mils,
// as the corner of the design's extents (where the tiles begin, a pixel centre) does: at 1 mil
// every such track edge falls at the same place between two pixel centres and the width is
// counted as 7 pixels, not 7.874; the shortfall is the raster's phase against the board's grid, not
// lost copper. Moved by half a pixel the same tracks count 8 pixels (a little over); at a quarter
// mil the error is a quarter as large.
TEST_F(CopperKicadBoard, GridAlignedTracksAliasAtOneMilAndConvergeFiner)
{
    std::string skip;
    std::vector<KicadPoly> polys = readCopper("/usr/share/kicad/demos/video/video.kicad_pcb", "F.Cu", &skip);
    if (polys.empty())
        GTEST_SKIP() << skip;
    const double oracle = plant(polys);
    const double atOneMil = measure(M);
    EXPECT_LT(atOneMil, oracle * 0.97) << "every 0.2 mm track loses most of a pixel of width";
    EXPECT_GT(atOneMil, oracle * 0.95);
    EXPECT_NEAR(measure(M / 4), oracle, oracle * 0.006) << "a quarter of a mil resolves the widths";
    // A speck on a hidden layer half a mil beyond the corner of the extents moves the tiles.
    Box extents = kGeomEmptyBox;
    Ext_OfAllLayers(w, &extents);
    DrawAttr attr{inner, -1, kFillFilled, 0};
    const int32_t x = extents.xmin - M / 2, y = extents.ymin - M / 2;
    Item_CreatePolygon(w, Dsn_Items(w), closedList({{x, y}, {x + 10, y}, {x + 10, y + 10}}), &attr, 0, kPolyPlain,
                       nullptr, 1);
    const double shifted = measure(M);
    EXPECT_GT(shifted, oracle) << "half a pixel over, the same widths count 8 pixels";
    EXPECT_LT(shifted, oracle * 1.01);
}

INSTANTIATE_TEST_SUITE_P(Demos, CopperKicadLayer,
                         ::testing::Values(DemoLayer{"ecc83/ecc83-pp", "B.Cu"}, DemoLayer{"ecc83/ecc83-pp", "F.Cu"},
                                           DemoLayer{"pic_programmer/pic_programmer", "B.Cu"},
                                           DemoLayer{"video/video", "In1.Cu"}));

} // namespace
