// Device contexts and objects: the default state, selection and ownership rules, stale handles,
// device capabilities, monochrome surfaces, the device seam, window DCs over a window's pixel
// buffer, and PNG files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_test_support.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_window.h"
#include "support/temp_dir.h"

namespace {

// Frees the stock objects and the font engine once every test has run, so that leak checks see
// what the tests left behind, not the caches.
class GdiEnvironment : public testing::Environment {
public:
    void TearDown() override { Gdi_Shutdown(); }
};

// Registration runs during static initialization, before main, and the variable exists only to
// make that call happen. GoogleTest takes ownership of the environment object, so nothing here
// deletes it.
[[maybe_unused]] testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new GdiEnvironment);

} // namespace

TEST(GdiDc, NewDcHasTheDefaultState)
{
    GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(Gdi_GetRop2(dc), kGdiR2CopyPen);
    EXPECT_EQ(Gdi_GetBkMode(dc), kGdiOpaque);
    EXPECT_EQ(Gdi_GetBkColor(dc), kGdiWhite);
    EXPECT_EQ(Gdi_GetTextColor(dc), kGdiBlack);
    EXPECT_EQ(Gdi_GetPolyFillMode(dc), kGdiAlternate);
    EXPECT_EQ(Gdi_GetTextAlign(dc), kGdiTaLeft | kGdiTaTop);
    EXPECT_EQ(Gdi_GetCurrentPen(dc), Gdi_GetStockPen(kGdiBlackPen));
    EXPECT_EQ(Gdi_GetCurrentBrush(dc), Gdi_GetStockBrush(kGdiWhiteBrush));
    GdiSurfaceInfo surface {};
    ASSERT_TRUE(Gdi_GetSurface(dc, &surface));
    EXPECT_EQ(surface.width, 1) << "a memory DC starts with a 1 x 1 monochrome bitmap";
    EXPECT_EQ(surface.bitsPerPixel, 1);
    // The setters return the previous value, so 0 can only mean refusal. The next line gets
    // kGdiR2CopyPen back, which shows that the refused call left the mode as it was.
    EXPECT_EQ(Gdi_SetRop2(dc, 99), 0) << "out-of-range values are refused";
    EXPECT_EQ(Gdi_SetRop2(dc, kGdiR2XorPen), kGdiR2CopyPen);
    EXPECT_EQ(Gdi_SetBkMode(dc, 7), 0);
    EXPECT_TRUE(Gdi_DeleteDC(dc));
}

// Selection hands back the previous object; an object in use is not deleted; a bitmap sits in
// one DC at a time.
TEST(GdiDc, SelectedObjectsAreNotDeleted)
{
    GdiDC* a = Gdi_CreateMemoryDC(nullptr);
    GdiDC* b = Gdi_CreateMemoryDC(nullptr);
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 3, Gdi_Rgb(1, 2, 3));
    GdiPen* previous = Gdi_SelectPen(a, pen);
    EXPECT_EQ(previous, Gdi_GetStockPen(kGdiBlackPen));
    // The refused deletion must leave the pen alive and selected, since the next line expects to
    // get the same handle back from the DC.
    EXPECT_EQ(Gdi_DeletePen(pen), 0);
    EXPECT_EQ(Gdi_SelectPen(a, previous), pen);
    EXPECT_EQ(Gdi_DeletePen(pen), 1);
    GdiBitmap* bitmap = Gdi_CreateBitmap(4, 4, 32);
    GdiBitmap* stock = Gdi_SelectBitmap(a, bitmap);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(Gdi_SelectBitmap(b, bitmap), nullptr) << "already in another DC";
    EXPECT_EQ(Gdi_DeleteBitmap(bitmap), 0);
    // Selecting the stock bitmap back into the first DC frees the other one, so the selection
    // refused above now succeeds.
    Gdi_SelectBitmap(a, stock);
    EXPECT_NE(Gdi_SelectBitmap(b, bitmap), nullptr);
    // This DC goes while the bitmap is still selected into it. The bitmap itself survives and
    // still has to be deleted by its creator.
    Gdi_DeleteDC(b);
    EXPECT_EQ(Gdi_DeleteBitmap(bitmap), 1) << "deleting the DC gives its bitmap up";
    Gdi_DeleteDC(a);
}

