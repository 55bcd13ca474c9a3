// A full DRC pass (track to track, track to pad, pad to pad on every copper layer) on KiCad's demo
// boards, each board's copper layers (those its X2 file function calls copper) written through
// KiCad's own Python module (tools/kicad-job.py) and read by "importgbrfile@": as a user runs the DRC
// command, nets extracted from each checked layer's copper by the DRC's own extraction
// ("drc_NetlistExtract@", timed apart), every pair of different nets measured. On video (6 mil) also
// on free objects, and on the board doubled (a copy beside it), which must take at most about 2.2
// times as long: the candidate search is not quadratic. KiCad's own DRC of each board with the same
// rule (tools/kicad-drc.py: every clearance the same; pcbnew.WriteDRCReport) is timed beside it.
// The pass is read from a rules file's text, as "drc_LoadPass@" reads one.
// Prints time and peak memory (KiCad's: the peak of its Python processes, board load and zone fill
// included). Arguments name the boards to run (video, pic_programmer, interf_u, StickHub, coldfire);
// none runs all. Own main; says why and ends with 0 when KiCad or its demos are missing.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/ana_module.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "drc/drc_check.h"
#include "drc/drc_ops.h"
#include "drc/drc_rules_file.h"
#include "gerber/gbr_import.h"
#include "model/design_data.h"
#include "model/drc_pass.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/net.h"
#include "model/net_node.h"
#include "polyengine/poly_items.h"
#include "support/design_fixture.h"
#include "walk/ext_design.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t kOpImportGerberFile = 10017;
constexpr int32_t kOpDrcNetlistExtract = 11191; // drc_NetlistExtract@
constexpr int32_t kMil = 12700;

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A copy of every item and flash of the layers, moved right by dx.
void doubleBoard(Workspace* w, const std::vector<Layer*>& layers, int32_t dx)
{
    std::vector<Item*> items;
    for (Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        for (Layer* l : layers)
            if (i->layer == l)
                items.push_back(i);
    for (Item* i : items)
        Item_CopyOffset(w, i, Dsn_Items(w), nullptr, -dx, 0, 1);
    std::vector<NetNode*> nodes;
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
        for (Layer* l : layers)
            if (n->layer == l)
                nodes.push_back(n);
    for (NetNode* n : nodes)
        Node_Create(w, Node_DesignList(w), n->x + dx, n->y, n->layer, n->aperture, nullptr, 1);
}

// The pass over the layers at the clearance; the time of the pass alone. Without nets every pair of free
// objects that the pair rules do not take as connected is measured; with nets (what a user runs,
// after the DRC's extraction of the pass's layers, timed into *extractSeconds) every pair of
// objects of different nets is.
double runPass(Workspace* w, const std::vector<Layer*>& layers, int32_t clearance, size_t* violations,
               bool withNets, double* extractSeconds = nullptr)
{
    DrcData_InitSettings(w);
    // The checks and values as a user keeps them: a rules file ("drc_LoadPass@" reads the same);
    // the layers the board's own (the fixture's copper stays out), as picked for the pass.
    char rules[512];
    std::snprintf(rules, sizeof rules,
                  "DRC_Rules_File_V2\nPass_Name bench\nData_Format Metric\nTrack_To_Track 1 %.6f\n"
                  "Track_To_Pad 1 %.6f\nPad_To_Pad 1 %.6f\n",
                  clearance / 500000.0, clearance / 500000.0, clearance / 500000.0);
    DrcPass p = DrcPass_New();
    if (DrcRules_ReadText(w, rules, &p) != kDrcRulesOk) {
        std::printf("drc: the bench's rules file does not read\n");
        std::exit(1);
    }
    p.layers.clear();
    for (Layer* l : layers)
        DrcPass_AddLayerRef(&p, DrcRef_Layer(l->number));
    const DrcPass* pass = DrcData_AppendPass(DrcData_Settings(w), p);
    Box box{};
    Ext_OfDesign(w, &box);
    DrcRun_SetWindow(w, box);
    if (!withNets)
        Net_ExplodeAll(w);
    if (extractSeconds) {
        const auto tx = std::chrono::steady_clock::now();
        Cmd_RunOp(w, kOpDrcNetlistExtract, 0, 0, 0, 0, 0, nullptr);
        *extractSeconds = seconds(tx);
    }
    // The least of five runs: the machine's other work shows less.
    double s = 1e30;
    for (int run = 0; run < 5; ++run) {
        DrcData_ClearViolations(w);
        const auto t = std::chrono::steady_clock::now();
        Drc_OpRunPass(w, pass->id);
        s = std::min(s, seconds(t));
    }
    *violations = DrcData_Settings(w)->violations.size();
    size_t objects = 0;
    auto count = [&](const SList* items, const SList* nodes) {
        for (const Item* i = Item_First(items); i; i = i->next)
            for (Layer* l : layers)
                objects += i->layer == l ? 1 : 0;
        for (const NetNode* n = Node_First(nodes); n; n = Node_Next(n))
            for (Layer* l : layers)
                objects += n->layer == l ? 1 : 0;
    };
    count(Dsn_Items(w), Node_DesignList(w));
    for (const Net* n = Net_DesignList(w)->head; n; n = Net_GetNext(n))
        count(Net_GetObjects(n), Net_GetNodes(n));
    std::printf("checked %zu objects\n", objects);
    DrcData_ClearViolations(w);
    return s;
}

struct Board {
    const char* name;
    const char* path; // under KiCad's demos
    double clearanceMil;
};

// The boards at the clearances the DRC fault tests check them at: StickHub and the coldfire kit at
// their own 0.15 mm (at 6 mil KiCad finds them full of violations).
const Board kBoards[] = {
    {"video", "video/video.kicad_pcb", 6.0},
    {"pic_programmer", "pic_programmer/pic_programmer.kicad_pcb", 6.0},
    {"interf_u", "interf_u/interf_u.kicad_pcb", 6.0},
    {"StickHub", "stickhub/StickHub.kicad_pcb", 0.15 / 0.0254},
    {"coldfire", "kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pcb", 0.15 / 0.0254},
};

// The Gerber files of a job that its X2 head calls copper, in their layer order (L1 first).
std::vector<fs::path> copperFiles(const fs::path& folder)
{
    std::vector<std::pair<int, fs::path>> found;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".gbr")
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string headText(4096, '\0');
        in.read(headText.data(), static_cast<std::streamsize>(headText.size()));
        headText.resize(static_cast<size_t>(in.gcount()));
        const size_t at = headText.find("FileFunction,Copper,L");
        if (at != std::string::npos)
            found.emplace_back(std::atoi(headText.c_str() + at + 21), e.path());
    }
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    for (auto& f : found)
        files.push_back(f.second);
    return files;
}

