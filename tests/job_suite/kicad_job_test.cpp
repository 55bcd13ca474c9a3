// The whole job of a CAM engineer on KiCad demo boards, in batch runs of the headless workstation:
// the board's fabrication files, written at test time by KiCad's own Python module
// (tools/kicad-job.py, every file from the auxiliary origin), go into one design: every Gerber
// layer named and typed from its X2 file function first, the plated and the non-plated drill
// files, the plated one the thru-hole drill layer. The nets are extracted from the copper
// (netextract4@), the IPC-D-356 netlist is held against them and names them
// (import_netlist_ipc356@), and the design is saved. The saved design is opened again, every layer
// and drill file is written out and the design saved again, opened and saved once more. Each run
// ends with exit code 0; every written file is pictured by gerbv as its original is (99.9 % of the
// dark pixels agree, as in the other suites): after the extraction the copper lives in nets and
// goes out with its layer all the same. Every net of the netlist names a net of the design, and
// the second save and the third are the same file.
// Skipped without KiCad, its demos or gerbv.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/pref_settings.h"
#include "job_suite/kicad_job_files.h"
#include "support/gerber_suite_files.h"
#include "support/gerbv_compare.h"
#include "support/kicad_demos.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipCode = 77;

// A two-layer board measured from an auxiliary origin of its own, a board with plated slots and
// one of four copper layers.
const char* const kBoards[] = {
    "/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb",
    "/usr/share/kicad/demos/ecc83/ecc83-pp_v2.kicad_pcb",
    "/usr/share/kicad/demos/video/video.kicad_pcb",
};

using kicadjob::quoted;

// The nets of the IPC-D-356 netlist (pads without a net left out), as a design net holds a name:
// 15 characters at most.
std::set<std::string> netlistNets(const std::string& path)
{
    std::set<std::string> nets;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 20 || (line.compare(0, 3, "317") != 0 && line.compare(0, 3, "327") != 0))
            continue;
        std::string net = line.substr(3, 14);
        net.erase(net.find_last_not_of(' ') + 1);
        if (!net.empty() && net != "N/C")
            nets.insert(net.substr(0, 15));
    }
    return nets;
}

std::set<std::string> designNets(const std::string& design)
{
    std::set<std::string> nets;
    std::ifstream in(design);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("*NET ", 0) == 0)
            nets.insert(line.substr(5, line.find_last_not_of("\r ") - 4));
    return nets;
}

// The design file without its status header (it holds the time of the save).
std::string bodyOf(const std::string& design)
{
    const std::string text = kicad::readText(design);
    const size_t end = text.find("*END_STATUS");
    return end == std::string::npos ? text : text.substr(end);
}

class KicadJob : public testing::TestWithParam<const char*> {
protected:
    bool writeJob() { return kicadjob::writeJob(GetParam(), dir_, &job_); }
    std::string importMacro() const
    {
        return kicadjob::importMacro(job_) + "setsaveasfile@ " + quoted(dir_.file("job.cam")) + "\n";
    }
    std::string exportName(size_t k) const { return dir_.file("out_" + std::to_string(k) + (files_[k].drill ? ".drl" : ".gbr")); }
    std::string exportMacro(const std::map<int, int>& compositeOf) const
    {
        std::string text;
        for (size_t k = 0; k < files_.size(); ++k) {
            const auto c = compositeOf.find(static_cast<int>(k));
            const std::string composite = c == compositeOf.end() ? "-1" : std::to_string(c->second);
            text += (files_[k].drill ? "drill_out@ " + std::to_string(k) + ","
                                     : "exportPCBgbrfile@ " + std::to_string(k) + "," + composite + ",") +
                    quoted(exportName(k)) + "\n";
        }
        return text + "setsaveasfile@ " + quoted(dir_.file("again.cam")) + "\n";
    }
    int play(const std::vector<std::string>& args, const std::string& log)
    {
        return gerbv::runKeepingErrors(args, dir_, dir_.file(log));
    }

    TempDir dir_;
    kicadjob::Job job_;
    const std::vector<kicadjob::JobFile>& files_ = job_.files;
    const std::string& netlist_ = job_.netlist;
};

TEST_P(KicadJob, NetsExtractedNamedAndEveryLayerWrittenBackAsItCame)
{
    if (!writeJob())
        GTEST_SKIP() << "KiCad's demo board or its pcbnew module is not installed";
    ASSERT_GE(files_.size(), 4u);
    ASSERT_FALSE(netlist_.empty());
    const std::string bin = Test_BinPath("/trazel32");
    std::ofstream(dir_.file("import.mac")) << importMacro();
    ASSERT_EQ(play({bin, "-headless", "-M", dir_.file("import.mac")}, "import.txt"), 0)
        << kicad::readText(dir_.file("import.txt"));
    const std::set<std::string> wanted = netlistNets(netlist_), named = designNets(dir_.file("job.cam"));
    int found = 0;
    for (const std::string& net : wanted)
        found += named.count(net) ? 1 : 0;
    printf("[kicad-job] %s: %d of %zu netlist nets name a design net\n", fs::path(GetParam()).stem().c_str(), found,
           wanted.size());
    EXPECT_EQ(found, static_cast<int>(wanted.size()));
    EXPECT_GT(found, 10);

    std::ofstream(dir_.file("export.mac")) << exportMacro(GerberSuite_LayerComposites(dir_.file("job.cam")));
    ASSERT_EQ(play({bin, "-headless", dir_.file("job.cam"), "-M", dir_.file("export.mac")}, "export.txt"), 0)
        << kicad::readText(dir_.file("export.txt"));
    std::ofstream(dir_.file("resave.mac")) << "setsaveasfile@ " << quoted(dir_.file("third.cam")) << "\n";
    ASSERT_EQ(play({bin, "-headless", dir_.file("again.cam"), "-M", dir_.file("resave.mac")}, "resave.txt"), 0)
        << kicad::readText(dir_.file("resave.txt"));
    EXPECT_TRUE(bodyOf(dir_.file("again.cam")) == bodyOf(dir_.file("third.cam")))
        << "the design saved, opened and saved again changed";

    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(dir_.file("job.cam"), box));
    const gerbv::Window window = gerbv::windowOf(box);
    for (size_t k = 0; k < files_.size(); ++k) {
        ASSERT_TRUE(fs::is_regular_file(exportName(k))) << files_[k].path << " was not written";
        gerbv::Agreement a;
        ASSERT_TRUE(gerbv::compareGerbvPictures(files_[k].path, exportName(k), window, dir_, &a)) << files_[k].path;
        printf("[kicad-job] %s: %.3f %% of %lld dark pixels agree\n", fs::path(files_[k].path).filename().c_str(),
               a.share(), static_cast<long long>(a.dark));
        EXPECT_GE(a.share(), gerbv::kRequiredShare) << files_[k].path;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, KicadJob, testing::ValuesIn(kBoards),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return kicad::nameOf(fs::path(info.param).stem().string());
                         });

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (gerbv::program().empty()) {
        printf("[kicad-job] skipped: gerbv is not installed; tools/install-deps.sh installs it\n");
        return kSkipCode;
    }
    // Process-wide: the workstations this test starts keep their settings in a folder of its own.
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
