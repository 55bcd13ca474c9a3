// The DXF export of KiCad's demo board "video", all layers: KiCad's own DXF plots of its layers
// (tools/kicad-dxf.py) are imported into one design, one design layer each, and the design is
// written out as DXF. Beside it, KiCad's plot of the same layers (pcbnew's Python module; its
// time includes starting Python and loading the board). Own main: seconds and megabytes.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "apertures/ap_module.h"
#include "apertures/dcode_plain.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/workspace.h"
#include "translators/dxf/dxf_convert.h"
#include "translators/dxf/dxf_read.h"
#include "translators/dxf/dxf_write.h"
#include "translators/trx_services.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kVideo = "/usr/share/kicad/demos/video/video.kicad_pcb";

double since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string source = argc > 1 ? argv[1] : TRAZEL_SOURCE_DIR;
    if (!fs::is_regular_file(kVideo) || !fs::is_regular_file("/usr/bin/python3")) {
        std::printf("KiCad's demo board %s is not installed: nothing to export\n", kVideo);
        return 0;
    }
    Mem_Init();
    Ap_RegisterModule();
    Trx_RegisterApertureWriters();
    Dcode_RegisterUndoKinds();
    const fs::path dir = fs::temp_directory_path() / ("trazel_dxf_write_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const auto k0 = std::chrono::steady_clock::now();
    const std::string plot = "/usr/bin/python3 '" + source + "/tools/kicad-dxf.py' '" + kVideo + "' '" + dir.string() +
                             "' > /dev/null 2>&1";
    if (std::system(plot.c_str()) != 0) {
        std::printf("KiCad's pcbnew module could not plot the board\n");
        return 0;
    }
    const double kicadSeconds = since(k0);
    double kicadBytes = 0;
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(w, 0);
    int32_t number = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".dxf")
            continue;
        kicadBytes += static_cast<double>(fs::file_size(e.path()));
        DxfWarnings warnings;
        auto r = Dxf_ReadFile(nullptr, e.path().c_str(), 1, &warnings);
        if (!r)
            continue;
        r->workspace = w;
        r->importUnit = 2; // KiCad plots DXF in inches
        Dxf_ConvertOntoLayer(r.get(), Layer_GetOrCreate(w->layers, number++));
    }
    DxfWriter d;
    d.workspace = w;
    d.unit = 1;
    d.precision = 10000;
    for (int32_t i = 0; i < number; ++i)
        d.layers.push_back(i);
    const auto t0 = std::chrono::steady_clock::now();
    DxfOut_WriteFile(&d);
    const std::string out = (dir / "video-all.dxf").string();
    if (FILE* f = std::fopen(out.c_str(), "wb")) {
        std::fwrite(d.out.data(), 1, d.out.size(), f);
        std::fclose(f);
    }
    const double ours = since(t0);
    std::printf("%-48s %10s %10s\n", "video, all layers", "seconds", "MB");
    std::printf("%-48s %10.3f %10.2f\n", "DXF export (ours, one file, written)", ours, d.out.size() / 1e6);
    std::printf("%-48s %10.3f %10.2f\n", "KiCad DXF plots (one file per layer, with Python)", kicadSeconds, kicadBytes / 1e6);
    Ws_Destroy(w);
    fs::remove_all(dir);
    return 0;
}
