// Sizing of areas (through Clipper's offsetter) and offsets of lines (our own, arcs kept as arcs).
//
// Line offsets: every segment moves d to the left of the direction of travel (a straight segment
// sideways, an arc to the concentric radius r - d when it turns left, r + d when it turns right).
// Where neighbours now overlap (a concave joint) both are trimmed to the crossing of their
// carrier lines or circles nearest the old vertex; where they part (a convex joint) an arc of
// radius |d| about the old vertex joins them, or their lines are extended to a mitre.
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"
#include "platform/kyvexpe/internal/kyvexpe_geo.h"

namespace {

using kpe::DPt;
using kpe::Seg;

constexpr double kMitreLimit = 2.0;       // mitred corners up to twice the distance, squared beyond
constexpr double kLineMitreLimit = 4.0;   // line offsets: longer mitres become round joints
constexpr double kJoinGap = 0.5;          // ends closer than this are one point
// Clipper rounds the chord count of each round corner, which can leave a chord up to 1.5^2 times
// its arc tolerance off the arc; a tolerance of dev / 2.25 keeps every chord within dev.
constexpr double kArcToleranceShare = 2.25;

struct Piece {
    bool arc = false;
    DPt s{0, 0}, e{0, 0}, c{0, 0};
    double r = 0;
    bool cw = false;
};

DPt toD(cs_POINTREC p)
{
    return {double(p.x), double(p.y)};
}

double dist(DPt a, DPt b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

DPt unitTo(DPt from, DPt to)
{
    double l = dist(from, to);
    return l > 0 ? DPt{(to.x - from.x) / l, (to.y - from.y) / l} : DPt{1, 0};
}

// Direction of travel of a segment at its start (atEnd false) or end.
DPt tangent(const Seg& s, bool atEnd)
{
    if (!s.arc)
        return unitTo(toD(s.s), toD(s.e));
    DPt u = unitTo(toD(s.c), toD(atEnd ? s.e : s.s));
    return s.cw ? DPt{u.y, -u.x} : DPt{-u.y, u.x};
}

Piece offsetPiece(const Seg& s, double d)
{
    Piece p;
    if (!s.arc) {
        DPt t = tangent(s, false);
        p.s = {s.s.x - t.y * d, s.s.y + t.x * d};
        p.e = {s.e.x - t.y * d, s.e.y + t.x * d};
        return p;
    }
    p.arc = true;
    p.c = toD(s.c);
    p.cw = s.cw;
    p.r = std::max(0.0, s.cw ? s.r + d : s.r - d);
    DPt us = unitTo(p.c, toD(s.s)), ue = unitTo(p.c, toD(s.e));
    p.s = {p.c.x + us.x * p.r, p.c.y + us.y * p.r};
    p.e = {p.c.x + ue.x * p.r, p.c.y + ue.y * p.r};
    return p;
}

// Crossings of the carriers (whole line or circle) of two pieces.
int carrierCrossings(const Piece& a, const Piece& b, DPt out[2])
{
    if (!a.arc && !b.arc) {
        double dx = a.e.x - a.s.x, dy = a.e.y - a.s.y, ex = b.e.x - b.s.x, ey = b.e.y - b.s.y;
        double den = dx * ey - dy * ex;
        if (std::fabs(den) < 1e-12 * (dx * dx + dy * dy + ex * ex + ey * ey))
            return 0;
        double t = ((b.s.x - a.s.x) * ey - (b.s.y - a.s.y) * ex) / den;
        out[0] = {a.s.x + t * dx, a.s.y + t * dy};
        return 1;
    }
    if (a.arc && b.arc) {
        double d = dist(a.c, b.c);
        if (d <= 0)
            return 0;
        double along = (a.r * a.r - b.r * b.r + d * d) / (2 * d), h2 = a.r * a.r - along * along;
        if (h2 < 0)
            return 0;
        double h = std::sqrt(h2), ux = (b.c.x - a.c.x) / d, uy = (b.c.y - a.c.y) / d;
        out[0] = {a.c.x + along * ux - h * uy, a.c.y + along * uy + h * ux};
        out[1] = {a.c.x + along * ux + h * uy, a.c.y + along * uy - h * ux};
        return 2;
    }
    const Piece& line = a.arc ? b : a;
    const Piece& circle = a.arc ? a : b;
    double dx = line.e.x - line.s.x, dy = line.e.y - line.s.y;
    double fx = line.s.x - circle.c.x, fy = line.s.y - circle.c.y;
    double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - circle.r * circle.r;
    double disc = B * B - 4 * A * C;
    if (A <= 0 || disc < 0)
        return 0;
    double root = std::sqrt(disc);
    out[0] = {line.s.x + (-B - root) / (2 * A) * dx, line.s.y + (-B - root) / (2 * A) * dy};
    out[1] = {line.s.x + (-B + root) / (2 * A) * dx, line.s.y + (-B + root) / (2 * A) * dy};
    return 2;
}

bool nearestCrossing(const Piece& a, const Piece& b, DPt corner, DPt& x)
{
    DPt pts[2];
    int n = carrierCrossings(a, b, pts);
    if (n == 0)
        return false;
    x = n == 1 || dist(pts[0], corner) <= dist(pts[1], corner) ? pts[0] : pts[1];
    return true;
}

// Joins piece a to the following piece b at the old vertex; a join arc goes into between.
void joinPieces(Piece& a, Piece& b, const Seg& sa, const Seg& sb, double d, bool round, std::vector<Piece>& between)
{
    DPt corner = toD(sb.s);
    if (dist(a.e, b.s) < kJoinGap) {
        b.s = a.e;
        return;
    }
    DPt t1 = tangent(sa, true), t2 = tangent(sb, false);
    double turn = t1.x * t2.y - t1.y * t2.x;
    DPt x;
    if (turn * d > 0) {
        if (nearestCrossing(a, b, corner, x)) {
            a.e = b.s = x;
            return;
        }
    } else if (!round && !a.arc && !b.arc && nearestCrossing(a, b, corner, x) &&
               dist(x, corner) <= kLineMitreLimit * std::fabs(d)) {
        a.e = b.s = x;
        return;
    } else if (turn * d < 0 || round) {
        Piece j;
        j.arc = true;
        j.c = corner;
        j.r = std::fabs(d);
        j.cw = d > 0;
        j.s = a.e;
        j.e = b.s;
        between.push_back(j);
        return;
    }
    Piece link;
    link.s = a.e;
    link.e = b.s;
    between.push_back(link);
}

cs_POINTREC rounded(DPt p)
{
    return {int32_t(std::llround(p.x)), int32_t(std::llround(p.y))};
}

PEGeom offsetLine(PEGeom line, int32_t d, bool round)
{
    const PEPathRec* p = kpe::asPath(line);
    if (!p || p->v.size() < 2)
        return nullptr;
    std::vector<Seg> segs;
    kpe::pathSegs(*p, segs);
    if (segs.empty())
        return nullptr;
    bool closed = kpe::isClosed(*p);
    std::vector<Piece> pieces;
    for (const Seg& s : segs)
        pieces.push_back(offsetPiece(s, d));
    size_t n = pieces.size();
    std::vector<std::vector<Piece>> joins(n);
    for (size_t i = 0; i + 1 < n || (closed && i < n); ++i) {
        size_t j = (i + 1) % n;
        joinPieces(pieces[i], pieces[j], segs[i], segs[j], d, round, joins[i]);
    }
    std::vector<Seg> out;
    auto emit = [&](const Piece& q) {
        cs_POINTREC a = rounded(q.s), b = rounded(q.e);
        if (q.arc && q.r >= 0.5 && !kpe::samePt(a, b))
            out.push_back(Seg{a, b, rounded(q.c), int32_t(std::llround(q.r)), true, q.cw});
        else if (!kpe::samePt(a, b))
            out.push_back(Seg{a, b, {0, 0}, 0, false, false});
    };
    for (size_t i = 0; i < n; ++i) {
        emit(pieces[i]);
        for (const Piece& q : joins[i])
            emit(q);
    }
    if (out.empty())
        return nullptr;
    PEPathRec* result = kpe::newLineFromSegs(out, closed);
    if (result && closed)
        result->closed = true;
    return result;
}

ClipperLib::JoinType joinFor(int32_t n)
{
    return n == kPECornerMitre ? ClipperLib::jtMiter : (n == kPECornerSquare ? ClipperLib::jtSquare : ClipperLib::jtRound);
}

std::vector<kpe::Shape> sizeShapes(kpe::BoolCtx& ctx, std::vector<kpe::Shape>&& shapes, int32_t d,
                                   ClipperLib::JoinType join)
{
    std::vector<kpe::Shape> out;
    for (kpe::Shape& shape : shapes) {
        if (ctx.cancelled)
            return {};
        kpe::ensurePaths(ctx, shape);
        ClipperLib::ClipperOffset offsetter(kMitreLimit, std::max(0.25, ctx.dev / kArcToleranceShare));
        offsetter.AddPaths(shape.paths, join, ClipperLib::etClosedPolygon);
        ClipperLib::PolyTree tree;
        offsetter.Execute(tree, double(d));
        kpe::treeToShapes(tree, out);
        ctx.progress(1);
    }
    // Grown shapes may now overlap; shrunk ones stay apart.
    return d > 0 ? kpe::unionShapes(ctx, std::move(out)) : out;
}

} // namespace

PEGeom KyvexPE_OverUnderPoly(PEGeom g, int32_t d, int32_t n, int32_t f)
{
    kpe::setCancelled(false);
    if (!g)
        return nullptr;
    try {
        kpe::BoolCtx ctx(kpe::deviation());
        ctx.record = d == 0;
        std::vector<kpe::Shape> result;
        if (d == 0 || f) {
            result = kpe::foldGeom(ctx, g);
            if (d != 0)
                result = sizeShapes(ctx, std::move(result), d, joinFor(n));
        } else {
            std::vector<kpe::AreaMember> members;
            kpe::areaMembers(g, members);
            ctx.total = std::max<int64_t>(1, 2 * int64_t(members.size()));
            std::vector<kpe::FoldRun> runs;
            for (const kpe::AreaMember& m : members) {
                std::vector<kpe::Shape> own;
                kpe::memberShape(ctx, m, own);
                own = sizeShapes(ctx, kpe::unionShapes(ctx, std::move(own)), d, joinFor(n));
                if (runs.empty() || runs.back().solid != m.solid)
                    runs.push_back(kpe::FoldRun{m.solid, {}});
                std::move(own.begin(), own.end(), std::back_inserter(runs.back().shapes));
            }
            result = kpe::foldRuns(ctx, std::move(runs));
        }
        kpe::setCancelled(ctx.cancelled);
        return ctx.cancelled ? nullptr : kpe::shapesToList(ctx, result);
    } catch (const std::exception&) {
        return nullptr;
    }
}

PEGeom KyvexPE_OffsetLineToLine(PEGeom line, int32_t d, int32_t flag)
{
    try {
        return offsetLine(line, d, flag != 0);
    } catch (const std::exception&) {
        return nullptr;
    }
}

PEGeom KyvexPE_MillOffsetLine(PEGeom line, int32_t d, int32_t flag)
{
    try {
        return offsetLine(line, d, flag != 0);
    } catch (const std::exception&) {
        return nullptr;
    }
}
