// The tidying of an offset path for a tool radius: arcs joined across the short links an offset
// leaves between them, short lines along an arc's tangent taken into the arc, tiny segments
// dropped. A tidying only ever takes away what the offset left over: each change is kept only
// when the path stays where it was, so a real feature of the outline (a short tangent line
// between two arcs, a lip of a notch) is never cut into or left standing.
#include <algorithm>
#include <cmath>

#include "ncdata/internal/nc_mpath.h"

using namespace ncpath;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTidyDeviation = 250; // units (0.5 um) a tidying may move the path by
constexpr int kSamples = 16;          // points measured along each segment

bool plainVertex(uint8_t kind) { return kind == kNcPoint || kind == kNcPlunge; }

// A direction taken as a line's, 0 to pi.
double lineAngle(DP d)
{
    double a = std::atan2(d.y, d.x);
    while (a < 0)
        a += kPi;
    while (a >= kPi)
        a -= kPi;
    return a;
}

bool tangentWithin(DP line, DP tangent, double tolerance)
{
    double d = std::fabs(lineAngle(line) - lineAngle(tangent));
    return std::min(d, kPi - d) <= tolerance;
}

// Where the line from `from` through `through`, carried on r beyond it, meets the circle of arc
// segment `arc`; of two points the one nearer `through`. False when it does not.
bool lineMeetsArcCircle(const MPath& p, int arc, DP from, DP through, double r, DP* at)
{
    double l = dist(from, through);
    if (l <= 0)
        return false;
    DP end {through.x + (through.x - from.x) / l * r, through.y + (through.y - from.y) / l * r};
    Carrier line;
    line.a = from, line.b = end;
    DP x[2];
    int n = carrierCrossings(line, carrierOf(p, arc), x), kept = 0;
    const double len = dist(from, end);
    for (int k = 0; k < n; ++k) {
        double t = ((x[k].x - from.x) * (end.x - from.x) + (x[k].y - from.y) * (end.y - from.y)) / (len * len);
        if (t >= -1e-9 && t <= 1 + 1e-9)
            x[kept++] = x[k];
    }
    if (kept == 0)
        return false;
    *at = kept == 2 && dist(x[1], through) < dist(x[0], through) ? x[1] : x[0];
    return true;
}

// How far the segments of `a` starting at a0 up to (not including) a1 come from those of `b`
// starting at b0 up to b1: the largest distance of a point measured along them.
double farthest(const MPath& a, int a0, int a1, const MPath& b, int b0, int b1)
{
    double worst = 0;
    for (int i = a0; i >= 0 && i < a1; i = nextNonTab(a, i)) {
        if (nextNonTab(a, i) < 0)
            break;
        const double len = segLength(a, i);
        for (int k = 0; k <= kSamples; ++k) {
            const DP q = pointAlong(a, i, len * k / kSamples, false);
            double best = 1e300;
            for (int j = b0; j >= 0 && j < b1 && nextNonTab(b, j) >= 0; j = nextNonTab(b, j))
                best = std::min(best, distToSeg(b, j, q, nullptr));
            worst = std::max(worst, best);
        }
    }
    return worst;
}

// Whether the stretch from..to of `after` lies where the stretch from..oldTo of `before` lay.
bool staysPut(const MPath& before, int from, int oldTo, const MPath& after, int to)
{
    return farthest(before, from, oldTo, after, from, to) <= kTidyDeviation &&
           farthest(after, from, to, before, from, oldTo) <= kTidyDeviation;
}

