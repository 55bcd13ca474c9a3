#pragma once
// The menu resources of the eight editors as constant data (app_menu_data.cpp).
#include <cstdint>

namespace app_menu_data {

struct MenuEntry {
    int8_t depth;     // 0: a top-level pop-up of the bar; n: inside the last pop-up of depth n - 1
    const char* text; // null: a separator
    int32_t id;       // -1: opens a pop-up; otherwise the command id
};

struct MenuResource {
    const char* name;
    const MenuEntry* entries;
    int count;
};

constexpr int kEditorMenuCount = 8;
// In editor-mode order: CAM, Part, custom aperture, flying probe, bed of nails, NC, Panel, Symbol.
extern const MenuResource kEditorMenus[kEditorMenuCount];

} // namespace app_menu_data
