// The AOI station's frame images of a real board beside the batch picture of the same layers:
// KiCad's demo board "video", written through KiCad's own Python module (tools/kicad-job.py), its
// Gerber copper layers read into a design; the job is made for the station's camera (1024 x 1280
// pixels, frames overlapping by at least 80 mils) at the station's resolution (1,000 dpi), and
//   aoi images   every copper layer's folder written: every frame rendered, run-length coded and
//                written, frames without copper skipped, the DRILL/SKIP/INF/size files;
//   render       the batch picture (`-render`) of each copper layer over its scan area at the same
//                resolution, written as a PNG.
// Each runs in a child process of its own (bench_child.h: wall and CPU time, peak memory); the
// import is part of both. Own main; prints a table. Says why and ends with 0 without KiCad.
#include <cstdio>
#include <filesystem>
#include <string>

#include "aoi/aoi_machine.h"
#include "aoi/aoi_out.h"
#include "aoi/aoi_pref.h"
#include "aoi/aoi_setup.h"
#include "bench_child.h"
#include "bench_kicad_job.h"
#include "core/pref_settings.h"
#include "display/disp_render.h"

namespace {

constexpr const char* kBoard = "/usr/share/kicad/demos/video/video.kicad_pcb";
constexpr const char* kStation = "[Frame Parameters]\nOVERLAP_X_MINIMUM = 80\nOVERLAP_Y_MINIMUM = 80\n"
                                 "FRAME_WIDTH = 1024\nFRAME_HEIGHT = 1280\n[Station Parameters]\nFILE_CONVENTION = 2\n"
                                 "[Table Parameters]\nINSPECTION_HEIGHT_MAXIMUM = 18000\n"
                                 "INSPECTION_WIDTH_MAXIMUM = 24000\n[Resolutions-Magnifications]\nMAG_10 = 1000\n";

struct Prepared {
    BenchJob job;
    AoiCtx ctx;
};

bool prepare(const std::filesystem::path& folder, Prepared* p)
{
    p->job = BenchReadCopperJob(folder);
    snprintf(p->job.w->fileNames[p->job.w->editorMode], sizeof p->job.w->fileNames[0], "%s", "/tmp/video.cam");
    AoiMachine m;
    return !p->job.copper.empty() && AoiIni_LoadText(kStation, "camtek.ini", &m) && AoiCtx_Begin(&p->ctx, m) &&
           AoiJob_NewFromDesign(&p->ctx, p->job.w, "video.job");
}

std::string images(const std::filesystem::path& folder, const std::string& out)
{
    Prepared p;
    if (!prepare(folder, &p))
        return "no job";
    Pref_WriteString(kAoiPrefSection, "camtek_output_dir", out.c_str());
    int32_t number = 1, frames = 0;
    for (AoiNode<AoiLayerSetup>* n = p.ctx.job->layers.head; n; n = n->next, number++) {
        std::string relative;
        if (!AoiOut_WriteLayer(&p.ctx, p.job.w, n->data, "video", number, "2v50", &relative))
            return "layer " + std::to_string(number) + " not written";
        frames += n->data->shapes.head->data->frames.count;
    }
    return std::to_string(number - 1) + " layers, " + std::to_string(frames) + " frames of 1024 x 1280";
}

std::string pictures(const std::filesystem::path& folder, const std::string& out)
{
    Prepared p;
    if (!prepare(folder, &p))
        return "no job";
    int64_t pixels = 0;
    for (AoiNode<AoiLayerSetup>* n = p.ctx.job->layers.head; n; n = n->next) {
        RenderOptions o;
        o.fit = false;
        o.dpi = 1000;
        o.layers = {n->data->designLayer};
        o.window = n->data->shapes.head->data->box;
        const std::string png = out + "/layer" + std::to_string(n->data->designLayer) + ".png";
        if (!Disp_RenderToPng(p.job.w, o, png.c_str()))
            return "picture not made";
        pixels += (static_cast<int64_t>(o.window.xmax) - o.window.xmin) / 12700 * ((static_cast<int64_t>(o.window.ymax) - o.window.ymin) / 12700);
    }
    return std::to_string(pixels / 1000000) + " million pixels";
}

} // namespace

int main()
{
    int code = 0;
    const std::filesystem::path folder = BenchPrepareKicadJob("aoi_images", kBoard, &code);
    if (folder.empty())
        return code;
    const std::string out = (folder.parent_path() / "out").string();
    std::filesystem::create_directories(out);
    setenv(kPrefEnvironment, folder.parent_path().c_str(), 1);
    Pref_InitStartup((folder.parent_path() / "trazel32").c_str());
    BenchRunChild("aoi images", [&] { return images(folder, out); });
    BenchRunChild("render", [&] { return pictures(folder, out); });
    std::filesystem::remove_all(folder.parent_path());
    return 0;
}
