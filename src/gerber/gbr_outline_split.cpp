// Cutting a macro outline into pieces of few vertices along its own diagonals.
#include "gerber/internal/gbr_outline_split.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "model/geom_intersect.h"

namespace {

using Ring = std::vector<GeomPoint>;

// The point strictly inside the ring (even-odd; on an edge is not inside), in doubles for the
// midpoint of a diagonal.
bool inside(const Ring& r, double x, double y)
{
    bool in = false;
    for (size_t k = 0, m = r.size() - 1; k < r.size(); m = k++) {
        const double ax = r[m].x, ay = r[m].y, bx = r[k].x, by = r[k].y;
        const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
        if (cross == 0 && std::min(ax, bx) <= x && x <= std::max(ax, bx) && std::min(ay, by) <= y && y <= std::max(ay, by))
            return false;
        if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay))
            in = !in;
    }
    return in;
}

// Whether the segment between vertices i and j runs inside the ring, meeting its edges nowhere
// but at its two ends.
bool isDiagonal(const Ring& r, size_t i, size_t j)
{
    const size_t n = r.size();
    const GeomPoint a = r[i], b = r[j];
    if (a.x == b.x && a.y == b.y)
        return false;
    for (size_t m = 0; m < n; ++m) {
        const size_t e = (m + 1) % n;
        const bool atI = m == i || e == i, atJ = m == j || e == j;
        if (atI || atJ) {
            // An edge from an end may only leave the diagonal, never lie along it.
            const GeomPoint other = r[m == i || m == j ? e : m];
            if ((!atI || !atJ) && Geom_TurnSign(a, b, other) == 0 && Geom_InLineOnSegment(a, b, other))
                return false;
            continue;
        }
        if (Geom_SegmentsMeet(a, b, r[m], r[e]))
            return false;
    }
    return inside(r, (double(a.x) + b.x) / 2, (double(a.y) + b.y) / 2);
}

// Two edges through `shared` that lie along each other (the ring turns back on itself).
bool foldsBack(GeomPoint from, GeomPoint shared, GeomPoint to)
{
    return Geom_TurnSign(from, shared, to) == 0 && (Geom_InLineOnSegment(from, shared, to) || Geom_InLineOnSegment(shared, to, from));
}

// Whether no two edges meet but neighbours at their shared end: only a simple ring is tiled by
// the pieces its diagonals cut.
bool isSimple(const Ring& r)
{
    const size_t n = r.size();
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            const GeomPoint p = r[a], q = r[(a + 1) % n], s = r[b], t = r[(b + 1) % n];
            if (b == a + 1 ? foldsBack(p, q, t) : a == 0 && b == n - 1 ? foldsBack(s, p, q) : Geom_SegmentsMeet(p, q, s, t))
                return false;
        }
    return true;
}

// Cuts off a piece of at most `limit` vertices along a diagonal: the piece and the rest, or false
// when the ring has no diagonal.
bool cutOnce(const Ring& r, size_t limit, Ring* piece, Ring* rest)
{
    const size_t n = r.size();
    for (size_t k = std::min(limit - 1, n - 2); k >= 2; --k)
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + k) % n;
            if (!isDiagonal(r, i, j))
                continue;
            piece->clear();
            rest->clear();
            for (size_t m = 0; m <= k; ++m)
                piece->push_back(r[(i + m) % n]);
            for (size_t m = k; m <= n; ++m)
                rest->push_back(r[(i + m) % n]);
            return true;
        }
    return false;
}

} // namespace

std::vector<std::vector<GeomPoint>> Gbr_SplitOutline(const std::vector<GeomPoint>& ring, size_t limit)
{
    std::vector<Ring> out, todo {ring};
    limit = std::max<size_t>(limit, 3);
    if (ring.size() <= limit || !isSimple(ring))
        return {ring};
    while (!todo.empty()) {
        Ring r = std::move(todo.back());
        todo.pop_back();
        Ring piece, rest;
        if (r.size() <= limit || !cutOnce(r, limit, &piece, &rest)) {
            out.push_back(std::move(r));
            continue;
        }
        out.push_back(std::move(piece));
        todo.push_back(std::move(rest));
    }
    return out;
}

namespace {

int64_t twiceArea(const Ring& r)
{
    int64_t a = 0;
    for (size_t k = 0, m = r.size() - 1; k < r.size(); m = k++)
        a += int64_t {r[m].x} * r[k].y - int64_t {r[k].x} * r[m].y;
    return a;
}

} // namespace

std::vector<GbrOutlineLoop> Gbr_OutlineLoops(const std::vector<GeomPoint>& ring)
{
    std::vector<GbrOutlineLoop> out;
    if (ring.size() < 3)
        return out;
    const bool positive = twiceArea(ring) > 0;
    // The points walked so far that close no loop, and where each stands among them.
    Ring open;
    std::map<std::pair<int32_t, int32_t>, size_t> at;
    auto closeLoop = [&](Ring loop) {
        const int64_t area = loop.size() < 3 ? 0 : twiceArea(loop);
        if (area != 0)
            out.push_back({std::move(loop), (area > 0) == positive});
    };
    for (const GeomPoint& p : ring) {
        const auto found = at.find({p.x, p.y});
        if (found == at.end()) {
            at[{p.x, p.y}] = open.size();
            open.push_back(p);
            continue;
        }
        // Back at a point of the walk: the points since it make a loop.
        Ring loop(open.begin() + static_cast<std::ptrdiff_t>(found->second), open.end());
        for (size_t k = found->second + 1; k < open.size(); ++k)
            at.erase({open[k].x, open[k].y});
        open.resize(found->second + 1);
        closeLoop(std::move(loop));
    }
    closeLoop(std::move(open));
    return out;
}
