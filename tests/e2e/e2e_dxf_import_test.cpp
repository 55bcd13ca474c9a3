// The DXF import as a user's macro runs it: the headless workstation reads a drawing, converts it
// with the settings the macro gives and saves the design; the picture is dark where the drawing
// draws. Against a peer: KiCad's DXF plots of its demo boards, imported, beside gerbv's picture of
// KiCad's Gerber plot of the same layer (skipped without KiCad's pcbnew module or gerbv).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_types.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/gerbv_compare.h"
#include "support/kicad_demos.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 254; // 10 pixels a millimetre

class DxfImportE2e : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Path_MakeDirectory(base_.c_str()), 1); }

    int run(const std::vector<std::string>& args)
    {
        const std::string program = Test_BinPath("/trazel32");
        std::vector<const char*> argv {program.c_str(), "-headless"};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        return Os_RunProgram(argv.data(), dir_.path().c_str(), dir_.file("stdout.txt").c_str());
    }

    // Imports the drawing in the unit given (0 mil, 1 mm, 2 inch) and saves; the design's path.
    std::string importAndSave(const std::string& dxf, int unit, const std::string& design)
    {
        const std::string macro = dir_.file("import.mac");
        FILE* f = std::fopen(macro.c_str(), "wb");
        if (!f)
            return {};
        std::fprintf(f, "import_dxf@ 1,0,\"%s\"\nimport_dxf_importunit@ %d\nimport_dxf_convert2cam@ \"%s\"\n"
                        "setsaveasfile@ \"%s\"\n",
                     dxf.c_str(), unit, dxf.c_str(), design.c_str());
        std::fclose(f);
        return run({"-M", macro}) == 0 ? design : std::string();
    }

    TempDir dir_;
    std::string base_ = dir_.file("base");
    ScopedSettingsBase settings_ {base_};
};

