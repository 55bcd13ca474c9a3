// Shape-font files come with drawings and from users: any bytes must read without harm, as a
// compiled file and as a source file, and a font the reader accepts must lay out text in every
// justification. Subshapes that draw each other, deep nests and endless fan-outs must end.
#include <cstdint>

#include "fuzz_boxes.h"
#include "fuzz_font.h"
#include "library/font_shx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    for (int kind : {kFontKindShx, kFontKindShp}) {
        FuzzFont font;
        if (Shx_Parse(reinterpret_cast<const char*>(data), size, kind, &font.rec, nullptr))
            FuzzFont_LayOut(&font.rec, "Ag H\r\x7f\x80\x81{x}");
    }
    return 0;
}