// KiCad's DRC with the same rule: the DRC itself as the script times it (-1 when it failed), its
// clearance and short violations, and the peak memory of its whole process (load and zone fill too).
double kicadDrc(const std::string& board, double clearanceMil, size_t* violations, double* peakMb)
{
    const fs::path out = fs::temp_directory_path() / ("trazel_drc_bench_kicad_" + std::to_string(getpid()));
    char rule[32];
    std::snprintf(rule, sizeof rule, "%.6f", clearanceMil);
    const std::string kicad = std::string("/usr/bin/python3 ") + TRAZEL_SOURCE_DIR + "/tools/kicad-drc.py " + board +
                              " " + out.string() + " --clearance-mil " + rule + " --timing 2>/dev/null";
    double s = -1;
    if (std::FILE* p = ::popen(kicad.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, p))
            std::sscanf(line, "drc-seconds %lf", &s);
        if (::pclose(p) != 0)
            s = -1;
    }
    struct rusage children {};
    getrusage(RUSAGE_CHILDREN, &children);
    *peakMb = children.ru_maxrss / 1024.0;
    *violations = 0;
    std::ifstream in(out / "kicad-clearance.txt");
    for (std::string l; std::getline(in, l);)
        ++*violations;
    fs::remove_all(out);
    return s;
}

