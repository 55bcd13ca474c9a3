// The tie analysis of ring thermals, from the pieces of the aperture's geometry.
#include "dfm/dfm_thermal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/fab_db.h"
#include "analysis/fab_results.h"
#include "analysis/fab_section.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "model/geom_arc.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Piece {
    PEGeom g;
    cs_POINTREC lo, hi;
    double angle; // of its box centre seen from the flash centre, 0 to 360
};

double angleOf(double x, double y)
{
    double a = std::atan2(y, x) * 180.0 / kPi;
    return a < 0 ? a + 360.0 : a;
}

// a - b folded into [0, 360).
double turn(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    return d < 0 ? d + 360.0 : d;
}

double lengthOf(double x, double y) { return std::sqrt(x * x + y * y); }

// The pieces of the merged copy of the geometry; more than four keep those whose smaller side
// passes 2 % of the smaller side of the whole (the specks of a drawn thermal).
std::vector<Piece> piecesOf(PEGeom merged)
{
    std::vector<Piece> pieces;
    for (PEGeom g = Poly_FirstGeom(merged); g; g = Poly_NextGeom(g)) {
        Piece p{g, {0, 0}, {0, 0}, 0};
        KyvexPE_GetBounds(g, &p.lo, &p.hi);
        p.angle = angleOf((double(p.lo.x) + p.hi.x) / 2, (double(p.lo.y) + p.hi.y) / 2);
        pieces.push_back(p);
    }
    if (pieces.size() > 4) {
        cs_POINTREC lo{0, 0}, hi{0, 0};
        KyvexPE_GetBounds(merged, &lo, &hi);
        const double least = std::min(double(hi.x) - lo.x, double(hi.y) - lo.y) * 0.02;
        std::erase_if(pieces, [&](const Piece& p) {
            return std::min(double(p.hi.x) - p.lo.x, double(p.hi.y) - p.lo.y) <= least;
        });
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.angle < b.angle; });
    return pieces;
}

struct Gap {
    double mx, my; // midpoint of the nearest points
    double width;
};

Gap gapBetween(const Piece& a, const Piece& b)
{
    cs_POINTREC pa{0, 0}, pb{0, 0};
    Poly_Distance(a.g, b.g, &pa, &pb);
    return Gap{(double(pa.x) + pb.x) / 2, (double(pa.y) + pb.y) / 2, lengthOf(double(pa.x) - pb.x, double(pa.y) - pb.y)};
}

bool analyse(const std::vector<Piece>& pieces, int32_t maxSize, ThermalTies* out)
{
    const int n = int(pieces.size());
    if (n < 2 || n > 4)
        return false;
    const double L = double(maxSize) + 1;
    const double tol = L / 50;
    double d = -1;
    for (const Piece& p : pieces) {
        cs_POINTREC nearest{0, 0};
        double dist = 0;
        Poly_DistToPoint(p.g, 0, 0, &nearest, &dist);
        dist = std::fabs(dist);
        d = d < 0 ? dist : std::min(d, dist);
    }
    std::vector<Gap> gaps;
    double step = 90;
    if (n == 2) {
        // Two opposite ties: the nearest gap and its mirror through the centre.
        const Gap g = gapBetween(pieces[0], pieces[1]);
        gaps = {g, Gap{-g.mx, -g.my, g.width}};
        step = 180;
    } else {
        for (int i = 0; i < n; ++i)
            gaps.push_back(gapBetween(pieces[i], pieces[(i + 1) % n]));
    }
    double least = gaps[0].width;
    for (const Gap& g : gaps) {
        if (std::fabs(g.width - gaps[0].width) >= tol || lengthOf(g.mx, g.my) < tol)
            return false;
        least = std::min(least, g.width);
    }
    // The ties in turning order from the first: each one step on from the one before.
    int first = -1;
    for (int i = 0; i < int(gaps.size()) && first < 0; ++i) {
        bool fits = true;
        for (int k = 1; k < int(gaps.size()) && fits; ++k) {
            const Gap& g = gaps[(i + k) % gaps.size()];
            const double off = turn(angleOf(g.mx, g.my), angleOf(gaps[i].mx, gaps[i].my)) - k * step;
            fits = std::fabs(off) < 2.0;
        }
        if (fits)
            first = i;
    }
    if (first < 0)
        return false;
    const double direction = angleOf(gaps[first].mx, gaps[first].my);
    const GeomPoint start = Geom_RotateVector(int32_t(std::lround(d)), 0, direction);
    // The largest distance between a tie's start point and the first one turned onto it.
    double deviation = 0;
    for (int k = 1; k < int(gaps.size()); ++k) {
        const Gap& g = gaps[(first + k) % gaps.size()];
        const double len = lengthOf(g.mx, g.my);
        const GeomPoint turned = Geom_RotateVector(start.x, start.y, k * step);
        deviation = std::max(deviation, lengthOf(g.mx * d / len - turned.x, g.my * d / len - turned.y));
    }
    out->start = start;
    out->width = int32_t(least - 2 * deviation);
    out->length = int32_t(L / 2 - d);
    out->direction = direction;
    out->step = step;
    out->count = n;
    return out->width > 0 && out->length > 0;
}

