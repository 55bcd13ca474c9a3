// Copper area against gerbv: each copper layer of KiCad's demo boards, written through KiCad's own
// Python module (tools/kicad-job.py) and read by "importgbrfile@", is measured by the copper area
// operation at 1 mil; gerbv draws the same file at 1,000 dpi and its dark pixels, a square mil
// each, are the second opinion. Skipped without KiCad, its demos or gerbv.
//
// gerbv's pixel centres are put on ours. Ours are copper when the shape as drawn covers them;
// gerbv snaps what it draws to whole pixels wherever it lies (a 0.2 mm track, 7.874 mil, is 8
// pixels wide at 1 mil, 0.23 mm is 9; a 0.2 x 1 mm pad is 8 x 38). Where zone fills carry most of
// the copper the figures agree within 0.2 %; on layers of thin tracks and pads they differ by
// gerbv's rounding, within 0.6 %. Video's bottom copper is mostly
// 0.2 mm tracks whose centre lines lie on whole mils, as our centres do: each such track covers 7
// rows of centres, not 7.874 (the grid's phase, see GridAlignedTracksAliasAtOneMilAndConvergeFiner),
// where gerbv draws 8, so ours reads up to 6 % less there.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "dfm/dfm_copper.h"
#include "dfm/dfm_module.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "gbr_test_env.h"
#include "gerber/gbr_import.h"
#include "support/gerbv_compare.h"
#include "support/text_file.h"
#include "walk/ext_design.h"

namespace gbr_copper_area_gerbv {

namespace fs = std::filesystem;

constexpr int32_t kOpImportGerberFile = 10017;
constexpr int32_t kOpCopperSave = 10160;
constexpr int32_t kLayer = 70;
constexpr int64_t kMil = 12700;

struct DemoBoard {
    const char* board;
    const char* trackLayers; // the files of layers of thin tracks (within 0.6 %), by name
    const char* gridLayers;  // the files of layers of tracks on the centres' grid (up to 6 % less)
};

class GbrCopperAreaGerbv : public GbrDesignTest, public ::testing::WithParamInterface<DemoBoard> {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Gbr_RegisterImportOps();
        Dfm_RegisterModule();
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        GbrDesignTest::TearDown();
    }
    // The copper files KiCad writes for the board, by their layer's name.
    std::map<std::string, std::string> copperFiles(const TempDir& dir)
    {
        std::map<std::string, std::string> out;
        const std::string board = std::string("/usr/share/kicad/demos/") + GetParam().board + ".kicad_pcb";
        std::error_code ec;
        if (!fs::is_regular_file(board, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
            return out;
        if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), board, dir.file("job")}, dir) != 0)
            return out;
        for (const auto& entry : fs::directory_iterator(dir.file("job"), ec)) {
            const std::string name = entry.path().filename().string();
            if (Test_ReadFile(entry.path().string()).find("%TF.FileFunction,Copper,") != std::string::npos)
                out[name] = entry.path().string();
        }
        return out;
    }
    // Our copper area of the file read onto a layer of its own (the only one shown), in square
    // inches; its extents.
    double ours(const std::string& file, int32_t number, Box* extents)
    {
        Layer* l = Layer_GetOrCreate(w->layers, number);
        Cmd_RunOp(w, kOpImportGerberFile, number, 0, 0, 0, 0, file.c_str());
        for (Layer* k = w->layers->head; k; k = k->next)
            Layer_SetState(k, k == l ? 0 : 1);
        *extents = kGeomEmptyBox;
        Ext_OfLayer(w, l, extents, nullptr);
        const std::string report = ::testing::TempDir() + "/gbr_copper_area.txt";
        EXPECT_EQ(Cmd_DispatchOp(w, kOpCopperSave, int32_t(kMil), int32_t(1000 * kMil), 0, int32_t(62 * kMil), 0,
                                 report.c_str()),
                  1);
        std::remove(report.c_str());
        return CopArea_LastTotal(w);
    }
};

std::string inches(double units)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", units / (1000.0 * kMil));
    return text;
}

// gerbv's dark pixels at 1,000 dpi over the extents and a margin, in square inches; -1 when it made
// no picture. Its pixel centres are put where ours lie: on whole mils from the corner of the
// tiles (gerbv's window begins half a pixel before a centre).
double gerbvArea(const std::string& file, const Box& e, const GeomPoint& tiles, const TempDir& dir)
{
    constexpr int64_t kMargin = 8;
    const double left = tiles.x + (std::floor(double(e.xmin - tiles.x) / kMil) - kMargin - 0.5) * kMil;
    const double bottom = tiles.y + (std::floor(double(e.ymin - tiles.y) / kMil) - kMargin - 0.5) * kMil;
    const int64_t width = int64_t(std::ceil((e.xmax - left) / kMil)) + kMargin;
    const int64_t height = int64_t(std::ceil((e.ymax - bottom) / kMil)) + kMargin;
    const std::string png = dir.file("gerbv.png");
    std::error_code ec;
    fs::remove(png, ec);
    gerbv::run({gerbv::program(), "-x", "png", "-D", "1000", "-B", "0", "-O", inches(left) + ";" + inches(bottom), "-W",
                std::to_string(width / 1000.0) + "x" + std::to_string(height / 1000.0), "-b", "#FFFFFF", "-f",
                "#000000FF", "-o", png, file},
               dir);
    gerbv::Picture p;
    if (!gerbv::readPicture(png, &p))
        return -1;
    int64_t dark = 0;
    for (uint8_t d : p.dark)
        dark += d;
    return double(dark) * 1e-6;
}

TEST_P(GbrCopperAreaGerbv, CopperAreaAtOneMilEqualsGerbvsDarkPixels)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "gerbv is not installed";
    TempDir dir;
    const std::map<std::string, std::string> files = copperFiles(dir);
    if (files.empty())
        GTEST_SKIP() << "KiCad's pcbnew module or its demo boards are not installed";
    int32_t number = kLayer;
    for (const auto& [name, file] : files) {
        Box extents;
        const double area = ours(file, number++, &extents);
        Box all = kGeomEmptyBox;
        Ext_OfAllLayers(w, &all);
        const double theirs = gerbvArea(file, extents, GeomPoint{all.xmin, all.ymin}, dir);
        ASSERT_GT(theirs, 0) << name << ": gerbv made no picture";
        const bool tracks = std::string(GetParam().trackLayers).find(name) != std::string::npos;
        const bool grid = std::string(GetParam().gridLayers).find(name) != std::string::npos;
        const double over = tracks ? 0.006 : 0.002, under = grid ? 0.06 : over;
        EXPECT_LT(area, theirs * (1 + over)) << name << ": ours " << area << ", gerbv " << theirs;
        EXPECT_GT(area, theirs * (1 - under)) << name << ": ours " << area << ", gerbv " << theirs;
    }
}

INSTANTIATE_TEST_SUITE_P(Demos, GbrCopperAreaGerbv,
                         ::testing::Values(DemoBoard{"ecc83/ecc83-pp", "ecc83-pp-top_cu.gbr", ""},
                                           DemoBoard{"pic_programmer/pic_programmer", "pic_programmer-top_layer.gbr", ""},
                                           DemoBoard{"video/video", "video-top_copper.gbr video-bottom_copper.gbr",
                                                     "video-bottom_copper.gbr"}));

} // namespace gbr_copper_area_gerbv
