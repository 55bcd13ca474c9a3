// Regions from raw outlines: the area engine's union by the positive rule keeps the points the raw
// outline winds round in the source's direction. That is the offset region: the offset pieces and
// their joins wind once round it, while the loops at inner turns and the pieces of arcs that
// collapsed run against the source and bound nothing. Arcs stay arcs through the union.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "geodra/sas/sas_adjust.h"
#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sgu/sgu_chain.h"
#include "geodra/sgu/sgu_expand_geom.h"
#include "geodra/sgu/sgu_raw_lines.h"
#include "platform/os/os_replace.h"

using namespace sguexp;

namespace {

std::vector<SGU_Expand::Out> pointsOf(const SasGeom& g)
{
    std::vector<SGU_Expand::Out> out;
    out.reserve(g.corners.size());
    for (const SasCorner& c : g.corners)
        out.push_back({c.p, c.centre, c.arc ? c.radius : 0});
    return out;
}

// One result polygon: written, turned to the source's direction, flagged as an area.
void writeRegion(DB_Poly* poly, const SasGeom& g, int direction)
{
    writePoly(poly, pointsOf(g), true);
    if (direction < 0 && poly->GetPointCount() > 1)
        poly->Invert(0, -1);
    poly->SetFilledFlag(1);
    poly->SetClockwiseFlag((g.flags & AreaData::kClockwise) != 0);
}

// Links the polygons behind the head, before whatever the head linked to already.
void linkBehind(DBD_GeomHdr* head, const std::vector<DBD_GeomHdr*>& list)
{
    const DbAddr tail = head->next;
    DBD_GeomHdr* prev = head;
    for (DBD_GeomHdr* g : list) {
        g->prev = Db_ToAddr(prev);
        prev->next = Db_ToAddr(g);
        prev = g;
    }
    prev->next = tail;
    if (DBD_GeomHdr* t = Db_To<DBD_GeomHdr>(tail))
        t->prev = Db_ToAddr(prev);
}

// The exact crossing of two pieces (circles, or lines through a point along a direction), of two
// the one nearest to (nx, ny); 0 when they do not meet.
int crossCurves(const Curve& u, const Curve& v, double nx, double ny, double* x, double* y)
{
    double px[2], py[2];
    int n = 0;
    if (!u.arc && !v.arc) {
        const double den = u.dx * v.dy - u.dy * v.dx;
        if (std::fabs(den) <= 1e-9 * std::hypot(u.dx, u.dy) * std::hypot(v.dx, v.dy))
            return 0;
        const double t = ((v.ax - u.ax) * v.dy - (v.ay - u.ay) * v.dx) / den;
        *x = u.ax + u.dx * t, *y = u.ay + u.dy * t;
        return 1;
    }
    if (u.arc && v.arc) {
        const double ex = v.cx - u.cx, ey = v.cy - u.cy, d = std::hypot(ex, ey);
        if (d == 0 || d > u.r + v.r || d < std::fabs(u.r - v.r))
            return 0;
        const double a = (u.r * u.r - v.r * v.r + d * d) / (2 * d), h = std::sqrt(std::max(0.0, u.r * u.r - a * a));
        const double mx = u.cx + ex * a / d, my = u.cy + ey * a / d;
        px[0] = mx - ey * h / d, py[0] = my + ex * h / d;
        px[1] = mx + ey * h / d, py[1] = my - ex * h / d;
        n = 2;
    } else {
        const Curve& c = u.arc ? u : v;
        const Curve& l = u.arc ? v : u;
        const double len = std::hypot(l.dx, l.dy);
        if (len == 0)
            return 0;
        const double ux = l.dx / len, uy = l.dy / len;
        const double t = (c.cx - l.ax) * ux + (c.cy - l.ay) * uy;
        const double fx = l.ax + ux * t, fy = l.ay + uy * t, h2 = c.r * c.r - ((c.cx - fx) * (c.cx - fx) + (c.cy - fy) * (c.cy - fy));
        if (h2 < 0)
            return 0;
        const double h = std::sqrt(h2);
        px[0] = fx + ux * h, py[0] = fy + uy * h;
        px[1] = fx - ux * h, py[1] = fy - uy * h;
        n = 2;
    }
    const int k = std::hypot(px[1] - nx, py[1] - ny) < std::hypot(px[0] - nx, py[0] - ny) ? 1 : 0;
    *x = px[k], *y = py[k];
    return n;
}

// The sine of the angle between two pieces at a point.
double sinBetween(const Curve& u, const Curve& v, double x, double y)
{
    auto tangent = [&](const Curve& c) {
        return c.arc ? std::pair<double, double>{-(y - c.cy), x - c.cx} : std::pair<double, double>{c.dx, c.dy};
    };
    const auto [t1x, t1y] = tangent(u);
    const auto [t2x, t2y] = tangent(v);
    return std::fabs(t1x * t2y - t1y * t2x) / (std::hypot(t1x, t1y) * std::hypot(t2x, t2y) + 1e-300);
}

// The union sweeps arcs as chords and rounds crossings to whole units, so a corner where it found
// two pieces crossing lies up to a couple of units off the true crossing (an arc's chord), and many
// more along a shallow crossing. Every corner the raw outline did not have is such a crossing: it
// moves onto the exact crossing of its two pieces (arcs by their circles, straight pieces by the
// exact lines they lie on), when that lies within reach of those errors.
void refineCrossings(SasGeom& g, const RawLines& raw)
{
    auto& cs = g.corners;
    if (cs.size() < 3 || cs.front().p != cs.back().p)
        return;
    const size_t m = cs.size() - 1;
    auto curveOf = [&](const SasCorner& c, const SYS_Point& a, const SYS_Point& b, Curve* out) {
        if (!c.arc)
            return raw.lineOf(a, b, out);
        *out = Curve{true, double(c.centre.x), double(c.centre.y), std::fabs(double(c.radius)), 0, 0, 0, 0};
        return 1;
    };
    // A piece's curve depends on its corner and its two ends only: the piece leaving one corner is
    // the piece arriving at the next, asked again unless an end has moved since.
    struct Asked {
        SYS_Point a, b;
        int found = -1;
        Curve curve;
    } last;
    for (size_t i = 0; i < m; ++i) {
        const SasCorner& in = cs[(i + m - 1) % m];
        SasCorner& at = cs[i];
        Curve u, v;
        double x, y;
        const bool again = i > 0 && last.found >= 0 && last.a == in.p && last.b == at.p;
        const int uFound = again ? last.found : curveOf(in, in.p, at.p, &u);
        if (again)
            u = last.curve;
        last = {at.p, cs[i + 1].p, uFound ? curveOf(at, at.p, cs[i + 1].p, &v) : -1, {}};
        if (!uFound || !last.found)
            continue;
        last.curve = v;
        // A corner of the raw outline is exact, or a crossing the offsetter cut between rounded
        // pieces; only the latter meets at an angle (joins and caps meet their pieces tangent,
        // and the crossing of nearly tangent circles would land far off).
        if (raw.isCorner(at.p) && sinBetween(u, v, at.p.x, at.p.y) < 0.02)
            continue;
        if (!crossCurves(u, v, at.p.x, at.p.y, &x, &y))
            continue;
        // The chords lie within 2 units of their arcs: along a crossing at angle a that moves the
        // crossing by up to 2 / sin a. Farther candidates belong to another meeting of the circles.
        const double reach = 4 * AreaData::kChordSag / std::max(sinBetween(u, v, x, y), 1e-3) + 2;
        const SYS_Point to(rnd(x), rnd(y));
        // A crossing that lands on a neighbouring corner would leave a piece of no length.
        if (std::hypot(x - at.p.x, y - at.p.y) > std::min(reach, 4096.0) || near1(to, in.p, 3) || near1(to, cs[i + 1].p, 3))
            continue;
        at.p = to;
        if (i == 0)
            cs.back().p = at.p;
    }
}

} // namespace

