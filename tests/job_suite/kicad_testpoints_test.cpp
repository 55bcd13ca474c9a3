// Test points of KiCad's demo boards against KiCad's own word on what can be probed. The board's
// job (tools/kicad-job.py) is read into one design by a batch run of the headless workstation
// (layers typed, drills, nets extracted and named by the IPC-D-356 netlist); the run then creates
// the test points with the rules that match what KiCad's IPC-D-356 writer says of a pad: every pad
// of a net (not only its end points), nets of one pad included, both sides allowed at any size and
// D-code, and a side only where the solder mask opens over the pad. KiCad gives each record its
// access (A00 both sides, A01 top, A0n the bottom) and the sides its solder mask covers (S0 none,
// S1 the top, S2 the bottom, S3 both); a net is testable for KiCad when one of its records is open
// on a side it reaches. Every net KiCad marks testable must get a test point here.
//
// What differs: KiCad judges a pad by the mask layers its footprint gives it, this design by the
// mask flashes over the pad; the extraction and the netlist give the nets, so a net the netlist
// cannot name is not compared. No drilled pad gets two test points. Skipped without KiCad or its
// demos.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/pref_settings.h"
#include "job_suite/kicad_job_files.h"
#include "support/kicad_demos.h"
#include "translators/ipc356_points.h"

namespace {

namespace fs = std::filesystem;

const char* const kBoards[] = {
    "/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb",
    "/usr/share/kicad/demos/ecc83/ecc83-pp_v2.kicad_pcb",
    "/usr/share/kicad/demos/video/video.kicad_pcb",
};

// The nets of the IPC-D-356 netlist with a record open on a side it reaches.
std::set<std::string> testableNets(const std::string& path)
{
    std::set<std::string> nets;
    std::ifstream in(path);
    const std::regex access("A(\\d\\d)X"), mask("S(\\d)\\s*$");
    for (std::string line; std::getline(in, line);) {
        std::smatch a, s;
        if (line.size() < 20 || (line.compare(0, 3, "317") != 0 && line.compare(0, 3, "327") != 0) ||
            !std::regex_search(line, a, access) || !std::regex_search(line, s, mask))
            continue;
        std::string net = line.substr(3, 14);
        net.erase(net.find_last_not_of(' ') + 1);
        const int side = std::stoi(a[1]), covered = std::stoi(s[1]);
        const bool top = (side == 0 || side == 1) && !(covered & 1);
        const bool bottom = (side == 0 || side > 1) && !(covered & 2);
        if (!net.empty() && net != "N/C" && (top || bottom))
            nets.insert(net.substr(0, 15));
    }
    return nets;
}

// The design's nets, each with the number of its test points.
std::map<std::string, int> testPointsOfNets(const std::string& design)
{
    std::map<std::string, int> nets;
    std::ifstream in(design);
    std::string net;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("*NET ", 0) == 0) {
            net = line.substr(5, line.find_last_not_of("\r ") - 4);
            nets[net];
        } else if ((line == "TFTESTPT" || line == "TFTESTPT\r") && !net.empty()) {
            ++nets[net];
        }
    }
    return nets;
}

// The rules equivalent to KiCad's, then the creation run.
const char* const kCreate = "testpt_genfil@ 0,1\ntestpt_genfil@ 1,1\ntestpt_genfil@ 2,0\ntestpt_genfil@ 5,1\n"
                            "testpt_startcreatefil@\ntestpt_create@\ntestpt_endcreatefil@\n";

class KicadTestPoints : public testing::TestWithParam<const char*> {
protected:
    TempDir dir_;
    kicadjob::Job job_;
};

TEST_P(KicadTestPoints, EveryNetKicadCanProbeGetsATestPoint)
{
    if (!kicadjob::writeJob(GetParam(), dir_, &job_))
        GTEST_SKIP() << "KiCad's demo board or its pcbnew module is not installed";
    ASSERT_FALSE(job_.netlist.empty());
    std::ofstream(dir_.file("tp.mac")) << kicadjob::importMacro(job_) << kCreate << "setsaveasfile@ "
                                       << kicadjob::quoted(dir_.file("tp.cam")) << "\n";
    ASSERT_EQ(gerbv::runKeepingErrors({Test_BinPath("/trazel32"), "-headless", "-M", dir_.file("tp.mac")}, dir_,
                                      dir_.file("tp.txt")),
              0)
        << kicad::readText(dir_.file("tp.txt"));
    const std::set<std::string> testable = testableNets(job_.netlist);
    const std::map<std::string, int> made = testPointsOfNets(dir_.file("tp.cam"));
    int named = 0, covered = 0;
    for (const std::string& net : testable) {
        const auto it = made.find(net);
        if (it == made.end())
            continue; // the netlist could not name a net of the copper for it
        ++named;
        covered += it->second > 0 ? 1 : 0;
        EXPECT_GT(it->second, 0) << net << ": KiCad can probe it, no test point here";
    }
    printf("[kicad-testpoints] %s: %d of %d testable nets named, %d with test points\n",
           fs::path(GetParam()).stem().c_str(), named, static_cast<int>(testable.size()), covered);
    EXPECT_GT(named, 10);
    // One pad, one test point: no drilled pad has two, though KiCad plots a drill mark on each.
    const auto points = kicadjob::testPointPlaces(dir_.file("tp.cam"));
    int doubled = 0;
    for (const auto& hit : kicadjob::platedHits(job_))
        doubled += kicadjob::pointsNear(points, hit) > 1;
    EXPECT_EQ(doubled, 0) << "drilled pads with two test points or more";
}

