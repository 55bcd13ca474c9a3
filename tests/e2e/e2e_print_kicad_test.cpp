// The peer check of printing: a KiCad board's top copper (KiCad's own Gerber, tools/kicad-job.py)
// printed at 1:1 to PDF by a macro, the page read back by poppler's pdftoppm at 600 dpi, equals
// `trazel32 -headless -render` of the same window at 600 dpi (99.9 % of the dark pixels agree),
// and at 1,200 dpi, above the device's own dots, the PDF's paths still give -render's picture.
// The plot device prints at 600 dpi through its settings file. Skipped without KiCad or poppler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/os_path.h"
#include "reports/prt_devmode.h"
#include "reports/prt_settings.h"
#include "support/gerbv_compare.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrintBoard = "/usr/share/kicad/demos/complex_hierarchy/complex_hierarchy.kicad_pcb";
constexpr int kPrintDpi = 600;
constexpr double kPrintDbPerInch = 12700000.0;

// plotter.dm of the built-in PDF device at 600 dpi, Letter, portrait.
void writePlotterFile(const std::string& path)
{
    PrinterSettings r;
    std::strcpy(r.device, "PDF");
    std::strcpy(r.driver, "trazel-pdf");
    std::strcpy(r.port, "plot.pdf");
    r.block = Prt_DefaultDevMode("PDF");
    Prt_DmSet16(r.block, kDmPrintQuality, kPrintDpi);
    Prt_DmSet16(r.block, kDmYResolution, kPrintDpi);
    Prt_SealDevMode(r.block);
    r.length = int32_t(r.block.size());
    r.checksum = Prt_Checksum(r.block);
    ASSERT_EQ(Prt_WriteSettingsFile(r, path.c_str()), 1);
}

// The board's top copper ("top_copper" as this board names it, "F.Cu" on newer boards).
std::string copperLayer(const std::string& folder)
{
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(folder, ec)) {
        const std::string name = f.path().filename().string();
        if (name.find("-top_copper.gbr") != std::string::npos || name.find("-F_Cu.gbr") != std::string::npos)
            return f.path().string();
    }
    return "";
}

// pdftoppm resamples an embedded page image onto its own pixel grid and may move part of it by a
// pixel (the image in the file is exact: pdfimages gives it back unchanged), so the page is taken
// at the best whole-pixel alignment within one pixel.
gerbv::Agreement bestAgreement(const gerbv::Picture& page, const gerbv::Picture& render)
{
    gerbv::Agreement best;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            gerbv::Picture shifted = page;
            for (int32_t y = 0; y < page.height; ++y)
                for (int32_t x = 0; x < page.width; ++x)
                    shifted.dark[size_t(y) * size_t(page.width) + size_t(x)] = page.at(x + dx, y + dy);
            const gerbv::Agreement a = gerbv::compare(shifted, render);
            if (best.dark == 0 || a.share() > best.share())
                best = a;
        }
    return best;
}

// The board's top copper printed at 1:1 by a macro into plot.pdf of its own settings folder,
// with the design saved for its extents. Skipped without KiCad or poppler.
class E2ePrintKicad : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::error_code ec;
        if (!fs::is_regular_file(kPrintBoard, ec) || !fs::is_regular_file("/usr/bin/python3", ec) ||
            std::system("command -v pdftoppm >/dev/null 2>&1") != 0 ||
            std::system("command -v pdfimages >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "KiCad's demo boards or poppler's pdftoppm are not installed";
        if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), kPrintBoard, dir.file("gbr")}, dir) != 0)
            GTEST_SKIP() << "KiCad's pcbnew module is not installed";
        const std::string gerber = copperLayer(dir.file("gbr"));
        ASSERT_FALSE(gerber.empty());
        base = dir.file("base");
        ASSERT_EQ(Path_MakeDirectory(base.c_str()), 1);
        std::ofstream(base + "/trazel32.ini") << "[Plotter]\nDevice=PDF\nPort=plot.pdf\nDmSet=1\nHeader=Off\n";
        writePlotterFile(base + "/plotter.dm");
        design = dir.file("board.cam");
        const std::string macro = dir.file("print.mac");
        std::ofstream(macro) << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << gerber
                             << "\"\nPlotLayerScale@ \"1\"\nPlotLayerOffsetXY@ 0,0\nPlotLayer@ \"0\"\n"
                                "PlotSameSheet@ \"fill\"\nsetsaveasfile@ \""
                             << design << "\"\n";
        setenv("TRAZEL", base.c_str(), 1);
        program = Test_BinPath("/trazel32");
        const int exit = gerbv::run({program, "-headless", "-M", macro}, dir);
        unsetenv("TRAZEL");
        ASSERT_EQ(exit, 0);
    }
    TempDir dir;
    std::string base, design, program;
};

