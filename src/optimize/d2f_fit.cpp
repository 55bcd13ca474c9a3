// The true-shape fit of a painted pad: the group's united outline (lines and arcs of the polygon
// engine) against a rectangle, a round or oblong, and a rounded rectangle of the outline's
// bounds, measured by the largest distance between the two outlines.
#include <algorithm>
#include <cmath>
#include <vector>

#include "apertures/ap_rect.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "optimize/d2f_fit.h"
#include "polyengine/poly_picked.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"

namespace d2f {
namespace {

constexpr double kTwoPi = 2.0 * M_PI;
// Outline points are sampled at an eighth of the tolerance, and at no fewer than this many steps
// along the outline's bounds.
constexpr double kStepsOfTolerance = 8.0;
constexpr double kMostSamples = 4096.0;
constexpr int kRadiusRounds = 40;

struct Seg {
    bool arc = false;
    double sx, sy, ex, ey; // start and end
    double cx = 0, cy = 0, r = 0;
    bool cw = false;
};

double angleOf(double x, double y, double cx, double cy) { return std::atan2(y - cy, x - cx); }
double wrap(double a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}
// The arc's sweep from its start in its own direction (a full circle when the ends meet).
double sweepOf(const Seg& s)
{
    const double a0 = angleOf(s.sx, s.sy, s.cx, s.cy), a1 = angleOf(s.ex, s.ey, s.cx, s.cy);
    const double sweep = wrap(s.cw ? a0 - a1 : a1 - a0);
    return sweep == 0 ? kTwoPi : sweep;
}

double toSegment(double px, double py, const Seg& s)
{
    if (s.arc) {
        const double a0 = angleOf(s.sx, s.sy, s.cx, s.cy), ap = angleOf(px, py, s.cx, s.cy);
        if (wrap(s.cw ? a0 - ap : ap - a0) <= sweepOf(s))
            return std::fabs(std::hypot(px - s.cx, py - s.cy) - s.r);
        return std::min(std::hypot(px - s.sx, py - s.sy), std::hypot(px - s.ex, py - s.ey));
    }
    const double dx = s.ex - s.sx, dy = s.ey - s.sy, n = dx * dx + dy * dy;
    const double t = n > 0 ? std::clamp(((px - s.sx) * dx + (py - s.sy) * dy) / n, 0.0, 1.0) : 0.0;
    return std::hypot(px - (s.sx + t * dx), py - (s.sy + t * dy));
}

// Points along the segment no further apart than step, both ends included.
template <class F>
void sample(const Seg& s, double step, F&& at)
{
    const double length = s.arc ? sweepOf(s) * s.r : std::hypot(s.ex - s.sx, s.ey - s.sy);
    const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
    const double a0 = s.arc ? angleOf(s.sx, s.sy, s.cx, s.cy) : 0, sweep = s.arc ? sweepOf(s) : 0;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        if (!s.arc) {
            at(s.sx + t * (s.ex - s.sx), s.sy + t * (s.ey - s.sy));
        } else {
            const double a = a0 + (s.cw ? -1 : 1) * t * sweep;
            at(s.cx + s.r * std::cos(a), s.cy + s.r * std::sin(a));
        }
    }
}

// A rectangle of half sizes hw, hh about (cx, cy) whose corners are quarter circles of radius r.
struct RoundedRect {
    double cx, cy, hw, hh, r;

    double signedDistance(double x, double y) const
    {
        const double qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
    }
    // Its outline: four sides between the corner arcs, and the arcs (none when r is 0).
    std::vector<Seg> outline() const
    {
        std::vector<Seg> out;
        const double ix = hw - r, iy = hh - r;
        const double sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            Seg arc;
            arc.arc = true;
            arc.cx = cx + sx[k] * ix, arc.cy = cy + sy[k] * iy, arc.r = r;
            const double a = M_PI / 2 * k;
            arc.sx = arc.cx + r * std::cos(a), arc.sy = arc.cy + r * std::sin(a);
            arc.ex = arc.cx + r * std::cos(a + M_PI / 2), arc.ey = arc.cy + r * std::sin(a + M_PI / 2);
            if (r > 0)
                out.push_back(arc);
            Seg side;
            side.sx = arc.ex, side.sy = arc.ey;
            const double nx = cx + sx[n] * ix, ny = cy + sy[n] * iy, b = M_PI / 2 * n;
            side.ex = nx + r * std::cos(b), side.ey = ny + r * std::sin(b);
            if (r == 0)
                side.sx = cx + sx[k] * hw, side.sy = cy + sy[k] * hh, side.ex = cx + sx[n] * hw, side.ey = cy + sy[n] * hh;
            out.push_back(side);
        }
        return out;
    }
};

