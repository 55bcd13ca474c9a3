// The job conformance suite: every board of the public fixture package @tracespace/fixtures (all
// its copper, mask, silk, outline and drill files) is read by the headless workstation into ONE
// design, once in the order of the board's manifest and once in reverse order, saved and written
// out again layer by layer (exportPCBgbrfile@, drill_out@). Then every layer is pictured with
// -render over the board's window and compared with gerbv's picture of the layer's own file, and
// gerbv's picture of the written file with gerbv's picture of the original (99.9 % of the dark
// pixels agree, as in the Gerber conformance suite). A file that images wrong only when other files
// were read before it (a D-code of one file changing another's objects) fails here, not there.
//
// Known shortfalls are listed in tests/data/gerber/job_expectations.txt as "<board>/<file> picture
// <reason>" (the pictures differ for a reason of drawing; the written file is still held to gerbv's
// picture of the original) or "<board>/<file> reading <reason>" (gerbv reads the original wrong; the
// written file, which gerbv reads right, is held to our picture instead). A listed comparison is
// still made and printed.
// Without the package or gerbv the program says so and ends with the skip code CTest knows.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/pref_settings.h"
#include "support/gerber_suite_files.h"
#include "support/gerbv_compare.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipCode = 77;

struct JobCase {
    GerberSuiteBoard board;
    bool reverse;
};

