// Monochrome PNG files written band by band.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "support/temp_dir.h"

namespace {

bool exists(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

// Rows written in two bands read back as one picture: 1 bits white, the first pixel in the high bit.
TEST(GdiPngRows, BandsMakeOnePicture)
{
    TempDir dir;
    std::string path = dir.file("bands.png");
    const uint8_t first[2 * 2] = {0x80, 0x00, 0xFF, 0xC0}; // rows of 10 pixels, 2 bytes apart
    const uint8_t second[3] = {0x00, 0x00, 0x00};          // one row, 3 bytes apart
    GdiPngRows* png = Gdi_BeginPngRows(path.c_str(), 10, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(Gdi_WritePngRows(png, first, 2, 2), 1);
    EXPECT_EQ(Gdi_WritePngRows(png, second, 1, 3), 1);
    ASSERT_EQ(Gdi_EndPngRows(png), 1);
    GdiBitmap* b = Gdi_ReadPng(path.c_str());
    ASSERT_NE(b, nullptr);
    GdiSurfaceInfo s {};
    Gdi_GetBitmapInfo(b, &s);
    auto white = [&](int32_t x, int32_t y) {
        return (reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) + y * s.stride)[x] & 0xFFFFFF) ==
               0xFFFFFF;
    };
    EXPECT_EQ(s.width, 10);
    EXPECT_EQ(s.height, 3);
    EXPECT_TRUE(white(0, 0));
    EXPECT_FALSE(white(1, 0));
    EXPECT_TRUE(white(9, 1));
    EXPECT_FALSE(white(0, 2));
    Gdi_DeleteBitmap(b);
}

// Too many rows, or too few at the end, fail the file, and what was written of it is removed.
TEST(GdiPngRows, WrongRowCountsLeaveNoFile)
{
    TempDir dir;
    const uint8_t rows[4] = {};
    std::string many = dir.file("many.png");
    GdiPngRows* png = Gdi_BeginPngRows(many.c_str(), 8, 2);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(Gdi_WritePngRows(png, rows, 3, 1), 0);
    EXPECT_EQ(Gdi_WritePngRows(png, rows, 2, 1), 0) << "the writer stays failed";
    EXPECT_EQ(Gdi_EndPngRows(png), 0);
    EXPECT_FALSE(exists(many));
    std::string few = dir.file("few.png");
    png = Gdi_BeginPngRows(few.c_str(), 8, 2);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(Gdi_WritePngRows(png, rows, 1, 1), 1);
    EXPECT_EQ(Gdi_EndPngRows(png), 0);
    EXPECT_FALSE(exists(few));
    EXPECT_EQ(Gdi_BeginPngRows(dir.file("no/such/folder.png").c_str(), 8, 2), nullptr);
    EXPECT_EQ(Gdi_BeginPngRows(dir.file("empty.png").c_str(), 0, 2), nullptr);
}

} // namespace
