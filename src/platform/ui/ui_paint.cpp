// Invalid areas, the paint protocol and the windows' pixel buffers.
//
// A window keeps one invalid rectangle (the bounding box of everything invalidated since its last
// paint); validating a part of it that does not cover it leaves it whole, so a window may paint a
// little more than needed, never less.
#include <algorithm>
#include <new>

#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_window.h"

namespace {

// Rectangles are half open: right and bottom lie just outside. Inverted ones count as empty too,
// which is how intersect reports two areas that don't meet.
bool isEmpty(const UiRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

UiRect intersect(const UiRect& a, const UiRect& b)
{
    return UiRect {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
}

UiRect unite(const UiRect& a, const UiRect& b)
{
    return UiRect {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

bool covers(const UiRect& outer, const UiRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

UiRect clientOf(const UiWindow* window)
{
    return UiRect {0, 0, ui_core::clientWidth(window), ui_core::clientHeight(window)};
}

// Sets the top byte to 0xFF, so 0x123456 becomes 0xFF123456. A class without a background gets
// opaque black, which fitPixels needs as a start value for new pixels.
uint32_t pixelOf(uint32_t background)
{
    return 0xFF000000u | (background == kUiNoBackground ? 0u : (background & 0xFFFFFFu));
}

} // namespace

namespace ui_core {

// Brings the buffer to the client size and keeps the overlapping top left part. Going from 100 x
// 50 to 80 x 60 copies 80 pixels of each of the 50 old rows; the 10 new rows keep the class
// background. Pointers handed out by Ui_PeekPixels are stale after a change of size.
void fitPixels(UiWindow* window)
{
    int32_t width = clientWidth(window);
    int32_t height = clientHeight(window);
    if (width <= 0 || height <= 0) {
        window->pixels.clear();
        window->pixels.shrink_to_fit();
        window->pixelWidth = window->pixelHeight = 0;
        return;
    }
    if (width == window->pixelWidth && height == window->pixelHeight && !window->pixels.empty())
        return;
    try {
        std::vector<uint32_t> fresh(static_cast<size_t>(width) * static_cast<size_t>(height),
                                    pixelOf(window->windowClass->background));
        // On the first allocation the old size is 0 x 0, so both values are 0 and nothing is
        // copied.
        int32_t keepWidth = std::min(width, window->pixelWidth);
        int32_t keepHeight = std::min(height, window->pixelHeight);
        for (int32_t y = 0; y < keepHeight; ++y) {
            const uint32_t* from = window->pixels.data() + static_cast<size_t>(y) * window->pixelWidth;
            std::copy(from, from + keepWidth, fresh.data() + static_cast<size_t>(y) * width);
        }
        window->pixels.swap(fresh);
        window->pixelWidth = width;
        window->pixelHeight = height;
    } catch (const std::bad_alloc&) {
        // Buffer and size are cleared together, so out of memory looks the same as a window
        // without pixels, and Ui_PeekPixels answers 0.
        window->pixels.clear();
        window->pixelWidth = window->pixelHeight = 0;
    }
}

void fillPixels(UiWindow* window, const UiRect& rect, uint32_t colour)
{
    // Clipped to the buffer, not the client area, because the two can differ until fitPixels runs;
    // the row writes below rely on it.
    UiRect area = intersect(rect, UiRect {0, 0, window->pixelWidth, window->pixelHeight});
    if (isEmpty(area) || window->pixels.empty())
        return;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint32_t* row = window->pixels.data() + static_cast<size_t>(y) * window->pixelWidth;
        std::fill(row + area.left, row + area.right, colour);
    }
}

} // namespace ui_core

int Ui_InvalidateRect(UiWindow* window, const UiRect* rect, bool erase)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    // Clipped to the client area, so the stored rectangle does not grow past it. An area wholly
    // outside, or any area while the unseen flag is set, is dropped and still answers 1.
    UiRect area = rect ? intersect(*rect, clientOf(window)) : clientOf(window);
    if (isEmpty(area) || ui_core::state().unseen)
        return 1;
    // The old rectangle counts only while invalid is set; otherwise stale bounds would be merged
    // in. Uniting 0,0,10,10 with 50,50,60,60 gives 0,0,60,60, including the untouched space
    // between.
    window->invalidRect = window->invalid ? unite(window->invalidRect, area) : area;
    window->invalid = true;
    // A request to erase sticks until the next paint or full validation; a later call without
    // erase does not cancel it.
    window->erase = window->erase || erase;
    return 1;
}

int Ui_ValidateRect(UiWindow* window, const UiRect* rect)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    if (!rect || covers(*rect, window->invalidRect)) {
        window->invalid = false;
        window->erase = false;
    }
    return 1;
}

int Ui_GetUpdateRect(UiWindow* window, UiRect* rect)
{
    window = ui_core::live(window);
    if (!window || !window->invalid) {
        if (rect)
            *rect = UiRect {0, 0, 0, 0};
        return 0;
    }
    if (rect)
        *rect = window->invalidRect;
    return 1;
}

int Ui_UpdateWindow(UiWindow* window)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    // Sends the paint message directly and only when something is invalid. A hidden window keeps
    // its invalid area for later.
    if (window->invalid && Ui_IsWindowVisible(window))
        Ui_SendMessage(window, kWmPaint, 0, 0);
    return 1;
}

int Ui_BeginPaint(UiWindow* window, UiPaint* paint)
{
    window = ui_core::live(window);
    if (!window || !paint)
        return 0;
    paint->rect = window->invalid ? window->invalidRect : UiRect {0, 0, 0, 0};
    paint->erased = false;
    bool erase = window->erase;
    // The invalid state is cleared before the erase message goes out, so whatever the window
    // procedure invalidates from here on stays pending for another paint instead of being lost.
    // The erase flag is saved first for the same reason: it is tested after the reset.
    window->invalid = false;
    window->erase = false;
    window->painted = true;
    if (erase && !isEmpty(paint->rect))
        paint->erased = Ui_SendMessage(window, kWmEraseBkgnd, 0, reinterpret_cast<UiLParam>(&paint->rect)) != 0;
    return 1;
}

int Ui_EndPaint(UiWindow* window, const UiPaint* paint)
{
    window = ui_core::live(window);
    if (!window || !paint)
        return 0;
    // The rectangle comes from the UiPaint filled by Ui_BeginPaint, since the window's own invalid
    // state was already reset there. A paint with nothing invalid presents nothing.
    if (!isEmpty(paint->rect))
        ui_core::backend().PresentNative(window, paint->rect);
    return 1;
}

// Creates the buffer on demand, unlike Ui_PeekPixels, which only reports an existing one. Still
// answers 0 when the client area is empty or memory runs out.
int Ui_GetPixels(UiWindow* window, UiPixels* pixels)
{
    window = ui_core::live(window);
    if (!window || !pixels)
        return 0;
    if (window->pixels.empty())
        ui_core::fitPixels(window);
    return Ui_PeekPixels(window, pixels);
}

bool Ui_HasPixels(UiWindow* window)
{
    window = ui_core::live(window);
    return window && !window->pixels.empty();
}

int Ui_PeekPixels(UiWindow* window, UiPixels* pixels)
{
    window = ui_core::live(window);
    if (!window || !pixels || window->pixels.empty()) {
        if (pixels)
            *pixels = UiPixels {nullptr, 0, 0, 0};
        return 0;
    }
    *pixels = UiPixels {window->pixels.data(), window->pixelWidth, window->pixelHeight, window->pixelWidth};
    return 1;
}

// Shows pixels without touching the invalid state, so a pending paint stays pending. A null
// rectangle means the whole client area.
int Ui_PresentPixels(UiWindow* window, const UiRect* rect)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    UiRect area = rect ? intersect(*rect, clientOf(window)) : clientOf(window);
    if (!isEmpty(area))
        ui_core::backend().PresentNative(window, area);
    return 1;
}

uint32_t Ui_GetBackground(UiWindow* window)
{
    window = ui_core::live(window);
    return window ? window->windowClass->background : kUiNoBackground;
}

// Answers 0 when the class has no background, leaving the pixels as they were. lParam holds the
// address of the rectangle to fill, as Ui_BeginPaint passes it; 0 fills the whole client area.
UiResult ui_core::eraseBackground(UiWindow* window, UiLParam lParam)
{
    uint32_t background = window->windowClass->background;
    if (background == kUiNoBackground)
        return 0;
    if (window->pixels.empty())
        ui_core::fitPixels(window);
    const UiRect* area = reinterpret_cast<const UiRect*>(lParam);
    ui_core::fillPixels(window, area ? *area : clientOf(window), pixelOf(background));
    return 1;
}

void Ui_SetUnseen(bool unseen) { ui_core::state().unseen = unseen; }

bool Ui_IsUnseen() { return ui_core::state().unseen; }
