// The geometry text reader: blocks of corners and arcs back into geometry.
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "geodra/sas/sas_text.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

constexpr long long kCoordLimit = 1'066'800'000;

// The numbers of a field list "a,b,c" as sscanf reads "%ld,%ld,%ld": blanks before each number,
// a comma right after it. Answers how many were read before the first that fails; a number
// outside [lo, hi] fails the whole line (-1).
int readFields(const std::string& line, long long* out, int max, long long lo, long long hi)
{
    const char* s = line.size() > 2 ? line.c_str() + 2 : "";
    int n = 0;
    while (n < max) {
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(s, &end, 10);
        if (end == s) break;
        if (errno == ERANGE || v < lo || v > hi) return -1;
        out[n++] = v;
        if (*end != ',') break;
        s = end + 1;
    }
    return n;
}

struct Entry {
    SYS_Point p;
    SYS_Point centre;
    int32_t radius = 0; // 0: a corner, else an arc
};

// Corners in order; an arc entry shapes the step from the corner before it to the corner after
// it. An arc with no corner before it, or followed by another arc or by the block's end, is lost.
SasGeom blockGeometry(const std::vector<Entry>& entries)
{
    SasGeom g;
    const Entry* arc = nullptr;
    for (const Entry& e : entries) {
        if (e.radius != 0) {
            arc = g.corners.empty() ? nullptr : &e;
            continue;
        }
        if (arc) {
            SasCorner& last = g.corners.back();
            last.arc = true;
            last.centre = arc->centre;
            last.radius = arc->radius;
            arc = nullptr;
        }
        SasCorner c;
        c.p = e.p;
        g.corners.push_back(c);
    }
    return g;
}

struct Parser {
    std::vector<SasTextBlock>& blocks;
    int32_t skipped = 0;
    std::vector<Entry> entries;
    bool open = false;
    uint32_t flags = 0, mask = 0;
    int32_t width = 0;

    void line(const std::string& text);
    void skip() { ++skipped; }
};

void Parser::line(const std::string& text)
{
    long long f[3];
    switch (text.empty() ? '\0' : text[0]) {
    case 'P':
        if (readFields(text, f, 2, -kCoordLimit, kCoordLimit) == 2) entries.push_back({SYS_Point(int32_t(f[0]), int32_t(f[1])), {}, 0});
        else skip();
        break;
    case 'C':
        if (readFields(text, f, 3, -kCoordLimit, kCoordLimit) != 3) skip();
        else if (f[2] != 0) entries.push_back({{}, SYS_Point(int32_t(f[0]), int32_t(f[1])), int32_t(f[2])});
        break;
    case '[': {
        // Flags and mask are unsigned words; a width beyond the coordinate range is no width.
        int n = readFields(text, f, 3, -0x80000000LL, 0xFFFFFFFFLL);
        if (n >= 2 && (f[0] < 0 || f[1] < 0)) n = 0;
        if (n < 0) skip();
        flags = n >= 2 ? uint32_t(f[0]) : 0;
        mask = n >= 2 ? uint32_t(f[1]) : 0;
        width = n >= 3 && f[2] >= -kCoordLimit && f[2] <= kCoordLimit ? int32_t(f[2]) : 0;
        entries.clear();
        open = true;
        break;
    }
    case ']':
        if (open) {
            SasGeom g = blockGeometry(entries);
            g.flags = int32_t(flags & ~0xFFu); // the operand side flags
            g.width = width;
            if (!g.corners.empty()) blocks.push_back({flags, mask, width, std::move(g)});
        }
        width = 0;
        entries.clear();
        open = false;
        break;
    default:
        break;
    }
}

DB_Poly* makePolygon(const SasTextBlock& b)
{
    DB_PolyBuffer buffer(int32_t(b.geom.corners.size()), 20);
    const auto& c = b.geom.corners;
    buffer.AddPoint(c[0].p);
    for (size_t i = 1; i < c.size(); ++i) {
        if (c[i - 1].arc) buffer.AddArc(c[i].p, c[i - 1].centre, c[i - 1].radius);
        else buffer.AddPoint(c[i].p);
    }
    DB_Poly* poly = DB_Poly::CreateTemp(buffer);
    if (!poly || !poly->data) return poly;
    // The low byte (kind, the scan's marks, ownership) is the database's own bookkeeping: a file
    // never sets it.
    poly->data->dataFlags = (poly->data->dataFlags & 0xFFu) | (b.flags & ~0xFFu);
    poly->data->ybandMask = b.mask;
    poly->data->width = b.width;
    return poly;
}

} // namespace

int SasParseGeomText(const char* text, size_t size, std::vector<SasTextBlock>& blocks, int32_t* skipped)
{
    Parser parser{blocks};
    size_t at = 0;
    while (at < size) {
        size_t end = at;
        while (end < size && text[end] != '\n') ++end;
        std::string line(text + at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        parser.line(line);
        at = end + 1;
    }
    if (skipped) *skipped = parser.skipped;
    return int(blocks.size());
}

DBD_GeomHdr* ReadGeomText(const char* path, int32_t* count)
{
    if (count) *count = 0;
    if (!path) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<SasTextBlock> blocks;
    SasParseGeomText(text.data(), text.size(), blocks);
    DBD_GeomHdr* first = nullptr;
    DBD_GeomHdr* last = nullptr;
    int32_t n = 0;
    for (const SasTextBlock& b : blocks) {
        DB_Poly* poly = makePolygon(b);
        if (!poly) break;
        poly->prev = Db_ToAddr(last);
        poly->next = 0;
        if (last) last->next = Db_ToAddr(poly);
        else first = poly;
        last = poly;
        ++n;
    }
    if (count) *count = n;
    return first;
}