std::string group(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

TEST_F(DxfImportE2e, MacroImportDrawsLinesFlashesSolidsAndTexts)
{
    std::string s = group(0, "SECTION") + group(2, "ENTITIES");
    // A 10 mm line on EDGE, a 1 mm circle flashed on PADS, a 2 mm square SOLID, a 6 mm circle drawn.
    s += group(0, "LINE") + group(8, "EDGE") + group(10, "0") + group(20, "0") + group(11, "10") + group(21, "0");
    s += group(0, "CIRCLE") + group(8, "PADS") + group(10, "5") + group(20, "5") + group(40, "0.5");
    s += group(0, "SOLID") + group(8, "PADS") + group(10, "1") + group(20, "1") + group(11, "3") + group(21, "1") +
         group(12, "1") + group(22, "3") + group(13, "3") + group(23, "3");
    s += group(0, "CIRCLE") + group(8, "EDGE") + group(10, "5") + group(20, "5") + group(40, "3");
    s += group(0, "TEXT") + group(8, "SILK") + group(10, "1") + group(20, "9") + group(40, "1") + group(1, "DXF");
    s += group(0, "ENDSEC") + group(0, "EOF");
    const std::string dxf = dir_.file("drawing.dxf");
    FILE* f = std::fopen(dxf.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(s.c_str(), f);
    std::fclose(f);
    const std::string design = importAndSave(dxf, 1, dir_.file("board.cam"));
    ASSERT_FALSE(design.empty());
    const std::string text = kicad::readText(design);
    for (const char* layer : {" EDGE 4 ", " PADS 4 ", " SILK 4 "})
        EXPECT_NE(text.find(layer), std::string::npos) << layer;
    EXPECT_NE(text.find("\"DXF\""), std::string::npos);
    const std::string png = dir_.file("picture.png");
    ASSERT_EQ(run({"-render", png, "-dpi", std::to_string(kDpi), "-mm", "-window", "-1,-1,12,12", design}), 0);
    GdiBitmap* picture = Gdi_ReadPng(png.c_str());
    ASSERT_NE(picture, nullptr);
    GdiSurfaceInfo info {};
    Gdi_GetBitmapInfo(picture, &info);
    struct Probe {
        double x, y;
        bool dark;
    };
    const double perMm = kDpi / 25.4;
    for (const Probe& p : {Probe {5, 0, true},    // the line
                           Probe {5, 5, true},    // the flash
                           Probe {5.7, 5, false}, // beside it, inside the drawn circle
                           Probe {8, 5, true},    // the circle
                           Probe {2, 2, true},    // inside the solid
                           Probe {3.6, 2, false}, Probe {9, 9, false}}) {
        const int col = int((p.x + 1) * perMm);
        const int row = info.height - 1 - int((p.y + 1) * perMm);
        ASSERT_TRUE(col >= 0 && col < info.width && row >= 0 && row < info.height);
        const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(info.bits) + row * info.stride);
        EXPECT_EQ(Gdi_PixelToColor(line[col]) == 0x000000u, p.dark) << "at " << p.x << "," << p.y << " mm";
    }
    Gdi_DeleteBitmap(picture);
}

// The export as a macro replays it: the imported drawing written back as DXF by the export
// statements, then that file imported again: the same layers are drawn.
TEST_F(DxfImportE2e, MacroExportWritesTheLayersBackAsDxf)
{
    std::string s = group(0, "SECTION") + group(2, "ENTITIES");
    s += group(0, "LINE") + group(8, "EDGE") + group(10, "0") + group(20, "0") + group(11, "10") + group(21, "0");
    s += group(0, "CIRCLE") + group(8, "PADS") + group(10, "5") + group(20, "5") + group(40, "0.5");
    s += group(0, "ENDSEC") + group(0, "EOF");
    const std::string dxf = dir_.file("drawing.dxf"), out = dir_.file("export.dxf");
    FILE* f = std::fopen(dxf.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(s.c_str(), f);
    std::fclose(f);
    const std::string macro = dir_.file("export.mac");
    f = std::fopen(macro.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "import_dxf@ 1,0,\"%s\"\nimport_dxf_importunit@ 1\nimport_dxf_convert2cam@ \"%s\"\n"
                    "export_dxf_initinfo@ \"%s\"\nexport_dxf_setlinemode@ 0\nexport_dxf_setroundasdonut@ 0\n",
                 dxf.c_str(), dxf.c_str(), out.c_str());
    for (int layer = 0; layer < 4; ++layer)
        std::fprintf(f, "export_dxf_layer@ %d\n", layer);
    std::fprintf(f, "export_dxf@\n");
    std::fclose(f);
    ASSERT_EQ(run({"-M", macro}), 0);
    const std::string text = kicad::readText(out);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.compare(0, 12, "  0\nSECTION\n"), 0);
    EXPECT_NE(text.find("\n  0\nINSERT\n"), std::string::npos) << "the flash";
    EXPECT_NE(text.find("\n  0\nPOLYLINE\n"), std::string::npos) << "the line";
    EXPECT_NE(text.find("\nEDGE\n"), std::string::npos);
    const std::string again = importAndSave(out, 1, dir_.file("again.cam"));
    ASSERT_FALSE(again.empty());
    const std::string design = kicad::readText(again);
    for (const char* layer : {" EDGE ", " PADS "})
        EXPECT_NE(design.find(layer), std::string::npos) << layer;
}

// A drill program read onto an NC layer, exported as DXF by the macro's statements: one circle of
// the tool's diameter at every hit, and the route as a polyline as wide as its tool.
TEST_F(DxfImportE2e, MacroExportWritesTheNcLayersHitsAndRoutes)
{
    const std::string drl = dir_.file("board.drl"), out = dir_.file("nc.dxf"), macro = dir_.file("nc.mac");
    std::ofstream(drl) << "M48\nINCH,TZ\nT1C0.04\nT2C0.1\n%\nT1\nX10000Y10000\nX20000Y10000\n"
                          "T2\nG00X0Y0\nM15\nG01X5000Y0\nM16\nM30\n";
    std::ofstream(macro) << "nc_import_drill_pl@ 3,0,\"" << drl << "\"\nexport_dxf_initinfo@ \"" << out
                         << "\"\nexport_dxf_setlinemode@ 0\nexport_dxf_setroundasdonut@ 0\nexport_dxf_layer@ 3\n"
                            "export_dxf@\n";
    ASSERT_EQ(run({"-M", macro}), 0) << kicad::readText(dir_.file("stdout.txt"));
    const std::string text = kicad::readText(out);
    ASSERT_FALSE(text.empty());
    std::vector<std::string> circles;
    for (size_t at = text.find("\n  0\nCIRCLE\n"); at != std::string::npos; at = text.find("\n  0\nCIRCLE\n", at + 1))
        circles.push_back(text.substr(at, 120));
    ASSERT_EQ(circles.size(), 2u) << text;
    // In inch: the hits at 1.0 and 2.0, a radius of 0.02.
    EXPECT_NE(circles[0].find("\n 10\n1.0"), std::string::npos) << circles[0];
    EXPECT_NE(circles[0].find("\n 40\n0.02"), std::string::npos) << circles[0];
    EXPECT_NE(circles[1].find("\n 10\n2.0"), std::string::npos) << circles[1];
    EXPECT_NE(text.find("\n 40\n0.1"), std::string::npos) << "the route is as wide as its tool";
}

// Of the pixels dark in `a` (with `edges`, only those with a light pixel beside them), the share
// with a dark pixel of `b` within `reach` pixels.
double shareNear(const gerbv::Picture& a, const gerbv::Picture& b, int reach, bool edges = false)
{
    int64_t dark = 0, near = 0;
    for (int64_t y = 0; y < a.height; ++y)
        for (int64_t x = 0; x < a.width; ++x) {
            if (!a.at(x, y) || (edges && a.at(x - 1, y) && a.at(x + 1, y) && a.at(x, y - 1) && a.at(x, y + 1)))
                continue;
            ++dark;
            bool hit = false;
            for (int dy = -reach; dy <= reach && !hit; ++dy)
                for (int dx = -reach; dx <= reach && !hit; ++dx)
                    hit = b.at(x + dx, y + dy);
            near += hit;
        }
    return dark ? 100.0 * double(near) / double(dark) : 100.0;
}

class DxfKicadPeer : public DxfImportE2e, public testing::WithParamInterface<fs::path> {};

// The floors below 99 % of the layers whose plot style is known to differ:
// "<board> <layer> <outlines floor> <edges floor> <reason>"; "*" for every board. A layer whose
// floors read "skip skip" has no second opinion: gerbv's picture of it is not the same twice.
struct Floor {
    double outlines = 99.0, edges = 99.0;
    bool skip = false;
    std::string reason;
};

Floor floorOf(const std::string& board, const std::string& layer)
{
    std::ifstream in(Test_DataPath("/gerber/dxf_kicad_expectations.txt"));
    std::string line;
    Floor found;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string b, l, outlines, edges;
        Floor f;
        fields >> b >> l >> outlines >> edges;
        f.skip = outlines == "skip";
        if (!f.skip) {
            f.outlines = std::stod(outlines);
            f.edges = std::stod(edges);
        }
        std::getline(fields >> std::ws, f.reason);
        if ((b == board || b == "*") && l == layer && (found.reason.empty() || b == board))
            found = f;
    }
    return found;
}

