#include "translators/zrn_pads.h"

#include <string>

#include "model/units.h"
#include "model/vertex.h"
#include "translators/trx_out.h"

namespace {

constexpr int kModule = 615;
constexpr int kWriteFailed = 1;

struct OutputFormat {
    int unit = kUnitsMil;
    int precision = 1000;
    int indent = 4;
};

// Process-wide: set by the export before the aperture writer services (no writer context) write.
OutputFormat g_format;

const char* kindWord(int kind)
{
    return kind == kZascPadShapeType ? "PADSHAPETYPE" : kind == kZascViaShapeType ? "VIASHAPETYPE" : nullptr;
}

std::string len(int32_t v)
{
    return std::string(" ") + Units_FormatValueTrimmed(v, g_format.unit, g_format.precision).text;
}

int out(FILE* f, const std::string& s) { return Trx_Printf(f, kModule, kWriteFailed, "%s", s.c_str()); }

// " (<kind> <shape>)" and the size objects, then the closing of the shape object.
int shape(FILE* f, int kind, const char* word, const std::string& sizes)
{
    const char* k = kindWord(kind);
    if (!k)
        return 1;
    return out(f, std::string(" (") + k + " " + word + ")" + sizes + ")\n");
}

std::string sized(const char* a, int32_t x, const char* b, int32_t y)
{
    return std::string(" (") + a + len(x) + ") (" + b + len(y) + ")";
}

} // namespace

void Zrn_SetOutputFormat(int unit, int precision, int indent)
{
    g_format = OutputFormat{unit, precision, indent};
}

int Zrn_WriteRoundPad(FILE* f, int kind, int32_t size) { return Zrn_WriteEllipsePad(f, kind, size, size); }

int Zrn_WriteEllipsePad(FILE* f, int kind, int32_t x, int32_t y)
{
    return shape(f, kind, "ELLIPSE", sized("SHAPEWIDTH", x, "SHAPEHEIGHT", y));
}

int Zrn_WriteRectPad(FILE* f, int kind, int32_t x, int32_t y)
{
    return shape(f, kind, "RECT", sized("SHAPEWIDTH", x, "SHAPEHEIGHT", y));
}

int Zrn_WriteOvalPad(FILE* f, int kind, int32_t x, int32_t y)
{
    return shape(f, kind, "OVAL", sized("SHAPEWIDTH", x, "SHAPEHEIGHT", y));
}

int Zrn_WriteTargetPad(FILE* f, int kind, int32_t size)
{
    return shape(f, kind, "TARGET", sized("SHAPEWIDTH", size, "SHAPEHEIGHT", size));
}

int Zrn_WriteThermalPad(FILE* f, int kind, int shapeWord, int32_t outer, int32_t inner, int32_t spoke)
{
    const char* word = shapeWord == kZascThrm4 ? "THRM4" : shapeWord == kZascThrm4At0 ? "THRM4_45" : nullptr;
    if (!word)
        return 1;
    return shape(f, kind, word, sized("OUTSIDEDIAM", outer, "INSIDEDIAM", inner) + " (SPOKEWIDTH" + len(spoke) + ")");
}

int Zrn_WriteOutlinePad(FILE* f, int kind, const SList* vertices)
{
    const char* k = kindWord(kind);
    if (!k)
        return 1;
    std::string s = std::string(" (") + k + " POLYGON) (SHAPEOUTLINE\n";
    const Vertex* first = Vtx_First(vertices);
    for (const Vertex* v = first; v; v = Vtx_Next(v)) {
        if (v != first && !Vtx_Next(v) && v->x == first->x && v->y == first->y)
            break; // the closing repeat of the first point
        s += std::string(static_cast<size_t>(g_format.indent + 4), ' ') + "(PT" + len(v->x) + len(v->y) + ")\n";
    }
    s += std::string(static_cast<size_t>(g_format.indent), ' ') + "))\n";
    return out(f, s);
}
