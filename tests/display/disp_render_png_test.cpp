// The batch picture: sizes, colours, layer choice and the view left as it was.
#include <cstdio>
#include <string>

#include "core/msg_catalog.h"
#include "display/disp_render.h"
#include "disp_scene.h"
#include "platform/gdi/gdi_png.h"
#include "platform/ui/headless/ui_responder.h"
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

    // The width and height a PNG file's header gives (0 x 0 when there is none).
    static std::pair<uint32_t, uint32_t> pngSize(const std::string& path)
    {
        unsigned char header[24] = {};
        std::FILE* f = std::fopen(path.c_str(), "rb");
        size_t n = f ? std::fread(header, 1, sizeof header, f) : 0;
        if (f)
            std::fclose(f);
        if (n != sizeof header)
            return {0, 0};
        auto word = [&](int at) {
            return uint32_t {header[at]} << 24 | uint32_t {header[at + 1]} << 16 | uint32_t {header[at + 2]} << 8 |
                   header[at + 3];
        };
        return {word(16), word(20)};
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

// A picture is drawn in tiles (as large as memory allows, here forced small); a polygon with slanted
// edges, round and square flashes and tracks that cross the tiles' edges give the same picture as
// one tile of more than 2048 pixels draws. Polygons cut by a tile's edge were cut along a slanted
// line or filled to the edge, so tiles were kept at 2048 pixels a side at most and larger
// pictures showed seams.
TEST_F(RenderPng, TilesJoinExactlyInAPictureOfMoreThan2048Pixels)
{
    int32_t round = addAperture(kApTypeRound, kInch / 3, kInch / 3);
    int32_t square = addAperture(kApTypeSquare, kInch / 4, kInch / 4);
    for (int i = 0; i < 24; ++i) {
        flash(i % 2 ? round : square, kInch * 2 * i / 3 + kInch / 7, (i % 3) * kInch / 2 + kInch / 5);
        line({{kInch * i, kInch * 2}, {kInch * i + kInch * 3 / 2, -kInch / 3}}, kInch / 30);
    }
    SList* v = Node_NewList();
    for (GeomPoint p : {GeomPoint {kInch / 3, kInch / 4}, GeomPoint {kInch * 12, kInch * 5 / 2},
                        GeomPoint {kInch * 24, kInch / 3}, GeomPoint {kInch * 12, kInch * 7 / 5},
                        GeomPoint {kInch / 3, kInch / 4}})
        Vtx_Append(v, p.x, p.y, 0);
    DrawAttr a {layer, 0, kFillFilled, 0};
    Item_CreatePolygon(w, Dsn_Items(w), v, &a, 0, kPolyPlain, nullptr, 1);
    RenderOptions o;
    o.dpi = 100;
    o.fit = false;
    o.window = Box {0, kInch * 2, kInch * 25, 0};
    GdiBitmap* whole = renderAndRead(o);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(info(whole).width, 2500);
    for (int32_t side : {97, 256, 1000}) {
        o.tileSide = side;
        GdiBitmap* tiled = renderAndRead(o);
        ASSERT_NE(tiled, nullptr);
        int64_t differing = 0;
        for (int32_t y = 0; y < info(whole).height; ++y)
            for (int32_t x = 0; x < info(whole).width; ++x)
                differing += pixel(whole, x, y) != pixel(tiled, x, y);
        EXPECT_EQ(differing, 0) << "tiles of " << side << " pixels";
        Gdi_DeleteBitmap(tiled);
    }
    EXPECT_GT(darkInRow(whole, 100), 500);
    Gdi_DeleteBitmap(whole);
}

// A picture wider than a drawing may be (32,768 pixels) is drawn in tiles across and written band
// by band: it failed with "not enough memory" although it was far below the pixel limit.
TEST_F(RenderPng, PictureWiderThan32768PixelsIsMade)
{
    RenderOptions o;
    o.dpi = 20000;
    o.fit = false;
    o.window = Box {0, kInch / 1000, 2 * kInch, 0};
    std::string path = dir_.file("wide.png");
    ASSERT_EQ(Disp_RenderToPng(w, o, path.c_str()), 1);
    EXPECT_EQ(pngSize(path), std::make_pair(40000u, 20u));
}

// A picture over the limit is refused with its size and the limit, not with a lack of memory.
TEST_F(RenderPng, TooLargeAPictureNamesItsSizeAndTheLimit)
{
    UiResponder_Clear();
    RenderOptions o;
    o.dpi = 10000;
    o.fit = false;
    o.window = Box {0, 2 * kInch, 2 * kInch, 0};
    EXPECT_EQ(Disp_RenderToPng(w, o, dir_.file("large.png").c_str()), 0);
    std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("20000 by 20000 pixels, more than the 200000000 pixels"), std::string::npos) << boxes[0];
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
