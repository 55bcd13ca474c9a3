// The enclosed area of an outline that reaches its holes through cut-ins, found without a
// boolean. CAD tools write a zone with holes as one closed outline: from a point of the outer
// boundary a cut runs to a hole, around it and back along the same cut. The winding of such an
// outline is that of its loops alone (each cut is run both ways and adds nothing), so when the
// loops left after taking the cuts out are simple, meet nowhere, and are one outer loop with
// holes of the opposite sense inside it and apart from one another, the area is that outer loop
// less its holes. Anything else is left to the general union.
//
// Terms
//   cut      a pair of edges a -> b and b -> a of the outline (exactly the same points)
//   loop     a closed run of the outline between cuts, after they are taken out
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"

namespace kpe {
namespace {

// Sign of the turn a -> b -> c, exact for any 64-bit points of the coordinate range.
int turn(const CPt& a, const CPt& b, const CPt& c)
{
    const __int128 v = static_cast<__int128>(b.X - a.X) * (c.Y - a.Y) - static_cast<__int128>(b.Y - a.Y) * (c.X - a.X);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool within(const CPt& a, const CPt& b, const CPt& p)
{
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y);
}

// The closed segments ab and cd share a point.
bool segmentsMeet(const CPt& a, const CPt& b, const CPt& c, const CPt& d)
{
    const int t1 = turn(a, b, c), t2 = turn(a, b, d), t3 = turn(c, d, a), t4 = turn(c, d, b);
    if (t1 * t2 < 0 && t3 * t4 < 0)
        return true;
    return (t1 == 0 && within(a, b, c)) || (t2 == 0 && within(a, b, d)) || (t3 == 0 && within(c, d, a)) ||
           (t4 == 0 && within(c, d, b));
}

// The vertices at one point of the path as rings: same[k] is the next vertex at vertex k's
// point, k itself when it is alone there. Found by hashing the points into a table of twice their
// count (open addressing), with no sort.
std::vector<uint32_t> verticesAtOnePoint(const CPath& path)
{
    const size_t n = path.size();
    std::vector<uint32_t> same(n);
    for (size_t k = 0; k < n; ++k)
        same[k] = static_cast<uint32_t>(k);
    size_t size = 16;
    while (size < 2 * n)
        size *= 2;
    std::vector<uint32_t> slots(size, UINT32_MAX);
    for (size_t k = 0; k < n; ++k) {
        const uint64_t h = (static_cast<uint64_t>(path[k].X) * 0x9E3779B97F4A7C15ull) ^
                           (static_cast<uint64_t>(path[k].Y) * 0xC2B2AE3D27D4EB4Full);
        for (size_t at = (h >> 32) & (size - 1);; at = (at + 1) & (size - 1)) {
            if (slots[at] == UINT32_MAX) {
                slots[at] = static_cast<uint32_t>(k);
                break;
            }
            if (path[slots[at]] == path[k]) {
                same[k] = same[slots[at]];
                same[slots[at]] = static_cast<uint32_t>(k);
                break;
            }
        }
    }
    return same;
}

// The outline's loops with its cuts taken out: vertex k's successor and predecessor are relinked
// around each cut. False when an edge is run twice the same way, a cut doubles straight back on
// itself, or a cut joins two loops instead of parting one (no outline a CAD tool writes).
bool loopsWithoutCuts(const CPath& path, std::vector<CPath>& loops)
{
    const size_t n = path.size();
    // A cut's ends are points the outline passes twice: only edges from such points can pair.
    const std::vector<uint32_t> same = verticesAtOnePoint(path);
    std::vector<uint32_t> next(n), prev(n), partner(n, UINT32_MAX);
    for (size_t k = 0; k < n; ++k) {
        next[k] = static_cast<uint32_t>((k + 1) % n);
        prev[k] = static_cast<uint32_t>((k + n - 1) % n);
        if (path[k] == path[next[k]])
            return false;
    }
    size_t cuts = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t b = next[i];
        if (partner[i] != UINT32_MAX || same[i] == i || same[b] == b)
            continue;
        // Edge i runs a -> b; its partner is an edge from another vertex at b back to a.
        for (uint32_t j = same[b]; j != b; j = same[j]) {
            if (!(path[(j + 1) % n] == path[i]))
                continue;
            if (partner[i] != UINT32_MAX || partner[j] != UINT32_MAX)
                return false; // a stretch run more than twice
            partner[i] = j;
            partner[j] = static_cast<uint32_t>(i);
        }
    }
    std::vector<bool> gone(n, false);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t j = partner[i];
        if (j == UINT32_MAX || j < i)
            continue;
        if (next[i] == j || next[j] == i)
            return false;
        // Edge i runs a -> b (i to next[i]), edge j runs b -> a (j to next[j]): vertex i gives way
        // to next[j] (both a), vertex j to next[i] (both b).
        const uint32_t ni = next[i], nj = next[j], pi = prev[i], pj = prev[j];
        next[pi] = nj;
        prev[nj] = pi;
        next[pj] = ni;
        prev[ni] = pj;
        gone[i] = gone[j] = true;
        ++cuts;
    }
    if (cuts == 0)
        return false;
    std::vector<bool> taken(n, false);
    for (size_t k = 0; k < n; ++k) {
        if (gone[k] || taken[k])
            continue;
        CPath loop;
        for (uint32_t v = static_cast<uint32_t>(k); !taken[v]; v = next[v]) {
            taken[v] = true;
            loop.push_back(path[v]);
            if (loop.size() > n)
                return false;
        }
        loops.push_back(std::move(loop));
    }
    return loops.size() == cuts + 1;
}