void SGU_Expand::dropList(int side)
{
    std::vector<DBD_GeomHdr*>& list = list_[side];
    DBD_GeomHdr* head = output_[side].GetParent();
    if (!list.empty() && head && head == owned_[side]) {
        if (!head->IsDBGeom() && head->next == Db_ToAddr(list.front())) {
            head->next = list.back()->next;
            if (DBD_GeomHdr* t = Db_To<DBD_GeomHdr>(head->next))
                t->prev = Db_ToAddr(head);
        }
        for (DBD_GeomHdr* g : list)
            g->Delete();
    }
    list.clear();
    united_[side] = false;
}

int SGU_Expand::chainDirection() const
{
    SasGeom g;
    if (chain_.empty())
        return 1;
    g.corners.push_back({chain_.front().s, chain_.front().c, chain_.front().r, chain_.front().r != 0});
    for (size_t k = 0; k < chain_.size(); ++k) {
        const Elem* next = k + 1 < chain_.size() ? &chain_[k + 1] : nullptr;
        g.corners.push_back({chain_[k].e, next ? next->c : SYS_Point(), next ? next->r : 0, next && next->r != 0});
    }
    return SasDoubleArea(g) < 0 ? -1 : 1;
}

int SGU_Expand::uniteSide(int side, int direction, bool band)
{
    DBD_GeomHdr* g = output_[side].GetParent();
    if (!g || g->node.kind != SGN_POLY || united_[side])
        return 1;
    united_[side] = true;
    const SasGeom raw = SasGeomOf(g);
    DB_Poly* head = DB_Poly::Of(g);
    if (rawIsSimple(raw)) {
        // A simple outline is its own region, or bounds nothing when it runs against the source.
        if ((SasDoubleArea(raw) > 0) != (direction > 0))
            head->DeleteAllData();
        head->SetFilledFlag(1);
        head->SetClockwiseFlag(0);
        output_[side].SetParent(g);
        if (output_[side].GetPointCount() > 0)
            output_[side].GetFirst();
        return 1;
    }
    AreaData area;
    area.AddPolygon(raw, direction);
    const int ok = area.UniteArea();
    std::vector<SasGeom> regions = area.TakeResult();
    const int32_t d = side == 0 ? distance_ : -distance_;
    const RawLines lines = band ? RawLines(raw, chain_, {d, -d}) : RawLines(raw, chain_, {d});
    for (SasGeom& r : regions)
        refineCrossings(r, lines);
    if (regions.empty()) {
        head->DeleteAllData();
    } else {
        writeRegion(head, regions[0], direction);
        for (size_t k = 1; k < regions.size(); ++k)
            if (DB_Poly* more = DB_Poly::CreateTemp(0, int32_t(regions[k].corners.size()))) {
                writeRegion(more, regions[k], direction);
                list_[side].push_back(more);
            }
        if (!list_[side].empty() && !head->IsDBGeom())
            linkBehind(head, list_[side]);
    }
    output_[side].SetParent(g);
    if (output_[side].GetPointCount() > 0)
        output_[side].GetFirst();
    return ok;
}

