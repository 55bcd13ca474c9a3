// The whole panel job on a KiCad demo board no other test reads (test_xil_95108's "carte_test"), in
// batch runs of the headless workstation: its 20 Gerber X2 layers and its plated drill file, written
// at test time by KiCad's own Python module (tools/kicad-job.py), go into one design; the Panel
// editor lays the board out 2 x 3 on a 290 x 400 mm panel with 10 mm borders and a hatch vent of two
// line families on both copper layers, then writes every layer and the drill file of the panel,
// its panel, D-code and NC tool reports, and saves it. gerbv's picture of each image's window of
// every panel file equals gerbv's picture of the board's own file over the board's window (99.9 %
// of the dark pixels, as in the other suites); the drill file drills the board 6 times, also as
// the pattern the plotter repeats (M25); the reports and the saved extents give the panel's size
// and the board 6 times. Skipped without KiCad, its demos or gerbv; one process a shard, each plays
// the job once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/pref_settings.h"
#include "support/gerbv_compare.h"
#include "support/kicad_demos.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipCode = 77;
constexpr const char* kBoard = "/usr/share/kicad/demos/test_xil_95108/carte_test.kicad_pcb";
constexpr int kImages = 6;   // 2 x 3
constexpr int kPictureDpi = 200; // moderate: a pixel of 0.127 mm
constexpr int64_t kUnitsPerMm = 500000;

// The layers KiCad writes for the board, as its file names end.
const char* const kLayers[] = {"B_Adhesive", "B_Courtyard", "B_Cu",        "B_Fab",         "B_Mask",
                               "B_Paste",    "B_Silkscreen", "Edge_Cuts",  "F_Adhesive",    "F_Courtyard",
                               "F_Cu",       "F_Fab",        "F_Mask",     "F_Paste",       "F_Silkscreen",
                               "Margin",     "User_Comments", "User_Drawings", "User_Eco1", "User_Eco2"};

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// A step image as the saved panel holds it: the board's extents (IMAGEBBOX) and where they lie on
// the panel (IMAGEBBOXOFFSET), each xmin, ymax, xmax, ymin.
struct SavedImage {
    std::array<int64_t, 4> bbox{}, placed{};
    std::array<int64_t, 2> location{}; // IMAGELOC: where the board's origin lands
    int64_t dx() const { return placed[0] - bbox[0]; }
    int64_t dy() const { return placed[3] - bbox[3]; }
};

std::vector<SavedImage> savedImages(const std::string& design)
{
    std::vector<SavedImage> images;
    std::ifstream in(design);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "*PE_IMAGE")
            images.emplace_back();
        std::array<int64_t, 4>* box = key == "IMAGEBBOX" ? &images.back().bbox
                                      : key == "IMAGEBBOXOFFSET" ? &images.back().placed
                                                                 : nullptr;
        if (box && !images.empty())
            words >> (*box)[0] >> (*box)[1] >> (*box)[2] >> (*box)[3];
        if (key == "IMAGELOC" && !images.empty())
            words >> images.back().location[0] >> images.back().location[1];
    }
    return images;
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The coordinate lines of an Excellon body (hits and repeats).
size_t hitLines(const std::string& path)
{
    std::istringstream in(kicad::readText(path));
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
        n += !line.empty() && (line[0] == 'X' || line[0] == 'Y');
    return n;
}

// A report's rows by their first word: the numbers after it (the D-code report's size and angle
// columns among them).
std::map<std::string, std::vector<double>> reportRows(const std::string& path)
{
    std::map<std::string, std::vector<double>> rows;
    std::istringstream in(kicad::readText(path));
    for (std::string line; std::getline(in, line);) {
        std::istringstream cells(line);
        std::string first;
        cells >> first;
        std::vector<double> values;
        for (std::string cell; cells >> cell;) {
            char* end = nullptr;
            const double v = std::strtod(cell.c_str(), &end);
            if (end && *end == '\0')
                values.push_back(v);
        }
        if (!first.empty())
            rows[first] = values;
    }
    return rows;
}

// The job, played once a process: the board's files, the panel written out, the reports.
struct PanelJob {
    TempDir dir;
    std::string skip; // why the job cannot run here
    std::vector<std::string> layers; // the board's Gerber file of each entry of kLayers, "" when missing
    std::string drill;
    std::vector<SavedImage> images;
    int code = -1;

    std::string out(size_t k) const { return dir.file("panel_" + std::to_string(k) + ".gbr"); }
    std::string file(const std::string& name) const { return dir.file(name); }

