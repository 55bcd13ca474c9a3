// The GenCAD export and import, the IPC-D-356 export and import and the Voltrace export and import of a
// generated board: components of eight pins on a 0.4 inch grid, each pin joined by a net and a
// track to the same pin of its neighbour, a via on every fourth net. Two sizes show the growth.
// Beside them, KiCad's IPC-D-356 writer on its demo board "video" and on the board's footprints
// copied ten times (about 22,000 pads) (pcbnew's Python module), and our GenCAD import and
// IPC-D-356 export of KiCad's own GenCAD file of the video board (written by KiCad's board editor
// through tools/kicad-gencad.py, which needs Xvfb and xdotool). Own main: wall times, file sizes
// and peak memory are printed. Arguments: the larger board's side (100), and --no-peers for our
// rows alone.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/mem_alloc.h"
#include "core/pref_settings.h"
#include "core/msg_catalog.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/ipc356_read.h"
#include "translators/ipc356_write.h"
#include "translators/trx_services.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kMil = 12700;
constexpr int kPins = 8;
constexpr int32_t kPitch = 400 * kMil; // 200 by 200 components stay within the 100 inches IPC-D-356 can write
constexpr const char* kVideo = "/usr/share/kicad/demos/video/video.kicad_pcb";

double since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

long peakKb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int32_t addAperture(Workspace* w, int type, int32_t x, int32_t y)
{
    Aperture* ap = Ap_NewOfType(type);
    ap->SetSizeX(x);
    ap->SetSizeY(y);
    const int32_t index = Dcode_Add(Dcode_TableOf(w), ap);
    Ap_Delete(ap);
    return index;
}

struct Board {
    Workspace* w;
    int comps = 0;
    int nets = 0;
    int vias = 0;
};

// `side` by `side` components; pins of even columns joined to the next column's.
Board generate(int side)
{
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(w, 0);
    Layer* top = Layer_GetOrCreate(w->layers, 0);
    Layer_SetType(top, kLayerTypeTop);
    Layer* bottom = Layer_GetOrCreate(w->layers, 1);
    Layer_SetType(bottom, kLayerTypeBottom);
    const int32_t rect = addAperture(w, 3, 60 * kMil, 24 * kMil);
    const int32_t round = addAperture(w, 1, 10 * kMil, 10 * kMil);
    const int32_t viaPad = addAperture(w, 1, 30 * kMil, 30 * kMil);
    Padstack* via = Pstk_GetByIndex(Pstk_Table(w), 3);
    Pstk_SetPad(via, top, viaPad);
    Pstk_SetPad(via, bottom, viaPad);
    PartDef* part = Part_Add(Dsn_Of(w)->partLibs[0], "SO8");
    part->box = {-100 * kMil, 120 * kMil, 100 * kMil, -120 * kMil};
    Board b {w};
    std::vector<PlacedComp*> row(static_cast<size_t>(side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int32_t cx = (x + 1) * kPitch;
            const int32_t cy = (y + 1) * kPitch;
            PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, cx, cy, x % 4 * 90.0, 0, nullptr, nullptr);
            Comp_SetRefdes(c, ("U" + std::to_string(++b.comps)).c_str());
            Comp_SetDevname(c, "LM358");
            for (int p = 0; p < kPins; ++p)
                Pin_Create(w, c->pins, nullptr, (p % 4 - 2) * 50 * kMil + 25 * kMil, p < 4 ? -100 * kMil : 100 * kMil,
                           kPinSinglePad, rect, 0, std::to_string(p + 1).c_str());
            row[static_cast<size_t>(x)] = c;
            if (x % 2 == 0)
                continue;
            PlacedComp* a = row[static_cast<size_t>(x - 1)];
            Pin* pa = Comp_GetPins(a)->first;
            Pin* pb = Comp_GetPins(c)->first;
            for (int p = 0; p < kPins; ++p, pa = pa->next, pb = pb->next) {
                Net* net = Net_Create(w, Net_DesignList(w), ("N" + std::to_string(++b.nets)).c_str());
                List_Append(w, net->pins, a, pa);
                Pin_SetNet(pa, net);
                List_Append(w, net->pins, c, pb);
                Pin_SetNet(pb, net);
                SList* v = Node_NewList();
                const int32_t ty = cy + (p < 4 ? -150 : 150) * kMil + p % 4 * 10 * kMil;
                Vtx_Append(v, cx - kPitch, ty, 0);
                Vtx_Append(v, cx, ty, 0);
                DrawAttr attr {top, round, 0, -1};
                Item_CreateLine(w, net->objects, v, &attr, net, 1);
                if (b.nets % 4 == 0) {
                    Pstk_AddVia(w, net->vias, cx - kPitch / 2, ty, via, net);
                    ++b.vias;
                }
            }
        }
    }
    return b;
}

