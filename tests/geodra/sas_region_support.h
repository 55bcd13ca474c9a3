#pragma once
// Random geometry for the region tests: closed stars (some edges arcs), circles and open zigzags.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geodra/sas/sas_region.h"
#include "support/kicad_copper.h"

inline constexpr double kRegionPi = 3.14159265358979323846;

inline SasGeom RegionPolygon(std::vector<SYS_Point> pts)
{
    SasGeom g;
    for (const SYS_Point& p : pts) g.corners.push_back({p, {}, 0, false});
    g.corners.push_back(g.corners.front());
    return g;
}

// Random closed polygons (some edges arcs bulging out of a star), circles and open polylines.
inline std::vector<SasGeom> RegionRandomGeometry(std::mt19937& rng, int count, int spread)
{
    std::uniform_int_distribution<int> coord(0, spread), size(spread / 100, spread / 12), turn(0, 1);
    std::vector<SasGeom> out;
    while (int(out.size()) < count) {
        const SYS_Point c(coord(rng), coord(rng));
        const int r = size(rng);
        switch (rng() % 4) {
        case 0: out.push_back(SasGeom::Circle(c, r)); break;
        case 1: { // an open zigzag
            SasGeom g;
            SYS_Point p = c;
            for (int k = 0; k < 5; ++k) {
                g.corners.push_back({p, {}, 0, false});
                p = SYS_Point(p.x + std::uniform_int_distribution<int>(-r, r)(rng), p.y + std::uniform_int_distribution<int>(-r, r)(rng));
            }
            out.push_back(g);
            break;
        }
        default: { // a star, with its outer edges sometimes arcs about the star's centre
            const int n = 3 + int(rng() % 6);
            SasGeom g;
            for (int k = 0; k < n; ++k) {
                const double t = 2 * kRegionPi * k / n;
                const double rr = (k % 2 == 0 || n < 5) ? r : r / 2.0;
                g.corners.push_back({SYS_Point(c.x + int(std::lround(rr * std::cos(t))), c.y + int(std::lround(rr * std::sin(t)))), {}, 0, false});
            }
            g.corners.push_back(g.corners.front());
            for (size_t k = 0; k + 1 < g.corners.size(); ++k) {
                SasCorner& a = g.corners[k];
                const SasCorner& b = g.corners[k + 1];
                const double ra = std::hypot(double(a.p.x) - c.x, double(a.p.y) - c.y);
                const double rb = std::hypot(double(b.p.x) - c.x, double(b.p.y) - c.y);
                if (turn(rng) && std::abs(ra - rb) < 1.0 && ra > 50) {
                    a.centre = c;
                    a.radius = int32_t(std::lround(ra));
                    a.arc = true;
                }
            }
            if (CountGeomDefects(g) == 0) out.push_back(g);
            break;
        }
        }
    }
    return out;
}

// Random geometry in a scan, and a region over it.
struct RegionScene {
    RegionScene(unsigned seed, int count, int spread)
    {
        std::mt19937 rng(seed);
        geoms = RegionRandomGeometry(rng, count, spread);
        scan.Load(geoms);
        m.AddScan(&scan);
    }
    std::vector<SasGeom> geoms;
    SAS_Scan scan;
    MultiRegion m;
};


// A layer of the pic_programmer demo board's copper as closed polygons, with its extent; empty
// with *skip saying why.
inline std::vector<SasGeom> RegionKicadCopper(const char* layer, SYS_Box* extent, std::string* skip)
{
    std::vector<SasGeom> geoms;
    for (const KicadPoly& p :
         Kicad_ReadCopper("/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb", layer, skip)) {
        std::vector<SYS_Point> pts;
        for (const GeomPoint& q : p.points) {
            pts.emplace_back(q.x, q.y);
            extent->x0 = std::min(extent->x0, q.x), extent->y0 = std::min(extent->y0, q.y);
            extent->x1 = std::max(extent->x1, q.x), extent->y1 = std::max(extent->y1, q.y);
        }
        geoms.push_back(RegionPolygon(pts));
    }
    return geoms;
}
