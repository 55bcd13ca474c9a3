// The batch picture of imported Gerber files, as a user makes it: the headless workstation
// imports the file and saves the design through a macro, then draws the design into a PNG over a
// window; points of the picture are dark exactly where the file images its objects.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_types.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

constexpr int kDpi = 254; // 10 pixels a millimetre

// A point of the picture in file millimetres and whether the file images it dark.
struct Probe {
    double x;
    double y;
    bool dark;
};

struct PictureCase {
    const char* fixture;
    double window[4]; // lower left x, y and width, height, mm
    std::vector<Probe> probes;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.fixture; }

class GerberPicture : public testing::TestWithParam<PictureCase> {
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

    // Imports the fixture onto layer 0 and saves the design; the design file's path.
    std::string importAndSave(const char* fixture)
    {
        const std::string design = dir_.file("board.cam");
        const std::string macro = dir_.file("import.mac");
        FILE* f = std::fopen(macro.c_str(), "wb");
        if (!f)
            return {};
        std::fprintf(f, "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"%s\"\nsetsaveasfile@ \"%s\"\n",
                     Test_DataPath(std::string("/gerber/") + fixture).c_str(), design.c_str());
        std::fclose(f);
        return run({"-M", macro}) == 0 ? design : std::string();
    }

    TempDir dir_;
    std::string base_ = dir_.file("base");
    ScopedSettingsBase settings_ {base_};
};

TEST_P(GerberPicture, DarkExactlyWhereTheFileImages)
{
    const PictureCase& c = GetParam();
    const std::string design = importAndSave(c.fixture);
    ASSERT_FALSE(design.empty());
    char window[128];
    std::snprintf(window, sizeof window, "%g,%g,%g,%g", c.window[0], c.window[1], c.window[2], c.window[3]);
    const std::string png = dir_.file("picture.png");
    ASSERT_EQ(run({"-render", png, "-dpi", std::to_string(kDpi), "-mm", "-window", window, design}), 0);
    GdiBitmap* picture = Gdi_ReadPng(png.c_str());
    ASSERT_NE(picture, nullptr);
    GdiSurfaceInfo s {};
    Gdi_GetBitmapInfo(picture, &s);
    const double perMm = kDpi / 25.4;
    for (const Probe& p : c.probes) {
        const int col = int((p.x - c.window[0]) * perMm);
        const int row = s.height - 1 - int((p.y - c.window[1]) * perMm);
        ASSERT_TRUE(col >= 0 && col < s.width && row >= 0 && row < s.height) << p.x << "," << p.y;
        const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) + row * s.stride);
        EXPECT_EQ(Gdi_PixelToColor(line[col]) == 0x000000u, p.dark) << "at " << p.x << "," << p.y << " mm";
    }
    Gdi_DeleteBitmap(picture);
}

const PictureCase kPictureCases[] = {
    // The hole of the pour was filled: its contour reaches it by a cut-in.
    {"region_cutin_hole.gbr", {-1, -1, 12, 12}, {{5, 5, false}, {1, 1, true}, {1.5, 5, true}, {8.5, 5, true}}},
    // Flashes with holes and macros with clear parts showed a one-pixel outline round an empty
    // inside.
    {"flash_holes_and_clear_parts.gbr",
     {-3, -3, 18, 22},
     {{0, 0, false},      {1.5, 0, true},                     // round with a round hole
      {6, 0, false},      {7.5, 0, true},    {7.8, 1.8, true}, // square with a round hole
      {12, 0, false},     {12, 0.8, false},  {12.8, 0, true},  // square with a rectangular hole
      {0, 6, false},      {0, 7.5, true},                      // a macro's circle cleared in the middle
      {6.35, 14.35, false}, {7.06, 15.06, true}, {7.77, 15.77, false}, {8.47, 16.47, true}, // moire
      {12, 6, false},     {13.5, 6, true}}},                   // obround with a hole
    // Only the first copy of a step and repeat was drawn.
    {"sr_pad_and_region_grid.gbr",
     {-2, -2, 16, 10},
     {{0, 0, true},  {5, 0, true},  {10, 0, true},  {0, 4, true},  {5, 4, true},  {10, 4, true},  // pads
      {2, 0, true},  {7, 0, true},  {12, 0, true},  {2, 4, true},  {7, 4, true},  {12, 4, true},  // regions
      {3.5, 2, false}, {13.5, 0, false}, {0, 7, false}}},
    // A clear area that stays on its clear layer was drawn dark: the composite view was off.
    {"clear_inside_two_dark_stays_clear.gbr",
     {-2, -2, 42, 30},
     {{19.05, 12.7, false}, {5.08, 5.08, false}, {5.08, 20.32, true}, {30.48, 12.7, true}, {12.7, 2.54, true}}},
    // A block of squares with round holes flashed turned by LR90 was drawn unturned: the turned
    // draw list left the polygons with voids as they were.
    {"ab_nested_blocks.gbr",
     {-1, -1, 25, 5},
     {{10.2, 0.2, true}, {10.5, 0.5, false}, {12.8, 0.8, true}, {12.5, 0.5, false},  // as defined
      {19.2, 0.2, true}, {19.5, 0.5, false}, {19.2, 2.8, true}, {19.5, 2.5, false},  // turned by 90
      {20.2, 0.2, false}, {20.5, 0.5, false}, {22.5, 0.5, false}}},
    // IPNEG was a mark on the layer only: the pads showed dark on a clear ground.
    {"image_negative.gbr",
     {-1, -1, 14, 10},
     {{5, 4, true}, {1.2, 6.8, true}, {2, 2, false}, {10, 6, true}, {9.2, 5.2, false},  // inside the image
      {0.5, 4, false}, {12, 4, false}, {5, 7.5, false}}},                               // beyond its extent
    // IJ was read and not applied: the image stayed where it was drawn.
    {"image_justify.gbr",
     {-12, -8, 45, 20},
     {{6, -5, true}, {26, 5, true}, {27.8, 5.8, true}, {10, 10, false}, {9.2, 9.2, false}}},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, GerberPicture, ::testing::ValuesIn(kPictureCases));

// The fitted picture took the extents of the first copy of a step and repeat and cut the others
// off: the copies span 13.5 x 6 mm (pads of 2 mm at 0 to 10 by 0 to 4, squares reaching 12.5).
TEST_F(GerberPicture, FittedPictureHoldsEveryStepAndRepeatCopy)
{
    const std::string design = importAndSave("sr_pad_and_region_grid.gbr");
    ASSERT_FALSE(design.empty());
    const std::string png = dir_.file("fitted.png");
    ASSERT_EQ(run({"-render", png, "-dpi", std::to_string(kDpi), design}), 0);
    GdiBitmap* picture = Gdi_ReadPng(png.c_str());
    ASSERT_NE(picture, nullptr);
    GdiSurfaceInfo s {};
    Gdi_GetBitmapInfo(picture, &s);
    EXPECT_GE(s.width, 135);
    EXPECT_GE(s.height, 60);
    Gdi_DeleteBitmap(picture);
}

} // namespace
