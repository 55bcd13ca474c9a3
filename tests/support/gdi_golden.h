#pragma once
// Golden images for drawing tests: tests/data/gdi/<name>.png compared pixel for pixel with what a
// DC holds. A mismatch reports how many pixels differ and the first one (row by row), with both
// colours as 0xRRGGBB.
//
// Environment:
//   TRAZEL_UPDATE_GOLDENS=1        write the drawings as the new goldens (look at them first)
//   TRAZEL_GOLDEN_ACTUAL_DIR=<dir> write a mismatching drawing there as <name>_actual.png
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "support/test_paths.h"

inline std::string goldenPath(const std::string& name)
{
    return Test_DataPath("") + "/gdi/" + name + ".png";
}

inline bool updatingGoldens()
{
    const char* value = std::getenv("TRAZEL_UPDATE_GOLDENS");
    return value && *value && std::string(value) != "0";
}

// Pixel (x, y) of a 1- or 32-bit surface as 0xRRGGBB.
inline uint32_t surfaceRgb(const GdiSurfaceInfo& s, int32_t x, int32_t y)
{
    const auto* row = static_cast<const uint8_t*>(s.bits) + static_cast<size_t>(y) * static_cast<size_t>(s.stride);
    if (s.bitsPerPixel == 1)
        return ((row[x / 8] >> (7 - x % 8)) & 1u) ? 0xFFFFFFu : 0u;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
}

struct PixelDiff {
    bool sizeDiffers = false;
    int64_t count = 0;
    int32_t x = -1;
    int32_t y = -1;
    uint32_t expected = 0;
    uint32_t actual = 0;
};

inline PixelDiff comparePixels(const GdiSurfaceInfo& expected, const GdiSurfaceInfo& actual)
{
    PixelDiff diff;
    if (expected.width != actual.width || expected.height != actual.height) {
        diff.sizeDiffers = true;
        return diff;
    }
    for (int32_t y = 0; y < actual.height; ++y) {
        for (int32_t x = 0; x < actual.width; ++x) {
            uint32_t e = surfaceRgb(expected, x, y);
            uint32_t a = surfaceRgb(actual, x, y);
            if (e == a)
                continue;
            if (diff.count++ == 0) {
                diff.x = x;
                diff.y = y;
                diff.expected = e;
                diff.actual = a;
            }
        }
    }
    return diff;
}

// The difference between a DC's pixels and a golden image; `readable` is false when the golden
// cannot be read.
inline PixelDiff diffWithGolden(GdiDC* dc, const std::string& name, bool* readable)
{
    GdiSurfaceInfo actual {};
    GdiBitmap* golden = Gdi_ReadPng(goldenPath(name).c_str());
    GdiSurfaceInfo expected {};
    *readable = golden && Gdi_GetBitmapInfo(golden, &expected) && Gdi_GetSurface(dc, &actual);
    PixelDiff diff = *readable ? comparePixels(expected, actual) : PixelDiff {};
    Gdi_DeleteBitmap(golden);
    return diff;
}

inline ::testing::AssertionResult MatchesGolden(GdiDC* dc, const std::string& name)
{
    if (updatingGoldens()) {
        if (!Gdi_WritePng(dc, goldenPath(name).c_str()))
            return ::testing::AssertionFailure() << "cannot write golden " << goldenPath(name);
        std::fprintf(stderr, "golden written: %s\n", goldenPath(name).c_str());
        return ::testing::AssertionSuccess();
    }
    bool readable = false;
    PixelDiff diff = diffWithGolden(dc, name, &readable);
    if (!readable)
        return ::testing::AssertionFailure() << "cannot read golden " << goldenPath(name);
    if (!diff.sizeDiffers && diff.count == 0)
        return ::testing::AssertionSuccess();
    if (const char* dir = std::getenv("TRAZEL_GOLDEN_ACTUAL_DIR"))
        Gdi_WritePng(dc, (std::string(dir) + "/" + name + "_actual.png").c_str());
    if (diff.sizeDiffers)
        return ::testing::AssertionFailure() << name << ": the drawing and the golden differ in size";
    char first[96];
    std::snprintf(first, sizeof first, "first at (%d, %d): expected 0x%06X, got 0x%06X", diff.x, diff.y,
                  diff.expected, diff.actual);
    return ::testing::AssertionFailure() << name << ": " << diff.count << " pixels differ, " << first;
}