// Arcs across a gap: one or more lines after arc a, each shorter than r and together shorter
// than 2r, then another arc; the lines go and the arcs meet at the gap's middle.
bool joinAcrossGap(MPath& p, int a, double r)
{
    const int e = nextNonTab(p, a);
    int b = e;
    double total = 0;
    int lines = 0;
    while (b >= 0 && p[b].kind == kNcPoint) {
        const double l = segLength(p, b);
        const int n = nextNonTab(p, b);
        if (n < 0 || !(l < r))
            return false;
        total += l;
        ++lines;
        b = n;
    }
    if (lines == 0 || b < 0 || p[b].kind != kNcArc || nextNonTab(p, b) < 0 || !(total < 2 * r))
        return false;
    const MPath before = p;
    const int oldTo = nextNonTab(p, b);
    const DP midA = segMid(p, a), midB = segMid(p, b);
    const DP M {(p[e].x + double(p[b].x)) / 2, (p[e].y + double(p[b].y)) / 2};
    p[b].x = rnd(M.x), p[b].y = rnd(M.y);
    p.erase(p.begin() + e, p.begin() + b);
    b = nextNonTab(p, a);
    refitArc(p, a, midA);
    refitArc(p, b, midB);
    if (staysPut(before, a, oldTo, p, nextNonTab(p, b)))
        return true;
    p = before;
    return false;
}

// "After" and "before" of a path whose tail lies on its head wrap round its seam: the point after
// the last segment start is the head, the point before the head the last segment start.
struct Seam {
    bool loop = false;
    int head = -1;
};

Seam seamOf(const MPath& p)
{
    Seam s;
    s.head = firstNonTab(p);
    const int tail = lastNonTab(p);
    s.loop = s.head >= 0 && tail > s.head && nextNonTab(p, s.head) != tail && p[s.head].x == p[tail].x &&
             p[s.head].y == p[tail].y;
    return s;
}

int after(const MPath& p, const Seam& s, int i)
{
    const int n = nextNonTab(p, i);
    return s.loop && n >= 0 && n == lastNonTab(p) ? s.head : n;
}

int before(const MPath& p, const Seam& s, int i)
{
    return s.loop && i == s.head ? prevNonTab(p, lastNonTab(p)) : prevNonTab(p, i);
}

// The tail onto the head again after an edit at the seam.
void closeSeam(MPath& p)
{
    const int h = firstNonTab(p), t = lastNonTab(p);
    p[t].x = p[h].x, p[t].y = p[h].y;
}

// Whether an edit at the seam left the whole path where it was.
bool loopStaysPut(const MPath& before, const MPath& after)
{
    return staysPut(before, 0, int(before.size()), after, int(after.size()));
}

// A short line after arc a along its tangent: its end moves onto the arc's circle where the
// segment after it, carried back, meets the circle, and the line goes. Round the seam the line's
// start may be the head, which goes: the line's end becomes the plunge. The arc's new place.
int takeLineAfter(MPath& p, const Seam& s, int a, double r)
{
    const int e = after(p, s, a);
    const int q = e >= 0 ? after(p, s, e) : -1;
    if (q < 0 || !plainVertex(p[e].kind) || !plainVertex(p[q].kind) || dist(dp(p[e]), dp(p[q])) > r ||
        !tangentWithin({double(p[q].x - p[e].x), double(p[q].y - p[e].y)}, tangentAt(p, a, true), 0.01))
        return a;
    const int qEnd = nextNonTab(p, q);
    DP at;
    if (qEnd < 0 || !lineMeetsArcCircle(p, a, dp(p[qEnd]), dp(p[q]), r, &at))
        return a;
    const MPath old = p;
    const bool atSeam = s.loop && (e == s.head || q == s.head);
    p[q].x = rnd(at.x), p[q].y = rnd(at.y);
    if (e == s.head && s.loop)
        p[q].kind = kNcPlunge;
    p.erase(p.begin() + e);
    if (atSeam)
        closeSeam(p);
    if (atSeam ? loopStaysPut(old, p) : staysPut(old, a, qEnd, p, qEnd - 1))
        return e < a ? a - 1 : a;
    p = old;
    return a;
}