    std::string macro() const
    {
        const size_t drillLayer = layers.size();
        std::string m = "setup_fmtype@ 0,1\n";
        for (size_t k = 0; k < layers.size(); ++k)
            if (!layers[k].empty())
                m += "importgbrfile@ " + std::to_string(k) + ",0,0," + quoted(layers[k]) + "\n";
        m += "nc_import_drill_pl@ " + std::to_string(drillLayer) + ",0," + quoted(drill) + "\nsetunit@ 1\n";
        m += "report_dcode_save@ -1,0,0," + quoted(file("cam_dcode.txt")) + "\n";
        m += "report_nctool_save@ -1,0," + quoted(file("cam_nctool.txt")) + "\n";
        m += "util_paneled@\nset_panel_dimensions@ 290,400\nset_panel_border_spacing@ 10,10,10,10\n"
             "set_minimum_image_spacing@ 8,8\nset_panel_compute_copies@ 0\nset_panel_image_copies@ 2,3\n"
             "do_panel_autocalc@\nadd_panel_vent@ \"Hatch\"\nset_panel_vent_pattern@ 2\n";
        for (size_t k = 0; k < layers.size(); ++k)
            if (std::string(kLayers[k]).find("_Cu") != std::string::npos)
                m += "add_panel_vent_layer@ " + std::to_string(k) + "\n";
        m += "set_panel_hatchpatternline@ 0,1,0.3,3,4500\nset_panel_hatchpatternline@ 1,1,0.3,3,13500\n"
             "set_panel_vent_offsetfromedge@ 2\nset_panel_vent_offsetfromimages@ 3\ndo_panel_rendervents@\n";
        for (size_t k = 0; k < layers.size(); ++k)
            m += "exportgbrfile@ " + std::to_string(k) + ",-1,0," + quoted(out(k)) + "\n";
        m += "drill_out@ " + std::to_string(drillLayer) + "," + quoted(file("pattern.drl")) + "\n";
        m += "nc_exp_nc_use_SR@ 0\ndrill_out@ " + std::to_string(drillLayer) + "," + quoted(file("panel.drl")) + "\n";
        m += "report_panel_save@ " + quoted(file("panel.txt")) + "\n";
        m += "report_dcode_save@ -1,0,0," + quoted(file("dcode.txt")) + "\n";
        m += "report_nctool_save@ -1,0," + quoted(file("nctool.txt")) + "\n";
        return m + "setsaveasfile@ " + quoted(file("panel.cam")) + "\n";
    }

    void play()
    {
        std::error_code ec;
        if (!fs::is_regular_file(kBoard, ec) || !fs::is_regular_file("/usr/bin/python3", ec) ||
            gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), kBoard, file("board")}, dir) != 0) {
            skip = "KiCad's demo board or its pcbnew module is not installed";
            return;
        }
        for (const char* layer : kLayers) {
            const fs::path path = fs::path(file("board")) / ("carte_test-" + std::string(layer) + ".gbr");
            layers.push_back(fs::is_regular_file(path, ec) ? path.string() : "");
        }
        drill = file("board/carte_test-PTH.drl");
        std::ofstream(file("panel.mac")) << macro();
        code = gerbv::runKeepingErrors({Test_BinPath("/trazel32"), "-headless", "-M", file("panel.mac")}, dir,
                                       file("panel_errors.txt"));
        images = savedImages(file("panel.cam"));
    }
};

PanelJob& job()
{
    static std::unique_ptr<PanelJob> played;
    if (!played) {
        played = std::make_unique<PanelJob>();
        played->play();
    }
    return *played;
}

// The job ran and laid out six unturned images; a reason to stop otherwise.
::testing::AssertionResult jobRan()
{
    const PanelJob& j = job();
    if (j.code != 0)
        return ::testing::AssertionFailure() << "the panel job ended with " << j.code << ":\n"
                                             << kicad::readText(j.file("panel_errors.txt"));
    if (j.images.size() != size_t(kImages))
        return ::testing::AssertionFailure() << j.images.size() << " images saved";
    return ::testing::AssertionSuccess();
}

