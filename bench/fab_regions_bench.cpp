// The copper regions of a real board, side by side: KiCad's demo board "video" (four copper
// layers), written through KiCad's own Python module (tools/kicad-job.py) as Gerber copper layers
// and an Excellon file of its plated holes, is read into a design. Each engine runs in a child
// process of its own (bench_child.h: wall and CPU time, peak memory):
//   polygon engine   the regions as the replaced stand-in found them: every copper shape of a
//                    layer as one polygon-engine geometry, connected where their areas meet;
//   analysis db      every copper shape copied into the analysis database, merged, grown by a
//                    unit and split into its islands (what the extraction now asks);
//   extraction       the whole netlist extraction on the analysis database (thru-hole drill
//                    layer included);
//   plane            the first inner layer taken as a negative plane, its plane areas by the
//                    replaced stand-in (the design's extents less every shape, on the polygon
//                    engine) and by the analysis database (with the thru-hole drill layer).
// The import is part of every child's figures (the same in each); the line "import" shows it alone.
// Own main; prints a table. Says why and ends with 0 when KiCad or its demos are missing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "analysis/fab_regions.h"
#include "analysis/internal/fab_shapes.h"
#include "analysis/net_extract.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "bench_child.h"
#include "bench_kicad_job.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "gerber/gbr_import.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/machine_format.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/workspace.h"
#include "nc/files/nc_import_ops.h"
#include "ncdata/nc_data.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "polyengine/poly_items.h"
#include "walk/ext_design.h"

namespace {

namespace fs = std::filesystem;

struct Board {
    Workspace* w = nullptr;
    std::vector<Layer*> copper;
};

Board readBoard(const fs::path& job)
{
    BenchJob j = BenchReadCopperJob(job);
    Board b{j.w, j.copper};
    for (const std::string& file : j.files)
        if (file.size() > 8 && file.compare(file.size() - 8, 8, "-PTH.drl") == 0 &&
            NcDrillImport_IntoLayer(b.w, j.nextLayer, 0, 1, file.c_str()) == 0)
            LSet_DesignList(b.w)->thruDrill = Layer_Find(b.w->layers, j.nextLayer);
    return b;
}

std::string polygonEngine(const Board& b)
{
    long shapes = 0, regions = 0;
    for (Layer* layer : b.copper) {
        std::vector<PEGeom> pieces;
        Fab_CollectShapes(b.w, layer, [&](PEGeom g, const void*, bool clear) {
            if (clear)
                KyvexPE_DeleteGeom(g);
            else
                pieces.push_back(g);
        });
        const std::vector<int32_t> roots = Fab_ConnectPieces(pieces, {});
        for (size_t i = 0; i < roots.size(); ++i)
            regions += roots[i] == int32_t(i) ? 1 : 0;
        shapes += long(pieces.size());
        for (PEGeom g : pieces)
            KyvexPE_DeleteGeom(g);
    }
    return std::to_string(shapes) + " shapes, " + std::to_string(regions) + " regions";
}

std::string analysisDb(const Board& b)
{
    long shapes = 0, regions = 0;
    FabDb* db = Fab_OpenRegionDb(b.w);
    if (!db)
        return "no database";
    for (Layer* layer : b.copper) {
        int32_t count = 0;
        const int32_t id = Fab_BuildLayerRegions(db, layer, nullptr, &count);
        FabRegionMap* map = Fab_OpenRegionMap(db, id);
        shapes += count;
        regions += Fab_RegionCount(map);
        Fab_CloseRegionMap(map);
    }
    Fab_CloseRegionDb(db);
    return std::to_string(shapes) + " shapes, " + std::to_string(regions) + " regions";
}

// The board's first inner layer taken as a negative plane: its plane areas as the replaced
// stand-in made them (the design's extents less every shape on the layer, one polygon-engine
// subtraction) and as the analysis database makes them.
Layer* asPlane(const Board& b)
{
    for (Layer* layer : b.copper)
        if (Layer_GetType(layer) == 1) {
            Layer_SetType(layer, kLayerTypePlane);
            Layer_SetNegative(layer, 1);
            return layer;
        }
    return nullptr;
}

std::string planePolygonEngine(const Board& b)
{
    Layer* plane = asPlane(b);
    Box box{};
    if (!plane || !Ext_OfDesign(b.w, &box))
        return "no plane";
    PEGeom drawn = KyvexPE_NewPEList();
    Fab_CollectShapes(b.w, plane, [&](PEGeom g, const void*, bool) { KyvexPE_AddGeom(drawn, g); });
    PEGeom plate = KyvexPE_NewPEList();
    KyvexPE_AddRect(plate, box.xmin, box.ymin, box.xmax, box.ymax, 0, 0, 1, 1);
    PEGeom areas = KyvexPE_Subtract(plate, drawn);
    const long n = areas ? long(KyvexPE_GetListSize(areas)) : 0;
    KyvexPE_DeleteGeom(areas);
    KyvexPE_DeleteGeom(plate);
    KyvexPE_DeleteGeom(drawn);
    return std::to_string(n) + " areas";
}

std::string planeAnalysisDb(const Board& b)
{
    Layer* plane = asPlane(b);
    FabDb* db = plane ? Fab_OpenRegionDb(b.w) : nullptr;
    if (!db)
        return "no plane";
    SList* areas = Fab_PlaneAreas(db, plane, LSet_DesignList(b.w)->thruDrill, nullptr, nullptr);
    const long n = areas ? long(areas->count) : 0;
    Item_FreeList(areas);
    Fab_CloseRegionDb(db);
    return std::to_string(n) + " areas";
}

std::string extraction(const Board& b)
{
    if (NetEx_Extract(b.w, 0, 0, 1, kExtractExplode, 0) != kExtractDone)
        return "the extraction failed";
    long nets = 0;
    for (const Net* n = Net_DesignList(b.w)->head; n; n = n->next)
        ++nets;
    return std::to_string(nets) + " nets";
}

} // namespace

