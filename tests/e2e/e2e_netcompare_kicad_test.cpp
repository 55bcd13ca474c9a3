// The netlist compare on real boards: KiCad's demo boards, and faulty copies of them made with
// KiCad's Python module (tools/kicad-netfault.py: a top track joining the two closest pads of
// different nets, or the track of a two-pad net removed), written as one job whose files share the
// auxiliary origin (tools/kicad-job.py --plot-aux-origin: Gerber copper, Excellon, IPC-D-356) and
// run through the headless workstation's batch job (e2e_netcompare_job.h). A clean board ends with
// exit code 0, no open, no short and no net-check finding; the short copy with exit code 1 and a
// short naming both nets, the open copy with exit code 1 and an open of its net; the nets the
// extraction found are whole in every case (the net check finds nothing). Boards with plated
// slots (ecc83-pp_v2's valve socket, the coldfire kit's connectors: oval pads whose layers only
// the slot joins) are clean too. Skipped without KiCad and its demos.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_netcompare_job.h"
#include "e2e/e2e_program_session.h"
#include "support/gerbv_compare.h"
#include "support/kicad_demos.h"

namespace {

namespace fs = std::filesystem;

// pic_programmer and interf_u are measured from an auxiliary origin of their own, ecc83-pp and
// sonde xilinx from KiCad's page origin; ecc83-pp_v2 has plated slots.
const char* const kBoards[] = {
    "/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb",
    "/usr/share/kicad/demos/interf_u/interf_u.kicad_pcb",
    "/usr/share/kicad/demos/ecc83/ecc83-pp.kicad_pcb",
    "/usr/share/kicad/demos/sonde xilinx/sonde xilinx.kicad_pcb",
    "/usr/share/kicad/demos/ecc83/ecc83-pp_v2.kicad_pcb",
};
// A four-layer board with plated slots, whose job takes long enough that only its clean run is
// played.
const char* const kCleanOnly[] = {
    "/usr/share/kicad/demos/kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pcb",
};

// The copper layer of a Gerber file of KiCad's (its X2 file function): 0 top, 1 inner, 3 bottom;
// -1 for other layers.
int copperType(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    for (int i = 0; i < 20 && std::getline(in, line); ++i) {
        if (line.find("%TF.FileFunction,Copper,") == std::string::npos)
            continue;
        return line.find(",Top") != std::string::npos ? 0 : line.find(",Bot") != std::string::npos ? 3 : 1;
    }
    return -1;
}

class NetCompareKicad : public ProgramSessionTest, public testing::WithParamInterface<const char*> {
protected:
    // The board (or its faulty copy, with the fault's line) as a job in the folder; the reason to
    // skip when KiCad is not there.
    std::string writeJob(const std::string& fault, std::vector<std::string>* faultLine)
    {
        std::error_code ec;
        if (!fs::is_regular_file(GetParam(), ec) || !fs::is_regular_file("/usr/bin/python3", ec))
            return "KiCad's demo boards are not installed";
        std::string board = GetParam();
        if (!fault.empty()) {
            board = dir_.file("faulty.kicad_pcb");
            const int made = gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-netfault.py"), GetParam(),
                                         board, fault, dir_.file("fault.txt")},
                                        dir_);
            if (made == 2)
                return "KiCad's pcbnew module is not installed";
            EXPECT_EQ(made, 0) << "the faulty copy";
            std::ifstream in(dir_.file("fault.txt"));
            for (std::string word; std::getline(in, word, '\t');)
                faultLine->push_back(word.substr(0, word.find('\n')));
        }
        const int written = gerbv::run(
            {"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), board, dir_.file("job"), "--plot-aux-origin"},
            dir_);
        if (written == 2)
            return "KiCad's pcbnew module is not installed";
        EXPECT_EQ(written, 0) << "the job's files";
        return "";
    }
    // The job over the folder's files; its exit code.
    int runJob()
    {
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir_.file("job")))
            files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        std::vector<netcompare::CopperFile> copper;
        std::string drill, netlist;
        for (const std::string& f : files) {
            if (fs::path(f).extension() == ".gbr" && copperType(f) >= 0)
                copper.push_back({f, copperType(f)});
            else if (f.size() > 8 && f.compare(f.size() - 8, 8, "-PTH.drl") == 0)
                drill = f;
            else if (fs::path(f).extension() == ".d356")
                netlist = f;
        }
        EXPECT_GE(copper.size(), 2u);
        EXPECT_FALSE(drill.empty() || netlist.empty());
        return play(netcompare::jobMacro(copper, drill, netlist));
    }
    std::string report() { return readFile(dir_.file("netlist.err")); }
    void expectClean()
    {
        std::vector<std::string> none;
        if (const std::string why = writeJob("", &none); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_FALSE(HasFailure());
        EXPECT_EQ(runJob(), 0) << readFile(dir_.file("output.txt"));
        EXPECT_NE(report().find("The netlist matches the design"), std::string::npos) << report();
        EXPECT_EQ(readFile(dir_.file("netcheck.err")), "<missing>");
    }
};

TEST_P(NetCompareKicad, CleanBoardHasNoOpenAndNoShort) { expectClean(); }

class NetCompareKicadClean : public NetCompareKicad {};

TEST_P(NetCompareKicadClean, CleanBoardHasNoOpenAndNoShort) { expectClean(); }

TEST_P(NetCompareKicad, TrackJoiningTwoNetsIsAShortNamingBoth)
{
    std::vector<std::string> fault;
    if (const std::string why = writeJob("short", &fault); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(fault.size(), 3u);
    EXPECT_EQ(runJob(), 1);
    const std::vector<std::string> shorts = netcompare::linesStarting(report(), "Short:");
    const bool named = std::any_of(shorts.begin(), shorts.end(), [&](const std::string& line) {
        return line.find(" " + fault[1] + " at ") != std::string::npos &&
               line.find(" " + fault[2] + " at ") != std::string::npos;
    });
    EXPECT_TRUE(named) << fault[1] << " and " << fault[2] << "\n" << report();
    EXPECT_TRUE(netcompare::linesStarting(report(), "Open:").empty()) << report();
    EXPECT_EQ(readFile(dir_.file("netcheck.err")), "<missing>") << "the joined nets are one piece";
}

TEST_P(NetCompareKicad, RemovedTrackIsAnOpenOfItsNet)
{
    std::vector<std::string> fault;
    if (const std::string why = writeJob("open", &fault); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(fault.size(), 2u);
    EXPECT_EQ(runJob(), 1);
    const std::vector<std::string> opens = netcompare::linesStarting(report(), "Open:");
    ASSERT_EQ(opens.size(), 1u) << report();
    EXPECT_EQ(opens[0].rfind("Open: net " + fault[1] + " falls apart into 2 pieces", 0), 0u) << opens[0];
    EXPECT_TRUE(netcompare::linesStarting(report(), "Short:").empty()) << report();
    EXPECT_EQ(readFile(dir_.file("netcheck.err")), "<missing>") << "each piece is a net of its own";
}

std::string boardName(const testing::TestParamInfo<const char*>& info)
{
    return kicad::nameOf(fs::path(info.param).stem().string());
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, NetCompareKicad, testing::ValuesIn(kBoards), boardName);
INSTANTIATE_TEST_SUITE_P(DemoBoards, NetCompareKicadClean, testing::ValuesIn(kCleanOnly), boardName);

} // namespace