// Every image's window of the panel's file against gerbv's picture of the board's own file over
// the window of the extents the images stand for.
void expectEveryImageAsTheBoard(const std::string& own, const std::string& panel, const std::string& what)
{
    const PanelJob& j = job();
    const SavedImage& first = j.images[0];
    const int64_t box[4] = {first.bbox[0], first.bbox[3], first.bbox[2], first.bbox[1]};
    const gerbv::Window window = gerbv::windowOf(box, kPictureDpi);
    gerbv::Picture board;
    ASSERT_TRUE(gerbv::renderGerbv(own, window, j.dir, j.file(what + "_own.png"))) << own;
    ASSERT_TRUE(gerbv::readPicture(j.file(what + "_own.png"), &board)) << own;
    for (size_t i = 0; i < j.images.size(); ++i) {
        const SavedImage& image = j.images[i];
        gerbv::Picture placed;
        const std::string png = j.file(what + "_" + std::to_string(i) + ".png");
        ASSERT_TRUE(gerbv::renderGerbvShifted(panel, window, image.dx(), image.dy(), j.dir, png)) << panel;
        ASSERT_TRUE(gerbv::readPicture(png, &placed)) << panel;
        const gerbv::Agreement a = gerbv::compare(board, placed);
        printf("[suite] carte_test panel %s image %zu: %.3f %% of %lld dark pixels agree at %d dpi\n", what.c_str(),
               i + 1, a.share(), static_cast<long long>(a.dark), window.dpi);
        EXPECT_GE(a.share(), gerbv::kRequiredShare) << what << " image " << i + 1;
    }
}

class KicadPanelLayer : public testing::TestWithParam<size_t> {};

TEST_P(KicadPanelLayer, EveryImageOfThePanelLayerPicturesAsTheBoardsOwnFile)
{
    if (!job().skip.empty())
        GTEST_SKIP() << job().skip;
    ASSERT_TRUE(jobRan());
    const size_t k = GetParam();
    if (job().layers[k].empty())
        GTEST_SKIP() << "KiCad wrote no " << kLayers[k] << " layer for the board";
    ASSERT_TRUE(fs::is_regular_file(job().out(k))) << "the panel's " << kLayers[k] << " was not written";
    expectEveryImageAsTheBoard(job().layers[k], job().out(k), kLayers[k]);
}

INSTANTIATE_TEST_SUITE_P(Layers, KicadPanelLayer, testing::Range(size_t(0), std::size(kLayers)),
                         [](const testing::TestParamInfo<size_t>& info) { return std::string(kLayers[info.param]); });

// The drill file with every image written out (gerbv reads no Excellon pattern): each image drills
// the board's own holes, 6 x 278 of them; the pattern form holds the board once and repeats it at
// the five other images for every tool.
TEST(KicadPanelDrill, EveryImageDrillsTheBoardsOwnHoles)
{
    if (!job().skip.empty())
        GTEST_SKIP() << job().skip;
    ASSERT_TRUE(jobRan());
    const size_t own = hitLines(job().drill);
    EXPECT_GT(own, 200u);
    EXPECT_EQ(hitLines(job().file("panel.drl")), kImages * own);
    const std::string pattern = kicad::readText(job().file("pattern.drl"));
    const size_t patterns = countOf(pattern, "\nM25");
    EXPECT_GT(patterns, 0u);
    EXPECT_EQ(countOf(pattern, "\nM02X") + countOf(pattern, "\nM02Y"), (kImages - 1) * patterns);
    EXPECT_EQ(hitLines(job().file("pattern.drl")), own) << "the board's hits once, the repeats M02 lines";
    expectEveryImageAsTheBoard(job().drill, job().file("panel.drl"), "drill");
}

