#include "translators/gencad_pads.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "model/aperture_writers.h"
#include "model/units.h"
#include "model/vertex.h"
#include "translators/trx_out.h"

namespace {

constexpr int kModule = 753;
constexpr int kWriteFailed = 1;

FILE* fileOf(const GencadPadOut* out) { return out ? out->f : nullptr; }

// One record: the keyword and the lengths, the last ending the line.
int record(const GencadPadOut* out, const char* keyword, std::initializer_list<int32_t> lengths)
{
    std::string s = std::string(keyword) + " ";
    char number[64];
    size_t i = 0;
    for (int32_t v : lengths) {
        bool last = ++i == lengths.size();
        std::snprintf(number, sizeof number, last ? " %.03f\n" : " %.03f  ", Gencad_Length(out, v));
        s += number;
    }
    return Trx_Printf(fileOf(out), kModule, kWriteFailed, "%s", s.c_str());
}

int padHead(const GencadPadOut* out, const char* name, const char* kind)
{
    const char* n = name ? name : "";
    const char* format = std::strchr(n, ' ') ? "PAD \"%s\" %s  0\n" : "PAD %s %s  0\n";
    return Trx_Printf(fileOf(out), kModule, kWriteFailed, format, n, kind);
}

int outlinePad(const GencadPadOut* out, const char* name, const char* kind, const SList* vertices)
{
    int r = padHead(out, name, kind);
    const Vertex* a = Vtx_First(vertices);
    for (const Vertex* b = a ? Vtx_Next(a) : nullptr; b && !r; a = b, b = Vtx_Next(b))
        r = record(out, "LINE", {a->x, a->y, b->x, b->y});
    return r;
}

} // namespace

double Gencad_Length(const GencadPadOut* out, int32_t v)
{
    return out && out->mm100 ? 100.0 * Units_ToUser(v, kUnitsMm) : Units_ToUser(v, kUnitsMil);
}

const char* Gencad_FormatLength(const GencadPadOut* out, int32_t v, char* text, size_t size)
{
    // A thousandth of a mil is 12.7 internal units: three decimals alone would move most points.
    const bool mm100 = out && out->mm100;
    for (int decimals = 3; decimals <= 6; ++decimals) {
        std::snprintf(text, size, "%.*f", decimals, Gencad_Length(out, v));
        const double read = std::strtod(text, nullptr);
        if ((mm100 ? Units_FromUser(read * 0.01, kUnitsMm) : Units_FromUser(read, kUnitsMil)) == v)
            break;
    }
    return text;
}

int Gencad_WriteRoundPad(GencadPadOut* out, const char* name, int32_t size)
{
    return padHead(out, name, "ROUND") || record(out, "CIRCLE", {0, 0, size / 2});
}

int Gencad_WriteAnnularPad(GencadPadOut* out, const char* name, int32_t size)
{
    return padHead(out, name, "ANNULAR") || record(out, "CIRCLE", {0, 0, size / 2});
}

int Gencad_WriteRectPad(GencadPadOut* out, const char* name, int32_t x, int32_t y)
{
    return padHead(out, name, "RECTANGULAR") ||
           record(out, "RECTANGLE", {x / -2, y / -2, x / 2 - x / -2, y / 2 - y / -2});
}

int Gencad_WriteFingerPad(GencadPadOut* out, const char* name, int32_t x, int32_t y)
{
    int32_t b = y / 2;
    int32_t c = x / 2;
    int32_t d = c - b;
    if (padHead(out, name, "FINGER"))
        return 1;
    // Each round end is an ARC from its start counter-clockwise to its end (GenCAD's direction),
    // met by the outline at its end.
    if (y < x)
        return record(out, "LINE", {d, -b, -d, -b}) || record(out, "ARC", {-d, b, -d, -b, -d, 0}) ||
               record(out, "LINE", {-d, b, d, b}) || record(out, "ARC", {d, -b, d, b, d, 0});
    int32_t e = -d;
    return record(out, "LINE", {-c, d, -c, e}) || record(out, "ARC", {c, e, -c, e, 0, e}) ||
           record(out, "LINE", {c, e, c, d}) || record(out, "ARC", {-c, d, c, d, 0, d});
}

int Gencad_WriteOctagonPad(GencadPadOut* out, const char* name, const SList* vertices)
{
    return outlinePad(out, name, "OCTAGON", vertices);
}

int Gencad_WriteHexagonPad(GencadPadOut* out, const char* name, const SList* vertices)
{
    return outlinePad(out, name, "HEXAGON", vertices);
}

int Gencad_WritePolygonPad(GencadPadOut* out, const char* name, const SList* vertices)
{
    return outlinePad(out, name, "POLYGON", vertices);
}

int Gencad_WriteSegmentsPad(GencadPadOut* out, const char* name, const ApOutlineSegment* segments, int count)
{
    if (!segments || count <= 0)
        return 1;
    // The reader follows the outline from its first record and meets each ARC at its start or
    // its end; a first ARC it reads from its start, counter-clockwise. So the records start with
    // an edge or a counter-clockwise arc; an outline of clockwise arcs alone is written backwards
    // (each record stays as it is: the reader meets it at its other end).
    int first = 0;
    while (first < count && segments[first].arc && segments[first].clockwise)
        ++first;
    const bool backwards = first == count;
    int r = padHead(out, name, "POLYGON");
    for (int k = 0; k < count && !r; ++k) {
        const ApOutlineSegment& s = segments[backwards ? count - 1 - k : (first + k) % count];
        if (!s.arc)
            r = record(out, "LINE", {s.start.x, s.start.y, s.end.x, s.end.y});
        else if (s.clockwise)
            r = record(out, "ARC", {s.end.x, s.end.y, s.start.x, s.start.y, s.centre.x, s.centre.y});
        else
            r = record(out, "ARC", {s.start.x, s.start.y, s.end.x, s.end.y, s.centre.x, s.centre.y});
    }
    return r;
}
