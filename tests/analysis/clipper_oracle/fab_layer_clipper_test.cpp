// Real copper through the analysis database: a layer of one of KiCad's demo boards (its pads,
// tracks, vias and zone fills as KiCad's own Python module shapes them, tools/kicad-copper.py)
// becomes polygon items of a design layer, is copied into the analysis database, merged and read
// back as items. The merged area equals Clipper's union of the same polygons within 1 square unit
// per input vertex. Skips without KiCad's demo boards or its module.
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
#include "analysis/fab_db.h"
#include "analysis/fab_fill.h"
#include "analysis/fab_items.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_polylist.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "analysis/kicad_copper.h"
#include "support/test_paths.h"

namespace {

using kicad_copper::closedList;

struct DemoLayer {
    const char* board;
    const char* layer;
};

class FabKicadLayer : public AnaBoardTest, public ::testing::WithParamInterface<DemoLayer> {};

TEST_P(FabKicadLayer, MergedAreaEqualsClippersUnion)
{
    std::string skip;
    const std::string board = std::string("/usr/share/kicad/demos/") + GetParam().board + ".kicad_pcb";
    std::vector<KicadPoly> polys = Kicad_ReadCopper(board, GetParam().layer, &skip);
    if (polys.empty())
        GTEST_SKIP() << skip;

    ClipperLib::Paths paths;
    size_t vertices = 0;
    Item* owner = nullptr;
    for (const KicadPoly& p : polys) {
        vertices += p.points.size();
        ClipperLib::Path path;
        for (const GeomPoint& q : p.points)
            path.push_back({q.x, q.y});
        if ((Kicad_TwiceArea(p.points) < 0) != p.hole)
            std::reverse(path.begin(), path.end());
        paths.push_back(path);
        if (!p.hole) {
            DrawAttr attr{top, -1, kFillFilled, 0};
            owner = Item_CreatePolygon(w, Dsn_Items(w), closedList(p.points), &attr, 0, kPolyPlain, nullptr, 1);
        } else if (owner) {
            DrawAttr attr{top, -1, kFillFilled, 0};
            Item_AddPolygon(owner->poly.voids, closedList(p.points), &attr, 0, kPolyPlain);
        }
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths united;
    clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double oracle = 0;
    for (const ClipperLib::Path& p : united)
        oracle += ClipperLib::Area(p);

    Fab_OpenAnalysisDb(w);
    ASSERT_EQ(Fab_AddLayer(w, top, 0, nullptr, nullptr), Fab_LayerNumber(top));
    Fab_MergeLayer(w, top);
    double merged = 0;
    for (DBD_GeomHdr* g = Fab_DefaultSection()->GetFirstGeom(Fab_LayerNumber(top), 1); g; g = SGU_ListNext(g))
        merged += SGU::PolyArea(g) * 38100.0 * 38100.0 / 9.0;
    // The area engine drops corners that lie within a database unit of the line through their
    // neighbours (KiCad's pad circles are fine polylines), so besides a square unit per vertex a band
    // of a twentieth of a unit along the union's boundary is allowed.
    double perimeter = 0;
    for (const ClipperLib::Path& p : united)
        for (size_t i = 0; i < p.size(); ++i) {
            const ClipperLib::IntPoint& s = p[i];
            const ClipperLib::IntPoint& e = p[(i + 1) % p.size()];
            perimeter += std::hypot(double(e.X - s.X), double(e.Y - s.Y));
        }
    const double tolerance = double(vertices) + perimeter / 20;
    EXPECT_NEAR(merged, oracle, tolerance) << polys.size() << " polygons";

    SList* items = Fab_LayerToItems(w, top, nullptr);
    ASSERT_NE(items, nullptr);
    double back = 0;
    for (const Item* it = Item_First(items); it; it = it->next)
        back += PolyEng_NetArea(it) * 1e6;
    EXPECT_NEAR(back, oracle, tolerance + double(vertices)) << "read back as polygon items";
    Item_FreeList(items);
    Fab_CloseAnalysisDb(w);
}

INSTANTIATE_TEST_SUITE_P(Demos, FabKicadLayer,
                         ::testing::Values(DemoLayer{"ecc83/ecc83-pp", "B.Cu"}, DemoLayer{"ecc83/ecc83-pp", "F.Cu"}));

} // namespace
