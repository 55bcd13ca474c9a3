// The batch picture: sizes, colours, layer choice and the view left as it was.
#include <string>

#include "core/msg_catalog.h"
#include "display/disp_render.h"
#include "disp_scene.h"
#include "platform/gdi/gdi_png.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

constexpr int32_t kInch = kUnitsPerInch;

class RenderPng : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        // One inch of 0.1 inch track along the x axis on the first layer.
        line({{0, 0}, {kInch, 0}}, kInch / 10);
    }
    void TearDown() override
    {
        Msg_CloseCatalog();
        DispScene::TearDown();
    }

    // Renders and reads the picture back (null when nothing was written).
    GdiBitmap* renderAndRead(const RenderOptions& o)
    {
        std::string path = dir_.file("board.png");
        if (!Disp_RenderToPng(w, o, path.c_str()))
            return nullptr;
        return Gdi_ReadPng(path.c_str());
    }

    static GdiColor pixel(GdiBitmap* b, int32_t x, int32_t y)
    {
        GdiSurfaceInfo s {};
        Gdi_GetBitmapInfo(b, &s);
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) + y * s.stride);
        return Gdi_PixelToColor(row[x]);
    }
    static GdiSurfaceInfo info(GdiBitmap* b)
    {
        GdiSurfaceInfo s {};
        Gdi_GetBitmapInfo(b, &s);
        return s;
    }

    // The dark pixels of row y and of column x.
    static int darkInRow(GdiBitmap* b, int32_t y)
    {
        int n = 0;
        for (int32_t x = 0; x < info(b).width; ++x)
            n += pixel(b, x, y) == 0x000000u;
        return n;
    }
    static int darkInColumn(GdiBitmap* b, int32_t x)
    {
        int n = 0;
        for (int32_t y = 0; y < info(b).height; ++y)
            n += pixel(b, x, y) == 0x000000u;
        return n;
    }

    TempDir dir_;
};

// Fit: the track's extents (1.1 x 0.1 inch with its round ends) plus 2 % and at least a pixel.
TEST_F(RenderPng, FitToTheDesignGivesDarkTrackOnLightGround)
{
    RenderOptions o;
    o.dpi = 100;
    GdiBitmap* b = renderAndRead(o);
    ASSERT_NE(b, nullptr);
    GdiSurfaceInfo s = info(b);
    EXPECT_EQ(s.width, 115);
    EXPECT_EQ(s.height, 12);
    EXPECT_EQ(pixel(b, s.width / 2, s.height / 2), 0x000000u) << "the track is dark";
    EXPECT_EQ(pixel(b, 0, 0), 0xFFFFFFu) << "the margin is light";
    Gdi_DeleteBitmap(b);

    o.lightOnDark = true;
    b = renderAndRead(o);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pixel(b, info(b).width / 2, info(b).height / 2), 0xFFFFFFu);
    EXPECT_EQ(pixel(b, 0, 0), 0x000000u);
    Gdi_DeleteBitmap(b);
}

// A window in world units at 50 dpi: one pixel is 0.02 inch.
TEST_F(RenderPng, WindowAndResolutionSetThePictureSize)
{
    RenderOptions o;
    o.dpi = 50;
    o.fit = false;
    o.window = Box {-kInch, kInch, kInch, -kInch};
    GdiBitmap* b = renderAndRead(o);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(info(b).width, 100);
    EXPECT_EQ(info(b).height, 100);
    EXPECT_EQ(pixel(b, 75, 50), 0x000000u) << "half an inch right of the centre lies on the track";
    EXPECT_EQ(pixel(b, 25, 50), 0xFFFFFFu) << "left of the origin nothing is drawn";
    Gdi_DeleteBitmap(b);
}

// A pixel is dark exactly when its centre lies inside an object: a 0.2 inch pad at 200 dpi is 40
// pixels wide and high, not 41, and the 0.1 inch track along y = 0 shows its upper 10 rows. The
// pads sit on pixel edges, square at (0.5, 1), round at (1, 1) inch, in a window of 1.5 inch from
// the origin.
TEST_F(RenderPng, ObjectsCoverThePixelsWhoseCentresTheyHoldNotOneMore)
{
    int32_t square = addAperture(kApTypeSquare, kInch / 5, kInch / 5);
    int32_t round = addAperture(kApTypeRound, kInch / 5, kInch / 5);
    flash(square, kInch / 2, kInch);
    flash(round, kInch, kInch);
    RenderOptions o;
    o.dpi = 200;
    o.fit = false;
    o.window = Box {0, kInch * 3 / 2, kInch * 3 / 2, 0};
    GdiBitmap* b = renderAndRead(o);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(darkInRow(b, 100), 40 + 40) << "both pads across their middle row";
    EXPECT_EQ(pixel(b, 80, 100), 0x000000u) << "the square's first column";
    EXPECT_EQ(pixel(b, 120, 100), 0xFFFFFFu) << "the column after the square";
    EXPECT_EQ(pixel(b, 100, 80), 0x000000u) << "the square's first row";
    EXPECT_EQ(pixel(b, 100, 120), 0xFFFFFFu) << "the row below the square";
    EXPECT_EQ(darkInColumn(b, 100), 40 + 10) << "the square's middle column, and the track";
    EXPECT_EQ(darkInColumn(b, 199), 40 + 10) << "the round pad's middle column, left of its centre";
    EXPECT_EQ(darkInColumn(b, 40), 10) << "the track alone";
    Gdi_DeleteBitmap(b);
}