// The largest distance between the group's outline and the shape's: every point of either lies
// no further than this from the other.
double errorOf(const std::vector<Seg>& outline, const RoundedRect& shape, double step)
{
    double worst = 0;
    for (const Seg& s : outline)
        sample(s, step, [&](double x, double y) { worst = std::max(worst, std::fabs(shape.signedDistance(x, y))); });
    for (const Seg& s : shape.outline())
        sample(s, step, [&](double x, double y) {
            double nearest = HUGE_VAL;
            for (const Seg& o : outline)
                nearest = std::min(nearest, toSegment(x, y, o));
            worst = std::max(worst, nearest);
        });
    return worst;
}

// The segments of one piece without voids.
bool segmentsOf(PEGeom piece, std::vector<Seg>* out)
{
    if (!piece || Poly_IsList(piece) || Poly_HasVoids(piece))
        return false;
    PESegScan scan = Poly_StartSegScan(piece);
    if (!scan)
        return false;
    cs_POINTREC s, e, c;
    int32_t r = 0, cw = 0, kind;
    while ((kind = Poly_NextSegment(scan, &s, &e, &c, &r, &cw)) != 0) {
        Seg g;
        g.sx = s.x, g.sy = s.y, g.ex = e.x, g.ey = e.y;
        if (kind == 2)
            g.arc = true, g.cx = c.x, g.cy = c.y, g.r = r, g.cw = cw != 0;
        out->push_back(g);
    }
    Poly_CloseSegScan(scan);
    return !out->empty();
}

// A line drawn with a square or rectangle pen sweeps the pen's rectangle (its ends reach half the
// pen beyond the vertices); null for any other object.
PEGeom sweptRectangle(Workspace* w, const D2fObj& o)
{
    const Aperture* ap = o.item && Item_GetKind(o.item) == kItemLine && o.item->width < 0 ? apertureOf(w, o) : nullptr;
    const int type = ap ? ap->GetType() : 0;
    const double turn = ap ? std::fmod(std::fabs(ap->GetRotation()), 180.0) : 0;
    if ((type != kApTypeSquare && type != kApTypeRectangle) || (turn != 0 && turn != 90))
        return nullptr;
    int32_t pw = ap->GetSizeX(), ph = type == kApTypeSquare ? pw : ap->GetSizeY();
    if (turn == 90)
        std::swap(pw, ph);
    PEGeom line = KyvexPE_NewPELine();
    const Vertex* v = Vtx_First(o.item->line.vertices);
    for (int32_t i = 0; line && v && i < o.item->line.vertices->count; ++i, v = v->next)
        KyvexPE_AddVtx(line, v->x, v->y);
    PEGeom list = line ? KyvexPE_NewPEList() : nullptr;
    if (list && !KyvexPE_AddLineWithRect(list, line, pw, ph)) {
        Poly_DeleteGeom(list);
        list = nullptr;
    }
    Poly_DeleteGeom(line);
    return list ? Poly_Merge(list, 1) : nullptr;
}

} // namespace

PEGeom unitedGeometry(Workspace* w, const std::vector<D2fObj>& group)
{
    PEGeom all = KyvexPE_NewPEList();
    if (!all)
        return nullptr;
    for (const D2fObj& o : group) {
        PEGeom g = sweptRectangle(w, o);
        if (!g) {
            SelItem* s = selItemOf(o);
            int error = 0;
            g = s ? PolyEng_ObjectToGeom(w, s, &error) : nullptr;
            SelList_ReleaseItem(s);
        }
        if (!g) {
            Poly_DeleteGeom(all);
            return nullptr;
        }
        Poly_AddGeom(all, g);
    }
    return Poly_Merge(all, 1);
}

