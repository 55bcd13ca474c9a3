// KiCad's flat_hierarchy demo written as ODB++ by KiCad itself, imported: every feature layer is
// pictured as gerbv pictures KiCad's own Gerber of that layer (written here with pcbnew), and
// the components stand where pcbnew has them, turned and sided as there.
// Skipped without the job, KiCad, its demos or gerbv.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "apertures/ap_module.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "model/comp.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "odb/odb_import.h"
#include "odb/odb_job.h"
#include "support/gerbv_compare.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipCode = 77;
const char* const kBoard = "/usr/share/kicad/demos/flat_hierarchy/flat_hierarchy.kicad_pcb";

std::string sharedJob()
{
    for (const char* base : {"/../shared/data/odb/", "/../../shared/data/odb/"}) {
        std::string path = Test_SourcePath(base) + "flat_hierarchy-odb.tgz";
        if (fs::is_regular_file(path))
            return path;
    }
    return "";
}

bool havePcbnew()
{
    return fs::is_regular_file(kBoard) && fs::is_regular_file("/usr/bin/python3");
}

struct KicadComponent {
    double x = 0, y = 0, rotation = 0; // mm, y upwards; degrees counter-clockwise
    bool bottom = false;
};

std::map<std::string, KicadComponent> pcbnewComponents(const TempDir& dir)
{
    std::map<std::string, KicadComponent> out;
    if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-components.py"), kBoard}, dir) != 0)
        return out;
    std::istringstream in(Test_ReadFile(dir.file("stdout.txt")));
    std::string ref, side;
    KicadComponent c;
    while (in >> ref >> c.x >> c.y >> c.rotation >> side) {
        c.bottom = side == "bottom";
        out[ref] = c;
    }
    return out;
}

OdbJobOptions jobOptions(const TempDir& dir)
{
    OdbJobOptions options;
    options.programDir = Test_SourcePath("/resources/odb");
    options.tempRoot = dir.path();
    options.ask = [](const std::string&, const std::string&) { return true; };
    return options;
}

// The job read and converted into a fresh design; null (the design freed) when either fails.
Workspace* importJob(const std::string& job, const TempDir& dir, OdbImportReport* report)
{
    OdbJob odb(jobOptions(dir));
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    if (odb.Init(job, false) && odb.Read() && Odb_ConvertJob(w, odb, "", false, report))
        return w;
    Ws_Destroy(w);
    return nullptr;
}

double turn(double degrees)
{
    double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360 : r;
}

TEST(OdbKicadImport, ComponentsStandWherePcbnewHasThem)
{
    const std::string job = sharedJob();
    if (job.empty() || !havePcbnew())
        GTEST_SKIP() << "the shared job or KiCad is not installed";
    TempDir dir;
    const auto expected = pcbnewComponents(dir);
    ASSERT_FALSE(expected.empty());
    OdbImportReport report;
    Workspace* w = importJob(job, dir, &report);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(report.components, static_cast<int>(expected.size()));
    printf("[odb-kicad-import] %d nets received copper\n", report.nets);
    // Every named net of the job that has copper is a net of its own: none merged by a cut name.
    int nets = 0;
    for (Net* n = Net_DesignList(w)->head; n; n = n->next)
        nets += !Net_IsEmpty(n);
    EXPECT_EQ(nets, report.nets);
    EXPECT_GE(report.nets, 100);
    // The job was written by a later KiCad from a later revision of the demo than the installed
    // one: a few footprints were redrawn there (other anchor, other rotation). Those are listed;
    // every component must be there on its side, and nearly all stand exactly where pcbnew has them.
    int seen = 0, same = 0;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next, ++seen) {
        const std::string ref = Comp_GetRefdes(w, c);
        auto it = expected.find(ref);
        ASSERT_NE(it, expected.end()) << ref;
        EXPECT_EQ(!Comp_IsUnmirroredCode(c->mirror), it->second.bottom) << ref;
        const bool at = std::fabs(c->x / 500'000.0 - it->second.x) < 0.0005 && std::fabs(c->y / 500'000.0 - it->second.y) < 0.0005;
        const bool turned = std::fabs(turn(c->rotation) - turn(it->second.rotation)) < 1e-6;
        if (at && turned)
            ++same;
        else
            printf("[odb-kicad-import] %s: (%.4f, %.4f) %.1f here, (%.4f, %.4f) %.1f in pcbnew\n", ref.c_str(),
                   c->x / 500'000.0, c->y / 500'000.0, turn(c->rotation), it->second.x, it->second.y,
                   turn(it->second.rotation));
    }
    EXPECT_EQ(seen, static_cast<int>(expected.size()));
    printf("[odb-kicad-import] %d of %d components as pcbnew has them\n", same, seen);
    EXPECT_GE(same * 10, seen * 9);
    Ws_Destroy(w);
}

// The pads of each named net as pcbnew has them: "ref pad" entries.
std::map<std::string, std::set<std::string>> pcbnewNets(const TempDir& dir)
{
    std::map<std::string, std::set<std::string>> out;
    if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-components.py"), kBoard, "--pads"}, dir) != 0)
        return out;
    std::istringstream in(Test_ReadFile(dir.file("stdout.txt")));
    for (std::string ref, pad, net; in >> ref >> pad >> net;) {
        if (net != "-" && pad != "-")
            out[net].insert(ref + " " + pad);
    }
    return out;
}