std::map<std::string, std::string> jobExpectations()
{
    std::map<std::string, std::string> out;
    std::ifstream in(Test_DataPath("/gerber/job_expectations.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t first = line.find(' ');
        const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        if (second != std::string::npos)
            out[line.substr(0, second)] = line.substr(second + 1);
    }
    return out;
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

class JobSuite : public testing::TestWithParam<JobCase> {
protected:
    // The board's files in the order of this case: the layer number is the place in that order.
    std::vector<GerberSuiteBoard::File> files() const
    {
        std::vector<GerberSuiteBoard::File> out = GetParam().board.files;
        if (GetParam().reverse)
            std::reverse(out.begin(), out.end());
        return out;
    }
    static std::string exportName(size_t layer, bool drill)
    {
        return "export_" + std::to_string(layer) + (drill ? ".drl" : ".gbr");
    }
    std::string importMacro(const TempDir& dir) const
    {
        // As Import CAM Data journals a job: every target layer is named after its file first, so
        // that a layer a polarity run of one file takes is never the target of a later file.
        std::string text = "setup_fmtype@ 0,1\n";
        const auto list = files();
        for (size_t k = 0; k < list.size(); ++k)
            text += "edit_layer@ " + std::to_string(k) + ",-2,-2,-2,-2," +
                    quoted(fs::path(list[k].path).filename().string().substr(0, 15)) + "\n";
        for (size_t k = 0; k < list.size(); ++k)
            text += (list[k].drill ? "nc_import_drill_pl@ " + std::to_string(k) + ",0,"
                                   : "importgbrfile@ " + std::to_string(k) + ",0,0,") +
                    quoted(list[k].path) + "\n";
        return text + "setsaveasfile@ " + quoted(dir.file("job.cam")) + "\n";
    }
    // Each layer written alone, or with the layers of the composite it is an entry of (its clear
    // runs live on layers of their own).
    std::string exportMacro(const TempDir& dir, const std::map<int, int>& compositeOf) const
    {
        std::string text;
        const auto list = files();
        for (size_t k = 0; k < list.size(); ++k) {
            const auto c = compositeOf.find(static_cast<int>(k));
            const std::string composite = c == compositeOf.end() ? "-1" : std::to_string(c->second);
            text += (list[k].drill ? "drill_out@ " + std::to_string(k) + ","
                                   : "exportPCBgbrfile@ " + std::to_string(k) + "," + composite + ",") +
                    quoted(dir.file(exportName(k, list[k].drill))) + "\n";
        }
        return text;
    }
    // The listing of the file: "picture" (our picture and gerbv's differ for a reason of drawing
    // only), "reading" (gerbv reads the file wrong: the written file is held to our picture), or "".
    std::string listing(const std::string& file) const
    {
        static const std::map<std::string, std::string> known = jobExpectations();
        const std::string key = GetParam().board.name + "/" + fs::path(file).filename().string();
        for (const char* kind : {"picture", "reading"})
            if (known.count(key + " " + kind))
                return kind;
        return "";
    }
    // Compares the pictures and prints the figure; a listed comparison is not held to the rule.
    void check(const std::string& what, const std::string& file, const gerbv::Picture& a, const gerbv::Picture& b,
               bool listed)
    {
        const gerbv::Agreement agreement = gerbv::compare(a, b);
        char figure[240];
        std::snprintf(figure, sizeof figure, "%s/%s %s (%s): %.3f %% of %lld dark pixels agree",
                      GetParam().board.name.c_str(), fs::path(file).filename().c_str(), what.c_str(),
                      GetParam().reverse ? "reverse order" : "file order", agreement.share(),
                      static_cast<long long>(agreement.dark));
        printf("[job] %s%s\n", figure, listed ? " (listed)" : "");
        if (!listed)
            EXPECT_GE(agreement.share(), gerbv::kRequiredShare) << figure;
        else if (agreement.share() >= gerbv::kRequiredShare)
            printf("[job] %s now agrees: it may leave the expectations list\n", figure);
    }
};

TEST_P(JobSuite, EveryLayerImagesItsOwnFileAndIsWrittenBackTheSame)
{
    TempDir dir;
    std::ofstream(dir.file("import.mac")) << importMacro(dir);
    ASSERT_EQ(gerbv::run({Test_BinPath("/trazel32"), "-headless", "-M", dir.file("import.mac")}, dir), 0)
        << "the job's import and save";
    std::ofstream(dir.file("export.mac")) << exportMacro(dir, GerberSuite_LayerComposites(dir.file("job.cam")));
    ASSERT_EQ(gerbv::run({Test_BinPath("/trazel32"), "-headless", dir.file("job.cam"), "-M", dir.file("export.mac")}, dir),
              0)
        << "the saved job opened again and written out";
    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(dir.file("job.cam"), box)) << "the saved job has no extents";
    const gerbv::Window window = gerbv::windowOf(box);
    const auto list = files();
    for (size_t k = 0; k < list.size(); ++k) {
        gerbv::Picture theirs, ours, written;
        ASSERT_TRUE(gerbv::renderGerbv(list[k].path, window, dir, dir.file("gerbv.png")) &&
                    gerbv::readPicture(dir.file("gerbv.png"), &theirs))
            << "gerbv's picture of " << list[k].path;
        ASSERT_TRUE(gerbv::renderLayer(dir.file("job.cam"), static_cast<int>(k), window, dir, dir.file("ours.png")) &&
                    gerbv::readPicture(dir.file("ours.png"), &ours))
            << "our picture of layer " << k;
        const std::string listed = listing(list[k].path);
        check("picture", list[k].path, ours, theirs, !listed.empty());
        const std::string exported = dir.file(exportName(k, list[k].drill));
        ASSERT_TRUE(fs::is_regular_file(exported)) << "layer " << k << " was not written";
        ASSERT_TRUE(gerbv::renderGerbv(exported, window, dir, dir.file("written.png")) &&
                    gerbv::readPicture(dir.file("written.png"), &written))
            << "gerbv's picture of the written " << exported;
        if (listed == "reading")
            check("export against our picture", list[k].path, written, ours, false);
        else
            check("export", list[k].path, written, theirs, false);
    }
}

// Both copper layers of clockblock, whose poured zones are polygons with voids that overlap, go
// out as IPC-D-350 and are read back into a new design: the bottom layer's composite (the layer
// and the extra layers that carry its voids) pictures as the layer did. The voids of one zone lie
// over another zone, whose copper there the export writes again after them.
TEST(Ipc350Job, OverlappingZonesOfARealBoardComeBackAsTheyWere)
{
    const std::string board = GerberSuite_Root() + "/boards/clockblock/clockblock-";
    TempDir dir;
    std::ofstream(dir.file("export.mac")) << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << board
                                          << "F_Cu.gbr\"\nimportgbrfile@ 1,0,0,\"" << board
                                          << "B_Cu.gbr\"\nsetsaveasfile@ \"" << dir.file("board.cam")
                                          << "\"\nexportipcfile@ \"" << dir.file("board.ipc") << "\"\n";
    std::ofstream(dir.file("import.mac")) << "importipcfile@ \"" << dir.file("board.ipc")
                                          << "\"\nsetsaveasfile@ \"" << dir.file("back.cam") << "\"\n";
    ASSERT_EQ(gerbv::run({Test_BinPath("/trazel32"), "-headless", "-M", dir.file("export.mac")}, dir), 0);
    ASSERT_EQ(gerbv::run({Test_BinPath("/trazel32"), "-headless", "-M", dir.file("import.mac")}, dir), 0);
    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(dir.file("board.cam"), box));
    const gerbv::Window window = gerbv::windowOf(box);
    // The file's layers 02 and, after the top's three pairs, 09-14: the design's 1 and 8-13.
    const std::string composite = "1,8,9,10,11,12,13";
    for (const auto& [design, layers, png] : {std::tuple {"board.cam", "1", "before.png"},
                                              std::tuple {"back.cam", composite.c_str(), "after.png"}})
        ASSERT_EQ(gerbv::run({Test_BinPath("/trazel32"), "-headless", "-render", dir.file(png), "-dpi",
                              std::to_string(window.dpi), "-layers", layers, "-window", window.area(),
                              dir.file(design)},
                             dir),
                  0)
            << design;
    gerbv::Picture before, after;
    ASSERT_TRUE(gerbv::readPicture(dir.file("before.png"), &before));
    ASSERT_TRUE(gerbv::readPicture(dir.file("after.png"), &after));
    const gerbv::Agreement agreement = gerbv::compare(before, after);
    EXPECT_GE(agreement.share(), gerbv::kRequiredShare)
        << agreement.agree << " of " << agreement.dark << " dark pixels agree";
    EXPECT_GT(agreement.dark, 100000);
}