struct Timing {
    double seconds = -1;
    uintmax_t bytes = 0;
};

// Runs the step (1 done) and measures it; the size is the file's at `path`.
template <typename Step>
Timing timed(const std::string& path, Step step)
{
    const auto t = std::chrono::steady_clock::now();
    const int ok = step();
    Timing r {ok ? since(t) : -1, 0};
    std::error_code ec;
    r.bytes = fs::file_size(path, ec);
    return r;
}

Timing timeGencad(Workspace* w, const std::string& path)
{
    return timed(path, [&] { return Gencad_ExportFile(w, path.c_str()); });
}

// The GenCAD import of that export into a workspace of its own.
Timing timeGencadRead(const std::string& path)
{
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Timing t = timed(path, [&] { return Gencad_ImportFile(w, path.c_str()); });
    Ws_Destroy(w);
    return t;
}

// The Voltrace import of that export into a workspace of its own, with the stroke font the build
// puts next to the programs.
Timing timeVoltraceRead(const std::string& path)
{
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Timing t = timed(path, [&] { return Vtr_ImportFile(w, 0, 2, path.c_str()); });
    Ws_Destroy(w);
    return t;
}

Timing timeIpcWrite(Workspace* w, const std::string& path)
{
    return timed(path, [&] { return Ipc356_WriteNetlistFile(w, path.c_str(), 2, 0, 0, 0, ""); });
}

Timing timeIpcRead(Workspace* w, const std::string& path, const std::string& coordinates)
{
    return timed(path, [&] { return Ipc356_ReadNetlistFile(w, path.c_str(), 2, coordinates.c_str()); });
}

void row(const char* what, const Timing& t)
{
    if (t.seconds < 0) {
        std::printf("%-44s %10s\n", what, "failed");
        return;
    }
    const double mb = t.bytes / 1e6;
    std::printf("%-44s %10.3f %10.2f %10.1f\n", what, t.seconds, mb, t.seconds > 0 ? mb / t.seconds : 0.0);
}