// Handles that were deleted, or never made here, fail without touching anything.
TEST(GdiDc, StaleHandlesFailHarmlessly)
{
    GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
    GdiBrush* brush = Gdi_CreateSolidBrush(kGdiWhite);
    ASSERT_TRUE(Gdi_DeleteBrush(brush));
    EXPECT_EQ(Gdi_SelectBrush(dc, brush), nullptr);
    EXPECT_EQ(Gdi_DeleteBrush(brush), 0);
    auto* pen = reinterpret_cast<GdiPen*>(brush);
    EXPECT_EQ(Gdi_SelectPen(dc, pen), nullptr) << "a handle of another kind";
    // Unlike a pen in use, which gives 0, a stock pen reports success here and stays usable, as
    // the selection below shows.
    EXPECT_EQ(Gdi_DeletePen(Gdi_GetStockPen(kGdiWhitePen)), 1) << "stock objects are never deleted";
    EXPECT_NE(Gdi_SelectPen(dc, Gdi_GetStockPen(kGdiWhitePen)), nullptr);
    ASSERT_TRUE(Gdi_DeleteDC(dc));
    EXPECT_EQ(Gdi_DeleteDC(dc), 0);
    EXPECT_EQ(Gdi_Rectangle(dc, 0, 0, 2, 2), 0);
    EXPECT_EQ(Gdi_GetPixel(dc, 0, 0), kGdiInvalidColor);
    // Blackness needs no source, so the null source is legitimate and the failure comes from the
    // deleted DC.
    EXPECT_EQ(Gdi_BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, kGdiRopBlackness), 0);
    // The creation functions signal a refused argument with null, so these five calls leave
    // nothing to delete.
    EXPECT_EQ(Gdi_CreatePen(9, 1, 0), nullptr);
    EXPECT_EQ(Gdi_CreateHatchBrush(6, 0), nullptr);
    EXPECT_EQ(Gdi_CreateBitmap(0, 5, 32), nullptr);
    EXPECT_EQ(Gdi_CreateBitmap(5, 5, 8), nullptr);
    EXPECT_EQ(Gdi_CreateBitmap(40000, 5, 32), nullptr);
}

TEST(GdiDc, DeviceCapsDescribeTheSurface)
{
    Canvas colour(30, 20);
    Canvas mono(30, 20, 1);
    // 2^24 = 16,777,216 colours, eight bits each for red, green and blue.
    EXPECT_EQ(Gdi_GetDeviceCaps(colour.dc(), kGdiCapNumColors), 1 << 24);
    EXPECT_EQ(Gdi_GetDeviceCaps(mono.dc(), kGdiCapNumColors), 2);
    EXPECT_EQ(Gdi_GetDeviceCaps(mono.dc(), kGdiCapBitsPixel), 1);
    EXPECT_EQ(Gdi_GetDeviceCaps(colour.dc(), kGdiCapHorzRes), 30);
    EXPECT_EQ(Gdi_GetDeviceCaps(colour.dc(), kGdiCapVertRes), 20);
    EXPECT_TRUE(Gdi_GetDeviceCaps(colour.dc(), kGdiCapRasterCaps) & kGdiRcBitBlt);
    EXPECT_EQ(Gdi_GetDeviceCaps(colour.dc(), kGdiCapLogPixelsY), 96);
    // The new bitmap takes its depth from the surface of the DC passed in, here one bit. It is
    // never selected, so it can be deleted straight away.
    GdiBitmap* compatible = Gdi_CreateCompatibleBitmap(mono.dc(), 3, 3);
    GdiSurfaceInfo info {};
    ASSERT_TRUE(Gdi_GetBitmapInfo(compatible, &info));
    EXPECT_EQ(info.bitsPerPixel, 1);
    Gdi_DeleteBitmap(compatible);
}