// A short line before arc a along its tangent: the arc starts where the segment before the
// line, carried on, meets its circle, and the line goes. Round the seam the line's start may be
// the head, which goes: the arc then starts the path. The arc's new place.
int takeLineBefore(MPath& p, const Seam& s, int a, double r)
{
    const int pb = before(p, s, a);
    const int qb = pb >= 0 ? before(p, s, pb) : -1;
    if (qb < 0 || !plainVertex(p[pb].kind) || !plainVertex(p[qb].kind) || dist(dp(p[pb]), dp(p[a])) > r ||
        !tangentWithin({double(p[a].x - p[pb].x), double(p[a].y - p[pb].y)}, tangentAt(p, a, false), 0.01))
        return a;
    DP at;
    if (!lineMeetsArcCircle(p, a, dp(p[qb]), dp(p[pb]), r, &at))
        return a;
    const MPath old = p;
    const int oldTo = nextNonTab(p, a);
    const bool atSeam = s.loop && (pb == s.head || a == s.head);
    const DP mid = segMid(p, a);
    p[a].x = rnd(at.x), p[a].y = rnd(at.y);
    refitArc(p, a, mid);
    if (pb == s.head && s.loop)
        p[a].kind = kNcPlungeArc;
    p.erase(p.begin() + pb);
    const int moved = pb < a ? a - 1 : a;
    if (atSeam) {
        closeSeam(p);
        if (loopStaysPut(old, p))
            return moved;
    } else if (oldTo >= 0 && staysPut(old, qb, oldTo, p, oldTo - 1)) {
        return moved;
    }
    p = old;
    return a;
}

// Arcs across a gap of short lines joined at the gap's middle; short lines tangent to an arc
// taken into it, also across the seam of a closed path, whose head may be an arc's start.
void tidyArcs(MPath& p, double r)
{
    for (int a = 0; a < int(p.size()); ++a) {
        const Seam s = seamOf(p);
        const bool seamArc = s.loop && a == s.head && p[a].kind == kNcPlungeArc;
        if ((p[a].kind != kNcArc && !seamArc) || nextNonTab(p, a) < 0)
            continue;
        if (joinAcrossGap(p, a, r))
            continue;
        a = takeLineAfter(p, s, a, r);
        a = takeLineBefore(p, seamOf(p), a, r);
    }
}

// The first segment while it is shorter than t: its end moves onto the start, which goes.
void dropTinyHead(MPath& p, double t)
{
    while (p.size() >= 2) {
        int a = firstNonTab(p);
        int b = nextNonTab(p, a);
        if (a < 0 || b < 0 || segLength(p, a) >= t || p[b].kind == kNcExtract)
            return;
        const MPath before = p;
        const int oldTo = nextNonTab(p, b);
        DP mid = isArc(p[b].kind) ? segMid(p, b) : DP {0, 0};
        p[b].x = p[a].x, p[b].y = p[a].y;
        if (isArc(p[b].kind)) {
            p[b].kind = kNcPlungeArc;
            refitArc(p, b, mid);
        } else {
            p[b].kind = kNcPlunge;
        }
        p.erase(p.begin() + a);
        if (oldTo >= 0 && !staysPut(before, a, oldTo, p, oldTo - 1)) {
            p = before;
            return;
        }
    }
}

// Every later segment shorter than t: the segment before runs on to its end.
void dropTinySegments(MPath& p, double t)
{
    for (int i = nextNonTab(p, firstNonTab(p)); i >= 0;) {
        int e = nextNonTab(p, i);
        if (e < 0 || p[i].kind == kNcExtract || isPlunge(p[i].kind) || segLength(p, i) >= t) {
            i = e;
            continue;
        }
        int before = prevNonTab(p, i);
        const MPath old = p;
        DP mid = before >= 0 && isArc(p[before].kind) ? segMid(p, before) : DP {0, 0};
        bool refit = before >= 0 && isArc(p[before].kind);
        p.erase(p.begin() + i);
        if (refit)
            refitArc(p, before, mid);
        if (before >= 0 && !staysPut(old, before, e, p, e - 1)) {
            p = old;
            i = e;
            continue;
        }
        i = nextNonTab(p, before);
    }
}

} // namespace

namespace ncpath {

void tidyOffset(MPath& p, int32_t r)
{
    simplify(p);
    tidyArcs(p, r);
    const double t = r / 20;
    dropTinyHead(p, t);
    dropTinySegments(p, t);
}

} // namespace ncpath