int main()
{
    int exitCode = 0;
    const fs::path job = BenchPrepareKicadJob("fab_regions", "/usr/share/kicad/demos/video/video.kicad_pcb", &exitCode);
    if (job.empty())
        return exitCode;
    std::printf("KiCad's demo board video, its copper layers and plated holes read from Gerber and Excellon\n\n");
    const BenchFigures import = BenchRunChild("import", [&] {
        Board b = readBoard(job);
        return std::to_string(b.copper.size()) + " copper layers";
    });
    const BenchFigures stand = BenchRunChild("polygon engine", [&] { return polygonEngine(readBoard(job)); });
    const BenchFigures db = BenchRunChild("analysis db", [&] { return analysisDb(readBoard(job)); });
    BenchRunChild("extraction", [&] { return extraction(readBoard(job)); });
    const BenchFigures standPlane = BenchRunChild("plane: polygon engine", [&] { return planePolygonEngine(readBoard(job)); });
    const BenchFigures dbPlane = BenchRunChild("plane: analysis db", [&] { return planeAnalysisDb(readBoard(job)); });
    fs::remove_all(job.parent_path());
    const double standCpu = stand.cpu - import.cpu, dbCpu = db.cpu - import.cpu;
    const double standMB = stand.peakMB - import.peakMB, dbMB = db.peakMB - import.peakMB;
    if (standCpu > 0 && dbCpu > 0)
        std::printf("\nregions beyond the import: polygon engine %.2f s cpu, %+.1f MB; analysis db %.2f s cpu, %+.1f MB "
                    "(%.2fx the time)\n",
                    standCpu, standMB, dbCpu, dbMB, dbCpu / standCpu);
    const double standPlaneCpu = standPlane.cpu - import.cpu, dbPlaneCpu = dbPlane.cpu - import.cpu;
    if (standPlaneCpu > 0 && dbPlaneCpu > 0)
        std::printf("plane areas beyond the import: polygon engine %.2f s cpu, %+.1f MB; analysis db %.2f s cpu, "
                    "%+.1f MB (%.2fx the time)\n",
                    standPlaneCpu, standPlane.peakMB - import.peakMB, dbPlaneCpu, dbPlane.peakMB - import.peakMB,
                    dbPlaneCpu / standPlaneCpu);
    return 0;
}