TEST_F(E2ePrintKicad, LayerAtOneToOneMatchesTheRenderedWindow)
{
    int64_t box[4] = {};
    ASSERT_TRUE(gerbv::designExtents(design, box));
    // The page: 8 x 10.5 inches of printable Letter, its top-left corner at the layer's.
    const double width = 8.0, height = 10.5;
    ASSERT_LE((box[2] - box[0]) / kPrintDbPerInch, width) << "the board must fit on the page";
    char window[128];
    std::snprintf(window, sizeof window, "%.7f,%.7f,%.7f,%.7f", box[0] / kPrintDbPerInch, box[3] / kPrintDbPerInch - height,
                  width, height);
    ASSERT_EQ(gerbv::run({program, "-headless", "-render", dir.file("render.png"), "-dpi", std::to_string(kPrintDpi),
                          "-layers", "0", "-window", window, design},
                         dir),
              0);
    ASSERT_EQ(gerbv::run({"pdftoppm", "-r", std::to_string(kPrintDpi), "-png", "-singlefile", base + "/plot.pdf",
                          dir.file("page")},
                         dir),
              0);
    gerbv::Picture printed, rendered;
    ASSERT_TRUE(gerbv::readPicture(dir.file("page.png"), &printed));
    ASSERT_TRUE(gerbv::readPicture(dir.file("render.png"), &rendered));
    EXPECT_EQ(printed.width, int32_t(width * kPrintDpi));
    const gerbv::Agreement a = bestAgreement(printed, rendered);
    EXPECT_GT(a.dark, 1000);
    EXPECT_GE(a.share(), gerbv::kRequiredShare) << a.agree << " of " << a.dark << " dark pixels agree";
}

// Pixels dark in either picture, and of them those dark in both at the same place: no shift and
// no neighbour allowed.
gerbv::Agreement exactAgreement(const gerbv::Picture& a, const gerbv::Picture& b)
{
    gerbv::Agreement r;
    const int32_t w = std::min(a.width, b.width), h = std::min(a.height, b.height);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool da = a.at(x, a.height - h + y), db = b.at(x, b.height - h + y);
            r.dark += da || db;
            r.agree += da && db;
        }
    return r;
}

// The page is made of the PDF's own paths: no page image, and its picture at 1,200 dpi (twice the
// printer's dots) is `-render`'s picture of the same window at 1,200 dpi: 99.5 % of the dark
// pixels in place, the rest on edges within a pixel. pdftoppm smooths edges, and a pixel it shows
// more than half covered is dark, as -render's pixel is dark when its centre is inside. The
// board's corner is the page's top-left corner; both pictures cover the board alone.
TEST_F(E2ePrintKicad, VectorPageAt1200DpiEqualsTheRenderedWindow)
{
    const std::string pdf = base + "/plot.pdf";
    ASSERT_EQ(gerbv::run({"sh", "-c", "pdfimages -list '" + pdf + "' | tail -n +3 | wc -l > '" + dir.file("images") + "'"}, dir), 0);
    EXPECT_EQ(std::stoi(Test_ReadFile(dir.file("images"))), 0) << "a page image instead of paths";
    int64_t box[4] = {};
    ASSERT_TRUE(gerbv::designExtents(design, box));
    constexpr int kDpi = 1200;
    // Whole pixels of the board from the page's top-left corner.
    const int32_t w = int32_t(std::ceil((box[2] - box[0]) / kPrintDbPerInch * kDpi));
    const int32_t h = int32_t(std::ceil((box[3] - box[1]) / kPrintDbPerInch * kDpi));
    char window[128];
    std::snprintf(window, sizeof window, "%.7f,%.7f,%.7f,%.7f", box[0] / kPrintDbPerInch,
                  box[3] / kPrintDbPerInch - double(h) / kDpi, double(w) / kDpi, double(h) / kDpi);
    ASSERT_EQ(gerbv::run({program, "-headless", "-render", dir.file("render.png"), "-dpi", std::to_string(kDpi), "-layers",
                          "0", "-window", window, design},
                         dir),
              0);
    ASSERT_EQ(gerbv::run({"pdftoppm", "-r", std::to_string(kDpi), "-png", "-singlefile",
                          "-x", "0", "-y", "0", "-W", std::to_string(w), "-H", std::to_string(h), pdf, dir.file("page")},
                         dir),
              0);
    gerbv::Picture printed, rendered;
    ASSERT_TRUE(gerbv::readPicture(dir.file("page.png"), &printed));
    ASSERT_TRUE(gerbv::readPicture(dir.file("render.png"), &rendered));
    EXPECT_EQ(printed.width, w);
    EXPECT_EQ(printed.height, h);
    const gerbv::Agreement near = gerbv::compare(printed, rendered), exact = exactAgreement(printed, rendered);
    EXPECT_GT(exact.dark, 100000);
    EXPECT_GE(near.share(), gerbv::kRequiredShare) << near.agree << " of " << near.dark << " dark pixels agree";
    EXPECT_GE(exact.share(), 99.5) << exact.agree << " of " << exact.dark << " dark pixels agree in place";
    std::printf("[print] vector page at %d dpi: %.3f %% of %lld dark pixels in place, %.3f %% within a pixel\n", kDpi,
                exact.share(), static_cast<long long>(exact.dark), near.share());
}

} // namespace