namespace {

// The group united: one piece without voids, its segments and bounds.
bool unitedOutline(Workspace* w, const std::vector<D2fObj>& group, std::vector<Seg>* out, Box* bounds)
{
    PEGeom merged = unitedGeometry(w, group);
    if (!merged)
        return false;
    PEGeom piece = merged;
    if (Poly_IsList(merged))
        piece = Poly_GetListSize(merged) == 1 ? Poly_FirstGeom(merged) : nullptr;
    const bool ok = segmentsOf(piece, out) && PolyEng_GetBounds(piece, bounds) == 1;
    Poly_DeleteGeom(merged);
    return ok;
}

// The corner radius that fits best: from the distance of the bounds' corners to the outline
// (r (sqrt 2 - 1) for a rounded corner), then narrowed down by golden sections.
double bestRadius(const std::vector<Seg>& outline, RoundedRect shape, double step, double* error)
{
    double d = 0;
    for (int k = 0; k < 4; ++k) {
        const double x = shape.cx + (k & 1 ? shape.hw : -shape.hw), y = shape.cy + (k & 2 ? shape.hh : -shape.hh);
        double nearest = HUGE_VAL;
        for (const Seg& o : outline)
            nearest = std::min(nearest, toSegment(x, y, o));
        d += nearest / 4;
    }
    const double most = std::min(shape.hw, shape.hh);
    auto at = [&](double r) {
        shape.r = std::clamp(std::round(r), 0.0, most);
        return errorOf(outline, shape, step);
    };
    const double guess = d / (std::sqrt(2.0) - 1);
    double lo = std::max(0.0, guess * 0.5), hi = std::min(most, guess * 1.5 + 1);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < kRadiusRounds && hi - lo > 0.5; ++i) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (at(a) <= at(b))
            hi = b;
        else
            lo = a;
    }
    const double r = std::clamp(std::round((lo + hi) / 2), 0.0, most);
    *error = at(r);
    return r;
}

} // namespace

FitResult fitTrueShape(Workspace* w, const std::vector<D2fObj>& group, int32_t tolerance)
{
    FitResult fit;
    std::vector<Seg> outline;
    Box b{};
    if (group.empty() || !unitedOutline(w, group, &outline, &b))
        return fit;
    fit.xSize = b.xmax - b.xmin;
    fit.ySize = b.ymax - b.ymin;
    if (fit.xSize <= 0 || fit.ySize <= 0)
        return fit;
    const RoundedRect base{(double(b.xmin) + b.xmax) / 2, (double(b.ymin) + b.ymax) / 2, fit.xSize / 2.0, fit.ySize / 2.0, 0};
    double step = tolerance > 0 ? tolerance / kStepsOfTolerance : 1.0;
    step = std::max({step, 2.0 * (fit.xSize + fit.ySize) / kMostSamples, 1.0});
    // Half a unit: the flash's centre and sizes lie on the grid of whole units.
    const double limit = tolerance + kFitSlack;
    RoundedRect shape = base;
    if ((fit.error = errorOf(outline, shape, step)) <= limit) {
        fit.kind = FitKind::kRectangle;
        return fit;
    }
    shape.r = std::min(base.hw, base.hh);
    if ((fit.error = errorOf(outline, shape, step)) <= limit) {
        fit.kind = fit.xSize == fit.ySize ? FitKind::kRound : FitKind::kOblong;
        return fit;
    }
    double error = 0;
    const double r = bestRadius(outline, base, step, &error);
    fit.error = error;
    fit.radius = static_cast<int32_t>(r);
    if (error <= limit && r > 0 && 2 * r < std::min(fit.xSize, fit.ySize))
        fit.kind = FitKind::kRoundedRect;
    return fit;
}

bool defineFit(Workspace* w, const FitResult& fit, D2fDefinition* def)
{
    def->xSize = fit.xSize;
    def->ySize = fit.ySize;
    def->dcode = 0;
    switch (fit.kind) {
    case FitKind::kRectangle: def->mode = 1, def->shape = 0; return true;
    case FitKind::kRound: def->mode = 1, def->shape = 1; return true;
    case FitKind::kOblong: def->mode = 1, def->shape = 2; return true;
    case FitKind::kRoundedRect: {
        OwnedAperture ap(Ap_Make<ApRectRounded>(fit.xSize, fit.ySize, fit.radius, 0));
        const int32_t index = ap ? Dcode_FindOrAdd(Dcode_TableOf(w), ap.get(), -1) : -1;
        if (index < 0)
            return false;
        def->mode = 0;
        def->dcode = ApBase_DcodeIndexToNumber(index);
        return true;
    }
    case FitKind::kNone: break;
    }
    return false;
}

} // namespace d2f