// KiCad's IPC-D-356 writer on the video board with its footprints copied `copies` times: the
// pad count and the writer's own time (the load and the copying are not timed).
bool kicadWrite(int copies, const std::string& out, long* pads, double* seconds)
{
    const std::string script =
        "import pcbnew, time\n"
        "b = pcbnew.LoadBoard('" + std::string(kVideo) + "')\n"
        "fps = list(b.GetFootprints())\n"
        "for k in range(1, " + std::to_string(copies) + "):\n"
        "    for f in fps:\n"
        "        d = f.Duplicate()\n"
        "        d.Move(pcbnew.wxPoint(k % 5 * 200000000, k // 5 * 150000000))\n"
        "        b.Add(d)\n"
        "t = time.time()\n"
        "pcbnew.IPC356D_WRITER(b).Write('" + out + "')\n"
        "print(len(b.GetPads()), time.time() - t)\n";
    const std::string scriptPath = out + ".py";
    FILE* f = std::fopen(scriptPath.c_str(), "w");
    if (!f)
        return false;
    std::fputs(script.c_str(), f);
    std::fclose(f);
    const std::string command = "/usr/bin/python3 " + scriptPath + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return false;
    const int n = std::fscanf(p, "%ld %lf", pads, seconds);
    return pclose(p) == 0 && n == 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int big = argc > 1 ? std::atoi(argv[1]) : 100;
    Mem_Init();
    Ap_RegisterModule();
    Trx_RegisterApertureWriters();
    Dcode_RegisterUndoKinds();
    NcData_RegisterServices();
    NcData_AddModelServices();
    Trx_Services().refreshAfterImport = [](Workspace*) {};
    char self[PATH_MAX] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) > 0)
        Pref_InitStartup(self); // ROMANSIM.FNT is in the program folder
    const fs::path dir = fs::temp_directory_path() / ("trazel_cad_export_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::printf("%-44s %10s %10s %10s\n", "", "seconds", "MB", "MB/s");
    for (int side : {big / 2, big}) {
        Board b = generate(side);
        char title[128];
        std::snprintf(title, sizeof title, "%d components, %d pins, %d nets, %d vias", b.comps, b.comps * kPins, b.nets,
                      b.vias);
        std::printf("%s\n", title);
        const std::string gencad = (dir / "board.cad").string();
        const std::string ipc = (dir / "board.ipc").string();
        fs::remove(ipc);
        row("  GenCAD export", timeGencad(b.w, gencad));
        row("  GenCAD import (our export)", timeGencadRead(gencad));
        row("  IPC-D-356 export", timeIpcWrite(b.w, ipc));
        const std::string asc = (dir / "board.asc").string();
        row("  Voltrace 2.1 export", timed(asc, [&] { return Vtr_ExportFile(b.w, 2, asc.c_str()); }));
        row("  Voltrace 2.1 import (our export)", timeVoltraceRead(asc));
        row("  IPC-D-356 import (our export)", timeIpcRead(b.w, ipc, (dir / "board.coord").string()));
        std::printf("  peak memory %.1f MB\n", peakKb() / 1024.0);
        Ws_Destroy(b.w);
    }
    // Our rows alone: the peers' GenCAD file needs KiCad's board editor, which one run at a time holds.
    if (argc > 2 && std::strcmp(argv[2], "--no-peers") == 0) {
        fs::remove_all(dir);
        return 0;
    }
    if (!fs::is_regular_file(kVideo) || !fs::is_regular_file("/usr/bin/python3")) {
        std::printf("KiCad's demo board %s is not installed: no peer figures\n", kVideo);
        fs::remove_all(dir);
        return 0;
    }
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    for (int copies : {1, 10}) {
        const std::string out = (dir / ("video" + std::to_string(copies) + ".d356")).string();
        long pads = 0;
        double seconds = 0;
        if (!kicadWrite(copies, out, &pads, &seconds)) {
            std::printf("KiCad's IPC-D-356 writer could not be run\n");
            break;
        }
        std::error_code ec;
        char what[96];
        std::snprintf(what, sizeof what, "KiCad IPC-D-356 export, video x%d (%ld pads)", copies, pads);
        row(what, Timing {seconds, fs::file_size(out, ec)});
        std::snprintf(what, sizeof what, "  our IPC-D-356 import of that file");
        row(what, timeIpcRead(w, out, (dir / "video.coord").string()));
    }
    Ws_Destroy(w);

    const std::string gencadDir = (dir / "video_gencad").string();
    const std::string run = "/usr/bin/python3 '" TRAZEL_SOURCE_DIR "/tools/kicad-gencad.py' '" + std::string(kVideo) +
                            "' '" + gencadDir + "' > /dev/null 2>&1";
    if (std::system(run.c_str()) != 0) {
        std::printf("KiCad's GenCAD export could not be run (Xvfb or xdotool missing?)\n");
    } else {
        const std::string cad = gencadDir + "/board.cad";
        Workspace* v = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(v);
        row("our GenCAD import of KiCad's video.cad", timed(cad, [&] { return Gencad_ImportFile(v, cad.c_str()); }));
        row("  our IPC-D-356 export of it", timeIpcWrite(v, (dir / "video_ours.d356").string()));
        Ws_Destroy(v);
    }
    fs::remove_all(dir);
    return 0;
}
