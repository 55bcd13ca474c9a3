// A 10 x 10 panel of one board: the automatic layout of its 100 images, the save of the design
// with its panel (megabytes written a second, the process's peak memory), the rendering of a
// hatch vent (three line families) into the free area around the images, the RS-274-X export
// of the board's layer from the panel, every image written out and repeated by the plotter (%SR),
// and the Fire 9XXX export from step files with the hatch vent chained before the layer's data;
// beside them the ODB++ export of the panel (the board once, placed by 100 STEP-REPEAT records),
// as a folder and as a .tgz.
// The board is the RS-274-X file named by TRAZEL_BENCH_BOARD (the video board's copper as KiCad
// writes it, tools/kicad-job.py), else a made board of 100 x 80 mm with 4,000 draws and 2,000
// flashes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_design.h"
#include "designfile/dsn_file.h"
#include "core/ws_settings.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_write_services.h"
#include "model/poly_params.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "odb/odb_export.h"
#include "odb/odb_job.h"
#include "panel/pnl_layout.h"
#include "panel/pnl_vents.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"

namespace {

constexpr int32_t kMm = 500000;

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

bool madeBoard(Workspace* w)
{
    const std::string path = "/tmp/panel_bench_apertures.gbr";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fputs("%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0600*%\n%ADD11C,0.0100*%\nM02*\n", f);
    std::fclose(f);
    if (Gbr_ImportFile(w, path.c_str(), 0, 0) != 0)
        return false;
    Layer* layer = w->drawAttr->layer;
    const DrawAttr line {layer, ApBase_DcodeNumberToIndex(11), kFillRoundEnds, -1};
    for (int32_t i = 0; i < 4000; ++i) {
        const int32_t x = (i % 80) * kMm + kMm / 2, y = (i / 80) * (kMm * 8 / 5) + kMm;
        SList* v = Node_NewList();
        Vtx_Append(v, x, y, 0);
        Vtx_Append(v, x + kMm / 2, y + kMm / 2, 0);
        Item_CreateLine(w, Dsn_Items(w), v, &line, nullptr, 1);
        if (i % 2 == 0)
            Node_Create(w, Dsn_Of(w)->freeNodes, x, y, layer, ApBase_DcodeNumberToIndex(10), nullptr, 1);
    }
    return true;
}

Workspace* buildPanel()
{
    benchSetUp();
    Gbr_RegisterApertureWriters();
    NcData_AddModelServices();
    PnlData_AddModelServices();
    NcData_RegisterServices();
    PnlData_RegisterServices();
    Dsn_RegisterServices();
    Workspace* w = benchNewDesign();
    Undo_SetEnabled(w, 0);
    const char* board = std::getenv("TRAZEL_BENCH_BOARD");
    if (board ? Gbr_ImportFile(w, board, 0, 0) != 0 : !madeBoard(w))
        return nullptr;
    PnlOps_Prepare(w);
    PanelSettings* s = Pnl_Of(w)->settings;
    s->border = 10 * kMm;
    s->width = 10 * (s->imageWidth + 5 * kMm) + 2 * s->border;
    s->height = 10 * (s->imageHeight + 5 * kMm) + 2 * s->border;
    s->computeCopies = 0;
    s->SetCopies(10, 10);
    return w;
}

Workspace* panel()
{
    static Workspace* w = buildPanel();
    return w;
}

void BM_Autocalc10x10(benchmark::State& state)
{
    Workspace* w = panel();
    if (!w) {
        state.SkipWithError("the board could not be made");
        return;
    }
    for (auto _ : state)
        if (!PnlOps_Autocalc(w) || Pnl_ImageCount(Pnl_Of(w)) != 100)
            state.SkipWithError("the layout did not make 100 images");
    state.counters["images"] = Pnl_ImageCount(Pnl_Of(w));
}
BENCHMARK(BM_Autocalc10x10)->Unit(benchmark::kMicrosecond);

void BM_SavePanel(benchmark::State& state)
{
    Workspace* w = panel();
    if (!w || !PnlOps_Autocalc(w)) {
        state.SkipWithError("the panel could not be made");
        return;
    }
    const double builtPeak = peakMegabytes();
    int64_t bytes = 0;
    for (auto _ : state) {
        DsnOut out;
        if (Dsn_Write(w, &out, "panel.cam") != 0)
            state.SkipWithError("the save failed");
        bytes += static_cast<int64_t>(out.text.size());
    }
    state.SetBytesProcessed(bytes);
    state.counters["peak_MB_panel"] = builtPeak;
    state.counters["peak_MB_save"] = peakMegabytes();
}
BENCHMARK(BM_SavePanel)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A hatch pattern on the board's layer: 0.5 mm lines 5 mm apart at 0, 45 and 90 degrees, 5 mm
// from the edge and the images.
VentPattern* hatchVent(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    if (panel->firstVent)
        return panel->firstVent;
    VentPattern* v = Pnl_AddVentPattern(panel);
    Vent_SetName(v, "hatch");
    Vent_SetKind(v, kVentHatch);
    Vent_SetRowDefaults(v);
    for (VentHatchLine& line : v->hatch)
        line.width = kMm / 2, line.step = 5 * kMm;
    v->panelOffset = v->imageOffset = 5 * kMm;
    Vent_AddLayer(v, w->drawAttr->layer);
    return v;
}

void BM_RenderHatchVent(benchmark::State& state)
{
    Workspace* w = panel();
    if (!w || !PnlOps_Autocalc(w)) {
        state.SkipWithError("the panel could not be made");
        return;
    }
    PanelContext* p = Pnl_Of(w);
    VentPattern* v = hatchVent(w);
    const Box o = p->settings->Outline();
    const Box area{o.xmin + v->panelOffset, o.ymax - v->panelOffset, o.xmax - v->panelOffset, o.ymin + v->panelOffset};
    int64_t polygons = 0, fills = 0;
    for (auto _ : state) {
        PolyFillParams block;
        PnlVent_FillParams(w, v, &block);
        SList* items = PnlOps_VentLayerItems(w, p, v, w->drawAttr->layer->number, area, block);
        if (!items) {
            state.SkipWithError("the vent left nothing");
            return;
        }
        polygons = items->count;
        fills = 0;
        for (const Item* it = Item_First(items); it; it = it->next)
            fills += it->poly.fills ? it->poly.fills->count : 0;
        Item_FreeList(items);
    }
    state.counters["polygons"] = static_cast<double>(polygons);
    state.counters["hatch_lines"] = static_cast<double>(fills);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_RenderHatchVent)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The board's layer exported from the panel: arg 0 every image written out, 1 repeated (%SR).
void BM_ExportPanelGerber(benchmark::State& state)
{
    Workspace* w = panel();
    if (!w || !PnlOps_Autocalc(w)) {
        state.SkipWithError("the panel could not be made");
        return;
    }
    w->settings->plotStepRepeatInEffect = static_cast<int32_t>(state.range(0));
    const std::string path = "/tmp/panel_bench_export.gbr";
    int64_t bytes = 0;
    for (auto _ : state) {
        if (Gbr_ExportLayerOp(w, w->drawAttr->layer->number, -1, path.c_str(), 1) != 0)
            state.SkipWithError("the export failed");
        struct stat st {};
        if (stat(path.c_str(), &st) == 0)
            bytes += st.st_size;
    }
    w->settings->plotStepRepeatInEffect = 0;
    std::remove(path.c_str());
    state.SetBytesProcessed(bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / static_cast<double>(state.iterations()) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ExportPanelGerber)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The board's layer exported as Fire 9XXX from the panel: the step file of the board placed at the
// 100 images, the hatch vent (built on the layer first) in its chain of vent files.
void BM_ExportPanelFireVents(benchmark::State& state)
{
    Workspace* w = panel();
    if (!w || !PnlOps_Autocalc(w)) {
        state.SkipWithError("the panel could not be made");
        return;
    }
    hatchVent(w);
    if (PnlOps_BuildVentAreas(w, Pnl_Of(w)) <= 0) {
        state.SkipWithError("the vent left nothing");
        return;
    }
    const int32_t type = w->settings->machineType[kMachinePhotoplotter];
    Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
    w->settings->plotStepRepeatInEffect = 1;
    const std::string path = "/tmp/panel_bench_fire.gbr";
    const char* const files[] = {"/tmp/panel_bench_fire.gbr", "/tmp/panel_bench_fire.s01", "/tmp/panel_bench_fire_S.v01",
                                 "/tmp/panel_bench_fire_P.v02", "/tmp/panel_bench_fire.err"};
    int64_t bytes = 0;
    for (auto _ : state) {
        if (Gbr_ExportLayerOp(w, w->drawAttr->layer->number, -1, path.c_str(), 1) != 0)
            state.SkipWithError("the export failed");
        for (const char* f : files) {
            struct stat st {};
            if (stat(f, &st) == 0)
                bytes += st.st_size;
        }
    }
    w->settings->plotStepRepeatInEffect = 0;
    Fmt_SetType(w, kMachinePhotoplotter, type);
    struct stat chained {};
    state.counters["vent_files"] = stat(files[2], &chained) == 0 ? 2 : 0;
    for (const char* f : files)
        std::remove(f);
    state.SetBytesProcessed(bytes);
    state.counters["files_MB"] = static_cast<double>(bytes) / static_cast<double>(state.iterations()) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ExportPanelFireVents)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The ODB++ export of the panel: arg 0 a job folder, 1 a .tgz; the job's size on disk.
void BM_ExportPanelOdb(benchmark::State& state)
{
    namespace fs = std::filesystem;
    Workspace* w = panel();
    if (!w || !PnlOps_Autocalc(w)) {
        state.SkipWithError("the panel could not be made");
        return;
    }
    const bool packed = state.range(0) != 0;
    const fs::path dir = fs::temp_directory_path() / ("panel_bench_odb_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / (packed ? "panel.tgz" : "panel")).string();
    OdbJobOptions options;
    options.programDir = TRAZEL_SOURCE_DIR "/resources/odb";
    options.tempRoot = dir.string();
    options.ask = [](const std::string&, const std::string&) { return false; };
    const int32_t mode = w->editorMode;
    w->editorMode = kEditorPanel;
    int64_t bytes = 0;
    OdbExportReport report;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(path);
        state.ResumeTiming();
        OdbJob job(options);
        if (!job.Init(path, true) || !Odb_ExportDesign(w, job, path, &report))
            state.SkipWithError("the export failed");
        state.PauseTiming();
        std::error_code ec;
        if (packed)
            bytes += static_cast<int64_t>(fs::file_size(path, ec));
        else
            for (const auto& e : fs::recursive_directory_iterator(path, ec))
                bytes += e.is_regular_file() ? static_cast<int64_t>(e.file_size()) : 0;
        state.ResumeTiming();
    }
    w->editorMode = mode;
    fs::remove_all(dir);
    state.SetBytesProcessed(bytes);
    state.counters["job_MB"] = static_cast<double>(bytes) / static_cast<double>(state.iterations()) / 1e6;
    state.counters["features"] = report.features;
    state.counters["steps"] = report.steps;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ExportPanelOdb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
