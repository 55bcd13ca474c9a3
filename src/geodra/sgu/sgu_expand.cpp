// The polygon offsetter's run: corners are collected as they come (near corners merged), Finish
// writes each side's raw outline (sgu_expand_side.cpp) with its arcs split where x or y turns (the
// area engine's sweep wants monotonic pieces), and Unite (sgu_expand_unite.cpp) makes regions.
#include "geodra/sgu/sgu_expand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_expand_geom.h"

using namespace sguexp;

void sguexp::writePoly(DB_Poly* poly, const std::vector<SGU_Expand::Out>& pts, bool monotonic)
{
    poly->DeleteAllData();
    int32_t n = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // A repeated point adds a piece of no length (an arc with equal ends would be a whole
        // circle): the point's own piece goes on from the one already written.
        if (n > 0 && poly->GetCorner(n - 1) == pts[i].p) {
            poly->DeleteArc(n - 1);
        } else {
            poly->AddCorner(pts[i].p);
            ++n;
        }
        // An offset arc with a chord of at most 4 units either way is written straight: the
        // sweep cannot tell it from its chord, and the long way round it would be a whole circle.
        if (pts[i].r && i + 1 < pts.size() && !(monotonic && near1(pts[i].p, pts[i + 1].p, 5)))
            poly->InsertArc(n - 1, pts[i].c, pts[i].r);
    }
    if (!monotonic || poly->GetPointCount() == 0 || !poly->HasArcs())
        return;
    ODB_PolyGeomIter it;
    it.SetParent(poly);
    it.MakeAllMonoArcs();
    // Monotonic pieces no wider than 4 units in x are written straight.
    for (int32_t i = 0; i + 1 < poly->GetPointCount(); ++i)
        if (poly->GetArc(i) && std::abs(poly->GetCorner(i + 1).x - poly->GetCorner(i).x) <= 4)
            poly->DeleteArc(i);
}

namespace {

// The arcs of a chain split where they turn in x (at their circles' leftmost and rightmost
// points), so that every piece runs one way in x as its chord does.
std::vector<SGU_Expand::Elem> splitAtXTurns(const std::vector<SGU_Expand::Elem>& chain)
{
    constexpr double kPi = 3.141592653589793;
    std::vector<SGU_Expand::Elem> out;
    for (const SGU_Expand::Elem& e : chain) {
        if (e.r == 0) {
            out.push_back(e);
            continue;
        }
        const int sense = e.r > 0 ? 1 : -1;
        const double R = std::fabs(double(e.r));
        const double a0 = std::atan2(double(e.s.y) - e.c.y, double(e.s.x) - e.c.x);
        double sweep = sense * (std::atan2(double(e.e.y) - e.c.y, double(e.e.x) - e.c.x) - a0);
        while (sweep <= 0)
            sweep += 2 * kPi;
        // The turning points met on the way, in order: angles 0 and pi from the start.
        std::vector<std::pair<double, SYS_Point>> turns;
        for (int k = 0; k < 2; ++k) {
            double t = sense * ((k == 0 ? 0.0 : kPi) - a0);
            while (t < 0)
                t += 2 * kPi;
            t = std::fmod(t, 2 * kPi);
            const SYS_Point p(int32_t(e.c.x + (k == 0 ? R : -R)), e.c.y);
            if (t < sweep && !near1(p, e.s, 3) && !near1(p, e.e, 3))
                turns.push_back({t, p});
        }
        std::sort(turns.begin(), turns.end(), [](const auto& u, const auto& v) { return u.first < v.first; });
        SYS_Point from = e.s;
        for (const auto& [t, p] : turns) {
            out.push_back({from, p, e.c, e.r});
            from = p;
        }
        out.push_back({from, e.e, e.c, e.r});
    }
    return out;
}

} // namespace

SGU_Expand::SGU_Expand() = default;

SGU_Expand::~SGU_Expand()
{
    for (int side = 0; side < 2; ++side) {
        dropList(side);
        if (owned_[side]) {
            owned_[side]->Delete();
            owned_[side] = nullptr;
        }
    }
}

