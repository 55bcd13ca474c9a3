#include "translators/gencad_pads.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "model/units.h"
#include "model/vertex.h"
#include "translators/trx_out.h"

namespace {

constexpr int kModule = 753;
constexpr int kWriteFailed = 1;

// The aperture writer services that write the pads carry no writer context.
// Process-wide: the export's file unit, set by the export before its pads are written.
int g_mm100 = 0;

// One record: the keyword and the lengths, the last ending the line.
int record(FILE* f, const char* keyword, std::initializer_list<int32_t> lengths)
{
    std::string s = std::string(keyword) + " ";
    char number[64];
    size_t i = 0;
    for (int32_t v : lengths) {
        bool last = ++i == lengths.size();
        std::snprintf(number, sizeof number, last ? " %.03f\n" : " %.03f  ", Gencad_Length(v));
        s += number;
    }
    return Trx_Printf(f, kModule, kWriteFailed, "%s", s.c_str());
}

int padHead(FILE* f, const char* name, const char* kind)
{
    const char* n = name ? name : "";
    const char* format = std::strchr(n, ' ') ? "PAD \"%s\" %s  0\n" : "PAD %s %s  0\n";
    return Trx_Printf(f, kModule, kWriteFailed, format, n, kind);
}

int outlinePad(FILE* f, const char* name, const char* kind, const SList* vertices)
{
    int r = padHead(f, name, kind);
    const Vertex* a = Vtx_First(vertices);
    for (const Vertex* b = a ? Vtx_Next(a) : nullptr; b && !r; a = b, b = Vtx_Next(b))
        r = record(f, "LINE", {a->x, a->y, b->x, b->y});
    return r;
}

} // namespace

void Gencad_SetFileUnit(int hundredthsOfMm) { g_mm100 = hundredthsOfMm; }

double Gencad_Length(int32_t v) { return g_mm100 ? 100.0 * Units_ToUser(v, kUnitsMm) : Units_ToUser(v, kUnitsMil); }

int Gencad_WriteRoundPad(FILE* f, const char* name, int32_t size)
{
    return padHead(f, name, "ROUND") || record(f, "CIRCLE", {0, 0, size / 2});
}

int Gencad_WriteAnnularPad(FILE* f, const char* name, int32_t size)
{
    return padHead(f, name, "ANNULAR") || record(f, "CIRCLE", {0, 0, size / 2});
}

int Gencad_WriteRectPad(FILE* f, const char* name, int32_t x, int32_t y)
{
    return padHead(f, name, "RECTANGULAR") || record(f, "RECTANGLE", {x / -2, y / -2, x / 2 - x / -2, y / 2 - y / -2});
}

int Gencad_WriteFingerPad(FILE* f, const char* name, int32_t x, int32_t y)
{
    int32_t b = y / 2;
    int32_t c = x / 2;
    int32_t d = c - b;
    if (padHead(f, name, "FINGER"))
        return 1;
    if (y < x)
        return record(f, "LINE", {d, -b, -d, -b}) || record(f, "ARC", {-d, -b, -d, b, -d, 0}) ||
               record(f, "LINE", {-d, b, d, b}) || record(f, "ARC", {d, b, d, -b, d, 0});
    int32_t e = -d;
    return record(f, "LINE", {-c, d, -c, e}) || record(f, "ARC", {-c, e, c, e, 0, e}) ||
           record(f, "LINE", {c, e, c, d}) || record(f, "ARC", {c, d, -c, d, 0, d});
}

int Gencad_WriteOctagonPad(FILE* f, const char* name, const SList* vertices)
{
    return outlinePad(f, name, "OCTAGON", vertices);
}

int Gencad_WriteHexagonPad(FILE* f, const char* name, const SList* vertices)
{
    return outlinePad(f, name, "HEXAGON", vertices);
}

int Gencad_WritePolygonPad(FILE* f, const char* name, const SList* vertices)
{
    return outlinePad(f, name, "POLYGON", vertices);
}
