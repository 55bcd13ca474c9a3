// Stroke-font files come from the font folders and from users: any bytes must read without harm,
// and a font the reader accepts must lay out text in every justification without trouble and
// write a file that reads back to the same text.
#include <cstdint>
#include <string>

#include "fuzz_boxes.h"
#include "fuzz_font.h"
#include "library/font_efn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    FuzzFont font;
    if (!Efn_Parse(reinterpret_cast<const char*>(data), size, &font.rec, nullptr))
        return 0;
    FuzzFont_LayOut(&font.rec, "Ag H\r\t~ {x}");
    std::string written;
    if (!Efn_Write(&font.rec, &written, nullptr))
        return 0;
    FuzzFont again;
    std::string rewritten;
    if (!Efn_Parse(written.data(), written.size(), &again.rec, nullptr) || !Efn_Write(&again.rec, &rewritten, nullptr) ||
        rewritten != written)
        __builtin_trap();
    return 0;
}
