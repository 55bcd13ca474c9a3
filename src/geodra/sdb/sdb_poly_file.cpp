// The polygon point file: lines "x,y,r". A line with r = 0 is a corner; r != 0 is the arc of the
// segment between the previous corner and the next corner line (centre x, y, signed radius); x =
// 1,066,800,000 ends the polygon. Reading stops at the end marker, the end of the file or a line
// that does not hold three numbers, keeping what was read.
#include <cinttypes>
#include <cstdio>

#include "geodra/sdb/sdb_poly.h"

namespace {

constexpr long kEndMarker = 1'066'800'000;

struct Line {
    long x;
    long y;
    long r;
};

bool readLine(std::FILE* file, Line& line)
{
    char text[256];
    if (!std::fgets(text, sizeof text, file))
        return false;
    return std::sscanf(text, "%ld,%ld,%ld", &line.x, &line.y, &line.r) == 3;
}

bool fitsCoordinate(long value)
{
    return value >= -kEndMarker && value <= kEndMarker;
}

} // namespace

DB_Poly* DB_Poly::Create(std::FILE* file)
{
    if (!file || std::feof(file))
        return nullptr;
    DB_Poly* polygon = nullptr;
    Line line{};
    Line pendingArc{};
    bool arcPending = false;
    while (readLine(file, line) && line.x != kEndMarker) {
        if (!fitsCoordinate(line.x) || !fitsCoordinate(line.y) || !fitsCoordinate(line.r))
            break;
        if (line.r != 0) {
            pendingArc = line;
            arcPending = polygon != nullptr;
            continue;
        }
        SYS_Point corner(static_cast<int32_t>(line.x), static_cast<int32_t>(line.y));
        if (!polygon) {
            polygon = DB_Poly::Create(1, 1, &corner, 0, 0);
            if (!polygon)
                return nullptr;
            continue;
        }
        int32_t last = polygon->GetPointCount() - 1;
        if (polygon->GetCorner(last) == corner) {
            arcPending = false;
            continue;
        }
        polygon->AddCorner(corner);
        if (arcPending)
            polygon->InsertArc(last, SYS_Point(static_cast<int32_t>(pendingArc.x), static_cast<int32_t>(pendingArc.y)),
                               static_cast<int32_t>(pendingArc.r));
        arcPending = false;
    }
    return polygon;
}

void DB_Poly::OutPoly(std::FILE* file) const
{
    if (!file)
        return;
    int32_t count = GetPointCount();
    for (int32_t i = 0; i < count; ++i) {
        SYS_Point corner = GetCorner(i);
        std::fprintf(file, "%ld,%ld,%ld\n", long(corner.x), long(corner.y), 0L);
        if (i + 1 < count)
            if (DBD_GeomArc* arc = GetArc(i))
                std::fprintf(file, "%ld,%ld,%ld\n", long(arc->x), long(arc->y), long(arc->radius));
    }
    std::fprintf(file, "%ld,%ld,%ld\n", kEndMarker, kEndMarker, 0L);
}