// On a monochrome surface a colour draws as the nearer of white and black; XOR flips bits.
TEST(GdiDc, MonochromeSurfacesTakeTheNearestOfBlackAndWhite)
{
    Canvas c(8, 2, 1);
    {
        // White sums to 3 * 255 = 765, so the midpoint is 382.5: 128 + 128 + 127 = 383 falls on
        // the white side, and one less falls on the black side.
        Tools t(c.dc(), Gdi_GetStockPen(kGdiNullPen), Gdi_CreateSolidBrush(Gdi_Rgb(128, 128, 127)));
        Gdi_Rectangle(c.dc(), 0, 0, 4, 1); // sum 383: white
    }
    {
        Tools t(c.dc(), Gdi_GetStockPen(kGdiNullPen), Gdi_CreateSolidBrush(Gdi_Rgb(128, 127, 127)));
        Gdi_Rectangle(c.dc(), 4, 0, 8, 1); // sum 382: black
    }
    // 255 + 200 + 0 = 455 is above the midpoint, so this pen counts as white and XOR inverts what
    // it touches. The line from 2 to 6 leaves out its end pixel: columns 2 and 3 turn from white
    // to black, 4 and 5 from black to white.
    Tools t(c.dc(), Gdi_CreatePen(kGdiPsSolid, 1, Gdi_Rgb(255, 200, 0)), Gdi_GetStockBrush(kGdiNullBrush));
    Gdi_SetRop2(c.dc(), kGdiR2XorPen);
    GdiPoint across[] = {{2, 0}, {6, 0}};
    Gdi_Polyline(c.dc(), across, 2);
    EXPECT_EQ(c.art(), picture({"##..##..", "........"}));
    EXPECT_EQ(Gdi_GetPixel(c.dc(), 4, 0), kGdiWhite);
}

// The device seam: a module hands in its own 32-bit surface and hears which pixels each call
// changed; the release hook runs when the DC goes.
TEST(GdiDc, DeviceDcReportsChangedPixels)
{
    // The device holds a bare pointer to this object, so it has to outlive the DC; the release
    // hook still writes to it during Gdi_DeleteDC.
    struct Page {
        std::vector<uint32_t> pixels = std::vector<uint32_t>(50 * 40, 0xFF000000u);
        std::vector<GdiRect> changes;
        bool released = false;
    } page;
    GdiDevice device {};
    device.context = &page;
    // The hooks are plain function pointers, so the lambdas capture nothing and reach the page
    // through the context argument. A row is 50 * 4 = 200 bytes long.
    device.pixels = [](void* context, GdiSurfaceInfo* out) {
        auto* p = static_cast<Page*>(context);
        *out = GdiSurfaceInfo {p->pixels.data(), 50, 40, 50 * 4, 32};
        return 1;
    };
    device.changed = [](void* context, const GdiRect* rect) { static_cast<Page*>(context)->changes.push_back(*rect); };
    device.release = [](void* context) { static_cast<Page*>(context)->released = true; };
    device.technology = kGdiTechRasterPrinter;
    device.dotsPerInchX = device.dotsPerInchY = 300;
    GdiDC* dc = Gdi_CreateDeviceDC(&device);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapTechnology), kGdiTechRasterPrinter);
    // 50 / 300 inch * 25.4 = 4.23 mm, given as the whole number 4.
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapHorzSize), 4) << "50 pixels at 300 dots per inch";
    GdiDC* memory = Gdi_CreateMemoryDC(dc);
    EXPECT_EQ(Gdi_GetDeviceCaps(memory, kGdiCapLogPixelsX), 300) << "memory DCs follow their reference";
    Gdi_DeleteDC(memory);
    Gdi_Rectangle(dc, 10, 5, 20, 9);
    // One call gives one report, whose rectangle excludes its right and bottom edges just as the
    // drawn box does.
    ASSERT_EQ(page.changes.size(), 1u);
    EXPECT_EQ(page.changes[0].left, 10);
    EXPECT_EQ(page.changes[0].top, 5);
    EXPECT_EQ(page.changes[0].right, 20);
    EXPECT_EQ(page.changes[0].bottom, 9);
    // Index 6 * 50 + 12 = 312 is pixel (12, 6), inside the one-pixel border, so it shows the fill
    // and not the outline.
    EXPECT_EQ(page.pixels[6 * 50 + 12], 0xFFFFFFFFu);
    // The box starts at (60, 60), wholly beyond the 50 x 40 surface.
    Gdi_Rectangle(dc, 60, 60, 70, 70);
    EXPECT_EQ(page.changes.size(), 1u) << "nothing visible changed, nothing reported";
    Gdi_DeleteDC(dc);
    EXPECT_TRUE(page.released);
}

