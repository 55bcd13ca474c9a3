#pragma once
// The objects of the graphics layer and what its files share: the registry of live handles, the
// drawing target of a call and the painting of span lists through the raster modes.
//
// Glossary:
//   live      an object made by this layer and not yet deleted; every call checks its handles
//             against the registry, so a stale handle fails instead of touching freed memory
//   stock     a shared object made on first use and kept until Gdi_Shutdown; never deleted by
//             the Gdi_Delete* calls and selectable into any number of DCs
//   target    what one drawing call works on: the DC's surface as it stands, the clip (surface
//             narrowed by the DC's clip rectangle) and the bounding box of the pixels changed,
//             which a device DC reports when the call ends
//   value     a colour as stored in a surface: 0xFFRRGGBB on 32 bits, 0 or 1 on a monochrome one
//   ink       how spans are painted: a value (or a hatch of two values) and a raster mode
#include <cstdint>
#include <new>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/internal/gdi_raster.h"

struct UiPdfPage;

namespace gdi_core {

enum class Kind : uint32_t { Pen = 1, Brush, Bitmap, Font, DC };

struct Object {
    Kind kind;
    int selections = 0; // DCs holding it
    bool stock = false;
    explicit Object(Kind k) : kind(k) {}
};

// Registers a new object; false (the object is not live) when memory runs out.
bool enroll(Object* object);
void retire(Object* object);
bool isLive(const void* object, Kind kind);

// Runs a call that allocates and answers `failed` when memory runs out, so that no exception
// leaves the layer.
template <typename F, typename R>
R guarded(R failed, F&& call)
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return failed;
    }
}

// Registers a new object, or deletes it when it cannot be registered.
template <typename T>
T* adopt(T* object)
{
    if (object && !enroll(object)) {
        delete object;
        return nullptr;
    }
    return object;
}

template <typename T>
T* live(T* object, Kind kind)
{
    return isLive(object, kind) ? object : nullptr;
}

enum class BrushKind { Solid, Hatch, Null };

} // namespace gdi_core

struct GdiPen : gdi_core::Object {
    int style = kGdiPsSolid;
    int32_t width = 1;
    GdiColor color = 0;
    GdiPen() : Object(gdi_core::Kind::Pen) {}
};

struct GdiBrush : gdi_core::Object {
    gdi_core::BrushKind brushKind = gdi_core::BrushKind::Solid;
    int hatch = 0;
    GdiColor color = 0;
    GdiBrush() : Object(gdi_core::Kind::Brush) {}
};

struct GdiBitmap : gdi_core::Object {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0; // bytes
    int bitsPerPixel = 0;
    uint8_t* data = nullptr;
    GdiDC* selectedInto = nullptr; // null, or the DC holding it (a stock bitmap may be in many)
    GdiBitmap() : Object(gdi_core::Kind::Bitmap) {}
    ~GdiBitmap() { delete[] data; }
};

struct GdiDC : gdi_core::Object {
    enum class Target { Memory, Device } target = Target::Memory;
    GdiBitmap* bitmap = nullptr; // memory DC
    GdiDevice device {};         // device and window DCs
    UiWindow* window = nullptr;  // window DCs
    bool painting = false;       // a paint DC: shown by Gdi_EndPaint, not by each call
    GdiPen* pen = nullptr;
    GdiBrush* brush = nullptr;
    GdiFont* font = nullptr;
    int rop2 = kGdiR2CopyPen;
    int bkMode = kGdiOpaque;
    GdiColor bkColor = kGdiWhite;
    GdiColor textColor = kGdiBlack;
    int polyFillMode = kGdiAlternate;
    int textAlign = 0;
    GdiPoint position {0, 0};
    bool clipped = false;
    GdiRect clip {0, 0, 0, 0};
    int32_t dpiX = 96;
    int32_t dpiY = 96;
    UiPdfPage* vector = nullptr; // a vector page DC's figures (the device owns them)
    GdiDC() : Object(gdi_core::Kind::DC) {}
};

namespace gdi_core {

// Stock objects (gdi_objects.cpp) and the font engine's shutdown (gdi_font.cpp).
GdiBitmap* stockBitmap();
void releaseStock();
void shutdownFonts();
// Gives up a DC's hold on an object it selected (the selection count).
void letGo(Object* object);
void hold(Object* object);

struct Surface {
    uint8_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0; // bytes
    int bitsPerPixel = 32;
};

bool surfaceOf(GdiDC* dc, Surface* surface);

struct Target {
    GdiDC* dc = nullptr;
    Surface surface;
    gdi_raster::IRect clip {0, 0, 0, 0};
    gdi_raster::IRect dirty {0, 0, 0, 0};
    bool changed = false;
};

// Opens a drawing call on a live DC: the surface and the clip. False for a bad DC.
bool beginDraw(GdiDC* dc, Target* target);
// Ends it: a device DC that is not painting is told what changed.
void endDraw(Target& target);

// The value a colour takes on a surface.
uint32_t valueOf(const Surface& surface, GdiColor color);
GdiColor colorOfValue(const Surface& surface, uint32_t value);

struct Ink {
    uint32_t fore = 0;
    uint32_t back = 0;
    int hatch = -1;      // -1 solid, else the hatch style
    bool opaque = false; // hatch: paint the background value too
    int rop2 = kGdiR2CopyPen;
};

Ink solidInk(const Target& target, GdiColor color, int rop2);
// The ink of the DC's brush; false for the null brush.
bool brushInk(const Target& target, const GdiBrush* brush, int rop2, Ink* ink);
bool hatchBit(int hatch, int32_t x, int32_t y);
uint32_t applyRop2(int rop2, uint32_t pen, uint32_t pixel);

uint32_t readValue(const Surface& surface, int32_t x, int32_t y);
void writeValue(const Surface& surface, int32_t x, int32_t y, uint32_t value);
void paint(Target& target, const gdi_raster::SpanList& spans, const Ink& ink);
void markChanged(Target& target, const gdi_raster::IRect& rect);

} // namespace gdi_core