// The fault the silk layers of the KiCad job are listed for, shown by a file of three flashes
// that each cover a pixel's centre: gerbv draws none of them at 100 dpi, ours draws each.
TEST(GerbvFault, FlashesOfAboutAPixelAcrossAreLeftOutAt100Dpi)
{
    TempDir dir;
    const std::string file = Test_DataPath("/gerber/gerbv_small_flashes.gbr");
    std::ofstream(dir.file("import.mac")) << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << file
                                          << "\"\nsetsaveasfile@ \"" << dir.file("small.cam") << "\"\n";
    ASSERT_EQ(gerbv::run({Test_BinPath("/trazel32"), "-headless", "-M", dir.file("import.mac")}, dir), 0);
    const gerbv::Window window {100, 0, 0, 12, 2}; // 0.12 by 0.02 inch from the origin
    gerbv::Picture theirs, ours;
    ASSERT_TRUE(gerbv::renderGerbv(file, window, dir, dir.file("gerbv.png")) &&
                gerbv::readPicture(dir.file("gerbv.png"), &theirs));
    ASSERT_TRUE(gerbv::renderLayer(dir.file("small.cam"), 0, window, dir, dir.file("ours.png")) &&
                gerbv::readPicture(dir.file("ours.png"), &ours));
    auto dark = [](const gerbv::Picture& p) { return std::count(p.dark.begin(), p.dark.end(), 1); };
    EXPECT_EQ(dark(ours), 3);
    EXPECT_TRUE(ours.at(0, 1) && ours.at(5, 1) && ours.at(10, 1)) << "the pixels the flashes are centred on";
    EXPECT_EQ(dark(theirs), 0) << "gerbv draws them now: the silk entries of job_expectations.txt may go";
}

// A job as a CAD tool of today writes it: KiCad's demo board "video" (22 Gerber X2 layers, two
// Excellon files) written at start by tools/kicad-job.py through KiCad's own Python module; no
// board when KiCad or its demos are not installed.
std::vector<GerberSuiteBoard> kicadBoards()
{
    static const TempDir folder; // Process-wide: the written job lasts as long as the test process
    const char* board = "/usr/share/kicad/demos/video/video.kicad_pcb";
    std::error_code ec;
    if (!fs::is_regular_file(board, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
        return {};
    const std::string script = Test_SourcePath("/tools/kicad-job.py");
    if (gerbv::run({"/usr/bin/python3", script, board, folder.file("video")}, folder) != 0)
        return {};
    GerberSuiteBoard job{"kicad-video", {}};
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.file("video"), ec))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string ext = fs::path(name).extension().string();
        if (ext == ".gbr" || ext == ".drl")
            job.files.push_back({name, ext == ".drl"});
    }
    return {job};
}

std::vector<JobCase> jobCases()
{
    std::vector<JobCase> out;
    std::vector<GerberSuiteBoard> boards = GerberSuite_Boards(GerberSuite_Root());
    for (GerberSuiteBoard& job : kicadBoards())
        boards.push_back(std::move(job));
    for (const GerberSuiteBoard& board : boards)
        for (bool reverse : {false, true})
            out.push_back({board, reverse});
    return out;
}

std::string jobCaseName(const testing::TestParamInfo<JobCase>& info)
{
    std::string name = info.param.board.name + (info.param.reverse ? "_reverse" : "_forward");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Boards, JobSuite, testing::ValuesIn(jobCases()), jobCaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(JobSuite);

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(GerberSuite_Root()) / "package.json", ec) || gerbv::program().empty()) {
        printf("[job] skipped: the Gerber suite (%s) or gerbv is not installed; tools/install-deps.sh installs both\n",
               GerberSuite_Root().c_str());
        return kSkipCode;
    }
    // Process-wide: the workstations this test starts keep their settings in a folder of its own.
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
