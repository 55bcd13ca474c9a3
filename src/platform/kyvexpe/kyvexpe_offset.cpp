// Sizing of areas (through Clipper's offsetter) and offsets of lines (our own, arcs kept as arcs).
//
// Line offsets: every segment moves d to the left of the direction of travel (a straight segment
// sideways, an arc to the concentric radius r - d when it turns left, r + d when it turns right).
// Where neighbours now overlap (a concave joint) both are trimmed to the crossing of their
// carrier lines or circles nearest the old vertex; where they part (a convex joint) an arc of
// radius |d| about the old vertex joins them, or their lines are extended to a mitre. Loops that
// the trimmed pieces still make further along, where the chain comes closer to the line than the
// distance, are cut out at their crossing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"
#include "platform/kyvexpe/internal/kyvexpe_geo.h"

namespace {

using kpe::DPt;
using kpe::Seg;

constexpr double kPi = 3.141592653589793;
constexpr double kMitreLimit = 2.0;       // mitred corners up to twice the distance, squared beyond
constexpr double kLineMitreLimit = 4.0;   // line offsets: longer mitres become round joints
constexpr double kJoinGap = 0.5;          // ends closer than this are one point
constexpr double kTangentTurn = 0.02;     // radians: a joint turning less is a tangent one
// Clipper rounds the chord count of each round corner, which can leave a chord up to 1.5^2 times
// its arc tolerance off the arc; a tolerance of dev / 2.25 keeps every chord within dev.
constexpr double kArcToleranceShare = 2.25;

struct Piece {
    bool arc = false;
    DPt s{0, 0}, e{0, 0}, c{0, 0};
    double r = 0;
    bool cw = false;
    int src = -1; // the segment it is the offset of; -1 for a joint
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
    double xy[4];
    if (!KyvexPE_LineCircleCrossings(line.s.x, line.s.y, line.e.x, line.e.y, circle.c.x, circle.c.y, circle.r, xy))
        return 0;
    out[0] = {xy[0], xy[1]};
    out[1] = {xy[2], xy[3]};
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

// Whether a join arc about `corner` from a to b, turning the way the offset side gives, sweeps
// no more than a half turn: a convex joint's arc never does.
bool joinArcFits(DPt corner, DPt a, DPt b, double d)
{
    double cr = (a.x - corner.x) * (b.y - corner.y) - (a.y - corner.y) * (b.x - corner.x);
    return d > 0 ? cr <= 0 : cr >= 0;
}

// Joins piece a to the following piece b at the old vertex; a join arc goes into between.
void joinPieces(Piece& a, Piece& b, const Seg& sa, const Seg& sb, double d, bool round, std::vector<Piece>& between)
{
    DPt corner = toD(sb.s);
    double gap = dist(a.e, b.s);
    if (gap < kJoinGap) {
        b.s = a.e;
        return;
    }
    DPt t1 = tangent(sa, true), t2 = tangent(sb, false);
    double turn = t1.x * t2.y - t1.y * t2.x;
    DPt x;
    // A tangent joint (a line into an arc along its tangent) leaves the ends a rounding apart,
    // on whichever side: they meet where the carriers cross close by, else a link bridges them.
    // A join arc there would be a full circle, a trim to a far crossing a cut into the part.
    if (t1.x * t2.x + t1.y * t2.y > 0 && std::fabs(turn) < kTangentTurn) {
        DPt mid{(a.e.x + b.s.x) / 2, (a.e.y + b.s.y) / 2};
        if (nearestCrossing(a, b, mid, x) && dist(x, mid) <= gap) {
            a.e = b.s = x;
            return;
        }
        Piece link;
        link.s = a.e;
        link.e = b.s;
        between.push_back(link);
        return;
    }
    if (turn * d > 0) {
        if (nearestCrossing(a, b, corner, x)) {
            a.e = b.s = x;
            return;
        }
    } else if (!round && !a.arc && !b.arc && nearestCrossing(a, b, corner, x) &&
               dist(x, corner) <= kLineMitreLimit * std::fabs(d)) {
        a.e = b.s = x;
        return;
    } else if ((turn * d < 0 || round) && joinArcFits(corner, a.e, b.s, d)) {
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

// ---- Local loops ------------------------------------------------------------------------------
// Where pieces of the offset cross further along (segments shorter than the distance, a turn
// tighter than it, an inside offset of a narrow part), the chain between the crossing points runs
// closer to the line than the distance: a tool there would cut into the part. Such loops are cut
// out at the crossing; crossings whose loop keeps the distance (a line that crosses itself) stay.

constexpr double kLoopTolerance = 2.0; // units a loop may come closer by rounding alone
constexpr double kTwoPi = 6.283185307179586;

double angleAt(DPt c, DPt p) { return std::atan2(p.y - c.y, p.x - c.x); }

// Counter-clockwise sweep of a piece or segment arc from a to b in its own direction.
double arcSweep(DPt c, DPt a, DPt b, bool cw)
{
    double sw = cw ? angleAt(c, a) - angleAt(c, b) : angleAt(c, b) - angleAt(c, a);
    while (sw < 0)
        sw += kTwoPi;
    while (sw >= kTwoPi)
        sw -= kTwoPi;
    return sw;
}

DPt pieceAt(const Piece& p, double t)
{
    if (!p.arc || p.r <= 0)
        return {p.s.x + (p.e.x - p.s.x) * t, p.s.y + (p.e.y - p.s.y) * t};
    double sw = arcSweep(p.c, p.s, p.e, p.cw), a = angleAt(p.c, p.s) + (p.cw ? -sw * t : sw * t);
    return {p.c.x + p.r * std::cos(a), p.c.y + p.r * std::sin(a)};
}

// Where along a piece (0 to 1) a point on its carrier lies; -1 when outside it.
double paramOn(const Piece& p, DPt x)
{
    constexpr double slack = 1e-9;
    if (!p.arc || p.r <= 0) {
        double dx = p.e.x - p.s.x, dy = p.e.y - p.s.y, l2 = dx * dx + dy * dy;
        if (l2 <= 0)
            return -1;
        double t = ((x.x - p.s.x) * dx + (x.y - p.s.y) * dy) / l2;
        return t >= -slack && t <= 1 + slack ? std::clamp(t, 0.0, 1.0) : -1;
    }
    double total = arcSweep(p.c, p.s, p.e, p.cw);
    if (total <= 0)
        return -1;
    double part = arcSweep(p.c, p.s, x, p.cw);
    return part <= total + slack ? std::min(1.0, part / total) : -1;
}

double distToSeg(const Seg& s, DPt q)
{
    DPt a = toD(s.s), b = toD(s.e);
    if (s.arc) {
        DPt c = toD(s.c);
        double l = dist(c, q);
        if (l > 0) {
            DPt on{c.x + (q.x - c.x) / l * s.r, c.y + (q.y - c.y) / l * s.r};
            Piece p;
            p.arc = true, p.c = c, p.r = s.r, p.s = a, p.e = b, p.cw = s.cw;
            if (paramOn(p, on) >= 0)
                return std::fabs(l - s.r);
        }
        return std::min(dist(a, q), dist(b, q));
    }
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

double distToLine(const std::vector<Seg>& segs, DPt q)
{
    double best = 1e300;
    for (const Seg& s : segs)
        best = std::min(best, distToSeg(s, q));
    return best;
}

struct Extent {
    double x0, y0, x1, y1;
};

Extent extentOf(const Piece& p)
{
    if (p.arc && p.r > 0)
        return {p.c.x - p.r, p.c.y - p.r, p.c.x + p.r, p.c.y + p.r};
    return {std::min(p.s.x, p.e.x), std::min(p.s.y, p.e.y), std::max(p.s.x, p.e.x), std::max(p.s.y, p.e.y)};
}

bool overlaps(const Extent& a, const Extent& b)
{
    return a.x0 <= b.x1 + 1 && b.x0 <= a.x1 + 1 && a.y0 <= b.y1 + 1 && b.y0 <= a.y1 + 1;
}

// The first crossing of piece i with a later piece j (not its neighbour), as (ti, tj, point).
bool crossing(const Piece& a, const Piece& b, double* ta, double* tb, DPt* at)
{
    DPt pts[2];
    int n = carrierCrossings(a, b, pts);
    bool found = false;
    for (int k = 0; k < n; ++k) {
        double u = paramOn(a, pts[k]), v = paramOn(b, pts[k]);
        if (u < 0 || v < 0 || (found && u >= *ta))
            continue;
        *ta = u, *tb = v, *at = pts[k];
        found = true;
    }
    return found;
}

// Whether the chain from (i, ti) to (j, tj) comes closer to the line than the distance.
bool loopTooClose(const std::vector<Piece>& seq, size_t i, double ti, size_t j, double tj, const std::vector<Seg>& segs,
                  double d)
{
    double limit = d - std::max(kLoopTolerance, d * 1e-4);
    for (size_t k = i; k <= j; ++k) {
        double from = k == i ? ti : 0, to = k == j ? tj : 1;
        for (double f : {0.25, 0.5, 0.75})
            if (distToLine(segs, pieceAt(seq[k], from + (to - from) * f)) < limit)
                return true;
    }
    return false;
}

// A piece that its trims turned round (a segment shorter than the distance) or an arc that
// collapsed: the offset has no place for it.
bool turnedRound(const Piece& p, const std::vector<Seg>& segs)
{
    if (p.src < 0)
        return false;
    const Seg& s = segs[size_t(p.src)];
    if (!p.arc) {
        DPt a = toD(s.s), b = toD(s.e);
        return (p.e.x - p.s.x) * (b.x - a.x) + (p.e.y - p.s.y) * (b.y - a.y) < 0;
    }
    if (p.r <= 0)
        return true;
    // Trimmed past each other its ends sweep the long way round; a joint that carried an end a
    // little beyond the old one (a tangent joint a rounding off) only sweeps a little more.
    const double was = arcSweep(p.c, toD(s.s), toD(s.e), p.cw), now = arcSweep(p.c, p.s, p.e, p.cw);
    return now > was + 1e-9 && now > (was + kTwoPi) / 2;
}

// Drops the turned-round pieces, joining their neighbours where their carriers cross nearest the
// dropped piece.
void dropTurnedRound(std::vector<Piece>& seq, const std::vector<Seg>& segs)
{
    for (size_t k = 0; k < seq.size();) {
        if (!turnedRound(seq[k], segs) || seq.size() < 2) {
            ++k;
            continue;
        }
        DPt near{(seq[k].s.x + seq[k].e.x) / 2, (seq[k].s.y + seq[k].e.y) / 2};
        seq.erase(seq.begin() + long(k));
        if (k == 0 || k >= seq.size())
            continue;
        DPt x;
        if (nearestCrossing(seq[k - 1], seq[k], near, x)) {
            seq[k - 1].e = seq[k].s = x;
        } else {
            Piece link;
            link.s = seq[k - 1].e, link.e = seq[k].s;
            seq.insert(seq.begin() + long(k), link);
        }
        k = k > 1 ? k - 1 : 0; // the joined neighbours may have turned round in their turn
    }
}

void removeLocalLoops(std::vector<Piece>& seq, const std::vector<Seg>& segs, double d)
{
    dropTurnedRound(seq, segs);
    // A line that ends where it starts (a closed mill path, its ends joined later) meets itself
    // there: the first and the last piece crossing at the seam close no loop.
    const bool seam = kpe::samePt(segs.front().s, segs.back().e);
    std::vector<Extent> ext;
    for (const Piece& p : seq)
        ext.push_back(extentOf(p));
    for (size_t i = 0; i + 2 < seq.size(); ++i) {
        for (size_t j = i + 2; j < seq.size(); ++j) {
            if (!overlaps(ext[i], ext[j]) || (seam && i == 0 && j + 1 == seq.size()))
                continue;
            double ti, tj;
            DPt x;
            if (!crossing(seq[i], seq[j], &ti, &tj, &x))
                continue;
            if (!loopTooClose(seq, i, ti, j, tj, segs, d))
                continue;
            seq[i].e = x;
            seq[j].s = x;
            seq.erase(seq.begin() + long(i) + 1, seq.begin() + long(j));
            ext.erase(ext.begin() + long(i) + 1, ext.begin() + long(j));
            ext[i] = extentOf(seq[i]);
            ext[i + 1] = extentOf(seq[i + 1]);
            j = i + 1; // look again from the cut
        }
    }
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
    std::vector<Piece> seq;
    for (size_t i = 0; i < n; ++i) {
        pieces[i].src = int(i);
        seq.push_back(pieces[i]);
        seq.insert(seq.end(), joins[i].begin(), joins[i].end());
    }
    if (!closed)
        removeLocalLoops(seq, segs, std::fabs(double(d)));
    for (const Piece& q : seq)
        emit(q);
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

// Twice the signed area of the turn a -> b -> c: positive where the path turns left.
__int128 turn(const kpe::CPt& a, const kpe::CPt& b, const kpe::CPt& c)
{
    return __int128(b.X - a.X) * (c.Y - b.Y) - __int128(b.Y - a.Y) * (c.X - b.X);
}

// True when the ring turns left at every point and goes round once: a convex outline, positive.
bool convexRing(const kpe::CPath& ring)
{
    const size_t n = ring.size();
    if (n < 3)
        return false;
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        const kpe::CPt& a = ring[(i + n - 1) % n];
        const kpe::CPt& b = ring[i];
        const kpe::CPt& c = ring[(i + 1) % n];
        if (turn(a, b, c) <= 0)
            return false;
        turning += std::atan2(double(turn(a, b, c)), double(b.X - a.X) * double(c.X - b.X) + double(b.Y - a.Y) * double(c.Y - b.Y));
    }
    return std::fabs(turning - 2 * kPi) < 0.5;
}

// A convex outline grown by d > 0 with round corners, worked out directly: each side moved out
// by d, and round each corner an arc of radius d about it, cut into the fewest chords that keep
// within the deviation (Clipper's offsetter cuts its corners in steps of a fixed angle, so that
// its last chord of a corner can stand up to 2.25 times its tolerance off the arc, and is run at
// that fraction of the deviation: half as many points again, and a union of its own for every
// shape). False, and out untouched, when the chords do not come out convex (rounding on corners
// of a unit or two).
bool growConvexRound(const kpe::CPath& ring, int32_t d, int32_t dev, kpe::Shape& out)
{
    const size_t n = ring.size();
    kpe::CPath grown;
    auto push = [&grown](double x, double y) {
        const kpe::CPt p(std::llround(x), std::llround(y));
        if (grown.empty() || p != grown.back())
            grown.push_back(p);
    };
    for (size_t i = 0; i < n; ++i) {
        const kpe::CPt& a = ring[(i + n - 1) % n];
        const kpe::CPt& b = ring[i];
        const kpe::CPt& c = ring[(i + 1) % n];
        // The outward normals of the sides into and out of b (the ring is positive).
        const double inAngle = std::atan2(-double(b.X - a.X), double(b.Y - a.Y));
        double sweep = std::atan2(-double(c.X - b.X), double(c.Y - b.Y)) - inAngle;
        if (sweep < 0)
            sweep += 2 * kPi;
        const int32_t chords = kpe::chordCount(double(d), sweep, dev);
        for (int32_t k = 0; k <= chords; ++k) {
            const double angle = inAngle + sweep * k / chords;
            push(double(b.X) + d * std::cos(angle), double(b.Y) + d * std::sin(angle));
        }
    }
    if (!convexRing(grown))
        return false;
    out = kpe::Shape{};
    out.box = kpe::pathBox(grown);
    out.paths.push_back(std::move(grown));
    out.clean = true;
    out.sensesKnown = true;
    return true;
}

std::vector<kpe::Shape> sizeShapes(kpe::BoolCtx& ctx, std::vector<kpe::Shape>&& shapes, int32_t d,
                                   ClipperLib::JoinType join)
{
    std::vector<kpe::Shape> out;
    for (kpe::Shape& shape : shapes) {
        if (ctx.cancelled)
            return {};
        kpe::ensurePaths(ctx, shape);
        // Rectangles (clearances, pads) are most of the shapes a polarity fold smooths; two runs of
        // the offsetter each cost far more than moving their sides.
        if (kpe::Shape sized; join == ClipperLib::jtMiter && kpe::sizedRectangle(shape, d, sized)) {
            out.push_back(std::move(sized));
        } else if (join == ClipperLib::jtRound && d > 0 && shape.paths.size() == 1 && convexRing(shape.paths[0]) &&
                   growConvexRound(shape.paths[0], d, ctx.dev, sized)) {
            out.push_back(std::move(sized));
        } else {
            ClipperLib::ClipperOffset offsetter(kMitreLimit, std::max(0.25, ctx.dev / kArcToleranceShare));
            offsetter.AddPaths(shape.paths, join, ClipperLib::etClosedPolygon);
            ClipperLib::PolyTree tree;
            offsetter.Execute(tree, double(d));
            kpe::treeToShapes(tree, out);
        }
        ctx.progress(1);
    }
    // Grown shapes may now overlap; shrunk ones stay apart.
    return d > 0 ? kpe::unionShapes(ctx, std::move(out)) : out;
}

} // namespace

namespace kpe {

bool sizedRectangle(const Shape& shape, int64_t d, Shape& out)
{
    // Far inside the range where the offsetter's doubles hold every coordinate exactly.
    constexpr int64_t kExact = int64_t(1) << 40;
    if (shape.paths.size() != 1 || shape.paths[0].size() != 4)
        return false;
    const CPath& p = shape.paths[0];
    Box64 b{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const CPt& q : p)
        b = {std::min<int64_t>(b.x0, q.X), std::min<int64_t>(b.y0, q.Y), std::max<int64_t>(b.x1, q.X),
             std::max<int64_t>(b.y1, q.Y)};
    if (b.x0 < -kExact || b.y0 < -kExact || b.x1 > kExact || b.y1 > kExact || d < -kExact || d > kExact)
        return false;
    // Each step along one axis and the points across from each other apart in both: the steps
    // turn at every point, and the path goes round the four corners of its box.
    for (size_t i = 0; i < 4; ++i) {
        const CPt& a = p[i];
        const CPt& next = p[(i + 1) % 4];
        const CPt& across = p[(i + 2) % 4];
        if ((a.X == next.X) == (a.Y == next.Y) || a.X == across.X || a.Y == across.Y)
            return false;
    }
    const Box64 s{b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d};
    if (s.x0 >= s.x1 || s.y0 >= s.y1)
        return false;
    out = Shape{};
    out.paths = {{{s.x1, s.y1}, {s.x0, s.y1}, {s.x0, s.y0}, {s.x1, s.y0}}};
    out.box = s;
    out.clean = true;
    return true;
}

} // namespace kpe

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

int KyvexPE_LineCircleCrossings(double sx, double sy, double ex, double ey, double cx, double cy, double r,
                                double out[4])
{
    const double dx = ex - sx, dy = ey - sy, fx = sx - cx, fy = sy - cy;
    const double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - r * r;
    const double disc = B * B - 4 * A * C;
    if (A <= 0 || disc < 0)
        return 0;
    const double root = std::sqrt(disc);
    out[0] = sx + (-B - root) / (2 * A) * dx;
    out[1] = sy + (-B - root) / (2 * A) * dy;
    out[2] = sx + (-B + root) / (2 * A) * dx;
    out[3] = sy + (-B + root) / (2 * A) * dy;
    return root == 0 ? 1 : 2;
}