void SGU_Expand::bind(int side, ODB_PolyGeomIter* given)
{
    if (given && given->GetParent()) {
        if (owned_[side]) {
            owned_[side]->Delete();
            owned_[side] = nullptr;
        }
        output_[side].SetParent(given->GetParent());
        return;
    }
    if (!output_[side].GetParent() || (owned_[side] && output_[side].GetParent() != owned_[side])) {
        if (!owned_[side])
            owned_[side] = DB_Poly::CreateTemp(0, 84);
        if (owned_[side])
            output_[side].SetParent(owned_[side]);
    }
}

void SGU_Expand::Initiate(int32_t distance, SGU_ExpandMode mode, int xDirection, ODB_PolyGeomIter* out1,
                          ODB_PolyGeomIter* out2)
{
    mode_ = mode;
    if (mode_.Has(ExpandMode_Mitre))
        mode_.bits |= ExpandMode_PolyJoins;
    distance_ = distance;
    xDirection_ = xDirStart_ = xDirection;
    chain_.clear();
    cornerCount_ = 0;
    pendingRadius_ = 0;
    dropList(0);
    dropList(1);
    bind(0, out1);
    if (mode_.Has(ExpandMode_TwoSided) || (out2 && out2->GetParent()))
        bind(1, out2);
    for (int side = 0; side < 2; ++side)
        if (DBD_GeomHdr* g = output_[side].GetParent(); g && g->node.kind == SGN_POLY) {
            DB_Poly::Of(g)->DeleteAllData();
            output_[side].SetParent(g);
        }
}

void SGU_Expand::AddArc(const SYS_Point& centre, int32_t radius)
{
    pendingCentre_ = centre;
    pendingRadius_ = radius;
}

void SGU_Expand::AddCorner(const SYS_Point& corner)
{
    if (cornerCount_ == 0) {
        first_ = corner;
        pendingRadius_ = 0; // an arc before the first corner has nothing to shape
        cornerCount_ = 1;
        return;
    }
    const SYS_Point last = chain_.empty() ? first_ : chain_.back().e;
    if (cornerCount_ == 1 && near1(corner, first_, 2)) {
        pendingRadius_ = 0;
        return;
    }
    if (cornerCount_ >= 2 && near1(corner, last, 4)) {
        // Merged into the last corner at their middle; the arc declared for this piece goes.
        const SYS_Point mid(rnd((double(last.x) + corner.x) / 2), rnd((double(last.y) + corner.y) / 2));
        chain_.back().e = mid;
        pendingRadius_ = 0;
        return;
    }
    Elem e;
    e.s = last;
    e.e = corner;
    e.r = pendingRadius_;
    e.c = pendingCentre_;
    pendingRadius_ = 0;
    if (corner.x != last.x)
        xDirection_ = corner.x < last.x ? 1 : 0;
    chain_.push_back(e);
    ++cornerCount_;
}

void SGU_Expand::writeSide(int side, const std::vector<Out>& pts, bool monotonic)
{
    DBD_GeomHdr* g = output_[side].GetParent();
    if (!g || g->node.kind != SGN_POLY)
        return;
    writePoly(DB_Poly::Of(g), pts, monotonic);
    output_[side].SetParent(g);
    output_[side].GetFirst();
}

void SGU_Expand::Finish(int partFlag)
{
    (void)partFlag;
    if (cornerCount_ == 0)
        return;
    if (mode_.Has(ExpandMode_MonoParts))
        chain_ = splitAtXTurns(chain_);
    const bool two = mode_.Has(ExpandMode_TwoSided);
    if (chain_.empty()) {
        // A single corner: two half circles of radius |d| from its left point to its right point.
        const int64_t ad = std::llabs(int64_t(distance_));
        if (ad == 0 || mode_.Has(ExpandMode_NoFinish))
            return;
        const SYS_Point l(int32_t(first_.x - ad), first_.y), r(int32_t(first_.x + ad), first_.y);
        writeSide(0, {{l, first_, -distance_}, {r, {}, 0}});
        if (two)
            writeSide(1, {{l, first_, distance_}, {r, {}, 0}});
        return;
    }
    writeSide(0, buildSide(distance_));
    if (two)
        writeSide(1, buildSide(-distance_));
}