// A stroke of no width (a board outline drawn with a zero-size aperture) was drawn as a one-pixel
// line at twice the picture's resolution and sampled at the pixel centres, so it showed as
// scattered dots; it shows as an unbroken hairline, one picture pixel wide. A line narrower than a
// pixel shows where it covers pixel centres.
TEST_F(RenderPng, StrokeOfNoWidthIsAnUnbrokenHairline)
{
    int32_t zero = addAperture(kApTypeRound, 0, 0);
    line({{0, kInch / 2}, {kInch, kInch * 3 / 4}}, 0);  // rises one pixel every four columns
    line({{0, kInch / 4}, {kInch, kInch / 4}}, -1)->aperture = zero; // on the edge between two rows
    line({{0, kInch + kInch / 200}, {kInch, kInch + kInch / 200}}, kInch / 200);
    RenderOptions o;
    o.dpi = 100;
    o.fit = false;
    o.window = Box {0, kInch * 3 / 2, kInch, kInch / 10};
    GdiBitmap* b = renderAndRead(o);
    ASSERT_NE(b, nullptr);
    auto darkBetween = [&](int32_t x, int32_t top, int32_t bottom) {
        int n = 0;
        for (int32_t y = top; y <= bottom; ++y)
            n += pixel(b, x, y) == 0x000000u;
        return n;
    };
    for (int32_t x = 1; x < 99; ++x) {
        SCOPED_TRACE(x);
        const int32_t diagonalRow = 100 - x / 4; // y = 0.5 + x / 400 inch, rows counted from 1.5 inch down
        EXPECT_GE(darkBetween(x, diagonalRow - 2, diagonalRow + 1), 1) << "the sloped hairline";
        EXPECT_LE(darkBetween(x, diagonalRow - 2, diagonalRow + 1), 2);
        EXPECT_GE(darkBetween(x, 124, 125), 1) << "the hairline on a pixel edge";
        EXPECT_EQ(pixel(b, x, 49), 0x000000u) << "the half-pixel line over the centres of its row";
        EXPECT_EQ(darkBetween(x, 0, 47) + darkBetween(x, 51, 70), 0) << "nothing else";
    }
    Gdi_DeleteBitmap(b);
}

TEST_F(RenderPng, OnlyTheChosenLayersAreDrawn)
{
    Layer* second = Layer_GetOrCreate(w->layers, 1);
    line({{0, kInch / 2}, {kInch, kInch / 2}}, kInch / 10, kFillRoundEnds, second);
    RenderOptions o;
    o.dpi = 50;
    o.fit = false;
    o.window = Box {-kInch, kInch, kInch, -kInch};
    o.layers = {1};
    GdiBitmap* b = renderAndRead(o);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pixel(b, 75, 50), 0xFFFFFFu) << "layer 0 is left out";
    EXPECT_EQ(pixel(b, 75, 25), 0x000000u) << "layer 1 is drawn";
    Gdi_DeleteBitmap(b);
    EXPECT_EQ(layer->state, 0) << "the layer switches are as they were";
}

TEST_F(RenderPng, BadRequestsWriteNothingAndLeaveTheViewAsItWas)
{
    WsXY size = w->view->worldSize[w->editorMode];
    void* target = w->window->deviceContext;
    struct Row {
        const char* what;
        RenderOptions options;
    };
    RenderOptions noDpi;
    noDpi.dpi = 0;
    RenderOptions missingLayer;
    missingLayer.layers = {7};
    RenderOptions huge;
    huge.dpi = 100000;
    huge.fit = false;
    huge.window = Box {-50 * kInch, 50 * kInch, 50 * kInch, -50 * kInch};
    RenderOptions flat;
    flat.fit = false;
    flat.window = Box {0, 0, kInch, 0};
    const Row rows[] = {{"resolution 0", noDpi}, {"layer 7", missingLayer}, {"10 G pixels", huge}, {"no area", flat}};
    for (const Row& row : rows) {
        std::string path = dir_.file("bad.png");
        EXPECT_EQ(Disp_RenderToPng(w, row.options, path.c_str()), 0) << row.what;
        EXPECT_EQ(Gdi_ReadPng(path.c_str()), nullptr) << row.what;
    }
    EXPECT_EQ(w->view->worldSize[w->editorMode].x, size.x);
    EXPECT_EQ(w->window->deviceContext, target);
}

} // namespace