// The pins of every component joined the nets of the job's EDA data: each net of pcbnew that
// joins pins is one design net with the same pins.
TEST(OdbKicadImport, PinsJoinTheNetsPcbnewHas)
{
    const std::string job = sharedJob();
    if (job.empty() || !havePcbnew())
        GTEST_SKIP() << "the shared job or KiCad is not installed";
    TempDir dir;
    const auto expected = pcbnewNets(dir);
    ASSERT_FALSE(expected.empty());
    OdbImportReport report;
    Workspace* w = importJob(job, dir, &report);
    ASSERT_NE(w, nullptr);
    EXPECT_GE(report.packages, 20);
    std::map<std::string, const Net*> netOf; // "ref pad": the pin's net
    int pins = 0, netted = 0, padded = 0;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        for (Pin* p = Comp_GetPins(c)->first; p; p = p->next, ++pins) {
            netOf[std::string(Comp_GetRefdes(w, c)) + " " + p->name] = p->net;
            netted += p->net != nullptr;
            padded += p->net && (p->kind == kPinSinglePad ? p->aperture >= 0 : p->padstack != nullptr);
        }
    }
    EXPECT_GE(pins, 150);
    // A pin of a net has the pad its toeprint's flashes gave it.
    printf("[odb-kicad-import] %d of %d pins on nets have their pads\n", padded, netted);
    EXPECT_GE(padded * 10, netted * 9);
    int joined = 0, same = 0;
    for (const auto& [name, pads] : expected) {
        if (pads.size() < 2)
            continue;
        ++joined;
        std::set<const Net*> nets;
        for (const std::string& pad : pads)
            nets.insert(netOf.count(pad) ? netOf[pad] : nullptr);
        const Net* net = *nets.begin();
        const bool whole = nets.size() == 1 && net && List_Count(Net_GetPinList(net)) == static_cast<int>(pads.size());
        same += whole;
        if (!whole)
            printf("[odb-kicad-import] net %s: its %zu pads on %zu design nets\n", name.c_str(), pads.size(), nets.size());
    }
    printf("[odb-kicad-import] %d of %d nets of pcbnew join the same pins here\n", same, joined);
    // The job's later revision of the demo redrew a few footprints: nearly every net agrees.
    EXPECT_GE(same * 10, joined * 9);
    EXPECT_GE(joined, 30);
    Ws_Destroy(w);
}

// The design layer numbers of a saved design by name.
std::map<std::string, int> layerNumbers(const std::string& design)
{
    std::map<std::string, int> out;
    std::istringstream in(Test_ReadFile(design));
    bool inLayers = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("*LAYERS", 0) == 0) {
            inLayers = true;
            continue;
        }
        if (line.rfind("*END", 0) == 0)
            inLayers = false;
        std::istringstream fields(line);
        int number = -1;
        std::string name;
        if (inLayers && fields >> number >> name)
            out[name] = number;
    }
    return out;
}

TEST(OdbKicadImport, FeatureLayersPictureAsKicadsGerbers)
{
    const std::string job = sharedJob();
    if (job.empty() || !havePcbnew())
        GTEST_SKIP() << "the shared job or KiCad is not installed";
    TempDir dir;
    ASSERT_EQ(gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), kBoard, dir.file("gerber")}, dir), 0);
    // The components' outline boxes (their pins' extents) are a view overlay, not layer data: off.
    std::ofstream(dir.file("import.mac")) << "import_odb@ \"" << job << "\"\nimport_odb_convert2cam@\nview_setpartoutline@ 0\nsetsaveasfile@ \""
                                          << dir.file("job.cam") << "\"\n";
    ASSERT_EQ(gerbv::runKeepingErrors({Test_BinPath("/trazel32"), "-headless", "-M", dir.file("import.mac")}, dir,
                                      dir.file("import.txt")),
              0)
        << Test_ReadFile(dir.file("import.txt"));
    const auto numbers = layerNumbers(dir.file("job.cam"));
    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(dir.file("job.cam"), box));
    const gerbv::Window window = gerbv::windowOf(box);
    // The job comes from KiCad 9 and a later revision of the demo than the installed KiCad 6 board
    // (three footprints redrawn, the newer stroke font): the pictures agree as far as the boards do.
    struct Row {
        const char* odb;
        const char* kicad;
        double share;
    } const layers[] = {
        {"top_copper", "top_copper", 99.0}, {"bottom_copper", "bottom_copper", 99.0}, {"f.mask", "F_Mask", 99.0},
        {"b.mask", "B_Mask", 99.0},          {"f.silkscreen", "F_Silkscreen", 90.0},    {"f.fab", "F_Fab", 90.0},
        {"f.courtyard", "F_Courtyard", 93.0}, {"edge.cuts", "Edge_Cuts", gerbv::kRequiredShare},
    };
    for (const auto& [odb, kicad, share] : layers) {
        const std::string gerber = dir.file("gerber/flat_hierarchy-" + std::string(kicad) + ".gbr");
        auto number = numbers.find(odb);
        ASSERT_NE(number, numbers.end()) << odb;
        if (!fs::is_regular_file(gerber))
            continue;
        gerbv::Picture ours, theirs;
        std::string why;
        EXPECT_TRUE(gerbv::renderLayerBoth(dir.file("job.cam"), number->second, gerber, window, dir, &ours, &theirs, &why))
            << odb << ": " << why;
        const gerbv::Agreement a = gerbv::compare(ours, theirs);
        printf("[odb-kicad-import] %s: %.3f %% of %lld dark pixels agree\n", odb, a.share(),
               static_cast<long long>(a.dark));
        EXPECT_GE(a.share(), share) << odb;
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (gerbv::program().empty()) {
        printf("[odb-kicad-import] skipped: gerbv is not installed\n");
        return kSkipCode;
    }
    NcData_RegisterServices();
    NcData_AddModelServices();
    Ap_RegisterModule(); // the D-code table, as the workstation has it
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    if (!Msg_IsOpen())
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
    return RUN_ALL_TESTS();
}