// The reports of the Panel editor and the saved extents: the panel's size (the report said
// 0.0:0.0, the file the images' span), every flash and drill hit of the board once an image.
TEST(KicadPanelReports, ThePanelsSizeAndTheBoardSixTimes)
{
    if (!job().skip.empty())
        GTEST_SKIP() << job().skip;
    ASSERT_TRUE(jobRan());
    const std::string report = kicad::readText(job().file("panel.txt"));
    EXPECT_NE(report.find("Panel Size: 290.0:400.0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Number of Images: 6\n"), std::string::npos) << report;
    int64_t box[4] = {};
    ASSERT_TRUE(gerbv::designExtents(job().file("panel.cam"), box));
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 0);
    EXPECT_EQ(box[2], 290 * kUnitsPerMm) << "the saved extents reach the panel's right edge";
    EXPECT_EQ(box[3], 400 * kUnitsPerMm) << "the saved extents reach the panel's top edge";

    const auto cam = reportRows(job().file("cam_dcode.txt")), panel = reportRows(job().file("dcode.txt"));
    ASSERT_EQ(cam.count("Totals:"), 1u);
    ASSERT_EQ(panel.count("Totals:"), 1u) << kicad::readText(job().file("dcode.txt"));
    ASSERT_EQ(cam.at("Totals:").size(), 2u);
    EXPECT_GT(cam.at("Totals:")[0], 500);
    EXPECT_EQ(panel.at("Totals:")[0], kImages * cam.at("Totals:")[0]) << "flashes: the vents flash nothing";
    // The vents' lines are drawn by a width, which takes a D-code only when the layer is written.
    EXPECT_GE(panel.at("Totals:")[1], kImages * cam.at("Totals:")[1]) << "draws";
    for (const auto& [dcode, row] : cam)
        if (dcode != "Totals:" && row.size() >= 4 && row[row.size() - 2] > 0) {
            ASSERT_EQ(panel.count(dcode), 1u) << "D-code " << dcode;
            EXPECT_EQ(panel.at(dcode)[panel.at(dcode).size() - 2], kImages * row[row.size() - 2]) << "D-code " << dcode;
        }

    const auto camTools = reportRows(job().file("cam_nctool.txt")), panelTools = reportRows(job().file("nctool.txt"));
    ASSERT_EQ(camTools.count("Totals:"), 1u);
    ASSERT_EQ(panelTools.count("Totals:"), 1u);
    ASSERT_EQ(camTools.at("Totals:").size(), 3u);
    EXPECT_EQ(camTools.at("Totals:")[2], double(hitLines(job().drill)));
    for (size_t c = 0; c < 3; ++c)
        EXPECT_EQ(panelTools.at("Totals:")[c], kImages * camTools.at("Totals:")[c]) << "column " << c;
}

std::string millimetres(int64_t x, int64_t y)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f,%.4f", double(x) / kUnitsPerMm, double(y) / kUnitsPerMm);
    return text;
}

// Info > Query > Step Image from a macro on the saved panel: a pick at the middle of each image's
// board finds that image; a pick at an image's location (the board's origin placed, off the board
// and outside the panel here) and one in the border find nothing. The query found an image only
// at its location.
TEST(KicadPanelQuery, EveryImageIsFoundOnItsBoardAndNotAtItsLocation)
{
    if (!job().skip.empty())
        GTEST_SKIP() << job().skip;
    ASSERT_TRUE(jobRan());
    const PanelJob& j = job();
    const SavedImage& first = j.images[0];
    ASSERT_TRUE(first.location[0] < 0 || first.location[1] > first.placed[1]) << "the location lies off the board";
    std::string picks;
    for (const SavedImage& i : j.images)
        picks += "axy@ " + millimetres((i.placed[0] + i.placed[2]) / 2, (i.placed[1] + i.placed[3]) / 2) + "\n";
    picks += "axy@ " + millimetres(first.location[0], first.location[1]) + "\naxy@ 145,4\n";
    std::ofstream(j.file("query.mac")) << "util_paneled@\nsetunit@ 1\ndatalogging_on@ " << quoted(j.file("query.log"))
                                       << "\nquery_step_image@\n" << picks << "end@\ndatalogging_off@\n";
    ASSERT_EQ(gerbv::runKeepingErrors({Test_BinPath("/trazel32"), "-headless", j.file("panel.cam"), "-M",
                                       j.file("query.mac")},
                                      j.dir, j.file("query_errors.txt")),
              0)
        << kicad::readText(j.file("query_errors.txt"));
    std::string want;
    for (int n = 1; n <= kImages; ++n)
        want += "Query Step Image\nType: Step Image\nNumber: " + std::to_string(n) + "\n";
    want += "Query Step Image\nNothing found at this point\nQuery Step Image\nNothing found at this point\n";
    const std::string logged = kicad::readText(j.file("query.log"));
    std::string shown; // the lines that name what was found, without positions and rotations
    std::istringstream lines(logged);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Query", 0) == 0 || line.rfind("Type:", 0) == 0 || line.rfind("Number:", 0) == 0 ||
            line.rfind("Nothing", 0) == 0)
            shown += line + "\n";
    EXPECT_EQ(shown, want) << logged;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (gerbv::program().empty()) {
        printf("[kicad-panel-job] skipped: gerbv is not installed; tools/install-deps.sh installs it\n");
        return kSkipCode;
    }
    // Process-wide: the workstation this test starts keeps its settings in a folder of its own.
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    const int code = RUN_ALL_TESTS();
    return code;
}
