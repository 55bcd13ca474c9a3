// The area calculator's booleans with arcs against CGAL's exact circle-segment booleans (test-only
// oracle). Shapes: circles with whole-unit centres and radii, rectangles, and "barrels" whose two
// arcs run between Pythagorean points (centre + (3k, 4k) and the like), so every input is exact on
// both sides. Our arcs are swept as chords no further than 2 units from them (the result's arcs
// are the input's circles again, but ends made by crossings lie on chords) and crossings are
// rounded to whole units, so the areas agree within half a square unit per unit of arc length and
// 0.71 units along the longest edge per crossing (measured: about a tenth of the first).
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/General_polygon_set_2.h>
#include <CGAL/Gps_circle_segment_traits_2.h>

#include <cmath>
#include <list>
#include <random>
#include <vector>

#include "geodra/sas/sas_area.h"

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Traits = CGAL::Gps_circle_segment_traits_2<Kernel>;
using PolygonSet = CGAL::General_polygon_set_2<Traits>;
using GPolygon = Traits::General_polygon_2;
using GPolygonWithHoles = Traits::General_polygon_with_holes_2;
using Curve = Traits::Curve_2;
using XCurve = Traits::X_monotone_curve_2;
using KPoint = Kernel::Point_2;

GPolygon FromCurves(const std::vector<Curve>& curves)
{
    Traits traits;
    std::list<XCurve> xs;
    for (const Curve& c : curves) {
        std::vector<boost::variant<Traits::Point_2, XCurve>> parts;
        traits.make_x_monotone_2_object()(c, std::back_inserter(parts));
        for (const auto& p : parts)
            if (const XCurve* x = boost::get<XCurve>(&p)) xs.push_back(*x);
    }
    return GPolygon(xs.begin(), xs.end());
}

struct Shape {
    SasGeom ours;
    GPolygon theirs;
    double arcLength = 0;
};

Shape MakeCircle(int x, int y, int r)
{
    return {SasGeom::Circle(SYS_Point(x, y), r), FromCurves({Curve(Kernel::Circle_2(KPoint(x, y), double(r) * r))}),
            2 * M_PI * r};
}

Shape MakeRect(int x0, int y0, int x1, int y1)
{
    SasGeom g;
    std::vector<Curve> c;
    const int xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        g.corners.push_back({SYS_Point(xs[i], ys[i]), {}, 0, false});
        c.emplace_back(Kernel::Segment_2(KPoint(xs[i], ys[i]), KPoint(xs[(i + 1) % 4], ys[(i + 1) % 4])));
    }
    return {g, FromCurves(c), 0};
}

// A circle of radius 5k about (x, y) less its caps above and below the Pythagorean points
// (x -+ 3k, y -+ 4k): two straight edges and two counter-clockwise arcs.
Shape MakeBarrel(int x, int y, int k)
{
    const int r = 5 * k;
    const SYS_Point p[4] = {{x - 3 * k, y - 4 * k}, {x + 3 * k, y - 4 * k}, {x + 3 * k, y + 4 * k}, {x - 3 * k, y + 4 * k}};
    SasGeom g;
    std::vector<Curve> c;
    Kernel::Circle_2 circle(KPoint(x, y), double(r) * r, CGAL::COUNTERCLOCKWISE);
    for (int i = 0; i < 4; ++i) {
        const SYS_Point& a = p[i];
        const SYS_Point& b = p[(i + 1) % 4];
        bool arc = i % 2 == 1;
        g.corners.push_back({a, arc ? SYS_Point(x, y) : SYS_Point(), arc ? r : 0, arc});
        if (arc)
            c.emplace_back(circle, Traits::Point_2(a.x, a.y), Traits::Point_2(b.x, b.y));
        else
            c.emplace_back(Kernel::Segment_2(KPoint(a.x, a.y), KPoint(b.x, b.y)));
    }
    // Each arc sweeps 2 atan(3/4) around its side.
    return {g, FromCurves(c), 2 * r * 2 * std::atan(0.75)};
}

// Area of an x-monotone curve's piece: the chord's shoelace term and the circular segment.
double CurveArea(const XCurve& x)
{
    double x1 = CGAL::to_double(x.source().x()), y1 = CGAL::to_double(x.source().y());
    double x2 = CGAL::to_double(x.target().x()), y2 = CGAL::to_double(x.target().y());
    double a = (x1 * y2 - x2 * y1) / 2;
    if (x.is_circular()) {
        double r = std::sqrt(CGAL::to_double(x.supporting_circle().squared_radius()));
        double chord = std::hypot(x2 - x1, y2 - y1);
        double t = 2 * std::asin(std::min(1.0, chord / (2 * r)));
        double seg = r * r / 2 * (t - std::sin(t));
        a += x.orientation() == CGAL::COUNTERCLOCKWISE ? seg : -seg;
    }
    return a;
}

double Area(const PolygonSet& set)
{
    std::vector<GPolygonWithHoles> pwh;
    set.polygons_with_holes(std::back_inserter(pwh));
    double a = 0;
    for (const auto& p : pwh) {
        for (auto it = p.outer_boundary().curves_begin(); it != p.outer_boundary().curves_end(); ++it) a += CurveArea(*it);
        for (auto h = p.holes_begin(); h != p.holes_end(); ++h)
            for (auto it = h->curves_begin(); it != h->curves_end(); ++it) a += CurveArea(*it);
    }
    return a;
}

TEST(AreaDataCgal, BooleansWithArcsAgreeWithExactCircleSegmentBooleans)
{
    std::mt19937 rng(5151);
    std::uniform_int_distribution<int> at(0, 200'000), rad(2'000, 20'000), kind(0, 2), k(400, 4'000);
    for (int set = 0; set < 6; ++set) {
        std::vector<Shape> a, b;
        for (int i = 0; i < 30; ++i) {
            int x = at(rng), y = at(rng), r = rad(rng);
            int t = kind(rng);
            Shape s = t == 0 ? MakeCircle(x, y, r) : t == 1 ? MakeRect(x, y, x + 2 * r, y + r) : MakeBarrel(x, y, k(rng));
            (i % 2 ? b : a).push_back(std::move(s));
        }
        double arcs = 0;
        for (const auto* side : {&a, &b})
            for (const Shape& s : *side) arcs += s.arcLength;
        for (int op = 0; op < 4; ++op) {
            AreaData area;
            PolygonSet pa, pb;
            for (const Shape& s : a) area.AddPolygon(s.ours), pa.join(s.theirs);
            area.SetInput(1);
            for (const Shape& s : b) area.AddPolygon(s.ours), pb.join(s.theirs);
            int ok = op == 0 ? area.UniteArea() : op == 1 ? area.CrossArea() : op == 2 ? area.SubtrArea() : area.CalculateAreas();
            EXPECT_EQ(ok, 1);
            if (op == 0) pa.join(pb);
            else if (op == 1) pa.intersection(pb);
            else if (op == 2) pa.difference(pb);
            else pa.symmetric_difference(pb);
            double ours = 0;
            for (const SasGeom& g : area.Result()) ours += SasDoubleArea(g) / 2;
            double bound = 0.5 * arcs + 0.71 * 40'000 * double(area.Stats().crossings);
            EXPECT_NEAR(ours, Area(pa), bound) << "set " << set << " op " << op;
            for (const SasGeom& g : area.Result()) EXPECT_EQ(SasDoubleArea(g) < 0, (g.flags & AreaData::kClockwise) != 0);
        }
    }
}

} // namespace