class GdiWindow : public testing::Test {
protected:
    void SetUp() override
    {
        UiClass windowClass {"GDIWIN", Ui_DefWindowProc, 0, 0, 0x000000};
        // A failed ASSERT in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // the shutdown happens either way.
        ASSERT_TRUE(Ui_RegisterClass(&windowClass));
        window_ = Ui_CreateWindow("GDIWIN", "", kWsPopup | kWsVisible, 0, 0, 40, 30, nullptr, 0, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override { Ui_Shutdown(); }

    // The buffer is fetched anew on each call because a resize may replace it. The stride counts
    // pixels, not bytes, and nothing checks the range, so x and y must lie inside the window.
    uint32_t pixel(int32_t x, int32_t y)
    {
        UiPixels pixels {};
        Ui_GetPixels(window_, &pixels);
        return pixels.pixels[y * pixels.stride + x];
    }

    UiWindow* window_ = nullptr;
};

// A window DC draws into the window's pixel buffer, follows it when the window is resized, and
// is released only against its own window.
TEST_F(GdiWindow, WindowDcDrawsIntoThePixelBuffer)
{
    GdiDC* dc = Gdi_GetDC(window_);
    ASSERT_NE(dc, nullptr);
    Tools t(dc, Gdi_GetStockPen(kGdiNullPen), Gdi_CreateSolidBrush(Gdi_Rgb(255, 0, 0)));
    Gdi_Rectangle(dc, 2, 2, 6, 6);
    EXPECT_EQ(pixel(3, 3), 0xFFFF0000u);
    // Without a pen the box covers 2 to 5 in both directions, so (6, 6) keeps the background.
    EXPECT_EQ(pixel(6, 6), 0xFF000000u);
    // The DC is held across the resize on purpose. Pixel (75, 55), checked below, lies outside the
    // old 40 x 30 buffer, so it can only be right if the DC draws into the new one.
    Ui_MoveWindow(window_, 0, 0, 80, 60, false);
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapHorzRes), 80);
    Gdi_Rectangle(dc, 70, 50, 80, 60);
    EXPECT_EQ(pixel(75, 55), 0xFFFF0000u);
    UiWindow* other = Ui_CreateWindow("GDIWIN", "", kWsPopup, 0, 0, 10, 10, nullptr, 0, nullptr);
    // The refused release must leave the DC valid, because the release against the right window
    // has to succeed afterwards.
    EXPECT_EQ(Gdi_ReleaseDC(other, dc), 0);
    EXPECT_EQ(Gdi_ReleaseDC(window_, dc), 1);
}

