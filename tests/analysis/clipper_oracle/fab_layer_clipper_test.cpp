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
#include "support/test_paths.h"

namespace {

struct KicadPoly {
    std::vector<GeomPoint> points; // design units, not closed
    bool hole = false;
};

// KiCad's nanometres in design units: 25,400 nm a mil, 12,700 units.
int32_t fromNm(long long nm) { return int32_t(nm / 2); }

std::vector<KicadPoly> readCopper(const std::string& board, const char* layer, std::string* skip)
{
    std::vector<KicadPoly> out;
    if (!std::filesystem::exists(board) || !std::filesystem::exists("/usr/bin/python3")) {
        *skip = "KiCad's demo boards are not installed";
        return out;
    }
    const std::string cmd = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-copper.py") + "' '" + board + "' " +
                            layer + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        *skip = "cannot run tools/kicad-copper.py";
        return out;
    }
    std::string text;
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        text.append(buf, n);
    if (pclose(pipe) != 0) {
        *skip = "KiCad's pcbnew module could not read the board";
        return out;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        KicadPoly p;
        p.hole = tag == "H";
        for (long long x, y; in >> x >> y;) {
            const GeomPoint q{fromNm(x), fromNm(y)};
            if (p.points.empty() || p.points.back().x != q.x || p.points.back().y != q.y)
                p.points.push_back(q);
        }
        if (p.points.size() > 1 && p.points.back().x == p.points.front().x && p.points.back().y == p.points.front().y)
            p.points.pop_back();
        if (p.points.size() >= 3)
            out.push_back(p);
    }
    return out;
}

double twiceArea(const std::vector<GeomPoint>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const GeomPoint& s = p[i];
        const GeomPoint& e = p[(i + 1) % p.size()];
        a += double(s.x) * e.y - double(e.x) * s.y;
    }
    return a;
}

SList* closedList(const std::vector<GeomPoint>& points)
{
    std::vector<GeomPoint> closed = points;
    closed.push_back(points.front());
    return Ana_TestPath(closed);
}

struct DemoLayer {
    const char* board;
    const char* layer;
};

class FabKicadLayer : public AnaBoardTest, public ::testing::WithParamInterface<DemoLayer> {};

TEST_P(FabKicadLayer, MergedAreaEqualsClippersUnion)
{
    std::string skip;
    const std::string board = std::string("/usr/share/kicad/demos/") + GetParam().board + ".kicad_pcb";
    std::vector<KicadPoly> polys = readCopper(board, GetParam().layer, &skip);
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
        if ((twiceArea(p.points) < 0) != p.hole)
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
        back += Poly_NetArea(it) * 1e6;
    EXPECT_NEAR(back, oracle, tolerance + double(vertices)) << "read back as polygon items";
    Item_FreeList(items);
    Fab_CloseAnalysisDb(w);
}

INSTANTIATE_TEST_SUITE_P(Demos, FabKicadLayer,
                         ::testing::Values(DemoLayer{"ecc83/ecc83-pp", "B.Cu"}, DemoLayer{"ecc83/ecc83-pp", "F.Cu"}));

} // namespace
