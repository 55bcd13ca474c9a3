// The batch picture from the command line: the headless workstation opens the design, draws it
// into the PNG and ends; a wrong option ends it with exit code 1 and no picture.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pref_settings.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_types.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

class RenderCommandLine : public testing::Test {
protected:
    void SetUp() override
    {
        base_ = dir_.file("base");
        ASSERT_EQ(Path_MakeDirectory(base_.c_str()), 1);
        const char* saved = getenv(kPrefEnvironment);
        hadEnv_ = saved != nullptr;
        savedEnv_ = saved ? saved : "";
        setenv(kPrefEnvironment, base_.c_str(), 1);
    }
    void TearDown() override
    {
        if (hadEnv_)
            setenv(kPrefEnvironment, savedEnv_.c_str(), 1);
        else
            unsetenv(kPrefEnvironment);
    }

    int run(std::initializer_list<const char*> options,
            const std::string& design = Test_DataPath("/designfile/tiny_golden.cam"))
    {
        const std::string program = Test_BinPath("/trazel32");
        std::vector<const char*> argv {program.c_str(), "-headless"};
        argv.insert(argv.end(), options);
        argv.push_back(design.c_str());
        argv.push_back(nullptr);
        return Os_RunProgram(argv.data(), dir_.path().c_str(), dir_.file("stdout.txt").c_str());
    }

    // Plays a macro in a headless run with no design; its exit code.
    int play(const std::string& macroText)
    {
        std::string macro = dir_.file("play.mac");
        FILE* f = fopen(macro.c_str(), "w");
        if (!f)
            return -1;
        fputs(macroText.c_str(), f);
        fclose(f);
        const std::string program = Test_BinPath("/trazel32");
        const char* argv[] = {program.c_str(), "-headless", "-M", macro.c_str(), nullptr};
        return Os_RunProgram(argv, dir_.path().c_str(), dir_.file("stdout.txt").c_str());
    }

    // The dark pixels of row y.
    static int darkInRow(const std::string& png, int32_t y)
    {
        GdiBitmap* picture = Gdi_ReadPng(png.c_str());
        if (!picture)
            return -1;
        GdiSurfaceInfo s {};
        Gdi_GetBitmapInfo(picture, &s);
        int dark = 0;
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) + y * s.stride);
        for (int32_t x = 0; y < s.height && x < s.width; ++x)
            dark += Gdi_PixelToColor(row[x]) == 0x000000u;
        Gdi_DeleteBitmap(picture);
        return dark;
    }

    // The picture's size and its count of dark pixels; -1 when it cannot be read.
    static std::pair<GdiSurfaceInfo, int> readPicture(const std::string& png)
    {
        GdiSurfaceInfo s {};
        GdiBitmap* picture = Gdi_ReadPng(png.c_str());
        if (!picture)
            return {s, -1};
        Gdi_GetBitmapInfo(picture, &s);
        int dark = 0;
        for (int32_t y = 0; y < s.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) + y * s.stride);
            for (int32_t x = 0; x < s.width; ++x)
                dark += Gdi_PixelToColor(row[x]) == 0x000000u;
        }
        Gdi_DeleteBitmap(picture);
        return {s, dark};
    }

    TempDir dir_;
    std::string base_;
    std::string savedEnv_;
    bool hadEnv_ = false;
};

// The fixture's zig-zag track is 8,000 units (0.6 mil) long: at 20,000 dpi the fitted picture
// shows it as a dark run on a light ground.
TEST_F(RenderCommandLine, FittedPictureShowsTheDesign)
{
    std::string png = dir_.file("board.png");
    EXPECT_EQ(run({"-render", png.c_str(), "-dpi", "20000", "-layers", "0"}), 0);
    auto [s, dark] = readPicture(png);
    EXPECT_EQ(s.width, 16);
    EXPECT_EQ(s.height, 4);
    EXPECT_GT(dark, 0) << "the track is drawn";
    EXPECT_LT(dark, s.width * s.height / 2) << "the ground stays light";
}

// A window of 1 x 0.5 mm at 254 dpi is 10 x 5 pixels; -dark puts the ground dark.
TEST_F(RenderCommandLine, WindowInMillimetresSetsThePictureSize)
{
    std::string png = dir_.file("window.png");
    EXPECT_EQ(run({"-render", png.c_str(), "-dpi", "254", "-mm", "-window", "-0.5,-0.25,1,0.5", "-dark"}), 0);
    auto [s, dark] = readPicture(png);
    EXPECT_EQ(s.width, 10);
    EXPECT_EQ(s.height, 5);
    EXPECT_GT(dark, s.width * s.height / 2);
}

TEST_F(RenderCommandLine, WrongOptionsEndWithExitCodeOneAndNoPicture)
{
    std::string png = dir_.file("bad.png");
    for (const char* layers : {"-1", "1,x", "9"}) {
        EXPECT_EQ(run({"-render", png.c_str(), "-layers", layers}), 1) << layers;
        EXPECT_EQ(Gdi_ReadPng(png.c_str()), nullptr) << layers;
    }
    EXPECT_EQ(run({"-render", png.c_str(), "-window", "0,0,-1,1"}), 1);
}

