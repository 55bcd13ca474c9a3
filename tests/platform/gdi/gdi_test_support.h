#pragma once
// Canvases for the graphics tests: a memory DC over a fresh bitmap, pixel access and a text
// picture of small drawings ('#' for pixels that differ from the background, '.' elsewhere).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "support/gdi_golden.h"

class Canvas {
public:
    // A canvas filled with `background`; monochrome canvases start black.
    Canvas(int32_t width, int32_t height, int bitsPerPixel = 32, GdiColor background = kGdiBlack)
        : background_(background)
    {
        dc_ = Gdi_CreateMemoryDC(nullptr);
        bitmap_ = Gdi_CreateBitmap(width, height, bitsPerPixel);
        previous_ = Gdi_SelectBitmap(dc_, bitmap_);
        if (bitsPerPixel == 32 && background != kGdiBlack)
            fill(background);
    }
    ~Canvas()
    {
        Gdi_SelectBitmap(dc_, previous_);
        Gdi_DeleteBitmap(bitmap_);
        Gdi_DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    GdiDC* dc() const { return dc_; }
    GdiBitmap* bitmap() const { return bitmap_; }

    GdiSurfaceInfo surface() const
    {
        GdiSurfaceInfo info {};
        Gdi_GetBitmapInfo(bitmap_, &info);
        return info;
    }

    uint32_t rgb(int32_t x, int32_t y) const { return surfaceRgb(surface(), x, y); }

    void fill(GdiColor color)
    {
        GdiSurfaceInfo s = surface();
        for (int32_t y = 0; y < s.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s.bits) + static_cast<size_t>(y) * s.stride);
            for (int32_t x = 0; x < s.width; ++x)
                row[x] = Gdi_ColorToPixel(color);
        }
    }

    // Rows of '#' (pixel differs from the background) and '.', joined by newlines.
    std::string art() const
    {
        GdiSurfaceInfo s = surface();
        uint32_t back = s.bitsPerPixel == 1 ? 0u : Gdi_ColorToPixel(background_) & 0xFFFFFFu;
        std::string out;
        for (int32_t y = 0; y < s.height; ++y) {
            for (int32_t x = 0; x < s.width; ++x)
                out += surfaceRgb(s, x, y) == back ? '.' : '#';
            out += '\n';
        }
        return out;
    }

    int64_t count(uint32_t rgbValue) const
    {
        GdiSurfaceInfo s = surface();
        int64_t n = 0;
        for (int32_t y = 0; y < s.height; ++y) {
            for (int32_t x = 0; x < s.width; ++x)
                n += surfaceRgb(s, x, y) == rgbValue;
        }
        return n;
    }

    std::vector<uint8_t> bytes() const
    {
        GdiSurfaceInfo s = surface();
        const auto* data = static_cast<const uint8_t*>(s.bits);
        return std::vector<uint8_t>(data, data + static_cast<size_t>(s.stride) * static_cast<size_t>(s.height));
    }

private:
    GdiColor background_;
    GdiDC* dc_ = nullptr;
    GdiBitmap* bitmap_ = nullptr;
    GdiBitmap* previous_ = nullptr;
};

// Selects a pen and a brush for one drawing and puts the previous ones back.
class Tools {
public:
    Tools(GdiDC* dc, GdiPen* pen, GdiBrush* brush) : dc_(dc), pen_(pen), brush_(brush)
    {
        oldPen_ = Gdi_SelectPen(dc_, pen_);
        oldBrush_ = Gdi_SelectBrush(dc_, brush_);
    }
    ~Tools()
    {
        Gdi_SelectPen(dc_, oldPen_);
        Gdi_SelectBrush(dc_, oldBrush_);
        Gdi_DeletePen(pen_);
        Gdi_DeleteBrush(brush_);
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

private:
    GdiDC* dc_;
    GdiPen* pen_;
    GdiBrush* brush_;
    GdiPen* oldPen_ = nullptr;
    GdiBrush* oldBrush_ = nullptr;
};

// A picture written as rows, for comparisons with Canvas::art().
inline std::string picture(std::initializer_list<const char*> rows)
{
    std::string out;
    for (const char* row : rows) {
        out += row;
        out += '\n';
    }
    return out;
}
