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
#include "support/test_paths.h"

namespace {

using namespace kicad_copper;

struct DemoLayer {
    const char* board;
    const char* layer;
};

class CopperKicadLayer : public AnaBoardTest, public ::testing::WithParamInterface<DemoLayer> {};

TEST_P(CopperKicadLayer, AreaAtOneMilEqualsClippersUnion)
{
    std::string skip;
    const std::string board = std::string("/usr/share/kicad/demos/") + GetParam().board + ".kicad_pcb";
    std::vector<KicadPoly> polys = readCopper(board, GetParam().layer, &skip);
    if (polys.empty())
        GTEST_SKIP() << skip;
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
    const double oracleSquareInches = oracle / (12700.0 * 12700.0) * 1e-6;

    const std::string report = ::testing::TempDir() + "/dfm_copper_kicad.txt";
    ASSERT_EQ(Cmd_DispatchOp(w, 10160, M, 1000 * M, 0, 62 * M, 0, report.c_str()), 1);
    std::remove(report.c_str());
    EXPECT_NEAR(CopArea_LastTotal(w), oracleSquareInches, oracleSquareInches * 0.002) << polys.size() << " polygons, oracle " << oracleSquareInches;
    Cmd_ResetHandlers();
}

INSTANTIATE_TEST_SUITE_P(Demos, CopperKicadLayer,
                         ::testing::Values(DemoLayer{"ecc83/ecc83-pp", "B.Cu"}, DemoLayer{"ecc83/ecc83-pp", "F.Cu"},
                                           DemoLayer{"pic_programmer/pic_programmer", "B.Cu"},
                                           DemoLayer{"video/video", "In1.Cu"}));

} // namespace
