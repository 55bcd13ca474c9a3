// Barco DPF files and AutoImport as a user runs them: the headless workstation imports through a
// macro and saves the design, then draws it into a PNG that is compared with a golden picture
// (tests/data/gdi/dpf_<fixture>.png; TRAZEL_UPDATE_GOLDENS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/gdi_golden.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

constexpr int kDpi = 1016; // 40 pixels a millimetre

struct DpfPicture {
    const char* fixture;
    double window[4]; // lower left x, y and width, height, mm
};

void PrintTo(const DpfPicture& c, std::ostream* os) { *os << c.fixture; }

class E2eBarco : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Path_MakeDirectory(base_.c_str()), 1); }

    int run(const std::vector<std::string>& args)
    {
        const std::string program = Test_BinPath("/trazel32");
        std::vector<const char*> argv{program.c_str(), "-headless"};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        return Os_RunProgram(argv.data(), dir_.path().c_str(), dir_.file("stdout.txt").c_str());
    }
    // Plays the macro lines and saves the design; the design file's path.
    std::string playAndSave(const std::string& lines)
    {
        const std::string design = dir_.file("board.cam");
        const std::string macro = dir_.file("session.mac");
        FILE* f = std::fopen(macro.c_str(), "wb");
        if (!f)
            return {};
        std::fprintf(f, "%ssetsaveasfile@ \"%s\"\n", lines.c_str(), design.c_str());
        std::fclose(f);
        return run({"-M", macro}) == 0 ? design : std::string();
    }

    TempDir dir_;
    std::string base_ = dir_.file("base");
    ScopedSettingsBase settings_{base_};
};

class E2eBarcoPicture : public E2eBarco, public ::testing::WithParamInterface<DpfPicture> {};

TEST_P(E2eBarcoPicture, MatchesItsGolden)
{
    const DpfPicture& c = GetParam();
    const std::string design = playAndSave("setup_fmtype@ 0,3\nimportgbrfile@ 0,0,0,\"" +
                                           Test_DataPath(std::string("/dpf/") + c.fixture) + "\"\n");
    ASSERT_FALSE(design.empty());
    char window[128];
    std::snprintf(window, sizeof window, "%g,%g,%g,%g", c.window[0], c.window[1], c.window[2], c.window[3]);
    const std::string png = dir_.file("picture.png");
    ASSERT_EQ(run({"-render", png, "-dpi", std::to_string(kDpi), "-mm", "-window", window, design}), 0);
    std::string name = std::string("dpf_") + c.fixture;
    name.resize(name.size() - 4);
    if (updatingGoldens()) {
        std::filesystem::copy_file(png, goldenPath(name), std::filesystem::copy_options::overwrite_existing);
        return;
    }
    GdiBitmap* actual = Gdi_ReadPng(png.c_str());
    GdiBitmap* golden = Gdi_ReadPng(goldenPath(name).c_str());
    ASSERT_NE(actual, nullptr);
    ASSERT_NE(golden, nullptr) << goldenPath(name);
    GdiSurfaceInfo a{}, g{};
    Gdi_GetBitmapInfo(actual, &a);
    Gdi_GetBitmapInfo(golden, &g);
    const PixelDiff diff = comparePixels(g, a);
    EXPECT_FALSE(diff.sizeDiffers) << name;
    EXPECT_EQ(diff.count, 0) << name << ": first at " << diff.x << "," << diff.y;
    Gdi_DeleteBitmap(actual);
    Gdi_DeleteBitmap(golden);
}

const DpfPicture kPictures[] = {
    {"box_corners.dpf", {-1, -0.6, 9.6, 1.2}},     // every corner style
    {"thermals.dpf", {-1, -1, 12.2, 2}},           // every thermal style
    {"donuts.dpf", {-1, -1, 7.1, 2}},              // plain, square and square with a round hole
    {"rect_rotation.dpf", {-1, -1, 9.5, 2}},       // 90, 30 and -90 degrees
    {"contour_nested.dpf", {-0.3, -0.3, 3.1, 3.1}}, // area, hole, area in the hole
    {"contour_crossing.dpf", {-0.3, -0.3, 2.9, 2.9}}, // exclusive-or
    {"nested_blocks.dpf", {0, 1, 2.5, 2.5}},       // rotations of nested placements
    {"inline_block.dpf", {1.8, 2, 2.4, 1.2}},      // V ... VT
    {"outline_shape.dpf", {-10, -10, 45, 20}},     // shapes too large for an aperture
    {"polarity.dpf", {-0.6, -0.6, 2.2, 1.2}},      // dark, clear, dark
    {"fill_patterns.dpf", {-1, -1, 27.5, 7.2}},    // hatch rows, dots and staggered dots
    {"small_blocks.dpf", {-3, -4, 22, 12}},        // small blocks as custom apertures, turned and mirrored
};

INSTANTIATE_TEST_SUITE_P(Fixtures, E2eBarcoPicture, ::testing::ValuesIn(kPictures));

// The job folder through the operation as a macro holds it: every data file on a layer of its
// own, named after it.
TEST_F(E2eBarco, AutoImportMacroLoadsTheJobFolder)
{
    const std::string design = playAndSave("Auto_Import@ \"" + Test_DataPath("/autoimport/job") + "\"\n");
    ASSERT_FALSE(design.empty());
    const std::string text = Test_ReadFile(design);
    for (const char* name : {"top.gbr", "bot.gbr", "inner1.gbr", "inner2.gbr", "small.gbr", "outline.gbx", "art.dpf"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find("readme"), std::string::npos);
}

} // namespace