// Drops repeated points and points on the line through their neighbours (spikes included), as
// the union leaves its results; false when fewer than three points are left.
bool dropCollinear(CPath& loop)
{
    bool changed = true;
    while (changed && loop.size() >= 3) {
        changed = false;
        CPath kept;
        kept.reserve(loop.size());
        const size_t n = loop.size();
        for (size_t k = 0; k < n; ++k) {
            const CPt& p = kept.empty() ? loop[(k + n - 1) % n] : kept.back();
            const CPt& q = loop[k];
            const CPt& r = loop[(k + 1) % n];
            if (q == p || q == r || turn(p, q, r) == 0) {
                changed = true;
                continue;
            }
            kept.push_back(q);
        }
        loop.swap(kept);
    }
    return loop.size() >= 3;
}

__int128 doubleArea(const CPath& loop)
{
    __int128 sum = 0;
    for (size_t k = 0, n = loop.size(); k < n; ++k) {
        const CPt& p = loop[k];
        const CPt& q = loop[(k + 1) % n];
        sum += static_cast<__int128>(p.X) * q.Y - static_cast<__int128>(q.X) * p.Y;
    }
    return sum;
}

bool boxesOverlap(const Box64& a, const Box64& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

// No two edges of the loops meet, but an edge and the next one of its own loop at the point they
// share: every loop is simple and the loops are apart. Edges are taken in order of their left x;
// each is tested against the later ones whose x range reaches it. False too when that takes more
// tests than the loops' size justifies (long edges over many others), so the union decides.
bool loopsApart(const std::vector<CPath>& loops)
{
    struct Edge {
        int64_t x0, x1, y0, y1;
        uint32_t loop, index;
    };
    size_t count = 0;
    for (const CPath& loop : loops)
        count += loop.size();
    std::vector<Edge> unsorted;
    unsorted.reserve(count);
    for (uint32_t l = 0; l < loops.size(); ++l) {
        const CPath& loop = loops[l];
        for (uint32_t k = 0; k < loop.size(); ++k) {
            const CPt& a = loop[k];
            const CPt& b = loop[k + 1 == loop.size() ? 0 : k + 1];
            unsorted.push_back({std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y), l, k});
        }
    }
    // Sorted as (left x, place) keys, then laid out once in that order: sorting the records
    // themselves would move five times the bytes. (The answer does not depend on the order of
    // edges of one left x.)
    std::vector<std::pair<int64_t, uint32_t>> order;
    order.reserve(count);
    for (uint32_t e = 0; e < count; ++e)
        order.emplace_back(unsorted[e].x0, e);
    std::sort(order.begin(), order.end());
    std::vector<Edge> edges;
    edges.reserve(count);
    for (const auto& key : order)
        edges.push_back(unsorted[key.second]);
    size_t budget = 64 * edges.size() + 1024;
    for (size_t e = 0; e < edges.size(); ++e) {
        const Edge& u = edges[e];
        const CPath& loop = loops[u.loop];
        const size_t n = loop.size();
        const CPt& a = loop[u.index];
        const CPt& b = loop[u.index + 1 == n ? 0 : u.index + 1];
        for (size_t f = e + 1; f < edges.size() && edges[f].x0 <= u.x1; ++f) {
            const Edge& v = edges[f];
            if (v.y0 > u.y1 || v.y1 < u.y0)
                continue;
            if (budget-- == 0)
                return false;
            if (v.loop == u.loop) {
                const uint32_t i = std::min(u.index, v.index), j = std::max(u.index, v.index);
                if (j == i + 1 || (i == 0 && j + 1 == n))
                    continue; // neighbours: they share their common point only (no spikes are left)
            }
            const CPath& other = loops[v.loop];
            if (segmentsMeet(a, b, other[v.index], other[v.index + 1 == other.size() ? 0 : v.index + 1]))
                return false;
        }
    }
    return true;
}