// -layers takes the layer numbers the macros use: a Gerber file read by `importgbrfile@ 0,…` is
// drawn by `-layers 0` and one read onto layer 2 by `-layers 2`, while layer 1 was never made. The
// file's 0.2 inch pads at 200 dpi are 40 pixels wide each in the picture of the saved design.
TEST_F(RenderCommandLine, ImportedLayerIsDrawnByTheNumberTheMacroReadItOnto)
{
    std::string design = dir_.file("pads.cam");
    std::string pads = Test_DataPath("/gerber/pads_200mil.gbr");
    ASSERT_EQ(play("setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + pads + "\"\nimportgbrfile@ 2,0,0,\"" + pads +
                   "\"\nsetsaveasfile@ \"" + design + "\"\n"),
              0);
    std::string png = dir_.file("pads.png");
    const char* window = "0,0,1.5,1";
    for (const char* layer : {"0", "2"}) {
        ASSERT_EQ(run({"-render", png.c_str(), "-dpi", "200", "-window", window, "-layers", layer}, design), 0) << layer;
        EXPECT_EQ(darkInRow(png, 100), 40 + 40) << "both pads across their middle row on layer " << layer;
    }
    EXPECT_EQ(run({"-render", png.c_str(), "-dpi", "200", "-window", window, "-layers", "1"}, design), 1);
}

// A file with a clear run turns the composite view on, showing its composite; a layer read after
// it, which is no entry of that composite, is still pictured when it is the one listed. The clear
// flash over the first pad of the composite's layer leaves the ground showing there.
TEST_F(RenderCommandLine, AListedLayerIsDrawnWhateverCompositeTheViewShows)
{
    std::string design = dir_.file("composite.cam");
    std::string withClear = dir_.file("clear_run.gbr");
    FILE* f = fopen(withClear.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("%FSLAX24Y24*%\n%MOIN*%\n%ADD10R,0.2000X0.2000*%\n%LPD*%\nD10*\nX2000Y5000D03*\nX10000Y5000D03*\n"
          "%LPC*%\nX2000Y5000D03*\nM02*\n",
          f);
    fclose(f);
    std::string pads = Test_DataPath("/gerber/pads_200mil.gbr");
    ASSERT_EQ(play("setup_fmtype@ 0,1\nedit_layer@ 0,-2,-2,-2,-2,\"clear\"\nedit_layer@ 1,-2,-2,-2,-2,\"pads\"\n"
                   "importgbrfile@ 0,0,0,\"" + withClear + "\"\nimportgbrfile@ 1,0,0,\"" + pads +
                   "\"\nsetsaveasfile@ \"" + design + "\"\n"),
              0);
    std::string png = dir_.file("listed.png");
    const char* window = "0,0,1.5,1";
    ASSERT_EQ(run({"-render", png.c_str(), "-dpi", "200", "-window", window, "-layers", "1"}, design), 0);
    EXPECT_EQ(darkInRow(png, 100), 40 + 40) << "the plain layer's two pads";
    ASSERT_EQ(run({"-render", png.c_str(), "-dpi", "200", "-window", window, "-layers", "0"}, design), 0);
    EXPECT_EQ(darkInRow(png, 100), 40) << "the composite's layer: its first pad cleared by the clear run";
}

} // namespace

namespace {

// A text added to a design keeps its font across a save and an open: the second save gives the
// first file again byte for byte (the stroke font's *FONTS section, the extents and the view's
// window included), and the picture of the reopened design shows the text.
TEST_F(RenderCommandLine, TextSavedAndOpenedAgainKeepsItsFontAndIsDrawn)
{
    const std::string first = dir_.file("first.cam"), second = dir_.file("second.cam");
    ASSERT_EQ(play("setunit@ 1\naddtext@ 5, 30, 0, 0, \"HELLO\"\nsetsaveasfile@ \"" + first + "\"\nsetopenfile@ \"" +
                   first + "\"\nsetsaveasfile@ \"" + second + "\"\n"),
              0);
    std::string a, b;
    ASSERT_TRUE(Os_ReadFile(first.c_str(), a));
    ASSERT_TRUE(Os_ReadFile(second.c_str(), b));
    ASSERT_NE(a.find("FONTHEADER2 "), std::string::npos) << "the first save writes the text's font";
    a.replace(a.find("first.cam"), 9, "second.cam");
    EXPECT_TRUE(a == b) << "the second save gives the first again";
    const std::string png = dir_.file("text.png");
    ASSERT_EQ(run({"-render", png.c_str(), "-dpi", "1016", "-mm", "-window", "4,29,10,3"}, second), 0);
    auto [s, dark] = readPicture(png);
    EXPECT_EQ(s.width, 400);
    EXPECT_GT(dark, 100) << "the text is drawn";
}

} // namespace

namespace {

// A rout of a drill file (G00 to the start, M15, G01 moves, M16) is pictured as its tool swept
// along the path: at 254 dpi the 1 mm tool is 10 pixels across, and the path ends half a tool past
// its last point.
TEST_F(RenderCommandLine, RoutPathOfADrillFileIsTheToolSweptAlongIt)
{
    std::string design = dir_.file("rout.cam");
    ASSERT_EQ(play("nc_import_drill_pl@ 0,0,\"" + Test_DataPath("/nc/rout_path.drl") + "\"\nsetsaveasfile@ \"" +
                   design + "\"\n"),
              0);
    std::string png = dir_.file("rout.png");
    ASSERT_EQ(run({"-render", png.c_str(), "-dpi", "254", "-mm", "-window", "0,0,25,15", "-layers", "0"}, design), 0);
    const int along = darkInRow(png, 100); // y = 5 mm: the first move, 10 mm and the round ends
    EXPECT_GE(along, 100);
    EXPECT_LE(along, 112);
    for (int32_t row : {85, 75, 60}) // y = 6.5, 7.5 and 9 mm: the second move, the tool's width
        EXPECT_NEAR(darkInRow(png, row), 10, 1) << row;
    EXPECT_EQ(darkInRow(png, 40), 0) << "nothing past the path's end";
}

} // namespace
