// The clearance pour of an inner plane of KiCad's video board: the board's outline poured on a
// layer that holds the copper of one inner layer (KiCad's own shapes, tools/kicad-copper.py, as
// objects of no net), with a clearance of 10 mils from all of it. Reports the copper objects,
// the pieces and their area, the time and the peak memory; beside it the peer, Clipper uniting
// the same copper, growing it round by the clearance and cutting it from the outline. Own main;
// says why and ends with 0 when KiCad or its demos are missing.
#include <clipper.hpp>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/ana_ap_geom.h"
#include "apertures/ap_module.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_chords.h"
#include "polyengine/poly_items.h"
#include "polygons/kicad/kicad_plane.h"
#include "polygons/poly_cut.h"
#include "support/design_fixture.h"
#include "support/kicad_copper.h"
#include "support/kicad_outline.h"

namespace {

constexpr int32_t kMil = 12700;

double seconds(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

double peakMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

SList* closedList(const std::vector<GeomPoint>& points)
{
    SList* l = Node_NewList();
    for (const GeomPoint& p : points)
        Vtx_Append(l, p.x, p.y, 0);
    Vtx_Append(l, points.front().x, points.front().y, 0);
    return l;
}

} // namespace

int main(int argc, char** argv)
{
    const char* layerName = argc > 1 ? argv[1] : "In1.Cu";
    std::string skip;
    const std::vector<KicadVertex> loop = Kicad_DemoOuterLoop("video/video", &skip);
    if (!skip.empty() || loop.size() < 4) {
        std::printf("poly_pour: %s\n", skip.empty() ? "the video board has no outline" : skip.c_str());
        return 0;
    }
    const std::vector<KicadPoly> copper = Kicad_ReadCopper(Kicad_DemoBoard("video/video"), layerName, &skip);
    if (copper.empty()) {
        std::printf("poly_pour: %s\n", skip.empty() ? "no copper on that layer" : skip.c_str());
        return 0;
    }
    Mem_Init();
    Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision);
    Ap_RegisterModule();
    PolyEng_RegisterApertureServices();
    // The pour makes its pieces through the apertures' area service, which the program enters at
    // start-up: without it every piece came back empty and the pour timed nothing a user runs.
    Ana_RegisterApertureGeometry();
    FixtureDesign f;
    Fixture_Build(&f);
    Workspace* w = f.w;
    Layer* layer = Layer_AppendNew(Layer_CurrentList(w));
    Layer_SetType(layer, 1);
    const DrawAttr attr{layer, -1, kFillFilled, 0};
    ClipperLib::Paths copperPaths;
    Item* owner = nullptr;
    size_t objects = 0;
    for (const KicadPoly& p : copper) {
        ClipperLib::Path path;
        for (const GeomPoint& q : p.points)
            path.push_back(ClipperLib::IntPoint(q.x, q.y));
        if ((Kicad_TwiceArea(p.points) < 0) != p.hole)
            std::reverse(path.begin(), path.end());
        copperPaths.push_back(path);
        if (!p.hole) {
            owner = Item_CreatePolygon(w, Dsn_Items(w), closedList(p.points), &attr, 0, kPolyPlain, nullptr, 1);
            objects += owner != nullptr;
        } else if (owner) {
            Item_AddPolygon(owner->poly.voids, closedList(p.points), &attr, 0, kPolyPlain);
        }
    }
    SList borders{};
    Item* border = PolyEng_AddPolygonFromVerticesNoUndo(&borders, KicadPlane_LoopVertices(loop), &attr, 1);
    const double before = peakMB();

    PolyCut_SetGap(w, 10 * kMil);
    SList* pieces = Node_NewList();
    const auto t0 = std::chrono::steady_clock::now();
    PolyCut_PourSimple(w, border, layer, nullptr, pieces);
    const double ours = seconds(t0);
    double area = 0;
    size_t count = 0;
    for (const Item* it = Item_First(pieces); it; it = it->next, ++count)
        area += PolyEng_NetArea(it) * 1e6;
    std::printf("%-30s %zu copper objects of %s, clearance 10 mil\n", "video board", objects, layerName);
    std::printf("%-30s %10.3f s  %8.1f MB peak (%.1f MB before)  %zu pieces, %.6g sq in\n", "Trazel pour",
                ours, peakMB(), before, count, area / (12700000.0 * 12700000.0));

    // The peer: the same area by Clipper.
    ClipperLib::Path outline;
    for (const Vertex* v = Vtx_First(Item_GetVertices(border)); v; v = Vtx_Next(v))
        outline.push_back(ClipperLib::IntPoint(v->x, v->y));
    const auto t1 = std::chrono::steady_clock::now();
    ClipperLib::Clipper unite;
    unite.AddPaths(copperPaths, ClipperLib::ptSubject, true);
    ClipperLib::Paths united;
    unite.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::ClipperOffset grow(2.0, 25.0);
    grow.AddPaths(united, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths grown;
    grow.Execute(grown, 10.0 * kMil);
    ClipperLib::Clipper cut;
    cut.AddPath(outline, ClipperLib::ptSubject, true);
    cut.AddPaths(grown, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    cut.Execute(ClipperLib::ctDifference, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    const double peer = seconds(t1);
    double peerArea = 0;
    for (const ClipperLib::Path& p : result)
        peerArea += ClipperLib::Area(p);
    std::printf("%-30s %10.3f s  %zu rings, %.6g sq in\n", "Clipper (union, offset, cut)", peer, result.size(),
                peerArea / (12700000.0 * 12700000.0));
    Item_FreeList(pieces);
    Item_FreeAll(&borders);
    Fixture_Destroy(&f);
    return 0;
}
