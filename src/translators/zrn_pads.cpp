/*
 * Turns a pad's kind and sizes into one finished piece of text and hands it to the file in a
 * single write. The writers with fixed shapes pick a shape word, have their lengths formatted in
 * the export's unit and share one routine that adds the kind and the closing bracket; the outline
 * writer builds its own text from the vertex list. Kinds and thermal words are checked before the
 * write, so a refused pad leaves nothing in the file. No state is kept between calls.
 */
#include "translators/zrn_pads.h"

#include <string>

#include "model/units.h"
#include "model/vertex.h"
#include "translators/trx_out.h"

namespace {

constexpr int kModule = 615;
constexpr int kWriteFailed = 1;

const char* kindWord(int kind)
{
    return kind == kZascPadShapeType ? "PADSHAPETYPE" : kind == kZascViaShapeType ? "VIASHAPETYPE" : nullptr;
}

// A null output writes nothing: its lengths are empty and its write fails.
std::string len(const ZrnPadOut* o, int32_t v)
{
    return o ? std::string(" ") + Units_FormatValueTrimmed(v, o->unit, o->precision).text : std::string();
}

int put(const ZrnPadOut* o, const std::string& s)
{
    // The text is passed as an argument of "%s", so a percent sign in it would not be read as a
    // format.
    return Trx_Printf(o ? o->f : nullptr, kModule, kWriteFailed, "%s", s.c_str());
}

// " (<kind> <shape>)" and the size objects, then the closing of the shape object.
int shape(const ZrnPadOut* o, int kind, const char* word, const std::string& sizes)
{
    const char* k = kindWord(kind);
    if (!k)
        return 1;
    return put(o, std::string(" (") + k + " " + word + ")" + sizes + ")\n");
}

std::string sized(const ZrnPadOut* o, const char* a, int32_t x, const char* b, int32_t y)
{
    return std::string(" (") + a + len(o, x) + ") (" + b + len(o, y) + ")";
}

} // namespace

int Zrn_WriteRoundPad(ZrnPadOut* out, int kind, int32_t size) { return Zrn_WriteEllipsePad(out, kind, size, size); }

int Zrn_WriteEllipsePad(ZrnPadOut* out, int kind, int32_t x, int32_t y)
{
    return shape(out, kind, "ELLIPSE", sized(out, "SHAPEWIDTH", x, "SHAPEHEIGHT", y));
}

int Zrn_WriteRectPad(ZrnPadOut* out, int kind, int32_t x, int32_t y)
{
    return shape(out, kind, "RECT", sized(out, "SHAPEWIDTH", x, "SHAPEHEIGHT", y));
}

int Zrn_WriteOvalPad(ZrnPadOut* out, int kind, int32_t x, int32_t y)
{
    return shape(out, kind, "OVAL", sized(out, "SHAPEWIDTH", x, "SHAPEHEIGHT", y));
}

int Zrn_WriteTargetPad(ZrnPadOut* out, int kind, int32_t size)
{
    return shape(out, kind, "TARGET", sized(out, "SHAPEWIDTH", size, "SHAPEHEIGHT", size));
}

int Zrn_WriteThermalPad(ZrnPadOut* out, int kind, int shapeWord, int32_t outer, int32_t inner, int32_t spoke)
{
    const char* word = shapeWord == kZascThrm4 ? "THRM4" : shapeWord == kZascThrm4At0 ? "THRM4_45" : nullptr;
    if (!word)
        return 1;
    return shape(out, kind, word,
                 sized(out, "OUTSIDEDIAM", outer, "INSIDEDIAM", inner) + " (SPOKEWIDTH" + len(out, spoke) + ")");
}

int Zrn_WriteOutlinePad(ZrnPadOut* out, int kind, const SList* vertices)
{
    const char* k = kindWord(kind);
    if (!k)
        return 1;
    // A negative indentation would become a huge count in the casts to size_t below, so it counts
    // as 0. With 4, each point gets 8 blanks and the closing brackets 4.
    const int indent = out && out->indent > 0 ? out->indent : 0;
    std::string s = std::string(" (") + k + " POLYGON) (SHAPEOUTLINE\n";
    const Vertex* first = Vtx_First(vertices);
    for (const Vertex* v = first; v; v = Vtx_Next(v)) {
        // Only the last vertex can be dropped, and only when it equals the first: a square stored
        // as 5 vertices gives 4 points. A single vertex is itself the first and stays.
        if (v != first && !Vtx_Next(v) && v->x == first->x && v->y == first->y)
            break; // the closing repeat of the first point
        s += std::string(static_cast<size_t>(indent + 4), ' ') + "(PT" + len(out, v->x) + len(out, v->y) + ")\n";
    }
    s += std::string(static_cast<size_t>(indent), ' ') + "))\n";
    return put(out, s);
}