// The KiCad feature nearest to p, for the failure's message.
std::string nearest(const ipc356_points::Nets& nets, ipc356_points::Point p)
{
    long best = -1;
    std::string text;
    for (const auto& [name, points] : nets)
        for (const auto& q : points) {
            const long d = std::labs(q.first - p.first) + std::labs(q.second - p.second);
            if (best < 0 || d < best) {
                best = d;
                text = "; nearest KiCad feature: " + name + " at " + std::to_string(q.first) + "," +
                       std::to_string(q.second);
            }
        }
    return text;
}

// The test-point netlists of the same run: the IPC-D-356 one read back by our reader gives the
// nets and points of its records, and each of its features is where KiCad's netlist has a feature
// of that net (to a tenth of a mil; KiCad writes a through pad as its pin, we write the pad's
// flash, so the record codes are not compared; nets the netlist could not name are left out). The IPC-D-356A one has the same features, each
// followed by its test point's record.
TEST_P(KicadTestPoints, TestPointNetlistReadsBackAndItsFeaturesAreKicads)
{
    if (!kicadjob::writeJob(GetParam(), dir_, &job_))
        GTEST_SKIP() << "KiCad's demo board or its pcbnew module is not installed";
    const std::string ours = dir_.file("tp.ipc"), oursA = dir_.file("tpa.ipc");
    std::ofstream(dir_.file("tp.mac")) << kicadjob::importMacro(job_) << kCreate << "export_ipc356_testpt@ "
                                       << kicadjob::quoted(ours) << "\nexport_ipc356A_testpt@ "
                                       << kicadjob::quoted(oursA) << "\n";
    ASSERT_EQ(gerbv::runKeepingErrors({Test_BinPath("/trazel32"), "-headless", "-M", dir_.file("tp.mac")}, dir_,
                                      dir_.file("tp.txt")),
              0)
        << kicad::readText(dir_.file("tp.txt"));
    using ipc356_points::Nets;
    const Nets recorded = ipc356_points::recordPoints(kicad::readText(ours));
    ASSERT_GT(recorded.size(), 10u);
    int result = 0;
    const Nets readBack = ipc356_points::read(ours, &result);
    ASSERT_EQ(result, kIpc356Written);
    auto sorted = [](Nets nets) {
        for (auto& [name, points] : nets)
            std::sort(points.begin(), points.end());
        return nets;
    };
    EXPECT_EQ(sorted(readBack), sorted(recorded));

    const Nets kicadNets = ipc356_points::recordPoints(kicad::readText(job_.netlist));
    int features = 0, compared = 0;
    for (const auto& [name, points] : recorded) {
        features += static_cast<int>(points.size());
        const auto k = kicadNets.find(name);
        if (k == kicadNets.end())
            continue; // a net of the copper the netlist could not name
        for (const auto& p : points) {
            ++compared;
            const bool there = std::any_of(k->second.begin(), k->second.end(), [&](auto q) {
                return std::labs(q.first - p.first) <= 1 && std::labs(q.second - p.second) <= 1;
            });
            EXPECT_TRUE(there) << name << " at " << p.first << "," << p.second << ": no feature of KiCad's net there"
                               << nearest(kicadNets, p);
        }
    }
    printf("[kicad-testpoints] %s: %d test-point features in %zu nets, %d of them in nets KiCad names\n",
           fs::path(GetParam()).stem().c_str(), features, recorded.size(), compared);
    EXPECT_GT(compared, features / 2);

    EXPECT_EQ(sorted(ipc356_points::recordPoints(kicad::readText(oursA))), sorted(recorded));
    std::istringstream a(kicad::readText(oursA));
    int testPointRecords = 0;
    for (std::string line; std::getline(a, line);)
        testPointRecords += line.rfind("099", 0) == 0 ? 1 : 0;
    EXPECT_EQ(testPointRecords, features) << "one test point record a feature, no probes";
}

INSTANTIATE_TEST_SUITE_P(Boards, KicadTestPoints, testing::ValuesIn(kBoards),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return kicad::nameOf(fs::path(info.param).stem().string());
                         });

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Process-wide: the workstations this test starts keep their settings in a folder of its own.
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
