// Remove Covered Data on a 20-layer board: the four copper layers of KiCad's demo board "video"
// (written through KiCad's own Python module, tools/kicad-job.py), read five times over into one
// design, its planes and pours included. Each engine runs in a child process of its own
// (bench_child.h: wall and CPU time, peak memory):
//   trazel    remove_covered_data_layer@'s work on every layer (tolerance 0.0001 inch): split,
//             search, delete, rejoin;
//   clipper   the least the same answer needs from Clipper: every layer's shapes (their outlines
//             made here, outside the timing) united once, then grown by the tolerance with round
//             joins, as each candidate's cover is.
// The import is done once before the children; the line "import" shows its time and memory.
// Own main; prints a table. Says why and ends with 0 when KiCad or its demos are missing.
#include <clipper.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "apertures/ap_fab.h"
#include "bench_child.h"
#include "bench_kicad_job.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polygons/covered_data.h"
#include "walk/ext_design.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCopies = 5;
constexpr int32_t kTolerance = 1270;

struct Board {
    Workspace* w = nullptr;
    std::vector<Layer*> layers;
};

Board readBoard(const fs::path& job)
{
    BenchJob j = BenchReadCopperJob(job, kCopies);
    return Board{j.w, j.copper};
}

long objectsOf(Layer* layer)
{
    long n = 0;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
        ++n;
    for (NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r))
        n += r->node && !r->node->deleted ? 1 : 0;
    return n;
}

std::string trazel(const Board& b)
{
    long objects = 0, removed = 0;
    for (Layer* layer : b.layers) {
        objects += objectsOf(layer);
        Box box{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
        if (!Ext_OfLayer(b.w, layer, &box, nullptr))
            continue;
        box = Box{box.xmin - 1, box.ymax + 1, box.xmax + 1, box.ymin - 1};
        removed += Cvd_RemoveCoveredOnLayer(b.w, layer, box, kTolerance, 0, 0, 0);
    }
    return std::to_string(b.layers.size()) + " layers, " + std::to_string(objects) + " objects, " +
           std::to_string(removed) + " removed";
}

// The shape's outlines (voids clockwise) as Clipper paths.
void addPaths(PEGeom g, ClipperLib::Paths* out)
{
    if (!g)
        return;
    SList items{};
    const DrawAttr attr{nullptr, -1, 1, 0};
    PolyEng_GeomToItemsFine(g, &attr, 0, &items);
    Poly_DeleteGeom(g);
    auto path = [&](const SList* v, bool hole) {
        ClipperLib::Path p;
        for (const Vertex* q = Vtx_First(v); q; q = Vtx_Next(q))
            p.push_back(ClipperLib::IntPoint(q->x, q->y));
        if (ClipperLib::Orientation(p) == hole)
            ClipperLib::ReversePath(p);
        out->push_back(p);
    };
    for (const Item* it = Item_First(&items); it; it = it->next) {
        path(it->poly.outline, false);
        for (const Item* v = Item_First(it->poly.voids); v; v = v->next)
            path(v->poly.outline, true);
    }
    Item_FreeAll(&items);
}

std::vector<ClipperLib::Paths> shapesOf(const Board& b)
{
    std::vector<ClipperLib::Paths> layers;
    for (Layer* layer : b.layers) {
        ClipperLib::Paths paths;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
            addPaths(ApFab_ItemShape(b.w, r->item), &paths);
        for (NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r))
            if (r->node && !r->node->deleted && r->node->aperture >= 0)
                addPaths(ApFab_FlashShape(b.w, r->node->aperture, r->node->x, r->node->y, 0), &paths);
        layers.push_back(std::move(paths));
    }
    return layers;
}

std::string clipper(const std::vector<ClipperLib::Paths>& layers)
{
    size_t rings = 0;
    for (const ClipperLib::Paths& shapes : layers) {
        ClipperLib::Clipper unite;
        unite.AddPaths(shapes, ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        unite.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        ClipperLib::ClipperOffset offset(2.0, 635.0);
        offset.AddPaths(united, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths grown;
        offset.Execute(grown, double(kTolerance));
        rings += grown.size();
    }
    return std::to_string(layers.size()) + " layers, " + std::to_string(rings) + " rings";
}

} // namespace

int main()
{
    int code = 0;
    const fs::path job = BenchPrepareKicadJob("covered_layers", "/usr/share/kicad/demos/video/video.kicad_pcb", &code);
    if (job.empty())
        return code;
    const auto t0 = std::chrono::steady_clock::now();
    const Board b = readBoard(job);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("%-22s %9.2f s wall %28.1f MB peak  %zu layers\n", "import", secs, double(ru.ru_maxrss) / 1024.0,
                b.layers.size());
    const BenchFigures ours = BenchRunChild("trazel", [&] { return trazel(b); });
    const std::vector<ClipperLib::Paths> shapes = shapesOf(b);
    const BenchFigures peer = BenchRunChild("clipper", [&] { return clipper(shapes); });
    if (ours.cpu > 0 && peer.cpu > 0)
        std::printf("trazel / clipper: %.2f x the CPU time, %.2f x the peak memory\n", ours.cpu / peer.cpu,
                    ours.peakMB / peer.peakMB);
    fs::remove_all(job.parent_path());
    return 0;
}
