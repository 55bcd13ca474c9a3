// KiCad 6's HP-GL plots of its demo boards (tools/kicad-hpgl.py) against KiCad's Gerber files of
// the same layers: each plot is read by the headless workstation ("hpgl_in@" onto layer 0),
// saved and pictured, and the picture is compared with gerbv's picture of the Gerber file over
// the same window. A layer passes when at least 99 % of the pixels dark in either picture agree
// (a pixel dark in one picture only still agrees when the other has a dark pixel within one pixel
// of it).
//
// The plot lies on KiCad's sheet, the Gerber file on the board's own coordinates: gerbv's window
// is moved down by the height of the sheet, which the tool prints. KiCad strokes the outline of
// every filled zone with its pen and draws a track narrower than the pen with the pen, so zones
// and such tracks come out wider than in the Gerber file: the layers where this costs more than
// the 1 % are listed with their reason in tests/data/gerber/hpgl_kicad_expectations.txt and need
// only 90 %.
//
// Without KiCad's Python module, its demo boards or gerbv the program says so and ends with the
// skip code CTest knows.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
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
constexpr double kRequiredShare = 99.0;
constexpr double kListedShare = 90.0;
constexpr double kUnitsPerInch = 12'700'000.0;
const char* const kLayers[] = {"F.Cu", "B.Cu"};
// KiCad draws pads and tracks smaller by half its pen's diameter and then strokes their outlines
// with the pen; the reader strokes with pen 1's width, 11 plotter units (0.275 mm), so KiCad is
// told that pen.
const char* const kPenMils = "10.827";

struct Case {
    std::string board;
    std::string layer;
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const fs::path& board : kicad::demoBoards())
        for (const char* layer : kLayers)
            out.push_back({board.string(), layer});
    return out;
}

// Layers whose figure is known to fall short: "<board> <layer> <reason>", the board
// named as the test names it a line.
std::map<std::string, std::string> expectations()
{
    std::map<std::string, std::string> out;
    std::ifstream in(Test_DataPath("/gerber/hpgl_kicad_expectations.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string board, layer, reason;
        fields >> board >> layer;
        std::getline(fields >> std::ws, reason);
        out[board + " " + layer] = reason;
    }
    return out;
}

// Reads the file into layer 0 with the statement and saves the design; false when that failed.
bool importAndSave(const std::string& statement, const std::string& design, const TempDir& dir)
{
    const std::string macro = dir.file("import.mac");
    std::ofstream(macro) << statement << "\nsetsaveasfile@ \"" << design << "\"\n";
    return gerbv::run({Test_BinPath("/trazel32"), "-headless", "-M", macro}, dir) == 0 && fs::exists(design);
}

std::string inches(double units)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", units / kUnitsPerInch);
    return text;
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.board << " " << c.layer; }

class HpglKicad : public testing::TestWithParam<Case> {};

TEST_P(HpglKicad, PictureAgreesWithGerbvOfTheGerberFile)
{
    const Case& c = GetParam();
    const std::string name = kicad::nameOf(fs::path(c.board).stem().string()) + " " + c.layer;
    TempDir dir;
    const std::string plots = dir.file("plots");
    fs::create_directories(plots);
    if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-hpgl.py"), c.board, plots, c.layer, "--pen",
                    kPenMils},
                   dir) == 3)
        GTEST_SKIP() << name << ": the board has no such layer";
    std::ifstream printed(dir.file("stdout.txt"));
    std::string hpgl, gerber;
    double sheetMm = 0;
    ASSERT_TRUE(std::getline(printed, hpgl) && std::getline(printed, gerber) && printed >> sheetMm)
        << name << ": KiCad plotted nothing";

    const std::string ours = dir.file("hpgl.cam");
    ASSERT_TRUE(importAndSave("hpgl_in@ 0,0,0,\"" + hpgl + "\"", ours, dir)) << name << ": HP-GL import and save";
    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(ours, box)) << name << ": the plot drew nothing";
    const double dx = 0;
    const double dy = -sheetMm / 25.4 * kUnitsPerInch;

    const gerbv::Window w = gerbv::windowOf(box);
    ASSERT_TRUE(gerbv::renderLayer(ours, 0, w, dir, dir.file("ours.png"))) << name << ": our picture";
    const double perPixel = kUnitsPerInch / w.dpi;
    gerbv::run({gerbv::program(), "-x", "png", "-D", std::to_string(w.dpi), "-B", "0", "-O",
                inches(static_cast<double>(w.left) * perPixel + dx) + ";" +
                    inches(static_cast<double>(w.bottom) * perPixel + dy),
                "-W", w.inches(w.width) + "x" + w.inches(w.height), "-b", "#FFFFFF", "-f", "#000000FF", "-o",
                dir.file("gerbv.png"), gerber},
               dir);
    gerbv::Picture mine, gerbvs;
    ASSERT_TRUE(gerbv::readPicture(dir.file("ours.png"), &mine)) << name;
    ASSERT_TRUE(gerbv::readPicture(dir.file("gerbv.png"), &gerbvs)) << name << ": gerbv made no picture";
    const gerbv::Agreement a = gerbv::compare(mine, gerbvs);
    char figure[200];
    std::snprintf(figure, sizeof figure, "%s: %.3f %% of %lld dark pixels agree at %d dpi", name.c_str(), a.share(),
                  static_cast<long long>(a.dark), w.dpi);
    printf("[hpgl] %s\n", figure);
    RecordProperty("agreement", figure);
    static const std::map<std::string, std::string> known = expectations();
    const auto listed = known.find(name);
    if (listed != known.end()) {
        printf("[hpgl] %s: listed: %s\n", name.c_str(), listed->second.c_str());
        if (a.share() >= kRequiredShare)
            printf("[hpgl] %s now agrees: it may leave the expectations list\n", name.c_str());
        EXPECT_GE(a.share(), kListedShare) << figure;
        return;
    }
    EXPECT_GE(a.share(), kRequiredShare) << figure;
}

std::string testName(const testing::TestParamInfo<Case>& info)
{
    return kicad::nameOf(fs::path(info.param.board).stem().string() + "_" + info.param.layer);
}

INSTANTIATE_TEST_SUITE_P(Boards, HpglKicad, testing::ValuesIn(cases()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HpglKicad);

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::error_code ec;
    if (kicad::demoBoards().empty() || gerbv::program().empty() || !fs::is_regular_file("/usr/bin/python3", ec) ||
        std::system("/usr/bin/python3 -c 'import pcbnew' >/dev/null 2>&1") != 0) {
        printf("[hpgl] skipped: KiCad's demo boards, its Python module or gerbv is not installed\n");
        return kSkipCode;
    }
    // Process-wide: the workstations this test starts keep their settings in a folder of its own.
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
