// Copper area against gerbv: each copper layer of KiCad's demo boards, written through KiCad's own
// Python module (tools/kicad-job.py) and read by "importgbrfile@", is measured by the copper area
// operation at 1 mil; gerbv draws the same file at 1,000 dpi and its dark pixels, a square mil
// each, are the second opinion. Skipped without KiCad, its demos or gerbv.
//
// The two rasterisers round strokes differently: ours draws every track with its pen rounded to a
// whole number of pixels (a 0.2 mm track, 7.874 mil, is 8 pixels wide at 1 mil), gerbv keeps the
// pixels whose centres the stroke covers. Where zone fills carry the copper the figures agree
// within 0.5 %; on layers of thin tracks ours reads up to 2.5 % more, never less (less than 0.2 %
// under gerbv would be copper lost).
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
    const char* trackLayers; // the files of layers of thin tracks (up to 2.5 % more), by name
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

// gerbv's dark pixels at 1,000 dpi over the extents and a margin, in square inches; -1 when it made
// no picture.
double gerbvArea(const std::string& file, const Box& e, const TempDir& dir)
{
    gerbv::Window win{1000, e.xmin / kMil - 8, e.ymin / kMil - 8, 0, 0};
    win.width = e.xmax / kMil + 8 - win.left;
    win.height = e.ymax / kMil + 8 - win.bottom;
    gerbv::Picture p;
    if (!gerbv::renderGerbv(file, win, dir, dir.file("gerbv.png")) || !gerbv::readPicture(dir.file("gerbv.png"), &p))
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
        const double theirs = gerbvArea(file, extents, dir);
        ASSERT_GT(theirs, 0) << name << ": gerbv made no picture";
        const double over = std::string(GetParam().trackLayers).find(name) != std::string::npos ? 2.5 : 0.5;
        EXPECT_LT(area, theirs * (1 + over / 100)) << name << ": ours " << area << ", gerbv " << theirs;
        EXPECT_GT(area, theirs * (1 - 0.002)) << name << ": ours " << area << ", gerbv " << theirs;
    }
}

INSTANTIATE_TEST_SUITE_P(Demos, GbrCopperAreaGerbv,
                         ::testing::Values(DemoBoard{"ecc83/ecc83-pp", ""},
                                           DemoBoard{"pic_programmer/pic_programmer", "pic_programmer-top_layer.gbr"},
                                           DemoBoard{"video/video", "video-top_copper.gbr video-bottom_copper.gbr"}));

} // namespace gbr_copper_area_gerbv
