// The placement of the main window: read at start, written at close.
#include <cstdio>

#include "shell/app_main.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr const char* kSection = "TRAZEL";
constexpr const char* kExtentsKey = "WindowExtents";
constexpr const char* kMaximizedKey = "Maximized";

} // namespace

void App_LoadWindowExtents(int32_t* x, int32_t* y, int32_t* width, int32_t* height, int* maximized)
{
    const int32_t screenWidth = Ui_GetSystemMetrics(kSmCxFullScreen);
    const int32_t screenHeight = Ui_GetSystemMetrics(kSmCyFullScreen);
    const int32_t frameAndMenu = Ui_GetSystemMetrics(kSmCyFrame) + Ui_GetSystemMetrics(kSmCyMenu);
    const int32_t defaultHeight = screenHeight + frameAndMenu;
    *x = 0;
    *y = 0;
    *width = screenWidth;
    *height = defaultHeight;

    char text[128];
    if (Pref_ReadString(kSection, kExtentsKey, "", text, sizeof text) > 0) {
        int left = 0, top = 0, w = screenWidth, h = defaultHeight;
        std::sscanf(text, "%d, %d, %d, %d", &left, &top, &w, &h);
        // A placement from another screen, or one that would hide the title bar under the top edge,
        // is not taken; neither is an empty or negative size, which no window can have.
        if (left < screenWidth && top < screenHeight && top > frameAndMenu && w > 0 && w <= screenWidth && h > 0 &&
            h <= defaultHeight) {
            *x = left;
            *y = top;
            *width = w;
            *height = h;
        }
    }
    Pref_ReadString(kSection, kMaximizedKey, "Yes", text, sizeof text);
    *maximized = Str_CompareNoCase(text, "No") != 0 ? 1 : 0;
}

void App_WriteWindowExtents(int32_t left, int32_t top, int32_t width, int32_t height, int maximized)
{
    if (maximized) {
        Pref_WriteString(kSection, kMaximizedKey, "Yes");
        return;
    }
    char text[64];
    Str_Format(text, sizeof text, "%d, %d, %d, %d", left, top, width, height);
    Pref_WriteString(kSection, kExtentsKey, text);
    Pref_WriteString(kSection, kMaximizedKey, "No");
}

void App_SaveWindowExtents(UiWindow* window)
{
    UiRect rect {};
    if (!Ui_GetWindowRect(window, &rect))
        return;
    App_WriteWindowExtents(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           Ui_IsZoomed(window) ? 1 : 0);
}
