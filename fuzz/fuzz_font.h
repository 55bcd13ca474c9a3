#pragma once
// What the font-file fuzzers share: a font record in no list, freed with its glyphs, and the text
// laid out in a font a reader accepted, in every justification, turned, slanted and mirrored.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/text_style_rec.h"
#include "library/text_layout.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/list.h"
#include "model/text_style.h"

struct FuzzFont {
    FontRec rec;
    FuzzFont() { std::memset(&rec, 0, sizeof rec); }
    ~FuzzFont() { Font_Unload(&rec); }
    FuzzFont(const FuzzFont&) = delete;
    FuzzFont& operator=(const FuzzFont&) = delete;
};

inline void FuzzFont_LayOut(FontRec* font, const char* text)
{
    DrawAttr attr {nullptr, -1, kFillRoundEnds, 100};
    for (uint16_t just : {0x01, 0x02, 0x08 | 0x04, 0x10, 0x20, 0x100}) {
        TextStyle s = TextStyle_Default();
        s.font = font;
        s.height = 1000000;
        s.justification = just;
        s.rotation = just * 7.5;
        s.slant = 10;
        s.flags = static_cast<uint8_t>(just & 0x03);
        SList* items = TextLayout_ToStrokes(nullptr, &attr, text, &s, -5, 7, 900000, 40000, nullptr, nullptr, 1);
        TextLayout_FreeStrokes(nullptr, items);
        Library_TextLayoutExtents(-5, 7, 900000, 40000, &s, text);
    }
}
