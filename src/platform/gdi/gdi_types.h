#pragma once
// Types shared by the whole graphics layer: colours, points, rectangles, surfaces and handles.
//
// Coordinates are device pixels: x grows to the right, y downwards, and the integer point (x, y)
// is the centre of pixel (x, y). Every call takes the full int32_t range; what lies outside the
// surface is clipped before any pixel is visited (products of coordinates are taken in 64 or
// 128 bits), so a shape of any size costs what its visible part costs.
#include <cstdint>

// A colour as the drawing calls take it: 0x00BBGGRR, red in the low byte (the palette's layout).
// 32-bit surfaces hold pixels as 0xFFRRGGBB (the window system's layout).
using GdiColor = uint32_t;

constexpr GdiColor Gdi_Rgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}
constexpr uint32_t Gdi_Red(GdiColor color) { return color & 0xFFu; }
constexpr uint32_t Gdi_Green(GdiColor color) { return (color >> 8) & 0xFFu; }
constexpr uint32_t Gdi_Blue(GdiColor color) { return (color >> 16) & 0xFFu; }

// A 32-bit surface pixel from a colour and back.
constexpr uint32_t Gdi_ColorToPixel(GdiColor color)
{
    return 0xFF000000u | (Gdi_Red(color) << 16) | (Gdi_Green(color) << 8) | Gdi_Blue(color);
}
constexpr GdiColor Gdi_PixelToColor(uint32_t pixel)
{
    return Gdi_Rgb((pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu);
}

constexpr GdiColor kGdiBlack = 0x000000u;
constexpr GdiColor kGdiWhite = 0xFFFFFFu;
// What colour queries answer when there is no colour (a pixel outside the surface, a bad handle).
constexpr GdiColor kGdiInvalidColor = 0xFFFFFFFFu;

struct GdiPoint {
    int32_t x;
    int32_t y;
};

struct GdiSize {
    int32_t cx;
    int32_t cy;
};

// Right and bottom lie just outside the rectangle.
struct GdiRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The pixels of a surface (a bitmap, a window's buffer, a device's page). Rows are `stride`
// bytes apart, top row first. 32 bits a pixel: 0xFFRRGGBB. 1 bit a pixel: the leftmost pixel of
// a byte is its most significant bit, 1 is white and 0 black.
struct GdiSurfaceInfo {
    void* bits;
    int32_t width;
    int32_t height;
    int32_t stride;
    int bitsPerPixel; // 1 or 32
};

// Handles. Every call checks that a handle names a live object of its kind, so a stale or
// foreign handle is harmless: the call fails.
struct GdiDC;
struct GdiPen;
struct GdiBrush;
struct GdiBitmap;
struct GdiFont;