// KiCad's DXF plotter writes every shape as its outline (zero-width LINEs and CIRCLEs), while its
// Gerber plot fills pads, tracks and zones: the imported picture equals gerbv's picture of the
// Gerber as an outline equals what it bounds. Two shares, each of at least 99 %: of our dark
// pixels, those on gerbv's dark pixels (an outline inside a shape, where two shapes overlap, lies
// on it too), and of gerbv's edge pixels, those on our outlines. An outline lies on the edge
// itself, where each rasteriser rounds by up to a pixel: both within two pixels. Layers whose
// plot style differs are listed with their floors and reasons in dxf_kicad_expectations.txt.
TEST_P(DxfKicadPeer, ImportedOutlinesAreTheEdgesOfGerbvsPictureOfTheGerber)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "gerbv is not installed";
    const std::string out = dir_.file("plots");
    if (std::system(("/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-dxf.py") + "' --gerber '" + GetParam().string() +
                     "' '" + out + "' > /dev/null 2>&1")
                        .c_str()) != 0)
        GTEST_SKIP() << "KiCad's pcbnew module could not plot the board";
    for (const char* layer : {"F_Cu", "B_Cu", "F_SilkS", "F_Mask", "Edge_Cuts"}) {
        const std::string stem = out + "/" + GetParam().stem().string() + "-" + layer;
        SCOPED_TRACE(stem);
        if (!fs::is_regular_file(stem + ".dxf") || !fs::is_regular_file(stem + ".gbr"))
            continue; // a layer the board does not have
        const std::string design = importAndSave(stem + ".dxf", 2, stem + ".cam");
        ASSERT_FALSE(design.empty());
        if (kicad::readText(design).find("\nLAYER ") == std::string::npos)
            continue; // an empty plot (a board without that layer's copper)
        const Floor floor = floorOf(kicad::nameOf(GetParam().stem().string()), layer);
        if (floor.skip) {
            std::printf("[dxf-peer] %s %s not compared: %s\n", GetParam().stem().c_str(), layer, floor.reason.c_str());
            continue;
        }
        gerbv::Picture ours, theirs;
        gerbv::Window window {};
        std::string why;
        if (!gerbv::renderBoth(design, stem + ".gbr", dir_, &ours, &theirs, &window, &why)) {
            ADD_FAILURE() << why;
            continue;
        }
        const double outlines = shareNear(ours, theirs, 2), edges = shareNear(theirs, ours, 2, true);
        std::printf("[dxf-peer] %s %s at %d dpi: outlines on gerbv's picture %.2f %%, gerbv's edges on the outlines "
                    "%.2f %%%s%s\n",
                    GetParam().stem().c_str(), layer, window.dpi, outlines, edges, floor.reason.empty() ? "" : "; ",
                    floor.reason.c_str());
        EXPECT_GE(outlines, floor.outlines) << floor.reason;
        EXPECT_GE(edges, floor.edges) << floor.reason;
    }
}

std::string boardName(const testing::TestParamInfo<fs::path>& info) { return kicad::nameOf(info.param.stem().string()); }

INSTANTIATE_TEST_SUITE_P(DemoBoards, DxfKicadPeer, testing::ValuesIn(kicad::demoBoards()), boardName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DxfKicadPeer);

} // namespace
