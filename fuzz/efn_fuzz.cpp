// Stroke-font files come from the font folders and from users: any bytes must read without harm,
// and a font the reader accepts must lay out text in every justification without trouble and
// write a file that reads back to the same text.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/text_style_rec.h"
#include "library/font_efn.h"
#include "library/text_layout.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/list.h"
#include "model/text_style.h"

namespace {

struct Font {
    FontRec rec;
    Font() { std::memset(&rec, 0, sizeof rec); }
    ~Font() { Font_Unload(&rec); }
};

void layOut(FontRec* font)
{
    const char* text = "Ag H\r\t~ {x}";
    DrawAttr attr {nullptr, -1, kFillRoundEnds, 100};
    for (uint16_t just : {0x01, 0x02, 0x08 | 0x04, 0x10, 0x20, 0x100}) {
        TextStyle s = TextStyle_Default();
        s.font = font;
        s.height = 1000000;
        s.justification = just;
        s.rotation = just * 7.5;
        s.slant = 10;
        s.flags = static_cast<uint8_t>(just & 0x03);
        SList* items = Text_ToStrokes(nullptr, &attr, text, &s, -5, 7, 900000, 40000, nullptr, nullptr, 1);
        Text_FreeStrokes(nullptr, items);
        Text_LayoutExtents(-5, 7, 900000, 40000, &s, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Font font;
    if (!Efn_Parse(reinterpret_cast<const char*>(data), size, &font.rec, nullptr))
        return 0;
    layOut(&font.rec);
    std::string written;
    if (!Efn_Write(&font.rec, &written, nullptr))
        return 0;
    Font again;
    std::string rewritten;
    if (!Efn_Parse(written.data(), written.size(), &again.rec, nullptr) || !Efn_Write(&again.rec, &rewritten, nullptr) ||
        rewritten != written)
        __builtin_trap();
    return 0;
}