// A paint DC draws only inside the paint rectangle.
TEST_F(GdiWindow, PaintDcIsClippedToThePaintRectangle)
{
    UiPaint first {};
    // Gdi_BeginPaint is an argument, so it runs before Gdi_EndPaint. This uses up the paint
    // pending since creation; otherwise the next one could cover the whole window and the count
    // below would be too high.
    Gdi_EndPaint(window_, &first, Gdi_BeginPaint(window_, &first)); // the creation's paint
    UiRect damaged {5, 5, 10, 8};
    Ui_InvalidateRect(window_, &damaged, false);
    UiPaint paint {};
    GdiDC* dc = Gdi_BeginPaint(window_, &paint);
    ASSERT_NE(dc, nullptr);
    {
        // The block ends the Tools object while the DC is still valid, before Gdi_EndPaint takes
        // it back.
        Tools t(dc, Gdi_GetStockPen(kGdiNullPen), Gdi_CreateSolidBrush(kGdiWhite));
        Gdi_Rectangle(dc, 0, 0, 40, 30);
    }
    EXPECT_TRUE(Gdi_EndPaint(window_, &paint, dc));
    // The whole window is counted, so a pixel drawn outside the damaged area would show up too.
    // That area is 10 - 5 = 5 wide and 8 - 5 = 3 high.
    int count = 0;
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 40; ++x)
            count += pixel(x, y) == 0xFFFFFFFFu;
    }
    EXPECT_EQ(count, 5 * 3);
}

// PNG files keep every pixel of colour and monochrome surfaces; files that are no PNG, or are
// cut short, give no bitmap; a file that cannot be written leaves nothing behind.
TEST(GdiPng, RoundTripKeepsEveryPixel)
{
    TempDir dir;
    Canvas colour(37, 11);
    for (uint32_t i = 0; i < 37 * 11; ++i)
        Gdi_SetPixel(colour.dc(), static_cast<int32_t>(i % 37), static_cast<int32_t>(i / 37), Gdi_Rgb(i * 7, i * 13, i));
    // Thirteen one-bit pixels fill one byte and five bits of the next, so the pixel at (12, 4)
    // checks the partly used last byte of the last row.
    Canvas mono(13, 5, 1);
    Gdi_SetPixel(mono.dc(), 12, 4, kGdiWhite);
    Gdi_SetPixel(mono.dc(), 0, 0, kGdiWhite);
    // Both rounds write the same path, so round.png ends up holding the monochrome picture, and
    // that is the file cut in half below.
    for (Canvas* c : {&colour, &mono}) {
        std::string path = dir.file("round.png");
        ASSERT_TRUE(Gdi_WritePng(c->dc(), path.c_str()));
        GdiBitmap* back = Gdi_ReadPng(path.c_str());
        ASSERT_NE(back, nullptr);
        GdiSurfaceInfo info {};
        Gdi_GetBitmapInfo(back, &info);
        PixelDiff diff = comparePixels(c->surface(), info);
        EXPECT_FALSE(diff.sizeDiffers);
        EXPECT_EQ(diff.count, 0);
        Gdi_DeleteBitmap(back);
    }
    std::string good = dir.file("round.png");
    std::ifstream in(good, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string cut = dir.file("cut.png");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Gdi_ReadPng opens it. The text file below relies on the same thing.
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    EXPECT_EQ(Gdi_ReadPng(cut.c_str()), nullptr);
    std::string text = dir.file("text.png");
    std::ofstream(text) << "not a picture";
    EXPECT_EQ(Gdi_ReadPng(text.c_str()), nullptr);
    EXPECT_EQ(Gdi_ReadPng(dir.file("missing.png").c_str()), nullptr);
    std::string nowhere = dir.file("no/such/folder/x.png");
    EXPECT_EQ(Gdi_WritePng(colour.dc(), nowhere.c_str()), 0);
    // Opening for reading creates nothing, so a null result shows that the failed write left no
    // file at that path.
    EXPECT_EQ(std::fopen(nowhere.c_str(), "rb"), nullptr);
}
