// Page devices: a device DC over a white page of its own size, resolution and depth.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_page.h"
#include "support/gdi_golden.h"

namespace {

uint32_t pagePixel(GdiDC* dc, int32_t x, int32_t y)
{
    GdiSurfaceInfo s {};
    EXPECT_TRUE(Gdi_GetSurface(dc, &s));
    return surfaceRgb(s, x, y);
}

// The page reports its own geometry, not a screen's: a printer of 300 by 600 dots per inch with a
// page of 2 by 1 inches.
TEST(GdiPage, ReportsItsSizeResolutionAndTechnology)
{
    GdiPageFormat format {600, 600, 300, 600, 32, kGdiTechPlotter};
    GdiDC* dc = Gdi_CreatePageDC(&format);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapTechnology), kGdiTechPlotter);
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapHorzRes), 600);
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapVertRes), 600);
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapLogPixelsX), 300);
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapLogPixelsY), 600);
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapHorzSize), 51) << "2 inches";
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapVertSize), 25) << "1 inch";
    EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapNumColors), 1 << 24);
    EXPECT_TRUE(Gdi_GetDeviceCaps(dc, kGdiCapRasterCaps) & kGdiRcBitBlt);
    GdiDC* memory = Gdi_CreateMemoryDC(dc);
    EXPECT_EQ(Gdi_GetDeviceCaps(memory, kGdiCapTechnology), kGdiTechPlotter) << "memory DCs follow the page";
    Gdi_DeleteDC(memory);
    Gdi_DeleteDC(dc);
}

// Paper starts white; drawing lands on the page, which the DC hands out and frees with itself.
TEST(GdiPage, StartsWhiteAndKeepsWhatIsDrawn)
{
    for (int depth : {1, 32}) {
        SCOPED_TRACE(depth);
        GdiPageFormat format {40, 30, 100, 100, depth, 0};
        GdiDC* dc = Gdi_CreatePageDC(&format);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapTechnology), kGdiTechRasterPrinter);
        EXPECT_EQ(Gdi_GetDeviceCaps(dc, kGdiCapNumColors), depth == 1 ? 2 : 1 << 24);
        EXPECT_EQ(pagePixel(dc, 0, 0), 0xFFFFFFu);
        EXPECT_EQ(pagePixel(dc, 39, 29), 0xFFFFFFu);
        Gdi_SelectBrush(dc, Gdi_GetStockBrush(kGdiBlackBrush));
        Gdi_Rectangle(dc, 10, 5, 20, 9);
        EXPECT_EQ(pagePixel(dc, 12, 6), 0x000000u);
        EXPECT_EQ(pagePixel(dc, 20, 6), 0xFFFFFFu) << "right edge lies outside";
        GdiBitmap* page = nullptr;
        ASSERT_TRUE(Gdi_GetPage(dc, &page));
        GdiSurfaceInfo info {};
        ASSERT_TRUE(Gdi_GetBitmapInfo(page, &info));
        EXPECT_EQ(info.width, 40);
        EXPECT_EQ(info.bitsPerPixel, depth);
        Gdi_DeleteDC(dc);
        EXPECT_FALSE(Gdi_GetBitmapInfo(page, &info)) << "the page went with its DC";
    }
}

TEST(GdiPage, RefusesBadPageFormats)
{
    const GdiPageFormat bad[] = {
        {0, 10, 100, 100, 32, 0},                    // empty page
        {10, 10, 0, 100, 32, 0},                     // no resolution
        {10, 10, 100, 100'001, 32, 0},               // resolution out of range
        {10, 10, 100, 100, 8, 0},                    // depth
        {10, 10, 100, 100, 32, kGdiTechRasterDisplay}, // not a page device
        {40'000, 10, 100, 100, 32, 0},               // wider than a bitmap can be
    };
    for (const GdiPageFormat& s : bad)
        EXPECT_EQ(Gdi_CreatePageDC(&s), nullptr) << s.width << " " << s.dotsPerInchY << " " << s.bitsPerPixel;
    EXPECT_EQ(Gdi_CreatePageDC(nullptr), nullptr);
    GdiDC* memory = Gdi_CreateMemoryDC(nullptr);
    GdiBitmap* page = nullptr;
    EXPECT_FALSE(Gdi_GetPage(memory, &page)) << "a memory DC has no page";
    Gdi_DeleteDC(memory);
}

} // namespace

namespace {

// A frame is the outline only, right and bottom edges excluded, and leaves the DC's objects.
TEST(GdiFrame, OutlinesWithoutFillingOrChangingTheDc)
{
    GdiPageFormat format {20, 20, 100, 100, 32, 0};
    GdiDC* dc = Gdi_CreatePageDC(&format);
    ASSERT_NE(dc, nullptr);
    GdiPen* pen = Gdi_GetCurrentPen(dc);
    GdiBrush* brush = Gdi_GetCurrentBrush(dc);
    ASSERT_EQ(Gdi_FrameRectangle(dc, Gdi_Rgb(255, 0, 0), 2, 3, 10, 8), 1);
    EXPECT_EQ(pagePixel(dc, 2, 3), 0xFF0000u);
    EXPECT_EQ(pagePixel(dc, 9, 7), 0xFF0000u);
    EXPECT_EQ(pagePixel(dc, 5, 5), 0xFFFFFFu) << "not filled";
    EXPECT_EQ(pagePixel(dc, 10, 5), 0xFFFFFFu) << "right edge excluded";
    EXPECT_EQ(Gdi_GetCurrentPen(dc), pen);
    EXPECT_EQ(Gdi_GetCurrentBrush(dc), brush);
    EXPECT_EQ(Gdi_FrameRectangle(nullptr, 0, 0, 0, 1, 1), 0);
    Gdi_DeleteDC(dc);
}

} // namespace