int SGU_Expand::convexTurn() const
{
    constexpr double kTwoPi = 6.283185307179586;
    if (chain_.empty() || chain_.front().s != chain_.back().e)
        return 0;
    double total = 0;
    int sense = 0;
    auto add = [&](double a) {
        total += a;
        const int s = a > 1e-12 ? 1 : a < -1e-12 ? -1 : 0;
        if (s != 0 && sense != 0 && s != sense)
            sense = 2;
        else if (s != 0 && sense == 0)
            sense = s;
    };
    for (size_t k = 0; k < chain_.size(); ++k) {
        const Elem& e = chain_[k];
        const Elem& next = chain_[(k + 1) % chain_.size()];
        if (e.r != 0) {
            double sweep = std::atan2(double(e.e.y) - e.c.y, double(e.e.x) - e.c.x) -
                           std::atan2(double(e.s.y) - e.c.y, double(e.s.x) - e.c.x);
            if (e.r > 0 && sweep <= 0)
                sweep += kTwoPi;
            if (e.r < 0 && sweep >= 0)
                sweep -= kTwoPi;
            add(sweep);
        }
        const D2 in = endDir(e), out = startDir(next);
        add(std::atan2(-in.x * out.y + in.y * out.x, -in.x * out.x - in.y * out.y));
    }
    if (sense == 2 || std::fabs(std::fabs(total) - kTwoPi) > 1e-6)
        return 0;
    return total > 0 ? 1 : -1;
}

int SGU_Expand::Unite()
{
    if (chain_.empty() || mode_.Has(ExpandMode_NoFinish))
        return 1;
    const int direction = chainDirection();
    // A convex outline grown by a closed run winds once round its offset without crossing itself:
    // its raw outline is its region already.
    const int convex = mode_.Has(ExpandMode_Closed) && !mode_.Has(ExpandMode_MonoParts) ? convexTurn() : 0;
    int ok = 1;
    for (int side = 0; side < 2; ++side) {
        DBD_GeomHdr* g = output_[side].GetParent();
        if (!g || g->node.kind != SGN_POLY || !DB_Poly::Of(g)->IsClosed() || united_[side])
            continue;
        const int32_t d = side == 0 ? distance_ : -distance_;
        if (convex != 0 && (convex > 0) == (d < 0)) {
            united_[side] = true;
            g->SetFilledFlag(1);
            g->SetClockwiseFlag(0);
            continue;
        }
        ok &= uniteSide(side, direction);
    }
    return ok;
}