// One board: its job written, its copper read into a fresh design, the DRC command timed, and
// KiCad's DRC beside it. False when the board could not be written.
bool runBoard(const Board& b)
{
    const std::string board = std::string("/usr/share/kicad/demos/") + b.path;
    if (!fs::is_regular_file(board)) {
        std::printf("drc: KiCad's demo board %s is not installed\n", board.c_str());
        return false;
    }
    const fs::path dir = fs::temp_directory_path() / ("trazel_drc_bench_" + std::to_string(getpid()));
    const std::string command = std::string("/usr/bin/python3 ") + TRAZEL_SOURCE_DIR + "/tools/kicad-job.py " + board +
                                " " + (dir / b.name).string() + " > /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::printf("drc: KiCad's pcbnew module could not write %s\n", b.name);
        fs::remove_all(dir);
        return false;
    }
    const std::vector<fs::path> files = copperFiles(dir / b.name);
    FixtureDesign f;
    Fixture_Build(&f);
    Workspace* w = f.w;
    // The fixture's nets go; its objects stay on its own layers, which the pass does not check.
    Net_ExplodeAll(w);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    std::vector<Layer*> layers;
    int32_t number = 70;
    for (const fs::path& file : files) {
        Layer* l = Layer_GetOrCreate(w->layers, number++);
        Layer_SetName(l, file.stem().string().c_str());
        Layer_SetType(l, 1);
        Cmd_RunOp(w, kOpImportGerberFile, l->number, 0, 0, 0, 0, file.string().c_str());
        layers.push_back(l);
    }
    fs::remove_all(dir);
    const int32_t clearance = static_cast<int32_t>(std::lround(b.clearanceMil * kMil));
    const bool video = std::string(b.name) == "video";
    Box box{};
    Ext_OfDesign(w, &box);
    size_t once = 0, twice = 0, netted = 0;
    // The user's path first: the DRC's extraction of the nets, then the pass.
    double extractSeconds = 0;
    const double tn = runPass(w, layers, clearance, &netted, true, &extractSeconds);
    size_t nets = 0;
    for (const Net* n = Net_DesignList(w)->head; n; n = Net_GetNext(n))
        ++nets;
    const long kbn = peakKb();
    double t1 = 0, t2 = 0;
    long kb1 = 0, kb2 = 0;
    if (video) {
        t1 = runPass(w, layers, clearance, &once, false);
        kb1 = peakKb();
        doubleBoard(w, layers, box.xmax - box.xmin + 1000 * kMil);
        t2 = runPass(w, layers, clearance, &twice, false);
        kb2 = peakKb();
    }
    Fixture_Destroy(&f);

    size_t kicadViolations = 0;
    double kicadMb = 0;
    const double kicadSeconds = kicadDrc(board, b.clearanceMil, &kicadViolations, &kicadMb);

    std::printf("full DRC pass at %.4f mm (track to track, track to pad, pad to pad), %zu copper layers\n",
                b.clearanceMil * 0.0254, layers.size());
    std::printf("%-28s %10s %12s %12s\n", "", "seconds", "violations", "peak MB");
    const std::string n = b.name;
    std::printf("%-28s %10.3f %12zu %12.1f   (%zu nets, extracted in %.2f s)\n", (n + ", nets extracted").c_str(), tn,
                netted, kbn / 1024.0, nets, extractSeconds);
    // What the DRC command takes as a user runs it from Gerber data: the nets come from the copper.
    std::printf("%-28s %10.3f %12zu %12.1f   (the extraction and the pass)\n", (n + ", DRC command").c_str(),
                extractSeconds + tn, netted, kbn / 1024.0);
    if (video) {
        std::printf("%-28s %10.3f %12zu %12.1f\n", "video, free objects", t1, once, kb1 / 1024.0);
        std::printf("%-28s %10.3f %12zu %12.1f\n", "video doubled", t2, twice, kb2 / 1024.0);
        std::printf("%-28s %10.2f   (at most about 2.2: not quadratic)\n", "ratio doubled / once",
                    t1 > 0 ? t2 / t1 : 0.0);
    }
    if (kicadSeconds >= 0)
        std::printf("%-28s %10.3f %12zu %12.1f   (clearance and short violations; its whole DRC, zones refilled)\n",
                    ("KiCad 6 DRC of " + n).c_str(), kicadSeconds, kicadViolations, kicadMb);
    else
        std::printf("KiCad's DRC of %s could not be run\n", b.name);
    std::printf("\n");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!fs::is_directory("/usr/share/kicad/demos") || !fs::is_regular_file("/usr/bin/python3")) {
        std::printf("drc: KiCad's demo boards are not installed\n");
        return 0;
    }
    if (Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision) != 0) {
        std::printf("drc: no message catalogue in %s\n", TRAZEL_BIN_DIR);
        return 1;
    }
    PolyEng_RegisterApertureServices();
    Ap_RegisterModule();
    Dcode_RegisterUndoKinds();
    Gbr_RegisterImportOps();
    // As the program registers them: the analysis module gives the apertures their areas (a macro
    // pad without one is measured by its box, and the pass reports what the user's never does)
    // besides the extraction.
    Ana_RegisterModule();
    DrcOps_Register();
    for (const Board& b : kBoards) {
        bool wanted = argc < 2;
        for (int a = 1; a < argc; ++a)
            wanted = wanted || std::string(argv[a]) == b.name;
        if (!wanted)
            continue;
        // Each board in a process of its own, so that the peaks of memory it prints are its own
        // and KiCad's of that board alone.
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            runBoard(b);
            std::fflush(stdout);
            ::_exit(0);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::printf("drc: the run of %s failed\n", b.name);
    }
    return 0;
}