void SGU_Expand::GetPolyGeomIter(ODB_PolyGeomIter* iter, int side) { GetPolyGeomIter(iter, side, 0); }

void SGU_Expand::GetPolyGeomIter(ODB_PolyGeomIter* iter, int side, int index)
{
    *iter = ODB_PolyGeomIter();
    if (index < 0 || index >= GetPolyCount(side))
        return;
    iter->SetParent(index == 0 ? output_[side].GetParent() : list_[side][size_t(index - 1)]);
    if (iter->GetPointCount() > 0)
        iter->GetFirst();
}

int SGU_Expand::GetPolyCount(int side) const
{
    if (side < 0 || side > 1 || !output_[side].GetParent())
        return 0;
    return 1 + int(list_[side].size());
}

void SGU_Expand::GetGeomIter(ODB_GeomIter* iter, int side)
{
    *iter = ODB_GeomIter();
    if (side >= 0 && side <= 1)
        if (DBD_GeomHdr* g = output_[side].GetParent())
            iter->SetParent(&g->node);
}

void SGU_Expand::ExpandPolyGeom(ODB_PolyGeomIter* input, int32_t distance, SGU_ExpandMode mode, ODB_PolyGeomIter* out1,
                                ODB_PolyGeomIter* out2)
{
    DBD_GeomHdr* g = input ? input->GetParent() : nullptr;
    if (!g)
        return;
    auto rebind = [&]() {
        if (out1)
            GetPolyGeomIter(out1, 0);
        if (out2 && output_[1].GetParent())
            GetPolyGeomIter(out2, 1);
    };
    const bool circle = g->node.kind == SGN_CIRCLE;
    const int32_t count = circle ? 0 : g->GetPointCount();
    if (circle || count == 1) {
        const SYS_Point c = circle ? DB_Circle::Of(g)->GetCenter() : SYS_Point(g->GetPoint(0)->x, g->GetPoint(0)->y);
        const int64_t R = circle ? std::llabs(int64_t(DB_Circle::Of(g)->GetRadius())) : 0;
        Initiate(distance, mode, R > 0 ? 1 : 0, out1, out2);
        // A full circle as two half arcs from x0 through x1 back to x0, on the line through c.
        auto ring = [&](int side, int64_t x0, int64_t x1, int64_t radius) {
            const SYS_Point a(int32_t(x0), c.y), b(int32_t(x1), c.y);
            writeSide(side, {{a, c, int32_t(radius)}, {b, c, int32_t(radius)}, {a, {}, 0}}, false);
        };
        const int64_t d = distance;
        if (R > 0) {
            // A circle grows by a positive distance on side 1 and shrinks on side 2, clockwise.
            if (R + d > 0)
                ring(0, c.x - R - d, c.x + R + d, -(R + d));
            if (mode_.Has(ExpandMode_TwoSided) && R - d > 0)
                ring(1, c.x - (R - d), c.x + (R - d), d - R);
        } else {
            if (-d > 0)
                ring(0, c.x + d, c.x - d, -d);
            if (mode_.Has(ExpandMode_TwoSided) && d > 0)
                ring(1, c.x - d, c.x + d, d);
        }
        rebind();
        return;
    }
    int dir = 0;
    for (int32_t i = 1; i < count; ++i)
        if (g->GetPoint(i)->x != g->GetPoint(0)->x) {
            dir = g->GetPoint(i)->x < g->GetPoint(0)->x ? 1 : 0;
            break;
        }
    Initiate(distance, mode, dir, out1, out2);
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            if (const DBD_GeomArc* arc = g->GetArc(i - 1))
                AddArc(SYS_Point(arc->x, arc->y), arc->radius);
        const DBD_GeomPoint* p = g->GetPoint(i);
        AddCorner(SYS_Point(p->x, p->y));
    }
    Finish(0);
    Unite();
    rebind();
}