void SGU_Expand::GetJoinPolyGeomIter(ODB_PolyGeomIter* iter, int which)
{
    const int from = which == 0 ? 0 : 1, into = which == 0 ? 1 : 0;
    DBD_GeomHdr* gf = output_[from].GetParent();
    DBD_GeomHdr* gi = output_[into].GetParent();
    if (!gf || !gi || gf->node.kind != SGN_POLY || gi->node.kind != SGN_POLY)
        return;
    DB_Poly* pf = DB_Poly::Of(gf);
    if (pf->GetPointCount() == 0)
        return;
    pf->Invert(0, -1);
    std::vector<Out> all, back;
    for (DB_Poly* p : {DB_Poly::Of(gi), pf})
        for (int32_t i = 0, n = p->GetPointCount(); i < n; ++i) {
            const DBD_GeomArc* arc = i + 1 < n ? p->GetArc(i) : nullptr;
            (p == pf ? back : all)
                .push_back({p->GetCorner(i), arc ? SYS_Point(arc->x, arc->y) : SYS_Point(), arc ? arc->radius : 0});
        }
    // The reversed side starts at the shared end point, which the other side already has.
    const size_t skip = !all.empty() && all.back().p == back.front().p ? 1 : 0;
    if (skip)
        all.back() = back.front();
    all.insert(all.end(), back.begin() + long(skip), back.end());
    pf->DeleteAllData();
    output_[from].SetParent(gf);
    dropList(into);
    writeSide(into, all);
    // Side 2 then side 1 reversed runs counter-clockwise round the band for a positive distance.
    uniteSide(into, (which == 0) == (distance_ > 0) ? 1 : -1, true);
    GetPolyGeomIter(iter, into);
}

void SGU_ExpandGeomNode(const SYS_GeomNode* source, int32_t distance, int mode, SYS_GeomNode* out1, SYS_GeomNode* out2)
{
    // An offsetter of its own per call: a shared one would keep temporary outputs in a database
    // that may be gone by the next call. The outputs it makes for absent nodes go with it.
    SGU_Expand expand;
    ODB_PolyGeomIter in(source), o1, o2;
    if (!source || !in.GetParent())
        return;
    if (out1)
        o1.SetParent(out1);
    if (out2)
        o2.SetParent(out2);
    expand.ExpandPolyGeom(&in, distance, SGU_ExpandMode(uint32_t(mode)), out1 ? &o1 : nullptr, out2 ? &o2 : nullptr);
}

namespace {

// Every polygon of a side's result into the file, one after the other; the file is replaced whole.
void writeResult(SGU_Expand& expand, int side, const std::string& path)
{
    if (path.empty())
        return;
    struct Side {
        SGU_Expand* expand;
        int side;
    } what{&expand, side};
    Os_ReplaceFileStream(
        path.c_str(),
        [](std::FILE* f, void* context) {
            const Side& w = *static_cast<const Side*>(context);
            for (int k = 0; k < w.expand->GetPolyCount(w.side); ++k) {
                ODB_PolyGeomIter it;
                w.expand->GetPolyGeomIter(&it, w.side, k);
                if (DBD_GeomHdr* g = it.GetParent(); g && g->GetPointCount() > 0)
                    DB_Poly::Of(g)->OutPoly(f);
            }
            return true;
        },
        &what);
}

} // namespace

void SGU_Expand::ExpandFile(const char* input, const char* side2File, const char* side1File)
{
    // A drive-letter path (the driver's own names) is taken in the engine's debug folder.
    const std::string from = SAS_Globals::SafeDebugPath(input);
    DBD_GeomHdr* list = from.empty() ? nullptr : SguReadDriverInput(from.c_str());
    if (!list)
        return;
    ODB_PolyGeomIter in;
    in.SetParent(list);
    AdjustArcs(list, "AdjustArcs found errors in input poly ");
    DB_Poly* results[2] = {DB_Poly::CreateTemp(0, 84), DB_Poly::CreateTemp(0, 84)};
    ODB_PolyGeomIter o1, o2;
    o1.SetParent(results[0]);
    o2.SetParent(results[1]);
    SGU_Expand expand;
    expand.ExpandPolyGeom(&in, -3, SGU_ExpandMode(0x116), &o1, &o2);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < expand.GetPolyCount(side); ++k) {
            ODB_PolyGeomIter it;
            expand.GetPolyGeomIter(&it, side, k);
            if (it.GetPointCount() > 0) {
                AdjustArcs(it.GetParent(), "AdjustArcs found errors ");
                it.Draw();
            }
        }
    writeResult(expand, 1, SAS_Globals::SafeDebugPath(side2File));
    writeResult(expand, 0, SAS_Globals::SafeDebugPath(side1File));
    // The results and the input are the driver's own.
    for (int side = 0; side < 2; ++side)
        for (int k = expand.GetPolyCount(side) - 1; k >= 0; --k) {
            ODB_PolyGeomIter it;
            expand.GetPolyGeomIter(&it, side, k);
            if (it.GetParent())
                it.GetParent()->Delete();
        }
    SguDeleteList(list);
}

void SGU_Expand::ExpandFile() { ExpandFile("d://file.txt", "e:\\out1.txt", "e:\\out2.txt"); }
