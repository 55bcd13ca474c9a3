// The text files of ODB++ jobs come from other programs: any bytes must read without harm, as a
// structured file (matrix, step header, tools, attribute definitions and lists) and as the font,
// and a structured file read must write back as exactly the bytes it was read from.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "odb/odb_attr.h"
#include "odb/odb_font.h"
#include "odb/odb_matrix.h"
#include "odb/odb_stephdr.h"
#include "odb/odb_structured.h"
#include "odb/odb_tools.h"

namespace {

void roundTrip(OdbKeyFile& file, const std::string& text)
{
    OdbErrorLog log;
    Odb_ParseStructuredText(file, "fuzz", text, &log);
    if (Odb_StructuredText(file) != text) {
        std::fprintf(stderr, "a structured file did not write back as read\n");
        std::abort();
    }
    log.FormatText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    OdbMatrixFile matrix;
    roundTrip(matrix, text);
    OdbStepHeader header;
    roundTrip(header, text);
    OdbToolsFile tools;
    roundTrip(tools, text);
    OdbAttrDictionary dictionary;
    roundTrip(dictionary.system, text);
    OdbAttrValueList list(&dictionary);
    roundTrip(list, text);
    OdbFontHeader font;
    Odb_ParseFontText(font, "fuzz", text, nullptr);
    if (Odb_FontText(font) != text) {
        std::fprintf(stderr, "the font did not write back as read\n");
        std::abort();
    }
    font.chars.clear();
    Odb_FontText(font);
    return 0;
}
