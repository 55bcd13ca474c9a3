#pragma once
// The default stroke font "Simple" read from the source tree into a design's font list, for tests
// that draw, write or explode texts without the program's font folders.
#include <cstring>
#include <string>

#include "library/font_efn.h"
#include "library/font_load.h"
#include "model/font_rec.h"
#include "platform/os/os_path.h"
#include "support/test_paths.h"

// The registered, loaded font; null when the file cannot be read. The workspace frees it with
// its fonts (the fonts slot is registered when nothing registered it).
inline FontRec* Test_LoadSimpleFont(Workspace* w)
{
    Ws_EnsureSlot(w, kWsServiceFonts, Efn_SlotService());
    std::string data;
    if (!Os_ReadFile(Test_SourcePath("/resources/fonts/SIMPLE.EFN").c_str(), data))
        return nullptr;
    FontRec scratch;
    std::memset(&scratch, 0, sizeof scratch);
    FontRec* font = Font_Add(w, "SIMPLE.EFN", "Simple", 0, 0);
    if (!font || !Efn_Parse(data.data(), data.size(), &scratch, nullptr))
        return nullptr;
    Font_TakeGlyphs(font, &scratch);
    font->flags = scratch.flags;
    return font;
}