GeomPoint boundsCentre(PEGeom g)
{
    cs_POINTREC lo{0, 0}, hi{0, 0};
    KyvexPE_GetBounds(g, &lo, &hi);
    return GeomPoint{int32_t((int64_t{lo.x} + hi.x) / 2), int32_t((int64_t{lo.y} + hi.y) / 2)};
}

int32_t newTemplate(const Aperture* ap, Layer*, int32_t index)
{
    FabSection* s = Fab_DefaultSection();
    return s ? Thermal_NewTemplate(ap, index, s->ThermalClearance()) : -1;
}

void releaseTemplate(int32_t id) { Fab_DeleteThermalTemplate(&id); }

} // namespace

int Thermal_AnalyzeTies(const Aperture* ap, ThermalTies* out)
{
    PEGeom g = ap ? Ap_GetGeometry(ap) : nullptr;
    if (!g || !out)
        return 0;
    PEGeom merged = Poly_Merge(Poly_Copy(g), 1);
    if (!merged)
        return 0;
    ThermalTies ties;
    bool ring = analyse(piecesOf(merged), Ap_GetMaxSize(ap), &ties);
    if (!ring) {
        // A macro thermal may lie off the flash point; its ring is then centred on its bounds.
        const GeomPoint c = boundsCentre(merged);
        PEGeom moved = c.x != 0 || c.y != 0 ? Poly_CopyMoved(merged, -c.x, -c.y) : nullptr;
        ring = moved && analyse(piecesOf(moved), Ap_GetMaxSize(ap), &ties);
        ties.centre = c;
        Poly_DeleteGeom(moved);
    }
    Poly_DeleteGeom(merged);
    if (ring)
        *out = ties;
    return ring ? 1 : 0;
}

int32_t Thermal_NewTemplate(const Aperture* ap, int32_t index, int32_t percent)
{
    ThermalTies ties;
    if (!Fab_DefaultSection() || !Thermal_AnalyzeTies(ap, &ties))
        return -1;
    const int32_t id = Fab_NewThermalTemplateId(index);
    if (id == -1)
        return -1;
    GeomPoint at = ties.start;
    double direction = ties.direction;
    for (int32_t k = 0; k < ties.count; ++k) {
        Fab_AddThermalRegion(id, ties.width, ties.length, percent, direction, ties.centre.x + at.x,
                             ties.centre.y + at.y);
        at = Geom_RotateVector(at.x, at.y, ties.step);
        direction += ties.step;
    }
    return id;
}

void Thermal_RegisterTemplates()
{
    Ap_Services().newThermalTemplate = newTemplate;
    Ap_Services().releaseThermalTemplate = releaseTemplate;
}
