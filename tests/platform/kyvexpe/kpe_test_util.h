#pragma once
// Compact text for engine geometry in tests.
//
// Polygons: "x,y x,y x,y" for an outline, "/" before each void, ";" between polygons:
//   "0,0 0,10 10,10 10,0 / 2,2 4,2 4,4 2,4 ; 20,0 20,5 25,5"
// Dumps put every ring in a canonical form (starting at its least vertex, x then y, kept in its
// own direction), voids sorted, polygons sorted, so that a failing case prints a readable diff.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kyvexpe/kyvexpe.h"

namespace kpetest {

using Ring = std::vector<cs_POINTREC>;

inline std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

inline Ring parseRing(const std::string& text)
{
    Ring ring;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        size_t comma = tok.find(',');
        ring.push_back({int32_t(std::stol(tok.substr(0, comma))), int32_t(std::stol(tok.substr(comma + 1)))});
    }
    return ring;
}

inline PEGeom ringGeom(const Ring& ring, bool polygon)
{
    PEGeom g = polygon ? KyvexPE_NewPEPoly() : KyvexPE_NewPELine();
    for (const cs_POINTREC& p : ring)
        KyvexPE_AddVtx(g, p.x, p.y);
    KyvexPE_ClosePoly(g);
    return g;
}

// One polygon with its voids, as written (directions as given).
inline PEGeom parsePolygon(const std::string& text)
{
    std::vector<std::string> rings = split(text, '/');
    PEGeom p = ringGeom(parseRing(rings[0]), true);
    for (size_t i = 1; i < rings.size(); ++i)
        KyvexPE_AddVoidLine(p, ringGeom(parseRing(rings[i]), false));
    return p;
}

// A list of the polygons of the text, in order.
inline PEGeom parseList(const std::string& text)
{
    PEGeom list = KyvexPE_NewPEList();
    for (const std::string& part : split(text, ';'))
        if (part.find_first_not_of(' ') != std::string::npos)
            KyvexPE_AddGeom(list, parsePolygon(part));
    return list;
}

inline Ring vertices(PEGeom g)
{
    Ring ring;
    for (PEVertex v = KyvexPE_FirstVtx(g); v; v = KyvexPE_NextVtx(v))
        ring.push_back(KyvexPE_PEVertex2Pt(v));
    return ring;
}

inline std::string ringText(Ring ring)
{
    auto least = std::min_element(ring.begin(), ring.end(), [](cs_POINTREC a, cs_POINTREC b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::rotate(ring.begin(), least, ring.end());
    std::string text;
    for (const cs_POINTREC& p : ring)
        text += (text.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    return text;
}

inline std::string polygonText(PEGeom p)
{
    std::string text = ringText(vertices(p));
    std::vector<std::string> voids;
    for (PEGeom v = KyvexPE_FirstVoid(p); v; v = KyvexPE_NextVoid(v))
        voids.push_back(ringText(vertices(v)));
    std::sort(voids.begin(), voids.end());
    for (const std::string& v : voids)
        text += " / " + v;
    return text;
}

// Canonical dump of a result (a list of polygons, or one polygon); "" for null.
inline std::string dump(PEGeom g)
{
    std::vector<std::string> polys;
    if (KyvexPE_GetGeomType(g) == kPEList) {
        for (PEGeom m = KyvexPE_FirstGeom(g); m; m = KyvexPE_NextGeom(m))
            polys.push_back(polygonText(m));
    } else if (g) {
        polys.push_back(polygonText(g));
    }
    std::sort(polys.begin(), polys.end());
    std::string text;
    for (const std::string& p : polys)
        text += (text.empty() ? "" : " ; ") + p;
    return text;
}

// Doubled signed area of a closed chain read through the segment scan (true arcs).
inline double chainArea2(PEGeom g)
{
    constexpr double kTwoPi = 6.283185307179586;
    PESegScan scan = KyvexPE_StartSegScan(g);
    cs_POINTREC s, e, c;
    int32_t r, cw;
    double sum = 0;
    int kind;
    while ((kind = KyvexPE_NextSegment(scan, &s, &e, &c, &r, &cw)) != 0) {
        sum += double(s.x) * e.y - double(e.x) * s.y;
        if (kind == 2) {
            double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
            double a1 = std::atan2(double(e.y) - c.y, double(e.x) - c.x);
            double t = cw ? a0 - a1 : a1 - a0;
            while (t <= 0)
                t += kTwoPi;
            if (s.x == e.x && s.y == e.y)
                t = kTwoPi;
            double bulge = double(r) * r * (t - std::sin(t));
            sum += cw ? -bulge : bulge;
        }
    }
    KyvexPE_CloseSegScan(scan);
    return sum;
}

// Doubled area of a result: outlines less voids, whatever their directions.
inline double area2(PEGeom g)
{
    if (!g)
        return 0;
    if (KyvexPE_GetGeomType(g) == kPEList) {
        double sum = 0;
        for (PEGeom m = KyvexPE_FirstGeom(g); m; m = KyvexPE_NextGeom(m))
            sum += area2(m);
        return sum;
    }
    double a = std::fabs(chainArea2(g));
    for (PEGeom v = KyvexPE_FirstVoid(g); v; v = KyvexPE_NextVoid(v))
        a -= std::fabs(chainArea2(v));
    return a;
}

// Every outline of a result runs clockwise and every void counter-clockwise.
inline bool resultOriented(PEGeom g)
{
    for (PEGeom m = KyvexPE_FirstGeom(g); m; m = KyvexPE_NextGeom(m)) {
        if (KyvexPE_GetGeomType(m) != kPEPolygon || KyvexPE_PolyDirection(m) != 1)
            return false;
        for (PEGeom v = KyvexPE_FirstVoid(m); v; v = KyvexPE_NextVoid(v))
            if (KyvexPE_PolyDirection(v) != -1)
                return false;
    }
    return true;
}

struct SegRead {
    int kind;
    cs_POINTREC s, e, c;
    int32_t r, cw;
};

inline std::vector<SegRead> segments(PEGeom g)
{
    std::vector<SegRead> out;
    PESegScan scan = KyvexPE_StartSegScan(g);
    SegRead s{};
    while ((s.kind = KyvexPE_NextSegment(scan, &s.s, &s.e, &s.c, &s.r, &s.cw)) != 0)
        out.push_back(s);
    KyvexPE_CloseSegScan(scan);
    return out;
}

} // namespace kpetest