// p lies inside the loop (p is on none of its edges).
bool inside(const CPath& loop, const CPt& p)
{
    bool in = false;
    for (size_t k = 0, n = loop.size(); k < n; ++k) {
        const CPt& a = loop[k];
        const CPt& b = loop[(k + 1) % n];
        if ((a.Y > p.Y) != (b.Y > p.Y)) {
            // The edge crosses the horizontal through p: on which side of p, exactly.
            const int t = turn(a, b, p);
            if ((b.Y > a.Y) ? t > 0 : t < 0)
                in = !in;
        }
    }
    return in;
}

} // namespace

bool keyholeShapes(const CPath& path, std::vector<Shape>& out)
{
    // The path is closed by its last edge back to the first point; a repeat of that point at its
    // end would be an edge of no length.
    size_t n = path.size();
    while (n > 1 && path[n - 1] == path[0])
        --n;
    if (n < 8)
        return false;
    std::vector<CPath> loops;
    if (!loopsWithoutCuts(n == path.size() ? path : CPath(path.begin(), path.begin() + static_cast<ptrdiff_t>(n)), loops))
        return false;
    size_t outer = 0;
    std::vector<__int128> areas;
    for (size_t l = 0; l < loops.size(); ++l) {
        if (!dropCollinear(loops[l]))
            return false;
        areas.push_back(doubleArea(loops[l]));
        const __int128 a = areas[l] < 0 ? -areas[l] : areas[l];
        const __int128 best = areas[outer] < 0 ? -areas[outer] : areas[outer];
        if (a > best)
            outer = l;
    }
    const bool positive = areas[outer] > 0;
    for (size_t l = 0; l < loops.size(); ++l)
        if (l != outer && (areas[l] > 0) == positive)
            return false;
    if (!loopsApart(loops))
        return false;
    // Apart loops are inside one another or not at all: one point of each settles it.
    std::vector<Box64> boxes;
    for (const CPath& loop : loops)
        boxes.push_back(pathBox(loop));
    for (size_t l = 0; l < loops.size(); ++l) {
        if (l == outer)
            continue;
        if (!inside(loops[outer], loops[l][0]))
            return false;
        for (size_t m = l + 1; m < loops.size(); ++m)
            if (m != outer && boxesOverlap(boxes[l], boxes[m]) &&
                (inside(loops[m], loops[l][0]) || inside(loops[l], loops[m][0])))
                return false;
    }
    Shape shape;
    shape.clean = true;
    shape.box = boxes[outer];
    shape.paths.push_back(std::move(loops[outer]));
    orientPath(shape.paths.back(), true);
    for (size_t l = 0; l < loops.size(); ++l) {
        if (l == outer)
            continue;
        shape.paths.push_back(std::move(loops[l]));
        orientPath(shape.paths.back(), false);
    }
    out.push_back(std::move(shape));
    return true;
}

} // namespace kpe
