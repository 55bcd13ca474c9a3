#pragma once
// The menu resources of the eight editors as constant data (app_menu_data.cpp).
#include <cstdint>

#include "core/text_block.h"

namespace app_menu_data {

struct MenuEntry {
    int8_t depth;  // 0: a top-level pop-up of the bar; n: inside the last pop-up of depth n - 1
    uint32_t text; // offset into the block of menu texts; kTextBlockNone: a separator
    int32_t id;    // -1: opens a pop-up; otherwise the command id
};

// Every editor's entries one after the other, and their texts.
struct MenuBlock {
    const MenuEntry* entries;
    const char* texts;

    const char* text(const MenuEntry& e) const { return Str_BlockAt(texts, e.text); }
};
extern const MenuBlock kMenuEntries;

struct MenuResource {
    const char* name;
    int first; // its first entry in kMenuEntries
    int count;
};

constexpr int kEditorMenuCount = 8;
// In editor-mode order: CAM, Part, custom aperture, flying probe, bed of nails, NC, Panel, Symbol.
extern const MenuResource kEditorMenus[kEditorMenuCount];

} // namespace app_menu_data
